// The company and foundation engines of both years: their taxes, the foreign-tax credit, the
// totals, and what the year changes.

#include "tax/CompanyTaxNextYear.h"
#include "tax/FoundationTaxNextYear.h"
#include "tax/PersonTaxNextYear.h"

#include <gtest/gtest.h>

namespace {

// Keeps the input and output records of one company or foundation and makes a new engine over them
// for each run. What a run stores in the input record is therefore still there at the next run of
// the same case, which matters for the foreign-tax credit and the interest dates.
template <class Engine, class In, class Out>
struct EngineCase {
    In in;
    Out out{};

    Out& run()
    {
        Engine(&in, &out).calculate();
        return out;
    }
};

using BolagNu = EngineCase<CBSCurrent, CBSCurrentInput, CBSCurrentOutput>;
using BolagNy = EngineCase<CBSNew, CBSNewInput, CBSNewOutput>;
using StiftelseNu = EngineCase<CSSCurrent, CSSCurrentInput, CSSCurrentOutput>;
using StiftelseNy = EngineCase<CSSNew, CSSNewInput, CSSNewOutput>;

// Runs a check on a company of each year.
template <class Check>
void forBothCompanyYears(Check check)
{
    // The check is called with two different types, so it has to be a generic lambda. Both cases
    // are new at each call, and no row of a table sees what an earlier row stored in its input.
    BolagNu nu;
    check(nu, "current year");
    BolagNy ny;
    check(ny, "next year");
}

// The foundation counterpart. The checks bind the next year's records to references of the current
// year's types, so they read the same fields for both years.
template <class Check>
void forBothFoundationYears(Check check)
{
    StiftelseNu nu;
    check(nu, "current year");
    StiftelseNy ny;
    check(ny, "next year");
}

// ---- Property tax: rates by year, the hydro-power values by kind ----

TEST(CompanyFoundationFastighetsskatt, RatesAndValuesOfEachEngine)
{
    // All six input types bind to the person's input record, so one function can fill them with
    // the same values.
    auto fill = [](CSBCurrentInput& in) {
        in.taxeringsvardeSmahus = 1000000;         // 1 %: 10000
        in.taxeringsvardeHyreshus = 1000000;       // 0.5 % (next year 0.4 %)
        in.taxeringsvardeHyreshusNedsatt = 1000000; // 0.25 % (next year 0.2 %)
        in.taxeringsvardeVattenkraft = 100000;     // 1.7 %: 1700
        in.taxeringsvardeVattenkraft2 = 200000;    // 1.7 %: 3400
    };
    struct Row {
        const char* engine;
        double skatt, summa;
    };
    // The case is taken by value and ends with the call, so the two amounts are copied into the
    // Row. The name stays empty here; the failure messages take it from the expected rows.
    auto result = [&fill](auto c) {
        fill(c.in);
        const CSBCurrentOutput& o = c.run();
        return Row{"", o.fastighetsskatt, o.taxeringsvardeSumma};
    };
    // The person engines are called with a mode, which EngineCase does not pass, so they get small
    // cases of their own with the same run().
    struct PersonNu {
        CSBCurrentInput in;
        CSBCurrentOutput out{};
        CSBCurrentOutput& run() { CSBCurrent(&in, &out).calculate(0); return out; }
    };
    struct PersonNy {
        CSBNewInput in;
        CSBNewOutput out{};
        CSBNewOutput& run() { CSBNew(&in, &out).calculate(0); return out; }
    };
    // An engine that skips a hydro-power value leaves it out of the tax and of the sum of values
    // alike: the company loses 3400 and 200000, the foundation 1700 and 100000.
    const Row expected[] = {
        {"person, current year", 5000 + 2500 + 10000 + 1700 + 3400, 3300000},
        {"person, next year", 4000 + 2000 + 10000 + 1700 + 3400, 3300000},
        {"company, current year: no second hydro-power value", 5000 + 2500 + 10000 + 1700, 3100000},
        {"company, next year", 4000 + 2000 + 10000 + 1700, 3100000},
        {"foundation, current year: no first hydro-power value", 5000 + 2500 + 10000 + 3400, 3200000},
        {"foundation, next year", 4000 + 2000 + 10000 + 3400, 3200000},
    };
    // The order must be that of the expected rows, since the loop pairs the two arrays by index.
    const Row actual[] = {result(PersonNu{}), result(PersonNy{}), result(BolagNu{}),
                          result(BolagNy{}),  result(StiftelseNu{}), result(StiftelseNy{})};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(actual[k].skatt, expected[k].skatt) << expected[k].engine;
        EXPECT_EQ(actual[k].summa, expected[k].summa) << expected[k].engine;
    }
}

