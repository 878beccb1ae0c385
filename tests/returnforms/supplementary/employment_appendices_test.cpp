// T1, T2 and KL on the program's own pages: T1's chain, T2's results with the explicit zero and the
// year check, KL's group sums, and the links to INK1 that work only in a return whose main form is
// INK1.

#include "returnforms/supplementary/KL.h"
#include "returnforms/supplementary/T1.h"
#include "returnforms/supplementary/T2.h"

#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

class EmploymentAppendixTest : public ::testing::Test {
protected:
    void SetUp() override { r.mainWindow.activeFormWindow = &window; }

    // The value is stored before the change is reported, since the page's calculation reads its
    // inputs from the stored fields. Setting a value alone would not stand for a user's entry.
    static void type(CVtForm& page, int fieldId, double value)
    {
        page.setFieldValue(fieldId, value);
        page.fieldChanged(fieldId);
    }
    // Used for the year, where the entry may hold letters and has to reach the page unconverted.
    static void typeText(CVtForm& page, int fieldId, const char* text)
    {
        page.setFieldText(fieldId, text);
        page.fieldChanged(fieldId);
    }

    returntest::ReturnData r;
    forms::testing::FakeFormWindow window;
};

// Typed values in order, then the page's fields.
struct Case {
    const char* name;
    // A list and not a map, because the order of entry matters: a computed field typed early is
    // overwritten by a later step.
    std::vector<std::pair<int, double>> typed;
    // Only the fields listed are compared; others on the page may hold any value.
    std::map<int, double> expected;
};

