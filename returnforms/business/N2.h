#pragma once
// N2 (form 155): a sole trader's business with annual accounts. Page 1 holds the business's
// identity, fiscal year, the active and passive boxes, the tax-allocation reserves of earlier years
// and the VAT; page 2 the book result with its tax adjustments and the result chain down to the
// surplus or deficit; page 3 the depreciation page (N2 layout); page 4 free fields.
//
// N2 takes the book result from its account schedule RN2, deferred amounts from N4, pension
// premiums from BPN, the depreciation statements into page 3, and the results and VAT of the N1A
// and N2A attached to it. What others take from N2: INK1 page 2 its surplus, deficit, allocations
// and VAT totals (page 1 060 and 909); the foundation's return INK3 its surplus 072, deficit 075 and
// VAT totals 060 and 909 into 190005025, 190005027, 190000041 and 190000042 (INK3's own
// recalculation, with that form); the tax calculation page 1 023 and page 2 071 and 971.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"
#include "returnforms/business/DepreciationEngine.h"
#include "returnforms/business/ResultChain.h"

#include <vector>

namespace n2 {
constexpr int FormNo = form::N2;
constexpr int Page1 = 155000;
constexpr int Page2 = 155005;
constexpr int Page3 = 155010;
constexpr int Page4 = 155015;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
constexpr int p3(int no) { return Page3 * 1000 + no; }
} // namespace n2

class CN2 : public CVtForm {
public:
    using CVtForm::CVtForm;

    formlink::LinkTable formLinks() const override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;
    int applyFraction(int choice) override;
    int runFormCommand(int command) override;

    // N1A and N2A: their surplus and deficit into page 2 035/036 and their VAT into page 1.
    void collectAttachedForms();
    // The result lines of the RN2 attached to this N2 into page 2 001 and 002.
    void takeFromAccountSchedule();
    // The deferred amounts of the N4 forms into page 2 006 and 007.
    void takeFromN4();
    // The chain on page 2; noQuestion leaves the question on a typed deduction unasked.
    void calculateResultChain(bool noQuestion);
    void collectN6Values();
    void transferToN6();
    void allocateReserveReversal();
    // The popup entries of a field (link menus aside); empty for none.
    std::vector<kit::MenuItem> popupItems(int fieldId) const;
    // The entries of a link field's menu as N2 shows them.
    std::vector<kit::MenuItem> linkItems(int fieldId) const;

    resultchain::ChainState chainState;

protected:
    resultchain::ResultChain chain() { return {*this, resultchain::n2Map(), chainState}; }
    depreciation::DepreciationPage depreciationPage()
    {
        return {*this, depreciation::n2Layout(), [this] { calculateResultChain(true); }};
    }
    void applyFractionTo(int fieldId, int choice);
    // Creates a depreciation statement attached to this N2 and opens it at the field.
    int createAttachedStatement(int formNo, int fieldId);
};

class CN2_1 : public CN2 {
public:
    using CN2::CN2;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CN2_2 : public CN2 {
public:
    using CN2::CN2;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CN2_3 : public CN2 {
public:
    using CN2::CN2;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CN2_4 : public CN2 {
public:
    using CN2::CN2;
};
