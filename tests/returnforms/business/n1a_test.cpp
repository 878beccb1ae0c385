// N1A over the program's own pages: the result and what N1 takes of them, the depreciation
// total from page 2, the calculation appendices without field 029, the partner-share choices, and the
// link menus to the parent, to BN1 and to the depreciation statements.

#include "BusinessFixture.h"

#include "core/NumberUtil.h"
#include "returnforms/business/N1.h"
#include "returnforms/business/N1A.h"

#include <gtest/gtest.h>

using n1a::p1;
using n1a::p2;

namespace {

RWCString texts(const std::vector<kit::MenuItem>& items)
{
    RWCString all;
    for (const kit::MenuItem& i : items)
        all += intToString(i.id) + ":" + i.text + "|";
    return all;
}

class N1ATest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* f : {"275000.ctl", "275005.ctl"}) {
            std::error_code ec;
            std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / f, r.programFolder() / f,
                                       std::filesystem::copy_options::overwrite_existing, ec);
            ASSERT_FALSE(ec) << f;
        }
        n1 = r.attach(form::N1, 1);
        n1Own = r.form().getAttachmentNumber(form::N1, n1);
        inst = r.attach(form::N1A, n1Own);
        own = r.form().getAttachmentNumber(form::N1A, inst);
        r.mainWindow.activeFormWindow = &window;
    }
    void at(int fieldId)
    {
        window.pageId = fieldId / 1000;
        window.instance = inst;
        window.currentFieldId = fieldId;
    }
    std::pair<int, int> lastGoto() const
    {
        if (r.mainWindow.posted.empty())
            return {0, 0};
        const auto& p = r.mainWindow.posted.back();
        return {static_cast<int>(p.wParam), static_cast<int>(p.lParam)};
    }
    double v(int id) { return r.get(id, inst); }
    void noFieldErrors()
    {
        for (const auto& b : r.mainWindow.boxes)
            EXPECT_EQ(std::string(b.text.data()).find("anropas"), std::string::npos) << b.text.data();
    }

    biztest::BusinessReturn r;
    forms::testing::FakeFormWindow window;
    int n1 = 0, n1Own = 0, inst = 0, own = 0;
};

TEST_F(N1ATest, ResultShareAndSurplusReachN1)
{
    CN1A_1 page(&r.list(), n1a::Page1, inst);
    biztest::BusinessReturn::type(page, p1(30), 100000);
    biztest::BusinessReturn::type(page, p1(57), 50);
    EXPECT_DOUBLE_EQ(v(p1(50)), 100000);
    EXPECT_DOUBLE_EQ(v(p1(61)), 50000);
    EXPECT_DOUBLE_EQ(v(p1(51)), 50000);
    EXPECT_DOUBLE_EQ(v(p1(55)), 50000);
    EXPECT_DOUBLE_EQ(v(p1(56)), 0);
    CN1_1 parent(&r.list(), n1::Page1, n1);
    parent.collectAttachedForms();
    EXPECT_DOUBLE_EQ(r.get(150000055, n1), 50000);

    // A cost above the income and a negative adjustment turn it into a deficit.
    biztest::BusinessReturn::type(page, p1(35), 160000);
    biztest::BusinessReturn::type(page, p1(52), -1000);
    EXPECT_DOUBLE_EQ(v(p1(61)), -30000);
    EXPECT_DOUBLE_EQ(v(p1(55)), 0);
    EXPECT_DOUBLE_EQ(v(p1(56)), 31000);
    parent.collectAttachedForms();
    EXPECT_DOUBLE_EQ(r.get(150000056, n1), 31000);
    noFieldErrors();
}

