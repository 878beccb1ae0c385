// Importing a generated share-depot file of 2 000 transactions of 50 shares in BAT mode, beside
// reading the same file with the reader alone. The counter "ratio_to_read" is the import's time over
// the reader's in the same run.
//
//   bench_exchange_transfer --benchmark_filter=Share

#include "exchange/transfer/ShareImport.h"

#include "exchange/AktieImport.h"
#include "kit/ui/testing/ScriptedAnswerer.h"
#include "returnforms/testing/ReturnData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The constructor writes the input file: i % 50 picks the share and i / 50 the round, so each
// share gets 40 transactions, with Antal 10 to 49 and Pris 1000 to 1390. For i = 107 the share is
// 7 and nth is 2, which gives type F, Antal 12 and Pris 1020.
struct Setup {
    RWCString file;
    std::filesystem::path folder;

    Setup()
    {
        returntest::ReturnData r;
        folder = std::filesystem::temp_directory_path() / "vt-share-bench";
        std::filesystem::create_directories(folder);
        const auto path = folder / "depa.akt";
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 2000; ++i) {
            const int share = i % 50, nth = i / 50;
            out << "START\nAktiebeteckning = \"Aktie " << share << "\";\nDatum = \"2006" << (nth % 12 + 10) % 12 + 1
                << "15\";\nTransaktion = \"" << (nth % 3 == 2 ? "F" : "K") << "\";\nAntal = " << 10 + nth
                << ";\nPris = " << 1000 + 10 * nth << ";\nSTOP\n";
        }
        file = kit::testing::TempEnvironment::text(path);
    }
};

Setup& setup()
{
    // Built on the first call and then shared. The stream closes when the constructor ends, so the
    // file is complete before a caller gets its name.
    static Setup s;
    return s;
}

// Mean time per round, with the construction of a new parser counted in.
double secondsPerRead(const RWCString& file, int rounds)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        CAktieImportParser reader(file);
        benchmark::DoNotOptimize(reader.run());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_ShareImportIntoBat(benchmark::State& state)
{
    Setup& s = setup();
    kit::testing::ScriptedAnswerer answers;
    answers.answerUnscriptedBoxes(kit::mb::IdNo);
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        // A fresh return for each iteration, so no import meets the transactions of the one
        // before. Building it stays outside both clocks.
        state.PauseTiming();
        returntest::ReturnData r;
        r.attach(225, 1);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        ShareTransactionImport run(r.list());
        benchmark::DoNotOptimize(run.importFile(s.file, ShareTransactionImport::FileKind::Conversion, false));
        // Taken before run and r are destroyed, so the counters leave that work out.
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    const double read = secondsPerRead(s.file, 5);
    state.counters["seconds"] = total / runs;
    state.counters["read_seconds"] = read;
    // A total of 0.6 s over 3 runs beside a read of 0.05 s gives 0.2 / 0.05 = 4.
    state.counters["ratio_to_read"] = total / runs / read;
}
BENCHMARK(BM_ShareImportIntoBat)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
