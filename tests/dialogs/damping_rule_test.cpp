// The damping rule's computations without windows: the three value dialogs' year values, the
// special-assessment terms, the lowest value under the land limitation, the land-value warning once
// per setting of the inputs, the special assessment's rise and the value-year rate.

#include "dialogs/DampingRule.h"

#include <gtest/gtest.h>

using namespace damping;

namespace {

SmallHouseDampingCalc::Inputs houseInputs(double old, double increase)
{
    SmallHouseDampingCalc::Inputs in;
    in.old = old;
    in.increase = increase;
    return in;
}

TEST(DampingRuleTest, WorkedTableOfTheThreeValueDialogs)
{
    GeneralDampingCalc general;
    general.setInputs(300000, 300000, {});
    EXPECT_DOUBLE_EQ(general.values.newValue, 600000);
    EXPECT_DOUBLE_EQ(general.values.increase, 300000);
    EXPECT_DOUBLE_EQ(general.values.year1, 400000);
    EXPECT_DOUBLE_EQ(general.values.year2, 500000);
    EXPECT_DOUBLE_EQ(general.values.year3, 600000);

    SmallHouseDampingCalc house;
    house.setInputs(houseInputs(300000, 300000));
    EXPECT_DOUBLE_EQ(house.values.year1, 400000);
    EXPECT_DOUBLE_EQ(house.values.year2, 400000);
    EXPECT_DOUBLE_EQ(house.values.year3, 400000);
    EXPECT_DOUBLE_EQ(house.resultValue(0), 400000);

    AgriculturalDampingCalc unit;
    unit.setInputs(300000, 300000, 0, 0, false, 0.01);
    EXPECT_DOUBLE_EQ(unit.values.year1, 400000);
    EXPECT_DOUBLE_EQ(unit.values.year2, 500000);
    EXPECT_DOUBLE_EQ(unit.values.year3, 500000);
    // Without land figures the lowest value is the year value itself.
    EXPECT_DOUBLE_EQ(unit.values.lowest, 500000);
    EXPECT_DOUBLE_EQ(unit.resultValue(), 500000);
}

TEST(DampingRuleTest, NoRiseGivesZeroOrTheNewValue)
{
    // The general dialog: a fall shows zeros (its opener then takes the new value).
    GeneralDampingCalc general;
    general.setInputs(300000, -30000, {});
    EXPECT_DOUBLE_EQ(general.values.newValue, 270000);
    for (double v : {general.values.increase, general.values.year1, general.values.year2, general.values.year3})
        EXPECT_DOUBLE_EQ(v, 0);
    // The small-house and agricultural dialogs show the new value for every year.
    SmallHouseDampingCalc house;
    house.setInputs(houseInputs(300000, -30000));
    EXPECT_DOUBLE_EQ(house.values.increase, 0);
    EXPECT_DOUBLE_EQ(house.values.year1, 270000);
    EXPECT_DOUBLE_EQ(house.values.year3, 270000);
    AgriculturalDampingCalc unit;
    unit.setInputs(300000, 0, 0, 0, false, 0);
    EXPECT_DOUBLE_EQ(unit.values.year2, 300000);
    EXPECT_DOUBLE_EQ(unit.resultValue(), 300000);
}

TEST(DampingRuleTest, SpecialTermsEnterTheLaterYears)
{
    // S = 60 000 and H = 30 000: C stays positive although the general values fell.
    GeneralDampingCalc general;
    general.setInputs(300000, -30000, {60000, 30000});
    EXPECT_DOUBLE_EQ(general.values.increase, -30000);
    EXPECT_DOUBLE_EQ(general.values.year1, 290000);
    EXPECT_DOUBLE_EQ(general.values.year2, 310000);
    EXPECT_DOUBLE_EQ(general.values.year3, 330000);
    // A control other than 103 and 110 only sets the rise.
    general.values.newValue = 900000;
    general.validate(Year1);
    EXPECT_DOUBLE_EQ(general.values.increase, 600000);
    EXPECT_DOUBLE_EQ(general.values.year1, 290000);
}

TEST(DampingRuleTest, LowestValueUnderTheLandLimitation)
{
    // 110 = 600 000, 112 = 150 000, 140 = 1 000, rate 0.01, 106 = 400 000: L = 100 000, A = 2 000,
    // R = 2 000, T = 200 000, 216 = 500 000.
    EXPECT_DOUBLE_EQ(lowestValueUnderLandLimit(400000, 150000, 600000, 1000, 0.01), 500000);
    SmallHouseDampingCalc::Inputs in = houseInputs(300000, 300000);
    in.land = 150000;
    in.area = 1000;
    in.rate = 0.01;
    SmallHouseDampingCalc house;
    house.setInputs(in);
    EXPECT_DOUBLE_EQ(house.values.lowest, 500000);
    EXPECT_DOUBLE_EQ(house.resultValue(0), 400000);
    // The cap applies when it is lower; a rate of 0 gives no taxable land part.
    EXPECT_DOUBLE_EQ(lowestValueUnderLandLimit(400000, 150000, 600000, 1000, 0), 300000);
    EXPECT_DOUBLE_EQ(lowestValueUnderLandLimit(400000, 0, 0, 0, 0.01), 400000);
    // No total value: no land share, and no division by zero.
    EXPECT_DOUBLE_EQ(lowestValueUnderLandLimit(400000, 150000, 0, 0, 0.01), 400000);
}

TEST(DampingRuleTest, LandValueWarningOncePerSettingOfTheInputs)
{
    SmallHouseDampingCalc house;
    house.setInputs(houseInputs(300000, 300000));
    house.values.land = 700000;
    EXPECT_TRUE(house.validate(Land));
    EXPECT_FALSE(house.validate(Land));
    EXPECT_FALSE(house.validate(Old));
    house.setInputs(houseInputs(300000, 300000));
    house.values.land = 700000;
    EXPECT_TRUE(house.validate(Land));
    AgriculturalDampingCalc unit;
    unit.setInputs(100, 100, 500, 0, false, 0.01);
    unit.values.land = 500;
    EXPECT_TRUE(unit.validate(Land));
    EXPECT_FALSE(unit.validate(Land));
}

TEST(DampingRuleTest, AnAgriculturalUnitRowLeavesTheSmallHouseEmpty)
{
    SmallHouseDampingCalc::Inputs in = houseInputs(300000, 300000);
    in.unit.old = 200000;
    in.unit.increase = 100000;
    in.rate = 0.005;
    SmallHouseDampingCalc house;
    house.setInputs(in);
    EXPECT_DOUBLE_EQ(house.values.old, 0);
    EXPECT_DOUBLE_EQ(house.values.year1, 0);
    EXPECT_DOUBLE_EQ(house.rate, 0.005);
    EXPECT_FALSE(house.validate(Old));
    // The agricultural dialog's OK hands its figures back.
    AgriculturalDampingCalc unit;
    unit.setInputs(200000, 100000, 0, 0, true, 0.005);
    house.takeAgriculturalUnit(unit);
    EXPECT_DOUBLE_EQ(house.unit.increase, 100000);
    EXPECT_DOUBLE_EQ(house.unit.secondYear, 266667);
    EXPECT_DOUBLE_EQ(house.unit.result, 266667);
    EXPECT_DOUBLE_EQ(house.unit.permanent, 1);
}

TEST(DampingRuleTest, SpecialAssessmentRiseAndValueYearRate)
{
    SpecialDampingCalc special;
    special.values.old = 100000;
    special.values.increase = 160000;
    special.values.year2 = 5;
    special.validate(Increase);
    EXPECT_DOUBLE_EQ(special.values.year2, 60000);
    special.values.increase = 0;
    special.validate(Old);
    EXPECT_DOUBLE_EQ(special.values.year2, 60000);

    struct Case {
        const char* year;
        double rate;
    };
    for (const Case& c : {Case{"", 0.01}, Case{"1950", 0.01}, Case{"1996", 0.005}, Case{"1998", 0.005},
                          Case{"2000", 0.005}, Case{"2001", 0}}) {
        SCOPED_TRACE(c.year);
        EXPECT_DOUBLE_EQ(valueYearRate(c.year), c.rate);
    }
}

} // namespace
