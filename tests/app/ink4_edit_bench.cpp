// The running program with a partnership's return (INK4 with its account schedule R4 and two
// statements 2004B), INK4's page 2 shown in its form window: one edit of an adjustment (004)
// through the page-2 computation, the partners' sums of page 4 and the repaint of the form window.
// The median and the worst of 21 edits.

#include "tests/app/ProgramSession.h"
#include "tests/app/RunTimes.h"
#include "forms/model/UxForm.h"
#include "returnforms/main/INK4.h"

#include <benchmark/benchmark.h>


namespace {

struct Session : apptest::ProgramSession {
    Session() : ProgramSession("vt-ink4-bench")
    {
        CForm2Dlist& list = emptyReturnOfKind("Handelsbolagsdeklaration");
        list.addForm(form::INK4, 1, 1, 0, 1, 0);
        list.addForm(form::R4, 1, 2, 1, 1, 0);
        list.addForm(form::F2004B, 1, 3, 1, 1, 0);
        list.addForm(form::F2004B, 2, 4, 1, 1, 0);
        CUxForm v(&list, 0, 0);
        v.setFieldValue(r4::p2(75), 250000, 1);
        v.setFieldValue(145000006, 1000, 1);
        v.setFieldValue(145000017, 300, 2);
        ready = openPage(form::INK4, ink4::Page2, 4);
    }
    bool ready = false;
    long amount = 10000;
};

Session& session() { return apptest::sharedSession<Session>(); }

void BM_Ink4EditPage2Page4Repaint(benchmark::State& state)
{
    Session& s = session();
    if (!apptest::timeNumberEdits(state, s, s.ready, "INK4 did not open on its page 2", 4, s.amount))
        return;
    CUxForm v(&s.w->getFormList(), 0, 0);
    const double result = 250000.0 + static_cast<double>(s.amount);
    if (v.getFieldValue(ink4::p2(4), 1) != static_cast<double>(s.amount))
        state.SkipWithError("the page did not take the edit");
    else if (v.getFieldValue(ink4::p2(43), 1) != result || v.getFieldValue(ink4::p4(2), 1) != result)
        state.SkipWithError("the result and page 4 did not follow the edit");
    else if (v.getFieldValue(ink4::p4(3), 1) != 700.0)
        state.SkipWithError("page 4 did not sum the partners' statements");
}
BENCHMARK(BM_Ink4EditPage2Page4Repaint)->Iterations(21)->Unit(benchmark::kMillisecond);

} // namespace
