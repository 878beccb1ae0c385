/*
 * Checks the runtime helpers that other code leans on: the replaceable clock with Stockholm time,
 * member callbacks, cached regional settings and the stoppable worker thread. Clock and regional
 * settings are static state, so a test installs its own clock or source, reads through the static
 * calls and puts the default back before its local objects die. The worker test instead relies on
 * scope: leaving it must stop and join the thread.
 */
#include "kit/tools/Callback.h"
#include "kit/tools/Clock.h"
#include "kit/tools/Regional.h"
#include "kit/tools/Worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>

TEST(Clock, FixedClockGivesStockholmDateWeekdayAndTicks)
{
    kit::FixedClock fixed(2007, 3, 25, 1, 59, 59); // a second before summer time starts
    // The clock is installed by pointer, so fixed must stay alive until another clock or null is
    // installed.
    kit::Clock::install(&fixed);
    kit::DateTime t = kit::Clock::now();
    EXPECT_EQ(t.format("%Y %m %d %H %M %S"), "2007 03 25 01 59 59");
    EXPECT_EQ(t.weekdayName(), "Sunday");
    EXPECT_EQ(t.format("%a %A %%"), "Sun Sunday %");
    EXPECT_EQ(t.yyyymmdd(), 20070325);
    const std::uint64_t tick = kit::Clock::tickMs();
    // One second of real time is added, not one second of wall time: 01:59:59 becomes 03:00:00
    // because summer time starts, while the tick count grows by just 1000.
    fixed.advanceMs(1000);
    EXPECT_EQ(kit::Clock::now().format("%H:%M:%S"), "03:00:00"); // the clocks jump an hour
    EXPECT_EQ(kit::Clock::tickMs(), tick + 1000);

    fixed.set(2006, 12, 31, 23, 59, 59);
    fixed.advanceMs(1000);
    t = kit::Clock::now();
    EXPECT_EQ(t.yyyymmdd(), 20070101);
    EXPECT_EQ(t.weekday, 1); // Monday
    // yearDay counts from zero, so the first of January is 0.
    EXPECT_EQ(t.yearDay, 0);
    // Null brings the running system clock back, which the next line shows by reading a year after
    // 2000.
    kit::Clock::install(nullptr);
    EXPECT_GT(kit::Clock::now().year, 2000);
}

// Switches are tested in pairs one second apart. For 1162083600 the second before reads 02:59:59
// and the switch itself 02:00:00, so an offset applied one second early or late fails one of the
// two rows.
TEST(Clock, StockholmTimeFollowsTheTimeZoneDatabase)
{
    // (UTC seconds, local time)
    const std::pair<std::int64_t, const char*> cases[] = {
        {1143334800 - 1, "2006-03-26 01:59:59"}, // last second of winter time
        {1143334800, "2006-03-26 03:00:00"},
        {1162083600 - 1, "2006-10-29 02:59:59"}, // last second of summer time
        {1162083600, "2006-10-29 02:00:00"},
        {1167609600, "2007-01-01 01:00:00"},     // winter: UTC+1
        {1183248000, "2007-07-01 02:00:00"},     // summer: UTC+2
        {1174784400 - 1, "2007-03-25 01:59:59"},
        {1174784400, "2007-03-25 03:00:00"},
        {1193533200 - 1, "2007-10-28 02:59:59"},
        {1193533200, "2007-10-28 02:00:00"},
        {173448000, "1975-07-01 13:00:00"},      // no summer time before 1980
        {654656400 - 1, "1990-09-30 02:59:59"},  // until 1995 summer time ended in September
        {654656400, "1990-09-30 02:00:00"},
        {656596800, "1990-10-22 13:00:00"},
        {4096573200 - 1, "2099-10-25 02:59:59"}, // far years keep the present rule
        {4096573200, "2099-10-25 02:00:00"},
        {10429473600, "2300-07-01 14:00:00"},
    };
    for (const auto& [utc, local] : cases)
        EXPECT_EQ(kit::stockholmTime(utc).format("%Y-%m-%d %H:%M:%S"), local) << utc;
}

