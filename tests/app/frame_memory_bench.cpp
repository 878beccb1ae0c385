// The peak resident memory of the running program with a personal return of 200 form instances
// (INK1 with 40 K10, 60 FR, 40 N1A, K1 and 58 K5) opened from its file and three form windows
// opened (INK1 from the menu, then K10 and FR each from the form manager; the frame keeps one form
// window beside the manager, so each new one takes the place of the last): aim at most 150 MB.
// Measured by the system at the end of a process that does only that, beside a bare Qt window's.

#include "tests/app/TwoHundredForms.h"
#include "tests/app/ProgramSession.h"
#include "forms/model/FormNumbers.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"
#include "kit/win/testing/MeasuredRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Session : apptest::ProgramSession {
    Session() : ProgramSession("vt-memory-bench")
    {
        w->settings()->setInt("alternativ\\andraStatusFraga", 1);
        w->settings()->setInt("alternativ\\andraStatusFragaPaborjad", 1);
        CForm2Dlist& list = newPersonReturn();
        apptest::fillTwoHundredForms(list);
        instances = list.getCount();

        const fs::path dir = kit::folders().homeFolder() / "deklarationer";
        fs::create_directories(dir);
        const RWCString file = kit::pathText(dir / "memory.dk7");
        answers().pickFile(file);
        command(697);
        command(695);
        answers().pickFile(file);
        command(692);
        command(746);
        if (w->findFormWindow(form::INK1, 1))
            shown.insert(form::INK1);
        for (const int formNo : {form::K10, form::FR}) {
            w->showProjectManager();
            settle();
            w->openForm(formNo, 1, 0, 0);
            settle();
            if (w->findFormWindow(formNo, 1))
                shown.insert(formNo);
        }
        // The return's own forms: the 200 and the plain-paper copy of INK1 the main window makes;
        // the remarks of the return check come on top.
        int own = 0;
        for (const CFormInstance* f : w->getFormList().instances)
            own += f->formNo != 945 && f->formNo != 947;
        instances = own;
        ready = own >= 200 && shown.size() == 3;
    }
    int instances = 0;
    std::set<int> shown;
    bool ready = false;
};

Session& session() { return apptest::sharedSession<Session>(); }

// The child of the measurement: a process that opens the return and its three windows and ends.
// Registered only in that child, which its parent starts with VT_MEMORY_BENCH_OPEN_ONLY set.
void BM_ReturnOf200WithThreeWindowsOnly(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(session().ready);
    if (!session().ready)
        state.SkipWithError(("the return held " + std::to_string(session().instances) + " instances and "
                             + std::to_string(session().shown.size()) + " of the three forms were shown")
                                .c_str());
}
[[maybe_unused]] const bool openOnlyRegistered =
    std::getenv("VT_MEMORY_BENCH_OPEN_ONLY")
    && benchmark::RegisterBenchmark("BM_ReturnOf200WithThreeWindowsOnly", BM_ReturnOf200WithThreeWindowsOnly)
           ->Iterations(1);

void BM_ResidentMemoryOf200InstancesAndThreeWindows(benchmark::State& state)
{
    const std::string self = kit::testing::selfExecutable();
    const std::string bare = (fs::path(self).parent_path() / "support" / "bare_window").string();
    kit::testing::MeasuredRun program, window;
    for (auto _ : state) {
        ::setenv("VT_MEMORY_BENCH_OPEN_ONLY", "1", 1);
        program = kit::testing::runMeasured({self, "--benchmark_filter=^BM_ReturnOf200WithThreeWindowsOnly"}, 300);
        ::unsetenv("VT_MEMORY_BENCH_OPEN_ONLY");
        window = kit::testing::runMeasured({bare}, 60);
    }
    if (program.exitCode != 0 || window.exitCode != 0) {
        state.SkipWithError(program.exitCode != 0 ? "the process opening the return failed" : "the bare window failed");
        return;
    }
    const double mib = static_cast<double>(program.peakKb) / 1024;
    state.counters["peak_MiB"] = mib;
    state.counters["bare_window_MiB"] = static_cast<double>(window.peakKb) / 1024;
    state.counters["peak_MB"] = mib * 1024 * 1024 / 1e6;
}
BENCHMARK(BM_ResidentMemoryOf200InstancesAndThreeWindows)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
