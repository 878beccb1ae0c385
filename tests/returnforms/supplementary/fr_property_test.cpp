// FR page 1's properties and page 4's household: box 152's default, the damping initialisation once
// per instance (keeping what a return holds), the damping dialog on request, the property values, the
// period check, and page 4 from the own, the spouse's and the children's returns.

#include "FrFixture.h"

#include "kit/gui/testing/GuiTest.h"
#include "kit/ui/testing/ScriptedAnswerer.h"

#include <gtest/gtest.h>

using namespace fr;
using kit::testing::ScriptedAnswerer;

namespace {

class FrPropertyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::gui::testing::ensureOffscreenApplication();
        r.mainWindow.activeFormWindow = &window;
    }

    static void type(CVtForm& page, int fieldId, double value)
    {
        page.setFieldValue(fieldId, value);
        page.fieldChanged(fieldId);
    }
    static void typeText(CVtForm& page, int fieldId, const char* text)
    {
        page.setFieldText(fieldId, text);
        page.fieldChanged(fieldId);
    }

    frtest::FrData r;
    forms::testing::FakeFormWindow window;
};

TEST_F(FrPropertyTest, BoxOneFiftyTwoByOptionAndCivilStatus)
{
    struct Case {
        int option;
        double civilStatus; // 0 single, 1 married, 2 estate
        const char* expected;
    };
    const Case cases[] = {{0, 0, "X"}, {1, 0, ""}, {0, 1, ""}, {0, 2, "X"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + " " + std::to_string(c.civilStatus));
        r.settings->setInt(OptionNoWealthTransfer, c.option);
        r.mainWindow.taxpayer.civilstand = c.civilStatus;
        const int n = r.addFr();
        CFR_1 page(&r.list(), Page1, n);
        page.recalculate();
        EXPECT_EQ(r.str(p1(152), n), c.expected);
        // Typed by the user, it stays.
        typeText(page, p1(152), "X");
        r.settings->setInt(OptionNoWealthTransfer, 1);
        page.recalculate();
        EXPECT_EQ(r.str(p1(152), n), "X");
    }
}

TEST_F(FrPropertyTest, DampingInitialisationRunsOnceAndKeepsWhatTheReturnHolds)
{
    // A small house whose taxation value rose from 300 000 to 600 000: the damped value 400 000.
    const int n = r.addFr();
    r.set(p1(935), 300000, n);
    r.set(p1(936), 300000, n);
    // Property 2 comes from a converted return: its taxation value stays.
    r.set(p1(14), 750000, n);
    r.set(p1(937), 500000, n);
    r.set(p1(938), 100000, n);
    r.text(p1(6), "20060101-20061231", n);
    r.set(p1(8), 50, n);
    r.set(p1(9), 100, n);
    CFR_1 page(&r.list(), Page1, n);
    page.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p1(7), n), 400000);
    EXPECT_DOUBLE_EQ(r.get(p1(803), n), 400000);
    EXPECT_DOUBLE_EQ(r.get(p1(14), n), 750000);
    EXPECT_DOUBLE_EQ(r.get(p1(813), n), 533333);
    EXPECT_EQ(r.str(DampingDone, n), "1");
    EXPECT_DOUBLE_EQ(r.get(p1(10), n), 200000); // value for 2007 × 50 %
    EXPECT_DOUBLE_EQ(r.get(p1(916), n), 200000);
    // Once per instance: a changed old value is not damped again by a recalculation.
    r.set(p1(935), 100000, n);
    r.set(p1(7), 0, n);
    page.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p1(7), n), 0);
}

TEST_F(FrPropertyTest, DampingOnRequestWritesBackOnlyOnOk)
{
    const int n = r.addFr();
    r.text(DampingDone, "1", n);
    r.set(p1(25), 900000, n);
    r.set(p1(939), 300000, n);
    r.set(p1(940), 300000, n);
    r.text(p1(34), "1998", n);
    CFR_1 page(&r.list(), Page1, n);
    {
        ScriptedAnswerer ask;
        ask.completeDialog(false);
        type(page, p1(932), 0);
    }
    EXPECT_DOUBLE_EQ(r.get(p1(25), n), 900000);
    EXPECT_DOUBLE_EQ(r.get(p1(823), n), 0);
    // With an old value the wealth counts the value for 2007, which only the dialog fills.
    EXPECT_DOUBLE_EQ(r.get(p1(33), n), 0);
    {
        ScriptedAnswerer ask;
        ask.completeDialog(true);
        type(page, p1(932), 0);
    }
    EXPECT_DOUBLE_EQ(r.get(p1(25), n), 400000);
    EXPECT_DOUBLE_EQ(r.get(p1(823), n), 400000);
    EXPECT_DOUBLE_EQ(r.get(p1(939), n), 300000);
    EXPECT_DOUBLE_EQ(r.get(p1(940), n), 300000);
    EXPECT_EQ(r.str(p1(822), n), "0");
    EXPECT_DOUBLE_EQ(r.get(p1(33), n), 400000);
    EXPECT_DOUBLE_EQ(r.get(p1(900), n), 400000);
}

