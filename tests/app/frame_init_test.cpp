// The main window's start and end as a whole, offscreen: a fresh store, a store taken over from last
// year and a store of an older version of this year's program, each with what the start shows, writes
// and builds in its order; the end's settings and files; the frame's queries of its active child.

#include "app/ProjectManager.h"
#include "app/WMain.h"
#include "core/Files.h"
#include "document/SaveRetrieveEngine.h"
#include "document/VTSaveRetrieveEngine.h"
#include "forms/model/FormNumbers.h"
#include "kit/desktop/ProgramGroups.h"
#include "kit/gui/Display.h"
#include "kit/gui/DragDropDevice.h"
#include "kit/gui/Resources.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/ipc/testing/OtherInstance.h"
#include "kit/print/PrinterDisplay.h"
#include "kit/win/Files.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

class FrameInitTest : public kit::gui::testing::GuiTest {
protected:
    FrameInitTest()
    {
        ::setenv("VELTORAN_PROGRAM_DIR", VT_BIN_DIR, 1);
        kit::resetCaches();
        answerer.answerUnscriptedBoxes(kit::mb::IdOk);
        // Two printers, "Hemma" the default.
        fs::create_directories(spool);
        std::ofstream(spool / "queues.txt") << "Hemma;1;1;\nKontor;1;1;\n";
        previousSpooler = kit::print::installSpooler(&spooler);
    }
    ~FrameInitTest() override
    {
        w.reset();
        kit::print::installSpooler(previousSpooler);
        ::unsetenv("VELTORAN_PROGRAM_DIR");
        kit::resetCaches();
    }

    void start(std::vector<RWCString> arguments = {})
    {
        w = std::make_unique<WMain>(kit::gui::Resources::string(612), std::move(arguments));
        settle();
    }
    // The boxes of the start, in order: the first words of each.
    std::vector<std::string> boxes() const
    {
        std::vector<std::string> texts;
        for (const auto& q : answerer.questions()) {
            EXPECT_EQ(q.caption, "Veltoran") << q.text.data();
            texts.push_back(q.text.str().substr(0, 24));
        }
        return texts;
    }
    static RWCString lastYear(const char* key)
    {
        CFrameSettings s("2007");
        return s.getMakerKey() + "\\" + s.getProgramKey() + "2006\\" + key;
    }
    RWCString existingFolder(const char* name)
    {
        const fs::path dir = kit::folders().homeFolder() / name;
        fs::create_directories(dir);
        return kit::pathText(dir);
    }

    const fs::path spool = kit::folders().homeFolder() / "spool";
    kit::print::FolderSpooler spooler{spool.string()};
    kit::print::Spooler* previousSpooler = nullptr;
    std::unique_ptr<WMain> w;
};

constexpr const char* kMargins[6] = {"utskrift\\topMarginalRSV",          "utskrift\\topMarginalNormal",
                                     "utskrift\\vansterMarginalNormalUdda", "utskrift\\vansterMarginalNormalJamn",
                                     "utskrift\\vansterMarginalRSVUdda",    "utskrift\\vansterMarginalRSVJamn"};

