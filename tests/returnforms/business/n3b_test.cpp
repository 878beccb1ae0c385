// N3B over the program's own page: the result with its 25 % limit on the tax-allocation reserve,
// which stage a changed field runs from and when the limit warns, what N4 and BAAHB give over the
// forms attached to this N3B only, and the link menu of 900 with its create entries.

#include "N3Fixture.h"

#include <gtest/gtest.h>

using namespace n3b;

namespace {

constexpr const char* LimitWarning = "Avsättning till periodiseringsfond överstiger 25 % av överskottet.";

class N3BTest : public ::testing::Test {
protected:
    void SetUp() override { instance = r.attach(form::N3B, 0); }

    CN3B_1 page() { return CN3B_1(&r.list(), Page1, instance); }
    double get(int no) { return r.get(p1(no), instance); }
    void set(int no, double v) { r.set(p1(no), v, instance); }
    bool warned() { return r.boxTexts().find(LimitWarning) != std::string::npos; }

    n3test::N3Return r;
    int instance = 0;
};

TEST_F(N3BTest, AllocationIsLimitedToAQuarterOfTheSurplus)
{
    CN3B_1 p = page();
    r.type(p, p1(10), 100001);
    r.type(p, p1(22), 25001);
    EXPECT_EQ(get(22), 25000) << "25 000.25 rounded half up";
    EXPECT_TRUE(warned());
    EXPECT_EQ(get(24), 75001);

    // A deficit sets the limit to 0.
    r.type(p, p1(11), 200000);
    EXPECT_EQ(get(13), -99999);
    EXPECT_EQ(get(22), 0);
    EXPECT_EQ(get(25), 99999);
    EXPECT_EQ(get(37), 99999);
    EXPECT_EQ(get(39), 99999);
}

TEST_F(N3BTest, OtherDeductionsLowerTheResultOnce)
{
    CN3B_1 p = page();
    r.type(p, p1(10), 1000);
    r.type(p, p1(23), 200);
    EXPECT_EQ(get(13), 800);
    EXPECT_EQ(get(24), 800);
    r.type(p, p1(22), 100);
    EXPECT_EQ(get(24), 700);
    // 029 is part of the result and runs the whole computation.
    r.type(p, p1(29), 500);
    EXPECT_EQ(get(13), 1300);
    EXPECT_EQ(get(24), 1200);
    EXPECT_EQ(get(32), 1300);
    EXPECT_EQ(get(38), 1300);
}

TEST_F(N3BTest, TheLimitWarnsForAChangedAllocationOrAFullRunOnly)
{
    struct Case {
        int changed;
        bool warns;
    };
    // 013 and 020 run from their own stage, where only a changed 022 warns; 010 runs everything.
    for (const Case& c : {Case{13, false}, Case{20, false}, Case{10, true}, Case{22, true}}) {
        CN3B_1 p = page();
        set(10, 4000);
        set(13, 4000);
        set(22, 3000);
        r.mainWindow.boxes.clear();
        p.fieldChanged(p1(c.changed));
        EXPECT_EQ(warned(), c.warns) << c.changed;
        EXPECT_EQ(get(22), 1000) << c.changed;
    }
}

TEST_F(N3BTest, MaximalAllocationFillsInAQuarterOfTheSurplus)
{
    CN3B_1 p = page();
    r.type(p, p1(10), 100001);
    r.showing(Page1, instance, p1(22));
    kit::CommandEvent e(formcmd::Share0);
    p.onCommand(e);
    EXPECT_EQ(get(22), 25000);
    EXPECT_FALSE(warned());
}

TEST_F(N3BTest, N4AndBaahbCountOnlyWhenAttachedToThisN3B)
{
    const int other = r.attach(form::N3B, 0);
    const int ownNo = r.form().getAttachmentNumber(form::N3B, instance);
    const int otherNo = r.form().getAttachmentNumber(form::N3B, other);
    const int mine = r.attach(form::N4, ownNo);
    r.set(250000057, 100, mine);
    r.set(250000142, 1000, mine);
    r.set(250005072, 20, mine);
    const int theirs = r.attach(form::N4, otherNo);
    r.set(250000142, 9000, theirs);

    const int baahb = r.attach(form::BAAHB, ownNo);
    r.set(548000444, 300, baahb); // a
    r.set(548000242, 50, baahb);  // b
    r.set(548000445, 200, baahb); // c: d = 200
    r.set(548000251, 70, baahb);
    r.set(548000252, 30, baahb);  // e = 40
    r.set(548000253, -1000, baahb);
    r.set(548000244, 10, baahb);
    const int foreign = r.attach(form::BAAHB, otherNo);
    r.set(548000444, 9999, foreign);

    CN3B_1 p = page();
    p.recalculate();
    EXPECT_EQ(get(14), 100);
    EXPECT_EQ(get(19), 1020) << "N3B takes N4's page 2 total as well";
    EXPECT_EQ(get(16), 350);
    EXPECT_EQ(get(17), 750) << "abs(-1 000 + 10 + 40 + 200)";
    EXPECT_EQ(get(13), 1020 + 350 - 100 - 750);

    // The last N4 gone: 014 and 019 are cleared at the next change.
    r.list().removeForm(form::N4, mine);
    r.type(p, p1(10), 0);
    EXPECT_EQ(get(14), 0);
    EXPECT_EQ(get(19), 0);
}

TEST_F(N3BTest, LinkMenuListsMainFormsAndAppendicesThenTheCreateEntries)
{
    CN3B_1 p = page();
    EXPECT_EQ(std::string(biztest::menuTexts(p.linkItems()).data()), "14197:Skapa ny blankett SD2|14198:Skapa ny blankett SD4|"
                                           "14199:Skapa ny blankett 4C|");
    r.attach(form::INK2, 0, instance);
    const int first4c = r.attach(form::F4C, 0);
    const int second4c = r.attach(form::F4C, 0);
    EXPECT_EQ(std::string(biztest::menuTexts(p.linkItems()).data()),
              "14100:Gå till huvudblankett SD2|14101:Gå till blankett 4C bilaga (" +
                  std::to_string(r.form().getAttachmentNumber(form::F4C, first4c)) + ")|14102:Gå till blankett 4C bilaga (" +
                  std::to_string(r.form().getAttachmentNumber(form::F4C, second4c)) + ")|");
    r.mainWindow.posted.clear();
    p.goToLinkedForm(2, p1(900));
    ASSERT_FALSE(r.mainWindow.posted.empty());
    EXPECT_EQ(static_cast<int>(r.mainWindow.posted.back().wParam), second4c);
    EXPECT_EQ(static_cast<int>(r.mainWindow.posted.back().lParam), 138000007);
}

} // namespace
