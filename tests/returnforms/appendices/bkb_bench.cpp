// BKB's transfers over four returns of 50 form instances each: the open return, the spouse's file and
// the two files of last year, beside one read of such a file through the same bounded reader. The
// counter "ratio_to_read" is the transfers' time over the read's in the same run.
//
//   bench_returnforms_appendices --benchmark_filter=BkbTransfers --benchmark_repetitions=5

#include "tests/returnforms/appendices/KbFixture.h"

#include "returnforms/testing/DocumentFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {


// INK1 with FR, T1 and N1 attached, and K4 instances up to 50, their amounts filled.
void fillLargeReturn(CForm2Dlist& list, bool withMainForm)
{
    if (withMainForm)
        list.addForm(form::INK1, 1, 1, 0, 1, 0);
    list.addForm(form::FR, 1, 2, 1, 1, 0);
    list.addForm(form::T1, 1, 3, 1, 1, 0);
    list.addForm(form::N1, 1, 4, 1, 1, 0);
    CVtForm access(&list, 102000, 1);
    access.setFieldValue(265000903, 5000, 1);
    access.setFieldValue(265000055, 700, 1);
    access.setFieldValue(235000014, 300, 1);
    access.setFieldValue(150000030, 90000, 1);
    for (int k = 1; k <= 46; ++k) {
        list.addForm(form::K4, k, 4 + k, 1, 1, 0);
        returntest::fillAmounts(list, form::K4, k);
    }
}

using Clock = std::chrono::steady_clock;

void BkbTransfersFromFourReturns(benchmark::State& state)
{
    kbtest::KbData r;
    returntest::Document engine;
    r.mainWindow.engine = engine.engine.get();
    const RWCString folder = returntest::returnsFolder(r.env());
    auto save = [&](const char* name, std::int32_t version) {
        ReturnDocument doc;
        fillLargeReturn(doc.formList, true);
        CPublicPart header("veltoran", version, 18);
        const RWCString path = folder + "\\" + name + ".dk7";
        return engine.engine->saveDocument(path, &header, &doc.privatePart, &doc.formList, 0) == 1 ? path
                                                                                                   : RWCString();
    };
    const RWCString spouse = save("make", 20074), ownLast = save("fjol", 20063), spouseLast = save("makefjol", 20063);
    if (spouse.isNull() || ownLast.isNull() || spouseLast.isNull()) {
        state.SkipWithError("a return could not be saved");
        return;
    }
    fillLargeReturn(r.list(), false);
    r.text(bkb::SpousePath, spouse.data());
    r.text(bkb::OwnLastYearPath, ownLast.data());
    r.text(bkb::SpouseLastYearPath, spouseLast.data());
    r.text(bkb::Transfers, "X");
    CBKB_1 page(&r.list(), bkb::Page1, 1);

    std::chrono::duration<double> transfers{0}, read{0};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        page.recalculateQuiet();
        const auto t1 = Clock::now();
        CForm2Dlist list;
        std::int32_t version = 0;
        if (engine.engine->readLinkedReturn(spouse, list, version) != 1)
            state.SkipWithError("the reference read failed");
        const auto t2 = Clock::now();
        transfers += t1 - t0;
        read += t2 - t1;
    }
    if (!r.mainWindow.boxes.empty())
        state.SkipWithError(("a box was shown: " + r.mainWindow.boxes.front().text.str()).c_str());
    if (r.get(bkb::p5(12)) != 5000 || r.get(bkb::p5(40)) != 5000 || r.get(bkb::p2(48)) != 300 ||
        r.get(bkb::p1(10)) != 90000)
        state.SkipWithError("the transfers did not take the figures");
    const double n = static_cast<double>(state.iterations());
    state.counters["transfers_ms"] = 1000.0 * transfers.count() / n;
    state.counters["read_ms"] = 1000.0 * read.count() / n;
    state.counters["ratio_to_read"] = read.count() > 0 ? transfers.count() / read.count() : 0.0;
}
BENCHMARK(BkbTransfersFromFourReturns)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
