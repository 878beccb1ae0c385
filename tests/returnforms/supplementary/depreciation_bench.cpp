// The depreciation statements: a full recomputation of 1980 with every row of both pages filled,
// and the four collectors of the main form over 5 and 20 attached statements of each kind (the
// statements on the program's own pages, page 3 of INK2 a fixture page with the collected fields).

#include "returnforms/supplementary/LandDepreciation.h"

#include "returnforms/testing/ReturnData.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// Copies the eight statement pages from the build output into the fixture's program folder. Both
// benchmarks call it before they attach a statement. A page file that is missing ends in the
// exception of copy_file, so the benchmark doesn't run on absent pages.
void copyStatementPages(returntest::ReturnData& r)
{
    namespace fs = std::filesystem;
    for (int page : {500000, 505000, 510000, 515000, 520000, 520005, 525000, 525005})
        fs::copy_file(fs::path(VT_BIN_DIR) / (std::to_string(page) + ".ctl"),
                      r.programFolder() / (std::to_string(page) + ".ctl"), fs::copy_options::overwrite_existing);
}

void BM_Recompute1980AllRows(benchmark::State& state)
{
    returntest::ReturnData r;
    copyStatementPages(r);
    r.mainWindow.taxpayer.rakenskapsar = "20060101-20061231";
    // The returned instance number keys every later read and write of this statement; both pages
    // below are opened on it.
    const int n = r.attach(form::F1980, 0);
    r.set(520000100, 5, n);
    r.set(520005008, 10, n);
    // Page 1 rows lie ten ids apart. In row 0 the base is 100000 - 1000 = 99000, so 5 % gives
    // 4950, well below the 79000 left after the 20000 of earlier years.
    for (int k = 0; k < 22; ++k) {
        r.text(520000022 + 10 * k, "1995", n);
        r.set(520000024 + 10 * k, 100000 + k, n);
        r.set(520000025 + 10 * k, 1000, n);
        r.set(520000027 + 10 * k, 20000, n);
        // Above the computed depreciation: a recalculation puts the computed one in its place.
        r.set(520000028 + 10 * k, 999999, n);
    }
    // Page 2 rows lie eight ids apart. The odd value brings in rounding: 75 % of 50001 is
    // 37500.75, carried as 37501, and 10 % of that gives 3750.
    for (int k = 0; k < 27; ++k) {
        r.text(520005011 + 8 * k, "1983", n);
        r.set(520005013 + 8 * k, 50001 + k, n);
        r.set(520005015 + 8 * k, 5000, n);
        r.set(520005016 + 8 * k, 999999, n);
    }
    C1980_1 page1(&r.list(), f1980::Page1, n);
    C1980_2 page2(&r.list(), f1980::Page2, n);
    for (auto _ : state) {
        // A calendar-year taxpayer leaves the dates empty: each recalculation recomputes every row.
        page1.recalculateQuiet();
        page2.recalculateQuiet();
        // Drops what the main window has recorded, so the records don't pile up over the
        // iterations.
        r.mainWindow.clearRecords();
    }
    // The setup writes neither field, so an amount here must come from a recalculation. The check
    // stands after the loop and is not timed.
    if (r.get(520000248, n) == 0 || r.get(520005232, n) == 0)
        state.SkipWithError("the rows were not recomputed");
}
BENCHMARK(BM_Recompute1980AllRows)->Unit(benchmark::kMillisecond);

void BM_CollectDepreciationStatements(benchmark::State& state)
{
    returntest::ReturnData r;
    copyStatementPages(r);
    // A broken fiscal year. The full dates put in the odd rows below fall inside it, while the
    // even rows hold a year only, so both kinds of acquisition entry are collected.
    r.mainWindow.taxpayer.rakenskapsar = "20060501-20070430";
    using returntest::Num;
    r.writePage(135010, {{6, Num},  {7, Num},  {8, Num},  {9, Num},  {11, Num}, {12, Num}, {13, Num}, {15, Num},
                         {16, Num}, {18, Num}, {19, Num}, {27, Num}, {28, Num}, {29, Num}, {30, Num}, {31, Num},
                         {33, Num}, {34, Num}, {35, Num}, {36, Num}, {37, Num}, {38, Num}});
    const int main = r.attach(form::INK2, 0);
    // Statements are attached under the main form's attachment number, which is read from the page
    // and is a different thing from the instance number in main.
    const int mainNo = CVtForm(&r.list(), 135010, main).getAttachmentNumber(form::INK2);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        int n = r.attach(form::F1800, mainNo);
        for (int f : {500000012, 500000013, 500000019, 500000024, 500000029, 500000034})
            r.set(f, 1000 + i, n);
        n = r.attach(form::F1830, mainNo);
        for (int f : {505000143, 505000144, 505000145})
            r.set(f, 2000 + i, n);
        n = r.attach(form::F1910, mainNo);
        for (int k = 0; k < 20; ++k) {
            // The date has hyphens here, the form in which 1910 shows it after typing; the other
            // statements hold it as eight digits.
            r.text(510000011 + 8 * k, k % 2 ? "2006-08-01" : "1999", n);
            r.set(510000013 + 8 * k, 10000, n);
        }
        n = r.attach(form::F1911, mainNo);
        for (int k = 0; k < 20; ++k) {
            r.text(515000018 + 7 * k, k % 2 ? "20060801" : "1999", n);
            r.set(515000019 + 7 * k, 10000, n);
        }
        n = r.attach(form::F1980, mainNo);
        for (int k = 0; k < 22; ++k) {
            r.text(520000022 + 10 * k, k % 2 ? "20061001" : "1995", n);
            r.set(520000024 + 10 * k, 10000, n);
        }
        n = r.attach(form::F1981, mainNo);
        for (int k = 0; k < 22; ++k) {
            r.text(525000102 + 10 * k, k % 2 ? "20061001" : "1995", n);
            r.set(525000104 + 10 * k, 10000, n);
        }
    }
    CVtForm page3(&r.list(), 135010, main);
    for (auto _ : state) {
        page3.collectForm1800(form::INK2);
        page3.collectForm1830(form::INK2);
        page3.collectForms1910And1911(form::INK2);
        page3.collectForms1980And1981(form::INK2);
        r.mainWindow.clearRecords();
    }
    // 20 rows of 10000 for each of the count statements: 1000000 for 5 and 4000000 for 20. The sum
    // is compared after many passes, so a collector that added to the previous result instead of
    // replacing it would fail as well.
    if (page3.getFieldValue(135010016) != 20.0 * 10000 * count)
        state.SkipWithError("the collection missed rows");
}
BENCHMARK(BM_CollectDepreciationStatements)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
