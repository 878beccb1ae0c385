// Saving and reopening a return of 200 form instances through the engine (new file, flush, rename,
// lock, settings), beside a plain `cp` of the same file.
//
//   bench_document --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include "ReturnFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

using namespace returntest;

namespace {

// 200 instances, two pages of 60 values each (amounts, rates, texts), a table on every tenth.
void fillLargeReturn(Document& d)
{
    fillReturn(d.part, d.list, false);
    for (int i = 0; i < 197; ++i) {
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
    Document d;
    RWCString file;
    Setup()
    {
        file = returnsFolder(env) + "\\stor.dk7";
        fillLargeReturn(d);
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

void SaveAndReopen200Instances(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        if (s.d.saveAs(s.file) != 1)
            state.SkipWithError("save failed");
        s.d.engine->closeCurrentFile();
        if (s.d.open(s.file) != 1 || s.d.list.count != 200)
            state.SkipWithError("reopen failed");
    }
    state.counters["bytes"] = static_cast<double>(kit::fileSize(s.file));
}
BENCHMARK(SaveAndReopen200Instances)->Unit(benchmark::kMillisecond);

void Save200Instances(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state)
        if (s.d.saveAs(s.file) != 1)
            state.SkipWithError("save failed");
    state.counters["bytes"] = static_cast<double>(kit::fileSize(s.file));
}
BENCHMARK(Save200Instances)->Unit(benchmark::kMillisecond);

void CopyWithCp(benchmark::State& state)
{
    Setup& s = setup();
    s.d.saveAs(s.file);
    const std::string from = kit::resolve(s.file).string();
    const std::string command = "cp '" + from + "' '" + from + ".cp'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cp failed");
    state.counters["bytes"] = static_cast<double>(kit::fileSize(s.file));
}
BENCHMARK(CopyWithCp)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Where the wall time goes: one setting written to the registry store, and one tiny file committed
// (flushed, renamed, folder synced).
void RegistryWriteOfOneSetting(benchmark::State& state)
{
    Setup& s = setup();
    int i = 0;
    for (auto _ : state)
        s.d.settings.setString("bench\\value", RWCString(std::to_string(++i)));
}
BENCHMARK(RegistryWriteOfOneSetting)->Unit(benchmark::kMillisecond);

void AtomicCommitOfThreeBytes(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        kit::AtomicFile f(s.file + ".x");
        f.write("abc");
        f.commit();
    }
}
BENCHMARK(AtomicCommitOfThreeBytes)->Unit(benchmark::kMillisecond);

} // namespace
