/*
 * Checks the calendar arithmetic against std::chrono and against fixed dates. Julian day numbers
 * are the common ground: calendar dates and ISO year, week and weekday are both turned into a day
 * number and back. The first test walks through each day of two centuries, and the others pin the
 * cases where rules meet, such as New Year weeks, carried months and holidays. Dates are often
 * packed as year * 10000 + month * 100 + day, so that one comparison covers three values and a
 * failure shows a readable date.
 */
#include "kit/datecalc/DateCalc.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono;

// sys_days counts from 1 January 1970, whose Julian day number is 2440588.
int chronoJulian(const year_month_day& ymd) { return static_cast<int>(sys_days(ymd).time_since_epoch().count()) + 2440588; }

TEST(DateCalc, CalendarAgreesWithChronoFrom1900To2100)
{
    const year_month_day first{year{1900}, month{1}, day{1}};
    const year_month_day last{year{2100}, month{12}, day{31}};
    // Day number from which differences are counted; 0 means that none has been chosen yet.
    int prevYwdJd = 0;
    // 73 414 days. The checks inside are ASSERTs, so the first wrong day ends the test instead of
    // repeating the failure for the days after it.
    for (sys_days d = sys_days(first); d <= sys_days(last); d += days{1}) {
        const year_month_day ymd(d);
        const int y = int(ymd.year()), m = unsigned(ymd.month()), dd = unsigned(ymd.day());
        const int jd = JulianDay(y, m, dd);
        ASSERT_EQ(jd, chronoJulian(ymd)) << y << "-" << m << "-" << dd;

        int y2 = 0, m2 = 0, d2 = 0;
        JulianToDate(jd, &y2, &m2, &d2);
        ASSERT_EQ(y2 * 10000 + m2 * 100 + d2, y * 10000 + m * 100 + dd);

        int wy = 0, ww = 0, wd = 0;
        YWDFromJulian(jd, &wy, &ww, &wd);
        ASSERT_EQ(unsigned(wd), weekday(d).iso_encoding());
        ASSERT_GE(ww, 1);
        ASSERT_LE(ww, 53);
        // Around New Year the ISO year may be the one before or after the calendar year, but never
        // further off.
        ASSERT_LE(std::abs(wy - y), 1);
        ASSERT_EQ(YWDToJulian(wy, ww, wd), jd);

        // Day counting from any earlier day relies on this invariant.
        if (prevYwdJd == 0)
            prevYwdJd = jd;
        int sy = 0, sw = 0, sd = 0;
        YWDFromJulian(prevYwdJd, &sy, &sw, &sd);
        // Replaces the start in sy, sw and sd with the distance to the current day, so the start
        // is worked out afresh on every round.
        YWDDif(&sy, &sw, &sd, wy, ww, wd);
        // The years in the difference count 365 days each, leap year or not, and the weeks and
        // days make up the rest. A distance of 0, on the first round, must hold too.
        ASSERT_EQ(sy * 365 + sw * 7 + sd, jd - prevYwdJd);
        // After a distance of 801 days, more than two years, the start moves to three days back
        // and the next distance is 4. So starts are spread over the whole period, without each
        // pair of days being tried.
        if (jd - prevYwdJd > 800)
            prevYwdJd = jd - 3;
    }
    for (int y = 1900; y <= 2100; ++y) {
        // The period has both kinds of century: 1900 and 2100 are not leap years, 2000 is.
        EXPECT_EQ(IsLeapYear(y) != 0, year{y}.is_leap()) << y;
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(unsigned(LastDay(y, m)), unsigned(year_month_day_last(year{y}, month_day_last(month(m))).day()));
    }
}

TEST(DateCalc, IsoWeeksAroundNewYear)
{
    struct Case { int y, m, d, wy, ww, wd; };
    // An ISO week belongs to the year that holds its Thursday. 1 January 2005 is a Saturday whose
    // Thursday was 30 December 2004, hence week 53 of 2004; 31 December 2007 is a Monday whose
    // Thursday is 3 January 2008, hence week 1 of 2008.
    const Case cases[] = {
        {2005, 1, 1, 2004, 53, 6}, // Saturday of the 53rd week of 2004
        {2006, 1, 1, 2005, 52, 7},
        {2006, 1, 2, 2006, 1, 1},
        {2007, 12, 31, 2008, 1, 1},
        {2008, 12, 29, 2009, 1, 1},
        {2006, 12, 31, 2006, 52, 7},
    };
    for (const Case& c : cases) {
        int y = 0, w = 0, d = 0;
        YWDFromJulian(JulianDay(c.y, c.m, c.d), &y, &w, &d);
        EXPECT_EQ(y, c.wy) << c.y << c.m << c.d;
        EXPECT_EQ(w, c.ww) << c.y << c.m << c.d;
        EXPECT_EQ(d, c.wd) << c.y << c.m << c.d;
    }
}

