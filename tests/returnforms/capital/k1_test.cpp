// K1: each row's collection from the attached forms (K4, K5 and K6 with their K2s, K7, K8, K9,
// K15A/K15B), the totals, rows re-opened when their forms go, the link menus, and INK1's take of
// the net gain and loss.

#include "HomeFixture.h"

#include "core/NumberUtil.h"
#include "returnforms/capital/K1.h"
#include "returnforms/main/INK1.h"

#include <gtest/gtest.h>

using k1::p1;

namespace {

// Joins a menu into one string of id:text| entries, so that a single comparison covers the ids,
// the texts, their order and their number.
RWCString texts(const std::vector<kit::MenuItem>& items)
{
    RWCString all;
    for (const kit::MenuItem& i : items)
        all += intToString(i.id) + ":" + i.text + "|";
    return all;
}

// Sets up a K1 on attachment 1. own is that K1's attachment number, which other forms name as
// their parent, while k1 is the instance its fields are read from; the two are not
// interchangeable.
class K1Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        k1 = r.attach(form::K1, 1);
        own = r.form().getAttachmentNumber(form::K1, k1);
    }
    int attachmentOf(int formNo, int instance) { return r.form().getAttachmentNumber(formNo, instance); }
    // A new instance attached to K1 (or to the parent given).
    int add(int formNo, int parent = -1) { return r.attach(formNo, parent < 0 ? own : parent); }
    // Makes a new page object for each recalculation, so results can only reach the tests through
    // the stored fields.
    void recalc()
    {
        CK1_1 page(&r.list(), k1::Page1, k1);
        page.recalculate();
    }
    double v(int no) { return r.get(p1(no), k1); }
    std::string s(int no) { return r.s(p1(no), k1); }

    captest::HomeReturn r;
    int k1 = 0, own = 0;
};

TEST_F(K1Test, NothingAttachedLeavesTheRowsToTheUserAndSumsWhatWasTyped)
{
    CK1_1 page(&r.list(), k1::Page1, k1);
    page.recalculate();
    // Field 26 is missing from this list because it never gets an enabled state, as the K7 to K15
    // test checks.
    for (int no : {6, 7, 8, 9, 10, 11, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 29, 30, 31, 32, 33, 34,
                   35, 36, 37, 38})
        EXPECT_EQ(r.enabledState(p1(no)), 1) << no;
    for (int no : {12, 13, 14, 4})
        EXPECT_EQ(r.enabledState(p1(no)), 0) << no;
    EXPECT_EQ(s(4), "2006");
    // Field 5 shows K1's own attachment number.
    EXPECT_DOUBLE_EQ(v(5), own);

    // Gain column 100, loss column 150: 044 = 150, 045 = 0, 046 = 50.
    captest::HomeReturn::type(page, p1(7), 60);
    captest::HomeReturn::type(page, p1(40), 40);
    captest::HomeReturn::type(page, p1(17), 150);
    EXPECT_DOUBLE_EQ(v(42), 100);
    EXPECT_DOUBLE_EQ(v(43), 150);
    EXPECT_DOUBLE_EQ(v(44), 150);
    EXPECT_DOUBLE_EQ(v(45), 0);
    EXPECT_DOUBLE_EQ(v(46), 50);
    // 059 = 915 × 0.7 rounded half up, and it enters the loss column; the typed figures stay.
    struct Case {
        double typed, scaled;
    };
    // 5 x 0.7 = 3.5 goes up to 4, 1001 x 0.7 = 700.7 to 701, and 3 x 0.7 = 2.1 down to 2. The zero
    // case comes last so that 059 adds nothing to the checks after the loop.
    for (const Case c : {Case{5, 4}, Case{1001, 701}, Case{3, 2}, Case{0, 0}}) {
        captest::HomeReturn::type(page, p1(915), c.typed);
        EXPECT_DOUBLE_EQ(v(59), c.scaled) << c.typed;
        EXPECT_DOUBLE_EQ(v(43), 150 + c.scaled) << c.typed;
    }
    captest::HomeReturn::type(page, p1(17), 0);
    // The loss column is now 0, so the net of 100 moves from 046 to 045; one of the two is 0
    // whenever the other is filled.
    EXPECT_DOUBLE_EQ(v(45), 100);
    EXPECT_DOUBLE_EQ(v(46), 0);
    page.recalculate();
    EXPECT_DOUBLE_EQ(v(7), 60) << "a typed row stays while nothing is attached";
}

