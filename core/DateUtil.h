#pragma once
// Dates and times as texts: YYYYMMDD (stored form), YYYY-MM-DD (shown), date periods
// YYYYMMDD-YYYYMMDD, month periods YYYYMM-YYYYMM, times HHMMSS and HH:MM. Today and now come from
// kit::Clock (Stockholm time). Calendar arithmetic goes through the date library (kit/datecalc).
// No function reports an error: a text of the wrong shape gives the empty text, the text unchanged,
// 0 or false.

#include "kit/tools/RWCString.h"

// Today and now.
RWCString getCurrentDate();            // YYYYMMDD
RWCString getToday();                  // YYYYMMDD
RWCString getCurrentYear();            // YYYY
RWCString getCurrentYearTwoDigits();   // YY
RWCString getCurrentDateWithDashes();  // YYYY-MM-DD
RWCString getCurrentTime();            // HHMMSS
RWCString getNow();                    // HHMMSS
RWCString getCurrentTimeHHMM();        // HH:MM
RWCString getWeekdayName();            // today's English weekday name, "Monday" ...
// 1 for "Monday" .. 7 for "Sunday" (case-insensitive, also the three-letter forms), 0 otherwise.
int getWeekdayNumber(RWCString name);

// Conversions.
RWCString formatDateWithDashes(RWCString date, int shortForm = 0);
RWCString toDashedDate(RWCString date);
RWCString removeDateDashes(RWCString text);
RWCString undashDate(RWCString text);
RWCString dashesToBlanks(RWCString text);
RWCString expandCentury(RWCString text, int flag);
RWCString dropCentury(RWCString text);
RWCString addOneYear(RWCString text);
RWCString addToNumberText(RWCString text, int n);
RWCString addOneMinute(RWCString hhmm);
RWCString getMonthName(int month);
int monthNumberOfName(RWCString name);
RWCString padMonthDigit(RWCString text);

// Parts of dates.
RWCString getDatePart(RWCString date, char letter);
RWCString getYearPart(RWCString text, char letter);
RWCString yearOfDate(RWCString date);
RWCString yearOfDateOrSelf(RWCString date);
RWCString monthOfDate(RWCString date);
RWCString dayOfDate(RWCString date);
RWCString monthDayOfDate(RWCString date);
void splitDate(RWCString date, int& year, int& month, int& day);
void splitDateText(RWCString date, RWCString& year, RWCString& month, RWCString& day);
void splitYearMonth(RWCString text, int& year, int& month);
void splitYearMonthText(RWCString text, RWCString& year, RWCString& month);
void splitDateRange(RWCString range, RWCString& start, RWCString& end);
void splitMonthRange(RWCString range, RWCString& year1, RWCString& month1, RWCString& year2, RWCString& month2);
RWCString composeDate(RWCString year, RWCString month, RWCString day, int dashed);

// Validity. Leap years here are the years divisible by 4 (right for 1901 to 2099).
bool isValidYMD(int year, int month, int day);
bool isValidYearMonthNumbers(int year, int month);
bool isValidDate(RWCString text);
bool isValidYearMonth(RWCString text);
// `ordered` is set for a 17-character (13-character) range only.
bool isValidDateRange(RWCString range, bool& ordered);
bool isValidDateRange(RWCString range);
bool isValidMonthRange(RWCString range, bool& ordered);

// Lengths of periods. Day numbers are floating values used only for differences.
double dayNumber(int year, int month, int day);
double getDayNumberOfDate(RWCString date);
double dayDifference(double a, double b);
double getYearFraction(RWCString startDate, RWCString endDate);
bool isShortPeriod(RWCString startDate, RWCString endDate);
bool isValidShortPeriod(RWCString range);
double getYearFractionOfRange(RWCString range);
int getDaysInRange(RWCString range);
double getPeriodInYears(RWCString range, int byDays);
int getMonthCount(RWCString monthRange);
// The payment day three months after a date, YYYYMMDD.
RWCString getBetalningsdag(int year, int month, int day);
RWCString addDays(RWCString date, int n);
RWCString subtractDays(RWCString date, int n);
// The last working day before today (YYYYMMDD).
RWCString getPreviousBankDay();
