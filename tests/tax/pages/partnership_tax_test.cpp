// SHCU and SHNE: the partnership's taxes over its bases, fetched from INK4 or, next year, from the
// preliminary-tax forms.

#include "tax/pages/SHCU.h"

#include "forms/model/FormNumbers.h"
#include "returnforms/testing/TaxReturnFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

// Bases are typed into the tax pages or placed on the forms they are fetched from, then a page is
// recalculated and its taxes, texts and button state are read back. Both years' pages live in one
// form list and share most of their field numbers, so a test can compare them on the same INK4.
// Values stay in the list between recalculations, which is why the loops reset the bases before a
// new case.
class PartnershipTax : public taxtest::TaxReturnFixture {
protected:
    void SetUp() override
    {
        TaxReturnFixture::SetUp();
        std::set<int> texts = {1, 2, 50, 51, 52, 141, 200, 201, 202, 210, 211, 212, 219};
        page(370000, texts, {5});
        // Next year's page has a second box, 6, which turns the fetch to the preliminary-tax
        // forms.
        page(375000, texts, {5, 6});
        page(140000, {8}, {});
        page(410005, {}, {});
        page(412005, {}, {});
        list().addForm(form::SHCU, 1, 0, 0, 2, 0);
        list().addForm(form::SHNE, 1, 0, 0, 2, 0);
    }
    static int shcu(int no) { return 370000000 + no; }
    static int shne(int no) { return 375000000 + no; }
    template <class Page>
    void recalculate(int pageId)
    {
        Page page(&list(), pageId, 1);
        page.recalculate();
    }
    void addInk4() { list().addForm(form::INK4, 1, 1, 0, 1, 0); }
};

TEST_F(PartnershipTax, TaxesOverTypedBases)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> input;
        std::vector<std::pair<int, double>> want;
        const char* word;
        const char* payWord;
    };
    // The yield tax drops each base to whole hundreds first: 12300 at 27% is 3321 and 900 at 15%
    // is 135, together 3456. The payroll tax on 10001 is 2426.24 and loses its fraction. In the
    // last case 2426 - 2000 - 500 - 100 is -174; the page shows 174 without the sign and changes
    // both words. A result of exactly 0 keeps the words for tax due.
    const Case cases[] = {
        {"yield tax on whole hundreds", {{10, 12345}, {11, 999}}, {{12, 3456}, {30, 3456}, {40, 3456}, {44, 3456}},
         "Kvarskatt", "Att betala"},
        {"payroll tax floored", {{15, 10001}}, {{16, 2426}}, "Kvarskatt", "Att betala"},
        {"property tax term by term", {{18, 999}, {21, 1000}, {22, 1000}, {27, 1000}},
         {{26, 4 + 2 + 5 + 17}}, "Kvarskatt", "Att betala"},
        {"nothing due", {}, {{30, 0}, {40, 0}, {44, 0}}, "Kvarskatt", "Att betala"},
        {"paid more than the tax", {{15, 10000}, {32, 2000}, {34, 500}, {36, 100}}, {{16, 2426}, {40, 174}, {42, 0}, {44, 174}},
         "Överskjutande skatt", "Att återfå"},
    };
    for (const Case& c : cases) {
        for (int no : {10, 11, 15, 18, 20, 21, 22, 23, 25, 27, 32, 34, 36})
            set(shcu(no), 0);
        for (const auto& [no, v] : c.input)
            set(shcu(no), v);
        recalculate<CSHCU_1>(370000);
        for (const auto& [no, v] : c.want)
            EXPECT_DOUBLE_EQ(get(shcu(no)), v) << c.what << " " << no;
        EXPECT_EQ(str(shcu(50)), c.word) << c.what;
        EXPECT_EQ(str(shcu(51)), "Kvarskatteavgift");
        EXPECT_EQ(str(shcu(52)), c.payWord) << c.what;
    }
    EXPECT_EQ(str(shcu(1)), "Eva Svensson");
    EXPECT_EQ(str(shcu(2)), "640823-3234");
    EXPECT_EQ(str(shcu(212)), "Sida 1 av 1");
}

TEST_F(PartnershipTax, NextYearsRates)
{
    set(shne(21), 1000), set(shne(22), 1000);
    recalculate<CSHNE_1>(375000);
    // The same two bases give 2 + 5 by this year's rates.
    EXPECT_DOUBLE_EQ(get(shne(26)), 2 + 4);
}

