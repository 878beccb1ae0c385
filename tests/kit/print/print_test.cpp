/*
 * Exercises printing from page settings to finished PDF without a real printer. The fixture
 * installs a fake spooler whose queues the tests edit freely; it opens the PDFs handed to it and
 * records pages, title and options. A numbered test printable supplies the sheets, a print job
 * draws the first at start and the rest while events are pumped, and the display hands a document
 * over when it ends. Two tests leave the fake: one prints through a spool folder and reads the
 * files back, the other checks in a separate process when CUPS is loaded.
 */
#include "kit/gui/Application.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/print/PdfDisplay.h"
#include "kit/print/PrintJob.h"
#include "kit/print/PrinterDisplay.h"
#include "kit/print/Spooler.h"
#include "kit/tools/CodePage.h"
#include "kit/win/testing/ExitProcess.h"
#include "kit/win/testing/LoadedLibraries.h"

#include <QImage>
#include <QPainter>
#include <QPdfDocument>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace kit::print;
using kit::gui::Rect;
using kit::gui::Size;
namespace fs = std::filesystem;

namespace {

// A spooler of made-up queues that keeps what it receives.
class FakeSpooler : public Spooler {
public:
    // Returned afresh by queues(), so a test can edit it midway to make a printer vanish or to
    // move the default.
    std::vector<QueueInfo> list;
    struct Received {
        std::string queue, title;
        JobOptions options;
        int pages = 0;
        QSizeF firstPage;
    };
    std::vector<Received> received;
    bool refuse = false;

