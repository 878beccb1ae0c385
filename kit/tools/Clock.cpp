#include "kit/tools/Clock.h"

#include <QDateTime>
#include <QTimeZone>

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

// The taxpayers' zone from the system's time-zone database. Without the database (tzdata missing)
// the standard time of Central Europe holds all year.
const QTimeZone& stockholmZone()
{
    static const QTimeZone zone = [] {
        QTimeZone z(QByteArrayLiteral("Europe/Stockholm"));
        return z.isValid() ? z : QTimeZone(3600);
    }();
    return zone;
}

// Stockholm's offset from UTC at a moment, in seconds.
int stockholmOffset(std::int64_t unixSeconds)
{
    return stockholmZone().offsetFromUtc(QDateTime::fromSecsSinceEpoch(unixSeconds, QTimeZone::utc()));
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

// Local Stockholm seconds to UTC (for a fixed clock set in local time). A local time that occurs
// twice (the hour the clocks go back) is taken as the earlier moment; one in the skipped hour is
// read with the offset before the switch (so it lands an hour later on the new clock).
std::int64_t localToUnix(int year, int month, int day, int hour, int minute, int second)
{
    const std::int64_t local = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    // The offsets in force a day either side of the local time cover any single switch.
    const int before = stockholmOffset(local - 86400);
    const int after = stockholmOffset(local + 86400);
    std::int64_t best = 0;
    bool found = false;
    for (const int offset : {before, after}) {
        const std::int64_t utc = local - offset;
        if (stockholmOffset(utc) == offset && (!found || utc < best)) {
            best = utc;
            found = true;
        }
    }
    return found ? best : local - before;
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
