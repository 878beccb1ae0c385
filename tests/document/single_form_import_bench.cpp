// Importing one form instance from another saved return into the open return, as "Import av
// blankett från annan deklaration" and the client manager's "Enstaka..." do through the engine:
// the other return (200 instances, two pages of 60 values each) read whole, the instance's values
// copied into a new instance of the open return. The aim is 50 ms or less ("import_ms").
//
//   bench_document --benchmark_filter=SingleFormImport --benchmark_repetitions=5

#include "returnforms/testing/DocumentFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

using namespace returntest;

namespace {

constexpr int kInstances = 200;
constexpr int kImportedForm = 300;

// A page pair of the form with 60 values each: amounts, rates and texts.
void fillPages(CFormInstance& f, int seed, bool withValues)
{
    for (CPageValues* p : f.pages)
        for (int n = 1; n <= 60; ++n) {
            switch (n % 3) {
            case 0: addField(*p, n, withValues ? 1000.0 * n + seed : 0, "", LONG_FIELD | VALUE_USER_ENTERED); break;
            case 1: addField(*p, n, withValues ? 0.25 * n : 0, "", DOUBLE_FIELD); break;
            default:
                addField(*p, n, 0, withValues ? "Text på fält " + RWCString(std::to_string(n)) : RWCString(), TEXT_FIELD);
                break;
            }
        }
}

struct Source {
    kit::testing::TempEnvironment env;
    RWCString file;
    Source()
    {
        file = returnsFolder(env) + "\\kalla.dk7";
        Document d;
        fillReturn(d.part, d.list, false);
        for (int i = 0; i < kInstances - 3; ++i) {
            const int formNo = kImportedForm + i % 40;
            const int page = formNo * 1000;
            fillPages(*addInstance(d.list, formNo, 1 + i / 40, 10 + i, 1, {page, page + 5}), i, true);
        }
        if (d.saveAs(file) != 1)
            file = RWCString();
        d.engine->closeCurrentFile();
    }
};

Source& source()
{
    static Source s;
    return s;
}

void SingleFormImport(benchmark::State& state)
{
    Source& s = source();
    if (s.file.isNull()) {
        state.SkipWithError("no return to import from");
        return;
    }
    Document d;
    fillReturn(d.part, d.list, false);
    // The main window creates the new instance with its pages; the engine fills it.
    d.frame.onCreateForm = [&](int formNo, int instance) {
        const int page = formNo * 1000;
        fillPages(*addInstance(d.list, formNo, instance, 100 + instance, 1, {page, page + 5}), 0, false);
    };
    std::chrono::duration<double> total{0};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const int imported = d.engine->importFormFromFile(s.file, kImportedForm, 3, &d.list);
        total += std::chrono::steady_clock::now() - t0;
        if (imported != 1)
            state.SkipWithError("not imported");
    }
    state.counters["import_ms"] = 1000.0 * total.count() / static_cast<double>(state.iterations());
    state.counters["source_bytes"] = static_cast<double>(kit::fileSize(s.file));
}
BENCHMARK(SingleFormImport)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
