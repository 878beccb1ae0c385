// The running program with a new personal return, N2 and its account schedule RN2 created from the
// menu, RN2's income statement shown in its form window: one edit of the turnover through the
// statement's chain, the refresh of N2 page 2 that the new result sets off (the result chain on the
// schedule's result) and the repaint of the form window. The median and the worst of 21 edits.

#include "app/WMain.h"
#include "forms/model/UxForm.h"
#include "forms/window/FieldControls.h"
#include "forms/window/FormExterior.h"
#include "kit/gui/Application.h"
#include "kit/gui/Resources.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/ui/testing/ScriptedAnswerer.h"
#include "kit/win/Folders.h"
#include "returnforms/business/N2.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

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
        char tmpl[] = "/tmp/vt-rn2-bench-XXXXXX";
        program_ = ::mkdtemp(tmpl) ? fs::path(tmpl) : fs::temp_directory_path() / "vt-rn2-bench";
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

    std::unique_ptr<WMain> w;
    bool ready = false;
    long amount = 500000;

private:
    std::unique_ptr<Host> host_;
    fs::path program_;
};

Session& session()
{
    static Session s;
    return s;
}

void BM_RN2EditTurnoverRefreshN2Repaint(benchmark::State& state)
{
    Session& s = session();
    if (!s.ready) {
        state.SkipWithError("RN2 did not open on its income statement");
        return;
    }
    CFormInterior* page = s.window()->page();
    page->activateField(page->findControlData(1), 0, 0);
    auto* edit = dynamic_cast<CDoubleField*>(page->currentControl());
    if (!edit) {
        state.SkipWithError("no live number field for the turnover");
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
    if (v.getFieldValue(156005083, 1) != static_cast<double>(s.amount))
        state.SkipWithError("the statement did not follow the edit");
    else if (v.getFieldValue(n2::p2(1), 1) != static_cast<double>(s.amount) || v.getFieldValue(n2::p2(72), 1) == 0)
        state.SkipWithError("N2 page 2 did not take the new result");
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
}
BENCHMARK(BM_RN2EditTurnoverRefreshN2Repaint)->Iterations(21)->Unit(benchmark::kMillisecond);

} // namespace
