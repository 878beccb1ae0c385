// The form print engine over a small fixture return: which pages come on which sheet in which order
// for every selection kind, copies, the A3 booklet, the blank back page, empty pages, paper prompts,
// a document per page, margins, two engines in one job and the printer's own settings.

#include "core/ShownNames.h"
#include "core/Files.h"
#include "forms/definitions/DefinitionFiles.h"
#include "forms/model/FormLists.h"
#include "forms/model/FormSupport.h"
#include "forms/model/UxForm.h"
#include "core/Settings.h"
#include "kit/gui/Display.h"
#include "kit/gui/Frame.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/print/PrintJob.h"
#include "kit/print/PrinterDisplay.h"
#include "kit/print/Spooler.h"
#include "kit/win/Files.h"
#include "kit/win/Folders.h"
#include "print/FormPrintEngine.h"
#include "print/testing/SpooledPdf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Records documents and page settings the engine asks for.
struct RecordingPrinter : FormPrintDevice {
    bool running = false;
    std::vector<std::string> events; // "start <name>", "end", "A4"/"A3"
    bool documentRunning() const override { return running; }
    void startDocument(const RWCString& name) override
    {
        running = true;
        events.push_back("start " + std::string(name.data()));
    }
    void endDocument() override
    {
        running = false;
        events.push_back("end");
    }
    bool applySheet(int, const SheetSettings& s, int& duplex) override
    {
        events.push_back((s.paperSize == 8 ? "A3 d" : "A4 d") + std::to_string(s.duplex));
        duplex = s.duplex;
        return true;
    }
};

struct Case {
    const char* name;
    int kind;
    int formNo, instance, firstPage, lastPage, copies;
    int booklet = 0;
    int usePrinterSettings = 1;
    int duplex = 1;
    std::string expected;   // sheets separated by spaces, pages of one sheet joined by "+"
    std::vector<const char*> prompts = {};
};

