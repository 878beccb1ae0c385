// FR's tables, share lookup and totals on the program's own pages: row insert and delete on the three
// tables, the lookup in a fixture share table with its rules (box 009, long names, dividends, 30 %
// withheld, the dialog on a miss), page 1's computations, the totals chain and the BFU amounts.

#include "FrFixture.h"

#include "kit/ui/testing/ScriptedAnswerer.h"
#include "returnforms/supplementary/SupplementaryFieldRules.h"

#include <gtest/gtest.h>

using namespace fr;

namespace {

// Drives the three FR page classes the way a user would and checks the stored fields afterwards.
// The tests write starting data straight into the return through r, trigger a page by typing or by
// a command, and read the results back through r. Pages of one instance share that stored data, so
// a page 1 total reaches pages 2 and 3 without one page object being handed to another. The
// commands also depend on the fake window, which has to point at the right page, instance and
// field before they run.
class FrTablesTest : public ::testing::Test {
protected:
    // The commands find their target through the active form window, so the fake must be in place
    // before a test body runs.
    void SetUp() override { r.mainWindow.activeFormWindow = &window; }

    // Stores the value before reporting the change, because the page works on the stored fields.
    // Writing through r.set alone leaves the computations to a later report.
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
    // Runs a row command as the popup does, with the cursor on the row key.
    void rowCommand(CFR& page, int key, int kind)
    {
        // A field id is the page id times 1000 plus the field number, so the integer division
        // gives the page the key lies on.
        window.pageId = key / 1000;
        window.instance = page.getInstance();
        window.currentFieldId = key;
        // Kind 1 inserts an empty row at the key, kind 2 deletes the key's row.
        page.runTransferCommand(kind);
    }

