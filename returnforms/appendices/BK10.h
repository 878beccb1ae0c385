#pragma once
// BK10 (form 620, two pages), the working sheet beside K10. Page 1 turns acquisition years into
// index factors and index-adjusted costs, sums the amounts and proportions a reduced amount; page 2
// carries that amount through two sections that each reduce and proportion an amount, into a final
// sum. No other form reads the sheet.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace bk10 {
constexpr int FormNo = form::BK10;
constexpr int Page1 = 620000;
constexpr int Page2 = 620005;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
} // namespace bk10

class CBK10 : public CVtForm {
public:
    using CVtForm::CVtForm;
    void computePage2();
};

class CBK10_1 : public CBK10 {
public:
    using CBK10::CBK10;
    int recalculate() override;
    int fieldChanged(int fieldId) override;

private:
    void computeLines();
    // A change of the acquisition year of a line (field 120 or 130).
    void yearChanged(int fieldId);
};

class CBK10_2 : public CBK10 {
public:
    using CBK10::CBK10;
    int fieldChanged(int fieldId) override;
};
