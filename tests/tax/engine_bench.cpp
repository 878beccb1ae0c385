// Persons calculated per second: fresh records filled as a result page fills them, one run each.

#include "tax/PersonTaxThisYear.h"

#include <benchmark/benchmark.h>

namespace {

// Varies the person by n alone, so every benchmark run sees the same sequence. The cycles of 2, 3,
// 5 and 400 mix birth year, municipality, sign of the capital income, income to spread and salary
// (250000 to 649000), and the whole pattern repeats after 1200 persons.
void fillPerson(CSBCurrentInput& in, int n)
{
    in.namn = "Testperson";
    in.personnummer = n % 3 == 0 ? "390101-1234" : "650101-1234";
    in.kommun = n % 2 ? "STOCKHOLM" : "UPPSALA";
    in.forsamling = "DOMKYRKO";
    in.kyrkoavgiftSats = 1.17;
    in.begravningsavgiftSats = 0.26;
    in.inkomstAvTjanst = 250000 + 1000 * (n % 400);
    in.pensionsgrundandeLon = in.inkomstAvTjanst;
    in.aktivNaringsverksamhet = 80000;
    in.pensionsgrundandeNaring = 80000;
    in.passivNaringsverksamhet = 20000;
    in.kapitalinkomst = n % 2 ? 25000 : -40000;
    in.formogenhetEgen = 1800000;
    in.taxeringsvardeSmahus = 1500000;
    in.fastighetTaxeringsvarde = 1500000;
    in.fastighetTyp = 1;
    in.fackforeningsavgift = 2400;
    in.aKassaavgift = 1200;
    in.inkomstAttFordela = n % 5 == 0 ? 100000 : 0;
    in.fordelningsArBakat = 5;
    in.preliminarSkatt1 = 90000;
    in.fyllnadsinbetalning = 5000;
    in.rantaAutomatik = 1;
}

// Both records are built and filled inside the timed loop, so their cost is part of the persons
// per second. DoNotOptimize keeps the result, and thereby the calculation, from being dropped as
// unused.
void BM_PersonCurrentYear(benchmark::State& state)
{
    int n = 0;
    for (auto _ : state) {
        CSBCurrentInput in;
        CSBCurrentOutput out;
        fillPerson(in, n++);
        CSBCurrent(&in, &out).calculate(CSBCurrent::ModeNormal);
        benchmark::DoNotOptimize(out.attBetalaEllerFa);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PersonCurrentYear);

} // namespace