class FormPrintEngineTest : public kit::gui::testing::GuiTest {
protected:
    FormPrintEngineTest()
    {
        dir_ = fs::temp_directory_path() / ("vt_printengine_" + std::to_string(kit::processId()));
        fs::create_directories(dir_);
        // INK1 two pages, K4 four, K10 three, K12 three of which the middle one has no controls.
        for (int page : {102000, 102005, 225000, 225005, 225010, 225015, 205000, 205005, 205010, 206000, 206010})
            writePage(page, true);
        writePage(206005, false);
        ::setenv("VELTORAN_PROGRAM_DIR", dir_.c_str(), 1);
        kit::resetCaches();
        frame_ = std::make_unique<kit::gui::zMDIAppFrame>("Veltoran");
        list_.addForm(102, 1, 1, 0, 1, 0);
        list_.addForm(225, 1, 2, 0, 1, 0);
        list_.addForm(205, 1, 3, 0, 1, INSTANCE_MARKED_FOR_PRINT);
        list_.addForm(206, 1, 4, 0, 1, 0);
    }
    ~FormPrintEngineTest() override
    {
        frame_.reset();
        ::unsetenv("VELTORAN_PROGRAM_DIR");
        kit::resetCaches();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void writePage(int pageId, bool withField)
    {
        std::vector<CControlData> controls;
        if (withField) {
            CControlData c;
            c.assign(100, 100, 600, 130, TEXT_FIELD, RWCString(), 1, 10, 10, 1);
            controls.push_back(c);
        }
        const fs::path path = dir_ / (std::to_string(pageId) + ".ctl");
        ASSERT_TRUE(writeControlFile(RWCString(path.c_str()), controls));
        CGraphicsData frame, label;
        frame.setRectangle(100, 100, 1900, 2700);
        label.setIdText(200, 200, 1200, 260, 4);
        const fs::path gra = dir_ / (std::to_string(pageId) + ".gra");
        ASSERT_TRUE(writeGraphicsFile(RWCString(gra.c_str()), {frame, label}));
    }

    std::unique_ptr<CPrintEngine> engine(int kind, int formNo, int instance, int first, int last, int copies,
                                         int booklet = 0, int usePrinterSettings = 1, int duplex = 1)
    {
        return engine(Case{"", kind, formNo, instance, first, last, copies, booklet, usePrinterSettings, duplex, "", {}});
    }
    std::unique_ptr<CPrintEngine> engine(const Case& c)
    {
        auto e = std::make_unique<CPrintEngine>(frame_.get(), &list_, c.kind, c.formNo, c.instance, c.firstPage,
                                                c.lastPage, c.copies, 0, c.booklet);
        e->usePrinterSettings = c.usePrinterSettings;
        e->a4.duplex = c.duplex;
        return e;
    }

    // Runs the engine as the print job does: the first sheet at once, then sheet by sheet while more
    // follow, the document ended and endPrint once. Gives the sheets as a text.
    std::string run(CPrintEngine& e, RecordingPrinter& printer, std::vector<CPrintEngine::DrawnPage>* drawn = nullptr)
    {
        std::string sheets, sheet;
        const auto record = [&](const CPrintEngine::DrawnPage& p) {
            if (drawn)
                drawn->push_back(p);
            sheet += (sheet.empty() ? "" : "+") +
                     (p.blank ? std::string("blank") : std::string(formInstanceLabel(p.formNo, p.instance, p.pageId).data()));
        };
        e.onPageDrawn = record;
        if (e.chainedEngine)
            e.chainedEngine->onPageDrawn = record;
        e.printer = &printer;
        e.beginPrint();
        printer.startDocument("Utskrift");
        kit::gui::RecordingDisplay display(827, 1170, 100, kit::gui::Display::Printer);
        do {
            sheet.clear();
            e.drawOnDisplay(display, 0);
            if (!sheet.empty())
                sheets += (sheets.empty() ? "" : " ") + sheet;
        } while (e.hasMorePages());
        printer.endDocument();
        e.endPrint();
        return sheets;
    }

    fs::path dir_;
    std::unique_ptr<kit::gui::zMDIAppFrame> frame_;
    CForm2Dlist list_;
};

TEST_F(FormPrintEngineTest, PagesSheetsAndPromptsByKind)
{
    const std::string all = "1-1 1-2 K4-1 K4-2 K4-3 K4-4 K10-1 K10-2 K10-3 K12-1 K12-3";
    const std::string attachments = "K4-1 K4-2 K4-3 K4-4 K10-1 K10-2 K10-3 K12-1 K12-3";
    const Case cases[] = {
        {"every instance, main form first", 1, 0, 0, 0, 0, 1, 0, 1, 1, all.c_str()},
        {"two copies", 1, 0, 0, 0, 0, 2, 0, 1, 1, (all + " " + all).c_str()},
        {"plain-paper kinds as kind 1", 0x4000, 0, 0, 0, 0, 1, 0, 1, 1, all.c_str()},
        {"second plain-paper kind", 0x8000, 0, 0, 0, 0, 1, 0, 1, 1, all.c_str()},
        {"all but main forms", 2, 0, 0, 0, 0, 2, 0, 1, 1, (attachments + " " + attachments).c_str()},
        {"one instance, two copies", 4, 205, 1, 205000, 0, 2, 0, 1, 1, "K10-1 K10-2 K10-3 K10-1 K10-2 K10-3"},
        {"a range, two copies", 8, 205, 1, 205005, 205010, 2, 0, 1, 1, "K10-2 K10-3 K10-2 K10-3"},
        {"a one-page range, three copies", 8, 205, 1, 205005, 205005, 3, 0, 1, 1, "K10-2 K10-2 K10-2"},
        {"marked instances only", 256, 0, 0, 0, 0, 1, 0, 1, 1, "K10-1 K10-2 K10-3"},
        {"pre-printed paper, a prompt per page", 16, 205, 1, 205000, 0, 1, 0, 1, 1, "K10-1 K10-2 K10-3",
         {"Ladda skrivaren med blankettens sida 1.", "Ladda skrivaren med blankettens sida 2.",
          "Ladda skrivaren med blankettens sida 3."}},
        {"pre-printed booklet: one prompt naming the form", 64, 225, 1, 225000, 0, 1, 1, 0, 1, "K4-4+K4-1 K4-2+K4-3",
         {"Ladda skrivaren med blankett K4"}},
        {"pre-printed range, two copies", 32, 205, 1, 205000, 205005, 2, 0, 1, 1, "K10-1 K10-2 K10-1 K10-2",
         {"Ladda skrivaren med vald sida.", "Ladda skrivaren med sida K10-2", "Ladda skrivaren med sida K10-1",
          "Ladda skrivaren med sida K10-2"}},
        {"A3 booklet among A4 forms", 1, 0, 0, 0, 0, 1, 1, 0, 1,
         "1-1 1-2 K4-4+K4-1 K4-2+K4-3 K10-1 K10-2 K10-3 K12-1 K12-3"},
        {"the booklet needs the engine's own paper settings", 4, 225, 1, 225000, 0, 1, 1, 1, 1, "K4-1 K4-2 K4-3 K4-4"},
        {"duplex: a blank back page after an odd count", 4, 205, 1, 205000, 0, 2, 0, 0, 2,
         "K10-1 K10-2 K10-3 blank K10-1 K10-2 K10-3 blank"},
        {"duplex keeps a page without controls", 4, 206, 1, 206000, 0, 1, 0, 0, 2, "K12-1 K12-2 K12-3 blank"},
        {"duplex: an even count needs no blank page", 1, 0, 0, 0, 0, 1, 0, 0, 2,
         "1-1 1-2 K4-1 K4-2 K4-3 K4-4 K10-1 K10-2 K10-3 blank K12-1 K12-2 K12-3 blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerer.clearRecords();
        for (std::size_t i = 0; i < c.prompts.size(); ++i)
            answerer.answer(kit::mb::IdOk, c.prompts[i]);
        RecordingPrinter printer;
        auto e = engine(c);
        EXPECT_EQ(run(*e, printer), c.expected);
        EXPECT_EQ(answerer.pending(), 0u);
        EXPECT_EQ(answerer.questions().size(), c.prompts.size());
        for (const auto& q : answerer.questions()) {
            EXPECT_EQ(q.caption, getProgramCaption());
            EXPECT_EQ(q.buttons(), kit::mb::OkCancel);
        }
        EXPECT_EQ(e->endPrintCount(), 1);
    }
}

TEST_F(FormPrintEngineTest, NoMarkedInstancePrintsNothing)
{
    list_.findForm(205, 1)->flags = 0;
    RecordingPrinter printer;
    auto e = engine(256, 0, 0, 0, 0, 1);
    EXPECT_EQ(run(*e, printer), "");
}

// An instance with nothing to print is stepped over: the instances after it still print.
TEST_F(FormPrintEngineTest, AnInstanceWithoutPrintablePagesIsSteppedOver)
{
    writePage(207000, false);
    kit::resetCaches();
    list_.findForm(206, 1)->attachmentNo = 6;
    list_.addForm(207, 1, 5, 0, 1, 0);
    list_.invalidateIndex();
    RecordingPrinter printer;
    auto e = engine(2, 0, 0, 0, 0, 1);
    EXPECT_EQ(run(*e, printer), "K4-1 K4-2 K4-3 K4-4 K10-1 K10-2 K10-3 K12-1 K12-3");
}

TEST_F(FormPrintEngineTest, ACancelledPromptEndsTheRunAndTheDocument)
{
    for (int cancelAt = 1; cancelAt <= 3; ++cancelAt) {
        SCOPED_TRACE(cancelAt);
        for (int i = 1; i < cancelAt; ++i)
            answerer.answer(kit::mb::IdOk);
        answerer.answer(kit::mb::IdCancel);
        RecordingPrinter printer;
        auto e = engine(16, 205, 1, 205000, 0, 2);
        const std::string expected[] = {"", "K10-1", "K10-1 K10-2"};
        EXPECT_EQ(run(*e, printer), expected[cancelAt - 1]);
        EXPECT_FALSE(e->continuePrinting());
        EXPECT_EQ(printer.events.back(), "end");
        EXPECT_EQ(e->endPrintCount(), 1);
    }
}

// Sheet kinds change by form: the running document ends and a new one starts with the other paper,
// named after the page it starts with; the first sheet's paper is set before the job's document.
TEST_F(FormPrintEngineTest, PaperChangesEndAndRestartTheDocument)
{
    RecordingPrinter printer;
    auto e = engine(2, 0, 0, 0, 0, 1, 1, 0, 1);
    e->a3 = SheetSettings{8, 2, 3, 2};
    run(*e, printer);
    const std::string prog = getProgramName().data();
    const std::vector<std::string> expected = {"A3 d3", "start Utskrift", "end", "A4 d1",
                                               "start Utskrift " + prog + " sida K10-1", "end"};
    EXPECT_EQ(printer.events, expected);
}

TEST_F(FormPrintEngineTest, PrinterSettingsLeftAloneWhenAsked)
{
    RecordingPrinter printer;
    auto e = engine(1, 0, 0, 0, 0, 2, 1, 1, 2);
    run(*e, printer);
    for (const auto& ev : printer.events)
        EXPECT_EQ(ev.rfind("A", 0), std::string::npos) << ev;
    EXPECT_FALSE(e->a3Mode());
}

TEST_F(FormPrintEngineTest, ExtraFormFeedMakesADocumentPerPage)
{
    answerer.answerUnscriptedBoxes(kit::mb::IdOk);
    RecordingPrinter printer;
    CPrintEngine e(frame_.get(), &list_, 64, 205, 1, 205000, 0, 1, 1, 0);
    run(e, printer);
    const std::string prog = getProgramName().data();
    const std::vector<std::string> expected = {"start Utskrift", "end", "start Utskrift " + prog + " sida K10-2", "end",
                                               "start Utskrift " + prog + " sida K10-3", "end"};
    EXPECT_EQ(printer.events, expected);
}

TEST_F(FormPrintEngineTest, MarginsByPaperAndPagePosition)
{
    struct M {
        int kind, booklet;
        std::vector<std::pair<int, int>> topLeft;
    };
    const M table[] = {
        {4, 0, {{2, 3}, {2, 4}, {2, 3}}},          // plain paper: odd, even, odd
        {16, 0, {{1, 5}, {1, 6}, {1, 5}}},         // pre-printed paper
        {4, 1, {{2, 4}, {2, 3 + 210}, {2, 4}, {2, 3 + 210}}}, // A3: odd pages on the right half
    };
    for (const M& m : table) {
        SCOPED_TRACE(m.kind * 10 + m.booklet);
        answerer.answerUnscriptedBoxes(kit::mb::IdOk);
        RecordingPrinter printer;
        auto e = engine(m.kind, m.booklet ? 225 : 205, 1, m.booklet ? 225000 : 205000, 0, 1, m.booklet,
                         m.booklet ? 0 : 1, 1);
        e->setMargins(1, 2, 3, 4, 5, 6);
        std::vector<CPrintEngine::DrawnPage> drawn;
        run(*e, printer, &drawn);
        ASSERT_EQ(drawn.size(), m.topLeft.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].topMm, m.topLeft[i].first) << i;
            EXPECT_EQ(drawn[i].leftMm, m.topLeft[i].second) << i;
        }
    }
}

