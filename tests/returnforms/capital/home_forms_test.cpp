// K5 and K6 (sales of homes) and K2 (the final deferral): the gain or loss, the message below
// 50 000, the deferral and its limit from the K2 of the form, K6's second treatment, the page-2
// tables, K2's highest deferral and page-2 amounts, its parent and its links.

#include "HomeFixture.h"

#include "core/NumberUtil.h"
#include "returnforms/capital/K2.h"
#include "returnforms/capital/K5.h"
#include "returnforms/capital/ParentRules.h"

#include <gtest/gtest.h>

namespace {

using Home = captest::HomeReturn;
constexpr const char* kSmallGain = "Vinsten understiger 50 000 kr och du kan därför inte begära uppskov med beloppet.";

class HomeFormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        k1 = r.attach(form::K1, 1);
        k1No = r.form().getAttachmentNumber(form::K1, k1);
    }
    int attachmentOf(int formNo, int instance) { return r.form().getAttachmentNumber(formNo, instance); }
    double v(int fieldId, int instance = 1) { return r.get(fieldId, instance); }

    captest::HomeReturn r;
    int k1 = 0, k1No = 0;
};

TEST_F(HomeFormsTest, K5GainLossAndMessage)
{
    using namespace k5;
    const int k5 = r.attach(form::K5, k1No);
    CK5_1 page(&r.list(), Page1, k5);
    page.recalculate();
    EXPECT_DOUBLE_EQ(v(p1(30), k5), 100) << "the share defaults to 100";
    EXPECT_EQ(r.enabledState(p1(16)), 0);
    EXPECT_EQ(r.enabledState(p1(17)), 0);

    struct Case {
        double price, costs, share;
        double result, half, taxable;
        bool message;
    };
    const Case cases[] = {
        {149999, 100000, 100, 49999, 0, 49999 * 2.0 / 3.0, true},
        {150000, 100000, 100, 50000, 0, 50000 * 2.0 / 3.0, false},
        {100000, 100000, 100, 0, 0, 0, false},
        {90000, 100000, 100, -10000, 5000, 0, false},
        {300000, 100000, 50, 100000, 0, 100000 * 2.0 / 3.0, false},
    };
    for (const Case& c : cases) {
        r.set(p1(15), c.costs, k5);
        Home::type(page, p1(30), c.share);
        Home::type(page, p1(11), c.price);
        EXPECT_DOUBLE_EQ(v(p1(23), k5), c.result) << c.price;
        EXPECT_DOUBLE_EQ(v(p1(26), k5), c.half) << c.price;
        EXPECT_DOUBLE_EQ(v(p1(24), k5), c.taxable) << c.price;
        EXPECT_EQ(r.s(p1(911), k5), c.message ? kSmallGain : "") << c.price;
    }
    // A loss greys the deferral and zeroes it.
    Home::type(page, p1(11), 90000);
    EXPECT_EQ(r.enabledState(p1(50)), 0);
    EXPECT_DOUBLE_EQ(v(p1(50), k5), 0);
    EXPECT_DOUBLE_EQ(v(p1(51), k5), 0);

    // Percentages above 100 are cut with a warning.
    Home::type(page, p1(30), 150);
    EXPECT_DOUBLE_EQ(v(p1(30), k5), 100);
    EXPECT_EQ(r.boxTexts(), "För hög procentsats.|");
}

