// The property-tax unit forms on the program's own pages: the row computation of BUFS and BUFH
// (period check and normalisation, the split at the income year, the value-year classes), the totals
// and the day-count boxes, the simple rows of BUFL, BUFP and BUFI, the links to the main form, the
// damping dialogs' write-back, and INK1 taking the totals.

#include "returnforms/appendices/BUF.h"
#include "returnforms/main/INK1.h"

#include "dialogs/DampingRule.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/ui/testing/ScriptedAnswerer.h"
#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

using kit::testing::ScriptedAnswerer;

namespace {

// A field id is the page id times 1000 plus the field's number on the page, so S + 146 is field
// 560000146, on page 560000. The tests add the bare field numbers to these bases.
constexpr int S = 560000000, H = 565000000, L = 570000000, I = 575000000, P = 580000000;

// The tests share one route: attach a form to the return, build its page on the same list with the
// instance number that came back, enter values as a user would, and read the results from the
// return rather than from the page. Because the return is the shared store, several unit pages and
// a main form can work on it within one test. Warnings, popup menus and posted messages collect in
// the fake main window until a test clears them.
class PropertyUnitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::gui::testing::ensureOffscreenApplication();
        r.mainWindow.activeFormWindow = &window;
    }
    // The value has to be stored before the change is reported, because the page's handler
    // computes from what is stored. Calling fieldChanged on a button field is also what opens its
    // dialog.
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
    // Any id other than the first four gives a BUFP page, so a new unit form needs its own case
    // here or it is silently tested as BUFP.
    std::unique_ptr<CBUF> makeUnit(int pageId, int n)
    {
        switch (pageId) {
        case 560000: return std::make_unique<CBUFS_1>(&r.list(), pageId, n);
        case 565000: return std::make_unique<CBUFH_1>(&r.list(), pageId, n);
        case 570000: return std::make_unique<CBUFL_1>(&r.list(), pageId, n);
        case 575000: return std::make_unique<CBUFI_1>(&r.list(), pageId, n);
        default: return std::make_unique<CBUFP_1>(&r.list(), pageId, n);
        }
    }
    // Counts the boxes whose text matches exactly. Comparing the count with 1 also catches a
    // warning that is shown twice.
    int boxesSaying(const char* text) const
    {
        int n = 0;
        for (const auto& b : r.mainWindow.boxes)
            n += b.text == text;
        return n;
    }

    returntest::ReturnData r;
    forms::testing::FakeFormWindow window;
};

