// Importing an SIE file of 1 000 000 transaction lines (generated at start, removed at the end) into a
// form through the engine, beside the account reader alone on the same file. The counter
// "ratio_to_reader" is the import's time over the reader's in the same run (aim: 1.25 or less).
//
//   bench_document --benchmark_filter=Sie --benchmark_repetitions=3

#include "returnforms/testing/DocumentFixture.h"

#include "exchange/SieParser.h"
#include "forms/definitions/DefinitionFiles.h"
#include "forms/model/VtForm.h"
#include "kit/ui/testing/ScriptedAnswerer.h"
#include "tests/exchange/SieBenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <random>

using namespace returntest;

namespace {

CControlData field(int no, std::uint32_t flags, const char* text)
{
    CControlData c;
    c.assign(10, 10, 100, 40, flags, text, 1, 12, 12, no);
    return c;
}

struct Setup {
    std::filesystem::path program;
    std::unique_ptr<kit::testing::TempEnvironment> env;
    std::filesystem::path file;
    std::uintmax_t bytes = 0;
    double readerSeconds = 0;

    Setup()
        : program(std::filesystem::temp_directory_path() / ("vt-sie-import-bench-" + std::to_string(std::random_device{}()))),
          env((std::filesystem::create_directories(program), std::make_unique<kit::testing::TempEnvironment>(program)))
    {
        // Pages of the target forms and the logs, and an R2 map of every SRU code of the file.
        page(136000, {10, 30, 77});
        page(136005, {10});
        page(585000, {2, 5, 6, 7, 10, 11, 12, 13, 14, 15, 17, 19, 20, 22, 23, 25, 26, 27, 28, 30, 31, 32, 33, 34, 40});
        page(585005, {5, 6, 7, 10, 11, 12, 13, 14, 15, 17, 19, 20, 22, 23, 25, 26, 27, 28, 30, 31, 32, 33, 34, 40});
        std::vector<int> log{4};
        for (int n = 15; n < 190; ++n)
            log.push_back(n);
        page(790000, log);
        page(800000, log);
        std::string map;
        const auto put = [&map](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                map.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        put(7600);
        put(10);
        for (int code = 0; code < 7600; ++code)
            put(code >= 7000 && code < 7300 ? static_cast<std::uint32_t>(136000010) : 0u);
        std::ofstream(program / "R2.sru", std::ios::binary) << map;

        file = env->root() / "bench.se";
        bytes = exchange::testing::writeSieFile(file, 1000000);
    }
    ~Setup()
    {
        env.reset();
        std::filesystem::remove_all(program);
    }
    void page(int pageId, const std::vector<int>& fields)
    {
        std::vector<CControlData> controls;
        for (int no : fields)
            controls.push_back(field(no, no == 2 || no == 4 || (pageId >= 790000 && no % 5 == 1) ? TEXT_FIELD : DOUBLE_FIELD, "0"));
        const std::filesystem::path scratch = env->root() / "scratch.ctl";
        writeControlFile(kit::testing::TempEnvironment::text(scratch), controls);
        std::filesystem::copy_file(scratch, program / (std::to_string(pageId) + ".ctl"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    RWCString path() const { return RWCString(file.string()); }
};

Setup& setup()
{
    static Setup s;
    return s;
}

// A document whose frame creates instances and hands out pages, with every question answered.
struct Target {
    Document d;
    kit::testing::ScriptedAnswerer answerer;
    int attachment = 1;
    Target()
    {
        answerer.answerUnscriptedBoxes(kit::mb::IdYes);
        d.frame.onCreateForm = [this](int formNo, int instance) {
            d.list.addForm(formNo, instance, attachment++, 0, 1, 0);
        };
        d.frame.pages = [](int pageId, int instance, CUxForm*& page, zEvH*& handler, CForm2Dlist* list) {
            auto* p = new CVtForm(list, pageId, instance);
            page = p;
            handler = p;
        };
        d.frame.onChooseInstance = [](int) { return 1; };
        d.frame.onChooseSieTarget = [](int, SieTargetChoice& c) {
            c.form = 136;
            return true;
        };
    }
    CVTSaveRetrieveEngine& engine() { return static_cast<CVTSaveRetrieveEngine&>(*d.engine); }
};

void BM_SieAccountReader(benchmark::State& state)
{
    Setup& s = setup();
    double seconds = 0;
    for (auto _ : state) {
        kit::testing::ScriptedAnswerer answerer;
        const auto t0 = std::chrono::steady_clock::now();
        CSieKontoImport accounts;
        CSieKontoParser parser(&accounts, s.path(), 1);
        if (parser.parse() != 1)
            state.SkipWithError("the generated file had errors");
        benchmark::DoNotOptimize(accounts.getVouchers().size());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    s.readerSeconds = seconds / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(s.bytes * state.iterations()));
}

template <class Run>
void importBench(benchmark::State& state, Run run)
{
    Setup& s = setup();
    double seconds = 0;
    for (auto _ : state) {
        Target t;
        const auto t0 = std::chrono::steady_clock::now();
        run(t, s.path());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(s.bytes * state.iterations()));
    if (s.readerSeconds > 0)
        state.counters["ratio_to_reader"] = seconds / static_cast<double>(state.iterations()) / s.readerSeconds;
}

void BM_SieImportIntoR2Interactive(benchmark::State& state)
{
    importBench(state, [](Target& t, const RWCString& file) { t.engine().importSie(file); });
}

void BM_SieImportIntoR2Direct(benchmark::State& state)
{
    importBench(state, [](Target& t, const RWCString& file) { t.engine().importSieTo(file, 136, 1, 0); });
}

void BM_SieImportIntoBn6(benchmark::State& state)
{
    importBench(state, [](Target& t, const RWCString& file) { t.engine().importSieIntoBn6(file, 1, true); });
}

} // namespace

BENCHMARK(BM_SieAccountReader)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SieImportIntoR2Interactive)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SieImportIntoR2Direct)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SieImportIntoBn6)->Unit(benchmark::kMillisecond)->Iterations(3);