// ---- Income taxes ----

TEST(CompanyBolagsskatt, RoundedDownToTenAtTheCompanyRate)
{
    struct Row {
        double inkomst, skatt;
    };
    // An income below 100 bears no tax: 99 would otherwise be rounded to 90 and give 25. Decimals
    // of the tax are dropped, and a loss gives 0 rather than a negative tax.
    const Row rows[] = {
        {99, 0}, {100, 28}, {12345, 3455}, // 12340 x 0.28 = 3455.2
        {-5000, 0},
    };
    for (const Row& r : rows)
        forBothCompanyYears([&r](auto& c, const char* year) {
            c.in.beskattningsbarInkomstBolag = r.inkomst;
            EXPECT_EQ(c.run().bolagsskatt, r.skatt) << year << " " << r.inkomst;
        });
}

TEST(FoundationInkomstskatt, NonProfitDeductionAndTheLimitOf100)
{
    struct Row {
        const char* what;
        std::int32_t ideell;
        double inkomst, skatt;
    };
    // An association deducts 15000 first, and the limit of 100 applies to what remains: 15050
    // leaves 50 and no tax, 25000 leaves 10000 and 2800. A deduction larger than the income gives
    // 0.
    const Row rows[] = {
        {"foundation", 0, 12345, 3455},
        {"foundation below 100", 0, 99, 0},
        {"association taxed on 50", 1, 15050, 0},
        {"association taxed on 10000", 1, 25000, 2800},
        {"association below its deduction", 1, 5000, 0},
    };
    for (const Row& r : rows)
        forBothFoundationYears([&r](auto& c, const char* year) {
            c.in.ideellForening = r.ideell;
            c.in.beskattningsbarInkomstStiftelse = r.inkomst;
            EXPECT_EQ(c.run().stiftelseInkomstskatt, r.skatt) << year << " " << r.what;
        });
}

TEST(FoundationFormogenhetsskatt, FamilyOrdinaryAndExempt)
{
    struct Row {
        const char* what;
        std::int32_t familj, ideell, ingen, ensamstaende;
        double formogenhet, skatt;
    };
    // The 500 at the end of 2000500 is rounded away before the free amount is deducted. The family
    // foundation then pays 500000 x 1.5 % = 7500, and the ordinary one 1975000 x 0.15 % = 2962.5,
    // which keeps its decimals. The exemption in the last row wins over the family rule.
    const Row rows[] = {
        {"family foundation: (2000000 - 1500000) x 1.5 %", 1, 0, 0, 1, 2000500, 7500},
        {"family foundation, free amount fixed whoever fills the person part", 1, 0, 0, 0, 2000500, 7500},
        {"family foundation below the free amount", 1, 0, 0, 1, 1000000, 0},
        {"ordinary: (2000000 - 25000) x 0.15 %", 0, 0, 0, 1, 2000500, 2962.5},
        {"ordinary below its free amount", 0, 0, 0, 1, 20000, 0},
        {"non-profit association", 0, 1, 0, 1, 2000500, 0},
        {"no wealth tax", 1, 0, 1, 1, 2000500, 0},
    };
    for (const Row& r : rows)
        forBothFoundationYears([&r](auto& c, const char* year) {
            c.in.familjestiftelse = r.familj;
            c.in.ideellForening = r.ideell;
            c.in.ingenFormogenhetsskatt = r.ingen;
            c.in.ensamstaende = r.ensamstaende;
            // If this amount were used, a family foundation with 2000500 would pay nothing, so the
            // 7500 in the first rows shows that it is not.
            c.in.formogenhetFribelopp = 3000000; // replaced by the run
            c.in.formogenhetStiftelse = r.formogenhet;
            const CSSCurrentOutput& o = c.run();
            EXPECT_EQ(o.stiftelseFormogenhetsskatt, r.skatt) << year << " " << r.what;
            // No other tax arises from these inputs, so the total must equal the wealth tax.
            EXPECT_EQ(o.summaSkatt, r.skatt) << year << " " << r.what;
        });
}

