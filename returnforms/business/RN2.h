#pragma once
// The account schedules RN2 (form 156, of N2) and RN2A (form 281, of N2A): page 1 the balance sheet
// with its two totals and the year-end equity, page 2 the income statement chained down to the
// year's profit (083) or loss (084), which the N2 or N2A the schedule is attached to takes into its
// page 2. Both forms have the same fields under their own form number; one set of rules serves both.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace rn2 {

// One schedule form and the business form it belongs to.
struct Schedule {
    int formNo;
    int businessFormNo;
    constexpr int p1(int no) const { return formNo * 1000000 + no; }
    constexpr int p2(int no) const { return formNo * 1000000 + 5000 + no; }
};

inline constexpr Schedule RN2{form::RN2, form::N2};
inline constexpr Schedule RN2A{form::RN2A, form::N2A};

// Page 1's recalculation after the base one: the taxpayer's name and number, and on RN2A the number
// of its N2A (280000009) in 005.
void recalculatePage1(CVtForm& page, const Schedule& s);
// The checks of a changed field of page 1 and page 2.
void page1Changed(CVtForm& page, const Schedule& s, int fieldId);
void page2Changed(CVtForm& page, const Schedule& s, int fieldId);

} // namespace rn2

class CRN2 : public CVtForm {
public:
    using CVtForm::CVtForm;
    formlink::LinkTable formLinks() const override;
};

class CRN2_1 : public CRN2 {
public:
    using CRN2::CRN2;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CRN2_2 : public CRN2 {
public:
    using CRN2::CRN2;
    int fieldChanged(int fieldId) override;
};

class CRN2A : public CVtForm {
public:
    using CVtForm::CVtForm;
};

class CRN2A_1 : public CRN2A {
public:
    using CRN2A::CRN2A;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CRN2A_2 : public CRN2A {
public:
    using CRN2A::CRN2A;
    int fieldChanged(int fieldId) override;
};
