// A whole run of the return check, as the form manager asks for it, over a sole trader's return on
// the program's own pages: INK1 with this year's tax calculation, N1, N6, BN1, and then the same mix
// of business, capital and income-statement forms repeated (N1A, N2A with RN2A, N3A, K10, K11, KL,
// FR) until the return holds 50 or 200 form instances, many of them with findings. The run
// recalculates the tax calculation once. Aim: 200 ms at 200 instances; the cost grows with the forms.

#include "RulesFixture.h"

#include "tax/pages/SB.h"

#include <benchmark/benchmark.h>

namespace {

class BusinessReturn : public checktest::RulesFixture {
public:
    void TestBody() override {}
    void build(std::size_t instances)
    {
        SetUp();
        installPersonTaxServices();
        mainForm(form::INK1);
        list().addForm(form::SBCU, 1, 0, 0, 3, 0);
        set(102000010, 240000);
        set(102000032, 30000);
        set(102005028, 120000);
        const int n1 = attach(form::N1, 1);
        set(150000068, 40000, n1), set(150000096, 100000, n1);
        text(150000909, "X", n1), set(150000030, 50000, n1);
        set(150005905, 2000, n1);
        const int n6 = attach(form::N6, attachmentOf(form::N1, n1));
        set(185000031, 100, n6), set(185000071, 50, n6);
        set(645000019, 900, attach(form::BN1, attachmentOf(form::N1, n1)));
        const int kinds[] = {form::N1A, form::N2A, form::RN2A, form::N3A, form::K10, form::K11, form::KL, form::FR};
        for (std::size_t i = 0; list().instances.count() < instances; ++i) {
            const int formNo = kinds[i % std::size(kinds)];
            const int n = attach(formNo, 1);
            switch (formNo) {
            case form::RN2A: set(281000030, 10, n); break;
            case form::N3A: set(196000040, 500, n), set(196005042, 100, n); break;
            case form::K10: text(205000007, "X", n), set(205005055, 10, n); break;
            case form::KL: set(535000004, 500, n); break;
            default: break;
            }
        }
    }
    void run() { CheckFixture::run(remarkfilter::All); }
    std::size_t remarks() const { return readRemarks(mainWindow.formList).size(); }
    std::size_t instances() const { return mainWindow.formList.instances.count() - remarks(); }
    void finish() { TearDown(); }
};

void BM_BusinessReturnCheck(benchmark::State& state)
{
    BusinessReturn r;
    r.build(static_cast<std::size_t>(state.range(0)));
    r.run();
    for (auto _ : state)
        r.run();
    state.counters["instances"] = static_cast<double>(r.instances());
    state.counters["remarks"] = static_cast<double>(r.remarks());
    r.finish();
}
BENCHMARK(BM_BusinessReturnCheck)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
