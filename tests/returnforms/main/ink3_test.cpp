/*
 * Checks how the INK3 pages compute their fields from typed values, from attached forms and from
 * the taxpayer's data. Most tests first store values with set, then start the computation by
 * typing a field, recalculating a page or running a menu command, and read the results back from
 * the same return. The page objects share that return's form list, so work done through one page
 * shows in the fields of another: page 1 collects the businesses into page 2, and page 2 copies
 * its result to page 1. Several tests build on the values left by their earlier steps, so the
 * order of the steps matters.
 */
#include "returnforms/main/INK3.h"

#include "core/NumberUtil.h"
#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>

using ink3::p1;
using ink3::p2;
using ink3::p4;
using returntest::Chk;
using returntest::Num;
using returntest::Txt;
using returntest::type;
using returntest::typeText;

namespace {

// A foundation's return: the program's own INK3 pages, small pages of the attachments with the
// fields INK3 reads, and INK3 instance 1 (attachment number 1) as the main form.
class Ink3Test : public ::testing::Test {
protected:
    // The four INK3 pages are the real ones; the attachments get pages with just the listed field
    // numbers and types. INK3 replaces INK1 as attachment number 1, so attach(form, 1) puts a form
    // under it, while attach(form, 0) leaves the form loose.
    void SetUp() override
    {
        namespace fs = std::filesystem;
        for (const char* f : {"190000.ctl", "190005.ctl", "190010.ctl", "190015.ctl"})
            fs::copy_file(fs::path(VT_BIN_DIR) / f, r.programFolder() / f, fs::copy_options::overwrite_existing);
        r.writePage(195000, {{13, Num}, {30, Num}});
        r.writePage(195005, {{94, Num}, {95, Num}});
        r.writePage(115000, {{6, Num}, {10, Num}, {14, Num}, {18, Num}, {20, Num}, {44, Num}, {48, Num}});
        r.writePage(545000, {{242, Num}, {244, Num}});
        r.writePage(546000, {{6, Chk}, {265, Num}, {266, Num}});
        r.writePage(199000, {{252, Num}, {254, Num}});
        r.writePage(199005, {{183, Num}, {184, Num}});
        r.writePage(197000, {{3, Txt}, {24, Num}, {25, Num}});
        r.writePage(250000, {{56, Num}, {142, Num}});
        r.writePage(250005, {{72, Num}});
        r.writePage(595000, {{7, Txt}, {47, Num}, {55, Num}, {60, Num}});
        r.form().removeForm(form::INK1, 1);
        r.list().addForm(form::INK3, 1, 1, 0, 1, 0);
        // The menu commands find the field they work on through the active window, so it must be
        // set before applyFraction runs.
        r.mainWindow.activeFormWindow = &window;
    }
    // Makes a field the current one, as if the user stood in it. A field id is the page id times
    // 1000 plus the field number, so 195005094 is field 94 on page 195005 and the division gives
    // the page.
    void at(int fieldId)
    {
        window.pageId = fieldId / 1000;
        window.instance = 1;
        window.currentFieldId = fieldId;
    }
    // Flattens a menu to "id:text|" for each item, so that ids, texts and order are compared in
    // one go and an empty menu gives "".
    static RWCString texts(const std::vector<kit::MenuItem>& items)
    {
        RWCString all;
        for (const kit::MenuItem& i : items)
            all += intToString(i.id) + ":" + i.text + "|";
        return all;
    }

