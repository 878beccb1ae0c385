/*
 * Computes the two machinery statements on recalculation and after field changes. The steps pass
 * their results through the page's fields, so their order matters. On the first statement both
 * rules end in computeLowestValue, which reads their stored results and picks the tax value. On
 * the second a row's depreciation is stored before its residual, and the column totals come last.
 */
#include "returnforms/supplementary/MachineryDepreciation.h"

#include "core/AmountMath.h"

#include <algorithm>
#include <iterator>

// ---- 1800 ----

using f1800::RowStarts;

void C1800_1::computeMainRule()
{
    using f1800::f;
    setFieldValue(f1800::Base, positivePart(getFieldValue(f(10)) + getFieldValue(f(11)) - getFieldValue(f(12)) -
                                            getFieldValue(f(13))));
    setFieldValue(f1800::MainRule, roundHalfUp(getFieldValue(f1800::Base) * (1.0 - 0.3 * fiscalYearLength())));
}

// Works out one row but sums the residuals of all five, so a single changed row is enough to
// refresh the rule. A value of 50 000 less 10 000 deducted leaves 40 000; at 60 % the residual is
// 24 000.
void C1800_1::computeRemainderRow(int start)
{
    using f1800::f;
    setFieldValue(f(start + 2), positivePart(getFieldValue(f(start)) - getFieldValue(f(start + 1))));
    setFieldValue(f(start + 4), roundHalfUp(getFieldValue(f(start + 2)) * getFieldValue(f(start + 3)) / 100.0));
    double sum = 0;
    for (int a : RowStarts)
        sum += getFieldValue(f(a + 4));
    setFieldValue(f1800::ComplementaryRule, sum);
    computeLowestValue();
}

// A rule whose result is 0 normally counts as not used and the other one's result is taken; with
// both above 0 the smaller wins. With main rule 0 and complementary rule 24 000 the lowest value
// is 24 000 while field 010 is empty, but 0 once that field holds an amount.
void C1800_1::computeLowestValue()
{
    using f1800::f;
    const double mainRule = getFieldValue(f1800::MainRule);
    const double complementary = getFieldValue(f1800::ComplementaryRule);
    double lowest = complementary;
    if (mainRule > 0)
        lowest = complementary > 0 ? std::min(mainRule, complementary) : mainRule;
    bool explicitZero = false;
    // A rule that gives nothing although it has amounts to work on makes the lowest value 0.
    if (mainRule == 0 && getFieldValue(f(10)) != 0 && lowest != 0)
        lowest = 0, explicitZero = true;
    if (complementary == 0 && lowest != 0 &&
        anyFieldFilled({f(17), f(18), f(22), f(23), f(27), f(28), f(32), f(33), f(37), f(38)}))
        lowest = 0, explicitZero = true;
    setFieldValue(f1800::LowestValue, lowest);
    // The flag is set only for a 0 that follows from filled-in amounts, and taken off when a
    // nonzero value follows.
    if (explicitZero)
        setExplicitZero(f1800::LowestValue, 1);
    else if (lowest != 0)
        setExplicitZero(f1800::LowestValue, 0);
}

void C1800_1::lowerPercentagesAfter(int start)
{
    using f1800::f;
    // f(a - 2) is the percentage of the row before, already lowered by this loop: 80 in field 020
    // gives 60, 40, 20 and 0. The residuals are not touched, so callers recompute the rows
    // afterwards.
    for (int a = start + 5; a <= RowStarts[std::size(RowStarts) - 1]; a += 5)
        setFieldValue(f(a + 3), positivePart(getFieldValue(f(a - 2)) - 20));
}

void C1800_1::recalculateAll()
{
    using f1800::f;
    // The first percentage follows the year's length, 80 at length 1 and 70 at 1.5. It must be set
    // before the others are lowered from it and before the rows use them.
    setFieldValue(f(20), 100 - 20 * fiscalYearLength());
    lowerPercentagesAfter(RowStarts[0]);
    computeMainRule();
    for (int a : RowStarts)
        computeRemainderRow(a);
}

int C1800_1::recalculate()
{
    using f1800::f;
    const int result = CVtForm::recalculate();
    writeHead(52);
    if (!getRakenskapsar().isNull()) {
        RWCString fromBefore, toBefore, from, to;
        // The dates are read before and after the fill to see whether it changed them;
        // recalculating every time would overwrite percentages typed in the later rows.
        getFieldText(fromBefore, f(6));
        getFieldText(toBefore, f(7));
        fillRakenskapsarFields(f(6), f(7), instance_);
        getFieldText(from, f(6));
        getFieldText(to, f(7));
        // A new statement of a calendar-year taxpayer keeps empty dates: its percentages are
        // still to be worked out.
        if (from != fromBefore || to != toBefore || getFieldValue(f(20)) == 0) {
            checkRakenskapsarFields(f(7), f(7));
            recalculateAll();
        }
    }
    setFieldEnabled(f(20), 0);
    return result;
}

