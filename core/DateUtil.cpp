/*
 * Converts, splits, checks and measures dates held as fixed-width text with the year first. The
 * functions recognise a form mainly by its length: 8 characters for yyyymmdd, 10 with dashes, 6
 * for a year and month, 17 for a range of dates and 13 for a range of months. Other lengths
 * usually give an empty result, a default or the text itself, so callers must know which. Periods
 * are measured in two ways, by Julian day for calendar steps and day counts, and by an approximate
 * day number for rough year fractions. Nothing is stored between calls.
 */
#include "core/DateUtil.h"

#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "kit/datecalc/DateCalc.h"
#include "kit/tools/Clock.h"

namespace {

// Swedish abbreviations, used for both directions: month number to name and name to month number.
const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "Maj", "Jun",
                                     "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"};

RWCString twoDigits(int n) { return padLeftZero(intToString(n), 2); }

RWCString dateText(int year, int month, int day)
{
    // The zero padding keeps the text at eight characters, so that it can be cut by position and
    // compared as text: 2024, 3, 5 gives 20240305.
    return padLeftZero(intToString(year), 4) + twoDigits(month) + twoDigits(day);
}

// Julian day of an eight-character date text.
int julianOf(const RWCString& date)
{
    // A text that is not eight characters long reaches JulianDay as 0, 0, 0, so callers check the
    // date and remove dashes first.
    int y, m, d;
    splitDate(date, y, m, d);
    return JulianDay(y, m, d);
}

RWCString dateOfJulian(int jd)
{
    int y, m, d;
    JulianToDate(jd, &y, &m, &d);
    return dateText(y, m, d);
}

} // namespace

// --- Today and now -------------------------------------------------------------------------------

RWCString getCurrentDate() { return kit::Clock::now().format("%Y%m%d"); }
RWCString getToday() { return getCurrentDate(); }
RWCString getCurrentYear() { return kit::Clock::now().format("%Y"); }

RWCString getCurrentYearTwoDigits()
{
    const RWCString year = getCurrentYear();
    return year.length() == 4 ? year(2, 2) : RWCString();
}

RWCString getCurrentDateWithDashes() { return kit::Clock::now().format("%Y-%m-%d"); }
RWCString getCurrentTime() { return kit::Clock::now().format("%H%M%S"); }
RWCString getNow() { return getCurrentTime(); }
RWCString getCurrentTimeHHMM() { return kit::Clock::now().format("%H:%M"); }
RWCString getWeekdayName() { return kit::Clock::now().weekdayName(); }

int getWeekdayNumber(RWCString name)
{
    // The names are English and matched without regard to case, in full or by exactly three
    // letters: "Tue" gives 2, "Tues" gives 0.
    static const char* const names[7] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    const RWCString lower = toLowerSwedish(name);
    for (int i = 0; i < 7; ++i) {
        const RWCString full(names[i]);
        if (lower == full || (lower.length() == 3 && lower == full(0, 3)))
            return i + 1;
    }
    return 0;
}

// --- Conversions ---------------------------------------------------------------------------------

RWCString formatDateWithDashes(RWCString date, int shortForm)
{
    // 20240305 becomes 2024-03-05, or 24-03-05 in the short form. A text of another length comes
    // back unchanged.
    if (date.length() != 8)
        return date;
    return (shortForm ? date(2, 2) : date(0, 4)) + "-" + date(4, 2) + "-" + date(6, 2);
}

RWCString toDashedDate(RWCString date)
{
    // Ten characters are taken as already dashed without looking at the separators.
    if (date.length() == 8)
        return formatDateWithDashes(date, 0);
    if (date.length() == 10)
        return date;
    return RWCString();
}

RWCString removeDateDashes(RWCString text)
{
    // Characters 4 and 7 are dropped by position, whatever they are. The 21-character form is two
    // dashed dates with a separator, so 2024-01-01-2024-12-31 becomes 20240101-20241231.
    if (text.length() == 10)
        return text(0, 4) + text(5, 2) + text(8, 2);
    if (text.length() == 21)
        return removeDateDashes(text(0, 10)) + "-" + removeDateDashes(text(11, 10));
    return text;
}