    // Must stay above the pages: members are initialised in the order of declaration, and the
    // pages take r.list() in their initialisers. The pages are thus constructed before SetUp has
    // added INK3.
    returntest::ReturnData r;
    forms::testing::FakeFormWindow window;
    C3_1 page1{&r.list(), ink3::Page1, 1};
    C3_2 page2{&r.list(), ink3::Page2, 1};
    C3_4 page4{&r.list(), ink3::Page4, 1};
};

// Gains go to 018 and losses to 024, which also includes the typed 022. A field that is filled
// from attachments is disabled (state 0).
TEST_F(Ink3Test, GainsAndLossesOfTheSalesAttachments)
{
    // Nothing attached: 024 is the typed 022 and 018 stays open.
    r.set(p2(18), 50);
    type(page2, p2(22), 400);
    EXPECT_DOUBLE_EQ(r.get(p2(24)), 400);
    EXPECT_DOUBLE_EQ(r.get(p2(18)), 50);
    EXPECT_NE(r.enabledState(p2(18)), 0);

    // A BAR without "X" counts for nothing and disables nothing.
    const int unmarked = r.attach(form::BAR, 1);
    r.set(546000265, 9000, unmarked);
    page2.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p2(18)), 50);
    EXPECT_NE(r.enabledState(p2(18)), 0);

    // K6 by the sign of its result, K7 likewise when it has an amount, BAA, a marked BAR and K9 with
    // both pages.
    const int k6gain = r.attach(form::K6, 1);
    // A result of 0 counts as a gain, so 094 is read and 095 is not. The 7777 is put on the side
    // that must be ignored, here and in the K6 with a loss.
    r.set(195000030, 0, k6gain);
    r.set(195005094, 1000, k6gain);
    r.set(195005095, 7777, k6gain);
    const int k6loss = r.attach(form::K6, 1);
    r.set(195000030, -1, k6loss);
    r.set(195005094, 7777, k6loss);
    r.set(195005095, 200, k6loss);
    const int k7 = r.attach(form::K7, 1);
    r.set(115000006, 1, k7);
    // With 1 in 006 and -5 in 020 this K7 counts as a loss, so its 048 goes to 024.
    r.set(115000020, -5, k7);
    r.set(115000048, 30, k7);
    const int k7empty = r.attach(form::K7, 1); // none of its amounts filled: not counted
    r.set(115000044, 8888, k7empty);
    const int baa = r.attach(form::BAA, 1);
    r.set(545000242, 100, baa);
    r.set(545000244, 10, baa);
    const int bar = r.attach(form::BAR, 1);
    r.text(546000006, "X", bar);
    r.set(546000265, 20, bar);
    r.set(546000266, 2, bar);
    const int k9 = r.attach(form::K9, 1);
    r.set(199000252, 3, k9);
    r.set(199005183, 4, k9);
    r.set(199000254, 5, k9);
    r.set(199005184, 6, k9);
    // A K6 with parent 0 does not belong to INK3, so its 99999 must not reach 018.
    const int loose = r.attach(form::K6, 0);
    r.set(195005094, 99999, loose);
    page2.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p2(18)), 1000 + 100 + 20 + 3 + 4);
    // The 400 is still the typed 022; the attachments add 253 to it, which gives 653.
    EXPECT_DOUBLE_EQ(r.get(p2(24)), 400 + 200 + 30 + 10 + 2 + 5 + 6);
    EXPECT_EQ(r.enabledState(p2(18)), 0);
    EXPECT_EQ(r.enabledState(p2(24)), 0);
    r.expectNoFieldApiErrors();
}