TEST_F(FormPrintEngineTest, TwoChainedEnginesShareOneJob)
{
    RecordingPrinter printer;
    auto second = engine(4, 102, 1, 102000, 0, 1);
    second->printer = &printer;
    second->beginPrint();
    auto first = engine(4, 205, 1, 205000, 0, 1);
    first->chainedEngine = second.get();
    EXPECT_EQ(run(*first, printer), "K10-1 K10-2 K10-3 1-1 1-2");
    EXPECT_TRUE(first->delegating());
    EXPECT_EQ(first->endPrintCount(), 1);
    EXPECT_EQ(second->endPrintCount(), 0);
}

// The list handed over to own is deleted at the end of the job, and only then.
TEST_F(FormPrintEngineTest, AnOwnedListGoesAtEndPrint)
{
    auto* own = new CForm2Dlist;
    own->addForm(205, 1, 1, 0, 1, 0);
    CPrintEngine e(frame_.get(), own, 4, 205, 1, 205000, 0, 1, 0, 0);
    e.ownsFormList = 1;
    RecordingPrinter printer;
    EXPECT_EQ(run(e, printer), "K10-1 K10-2 K10-3");
    EXPECT_EQ(e.formList(), nullptr);
}

// Every page of a run draws as that page printed alone: nothing of one page (its values, its label,
// the control-information frame) stays with the next.
TEST_F(FormPrintEngineTest, EachPageOfARunDrawsAsThatPagePrintedAlone)
{
    list_.addForm(205, 2, 5, 0, 1, 0);
    CUxForm values(&list_, 0, 0);
    values.setFieldText(102000001, "Inkomst", 1);
    values.setFieldText(205000001, "Bolaget AB", 1);
    values.setFieldText(205005001, "Andra sidan", 1);
    values.setFieldText(205000001, "Annat AB", 2);
    CSettings settings("2007");
    settings.setInt("sakerhetsSystem\\kontrollInfomation", 1);
    const auto drawn = [](const kit::gui::RecordingDisplay& d) {
        std::string out;
        for (const kit::gui::RecordingDisplay::Primitive& p : d.primitives()) {
            out += std::to_string(p.kind) + " " + std::to_string(p.rect.left) + "," + std::to_string(p.rect.top) + "," +
                   std::to_string(p.rect.right) + "," + std::to_string(p.rect.bottom) + " " + p.face + " " +
                   std::to_string(p.fontPixels) + " " + p.text.data();
            for (const kit::gui::Point& q : p.points)
                out += " " + std::to_string(q.x) + ":" + std::to_string(q.y);
            out += "\n";
        }
        return out;
    };
    const auto sheets = [&](CPrintEngine& e) {
        std::vector<std::pair<std::string, std::string>> out;
        RecordingPrinter printer;
        e.printer = &printer;
        e.settings = &settings;
        e.beginPrint();
        do {
            kit::gui::RecordingDisplay display(827, 1170, 100, kit::gui::Display::Printer);
            std::string label;
            e.onPageDrawn = [&](const CPrintEngine::DrawnPage& p) {
                label = formInstanceLabel(p.formNo, p.instance, p.pageId).data();
            };
            e.drawOnDisplay(display, 0);
            out.emplace_back(label, drawn(display));
        } while (e.hasMorePages());
        e.endPrint();
        return out;
    };
    auto all = engine(printkind::All, 0, 0, 0, 0, 1);
    const auto run = sheets(*all);
    ASSERT_GE(run.size(), 8u);
    for (const auto& [label, picture] : run) {
        const CFormInstance* f = nullptr;
        int pageId = 0;
        for (const CFormInstance* i : list_.instances)
            for (int p = i->firstPageId(); p && !f; p = i->nextPageId(p))
                if (label == formInstanceLabel(i->formNo, i->instance, p).data())
                    f = i, pageId = p;
        ASSERT_NE(f, nullptr) << label;
        auto alone = engine(printkind::Range, f->formNo, f->instance, pageId, pageId, 1);
        const auto one = sheets(*alone);
        ASSERT_EQ(one.size(), 1u) << label;
        EXPECT_EQ(one[0].second, picture) << label;
    }
    EXPECT_NE(run[2].second, run[5].second); // the two K10 first pages differ in their values
}