// Unlike removeDateDashes, this gives an empty text for other lengths instead of handing them
// back.
RWCString undashDate(RWCString text) { return text.length() == 10 ? removeDateDashes(text) : RWCString(); }

RWCString dashesToBlanks(RWCString text)
{
    if (text.length() != 10)
        return blanks(10);
    text[4] = ' ';
    text[7] = ' ';
    return text;
}

RWCString expandCentury(RWCString text, int flag)
{
    // The flag moves only the years 00 to 09 to the 2000s: 050301 becomes 20050301 with it and
    // 19050301 without it, while 970301 becomes 19970301 either way.
    if (text.length() == 6) {
        const bool twentieth = flag && stringToLong(text(0, 2)) <= 9;
        return (twentieth ? "20" : "19") + text;
    }
    // This expects yymmdd-yymmdd. A month range yyyymm-yyyymm has the same length and dash and
    // cannot be told apart here, so it must not be passed in.
    if (text.length() == 13 && text[6] == '-')
        return "19" + text(0, 6) + "-19" + text(7, 6);
    return text;
}

RWCString dropCentury(RWCString text)
{
    // Here 13 characters mean a range of months: 199701-199712 becomes 9701-9712. The 17-character
    // range of dates loses the century in both halves.
    switch (text.length()) {
    case 8: return text(2, 6);
    case 13: return text(2, 4) + "-" + text(9, 4);
    case 17: return text(2, 6) + "-" + text(11, 6);
    default: return text;
    }
}

RWCString addOneYear(RWCString text)
{
    RWCString result = blanks(8);
    if (isBlank(text))
        return result;
    if (text.length() == 8) {
        // Adding 10000 to the number raises the year by one: 20240305 becomes 20250305. From year
        // 9999 the sum gets a ninth digit, and dropping the first one keeps the width at eight.
        RWCString sum = intToString(stringToLong(text) + 10000);
        if (sum.length() == 9)
            sum = sum(1, 8);
        return sum;
    }
    if (text.length() == 17 && text[8] == '-')
        return addOneYear(text(0, 8)) + "-" + addOneYear(text(9, 8));
    return result;
}

RWCString addToNumberText(RWCString text, int n) { return intToString(stringToLong(text) + n); }

RWCString addOneMinute(RWCString hhmm)
{
    if (hhmm.length() != 5)
        return RWCString();
    // Going through seconds carries the minute into the hour: 09:59 is 35940 seconds, 60 more make
    // 36000, which is 10:00. The separator in the input is not checked.
    const int seconds = HMSToSec(stringToLong(hhmm(0, 2)), stringToLong(hhmm(3, 2)), 0) + 60;
    int h = 0, m = 0, s = 0;
    SecToHMS(seconds, &h, &m, &s);
    return twoDigits(h) + ":" + twoDigits(m);
}

// A number outside 1 to 12 gives the last name, "Dec", so the table is never read out of bounds.
RWCString getMonthName(int month) { return RWCString(kMonthNames[month >= 1 && month <= 12 ? month - 1 : 11]); }

int monthNumberOfName(RWCString name)
{
    for (int i = 0; i < 12; ++i)
        if (name == kMonthNames[i])
            return i + 1;
    // 30 lies outside the months and tells the caller that the name was not found. The comparison
    // is exact, capital letter included.
    return 30;
}

RWCString padMonthDigit(RWCString text)
{
    // Meant for a single character only: a two-digit month such as "12" would also come back as
    // "01", which is why composeDate tests the length before calling.
    if (text.length() != 1)
        return RWCString("01");
    if (text[0] >= '1' && text[0] <= '9')
        return "0" + text;
    return text;
}

// --- Parts of dates ------------------------------------------------------------------------------

RWCString getDatePart(RWCString date, char letter)
{
    if (date.length() != 8)
        return RWCString();
    // An unknown letter returns the whole date, while a wrong length has already given an empty
    // text.
    switch (letter) {
    case 'D': case 'd': return date(6, 2);
    case 'M': case 'm': return date(4, 2);
    case 'Y': case 'y': return date(0, 4);
    default: return date;
    }
}