// ---- Payroll tax, yield tax ----

TEST(CompanyFoundationLoneskatt, FixedRatesAndNoContributions)
{
    forBothCompanyYears([](auto& c, const char* year) {
        // 24.26 % of the pension costs gives 24260.
        c.in.pensionskostnaderBolag = 100000;
        c.in.aktivNaringsverksamhet = 200000; // the person rules of contributions do not run
        const CSBCurrentOutput& o = c.run();
        EXPECT_EQ(o.sarskildLoneskatt, 24260) << year;
        EXPECT_EQ(o.egenavgifter, 0) << year;
    });
    forBothFoundationYears([](auto& c, const char* year) {
        c.in.pensionskostnaderStiftelse = 100000;
        // The foundation has a second base at 17.89 %: 50000 gives 8945, which is added to the
        // 24260 on the pension costs.
        c.in.loneskattUnderlagStiftelse = 50000;
        c.in.aktivNaringsverksamhet = 200000;
        const CSBCurrentOutput& o = c.run();
        EXPECT_EQ(o.sarskildLoneskatt, 24260 + 8945) << year;
        EXPECT_EQ(o.egenavgifter, 0) << year;
    });
}

TEST(CompanyFoundationAvkastningsskatt, BasesRoundedDownTo100)
{
    // 12300 x 15 % + 10000 x 27 %; the person's bases are not the company's or foundation's.
    forBothCompanyYears([](auto& c, const char* year) {
        c.in.avkastningsskattUnderlag15Bolag = 12345;
        c.in.avkastningsskattUnderlag27Bolag = 10099;
        // If this base were counted, it would add 50000 x 15 % = 7500 to the tax.
        c.in.avkastningsskattUnderlag15 = 50000;
        EXPECT_DOUBLE_EQ(c.run().avkastningsskatt, 1845 + 2700) << year;
    });
    forBothFoundationYears([](auto& c, const char* year) {
        c.in.avkastningsskattUnderlag15Stiftelse = 12345;
        c.in.avkastningsskattUnderlag27Stiftelse = 10099;
        // Here the person's base at the higher rate is filled in, which would add 13500.
        c.in.avkastningsskattUnderlag27 = 50000;
        EXPECT_DOUBLE_EQ(c.run().avkastningsskatt, 1845 + 2700) << year;
    });
}

// ---- Broadband reduction capped by the tax ----

