// The SRU writer: the description file, the form blocks of each kind of return, the value formats,
// the forms files' names, what a failure leaves behind and the forms whose amounts have no code.

#include "sruexport/SruEngine.h"
#include "tests/sruexport/SruTestSupport.h"

#include "forms/definitions/DefinitionFiles.h"
#include "kit/win/Files.h"
#include "kit/win/testing/TempEnvironment.h"

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <utility>

using namespace srutest;

namespace {

class SruFiles : public SruTest {
protected:
    // Writes the return's forms file into a fresh folder; its bytes.
    std::string formsFile(CPrivatePart& part, CForm2Dlist& list, int expectedOk = 1)
    {
        const RWCString target = folder("ut");
        CSruEngine engine(target, "c:\\deklarationer\\Anna.DK7", &part, &list, 0);
        EXPECT_EQ(engine.isReady(), 1);
        EXPECT_EQ(engine.writeForms(0), expectedOk);
        return bytes(target + "\\anna.dk7");
    }
    // VT_UPDATE_GOLDEN=1 writes the output as the new golden file (to be looked at before committing).
    void expectGolden(const std::string& actual, const char* name)
    {
        const std::filesystem::path path = fixturePath(std::string("golden/") + name);
        if (std::getenv("VT_UPDATE_GOLDEN"))
            std::ofstream(path, std::ios::binary) << actual;
        const std::string golden = fileBytes(path);
        EXPECT_EQ(actual, golden) << name << ":\n" << kit::toUtf8(RWCString(actual));
    }
};

TEST_F(SruFiles, FormBlocksOfEachKindOfReturn)
{
    {
        CPrivatePart part;
        CForm2Dlist list;
        ink1Return(part, list);
        expectGolden(formsFile(part, list), "ink1.sru");
    }
    {
        CPrivatePart part;
        CForm2Dlist list;
        ink2Return(part, list);
        expectGolden(formsFile(part, list), "ink2.sru");
    }
    {
        CPrivatePart part;
        CForm2Dlist list;
        ink4Return(part, list);
        expectGolden(formsFile(part, list), "ink4.sru");
    }
    EXPECT_TRUE(boxes().empty()) << boxes().front();
}

TEST_F(SruFiles, EmptyPageFourGivesNoBasBlock)
{
    CPrivatePart part;
    CForm2Dlist list;
    ink2Return(part, list, false);
    const std::string out = formsFile(part, list);
    EXPECT_NE(out.find("#BLANKETT INK2S-2007\r\n"), std::string::npos);
    EXPECT_EQ(out.find("BAS-2007"), std::string::npos);
}

TEST_F(SruFiles, DescriptionFileWithSenderAndFormsFiles)
{
    const RWCString target = folder("media");
    returntest::writeBytes(target + "\\anna.dk7", "#BLANKETT N2S-2007\r\n");
    returntest::writeBytes(target + "\\annat.txt", "# inte en SRU-fil\r\n");
    returntest::writeBytes(target + "\\gammal.sru", "#DATABESKRIVNING_START\r\n");
    returntest::writeBytes(target + "\\INFO.SRU", "#GAMMAL\r\n");
    {
        CSruEngine info(target, "info.sru", nullptr, nullptr, 0);
        info.setSenderAddress("5560001234", "Redovisningsbyrån i Västerås med ett långt namn", "",
                              "123 45", "Västerås stadsdel");
        info.setSenderContact("", "Kajsa Kontakt", "", "08-123 456 78 90 12", "");
        EXPECT_EQ(info.isReady(), 0);
        EXPECT_EQ(info.writeInfoFile(0), 1);
    }
    expectGolden(bytes(target + "\\INFO.SRU"), "info_medium.sru");

    const RWCString etjanst = folder("etjanst");
    returntest::writeBytes(etjanst + "\\BLANKETTER.SRU", "#BLANKETT N2S-2007\r\n");
    CSruEngine only(etjanst, "INFO.SRU", nullptr, nullptr, 0);
    EXPECT_EQ(only.writeInfoFile(1), 1);
    const std::string out = bytes(etjanst + "\\INFO.SRU");
    // A new file carries identity numbers: the user's alone.
    EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(kit::resolve(etjanst + "\\INFO.SRU")).permissions()) & 0777u,
              0600u);
    EXPECT_NE(out.find("#FILNAMN BLANKETTER.SRU\r\n#DATABESKRIVNING_SLUT"), std::string::npos);
    EXPECT_NE(out.find("#ORGNR \r\n#NAMN \r\n#POSTNR \r\n#POSTORT \r\n#MEDIELEV_SLUT\r\n"), std::string::npos);
}

