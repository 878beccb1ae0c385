/*
 * Builds small tax returns in memory, runs one identity or wealth rule of CINFO on them and
 * compares the remarks it files with the expected texts, targets and commands. A test fills the
 * open return's forms and the taxpayer's basic data, saves further returns to disk where a rule
 * follows a path, and then passes the rule as a member pointer. Forms and basic data live in the
 * fixture and carry over between table rows, so rows clear or overwrite what the previous one
 * left. Message lists are compared whole, so an extra remark or a changed order fails just like a
 * missing one.
 */
#include "CheckFixture.h"

#include "forms/model/FormNumbers.h"

#include <filesystem>
#include <fstream>
#include <tuple>

using namespace checktest;

namespace {

class IdentityRules : public CheckFixture {
protected:
    // Runs the rule afresh on the current state and keeps only the message texts, in filing order.
    // Tests that also look at kind, target or command call rule() themselves afterwards, which
    // works because the state is unchanged in between.
    std::vector<std::string> messages(void (CINFO::*r)(const CheckArgs&))
    {
        std::vector<std::string> out;
        for (const RemarkRecord& rec : rule(r))
            out.push_back(rec.message.data());
        return out;
    }
    // A main form of series 1 (0: none).
    void mainForm(int formNo)
    {
        // With 0 nothing is added, so after deleteAll() the return has no main form at all.
        if (formNo)
            list().addForm(formNo, 1, 1, 0, 1, 0);
    }
};

const std::string kWrongNumber = "Felaktigt personnummer/organisationsnummer i basuppgifterna";
const std::string kNoNumber = "Personnummer/Organisationsnummer saknas på huvudblanketten";
const std::string kCompanyNumber = "Organisationsnummer stämmer ej överens med vald huvudblanketten";

// The last digit is a check digit: for 640823-323 the alternately doubled digits give
// 3+4+0+8+4+3+6+2+6 = 36, so 4 is right and 5 is wrong.
TEST_F(IdentityRules, TaxpayerNumberAgainstTheMainForm)
{
    struct Case {
        const char* number;
        int mainForm;
        std::vector<std::string> expected;
    };
    // A wrong number is reported with or without a hyphen or main form, while an empty one is
    // reported only when a main form exists. A valid company number is accepted with INK2 alone;
    // having no main form counts against it just as INK1 does.
    const Case cases[] = {
        {"640823-3234", form::INK1, {}},
        {"640823-3235", form::INK1, {kWrongNumber}},
        {"6408233235", 0, {kWrongNumber}},
        {"", form::INK1, {kNoNumber}},
        {"", 0, {}},
        {"556036-0793", form::INK1, {kCompanyNumber}},
        {"556036-0793", 0, {kCompanyNumber}},
        {"556036-0793", form::INK2, {}},
        // A wrong company number is only the first remark.
        {"556036-0794", form::INK1, {kWrongNumber}},
    };
    for (const Case& c : cases) {
        list().deleteAll();
        mainForm(c.mainForm);
        mainWindow.taxpayer.personalNo = c.number;
        EXPECT_EQ(messages(&CINFO::checkIdentityNumbers), c.expected) << c.number << " " << c.mainForm;
    }
    // Relies on the last row still being in place: 556036-0794 with INK1, whose single remark is
    // the wrong number. A remark about the basic data names no form (0) and carries command 698
    // instead.
    const RemarkRecord r = rule(&CINFO::checkIdentityNumbers)[0];
    EXPECT_EQ(r.kind, "Fel");
    EXPECT_EQ(r.advice, "Korrigera i basuppgiftsdialogen");
    EXPECT_EQ(r.command, 698);
    EXPECT_EQ(r.targetForm, 0);
}

// The rule takes the partnership's number either from field 196000004 or from the return named in
// 196000942; field 196000902 is the box. The two saved returns differ only in the check digit, so
// the remark shows which source was read.
TEST_F(IdentityRules, PartnershipNumbersFromTheFieldOrTheReturnAtItsPath)
{
    addInk1();
    const RWCString partnership = dataPath("hb.dk7");
    saveReturn(partnership, "916123-4563", [](CForm2Dlist&) {});
    const RWCString invalidReturn = dataPath("hb2.dk7");
    saveReturn(invalidReturn, "916123-4564", [](CForm2Dlist&) {});
    // The folder carries the return extension, so neither the name nor mere existence is enough
    // for the path to count as a return.
    std::filesystem::create_directories(env().dataFolder() / "mapp.dk7");

    const std::string wrong = "Handelsbolagets organisationsnummer är felaktigt eller saknas på blankett ";
    const std::string missing = "Handelsbolagsdeklarationen kan inte hittas";
    struct Case {
        const char* what;
        const char* number;
        RWCString path;
        bool automatic;
        std::vector<std::string> expected;
    };
    // A filled path decides even with the box unset: the valid 916123-4563 in the field does not
    // help when the return at the path holds 916123-4564. With the box set and no readable return,
    // two remarks come, the number first and the missing return second.
    const Case cases[] = {
        {"number in the field", "916123-4563", "", false, {}},
        {"wrong number in the field", "916123-4564", "", false, {wrong + "N3A-1"}},
        {"empty field, box set", "", "", true, {wrong + "N3A-1", missing}},
        {"return at the path, box set", "", partnership, true, {}},
        {"the path wins over the field", "916123-4563", invalidReturn, false, {wrong + "N3A-1"}},
        {"path to nothing, box set", "916123-4563", dataPath("borta.dk7"), true, {wrong + "N3A-1", missing}},
        {"path to a folder", "", dataPath("mapp.dk7"), true, {wrong + "N3A-1", missing}},
    };
    for (const Case& c : cases) {
        // Replacing the form drops the texts of the previous row and keeps the new one at instance
        // 1, which the label N3A-1 and the target check below depend on.
        list().removeForm(form::N3A, 1);
        attach(form::N3A, 1);
        text(196000004, c.number);
        text(196000942, c.path);
        text(196000902, c.automatic ? "X" : "");
        EXPECT_EQ(messages(&CINFO::checkIdentityNumbers), c.expected) << c.what;
    }
    // Still the folder row, which files two remarks; index 1 is the missing return. Its target is
    // the number field 196000004, not the path field.
    const RemarkRecord r = rule(&CINFO::checkIdentityNumbers)[1];
    EXPECT_EQ(r.targetForm, form::N3A);
    EXPECT_EQ(r.targetInstance, 1);
    EXPECT_EQ(r.targetField, 196000004);
    EXPECT_EQ(r.command, 0);
}

// Remarks come grouped by form, N3A before K10, and by instance within the form. Instance 1 is
// labelled without a prefix, later ones with Nr2-, Nr3- and so on, so a valid instance in between
// leaves a gap in the labels.
TEST_F(IdentityRules, EveryPartnershipAndCompanyInstanceInOrder)
{
    addInk1();
    // attach() returns the new instance, which text() takes as its last argument; without it the
    // three numbers would not land on three separate forms.
    for (const char* n : {"916123-4563", "", "916123-4564"})
        text(196000004, n, attach(form::N3A, 1));
    // Empty and too short both count as wrong here, so instances 1 and 3 are remarked and 2 is
    // not.
    for (const char* n : {"", "556036-0793", "12"})
        text(205000006, n, attach(form::K10, 1));
    const std::string n3a = "Handelsbolagets organisationsnummer är felaktigt eller saknas på blankett ";
    const std::string k10 = "Företagets organisationsnummer är felaktigt eller saknas på blankett ";
    EXPECT_EQ(messages(&CINFO::checkIdentityNumbers),
              (std::vector<std::string>{n3a + "Nr2-N3A-1", n3a + "Nr3-N3A-1", k10 + "K10-1", k10 + "Nr3-K10-1"}));
    // Index 3 is the last remark, for the K10 holding "12".
    const RemarkRecord r = rule(&CINFO::checkIdentityNumbers)[3];
    EXPECT_EQ(r.targetField, 205000006);
    EXPECT_EQ(r.targetInstance, 3);
    EXPECT_EQ(r.advice, "");
}

TEST_F(IdentityRules, MunicipalityIsAskedOfEveryMainFormButTheCompanys)
{
    struct Case {
        int mainForm;
        const char* kommun;
        bool remark;
    };
    // INK2 and a return without a main form are silent with the same empty kommun that gives a
    // remark on INK1 and INK4.
    const Case cases[] = {
        {form::INK1, "", true}, {form::INK4, "", true}, {form::INK2, "", false}, {0, "", false},
        {form::INK1, "Uppsala", false},
    };
    for (const Case& c : cases) {
        list().deleteAll();
        mainForm(c.mainForm);
        mainWindow.taxpayer.kommun = c.kommun;
        const auto remarks = rule(&CINFO::checkMunicipality);
        // Has to be an ASSERT, since remarks[0] is read next and must not be reached with an empty
        // list.
        ASSERT_EQ(remarks.size(), c.remark ? 1u : 0u) << c.mainForm;
        if (c.remark) {
            EXPECT_EQ(remarks[0].kind, "Varning");
            EXPECT_EQ(remarks[0].message, "Du har inte valt någon kommun/församling i basuppgifterna");
            EXPECT_EQ(remarks[0].command, 698);
        }
    }
}

// civilstand 1 is the joint case; 0, 2 and 4 stand on the other side and are remarked when INK1
// still names a spouse. Field 102000004 holds the spouse's number and 102000943 the path.
TEST_F(IdentityRules, JointTaxationOnInk1)
{
    const RWCString spouseFile = dataPath("make.dk7");
    saveReturn(spouseFile, "650101-1234", [](CForm2Dlist&) {});
    std::filesystem::create_directories(env().dataFolder() / "mapp");
    // 700101-1233's return by the file-name rule ("filNamn\\filNamnTyp" 0: YYMMDD, NN, extension).
    saveReturn(dataPath("70010112.dk7"), "700101-1233", [](CForm2Dlist&) {});

    // One bit per remark, so a row can expect several: NoSpouseNumber | NoSpousePath is 3 and
    // picks the first two texts.
    enum : int { NoSpouseNumber = 1, NoSpousePath = 2, NotMarkedJoint = 4, PathMissing = 8, NoSpouseFile = 16 };
    struct Case {
        const char* what;
        double civil;
        const char* taxpayer;
        const char* spouse;
        RWCString path;
        bool fam;
        int expected;
    };
    // The taxpayer born 900101 silences the missing-number and missing-path remarks but not
    // NotMarkedJoint, as the old estate row shows. A number alone is enough if FAM exists or if
    // the file-name rule finds a return: 700101-1233 leads to 70010112.dk7. A path that leads to
    // nothing or to a folder is reported whatever the civil status.
    const Case cases[] = {
        {"joint, nothing on INK1", 1, "640823-3234", "", "", false, NoSpouseNumber | NoSpousePath},
        {"joint, aged 17", 1, "900101-1239", "", "", false, 0},
        {"joint, path only", 1, "640823-3234", "", spouseFile, false, NoSpouseNumber},
        {"joint, number and path", 1, "640823-3234", "650101-1234", spouseFile, false, 0},
        {"joint, number without a file", 1, "640823-3234", "650101-1234", "", false, NoSpouseFile},
        {"joint, number with FAM", 1, "640823-3234", "650101-1234", "", true, 0},
        {"joint, number whose file is found", 1, "640823-3234", "700101-1233", "", false, 0},
        {"single with number and path", 0, "640823-3234", "650101-1234", spouseFile, false, NotMarkedJoint},
        {"estate with number and path", 2, "640823-3234", "650101-1234", spouseFile, false, NotMarkedJoint},
        {"old estate, aged 17", 4, "900101-1239", "650101-1234", spouseFile, false, NotMarkedJoint},
        {"single, path to nothing", 0, "640823-3234", "", dataPath("borta.dk7"), false, PathMissing},
        {"joint, path to a folder", 1, "640823-3234", "650101-1234", dataPath("mapp"), false, PathMissing},
    };
    // The order of this table is the order in which the rule files its remarks, because the
    // expected list is built by walking it.
    const std::pair<int, const char*> texts[] = {
        {NoSpouseNumber,
         "Sambeskattad är markerat i basuppgifterna, men sambeskattads personnummer saknas på huvudblanketten"},
        {NoSpousePath, "Sambeskattad är markerat i basuppgifterna, men sökväg till sambeskattads deklarationsfil "
                       "saknas på huvudblanketten"},
        {NotMarkedJoint, "Sökväg till den sambeskattade personens deklarationsfil finns på huvudblanketten men "
                         "saknas i basuppgiferna"},
        {PathMissing, "Den deklarationsfil ni angivit för sambeskattning kan inte hittas"},
        {NoSpouseFile, "Ingen deklarationsfil for sambeskattning kan hittas"},
    };
    for (const Case& c : cases) {
        list().deleteAll();
        addInk1();
        if (c.fam)
            list().addForm(form::FAM, 1, 5, 0, 4, 0);
        mainWindow.taxpayer.civilstand = c.civil;
        mainWindow.taxpayer.personalNo = c.taxpayer;
        text(102000004, c.spouse);
        text(102000943, c.path);
        std::vector<std::string> expected;
        for (const auto& [bit, message] : texts)
            if (c.expected & bit)
                expected.push_back(message);
        EXPECT_EQ(messages(&CINFO::checkJointTaxation), expected) << c.what;
    }

    // Targets and commands of the five.
    list().deleteAll();
    // Starts from an empty INK1 again, so neither number nor path is left from the table and
    // exactly the first two remarks come.
    addInk1();
    mainWindow.taxpayer.civilstand = 1;
    mainWindow.taxpayer.personalNo = "640823-3234";
    auto r = rule(&CINFO::checkJointTaxation);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(std::make_tuple(r[0].targetForm, r[0].targetInstance, r[0].targetField, r[0].command),
              std::make_tuple(102, 1, 102000004, 0));
    // The path is typed into 102000943, but remarks about it point at 102000941.
    EXPECT_EQ(r[1].targetField, 102000941);
    // Filling in the number removes the first remark, and the missing-path remark gives way to a
    // warning that no file was found, aimed at the number field with command 1.
    text(102000004, "650101-1234");
    r = rule(&CINFO::checkJointTaxation);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].kind, "Varning");
    EXPECT_EQ(std::make_tuple(r[0].targetField, r[0].command), std::make_tuple(102000004, 1));
    // The number from the step above stays, so both NotMarkedJoint and PathMissing are due. The
    // table's row with the same missing path but no number gets only PathMissing.
    mainWindow.taxpayer.civilstand = 0;
    text(102000943, dataPath("borta.dk7"));
    r = rule(&CINFO::checkJointTaxation);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(std::make_tuple(r[0].targetForm, r[0].targetField, r[0].command), std::make_tuple(0, 0, 698));
    EXPECT_EQ(r[1].targetField, 102000941);

    // Only INK1 returns.
    list().deleteAll();
    // Joint status with empty spouse data would give two remarks on INK1; on INK4 the rule files
    // nothing.
    list().addForm(form::INK4, 1, 1, 0, 1, 0);
    mainWindow.taxpayer.civilstand = 1;
    EXPECT_TRUE(rule(&CINFO::checkJointTaxation).empty());
}

