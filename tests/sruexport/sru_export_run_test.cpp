// The export run on temporary folders for each target: which returns are written where, the room
// tests and the "full" question, the split of the e-service file, and what is recorded; the question
// on forms without codes, what an error makes of the run, backup copies in the target and ASCII names.

#include "sruexport/SruExportRun.h"
#include "sruexport/SruProgramHost.h"
#include "sruexport/SruEngine.h"
#include "exchange/SieImport.h"
#include "exchange/SieParser.h"
#include "document/SaveRetrieveEngine.h"
#include "tests/sruexport/SruTestSupport.h"

#include "core/NumberUtil.h"
#include "core/Settings.h"
#include "kit/win/Files.h"
#include "kit/win/Paths.h"
#include "returnforms/testing/DocumentFixture.h"

#include <filesystem>
#include <functional>
#include <vector>

using namespace srutest;

namespace {

// The export list as a plain vector.
struct Rows : SruExportRows {
    struct Row {
        RWCString path;
        bool marked = true;
        RWCString date;
    };
    std::vector<Row> rows;
    int refreshes = 0;
    int rowCount() const override { return static_cast<int>(rows.size()); }
    int markedCount() const override
    {
        int n = 0;
        for (const Row& r : rows)
            n += r.marked;
        return n;
    }
    RWCString filePath(int row) const override { return rows[row - 1].path; }
    bool isMarked(int row) const override { return rows[row - 1].marked; }
    void clearMark(int row) override { rows[row - 1].marked = false; }
    void setSruExportDate(int row, const RWCString& date) override { rows[row - 1].date = date; }
    void refresh() override { ++refreshes; }
};

// The program's host with a medium of the test's choosing and a record of the register calls.
struct Host : SruProgramHost {
    using SruProgramHost::SruProgramHost;
    Medium fakeMedium{Medium::fixed, 0, 0};
    std::function<void()> beforeMedium;
    Medium medium(const RWCString&) override
    {
        if (beforeMedium)
            beforeMedium();
        return fakeMedium;
    }
};

class SruRun : public SruTest {
protected:
    SruRun()
    {
        data = kit::pathText(env_.home() / "deklarationer");
        std::filesystem::create_directories(kit::resolve(data));
        doc.settings.setDataFolder(data);
        doc.settings.setSruOrganisationsnummer("556000-1234");
        doc.settings.setSruForetag("Byrån AB");
        doc.settings.setSruPostnummer("123 45");
        doc.settings.setSruPostort("Västerås");
        host.record = [this](CPrivatePart& part, const RWCString& path) {
            recorded.push_back(path);
            EXPECT_EQ(part.getSRULamnad(), 1);
        };
        host.status = [this](const RWCString& t) { statuses.push_back(t); };
    }

    // Saves a fixture return in the data folder, marked in the list.
    RWCString addReturn(const char* name, const std::function<void(CPrivatePart&, CForm2Dlist&)>& fill, bool marked = true)
    {
        returntest::Document d;
        fill(d.part, d.list);
        const RWCString path = data + "\\" + name;
        EXPECT_EQ(d.saveAs(path), 1);
        d.engine->closeCurrentFile();
        rows.rows.push_back({path, marked, ""});
        return path;
    }
    static void ink2(CPrivatePart& part, CForm2Dlist& list) { ink2Return(part, list); }
    static void ink1Only(CPrivatePart& part, CForm2Dlist& list)
    {
        part.setPersonalNo("470312-1234");
        addInstance(list, 102, 1, 1, 1, {102000});
    }
    // K10 whose map names fields the form lacks: the walk says so in boxes.
    static void brokenK10(CPrivatePart& part, CForm2Dlist& list)
    {
        part.setPersonalNo("470312-1234");
        addInstance(list, 102, 1, 1, 1, {102000});
        CFormInstance* k10 = addInstance(list, 205, 1, 2, 1, {205000});
        text(k10, 205000007, "X");
    }
    // Company with an R2 holding amounts that its map has no code for.
    static void ink2WithR2(CPrivatePart& part, CForm2Dlist& list)
    {
        ink2Return(part, list);
        CFormInstance* r2 = addInstance(list, 136, 1, 3, 1, {136000});
        number(r2, 136000010, 200000);
    }
    // The box texts shown so far that hold the text (both in the program's characters).
    std::vector<RWCString> boxesContaining(const RWCString& part) const
    {
        std::vector<RWCString> out;
        for (const auto& q : answers_.questions())
            if (q.text.contains(part))
                out.push_back(q.text);
        return out;
    }

