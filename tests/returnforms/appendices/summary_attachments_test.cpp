// SB1 and SB2 on the program's own pages: sums, the carried-over share, typed results and the
// automatic value, exclusive boxes, the percentage warning, and what INK1 collects from them.

#include "returnforms/appendices/SB1.h"
#include "returnforms/appendices/SB2.h"
#include "returnforms/main/INK1.h"

#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

// Drives the two summary attachments and the main form that collects from them, all on one return.
// Values go in through the page and come out through the return, and a result stays automatic
// until someone types over it. The members are public because the table-driven cases call
// reconnect through a reference to this base class, which protected access would not allow from
// the class that TEST_F derives.
class SummaryAttachmentTest : public ::testing::Test {
public:
    void SetUp() override { r.mainWindow.activeFormWindow = &window; }

    // A typed value: stored, then the page's field change (which marks it as typed).
    template <class Page>
    static void type(Page& page, int fieldId, double value)
    {
        page.setFieldValue(fieldId, value);
        page.fieldChanged(fieldId);
    }
    // A tick is the text X and an untick the empty text. Clearing the other boxes of a group is
    // left to the page's own change handling, so code that skips fieldChanged also skips the
    // exclusion.
    template <class Page>
    static void tick(Page& page, int fieldId, bool on = true)
    {
        page.setFieldText(fieldId, on ? "X" : "");
        page.fieldChanged(fieldId);
    }
    // "Koppla på automatiken igen" chosen in the result field's popup menu.
    template <class Page>
    void reconnect(Page& page, int fieldId)
    {
        // The window is pointed at the result field first, as if the user had the menu open on it.
        // The page id is the field id without its last three digits.
        window.pageId = fieldId / 1000;
        window.instance = page.getInstance();
        window.currentFieldId = fieldId;
        // The answer is queued before the menu opens, because the menu call takes it while
        // running.
        r.mainWindow.popupAnswers.push_back(formcmd::Automatik);
        EXPECT_EQ(page.fieldPopupMenu(fieldId, {}), 1);
        // This has to stop the helper, since back() on an empty list is undefined. It returns from
        // the helper only, and the calling test goes on.
        ASSERT_FALSE(r.mainWindow.popups.empty());
        EXPECT_EQ(r.mainWindow.popups.back().items.size(), 1u);
    }
    bool ticked(int fieldId, int instance) { return r.str(fieldId, instance) == "X"; }

    returntest::ReturnData r;
    forms::testing::FakeFormWindow window;
};

// One case for SB1: the action enters the values, then each listed field is compared and the
// number of warning boxes must match. Fields not listed are not checked.
struct Case {
    const char* name;
    std::function<void(SummaryAttachmentTest&, CSB1_1&)> act;
    std::map<int, double> expected;
    int warnings = 0;
};

