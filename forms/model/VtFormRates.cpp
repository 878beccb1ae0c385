// Rate, ratio, period and parish operations that page classes of many forms share.

#include "core/DateUtil.h"
#include "core/NumberUtil.h"
#include "core/PersonNr.h"
#include "core/StringUtil.h"
#include "core/YearConstants.h"
#include "forms/model/Identifiers.h"
#include "forms/model/VtForm.h"
#include "kit/datecalc/DateCalc.h"

#include <algorithm>
#include <array>
#include <cstdio>

// Percent fields hold whole percents, hence the division by 100: 25 of 2000 gives 500, unrounded.
// A value typed by the user is kept. After a computed write the user-entered mark is set to 0, so
// the next call gets past the guard and can refresh the figure.
void CVtForm::setPercentOf(int targetFieldId, int percentFieldId, int baseFieldId, int instance)
{
    if (isUserEntered(targetFieldId, instance))
        return;
    setFieldValue(targetFieldId, getFieldValue(percentFieldId, instance) * getFieldValue(baseFieldId, instance) / 100.0);
    setUserEnteredOfInstance(targetFieldId, instance, 0);
}

// The rate is 20 in two cases: box checkFieldId is set and the person was born before 1941, or the
// box with the next field id is set, whatever the birth year. Otherwise it is 25. Callers must
// therefore pass the first of two boxes with adjacent ids.
void CVtForm::setRate20Or25(int personNrFieldId, int checkFieldId, int rateFieldId)
{
    if (isUserEntered(rateFieldId))
        return;
    // The birth year follows the identity-number rule of the whole program ("+" and the two-digit
    // window), so a child born in the 2000s is not taken for someone born in the 1900s.
    const bool old = isXSet(checkFieldId) && isPersonNumberBefore1941(personNrFieldId);
    setFieldValue(rateFieldId, old || isXSet(checkFieldId + 1) ? 20 : 25);
}

// The override replaces the base, not the rate. With rate 0.25 a base of 1003 gives 250.75, stored
// as 250; an override of 400 gives 100 whatever the base is. The copy field is written only when
// the base is used.
void CVtForm::computeRateLine(int resultFieldId, int baseFieldId, int overrideFieldId, int copyFieldId, double rate)
{
    const double override = getFieldValue(overrideFieldId);
    // A value of 0 can also mean that nothing was entered, so only an explicit zero counts as an
    // override of 0.
    if (override == 0 && !isExplicitZero(overrideFieldId)) {
        const double base = getFieldValue(baseFieldId);
        setFieldValue(resultFieldId, floorToMultiple(1, rate * base));
        setFieldValue(copyFieldId, base);
    } else {
        setFieldValue(resultFieldId, floorToMultiple(1, override * rate));
    }
}

double CVtForm::fieldRatio(int numeratorFieldId, int denominatorFieldId) const
{
    const double d = getFieldValue(denominatorFieldId);
    return d == 0 ? 0.0 : getFieldValue(numeratorFieldId) / d;
}

// The lower rate needs a filled-in date with a year before 1998 and an unset box; an empty date
// gives 0.2426. The years are compared as text, which orders them correctly as long as both have
// four digits.
double CVtForm::getAvgiftssats(int checkFieldId, int dateFieldId) const
{
    if (isXSet(checkFieldId))
        return 0.2426;
    RWCString date;
    getFieldText(date, dateFieldId);
    if (!date.isNull() && getYearPart(date, 'H').compareTo("1998") < 0)
        return 0.2242;
    return 0.2426;
}

namespace {

// The period's end month for a date in `month`; `nextYear` when it lies in the following year.
int periodEndMonth(int paymentsPerYear, int month, int day, bool& nextYear)
{
    // The ends must be listed in ascending order. The comparison is strict, so a month that is
    // itself an end moves on to the next one: with 3, 6, 9, month 2 gives 3, month 3 gives 6 and
    // month 10 gives 12.
    auto firstAbove = [month](std::initializer_list<int> ends) {
        for (int e : ends)
            if (month < e)
                return e;
        return 12;
    };
    // Month 12 starts the next year's first period.
    auto december = [&](int first, std::initializer_list<int> ends) {
        if (month == 12) {
            nextYear = true;
            return first;
        }
        return firstAbove(ends);
    };
    nextYear = false;
    switch (paymentsPerYear) {
    case 1:
        return december(12, {});
    case 2:
        return december(6, {6});
    case 3:
        return december(4, {4, 8});
    case 4:
        return december(3, {3, 6, 9});
    case 6:
        return december(2, {2, 4, 6, 8, 10});
    case 12:
        // With monthly periods the day decides: 11 May stays in May, 12 May gives June, and 12
        // December gives January of the next year.
        if (day <= 11)
            return month;
        if (month == 12) {
            nextYear = true;
            return 1;
        }
        return month + 1;
    // Other payment counts keep the month as it is, even one outside 1 to 12; nextPeriodEnd
    // catches that.
    default:
        return month;
    }
}

} // namespace

