// The net-income worksheets BN and BNM: the chain entered at each of its steps, the allowance of 25 or
// 20 per cent with its warnings, the automatic fields, the share and VAT popups and BNM's input VAT.

#include "PrelimFixture.h"

#include "core/AmountMath.h"

#include <map>
#include <set>
#include <string>
#include <vector>

using returntest::type;
using returntest::typeText;

namespace {

using netincome::id;

class NetIncomeTest : public prelimtest::PrelimTest {
protected:
    // A worksheet of the form (BN or BNM) as instance 1; its page object.
    CNetIncomeSheet& sheet(int formNo = netincome::BN)
    {
        if (!r.list().findForm(formNo, 1))
            r.add(formNo);
        page_ = std::make_unique<CNetIncomeSheet>(&r.list(), formNo * 1000, 1);
        return *page_;
    }
    double v(int no, int formNo = netincome::BN) { return r.get(id(formNo, no)); }
    void typeNo(CNetIncomeSheet& s, int no, double value) { type(s, id(s.getPageId() / 1000, no), value); }
    void tick(CNetIncomeSheet& s, int no) { typeText(s, id(s.getPageId() / 1000, no), "X"); }

    // A whole sheet, typed line by line: result 105 000, half of it the taxpayer's, the adjustments,
    // pension premiums of 10 000 and the active business's 25 per cent.
    void fillSheet(CNetIncomeSheet& s)
    {
        tick(s, 10);
        const std::pair<int, double> lines[] = {{20, 100000}, {23, 20000}, {26, 10000}, {29, 5000}, {52, 50},
                                                {62, 1000},   {65, 500},   {68, 2000},  {74, 3000}, {83, -6000},
                                                {56, 10000},  {89, 4000},  {98, 500}};
        for (auto [no, value] : lines)
            typeNo(s, no, value);
    }

