// Start-up time of a program as a whole process, side by side with a bare Qt window: each is
// started directly (no shell) and timed until it leaves at its first idle moment, the program in a
// build that quits there (bench/support/veltoran_first_idle, or the one VT_START_PROGRAM names, as
// the calculator's bench_kulrix_start does), in a private home, without a display. For the
// program's own start a second reference runs beside them: the bare window showing the texts of the
// program's first screen in their fonts ("x texts" compares with it).
// One untimed start of each comes first (the program's first start greets the user and writes its
// settings; its boxes are answered there), then the runs alternate so that a load peak hits both
// alike. A box in a timed start would hang it: it is killed after two minutes and counts as failed.
//
//   bench_start [--runs R]     (R = 15)

#include "kit/win/testing/MeasuredRun.h"
#include "kit/win/testing/TempEnvironment.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

#ifndef VT_START_PROGRAM
#define VT_START_PROGRAM "veltoran_first_idle"
#define VT_START_NAME "Veltoran start"
#define VT_START_TEXTS_REFERENCE 1
#endif

namespace {

struct Row {
    Row(const char* n, std::string program) : name(n), argv{std::move(program)} {}
    const char* name;
    std::vector<std::string> argv;
    std::vector<double> seconds, cpu;
    std::int64_t peakKb = 0;
    bool failed = false;

    double median(std::vector<double> v) const
    {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    double best(const std::vector<double>& v) const { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
};

} // namespace

int main(int argc, char** argv)
{
    int runs = 15;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));

    const fs::path support = fs::path(kit::testing::selfExecutable()).parent_path() / "support";
    kit::testing::TempEnvironment env{fs::path(VT_BIN_DIR)};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");

    std::vector<Row> rows;
    rows.emplace_back("bare Qt window", (support / "bare_window").string());
#ifdef VT_START_TEXTS_REFERENCE
    rows.emplace_back("window + texts", (support / "text_window").string());
#endif
    rows.emplace_back(VT_START_NAME, (support / VT_START_PROGRAM).string());
    ::setenv("VT_FIRST_IDLE_ANSWER_BOXES", "1", 1);
    for (Row& row : rows)
        row.failed |= kit::testing::runMeasured(row.argv, 120).exitCode != 0;
    ::unsetenv("VT_FIRST_IDLE_ANSWER_BOXES");
    for (int r = 0; r < runs; ++r)
        for (Row& row : rows) {
            const kit::testing::MeasuredRun m = kit::testing::runMeasured(row.argv, 120);
            row.failed |= m.exitCode != 0;
            row.seconds.push_back(m.seconds);
            row.cpu.push_back(m.cpuSeconds);
            row.peakKb = std::max(row.peakKb, m.peakKb);
        }

    const Row& ref = rows[0];
    std::printf("Start to first idle, offscreen, %d runs\n", runs);
    std::printf("%-16s %9s %9s %9s %9s %9s %9s %9s\n", "", "median s", "x bare", "best s", "x bare", "cpu s",
                "x bare", "peak MB");
    bool failed = false;
    for (const Row& row : rows) {
        std::printf("%-16s %9.3f %9.2f %9.3f %9.2f %9.3f %9.2f %9.1f%s\n", row.name, row.median(row.seconds),
                    row.median(row.seconds) / std::max(ref.median(ref.seconds), 1e-6), row.best(row.seconds),
                    row.best(row.seconds) / std::max(ref.best(ref.seconds), 1e-6), row.median(row.cpu),
                    row.median(row.cpu) / std::max(ref.median(ref.cpu), 1e-6), static_cast<double>(row.peakKb) / 1024,
                    row.failed ? "  FAILED" : "");
        failed |= row.failed;
    }
#ifdef VT_START_TEXTS_REFERENCE
    const Row& texts = rows[1];
    const Row& program = rows.back();
    std::printf("%-16s x texts: median %.2f, best %.2f, cpu %.2f\n", program.name,
                program.median(program.seconds) / std::max(texts.median(texts.seconds), 1e-6),
                program.best(program.seconds) / std::max(texts.best(texts.seconds), 1e-6),
                program.median(program.cpu) / std::max(texts.median(texts.cpu), 1e-6));
#endif
    return failed ? 1 : 0;
}