    std::vector<QueueInfo> queues() override { return list; }
    bool submit(const QueueInfo& q, const std::string& pdf, const RWCString& title, const JobOptions& o) override
    {
        // The file is read during the call and just its facts are kept, so the tests do not depend
        // on how long the PDF exists after submit returns.
        QPdfDocument doc;
        doc.load(QString::fromStdString(pdf));
        // A PDF that cannot be loaded has no pages; the size is then left empty instead of asking
        // for a page that is not there.
        received.push_back({kit::toUtf8(q.name), kit::toUtf8(title), o, doc.pageCount(),
                            doc.pageCount() > 0 ? doc.pagePointSize(0) : QSizeF()});
        return !refuse;
    }
};

QueueInfo queue(const char* name, bool isDefault, bool duplex = true)
{
    QueueInfo q;
    q.name = name;
    q.port = "ipp://kontor";
    q.isDefault = isDefault;
    q.duplex = duplex;
    // The number is what PageSettings carries and the second field is the name sent to the queue:
    // 2 comes out as "tray-2", while 7, the automatic slot, leaves the media-source option out.
    q.inputSlots = {{7, "auto", "Automatiskt"}, {1, "tray-1", "Fack 1"}, {2, "tray-2", "Fack 2"}};
    return q;
}

// Gives "-" for a missing key, so a table of expected values can also say that an option must be
// absent.
std::string option(const JobOptions& o, const std::string& key)
{
    for (const auto& [k, v] : o)
        if (k == key)
            return v;
    return "-";
}

class PrintTest : public kit::gui::testing::GuiTest {
protected:
    PrintTest()
    {
        // The first queue is the default and prints on both sides; the second is one-sided. Tests
        // rely on this order when they index the list.
        fake.list = {queue("Kontor", true), queue("Enkel", false, false)};
        fake.list[0].margins[0] = 500;   // 5 mm left
        fake.list[0].margins[1] = 420;   // 4.2 mm top
        old = installSpooler(&fake);
        // Process id and test name keep tests that run side by side out of each other's folder;
        // the removal below clears what an earlier run with the same id may have left.
        folder = fs::temp_directory_path() / ("printkit-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~PrintTest() override
    {
        // The members are destroyed after this body, so the installed pointer has to leave the
        // fake here, before the fake is gone. This also undoes a test's own
        // installSpooler(nullptr).
        installSpooler(old);
        fs::remove_all(folder);
    }
    FakeSpooler fake;
    Spooler* old = nullptr;
    fs::path folder;
};

// Draws a numbered sheet of lines and texts; `plan` says after which sheet the next one comes on
// other paper in a document of its own.
class Sheets : public Printable {
public:
    Sheets(zPrinterDisplay& d, int count) : display(d), count(count) {}
    zPrinterDisplay& display;
    int count;
    // Counts from 1 and moves on in hasMorePages, not while drawing, so drawing a sheet twice
    // would give the same number.
    int current = 1;
    // Calls to drawOnDisplay, hasMorePages and endPrint. Compared with each other they show in
    // which order the job worked and where it stopped.
    int drawn = 0, asked = 0, ended = 0;
    std::vector<int> sheetArgs;
    std::function<void(int next)> beforeSheet;   // runs in hasMorePages before moving on

    int drawOnDisplay(kit::gui::Display& d, int sheet) override
    {
        ++drawn;
        sheetArgs.push_back(sheet);
        // Taken from the display at each sheet, so the frame follows a change of paper within the
        // job. On A4 at 600 dpi it runs from 300 to 4661 across and from 300 to 6716 down.
        const Size s = d.sizePixels();
        d.setPen(kit::gui::Pen{kit::gui::colors::Black, 0, 4});
        d.rectangle(Rect{300, 300, s.width - 300, s.height - 300});
        d.line(300, 900, s.width - 300, 900);
        d.setFont(kit::gui::zFont("Arial", 240, 700));
        d.text(400, 400, RWCString("Sida ") + RWCString(std::to_string(current)) + " åäö");
        return 0;
    }
    bool hasMorePages() override
    {
        ++asked;
        // With a count of 4 the answers are yes, yes, yes, no: four questions for four sheets, the
        // first sheet being drawn before any question.
        if (current >= count)
            return false;
        ++current;
        // Runs between two sheets, with current already at the next one, which makes it the place
        // to end a document and change paper.
        if (beforeSheet)
            beforeSheet(current);
        return true;
    }
    void endPrint() override { ++ended; }
};

// A page rendered on white paper (the PDF module renders onto a transparent image).
QImage onPaper(QPdfDocument& doc, int page, QSize size)
{
    // The grey tests ignore transparency, so an unpainted pixel left as transparent black would
    // read as ink. White underneath makes blank paper bright.
    QImage paper(size, QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter p(&paper);
    p.drawImage(0, 0, doc.render(page, size));
    return paper;
}

// The job prints its remaining sheets from the event loop, so events are pumped until it stops.
// The limit of 1000 rounds turns a job that never ends into a failed expectation instead of a
// hanging test.
void runOut(zPrintJob& job)
{
    for (int i = 0; i < 1000 && job.running(); ++i)
        kit::gui::processPendingEvents();
}

} // namespace

TEST_F(PrintTest, PrinterIsNamedDeviceDriverPortAndUnknownQueuesHaveNoDevice)
{
    zPrinterDisplay byDefault;
    EXPECT_TRUE(byDefault.hasDevice());
    EXPECT_EQ(byDefault.identity(), "Kontor,cups,ipp://kontor");
    // The identity builds a display for the same printer; a queue name alone does too.
    EXPECT_EQ(zPrinterDisplay(byDefault.identity()).deviceName(), "Kontor");
    // The queue is found whatever the case of the name, and the display then reports the queue's
    // own spelling.
    EXPECT_EQ(zPrinterDisplay("enkel").deviceName(), "Enkel");
    EXPECT_FALSE(zPrinterDisplay("Enkel").supportsDuplex());

    // A printer that is named but unknown does not fall back on the default one; the display has
    // no device and refuses to start a document.
    zPrinterDisplay gone("Borta,cups,ipp://x");
    EXPECT_FALSE(gone.hasDevice());
    EXPECT_FALSE(gone.startDocument("Utskrift"));

    fake.list.clear();
    EXPECT_FALSE(zPrinterDisplay().hasDevice());
    EXPECT_EQ(defaultPrinter(), "");
    EXPECT_TRUE(printers().empty());
}

TEST_F(PrintTest, MetricsFollowPaperOrientationAndResolution)
{
    zPrinterDisplay d;
    EXPECT_EQ(d.pixelsPerInchX(), 600);
    // A4 is 210 x 297 mm: 210 / 25.4 * 600 = 4960.6 and 297 / 25.4 * 600 = 7015.7, both rounded to
    // the nearest pixel.
    EXPECT_EQ(d.sizePixels(), (Size{4961, 7016}));
    EXPECT_EQ(d.widthMm(), 210);
    EXPECT_EQ(d.heightMm(), 297);
    // Margins of 5 mm and 4.2 mm at 600 dpi.
    EXPECT_EQ(d.printableRect(), (Rect{118, 99, 4961, 7016}));

    d.setPageSettings(PageSettings{PaperA3, Landscape, Simplex, 1});
    EXPECT_EQ(d.widthMm(), 420);
    EXPECT_EQ(d.heightMm(), 297);

    zPrinterDisplay fine("Kontor", 1200);
    EXPECT_EQ(fine.sizePixels(), (Size{9921, 14031}));

    // While a document runs new settings wait for the next one.
    d.setPageSettings(PageSettings{});
    ASSERT_TRUE(d.startDocument("Utskrift"));
    d.setPageSettings(PageSettings{PaperA3, Landscape, Simplex, 7});
    // Both the measures and pageSettings() keep describing the sheet being printed; aborting the
    // document is enough to let the waiting A3 landscape take effect.
    EXPECT_EQ(d.widthMm(), 210);
    EXPECT_EQ(d.pageSettings().paper, PaperA4);
    d.abortDocument();
    EXPECT_EQ(d.widthMm(), 420);
}

TEST_F(PrintTest, OptionsFollowTheSettingsAndWhatTheQueueOffers)
{
    // The settings list paper, orientation, duplex mode, input slot and colour in that order. The
    // strings are the expected options, with "-" for one that must not be sent.
    struct Case {
        PageSettings settings;
        bool duplexQueue;
        const char *media, *orientation, *sides, *source, *colour;
    };
    const Case cases[] = {
        {{PaperA4, Portrait, Simplex, 7, true}, true, "A4", "3", "one-sided", "-", "color"},
        {{PaperA3, Landscape, DuplexShortEdge, 2, false}, true, "A3", "4", "two-sided-short-edge", "tray-2", "monochrome"},
        {{PaperA4, Portrait, DuplexLongEdge, 1, true}, true, "A4", "3", "two-sided-long-edge", "tray-1", "color"},
        // The stored numbers themselves: 2 is the short edge, 3 the long edge.
        {{PaperA4, Portrait, 2, 7, true}, true, "A4", "3", "two-sided-short-edge", "-", "color"},
        {{PaperA4, Portrait, 3, 7, true}, true, "A4", "3", "two-sided-long-edge", "-", "color"},
        // A one-sided printer prints one-sided; a bin the queue lacks is not asked for.
        {{PaperA4, Portrait, DuplexLongEdge, 4, true}, false, "A4", "3", "one-sided", "-", "color"},
    };
    for (const Case& c : cases) {
        const JobOptions o = jobOptions(c.settings, queue("Q", true, c.duplexQueue));
        EXPECT_EQ(option(o, "media"), c.media);
        EXPECT_EQ(option(o, "orientation-requested"), c.orientation);
        EXPECT_EQ(option(o, "sides"), c.sides);
        EXPECT_EQ(option(o, "media-source"), c.source);
        EXPECT_EQ(option(o, "print-color-mode"), c.colour);
    }
}

// The whole way through the spool folder: two documents of a job with their own paper, read back.
TEST_F(PrintTest, DocumentsReachTheSpoolFolderWithTheirOptionsAndPaper)
{
    // With the fake removed and the variable set, the kit prints to the folder. Both must be in
    // place before the display below looks for its printer.
    installSpooler(nullptr);
    const fs::path spool = folder / "spool";
    ::setenv("VELTORAN_PRINT_SPOOL", spool.c_str(), 1);
    {
        zPrinterDisplay d;
        ASSERT_TRUE(d.hasDevice());
        EXPECT_EQ(d.deviceName(), "Spool");
        d.setPageSettings(PageSettings{PaperA4, Portrait, DuplexLongEdge, 2});
        Sheets sheets(d, 3);
        // The third sheet is A3 landscape: the engine ends the document and starts another.
        sheets.beforeSheet = [&](int next) {
            if (next == 3) {
                // The order matters: settings given while a document runs would wait, so it is
                // ended first. Starting the next one here gives it its own title; otherwise the
                // job would start one under the job's name.
                d.endDocument();
                d.setPageSettings(PageSettings{PaperA3, Landscape, Simplex, 7, false});
                d.startDocument("Utskrift Veltoran sida A3");
            }
        };
        zPrintJob job(&sheets, &d, nullptr, "Utskrift Veltoran");
        ASSERT_TRUE(job.start());
        runOut(job);
        EXPECT_EQ(sheets.ended, 1);
    }
    ::unsetenv("VELTORAN_PRINT_SPOOL");

    const auto jobs = FolderSpooler::jobs(spool.string());
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].title, "Utskrift Veltoran");
    EXPECT_EQ(jobs[0].queue, "Spool");
    EXPECT_EQ(jobs[0].options.at("media"), "A4");
    EXPECT_EQ(jobs[0].options.at("sides"), "two-sided-long-edge");
    EXPECT_EQ(jobs[0].options.at("media-source"), "tray-2");
    EXPECT_EQ(jobs[1].title, "Utskrift Veltoran sida A3");
    EXPECT_EQ(jobs[1].options.at("media"), "A3");
    EXPECT_EQ(jobs[1].options.at("orientation-requested"), "4");
    EXPECT_EQ(jobs[1].options.at("print-color-mode"), "monochrome");
    EXPECT_EQ(jobs[1].options.count("media-source"), 0u);

