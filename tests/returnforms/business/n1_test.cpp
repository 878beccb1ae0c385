// N1: the attachment step (other businesses, the calculation appendices and their marks, the VAT
// lines), the page-1 field checks that lead into the chain, the popups and their commands, the
// link menus with their create entries, and INK1's take of N1's results.

#include "BusinessFixture.h"

#include "core/NumberUtil.h"
#include "returnforms/appendices/BPN.h"
#include "returnforms/business/N1.h"
#include "returnforms/main/INK1.h"

#include <gtest/gtest.h>

#include <filesystem>

using n1::p1;
using n1::p2;

namespace {

using biztest::menuTexts;

class N1Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        inst = r.attach(form::N1, 1);
        own = r.form().getAttachmentNumber(form::N1, inst);
        r.mainWindow.activeFormWindow = &window;
    }
    // The field a popup command acts on.
    void at(int fieldId)
    {
        window.pageId = fieldId / 1000;
        window.instance = inst;
        window.currentFieldId = fieldId;
    }
    std::pair<int, int> lastGoto() const { return r.lastGoto(); }
    double v(int id) { return r.get(id, inst); }

    biztest::BusinessReturn r;
    forms::testing::FakeFormWindow window;
    int inst = 0, own = 0;
};

TEST_F(N1Test, OtherBusinessesAndVatComeInThroughTheAttachmentStep)
{
    CN1_1 page(&r.list(), n1::Page1, inst);
    // Without N1A and N2A: 055 keeps what was typed while 922 is empty, and takes 922 once it holds
    // a value.
    page.setFieldValue(p1(55), 4000);
    page.collectAttachedForms();
    EXPECT_DOUBLE_EQ(v(p1(55)), 4000);
    EXPECT_EQ(r.enabledState(p1(55)), 1);
    biztest::BusinessReturn::type(page, p1(922), 700);
    EXPECT_DOUBLE_EQ(v(p1(55)), 700);
    EXPECT_EQ(r.enabledState(p1(55)), 0);

    // N1A with a surplus of 30 000, N2A with a deficit of 50 000, 922 = 1 000.
    const int a = r.attach(form::N1A, own);
    const int b = r.attach(form::N2A, own);
    r.set(275000055, 30000, a);
    r.set(280005040, 50000, b);
    page.setFieldValue(p1(922), 1000);
    r.set(275000907, 10, a);
    r.set(280000907, 20, b);
    r.set(275000908, 5, a);
    r.set(280000909, 300, b);
    page.setFieldValue(p2(901), 100);
    page.setFieldValue(p2(918), 50);
    page.setFieldValue(p2(920), 1000);
    page.recalculate();
    EXPECT_DOUBLE_EQ(v(p1(55)), 1000);
    EXPECT_DOUBLE_EQ(v(p1(56)), 20000);
    EXPECT_EQ(r.enabledState(p1(55)), 0);
    EXPECT_EQ(r.enabledState(p1(56)), 0);
    EXPECT_DOUBLE_EQ(v(p2(90)), 130);
    EXPECT_DOUBLE_EQ(v(p2(919)), 55);
    EXPECT_DOUBLE_EQ(v(p2(96)), 1300);
    EXPECT_DOUBLE_EQ(v(p2(95)), 130);
    // The result: −19 000 from other businesses and nothing of its own.
    EXPECT_DOUBLE_EQ(v(p1(46)), -19000);
}

TEST_F(N1Test, CalculationAppendicesFillTheirTargetsWithMarks)
{
    CN1_1 page(&r.list(), n1::Page1, inst);
    page.setFieldValue(p1(30), 999);
    page.setFieldValue(p1(36), 888);
    // Two BN1 and one BN1J: every target is the sum.
    const int x = r.attach(form::BN1, own);
    const int y = r.attach(form::BN1, own);
    const int z = r.attach(form::BN1J, own);
    r.set(645000029, 10, x);
    r.set(645000029, 20, y);
    r.set(640000029, 5, z);
    r.set(645005031, 700, x);
    r.set(640005031, 1, z);
    // A source field of the mark of 030 without a value behind 030: an explicit 0, greyed.
    r.set(645000015, 500, y);
    page.collectAttachedForms();
    EXPECT_DOUBLE_EQ(v(p2(71)), 35);
    EXPECT_DOUBLE_EQ(v(p1(36)), 701);
    EXPECT_EQ(r.enabledState(p1(36)), 0);
    EXPECT_DOUBLE_EQ(v(p1(30)), 0);
    EXPECT_EQ(page.isExplicitZero(p1(30)), 1);
    EXPECT_EQ(page.bn1Mark030, 1);
    EXPECT_EQ(r.enabledState(p1(30)), 0);
    // A target with neither sum nor mark is left alone.
    page.setFieldValue(p1(37), 123);
    page.collectAttachedForms();
    EXPECT_DOUBLE_EQ(v(p1(37)), 123);
    // The mark goes with the value that set it.
    r.set(645000015, 0, y);
    page.collectAttachedForms();
    EXPECT_EQ(page.bn1Mark030, 0);
}

