// Over a personal return of 200 form instances (INK1 with K1, K10, FR and N1A below it and K5 beside
// them): the menu's form commands set from the allowed-forms tree, run after every new instance
// (aim 2 ms), and page 102000 opened with the recalculation of its linked pages (aim 16 ms).

#include "tests/app/TwoHundredForms.h"
#include "app/WMain.h"
#include "forms/model/FormLists.h"
#include "forms/model/FormNumbers.h"
#include "kit/gui/Resources.h"
#include "kit/win/Folders.h"
#include "tests/app/GuiHost.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using apptest::GuiHost;

struct Fixture {
    std::unique_ptr<GuiHost> host = std::make_unique<GuiHost>();
    std::unique_ptr<WMain> w;
    Fixture()
    {
        ::setenv("VELTORAN_PROGRAM_DIR", VT_BIN_DIR, 1);
        kit::resetCaches();
        host->answers().answerUnscriptedBoxes(kit::mb::IdOk);
        w = std::make_unique<WMain>(kit::gui::Resources::string(612));
        w->resize(1280, 1024);
        w->show();
        host->settle();
        CForm2Dlist& list = w->getFormList();
        apptest::fillTwoHundredForms(list);
    }
    ~Fixture()
    {
        w.reset();
        ::unsetenv("VELTORAN_PROGRAM_DIR");
        host.reset();
    }
};

void BM_FormMenuStatesOf200Instances(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state)
        f.w->rebuildProjectPane(0);
}
BENCHMARK(BM_FormMenuStatesOf200Instances)->Unit(benchmark::kMillisecond);

void BM_MainPageWithItsLinksOf200Instances(benchmark::State& state)
{
    Fixture f;
    f.w->openForm(form::INK1, 1, 102000, 0);
    f.host->settle();
    for (auto _ : state) {
        // As after a changed field: the linked pages are due again.
        f.w->setFormFlag20000(form::INK1, 1, 0);
        f.w->openForm(form::INK1, 1, 102000, 0);
    }
}
BENCHMARK(BM_MainPageWithItsLinksOf200Instances)->Unit(benchmark::kMillisecond);

} // namespace
