#include "kit/tools/Clock.h"

#include <atomic>
#include <chrono>
#include <cstdio>

namespace kit {
namespace {
constexpr const char* kWeekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// UTC seconds of the last Sunday of a month at 01:00 UTC (the EU summer-time switch).
std::int64_t lastSundayAt0100Utc(int year, int month)
{
    const int lastDay = month == 3 || month == 10 ? 31 : 30;
    const std::int64_t days = daysFromCivil(year, month, lastDay);
    const int weekday = static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    return (days - weekday) * 86400 + 3600;
}

// Stockholm's offset from UTC at a moment: CET, CEST between the EU switches.
int stockholmOffset(std::int64_t unixSeconds)
{
    int y, m, d;
    civilFromDays(unixSeconds >= 0 ? unixSeconds / 86400 : (unixSeconds - 86399) / 86400, y, m, d);
    const bool summer = unixSeconds >= lastSundayAt0100Utc(y, 3) && unixSeconds < lastSundayAt0100Utc(y, 10);
    return summer ? 7200 : 3600;
}

DateTime brokenDown(std::int64_t localSeconds)
{
    std::int64_t days = localSeconds >= 0 ? localSeconds / 86400 : (localSeconds - 86399) / 86400;
    const std::int64_t secs = localSeconds - days * 86400;
    DateTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(secs / 3600);
    t.minute = static_cast<int>(secs / 60 % 60);
    t.second = static_cast<int>(secs % 60);
    t.weekday = static_cast<int>(((days % 7) + 11) % 7);
    t.yearDay = static_cast<int>(days - daysFromCivil(t.year, 1, 1));
    return t;
}

class SystemClock : public Clock {
protected:
    std::int64_t currentUnixTime() override
    {
        using namespace std::chrono;
        return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    }
    std::uint64_t currentTickMs() override
    {
        using namespace std::chrono;
        return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
};

SystemClock& systemClock()
{
    static SystemClock c;
    return c;
}

std::atomic<Clock*> installed{nullptr};

Clock& active()
{
    Clock* c = installed.load();
    return c ? *c : systemClock();
}

// Local Stockholm seconds to UTC (for a fixed clock set in local time). In the hour the clocks go
// back the earlier (summer) moment is taken; a time in the skipped hour is taken as winter time.
std::int64_t localToUnix(int year, int month, int day, int hour, int minute, int second)
{
    const std::int64_t local = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    const std::int64_t summer = local - 7200;
    if (stockholmOffset(summer) == 7200)
        return summer;
    return local - 3600;
}
} // namespace

RWCString DateTime::weekdayName() const
{
    return kWeekdays[((weekday % 7) + 7) % 7];
}

RWCString DateTime::format(const char* pattern) const
{
    RWCString out;
    char buf[16];
    for (const char* p = pattern; p && *p; ++p) {
        if (*p != '%' || !p[1]) {
            out += *p;
            continue;
        }
        ++p;
        switch (*p) {
        case 'Y': std::snprintf(buf, sizeof buf, "%04d", year); out += buf; break;
        case 'm': std::snprintf(buf, sizeof buf, "%02d", month); out += buf; break;
        case 'd': std::snprintf(buf, sizeof buf, "%02d", day); out += buf; break;
        case 'H': std::snprintf(buf, sizeof buf, "%02d", hour); out += buf; break;
        case 'M': std::snprintf(buf, sizeof buf, "%02d", minute); out += buf; break;
        case 'S': std::snprintf(buf, sizeof buf, "%02d", second); out += buf; break;
        case 'A': out += weekdayName(); break;
        case 'a': out += weekdayName()(0, 3); break;
        case '%': out += '%'; break;
        default: out += '%'; out += *p; break;
        }
    }
    return out;
}

DateTime makeDateTime(int year, int month, int day, int hour, int minute, int second)
{
    DateTime t = brokenDown(daysFromCivil(year, month, day) * 86400);
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

DateTime stockholmTime(std::int64_t unixSeconds)
{
    return brokenDown(unixSeconds + stockholmOffset(unixSeconds));
}

DateTime Clock::now() { return stockholmTime(active().currentUnixTime()); }
std::int64_t Clock::unixTime() { return active().currentUnixTime(); }
std::uint64_t Clock::tickMs() { return active().currentTickMs(); }
void Clock::install(Clock* clock) { installed.store(clock); }

FixedClock::FixedClock(int year, int month, int day, int hour, int minute, int second)
{
    set(year, month, day, hour, minute, second);
}

void FixedClock::set(int year, int month, int day, int hour, int minute, int second)
{
    unixMs_ = localToUnix(year, month, day, hour, minute, second) * 1000;
}

void FixedClock::advanceMs(std::uint64_t ms)
{
    unixMs_ += static_cast<std::int64_t>(ms);
    tick_ += ms;
}

} // namespace kit
