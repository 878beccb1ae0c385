#include "newreturn/BasicDataDialog.h"

#include "clients/ClientDatabase.h"
#include "kit/db/Database.h"
#include "kit/win/Folders.h"

#include "core/NumberUtil.h"
#include "core/ShownNames.h"
#include "core/StringUtil.h"
#include "document/PrivatePart.h"
#include "forms/model/BasicData.h"
#include "forms/model/Catalogue.h"
#include "forms/model/ReferenceTable.h"
#include "kit/gui/PopupMenu.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/tools/CodePage.h"
#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using kit::DialogProbe;

namespace {

struct Row {
    const char *kommun, *forsamling, *tax, *ftax, *btax, *kod;
};

std::string tableBytes(const std::vector<Row>& rows)
{
    std::string bytes;
    for (const Row& r : rows) {
        KommunRecord k;
        k.setField(KommunRecord::kommunOffset, KommunRecord::kommunWidth, r.kommun);
        k.setField(KommunRecord::forsamlingOffset, KommunRecord::forsamlingWidth, r.forsamling);
        k.setField(KommunRecord::taxOffset, KommunRecord::taxWidth, r.tax);
        k.setField(KommunRecord::ftaxOffset, KommunRecord::ftaxWidth, r.ftax);
        k.setField(KommunRecord::btaxOffset, KommunRecord::btaxWidth, r.btax);
        k.setField(KommunRecord::kodOffset, KommunRecord::kodWidth, r.kod);
        bytes.append(k.bytes.data(), k.bytes.size());
    }
    return bytes;
}

const std::vector<Row> kRows = {
    {"ALFASTAD", "ALFA FÖRSAMLING", "30,10", "1,10", "0,25", "110101"},
    {"BETABY", "BETA NORRA", "31,20", "1,30", "0,30", "120101"},
    {"BETABY", "BETA SÖDRA", "31,20", "1,40", "0,35", "120102"},
};

class BasicDataDialogTest : public kit::gui::testing::GuiTest {
protected:
    returntest::ReturnData r;
    CPrivatePart part;

    BasicDataDialogTest()
    {
        namespace fs = std::filesystem;
        for (const char* f : {"900000.ctl", "910000.ctl"})
            fs::copy_file(fs::path(VT_BIN_DIR) / f, r.programFolder() / f, fs::copy_options::overwrite_existing);
        writeFile("KOMM0701.ARR", tableBytes(kRows));
        writeFile("KOMM0702.ARR", tableBytes({kRows[2], kRows[0], kRows[1]}));
        writeFile("postnr00.dta", "11455;EXEMPELSTAD\n");
    }
    void writeFile(const char* name, const std::string& bytes)
    {
        std::ofstream(r.programFolder() / name, std::ios::binary) << bytes;
    }

    static void enter(DialogProbe& p, int id, const char* text)
    {
        p.focus(id);
        p.key("Ctrl+A");
        p.type(text);
    }
    static void leave(DialogProbe& p) { p.focus(104); }
    // The number a field shows.
    static double num(DialogProbe& p, int id) { return stringToDouble(commaToPoint(p.text(id))); }
    static void ok(DialogProbe& p)
    {
        p.focus(1);
        p.press(1);
    }