TEST_F(SruFiles, ValueFormats)
{
    struct Case {
        int form, code;
        double value;
        const char* expected;
    } numbers[] = {
        {155, 100, 12.5, "13"}, {155, 100, -12.5, "-12"}, {155, 100, 0.4, ""}, {155, 100, 1e7, "10000000"},
        {250, 2413, 0.005, "0.01"}, {250, 2414, 0.004, ""}, {250, 2415, -3.456, "-3.46"},
        {250, 100, 0.005, ""},
    };
    for (const Case& c : numbers)
        EXPECT_EQ(CSruEngine::formatNumberValue(c.form, c.code, c.value), c.expected) << c.form << " " << c.code;

    struct Text {
        int form, code;
        const char* text;
        const char* expected;
    } texts[] = {
        {102, 11, "2007-01-01", "20070101"},
        {102, 12, "2007-01-01-2007-12-31", "20070101-20071231"},
        {102, 55, "470312-1234", "194703121234"},
        {150, 17, "12345678901234567890123", "1234567890123456789"},
        {155, 140, "12345678901234567890", "1234567890123456789"},
        {156, 17, "12345678901234567890", "12345678901234567890"},
        {190, 980, "1234567890123456789012345678901234567890", "12345678901234567890123456789012345"},
        {186, 420, "556000-1234", "165560001234"},
        {205, 650, "2007-06-30", "20070630"},
        {207, 464, "2007-06-30", "20070630"},
        {207, 480, "050101-1234", "200501011234"},
        {135, 1130, "556000-1234", "165560001234"},
        {135, 1131, "556000-1234", "556000-1234"},
        {135, 1159, "2007-12-31", "20071231"},
        {135, 1117, "2007-12-31", "20071231"},
    };
    for (const Text& t : texts)
        EXPECT_EQ(CSruEngine::formatTextValue(t.form, t.code, t.text), t.expected) << t.form << " " << t.code;

    struct Identity {
        const char* number;
        const char* expected;
    } identities[] = {
        {"", ""},
        {"470312-1234", "194703121234"},
        {"4703121234", "194703121234"},
        {"050101-1234", "200501011234"},
        {"070101-1234", "200701011234"},
        {"080101-1234", "190801011234"},
        {"070101+1234", "190701011234"},
        {"470312+1234", "184703121234"},
        {"470372-1234", "194703721234"}, // co-ordination number
        {"470372+1234", "184703721234"},
        {"556000-1234", "165560001234"},
    };
    for (const Identity& i : identities)
        EXPECT_EQ(CSruEngine::formatIdentity(i.number), i.expected) << i.number;
}

TEST_F(SruFiles, AFailedReturnLeavesNoFileAndNoBlocks)
{
    const RWCString target = folder("ut");
    // No main form of the export: nothing written, the fresh file removed.
    {
        CPrivatePart part;
        CForm2Dlist list;
        addInstance(list, 225, 1, 1, 1, {225000});
        CSruEngine engine(target, "c:\\x\\ingen.dk7", &part, &list, 0);
        EXPECT_EQ(engine.writeForms(0), 0);
        EXPECT_EQ(engine.ok(), 0);
    }
    EXPECT_FALSE(kit::exists(target + "\\ingen.dk7"));

    // Appending: a return without blocks leaves the shared file as the returns before it left it.
    {
        CPrivatePart part;
        CForm2Dlist list;
        ink2Return(part, list);
        CSruEngine engine(target, "c:\\x\\a.dk7", &part, &list, 1);
        EXPECT_EQ(engine.writeForms(1), 1);
    }
    const std::string shared = bytes(target + "\\BLANKETTER.SRU");
    ASSERT_FALSE(shared.empty());
    {
        CPrivatePart part;
        CForm2Dlist list;
        addInstance(list, 102, 1, 1, 1, {102000}); // INK1 without an exported form
        CSruEngine engine(target, "c:\\x\\b.dk7", &part, &list, 1);
        EXPECT_EQ(engine.writeForms(1), 0);
    }
    EXPECT_EQ(bytes(target + "\\BLANKETTER.SRU"), shared);

    // A folder that cannot take the file: not ready, and the description file says so.
    {
        CSruEngine info(target + "\\saknas", "info.sru", nullptr, nullptr, 0);
        EXPECT_EQ(info.ok(), 0);
    }
    ASSERT_FALSE(answers_.questions().empty());
    EXPECT_EQ(answers_.questions().back().text,
              "FEL! Kan inte öppna/skapa INFO.SRU. Kontrollera leveransmediet och prova att exportera igen.");
}