int C1800_1::fieldChanged(int fieldId)
{
    using f1800::f;
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId / 1000 != getPageId())
        return result;
    const int n = numberOf(fieldId);
    auto mainRuleAndLowest = [&] {
        computeMainRule();
        computeLowestValue();
    };
    if (n >= 4 && n <= 7) {
        checkFiscalYear(fieldId);
        recalculateAll();
    } else if (n == 10 || (n >= 12 && n <= 15)) {
        mainRuleAndLowest();
    } else if (n == 11) {
        // Field 011 is also the value of the complementary rule's first row, so both rules are
        // redone.
        setFieldValue(f(17), getFieldValue(f(11)));
        computeRemainderRow(17);
        mainRuleAndLowest();
    } else if (n == 44 || n == 46) {
        setFieldValue(f(47), positivePart(getFieldValue(f(46)) - getFieldValue(f(44))));
    } else if (n >= 17 && n <= 41) {
        // Integer division finds the first field of the row: 33 gives 17 + 16 / 5 * 5 = 32.
        const int start = 17 + (n - 17) / 5 * 5;
        // A changed percentage of rows 2 to 4 lowers the ones after it.
        if (n == start + 3 && start > 17) {
            lowerPercentagesAfter(start);
            for (int a = start; a <= 37; a += 5)
                computeRemainderRow(a);
        } else {
            computeRemainderRow(start);
        }
    }
    return result;
}

// ---- 1830 ----

void C1830_1::computeRowDepreciation(int k)
{
    using f1830::row;
    auto v = [&](int offset) { return getFieldValue(row(k, offset)); };
    // What is left of the base caps the year's depreciation: 100 000 at 10 % and length 1 gives 10
    // 000, but only 3 000 when 97 000 was deducted in previous years.
    setFieldValue(row(k, 5), std::min(roundHalfUp(v(3) * fiscalYearLength() * v(2) / 100.0), positivePart(v(3) - v(4))));
}

void C1830_1::computeResidual(int k)
{
    using f1830::row;
    setFieldValue(row(k, 6), positivePart(getFieldValue(row(k, 3)) - getFieldValue(row(k, 4)) - getFieldValue(row(k, 5))));
}

void C1830_1::computeTotals()
{
    using f1830::row;
    // The sums of offsets 3 to 6 land in fields 143 to 146; the range steps by a whole row to stay
    // in its column.
    for (int offset = 3; offset <= 6; ++offset)
        setFieldValue(f1830::f(143 + offset - 3), sumFieldRange(row(0, offset), row(f1830::Rows - 1, offset), f1830::RowStep));
    setFieldValue(f1830::f(179), sumFieldRange(f1830::accumulated(0), f1830::accumulated(f1830::Rows - 1), 1));
}

void C1830_1::recalculateRows()
{
    for (int k = 0; k < f1830::Rows; ++k) {
        computeRowDepreciation(k);
        computeResidual(k);
    }
    computeTotals();
}

int C1830_1::recalculate()
{
    const int result = CVtForm::recalculate();
    writeHead(153);
    // Rows are recomputed only when the call returns true; otherwise a depreciation the user typed
    // would be lost at every recalculation.
    if (fillFiscalYearWhenEmpty())
        recalculateRows();
    return result;
}

int C1830_1::fieldChanged(int fieldId)
{
    using f1830::row;
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId / 1000 != getPageId())
        return result;
    const int n = numberOf(fieldId);
    if (n >= 4 && n <= 7) {
        checkFiscalYear(fieldId);
        recalculateRows();
    } else if (n >= 10 && n < 10 + f1830::Rows * f1830::RowStep) {
        // Field 026 gives k = 16 / 7 = 2 and offset 16 % 7 = 2, the rate of the third row.
        const int k = (n - 10) / f1830::RowStep;
        const int offset = (n - 10) % f1830::RowStep;
        if (offset == 1) {
            validateYear(fieldId);
            RWCString year;
            getFieldText(year, fieldId);
            // Comparing as text orders four-digit years correctly: 1990 passes, 1991 warns.
            if (year.compareTo("1990") > 0)
                warn("Året du angav är efter 1990");
        }
        if (offset == 4 && getFieldValue(row(k, 3)) < getFieldValue(fieldId))
            warn("Tidigare års avskrivningar är större än avskrivningsunderlaget");
        if (offset >= 2 && offset <= 5) {
            // A typed depreciation stays as typed.
            if (offset != 5)
                computeRowDepreciation(k);
            setFieldValue(f1830::accumulated(k), getFieldValue(row(k, 4)) + getFieldValue(row(k, 5)));
            computeResidual(k);
        }
        computeTotals();
    }
    return result;
}
