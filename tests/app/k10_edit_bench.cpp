// The running program with a new personal return and K10 opened from the menu, its holdings,
// salaries, dividend and a sale on page 3 filled, page 1 shown in its form window: one edit of the
// saved amount (015) through the three page computations it runs (page 1, page 3, page 2) and the
// repaint of the form window. The median and the worst of 21 edits.

#include "tests/app/ProgramSession.h"
#include "forms/model/UxForm.h"
#include "forms/window/FieldControls.h"
#include "returnforms/capital/K10.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Session : apptest::ProgramSession {
    Session() : ProgramSession("vt-k10-bench")
    {
        using namespace k10;
        answers().completeDialog(true);
        answers().completeDialog(false); // the form guide, cancelled
        command(691);                    // a new return
        command(766);                    // Blanketter > Kapital > K10
        if (!w->getFormList().findForm(FormNo, 1))
            return;
        CUxForm v(&w->getFormList(), 0, 0);
        for (const auto& [id, value] :
             {std::pair{p1(10), 50.0}, {p1(11), 100.0}, {p1(16), 40000.0}, {p1(20), 90000.0}, {p1(905), 10.0},
              {p1(907), 100.0}, {p2(20), 3000000.0}, {p3(10), 500000.0}, {p3(11), 100000.0}, {p4(10), 700000.0},
              {p4(11), 3000000.0}})
            v.setFieldValue(id, value, 1);
        v.setFieldText(p2(7), "X", 1);
        w->openForm(FormNo, 1, Page1, 4);
        settle();
        CFormExterior* win = window();
        ready = win && win->getPageId() == Page1;
    }
    bool ready = false;
    long amount = 10000;
};

Session& session() { return apptest::sharedSession<Session>(); }

void BM_K10EditPage1ComputationsRepaint(benchmark::State& state)
{
    using namespace k10;
    Session& s = session();
    if (!s.ready) {
        state.SkipWithError("K10 did not open on its page 1");
        return;
    }
    CFormInterior* page = s.window()->page();
    page->activateField(page->findControlData(15), 0, 0);
    auto* edit = dynamic_cast<CDoubleField*>(page->currentControl());
    if (!edit) {
        state.SkipWithError("no live number field for 015");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        edit->setText(RWCString(std::to_string(++s.amount).c_str()));
        edit->commit();
        s.window()->update();
        kit::gui::processPendingEvents();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    CUxForm v(&s.w->getFormList(), 0, 0);
    if (v.getFieldValue(p1(15), 1) != static_cast<double>(s.amount))
        state.SkipWithError("the page did not take the edit");
    else if (std::abs(v.getFieldValue(p1(13), 1) - static_cast<double>(s.amount) * SavedUpIndex) > 0.5)
        state.SkipWithError("page 1 did not follow the edit");
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
}
BENCHMARK(BM_K10EditPage1ComputationsRepaint)->Iterations(21)->Unit(benchmark::kMillisecond);

} // namespace
