// The client manager over programs of the family registered in a fresh store: this program
// ("veltoran") for 2007 and 2006 and the portfolio program ("trulsig") for 2007, with data folders of
// returns saved by several versions.

#include "clients/ClientManagerDialog.h"

#include "clients/ClientLists.h"
#include "clients/ClientScanner.h"
#include "clients/ClientTables.h"
#include "clients/ProgramFolders.h"
#include "core/Files.h"
#include "core/Settings.h"
#include "document/DocumentLock.h"
#include "document/PrivatePart.h"
#include "document/PublicPart.h"
#include "document/SaveRetrieveEngine.h"
#include "forms/model/FormLists.h"
#include "kit/archive/Archive.h"
#include "kit/gui/Controls.h"
#include "kit/gui/Frame.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/win/Paths.h"
#include "tests/clients/SpoolFolder.h"
#include "kit/win/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using kit::DialogProbe;
namespace fs = std::filesystem;

namespace {

void registerValue(const RWCString& path, const RWCString& value)
{
    ASSERT_TRUE(kit::Registry::setValue(kit::RegRoot::currentUser, "software\\malmqvistdata\\" + path, value));
}

// A store of the family: program-year key, executable, display name, program and data folder.
void registerProgram(const RWCString& key, const RWCString& exe, const RWCString& name, const RWCString& programFolder,
                     const RWCString& dataFolder)
{
    registerValue(key + "\\programInformation\\exeFilensNamn", exe);
    if (!name.isNull())
        registerValue(key + "\\programInformation\\programNamn", name);
    registerValue(key + "\\mappar\\program", programFolder);
    registerValue(key + "\\mappar\\data", dataFolder);
}

class ClientManagerTest : public kit::gui::testing::GuiTest {
protected:
    fs::path home = std::getenv("HOME");

    ClientManagerTest()
    {
        // An executable of this program in its install folder, and one of the portfolio program
        // that is no program (no execute bit).
        write(home / "program" / "veltoran", "#!/bin/sh\n");
        fs::permissions(home / "program" / "veltoran", fs::perms::owner_all);
        write(home / "trulsigprog" / "trulsig.exe", "");
        fs::create_directories(home / "fenmarke");

        registerProgram("veltoran2007", "veltoran", "Veltoran", "c:\\program", "c:\\dekl2007");
        registerProgram("trulsig2007", "trulsig.exe", "Trulsig", "c:\\trulsigprog", "c:\\trulsig2007");
        registerProgram("fenmarke2007", "fenmarke.exe", "Fenmarken", "c:\\fenmarke", "c:\\fenmarke");
        registerProgram("veltoran2006", "VELTORAN", "", "c:\\program", "c:\\dekl2006");

        settings.setProgramKey("veltoran");
        settings.buildPaths();

        saveReturn("c:\\dekl2007\\berg.dk7", CPublicPart("veltoran", 20074, 18), "Berg Anna", "19600101-1234", "30");
        saveReturn("c:\\dekl2007\\alm.dk7", CPublicPart("Veltoran", 20071, 12), "Alm Bo", "19550505-5555", "4");
        saveReturn("c:\\dekl2007\\sub\\ceder.dk7", CPublicPart("veltoran", 20073, 16), "Ceder Cia", "19700707-7777", "100");
        saveReturn("c:\\dekl2007\\aktier.dk7", CPublicPart("trulsig", 20071, 1), "Alm Bo", "19550505-5555", "");
        write(home / "dekl2007" / "anteckningar.txt", "inga deklarationer");
        saveReturn("c:\\dekl2006\\alm.dk6", CPublicPart("veltoran", 20064, 18), "Alm Bo", "19550505-5555", "4");
        saveReturn("c:\\dekl2006\\berg.dk6", CPublicPart("veltoran", 20062, 10), "Berg Anna", "19600101-1234", "30");
        saveReturn("c:\\trulsig2007\\depa.dk7", CPublicPart("trulsig", 20072, 1), "Dahl Dan", "19800808-8888", "");

        setup.yearText = "2007";
        setup.versionText = "2007.4";
        setup.settings = &settings;
        setup.help = [this](int topic) { helpTopics.push_back(topic); };
        setup.status = [this](const RWCString& text) { statusTexts.push_back(text); };
        setup.progress = [this](float percent) { progressValues.push_back(percent); };
    }