TEST_F(SruFiles, AMissingFieldIsReportedAndFailsTheReturn)
{
    CPrivatePart part;
    CForm2Dlist list;
    addInstance(list, 102, 1, 1, 1, {102000});
    CFormInstance* k10 = addInstance(list, 205, 1, 2, 1, {205000});
    text(k10, 205000007, "X");
    const RWCString target = folder("ut");
    {
        CSruEngine engine(target, "c:\\deklarationer\\Anna.DK7", &part, &list, 0);
        EXPECT_EQ(engine.writeForms(0), 0);
        EXPECT_EQ(engine.ok(), 0);
        EXPECT_GT(engine.internalErrors(), 0);
        EXPECT_TRUE(engine.wroteBlock());
    }
    EXPECT_FALSE(kit::exists(target + "\\anna.dk7")) << "a return with an internal error is not filed";
    ASSERT_FALSE(answers_.questions().empty());
    EXPECT_EQ(answers_.questions().front().text, "getField anropas med icke existerande fältnummer. (K10-1,12)");
}

TEST_F(SruFiles, AFormsFileNameTheAuthorityCannotTakeGetsAnAsciiStandIn)
{
    struct Case {
        const char* file;
        int n;
        const char* expected;
    } cases[] = {
        {"c:\\dekl\\12121212.dk7", 1, "12121212.dk7"},      // a plain name stays as it is
        {"c:\\dekl\\Exempelbolaget.DK7", 1, "exempelbolaget.dk7"},
        {"c:\\dekl\\åsa öberg.dk7", 1, "asaoberg.dk7"},
        {"c:\\dekl\\åsa öberg.dk7", 2, "asaober2.dk7"},
        {"c:\\dekl\\åsa öberg.dk7", 12, "asaobe12.dk7"},
        {"c:\\dekl\\Ärlig Ödmjuk Änglund.dk7", 1, "arligodm.dk7"},
        {"c:\\dekl\\Müller & Søn.dk7", 1, "mullerso.dk7"},
        {"c:\\dekl\\§§.dk7", 1, "sru.dk7"},
        {"c:\\dekl\\Åke.dk7", 1, "ake.dk7"},
    };
    for (const Case& c : cases) {
        const RWCString name = c.n == 1 ? CSruEngine::formsFileName(c.file) : CSruEngine::shortFormsFileName(c.file, c.n);
        EXPECT_EQ(name, c.expected) << kit::toUtf8(RWCString(c.file)) << " " << c.n;
    }

    CPrivatePart part;
    CForm2Dlist list;
    ink1Return(part, list);
    const RWCString target = folder("ut");
    {
        CSruEngine engine(target, "c:\\deklarationer\\åsa öberg.dk7", &part, &list, 0);
        EXPECT_EQ(engine.writeForms(0), 1);
    }
    EXPECT_EQ(CSruEngine::firstIdentity(target + "\\asaoberg.dk7"), "194703121234");
    CSruEngine info(target, "info.sru", nullptr, nullptr, 0);
    EXPECT_EQ(info.writeInfoFile(0), 1);
    EXPECT_NE(bytes(target + "\\INFO.SRU").find("#FILNAMN asaoberg.dk7\r\n"), std::string::npos);
}

