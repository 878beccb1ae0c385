// Opening the complete report KOMPLETT: its three pages recalculated one after the other, each
// bringing the calculation up to date through a temporary result page (aim: 50 ms).

#include "tax/pages/PersonReports.h"
#include "tax/pages/SB.h"

#include "returnforms/testing/TaxReturnFixture.h"

#include <benchmark/benchmark.h>

namespace {

// A whole return is prepared and calculated once, outside the timed loop, and the loop then
// repeats the three page recalculations over the same form list. From the second round on nothing
// has changed in the return, so the timing is mainly that of opening an already calculated report.
class Return : public taxtest::TaxReturnFixture {
public:
    void build()
    {
        // No test runner drives this object, so the fixture's preparation is called by hand.
        SetUp();
        for (int form : {931, 933})
            for (int group = 0; group <= 24; ++group)
                page(form * 1000 + group, group == 20 ? std::set<int>{1, 3, 5, 6} : std::set<int>{}, {});
        for (int p : {930000, 932000})
            page(p, {1, 30, 33, 50, 51, 52, 141}, {40, 41, 42, 44, 45, 46});
        std::set<int> texts = {1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 82, 83, 126, 129, 200, 201, 202, 210, 211, 212, 219, 220};
        for (int no = 141; no <= 154; ++no)
            texts.insert(no);
        for (int p : {981000, 981005, 981010})
            page(p, texts, {});
        for (int form : {900, 910, 930, 931, 932})
            list().removeForm(form, 1);
        addInk1();
        set(102000960, 420000);
        mainWindow.taxpayer.kommunalskatt = 31.6;
        settings.setInt("skatteberakning\\foreslaAutomatikDettaArForFysiker", 1);
        CSB_1 page(&list(), 930000, 1);
        page.recalculate();
    }
    CForm2Dlist& forms() { return list(); }
    bool quiet() const { return mainWindow.boxes.empty(); }
    // The test base class leaves TestBody abstract; without this body the class could not be
    // instantiated.
    void TestBody() override {}
};

void BM_OpenCompleteReport(benchmark::State& state)
{
    Return r;
    r.build();
    for (auto _ : state) {
        CKOMPLETT_1 p1(&r.forms(), 981000, 1);
        p1.recalculateQuiet();
        CKOMPLETT_2 p2(&r.forms(), 981005, 1);
        p2.recalculateQuiet();
        CKOMPLETT_3 p3(&r.forms(), 981010, 1);
        p3.recalculateQuiet();
    }
    // Message boxes are collected rather than shown, so a failing page would otherwise pass as a
    // fast one.
    if (!r.quiet())
        state.SkipWithError("a report page reported an error");
}
BENCHMARK(BM_OpenCompleteReport)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
