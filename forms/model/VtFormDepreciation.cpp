// The collection of the depreciation statements 1800, 1830, 1910, 1911, 1980 and 1981 into page 3
// of the main forms INK2, INK4, N2 and N2A.

#include "forms/model/VtForm.h"

#include "core/DateUtil.h"
#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "core/YearConstants.h"
#include "forms/model/FormNumbers.h"

#include <initializer_list>
#include <vector>

namespace {

// Field number n of page 3 of the main form.
int page3(int mainFormNo, int n)
{
    // For form number 2 and n = 33 this gives 2000000 + 10000 + 33 = 2010033.
    return mainFormNo * 1000000 + 10000 + n;
}

// Keeps the order of the list, which the collect methods rely on when they pair fields with
// sources by index.
std::vector<int> page3Fields(int mainFormNo, std::initializer_list<int> numbers)
{
    std::vector<int> ids;
    for (int n : numbers)
        ids.push_back(page3(mainFormNo, n));
    return ids;
}

} // namespace

// Adds up attached forms one by one. A new member of the struct must be added here too, or it is
// lost from the sums.
CVtForm::DepreciationSums& CVtForm::DepreciationSums::operator+=(const DepreciationSums& o)
{
    earlier += o.earlier;
    incomeYear += o.incomeYear;
    total1 += o.total1;
    total2 += o.total2;
    incomeYearSecond += o.incomeYearSecond;
    return *this;
}

// Uses one of two tests. With a full fiscal year and no calendar-year box, the date is compared as
// a yyyymmdd number with both end days included; with the box ticked, only the year has to equal
// the income year.
bool CVtForm::isDateInIncomeYear(const RWCString& date, bool calendarYear) const
{
    const RWCString fiscalYear = getRakenskapsar();
    if (fiscalYear.length() > 16 && !calendarYear) {
        const long start = stringToLong(subString(fiscalYear, 0, 7));
        const long end = stringToLong(subString(fiscalYear, 9, 16));
        const long day = stringToLong(date);
        return start <= day && day <= end;
    }
    // An eight-character date is cut to its first four, and anything else is compared whole, so a
    // bare year matches as well.
    const RWCString year = date.length() == 8 ? subString(date, 0, 3) : date;
    // Without the calendar-year box this point is reached only when the fiscal year is too short
    // to hold two dates, and the answer is then false.
    return calendarYear && year == getInkomstar();
}

CVtForm::DepreciationSums CVtForm::readDepreciationForm1910(int instance) const
{
    DepreciationSums out;
    const bool calendarYear = isXSet(510000004, instance) != 0;
    // Twenty rows lie eight field ids apart, so row 19 has its date in 510000163 and its two
    // amounts in 510000165 and 510000166. Whatever the date test rejects is counted as earlier.
    for (int k = 0; k < 20; ++k) {
        RWCString date;
        getFieldText(date, 510000011 + 8 * k, instance);
        // A bare year stands for its first day: "2023" is tested as 20230101, which falls inside a
        // fiscal year starting that day but before one starting 20230701.
        if (date.length() == 4)
            date += "-01-01";
        date = undashDate(date);
        const double base = getFieldValue(510000013 + 8 * k, instance) + getFieldValue(510000014 + 8 * k, instance);
        (isDateInIncomeYear(date, calendarYear) ? out.incomeYear : out.earlier) += base;
    }
    out.total1 = getFieldValue(510000172, instance);
    out.total2 = getFieldValue(510000173, instance);
    return out;
}

CVtForm::DepreciationSums CVtForm::readDepreciationForm1911(int instance) const
{
    DepreciationSums out;
    const bool calendarYear = isXSet(515000004, instance) != 0;
    // Here the rows lie seven ids apart and hold a single amount, right after the date field.
    for (int k = 0; k < 20; ++k) {
        RWCString date;
        getFieldText(date, 515000018 + 7 * k, instance);
        const double base = getFieldValue(515000019 + 7 * k, instance);
        (isDateInIncomeYear(date, calendarYear) ? out.incomeYear : out.earlier) += base;
    }
    out.total1 = getFieldValue(515000171, instance);
    out.total2 = getFieldValue(515000172, instance);
    return out;
}

