// The property-tax unit forms: a BUFS with all 22 rows filled recalculated (classes, period split,
// totals; aim 2 ms); INK1 collecting ten attached instances of each unit form (aim 2 ms).

#include "returnforms/appendices/BUF.h"

#include "returnforms/testing/ReturnData.h"

#include <benchmark/benchmark.h>

namespace {

const char* const kYears[] = {"1990", "1998", "2003", ""};
const char* const kPeriods[] = {"", "20050701-20061231", "20060101-20060630", "050101-061231"};

// Fills every row with a year, an amount, a share of 0.5 and a period. Amounts run from 100 000 to
// 2 200 000. Years and periods rotate with the same index, so the four pairs repeat, among them a
// row without a period, one without a year and both date lengths.
void fillBufs(returntest::ReturnData& r, int n)
{
    constexpr int S = 560000000;
    for (int k = 0; k < 22; ++k) {
        const int a = buf::ClassRows[k];
        r.text(S + a - 1, kYears[k % 4], n);
        r.set(S + a, 100000.0 * (k + 1), n);
        r.set(S + a + 1, 0.5, n);
        r.text(S + a + 2, kPeriods[k % 4], n);
    }
}

void BM_BufsWithAllRows(benchmark::State& state)
{
    returntest::ReturnData r;
    const int n = r.attach(560, 1);
    fillBufs(r, n);
    // Built outside the loop, so only the recalculation is timed.
    CBUFS_1 page(&r.list(), 560000, n);
    for (auto _ : state)
        page.recalculateQuiet();
    // Checked after the loop, so a run that calculated nothing fails instead of reporting a good
    // time.
    if (r.get(560000146, n) <= 0 || r.get(560000148, n) <= 0)
        state.SkipWithError("no totals");
}
BENCHMARK(BM_BufsWithAllRows)->Unit(benchmark::kMillisecond);

void BM_CollectTenOfEachUnit(benchmark::State& state)
{
    returntest::ReturnData r;
    for (int i = 0; i < 10; ++i) {
        for (const int formNo : {560, 565, 570, 575, 580}) {
            const int n = r.attach(formNo, 1);
            const int base = formNo * 1000000;
            // Totals are written straight into the data, which keeps the unit forms' own
            // calculations out of the measurement.
            r.set(base + 146, 1000, n);
            r.set(base + 147, 500, n);
            r.set(base + 76, 700, n);
        }
    }
    CVtForm ink1(&r.list(), 102000, 1);
    for (auto _ : state)
        ink1.collectPropertyUnits(102);
    // Ten BUFS at 1 000 each. The loop collects many times, so exactly 10 000 also shows that
    // repeated runs do not add up.
    if (r.get(102000080) != 10000)
        state.SkipWithError("BUFS not collected");
}
BENCHMARK(BM_CollectTenOfEachUnit)->Unit(benchmark::kMillisecond);

} // namespace
