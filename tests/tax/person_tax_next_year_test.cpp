// The person engine of the next income year: its basic deduction, in-work tax credit, property tax,
// contributions and payroll tax, and a side-by-side run against the current year.

#include "tax/PersonTaxNextYear.h"

#include "tests/tax/PersonCase.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr double kNoCap = 1e9;

struct NextPersonCase {
    CSBNewInput in;
    CSBNewOutput out{};

    NextPersonCase() { in.personnummer = "650101-1234"; }

    CSBNewOutput& run(std::int32_t mode = CSBCurrent::ModeNormal)
    {
        CSBNew(&in, &out).calculate(mode);
        return out;
    }
};

// ---- Basic deduction ----

TEST(SBNewGrundavdrag, WholeYearTableAtItsBandEdges)
{
    struct Row {
        double income;
        double expected;
    };
    const Row rows[] = {
        {0, 0},          {16950, 17000},  {17000, 17000},  {17001, 17100},  {40100, 17100},
        {40101, 17200},  {40600, 17200},  {40601, 17300},  {109600, 31000}, {109601, 31100},
        {125699, 31100}, {125700, 31000}, {126699, 31000}, {126700, 30900}, {316699, 12000},
        {316700, 11900}, {1000000, 11900},
    };
    NextPersonCase p;
    CSBNew engine(&p.in, &p.out);
    for (const Row& r : rows)
        EXPECT_EQ(engine.grundavdragFor(r.income, kNoCap, 12), r.expected) << r.income;
}

TEST(SBNewGrundavdrag, PartYearLowestCapAndNoSupplement)
{
    struct Row {
        const char* what;
        double income, cap;
        std::int32_t months, lagsta, tillagg;
        double expected;
    };
    const Row rows[] = {
        // (0.423 - 0.13) x 40300 x 6 / 12 = 5903.95, up to 6000.
        {"half a year", 300000, kNoCap, 6, 0, 0, 6000},
        {"lowest deduction whatever the income", 100000, kNoCap, 12, 1, 0, 11900},
        {"the cap wins", 100000, 5000, 12, 0, 0, 5000},
        {"supplement flag has no effect, whole year", 300000, kNoCap, 12, 0, 1, 13600},
        {"supplement flag has no effect, half a year", 300000, kNoCap, 6, 0, 1, 6000},
    };
    for (const Row& r : rows) {
        NextPersonCase p;
        p.in.lagstaGrundavdrag = r.lagsta;
        p.in.grundavdragTillaggFlagga = r.tillagg;
        EXPECT_EQ(CSBNew(&p.in, &p.out).grundavdragFor(r.income, r.cap, r.months), r.expected) << r.what;
    }
}

// ---- In-work tax credit ----

TEST(SBNewJobbskatteavdrag, BothBandsAndTheirSteps)
{
    // Price base amount 40300: 0.79 P = 31837, 1.59 P = 64077, 2.72 P = 109616,
    // 1.176 P = 47392.8 and 1.816 P = 73184.8.
    struct Row {
        const char* what;
        const char* personnummer;
        const char* gransYngre;
        double arbetsinkomst, grundavdrag, sjoavdrag, manader, kommunalSats;
        double expected;
    };
    const Row rows[] = {
        {"no earned income", "650101-1234", "1942", 0, 0, 0, 12, 31, 0},
        {"below 100 rounds to none", "650101-1234", "1942", 99, 0, 0, 12, 31, 0},
        {"no months", "650101-1234", "1942", 300000, 13600, 0, 0, 31, 0},
        {"younger, first step", "650101-1234", "1942", 30000, 17100, 0, 12, 31, 3999},
        {"younger, second step", "650101-1234", "1942", 100000, 29300, 0, 12, 31, 5012},
        {"younger, top", "650101-1234", "1942", 300000, 13600, 0, 12, 31, 10475},
        {"younger, top, half a year doubles", "650101-1234", "1942", 300000, 13600, 0, 6, 31, 20951},
        {"deduction above the base", "650101-1234", "1942", 10000, 17000, 0, 12, 31, 0},
        {"the seafarer's deduction counts", "650101-1234", "1942", 300000, 13600, 35000, 12, 31, 0},
        {"the municipal rate", "650101-1234", "1942", 30000, 17100, 0, 12, 30, 3870},
        {"older, first step", "410101-1234", "1942", 60000, 20000, 0, 12, 31, 12400},
        {"older, second step", "410101-1234", "1942", 100000, 20000, 0, 12, 31, 15891},
        {"older, top", "410101-1234", "1942", 200000, 20000, 0, 12, 31, 16487},
        {"plus number is older", "410101+1234", "1942", 60000, 20000, 0, 12, 31, 12400},
        // Born 1941 counts as younger against the current year's limit.
        {"1941 against the limit 1941", "410101-1234", "1941", 100000, 20000, 0, 12, 31, 7895},
    };
    for (const Row& r : rows) {
        NextPersonCase p;
        p.in.personnummer = r.personnummer;
        p.in.fodelsearGransYngre = r.gransYngre;
        p.in.arbetsinkomst = r.arbetsinkomst;
        p.in.sjoinkomstAvdrag = r.sjoavdrag;
        p.in.antalManader = r.manader;
        p.in.kommunalSkattesats = r.kommunalSats;
        p.out.grundavdrag = r.grundavdrag;
        EXPECT_EQ(CSBNew(&p.in, &p.out).calcJobbskatteavdrag(), r.expected) << r.what;
    }
}