    RWCString data;
    returntest::Document doc;
    Host host{*doc.engine};
    Rows rows;
    std::vector<RWCString> recorded;
    std::vector<RWCString> statuses;
};

TEST_F(SruRun, EtjanstExportsTheMarkedReturnsIntoANewFolderAndRecordsThem)
{
    const RWCString a = addReturn("anna.dk7", ink1Return);
    const RWCString open = addReturn("oppen.dk7", ink2);
    const RWCString b = addReturn("bolag.dk7", ink2);
    const RWCString none = addReturn("inget.dk7", ink1Only); // nothing to export
    const RWCString c = addReturn("hb.dk7", ink4Return, false);
    kit::setReadOnly(b);
    std::filesystem::last_write_time(kit::resolve(a), std::filesystem::file_time_type::clock::now() -
                                                           std::chrono::hours(24 * 30));
    const auto aTime = kit::modificationTime(a);
    doc.settings.setInt("alternativ\\sattDagensDatumILamnadTillSKM", 1);
    host.openReturn = [open] { return open; };
    answers_.answer(kit::mb::IdYes, "Vill du ändå exportera?")
        .answer(kit::mb::IdOk, "VARNING! Du har deklarationen")
        .answer(kit::mb::IdOk, "Exporten av filer");

    CSruExportRun run(doc.settings, host, rows);
    run.onViaEtjanst();

    const RWCString target = doc.settings.getSruBibliotekEtjanst() + "\\filöverföring 20080314 093015";
    EXPECT_EQ(run.lastEtjanstFolder(), target);
    EXPECT_TRUE(run.showToEtjanst());
    EXPECT_TRUE(run.exportedSinceBuild());
    const std::string forms = bytes(target + "\\BLANKETTER.SRU");
    EXPECT_EQ(forms.find("#FIL_SLUT"), forms.size() - 11) << "one end record, at the end";
    EXPECT_NE(forms.find("#BLANKETT N2S-2007"), std::string::npos);
    EXPECT_NE(forms.find("#BLANKETT BAS-2007"), std::string::npos);
    EXPECT_EQ(forms.find("INK4S"), std::string::npos) << "unmarked";
    const std::string info = bytes(target + "\\INFO.SRU");
    EXPECT_NE(info.find("#FILNAMN BLANKETTER.SRU\r\n"), std::string::npos);

    EXPECT_EQ(recorded, (std::vector<RWCString>{a, b}));
    EXPECT_FALSE(rows.rows[0].marked);
    EXPECT_EQ(rows.rows[0].date, "20080314");
    EXPECT_TRUE(rows.rows[1].marked) << "the open return is skipped";
    EXPECT_TRUE(rows.rows[3].marked) << "a return with nothing to export stays marked";
    EXPECT_TRUE(rows.rows[3].date.isNull());

    // Each exported return carries the record, with its old time and read-only mark.
    EXPECT_EQ(kit::modificationTime(a), aTime);
    EXPECT_TRUE(kit::isWriteProtected(b));
    EXPECT_FALSE(kit::isWriteProtected(none));
    CPublicPart header;
    CPrivatePart part;
    CForm2Dlist list;
    ASSERT_EQ(readDocumentFile(a, &header, &part, &list), 1);
    EXPECT_EQ(part.getDatumSruExport(), "20080314");
    EXPECT_EQ(part.getDatumSRULamnad(), "20080314");
    EXPECT_EQ(part.getDatumLamnadTillSKV(), "20080314");
    EXPECT_EQ(part.getStatus(), 8);
    EXPECT_EQ(part.getSRULamnad(), 1);
    EXPECT_TRUE(statuses.back().isNull());
    (void)c;
}

TEST_F(SruRun, EtjanstFileIsSplitIntoNestedPartsOnceFull)
{
    addReturn("a.dk7", ink1Return);
    addReturn("b.dk7", ink2);
    addReturn("c.dk7", ink4Return);
    const RWCString target = folder("etj");
    CSruExportRun run(doc.settings, host, rows);
    run.setSplitSize(1);
    answers_.answer(kit::mb::IdCancel, "har max tillåten storlek").answer(kit::mb::IdOk, "del3");
    EXPECT_EQ(run.exportToEtjanstFolder(target), 1);
    const RWCString parts[] = {target, target + "\\del2", target + "\\del2\\del3"};
    const char* firstBlocks[] = {"#BLANKETT K10-2007", "#BLANKETT INK2S-2007", "#BLANKETT INK4S-2007"};
    for (int i = 0; i < 3; ++i) {
        const std::string forms = bytes(parts[i] + "\\BLANKETTER.SRU");
        EXPECT_EQ(forms.find(firstBlocks[i]), 0u) << i;
        EXPECT_EQ(forms.substr(forms.size() - 11), "#FIL_SLUT\r\n") << i;
        EXPECT_NE(bytes(parts[i] + "\\INFO.SRU").find("#FILNAMN BLANKETTER.SRU"), std::string::npos) << i;
    }
    EXPECT_FALSE(kit::exists(target + "\\del2\\del3\\del4")) << "no folder after the last return";
    EXPECT_EQ(rows.markedCount(), 0);
}

TEST_F(SruRun, EtjanstWithoutExportedReturnWritesNoEndRecord)
{
    addReturn("inget.dk7", ink1Only);
    const RWCString target = folder("etj");
    CSruExportRun run(doc.settings, host, rows);
    EXPECT_EQ(run.exportToEtjanstFolder(target), 1);
    EXPECT_FALSE(kit::exists(target + "\\BLANKETTER.SRU"));
    EXPECT_TRUE(kit::exists(target + "\\INFO.SRU"));
}

TEST_F(SruRun, DisketteRoomTestsAndTheFullQuestion)
{
    const RWCString drive = folder("diskett");
    for (int i = 0; i < 220; ++i)
        returntest::writeBytes(drive + "\\f" + intToString(i) + ".txt", "x");
    addReturn("a.dk7", ink1Return);
    addReturn("b.dk7", ink2);
    addReturn("c.dk7", ink4Return);
    host.fakeMedium = {SruExportHost::Medium::removable, 1457664, 700000};
    CSruExportRun run(doc.settings, host, rows);
    answers_.answer(kit::mb::IdCancel,
                    "Diskett 1 är full. Sätt in en ny diskett i " + kit::displayPath("a:") + " och tryck OK!");
    EXPECT_EQ(run.exportToMedium(drive, 1), 1);
    EXPECT_TRUE(kit::exists(drive + "\\a.dk7"));
    EXPECT_TRUE(kit::exists(drive + "\\b.dk7"));
    EXPECT_FALSE(kit::exists(drive + "\\c.dk7")) << "220 entries + 2 written: no room for a third";
    EXPECT_TRUE(rows.rows[2].marked);
    const std::string info = bytes(drive + "\\INFO.SRU");
    EXPECT_NE(info.find("#FILNAMN a.dk7\r\n#FILNAMN b.dk7\r\n#DATABESKRIVNING_SLUT"), std::string::npos) << info;

    // A forms file already on the medium is written over even without room; OK on the question
    // goes on with the next diskette, which here has room.
    rows.rows[0].marked = true;
    answers_.answer(kit::mb::IdOk, "Diskett 1 är full");
    int asked = 0;
    host.beforeMedium = [&] {
        if (++asked == 3)
            for (int i = 0; i < 220; ++i)
                std::filesystem::remove(kit::resolve(drive + "\\f" + intToString(i) + ".txt"));
    };
    EXPECT_EQ(run.exportToMedium(drive, 1), 1);
    EXPECT_FALSE(rows.rows[0].marked);
    EXPECT_FALSE(rows.rows[2].marked);
    EXPECT_TRUE(kit::exists(drive + "\\c.dk7"));
}

TEST_F(SruRun, MediumKindsAndSameNames)
{
    struct Case {
        SruExportHost::Medium medium;
        bool written;
    } cases[] = {
        {{SruExportHost::Medium::fixed, 0, 0}, true},              // no room tests at all
        {{SruExportHost::Medium::unknown, 500000000, 100000}, true}, // neither kind: free space decides
        {{SruExportHost::Medium::unknown, 500000000, 10000}, false},
        {{SruExportHost::Medium::removable, 8000000000ull, 21000}, true},
    };
    const RWCString a = addReturn("a.dk7", ink1Return);
    for (const Case& c : cases) {
        const RWCString drive = folder("medium" + std::to_string(&c - cases));
        rows.rows[0].marked = true;
        host.fakeMedium = c.medium;
        if (!c.written)
            answers_.answer(kit::mb::IdCancel, "är full");
        CSruExportRun run(doc.settings, host, rows);
        run.exportToMedium(drive, 1);
        EXPECT_EQ(kit::exists(drive + "\\a.dk7"), c.written) << (&c - cases);
    }

    // Two returns of one name in one run: the second gets a name of its own.
    std::filesystem::create_directories(kit::resolve(data + "\\sub"));
    returntest::Document d;
    ink2Return(d.part, d.list);
    ASSERT_EQ(d.saveAs(data + "\\sub\\A.dk7"), 1);
    d.engine->closeCurrentFile();
    rows.rows = {{a, true, ""}, {data + "\\sub\\A.dk7", true, ""}};
    const RWCString elda = folder("elda");
    CSruExportRun run(doc.settings, host, rows);
    EXPECT_EQ(run.exportToMedium(elda, 0), 1);
    EXPECT_EQ(bytes(elda + "\\a.dk7").find("#BLANKETT K10-2007"), 0u);
    EXPECT_EQ(bytes(elda + "\\a_2.dk7").find("#BLANKETT INK2S-2007"), 0u);
}

TEST_F(SruRun, ButtonsCheckMarksSenderAndTargets)
{
    addReturn("a.dk7", ink1Return, false);
    CSruExportRun run(doc.settings, host, rows);
    run.onViaEtjanst();
    run.onDiskett();
    run.onViaElda();
    EXPECT_TRUE(answers_.questions().empty()) << "no marked row: nothing happens";

    rows.rows[0].marked = true;
    doc.settings.setSruPostort("");
    answers_.answer(kit::mb::IdOk, "Alla obligatoriska uppgifter är inte ifyllda.");
    run.onViaEtjanst();
    doc.settings.setSruPostort("Västerås");

    doc.settings.setSruBibliotekElda(kit::pathText(env_.home() / "elda"));
    answers_.answer(kit::mb::IdOk, "existerar inte. Installera smartdisk igen.");
    run.onViaElda();

    std::filesystem::create_directories(kit::resolve(doc.settings.getSruBibliotekElda() + "\\SRU07\\OPREP"));
    answers_.answer(kit::mb::IdYes, "Vill du ändå exportera?")
        .answer(kit::mb::IdOk, "Exporten till Skatteverkets Eldaprogram har utförts korrekt.");
    run.onViaElda();
    EXPECT_TRUE(kit::exists(doc.settings.getSruBibliotekElda() + "\\SRU07\\OPREP\\a.dk7"));

    // The target may not be the data folder.
    rows.rows[0].marked = true;
    answers_.answer(kit::mb::IdOk, "Enhet för SRU filer kan inte vara samma som bibliotek för deklarationer");
    EXPECT_EQ(run.exportToMedium(data, 0), 0);
    EXPECT_TRUE(rows.rows[0].marked);

    // A drive that names no folder holds no diskette.
    doc.settings.setSruEnhet("b:");
    answers_.answer(kit::mb::IdOk, "Sätt in disketten i b:").answer(kit::mb::IdOk, "Ingen diskett i b:");
    run.onDiskett();
}

TEST_F(SruRun, AnInternalErrorFailsTheReturnAndTheRunSaysSo)
{
    addReturn("a.dk7", ink1Return);
    addReturn("trasig.dk7", brokenK10);
    addReturn("c.dk7", ink4Return);
    doc.settings.setSruBibliotekElda(kit::pathText(env_.home() / "elda"));
    const RWCString opRep = doc.settings.getSruBibliotekElda() + "\\SRU07\\OPREP";
    std::filesystem::create_directories(kit::resolve(opRep));
    CSruExportRun run(doc.settings, host, rows);
    answers_.answer(kit::mb::IdYes, "Vill du ändå exportera?");
    run.onViaElda();
    EXPECT_FALSE(boxesContaining("getField anropas med icke existerande").empty());
    EXPECT_TRUE(boxesContaining("har utförts korrekt").empty());
    ASSERT_EQ(boxesContaining("Under exporten till diskett/Eldaprogram har varningar eller fel rapporterats.").size(), 1u);
    EXPECT_FALSE(run.showStartElda());
    EXPECT_FALSE(kit::exists(opRep + "\\trasig.dk7"));
    EXPECT_TRUE(rows.rows[1].marked);
    EXPECT_FALSE(rows.rows[0].marked);
    EXPECT_FALSE(rows.rows[2].marked);

    // E-service: the failing return costs none of the blocks appended before it.
    for (auto& r : rows.rows)
        r.marked = true;
    const RWCString etj = folder("etj");
    EXPECT_EQ(run.exportToEtjanstFolder(etj), 0);
    const std::string forms = bytes(etj + "\\BLANKETTER.SRU");
    EXPECT_EQ(forms.find("#BLANKETT K10-2007"), 0u);
    EXPECT_NE(forms.find("#BLANKETT INK4S-2007"), std::string::npos);
    EXPECT_EQ(forms.find("#FIL_SLUT"), forms.size() - 11);
    EXPECT_TRUE(rows.rows[1].marked);

    // Without errors the ELDA message keeps its second sentence and "Starta ELDA" is shown.
    rows.rows = {{rows.rows[0].path, true, ""}};
    answers_.clearRecords();
    CSruExportRun good(doc.settings, host, rows);
    answers_.answer(kit::mb::IdYes, "Vill du ändå exportera?");
    good.onViaElda();
    ASSERT_EQ(answers_.questions().size(), 2u);
    // The end says how many amounts stayed out: N2's in RN2's range and its 999, RN2's outside its
    // ranges.
    EXPECT_EQ(answers_.questions().back().text,
              "Exporten till Skatteverkets Eldaprogram har utförts korrekt. Du kan starta ELDA direkt från Veltoran "
              "genom knappen Starta ELDA i exportdialogen \n\n4 belopp i fält som saknar SRU-kod kom inte med i "
              "SRU-filerna och måste lämnas på annat sätt.");
    EXPECT_TRUE(good.showStartElda());
}

// A company return made from a real SIE file: its R2 holds the tax-allocation reserves, which no code
// of the test's R2 map carries; the question names the line and its amount before anything is written.
TEST_F(SruRun, OneQuestionNamesEveryAmountWithoutCodeBeforeWriting)
{
    for (const char* page : {"136000.ctl", "136000.gra", "136005.ctl", "136005.gra"})
        std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / page, program_ / page);
    const std::string sie = std::string(VT_TESTDATA_DIR) + "/sie/jsisie_BL0001_typ4.SE";
    addReturn("bolag.dk7", [&sie](CPrivatePart& part, CForm2Dlist& list) {
        CSieImport import;
        ASSERT_TRUE(import.readSruFieldMap("R2"));
        CSieParser parser(&import, RWCString(sie), 1);
        ASSERT_TRUE(parser.isReady());
        ASSERT_EQ(parser.parse(), 1);
        ASSERT_TRUE(import.buildDataList());
        ink2Return(part, list);
        part.setPersonalNo(import.getOrgNumber());
        part.setNamn(import.getName());
        CFormInstance* r2 = addInstance(list, 136, 1, 3, 1, {136000, 136005});
        import.forEachValue([r2](int fieldId, int, double value) { number(r2, fieldId, value); });
    });
    addReturn("anna.dk7", ink1Return);
    addReturn("hb.dk7", ink2WithR2, false);
    doc.settings.setSruBibliotekElda(kit::pathText(env_.home() / "elda"));
    const RWCString opRep = doc.settings.getSruBibliotekElda() + "\\SRU07\\OPREP";
    std::filesystem::create_directories(kit::resolve(opRep));

