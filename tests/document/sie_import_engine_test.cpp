// The tax program engine's imports into the open return: the check logs, SIE files into the account
// schedules and BN6, SRU files, on fixture pages and field maps.

#include "returnforms/testing/DocumentFixture.h"
#include "returnforms/testing/PageFixture.h"

#include "core/Settings.h"
#include "document/SiblingImport.h"
#include "forms/model/FormSupport.h"
#include "kit/tools/CodePage.h"
#include "kit/ui/testing/ScriptedAnswerer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace returntest;
using kit::mb::IdNo;
using kit::mb::IdOk;
using kit::mb::IdYes;

namespace {

std::vector<CControlData> logPage()
{
    std::vector<CControlData> c{formtest::control(4, TEXT_FIELD, "")};
    for (int row = 0; row < 35; ++row) {
        const int first = 15 + 5 * row;
        c.push_back(formtest::control(first, DOUBLE_FIELD, "0"));
        c.push_back(formtest::control(first + 1, TEXT_FIELD, ""));
        c.push_back(formtest::control(first + 2, DOUBLE_FIELD, "0"));
        c.push_back(formtest::control(first + 3, DOUBLE_FIELD, "0"));
        c.push_back(formtest::control(first + 4, TEXT_FIELD, ""));
    }
    return c;
}

std::vector<CControlData> bn6Page(bool withName)
{
    std::vector<CControlData> c;
    if (withName)
        c.push_back(formtest::control(2, TEXT_FIELD, ""));
    for (int line : CVTSaveRetrieveEngine::bn6Lines)
        c.push_back(formtest::control(line, DOUBLE_FIELD, "0"));
    return c;
}

class SieImportEngine : public formtest::PageFixture {
protected:
    SieImportEngine()
    {
        writePage(790000, logPage());
        writePage(800000, logPage());
        writePage(585000, bn6Page(true));
        writePage(585005, bn6Page(false));
        writeNumberPage(136000, {10, 30, 77});
        writeNumberPage(136005, {10});
        writeNumberPage(141000, {34, 43, 44, 66});
        writeNumberPage(141005, {75, 76});
        writeNumberPage(155000, {20, 21, 22});
        writeNumberPage(156000, {30, 60, 61, 63});
        writeNumberPage(102000, {1});

        d.frame.onCreateForm = [this](int formNo, int instance) {
            d.list.addForm(formNo, instance, nextAttachment_++, 0, 1, 0);
        };
        d.frame.pages = [](int pageId, int instance, CUxForm*& page, zEvH*& handler, CForm2Dlist* list) {
            auto* p = new CVtForm(list, pageId, instance);
            page = p;
            handler = p;
        };
        d.frame.onChooseInstance = [](int) { return 1; };
    }

    CVTSaveRetrieveEngine& engine() { return static_cast<CVTSaveRetrieveEngine&>(*d.engine); }

    // A text file of the test's home (UTF-8 source written as the file's CP437).
    RWCString sieFile(const std::string& name, const std::string& text)
    {
        return RWCString(env().writeFile("home/" + name, text).string());
    }

