// A full recomputation of INK3 (its four pages) in a foundation's return with 40 attachments: N1,
// N2 and N3B, K6, K7, BAA, BAR and K9, K4 and FR, N4 and BLS.

#include "returnforms/main/INK3.h"

#include "returnforms/testing/ReturnData.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using returntest::Chk;
using returntest::Num;

// Swaps INK1 for INK3 and hangs ten forms under it four times over, which makes the 40
// attachments. Page files already in the program folder are replaced.
void fillReturn(returntest::ReturnData& r)
{
    namespace fs = std::filesystem;
    for (const char* f : {"190000.ctl", "190005.ctl", "190010.ctl", "190015.ctl", "195000.ctl", "195005.ctl",
                          "115000.ctl", "115005.ctl", "199000.ctl", "199005.ctl", "199010.ctl", "197000.ctl",
                          "250000.ctl", "250005.ctl"})
        fs::copy_file(fs::path(VT_BIN_DIR) / f, r.programFolder() / f, fs::copy_options::overwrite_existing);
    r.writePage(545000, {{242, Num}, {244, Num}});
    r.writePage(546000, {{6, Chk}, {265, Num}, {266, Num}});
    r.writePage(595000, {{7, returntest::Txt}, {47, Num}, {55, Num}, {60, Num}});
    r.form().removeForm(form::INK1, 1);
    // INK3 gets attachment number 1, the parent number that the attach calls below pass.
    r.list().addForm(form::INK3, 1, 1, 0, 1, 0);
    r.mainWindow.taxpayer.rakenskapsar = "20050701-20060630";

    for (int k = 0; k < 4; ++k) {
        int n = r.attach(form::N1, 1);
        // The k gives the four N1 different amounts, 10 000 to 10 003, so reading one of them four
        // times would not give the right total of 40 006.
        r.set(150000075, 10000 + k, n);
        n = r.attach(form::N2, 1);
        r.set(155005072, 2000, n);
        n = r.attach(form::N3B, 1);
        r.set(197000024, 40, n);
        n = r.attach(form::K6, 1);
        r.set(195005094, 3000, n);
        n = r.attach(form::K7, 1);
        // An amount in 044 alone does not make a K7 count; one of its other amounts, here 006,
        // must be filled as well.
        r.set(115000006, 1, n);
        r.set(115000044, 500, n);
        n = r.attach(form::BAA, 1);
        r.set(545000242, 900, n);
        n = r.attach(form::BAR, 1);
        r.text(546000006, "X", n);
        r.set(546000265, 700, n);
        n = r.attach(form::K9, 1);
        r.set(199000252, 60, n);
        n = r.attach(form::K4, 1);
        r.set(225015222, 100, n);
        n = r.attach(form::BLS, 1);
        r.set(595000047, 1000, n);
    }
}

// The return and the pages are built once, before the loop, so the time covers the four
// recalculations and the clearing of the main window's records.
void BM_Ink3FullRecompute(benchmark::State& state)
{
    returntest::ReturnData r;
    fillReturn(r);
    C3_1 page1(&r.list(), ink3::Page1, 1);
    C3_2 page2(&r.list(), ink3::Page2, 1);
    C3_3 page3(&r.list(), ink3::Page3, 1);
    C3_4 page4(&r.list(), ink3::Page4, 1);
    for (auto _ : state) {
        page1.recalculateQuiet();
        page2.recalculateQuiet();
        page3.recalculateQuiet();
        page4.recalculateQuiet();
        r.mainWindow.clearRecords();
    }
    // 025 must hold the N1, N2 and N3B amounts: 40 006 + 8 000 + 160 = 48 166.
    if (!r.mainWindow.boxes.empty() || r.get(ink3::p2(25)) != 4 * (10000 + 2000 + 40) + 6)
        state.SkipWithError("the recomputation reported an error or missed the businesses");
}
BENCHMARK(BM_Ink3FullRecompute)->Unit(benchmark::kMillisecond);

} // namespace