    std::unique_ptr<CNetIncomeSheet> page_;
};

TEST_F(NetIncomeTest, WholeSheetComputesDownToTheResult)
{
    CNetIncomeSheet& s = sheet();
    fillSheet(s);
    const std::map<int, double> expected = {{54, 105000}, {53, 52500}, {71, 53000}, {80, 56000}, {86, 50000},
                                            {59, 2426},   {92, 41574}, {94, 25},    {95, 10394}, {101, 31680}};
    for (const auto& [no, value] : expected)
        EXPECT_EQ(v(no), value) << no;
    EXPECT_FALSE(typed(id(661, 59)));
    EXPECT_FALSE(typed(id(661, 95)));
    r.expectNoFieldApiErrors();
}

// Each line enters the chain at its step: the totals of the steps before it stay as they were, those
// from its step on are worked out afresh. Every step's input is changed behind the page's back first,
// so a step that runs changes its total.
TEST_F(NetIncomeTest, ChainStartsAtTheStepOfTheChangedLine)
{
    struct Total {
        int no, step;
    };
    const Total totals[] = {{54, 1}, {53, 3}, {71, 4}, {80, 5}, {86, 6}, {59, 7}, {92, 8}, {95, 14}, {101, 15}};
    struct Case {
        int changed, firstStep;
    };
    const Case cases[] = {{20, 1}, {23, 1}, {26, 1}, {50, 1}, {54, 1}, {52, 2}, {53, 3}, {62, 4}, {65, 4},
                          {68, 4}, {71, 4}, {74, 5}, {80, 5}, {83, 6}, {86, 6}, {56, 7}, {89, 7},
                          {92, 8}, {98, 15}, {101, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changed);
        r.list().removeForm(netincome::BN, 1);
        CNetIncomeSheet& s = sheet();
        fillSheet(s);
        std::map<int, double> before;
        for (const Total& t : totals)
            before[t.no] = v(t.no);
        const std::pair<int, double> behindTheBack[] = {{20, 1000}, {52, -10}, {68, 100}, {74, 10},
                                                        {83, 20},   {56, 1000}, {98, 5}};
        for (auto [no, delta] : behindTheBack)
            s.setFieldValue(id(661, no), v(no) + delta);
        s.fieldChanged(id(661, c.changed));
        for (const Total& t : totals) {
            if (t.step >= c.firstStep)
                EXPECT_NE(v(t.no), before[t.no]) << "total " << t.no << " not worked out";
            else
                EXPECT_EQ(v(t.no), before[t.no]) << "total " << t.no << " worked out before its step";
        }
    }
    // Texts and the year run nothing.
    CNetIncomeSheet& s = sheet();
    const double result = v(54);
    s.setFieldValue(id(661, 20), 1);
    for (int no : {1, 2, 12})
        s.fieldChanged(id(661, no));
    EXPECT_EQ(v(54), result);
}

TEST_F(NetIncomeTest, AllocationOnlyAboveAThousand)
{
    struct Case {
        const char* name;
        double income;
        int box;
        double allocation, result;
    };
    const Case cases[] = {
        {"092 = 1000: no allocation", 1000, 10, 0, 1000},
        {"092 = 1001 at 25 %", 1001, 10, 250, 751},
        {"092 = 10000 at 25 %", 10000, 10, 2500, 7500 + 300},
        {"092 = 10000 at 20 %", 10000, 11, 2000, 8000 + 300},
        {"a loss: no allocation", -5000, 10, 0, -5000 + 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r.list().removeForm(netincome::BN, 1);
        CNetIncomeSheet& s = sheet();
        tick(s, c.box);
        if (c.income != 1000 && c.income != 1001)
            typeNo(s, 98, 300);
        typeNo(s, 20, c.income);
        EXPECT_EQ(v(95), c.allocation);
        EXPECT_EQ(v(101), c.result);
    }
}

TEST_F(NetIncomeTest, RateFollowsTheBoxesAndItsCeilings)
{
    CNetIncomeSheet& s = sheet();
    typeNo(s, 20, 10000);
    tick(s, 10);
    EXPECT_EQ(text(id(661, 11)), "");
    EXPECT_EQ(v(94), 25);
    EXPECT_EQ(v(95), 2500);

    // Ticking 011 after 010: 20 %, and the untyped allocation follows.
    tick(s, 11);
    EXPECT_EQ(text(id(661, 10)), "");
    EXPECT_EQ(v(94), 20);
    EXPECT_EQ(v(95), 2000);
    EXPECT_TRUE(r.boxTexts().empty());

    // A rate above the box's ceiling is warned about and lowered; one within it stands.
    typeNo(s, 94, 22);
    EXPECT_EQ(r.boxTexts(), std::vector<std::string>{"Procenttal överstiger 20 %"});
    EXPECT_EQ(v(94), 20);
    typeNo(s, 94, 15);
    EXPECT_EQ(v(94), 15);
    EXPECT_EQ(v(95), 1500);
    tick(s, 10);
    typeNo(s, 94, 30);
    EXPECT_EQ(r.boxTexts().back(), "Procenttal överstiger 25 %");
    EXPECT_EQ(v(94), 25);
    EXPECT_EQ(v(95), 2500);
}

TEST_F(NetIncomeTest, TypedAllocationStaysWithItsWarningUntilHandedBack)
{
    CNetIncomeSheet& s = sheet();
    tick(s, 10);
    typeNo(s, 20, 10000);

    typeNo(s, 95, 3000);
    EXPECT_EQ(r.boxTexts(), std::vector<std::string>{"Avsättningen överstiger 25 % av underlaget"});
    EXPECT_EQ(v(95), 3000);
    EXPECT_EQ(v(94), 0);
    EXPECT_EQ(v(101), 7000);
    // A later line keeps the typed allocation.
    typeNo(s, 20, 20000);
    EXPECT_EQ(v(95), 3000);
    EXPECT_EQ(v(101), 17000);

    // With 011 the ceiling is 20 %.
    tick(s, 11);
    typeNo(s, 95, 4500);
    EXPECT_EQ(r.boxTexts().back(), "Avsättningen överstiger 20 % av underlaget");
    EXPECT_EQ(v(94), 0);

    // "Koppla på automatiken igen" computes it afresh at the box's rate.
    at(id(661, 95));
    EXPECT_EQ(command(s, 13990), 1);
    EXPECT_EQ(v(95), 4000);
    EXPECT_EQ(v(94), 20);
    EXPECT_FALSE(typed(id(661, 95)));
    // The window's report of the popup's field afterwards leaves it automatic.
    s.fieldChanged(id(661, 95));
    EXPECT_FALSE(typed(id(661, 95)));
    typeNo(s, 20, 30000);
    EXPECT_EQ(v(95), 6000);
}

TEST_F(NetIncomeTest, SpecialPayrollTaxOnPremiums)
{
    CNetIncomeSheet& s = sheet();
    typeNo(s, 56, 100000);
    EXPECT_EQ(v(59), 24260);
    typeNo(s, 56, 999);
    EXPECT_EQ(v(59), 242); // 242.357... rounded down
    typeNo(s, 59, 300);
    typeNo(s, 56, 5000);
    EXPECT_EQ(v(59), 300);
    EXPECT_EQ(v(92), -5300);
    at(id(661, 59));
    command(s, 13990);
    EXPECT_EQ(v(59), 1213);
    EXPECT_EQ(v(92), -6213);
}

TEST_F(NetIncomeTest, OwnersShareFromItsMenu)
{
    CNetIncomeSheet& s = sheet();
    typeNo(s, 20, 10001);
    at(id(661, 53));
    EXPECT_EQ(s.hasFieldAction(id(661, 53)), 1);
    EXPECT_EQ(returntest::menuTexts(s.shareMenuItems(id(661, 53))),
              "13991:Eget värde|13992:Min andel 100 %|13993:Min andel 50 %|13994:Min andel 33 %|"
              "13995:Min andel 25 %|");
    struct Case {
        int command;
        double share, part;
    };
    for (const Case& c : {Case{13993, 50, 5001}, Case{13994, 33.33, 3333}, Case{13995, 25, 2500},
                          Case{13992, 100, 10001}}) {
        command(s, c.command);
        EXPECT_DOUBLE_EQ(v(52), c.share) << c.command;
        EXPECT_EQ(v(53), c.part) << c.command;
        EXPECT_EQ(v(101), c.part) << c.command;
    }
    // "Eget värde": the share is emptied and the part left to the user.
    command(s, 13991);
    EXPECT_EQ(v(52), 0);
    typeNo(s, 53, 4000);
    typeNo(s, 20, 20000);
    EXPECT_EQ(v(53), 4000);
    EXPECT_EQ(v(101), 4000);

    typeNo(s, 52, 150);
    EXPECT_EQ(r.boxTexts(), std::vector<std::string>{"För hög procentsats."});
    EXPECT_EQ(v(52), 100);
    EXPECT_EQ(v(53), 20000);
}

TEST_F(NetIncomeTest, FiscalYearBlockChecksOnlyItsDates)
{
    CNetIncomeSheet& s = sheet();
    typeNo(s, 20, 5000);
    s.setFieldValue(id(661, 20), 9000);
    typeText(s, id(661, 15), "20070501");
    typeText(s, id(661, 16), "20070430");
    EXPECT_EQ(r.boxTexts(), std::vector<std::string>{"Räkenskapsårets slutdag är före räkenskapsårets startdag."});
    EXPECT_EQ(text(id(661, 16)), "");
    typeText(s, id(661, 13), "X");
    EXPECT_EQ(text(id(661, 15)), "");
    EXPECT_EQ(v(54), 5000); // the chain did not run
}

TEST_F(NetIncomeTest, IdentityAndYear)
{
    CNetIncomeSheet& s = sheet(netincome::BNM);
    s.recalculate();
    EXPECT_EQ(text(id(662, 1)), "Anna Berg");
    EXPECT_EQ(text(id(662, 2)), "450101-1234");
    EXPECT_EQ(text(id(662, 12)), "2007");
    // With BAS instance 1 the identity comes from BAS.
    r.list().addForm(294, 1, 0, 0, 2, 0);
    r.text(294000001, "5561234567");
    r.text(294000002, "Berg Konsult AB");
    s.recalculate();
    EXPECT_EQ(text(id(662, 1)), "Berg Konsult AB");
    EXPECT_EQ(text(id(662, 2)), "5561234567");
    r.expectNoFieldApiErrors();
}

TEST_F(NetIncomeTest, BnmVatPopupsAndInputVatTotal)
{
    CNetIncomeSheet& s = sheet(netincome::BNM);
    for (int no : {21, 27, 53, 59, 95})
        EXPECT_EQ(s.hasFieldAction(id(662, no)), 1) << no;
    EXPECT_EQ(s.hasFieldAction(id(662, 20)), 0);
    EXPECT_EQ(returntest::menuTexts(s.shareMenuItems(id(662, 21))),
              "13992:Beräkna 25% på momspliktig intäkt|13993:Beräkna 12% på momspliktig intäkt|"
              "13994:Beräkna 6% på momspliktig intäkt|");
    EXPECT_EQ(returntest::menuTexts(s.shareMenuItems(id(662, 27))), "13991:Beräkna 25% på momspliktiga utgifter|");

    typeNo(s, 20, 10002);
    at(id(662, 21));
    const std::pair<int, double> rates[] = {{13992, 2501}, {13993, 1200}, {13994, 600}};
    for (auto [cmd, vat] : rates) {
        command(s, cmd);
        EXPECT_EQ(v(21, 662), vat) << cmd;
    }
    EXPECT_EQ(v(54, 662), 10002); // the output VAT runs no chain

    for (int no : {26, 29, 32, 35, 38, 41, 44, 47})
        typeNo(s, no, 1002);
    typeNo(s, 30, 999);
    typeNo(s, 45, 999);
    at(id(662, 27));
    command(s, 13991);
    for (int no : {27, 33, 36, 39, 42, 48})
        EXPECT_EQ(v(no, 662), 251) << no;
    EXPECT_EQ(v(30, 662), 0);
    EXPECT_EQ(v(45, 662), 0);
    EXPECT_EQ(v(51, 662), 6 * 251);

    // A typed input VAT totals again, and runs nothing else.
    s.setFieldValue(id(662, 54), 1);
    typeNo(s, 30, 100);
    EXPECT_EQ(v(51, 662), 6 * 251 + 100);
    EXPECT_EQ(v(54, 662), 1);

    // The BNM chain is BN's over its own ids.
    tick(s, 10);
    typeNo(s, 23, 20000);
    EXPECT_EQ(v(54, 662), 10002 + 20000 - 8 * 1002);
    EXPECT_EQ(v(95, 662), roundHalfUp(v(92, 662) * 0.25));
    EXPECT_TRUE(r.boxTexts().empty());
}

// The worksheets' menus on a page without the worksheet's own class: the share choices write the
// share field, whatever the form object.
TEST_F(NetIncomeTest, OwnersShareOnAPlainFormObject)
{
    r.add(netincome::BN);
    CVtForm f661(&r.list(), 661000, 1);
    at(661000053);
    for (auto [choice, share] : {std::pair{0, 0.0}, std::pair{3, 33.33}, std::pair{1, 100.0}}) {
        command(f661, 13991 + choice);
        EXPECT_DOUBLE_EQ(f661.getFieldValue(661000052), share) << choice;
    }
    EXPECT_EQ(f661.shareMenuItems(661000053).size(), 5u);
    EXPECT_TRUE(r.mainWindow.boxes.empty());
}

} // namespace