namespace {

// 1980 and 1981 page 1: rows of ten fields from the year field; value and deduction after it.
CVtForm::DepreciationSums readLandInstallations(const CVtForm& f, int instance, int calendarFieldId,
                                                int firstYearFieldId, int total1FieldId, int total2FieldId)
{
    CVtForm::DepreciationSums out;
    const bool calendarYear = f.isXSet(calendarFieldId, instance) != 0;
    for (int k = 0; k < 22; ++k) {
        const int yearField = firstYearFieldId + 10 * k;
        RWCString date;
        f.getFieldText(date, yearField, instance);
        const double value = f.getFieldValue(yearField + 2, instance);
        const double deducted = f.getFieldValue(yearField + 3, instance);
        // Rows of the income year keep value and deduction apart, older rows are netted. A value
        // of 1000 with 200 deducted adds 1000 and 200 to the two income-year sums, or 800 to
        // earlier.
        if (f.isDateInIncomeYear(date, calendarYear)) {
            out.incomeYear += value;
            out.incomeYearSecond += deducted;
        } else {
            out.earlier += value - deducted;
        }
    }
    out.total1 = f.getFieldValue(total1FieldId, instance);
    out.total2 = f.getFieldValue(total2FieldId, instance);
    return out;
}

} // namespace

CVtForm::DepreciationSums CVtForm::readDepreciationForm1980(int instance) const
{
    // Rows start at 520000022, so the last of the 22 has its year field at 520000232, below the
    // two totals.
    return readLandInstallations(*this, instance, 520000004, 520000022, 520000247, 520000248);
}

CVtForm::DepreciationSums CVtForm::readDepreciationForm1981(int instance) const
{
    return readLandInstallations(*this, instance, 525000004, 525000102, 525000324, 525000325);
}

CVtForm::DepreciationSums CVtForm::sumAttachedDepreciationForms(int mainFormNo, int depreciationFormNo) const
{
    DepreciationSums sums;
    // Instance number 0 ends the walk.
    for (int n = firstInstance(depreciationFormNo); n != 0; n = nextInstance(depreciationFormNo, n)) {
        // A return can hold several main forms of the same number, so only statements attached to
        // this instance are counted.
        if (!isAttachedTo(mainFormNo, instance_, depreciationFormNo, n))
            continue;
        switch (depreciationFormNo) {
        case form::F1910: sums += readDepreciationForm1910(n); break;
        case form::F1911: sums += readDepreciationForm1911(n); break;
        case form::F1980: sums += readDepreciationForm1980(n); break;
        case form::F1981: sums += readDepreciationForm1981(n); break;
        default: break;
        }
    }
    return sums;
}

// Returns 1 when the fields were filled from attachments. With none attached it hands each field
// to releaseCollected and returns 0.
int CVtForm::collectForm1800(int mainFormNo)
{
    const std::vector<int> fields = page3Fields(mainFormNo, {33, 34, 35, 36, 37, 38});
    if (!hasAttachment(mainFormNo, form::F1800)) {
        for (int id : fields)
            releaseCollected(id);
        return 0;
    }
    // Collected fields are disabled for input, since their values come from the attachments.
    setFieldsEnabled(0, fields);
    // Paired with fields by index: 500000019 goes to field 33 and 500000012 to field 38. Both
    // lists must change together, because the loop runs to the length of fields.
    const int sources[] = {500000019, 500000024, 500000029, 500000034, 500000013, 500000012};
    for (std::size_t i = 0; i < fields.size(); ++i)
        writeCollected(fields[i], sumOverAttachments(mainFormNo, form::F1800, sources[i]));
    return 1;
}

