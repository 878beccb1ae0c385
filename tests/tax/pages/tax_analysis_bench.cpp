// Recalculating the tax analysis SKATTEANALYS: the calculation brought up to date through a
// temporary result page and the marginal run with 1000 kr more income (aim: 5 ms).

#include "tax/pages/SB.h"
#include "tax/pages/SKATTEANALYS.h"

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
        page(930000, {1, 30, 33, 50, 51, 52, 141}, {40, 41, 42, 44, 45, 46});
        page(946000, {5, 6}, {900, 901});
        for (int form : {900, 930, 931})
            list().removeForm(form, 1);
        addInk1();
        set(102000960, 420000);
        mainWindow.taxpayer.kommunalskatt = 31.6;
        settings.setInt("skatteberakning\\foreslaAutomatikDettaArForFysiker", 1);
        CSB_1 page(&list(), 930000, 1);
        page.recalculate();
        list().addForm(946, 1, 0, 0, 2, 0);
        text(946000900, "X");
    }
    CForm2Dlist& forms() { return list(); }
    bool quiet() const { return mainWindow.boxes.empty(); }
    void TestBody() override {}
};

void BM_RecalculateTaxAnalysis(benchmark::State& state)
{
    Return r;
    r.build();
    for (auto _ : state) {
        CSKATTEANALYS_1 page(&r.forms(), 946000, 1);
        page.recalculateQuiet();
    }
    if (!r.quiet())
        state.SkipWithError("the page reported an error");
}
BENCHMARK(BM_RecalculateTaxAnalysis)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
