// The person engine of the current year: income, basic deduction, income taxes, wealth tax, the
// two reliefs, property tax, tax reductions, foreign tax and the run as a whole.

#include "tests/tax/PersonCase.h"

#include <gtest/gtest.h>

namespace {

// Checks the person engine in two ways. Some tests fill the input record and run the whole chain;
// others construct CSBCurrent on a record pair, preset the results of earlier steps in the output
// and call one step alone. The engine reads and writes both records: derived amounts such as the
// municipal income tax and the church fee land in the input, so table tests with changing inputs
// mostly build a new case per row. Expected amounts are exact kronor, which makes the truncation
// and rounding rules part of what is tested. The constant is a cap far above the deductions in the
// table, so it leaves them uncut.
constexpr double kNoCap = 1e9;

TEST(SBCurrentRun, FreshRecordGivesNoTax)
{
    CSBCurrentInput in;
    CSBCurrentOutput out;
    // The engine is a temporary, yet its results outlive it because it writes through the pointers
    // to the two records.
    CSBCurrent(&in, &out).calculate(CSBCurrent::ModeNormal);
    EXPECT_EQ(out.grundavdrag, 0);
    EXPECT_EQ(out.summaSkatt, 0);
    EXPECT_EQ(out.slutligSkatt, 0);
    EXPECT_EQ(out.attBetalaEllerFa, 0);
}

// An employee with a salary of 300000 and tax withheld of 90000: the whole chain from income to
// the balance after interest.
TEST(SBCurrentRun, EmployeeFromIncomeToBalance)
{
    PersonCase p;
    p.in.inkomstAvTjanst = 300000;
    p.in.pensionsgrundandeLon = 300000;
    p.in.preliminarSkatt1 = 90000;
    // Asks for computed interest; the result is read back from rantaBeraknad in the input record
    // and again from ranta in the output.
    p.in.rantaAutomatik = 1;
    const CSBCurrentOutput& o = p.run();

    EXPECT_EQ(o.taxeradForvarvsinkomst, 300000);
    // From 124200 the deduction falls from 30500 by 100 for each full 1000 of income: 300000 is
    // 175 full steps above, so 30500 - 17500 = 13000.
    EXPECT_EQ(o.grundavdrag, 13000);
    EXPECT_EQ(o.harGrundavdrag, 1);
    EXPECT_DOUBLE_EQ(o.grundavdragJamforelse, 199500);
    EXPECT_EQ(o.beskattningsbarForvarvsinkomst, 287000);
    EXPECT_EQ(o.statligSkattForvarv, 0);
    // 31 % of the taxable 287000 is 88970 and the 1 % church fee is 2870, which together make the
    // municipal total of 91840.
    EXPECT_EQ(p.in.kommunalInkomstskatt, 88970);
    EXPECT_EQ(p.in.kyrkoavgift, 2870);
    EXPECT_EQ(o.kommunalSkatt, 91840);
    EXPECT_EQ(o.allmanPensionsavgift, 21000);
    EXPECT_EQ(o.reduktionPensionsavgift, 21000);
    // The pension contribution of 21000 is charged in full and given back in full as a reduction.
    // It therefore shows in summaSkatt, 91840 + 21000 = 112840, but not in slutligSkatt, which
    // returns to 91840.
    EXPECT_EQ(o.skattereduktionUtnyttjad, 21000);
    EXPECT_EQ(o.summaSkatt, 112840);
    EXPECT_EQ(o.slutligSkatt, 91840);
    EXPECT_EQ(o.preliminarSkatt, 90000);
    // 1840 left to pay, cost interest from the due day to the payment day (313 days at 3 %).
    const double ranta = 1840 * 3.0 / 100 * 313 / 365;
    EXPECT_NEAR(p.in.rantaBeraknad, ranta, 1e-9);
    EXPECT_EQ(o.restSkatt, 1840);
    EXPECT_NEAR(o.ranta, ranta, 1e-9);
    EXPECT_NEAR(o.attBetalaEllerFa, 1840 + ranta, 1e-9);
    EXPECT_EQ(o.restSkattPositiv, 1);
    EXPECT_EQ(o.rantaEjPositiv, 1);
    EXPECT_EQ(o.attBetalaPositiv, 1);
}

// Runs the same person in both modes. The marginal mode must leave the ordinary totals unchanged
// and additionally fill the marginal fields, which stay zero in a normal run, so a change to one
// mode must not leak into the other.
TEST(SBCurrentRun, MarginalModeFillsTheMarginalBlockOnly)
{
    PersonCase normal, marginal;
    for (PersonCase* p : {&normal, &marginal}) {
        p->in.inkomstAvTjanst = 400000;
        p->in.pensionsgrundandeLon = 400000;
        // Business income beside the salary lets self-employment contributions enter the
        // comparison; with a salary alone that term of the marginal sum would go largely untested.
        p->in.aktivNaringsverksamhet = 50000;
    }
    normal.run(CSBCurrent::ModeNormal);
    const CSBCurrentOutput& m = marginal.run(CSBCurrent::ModeMarginal);

    EXPECT_EQ(m.slutligSkatt, normal.out.slutligSkatt);
    EXPECT_EQ(m.summaSkatt, normal.out.summaSkatt);
    EXPECT_EQ(normal.out.marginalSkatt, 0);
    EXPECT_EQ(m.marginalKommunalSkatt, m.kommunalSkatt);
    EXPECT_EQ(m.marginalStatligSkatt, m.statligSkattForvarv);
    EXPECT_EQ(m.marginalAvgifter, m.egenavgifter + m.sarskildLoneskatt);
    EXPECT_EQ(m.marginalPensionsavgift, m.allmanPensionsavgift);
    // The reductions are subtracted once from the sum of the parts, so the pension contribution
    // counted on the line above is offset by its own reduction.
    EXPECT_EQ(m.marginalSkatt, m.kommunalSkatt + m.statligSkattForvarv + m.egenavgifter + m.sarskildLoneskatt
                                   + m.allmanPensionsavgift - m.skattereduktionUtnyttjad);
}

TEST(SBCurrentRun, YieldTaxVatAndExpansionFundInTheSum)
{
    struct Row {
        double underlag15, underlag27, utgaende, avdrag, avsattning, aterforing;
        double avkastningsskatt, mervardesskatt, expansionsfondsskatt;
    };
    // Both yield tax bases are cut to whole hundreds before the rate: 12345 becomes 12300 at 15 %
    // = 1845 and 10099 becomes 10000 at 27 % = 2700. VAT is 5000 - 1200 = 3800 and the fund tax is
    // 28 % of the net allocation, 2800, giving 11145 in all. In the second row the signs turn and
    // the sum is -4800.
    const Row rows[] = {
        {12345, 10099, 5000, 1200, 10000, 0, 12300 * 0.15 + 10000 * 0.27, 3800, 2800},
        {0, 0, 1000, 3000, 0, 10000, 0, -2000, -2800}, // both may be negative
    };
    for (const Row& r : rows) {
        PersonCase p;
        p.in.avkastningsskattUnderlag15 = r.underlag15;
        p.in.avkastningsskattUnderlag27 = r.underlag27;
        p.in.mervardesskattUtgaende = r.utgaende;
        p.in.mervardesskattAvdrag = r.avdrag;
        p.in.expansionsfondAvsattning = r.avsattning;
        p.in.expansionsfondAterforing = r.aterforing;
        const CSBCurrentOutput& o = p.run();
        EXPECT_DOUBLE_EQ(o.avkastningsskatt, r.avkastningsskatt);
        EXPECT_EQ(o.mervardesskatt, r.mervardesskatt);
        EXPECT_EQ(o.expansionsfondsskatt, r.expansionsfondsskatt);
        EXPECT_DOUBLE_EQ(o.summaSkatt, r.avkastningsskatt + r.mervardesskatt + r.expansionsfondsskatt);
        // Nothing in these rows gives a tax reduction, so the final tax must equal the sum, also
        // when that sum is negative.
        EXPECT_DOUBLE_EQ(o.slutligSkatt, o.summaSkatt);
    }
}

// ---- Basic deduction ----

TEST(SBCurrentGrundavdrag, WholeYearTableAtItsBandEdges)
{
    struct Row {
        double income;
        double expected;
    };
    // The rows sit on either side of each step. From 39301 the deduction rises by 100 per 500 of
    // income, as at 39801; from 124200 it falls by 100 per 1000, as at 125200, until it rests at
    // 11700 from 312200. An error of one krona in a band edge therefore fails a row.
    const Row rows[] = {
        {0, 0},          {16650, 16700},  {16700, 16700},  {16701, 16800},  {39300, 16800},
        {39301, 16900},  {39800, 16900},  {39801, 17000},  {107800, 30500}, {107801, 30600},
        {124199, 30600}, {124200, 30500}, {125199, 30500}, {125200, 30400}, {312199, 11800},
        {312200, 11700}, {900000, 11700},
    };
    PersonCase p;
    CSBCurrent e(&p.in, &p.out);
    for (const Row& r : rows)
        EXPECT_EQ(e.grundavdragFor(r.income, kNoCap, 12), r.expected) << r.income;
    // The table alone gives 19000 for 50000: 21 full steps of 500 above 39301 add 2100 to 16900.
    // The cap is applied to that result.
    EXPECT_EQ(e.grundavdragFor(50000, 15000, 12), 15000) << "the cap wins";
    EXPECT_EQ(e.grundavdragFor(50000, -5, 12), 0) << "never negative";
}

// For part of a year the falling table is not used: the lowest deduction is scaled by months and
// then rounded up to a hundred. The flags are changed after the engine is constructed, which works
// because it reads the record through its pointer at each call.
TEST(SBCurrentGrundavdrag, PartYearLowestAndTheAddition)
{
    PersonCase p;
    CSBCurrent e(&p.in, &p.out);
    EXPECT_EQ(e.grundavdragFor(200000, kNoCap, 6), 5900); // 0.293 x 39700 x 6 / 12 = 5815.9
    p.in.lagstaGrundavdrag = 1;
    // The flag replaces the table value of 19000 for this income with the lowest whole-year
    // deduction.
    EXPECT_EQ(e.grundavdragFor(50000, kNoCap, 12), 11700); // 11632.1 rounded up
    p.in.lagstaGrundavdrag = 0;
    p.in.grundavdragTillaggFlagga = 1;
    // The addition puts 5000 on top of the 5900 for these six months, and the blocking flag set
    // next takes it away again even though the addition flag is still on.
    EXPECT_EQ(e.grundavdragFor(200000, kNoCap, 6), 10900);
    p.in.grundavdragTillaggSparr = 1;
    EXPECT_EQ(e.grundavdragFor(200000, kNoCap, 6), 5900);

    // Through the run: months are truncated, the cap excludes passive business income.
    PersonCase q;
    // With 6.9 months used as they stand the deduction would be 0.293 x 39700 x 6.9 / 12 = 6688,
    // rounded up to 6700. The expected 5900 shows that the month count is cut to 6 first.
    q.in.antalManader = 6.9;
    q.in.inkomstAvTjanst = 200000;
    EXPECT_EQ(q.run().grundavdrag, 5900);
    PersonCase r;
    r.in.passivNaringsverksamhet = 100000;
    r.in.inkomstAvTjanst = 5000;
    // Of 105000 in total only the 5000 from employment counts towards the cap, and the deduction
    // is held to it.
    EXPECT_EQ(r.run().grundavdragTak, 5000);
    EXPECT_EQ(r.out.grundavdrag, 5000);
}

// ---- State tax ----

TEST(SBCurrentStatligSkatt, BothThresholds)
{
    struct Row {
        double income, nedre, ovre;
    };
    // The lower part is 20 % of the income above 306000 and stops growing at 460600, where it is
    // 154600 x 0.2 = 30920. Above that the upper part takes 25 %: for 600000 it is 139400 x 0.25 =
    // 34850. The parts cover separate slices of income, so they can be added without taxing
    // anything twice.
    const Row rows[] = {
        {306000, 0, 0}, {306100, 20, 0}, {460600, 30920, 0}, {460700, 30920, 25}, {600000, 30920, 34850},
    };
    PersonCase p;
    CSBCurrent e(&p.in, &p.out);
    for (const Row& r : rows) {
        EXPECT_DOUBLE_EQ(e.computeStatligSkatt(r.income), r.nedre + r.ovre) << r.income;
        EXPECT_DOUBLE_EQ(p.out.statligSkattNedre, r.nedre);
        EXPECT_DOUBLE_EQ(p.out.statligSkattOvre, r.ovre);
    }

    PersonCase high;
    // 611700 is chosen so that the deduction of 11700 leaves exactly 600000, the last row of the
    // table above, now reached through the whole run.
    high.in.inkomstAvTjanst = 611700;
    const CSBCurrentOutput& o = high.run();
    EXPECT_EQ(o.beskattningsbarForvarvsinkomst, 600000);
    EXPECT_EQ(o.statligSkattForvarv, 65770);
    EXPECT_EQ(o.inkomstINedreSkikt, 154600);
    EXPECT_EQ(o.inkomstOverOvreBrytpunkt, 139400);
}

TEST(SBCurrentStatligSkatt, Estates)
{
    // An estate of a death in 2002 or earlier: 20 % on the whole assessed income, 5 % more above
    // the upper threshold; no basic deduction.
    PersonCase old;
    old.in.dodsboTidigare = 1;
    old.in.inkomstAvTjanst = 500000;
    old.in.pensionsgrundandeLon = 500000;
    const CSBCurrentOutput& o = old.run();
    EXPECT_EQ(o.grundavdrag, 0);
    // Because there is no basic deduction the full 500000 is the base: 100000 at 20 % plus 1970 on
    // the 39400 above 460600. A tolerance is used since the products are not exact in binary.
    EXPECT_NEAR(o.statligSkattForvarv, 500000 * 0.2 + 39400 * 0.05, 1e-6);
    EXPECT_EQ(o.allmanPensionsavgift, 0);

    PersonCase estate;
    estate.in.dodsbo = 1;
    estate.in.inkomstAvTjanst = 300000;
    // Pensionable pay is entered on purpose: the zero contribution must come from the estate flag
    // and not from a missing base.
    estate.in.pensionsgrundandeLon = 300000;
    estate.run();
    EXPECT_EQ(estate.out.grundavdrag, 0);
    EXPECT_EQ(estate.out.beskattningsbarForvarvsinkomst, 300000);
    EXPECT_EQ(estate.out.allmanPensionsavgift, 0);
}

// ---- Municipal tax and fees ----

TEST(SBCurrentKommunalSkatt, FeesRoundedSeparatelyOnlyInTwoMunicipalities)
{
    struct Row {
        const char* kommun;
        double kyrkoavgift, begravningsavgift;
    };
    // B = 287000, church fee 1.17 %, burial fee 0.26 %: separately 3357.9 and 746.2; together
    // 4104.1, so the church fee becomes 4104 - 746.
    const Row rows[] = {
        {"STOCKHOLM", 3357, 746}, {"Stockholm", 3357, 746}, {"TRANÅS", 3357, 746},
        {"Tranås", 3358, 746},    {"Göteborg", 3358, 746},  {"", 3358, 746},
    };
    for (const Row& r : rows) {
        PersonCase p;
        p.in.kommun = r.kommun;
        p.in.inkomstAvTjanst = 300000;
        p.in.kyrkoavgiftSats = 1.17;
        p.in.begravningsavgiftSats = 0.26;
        const CSBCurrentOutput& o = p.run();
        // The fees in the table hold only for this base, so a wrong deduction stops the test here
        // rather than showing up as fee errors.
        ASSERT_EQ(o.beskattningsbarForvarvsinkomst, 287000);
        EXPECT_EQ(p.in.kyrkoavgift, r.kyrkoavgift) << r.kommun;
        EXPECT_EQ(p.in.begravningsavgift, r.begravningsavgift) << r.kommun;
        // 88970 is 31 % of 287000. Separate truncation gives 93073 in total and joint truncation
        // 93074, so the two methods differ by one krona.
        EXPECT_EQ(o.kommunalSkatt, 88970 + r.kyrkoavgift + r.begravningsavgift) << r.kommun;
        EXPECT_EQ(o.kommunalSkattOchAvgifter, o.kommunalSkatt);
    }
}

TEST(SBCurrentKommunalSkatt, LimitedTaxLiability)
{
    struct Row {
        const char* kommun;
        const char* forsamling;
        const char* personnummer;
    };
    // Two separate routes lead to the same flat tax: GD as both municipality and parish, or a
    // personal number whose day part is 61, that is a day with 60 added as in a coordination
    // number.
    const Row rows[] = {{"GD", "GD", "650101-1234"}, {"", "", "650161-1234"}};
    for (const Row& r : rows) {
        PersonCase p;
        p.in.kommun = r.kommun;
        p.in.forsamling = r.forsamling;
        p.in.personnummer = r.personnummer;
        p.in.inkomstAvTjanst = 623456;
        p.in.pensionsgrundandeLon = 623456;
        // A fee of 1000 would normally give a 25 % reduction. It is entered so that the zero
        // reduction below proves that the flat tax excludes reductions.
        p.in.fackforeningsavgift = 1000;
        const CSBCurrentOutput& o = p.run();
        EXPECT_EQ(p.in.begransatSkattskyldig, 1) << r.personnummer;
        EXPECT_EQ(p.in.kommunalSkattesats, 25.0);
        // The income is cut to whole hundreds before the rate is applied; without that 623456
        // would give 155864.
        EXPECT_EQ(o.kommunalSkatt, 155850) << "25 % of 623400";
        EXPECT_EQ(p.in.kyrkoavgift, 0);
        EXPECT_EQ(p.in.begravningsavgift, 0);
        EXPECT_EQ(o.grundavdrag, 0);
        EXPECT_EQ(o.statligSkattForvarv, 0);
        EXPECT_EQ(o.allmanPensionsavgift, 0);
        EXPECT_EQ(o.skattereduktionUtnyttjad, 0);
        EXPECT_EQ(o.slutligSkatt, 155850);
    }

    // A deficit is not taxed.
    PersonCase deficit;
    deficit.in.kommun = deficit.in.forsamling = "GD";
    // A general deduction without income takes the base below zero, and the 25 % must then give
    // zero rather than a negative tax.
    deficit.in.allmannaAvdrag = 20000;
    EXPECT_EQ(deficit.run().kommunalSkatt, 0);
    EXPECT_EQ(deficit.in.kommunalInkomstskatt, 0);
}

// ---- Capital, pension contribution, seafarers, expert tax ----

TEST(SBCurrentKapital, TaxAndDeficitReduction)
{
    struct Row {
        double kapital, skatt, reduktion;
    };
    // An amount under 100 is untaxed, but above that the odd kronor do count: 30 % of 12345 is
    // 3703.5, cut to 3703, not 30 % of 12300. A deficit gives no tax but a reduction of 30 % up to
    // 100000 and 21 % beyond, so 150000 gives 30000 + 10500 = 40500.
    const Row rows[] = {
        {99, 0, 0}, {100, 30, 0}, {12345, 3703, 0}, {-50000, 0, 15000}, {-150000, 0, 40500},
    };
    for (const Row& r : rows) {
        PersonCase p;
        p.in.inkomstAvTjanst = 400000;
        p.in.kapitalinkomst = r.kapital;
        const CSBCurrentOutput& o = p.run();
        EXPECT_EQ(o.kapitalNetto, r.kapital);
        EXPECT_EQ(o.statligSkattKapital, r.skatt) << r.kapital;
        EXPECT_EQ(o.reduktionUnderskottKapital, r.reduktion) << r.kapital;
    }
}

TEST(SBCurrentPensionsavgift, CeilingRoundingAndExemptions)
{
    struct Row {
        const char* what;
        double tjanst, lon, naring;
        double avgift;
    };
    // The contribution is 7 % rounded to a hundred, with an exact half going down: 15000 gives
    // 1050 and thus 1000, while 15100 gives 1057 and thus 1100. The salary uses the ceiling of
    // 25100 first, so a salary share of 21000 leaves room for 4100 of the 7000 that the business
    // income alone would give.
    const Row rows[] = {
        {"7 % of the salary", 300000, 300000, 0, 21000},
        {"an exact half rounds down", 300000, 15000, 0, 1000},
        {"above a half rounds up", 300000, 15100, 0, 1100},
        {"capped at 8.07 income base amounts", 400000, 400000, 0, 25100},
        {"business income fills the room under the cap", 300000, 300000, 100000, 21000 + 4100},
        {"business income alone", 0, 0, 100000, 7000},
        {"income below the lowest basic deduction", 16700, 16700, 0, 0},
    };
    for (const Row& r : rows) {
        PersonCase p;
        p.in.inkomstAvTjanst = r.tjanst;
        p.in.pensionsgrundandeLon = r.lon;
        p.in.aktivNaringsverksamhet = r.naring;
        p.in.pensionsgrundandeNaring = r.naring;
        p.in.avgiftFlagga1 = 1; // keep the business contributions out of the picture
        EXPECT_EQ(p.run().allmanPensionsavgift, r.avgift) << r.what;
    }

    PersonCase old;
    old.in.personnummer = "370101-1234";
    old.in.inkomstAvTjanst = old.in.pensionsgrundandeLon = 300000;
    EXPECT_EQ(old.run().allmanPensionsavgift, 0) << "born in the older limit year";
    // The salary part is still computed for a person who is exempt; the exemption clears the total
    // and not this partial amount. Code that needs the charge must read allmanPensionsavgift.
    EXPECT_EQ(old.out.pensionsavgiftLon, 21000);
}

TEST(SBCurrentSjoinkomst, DeductionAndReduction)
{
    struct Row {
        int narfart, helAr;
        double dagar, avdrag, reduktion;
    };
    // A whole year gives the full amounts and otherwise they are prorated by days: 36000 x 100 /
    // 365 = 9863 is cut to 9800, while 14000 x 100 / 365 = 3835.6 is cut to 3835. The deduction is
    // thus truncated to hundreds and the reduction to kronor. 365 days must match the whole-year
    // flag.
    const Row rows[] = {{1, 1, 0, 35000, 9000}, {0, 1, 0, 36000, 14000}, {0, 0, 100, 9800, 3835}, {1, 0, 365, 35000, 9000}};
    for (const Row& r : rows) {
        PersonCase p;
        p.in.sjoinkomst = 1;
        p.in.sjoinkomstNarfart = r.narfart;
        p.in.sjoinkomstHelAr = r.helAr;
        p.in.sjoinkomstDagar = r.dagar;
        p.in.inkomstAvTjanst = 400000;
        const CSBCurrentOutput& o = p.run();
        EXPECT_EQ(p.in.sjoinkomstAvdrag, r.avdrag);
        EXPECT_EQ(p.in.sjoinkomstSkattereduktion, r.reduktion);
        // 11700 suits every row, since even 400000 - 36000 is above 312200, where the basic
        // deduction has reached its lowest value.
        EXPECT_EQ(o.beskattningsbarForvarvsinkomst, 400000 - 11700 - r.avdrag);
        EXPECT_EQ(o.summaSkattereduktioner, r.reduktion);
    }
}

TEST(SBCurrentExpertskatt, QuarterOfTheSalaryIsExempt)
{
    PersonCase p;
    p.in.expertskatt = 1;
    p.in.inkomstAvTjanst = 400000;
    const CSBCurrentOutput& o = p.run();
    EXPECT_EQ(o.expertskattFriDel, 100000);
    EXPECT_EQ(p.in.skattepliktigTjanst, 300000);
    EXPECT_EQ(o.taxeradForvarvsinkomst, 300000);
    // The exempt quarter is removed before the cap on the basic deduction is set, so the cap
    // follows the taxable 300000 and not the full salary.
    EXPECT_EQ(o.grundavdragTak, 300000);
}

// ---- Wealth tax ----

TEST(SBCurrentFormogenhet, FreeAmountSharesAndNetting)
{
    PersonCase single; // an income that keeps the limitation rule out
    single.in.inkomstAvTjanst = 300000;
    // The odd 500 adds no tax: 1.5 % of the 500000 above the free amount of 1500000 is 7500, while
    // 500500 would give 7507.5.
    single.in.formogenhetEgen = 2000500;
    EXPECT_EQ(single.run().formogenhetsskatt1, 7500);

    PersonCase joint; // jointly taxed: the higher free amount, the tax split by the shares
    joint.in.inkomstAvTjanst = 300000;
    joint.in.ensamstaende = 0;
    joint.in.formogenhetEgen = 2000000;
    // The fortunes are added before the free amount is taken: 4000000 - 3000000 leaves 1000000,
    // taxed at 1.5 % = 15000, and equal shares then carry 7500 each.
    joint.in.formogenhetAndel2 = 2000000;
    const CSBCurrentOutput& o = joint.run();
    EXPECT_EQ(joint.in.formogenhetFribelopp, 3000000);
    EXPECT_EQ(o.formogenhetsskattTotal, 15000);
    EXPECT_EQ(o.formogenhetsskatt1, 7500);
    EXPECT_EQ(o.formogenhetsskatt2, 7500);
    EXPECT_EQ(o.formogenhetOverFribelopp, 1000000);

    struct Row {
        double egen, andel2, andel3;
        double f1, f2, f3;
    };
    // In the first three rows the deficits of the other two shares are taken from the own fortune,
    // even where the second share has wealth, as in the second row: 1000000 - 300000 = 700000
    // while 200000 is left untouched. A share in deficit is itself reported as zero.
    const Row netting[] = {
        {1000000, -300000, 0, 700000, 0, 0},
        {1000000, 200000, -300000, 700000, 200000, 0},
        {1000000, -300000, -200000, 500000, 0, 0},
        {-100000, 500000, 50000, 0, 450000, 50000},
    };
    for (const Row& r : netting) {
        PersonCase p;
        p.in.formogenhetEgen = r.egen;
        p.in.formogenhetAndel2 = r.andel2;
        p.in.formogenhetAndel3 = r.andel3;
        p.run();
        EXPECT_EQ(p.out.formogenhet1, r.f1) << r.egen << " " << r.andel2 << " " << r.andel3;
        EXPECT_EQ(p.out.formogenhet2, r.f2);
        EXPECT_EQ(p.out.formogenhet3, r.f3);
    }
}

// ---- Accumulated income and the limitation rule ----

// Taxable income 600000 of which 200000 accumulated over five years, with 300000 in each earlier
// year: state tax 65770 without and 58800 with the relief.
PersonCase accumulatedIncome()
{
    // The salary less the lowest deduction of 11700 gives the taxable 600000. The case is returned
    // before any run, so callers can change single fields and still start from unprocessed input.
    PersonCase p;
    p.in.inkomstAvTjanst = 611700;
    p.in.inkomstAttFordela = 200000;
    p.in.fordelningsArBakat = 5;
    p.in.tidigareBeskattningsbarInkomst1 = p.in.tidigareBeskattningsbarInkomst2 = 300000;
    p.in.tidigareBeskattningsbarInkomst3 = p.in.tidigareBeskattningsbarInkomst4 = 300000;
    return p;
}

TEST(SBCurrentAckumulerad, ReliefOverFiveYears)
{
    PersonCase p = accumulatedIncome();
    const CSBCurrentOutput& o = p.run();
    EXPECT_EQ(o.antalFordelningsar, 5);
    EXPECT_EQ(o.fordelningsbelopp, 200000);
    // Tax on the 400000 left without the distributed amount: 20 % of 94000.
    EXPECT_EQ(o.statligSkattUtanFordelning, 18800);
    EXPECT_EQ(o.genomsnittsinkomst, 334200); // (400000 + 4 x 300000) / 5, shifted by 306000 - 291800
    // One fifth of the amount, 40000, is laid on top of the average income: tax on 374200 is 13640
    // and on 334200 it is 5640, a difference of 8000. Five such years make 40000, and 18800 +
    // 40000 = 58800 is 6970 below the ordinary 65770.
    EXPECT_EQ(o.skattPerFordelningsar, 8000);
    EXPECT_EQ(o.skattAckumuleradInkomst, 40000);
    EXPECT_EQ(o.ackumuleradSankning, 6970);
    EXPECT_EQ(o.ackumuleradBeraknad, 1);
    EXPECT_EQ(o.statligSkattForvarv, 58800);
    // The bracket parts belong to the taxable income, not to the income without the distributed
    // amount that the relief taxed on the way.
    EXPECT_EQ(o.statligSkattNedre, 30920);
    EXPECT_EQ(o.statligSkattOvre, 34850);
}

TEST(SBCurrentAckumulerad, NotApplicable)
{
    struct Row {
        const char* what;
        double attFordela, bakat, inkomst;
    };
    // Each row breaks one condition and keeps the others. The last salary gives a taxable 355999
    // after the deduction of 11700, one krona short of 306000 + 50000.
    const Row rows[] = {
        {"below 50000 to distribute", 49999, 5, 611700},
        {"no distribution years", 200000, 0, 611700},
        {"taxable income below the lower threshold + 50000", 200000, 5, 355999 + 11700},
    };
    for (const Row& r : rows) {
        PersonCase p = accumulatedIncome();
        p.in.inkomstAttFordela = r.attFordela;
        p.in.fordelningsArBakat = r.bakat;
        p.in.inkomstAvTjanst = r.inkomst;
        EXPECT_EQ(p.run().ackumuleradBeraknad, 0) << r.what;
    }
}

// A single person with a low income and a large fortune: taxes above 60 % of the income.
PersonCase wealthyLowIncome()
{
    PersonCase p;
    p.in.inkomstAvTjanst = 100000;
    p.in.formogenhetEgen = 20000000;
    return p;
}

TEST(SBCurrentBegransning, WealthTaxReducedToTheLimit)
{
    PersonCase p = wealthyLowIncome();
    const CSBCurrentOutput& o = p.run();
    ASSERT_EQ(o.beskattningsbarForvarvsinkomst, 71000);
    // 22010 is 31 % of 71000 and 277500 is 1.5 % of the 18500000 above the free amount. The church
    // fee is not part of the taxes that the rule compares.
    EXPECT_EQ(o.begransningSummaSkatt, 22010 + 277500);
    EXPECT_NEAR(o.begransningTak, 42600, 1e-9);
    EXPECT_EQ(o.begransningMaxFormogenhetsskatt, 138750);
    // The taxes exceed the limit by 299510 - 42600 = 256910, but the reduction stops at half the
    // wealth tax. The 160760 that remains is therefore still above the limit.
    EXPECT_EQ(o.begransningSankningFormogenhetsskatt, 138750); // at most half the wealth tax
    EXPECT_EQ(o.begransningFormogenhetsskattFore, 277500);
    EXPECT_EQ(o.begransningFormogenhetsskattEfter, 138750);
    EXPECT_EQ(o.begransningSkattEfter, 138750 + 22010);
    EXPECT_EQ(o.begransningSankningAvrundad, 138750);
    EXPECT_EQ(o.begransningBeraknad, 1);
    EXPECT_EQ(o.formogenhetsskatt1, 138750);
}

TEST(SBCurrentBegransning, ModeOneLeavesTheRuleOut)
{
    // The same person as in the test above, so the full 277500 shows that the mode and not the
    // input switches the rule off. Its result fields must stay zero instead of holding a trial
    // calculation.
    PersonCase p = wealthyLowIncome();
    const CSBCurrentOutput& o = p.run(CSBCurrent::ModeUtanBegransning);
    EXPECT_EQ(o.begransningBeraknad, 0);
    EXPECT_EQ(o.begransningSankningFormogenhetsskatt, 0);
    EXPECT_EQ(o.begransningFormogenhetsskattEfter, 0);
    EXPECT_EQ(o.begransningSkattEfter, 0);
    EXPECT_EQ(o.formogenhetsskatt1, 277500);
}

TEST(SBCurrentBegransning, WithAccumulatedIncomeTheLowerTaxWins)
{
    // Both reliefs apply (the household's taxes are far above 60 % of its income); the one that
    // leaves the lower tax is kept.
    struct Row {
        const char* what;
        double egen, andel2;
        int ackumulerad, begransning;
        double statligSkatt, formogenhetsskatt;
    };
    // In the first row the household tax is 1.5 % of 8600000 = 129000, of which the own share of
    // 100000 in 10100000 is 1277. In the second the tax is 1.5 % of 100000 = 1500, halved to 750.
    // State and wealth tax there end at 750, against 58800 + 1500 with the other relief.
    const Row rows[] = {
        // Own wealth small beside the household's: the limitation rule reduces little.
        {"accumulated-income relief", 100000, 10000000, 1, 0, 58800, 1277},
        // Own wealth alone: the rule takes all the state tax and half the wealth tax.
        {"limitation rule", 1600000, 0, 0, 1, 0, 750},
    };
    for (const Row& r : rows) {
        PersonCase p = accumulatedIncome();
        p.in.kyrkoavgiftSats = 0;
        // Lifts the household's taxes over the limit, 60 % of 600000 = 360000. In the second row
        // the own municipal, state and wealth tax, 186000 + 65770 + 1500, would not reach it.
        p.in.begransningPerson1KommunalSkatt = 500000;
        p.in.formogenhetEgen = r.egen;
        p.in.formogenhetAndel2 = r.andel2;
        const CSBCurrentOutput& o = p.run();
        EXPECT_EQ(o.ackumuleradBeraknad, r.ackumulerad) << r.what;
        EXPECT_EQ(o.begransningBeraknad, r.begransning) << r.what;
        EXPECT_EQ(o.statligSkattForvarv, r.statligSkatt) << r.what;
        EXPECT_EQ(o.formogenhetsskatt1, r.formogenhetsskatt) << r.what;
    }
}

// ---- Property tax ----

TEST(SBCurrentFastighetsskatt, RateOfEachKind)
{
    struct Row {
        double CSBCurrentInput::*field;
        double tax;
    };
    // The same value runs through each field, so the tax reveals the rate: 1 % gives 12345, 0.5 %
    // gives 6172, 0.25 % gives 3086 and 1.7 % gives 20987, each with the decimals dropped.
    const Row rows[] = {
        {&CSBCurrentInput::taxeringsvardeSmahus, 12345},       {&CSBCurrentInput::taxeringsvardeSmahusNedsatt, 6172},
        {&CSBCurrentInput::taxeringsvardeUtlandsbostad, 12345}, {&CSBCurrentInput::taxeringsvardeHyreshus, 6172},
        {&CSBCurrentInput::taxeringsvardeHyreshusNedsatt, 3086}, {&CSBCurrentInput::taxeringsvardeIndustri, 6172},
        {&CSBCurrentInput::taxeringsvardeLokaler, 12345},      {&CSBCurrentInput::taxeringsvardeVattenkraft, 20987},
        {&CSBCurrentInput::taxeringsvardeVattenkraft2, 20987},
    };
    PersonCase all;
    for (const Row& r : rows) {
        PersonCase p;
        p.in.*r.field = 1234567;
        all.in.*r.field = 1234567;
        EXPECT_EQ(p.run().fastighetsskatt, r.tax);
    }
    all.run();
    // Each kind is cut to whole kronor before the sum, which is 100611. Adding first and cutting
    // once would give 100617.
    EXPECT_EQ(all.out.fastighetsskatt, 12345 * 3 + 6172 * 3 + 3086 + 20987 * 2);
    EXPECT_EQ(all.out.taxeringsvardeSumma, 9 * 1234567.0);
}

TEST(SBCurrentFastighetsskatt, IncomeRelatedReduction)
{
    struct Row {
        const char* what;
        double taxeringsvarde, agarandel, taxenhetAndel, typ, inkomst;
        double reduktion;
    };
    // The share of the tax unit is applied before the income part and the owner's share after it.
    // Half a unit gives 20000 x 50 % - 4000 = 6000, while half ownership gives (20000 - 4000) x 50
    // % = 8000. The caps of 30000 and 15000 apply before the subtraction, of which at least 2800
    // is made, so the highest results are 27200 and 12200.
    const Row rows[] = {
        {"1 % of 2000000 less 4 % of the income", 2000000, 100, 100, 1, 100000, 16000},
        {"at least 2800 is kept", 2000000, 100, 100, 1, 0, 17200},
        {"0.5 % and a cap of 15000 for other kinds", 4000000, 100, 100, 0, 0, 12200},
        {"the cap of 30000", 5000000, 100, 100, 1, 0, 27200},
        {"own share of the whole value", 1000000, 50, 100, 1, 100000, 8000},
        {"part of a tax unit", 2000000, 100, 50, 1, 100000, 6000},
        {"never a charge", 2000000, 100, 50, 1, 400000, 0},
        {"never a charge for an own share", 1000000, 50, 50, 1, 400000, 0},
    };
    for (const Row& r : rows) {
        PersonCase p;
        CSBCurrent e(&p.in, &p.out);
        p.in.fastighetTaxeringsvarde = r.taxeringsvarde;
        p.in.fastighetAgarandelProcent = r.agarandel;
        p.in.fastighetTaxenhetAndelProcent = r.taxenhetAndel;
        p.in.fastighetTyp = r.typ;
        // The reduction step reads the taxable income and the taxes from the output record, where
        // earlier steps of a run would have put them. Called alone, it needs them set by hand.
        p.out.beskattningsbarForvarvsinkomst = r.inkomst;
        p.out.statligSkattForvarv = 1e6; // room for every reduction
        e.calcSkattereduktion();
        EXPECT_NEAR(p.out.reduktionFastighetsskatt, r.reduktion, 1e-6) << r.what;
        // The entered value covers the owner's part: 1000000 at 50 % stands for a whole of
        // 2000000, and it is that value which is tested against the caps.
        EXPECT_NEAR(p.out.fastighetTaxeringsvardeHel, r.taxeringsvarde * 100 / r.agarandel, 1e-6);
    }
}

// ---- Tax reductions ----

TEST(SBCurrentSkattereduktion, EachReduction)
{
    struct Row {
        const char* what;
        double CSBCurrentInput::*field;
        double value;
        double CSBCurrentOutput::*result;
        double expected;
    };
    using I = CSBCurrentInput;
    using O = CSBCurrentOutput;
    // Each row has one source of reduction, so the single amount, the sum and the used part must
    // agree. 25 % of the union fee and 40 % of 1001 = 400.4 show the rates; the latter loses its
    // decimals.
    const Row rows[] = {
        {"union fee below 400", &I::fackforeningsavgift, 399, &O::reduktionFackforeningsavgift, 0},
        {"union fee of 400", &I::fackforeningsavgift, 400, &O::reduktionFackforeningsavgift, 100},
        {"unemployment fund", &I::aKassaavgift, 1001, &O::reduktionAKassaavgift, 400},
        {"30 % base below 10000", &I::reduktionsunderlag30, 9999, &O::reduktion30Procent, 0},
        {"30 % base of 10000", &I::reduktionsunderlag30, 10000, &O::reduktion30Procent, 3000},
        {"30 % base capped at 100000", &I::reduktionsunderlag30, 250000, &O::reduktion30Procent, 30000},
        {"broadband half above 8000", &I::bredbandKostnad, 12000, &O::reduktionBredband, 2000},
        {"broadband at most 5000", &I::bredbandKostnad, 30000, &O::reduktionBredband, 5000},
        {"broadband below 8000", &I::bredbandKostnad, 7000, &O::reduktionBredband, 0},
    };
    for (const Row& r : rows) {
        PersonCase p;
        CSBCurrent e(&p.in, &p.out);
        p.in.*r.field = r.value;
        // Ample tax, so that the limit on the used part does not hide an error in the reduction
        // itself.
        p.out.statligSkattForvarv = 1e6;
        e.calcSkattereduktion();
        EXPECT_DOUBLE_EQ(p.out.*r.result, r.expected) << r.what;
        EXPECT_DOUBLE_EQ(p.out.summaSkattereduktioner, r.expected) << r.what;
        EXPECT_DOUBLE_EQ(p.out.skattereduktionUtnyttjad, r.expected) << r.what;
    }

    PersonCase share; // half the broadband connection
    CSBCurrent e(&share.in, &share.out);
    share.in.bredbandKostnad = 12000;
    // The share is applied after the threshold: (12000 - 8000) x 50 % = 2000, and half of that is
    // 1000. Halving the cost first would leave 6000, below 8000, and give nothing.
    share.in.bredbandAndelProcent = 50;
    e.calcSkattereduktion();
    EXPECT_EQ(share.out.reduktionBredband, 1000);
}

TEST(SBCurrentSkattereduktion, EnvironmentalInstallations)
{
    struct Row {
        double kostnad;
        int tak10000, tak15000;
        double reduktion;
    };
    // The reduction is 30 % of the cost above 10000, held to the ceiling that the flag selects:
    // 40000 gives 9000, 60000 gives 15000 cut to 10000, and 70000 gives 18000 cut to 15000. With
    // neither flag set there is no reduction at all.
    const Row rows[] = {
        {40000, 1, 0, 9000}, {60000, 1, 0, 10000}, {70000, 0, 1, 15000}, {60000, 0, 0, 0}, {10000, 1, 0, 0},
    };
    for (const Row& r : rows) {
        PersonCase p;
        CSBCurrent e(&p.in, &p.out);
        p.in.miljoinstallationKostnad = r.kostnad;
        p.in.miljoinstallationTak10000 = r.tak10000;
        p.in.miljoinstallationTak15000 = r.tak15000;
        p.out.statligSkattForvarv = 1e6;
        e.calcSkattereduktion();
        EXPECT_DOUBLE_EQ(p.out.reduktionMiljoinstallation, r.reduktion) << r.kostnad;
    }
}

TEST(SBCurrentSkattereduktion, LimitedByTheTaxesExceptStormFelledForest)
{
    PersonCase p;
    CSBCurrent e(&p.in, &p.out);
    p.out.statligSkattForvarv = 1000;
    p.in.kommunalInkomstskatt = 2000;
    p.out.fastighetsskatt = 500;
    p.out.statligSkattKapital = 500;
    p.in.kyrkoavgift = 10000; // fees give no room
    p.in.reduktionsunderlag30 = 100000;
    p.in.reduktionFormogenhetsskatt = 1000;
    p.in.reduktionStormfalldSkog = 700;
    e.calcSkattereduktion();
    // State tax on earned income and on capital, municipal income tax and property tax give the
    // room: 1000 + 500 + 2000 + 500.
    EXPECT_EQ(p.out.skattereduktionUtrymme, 4000);
    EXPECT_EQ(p.out.summaSkattereduktioner, 31000);
    // The ordinary reductions of 30000 + 1000 are cut to the room of 4000, and the 700 for
    // storm-felled forest is then granted on top without needing room.
    EXPECT_EQ(p.out.skattereduktionUtnyttjad, 4700);
    EXPECT_EQ(p.out.skattereduktionEjUtnyttjad, 26300);
}

// ---- Foreign tax ----

struct Taxes {
    double kapital, forvarv, fastighet, kommunal;
};

// Presets the four taxes that the foreign tax step lowers, so it can be called without a run. The
// municipal amount here is the total in the output record, not the income tax in the input that
// limits the reductions.
void setTaxes(PersonCase& p, const Taxes& t)
{
    p.out.statligSkattKapital = t.kapital;
    p.out.statligSkattForvarv = t.forvarv;
    p.out.fastighetsskatt = t.fastighet;
    p.out.kommunalSkatt = t.kommunal;
}

void expectTaxes(const PersonCase& p, const Taxes& t, const char* what)
{
    EXPECT_DOUBLE_EQ(p.out.statligSkattKapital, t.kapital) << what;
    EXPECT_DOUBLE_EQ(p.out.statligSkattForvarv, t.forvarv) << what;
    EXPECT_DOUBLE_EQ(p.out.fastighetsskatt, t.fastighet) << what;
    EXPECT_DOUBLE_EQ(p.out.kommunalSkatt, t.kommunal) << what;
}

TEST(SBCurrentUtlandskSkatt, EnteredCreditTakenInOrderDownToZero)
{
    struct Row {
        const char* what;
        double credit;
        Taxes after;
    };
    const Taxes before{3000, 10000, 2000, 50000};
    // Each credit empties one tax before touching the next. 20000 takes 3000 + 10000 + 2000 and
    // then 5000 of the municipal 50000. Anything left after the last tax is dropped, so no tax
    // goes below zero.
    const Row rows[] = {
        {"within the capital tax", 1000, {2000, 10000, 2000, 50000}},
        {"into the earned-income tax", 5000, {0, 8000, 2000, 50000}},
        {"into the property tax", 14000, {0, 0, 1000, 50000}},
        {"into the municipal tax", 20000, {0, 0, 0, 45000}},
        {"more than every tax", 100000, {0, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        PersonCase p;
        CSBCurrent e(&p.in, &p.out);
        setTaxes(p, before);
        // Split over both entry fields, so the expected result is reached only when the two are
        // added.
        p.in.utlandskAvrakning1 = r.credit / 2;
        p.in.utlandskAvrakning2 = r.credit / 2;
        e.calcUtlandskSkatt();
        expectTaxes(p, r.after, r.what);
        // A credit entered by hand lowers the taxes but does not mark the foreign tax as computed.
        EXPECT_EQ(p.out.utlandskBeraknad, 0);
    }
}

TEST(SBCurrentUtlandskSkatt, ExemptionWithProgression)
{
    PersonCase p;
    // The deduction for 311800 is 30500 - 187 x 100 = 11800, which leaves 300000, below the
    // threshold of 306000. The state tax expected below thus comes entirely from the progression.
    p.in.inkomstAvTjanst = 311800; // taxable 300000: no state tax of its own
    p.in.utlandskInkomst = 200000;
    const CSBCurrentOutput& o = p.run();
    ASSERT_EQ(o.beskattningsbarForvarvsinkomst, 300000);
    // Tax on 500000 is 40770; 300000 / 500000 of it.
    EXPECT_NEAR(o.progressionsTillagg, 24462, 1e-9);
    EXPECT_NEAR(o.statligSkattForvarv, 24462, 1e-9);
    EXPECT_EQ(o.utlandskBeraknad, 1);
    // The bracket parts stay those of the taxable income.
    EXPECT_EQ(o.statligSkattNedre, 0);
    EXPECT_EQ(o.statligSkattOvre, 0);
}

TEST(SBCurrentUtlandskSkatt, CreditMethod)
{
    struct Row {
        const char* what;
        double tjanst, utlandskInkomst, kapitalinkomst, utlandskInkomst2, skatt1, skatt2;
        Taxes before, after;
        double sparrbelopp;
    };
    // For earned income the limit is the foreign share of earned-income and municipal tax: 110000
    // x 100000 / 400000 = 27500 in the first row. Foreign capital income adds its share of the
    // capital tax, so 20000 + 300 = 20300. In the second row the limit of 5000 goes 1000 to the
    // capital tax and 4000 to the earned-income tax; in the third the latter can take just 1000,
    // so the capital tax bears 2500.
    const Row rows[] = {
        {"limit binds: in order", 400000, 100000, 0, 0, 0, 40000,
         {0, 10000, 0, 100000}, {0, 0, 0, 82500}, 27500},
        {"limit binds: capital part against the capital tax", 100000, 20000, 0, 0, 1000, 9000,
         {3000, 10000, 0, 15000}, {2000, 6000, 0, 15000}, 5000},
        {"limit binds: what the earned-income tax cannot take", 100000, 20000, 0, 0, 100, 5000,
         {3000, 1000, 0, 16500}, {500, 0, 0, 16500}, 3500},
        {"one kind within the limit", 100000, 50000, 0, 0, 0, 4000,
         {0, 10000, 0, 30000}, {0, 6000, 0, 30000}, 20000},
        {"both kinds, capital tax smaller than its foreign tax", 100000, 50000, 1000, 1000, 500, 1000,
         {300, 10000, 0, 30000}, {0, 8800, 0, 30000}, 20300},
        {"both kinds within their own taxes", 100000, 50000, 1000, 1000, 200, 1000,
         {300, 10000, 0, 30000}, {100, 9000, 0, 30000}, 20300},
        {"both kinds beyond the earned-income tax", 100000, 100000, 1000, 1000, 200, 12000,
         {300, 10000, 500, 30000}, {0, 0, 0, 28600}, 40300},
    };
    for (const Row& r : rows) {
        PersonCase p;
        CSBCurrent e(&p.in, &p.out);
        p.in.avrakningMetod = 1;
        p.in.inkomstAvTjanst = r.tjanst;
        p.in.utlandskInkomst = r.utlandskInkomst;
        p.in.kapitalinkomst = r.kapitalinkomst;
        p.in.utlandskInkomst2 = r.utlandskInkomst2;
        p.in.utlandskSkatt1 = r.skatt1;
        p.in.utlandskSkatt2 = r.skatt2;
        setTaxes(p, r.before);
        e.calcUtlandskSkatt();
        // This is the ceiling and not the credit taken. With both kinds within their own taxes it
        // is 20300, while the taxes fall by just 200 + 1000.
        EXPECT_DOUBLE_EQ(p.out.avrakningSparrbelopp, r.sparrbelopp) << r.what;
        expectTaxes(p, r.after, r.what);
        EXPECT_EQ(p.out.utlandskBeraknad, 1);
    }
}

} // namespace
