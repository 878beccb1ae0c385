// The running program with a new personal return, the preliminary return 4314 and its net-income
// worksheet BN opened from the menu, BN's lines filled and its page shown in its form window: one
// edit of the first income line (020) through the whole chain (every total, the special payroll
// tax, the allowance and the result) and the repaint of the form window. Aim: 16 ms. The median and
// the worst of 21 edits.

#include "tests/app/ProgramSession.h"
#include "tests/app/RunTimes.h"
#include "forms/model/UxForm.h"
#include "forms/window/FieldControls.h"
#include "returnforms/supplementary/PreliminaryForms.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace {

using netincome::id;

struct Session : apptest::ProgramSession {
    Session() : ProgramSession("vt-prelim-bench")
    {
        answers().completeDialog(true);
        answers().completeDialog(false); // the form guide, cancelled
        command(691);                    // a new return
        command(863);                    // Blanketter > Preliminärdeklaration > 4314
        command(865);                    // ... > BN
        if (!w->getFormList().findForm(netincome::BN, 1))
            return;
        CUxForm v(&w->getFormList(), 0, 0);
        const std::pair<int, double> lines[] = {{20, 400000}, {23, 20000}, {26, 50000}, {29, 60000}, {32, 24000},
                                                {35, 18000},  {38, 5000},  {41, 7000},  {44, 3000},  {47, 9000},
                                                {50, 12000},  {52, 100},   {62, 1000},  {68, 2500},  {74, 4000},
                                                {83, -20000}, {56, 15000}, {89, -10000}, {98, 3000}};
        for (auto [no, value] : lines)
            v.setFieldValue(id(netincome::BN, no), value, 1);
        v.setFieldText(id(netincome::BN, 10), "X", 1);
        v.setFieldValue(id(netincome::BN, 94), 25, 1); // the rate the ticked box gives
        ready = show(netincome::PageBN, 20);
    }

    // Opens the page in its form window; true when it is shown.
    bool show(int pageId, int fieldNo)
    {
        w->openForm(pageId / 1000, 1, pageId, fieldNo);
        settle();
        CFormExterior* win = window();
        return win && win->getPageId() == pageId;
    }

    bool ready = false;
    long amount = 400000;
};

Session& session() { return apptest::sharedSession<Session>(); }

void BM_BnEditThroughChainAndRepaint(benchmark::State& state)
{
    Session& s = session();
    if (!apptest::timeNumberEdits(state, s, s.ready, "BN did not open on its page", 20, s.amount))
        return;
    // The result follows the last edit: 25 % of the allocation base comes off.
    CUxForm v(&s.w->getFormList(), 0, 0);
    const double base = v.getFieldValue(id(netincome::BN, 92), 1);
    if (v.getFieldValue(id(netincome::BN, 54), 1) != static_cast<double>(s.amount + 20000 - 188000) ||
        v.getFieldValue(id(netincome::BN, 101), 1) != base + 3000 - v.getFieldValue(id(netincome::BN, 95), 1) ||
        v.getFieldValue(id(netincome::BN, 95), 1) == 0)
        state.SkipWithError(("the chain did not follow the edit: " +
                             std::to_string(v.getFieldValue(id(netincome::BN, 54), 1)) + " " +
                             std::to_string(v.getFieldValue(id(netincome::BN, 101), 1)) + " " +
                             std::to_string(base) + " " + std::to_string(s.amount))
                                .c_str());
}
BENCHMARK(BM_BnEditThroughChainAndRepaint)->Iterations(21)->Unit(benchmark::kMillisecond);

} // namespace
