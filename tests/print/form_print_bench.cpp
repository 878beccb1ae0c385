// A return of 40 form pages printed to PDF by the form print engine through the kit's print job,
// against the reference: the PDF writer of the kit drawing the same texts, lines, frames and fills
// directly, each with the font, colours, pen and brush the engine drew it with (the engine's pages
// recorded once and replayed, a state set only when it changes). Both are timed in the same run,
// alternated; the counters give the median milliseconds of each, their ratio ("x_reference", aim: 2
// or less), the time per page (both print the same 40), the files' sizes and the recorded
// primitives the reference could not replay ("unreplayed", 0 when it draws all the engine drew).

#include "forms/model/FormLists.h"
#include "kit/gui/Display.h"
#include "kit/gui/Frame.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/print/PdfDisplay.h"
#include "kit/print/PrintJob.h"
#include "kit/win/Folders.h"
#include "print/FormPrintEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using kit::gui::Display;

namespace {

constexpr int FR = 265;
constexpr int Pages = 40;

using Primitive = kit::gui::RecordingDisplay::Primitive;

// One primitive the engine drew and the display's state it was drawn with.
struct Drawn {
    Primitive p;
    kit::gui::zFont font;
    kit::gui::Pen pen;
    kit::gui::Brush brush;
    kit::gui::Color textColor, background;
    bool transparent = false;
};

class StateRecordingDisplay : public kit::gui::RecordingDisplay {
public:
    using RecordingDisplay::RecordingDisplay;
    std::vector<Drawn> drawn;

protected:
    void record(const Primitive& p) override
    {
        drawn.push_back(Drawn{p, font(), pen(), brush(), textColor(), backgroundColor(), transparent()});
    }
};

struct Return40 {
    Return40()
    {
        char tmpl[] = "/tmp/vt_printbench_XXXXXX";
        dir = ::mkdtemp(tmpl) ? tmpl : "/tmp/vt_printbench";
        ::setenv("VELTORAN_DATA_DIR", (dir / "data").c_str(), 1);
        ::setenv("VELTORAN_REGISTRY", (dir / "registry.sqlite").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (dir / "share").c_str(), 1);
        // The program folder: the built one, and FR drawn with the two INK1 pages. FR's third and
        // fourth pages get empty field files, so they are not printed: two pages per instance.
        const fs::path program = dir / "program";
        fs::create_directories(program);
        for (const auto& e : fs::directory_iterator(VT_BIN_DIR))
            fs::create_symlink(e.path(), program / e.path().filename());
        for (const char* ext : {".ctl", ".gra"}) {
            for (int page = 0; page < 4; ++page)
                fs::remove(program / (std::to_string(FR * 1000 + 5 * page) + ext));
            fs::create_symlink(fs::path(VT_BIN_DIR) / (std::string("102000") + ext), program / (std::to_string(FR * 1000) + ext));
            fs::create_symlink(fs::path(VT_BIN_DIR) / (std::string("102005") + ext), program / (std::to_string(FR * 1000 + 5) + ext));
        }
        for (int page = 2; page < 4; ++page)
            std::ofstream(program / (std::to_string(FR * 1000 + 5 * page) + ".ctl"));
        // As an installed program folder: not changed in the last moments (a folder just changed is
        // listed again on every look for its pages, as its time stamp cannot yet tell).
        fs::last_write_time(program, fs::file_time_type::clock::now() - std::chrono::minutes(1));
        ::setenv("VELTORAN_PROGRAM_DIR", program.c_str(), 1);
        kit::gui::testing::ensureOffscreenApplication();
        kit::resetCaches();
        frame = std::make_unique<kit::gui::zMDIAppFrame>("Veltoran");
        // INK1 and 19 instances of FR: 40 pages, each with amounts filled in.
        list.addForm(102, 1, 1, 0, 1, 0);
        for (int i = 1; i < Pages / 2; ++i)
            list.addForm(FR, i, i + 1, 1, 1, 0);
        for (CFormInstance* f : list.instances)
            for (CPageValues* p : f->pages)
                for (CFieldValue* v : p->fields)
                    if (v->fieldNo % 3 == 0)
                        setFieldValueNumber(*v, 1000.0 * v->fieldNo + f->instance);
        recordReference();
    }
    ~Return40()
    {
        frame.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Prints the return to one PDF file; its size.
    std::uintmax_t printWithEngine()
    {
        const std::string path = (dir / "engine.pdf").string();
        kit::print::PdfDisplay pdf(path, 600);
        CPrintEngine e(frame.get(), &list, printkind::All, 0, 0, 0, 0, 1, 0, 0);
        e.programText = "Veltoran 2007.4";
        e.setPrinterDisplay(&pdf);
        engineSheets = 0;
        e.onPageDrawn = [this](const CPrintEngine::DrawnPage&) { ++engineSheets; };
        e.beginPrint();
        zPrintJob job(&e, &pdf, nullptr, "Utskrift");
        job.start();
        while (job.step()) {
        }
        pdf.finish();
        return fs::file_size(path);
    }

    // The engine's drawing of the two pages, once, as device primitives at 600 dpi.
    void recordReference()
    {
        for (int pageId : {102000, 102005}) {
            StateRecordingDisplay rec(4960, 7016, 600, Display::Printer);
            CPrintEngine e(frame.get(), &list, printkind::Range, 102, 1, pageId, pageId, 1, 0, 0);
            e.programText = "Veltoran 2007.4";
            e.beginPrint();
            e.drawOnDisplay(rec, 1);
            pagePrimitives.push_back(std::move(rec.drawn));
        }
    }

    // The same primitives straight onto the PDF writer, 40 pages.
    std::uintmax_t printReference()
    {
        const std::string path = (dir / "reference.pdf").string();
        kit::print::PdfDisplay pdf(path, 600);
        pdf.startDocument("Utskrift");
        unreplayed = 0;
        for (int page = 0; page < Pages; ++page) {
            pdf.startPage();
            for (const Drawn& d : pagePrimitives[page % 2]) {
                const Primitive& p = d.p;
                switch (p.kind) {
                case Primitive::Text:
                    if (!(pdf.font() == d.font))
                        pdf.setFont(d.font);
                    if (!(pdf.textColor() == d.textColor))
                        pdf.setTextColor(d.textColor);
                    if (pdf.transparent() != d.transparent)
                        pdf.setTransparent(d.transparent);
                    if (!d.transparent && !(pdf.backgroundColor() == d.background))
                        pdf.setBackgroundColor(d.background);
                    if (p.points.empty())
                        pdf.textInBox(p.rect, p.text);
                    else
                        pdf.text(p.points[0].x, p.points[0].y, p.text);
                    break;
                case Primitive::Line:
                    if (!(pdf.pen() == d.pen))
                        pdf.setPen(d.pen);
                    pdf.line(p.points[0].x, p.points[0].y, p.points[1].x, p.points[1].y);
                    break;
                case Primitive::Polyline:
                    if (!(pdf.pen() == d.pen))
                        pdf.setPen(d.pen);
                    pdf.polyline(p.points);
                    break;
                case Primitive::Rectangle:
                    if (!(pdf.pen() == d.pen))
                        pdf.setPen(d.pen);
                    if (!(pdf.brush() == d.brush))
                        pdf.setBrush(d.brush);
                    pdf.rectangle(p.rect);
                    break;
                case Primitive::Fill: pdf.fillRect(p.rect, p.brush); break;
                default: ++unreplayed; break;
                }
            }
            pdf.endPage();
        }
        pdf.endDocument();
        pdf.finish();
        return fs::file_size(path);
    }

    fs::path dir;
    std::unique_ptr<kit::gui::zMDIAppFrame> frame;
    CForm2Dlist list;
    std::vector<std::vector<Drawn>> pagePrimitives;
    int unreplayed = 0;
    int engineSheets = 0; // the pages the engine printed: as many as the reference's
};

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_Return40PagesToPdf(benchmark::State& state)
{
    static Return40 r;
    std::vector<double> engine, reference;
    std::uintmax_t engineBytes = 0, referenceBytes = 0;
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        engineBytes = r.printWithEngine();
        engine.push_back(msSince(t));
        t = std::chrono::steady_clock::now();
        referenceBytes = r.printReference();
        reference.push_back(msSince(t));
    }
    if (r.engineSheets != Pages)
        state.SkipWithError("the engine printed another number of pages than the reference");
    std::sort(engine.begin(), engine.end());
    std::sort(reference.begin(), reference.end());
    const double e = engine[engine.size() / 2], ref = reference[reference.size() / 2];
    state.counters["engine_ms"] = e;
    state.counters["reference_ms"] = ref;
    state.counters["x_reference"] = ref > 0 ? e / ref : 0;
    state.counters["ms_per_page"] = e / Pages;
    state.counters["engine_kB"] = static_cast<double>(engineBytes) / 1024.0;
    state.counters["reference_kB"] = static_cast<double>(referenceBytes) / 1024.0;
    state.counters["unreplayed"] = r.unreplayed;
}
BENCHMARK(BM_Return40PagesToPdf)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