TEST_F(K1Test, K4RowsFromK4AttachedToK1OrToInk1)
{
    // Attached only to INK1: still collected.
    const int k4 = add(form::K4, 1);
    r.set(k1src::K4Page4Gain, 1000, k4);
    // 700 / 0.7 = 1000 equals the page 4 gain, which is the case where 009 stays empty although
    // 010 and 011 are filled.
    r.set(k1src::K4Page4Loss, 700, k4);
    r.set(k1src::K4Gain, 500, k4);
    r.set(k1src::K4Result, 250, k4);
    recalc();
    const std::string list = std::to_string(attachmentOf(form::K4, k4));
    EXPECT_DOUBLE_EQ(v(10), 1000);
    EXPECT_DOUBLE_EQ(v(11), 700);
    EXPECT_EQ(s(9), "") << "gain - loss / 0.7 is 0";
    // Row 7 takes K4's result of 250, not its gain total of 500.
    EXPECT_DOUBLE_EQ(v(7), 250);
    EXPECT_DOUBLE_EQ(v(8), 0);
    EXPECT_EQ(s(6), list);
    EXPECT_EQ(r.enabledState(p1(10)), 0);

    // 140 / 0.7 = 200 leaves 1000 - 200 = 800, so the K4 is now listed in 009.
    r.set(k1src::K4Page4Loss, 140, k4);
    r.set(k1src::K4Gain, 0, k4);
    r.set(k1src::K4Loss, 300, k4);
    recalc();
    EXPECT_EQ(s(9), list);
    EXPECT_DOUBLE_EQ(v(7), 0);
    // The stored result is still 250 and has no sign; it lands in the loss field because the K4
    // now has a loss total and no gain total.
    EXPECT_DOUBLE_EQ(v(8), 250);
    EXPECT_DOUBLE_EQ(v(42), 1000);
    // The loss column is 250 from row 8 plus 140 from row 11.
    EXPECT_DOUBLE_EQ(v(43), 390);

    // K4's result of 250 is still there, but without a gain or loss total the form is no longer
    // listed.
    r.set(k1src::K4Loss, 0, k4);
    recalc();
    EXPECT_EQ(s(6), "") << "neither 111 nor 114 filled";
}