TEST(SBNewSkattereduktion, CreditCountsAmongTheReductions)
{
    NextPersonCase p;
    p.in.inkomstAvTjanst = 300000;
    p.in.pensionsgrundandeLon = 300000;
    p.in.arbetsinkomst = 300000;
    p.in.fackforeningsavgift = 400;
    const CSBCurrentOutput& o = p.run();
    EXPECT_EQ(o.jobbskatteavdrag, 10475);
    EXPECT_EQ(o.summaSkattereduktioner, 21000 + 100 + 10475);
    EXPECT_EQ(o.skattereduktionUtnyttjad, 31575);
}

TEST(SBNewSkattereduktion, LimitedTaxLiabilityGetsNoCredit)
{
    NextPersonCase p;
    p.in.kommun = "GD";
    p.in.forsamling = "GD";
    p.in.inkomstAvTjanst = 300000;
    p.in.arbetsinkomst = 300000;
    p.in.reduktionFormogenhetsskatt = 500;
    const CSBCurrentOutput& o = p.run();
    EXPECT_EQ(o.jobbskatteavdrag, 0);
    EXPECT_EQ(o.summaSkattereduktioner, 0);
    EXPECT_EQ(o.skattereduktionUtnyttjad, 0);
    EXPECT_EQ(p.in.reduktionFormogenhetsskatt, 0);
}

// ---- Contributions and special payroll tax ----

TEST(SBNewEgenavgifter, HalvedGeneralReductionAndUnreducedPensionContribution)
{
    // Base 200000 at the default rates: 19220, 1360, 3820, 8800, 3400, 20420 and 4400 (61420).
    NextPersonCase p;
    p.in.aktivNaringsverksamhet = 200000;
    const CSBCurrentOutput& o = p.run();
    EXPECT_EQ(o.egenavgifterFore, 61420);
    EXPECT_EQ(o.generellNedsattningBerakning, 4500);
    EXPECT_EQ(o.generellNedsattning, 4500);
    EXPECT_EQ(o.egenavgifter, 56920);
    // The reduction covers the labour-market contribution and 680 of the sickness contribution.
    EXPECT_EQ(o.arbetsmarknadsavgiftNetto, 0);
    EXPECT_EQ(o.sjukforsakringsavgiftNetto, 18540);
    EXPECT_EQ(o.alderspensionsavgiftNetto, 20420);
    EXPECT_EQ(o.egenavgifterNetto, 56920);
}

