// The running program with a new personal return and K4 opened from the menu, its 29 transaction
// rows and 19 sales rows filled, page 3 (the transaction table) shown in its form window:
// one edit in row 1 through the chain of the rows below, the sale-cost lookups and the totals that
// leaving the page runs, and the repaint of the form window; and an insertion at row 1.

#include "tests/app/ProgramSession.h"
#include "tests/app/RunTimes.h"
#include "forms/model/UxForm.h"
#include "forms/window/FieldControls.h"
#include "returnforms/capital/K4.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

using namespace k4;

namespace {

struct Session : apptest::ProgramSession {
    Session() : ProgramSession("vt-k4-bench")
    {
        answers().completeDialog(true);
        answers().completeDialog(false); // the form guide, cancelled
        command(691); // a new return
        command(758); // Blanketter > Kapital > K4
        if (!w->getFormList().findForm(FormNo, 1))
            return;
        fill();
        w->openForm(FormNo, 1, Page3, 4);
        settle();
        CFormExterior* win = window();
        ready = win && win->getPageId() == Page3;
    }
    CUxForm values() { return CUxForm(&w->getFormList(), 0, 0); }

    // One security bought in row 1 and sold a little in every other row; each sale reported on a
    // sales row.
    void fill(int rows = 29)
    {
        CUxForm v(&w->getFormList(), 0, 0);
        for (int r = 1; r <= rows; ++r) {
            const int e = 8 * r;
            v.setFieldText(p3(e - 7), "Exempel AB", 1);
            v.setFieldText(p3(e - 6), ("200601" + std::to_string(10 + r)).c_str(), 1);
            v.setFieldText(p3(e - 5), r == 1 ? "Köp" : "Förs", 1);
            v.setFieldValue(p3(e - 4), r == 1 ? 10000 : -10, 1);
            if (r == 1)
                v.setFieldValue(p3(e - 2), 1000000, 1);
        }
        for (int r = 1; r <= 19; ++r) {
            const int e = 7 * r + 7;
            v.setFieldValue(p2(e - 6), 10, 1);
            v.setFieldText(p2(e - 5), "Exempel AB", 1);
            v.setFieldText(p2(159 + r), ("200601" + std::to_string(11 + r)).c_str(), 1);
            v.setFieldValue(p2(e - 4), 2000, 1);
        }
        CK4_3 page(&w->getFormList(), Page3, 1);
        page.recalculateQuiet();
    }

    bool ready = false;
    long amount = 10000;
};

Session& session() { return apptest::sharedSession<Session>(); }

// The live number field of row 1's number of shares, or null with the reason given to `state`.
CDoubleField* rowOneNumber(Session& s, benchmark::State& state)
{
    if (!s.ready) {
        state.SkipWithError("K4 did not open on its transaction page");
        return nullptr;
    }
    auto* edit = s.numberField(4);
    if (!edit)
        state.SkipWithError("no live number field on row 1");
    return edit;
}

// 21 edits, each timed by itself: the number of row 1 typed and committed (the page's field change
// recomputes the 29 rows), the page left (every sales row looks its cost up in the table, then the
// results and the totals of pages 2 and 1), the form window repainted. The median and the worst.
void BM_K4EditRowOneChainLookupsTotalsRepaint(benchmark::State& state)
{
    Session& s = session();
    CDoubleField* edit = rowOneNumber(s, state);
    if (!edit)
        return;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        edit->setText(RWCString(std::to_string(++s.amount).c_str()));
        edit->commit();
        CK4_3 leaving(&s.w->getFormList(), Page3, 1);
        leaving.leavingPage();
        s.window()->update();
        kit::gui::processPendingEvents();
        ms.push_back(apptest::msSince(start));
    }
    // The last row follows the first: its holding is the number of row 1 less 28 sales of 10.
    if (s.values().getFieldValue(p3(229), 1) != static_cast<double>(s.amount - 280))
        state.SkipWithError("the chain did not follow the edit");
    else if (s.values().getFieldValue(p2(210), 1) == 0)
        state.SkipWithError("the sales totals were not written");
    apptest::reportMedianWorst(state, ms);
}
BENCHMARK(BM_K4EditRowOneChainLookupsTotalsRepaint)->Iterations(21)->Unit(benchmark::kMillisecond);

// Insertion at row 1 of the transaction table (28 rows filled, so the last is empty): the popup
// command on row 1's end field moves 28 rows down; the repaint follows. Deleting the empty row
// again between the measurements is not timed. The median and the worst.
void BM_K4InsertAtRowOne(benchmark::State& state)
{
    Session& s = session();
    if (!rowOneNumber(s, state))
        return;
    CUxForm v = s.values();
    for (int k = 0; k < 8; ++k)
        v.clearField(p3(232 - k), 1);
    CFormInterior* page = s.window()->page();
    page->activateField(page->findControlData(8), 0, 0);
    std::vector<double> ms;
    CK4_3 form(&s.w->getFormList(), Page3, 1);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        kit::CommandEvent insert(13996);
        form.onCommand(insert);
        s.window()->update();
        kit::gui::processPendingEvents();
        ms.push_back(apptest::msSince(start));
        state.PauseTiming();
        kit::CommandEvent remove(13997);
        form.onCommand(remove);
        state.ResumeTiming();
    }
    RWCString t;
    if (v.getFieldText(t, p3(217), 1) != "Exempel AB" || !v.getFieldText(t, p3(1), 1).contains("Exempel"))
        state.SkipWithError("the rows did not move");
    apptest::reportMedianWorst(state, ms);
}
BENCHMARK(BM_K4InsertAtRowOne)->Iterations(21)->Unit(benchmark::kMillisecond);

} // namespace
