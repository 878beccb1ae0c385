// N6 page 1 recomputed with a BN6 and five FN6 attached, followed by the refresh of its N1 (the
// main window recomputes N1's page 1 as the program does).

#include "N6Fixture.h"

#include "returnforms/business/N1.h"

#include <benchmark/benchmark.h>

namespace {

void BM_N6RecalculateWithAppendices(benchmark::State& state)
{
    biztest::N6Return r;
    const int n1 = r.attach(form::N1, 1);
    const int n6 = r.under(form::N6, form::N1, n1);
    const int bn6 = r.under(form::BN6, form::N6, n6);
    r.set(585000055, 100, bn6);
    r.set(585005055, 100, bn6);
    // Fields 005 to 040 are filled in both columns with the shares at 100, so no amount is scaled
    // down.
    for (int no = 5; no <= 40; ++no) {
        r.set(585000000 + no, 1000 + no, bn6);
        r.set(585005000 + no, 2000 + no, bn6);
    }
    for (int k = 0; k < 5; ++k) {
        // Three FN6 hang directly under the N6 and two under its BN6, so both ways of reaching a
        // property appendix are part of the measured work.
        const int fn6 = k < 3 ? r.under(form::FN6, form::N6, n6) : r.under(form::FN6, form::BN6, bn6);
        r.text(590000005, "X", fn6);
        r.set(590000010, 100000 * (k + 1), fn6);
        r.set(590000020, 150000 * (k + 1), fn6);
        r.set(590000041, 100, fn6);
        r.set(590000046, 100, fn6);
        CFN6_1 page(&r.list(), fn6::Page1, fn6);
        // Each FN6 stores its results before the timing starts; the loop at the end measures only
        // the N6 page and the refresh it sets off.
        page.recalculate();
    }
    r.set(150000030, 400000, n1);
    r.mainWindow.pageSetRecalculator = [&](int pageId) {
        // n1:: still names the namespace here although a local int n1 exists, since a name before
        // :: is not looked up as a variable.
        if (pageId != n1::Page1)
            return;
        for (int n = r.list().firstInstance(form::N1); n != 0; n = r.list().nextInstance(form::N1, n)) {
            CN1_1 page(&r.list(), n1::Page1, n);
            page.recalculateQuiet();
        }
    };
    CN6_1 page(&r.list(), n6::Page1, n6);
    for (auto _ : state)
        page.recalculate();
}
BENCHMARK(BM_N6RecalculateWithAppendices)->Unit(benchmark::kMicrosecond);

} // namespace