TEST(CompanyFoundationBredband, CappedByIncomeTaxAndPropertyTax)
{
    struct Row {
        const char* what;
        double kostnad, inkomst, smahus;
        double reduktion;
    };
    // The reduction is half the cost above 8000, at most 5000, and no more than the income tax and
    // property tax together. A cost of 20000 gives 6000, cut to 5000; with an income of 10000 and
    // a house value of 100000 the taxes are 2800 + 1000, so 3800 remains. A cost of 12000 gives
    // 2000.
    const Row rows[] = {
        {"no tax, no reduction", 20000, 0, 0, 0},
        {"cut to 2800 + 1000", 20000, 10000, 100000, 3800},
        {"at most 5000 a connection", 20000, 100000, 0, 5000},
        {"half the cost above 8000", 12000, 100000, 0, 2000},
    };
    for (const Row& r : rows) {
        forBothCompanyYears([&r](auto& c, const char* year) {
            c.in.bredbandKostnad = r.kostnad;
            c.in.beskattningsbarInkomstBolag = r.inkomst;
            c.in.taxeringsvardeSmahus = r.smahus;
            const CBSCurrentOutput& o = c.run();
            EXPECT_EQ(o.reduktionBredbandBolag, r.reduktion) << year << " " << r.what;
            // The reduction is taken from the final tax, while summaSkatt still holds the taxes
            // before it.
            EXPECT_EQ(o.slutligSkatt, o.summaSkatt - r.reduktion) << year << " " << r.what;
            // The company has a reduction field of its own; the person's field has to stay 0, or
            // the same cost could be counted twice.
            EXPECT_EQ(o.reduktionBredband, 0) << "the person's reduction is not computed";
        });
        forBothFoundationYears([&r](auto& c, const char* year) {
            c.in.bredbandKostnad = r.kostnad;
            c.in.beskattningsbarInkomstStiftelse = r.inkomst;
            c.in.taxeringsvardeSmahus = r.smahus;
            const CSSCurrentOutput& o = c.run();
            EXPECT_EQ(o.reduktionBredbandStiftelse, r.reduktion) << year << " " << r.what;
            EXPECT_EQ(o.slutligSkatt, o.summaSkatt - r.reduktion) << year << " " << r.what;
        });
    }
}

// ---- Foreign-tax credit ----

// Income tax 5000 (17860 x 28 %), yield tax 3000; the foreign income is 75 % of the total, so the
// credit limit is 6000 unless a row changes it.
struct CreditRow {
    // The first nine numbers go into the input record and the last six are expected after the run.
    // foreAvrakning and jamforelse are the tax and comparison tax kept from an earlier run.
    // ejAvraknat is the Swedish tax left after the credits: 8000 - 6000 = 2000 in the first row.
    const char* what;
    double utlandskSkatt, totalInkomst, sparrTidigareKorning, tidigareAr, ovrig;
    double foreAvrakning, jamforelse, manuell, svenskSkatt;
    // results
    double inkomstskatt, avkastningsskatt, sparrbelopp, avrakning, tidigareArEfter, ejAvraknat;
};

// The limit is the Swedish tax times the foreign share of the income, 8000 x 75 / 100 = 6000.
// Credit goes against the income tax first and the rest against the yield tax: 6000 clears the
// 5000 and takes 1000 of the 3000. Carried credit uses the limit before this year's: after 4000
// there is room for 2000, and a carried 7000 is cut to 6000 and leaves none. With stored taxes of
// 8000 and 7000 the credit is 6000 - 1000 = 5000.
const CreditRow kCreditRows[] = {
    {"limit binds: 6000 of 10000, past the income tax into the yield tax",
     10000, 100, 0, 0, 0, 0, 0, 0, 0, 0, 2000, 6000, 6000, 0, 2000},
    {"credit below the income tax", 3000, 100, 0, 0, 0, 0, 0, 0, 0, 2000, 3000, 6000, 3000, 0, 5000},
    {"no foreign tax", 0, 100, 0, 0, 0, 0, 0, 0, 0, 5000, 3000, 6000, 0, 0, 8000},
    // An earlier run's limit must not stand in for a missing total income.
    {"no total income: no limit, no credit", 10000, 0, 6000, 4000, 0, 0, 0, 0, 0, 5000, 3000, 0, 0, 0, 8000},
    {"credit carried from earlier years comes first", 10000, 100, 0, 4000, 0, 0, 0, 0, 0, 0, 2000, 6000, 2000, 4000, 2000},
    {"carried credit is cut to the limit", 10000, 100, 0, 7000, 0, 0, 0, 0, 0, 0, 2000, 6000, 0, 6000, 2000},
    // The stored comparison tax differs from the stored tax: 1000 of the Swedish tax earns no credit.
    {"comparison tax from an earlier run", 10000, 100, 0, 0, 0, 8000, 7000, 0, 0, 0, 3000, 6000, 5000, 0, 2000},
    // Entered Swedish taxes 10000 and 0: limit 7500, all of it against the income tax.
    {"Swedish taxes entered", 10000, 100, 0, 0, 0, 0, 0, 1, 10000, 0, 3000, 7500, 7500, 0, 2500},
    {"a further credit adds to it", 3000, 100, 0, 0, 1000, 0, 0, 0, 0, 1000, 3000, 6000, 3000, 0, 4000},
};

