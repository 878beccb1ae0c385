// Backing up the saved returns of this program and taking single forms and basic data from one of
// them into the open return: the backup dialog, the client manager's copy of every row, the
// import dialog and the client manager's imports, over a fresh store with this year's returns.

#include "clients/BackupCopy.h"
#include "clients/ClientFolderDialogs.h"
#include "clients/ClientManagerDialog.h"
#include "clients/ClientTables.h"
#include "core/Files.h"
#include "core/Settings.h"
#include "document/PrivatePart.h"
#include "document/PublicPart.h"
#include "document/SaveRetrieveEngine.h"
#include "forms/model/FormLists.h"
#include "forms/model/FormNumbers.h"
#include "kit/archive/Archive.h"
#include "kit/gui/Controls.h"
#include "kit/gui/Frame.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"
#include "kit/win/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

using kit::DialogProbe;
namespace fs = std::filesystem;

namespace {

struct FormAt {
    int formNo, instance, attachmentNo, series;
};

class ClientBackupTest : public kit::gui::testing::GuiTest {
protected:
    fs::path home = std::getenv("HOME");

    ClientBackupTest()
    {
        // The program folder of the build: labels name pages of its page definitions.
        ::setenv("VELTORAN_PROGRAM_DIR", VT_BIN_DIR, 1);
        kit::resetCaches();
        auto reg = [](const RWCString& path, const RWCString& value) {
            ASSERT_TRUE(kit::Registry::setValue(kit::RegRoot::currentUser, "software\\malmqvistdata\\" + path, value));
        };
        reg("veltoran2007\\programInformation\\exeFilensNamn", "veltoran");
        reg("veltoran2007\\mappar\\program", "c:\\program");
        reg("veltoran2007\\mappar\\data", "c:\\dekl2007");
        settings.setProgramKey("veltoran");
        settings.buildPaths();

        // Alm holds forms of series 1, 2 and 4; Berg only its main form in series 2.
        saveReturn("c:\\dekl2007\\alm.dk7", "Alm Bo", "19550505-5555",
                   {{form::INK1, 1, 1, 1}, {form::EGEN, 2, 4, 1}, {form::EGEN, 1, 3, 1}, {form::K4, 1, 2, 1},
                    {form::SAMINK1, 1, 1, 4}, {form::K10, 1, 1, 2}});
        saveReturn("c:\\dekl2007\\berg.dk7", "Berg Anna", "19600101-1234", {{form::INK1, 1, 1, 2}});
        saveReturn("c:\\dekl2007\\ceder.dk7", "Ceder Cia", "19700707-7777", {});
        fs::create_directories(kit::resolve("a:\\"));

        setup.yearText = "2007";
        setup.settings = &settings;
        setup.status = [this](const RWCString& text) { statusTexts.push_back(text); };
        setup.progress = [this](float percent) { progressValues.push_back(percent); };
        setup.importSingleForm = [this](const RWCString& file, int formNo, int instance) {
            imports.emplace_back(file.str(), formNo, instance);
            return importResult;
        };
    }

    ~ClientBackupTest() override
    {
        ::unsetenv("VELTORAN_PROGRAM_DIR");
        kit::resetCaches();
    }

