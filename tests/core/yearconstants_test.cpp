#include "core/YearConstants.h"

#include <gtest/gtest.h>

TEST(YearConstants, TaxationAndIncomeYear)
{
    EXPECT_EQ(getTaxeringsar(), RWCString("2007"));
    EXPECT_EQ(getInkomstar(), RWCString("2006"));
    EXPECT_EQ(getTaxeringsarTwoDigits(), RWCString("07"));
    EXPECT_EQ(getInkomstarStart(), RWCString("20060101"));
    EXPECT_EQ(getInkomstarSlut(), RWCString("20061231"));
    EXPECT_EQ(getTaxeringsarStart(), RWCString("20070101"));
    EXPECT_EQ(getTaxeringsarSlut(), RWCString("20071231"));
}
