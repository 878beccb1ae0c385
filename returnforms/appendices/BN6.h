#pragma once
// BN6 (form 585): the capital-base worksheet of N6. Each of its two pages (start and end of the
// year) sums a column of amounts and a column of deductions into a capital amount and takes the
// taxpayer's percentage of it. N6 and FN6 read its fields by number, so the numbers below are an
// interface; the import of accounting files fills the amounts. BN6 sums the property values of the
// FN6 appendices attached to it, hands them its percentages and makes new ones.
//
// BRN (form 589): interest amounts in four tables of eight rows, with column sums and totals.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace bn6 {
constexpr int FormNo = form::BN6;
constexpr int Page1 = 585000;
constexpr int Page2 = 585005;
constexpr int f(int pageId, int no) { return pageId * 1000 + no; }
} // namespace bn6

class CBN6 : public CVtForm {
public:
    using CVtForm::CVtForm;

    formlink::LinkTable formLinks() const override;
    int goToLinkedForm(int index, int fieldId) override;

    // P024, P041, P043 and P056 of both pages.
    void computeCapital();
    // The FN6 property values into P021 of both pages, then the capital.
    void collectProperties();
    // Both percentages into every FN6 attached here, with their share-scaled amounts.
    void pushShares();
    // The FN6 instances attached to this BN6, in instance order.
    std::vector<int> attachedFn6() const;

protected:
    int pageFieldChanged(int pageId, int fieldId);
};

class CBN6_1 : public CBN6 {
public:
    using CBN6::CBN6;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CBN6_2 : public CBN6 {
public:
    using CBN6::CBN6;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

namespace brn {
constexpr int Page1 = 589000;
constexpr int f(int no) { return Page1 * 1000 + no; }
} // namespace brn

class CBRN_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    // Every column sum and the three totals.
    void computeSums();
};
