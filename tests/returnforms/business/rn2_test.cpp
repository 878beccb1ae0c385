// The account schedules RN2 and RN2A over their own pages: the balance sheet's totals, the income
// statement's chain entered at the changed step, the refresh of the business form the schedule is
// attached to, RN2A's number of its N2A, and RN2's link to N2.

#include "BusinessFixture.h"

#include "core/NumberUtil.h"
#include "returnforms/business/N2.h"
#include "returnforms/business/RN2.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <utility>

namespace {

class Rn2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* f : {"156000.ctl", "156005.ctl", "281000.ctl", "281005.ctl"}) {
            std::error_code ec;
            // The overload with an error code does not throw, so a failed copy is reported by the
            // assertion with the file's name. A fatal failure in SetUp also keeps the test body
            // from running.
            std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / f, r.programFolder() / f,
                                       std::filesystem::copy_options::overwrite_existing, ec);
            ASSERT_FALSE(ec) << f;
        }
        r.mainWindow.activeFormWindow = &window;
    }
    static int a(int no) { return rn2::RN2.p1(no); }
    static int b(int no) { return rn2::RN2.p2(no); }

    biztest::BusinessReturn r;
    forms::testing::FakeFormWindow window;
};

TEST_F(Rn2Test, BalanceSheetTotalsCarryAnExplicitZero)
{
    const int n = r.attach(form::RN2, 0);
    CRN2_1 page(&r.list(), 156000, n);
    biztest::BusinessReturn::type(page, a(4), 1000);
    biztest::BusinessReturn::type(page, a(6), 500);
    EXPECT_DOUBLE_EQ(r.get(a(30), n), 1500);
    // The mark is set along with any total, not only with 0, so it is already there when the items
    // are taken away again.
    EXPECT_EQ(page.isExplicitZero(a(30)), 1);
    biztest::BusinessReturn::type(page, a(4), 0);
    biztest::BusinessReturn::type(page, a(6), 0);
    EXPECT_DOUBLE_EQ(r.get(a(30), n), 0);
    EXPECT_EQ(page.isExplicitZero(a(30)), 1);

    // Equity: 10 000 + 2 000 + 3 000 − 4 000; the other side includes it.
    for (auto [no, value] :
         std::initializer_list<std::pair<int, int>>{{55, 10000}, {58, 2000}, {60, 3000}, {56, 4000}, {41, 500}})
        biztest::BusinessReturn::type(page, a(no), value);
    EXPECT_DOUBLE_EQ(r.get(a(62), n), 11000);
    EXPECT_DOUBLE_EQ(r.get(a(63), n), 11500);
    EXPECT_EQ(page.isExplicitZero(a(63)), 1);
    // A value typed into a total is replaced at once.
    biztest::BusinessReturn::type(page, a(62), 1);
    EXPECT_DOUBLE_EQ(r.get(a(62), n), 11000);
    // A date that is not one is emptied with a warning.
    page.setFieldText(a(3), "20061332");
    page.fieldChanged(a(3));
    EXPECT_EQ(r.str(a(3), n), "");
    EXPECT_EQ(r.boxTexts(), "Felaktigt datum (ÅÅÅÅMMDD).|");
}

TEST_F(Rn2Test, IncomeStatementRunsFromTheChangedStepOn)
{
    const int n = r.attach(form::RN2, 0);
    CRN2_2 page(&r.list(), 156005, n);
    biztest::BusinessReturn::type(page, b(1), 100000);
    biztest::BusinessReturn::type(page, b(38), 30000);
    biztest::BusinessReturn::type(page, b(20), 5000);
    EXPECT_DOUBLE_EQ(r.get(b(900), n), 100000);
    // 100000 − 30000 − 5000 = 65000. The two cost items also have subtotals of their own in 901
    // and 902, and the result ends up in 083.
    EXPECT_DOUBLE_EQ(r.get(b(65), n), 65000);
    EXPECT_DOUBLE_EQ(r.get(b(901), n), 30000);
    EXPECT_DOUBLE_EQ(r.get(b(902), n), 5000);
    EXPECT_DOUBLE_EQ(r.get(b(83), n), 65000);

    // Stale early subtotals show that a change of 067 leaves them alone.
    r.set(b(900), 1, n);
    r.set(b(65), 2, n);
    r.set(b(901), 3, n);
    biztest::BusinessReturn::type(page, b(67), 2500);
    EXPECT_DOUBLE_EQ(r.get(b(900), n), 1);
    EXPECT_DOUBLE_EQ(r.get(b(901), n), 3);
    // The chain starts from the stored 065, the stale 2, and not from the items above it: 2 − 2500
    // = −2498.
    EXPECT_DOUBLE_EQ(r.get(b(56), n), -2498);
    EXPECT_DOUBLE_EQ(r.get(b(60), n), -2498);
    EXPECT_DOUBLE_EQ(r.get(b(76), n), -2498);
    // A negative result leaves 083 at 0 and goes to 084 without its sign; a positive one goes to
    // 083.
    EXPECT_DOUBLE_EQ(r.get(b(83), n), 0);
    EXPECT_DOUBLE_EQ(r.get(b(84), n), 2498);

    struct Case {
        int field;
        double typed;
        int check;
        double expect;
    };
    // 060 typed follows 056; 005 and 010 start nothing; 901 typed stays.
    for (const Case c : {Case{60, 500, 60, -2498}, Case{5, 7, 83, 0}, Case{10, 7, 84, 2498}, Case{901, 9, 901, 9}}) {
        biztest::BusinessReturn::type(page, b(c.field), c.typed);
        EXPECT_DOUBLE_EQ(r.get(b(c.check), n), c.expect) << c.field;
    }
    // The last step alone.
    biztest::BusinessReturn::type(page, b(78), 2498);
    EXPECT_DOUBLE_EQ(r.get(b(83), n), 0);
    EXPECT_DOUBLE_EQ(r.get(b(84), n), 0);
}

