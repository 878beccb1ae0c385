/*
 * Checks the amounts that pages 2, 3 and 4 of the family form calculate for a household: the limit
 * on its taxes, the property tax ceiling and the wealth tax. The declarant's figures are set
 * directly in the open return, while relatives' figures are saved in files of their own whose
 * paths are entered in the form. A page object then reads both sources and writes its results back
 * into the form's fields, where the tests compare them. Files and paths must therefore be in place
 * before a page calculates. Every test, or every case of a table, builds its own data, so nothing
 * carries over between them.
 */
#include "FamFixture.h"

#include <gtest/gtest.h>

using namespace famtest;
using namespace fam;

namespace {

constexpr int p2(int no) { return Page2 * 1000 + no; }

// The field is the short number on page 2; expectAll turns it into the full id and names the short
// one when a value differs.
struct Expect {
    int field;
    double value;
};

void expectAll(FamData& r, std::initializer_list<Expect> values)
{
    for (const Expect& e : values)
        EXPECT_DOUBLE_EQ(r.get(p2(e.field)), e.value) << e.field;
}

} // namespace

TEST(FamLimit, HouseholdTaxesAgainstSixtyPerCentOfItsIncome)
{
    FamData r;
    r.list().addForm(form::SBCU, 1, 60, 0, 1, 0);
    for (const auto& [field, value] : std::initializer_list<std::pair<int, double>>{
             {900005002, 200000}, {900000022, -5000}, {900005106, 0}, {900005033, 150000}, {900005007, 40000},
             {900005008, 20000}, {900000101, 10000}, {900005030, 100}, {900005031, 50}, {900005032, 50}})
        r.set(field, value);
    // The spouse's reduced columns are clamped; the further members' sums only at the end.
    const RWCString spouse = r.saveReturn("make", Spouse, true, true, ReturnVersion,
                                          {{900005002, 100000}, {900000022, 10000}, {900005106, 1},
                                           {900005089, -100}, {900005091, -50}, {900005090, 30000},
                                           {900000101, 5000}});
    const RWCString child = r.saveReturn("barn", Child, true, true, ReturnVersion,
                                         {{900005002, 50000}, {900005033, -2000}, {900005007, 1000},
                                          {900005008, 500}});
    r.text(SpousePath, spouse.data());
    r.text(rowPath(3), child.data());
    // A path to a file that does not exist. The member must add nothing to the sums, and the
    // others must still be counted.
    r.text(rowPath(4), (r.folder + "\\saknas.dk7").data());
    CFAM_2 page(&r.list(), Page2, 1);
    page.recalculate();
    // Each member's part is 60 % of the income, with a negative amount such as the declarant's
    // -5000 counted as 0: 120000, 60 % of 110000 = 66000 and 30000, together 216000 in 30.
    expectAll(r, {{1, 200000}, {2, 0}, {3, 120000}, {11, 100000}, {12, 10000}, {13, 66000}, {21, 50000},
                  {23, 30000}, {30, 216000}});
    // Taxes by member: 220000 for the declarant, 30000 + 5000 = 35000 for the spouse and 1500 for
    // the child, whose -2000 counts as 0. The sum in 70 is 256500.
    expectAll(r, {{40, 150000}, {41, 40000}, {42, 20000}, {43, 10000}, {44, 220000}, {50, 0}, {51, 0},
                  {52, 30000}, {54, 35000}, {60, 0}, {61, 1000}, {62, 500}, {64, 1500}, {70, 256500}});
    // The taxes exceed the limit by 256500 - 216000 = 40500. Half of it, 20250, goes to 83, and 85
    // and 87 take 10125 each.
    expectAll(r, {{82, 40500}, {83, 20250}, {85, 10125}, {87, 10125}});
    expectAll(r, {{90, 20250}, {91, 129750}, {92, 0}, {100, 0}, {101, 40000}, {111, 20000}});
    EXPECT_EQ(r.str(p2(32)), Declarant);

    // The spouse's file no longer counts: its figures go and the status line names it.
    r.saveReturn("make", Spouse, true, true, 20064, {{900005002, 100000}});
    // The file was saved again under the same name but with version 20064, and the path in the
    // form is unchanged. Figures from the previous run must be cleared, not left standing.
    page.recalculate();
    expectAll(r, {{11, 0}, {12, 0}, {13, 0}, {50, 0}, {52, 0}, {54, 0}});
    bool named = false;
    // The status line gets several texts during a run, so one of them naming the file is enough.
    for (const RWCString& t : r.mainWindow.statusTexts)
        named = named || t.index("make.dk7") != RW_NPOS;
    EXPECT_TRUE(named);
}

