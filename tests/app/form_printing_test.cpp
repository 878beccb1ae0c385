// The form page's popup menu and printing and copying from the frame, offscreen: the popup's items
// and their states at the first, middle and last page, instance and attachment, the calculation help
// only over an enabled numeric field, "Skriv ut" printing the instance shown into a spool folder,
// the printed copy of one instance or of all, no printer, and copying a page without a form window.

#include "app/WMain.h"
#include "forms/definitions/DefinitionFiles.h"
#include "forms/model/FormLists.h"
#include "forms/model/VtForm.h"
#include "forms/window/FormExterior.h"
#include "kit/gui/Resources.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/print/PrintJob.h"
#include "kit/print/Spooler.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"
#include "print/FormPrintEngine.h"
#include "print/testing/SpooledPdf.h"

#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;
// 2300: a form of several instances and three pages; its fixture pages stand alone on the plain
// page class.
constexpr int F2300 = 424;

// Lets form 2300 be opened and shown without its own page class, and lets a test choose the
// program name the frame believes it runs under.
class FixtureForms : public WMain {
public:
    using WMain::WMain;
    bool isFormAvailable(int formNo) override { return formNo == F2300 || WMain::isFormAvailable(formNo); }
    void createPage(int pageId, int instance, CUxForm*& page, PageEventRoutine& routine, CForm2Dlist* list) override
    {
        // The base call comes first because it also fills in the event routine, which is kept. It
        // may leave the page null, and then nothing is replaced.
        WMain::createPage(pageId, instance, page, routine, list);
        // The fixture pages of 2300 stand alone: the plain page instead of the form's own class.
        if (page && pageId / 1000 == F2300) {
            // The page is a reference to the caller's pointer, so the base's page is freed here
            // and the caller receives the new one. Page 424005 / 1000 gives 424, so the three
            // pages of the form match.
            delete page;
            page = new CVtForm(list, pageId, instance);
        }
    }
    // Public and read again at each call of runningProgramName, so a test can change it while the
    // window is open.
    RWCString programName = "test_app";

protected:
    RWCString runningProgramName() const override { return programName; }
};

// A spooler with an empty queue list, for the case where no printer is installed.
struct NoPrinters : kit::print::Spooler {
    std::vector<kit::print::QueueInfo> queues() override { return {}; }
    bool submit(const kit::print::QueueInfo&, const std::string&, const RWCString&, const kit::print::JobOptions&) override
    {
        return false;
    }
};

