// A firm's personal return in the running program at 200, 2 000, 4 000 and 20 000 form instances:
// INK1 with K10, FR (with values on the household's rows), N1A and K1 below it, K5 below K1, some of
// each free-standing. Each return is saved once and opened through the menu's "Öppna"; then, in the
// opened return, an edit of an INK1 field in its form window (the page's recomputation and the main
// window's change chain), the return check, the form manager's rebuild and a form window of K10
// (a tab for each of its instances) opened from the form manager. The figures are the median milliseconds of each, per size, and their ratio
// to the same at 2 000 instances in the same run: the aims are at most 2.2 at 4 000 and at most 11
// at 20 000, the edit at 2 000 within 2 of the edit at 200, and the rebuild at 2 000 within 50 ms.
//
//   bench_app --benchmark_filter=FirmReturn

#include "tests/app/FirmReturn.h"
#include "tests/app/ProgramSession.h"
#include "tests/app/RunTimes.h"
#include "app/ProjectManager.h"
#include "check/ReturnCheckRequest.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/UxForm.h"
#include "kit/win/Files.h"
#include "kit/win/Paths.h"
#include "tax/pages/SB.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kSizes[] = {200, 2000, 4000, 20000};

struct Figures {
    double open = 0, edit = 0, check = 0, rebuild = 0, window = 0;
};

double median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0.0 : ms[ms.size() / 2];
}

struct Session : apptest::ProgramSession {
    // The program's start installs the tax calculation the forms ask for.
    Session() : ProgramSession("vt-firm-bench", [](const fs::path&) { installPersonTaxServices(); })
    {
        folder = kit::folders().homeFolder() / "deklarationer";
    }

    // A new return filled with `size` instances of the firm's mix, saved as firm-<size>.dk7.
    RWCString save(int size)
    {
        fs::create_directories(folder);
        const RWCString file = kit::pathText(folder / ("firm-" + std::to_string(size) + ".dk7"));
        CForm2Dlist& list = newPersonReturn();
        CFormInstance* ink1 = list.findForm(form::INK1, 1);
        if (!ink1)
            return RWCString();
        const int main = ink1->attachmentNo;
        CUxForm values(&list, 0, 0);
        apptest::addFirmMix(
            list, main, size, [&](int i, int n) { values.setFieldValue(205000021, 1000 + i, n); },
            [&](int i, int n) {
                values.setFieldValue(265000055, 500 + i, n);
                values.setFieldValue(265010087, 200 + i, n);
            });
        renumberMainFormLast(list);
        // The tax calculation of both years, so that an edit shows the tax figure.
        command(872);
        command(873);
        w->closeAllChildren();
        settle();
        answers().onDialog([](kit::DialogProbe& p) { p.focus(1); p.press(1); }, "Ändra Status").pickFile(file);
        command(696);
        answers().answer(kit::mb::IdNo, "'Påbörjad'");
        command(695);
        w->closeAllChildren();
        settle();
        if (!fs::exists(kit::resolve(file)))
            error = "the return of " + std::to_string(size) + " instances was not saved (" + std::to_string(list.getCount()) + ")";
        return file;
    }

    // The return of that file opened through the menu, INK1 shown.
    double open(const RWCString& file)
    {
        // The return open before is left as it was saved.
        *w->getModifiedFlag() = 0;
        answers().pickFile(file);
        const auto start = std::chrono::steady_clock::now();
        command(692);
        command(746);
        return apptest::msSince(start);
    }

    Figures measure(int size, const RWCString& file)
    {
        Figures f;
        f.open = open(file);
        CFormExterior* win = window();
        if (!win || w->getFormList().getCount() < size) {
            error = "the return of " + std::to_string(size) + " instances did not open";
            return f;
        }
        std::vector<double> edits, checks, rebuilds, windows;
        // Each edit left for another field (alternately two income fields): the main window's
        // change chain and the tax figure of the status line.
        if (numberField(24)) {
            CFormInterior* page = win->page();
            int next = 22;
            for (int k = 0; k < 7; ++k) {
                const auto start = std::chrono::steady_clock::now();
                if (auto* field = dynamic_cast<CDoubleField*>(page->currentControl()))
                    field->setText(RWCString(std::to_string(++amount).c_str()));
                page->activateField(page->findControlData(next), 0, 0);
                win->update();
                kit::gui::processPendingEvents();
                edits.push_back(apptest::msSince(start));
                next = next == 22 ? 24 : 22;
            }
            const RWCString figure = w->statusLine() ? w->statusLine()->itemText(100) : RWCString();
            if (!figure.contains("Skatt att"))
                error = "the status line shows no tax figure at " + std::to_string(size);
        } else {
            error = "INK1 has no number field 24";
        }
        for (int k = 0; k < 5; ++k) {
            const auto start = std::chrono::steady_clock::now();
            returnCheckRequest(*w, checkrequest::Run);
            checks.push_back(apptest::msSince(start));
        }
        w->closeAllChildren();
        settle();
        w->showProjectManager();
        settle();
        if (CUxProjectManager* m = w->activeProjectManager()) {
            for (int k = 0; k < 5; ++k) {
                const auto start = std::chrono::steady_clock::now();
                m->rebuildTree();
                rebuilds.push_back(apptest::msSince(start));
            }
            for (int k = 0; k < 5; ++k) {
                const auto start = std::chrono::steady_clock::now();
                w->openForm(form::K10, 1, 0, 0);
                settle();
                windows.push_back(apptest::msSince(start));
                if (CFormExterior* k10 = window())
                    k10->close();
                settle();
            }
        } else {
            error = "the form manager did not open";
        }
        w->closeAllChildren();
        settle();
        f.edit = median(edits);
        f.check = median(checks);
        f.rebuild = median(rebuilds);
        f.window = median(windows);
        return f;
    }

    fs::path folder;
    long amount = 400000;
    std::string error;
};

void BM_FirmReturnAtSizes(benchmark::State& state)
{
    auto s = std::make_unique<Session>();
    std::map<int, Figures> at;
    for (auto _ : state) {
        std::map<int, RWCString> files;
        for (int size : kSizes)
            files[size] = s->save(size);
        for (int size : kSizes)
            at[size] = s->measure(size, files[size]);
    }
    if (!s->error.empty())
        state.SkipWithError(s->error.c_str());
    const Figures& base = at[2000];
    auto report = [&](const char* name, double Figures::*m) {
        for (int size : kSizes)
            state.counters[std::string(name) + "_ms_" + std::to_string(size)] = at[size].*m;
        for (int size : {4000, 20000})
            state.counters[std::string(name) + "_ratio_" + std::to_string(size)] =
                base.*m > 0 ? at[size].*m / (base.*m) : 0.0;
    };
    report("open", &Figures::open);
    report("edit", &Figures::edit);
    report("check", &Figures::check);
    report("rebuild", &Figures::rebuild);
    report("window", &Figures::window);
    state.counters["edit_2000_to_200"] = at[200].edit > 0 ? base.edit / at[200].edit : 0.0;
    s.reset();
}
BENCHMARK(BM_FirmReturnAtSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
