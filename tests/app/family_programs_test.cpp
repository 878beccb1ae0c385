// The main window among the other programs of the family, with the test program of the family
// ("trulsig", tests/app/family) registered in the maker's registry key: switching to it starts it
// once and then brings it forward with the open client, files go to the program they belong to, the
// folder checks, the program items' states, and the frame's answers to other programs' messages.

#include "tests/app/FamilyRegister.h"
#include "tests/app/MainWindowFixture.h"

#include "app/NoteWindow.h"
#include "clients/ClientDatabase.h"
#include "core/Files.h"
#include "core/Settings.h"
#include "document/PrivatePart.h"
#include "document/SaveRetrieveEngine.h"
#include "forms/window/FormExterior.h"
#include "kit/db/testing/PgTestServer.h"
#include "kit/desktop/Process.h"
#include "kit/gui/Display.h"
#include "kit/gui/ResourceScript.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/ipc/Ipc.h"
#include "kit/print/PrinterDisplay.h"
#include "kit/print/Spooler.h"
#include "kit/win/Files.h"
#include "kit/win/Registry.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kTrulsigClass = "TrulsigMain";
constexpr const char* kClient = "640823-3234";

std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += digits[(static_cast<unsigned char>(c) >> 4) & 15];
        out += digits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

void setRegistry(const RWCString& path, const RWCString& value)
{
    ASSERT_TRUE(kit::Registry::setValue(kit::RegRoot::currentUser, "software\\malmqvistdata\\" + path, value));
}

class FamilyProgramsTest : public MainWindowTest {
protected:
    FamilyProgramsTest()
    {
        log_ = kit::folders().homeFolder() / "family.log";
        ::setenv("VT_FAMILY_LOG", log_.c_str(), 1);
        ::unsetenv("VT_FAMILY_MODAL");
    }
    ~FamilyProgramsTest() override
    {
        for (auto& p : kit::ipc::findPeers(kTrulsigClass))
            p.requestClose();
        for (int i = 0; i < 250 && kit::ipc::anotherInstanceRunning(kTrulsigClass); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::unsetenv("VT_FAMILY_LOG");
        ::unsetenv("VT_FAMILY_MODAL");
    }

    // The test program registered as "trulsig" of 2007, installed in its build folder.
    static RWCString registerTrulsig()
    {
        setRegistry("trulsig2007\\mappar\\program", kit::pathText(VT_FAMILY_DIR));
        setRegistry("trulsig2007\\programInformation\\exeFilensNamn", "trulsig");
        setRegistry("trulsig2007\\programInformation\\klassNamn", kTrulsigClass);
        return kit::pathText(fs::path(VT_FAMILY_DIR) / "trulsig");
    }
    std::vector<std::string> logLines() const
    {
        std::vector<std::string> lines;
        std::ifstream in(log_);
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }
    // Serves this process's endpoint and the loop until the condition holds, at most 5 s.
    bool waitUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 500; ++i) {
            if (done())
                return true;
            kit::ipc::pump(10);
            settle();
        }
        return done();
    }
    // A saved return of the client in the documents folder; the window's return is a new one.
    RWCString savedReturn(const char* name, const char* personalNo)
    {
        return saveNewReturn(name, [&](CPrivatePart& p) {
            p.setPersonalNo(personalNo);
            p.setKommunicera(1);
        });
    }
    int copyData(std::uint32_t kind, const std::string& bytes)
    {
        kit::ipc::CopyData data{kind, RWCString(bytes)};
        kit::Message m(kit::msg::CopyData, 0, reinterpret_cast<std::intptr_t>(&data));
        return w->handleMessage(m);
    }
    std::string record430(const char* number, const RWCString& key) const
    {
        return familyClientRecord(number, key);
    }
    RWCString ownKey() const { return w->settings()->getProgramKey(); }
    bool asked(const char* part) const
    {
        for (const auto& q : answerer.questions())
            if (q.text.contains(part))
                return true;
        return false;
    }

    fs::path log_;
};

