// The running program with a company's return holding INK2 and a BAA whose two tables are full, BAA's
// transaction page shown in its form window: one edit in row 1 through the chain of the rows below,
// the sale-cost lookups that leaving the page runs, BAA's summary with INK2's page-2 recalculation,
// and the repaint of the form window. And the running program with a partnership's BAAHB shown on
// its sales page: an insertion at row 1 of section A. The median and the worst of 21 runs each.

#include "tests/app/ProgramSession.h"
#include "tests/app/RunTimes.h"
#include "forms/model/UxForm.h"
#include "forms/window/FieldControls.h"
#include "returnforms/capital/BAA.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

struct Session : apptest::ProgramSession {
    Session() : ProgramSession("vt-baa-bench")
    {
        CForm2Dlist& list = emptyReturnOfKind("Bolagsdeklaration");
        list.addForm(form::INK2, 1, 1, 0, 1, 0);
        list.addForm(form::BAA, 1, 2, 1, 1, 0);
        fill();
        ready = openPage(form::BAA, baa::Page2, 4);
    }
    CUxForm values() { return CUxForm(&w->getFormList(), 0, 0); }

    // One security bought in row 1 and sold a little in every other row; each sale reported on a
    // sales row.
    void fill()
    {
        CUxForm v(&w->getFormList(), 0, 0);
        for (int r = 1; r <= 27; ++r) {
            const int e = 8 * r;
            v.setFieldText(baa::p2(e - 7), "Exempel AB", 1);
            v.setFieldText(baa::p2(e - 6), ("200601" + std::to_string(10 + r)).c_str(), 1);
            v.setFieldText(baa::p2(e - 5), r == 1 ? "Köp" : "Förs", 1);
            v.setFieldValue(baa::p2(e - 4), r == 1 ? 10000 : -10, 1);
            if (r == 1)
                v.setFieldValue(baa::p2(e - 2), 1000000, 1);
        }
        for (int r = 1; r <= 21; ++r) {
            const int e = r == 21 ? 190 : 7 * r + 7;
            v.setFieldValue(baa::p1(e - 6), 10, 1);
            v.setFieldText(baa::p1(e - 5), "Exempel AB", 1);
            v.setFieldText(baa::p1(159 + r), ("200601" + std::to_string(11 + r)).c_str(), 1);
            v.setFieldValue(baa::p1(e - 4), 2000, 1);
        }
        CBAA_2 page(&w->getFormList(), baa::Page2, 1);
        page.recalculateQuiet();
    }

    bool ready = false;
    long amount = 10000;
};

Session& session() { return apptest::sharedSession<Session>(); }

void BM_BaaEditRowOneChainLookupsTotalsRepaint(benchmark::State& state)
{
    Session& s = session();
    if (!s.ready) {
        state.SkipWithError("BAA did not open on its transaction page");
        return;
    }
    auto* edit = s.numberField(4);
    if (!edit) {
        state.SkipWithError("no live number field on row 1");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        edit->setText(RWCString(std::to_string(++s.amount).c_str()));
        edit->commit();
        CBAA_2 leaving(&s.w->getFormList(), baa::Page2, 1);
        leaving.leavingPage();
        CBAA_1 summary(&s.w->getFormList(), baa::Page1, 1);
        summary.updateTotals();
        s.window()->update();
        kit::gui::processPendingEvents();
        ms.push_back(apptest::msSince(start));
    }
    // The last row follows the first: its holding is the number of row 1 less 26 sales of 10.
    if (s.values().getFieldValue(baa::p2(213), 1) != static_cast<double>(s.amount - 260))
        state.SkipWithError("the chain did not follow the edit");
    else if (s.values().getFieldValue(baa::p1(201), 1) == 0)
        state.SkipWithError("the sales totals were not written");
    apptest::reportMedianWorst(state, ms);
}
BENCHMARK(BM_BaaEditRowOneChainLookupsTotalsRepaint)->Iterations(21)->Unit(benchmark::kMillisecond);

struct PartnershipSession : apptest::ProgramSession {
    PartnershipSession() : ProgramSession("vt-baahb-bench")
    {
        CForm2Dlist& list = emptyReturnOfKind("Handelsbolagsdeklaration");
        list.addForm(form::INK4, 1, 1, 0, 1, 0);
        list.addForm(form::N3B, 1, 2, 1, 1, 0);
        list.addForm(form::BAAHB, 1, 3, 2, 1, 0);
        CUxForm v(&list, 0, 0);
        // Section A's first eight rows filled, its last empty; section B full.
        for (int r = 1; r <= 15; ++r) {
            if (r == 9)
                continue;
            const int e = 7 * r + 7;
            v.setFieldValue(baahb::p1(e - 6), r, 1);
            v.setFieldText(baahb::p1(e - 5), "Exempel AB", 1);
            v.setFieldText(baahb::p1(159 + r), ("200602" + std::to_string(10 + r)).c_str(), 1);
            v.setFieldValue(baahb::p1(e - 4), 1000.0 * r, 1);
        }
        ready = openPage(form::BAAHB, baahb::Page1, 8);
    }
    bool ready = false;
};

// Insertion at row 1 of section A: eight rows move down with their sale dates, the section-A costs
// are looked up again and the section totals follow; then the repaint of what changed. The command
// takes the form window's own route (the page object of the window, then the fields whose values
// changed marked for painting), as the menu's "Infoga rad" does. Deleting the empty row again
// between the measurements is not timed.
void BM_BaahbInsertAtRowOne(benchmark::State& state)
{
    PartnershipSession& s = apptest::sharedSession<PartnershipSession>();
    if (!s.ready) {
        state.SkipWithError("BAAHB did not open on its sales page");
        return;
    }
    CFormInterior* page = s.window()->page();
    page->activateField(page->findControlData(14), 0, 0);
    kit::gui::processPendingEvents();
    std::vector<double> ms;
    bool moved = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        kit::CommandEvent insert(13996);
        page->onCommand(insert);
        kit::gui::processPendingEvents();
        ms.push_back(apptest::msSince(start));
        state.PauseTiming();
        if (CUxForm(&s.w->getFormList(), 0, 0).getFieldValue(baahb::p1(15), 1) != 1)
            moved = false;
        kit::CommandEvent remove(13997);
        page->onCommand(remove);
        kit::gui::processPendingEvents();
        state.ResumeTiming();
    }
    CUxForm v(&s.w->getFormList(), 0, 0);
    if (!moved || v.getFieldValue(baahb::p1(8), 1) != 1 || v.getFieldValue(baahb::p1(57), 1) != 8)
        state.SkipWithError("the rows did not come back");
    apptest::reportMedianWorst(state, ms);
}
BENCHMARK(BM_BaahbInsertAtRowOne)->Iterations(21)->Unit(benchmark::kMillisecond);

} // namespace
