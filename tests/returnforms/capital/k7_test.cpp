// K7: the result of the sale and its split by the return's main form, the share, the page-2 table
// with its years and kinds, and what the returns of companies and foundations take of K6 and K7.

#include "HomeFixture.h"

#include "returnforms/capital/K5.h"
#include "returnforms/capital/K7.h"
#include "returnforms/main/CapitalTakes.h"

#include <gtest/gtest.h>

using namespace k7;

namespace {

using Home = captest::HomeReturn;

// A K7 of the return: 3 000 000 (or 1 300 000) less 100 000 against 1 500 000.
int sale(captest::HomeReturn& r, int mainFormNo, double share, bool loss = false)
{
    if (mainFormNo != form::INK1)
        r.makeMainForm(mainFormNo);
    const int k7 = r.attach(form::K7, 1);
    r.set(p1(6), loss ? 1300000 : 3000000, k7);
    r.set(p1(7), 100000, k7);
    r.set(p1(10), 1500000, k7);
    CK7_1 page(&r.list(), Page1, k7);
    page.recalculate();
    Home::type(page, p1(32), share);
    return k7;
}

class K7Test : public ::testing::Test {
protected:
    double v(int fieldId, int instance) { return r.get(fieldId, instance); }
    int sale(int mainFormNo, double share) { return ::sale(r, mainFormNo, share); }
    captest::HomeReturn r;
};

TEST_F(K7Test, SplitByTheMainForm)
{
    struct Case {
        int mainForm;
        double share;
        bool loss;
        bool box900;
        double result, part, k1Gain, k1Taxable, k1Loss, k1Deductible, mainGain, mainLoss;
    };
    const Case cases[] = {
        // A person: 90 % of the gain, 63 % of the loss through K1.
        {form::INK1, 100, false, false, 1400000, 1400000, 1400000, 1260000, 0, 0, 0, 0},
        {form::INK1, 50, false, false, 1400000, 700000, 700000, 630000, 0, 0, 0, 0},
        {form::INK1, 100, true, false, -300000, -300000, 0, 0, 300000, 189000, 0, 0},
        // A negative share is the whole result; an empty one gives nothing.
        {form::INK1, -1, false, false, 1400000, 1400000, 1400000, 1260000, 0, 0, 0, 0},
        {form::INK1, 0, false, false, 1400000, 0, 0, 0, 0, 0, 0, 0},
        // Companies take the gain or loss whole on the main form.
        {form::INK2, 100, false, false, 1400000, 1400000, 0, 0, 0, 0, 1400000, 0},
        {form::INK3, 100, true, false, -300000, -300000, 0, 0, 0, 0, 0, 300000},
        // A partnership: through K1 without box 900, on the main form with it.
        {form::INK4, 100, true, false, -300000, -300000, 0, 0, 300000, 189000, 0, 0},
        {form::INK4, 100, true, true, -300000, -300000, 0, 0, 0, 0, 0, 300000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mainForm << " share " << c.share << (c.loss ? " loss" : ""));
        captest::HomeReturn r;
        const int k7 = ::sale(r, c.mainForm, c.share, c.loss);
        if (c.box900) {
            CK7_1 page(&r.list(), Page1, k7);
            Home::typeText(page, p1(900), "X");
        }
        auto v = [&](int fieldId, int instance) { return r.get(fieldId, instance); };
        EXPECT_DOUBLE_EQ(v(p1(20), k7), c.result);
        EXPECT_DOUBLE_EQ(v(p1(30), k7), c.part);
        EXPECT_DOUBLE_EQ(v(p1(23), k7), c.k1Gain);
        EXPECT_DOUBLE_EQ(v(p1(24), k7), c.k1Taxable);
        EXPECT_DOUBLE_EQ(v(p1(26), k7), c.k1Loss);
        EXPECT_DOUBLE_EQ(v(p1(27), k7), c.k1Deductible);
        EXPECT_DOUBLE_EQ(v(p1(43), k7), c.mainGain);
        EXPECT_DOUBLE_EQ(v(MainFormGain, k7), c.mainGain);
        EXPECT_DOUBLE_EQ(v(p1(47), k7), c.mainLoss);
        EXPECT_DOUBLE_EQ(v(MainFormLoss, k7), c.mainLoss);
    }
}

TEST_F(K7Test, DateShareAndLink)
{
    const int k7 = sale(form::INK1, 150);
    EXPECT_DOUBLE_EQ(v(p1(32), k7), 100);
    CK7_1 page(&r.list(), Page1, k7);
    Home::typeText(page, p1(5), "20061341");
    EXPECT_EQ(r.s(p1(5), k7), "");
    EXPECT_EQ(r.boxTexts(), "För hög procentsats.|Felaktigt datum (ÅÅÅÅMMDD).|");
    EXPECT_EQ(page.hasFieldAction(p1(901)), 1);
    ASSERT_EQ(page.linkMenuItems(p1(901)).size(), 1u);
    EXPECT_EQ(page.linkMenuItems(p1(901))[0].text, "Skapa blanketten K1");
    r.attach(form::K1, 1);
    EXPECT_EQ(page.linkMenuItems(p1(901))[0].text, "Gå till blankett K1");
    page.fieldAction(p1(901), {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 160000004));
}

TEST_F(K7Test, Page2TableYearsAndKinds)
{
    const int k7 = sale(form::INK1, 100);
    CK7_2 page(&r.list(), Page2, k7);
    struct Year {
        const char* typed;
        const char* stored;
    };
    for (const Year y : {Year{"05", "2005"}, Year{"00", "2000"}, Year{"09", "2009"}, Year{"10", "1910"},
                         Year{"95", "1995"}, Year{"1987", "1987"}}) {
        Home::typeText(page, p2(6), y.typed);
        EXPECT_EQ(r.s(p2(6), k7), y.stored) << y.typed;
    }
    Home::typeText(page, p2(62), "u");
    EXPECT_EQ(r.s(p2(62), k7), "Underhåll");
    Home::type(page, p2(3), 100000);
    Home::type(page, p2(63), 50000);
    Home::type(page, p2(10), 40000);
    EXPECT_DOUBLE_EQ(v(p2(66), k7), 150000);
    EXPECT_DOUBLE_EQ(v(p1(11), k7), 150000);
    EXPECT_DOUBLE_EQ(v(p2(67), k7), 40000);
    EXPECT_DOUBLE_EQ(v(p1(12), k7), 40000);
    EXPECT_DOUBLE_EQ(v(p1(14), k7), 1690000);
    EXPECT_DOUBLE_EQ(v(p1(20), k7), 1210000);
    EXPECT_EQ(r.boxTexts(), "") << "no minimum on K7";
}

TEST_F(K7Test, CompanyAndFoundationReturnsTakeK6AndK7)
{
    r.makeMainForm(form::INK2);
    // A K7 with a gain, a K7 without amounts, a K6 with a loss; a K6 of another return's form is not
    // attached.
    const int gain = r.attach(form::K7, 1);
    r.set(p1(14), 1, gain);
    r.set(Result, 10, gain);
    r.set(MainFormGain, 5000, gain);
    const int empty = r.attach(form::K7, 1);
    r.set(MainFormGain, 777, empty);
    const int six = r.attach(form::K6, 1);
    r.set(k6::p1(30), -100, six);
    r.set(k6::Loss2, 63, six);
    r.set(k6::Taxable2, 999, six);
    const int loose = r.attach(form::K6, 0);
    r.set(k6::Taxable2, 1000000, loose);

    CVtForm ink2(&r.list(), 135005, 1);
    collectK6AndK7IntoINK2(ink2);
    EXPECT_DOUBLE_EQ(r.get(135005952), 5000 - 63);
    EXPECT_EQ(r.enabledState(135005952), 0);

    // Nothing attached: 952 stays as typed.
    r.form().setParentAttachmentNumber(form::K7, gain, 0);
    r.form().setParentAttachmentNumber(form::K7, empty, 0);
    r.form().setParentAttachmentNumber(form::K6, six, 0);
    r.set(135005952, 42);
    collectK6AndK7IntoINK2(ink2);
    EXPECT_DOUBLE_EQ(r.get(135005952), 42);

    // A foundation: the gain into 018, the loss added to the typed 022 in 024.
    captest::HomeReturn f;
    f.makeMainForm(form::INK3);
    const int k6 = f.attach(form::K6, 1);
    f.set(k6::p1(30), 50, k6);
    f.set(k6::Taxable2, 900, k6);
    f.set(190005022, 10);
    CVtForm ink3(&f.list(), 190005, 1);
    writeINK3CapitalTotals(ink3, takeK6AndK7(ink3, form::INK3));
    EXPECT_DOUBLE_EQ(f.get(190005018), 900);
    EXPECT_DOUBLE_EQ(f.get(190005024), 10);
    EXPECT_EQ(f.enabledState(190005018), 0);
    f.form().setParentAttachmentNumber(form::K6, k6, 0);
    f.set(190005022, 25);
    writeINK3CapitalTotals(ink3, takeK6AndK7(ink3, form::INK3));
    EXPECT_DOUBLE_EQ(f.get(190005024), 25);
}

} // namespace
