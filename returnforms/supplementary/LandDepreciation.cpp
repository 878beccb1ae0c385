/*
 * Computes yearly depreciation on land installations over two pages, for two forms that share the
 * code and differ only in a layout of field numbers, limits and warnings. A change to a row
 * recomputes that row and then the column sums; a change to the rate, or to the fiscal year on
 * page 1, recomputes all rows, because both enter the depreciation factor. The keep flag follows a
 * row down to depreciate: it is true on recalculation and when the depreciation itself was typed,
 * false when one of its inputs changed.
 */
#include "returnforms/supplementary/LandDepreciation.h"

#include "core/AmountMath.h"

// The values fill the layout by position, so they must follow the order of its members.
const LandInstallationLayout f1980::layout = {
    270, 20, 244, 260, "1982", "Året du angav är före 1982",
    27, 229, 235, "1984", "Året du angav är efter 1984", true,
};

const LandInstallationLayout f1981::layout = {
    95, 100, 321, 327, "1990", "Året du angav är före 1990",
    26, 220, 230, "1990", "Året du angav är efter 1990", false,
};

namespace {

constexpr int kPage1Rows = 22;

} // namespace

// ---- page 1 ----

void CLandInstallationPage1::computeRow(int k, bool keep)
{
    // Each step reads fields the one before has written, so the order is fixed. With 100000 as
    // basis, 20000 depreciated earlier and a factor of 0.05, the computed depreciation is 5000,
    // the amount left to depreciate 80000 and the closing remainder 75000.
    auto v = [&](int offset) { return getFieldValue(row(k, offset)); };
    setFieldValue(row(k, 6), positivePart(v(4) - v(5)));
    const double factor = getFieldValue(f(100)) / 100.0 * fiscalYearLength();
    depreciate(row(k, 8), roundHalfUp(v(6) * factor), positivePart(v(6) - v(7)), keep);
    setFieldValue(row(k, 9), positivePart(v(6) - v(7) - v(8)));
}

void CLandInstallationPage1::computeTotals()
{
    // The columns at offsets 4 to 9 go to six sum fields in a row, each summed down the page in
    // steps of 10.
    for (int offset = 4; offset <= 9; ++offset)
        setFieldValue(f(layout_.page1Sums + offset - 4), sumFieldRange(row(0, offset), row(kPage1Rows - 1, offset), 10));
    // Sums 3 and 4 belong to offsets 7 and 8, earlier years' and this year's depreciation, and
    // must be written before they are added here.
    setFieldValue(f(layout_.page1Accumulated),
                  getFieldValue(f(layout_.page1Sums + 3)) + getFieldValue(f(layout_.page1Sums + 4)));
}

void CLandInstallationPage1::recalculateRows(bool keep)
{
    for (int k = 0; k < kPage1Rows; ++k)
        computeRow(k, keep);
    computeTotals();
}

int CLandInstallationPage1::recalculate()
{
    const int result = CVtForm::recalculate();
    writeHead(layout_.attachmentNo);
    if (fillFiscalYearWhenEmpty())
        recalculateRows(true);
    return result;
}

int CLandInstallationPage1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    // Changes on other pages end here, since the field numbers below mean something only on this
    // page.
    if (fieldId / 1000 != getPageId())
        return result;
    const int n = numberOf(fieldId);
    const int first = layout_.page1First;
    if (n >= 4 && n <= 7) {
        checkFiscalYear(fieldId);
        recalculateRows(false);
    } else if (n == 100) {
        recalculateRows(false);
    } else if (n > first && n < first + 10 * kPage1Rows) {
        // Rows are ten fields apart: a field 37 after the first lies in row 3 at offset 7.
        const int k = (n - first) / 10;
        switch ((n - first) % 10) {
        case 2: {
            validateYear(fieldId);
            RWCString year;
            getFieldText(year, fieldId);
            // Four-digit years compare correctly as text. An empty year would sort before the
            // limit and warn, so it is left out; a year that is too early only warns and stays.
            if (!year.isNull() && year.compareTo(layout_.page1Limit) < 0)
                warn(layout_.page1Warning);
            break;
        }
        case 7:
            // The warning does not stop the computation; positivePart then holds the remainder at
            // 0.
            if (getFieldValue(row(k, 6)) < getFieldValue(fieldId))
                warn("Tidigare års avskrivningar är större än avskrivningsunderlaget");
            computeRow(k, false);
            break;
        case 4:
        case 5:
            computeRow(k, false);
            break;
        case 8:
            // The user typed the depreciation itself, so keep is true here, unlike for the inputs.
            computeRow(k, true);
            break;
        default:
            break;
        }
        computeTotals();
    }
    return result;
}

// ---- page 2 ----

void CLandInstallationPage2::computeRow(int k, bool keep)
{
    // Depreciation is computed on 75 % of the cost, but the remainder is taken from the full cost.
    // A cost of 200000 gives a basis of 150000; with a factor of 0.1 and nothing depreciated
    // earlier, 15000 is computed and 185000 remains.
    auto v = [&](int offset) { return getFieldValue(row(k, offset)); };
    setScaledValue(row(k, 4), row(k, 3), 0.75);
    const double factor = getFieldValue(f(8)) / 100.0 * fiscalYearLength();
    depreciate(row(k, 6), roundHalfUp(v(4) * factor), positivePart(v(4) - v(5)), keep);
    setFieldValue(row(k, 7), positivePart(v(3) - v(5) - v(6)));
}

void CLandInstallationPage2::computeTotals()
{
    const int last = layout_.page2Rows - 1;
    for (int offset = 3; offset <= 7; ++offset)
        setFieldValue(f(layout_.page2Sums + offset - 3), sumFieldRange(row(0, offset), row(last, offset), 8));
    // Sums 2 and 3 belong to offsets 5 and 6, the earlier and this year's depreciation.
    setFieldValue(f(layout_.page2Accumulated),
                  getFieldValue(f(layout_.page2Sums + 2)) + getFieldValue(f(layout_.page2Sums + 3)));
}

void CLandInstallationPage2::recalculateRows(bool keep)
{
    for (int k = 0; k < layout_.page2Rows; ++k)
        computeRow(k, keep);
    computeTotals();
}

int CLandInstallationPage2::recalculate()
{
    const int result = CVtForm::recalculate();
    // Where the layout's flag is off, neither the fiscal year nor the rows are touched here, and
    // the page changes only through fieldChanged.
    if (layout_.page2Recalculates && fillFiscalYearWhenEmpty())
        recalculateRows(true);
    return result;
}

int CLandInstallationPage2::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId / 1000 != getPageId())
        return result;
    const int n = numberOf(fieldId);
    if (n == 8) {
        recalculateRows(false);
    } else if (n >= 10 && n < 10 + 8 * layout_.page2Rows) {
        // Rows start at field 10 and are eight apart: field 31 lies in row 2 at offset 5.
        const int k = (n - 10) / 8;
        switch ((n - 10) % 8) {
        case 1: {
            validateYear(fieldId);
            RWCString year;
            getFieldText(year, fieldId);
            // Here late years warn, and an empty text does not sort after the limit, so no test
            // for an empty year is needed.
            if (year.compareTo(layout_.page2Limit) > 0)
                warn(layout_.page2Warning);
            break;
        }
        case 5:
            if (getFieldValue(row(k, 4)) < getFieldValue(fieldId))
                warn("Tidigare års avskrivningar är större än avskrivningsunderlaget");
            computeRow(k, false);
            break;
        case 3:
            computeRow(k, false);
            break;
        case 6:
            computeRow(k, true);
            break;
        default:
            break;
        }
        computeTotals();
    }
    return result;
}