TEST(FamilyClientRecord, NumberAndKeyAtTheirPlacesWithZerosElsewhere)
{
    const std::string r = familyClientRecord("19640823-3234", "fenmarke");
    ASSERT_EQ(r.size(), 35u);
    EXPECT_EQ(r.substr(0, 13), "19640823-3234");
    EXPECT_EQ(r.substr(15, 8), "fenmarke");
    for (const std::size_t i : {13u, 14u, 23u, 30u, 34u})
        EXPECT_EQ(r[i], '\0') << i;
    // The record holds at most 14 characters of number and 19 of key; longer ones are not cut.
    EXPECT_EQ(familyClientRecord("19640823-32345", "trulsig").size(), 35u);
    EXPECT_TRUE(familyClientRecord("19640823-323456", "trulsig").empty());
    EXPECT_TRUE(familyClientRecord("1", "abcdefghijklmnopqrst").empty());
}

TEST_F(FamilyProgramsTest, CtrlFourStartsTheProgramOnceThenBringsItForwardWithTheOpenClient)
{
    registerTrulsig();
    command(691);
    w->privatePart().setPersonalNo(kClient);
    kit::gui::testing::pressKey(*w, '4', true);
    ASSERT_TRUE(waitUntil([&] { return logLines().size() >= 2; }));
    const auto first = kit::ipc::runningInstances(kTrulsigClass);
    ASSERT_EQ(first.size(), 1u);
    const std::string sent = "430 " + hex(familyClientRecord(kClient, "trulsig"));
    EXPECT_EQ(logLines(), (std::vector<std::string>{"raise", sent}));

    // A second switch raises the running program: no second process.
    kit::gui::testing::pressKey(*w, '4', true);
    ASSERT_TRUE(waitUntil([&] { return logLines().size() >= 4; }));
    EXPECT_EQ(kit::ipc::runningInstances(kTrulsigClass), first);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"raise", sent, "raise", sent}));
}

TEST_F(FamilyProgramsTest, WithoutAnOpenClientTheProgramIsStartedAndSentNothing)
{
    const RWCString exe = registerTrulsig();
    EXPECT_FALSE(w->engine()->startProgram("trulsig"));
    EXPECT_TRUE(kit::ipc::findPeers(kTrulsigClass).empty());
    command(442);
    ASSERT_TRUE(waitUntil([&] { return !logLines().empty(); }));
    EXPECT_EQ(logLines(), std::vector<std::string>{"raise"});

    // A file that exists goes to it as record 428; a missing one is not sent.
    const RWCString file = savedReturn("anna.dk7", kClient);
    w->engine()->openInProgram(exe, file);
    w->engine()->openInProgram(exe, folder + "\\saknas.dk7");
    ASSERT_TRUE(waitUntil([&] { return logLines().size() >= 4; }));
    EXPECT_EQ(logLines(), (std::vector<std::string>{"raise", "raise", "428 " + file.str(), "raise"}));
}

TEST_F(FamilyProgramsTest, AProgramShowingADialogIsRaisedAndSentNothing)
{
    const RWCString exe = registerTrulsig();
    const auto running = kit::Process::start(exe, {}, {{"VT_FAMILY_MODAL", "1"}});
    ASSERT_TRUE(running);
    ASSERT_TRUE(running->waitReady(kTrulsigClass, 5000));
    const RWCString file = savedReturn("anna.dk7", kClient);
    command(691);
    w->privatePart().setPersonalNo(kClient);
    EXPECT_FALSE(w->engine()->startProgram("trulsig"));
    w->engine()->openInProgram(exe, file);
    ASSERT_TRUE(waitUntil([&] { return logLines().size() >= 2; }));
    EXPECT_EQ(logLines(), (std::vector<std::string>{"raise", "raise"}));
    EXPECT_EQ(kit::ipc::runningInstances(kTrulsigClass).size(), 1u);
}