// A run reads each page's files once, for all instances of the form: a file changed while the run
// lasts shows in the next run, not in a later instance of the same run.
TEST_F(FormPrintEngineTest, ARunReadsEachPageOnceForAllItsInstances)
{
    list_.addForm(205, 2, 5, 0, 1, 0);
    const auto picture = [](const kit::gui::RecordingDisplay& d) {
        std::string out;
        for (const kit::gui::RecordingDisplay::Primitive& p : d.primitives())
            out += std::to_string(p.kind) + " " + std::to_string(p.rect.left) + "," + std::to_string(p.rect.top) +
                   "," + std::to_string(p.rect.right) + "," + std::to_string(p.rect.bottom) + " " + p.text.data() + "\n";
        return out;
    };
    const auto changePage = [this] {
        CGraphicsData frame;
        frame.setRectangle(300, 300, 1500, 2000);
        ASSERT_TRUE(writeGraphicsFile(RWCString((dir_ / "205000.gra").c_str()), {frame}));
        CControlData field;
        field.assign(300, 400, 900, 430, TEXT_FIELD, RWCString("Ny"), 1, 10, 10, 1);
        ASSERT_TRUE(writeControlFile(RWCString((dir_ / "205000.ctl").c_str()), {field}));
    };
    // The first page of each K10 instance, as drawn; the page's files change once the first is drawn.
    const auto firstPages = [&](bool change) {
        std::vector<std::string> out;
        RecordingPrinter printer;
        auto e = engine(printkind::Attachments, 0, 0, 0, 0, 1);
        e->printer = &printer;
        e->beginPrint();
        do {
            kit::gui::RecordingDisplay display(827, 1170, 100, kit::gui::Display::Printer);
            CPrintEngine::DrawnPage page;
            e->onPageDrawn = [&](const CPrintEngine::DrawnPage& p) { page = p; };
            e->drawOnDisplay(display, 0);
            if (page.formNo == 205 && page.pageId == 205000) {
                out.push_back(picture(display));
                if (change && out.size() == 1)
                    changePage();
            }
        } while (e->hasMorePages());
        e->endPrint();
        return out;
    };
    const std::vector<std::string> before = firstPages(false);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(firstPages(true), before);
    const std::vector<std::string> after = firstPages(false);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NE(after[0], before[0]);
    EXPECT_NE(after[1], before[1]);
}

