// One rebuild of the form manager's tree over a personal return of 200 form instances (INK1 with
// K1, K10, FR and N1A below it and free-standing ones beside them), with a wrong personal number and
// no municipality: the return check's run and the filing of its remarks, the allowed-forms tree,
// the two tree texts, the displayed tree read back and laid out. The aim is 50 ms.

#include "tests/app/TwoHundredForms.h"
#include "app/ProjectManager.h"
#include "app/WMain.h"
#include "document/PrivatePart.h"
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

void BM_ManagerRebuildOf200Instances(benchmark::State& state)
{
    auto host = std::make_unique<GuiHost>();
    ::setenv("VELTORAN_PROGRAM_DIR", VT_BIN_DIR, 1);
    kit::resetCaches();
    host->answers().answerUnscriptedBoxes(kit::mb::IdOk);
    auto w = std::make_unique<WMain>(kit::gui::Resources::string(612));
    w->resize(1280, 1024);
    w->show();
    host->settle();
    CForm2Dlist& list = w->getFormList();
    apptest::fillTwoHundredForms(list);
    w->privatePart().setPersonalNo("640823-3235");
    w->settings()->setInt("projektHanteraren\\infoTyp", 605);
    w->showProjectManager();
    host->settle();
    CUxProjectManager* m = w->activeProjectManager();
    for (auto _ : state)
        m->rebuildTree();
    int nodes = 0;
    nodes = static_cast<int>(m->pane()->placedNodes().size());
    state.counters["nodes"] = nodes;
    state.counters["instances"] = 200;
    w.reset();
    ::unsetenv("VELTORAN_PROGRAM_DIR");
    host.reset();
}
BENCHMARK(BM_ManagerRebuildOf200Instances)->Unit(benchmark::kMillisecond);

} // namespace