    answers_.answer(kit::mb::IdNo, "Vill du ändå exportera?");
    CSruExportRun run(doc.settings, host, rows);
    run.onViaElda();
    ASSERT_EQ(answers_.questions().size(), 1u) << "No stops before anything is written";
    EXPECT_EQ(answers_.questions().front().buttons(), kit::mb::YesNo);
    const RWCString question = answers_.questions().front().text;
    // The reserves of accounts 2118-2123 (closing balances -10 576 ... -7 550).
    const std::size_t reserves = question.index("\n    R2-1 fält 055 Periodiseringsfonder avsatta vid 2003 års taxering och "
                                                "tidigare: 90 533\n");
    EXPECT_NE(reserves, RW_NPOS) << kit::toUtf8(question);
    EXPECT_LT(question.index("\nbolag.dk7:\n"), reserves);
    EXPECT_FALSE(question.contains("R2-1 fält 013")) << "machinery has its code";
    EXPECT_GT(question.index("\nanna.dk7:\n    N2-1 fält 002: 50\n"), reserves) << kit::toUtf8(question);
    EXPECT_FALSE(question.contains("hb.dk7")) << "not marked";
    EXPECT_EQ(question.index("Beloppen nedan står i fält som saknar SRU-kod, så de kommer inte med i SRU-filerna och "
                             "måste lämnas på annat sätt:\n"),
              0u);
    EXPECT_TRUE(question.str().ends_with("\nVill du ändå exportera?"));
    EXPECT_TRUE(std::filesystem::is_empty(kit::resolve(opRep)));
    EXPECT_TRUE(rows.rows[0].marked);
    answers_.answer(kit::mb::IdNo, "Vill du ändå exportera?");
    run.onViaEtjanst();
    EXPECT_FALSE(kit::exists(doc.settings.getSruBibliotekEtjanst() + "\\filöverföring 20080314 093015"));
    EXPECT_EQ(answers_.questions().size(), 2u);