TEST_F(PartnershipTax, FetchFromInk4ByTheFiscalYear)
{
    addInk4();
    set(140000112, 1000), set(140000111, 2000), set(140000110, 3000), set(140000933, 50);
    set(140000070, 400), set(140000028, 0);
    // A correction of 0 looks like an empty field by its value. The mark makes it count, so
    // 140000127 wins over the 700 in 140000126 and the base becomes 0.
    f().setExplicitZeroOfInstance(140000127, 1, 1);
    set(140000126, 700);
    struct Case {
        const char* year;
        double base27, base15, pension;
    };
    // The start of the fiscal year decides what is fetched: nothing for 1996, the two yield tax
    // bases but no pension base for 1997, and all three for 2006. An empty year also fetches all
    // three.
    const Case cases[] = {
        {"", 1000, 2000, 3000},
        {"19960101-19961231", 0, 0, 0},
        {"19970101-19971231", 1000, 2000, 0},
        {"20060101-20061231", 1000, 2000, 3000},
    };
    for (const Case& c : cases) {
        for (int no : {10, 11, 15})
            set(shcu(no), 0);
        text(140000008, c.year);
        text(shcu(5), "X");
        recalculate<CSHCU_1>(370000);
        EXPECT_DOUBLE_EQ(get(shcu(10)), c.base27) << c.year;
        EXPECT_DOUBLE_EQ(get(shcu(11)), c.base15) << c.year;
        EXPECT_DOUBLE_EQ(get(shcu(15)), c.pension) << c.year;
    }
    EXPECT_DOUBLE_EQ(get(shcu(20)), 400);
    EXPECT_DOUBLE_EQ(get(shcu(18)), 0); // the correction marked as zero
    EXPECT_DOUBLE_EQ(get(shcu(32)), 50);

    // Without the box the typed bases stand.
    text(shcu(5), "");
    set(shcu(10), 777);
    recalculate<CSHCU_1>(370000);
    EXPECT_DOUBLE_EQ(get(shcu(10)), 777);

    // SHNE fetches from INK4 too, but never 032.
    text(shne(5), "X");
    recalculate<CSHNE_1>(375000);
    EXPECT_DOUBLE_EQ(get(shne(10)), 1000);
    EXPECT_DOUBLE_EQ(get(shne(32)), 0);
}

TEST_F(PartnershipTax, NextYearFetchesFromThePrelimForms)
{
    addInk4();
    set(140000112, 1000);
    // The 5 is a marker: a base the fetch clears shows 0, and one it leaves alone, as 27, keeps
    // its 5. Field 10 going to 0 and not to 1000 shows that box 6 takes precedence over the INK4
    // box.
    for (int no : {10, 11, 15, 18, 20, 21, 22, 23, 25, 27})
        set(shne(no), 5);
    text(shne(5), "X"), text(shne(6), "X");
    add(form::F4620);
    set(412005039, 8000);
    recalculate<CSHNE_1>(375000);
    for (int no : {10, 11, 18, 20, 21, 22, 23, 25})
        EXPECT_DOUBLE_EQ(get(shne(no)), 0) << no;
    EXPECT_DOUBLE_EQ(get(shne(27)), 5);
    EXPECT_DOUBLE_EQ(get(shne(15)), 8000);

    // With both forms present F4314 supplies the figures: field 15 turns from 8000 to 70, and
    // field 25 adds 30 + 3.
    add(form::F4314);
    set(410005003, 30), set(410005033, 3), set(410005007, 70), set(410005006, 60);
    recalculate<CSHNE_1>(375000);
    EXPECT_DOUBLE_EQ(get(shne(25)), 33);
    EXPECT_DOUBLE_EQ(get(shne(15)), 70);
    EXPECT_DOUBLE_EQ(get(shne(10)), 60);
    EXPECT_EQ(str(shne(141)), "Till 4314");
    EXPECT_EQ(enabledState(shne(141)), 1);
}

TEST_F(PartnershipTax, ButtonsAndLinks)
{
    CSHNE_1 next(&list(), 375000, 1);
    next.recalculate();
    EXPECT_EQ(enabledState(shne(141)), 0);
    next.fieldChanged(shne(122));
    next.fieldChanged(shne(141));
    EXPECT_EQ(next.hasFieldAction(shne(124)), 1);
    next.fieldAction(shne(124), {});
    CSHCU_1 current(&list(), 370000, 1);
    current.fieldChanged(shcu(122));
    EXPECT_EQ(current.hasFieldAction(shcu(124)), 0);

    // The entries are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(mainWindow.printed.size(), 2u);
    EXPECT_EQ(mainWindow.printed[0][0], 375);
    EXPECT_EQ(mainWindow.printed[1][0], 370);
    EXPECT_EQ(mainWindow.printed[1][1], 1);
    EXPECT_EQ(gotoTargets(), (std::vector<int>{410000009, 847000027}));
}

} // namespace