TEST_F(FamilyProgramsTest, OpenInProgramOpensHereAfterTheSaveQuestionOrHandsOnlyAddressesAndDocumentsToTheDesktop)
{
    const RWCString file = savedReturn("anna.dk7", kClient);
    const RWCString own = kit::pathText(kit::folders().executable());
    command(691);
    *w->getModifiedFlag() = 1;
    // This program's own path: the save question first, then the file is the open return.
    answerer.answer(kit::mb::IdNo, "spara");
    w->engine()->openInProgram(own, file);
    EXPECT_EQ(w->getFileName(), file);
    // No file, or one that is not there: no question, nothing opened.
    *w->getModifiedFlag() = 1;
    answerer.clearRecords();
    w->engine()->openInProgram(own, "");
    w->engine()->openInProgram(own, folder + "\\saknas.dk7");
    EXPECT_TRUE(answerer.questions().empty());
    EXPECT_EQ(w->getFileName(), file);
    *w->getModifiedFlag() = 0;

    // An empty program: web and mail addresses and documents reach the desktop; programs, file:
    // addresses and missing files do not.
    const fs::path script = kit::folders().homeFolder() / "skript";
    std::ofstream(script) << "#!/bin/sh\n";
    fs::permissions(script, fs::perms::owner_all);
    const fs::path pdf = kit::folders().homeFolder() / "manual.pdf";
    std::ofstream(pdf) << "%PDF-1.4\n";
    for (const RWCString& target : {RWCString("https://www.example.se/partner"), RWCString("mailto:info@example.se"),
                                    kit::pathText(pdf), kit::pathText(script), RWCString("file:///etc/passwd"),
                                    RWCString(""), folder + "\\saknas.pdf"})
        w->engine()->openInProgram("", target);
    ASSERT_EQ(answerer.desktopRequests().size(), 3u);
    EXPECT_EQ(answerer.desktopRequests()[0].kind, kit::DesktopRequest::OpenUrl);
    EXPECT_EQ(answerer.desktopRequests()[1].kind, kit::DesktopRequest::OpenUrl);
    EXPECT_EQ(answerer.desktopRequests()[2].kind, kit::DesktopRequest::OpenDocument);

    // Command 461: the partner address of the shared settings.
    w->settings()->setKvistbergAdress("https://partner.example.se/");
    command(461);
    ASSERT_EQ(answerer.desktopRequests().size(), 4u);
    EXPECT_EQ(answerer.desktopRequests()[3].target, "https://partner.example.se/");
}

TEST_F(FamilyProgramsTest, TheClientRegisterItemSaysWhyItCannotStartWhereTheProgramIsMissing)
{
    command(897);
    ASSERT_EQ(answerer.questions().size(), 1u);
    EXPECT_EQ(answerer.questions()[0].text, "Fenmarken kan inte startas eftersom programmet inte är installerat.");
    EXPECT_EQ(answerer.questions()[0].icon(), kit::mb::IconInformation);
    EXPECT_TRUE(answerer.desktopRequests().empty());
}

