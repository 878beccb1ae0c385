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
    kit::Clock::install(&fixed);
    kit::DateTime t = kit::Clock::now();
    EXPECT_EQ(t.format("%Y %m %d %H %M %S"), "2007 03 25 01 59 59");
    EXPECT_EQ(t.weekdayName(), "Sunday");
    EXPECT_EQ(t.format("%a %A %%"), "Sun Sunday %");
    EXPECT_EQ(t.yyyymmdd(), 20070325);
    const std::uint64_t tick = kit::Clock::tickMs();
    fixed.advanceMs(1000);
    EXPECT_EQ(kit::Clock::now().format("%H:%M:%S"), "03:00:00"); // the clocks jump an hour
    EXPECT_EQ(kit::Clock::tickMs(), tick + 1000);

    fixed.set(2006, 12, 31, 23, 59, 59);
    fixed.advanceMs(1000);
    t = kit::Clock::now();
    EXPECT_EQ(t.yyyymmdd(), 20070101);
    EXPECT_EQ(t.weekday, 1); // Monday
    EXPECT_EQ(t.yearDay, 0);
    kit::Clock::install(nullptr);
    EXPECT_GT(kit::Clock::now().year, 2000);
}

TEST(Clock, StockholmOffsetFollowsTheEuropeanSwitches)
{
    // (UTC seconds, local time)
    const std::pair<std::int64_t, const char*> cases[] = {
        {1167609600, "2007-01-01 01:00"}, // winter: UTC+1
        {1183248000, "2007-07-01 02:00"}, // summer: UTC+2
        {1174784400 - 1, "2007-03-25 01:59"}, // last second of winter time
        {1174784400, "2007-03-25 03:00"},
        {1193533200 - 1, "2007-10-28 02:59"}, // last second of summer time
        {1193533200, "2007-10-28 02:00"},
    };
    for (const auto& [utc, local] : cases)
        EXPECT_EQ(kit::stockholmTime(utc).format("%Y-%m-%d %H:%M"), local) << utc;
}

namespace {
struct Counter {
    int calls = 0;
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
    kit::Regional::setSource([&](const char* key) { return store.count(key) ? store[key] : RWCString(); });
    EXPECT_EQ(kit::Regional::decimalSeparator(), '.'); // first character only
    EXPECT_EQ(kit::Regional::thousandsSeparator(), ' '); // empty: the default holds
    store["sThousand"] = ",";
    EXPECT_EQ(kit::Regional::thousandsSeparator(), ' '); // read once...
    kit::Regional::reload();
    EXPECT_EQ(kit::Regional::thousandsSeparator(), ','); // ...until reloaded
    kit::Regional::setSource(nullptr);
}

TEST(Worker, StopsWhenItsOwnerGoes)
{
    std::atomic<int> rounds{0};
    std::atomic<bool> ended{false};
    {
        kit::Worker w([&](std::stop_token stop) {
            while (!stop.stop_requested())
                ++rounds;
            ended = true;
        });
        while (rounds.load() == 0)
            std::this_thread::yield();
    }
    EXPECT_TRUE(ended.load()); // destruction stopped and joined it
}