TEST_F(N1Test, PageOneChecksLeadIntoTheChainAndIntoInk1)
{
    CN1_1 page(&r.list(), n1::Page1, inst);
    page.setFieldText(p1(2), "600101-1234");
    biztest::BusinessReturn::type(page, p1(10), 0);
    page.setFieldText(p1(10), "X");
    page.fieldChanged(p1(10));
    biztest::BusinessReturn::type(page, p1(30), 100000);
    EXPECT_DOUBLE_EQ(v(p1(98)), 100000);
    EXPECT_DOUBLE_EQ(v(p1(73)), 25000);
    EXPECT_DOUBLE_EQ(v(p1(75)), 75000);
    // Ticking passive clears active; the rate becomes 20.
    page.setFieldText(p1(11), "X");
    page.fieldChanged(p1(11));
    EXPECT_EQ(r.str(p1(10), inst), "");
    EXPECT_DOUBLE_EQ(v(p1(73)), 20000);
    // A reserve above 30 % typed: warned and cut.
    r.mainWindow.boxes.clear();
    biztest::BusinessReturn::type(page, p1(68), 40000);
    EXPECT_EQ(r.boxTexts(), "Avsättning till periodiseringsfond överstiger 30 % av överskottet.|");
    EXPECT_DOUBLE_EQ(v(p1(68)), 30000);
    // Pension premiums on a passive business warn.
    r.mainWindow.boxes.clear();
    biztest::BusinessReturn::type(page, p1(61), 1000);
    EXPECT_EQ(r.boxTexts(), "Ej för passiv näringsverksamhet.|");
    EXPECT_DOUBLE_EQ(v(p1(62)), 242);
    // INK1 page 2 takes the passive surplus and the pension premiums.
    C1_2 ink1Page(&r.list(), 102005, 1);
    ink1Page.recalculate();
    EXPECT_DOUBLE_EQ(r.get(102005034), v(p1(75)));
    EXPECT_DOUBLE_EQ(r.get(102005028), 0);
}

TEST_F(N1Test, PopupsAndTheirCommands)
{
    CN1_1 page(&r.list(), n1::Page1, inst);
    EXPECT_EQ(menuTexts(page.popupItems(p1(43))),
              "13991:ingen gemensam verksamhet|13993:avgår 50 %|13994:avgår 33 %|13995:avgår 25 %|");
    EXPECT_EQ(menuTexts(page.popupItems(p1(73))), "13990:Koppla på automatiken igen|");
    // VAT zero: set, then remove; nothing offered for an amount.
    EXPECT_EQ(menuTexts(page.popupItems(p2(95))), "13991:Sätt 0 kr som moms|");
    at(p2(95));
    page.applyFraction(0);
    EXPECT_EQ(menuTexts(page.popupItems(p2(95))), "13991:Ta bort 0 kr som moms|");
    page.setFieldValue(p2(918), 10);
    EXPECT_TRUE(page.popupItems(p2(918)).empty());

    // BPN fractions into 061.
    const int bpn = r.attach(form::BPN, own);
    r.set(650005039, 1200, bpn);
    struct Case {
        int choice;
        double amount;
    };
    for (const Case k : {Case{0, 1200}, Case{1, 600}, Case{3, 300}}) {
        at(p1(61));
        page.applyFraction(k.choice);
        EXPECT_DOUBLE_EQ(v(p1(61)), k.amount) << k.choice;
    }
    // Automatic deduction back after a typed one.
    page.setFieldValue(p1(30), 10000);
    page.calculateResultChain();
    biztest::BusinessReturn::type(page, p1(73), 100);
    EXPECT_DOUBLE_EQ(v(p1(73)), 100);
    at(p1(73));
    page.reconnectAutomatic();
    EXPECT_DOUBLE_EQ(v(p1(73)), resultchain::roundedDown(v(p1(98)) * v(p1(100)) / 100));
    // Receivables from BN1; none attached gives 0.
    CN1_2 page2(&r.list(), n1::Page2, inst);
    page2.setFieldValue(p2(58), 77);
    at(p2(58));
    page2.runFormCommand(14000);
    EXPECT_DOUBLE_EQ(v(p2(58)), 0);
}

