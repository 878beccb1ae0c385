// BOKALK pages 2, 4 and 5: climate zones, running costs, the one-off costs, the percentage pairs, the
// municipal tax fetched from the table, and the loans: the menu, creating a RAL and their sums.

#include "BokalkFixture.h"

#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "forms/model/ReferenceTable.h"
#include "returnforms/appendices/AppendixFieldRules.h"

using namespace bokalk;
using namespace bokalktest;

namespace {

TEST(BokalkClimateZone, ByCountyAndMunicipality)
{
    const struct {
        const char* code;
        int zone;
    } cases[] = {
        {"018001", 3}, {"0885", 4},   {"0840", 4}, {"0880", 3}, {"0980", 4}, {"1480", 4}, {"1315", 3},
        {"1380", 4},   {"1737", 1},   {"1761", 3}, {"1785", 3}, {"1780", 3}, {"1715", 2}, {"1863", 2},
        {"1880", 3},   {"1962", 2},   {"1980", 3}, {"2023", 1}, {"2029", 1}, {"2080", 2}, {"2180", 2},
        {"2260", 1},   {"2283", 1},   {"2280", 2}, {"2380", 1}, {"2583", 1}, {"2480", 2}, {"2482", 1},
        {"1100", 0},   {"1580", 0},   {"088", 0},  {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CBOKALK::climateZoneOfCode(c.code), c.zone) << c.code;
}

TEST_F(BokalkTest, RunningCostsByZoneAndSize)
{
    CBOKALK_4 p(&r.list(), Page4, 1);
    // A house in Kiruna (zone 1) of 120 m² that needs no extra running costs.
    r.text(House, "X");
    r.text(p2(102), "2584");
    r.text(p4(25), "X");
    type(p, p4(27), 120);
    EXPECT_EQ(r.get(p4(26)), 1);
    EXPECT_EQ(r.get(p4(28)), 120 * 127);
    EXPECT_EQ(r.get(p4(29)), 3024);
    EXPECT_EQ(r.get(p4(30)), 0);
    EXPECT_EQ(r.get(p4(31)), 0);
    EXPECT_EQ(r.get(p4(34)), 120 * 125);
    EXPECT_EQ(r.get(p4(37)), 120 * 127 + 3024 + 120 * 125);
    // With page 2's 051 the house takes the extra costs instead of 034.
    r.text(p2(51), "X");
    type(p, p4(27), 100);
    EXPECT_EQ(r.get(p4(30)), 800);
    EXPECT_EQ(r.get(p4(31)), 3000);
    EXPECT_EQ(r.get(p4(34)), 0);
    // An unknown code: zone 0 keeps the heating cost, the others are recomputed.
    r.text(p2(102), "1100");
    type(p, p4(27), 50);
    EXPECT_EQ(r.get(p4(26)), 0);
    EXPECT_EQ(r.get(p4(28)), 100 * 127);
    EXPECT_EQ(r.get(p4(29)), 1260);
    EXPECT_EQ(r.get(p4(31)), 1500);
    // The monthly-fee branch reads the first adult's code (100) and 006/007 of page 2.
    r.text(House, "");
    r.text(MonthlyFee, "X");
    r.text(p2(100), "1480");
    r.text(p2(7), "X");
    type(p, p4(27), 10);
    EXPECT_EQ(r.get(p4(26)), 4);
    EXPECT_EQ(r.get(p4(28)), 1010);
    EXPECT_EQ(r.get(p4(30)), 80);
    // Unticking 025 clears only 034 and the zone stays shown.
    r.text(p2(7), "");
    type(p, p4(27), 10);
    EXPECT_EQ(r.get(p4(34)), 1250);
    r.text(p4(25), "");
    type(p, p4(27), 10);
    EXPECT_EQ(r.get(p4(34)), 0);
    EXPECT_EQ(r.get(p4(26)), 4);
}

TEST_F(BokalkTest, OneOffCostsAndTotals)
{
    CBOKALK_4 p(&r.list(), Page4, 1);
    r.text(House, "X");
    r.set(p2(68), 2000000);
    r.set(p2(69), 1500000);
    r.set(p4(2), 10000);
    r.set(p4(11), 5000);
    r.set(p4(15), 7000);
    r.set(p4(33), 3000);
    p.recalculate();
    EXPECT_EQ(r.get(p4(1)), 2000000 * 0.015 + 825);
    EXPECT_EQ(r.get(p4(5)), 30825 + 10000);
    EXPECT_EQ(r.get(p4(37)), 3000);
    type(p, p4(17), 1000);
    EXPECT_EQ(r.get(p4(20)), 8000);
    type(p, p4(10), 2000);
    EXPECT_EQ(r.get(p4(13)), 7000);
    EXPECT_EQ(r.get(p4(40)), 40825 + 7000 + 8000 + 3000);
    // A flat: no stamp duty is computed; what stands is summed.
    r.text(House, "");
    r.set(p4(1), 100);
    p.recalculate();
    EXPECT_EQ(r.get(p4(1)), 100);
}

TEST_F(BokalkTest, PercentagePairsAddUpToHundred)
{
    CBOKALK_2 p(&r.list(), Page2, 1);
    const struct {
        int typed, other;
        double value, typedAfter, otherAfter;
        bool warned;
    } cases[] = {
        {20, 35, 60, 60, 40, false}, {35, 20, 25, 25, 75, false}, {53, 54, 120, 100, 0, true}, {54, 53, 30, 30, 70, false},
    };
    for (const auto& c : cases) {
        r.mainWindow.boxes.clear();
        type(p, p2(c.typed), c.value);
        EXPECT_EQ(r.get(p2(c.typed)), c.typedAfter) << c.typed;
        EXPECT_EQ(r.get(p2(c.other)), c.otherAfter) << c.typed;
        EXPECT_EQ(!r.mainWindow.boxes.empty(), c.warned) << c.typed;
    }
    // One of three, and pairs.
    typeText(p, p2(5), "X");
    typeText(p, p2(7), "X");
    EXPECT_EQ(r.str(p2(5)), RWCString(""));
    typeText(p, p2(50), "X");
    typeText(p, p2(51), "X");
    EXPECT_EQ(r.str(p2(50)), RWCString(""));
    EXPECT_EQ(r.str(p2(51)), RWCString("X"));
    // 010-012 keep their own state: unticking leaves none ticked.
    typeText(p, p2(10), "X");
    typeText(p, p2(11), "X");
    EXPECT_EQ(r.str(p2(10)), RWCString(""));
    typeText(p, p2(11), "");
    EXPECT_EQ(r.str(p2(11)), RWCString(""));
}

TEST_F(BokalkTest, MunicipalTaxFetchedFromTheTable)
{
    installAppendixFieldRules();
    CBOKALK_2 p(&r.list(), Page2, 1);
    KommunRecord row;
    row.setField(KommunRecord::kommunOffset, KommunRecord::kommunWidth, "KIRUNA");
    row.setField(KommunRecord::forsamlingOffset, KommunRecord::forsamlingWidth, "JUKKASJÄRVI");
    row.setField(KommunRecord::taxOffset, KommunRecord::taxWidth, "33.45");
    row.setField(KommunRecord::ftaxOffset, KommunRecord::ftaxWidth, "1.40");
    row.setField(KommunRecord::kodOffset, KommunRecord::kodWidth, RWCString("258401"));
    vtFormServices().chooseFromTaxTable = [&](KommunRecord& out) {
        out = row;
        return true;
    };
    // The menu on the three municipality fields, on either click.
    for (int field : {p2(25), p2(40), p2(64)}) {
        EXPECT_EQ(p.hasFieldAction(field), 1);
        r.mainWindow.popups.clear();
        EXPECT_EQ(p.fieldAction(field, {}), 1);
        ASSERT_EQ(r.mainWindow.popups.size(), 1u);
        ASSERT_EQ(r.mainWindow.popups[0].items.size(), 1u);
        EXPECT_EQ(r.mainWindow.popups[0].items[0].id, 14000);
    }
    EXPECT_EQ(p.hasFieldAction(p2(26)), 0);
    // The dwelling's municipality, the first adult not a church member: the rate without the fee.
    r.text(Adult1Church, "");
    window.pageId = Page2;
    window.instance = 1;
    window.currentFieldId = p2(64);
    r.text(p4(25), "X");
    r.set(p4(27), 100);
    r.mainWindow.popupAnswers.push_back(14000);
    p.fieldPopupMenu(p2(64), {});
    EXPECT_EQ(r.str(p2(64)), RWCString("KIRUNA"));
    EXPECT_NEAR(r.get(p2(65)), 32.05, 1e-9);
    EXPECT_EQ(r.str(p2(66)).view().substr(0, 11), "JUKKASJÄRVI");
    EXPECT_NEAR(r.get(p2(67)), 1.4, 1e-9);
    EXPECT_EQ(trimRight(r.str(p2(102))), RWCString("258401"));
    EXPECT_EQ(r.get(p4(26)), 1) << "the running costs follow the new code";
    // The second adult, a member: the whole rate.
    r.text(Adult2Church, "X");
    window.currentFieldId = p2(40);
    r.mainWindow.popupAnswers.push_back(14000);
    p.fieldPopupMenu(p2(40), {});
    EXPECT_NEAR(r.get(p2(41)), 33.45, 1e-9);
    EXPECT_EQ(trimRight(r.str(p2(101))), RWCString("258401"));
}

TEST_F(BokalkTest, LoansMenuCreatingAndSums)
{
    CBOKALK_5 p(&r.list(), Page5, 1);
    window.pageId = Page5;
    window.instance = 1;
    // No loan yet.
    std::vector<kit::MenuItem> items = p.loanMenuItems(GotoLoan);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, RWCString("Det finns inga lån skapade"));
    items = p.loanMenuItems(CreateLoan);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, 14102);
    EXPECT_EQ(items[0].text, RWCString("Skapa ett rakt amorteringslån"));
    p.recalculate();
    EXPECT_EQ(r.get(p5(64)), 0);

