#pragma once
// N2A (form 280): a further business with annual accounts, attached to the return's N1 or N2, which
// takes its surplus, deficit and VAT lines. Page 1 holds the business's identity, fiscal year and
// VAT; page 2 the book result (from its account schedule RN2A), the tax adjustments and the result
// down to the surplus or deficit; page 3 the depreciation page (N2 layout); page 4 free fields.
// Interest allocation, reserves, expansion fund and contributions are the parent's.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"
#include "returnforms/business/DepreciationEngine.h"
#include "returnforms/business/ResultChain.h"

#include <vector>

namespace n2a {
constexpr int FormNo = form::N2A;
constexpr int Page1 = 280000;
constexpr int Page2 = 280005;
constexpr int Page3 = 280010;
constexpr int Page4 = 280015;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
constexpr int p3(int no) { return Page3 * 1000 + no; }
} // namespace n2a

class CN2A : public CVtForm {
public:
    using CVtForm::CVtForm;

    formlink::LinkTable formLinks() const override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;
    int applyFraction(int choice) override;

    // Depreciation total, result, share, result after share, surplus 038 and deficit 040.
    void calculateResult();
    // The result lines of the first RN2A attached to this N2A into page 2 001 and 002.
    void takeFromAccountSchedule();
    // The deferred amounts of the N4 forms attached to this N2A into page 2 006 and 007.
    void takeFromN4();
    // The popup entries of a field that is no link; empty for none.
    std::vector<kit::MenuItem> popupItems(int fieldId) const;

    resultchain::ChainState chainState;

protected:
    resultchain::ResultChain chain() { return {*this, resultchain::n2aMap(), chainState}; }
    depreciation::DepreciationPage depreciationPage()
    {
        return {*this, depreciation::n2aLayout(), [this] { calculateResult(); }};
    }
};

class CN2A_1 : public CN2A {
public:
    using CN2A::CN2A;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CN2A_2 : public CN2A {
public:
    using CN2A::CN2A;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CN2A_3 : public CN2A {
public:
    using CN2A::CN2A;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CN2A_4 : public CN2A {
public:
    using CN2A::CN2A;
};