TEST_F(K1Test, HomeRowsCountEachK2Once)
{
    // Two K5: a gain and a loss (one with both, which counts only its loss).
    const int a = add(form::K5), b = add(form::K5);
    r.set(k1src::K5Gain, 3000, a);
    r.set(k1src::K5Gain, 9999, b);
    r.set(k1src::K5Loss, 2000, b);
    // A K2 under the first K5, with its page-2 amounts; a K2 under a K6; a K2 on K1 with box 011.
    const int six = add(form::K6);
    r.set(k1src::K6Choice, 60, six);
    r.set(k1src::K6Gain, 700, six);
    r.set(k1src::K6Loss, 30, six);
    const int k2a = add(form::K2, attachmentOf(form::K5, a));
    r.set(k1src::K2Amount1, 100, k2a);
    r.set(k1src::K2Amount2, 20, k2a);
    const int k2b = add(form::K2, attachmentOf(form::K6, six));
    r.set(k1src::K2Amount1, 5, k2b);
    const int k2c = add(form::K2);
    // This K2 hangs directly under K1, so its box decides that it belongs to the K6 row.
    r.text(k1src::K2ForK6, "X", k2c);
    r.set(k1src::K2Amount1, 1, k2c);
    recalc();

    auto n = [&](int formNo, int i) { return std::to_string(attachmentOf(formNo, i)); };
    // The K2 comes before the K5s although it was attached after them, so the list does not follow
    // the order of attaching.
    EXPECT_EQ(s(15), n(form::K2, k2a) + "," + n(form::K5, a) + "," + n(form::K5, b));
    // The first K5 gives 3000 and its K2 gives 100 + 20; the 9999 of the second K5 is dropped
    // because that form also has a loss.
    EXPECT_DOUBLE_EQ(v(16), 3000 + 120);
    EXPECT_DOUBLE_EQ(v(17), 2000);
    EXPECT_EQ(s(18), n(form::K2, k2b) + "," + n(form::K2, k2c) + "," + n(form::K6, six));
    EXPECT_DOUBLE_EQ(v(19), 700 + 5 + 1) << "above 50: page 1, gain and loss both count";
    EXPECT_DOUBLE_EQ(v(20), 30);

    // A K2 on K1 with neither box goes by the pairs: with K2s under both kinds it joins the K5 row.
    const int k2d = add(form::K2);
    r.set(k1src::K2Amount2, 1000, k2d);
    recalc();
    EXPECT_DOUBLE_EQ(v(16), 3120 + 1000);
    EXPECT_DOUBLE_EQ(v(19), 706);
    // Only a K6 pairing: the K6 row.
    r.form().setParentAttachmentNumber(form::K2, k2a, own);
    r.text(k1src::K2ForK5, "X", k2a);
    recalc();
    EXPECT_DOUBLE_EQ(v(16), 3000 + 120) << "k2a by its box on the K5 row";
    EXPECT_DOUBLE_EQ(v(19), 706 + 1000);

    // At 50 or less page 2's amounts count.
    r.set(k1src::K6Choice, 50, six);
    r.set(k1src::K6Page2Gain, 400, six);
    r.set(k1src::K6Page2Loss, 63, six);
    recalc();
    EXPECT_DOUBLE_EQ(v(19), 400 + 5 + 1 + 1000);
    EXPECT_DOUBLE_EQ(v(20), 63);
}