TEST_F(N1Test, LinkMenusListAttachedInstancesAndCreateAttachedStatements)
{
    CN1_2 page(&r.list(), n1::Page2, inst);
    const int s1910 = r.attach(form::F1910, own);
    const int s1911 = r.attach(form::F1911, own);
    r.attach(form::F1910, 999);
    EXPECT_EQ(menuTexts(page.linkMenuItems(p2(946))),
              RWCString("14100:Gå till blankett 1910 bilaga (") + intToString(r.form().getAttachmentNumber(form::F1910, s1910)) +
                  ")|14101:Gå till blankett 1911 bilaga (" +
                  intToString(r.form().getAttachmentNumber(form::F1911, s1911)) +
                  ")|14198:Skapa ny blankett 1910|14199:Skapa ny blankett 1911|");
    EXPECT_EQ(menuTexts(page.linkMenuItems(p2(948))),
              "14197:Skapa ny blankett 1830|14198:Skapa ny blankett 1980|14199:Skapa ny blankett 1981|");
    page.goToLinkedForm(1, p2(946));
    EXPECT_EQ(lastGoto(), std::make_pair(s1911, 515000002));
    // Creating a statement attaches it to N1.
    page.goToLinkedForm(99, p2(948));
    EXPECT_EQ(r.form().instanceCount(form::F1981), 1);
    EXPECT_EQ(r.form().getParentAttachmentNumber(form::F1981, 1), own);
    EXPECT_EQ(lastGoto(), std::make_pair(1, 525005008));
    // A click on a BN1 link with no BN1 opens a new BN1 instance 1.
    CN1_1 page1(&r.list(), n1::Page1, inst);
    page1.goToLinkedForm(formlink::DirectClick, p1(940));
    EXPECT_EQ(lastGoto(), std::make_pair(1, 645005050));
}

} // namespace

namespace {

// The program's own N1 pages hold every field N1's code reaches: a field missing or of another kind
// would show the field API's error box.
TEST(N1ShippedPages, EveryFieldTheCodeReachesIsOnThePages)
{
    biztest::BusinessReturn r;
    for (const char* f : {"150000.ctl", "150005.ctl"}) {
        std::error_code ec;
        std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / f, r.programFolder() / f,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        ASSERT_FALSE(ec) << f;
    }
    const int n = r.attach(form::N1, 1);
    const int own = r.form().getAttachmentNumber(form::N1, n);
    r.attach(form::N6, own);
    r.attach(form::BN1, own);
    r.attach(form::N1A, own);
    r.attach(form::F1911, own);
    CN1_1 page1(&r.list(), n1::Page1, n);
    CN1_2 page2(&r.list(), n1::Page2, n);
    page1.setFieldText(p1(10), "X");
    page1.recalculate();
    page2.recalculate();
    for (int no : {4, 5, 10, 22, 26, 30, 46, 61, 63, 67, 68, 69, 70, 71, 73, 922, 931})
        page1.fieldChanged(p1(no));
    for (int no : {15, 27, 43, 46, 45, 63, 75, 79, 80, 51, 905, 90, 918})
        page2.fieldChanged(p2(no));
    for (const auto& b : r.mainWindow.boxes)
        EXPECT_EQ(std::string(b.text.data()).find("anropas"), std::string::npos) << b.text.data();
}

} // namespace

// N1's pension-premium choices on a BPN that computes its own deduction from N1's figures.
TEST(N1WithBpn, TakesItsShareOfTheComputedDeduction)
{
    biztest::BusinessReturn r;
    for (const char* page : {"650000.ctl", "650005.ctl"})
        std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / page, r.programFolder() / page,
                                   std::filesystem::copy_options::overwrite_existing);
    forms::testing::FakeFormWindow window;
    r.mainWindow.activeFormWindow = &window;
    const int inst = r.attach(form::N1, 1);
    r.set(p1(75), 200000, inst);
    const int bpnInst = r.attach(form::BPN, 0);
    ASSERT_EQ(bpnInst, 1);
    CBPN_1 bpnPage(&r.list(), bpn::Page1, 1);
    CBPN_2 bpnPage2(&r.list(), bpn::Page2, 1);
    for (int box : {bpn::FetchN, bpn::Block1}) {
        bpnPage.setFieldText(box, "X");
        bpnPage.fieldChanged(box);
    }
    EXPECT_DOUBLE_EQ(r.get(bpn::Basis), 200000);
    biztest::BusinessReturn::type(bpnPage2, bpn::Paid1, 30000);
    EXPECT_DOUBLE_EQ(r.get(bpn::Deductible), 30000);

    CN1_1 n1Page(&r.list(), n1::Page1, inst);
    window.pageId = n1::Page1;
    window.instance = inst;
    window.currentFieldId = p1(61);
    n1Page.applyFraction(2);
    EXPECT_DOUBLE_EQ(r.get(p1(61), inst), 30000 * 0.3333);
    n1Page.applyFraction(0);
    EXPECT_DOUBLE_EQ(r.get(p1(61), inst), 30000);
    // The deduction taken on N1 counts back into BPN's basis at its next recalculation.
    bpnPage.recalculate();
    EXPECT_DOUBLE_EQ(r.get(bpn::p1(5)), 30000);
}