// The attachments get amounts of different sizes, so a form that is missed or counted twice shows
// in the sum.
TEST_F(Ink3Test, BusinessesWealthListAndShareSales)
{
    const int n1 = r.attach(form::N1, 1);
    r.set(150000075, 1000, n1);
    r.set(150000078, 10, n1);
    r.set(150005095, 25, n1);
    r.set(150005919, 20, n1);
    const int n2 = r.attach(form::N2, 1);
    r.set(155005072, 2000, n2);
    r.set(155005075, 20, n2);
    r.set(155000060, 5, n2);
    r.set(155000909, 4, n2);
    const int n3b = r.attach(form::N3B, 1);
    r.set(197000024, 300, n3b);
    r.set(197000025, 3, n3b);
    // Recalculating page 1 also fills 025 and 027 on page 2: 1000 + 2000 + 300 and 10 + 20 + 3.
    // Fields 041 and 042 come from N1 and N2 alone, 25 + 5 and 20 + 4.
    page1.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p2(25)), 3300);
    EXPECT_DOUBLE_EQ(r.get(p2(27)), 33);
    EXPECT_DOUBLE_EQ(r.get(p1(41)), 30);
    EXPECT_DOUBLE_EQ(r.get(p1(42)), 24);
    EXPECT_EQ(r.enabledState(p2(25)), 0);

    // K4 counts only with an amount; FR fills both pairs.
    const int k4 = r.attach(form::K4, 1);
    // The K4 is attached but still empty, so the 77 must survive the recalculation.
    r.set(p2(16), 77);
    page2.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p2(16)), 77);
    r.set(225015222, 500, k4);
    r.set(225015223, 60, k4);
    page2.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p2(16)), 500);
    EXPECT_DOUBLE_EQ(r.get(p2(20)), 60);
    const int fr = r.attach(form::FR, 1);
    // FR adds 1 + 2 to the 500 from K4 in 016, and 4 to the 60 in 020. Its other pair is netted:
    // 1000 - 100 = 900 in 017 and 50 - 5 - 5 = 40 in 021. The difference, 860, goes to 033 and on
    // to page 1.
    r.set(265000130, 1, fr);
    r.set(265005197, 2, fr);
    r.set(265010086, 4, fr);
    r.set(265005227, 1000, fr);
    r.set(265000055, 100, fr);
    r.set(265010105, 50, fr);
    r.set(265010079, 5, fr);
    r.set(265010083, 5, fr);
    page2.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p2(16)), 503);
    EXPECT_DOUBLE_EQ(r.get(p2(20)), 64);
    EXPECT_DOUBLE_EQ(r.get(p2(17)), 900);
    EXPECT_DOUBLE_EQ(r.get(p2(21)), 40);
    EXPECT_DOUBLE_EQ(r.get(p2(33)), 860);
    EXPECT_DOUBLE_EQ(r.get(p1(32)), 860);
    r.expectNoFieldApiErrors();
}

// The item is 102 times the 2.34 % in 104, so 100 000 gives 2 340 for a whole year, and it is
// scaled by days for a longer one.
TEST_F(Ink3Test, IncomeItemByFiscalYear)
{
    page2.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p2(104)), 2.34);
    struct Year {
        const char* fiscalYear;
        double expected;
    };
    // An empty fiscal year counts as a whole year, while one that began in 2004 or cannot be read
    // as two dates gives 0. From 1 July 2005 to 31 December 2006 there are 184 + 365 = 549 days,
    // which gives 3 519.6; the tolerance of 0.5 accepts 3 520 but not 3 519.
    for (const Year& y : {Year{"", 2340}, Year{"20040701-20050630", 0}, Year{"20050101-20051231", 2340},
                          Year{"2005010120", 0}, Year{"20050701-20061231", 2340 * 549.0 / 365}}) {
        r.mainWindow.taxpayer.rakenskapsar = y.fiscalYear;
        type(page2, p2(102), 100000);
        EXPECT_NEAR(r.get(p2(26)), y.expected, 0.5) << y.fiscalYear;
        // The income item enters the result.
        EXPECT_DOUBLE_EQ(r.get(p2(32)), r.get(p2(26))) << y.fiscalYear;
    }
}