TEST_F(FamilyProgramsTest, FoldersAreCheckedAsFullPathsBeforeTheyAreStored)
{
    fs::create_directories(kit::folders().homeFolder() / "returns");
    CSaveRetrieveEngine& e = *w->engine();
    EXPECT_TRUE(e.checkAndStoreFolder("mappar\\export", "C:\\Returns\\"));
    EXPECT_EQ(w->settings()->getString("mappar\\export"), "c:\\returns");
    EXPECT_TRUE(e.checkAndStoreDataFolder("C:\\Returns"));
    EXPECT_EQ(w->settings()->getString("mappar\\data"), "c:\\returns");
    EXPECT_TRUE(e.checkAndStoreSieFolder("c:\\RETURNS\\"));
    EXPECT_EQ(w->settings()->getString("mappar\\sie"), "c:\\returns");
    EXPECT_TRUE(answerer.questions().empty());

    const RWCString program = kit::pathText(kit::folders().programFolder());
    const RWCString shownProgram = kit::displayPath(getFullPath(program));
    const RWCString missing = "c:\\saknas";
    const RWCString shownMissing = kit::displayPath(missing);
    const struct {
        std::function<bool()> check;
        RWCString text;
    } refused[] = {
        {[&] { return e.checkAndStoreFolder("mappar\\export", program); },
         "Mappen " + shownProgram + " som du har angett får inte vara detsamma som program mappen."},
        {[&] { return e.checkAndStoreDataFolder(program); },
         "Mappen " + shownProgram + " som du har angett för dina Deklarationer  får inte vara detsamma som program mappen."},
        {[&] { return e.checkAndStoreSieFolder(program); },
         "Mappen " + shownProgram + " som du har angett för dina SIE filer får inte vara detsamma som program mappen."},
        {[&] { return e.checkAndStoreFolder("mappar\\export", missing); },
         "Mappen " + shownMissing + " som du har angett finns inte."},
        {[&] { return e.checkAndStoreDataFolder(missing); },
         "Mappen " + shownMissing + " som du har angett för dina Deklarationer finns inte."},
        {[&] { return e.checkAndStoreSieFolder(missing); },
         "Mappen " + shownMissing + " som du har angett för dina SIE filer finns inte."},
    };
    for (const auto& r : refused) {
        answerer.clearRecords();
        EXPECT_FALSE(r.check());
        ASSERT_EQ(answerer.questions().size(), 1u) << r.text.str();
        EXPECT_EQ(answerer.questions()[0].text, r.text);
        EXPECT_EQ(answerer.questions()[0].icon(), kit::mb::IconExclamation);
    }
    EXPECT_EQ(w->settings()->getString("mappar\\export"), "c:\\returns");
    EXPECT_EQ(w->settings()->getString("mappar\\sie"), "c:\\returns");
}

TEST_F(FamilyProgramsTest, ProgramItemsFollowTheRegisteredProgramsWithAnExecutable)
{
    const fs::path installed = kit::folders().homeFolder() / "program";
    fs::create_directories(installed);
    std::ofstream(installed / "veltoran") << "x";
    const auto install = [&](const char* store, const char* exe) {
        setRegistry(RWCString(store) + "\\mappar\\program", kit::pathText(installed));
        setRegistry(RWCString(store) + "\\programInformation\\exeFilensNamn", exe);
    };
    const auto states = [&] {
        w->onMenuInit();
        std::string s;
        for (const int c : {444, 442, 445, 461})
            s += std::string(w->menu()->isEnabled(c) ? "E" : "-") + (w->menu()->isChecked(c) ? "C" : "-");
        return s;
    };
    // Each item carries its picture.
    std::function<int(const std::vector<kit::gui::res::MenuItemDef>&, int)> bitmapOf =
        [&](const std::vector<kit::gui::res::MenuItemDef>& items, int id) {
            for (const auto& i : items) {
                if (i.kind == kit::gui::res::MenuItemDef::Item && i.id == id)
                    return i.bitmap;
                if (const int b = bitmapOf(i.children, id))
                    return b;
            }
            return 0;
        };
    for (const auto& [command, bitmap] : {std::pair{444, 483}, {442, 481}, {445, 484}, {450, 479}, {446, 485}, {461, 497}}) {
        EXPECT_EQ(bitmapOf(w->menu()->items(), command), bitmap) << command;
        kit::gui::zBitmap picture;
        EXPECT_TRUE(picture.loadResource(bitmap)) << bitmap;
    }
    // Nothing registered: only the partner address.
    EXPECT_EQ(states(), "------EC");
    // "veltoran99" counts as this program (two digits off); "trulsig2007" without its file does not.
    install("veltoran99", "veltoran");
    install("trulsig2007", "trulsig");
    EXPECT_EQ(states(), "EC----EC");
    // Its file there: enabled and checked. A name without year digits is no program store.
    std::ofstream(installed / "trulsig") << "x";
    install("morkul", "veltoran");
    EXPECT_EQ(states(), "ECEC--EC");
    // "veltoran2007" (four digits off) is found as well, and a store whose file is gone loses its item.
    kit::Registry::deleteKey(kit::RegRoot::currentUser, "software\\malmqvistdata\\veltoran99");
    install("veltoran2007", "veltoran");
    fs::remove(installed / "trulsig");
    EXPECT_EQ(states(), "EC----EC");
}

