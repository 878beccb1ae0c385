/*
 * Works out yearly depreciation row by row for the building statements and adds up the columns. In
 * both page classes a changed field or a recalculation leads to the row computation, which takes
 * the share of the year and the cap from CDepreciationPage, and then to the column totals. The
 * steps pass their results through the form's fields, so the rows must be finished before the
 * totals are read. The keep flag, chosen by the caller, decides whether a lower amount already in
 * a row survives.
 */
#include "returnforms/supplementary/BuildingDepreciation.h"

#include "core/AmountMath.h"
#include "core/DateUtil.h"

#include <algorithm>

// ---- 1910 ----

void C1910_1::computeRowDepreciation(int k, bool keep)
{
    using f1910::row;
    auto v = [&](int offset) { return getFieldValue(row(k, offset)); };
    RWCString acquired;
    getFieldText(acquired, row(k, 1));
    const double base = v(3) + v(4);
    const double rate = v(2) / 100.0;
    // The acquisition may be shown with dashes, while the share is only worked out for eight
    // digits, so the dashes are removed first. A bare year stays at four characters and gives the
    // length of the whole fiscal year.
    const double share = acquisitionYearFraction(undashDate(acquired));
    // With a base of 1,000,000, a rate of 4 and a share of 0.5 the computed amount is 20,000. If
    // 990,000 was depreciated earlier, only 10,000 is left, and that becomes this year's amount.
    depreciate(row(k, 6), roundHalfUp(base * share * rate), positivePart(base - v(5)), keep);
    // v(6) reads the field that depreciate has just written, so this line must come after it; the
    // example above gives a residual of 0.
    setFieldValue(row(k, 7), positivePart(base - v(5) - v(6)));
}

void C1910_1::computeTotals()
{
    using f1910::row;
    // Offsets 3 to 7 are summed down all rows into fields 170 to 174.
    for (int offset = 3; offset <= 7; ++offset)
        setFieldValue(f(170 + offset - 3), sumFieldRange(row(0, offset), row(f1910::Rows - 1, offset), f1910::RowStep));
    // 172 holds the previous years and 173 this year, so 181 is the accumulated depreciation.
    setFieldValue(f(181), getFieldValue(f(172)) + getFieldValue(f(173)));
}

void C1910_1::recalculateRows(bool keep)
{
    for (int k = 0; k < f1910::Rows; ++k)
        computeRowDepreciation(k, keep);
    computeTotals();
}

void C1910_1::checkYearOrDateField(int fieldId)
{
    if (!isFieldFilled(fieldId))
        return;
    RWCString text;
    getFieldText(text, fieldId);
    if (text.length() < 4) {
        warn("Felaktigt format (ÅÅÅÅ).");
        setFieldText(fieldId, "");
    } else if (text.length() == 4) {
        validateYear(fieldId);
    } else if (isValidDate(text)) {
        // A valid date such as 20240315 is rewritten as 2024-03-15; one that already has ten
        // characters is left alone.
        if (text.length() != 10)
            setFieldText(fieldId, toDashedDate(text));
    } else {
        warn("Felaktigt datum (ÅÅÅÅMMDD).");
        setFieldText(fieldId, "");
    }
}

int C1910_1::recalculate()
{
    const int result = CVtForm::recalculate();
    writeHead(175);
    // Rows are recomputed only when the fiscal year had to be filled in, since its dates enter
    // each share. Otherwise stored amounts stay untouched. keep is true so that a lower amount
    // already in a row is not raised.
    if (fillFiscalYearWhenEmpty())
        recalculateRows(true);
    return result;
}

int C1910_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId / 1000 != getPageId())
        return result;
    const int n = numberOf(fieldId);
    if (n >= 4 && n <= 7) {
        // New dates can change the share of every row, so all are recomputed, and with keep false
        // this year's amounts are replaced.
        checkFiscalYear(fieldId);
        recalculateRows(false);
    } else if (n >= 10 && n < 10 + f1910::Rows * f1910::RowStep) {
        // Field 45 gives 35 / 8 = 4 and 35 % 8 = 3: row 4, counted from 0, and the first part of
        // the base.
        const int k = (n - 10) / f1910::RowStep;
        switch ((n - 10) % f1910::RowStep) {
        case 1:
            // The check may empty or reformat the field, so it has to come before the computation
            // that reads it.
            checkYearOrDateField(fieldId);
            computeRowDepreciation(k, false);
            break;
        case 5:
            // This only warns and the amount stays; positivePart then makes what is left 0.
            if (getFieldValue(f1910::row(k, 3)) + getFieldValue(f1910::row(k, 4)) < getFieldValue(fieldId))
                warn("Tidigare års avskrivningar är större än avskrivningsunderlaget");
            computeRowDepreciation(k, false);
            break;
        case 2:
        case 3:
        case 4:
            computeRowDepreciation(k, false);
            break;
        case 6:
            // The user typed this year's amount: keep lets a lower one stand, while a higher one
            // is cut to the computed amount or to what is left.
            computeRowDepreciation(k, true);
            break;
        default:
            break;
        }
        computeTotals();
    }
    return result;
}