TEST_F(Ink3Test, CarriedForwardDeficitKeepsWhatWasTyped)
{
    struct Case {
        double income, deduction, carried;
        // Expected in 055, 032 and 034. 055 is negative: it is the part of 050 that the result did
        // not cover, 7 000 - 10 000 = -3 000 in the first case. In the second the result is -2
        // 000, and the whole 050 is added to it for a deficit of 12 000.
        double taken, surplus, deficit;
    };
    const Case cases[] = {
        {17000, 10000, 10000, -3000, 0, 0},  // a result of 7 000 against 10 000
        {10000, 12000, 10000, 0, 0, 12000},  // a deficit: nothing is taken, 050 counts whole
        {25000, 10000, 10000, 0, 5000, 0},   // a result above 050
        {10000, 10000, 10000, -10000, 0, 0}, // a result of 0
        {10000, 3000, 0, 0, 7000, 0},        // no carried-forward deficit
    };
    for (const Case& c : cases) {
        // No business form is attached, so the recalculation in the second run leaves this 025 as
        // it was set.
        r.set(p2(25), c.income);
        r.set(p2(23), c.deduction);
        type(page2, p2(50), c.carried);
        // Every later run gives the same figures and leaves 050 as it was typed.
        for (int run = 0; run < 2; ++run) {
            // Run 0 checks what typing 050 gave, run 1 what a full recalculation makes of the same
            // fields.
            if (run == 1)
                page2.recalculate();
            EXPECT_DOUBLE_EQ(r.get(p2(50)), c.carried) << c.income << " run " << run;
            EXPECT_DOUBLE_EQ(r.get(p2(55)), c.taken) << c.income << " run " << run;
            EXPECT_DOUBLE_EQ(r.get(p2(32)), c.surplus) << c.income << " run " << run;
            EXPECT_DOUBLE_EQ(r.get(p2(34)), c.deficit) << c.income << " run " << run;
            EXPECT_DOUBLE_EQ(r.get(p1(31)), c.surplus) << c.income;
            EXPECT_DOUBLE_EQ(r.get(p1(33)), c.deficit) << c.income;
        }
    }
}

TEST_F(Ink3Test, FundReversalOldestFirst)
{
    for (const auto& [n, v] : {std::pair{900, 2000}, {901, 1000}, {902, 4000}, {903, 300}, {904, 200}, {905, 100}})
        r.set(p2(n), v);
    // The 5 000 empties 900 and 901 and takes 2 000 of the 4 000 in 902, which leaves 2 000 in
    // 042. The three youngest funds pass unchanged to 043-045, and the reversal enters the result
    // in 032.
    type(page2, p2(30), 5000);
    EXPECT_DOUBLE_EQ(r.get(p2(41)), 0);
    EXPECT_DOUBLE_EQ(r.get(p2(42)), 2000);
    EXPECT_DOUBLE_EQ(r.get(p2(43)), 300);
    EXPECT_DOUBLE_EQ(r.get(p2(44)), 200);
    EXPECT_DOUBLE_EQ(r.get(p2(45)), 100);
    EXPECT_DOUBLE_EQ(r.get(p2(32)), 5000);
    EXPECT_TRUE(r.boxTexts().empty());

    // A reversal above the funds is reported for a change of a fund, not of 030 itself.
    type(page2, p2(30), 9000);
    EXPECT_TRUE(r.boxTexts().empty());
    EXPECT_DOUBLE_EQ(r.get(p2(42)), 0);
    type(page2, p2(905), 100);
    ASSERT_EQ(r.boxTexts().size(), 1u);
    EXPECT_EQ(r.boxTexts()[0], "Återföringen av periodiseringfonden överstiger summan av ingångsvärden.");
    // The quiet variant runs the same change without another message box, so the count stays at 1.
    page2.fieldChangedQuiet(p2(905));
    EXPECT_EQ(r.boxTexts().size(), 1u);

    // The new allocation is copied into 046.
    type(page2, p2(31), 700);
    EXPECT_DOUBLE_EQ(r.get(p2(46)), 700);
}