TEST_F(FamilyProgramsTest, FrameMessages)
{
    // 11005: form, instance, page and field from the field id.
    command(691);
    kit::Message go(11005, 1, 102001010);
    EXPECT_EQ(w->handleMessage(go), 1);
    auto* win = dynamic_cast<CFormExterior*>(w->activeChild());
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getPageId(), 102001);

    // The calculator message without a form window: default processing.
    *w->getModifiedFlag() = 0;
    command(695);
    kit::Message calc(kit::gui::registerMessage("KulrixMessage"));
    EXPECT_EQ(w->handleMessage(calc), 0);

    // Close: cancelled at the save question keeps the program; other system commands are the kit's.
    command(691);
    *w->getModifiedFlag() = 1;
    answerer.answer(kit::mb::IdCancel, "spara");
    kit::Message close(kit::msg::SysCommand, kit::msg::ScClose);
    EXPECT_EQ(w->handleMessage(close), 0);
    EXPECT_FALSE(w->quitPosted());
    kit::Message minimize(kit::msg::SysCommand, 0xF020);
    EXPECT_EQ(w->handleMessage(minimize), 0);

    // End of session and settings change: the note window's when one is active.
    kit::Message end(kit::msg::EndSession, 1);
    kit::Message change(kit::msg::SettingChange);
    EXPECT_EQ(w->handleMessage(end), 0);
    EXPECT_EQ(w->handleMessage(change), 0);
    const fs::path note = kit::folders().homeFolder() / "anteckning.txt";
    std::ofstream(note) << "text";
    ASSERT_NE(w->openWordProcessorFrame(kit::pathText(note)), nullptr);
    ASSERT_NE(w->getActiveNoteWindow(), nullptr);
    EXPECT_EQ(w->handleMessage(end), 1);
    EXPECT_EQ(w->handleMessage(change), 1);

    // Close accepted.
    *w->getModifiedFlag() = 0;
    EXPECT_EQ(w->handleMessage(close), 1);
    EXPECT_TRUE(w->quitPosted());
}

TEST_F(FamilyProgramsTest, ASettingsChangeKeepsTheChosenPrinterWhileItExists)
{
    const fs::path spool = kit::folders().homeFolder() / "spool";
    fs::create_directories(spool);
    std::ofstream(spool / "queues.txt") << "Hemma;1;1;\nKontor;1;1;\n";
    kit::print::FolderSpooler spooler(spool.string());
    kit::print::Spooler* previous = kit::print::installSpooler(&spooler);

    kit::Message change(kit::msg::SettingChange);
    w->settings()->setSkrivare("Kontor");
    EXPECT_EQ(w->handleMessage(change), 0);
    ASSERT_NE(w->printerDisplay(), nullptr);
    EXPECT_EQ(w->printerDisplay()->deviceName(), "Kontor");
    // The chosen printer gone: the default. The spooler text of win.ini reads empty.
    w->settings()->setSkrivare("Borta");
    const zPrinterDisplay* before = w->printerDisplay();
    w->handleMessage(change);
    EXPECT_NE(w->printerDisplay(), before);
    EXPECT_EQ(w->printerDisplay()->deviceName(), "Hemma");
    EXPECT_EQ(w->spoolerText(), "");
    kit::print::installSpooler(previous);
}

