// Loading and storing one calculation help in a FALT table of 500 rows, the field's row the last one
// (every other row another field's help), over the built program folder's page definitions. The
// reference is reading the 500 x 20 cells of the table once, timed in the same run.

#include "forms/model/FieldValue.h"
#include "forms/model/FormLists.h"
#include "kit/win/Folders.h"
#include "print/CalculationHelp.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

constexpr int kField = 102000005;

void BM_CalculationHelpLoadAndStore500Rows(benchmark::State& state)
{
    ::setenv("VELTORAN_PROGRAM_DIR", VT_BIN_DIR, 1);
    kit::resetCaches();
    CForm2Dlist list;
    list.addForm(102, 1, 1, 0, 1, 0);
    CFieldTable* table = calchelp::helpTable(list, calchelp::StorageField, true);
    if (!table || table->getRowCount() != 500) {
        state.SkipWithError("no FALT table of 500 rows in the program folder");
        return;
    }
    calchelp::Help other;
    other.heading = "Annat fält";
    other.amounts.fill(1);
    for (int i = 1; i < 500; ++i)
        calchelp::store(list, kField, 100 + i, -1, calchelp::StorageField, other, false);
    calchelp::Help help;
    help.heading = "Resor";
    help.texts[0] = "Tåg";
    help.amounts[0] = 100;
    calchelp::store(list, kField, 1, -1, calchelp::StorageField, help, false);

    using Clock = std::chrono::steady_clock;
    double work = 0, reference = 0;
    std::size_t chars = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        calchelp::Help read;
        const int row = calchelp::load(list, kField, 1, calchelp::StorageField, read);
        read.amounts[1] = 5;
        calchelp::store(list, kField, 1, row, calchelp::StorageField, read, false);
        const auto t1 = Clock::now();
        for (int r = 1; r <= 500; ++r)
            for (int c = 1; c <= calchelp::ColumnCount; ++c)
                chars += table->getCell(c, r).length();
        const auto t2 = Clock::now();
        work += std::chrono::duration<double, std::milli>(t1 - t0).count();
        reference += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    benchmark::DoNotOptimize(chars);
    const double n = static_cast<double>(state.iterations());
    state.counters["load_store_ms"] = work / n;
    state.counters["reference_ms"] = reference / n;
    state.counters["x_reference"] = reference > 0 ? work / reference : 0;
    ::unsetenv("VELTORAN_PROGRAM_DIR");
    kit::resetCaches();
}
BENCHMARK(BM_CalculationHelpLoadAndStore500Rows)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace
