// BDF, BAAH and BBS on the program's own pages, BBS with its five breakdown dialogs driven
// through the dialog probe.

#include "returnforms/appendices/BBSDialogs.h"
#include "returnforms/appendices/SmallAppendices.h"

#include "forms/model/FormNumbers.h"
#include "kit/gui/testing/GuiTest.h"
#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>

using kit::DialogProbe;

namespace {

// Runs three small forms from their real page files, with one instance of each already attached. A
// test builds the page on the return's list, types values or lets a scripted probe fill a dialog,
// and then reads the computed fields from the return. Main-window boxes gather in the return for
// the warning checks. Each test ends with a check that no field access went wrong, so a wrong
// field id fails a test even when its numbers agree.
class SmallAppendicesTest : public kit::gui::testing::GuiTest {
protected:
    void SetUp() override
    {
        // The page files are put in the program folder before any form is attached. Without the
        // overwrite option, copy_file reports an error when the target already exists.
        for (const char* page : {"710000.ctl", "602000.ctl", "603000.ctl"})
            std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / page, r.programFolder() / page,
                                       std::filesystem::copy_options::overwrite_existing);
        r.attach(form::BDF, 0, 1);
        r.attach(form::BAAH, 0, 1);
        r.attach(form::BBS, 0, 1);
        r.mainWindow.activeFormWindow = &window;
        // BDF's recalculation fetches this name into its own name field, which the first BDF test
        // checks.
        r.mainWindow.taxpayer.namn = "Holm Bygg AB";
        r.mainWindow.taxpayer.personalNo = "556677-8899";
    }
    void TearDown() override { r.expectNoFieldApiErrors(); }
    static void type(CVtForm& page, int fieldId, double value)
    {
        page.setFieldValue(fieldId, value);
        page.fieldChanged(fieldId);
    }
    int boxes(const char* text)
    {
        int n = 0;
        for (const auto& b : r.mainWindow.boxes)
            n += b.text == text;
        return n;
    }
    // Selecting everything first makes the typed text replace what is there. A dialog opened a
    // second time shows the values stored by the first, and plain typing would mix with them.
    static void enter(DialogProbe& p, int id, const char* text)
    {
        p.focus(id);
        p.key("Ctrl+A");
        p.type(text);
    }
    // Focus moves to the button before the press, so the field edited last has lost focus by then.
    // Control 1 accepts the dialog; control 2 cancels it.
    static void ok(DialogProbe& p)
    {
        p.focus(1);
        p.press(1);
    }

    returntest::ReturnData r;
    forms::testing::FakeFormWindow window;
};

// The warnings are counted by exact text, so these strings must match the program's messages
// character for character.
constexpr const char* kMethod3TooDear = "Metod 3 får inte användas när priset på den avyttrade delen överstiger 10% "
                                        "av fastighetens totala taxeringsvärde.";
constexpr const char* kMethod3CostAbovePrice =
    "Omkostnadsbeloppet får inte vara större än priset på den avyttrade delen.";

// The cost share is the cost base times 1000000 / 4000000. Without the improvement the base is
// 800000 and the share 200000; with it the base is 800000 + 200000 and the share 250000. The two
// boxes exclude each other, and changing them must recompute the share.
TEST_F(SmallAppendicesTest, BdfMethod1WithAndWithoutTheImprovement)
{
    using bdf::p1;
    CBDF_1 page{&r.list(), bdf::Page1, 1};
    page.recalculate();
    EXPECT_EQ(r.str(bdf::WithoutPart), "X"); // the default
    EXPECT_EQ(r.str(bdf::Name), "Holm Bygg AB");
    type(page, p1(10), 1000000);
    type(page, p1(11), 4000000);
    type(page, p1(12), 800000);
    type(page, p1(13), 200000);
    EXPECT_DOUBLE_EQ(r.get(p1(16)), 800000);
    EXPECT_DOUBLE_EQ(r.get(p1(19)), 200000);
    // The type helper takes numbers only, so a tick is stored as text and the change reported by
    // hand.
    r.text(bdf::WithPart, "X");
    page.fieldChanged(bdf::WithPart);
    EXPECT_EQ(r.str(bdf::WithoutPart), "");
    EXPECT_DOUBLE_EQ(r.get(p1(16)), 1000000);
    EXPECT_DOUBLE_EQ(r.get(p1(19)), 250000);
    // The second split: 250 000 × 300 000 / 1 200 000.
    type(page, p1(20), 300000);
    type(page, p1(21), 1200000);
    EXPECT_DOUBLE_EQ(r.get(p1(25)), 62500);
    EXPECT_DOUBLE_EQ(r.get(p1(26)), 62500);
    // A divisor that goes empties its share instead of leaving the old one.
    type(page, p1(11), 0);
    // Asking whether the field is empty tells a cleared share from one computed as 0.
    EXPECT_TRUE(page.isFieldEmpty(p1(19)));
    type(page, p1(21), 0);
    EXPECT_TRUE(page.isFieldEmpty(p1(25)));
}