    // Nothing changes in what is written; the end says how many amounts stayed out, and which texts
    // took other characters.
    doc.settings.setSruForetag("Ek – Berg #2 AB");
    answers_.clearRecords();
    answers_.answer(kit::mb::IdYes, "Vill du ändå exportera?");
    run.onViaElda();
    EXPECT_EQ(bytes(opRep + "\\bolag.dk7").find("#BLANKETT INK2S-2007"), 0u);
    EXPECT_EQ(rows.markedCount(), 0);
    int listed = 0;
    for (std::size_t at = 0; (at = question.str().find("\n    ", at)) != std::string::npos; ++at)
        ++listed;
    const std::vector<RWCString> end = boxesContaining("har utförts korrekt");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_TRUE(end.front().contains("\n\n" + intToString(listed) + " belopp i fält som saknar SRU-kod kom inte med"))
        << kit::toUtf8(end.front());
    EXPECT_TRUE(end.front().str().ends_with("\n\nTecken som SRU-filer inte får innehålla har bytts ut i dessa texter:\n"
                                            "\"Ek – Berg #2 AB\" skrevs \"Ek - Berg  2 AB\""))
        << kit::toUtf8(end.front());
    EXPECT_NE(bytes(opRep + "\\INFO.SRU").find("\r\n#NAMN Ek - Berg  2 AB\r\n"), std::string::npos);
}