    // Runs the dialog over `part` in existing-return mode: true when confirmed (the part stored).
    bool run(std::function<void(DialogProbe&)> act, bool newReturn = false)
    {
        DBasuppgifter d(nullptr);
        d.setFormList(&r.list());
        if (newReturn)
            d.setNewReturnMode();
        else
            d.setExistingReturnMode();
        d.fillDeklarationstypList();
        d.setPart(&part);
        answerer.onDialog(std::move(act));
        if (!kit::gateway().runModal(d))
            return false;
        d.storeToPrivatePart();
        d.transferToTaxForms();
        return true;
    }
};

TEST_F(BasicDataDialogTest, LoadsAndStoresThePartByTheMappings)
{
    part.setPersonalNo("640823-3234");
    part.setNamn("Eva Exempel");
    part.setCivilstand(3); // no entry: shown as the first, stored as 0
    part.setStatus(16);    // no radio: "Ej påbörjad", stored as 32
    part.setAnstand(2);
    part.setKommunalskatt(31.2);
    part.setKyrkoavgift(1.3);
    part.setBegravningsavgift(0.3);
    part.setTillhorSvKyrkan(0); // the total is the plain sum whatever the flags
    part.setDatumFardig("20070301");
    part.setDeklarationstyp("ingen sådan");
    ASSERT_TRUE(run([](DialogProbe& p) {
        EXPECT_EQ(p.text(104), "Eva Exempel");
        EXPECT_EQ(p.text(114), "Ensamstående (barn till ensamstående)");
        EXPECT_TRUE(p.isChecked(147));
        EXPECT_TRUE(p.isChecked(146));
        EXPECT_DOUBLE_EQ(num(p, 124), 32.8);
        EXPECT_EQ(p.text(131), "2007-03-01");
        EXPECT_EQ(p.text(102), "Allmän självdeklaration");
        EXPECT_FALSE(p.isEnabled(102));
        EXPECT_FALSE(p.isEnabled(120)); // table rates
        ok(p);
    }));
    EXPECT_EQ(part.getCivilstand(), 0);
    EXPECT_EQ(part.getStatus(), 32);
    EXPECT_EQ(part.getAnstand(), 2);
    EXPECT_EQ(part.getDatumFardig(), "20070301");
    EXPECT_EQ(part.getDeklarationstyp(), formNoToDeklarationstyp(102, 1));

    // The other codes both ways.
    const struct {
        const char* civil;
        double civilCode;
        int statusId;
        double statusCode;
    } cases[] = {{"Sambeskattad (barn till sambeskattad)", 1, 148, 0}, {"Dödsbo", 2, 152, 8},
                 {"Dödsbo 2002 eller tidigare", 4, 151, 4}};
    for (const auto& c : cases) {
        ASSERT_TRUE(run([&](DialogProbe& p) {
            EXPECT_TRUE(p.select(114, c.civil));
            p.check(c.statusId, true);
            ok(p);
        }));
        EXPECT_EQ(part.getCivilstand(), c.civilCode) << c.civil;
        EXPECT_EQ(part.getStatus(), c.statusCode) << c.civil;
        ASSERT_TRUE(run([&](DialogProbe& p) {
            EXPECT_EQ(p.text(114), c.civil);
            EXPECT_TRUE(p.isChecked(c.statusId));
            ok(p);
        }));
    }
}

TEST_F(BasicDataDialogTest, FiscalYearAndDatesAreCheckedWhenLeft)
{
    answerer.answerUnscriptedBoxes(kit::mb::IdOk);
    ASSERT_TRUE(run([](DialogProbe& p) {
        enter(p, 113, "");
        leave(p);
        EXPECT_LT(p.text(113).length(), 2u); // no fiscal year is accepted
        enter(p, 113, "2007010120071231");
        leave(p);
        EXPECT_EQ(p.text(113), "20070101-20071231");
        enter(p, 113, "2007130120071231");
        leave(p);
        EXPECT_LT(p.text(113).length(), 2u);
        enter(p, 130, "d");
        leave(p);
        EXPECT_EQ(p.text(130), "2007-03-15");
        enter(p, 131, "070230");
        leave(p);
        EXPECT_EQ(p.text(131), "");
        ok(p);
    }));
    std::vector<RWCString> texts;
    for (const auto& q : answerer.questions()) {
        texts.push_back(q.text);
        EXPECT_EQ(q.icon(), kit::mb::IconStop);
    }
    EXPECT_EQ(texts, (std::vector<RWCString>{"Felaktigt datum (ÅÅÅÅMMDD-ÅÅÅÅMMDD)", "Felaktigt datum"}));
    EXPECT_EQ(part.getDatumPaborjad(), "20070315");
}

TEST_F(BasicDataDialogTest, PersonalNumberRules)
{
    answerer.answerUnscriptedBoxes(kit::mb::IdOk);
    ASSERT_TRUE(run([](DialogProbe& p) {
        enter(p, 103, "6408233235"); // wrong check digit: kept as typed
        leave(p);
        EXPECT_EQ(p.text(103), "6408233235");
        enter(p, 103, "6408233234");
        leave(p);
        EXPECT_EQ(p.text(103), "640823-3234");
        EXPECT_EQ(p.text(102), "Allmän självdeklaration");
        ok(p);
    }));
    ASSERT_EQ(answerer.questions().size(), 1u);
    EXPECT_EQ(answerer.questions()[0].text, "Felaktigt person/organisationsnummer.");
    EXPECT_EQ(part.getPersonalNo(), "640823-3234");

    // A co-ordination number gets the defaults of a person without a municipality, in the part at once.
    part.setKommun("ALFASTAD");
    EXPECT_FALSE(run([this](DialogProbe& p) {
        enter(p, 103, "640883-3231");
        leave(p);
        EXPECT_EQ(p.text(115), "019900");
        EXPECT_EQ(p.text(118), "GD");
        EXPECT_DOUBLE_EQ(num(p, 120), 25);
        EXPECT_FALSE(p.isChecked(116));
        EXPECT_EQ(part.getKommun(), "GD");
        p.key("Escape");
    }));

    // An organisation number chooses the kind in a new return and hides the person's fields.
    EXPECT_TRUE(run(
        [](DialogProbe& p) {
            enter(p, 103, "5560360793");
            leave(p);
            EXPECT_EQ(p.text(102), "Bolagsdeklaration");
            EXPECT_FALSE(p.isVisible(114));
            ok(p);
        },
        true));
    EXPECT_EQ(part.getDeklarationstyp(), formNoToDeklarationstyp(135, 1));
}

TEST_F(BasicDataDialogTest, NewReturnAndImportModes)
{
    part.setNamn("Inte visad");
    part.setTillhorSvKyrkan(0);
    EXPECT_TRUE(run(
        [](DialogProbe& p) {
            EXPECT_EQ(p.caption(), "Ny deklaration");
            EXPECT_EQ(p.text(104), "");
            EXPECT_TRUE(p.isChecked(116));
            EXPECT_TRUE(p.isChecked(125));
            EXPECT_EQ(p.text(114), "Ensamstående (barn till ensamstående)");
            EXPECT_TRUE(p.isEnabled(102));
            EXPECT_FALSE(p.isVisible(144));
            EXPECT_FALSE(p.isEnabled(120)); // table rates until own rates are chosen
            ok(p);
        },
        true));

    DBasuppgifter d(nullptr);
    d.setExistingReturnMode();
    d.setPart(&part);
    d.setImportMode();
    answerer.onDialog([](DialogProbe& p) {
        std::vector<int> enabled;
        for (int id : p.ids())
            if (id > 0 && p.isEnabled(id))
                enabled.push_back(id);
        EXPECT_EQ(enabled, (std::vector<int>{1, 2, 141}));
        EXPECT_EQ(p.text(1), "Importera");
        p.key("Escape");
    });
    EXPECT_FALSE(kit::gateway().runModal(d));
}

// Which lookup each trigger makes, on the fixture tables: what 118 and the rates show afterwards.
TEST_F(BasicDataDialogTest, MunicipalRatesFollowTheTriggers)
{
    struct Case {
        const char* name;
        std::function<void(DialogProbe&)> act;
        const char* kommun;
        double tax, fee, burial, total;
    };
    const Case cases[] = {
        {"code left", [](DialogProbe& p) { enter(p, 115, "120102"); leave(p); },
         "BETABY", 31.20, 1.40, 0.35, 32.95},
        {"five-digit code searches by name",
         [](DialogProbe& p) { enter(p, 118, "ALFASTAD"); enter(p, 115, "12010"); leave(p); },
         "ALFASTAD", 30.10, 1.10, 0.25, 31.45},
        {"parish left, not a church member",
         [](DialogProbe& p) { p.check(116, false); enter(p, 118, "betaby"); enter(p, 117, "BETA N"); leave(p); },
         "BETABY", 31.20, 0.00, 0.30, 31.50},
        {"own rates: leaving fields changes nothing",
         [](DialogProbe& p) { p.check(121, true); enter(p, 115, "110101"); leave(p); p.check(116, false); },
         "", 0.00, 0.00, 0.00, 0.00},
        {"own rates: a civil status re-applies the table",
         [](DialogProbe& p) {
             p.check(121, true);
             enter(p, 115, "110101");
             leave(p);
             EXPECT_TRUE(p.select(114, "Sambeskattad (barn till sambeskattad)"));
         },
         "ALFASTAD", 30.10, 1.10, 0.25, 31.45},
        {"estate unchecks the church and zeroes the fees",
         [](DialogProbe& p) {
             enter(p, 115, "110101");
             leave(p);
             EXPECT_TRUE(p.select(114, "Dödsbo"));
             EXPECT_FALSE(p.isChecked(116));
         },
         "ALFASTAD", 30.10, 0.00, 0.00, 30.10},
        {"unknown code leaves the dialog alone", [](DialogProbe& p) { enter(p, 115, "999999"); leave(p); },
         "", 0.00, 0.00, 0.00, 0.00},
    };
    for (const Case& c : cases) {
        part = CPrivatePart();
        EXPECT_FALSE(run([&](DialogProbe& p) {
            c.act(p);
            EXPECT_EQ(p.text(118), c.kommun) << c.name;
            EXPECT_NEAR(num(p, 120), c.tax, 1e-9) << c.name;
            EXPECT_NEAR(num(p, 122), c.fee, 1e-9) << c.name;
            EXPECT_NEAR(num(p, 123), c.burial, 1e-9) << c.name;
            EXPECT_NEAR(num(p, 124), c.total, 1e-9) << c.name;
            p.key("Escape");
        }));
    }
}

TEST_F(BasicDataDialogTest, KommunButtonAppliesTheChosenRowEvenWithOwnRates)
{
    DBasuppgifter d(nullptr);
    d.setExistingReturnMode();
    part.setEgnaKommunalskatter(1);
    d.setPart(&part);
    d.chooseFromTaxTable = [](KommunRecord& row) {
        row = KommunRecord();
        row.setField(KommunRecord::kommunOffset, KommunRecord::kommunWidth, "BETABY  ");
        row.setField(KommunRecord::taxOffset, KommunRecord::taxWidth, "31,20");
        row.setField(KommunRecord::ftaxOffset, KommunRecord::ftaxWidth, "1,30");
        row.setField(KommunRecord::btaxOffset, KommunRecord::btaxWidth, "0,30");
        return true;
    };
    answerer.onDialog([](DialogProbe& p) {
        p.press(119);
        EXPECT_EQ(p.text(118), "BETABY");
        EXPECT_DOUBLE_EQ(num(p, 124), 32.8);
        p.key("Escape");
    });
    kit::gateway().runModal(d);
}

TEST_F(BasicDataDialogTest, PostalTownFromTheCode)
{
    EXPECT_FALSE(run([](DialogProbe& p) {
        enter(p, 107, "11455");
        leave(p);
        EXPECT_EQ(p.text(107), "114 55");
        EXPECT_EQ(p.text(108), "EXEMPELSTAD");
        enter(p, 107, "12345");
        leave(p);
        EXPECT_EQ(p.text(108), "");
        p.check(139, true); // foreign format: no town
        enter(p, 107, "D-11455");
        leave(p);
        EXPECT_EQ(p.text(108), "");
        p.key("Escape");
    }));
}

TEST_F(BasicDataDialogTest, ConfirmedDialogWritesTheTaxForms)
{
    r.attach(900, 0, 1);
    r.attach(910, 0, 1);
    part.setCivilstand(1);
    // Cancelled: nothing is written.
    EXPECT_FALSE(run([](DialogProbe& p) {
        enter(p, 104, "Avbruten");
        p.key("Escape");
    }));
    CUxForm sbcu(&r.list(), 900000, 1);
    RWCString t;
    EXPECT_EQ(sbcu.getFieldText(t, 900000001, 1), "");

    ASSERT_TRUE(run([](DialogProbe& p) {
        enter(p, 104, "Eva Exempel");
        enter(p, 115, "120101");
        leave(p);
        ok(p);
    }));
    EXPECT_EQ(sbcu.getFieldText(t, 900000001, 1), "Eva Exempel");
    EXPECT_EQ(sbcu.getFieldText(t, 900000005, 1), "BETABY");
    EXPECT_DOUBLE_EQ(sbcu.getFieldValue(900000008, 1), 31.2);
    EXPECT_DOUBLE_EQ(sbcu.getFieldValue(900000105, 1), 1.3);
    EXPECT_DOUBLE_EQ(sbcu.getFieldValue(900000016, 1), 1.0);
    // Jointly taxed: none of the three status fields.
    for (int f : {900000014, 900000015, 900000092})
        EXPECT_DOUBLE_EQ(sbcu.getFieldValue(f, 1), 0.0) << f;
    EXPECT_EQ(sbcu.getFieldText(t, 910000001, 1), "Eva Exempel");
    EXPECT_EQ(part.getKommun(), "BETABY");
}

} // namespace