TEST_F(SruFiles, AFailedWriteLeavesTheEarlierFileOfThatNameWhole)
{
    const RWCString target = folder("ut");
    const std::string earlier = "#BLANKETT K10-2007\r\n#BLANKETTSLUT\r\n";
    returntest::writeBytes(target + "\\anna.dk7", earlier);
    returntest::writeBytes(target + "\\INFO.SRU", "#DATABESKRIVNING_START\r\n");
    CPrivatePart part;
    CForm2Dlist list;
    ink1Return(part, list);
    {
        // The disk fills up half-way through the new files.
        kit::testing::FileSizeLimit full(60);
        CSruEngine engine(target, "c:\\deklarationer\\anna.dk7", &part, &list, 0);
        EXPECT_EQ(engine.writeForms(0), 0);
        CSruEngine info(target, "info.sru", nullptr, nullptr, 0);
        EXPECT_EQ(info.writeInfoFile(0), 0);
    }
    EXPECT_EQ(bytes(target + "\\anna.dk7"), earlier);
    EXPECT_EQ(bytes(target + "\\INFO.SRU"), "#DATABESKRIVNING_START\r\n");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(kit::resolve(target)))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"INFO.SRU", "anna.dk7"})) << "nothing left beside them";
}

TEST_F(SruFiles, EveryAmountInAFieldWithoutCodeIsNamed)
{
    // INK2 and N4 have codes for most of their fields; R2 and N7 have no map at all.
    CPrivatePart part;
    CForm2Dlist list;
    ink2Return(part, list);
    CFormInstance* r2 = addInstance(list, 136, 1, 3, 1, {136000});
    number(r2, 136000010, 200000);
    number(r2, 136000011, -25000);
    CFormInstance* n7 = addInstance(list, 186, 1, 4, 1, {186000});
    number(n7, 186000010, 0); // no amount: nothing is lost
    std::vector<RWCString> named;
    for (const CSruEngine::UncodedAmount& a : CSruEngine::uncodedAmounts(list))
        named.push_back(CSruEngine::describe(a));
    // INK2's 049 is only the condition of code 73; page 4's amount has its code in the BAS block.
    // Without definition files every page of a form counts as its first.
    EXPECT_EQ(named, (std::vector<RWCString>{"2-1 fält 049: 3", "R2-1 fält 010: 200 000", "R2-1 fält 011: -25 000"}));

    // A person's return: INK1's own amounts are no SRU form's; K10 without alternative has its code
    // but no value for it, while another of its fields holds an amount.
    CPrivatePart person;
    CForm2Dlist personal;
    addInstance(personal, 102, 1, 1, 1, {102000});
    number(personal.findForm(102, 1), 102000010, 5000);
    CFormInstance* k10 = addInstance(personal, 205, 1, 2, 1, {205000});
    text(k10, 205000007, "");
    text(k10, 205000008, "");
    number(k10, 205000020, 5);
    number(k10, 205000030, 700);
    const std::vector<CSruEngine::UncodedAmount> k10Amounts = CSruEngine::uncodedAmounts(personal);
    ASSERT_EQ(k10Amounts.size(), 1u);
    EXPECT_EQ(k10Amounts[0].form, 205);
    EXPECT_EQ(k10Amounts[0].instance, 1);
    EXPECT_EQ(k10Amounts[0].fieldId, 205000030);
    EXPECT_EQ(k10Amounts[0].amount, 700);
    k10->findPage(205000)->findField(30)->number = 0;
    EXPECT_TRUE(CSruEngine::uncodedAmounts(personal).empty());
    EXPECT_TRUE(answers_.questions().empty()) << "read without boxes: " << boxes().front();
}

