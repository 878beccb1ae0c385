// The running program with a company's return (INK2 with its account schedule R2), INK2's page 2
// shown in its form window: one edit of an adjustment (004) through the page-2 chain, the result on
// page 1 and the repaint of the form window. The median and the worst of 21 edits.

#include "tests/app/ProgramSession.h"
#include "tests/app/RunTimes.h"
#include "forms/model/UxForm.h"
#include "forms/window/FieldControls.h"
#include "returnforms/main/INK2.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

struct Session : apptest::ProgramSession {
    Session() : ProgramSession("vt-ink2-bench")
    {
        CForm2Dlist& list = emptyReturnOfKind("Bolagsdeklaration");
        list.addForm(form::INK2, 1, 1, 0, 1, 0);
        list.addForm(form::R2, 1, 2, 1, 1, 0);
        CUxForm v(&list, 0, 0);
        v.setFieldValue(r2::p2(68), 250000, 1);
        ready = openPage(form::INK2, ink2::Page2, 4);
    }
    bool ready = false;
    long amount = 10000;
};

Session& session() { return apptest::sharedSession<Session>(); }

void BM_Ink2EditPage2ChainRepaint(benchmark::State& state)
{
    Session& s = session();
    if (!apptest::timeNumberEdits(state, s, s.ready, "INK2 did not open on its page 2", 4, s.amount))
        return;
    CUxForm v(&s.w->getFormList(), 0, 0);
    if (v.getFieldValue(ink2::p2(4), 1) != static_cast<double>(s.amount))
        state.SkipWithError("the page did not take the edit");
    else if (v.getFieldValue(ink2::p1(12), 1) != 250000.0 + static_cast<double>(s.amount))
        state.SkipWithError("the result on page 1 did not follow the edit");
}
BENCHMARK(BM_Ink2EditPage2ChainRepaint)->Iterations(21)->Unit(benchmark::kMillisecond);

} // namespace