// ---- The client-register link ----

class BasicDataRegisterTest : public BasicDataDialogTest {
protected:
    BasicDataRegisterTest()
    {
        EXPECT_TRUE(db.locateDatabase());
        EXPECT_EQ(db.openConnection(db.getDataFolder(), "veltoran"), 1);
        for (auto [number, name, year] : {std::tuple{"640823-3234", "Eva Registrerad", "20070101-20071231"},
                                          std::tuple{"460412-1113", "Nils Registrerad", "20060701-20070630"}}) {
            CPrivatePart c;
            c.setPersonalNo(number);
            c.setNamn(name);
            c.setCO("c/o Register");
            c.setRakenskapsar(year);
            EXPECT_EQ(db.saveClient(&c, "veltoran", "Alla handläggare", ""), 1);
        }
    }

    RWCString holder(const char* number)
    {
        RWCString who;
        return db.isLocked(number, who) ? who : RWCString();
    }

    // Runs a linked dialog as the main window does: the fetch through the owner lands in the dialog.
    bool runLinked(std::function<void(DialogProbe&, DBasuppgifter&)> act, bool newReturn = false)
    {
        DBasuppgifter d(nullptr);
        d.setFormList(&r.list());
        if (newReturn)
            d.setNewReturnMode();
        else
            d.setExistingReturnMode();
        d.fillDeklarationstypList();
        d.setPart(&part);
        d.useClientRegister = true;
        d.ownerCallback = [this, &d](CPrivatePart& asked) {
            ++fetches;
            CMyADODataBase own("2007");
            if (own.locateDatabase() && own.openConnection(own.getDataFolder(), "veltoran") &&
                own.loadClient(asked.getPersonalNo(), &asked, "veltoran"))
                d.lookupMunicipality(asked);
        };
        d.sendToRegister = [this](CPrivatePart& p) { sent.push_back(p.getNamn()); };
        answerer.onDialog([&](DialogProbe& p) { act(p, d); });
        const bool confirmed = kit::gateway().runModal(d);
        if (confirmed)
            d.storeToPrivatePart();
        wasConnected = d.isConnected();
        return confirmed;
    }

