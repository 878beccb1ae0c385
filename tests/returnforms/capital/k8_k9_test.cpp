// K8 and K9: the row rules and totals of pages 1 and 2, the K11 results they take, the average-cost
// worksheet with its row commands, and the link to K1.

#include "ShippedPagesFixture.h"

#include "returnforms/capital/K8K9.h"

using captest::type;
using captest::typeText;

namespace {

class K8K9Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        const int k1 = r.attach(form::K1, 1);
        k8 = r.attach(form::K8, r.form().getAttachmentNumber(form::K1, k1));
        k9 = r.attach(form::K9, r.form().getAttachmentNumber(form::K1, k1));
    }
    captest::ShippedPagesReturn r;
    int k8 = 0, k9 = 0;
};

TEST_F(K8K9Test, K8Page1StandardCostAndThePartAbove50000)
{
    using namespace k8;
    CK8_1 page(&r.list(), Page1, k8);
    type(page, p1(7), 120000);
    EXPECT_DOUBLE_EQ(r.get(p1(9), k8), 30000);
    EXPECT_DOUBLE_EQ(r.get(p1(10), k8), 90000);
    EXPECT_DOUBLE_EQ(r.get(p1(11), k8), 90000);
    // A second row: sold for 100 000 with cost 150 000 gives -50 000 and no gain; a third with a
    // gain of 10 000.
    page.setFieldValue(p1(14), 150000);
    type(page, p1(13), 100000);
    EXPECT_DOUBLE_EQ(r.get(p1(16), k8), -50000);
    EXPECT_DOUBLE_EQ(r.get(p1(17), k8), 0);
    page.setFieldValue(p1(20), 30000);
    type(page, p1(19), 40000);
    EXPECT_DOUBLE_EQ(r.get(p1(184), k8), 100000);
    EXPECT_DOUBLE_EQ(r.get(p1(185), k8), 50000);
    EXPECT_DOUBLE_EQ(r.get(p1(300), k8), 260000);
    // 25 % rounds half up; the last row counts.
    type(page, p1(85), 10);
    EXPECT_DOUBLE_EQ(r.get(p1(87), k8), 3);
    type(page, p1(300), 1);
    EXPECT_DOUBLE_EQ(r.get(p1(300), k8), 260010);
}

TEST_F(K8K9Test, GainLossPagesAnd70PercentOfLosses)
{
    // K8 page 2: the larger cost counts.
    {
        using namespace k8;
        CK8_2 page(&r.list(), Page2, k8);
        page.setFieldValue(p2(3), 10000);
        page.setFieldValue(p2(4), 25000);
        type(page, p2(2), 40000);
        EXPECT_DOUBLE_EQ(r.get(p2(5), k8), 15000);
        page.setFieldValue(p2(9), 10000);
        page.setFieldValue(p2(10), 25000);
        type(page, p2(8), 20000);
        EXPECT_DOUBLE_EQ(r.get(p2(11), k8), 0);
        EXPECT_DOUBLE_EQ(r.get(p2(12), k8), 5000);
        EXPECT_DOUBLE_EQ(r.get(p2(95), k8), 15000);
        EXPECT_DOUBLE_EQ(r.get(p2(96), k8), 5000);
        EXPECT_DOUBLE_EQ(r.get(p2(97), k8), 3500);
        EXPECT_DOUBLE_EQ(r.get(p2(300), k8), 60000);
    }
    // K9 pages 1 and 2: gain and loss per row, 70 % of the loss total rounded half up, the totals.
    {
        using namespace k9;
        CK9_1 one(&r.list(), Page1, k9);
        CK9_2 two(&r.list(), Page2, k9);
        struct Case {
            CVtForm* page;
            int first; // first amount of row 1
            int step, lastRowFirst;
            int gainTotal, lossTotal, seventy, total300, sumOffset; // 300 sums first (0) or second (1) amount
        };
        const Case cases[] = {{&one, p1(11), 7, p1(151), p1(252), p1(254), p1(255), p1(300), 0},
                              {&two, p2(4), 7, p2(179), p2(183), p2(184), p2(185), p2(300), 1}};
        for (const Case& c : cases) {
            c.page->setFieldValue(c.first + 1, 1000);
            type(*c.page, c.first, 3000);
            c.page->setFieldValue(c.lastRowFirst + 1, 1001);
            type(*c.page, c.lastRowFirst, 0);
            EXPECT_DOUBLE_EQ(r.get(c.first + 2, k9), 2000);
            EXPECT_DOUBLE_EQ(r.get(c.lastRowFirst + 3, k9), 1001);
            EXPECT_DOUBLE_EQ(r.get(c.gainTotal, k9), 2000);
            EXPECT_DOUBLE_EQ(r.get(c.lossTotal, k9), 1001);
            EXPECT_DOUBLE_EQ(r.get(c.seventy, k9), 701) << "700.7 rounds half up";
            EXPECT_DOUBLE_EQ(r.get(c.total300, k9), c.sumOffset ? 2001 : 3000);
        }
        typeText(one, p1(10), "20061340");
        EXPECT_EQ(r.s(p1(10), k9), "");
        EXPECT_EQ(r.boxTexts(), "Felaktigt datum (ÅÅÅÅMMDD).|");
    }
}

