// Opening a return and saving it under a new name through the engine (read, lock, mark, settings; new
// file, flush, rename), at 200, 2 000 and 20 000 form instances, as a process of its own (this
// program started again to do one open and one save), beside `cp` of the same file, also a process
// of its own (no shell). Both are timed whole, start to exit, in CPU time (user and system, from
// the process's own accounting) and in wall time, alternated. "ratio_to_cp" is the engine's CPU
// time over cp's in the same run; the aim is at most 4 at 200 instances and at most 5 at 2 000 and
// 20 000.
//
// A save into a folder of 10 000 other files beside the same save into an empty folder: the
// "ratio_to_empty" of CPU time aims at most 1.1.
//
//   bench_document --benchmark_filter='OpenAndSaveAs|SaveBeside' --benchmark_repetitions=5

#include "returnforms/testing/DocumentFixture.h"
#include "kit/win/Files.h"
#include "kit/win/testing/MeasuredRun.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

using namespace returntest;

namespace {

// `instances` instances, two pages of 60 values each (amounts, rates, texts), a table on every tenth.
void fillLargeReturn(Document& d, int instances)
{
    fillReturn(d.part, d.list, false);
    for (int i = 0; i < instances - 3; ++i) {
        const int formNo = 300 + i % 40;
        const int page = formNo * 1000;
        CFormInstance* f = addInstance(d.list, formNo, 1 + i / 40, 10 + i, 1, {page, page + 5});
        for (CPageValues* p : f->pages) {
            for (int n = 1; n <= 60; ++n) {
                switch (n % 3) {
                case 0: addField(*p, n, 1000.0 * n + i, "", LONG_FIELD | VALUE_USER_ENTERED); break;
                case 1: addField(*p, n, 0.25 * n, "", DOUBLE_FIELD); break;
                default: addField(*p, n, 0, "Text på fält " + RWCString(std::to_string(n)), TEXT_FIELD); break;
                }
            }
        }
        if (i % 10 == 0) {
            CFieldValue* t = addField(*f->findPage(page), 99, 0, "4x8", TABLE_FIELD);
            for (int r = 1; r <= 8; ++r)
                for (int c = 1; c <= 4; ++c)
                    t->getTable()->setCell(c, r, "cell " + RWCString(std::to_string(r * 10 + c)));
        }
    }
}

struct Setup {
    kit::testing::TempEnvironment env;
    RWCString folder;
    std::map<int, RWCString> files; // by instance count
    Setup() : folder(returnsFolder(env)) {}

    // A saved return of that many instances, made once.
    const RWCString& file(int instances)
    {
        RWCString& f = files[instances];
        if (f.isNull()) {
            f = folder + "\\stor" + RWCString(std::to_string(instances)) + ".dk7";
            Document d;
            fillLargeReturn(d, instances);
            if (d.saveAs(f) != 1)
                f = RWCString();
            d.engine->closeCurrentFile();
        }
        return f;
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

struct ProcessTimes {
    bool ok = false;
    double cpu = 0; // seconds, user and system
    double wall = 0;
};

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); }

// Runs the program with the arguments as a process of its own (its output to /dev/null, `extraEnv`
// added to the environment) and waits for it; ok on exit code 0.
ProcessTimes runProcess(const char* program, std::vector<std::string> args, const std::string& extraEnv = {})
{
    ProcessTimes t;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program));
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    std::string extra = extraEnv;
    if (!extra.empty())
        env.push_back(extra.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, program, &actions, nullptr, argv.data(), env.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return t;
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            return t;
    }
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    t.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return t;
}

using Clock = std::chrono::steady_clock;

// The child run: "<source>|<target>|<instances>" in VT_OPEN_SAVE_CHILD makes this program one open and
// one save, in the environment the parent set up.
constexpr const char* kChildVariable = "VT_OPEN_SAVE_CHILD";

void OpenAndSaveChild(benchmark::State& state)
{
    const std::string spec = std::getenv(kChildVariable);
    const std::size_t a = spec.find('|'), b = spec.find('|', a + 1);
    const RWCString source(spec.substr(0, a)), target(spec.substr(a + 1, b - a - 1));
    const int instances = std::atoi(spec.c_str() + b + 1);
    for (auto _ : state) {
        Document d;
        if (d.open(source) != 1 || d.list.count != instances || d.saveAs(target) != 1)
            state.SkipWithError("open or save failed");
        d.engine->closeCurrentFile();
    }
}

const bool childRegistered = [] {
    if (std::getenv(kChildVariable))
        benchmark::RegisterBenchmark("OpenAndSaveChild", OpenAndSaveChild)->Iterations(1);
    return true;
}();

