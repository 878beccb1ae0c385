/*
 * Drives the dialogs opened from INK1 page 1 with scripted input. A test hands its script to
 * answerer.onDialog and then calls fieldChanged on the field that opens the dialog, so the script
 * has to be registered first. When fieldChanged returns, the dialog is closed and the test reads
 * from the return what OK stored, or checks that closing without OK stored nothing.
 */
#include "returnforms/main/INK1.h"
#include "returnforms/main/INK1Dialogs.h"

#include "returnforms/testing/ReturnData.h"
#include "kit/gui/testing/GuiTest.h"

#include <gtest/gtest.h>

using ink1::p1;
using kit::DialogProbe;

namespace {

class Ink1DialogsTest : public kit::gui::testing::GuiTest {
protected:
    returntest::ReturnData r;
    C1_1 page{&r.list(), ink1::Page1, 1};
    static void enter(DialogProbe& p, int id, const char* text)
    {
        // Selecting everything first makes the typed text replace what the dialog showed, not add
        // to it.
        p.focus(id);
        p.key("Ctrl+A");
        p.type(text);
    }
    static void ok(DialogProbe& p)
    {
        // Moving the focus to OK first leaves the field just typed in, as a user's click would.
        p.focus(1);
        p.press(1);
    }
};

TEST_F(Ink1DialogsTest, TravelDeduction)
{
    r.set(p1(10), 300000);
    answerer.onDialog(
        [](DialogProbe& p) {
            enter(p, 103, "200");
            enter(p, 104, "30");
            ok(p);
            EXPECT_TRUE(p.closed());
        },
        "Reseavdrag");
    page.fieldChanged(p1(971));
    EXPECT_DOUBLE_EQ(r.get(p1(36)), 200);
    // 200 × 30 ÷ 10 × 18; with the petrol box ticked the factor is 9, as in the next test.
    EXPECT_DOUBLE_EQ(r.get(p1(14)), 10800);
    // Only the part of the travel cost above 7000 is deducted: 300000 − (10800 − 7000).
    EXPECT_DOUBLE_EQ(r.get(p1(960)), 296200);
    EXPECT_EQ(r.enabledState(p1(14)), 0);

    // A recomputation keeps the travel amount: it is the user's.
    page.recalculateQuiet();
    EXPECT_DOUBLE_EQ(r.get(p1(14)), 10800);
}

TEST_F(Ink1DialogsTest, CompanyCarBoxesExcludeEachOtherPerRoute)
{
    r.text(p1(918), "X");
    r.text(p1(919), "X");
    r.set(p1(36), 100);
    r.set(p1(37), 10);
    answerer.onDialog([](DialogProbe& p) {
        EXPECT_FALSE(p.isChecked(125)); // both in the return: only diesel shows
        EXPECT_TRUE(p.isChecked(180));
        p.check(139, true);
        p.check(138, true); // diesel on route 2 clears its petrol
        EXPECT_FALSE(p.isChecked(139));
        p.check(125, true); // petrol on route 1 clears its diesel
        EXPECT_FALSE(p.isChecked(180));
        ok(p);
    });
    page.fieldChanged(p1(971));
    // Petrol on route 1 is stored in 918 and diesel on route 2 in 921; 919, ticked at the start,
    // has to be emptied again.
    EXPECT_EQ(r.str(p1(918)), "X");
    EXPECT_EQ(r.str(p1(919)), "");
    EXPECT_EQ(r.str(p1(921)), "X");
    EXPECT_DOUBLE_EQ(r.get(p1(14)), 900); // 100 × 10 ÷ 10 × 9 (petrol)
}

TEST_F(Ink1DialogsTest, InterestIncomeGreysCollectedAmountsAndSetsTheExplicitZero)
{
    r.attach(265, 1);
    answerer.onDialog(
        [](DialogProbe& p) {
            EXPECT_FALSE(p.isEnabled(103)); // from FR
            EXPECT_TRUE(p.isEnabled(106));
            EXPECT_FALSE(p.isChecked(125));
            enter(p, 106, "4000");
            p.check(125, true);
            ok(p);
        },
        "I-ränta");
    page.fieldChanged(p1(972));
    EXPECT_DOUBLE_EQ(r.get(p1(902)), 4000);
    // Ticking 125 marks field 41 as a declared zero, which its value alone could not tell from an
    // empty field.
    EXPECT_EQ(r.form().isExplicitZero(p1(41), 1), 1);
    // Typed in the dialog: a recomputation without K10 keeps it.
    page.recalculateQuiet();
    EXPECT_DOUBLE_EQ(r.get(p1(902)), 4000);

    // Closed without OK: nothing changes.
    answerer.onDialog([](DialogProbe& p) {
        p.check(125, false);
        p.key("Escape");
    });
    page.fieldChanged(p1(972));
    EXPECT_EQ(r.form().isExplicitZero(p1(41), 1), 1);
}

TEST_F(Ink1DialogsTest, InterestExpenseAndSicknessCompensation)
{
    answerer.onDialog(
        [](DialogProbe& p) {
            enter(p, 103, "2500");
            ok(p);
        },
        "U-ränta");
    page.fieldChanged(p1(973));
    EXPECT_DOUBLE_EQ(r.get(p1(917)), 2500);
    EXPECT_DOUBLE_EQ(r.get(p1(51)), 2500);

    answerer.onDialog(
        [](DialogProbe& p) {
            enter(p, 103, "1234");
            ok(p);
        },
        "Sjuk- eller aktivitetsersättning");
    page.fieldChanged(p1(980));
    EXPECT_DOUBLE_EQ(r.get(p1(981)), 1234);
    answerer.onDialog([](DialogProbe& p) {
        enter(p, 103, "9");
        // Button 2 closes without storing: the 9 is dropped and 1234 stays.
        p.focus(2);
        p.press(2);
    });
    page.fieldChanged(p1(980));
    EXPECT_DOUBLE_EQ(r.get(p1(981)), 1234);
    EXPECT_TRUE(r.mainWindow.boxes.empty());
}

} // namespace