// The four path fields filled here lie six apart. The first names a real return and is passed
// over; a missing file and a folder are both remarked on their own field, and fields left empty
// give nothing.
TEST_F(IdentityRules, EveryFamilyPathThatNamesNoReturn)
{
    addInk1();
    // Without a FAM form there are no paths to judge, so the rule must stay silent.
    EXPECT_TRUE(rule(&CINFO::checkFamilyReturnPaths).empty());
    list().addForm(form::FAM, 1, 5, 0, 4, 0);
    const RWCString member = dataPath("barn.dk7");
    saveReturn(member, "900101-1239", [](CForm2Dlist&) {});
    std::filesystem::create_directories(env().dataFolder() / "mapp");
    text(310000006, member);
    text(310000012, dataPath("borta.dk7"));
    text(310000018, dataPath("mapp"));
    text(310000024, dataPath("saknas.dk7"));
    const auto r = rule(&CINFO::checkFamilyReturnPaths);
    std::vector<int> fields;
    for (const RemarkRecord& rec : r)
        fields.push_back(rec.targetField);
    EXPECT_EQ(fields, (std::vector<int>{310000012, 310000018, 310000024}));
    EXPECT_EQ(r[0].kind, "Fel");
    EXPECT_EQ(r[0].message, "Felaktig sökväg på FAM-bilagan");
    EXPECT_EQ(std::make_tuple(r[0].targetForm, r[0].targetInstance, r[0].command), std::make_tuple(310, 1, 0));
}