// Both menus use the command id 13991, so applyFraction tells the allocation from the N4 fetch by
// the current field.
TEST_F(Ink3Test, FundMenusAllocationAndN4)
{
    EXPECT_EQ(texts(page2.fundMenuItems(p2(31))), "13991:Beräkna maximal avsättning till periodiseringfond|");
    EXPECT_EQ(texts(page2.fundMenuItems(p2(36))), "13991:Hämta belopp från N4|");
    EXPECT_EQ(texts(page2.fundMenuItems(p2(25))), "");
    // Page 1 is asked about fields of page 2 too: the answer does not depend on which page object
    // gets the question.
    for (int id : {p1(1), p1(3), p2(31), p2(36), p2(37)})
        EXPECT_EQ(page1.hasFieldAction(id), 1) << id;
    EXPECT_EQ(page1.hasFieldAction(p2(30)), 0);

    // Maximal allocation: a quarter of a positive base, 0 for a negative one.
    r.set(p2(25), 10000);
    r.set(p2(23), 2000);
    at(p2(31));
    // The base is 10 000 - 2 000 = 8 000, a quarter of it is 2 000, and 6 000 remains as the
    // result.
    page2.applyFraction(0);
    EXPECT_DOUBLE_EQ(r.get(p2(31)), 2000);
    EXPECT_DOUBLE_EQ(r.get(p2(32)), 6000);
    EXPECT_DOUBLE_EQ(r.get(p2(46)), 2000);
    r.set(p2(23), 12000);
    page2.applyFraction(0);
    EXPECT_DOUBLE_EQ(r.get(p2(31)), 0);

    // N4 is fetched only by the command, over every INK3's N4.
    const int n4 = r.attach(form::N4, 1);
    r.set(250000056, 300, n4);
    r.set(250000142, 40, n4);
    r.set(250005072, 2, n4);
    page2.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p2(36)), 0);
    at(p2(36));
    page2.applyFraction(0);
    EXPECT_DOUBLE_EQ(r.get(p2(36)), 300);
    // One command fills both fields: 036 from 056, and 037 from 142 and 072, 40 + 2.
    EXPECT_DOUBLE_EQ(r.get(p2(37)), 42);
    EXPECT_DOUBLE_EQ(r.get(p2(34)), 12000 - 10000 + 300 - 42);
    r.expectNoFieldApiErrors();
}

// A calendar year marks 008 and leaves the dates empty; a broken one marks 009 and writes them to
// 010 and 011.
TEST_F(Ink3Test, PageOneIdentityFiscalYearAndBls)
{
    r.mainWindow.taxpayer.personalNo = "802000-0009";
    r.mainWindow.taxpayer.namn = "Stiftelsen Ek";
    r.mainWindow.taxpayer.telefonBostad = "08-123";
    r.mainWindow.taxpayer.rakenskapsar = "20060101-20061231";
    const int bls = r.attach(form::BLS, 1);
    r.set(595000047, 100, bls);
    r.set(595000055, 200, bls);
    r.set(595000060, 300, bls);
    page1.recalculate();
    EXPECT_EQ(r.str(p1(7)), "802000-0009");
    EXPECT_EQ(r.str(p1(12)), "Stiftelsen Ek");
    EXPECT_EQ(r.str(p1(72)), "08-123");
    EXPECT_EQ(r.str(p1(8)), "X");
    EXPECT_EQ(r.str(p1(10)), "");
    EXPECT_DOUBLE_EQ(r.get(p1(36)), 100);
    EXPECT_DOUBLE_EQ(r.get(p1(37)), 200);
    EXPECT_DOUBLE_EQ(r.get(p1(39)), 300);
    EXPECT_EQ(r.enabledState(p1(37)), 0);

    // A broken fiscal year that began in 2005: its dates, and no pension-cost base from BLS.
    r.mainWindow.taxpayer.rakenskapsar = "20050701-20060630";
    page1.recalculate();
    EXPECT_EQ(r.str(p1(9)), "X");
    EXPECT_EQ(r.str(p1(8)), "");
    EXPECT_EQ(r.str(p1(10)), "20050701");
    EXPECT_EQ(r.str(p1(11)), "20060630");
    EXPECT_DOUBLE_EQ(r.get(p1(36)), 0);
    EXPECT_DOUBLE_EQ(r.get(p1(37)), 200);

    // A typed telephone stays; without BLS the fields open again.
    r.text(p1(72), "070-1");
    // Parent 0 detaches the BLS from INK3 without removing it from the return.
    r.form().setParentAttachmentNumber(form::BLS, bls, 0);
    page1.recalculate();
    EXPECT_EQ(r.str(p1(72)), "070-1");
    EXPECT_EQ(r.enabledState(p1(37)), 1);
    r.expectNoFieldApiErrors();
}

