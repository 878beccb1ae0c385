// The cash calculation KB and its attachment BKB: the norm tables, the cash result and the living
// costs, BKB's sums, the map of BKB into KB and the link buttons.
#include "tests/returnforms/appendices/KbFixture.h"

using namespace kbtest;

namespace {

// The tests type into short-lived page objects and read the results from r, which holds all state
// between them. KbData starts with one KB and its BKB attached, so tests of typed KB values remove
// the BKB first. Tests of several instances add more forms and check that each page finds its own.
class KbTest : public ::testing::Test {
protected:
    CKB_1 kb1() { return CKB_1(&r.list(), kb::Page1, 1); }
    CKB_2 kb2() { return CKB_2(&r.list(), kb::Page2, 1); }
    KbData r;
};

// Joins the items as "id:text|", so one comparison covers the ids, texts, order and number of
// items. An empty menu gives an empty string.
std::string menuText(const std::vector<kit::MenuItem>& items)
{
    std::string all;
    for (const kit::MenuItem& i : items)
        all += std::to_string(i.id) + ":" + i.text.str() + "|";
    return all;
}

} // namespace

// The norm functions need no return data, so this is a plain test without the fixture.
TEST(KbNormTables, PersonAndHouseholdAmountsByAgeLetterAndSize)
{
    struct Case {
        int table, age;
        char code;
        double expected;
    };
    // Many cases sit at a change of age group, such as 2 and 3, 18 and 19, 30 and 31, or 49 and
    // 50. Age 0, a negative age, a letter that does not fit the age (K at 18, F at 40) and table 5
    // all give 0.
    const Case cases[] = {
        {1, 0, 'B', 0},      {1, -3, 'B', 0},     {1, 1, 'B', 7080},   {4, 2, 'B', 5160},   {4, 3, 'B', 1320},
        {1, 6, 'B', 9600},   {3, 10, 'B', 2400},  {1, 11, 'F', 11880}, {1, 14, 'P', 13440}, {4, 15, 'F', 2040},
        {4, 18, 'P', 1560},  {1, 18, 'K', 0},     {1, 19, 'K', 12240}, {1, 30, 'M', 15960}, {1, 31, 'M', 15360},
        {4, 50, 'K', 2280},  {4, 49, 'K', 2520},  {1, 61, 'K', 11160}, {1, 90, 'M', 13080}, {2, 40, 'K', 5400},
        {1, 40, 'F', 0},     {5, 40, 'K', 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kb::personNorm(c.table, c.age, c.code), c.expected) << c.table << " " << c.age << " " << c.code;
    EXPECT_EQ(kb::householdNorm(1, 0), 0);
    EXPECT_EQ(kb::householdNorm(1, 1), 960);
    EXPECT_EQ(kb::householdNorm(2, 3), 6120);
    EXPECT_EQ(kb::householdNorm(3, 7), 8280);
    EXPECT_EQ(kb::householdNorm(4, 12), 1920);
}

TEST_F(KbTest, HouseholdRowsGiveCategoriesAndStandardCosts)
{
    // With an attached BKB some KB fields would be taken from it. Here only typed rows are to
    // count.
    r.list().removeForm(form::BKB, 1);
    auto page = kb2();
    // Two adults of 35 and a child of 5: the letters become category texts.
    const std::pair<int, const char*> rows[] = {{35, "K"}, {35, "m"}, {5, "P"}};
    for (int k = 0; k < 3; ++k) {
        returntest::type(page, kb::ageField(k), rows[k].first);
        // The age is typed before the letter, because the letter is judged together with the age
        // of its row. A small m is accepted as well.
        returntest::typeText(page, kb::categoryField(k), rows[k].second);
    }
    EXPECT_EQ(r.str(kb::categoryField(0)), "Kvinna");
    EXPECT_EQ(r.str(kb::categoryField(1)), "Man");
    EXPECT_EQ(r.str(kb::categoryField(2)), "Barn");
    EXPECT_EQ(r.get(kb::p2(20)), 12120 + 15360 + 9600);
    // The household amount depends only on the number of rows in use: 2 280 for three persons.
    EXPECT_EQ(r.get(kb::p2(28)), 2280);
    // A row of age 0 counts as a person for the household tables only.
    returntest::typeText(page, kb::categoryField(3), "B");
    EXPECT_EQ(r.str(kb::categoryField(3)), "Barn");
    // The person norm is 0 at age 0, so this sum stays, while the fourth person lifts the
    // household amount from 2 280 to 2 640.
    EXPECT_EQ(r.get(kb::p2(20)), 37080);
    EXPECT_EQ(r.get(kb::p2(28)), 2640);
    // A typed standard amount is replaced.
    returntest::type(page, kb::p2(22), 1);
    // The field is summed again from the rows, two adults at 5 400 and the child at 4 680, so the
    // typed 1 is lost.
    EXPECT_EQ(r.get(kb::p2(22)), 5400 + 5400 + 4680);
    // A negative age and an unknown letter warn and empty the text.
    returntest::type(page, kb::ageField(4), -1);
    returntest::typeText(page, kb::categoryField(4), "K");
    returntest::type(page, kb::ageField(5), 40);
    returntest::typeText(page, kb::categoryField(5), "X");
    EXPECT_EQ(r.str(kb::categoryField(4)), "");
    EXPECT_EQ(r.str(kb::categoryField(5)), "");
    const auto boxes = r.boxTexts();
    // Exactly two boxes also proves that none of the valid rows above warned. The assert protects
    // the indexing that follows.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Ålder kan ej vara mindre än 0!");
    EXPECT_EQ(boxes[1].rfind("Giltiga val är :", 0), 0u);
}

TEST_F(KbTest, CashResultAndLivingCostsPerYearAndMonth)
{
    r.list().removeForm(form::BKB, 1);
    auto p1 = kb1();
    // Sources: an entered income and a decrease of assets; a debt that grew.
    returntest::type(p1, kb::p1(25), 90000);
    returntest::type(p1, kb::p1(26), 30000);
    returntest::type(p1, kb::p1(27), 20000);
    returntest::type(p1, kb::p1(29), 15000);
    returntest::type(p1, kb::p1(30), 20000);
    // 30 000 − 20 000 is a positive change and counts as a source.
    EXPECT_EQ(r.get(kb::p1(28)), 10000);
    // The change in this pair is floored: 15 000 against 20 000 gives 0, not −5 000. The sources
    // are therefore 90 000 + 10 000.
    EXPECT_EQ(r.get(kb::p1(31)), 0);
    EXPECT_EQ(r.get(kb::p1(32)), 100000);
    // Uses: an expense and an increase of assets; 072 counts a decrease of debts.
    returntest::type(p1, kb::p1(49), 6000);
    returntest::type(p1, kb::p1(65), 5000);
    returntest::type(p1, kb::p1(66), 1000);
    EXPECT_EQ(r.get(kb::p1(67)), 4000);
    // Uses are the expense of 6 000 and the asset increase of 5 000 − 1 000. Field 033 carries the
    // sum over, and 034 is 100 000 − 10 000.
    EXPECT_EQ(r.get(kb::p1(73)), 10000);
    EXPECT_EQ(r.get(kb::p1(33)), 10000);
    EXPECT_EQ(r.get(kb::p1(34)), 90000);
    returntest::type(p1, kb::p1(35), 15000);
    returntest::type(p1, kb::p1(36), 5000);
    // 035 is added and 036 subtracted: 90 000 + 15 000 − 5 000.
    EXPECT_EQ(r.get(kb::p1(37)), 100000);
    // 020 runs the totals like its neighbours.
    returntest::type(p1, kb::p1(20), 1000);
    EXPECT_EQ(r.get(kb::p1(37)), 101000);
    // Reset to 0 so that 037 is 100 000 again when page two picks it up.
    returntest::type(p1, kb::p1(20), 0);

    auto p2 = kb2();
    returntest::type(p2, kb::p2(41), 80005);
    returntest::typeText(p2, kb::p2(45), "X");
    EXPECT_EQ(r.get(kb::p2(43)), 80005);
    // Carried over from 037 on page one through the shared return data.
    EXPECT_EQ(r.get(kb::p2(46)), 100000);
    // Monthly amounts are a twelfth in whole kronor: 100 000 / 12 = 8 333.33 becomes 8 333, and 80
    // 005 / 12 = 6 667.08 becomes 6 667.
    EXPECT_EQ(r.get(kb::p2(47)), 8333);
    EXPECT_EQ(r.get(kb::p2(48)), 80005);
    EXPECT_EQ(r.get(kb::p2(49)), 6667);
    // What is left after the chosen living costs, 100 000 − 80 005.
    EXPECT_EQ(r.get(kb::p2(50)), 19995);
    EXPECT_EQ(r.get(kb::p2(51)), 1666);
    // The standard total instead: one box of the pair.
    returntest::typeText(p2, kb::p2(44), "X");
    // Ticking one box empties the other, and the costs used switch from the entered total to the
    // standard total.
    EXPECT_EQ(r.str(kb::p2(45)), "");
    EXPECT_EQ(r.get(kb::p2(48)), r.get(kb::p2(42)));
}

TEST_F(KbTest, EachKbReadsItsOwnAttachmentAndLocksWhatItTakes)
{
    // A second KB with its own BKB.
    const int kb2Attachment = r.attachWithNumber(form::KB, 0);
    r.attachWithNumber(form::BKB, kb2Attachment);
    // Values are written straight into the data, sums included, because no page handler runs to
    // calculate them. The tenfold scale for instance 2 makes a value read from the wrong BKB show
    // at once.
    auto fill = [&](int instance, double scale) {
        r.set(bkb::p1(14), 100 * scale, instance);
        r.set(bkb::p1(15), 40 * scale, instance);
        r.set(bkb::p1(45), 10 * scale, instance);
        r.set(bkb::p4(44), 7 * scale, instance);
        r.set(bkb::p4(80), 3 * scale, instance);
        r.set(bkb::p4(82), 2 * scale, instance);
        r.set(bkb::p4(84), 1 * scale, instance);
        r.set(bkb::p5(12), 50 * scale, instance);
        r.set(bkb::p5(13), 80 * scale, instance);
        r.set(bkb::p5(21), 30 * scale, instance);
        r.set(bkb::p5(22), 20 * scale, instance);
    };
    fill(1, 1);
    fill(2, 10);
    CKB_1 first(&r.list(), kb::Page1, 1);
    CKB_1 second(&r.list(), kb::Page1, 2);
    first.recalculateQuiet();
    second.recalculateQuiet();
    for (int instance : {1, 2}) {
        const double s = instance == 1 ? 1 : 10;
        EXPECT_EQ(r.get(kb::p1(15), instance), 100 * s) << instance;
        EXPECT_EQ(r.get(kb::p1(22), instance), 7 * s);
        EXPECT_EQ(r.str(kb::p1(74), instance), kb::FromAttachment);
        EXPECT_EQ(r.str(kb::p1(55), instance), "");
        // Three BKB fields go into one KB field: 3 + 2 + 1.
        EXPECT_EQ(r.get(kb::p1(47), instance), 6 * s);
        EXPECT_EQ(r.get(kb::p1(26), instance), 50 * s);
        // The same BKB amount of 50 feeds both 026 and 066, one for the sources and one for the
        // uses.
        EXPECT_EQ(r.get(kb::p1(66), instance), 50 * s);
        EXPECT_EQ(r.get(kb::p1(29), instance), 20 * s);
        EXPECT_EQ(r.get(kb::p1(70), instance), 30 * s);
        // The spouse's column netted: 40 − 10.
        EXPECT_EQ(r.get(kb::p1(35), instance), 30 * s);
        EXPECT_EQ(r.get(kb::p1(36), instance), 0);
    }
    // A field filled from the attachment is locked against typing.
    EXPECT_EQ(r.enabledState(kb::p1(15)), 0);
    // A spouse's loss goes to 036.
    r.set(bkb::p1(45), 100, 1);
    first.recalculateQuiet();
    EXPECT_EQ(r.get(kb::p1(35), 1), 0);
    // 40 − 100 is negative, so 60 lands in 036 without a sign and 035 is emptied.
    EXPECT_EQ(r.get(kb::p1(36), 1), 60);
    // Without an attachment the fields are the person's again.
    r.list().removeForm(form::BKB, 1);
    first.recalculateQuiet();
    EXPECT_EQ(r.enabledState(kb::p1(15)), 1);
    EXPECT_EQ(r.str(kb::p1(74), 1), "");
}

TEST_F(KbTest, BkbSumsRunOnTypingButNotOnARecalculationWithoutTransfers)
{
    CBKB_1 p1(&r.list(), bkb::Page1, 1);
    // Stored without a field change. A quiet recalculation leaves the sum at 0, and the 500 is
    // first counted when the next field of that sum is typed.
    r.set(bkb::p1(10), 500);
    p1.recalculateQuiet();
    EXPECT_EQ(r.get(bkb::p1(14)), 0);

    struct Case {
        int typed;
        double value;
        int sum;
        double expected;
    };
    // The cases share the return data, so their order matters: 600 is the earlier 500 plus 100,
    // and the 60 in 5(23) is the 100 typed one case before less 40. Sums such as 2(23) may be
    // negative, while 3(52) stays at 0.
    const Case cases[] = {
        {bkb::p1(12), 100, bkb::p1(14), 600},  {bkb::p1(13), 7, bkb::p1(15), 7},
        {bkb::p1(36), 30, bkb::p1(44), 30},    {bkb::p1(34), 9, bkb::p1(47), 9},
        {bkb::p2(12), 1000, bkb::p2(22), 1000}, {bkb::p2(21), 200, bkb::p2(23), -200},
        {bkb::p2(24), 50, bkb::p2(26), -50},   {bkb::p2(60), 70, bkb::p2(62), 70},
        {bkb::p3(3), 11, bkb::p3(5), 11},      {bkb::p3(48), 5, bkb::p3(52), 0},
        {bkb::p3(62), 8, bkb::p3(68), 8},      {bkb::p4(28), 12, bkb::p4(44), 12},
        {bkb::p4(74), 4, bkb::p4(77), 4},      {bkb::p4(75), 6, bkb::p4(78), 6},
        {bkb::p5(13), 300, bkb::p5(14), 300},  {bkb::p5(21), 100, bkb::p5(23), 100},
        {bkb::p5(22), 40, bkb::p5(23), 60},    {bkb::p5(55), 10, bkb::p5(57), 10},
    };
    for (const Case& c : cases) {
        // A field id is its page id times 1 000 plus the field number, so the division gives the
        // page. Page 1 has its own class and the rest share CBKB_2.
        const int page = c.typed / 1000;
        if (page == bkb::Page1) {
            returntest::type(p1, c.typed, c.value);
        } else {
            CBKB_2 p(&r.list(), page, 1);
            returntest::type(p, c.typed, c.value);
        }
        EXPECT_EQ(r.get(c.sum), c.expected) << c.typed;
    }
    // Net wealth counts the debts against the assets; the change counts a smaller debt as a gain.
    EXPECT_EQ(r.get(bkb::p5(36)), -100);
    EXPECT_EQ(r.get(bkb::p5(37)), 300 - 40);
    EXPECT_EQ(r.get(bkb::p5(38)), 360);
    EXPECT_EQ(r.get(bkb::p5(64)), -10);
}

TEST_F(KbTest, EveryButtonAndPathFieldIsActive)
{
    // One page 1 object is asked about the buttons of all five pages, so the answer must not
    // depend on the page it was opened for.
    CBKB_1 bkb(&r.list(), bkb::Page1, 1);
    const int buttons[] = {bkb::p1(901), bkb::p1(902), bkb::p1(903), bkb::p1(904), bkb::p1(905), bkb::p2(901),
                           bkb::p2(902), bkb::p2(903), bkb::p2(904), bkb::p2(905), bkb::p2(906), bkb::p3(900),
                           bkb::p3(901), bkb::p3(902), bkb::p3(903), bkb::p3(904), bkb::p3(905), bkb::p3(906),
                           bkb::p3(907), bkb::p3(908), bkb::p3(909), bkb::p3(910), bkb::p3(911), bkb::p3(912),
                           bkb::p4(901), bkb::p5(901), bkb::p1(6), bkb::p1(7), bkb::p1(8)};
    for (int id : buttons)
        EXPECT_EQ(bkb.hasFieldAction(id), 1) << id;
    // An ordinary amount field must not be active, or the checks above would prove nothing.
    EXPECT_EQ(bkb.hasFieldAction(bkb::p1(10)), 0);
    auto kb = kb1();
    for (int no = 901; no <= 911; ++no)
        EXPECT_EQ(kb.hasFieldAction(kb::p1(no)), 1) << no;
}

TEST_F(KbTest, BkbButtonsGoCreateAndListByTheirForms)
{
    CBKB_2 page3(&r.list(), bkb::Page3, 1);
    const int k4a = r.attach(form::K4, 1);
    const int k4b = r.attach(form::K4, 1);
    // The i-th K4 item goes to the i-th K4.
    EXPECT_EQ(menuText(page3.linkMenuItems(bkb::p3(904))),
              "14100:Gå till blankett K4 bilaga (" + std::to_string(r.form().getAttachmentNumber(form::K4, k4a)) +
                  ")|14101:Gå till blankett K4 bilaga (" +
                  std::to_string(r.form().getAttachmentNumber(form::K4, k4b)) +
                  ")|14198:Skapa ny blankett K10|14199:Skapa ny blankett K4|");
    // The first argument is the menu id less 14100, so 1 is the second go-to item. Ids 14198 and
    // 14199 are reached with 98 and 99.
    page3.goToLinkedForm(1, bkb::p3(904));
    EXPECT_EQ(r.lastGoto(), std::make_pair(k4b, 225000006));
    // "Skapa blankett K10" opens a new K10 above the highest one.
    r.attach(form::K10, 1, 3);
    page3.goToLinkedForm(98, bkb::p3(904));
    // The expected pair is the form instance and the field to land on. K10 number 3 exists, so the
    // new one gets 4.
    EXPECT_EQ(r.lastGoto(), std::make_pair(4, 205000006));
    // Two FR and one K10: the FR menu lists the two FR, and 14101 goes to the second.
    r.attach(form::FR, 1);
    r.attach(form::FR, 1);
    const auto items = page3.linkMenuItems(bkb::p3(901));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].text.str().rfind("Gå till blankett FR bilaga (", 0), 0u);
    page3.goToLinkedForm(1, bkb::p3(901));
    EXPECT_EQ(r.lastGoto(), std::make_pair(2, 265005006));
    // A first-or-new button: FR instance 1 exists.
    page3.goToLinkedForm(formlink::DirectClick, bkb::p3(902));
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 265000006));
    // A go-to item beyond the instances does nothing.
    const auto before = r.mainWindow.posted.size();
    page3.goToLinkedForm(5, bkb::p3(901));
    // Comparing the number of posted messages shows that nothing was sent. The last target alone
    // would look the same as before.
    EXPECT_EQ(r.mainWindow.posted.size(), before);

    // The N2 items name N2 instances and go to them; a new N2 takes the number above the highest.
    CBKB_1 page1(&r.list(), bkb::Page1, 1);
    // The numbers 2 and 5 leave gaps on purpose: item 1 must go to instance 5, not 1, and the new
    // form must get 6 instead of filling a gap.
    r.attach(form::N2, 0, 2);
    r.attach(form::N2, 0, 5);
    r.attach(form::N3A, 0);
    const auto n2 = page1.linkMenuItems(bkb::p1(903));
    ASSERT_EQ(n2.size(), 5u);
    EXPECT_EQ(n2[1].text.str().rfind("Gå till blankett N2 bilaga (", 0), 0u);
    EXPECT_EQ(n2[2].text.str().rfind("Gå till blankett N3A bilaga (", 0), 0u);
    EXPECT_EQ(n2[3].text, "Skapa ny blankett N2");
    page1.goToLinkedForm(1, bkb::p1(903));
    EXPECT_EQ(r.lastGoto(), std::make_pair(5, form::N2 * 1000000 + 1));
    page1.goToLinkedForm(2, bkb::p1(905));
    // Item 2 is the N3A, which follows the two N2 forms in the list. Button 905 lands on a field
    // of its own.
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 196010024));
    // 98 is the first create item of the button's own menu, here N2, while on the K4 button it was
    // K10.
    page1.goToLinkedForm(98, bkb::p1(903));
    EXPECT_EQ(r.lastGoto(), std::make_pair(6, form::N2 * 1000000 + 1));

    // The INK1 buttons only with INK1 as main form; the KB buttons go to this attachment's KB.
    CBKB_2 page2(&r.list(), bkb::Page2, 1);
    EXPECT_EQ(menuText(page2.linkMenuItems(bkb::p2(902))), "14100:Gå till huvudblankett Allmän självdeklaration|");
    page2.goToLinkedForm(formlink::DirectClick, bkb::p2(904));
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 102000014));
    page2.goToLinkedForm(formlink::DirectClick, bkb::p2(901));
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, kb::p1(17)));
    r.list().removeForm(form::INK1, 1);
    // Without INK1 the menu is empty, and a direct click must not post anything either.
    EXPECT_TRUE(page2.linkMenuItems(bkb::p2(902)).empty());
    const auto count = r.mainWindow.posted.size();
    page2.goToLinkedForm(formlink::DirectClick, bkb::p2(902));
    EXPECT_EQ(r.mainWindow.posted.size(), count);
}