// Adds a spouse's return on disk to the open INK1. The wealth rule reaches that return through the
// path field, so a test calls spouse() before wealth().
class JointWealth : public IdentityRules {
protected:
    void SetUp() override
    {
        // The base set-up must come first, since addInk1() works on the list the fixture prepares.
        IdentityRules::SetUp();
        addInk1();
    }
    // The spouse's return: INK1 with the given wealth fields, FR attachments with the given wealth.
    void spouse(std::vector<std::pair<int, double>> ink1, std::vector<double> attachedFr, double looseFr = 0)
    {
        // The file name is fixed, so a later call overwrites the earlier return and a table can
        // call this once per row.
        spouseFile = dataPath("make.dk7");
        saveReturn(spouseFile, "650101-1234", [&](CForm2Dlist& l) {
            l.addForm(form::INK1, 1, 1, 0, 1, 0);
            // Bound to the list being saved, not to the open return, so these values end up only
            // in the spouse's file.
            CVtForm w(&l, 0, 0);
            for (const auto& [field, value] : ink1)
                w.setFieldValue(field, value, 1);
            int i = 0;
            for (double v : attachedFr) {
                ++i;
                // INK1 has attachment number 1, so the FR forms take 2, 3 and so on and hang under
                // 1.
                l.addForm(form::FR, i, 1 + i, 1, 1, 0);
                w.setFieldValue(265010113, v, i);
            }
            if (looseFr != 0) {
                // A loose FR hangs under 0, and its number 10 stays clear of the few attached
                // ones. After the loop i is the count of attached FR, so i + 1 is the next free
                // instance.
                l.addForm(form::FR, i + 1, 10, 0, 1, 0);
                w.setFieldValue(265010113, looseFr, i + 1);
            }
        });
        text(102000943, spouseFile);
    }
    std::vector<std::string> wealth() { return messages(&CINFO::checkJointWealth); }
    RWCString spouseFile;
};

