#pragma once
// The clock: local date and time (Europe/Stockholm, the taxpayers' time, by the system's time-zone
// database) and a millisecond tick. Tests install a fixed clock.

#include "kit/tools/RWCString.h"

#include <cstdint>

namespace kit {

struct DateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4; // 0 Sunday .. 6 Saturday
    int yearDay = 0; // 0..365

    // "Sunday" .. "Saturday"
    RWCString weekdayName() const;
    // Expands %Y %m %d %H %M %S (zero-padded), %A (weekday name), %a (its first three letters), %%.
    RWCString format(const char* pattern) const;
    // YYYYMMDD as an integer.
    long yyyymmdd() const { return year * 10000L + month * 100L + day; }
};

// Fills weekday and yearDay of a date and time given by year, month, day, hour, minute, second.
DateTime makeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// Local (Stockholm) broken-down time of a moment in seconds since 1970 UTC.
DateTime stockholmTime(std::int64_t unixSeconds);

class Clock {
public:
    virtual ~Clock() = default;

    // Current local time.
    static DateTime now();
    // Seconds since 1970 UTC.
    static std::int64_t unixTime();
    // Milliseconds of a monotonic counter.
    static std::uint64_t tickMs();
    // Installs a clock (not owned); null restores the system clock.
    static void install(Clock* clock);

protected:
    virtual std::int64_t currentUnixTime() = 0;
    virtual std::uint64_t currentTickMs() = 0;
};

// A fixed clock for tests: the time stands still until set or advanced.
class FixedClock : public Clock {
public:
    // The local Stockholm time given (seconds since 1970 are derived from it).
    FixedClock(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
    void set(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
    // Moves both the time and the tick forward.
    void advanceMs(std::uint64_t ms);

protected:
    std::int64_t currentUnixTime() override { return static_cast<std::int64_t>(unixMs_ / 1000); }
    std::uint64_t currentTickMs() override { return tick_; }

private:
    std::int64_t unixMs_ = 0;
    std::uint64_t tick_ = 1000;
};

} // namespace kit
