// The housing-cost calculation: page 7's recalculation of a household of two earning adults in a
// house with two loans, with its two runs of the program's own person engine (aim 5 ms); and a
// loan's twelve-year schedule recomputed (aim 0.5 ms).

#include "BokalkFixture.h"

#include "tax/pages/SB.h"

#include <benchmark/benchmark.h>

namespace {

using namespace bokalk;

// Times page 7's recalculation and one loan's schedule on a filled-in return, using the test
// fixture as a plain object inside each benchmark. build() has to run before the pages are used,
// since it supplies the person tax services, both adults, the house and two attached loans. After
// its loop each benchmark reads back results, so a run that computed nothing is reported as an
// error.
class BenchReturn : public bokalktest::BokalkTest {
public:
    // The test base class leaves this pure virtual; without a body the fixture could not be
    // created directly.
    void TestBody() override {}
    void build()
    {
        installPersonTaxServices();
        r.text(Adult1Number, bokalktest::personalNumber("650410", "137").data());
        r.text(Adult2Number, bokalktest::personalNumber("680101", "242").data());
        r.text(Adult1Church, "X");
        r.set(p2(26), 31.5);
        r.set(p2(28), 1.2);
        r.set(p2(41), 32);
        r.set(p3(6), 380000);
        r.set(p3(8), 290000);
        r.set(p3(26), 40000);
        r.set(p3(58), -12000);
        r.text(House, "X");
        r.text(p2(70), "1972");
        r.set(p2(69), 1800000);
        r.set(p2(71), 1);
        const int att = r.form().getAttachmentNumber(form::BOKALK, 1);
        for (int i = 1; i <= 2; ++i) {
            r.attach(form::RAL, att, i);
            // Amounts are 1200000 and 600000.
            loan(i, 1200000.0 / i);
        }
    }
    void loan(int instance, double amount)
    {
        CRAL_1 p(&r.list(), ral::Page, instance);
        p.setFieldValue(ral::Amount, amount);
        p.setFieldValue(ral::Rate, 4.5);
        p.setFieldValue(ral::Term, 40);
        p.setFieldText(ral::LoanDate, "20050415");
        p.setFieldValue(ral::PerYear, 12);
        // One change is reported, after all five inputs are in place.
        p.fieldChanged(ral::PerYear);
    }
};

void BM_SummaryCurrentYearWithTwoTaxRuns(benchmark::State& state)
{
    BenchReturn r;
    r.build();
    // Page 5 sums the loans once, outside the timed loop.
    CBOKALK_5(&r.r.list(), Page5, 1).recalculate();
    CBOKALK_7 page(&r.r.list(), Page7, 1);
    for (auto _ : state)
        page.recalculate();
    if (r.r.get(Page7 * 1000 + 30) <= 0 || r.r.get(Page7 * 1000 + 63) <= 0)
        state.SkipWithError("no tax or no interest");
}
BENCHMARK(BM_SummaryCurrentYearWithTwoTaxRuns)->Unit(benchmark::kMillisecond);

void BM_LoanScheduleOfTwelveYears(benchmark::State& state)
{
    BenchReturn r;
    r.build();
    CRAL_1 page(&r.r.list(), ral::Page, 1);
    for (auto _ : state)
        page.computeSchedule();
    // A year takes three fields 5 apart, so 15 * 11 steps from 2005 to 2016, the twelfth row.
    if (r.r.get(ral::ScheduleFirst + 15 * 11) <= 0)
        state.SkipWithError("no debt in 2016");
}
BENCHMARK(BM_LoanScheduleOfTwelveYears)->Unit(benchmark::kMicrosecond);

} // namespace