    QPdfDocument a4, a3;
    ASSERT_EQ(a4.load(QString::fromStdString(jobs[0].pdfPath)), QPdfDocument::Error::None);
    ASSERT_EQ(a3.load(QString::fromStdString(jobs[1].pdfPath)), QPdfDocument::Error::None);
    // Sheets 1 and 2 went out before the switch and sheet 3 after it, so one job of three sheets
    // leaves files of two pages and one page.
    EXPECT_EQ(a4.pageCount(), 2);
    EXPECT_EQ(a3.pageCount(), 1);
    // Points: A4 595 x 842, A3 landscape 1191 x 842.
    EXPECT_NEAR(a4.pagePointSize(1).width(), 595.3, 1);
    EXPECT_NEAR(a4.pagePointSize(1).height(), 841.9, 1);
    EXPECT_NEAR(a3.pagePointSize(0).width(), 1190.6, 1);
    EXPECT_NEAR(a3.pagePointSize(0).height(), 841.9, 1);

    // The frame drawn 300 px (12.7 mm) inside the sheet is where it was drawn.
    const QImage page = onPaper(a3, 0, QSize(1191, 842));
    // Pictures for a person to look at, when a folder is named for them.
    if (const char* shots = std::getenv("VT_PRINT_SHOTS")) {
        page.save(QString::fromUtf8(shots) + "/spooled-a3-landscape.png");
        onPaper(a4, 0, QSize(595, 842)).save(QString::fromUtf8(shots) + "/spooled-a4-page1.png");
    }
    // The page is rendered at one pixel per point, so 300 px at 600 dpi become 300 / 600 * 72 =
    // 36. The samples hit the top edge at (600, 36) and the left edge at (36, 400); 8 pixels
    // further out there must be bare paper.
    const int inset = static_cast<int>(300 / 600.0 * 72);
    EXPECT_LT(qGray(page.pixel(600, inset)), 128);
    EXPECT_GT(qGray(page.pixel(600, inset - 8)), 200);
    EXPECT_LT(qGray(page.pixel(inset, 400)), 128);
}

TEST_F(PrintTest, JobPrintsTheFirstSheetAtOnceAndTheRestAtIdle)
{
    zPrinterDisplay d;
    Sheets sheets(d, 4);
    zPrintJobDialog dialog(nullptr);
    zPrintJob job(&sheets, &d, &dialog, "Utskrift Veltoran");
    ASSERT_TRUE(job.start());
    // start() draws the first sheet itself and does not ask for more, so the dialog is open and
    // the job can be cancelled before the second sheet.
    EXPECT_EQ(sheets.drawn, 1);
    EXPECT_EQ(sheets.asked, 0);
    EXPECT_TRUE(dialog.isOpen());
    EXPECT_EQ(dialog.caption(), "Utskrift");
    EXPECT_EQ(dialog.control(zPrintJobDialog::NameId)->text(), "Utskrift Veltoran");
    if (const char* shots = std::getenv("VT_PRINT_SHOTS"))
        grab(dialog, std::string(shots) + "/progress-dialog.png");
    runOut(job);
    EXPECT_FALSE(job.running());
    EXPECT_EQ(sheets.drawn, 4);
    // Three questions are answered yes and the fourth no, which ends the job, closes the dialog
    // and sends all four sheets as one document.
    EXPECT_EQ(sheets.asked, 4);
    EXPECT_EQ(sheets.ended, 1);
    EXPECT_EQ(sheets.sheetArgs, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(dialog.isOpen());
    ASSERT_EQ(fake.received.size(), 1u);
    EXPECT_EQ(fake.received[0].pages, 4);
    EXPECT_EQ(fake.received[0].title, "Utskrift Veltoran");
}

TEST_F(PrintTest, CancelStopsAfterTheCurrentSheetEndsTheDocumentAndCallsEndPrintOnce)
{
    zPrinterDisplay d;
    Sheets sheets(d, 10);
    zPrintJobDialog dialog(nullptr);
    zPrintJob job(&sheets, &d, &dialog, "Utskrift");
    ASSERT_TRUE(job.start());
    // A step first asks whether there is more and then draws, which leaves one question asked and
    // two sheets drawn.
    job.step();
    EXPECT_EQ(sheets.drawn, 2);
    // "&Avbryt" as a person clicks it.
    kit::gui::testing::clickAt(*dialog.control(zPrintJobDialog::CancelId), kit::gui::Point{4, 4});
    settle();
    runOut(job);
    EXPECT_TRUE(job.cancelled());
    EXPECT_EQ(sheets.drawn, 2);
    // The cancelled job ends without asking the printable again; a second question here would
    // already have moved it on to sheet 3.
    EXPECT_EQ(sheets.asked, 1);
    EXPECT_EQ(sheets.ended, 1);
    ASSERT_EQ(fake.received.size(), 1u);
    // Cancelling does not throw away what is drawn: the document is ended normally and its two
    // pages reach the spooler.
    EXPECT_EQ(fake.received[0].pages, 2);
    // Nothing reaches the printable after its end.
    job.cancel();
    // Late calls must be harmless, since the printable may have released its things in endPrint:
    // the step reports no more work and the count of ends stays at 1.
    EXPECT_FALSE(job.step());
    EXPECT_EQ(sheets.ended, 1);
}

TEST_F(PrintTest, DocumentsRestartMidJobAndAJobWithoutAPrinterEndsAtOnce)
{
    zPrinterDisplay d;
    Sheets sheets(d, 4);
    // A document per sheet: the printable ends each and starts the next itself, except before
    // the last sheet, where the job starts one named as the job.
    sheets.beforeSheet = [&](int next) {
        d.endDocument();
        // For sheets 2 and 3 a document is started here. Before sheet 4 none is open, so the job
        // opens one, and the fourth title is the job's name again.
        if (next < 4)
            d.startDocument(RWCString("Utskrift Veltoran sida ") + RWCString(std::to_string(next)));
    };
    zPrintJob job(&sheets, &d, nullptr, "Utskrift Veltoran");
    ASSERT_TRUE(job.start());
    runOut(job);
    ASSERT_EQ(fake.received.size(), 4u);
    EXPECT_EQ(fake.received[1].title, "Utskrift Veltoran sida 2");
    EXPECT_EQ(fake.received[3].title, "Utskrift Veltoran");
    for (const auto& r : fake.received)
        EXPECT_EQ(r.pages, 1);
    EXPECT_EQ(sheets.ended, 1);

    zPrinterDisplay none("Borta");
    Sheets nothing(none, 2);
    zPrintJob refused(&nothing, &none, nullptr, "Utskrift");
    EXPECT_FALSE(refused.start());
    EXPECT_EQ(nothing.drawn, 0);
    // Even a refused start calls endPrint once, so a printable can do its clearing up there
    // without knowing whether anything was printed.
    EXPECT_EQ(nothing.ended, 1);
}

TEST_F(PrintTest, PdfDisplayKeepsOneFileWithPaperPerPage)
{
    const std::string path = (folder / "ut.pdf").string();
    {
        PdfDisplay pdf(path);
        EXPECT_EQ(pdf.pixelsPerInchX(), 1200);
        ASSERT_TRUE(pdf.startDocument("Del 1"));
        ASSERT_TRUE(pdf.startPage());
        pdf.line(100, 100, 2000, 100);
        pdf.endPage();
        // Ending a document does not close the file: the second one adds its page to the same PDF,
        // and finish() completes it. Between the two the new paper applies at once.
        pdf.endDocument();
        pdf.setPageSettings(PageSettings{PaperA3, Landscape, Simplex, 7});
        EXPECT_EQ(pdf.widthMm(), 420);
        ASSERT_TRUE(pdf.startDocument("Del 2"));
        ASSERT_TRUE(pdf.startPage());
        pdf.text(100, 100, "A3");
        pdf.endPage();
        pdf.endDocument();
        EXPECT_TRUE(pdf.finish());
        EXPECT_EQ(pdf.pageCount(), 2);
    }
    // It carries a return's identity numbers and amounts: the user's alone, whatever the umask.
    EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(path).permissions()) & 0777u, 0600u);
    QPdfDocument doc;
    ASSERT_EQ(doc.load(QString::fromStdString(path)), QPdfDocument::Error::None);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_NEAR(doc.pagePointSize(0).width(), 595.3, 1);
    EXPECT_NEAR(doc.pagePointSize(1).width(), 1190.6, 1);

