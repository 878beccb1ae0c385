#include "kit/datecalc/DateCalc.h"

namespace {

constexpr int kUnixEpochJulian = 2440588; // 1970-01-01

int floorDiv(int a, int b)
{
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

int floorMod(int a, int b) { return a - floorDiv(a, b) * b; }

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
long long daysFromCivil(long long y, int m, int d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153LL * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

void put(int* p, int v)
{
    if (p)
        *p = v;
}

int get(const int* p) { return p ? *p : 0; }

} // namespace

int JulianDay(int year, int month, int day)
{
    const int m0 = month - 1;
    const int y = year + floorDiv(m0, 12);
    const int m = floorMod(m0, 12) + 1;
    return static_cast<int>(daysFromCivil(y, m, 1) + kUnixEpochJulian) + day - 1;
}

void JulianToDate(int julianDay, int* year, int* month, int* day)
{
    int y, m, d;
    civilFromDays(static_cast<long long>(julianDay) - kUnixEpochJulian, y, m, d);
    put(year, y);
    put(month, m);
    put(day, d);
}

namespace kit {

int weekdayOfJulian(int julianDay) { return floorMod(julianDay, 7) + 1; }

int easterSunday(int year)
{
    // Anonymous Gregorian algorithm.
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return JulianDay(year, month, day);
}

} // namespace kit

void YWDFromJulian(int julianDay, int* year, int* week, int* weekday)
{
    const int wd = kit::weekdayOfJulian(julianDay);
    const int thursday = julianDay - wd + 4;
    int y;
    JulianToDate(thursday, &y, nullptr, nullptr);
    put(year, y);
    put(week, (thursday - JulianDay(y, 1, 1)) / 7 + 1);
    put(weekday, wd);
}

int YWDToJulian(int year, int week, int weekday)
{
    const int jan4 = JulianDay(year, 1, 4);
    const int mondayOfWeek1 = jan4 - (kit::weekdayOfJulian(jan4) - 1);
    return mondayOfWeek1 + (week - 1) * 7 + (weekday - 1);
}

void YWDAdd(int* year, int* week, int* weekday, int weeks, int days)
{
    const int jd = YWDToJulian(get(year), get(week), get(weekday)) + weeks * 7 + days;
    YWDFromJulian(jd, year, week, weekday);
}

void YWDSub(int* year, int* week, int* weekday, int weeks, int days)
{
    YWDAdd(year, week, weekday, -weeks, -days);
}

void YWDDif(int* year, int* week, int* weekday, int endYear, int endWeek, int endWeekday)
{
    const int diff = YWDToJulian(endYear, endWeek, endWeekday) - YWDToJulian(get(year), get(week), get(weekday));
    put(year, 0);
    put(week, diff / 7);
    put(weekday, diff % 7);
}

int IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0; }

int LastDay(int year, int month)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

int HolidayCode(int year, int month, int day)
{
    if (month < 1 || month > 12 || day < 1 || day > LastDay(year, month))
        return HolidayNone;

    switch (month * 100 + day) {
    case 101: return HolidayNewYearsDay;
    case 106: return HolidayEpiphany;
    case 501: return HolidayMayDay;
    case 606:
        if (year >= 2005)
            return HolidayNationalDay;
        break;
    case 1224: return HolidayChristmasEve;
    case 1225: return HolidayChristmasDay;
    case 1226: return HolidayBoxingDay;
    case 1231: return HolidayNewYearsEve;
    default: break;
    }

    const int jd = JulianDay(year, month, day);
    const int wd = kit::weekdayOfJulian(jd);
    if (month == 6 && wd == 5 && day >= 19 && day <= 25)
        return HolidayMidsummerEve;
    if (month == 6 && wd == 6 && day >= 20 && day <= 26)
        return HolidayMidsummerDay;
    if (wd == 6 && ((month == 10 && day == 31) || (month == 11 && day <= 6)))
        return HolidayAllSaints;

    switch (jd - kit::easterSunday(year)) {
    case -2: return HolidayGoodFriday;
    case 0: return HolidayEasterSunday;
    case 1: return HolidayEasterMonday;
    case 39: return HolidayAscension;
    case 49: return HolidayWhitSunday;
    case 50:
        if (year < 2005)
            return HolidayWhitMonday;
        break;
    default: break;
    }
    return HolidayNone;
}

int HMSToSec(int hours, int minutes, int seconds) { return hours * 3600 + minutes * 60 + seconds; }

void SecToHMS(int seconds, int* hours, int* minutes, int* secondsOut)
{
    const int total = floorMod(seconds, 86400);
    put(hours, total / 3600);
    put(minutes, total % 3600 / 60);
    put(secondsOut, total % 60);
}
