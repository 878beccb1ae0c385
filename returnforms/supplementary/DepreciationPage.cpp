/*
 * Supplies the derived pages with the fiscal-year block, the share of a year and the capped
 * depreciation. The dates are read from the form's first page, whichever page asks. A row first
 * gets its share from acquisitionYearFraction, then passes the computed amount and the remaining
 * base to depreciate, which writes the result.
 */
#include "returnforms/supplementary/DepreciationPage.h"

#include "core/DateUtil.h"
#include "core/YearConstants.h"
#include "kit/ui/Gateway.h"

#include <algorithm>

void CDepreciationPage::writeHead(int attachmentFieldNo)
{
    writeAttachmentHead({f(1), f(3), f(attachmentFieldNo), f(899)});
}

bool CDepreciationPage::fillFiscalYearWhenEmpty()
{
    if (allFieldsFilledOfInstance(instance_, {firstPage(6), firstPage(7)}))
        return false;
    fillRakenskapsarFields(firstPage(6), firstPage(7), instance_);
    checkRakenskapsarFields(firstPage(7), firstPage(7));
    return true;
}

void CDepreciationPage::checkFiscalYear(int changedFieldId)
{
    checkRakenskapsarFields(changedFieldId, firstPage(7));
}

double CDepreciationPage::fiscalYearLength()
{
    return yearsBetweenDateFields(firstPage(6), firstPage(7), instance_);
}

double CDepreciationPage::acquisitionYearFraction(const RWCString& date)
{
    if (date.length() != 8)
        return fiscalYearLength();
    const RWCString incomeYear = getInkomstar();
    const bool calendarYear = isXSet(firstPage(4)) != 0;
    RWCString from, to;
    getFieldText(from, firstPage(6));
    getFieldText(to, firstPage(7));
    // Dates are YYYYMMDD text, so comparing text also compares time. With income year 2024 and
    // field 4 marked, 20250110 warns, while 20240701 is counted up to 20241231 below.
    if (calendarYear && date(0, 4).compareTo(incomeYear) > 0) {
        warn("Det angivna datumet gäller för ett kommande kalenderår");
        return fiscalYearLength();
    }
    if (!to.isNull() && date.compareTo(to) > 0) {
        warn("Det angivna datumet gäller för ett kommande räkenskapsår");
        return fiscalYearLength();
    }
    if (calendarYear && date(0, 4) == incomeYear)
        return getYearFraction(date, incomeYear + "1231");
    // Both ends of the fiscal year are included. An item acquired earlier falls through and gets
    // the full length.
    if (!to.isNull() && from.compareTo(date) <= 0 && date.compareTo(to) <= 0)
        return getYearFraction(date, to);
    return fiscalYearLength();
}

void CDepreciationPage::depreciate(int targetFieldId, double computed, double left, bool keep)
{
    const double current = getFieldValue(targetFieldId);
    double value = std::min(computed, left);
    // With 20,000 computed and 10,000 left, a current 5,000 stays, and 15,000 becomes 10,000. A
    // current 0 counts as lower too and remains 0.
    if (keep && current < computed)
        value = std::min(current, left);
    setFieldValue(targetFieldId, value);
}

void CDepreciationPage::warn(const char* text)
{
    warningMessage(text, kit::mb::Ok, kit::mb::IconExclamation);
}