// Each test gets its own program folder, spool folder and main window. Printing is driven by hand:
// a command or printFormInstance starts a job, finishJob steps it to its end, and spooled reads
// back what landed in the folder.
class FormPrintingTest : public kit::gui::testing::GuiTest {
protected:
    FormPrintingTest()
    {
        std::random_device rd;
        program = fs::temp_directory_path() / ("vt-app-print-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(program);
        // Links stand in for copies of the built files, so single files can be swapped for fixture
        // pages below without touching the build.
        for (const auto& e : fs::directory_iterator(VT_BIN_DIR))
            fs::create_symlink(e.path(), program / e.path().filename());
        // 2300: three pages, a text field and a number on each.
        for (int page : {F2300 * 1000, F2300 * 1000 + 5, F2300 * 1000 + 10}) {
            // The last argument of assign is the field number the tests look up: 1 is the text, 2
            // the number.
            CControlData text, number;
            text.assign(10, 10, 300, 50, TEXT_FIELD, "", 1, 30, 30, 1);
            number.assign(10, 70, 300, 110, DOUBLE_FIELD, "0", 1, 12, 12, 2);
            // A link into the built program folder is replaced, never written through.
            fs::remove(program / (std::to_string(page) + ".ctl"));
            // EXPECT and not ASSERT, since a fatal assertion returns from the function and can't
            // be used in a constructor.
            EXPECT_TRUE(writeControlFile(kit::pathText(program / (std::to_string(page) + ".ctl")), {text, number}));
        }
        ::setenv("VELTORAN_PROGRAM_DIR", program.c_str(), 1);
        // Must follow the setting of the variable and come before the window is made, so that
        // nothing cached for an earlier program folder is used.
        kit::resetCaches();
        spooler = std::make_unique<kit::print::FolderSpooler>((program / "spool").string());
        // The installed pointer is not owned by the call's receiver: the fixture keeps the folder
        // spooler alive and remembers the previous one to put back.
        previousSpooler = kit::print::installSpooler(spooler.get());
        answerer.answerUnscriptedBoxes(kit::mb::IdOk);
        w = std::make_unique<FixtureForms>(kit::gui::Resources::string(612));
        settle();
        // INK1 and three instances of 2300 attached to it (attachments 2, 3 and 4).
        w->getFormList().addForm(102, 1, 1, 0, 1, 0);
        for (int i = 1; i <= 3; ++i)
            w->getFormList().addForm(F2300, i, i + 1, 1, 1, 0);
        // Drops the records of boxes shown during setup, so a test sees just its own.
        answerer.clearRecords();
    }
    ~FormPrintingTest() override
    {
        // The window goes first, while its spooler and program folder still exist. The previous
        // spooler is back in place before the fixture's own is freed with the members.
        w.reset();
        kit::print::installSpooler(previousSpooler);
        ::unsetenv("VELTORAN_PROGRAM_DIR");
        kit::resetCaches();
        std::error_code ec;
        // The error code form doesn't throw, which a destructor must not do. Links are removed as
        // links, so the built files stay.
        fs::remove_all(program, ec);
    }

    // Gives null when the active child is not a form window, so callers check the result before
    // using it.
    CFormExterior* open(int instance, int pageId)
    {
        w->openForm(F2300, instance, pageId, 0);
        settle();
        return dynamic_cast<CFormExterior*>(w->activeChild());
    }
    // "first prev next last" of each group of "Gå till utökat" as 1 and 0.
    static std::string states(const std::vector<kit::MenuItem>& items)
    {
        std::string s;
        // Items without a submenu add nothing. Id 0 is a separator and becomes the space between
        // groups, as in "0011 0011 1011".
        for (const auto& it : items)
            for (const auto& sub : it.submenu)
                s += sub.id == 0 ? std::string(" ") : std::string(sub.enabled ? "1" : "0");
        return s;
    }
    std::vector<kit::print::FolderSpooler::Job> spooled()
    {
        return kit::print::FolderSpooler::jobs((program / "spool").string());
    }
    void finishJob()
    {
        // step returns false when the job has no more to do. With no current job this just
        // settles.
        if (zPrintJob* job = w->currentPrintJob())
            while (job->step()) {
            }
        settle();
    }

    fs::path program;
    std::unique_ptr<kit::print::FolderSpooler> spooler;
    kit::print::Spooler* previousSpooler = nullptr;
    std::unique_ptr<FixtureForms> w;
};

TEST_F(FormPrintingTest, PopupItemsAndTheirStates)
{
    ASSERT_NE(open(1, F2300 * 1000), nullptr);
    const auto items = w->formPagePopupItems(*open(1, F2300 * 1000));
    std::vector<int> ids;
    for (const auto& it : items)
        ids.push_back(it.id);
    // Separators have id 0 and count as positions, so index 6 below is item 893 and index 12 is
    // item 10050.
    EXPECT_EQ(ids, (std::vector<int>{301, 302, 303, 0, 723, 0, 893, 0, 418, 422, 413, 0, 10050}));
    EXPECT_EQ(items[0].text, "Gå till sida 2300-1");
    EXPECT_EQ(items[6].text, "Blanketthanteraren");
    EXPECT_EQ(items[12].text, "Skriv ut");

    struct S {
        int instance, page;
        const char* groups; // pages, instances, attachments
        const char* pageItems;
    };
    // In a middle position previous equals first and next equals last, so just the outer two are
    // enabled: page 2 of 3 gives "1001". Attachments count INK1 too: instance 1 is attachment 2 of
    // 4, hence "1011", and instance 2 is attachment 3, hence "1101".
    const S table[] = {
        {1, F2300 * 1000, "0011 0011 1011", "011"},
        {2, F2300 * 1000 + 5, "1001 1001 1101", "101"},
        {3, F2300 * 1000 + 10, "1100 1100 1100", "110"},
    };
    for (const S& s : table) {
        SCOPED_TRACE(s.instance);
        CFormExterior* fw = open(s.instance, s.page);
        ASSERT_NE(fw, nullptr);
        const auto its = w->formPagePopupItems(*fw);
        EXPECT_EQ(states(its), s.groups);
        std::string pages;
        // The first three items go to one page apiece, and the one for the page shown is greyed:
        // "101" on the second page.
        for (int i = 0; i < 3; ++i)
            pages += its[i].enabled ? "1" : "0";
        EXPECT_EQ(pages, s.pageItems);
    }
}

TEST_F(FormPrintingTest, RightClickShowsThePopupAndItsCommandReachesTheFrame)
{
    EXPECT_EQ(w->onMouseDown(kit::gui::RightButton, kit::Point{50, 50}), 0); // no form window
    ASSERT_NE(open(2, F2300 * 1000), nullptr);
    EXPECT_EQ(w->onMouseDown(kit::gui::LeftButton, kit::Point{50, 50}), 0);
    // The choice has to be scripted before the click, because the popup is answered while
    // onMouseDown runs.
    answerer.pickPopup("Zoom 120 %");
    EXPECT_EQ(w->onMouseDown(kit::gui::RightButton, kit::Point{50, 50}), 1);
    settle();
    EXPECT_FLOAT_EQ(w->zoom().x, 1.2f);
}

TEST_F(FormPrintingTest, CalculationHelpOnlyOverAnEnabledNumberInThisProgram)
{
    CFormExterior* fw = open(1, F2300 * 1000);
    ASSERT_NE(fw, nullptr);
    // Asks for the items anew at each call, so it reflects the program name, current field and
    // enabled state of that moment.
    const auto hasHelp = [&] {
        for (const auto& it : w->formPagePopupItems(*fw))
            if (it.id == 431)
                return true;
        return false;
    };
    struct C {
        const char* program;
        int field;
        bool enabled, expected;
    };
    const C cases[] = {
        {"veltoran", 2, true, true},
        {"veltoran", 1, true, false},  // a text field
        {"veltoran", 2, false, false}, // greyed
        {"test_app", 2, true, false},  // another program
    };
    for (const C& c : cases) {
        SCOPED_TRACE(std::string(c.program) + std::to_string(c.field) + (c.enabled ? "e" : "d"));
        w->programName = c.program;
        fw->page()->activateField(fw->page()->findControlData(c.field), 0, 0);
        // Set after the activation, so the third row greys a field that is already current. It is
        // written to field 2 in each row, which also undoes the third row's 0 in the fourth.
        fw->page()->findControlData(2)->enabled = c.enabled ? 1 : 0;
        EXPECT_EQ(hasHelp(), c.expected);
    }
}

TEST_F(FormPrintingTest, CalculationHelpCommandOpensTheDialogOverANumberOnly)
{
    CFormExterior* fw = open(1, F2300 * 1000);
    ASSERT_NE(fw, nullptr);
    // Form, page and field in one number: page 424000 times 1000 plus field 2 is 424000002.
    const int numberId = F2300 * 1000000 + 2;
    // A text field: the window's own command, no dialog.
    fw->page()->activateField(fw->page()->findControlData(1), 0, 0);
    kit::CommandEvent onText(431);
    w->dispatchCommand(onText);
    EXPECT_TRUE(answerer.requests().empty());

    fw->page()->activateField(fw->page()->findControlData(2), 0, 0);
    answerer.onDialog(
        [](kit::DialogProbe& p) {
            p.focus(326);
            p.type("100");
            p.focus(328);
            p.type("-40");
            // Moving the focus on takes the cursor out of 328 before the button is pressed, as it
            // left 326 before. The amounts 100 and -40 add up to the 60 expected below.
            p.focus(1);
            p.press(1);
        },
        "Beräkningshjälp");
    kit::CommandEvent onNumber(431);
    // The program name is still "test_app", for which the popup leaves item 431 out; sent
    // directly, the command opens the dialog all the same.
    w->dispatchCommand(onNumber);
    settle();
    CUxForm values(&w->getFormList(), F2300 * 1000, 1);
    EXPECT_EQ(values.getFieldValue(numberId, 1), 60);
    EXPECT_TRUE(values.isBerakningshjalpMarked(numberId, 1));
    // Setup added no form 948, so its presence comes from the dialog.
    EXPECT_EQ(w->getFormList().findForm(948, 1)->series, 11);
}

TEST_F(FormPrintingTest, SkrivUtPrintsTheInstanceShownAlone)
{
    ASSERT_NE(open(2, F2300 * 1000 + 5), nullptr);
    answerer.pickPopup(10050);
    w->onMouseDown(kit::gui::RightButton, kit::Point{50, 50});
    settle();
    ASSERT_NE(w->currentPrintEngine(), nullptr);
    finishJob();
    const auto jobs = spooled();
    ASSERT_EQ(jobs.size(), 1u);
    // The second page was showing, yet the whole instance is printed, with its three pages.
    EXPECT_EQ(printtest::pdfPageSizes(jobs[0].pdfPath).size(), 3u);
    EXPECT_EQ(jobs[0].title, "Utskrift " + std::string(w->getProgramName().data()));
    // The return itself is left as it was.
    EXPECT_EQ(w->getFormList().findForm(F2300, 2)->series, 1);
    EXPECT_EQ(w->getFormList().findForm(F2300, 2)->attachmentNo, 3);
    // The print mark belongs to the engine's copy, as the next test shows, and must not reach the
    // return.
    EXPECT_EQ(w->getFormList().findForm(F2300, 2)->flags & INSTANCE_MARKED_FOR_PRINT, 0u);
}

TEST_F(FormPrintingTest, ThePrintedCopyHoldsOneInstanceOrAllInOrder)
{
    // Moved away from series 1 so that the copy's series 1 below can't simply be carried over from
    // the return.
    w->getFormList().findForm(F2300, 2)->series = 4;
    ASSERT_EQ(w->printFormInstance(F2300, 2, 1, 0), 1);
    CPrintEngine* e = w->currentPrintEngine();
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->formList(), nullptr);
    EXPECT_EQ(e->selection(), printkind::Instance);
    ASSERT_EQ(e->formList()->getCount(), 1);
    const CFormInstance* only = e->formList()->findForm(F2300, 2);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->series, 1);
    // Renumbered in the copy: the same instance is attachment 3 in the return.
    EXPECT_EQ(only->attachmentNo, 1);
    EXPECT_NE(only->flags & INSTANCE_MARKED_FOR_PRINT, 0u);
    finishJob();
    EXPECT_EQ(e->formList(), nullptr); // given up at the end of the job

    ASSERT_EQ(w->printFormInstance(F2300, 0, 1, 1), 1);
    // Fetched again, since the second print may run on another engine than the first.
    e = w->currentPrintEngine();
    EXPECT_EQ(e->selection(), printkind::All);
    ASSERT_EQ(e->formList()->getCount(), 3);
    // The numbers need to rise with the instance, starting above 0; their exact values are left
    // open.
    int previous = 0;
    for (int i = 1; i <= 3; ++i) {
        const CFormInstance* c = e->formList()->findForm(F2300, i);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->series, 1);
        EXPECT_GT(c->attachmentNo, previous);
        previous = c->attachmentNo;
        EXPECT_NE(c->flags & INSTANCE_MARKED_FOR_PRINT, 0u);
    }
    finishJob();
    // One document each time: three pages, then nine.
    const auto jobs = spooled();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(printtest::pdfPageSizes(jobs[0].pdfPath).size(), 3u);
    EXPECT_EQ(printtest::pdfPageSizes(jobs[1].pdfPath).size(), 9u);
}

TEST_F(FormPrintingTest, NoPrinterSaysSoAndKeepsNoDisplay)
{
    NoPrinters none;
    kit::print::installSpooler(&none);
    answerer.answer(kit::mb::IdOk, "Inga skrivare installerade.");
    EXPECT_EQ(w->printFormInstance(F2300, 1, 1, 0), 0);
    ASSERT_FALSE(answerer.questions().empty());
    EXPECT_EQ(answerer.questions().back().icon(), kit::mb::IconStop);
    EXPECT_EQ(w->printerDisplay(), nullptr);
    EXPECT_EQ(w->currentPrintEngine(), nullptr);
    // The local spooler ends with this function, so the fixture's is installed again before the
    // window is torn down.
    kit::print::installSpooler(spooler.get());
}

TEST_F(FormPrintingTest, CopyPageWithoutAFormWindowLeavesTheStatusLineEmpty)
{
    w->showBackground(0);
    // A text is put there first, so that the empty line at the end shows the command cleared it.
    w->setStatusText("något");
    kit::CommandEvent e(720);
    EXPECT_EQ(w->dispatchCommand(e), 0);
    ASSERT_NE(w->statusLine(), nullptr);
    EXPECT_EQ(w->statusLine()->text(), "");
}

} // namespace
