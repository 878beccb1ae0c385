// Reading speed of the SIE readers on a generated SIE 4 file of about 100 MB (written to a temporary
// folder at start and removed at the end; VT_BENCH_SIE_FILE=<path> writes it there and keeps it, for
// comparing with other tools).

#include "exchange/SieParser.h"
#include "kit/ui/Gateway.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

// Answers any error box with OK and counts it; a generated file should show none.
class CountingGateway : public kit::Gateway {
public:
    int boxes = 0;
    int messageBox(kit::WindowId, const RWCString&, const RWCString&, unsigned) override { return ++boxes, 1; }
    bool runModal(kit::ModalDialog&) override { return false; }
    int trackPopup(kit::WindowId, const std::vector<kit::MenuItem>&, kit::Point, unsigned) override { return 0; }
    std::optional<RWCString> chooseFile(const kit::FileRequest&) override { return {}; }
    std::optional<RWCString> chooseFolder(kit::WindowId, const RWCString&, const RWCString&) override { return {}; }
    std::optional<kit::PrinterChoice> choosePrinter(const kit::PrinterRequest&) override { return {}; }
    bool printSetup(kit::WindowId, kit::PrintSetup&) override { return false; }
    bool chooseFont(kit::WindowId, kit::FontChoice&) override { return false; }
    void playSound(const RWCString&) override {}
    bool desktop(const kit::DesktopRequest&) override { return false; }
};

struct GeneratedFile {
    std::filesystem::path path;
    std::uintmax_t bytes = 0;
    bool keep = false;

    explicit GeneratedFile(std::uintmax_t target)
    {
        if (const char* p = std::getenv("VT_BENCH_SIE_FILE")) {
            path = p;
            keep = true;
        } else {
            path = std::filesystem::temp_directory_path() /
                   ("vt-sie-bench-" + std::to_string(std::random_device{}()) + ".se");
        }
        std::ofstream out(path, std::ios::binary);
        std::string chunk;
        chunk += "#FLAGGA 0\n#FORMAT PC8\n#SIETYP 4\n#PROGRAM \"Generator\" 1.0\n#GEN 20070115\n"
                 "#FNAMN \"\x99vningsbolaget AB\"\n#ORGNR 556000-1234\n"
                 "#ADRESS \"Kontakt\" \"Box 1\" \"123 45 STORSTAD\" \"012-34 56 78\"\n"
                 "#RAR 0 20060101 20061231\n#RAR -1 20050101 20051231\n#KPTYP BAS2006\n";
        std::mt19937 rng(2006);
        for (int a = 1000; a < 8000; a += 10) {
            chunk += "#KONTO " + std::to_string(a) + " \"Konto f\x94r " + std::to_string(a) + "\"\n";
            chunk += "#SRU " + std::to_string(a) + " " + std::to_string(7000 + a / 10 % 600) + "\n";
        }
        for (int a = 1000; a < 3000; a += 10)
            chunk += "#IB 0 " + std::to_string(a) + " " + std::to_string(rng() % 100000) + ".50\n#UB 0 " +
                     std::to_string(a) + " " + std::to_string(rng() % 100000) + ".25\n";
        out << chunk;
        bytes = chunk.size();
        const char* series[] = {"A", "B", "C", "D", "E"};
        char line[256];
        for (long n = 1; bytes < target; ++n) {
            chunk.clear();
            for (int v = 0; v < 1000; ++v, ++n) {
                int day = 1 + static_cast<int>(n % 28), month = 1 + static_cast<int>(n / 28 % 12);
                std::snprintf(line, sizeof line, "#VER %s %ld 2006%02d%02d \"Ink\x94p %ld\" 2006%02d%02d\n{\n",
                              series[n % 5], n, month, day, n, month, day);
                chunk += line;
                long cents = static_cast<long>(rng() % 10000000);
                std::snprintf(line, sizeof line, "   #TRANS 1930 {} -%ld.%02ld 2006%02d%02d \"Betalning\"\n",
                              cents / 100, cents % 100, month, day);
                chunk += line;
                std::snprintf(line, sizeof line, "   #TRANS 2641 {} %ld.%02ld\n", cents / 500, cents / 5 % 100);
                chunk += line;
                std::snprintf(line, sizeof line, "   #TRANS %d {1 \"10\"} %ld.%02ld\n}\n",
                              4000 + static_cast<int>(rng() % 300) * 10, (cents - cents / 5) / 100,
                              (cents - cents / 5) % 100);
                chunk += line;
            }
            out << chunk;
            bytes += chunk.size();
        }
    }
    ~GeneratedFile()
    {
        if (!keep)
            std::filesystem::remove(path);
    }
};

GeneratedFile& sieFile()
{
    static GeneratedFile file(100ull * 1000 * 1000);
    return file;
}

void installGateway()
{
    static CountingGateway gateway;
    kit::installGateway(&gateway);
}

void BM_SieKontoParser(benchmark::State& state)
{
    installGateway();
    GeneratedFile& f = sieFile();
    RWCString path(f.path.string().c_str());
    std::size_t vouchers = 0;
    for (auto _ : state) {
        CSieKontoImport target;
        CSieKontoParser parser(&target, path, 1);
        if (parser.parse() != 1)
            state.SkipWithError("the generated file had errors");
        vouchers = target.getVouchers().size();
        benchmark::DoNotOptimize(vouchers);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(f.bytes * state.iterations()));
    state.counters["vouchers"] = static_cast<double>(vouchers);
}

void BM_SieParser(benchmark::State& state)
{
    installGateway();
    GeneratedFile& f = sieFile();
    RWCString path(f.path.string().c_str());
    for (auto _ : state) {
        CSieImport target;
        CSieParser parser(&target, path, 1);
        if (parser.parse() != 1)
            state.SkipWithError("the generated file had errors");
        benchmark::DoNotOptimize(target.getSruList().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(f.bytes * state.iterations()));
}

void BM_SieLexerOnly(benchmark::State& state)
{
    installGateway();
    GeneratedFile& f = sieFile();
    RWCString path(f.path.string().c_str());
    for (auto _ : state) {
        CSieLexicalAnalysator lex(path);
        long tokens = 0;
        while (lex.nextToken() != SieTok::END)
            ++tokens;
        benchmark::DoNotOptimize(tokens);
        state.counters["tokens"] = static_cast<double>(tokens);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(f.bytes * state.iterations()));
}

// The file read byte by byte through the readers' input buffer, no tokens.
void BM_SieBytesOnly(benchmark::State& state)
{
    GeneratedFile& f = sieFile();
    RWCString path(f.path.string().c_str());
    for (auto _ : state) {
        exchange::TextInput in(path);
        long sum = 0;
        for (int c = in.get(); c != exchange::TextInput::kEnd; c = in.get())
            sum += c;
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(f.bytes * state.iterations()));
}

BENCHMARK(BM_SieKontoParser)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SieParser)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SieLexerOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SieBytesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