// A frame closed in the middle of a run takes the engine and the window it draws through with it,
// in either order.
TEST_F(FormPrintEngineTest, AFrameClosedDuringARunTakesTheEngineAndItsWindow)
{
    auto* e = new CPrintEngine(frame_.get(), &list_, printkind::All, 0, 0, 0, 0, 1, 0, 0);
    RecordingPrinter printer;
    e->printer = &printer;
    e->beginPrint();
    kit::gui::RecordingDisplay display(827, 1170, 100, kit::gui::Display::Printer);
    e->drawOnDisplay(display, 0);
    ASSERT_TRUE(e->hasMorePages());
    frame_.reset();
}

// The engine driven by the kit's print job onto a printer display whose documents go into a spool
// folder: each document's options and its pages read back from the PDF.
class SpooledPrintTest : public FormPrintEngineTest {
protected:
    SpooledPrintTest() : spoolDir_(dir_ / "spool"), spooler_(spoolDir_.string())
    {
        previous_ = kit::print::installSpooler(&spooler_);
    }
    ~SpooledPrintTest() override { kit::print::installSpooler(previous_); }

    std::vector<kit::print::FolderSpooler::Job> print(CPrintEngine& e)
    {
        zPrinterDisplay display;
        EXPECT_TRUE(display.hasDevice());
        e.setPrinterDisplay(&display);
        e.beginPrint();
        zPrintJob job(&e, &display, nullptr, "Utskrift");
        EXPECT_TRUE(job.start());
        while (job.step()) {
        }
        return kit::print::FolderSpooler::jobs(spoolDir_.string());
    }