// Rows of the worksheet as (name, quantity, amount); an empty name leaves the row empty.
struct Row {
    const char* name;
    double quantity, amount;
};

void fill(CVtForm& page, const AverageWorksheet& w, int from, std::initializer_list<Row> rows)
{
    int r = from;
    for (const Row& row : rows) {
        page.setFieldText(w.field(r, 2), row.name);
        page.setFieldValue(w.field(r, 3), row.quantity);
        page.setFieldValue(w.field(r, 4), row.amount);
        page.fieldChanged(w.field(r, 3));
        ++r;
    }
}

TEST_F(K8K9Test, AverageWalkOfOneRunOnBothForms)
{
    CK8_3 k8page(&r.list(), k8::Page3, k8);
    CK9_3 k9page(&r.list(), k9::Page3, k9);
    for (CVtForm* page : {static_cast<CVtForm*>(&k8page), static_cast<CVtForm*>(&k9page)}) {
        const int inst = page->getInstance();
        const AverageWorksheet w(*page, page->getPageId(), 24);
        fill(*page, w, 1, {{"SEK/USD", 1000, 9000}, {"SEK/USD", -400, 0}, {"SEK/USD", 600, 12000}});
        EXPECT_DOUBLE_EQ(r.get(w.field(1, 5), inst), 9);
        EXPECT_DOUBLE_EQ(r.get(w.field(2, 4), inst), 5400);
        EXPECT_DOUBLE_EQ(r.get(w.field(2, 5), inst), 9);
        EXPECT_DOUBLE_EQ(r.get(w.field(3, 5), inst), 10);
        // Down to exactly 0: amount 0, the average of the row above kept; below 0: average 0 and
        // the walk stops there.
        fill(*page, w, 4, {{"SEK/USD", -1200, 0}, {"SEK/USD", 100, 500}, {"SEK/USD", -300, 0}, {"SEK/USD", 50, 50}});
        EXPECT_DOUBLE_EQ(r.get(w.field(4, 4), inst), 0);
        EXPECT_DOUBLE_EQ(r.get(w.field(4, 5), inst), 10);
        EXPECT_DOUBLE_EQ(r.get(w.field(5, 5), inst), 5);
        EXPECT_DOUBLE_EQ(r.get(w.field(6, 5), inst), 0);
        EXPECT_DOUBLE_EQ(r.get(w.field(7, 5), inst), 0) << "not reached";
        // A row of another name splits a run: the row after it starts a run of its own.
        fill(*page, w, 8, {{"A", 10, 100}, {"B", 5, 500}, {"A", -5, 0}});
        EXPECT_DOUBLE_EQ(r.get(w.field(10, 5), inst), 0);
        typeText(*page, w.field(1, 1), "20061340");
        EXPECT_EQ(r.s(w.field(1, 1), inst), "");
    }
}

