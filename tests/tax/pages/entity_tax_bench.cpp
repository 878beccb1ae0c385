// The company's tax calculation: one full calculation of the result page (aim 0.2 ms), and leaving
// one control of "Underlag för bolagsskatteberäkning": the store of the group, the recalculation
// through the result page and the reload (aim: one frame, 16 ms).

#include "tax/pages/EntityTaxDialogs.h"

#include "kit/gui/testing/GuiTest.h"
#include "EntityTaxFixture.h"

#include <benchmark/benchmark.h>

namespace {

class Return : public taxtest::EntityTaxFixture {
public:
    void build()
    {
        SetUp();
        addInk2();
        open<CBS_1>();
        set(935000007, 1000000);
        set(935000011, 2000000);
        set(935000018, 50000);
        set(935000034, 200000);
        set(935000001, 10000);
        set(934000013, 100000);
    }
    CForm2Dlist& forms() { return list(); }
    bool quiet() const { return mainWindow.boxes.empty(); }
    void TestBody() override {}
};

void BM_CompanyCalculation(benchmark::State& state)
{
    Return r;
    r.build();
    CBS_1 page(&r.forms(), 934000, 1);
    for (auto _ : state)
        page.calculate(CEntityTaxPage::Normal);
    if (!r.quiet())
        state.SkipWithError("the calculation reported an error");
}
BENCHMARK(BM_CompanyCalculation)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LeaveBasisControl(benchmark::State& state)
{
    kit::gui::testing::ensureOffscreenApplication();
    Return r;
    r.build();
    entitydialogs::DBSCUUnderlagForBolagsskatteberakning d(nullptr, 705, r.forms());
    kit::DialogProbe& p = d.openForProbe();
    p.focus(100);
    bool onFirst = true;
    for (auto _ : state) {
        // Each move of the focus leaves the control that had it.
        p.focus(onFirst ? 105 : 100);
        onFirst = !onFirst;
    }
    d.finishProbe();
    if (!r.quiet())
        state.SkipWithError("the dialog reported an error");
}
BENCHMARK(BM_LeaveBasisControl)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
