// The person engine run on a form's own figures, this year and next: inputs and results named by the
// fields of the year's data form, next year with the next year's rules.

#include "tax/pages/PersonEngineRun.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(PersonEngineRun, EachYearByItsOwnDataForm)
{
    PersonEngineInputs now, next, misnamed;
    // A salary of 300 000; next year it is also the earned income of the in-work credit.
    now.numbers = {{900000017, 300000}, {900000008, 31.5}};
    next.numbers = {{910000017, 300000}, {910000158, 300000}, {910000008, 31.5}};
    misnamed.numbers = now.numbers;
    std::map<int, double> a, b, c, none;
    ASSERT_TRUE(runPersonEngineOnInputs(now, a));
    ASSERT_TRUE(runNextYearPersonEngineOnInputs(next, b));
    ASSERT_TRUE(runNextYearPersonEngineOnInputs(misnamed, c));
    ASSERT_TRUE(runNextYearPersonEngineOnInputs({}, none));
    EXPECT_EQ(a.count(910005018), 0u);
    EXPECT_EQ(b.count(900005018), 0u);
    // About a third of a salary of 300 000; next year the in-work credit lowers it.
    EXPECT_GT(a.at(900005018), 80000);
    EXPECT_LT(a.at(900005018), 110000);
    EXPECT_GT(b.at(910005069), 0);
    EXPECT_LT(b.at(910005018), a.at(900005018));
    EXPECT_GT(b.at(910005018), 60000);
    // This year's field names are no inputs of next year's run.
    EXPECT_EQ(c.at(910005018), none.at(910005018));
}

} // namespace
