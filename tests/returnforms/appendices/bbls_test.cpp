// BBLS on the program's own pages with a recording person engine: the fetch from the business
// forms, INK1 and N6, the expansion-fund check, the two engine runs with the results the user typed,
// the average rates and the rate of the latent tax, the sentences, and the rate command.

#include "returnforms/appendices/BBLS.h"

#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using bbls::p1;
using bbls::p2;
using returntest::Chk;
using returntest::Num;

namespace {

class BblsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int page : {660000, 660005}) {
            const std::string name = std::to_string(page) + ".ctl";
            std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / name, r.programFolder() / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        // What the fetch reads of N1, N3A and N6.
        r.writePage(150000, {{10, Chk}, {11, Chk}, {67, Num}, {70, Num}, {74, Num}, {77, Num}, {98, Num}, {100, Num}});
        r.writePage(150005, {{56, Num}, {905, Num}, {906, Num}, {907, Num}, {908, Num}, {909, Num}, {910, Num}});
        r.writePage(196000, {{10, Chk}, {11, Chk}, {41, Num}, {42, Num}, {45, Num}, {46, Num}, {48, Num}});
        r.writePage(196010, {{48, Num}, {62, Num}, {960, Num}, {961, Num}, {962, Num}, {963, Num}, {964, Num},
                             {965, Num}});
        r.writePage(185000, {{85, Num}, {86, Num}, {87, Num}});
        inst = r.attach(form::BBLS, 0);
        r.mainWindow.activeFormWindow = &window;
        // Taxes as fixed shares of what the engine is given, so that each input shows in a result.
        vtFormServices().runPersonEngine = [this](const PersonEngineInputs& in, std::map<int, double>& out) {
            std::map<int, double> n(in.numbers.begin(), in.numbers.end());
            runs.push_back(n);
            const double earned = n[900000017] + n[900000018] + n[900000019];
            out[900005009] = 0.3 * (earned - n[900000020]);
            out[900005008] = 0.2 * n[900000018];
            out[900005013] = 0;
            out[900005015] = 0.07 * n[900000017];
            out[900005016] = 100;
            out[900005040] = 0.1 * n[900000018];
            out[900005041] = 0.05 * n[900000019];
            out[900005063] = 200;
            out[900005072] = 1000;
            return true;
        };
    }

    template <class Page>
    void type(int fieldId, double value)
    {
        Page p(&r.list(), fieldId / 1000, inst);
        p.setFieldValue(fieldId, value);
        p.fieldChanged(fieldId);
    }
    template <class Page>
    void tick(int fieldId, const char* text = "X")
    {
        Page p(&r.list(), fieldId / 1000, inst);
        p.setFieldText(fieldId, text);
        p.fieldChanged(fieldId);
    }
    void recalc()
    {
        CBBLS_1 p(&r.list(), bbls::Page1, inst);
        p.recalculate();
    }
    double v(int fieldId) { return r.get(fieldId, inst); }
    std::string s(int fieldId) { return r.str(fieldId, inst).str(); }
    // Active business: employment 200 000, business 300 000 before the reversals.
    void activeCase()
    {
        r.text(p1(16), "X", inst);
        r.set(p1(15), 200000, inst);
        r.set(p1(18), 300000, inst);
        r.set(p1(25), 50000, inst);
        r.set(p1(26), 20000, inst);
        r.set(p1(45), 100000, inst);
    }

    returntest::ReturnData r;
    forms::testing::FakeFormWindow window;
    std::vector<std::map<int, double>> runs;
    int inst = 0;
};

TEST_F(BblsTest, FetchModeCollectsTheBusinessFormsInk1AndN6)
{
    r.set(102000960, 250000);
    r.attach(form::N1, 0, 1);
    r.text(150000010, "X");
    for (auto [id, x] : {std::pair{150000098, 100000.0}, {150000070, 10000.0}, {150000067, 10000.0},
                         {150000074, 500.0}, {150000077, 300.0}, {150005905, 1000.0}, {150005910, 6000.0},
                         {150005056, 7000.0}})
        r.set(id, x);
    // N3A with its own percentage and a passive business: it is visited last and decides the boxes.
    r.attach(form::N3A, 0, 1);
    r.text(196000011, "X");
    for (auto [id, x] : {std::pair{196000045, 50000.0}, {196000041, 10000.0}, {196000046, 20.0},
                         {196000048, 1000.0}, {196010960, 2000.0}, {196010062, 3000.0}, {196010048, 40000.0}})
        r.set(id, x);
    r.attach(form::N6, 0, 1);
    r.attach(form::N6, 0, 2);
    r.set(185000085, 5000, 1);
    r.set(185000085, 6000, 2);
    r.set(185000087, 1000, inst);

    tick<CBBLS_1>(p1(10));
    EXPECT_DOUBLE_EQ(v(p1(15)), 250000);
    // N1: (100 000 − 20 000) × 0.75 + 800; N3A: 40 000 × 0.8 + 1 000.
    EXPECT_DOUBLE_EQ(v(p1(18)), 60800 + 33000);
    EXPECT_DOUBLE_EQ(v(p1(25)), 3000);
    EXPECT_DOUBLE_EQ(v(p1(40)), 6000);
    EXPECT_DOUBLE_EQ(v(p1(43)), 10000);
    EXPECT_DOUBLE_EQ(v(p1(45)), 40000 + 11000);
    EXPECT_EQ(s(p1(16)), "");
    EXPECT_EQ(s(p1(17)), "X");
    EXPECT_DOUBLE_EQ(v(p1(46)), 1000);
    EXPECT_DOUBLE_EQ(v(p1(47)), 50000);
    EXPECT_EQ(r.enabledState(p1(18)), 0);
    r.expectNoFieldApiErrors();

    // Switching the fetch off empties the fetched figures once and opens them again.
    tick<CBBLS_1>(p1(10), "");
    EXPECT_DOUBLE_EQ(v(p1(18)), 0);
    EXPECT_DOUBLE_EQ(v(p1(25)), 0);
    EXPECT_EQ(r.enabledState(p1(18)), 1);
}