    frtest::FrData r;
    forms::testing::FakeFormWindow window;
};

// A row command has to shift names, values and hidden share codes together, refuse to push out a
// filled last row, and work the totals out again.
TEST_F(FrTablesTest, InsertAndDeleteMoveRowsWithTheirHiddenCodes)
{
    const int n = r.addFr();
    CFR_1 page1(&r.list(), Page1, n);
    CFR_2 page2(&r.list(), Page2, n);
    CFR_3 page3(&r.list(), Page3, n);
    // Page 2: rows 1 to 3 with a name, a value and a share code.
    for (int k = 0; k < 3; ++k) {
        // Rows on page 2 are ten fields apart: k = 1 gives key 16, with the name in 12 and the
        // share code in 316.
        const int key = p2(6 + 10 * k);
        r.text(key - 4, ("AKTIE " + std::to_string(k + 1)).c_str(), n);
        r.set(key, 100 * (k + 1), n);
        r.text(key + 300, ("KOD" + std::to_string(k + 1)).c_str(), n);
    }
    // The insert empties row 2 and moves rows 2 and 3 down, so the 300 goes from field 26 to 36
    // while the total in 199 stays 100 + 200 + 300 = 600.
    rowCommand(page2, p2(16), 1);
    EXPECT_EQ(r.str(p2(2), n), "AKTIE 1");
    EXPECT_EQ(r.str(p2(12), n), "");
    EXPECT_EQ(r.str(p2(316), n), "");
    EXPECT_EQ(r.str(p2(22), n), "AKTIE 2");
    EXPECT_EQ(r.str(p2(326), n), "KOD2");
    EXPECT_EQ(r.str(p2(336), n), "KOD3");
    EXPECT_DOUBLE_EQ(r.get(p2(36), n), 300);
    EXPECT_DOUBLE_EQ(r.get(p2(199), n), 600);

    // Deleting row 1 takes its 100 out of the total, which leaves 500. The empty row from the
    // insert becomes row 1.
    rowCommand(page2, p2(6), 2);
    EXPECT_EQ(r.str(p2(2), n), "");
    EXPECT_EQ(r.str(p2(12), n), "AKTIE 2");
    EXPECT_EQ(r.str(p2(316), n), "KOD2");
    EXPECT_EQ(r.str(p2(326), n), "KOD3");
    EXPECT_EQ(r.str(p2(496), n), "");
    EXPECT_DOUBLE_EQ(r.get(p2(199), n), 500);

    // A filled last row refuses the insert on every table; an empty one takes it.
    struct Case {
        CFR* page;
        int lastTextField, firstKey;
    };
    // Pairs the last row's text field with the first row's key, so the cursor is far from the row
    // that blocks the insert.
    const Case cases[] = {{&page1, p1(120), p1(73)}, {&page2, p2(192), p2(6)}, {&page3, p3(73), p3(3)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstKey);
        r.text(c.lastTextField, "SIST", n);
        // Cleared on each pass so that the size check counts only the box of this insert.
        r.mainWindow.boxes.clear();
        rowCommand(*c.page, c.firstKey, 1);
        ASSERT_EQ(r.mainWindow.boxes.size(), 1u);
        EXPECT_EQ(r.mainWindow.boxes[0].text, "Kan inte infoga (sista raden är inte tom)");
        EXPECT_EQ(r.str(c.lastTextField, n), "SIST");
    }

    // Page 1 and page 3 rows move with their amounts and the totals follow.
    r.text(p1(120), "", n);
    // With the last row's text emptied the insert goes through, and row 1 lands five fields
    // further on: 70, 71 and 73 become 75, 76 and 78.
    r.text(p1(70), "BANK", n);
    r.set(p1(71), 500, n);
    r.set(p1(73), 9000, n);
    rowCommand(page1, p1(73), 1);
    EXPECT_EQ(r.str(p1(75), n), "BANK");
    EXPECT_DOUBLE_EQ(r.get(p1(76), n), 500);
    EXPECT_DOUBLE_EQ(r.get(p1(78), n), 9000);
    EXPECT_DOUBLE_EQ(r.get(p1(73), n), 0);
    EXPECT_DOUBLE_EQ(r.get(p1(903), n), 9000);
    r.text(p3(73), "", n);
    r.text(p3(5), "LÅN 2", n);
    r.set(p3(7), 30000, n);
    // Rows on page 3 are four fields apart, so deleting row 1 brings the amount from 7 to 3.
    rowCommand(page3, p3(3), 2);
    EXPECT_EQ(r.str(p3(1), n), "LÅN 2");
    EXPECT_DOUBLE_EQ(r.get(p3(3), n), 30000);
    EXPECT_DOUBLE_EQ(r.get(p3(87), n), 30000);
}

TEST_F(FrTablesTest, ShareLookup)
{
    struct Case {
        const char* what;
        bool lookup, noDividends, withhold;
        double count;
        const char* typed;
        const char* name;
        double rate, dividend, withheld, value;
        const char* code;
    };
    // In the first case 101 * 150.5 = 15200.5 is floored to 15200, while 30 % of the dividend 212
    // is 63.6 and rounds to 64. In the second, 3 * 28.1 = 84.3 gives 84. A dividend of 7 in the
    // last two cases means that the amount typed beforehand was left alone.
    const Case cases[] = {
        {"found: rate, dividend floored, 30 % rounded, value floored", true, false, true, 101, "ABB LTD", "ABB LTD",
         150.5, 212, 64, 15200, "CH0012221716"},
        {"a prefix in any case takes the table's name", true, false, true, 3, "ericsson", "ERICSSON B", 28.1, 1, 0, 84,
         "SE0000108656"},
        {"long name with '1' first and '.' at 19 is looked up with a blank", true, false, false, 10,
         "100000000000000000.X", "100000000000000000 X", 10, 10, 0, 100, "SE0000000001"},
        {"blanks in the table's numbers", true, false, false, 2, "ÅF", "ÅF B", 1100, 8, 0, 2200, "SE0000115420"},
        {"no dividends from the list", true, true, true, 101, "ABB LTD", "ABB LTD", 150.5, 7, 0, 15200,
         "CH0012221716"},
        {"lookup switched off: nothing but the totals", false, false, true, 101, "ABB", "ABB", 0, 7, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int n = r.addFr();
        CFR_2 page(&r.list(), Page2, n);
        r.text(ShareLookup, c.lookup ? "X" : "", n);
        r.text(NoDividends, c.noDividends ? "X" : "", n);
        r.text(Withhold30, c.withhold ? "X" : "", n);
        r.set(p2(4), 7, n); // a dividend typed before
        // The count goes in before the name, since typing the name is what starts the lookup and
        // the multiplication.
        r.set(p2(1), c.count, n);
        typeText(page, p2(2), c.typed);
        EXPECT_EQ(r.str(p2(2), n), c.name);
        EXPECT_DOUBLE_EQ(r.get(p2(3), n), c.rate);
        EXPECT_DOUBLE_EQ(r.get(p2(4), n), c.dividend);
        EXPECT_DOUBLE_EQ(r.get(p2(5), n), c.withheld);
        EXPECT_DOUBLE_EQ(r.get(p2(6), n), c.value);
        EXPECT_EQ(r.str(p2(306), n), c.code);
        // Row 1 is the only filled row, so the dividend total must equal its dividend.
        EXPECT_DOUBLE_EQ(r.get(p2(197), n), c.dividend);
    }
    EXPECT_TRUE(r.mainWindow.boxes.empty());

    // A fixed row: units times the rate, floored.
    const int n = r.addFr();
    // The units are in 201 and the name in 200. 3 * 28.1 = 84.3 is floored to 84, which also
    // reaches 910.
    CFR_2 page(&r.list(), Page2, n);
    r.text(ShareLookup, "X", n);
    r.set(p2(201), 3, n);
    typeText(page, p2(200), "ERICSSON B");
    EXPECT_DOUBLE_EQ(r.get(p2(202), n), 84);
    EXPECT_DOUBLE_EQ(r.get(p2(910), n), 84);
}

// The call counter tells apart a quiet change, a refused dialog, a confirmed one and the explicit
// command.
TEST_F(FrTablesTest, AMissOpensTheShareDialogOnlyWhenTyped)
{
    const int n = r.addFr();
    CFR_2 page(&r.list(), Page2, n);
    r.text(ShareLookup, "X", n);
    int asked = 0;
    int askedAt = 0;
    bool confirm = false;
    // Captures confirm by reference, so one lambda serves both answers. It fills the record even
    // when it returns false, so the refused run shows that the answer, not the record, decides
    // whether the row changes.
    vtFormServices().chooseFromShareTable = [&](ShareRecord& row, int firstRow) {
        ++asked;
        askedAt = firstRow;
        row.setField(ShareRecord::beteckningOffset, ShareRecord::beteckningWidth, "HENNES & MAURITZ B");
        // Numbers in the record are text with a decimal comma: ten shares give 10 * 340 = 3400 in
        // value and 10 * 9.5 = 95 in dividend.
        row.setField(ShareRecord::deklKursOffset, ShareRecord::deklKursWidth, "340,00");
        row.setField(ShareRecord::utdelningOffset, ShareRecord::utdelningWidth, "9,50");
        return confirm;
    };
    r.set(p2(11), 10, n);
    r.text(p2(12), "OKÄND", n);
    page.fieldChangedQuiet(p2(12));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(r.str(p2(12), n), "OKÄND");

    typeText(page, p2(12), "OKÄND");
    EXPECT_EQ(asked, 1);
    EXPECT_GT(askedAt, 0);
    EXPECT_EQ(r.str(p2(12), n), "OKÄND");
    EXPECT_DOUBLE_EQ(r.get(p2(16), n), 0);

    confirm = true;
    typeText(page, p2(12), "OKÄND");
    EXPECT_EQ(r.str(p2(12), n), "HENNES & MAURITZ B");
    EXPECT_DOUBLE_EQ(r.get(p2(16), n), 3400);
    EXPECT_DOUBLE_EQ(r.get(p2(14), n), 95);

    // "Hämta aktiekurs från lista" opens the dialog with the lookup off, and leaves it off.
    installSupplementaryFieldRules();
    r.text(ShareLookup, "", n);
    // The command finds its row through the window, so page, instance and name field are set
    // first. The count of 2 then gives 2 * 340 = 680.
    window.pageId = Page2;
    window.instance = n;
    window.currentFieldId = p2(22);
    r.set(p2(21), 2, n);
    page.runFormCommand(formcmd::FieldCommandFirst);
    // Two typed misses and this command make three calls.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(r.str(p2(22), n), "HENNES & MAURITZ B");
    EXPECT_DOUBLE_EQ(r.get(p2(26), n), 680);
    EXPECT_EQ(r.str(ShareLookup, n), "");
}

TEST_F(FrTablesTest, PageComputationsAndTheTotalsChain)
{
    const int n = r.addFr();
    CFR_1 page1(&r.list(), Page1, n);
    CFR_2 page2(&r.list(), Page2, n);
    CFR_3 page3(&r.list(), Page3, n);
    r.text(Withhold30, "X", n);
    // Holdings of page 1.
    type(page1, p1(21), 800000);
    // 800000 * 50 / 100 = 400000 is expected in 24.
    type(page1, p1(22), 50);
    type(page1, p1(23), 100);
    type(page1, p1(28), 100000);
    type(page1, p1(29), 0); // no denominator: the whole value
    type(page1, p1(35), 1000);
    type(page1, p1(36), 1500);
    type(page1, p1(38), 700);
    type(page1, p1(40), 10000);
    type(page1, p1(41), 2000);
    type(page1, p1(42), 2);
    type(page1, p1(50), 300);
    type(page1, p1(53), 200);
    EXPECT_DOUBLE_EQ(r.get(p1(24), n), 400000);
    EXPECT_DOUBLE_EQ(r.get(p1(31), n), 100000);
    // 1000 - 1500 would be negative and is held at 0, so 39 consists of the typed 700 alone. In
    // 43, 10000 less 2 * 2000 leaves 6000.
    EXPECT_DOUBLE_EQ(r.get(p1(37), n), 0);
    EXPECT_DOUBLE_EQ(r.get(p1(39), n), 700);
    EXPECT_DOUBLE_EQ(r.get(p1(43), n), 6000);
    EXPECT_DOUBLE_EQ(r.get(p1(45), n), 6000);
    EXPECT_DOUBLE_EQ(r.get(p1(55), n), 500);
    // Dividends of the table: 99 withholds nothing, 100 withholds 30.
    type(page1, p1(71), 99);
    type(page1, p1(76), 100);
    type(page1, p1(73), 1000);
    type(page1, p1(126), 1);
    EXPECT_DOUBLE_EQ(r.get(p1(72), n), 0);
    EXPECT_DOUBLE_EQ(r.get(p1(77), n), 30);
    // The dividends are 99 + 100 + 1 = 200, of which only the 100 has tax withheld.
    EXPECT_DOUBLE_EQ(r.get(p1(130), n), 200);
    EXPECT_DOUBLE_EQ(r.get(p1(131), n), 30);
    // Comes to 508200: the results in 24, 31, 39, 45 and 55 plus the 1000 typed in 73. The
    // dividends stay outside it.
    const double page1Total = 400000 + 100000 + 700 + 6000 + 500 + 1000;
    EXPECT_DOUBLE_EQ(r.get(p1(132), n), page1Total);
    EXPECT_DOUBLE_EQ(r.get(p1(901), n), 500000);
    EXPECT_DOUBLE_EQ(r.get(p1(902), n), 6700);
    // Page 2: a typed count and rate, the dividend's 30 % floored, other assets.
    type(page2, p2(1), 4);
    type(page2, p2(3), 10.5);
    type(page2, p2(4), 333);
    type(page2, p2(211), 5000);
    type(page2, p2(226), 250);
    EXPECT_DOUBLE_EQ(r.get(p2(6), n), 42);
    // 30 % of 333 is 99.9, floored to 99 for a typed dividend, whereas a looked-up one is rounded
    // (63.6 to 64 in ShareLookup).
    EXPECT_DOUBLE_EQ(r.get(p2(5), n), 99);
    EXPECT_DOUBLE_EQ(r.get(p2(197), n), 333);
    EXPECT_DOUBLE_EQ(r.get(p2(198), n), 99);
    EXPECT_DOUBLE_EQ(r.get(p2(89), n), page1Total);
    EXPECT_DOUBLE_EQ(r.get(p2(911), n), 250);
    // 508200 + 42 + 5000 + 250 = 513492; the dividend of 333 is not part of it.
    const double assets = page1Total + 42 + 5000 + 250;
    EXPECT_DOUBLE_EQ(r.get(p2(227), n), assets);
    // Page 3: interest and debts, the fixed debts and the net wealth.
    type(page3, p3(2), 1200);
    type(page3, p3(3), 100000);
    type(page3, p3(79), 20000);
    type(page3, p3(89), 50);
    type(page3, p3(91), 3000);
    type(page3, p3(101), 400);
    type(page3, p3(104), 600);
    EXPECT_DOUBLE_EQ(r.get(p3(86), n), 1250);
    EXPECT_DOUBLE_EQ(r.get(p3(87), n), 120000);
    EXPECT_DOUBLE_EQ(r.get(p3(915), n), 1000);
    // The debts are 120000 + 3000 + 1000 = 124000, so 106 and 113 must both show 513492 - 124000 =
    // 389492.
    EXPECT_DOUBLE_EQ(r.get(p3(105), n), 124000);
    EXPECT_DOUBLE_EQ(r.get(p3(110), n), assets);
    EXPECT_DOUBLE_EQ(r.get(p3(106), n), assets - 124000);
    EXPECT_DOUBLE_EQ(r.get(p3(111), n), assets);
    EXPECT_DOUBLE_EQ(r.get(p3(112), n), 124000);
    EXPECT_DOUBLE_EQ(r.get(p3(113), n), assets - 124000);
}

// The attachments are crossed, so picking a BFU by its instance number instead of by the FR it is
// attached to would give the wrong amounts.
TEST_F(FrTablesTest, BfuAmountsOfTheBfuAttachedToThisFr)
{
    const int first = r.addFr();
    const int second = r.addFr();
    const int frAttachment = r.form().getAttachmentNumber(FormNo, second);
    // The return's first BFU belongs to the second FR; a further one to the first FR.
    const int b1 = r.attach(form::BFU, frAttachment);
    const int b2 = r.attach(form::BFU, r.form().getAttachmentNumber(FormNo, first));
    r.set(613000012, 1000, b1);
    r.set(613000013, 40000, b1);
    r.set(613000014, 300, b1);
    r.set(613000022, 500, b2);
    r.set(613000023, 9000, b2);
    r.set(613000024, 150, b2);
    CFR_2 secondPage(&r.list(), Page2, second);
    secondPage.recalculate();
    EXPECT_EQ(r.str(p2(231), second), "Beräkning enligt BFU");
    // BFU fields 12, 14 and 13 go to 233, 234 and 235 in that order, and 235 also enters the value
    // total in 199.
    EXPECT_DOUBLE_EQ(r.get(p2(233), second), 1000);
    EXPECT_DOUBLE_EQ(r.get(p2(234), second), 300);
    EXPECT_DOUBLE_EQ(r.get(p2(235), second), 40000);
    EXPECT_DOUBLE_EQ(r.get(p2(199), second), 40000);
    CFR_2 firstPage(&r.list(), Page2, first);
    firstPage.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p2(233), first), 500);
    // The BFU's 500 is the only dividend on this FR, so it makes up the whole dividend total.
    EXPECT_DOUBLE_EQ(r.get(p2(197), first), 500);

