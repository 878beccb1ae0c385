// The settings file over a program store of 5 000 settings: the export (aim: 100 ms or less) and the
// import of what it wrote (aim: 200 ms or less). References in the same run: copying the written file
// (as cp does) and counting its lines (as wc -l does).
//
//   bench_core --benchmark_filter=SettingsFile

#include "core/Settings.h"
#include "kit/win/Paths.h"
#include "kit/win/Registry.h"
#include "kit/win/testing/TempEnvironment.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSettings = 5000;

// 50 sections of 100 settings, a few of them paths.
void fillStore(CSettings& s)
{
    const kit::RegistryBatch batch;
    for (int i = 0; i < kSettings; ++i) {
        const std::string section = "avsnitt" + std::to_string(i / 100);
        const std::string key = section + "\\nyckel" + std::to_string(i % 100);
        const std::string value = i % 10 == 0 ? "c:\\deklarationer\\kund " + std::to_string(i) + "\\"
                                              : "värde \"" + std::to_string(i) + "\" av inställningen";
        s.setString(RWCString(key), RWCString(value));
    }
}

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_SettingsFileExport(benchmark::State& state)
{
    kit::testing::TempEnvironment env;
    CSettings s("2007", ".dk7", "Deklarationsfil", "Veltoran");
    fillStore(s);
    const RWCString file = kit::pathText(env.root() / "veltoran.reg");
    const std::filesystem::path copy = env.root() / "kopia.reg";
    double own = 0, ref = 0;
    int n = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        if (!s.exportSettings(file)) {
            state.SkipWithError("the export failed");
            return;
        }
        const auto b = Clock::now();
        std::filesystem::copy_file(kit::resolve(file), copy, std::filesystem::copy_options::overwrite_existing);
        const auto c = Clock::now();
        own += seconds(a, b);
        ref += seconds(b, c);
        state.SetIterationTime(seconds(a, b));
        ++n;
    }
    state.counters["ms_per_export"] = own * 1000 / n;
    state.counters["ratio_to_cp"] = ref > 0 ? own / ref : 0;
}
BENCHMARK(BM_SettingsFileExport)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SettingsFileImport(benchmark::State& state)
{
    kit::testing::TempEnvironment env;
    CSettings s("2007", ".dk7", "Deklarationsfil", "Veltoran");
    fillStore(s);
    const RWCString file = kit::pathText(env.root() / "veltoran.reg");
    if (!s.exportSettings(file)) {
        state.SkipWithError("the export failed");
        return;
    }
    double own = 0, ref = 0;
    int n = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        const CSettings::SettingsFileRead r = s.importSettings(file);
        const auto b = Clock::now();
        std::ifstream in(kit::resolve(file), std::ios::binary);
        std::size_t lines = 0;
        for (std::string l; std::getline(in, l);)
            ++lines;
        const auto c = Clock::now();
        if (!r.whole() || r.taken != static_cast<std::size_t>(kSettings) || lines < 2u * kSettings) {
            state.SkipWithError("the import did not take every setting");
            return;
        }
        own += seconds(a, b);
        ref += seconds(b, c);
        state.SetIterationTime(seconds(a, b));
        ++n;
    }
    state.counters["ms_per_import"] = own * 1000 / n;
    state.counters["ratio_to_wc"] = ref > 0 ? own / ref : 0;
}
BENCHMARK(BM_SettingsFileImport)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