TEST_F(K1Test, K7K8K9AndK15Rows)
{
    const int empty = add(form::K7), sold = add(form::K7), lost = add(form::K7);
    // This gain must not reach 022: neither 115000006 nor 115000010 is filled on that K7, so the
    // form is listed without its 500.
    r.set(k1src::K7Gain, 500, empty);
    r.set(115000010, 1, sold);
    r.set(k1src::K7Result, 100, sold);
    // Result and gain differ on purpose: 022 takes the gain of 90 and not the result of 100, and
    // 023 likewise takes 63 from the next form.
    r.set(k1src::K7Gain, 90, sold);
    r.set(115000006, 1, lost);
    r.set(k1src::K7Result, -100, lost);
    r.set(k1src::K7Loss, 63, lost);
    const int k8 = add(form::K8);
    r.set(k1src::K8Gain, 11, k8);
    r.set(k1src::K8Page2Gain, 12, k8);
    r.set(k1src::K8Page2Loss, 13, k8);
    const int k9a = add(form::K9), k9b = add(form::K9);
    // Both K9s carry the same amounts, so each row should come out at double: 2 x 21 = 42, 2 x 22
    // = 44, 2 x 23 = 46 and 2 x 24 = 48.
    for (int k9 : {k9a, k9b}) {
        r.set(k1src::K9Gain, 21, k9);
        r.set(k1src::K9Loss, 22, k9);
        r.set(k1src::K9Page2Gain, 23, k9);
        r.set(k1src::K9Page2Loss, 24, k9);
    }
    const int a = add(form::K15A), b = add(form::K15B);
    r.set(k1src::K15AGain, 31, a);
    r.set(k1src::K15ALoss, 32, a);
    r.set(k1src::K15BGain, 33, b);
    for (int id : k1src::K15BLosses)
        r.set(id, 1, b);
    recalc();

    auto n = [&](int formNo, int i) { return std::to_string(attachmentOf(formNo, i)); };
    EXPECT_EQ(s(21), n(form::K7, empty) + "," + n(form::K7, sold) + "," + n(form::K7, lost));
    EXPECT_DOUBLE_EQ(v(22), 90) << "a K7 without amounts is listed and adds nothing";
    EXPECT_DOUBLE_EQ(v(23), 63);
    EXPECT_EQ(s(24), n(form::K8, k8));
    // One K8 feeds two rows, page 1 into 024 and page 2 into 027, so its number appears in both.
    EXPECT_EQ(s(27), n(form::K8, k8));
    EXPECT_DOUBLE_EQ(v(25), 11);
    EXPECT_DOUBLE_EQ(v(28), 12);
    EXPECT_DOUBLE_EQ(v(29), 13);
    EXPECT_EQ(s(30), n(form::K9, k9a) + "," + n(form::K9, k9b));
    EXPECT_EQ(s(33), s(30));
    EXPECT_DOUBLE_EQ(v(31), 42);
    EXPECT_DOUBLE_EQ(v(32), 44);
    EXPECT_DOUBLE_EQ(v(34), 46);
    EXPECT_DOUBLE_EQ(v(35), 48);
    EXPECT_EQ(s(36), n(form::K15A, a) + "," + n(form::K15B, b));
    EXPECT_DOUBLE_EQ(v(37), 64);
    // K15A gives 32 and the K15B loss fields, set to 1 each, add up to 3.
    EXPECT_DOUBLE_EQ(v(38), 35);
    EXPECT_EQ(r.enabledState(p1(26)), -1) << "026 stays open and is never greyed";
    EXPECT_DOUBLE_EQ(v(42), 90 + 11 + 12 + 42 + 46 + 64);
    EXPECT_DOUBLE_EQ(v(43), 63 + 13 + 44 + 48 + 35);
}

TEST_F(K1Test, RowsReopenWhenTheirFormsGo)
{
    const int k5 = add(form::K5);
    r.set(k1src::K5Gain, 800, k5);
    // The K7 has no amounts, yet being attached is enough to close its row.
    const int k7 = add(form::K7);
    recalc();
    EXPECT_EQ(r.enabledState(p1(16)), 0);
    EXPECT_EQ(r.enabledState(p1(22)), 0);
    EXPECT_DOUBLE_EQ(v(16), 800);
    // The two forms leave in different ways, the K5 by being removed and the K7 by losing its
    // parent, and both must open their rows again.
    r.form().removeForm(form::K5, k5);
    r.form().setParentAttachmentNumber(form::K7, k7, 0);
    recalc();
    for (int no : {15, 16, 17, 21, 22, 23})
        EXPECT_EQ(r.enabledState(p1(no)), 1) << no;
    EXPECT_DOUBLE_EQ(v(16), 800) << "the figure stays for the user to change";
}