    // Without an attached BFU the amounts and the text are cleared.
    r.list().removeForm(form::BFU, b2);
    firstPage.recalculate();
    EXPECT_EQ(r.str(p2(231), first), "");
    EXPECT_DOUBLE_EQ(r.get(p2(233), first), 0);
}

TEST_F(FrTablesTest, PageTwoDefaultsComeFromTheOptionsOnce)
{
    // The two options have opposite senses: OptionNoDividends = 1 ticks its box, while
    // OptionNoShareList = 0 ticks the lookup.
    r.settings->setInt(OptionNoDividends, 1);
    r.settings->setInt(OptionNoShareList, 0);
    const int n = r.addFr();
    CFR_2 page(&r.list(), Page2, n);
    page.recalculate();
    EXPECT_EQ(r.str(NoDividends, n), "X");
    EXPECT_EQ(r.str(ShareLookup, n), "X");
    // With both options flipped, the existing FR keeps its ticks through another recalculation and
    // only the new FR takes the new settings.
    r.settings->setInt(OptionNoDividends, 0);
    r.settings->setInt(OptionNoShareList, 1);
    page.recalculate();
    EXPECT_EQ(r.str(NoDividends, n), "X");
    EXPECT_EQ(r.str(ShareLookup, n), "X");
    const int fresh = r.addFr();
    CFR_2 other(&r.list(), Page2, fresh);
    other.recalculate();
    EXPECT_EQ(r.str(NoDividends, fresh), "");
    EXPECT_EQ(r.str(ShareLookup, fresh), "");
}

} // namespace
