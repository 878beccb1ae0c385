#pragma once
// N4 (form 250): a business's deferral. Page 1 holds the rows whose ratios and totals the forms it is
// attached to take (N2 and N2A, N3A, N3B, INK2, INK3, BAA); page 2 a further total and a check mark.
// The totals follow a change of their inputs only: a page recalculation leaves them as they stand.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace n4 {
constexpr int FormNo = form::N4;
constexpr int Page1 = 250000;
constexpr int Page2 = 250005;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
} // namespace n4

class CN4 : public CVtForm {
public:
    using CVtForm::CVtForm;
};

class CN4_1 : public CN4 {
public:
    using CN4::CN4;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    // The three rows' ratios, then 056, 057 and 142.
    void calculateTotals();
};

class CN4_2 : public CN4 {
public:
    using CN4::CN4;
    int fieldChanged(int fieldId) override;
};
