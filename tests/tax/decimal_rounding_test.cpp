// Every rounding of the tax engines gives what decimal arithmetic on the figures gives: each step
// over a grid of amounts and rates, against a reference in whole numbers (kronor, öre, hundredths
// of a per cent) that binary fractions cannot touch.

#include "core/AmountMath.h"
#include "tax/CompanyTaxNextYear.h"
#include "tax/FoundationTaxNextYear.h"
#include "tax/PersonTaxNextYear.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using i64 = std::int64_t;

// floor(a / b) for b > 0, whatever the sign of a.
i64 floorDiv(i64 a, i64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The steps of the person engines, each run on its own over a record pair.
template <class Engine, class In, class Out>
struct Steps : Engine {
    In in;
    Out out{};
    Steps() : Engine(&in, &out) { in.personnummer = "650101-1234"; }
    using Engine::calcAllmanPensionsavgift;
    using Engine::calcFastighetsskatt;
    using Engine::calcFormogenhetsskatt;
    using Engine::calcKapitalskatt;
    using Engine::calcKommunalSkatt;
};
using PersonNu = Steps<CSBCurrent, CSBCurrentInput, CSBCurrentOutput>;
using PersonNy = Steps<CSBNew, CSBNewInput, CSBNewOutput>;

// A rate of r hundredths of a per cent as the engine holds it: per cent with two decimals.
double percent(i64 r) { return static_cast<double>(r) / 100; }

TEST(DecimalRounding, TheRoundingHelpersAgainstWholeNumbers)
{
    // x = a x r / 10000 with a in kronor and r in hundredths of a per cent.
    for (i64 a = 1000; a <= 2000000; a += 997)
        for (i64 r = 1; r <= 10000; r += 37) {
            const double x = static_cast<double>(a) * percent(r) / 100;
            const i64 n = a * r;
            ASSERT_EQ(floorToMultiple(1, x), floorDiv(n, 10000)) << a << " x " << r;
            ASSERT_EQ(floorToMultiple(100, x), floorDiv(n, 1000000) * 100) << a << " x " << r;
            ASSERT_EQ(ceilToMultiple(1, x), -floorDiv(-n, 10000)) << a << " x " << r;
            ASSERT_EQ(floorToMultiple(0, -x), floorDiv(-n, 10000)) << a << " x " << r;
            // Tolerant: floor(x + 0.0005), in units of 0.0001.
            ASSERT_EQ(floorTolerant(x), floorDiv(n + 5, 10000)) << a << " x " << r;
            ASSERT_EQ(roundHalfUp(x), floorDiv(n + 5000 + 5, 10000)) << a << " x " << r;
        }
    // Amounts in öre summed and floored to 100.
    for (i64 ore = -500000; ore <= 500000; ore += 1013) {
        const double x = static_cast<double>(ore) / 100 + 0.1 + 0.2;
        ASSERT_EQ(floorToMultiple(100, x), floorDiv(ore + 30, 10000) * 100) << ore;
    }
    EXPECT_EQ(floorToMultiple(1, 550000 * 30.08 / 100), 165440);
}

// The municipal tax and the fees of both years, in the two municipalities that round the fees
// apart and elsewhere (where they are rounded together and the church fee takes the rest).
TEST(DecimalRounding, MunicipalTaxAndFees)
{
    auto check = [](auto& e, const char* year) {
        for (const char* kommun : {"STOCKHOLM", "Göteborg"}) {
            e.in.kommun = kommun;
            const bool apart = RWCString(kommun) == "STOCKHOLM";
            for (i64 b = 20000; b <= 1500000; b += 1100) // taxable income: whole hundreds
                for (i64 r = 2800, k = 0, g = 6; r <= 3500; r += 29, k = (k + 13) % 250, g = (g + 7) % 60) {
                    e.out.beskattningsbarForvarvsinkomst = static_cast<double>(b);
                    e.in.kommunalSkattesats = percent(r);
                    e.in.kyrkoavgiftSats = percent(k);
                    e.in.begravningsavgiftSats = percent(g);
                    e.calcKommunalSkatt();
                    const i64 burial = b * g / 10000;
                    const i64 church = apart ? b * k / 10000 : b * (k + g) / 10000 - burial;
                    ASSERT_EQ(e.in.kommunalInkomstskatt, b * r / 10000) << year << " " << b << " at " << r;
                    ASSERT_EQ(e.in.begravningsavgift, burial) << year << " " << kommun << " " << b << " at " << g;
                    ASSERT_EQ(e.in.kyrkoavgift, church) << year << " " << kommun << " " << b << " at " << k << "+" << g;
                }
        }
        // An estate's church fee (no basic deduction): 1 680 kr, not 1 679.
        e.in.kommun = "Göteborg";
        e.out.beskattningsbarForvarvsinkomst = 140000;
        e.in.kyrkoavgiftSats = 0.95;
        e.in.begravningsavgiftSats = 0.25;
        e.calcKommunalSkatt();
        EXPECT_EQ(e.in.kyrkoavgift + e.in.begravningsavgift, 1680) << year;
        e.out.beskattningsbarForvarvsinkomst = 550000;
        e.in.kommunalSkattesats = 30.08;
        e.calcKommunalSkatt();
        EXPECT_EQ(e.in.kommunalInkomstskatt, 165440) << year;
    };
    PersonNu nu;
    check(nu, "current year");
    PersonNy ny;
    check(ny, "next year");
}

// Limited tax liability: the earned income (kronor and öre) rounded down to 100 at the rate.
TEST(DecimalRounding, LimitedTaxLiabilityRoundsTheIncomeDownTo100)
{
    PersonNu e;
    e.in.begransatSkattskyldig = 1;
    e.in.kommunalSkattesats = 25;
    for (i64 ore = 10000; ore <= 90000000; ore += 9973) {
        e.in.inkomstAvTjanst = static_cast<double>(ore) / 100 + 0.7;
        e.in.allmannaAvdrag = 0.7;
        e.calcKommunalSkatt();
        ASSERT_EQ(e.in.kommunalInkomstskatt, static_cast<double>(ore / 10000 * 100) * 25 / 100) << ore;
    }
}

// The capital tax, 30 % of the net capital income in kronor and öre, rounded down.
TEST(DecimalRounding, CapitalTax)
{
    PersonNu nu;
    PersonNy ny;
    for (i64 ore = 10000; ore <= 200000000; ore += 7919) {
        nu.out.kapitalNetto = ny.out.kapitalNetto = static_cast<double>(ore) / 100;
        nu.calcKapitalskatt();
        ny.calcKapitalskatt();
        ASSERT_EQ(nu.out.statligSkattKapital, ore * 30 / 10000) << ore;
        ASSERT_EQ(ny.out.statligSkattKapital, ore * 30 / 10000) << ore;
    }
}

// The general pension contribution, 7 % of the income (kronor and öre) rounded down to 100, to the
// nearest 100 by the constructor's 49.99999; and the wealth tax, 1.5 % of the wealth rounded down
// to 1000 above the free amount, rounded down.
TEST(DecimalRounding, PensionContributionAndWealthTax)
{
    PersonNu e;
    e.in.inkomstbasbelopp = 44500;
    for (i64 ore = 2000000; ore <= 30000000; ore += 3301) {
        e.in.pensionsgrundandeLon = static_cast<double>(ore) / 100;
        e.calcAllmanPensionsavgift();
        const i64 s = ore / 10000 * 100; // kronor, rounded down to 100, below the ceiling
        // In units of 0.00001 kr: s x 7 % + 49.99999, rounded down to 100 kr.
        ASSERT_EQ(e.out.pensionsavgiftLon, floorDiv(s * 7 * 1000 + 4999999, 10000000) * 100) << ore;
    }
    e.in.formogenhetEgen = 1;
    for (i64 ore = 150000000; ore <= 2000000000; ore += 99991) {
        e.out.formogenhet1 = static_cast<double>(ore) / 100;
        e.calcFormogenhetsskatt();
        const i64 w = ore / 100000 * 1000 - static_cast<i64>(e.in.formogenhetFribelopp);
        ASSERT_EQ(e.out.formogenhetsskatt1, w > 0 ? w * 15 / 1000 : 0) << ore;
    }
}

// The property tax of a person, a company and a foundation of both years: each value at its rate
// (in hundredths of a per cent), rounded down on its own.
TEST(DecimalRounding, PropertyTaxOfEveryKindAndYear)
{
    struct Rates {
        i64 smahusNedsatt, smahus, utlandsbostad, hyreshus, hyreshusNedsatt, lokaler, industri, vattenkraft;
    };
    const Rates now{50, 100, 100, 50, 25, 100, 50, 170}, next{50, 100, 100, 40, 20, 100, 50, 170};
    auto check = [](CSBCurrentInput& in, CSBCurrentOutput& out, auto run, const Rates& r, bool hydro, bool hydro2,
                    const char* what) {
        for (i64 v = 100000; v <= 50000000; v += 33331) {
            const i64 w[] = {v, v + 7, v + 19, v + 31, v + 43, v + 57, v + 71, v + 89, v + 97};
            in.taxeringsvardeSmahusNedsatt = static_cast<double>(w[0]);
            in.taxeringsvardeSmahus = static_cast<double>(w[1]);
            in.taxeringsvardeUtlandsbostad = static_cast<double>(w[2]);
            in.taxeringsvardeHyreshus = static_cast<double>(w[3]);
            in.taxeringsvardeHyreshusNedsatt = static_cast<double>(w[4]);
            in.taxeringsvardeLokaler = static_cast<double>(w[5]);
            in.taxeringsvardeIndustri = static_cast<double>(w[6]);
            in.taxeringsvardeVattenkraft2 = static_cast<double>(w[7]);
            in.taxeringsvardeVattenkraft = static_cast<double>(w[8]);
            run();
            const i64 expected = w[0] * r.smahusNedsatt / 10000 + w[1] * r.smahus / 10000 +
                                 w[2] * r.utlandsbostad / 10000 + w[3] * r.hyreshus / 10000 +
                                 w[4] * r.hyreshusNedsatt / 10000 + w[5] * r.lokaler / 10000 +
                                 w[6] * r.industri / 10000 + (hydro2 ? w[7] * r.vattenkraft / 10000 : 0) +
                                 (hydro ? w[8] * r.vattenkraft / 10000 : 0);
            ASSERT_EQ(out.fastighetsskatt, expected) << what << " " << v;
        }
    };
    PersonNu pnu;
    check(pnu.in, pnu.out, [&] { pnu.calcFastighetsskatt(); }, now, true, true, "person, current year");
    PersonNy pny;
    check(pny.in, pny.out, [&] { pny.calcFastighetsskatt(); }, next, true, true, "person, next year");
    CBSCurrentInput bi;
    CBSCurrentOutput bo{};
    CBSCurrent bnu(&bi, &bo);
    check(bi, bo, [&] { bnu.calcFastighetsskatt(); }, now, true, false, "company, current year");
    CBSNewInput bni;
    CBSNewOutput bno{};
    CBSNew bny(&bni, &bno);
    check(bni, bno, [&] { bny.calcFastighetsskatt(); }, next, true, false, "company, next year");
    CSSCurrentInput si;
    CSSCurrentOutput so{};
    CSSCurrent snu(&si, &so);
    check(si, so, [&] { snu.calcFastighetsskatt(); }, now, false, true, "foundation, current year");
    CSSNewInput sni;
    CSSNewOutput sno{};
    CSSNew sny(&sni, &sno);
    check(sni, sno, [&] { sny.calcFastighetsskatt(); }, next, false, true, "foundation, next year");
}

// The income tax of a company and a foundation (the income rounded down to ten, tolerantly at the
// rate) and their special payroll tax on pension costs and salaries.
TEST(DecimalRounding, CompanyAndFoundationTaxes)
{
    CBSCurrentInput bi;
    CBSCurrentOutput bo{};
    CBSCurrent company(&bi, &bo);
    CSSCurrentInput si;
    CSSCurrentOutput so{};
    CSSCurrent foundation(&si, &so);
    for (i64 ore = 10000; ore <= 500000000; ore += 10007) {
        const double amount = static_cast<double>(ore) / 100;
        const i64 tens = ore / 1000 * 10;
        bi.beskattningsbarInkomstBolag = amount;
        company.calcBolagsskatt();
        ASSERT_EQ(bo.bolagsskatt, floorDiv(tens * 2800 + 5, 10000)) << ore;
        si.beskattningsbarInkomstStiftelse = amount;
        foundation.calcStiftelseskatt();
        ASSERT_EQ(so.stiftelseInkomstskatt, floorDiv(tens * 2800 + 5, 10000)) << ore;
        bi.pensionskostnaderBolag = amount;
        company.calcEgenavgifterOchLoneskatt();
        ASSERT_EQ(bo.sarskildLoneskatt, ore * 2426 / 1000000) << ore;
        si.pensionskostnaderStiftelse = amount;
        si.loneskattUnderlagStiftelse = amount;
        foundation.calcEgenavgifterOchLoneskatt();
        ASSERT_EQ(so.sarskildLoneskatt, ore * 2426 / 1000000 + ore * 1789 / 1000000) << ore;
    }
}

} // namespace
