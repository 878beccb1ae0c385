// The running program with a new personal return and K4 opened from the menu, its 29 transaction
// rows and 19 sales rows filled, page 3 (the transaction table) shown in its form window:
// one edit in row 1 through the chain of the rows below, the sale-cost lookups and the totals that
// leaving the page runs, and the repaint of the form window; and an insertion at row 1.

#include "app/WMain.h"
#include "forms/model/UxForm.h"
#include "forms/window/FieldControls.h"
#include "forms/window/FormExterior.h"
#include "kit/gui/Application.h"
#include "kit/gui/Resources.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/ui/testing/ScriptedAnswerer.h"
#include "kit/win/Folders.h"
#include "returnforms/capital/K4.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace k4;

namespace {

class Host : public kit::gui::testing::GuiTest {
public:
    void TestBody() override {}
    using GuiTest::settle;
    kit::testing::ScriptedAnswerer& answers() { return answerer; }
};

class Session {
public:
    Session()
    {
        host_ = std::make_unique<Host>();
        char tmpl[] = "/tmp/vt-k4-bench-XXXXXX";
        program_ = ::mkdtemp(tmpl) ? fs::path(tmpl) : fs::temp_directory_path() / "vt-k4-bench";
        for (const fs::directory_entry& e : fs::directory_iterator(VT_BIN_DIR)) {
            const bool program = (e.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
            if (e.is_regular_file() && !program)
                fs::copy_file(e.path(), program_ / e.path().filename(), fs::copy_options::overwrite_existing);
        }
        ::setenv("VELTORAN_PROGRAM_DIR", program_.c_str(), 1);
        kit::resetCaches();
        host_->answers().answerUnscriptedBoxes(kit::mb::IdOk);
        w = std::make_unique<WMain>(kit::gui::Resources::string(612));
        w->resize(1280, 1024);
        w->show();
        settle();
        host_->answers().completeDialog(true);
        host_->answers().completeDialog(false); // the form guide, cancelled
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
    ~Session()
    {
        w.reset();
        host_.reset();
        ::unsetenv("VELTORAN_PROGRAM_DIR");
        std::error_code ec;
        fs::remove_all(program_, ec);
    }

    void settle() { host_->settle(); }
    void command(int id)
    {
        kit::CommandEvent e(static_cast<std::uint16_t>(id));
        w->dispatchCommand(e);
        settle();
    }
    CFormExterior* window() const { return dynamic_cast<CFormExterior*>(w->activeChild()); }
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

    std::unique_ptr<WMain> w;
    bool ready = false;
    long amount = 10000;

private:
    std::unique_ptr<Host> host_;
    fs::path program_;
};

Session& session()
{
    static Session s;
    return s;
}

// The live number field of row 1's number of shares, or null with the reason given to `state`.
CDoubleField* rowOneNumber(Session& s, benchmark::State& state)
{
    if (!s.ready) {
        state.SkipWithError("K4 did not open on its transaction page");
        return nullptr;
    }
    CFormInterior* page = s.window()->page();
    page->activateField(page->findControlData(4), 0, 0);
    auto* edit = dynamic_cast<CDoubleField*>(page->currentControl());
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
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // The last row follows the first: its holding is the number of row 1 less 28 sales of 10.
    if (s.values().getFieldValue(p3(229), 1) != static_cast<double>(s.amount - 280))
        state.SkipWithError("the chain did not follow the edit");
    else if (s.values().getFieldValue(p2(210), 1) == 0)
        state.SkipWithError("the sales totals were not written");
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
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
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        kit::CommandEvent remove(13997);
        form.onCommand(remove);
        state.ResumeTiming();
    }
    RWCString t;
    if (v.getFieldText(t, p3(217), 1) != "Exempel AB" || !v.getFieldText(t, p3(1), 1).contains("Exempel"))
        state.SkipWithError("the rows did not move");
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
}
BENCHMARK(BM_K4InsertAtRowOne)->Iterations(21)->Unit(benchmark::kMillisecond);

} // namespace
