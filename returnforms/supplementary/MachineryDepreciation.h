#pragma once
// The machinery depreciation statements: 1800 (form 500) works out the lowest allowed tax value of
// machinery and equipment by the main rule (1 - 0.3 × the fiscal year's length of the base remains)
// and the complementary rule (one row per acquisition year, percentages falling by 20 a year) and
// takes the smaller; 1830 (505) depreciates machinery in buildings row by row at each row's rate.

#include "forms/model/FormNumbers.h"
#include "returnforms/supplementary/DepreciationPage.h"

namespace f1800 {
constexpr int FormNo = form::F1800;
constexpr int Page = 500000;
constexpr int f(int fieldNo) { return Page * 1000 + fieldNo; }
// The complementary rule's rows start at 017, 022, 027, 032 and 037 (value, deducted, remaining,
// percentage, residual).
constexpr int RowStarts[] = {17, 22, 27, 32, 37};
constexpr int Base = f(14), MainRule = f(15), ComplementaryRule = f(42), LowestValue = f(43);
} // namespace f1800

namespace f1830 {
constexpr int FormNo = form::F1830;
constexpr int Page = 505000;
constexpr int f(int fieldNo) { return Page * 1000 + fieldNo; }
constexpr int Rows = 19, RowStep = 7;
// Row k's field with the offset (0 designation, 1 year, 2 rate, 3 base, 4 previous years, 5 this
// year, 6 residual); its accumulated depreciation is 160 + k.
constexpr int row(int k, int offset) { return f(10 + RowStep * k + offset); }
constexpr int accumulated(int k) { return f(160 + k); }
} // namespace f1830

class C1800_1 : public CDepreciationPage {
public:
    using CDepreciationPage::CDepreciationPage;
    int recalculate() override;
    int fieldChanged(int fieldId) override;

private:
    void computeMainRule();
    void computeRemainderRow(int start);
    void computeLowestValue();
    // Each percentage 20 below the one before, from the row starting at `start`.
    void lowerPercentagesAfter(int start);
    void recalculateAll();
};

class C1830_1 : public CDepreciationPage {
public:
    using CDepreciationPage::CDepreciationPage;
    int recalculate() override;
    int fieldChanged(int fieldId) override;

private:
    void computeRowDepreciation(int k);
    void computeResidual(int k);
    void recalculateRows();
    void computeTotals();
};
