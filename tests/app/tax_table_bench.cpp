// The comparison of the two municipal-tax tables (Ctrl+F12 without a form window) over two tables of
// 2 600 rows whose every other row differs in a rate (aim: 1 s or less). Reference in the same run:
// copying both table files (as cp does).
//
//   bench_app --benchmark_filter=TaxTableComparison

#include "app/TaxTableComparison.h"
#include "forms/model/ReferenceTable.h"
#include "kit/win/testing/TempEnvironment.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 2600;

// Records are appended back to back, with no separator. Both tables hold the same n, 0 to 2599, so
// each row has a counterpart with equal names and code; in the second, i = 0 gives n = 2599.
std::string table(bool second)
{
    std::string bytes;
    for (int i = 0; i < kRows; ++i) {
        // The table by code lists the rows in the other order.
        const int n = second ? kRows - 1 - i : i;
        KommunRecord r;
        // Ten consecutive n share a municipality: 120 to 129 all give KOMMUN12.
        r.setField(KommunRecord::kommunOffset, KommunRecord::kommunWidth, RWCString("KOMMUN" + std::to_string(n / 10)));
        r.setField(KommunRecord::forsamlingOffset, KommunRecord::forsamlingWidth,
                   RWCString("FÖRSAMLING" + std::to_string(n)));
        r.setField(KommunRecord::taxOffset, KommunRecord::taxWidth, "32,10");
        // Only odd n differ, 1 300 of the 2 600 rows; the benchmark's check of the log counts on
        // it.
        r.setField(KommunRecord::ftaxOffset, KommunRecord::ftaxWidth, second && n % 2 ? "1,35" : "1,25");
        r.setField(KommunRecord::btaxOffset, KommunRecord::btaxWidth, "0,22");
        r.setField(KommunRecord::kodOffset, KommunRecord::kodWidth, RWCString(std::to_string(100000 + n)));
        bytes.append(r.bytes.data(), r.bytes.size());
    }
    return bytes;
}

void BM_TaxTableComparison(benchmark::State& state)
{
    const fs::path folder = fs::temp_directory_path() / ("vt-komm-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before it is read.
    std::ofstream(folder / "KOMM0701.ARR", std::ios::binary) << table(false);
    std::ofstream(folder / "KOMM0702.ARR", std::ios::binary) << table(true);
    {
        // Scoped so that env is destroyed before the folder is removed below.
        kit::testing::TempEnvironment env(folder);
        double own = 0, ref = 0;
        int n = 0;
        for (auto _ : state) {
            const auto a = Clock::now();
            const RWCString log = municipalTaxTableDifferences();
            const auto b = Clock::now();
            // Overwriting is needed from the second iteration on, when the targets exist already.
            for (const char* name : {"KOMM0701.ARR", "KOMM0702.ARR"})
                fs::copy_file(folder / name, env.root() / name, fs::copy_options::overwrite_existing);
            const auto c = Clock::now();
            // Eight line breaks are expected per differing row: 8 * 2600 / 2 = 10400. Any other
            // count ends the run, so a quick but incomplete comparison is not reported as a
            // result.
            if (log.length() == 0 || static_cast<int>(std::count(log.str().begin(), log.str().end(), '\n')) != 8 * kRows / 2) {
                state.SkipWithError("the comparison did not list every differing row");
                break;
            }
            own += std::chrono::duration<double>(b - a).count();
            ref += std::chrono::duration<double>(c - b).count();
            // Only the comparison counts as iteration time; copying and checking stay outside it.
            state.SetIterationTime(std::chrono::duration<double>(b - a).count());
            ++n;
        }
        if (n > 0) {
            state.counters["ms_per_comparison"] = own * 1000 / n;
            state.counters["ratio_to_cp"] = ref > 0 ? own / ref : 0;
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_TaxTableComparison)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