TEST_F(SummaryAttachmentTest, Sb1SumsShareAndTypedResult)
{
    using namespace sb1;
    // Rows count from 0, so row(22) is the twenty-third amount.
    const auto row = [](int k) { return FirstAmount + AmountStep * k; };
    const Case cases[] = {
        {"rows summed, share of the sum, unrounded",
         [&](auto&, CSB1_1& p) {
             type(p, row(0), 300);
             type(p, row(22), 33);
             type(p, Percent, 33.33);
         },
         {{Sum, 333}, {Result, 333 * 33.33 / 100}}},
        {"an empty percentage gives 0, not the sum", [&](auto&, CSB1_1& p) { type(p, row(4), 1000); },
         {{Sum, 1000}, {Result, 0}}},
        {"a typed sum is replaced at once",
         [&](auto&, CSB1_1& p) {
             // The sum always follows the rows, so the 5 typed over it is replaced by 700. Only
             // the result can be overridden by typing.
             type(p, row(1), 700);
             type(p, Sum, 5);
         },
         {{Sum, 700}}},
        {"a typed result stays when rows change, until the automatic value is asked for",
         [&](auto& t, CSB1_1& p) {
             // 10 % of the first row would be 100, but 42 is typed over it and survives the next
             // row. Going back to automatic gives 10 % of 3000, and the row after that makes it 10
             // % of 4000.
             type(p, row(0), 1000);
             type(p, Percent, 10);
             type(p, Result, 42);
             type(p, row(1), 2000);
             EXPECT_DOUBLE_EQ(p.getFieldValue(Result), 42);
             t.reconnect(p, Result);
             EXPECT_DOUBLE_EQ(p.getFieldValue(Result), 300);
             // The window reports the popup's field as changed after the menu; the result stays
             // automatic and follows the next row.
             p.fieldChanged(Result);
             type(p, row(2), 1000);
         },
         {{Sum, 4000}, {Result, 400}}},
        {"a percentage above 100 warns and is carried as 100",
         [&](auto&, CSB1_1& p) {
             // The share is computed with the corrected 100, giving 250; the typed 150 would have
             // given 375.
             type(p, row(2), 250);
             type(p, Percent, 150);
         },
         {{Percent, 100}, {Result, 250}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = r.attach(FormNo, 1);
        CSB1_1 page(&r.list(), Page, n);
        r.mainWindow.boxes.clear();
        c.act(*this, page);
        for (const auto& [id, value] : c.expected)
            EXPECT_NEAR(r.get(id, n), value, 1e-9) << id;
        // The count is asserted before the first box is read, so a box that never came ends the
        // test instead of reading past the list.
        ASSERT_EQ(r.mainWindow.boxes.size(), static_cast<std::size_t>(c.warnings));
        if (c.warnings) {
            EXPECT_EQ(r.mainWindow.boxes[0].text, "För hög procentsats.");
        }
    }
}

// The two columns lie interleaved, three field numbers from one row to the next, and share one
// percentage. Each column keeps its own automatic or typed state, so reconnecting one result must
// not touch the other.
TEST_F(SummaryAttachmentTest, Sb2ColumnsSharePercentageAndReconnectEachResult)
{
    using namespace sb2;
    const int n = r.attach(FormNo, 1);
    CSB2_1 page(&r.list(), Page, n);
    type(page, Percent, 50);
    type(page, FirstAmount1, 100);
    type(page, FirstAmount1 + 3 * 22, 300);
    type(page, FirstAmount2 + 3 * 5, 1000);
    EXPECT_DOUBLE_EQ(r.get(Sum1, n), 400);
    EXPECT_DOUBLE_EQ(r.get(Result1, n), 200);
    EXPECT_DOUBLE_EQ(r.get(Sum2, n), 1000);
    EXPECT_DOUBLE_EQ(r.get(Result2, n), 500);

    // Typed results: a column change leaves its own typed result, the percentage both.
    type(page, Result1, 7);
    type(page, Result2, 9);
    // This replaces the 100 already in the first row, so the sum becomes 500 + 300 = 800 while the
    // typed 7 stays.
    type(page, FirstAmount1, 500);
    type(page, Percent, 10);
    EXPECT_DOUBLE_EQ(r.get(Sum1, n), 800);
    EXPECT_DOUBLE_EQ(r.get(Result1, n), 7);
    EXPECT_DOUBLE_EQ(r.get(Result2, n), 9);
    reconnect(page, Result2);
    EXPECT_DOUBLE_EQ(r.get(Result1, n), 7);
    EXPECT_DOUBLE_EQ(r.get(Result2, n), 100);
    reconnect(page, Result1);
    EXPECT_DOUBLE_EQ(r.get(Result1, n), 80);

    // With automatic results a column change recomputes only its own result.
    type(page, FirstAmount2, 1000);
    EXPECT_DOUBLE_EQ(r.get(Result1, n), 80);
    EXPECT_DOUBLE_EQ(r.get(Result2, n), 200);

    // Both results are recomputed from the corrected 100 %, yet the warning appears only once.
    type(page, Percent, 101);
    EXPECT_DOUBLE_EQ(r.get(Percent, n), 100);
    EXPECT_DOUBLE_EQ(r.get(Result1, n), 800);
    EXPECT_DOUBLE_EQ(r.get(Result2, n), 2000);
    ASSERT_EQ(r.mainWindow.boxes.size(), 1u);

    // Only the result fields have the menu and the action.
    EXPECT_EQ(page.fieldPopupMenu(Sum1, {}), 0);
    EXPECT_EQ(page.hasFieldAction(Result2), 1);
    EXPECT_EQ(page.hasFieldAction(Percent), 0);
}

// Ticking the boxes one after another must leave only the last, and going back to the first must
// clear that one. Unticking leaves the whole group empty, so having no box chosen is a valid
// state.
TEST_F(SummaryAttachmentTest, ExclusiveBoxes)
{
    struct Group {
        const char* name;
        int formNo;
        std::vector<int> boxes;
    };
    const Group groups[] = {
        {"SB1 targets", sb1::FormNo, {sb1::Targets[0], sb1::Targets[1], sb1::Targets[2], sb1::Targets[3]}},
        {"SB2 targets", sb2::FormNo, {sb2::Targets[0], sb2::Targets[1], sb2::Targets[2], sb2::Targets[3]}},
        {"SB2 columns", sb2::FormNo, {sb2::Column1, sb2::Column2}},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.name);
        const int n = r.attach(g.formNo, 1);
        std::unique_ptr<CVtForm> page;
        if (g.formNo == sb1::FormNo)
            page = std::make_unique<CSB1_1>(&r.list(), sb1::Page, n);
        else
            page = std::make_unique<CSB2_1>(&r.list(), sb2::Page, n);
        for (int box : g.boxes)
            tick(*page, box);
        for (int box : g.boxes)
            EXPECT_EQ(ticked(box, n), box == g.boxes.back()) << box;
        tick(*page, g.boxes.front());
        for (int box : g.boxes)
            EXPECT_EQ(ticked(box, n), box == g.boxes.front()) << box;
        tick(*page, g.boxes.front(), false);
        for (int box : g.boxes)
            EXPECT_FALSE(ticked(box, n)) << box;
    }
}

// INK1 takes each summary attachment by its first ticked target box (a return file may hold more
// than one), SB2 by its column box, and nothing from an attachment without a box.
TEST_F(SummaryAttachmentTest, Ink1CollectsByTheFirstTickedBox)
{
    auto sb1Of = [&](std::initializer_list<int> boxes, double amount) {
        // The page object ends with this helper, but its values stay in the return under instance
        // n, where INK1 finds them.
        const int n = r.attach(sb1::FormNo, 1);
        CSB1_1 page(&r.list(), sb1::Page, n);
        type(page, sb1::FirstAmount, amount);
        type(page, sb1::Percent, 100);
        // The boxes are stored without reporting a change. Otherwise the page would clear the
        // first box when the second was ticked, and the case with two ticked boxes could not be
        // set up.
        for (int box : boxes)
            page.setFieldText(box, "X");
    };
    sb1Of({sb1::Targets[0], sb1::Targets[3]}, 1200); // 016 only
    sb1Of({sb1::Targets[2]}, 300);                    // 018
    sb1Of({}, 5000);                                  // nothing
    sb1Of({sb1::Targets[3]}, 40);                     // 014

    const int n = r.attach(sb2::FormNo, 1);
    CSB2_1 sb2Page(&r.list(), sb2::Page, n);
    // At 50 % the first column gives 50 and the second 500. Expecting 500 in field 017 shows that
    // the column box is obeyed.
    type(sb2Page, sb2::Percent, 50);
    type(sb2Page, sb2::FirstAmount1, 100);
    type(sb2Page, sb2::FirstAmount2, 1000);
    tick(sb2Page, sb2::Targets[1]);
    tick(sb2Page, sb2::Column2);
    const int m = r.attach(sb2::FormNo, 1);
    CSB2_1 noColumn(&r.list(), sb2::Page, m);
    // This attachment has a target but no column box, so it must add nothing. Its 999 would
    // otherwise turn the 1200 in field 016 into 2199.
    type(noColumn, sb2::FirstAmount1, 999);
    type(noColumn, sb2::Percent, 100);
    tick(noColumn, sb2::Targets[0]);

    C1_1 ink1Page(&r.list(), ink1::Page1, 1);
    ink1Page.recalculateQuiet();
    EXPECT_DOUBLE_EQ(r.get(ink1::p1(16)), 1200);
    EXPECT_DOUBLE_EQ(r.get(ink1::p1(17)), 500);
    EXPECT_DOUBLE_EQ(r.get(ink1::p1(18)), 300);
    EXPECT_DOUBLE_EQ(r.get(ink1::p1(14)), 40);
    EXPECT_TRUE(r.mainWindow.boxes.empty());
}

} // namespace
