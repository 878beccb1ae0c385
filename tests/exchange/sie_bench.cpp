// Reading speed of the SIE readers in process on a generated SIE 4 file of about 100 MB (written to
// a temporary folder at start and removed at the end; VT_BENCH_SIE_FILE=<path> writes it there and
// keeps it, for comparing with other tools). The whole-process comparison with `wc -l` is
// bench/sie_read_main.cpp.

#include "exchange/SieParser.h"
#include "kit/ui/Gateway.h"
#include "tests/exchange/SieBenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

using exchange::testing::CountingGateway;

// Owns the generated file for the life of the process. The destructor deletes it unless keep is
// set, so there should be a single instance; a copy would remove the file while the other still
// points to it.
struct GeneratedFile {
    std::filesystem::path path;
    std::uintmax_t bytes = 0;
    bool keep = false;

    explicit GeneratedFile(std::uintmax_t target)
    {
        if (const char* p = std::getenv("VT_BENCH_SIE_FILE")) {
            path = p;
            keep = true;
        } else {
            // The random number keeps benchmark processes running at the same time from writing to
            // and deleting each other's file.
            path = std::filesystem::temp_directory_path() /
                   ("vt-sie-bench-" + std::to_string(std::random_device{}()) + ".se");
        }
        // The size is given as the target instead of a number of transactions. The returned byte
        // count is kept, since the throughput figures are computed from it.
        bytes = exchange::testing::writeSieFile(path, 0, target);
    }
    ~GeneratedFile()
    {
        if (!keep)
            std::filesystem::remove(path);
    }
};

GeneratedFile& sieFile()
{
    // Built on the first call and shared by the benchmarks after that. Each calls sieFile() before
    // its timing loop, so writing the file is not measured.
    static GeneratedFile file(100ull * 1000 * 1000);
    return file;
}

void installGateway()
{
    // Static because kit keeps using the installed pointer after this function returns. Repeated
    // calls install the same object again.
    static CountingGateway gateway;
    kit::installGateway(&gateway);
}

void BM_SieKontoParser(benchmark::State& state)
{
    installGateway();
    GeneratedFile& f = sieFile();
    RWCString path(f.path.string().c_str());
    std::size_t vouchers = 0;
    for (auto _ : state) {
        // A fresh target for each pass keeps vouchers from piling up over the iterations. Its
        // construction and destruction fall inside the measured time.
        CSieKontoImport target;
        CSieKontoParser parser(&target, path, 1);
        if (parser.parse() != 1)
            state.SkipWithError("the generated file had errors");
        vouchers = target.getVouchers().size();
        benchmark::DoNotOptimize(vouchers);
    }
    // The library expects the total over all passes: with 3 iterations of 100 MB that is 300 MB,
    // divided by the measured time.
    state.SetBytesProcessed(static_cast<std::int64_t>(f.bytes * state.iterations()));
    state.counters["vouchers"] = static_cast<double>(vouchers);
}

void BM_SieParser(benchmark::State& state)
{
    installGateway();
    GeneratedFile& f = sieFile();
    RWCString path(f.path.string().c_str());
    for (auto _ : state) {
        CSieImport target;
        CSieParser parser(&target, path, 1);
        if (parser.parse() != 1)
            state.SkipWithError("the generated file had errors");
        benchmark::DoNotOptimize(target.getSruList().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(f.bytes * state.iterations()));
}

void BM_SieLexerOnly(benchmark::State& state)
{
    installGateway();
    GeneratedFile& f = sieFile();
    RWCString path(f.path.string().c_str());
    for (auto _ : state) {
        // The lexer is used as constructed, without the blankFields_ setting that
        // bench/sie_read_main.cpp turns on, so the two programs need not split the text alike. It
        // is made anew each pass because the last one ended at END.
        CSieLexicalAnalysator lex(path);
        long tokens = 0;
        while (lex.nextToken() != SieTok::END)
            ++tokens;
        benchmark::DoNotOptimize(tokens);
        state.counters["tokens"] = static_cast<double>(tokens);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(f.bytes * state.iterations()));
}

// The file read byte by byte through the readers' input buffer, no tokens.
void BM_SieBytesOnly(benchmark::State& state)
{
    GeneratedFile& f = sieFile();
    RWCString path(f.path.string().c_str());
    for (auto _ : state) {
        exchange::TextInput in(path);
        // Adding up the bytes gives the loop a result, which DoNotOptimize then keeps from being
        // dropped as unused.
        long sum = 0;
        for (int c = in.get(); c != exchange::TextInput::kEnd; c = in.get())
            sum += c;
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(f.bytes * state.iterations()));
}

// A fixed count of 3 replaces the library's own search for an iteration count, which bounds the
// run time on a file this large.
BENCHMARK(BM_SieKontoParser)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SieParser)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SieLexerOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SieBytesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