TEST_F(FrameInitTest, AFreshStoreGreetsSetsItsDefaultsAndProposesTheFolder)
{
    start();
    CFrameSettings s("2007");

    // The greeting of a first use, then the folder for returns; nothing else is asked.
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Välkommen till Veltoran ", "Dina deklarationer spara"}));
    EXPECT_EQ(answerer.questions()[0].text, "Välkommen till Veltoran 2007.4! Personliga inställningar görs nu.");
    EXPECT_EQ(answerer.questions()[0].icon(), kit::mb::IconInformation);
    EXPECT_TRUE(fs::exists(kit::desktop::ProgramGroups::itemFile("Malmqvistdata", "Veltoran 2007")));
    EXPECT_TRUE(kit::isDirectory(s.getString("mappar\\data")));

    // Version markers and the defaults of this generation.
    EXPECT_EQ(s.getString("programInformation\\versionsId"), "2007.4");
    EXPECT_EQ(s.getInt("programInformation\\versionsNummer"), 20074);
    EXPECT_EQ(s.getString("programInformation\\programNamn"), "Veltoran");
    EXPECT_EQ(s.getString("programInformation\\revisionsId"), "d");
    const RWCString className = s.getString("programInformation\\klassNamn");
    EXPECT_FALSE(className.isNull());
    EXPECT_LE(className.length(), 80u);
    EXPECT_EQ(s.getSkrivbordMappNamn(), "Malmqvistdata");
    EXPECT_EQ(s.getInt("versionshantering\\nummer"), 18);
    EXPECT_TRUE(s.hasSharedKey("internet\\FTPControlText"));
    EXPECT_EQ(s.getString("typsnitt\\font\\grundfontBlanketter"), "Arial");
    EXPECT_EQ(s.getInt("typsnitt\\storlek\\grundfontBlanketter"), 80);
    EXPECT_EQ(s.getInt("typsnitt\\storlek\\grundfontBlanketterBildskarm"), 90);
    EXPECT_EQ(s.getInt("typsnitt\\weight\\grundfontBlanketterBildskarm"), 400);
    EXPECT_EQ(s.getInt("huvudFonster\\navigeringsTrad"), 1);
    EXPECT_EQ(s.getInt("huvudFonster\\fullSkarmslage"), 1);
    EXPECT_EQ(s.getInt("utskrift\\A4Orientering"), 1);
    EXPECT_EQ(s.getInt("utskrift\\A3Orientering"), 2);
    EXPECT_EQ(s.getInt("utskrift\\anvandSkrivarInstallningar"), 1);
    EXPECT_EQ(s.getInt("utskrift\\accessMetod"), 2);
    // The zoom of a first start is "Bredd".
    EXPECT_EQ(w->zoom(), (Zoom{0, 1}));
    EXPECT_EQ(w->toolbar()->zoomText(), "Bredd");

    // Printer (the default), margins, the spooler entry of the profile file (empty here).
    ASSERT_NE(w->printerDisplay(), nullptr);
    EXPECT_EQ(w->printerDisplay()->deviceName(), "Hemma");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w->printMargins()[i], 0);
    EXPECT_EQ(w->spoolerText(), "");

    // Timers, engine, drop device, the splash's command, the session's backup copy.
    ASSERT_NE(w->welcomeTicker(), nullptr);
    ASSERT_NE(w->backupCopyTimer(), nullptr);
    EXPECT_EQ(w->backupCopyTimer()->interval(), 300000);
    EXPECT_NE(w->engine(), nullptr);
    EXPECT_NE(w->dropDevice(), nullptr);
    ASSERT_NE(w->splash(), nullptr);
    kit::CommandEvent splashGone(13002);
    EXPECT_EQ(w->dispatchCommand(splashGone), 1);
    EXPECT_EQ(w->splash(), nullptr);
    const RWCString backup = w->backupFileName();
    EXPECT_TRUE(isOwnBackupFile(backup));
    EXPECT_EQ(s.getSakerhetsSystemBackupFil(), backup);

    // Window elements from the settings; the start page by its posted command; maximised.
    EXPECT_TRUE(w->isToolbarShown());
    EXPECT_TRUE(w->isStatusLineShown());
    EXPECT_NE(w->background(), nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isMaximized());
    EXPECT_EQ(w->getFileName(), "");
}

