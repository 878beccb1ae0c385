#pragma once
// N1 (form 150): a sole trader's business without annual accounts. Page 1 holds the business's
// identity, fiscal year, income and cost lines and the result chain down to the surplus or deficit;
// page 2 the depreciation page (N1 layout), the tax-allocation reserves of earlier years, receivables
// and payables, and the VAT. N1 gathers from the forms attached to it: N1A and N2A (other
// businesses), the calculation appendices BN1 and BN1J, N6, the depreciation statements and BPN.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"
#include "returnforms/business/DepreciationEngine.h"
#include "returnforms/business/ResultChain.h"

namespace n1 {
constexpr int FormNo = form::N1;
constexpr int Page1 = 150000;
constexpr int Page2 = 150005;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
} // namespace n1

class CN1 : public CVtForm {
public:
    using CVtForm::CVtForm;

    formlink::LinkTable formLinks() const override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;
    int reconnectAutomatic() override;
    int applyFraction(int choice) override;
    int runFormCommand(int command) override;

    // Other businesses, the calculation appendices and the VAT lines of the attached forms.
    void collectAttachedForms();
    // The result chain on page 1.
    void calculateResultChain();
    void collectN6Values();
    void transferToN6();
    void allocateReserveReversal(bool silent);
    // Page 2's buildings and land-improvement groups from the attached statements.
    void collectBuildingDepreciation();
    void collectLandDepreciation();
    // The popup entries of a field (link menus aside); empty for none.
    std::vector<kit::MenuItem> popupItems(int fieldId) const;

    resultchain::ChainState chainState;
    // Set when an attached BN1 or BN1J holds a source of the target: an empty sum then shows an
    // explicit 0.
    int bn1Mark030 = 0;
    int bn1Mark031 = 0;
    int bn1Mark040 = 0;
    int bn1Mark035 = 0;

protected:
    resultchain::ResultChain chain() { return {*this, resultchain::n1Map(), chainState}; }
    depreciation::DepreciationPage depreciationPage()
    {
        return {*this, depreciation::n1Layout(), [this] { calculateResultChain(); }};
    }
    // The chosen command on a field of the own instance (the popups' target).
    void applyFractionTo(int fieldId, int choice);
};

class CN1_1 : public CN1 {
public:
    using CN1::CN1;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CN1_2 : public CN1 {
public:
    using CN1::CN1;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};
