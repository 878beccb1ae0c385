// The running program with a new personal return, N2 and its account schedule RN2 created from the
// menu, RN2's income statement shown in its form window: one edit of the turnover through the
// statement's chain, the refresh of N2 page 2 that the new result sets off (the result chain on the
// schedule's result) and the repaint of the form window. The median and the worst of 21 edits.

#include "tests/app/ProgramSession.h"
#include "tests/app/RunTimes.h"
#include "forms/model/UxForm.h"
#include "forms/window/FieldControls.h"
#include "returnforms/business/N2.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

struct Session : apptest::ProgramSession {
    Session() : ProgramSession("vt-rn2-bench")
    {
        answers().completeDialog(true);
        answers().completeDialog(false); // the form guide, cancelled
        command(691); // a new return
        command(775); // Blanketter > N2
        command(776); // Blanketter > RN2
        if (!w->getFormList().findForm(form::N2, 1) || !w->getFormList().findForm(form::RN2, 1))
            return;
        CUxForm v(&w->getFormList(), 0, 0);
        v.setFieldText(n2::p1(10), "X", 1);
        w->openForm(form::RN2, 1, 156005, 1);
        settle();
        CFormExterior* win = window();
        ready = win && win->getPageId() == 156005;
    }
    bool ready = false;
    long amount = 500000;
};

Session& session() { return apptest::sharedSession<Session>(); }

void BM_RN2EditTurnoverRefreshN2Repaint(benchmark::State& state)
{
    Session& s = session();
    if (!apptest::timeNumberEdits(state, s, s.ready, "RN2 did not open on its income statement", 1, s.amount))
        return;
    CUxForm v(&s.w->getFormList(), 0, 0);
    if (v.getFieldValue(156005083, 1) != static_cast<double>(s.amount))
        state.SkipWithError("the statement did not follow the edit");
    else if (v.getFieldValue(n2::p2(1), 1) != static_cast<double>(s.amount) || v.getFieldValue(n2::p2(72), 1) == 0)
        state.SkipWithError("N2 page 2 did not take the new result");
}
BENCHMARK(BM_RN2EditTurnoverRefreshN2Repaint)->Iterations(21)->Unit(benchmark::kMillisecond);

} // namespace
