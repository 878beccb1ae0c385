// The running program with a company's return (INK2 with its account schedule R2), INK2's page 2
// shown in its form window: one edit of an adjustment (004) through the page-2 chain, the result on
// page 1 and the repaint of the form window. The median and the worst of 21 edits.

#include "app/WMain.h"
#include "forms/model/UxForm.h"
#include "forms/window/FieldControls.h"
#include "forms/window/FormExterior.h"
#include "kit/gui/Application.h"
#include "kit/gui/Resources.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/ui/testing/ScriptedAnswerer.h"
#include "kit/win/Folders.h"
#include "returnforms/main/INK2.h"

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
        char tmpl[] = "/tmp/vt-ink2-bench-XXXXXX";
        program_ = ::mkdtemp(tmpl) ? fs::path(tmpl) : fs::temp_directory_path() / "vt-ink2-bench";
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
        command(691);                           // a new return, made a company's below
        w->closeAllChildren();
        settle();
        CForm2Dlist& list = w->getFormList();
        list.deleteAll();
        w->privatePart().setDeklarationstyp("Bolagsdeklaration");
        w->privatePart().setRakenskapsar("20060101-20061231");
        list.addForm(form::INK2, 1, 1, 0, 1, 0);
        list.addForm(form::R2, 1, 2, 1, 1, 0);
        CUxForm v(&list, 0, 0);
        v.setFieldValue(r2::p2(68), 250000, 1);
        w->openForm(form::INK2, 1, ink2::Page2, 4);
        settle();
        CFormExterior* win = window();
        ready = win && win->getPageId() == ink2::Page2;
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

void BM_Ink2EditPage2ChainRepaint(benchmark::State& state)
{
    Session& s = session();
    if (!s.ready) {
        state.SkipWithError("INK2 did not open on its page 2");
        return;
    }
    CFormInterior* page = s.window()->page();
    page->activateField(page->findControlData(4), 0, 0);
    auto* edit = dynamic_cast<CDoubleField*>(page->currentControl());
    if (!edit) {
        state.SkipWithError("no live number field for 004");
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
    if (v.getFieldValue(ink2::p2(4), 1) != static_cast<double>(s.amount))
        state.SkipWithError("the page did not take the edit");
    else if (v.getFieldValue(ink2::p1(12), 1) != 250000.0 + static_cast<double>(s.amount))
        state.SkipWithError("the result on page 1 did not follow the edit");
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
}
BENCHMARK(BM_Ink2EditPage2ChainRepaint)->Iterations(21)->Unit(benchmark::kMillisecond);

} // namespace
