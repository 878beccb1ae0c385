// N1's result chain: one run on page 1 with an N6 attached, and one edit of an income line through
// page 1's field check (the checks it leads through and the chain).

#include "BusinessFixture.h"

#include "returnforms/business/N1.h"

#include <benchmark/benchmark.h>

namespace {

int fillReturn(biztest::BusinessReturn& r)
{
    const int n1 = r.attach(form::N1, 1);
    const int own = r.form().getAttachmentNumber(form::N1, n1);
    const int n6 = r.attach(form::N6, own);
    r.set(185000053, 40000, n6);
    r.set(185000060, 100000, n6);
    r.set(185000085, 20000, n6);
    r.text(n1::p1(10), "X", n1);
    r.text(n1::p1(2), "600101-1234", n1);
    r.set(n1::p1(30), 500000, n1);
    r.set(n1::p1(35), 120000, n1);
    r.set(n1::p1(61), 10000, n1);
    for (int no = 905; no <= 910; ++no)
        r.set(n1::p2(no), 5000, n1);
    r.set(n1::p1(67), 12000, n1);
    return n1;
}

void BM_N1ChainRun(benchmark::State& state)
{
    biztest::BusinessReturn r;
    CN1_1 page(&r.list(), n1::Page1, fillReturn(r));
    page.collectN6Values();
    for (auto _ : state)
        page.calculateResultChain();
}
BENCHMARK(BM_N1ChainRun)->Unit(benchmark::kMicrosecond);

void BM_N1EditIncome(benchmark::State& state)
{
    biztest::BusinessReturn r;
    CN1_1 page(&r.list(), n1::Page1, fillReturn(r));
    double amount = 500000;
    for (auto _ : state) {
        page.setFieldValue(n1::p1(30), amount += 1);
        page.fieldChanged(n1::p1(30));
    }
}
BENCHMARK(BM_N1EditIncome)->Unit(benchmark::kMicrosecond);

} // namespace