TEST_F(FrameInitTest, TheEndStoresPlacementPrinterAndMarginsAndLeavesNothingToRecover)
{
    start();
    CFrameSettings s("2007");
    const RWCString backup = w->backupFileName();
    { std::ofstream(kit::resolve(backup)) << "x"; }
    setReadOnly(backup);
    // A copy of another run in the backup folder is not this run's.
    const RWCString other = CSaveRetrieveEngine::backupFolder() + "\\vt424242_abcdef";
    { std::ofstream(kit::resolve(other)) << "x"; }
    // The print menu stored new margins.
    s.setInt("utskrift\\topMarginalNormal", 7);
    s.setInt("utskrift\\vansterMarginalRSVJamn", -3);
    w->readPrintMargins();
    w->showNormal();
    w->setGeometry(kit::gui::Rect{30, 40, 830, 640});
    settle();

    answerer.clearRecords();
    EXPECT_EQ(w->exitApplication(), 1);
    w.reset();
    EXPECT_TRUE(answerer.questions().empty());

    EXPECT_EQ(s.getInt("huvudFonster\\alternativ"), 0);
    EXPECT_EQ(s.getInt("huvudFonster\\maximerad"), 0);
    EXPECT_EQ(s.getInt("huvudFonster\\minimerad"), 0);
    EXPECT_EQ(s.getInt("huvudFonster\\visaSom"), 1);
    EXPECT_EQ(s.getInt("huvudFonster\\x1"), 30);
    EXPECT_EQ(s.getInt("huvudFonster\\y1"), 40);
    EXPECT_EQ(s.getInt("huvudFonster\\x2"), 830);
    EXPECT_EQ(s.getInt("huvudFonster\\y2"), 640);
    EXPECT_EQ(s.getString("utskrift\\skrivare"), "Hemma,cups,file:");
    const int margins[6] = {0, 7, 0, 0, 0, -3};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(s.hasKey(kMargins[i])) << kMargins[i];
        EXPECT_EQ(s.getInt(kMargins[i]), margins[i]) << kMargins[i];
    }
    EXPECT_EQ(s.getSakerhetsSystemBackupFil(), "");
    EXPECT_EQ(s.getSakerhetsSystemAktuellFil(), "");
    EXPECT_TRUE(s.recoveryRecordRuns().empty());
    EXPECT_FALSE(fileExists(backup));
    EXPECT_TRUE(fileExists(other));

    // The next start: the stored placement and printer, no greeting, no folder message, no recovery.
    answerer.clearRecords();
    start();
    EXPECT_TRUE(answerer.questions().empty());
    EXPECT_FALSE(w->isMaximized());
    EXPECT_EQ(w->geometry().left, 30);
    EXPECT_EQ(w->geometry().right, 830);
    EXPECT_EQ(w->printerDisplay()->deviceName(), "Hemma");
    EXPECT_EQ(w->printMargins()[1], 7);
}

TEST_F(FrameInitTest, AStoreTakenOverFromLastYearKeepsTheUsersChoices)
{
    CFrameSettings s("2007");
    s.setValue(lastYear("programInformation\\versionsNummer"), "20064");
    s.setValue(lastYear("programInformation\\versionsId"), "2006.4");
    s.setValue(lastYear("mappar\\data"), existingFolder("dekl2006"));
    s.setValue(lastYear("utskrift\\skrivare"), "Kontor,cups,file:");
    s.setValue(lastYear("utskrift\\vansterMarginalNormalUdda"), "12");
    s.setValue(lastYear("huvudFonster\\verktygsRad"), "1");
    s.setValue(lastYear("huvudFonster\\bakgrund"), "1");
    s.setValue(lastYear("typsnitt\\font\\grundfontBlanketter"), "Verdana");
    s.setValue(lastYear("typsnitt\\storlek\\grundfontBlanketter"), "100");
    s.setValue(lastYear("huvudFonster\\x1"), "20");
    s.setValue(lastYear("huvudFonster\\y1"), "30");
    s.setValue(lastYear("huvudFonster\\x2"), "920");
    s.setValue(lastYear("huvudFonster\\y2"), "730");
    s.setValue(lastYear("huvudFonster\\visaSom"), "1");

    start();

    // A first use of this year's program: the greeting; last year's folder is not taken over.
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Välkommen till Veltoran ", "Dina deklarationer spara"}));
    EXPECT_EQ(s.getString("programInformation\\versionsId"), "2007.4");
    // Last year's printer, margins, fonts, bars and placement.
    EXPECT_EQ(w->printerDisplay()->deviceName(), "Kontor");
    EXPECT_EQ(w->printMargins()[2], 12);
    EXPECT_EQ(s.getString("typsnitt\\font\\grundfontBlanketter"), "Verdana");
    EXPECT_EQ(s.getInt("typsnitt\\storlek\\grundfontBlanketter"), 100);
    EXPECT_FALSE(w->isToolbarShown());
    EXPECT_TRUE(w->isStatusLineShown());
    EXPECT_EQ(w->background(), nullptr);
    EXPECT_FALSE(w->isMaximized());
    EXPECT_EQ(w->geometry().left, 20);
    EXPECT_EQ(w->geometry().right, 920);
}

