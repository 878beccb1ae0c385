// N2's result chain on page 2 as its recalculations run it (without the deduction question), with
// an N6, an account schedule and a typed deduction on the return.

#include "BusinessFixture.h"

#include "returnforms/business/N2.h"

#include <benchmark/benchmark.h>

namespace {

void BM_N2ChainNoQuestion(benchmark::State& state)
{
    biztest::BusinessReturn r;
    const int n2 = r.attach(form::N2, 1);
    const int own = r.form().getAttachmentNumber(form::N2, n2);
    const int n6 = r.attach(form::N6, own);
    r.set(185000053, 40000, n6);
    r.set(185000060, 100000, n6);
    r.set(185000085, 20000, n6);
    r.text(n2::p1(10), "X", n2);
    r.text(n2::p1(2), "600101-1234", n2);
    r.set(n2::p2(1), 500000, n2);
    r.set(n2::p2(3), 12000, n2);
    r.set(n2::p2(41), 10000, n2);
    for (int no = 960; no <= 966; ++no)
        r.set(n2::p1(no), 5000, n2);
    r.set(n2::p2(64), 12000, n2);
    CN2_2 page(&r.list(), n2::Page2, n2);
    page.setFieldValue(n2::p2(70), 200000);
    page.setUserEntered(n2::p2(70), 1);
    page.collectN6Values();
    for (auto _ : state)
        page.calculateResultChain(true);
    if (r.get(n2::p2(72), n2) == 0 || !r.mainWindow.boxes.empty())
        state.SkipWithError("the chain did not run quietly");
}
BENCHMARK(BM_N2ChainNoQuestion)->Unit(benchmark::kMicrosecond);

} // namespace
