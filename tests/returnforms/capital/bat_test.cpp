// BAT on the program's own page: the average method row by row, the kinds and their menu, the
// fetch menu and "Skapa ny BAT" under one parent, and inserting and deleting rows with the chain.

#include "ShippedPagesFixture.h"

#include "returnforms/capital/BAT.h"

using bat::f;
using captest::type;
using captest::typeText;

namespace {

class BatTest : public ::testing::Test {
protected:
    BatTest()
    {
        const auto from = std::filesystem::path(VT_BIN_DIR) / "272000.ctl";
        std::filesystem::copy_file(from, r.programFolder() / "272000.ctl",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // A transaction row: date, kind, number and amount, each typed.
    static void row(CBAT_1& page, int r, const char* date, const char* kind, double number, double amount = 0)
    {
        const int e = bat::rowEnd(r);
        typeText(page, f(e - 7), date);
        typeText(page, f(e - 6), kind);
        type(page, f(e - 5), number);
        if (amount != 0)
            type(page, f(e - 3), amount);
    }
    // The holding, amount, cost basis and average of a row.
    std::array<double, 4> values(int r, int n = 1)
    {
        const int e = bat::rowEnd(r);
        return {r_get(f(e - 4), n), r_get(f(e - 3), n), r_get(f(e - 1), n), r_get(f(e), n)};
    }
    double r_get(int id, int n) { return r.get(id, n); }

    captest::ShippedPagesReturn r;
};

TEST_F(BatTest, AverageMethodThroughTheRows)
{
    const int n = r.attach(form::BAT, 0);
    CBAT_1 page(&r.list(), bat::Page1, n);
    page.recalculate();
    EXPECT_EQ(r.s(f(5), n), "2006");
    page.setFieldValue(bat::OpeningAmount, 5000);
    type(page, bat::OpeningHolding, 100);
    row(page, 2, "20060301", "Köp", 50, 3000);
    row(page, 3, "20060601", "Förs", -30);
    EXPECT_DOUBLE_EQ(r.get(f(16), n), 5000);
    EXPECT_DOUBLE_EQ(r.get(f(17), n), 50);
    const auto r2 = values(2, n);
    EXPECT_DOUBLE_EQ(r2[0], 150);
    EXPECT_DOUBLE_EQ(r2[2], 8000);
    EXPECT_NEAR(r2[3], 53.3333333, 1e-6);
    const auto r3 = values(3, n);
    EXPECT_DOUBLE_EQ(r3[0], 120);
    EXPECT_DOUBLE_EQ(r3[1], -1600);
    EXPECT_DOUBLE_EQ(r3[2], 6400);
    EXPECT_NEAR(r3[3], 53.3333333, 1e-6);
    // A price alone in E-2 is no transaction: the chain skips the row, and the row after it starts
    // from nothing.
    type(page, f(45), 999);
    EXPECT_DOUBLE_EQ(r.get(f(43), n), 0);
    // A sale typed positive is not corrected and is no sale: the holding grows.
    type(page, f(32), 30);
    EXPECT_DOUBLE_EQ(r.get(f(33), n), 180);
    EXPECT_DOUBLE_EQ(r.get(f(34), n), -1600) << "the amount stays as it was";
    // A recalculation of the page recomputes the whole table from the opening balance.
    page.setFieldValue(bat::OpeningHolding, 200, n);
    page.recalculate();
    EXPECT_DOUBLE_EQ(r.get(f(23), n), 250);
}

TEST_F(BatTest, KindsAreCheckedAndChosenFromTheMenu)
{
    const int n = r.attach(form::BAT, 0);
    CBAT_1 page(&r.list(), bat::Page1, n);
    struct Case {
        const char* typed;
        const char* stored;
        bool warns;
    };
    const Case cases[] = {{"OS", "OS", false},   {"os", "os", false},     {"k", "k", false},
                          {"fö", "Förs", false}, {"split", "split", false}, {"Sälj", "Sälj", true}};
    for (const Case& c : cases) {
        r.mainWindow.boxes.clear();
        typeText(page, f(21), c.typed);
        EXPECT_EQ(r.s(f(21), n), c.stored) << c.typed;
        EXPECT_EQ(r.boxTexts(), c.warns ? "Felaktig händelse|" : "") << c.typed;
    }
    r.at(f(31), n);
    page.fieldPopupMenu(f(31), {1, 1});
    EXPECT_EQ(r.lastMenu(), "14000:IB|0:|14001:Köp|14002:Förs - Försäljning|0:|14003:Split|14004:OS - Omvänd "
                            "Split|0:|14005:N - Nyemission|14006:F - Fondemission|");
    page.runFormCommand(14004);
    EXPECT_EQ(r.s(f(31), n), "OS");
    // Row 1's kind field has no menu; the row ends, 013 and 900 are active.
    EXPECT_EQ(page.hasFieldAction(f(11)), 0);
    for (int id : {f(17), f(227), f(13), f(900), f(221)})
        EXPECT_EQ(page.hasFieldAction(id), 1) << id;
}

TEST_F(BatTest, FetchMenuAndNewBatUnderTheSameParent)
{
    const int bsa = r.attach(form::BSA, 0);
    const int parent = r.form().getAttachmentNumber(form::BSA, bsa);
    const int a = r.attach(form::BAT, parent);
    const int b = r.attach(form::BAT, parent);
    const int c = r.attach(form::BAT, parent);
    r.attach(form::BAT, 0); // under no parent: not offered
    r.set(f(223), 120, b);
    r.set(f(226), 6400, b);
    r.set(f(223), 0, c);
    CBAT_1 page(&r.list(), bat::Page1, a);
    r.at(f(13), a);
    page.fieldPopupMenu(f(13), {1, 1});
    const std::string attB = std::to_string(r.form().getAttachmentNumber(form::BAT, b));
    const std::string attC = std::to_string(r.form().getAttachmentNumber(form::BAT, c));
    EXPECT_EQ(r.lastMenu(), "14000:Hämta 120 (tot antal aktier) från blankett BAT bilaga (" + attB
                                + ")|14001:Hämta 0 (tot antal aktier) från blankett BAT bilaga (" + attC + ")|");
    page.runFormCommand(14000);
    EXPECT_DOUBLE_EQ(r.get(f(13), a), 120);
    EXPECT_DOUBLE_EQ(r.get(f(14), a), 6400);
    EXPECT_DOUBLE_EQ(r.get(f(17), a), 6400.0 / 120);

    // "Skapa ny BAT" with row 22 empty opens at 0 and 0; with row 22 used it continues from it.
    page.fieldPopupMenu(f(900), {1, 1});
    EXPECT_EQ(r.lastMenu(), "14199:Skapa ny BAT|");
    page.goToLinkedForm(99, f(900));
    const int fresh = r.list().lastInstance(form::BAT);
    EXPECT_EQ(r.lastGoto(), std::make_pair(fresh, f(4)));
    EXPECT_EQ(r.form().getParentAttachmentNumber(form::BAT, fresh), parent);
    EXPECT_DOUBLE_EQ(r.get(f(13), fresh), 0);
    for (int row = 2; row <= bat::Rows; ++row) {
        r.text(f(10 * row), "20060101", a);
        r.text(f(10 * row + 1), "Köp", a);
        r.set(f(10 * row + 2), 10, a);
        r.set(f(10 * row + 4), 100, a);
    }
    page.recalculate();
    EXPECT_DOUBLE_EQ(r.get(f(223), a), 120 + 21 * 10);
    page.goToLinkedForm(99, f(900));
    const int next = r.list().lastInstance(form::BAT);
    EXPECT_EQ(next, fresh + 1);
    EXPECT_DOUBLE_EQ(r.get(f(13), next), 330);
    EXPECT_DOUBLE_EQ(r.get(f(14), next), 6400 + 2100);
    // A left click goes to a new instance's name field, which the main window makes.
    page.fieldAction(f(900), {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(next + 1, f(4)));
}

TEST_F(BatTest, InsertAndDeleteRowsKeepTheChain)
{
    const int n = r.attach(form::BAT, 0);
    CBAT_1 page(&r.list(), bat::Page1, n);
    page.setFieldValue(bat::OpeningAmount, 5000);
    type(page, bat::OpeningHolding, 100);
    row(page, 2, "20060301", "Köp", 50, 3000);
    row(page, 3, "20060601", "Förs", -30);
    r.set(f(35), 777, n);
    // Deleting row 2 moves the sale up: it now sells from the opening balance.
    r.at(f(27), n);
    page.runTransferCommand(2);
    EXPECT_EQ(r.s(f(21), n), "Förs");
    EXPECT_DOUBLE_EQ(r.get(f(25), n), 777) << "the price moves with its row";
    EXPECT_DOUBLE_EQ(r.get(f(23), n), 70);
    EXPECT_DOUBLE_EQ(r.get(f(24), n), -1500);
    EXPECT_DOUBLE_EQ(r.get(f(26), n), 3500);
    EXPECT_EQ(r.s(f(31), n), "");
    EXPECT_DOUBLE_EQ(r.get(f(33), n), 0);
    // Inserting at row 2 moves it down again, leaving row 2 empty: the sale below it starts from
    // nothing, as a recalculation would have it.
    page.runTransferCommand(1);
    EXPECT_EQ(r.s(f(21), n), "");
    EXPECT_EQ(r.s(f(31), n), "Förs");
    EXPECT_DOUBLE_EQ(r.get(f(33), n), 0);
    EXPECT_DOUBLE_EQ(r.get(f(36), n), 0);
    page.recalculate();
    EXPECT_DOUBLE_EQ(r.get(f(33), n), 0);
    // With row 22 filled nothing moves.
    r.text(f(220), "20061231", n);
    r.mainWindow.boxes.clear();
    page.runTransferCommand(1);
    EXPECT_EQ(r.boxTexts(), "Kan inte infoga (sista raden är inte tom)|");
    EXPECT_EQ(r.s(f(31), n), "Förs");
}

} // namespace