RWCString getYearPart(RWCString text, char letter)
{
    if (text.length() < 4)
        return RWCString();
    // For 2024, H gives 2024 and Y gives 24.
    switch (letter) {
    case 'H': case 'h': return text(0, 4);
    case 'Y': case 'y': return text(2, 2);
    default: return text;
    }
}

RWCString yearOfDate(RWCString date)
{
    return date.length() == 8 || date.length() == 10 ? date(0, 4) : RWCString();
}

RWCString yearOfDateOrSelf(RWCString date) { return date.length() == 8 ? date(0, 4) : date; }

RWCString monthOfDate(RWCString date)
{
    if (date.length() == 8)
        return date(4, 2);
    // The dash after the year moves the month from position 4 to 5.
    if (date.length() == 10)
        return date(5, 2);
    return RWCString();
}

RWCString dayOfDate(RWCString date)
{
    if (date.length() == 8)
        return date(6, 2);
    if (date.length() == 10)
        return date(8, 2);
    return RWCString();
}

RWCString monthDayOfDate(RWCString date) { return date.length() == 8 ? date(4, 4) : date; }

void splitDate(RWCString date, int& year, int& month, int& day)
{
    // The zeros remain when the length is wrong, and isValidYMD rejects them as a date.
    year = month = day = 0;
    if (date.length() != 8)
        return;
    year = stringToLong(date(0, 4));
    month = stringToLong(date(4, 2));
    day = stringToLong(date(6, 2));
}

void splitDateText(RWCString date, RWCString& year, RWCString& month, RWCString& day)
{
    year = month = day = RWCString();
    if (date.length() != 8)
        return;
    year = date(0, 4);
    month = date(4, 2);
    day = date(6, 2);
}

void splitYearMonth(RWCString text, int& year, int& month)
{
    year = month = 0;
    if (text.length() != 6)
        return;
    year = stringToLong(text(0, 4));
    month = stringToLong(text(4, 2));
}

void splitYearMonthText(RWCString text, RWCString& year, RWCString& month)
{
    year = month = RWCString();
    if (text.length() != 6)
        return;
    year = text(0, 4);
    month = text(4, 2);
}

void splitDateRange(RWCString range, RWCString& start, RWCString& end)
{
    start = end = RWCString();
    if (range.length() != 17)
        return;
    // The separator at position 8 is skipped without being checked, so the second date starts at
    // 9.
    start = range(0, 8);
    end = range(9, 8);
}

void splitMonthRange(RWCString range, RWCString& year1, RWCString& month1, RWCString& year2, RWCString& month2)
{
    year1 = month1 = year2 = month2 = RWCString();
    if (range.length() != 13)
        return;
    year1 = range(0, 4);
    month1 = range(4, 2);
    year2 = range(7, 4);
    month2 = range(11, 2);
}

RWCString composeDate(RWCString year, RWCString month, RWCString day, int dashed)
{
    if (year.isNull())
        return RWCString();
    // A missing month or day becomes two blanks, so the result keeps its width: 2024, 3 and no day
    // with dashes gives "2024-03-" followed by two blanks.
    auto part = [](const RWCString& t) {
        if (t.isNull())
            return blanks(2);
        if (t.length() == 1)
            return padMonthDigit(t);
        return t(0, 2);
    };
    const RWCString sep = dashed ? "-" : "";
    return year(0, 4) + sep + part(month) + sep + part(day);
}

// --- Validity ------------------------------------------------------------------------------------