    CMyADODataBase db{"2007"};
    int fetches = 0;
    bool wasConnected = false;
    std::vector<RWCString> sent;
};

TEST_F(BasicDataRegisterTest, HoldsTheShownClientsLockAndMovesItWithTheNumber)
{
    part.setPersonalNo("640823-3234");
    part.setNamn("Eva i deklarationen");
    part.setRakenskapsar("20070101-20070630");
    ASSERT_TRUE(runLinked([&](DialogProbe& p, DBasuppgifter& d) {
        // Opening fetched the register's data and locked the client; the fiscal year shown stays.
        EXPECT_EQ(p.caption(), "Basuppgifter");
        EXPECT_EQ(p.text(104), "Eva Registrerad");
        EXPECT_EQ(p.text(113), "20070101-20070630");
        EXPECT_TRUE(d.holdsLock());
        EXPECT_EQ(holder("640823-3234"), kit::userName());
        // Taking the lock opened the client for editing, within the mode's own rules.
        EXPECT_TRUE(p.isEnabled(104));
        EXPECT_FALSE(p.isEnabled(102));
        EXPECT_FALSE(p.isEnabled(124));
        EXPECT_FALSE(p.isEnabled(120));

        // Another client: the first one's lock goes, the client fields are emptied (the c/o line
        // stays until the fetch), the new client is locked and shown.
        enter(p, 103, "4604121113");
        leave(p);
        EXPECT_EQ(holder("640823-3234"), RWCString());
        EXPECT_EQ(holder("460412-1113"), kit::userName());
        EXPECT_EQ(p.text(104), "Nils Registrerad");
        EXPECT_EQ(d.lockedNumber(), "460412-1113");

        // A number the register does not hold: the lock goes, nothing is fetched, and the name,
        // municipality and rates typed or shown stay.
        enter(p, 117, "ALFA FÖRSAMLING");
        enter(p, 118, "ALFASTAD");
        leave(p);
        ASSERT_DOUBLE_EQ(num(p, 120), 30.10);
        enter(p, 103, "5001011237");
        leave(p);
        EXPECT_EQ(holder("460412-1113"), RWCString());
        EXPECT_EQ(p.text(104), "Nils Registrerad");
        EXPECT_EQ(p.text(118), "ALFASTAD");
        EXPECT_DOUBLE_EQ(num(p, 120), 30.10);
        EXPECT_EQ(p.text(105), "c/o Register");
        EXPECT_FALSE(d.holdsLock());
        enter(p, 104, "Ny Klient");
        ok(p);
    }));
    // The confirmed data go to the register through the owner; the dialog let go of the register.
    EXPECT_EQ(sent, std::vector<RWCString>{"Ny Klient"});
    EXPECT_EQ(part.getPersonalNo(), "500101-1237");
    EXPECT_EQ(part.getRakenskapsar(), "-");
}

