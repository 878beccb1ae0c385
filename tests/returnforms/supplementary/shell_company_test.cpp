// The shell-company returns 2010 and 2011 on the program's own pages: page 4's truncated brackets
// into page 2, page 2's result into page 1, page 3's sums and the exclusive check-box pairs.

#include "returnforms/supplementary/ShellCompany.h"

#include "forms/model/FormNumbers.h"
#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <utility>
#include <vector>

namespace {

using returntest::type;
using returntest::typeText;

// Checks how amounts typed on one page of 2010 or 2011 travel to the others: page 4 ends in a
// surplus or deficit that goes to page 2, whose own surplus goes on to page 1. A field id is the
// page id times 1000 plus the field number, so field 36 of page 350005 is 350005036. The chain
// tests are tables run by the fixture, which opens a new form instance for each row, types the
// inputs in order and then compares fields on any page of that instance. Recalculation, the sums
// of page 3 and the check-box pairs have tests that drive the pages directly.
constexpr int id(int pageId, int no) { return pageId * 1000 + no; }

class ShellCompanyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Four pages for each form, numbered in steps of five. Their control files are copied into
        // the test's program folder before a test body creates a page.
        for (int page : {350000, 350005, 350010, 350015, 360000, 360005, 360010, 360015}) {
            const std::string f = std::to_string(page) + ".ctl";
            std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / f, r.programFolder() / f,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    // A page of a new instance of the form the page id belongs to.
    std::unique_ptr<CVtForm> page(int pageId, int& instance)
    {
        // Integer division drops the page part: 350015 / 1000 = 350 means 2010, and other ids are
        // taken as 2011.
        const bool is2010 = pageId / 1000 == 350;
        instance = r.attach(is2010 ? form::F2010 : form::F2011, 0);
        // The page 1 class is used with whatever page id is passed, so the tables reach pages 2
        // and 4 through it too. The specific page classes are exercised in the recalculation and
        // page 3 tests.
        if (is2010)
            return std::make_unique<C2010_1>(&r.list(), pageId, instance);
        return std::make_unique<C2011_1>(&r.list(), pageId, instance);
    }

    // The typed list must not be empty, since its first entry picks the page, and its entries must
    // belong to that one page. It is a vector because the order of typing counts; the expected
    // values are a map, so a field can be listed once.
    struct Case {
        const char* name;
        std::vector<std::pair<int, double>> typed;
        std::map<int, double> expected;
    };
    // Each case on a new instance: the values typed on the page of the first one, then the fields.
    template <std::size_t N>
    void run(const Case (&cases)[N])
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            int n = 0;
            // Dividing by 1000 strips the field number: 350005001 gives page 350005. The call also
            // stores the new instance in n, which the reads below depend on.
            const auto p = page(c.typed.front().first / 1000, n);
            for (const auto& [field, value] : c.typed)
                type(*p, field, value);
            for (const auto& [field, value] : c.expected)
                EXPECT_DOUBLE_EQ(r.get(field, n), value) << field;
        }
        r.expectNoFieldApiErrors();
    }

    returntest::ReturnData r;
};

TEST_F(ShellCompanyTest, Page2ResultReachesPage1)
{
    // A net amount is split by sign: 1000 - 300 = 700 is a surplus and reaches page 1, while 200 -
    // 700 = -500 appears as 500 in the deficit field and page 1 gets 0. In the 2011 surplus row
    // 010 is deducted and 025 added: 800 - 300 + 50 = 550.
    const Case cases[] = {
        {"2010 surplus", {{id(350005, 1), 1000}, {id(350005, 2), 300}},
         {{id(350005, 36), 700}, {id(350005, 37), 0}, {id(350000, 5), 700}}},
        {"2010 deficit", {{id(350005, 3), 200}, {id(350005, 34), 700}},
         {{id(350005, 36), 0}, {id(350005, 37), 500}, {id(350000, 5), 0}}},
        {"2010 a typed result is overwritten at once", {{id(350005, 10), 40}, {id(350005, 36), 9999}},
         {{id(350005, 36), 40}, {id(350000, 5), 40}}},
        {"2011 surplus", {{id(360005, 1), 800}, {id(360005, 10), 300}, {id(360005, 25), 50}},
         {{id(360005, 28), 550}, {id(360005, 29), 0}, {id(360000, 10), 550}}},
        {"2011 deficit", {{id(360005, 27), 120}},
         {{id(360005, 28), 0}, {id(360005, 29), 120}, {id(360000, 10), 0}}},
    };
    run(cases);
}