    // A loan of another calculation, and an instance gap: the new loan takes the number above the
    // highest and belongs to this calculation.
    const int other = r.attach(form::BOKALK, 0, 2);
    r.attach(form::RAL, r.form().getAttachmentNumber(form::BOKALK, other), 3);
    EXPECT_EQ(p.hasFieldAction(CreateLoan), 1);
    EXPECT_EQ(p.fieldAction(CreateLoan, {}), 1);
    ASSERT_NE(r.list().findForm(form::RAL, 4), nullptr);
    EXPECT_EQ(r.form().getParentAttachmentNumber(form::RAL, 4), r.form().getAttachmentNumber(form::BOKALK, 1));
    ASSERT_FALSE(r.mainWindow.posted.empty());
    EXPECT_EQ(r.mainWindow.posted.back().wParam, 4u);
    EXPECT_EQ(r.mainWindow.posted.back().lParam, ral::Amount);

    // A second loan of this calculation, with its schedule's first two rows.
    const int second = r.attach(form::RAL, r.form().getAttachmentNumber(form::BOKALK, 1), 6);
    r.text(ral::Text, "Bank", 4);
    r.set(ral::Amount, 1500000, 4);
    r.text(ral::Text, "Topplån", second);
    r.set(ral::Amount, 250000, second);
    const double rows[][6] = {{1400000, 60000, 100000, 1300000, 55000, 100000}, {190000, 9000, 10000, 180000, 8000, 10000}};
    for (int i = 0; i < 2; ++i)
        for (int c = 0; c < 6; ++c)
            r.set(ral::ScheduleFirst + 5 * c, rows[i][c], i == 0 ? 4 : second);
    items = p.loanMenuItems(GotoLoan);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, 14100);
    EXPECT_EQ(items[0].text, "Gå till Lån Bank 1500000kr, bilaga " +
                                 intToString(r.form().getAttachmentNumber(form::RAL, 4)));
    EXPECT_EQ(items[1].id, 14101);
    EXPECT_EQ(items[1].text, "Gå till Lån Topplån 250000kr, bilaga " +
                                 intToString(r.form().getAttachmentNumber(form::RAL, second)));
    // The second entry goes to the second loan, also while the window's current field is the
    // other button (a click on a button does not move the focus).
    r.mainWindow.posted.clear();
    window.currentFieldId = CreateLoan;
    r.mainWindow.popupAnswers.push_back(14101);
    EXPECT_EQ(p.fieldAction(GotoLoan, {}), 1);
    ASSERT_EQ(r.mainWindow.posted.size(), 1u);
    EXPECT_EQ(r.mainWindow.posted[0].wParam, static_cast<std::uintptr_t>(second));
    EXPECT_EQ(r.list().lastInstance(form::RAL), second) << "no loan was created";

    // Sums over this calculation's loans only, and the cash needed.
    r.set(p2(68), 2000000);
    r.set(p4(5), 40000);
    r.set(p4(13), 10000);
    r.set(p4(20), 5000);
    p.recalculate();
    const int sums[] = {64, 65, 66, 74, 75, 76};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(r.get(p5(sums[c])), rows[0][c] + rows[1][c]) << sums[c];
    EXPECT_EQ(r.get(p5(84)), 1750000);
    EXPECT_EQ(r.get(p5(85)), 2055000 - 1750000);
}

} // namespace