    // An unfinished file does not stay behind.
    const std::string broken = (folder / "halv.pdf").string();
    {
        // The document is left open and finish() is not called, so leaving the block must remove
        // the partial file.
        PdfDisplay pdf(broken);
        pdf.startDocument("Del 1");
        pdf.startPage();
        pdf.endPage();
    }
    EXPECT_FALSE(fs::exists(broken));
}

// A window counting the settings-change messages it receives.
struct SettingChangeCounter : kit::gui::Window {
    int changes = 0;
    int handleMessage(kit::Message& m) override
    {
        if (m.msg == kit::msg::SettingChange)
            ++changes;
        return 0;
    }
};

TEST_F(PrintTest, AChangedDefaultPrinterReachesTheWindowAsASettingsChange)
{
    SettingChangeCounter frame;
    kit::print::DefaultPrinterWatch watch(&frame);
    // The first look just notes the current default. The later one that finds another printer
    // reports it and notes it in turn, so the same change is not reported twice.
    EXPECT_FALSE(watch.check());
    fake.list[0].isDefault = false;
    fake.list[1].isDefault = true;
    EXPECT_TRUE(watch.check());
    EXPECT_FALSE(watch.check());
    settle();
    EXPECT_EQ(frame.changes, 1);
    EXPECT_EQ(zPrinterDisplay().deviceName(), "Enkel");
}

