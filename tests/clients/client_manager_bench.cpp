// The client manager's rebuild of a data folder of 10 000 saved returns of several versions: the
// folder scanned into a client list against the program's header with every version accepted, and
// the list sorted by name, as a change of folder or program tab does. The aim is 1 s or less
// ("rebuild_sort_ms").
//
//   bench_clients --benchmark_filter=ClientManagerRebuild --benchmark_repetitions=5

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
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

namespace {

constexpr int returnCount = 10000;

struct ManagerFolder {
    kit::testing::TempEnvironment env;
    RWCString folder;
    bool ok = true;
    ManagerFolder()
    {
        std::filesystem::create_directories(env.home() / "data");
        folder = env.text(env.home() / "data");
        const char* first[] = {"Anna", "Bertil", "Cecilia", "David", "Åsa", "Örjan", "Erik", "Fia"};
        const std::int32_t versions[] = {20071, 20072, 20073, 20074};
        for (int i = 0; i < returnCount && ok; ++i) {
            CPublicPart header("veltoran", versions[i % 4], 18);
            CPrivatePart p;
            p.setNamn(RWCString(first[i % 8]) + " Svensson " + RWCString(std::to_string((i * 7919) % returnCount)));
            char number[32];
            std::snprintf(number, sizeof number, "19%02d%02d%02d-%04d", 40 + i % 50, 1 + i % 12, 1 + i % 28, i);
            p.setPersonalNo(number);
            p.setKundnummer(RWCString(std::to_string(i)));
            CForm2Dlist list;
            kit::Archive a(folder + "\\k" + RWCString(std::to_string(i)) + ".dk7", "wb");
            ok = writeDocumentParts(a, &header, &p, &list) == 1;
            a.close();
        }
    }
};

ManagerFolder& managerFolder()
{
    static ManagerFolder f;
    return f;
}

void ClientManagerRebuild(benchmark::State& state)
{
    ManagerFolder& f = managerFolder();
    if (!f.ok) {
        state.SkipWithError("returns not written");
        return;
    }
    constexpr std::int32_t anyVersion = std::numeric_limits<std::int32_t>::max();
    const CPublicPart header("veltoran", anyVersion, anyVersion);
    std::chrono::duration<double> total{0};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        CClientScanner s;
        s.setProgramName("veltoran");
        s.setFolder(f.folder);
        s.searchSubFolders = 0;
        s.headerContext = &header;
        s.loadCallback = &loadReturnTaxpayer;
        CClientList* list = s.buildClientList();
        list->sortByColumn(clientcol::name);
        total += std::chrono::steady_clock::now() - t0;
        if (list->count() != returnCount)
            state.SkipWithError("not every return listed");
    }
    state.counters["rebuild_sort_ms"] = 1000.0 * total.count() / static_cast<double>(state.iterations());
}
BENCHMARK(ClientManagerRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
