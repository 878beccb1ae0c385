#pragma once
// Calendar arithmetic of the date library: Julian day numbers, ISO year-week-day triples, month
// lengths, leap years, Swedish holidays and seconds since midnight. Plain integers in, integers and
// out-pointers back, so the callers keep their shape. Gregorian calendar throughout (proleptic before
// 1582); every function is pure and never fails: a null out-pointer is simply not written.

// A consecutive day number (the astronomical Julian day number at noon: 2000-01-01 is 2451545).
// Out-of-range months and days are carried over (month 13 is January of the next year, day 0 the
// last day of the month before).
int JulianDay(int year, int month, int day);
void JulianToDate(int julianDay, int* year, int* month, int* day);

// ISO 8601 week date: weeks begin on Monday (weekday 1) and week 1 holds the year's first Thursday,
// so the week-year can differ from the calendar year around New Year.
void YWDFromJulian(int julianDay, int* year, int* week, int* weekday);
int YWDToJulian(int year, int week, int weekday);
// Move the triple forward or back by whole weeks and days.
void YWDAdd(int* year, int* week, int* weekday, int weeks, int days);
void YWDSub(int* year, int* week, int* weekday, int weeks, int days);
// The distance from the in-out start triple to the end triple, written back into the start triple as
// years, weeks and days with years * 365 + weeks * 7 + days = the difference of the Julian days
// (years are always 0, so the sum is exact across leap years).
void YWDDif(int* year, int* week, int* weekday, int endYear, int endWeek, int endWeekday);

// Number of the last day of the month (0 for a month outside 1..12).
int LastDay(int year, int month);
// Non-zero for a Gregorian leap year.
int IsLeapYear(int year);

// Swedish days on which the banks are shut beyond ordinary weekends. Weekends alone are not
// holidays; a holiday that falls on a weekend still has its code.
enum HolidayKind {
    HolidayNone = 0,
    HolidayNewYearsDay = 1,     // 1 January
    HolidayEpiphany = 2,        // 6 January
    HolidayGoodFriday = 3,
    HolidayEasterSunday = 4,
    HolidayEasterMonday = 5,
    HolidayMayDay = 6,          // 1 May
    HolidayAscension = 7,       // Easter + 39 days
    HolidayNationalDay = 8,     // 6 June, a holiday from 2005
    HolidayWhitSunday = 9,      // Easter + 49 days
    HolidayWhitMonday = 10,     // Easter + 50 days, a holiday until 2004
    HolidayMidsummerEve = 11,   // the Friday of 19 to 25 June
    HolidayMidsummerDay = 12,   // the Saturday of 20 to 26 June
    HolidayAllSaints = 13,      // the Saturday of 31 October to 6 November
    HolidayChristmasEve = 14,
    HolidayChristmasDay = 15,
    HolidayBoxingDay = 16,
    HolidayNewYearsEve = 17,
};
// 0 for an ordinary day (weekends included), otherwise the HolidayKind of the date.
int HolidayCode(int year, int month, int day);

// Seconds since midnight, and back (the split wraps around midnight: 86400 seconds is 00:00:00 and
// -1 is 23:59:59).
int HMSToSec(int hours, int minutes, int seconds);
void SecToHMS(int seconds, int* hours, int* minutes, int* secondsOut);

namespace kit {

// The Julian day number of Easter Sunday of a year (Gregorian computus).
int easterSunday(int year);
// 1 Monday .. 7 Sunday.
int weekdayOfJulian(int julianDay);

} // namespace kit