TEST_F(HomeFormsTest, K5DeferralIsClampedByTheK2OfThisForm)
{
    using namespace k5;
    // Two K5: the return's first K2 belongs to the other one.
    const int other = r.attach(form::K5, k1No);
    const int k5 = r.attach(form::K5, k1No);
    const int foreign = r.attach(form::K2, attachmentOf(form::K5, other));
    r.set(k2::Limit, 10000, foreign);
    CK5_1 page(&r.list(), Page1, k5);
    page.recalculate();
    Home::type(page, p1(11), 200000);
    Home::typeText(page, p1(45), "X");
    Home::type(page, p1(50), 150000);
    EXPECT_EQ(r.s(p1(110), k5), "");
    EXPECT_DOUBLE_EQ(v(p1(111), k5), 0);
    EXPECT_DOUBLE_EQ(v(p1(50), k5), 0) << "no K2 of its own: no deferral";

    // Its own K2 with a limit of 120 000 and a gain of 200 000.
    const int own = r.attach(form::K2, attachmentOf(form::K5, k5));
    r.set(k2::Limit, 120000, own);
    Home::type(page, p1(50), 150000);
    EXPECT_EQ(r.s(p1(110), k5), "Högsta möjliga uppskovsbelopp");
    EXPECT_DOUBLE_EQ(v(p1(111), k5), 120000);
    EXPECT_DOUBLE_EQ(v(p1(50), k5), 120000);
    EXPECT_DOUBLE_EQ(v(p1(51), k5), 80000);
    EXPECT_DOUBLE_EQ(v(p1(24), k5), 80000 * 2.0 / 3.0);

    // A limit of 0 allows the whole gain.
    r.set(k2::Limit, 0, own);
    Home::type(page, p1(50), 200000);
    EXPECT_DOUBLE_EQ(v(p1(111), k5), 200000);
    EXPECT_DOUBLE_EQ(v(p1(50), k5), 200000);
    EXPECT_DOUBLE_EQ(v(p1(24), k5), 0);

    // The provisional box takes the whole gain and clears the final one.
    Home::type(page, p1(50), 5000);
    Home::typeText(page, p1(46), "X");
    EXPECT_EQ(r.s(p1(45), k5), "");
    EXPECT_DOUBLE_EQ(v(p1(50), k5), 200000);
    EXPECT_DOUBLE_EQ(v(p1(24), k5), 0);
    // Neither box: a deferral typed becomes 0.
    Home::typeText(page, p1(46), "");
    Home::type(page, p1(50), 5000);
    EXPECT_DOUBLE_EQ(v(p1(50), k5), 0);
    EXPECT_DOUBLE_EQ(v(p1(51), k5), 200000);
}

TEST_F(HomeFormsTest, K5Page2KindsAndMinimum)
{
    using namespace k5;
    const int k5 = r.attach(form::K5, k1No);
    CK5_2 page(&r.list(), Page2, k5);
    struct Kind {
        const char* typed;
        const char* stored;
    };
    for (const Kind k : {Kind{"t", "Tillbyggnad"}, Kind{"N", "Nybyggnad"}, Kind{"o", "Ombyggnad"},
                         Kind{"U", "Underhåll"}, Kind{"v", "Värdehöjande reparationer"}, Kind{"x", "x"},
                         Kind{"Tak", "Tak"}}) {
        Home::typeText(page, p2(2), k.typed);
        EXPECT_EQ(r.s(p2(2), k5), k.stored) << k.typed;
    }
    Home::typeText(page, p2(114), "u");
    EXPECT_EQ(r.s(p2(114), k5), "Underhåll");

    r.set(p1(11), 500000, k5);
    r.set(p1(30), 100, k5);
    Home::type(page, p2(3), 4000);
    EXPECT_EQ(r.boxTexts(), "Förbättringskostnader måste vara minst 5000 kr|");
    Home::type(page, p2(113), 10000);
    Home::type(page, p2(10), 7000);
    EXPECT_DOUBLE_EQ(v(Total1, k5), 14000) << "the small amount still counts";
    EXPECT_DOUBLE_EQ(v(p1(16), k5), 14000);
    EXPECT_DOUBLE_EQ(v(Total2, k5), 7000);
    EXPECT_DOUBLE_EQ(v(p1(17), k5), 7000);
    EXPECT_DOUBLE_EQ(v(p1(23), k5), 500000 - 21000);
}

