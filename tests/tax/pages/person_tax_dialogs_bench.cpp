// Leaving one control of "Inkomstuppgifter": the dialog's check, the store of the whole group, the
// recalculation through the result page and the reload (aim: one frame, 16 ms).

#include "tax/pages/PersonTaxDialogs.h"

#include "kit/gui/testing/GuiTest.h"
#include "returnforms/testing/TaxReturnFixture.h"

#include <benchmark/benchmark.h>

namespace {

class Return : public taxtest::TaxReturnFixture {
public:
    void build()
    {
        SetUp();
        for (int form : {931, 933})
            for (int group = 0; group <= 24; ++group)
                page(form * 1000 + group, group == 20 ? std::set<int>{1, 3, 5, 6} : std::set<int>{}, {});
        for (int p : {930000, 932000})
            page(p, {1, 30, 33}, {40, 41, 42, 44, 45, 46});
        for (int form : {930, 931, 932}) {
            list().removeForm(form, 1);
            list().addForm(form, 1, 0, 0, 3, 0);
        }
        list().addForm(933, 1, 0, 0, 3, 0);
        set(931011001, 420000);
        set(931011002, 80000);
        set(931011038, 12);
    }
    CForm2Dlist& forms() { return list(); }
    bool quiet() const { return mainWindow.boxes.empty(); }
    void TestBody() override {}
};

void BM_LeaveIncomeControl(benchmark::State& state)
{
    kit::gui::testing::ensureOffscreenApplication();
    Return r;
    r.build();
    taxdialogs::DSBCUInkuppgifter d(nullptr, 718, r.forms());
    kit::DialogProbe& p = d.openForProbe();
    p.focus(114);
    bool onFirst = true;
    for (auto _ : state) {
        // Each move of the focus leaves the control that had it.
        p.focus(onFirst ? 115 : 114);
        onFirst = !onFirst;
    }
    d.finishProbe();
    if (!r.quiet())
        state.SkipWithError("the dialog reported an error");
}
BENCHMARK(BM_LeaveIncomeControl)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