TEST_F(N1ATest, ShareNeedsAPercentOrAnExplicitZero)
{
    CN1A_1 page(&r.list(), n1a::Page1, inst);
    // A typed share amount stays while no percentage is set.
    page.setFieldValue(p1(61), 700);
    biztest::BusinessReturn::type(page, p1(30), 10000);
    EXPECT_DOUBLE_EQ(v(p1(61)), 700);
    EXPECT_DOUBLE_EQ(v(p1(51)), 9300);
    // "ingen gemensam verksamhet" sets an explicit 0 percent, which computes the amount to 0.
    at(p1(61));
    EXPECT_EQ(texts(page.popupItems(p1(61))),
              "13991:ingen gemensam verksamhet|13993:avgår 50 %|13994:avgår 33 %|13995:avgår 25 %|");
    page.applyFraction(0);
    EXPECT_EQ(page.isExplicitZero(p1(57)), 1);
    EXPECT_DOUBLE_EQ(v(p1(61)), 0);
    EXPECT_DOUBLE_EQ(v(p1(55)), 10000);
    page.applyFraction(4);
    EXPECT_DOUBLE_EQ(v(p1(57)), 25);
    EXPECT_DOUBLE_EQ(v(p1(61)), 2500);
    EXPECT_DOUBLE_EQ(v(p1(55)), 7500);
}

TEST_F(N1ATest, PageTwoHandsItsDepreciationToPageOne)
{
    CN1A_2 page(&r.list(), n1a::Page2, inst);
    for (auto [no, value] : {std::pair{18, 1000}, {30, 200}, {40, 100}, {43, 30}, {53, 4}})
        biztest::BusinessReturn::type(page, p2(no), value);
    EXPECT_DOUBLE_EQ(v(p1(41)), 1234);
    EXPECT_DOUBLE_EQ(v(p1(50)), -1234);
    EXPECT_DOUBLE_EQ(v(p1(56)), 1234);
    // A residual value below zero: the ceiling and the automatic depreciation are 0.
    biztest::BusinessReturn::type(page, p2(60), 1000);
    biztest::BusinessReturn::type(page, p2(62), 5000);
    EXPECT_DOUBLE_EQ(v(p2(63)), -4000);
    EXPECT_DOUBLE_EQ(v(p2(64)), 0);
    EXPECT_DOUBLE_EQ(v(p2(65)), 0);
    // A positive one: a quarter of it, into the depreciation total.
    biztest::BusinessReturn::type(page, p2(62), 0);
    EXPECT_DOUBLE_EQ(v(p2(64)), 250);
    EXPECT_DOUBLE_EQ(v(p1(41)), 1484);
    // A typed depreciation stays; "Koppla på automatiken igen" brings the ceiling back.
    biztest::BusinessReturn::type(page, p2(64), 100);
    EXPECT_DOUBLE_EQ(v(p1(41)), 1334);
    at(p2(64));
    page.applyFraction(0);
    EXPECT_DOUBLE_EQ(v(p2(64)), 250);
    EXPECT_EQ(page.isUserEntered(p2(64)), 0);
    noFieldErrors();
}

TEST_F(N1ATest, CalculationAppendicesFillTargetsButNot029)
{
    const int x = r.attach(form::BN1, own);
    const int z = r.attach(form::BN1J, own);
    r.set(645000029, 10, x);
    r.set(645005055, 700, x);
    r.set(640005055, 50, z);
    r.set(645005031, 90, x);
    // A mark source of 035 without a value behind it.
    r.set(640000021, 5, z);
    // A BN1 of another form adds nothing.
    r.set(645005055, 1, r.attach(form::BN1, n1Own));
    CN1A_1 page(&r.list(), n1a::Page1, inst);
    page.recalculate();
    EXPECT_DOUBLE_EQ(v(p1(30)), 750);
    EXPECT_EQ(r.enabledState(p1(30)), 0);
    EXPECT_DOUBLE_EQ(v(p1(36)), 90);
    EXPECT_DOUBLE_EQ(v(p1(35)), 0);
    EXPECT_EQ(page.isExplicitZero(p1(35)), 1);
    EXPECT_EQ(page.bn1Mark035, 1);
    EXPECT_DOUBLE_EQ(v(p1(50)), 750 - 90);
    EXPECT_DOUBLE_EQ(v(p1(55)), 660);
    // The marks are worked out afresh.
    r.set(640000021, 0, z);
    page.recalculate();
    EXPECT_EQ(page.bn1Mark035, 0);
    noFieldErrors();
}