TEST_F(HomeFormsTest, K6TreatmentByTheShareOfHouses)
{
    using namespace k6;
    const int k6 = r.attach(form::K6, k1No);
    CK6_1 page(&r.list(), Page1, k6);
    page.recalculate();
    EXPECT_DOUBLE_EQ(v(p1(39), k6), 100);
    // Above 50: page 1 stands and page 2's treatment is 0.
    Home::type(page, p1(8), 60);
    Home::type(page, p1(13), 100000);
    EXPECT_DOUBLE_EQ(v(p1(30), k6), 100000);
    EXPECT_DOUBLE_EQ(v(p1(36), k6), 100000 * 2.0 / 3.0);
    for (int id : {Gain2, Left2, Taxable2, Loss2})
        EXPECT_DOUBLE_EQ(v(id, k6), 0) << id;
    // 40: 90 % of the gain after 092.
    r.set(Deducted2, 20000, k6);
    Home::type(page, p1(8), 40);
    EXPECT_DOUBLE_EQ(v(p1(36), k6), 0);
    EXPECT_DOUBLE_EQ(v(Gain2, k6), 100000);
    EXPECT_DOUBLE_EQ(v(Left2, k6), 80000);
    EXPECT_DOUBLE_EQ(v(Taxable2, k6), 72000);
    CK6_2 second(&r.list(), Page2, k6);
    Home::type(second, Deducted2, 30000);
    EXPECT_DOUBLE_EQ(v(Taxable2, k6), 63000);
    // A loss: 63 % on page 2, the half on page 1 zeroed.
    Home::type(page, p1(16), 110000);
    EXPECT_DOUBLE_EQ(v(p1(30), k6), -10000);
    EXPECT_DOUBLE_EQ(v(p1(32), k6), 0);
    EXPECT_DOUBLE_EQ(v(Loss2, k6), 6300);
    EXPECT_DOUBLE_EQ(v(Gain2, k6), 0);
    Home::type(page, p1(8), 80);
    EXPECT_DOUBLE_EQ(v(p1(32), k6), 5000) << "a halved loss on page 1";
    EXPECT_DOUBLE_EQ(v(Loss2, k6), 0);

    // Page 2 carries its improvement costs to 024.
    Home::type(second, p2(4), 1000);
    Home::type(second, p2(48), 2000);
    EXPECT_DOUBLE_EQ(v(Total1, k6), 1000);
    EXPECT_DOUBLE_EQ(v(Total2Copy, k6), 2000);
    EXPECT_DOUBLE_EQ(v(CarriedTotal, k6), 3000);
    EXPECT_DOUBLE_EQ(v(p1(24), k6), 3000);
    EXPECT_DOUBLE_EQ(v(p1(30), k6), -13000);
    // The message opens the gain field for correction.
    Home::type(page, p1(16), 50000);
    EXPECT_EQ(r.s(p1(100), k6), kSmallGain);
    EXPECT_EQ(r.enabledState(p1(30)), 1);
}

TEST_F(HomeFormsTest, K2HighestDeferralFromItsOwnK5)
{
    using namespace k2;
    const int k5 = r.attach(form::K5, k1No);
    r.set(k5::p1(11), 2000000, k5);
    r.set(k5::p1(30), 100, k5);
    r.set(k5::p1(15), 1700000, k5);
    r.set(k5::p1(23), 300000, k5);
    r.text(k5::p1(45), "X", k5);
    const int k2 = r.attach(form::K2, attachmentOf(form::K5, k5));
    CK2_1 page(&r.list(), Page1, k2);
    page.recalculate();
    EXPECT_EQ(r.s(p1(22), k2), ConvertedMark);
    Home::type(page, p1(80), 100);
    Home::type(page, p1(61), 1500000);
    EXPECT_EQ(r.s(p1(10), k2), "X");
    EXPECT_DOUBLE_EQ(v(p1(67), k2), 1500000);
    EXPECT_DOUBLE_EQ(v(p1(68), k2), 2000000);
    EXPECT_DOUBLE_EQ(v(p1(69), k2), 300000);
    EXPECT_DOUBLE_EQ(v(Limit, k2), 225000);
    EXPECT_EQ(r.enabledState(p1(68)), 0);
    // Both amounts positive: 067 takes 066.
    Home::type(page, p1(81), 100);
    Home::type(page, p1(65), 1000000);
    EXPECT_DOUBLE_EQ(v(p1(67), k2), 1000000);
    EXPECT_DOUBLE_EQ(v(Limit, k2), 150000);
    // The compared amount reaching the sale amount: everything 0, and K5 may defer the whole gain.
    Home::type(page, p1(65), 0);
    Home::type(page, p1(61), 2500000);
    for (int no : {67, 68, 69, 70})
        EXPECT_DOUBLE_EQ(v(p1(no), k2), 0) << no;
    CK5_1 k5Page(&r.list(), k5::Page1, k5);
    Home::type(k5Page, k5::p1(50), 300000);
    EXPECT_DOUBLE_EQ(v(k5::p1(111), k5), 300000);
    EXPECT_DOUBLE_EQ(v(k5::p1(50), k5), 300000);

    // Without a divisor the limit is 0.
    r.form().setParentAttachmentNumber(form::K2, k2, 0);
    Home::type(page, p1(61), 100);
    Home::type(page, p1(68), 0);
    Home::type(page, p1(69), 5000);
    EXPECT_DOUBLE_EQ(v(Limit, k2), 0);
    EXPECT_EQ(r.enabledState(p1(68)), 1);
}

