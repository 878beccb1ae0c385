// Opening a return and saving it under a new name through the engine (read, lock, mark, settings; new
// file, flush, rename), at 200 and 2 000 form instances, beside `cp` of the same file run as a process
// of its own (no shell). The counter "ratio_to_cp" is the engine's time over cp's in the same run.
//
//   bench_document --benchmark_filter=OpenAndSaveAs --benchmark_repetitions=5

#include "returnforms/testing/DocumentFixture.h"
#include "kit/win/Files.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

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

// Runs the program with the arguments as a process of its own and waits for it; true on exit code 0.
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
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

using Clock = std::chrono::steady_clock;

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
    std::chrono::duration<double> engine{0}, cp{0};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            Document d;
            if (d.open(source) != 1 || d.list.count != instances || d.saveAs(target) != 1)
                state.SkipWithError("open or save failed");
            d.engine->closeCurrentFile();
        }
        const auto t1 = Clock::now();
        if (!runProcess("cp", {from, to}))
            state.SkipWithError("cp failed");
        const auto t2 = Clock::now();
        engine += t1 - t0;
        cp += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = 1000.0 * engine.count() / n;
    state.counters["cp_ms"] = 1000.0 * cp.count() / n;
    state.counters["ratio_to_cp"] = cp.count() > 0 ? engine.count() / cp.count() : 0.0;
    state.counters["bytes"] = static_cast<double>(kit::fileSize(source));
}
BENCHMARK(OpenAndSaveAs)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