// A line multiplies its base, or the override if there is one, by its rate and drops the decimals:
// 1 % of 1 234 567 is 12 345.67 and gives 12 345. The copy shows the base as long as no override
// is in force.
TEST_F(Ink3Test, RateLines)
{
    struct Case {
        int line;
        double base, override;
        bool explicitZero;
        double result, copy;
    };
    const Case cases[] = {
        {0, 1234567, 0, false, 12345, 1234567}, // 131: 1 %
        {3, 1000001, 0, false, 2500, 1000001},  // 143: 0.25 %, floored
        {6, 100000, 0, false, 1700, 100000},    // 110: 1.7 %
        {5, 400000, 200000, false, 1000, 0},    // 102: the override counts, the copy is cleared
        {4, 400000, 0, true, 0, 0},             // 092: an explicit zero override gives 0
    };
    for (const Case& c : cases) {
        const ink3::RateLine& l = ink3::RateLines[c.line];
        type(page1, l.base, c.base);
        r.set(l.override, c.override);
        // A stored 0 looks like an empty field, so this flag is what makes a zero override count
        // instead of the base of 400 000.
        r.form().setExplicitZeroOfInstance(l.override, 1, c.explicitZero ? 1 : 0);
        // Typing the base has already computed the line without the override; this run must
        // replace both the result and the copy.
        page1.fieldChanged(l.override);
        EXPECT_DOUBLE_EQ(r.get(l.result), c.result) << c.line;
        EXPECT_DOUBLE_EQ(r.get(l.copy), c.copy) << c.line;
    }

    // A property unit attached brings its value to the line at the recalculation.
    const int bufs = r.attach(form::BUFS, 1);
    r.set(560000146, 300000, bufs);
    page1.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p1(132)), 300000);
    EXPECT_DOUBLE_EQ(r.get(p1(131)), 3000);

    type(page1, p1(931), 4);
    type(page1, p1(932), 2.5);
    EXPECT_DOUBLE_EQ(r.get(p1(933)), 10);
    r.expectNoFieldApiErrors();
}

TEST_F(Ink3Test, PageFourJoinsCapsAndMarks)
{
    typeText(page4, p4(12), "Forskning");
    typeText(page4, p4(13), "inom medicin");
    EXPECT_EQ(r.str(p4(990)), "Forskning inom medicin");
    typeText(page4, p4(16), "och bidrag");
    // The space before the second part is kept even when the first part is empty.
    EXPECT_EQ(r.str(p4(980)), " och bidrag");

    type(page4, p4(6), 120);
    // A percentage above 100 is cut to 100, and the user is told in a message box.
    EXPECT_DOUBLE_EQ(r.get(p4(6)), 100);
    ASSERT_EQ(r.boxTexts().size(), 1u);
    EXPECT_EQ(r.boxTexts()[0], "För hög procentsats.");

    typeText(page4, p4(55), "Föreningen Lärkan");
    EXPECT_EQ(r.str(p4(898)), "X");
    typeText(page4, p4(55), "");
    EXPECT_EQ(r.str(p4(898)), "");

    // The two marks exclude each other: the one typed last stays and the other is emptied. 038 and
    // 039 on page 2 work the same way.
    typeText(page4, p4(1), "X");
    typeText(page4, p4(2), "X");
    EXPECT_EQ(r.str(p4(1)), "");
    EXPECT_EQ(r.str(p4(2)), "X");
    typeText(page2, p2(38), "X");
    typeText(page2, p2(39), "X");
    EXPECT_EQ(r.str(p2(38)), "");
    r.expectNoFieldApiErrors();
}

} // namespace
