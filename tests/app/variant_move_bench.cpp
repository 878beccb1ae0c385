// The running program with a new personal return holding N2 and its account schedule RN2, every
// field of their copy lists filled: "Från N2 till N2A" (727) with the first line of each choice
// dialog taken, which copies the 33 rows of N2 into a new N2A and the 32 rows of RN2 into a new RN2A
// through the quiet field checks, and ends in the form manager. The median and the worst of 11 moves.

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
#include "returnforms/business/VariantCopyLists.h"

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
        char tmpl[] = "/tmp/vt-move-bench-XXXXXX";
        program_ = ::mkdtemp(tmpl) ? fs::path(tmpl) : fs::temp_directory_path() / "vt-move-bench";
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
    ~Session()
    {
        w.reset();
        host_.reset();
        ::unsetenv("VELTORAN_PROGRAM_DIR");
        std::error_code ec;
        fs::remove_all(program_, ec);
    }

    void settle() { host_->settle(); }
    kit::testing::ScriptedAnswerer& answers() { return host_->answers(); }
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
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    CUxForm v(&s.w->getFormList(), 0, 0);
    const int n2a = s.w->getFormList().lastInstance(form::N2A);
    const int rn2a = s.w->getFormList().lastInstance(form::RN2A);
    if (n2a != static_cast<int>(ms.size()) || rn2a != static_cast<int>(ms.size()))
        state.SkipWithError("a move made no new instance");
    else if (v.getFieldValue(280010045, n2a) != v.getFieldValue(155010045, 1) ||
             v.getFieldValue(281005081, rn2a) != v.getFieldValue(156005081, 1))
        state.SkipWithError("the last fields did not arrive");
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
}
BENCHMARK(BM_MoveN2WithScheduleToVariants)->Iterations(11)->Unit(benchmark::kMillisecond);

} // namespace