// Field 33 is 2000000 − 1500000 = 500000, and 36 is 10 % of that. The divisor of the share in 43
// is the sum of 37 and 38, here 1500000 + 500000.
TEST_F(SmallAppendicesTest, BdfMethod2SplitsByMarketValues)
{
    using bdf::p1;
    CBDF_1 page{&r.list(), bdf::Page1, 1};
    type(page, p1(30), 600000);
    type(page, p1(31), 2000000);
    type(page, p1(32), 1500000);
    type(page, p1(35), 10);
    type(page, p1(37), 1500000);
    type(page, p1(38), 500000);
    EXPECT_DOUBLE_EQ(r.get(p1(33)), 500000);
    EXPECT_DOUBLE_EQ(r.get(p1(36)), 50000);
    EXPECT_DOUBLE_EQ(r.get(p1(43)), 150000); // 600 000 × 500 000 / 2 000 000
    EXPECT_DOUBLE_EQ(r.get(p1(44)), 150000);
    // Neither value is zero here, only their sum, so the test for a usable divisor must look at
    // the sum.
    type(page, p1(37), -500000); // the sum 0: no share
    EXPECT_TRUE(page.isFieldEmpty(p1(43)));
}

// The limit is 10 % of the tax value, 100000 here. A price of 150000 warns, while exactly 100000
// passes. A cost of 120000 against that price gives the other warning. Neither warning changes the
// input, and the cost is still carried to field 55.
TEST_F(SmallAppendicesTest, BdfMethod3WarnsAndKeepsTheValues)
{
    using bdf::p1;
    CBDF_1 page{&r.list(), bdf::Page1, 1};
    struct Case {
        double price, taxValue, cost;
        int tooDear, costAbove;
    };
    const Case cases[] = {
        {150000, 1000000, 50000, 1, 0},
        {100000, 1000000, 50000, 0, 0},
        {100000, 1000000, 120000, 0, 1},
    };
    for (const Case& c : cases) {
        r.mainWindow.boxes.clear();
        // Price and tax value are stored silently, so the checks run once, on the cost, and each
        // expected count can be exactly 1.
        r.set(p1(50), c.price);
        r.set(p1(51), c.taxValue);
        type(page, p1(52), c.cost);
        EXPECT_EQ(boxes(kMethod3TooDear), c.tooDear) << c.price;
        EXPECT_EQ(boxes(kMethod3CostAbovePrice), c.costAbove) << c.cost;
        EXPECT_DOUBLE_EQ(r.get(p1(55)), c.cost);
        EXPECT_DOUBLE_EQ(r.get(p1(50)), c.price);
    }
}

// Each row puts its difference in either the gain or the loss field: 100 − 150 is a loss of 50 and
// leaves the gain at 0. The totals add the rounded rows, so the gains are 120 + 500 = 620 and not
// 620.75.
TEST_F(SmallAppendicesTest, BaahRowsAndTotals)
{
    using baah::p1;
    CBAAH_1 page{&r.list(), baah::Page1, 1};
    page.recalculate();
    EXPECT_EQ(r.str(baah::IncomeYear), "2006");
    type(page, p1(12), 100);
    type(page, p1(13), 150);
    EXPECT_DOUBLE_EQ(r.get(p1(14)), 0);
    EXPECT_DOUBLE_EQ(r.get(p1(15)), 50);
    type(page, p1(18), 100);
    type(page, p1(19), -20); // a negative cost adds to the gain
    EXPECT_DOUBLE_EQ(r.get(p1(20)), 120);
    EXPECT_DOUBLE_EQ(r.get(p1(21)), 0);
    type(page, p1(36), 1000.75);
    type(page, p1(37), 500);
    EXPECT_DOUBLE_EQ(r.get(p1(38)), 500); // rounded down
    EXPECT_DOUBLE_EQ(r.get(baah::Gains), 620);
    EXPECT_DOUBLE_EQ(r.get(baah::Losses), 50);
    // A wrong date is emptied.
    r.text(p1(17), "20061345");
    page.fieldChanged(p1(17));
    EXPECT_TRUE(r.str(p1(17)).isNull());
}

