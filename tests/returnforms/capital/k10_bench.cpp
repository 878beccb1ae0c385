// One edit on K10 page 1 (the saved amount 015) with the three page computations it runs, on a
// filled K10 with its changed holdings and a sale on page 3.

#include "ShareFormsFixture.h"

#include "returnforms/capital/K10.h"

#include <benchmark/benchmark.h>

namespace {

void BM_K10Page1Edit(benchmark::State& state)
{
    using namespace k10;
    captest::ShareFormsReturn r;
    const int n = r.attach(form::K10, 1);
    for (const auto& [id, value] : {std::pair{p1(10), 50.0}, {p1(11), 100.0}, {p1(16), 40000.0}, {p1(20), 90000.0},
                                    {p1(905), 10.0}, {p1(907), 100.0}, {p2(20), 3000000.0}, {p3(10), 500000.0},
                                    {p3(11), 100000.0}, {p4(10), 700000.0}, {p4(11), 3000000.0}})
        r.set(id, value, n);
    r.text(p2(7), "X", n);
    CK10_1 page(&r.list(), Page1, n);
    double saved = 0;
    for (auto _ : state) {
        page.setFieldValue(p1(15), saved);
        page.fieldChangedQuiet(p1(15));
        saved = saved == 0 ? 10000 : 0;
        r.mainWindow.clearRecords();
    }
    if (!r.mainWindow.boxes.empty())
        state.SkipWithError("the computation reported an error");
}
BENCHMARK(BM_K10Page1Edit)->Unit(benchmark::kMicrosecond);

} // namespace