TEST_F(K1Test, LinkMenus)
{
    CK1_1 page(&r.list(), k1::Page1, k1);
    // 903 is the one number in this range without a link.
    for (int no = 901; no <= 911; ++no)
        EXPECT_EQ(page.hasFieldAction(p1(no)), no == 903 ? 0 : 1) << no;

    // No K4 yet: 901 creates under 14198 (14199 does nothing), 902 under 14199.
    EXPECT_EQ(texts(page.k1LinkMenuItems(p1(901))), "14198:Skapa ny blankett K4|");
    EXPECT_EQ(texts(page.k1LinkMenuItems(p1(902))), "14199:Skapa ny blankett K4|");
    r.at(p1(901), k1);
    // Clearing the posted messages makes lastGoto read (0, 0) if the next call goes nowhere;
    // otherwise an earlier jump could pass for a new one.
    r.mainWindow.posted.clear();
    page.goToLinkedForm(99, 0);
    EXPECT_EQ(r.lastGoto(), std::make_pair(0, 0));
    // The argument is the menu id minus 14100, so 98 picks 14198 and 0 would pick the first form
    // listed.
    page.goToLinkedForm(98, 0);
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 225015278));

    // A K4 on INK1 is listed; with K4 instance 1 there is no create entry and none is created.
    const int k4 = add(form::K4, 1);
    const RWCString k4Entry = "14100:Gå till blankett K4 bilaga (" + intToString(attachmentOf(form::K4, k4)) + ")|";
    EXPECT_EQ(texts(page.k1LinkMenuItems(p1(902))), k4Entry);
    r.at(p1(902), k1);
    r.mainWindow.posted.clear();
    page.goToLinkedForm(99, 0);
    EXPECT_EQ(r.lastGoto(), std::make_pair(0, 0));
    page.goToLinkedForm(0, 0);
    // The jump goes to the listed K4. 902 leads to field 225000300, whereas 901 went to 225015278.
    EXPECT_EQ(r.lastGoto(), std::make_pair(k4, 225000300));

    // 911: K15A then K15B, 14198 creates a K15A and 14199 a K15B.
    const int b = add(form::K15B);
    EXPECT_EQ(texts(page.k1LinkMenuItems(p1(911))), "14100:Gå till blankett K15B bilaga (" +
                                                       intToString(attachmentOf(form::K15B, b)) +
                                                       ")|14198:Skapa ny blankett K15A|14199:Skapa ny blankett K15B|");
    r.at(p1(911), k1);
    page.goToLinkedForm(98, 0);
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 120000006));
    page.goToLinkedForm(99, 0);
    // A K15B exists already, so the new one is instance 2, while the K15A above was the first of
    // its kind.
    EXPECT_EQ(r.lastGoto(), std::make_pair(2, 210000006));

    // 906 to 910 go straight on a left click: instance 1 when it exists, else a new one.
    page.fieldAction(p1(906), {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 115000003));
    add(form::K7);
    page.fieldAction(p1(906), {1, 1});
    // The target is the same as before the K7 was added, since a new form would have been instance
    // 1 as well.
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 115000003));
    page.fieldAction(p1(910), {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 199005001));
    // 904 lists the K5 of this K1 and creates one.
    const int k5 = add(form::K5);
    // 904 has its create entry under 14199 and offers nothing under 14198.
    EXPECT_EQ(texts(page.k1LinkMenuItems(p1(904))), "14100:Gå till blankett K5 bilaga (" +
                                                       intToString(attachmentOf(form::K5, k5)) +
                                                       ")|14199:Skapa ny blankett K5|");
}

TEST_F(K1Test, Ink1TakesTheNetGainAndLoss)
{
    const int k5 = add(form::K5);
    r.set(k1src::K5Gain, 1200, k5);
    recalc();
    C1_1 ink1(&r.list(), ink1::Page1, 1);
    // K1 must be recalculated before INK1, which takes the net figures that K1 has stored.
    ink1.recalculate();
    EXPECT_DOUBLE_EQ(r.get(ink1::p1(45)), 1200);
    EXPECT_DOUBLE_EQ(r.get(ink1::p1(55)), 0);
    r.set(k1src::K5Gain, 0, k5);
    r.set(k1src::K5Loss, 500, k5);
    recalc();
    ink1.recalculate();
    // When the net turns into a loss, 045 has to go back to 0 and not keep the 1200 from the first
    // round.
    EXPECT_DOUBLE_EQ(r.get(ink1::p1(45)), 0);
    EXPECT_DOUBLE_EQ(r.get(ink1::p1(55)), 500);
}

} // namespace
