// The latent-tax appendix: page 1's recalculation of an active sole trader with reserves, their
// reversals and an expansion fund, ending in two runs of the program's own person engine (aim 2 ms).

#include "returnforms/appendices/BBLS.h"

#include "returnforms/testing/ReturnData.h"
#include "tax/pages/SB.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using bbls::p1;

void BM_LatentTaxWithTwoEngineRuns(benchmark::State& state)
{
    returntest::ReturnData r;
    for (int page : {660000, 660005}) {
        const std::string name = std::to_string(page) + ".ctl";
        std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / name, r.programFolder() / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    installPersonTaxServices();
    const int inst = r.attach(form::BBLS, 0);
    r.text(p1(16), "X", inst);
    r.set(p1(15), 320000, inst);
    r.set(p1(18), 410000, inst);
    const int reserves[] = {25, 28, 31, 34, 37, 40};
    const int reversals[] = {26, 29, 32, 35, 38, 42};
    for (int k = 0; k < 6; ++k) {
        r.set(p1(reserves[k]), 20000.0 + 1000 * k, inst);
        r.set(p1(reversals[k]), 5000, inst);
    }
    r.set(p1(45), 150000, inst);
    r.set(p1(46), 20000, inst);
    r.set(p1(48), 30000, inst);
    CBBLS_1 page(&r.list(), bbls::Page1, inst);
    for (auto _ : state)
        page.recalculate();
    if (r.get(bbls::p2(38), inst) <= 0 || r.get(bbls::p2(42), inst) <= 0)
        state.SkipWithError("no tax from the engine");
}
BENCHMARK(BM_LatentTaxWithTwoEngineRuns)->Unit(benchmark::kMillisecond);

} // namespace