// ---- 1911 and 1970 ----

void CBuildingImprovementPage::computeRowDepreciation(int k, bool keep)
{
    using buildingimpr::row;
    // row gives a bare field number here, and f adds the page, which lets 1911 and 1970 share the
    // code.
    auto v = [&](int offset) { return getFieldValue(f(row(k, offset))); };
    RWCString acquired;
    getFieldText(acquired, f(row(k, 1)));
    const double base = v(2);
    const double rate = getFieldValue(f(buildingimpr::Rate)) / 100.0;
    const double share = acquisitionYearFraction(acquired);
    depreciate(f(row(k, 4)), roundHalfUp(base * rate * share), positivePart(base - v(3)), keep);
}

void CBuildingImprovementPage::computeRowTotals(int k)
{
    using buildingimpr::row;
    auto v = [&](int offset) { return getFieldValue(f(row(k, offset))); };
    const double base = v(2);
    if (base >= 0) {
        // The accumulated amount never exceeds the base, and the residual on the next line reads
        // it back from the field. The order of the two matters.
        setFieldValue(f(row(k, 5)), std::min(base, v(3) + v(4)));
        setFieldValue(f(row(k, 6)), positivePart(base - v(5)));
    } else {
        // A negative base (a correction) is carried as it is.
        setFieldValue(f(row(k, 5)), v(3) + v(4));
        // A base of -1,000 at 4 percent for a full year, with nothing earlier, gives -40 this
        // year, -40 accumulated and a residual of -960.
        setFieldValue(f(row(k, 6)), base - v(5));
    }
}

void CBuildingImprovementPage::computeTotals()
{
    using buildingimpr::row;
    for (int offset = 2; offset <= 6; ++offset)
        setFieldValue(f(170 + offset - 2),
                      sumFieldRange(f(row(0, offset)), f(row(buildingimpr::Rows - 1, offset)), buildingimpr::RowStep));
}

void CBuildingImprovementPage::recalculateRows(bool keep)
{
    for (int k = 0; k < buildingimpr::Rows; ++k) {
        // This year's amount must be in its field before computeRowTotals adds it to the previous
        // years.
        computeRowDepreciation(k, keep);
        computeRowTotals(k);
    }
    computeTotals();
}

int CBuildingImprovementPage::recalculate()
{
    const int result = CVtForm::recalculate();
    writeHead(buildingimpr::AttachmentNo);
    if (fillFiscalYearWhenEmpty())
        recalculateRows(true);
    return result;
}

int CBuildingImprovementPage::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId / 1000 != getPageId())
        return result;
    const int n = numberOf(fieldId);
    const int first = buildingimpr::row(0, 0);
    if (n >= 4 && n <= 7) {
        checkFiscalYear(fieldId);
        recalculateRows(false);
    } else if (n == buildingimpr::Rate) {
        // The single rate applies to all rows, so each is recomputed and amounts typed for this
        // year are replaced.
        recalculateRows(false);
    } else if (n >= first && n < first + buildingimpr::Rows * buildingimpr::RowStep) {
        const int k = (n - first) / buildingimpr::RowStep;
        const int offset = (n - first) % buildingimpr::RowStep;
        if (offset == 1) {
            RWCString text;
            // Eight characters are checked as a date, any other length as a year.
            if (getFieldText(text, fieldId).length() == 8)
                validateDate(fieldId);
            else
                validateYear(fieldId);
        }
        if (offset == 3 && getFieldValue(f(buildingimpr::row(k, 2))) < getFieldValue(fieldId))
            warn("Tidigare års avskrivningar är större än avskrivningsunderlaget");
        if (offset >= 1 && offset <= 4) {
            // Offsets 1 to 4 are the row's input; only an amount typed at offset 4 is treated as
            // the user's own and kept when lower.
            computeRowDepreciation(k, offset == 4);
            computeRowTotals(k);
        }
        computeTotals();
    }
    return result;
}

int CBuildingImprovementPage::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (fieldId == f(buildingimpr::BuildingType)) {
        showFieldCommandMenu(fieldId, point);
        return 1;
    }
    return CVtForm::fieldPopupMenu(fieldId, point);
}

int CBuildingImprovementPage::hasFieldAction(int fieldId)
{
    // Must name the same field as fieldPopupMenu, so that the menu is announced where it exists.
    return fieldId == f(buildingimpr::BuildingType) ? 1 : CVtForm::hasFieldAction(fieldId);
}
