// Field checks of CUxForm: years, dates, date pairs, month and date ranges, fiscal years with their
// pair of alternative boxes, percentages, identity numbers, and the age tests on identity numbers.
// A failed check warns (silent while recalculating) and, for most checks, empties the field so that
// the user types it again.

#include "forms/model/UxForm.h"

#include "core/DateUtil.h"
#include "core/NumberUtil.h"
#include "core/PersonNr.h"
#include "core/YearConstants.h"

namespace {

constexpr unsigned kWarningIcon = kit::mb::IconExclamation;

// Empty text passes, so validateYear takes an empty field on to its length switch instead of
// warning about it.
bool hasOnlyDigits(const RWCString& text)
{
    for (std::size_t i = 0; i < text.length(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// A birth year of 0 counts as no answer. Without that test it would pass as older than 1941.
// Someone born in 1940 gives true, someone born in 1941 false.
bool bornBefore1941(const RWCString& number)
{
    const int year = birthYearOfIdentityNumber(number);
    return year != 0 && year < 1941;
}

} // namespace

// Expands a short year in place and warns about a bad one, but leaves the rejected value in the
// field. The start date is compared as text, which works because the year comes first: "20000101"
// sorts after "19991231" and selects the 2000s.
void CUxForm::validateYear(int fieldId, int instance)
{
    // Short years belong to the taxation year's century, whatever today's date.
    const bool late = getTaxeringsarStart().compareTo("19991231") > 0;
    // Numeric fields get the century by addition, so 7 becomes 2007 or 1907. Zero is left alone,
    // because it would otherwise turn into 2000 or 1900.
    if (isNumericField(fieldId, instance)) {
        const double year = getFieldValue(fieldId, instance);
        if (year > 0.0 && year < 100.0)
            setFieldValue(fieldId, year + (late ? 2000.0 : 1900.0), instance);
        else if (year > 9999.0)
            warningMessage("För högt årtal", 0, kWarningIcon);
        return;
    }
    RWCString text;
    getFieldText(text, fieldId, instance);
    if (!hasOnlyDigits(text)) {
        warningMessage("Årtalet innehåller icke numeriska värden", 0, kWarningIcon);
        return;
    }
    // The prefix must fill the year up to four digits: "7" needs "200" to give "2007", while "24"
    // needs "20" to give "2024".
    switch (text.length()) {
    case 0:
    case 3:
    case 4:
        break;
    case 1:
        setFieldText(fieldId, (late ? "200" : "190") + text, instance);
        break;
    case 2:
        setFieldText(fieldId, (late ? "20" : "19") + text, instance);
        break;
    default:
        warningMessage("För högt årtal", 0, kWarningIcon);
        break;
    }
}

// Returns 1 only for a filled, valid date. A result of 0 covers both an empty field, which gives
// no warning, and a rejected date, which has been emptied.
int CUxForm::validateDate(int fieldId, int instance)
{
    if (!isFieldFilled(fieldId, instance))
        return 0;
    RWCString text;
    if (isValidDate(getFieldText(text, fieldId, instance)))
        return 1;
    warningMessage("Felaktigt datum (ÅÅÅÅMMDD).", 0, kWarningIcon);
    setFieldText(fieldId, RWCString(), instance);
    return 0;
}

// A date standing alone is checked for format only; the order is tested when both are filled.
// Equal dates are accepted. When the order is wrong the start date is kept and only the end date
// is emptied.
void CUxForm::validateDateFromTo(int fromFieldId, int toFieldId)
{
    const bool fromFilled = isFieldFilled(fromFieldId) != 0;
    const bool toFilled = isFieldFilled(toFieldId) != 0;
    RWCString from;
    RWCString to;
    getFieldText(from, fromFieldId);
    getFieldText(to, toFieldId);
    if (fromFilled && toFilled) {
        // Both dates are tested before any warning, so two bad dates give one message and are both
        // emptied. The text comparison further down relies on both being valid, since ÅÅÅÅMMDD
        // then sorts by time: "20240131" comes before "20240201".
        const bool fromValid = isValidDate(from);
        const bool toValid = isValidDate(to);
        if (!fromValid || !toValid) {
            // Only the date that is wrong is emptied.
            warningMessage("Felaktigt datum (ÅÅÅÅMMDD).", 0, kWarningIcon);
            if (!fromValid)
                setFieldText(fromFieldId, RWCString());
            if (!toValid)
                setFieldText(toFieldId, RWCString());
        } else if (to.compareTo(from) < 0) {
            warningMessage("Datum (T.o.m) är före datum (Fr.o.m).", 0, kWarningIcon);
            setFieldText(toFieldId, RWCString());
        }
    } else if (fromFilled) {
        if (!isValidDate(from)) {
            warningMessage("Felaktigt datum (Fr.o.m) (ÅÅÅÅMMDD).", 0, kWarningIcon);
            setFieldText(fromFieldId, RWCString());
        }
    } else if (toFilled) {
        if (!isValidDate(to)) {
            warningMessage("Felaktigt datum (T.o.m) (ÅÅÅÅMMDD).", 0, kWarningIcon);
            setFieldText(toFieldId, RWCString());
        }
    }
}

// Too high a value is lowered to 100 rather than emptied, so 120 becomes 100. There is no lower
// limit here.
void CUxForm::validatePercent(int fieldId, int instance)
{
    if (getFieldValue(fieldId, instance) > 100.0) {
        warningMessage("För hög procentsats.", 0, kWarningIcon);
        setFieldValue(fieldId, 100.0, instance);
    }
}

// A valid number is written back in the form formatPersonNumber gives it. A rejected one stays in
// the field after the warning.
void CUxForm::validatePersonalNumber(int fieldId, int instance)
{
    RWCString number;
    getFieldText(number, fieldId, instance);
    if (isValidPersonNumber(number))
        setFieldText(fieldId, formatPersonNumber(number), instance);
    else
        warningMessage("Felaktigt person/organisationsnummer.", 0, kWarningIcon);
}

void CUxForm::validateMonthRange(int fieldId, int instance)
{
    RWCString range;
    getFieldText(range, fieldId, instance);
    bool ordered = true;
    if (!isValidMonthRange(range, ordered))
        warningMessage("Felaktigt datum (ÅÅÅÅMM-ÅÅÅÅMM).", 0, kWarningIcon);
    else if (!ordered)
        warningMessage("Slutmånad är före startmånad.", 0, kWarningIcon);
    else
        return;
    // Reached after either warning; a valid, ordered range has already returned.
    setFieldText(fieldId, RWCString(), instance);
}

void CUxForm::validatePeriod(int fieldId)
{
    validatePeriodOfInstance(fieldId, 0);
}

// An empty period is accepted silently. yearsOfPeriodField relies on a rejected period being
// emptied here.
void CUxForm::validatePeriodOfInstance(int fieldId, int instance)
{
    RWCString period;
    getFieldText(period, fieldId, instance);
    if (period.isNull())
        return;
    // Month ranges are recognised by shape: "202401-202412" has 13 characters with the hyphen at
    // index 6. A range of full dates such as "20240101-20241231" has its hyphen at index 8 and
    // goes on to the date check.
    if (period.length() == 13 && period[6] == '-') {
        validateMonthRange(fieldId, instance);
        return;
    }
    bool ordered = true;
    if (!isValidDateRange(period, ordered))
        warningMessage("Felaktigt datum (ÅÅÅÅMMDD-ÅÅÅÅMMDD).", 0, kWarningIcon);
    else if (!ordered)
        warningMessage("Datum (T.o.m) är före datum (Fr.o.m).", 0, kWarningIcon);
    else
        return;
    setFieldText(fieldId, RWCString(), instance);
}

void CUxForm::validateRakenskapsar(int fieldId)
{
    RWCString range;
    getFieldText(range, fieldId);
    if (range.isNull())
        return;
    bool ordered = true;
    if (!isValidDateRange(range, ordered)) {
        warningMessage("Felaktigt datum (ÅÅÅÅMMDD-ÅÅÅÅMMDD).", 0, kWarningIcon);
        setFieldText(fieldId, RWCString());
    } else if (!ordered) {
        warningMessage("Räkenskapsårets slutdag är före räkenskapsårets startdag.", 0, kWarningIcon);
        setFieldText(fieldId, RWCString());
    } else if (!isValidShortPeriod(range)) {
        // The range is well formed and ordered here, so excessive length only warns and the dates
        // are kept.
        warningMessage("För långt räkenskapsår", 0, kWarningIcon);
    }
}

// The four fields must have consecutive ids ending with lastFieldId. With lastFieldId 40, the
// boxes are 37 (without dates) and 38 (with dates), and the days are 39 and 40. Renumbering one of
// them breaks the link.
void CUxForm::checkRakenskapsarFields(int changedFieldId, int lastFieldId)
{
    const int withoutDates = lastFieldId - 3;
    const int withDates = lastFieldId - 2;
    const int firstDay = lastFieldId - 1;
    const int lastDay = lastFieldId;

    // Ticking the box without dates wins over dates already entered: both are emptied, and the
    // return skips the date checks.
    if (changedFieldId == withoutDates && isFieldFilled(withoutDates)) {
        setFieldText(firstDay, RWCString());
        setFieldText(lastDay, RWCString());
        setXExclusive(withoutDates, {withDates});
        return;
    }

    RWCString first;
    RWCString last;
    getFieldText(first, firstDay);
    getFieldText(last, lastDay);
    // The tests form a chain, so one call gives at most one warning. If both dates are bad, only
    // the first is emptied now.
    if (isFieldFilled(firstDay) && isFieldFilled(lastDay)) {
        if (!isValidDate(first)) {
            warningMessage("Felaktigt datum (Fr.o.m) (ÅÅÅÅMMDD).", 0, kWarningIcon);
            setFieldText(firstDay, RWCString());
        } else if (!isValidDate(last)) {
            warningMessage("Felaktigt datum (T.o.m) (ÅÅÅÅMMDD).", 0, kWarningIcon);
            setFieldText(lastDay, RWCString());
        } else if (last.compareTo(first) < 0) {
            warningMessage("Räkenskapsårets slutdag är före räkenskapsårets startdag.", 0, kWarningIcon);
            setFieldText(lastDay, RWCString());
        } else if (!isShortPeriod(first, last)) {
            warningMessage("För långt räkenskapsår", 0, kWarningIcon);
        }
        // Runs even if a date was just emptied above, because both were filled on entry.
        setXExclusive(withDates, {withoutDates});
        return;
    }

    // At most one of the two days is filled from here on, so one branch is enough and no order can
    // be tested.
    if (isFieldFilled(firstDay) && !isValidDate(first)) {
        warningMessage("Felaktigt datum (Fr.o.m) (ÅÅÅÅMMDD).", 0, kWarningIcon);
        setFieldText(firstDay, RWCString());
    } else if (isFieldFilled(lastDay) && !isValidDate(last)) {
        warningMessage("Felaktigt datum (T.o.m) (ÅÅÅÅMMDD).", 0, kWarningIcon);
        setFieldText(lastDay, RWCString());
    }
    // With no complete pair of dates, the box that was changed decides. The second branch is
    // reached only when the box without dates is no longer ticked, as the ticked case returned at
    // the top.
    if (changedFieldId == withDates)
        setXExclusive(withDates, {withoutDates});
    else if (changedFieldId == withoutDates)
        setXExclusive(withoutDates, {withoutDates, withDates}); // a ticked box cannot be cleared by a click
}

// Counts as one whole year when either date is empty. The dates are not validated here, so callers
// should have done that first.
double CUxForm::yearsBetweenDateFields(int fromFieldId, int toFieldId, int instance)
{
    if (!allFieldsFilledOfInstance(instance, {fromFieldId, toFieldId}))
        return 1.0;
    RWCString from;
    RWCString to;
    getFieldText(from, fromFieldId, instance);
    getFieldText(to, toFieldId, instance);
    return getYearFraction(from, to);
}

// Validation comes first and may warn and empty the field, so asking for the length can change the
// form. A rejected period then yields 1.0, just like an empty one.
double CUxForm::yearsOfPeriodField(int fieldId, int instance, int byDays)
{
    validatePeriodOfInstance(fieldId, instance);
    if (!isFieldFilled(fieldId, instance))
        return 1.0;
    RWCString period;
    return getPeriodInYears(getFieldText(period, fieldId, instance), byDays);
}

int CUxForm::isTaxpayerUnder18() const
{
    const RWCString number = getPersonOrgNummer();
    if (isPlusPersonNumber(number) || number.length() < 3)
        return 0;
    // Compares years only, so a person turning 18 during the income year is not under 18. For
    // income year 2023, birth year 2006 gives 2023 < 2024 and returns 1, while 2005 gives 2023 <
    // 2023 and returns 0. A birth year of 0 also returns 0.
    return stringToLong(getInkomstar()) < birthYearOfIdentityNumber(number) + 18 ? 1 : 0;
}

int CUxForm::isTaxpayerBornBefore1941() const
{
    return bornBefore1941(getPersonOrgNummer()) ? 1 : 0;
}

// Reads the field as it stands, without running validatePersonalNumber. A number with birth year 0
// returns 0.
int CUxForm::isPersonNumberBefore1941(int fieldId, int instance) const
{
    RWCString number;
    return bornBefore1941(getFieldText(number, fieldId, instance)) ? 1 : 0;
}