const std::string kSpouses = "Makarnas gemensamma förmögenhet uppgår till ";

TEST_F(JointWealth, SpousesFrAttachmentsAboveTheLimit)
{
    // Decimals are dropped per form before adding: 2000000 + 2000000 = 4000000, where adding first
    // would give 4000001. The loose FR with 5000000 is left out.
    spouse({}, {2000000.6, 2000000.6}, 5000000);
    EXPECT_EQ(wealth(), (std::vector<std::string>{kSpouses + "4000000 kr"}));
    const RemarkRecord r = rule(&CINFO::checkJointWealth)[0];
    EXPECT_EQ(r.kind, "Varning");
    EXPECT_EQ(r.advice, "Makarnas gemensamma förmögenhet överstiger 1.500.000 kr. Du måste överföra "
                        "förmögenheten på deklaranten till huvudblankett 1 för att få korrekt skatteberäkning. "
                        "Ta bort krysset på FR-bilaga så att förmögenheten överförs.");
    // Instance 0, because the open return has no FR to point at yet.
    EXPECT_EQ(std::make_tuple(r.targetForm, r.targetInstance, r.targetField, r.command),
              std::make_tuple(265, 0, 265000152, 1));

    // With an FR of the open return under INK1: its wealth counts and the remark points at it.
    const int fr = attach(form::FR, 1);
    set(265010113, 1000.75, fr);
    // The own FR is cut to whole kronor too: 4000000 + 1000 = 4001000.
    const RemarkRecord withOwn = rule(&CINFO::checkJointWealth)[0];
    EXPECT_EQ(std::string(withOwn.message.data()), kSpouses + "4001000 kr");
    EXPECT_EQ(withOwn.targetInstance, fr);
}

