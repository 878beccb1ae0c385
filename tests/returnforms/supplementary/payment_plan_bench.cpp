// The private person's payment plan: UPPB's recalculation over the program's own pages with the
// program's calculation, as opening the plan runs it: next year's result page refreshed, the own
// engine run on 4620's figures and twelve instalments of the user's amount (aim 5 ms).

#include "returnforms/supplementary/PaymentPlans.h"

#include "returnforms/testing/ReturnData.h"
#include "tax/pages/SB.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_PersonPlanRecalculation(benchmark::State& state)
{
    returntest::ReturnData r;
    namespace fs = std::filesystem;
    // Every page the calculation reaches: its data, dialog and report forms and the plan's.
    for (const auto& entry : fs::directory_iterator(VT_BIN_DIR))
        if (entry.path().extension() == ".ctl")
            fs::copy_file(entry.path(), r.programFolder() / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    installPersonTaxServices();
    auto& t = r.mainWindow.taxpayer;
    t.personalNo = "640823-3234";
    t.namn = "Olle Ek";
    t.kommunalskatt = 31.5;
    t.kyrkoavgift = 1.2;
    r.list().addForm(910, 1, 0, 0, 3, 0);
    r.list().addForm(932, 1, 0, 0, 3, 0);
    // The result page takes next year's amounts from 4620.
    r.text(932000040, "X");
    r.text(932000042, "X");
    const int notification = r.attach(412, 0);
    r.set(412005045, 60000, notification);
    r.set(412005046, 320000, notification);
    r.set(412005036, 250000, notification);
    r.set(412005061, 10000, notification);
    const int plan = r.attach(840, 0);
    r.set(840000027, 12, plan);
    r.set(840000028, 7000, plan);
    CUPPB_1 page(&r.list(), 840000, plan);
    for (auto _ : state)
        page.recalculate();
    if (r.get(840000025, plan) <= 0 || r.get(840000041, plan) != 7000)
        state.SkipWithError("no tax to distribute");
}
BENCHMARK(BM_PersonPlanRecalculation)->Unit(benchmark::kMillisecond);

} // namespace