// Each case enters one row and expects its tax in one or two of five fields. A period from
// 20050701 to 20061231 gives six months before the income year, 2500, and twelve months in it,
// 5000. The recent class is not split: one month still gives the full 5000.
TEST_F(PropertyUnitTest, ClassRowsSplitThePeriodByValueYear)
{
    struct Case {
        const char* what;
        // Kept as text because two cases need what a number could not show: an empty year, and the
        // five-digit 19955, which falls in no class.
        const char* valueYear;
        const char* period;
        bool byDays;
        // The period as it should read after normalisation; 060101-060131 is stored as
        // 20060101-20060131.
        const char* storedPeriod;
        // Expected tax for the time before the income year (old and intermediate class), for the
        // income year (the same two classes), and for the recent class, which has one field only.
        double earlierOld, earlierMid, currentOld, currentMid, recent;
    };
    // Value 1 000 000 at 0.5 %: a whole year's tax is 5 000.
    const Case cases[] = {
        {"empty period, old value year", "1990", "", false, "", 0, 0, 5000, 0, 0},
        {"empty value year counts as old", "", "", false, "", 0, 0, 5000, 0, 0},
        {"half a year before, a whole year in", "1990", "20050701-20061231", false, "20050701-20061231", 2500, 0, 5000,
         0, 0},
        {"intermediate class", "1998", "", false, "", 0, 0, 0, 5000, 0},
        {"intermediate class before the income year", "1996", "20050101-20051231", false, "20050101-20051231", 0, 5000,
         0, 0, 0},
        {"recent class: a whole year whatever the period", "2003", "20060101-20060131", false, "20060101-20060131", 0, 0,
         0, 0, 5000},
        {"six-digit dates get the century; one month", "1995", "060101-060131", false, "20060101-20060131", 0, 0,
         5000.0 / 12, 0, 0},
        {"by days", "1995", "20060101-20060131", true, "20060101-20060131", 0, 0, 5000.0 * 31 / 365, 0, 0},
        {"no class between 1995 and 1996", "19955", "", false, "", 0, 0, 0, 0, 0},
    };
    // Both forms use the same field numbers within their pages, so one table serves both and only
    // the base differs.
    for (const int pageId : {560000, 565000}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(pageId) + " " + c.what);
            const int formNo = pageId / 1000;
            // Every case gets an instance of its own, since the totals checked below must hold
            // this row and nothing from an earlier case.
            const int n = r.attach(formNo, 1);
            std::unique_ptr<CBUF> page = makeUnit(pageId, n);
            const int base = pageId * 1000;
            // The second row of section 2 (a = 62).
            const int a = base + 62;
            // The day-count box comes before the row and the value comes last, so the final field
            // change computes with the box, value year, period and rate all in place.
            if (c.byDays)
                typeText(*page, base + 906, "X");
            typeText(*page, a - 1, c.valueYear);
            typeText(*page, a + 2, c.period);
            type(*page, a + 1, 0.5);
            type(*page, a, 1000000);
            EXPECT_EQ(r.str(a + 2, n), c.storedPeriod);
            // Compared with a tolerance because the shares are not whole numbers: one month of
            // 5000 is 416.67 by twelfths and 424.66 by 31 days of 365.
            EXPECT_NEAR(r.get(a + 201, n), c.earlierOld, 1e-6);
            EXPECT_NEAR(r.get(a + 202, n), c.earlierMid, 1e-6);
            EXPECT_NEAR(r.get(a + 3, n), c.currentOld, 1e-6);
            EXPECT_NEAR(r.get(a + 203, n), c.currentMid, 1e-6);
            EXPECT_NEAR(r.get(a + 204, n), c.recent, 1e-6);
            // The totals hold the one row.
            EXPECT_NEAR(r.get(base + 380, n), c.earlierOld, 1e-6);
            EXPECT_NEAR(r.get(base + 381, n), c.earlierMid, 1e-6);
            EXPECT_NEAR(r.get(base + 146, n), c.currentOld, 1e-6);
            EXPECT_NEAR(r.get(base + 147, n), c.currentMid, 1e-6);
            EXPECT_NEAR(r.get(base + 148, n), c.recent, 1e-6);
        }
    }
}

// The three periods fail in different ways: month 13 in the start date, day 32 in the end date,
// and two valid dates in the wrong order. Each must give its own message, leave the typed text for
// the user to correct, and bring the row's tax to 0.
TEST_F(PropertyUnitTest, WrongPeriodsWarnAndKeepTheText)
{
    struct Case {
        const char* period;
        const char* message;
        double currentOld;
    };
    const Case cases[] = {
        {"20061301-20061231", "Fel startdatum (ÅÅÅÅMMDD)", 0},
        {"20060101-20061232", "Fel slutdatum (ÅÅÅÅMMDD)", 0},
        {"20061231-20060101", "Slutdatum före startdatum", 0},
    };
    const int n = r.attach(565, 1);
    CBUFH_1 page(&r.list(), 565000, n);
    // With no period yet, the row counts as a whole year at 1 %, 10000. The zeros expected below
    // therefore show that a wrong period also removes a tax already computed.
    type(page, H + 7, 1);
    type(page, H + 6, 1000000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        // Cleared in each round so that the count of one belongs to this period alone.
        r.mainWindow.boxes.clear();
        typeText(page, H + 8, c.period);
        EXPECT_EQ(boxesSaying(c.message), 1);
        EXPECT_EQ(r.str(H + 8, n), c.period);
        EXPECT_DOUBLE_EQ(r.get(H + 9, n), c.currentOld);
    }
    // A recalculation checks silently.
    r.mainWindow.boxes.clear();
    // The reversed period from the last case is still in the row, so an empty box list here means
    // that the check kept quiet, not that it had nothing to report.
    page.recalculateQuiet();
    EXPECT_TRUE(r.mainWindow.boxes.empty());
}