TEST_F(BblsTest, FetchWithoutBusinessFormsGivesZeroRows)
{
    r.set(p1(18), 12345, inst);
    r.set(p1(45), 777, inst);
    tick<CBBLS_1>(p1(10));
    EXPECT_DOUBLE_EQ(v(p1(18)), 0);
    EXPECT_DOUBLE_EQ(v(p1(45)), 0);
}

TEST_F(BblsTest, ADecreaseAboveTheOpeningFundIsRefused)
{
    r.set(p1(45), 10000, inst);
    type<CBBLS_1>(p1(48), 2000);
    type<CBBLS_1>(p1(46), 10001);
    ASSERT_EQ(r.mainWindow.boxes.size(), 1u);
    EXPECT_EQ(r.mainWindow.boxes[0].text, "Minskningen överstiger ingående värde för expansionsmedel");
    EXPECT_DOUBLE_EQ(v(p1(46)), 0);
    EXPECT_DOUBLE_EQ(v(p1(47)), 12000);
    type<CBBLS_1>(p1(46), 4000);
    EXPECT_DOUBLE_EQ(v(p1(47)), 8000);
    // Reversals count three quarters into the income after them.
    type<CBBLS_1>(p1(26), 4000);
    EXPECT_DOUBLE_EQ(v(p1(19)), 0.75 * 8000);
}

TEST_F(BblsTest, TwoEngineRunsBeforeAndAfterTheReversals)
{
    activeCase();
    r.set(p1(48), 5000, inst);
    r.set(p1(46), 3000, inst);
    r.set(p2(11), 10000, inst);
    recalc();
    ASSERT_EQ(runs.size(), 2u);
    // Run 1 on the income before, run 2 after the reversals (300 000 + 0.75 × 23 000).
    const double after = 300000 + 0.75 * 23000;
    EXPECT_DOUBLE_EQ(runs[0][900000018], 300000);
    EXPECT_DOUBLE_EQ(runs[0][900000123], 500000);
    EXPECT_DOUBLE_EQ(runs[0][900000061], 5000);
    EXPECT_EQ(runs[0].count(900000074), 0u);
    EXPECT_DOUBLE_EQ(runs[1][900000018], after);
    EXPECT_DOUBLE_EQ(runs[1][900000074], 3000);
    EXPECT_DOUBLE_EQ(runs[1][900000020], 0); // 012 takes 011 only after the run
    EXPECT_DOUBLE_EQ(v(p2(12)), 10000);

    EXPECT_DOUBLE_EQ(v(p2(8)), 500000);
    EXPECT_DOUBLE_EQ(v(p2(9)), 200000 + after);
    EXPECT_DOUBLE_EQ(v(p2(17)), 500000 - 100 - 10000 - 1000);
    EXPECT_DOUBLE_EQ(v(p2(18)), 200000 + after - 10000 - 100 - 1000);
    const double tax1 = 0.3 * 490000 + 0.2 * 300000 + 0.1 * 300000 + 0.07 * 200000 - 200;
    EXPECT_DOUBLE_EQ(v(p2(38)), tax1);
    EXPECT_DOUBLE_EQ(v(p2(29)), 0); // passive only
    EXPECT_DOUBLE_EQ(v(p2(41)), tax1 / 500000 * 100);
    const double rate2 = v(p2(39)) / v(p2(9)) * 100;
    EXPECT_DOUBLE_EQ(v(p2(42)), rate2);

    // One recalculation brings the rate up to date before the latent tax uses it.
    EXPECT_DOUBLE_EQ(v(bbls::Rate), rate2);
    EXPECT_DOUBLE_EQ(v(p2(1)), 30000);
    EXPECT_DOUBLE_EQ(v(p2(2)), 30000 * rate2 / 100);
    EXPECT_DOUBLE_EQ(v(p2(4)), 100000 - 3000 + 5000);
    EXPECT_DOUBLE_EQ(v(p2(5)), std::max(0.0, 102000 * rate2 / 100 - 102000 * 0.28));
}