TEST(DateCalc, AddAndSubtractMoveAcrossYearsAndCarryMonths)
{
    int y = 2006, w = 52, d = 7; // 31 December 2006
    // Day 7 plus one goes on to the next week, and as 2006 has no week 53 the result is day 1 of
    // week 1 of 2007.
    YWDAdd(&y, &w, &d, 0, 1);
    EXPECT_EQ(YWDToJulian(y, w, d), JulianDay(2007, 1, 1));
    // 60 days back from 1 January 2007: 31 lead to 1 December, and 29 more to 2 November.
    YWDSub(&y, &w, &d, 0, 60);
    int yy, mm, dd;
    JulianToDate(YWDToJulian(y, w, d), &yy, &mm, &dd);
    EXPECT_EQ(yy * 10000 + mm * 100 + dd, 20061102);

    // A month or day outside its range carries over: month 13 is January of the next year, and day
    // 0 is the last day of the month before.
    EXPECT_EQ(JulianDay(2006, 13, 1), JulianDay(2007, 1, 1));
    EXPECT_EQ(JulianDay(2007, 3, 0), JulianDay(2007, 2, 28));
    EXPECT_EQ(JulianDay(2000, 1, 1), 2451545);
    // LastDay() does not carry as JulianDay() does: month 0 gives 0.
    EXPECT_EQ(LastDay(2006, 0), 0);
    EXPECT_EQ(LastDay(2000, 2), 29);
    EXPECT_EQ(LastDay(1900, 2), 28);
}

TEST(DateCalc, SwedishHolidaysOf2006And2007)
{
    // Every day of the two years; the listed ones are holidays with their kind, all others are not.
    struct Case { int date; int code; };
    const Case holidays[] = {
        {20060101, HolidayNewYearsDay}, {20060106, HolidayEpiphany}, {20060414, HolidayGoodFriday},
        {20060416, HolidayEasterSunday}, {20060417, HolidayEasterMonday}, {20060501, HolidayMayDay},
        {20060525, HolidayAscension}, {20060604, HolidayWhitSunday}, {20060606, HolidayNationalDay},
        {20060623, HolidayMidsummerEve}, {20060624, HolidayMidsummerDay}, {20061104, HolidayAllSaints},
        {20061224, HolidayChristmasEve}, {20061225, HolidayChristmasDay}, {20061226, HolidayBoxingDay},
        {20061231, HolidayNewYearsEve},
        {20070101, HolidayNewYearsDay}, {20070106, HolidayEpiphany}, {20070406, HolidayGoodFriday},
        {20070408, HolidayEasterSunday}, {20070409, HolidayEasterMonday}, {20070501, HolidayMayDay},
        {20070517, HolidayAscension}, {20070527, HolidayWhitSunday}, {20070606, HolidayNationalDay},
        {20070622, HolidayMidsummerEve}, {20070623, HolidayMidsummerDay}, {20071103, HolidayAllSaints},
        {20071224, HolidayChristmasEve}, {20071225, HolidayChristmasDay}, {20071226, HolidayBoxingDay},
        {20071231, HolidayNewYearsEve},
    };
    // Counts the days that matched a row. Without it, a row with a date that does not exist would
    // never be compared and nobody would notice.
    std::size_t found = 0;
    for (int jd = JulianDay(2006, 1, 1); jd <= JulianDay(2007, 12, 31); ++jd) {
        int y, m, d;
        JulianToDate(jd, &y, &m, &d);
        const int date = y * 10000 + m * 100 + d;
        int expected = 0;
        for (const Case& c : holidays)
            if (c.date == date)
                expected = c.code;
        found += expected != 0;
        EXPECT_EQ(HolidayCode(y, m, d), expected) << date;
    }
    EXPECT_EQ(found, std::size(holidays));
}

TEST(DateCalc, HolidayRulesThatChangedAndMovableFeasts)
{
    EXPECT_EQ(HolidayCode(2004, 6, 6), 0);                   // National Day not yet a holiday
    EXPECT_EQ(HolidayCode(2004, 5, 31), HolidayWhitMonday);   // Whit Monday still one
    EXPECT_EQ(HolidayCode(2005, 5, 16), 0);                  // and no longer from 2005
    // Easter Sunday was 23 March in 2008 and is 25 April in 2038, so these days are counted from
    // it across very different dates.
    EXPECT_EQ(HolidayCode(2008, 3, 21), HolidayGoodFriday);  // early Easter
    EXPECT_EQ(HolidayCode(2038, 4, 26), HolidayEasterMonday); // late Easter
    // All Saints' Day is the Saturday from 31 October to 6 November, so it can fall in either
    // month.
    EXPECT_EQ(HolidayCode(2008, 11, 1), HolidayAllSaints);
    EXPECT_EQ(HolidayCode(2009, 10, 31), HolidayAllSaints);
    EXPECT_EQ(HolidayCode(2006, 2, 30), 0);                  // no such day
    EXPECT_EQ(HolidayCode(2006, 1, 7), 0);                   // a Saturday alone is no holiday
}

TEST(DateCalc, SecondsSinceMidnight)
{
    EXPECT_EQ(HMSToSec(13, 45, 10), 49510);
    struct Case { int sec, h, m, s; };
    // 13 * 3600 + 45 * 60 + 10 = 49510. Times outside the day wrap round: 86400 is midnight again,
    // and -1 is the last second of the day before.
    const Case cases[] = {{49510, 13, 45, 10}, {0, 0, 0, 0}, {86399, 23, 59, 59}, {86400, 0, 0, 0}, {-1, 23, 59, 59}};
    for (const Case& c : cases) {
        // -1 is no valid part of a time, so a value that is never set shows in the comparison.
        int h = -1, m = -1, s = -1;
        SecToHMS(c.sec, &h, &m, &s);
        EXPECT_EQ(h * 10000 + m * 100 + s, c.h * 10000 + c.m * 100 + c.s) << c.sec;
    }
}

} // namespace