TEST_F(BasicDataRegisterTest, AClientLockedBySomeoneElseCanOnlyBeCancelled)
{
    auto raw = kit::db::Connection::open(db.connectionConfig());
    raw->execute(kit::db::Statement("UPDATE BASINFO SET Locked = 1, LockedBy = ? WHERE PersonalNo = ?")
                     .bind(RWCString("kollega"))
                     .bind(RWCString("640823-3234")));
    part.setPersonalNo("640823-3234");
    part.setNamn("Eva i deklarationen");
    EXPECT_FALSE(runLinked([&](DialogProbe& p, DBasuppgifter& d) {
        EXPECT_EQ(p.caption(), "Denna klient redigeras och är låst av kollega. Försök igen senare.");
        EXPECT_FALSE(p.isEnabled(104));
        EXPECT_FALSE(p.isVisible(1));
        EXPECT_FALSE(p.isVisible(142));
        EXPECT_FALSE(p.isVisible(141));
        EXPECT_TRUE(p.isEnabled(2));
        EXPECT_EQ(p.text(104), "Eva i deklarationen");
        EXPECT_FALSE(d.holdsLock());
        p.press(2);
    }));
    // The other user's lock is never released by this dialog.
    EXPECT_EQ(holder("640823-3234"), "kollega");
    EXPECT_EQ(fetches, 0);
    EXPECT_FALSE(wasConnected);
}