TEST(SBNewEgenavgifter, GeneralReductionCaps)
{
    struct Row {
        const char* what;
        double aktiv, annan1, annan2;
        double generell;
    };
    const Row rows[] = {
        {"2.5 % of the base", 100000, 0, 0, 2500},
        {"at most 4500", 400000, 0, 0, 4500},
        {"what other businesses used of 18540", 400000, 10000, 5540, 3000},
        {"18540 used elsewhere leaves none", 400000, 18540, 0, 0},
    };
    for (const Row& r : rows) {
        NextPersonCase p;
        p.in.aktivNaringsverksamhet = r.aktiv;
        p.in.nedsattningAnnanVerksamhet1 = r.annan1;
        p.in.nedsattningAnnanVerksamhet2 = r.annan2;
        EXPECT_EQ(p.run().generellNedsattning, r.generell) << r.what;
    }
}

TEST(SBNewEgenavgifter, OldAgePensionContributionIsNotReduced)
{
    // Only the old-age pension contribution is charged (the other entered rates are 0): the
    // current year takes the general reduction off it, the next year does not.
    auto setup = [](CSBCurrentInput& in) {
        in.personnummer = "650101-1234";
        in.aktivNaringsverksamhet = 100000;
        in.valdSjukforsakringsavgift = in.valdArbetsskadeavgift = in.valdArbetsmarknadsavgift = 0;
        in.valdAllmanLoneavgift = in.valdEfterlevandepensionsavgift = in.valdForaldraforsakringsavgift = 0;
    };
    NextPersonCase next;
    setup(next.in);
    PersonCase current;
    setup(current.in);
    EXPECT_EQ(next.run().alderspensionsavgiftNetto, 10210);
    EXPECT_EQ(current.run().alderspensionsavgiftNetto, 10210 - 5000);
}

TEST(SBNewEgenavgifter, SicknessCeilingIsSevenAndAHalfPriceBaseAmounts)
{
    // Ceiling 40300 x 7.5 = 302250 at 7.86 %, the rest at 9.61 %.
    struct Row {
        double aktiv, annan;
        double sjuk;
    };
    const Row rows[] = {
        {100000, 0, 7860},
        {400000, 0, 33150},      // 302250 x 7.86 % + 97750 x 9.61 %
        {300000, 100000, 25290}, // 202250 x 7.86 % + 97750 x 9.61 %
    };
    for (const Row& r : rows) {
        NextPersonCase p;
        p.in.karenstid = 3;
        p.in.aktivNaringsverksamhet = r.aktiv;
        p.in.sjukpenninggrundandeAnnan = r.annan;
        EXPECT_EQ(p.run().sjukforsakringsavgiftBelopp, r.sjuk) << r.aktiv << " " << r.annan;
    }
}

TEST(SBNewLoneskatt, BandRulesAgainstTheCurrentYear)
{
    struct Row {
        const char* what;
        const char* personnummer;
        std::int32_t flagga2;
        double aktiv, passiv;
        // next year, then the current year
        double egenavgifter, sarskild, sarskildForvarv;
        double egenavgifterNu, sarskildNu, sarskildForvarvNu;
    };
    const Row rows[] = {
        // Middle band both years: next year no general reduction on the old-age pension
        // contribution and no payroll tax on the active income (the current year adds 16.16 %).
        {"middle band", "390101-1234", 0, 100000, 50000, 10210, 12130, 12130, 5210, 28290, 28290},
        // Born 1941: younger band now, middle band next year.
        {"born 1941", "410101-1234", 0, 200000, 0, 20420, 0, 0, 52420, 0, 0},
        // Younger band with the second contribution flag: the active income bears the reduced
        // payroll tax instead; next year the part on earned income carries it too, and the
        // old-age pension contribution is charged unreduced.
        {"younger band, flag 2", "650101-1234", 1, 100000, 50000, 10210, 28290, 28290, 5210, 28290, 0},
    };
    for (const Row& r : rows) {
        NextPersonCase next;
        PersonCase current;
        for (CSBCurrentInput* in : {static_cast<CSBCurrentInput*>(&next.in), &current.in}) {
            in->personnummer = r.personnummer;
            in->avgiftFlagga2 = r.flagga2;
            in->aktivNaringsverksamhet = r.aktiv;
            in->passivNaringsverksamhet = r.passiv;
        }
        const CSBCurrentOutput& n = next.run();
        const CSBCurrentOutput& c = current.run();
        EXPECT_EQ(n.egenavgifter, r.egenavgifter) << r.what;
        EXPECT_EQ(n.sarskildLoneskatt, r.sarskild) << r.what;
        EXPECT_EQ(n.sarskildLoneskattForvarv, r.sarskildForvarv) << r.what;
        EXPECT_EQ(c.egenavgifter, r.egenavgifterNu) << r.what;
        EXPECT_EQ(c.sarskildLoneskatt, r.sarskildNu) << r.what;
        EXPECT_EQ(c.sarskildLoneskattForvarv, r.sarskildForvarvNu) << r.what;
    }
}

