/*
 * Pins the edge behaviour of the amount arithmetic: tolerant rounding, multiples, proportions and
 * ties. The tables hold exact expected values, so a changed tolerance or guard fails here.
 */
#include "core/AmountMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

TEST(AmountMath, AbsoluteInteger)
{
    // The positive counterpart of INT_MIN does not fit in an int, so absInt can return a negative
    // number.
    EXPECT_EQ(absInt(INT_MIN), INT_MIN);
    EXPECT_EQ(absInt(-7), 7);
}

TEST(AmountMath, Rounding)
{
    struct Case { double (*f)(double); double x, want; };
    for (const Case& c : {
             // Halves go upward, not away from zero: -2.5 gives -2. The tolerance lets 0.4995
             // reach 1 while 0.49949 stays at 0.
             Case{roundHalfUp, 2.5, 3}, Case{roundHalfUp, -2.5, -2}, Case{roundHalfUp, -2.6, -3},
             Case{roundHalfUp, 0.49949, 0}, Case{roundHalfUp, 0.4995, 1},
             Case{floorTolerant, -0.0004, 0}, Case{floorTolerant, -0.0006, -1},
             Case{floorTolerant, 1233.9999999, 1234}, Case{ceilTolerant, 2.0, 3},
             Case{ceilTolerant, 1.9994, 2}, Case{positivePart, -3, 0}, Case{negativePart, -3, 3},
             Case{negativePart, 3, 0}, Case{minZero, -3, -3}, Case{minZero, 3, 0}}) {
        EXPECT_DOUBLE_EQ(c.f(c.x), c.want) << c.x;
    }
}

TEST(AmountMath, MultiplesDecimalsAndProportions)
{
    EXPECT_EQ(floorToMultiple(100, 1250), 1200);
    EXPECT_EQ(floorToMultiple(100, -50), -100);
    // A multiple of 0 falls back to whole numbers.
    EXPECT_EQ(floorToMultiple(0, 7.9), 7);
    EXPECT_EQ(ceilToMultiple(1000, 1001), 2000);
    EXPECT_EQ(ceilToMultiple(0, 7.1), 8);
    EXPECT_DOUBLE_EQ(roundToDecimals(2, 1234.565), 1234.57);
    EXPECT_DOUBLE_EQ(roundToDecimals(2, -0.125), -0.12);
    EXPECT_DOUBLE_EQ(roundToDecimals(-1, 17.9), 17);
    EXPECT_DOUBLE_EQ(roundToDecimals(0, 17.5), 18);
    // A zero divisor returns the first argument unchanged.
    EXPECT_EQ(mulDiv(500, 3, 0), 500);
    EXPECT_EQ(mulDiv(500, 3, 2), 750);
    EXPECT_EQ(mulDiv(0, 3, 0), 0);
}

TEST(AmountMath, TiesGiveTheSecondArgument)
{
    const double zero = 0.0, negZero = -0.0;
    // The two zeros compare equal, so only the sign bit shows which argument came back.
    EXPECT_TRUE(std::signbit(minValue(zero, negZero)));
    EXPECT_FALSE(std::signbit(minValue(negZero, zero)));
    EXPECT_TRUE(std::signbit(maxValue(zero, negZero)));
    EXPECT_EQ(intMax(), INT_MAX);
    EXPECT_EQ(intMin(), INT_MIN);
}

} // namespace
