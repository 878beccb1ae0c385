// BOKALK pages 7 and 8: the inputs of each adult's tax run as a recording engine sees them, the
// summary's steps on this year and the coming year, the property-tax bands, a run that cannot be
// made, and one run with the program's own person engine.

#include "BokalkFixture.h"

#include "core/DateUtil.h"
#include "tax/pages/SB.h"

#include <cmath>
#include <map>
#include <vector>

using namespace bokalk;
using namespace bokalktest;

namespace {

// Replaces the person engine with a recorder that answers from a simple formula, and fills the
// input pages with two adults, a house, loans and living costs. Tests recalculate page 7 or 8,
// then check what was sent through runs and what was stored through page7() and page8(). The
// values differ by adult and by year, so that a mixed-up source field shows in the result.
class BokalkSummaryTest : public BokalkTest {
public:
    BokalkSummaryTest()
    {
        // Tax = 0.37 × salary (input 900000017) + 100; result 900005016 must not count.
        vtFormServices().runPersonEngine = [this](const PersonEngineInputs& in, std::map<int, double>& out) {
            // The callback captures this and appends to runs, so it is usable only while the
            // fixture lives, and a test that recalculates twice has to clear runs in between.
            runs.push_back(in);
            double salary = 0;
            for (const auto& [field, value] : in.numbers)
                if (field == 900000017)
                    salary = value;
            // With a salary of 300000 this gives 100 + 90000 + 21000 = 111100. The small results 1
            // + 2 + 3 + 4 equal the 10 of 900005063, so deducting that one keeps the total at 100
            // + 0.37 × salary.
            out = {{900005008, 100},         {900005009, 0.30 * salary}, {900005013, 1}, {900005014, 2},
                   {900005015, 0.07 * salary}, {900005040, 3},           {900005041, 4}, {900005063, 10},
                   {900005016, 99999}};
            return true;
        };
        a1 = personalNumber("650410", "137");
        a2 = personalNumber("680101", "242");
        r.text(Adult1Number, a1.data());
        r.text(Adult1Church, "X");
        r.text(Adult2Number, a2.data());
        r.text(p1(24), "X");
        const std::pair<int, double> rates[] = {{26, 31}, {28, 1.2}, {41, 32}, {43, 1.5}, {65, 33}, {67, 1.1}};
        for (const auto& [no, v] : rates)
            r.set(p2(no), v);
        const std::pair<int, double> incomes[] = {{6, 300000}, {10, 5},   {18, 1000},  {22, 500},  {14, 2000},
                                                  {26, 20000}, {34, 5000}, {38, 4000}, {42, 7000}, {50, 3000},
                                                  {54, 2000},  {58, -3000}, {66, 10000}, {8, 200000}, {60, 4000},
                                                  {86, 11400}};
        for (const auto& [no, v] : incomes)
            r.set(p3(no), v);
        // A house of 1998 held from 1 July, with loans and living costs.
        r.text(House, "X");
        r.text(p2(70), "1998");
        r.set(p2(69), 1500000);
        // A factor for each year: 1500000 × 1.0 × 1 % = 15000 this year and 1500000 × 0.8 × 0.5 %
        // = 6000 the coming year, in the oldest band.
        r.set(p2(71), 1.0);
        r.set(p2(72), 0.8);
        r.text(p2(60), "20070701");
        r.set(p2(75), 2000);
        const std::pair<int, double> loans[] = {{65, 60000}, {63, 1000}, {66, 100000}, {75, 55000}, {73, 500}, {76, 100000}};
        for (const auto& [no, v] : loans)
            r.set(p5(no), v);
        r.set(p4(37), 30000);
        r.set(p6(67), 120000);
        r.set(p6(68), 5);
        r.set(p6(69), 6000);
        r.set(p6(170), 9000);
        r.set(p6(171), 8000);
    }

    // As a map the inputs compare by field whatever order they were sent in. Should a field occur
    // twice, the map keeps just one of its values.
    static std::map<int, double> numbers(const PersonEngineInputs& in)
    {
        return {in.numbers.begin(), in.numbers.end()};
    }
    double page7(int no) { return r.get(Page7 * 1000 + no); }
    double page8(int no) { return r.get(Page8 * 1000 + no); }