// Assets are 350 + 100 + 50 = 500, and debts are 100 + 180 + 20 = 300 since only half of field 30
// counts. The net value never goes below 0, so the capital is 1000 × 3.5 = 3500 at first. Once the
// net is 950, 30 % of it, 285, is added to the 1000 before the multiplication.
TEST_F(SmallAppendicesTest, BbsComputation)
{
    using bbs::p1;
    CBBS_1 page{&r.list(), bbs::Page1, 1};
    // The dialog results are stored directly, without opening any dialog. The change in field 10
    // is what first brings them into the sums.
    r.set(p1(950), 100);  // inventory from its dialog
    r.set(p1(936), 50);   // other assets
    r.set(p1(944), 20);   // other debts
    r.set(p1(925), 250);  // tax debt
    r.set(p1(953), 1000); // non-business assets
    type(page, p1(10), 350);
    EXPECT_DOUBLE_EQ(r.get(bbs::Assets), 500);
    type(page, p1(30), 200); // half counts
    type(page, p1(32), 180);
    EXPECT_DOUBLE_EQ(r.get(bbs::Debts), 300);
    EXPECT_DOUBLE_EQ(r.get(bbs::Net), 0); // 500 − 300 − 250 is negative
    EXPECT_DOUBLE_EQ(r.get(bbs::Capital), 3500);
    // The 7 is a marker: it shows that the result was left alone, which a 0 could not.
    r.set(bbs::Result, 7);
    type(page, p1(54), 2);
    EXPECT_DOUBLE_EQ(r.get(bbs::Result), 7); // 055 empty: left as it was
    type(page, p1(55), 0);
    EXPECT_DOUBLE_EQ(r.get(bbs::Result), 7); // a zero divisor too
    type(page, p1(10), 1350); // 1 500 − 300 − 250
    EXPECT_DOUBLE_EQ(r.get(bbs::Net), 950);
    EXPECT_DOUBLE_EQ(r.get(bbs::NetShare), 285);
    type(page, p1(55), 4);
    EXPECT_DOUBLE_EQ(r.get(bbs::Result), (1000 + 285) * 3.5 * 2 / 4);
}

