// Converting 100 of last year's returns into this year's data folder (makeFileName, what the client
// manager's "Konvertera alla" runs per return) beside opening and saving the same 100 returns
// (open as the current return, converted the same way, then saved under a new name). Each return
// holds 40 form instances saved by 20064 and converts through a table "20064.cnv". The counter
// "ratio_to_open_save" is the conversion's time over open plus save; the aim is 5 or less.
//
//   bench_document --benchmark_filter=ConvertFolder --benchmark_repetitions=5

#include "kit/win/Files.h"
#include "tests/document/ConversionBenchData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

using namespace returntest;

namespace {

constexpr int kReturns = 100;
constexpr int kInstances = 40;
constexpr int kForms = 20;

struct Setup : convbench::ProgramFolder {
    std::vector<RWCString> files;
    RWCString lastYear;

    Setup() : ProgramFolder("vt-convert-bench-")
    {
        writePages(kForms);
        writeTable(kForms);
        lastYear = returnsFolder(*env, "fjol");
        for (int r = 0; r < kReturns; ++r) {
            files.push_back(lastYear + "\\r" + RWCString(std::to_string(r)) + ".dk6");
            CPrivatePart part;
            part.setNamn("Klient " + RWCString(std::to_string(r)));
            char number[32];
            std::snprintf(number, sizeof number, "%02d%02d01-%02d01", 40 + r % 50, 1 + r / 50, r);
            part.setPersonalNo(number);
            convbench::writeReturn(files.back(), part, 20064, kForms, kInstances);
        }
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

using Clock = std::chrono::steady_clock;

void ConvertFolder(benchmark::State& state)
{
    Setup& s = setup();
    std::chrono::duration<double> convert{0}, openSave{0};
    int round = 0;
    for (auto _ : state) {
        ++round;
        const RWCString converted = returnsFolder(*s.env, ("ny" + std::to_string(round)).c_str());
        const RWCString saved = returnsFolder(*s.env, ("sparat" + std::to_string(round)).c_str());
        const auto t0 = Clock::now();
        {
            Document d;
            for (const RWCString& file : s.files)
                if (const int r = d.engine->makeFileName(file, converted); r != 1) {
                    state.SkipWithError(r == 2 ? "two returns got the same name" : "a return was not converted");
                    break;
                }
        }
        const auto t1 = Clock::now();
        {
            Document d;
            int n = 0;
            for (const RWCString& file : s.files) {
                if (d.open(file) != 1 || d.saveAs(saved + "\\s" + RWCString(std::to_string(n++)) + ".dk7") != 1)
                    state.SkipWithError("open or save failed");
            }
            d.engine->closeCurrentFile();
        }
        const auto t2 = Clock::now();
        convert += t1 - t0;
        openSave += t2 - t1;
        std::error_code ec;
        std::filesystem::remove_all(kit::resolve(converted), ec);
        std::filesystem::remove_all(kit::resolve(saved), ec);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["convert_ms"] = 1000.0 * convert.count() / n;
    state.counters["open_save_ms"] = 1000.0 * openSave.count() / n;
    state.counters["ratio_to_open_save"] = openSave.count() > 0 ? convert.count() / openSave.count() : 0.0;
}
BENCHMARK(ConvertFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
