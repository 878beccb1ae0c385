// Reading a return of 200 form instances as another return (readReturnFile): saved by this version
// (no conversion) and saved by 20064, converted through a table "20064.cnv" of 5 000 entries. The
// program folder holds the pages of the return's forms, so both reads build the same instances.
//
//   bench_document --benchmark_filter=Conversion --benchmark_repetitions=5

#include "tests/document/ConversionBenchData.h"

#include <benchmark/benchmark.h>

using namespace returntest;

namespace {

constexpr int kInstances = 200;
constexpr int kForms = 40;

struct Setup : convbench::ProgramFolder {
    RWCString plain;
    RWCString older;

    Setup() : ProgramFolder("vt-cnv-bench-")
    {
        writePages(kForms);
        // Besides every field of the forms to itself (4 800 entries), 200 entries of fields the
        // return lacks.
        std::string extra;
        for (int n = 0; n < 200; ++n)
            extra += std::to_string(500000000 + n) + " " + std::to_string(501000000 + n) + " copy\n";
        writeTable(kForms, extra);
        const RWCString folder = returnsFolder(*env);
        plain = folder + "\\ny.dk7";
        older = folder + "\\fjol.dk6";
        CPrivatePart part;
        part.setNamn("Stor Deklaration");
        convbench::writeReturn(plain, part, 20074, kForms, kInstances);
        convbench::writeReturn(older, part, 20064, kForms, kInstances);
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

void read(benchmark::State& state, const RWCString& file)
{
    Document d;
    for (auto _ : state) {
        ReturnDocument other{CPublicPart("veltoran", 20074, 18)};
        const int ok = d.engine->readReturnFile(file, other);
        if (ok != 1 || other.formList.getCount() != kInstances) {
            state.SkipWithError("the return was not read whole");
            return;
        }
        benchmark::DoNotOptimize(other.formList.getCount());
    }
}

void BM_ConversionNone(benchmark::State& state) { read(state, setup().plain); }
void BM_ConversionThroughTable(benchmark::State& state) { read(state, setup().older); }

BENCHMARK(BM_ConversionNone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConversionThroughTable)->Unit(benchmark::kMillisecond);

} // namespace