TEST_F(JointWealth, SpousesInk1FiguresWhenTheSpouseHasNoFr)
{
    struct Case {
        std::vector<std::pair<int, double>> fields;
        const char* total; // empty: no remark
    };
    // Field 102000070 goes before 102000071: 3500000 - 400000 = 3100000, with the 9000000 ignored.
    // In the second row both deductions apply, 3500000 - 400000 - 200000 = 2900000, which is not
    // enough. The last two rows fix the edge: 3000000 is silent and 3000001 is remarked.
    const Case cases[] = {
        {{{102000070, 3500000}, {102000071, 9000000}, {102000075, 400000}}, "3100000"},
        {{{102000071, 3500000}, {102000075, 400000}, {102000074, 200000}}, ""},
        {{{102000071, 3000000}}, ""},
        {{{102000071, 3000001}}, "3000001"},
    };
    for (const Case& c : cases) {
        spouse(c.fields, {});
        // The first character of an empty string is the terminating zero, so an empty total yields
        // an empty expected list.
        const std::vector<std::string> expected =
            *c.total ? std::vector<std::string>{kSpouses + c.total + " kr"} : std::vector<std::string>{};
        EXPECT_EQ(wealth(), expected) << c.total;
    }
}

TEST_F(JointWealth, PassedOverWhenTheOpenReturnHasFiguresOrTheFileCannotBeRead)
{
    spouse({{102000071, 5000000}}, {});
    // One field at a time is set to 1 and back to 0, so each of the four is shown to silence the
    // rule by itself.
    for (int field : {102000070, 102000071, 102000074, 102000075}) {
        set(field, 1);
        EXPECT_TRUE(wealth().empty()) << field;
        set(field, 0);
    }
    // Control step: with the fields at zero the remark returns, so the silence above came from
    // them and not from an unreadable file.
    EXPECT_EQ(wealth().size(), 1u);

    // Not a return, a folder, and no main form in the open return.
    const std::filesystem::path junk = env().dataFolder() / "skrap.dk7";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // rule opens the file.
    std::ofstream(junk) << "ingen deklaration";
    text(102000943, dataPath("skrap.dk7"));
    EXPECT_TRUE(wealth().empty());
    std::filesystem::create_directories(env().dataFolder() / "mapp");
    text(102000943, dataPath("mapp"));
    EXPECT_TRUE(wealth().empty());
    text(102000943, spouseFile);
    // The path is valid again and INK1 is still there, only outside series 1, so the missing main
    // form is the sole reason for silence. The series is changed directly on the form, hence the
    // index has to be invalidated by hand.
    list().findForm(form::INK1, 1)->series = 4;
    list().invalidateIndex();
    EXPECT_TRUE(wealth().empty());
}

