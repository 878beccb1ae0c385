// A full recomputation of INK2 (its four pages) in a company's return with 40 attachments: R2,
// BLS, BAR and BAA, N4, K6 and K7, N3B and BAAH, and the depreciation statements 1830 and 1910.

#include "returnforms/main/INK2.h"

#include "returnforms/testing/ReturnData.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void fillReturn(returntest::ReturnData& r)
{
    namespace fs = std::filesystem;
    for (const char* f : {"135000.ctl", "135005.ctl", "135010.ctl", "135015.ctl", "136000.ctl", "136005.ctl",
                          "195000.ctl", "195005.ctl", "115000.ctl", "115005.ctl", "505000.ctl", "510000.ctl"})
        fs::copy_file(fs::path(VT_BIN_DIR) / f, r.programFolder() / f, fs::copy_options::overwrite_existing);
    r.writePage(595000, {{2, returntest::Num}, {47, returntest::Num}, {55, returntest::Num}, {60, returntest::Num}});
    r.writePage(546000, {{6, returntest::Chk}, {265, returntest::Num}, {266, returntest::Num}});
    r.writePage(545000, {{242, returntest::Num}, {244, returntest::Num}, {302, returntest::Num}});
    r.writePage(250000, {{56, returntest::Num}, {142, returntest::Num}});
    r.writePage(250005, {{72, returntest::Num}});
    r.writePage(197000, {{3, returntest::Txt}, {24, returntest::Num}, {25, returntest::Num}});
    r.writePage(602000, {{1, returntest::Txt}, {50, returntest::Num}, {51, returntest::Num}});
    r.form().removeForm(form::INK1, 1);
    r.list().addForm(form::INK2, 1, 1, 0, 1, 0);
    r.mainWindow.taxpayer.rakenskapsar = "20050701-20060630";

    const int schedule = r.attach(form::R2, 1);
    r.set(r2::p2(68), 250000, schedule);
    for (int k = 0; k < 4; ++k) {
        int n = r.attach(form::BLS, 1);
        r.set(595000047, 10000 + k, n);
        n = r.attach(form::BAR, 1);
        r.text(546000006, "X", n);
        r.set(546000265, 700, n);
        n = r.attach(form::BAA, 1);
        r.set(545000242, 900, n);
        n = r.attach(form::N4, 1);
        r.set(250000056, 1200, n);
        n = r.attach(form::K6, 1);
        r.set(195005094, 3000, n);
        n = r.attach(form::K7, 1);
        r.set(115000006, 1, n);
        r.set(115000044, 500, n);
        n = r.attach(form::N3B, 1);
        r.set(197000024, 40, n);
        n = r.attach(form::BAAH, 1);
        r.set(602000050, 30, n);
        r.attach(form::F1830, 1);
        r.attach(form::F1910, 1);
    }
}

void BM_Ink2FullRecompute(benchmark::State& state)
{
    returntest::ReturnData r;
    fillReturn(r);
    C2_1 page1(&r.list(), ink2::Page1, 1);
    C2_2 page2(&r.list(), ink2::Page2, 1);
    C2_3 page3(&r.list(), ink2::Page3, 1);
    C2_4 page4(&r.list(), ink2::Page4, 1);
    for (auto _ : state) {
        page1.recalculateQuiet();
        page2.recalculateQuiet();
        page3.recalculateQuiet();
        page4.recalculateQuiet();
        r.mainWindow.clearRecords();
    }
    if (!r.mainWindow.boxes.empty() || r.get(ink2::p2(2)) != 250000)
        state.SkipWithError("the recomputation reported an error or missed R2");
}
BENCHMARK(BM_Ink2FullRecompute)->Unit(benchmark::kMillisecond);

} // namespace
