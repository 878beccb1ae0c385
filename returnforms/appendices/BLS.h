#pragma once
// BLS (form 595): the special salary tax on pension costs and other bases (24.26 %) and the yield tax
// on two capital bases (15 % and 27 %). Page 1 holds the bases, the taxes and the summary; pages 2 and
// 3 are worksheets whose results A (a fiscal year from the income year on) or B (a fiscal year that
// began before it) become the first two bases of page 1.

#include "forms/model/VtForm.h"

namespace bls {
constexpr int Page1 = 595000, Page2 = 595005, Page3 = 595010;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
constexpr int p3(int no) { return Page3 * 1000 + no; }
constexpr int Name = p1(1), Number = p1(3), AttachmentNo = p1(4), OwnNo = p1(899);
constexpr int CalendarYear = p1(5), OtherPeriod = p1(6), From = p1(7), To = p1(8);
constexpr int NetBase = p1(47), YieldBase1 = p1(55), YieldBase2 = p1(60);
constexpr int Page2ResultA = p2(10), Page2ResultB = p2(35), Page2OptionalRows = p2(900);
constexpr int Page3ResultA = p3(16), Page3ResultB = p3(54);
constexpr double SalaryTaxRate = 24.26, LateRate = 3.24, EarlyRate = 4.31;
} // namespace bls

class CBLS : public CVtForm {
public:
    using CVtForm::CVtForm;
    int leavingPage() override { return 0; }
    // Page 1's rates, bases, taxes and summary from the fiscal year and the worksheets.
    void computeTaxes();
};

class CBLS_1 : public CBLS {
public:
    using CBLS::CBLS;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CBLS_2 : public CBLS {
public:
    using CBLS::CBLS;
    int fieldChanged(int fieldId) override;
    // The worksheet from the row of `step` to the end of its part.
    void computeFrom(int step);
};

class CBLS_3 : public CBLS {
public:
    using CBLS::CBLS;
    int fieldChanged(int fieldId) override;
    void computeFrom(int step);
};