    void saveReturn(const RWCString& path, const char* name, const char* number, const std::vector<FormAt>& forms)
    {
        CPrivatePart p;
        p.setNamn(name);
        p.setPersonalNo(number);
        CPublicPart h("veltoran", 20074, 18);
        CForm2Dlist list;
        for (const FormAt& f : forms)
            list.addForm(f.formNo, f.instance, f.attachmentNo, 0, f.series, 0);
        fs::create_directories(kit::resolve(path).parent_path());
        kit::Archive a(path, "wb");
        ASSERT_EQ(writeDocumentParts(a, &h, &p, &list), 1);
        a.close();
    }
    static RWCString dataFile(const char* name) { return getFullPath("c:\\dekl2007") + "\\" + name; }
    static fs::path diskette() { return kit::resolve("a:\\"); }
    static int command(kit::gui::zFormDialog& d, int id)
    {
        kit::CommandEvent e(static_cast<std::uint16_t>(id));
        return d.onCommand(e);
    }
    // Runs the dialog as its runner does; `act` drives it from inside the modal run.
    void run(CClientFolderDialog& d, std::function<void(DialogProbe&)> act)
    {
        answerer.onDialog(std::move(act));
        d.readSettings();
        d.prepare();
        kit::gateway().runModal(d);
    }
    static std::vector<std::string> filesIn(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The destination as measured: free bytes (none: not measurable) and its kind.
    void probe(std::function<bool(std::uint64_t&)> freeBytes, kit::VolumeKind kind)
    {
        setup.measureFreeSpace = [freeBytes](const RWCString&, std::uint64_t& bytes) { return freeBytes(bytes); };
        setup.volumeKind = [kind](const RWCString&) { return kind; };
    }

    CSettings settings{"2007"};
    ClientManagerSetup setup;
    std::vector<RWCString> statusTexts;
    std::vector<float> progressValues;
    std::vector<std::tuple<std::string, int, int>> imports;
    int importResult = 1;
};

} // namespace

TEST_F(ClientBackupTest, AFileFitsOnlyWith2048BytesToSpare)
{
    const struct {
        std::int64_t size;
        std::uint64_t free;
        bool fits;
    } cases[] = {
        {0, 2049, true}, {0, 2048, false}, {1000, 3049, true}, {1000, 3048, false}, {1000, 3047, false}, {0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(backupcopy::fits(c.size, c.free), c.fits) << c.size << " " << c.free;
}

TEST_F(ClientBackupTest, MarksAndTheMarkAllButtonNameTheNextAction)
{
    DSakerhetskopiera d(nullptr, setup);
    run(d, [&](DialogProbe& p) {
        EXPECT_EQ(p.caption(), "Säkerhetskopiera");
        EXPECT_EQ(p.text(DSakerhetskopiera::destinationTextId), "Kopiera till: " + kit::displayPath("a:\\"));
        CClientTable& t = *d.table();
        ASSERT_EQ(t.getRowCount(), 3);
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(t.model()->cellText(5, row), "X") << row;
        EXPECT_EQ(p.text(DSakerhetskopiera::markAllButtonId), "&Avmarkera alla");

        p.press(DSakerhetskopiera::markAllButtonId);
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(t.isBackupMarked(row), 0) << row;
        EXPECT_EQ(t.model()->cellText(5, 2), "");
        EXPECT_EQ(p.text(DSakerhetskopiera::markAllButtonId), "Markera alla");
        EXPECT_TRUE(d.markAllNext());
        p.press(DSakerhetskopiera::markAllButtonId);
        EXPECT_EQ(t.model()->cellText(5, 2), "X");
        EXPECT_EQ(p.text(DSakerhetskopiera::markAllButtonId), "Avmarkera alla");

        // One row by the space key's and the menu's commands, or a double click.
        t.goToRow(2);
        command(d, clientcmd::mark);
        EXPECT_EQ(t.model()->cellText(5, 2), "");
        command(d, clientcmd::unmark);
        EXPECT_EQ(t.model()->cellText(5, 2), "X");
        t.doubleClickCallback(1, 2);
        EXPECT_EQ(t.isBackupMarked(2), 0);
        command(d, clientcmd::unmarkAll);
        EXPECT_EQ(p.text(DSakerhetskopiera::markAllButtonId), "Markera alla");
        command(d, clientcmd::markAll);
        EXPECT_EQ(t.model()->cellText(5, 2), "X");
        EXPECT_FALSE(d.markAllNext());

        // Sorting by the number column; the mark column has no sort.
        command(d, clientcmd::sortNumber);
        EXPECT_EQ(t.heading(3), "<Personnummer>");
        EXPECT_EQ(t.model()->cellText(2, 1), "Alm Bo");
        p.press(2);
    });
}

TEST_F(ClientBackupTest, TheMarkedReturnsGoToTheChosenFolderAndTheRunReportsItself)
{
    fs::create_directories(home / "kopia");
    DSakerhetskopiera d(nullptr, setup);
    run(d, [&](DialogProbe& p) {
        // The folder chooser cancelled keeps the diskette; a folder picked becomes the destination.
        answerer.pickFolder(std::nullopt);
        p.press(DSakerhetskopiera::chooseButtonId);
        EXPECT_EQ(d.destination(), "a:\\");
        answerer.pickFolder((home / "kopia").string().c_str());
        p.press(DSakerhetskopiera::chooseButtonId);
        EXPECT_EQ(p.text(DSakerhetskopiera::destinationTextId), "Kopiera till: " + RWCString((home / "kopia").string().c_str()));

        d.table()->goToRow(2);
        command(d, clientcmd::mark);
        statusTexts.clear();
        answerer.answer(kit::mb::IdOk, "Kopieringen till " + RWCString((home / "kopia").string().c_str()) + " slutförd.");
        p.press(DSakerhetskopiera::actionButtonId);
        EXPECT_EQ(d.lastRun().copied, 2);
        p.press(2);
    });
    EXPECT_EQ(answerer.pending(), 0u);
    EXPECT_EQ(filesIn(home / "kopia"), (std::vector<std::string>{"alm.dk7", "ceder.dk7"}));
    EXPECT_EQ(statusTexts, (std::vector<RWCString>{"Läser klient " + kit::displayPath(dataFile("alm.dk7")),
                                                   "Läser klient " + kit::displayPath(dataFile("ceder.dk7")),
                                                   "Säkerhetskopieringen är klar"}));
    EXPECT_EQ(std::vector<float>(progressValues.end() - 3, progressValues.end()),
              (std::vector<float>{1.0f / 3.0f * 100.0f, 100.0f, 0.0f}));
}

TEST_F(ClientBackupTest, AFullDisketteIsChangedForTheSameRowOrTheRunEnds)
{
    // Too little room at first; after the diskette change there is room.
    int asked = 0;
    probe([&](std::uint64_t& b) { b = asked++ == 0 ? 100 : 1 << 30; return true; }, kit::VolumeKind::removable);
    {
        DSakerhetskopiera d(nullptr, setup);
        run(d, [&](DialogProbe& p) {
            // A return whose name changed its letter case since the list was made is still found.
            const fs::path ceder = kit::resolve(dataFile("ceder.dk7"));
            fs::rename(ceder, ceder.parent_path() / "Ceder.DK7");
            answerer.answer(kit::mb::IdOk, "Disketten är full. Byt diskett och tryck OK!");
            answerer.answer(kit::mb::IdOk, "slutförd.");
            p.press(DSakerhetskopiera::actionButtonId);
            EXPECT_EQ(d.lastRun().copied, 3);
            p.press(2);
        });
    }
    EXPECT_EQ(answerer.pending(), 0u);
    EXPECT_EQ(answerer.questions().front().buttons(), kit::mb::OkCancel);
    EXPECT_EQ(answerer.questions().front().icon(), kit::mb::IconStop);
    EXPECT_EQ(filesIn(diskette()), (std::vector<std::string>{"alm.dk7", "berg.dk7", "ceder.dk7"}));

    // No room at all: Cancel ends the run with nothing copied.
    fs::remove_all(diskette());
    fs::create_directories(diskette());
    probe([](std::uint64_t& b) { b = 0; return true; }, kit::VolumeKind::removable);
    answerer.clearRecords();
    DSakerhetskopiera d(nullptr, setup);
    run(d, [&](DialogProbe& p) {
        answerer.answer(kit::mb::IdCancel, "Disketten är full.");
        answerer.answer(kit::mb::IdOk, "slutförd.");
        p.press(DSakerhetskopiera::actionButtonId);
        EXPECT_TRUE(d.lastRun().cancelled);
        p.press(2);
    });
    EXPECT_EQ(answerer.pending(), 0u);
    EXPECT_TRUE(filesIn(diskette()).empty());
}

TEST_F(ClientBackupTest, TheRowOfAQuestionAndTheLastRowAreSelectedHoweverFastTheRunGoes)
{
    // The clock stands still, so the run selects its first row and then only what it must: the
    // row the diskette question is about (measured again after the change) and the row it ends on.
    CClientTable* table = nullptr;
    std::vector<int> rowsMeasured;
    int asked = 0;
    setup.measureFreeSpace = [&](const RWCString&, std::uint64_t& b) {
        rowsMeasured.push_back(table->currentRow());
        b = ++asked == 2 ? 100 : 1 << 30;
        return true;
    };
    setup.volumeKind = [](const RWCString&) { return kit::VolumeKind::removable; };
    DSakerhetskopiera d(nullptr, setup);
    table = d.table();
    run(d, [&](DialogProbe& p) {
        answerer.answer(kit::mb::IdOk, "Disketten är full.");
        answerer.answer(kit::mb::IdOk, "slutförd.");
        p.press(DSakerhetskopiera::actionButtonId);
        EXPECT_EQ(d.lastRun().copied, 3);
        EXPECT_EQ(d.table()->currentRow(), 3);
        int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        ASSERT_TRUE(d.table()->selection(&c1, &r1, &c2, &r2));
        EXPECT_EQ(std::vector<int>({c1, r1, c2, r2}), std::vector<int>({1, 3, 5, 3}));
        p.press(2);
    });
    EXPECT_EQ(answerer.pending(), 0u);
    EXPECT_EQ(rowsMeasured, (std::vector<int>{1, 1, 2, 2}));
}

TEST_F(ClientBackupTest, ADisketteTakes222FilesAFixedDiskAnyNumber)
{
    setup.startInThisYear = true;
    for (int i = 0; i < 220; ++i)
        saveReturn(RWCString("c:\\dekl2007\\k") + RWCString(std::to_string(1000 + i).c_str()) + ".dk7", "Klient", "", {});
    // 223 returns; space is never short.
    probe([](std::uint64_t& b) { b = 1ull << 40; return true; }, kit::VolumeKind::removable);
    {
        DSakerhetskopiera d(nullptr, setup);
        run(d, [&](DialogProbe& p) {
            answerer.answer(kit::mb::IdOk, "Disketten är full.");
            answerer.answer(kit::mb::IdOk, "slutförd.");
            p.press(DSakerhetskopiera::actionButtonId);
            EXPECT_EQ(d.lastRun().copied, 223);
            p.press(2);
        });
    }
    EXPECT_EQ(answerer.pending(), 0u);
    EXPECT_EQ(filesIn(diskette()).size(), 223u);

    // The same on a fixed disk, replacing what is there: no diskette question.
    probe([](std::uint64_t& b) { b = 1ull << 40; return true; }, kit::VolumeKind::fixed);
    answerer.clearRecords();
    answerer.answerUnscriptedBoxes(kit::mb::IdYes);
    DSakerhetskopiera d(nullptr, setup);
    run(d, [&](DialogProbe& p) {
        p.press(DSakerhetskopiera::actionButtonId);
        EXPECT_EQ(d.lastRun().copied, 223);
        p.press(2);
    });
    for (const auto& q : answerer.questions())
        EXPECT_FALSE(q.text.contains("Disketten är full")) << q.text.data();
}

TEST_F(ClientBackupTest, OverwriteQuestionVanishedReturnsAndAFailedCopy)
{
    // berg is on the diskette already; alm vanishes after the list was made.
    std::ofstream(diskette() / "berg.dk7") << "gammal";
    DSakerhetskopiera d(nullptr, setup);
    run(d, [&](DialogProbe& p) {
        fs::rename(kit::resolve(dataFile("alm.dk7")), home / "alm.dk7");
        answerer.answer(kit::mb::IdNo, "En fil med detta namn finns redan. Vill du ersätta den?");
        answerer.answer(kit::mb::IdOk, "Denna deklaration finns inte längre och kopierades inte:\n" +
                                           kit::displayPath(dataFile("alm.dk7")));
        p.press(DSakerhetskopiera::actionButtonId);
        EXPECT_EQ(d.lastRun().copied, 1);
        EXPECT_TRUE(d.lastRun().ok);

        // A destination that takes no file: the run stops at the first copy, nothing is left there.
        std::ofstream(home / "skyddad") << "";
        answerer.pickFolder((home / "skyddad").string().c_str());
        p.press(DSakerhetskopiera::chooseButtonId);
        answerer.answer(kit::mb::IdOk, "Filen kunde inte kopieras. Kontrollera om enheten är skrivskyddad.");
        p.press(DSakerhetskopiera::actionButtonId);
        EXPECT_FALSE(d.lastRun().ok);
        EXPECT_EQ(d.lastRun().copied, 0);
        p.press(2);
    });
    EXPECT_EQ(answerer.pending(), 0u);
    EXPECT_EQ(answerer.questions().back().icon(), kit::mb::IconStop);
    std::ifstream kept(diskette() / "berg.dk7");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "gammal");
    EXPECT_EQ(filesIn(diskette()), (std::vector<std::string>{"berg.dk7", "ceder.dk7"}));
    EXPECT_EQ(fs::file_size(home / "skyddad"), 0u);
}

TEST_F(ClientBackupTest, TheClientManagerCopiesEveryRowIntoThePickedFolderOrTheDiskette)
{
    // A destination that cannot be measured is simply tried.
    probe([](std::uint64_t&) { return false; }, kit::VolumeKind::unknown);
    fs::create_directories(home / "kopia");
    DKlienthanteraren d(nullptr, setup);
    answerer.onDialog([&](DialogProbe& p) {
        answerer.pickFolder((home / "kopia").string().c_str());
        answerer.answer(kit::mb::IdOk, "Kopieringen till " + RWCString((home / "kopia").string().c_str()) + " slutförd.");
        command(d, 411);
        answerer.pickFolder(std::nullopt);
        answerer.answer(kit::mb::IdOk, "Kopieringen till " + kit::displayPath("a:\\") + " slutförd.");
        d.toolbar()->button(411)->click();
        settle();
        p.press(2);
    });
    runKlienthanteraren(d, setup);
    EXPECT_EQ(answerer.pending(), 0u);
    const std::vector<std::string> all{"alm.dk7", "berg.dk7", "ceder.dk7"};
    EXPECT_EQ(filesIn(home / "kopia"), all);
    EXPECT_EQ(filesIn(diskette()), all);
    const auto& folders = answerer.requests();
    EXPECT_TRUE(std::any_of(folders.begin(), folders.end(), [](const auto& r) {
        return r.kind == kit::testing::ScriptedAnswerer::Kind::Folder && r.caption == "Ange destinationsmapp";
    }));
}

TEST_F(ClientBackupTest, FormLabelsOfTheListedSeriesInAttachmentOrder)
{
    CPublicPart h;
    CPrivatePart p;
    CForm2Dlist alm, berg;
    ASSERT_EQ(readDocumentFile(dataFile("alm.dk7"), &h, &p, &alm), 1);
    ASSERT_EQ(readDocumentFile(dataFile("berg.dk7"), &h, &p, &berg), 1);
    EXPECT_EQ(formLabelsOfSeries(alm, {1, 4}), (std::vector<RWCString>{"1", "K4", "EGEN", "Nr2-EGEN", "SAMINK1"}));
    EXPECT_EQ(formLabelsOfSeries(alm, {4, 1}), formLabelsOfSeries(alm, {1, 4}));
    EXPECT_EQ(formLabelsOfSeries(alm, {2}), std::vector<RWCString>{"K10"});
    EXPECT_TRUE(formLabelsOfSeries(berg, {1, 4}).empty());
}

TEST_F(ClientBackupTest, TheImportDialogImportsFromTheClientDoubleClicked)
{
    DImporteraEnstaka d(nullptr, setup, {1, 4});
    run(d, [&](DialogProbe& p) {
        EXPECT_EQ(p.caption(), "Import av blankett från annan deklaration");
        EXPECT_EQ(p.text(372), "1. Dubbelklicka på den klient som du vill importera ifrån.");
        ASSERT_EQ(d.table()->getRowCount(), 3);
        // Before any client is chosen there is no label.
        answerer.answer(kit::mb::IdOk, "Bilaga/blankett  finns inte.");
        p.press(DImporteraEnstaka::actionButtonId);

        d.table()->goToRow(1);
        d.table()->doubleClickCallback(1, 1);
        EXPECT_EQ(p.text(DImporteraEnstaka::chosenTextId), "Blanketter för: Alm Bo");
        EXPECT_EQ(p.text(DImporteraEnstaka::formComboId), "1");
        ASSERT_TRUE(p.select(DImporteraEnstaka::formComboId, "Nr2-EGEN"));
        // The selection moves without a double click: the form still comes from Alm.
        d.table()->goToRow(2);
        p.press(DImporteraEnstaka::actionButtonId);
        ASSERT_TRUE(p.select(DImporteraEnstaka::formComboId, "K4"));
        command(d, clientcmd::singleForms);
        EXPECT_FALSE(p.closed());

        // The engine refuses: the dialog says so and stays open.
        importResult = 0;
        answerer.answer(kit::mb::IdOk, "Kunde inte importera bilaga/blankett K4.");
        p.press(DImporteraEnstaka::actionButtonId);

        // A return without forms of the series leaves the list empty.
        d.table()->doubleClickCallback(1, 2);
        EXPECT_EQ(p.text(DImporteraEnstaka::chosenTextId), "Blanketter för: Berg Anna");
        EXPECT_TRUE(d.formLabels().empty());
        answerer.answer(kit::mb::IdOk, "Bilaga/blankett  finns inte.");
        p.press(DImporteraEnstaka::actionButtonId);
        p.press(2);
    });
    EXPECT_EQ(answerer.pending(), 0u);
    const std::string alm = dataFile("alm.dk7").str();
    EXPECT_EQ(imports, (std::vector<std::tuple<std::string, int, int>>{
                           {alm, form::EGEN, 2}, {alm, form::K4, 1}, {alm, form::K4, 1}}));
    EXPECT_EQ(answerer.questions().back().icon(), kit::mb::IconExclamation);
    EXPECT_EQ(answerer.questions().back().caption, "Veltoran");
}

TEST_F(ClientBackupTest, TheImportDialogWithoutAClientSaysSo)
{
    fs::create_directories(home / "tom");
    DImporteraEnstaka d(nullptr, setup, {1, 4});
    run(d, [&](DialogProbe& p) {
        // A folder that is not there keeps the list shown; an empty one lists nothing.
        answerer.pickFolder(kit::displayPath("c:\\saknas"));
        d.folderTabs()->selectValue(clientfolder::OwnFolder);
        settle();
        EXPECT_EQ(d.table()->getRowCount(), 3);
        answerer.pickFolder(kit::displayPath("c:\\tom"));
        d.onFolderTabChanged();
        EXPECT_EQ(d.table()->getRowCount(), 0);
        answerer.answer(kit::mb::IdOk, "Ingen klient är markerad.");
        p.press(DImporteraEnstaka::actionButtonId);
        p.press(2);
    });
    EXPECT_EQ(answerer.pending(), 0u);
    EXPECT_EQ(answerer.questions().back().icon(), kit::mb::IconInformation);
    EXPECT_TRUE(imports.empty());
}

TEST_F(ClientBackupTest, TheClientManagerImportsATypedLabel)
{
    std::vector<std::vector<RWCString>> offered;
    std::vector<std::optional<RWCString>> typed{RWCString("Nr2-EGEN"), RWCString("NR3-EGEN"), RWCString("XYZ"),
                                                std::nullopt};
    setup.chooseFormLabel = [&](const CForm2Dlist& forms, RWCString& label) {
        offered.push_back(formLabelsOfSeries(forms, {1}));
        const std::optional<RWCString> next = typed.front();
        typed.erase(typed.begin());
        if (!next)
            return false;
        label = *next;
        return true;
    };
    DKlienthanteraren d(nullptr, setup);
    answerer.onDialog([&](DialogProbe& p) {
        command(d, 408); // alm
        command(d, 410);
        importResult = 0;
        answerer.answer(kit::mb::IdOk, "Kunde inte importera bilaga/blankett NR3-EGEN.");
        command(d, clientcmd::singleForms);
        answerer.answer(kit::mb::IdOk, "Bilaga/blankett XYZ finns inte.");
        command(d, 410);
        command(d, 410); // cancelled
        p.press(2);
    });
    runKlienthanteraren(d, setup);
    EXPECT_EQ(answerer.pending(), 0u);
    EXPECT_EQ(offered.size(), 4u);
    EXPECT_EQ(offered.front(), (std::vector<RWCString>{"1", "K4", "EGEN", "Nr2-EGEN"}));
    const std::string alm = dataFile("alm.dk7").str();
    EXPECT_EQ(imports, (std::vector<std::tuple<std::string, int, int>>{{alm, form::EGEN, 2}, {alm, form::EGEN, 3}}));
}

TEST_F(ClientBackupTest, TheClientManagerTakesOverBasicDataWhenConfirmed)
{
    std::vector<RWCString> shown, taken;
    bool confirm = true;
    int setResult = 1;
    setup.confirmBasicData = [&](CPrivatePart& part) {
        shown.push_back(part.getNamn());
        return confirm;
    };
    setup.setTaxpayerData = [&](CPrivatePart& part) {
        taken.push_back(part.getNamn() + " " + part.getPersonalNo());
        return setResult;
    };
    DKlienthanteraren d(nullptr, setup);
    answerer.onDialog([&](DialogProbe& p) {
        command(d, 408); // alm
        command(d, 402);
        confirm = false;
        command(d, clientcmd::basicData);
        confirm = true;
        setResult = 0;
        answerer.answer(kit::mb::IdOk, "Kunde inte importera basuppgifter.");
        command(d, 402);

        // A return that can no longer be read.
        std::ofstream(kit::resolve(dataFile("alm.dk7")), std::ios::trunc) << "trasig";
        answerer.answer(kit::mb::IdOk, "Kan inte läsa basuppgifterna från " + kit::displayPath(dataFile("alm.dk7")) + ".");
        command(d, 402);
        p.press(2);
    });
    runKlienthanteraren(d, setup);
    EXPECT_EQ(answerer.pending(), 0u);
    EXPECT_EQ(shown, (std::vector<RWCString>{"Alm Bo", "Alm Bo", "Alm Bo"}));
    EXPECT_EQ(taken, (std::vector<RWCString>{"Alm Bo 19550505-5555", "Alm Bo 19550505-5555"}));
}