TEST_F(SruRun, ABackupCopyInTheTargetIsNeverWrittenOver)
{
    const RWCString drive = folder("diskett");
    const std::string backup = std::string("\x01\x02VTDK") + std::string(200, '\0');
    returntest::writeBytes(drive + "\\12121212.dk7", backup);
    returntest::writeBytes(drive + "\\b.dk7", "#BLANKETT GAMMAL\r\n");
    addReturn("12121212.dk7", ink1Return);
    addReturn("b.dk7", ink2);
    doc.settings.setSruEnhet(drive);
    answers_.answer(kit::mb::IdOk, "Sätt in disketten").answer(kit::mb::IdYes, "Vill du ändå exportera?");
    CSruExportRun run(doc.settings, host, rows);
    run.onDiskett();
    EXPECT_EQ(bytes(drive + "\\12121212.dk7"), backup);
    EXPECT_TRUE(rows.rows[0].marked);
    const std::vector<RWCString> named = boxesContaining("finns redan och är ingen SRU-fil");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_TRUE(named.front().contains(kit::displayPath(drive + "\\12121212.dk7")));
    // An SRU file of the name is an earlier export: written over.
    EXPECT_EQ(bytes(drive + "\\b.dk7").find("#BLANKETT INK2S-2007"), 0u);
    EXPECT_FALSE(rows.rows[1].marked);
    EXPECT_EQ(boxesContaining("Under exporten till diskett/Eldaprogram har varningar").size(), 1u);
    EXPECT_EQ(bytes(drive + "\\INFO.SRU").find("#FILNAMN 12121212.dk7"), std::string::npos);

    // Neither the returns folder nor the backup copies' folder is a target.
    rows.rows[0].marked = true;
    for (const RWCString& target : {data, CSaveRetrieveEngine::backupFolder()}) {
        answers_.clearRecords();
        EXPECT_EQ(run.exportToMedium(target, 0), 0);
        EXPECT_EQ(boxesContaining("Enhet för SRU filer kan inte vara samma").size(), 1u) << kit::toUtf8(target);
    }
    EXPECT_TRUE(rows.rows[0].marked);
}

