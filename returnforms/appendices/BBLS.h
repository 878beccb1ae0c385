#pragma once
// BBLS (form 660): a sole trader's latent tax on the tax allocation reserves and the expansion fund.
// Page 1 collects the reserves, their reversals and the fund, typed or fetched from N1, N2, N3A and
// N6 and from form 1 or KL; page 2 runs the current year's person engine on the income before and
// after the reversals, takes an average tax rate from each run and states the latent tax.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace bbls {
constexpr int FormNo = form::BBLS;
constexpr int Page1 = 660000;
constexpr int Page2 = 660005;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
constexpr int Rate = p2(3);
constexpr int RateAfter = p2(42);
// The sentences' amounts: whole hundreds, then " kr".
RWCString sentence(const char* lead, double amount);
} // namespace bbls

class CBBLS : public CVtForm {
public:
    using CVtForm::CVtForm;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    // "Hämta från skatteberäkningen": fixes the rate at the current after-reversal rate.
    int reconnectAutomatic() override;

    // Employment income and the engine's further input from form 1 or KL (fetch mode only).
    void fetchFromReturn();
    // Income, reserves and expansion fund from every N1, N2, N3A and N6 (fetch mode only).
    void fetchFromBusinessForms();
    void computeReservesPage();
    void computeLatentTax();
    // With 660005007 ticked the tax figures lose what the user typed.
    void resetTaxFigures();

private:
    // One engine run on the income before (0) or after (1) the reversals.
    void runEngine(int after);
    double num(int fieldId, int instance) const;
    bool ticked(int fieldId, int instance) const;
};

class CBBLS_1 final : public CBBLS {
public:
    using CBBLS::CBBLS;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CBBLS_2 final : public CBBLS {
public:
    using CBBLS::CBBLS;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};