TEST_F(BasicDataRegisterTest, WithoutCommunicationOnlyImportFetches)
{
    part.setPersonalNo("640823-3234");
    part.setNamn("Eva i deklarationen");
    part.setRakenskapsar("20070101-20070630");
    EXPECT_FALSE(runLinked([&](DialogProbe& p, DBasuppgifter& d) {
        EXPECT_EQ(fetches, 1);
        // Communication off: the lock goes at once.
        p.check(125, false);
        EXPECT_FALSE(d.holdsLock());
        EXPECT_EQ(holder("640823-3234"), RWCString());
        // Another client's lock is not taken and nothing is fetched while it is off.
        enter(p, 103, "4604121113");
        leave(p);
        EXPECT_EQ(fetches, 1);
        EXPECT_EQ(holder("460412-1113"), RWCString());
        EXPECT_EQ(p.text(104), "Eva Registrerad");
        // Import fetches all the same, shows the fetched fiscal year and leaves 125 off.
        p.press(142);
        EXPECT_EQ(fetches, 2);
        EXPECT_EQ(p.text(104), "Nils Registrerad");
        EXPECT_EQ(p.text(113), "20060701-20070630");
        EXPECT_FALSE(p.isChecked(125));
        EXPECT_EQ(holder("460412-1113"), RWCString());
        // On again: the client shown is checked and locked.
        p.check(125, true);
        EXPECT_EQ(holder("460412-1113"), kit::userName());
        p.press(2);
    }));
    EXPECT_EQ(holder("460412-1113"), RWCString());
    EXPECT_FALSE(wasConnected);
}

