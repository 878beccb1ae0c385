// The ISIN check a broker-file import makes for every transaction: the table "ISINKOD.ARR" of 5 000
// codes opened, searched and closed per call, half the codes asked for in the table and half not.
// The counter "ms_per_check" is one call's time; the aim is 1 ms.
//
//   bench_app --benchmark_filter=Isin

#include "app/WMain.h"
#include "forms/model/ReferenceTable.h"
#include "kit/win/testing/TempEnvironment.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 5000;

RWCString code(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "SE%010d", n);
    return RWCString(text);
}

void BM_IsinCheckOnA5000RowTable(benchmark::State& state)
{
    const std::filesystem::path program =
        std::filesystem::temp_directory_path() / ("vt-isin-bench-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(program);
    {
        // The table in code order, every other number: the odd ones are not in it.
        std::ofstream out(program / "ISINKOD.ARR", std::ios::binary);
        for (int i = 0; i < kRows; ++i) {
            IsinRecord r;
            r.setField(IsinRecord::isinKodOffset, IsinRecord::isinKodWidth, code(2 * i));
            out.write(r.bytes.data(), r.bytes.size());
        }
    }
    kit::testing::TempEnvironment env(program);
    std::vector<RWCString> asked;
    for (int i = 0; i < 200; ++i)
        asked.push_back(code((i * 97) % (2 * kRows)));
    int found = 0;
    std::size_t next = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        found += WMain::isKnownIsin(asked[next]);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        next = (next + 1) % asked.size();
    }
    if (found == 0)
        state.SkipWithError("no code was found: the table was not read");
    state.counters["rows"] = kRows;
    state.counters["ms_per_check"] = seconds * 1e3 / static_cast<double>(state.iterations());
    std::error_code ec;
    std::filesystem::remove_all(program, ec);
}
BENCHMARK(BM_IsinCheckOnA5000RowTable)->Unit(benchmark::kMicrosecond);

} // namespace