TEST_F(N1ATest, ParentMenuOffersToCreateOnlyWithoutAParent)
{
    CN1A_1 page(&r.list(), n1a::Page1, inst);
    EXPECT_EQ(texts(page.linkMenuItems(p1(920))),
              RWCString("14100:Gå till blankett N1 bilaga (") + intToString(n1Own) + ")|");
    page.goToLinkedForm(0, p1(921));
    EXPECT_EQ(lastGoto(), std::make_pair(n1, 150000063));

    const int loose = r.attach(form::N1A, 0);
    CN1A_1 free(&r.list(), n1a::Page1, loose);
    EXPECT_EQ(texts(free.linkMenuItems(p1(920))), "14198:Skapa blankett N1|14199:Skapa blankett N2|");
    free.goToLinkedForm(98, p1(920));
    EXPECT_EQ(lastGoto(), std::make_pair(n1 + 1, 150000063));
    free.goToLinkedForm(99, p1(920));
    EXPECT_EQ(lastGoto(), std::make_pair(1, 155005046));
}

TEST_F(N1ATest, StatementAndAppendixLinks)
{
    CN1A_2 page(&r.list(), n1a::Page2, inst);
    const int a = r.attach(form::F1980, own);
    const int b = r.attach(form::F1980, own);
    const int c = r.attach(form::F1981, own);
    r.attach(form::F1980, n1Own);
    auto no = [&](int formNo, int n) { return intToString(r.form().getAttachmentNumber(formNo, n)); };
    EXPECT_EQ(texts(page.linkMenuItems(p2(948))),
              "14100:Gå till blankett 1980 bilaga (" + no(form::F1980, a) + ")|14101:Gå till blankett 1980 bilaga (" +
                  no(form::F1980, b) + ")|14102:Gå till blankett 1981 bilaga (" + no(form::F1981, c) +
                  ")|14197:Skapa ny blankett 1830|14198:Skapa ny blankett 1980|14199:Skapa ny blankett 1981|");
    page.goToLinkedForm(2, p2(948));
    EXPECT_EQ(lastGoto(), std::make_pair(c, 525005008));
    // A new 1910 belongs to this N1A and takes the number above the highest.
    r.attach(form::F1910, n1Own, 4);
    page.goToLinkedForm(98, p2(946));
    EXPECT_EQ(r.form().getParentAttachmentNumber(form::F1910, 5), own);
    EXPECT_EQ(lastGoto(), std::make_pair(5, 510000002));
    // BN1: a click with none opens a new one; the menu creates one.
    CN1A_1 page1(&r.list(), n1a::Page1, inst);
    page1.goToLinkedForm(formlink::DirectClick, p1(942));
    EXPECT_EQ(lastGoto(), std::make_pair(1, 645005035));
    EXPECT_EQ(texts(page1.linkMenuItems(p1(940))), "14199:Skapa blankett BN1|");
}

TEST_F(N1ATest, EveryFieldTheCodeReachesIsOnThePages)
{
    r.attach(form::BN1, own);
    r.attach(form::F1911, own);
    r.attach(form::F1830, own);
    CN1A_1 page1(&r.list(), n1a::Page1, inst);
    CN1A_2 page2(&r.list(), n1a::Page2, inst);
    page1.recalculate();
    page2.recalculate();
    for (int no : {4, 5, 22, 26, 30, 41, 52, 57, 61})
        page1.fieldChanged(p1(no));
    for (int no : {15, 19, 27, 31, 43, 40, 70, 45, 53, 50, 60, 64, 65})
        page2.fieldChanged(p2(no));
    noFieldErrors();
}

} // namespace