TEST_F(FrPropertyTest, PropertyValuesAndPeriods)
{
    struct Case {
        const char* what;
        int k;
        const char* period;
        double value, numerator, denominator;
        double wealth, taxBase;
    };
    const Case cases[] = {
        {"held the whole year, half owned", 0, "20060101-20061231", 1000000, 50, 100, 500000, 500000},
        {"sold at midsummer: no wealth, half a year's base", 1, "20060101-20060630", 1200000, 0, 0, 0, 600000},
        {"no denominator counts the whole value", 2, "", 800000, 30, 0, 800000, 800000},
        {"property 5", 4, "20060101-20061231", 100000, 100, 100, 100000, 100000},
    };
    const int n = r.addFr();
    r.text(DampingDone, "1", n);
    CFR_1 page(&r.list(), Page1, n);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Property& p = Properties[c.k];
        r.text(p.period, c.period, n);
        r.set(p.numerator, c.numerator, n);
        r.set(p.denominator, c.denominator, n);
        type(page, p.value, c.value);
        EXPECT_DOUBLE_EQ(r.get(p.wealth, n), c.wealth);
        EXPECT_DOUBLE_EQ(r.get(p.taxBase, n), c.taxBase);
    }
    // Property 4 has a base but no wealth value; a share above 100 % is cut to 100.
    r.text(p1(162), "20060101-20061231", n);
    r.set(p1(165), 100, n);
    r.set(p1(163), 50000, n);
    type(page, p1(164), 150);
    EXPECT_DOUBLE_EQ(r.get(p1(164), n), 100);
    EXPECT_DOUBLE_EQ(r.get(p1(920), n), 50000);

    r.mainWindow.boxes.clear();
    typeText(page, p1(6), "2006-2006");
    ASSERT_EQ(r.mainWindow.boxes.size(), 1u);
    EXPECT_EQ(r.mainWindow.boxes[0].text, "Felaktigt datumformat. Ange datum i formatet (ÅÅÅÅMMDD-ÅÅÅÅMMDD)");
    EXPECT_EQ(r.str(p1(6), n), "");
    EXPECT_DOUBLE_EQ(r.get(p1(10), n), 500000);
    EXPECT_FALSE(CFR::periodEndsBeforeYearEnd("20060101-20061231"));
    EXPECT_TRUE(CFR::periodEndsBeforeYearEnd("20050101-20061230"));
}