// Each answer is registered under its dialog's title before the button field is changed, because
// that call runs the whole dialog and returns with the results written. The page is kept
// throughout, so later totals build on earlier dialogs: the inventory of 855 and the 120 of other
// assets make 975.
TEST_F(SmallAppendicesTest, BbsDialogsComputeAndWriteBack)
{
    using bbs::p1;
    CBBS_1 page{&r.list(), bbs::Page1, 1};
    // An obsolescence of 150 % of 1000 is 1500, more than the cost. The remaining inventory stops
    // at 0 instead of going to −500.
    answerer.onDialog(
        [](DialogProbe& p) {
            enter(p, 103, "1000");
            enter(p, 104, "150"); // obsolescence above the cost
            enter(p, 107, "10");
            ok(p);
        },
        "Varulager");
    page.fieldChanged(bbs::InventoryButton);
    EXPECT_DOUBLE_EQ(r.get(p1(947)), 1500);
    EXPECT_DOUBLE_EQ(r.get(p1(949)), 0);
    EXPECT_DOUBLE_EQ(r.get(p1(950)), 0);

    answerer.onDialog(
        [](DialogProbe& p) {
            enter(p, 103, "1000");
            enter(p, 104, "10");
            enter(p, 107, "5"); // 1 000 × 5 % of 900 = 45, inventory 855
            ok(p);
        },
        "Varulager");
    page.fieldChanged(bbs::InventoryButton);
    EXPECT_DOUBLE_EQ(r.get(p1(950)), 855);
    EXPECT_DOUBLE_EQ(r.get(bbs::Inventory), 855);

    answerer.onDialog(
        [](DialogProbe& p) {
            enter(p, 108, "100");
            enter(p, 212, "20");
            ok(p);
        },
        "Övriga tillgångar");
    page.fieldChanged(bbs::AssetsButton);
    EXPECT_DOUBLE_EQ(r.get(p1(930)), 100);
    EXPECT_DOUBLE_EQ(r.get(p1(935)), 20);
    EXPECT_DOUBLE_EQ(r.get(p1(936)), 120);
    EXPECT_DOUBLE_EQ(r.get(bbs::Assets), 975);

    answerer.onDialog(
        [](DialogProbe& p) {
            enter(p, 103, "30");
            enter(p, 112, "45");
            ok(p);
        },
        "Övriga skulder");
    page.fieldChanged(bbs::DebtsButton);
    EXPECT_DOUBLE_EQ(r.get(p1(944)), 75);
    EXPECT_DOUBLE_EQ(r.get(bbs::Debts), 75);

    struct Utskift {
        const char *assets, *debts, *added;
        double difference, sum, tax;
    };
    // Difference is assets minus debts, the sum takes off the added amount, and the tax is 20 % of
    // the sum: 800 − 300 = 500, 500 − 100 = 400, tax 80. The all-zero case goes first so that 80
    // is what remains on the page afterwards.
    for (const Utskift& u : {Utskift{"500", "500", "0", 0, 0, 0}, Utskift{"800", "300", "100", 500, 400, 80}}) {
        // Capturing the case by reference works because the dialog runs inside the fieldChanged
        // call below, within the same round of the loop.
        answerer.onDialog(
            [&u](DialogProbe& p) {
                enter(p, 103, u.assets);
                enter(p, 104, u.debts);
                enter(p, 107, u.added);
                ok(p);
            },
            "Utskiftningsskatteskuld");
        page.fieldChanged(bbs::TaxDebtButton);
        EXPECT_DOUBLE_EQ(r.get(p1(922)), u.difference);
        EXPECT_DOUBLE_EQ(r.get(p1(924)), u.sum);
        EXPECT_DOUBLE_EQ(r.get(p1(925)), u.tax);
    }
    EXPECT_DOUBLE_EQ(r.get(bbs::TaxDebt), 80);

    answerer.onDialog(
        [](DialogProbe& p) {
            enter(p, 103, "1000");
            ok(p);
        },
        "Rörelsefrämmande tillgångar");
    page.fieldChanged(bbs::NonBusinessButton);
    // A fifth of the 1000 is taken off as tax, which leaves 800 to be carried to the page.
    EXPECT_DOUBLE_EQ(r.get(p1(952)), 200);
    EXPECT_DOUBLE_EQ(r.get(p1(953)), 800);
    EXPECT_DOUBLE_EQ(r.get(bbs::NonBusiness), 800);
}

// With two BBS forms in the return, the dialog must read and write the instance whose page opened
// it. The 7 stored in instance 1 is a marker that would change if the dialog used the wrong one.
TEST_F(SmallAppendicesTest, BbsDialogUsesTheOpeningInstanceAndCancelWritesNothing)
{
    using bbs::p1;
    const int second = r.attach(form::BBS, 0);
    CBBS_1 page{&r.list(), bbs::Page1, second};
    r.set(p1(951), 500, second);
    r.set(p1(951), 7, 1);
    // No title is given for this answer, so the script checks the caption itself.
    answerer.onDialog(
        [](DialogProbe& p) {
            EXPECT_EQ(p.caption(), "Rörelsefrämmande tillgångar");
            enter(p, 103, "1000");
            ok(p);
        });
    page.fieldChanged(bbs::NonBusinessButton);
    EXPECT_DOUBLE_EQ(r.get(p1(953), second), 800);
    EXPECT_DOUBLE_EQ(r.get(bbs::NonBusiness, second), 800);
    EXPECT_DOUBLE_EQ(r.get(p1(951), 1), 7);
    EXPECT_DOUBLE_EQ(r.get(p1(953), 1), 0);

    answerer.onDialog([](DialogProbe& p) {
        enter(p, 103, "9999");
        p.focus(2);
        p.press(2);
    });
    page.fieldChanged(bbs::NonBusinessButton);
    // Still the 1000 from the accepted dialog, so the 9999 typed before the cancel was dropped.
    EXPECT_DOUBLE_EQ(r.get(p1(951), second), 1000);
    EXPECT_DOUBLE_EQ(r.get(bbs::NonBusiness, second), 800); // recomputed all the same
}

} // namespace