// OK clicked with the mouse straight from the number: a new return does not take a number whose
// check digit fails (OK says so and the number is typed again where it stands), and a valid one
// gets its hyphen as when the field is left.
TEST_F(BasicDataDialogTest, OkClickedFromTheNumberChecksIt)
{
    answerer.answerUnscriptedBoxes(kit::mb::IdOk);
    DBasuppgifter d(nullptr);
    d.setFormList(&r.list());
    d.setNewReturnMode();
    d.fillDeklarationstypList();
    d.setPart(&part);
    // The press gives OK the focus and its release clicks it before the field hears it was left.
    auto clickOk = [&d] {
        d.control(1)->setFocus();
        kit::gui::testing::clickAt(*d.control(1), kit::gui::Point{4, 4});
    };
    answerer.onDialog([&](DialogProbe& p) {
        enter(p, 103, "7001011237");
        clickOk();
        ASSERT_FALSE(p.closed());
        ASSERT_EQ(answerer.questions().size(), 1u);
        EXPECT_EQ(answerer.questions()[0].text, "Felaktigt person/organisationsnummer.");
        EXPECT_EQ(p.focus(), 103);
        enter(p, 103, "7001011233");
        clickOk();
        EXPECT_EQ(answerer.questions().size(), 1u);
        EXPECT_TRUE(p.closed());
    });
    ASSERT_TRUE(kit::gateway().runModal(d));
    d.storeToPrivatePart();
    EXPECT_EQ(part.getPersonalNo(), "700101-1233");
}

TEST_F(BasicDataDialogTest, AWrongNumberCanBeRetypedAfterItsMessage)
{
    answerer.answerUnscriptedBoxes(kit::mb::IdOk);
    ASSERT_TRUE(run([](DialogProbe& p) {
        p.focus(103);
        p.key("Ctrl+A");
        p.type("6408233235");
        p.key("Tab");
        EXPECT_EQ(p.focus(), 104);
        // Back into the number with the keyboard, and the number typed again replaces it.
        p.key("Shift+Tab");
        EXPECT_EQ(p.focus(), 103);
        p.key("Ctrl+A");
        p.type("6408233234");
        p.key("Tab");
        EXPECT_EQ(p.text(103), "640823-3234");
        EXPECT_NE(p.text(104), "6408233234");
        ok(p);
    }));
    EXPECT_EQ(part.getPersonalNo(), "640823-3234");
}

namespace {

TEST_F(BasicDataDialogTest, ANumberCutByItsFieldIsReportedAtOnce)
{
    answerer.answerUnscriptedBoxes(kit::mb::IdOk);
    EXPECT_FALSE(run([this](DialogProbe& p) {
        // The twelfth digit does not fit: the eleven kept fail the check digit before the field is left.
        enter(p, 103, "196504121234");
        EXPECT_EQ(p.text(103), "19650412123");
        ASSERT_EQ(answerer.questions().size(), 1u);
        EXPECT_EQ(answerer.questions()[0].text, "Felaktigt person/organisationsnummer.");
        EXPECT_EQ(answerer.questions()[0].icon(), kit::mb::IconStop);
        EXPECT_EQ(answerer.questions()[0].caption, getProgramCaption()); // the program's name as people read it
        EXPECT_EQ(p.focus(), 103); // to be put right where it was typed
        // A valid number that fills the field says nothing when more is typed.
        enter(p, 103, "640823-32345");
        EXPECT_EQ(p.text(103), "640823-3234");
        EXPECT_EQ(answerer.questions().size(), 1u);
        // Typed in front, the last character drops instead.
        p.key("Home");
        p.type("1");
        EXPECT_EQ(p.text(103), "1640823-323");
        EXPECT_EQ(answerer.questions().size(), 2u);
        // A pasted twelve-digit number is cut the same way.
        kit::gui::clipboard::setText("196504121234");
        p.focus(103);
        p.key("Ctrl+A");
        p.key("Ctrl+V");
        EXPECT_EQ(p.text(103), "19650412123");
        EXPECT_EQ(answerer.questions().size(), 3u);
        p.key("Escape");
    }));
}

TEST_F(BasicDataDialogTest, OkRefusedByAFieldSaysWhy)
{
    answerer.answerUnscriptedBoxes(kit::mb::IdOk);
    // A name longer than the field, as an older import left it in the part.
    part.setNamn("Aktiebolaget Bokföring och Revision X");
    EXPECT_FALSE(run([this](DialogProbe& p) {
        ok(p);
        ASSERT_EQ(answerer.questions().size(), 1u);
        EXPECT_TRUE(answerer.questions()[0].text.contains("rymmer 35 tecken")) << kit::toUtf8(answerer.questions()[0].text);
        EXPECT_EQ(p.focus(), 104);
        p.key("Escape");
    }));
    EXPECT_EQ(part.getNamn(), "Aktiebolaget Bokföring och Revision X");
}

} // namespace
