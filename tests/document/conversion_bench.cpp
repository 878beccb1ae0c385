// Reading a return of 200 form instances as another return (readReturnFile): saved by this version
// (no conversion) and saved by 20064, converted through a table "20064.cnv" of 5 000 entries. The
// program folder holds the pages of the return's forms, so both reads build the same instances.
//
//   bench_document --benchmark_filter=Conversion --benchmark_repetitions=5

#include "document/ConversionRecords.h"
#include "forms/definitions/DefinitionFiles.h"
#include "returnforms/testing/DocumentFixture.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

using namespace returntest;

namespace {

constexpr int kInstances = 200;
constexpr int kForms = 40;

std::uint32_t typeOf(int n) { return n % 3 == 0 ? LONG_FIELD : n % 3 == 1 ? DOUBLE_FIELD : TEXT_FIELD; }

struct Setup {
    std::filesystem::path program;
    std::unique_ptr<kit::testing::TempEnvironment> env;
    RWCString plain;
    RWCString older;

    Setup()
    {
        std::random_device rd;
        program = std::filesystem::temp_directory_path() / ("vt-cnv-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(program);
        env = std::make_unique<kit::testing::TempEnvironment>(program);
        writePages();
        writeTable();
        const RWCString folder = returnsFolder(*env);
        plain = folder + "\\ny.dk7";
        older = folder + "\\fjol.dk6";
        writeReturn(plain, 20074);
        writeReturn(older, 20064);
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

    // Every field of the forms to itself (4 800 entries) and 200 entries of fields the return lacks.
    void writeTable()
    {
        std::string source = "yearchange 0\n";
        for (int f = 0; f < kForms; ++f)
            for (int page : {(300 + f) * 1000, (300 + f) * 1000 + 5})
                for (int n = 1; n <= 60; ++n)
                    source += std::to_string(page * 1000 + n) + " " + std::to_string(page * 1000 + n) + " copy\n";
        for (int n = 0; n < 200; ++n)
            source += std::to_string(500000000 + n) + " " + std::to_string(501000000 + n) + " copy\n";
        CConversionInfo header;
        CiDlist entries;
        std::string error;
        parseConversionSource(source, header, entries, error);
        std::ofstream(program / "20064.cnv", std::ios::binary) << conversionTableBytes(header, entries);
    }

    static void writeReturn(const RWCString& file, int version)
    {
        CForm2Dlist list;
        CPrivatePart part;
        part.setNamn("Stor Deklaration");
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
        CPublicPart header("veltoran", version, 18);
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

void read(benchmark::State& state, const RWCString& file)
{
    Document d;
    for (auto _ : state) {
        ReturnDocument other{CPublicPart("veltoran", 20074, 18)};
        const int ok = d.engine->readReturnFile(file, other);
        if (ok != 1 || other.formList.getCount() != kInstances) {
            state.SkipWithError("the return was not read whole");
            return;
        }
        benchmark::DoNotOptimize(other.formList.getCount());
    }
}

void BM_ConversionNone(benchmark::State& state) { read(state, setup().plain); }
void BM_ConversionThroughTable(benchmark::State& state) { read(state, setup().older); }

BENCHMARK(BM_ConversionNone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConversionThroughTable)->Unit(benchmark::kMillisecond);

} // namespace