TEST(CompanyUtlandskSkatt, CreditLimitCarriedCreditAndComparisonTax)
{
    for (const CreditRow& r : kCreditRows)
        forBothCompanyYears([&r](auto& c, const char* year) {
            // A reference and not a copy, because the engine writes the limit and the credits back
            // into the input record, where they are read after the run.
            CBSCurrentInput& i = c.in;
            i.beskattningsbarInkomstBolag = 17860;
            i.avkastningsskattUnderlag15Bolag = 20000;
            i.bolagUtlandskInkomst = 75;
            i.bolagUtlandskSkatt = r.utlandskSkatt;
            i.bolagTotalInkomst = r.totalInkomst;
            // A limit left by an earlier run; the row without a total income expects it to be
            // replaced by 0.
            i.bolagSparrbelopp = r.sparrTidigareKorning;
            i.bolagAvrakningTidigareAr = r.tidigareAr;
            i.bolagAvrakningOvrig = r.ovrig;
            i.bolagSkattForeAvrakning = r.foreAvrakning;
            i.bolagSkattJamforelse = r.jamforelse;
            i.bolagAvrakningManuell = r.manuell;
            i.bolagSvenskSkatt = r.svenskSkatt;
            const CBSCurrentOutput& o = c.run();
            EXPECT_EQ(o.bolagsskatt, r.inkomstskatt) << year << " " << r.what;
            EXPECT_EQ(o.avkastningsskatt, r.avkastningsskatt) << year << " " << r.what;
            EXPECT_EQ(i.bolagSparrbelopp, r.sparrbelopp) << year << " " << r.what;
            EXPECT_EQ(i.bolagAvrakning, r.avrakning) << year << " " << r.what;
            EXPECT_EQ(i.bolagAvrakningTidigareAr, r.tidigareArEfter) << year << " " << r.what;
            EXPECT_EQ(i.bolagEjAvraknat, r.ejAvraknat) << year << " " << r.what;
            // The credit has already lowered the two taxes, so the total is their plain sum and
            // must not have it deducted again.
            EXPECT_EQ(o.summaSkatt, r.inkomstskatt + r.avkastningsskatt) << year << " " << r.what;
        });
}

// Both tests share one table, so a change to a row changes what is demanded of the company and the
// foundation engines alike.
TEST(FoundationUtlandskSkatt, SameCreditOnTheFoundationFields)
{
    for (const CreditRow& r : kCreditRows)
        forBothFoundationYears([&r](auto& c, const char* year) {
            CSSCurrentInput& i = c.in;
            // The same bases as for the company, giving income tax 5000 and yield tax 3000, as the
            // results in the table assume.
            i.beskattningsbarInkomstStiftelse = 17860;
            i.avkastningsskattUnderlag15Stiftelse = 20000;
            i.stiftelseUtlandskInkomst = 75;
            i.stiftelseUtlandskSkatt = r.utlandskSkatt;
            i.stiftelseTotalInkomst = r.totalInkomst;
            i.stiftelseSparrbelopp = r.sparrTidigareKorning;
            i.stiftelseAvrakningTidigareAr = r.tidigareAr;
            i.stiftelseAvrakningOvrig = r.ovrig;
            i.stiftelseSkattForeAvrakning = r.foreAvrakning;
            i.stiftelseSkattJamforelse = r.jamforelse;
            i.stiftelseAvrakningManuell = r.manuell;
            i.stiftelseSvenskSkatt = r.svenskSkatt;
            const CSSCurrentOutput& o = c.run();
            EXPECT_EQ(o.stiftelseInkomstskatt, r.inkomstskatt) << year << " " << r.what;
            EXPECT_EQ(o.avkastningsskatt, r.avkastningsskatt) << year << " " << r.what;
            EXPECT_EQ(i.stiftelseSparrbelopp, r.sparrbelopp) << year << " " << r.what;
            EXPECT_EQ(i.stiftelseAvrakning, r.avrakning) << year << " " << r.what;
            EXPECT_EQ(i.stiftelseAvrakningTidigareAr, r.tidigareArEfter) << year << " " << r.what;
            EXPECT_EQ(i.stiftelseEjAvraknat, r.ejAvraknat) << year << " " << r.what;
        });
}

