/*
 * Tests what a recomputation of INK1 page 1 collects from other forms, which fields it greys, and
 * how the totals follow. The tests attach forms to a fresh return, fill their fields by number,
 * run recalc() and read the result from page 1. For the totals, updateTotals is called on its own
 * with the recalculating flag set first. Two kinds of marks decide whether an amount survives or
 * counts: user entered, which protects a typed value, and explicit zero, which tells a declared 0
 * from an empty field.
 */
#include "returnforms/main/INK1.h"

#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using ink1::p1;
using ink1::p2;

namespace {

class Ink1Page1Test : public ::testing::Test {
protected:
    returntest::ReturnData r;
    int recalc()
    {
        // The page object lives for one run only, so a second run sees nothing but what the return
        // holds.
        C1_1 page(&r.list(), ink1::Page1, 1);
        return page.recalculateQuiet();
    }
};

// Each case attaches its forms to INK1 nr 1 (attachment number 1), recomputes page 1 and checks the
// collected fields and that they are greyed; then the forms are removed again and every one of those
// fields must be empty and open for entry.
struct Collection {
    const char* name;
    std::function<void(returntest::ReturnData&)> attach;
    std::map<int, double> expected;
};

TEST_F(Ink1Page1Test, CollectionsFromAttachmentsAndTheirRemoval)
{
    const Collection cases[] = {
        {"SB1 boxes in their order",
         [](returntest::ReturnData& r) {
             int a = r.attach(540, 1);
             r.text(540000008, "X", a);
             r.text(540000017, "X", a); // counts only toward 016
             r.set(540000077, 1200, a);
             a = r.attach(540, 0);      // attached or not, every SB1 counts
             r.text(540000014, "X", a);
             r.set(540000077, 300, a);
         },
         {{p1(16), 1200}, {p1(18), 300}}},
        {"SB2 combinations",
         [](returntest::ReturnData& r) {
             const int a = r.attach(542, 1);
             // The pair of boxes decides both source and target: 91 with 94 sends field 79 (22) to
             // 17, while 93 with 95 sends field 78 (33) to 14.
             r.text(542000091, "X", a);
             r.text(542000094, "X", a);
             r.set(542000078, 11, a);
             r.set(542000079, 22, a);
             const int b = r.attach(542, 1);
             r.text(542000095, "X", b);
             r.text(542000093, "X", b);
             r.set(542000078, 33, b);
         },
         {{p1(17), 22}, {p1(14), 33}}},
        {"KL sums with the own-amount rule",
         [](returntest::ReturnData& r) {
             r.set(p1(10), 260000);
             const int a = r.attach(535, 1);
             r.set(535000033, 260000, a);
             r.set(535000028, 4000, a);
             // Fields 28 and 31 go to the same target: 4000 + 6000 = 10000 in field 13.
             r.set(535000031, 6000, a);
             r.set(535000041, 100, a);
             r.set(535000034, 7, a);
             const int b = r.attach(535, 1);
             r.set(535000033, 10000, b);
             r.set(535000034, 1000, b); // 925 reads the first KL only
         },
         {{p1(11), 0}, {p1(13), 10000}, {p1(21), 100}, {p1(925), 7}}},
        {"T1 and T2",
         [](returntest::ReturnData& r) {
             r.set(235000022, 500, r.attach(235, 1));
             r.set(220000028, 70, r.attach(220, 1));
         },
         {{p1(28), 570}}},
        {"K10 with the alternative rule",
         [](returntest::ReturnData& r) {
             const int k = r.attach(205, 1);
             r.text(205005007, "X", k);
             r.set(205000033, 90000, k);
             r.set(205005063, 120000, k);
             r.set(205000022, 1, k);
             r.set(205005052, 5000, k);
             r.set(205010024, 300, k);
         },
         {{p1(902), 80000}}},
        {"K10A, K12 and K4",
         [](returntest::ReturnData& r) {
             const int a = r.attach(207, 1);
             r.set(207000033, 900, a);
             r.set(206000016, 40, r.attach(206, 1));
             const int k4 = r.attach(225, 1);
             r.set(225015222, 3000, k4);
             r.set(225015223, 200, k4);
         },
         {{p1(909), 900}, {p1(906), 40}, {p1(904), 3000}, {p1(912), 200}}},
        {"K1 and K3",
         [](returntest::ReturnData& r) {
             const int k1 = r.attach(160, 1);
             r.set(160000045, 15000, k1);
             r.set(160000046, 2500, k1);
             r.set(110000033, 4200, r.attach(110, 1));
         },
         {{p1(45), 15000}, {p1(55), 2500}, {p1(46), 4200}}},
        {"FR and BRN",
         [](returntest::ReturnData& r) {
             const int fr = r.attach(265, 1);
             r.set(265000130, 100, fr);
             r.set(265005197, 20, fr);
             r.set(265000131, 5, fr);
             r.set(265010086, 40, fr);
             r.set(265010111, 2000000, fr);
             r.set(265010112, 100000, fr);
             // BRN adds to what FR gave: 100 + 20 + 3 = 123 in 907, 40 + 4 = 44 in 917 and 5 + 1 =
             // 6 in 908.
             const int brn = r.attach(589, 1);
             r.set(589000151, 3, brn);
             r.set(589000052, 1, brn);
             r.set(589000201, 4, brn);
         },
         {{p1(907), 123}, {p1(917), 44}, {p1(908), 6}, {p1(71), 2000000}, {p1(75), 100000}}},
    };
    for (const Collection& c : cases) {
        SCOPED_TRACE(c.name);
        returntest::ReturnData& rd = r;
        // Field 71 depends on the civil status, so the FR case needs a fixed one.
        rd.mainWindow.taxpayer.civilstand = 0;
        c.attach(rd);
        // enabledState is judged from the recorded commands; clearing them first makes sure that
        // the greying seen below comes from this run.
        rd.mainWindow.commands.clear();
        recalc();
        for (const auto& [id, value] : c.expected) {
            EXPECT_DOUBLE_EQ(rd.get(id), value) << id;
            // The seven fields named here report -1, neither greyed (0) nor open (1); the other
            // collected fields are greyed.
            EXPECT_EQ(rd.enabledState(id), id == p1(902) || id == p1(904) || id == p1(906) || id == p1(907) ||
                                                   id == p1(909) || id == p1(912) || id == p1(917)
                                               ? -1
                                               : 0)
                << id;
        }
        // Every form but INK1 goes again.
        for (int formNo : {540, 542, 535, 235, 220, 205, 207, 206, 225, 160, 110, 265, 589})
            while (int n = rd.list().lastInstance(formNo))
                rd.list().removeForm(formNo, n);
        // Without this the greying from the run with the forms attached could be taken for the
        // result of the run without them.
        rd.mainWindow.commands.clear();
        recalc();
        for (const auto& [id, value] : c.expected) {
            EXPECT_DOUBLE_EQ(rd.get(id), 0.0) << id << " stale after removal";
            // Both -1 and 1 will do: the field must just not stay greyed once its source is gone.
            EXPECT_NE(rd.enabledState(id), 0) << id;
        }
        // All cases share one return, and the KL case fills field 10 of INK1 itself, which
        // removing the attachments does not undo.
        rd.set(p1(10), 0);
    }
    EXPECT_TRUE(r.mainWindow.boxes.empty());
}

TEST_F(Ink1Page1Test, AmountsTheUserTypedStayWhenNothingIsAttached)
{
    C1_1 page(&r.list(), ink1::Page1, 1);
    for (int no : {16, 71, 46}) {
        page.setFieldValue(p1(no), 1000 + no);
        // Reporting the change is what makes the amount the user's. A collected amount without its
        // form is emptied, as the test above shows, while these must stay.
        page.fieldChanged(p1(no));
    }
    page.recalculateQuiet();
    for (int no : {16, 71, 46})
        EXPECT_DOUBLE_EQ(r.get(p1(no)), 1000 + no) << no;
}

TEST_F(Ink1Page1Test, K10AlternativeFeedsTheServiceIncome)
{
    const int k = r.attach(205, 1);
    r.text(205005007, "X", k);
    r.set(205000033, 90000, k);
    r.set(205005063, 120000, k);
    r.set(205000022, 1, k);
    r.set(205005052, 5000, k);
    r.set(227000016, 10, r.attach(227, 0)); // K4C counts wherever it is
    r.set(196010073, 7, r.attach(196, 1));
    recalc();
    EXPECT_DOUBLE_EQ(r.get(p1(902)), 80000);
    // 5000 from K10, 10 from K4C and 7 from form 196 are added together.
    EXPECT_DOUBLE_EQ(r.get(p1(29)), 5017);
}

TEST_F(Ink1Page1Test, WealthThresholdByCivilStatus)
{
    const int fr = r.attach(265, 1);
    r.text(265000152, "X", fr);
    r.set(265010113, 2000000, fr);
    r.set(265010111, 2000000, fr);
    r.set(265010112, 50000, fr);
    for (auto [civil, expected] : {std::pair{1.0, 0.0}, std::pair{0.0, 2000000.0}}) {
        r.mainWindow.taxpayer.civilstand = civil;
        // Field 71 is emptied so that neither round sees the other's result. With the same FR
        // amounts, status 1 gives nothing and status 0 the full 2000000.
        r.set(p1(71), 0);
        recalc();
        EXPECT_DOUBLE_EQ(r.get(p1(71)), expected) << civil;
    }
}

TEST_F(Ink1Page1Test, Totals)
{
    struct Case {
        const char* name;
        std::map<int, double> in;
        double service;
        double capital;
    };
    // Travel counts above 7000: 300000 − 3800. Other costs count above 1000, so 800 deducts
    // nothing and 1200 deducts 200. Own income of 1500 replaces the pre-printed 1000 before 100 is
    // taken off, and costs without income stop at 0. In the capital case 56 also counts above 1000
    // only, 1500 giving 500, so the result is 3400.
    const Case cases[] = {
        {"travel above 7000", {{10, 300000}, {14, 10800}}, 296200, 0},
        {"other costs below and above 1000", {{10, 1000}, {18, 800}}, 1000, 0},
        {"other costs 1200", {{10, 1000}, {18, 1200}}, 800, 0},
        {"own amount wins", {{10, 1000}, {11, 1500}, {16, 100}}, 1400, 0},
        {"never negative", {{16, 5000}}, 0, 0},
        {"capital", {{44, 5000}, {54, 1000}, {907, 300}, {50, 400}, {56, 1500}}, 0, 5000 - 1000 + 300 - 400 - 500},
    };
    for (const Case& c : cases) {
        // One return serves all cases, so every input that some case uses is set to 0 before the
        // next one is stored.
        for (int no : {10, 11, 14, 16, 18, 44, 54, 907, 50, 56})
            r.set(p1(no), 0);
        for (const auto& [no, v] : c.in)
            r.set(p1(no), v);
        // Interest income is entered through its dialog, which marks it as the user's.
        r.form().setUserEnteredOfInstance(p1(907), 1, 1);
        C1_1 page(&r.list(), ink1::Page1, 1);
        // Set by hand because updateTotals is called here without recalculateQuiet around it.
        page.setRecalculating(1);
        page.updateTotals();
        EXPECT_DOUBLE_EQ(r.get(p1(960)), c.service) << c.name;
        EXPECT_DOUBLE_EQ(r.get(p1(955)), c.service) << c.name;
        EXPECT_DOUBLE_EQ(r.get(p1(961)), c.capital) << c.name;
    }
}

TEST_F(Ink1Page1Test, InterestEqualToThePrePrintedValueLeavesTheOwnFieldEmpty)
{
    r.set(p1(40), 500);
    r.set(p1(907), 500);
    // The mark keeps the amount in 907 although no attached form supplies it. At 500 it equals the
    // pre-printed field 40 and 41 stays empty; at 600 it differs and is copied to 41.
    r.form().setUserEnteredOfInstance(p1(907), 1, 1);
    C1_1 page(&r.list(), ink1::Page1, 1);
    page.setRecalculating(1);
    page.updateTotals();
    EXPECT_DOUBLE_EQ(r.get(p1(41)), 0);
    r.set(p1(907), 600);
    page.updateTotals();
    EXPECT_DOUBLE_EQ(r.get(p1(41)), 600);
}

TEST_F(Ink1Page1Test, PrePrintedGainsSetAsideMakeExplicitZeros)
{
    C1_1 page(&r.list(), ink1::Page1, 1);
    page.setFieldValue(p1(44), 5000);
    page.setFieldText(p1(47), "X");
    page.fieldChanged(p1(47));
    EXPECT_DOUBLE_EQ(r.get(p1(45)), 0);
    // The value 0 checked above would also fit an empty field; the mark shows that the box
    // declared a zero. It is set only where there is a pre-printed amount to set aside, and goes
    // when the box is cleared.
    EXPECT_EQ(page.isExplicitZero(p1(45)), 1);
    EXPECT_EQ(page.isExplicitZero(p1(55)), 0); // 054 is empty
    page.setFieldText(p1(47), "");
    page.fieldChanged(p1(47));
    EXPECT_EQ(page.isExplicitZero(p1(45)), 0);
}

TEST_F(Ink1Page1Test, IdentityRatesAndEstate)
{
    auto& tp = r.mainWindow.taxpayer;
    tp.kommun = "EXEMPELKOMMUN";
    tp.personalNo = "640823-3234";
    tp.namn = "Anna Exempel";
    tp.postnummer = "10005";
    tp.postort = "EXEMPELSTAD";
    tp.kommunalskatt = 31.55;
    tp.kyrkoavgift = 1.1;
    tp.begravningsavgift = 0.25;
    recalc();
    EXPECT_EQ(r.str(p1(5)), "EXEMPELKOMMUN");
    EXPECT_EQ(r.str(p1(6)), "640823-3234");
    EXPECT_EQ(r.str(p1(9)), "10005 EXEMPELSTAD");
    EXPECT_DOUBLE_EQ(r.get(p1(950)), 31.55);
    // Church and burial fee share one field: 1.1 + 0.25.
    EXPECT_DOUBLE_EQ(r.get(p1(951)), 1.35);
    // Status codes 2 and 4 are both estates, which pay neither fee although the taxpayer record
    // still holds both rates.
    for (double estate : {2.0, 4.0}) {
        tp.civilstand = estate;
        recalc();
        EXPECT_DOUBLE_EQ(r.get(p1(951)), 0.0) << estate;
    }
    EXPECT_TRUE(r.mainWindow.boxes.empty());
}

} // namespace
