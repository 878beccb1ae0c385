// The running program with a new personal return, K8 and K11 opened from the menu:
// - K8's average-cost worksheet with 24 of its 25 rows filled (the last must stay empty for an
//   insertion), shown in its form window: an insertion at row 1 through the walk and the repaint
//   (aim 5 ms);
// - K11 page 2 with all 29 rows filled, shown in its form window: one edit of row 1's amount
//   through the row, the totals, the result and the repaint (aim 16 ms).

#include "tests/app/ProgramSession.h"
#include "tests/app/RunTimes.h"
#include "forms/model/UxForm.h"
#include "forms/window/FieldControls.h"
#include "returnforms/capital/K11.h"
#include "returnforms/capital/K8K9.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

struct Session : apptest::ProgramSession {
    Session() : ProgramSession("vt-capital-bench")
    {
        answers().completeDialog(true);
        command(691); // a new return
        command(764); // Blanketter > Kapital > K8
        command(768); // Blanketter > Kapital > K11
        k8Ready = w->getFormList().findForm(k8::FormNo, 1) != nullptr;
        k11Ready = w->getFormList().findForm(k11::FormNo, 1) != nullptr;
        CUxForm v(&w->getFormList(), 0, 0);
        if (k8Ready) {
            for (int r = 1; r < k8::WorksheetRows; ++r) {
                v.setFieldText(k8::p3(5 * r - 4), "20060110", 1);
                v.setFieldText(k8::p3(5 * r - 3), "Guld", 1);
                v.setFieldValue(k8::p3(5 * r - 2), r == 1 ? 10000 : r % 2 ? 100 : -50, 1);
                v.setFieldValue(k8::p3(5 * r - 1), r == 1 ? 1000000 : r % 2 ? 1010000 : 0, 1);
            }
            CK8_3 page(&w->getFormList(), k8::Page3, 1);
            page.worksheet().walk(1);
        }
        if (k11Ready) {
            for (int r = 1; r <= 29; ++r) {
                const int e = 7 + 7 * r;
                v.setFieldValue(k11::p2(e - 6), r, 1);
                v.setFieldText(k11::p2(e - 5), "OMXS30", 1);
                v.setFieldText(k11::p2(e - 4), "20060315", 1);
                v.setFieldValue(k11::p2(e - 3), 1000 + r, 1);
                v.setFieldValue(k11::p2(e - 2), 900, 1);
            }
            v.setFieldValue(k11::p2(221), 100, 1);
        }
    }

    // Opens the page in its form window, the field made current; false when it did not open.
    bool show(int formNo, int pageId, int fieldNo)
    {
        w->openForm(formNo, 1, pageId, fieldNo);
        settle();
        CFormExterior* win = window();
        if (!win || win->getPageId() != pageId)
            return false;
        CFormInterior* page = win->page();
        page->activateField(page->findControlData(fieldNo), 0, 0);
        return true;
    }

    bool k8Ready = false, k11Ready = false;
    long amount = 2000;
};

Session& session() { return apptest::sharedSession<Session>(); }

// Insertion at row 1: the popup command on row 1's end field moves the 24 rows down and walks the
// run once; the repaint follows. Deleting the empty row between the measurements, and its repaint,
// are not timed.
void BM_K8WorksheetInsertAtRowOne(benchmark::State& state)
{
    Session& s = session();
    if (!s.k8Ready || !s.show(k8::FormNo, k8::Page3, 5)) {
        state.SkipWithError("K8 did not open on its worksheet");
        return;
    }
    CK8_3 form(&s.w->getFormList(), k8::Page3, 1);
    std::vector<double> ms;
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
        s.window()->update();
        kit::gui::processPendingEvents();
        state.ResumeTiming();
    }
    CUxForm v(&s.w->getFormList(), 0, 0);
    RWCString t;
    if (v.getFieldText(t, k8::p3(2), 1) != "Guld" || v.getFieldValue(k8::p3(5), 1) != 100)
        state.SkipWithError("the worksheet did not come back");
    apptest::reportMedianWorst(state, ms);
}
BENCHMARK(BM_K8WorksheetInsertAtRowOne)->Iterations(21)->Unit(benchmark::kMillisecond);

// One edit of row 1's amount on K11 page 2: typed and committed (the row, the gain and loss totals,
// the result and the column-4 total), then the form window repainted.
void BM_K11Page2Edit(benchmark::State& state)
{
    Session& s = session();
    if (!s.k11Ready || !s.show(k11::FormNo, k11::Page2, 11)) {
        state.SkipWithError("K11 did not open on page 2");
        return;
    }
    auto* edit = dynamic_cast<CDoubleField*>(s.window()->page()->currentControl());
    if (!edit) {
        state.SkipWithError("no live number field on row 1");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.typeAndRepaint(edit, ++s.amount);
        ms.push_back(apptest::msSince(start));
    }
    CUxForm v(&s.w->getFormList(), 0, 0);
    if (v.getFieldValue(k11::p2(13), 1) != static_cast<double>(s.amount - 900))
        state.SkipWithError("the row did not follow the edit");
    apptest::reportMedianWorst(state, ms);
}
BENCHMARK(BM_K11Page2Edit)->Iterations(21)->Unit(benchmark::kMillisecond);

} // namespace