TEST_F(EmploymentAppendixTest, T1Chain)
{
    using t1::f;
    // In the first case 1000 - 1500 leaves 0 in 15 and puts the 500 in 23, and it ends as -500 in
    // 32 and a deficit of 500 in 33. In the second, 4000 + 100 gives 4100 in 32, and 4100 + 3000 -
    // 500 gives 6600 in 22. A result is either income in 22 or a deficit in 33, and the other one
    // is 0.
    const Case cases[] = {
        {"costs above the compensation",
         {{f(9), 1000}, {f(14), 1500}},
         {{f(15), 0}, {f(23), 500}, {f(30), 500}, {f(16), 0}, {f(32), -500}, {f(22), 0}, {f(33), 500}}},
        {"a surplus through to the income",
         {{f(9), 5000}, {f(14), 1000}, {f(17), 200}, {f(31), 100}, {f(10), 3000}, {f(21), 500}},
         {{f(15), 4000}, {f(23), 0}, {f(30), 0}, {f(16), 4000}, {f(32), 4100}, {f(22), 6600}, {f(33), 0}}},
        {"deductions above the income give the deficit",
         {{f(10), 100}, {f(21), 900}},
         {{f(32), 0}, {f(22), 0}, {f(33), 800}}},
        {"a typed computed field is overwritten by its step",
         {{f(9), 4000}, {f(16), 999}, {f(15), 12}},
         {{f(15), 4000}, {f(16), 4000}, {f(32), 4000}, {f(22), 4000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh instance for each case, so no amounts are left over from the one before.
        const int n = r.attach(t1::FormNo, 1);
        CT1_1 page(&r.list(), t1::Page, n);
        for (const auto& [id, value] : c.typed)
            type(page, id, value);
        for (const auto& [id, value] : c.expected)
            EXPECT_DOUBLE_EQ(r.get(id, n), value) << id;
    }
    // Deficits and overwritten entries are ordinary results and must not bring up a message.
    EXPECT_TRUE(r.mainWindow.boxes.empty());
}

TEST_F(EmploymentAppendixTest, T2ResultsAndExplicitZero)
{
    using t2::f;
    // First case: 1000 - 300 - 200 = 500 in 20, and the 600 in 23 uses it up, so 24 and 32 are 0.
    // The 50 in 33 is then all there is in 34, and the deduction of 80 leaves 0 in 28 and 30 in
    // 35. In the last case costs of 400 against 100 give 300 in 21.
    const Case cases[] = {
        {"no surplus after the deduction: 032 an explicit 0",
         {{f(11), 1000}, {f(16), 300}, {f(19), 200}, {f(23), 600}, {f(25), 100}, {f(33), 50}, {f(27), 80}},
         {{f(20), 500}, {f(21), 0}, {f(31), 500}, {f(24), 0}, {f(32), 0}, {f(34), 50}, {f(28), 0}, {f(35), 30}}},
        {"a surplus through to the income",
         {{f(11), 10000}, {f(16), 1000}, {f(27), 500}},
         {{f(20), 9000}, {f(31), 9000}, {f(24), 9000}, {f(32), 9000}, {f(34), 9000}, {f(28), 8500}, {f(35), 0}}},
        {"costs above the income", {{f(11), 100}, {f(19), 400}}, {{f(20), 0}, {f(21), 300}, {f(32), 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = r.attach(t2::FormNo, 1);
        CT2_1 page(&r.list(), t2::Page, n);
        for (const auto& [id, value] : c.typed)
            type(page, id, value);
        for (const auto& [id, value] : c.expected)
            EXPECT_DOUBLE_EQ(r.get(id, n), value) << id;
        // The flag is checked apart from the amount: 32 is marked as an explicit zero exactly when
        // 24 is 0.
        EXPECT_EQ(page.isExplicitZero(f(32)) != 0, r.get(f(24), n) == 0.0);
    }
    // A surplus again takes the explicit zero away.
    const int n = r.list().lastInstance(t2::FormNo);
    // Goes on with the instance of the last case, where 19 still holds 400. Raising 11 to 5000
    // therefore gives 4600, not 5000.
    CT2_1 page(&r.list(), t2::Page, n);
    type(page, f(11), 5000);
    EXPECT_DOUBLE_EQ(r.get(f(32), n), 4600);
    EXPECT_EQ(page.isExplicitZero(f(32)), 0);
    EXPECT_TRUE(r.mainWindow.boxes.empty());
}

TEST_F(EmploymentAppendixTest, T2YearIsCompletedOrWarned)
{
    // A short year is completed into the 2000s, so 98 becomes 2098 and not 1998. An entry that
    // cannot be a year is stored as typed and only warned about.
    const struct {
        const char* typed;
        const char* stored;
        // A null pointer means that no box is expected.
        const char* warning;
    } cases[] = {
        {"7", "2007", nullptr},
        {"98", "2098", nullptr},
        {"1998", "1998", nullptr},
        {"19x8", "19x8", "Årtalet innehåller icke numeriska värden"},
        {"20066", "20066", "För högt årtal"},
    };
    const int n = r.attach(t2::FormNo, 1);
    CT2_1 page(&r.list(), t2::Page, n);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // One page takes all the entries in turn, so the boxes of the previous entry have to go
        // before the count is checked.
        r.mainWindow.boxes.clear();
        typeText(page, t2::Year, c.typed);
        EXPECT_EQ(r.str(t2::Year, n), c.stored);
        // Stops the test on a wrong count, so that the first box is read only when there is one.
        ASSERT_EQ(r.mainWindow.boxes.size(), c.warning ? 1u : 0u);
        if (c.warning) {
            EXPECT_EQ(r.mainWindow.boxes[0].text, c.warning);
        }
    }
}

// The form has two columns. In one, the group sums 33, 52 and 64 add up to the total in 66; in the
// other, 34, 53 and 65 add up to 67. A row must change the sums of its own column and group only.
TEST_F(EmploymentAppendixTest, KlGroupSums)
{
    using kl::f;
    const int n = r.attach(kl::FormNo, 1);
    CKL_1 page(&r.list(), kl::Page, n);
    // Each typed amount, and every sum after it.
    const struct {
        int field;
        double value;
        // The sums worth checking after this step, including some that must not have moved.
        std::map<int, double> sums;
    } steps[] = {
        {f(4), 1000, {{f(33), 1000}, {f(34), 0}, {f(66), 1000}}},
        {f(31), 200, {{f(33), 1200}, {f(66), 1200}}},
        {f(32), 60, {{f(34), 60}, {f(67), 60}, {f(33), 1200}}},
        {f(81), 500, {{f(52), 500}, {f(66), 1700}, {f(33), 1200}, {f(53), 0}}},
        {f(38), 100, {{f(52), 600}, {f(66), 1800}}},
        {f(91), 40, {{f(53), 40}, {f(67), 100}, {f(52), 600}}},
        {f(59), 7, {{f(64), 7}, {f(66), 1807}, {f(65), 0}}},
        {f(57), 3, {{f(65), 3}, {f(67), 103}}},
        // A typed sum or total is not a row: it stays until the next row change of its column.
        {f(66), 1, {{f(66), 1}}},
        {f(7), 0, {{f(66), 1807}}},
    };
    // The steps build on each other on one page, so they cannot be reordered. At the end 66 is
    // 1200 + 600 + 7 = 1807 and 67 is 60 + 40 + 3 = 103.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.field);
        type(page, s.field, s.value);
        for (const auto& [id, value] : s.sums)
            EXPECT_DOUBLE_EQ(r.get(id, n), value) << id;
    }
    EXPECT_TRUE(r.mainWindow.boxes.empty());
}

// Links to INK1: a click goes to the field of INK1 instance 1, the menu offers the main form; in a
// return whose main form is not INK1 nothing happens and the menu is empty.
TEST_F(EmploymentAppendixTest, LinksToInk1OnlyWhenTheMainFormIsInk1)
{
    struct Link {
        int formNo;
        int fieldId;
        int target;
        // Whether the field also offers its link in the popup menu. KL's 906 can be clicked but
        // has no menu entry.
        bool menu;
    };
    const Link links[] = {
        {t1::FormNo, t1::f(901), 102000027, true},  {t2::FormNo, t2::f(901), 102000024, true},
        {kl::FormNo, kl::f(901), 102000010, true},  {kl::FormNo, kl::f(902), 102000010, true},
        {kl::FormNo, kl::f(905), 102000024, true},  {kl::FormNo, kl::f(906), 102000014, false},
    };
    // Returns the pages through their common base, so one loop can test all three forms. Any form
    // number other than T1's and T2's gives a KL page.
    auto makePage = [&](int formNo, int n) -> std::unique_ptr<CMainFormLinkForm> {
        if (formNo == t1::FormNo)
            return std::make_unique<CT1_1>(&r.list(), t1::Page, n);
        if (formNo == t2::FormNo)
            return std::make_unique<CT2_1>(&r.list(), t2::Page, n);
        return std::make_unique<CKL_1>(&r.list(), kl::Page, n);
    };
    // The INK1 pass has to come first, because the other pass removes INK1 for good and puts form
    // 135 in its place as main form.
    for (bool ink1 : {true, false}) {
        if (!ink1) {
            r.list().removeForm(102, 1);
            r.list().addForm(135, 1, 1, 0, 1, 0);
        }
        for (const Link& l : links) {
            SCOPED_TRACE(std::to_string(l.fieldId) + (ink1 ? " INK1" : " company return"));
            const int n = r.attach(l.formNo, 1);
            auto page = makePage(l.formNo, n);
            // Clears what earlier links recorded, so that the messages and popups counted below
            // come from this link alone.
            r.mainWindow.clearRecords();
            EXPECT_EQ(page->hasFieldAction(l.fieldId), 1);
            // The click is reported as handled even where the main form is another one; only the
            // missing message shows that nothing was opened.
            EXPECT_EQ(page->fieldAction(l.fieldId, {}), 1);
            window.currentFieldId = l.fieldId;
            // The answer is queued before the menu is opened. If no menu appears it stays in the
            // queue, which is why it is cleared afterwards and cannot answer the next link's menu.
            r.mainWindow.popupAnswers.push_back(formcmd::LinkFirst);
            EXPECT_EQ(page->fieldPopupMenu(l.fieldId, {}), l.menu ? 1 : 0);
            r.mainWindow.popupAnswers.clear();
            // With INK1 the click posts one message and the menu choice a second, so 2 with a menu
            // and 1 without. In a company return it is 0.
            const std::size_t gotos = ink1 ? (l.menu ? 2u : 1u) : 0u;
            ASSERT_EQ(r.mainWindow.posted.size(), gotos);
            for (const auto& p : r.mainWindow.posted) {
                EXPECT_EQ(p.msg, static_cast<unsigned>(mainmsg::GotoField));
                EXPECT_EQ(p.wParam, 1u);
                EXPECT_EQ(p.lParam, l.target);
            }
            const auto items = page->mainFormLinkMenuItems(l.fieldId);
            ASSERT_EQ(items.size(), ink1 && l.menu ? 1u : 0u);
            // An empty menu must not be shown at all, so the number of popups equals the number of
            // items.
            EXPECT_EQ(r.mainWindow.popups.size(), items.size());
            if (!items.empty()) {
                EXPECT_EQ(items[0].text, "Gå till huvudblankett Allmän självdeklaration");
            }
            EXPECT_EQ(page->hasFieldAction(l.fieldId + 50), 0);
        }
    }
    EXPECT_TRUE(r.mainWindow.boxes.empty());
}

} // namespace
