// The depreciation page of the business forms in its two layouts: the group rule, the 60 % and
// 75 % lines, group C's cap, the residual-value ceiling by the fiscal year's length with its
// warning and its reconnection, and the N1 layout's collection from the attached statements.

#include "BusinessFixture.h"

#include "forms/model/FormNumbers.h"
#include "returnforms/business/DepreciationEngine.h"

#include <gtest/gtest.h>

using namespace depreciation;

namespace {

constexpr int p2(int no) { return 150005000 + no; }
constexpr int q3(int no) { return 155010000 + no; }
constexpr int a2(int no) { return 275005000 + no; }

class DepreciationPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        n1 = r.attach(form::N1, 1);
        n2 = r.attach(form::N2, 1);
        n1a = r.attach(form::N1A, 0);
    }
    static void type(CVtForm& page, DepreciationPage& engine, int fieldId, double value)
    {
        page.setFieldValue(fieldId, value);
        page.setUserEntered(fieldId, 1);
        engine.fieldChanged(fieldId);
    }

    biztest::BusinessReturn r;
    int n1 = 0, n2 = 0, n1a = 0;
    int results = 0;
};

TEST_F(DepreciationPageTest, GroupsLinesAndCapOfTheN1Layout)
{
    CVtForm page(&r.list(), 150005, n1);
    DepreciationPage engine(page, n1Layout(), [this] { ++results; });
    // Group A: pos(015 + 016 − (017 + 018 + 019)); 015 to 018 run the result step, 019 does not.
    type(page, engine, p2(15), 1000);
    type(page, engine, p2(16), 500);
    type(page, engine, p2(17), 200);
    type(page, engine, p2(18), 300);
    EXPECT_EQ(results, 4);
    type(page, engine, p2(19), 100);
    EXPECT_EQ(results, 4);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p2(20)), 900);
    type(page, engine, p2(19), 5000);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p2(20)), 0);
    // The 60 % line rounded half up, and its sum.
    type(page, engine, p2(45), 10);
    type(page, engine, p2(46), 1001);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p2(47)), 601);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p2(48)), 611);
    // Group C: a typed 043 above what is left is cut to it.
    type(page, engine, p2(40), 10000);
    type(page, engine, p2(42), 2000);
    type(page, engine, p2(43), 9000);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p2(43)), 8000);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p2(44)), 0);
    // Fields outside the page's groups are not its business.
    EXPECT_FALSE(engine.fieldChanged(p2(90)));
}

TEST_F(DepreciationPageTest, ResidualCeilingByFiscalYear)
{
    struct Case {
        const char* from;
        const char* to;
        double ceiling;
    };
    // 182 days: half a year; no dates: a whole one; 18 months: one and a half.
    for (const Case k : {Case{"20060101", "20060701", 12500}, Case{"", "", 25000},
                         Case{"20060101", "20070630", 37500}}) {
        r.text(150000007, k.from, n1);
        r.text(150000008, k.to, n1);
        CVtForm page(&r.list(), 150005, n1);
        page.setUserEntered(p2(79), 0);
        DepreciationPage engine(page, n1Layout(), [this] { ++results; });
        type(page, engine, p2(75), 100000);
        EXPECT_DOUBLE_EQ(page.getFieldValue(p2(78)), 100000) << k.from;
        EXPECT_DOUBLE_EQ(page.getFieldValue(p2(79)), k.ceiling) << k.from;
        EXPECT_DOUBLE_EQ(page.getFieldValue(p2(80)), 100000 - k.ceiling) << k.from;
    }
    // A typed depreciation above the ceiling stays and warns, also after a change of its group.
    r.text(150000007, "", n1);
    r.text(150000008, "", n1);
    CVtForm page(&r.list(), 150005, n1);
    DepreciationPage engine(page, n1Layout(), [this] { ++results; });
    r.mainWindow.boxes.clear();
    type(page, engine, p2(79), 30000);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p2(79)), 30000);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p2(80)), 70000);
    type(page, engine, p2(76), 1000);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p2(79)), 30000);
    EXPECT_EQ(r.boxTexts(), std::string(CeilingWarning) + "|" + CeilingWarning + "|");
    // Reconnected: the ceiling again.
    engine.reconnectResidual();
    EXPECT_DOUBLE_EQ(page.getFieldValue(p2(79)), 25250);
    EXPECT_EQ(page.isUserEntered(p2(79)), 0);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p2(80)), 75750);
}