TEST_F(FamilyProgramsTest, AReturnSentByAnotherProgramOpensAfterTheSaveQuestion)
{
    const RWCString file = savedReturn("anna.dk7", kClient);
    const RWCString other = savedReturn("bo.dk7", "550101-1234");
    command(691);
    const std::string name = file.str();

    // Cancel: the return stays as it was.
    *w->getModifiedFlag() = 1;
    answerer.answer(kit::mb::IdCancel, "spara");
    EXPECT_EQ(copyData(428, name), 1);
    EXPECT_TRUE(w->getFileName().isNull());
    // No: opened without saving.
    answerer.answer(kit::mb::IdNo, "spara");
    EXPECT_EQ(copyData(428, name), 1);
    EXPECT_EQ(w->getFileName(), file);
    // Yes: saved, then the next one opened; a name ends at a zero byte.
    *w->getModifiedFlag() = 1;
    answerer.answer(kit::mb::IdYes, "spara");
    EXPECT_EQ(copyData(428, other.str() + std::string(1, '\0') + "skräp"), 1);
    EXPECT_EQ(w->getFileName(), other);
    EXPECT_EQ(*w->getModifiedFlag(), 0);
    // A folder or a missing file asks nothing; other kinds are taken and ignored.
    answerer.clearRecords();
    EXPECT_EQ(copyData(428, folder.str()), 1);
    EXPECT_EQ(copyData(428, folder.str() + "\\saknas.dk7"), 1);
    EXPECT_EQ(copyData(429, name), 1);
    EXPECT_TRUE(answerer.questions().empty());
    EXPECT_EQ(w->getFileName(), other);

    // The same through the frame's endpoint, sent by the test program of the family.
    const RWCString exe = registerTrulsig();
    const auto sender = kit::Process::start(exe, {"--send428", w->endpointClassName(), file});
    ASSERT_TRUE(sender);
    ASSERT_TRUE(waitUntil([&] { return w->getFileName() == file; }));
}

// The client's return found in the register, on the SQLite file and on a loopback PostgreSQL.
enum class Backend { sqlite, postgres };

kit::db::testing::PgTestServer& pgServer()
{
    static kit::db::testing::PgTestServer s;
    return s;
}

class ClientRecordTest : public FamilyProgramsTest, public ::testing::WithParamInterface<Backend> {};

TEST_P(ClientRecordTest, AClientsReturnFromTheRegisterIsOfferedAndOpened)
{
    if (GetParam() == Backend::postgres) {
        ASSERT_TRUE(pgServer().running()) << pgServer().failure();
        ASSERT_TRUE(apptest::useRegisterServer(pgServer()));
    }
    // Saving records each client's return in the register.
    const RWCString anna = savedReturn("anna.dk7", kClient);
    savedReturn("bo.dk7", "550101-1234");
    fs::remove(kit::resolve(savedReturn("cilla.dk7", "450101-1111")));
    {
        CMyADODataBase db("2007");
        ASSERT_TRUE(db.locateDatabase());
        ASSERT_EQ(db.getFileName(w->getProgramName(), kClient), anna);
    }
    answerer.clearRecords();
    answerer.answer(kit::mb::IdNo, "Vill du läsa in klient: 550101-1234?");
    copyData(430, record430("550101-1234", ownKey()));
    EXPECT_TRUE(w->getFileName().isNull());
    EXPECT_EQ(answerer.questions().at(0).style, kit::mb::YesNo | kit::mb::IconStop);

    answerer.answer(kit::mb::IdYes, "Vill du läsa in klient: " + RWCString(kClient) + "?");
    copyData(430, record430(kClient, ownKey()));
    EXPECT_EQ(w->getFileName(), anna);

    // The open client, another program's record, an unknown client and a vanished file: nothing asked.
    answerer.clearRecords();
    EXPECT_EQ(copyData(430, record430(kClient, ownKey())), 1);
    EXPECT_EQ(copyData(430, record430("550101-1234", "trulsig")), 1);
    EXPECT_EQ(copyData(430, record430("111111-1111", ownKey())), 1);
    EXPECT_EQ(copyData(430, record430("450101-1111", ownKey())), 1);
    EXPECT_TRUE(answerer.questions().empty());
    EXPECT_EQ(w->getFileName(), anna);
}

INSTANTIATE_TEST_SUITE_P(Backends, ClientRecordTest, ::testing::Values(Backend::sqlite, Backend::postgres));

} // namespace