TEST_F(JointWealth, TheFamilysWealthOnFrWhenFamExists)
{
    // The spouse's 5000000 would be remarked without FAM; once FAM exists it no longer is.
    spouse({{102000071, 5000000}}, {});
    list().addForm(form::FAM, 1, 5, 0, 4, 0);
    EXPECT_TRUE(wealth().empty());
    // A loose FR goes in first so that the one that matters is not the first instance, and the
    // target check below can tell them apart.
    attach(form::FR, 0);
    const int fr = attach(form::FR, 1);
    set(265015170, 3200000, fr);
    // The amount alone is not enough: 3200000 is reported only after the box 265000152 is crossed.
    EXPECT_TRUE(wealth().empty());
    text(265000152, "X", fr);
    const auto r = rule(&CINFO::checkJointWealth);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].message, "Familjens gemensamma förmögenhet uppgår till 3200000 kr");
    // Index 0 means the advice begins with this sentence; the rest of it is not compared.
    EXPECT_EQ(r[0].advice.index("Familjens gemensamma förmögenhet överstiger 1.500.000 kr."), 0u);
    EXPECT_EQ(std::make_tuple(r[0].targetForm, r[0].targetInstance, r[0].targetField, r[0].command),
              std::make_tuple(265, fr, 265000152, 1));
    set(265015170, 3000000, fr);
    // The edge is the same as for spouses: exactly 3000000 gives no remark, even with the box
    // crossed.
    EXPECT_TRUE(wealth().empty());
}

} // namespace
