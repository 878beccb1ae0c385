/*
 * Covers the date text functions: today's date and time, format conversions, splitting, validity,
 * year fractions, day counts, payment days and bank days. The fixture installs a fixed clock
 * before each test and takes it away afterwards, so the results do not depend on when the tests
 * run. Dates are texts of eight digits or with dashes, and ranges are two such texts joined by a
 * dash. Input of the wrong length gives an empty text, blanks, zeros or the input itself,
 * depending on the function, and the cases pin which.
 */
#include "core/DateUtil.h"

#include "kit/tools/Clock.h"

#include <gtest/gtest.h>

namespace {

class DateUtilTest : public ::testing::Test {
protected:
    void SetUp() override { kit::Clock::install(&clock_); }
    // The clock is installed by pointer to a member of the fixture, so it has to be taken out
    // before the fixture is destroyed.
    void TearDown() override { kit::Clock::install(nullptr); }
    // Month, day, hour, minute and second are all single digits, which makes a lost leading zero
    // visible in every expected text below.
    kit::FixedClock clock_{2007, 3, 5, 9, 7, 3}; // a Monday
};

TEST_F(DateUtilTest, TodayAndNowFromTheClock)
{
    EXPECT_EQ(getCurrentDate(), RWCString("20070305"));
    EXPECT_EQ(getToday(), RWCString("20070305"));
    EXPECT_EQ(getCurrentYear(), RWCString("2007"));
    EXPECT_EQ(getCurrentYearTwoDigits(), RWCString("07"));
    EXPECT_EQ(getCurrentDateWithDashes(), RWCString("2007-03-05"));
    EXPECT_EQ(getCurrentTime(), RWCString("090703"));
    EXPECT_EQ(getNow(), RWCString("090703"));
    EXPECT_EQ(getCurrentTimeHHMM(), RWCString("09:07"));
    EXPECT_EQ(getWeekdayName(), RWCString("Monday"));
    EXPECT_EQ(getWeekdayNumber(getWeekdayName()), 1);
    EXPECT_EQ(getWeekdayNumber("Sunday"), 7);
    // The lookup knows the English names; a name it does not know gives 0, outside the range 1 to
    // 7.
    EXPECT_EQ(getWeekdayNumber("Söndag"), 0);
}

TEST_F(DateUtilTest, Conversions)
{
    EXPECT_EQ(formatDateWithDashes("20061231", 0), RWCString("2006-12-31"));
    EXPECT_EQ(formatDateWithDashes("20061231", 1), RWCString("06-12-31"));
    // Seven digits are no date, and the text comes back as it was. toDashedDate gives an empty
    // text for a wrong length instead, as the six digits below show.
    EXPECT_EQ(formatDateWithDashes("2006123", 0), RWCString("2006123"));
    EXPECT_EQ(toDashedDate("20061231"), RWCString("2006-12-31"));
    EXPECT_EQ(toDashedDate("2006-12-31"), RWCString("2006-12-31"));
    EXPECT_EQ(toDashedDate("061231"), RWCString());
    EXPECT_EQ(removeDateDashes("2006-12-31"), RWCString("20061231"));
    // In a range the dashes inside both dates go, but the one between the dates stays.
    EXPECT_EQ(removeDateDashes("2006-01-01-2006-12-31"), RWCString("20060101-20061231"));
    EXPECT_EQ(removeDateDashes("061231"), RWCString("061231"));
    EXPECT_EQ(undashDate("2006-12-31"), RWCString("20061231"));
    // This function wants the dashed form and gives nothing for a date without dashes, where
    // removeDateDashes returns such a text unchanged.
    EXPECT_EQ(undashDate("20061231"), RWCString());
    EXPECT_EQ(dashesToBlanks("2006-12-31"), RWCString("2006 12 31"));
    // A text that is no dashed date becomes ten blanks, the width of a dashed date.
    EXPECT_EQ(dashesToBlanks("x"), RWCString("          "));

    // With the flag set, 05 becomes 2005 but 45 becomes 1945, so the change of century lies
    // between them. Without the flag the century is 19.
    EXPECT_EQ(expandCentury("050607", 1), RWCString("20050607"));
    EXPECT_EQ(expandCentury("450607", 1), RWCString("19450607"));
    EXPECT_EQ(expandCentury("050607", 0), RWCString("19050607"));
    // A range gets the century 19 for both dates even with the flag set.
    EXPECT_EQ(expandCentury("060101-061231", 1), RWCString("19060101-19061231"));
    EXPECT_EQ(expandCentury("0601", 1), RWCString("0601"));
    EXPECT_EQ(dropCentury("20061231"), RWCString("061231"));
    EXPECT_EQ(dropCentury("200601-200612"), RWCString("0601-0612"));
    EXPECT_EQ(dropCentury("20060101-20061231"), RWCString("060101-061231"));

    // The year is raised in the digits with no calendar check: 20061231 + 10000 = 20071231.
    EXPECT_EQ(addOneYear("20061231"), RWCString("20071231"));
    EXPECT_EQ(addOneYear("20080229"), RWCString("20090229")); // stays 29 February
    EXPECT_EQ(addOneYear("20060101-20061231"), RWCString("20070101-20071231"));
    // An unusable length gives eight blanks, not an empty text, so a caller testing for emptiness
    // would miss it.
    EXPECT_EQ(addOneYear(""), RWCString("        "));
    EXPECT_EQ(addOneYear("2006"), RWCString("        "));
    EXPECT_EQ(addOneYear("99991231"), RWCString("00001231")); // nine digits: the last eight kept
    // The result is a plain number text, so the leading zero is lost.
    EXPECT_EQ(addToNumberText("07", -1), RWCString("6"));
    EXPECT_EQ(addToNumberText("2006", 1), RWCString("2007"));

    EXPECT_EQ(addOneMinute("09:59"), RWCString("10:00"));
    EXPECT_EQ(addOneMinute("23:59"), RWCString("00:00"));
    // The hour needs two digits; a shorter time gives an empty text.
    EXPECT_EQ(addOneMinute("9:59"), RWCString());

    EXPECT_EQ(getMonthName(5), RWCString("Maj"));
    // Numbers above 12 are held at December.
    EXPECT_EQ(getMonthName(13), RWCString("Dec"));
    EXPECT_EQ(monthNumberOfName("Okt"), 10);
    // Names are matched with their case, and an unknown name gives 30, which no real month can be.
    EXPECT_EQ(monthNumberOfName("okt"), 30);
    EXPECT_EQ(monthNumberOfName(""), 30);
    EXPECT_EQ(padMonthDigit("3"), RWCString("03"));
    EXPECT_EQ(padMonthDigit("0"), RWCString("0"));
    EXPECT_EQ(padMonthDigit("12"), RWCString("01"));
}

TEST_F(DateUtilTest, PartsOfDates)
{
    EXPECT_EQ(getDatePart("20061231", 'M'), RWCString("12"));
    EXPECT_EQ(getDatePart("20061231", 'd'), RWCString("31"));
    EXPECT_EQ(getDatePart("20061231", 'y'), RWCString("2006"));
    // An unknown part letter returns the whole date, while a date of the wrong length gives
    // nothing whatever the letter.
    EXPECT_EQ(getDatePart("20061231", 'x'), RWCString("20061231"));
    EXPECT_EQ(getDatePart("2006123", 'M'), RWCString());
    EXPECT_EQ(getYearPart("2006", 'Y'), RWCString("06"));
    EXPECT_EQ(getYearPart("20061231", 'h'), RWCString("2006"));
    EXPECT_EQ(getYearPart("206", 'h'), RWCString());
    EXPECT_EQ(yearOfDate("2006-12-31"), RWCString("2006"));
    EXPECT_EQ(yearOfDate("200612"), RWCString());
    EXPECT_EQ(yearOfDateOrSelf("200612"), RWCString("200612"));
    EXPECT_EQ(monthOfDate("2006-12-31"), RWCString("12"));
    EXPECT_EQ(dayOfDate("20061231"), RWCString("31"));
    EXPECT_EQ(monthDayOfDate("20061231"), RWCString("1231"));

    int y = -1, m = -1, d = -1;
    splitDate("20061231", y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20061231);
    splitDate("2006", y, m, d);
    // The variables still hold 2006, 12 and 31 from the call before, so the zero sum shows that a
    // failed split clears them.
    EXPECT_EQ(y + m + d, 0);
    RWCString ys, ms, ds;
    splitDateText("20061231", ys, ms, ds);
    EXPECT_EQ(ys + ms + ds, RWCString("20061231"));
    splitYearMonth("200612", y, m);
    EXPECT_EQ(y * 100 + m, 200612);
    RWCString a, b, c, e;
    splitDateRange("20060101-20061231", a, b);
    EXPECT_EQ(a + "|" + b, RWCString("20060101|20061231"));
    splitDateRange("2006", a, b);
    // Here too the earlier dates must be cleared, not left in place.
    EXPECT_TRUE(a.isNull() && b.isNull());
    splitMonthRange("200601-200712", a, b, c, e);
    EXPECT_EQ(a + b + c + e, RWCString("200601200712"));

    EXPECT_EQ(composeDate("2006", "3", "7", 0), RWCString("20060307"));
    EXPECT_EQ(composeDate("2006", "12", "31", 1), RWCString("2006-12-31"));
    // An empty month is filled with two blanks to keep the width, but an empty year makes the
    // whole result empty.
    EXPECT_EQ(composeDate("2006", "", "31", 0), RWCString("2006  31"));
    EXPECT_EQ(composeDate("", "12", "31", 0), RWCString());
}

TEST_F(DateUtilTest, Validity)
{
    struct Case { const char* text; bool valid; };
    // Empty text counts as valid, so a caller that requires a date has to check for that
    // separately.
    const Case dates[] = {
        {"", true}, {"20080229", true}, {"2008-02-29", true}, {"20070229", false}, {"20071131", false},
        {"2007113", false}, {"20071200", false}, {"20071301", false}, {"2007ab01", false}, {"00001231", false},
        {"20061231", true}, {"2006-12-31", true}, {"21000229", true}, // every fourth year by this rule
    };
    for (const Case& c : dates)
        EXPECT_EQ(isValidDate(c.text), c.valid) << c.text;

    EXPECT_TRUE(isValidYearMonth(""));
    EXPECT_TRUE(isValidYearMonth("200612"));
    EXPECT_FALSE(isValidYearMonth("200613"));
    EXPECT_FALSE(isValidYearMonth("20061"));

    bool ordered = false;
    EXPECT_TRUE(isValidDateRange("20060101-20061231", ordered));
    EXPECT_TRUE(ordered);
    // Being valid and being in order are separate answers: a backwards range returns true with
    // ordered false, so a caller has to look at both.
    EXPECT_TRUE(isValidDateRange("20061231-20060101", ordered));
    EXPECT_FALSE(ordered);
    EXPECT_FALSE(isValidDateRange("20060132-20061231", ordered));
    EXPECT_FALSE(isValidDateRange("20060101-20061232", ordered));
    ordered = true;
    EXPECT_TRUE(isValidDateRange("", ordered));
    EXPECT_TRUE(ordered); // left unset
    EXPECT_FALSE(isValidDateRange("20060101-2006123", ordered));

    EXPECT_TRUE(isValidMonthRange("200601-200612", ordered));
    EXPECT_TRUE(ordered);
    EXPECT_TRUE(isValidMonthRange("200612-200601", ordered));
    EXPECT_FALSE(ordered);
    EXPECT_FALSE(isValidMonthRange("200601-200613", ordered));
}

TEST_F(DateUtilTest, YearFractionsAndDayCounts)
{
    struct Fraction { const char* from; const char* to; double expected; };
    // Whole months count as twelfths: January to June is 6/12 and January 2006 to June 2007 is
    // 18/12. The range ending on 1 April does not end a month and is divided by 365.
    const Fraction fractions[] = {
        {"20060101", "20061231", 1.0}, {"20060101", "20060630", 0.5}, {"20060101", "20070630", 1.5},
        {"20060101", "20060401", 89.85 / 365},
    };
    for (const Fraction& f : fractions)
        EXPECT_NEAR(getYearFraction(f.from, f.to), f.expected, 1e-9) << f.from << "-" << f.to;
    // These day numbers are not calendar days: from 1 January to 1 April the calendar has 31 + 28
    // + 31 = 90 days.
    EXPECT_NEAR(dayDifference(getDayNumberOfDate("20060101"), getDayNumberOfDate("20060401")), 89.85, 1e-9);

    EXPECT_TRUE(isValidShortPeriod("20060101-20061231"));
    EXPECT_FALSE(isValidShortPeriod("20061231-20060101"));
    EXPECT_FALSE(isValidShortPeriod("20060101-20070731")); // 18 months
    // A range that is not a valid short period, being too long or empty, counts as one full year.
    EXPECT_DOUBLE_EQ(getYearFractionOfRange("20060101-20070731"), 1.0);
    EXPECT_DOUBLE_EQ(getYearFractionOfRange(""), 1.0);
    EXPECT_DOUBLE_EQ(getYearFractionOfRange("20060101-20060630"), 0.5);

    struct Days { const char* range; int days; };
    // Both end days are counted, so one single day gives 1 and 25 December to 7 January gives 7 +
    // 7 = 14. Backwards and invalid ranges give 0.
    const Days counts[] = {
        {"20060101-20061231", 365}, {"20080101-20081231", 366}, {"20060101-20060101", 1},
        {"20061225-20070107", 14}, {"20040101-20071231", 1461}, {"20061231-20060101", 0},
        {"20060101-20061232", 0}, {"2006", 0},
    };
    for (const Days& c : counts)
        EXPECT_EQ(getDaysInRange(c.range), c.days) << c.range;
}

TEST_F(DateUtilTest, PeriodInYearsAndMonthCounts)
{
    struct Case { const char* range; int byDays; double expected; };
    // Without byDays, whole months are twelfths, and a range starting inside a month falls back to
    // days: 15 January to 31 December is 365 - 14 = 351. With byDays the divisor is 366 only when
    // a 29 February lies inside the range, as in 306 + 91 = 397 days from March 2007 through March
    // 2008.
    const Case cases[] = {
        {"20060101-20061231", 0, 1.0}, {"20070301-20080331", 0, 13.0 / 12}, {"20060115-20061231", 0, 351.0 / 365},
        {"20060101-20061231", 1, 1.0}, {"20080101-20081231", 1, 1.0}, // 366 days over 366
        {"20070301-20080331", 1, 397.0 / 366}, {"20070101-20070228", 1, 59.0 / 365},
        {"20080301-20081231", 1, 306.0 / 365}, // leap year, but its 29 February lies outside
        {"20061231-20060101", 0, 0.0}, {"", 0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(getPeriodInYears(c.range, c.byDays), c.expected, 1e-12) << c.range << " " << c.byDays;

    EXPECT_EQ(getMonthCount("200601-200612"), 12);
    EXPECT_EQ(getMonthCount("200612-200601"), 0);
    EXPECT_EQ(getMonthCount("200607-200706"), 12);
    // Text that is no month range counts as twelve months, while a backwards range gives 0.
    EXPECT_EQ(getMonthCount("2006"), 12);
}

TEST_F(DateUtilTest, PaymentDays)
{
    struct Case { int y, m, d; const char* expected; };
    // The rows for 11 and 12 May pin a boundary: one day later moves the result from 17 to 26
    // August. Those for October to December land in the next year.
    const Case cases[] = {
        {2006, 11, 5, "20070212"}, {2006, 5, 20, "20060826"}, {2006, 9, 20, "20061227"},
        {2006, 10, 3, "20070117"}, {2006, 5, 11, "20060817"}, {2006, 5, 12, "20060826"},
        {2006, 12, 31, "20070326"}, {2006, 9, 1, "20061212"}, {2006, 1, 1, "20060412"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getBetalningsdag(c.y, c.m, c.d), RWCString(c.expected)) << c.y << "-" << c.m << "-" << c.d;
}

TEST_F(DateUtilTest, AddAndSubtractDays)
{
    EXPECT_EQ(addDays("20061231", 1), RWCString("20070101"));
    // Dashes are accepted on the way in, but the result comes without them.
    EXPECT_EQ(addDays("2008-02-28", 1), RWCString("20080229"));
    EXPECT_EQ(addDays("20060301", -1), RWCString("20060228"));
    // 365 days back from 1 January 2007 is 1 January 2006; the last day crosses into 2005.
    EXPECT_EQ(subtractDays("20070101", 366), RWCString("20051231"));
    EXPECT_EQ(addDays("20070229", 1), RWCString());
    EXPECT_EQ(addDays("", 1), RWCString());
}

TEST_F(DateUtilTest, PreviousBankDaySkipsWeekendsAndHolidays)
{
    struct Case { int y, m, d; const char* expected; };
    // Eves close the banks too: from Monday 26 June 2006 the search passes Sunday, Midsummer Day
    // and Midsummer Eve on Friday the 23rd, and stops at Thursday the 22nd.
    const Case cases[] = {
        {2007, 3, 7, "20070306"},  // Wednesday
        {2007, 3, 5, "20070302"},  // Monday: Friday before
        {2007, 3, 4, "20070302"},  // Sunday
        {2007, 3, 3, "20070302"},  // Saturday
        {2006, 4, 18, "20060413"}, // Tuesday after Easter: Thursday before Good Friday
        {2007, 1, 2, "20061229"},  // after New Year's Eve on a Sunday and New Year's Day
        {2006, 12, 27, "20061222"},// Christmas Eve on a Sunday, Christmas and Boxing Day after
        {2006, 6, 26, "20060622"}, // Monday after Midsummer
        {2007, 6, 7, "20070605"},  // after the National Day
        {2006, 5, 26, "20060524"}, // after Ascension
        {2006, 1, 9, "20060105"},  // Monday after Epiphany on a Friday
    };
    for (const Case& c : cases) {
        // The function takes no date, so each row moves the clock that the fixture has already
        // installed.
        clock_.set(c.y, c.m, c.d);
        EXPECT_EQ(getPreviousBankDay(), RWCString(c.expected)) << c.y << "-" << c.m << "-" << c.d;
    }
}

} // namespace
