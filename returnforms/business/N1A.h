#pragma once
// N1A (form 275): a further business without annual accounts, attached to the return's N1 or N2,
// which takes its surplus, deficit and VAT lines. Page 1 holds the business's identity, income and
// cost lines and the result down to the surplus or deficit; page 2 the depreciation page (N1
// layout). Interest allocation, reserves, expansion fund and contributions are the parent's.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"
#include "returnforms/business/DepreciationEngine.h"
#include "returnforms/business/ResultChain.h"

namespace n1a {
constexpr int FormNo = form::N1A;
constexpr int Page1 = 275000;
constexpr int Page2 = 275005;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
} // namespace n1a

class CN1A : public CVtForm {
public:
    using CVtForm::CVtForm;

    formlink::LinkTable formLinks() const override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;
    int applyFraction(int choice) override;

    // The result, the share and the surplus or deficit the parent takes.
    void calculateResult();
    // The calculation appendices BN1 and BN1J attached to this N1A.
    void collectAppendices();
    void collectBuildingDepreciation();
    void collectLandDepreciation();
    // The popup entries of a field that is no link; empty for none.
    std::vector<kit::MenuItem> popupItems(int fieldId) const;

    // Set when an attached BN1 or BN1J holds a source of the target: an empty sum then shows an
    // explicit 0.
    int bn1Mark030 = 0;
    int bn1Mark031 = 0;
    int bn1Mark040 = 0;
    int bn1Mark035 = 0;

protected:
    depreciation::DepreciationPage depreciationPage()
    {
        return {*this, depreciation::n1aLayout(), [this] { calculateResult(); }};
    }

private:
    resultchain::ChainState chainState_;
};

class CN1A_1 : public CN1A {
public:
    using CN1A::CN1A;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CN1A_2 : public CN1A {
public:
    using CN1A::CN1A;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};