TEST_F(HomeFormsTest, K2FollowsItsOwnParentNotTheFirstK5)
{
    using namespace k2;
    const int k5 = r.attach(form::K5, k1No);
    r.set(k5::p1(23), 100000, k5);
    const int k6 = r.attach(form::K6, k1No);
    r.set(k6::p1(13), 1000000, k6);
    r.set(k6::p1(39), 100, k6);
    r.set(k6::p1(30), 40000, k6);
    const int k2 = r.attach(form::K2, attachmentOf(form::K6, k6));
    CK2_1 page(&r.list(), Page1, k2);
    page.recalculate();
    EXPECT_EQ(r.s(p1(11), k2), "X");
    EXPECT_EQ(r.s(p1(10), k2), "");
    EXPECT_DOUBLE_EQ(v(p1(68), k2), 1000000);
    EXPECT_DOUBLE_EQ(v(p1(69), k2), 40000);
}

TEST_F(HomeFormsTest, K2Page2Amounts)
{
    using namespace k2;
    // Attached to nothing: 064 = 1 500 000, 001 = 100 000, 003 = 2 000 000, 011 = 0.
    const int k2 = r.attach(form::K2, 0);
    r.set(p1(61), 1500000, k2);
    r.set(p1(80), 100, k2);
    r.set(p2(1), 100000, k2);
    r.set(p2(3), 2000000, k2);
    CK2_2 page(&r.list(), Page2, k2);
    page.recalculate();
    struct Case {
        int field;
        double value;
    };
    for (const Case c : {Case{p2(2), 1500000}, Case{p2(4), 75000}, Case{p2(10), 75000}, Case{p2(20), 100000},
                         Case{p2(22), 25000}, Case{p2(23), 2500}, Case{p2(25), 27500},
                         Case{p2(26), 27500 * 2.0 / 3.0}})
        EXPECT_DOUBLE_EQ(v(c.field, k2), c.value) << c.field;
    Home::type(page, p2(32), 3000);
    EXPECT_DOUBLE_EQ(v(p2(34), k2), 2000);
    EXPECT_DOUBLE_EQ(v(p2(33), k2), -3000);

    // Under a K6 with the final deferral: 002 and 003 are 0, 004 and 010 stay.
    const int k6 = r.attach(form::K6, k1No);
    r.text(k6::p1(46), "X", k6);
    r.form().setParentAttachmentNumber(form::K2, k2, attachmentOf(form::K6, k6));
    page.recalculate();
    EXPECT_DOUBLE_EQ(v(p2(2), k2), 0);
    EXPECT_DOUBLE_EQ(v(p2(3), k2), 0);
    EXPECT_DOUBLE_EQ(v(p2(10), k2), 75000);

    // The conversion runs once.
    CK2_1 first(&r.list(), Page1, k2);
    r.text(p1(22), "", k2);
    r.text(p1(17), "X", k2);
    r.set(p1(19), 50, k2);
    r.set(p1(902), 800, k2);
    first.recalculate();
    EXPECT_DOUBLE_EQ(v(p1(80), k2), 50);
    EXPECT_DOUBLE_EQ(v(p1(61), k2), 800);
    r.set(p1(61), 900, k2);
    first.recalculate();
    EXPECT_DOUBLE_EQ(v(p1(61), k2), 900);
}