TEST_F(BblsTest, PassiveAndNeitherBoxChooseTheEngineInputs)
{
    activeCase();
    r.text(p1(16), "", inst);
    r.text(p1(17), "X", inst);
    recalc();
    EXPECT_DOUBLE_EQ(runs[0][900000018], 0);
    EXPECT_DOUBLE_EQ(runs[0][900000019], 300000);
    EXPECT_DOUBLE_EQ(runs[0][900000126], 200000);
    EXPECT_DOUBLE_EQ(v(p2(29)), 0.05 * 300000);
    EXPECT_DOUBLE_EQ(v(p2(26)), 0);
    EXPECT_DOUBLE_EQ(v(p2(60)), 0);
    EXPECT_DOUBLE_EQ(v(p2(35)), 0);

    runs.clear();
    r.text(p1(17), "", inst);
    recalc();
    for (int input : {900000018, 900000019, 900000123, 900000126})
        EXPECT_EQ(runs[0].count(input), 0u) << input;
    EXPECT_DOUBLE_EQ(v(p2(60)), 100);
    EXPECT_DOUBLE_EQ(v(p2(35)), 0.07 * 200000);
}

TEST_F(BblsTest, SentencesRoundToHundredsAndEndInKronor)
{
    activeCase();
    r.set(p1(25), 50050, inst);
    recalc();
    const double x = std::max(0.0, std::floor(v(p2(41)) / 100 * 150050 / 100) * 100 - 28000);
    EXPECT_EQ(s(p2(45)), "Den latenta skatteskulden före återföring är " +
                             std::to_string(static_cast<long long>(x)) + " kr");
    EXPECT_EQ(s(p2(47)), "Periodiseringsfond måste återföras med 30000 kr");
    // Whole kronor without the representation error of the 28 % part.
    EXPECT_EQ(bbls::sentence("A ", 43200 - 100000 * 0.28).str(), "A 15200 kr");
    // A reversal above its reserve asks for nothing.
    type<CBBLS_1>(p1(26), 60000);
    EXPECT_DOUBLE_EQ(v(p1(41)), -9950);
    EXPECT_EQ(s(p2(47)), "Periodiseringsfond måste återföras med 0 kr");
    EXPECT_EQ(s(p2(46)).rfind("Den latenta skatteskulden efter återföring är ", 0), 0u);
}

TEST_F(BblsTest, TypedTaxFiguresStayUntilTheResetBox)
{
    activeCase();
    recalc();
    type<CBBLS_2>(p2(20), 1234);
    recalc();
    EXPECT_DOUBLE_EQ(v(p2(20)), 1234);
    tick<CBBLS_2>(p2(7));
    EXPECT_DOUBLE_EQ(v(p2(20)), 0.3 * 500000);
}

TEST_F(BblsTest, TheRateCommandFixesTheCurrentAfterReversalRate)
{
    activeCase();
    CBBLS_2 page(&r.list(), bbls::Page2, inst);
    EXPECT_EQ(page.hasFieldAction(bbls::Rate), 1);
    EXPECT_EQ(page.hasFieldAction(p2(2)), 0);
    EXPECT_EQ(page.fieldPopupMenu(bbls::Rate, {5, 6}), 1);
    ASSERT_EQ(r.mainWindow.popups.size(), 1u);
    ASSERT_EQ(r.mainWindow.popups[0].items.size(), 1u);
    EXPECT_EQ(r.mainWindow.popups[0].items[0].id, 13990);
    EXPECT_EQ(r.mainWindow.popups[0].items[0].text, "Hämta från skatteberäkningen");

    type<CBBLS_2>(bbls::Rate, 30);
    recalc();
    EXPECT_DOUBLE_EQ(v(bbls::Rate), 30);
    EXPECT_DOUBLE_EQ(v(p2(2)), 30000 * 0.3);

    window.pageId = bbls::Page2;
    window.instance = inst;
    window.currentFieldId = bbls::Rate;
    kit::CommandEvent e(static_cast<std::uint16_t>(13990));
    page.onCommand(e);
    const double rate = v(p2(42));
    EXPECT_DOUBLE_EQ(v(bbls::Rate), rate);
    // Fixed: a later change of the income leaves it where it is.
    type<CBBLS_1>(p1(18), 900000);
    EXPECT_DOUBLE_EQ(v(bbls::Rate), rate);
    EXPECT_NE(v(p2(42)), rate);
}

} // namespace