TEST_F(ShellCompanyTest, Page4ChainWithTruncatedBrackets)
{
    // Subtotals keep their sign along the chain, and only the final amount is split. In the 2010
    // deficit row 100 - 600 leaves -500 in 032, then 0 in 068 and 500 in 069, which page 2
    // receives in 001 and 002. The 9001 of the first row is 10000 + 1 - 1000.
    const Case cases[] = {
        {"2010 surplus through every bracket",
         {{id(350015, 3), 10000}, {id(350015, 47), 1}, {id(350015, 10), 1000}, {id(350015, 36), 500},
          {id(350015, 49), 100}, {id(350015, 42), 300}, {id(350015, 51), 50}, {id(350015, 55), 0},
          {id(350015, 60), 200}, {id(350015, 61), 50}},
         // X = 9001, Y = 9001 - 500 = 8501, Z = 8501 - 200 = 8301, W = 8301 + 50 = 8351, V = 8351 - 150
         {{id(350015, 32), 9001}, {id(350015, 37), 8501}, {id(350015, 40), 8501}, {id(350015, 43), 8301},
          {id(350015, 56), 8351}, {id(350015, 68), 8201}, {id(350015, 69), 0}, {id(350005, 1), 8201},
          {id(350005, 2), 0}}},
        {"2010 deficit",
         {{id(350015, 2), 100}, {id(350015, 29), 600}},
         {{id(350015, 32), -500}, {id(350015, 68), 0}, {id(350015, 69), 500}, {id(350005, 1), 0},
          {id(350005, 2), 500}}},
        {"2011 deficit",
         {{id(360015, 6), 500}, {id(360015, 18), 1000}, {id(360015, 43), 2000}, {id(360015, 68), 0}},
         // X = -500, Y = -500, Z = -2500, W = -2500, V = -2500
         {{id(360015, 32), -500}, {id(360015, 36), -500}, {id(360015, 44), -2500}, {id(360015, 61), -2500},
          {id(360015, 75), 0}, {id(360015, 76), 2500}, {id(360005, 1), 0}, {id(360005, 2), 2500}}},
        {"2011 surplus",
         {{id(360015, 2), 3000}, {id(360015, 41), 1000}, {id(360015, 55), 200}, {id(360015, 65), 100},
          {id(360015, 66), 50}},
         {{id(360015, 36), 2000}, {id(360015, 40), 2000}, {id(360015, 61), 2200}, {id(360015, 75), 2150},
          {id(360015, 76), 0}, {id(360005, 1), 2150}, {id(360005, 2), 0}}},
    };
    run(cases);
}

TEST_F(ShellCompanyTest, Page2RecalculationFollowsPage4OnBothForms)
{
    for (int formNo : {form::F2010, form::F2011}) {
        const int base = formNo == form::F2010 ? 350000 : 360000;
        const int n = r.attach(formNo, 0);
        std::unique_ptr<CVtForm> p4, p2;
        if (formNo == form::F2010) {
            p4 = std::make_unique<C2010_4>(&r.list(), base + 15, n);
            // Page 2 is created before anything is typed on page 4, so its recalculation has to
            // work with the values as they are then, not as they were at construction.
            p2 = std::make_unique<C2010_2>(&r.list(), base + 5, n);
        } else {
            p4 = std::make_unique<C2011_4>(&r.list(), base + 15, n);
            p2 = std::make_unique<C2011_2>(&r.list(), base + 5, n);
        }
        type(*p4, id(base + 15, formNo == form::F2010 ? 3 : 6), 1234);
        p2->recalculate();
        // The amount is read on page 1, two steps from where it was typed: 005 receives it on 2010
        // and 010 on 2011.
        EXPECT_DOUBLE_EQ(r.get(id(base, formNo == form::F2010 ? 5 : 10), n), 1234) << formNo;
    }
}

TEST_F(ShellCompanyTest, Page3SumsAndIdentity)
{
    // Set before the recalculation below, which copies it into 002.
    r.mainWindow.taxpayer.personalNo = "556677-8899";
    const int n = r.attach(form::F2010, 0);
    C2010_3 p3(&r.list(), 350010, n);
    for (int no : {10, 17, 20, 28})
        type(p3, id(350010, no), 100);
    for (int no : {40, 42, 44, 61, 65, 69, 76})
        type(p3, id(350010, no), 10);
    // Both totals are checked before any recalculation, so typing alone must keep them up to date:
    // 4 × 100 and 7 × 10.
    EXPECT_DOUBLE_EQ(r.get(id(350010, 30), n), 400);
    EXPECT_DOUBLE_EQ(r.get(id(350010, 77), n), 70);
    p3.recalculate();
    EXPECT_EQ(r.str(id(350010, 2), n), "556677-8899");

    const int m = r.attach(form::F2011, 0);
    C2011_3 q3(&r.list(), 360010, m);
    for (int no : {10, 17, 25, 33})
        type(q3, id(360010, no), 100);
    // Eight amounts of 10 make 80, so 070 belongs to the sum although its number is higher than
    // that of the total, 066.
    for (int no : {45, 50, 52, 55, 57, 60, 65, 70})
        type(q3, id(360010, no), 10);
    EXPECT_DOUBLE_EQ(r.get(id(360010, 34), m), 400);
    EXPECT_DOUBLE_EQ(r.get(id(360010, 66), m), 80);
    r.expectNoFieldApiErrors();
}

TEST_F(ShellCompanyTest, ExclusivePairs)
{
    struct Pair {
        int pageId, a, b;
    };
    const Pair pairs[] = {{350000, 10, 11}, {350000, 55, 56}, {350005, 40, 41}, {360000, 35, 36}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.pageId * 1000 + p.a);
        int n = 0;
        // The local variable hides the fixture's method of the same name already in its own
        // initialiser, hence the explicit this.
        const auto page = this->page(p.pageId, n);
        typeText(*page, id(p.pageId, p.a), "X");
        typeText(*page, id(p.pageId, p.b), "X");
        EXPECT_EQ(r.str(id(p.pageId, p.b), n), "X");
        EXPECT_EQ(r.str(id(p.pageId, p.a), n), "");
        // Going back to the first box shows that the last one marked wins in both directions, not
        // that the second has priority.
        typeText(*page, id(p.pageId, p.a), "X");
        EXPECT_EQ(r.str(id(p.pageId, p.a), n), "X");
        EXPECT_EQ(r.str(id(p.pageId, p.b), n), "");
    }
    r.expectNoFieldApiErrors();
}

} // namespace