    // A field map with the given (code, entry) pairs.
    void fieldMap(const std::string& name, std::initializer_list<std::pair<int, std::int32_t>> pairs)
    {
        int top = -1;
        for (auto& p : pairs)
            top = std::max(top, p.first);
        std::vector<std::int32_t> entries(static_cast<std::size_t>(top + 1), 0);
        for (auto& p : pairs)
            entries[static_cast<std::size_t>(p.first)] = p.second;
        std::string bytes;
        const auto put = [&bytes](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        put(static_cast<std::uint32_t>(entries.size()));
        put(10);
        for (std::int32_t e : entries)
            put(static_cast<std::uint32_t>(e));
        writeProgramFile(name, bytes);
    }

    double value(int fieldId, int instance = 1)
    {
        if (!d.list.findForm(fieldId / 1000000, instance))
            return -1e99;
        CVtForm f(&d.list, fieldId / 1000, instance);
        return f.getFieldValue(fieldId, instance);
    }
    std::string text(int fieldId, int instance = 1)
    {
        CVtForm f(&d.list, fieldId / 1000, instance);
        RWCString out;
        return kit::toUtf8(f.getFieldText(out, fieldId, instance));
    }
    void addForm(int formNo, int instance) { d.list.addForm(formNo, instance, nextAttachment_++, 0, 1, 0); }
    std::vector<std::string> boxes() const
    {
        std::vector<std::string> out;
        for (const auto& q : answerer.questions())
            out.push_back(kit::toUtf8(q.text));
        return out;
    }
    static bool contains(const std::vector<std::string>& texts, const std::string& part)
    {
        for (const auto& t : texts)
            if (t.find(part) != std::string::npos)
                return true;
        return false;
    }

    Document d;
    kit::testing::ScriptedAnswerer answerer;
    int nextAttachment_ = 1;
};

// ---- The check logs ----

TEST_F(SieImportEngine, SieLogTakesThirtyFiveRowsPerInstance)
{
    engine().resetImportState();
    for (int account = 1; account <= 36; ++account)
        engine().logSieAccount(1000 + account, "Konto", account * 10.0, account);
    EXPECT_TRUE(engine().isSieLogUsed());
    EXPECT_EQ(value(790000015), 1001);
    EXPECT_EQ(text(790000016), "Konto");
    EXPECT_EQ(value(790000017), 1);   // opening
    EXPECT_EQ(value(790000018), 10);  // closing
    EXPECT_EQ(value(790000185), 1035); // row 35
    EXPECT_EQ(value(790000188), 350);
    EXPECT_EQ(value(790000015, 2), 1036);
    EXPECT_EQ(engine().sieLogInstance(), 2);
    EXPECT_EQ(engine().sieLogNextField(), 790000020);

    engine().resetImportState();
    EXPECT_EQ(engine().sieLogInstance(), 1);
    EXPECT_EQ(engine().sieLogNextField(), 790000015);
    EXPECT_EQ(engine().sruLogNextField(), 800000015);
    EXPECT_FALSE(engine().isSieLogUsed());
}

TEST_F(SieImportEngine, SruLogListsOnlyUnplacedAccountsWithAClosingBalance)
{
    engine().resetImportState();
    engine().setSieCompanyName("Bolaget AB");
    struct Case {
        int mapped, account;
        double closing, opening;
    };
    const Case cases[] = {
        {136000010, 1510, 500, 0}, // placed
        {0, 8999, 700, 0},         // the year's result
        {0, 1630, 0, 900},         // no closing balance
        {0, 3010, -1200, 300},     // listed
    };
    for (const Case& c : cases)
        engine().logUnplacedSruAccount(c.mapped, c.account, "Namn", c.closing, c.opening, 1, 0);
    EXPECT_TRUE(engine().isSruLogUsed());
    EXPECT_EQ(text(800000004), "Bolaget AB");
    EXPECT_EQ(value(800000015), 3010);
    EXPECT_EQ(value(800000017), 0); // the opening balance is not recorded
    EXPECT_EQ(value(800000018), -1200);
    EXPECT_EQ(value(800000020), 0);
    EXPECT_EQ(engine().sruLogNextField(), 800000020);
}

TEST_F(SieImportEngine, SiblingImportGoesToTheInstalledImporter)
{
    installSiblingImport({});
    EXPECT_FALSE(engine().importSiblingFile("Kvarnholme", "/home/x.pg", 1, true, 0));

    int copied = 0;
    std::vector<std::pair<int, int>> calls;
    installSiblingImport([&](const SiblingImportOwner& owner, const RWCString&, const RWCString&, int target,
                             int option) {
        EXPECT_EQ(owner.formList, &d.list);
        calls.emplace_back(target, option);
        return copied;
    });
    EXPECT_FALSE(engine().importSiblingFile("Kvarnholme", "/home/x.pg", 7, true, 3));
    EXPECT_EQ(d.frame.projectDisplays, 0); // nothing imported: no refresh
    EXPECT_EQ(d.modified, 0);
    copied = 2;
    EXPECT_TRUE(engine().importSiblingFile("Kvarnholme", "/home/x.pg", 7, false, 3));
    EXPECT_EQ(d.frame.projectDisplays, 0);
    EXPECT_EQ(d.modified, 1);
    EXPECT_TRUE(engine().importSiblingFile("Kvarnholme", "/home/x.pg", 7, true, 3));
    EXPECT_EQ(d.frame.projectDisplays, 1);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>(3, {7, 3})));
    installSiblingImport({});
}

// ---- SIE into the account schedules ----

std::string sieText(const std::string& orgNo, const std::string& body)
{
    return "#FLAGGA 0\n#SIETYP 4\n#FNAMN \"Bolaget AB\"\n#ORGNR " + orgNo +
           "\n#ADRESS \"Kontakt\" \"Storgatan 1\" \"12345 Staden\" \"08-123\"\n#RAR 0 20060101 20061231\n" + body;
}

// Assets 1000 (code 250), liabilities and equity 997 (code 300, entered with a minus), an unplaced
// account and the year's result.
const std::string kR2Body = "#KONTO 1930 \"Bank\"\n#SRU 1930 250\n#UB 0 1930 1000\n"
                            "#KONTO 2440 \"Leverantörer\"\n#SRU 2440 300\n#UB 0 2440 -997\n"
                            "#KONTO 3010 \"Försäljning\"\n#SRU 3010 400\n#RES 0 3010 -1200\n"
                            "#KONTO 8999 \"Årets resultat\"\n#RES 0 8999 700\n";

TEST_F(SieImportEngine, TheProposalFollowsTheOrganisationNumber)
{
    struct Case {
        const char* orgNo;
        int proposed;
    };
    for (const Case& c : {Case{"556123-4567", 135}, Case{"916123-4567", 140}, Case{"191212-1212", 156}}) {
        const RWCString file = sieFile("p.se", sieText(c.orgNo, kR2Body));
        d.frame.proposedSieTargets.clear();
        EXPECT_EQ(engine().importSie(file), 0); // the dialog is cancelled
        ASSERT_EQ(d.frame.proposedSieTargets.size(), 1u);
        EXPECT_EQ(d.frame.proposedSieTargets[0], c.proposed) << c.orgNo;
    }
    EXPECT_EQ(d.list.getCount(), 0);
}

