// FR against a generated share table of 20 000 rows: all 20 share rows of page 2 typed in turn, each
// through the lookup and the totals; and FR's recalculation with every row of every table filled.

#include "FrFixture.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace fr;

namespace {

// Every field derives from k, so runs are repeatable and names are distinct. For k = 123 the row
// is "AKTIEBOLAGET 00123 SERIE B", rate "133,23", dividend "3,23" and code "SE0000000123".
std::vector<frtest::Share> generatedShares(int count)
{
    std::vector<frtest::Share> shares;
    char name[40], rate[16], dividend[16], code[24];
    for (int k = 0; k < count; ++k) {
        std::snprintf(name, sizeof name, "AKTIEBOLAGET %05d SERIE B", k);
        std::snprintf(rate, sizeof rate, "%d,%02d", 10 + k % 900, k % 100);
        std::snprintf(dividend, sizeof dividend, "%d,%02d", k % 20, k % 50);
        std::snprintf(code, sizeof code, "SE%010d", k);
        shares.push_back({name, rate, dividend, code});
    }
    return shares;
}

void BM_FrTwentySharesTyped(benchmark::State& state)
{
    frtest::FrData r;
    // Building the table and the page stays outside the timed loop, so only typing, lookup and
    // totals are measured.
    r.writeShareTable(generatedShares(20000));
    const int n = r.addFr();
    CFR_2 page(&r.list(), Page2, n);
    r.text(ShareLookup, "X", n);
    r.text(Withhold30, "X", n);
    char name[40];
    int round = 0;
    for (auto _ : state) {
        for (int k = 0; k < 20; ++k) {
            // Share rows lie ten fields apart with the name second: k = 0 gives field 2 and k = 19
            // gives field 192. The field before the name is filled first, so the change of name
            // finds it set.
            const int field = p2(2 + 10 * k);
            r.set(field - 1, 100 + k, n);
            // Moves to other shares each round, so rows get new names: round 0 starts at share 0,
            // round 1 at 997. The modulo keeps the index within the 20000 generated names.
            std::snprintf(name, sizeof name, "AKTIEBOLAGET %05d SERIE B", (round * 997 + k * 613) % 20000);
            page.setFieldText(field, name);
            page.fieldChanged(field);
        }
        ++round;
    }
    // A failed lookup could be faster than a real one, so an empty total or any message box turns
    // the run into an error.
    if (r.get(p2(199), n) <= 0 || !r.mainWindow.boxes.empty())
        state.SkipWithError("the lookups did not find their shares");
}
BENCHMARK(BM_FrTwentySharesTyped)->Unit(benchmark::kMillisecond);

void BM_FrRecalculationAllRowsFilled(benchmark::State& state)
{
    frtest::FrData r;
    const int n = r.addFr();
    for (int k = 0; k < 11; ++k) {
        r.text(p1(70 + 5 * k), "TILLGÅNG", n);
        r.set(p1(71 + 5 * k), 1000 + k, n);
        r.set(p1(73 + 5 * k), 5000 + k, n);
    }
    for (int k = 0; k < 20; ++k) {
        r.set(p2(1 + 10 * k), 10 + k, n);
        r.text(p2(2 + 10 * k), "AKTIE", n);
        r.set(p2(3 + 10 * k), 50, n);
        r.set(p2(4 + 10 * k), 200, n);
        r.set(p2(6 + 10 * k), 500, n);
    }
    // Loan rows are four fields apart, so the nineteenth begins at field 73.
    for (int k = 0; k < 19; ++k) {
        r.text(p3(1 + 4 * k), "LÅN", n);
        r.set(p3(2 + 4 * k), 300, n);
        r.set(p3(3 + 4 * k), 10000, n);
    }
    for (int k = 0; k < 5; ++k) {
        r.text(Properties[k].period, "20060101-20061231", n);
        r.set(Properties[k].value, 500000, n);
        r.set(Properties[k].numerator, 50, n);
        r.set(Properties[k].denominator, 100, n);
    }
    // Ties a BFU form to this FR instance through the instance's own attachment number.
    r.attach(form::BFU, r.form().getAttachmentNumber(FormNo, n));
    CFR_1 page1(&r.list(), Page1, n);
    CFR_2 page2(&r.list(), Page2, n);
    CFR_3 page3(&r.list(), Page3, n);
    CFR_4 page4(&r.list(), Page4, n);
    for (auto _ : state) {
        page1.recalculateQuiet();
        page2.recalculateQuiet();
        page3.recalculateQuiet();
        page4.recalculateQuiet();
    }
    // Guards against timing a recalculation that computed nothing.
    if (r.get(p3(106), n) == 0)
        state.SkipWithError("the recalculation left the totals empty");
}
BENCHMARK(BM_FrRecalculationAllRowsFilled)->Unit(benchmark::kMillisecond);

} // namespace