TEST_F(FrameInitTest, TheExportListsDatesAreKeptFromOneStartToTheNext)
{
    CFrameSettings s("2007");
    s.setString("sruElda\\visaFranDatum", "20260101");
    s.setString("sruElda\\visaTillDatum", "20261231");
    start();
    EXPECT_EQ(s.getString("sruElda\\visaFranDatum"), "20260101");
    EXPECT_EQ(s.getString("sruElda\\visaTillDatum"), "20261231");
}

TEST_F(FrameInitTest, AnOlderVersionIsUpdatedAndALeftBackupOfferedBeforeTheSecondCopyWarning)
{
    CFrameSettings s("2007");
    s.setString("programInformation\\versionsId", "2007.3");
    s.setInt("programInformation\\versionsNummer", 20073);
    s.setInt("versionshantering\\nummer", 17);
    s.setString("mappar\\data", existingFolder("deklarationer"));
    s.setString("utskrift\\skrivare", "Kontor,cups,ipp://annan");   // the printer moved: the default
    s.setInt("huvudFonster\\minimerad", 1);
    s.setInt("huvudFonster\\x2", 800);
    const fs::path oldItem = kit::desktop::ProgramGroups::itemFile("Malmqvistdata", "Veltoran 2007.3");
    fs::create_directories(oldItem.parent_path());
    std::ofstream(oldItem) << "[Desktop Entry]\n";
    // A run that did not end left a backup copy; another copy of the program is running.
    const RWCString left = CSaveRetrieveEngine::backupFolder() + "\\vt999999_abcdef";
    { std::ofstream(kit::resolve(left)) << "x"; }
    s.setRecoveryValue(999999, "backupFil", left);
    const RWCString key = s.getProgramKey();
    kit::ipc::testing::OtherInstance first("zMDIAppFrame_" + key, key);
    ASSERT_TRUE(first.running());
    answerer.answer(kit::mb::IdOk, "En ny version").answer(kit::mb::IdNo, "säkerhetskopia");

    // The return named on the command line waits: the backup question came first.
    const fs::path ret = kit::folders().homeFolder() / "anna.dk7";
    std::ofstream(ret) << "x";
    start({kit::pathText(ret)});

    EXPECT_EQ(boxes(), (std::vector<std::string>{"En ny version har upptäc", "Ditt arbete med ditt sen",
                                                 "OBS! Detta program finns"}));
    EXPECT_EQ(answerer.questions()[0].text,
              "En ny version har upptäckts. Veltoran 2007.3 uppdateras nu till version 2007.4");
    EXPECT_EQ(answerer.questions()[2].icon(), kit::mb::IconStop);
    EXPECT_EQ(answerer.pending(), 0u);
    EXPECT_EQ(w->getFileName(), "");
    EXPECT_FALSE(fileExists(left));
    EXPECT_EQ(s.getRecoveryValue(999999, "backupFil"), "");

    EXPECT_FALSE(fs::exists(oldItem));
    EXPECT_TRUE(fs::exists(kit::desktop::ProgramGroups::itemFile("Malmqvistdata", "Veltoran 2007")));
    EXPECT_EQ(s.getString("programInformation\\versionsId"), "2007.4");
    EXPECT_EQ(s.getInt("versionshantering\\nummer"), 18);
    EXPECT_EQ(w->printerDisplay()->deviceName(), "Hemma");
    // Stored minimised with a rectangle: the window comes minimised.
    EXPECT_TRUE(w->isMinimized());
}

TEST_F(FrameInitTest, PrinterOfTheStartTable)
{
    const struct {
        const char* stored;
        const char* device;
    } cases[] = {
        {"Kontor,cups,file:", "Kontor"}, {"kontor,CUPS,file:", "Kontor"}, {"Kontor,cups,ipp://annan", "Hemma"},
        {"Borta,cups,file:", "Hemma"},   {"Kontor", "Hemma"},            {"", "Hemma"},
    };
    for (const auto& c : cases) {
        CFrameSettings("2007").setString("utskrift\\skrivare", c.stored);
        start();
        ASSERT_NE(w->printerDisplay(), nullptr) << c.stored;
        EXPECT_EQ(w->printerDisplay()->deviceName(), c.device) << c.stored;
        w.reset();
    }
    // Without any printer the display has no device, and the end stores none.
    fs::remove(spool / "queues.txt");
    std::ofstream(spool / "queues.txt") << "";
    start();
    EXPECT_FALSE(w->printerDisplay()->hasDevice());
    w.reset();
    EXPECT_EQ(CFrameSettings("2007").getString("utskrift\\skrivare"), "");
}