TEST(CompanyUtlandskSkatt, BlockKeptForTheNextRun)
{
    BolagNu c;
    c.in.beskattningsbarInkomstBolag = 17860;
    c.in.avkastningsskattUnderlag15Bolag = 20000;
    c.in.bolagUtlandskInkomst = 75;
    c.in.bolagTotalInkomst = 100;
    c.in.bolagUtlandskSkatt = 10000;
    c.run();
    EXPECT_EQ(c.in.bolagSvenskSkatt, 5000);
    EXPECT_EQ(c.in.bolagSvenskAvkastningsskatt, 3000);
    EXPECT_EQ(c.in.bolagSvenskSkattSumma, 8000);
    // Neither tax was stored before the first run, so the tax before credit and the comparison tax
    // both start at the computed 8000.
    EXPECT_EQ(c.in.bolagSkattForeAvrakning, 8000);
    EXPECT_EQ(c.in.bolagSkattJamforelse, 8000);
    EXPECT_EQ(c.in.bolagAvrakningAret, 6000);

    // The next run over the same record, after the company's tax rose: the comparison tax follows
    // because the two were equal.
    BolagNu again;
    // Only the input record is carried over, with the whole credit block in it; the output starts
    // empty.
    again.in = c.in;
    // Income tax 7000 and yield tax 3000 make 10000, so the limit is 7500. It clears the 7000 and
    // takes 500 of the yield tax, which leaves 2500. Had the comparison tax stayed at 8000, the
    // difference of 2000 would have earned no credit.
    again.in.beskattningsbarInkomstBolag = 25000;
    again.run();
    EXPECT_EQ(again.in.bolagSkattForeAvrakning, 10000);
    EXPECT_EQ(again.in.bolagSkattJamforelse, 10000);
    EXPECT_EQ(again.in.bolagSparrbelopp, 7500);
    EXPECT_EQ(again.out.bolagsskatt, 0);
    EXPECT_EQ(again.out.avkastningsskatt, 2500);
}

// ---- Totals and the year ----

TEST(CompanySlutligSkatt, WhatTheTotalHoldsAndWhatItLeavesOut)
{
    forBothCompanyYears([](auto& c, const char* year) {
        CBSCurrentInput& i = c.in;
        i.beskattningsbarInkomstBolag = 100000;    // 28000
        i.avkastningsskattUnderlag15Bolag = 10000; // 1500
        i.mervardesskattUtgaende = 5000;           // 3000
        i.mervardesskattAvdrag = 2000;
        i.pensionskostnaderBolag = 10000;   // 2426
        i.taxeringsvardeLokaler = 1000000;  // 10000
        i.expansionsfondAvsattning = 10000; // 2800, not in the total
        i.inkomstAvTjanst = 100000;         // person tax, not in the total
        i.bredbandKostnad = 12000;          // 2000
        // A credit entered directly: it is deducted from the final tax together with the broadband
        // reduction and does not lower summaSkatt.
        i.avrakningBolag = 500;
        i.preliminarSkattBolag = 40000;
        const CBSCurrentOutput& o = c.run();
        EXPECT_EQ(o.expansionsfondsskatt, 2800) << year;
        // The person part is still computed: 100000 less the basic deduction of 29000 is 71000,
        // which gives 22010 at 31 % and 710 at 1 %. Neither amount may reach the company's total.
        EXPECT_EQ(o.kommunalSkatt, 22010 + 710) << year;
        EXPECT_EQ(o.summaSkatt, 28000 + 1500 + 3000 + 2426 + 10000) << year;
        // 44926 is the sum checked above. The final tax becomes 42426, and the preliminary 40000
        // leaves 2426 to pay, which equals the payroll tax only by coincidence.
        EXPECT_EQ(o.slutligSkatt, 44926 - 2000 - 500) << year;
        EXPECT_EQ(o.preliminarSkatt, 40000) << year;
        EXPECT_EQ(o.restSkatt, 2426) << year;
        EXPECT_EQ(o.attBetalaPositiv, 1) << year;
    });
}