TEST_F(K8K9Test, InsertAndDeleteMoveEveryRowThenWalkOnce)
{
    CK8_3 page(&r.list(), k8::Page3, k8);
    const AverageWorksheet w = page.worksheet();
    fill(page, w, 1, {{"SEK/USD", 1000, 9000}, {"SEK/USD", -400, 0}, {"SEK/USD", 600, 12000}});
    // Insert at row 1: the run moves to rows 2-4, its figures as before (no row counted twice).
    r.at(w.field(1, 5), k8);
    r.mainWindow.popupAnswers = {13996};
    page.fieldPopupMenu(w.field(1, 5), {1, 1});
    EXPECT_EQ(r.s(w.field(1, 2), k8), "");
    const double averages[] = {9, 9, 10}, amounts[] = {9000, 5400, 12000};
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(r.get(w.field(k + 2, 5), k8), averages[k]) << k;
        EXPECT_DOUBLE_EQ(r.get(w.field(k + 2, 4), k8), amounts[k]) << k;
    }
    // Insert inside the run: the rows below start a run of their own.
    r.at(w.field(3, 5), k8);
    r.mainWindow.popupAnswers = {13996};
    page.fieldPopupMenu(w.field(3, 5), {1, 1});
    EXPECT_DOUBLE_EQ(r.get(w.field(4, 5), k8), 0) << "a run opening with a disposal";
    // Deleting the empty rows brings back the run and its figures.
    for (int row : {3, 1}) {
        r.at(w.field(row, 5), k8);
        r.mainWindow.popupAnswers = {13997};
        page.fieldPopupMenu(w.field(row, 5), {1, 1});
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(r.get(w.field(k + 1, 5), k8), averages[k]) << k;
        EXPECT_DOUBLE_EQ(r.get(w.field(k + 1, 4), k8), amounts[k]) << k;
    }
    EXPECT_EQ(r.s(w.field(4, 2), k8), "");
    // A filled last row refuses an insert.
    fill(page, w, k8::WorksheetRows, {{"X", 1, 1}});
    r.at(w.field(1, 5), k8);
    r.mainWindow.popupAnswers = {13996};
    page.fieldPopupMenu(w.field(1, 5), {1, 1});
    EXPECT_EQ(r.boxTexts(), "Kan inte infoga (sista raden är inte tom)|");
    EXPECT_EQ(r.s(w.field(1, 2), k8), "SEK/USD");
}

TEST_F(K8K9Test, LinksGoToK1)
{
    CK8_2 k8page(&r.list(), k8::Page2, k8);
    CK9_1 k9page(&r.list(), k9::Page1, k9);
    for (int f : {k8::p1(900), k8::p2(900), k8::p2(901), k8::p3(5), k8::p3(125)})
        EXPECT_EQ(k8page.hasFieldAction(f), 1) << f;
    for (int f : {k9::p1(900), k9::p1(901), k9::p2(900), k9::p2(901), k9::p3(120)})
        EXPECT_EQ(k9page.hasFieldAction(f), 1) << f;
    EXPECT_EQ(k9page.hasFieldAction(k9::p3(125)), 0);
    k8page.fieldPopupMenu(k8::p2(900), {1, 1});
    EXPECT_EQ(r.lastMenu(), "14199:Gå till blankett K1|");
    r.at(k8::p2(900), k8);
    r.mainWindow.popupAnswers = {14199};
    k8page.fieldPopupMenu(k8::p2(900), {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 160000025));
    r.mainWindow.posted.clear();
    k9page.fieldAction(k9::p1(901), {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 160000025));
}

} // namespace

#include "returnforms/main/SecuritiesTakes.h"

namespace {

// The foundation return's take of K9 and of the ticked BARs attached to it, written into its
// capital totals.
TEST(SecuritiesTakes, K9AndTickedBarsOfTheMainForm)
{
    captest::ShippedPagesReturn r;
    r.returntest::ReturnData::writePage(190005, {{18, returntest::Num}, {22, returntest::Num}, {24, returntest::Num}});
    r.list().addForm(form::INK3, 1, 99, 0, 1, 0);
    const int k9 = r.attach(form::K9, 99);
    const int other = r.attach(form::K9, 0);
    r.set(199000252, 100, k9);
    r.set(199005183, 20, k9);
    r.set(199000254, 3, k9);
    r.set(199005184, 4, k9);
    r.set(199000252, 1000, other);
    CVtForm ink3(&r.list(), 190005, 1);
    const CapitalTake k = takeK9(ink3, form::INK3);
    EXPECT_TRUE(k.found);
    EXPECT_DOUBLE_EQ(k.gain, 120);
    EXPECT_DOUBLE_EQ(k.loss, 7);

    const int ticked = r.attach(form::BAR, 99), plain = r.attach(form::BAR, 99);
    for (int n : {ticked, plain}) {
        r.set(546000265, 50, n);
        r.set(546000266, 5, n);
    }
    r.text(546000005, "X", ticked);
    CapitalTake b = takeBar(ink3, form::INK3, 546000005);
    EXPECT_DOUBLE_EQ(b.gain, 50);
    EXPECT_DOUBLE_EQ(b.loss, 5);
    EXPECT_FALSE(takeBar(ink3, form::INK2, 546000005).found);

    b.gain += k.gain;
    b.loss += k.loss;
    ink3.setFieldValue(190005022, 1);
    writeINK3CapitalTotals(ink3, b);
    EXPECT_DOUBLE_EQ(r.get(190005018), 170);
    EXPECT_DOUBLE_EQ(r.get(190005024), 13);
}

} // namespace
