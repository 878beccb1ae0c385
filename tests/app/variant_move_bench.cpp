// The running program with a new personal return holding N2 and its account schedule RN2, every
// field of their copy lists filled: "Från N2 till N2A" (727) with the first line of each choice
// dialog taken, which copies the 33 rows of N2 into a new N2A and the 32 rows of RN2 into a new RN2A
// through the quiet field checks, and ends in the form manager. The median and the worst of 11 moves.

#include "tests/app/ProgramSession.h"
#include "tests/app/RunTimes.h"
#include "forms/model/UxForm.h"
#include "forms/window/FieldControls.h"
#include "returnforms/business/N2.h"
#include "returnforms/business/VariantCopyLists.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

struct Session : apptest::ProgramSession {
    Session() : ProgramSession("vt-move-bench")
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
        // Every listed field of N2 and RN2 holds a value of its own.
        int k = 0;
        for (int source : {form::N2, form::RN2})
            for (const variants::CopyStep& s : variants::copySteps(source)) {
                if (s.kind == variants::CopyKind::Text)
                    v.setFieldText(s.from, "X", 1);
                else
                    v.setFieldValue(s.from, 1000 + ++k, 1);
            }
        ready = true;
    }
    bool ready = false;
};

Session& session() { return apptest::sharedSession<Session>(); }

void BM_MoveN2WithScheduleToVariants(benchmark::State& state)
{
    Session& s = session();
    if (!s.ready) {
        state.SkipWithError("N2 and RN2 were not made");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        s.answers().completeDialog(true);
        s.answers().completeDialog(true);
        const auto start = std::chrono::steady_clock::now();
        s.command(727);
        ms.push_back(apptest::msSince(start));
    }
    CUxForm v(&s.w->getFormList(), 0, 0);
    const int n2a = s.w->getFormList().lastInstance(form::N2A);
    const int rn2a = s.w->getFormList().lastInstance(form::RN2A);
    if (n2a != static_cast<int>(ms.size()) || rn2a != static_cast<int>(ms.size()))
        state.SkipWithError("a move made no new instance");
    else if (v.getFieldValue(280010045, n2a) != v.getFieldValue(155010045, 1) ||
             v.getFieldValue(281005081, rn2a) != v.getFieldValue(156005081, 1))
        state.SkipWithError("the last fields did not arrive");
    apptest::reportMedianWorst(state, ms);
}
BENCHMARK(BM_MoveN2WithScheduleToVariants)->Iterations(11)->Unit(benchmark::kMillisecond);

} // namespace