TEST_F(HomeFormsTest, K2ParentAndLinks)
{
    // The main window's rule: both K5 and K6 in the return ask; Yes takes the K5.
    const int k5 = r.attach(form::K5, k1No);
    const int k6 = r.attach(form::K6, k1No);
    struct Choice : ParentChoice {
        CVtForm& f;
        bool yes = true;
        int asked = 0;
        explicit Choice(CVtForm& form) : f(form) {}
        bool exists(int formNo) override { return f.formExists(formNo, f.firstInstance(formNo)) != 0; }
        bool askYes(const RWCString&) override { ++asked; return yes; }
        long setting(const char*) override { return 0; }
    };
    CVtForm accessor(&r.list(), 102000, 1);
    Choice choice(accessor);
    const ParentRuleTable wings[] = {capitalParentRules()};
    EXPECT_EQ(chooseParentByRules(wings, choice, form::INK1, form::K2), form::K5);
    choice.yes = false;
    EXPECT_EQ(chooseParentByRules(wings, choice, form::INK1, form::K2), form::K6);
    EXPECT_EQ(choice.asked, 2);
    r.form().removeForm(form::K6, k6);
    EXPECT_EQ(chooseParentByRules(wings, choice, form::INK1, form::K2), form::K5);
    EXPECT_EQ(choice.asked, 2) << "only one kind: no question";
    r.attach(form::K6, k1No, k6);

    // K5's link lists its own K2 and creates one at 240000034.
    const int k2 = r.attach(form::K2, attachmentOf(form::K5, k5));
    CK5_1 k5Page(&r.list(), k5::Page1, k5);
    EXPECT_EQ(k5Page.hasFieldAction(k5::p1(920)), 1);
    RWCString items;
    for (const kit::MenuItem& i : k5Page.linkMenuItems(k5::p1(920)))
        items += intToString(i.id) + ":" + i.text + "|";
    EXPECT_EQ(items, "14100:Gå till blankett K2 bilaga (" + intToString(attachmentOf(form::K2, k2)) +
                         ")|14199:Skapa ny blankett K2|");
    // A link field never becomes the window's current field: the entry chosen acts on the link
    // whatever field is current.
    r.at(k5::p1(50), k5);
    r.mainWindow.popupAnswers = {14199};
    EXPECT_EQ(k5Page.fieldPopupMenu(k5::p1(920), {1, 1}), 1);
    EXPECT_EQ(r.lastGoto(), std::make_pair(2, k2::OpenField));
    r.mainWindow.posted.clear();
    r.at(k5::p1(920), k5);
    k5Page.goToLinkedForm(99, 0);
    EXPECT_EQ(r.lastGoto(), std::make_pair(2, k2::OpenField));
    k5Page.goToLinkedForm(0, 0);
    EXPECT_EQ(r.lastGoto(), std::make_pair(k2, k2::OpenField));

    // K2's link: its parent only; the create entries only when it lists nothing.
    CK2_1 k2Page(&r.list(), k2::Page1, k2);
    EXPECT_EQ(k2Page.k2LinkMenuItems(k2::p1(910)).size(), 1u);
    r.at(k2::p1(910), k2);
    k2Page.goToLinkedForm(0, 0);
    EXPECT_EQ(r.lastGoto(), std::make_pair(k5, k5::p1(3)));
    const int loose = r.attach(form::K2, 0);
    CK2_1 loosePage(&r.list(), k2::Page1, loose);
    RWCString created;
    for (const kit::MenuItem& i : loosePage.k2LinkMenuItems(k2::p1(910)))
        created += intToString(i.id) + ":" + i.text + "|";
    EXPECT_EQ(created, "14198:Skapa ny blankett K5|14199:Skapa ny blankett K6|");
    r.at(k2::p1(910), loose);
    loosePage.goToLinkedForm(99, 0);
    EXPECT_EQ(r.lastGoto(), std::make_pair(k6 + 1, k6::p1(6)));
}

} // namespace
