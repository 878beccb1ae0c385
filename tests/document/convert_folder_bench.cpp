// Converting 100 of last year's returns into this year's data folder (makeFileName, what the client
// manager's "Konvertera alla" runs per return) beside opening and saving the same 100 returns
// (open as the current return, converted the same way, then saved under a new name). Each return
// holds 40 form instances saved by 20064 and converts through a table "20064.cnv". The counter
// "ratio_to_open_save" is the conversion's time over open plus save; the aim is 5 or less.
//
//   bench_document --benchmark_filter=ConvertFolder --benchmark_repetitions=5

#include "document/ConversionRecords.h"
#include "forms/definitions/DefinitionFiles.h"
#include "kit/win/Files.h"
#include "returnforms/testing/DocumentFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace returntest;

namespace {

constexpr int kReturns = 100;
constexpr int kInstances = 40;
constexpr int kForms = 20;

std::uint32_t typeOf(int n) { return n % 3 == 0 ? LONG_FIELD : n % 3 == 1 ? DOUBLE_FIELD : TEXT_FIELD; }

struct Setup {
    std::filesystem::path program;
    std::unique_ptr<kit::testing::TempEnvironment> env;
    std::vector<RWCString> files;
    RWCString lastYear;

    Setup()
    {
        std::random_device rd;
        program = std::filesystem::temp_directory_path() / ("vt-convert-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(program);
        env = std::make_unique<kit::testing::TempEnvironment>(program);
        writePages();
        writeTable();
        lastYear = returnsFolder(*env, "fjol");
        for (int r = 0; r < kReturns; ++r) {
            files.push_back(lastYear + "\\r" + RWCString(std::to_string(r)) + ".dk6");
            writeReturn(files.back(), r);
        }
    }
    ~Setup()
    {
        env.reset();
        std::error_code ec;
        std::filesystem::remove_all(program, ec);
    }

    void writePages()
    {
        for (int f = 0; f < kForms; ++f) {
            for (int page : {(300 + f) * 1000, (300 + f) * 1000 + 5}) {
                std::vector<CControlData> controls;
                for (int n = 1; n <= 60; ++n) {
                    CControlData c;
                    c.assign(10, 10, 100, 40, typeOf(n), typeOf(n) == TEXT_FIELD ? "" : "0", 1, 12, 12, n);
                    controls.push_back(c);
                }
                const std::filesystem::path scratch = env->root() / "scratch.ctl";
                writeControlFile(kit::testing::TempEnvironment::text(scratch), controls);
                std::filesystem::copy_file(scratch, program / (std::to_string(page) + ".ctl"),
                                           std::filesystem::copy_options::overwrite_existing);
            }
        }
    }

    void writeTable()
    {
        std::string source = "yearchange 0\n";
        for (int f = 0; f < kForms; ++f)
            for (int page : {(300 + f) * 1000, (300 + f) * 1000 + 5})
                for (int n = 1; n <= 60; ++n)
                    source += std::to_string(page * 1000 + n) + " " + std::to_string(page * 1000 + n) + " copy\n";
        CConversionInfo header;
        CiDlist entries;
        std::string error;
        parseConversionSource(source, header, entries, error);
        std::ofstream(program / "20064.cnv", std::ios::binary) << conversionTableBytes(header, entries);
    }

    static void writeReturn(const RWCString& file, int r)
    {
        CForm2Dlist list;
        CPrivatePart part;
        part.setNamn("Klient " + RWCString(std::to_string(r)));
        char number[32];
        std::snprintf(number, sizeof number, "%02d%02d01-%02d01", 40 + r % 50, 1 + r / 50, r);
        part.setPersonalNo(number);
        for (int i = 0; i < kInstances; ++i) {
            const int formNo = 300 + i % kForms;
            const int page = formNo * 1000;
            CFormInstance* f = addInstance(list, formNo, 1 + i / kForms, 1 + i, 1, {page, page + 5});
            for (CPageValues* p : f->pages)
                for (int n = 1; n <= 60; ++n)
                    addField(*p, n, typeOf(n) == TEXT_FIELD ? 0 : 10.0 * n + i,
                             typeOf(n) == TEXT_FIELD ? RWCString("Text " + std::to_string(n)) : RWCString(),
                             typeOf(n) | VALUE_USER_ENTERED);
        }
        CPublicPart header("veltoran", 20064, 18);
        kit::Archive archive(file, "wb");
        writeDocumentParts(archive, &header, &part, &list);
        archive.close();
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

using Clock = std::chrono::steady_clock;

void ConvertFolder(benchmark::State& state)
{
    Setup& s = setup();
    std::chrono::duration<double> convert{0}, openSave{0};
    int round = 0;
    for (auto _ : state) {
        ++round;
        const RWCString converted = returnsFolder(*s.env, ("ny" + std::to_string(round)).c_str());
        const RWCString saved = returnsFolder(*s.env, ("sparat" + std::to_string(round)).c_str());
        const auto t0 = Clock::now();
        {
            Document d;
            for (const RWCString& file : s.files)
                if (const int r = d.engine->makeFileName(file, converted); r != 1) {
                    state.SkipWithError(r == 2 ? "two returns got the same name" : "a return was not converted");
                    break;
                }
        }
        const auto t1 = Clock::now();
        {
            Document d;
            int n = 0;
            for (const RWCString& file : s.files) {
                if (d.open(file) != 1 || d.saveAs(saved + "\\s" + RWCString(std::to_string(n++)) + ".dk7") != 1)
                    state.SkipWithError("open or save failed");
            }
            d.engine->closeCurrentFile();
        }
        const auto t2 = Clock::now();
        convert += t1 - t0;
        openSave += t2 - t1;
        std::error_code ec;
        std::filesystem::remove_all(kit::resolve(converted), ec);
        std::filesystem::remove_all(kit::resolve(saved), ec);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["convert_ms"] = 1000.0 * convert.count() / n;
    state.counters["open_save_ms"] = 1000.0 * openSave.count() / n;
    state.counters["ratio_to_open_save"] = openSave.count() > 0 ? convert.count() / openSave.count() : 0.0;
}
BENCHMARK(ConvertFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