    fs::path spoolDir_;
    kit::print::FolderSpooler spooler_;
    kit::print::Spooler* previous_ = nullptr;
};

TEST_F(SpooledPrintTest, DocumentsTheirOptionsAndPages)
{
    using printtest::A3Landscape;
    constexpr auto A4 = printtest::A4Portrait;
    struct Doc {
        std::string title, media, orientation, sides;
        std::vector<std::pair<int, int>> pages;
    };
    const std::string prog = getProgramName().data();
    struct PrintCase {
        const char* name;
        int kind, formNo, firstPage, booklet, duplex, extraFormFeed;
        std::vector<Doc> docs;
    };
    const std::vector<PrintCase> cases = {
        {"booklet between A4 forms", 1, 0, 0, 1, 1, 0,
         {{"Utskrift", "A4", "3", "one-sided", {A4, A4}},
          {"Utskrift " + prog + " sida K4-4", "A3", "4", "one-sided", {A3Landscape, A3Landscape}},
          {"Utskrift " + prog + " sida K10-1", "A4", "3", "one-sided", {A4, A4, A4, A4, A4}}}},
        // Duplex 2 is "Dubbelsidig på kortsida".
        {"duplex with a blank back page", 4, 205, 205000, 0, 2, 0,
         {{"Utskrift", "A4", "3", "two-sided-short-edge", {A4, A4, A4, A4}}}},
        {"a document per page", 64, 205, 205000, 0, 1, 1,
         {{"Utskrift", "A4", "3", "one-sided", {A4}},
          {"Utskrift " + prog + " sida K10-2", "A4", "3", "one-sided", {A4}},
          {"Utskrift " + prog + " sida K10-3", "A4", "3", "one-sided", {A4}}}},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(spoolDir_);
        answerer.answerUnscriptedBoxes(kit::mb::IdOk);
        CPrintEngine e(frame_.get(), &list_, c.kind, c.formNo, 1, c.firstPage, 0, 1, c.extraFormFeed, c.booklet);
        e.usePrinterSettings = 0;
        e.a4.duplex = c.duplex;
        const auto jobs = print(e);
        EXPECT_EQ(e.endPrintCount(), 1);
        ASSERT_EQ(jobs.size(), c.docs.size());
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& o = jobs[i].options;
            EXPECT_EQ(jobs[i].title, c.docs[i].title);
            EXPECT_EQ(o.at("media"), c.docs[i].media);
            EXPECT_EQ(o.at("orientation-requested"), c.docs[i].orientation);
            EXPECT_EQ(o.at("sides"), c.docs[i].sides);
            EXPECT_EQ(printtest::pdfPageSizes(jobs[i].pdfPath), c.docs[i].pages);
        }
    }
}

// A printer without two-sided printing prints one-sided, so no blank back page is added.
TEST_F(SpooledPrintTest, NoBlankPageOnAPrinterWithoutDuplex)
{
    fs::create_directories(spoolDir_);
    std::ofstream(spoolDir_ / "queues.txt") << "Enkel;0;1;auto\n";
    CPrintEngine e(frame_.get(), &list_, 4, 205, 1, 205000, 0, 1, 0, 0);
    e.usePrinterSettings = 0;
    e.a4.duplex = 2;
    const auto jobs = print(e);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].options.at("sides"), "one-sided");
    EXPECT_EQ(printtest::pdfPageSizes(jobs[0].pdfPath).size(), 3u);
}

} // namespace