TEST_F(PrintTest, TheWatchNotesTheDefaultPrinterAtItsFirstTickAndReportsAChangeAtALaterOne)
{
    SettingChangeCounter frame;
    // Keeps events flowing for the given time so the watch's timer can fire; 150 ms leaves room
    // for several ticks at the interval of 20. The short sleep keeps the loop from spinning.
    const auto runFor = [this](int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    kit::print::DefaultPrinterWatch watch(&frame, 20);
    fake.list[0].isDefault = false;   // changed before the first look: nothing to report
    fake.list[1].isDefault = true;
    runFor(150);
    EXPECT_EQ(frame.changes, 0);
    // The watch has noted "Enkel" by now, so going back to "Kontor" counts as a change although it
    // is the printer the test began with.
    fake.list[1].isDefault = false;
    fake.list[0].isDefault = true;
    runFor(150);
    EXPECT_EQ(frame.changes, 1);
}

namespace {

// In a process of its own: neither the watch made at start nor a PDF written loads CUPS; the first
// question for the printers does, through its module.
void askForThePrintersOnce(const fs::path& folder)
{
    using kit::testing::libraryMapped;
    installSpooler(nullptr);
    ::unsetenv("VELTORAN_PRINT_SPOOL");
    // The exit code tells which stage failed: 1 when the libraries were there from the start, 2
    // when making the watch loaded CUPS, 3 when asking for the queues did not load both.
    if (libraryMapped("libcups.so") || libraryMapped("libvt_cups.so"))
        kit::testing::exitProcess(1, {folder});
    kit::print::DefaultPrinterWatch watch(nullptr);
    if (libraryMapped("libcups.so"))
        kit::testing::exitProcess(2, {folder});
    spooler().queues();
    kit::testing::exitProcess(libraryMapped("libvt_cups.so") && libraryMapped("libcups.so") ? 0 : 3, {folder});
}

} // namespace

TEST_F(PrintTest, CupsLoadsWithTheFirstQuestionForThePrinters)
{
    // This style runs the test program anew for the statement instead of just forking, so
    // libraries that earlier tests loaded are not already mapped in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(askForThePrintersOnce(folder), ::testing::ExitedWithCode(0), "");
}