TEST_F(Rn2Test, ANewResultRefreshesTheBusinessFormItIsAttachedTo)
{
    // N2 instance 1; the RN2 attached to it is instance 2, beside an RN2 instance 1 of nobody.
    const int n2 = r.attach(form::N2, 1);
    const int own = r.form().getAttachmentNumber(form::N2, n2);
    // The free RN2 comes first on purpose. The attached one thereby gets instance 2 while its N2
    // is instance 1, so a lookup by equal instance numbers instead of the attachment number would
    // fail.
    const int loose = r.attach(form::RN2, 0);
    const int attached = r.attach(form::RN2, own);
    // This takes the place of the main window, which recalculates the page it is asked for.
    // Without it the request would be recorded but the N2 would keep its old figures.
    r.mainWindow.pageRecalculator = [&](int pageId, int instance) {
        if (pageId == n2::Page2)
            CN2_2(&r.list(), pageId, instance).recalculateQuiet();
    };
    CRN2_2 theirs(&r.list(), 156005, loose);
    biztest::BusinessReturn::type(theirs, b(1), 7);
    // The free RN2 has no business form to refresh, so nothing is asked for, although an N2
    // exists.
    EXPECT_TRUE(r.mainWindow.recalculatedPages.empty());
    CRN2_2 page(&r.list(), 156005, attached);
    biztest::BusinessReturn::type(page, b(1), 40000);
    ASSERT_EQ(r.mainWindow.recalculatedPages.size(), 1u);
    EXPECT_EQ(r.mainWindow.recalculatedPages[0], std::make_pair(n2::Page2, n2));
    EXPECT_DOUBLE_EQ(r.get(n2::p2(1), n2), 40000);
    // 40000 less a quarter: the N2 has not only fetched the new result but run its own calculation
    // on it.
    EXPECT_DOUBLE_EQ(r.get(n2::p2(72), n2), 30000);

    // RN2A refreshes the N2A it is attached to, here instance 2.
    r.mainWindow.recalculatedPages.clear();
    // Another N2A is attached first, so that the right one is instance 2 and a refresh of simply
    // the first would be noticed.
    r.attach(form::N2A, 999);
    const int n2a = r.attach(form::N2A, own);
    const int rn2a = r.attach(form::RN2A, r.form().getAttachmentNumber(form::N2A, n2a));
    CRN2A_2 other(&r.list(), 281005, rn2a);
    biztest::BusinessReturn::type(other, rn2::RN2A.p2(81), 300);
    ASSERT_EQ(r.mainWindow.recalculatedPages.size(), 1u);
    EXPECT_EQ(r.mainWindow.recalculatedPages[0], std::make_pair(280005, n2a));
    // 081 lowers the result, so 300 with nothing against it ends up as a negative result in 084.
    EXPECT_DOUBLE_EQ(r.get(rn2::RN2A.p2(84), rn2a), 300);
}

TEST_F(Rn2Test, RN2AShowsTheNumberOfItsN2A)
{
    const int first = r.attach(form::N2A, 1);
    const int second = r.attach(form::N2A, 1);
    // The two N2A have different numbers, so the 2 expected at the end can only come from the
    // second one, which the schedule is attached to.
    r.set(280000009, 1, first);
    r.set(280000009, 2, second);
    const int loose = r.attach(form::RN2A, 0);
    const int mine = r.attach(form::RN2A, r.form().getAttachmentNumber(form::N2A, second));
    r.set(rn2::RN2A.p1(5), 9, loose);
    CRN2A_1(&r.list(), 281000, loose).recalculate();
    // Without an N2A above it there is no number to fetch, and the 9 already in the field is left
    // alone.
    EXPECT_DOUBLE_EQ(r.get(rn2::RN2A.p1(5), loose), 9);
    CRN2A_1(&r.list(), 281000, mine).recalculate();
    EXPECT_DOUBLE_EQ(r.get(rn2::RN2A.p1(5), mine), 2);
    EXPECT_EQ(r.enabledState(rn2::RN2A.p1(5)), 0);
}

TEST_F(Rn2Test, OnlyRN2LinksToN2)
{
    const int n = r.attach(form::RN2, 0);
    CRN2_2 page(&r.list(), 156005, n);
    EXPECT_EQ(page.hasFieldAction(b(910)), 1);
    EXPECT_EQ(page.hasFieldAction(b(83)), 0);
    ASSERT_EQ(page.linkMenuItems(b(910)).size(), 1u);
    EXPECT_EQ(page.linkMenuItems(b(910))[0].text, "Gå till N2 sidan 2 (N2-2)");
    page.fieldAction(b(910), {});
    ASSERT_FALSE(r.mainWindow.posted.empty());
    // The jump names instance 1 although no N2 has been attached here; lParam is the first field
    // of its page 2.
    EXPECT_EQ(r.mainWindow.posted.back().wParam, 1u);
    EXPECT_EQ(r.mainWindow.posted.back().lParam, 155005001);

    const int m = r.attach(form::RN2A, 0);
    CRN2A_2 other(&r.list(), 281005, m);
    for (int no : {83, 910})
        EXPECT_EQ(other.hasFieldAction(rn2::RN2A.p2(no)), 0);
    EXPECT_EQ(other.fieldPopupMenu(rn2::RN2A.p2(83), {}), 0);
    // This covers the RN2 part as well: its link with a single entry was followed directly, with
    // no menu shown.
    EXPECT_TRUE(r.mainWindow.popups.empty());
}

} // namespace
