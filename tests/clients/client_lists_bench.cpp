// The SRU export list of a data folder of 10 000 saved returns: scanning the folder into the list
// (count pass, then each return's header and taxpayer part read), and sorting that list by name. The
// counter "ratio_to_read" is the scan's time over reading the first 4 KiB of every file with the
// standard library in the same run.
//
//   bench_clients --benchmark_filter=SruList --benchmark_repetitions=5

#include "clients/ClientScanner.h"

#include "core/Files.h"
#include "document/PrivatePart.h"
#include "document/PublicPart.h"
#include "document/SaveRetrieveEngine.h"
#include "forms/model/FormLists.h"
#include "kit/archive/Archive.h"
#include "kit/win/Paths.h"
#include "kit/win/testing/TempEnvironment.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int returnCount = 10000;

struct Folder {
    kit::testing::TempEnvironment env;
    CPublicPart header{"veltoran", 2007, 18};
    RWCString folder;
    bool ok = true;
    Folder()
    {
        std::filesystem::create_directories(env.home() / "data");
        folder = env.text(env.home() / "data");
        const char* first[] = {"Anna", "Bertil", "Cecilia", "David", "Åsa", "Örjan", "Erik", "Fia"};
        for (int i = 0; i < returnCount && ok; ++i) {
            CPrivatePart p;
            p.setNamn(RWCString(first[i % 8]) + " Svensson " + RWCString(std::to_string((i * 7919) % returnCount)));
            char number[32];
            std::snprintf(number, sizeof number, "19%02d%02d%02d-%04d", 40 + i % 50, 1 + i % 12, 1 + i % 28, i);
            p.setPersonalNo(number);
            p.setExportViaSRU(i % 3 != 0 ? 1 : 0);
            p.setStatus(i % 2 ? 1 : 32);
            CForm2Dlist list;
            kit::Archive a(folder + "\\r" + RWCString(std::to_string(i)) + ".dk7", "wb");
            ok = writeDocumentParts(a, &header, &p, &list) == 1;
            a.close();
        }
    }
};

Folder& folder()
{
    static Folder f;
    return f;
}

using Clock = std::chrono::steady_clock;

void SruListScan(benchmark::State& state)
{
    Folder& f = folder();
    if (!f.ok) {
        state.SkipWithError("returns not written");
        return;
    }
    std::chrono::duration<double> scan{0}, reference{0};
    const std::filesystem::path dir = kit::resolve(f.folder);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        CSruClientScanner s;
        s.setFolder(f.folder);
        s.headerContext = &f.header;
        s.loadCallback = &loadReturnTaxpayer;
        CSruClientList* list = s.buildList();
        if (list->count() != returnCount)
            state.SkipWithError("not every return listed");
        const auto t1 = Clock::now();
        char buf[4096];
        std::size_t bytes = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            std::ifstream in(e.path(), std::ios::binary);
            in.read(buf, sizeof buf);
            bytes += static_cast<std::size_t>(in.gcount());
        }
        benchmark::DoNotOptimize(bytes);
        const auto t2 = Clock::now();
        scan += t1 - t0;
        reference += t2 - t1;
    }
    state.counters["ratio_to_read"] = scan.count() / reference.count();
}
BENCHMARK(SruListScan)->Unit(benchmark::kMillisecond)->Iterations(3);

void SruListSortByName(benchmark::State& state)
{
    Folder& f = folder();
    CSruClientScanner s;
    s.setFolder(f.folder);
    s.headerContext = &f.header;
    s.loadCallback = &loadReturnTaxpayer;
    CSruClientList* list = s.buildList();
    for (auto _ : state) {
        state.PauseTiming();
        list->sortByColumn(clientcol::orgNumber);
        state.ResumeTiming();
        list->sortByColumn(clientcol::name);
    }
    // Sorting again by the same column: the list is already in order.
    const auto t0 = Clock::now();
    list->sortByColumn(clientcol::name);
    state.counters["resort_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}
BENCHMARK(SruListSortByName)->Unit(benchmark::kMillisecond);

} // namespace
