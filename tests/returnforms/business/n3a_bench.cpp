// N3A's transfer from a partnership's return of 200 form instances (INK4 and 199 continuation
// sheets of eight partner rows), beside the return reader alone on the same file: the transfer
// should take at most twice the reader's time.

#include "N3Fixture.h"

#include <benchmark/benchmark.h>

namespace {

using n3test::Row;

RWCString bigPartnership(n3test::N3Return& r)
{
    std::vector<std::vector<Row>> sheets(199);
    for (std::size_t s = 0; s < sheets.size(); ++s)
        for (int k = 0; k < 8; ++k)
            sheets[s].push_back({k == 7 && s + 1 == sheets.size() ? "750101-1232" : "460101-1234", 100.0 + k, 0});
    return r.savePartnership("stort.dk7", {{"460101-1234", 1, 1}}, sheets);
}

void BM_PartnershipReturnRead(benchmark::State& state)
{
    n3test::N3Return r;
    const RWCString path = bigPartnership(r);
    for (auto _ : state) {
        CForm2Dlist list;
        std::int32_t version = 0;
        benchmark::DoNotOptimize(CUxForm::readReturnFile(path, list, version, 0));
    }
}
BENCHMARK(BM_PartnershipReturnRead)->Unit(benchmark::kMicrosecond);

void BM_N3ATransferFromPartnership(benchmark::State& state)
{
    n3test::N3Return r;
    const RWCString path = bigPartnership(r);
    const int instance = r.attach(form::N3A, 1);
    CN3A_1 page(&r.list(), n3a::Page1, instance);
    page.setFieldText(n3a::p1(2), "750101-1232");
    page.setFieldText(n3a::p1(902), "X");
    page.setFieldText(n3a::p1(942), path);
    for (auto _ : state)
        page.automaticTransfer();
    if (r.get(n3a::p1(13), instance) != 107)
        state.SkipWithError("the partner's row was not found");
}
BENCHMARK(BM_N3ATransferFromPartnership)->Unit(benchmark::kMicrosecond);

} // namespace
