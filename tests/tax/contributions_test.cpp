// Self-employment contributions, their reductions and the special payroll tax.

#include "tests/tax/PersonCase.h"

#include "kit/tools/Clock.h"

#include <gtest/gtest.h>

namespace {

// Expected contributions in whole kronor. The rows fill the fields by position and all seven are
// doubles, so two values in the wrong order would still compile; keep the field order and the
// brace lists in step.
struct Amounts {
    double sjuk, arbetsskada, arbetsmarknad, allmanLoneavgift, efterlevande, alderspension, foraldra;
};

// Compares exactly, without a tolerance, because each contribution is rounded down to whole kronor
// on its own: 1000 at 9.61 % is 96.1 and is charged as 96. EXPECT lets the remaining amounts be
// compared after one has failed.
void expectAmounts(const CSBCurrentOutput& o, const Amounts& a, const char* what)
{
    EXPECT_EQ(o.sjukforsakringsavgiftBelopp, a.sjuk) << what;
    EXPECT_EQ(o.arbetsskadeavgiftBelopp, a.arbetsskada) << what;
    EXPECT_EQ(o.arbetsmarknadsavgiftBelopp, a.arbetsmarknad) << what;
    EXPECT_EQ(o.allmanLoneavgiftBelopp, a.allmanLoneavgift) << what;
    EXPECT_EQ(o.efterlevandepensionsavgiftBelopp, a.efterlevande) << what;
    EXPECT_EQ(o.alderspensionsavgiftBelopp, a.alderspension) << what;
    EXPECT_EQ(o.foraldraforsakringsavgiftBelopp, a.foraldra) << what;
}

TEST(SBCurrentEgenavgifter, YoungerBandAtDefaultRates)
{
    struct Row {
        const char* what;
        double aktiv, avdrag;
        Amounts amounts;
        double generell, egenavgifter;
    };
    // At 100000 the seven amounts add up to 30710 and the general reduction of 5 % takes 5000,
    // which leaves 25710. At 400000 they add up to 122840; 5 % would be 20000, so the limit of
    // 9000 applies and 113840 remains. At 1000 the rounded amounts are summed, 306, less 50.
    const Row rows[] = {
        {"below 1000: nothing", 999, 0, {0, 0, 0, 0, 0, 0, 0}, 0, 0},
        {"1000 is charged", 1000, 0, {96, 6, 19, 44, 17, 102, 22}, 50, 256},
        {"100000", 100000, 0, {9610, 680, 1910, 4400, 1700, 10210, 2200}, 5000, 25710},
        {"the deduction comes off first", 101000, 1000, {9610, 680, 1910, 4400, 1700, 10210, 2200}, 5000, 25710},
        {"general reduction at most 9000", 400000, 0, {38440, 2720, 7640, 17600, 6800, 40840, 8800}, 9000, 113840},
    };
    for (const Row& r : rows) {
        // Each row gets a fresh case, since a run also writes to its input record, where for
        // instance the sickness rate in use stays behind.
        PersonCase p;
        p.in.aktivNaringsverksamhet = r.aktiv;
        p.in.avdragAktiv = r.avdrag;
        const CSBCurrentOutput& o = p.run();
        expectAmounts(o, r.amounts, r.what);
        EXPECT_EQ(o.generellNedsattning, r.generell) << r.what;
        EXPECT_EQ(o.egenavgifter, r.egenavgifter) << r.what;
        // Without a regional reduction the net total equals the total after the general reduction.
        EXPECT_EQ(o.egenavgifterNetto, r.egenavgifter) << r.what;
        EXPECT_EQ(o.sarskildLoneskatt, 0) << r.what;
        // The amounts shown and the rates in use are copied out; the incomes are restored.
        EXPECT_EQ(o.sjukforsakringsavgiftVisad, r.amounts.sjuk);
        EXPECT_EQ(o.sjukforsakringsavgiftSats, 9.61);
        EXPECT_EQ(p.in.aktivNaringsverksamhet, r.aktiv);
        EXPECT_EQ(p.in.avdragAktiv, r.avdrag);
    }
}

TEST(SBCurrentEgenavgifter, WaitingPeriodRateUpToTheCeiling)
{
    // Ceiling: 39700 x 7.5 x 181 / 365 + 39700 x 1840 / 365 (whole kronor) = 347782.37.
    struct Row {
        double karenstid, aktiv, annan;
        double sjuk, rate;
    };
    // With 3 days and 400000, the first 347782.37 at 7.86 % gives 27335.69 and the other 52217.63
    // at 9.61 % gives 5018.11; the sum, 32353.80, is rounded down once. In the last row the other
    // income leaves 247782.37 of the ceiling: 19475.69 + 5018.11 = 24493.80, charged as 24493.
    const Row rows[] = {
        {0, 100000, 0, 9610, 9.61},
        {3, 100000, 0, 7860, 7.86},
        {30, 100000, 0, 6990, 6.99},
        {3, 400000, 0, 32353, 7.86},      // 7.86 % up to the ceiling, 9.61 % above
        {3, 300000, 100000, 24493, 7.86}, // other qualifying income uses up the ceiling first
    };
    for (const Row& r : rows) {
        PersonCase p;
        p.in.karenstid = r.karenstid;
        p.in.aktivNaringsverksamhet = r.aktiv;
        p.in.sjukpenninggrundandeAnnan = r.annan;
        const CSBCurrentOutput& o = p.run();
        EXPECT_EQ(o.sjukforsakringsavgiftBelopp, r.sjuk) << r.karenstid << " " << r.aktiv;
        EXPECT_EQ(p.in.sjukforsakringsavgift, r.rate) << "the rate in use stays after the run";
        // A lower rate that follows from the waiting period is not counted as deviating, unlike
        // the entered 0.5 in the next test.
        EXPECT_EQ(o.avvikandeAvgiftssatser, 0);
    }
}

TEST(SBCurrentEgenavgifter, ReductionsGeneralRegionalAndUsedElsewhere)
{
    PersonCase regional; // 10 % regional reduction on 100000, spent after the general one
    regional.in.aktivNaringsverksamhet = 100000;
    regional.in.nedsattningProcent = 10;
    const CSBCurrentOutput& o = regional.run();
    EXPECT_EQ(o.regionalNedsattningBerakning, 10000);
    EXPECT_EQ(o.regionalNedsattning, 10000);
    EXPECT_EQ(o.summaNedsattning, 15000);
    EXPECT_EQ(o.egenavgifter, 15710);
    // The 15000 is used up one contribution after another. Sickness 9610, parental 2200, work
    // injury 680 and labour market 1910 take 14400, and the last 600 brings the survivors' pension
    // from 1700 to 1100. The payroll fee and the old-age pension stay whole, and 1100 + 4400 +
    // 10210 gives the net 15710.
    EXPECT_EQ(o.sjukforsakringsavgiftNetto, 0);
    EXPECT_EQ(o.foraldraforsakringsavgiftNetto, 0);
    EXPECT_EQ(o.arbetsskadeavgiftNetto, 0);
    EXPECT_EQ(o.efterlevandepensionsavgiftNetto, 1100);
    EXPECT_EQ(o.allmanLoneavgiftNetto, 4400);
    EXPECT_EQ(o.alderspensionsavgiftNetto, 10210);
    EXPECT_EQ(o.egenavgifterNetto, 15710);

    PersonCase base; // the regional reduction on a base of its own
    base.in.aktivNaringsverksamhet = 100000;
    base.in.nedsattningProcent = 10;
    base.in.nedsattningUnderlag = 50000;
    // 10 % of the entered 50000; the business income of 100000 would have given 10000.
    EXPECT_EQ(base.run().regionalNedsattning, 5000);

    PersonCase used; // the general reduction already used in other businesses
    used.in.aktivNaringsverksamhet = 100000;
    // The two amounts add up to 37080, the limit checked at the end of this test, so no general
    // reduction is left and the full 30710 is charged.
    used.in.nedsattningAnnanVerksamhet1 = 30000;
    used.in.nedsattningAnnanVerksamhet2 = 7080;
    EXPECT_EQ(used.run().generellNedsattning, 0);
    EXPECT_EQ(used.out.egenavgifter, 30710);

    PersonCase entered; // an entered rate other than the default
    entered.in.aktivNaringsverksamhet = 100000;
    // The default is 0.68, which gives 680 on 100000; 0.5 therefore counts as one deviating rate
    // and gives 500.
    entered.in.valdArbetsskadeavgift = 0.5;
    EXPECT_EQ(entered.run().avvikandeAvgiftssatser, 1);
    EXPECT_EQ(entered.out.arbetsskadeavgiftBelopp, 500);

    // The engine reads the record through its pointer at the time of the call, so changing the
    // input between the two calls moves the limit without a new engine.
    CSBCurrent e(&regional.in, &regional.out);
    EXPECT_EQ(e.generellNedsattningTak(), 37080);
    regional.in.nedsattningAnnanVerksamhet1 = 1;
    EXPECT_EQ(e.generellNedsattningTak(), 127800);
}

TEST(SBCurrentLoneskatt, ByBirthYearBandAndFlags)
{
    struct Row {
        const char* what;
        const char* personnummer;
        double aktiv, passiv, premie;
        int flagga1, flagga2, flagga4, dodsbo;
        double egenavgifter, sarskildLoneskatt, sarskildLoneskattForvarv;
    };
    // The full tax is 24.26 % and the reduced one 16.16 %, rounded down: 1000 gives 242.6, charged
    // as 242. The reduced tax goes with contributions of 5210, the old-age pension of 10210 less
    // the general 5000. The last column leaves out the tax on the pension premium and, with flag
    // 2, the tax on the active income.
    const Row rows[] = {
        {"passive income", "650101-1234", 0, 100000, 0, 0, 0, 0, 0, 0, 24260, 24260},
        {"passive income below 1000", "650101-1234", 0, 999, 0, 0, 0, 0, 0, 0, 0, 0},
        {"passive income of 1000", "650101-1234", 0, 1000, 0, 0, 0, 0, 0, 0, 242, 242},
        {"own pension premium", "650101-1234", 0, 0, 10000, 0, 0, 0, 0, 0, 2426, 0},
        {"middle band: old-age pension and the reduced tax", "390101-1234", 100000, 0, 0, 0, 0, 0, 0,
         5210, 16160, 16160},
        {"older band: everything as passive income", "360101-1234", 100000, 0, 0, 0, 0, 0, 0, 0, 24260, 24260},
        {"younger band with flag 2", "650101-1234", 100000, 0, 0, 0, 1, 0, 0, 5210, 16160, 0},
        {"no contributions (flag 4)", "650101-1234", 100000, 0, 0, 0, 0, 1, 0, 0, 24260, 24260},
        {"an estate", "650101-1234", 100000, 0, 0, 0, 0, 0, 1, 0, 24260, 24260},
        {"flag 1: nothing", "650101-1234", 100000, 50000, 0, 1, 0, 0, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        PersonCase p;
        p.in.personnummer = r.personnummer;
        p.in.aktivNaringsverksamhet = r.aktiv;
        p.in.passivNaringsverksamhet = r.passiv;
        p.in.egenPensionsforsakringspremie = r.premie;
        p.in.avgiftFlagga1 = r.flagga1;
        p.in.avgiftFlagga2 = r.flagga2;
        p.in.avgiftFlagga4 = r.flagga4;
        p.in.dodsbo = r.dodsbo;
        const CSBCurrentOutput& o = p.run();
        EXPECT_EQ(o.egenavgifter, r.egenavgifter) << r.what;
        EXPECT_EQ(o.sarskildLoneskatt, r.sarskildLoneskatt) << r.what;
        EXPECT_EQ(o.sarskildLoneskattForvarv, r.sarskildLoneskattForvarv) << r.what;
        EXPECT_EQ(p.in.passivNaringsverksamhet, r.passiv) << r.what << ": restored after the run";
    }
}

TEST(SBCurrentLoneskatt, MiddleBandPaysOnlyTheOldAgePension)
{
    PersonCase p;
    p.in.personnummer = "390101-1234";
    p.in.aktivNaringsverksamhet = 100000;
    const CSBCurrentOutput& o = p.run();
    // Only the old-age pension rate is left in the sum of rates, so the whole general reduction of
    // 5000 comes off that one contribution: 10210 becomes 5210.
    EXPECT_EQ(o.summaAvgiftssatser, 10.21);
    EXPECT_EQ(o.egenavgifterFore, 10210);
    EXPECT_EQ(o.alderspensionsavgiftNetto, 5210);
    EXPECT_EQ(o.sjukforsakringsavgiftNetto, 0);
    EXPECT_EQ(o.egenavgifterNetto, 5210);
}

TEST(SBCurrentBirthYear, Bands)
{
    struct Row {
        const char* personnummer;
        bool fromYngre, foreYngre, senastAldre, aretFore, fodd3637, mellan;
    };
    // 1941 and later is the younger band, 1938 to 1940 the middle one, 1937 and earlier the older
    // one. An empty number counts as younger, and a bare two-digit year is enough. The first two
    // predicates are not opposites: "450101+1234" makes both true, so neither can be replaced by
    // the negation of the other.
    const Row rows[] = {
        {"", true, false, false, false, false, false},
        {"41", true, false, false, false, false, false},
        {"410101-1234", true, false, false, false, false, false},
        {"400101-1234", false, true, false, true, false, true},
        {"380101-1234", false, true, false, false, false, true},
        {"370101-1234", false, true, true, false, true, false},
        {"360101-1234", false, true, true, false, true, false},
        {"450101+1234", true, true, true, false, false, false},
    };
    for (const Row& r : rows) {
        PersonCase p;
        p.in.personnummer = r.personnummer;
        // The predicates answer straight from the personal number; no calculation has to run
        // first.
        const CSBCurrent e(&p.in, &p.out);
        EXPECT_EQ(e.isFoddFromGransYngre(), r.fromYngre) << r.personnummer;
        EXPECT_EQ(e.isFoddForeGransYngre(), r.foreYngre) << r.personnummer;
        EXPECT_EQ(e.isFoddSenastGransAldre(), r.senastAldre) << r.personnummer;
        EXPECT_EQ(e.isFoddAretForeGransYngre(), r.aretFore) << r.personnummer;
        EXPECT_EQ(e.isFodd1936Eller1937(), r.fodd3637) << r.personnummer;
        EXPECT_EQ(e.isFoddMellanGranserna(), r.mellan) << r.personnummer;
    }
}

// The century of a personal number comes from the taxation year, so a person born 1925 is taxed as
// one in any year the program runs: payroll tax on business income, no contributions, no pension fee.
TEST(SBCurrentBirthYear, CenturyDoesNotFollowTodaysDate)
{
    // Seen from 2040, the digits 25 could be read as 2025, which would put the first person in the
    // younger band and charge contributions instead of the payroll tax of 24260.
    kit::FixedClock clock(2040, 6, 1);
    kit::Clock::install(&clock);
    struct Row {
        const char* personnummer;
        double allmanPensionsavgift, egenavgifter, sarskildLoneskatt;
    };
    const Row rows[] = {
        {"250101-1234", 0, 0, 24260}, // 1925: the older band
        {"250101+1234", 0, 0, 24260}, // 1825 ("+")
        {"650101-1234", 7000, 25710, 0},
    };
    for (const Row& r : rows) {
        PersonCase p;
        p.in.personnummer = r.personnummer;
        p.in.aktivNaringsverksamhet = 100000;
        p.in.pensionsgrundandeNaring = 100000;
        const CSBCurrentOutput& o = p.run();
        EXPECT_EQ(o.allmanPensionsavgift, r.allmanPensionsavgift) << r.personnummer;
        EXPECT_EQ(o.egenavgifter, r.egenavgifter) << r.personnummer;
        EXPECT_EQ(o.sarskildLoneskatt, r.sarskildLoneskatt) << r.personnummer;
    }
    // The clock is a local object and must be taken out before it goes out of scope. The loop uses
    // EXPECT, so a failed row does not return from the test before this line.
    kit::Clock::install(nullptr);
}

} // namespace