TEST(Clock, FixedClockReadsLocalTimesAroundTheSwitches)
{
    struct Case {
        int year, month, day, hour, minute;
        std::int64_t utc;
    };
    // Local times are turned into UTC by the offset in force. The skipped 02:30 is taken as UTC+1,
    // giving 01:30 UTC, half an hour after the switch at 01:00 UTC. The doubled 02:30 is taken as
    // UTC+2, giving 00:30 UTC, half an hour before the switch back.
    const Case cases[] = {
        {2006, 3, 26, 1, 59, 1143334740},       // just before the switch
        {2006, 3, 26, 2, 30, 1143334800 + 1800}, // the skipped hour: read as winter time, 03:30
        {2006, 3, 26, 3, 0, 1143334800},
        {2006, 10, 29, 2, 30, 1162083600 - 1800}, // the hour that comes twice: the earlier one
        {2006, 10, 29, 3, 0, 1162083600 + 3600},
        {1990, 10, 22, 13, 0, 656596800},
        {2300, 7, 1, 14, 0, 10429473600},
    };
    for (const Case& c : cases) {
        kit::FixedClock fixed(c.year, c.month, c.day, c.hour, c.minute, 0);
        kit::Clock::install(&fixed);
        EXPECT_EQ(kit::Clock::unixTime(), c.utc) << c.year << "-" << c.month << "-" << c.day << " " << c.hour;
        // This must come before the end of the round, where fixed is destroyed and the installed
        // pointer would dangle.
        kit::Clock::install(nullptr);
    }
}

namespace {
struct Counter {
    int calls = 0;
    // Returns the running total, so the results 2 and then 5 prove that calls reach the same
    // object and not a copy.
    int add(int n) { calls += n; return calls; }
    void bump() { ++calls; }
};
} // namespace

TEST(Callback, CallsTheMemberAndAnEmptyOneReturnsDefault)
{
    Counter c;
    kit::Callback<int(int)> add(&c, &Counter::add);
    EXPECT_FALSE(add.empty());
    EXPECT_EQ(add.object(), &c);
    EXPECT_EQ(add(2), 2);
    EXPECT_EQ(add(3), 5);

    kit::Callback<int(int)> none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none(4), 0);
    kit::Callback<void()> nothing;
    nothing(); // does nothing
    kit::Callback<void()> bump(&c, &Counter::bump);
    bump();
    EXPECT_EQ(c.calls, 6);
    // A callback with a method but a null object counts as empty, so testing empty() covers both
    // cases.
    kit::Callback<int(int)> nullObject(static_cast<Counter*>(nullptr), &Counter::add);
    EXPECT_TRUE(nullObject.empty());
}

TEST(Regional, SwedishByDefaultAndReadFromTheSourceOnReload)
{
    kit::Regional::setSource(nullptr);
    EXPECT_EQ(kit::Regional::decimalSeparator(), ',');
    EXPECT_EQ(kit::Regional::thousandsSeparator(), ' ');
    EXPECT_EQ(kit::Regional::currencySymbol(), "kr");

    std::map<std::string, RWCString> store = {{"sDecimal", ".x"}, {"sThousand", ""}};
    // The source captures store by reference, so later edits to the map are visible to it; what
    // hides them is the cached value.
    kit::Regional::setSource([&](const char* key) { return store.count(key) ? store[key] : RWCString(); });
    EXPECT_EQ(kit::Regional::decimalSeparator(), '.'); // first character only
    EXPECT_EQ(kit::Regional::thousandsSeparator(), ' '); // empty: the default holds
    store["sThousand"] = ",";
    EXPECT_EQ(kit::Regional::thousandsSeparator(), ' '); // read once...
    kit::Regional::reload();
    EXPECT_EQ(kit::Regional::thousandsSeparator(), ','); // ...until reloaded
    // Removes the source before store goes out of scope, as the lambda would otherwise refer to a
    // dead map.
    kit::Regional::setSource(nullptr);
}

TEST(Worker, StopsWhenItsOwnerGoes)
{
    // Both flags are declared outside the inner scope so that they outlive the thread that writes
    // them.
    std::atomic<int> rounds{0};
    std::atomic<bool> ended{false};
    {
        kit::Worker w([&](std::stop_token stop) {
            while (!stop.stop_requested())
                ++rounds;
            ended = true;
        });
        // Waits until the thread has entered its loop. Without this, the stop could arrive before
        // the first round and the test would not show a running loop being stopped.
        while (rounds.load() == 0)
            std::this_thread::yield();
    }
    EXPECT_TRUE(ended.load()); // destruction stopped and joined it
}
