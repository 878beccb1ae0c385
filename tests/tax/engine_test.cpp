/*
 * Checks that an untouched input record yields neither tax nor basic deduction.
 */
#include "tax/SBCurrent.h"

#include <gtest/gtest.h>

TEST(SBCurrent, EmptyRecordGivesNoTax)
{
    CSBCurrentInput in;
    CSBCurrentOutput out;
    CSBCurrent(&in, &out).calculate(0);
    EXPECT_EQ(out.summaSkatt, 0);
    EXPECT_EQ(out.grundavdrag, 0);
}