// Four payments a year and May 2003 give 20030630; December 2003 gives 20040331. The result is
// written to the caller's string, which is also returned.
RWCString& CVtForm::nextPeriodEnd(RWCString& out, int paymentsPerYear, int year, int month, int day)
{
    bool nextYear = false;
    const int end = periodEndMonth(paymentsPerYear, month, day, nextYear);
    if (nextYear)
        ++year;
    out = "000000";
    if (end < 1 || end > 12)
        return out;
    // The month's real last day: 29 February in a leap year.
    char text[32];
    std::snprintf(text, sizeof text, "%d%02d%02d", year, end, LastDay(year, end));
    out = text;
    return out;
}

// The main form's date is tried first, then the one in form 595; either is enough. For other main
// forms the date stays empty, fails the length test and leaves the decision to form 595.
bool CVtForm::isFiscalYearEndBeforeIncomeYear() const
{
    const int incomeYear = stringToLong(getInkomstar());
    // Whole years: a year ending in another decade is not taken for a later one by its last digit.
    auto endsBefore = [incomeYear](const RWCString& date) {
        const RWCString year = subString(date, 0, 3);
        return date.length() == 8 && isAllDigits(year) && stringToLong(year) < incomeYear;
    };
    RWCString date;
    const int main = getMainFormNo();
    if (main == 135)
        getFieldText(date, 135000007, 1);
    else if (main == 190)
        getFieldText(date, 190000010, 1);
    if (endsBefore(date))
        return true;
    if (formExists(595, 1)) {
        RWCString bls;
        return endsBefore(getFieldText(bls, 595000007));
    }
    return false;
}

namespace {

// Support area A, as county-municipality-parish codes in ascending order.
constexpr std::array<int, 134> kStodomradeA = {
    173701, 173702, 173703, 173705, 173706, 173707, 173708, 173709, 202101, 202103, 202104, 202302, 202303,
    203402, 203902, 203904, 203905, 206202, 206205, 216101, 216103, 216104, 216105, 216107, 226002, 226003,
    226004, 228112, 228113, 228301, 228302, 228303, 228304, 228305, 228306, 228307, 228308, 228309, 228311,
    228312, 228314, 228315, 228404, 228405, 228412, 228413, 230301, 230302, 230303, 230304, 230501, 230503,
    230505, 230506, 230507, 230901, 230902, 230903, 230904, 230906, 230908, 230910, 231301, 231302, 231303,
    231304, 231305, 231306, 231307, 231308, 232101, 232103, 232104, 232105, 232601, 232602, 232603, 232604,
    232605, 232606, 232607, 232608, 236101, 236104, 236105, 236107, 236109, 238001, 238002, 238003, 238004,
    238005, 238006, 238007, 238008, 238009, 238010, 238011, 240301, 240401, 241702, 241801, 242101, 242103,
    242201, 242501, 246201, 246301, 246304, 248101, 248208, 248209, 250502, 250602, 251002, 251301, 251401,
    251402, 251801, 252101, 252104, 252105, 252301, 252304, 252305, 252306, 256002, 258202, 258203, 258301,
    258304, 258401, 258402, 258403,
};
// The binary search below needs ascending order; a code inserted in the wrong place stops the
// build here.
static_assert(std::ranges::is_sorted(kStodomradeA));

} // namespace

bool CVtForm::isStodomradeAParish(int code)
{
    return std::ranges::binary_search(kStodomradeA, code);
}

// The verdict goes by the form number within the field id, so it is the same for every field of a
// form.
bool CVtForm::isFormWithoutTaxDisplay(int fieldId)
{
    static constexpr std::array kForms = {125, 200, 201, 290, 292, 295, 300, 330, 335, 337, 350, 351,
                                          352, 353, 355, 360, 380, 400, 410, 411, 412, 414, 415, 416,
                                          417, 420, 421, 422, 423, 424, 430, 530, 555, 586, 618, 660,
                                          661, 662, 700, 730, 750, 760, 770, 810, 820, 830, 970};
    // Adding or removing a form means changing this count too, so an entry cannot drop out
    // unnoticed.
    static_assert(kForms.size() == 47);
    return std::ranges::find(kForms, fieldIdToFormNo(fieldId)) != kForms.end();
}