TEST(FoundationSlutligSkatt, WhatTheTotalHoldsAndWhatItLeavesOut)
{
    forBothFoundationYears([](auto& c, const char* year) {
        CSSCurrentInput& i = c.in;
        i.beskattningsbarInkomstStiftelse = 100000; // 28000
        // The ordinary free amount of 25000 leaves 1000000, taxed at 0.15 %.
        i.formogenhetStiftelse = 1025000;           // 1500
        i.taxeringsvardeLokaler = 1000000;          // 10000
        i.avkastningsskattUnderlag27Stiftelse = 10000; // 2700
        i.pensionskostnaderStiftelse = 10000;       // 2426
        i.loneskattUnderlagStiftelse = 10000;       // 1789
        i.mervardesskattUtgaende = 1000;            // 1000
        i.expansionsfondAvsattning = 10000;         // 2800, not in the total
        i.bredbandKostnad = 12000;                  // 2000
        // Chosen to equal the final tax, 47415 - 2000, so that the balance comes out at exactly 0.
        i.preliminarSkattStiftelse = 45415;
        const CSSCurrentOutput& o = c.run();
        EXPECT_EQ(o.expansionsfondsskatt, 2800) << year;
        EXPECT_DOUBLE_EQ(o.summaSkatt, 1500 + 28000 + 10000 + 2700 + 2426 + 1789 + 1000) << year;
        EXPECT_DOUBLE_EQ(o.slutligSkatt, 47415 - 2000) << year;
        EXPECT_EQ(o.preliminarSkatt, 45415) << year;
        EXPECT_EQ(o.restSkatt, 0) << year;
    });
}

TEST(CompanyFoundationYear, PersonPartByCurrentRulesInterestByTheYear)
{
    // The next-year records carry the current year's person parameters, so the person part gets
    // the current year's basic deduction (29000 on 100000, next year's table gives 29100); only the
    // interest dates follow the engine's year.
    struct Result {
        double grundavdrag;
        RWCString beslutsdatum, basrantaDatum;
    };
    // Each case is passed by value and ends with the call, so the results are copied out, from the
    // output record and from the input record that holds the dates.
    auto run = [](auto c) {
        c.in.inkomstAvTjanst = 100000;
        c.run();
        return Result{c.out.grundavdrag, c.in.beslutsdatumSlutligSkatt, c.in.basrantaDatum};
    };
    const Result results[] = {run(BolagNu{}), run(BolagNy{}), run(StiftelseNu{}), run(StiftelseNy{})};
    // In the order of the results array: current and next year for the company, then the same for
    // the foundation.
    const char* beslut[] = {"20071210", "20081210", "20071210", "20081210"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(results[k].grundavdrag, 29000) << k;
        EXPECT_EQ(results[k].beslutsdatum, beslut[k]) << k;
        // The start date stays in 2007 for the next-year engines too, although their decision date
        // moves to 2008. The test with NextYearEngine gets 20080212 because it empties the field
        // first.
        EXPECT_EQ(results[k].basrantaDatum, "20070212") << k;
    }
}

} // namespace
