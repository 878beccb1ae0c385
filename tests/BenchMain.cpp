// The main of every benchmark executable. Windows are drawn offscreen unless a platform is chosen,
// so that the benchmarks run without a display; a benchmark that ends with an error, or a filter
// that matches none, makes the program exit non-zero, so that `make bench` tells a broken benchmark
// from a slow one.

#include "tests/BenchEnd.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

class ErrorNotingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.error_occurred)
                ++errors;
        ConsoleReporter::ReportRuns(runs);
    }
    int errors = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    ErrorNotingReporter reporter;
    const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    benchend::run();
    if (ran == 0)
        return 1;   // the filter matched nothing (the library has said so)
    if (reporter.errors > 0) {
        std::fprintf(stderr, "%s: %d benchmark run(s) ended with an error\n", argv[0], reporter.errors);
        return 1;
    }
    return 0;
}
