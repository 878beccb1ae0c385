#pragma once
// N3A (form 196): a person's or an estate's share in a trading partnership. Page 1 holds the
// partner's share of the partnership's result, its adjustments and the result chain down to the
// surplus or deficit, and the link to the partnership's own return file; page 2 the capital bases
// for interest allocation and the expansion fund and the limits on a deficit; page 3 the adjusted
// acquisition cost of the share, the expansion fund and the tax-allocation reserves by year; page 4
// free fields.
//
// N3A runs its own chain: the order of its stages and its page 2 and page 3 blocks differ too much
// from N1's and N2's for the shared field map. What others take from it: INK1 page 1 and page 2
// (returnforms/main/INK1Pages.cpp), K15A/K15B page 3 035 and 036, BPN, BPF, BBLS and the return
// check, which builds page 3 and calls its fieldChanged for 196010029.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

#include <optional>
#include <utility>
#include <vector>

namespace n3a {
constexpr int FormNo = form::N3A;
constexpr int Page1 = 196000;
constexpr int Page2 = 196005;
constexpr int Page3 = 196010;
constexpr int Page4 = 196015;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
constexpr int p3(int no) { return Page3 * 1000 + no; }

// The partner's shares of the partnership's surplus and deficit, summed over the matching rows.
struct PartnerShares {
    double surplus = 0;
    double deficit = 0;
};
// The rows of the partnership's return (INK4 page 4, then its continuation sheets) whose personal
// number is the partner's; numbers match with or without their separator.
PartnerShares partnerSharesIn(const CUxForm& partnership, const RWCString& personalNumber);
// A personal or organisation number as ten digits (no separator, no century); empty for none.
RWCString identityKey(const RWCString& number);
} // namespace n3a

class CN3A : public CVtForm {
public:
    using CVtForm::CVtForm;

    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;
    int reconnectAutomatic() override;
    int runTransferCommand(int kind) override;
    int applyFraction(int choice) override;
    int runFormCommand(int command) override;

    // The popup entries of a field; empty for none.
    std::vector<kit::MenuItem> popupItems(int fieldId) const;

    // ---- The result chain and its blocks ----
    // noQuestion: the question on a typed contribution deduction is not asked.
    void runChain(bool noQuestion);
    // The N4 attached to this N3A: 060 and 061 from it; false (fields open) without one.
    bool takeFromN4();
    void interestAllocation();        // page 2 interest block, then the chain (no question)
    void deficitBlock();              // page 2 deficit limits, then the acquisition cost
    void expansionCapitalBase();      // page 2 capital base for the expansion fund
    void acquisitionCost();           // page 3 adjusted acquisition cost, then the capital base
    void expansionReduction();        // the reduction's floor and the page 3 fund
    void reservesByYear();            // this year's reversal over the earlier reserves
    void contributionRateRule(int changedFieldId);
    void updateProduct();
    void showHintInfo();

    // ---- The partnership's return ----
    // The file the transfer reads: 942, or the return of the organisation number in 004.
    RWCString partnershipFile() const;
    // The partner's shares from the file; none when it does not exist or cannot be read.
    std::optional<n3a::PartnerShares> readPartnerShares() const;
    // With 902 ticked: 013 and 014 from the partnership's return.
    void automaticTransfer();
    // "Hämta": the file chosen, its name, path and number kept, then the automatic transfer.
    void choosePartnershipFile();

protected:
    double v(int id) const { return getFieldValue(id); }
    bool x(int id) const { return isXSet(id) != 0; }
    bool quiet() const { return isRecalculating() != 0; }
    void applyFractionTo(int fieldId, int choice);
    void reconnectField(int fieldId);
};

class CN3A_1 : public CN3A {
public:
    using CN3A::CN3A;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CN3A_2 : public CN3A {
public:
    using CN3A::CN3A;
    int fieldChanged(int fieldId) override;
};

class CN3A_3 : public CN3A {
public:
    using CN3A::CN3A;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CN3A_4 : public CN3A {
public:
    using CN3A::CN3A;
};
