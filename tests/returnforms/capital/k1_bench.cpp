// K1's recomputation with 10 and with 40 capital forms attached (K4, K5 and K6 with their K2s, K7,
// K8, K9, K15A and K15B): the cost grows with the attachments.

#include "HomeFixture.h"

#include "returnforms/capital/K1.h"

#include <benchmark/benchmark.h>

namespace {

void fillReturn(captest::HomeReturn& r, int forms)
{
    const int k1 = r.attach(form::K1, 1);
    const int own = r.form().getAttachmentNumber(form::K1, k1);
    const int k4 = r.attach(form::K4, own);
    r.set(k1src::K4Page4Gain, 1000, k4);
    r.set(k1src::K4Gain, 500, k4);
    constexpr int kinds[] = {form::K5, form::K6, form::K7, form::K2, form::K8, form::K9, form::K15A, form::K15B};
    int lastHome = 0;
    for (int k = 1; k < forms; ++k) {
        const int formNo = kinds[k % 8];
        // Each K2 hangs under the K5 or K6 made just before it.
        const int parent = formNo == form::K2 && lastHome != 0 ? lastHome : own;
        const int n = r.attach(formNo, parent);
        switch (formNo) {
        case form::K5: r.set(k1src::K5Gain, 1000 + k, n); lastHome = r.form().getAttachmentNumber(formNo, n); break;
        case form::K6:
            r.set(k1src::K6Choice, k % 3 ? 60 : 40, n);
            r.set(k1src::K6Gain, 200, n);
            r.set(k1src::K6Page2Loss, 90, n);
            lastHome = r.form().getAttachmentNumber(formNo, n);
            break;
        case form::K7: r.set(115000006, 1, n); r.set(k1src::K7Gain, 900, n); break;
        case form::K2: r.set(k1src::K2Amount1, 300, n); break;
        case form::K8: r.set(k1src::K8Gain, 10, n); break;
        case form::K9: r.set(k1src::K9Loss, 20, n); break;
        case form::K15A: r.set(k1src::K15AGain, 30, n); break;
        default: r.set(k1src::K15BGain, 40, n); break;
        }
    }
}

void BM_K1Recompute(benchmark::State& state)
{
    captest::HomeReturn r;
    fillReturn(r, static_cast<int>(state.range(0)));
    CK1_1 page(&r.list(), k1::Page1, r.list().firstInstance(form::K1));
    for (auto _ : state) {
        page.recalculateQuiet();
        r.mainWindow.clearRecords();
    }
    if (!r.mainWindow.boxes.empty())
        state.SkipWithError("the recomputation reported an error");
}
BENCHMARK(BM_K1Recompute)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

} // namespace