TEST_F(SieImportEngine, R2ImportPlacesValuesTakesTheCompanyAndLogsUnplacedAccounts)
{
    fieldMap("R2.sru", {{250, 136000030}, {300, -136000077}});
    d.part.setNamn("Gammalt namn");
    d.frame.onChooseSieTarget = [](int, SieTargetChoice& c) {
        c.form = 136;
        return true;
    };
    answerer.answer(IdOk, "CHKSRU");
    EXPECT_EQ(engine().importSie(sieFile("r2.se", sieText("556123-4567", kR2Body))), 1);
    EXPECT_EQ(value(136000030), 1000);
    EXPECT_EQ(value(136000077), 997);
    EXPECT_EQ(kit::toUtf8(d.part.getNamn()), "Bolaget AB");
    EXPECT_EQ(kit::toUtf8(d.part.getPersonalNo()), "556123-4567");
    EXPECT_EQ(kit::toUtf8(d.part.getGatuadress()), "Storgatan 1");
    EXPECT_EQ(kit::toUtf8(d.part.getRakenskapsar()), "20060101-20061231");
    EXPECT_EQ(kit::toUtf8(d.part.getDeklarationstyp()), "Bolagsdeklaration");
    // Only 3010 is unplaced: 8999 never is listed.
    EXPECT_EQ(value(800000015), 3010);
    EXPECT_EQ(value(800000020), 0);
    EXPECT_EQ(text(800000004), "Bolaget AB");
    // The interactive import into R2 neither recalculates nor checks the balance.
    EXPECT_EQ(d.frame.recalculations, 0);
}

TEST_F(SieImportEngine, RoundingDifferenceGoesToTheCodeOfTheSetting)
{
    fieldMap("R2.sru", {{250, 136000030}, {300, -136000077}});
    struct Case {
        int unit;
        const char* code;
        double assets, liabilities;
        bool forgotMessage;
    };
    const Case cases[] = {
        {5, "250", 997, 997, false},   // an asset code takes the difference away
        {5, "300", 1000, 1000, false}, // any other adds it
        {2, "250", 1000, 997, false},  // larger than the unit: nothing
        {5, "", 1000, 997, true},
    };
    for (const Case& c : cases) {
        d.list.deleteAll();
        d.settings.setInt("alternativ\\rundaAvVidSieImport", 1);
        d.settings.setInt("alternativ\\rundaAvVidSieImportVarde", c.unit);
        d.settings.setString("alternativ\\overforDiffTillR21", c.code);
        d.frame.onChooseSieTarget = [](int, SieTargetChoice& ch) {
            ch.form = 136;
            return true;
        };
        if (c.forgotMessage)
            answerer.answer(IdOk, "glömt att ange SRU kod");
        answerer.answer(IdOk, "CHKSRU");
        engine().importSie(sieFile("r2.se", sieText("556123-4567", kR2Body)));
        EXPECT_EQ(value(136000030), c.assets) << c.code << " " << c.unit;
        EXPECT_EQ(value(136000077), c.liabilities) << c.code << " " << c.unit;
    }
}

