// BOKALK pages 1, 3 and 6 on the program's own pages: category texts and their warnings, ages from
// personal numbers on a fixed clock, the adults from the taxpayer data, the living-cost norms, the
// child allowance and the income sums.

#include "BokalkFixture.h"

using namespace bokalk;
using namespace bokalktest;

namespace {

TEST_F(BokalkTest, CategoryTextByAgeAndLetter)
{
    CBOKALK_1 p(&r.list(), Page1, 1);
    const char* const letters =
        "Giltiga val är :\r\n F=Flicka\r\n P=Pojke\r\n K=Kvinna\r\n M=Man";
    const struct {
        int age;
        const char* code;
        const char* text;
        const char* warning;
    } cases[] = {
        {10, "P", "Barn", nullptr},      {0, "X", "Barn", nullptr},     {11, "P", "Pojke", nullptr},
        {19, "P", "Man", nullptr},       {15, "k", "Flicka", nullptr},  {18, "Flicka", "Flicka", nullptr},
        {19, "f", "Kvinna", nullptr},    {40, "Man", "Man", nullptr},   {12, "m", "Pojke", nullptr},
        {12, "", "", nullptr},           {-1, "", "", nullptr},
        {-1, "P", "", "Ålder kan ej vara mindre än 0!"},
        {12, "X", "", letters},          {30, "Barn", "", letters},
    };
    for (const auto& c : cases) {
        r.mainWindow.boxes.clear();
        EXPECT_EQ(p.categoryText(c.age, c.code), RWCString(c.text)) << c.age << " " << c.code;
        if (c.warning) {
            ASSERT_EQ(r.mainWindow.boxes.size(), 1u) << c.age << " " << c.code;
            EXPECT_EQ(r.mainWindow.boxes[0].text, RWCString(c.warning));
            EXPECT_NE(r.mainWindow.boxes[0].style & kit::mb::IconExclamation, 0u);
        } else {
            EXPECT_TRUE(r.mainWindow.boxes.empty()) << c.age << " " << c.code;
        }
    }
}

TEST_F(BokalkTest, AgeOnTheCalculationDateWithTheReturnsCentury)
{
    CBOKALK_1 p(&r.list(), Page1, 1);
    // An empty calculation date becomes today (the fixed clock's 15 March 2007) and stays.
    EXPECT_EQ(p.ageFromPersonalNumber(personalNumber("700415", "123")), 36);
    EXPECT_EQ(r.str(CalculationDate), RWCString("20070315"));
    EXPECT_EQ(p.ageFromPersonalNumber(personalNumber("700315", "123")), 37);
    // Born in 2003: a child of 3, not a man of 103.
    EXPECT_EQ(p.ageFromPersonalNumber(personalNumber("030615", "456")), 3);
    EXPECT_EQ(p.ageFromPersonalNumber("700101-1235"), 0) << "wrong check digit";
    EXPECT_EQ(p.ageFromPersonalNumber(""), 0);
    // A typed calculation date is used as it stands.
    p.setFieldText(CalculationDate, "20100101");
    EXPECT_EQ(p.ageFromPersonalNumber(personalNumber("030615", "456")), 6);
}

TEST_F(BokalkTest, AdultsComeFromTheTaxpayerAndFillTheHouseholdRows)
{
    auto& tp = r.mainWindow.taxpayer;
    tp.personalNo = personalNumber("650410", "137"); // odd ninth digit: a man
    tp.namn = "Karl Ek";
    tp.gatuadress = "Storgatan 1";
    tp.postnummer = "12345";
    tp.postort = "Byn";
    tp.tillhorSvKyrkan = 0;
    CBOKALK_1 p(&r.list(), Page1, 1);
    p.recalculate();
    EXPECT_EQ(r.str(p1(1)), tp.personalNo);
    EXPECT_EQ(r.str(Adult1Number), tp.personalNo);
    EXPECT_EQ(r.str(p1(11)), RWCString("Karl Ek"));
    EXPECT_EQ(r.str(p1(3)), RWCString("Storgatan 1"));
    EXPECT_EQ(r.str(Adult1Sex), RWCString("Man"));
    EXPECT_EQ(r.str(p1(13)), RWCString(""));
    EXPECT_EQ(r.str(p1(14)), RWCString("X"));
    EXPECT_EQ(r.get(ageField(0)), 41);
    EXPECT_EQ(r.str(categoryField(0)), RWCString("Man"));
    EXPECT_EQ(r.enabledState(p1(10)), 0);
    EXPECT_EQ(r.enabledState(ageField(0)), 0);
    EXPECT_EQ(r.str(p3(2)), tp.personalNo);

    // The second adult: an even ninth digit is a woman; emptying the number empties her row.
    typeText(p, Adult2Number, personalNumber("680101", "242"));
    EXPECT_EQ(r.str(Adult2Sex), RWCString("Kvinna"));
    EXPECT_EQ(r.get(ageField(1)), 39);
    EXPECT_EQ(r.str(categoryField(1)), RWCString("Kvinna"));
    EXPECT_EQ(r.str(p3(4)), r.str(Adult2Number));
    const double twoAdults = r.get(p6(35));
    typeText(p, Adult2Number, "");
    EXPECT_EQ(r.str(Adult2Sex), RWCString(""));
    EXPECT_EQ(r.get(ageField(1)), 0);
    EXPECT_EQ(r.str(categoryField(1)), RWCString(""));
    EXPECT_EQ(r.enabledState(ageField(1)), 1);
    EXPECT_EQ(r.str(p3(4)), RWCString(""));
    EXPECT_LT(r.get(p6(35)), twoAdults) << "the household norm counts one member less";
}

TEST_F(BokalkTest, WithoutAPersonalNumberTypingThePageOneNumberFillsTheFirstAdult)
{
    CBOKALK_1 p(&r.list(), Page1, 1);
    p.recalculate();
    EXPECT_EQ(r.enabledState(p1(1)), -1) << "page 1 stays open";
    typeText(p, p1(1), personalNumber("800101", "220")); // a woman
    EXPECT_EQ(r.str(Adult1Number), r.str(p1(1)));
    EXPECT_EQ(r.str(Adult1Sex), RWCString("Kvinna"));
    EXPECT_EQ(r.get(ageField(0)), 27);
    EXPECT_EQ(r.str(categoryField(0)), RWCString("Kvinna"));
    typeText(p, p1(2), "Eva");
    typeText(p, p1(3), "Gatan 2");
    EXPECT_EQ(r.str(p1(11)), RWCString("Eva"));
    EXPECT_EQ(r.str(p2(23)), RWCString("Gatan 2"));
}

TEST_F(BokalkTest, LivingCostsFromTheNorms)
{
    CBOKALK_1 p(&r.list(), Page1, 1);
    CBOKALK_6 p6page(&r.list(), Page6, 1);
    // A man of 37, a woman of 35, a child of 3 and a girl of 12.
    const struct {
        int k, age;
        const char* code;
    } rows[] = {{0, 37, "M"}, {1, 35, "K"}, {2, 3, "P"}, {3, 12, "F"}};
    for (const auto& row : rows) {
        p.setFieldText(categoryField(row.k), row.code);
        type(p, ageField(row.k), row.age);
    }
    EXPECT_EQ(r.str(categoryField(2)), RWCString("Barn"));
    EXPECT_EQ(r.str(categoryField(3)), RWCString("Flicka"));
    // Without 006 the first table fills 015.
    EXPECT_EQ(r.get(p6(10)), 0);
    EXPECT_EQ(r.get(p6(15)), 1440 + 1130 + 670 + 1120);
    EXPECT_EQ(r.get(p6(20)), 490 + 490 + 370 + 470) << "the girl of 12 counts in the clothes norm";
    EXPECT_EQ(r.get(p6(25)), 360 + 360 + 130 + 390);
    EXPECT_EQ(r.get(p6(30)), 240 + 250 + 120 + 170);
    EXPECT_EQ(r.get(p6(35)), 250);
    EXPECT_EQ(r.get(p6(40)), 680);
    EXPECT_EQ(r.get(p6(45)), 900);
    EXPECT_EQ(r.get(p6(55)), 0) << "no kind chosen";
    // Lunch out: the second table into 010, 015 empty; kind 2 for the household norm of row 055.
    p6page.setFieldText(p6(6), "X");
    p6page.fieldChanged(p6(6));
    p6page.setFieldText(p6(2), "X");
    p6page.fieldChanged(p6(2));
    EXPECT_EQ(r.get(p6(10)), 1100 + 870 + 510 + 860);
    EXPECT_EQ(r.get(p6(15)), 0);
    EXPECT_EQ(r.get(p6(55)), 110);
    const double norm = 3340 + 1820 + 1240 + 780 + 250 + 680 + 900 + 110;
    EXPECT_EQ(r.get(p6(170)), norm);
    // Own amounts and single rows: 171 takes the own column and the single rows, 170 the norm column
    // and the single rows.
    type(p6page, p6(11), 3000);
    type(p6page, p6(56), 90);
    type(p6page, p6(60), 1200);
    type(p6page, p6(160), 50);
    EXPECT_EQ(r.get(p6(170)), norm + 1250);
    EXPECT_EQ(r.get(p6(171)), 3000 + 90 + 1250);
    // A further loan: 070 = 069 / 12 + 067 / 12 × 068 / 100, in both totals.
    type(p6page, p6(67), 120000);
    type(p6page, p6(68), 5);
    type(p6page, p6(69), 6000);
    EXPECT_DOUBLE_EQ(r.get(p6(70)), 500 + 10000 * 0.05);
    EXPECT_EQ(r.get(p6(171)), 3000 + 90 + 1250 + 1000);
}

TEST_F(BokalkTest, ChildAllowanceBySizeOfFamily)
{
    CBOKALK_1 p(&r.list(), Page1, 1);
    const struct {
        std::vector<int> ages;
        double allowance, supplement;
    } cases[] = {
        {{40, 38}, 0, 0},
        {{40, 0, 5, 15}, 22800, 0}, // a newborn (age 0) and an adult do not count, 16 no longer
        {{40, 38, 1, 2, 3}, 34200, 3048},
        {{40, 38, 1, 2, 3, 16, 4}, 45600, 9120},
        {{1, 2, 3, 4, 5, 6, 7}, 79800, 11400},
    };
    for (const auto& c : cases) {
        for (int k = 0; k < Rows; ++k)
            p.setFieldValue(ageField(k), k < static_cast<int>(c.ages.size()) ? c.ages[k] : 0);
        type(p, ageField(0), c.ages[0]);
        EXPECT_EQ(r.get(p3(80)), c.allowance);
        EXPECT_EQ(r.get(p3(81)), c.supplement);
        EXPECT_EQ(r.get(p3(86)), c.allowance + c.supplement);
    }
}

TEST_F(BokalkTest, IncomeSumsPerAdult)
{
    CBOKALK_3 p(&r.list(), Page3, 1);
    // First adult: 062 = (006 + 026 + 034) − (018 + 038), 070 adds 042 and 050 and takes 022 and 054.
    const std::pair<int, double> first[] = {{6, 300000}, {26, 20000}, {34, 5000}, {18, 1000}, {38, 4000},
                                            {42, 7000},  {50, 3000},  {22, 500},  {54, 2000}, {66, 9999}};
    for (const auto& [no, v] : first)
        type(p, p3(no), v);
    EXPECT_EQ(r.get(p3(62)), 320000);
    EXPECT_EQ(r.get(p3(70)), 328500);
    const std::pair<int, double> second[] = {{8, 200000}, {28, 1000}, {36, 2000}, {20, 3000}, {40, 500},
                                             {44, 600},   {52, 400},  {24, 100},  {56, 50}};
    for (const auto& [no, v] : second)
        type(p, p3(no), v);
    EXPECT_EQ(r.get(p3(64)), 199500);
    EXPECT_EQ(r.get(p3(72)), 203350);
    EXPECT_EQ(r.get(p3(62)), 320000) << "the first column is left alone";
    type(p, p3(84), 1500);
    type(p, p3(80), 11400);
    EXPECT_EQ(r.get(p3(86)), 12900);
}

} // namespace