TEST_F(SruRun, AReturnNameOutsideAsciiGivesAnAsciiFormsFile)
{
    const RWCString a = addReturn("åsa öberg.dk7", ink1Return);
    const RWCString elda = folder("elda");
    // Another client's forms file, and a file that is none, hold the names the next returns would take.
    returntest::writeBytes(elda + "\\ake.dk7", "#BLANKETT N1-2007\r\n#IDENTITET 195001011111 20070101 101010\r\n");
    returntest::writeBytes(elda + "\\asaober2.dk7", "ingen SRU-fil");
    std::filesystem::create_directories(kit::resolve(data + "\\sub"));
    returntest::Document d;
    ink1Return(d.part, d.list);
    d.part.setPersonalNo("500101-2222");
    ASSERT_EQ(d.saveAs(data + "\\sub\\Åsa Öberg.dk7"), 1);
    d.engine->closeCurrentFile();
    rows.rows.push_back({data + "\\sub\\Åsa Öberg.dk7", true, ""});
    addReturn("Åke.dk7", ink1Return);

    CSruExportRun run(doc.settings, host, rows);
    EXPECT_EQ(run.exportToMedium(elda, 0), 1);
    EXPECT_EQ(bytes(elda + "\\asaoberg.dk7").find("#BLANKETT K10-2007"), 0u);
    EXPECT_EQ(CSruEngine::firstIdentity(elda + "\\asaober3.dk7"), "195001012222");
    EXPECT_EQ(bytes(elda + "\\asaober2.dk7"), "ingen SRU-fil");
    EXPECT_EQ(CSruEngine::firstIdentity(elda + "\\ake.dk7"), "195001011111");
    EXPECT_EQ(CSruEngine::firstIdentity(elda + "\\ake2.dk7"), "194703121234");
    const std::string info = bytes(elda + "\\INFO.SRU");
    for (const char* name : {"ake.dk7", "ake2.dk7", "asaober3.dk7", "asaoberg.dk7"})
        EXPECT_NE(info.find(std::string("#FILNAMN ") + name + "\r\n"), std::string::npos) << name;

    // Exported again, a return takes its own file back.
    rows.rows = {{a, true, ""}};
    EXPECT_EQ(run.exportToMedium(elda, 0), 1);
    EXPECT_FALSE(kit::exists(elda + "\\asaober4.dk7"));
    EXPECT_EQ(CSruEngine::firstIdentity(elda + "\\asaoberg.dk7"), "194703121234");
}

} // namespace