TEST_F(SieImportEngine, EachScheduleTakesTheCodeOfItsOwnSetting)
{
    // The R4 choice serves R4, the RN2 choice RN2 and RN2A. The other settings name a liability code,
    // which would add the difference instead of taking it from the assets.
    writeNumberPage(281000, {30, 60, 61, 63});
    struct Case {
        int form;
        const char* map;
        const char* key;
        int assets, liabilities;
        const char* orgNo;
    };
    const Case cases[] = {
        {141, "R4.sru", "alternativ\\overforDiffTillR41", 141000034, 141000066, "916123-4567"},
        {156, "RN2.sru", "alternativ\\overforDiffTillN2", 156000030, 156000063, "470312-1234"},
        {281, "RN2A.sru", "alternativ\\overforDiffTillN2", 281000030, 281000063, "470312-1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        d.list.deleteAll();
        fieldMap(c.map, {{250, c.assets}, {300, -c.liabilities}});
        d.settings.setInt("alternativ\\rundaAvVidSieImport", 1);
        d.settings.setInt("alternativ\\rundaAvVidSieImportVarde", 5);
        for (const char* key : {"alternativ\\overforDiffTillR21", "alternativ\\overforDiffTillR41",
                                "alternativ\\overforDiffTillN2"})
            d.settings.setString(key, key == std::string(c.key) ? "250" : "300");
        d.frame.onChooseSieTarget = [&c](int, SieTargetChoice& ch) {
            ch.form = c.form;
            return true;
        };
        answerer.answerUnscriptedBoxes(IdOk);
        engine().importSie(sieFile("s.se", sieText(c.orgNo, kR2Body)));
        EXPECT_EQ(value(c.assets), 997);
        EXPECT_EQ(value(c.liabilities), 997);
    }
}

TEST_F(SieImportEngine, BalancedTotalsNeverAskForTheMissingCode)
{
    fieldMap("R2.sru", {{250, 136000030}, {300, -136000077}});
    d.settings.setInt("alternativ\\rundaAvVidSieImport", 1);
    d.settings.setInt("alternativ\\rundaAvVidSieImportVarde", 5);
    d.frame.onChooseSieTarget = [](int, SieTargetChoice& ch) {
        ch.form = 136;
        return true;
    };
    const std::string balanced = "#KONTO 1930 \"Bank\"\n#SRU 1930 250\n#UB 0 1930 1000\n"
                                 "#KONTO 2440 \"Skuld\"\n#SRU 2440 300\n#UB 0 2440 -1000\n";
    EXPECT_EQ(engine().importSie(sieFile("b.se", sieText("556123-4567", balanced))), 1);
    EXPECT_TRUE(boxes().empty()) << boxes().front();
}

TEST_F(SieImportEngine, R4LossRuleAndTheQuestionsBeforeOverwriting)
{
    // The year's result under code 500 with the double sign turn of an entry above 1000000000.
    fieldMap("R4.sru", {{500, 1000000000 + 141000043}});
    d.frame.onChooseSieTarget = [](int, SieTargetChoice& c) {
        c.form = 141;
        return true;
    };
    const std::string body = "#KONTO 2099 \"Årets resultat\"\n#SRU 2099 500\n#UB 0 2099 1500\n";
    const RWCString file = sieFile("r4.se", sieText("916123-4567", body));
    EXPECT_EQ(engine().importSie(file), 1);
    EXPECT_EQ(value(141000043), 0);
    EXPECT_EQ(value(141000044), 1500);

    // Again: another organisation number in the return, then the overwrite question; No stops.
    d.part.setPersonalNo("916999-9999");
    CVtForm(&d.list, 141000, 1).setFieldValue(141000044, 7, 1);
    answerer.answer(IdYes, "olika organisationsnummer").answer(IdNo, "skriva över befintligt räkenskapsschema");
    EXPECT_EQ(engine().importSie(file), 0);
    EXPECT_EQ(value(141000044), 7);
    answerer.answer(IdNo, "olika organisationsnummer");
    EXPECT_EQ(engine().importSie(file), 0);
    EXPECT_EQ(value(141000044), 7);
}

TEST_F(SieImportEngine, R2IsRefusedWhileAnotherMainFormIsUsed)
{
    fieldMap("R2.sru", {{250, 136000030}});
    addForm(102, 1);
    d.frame.onChooseSieTarget = [](int, SieTargetChoice& c) {
        c.form = 136;
        return true;
    };
    answerer.answer(IdOk, "Du måste byta till Bolagsdeklaration");
    EXPECT_EQ(engine().importSie(sieFile("r2.se", sieText("556123-4567", kR2Body))), 0);
    EXPECT_FALSE(d.list.findForm(136, 1));
}

TEST_F(SieImportEngine, AMissingFieldMapIsReportedAndLeavesTheScheduleAlone)
{
    addForm(156, 1);
    CVtForm(&d.list, 156000, 1).setFieldValue(156000030, 42, 1);
    d.part.setPersonalNo("191212-1212");
    d.frame.onChooseSieTarget = [](int, SieTargetChoice& c) {
        c.form = 156;
        return true;
    };
    answerer.answer(IdYes, "skriva över").answer(IdOk, "RN2.sru finns inte");
    EXPECT_EQ(engine().importSie(sieFile("n.se", sieText("191212-1212", kR2Body))), 0);
    EXPECT_EQ(value(156000030), 42);
}

TEST_F(SieImportEngine, NoneOfTheFormsWithBn6FillsOnlyBn6)
{
    fieldMap("R2.sru", {{250, 136000030}});
    d.frame.onChooseSieTarget = [](int, SieTargetChoice& c) {
        c.form = 1;
        c.bn6 = true;
        c.bas2003 = true;
        return true;
    };
    const std::string body = "#KONTO 1930 \"Bank\"\n#IB 0 1930 10000\n#UB 0 1930 12000\n";
    EXPECT_EQ(engine().importSie(sieFile("bn6.se", sieText("191212-1212", body))), 0);
    EXPECT_EQ(value(585000006), 10000);
    EXPECT_EQ(value(585005006), 12000);
    EXPECT_EQ(text(585000002), "Bolaget AB");
    EXPECT_FALSE(d.list.findForm(136, 1));
    EXPECT_FALSE(d.list.findForm(156, 1));
}

TEST_F(SieImportEngine, DirectImportRecalculatesChecksTheBalanceAndListsUnplacedAccounts)
{
    fieldMap("R2.sru", {{250, 136000030}, {300, -136000077}});
    answerer.answer(IdOk, "Tillgångar och summa skulder och eget kapital är inte lika stora.")
        .answer(IdOk, "Öppna blanketten CHKSRU");
    EXPECT_EQ(engine().importSieTo(sieFile("r2.se", sieText("556123-4567", kR2Body)), 136, 1, 0), 1);
    EXPECT_EQ(value(136000030), 1000);
    EXPECT_EQ(d.frame.recalculations, 1);
    // The guide's import lists what it could not place as the menu's import does.
    EXPECT_EQ(value(800000015), 3010);
    EXPECT_EQ(value(800000018), -1200);
    EXPECT_EQ(value(800000020), 0);
    EXPECT_EQ(text(800000004), "Bolaget AB");

    answerer.answer(IdOk, "kan inte avgöra");
    EXPECT_EQ(engine().importSieTo(sieFile("r2.se", sieText("556123-4567", kR2Body)), 150, 1, 0), 0);
}

TEST_F(SieImportEngine, DirectImportIntoRN2ListsOnlyThisFilesUnplacedAccounts)
{
    fieldMap("RN2.sru", {{250, 156000030}, {300, -156000063}});
    d.part.setPersonalNo("191212-1212");
    answerer.answer(IdOk, "Tillgångar och summa").answer(IdOk, "CHKSRU");
    EXPECT_EQ(engine().importSieTo(sieFile("n.se", sieText("191212-1212", kR2Body)), 156, 1, 0), 1);
    EXPECT_EQ(value(800000015), 3010);

    // A file whose accounts all have a field: the earlier log goes and nothing is said of CHKSRU.
    const std::string placed = "#KONTO 1930 \"Bank\"\n#SRU 1930 250\n#UB 0 1930 1000\n"
                               "#KONTO 2440 \"Skuld\"\n#SRU 2440 300\n#UB 0 2440 -1000\n";
    const std::size_t before = answerer.questions().size();
    EXPECT_EQ(engine().importSieTo(sieFile("n2.se", sieText("191212-1212", placed)), 156, 1, 0), 1);
    EXPECT_EQ(value(156000030), 1000);
    EXPECT_FALSE(d.list.findForm(800, 1));
    EXPECT_EQ(answerer.questions().size(), before);
}

TEST_F(SieImportEngine, AFiscalYearOutsideTheIncomeYearIsImportedOnlyWhenTheUserSaysSo)
{
    fieldMap("R2.sru", {{250, 136000030}, {300, -136000077}});
    d.part.setNamn("Gammalt namn");
    std::string later = sieText("556123-4567", kR2Body);
    later.replace(later.find("20060101 20061231"), 17, "20090701 20100630");
    const RWCString file = sieFile("later.se", later);
    d.frame.onChooseSieTarget = [](int, SieTargetChoice& c) {
        c.form = 136;
        return true;
    };

    // No stops both imports before anything changes.
    answerer.answer(IdNo, "slutar inte under inkomståret 2006");
    EXPECT_EQ(engine().importSie(file), 0);
    answerer.answer(IdNo, "20090701-20100630");
    EXPECT_EQ(engine().importSieTo(file, 136, 1, 0), 0);
    EXPECT_EQ(d.list.getCount(), 0);
    EXPECT_EQ(kit::toUtf8(d.part.getNamn()), "Gammalt namn");

    // Yes goes on: the file's year and texts come in.
    answerer.answer(IdYes, "Vill du fortsätta importen?").answer(IdOk, "CHKSRU");
    EXPECT_EQ(engine().importSie(file), 1);
    EXPECT_EQ(value(136000030), 1000);
    EXPECT_EQ(kit::toUtf8(d.part.getRakenskapsar()), "20090701-20100630");

    // A broken fiscal year that ends in the income year asks nothing.
    d.list.deleteAll();
    std::string broken = sieText("556123-4567", kR2Body);
    broken.replace(broken.find("20060101 20061231"), 17, "20050701 20060630");
    const std::size_t before = answerer.questions().size();
    answerer.answer(IdOk, "Tillgångar och summa").answer(IdOk, "CHKSRU");
    EXPECT_EQ(engine().importSieTo(sieFile("broken.se", broken), 136, 1, 0), 1);
    EXPECT_EQ(answerer.questions().size(), before + 2);
}

TEST_F(SieImportEngine, CompanyTextsLongerThanTheBasicDataFieldsAreCutAndNamed)
{
    fieldMap("R2.sru", {{250, 136000030}, {300, -136000077}});
    const std::string name37 = "Aktiebolaget Bokforing och Revision X"; // 37 characters, plain ASCII as the file is CP437
    std::string file = sieText("556123-4567", kR2Body);
    file.replace(file.find("Bolaget AB"), 10, name37);
    answerer.answer(IdOk, "har kortats").answer(IdOk, "Tillgångar och summa").answer(IdOk, "CHKSRU");
    EXPECT_EQ(engine().importSieTo(sieFile("long.se", file), 136, 1, 0), 1);
    EXPECT_EQ(kit::toUtf8(d.part.getNamn()), "Aktiebolaget Bokforing och Revision");
    EXPECT_TRUE(contains(boxes(), "35 tecken): Aktiebolaget Bokforing och Revision"));
    EXPECT_FALSE(contains(boxes(), "Gatuadress"));
}

TEST_F(SieImportEngine, UnreadableFilesAreReported)
{
    answerer.answer(IdOk, "Kan inte öppna SIE filen");
    EXPECT_EQ(engine().importSie("/home/finns/inte.se"), 0);
    answerer.answer(IdOk, "Kan inte öppna SIE filen");
    EXPECT_EQ(engine().importSieIntoBn6("/home/finns/inte.se", 1, true), 0);
    // A file without accounts writes nothing into BN6 and says so.
    answerer.answer(IdOk, "Kan inte läsa SIE filen");
    EXPECT_EQ(engine().importSieIntoBn6(sieFile("tom.se", sieText("191212-1212", "")), 1, true), 0);
    EXPECT_FALSE(d.list.findForm(585, 1));
}

// ---- BN6 ----

// Line of an account under a plan: a BN6 line, 0 for a CHKSIE account, -1 for one left out.
struct RangeCase {
    int account;
    int line;
    int sign;
};

void checkPlan(CVTSaveRetrieveEngine& e, bool bas2003, const std::vector<RangeCase>& cases)
{
    for (const RangeCase& c : cases) {
        e.resetImportState();
        if (bas2003)
            e.addBas2003Account(c.account, "Konto", 20, 10);
        else
            e.addBas96Account(c.account, "Konto", 20, 10);
        double total = 0;
        for (int line : CVTSaveRetrieveEngine::bn6Lines)
            total += std::abs(e.bn6OpeningSum(bas2003, line)) + std::abs(e.bn6ClosingSum(bas2003, line));
        if (c.line > 0) {
            EXPECT_EQ(e.bn6OpeningSum(bas2003, c.line), 10 * c.sign) << c.account;
            EXPECT_EQ(e.bn6ClosingSum(bas2003, c.line), 20 * c.sign) << c.account;
            EXPECT_EQ(total, 30) << c.account;
        } else {
            EXPECT_EQ(total, 0) << c.account;
        }
        EXPECT_EQ(e.isSieLogUsed(), c.line == 0) << c.account;
    }
}

// Both ends of every range, the accounts just outside and the gaps.
TEST_F(SieImportEngine, Bas96RangesWhole)
{
    const std::vector<RangeCase> cases = {
        {999, -1, 0},   {1000, 0, 0},   {1009, 0, 0},   {1010, 5, 1},   {1019, 5, 1},   {1020, 6, 1},
        {1099, 6, 1},   {1100, 0, 0},   {1199, 0, 0},   {1200, 10, 1},  {1299, 10, 1},  {1300, 11, 1},
        {1399, 11, 1},  {1400, 13, 1},  {1469, 13, 1},  {1470, 12, 1},  {1489, 12, 1},  {1490, 15, 1},
        {1499, 15, 1},  {1500, 14, 1},  {1599, 14, 1},  {1600, 0, 0},   {1609, 0, 0},   {1610, -1, 0},
        {1612, -1, 0},  {1613, 7, 1},   {1617, 7, 1},   {1618, 17, 1},  {1619, 7, 1},   {1620, 19, 1},
        {1639, 19, 1},  {1640, 20, 1},  {1689, 20, 1},  {1690, 23, 1},  {1799, 23, 1},  {1800, 22, 1},
        {1899, 22, 1},  {1900, 0, 0},   {1930, 0, 0},   {1959, 0, 0},   {1960, 23, 1},  {1969, 23, 1},
        {1970, 0, 0},   {1989, 0, 0},   {1990, 23, 1},  {1999, 23, 1},  {2000, -1, 0},  {2009, -1, 0},
        {2010, 31, -1}, {2090, 31, -1}, {2091, 0, 0},   {2099, 0, 0},   {2100, 25, -1}, {2199, 25, -1},
        {2200, 31, -1}, {2299, 31, -1}, {2300, 27, -1}, {2309, 27, -1}, {2310, 26, -1}, {2339, 26, -1},
        {2340, 27, -1}, {2399, 27, -1}, {2400, -1, 0},  {2409, -1, 0},  {2410, 28, -1}, {2439, 28, -1},
        {2440, 0, 0},   {2479, 0, 0},   {2480, 28, -1}, {2489, 28, -1}, {2490, 0, 0},   {2508, 0, 0},
        {2509, -1, 0},  {2510, 30, -1}, {2529, 30, -1}, {2530, 31, -1}, {2699, 31, -1}, {2700, 32, -1},
        {2799, 32, -1}, {2800, 40, -1}, {2819, 40, -1}, {2820, 33, -1}, {2829, 33, -1}, {2830, 34, -1},
        {2839, 34, -1}, {2840, 40, -1}, {2849, 40, -1}, {2850, 0, 0},   {2859, 0, 0},   {2860, 40, -1},
        {2869, 40, -1}, {2870, -1, 0},  {2879, -1, 0},  {2880, 40, -1}, {2889, 40, -1}, {2890, -1, 0},
        {3010, -1, 0},
    };
    checkPlan(engine(), false, cases);
}

TEST_F(SieImportEngine, Bas2003RangesWhole)
{
    const std::vector<RangeCase> cases = {
        {0, -1, 0},     {1, 0, 0},      {998, 0, 0},    {999, -1, 0},   {1000, 23, 1},  {1099, 23, 1},
        {1100, -1, 0},  {1101, 0, 0},   {1198, 0, 0},   {1199, -1, 0},  {1200, 22, 1},  {1299, 22, 1},
        {1300, -1, 0},  {1301, 0, 0},   {1308, 0, 0},   {1309, -1, 0},  {1310, 19, 1},  {1319, 19, 1},
        {1320, 20, 1},  {1329, 20, 1},  {1330, 19, 1},  {1339, 19, 1},  {1340, 20, 1},  {1349, 20, 1},
        {1350, 19, 1},  {1359, 19, 1},  {1360, -1, 0},  {1361, 0, 0},   {1378, 0, 0},   {1379, -1, 0},
        {1380, 20, 1},  {1399, 20, 1},  {1400, 14, 1},  {1499, 14, 1},  {1500, 10, 1},  {1599, 10, 1},
        {1600, 13, 1},  {1649, 13, 1},  {1650, 12, 1},  {1659, 12, 1},  {1660, 13, 1},  {1689, 13, 1},
        {1690, 15, 1},  {1699, 15, 1},  {1700, 11, 1},  {1799, 11, 1},  {1800, -1, 0},  {1801, 0, 0},
        {1898, 0, 0},   {1899, -1, 0},  {1900, 5, 1},   {1919, 5, 1},   {1920, 6, 1},   {1930, 6, 1},
        {1969, 6, 1},   {1970, -1, 0},  {1972, -1, 0},  {1973, 17, 1},  {1974, 7, 1},   {1979, 7, 1},
        {1980, -1, 0},  {1981, 0, 0},   {1998, 0, 0},   {1999, -1, 0},  {2081, -1, 0},  {2100, -1, 0},
        {2101, 0, 0},   {2148, 0, 0},   {2149, -1, 0},  {2150, 33, -1}, {2159, 33, -1}, {2160, 34, -1},
        {2179, 34, -1}, {2180, 40, -1}, {2196, 40, -1}, {2197, -1, 0},  {2198, 0, 0},   {2199, 40, -1},
        {2200, -1, 0},  {2201, 0, 0},   {2298, 0, 0},   {2299, -1, 0},  {2300, 32, -1}, {2399, 32, -1},
        {2400, 25, -1}, {2440, 25, -1}, {2499, 25, -1}, {2500, 31, -1}, {2519, 31, -1}, {2520, -1, 0},
        {2521, 0, 0},   {2598, 0, 0},   {2599, -1, 0},  {2600, 28, -1}, {2659, 28, -1}, {2660, 31, -1},
        {2699, 31, -1}, {2700, 30, -1}, {2719, 30, -1}, {2720, -1, 0},  {2721, 0, 0},   {2728, 0, 0},
        {2729, -1, 0},  {2730, 31, -1}, {2899, 31, -1}, {2900, 27, -1}, {2909, 27, -1}, {2910, 26, -1},
        {2959, 26, -1}, {2960, 27, -1}, {2999, 27, -1}, {3000, -1, 0},
    };
    checkPlan(engine(), true, cases);
}

TEST_F(SieImportEngine, ChkSieRowsNeedABalance)
{
    engine().resetImportState();
    engine().addBas96Account(1930, "Bank", 0, 0);
    EXPECT_FALSE(engine().isSieLogUsed());
    engine().addBas96Account(1930, "Bank", 12000, 10000);
    EXPECT_EQ(value(790000015), 1930);
    EXPECT_EQ(value(790000017), 10000);
    EXPECT_EQ(value(790000018), 12000);
}

const std::string kBn6Body = "#KONTO 1930 \"Bank\"\n#IB 0 1930 10000\n#UB 0 1930 12000\n"
                             "#KONTO 2440 \"Leverantörer\"\n#UB 0 2440 -8000\n"
                             "#KONTO 2081 \"Eget kapital\"\n#UB 0 2081 -50000\n";

TEST_F(SieImportEngine, Bn6ImportWritesBothPagesAndReplacesTheEarlierLog)
{
    // An earlier import's log with more rows than this one writes.
    addForm(790, 1);
    addForm(790, 2);
    CVtForm(&d.list, 790000, 1).setFieldValue(790000020, 1111, 1);

    answerer.answer(IdOk, "CHKSIE");
    EXPECT_EQ(engine().importSieIntoBn6(sieFile("bn6.se", sieText("191212-1212", kBn6Body)), 1, false), 1);
    EXPECT_EQ(value(585000006), 0); // 1930 has no BN6 line under BAS96
    EXPECT_EQ(value(790000015), 1930);
    EXPECT_EQ(value(790000020), 2440);
    EXPECT_FALSE(d.list.findForm(790, 2));
    EXPECT_TRUE(d.list.findForm(102, 1));

    answerer.answer(IdYes, "skriva över befintligt BN6");
    EXPECT_EQ(engine().importSieIntoBn6(sieFile("bn6.se", sieText("191212-1212", kBn6Body)), 1, true), 1);
    EXPECT_EQ(value(585000006), 10000);
    EXPECT_EQ(value(585005006), 12000);
    EXPECT_EQ(value(585005025), 8000);
    EXPECT_EQ(value(585005031), 0);
    EXPECT_FALSE(d.list.findForm(790, 1)); // nothing to list this time
}

TEST_F(SieImportEngine, Bn6AsksForCompaniesAndRefusesCompanyReturns)
{
    const RWCString ab = sieFile("ab.se", sieText("556123-4567", kBn6Body));
    answerer.answer(IdNo, "sannolikt för ett AB");
    EXPECT_EQ(engine().importSieIntoBn6(ab, 1, true), 0);
    EXPECT_EQ(d.list.getCount(), 0);

    // Cancelling the choice of instance changes nothing either.
    d.frame.onChooseInstance = [](int) { return 0; };
    EXPECT_EQ(engine().importSieIntoBn6(sieFile("p.se", sieText("191212-1212", kBn6Body)), 0, true), 0);
    EXPECT_EQ(d.list.getCount(), 0);

    addForm(135, 1);
    answerer.answer(IdOk, "Du måste byta till Allmän självdeklaration");
    EXPECT_EQ(engine().importSieIntoBn6(ab, 1, true), 0);
}

// ---- SRU files ----

TEST_F(SieImportEngine, SruFileFillsInstancesSumsCodesAndTurnsSigns)
{
    fieldMap("N2K.sru", {{7010, 155000020}, {7011, -155000021}});
    d.part.setNamn("Kvar");
    addForm(155, 1);
    const std::string sru = "#BLANKETT N2S-2007P4\n#IDENTITET 191212121212 20070101 120000\n"
                            "#UPPGIFT 7010 100\n#UPPGIFT 7010 50\n#UPPGIFT 7011 1500\n#BLANKETTSLUT\n"
                            "#BLANKETT N2S-2007P4\n#IDENTITET 191212121212 20070101 120000\n"
                            "#UPPGIFT 7010 7\n#BLANKETTSLUT\n#FIL_SLUT\n";
    EXPECT_EQ(engine().importSru(sieFile("blanketter.sru", sru)), 1);
    EXPECT_EQ(value(155000020, 1), 150);
    EXPECT_EQ(value(155000021, 1), -1500);
    EXPECT_EQ(value(155000020, 2), 7);
    EXPECT_EQ(kit::toUtf8(d.part.getNamn()), "Kvar"); // no #NAMN in the file
    EXPECT_EQ(kit::toUtf8(d.part.getPersonalNo()), "121212-1212");

    answerer.answer(IdOk, "Kan inte öppna SRU filen");
    EXPECT_EQ(engine().importSru("/home/finns/inte.sru"), 0);
}

// A value keeps the decimals its field takes: N4's ratios two, a whole-number field none.
TEST_F(SieImportEngine, SruValuesKeepTheDecimalsOfTheirFields)
{
    using formtest::control;
    writePage(250000, {control(35, DOUBLE_FIELD, "0"), control(45, DOUBLE_FIELD, "0"), control(55, DOUBLE_FIELD, "0"),
                       control(10, LONG_FIELD, "0"), control(20, SINGLE_FIELD, "0"), control(30, FLOAT_FIELD, "0")});
    fieldMap("N4K.sru", {{2413, 250000035}, {2414, 250000045}, {2415, -250000055}, {7000, 250000010},
                         {7001, 250000020}, {7002, 250000030}});
    const std::string sru = "#BLANKETT N4-2007\n#IDENTITET 165560001234 20070101 120000\n"
                            "#UPPGIFT 2413 0.13\n#UPPGIFT 2414 33.33\n#UPPGIFT 2415 1.005\n#UPPGIFT 7000 1234.5\n"
                            "#UPPGIFT 7001 2.25\n#UPPGIFT 7002 0.12345\n#BLANKETTSLUT\n#FIL_SLUT\n";
    EXPECT_EQ(engine().importSru(sieFile("blanketter.sru", sru)), 1);
    EXPECT_DOUBLE_EQ(value(250000035), 0.13);
    EXPECT_DOUBLE_EQ(value(250000045), 33.33);
    EXPECT_DOUBLE_EQ(value(250000055), -1.0); // -1.005 to two decimals, the half up
    EXPECT_EQ(value(250000010), 1235);
    EXPECT_DOUBLE_EQ(value(250000020), 2.3);
    EXPECT_DOUBLE_EQ(value(250000030), 0.1235);
}

// Every entry of a map is read back: a code far up the map, an entry above 1000000000 (the field
// below it, the sign turned once more) and the forms the export writes beyond the older list.
TEST_F(SieImportEngine, SruFileReadsEveryKindOfMapEntryAndEveryFormTheExportWrites)
{
    writeNumberPage(186000, {10, 11});
    writeNumberPage(207000, {20});
    fieldMap("N2K.sru", {{7010, 155000020}, {7650, 1000000000 + 155000021}, {7651, -(1000000000 + 155000022)}});
    fieldMap("N7K.sru", {{8100, 186000010}});
    fieldMap("K10AK.sru", {{4500, 207000020}});
    const std::string sru = "#BLANKETT N2S-2007P4\n#IDENTITET 191212121212 20070101 120000\n"
                            "#UPPGIFT 7010 100\n#UPPGIFT 7650 250\n#UPPGIFT 7651 300\n#BLANKETTSLUT\n"
                            "#BLANKETT N7-2007\n#IDENTITET 191212121212 20070101 120000\n"
                            "#UPPGIFT 8100 4000\n#BLANKETTSLUT\n"
                            "#BLANKETT K10A-2007\n#IDENTITET 191212121212 20070101 120000\n"
                            "#UPPGIFT 4500 60000\n#BLANKETTSLUT\n#FIL_SLUT\n";
    EXPECT_EQ(engine().importSru(sieFile("blanketter.sru", sru)), 1);
    EXPECT_EQ(value(155000020), 100);
    EXPECT_EQ(value(155000021), -250);
    EXPECT_EQ(value(155000022), 300);
    EXPECT_EQ(value(186000010), 4000);
    EXPECT_EQ(value(207000020), 60000);
}

} // namespace