int CVtForm::collectForm1830(int mainFormNo)
{
    const std::vector<int> fields = page3Fields(mainFormNo, {11, 12, 13});
    if (!hasAttachment(mainFormNo, form::F1830)) {
        for (int id : fields)
            releaseCollected(id);
        return 0;
    }
    setFieldsEnabled(0, fields);
    // The order is not ascending: 505000145 belongs to field 12 and 505000144 to field 13.
    const int sources[] = {505000143, 505000145, 505000144};
    for (std::size_t i = 0; i < fields.size(); ++i)
        writeCollected(fields[i], sumOverAttachments(mainFormNo, form::F1830, sources[i]));
    return 1;
}

int CVtForm::collectForms1910And1911(int mainFormNo)
{
    const std::vector<int> fields = page3Fields(mainFormNo, {15, 16, 18, 19});
    // One of the two forms is enough to take over the fields; they are released only when both are
    // gone.
    if (!hasAttachment(mainFormNo, form::F1910) && !hasAttachment(mainFormNo, form::F1911)) {
        for (int id : fields)
            releaseCollected(id);
        return 0;
    }
    setFieldsEnabled(0, fields);
    // Both form types share the same four fields, so their sums are merged before anything is
    // written; writing after each type would let 1911 overwrite 1910.
    DepreciationSums s = sumAttachedDepreciationForms(mainFormNo, form::F1910);
    s += sumAttachedDepreciationForms(mainFormNo, form::F1911);
    writeCollected(fields[0], s.earlier);
    writeCollected(fields[1], s.incomeYear);
    // The totals cross over: total2 goes to field 18 and total1 to field 19.
    writeCollected(fields[2], s.total2);
    writeCollected(fields[3], s.total1);
    return 1;
}

// Fills nine fields in two steps: the first four from the page 2 totals, the last five from the
// page 1 rows and their totals. Both steps add 1980 and 1981 together.
int CVtForm::collectForms1980And1981(int mainFormNo)
{
    const std::vector<int> fields = page3Fields(mainFormNo, {6, 7, 8, 9, 27, 28, 29, 30, 31});
    const bool has1980 = hasAttachment(mainFormNo, form::F1980) != 0;
    const bool has1981 = hasAttachment(mainFormNo, form::F1981) != 0;
    if (!has1980 && !has1981) {
        for (int id : fields)
            releaseCollected(id);
        return 0;
    }
    setFieldsEnabled(0, fields);
    // Page 2's totals: value, base, this year's and previous years' depreciation.
    const int page2Of1980[] = {520005229, 520005230, 520005232, 520005231};
    // Must keep the same order as the 1980 list, since index i picks one field from each: i = 2
    // adds 520005232 and 525005223 into field 8.
    const int page2Of1981[] = {525005220, 525005221, 525005223, 525005222};
    DepreciationSums s;
    for (std::size_t i = 0; i < 4; ++i) {
        double total = 0;
        if (has1980)
            total += sumOverAttachments(mainFormNo, form::F1980, page2Of1980[i]);
        if (has1981)
            total += sumOverAttachments(mainFormNo, form::F1981, page2Of1981[i]);
        writeCollected(fields[i], total);
    }
    if (has1980)
        s += sumAttachedDepreciationForms(mainFormNo, form::F1980);
    if (has1981)
        s += sumAttachedDepreciationForms(mainFormNo, form::F1981);
    writeCollected(fields[4], s.earlier);
    writeCollected(fields[5], s.incomeYear);
    // Only the 1980 and 1981 readers fill incomeYearSecond, which is why the 1910 and 1911
    // collection does not write it.
    writeCollected(fields[6], s.incomeYearSecond);
    writeCollected(fields[7], s.total2);
    writeCollected(fields[8], s.total1);
    // The result tells whether 1981 is attached, not whether anything was collected: with 1980
    // alone the fields are filled and 0 is returned.
    return has1981 ? 1 : 0;
}