// A full year's tax is 3650 per row. One month is 304.17 by twelfths and 310 by days, so the total
// of the two rows shows which method was used: 608.33 or 620. Ticking either box must clear the
// other and recompute the filled rows without their being typed again.
TEST_F(PropertyUnitTest, DayCountBoxesAreExclusiveAndRecomputeFilledRows)
{
    const int n = r.attach(560, 1);
    CBUFS_1 page(&r.list(), 560000, n);
    // Rows 6 and 142 (first and last), one month each at 1 %.
    for (int a : {6, 142}) {
        typeText(page, S + a + 2, "20060101-20060131");
        type(page, S + a + 1, 1);
        type(page, S + a, 365000);
    }
    EXPECT_NEAR(r.get(S + 146, n), 2 * 3650.0 / 12, 1e-6);
    typeText(page, S + 906, "X");
    EXPECT_EQ(r.str(S + 905, n), "");
    EXPECT_NEAR(r.get(S + 9, n), 310, 1e-6);
    EXPECT_NEAR(r.get(S + 146, n), 620, 1e-6);
    typeText(page, S + 905, "X");
    EXPECT_EQ(r.str(S + 906, n), "");
    EXPECT_NEAR(r.get(S + 146, n), 2 * 3650.0 / 12, 1e-6);
    // A tax typed over stays until the row is computed again, and the totals follow it.
    type(page, S + 9, 100);
    EXPECT_NEAR(r.get(S + 146, n), 100 + 3650.0 / 12, 1e-6);
}

// These rows have no value-year classes: the tax is value times rate times the part of the year.
// In BUFL, 200000 at 1 % gives 2000, and 100000 at 0.5 % for half a year gives 250, together 2250.
TEST_F(PropertyUnitTest, SimpleRowsAndBufiSections)
{
    const int l = r.attach(570, 1);
    CBUFL_1 bufl(&r.list(), 570000, l);
    type(bufl, L + 7, 1);
    type(bufl, L + 6, 200000);
    EXPECT_DOUBLE_EQ(r.get(L + 9, l), 2000);
    typeText(bufl, L + 14, "20060701-20061231");
    type(bufl, L + 13, 0.5);
    type(bufl, L + 12, 100000);
    EXPECT_DOUBLE_EQ(r.get(L + 15, l), 250);
    EXPECT_DOUBLE_EQ(r.get(L + 76, l), 2250);
    // A rate above 100 is cut to 100 with its warning.
    type(bufl, L + 7, 150);
    EXPECT_DOUBLE_EQ(r.get(L + 7, l), 100);
    EXPECT_EQ(boxesSaying("För hög procentsats."), 1);

    const int i = r.attach(575, 1);
    CBUFI_1 bufi(&r.list(), 575000, i);
    // The BUFI rows feed two separate totals. The first row's 500 stands alone in 76, while 126
    // adds the 200 from the second row and the 600 from the third, which is 120000 at 1 % for half
    // a year.
    type(bufi, I + 73, 1);
    type(bufi, I + 72, 50000);
    type(bufi, I + 81, 2);
    type(bufi, I + 80, 10000);
    typeText(bufi, I + 112, "20060101-20060630");
    type(bufi, I + 111, 1);
    type(bufi, I + 110, 120000);
    EXPECT_DOUBLE_EQ(r.get(I + 75, i), 500);
    EXPECT_DOUBLE_EQ(r.get(I + 76, i), 500);
    EXPECT_DOUBLE_EQ(r.get(I + 84, i), 200);
    EXPECT_DOUBLE_EQ(r.get(I + 114, i), 600);
    EXPECT_DOUBLE_EQ(r.get(I + 126, i), 800);
}

