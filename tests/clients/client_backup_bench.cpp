// Backing up 1 000 saved returns of about 16 KB each into a folder through the backup's copy run
// (each row selected and shown, the destination measured, each file written beside its target and
// renamed), beside one `cp` of the same files into another folder, run as a process of its own (no
// shell). "ratio_to_cp" is the backup's time over cp's in the same run; the aim is 1.5 or less.
//
//   bench_clients --benchmark_filter=BackupToFolder --benchmark_repetitions=5

#include "clients/BackupCopy.h"
#include "clients/ClientScanner.h"
#include "clients/ClientTables.h"

#include "document/PrivatePart.h"
#include "document/PublicPart.h"
#include "document/SaveRetrieveEngine.h"
#include "forms/model/FormLists.h"
#include "kit/archive/Archive.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/ui/testing/ScriptedAnswerer.h"
#include "kit/win/Paths.h"
#include "kit/win/testing/TempEnvironment.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr int kReturns = 1000;

struct BackupFolder {
    kit::testing::TempEnvironment env;
    RWCString folder;
    std::vector<std::string> files;
    bool ok = true;
    BackupFolder()
    {
        fs::create_directories(env.home() / "data");
        folder = env.text(env.home() / "data");
        const std::string padding(16 * 1024, 'v');
        for (int i = 0; i < kReturns && ok; ++i) {
            CPublicPart header("veltoran", 20074, 18);
            CPrivatePart p;
            p.setNamn("Klient " + RWCString(std::to_string(i)));
            p.setPersonalNo("19600101-1234");
            CForm2Dlist list;
            const RWCString name = folder + "\\k" + RWCString(std::to_string(10000 + i)) + ".dk7";
            {
                kit::Archive a(name, "wb");
                ok = writeDocumentParts(a, &header, &p, &list) == 1;
                a.close();
            }
            // The forms' values make a return of some size; the list reads only the head.
            std::ofstream(kit::resolve(name), std::ios::binary | std::ios::app) << padding;
            files.push_back(kit::resolve(name).string());
        }
    }
};

BackupFolder& backupFolder()
{
    static BackupFolder f;
    return f;
}

bool runProcess(const char* program, std::vector<std::string> args)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program));
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, program, nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void freshFolder(const fs::path& p)
{
    fs::remove_all(p);
    fs::create_directories(p);
}

void BackupToFolder(benchmark::State& state)
{
    BackupFolder& f = backupFolder();
    if (!f.ok) {
        state.SkipWithError("returns not written");
        return;
    }
    kit::gui::testing::ensureOffscreenApplication();
    kit::testing::ScriptedAnswerer answerer;
    answerer.answerUnscriptedBoxes(kit::mb::IdOk);

    // The backup list of the folder in its table, as the backup dialog shows it.
    constexpr std::int32_t anyVersion = std::numeric_limits<std::int32_t>::max();
    const CPublicPart program("veltoran", anyVersion, anyVersion);
    CClientScanner scanner;
    scanner.setProgramName("veltoran");
    scanner.setFolder(f.folder);
    scanner.searchSubFolders = 0;
    scanner.headerContext = &program;
    scanner.loadCallback = &loadReturnTaxpayer;
    scanner.buildBackupList();
    kit::gui::Window owner;
    CBackupClientModel model(5, 20);
    model.clientList = scanner.shownList();
    CBackupClientTable table(&owner, kit::gui::Rect{0, 0, 600, 400}, &model);
    table.refresh();
    if (table.getRowCount() != kReturns) {
        state.SkipWithError("not every return listed");
        return;
    }

    const fs::path backupTo = f.env.home() / "kopia";
    const fs::path cpTo = f.env.home() / "cp";
    backupcopy::Options o;
    o.destination = kit::pathText(backupTo);
    std::vector<std::string> cpArgs = f.files;
    cpArgs.push_back(cpTo.string());
    std::chrono::duration<double> backup{0}, cp{0};
    for (auto _ : state) {
        freshFolder(backupTo);
        freshFolder(cpTo);
        const auto t0 = std::chrono::steady_clock::now();
        const backupcopy::Result r = backupcopy::copyRows(&owner, table, o);
        const auto t1 = std::chrono::steady_clock::now();
        if (!runProcess("cp", cpArgs))
            state.SkipWithError("cp failed");
        const auto t2 = std::chrono::steady_clock::now();
        if (!r.ok || r.copied != kReturns)
            state.SkipWithError("not every return copied");
        backup += t1 - t0;
        cp += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["backup_ms"] = 1000.0 * backup.count() / n;
    state.counters["cp_ms"] = 1000.0 * cp.count() / n;
    state.counters["ratio_to_cp"] = cp.count() > 0 ? backup.count() / cp.count() : 0.0;
    model.clientList = nullptr;
}
BENCHMARK(BackupToFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