// A field its page locks or hides is passed over; the row's text on the page is the amount's label.
TEST_F(SruFiles, AnUncodedAmountTakesItsRowTextAndALockedOrHiddenFieldNone)
{
    std::vector<CControlData> controls(3);
    controls[0].assign(400, 100, 500, 125, LONG_FIELD, "0", 1, 11, 11, 10);
    controls[1].assign(400, 140, 500, 165, LONG_FIELD, "0", 0, 11, 11, 11);
    controls[2].assign(400, 180, 500, 205, LONG_FIELD | NO_DISPLAY, "0", 1, 11, 11, 12);
    ASSERT_TRUE(writeControlFile(kit::pathText(program_ / "136000.ctl"), controls));
    std::vector<CGraphicsData> graphics(4, CGraphicsData(CGraphicsData::TEXT));
    graphics[0].setTextItem(20, 106, 140, 125, "010");
    graphics[1].setTextItem(150, 104, 380, 125, "Immateriella tillgångar");
    graphics[2].setTextItem(20, 146, 140, 165, "011");
    graphics[3].setTextItem(150, 144, 380, 165, "Summa");
    ASSERT_TRUE(writeGraphicsFile(kit::pathText(program_ / "136000.gra"), graphics));

    CPrivatePart part;
    CForm2Dlist list;
    addInstance(list, 135, 1, 1, 1, {135000});
    CFormInstance* r2 = addInstance(list, 136, 2, 2, 1, {136000});
    for (int field : {10, 11, 12})
        number(r2, 136000000 + field, 1000 * field);
    const std::vector<CSruEngine::UncodedAmount> amounts = CSruEngine::uncodedAmounts(list);
    ASSERT_EQ(amounts.size(), 1u);
    EXPECT_EQ(amounts[0].label, RWCString("Immateriella tillgångar"));
    EXPECT_EQ(CSruEngine::describe(amounts[0]), RWCString("Nr2-R2-1 fält 010 Immateriella tillgångar: 10 000"));
}

// Texts go to the file in ISO 8859-1, "#" inside a text as a blank; the engine names what it changed.
TEST_F(SruFiles, TextsAreWrittenInIso88591WithoutHash)
{
    CPrivatePart part;
    CForm2Dlist list;
    ink2Return(part, list);
    part.setNamn("Ek – Berg #2 AB");
    list.findForm(135, 1)->findPage(135005)->findField(1)->text = "“Ja” … #1";
    const RWCString target = folder("iso");
    std::vector<std::pair<RWCString, RWCString>> changed;
    {
        CSruEngine engine(target, "c:\\deklarationer\\bolag.dk7", &part, &list, 0);
        ASSERT_EQ(engine.writeForms(0), 1);
        changed = engine.changedTexts();
    }
    const std::string forms = bytes(target + "\\bolag.dk7");
    EXPECT_NE(forms.find("#NAMN Ek - Berg  2 AB\r\n"), std::string::npos) << forms;
    EXPECT_NE(forms.find("#UPPGIFT 896 \"Ja\" ...  1\r\n"), std::string::npos) << forms;
    EXPECT_EQ(changed, (std::vector<std::pair<RWCString, RWCString>>{{"Ek – Berg #2 AB", "Ek - Berg  2 AB"},
                                                                     {"“Ja” … #1", "\"Ja\" ...  1"}}));
    {
        CSruEngine info(target, "info.sru", nullptr, nullptr, 0);
        info.setSenderAddress("556000-1234", "Ek – Berg #2 AB", "Box #5", "123 45", "Väster–ås");
        info.setSenderContact("", "Åsa ‘Ö’", "", "", "");
        ASSERT_EQ(info.writeInfoFile(0), 1);
        EXPECT_EQ(info.changedTexts().size(), 4u);
    }
    const std::string infoFile = bytes(target + "\\INFO.SRU");
    EXPECT_NE(infoFile.find("#NAMN Ek - Berg  2 AB\r\n#ADRESS Box  5\r\n"), std::string::npos) << infoFile;
    EXPECT_NE(infoFile.find("#POSTORT Väster-ås\r\n"), std::string::npos) << infoFile;
    EXPECT_NE(infoFile.find("#KONTAKT Åsa 'Ö'\r\n"), std::string::npos) << infoFile;
    for (const std::string& file : {forms, infoFile}) {
        for (unsigned char c : file)
            EXPECT_FALSE(c >= 0x80 && c < 0xA0) << "a control character of ISO 8859-1: " << int(c);
        std::istringstream lines(file);
        for (std::string line; std::getline(lines, line);)
            EXPECT_EQ(line.find('#', 1), std::string::npos) << line;
    }
}

} // namespace