bool isValidYMD(int year, int month, int day)
{
    if (year <= 0 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    if (month == 2)
        return day <= (year % 4 == 0 ? 29 : 28);
    if (month == 4 || month == 6 || month == 9 || month == 11)
        return day <= 30;
    return true;
}

bool isValidYearMonthNumbers(int year, int month) { return month >= 1 && month <= 12 && year > 0; }

bool isValidDate(RWCString text)
{
    // An empty text counts as valid, so that an unfilled field passes. Callers that need a real
    // date must test for empty themselves, as addDays does.
    if (text.isNull())
        return true;
    if (text.length() == 10)
        text = removeDateDashes(text);
    if (text.length() != 8)
        return false;
    int y, m, d;
    splitDate(text, y, m, d);
    return isValidYMD(y, m, d);
}

bool isValidYearMonth(RWCString text)
{
    if (text.isNull())
        return true;
    if (text.length() != 6)
        return false;
    int y, m;
    splitYearMonth(text, y, m);
    return isValidYearMonthNumbers(y, m);
}

bool isValidDateRange(RWCString range, bool& ordered)
{
    if (range.isNull())
        return true;
    if (range.length() != 17)
        return false;
    RWCString start, end;
    splitDateRange(range, start, end);
    // Comparing as text gives the date order because the year comes first and the widths are
    // fixed. A reversed range can still return true, with ordered false; for an empty text or a
    // wrong length ordered is left untouched, so callers should initialise it.
    ordered = end.compareTo(start) >= 0;
    return isValidDate(start) && isValidDate(end);
}

bool isValidDateRange(RWCString range)
{
    bool ordered = false;
    return isValidDateRange(range, ordered);
}

bool isValidMonthRange(RWCString range, bool& ordered)
{
    if (range.isNull())
        return true;
    if (range.length() != 13)
        return false;
    const RWCString first = range(0, 6);
    const RWCString second = range(7, 6);
    ordered = second.compareTo(first) >= 0;
    return isValidYearMonth(first) && isValidYearMonth(second);
}

// --- Lengths of periods --------------------------------------------------------------------------

double dayNumber(int year, int month, int day)
{
    double y = year, m = month;
    // January and February count as months 14 and 15 of the year before, which puts the leap day
    // at the end of the counted year. Nothing is rounded, so the number is only good for
    // differences, and these can be off by a fraction of a day.
    if (month == 1 || month == 2) {
        m += 13;
        y -= 1;
    } else {
        m += 1;
    }
    return m * 30.6 + y * 365.25 + day;
}

double getDayNumberOfDate(RWCString date)
{
    int y, m, d;
    splitDate(date, y, m, d);
    return dayNumber(y, m, d);
}

double dayDifference(double a, double b) { return b - a; }

double getYearFraction(RWCString startDate, RWCString endDate)
{
    const double d = dayDifference(getDayNumberOfDate(startDate), getDayNumberOfDate(endDate));
    // The windows absorb the inexact day numbers and the differing month lengths. 20230101 to
    // 20230630 differs by 180.05 and gives 0.5; the whole of 2023 differs by 364.65 and gives 1.0.
    // Anything above 540 counts as a year and a half, and the rest is divided by 365.
    if (d > 180 && d < 185)
        return 0.5;
    if (d > 360 && d < 370)
        return 1.0;
    if (d > 540)
        return 1.5;
    return d / 365;
}

bool isShortPeriod(RWCString startDate, RWCString endDate)
{
    // The limit lets 18 months through: 20230101 to 20240630 differs by 545.3, while a period
    // ending 20240731 differs by 576.9. A reversed period gives a negative number and passes too,
    // so the order must be checked separately.
    return dayDifference(getDayNumberOfDate(startDate), getDayNumberOfDate(endDate)) < 555;
}

bool isValidShortPeriod(RWCString range)
{
    // Starting at false makes an empty range fail here, although isValidDateRange accepts it.
    bool ordered = false;
    if (!isValidDateRange(range, ordered) || !ordered)
        return false;
    RWCString start, end;
    splitDateRange(range, start, end);
    return isShortPeriod(start, end);
}

double getYearFractionOfRange(RWCString range)
{
    // A range that is empty, invalid, reversed or too long counts as one whole year.
    if (!isValidShortPeriod(range))
        return 1.0;
    RWCString start, end;
    splitDateRange(range, start, end);
    return getYearFraction(start, end);
}

int getDaysInRange(RWCString range)
{
    if (range.length() != 17)
        return 0;
    RWCString start, end;
    splitDateRange(range, start, end);
    if (!isValidDate(start) || !isValidDate(end) || end.compareTo(start) < 0)
        return 0;
    int y1, w1, d1, y2, w2, d2;
    YWDFromJulian(julianOf(start), &y1, &w1, &d1);
    YWDFromJulian(julianOf(end), &y2, &w2, &d2);
    // The difference is returned in the first three variables. The 1 added below makes both the
    // first and the last day count.
    YWDDif(&y1, &w1, &d1, y2, w2, d2);
    return y1 * 365 + w1 * 7 + d1 + 1;
}

double getPeriodInYears(RWCString range, int byDays)
{
    const int days = getDaysInRange(range);
    RWCString start, end;
    splitDateRange(range, start, end);
    if (start.isNull() || end.isNull() || !isValidDate(start) || !isValidDate(end) || end.compareTo(start) < 0)
        return 0.0;

    int sy, sm, sd, ey, em, ed;
    splitDate(start, sy, sm, sd);
    splitDate(end, ey, em, ed);
    const int first = JulianDay(sy, sm, sd);
    const int last = JulianDay(ey, em, ed);
    // Only the years of the start and the end are tried. 20230701 to 20240630 contains 29 February
    // 2024 and is divided by 366; 20240301 to 20250228 contains no leap day and is divided by 365.
    auto leapDayWithin = [&](int year) {
        if (!IsLeapYear(year))
            return false;
        const int leapDay = JulianDay(year, 2, 29);
        return leapDay >= first && leapDay <= last;
    };
    const double divisor = leapDayWithin(sy) || leapDayWithin(ey) ? 366.0 : 365.0;

    // A period from the first of a month to the last of a month is counted in whole months, unless
    // days are asked for: 20230701 to 20241231 is 12 - 7 + 12 + 1 = 18 months, or 1.5 years.
    if (!byDays && sd == 1 && ed == LastDay(ey, em)) {
        const int months = (ey - sy) * 12 - sm + em + 1;
        return months / 12.0;
    }
    return days == 0 ? 0.0 : days / divisor;
}

int getMonthCount(RWCString monthRange)
{
    if (monthRange.length() != 13)
        return 12;
    RWCString y1, m1, y2, m2;
    splitMonthRange(monthRange, y1, m1, y2, m2);
    // Both end months count: 202309 to 202402 is 12 + 2 - 9 + 1 = 6. A reversed range gives 0,
    // while a text of the wrong length has been taken as 12 months.
    const int count = (stringToLong(y2) - stringToLong(y1)) * 12 + stringToLong(m2) - stringToLong(m1) + 1;
    return count < 1 ? 0 : count;
}

RWCString getBetalningsdag(int year, int month, int day)
{
    // The day falls three months later, on the 12th or, in January and August, the 17th when the
    // given day is at most 11; otherwise on the 26th, or the 27th in December. So 5 October 2024
    // gives 20250117 and 20 September 2024 gives 20241227.
    int m = month + 3;
    if (m > 12) {
        m -= 12;
        ++year;
    }
    int d;
    if (day <= 11)
        d = m == 1 || m == 8 ? 17 : 12;
    else
        d = m == 12 ? 27 : 26;
    return intToString(year) + twoDigits(m) + twoDigits(d);
}

RWCString addDays(RWCString date, int n)
{
    if (date.isNull() || !isValidDate(date))
        return RWCString();
    // Dashed dates pass the check above, but julianOf needs eight characters, so the dashes are
    // removed first. The result comes without dashes: 2024-02-28 plus 2 gives 20240301.
    return dateOfJulian(julianOf(removeDateDashes(date)) + n);
}

RWCString subtractDays(RWCString date, int n) { return addDays(date, -n); }

RWCString getPreviousBankDay()
{
    const kit::DateTime today = kit::Clock::now();
    int jd = JulianDay(today.year, today.month, today.day);
    const int weekday = kit::weekdayOfJulian(jd); // 1 Monday .. 7 Sunday
    // Monday goes back three days and Sunday two, both to Friday; other days go back one. Today
    // itself is therefore never the answer.
    jd -= weekday == 1 ? 3 : weekday == 7 ? 2 : 1;
    // Holidays next to a weekend (Easter, Christmas, New Year) must not leave a Saturday or Sunday.
    for (;;) {
        int y, m, d;
        JulianToDate(jd, &y, &m, &d);
        if (HolidayCode(y, m, d) == 0 && kit::weekdayOfJulian(jd) <= 5)
            break;
        --jd;
    }
    return dateOfJulian(jd);
}