// ---- The two years side by side ----

// Offset of the first byte where two output records differ, or -1.
long firstDifference(const CSBCurrentOutput& a, const CSBCurrentOutput& b)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    for (std::size_t k = 0; k < sizeof(CSBCurrentOutput); ++k)
        if (pa[k] != pb[k])
            return static_cast<long>(k);
    return -1;
}

struct Difference {
    const char* why;
    double CSBCurrentOutput::*field;
    double current, next;
};

// Runs both years on the same person and checks that the results differ in the listed fields by
// the listed amounts, and in nothing else.
void expectOnlyDifferences(void (*fill)(CSBCurrentInput&), std::initializer_list<Difference> differences,
                           const char* person)
{
    CSBCurrentInput currentIn;
    CSBCurrentOutput current{};
    fill(currentIn);
    CSBCurrent(&currentIn, &current).calculate(CSBCurrent::ModeNormal);

    CSBNewInput nextIn;
    CSBNewOutput next{};
    fill(nextIn);
    CSBNew(&nextIn, &next).calculate(CSBCurrent::ModeNormal);

    CSBCurrentOutput explained = current;
    for (const Difference& d : differences) {
        EXPECT_DOUBLE_EQ(current.*d.field, d.current) << person << ": " << d.why;
        EXPECT_DOUBLE_EQ(next.*d.field, d.next) << person << ": " << d.why;
        explained.*d.field = next.*d.field;
    }
    const long at = firstDifference(explained, next);
    EXPECT_EQ(at, -1) << person << ": an unexplained difference at byte " << at;

    // The interest runs on the year's own dates.
    EXPECT_EQ(currentIn.beslutsdatumSlutligSkatt, "20071210");
    EXPECT_EQ(nextIn.beslutsdatumSlutligSkatt, "20081210");
    EXPECT_EQ(currentIn.betalningsdag, "20080312");
    EXPECT_EQ(nextIn.betalningsdag, "20090312");
}

using O = CSBCurrentOutput;

TEST(SBNewAgainstCurrentYear, Employee)
{
    expectOnlyDifferences(
        [](CSBCurrentInput& in) {
            in.personnummer = "650101-1234";
            in.inkomstAvTjanst = 300000;
            in.pensionsgrundandeLon = 300000;
            in.arbetsinkomst = 300000;
        },
        {
            {"basic-deduction table", &O::grundavdrag, 13000, 13600},
            {"so less taxable income", &O::beskattningsbarForvarvsinkomst, 287000, 286400},
            {"60 % of the taxable income", &O::begransningTak, 172200, 171840},
            {"household tax: the municipal income tax", &O::begransningSummaSkatt, 88970, 88784},
            {"31 % and 1 % of it", &O::kommunalSkatt, 91840, 91648},
            {"31 % and 1 % of it", &O::kommunalSkattOchAvgifter, 91840, 91648},
            {"room: the municipal income tax", &O::skattereduktionUtrymme, 88970, 88784},
            {"the in-work credit: (47392.8 - 13600) x 0.31", &O::jobbskatteavdrag, 0, 10475},
            {"pension contribution and credit", &O::summaSkattereduktioner, 21000, 31475},
            {"all of it fits the room", &O::skattereduktionUtnyttjad, 21000, 31475},
            {"municipal tax and pension contribution", &O::summaSkatt, 112840, 112648},
            {"less the reductions", &O::slutligSkatt, 91840, 81173},
            {"nothing paid in advance", &O::restSkatt, 91840, 81173},
            {"no interest entered", &O::attBetalaEllerFa, 91840, 81173},
        },
        "employee");
}

