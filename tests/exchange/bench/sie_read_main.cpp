// Reading speed and peak memory of the SIE account reader as a whole process, side by side with
// `wc -l` over the same file (run directly, no shell): prints the median times of alternated runs,
// their ratio to `wc -l`'s median and the peak resident memory against the file's size. The file has
// the real files' shape: the voucher blocks of the project's real SIE files repeated (tab-separated
// rows, a date and a text on every row); `--shape generated` takes the plainer generated file of
// three space-separated rows a voucher instead.
//
//   bench_sie_read [--trans N] [--runs R] [--keep PATH] [--shape real|generated]
//                                                          make the file, time, print (N = 1 000 001)
//   bench_sie_read --read|--lex|--bytes PATH               one child run: the account reader, the
//                                                          lexer alone, the input layer alone

#include "exchange/SieParser.h"
#include "kit/win/testing/MeasuredRun.h"
#include "tests/exchange/SieBenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// The lexer as the SIE readers set it: fields apart by blanks only.
class SieFieldLexer : public CSieLexicalAnalysator {
public:
    explicit SieFieldLexer(const RWCString& path) : CSieLexicalAnalysator(path) { blankFields_ = true; }
};

int child(const std::string& mode, const char* path)
{
    exchange::testing::CountingGateway gateway;
    kit::installGateway(&gateway);
    const RWCString file(path);
    long count = 0;
    if (mode == "--read") {
        CSieKontoImport target;
        CSieKontoParser parser(&target, file, 1);
        if (!parser.isReady() || parser.parse() != 1)
            return 1;
        count = static_cast<long>(target.getVouchers().size());
    } else if (mode == "--lex") {
        SieFieldLexer lex(file);
        if (!lex.isOpen())
            return 1;
        while (lex.nextToken() != SieTok::END)
            ++count;
    } else if (mode == "--bytes") {
        exchange::TextInput in(file);
        if (!in.isOpen())
            return 1;
        for (int c = in.get(); c != exchange::TextInput::kEnd; c = in.get())
            count += c;
    } else {
        return 2;
    }
    std::printf("%ld\n", count);
    return gateway.boxes == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && argv[1][0] == '-' && std::strcmp(argv[1], "--keep") != 0 && std::strcmp(argv[1], "--trans") != 0 &&
        std::strcmp(argv[1], "--runs") != 0 && std::strcmp(argv[1], "--shape") != 0)
        return child(argv[1], argv[2]);

    long transactions = 1000001;
    int runs = 9;
    std::filesystem::path path;
    bool keep = false, generated = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--trans") == 0)
            transactions = std::atol(argv[i + 1]);
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--keep") == 0)
            path = argv[i + 1], keep = true;
        else if (std::strcmp(argv[i], "--shape") == 0)
            generated = std::strcmp(argv[i + 1], "generated") == 0;
    }
    if (path.empty())
        path = std::filesystem::temp_directory_path() /
               ("vt-sie-read-" + std::to_string(std::random_device{}()) + ".se");
    const double bytes = static_cast<double>(
        generated ? exchange::testing::writeSieFile(path, transactions)
                  : exchange::testing::writeRealShapeSieFile(path, transactions, VT_TESTDATA_DIR "/sie"));
    if (bytes == 0) {
        std::fprintf(stderr, "no voucher blocks in %s/sie\n", VT_TESTDATA_DIR);
        return 1;
    }
    // Every run on one processor; the children inherit it.
    const kit::testing::OneProcessor oneProcessor;
    const int cpu = oneProcessor.number();
    const std::string self = kit::testing::selfExecutable();
    const std::string file = path.string();

    struct Row {
        const char* name;
        std::vector<std::string> argv;
        std::vector<double> seconds = {};
        std::vector<double> cpuSeconds = {};
        std::int64_t peakKb = 0;
        bool failed = false;
    };
    std::vector<Row> rows = {{"wc -l", {"wc", "-l", file}},
                             {"SIE account reader", {self, "--read", file}},
                             {"  lexer alone", {self, "--lex", file}},
                             {"  input layer alone", {self, "--bytes", file}}};
    // Alternating runs, so that a load peak hits all alike; the median of each is compared.
    for (int r = 0; r < runs; ++r)
        for (Row& row : rows) {
            kit::testing::MeasuredRun m = kit::testing::runMeasured(row.argv);
            row.failed |= m.exitCode != 0;
            row.seconds.push_back(m.seconds);
            row.cpuSeconds.push_back(m.cpuSeconds);
            row.peakKb = std::max(row.peakKb, m.peakKb);
        }
    if (!keep)
        std::filesystem::remove(path);

    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 != 0 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    };
    const double refSeconds = median(rows[0].seconds);
    const double refCpu = std::max(median(rows[0].cpuSeconds), 1e-3);
    std::printf("SIE reading (%s shape): %ld #TRANS, %.1f MB, median of %d alternated runs on processor %d\n",
                generated ? "generated" : "real files'", transactions, bytes / 1e6, runs, cpu);
    std::printf("%-22s %9s %9s %9s %9s %9s %10s %8s\n", "", "seconds", "x wc -l", "cpu s", "x wc -l", "best cpu",
                "peak MB", "x file");
    bool failed = false;
    for (const Row& row : rows) {
        const double seconds = median(row.seconds);
        const double cpu = median(row.cpuSeconds);
        std::printf("%-22s %9.3f %9.1f %9.3f %9.1f %9.3f %10.1f %8.2f%s\n", row.name, seconds, seconds / refSeconds,
                    cpu, cpu / refCpu, *std::min_element(row.cpuSeconds.begin(), row.cpuSeconds.end()),
                    static_cast<double>(row.peakKb) * 1024 / 1e6, static_cast<double>(row.peakKb) * 1024 / bytes,
                    row.failed ? "  FAILED" : "");
        failed |= row.failed;
    }
    return failed ? 1 : 0;
}