TEST_F(FrameInitTest, TheFramesQueriesOfItsActiveChild)
{
    start();
    kit::CommandEvent gone(13002);
    w->dispatchCommand(gone);
    w->showBackground(0);
    EXPECT_EQ(w->getActiveChildAnswering12011(), nullptr);
    EXPECT_EQ(w->getActiveChildAnswering11002(), nullptr);

    answerer.completeDialog(true);
    answerer.completeDialog(false);   // the form guide, cancelled: the main form opens
    kit::CommandEvent newReturn(691);
    w->dispatchCommand(newReturn);
    settle();
    ASSERT_NE(w->activeChild(), nullptr);
    EXPECT_EQ(w->getActiveChildAnswering12011(), nullptr);
    EXPECT_EQ(w->getActiveChildAnswering11002(), nullptr);

    w->showProjectManager();
    settle();
    ASSERT_NE(w->activeProjectManager(), nullptr);
    EXPECT_EQ(w->getActiveChildAnswering12011(), w->activeChild());

    // Popup items: enabled by a nonzero state, never checked.
    std::vector<kit::MenuItem> popup;
    UXMain::appendPopupItem(popup, 418, "Zoom 100 %", 1);
    UXMain::appendPopupItem(popup, 413, "Zoom bredd", 0);
    ASSERT_EQ(popup.size(), 2u);
    EXPECT_TRUE(popup[0].enabled);
    EXPECT_FALSE(popup[1].enabled);
    EXPECT_FALSE(popup[0].checked || popup[1].checked);
}

// The splash's picture decoded ahead on a thread of its own is the picture a direct load gives; a
// picture of another id is loaded as ever, and a decoding never taken is waited for at the end.
bool samePicture(const kit::gui::zBitmap& a, const kit::gui::zBitmap& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

TEST_F(FrameInitTest, APictureDecodedAheadIsTheOneLoaded)
{
    kit::gui::zBitmap direct;
    ASSERT_TRUE(direct.loadResource(364));
    kit::gui::prefetchBitmapResource(364);
    kit::gui::zBitmap other;
    ASSERT_TRUE(other.loadResource(479));
    kit::gui::zBitmap prefetched;
    ASSERT_TRUE(prefetched.loadResource(364));
    EXPECT_TRUE(samePicture(prefetched, direct));
    kit::gui::zBitmap again;
    ASSERT_TRUE(again.loadResource(364));
    EXPECT_TRUE(samePicture(again, direct));
    kit::gui::prefetchBitmapResource(479);
    kit::gui::finishBitmapPrefetch();
    kit::gui::zBitmap afterEnd;
    ASSERT_TRUE(afterEnd.loadResource(479));
    EXPECT_TRUE(samePicture(afterEnd, other));
    EXPECT_FALSE(samePicture(afterEnd, direct));
}

TEST_F(FrameInitTest, TheFrameReachesTheProgramsOwnOperations)
{
    start();
    UXMain& frame = *w;
    // Texts and flags of this program, its command-line switch, and its engine made through the
    // frame's factory at start.
    EXPECT_EQ(frame.getApplicationText(7), "2007.4");
    EXPECT_EQ(frame.getApplicationFlag(16), 364);
    EXPECT_EQ(frame.getApplicationFlag(10), 737);
    EXPECT_EQ(frame.getApplicationFlag(22), 900);
    EXPECT_FALSE(frame.handleCommandLineOption("/x", RWCString()));
    EXPECT_NE(dynamic_cast<CVTSaveRetrieveEngine*>(frame.engine()), nullptr);
    std::unique_ptr<CSaveRetrieveEngine> made(frame.createSaveRetrieveEngine());
    EXPECT_NE(dynamic_cast<CVTSaveRetrieveEngine*>(made.get()), nullptr);
}

} // namespace