TEST(FamLimit, ExcessTakesAtMostHalfOfTheFirstColumn)
{
    struct Case {
        double c1, c2, c3, excess;
        double r1, left2, r2, r3, rest;
    };
    // The excess is used up column by column. With 12000, half of the first column takes 5000 and
    // leaves 7000, the second takes its full 3000 and the third 4000 of its 5000. With 20000 all
    // three are exhausted at 5000, 3000 and 1000, and 11000 remains in 112.
    const Case cases[] = {
        {10000, 3000, 5000, 12000, 5000, 7000, 3000, 4000, 0},
        {10000, 3000, 1000, 20000, 5000, 15000, 3000, 1000, 11000},
        {10000, 3000, 5000, 2000, 2000, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        FamData r;
        r.set(p2(40), c.c1);
        r.set(p2(41), c.c2);
        r.set(p2(42), c.c3);
        r.set(p2(83), c.excess);
        CFAM_2 page(&r.list(), Page2, 1);
        // Only the limit step runs, on the columns and the excess set by hand. A full
        // recalculation would work the inputs out anew from the returns.
        page.recalcLimit();
        expectAll(r, {{90, c.r1}, {91, c.c1 - c.r1}, {92, c.left2}, {100, c.r2}, {110, c.r3}, {112, c.rest}});
    }
}

namespace {

constexpr int p3(int no) { return Page3 * 1000 + no; }

void setOwnTax(FamData& r, std::initializer_list<std::pair<int, double>> values)
{
    // The tax calculation is added only once, so a test can call this again to change some
    // figures. Fields not named in the later call keep their earlier values.
    if (!r.list().findForm(form::SBCU, 1))
        r.list().addForm(form::SBCU, 1, 60, 0, 1, 0);
    for (const auto& [field, value] : values)
        r.set(field, value);
}

} // namespace

TEST(FamPropertyTax, CeilingAndReductionUnderTheCeilingRule)
{
    FamData r;
    setOwnTax(r, {{900005002, 300000}, {900005001, -1000}, {900000049, 2000000}, {900000050, 1000000},
                  {900010011, 1500000}, {900005121, 1000000}, {900000134, 100}, {900000107, 1}, {900000133, 50}});
    r.set(102000130, 2500000);
    const RWCString spouse =
        r.saveReturn("make", Spouse, true, true, ReturnVersion, {{900005002, 100000}, {900005001, 50000}});
    r.text(SpousePath, spouse.data());
    CFAM_3 page(&r.list(), Page3, 1);
    page.recalculate();
    // The ceiling in 35 is 4 % of the incomes plus the wealth part: 12000 + 4000 + 2000 + 3000 =
    // 21000. At 1.0 % the 2500000 gives 25000 in 144, which is 4000 above the ceiling and so the
    // reduction in 152. The 10000 in 44 stays below it and gives none.
    const std::pair<int, double> full[] = {{12, 12000}, {20, 4000}, {21, 2000}, {22, 6000}, {32, 0},
                                           {34, 3000},  {35, 21000}, {45, 1.0},  {44, 10000}, {144, 25000},
                                           {52, 0},     {152, 4000}};
    for (const auto& [no, value] : full)
        EXPECT_DOUBLE_EQ(r.get(p3(no)), value) << no;
    EXPECT_EQ(r.str(p3(41)), "X");
    EXPECT_NE(r.str(p3(139)).index("takregeln"), RW_NPOS);

    // Half rate, no spouse, a ceiling at its floor and the reduction split by owner share.
    setOwnTax(r, {{900005002, 50000}, {900005001, 0}, {900000049, 0}, {900000050, 0}, {900005121, 2000000},
                  {900000107, 0}, {900000133, 100}});
    r.set(102000130, 0);
    // Emptying the path takes the spouse out of the household, so 22 falls from 6000 to 0 at the
    // next recalculation.
    r.text(SpousePath, "");
    page.recalculate();
    // 4 % of 50000 would be 2000, but the ceiling never goes below 2800 here. The tax is 0.5 % of
    // 2000000 = 10000, and 10000 - 2800 = 7200 is the reduction.
    const std::pair<int, double> half[] = {{22, 0},    {34, 0},     {35, 2800}, {45, 0.5}, {44, 10000},
                                           {144, 0},   {52, 7200},  {152, 0},   {61, 7200}, {62, 7200}};
    for (const auto& [no, value] : half)
        EXPECT_DOUBLE_EQ(r.get(p3(no)), value) << no;
    EXPECT_EQ(r.str(p3(42)), "X");
    EXPECT_EQ(r.str(p3(139)), "");
}

TEST(FamPropertyTax, WithoutTaxCalculationOnlyTheRateFollowsTheReturn)
{
    FamData r;
    // This mark in INK1 selects the half rate: page 3 then has its X in 42 and not in 41. That and
    // the amount in 140 are filled in even though the calculation stops with a message.
    r.text(102000931, "X");
    r.set(102000130, 900000);
    CFAM_3 page(&r.list(), Page3, 1);
    page.calcPropertyTaxCap();
    EXPECT_EQ(r.str(p3(41)), "");
    EXPECT_EQ(r.str(p3(42)), "X");
    EXPECT_DOUBLE_EQ(r.get(p3(140)), 900000);
    ASSERT_EQ(r.mainWindow.boxes.size(), 1u);
    EXPECT_NE(r.mainWindow.boxes[0].text.index("Ingen skatteberäkning"), RW_NPOS);
}

TEST(FamPropertyTax, OwnerSharesAboveHundredAreRefused)
{
    FamData r;
    r.set(p3(71), 1000);
    r.set(p3(81), 1000);
    CFAM_3 page(&r.list(), Page3, 1);
    r.set(p3(70), 40);
    page.fieldChanged(p3(70));
    // A share of 40 % of 1000 gives 400. This valid state is set up first so that the refusal
    // below has something to clear.
    EXPECT_DOUBLE_EQ(r.get(p3(72)), 400);
    // 40 + 70 = 110 is above 100. The refusal clears every share and the amounts derived from
    // them, not just the entry that went too far.
    r.set(p3(80), 70);
    page.fieldChanged(p3(80));
    for (int no : {60, 70, 80, 72, 82})
        EXPECT_DOUBLE_EQ(r.get(p3(no)), 0) << no;
    ASSERT_EQ(r.mainWindow.boxes.size(), 1u);
    EXPECT_EQ(r.mainWindow.boxes[0].text, "Summan av procentsatserna får inte överstiga 100");
}

namespace {

constexpr int p4(int no) { return Page4 * 1000 + no; }

} // namespace

TEST(FamWealthTax, ChargeAboveTheThresholdInWholeThousands)
{
    struct Case {
        const char* name;
        double civilStatus;
        double charge;
    };
    // The amount above the threshold is cut to whole thousands and charged at 1.5 %. Jointly
    // taxed: 4512345 - 3000000 gives 1512000 and 22680. Single or estate: 4512345 - 1500000 gives
    // 3012000 and 45180.
    const Case cases[] = {{"jointly taxed", 1, 22680}, {"single", 0, 45180}, {"estate", 2, 45180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FamData r;
        r.mainWindow.taxpayer.civilstand = c.civilStatus;
        r.set(102000070, 4512345);
        r.set(102000130, 500000);
        r.set(310010060, 50);
        CFAM_4 page(&r.list(), Page4, 1);
        page.calcFamilyWealthTax();
        EXPECT_DOUBLE_EQ(r.get(p4(12)), 4512345);
        EXPECT_DOUBLE_EQ(r.get(p4(100)), 500000);
        EXPECT_DOUBLE_EQ(r.get(p4(22)), 500000);
        EXPECT_DOUBLE_EQ(r.get(p4(32)), c.charge);
        // The property's part of the charge follows its share of the assets, about 2513 when
        // jointly taxed. The tolerance allows for rounding to whole kronor.
        EXPECT_NEAR(r.get(p4(34)), c.charge * 500000 / 4512345, 0.5);
    }
}

TEST(FamWealthTax, ReductionSplitAndItsZeroDivisor)
{
    FamData r;
    r.mainWindow.taxpayer.civilstand = 1;
    // The spouse's saved FAM holds a property on page 3 and the family's charge on page 2.
    const RWCString spouse = r.saveReturn("make", Spouse);
    // The saved file is edited in place, since these amounts belong to the spouse's own return. It
    // has to happen before the page below reads the file.
    r.engine.engine->rewriteLinkedReturn(spouse, [](CForm2Dlist& l, std::int32_t) {
        CVtForm f(&l, 0, 0);
        f.setFieldValue(310010052, 100, 1);
        f.setFieldValue(310010044, 3000, 1);
        f.setFieldValue(310010045, 50, 1);
        f.setFieldValue(310010040, 800000, 1);
        f.setFieldValue(102000070, 1000000, 1);
        return true;
    });
    r.text(SpousePath, spouse.data());
    r.set(102000070, 3000000);
    r.set(310010052, 2000);
    r.set(310005040, 30000);
    r.set(310005050, 10000);
    CFAM_4 page(&r.list(), Page4, 1);
    // A leftover value in the result field, to show that a result of 0 is really written.
    r.set(p4(35), 99);
    page.calcFamilyWealthTax();
    EXPECT_DOUBLE_EQ(r.get(p4(12)), 4000000) << "the spouse's assets count";
    // Together the assets are 3000000 + 1000000, so 1000000 lies above the joint threshold and 1.5
    // % of it is 15000.
    EXPECT_DOUBLE_EQ(r.get(p4(32)), 15000);
    EXPECT_DOUBLE_EQ(r.get(p4(44)), 400000) << "the spouse's property: 50 % of 800 000";
    EXPECT_DOUBLE_EQ(r.get(p4(40)), 2000);
    // The reduction is split in proportion to 30000 and 10000 on page 2: 30000 of 40000 is 75 %,
    // and the remaining 25 % goes to 70.
    EXPECT_DOUBLE_EQ(r.get(p4(60)), 75);
    EXPECT_DOUBLE_EQ(r.get(p4(70)), 25);
    EXPECT_DOUBLE_EQ(r.get(p4(22)), 0) << "no owned share";
    EXPECT_DOUBLE_EQ(r.get(p4(35)), 0) << "2000 / 400000 x 0";
    r.set(310010060, 100);
    r.set(102000130, 1000000);
    // Reporting a change on this field is enough to run the calculation again with the new share
    // and property value.
    page.fieldChanged(p4(100));
    // The property is 1000000 of 4000000 in assets, so a quarter of the 15000 falls on it. 2000 /
    // 400000 of that is 18.75, the figure expected in 35.
    EXPECT_DOUBLE_EQ(r.get(p4(52)), 3750);
    EXPECT_NEAR(r.get(p4(35)), 2000 / 400000.0 * 3750, 0.5);
    EXPECT_NEAR(r.get(p4(62)), 0.75 * r.get(p4(35)), 0.5);

    // Without a divisor the result is 0, not the figure of the last run.
    r.text(SpousePath, "");
    page.calcFamilyWealthTax();
    EXPECT_DOUBLE_EQ(r.get(p4(51)), 0);
    EXPECT_DOUBLE_EQ(r.get(p4(35)), 0);
}