TEST_F(KbTest, KbButtonsGoToTheAttachedBkb)
{
    const int kb2Attachment = r.attachWithNumber(form::KB, 0);
    // This BKB does not belong to the second KB. It takes instance 2, so a lookup by equal
    // instance numbers would go wrong: KB 2 must find BKB 3.
    r.attachWithNumber(form::BKB, 0);
    r.attachWithNumber(form::BKB, kb2Attachment);
    CKB_1 second(&r.list(), kb::Page1, 2);
    EXPECT_EQ(menuText(second.linkMenuItems(kb::p1(911))), "14100:Gå till blankett beräkningsbilaga kontantberäkning|");
    second.goToLinkedForm(formlink::DirectClick, kb::p1(911));
    EXPECT_EQ(r.lastGoto(), std::make_pair(3, bkb::p4(80)));
    auto first = kb1();
    // Item 0 of the menu works like a direct click and goes to the first KB's own attachment.
    first.goToLinkedForm(0, kb::p1(905));
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, bkb::p5(12)));
}

TEST_F(KbTest, PathFieldsOfferTheFileChoice)
{
    CBKB_1 page(&r.list(), bkb::Page1, 1);
    page.fieldPopupMenu(bkb::p1(7), {});
    ASSERT_FALSE(r.mainWindow.popups.empty());
    EXPECT_EQ(menuText(r.mainWindow.popups.back().items), "13007:Hämta filnamn|");
    // The field action opens the same menu as the popup call. The command id is 13000 plus the
    // field number, which tells the path fields apart.
    page.fieldAction(bkb::p1(8), {});
    EXPECT_EQ(menuText(r.mainWindow.popups.back().items), "13008:Hämta filnamn|");
}
