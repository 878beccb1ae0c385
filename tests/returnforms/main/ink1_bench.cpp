// A full recomputation of INK1 (both pages) in a return with 40 attachments: statements of
// earnings and summary attachments (on the program's own KL, SB1 and SB2 pages), K10, K4, FR with
// property units and business forms.

#include "returnforms/main/INK1.h"

#include "returnforms/testing/ReturnData.h"

#include <benchmark/benchmark.h>

namespace {

void fillReturn(returntest::ReturnData& r)
{
    for (int k = 0; k < 10; ++k) {
        const int n = r.attach(535, 1);
        r.set(535000033, 30000 + k, n);
        r.set(535000028, 100, n);
    }
    for (int k = 0; k < 5; ++k) {
        int n = r.attach(540, 1);
        r.text(540000008 + 3 * (k % 4), "X", n);
        r.set(540000077, 1000, n);
        n = r.attach(542, 1);
        r.text(542000090, "X", n);
        r.text(542000093, "X", n);
        r.set(542000078, 500, n);
        n = r.attach(205, 1);
        r.set(205000033, 9000, n);
        n = r.attach(225, 1);
        r.set(225015222, 700, n);
        n = r.attach(265, 1);
        r.text(265000919, "X", n);
        r.text(265000046, k % 2 ? "1994" : "1998", n);
        r.set(265000916, 100000, n);
        r.set(265000130, 50, n);
        n = r.attach(150, 1);
        r.text(150000010, "X", n);
        r.set(150000075, 20000, n);
    }
}

void BM_Ink1FullRecompute(benchmark::State& state)
{
    returntest::ReturnData r;
    fillReturn(r);
    C1_1 page1(&r.list(), ink1::Page1, 1);
    C1_2 page2(&r.list(), ink1::Page2, 1);
    for (auto _ : state) {
        page1.recalculateQuiet();
        page2.recalculateQuiet();
        r.mainWindow.clearRecords();
    }
    if (!r.mainWindow.boxes.empty())
        state.SkipWithError("the recomputation reported an error");
}
BENCHMARK(BM_Ink1FullRecompute)->Unit(benchmark::kMillisecond);

} // namespace