TEST_F(FrPropertyTest, HouseholdFromOwnSpousesAndChildrensReturns)
{
    // The own FR: a bank account and a debt.
    const int n = r.addFr();
    r.set(p1(55), 200000, n);
    r.set(p3(87), 50000, n);
    r.set(p3(79), 10000, n);
    // The spouse's and the child's returns, each with an FR attached to its INK1.
    auto returnWith = [](double bank, double shares) {
        return [bank, shares](CForm2Dlist& list) {
            list.addForm(form::INK1, 1, 1, 0, 1, 0);
            list.addForm(form::FR, 1, 2, 1, 1, 0);
            CUxForm f(&list, Page1, 1);
            f.setFieldValue(p1(55), bank, 1);
            f.setFieldValue(p2(199), shares, 1);
        };
    };
    r.writePage(310000, {{6, returntest::Txt}, {9, returntest::Txt}, {12, returntest::Txt}, {15, returntest::Txt},
                         {18, returntest::Txt}, {21, returntest::Txt}, {24, returntest::Txt}});
    const RWCString spouse = r.file("make.dk7");
    const RWCString child = r.file("barn.dk7");
    const RWCString lastYear = r.file("gammal.dk7");
    r.engine.returns[spouse.data()] = {20074, returnWith(1000000, 2500000)};
    r.engine.returns[child.data()] = {20074, returnWith(30000, 0)};
    r.engine.returns[lastYear.data()] = {20064, returnWith(999, 999)};

    CFR_4 page(&r.list(), Page4, n);
    r.set(p4(35), 7, n); // typed into the spouse's column
    page.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p4(34), n), 200000);
    EXPECT_DOUBLE_EQ(r.get(p4(114), n), 40000);
    EXPECT_DOUBLE_EQ(r.get(p4(124), n), 10000);
    EXPECT_DOUBLE_EQ(r.get(p4(164), n), 150000);
    EXPECT_DOUBLE_EQ(r.get(p4(35), n), 7);
    EXPECT_DOUBLE_EQ(r.get(p4(171), n), 3000000);
    EXPECT_DOUBLE_EQ(r.get(p4(172), n), 0);

    // The box set but no spouse file named anywhere: column 2 keeps what was typed.
    r.text(p4(901), "X", n);
    page.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p4(35), n), 7);

    r.text(102000943, spouse.data(), 1);
    r.attach(form::FAM, 0, 1);
    r.text(310000009, child.data(), 1);
    r.text(310000012, lastYear.data(), 1);
    r.text(310000015, r.file("saknas.dk7").data(), 1);
    r.text(p4(902), "X", n);
    page.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p4(35), n), 1000000);
    EXPECT_DOUBLE_EQ(r.get(p4(55), n), 2500000);
    EXPECT_DOUBLE_EQ(r.get(p4(36), n), 30000);
    EXPECT_DOUBLE_EQ(r.get(p4(170), n), 150000 + 3500000 + 30000);
    EXPECT_DOUBLE_EQ(r.get(p4(172), n), 680000);

    // A single taxpayer's threshold; a typed child's amount counts at once when the box is off.
    r.mainWindow.taxpayer.civilstand = 0;
    r.text(p4(902), "", n);
    page.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p4(171), n), 1500000);
    type(page, p4(36), 100000);
    EXPECT_DOUBLE_EQ(r.get(p4(166), n), 100000);
    EXPECT_DOUBLE_EQ(r.get(p4(172), n), 150000 + 3500000 + 100000 - 1500000);
}

} // namespace

#include "returnforms/main/INK1.h"

namespace {

TEST_F(FrPropertyTest, Ink1CollectsFromTheFr)
{
    const int n = r.addFr();
    r.text(DampingDone, "1", n);
    CFR_1 page1(&r.list(), Page1, n);
    CFR_2 page2(&r.list(), Page2, n);
    CFR_3 page3(&r.list(), Page3, n);
    r.text(Withhold30, "X", n);
    type(page1, p1(71), 1000);
    type(page1, p1(50), 4000000);
    type(page2, p2(4), 500);
    type(page3, p3(2), 700);
    type(page3, p3(3), 200000);
    // Married, with 152 empty: the wealth goes to INK1 whatever its size.
    page1.recalculate();
    EXPECT_EQ(r.str(p1(152), n), "");
    C1_1 ink1(&r.list(), ink1::Page1, 1);
    ink1.recalculate();
    EXPECT_DOUBLE_EQ(r.get(102000907), 1500);
    EXPECT_DOUBLE_EQ(r.get(102000908), 300 + 150);
    EXPECT_DOUBLE_EQ(r.get(102000917), 700);
    EXPECT_DOUBLE_EQ(r.get(102000071), 4000000);
    EXPECT_DOUBLE_EQ(r.get(102000075), 200000);
}

} // namespace

#include "dialogs/DampingRule.h"

namespace {

TEST_F(FrPropertyTest, SpecialAssessmentReadsAndWritesTheRowsFields)
{
    const int n = r.addFr();
    const SpecialFields fields{p1(946), p1(947), p1(948), n};
    r.set(p1(946), 200000, n);
    r.set(p1(947), 260000, n);
    EXPECT_DOUBLE_EQ(specialTerms(&r.list(), fields, false).s, 60000);
    EXPECT_DOUBLE_EQ(specialTerms(&r.list(), fields, false).h, 30000);
    // FR's fields count only for the small-house dialog, not for the general one (BUFH only).
    EXPECT_DOUBLE_EQ(specialTerms(&r.list(), fields, true).s, 0);
    SpecialDampingCalc special;
    special.load(&r.list(), fields);
    EXPECT_DOUBLE_EQ(special.values.year2, 60000);
    special.values.year1 = 280000;
    special.store(&r.list(), fields);
    EXPECT_DOUBLE_EQ(r.get(p1(948), n), 280000);
    // An instance that does not exist is neither read nor written.
    const SpecialFields missing{p1(946), p1(947), p1(948), n + 5};
    EXPECT_DOUBLE_EQ(specialTerms(&r.list(), missing, false).s, 0);
    special.store(&r.list(), missing);
    EXPECT_TRUE(r.mainWindow.boxes.empty());
}

} // namespace