    std::vector<PersonEngineInputs> runs;
    RWCString a1, a2;
};

TEST_F(BokalkSummaryTest, EachAdultsInputsToTheEngine)
{
    CBOKALK_7 p(&r.list(), Page7, 1);
    p.recalculate();
    // An assertion that stops the test, because runs[0] and runs[1] are indexed below.
    ASSERT_EQ(runs.size(), 2u);
    const std::map<int, double> first = numbers(runs[0]);
    const std::map<int, double> expectFirst = {
        {900000016, 1},      {900000008, 31},     {900000105, 1.2},    {900000012, 1000},
        {900000020, 500},    {900000123, 299000}, {900000018, 21000},  {900000126, 21000},
        {900000017, 300000}, {900000019, 8000},   {900000022, -3000},
    };
    // Comparing whole maps also fails on an extra input, so these eleven fields are all that may
    // be sent. 900000123 is the salary less the 1000 of field 18: 300000 - 1000 = 299000.
    EXPECT_EQ(first, expectFirst);
    ASSERT_EQ(runs[0].texts.size(), 1u);
    EXPECT_EQ(runs[0].texts[0].first, 900000002);
    EXPECT_EQ(runs[0].texts[0].second, a1);
    const std::map<int, double> second = numbers(runs[1]);
    // The church box is ticked for the first adult only, so this input is 1 in the first run and 0
    // here.
    EXPECT_EQ(second.at(900000016), 0);
    EXPECT_EQ(second.at(900000008), 32);
    EXPECT_EQ(second.at(900000105), 1.5);
    EXPECT_EQ(second.at(900000017), 200000);
    EXPECT_EQ(second.at(900000022), 4000);
    EXPECT_EQ(runs[1].texts[0].second, a2);

    // The rates: 001 gives the second adult the first adult's; 521 gives both the dwelling's.
    const struct {
        bool same, dwelling;
        double rate1, fee1, rate2, fee2;
    } cases[] = {{true, false, 31, 1.2, 31, 1.2}, {false, true, 33, 1.1, 33, 1.1}, {true, true, 33, 1.1, 33, 1.1}};
    // The second adult's own rates are 32 and 1.5, so every case must replace them. With both
    // boxes ticked the dwelling's 33 and 1.1 win over the first adult's 31 and 1.2.
    for (const auto& c : cases) {
        r.text(p2(1), c.same ? "X" : "");
        r.text(p2(521), c.dwelling ? "X" : "");
        runs.clear();
        p.recalculate();
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(numbers(runs[0]).at(900000008), c.rate1);
        EXPECT_EQ(numbers(runs[0]).at(900000105), c.fee1);
        EXPECT_EQ(numbers(runs[1]).at(900000008), c.rate2);
        EXPECT_EQ(numbers(runs[1]).at(900000105), c.fee2);
    }
}

TEST_F(BokalkSummaryTest, CurrentYear)
{
    CBOKALK_7 p(&r.list(), Page7, 1);
    p.recalculate();
    // The first adult's income is 300000 + 21000 + 8000 + 10000 = 339000, where the last term is
    // T. The tax is 111100 + 0.30 × 10000 = 114100, and 339000 - 2000 - 114100 leaves 222900.
    // Column 3 sums the adults over the year and column 2 is a twelfth of it, rounded: 539000 / 12
    // gives 44917.
    const std::map<int, double> expected = {
        // Income with the current-year income T, tax with 30 % of T.
        {10, 339000}, {11, 200000}, {13, 539000}, {12, 44917},
        {20, 2000},   {21, 0},      {23, 2000},   {22, 167},
        {30, 114100}, {31, 74100},  {33, 188200}, {32, 15683},
        {40, 222900}, {41, 125900}, {43, 348800}, {42, 29067},
        {50, 0},      {53, 0},
        // 1998: half the rate, for the half year from 1 July.
        {83, 3750},   {82, 313},
        {63, 61000},  {62, 5083},   {73, 30000},  {72, 2500},   {93, 100000}, {92, 8333},
        {102, 16229}, {103, 194750},
        // 30 % of the loans' interest and of the further loan's.
        {113, 19800}, {112, 1650},  {122, 14579}, {123, 174950},
        {133, 11400}, {132, 950},   {142, 8000},  {143, 96000},
        {152, 7438},  {153, 89250},
    };
    // Housing adds up to 3750 + 61000 + 30000 + 100000 = 194750. Tax relief is 0.30 × (60000 +
    // 6000) = 19800, which leaves 174950. The final figure is 348800 - 174950 + 11400 - 96000 =
    // 89250.
    for (const auto& [no, v] : expected)
        EXPECT_EQ(page7(no), v) << no;
    // The norm column when 004 is ticked.
    r.text(p6(4), "X");
    p.recalculate();
    // The 9000 comes from field 170 of page 6; without the tick the 8000 of field 171 was used.
    EXPECT_EQ(page7(142), 9000);
}

TEST_F(BokalkSummaryTest, ComingYear)
{
    CBOKALK_8 p(&r.list(), Page8, 1);
    p.recalculate();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(numbers(runs[0]).at(900000017), 315000) << "the salary raised by 5 %";
    EXPECT_EQ(numbers(runs[0]).at(900000123), 314000);
    EXPECT_EQ(numbers(runs[1]).at(900000017), 200000);
    // T is left out here: 315000 + 21000 + 8000 = 344000, taxed 0.37 × 315000 + 100 = 116650. The
    // relief is 30 % of 55000 alone, 16500, without the further loan's interest that page 7
    // includes.
    const std::map<int, double> expected = {
        {10, 344000}, {11, 200000}, {30, 116650}, {31, 74100},
        // 1998 at the coming year's 0.0025, no year fraction.
        {83, 3000},   {63, 56500},  {93, 100000}, {113, 16500},
        // The living costs less the further loan's interest.
        {142, 7700},  {143, 92400},
    };
    for (const auto& [no, v] : expected)
        EXPECT_EQ(page8(no), v) << no;
}

TEST_F(BokalkSummaryTest, PropertyTaxByBranchAndBand)
{
    CBOKALK_7 p7(&r.list(), Page7, 1);
    CBOKALK_8 p8(&r.list(), Page8, 1);
    const struct {
        const char* year;
        const char* from;
        bool monthlyFee, house, exempt;
        double current, coming;
    } cases[] = {
        {"1995", "", false, true, false, 15000, 6000},
        {"", "", false, true, false, 15000, 6000},       // no year: the oldest band
        {"1998", "", false, true, false, 7500, 3000},
        {"2000", "", false, true, false, 0, 0},
        {"2003", "20070701", false, true, false, 0, 0},
        {"1995", "20070301", false, true, false, 15000 * getYearFraction("20070301", "20071231"), 6000},
        {"1995", "20070102", false, true, false, 15000, 6000}, // 363 days count as a whole year
        {"1995", "", false, false, false, 15000, 6000},  // neither box: the house branch
        {"1995", "", false, true, true, 0, 0},           // a house exempt by 051
        {"1995", "", true, false, false, 5000, 2500},    // the monthly-fee branch
    };
    // The monthly-fee branch has its own amounts: (800000 × 0.5 + 100000 × 1) × 1 % = 5000 this
    // year, and half of that the coming year. The fee itself is 3000 + 500 = 3500 a month, 42000 a
    // year.
    r.set(p2(8), 3000);
    r.set(p2(13), 500);
    r.set(p2(44), 800000);
    r.set(p2(45), 0.5);
    r.set(p2(29), 100000);
    r.set(p2(30), 1);
    // Both pages read the same return, so each case writes every varying field, also the empty
    // ones; otherwise a date or tick from the case before would remain.
    for (const auto& c : cases) {
        r.text(p2(70), c.year);
        r.text(p2(60), c.from);
        r.text(MonthlyFee, c.monthlyFee ? "X" : "");
        r.text(House, c.house ? "X" : "");
        r.text(p2(51), c.exempt ? "X" : "");
        p7.recalculate();
        p8.recalculate();
        // The start in March gives a fraction of a krona, so the expected value is rounded to
        // whole kronor here. The coming year has no year fraction and is compared as it stands.
        EXPECT_EQ(page7(83), std::floor(c.current + 0.5005)) << c.year << " " << c.from;
        EXPECT_EQ(page8(83), c.coming) << c.year << " " << c.from;
        EXPECT_EQ(page7(53), c.monthlyFee ? 42000 : 0);
        EXPECT_EQ(page7(52), c.monthlyFee ? 3500 : 0);
    }
}

TEST_F(BokalkSummaryTest, ARunThatCannotBeMadeKeepsTheAdultsFigures)
{
    CBOKALK_7 p(&r.list(), Page7, 1);
    // Values that no calculation here would give, set beforehand so that a kept figure can be told
    // from one that was recomputed or cleared.
    r.set(Page7 * 1000 + 30, 777);
    r.set(Page7 * 1000 + 20, 55);
    vtFormServices().runPersonEngine = nullptr;
    p.recalculate();
    EXPECT_EQ(page7(30), 777);
    EXPECT_EQ(page7(20), 55);
    EXPECT_EQ(page7(10), 339000);
    // Income does not depend on the engine and is still renewed; what remains is then worked out
    // from the kept figures: 339000 - 55 - 777 = 338168.
    EXPECT_EQ(page7(40), 339000 - 55 - 777);
    // An engine that is present but reports failure must have the same effect as an empty one.
    vtFormServices().runPersonEngine = [](const PersonEngineInputs&, std::map<int, double>&) { return false; };
    p.recalculate();
    EXPECT_EQ(page7(30), 777);
}

TEST_F(BokalkSummaryTest, WithTheProgramsPersonEngine)
{
    installPersonTaxServices();
    // Clears T, whose flat 30 % would otherwise add 3000 to the engine's own tax.
    r.set(p3(66), 0);
    CBOKALK_7 p(&r.list(), Page7, 1);
    p.recalculate();
    // 300 000 in salary and 21 000 in active business at 31 % and 1.2 %: about a third in tax.
    EXPECT_GT(page7(30), 95000);
    // A range instead of an exact sum, since the real engine's result is not a simple formula as
    // the recorder's is.
    EXPECT_LT(page7(30), 125000);
    const double first = page7(30);
    r.set(p3(6), 400000);
    p.recalculate();
    EXPECT_GT(page7(30) - first, 100000 * 0.3) << "a higher salary reaches state tax";
    // The second adult's 200 000 is taxed as well.
    EXPECT_GT(page7(31), 50000);
    EXPECT_LT(page7(31), page7(30));
}

} // namespace