    static void write(const fs::path& p, const std::string& bytes)
    {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    void saveReturn(const RWCString& path, const CPublicPart& header, const char* name, const char* number,
                    const char* customer)
    {
        CPrivatePart p;
        p.setNamn(name);
        p.setPersonalNo(number);
        p.setKundnummer(customer);
        CPublicPart h(header);
        CForm2Dlist list;
        fs::create_directories(kit::resolve(path).parent_path());
        kit::Archive a(path, "wb");
        ASSERT_EQ(writeDocumentParts(a, &h, &p, &list), 1);
        a.close();
    }
    // Runs the dialog as the runner does; `act` drives it from inside the modal run.
    void run(DKlienthanteraren& d, std::function<void(DialogProbe&)> act)
    {
        answerer.onDialog(std::move(act));
        runKlienthanteraren(d, setup);
    }
    static int command(DKlienthanteraren& d, int id)
    {
        kit::CommandEvent e(static_cast<std::uint16_t>(id));
        return d.onCommand(e);
    }
    static RWCString cell(DKlienthanteraren& d, int column, int row)
    {
        return d.table()->model()->cellText(column, row);
    }
    static std::vector<RWCString> names(DKlienthanteraren& d)
    {
        std::vector<RWCString> all;
        for (int row = 1; row <= d.table()->getRowCount(); ++row)
            all.push_back(cell(d, 2, row));
        return all;
    }
    RWCString yearSetting(const char* key) { return settings.getString(RWCString("klientHanteraren\\") + key + "2007"); }

    CSettings settings{"2007"};
    ClientManagerSetup setup;
    std::vector<int> helpTopics;
    std::vector<RWCString> statusTexts;
    std::vector<float> progressValues;
};

} // namespace

TEST_F(ClientManagerTest, YearsOfSubKeysAndTabIds)
{
    const struct {
        const char* name;
        long year;
        bool matches;
    } cases[] = {
        {"veltoran2007", 2007, true}, {"veltoran2007", 7, false},  {"trulsig98", 98, true},
        {"trulsig98", 1998, true},    {"trulsig07", 7, true},      {"trulsig07", 1907, true},
        {"trulsig07", 2007, false},   {"x2006", 2007, false},      {"7", 7, false},
        {"ab", 2007, false},          {"veltoran 2007", 2007, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyMatchesYear(c.name, c.year), c.matches) << c.name << " " << c.year;

    EXPECT_EQ(programTabId("Veltoran"), 444);
    EXPECT_EQ(programTabId("hovsater"), 461);
    EXPECT_EQ(programTabId("okand"), 0);
    EXPECT_EQ(programKeyOfTab(442), "trulsig");
    EXPECT_EQ(programKeyOfTab(443), "");
}

TEST_F(ClientManagerTest, FoldersAndTabsOfTheRegisteredPrograms)
{
    // A later store of the same program and year wins; a two-digit year is 19yy.
    fs::create_directories(home / "dekl2007b");
    registerProgram("veltoran07", "veltoran", "", "c:\\program", "c:\\gammal");
    registerProgram("veltoranB2007", "veltoran", "Veltoran B", "c:\\program", "c:\\dekl2007b");
    fs::create_directories(home / "tilder");
    fs::create_directories(home / "okand");
    registerProgram("tilder2007", "tilder.exe", "Tilder", "c:\\program", "c:\\tilder");
    registerProgram("morkul2007", "morkul.exe", "Morkul", "c:\\program", "c:\\saknas");
    registerProgram("okand2007", "okand.exe", "", "c:\\program", "c:\\okand");

    const std::vector<RWCString> keys = readProgramKeys(settings);
    ASSERT_GE(keys.size(), 9u);
    EXPECT_NE(std::find(keys.begin(), keys.end(), RWCString("veltoranB2007")), keys.end());

    const ProgramFolder own = findProgramDataFolder(settings, keys, "Veltoran", 2007);
    EXPECT_TRUE(own.found);
    EXPECT_EQ(own.dataFolder, getFullPath("c:\\dekl2007b"));
    EXPECT_EQ(own.programPath, "c:\\program\\veltoran");
    EXPECT_EQ(findProgramDataFolder(settings, keys, "veltoran", 2006).dataFolder, getFullPath("c:\\dekl2006"));
    EXPECT_EQ(findProgramDataFolder(settings, keys, "veltoran", 1907).dataFolder, getFullPath("c:\\gammal"));
    // A program file that is no executable is never the program path: only the key is kept.
    const ProgramFolder sibling = findProgramDataFolder(settings, keys, "trulsig", 2007);
    EXPECT_EQ(sibling.dataFolder, getFullPath("c:\\trulsig2007"));
    EXPECT_EQ(sibling.programPath, "trulsig");
    EXPECT_FALSE(findProgramDataFolder(settings, keys, "pelarn", 2007).found);
    EXPECT_TRUE(findProgramDataFolder(settings, keys, "pelarn", 2007).dataFolder.isNull());

    // Tabs only with an existing data folder, never for the register program or tilder; an unknown
    // program gets id 0.
    std::vector<std::pair<int, std::string>> tabs;
    for (const ProgramTab& t : offeredProgramTabs(settings, keys, 2007))
        tabs.emplace_back(t.id, t.caption.str());
    EXPECT_EQ(tabs, (std::vector<std::pair<int, std::string>>{
                        {444, "Veltoran"}, {442, "Trulsig"}, {444, "Veltoran B"}, {0, "okand"}}));
    ASSERT_EQ(offeredProgramTabs(settings, keys, 2006).size(), 1u);
    EXPECT_EQ(offeredProgramTabs(settings, keys, 2006)[0].caption, "veltoran");
}

TEST_F(ClientManagerTest, ListsTheChosenProgramAndYearAndRescansOnlyOnAChange)
{
    settings.setInt("klientHanteraren\\sistaSorteringsAlternativ2007", 1);
    settings.setInt("mappar\\sokUnderMappar", 1);
    DKlienthanteraren d(nullptr, setup);
    run(d, [&](DialogProbe& p) {
        // This year's returns of this program, of every version, sorted by name as stored.
        EXPECT_EQ(p.caption(), "Öppna avancerat " + kit::displayPath(getFullPath("c:\\dekl2007")));
        ASSERT_EQ(d.programTabs()->count(), 2);
        EXPECT_EQ(d.programTabs()->tabText(0), "Veltoran");
        EXPECT_EQ(d.programTabs()->tabValue(1), programtab::trulsig);
        EXPECT_EQ(d.selectedProgramKey(), "veltoran");
        EXPECT_EQ(names(d), (std::vector<RWCString>{"Alm Bo", "Berg Anna", "Ceder Cia"}));
        EXPECT_EQ(d.table()->heading(2), "<Namn>");
        EXPECT_EQ(d.table()->heading(1), "Filnamn");
        EXPECT_EQ(d.programPath(), "c:\\program\\veltoran");
        EXPECT_FALSE(d.convertEnabled());
        EXPECT_FALSE(d.toolbar()->button(412)->isEnabled());
        const int scans = d.scanCount();

        // Nothing changed: no rescan.
        d.rebuildClientList();
        d.onProgramTabChanged();
        EXPECT_EQ(d.scanCount(), scans);

        // The portfolio program's tab lists its own returns; its program is no executable.
        d.programTabs()->selectValue(programtab::trulsig);
        settle();
        EXPECT_EQ(d.selectedProgramKey(), "trulsig");
        EXPECT_EQ(names(d), std::vector<RWCString>{"Dahl Dan"});
        EXPECT_EQ(d.programPath(), "trulsig");
        EXPECT_EQ(d.scanCount(), scans + 1);

        // Last year: only this program has a store of 2006, so its tab is chosen; 412 works.
        d.folderTabs()->selectValue(clientfolder::LastYear);
        settle();
        EXPECT_EQ(d.folderChoice(), clientfolder::LastYear);
        ASSERT_EQ(d.programTabs()->count(), 1);
        EXPECT_EQ(d.selectedProgramKey(), "veltoran");
        EXPECT_EQ(d.currentFolder(), getFullPath("c:\\dekl2006"));
        EXPECT_EQ(names(d), (std::vector<RWCString>{"Alm Bo", "Berg Anna"}));
        EXPECT_TRUE(d.convertEnabled());
        EXPECT_TRUE(d.toolbar()->button(412)->isEnabled());

        // An own folder the person does not pick: none, so an empty list whose headings keep the
        // sort mark; the caption stays.
        answerer.pickFolder(std::nullopt);
        d.folderTabs()->selectValue(clientfolder::OwnFolder);
        settle();
        EXPECT_EQ(d.folderChoice(), clientfolder::OwnFolder);
        EXPECT_EQ(d.table()->getRowCount(), 0);
        EXPECT_EQ(d.table()->rows(), 20);
        EXPECT_EQ(d.table()->heading(2), "<Namn>");
        EXPECT_EQ(p.caption(), "Öppna avancerat " + kit::displayPath(getFullPath("c:\\dekl2006")));
        EXPECT_FALSE(d.convertEnabled());

        // Picking this year's folder as the own folder lists it again.
        answerer.pickFolder(kit::displayPath(getFullPath("c:\\dekl2007")));
        d.onFolderTabChanged();
        EXPECT_EQ(d.ownFolder(), getFullPath("c:\\dekl2007"));
        EXPECT_EQ(d.table()->getRowCount(), 3);
        p.press(2);
    });
    EXPECT_EQ(d.confirmed(), 0);
    // Written on cancel too.
    EXPECT_EQ(yearSetting("arende"), "veltoran");
    EXPECT_EQ(yearSetting("egenMapp"), getFullPath("c:\\dekl2007"));
    EXPECT_EQ(yearSetting("sistaSorteringsAlternativ"), "1");
    for (int c = 1; c <= 5; ++c)
        EXPECT_GT(settings.getInt("klientHanteraren\\kolumnvidd" + RWCString(std::to_string(c))), 0) << c;
}

TEST_F(ClientManagerTest, TheStoredProgramAndWidthsComeBackAndAProgramNoLongerOfferedFallsBack)
{
    settings.setString("klientHanteraren\\arende2007", "trulsig");
    settings.setInt("klientHanteraren\\kolumnvidd2", 222);
    settings.setString("klientHanteraren\\sistaSokOrd2007", "berg");
    {
        DKlienthanteraren d(nullptr, setup);
        run(d, [&](DialogProbe& p) {
            EXPECT_EQ(d.selectedProgramKey(), "trulsig");
            EXPECT_EQ(d.table()->columnWidth(2), 222);
            EXPECT_EQ(d.sortCode(), 0);
            EXPECT_EQ(d.table()->heading(1), "<Filnamn>");
            p.press(2);
        });
    }
    EXPECT_EQ(settings.getInt("klientHanteraren\\kolumnvidd2"), 222);
    EXPECT_EQ(yearSetting("sistaSokOrd"), "berg");

    settings.setString("klientHanteraren\\arende2007", "pelarn");
    DKlienthanteraren d(nullptr, setup);
    run(d, [&](DialogProbe& p) {
        EXPECT_EQ(d.selectedProgramKey(), "veltoran");
        p.press(2);
    });
}

TEST_F(ClientManagerTest, CommandsRowsAndTheEmptySelection)
{
    settings.setInt("mappar\\sokUnderMappar", 1);
    DKlienthanteraren d(nullptr, setup);
    run(d, [&](DialogProbe& p) {
        // Row commands stay within the list.
        EXPECT_EQ(command(d, 408), 1);
        EXPECT_EQ(d.table()->currentRow(), 1);
        command(d, 404);
        EXPECT_EQ(d.table()->currentRow(), 1);
        command(d, 405);
        EXPECT_EQ(d.table()->currentRow(), 2);
        command(d, 407);
        EXPECT_EQ(d.table()->currentRow(), 3);
        command(d, 405);
        EXPECT_EQ(d.table()->currentRow(), 3);

        // Sorting keeps the row number, not the entry.
        EXPECT_EQ(d.getSelectedFile(), getFullPath("c:\\dekl2007\\sub") + "\\ceder.dk7");
        command(d, 490); // customer number: 4, 30, 100
        EXPECT_EQ(d.table()->currentRow(), 3);
        EXPECT_EQ(cell(d, 4, 3), "100");
        command(d, 488);
        EXPECT_EQ(d.table()->heading(2), "<Namn>");
        EXPECT_EQ(d.table()->heading(4), "Kundnummer");
        command(d, 500);
        EXPECT_EQ(d.sortCode(), clientcol::fileDate);
        EXPECT_EQ(d.table()->heading(5), "<Fildatum>");
        command(d, 487);
        EXPECT_EQ(cell(d, 1, 1), "alm.dk7");
        EXPECT_TRUE(d.table()->model()->cell(1, 1)->hasBackground());
        EXPECT_FALSE(d.table()->model()->cell(1, 2)->hasBackground());

        // Help, and an id that is no command of the dialog.
        command(d, 406);
        EXPECT_EQ(helpTopics, std::vector<int>{1053});
        EXPECT_EQ(command(d, 4711), 0);

        // Open and import need a current row: an empty list has none.
        answerer.pickFolder(std::nullopt);
        d.folderTabs()->selectValue(clientfolder::OwnFolder);
        settle();
        ASSERT_EQ(d.table()->getRowCount(), 0);
        for (int ask : {DKlienthanteraren::openButtonId, clientcmd::open, 409, clientcmd::import}) {
            answerer.answer(kit::mb::IdOk, "Ingen klient är markerad.");
            command(d, ask);
            EXPECT_FALSE(p.closed());
        }
        p.press(2);
    });
    EXPECT_EQ(answerer.pending(), 0u);
    EXPECT_EQ(answerer.questions().back().caption, "Veltoran");
    EXPECT_EQ(answerer.questions().back().icon(), kit::mb::IconInformation);
    EXPECT_EQ(d.confirmed(), 0);
}

TEST_F(ClientManagerTest, AfterClosingTheReturnIsOpenedOrImported)
{
    std::vector<std::string> calls;
    setup.openInProgram = [&](const RWCString& program, const RWCString& file) {
        calls.push_back("open " + program.str() + " " + file.str());
    };
    setup.importSiblingFile = [&](const RWCString& program, const RWCString& file) {
        calls.push_back("import " + program.str() + " " + file.str());
    };
    const std::string alm = (getFullPath("c:\\dekl2007") + "\\alm.dk7").str();
    {
        DKlienthanteraren d(nullptr, setup);
        run(d, [&](DialogProbe& p) {
            command(d, 408);
            p.press(DKlienthanteraren::openButtonId);
        });
        EXPECT_EQ(d.importRequested(), 0);
    }
    {
        DKlienthanteraren d(nullptr, setup);
        run(d, [&](DialogProbe&) {
            command(d, 408);
            command(d, 409);
        });
        EXPECT_EQ(d.importRequested(), 1);
    }
    {
        DKlienthanteraren d(nullptr, setup);
        run(d, [&](DialogProbe& p) {
            d.programTabs()->selectValue(programtab::trulsig);
            settle();
            command(d, 408);
            p.press(DKlienthanteraren::openButtonId);
        });
    }
    {
        DKlienthanteraren d(nullptr, setup);
        run(d, [&](DialogProbe& p) {
            command(d, 408);
            p.press(2);
        });
    }
    const std::string depa = (getFullPath("c:\\trulsig2007") + "\\depa.dk7").str();
    EXPECT_EQ(calls, (std::vector<std::string>{"open c:\\program\\veltoran " + alm, "import c:\\program\\veltoran " + alm,
                                               "open trulsig " + depa}));
}

TEST_F(ClientManagerTest, DeleteAsksAndMovesOnlyAnUnlockedReturnToTheTrash)
{
    const fs::path folder = home / "dekl2007";
    const RWCString alm = getFullPath("c:\\dekl2007") + "\\alm.dk7";
    const RWCString berg = getFullPath("c:\\dekl2007") + "\\berg.dk7";
    DocumentLock openElsewhere(berg);
    ASSERT_EQ(openElsewhere.probe(), DocumentLock::State::free);
    DKlienthanteraren d(nullptr, setup);
    run(d, [&](DialogProbe& p) {
        ASSERT_EQ(d.table()->getRowCount(), 2); // alm, berg (no sub-folders)
        answerer.answer(kit::mb::IdNo, "Är du säker på att du vill ta bort " + kit::displayPath(alm) + "?");
        command(d, 408);
        command(d, 400);
        EXPECT_TRUE(fs::exists(folder / "alm.dk7"));

        // A return open in a run: locked.
        answerer.answer(kit::mb::IdYes);
        answerer.answer(kit::mb::IdOk, "Filen " + kit::displayPath(berg) + " låst (kan vara öppnad redan eller låst av annan användare).");
        command(d, 407);
        command(d, 480);
        EXPECT_TRUE(fs::exists(folder / "berg.dk7"));
        openElsewhere.release();

        // A read-only mark: locked too, whoever the user is.
        fs::permissions(folder / "berg.dk7", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        answerer.answer(kit::mb::IdYes);
        answerer.answer(kit::mb::IdOk, "låst (kan vara öppnad redan");
        command(d, 400);
        EXPECT_TRUE(fs::exists(folder / "berg.dk7"));
        fs::permissions(folder / "berg.dk7", fs::perms::owner_write, fs::perm_options::add);

        // Gone meanwhile.
        fs::rename(folder / "berg.dk7", home / "berg.dk7");
        answerer.answer(kit::mb::IdYes);
        answerer.answer(kit::mb::IdOk, "Filen " + kit::displayPath(berg) + " finns inte.");
        command(d, 400);
        fs::rename(home / "berg.dk7", folder / "berg.dk7");

        // Moved to the trash: the row goes, no lock file stays behind.
        answerer.answer(kit::mb::IdYes);
        command(d, 408);
        command(d, 400);
        EXPECT_FALSE(fs::exists(folder / "alm.dk7"));
        EXPECT_FALSE(fs::exists(folder / "alm.dk7.lck"));
        EXPECT_TRUE(fs::exists(home / ".local" / "share" / "Trash" / "files" / "alm.dk7") ||
                    fs::exists(fs::path(std::getenv("XDG_DATA_HOME")) / "Trash" / "files" / "alm.dk7"));
        ASSERT_EQ(d.table()->getRowCount(), 1);
        EXPECT_EQ(cell(d, 1, 1), "berg.dk7");
        p.press(2);
    });
    EXPECT_EQ(answerer.pending(), 0u);
    EXPECT_EQ(answerer.sounds().size(), 5u);
}

TEST_F(ClientManagerTest, ConvertingLastYearNamesWhatWasNotConverted)
{
    std::vector<std::pair<std::string, std::string>> converted;
    setup.convertIntoFolder = [&](const RWCString& file, const RWCString& folder) {
        converted.emplace_back(file.str(), folder.str());
        return file.index("berg") != RW_NPOS ? 0 : 1;
    };
    setup.startInThisYear = false;
    DKlienthanteraren d(nullptr, setup);
    run(d, [&](DialogProbe& p) {
        // Started in last year's folder; 412 works there for this program only.
        ASSERT_EQ(d.folderChoice(), clientfolder::LastYear);
        ASSERT_TRUE(d.convertEnabled());
        statusTexts.clear();
        progressValues.clear();
        EXPECT_EQ(command(d, 412), 1);
        p.press(2);
    });
    const RWCString alm = getFullPath("c:\\dekl2006") + "\\alm.dk6";
    const RWCString berg = getFullPath("c:\\dekl2006") + "\\berg.dk6";
    const std::string target = getFullPath("c:\\dekl2007").str();
    EXPECT_EQ(converted, (std::vector<std::pair<std::string, std::string>>{{alm.str(), target}, {berg.str(), target}}));
    EXPECT_EQ(statusTexts, (std::vector<RWCString>{"Läser klient " + kit::displayPath(alm),
                                                   "Kunde inte konvertera " + kit::displayPath(berg),
                                                   "Konverteringen är klar, 1 deklaration kunde inte konverteras"}));
    EXPECT_EQ(progressValues, (std::vector<float>{50.0f, 100.0f, 0.0f}));

    // This year's folder: nothing is converted.
    converted.clear();
    setup.startInThisYear = true;
    DKlienthanteraren thisYear(nullptr, setup);
    run(thisYear, [&](DialogProbe& p) {
        EXPECT_EQ(command(thisYear, 412), 0);
        p.press(2);
    });
    EXPECT_TRUE(converted.empty());
}

TEST_F(ClientManagerTest, PrintingSendsTheListToThePrinter)
{
    const SpoolFolder spool(home / "spool");
    {
        DKlienthanteraren d(nullptr, setup);
        run(d, [&](DialogProbe& p) {
            d.toolbar()->button(401)->click();
            settle();
            command(d, 486);
            settle();
            p.press(2);
        });
    }
    settle();
    const auto jobs = spool.jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].title, "Utskrift Veltoran");
}

TEST_F(ClientManagerTest, SearchGoesToTheFirstMatchAndTheWordIsKeptForTheYear)
{
    auto search = [](int radio, const char* text, int button) {
        return [=](DialogProbe& p) {
            p.check(radio, true);
            p.focus(324);
            p.key("Ctrl+A");
            p.type(text);
            p.press(button);
        };
    };
    DKlienthanteraren d(nullptr, setup);
    run(d, [&](DialogProbe& p) {
        answerer.onDialog(search(391, "berg", 1));
        EXPECT_EQ(command(d, 403), 1);
        EXPECT_EQ(d.table()->currentRow(), 2);
        EXPECT_EQ(helpTopics, std::vector<int>{});
        answerer.onDialog(search(391, "berg", 351));
        answerer.answer(kit::mb::IdOk, "Kan inte hitta sökordet berg.");
        command(d, 485);
        EXPECT_EQ(d.table()->currentRow(), 2);
        p.press(2);
    });
    EXPECT_EQ(answerer.pending(), 0u);
    EXPECT_EQ(yearSetting("sistaSokOrd"), "berg");
    EXPECT_EQ(yearSetting("sistaSokAlternativ"), "1");
    EXPECT_EQ(yearSetting("sistaHittadRad"), "2");
}