// Following a link posts a message whose lParam is the id of the main-form field to go to. The
// menu call returns 1 for every link field, even on the pages that open no popup, so the return
// value alone does not tell whether a menu was shown.
TEST_F(PropertyUnitTest, LinksGoBackToTheMainForm)
{
    struct Case {
        int pageId;
        int linkField;
        int target;
        const char* menu; // null: no menu
    };
    const Case cases[] = {
        {560000, 900, 102000080, nullptr}, {565000, 900, 102005120, "Gå till huvudblankett SD1"},
        {570000, 900, 102005120, "Gå till huvudblankett SD1"}, {575000, 901, 102005132, nullptr},
        {580000, 900, 102005120, "Gå till huvudblankett SD1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageId);
        const int n = r.attach(c.pageId / 1000, 1);
        std::unique_ptr<CBUF> unit = makeUnit(c.pageId, n);
        const int field = c.pageId * 1000 + c.linkField;
        EXPECT_EQ(unit->hasFieldAction(field), 1);
        // Cleared first so that the single message expected below comes from this action.
        r.mainWindow.posted.clear();
        EXPECT_EQ(unit->fieldAction(field, {}), 1);
        ASSERT_EQ(r.mainWindow.posted.size(), 1u);
        EXPECT_EQ(r.mainWindow.posted.back().lParam, c.target);
        r.mainWindow.popups.clear();
        EXPECT_EQ(unit->fieldPopupMenu(field, {}), 1);
        if (!c.menu) {
            EXPECT_TRUE(r.mainWindow.popups.empty());
            // There is no popup to look into for this page.
            continue;
        }
        ASSERT_EQ(r.mainWindow.popups.size(), 1u);
        ASSERT_EQ(r.mainWindow.popups.back().items.size(), 1u);
        EXPECT_EQ(r.mainWindow.popups.back().items[0].text, c.menu);
    }
}

// A change in the button field opens the dialog and the scripted answerer closes it. A cancel must
// leave the row's value at 0. After OK the dialog's result goes into the value field and the row
// is computed as if the value had been typed.
TEST_F(PropertyUnitTest, DampingDialogsWriteBackOnlyOnOk)
{
    // BUFH, row of button 921 (a = 12): old value 300 000 and increase 300 000.
    const int h = r.attach(565, 1);
    CBUFH_1 bufh(&r.list(), 565000, h);
    // These inputs are stored without reporting a change, so the row stays uncomputed until the
    // dialog does it.
    r.text(H + 11, "1990", h);
    r.set(H + 13, 0.5, h);
    r.set(H + 951, 300000, h);
    r.set(H + 973, 300000, h);
    {
        // Each answerer lives in a block of its own, so the cancelling script is gone before the
        // accepting one is set up.
        ScriptedAnswerer ask;
        ask.completeDialog(false);
        type(bufh, H + 921, 0);
    }
    EXPECT_DOUBLE_EQ(r.get(H + 12, h), 0);
    {
        ScriptedAnswerer ask;
        ask.completeDialog(true);
        type(bufh, H + 921, 0);
    }
    // Old value plus increase, 300000 + 300000. At 0.5 % that gives the 3000 expected in the tax
    // field.
    EXPECT_DOUBLE_EQ(r.get(H + 12, h), 600000);
    EXPECT_DOUBLE_EQ(r.get(H + 951, h), 300000);
    EXPECT_DOUBLE_EQ(r.get(H + 973, h), 300000);
    EXPECT_DOUBLE_EQ(r.get(H + 15, h), 3000);

    // BUFS, last row (button 941, a = 142, block at 710): the damped value for 2007.
    const int s = r.attach(560, 1);
    CBUFS_1 bufs(&r.list(), 560000, s);
    r.text(S + 141, "1998", s);
    r.set(S + 143, 1, s);
    r.set(S + 971, 900000, s);
    r.set(S + 993, 300000, s);
    {
        ScriptedAnswerer ask;
        ask.completeDialog(true);
        type(bufs, S + 941, 0);
    }
    // The same inputs through the calculator alone: value year 1998 gives the rate 0.005.
    SmallHouseDampingCalc expected;
    SmallHouseDampingCalc::Inputs in;
    in.old = 900000;
    in.increase = 300000;
    in.rate = 0.005;
    expected.setInputs(in);
    const double damped = expected.resultValue(0);
    // The bounds show that this input really is damped: the result lies above the old value and
    // below the full 900000 + 300000, so the comparison that follows cannot pass with either plain
    // figure.
    EXPECT_GT(damped, 900000);
    EXPECT_LT(damped, 1200000);
    EXPECT_DOUBLE_EQ(r.get(S + 142, s), damped);
    EXPECT_DOUBLE_EQ(r.get(S + 713, s), expected.values.year1);
    EXPECT_DOUBLE_EQ(r.get(S + 971, s), 900000);
    EXPECT_DOUBLE_EQ(r.get(S + 993, s), 300000);
    EXPECT_EQ(r.str(S + 712, s), "0");
    // The row is computed again: intermediate class, the whole income year.
    EXPECT_DOUBLE_EQ(r.get(S + 345, s), damped / 100);
}

// Two BUFS rows separate the class totals: 500000 at 1 % without a value year counts as old and
// gives 5000, and 400000 at 0.5 % from 1998 gives 2000. BUFP adds 3000 and BUFL 700, each in its
// own main-form field.
TEST_F(PropertyUnitTest, Ink1TakesTheUnitTotals)
{
    const int s = r.attach(560, 1);
    const int p = r.attach(580, 1);
    const int l = r.attach(570, 1);
    CBUFS_1 bufs(&r.list(), 560000, s);
    type(bufs, S + 7, 1);
    type(bufs, S + 6, 500000);
    typeText(bufs, S + 55, "1998");
    type(bufs, S + 57, 0.5);
    type(bufs, S + 56, 400000);
    CBUFP_1 bufp(&r.list(), 580000, p);
    type(bufp, P + 7, 1);
    type(bufp, P + 6, 300000);
    CBUFL_1 bufl(&r.list(), 570000, l);
    type(bufl, L + 7, 1);
    type(bufl, L + 6, 70000);

    C1_1 ink1(&r.list(), 102000, 1);
    ink1.recalculate();
    EXPECT_DOUBLE_EQ(r.get(102000080), 5000);
    EXPECT_DOUBLE_EQ(r.get(102000083), 2000);
    EXPECT_DOUBLE_EQ(r.get(102000089), 3000);
    EXPECT_DOUBLE_EQ(r.get(102005129), 700);
    // A field that takes its amount from a unit form also reports the enabled state 0.
    for (int id : {102000080, 102000083, 102000089})
        EXPECT_EQ(r.enabledState(id), 0) << id;

    // The alternative box moves BUFS's first total to the other field of its pair.
    typeText(bufs, S + 911, "X");
    // INK1 collects during its own recalculation, so it runs again after the box is ticked. The
    // first field must drop to 0, or the 5000 would stand in both.
    ink1.recalculate();
    EXPECT_DOUBLE_EQ(r.get(102000080), 0);
    EXPECT_DOUBLE_EQ(r.get(102000081), 5000);
}

// The company return takes one amount from BUFI covering both sections: 50000 at 1 % and 10000 at
// 2 %, 500 + 200 = 700. The box in BUFI decides which field of the pair receives it.
TEST_F(PropertyUnitTest, BufiOnACompanyReturnEmptiesTheOtherFieldOfItsPair)
{
    using returntest::Num;
    // A small page with number fields only is enough here, because the test calls the collection
    // directly and needs nothing but the pairs it writes to.
    r.writePage(135000, {{37, Num}, {38, Num}, {42, Num}, {43, Num}, {52, Num}, {53, Num}, {62, Num}, {63, Num},
                         {77, Num}, {78, Num}, {82, Num}, {83, Num}});
    r.list().addForm(135, 1, 50, 0, 1, 0);
    const int i = r.attach(575, 50);
    CBUFI_1 bufi(&r.list(), 575000, i);
    type(bufi, I + 7, 1);
    type(bufi, I + 6, 50000);
    type(bufi, I + 81, 2);
    type(bufi, I + 80, 10000);
    CVtForm ink2(&r.list(), 135000, 1);
    EXPECT_TRUE(ink2.collectPropertyUnits(135));
    EXPECT_DOUBLE_EQ(ink2.getFieldValue(135000082), 700);
    // The alternative box moves the amount and empties the first field.
    typeText(bufi, I + 910, "X");
    // The 700 from the first collection is still in field 82, so this second run has to empty that
    // field as well as fill 83.
    EXPECT_TRUE(ink2.collectPropertyUnits(135));
    EXPECT_DOUBLE_EQ(ink2.getFieldValue(135000083), 700);
    EXPECT_DOUBLE_EQ(ink2.getFieldValue(135000082), 0);
}

} // namespace
