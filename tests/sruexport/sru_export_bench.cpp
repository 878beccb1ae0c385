// Exporting 1 000 returns to the e-service folder: each read, written into BLANKETTER.SRU, recorded
// and saved again with its old time. Aim: 5 s or less. Each re-saved return syncs its file once (the
// folders once at the end), so the disk's part is measured beside it, alternated with the runs: the
// same 1 000 files written and synced one by one on the same disk ("disk_sync_ms", median).
// "export_ms" is the runs' median wall time, "export_cpu_ms" their median CPU time and
// "ratio_to_sync" export over sync.
//
//   bench_sruexport --benchmark_filter=Export

#include "sruexport/SruExportRun.h"
#include "sruexport/SruProgramHost.h"
#include "tests/sruexport/SruTestSupport.h"

#include "core/NumberUtil.h"
#include "core/Settings.h"
#include "returnforms/testing/DocumentFixture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kReturns = 1000;

struct AllRows : SruExportRows {
    std::vector<RWCString> paths;
    std::vector<bool> marks;
    int rowCount() const override { return static_cast<int>(paths.size()); }
    int markedCount() const override { return static_cast<int>(std::count(marks.begin(), marks.end(), true)); }
    RWCString filePath(int row) const override { return paths[row - 1]; }
    bool isMarked(int row) const override { return marks[row - 1]; }
    void clearMark(int row) override { marks[row - 1] = false; }
    void setSruExportDate(int, const RWCString&) override {}
    void refresh() override {}
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double processCpu()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Writes each file's bytes anew into the folder and syncs it, one after the other; seconds, or a
// negative figure when a write failed. The files are removed afterwards, untimed.
double writeAndSyncEach(const std::filesystem::path& folder, const std::vector<std::string>& files)
{
    std::filesystem::create_directories(folder);
    bool ok = true;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string path = (folder / ("r" + std::to_string(i) + ".dk7")).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) {
            ok = false;
            continue;
        }
        ok = ::write(fd, files[i].data(), files[i].size()) == static_cast<ssize_t>(files[i].size()) && ok;
        ok = ::fsync(fd) == 0 && ok;
        ::close(fd);
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove_all(folder);
    return ok ? took : -1;
}

void ExportThousandReturns(benchmark::State& state)
{
    const std::filesystem::path program = srutest::freshFolder("bench");
    kit::testing::TempEnvironment env(program);
    kit::testing::ScriptedAnswerer answers;
    answers.answerUnscriptedBoxes(kit::mb::IdOk);
    std::ostringstream err;
    vtdata::runMaps(srutest::fixturePath("maps").string(), program.string(), err);

    const RWCString data = returntest::returnsFolder(env);
    AllRows rows;
    for (int i = 0; i < kReturns; ++i) {
        returntest::Document d;
        switch (i % 3) {
        case 0: srutest::ink1Return(d.part, d.list); break;
        case 1: srutest::ink2Return(d.part, d.list); break;
        default: srutest::ink4Return(d.part, d.list); break;
        }
        const RWCString path = data + "\\r" + intToString(i) + ".dk7";
        d.saveAs(path);
        d.engine->closeCurrentFile();
        rows.paths.push_back(path);
    }
    returntest::Document doc;
    doc.settings.setDataFolder(data);
    doc.settings.setSruOrganisationsnummer("556000-1234");
    doc.settings.setSruForetag("Byrån AB");
    doc.settings.setSruPostnummer("123 45");
    doc.settings.setSruPostort("Västerås");
    SruProgramHost host(*doc.engine);

    std::vector<std::string> bytes;
    for (const RWCString& path : rows.paths) {
        std::ifstream in(kit::resolve(path), std::ios::binary);
        bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::filesystem::path syncFolder = kit::resolve(data).parent_path() / "synk";

    int run = 0;
    std::vector<double> exportWall, exportCpu, syncWall;
    for (auto _ : state) {
        rows.marks.assign(rows.paths.size(), true);
        const RWCString target = kit::pathText(env.home() / ("etj" + std::to_string(run++)));
        std::filesystem::create_directories(kit::resolve(target));
        CSruExportRun exportRun(doc.settings, host, rows);
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = processCpu();
        if (exportRun.exportToEtjanstFolder(target) != 1 || rows.markedCount() != 0) {
            state.SkipWithError("export failed");
            break;
        }
        exportCpu.push_back(processCpu() - c0);
        exportWall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        const double synced = writeAndSyncEach(syncFolder, bytes);
        if (synced < 0) {
            state.SkipWithError("the disk's sync run failed");
            break;
        }
        syncWall.push_back(synced);
    }
    state.counters["export_ms"] = 1000.0 * median(exportWall);
    state.counters["export_cpu_ms"] = 1000.0 * median(exportCpu);
    state.counters["disk_sync_ms"] = 1000.0 * median(syncWall);
    state.counters["ratio_to_sync"] = median(syncWall) > 0 ? median(exportWall) / median(syncWall) : 0.0;
    std::filesystem::remove_all(program);
}
BENCHMARK(ExportThousandReturns)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
