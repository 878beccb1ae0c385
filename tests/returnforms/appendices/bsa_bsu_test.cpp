// BSA and BSU on the program's own pages: BSA's sums over its BATs (the year filter, the 20 % rule,
// purchases and "IB", the list of BATs) and its link menu; BSU's quotients, the K4C fetch after its
// question and the K2 link.

#include "returnforms/appendices/BSA.h"
#include "returnforms/appendices/BSU.h"

#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Gives the full field id on BAT's page 272000, so bat(4) is 272000004.
constexpr int bat(int no) { return 272000000 + no; }

// Shared by both forms: the tests attach what they need, fill the BATs or K4C directly, act
// through a page object, and then read fields, menus and posted jumps back from r.
class BsaBsuTest : public ::testing::Test {
protected:
    BsaBsuTest()
    {
        // Besides the two forms' own pages, those of the forms they read must be in the program
        // folder, such as 227000 for K4C.
        for (int page : {270000, 272000, 820000, 227000}) {
            const auto from = std::filesystem::path(VT_BIN_DIR) / (std::to_string(page) + ".ctl");
            std::filesystem::copy_file(from, r.programFolder() / from.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        // The main window keeps only a pointer, so the fake window is a member and lives as long
        // as the test.
        r.mainWindow.activeFormWindow = &window;
    }
    // A BAT row r (2..22 for transactions): date, kind, number, amount (E-3), price (E-2).
    void batRow(int n, int row, const char* date, const char* kind, double number, double amount, double price)
    {
        // Rows are ten ids apart: row 2 has its date in 20, kind in 21, number in 22, amount in 24
        // and price in 25.
        const int o = 10 * row + 2;
        r.text(bat(o - 2), date, n);
        r.text(bat(o - 1), kind, n);
        r.set(bat(o), number, n);
        r.set(bat(o + 2), amount, n);
        r.set(bat(o + 3), price, n);
    }
    // Copies by length into a std::string, which gtest can compare and print.
    std::string s(int fieldId, int n = 1)
    {
        const RWCString t = r.str(fieldId, n);
        return std::string(t.data(), t.length());
    }
    // Writes the latest menu as "id:text|" for each item, so one comparison covers ids, texts and
    // order. A menu must have been shown first, since back() needs a non-empty list.
    std::string lastMenu() const
    {
        std::string all;
        for (const kit::MenuItem& i : r.mainWindow.popups.back().items)
            all += std::to_string(i.id) + ":" + std::string(i.text.data(), i.text.length()) + "|";
        return all;
    }
    // Returns the instance and the field id of the latest posted jump, or {0, 0} when nothing has
    // been posted.
    std::pair<int, int> lastGoto() const
    {
        if (r.mainWindow.posted.empty())
            return {0, 0};
        const auto& p = r.mainWindow.posted.back();
        return {static_cast<int>(p.wParam), static_cast<int>(p.lParam)};
    }

    returntest::ReturnData r;
    forms::testing::FakeFormWindow window;
};

TEST_F(BsaBsuTest, BsaSalesByTheActualCostOrTheTwentyPercentRule)
{
    using bsa::f;
    struct Case {
        const char* name;
        double cost;
        double price;
        double counted;  // cost counted
        int rule20;
        double gain;
        double loss;
    };
    // 20 % of the price of 10000 is 2000. That beats a cost of 1500, giving the gain 8000; at
    // exactly 2000 the actual cost is used; and a cost of 15000 stands, giving the loss 5000.
    const Case cases[] = {
        {"20 % above the cost", -1500, 10000, 2000, 1, 8000, 0},
        {"equal: the actual cost", -2000, 10000, 2000, 0, 8000, 0},
        {"a loss", -15000, 10000, 15000, 0, 0, 5000},
    };
    for (const Case& c : cases) {
        const int n = r.attach(form::BSA, 0);
        // A BAT is tied to its BSA by attachment number, not by instance number, so the number is
        // looked up before the BAT is attached.
        const int parent = r.form().getAttachmentNumber(form::BSA, n);
        const int b = r.attach(form::BAT, parent);
        // Sales are entered with a negative number and a negative cost; BSA shows both as positive
        // amounts, here 100 shares.
        batRow(b, 2, "20060510", "Förs", -100, c.cost, c.price);
        CBSA_1 page(&r.list(), bsa::Page1, n);
        page.recalculate();
        EXPECT_DOUBLE_EQ(r.get(f(10), n), 100) << c.name;
        EXPECT_DOUBLE_EQ(r.get(f(11), n), c.price) << c.name;
        EXPECT_DOUBLE_EQ(r.get(f(12), n), c.counted) << c.name;
        EXPECT_DOUBLE_EQ(r.get(f(95), n), c.rule20) << c.name;
        // Fields 95 and 71 mark the two methods, and exactly one of them is 1.
        EXPECT_DOUBLE_EQ(r.get(f(71), n), 1 - c.rule20) << c.name;
        EXPECT_DOUBLE_EQ(r.get(f(13), n), c.gain) << c.name;
        EXPECT_DOUBLE_EQ(r.get(f(14), n), c.loss) << c.name;
        EXPECT_DOUBLE_EQ(r.get(f(41), n), c.loss) << c.name;
        EXPECT_DOUBLE_EQ(r.get(f(15), n), c.gain - c.loss) << c.name;
        // A case with a loss is counted in field 40 and one with a gain in field 30.
        EXPECT_DOUBLE_EQ(r.get(f(c.loss > 0 ? 40 : 30), n), 1) << c.name;
    }
}

TEST_F(BsaBsuTest, BsaYearPurchasesAndTheListOfBats)
{
    using bsa::f;
    const int n = r.attach(form::BSA, 0);
    const int parent = r.form().getAttachmentNumber(form::BSA, n);
    // It has the parent number 0 instead of this BSA's, so it must stay out of the sums, the list
    // and the link menu.
    r.attach(form::BAT, 0); // another share's BAT: not counted
    const int b1 = r.attach(form::BAT, parent);
    const int b2 = r.attach(form::BAT, parent);
    r.text(bat(4), "Alfa AB", b1);
    r.text(bat(4), "Alfa AB forts.", b2);
    // Row 1 counts as a purchase whatever its kind; a later "ib" does not.
    batRow(b1, 1, "20060101", "IB", 10, 0, 0);
    batRow(b1, 2, "20060201", "ib", 5, 0, 0);
    batRow(b1, 3, "20060301", "Köp", 20, 0, 0);
    batRow(b1, 4, "20050301", "Förs", -10, -500, 5000);  // 2005: not counted
    // The empty date takes 2005 from row 4, which keeps this sale out as well. Read as 2006 it
    // would raise the sales count to 2 and the number sold to 15.
    batRow(b1, 5, "", "Förs", -10, -500, 5000);          // no date: the year of the row above
    batRow(b2, 2, "20060401", "Förs", -5, -300, 1000);
    CBSA_1 page(&r.list(), bsa::Page1, n);
    page.recalculate();
    EXPECT_EQ(s(f(6), n), "2006");
    // The two purchases are rows 1 and 3 of the first BAT; the one sale is the 5 shares on the
    // second.
    EXPECT_DOUBLE_EQ(r.get(f(20), n), 2);
    EXPECT_DOUBLE_EQ(r.get(f(21), n), 1);
    EXPECT_DOUBLE_EQ(r.get(f(10), n), 5);
    // With several BATs the name comes from the last one.
    EXPECT_EQ(s(f(4), n), "Alfa AB forts.");
    // Each attachment number is followed by a comma, the last one too.
    const std::string list = std::to_string(r.form().getAttachmentNumber(form::BAT, b1)) + ","
                           + std::to_string(r.form().getAttachmentNumber(form::BAT, b2)) + ",";
    EXPECT_EQ(s(f(5), n), list);

    // The link menu lists the attached BATs in instance order, then the create entry.
    window.pageId = bsa::Page1;
    window.instance = n;
    page.fieldPopupMenu(bsa::Link, {1, 1});
    EXPECT_EQ(lastMenu(), "14100:Gå till blankett BAT bilaga (" + std::to_string(r.form().getAttachmentNumber(form::BAT, b1))
                              + ")|14101:Gå till blankett BAT bilaga ("
                              + std::to_string(r.form().getAttachmentNumber(form::BAT, b2)) + ")|14199:Skapa blankett BAT|");
    // The first argument is the menu id less 14100: 1 is the second BAT in the list, and 99
    // further down is the create entry 14199.
    page.goToLinkedForm(1, bsa::Link);
    EXPECT_EQ(lastGoto(), std::make_pair(b2, bat(4)));
    // A click with a BAT of BSA's instance number goes to the last attached BAT.
    page.fieldAction(bsa::Link, {1, 1});
    EXPECT_EQ(lastGoto(), std::make_pair(b2, bat(4)));
    // "Skapa blankett BAT" attaches a new one, counted at the next recalculation.
    page.goToLinkedForm(99, bsa::Link);
    const int made = r.list().lastInstance(form::BAT);
    EXPECT_EQ(made, b2 + 1);
    // The new BAT must carry this BSA's attachment number as parent; otherwise it would be left
    // out of the sums like the first one.
    EXPECT_EQ(r.form().getParentAttachmentNumber(form::BAT, made), parent);
    EXPECT_EQ(lastGoto(), std::make_pair(made, bat(4)));
}

TEST_F(BsaBsuTest, BsaWithoutBatsIsEmpty)
{
    using bsa::f;
    const int n = r.attach(form::BSA, 0);
    CBSA_1 page(&r.list(), bsa::Page1, n);
    page.recalculate();
    EXPECT_EQ(s(f(5), n), "");
    // A recalculation with nothing to add up must still leave plain zeros in the sums and counts.
    for (int no : {10, 11, 12, 13, 14, 15, 20, 21, 61})
        EXPECT_DOUBLE_EQ(r.get(f(no), n), 0) << no;
    // A click with no BAT of its instance number makes one under this BSA.
    page.fieldAction(bsa::Link, {1, 1});
    const int made = r.list().lastInstance(form::BAT);
    // 0 means that no BAT exists, so the test stops here rather than ask for the parent of a
    // missing instance.
    ASSERT_NE(made, 0);
    EXPECT_EQ(r.form().getParentAttachmentNumber(form::BAT, made), r.form().getAttachmentNumber(form::BSA, n));
}

TEST_F(BsaBsuTest, BsuQuotientsAndTheRest)
{
    using bsu::f;
    const int n = r.attach(form::BSU, 0);
    CBSU_1 page(&r.list(), bsu::Page1, n);
    // The values are stored first and one fieldChanged follows, because the calculation reads what
    // is stored: 50000 - 10000 = 40000, and 40000 / 1000 = 40.
    page.setFieldValue(f(13), 1000);
    page.setFieldValue(f(14), 50000);
    page.setFieldValue(f(15), 10000);
    page.fieldChanged(f(15));
    EXPECT_DOUBLE_EQ(r.get(f(16), n), 40000);
    EXPECT_DOUBLE_EQ(r.get(f(17), n), 40);
    page.setFieldValue(f(13), 0);
    // The old quotient of 40 must not stay behind when the divisor becomes 0.
    page.fieldChanged(f(13));
    EXPECT_DOUBLE_EQ(r.get(f(17), n), 0) << "no shares: no quotient";
    // The summary: a quotient whose divisor became 0 is emptied too.
    page.setFieldValue(f(100), 10);
    page.setFieldValue(f(101), 500);
    page.setFieldValue(f(102), 100);
    page.setFieldValue(f(111), 300);
    // Field 100 divides both quotients: (500 - 100) / 10 = 40 and 300 / 10 = 30. Field 110 repeats
    // it.
    page.fieldChanged(f(111));
    EXPECT_DOUBLE_EQ(r.get(f(103), n), 400);
    EXPECT_DOUBLE_EQ(r.get(f(104), n), 40);
    EXPECT_DOUBLE_EQ(r.get(f(110), n), 10);
    EXPECT_DOUBLE_EQ(r.get(f(114), n), 30);
    page.setFieldValue(f(100), 0);
    page.fieldChanged(f(100));
    EXPECT_DOUBLE_EQ(r.get(f(104), n), 0);
    EXPECT_DOUBLE_EQ(r.get(f(114), n), 0);
    page.setFieldValue(f(141), 100);
    page.setFieldValue(f(143), 150);
    page.fieldChanged(f(143));
    // 100 - 150 would be negative and is shown as 0; with 40 in field 143 the rest is 60.
    EXPECT_DOUBLE_EQ(r.get(f(142), n), 0);
    page.setFieldValue(f(143), 40);
    page.fieldChanged(f(143));
    EXPECT_DOUBLE_EQ(r.get(f(142), n), 60);
}

TEST_F(BsaBsuTest, BsuFetchesFromK4cOnlyAfterYes)
{
    using bsu::f;
    const int n = r.attach(form::BSU, 0);
    CBSU_1 page(&r.list(), bsu::Page1, n);
    // No K4C: Yes changes nothing.
    r.mainWindow.boxAnswers.push_back(kit::mb::IdYes);
    page.fieldAction(bsu::FetchSection1, {1, 1});
    EXPECT_DOUBLE_EQ(r.get(f(100), n), 0);
    const int k4c = r.attach(form::K4C, 0, 1);
    r.set(227000040, 250, k4c);
    r.set(227000041, 7000, k4c);
    // Stored without a fieldChanged, so the quotient 5000 / 250 = 20 checked below comes from the
    // fetch's own recalculation.
    page.setFieldValue(f(111), 5000);
    r.mainWindow.boxAnswers.push_back(kit::mb::IdNo);
    page.fieldAction(bsu::FetchSection1, {1, 1});
    EXPECT_DOUBLE_EQ(r.get(f(100), n), 0) << "No leaves the page alone";
    // Calling back() on an empty vector is undefined, so the test must stop here if no question
    // was shown.
    ASSERT_FALSE(r.mainWindow.boxes.empty());
    const RWCString question = r.mainWindow.boxes.back().text;
    EXPECT_EQ(std::string(question.data(), question.length()),
              "Belopp kommer att hämtas från K4C, eventuellt befintliga belopp kommer att skrivas över. Vill du "
              "fortsätta?");
    r.mainWindow.boxAnswers.push_back(kit::mb::IdYes);
    page.fieldAction(bsu::FetchSection1, {1, 1});
    EXPECT_DOUBLE_EQ(r.get(f(100), n), 250);
    EXPECT_DOUBLE_EQ(r.get(f(110), n), 250);
    EXPECT_DOUBLE_EQ(r.get(f(114), n), 20);
    EXPECT_EQ(s(f(90), n), "7000");
    // Each fetch asks anew, so the second section needs its own Yes.
    r.mainWindow.boxAnswers.push_back(kit::mb::IdYes);
    page.fieldAction(bsu::FetchSection2, {1, 1});
    EXPECT_DOUBLE_EQ(r.get(f(130), n), 250);

    // K2: with none in the return, a new one at 240000034; the menu offers only creating one.
    page.fieldAction(bsu::K2Link, {1, 1});
    // The click posts a jump to instance 1 but attaches nothing yet, which is why the menu below
    // still lists no K2.
    EXPECT_EQ(lastGoto(), std::make_pair(1, 240000034));
    page.fieldPopupMenu(bsu::K2Link, {1, 1});
    EXPECT_EQ(lastMenu(), "14199:Skapa ny blankett K2|");
    // Once a K2 is attached, the menu puts its attachment number ahead of the create entry.
    const int k2 = r.attach(form::K2, 0);
    page.fieldPopupMenu(bsu::K2Link, {1, 1});
    EXPECT_EQ(lastMenu(), "14100:Gå till blankett K2 bilaga (" + std::to_string(r.form().getAttachmentNumber(form::K2, k2))
                              + ")|14199:Skapa ny blankett K2|");
}

} // namespace
