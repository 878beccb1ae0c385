// BR: a change on page 1 carried through all twelve pages (each later page takes the year before
// over with 925 and is recomputed in turn, as the form window does when the pages are shown).

#include "returnforms/appendices/BR.h"

#include "returnforms/testing/ReturnData.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

void BM_BRChangeThroughTwelvePages(benchmark::State& state)
{
    returntest::ReturnData r;
    for (int page = 1; page <= br::Pages; ++page) {
        const std::string name = std::to_string(br::pageId(page)) + ".ctl";
        std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / name, r.programFolder() / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const int inst = r.attach(form::BR, 0);
    std::vector<std::unique_ptr<CBRPage>> pages;
    for (int page = 1; page <= br::Pages; ++page) {
        pages.push_back(std::make_unique<CBRPage>(&r.list(), br::pageId(page), inst));
        if (page > 1)
            r.text(br::f(page, 925), "X", inst);
        r.set(br::f(page, 10), 80000 + 1000 * page, inst);
        r.set(br::f(page, 36), 500, inst);
    }
    r.text(br::f(1, 46), "X", inst);
    r.set(br::f(1, 53), 200000, inst);
    double amount = 100000;
    for (auto _ : state) {
        pages[0]->setFieldValue(br::f(1, 10), amount += 1);
        pages[0]->fieldChanged(br::f(1, 10));
        for (std::size_t k = 1; k < pages.size(); ++k)
            pages[k]->recalculateQuiet();
    }
}
BENCHMARK(BM_BRChangeThroughTwelvePages)->Unit(benchmark::kMicrosecond);

} // namespace