void OpenAndSaveAs(benchmark::State& state)
{
    Setup& s = setup();
    const int instances = static_cast<int>(state.range(0));
    const RWCString source = s.file(instances);
    if (source.isNull()) {
        state.SkipWithError("no return to open");
        return;
    }
    const RWCString target = s.folder + "\\kopia.dk7";
    const std::string from = kit::resolve(source).string();
    const std::string to = kit::resolve(s.folder + "\\cp.dk7").string();
    const std::string child = std::string(kChildVariable) + "=" + source.str() + "|" + target.str() + "|"
                              + std::to_string(instances);
    double engineCpu = 0, engineWall = 0, cpCpu = 0, cpWall = 0;
    // The engine and cp run on one processor, the one this run starts on.
    const kit::testing::OneProcessor oneProcessor;
    for (auto _ : state) {
        const ProcessTimes e = runProcess("/proc/self/exe", {"--benchmark_filter=^OpenAndSaveChild/"}, child);
        const ProcessTimes c = runProcess("cp", {from, to});
        if (!e.ok)
            state.SkipWithError("open or save failed");
        if (!c.ok)
            state.SkipWithError("cp failed");
        engineCpu += e.cpu;
        engineWall += e.wall;
        cpCpu += c.cpu;
        cpWall += c.wall;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_cpu_ms"] = 1000.0 * engineCpu / n;
    state.counters["cp_cpu_ms"] = 1000.0 * cpCpu / n;
    state.counters["engine_wall_ms"] = 1000.0 * engineWall / n;
    state.counters["cp_wall_ms"] = 1000.0 * cpWall / n;
    state.counters["ratio_to_cp"] = cpCpu > 0 ? engineCpu / cpCpu : 0.0;
    state.counters["wall_ratio_to_cp"] = cpWall > 0 ? engineWall / cpWall : 0.0;
    state.counters["bytes"] = static_cast<double>(kit::fileSize(source));
}
// The time that decides the number of rounds is the wall time: this process's own CPU time is next
// to none, and rounds counted by it would run for minutes.
BENCHMARK(OpenAndSaveAs)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

double processCpu()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The open return of 200 instances saved under a new name and then saved again, into an empty folder
// and into one holding 10 000 other files, alternated.
void SaveBeside10000Files(benchmark::State& state)
{
    Setup& s = setup();
    const RWCString source = s.file(200);
    Document d;
    if (source.isNull() || d.open(source) != 1) {
        state.SkipWithError("no return to open");
        return;
    }
    const RWCString empty = returnsFolder(s.env, "tom");
    const RWCString full = returnsFolder(s.env, "full");
    const std::filesystem::path fullPath = kit::resolve(full);
    for (int i = 0; i < 10000; ++i)
        std::ofstream(fullPath / ("kund" + std::to_string(i) + ".dk7"));
    double emptyCpu = 0, fullCpu = 0;
    int round = 0;
    for (auto _ : state) {
        const RWCString name = "\\ny" + RWCString(std::to_string(++round)) + ".dk7";
        for (const RWCString& folder : {empty, full}) {
            const double t0 = processCpu();
            if (d.saveAs(folder + name) != 1)
                state.SkipWithError("save failed");
            d.modified = 1;
            if (d.engine->save() != 1)
                state.SkipWithError("save failed");
            const double t1 = processCpu();
            (folder == empty ? emptyCpu : fullCpu) += t1 - t0;
            state.PauseTiming();
            d.engine->closeCurrentFile();
            kit::removeFile(folder + name);
            state.ResumeTiming();
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["empty_cpu_ms"] = 1000.0 * emptyCpu / n;
    state.counters["full_cpu_ms"] = 1000.0 * fullCpu / n;
    state.counters["ratio_to_empty"] = emptyCpu > 0 ? fullCpu / emptyCpu : 0.0;
}
BENCHMARK(SaveBeside10000Files)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The private copy a mail or the diskette gets (the open return written as it stands into a fresh temp
// folder, then removed) beside a plain save of the same open return. "ratio_to_save" is copy over save.
//
//   bench_document --benchmark_filter=TemporaryCopy --benchmark_repetitions=5
void TemporaryCopyBesideSave(benchmark::State& state)
{
    Setup& s = setup();
    const int instances = static_cast<int>(state.range(0));
    const RWCString source = s.file(instances);
    Document d;
    if (source.isNull() || d.open(source) != 1) {
        state.SkipWithError("no return to open");
        return;
    }
    std::chrono::duration<double> copy{0}, save{0};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const RWCString folder = kit::createTempFolder("xx");
        const RWCString path = folder + "\\stor.dk7";
        if (d.engine->writePlainCopy(path) != 1)
            state.SkipWithError("copy failed");
        kit::removeFile(path);
        kit::removeFolder(folder);
        const auto t1 = Clock::now();
        d.modified = 1;
        if (d.engine->save() != 1)
            state.SkipWithError("save failed");
        const auto t2 = Clock::now();
        copy += t1 - t0;
        save += t2 - t1;
    }
    d.engine->closeCurrentFile();
    const double n = static_cast<double>(state.iterations());
    state.counters["copy_ms"] = 1000.0 * copy.count() / n;
    state.counters["save_ms"] = 1000.0 * save.count() / n;
    state.counters["ratio_to_save"] = save.count() > 0 ? copy.count() / save.count() : 0.0;
}
BENCHMARK(TemporaryCopyBesideSave)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

namespace {

// Where the wall time goes: one setting written to the registry store, and one tiny file committed
// (flushed, renamed, folder synced).
void RegistryWriteOfOneSetting(benchmark::State& state)
{
    setup(); // the test folders
    Document d;
    int i = 0;
    for (auto _ : state)
        d.settings.setString("bench\\value", RWCString(std::to_string(++i)));
}
BENCHMARK(RegistryWriteOfOneSetting)->Unit(benchmark::kMillisecond);

void AtomicCommitOfThreeBytes(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        kit::AtomicFile f(s.folder + "\\x.dk7");
        f.write("abc");
        f.commit();
    }
}
BENCHMARK(AtomicCommitOfThreeBytes)->Unit(benchmark::kMillisecond);

} // namespace
