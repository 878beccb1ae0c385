// A whole run of the return check as the form manager asks for it on every rebuild (the run, then the
// filing of its remarks) over a personal return of 200 form instances: INK1, 60 K10, 40 N3A (ten
// of them naming a partnership's saved return), 60 FR under INK1, 38 K1 and DEKCHECK, with a spouse's
// saved return and about a hundred findings. The form manager's rebuild, which runs it, aims at 50 ms.

#include "CheckFixture.h"

#include "forms/model/FormNumbers.h"

#include <benchmark/benchmark.h>

namespace {

class BenchReturn : public checktest::CheckFixture {
public:
    void TestBody() override {}
    void build()
    {
        SetUp();
        addInk1();
        mainWindow.taxpayer.civilstand = 1;
        const RWCString partnership = dataPath("hb.dk7");
        saveReturn(partnership, "916123-4563", [](CForm2Dlist&) {});
        saveReturn(dataPath("make.dk7"), "650101-1234", [](CForm2Dlist& l) {
            l.addForm(form::INK1, 1, 1, 0, 1, 0);
            for (int i = 1; i <= 3; ++i) {
                l.addForm(form::FR, i, 1 + i, 1, 1, 0);
                CVtForm(&l, 0, 0).setFieldValue(265010113, 1500000, i);
            }
        });
        text(102000004, "650101-1234");
        text(102000943, dataPath("make.dk7"));
        for (int i = 0; i < 60; ++i)
            text(205000006, i % 2 ? "556036-0793" : "556036-0794", attach(form::K10, 1));
        for (int i = 0; i < 40; ++i) {
            const int n = attach(form::N3A, 1);
            if (i % 4 == 0)
                text(196000942, partnership, n);
            else
                text(196000004, i % 3 ? "916123-4563" : "", n);
        }
        for (int i = 0; i < 60; ++i)
            set(265010113, 10000, attach(form::FR, 1));
        for (int i = 0; i < 38; ++i)
            attach(form::K1, 1);
    }
    void run() { CheckFixture::run(remarkfilter::All); }
    std::size_t instances() const { return mainWindow.formList.instances.count(); }
    std::size_t remarks() const { return readRemarks(mainWindow.formList).size(); }
    void finish() { TearDown(); }
};

void BM_ReturnCheckOf200Instances(benchmark::State& state)
{
    BenchReturn r;
    r.build();
    r.run();
    const std::size_t remarks = r.remarks();
    for (auto _ : state)
        r.run();
    state.counters["instances"] = static_cast<double>(r.instances() - remarks);
    state.counters["remarks"] = static_cast<double>(remarks);
    r.finish();
}
BENCHMARK(BM_ReturnCheckOf200Instances)->Unit(benchmark::kMillisecond);

} // namespace
