#include "kit/win/testing/MeasuredRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using kit::testing::runMeasured;

// A small program started from a large one is measured at its own size, not the starter's.
TEST(MeasuredRun, PeakIsTheProgramsOwnNotTheStartersMemory)
{
    std::vector<char> ballast(256u << 20);
    std::memset(ballast.data(), 1, ballast.size());
    const kit::testing::MeasuredRun r = runMeasured({"true"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_GT(r.peakKb, 0);
    EXPECT_LT(r.peakKb, 64 * 1024) << "the starter's 256 MiB counted as the child's";
    EXPECT_EQ(ballast[ballast.size() / 2], 1);
}

TEST(MeasuredRun, ExitCodesFailuresAndTimeout)
{
    EXPECT_EQ(runMeasured({"sh", "-c", "exit 3"}).exitCode, 3);
    EXPECT_EQ(runMeasured({"/nonexistent/program"}).exitCode, -1);
    EXPECT_EQ(runMeasured({}).exitCode, -1);

    const kit::testing::MeasuredRun slow = runMeasured({"sleep", "30"}, 0.3);
    EXPECT_EQ(slow.exitCode, -1);
    EXPECT_LT(slow.seconds, 10);

    const kit::testing::MeasuredRun quick = runMeasured({"sleep", "0.05"}, 30);
    EXPECT_EQ(quick.exitCode, 0);
    EXPECT_GE(quick.seconds, 0.04);
}