TEST(SBNewAgainstCurrentYear, SelfEmployedBornInTheYearBetweenTheLimits)
{
    // Born 1941: younger band now (full contributions), middle band next year (only the old-age
    // pension contribution, no general reduction; the credit by the older band's steps).
    const double satser = 9.61 + 0.68 + 1.91 + 4.4 + 1.7 + 10.21 + 2.2;
    expectOnlyDifferences(
        [](CSBCurrentInput& in) {
            in.personnummer = "410101-1234";
            in.aktivNaringsverksamhet = 200000;
            in.pensionsgrundandeNaring = 200000;
            in.arbetsinkomst = 200000;
        },
        {
            {"basic-deduction table", &O::grundavdrag, 23000, 23600},
            {"so less taxable income", &O::beskattningsbarForvarvsinkomst, 177000, 176400},
            {"60 % of the taxable income", &O::begransningTak, 106200, 105840},
            {"household tax: the municipal income tax", &O::begransningSummaSkatt, 54870, 54684},
            {"31 % and 1 % of it", &O::kommunalSkatt, 56640, 56448},
            {"31 % and 1 % of it", &O::kommunalSkattOchAvgifter, 56640, 56448},
            {"only the old-age pension rate", &O::summaAvgiftssatser, satser, 10.21},
            {"only the old-age pension amount", &O::egenavgifterFore, 61420, 20420},
            {"none for the middle band", &O::generellNedsattningBerakning, 9000, 0},
            {"none for the middle band", &O::generellNedsattning, 9000, 0},
            {"none for the middle band", &O::summaNedsattning, 9000, 0},
            {"the old-age pension contribution alone", &O::egenavgifter, 52420, 20420},
            {"reduced by 5180 now, not charged next year", &O::sjukforsakringsavgiftNetto, 14040, 0},
            {"not charged next year", &O::arbetsskadeavgiftNetto, 1360, 0},
            {"not charged next year", &O::efterlevandepensionsavgiftNetto, 3400, 0},
            {"not charged next year", &O::foraldraforsakringsavgiftNetto, 4400, 0},
            {"not charged next year", &O::allmanLoneavgiftNetto, 8800, 0},
            {"the old-age pension contribution alone", &O::egenavgifterNetto, 52420, 20420},
            {"room: the municipal income tax", &O::skattereduktionUtrymme, 54870, 54684},
            {"the in-work credit: (73184.8 - 23600) x 0.31", &O::jobbskatteavdrag, 0, 15371},
            {"pension contribution and credit", &O::summaSkattereduktioner, 14000, 29371},
            {"all of it fits the room", &O::skattereduktionUtnyttjad, 14000, 29371},
            {"municipal tax, contributions, pension contribution", &O::summaSkatt, 123060, 90868},
            {"less the reductions", &O::slutligSkatt, 109060, 61497},
            {"nothing paid in advance", &O::restSkatt, 109060, 61497},
            {"no interest entered", &O::attBetalaEllerFa, 109060, 61497},
        },
        "self-employed born 1941");
}

TEST(SBNewAgainstCurrentYear, RentalBuildingAndEnvironmentalInstallation)
{
    expectOnlyDifferences(
        [](CSBCurrentInput& in) {
            in.personnummer = "650101-1234";
            in.kapitalinkomst = 10000;
            in.taxeringsvardeHyreshus = 1000000;
            in.miljoinstallationKostnad = 30000;
            in.miljoinstallationTak10000 = 1;
        },
        {
            {"0.5 % now, 0.4 % next year", &O::fastighetsskatt, 5000, 4000},
            {"no installation reduction next year", &O::reduktionMiljoinstallation, 6000, 0},
            {"capital tax 3000 and property tax", &O::skattereduktionUtrymme, 8000, 7000},
            {"no installation reduction next year", &O::summaSkattereduktioner, 6000, 0},
            {"no installation reduction next year", &O::skattereduktionUtnyttjad, 6000, 0},
            {"capital tax and property tax", &O::summaSkatt, 8000, 7000},
            {"less the reductions", &O::slutligSkatt, 2000, 7000},
            {"nothing paid in advance", &O::restSkatt, 2000, 7000},
            {"no interest entered", &O::attBetalaEllerFa, 2000, 7000},
        },
        "property owner");
}

} // namespace
