// N6: the allocation and the expansion base on page 1, the BN6 and FN6 collections, the single
// property of page 2, two businesses with their own bases, the refresh of N1 and N2, and the menus.

#include "N6Fixture.h"

#include "core/NumberUtil.h"

#include <gtest/gtest.h>

using n6::p1;
using n6::p2;

namespace {

// Each test starts with one N1 and one N6 under it; a test that needs an N2, a BN6 or an FN6
// attaches it itself.
class N6Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        n1 = r.attach(form::N1, 1);
        n6 = r.under(form::N6, form::N1, n1);
    }
    // Instance 0 stands for the N6 made in SetUp, so only a test with a second N6 has to name the
    // instance.
    double v(int id, int instance = 0) { return r.get(id, instance == 0 ? n6 : instance); }

    biztest::N6Return r;
    int n1 = 0, n6 = 0;
};

TEST_F(N6Test, AllocationFollowsTheBaseAndTheParentsFiscalYear)
{
    // The expected amounts are 8.26 % of a positive base and 4.26 % of a negative one: 60000 gives
    // 4956 or 2556. A fiscal year of 18 months scales this by 18/12, 4956 × 1.5 = 7434, and empty
    // dates count as a full year.
    struct Case {
        const char* what;
        int itemField;
        double item;
        const char* from;
        const char* to;
        double positive, negative;
    } cases[] = {
        {"at the limit nothing", p1(4), 50000, "", "", 0, 0},
        {"a full year", p1(4), 60000, "", "", 4956, 0},
        {"a negative base", p1(8), 60000, "", "", 0, 2556},
        {"a fiscal year of 18 months", p1(4), 60000, "20060101", "20070630", 7434, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r.text(150000007, c.from, n1);
        r.text(150000008, c.to, n1);
        CN6_1 page(&r.list(), n6::Page1, n6);
        // All cases share one N6, so the items of the case before are cleared; otherwise the third
        // case would have 60000 in both 004 and 008.
        for (int no : {4, 8})
            page.setFieldValue(p1(no), 0);
        biztest::N6Return::type(page, c.itemField, c.item);
        EXPECT_DOUBLE_EQ(v(p1(50)), c.positive);
        EXPECT_DOUBLE_EQ(v(p1(51)), c.negative);
        EXPECT_DOUBLE_EQ(v(p1(53)), c.positive);
        EXPECT_DOUBLE_EQ(v(p1(54)), c.negative);
    }
    // A typed allocation stays until it is negative ("Koppla på automatiken igen" writes -1).
    CN6_1 page(&r.list(), n6::Page1, n6);
    biztest::N6Return::type(page, p1(50), 1000);
    page.recalculate();
    EXPECT_DOUBLE_EQ(v(p1(50)), 1000);
    biztest::N6Return::type(page, p1(50), -1);
    // 7434 comes back because the last case's 60000 and its 18 months are still stored. The mark
    // of a typed value goes at the same time.
    EXPECT_DOUBLE_EQ(v(p1(50)), 7434);
    EXPECT_EQ(page.isUserEntered(p1(50)), 0);
}

TEST_F(N6Test, ExpansionBaseAndFund)
{
    CN6_1 page(&r.list(), n6::Page1, n6);
    biztest::N6Return::type(page, p1(63), 10000);
    // The typed amount passes on to 074 and 080, and 081 is the maximum fund it allows: 10000 ×
    // 1.3889 = 13889.
    EXPECT_DOUBLE_EQ(v(p1(74)), 10000);
    EXPECT_DOUBLE_EQ(v(p1(80)), 10000);
    EXPECT_DOUBLE_EQ(v(p1(81)), 13889);
    // The recorded fund gives 72 % into column A and the fund at the start.
    biztest::N6Return::type(page, p1(903), 1001);
    // 1001 × 0.72 = 720.72 becomes the whole number 721, while 085 keeps the full 1001.
    EXPECT_DOUBLE_EQ(v(p1(30)), 721);
    EXPECT_DOUBLE_EQ(v(p1(85)), 1001);
    // Items from the parent: N1's 058 into column A, 078 into column B.
    r.set(150000058, 2000, n1);
    r.set(150000078, 500, n1);
    page.recalculate();
    EXPECT_DOUBLE_EQ(v(p1(14)), 2000);
    EXPECT_DOUBLE_EQ(v(p1(70)), 500);
    // The parent's item adds to the sum of column A and the 72 % of the fund reduces it: 2000 −
    // 721 = 1279.
    EXPECT_DOUBLE_EQ(v(p1(16)), 2000 - 721);
}

TEST_F(N6Test, CalculationAppendixItemsAreScaledByItsShares)
{
    const int bn6 = r.under(form::BN6, form::N6, n6);
    // Column A counts at 50 % and column B at 25 %. That gives 1001 × 50 % = 500.5, (100 + 33) ×
    // 50 % = 66.5, (10 + 5) × 50 % = 7.5 and 3 × 50 % = 1.5, and in column B 400 × 25 % = 100 and
    // 10 × 25 % = 2.5.
    r.set(585000055, 50, bn6);
    r.set(585005055, 25, bn6);
    r.set(585000017, 1001, bn6);
    r.set(585000005, 100, bn6);
    r.set(585000023, 33, bn6);
    r.set(585000033, 10, bn6);
    r.set(585000040, 5, bn6);
    r.set(585000034, 3, bn6);
    r.set(585005017, 400, bn6);
    r.set(585005008, 10, bn6);
    CN6_1 page(&r.list(), n6::Page1, n6);
    // A value already in 006 must not survive: with a BN6 attached the item is taken from there,
    // and this BN6 has nothing for it.
    page.setFieldValue(p1(6), 999);
    page.recalculate();
    EXPECT_DOUBLE_EQ(v(p1(901)), 500.5);
    // 901 and 902 hold the scaled amounts, and 003 and 060 end at half of them: 500.5 gives 250 as
    // a whole number, 100 gives 50.
    EXPECT_DOUBLE_EQ(v(p1(3)), 250);
    EXPECT_DOUBLE_EQ(v(p1(7)), 66.5);
    EXPECT_DOUBLE_EQ(v(p1(13)), 7.5);
    EXPECT_DOUBLE_EQ(v(p1(9)), 1.5);
    EXPECT_DOUBLE_EQ(v(p1(6)), 0);
    EXPECT_DOUBLE_EQ(v(p1(902)), 100);
    EXPECT_DOUBLE_EQ(v(p1(60)), 50);
    EXPECT_DOUBLE_EQ(v(p1(61)), 2.5);
    EXPECT_DOUBLE_EQ(v(p1(35)), 100);
    EXPECT_EQ(r.enabledState(p1(3)), 0);
    EXPECT_EQ(r.enabledState(p1(62)), 0);
    EXPECT_DOUBLE_EQ(v(p1(16)), 250 + 66.5 - 7.5 - 1.5);
}

TEST_F(N6Test, PropertyAppendicesAddUpByTheirHigherValue)
{
    const int bn6 = r.under(form::BN6, form::N6, n6);
    r.set(585000055, 100, bn6);
    r.set(585005055, 100, bn6);
    auto fn6 = [&](int parentFormNo, int parentInstance) {
        const int n = r.under(form::FN6, parentFormNo, parentInstance);
        // With both of these at 100 the amounts below enter the totals unreduced.
        r.set(590000041, 100, n);
        r.set(590000046, 100, n);
        return n;
    };
    // Value A the higher at the end; value B the higher (building type 005); sold, value A at the
    // start the higher.
    const int a = fn6(form::N6, n6);
    const int b = fn6(form::N6, n6);
    const int c = fn6(form::BN6, bn6);
    r.set(590000010, 1000, a);
    r.text(590000005, "X", b);
    r.set(590000020, 1000000, b);
    r.text(590000035, "X", c);
    r.set(590000010, 300, c);
    // The FN6 pages run before the N6, which adds up the results they have stored.
    for (int n : {a, b, c}) {
        CFN6_1 f(&r.list(), fn6::Page1, n);
        f.recalculate();
    }
    CN6_1 page(&r.list(), n6::Page1, n6);
    page.recalculate();
    // a and c make up the start total, 1000 + 300 = 1300, but the sold c drops out at the end and
    // leaves 1000. b counts by value B, 54 % of 1000000 = 540000. Page 1 therefore gets 1300 +
    // 540000 at the start and 1000 + 540000 at the end.
    EXPECT_DOUBLE_EQ(v(p2(10)), 1300);
    EXPECT_DOUBLE_EQ(v(p2(12)), 1300);
    EXPECT_DOUBLE_EQ(v(p2(15)), 1000);
    EXPECT_DOUBLE_EQ(v(p2(20)), 1000000);
    EXPECT_DOUBLE_EQ(v(p2(26)), 540000);
    EXPECT_DOUBLE_EQ(v(p2(29)), 540000);
    EXPECT_DOUBLE_EQ(v(p1(5)), 541300);
    EXPECT_DOUBLE_EQ(v(p1(62)), 541000);
    // One building type among them: its box and percentage.
    EXPECT_EQ(r.str(p2(1), n6), "X");
    EXPECT_DOUBLE_EQ(v(p2(21)), 54);
    EXPECT_EQ(r.enabledState(p2(10)), 0);
    // The single-property section is off.
    EXPECT_EQ(r.str(p2(939), n6), "");
    // A second building type: no percentage.
    r.text(590000006, "X", a);
    page.recalculate();
    EXPECT_DOUBLE_EQ(v(p2(21)), 0);
}

TEST_F(N6Test, SinglePropertyWithAShare)
{
    CN6_2 page2(&r.list(), n6::Page2, n6);
    biztest::N6Return::type(page2, p2(10), 1000);
    biztest::N6Return::type(page2, p2(13), 500);
    EXPECT_DOUBLE_EQ(v(p2(12)), 1000);
    EXPECT_DOUBLE_EQ(v(p2(15)), 1500);
    EXPECT_DOUBLE_EQ(v(p1(5)), 1000);
    EXPECT_DOUBLE_EQ(v(p1(62)), 1500);
    EXPECT_EQ(r.str(p2(939), n6), "Jag önskar ta upp viss del av denna fastighet till mitt underlag");

    biztest::N6Return::tick(page2, p2(39));
    EXPECT_EQ(r.str(p2(40), n6), "Högsta värde, årets ingång:");
    EXPECT_DOUBLE_EQ(v(p2(43)), 100);
    // Only the first entry has to spell out std::pair; the others take their type from it. 0 and
    // 150 both fall back to 100, and 40 comes last because the amounts below build on it: 1000 ×
    // 40 % = 400.
    for (auto [typed, kept] : {std::pair{0.0, 100.0}, {150.0, 100.0}, {40.0, 40.0}}) {
        biztest::N6Return::type(page2, p2(43), typed);
        EXPECT_DOUBLE_EQ(v(p2(43)), kept) << typed;
    }
    EXPECT_DOUBLE_EQ(v(p2(45)), 400);
    EXPECT_DOUBLE_EQ(v(p1(5)), 400);
    biztest::N6Return::type(page2, p2(53), 50);
    // The end value has a share of its own, 1500 × 50 % = 750, whatever the 40 % at the start.
    EXPECT_DOUBLE_EQ(v(p1(62)), 750);

    // Sold: no end values, the end share's labels go.
    biztest::N6Return::tick(page2, p2(35));
    EXPECT_DOUBLE_EQ(v(p2(15)), 0);
    EXPECT_DOUBLE_EQ(v(p1(62)), 0);
    EXPECT_EQ(r.str(p2(50), n6), "");
    EXPECT_DOUBLE_EQ(v(p2(53)), 0);

    // Last year's notices.
    r.set(p2(232), 10, n6);
    r.text(p2(135), "X", n6);
    page2.recalculate();
    EXPECT_EQ(r.str(p2(236), n6), "Förra året justerades det utgående värdet.");
    EXPECT_EQ(r.str(p2(235), n6), "Förra året såldes denna fastighet. Ta bort värdena manuellt.");
}

TEST_F(N6Test, EachBusinessKeepsItsOwnBases)
{
    // N6 1 under N1 with a BN6 and an FN6; N6 2 under N2 with neither.
    const int n2 = r.attach(form::N2, 1);
    const int second = r.under(form::N6, form::N2, n2);
    const int bn6 = r.under(form::BN6, form::N6, n6);
    r.set(585000055, 100, bn6);
    r.set(585000008, 7000, bn6);
    const int fn6 = r.under(form::FN6, form::N6, n6);
    // The result fields of the FN6 are written directly, so its page need not run before the N6
    // reads them.
    r.set(590000112, 800, fn6);
    r.set(590000012, 800, fn6);
    r.set(590000015, 800, fn6);
    r.set(150000058, 2000, n1);
    r.set(155005039, 3000, n2);

    CN6_1 first(&r.list(), n6::Page1, n6);
    first.recalculate();
    EXPECT_DOUBLE_EQ(v(p1(4)), 7000);
    EXPECT_DOUBLE_EQ(v(p1(5)), 800);
    EXPECT_DOUBLE_EQ(v(p1(14)), 2000);

    CN6_1 other(&r.list(), n6::Page1, second);
    // Without a BN6 the entered 1234 stays. If appendices were collected from the whole return
    // instead of by parent, the other N6's 7000 and 800 would turn up here.
    other.setFieldValue(p1(4), 1234);
    other.recalculate();
    EXPECT_DOUBLE_EQ(v(p1(4), second), 1234);
    EXPECT_DOUBLE_EQ(v(p1(35), second), 0);
    EXPECT_DOUBLE_EQ(v(p1(5), second), 0);
    // Under an N2 the parent's item comes from field 039 of its page 2 instead of N1's 058.
    EXPECT_DOUBLE_EQ(v(p1(14), second), 3000);
    EXPECT_EQ(r.str(p2(939), second), "Jag önskar ta upp viss del av denna fastighet till mitt underlag");
}

TEST_F(N6Test, APage1ChangeRefreshesN1AndN2UnlessQuiet)
{
    CN6_1 page(&r.list(), n6::Page1, n6);
    page.recalculateQuiet();
    EXPECT_TRUE(r.mainWindow.recalculatedPageSets.empty());
    biztest::N6Return::type(page, p1(4), 100);
    // Both page sets are asked for, N1 first, although this N6 hangs under N1 and no N2 has been
    // attached.
    EXPECT_EQ(r.mainWindow.recalculatedPageSets, (std::vector<int>{150000, 155005}));
}

TEST_F(N6Test, ParentInk1AndPropertyMenus)
{
    CN6_1 page(&r.list(), n6::Page1, n6);
    page.fieldPopupMenu(p1(910), {});
    ASSERT_FALSE(r.mainWindow.popups.empty());
    EXPECT_EQ(r.mainWindow.popups.back().items.size(), 1u);
    EXPECT_EQ(r.mainWindow.popups.back().items[0].text,
              "Gå till blankett N1 bilaga (" + intToString(r.number(form::N1, n1)) + ")");
    page.goToLinkedForm(0, p1(910));
    // The jump carries the target field in lParam and the form instance in wParam.
    EXPECT_EQ(r.mainWindow.posted.back().lParam, 150000063);
    EXPECT_EQ(static_cast<int>(r.mainWindow.posted.back().wParam), n1);

    // Without a parent the menu offers to create one, above the highest instance.
    const int loose = r.attach(form::N6, 0);
    CN6_1 orphan(&r.list(), n6::Page1, loose);
    orphan.fieldPopupMenu(p1(912), {});
    EXPECT_EQ(r.mainWindow.popups.back().items.size(), 2u);
    EXPECT_EQ(r.mainWindow.popups.back().items[0].text, "Skapa blankett N1");
    // 99 lies above the instances there are, so it asks for a new form; as the return has no N2
    // yet, the jump names instance 1.
    orphan.goToLinkedForm(99, p1(912));
    EXPECT_EQ(r.mainWindow.posted.back().lParam, 155005046);
    EXPECT_EQ(static_cast<int>(r.mainWindow.posted.back().wParam), 1);

    // The INK1 entry (the return's main form is INK1).
    const auto ink1 = page.linkMenuItems(p1(911));
    ASSERT_EQ(ink1.size(), 1u);
    EXPECT_EQ(ink1[0].text, "Gå till huvudblankett Allmän självdeklaration");

    // The FN6 menu lists this N6's FN6; a click goes to each of them.
    const int a = r.under(form::FN6, form::N6, n6);
    const int b = r.under(form::FN6, form::N6, n6);
    // This third FN6 belongs to the other N6 and must appear neither in the menu nor among the
    // jumps.
    r.under(form::FN6, form::N6, loose);
    CN6_2 page2(&r.list(), n6::Page2, n6);
    EXPECT_EQ(page2.linkMenuItems(p2(901)).size(), 2u);
    // Earlier jumps are dropped so that the count below covers this click alone.
    r.mainWindow.posted.clear();
    page2.goToLinkedForm(formlink::DirectClick, p2(901));
    ASSERT_EQ(r.mainWindow.posted.size(), 2u);
    EXPECT_EQ(static_cast<int>(r.mainWindow.posted[0].wParam), a);
    EXPECT_EQ(static_cast<int>(r.mainWindow.posted[1].wParam), b);
    EXPECT_EQ(page.hasFieldAction(p1(50)), 1);
    EXPECT_EQ(page2.hasFieldAction(p2(901)), 1);
}

} // namespace