TEST_F(DepreciationPageTest, N1aResidualMayBeNegativeAndN2LayoutScalesAndHandsOn)
{
    CVtForm a(&r.list(), 275005, n1a);
    DepreciationPage na(a, n1aLayout(), {});
    type(a, na, a2(60), 1000);
    type(a, na, a2(62), 3000);
    EXPECT_DOUBLE_EQ(a.getFieldValue(a2(63)), -2000);
    EXPECT_DOUBLE_EQ(a.getFieldValue(a2(64)), 0);
    EXPECT_DOUBLE_EQ(a.getFieldValue(a2(65)), 0);

    CVtForm q(&r.list(), 155010, n2);
    DepreciationPage n2page(q, n2Layout(), [this] { ++results; });
    // 007 := 006 × 0.75 rounded half up, also when 007 was typed; group F then.
    type(q, n2page, q3(6), 1001);
    EXPECT_DOUBLE_EQ(q.getFieldValue(q3(7)), 751);
    type(q, n2page, q3(7), 5);
    EXPECT_DOUBLE_EQ(q.getFieldValue(q3(7)), 751);
    type(q, n2page, q3(8), 51);
    EXPECT_DOUBLE_EQ(q.getFieldValue(q3(10)), 700);
    // Groups C and E hand their depreciation to page 2's 029.
    type(q, n2page, q3(39), 5000);
    type(q, n2page, q3(42), 1200);
    type(q, n2page, q3(55), 300);
    EXPECT_DOUBLE_EQ(q.getFieldValue(q3(43)), 3800);
    EXPECT_DOUBLE_EQ(r.get(155005029, n2), 1500);
    // 60 % line: 060 := 044 + 046.
    type(q, n2page, q3(44), 100);
    type(q, n2page, q3(45), 999);
    EXPECT_DOUBLE_EQ(q.getFieldValue(q3(46)), 599);
    EXPECT_DOUBLE_EQ(q.getFieldValue(q3(60)), 699);
}

TEST_F(DepreciationPageTest, N1LayoutCollectsTheAttachedStatementsAndGreysThem)
{
    const int own = r.form().getAttachmentNumber(form::N1, n1);
    CVtForm page(&r.list(), 150005, n1);
    EXPECT_FALSE(collectBuildings(page, 150005, form::N1));
    EXPECT_EQ(r.enabledState(p2(15)), 1);
    const int s1910 = r.attach(form::F1910, own);
    const int s1911 = r.attach(form::F1911, own);
    r.text(510000011, "2001", s1910);
    r.set(510000013, 400000, s1910);
    r.set(510000172, 9000, s1910);
    r.set(510000173, 12000, s1910);
    r.text(515000018, "20010101", s1911);
    r.set(515000019, 100000, s1911);
    r.set(515000171, 1000, s1911);
    r.set(515000173 - 1, 3000, s1911);
    // A statement of another form does not count.
    const int other = r.attach(form::F1910, 999);
    r.set(510000172, 5555, other);
    EXPECT_TRUE(collectBuildings(page, 150005, form::N1));
    EXPECT_DOUBLE_EQ(page.getFieldValue(p2(15)), 500000);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p2(16)), 0);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p2(19)), 10000);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p2(18)), 15000);
    for (int no : {15, 16, 18, 19})
        EXPECT_EQ(r.enabledState(p2(no)), 0) << no;

    EXPECT_FALSE(collectLand(page, 150005, form::N1));
    const int s1830 = r.attach(form::F1830, own);
    r.set(505000143, 700, s1830);
    r.set(505000144, 70, s1830);
    r.set(505000145, 7, s1830);
    const int s1981 = r.attach(form::F1981, own);
    r.set(525005221, 40, s1981);
    r.set(525005222, 4, s1981);
    r.set(525005223, 400, s1981);
    r.set(525000324, 1, s1981);
    r.set(525000325, 2, s1981);
    EXPECT_TRUE(collectLand(page, 150005, form::N1));
    EXPECT_DOUBLE_EQ(page.getFieldValue(p2(27)), 700);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p2(7)), 40);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p2(30)), 2 + 400 + 7);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p2(31)), 1 + 4 + 70);
    for (int no : {7, 27, 28, 30, 31})
        EXPECT_EQ(r.enabledState(p2(no)), 0) << no;
}

} // namespace
