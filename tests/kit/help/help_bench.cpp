// The help viewer over the shipped help set (build/bin/help/veltoran): a topic opened in the open
// viewer (aim: 50 ms or less), and a word search over every page, with the pages read fresh and from
// the set's index (aim: 100 ms or less). References in the same run: a bare Qt text browser given the
// same page, and reading every page's file.
//
//   bench_kit_help --benchmark_repetitions=5

#include "kit/gui/Application.h"
#include "kit/help/HelpSet.h"

#include <QTextBrowser>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using kit::help::HelpSet;

namespace {

const fs::path kSet = fs::path(VT_BIN_DIR) / "help" / "veltoran";

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void BM_TopicInOpenViewer(benchmark::State& state)
{
    kit::gui::ensureApplication();
    HelpSet set("veltoran", kSet);
    if (!set.valid() || !set.showContents()) {
        state.SkipWithError("no help set in the program folder");
        return;
    }
    const int topics[] = {102000, 1022};
    const std::string pages[] = {readAll(kSet / set.pageOf(102000)), readAll(kSet / set.pageOf(1022))};
    QTextBrowser reference;
    double own = 0, ref = 0;
    int i = 0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        set.showTopic(topics[i % 2]);
        const auto b = std::chrono::steady_clock::now();
        reference.setHtml(QString::fromUtf8(pages[i % 2]));
        const auto c = std::chrono::steady_clock::now();
        own += std::chrono::duration<double>(b - a).count();
        ref += std::chrono::duration<double>(c - b).count();
        state.SetIterationTime(std::chrono::duration<double>(b - a).count());
        ++i;
    }
    state.counters["ms_per_topic"] = own * 1000 / i;
    state.counters["ratio_to_qt"] = ref > 0 ? own / ref : 0;
    HelpSet::closeAll();
}
BENCHMARK(BM_TopicInOpenViewer)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SearchEveryPage(benchmark::State& state)
{
    const bool fresh = state.range(0) != 0;
    HelpSet probe("veltoran", kSet);
    if (!probe.valid()) {
        state.SkipWithError("no help set in the program folder");
        return;
    }
    double own = 0, ref = 0;
    int n = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        if (fresh) {
            // A changed topics file makes the set read its index and pages again.
            state.PauseTiming();
            fs::last_write_time(kSet / "topics.txt", fs::file_time_type::clock::now() + std::chrono::seconds(n + 1));
            state.ResumeTiming();
        }
        const auto a = std::chrono::steady_clock::now();
        HelpSet set("veltoran", kSet);
        hits = set.search("Basuppgifter").size();
        const auto b = std::chrono::steady_clock::now();
        std::size_t bytes = 0;
        for (const auto& p : set.pages())
            bytes += readAll(kSet / p.file).size();
        benchmark::DoNotOptimize(bytes);
        const auto c = std::chrono::steady_clock::now();
        own += std::chrono::duration<double>(b - a).count();
        ref += std::chrono::duration<double>(c - b).count();
        ++n;
    }
    state.counters["pages"] = static_cast<double>(probe.pages().size());
    state.counters["hits"] = static_cast<double>(hits);
    state.counters["ms_per_search"] = own * 1000 / n;
    state.counters["ratio_to_reading"] = ref > 0 ? own / ref : 0;
}
BENCHMARK(BM_SearchEveryPage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
