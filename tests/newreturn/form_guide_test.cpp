/*
 * Drives the new-return guides through scripted dialogs and checks what they leave behind. A
 * script queued on `answerer` plays the user when the modal guide opens, and picked files and
 * message-box replies have to be queued before the press that asks for them. The guide talks to a
 * fake host, which changes a real form list for the fixture return and records requests for
 * imports, help and opened forms. Tests then compare those records with field values read back
 * from the same return. Within one test the return, the records and the question list carry over
 * from run to run, so expected counts and instance numbers build on earlier steps.
 */
#include "newreturn/FormGuideHost.h"
#include "newreturn/GuideCompany.h"
#include "newreturn/GuideFileChoosers.h"
#include "newreturn/GuideForms.h"
#include "newreturn/GuidePerson.h"
#include "newreturn/NewReturnRun.h"

#include "core/Settings.h"
#include "document/PrivatePart.h"
#include "document/PublicPart.h"
#include "document/SaveRetrieveEngine.h"
#include "forms/model/Catalogue.h"
#include "kit/archive/Archive.h"
#include "kit/gui/ResourceScript.h"
#include "kit/gui/Resources.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"
#include "returnforms/testing/ReturnBuilder.h"
#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using kit::DialogProbe;
using kit::gui::zWizardDialog;
using returntest::Chk;
using returntest::Num;
using returntest::Txt;

namespace {

namespace fs = std::filesystem;

constexpr int Next = zWizardDialog::NextId, Back = zWizardDialog::BackId, Cancel = zWizardDialog::CancelId,
              Help = zWizardDialog::HelpId;

// The main window and engine of a fixture return: forms are added to the list, imports recorded.
class FakeHost : public FormGuideHost {
public:
    // Keeps a reference to the return, so the fixture data has to outlive the host. Whatever the
    // guide changes through the host is visible at once to the test's own reads of that data.
    explicit FakeHost(returntest::ReturnData& r) : r_(r) {}

    // One record serves both SIE and sibling imports. The defaulted comparison lets a test compare
    // whole vectors, so the order of imports and their exact count are checked along with the
    // values.
    struct Import {
        RWCString file;
        int target, instance, plan;
        bool operator==(const Import&) const = default;
    };

    CForm2Dlist& formList() override { return r_.list(); }
    CSettings* settings() override { return r_.settings.get(); }
    RWCString personalNumber() override { return number; }
    int nextInstanceNumber(int formNo) override
    {
        // A form limited to one instance gets 1 even when it is already there. Others get one past
        // the last: after N3A 1 and 2 from a first run, the next partnership lands on 3.
        return allowsSeveralInstances(formNo) ? r_.list().lastInstance(formNo) + 1 : 1;
    }
    void ensureForm(int formNo, int instance) override
    {
        if (!r_.list().findForm(formNo, instance))
            r_.attach(formNo, 0, instance);
        // Recorded even when the form was already present, so `created` lists requests and not
        // additions. The company test relies on this: its R2 exists beforehand, and the pair (136,
        // 1) must still turn up.
        created.push_back({formNo, instance});
    }
    void openForm(int formNo) override { opened.push_back(formNo); }
    void showProjectManager() override { ++managerShown; }
    void showHelp(int topic) override { helps.push_back(topic); }
    // The engine makes the target instance as it imports (R2 and R4 into instance 1).
    void importSieTo(const RWCString& file, int target, int instance, int plan) override
    {
        // The record keeps the instance exactly as passed, while the form is attached as instance
        // 1 when 0 is given. That is why the R2 and R4 tests expect 0 in the record and yet find
        // form instance 1 in the list.
        sieImports.push_back({file, target, instance, plan});
        if (!r_.list().findForm(target, instance ? instance : 1))
            r_.attach(target, 0, instance ? instance : 1);
    }
    void importSiblingFile(const RWCString& key, const RWCString& file, int instance) override
    {
        // Nothing is attached here, unlike the SIE import. A test that finds form 205 after a run
        // therefore proves that the run added it by another route. The key is reduced to the
        // target number: 205 for "trulsig", 0 for another key, so a wrong key shows up in the
        // comparison.
        siblingImports.push_back({file, key == "trulsig" ? 205 : 0, instance, 0});
    }
    void setFieldValue(int fieldId, int instance, double value, const RWCString& text) override
    {
        CUxForm f(&r_.list(), 102000, 1);
        // The kind of field decides which argument counts: a numeric field takes `value` and
        // ignores `text`, another field does the reverse. A caller can pass both without knowing
        // the field's type.
        if (f.isNumericField(fieldId, instance))
            f.setFieldValue(fieldId, value, instance);
        else
            f.setFieldText(fieldId, text, instance);
    }
    bool readOtherReturn(const RWCString& file, CForm2Dlist& list) override
    {
        // The header and the private part are read because the file holds them ahead of the forms,
        // then dropped; the caller gets just the form list. A result of 0 from the reader becomes
        // false.
        CPublicPart header;
        CPrivatePart part;
        return readDocumentFile(file, &header, &part, &list) != 0;
    }

    // A person's number by default, and the same one the partnership returns in these tests carry
    // for the taxpayer, which is how the sums are found. Company, housing and partnership tests
    // replace it before the guide runs.
    RWCString number = "640823-3234";
    std::vector<std::pair<int, int>> created;
    std::vector<int> opened;
    std::vector<int> helps;
    // Both lists grow over the runs of one test. A test that checks them run by run has to clear
    // them first, as the BN6 test does.
    std::vector<Import> sieImports, siblingImports;
    int managerShown = 0;

private:
    returntest::ReturnData& r_;
};

class FormGuideTest : public kit::gui::testing::GuiTest {
protected:
    returntest::ReturnData r;
    // Declared after `r` because it is built from it and keeps a reference; members are
    // constructed in this order and destroyed in reverse.
    FakeHost host{r};

    // Describes the fields of the pages before a test attaches forms. A field id is the page
    // number times 1000 plus the number listed here: page 155005 with field 79 is read later as
    // 155005079. The page number in turn starts with the form number, here 155.
    FormGuideTest()
    {
        // What the run writes on forms whose pages come later.
        r.writePage(150000, {{10, Chk}, {11, Chk}, {13, Txt}, {910, Txt}, {911, Txt}, {912, Txt}});
        r.writePage(155000, {{10, Chk}, {11, Chk}});
        r.writePage(155005, {{79, Num}, {910, Txt}, {911, Txt}, {912, Txt}});
        r.writePage(280005, {{41, Num}});
        r.writePage(281000, {{5, Num}});
        r.writePage(585000, {{55, Num}});
        r.writePage(585005, {{55, Num}});
        r.writePage(196000, {{3, Txt}, {4, Txt}, {10, Chk}, {11, Chk}, {13, Num}, {14, Num}, {910, Txt}, {911, Txt}, {912, Txt},
                             {940, Txt}, {942, Txt}});
        r.writePage(230000, {{6, Txt}, {8, Txt}, {9, Txt}, {10, Txt}});
        r.writePage(205000, {{6, Txt}});
        // Fields 6 and 206 hold the cohabitant's path and file name. Then come six child rows,
        // three apart: relation, path and file name, with the file name 200 above the path. Row 1
        // is 8, 9 and 209; row 5 starts at 8 + 3 * 4 = 20 and gives 20, 21 and 221.
        r.writePage(310000, {{6, Txt}, {206, Txt}, {8, Txt}, {9, Txt}, {209, Txt}, {11, Txt}, {12, Txt},
                             {212, Txt}, {14, Txt}, {15, Txt}, {215, Txt}, {17, Txt}, {18, Txt}, {218, Txt},
                             {20, Txt}, {21, Txt}, {221, Txt}, {23, Txt}, {24, Txt}, {224, Txt}});
        r.writePage(135000, {{35, Num}, {37, Num}, {40, Num}, {42, Num}, {50, Num}, {52, Num}, {60, Num},
                             {62, Num}, {75, Num}, {77, Num}, {80, Num}, {82, Num}});
        r.writePage(135005, {{44, Num}, {45, Num}, {46, Num}, {47, Num}, {65, Num}});
        const fs::path home = kit::folders().homeFolder();
        fs::create_directories(home / "sie");
        // A sole trader's file and a company's (Visma's practice company).
        for (const char* f : {"jsisie_Briljant_Test3.SE", "jsisie_Visma_Bokforing_Sie1.SE"}) {
            const fs::path from = fs::path(VT_TESTDATA_DIR) / "sie" / f;
            // A missing file is reported with ADD_FAILURE because GoogleTest's fatal assertions
            // cannot be used in a constructor. Set-up goes on, so both missing files are named in
            // one run. Overwriting lets the copy succeed when the target is already there.
            if (fs::is_regular_file(from))
                fs::copy_file(from, home / "sie" / f, fs::copy_options::overwrite_existing);
            else
                ADD_FAILURE() << "the test file " << from.string() << " is missing";
        }
        briljant = kit::pathText(home / "sie" / "jsisie_Briljant_Test3.SE");
        exempel = kit::pathText(home / "sie" / "jsisie_Visma_Bokforing_Sie1.SE");
    }

    // A saved return of `program` (another program or version as well) with that taxpayer and forms.
    RWCString writeReturn(const char* name, const RWCString& number, const RWCString& taxpayer, CForm2Dlist* list,
                          const char* program = "veltoran", int version = 20074)
    {
        const fs::path p = kit::folders().homeFolder() / name;
        CPublicPart header(program, version, 18);
        CPrivatePart part;
        part.setPersonalNo(number);
        part.setNamn(taxpayer);
        // Stands in when the caller passes no list, so the file still has all its parts and can be
        // read for its number alone.
        CForm2Dlist empty;
        kit::Archive a(kit::pathText(p), "wb");
        EXPECT_EQ(writeDocumentParts(a, &header, &part, list ? list : &empty), 1);
        // Closed before the path is handed out, since the tests open the file for reading right
        // away.
        a.close();
        return kit::pathText(p);
    }

    RWCString str(int fieldId, int instance = 1) { return r.str(fieldId, instance); }
    bool has(int formNo, int instance = 1) { return r.list().findForm(formNo, instance) != nullptr; }

    // Runs the guide of the kind with the probe's script.
    void run(int kind, std::function<void(DialogProbe&)> act)
    {
        // The script must be queued before the guide starts, because the modal call does not
        // return until the script has closed the dialog.
        answerer.onDialog(std::move(act));
        runFormGuide(nullptr, host, kind);
        // Every form the run added or imported into is one the kind's table names: the data build
        // checks the kind's allowed-forms tree against that table.
        const std::span<const int> allowed = guideforms::formsOf(kind);
        auto listed = [&](int formNo) { return std::find(allowed.begin(), allowed.end(), formNo) != allowed.end(); };
        // The records are not cleared here, so a later run in the same test is checked together
        // with what earlier runs left. A test that mixes kinds has to clear them, or forms of one
        // kind are held against the table of another.
        for (const auto& [formNo, instance] : host.created)
            EXPECT_TRUE(listed(formNo)) << "the guide of " << kind << " added form " << formNo;
        for (const FakeHost::Import& i : host.sieImports)
            EXPECT_TRUE(listed(i.target)) << "the guide of " << kind << " imported into form " << i.target;
    }
    // Walks from the current page to the end, where Next on the last page closes the guide and
    // starts the run. The loop has no other exit, so the answers given so far must let Next
    // through on the remaining pages.
    static void finish(DialogProbe& p)
    {
        while (!p.closed())
            p.press(Next);
    }
    // Selecting the old text first makes the typing replace it. The control keeps the focus
    // afterwards, so work done when a field is left, such as adding a hyphen or computing a sum,
    // happens once the script moves on to another control.
    static void enter(DialogProbe& p, int id, const char* text)
    {
        p.focus(id);
        p.key("Ctrl+A");
        p.type(text);
    }

    RWCString briljant, exempel;
};

// ---- File choosers ----

TEST_F(FormGuideTest, ChoosersEmptyOnCancelKeepOnlyThePathOfAMissingFileAndReadNumbersOfAnyProgram)
{
    // Filled with "x" beforehand so that a null value afterwards proves the chooser cleared it;
    // variables that started out null would prove nothing.
    RWCString file = "x", name = "x", number = "x";
    answerer.pickFile(std::nullopt).pickFile(std::nullopt).pickFile(std::nullopt);
    chooseSieFile(r.settings.get(), file, name, number);
    EXPECT_TRUE(file.isNull() && name.isNull() && number.isNull());
    file = number = "x";
    chooseReturnFile(r.settings.get(), "Hämta sambofil", file, number);
    EXPECT_TRUE(file.isNull() && number.isNull());
    file = number = "x";
    chooseTrulsigFile(r.settings.get(), file, number);
    EXPECT_TRUE(file.isNull() && number.isNull());
    ASSERT_EQ(answerer.fileRequests().size(), 3u);
    EXPECT_EQ(answerer.fileRequests()[0].title, "Hämta Sie fil");
    EXPECT_EQ(answerer.fileRequests()[1].title, "Hämta sambofil");
    EXPECT_EQ(answerer.fileRequests()[2].title, "Hämta Trulsig filer");
    // Without the sibling program's keys its chooser has no start folder.
    EXPECT_EQ(answerer.fileRequests()[2].folder, "");
    EXPECT_EQ(answerer.fileRequests()[0].filters.at(0).description, "Alla filer (*.*)");

    // A missing file and a folder keep only the path, without a message.
    const RWCString missing = kit::pathText(kit::folders().homeFolder() / "saknas.dk7");
    const RWCString folder = kit::pathText(kit::folders().homeFolder() / "sie");
    // The picks are used in the order queued: the missing path goes to the return chooser, the
    // folder to the SIE chooser. The folder exists, since the fixture made it, so this covers a
    // path that is there but is no file.
    answerer.pickFile(missing).pickFile(folder);
    chooseReturnFile(r.settings.get(), "Hämta sambofil", file, number);
    EXPECT_EQ(file, missing);
    EXPECT_TRUE(number.isNull());
    chooseSieFile(r.settings.get(), file, name, number);
    EXPECT_EQ(file, folder);
    EXPECT_TRUE(name.isNull() && number.isNull());

    // Returns of the sibling program and of a later version still give their number.
    const RWCString sibling = writeReturn("trulsig.dk7", "556677-8899", "Bolaget AB", nullptr, "trulsig", 99999);
    const RWCString later = writeReturn("senare.dk7", "701212-1234", "Sambo", nullptr, "veltoran", 20099);
    answerer.pickFile(sibling).pickFile(later);
    chooseTrulsigFile(r.settings.get(), file, number);
    EXPECT_EQ(number, "556677-8899");
    chooseReturnFile(r.settings.get(), "Hämta barn/föräldra-fil", file, number);
    EXPECT_EQ(file, later);
    EXPECT_EQ(number, "701212-1234");
    // Holds for the whole test: neither cancelling, nor a missing file, a folder, another
    // program's return or a later version may bring up a message box.
    EXPECT_TRUE(answerer.questions().empty());
}

TEST_F(FormGuideTest, SieChooserGivesNameBeforeNumberAndReportsAnUnreadableFile)
{
    RWCString file, name, number;
    answerer.pickFile(exempel);
    chooseSieFile(r.settings.get(), file, name, number);
    EXPECT_EQ(file, exempel);
    EXPECT_EQ(name, "Övningsbolaget AB");
    EXPECT_EQ(number, "556252-9155");

    const RWCString damaged = kit::pathText(kit::folders().homeFolder() / "trasig.se");
    returntest::writeBytes(damaged, "#FLAGGA 0\n#FNAMN \"Trasig\"\n#ORGNR 556000-0000 | 1\n");
    // The reader names the faults it meets first; the chooser ends with its own message.
    answerer.answerUnscriptedBoxes(kit::mb::IdOk);
    answerer.pickFile(damaged);
    chooseSieFile(r.settings.get(), file, name, number);
    EXPECT_EQ(file, damaged);
    // The damaged file does contain a name, and both variables still hold the values of the file
    // read before. Null in both shows that a failed read neither passes on a part nor leaves the
    // old answer standing.
    EXPECT_TRUE(name.isNull() && number.isNull());
    ASSERT_FALSE(answerer.questions().empty());
    // Looks at the last box instead of a fixed index because the reader may show boxes of its own
    // first. The assertion above keeps `back()` from being called on an empty list.
    EXPECT_EQ(answerer.questions().back().text, "Kan inte läsa SIE filen " + kit::displayPath(damaged));
    EXPECT_EQ(answerer.questions().back().icon(), kit::mb::IconStop);
}

// ---- The person's guide ----

TEST_F(FormGuideTest, PersonGuideSkipsPagesWithoutAnswersAndKeepsTheBusinessBoxesExclusive)
{
    answerer.onDialog([&](DialogProbe& p) {
        EXPECT_EQ(p.caption(), "BlankettGuide");
        p.press(Next);
        EXPECT_EQ(p.page(), 2);   // no business: the import page is skipped
        p.press(Back);
        EXPECT_EQ(p.page(), 0);
        // Box 180 is the business with accounts, which leads to N2 and RN2; 234 is the one
        // without, which leads to N1. Ticking one clears the other, and the choice decides which
        // of the two first rows on the import page is open.
        p.check(180, true);
        p.check(234, true);
        EXPECT_FALSE(p.isChecked(180));
        p.check(180, true);
        EXPECT_FALSE(p.isChecked(234));
        p.press(Next);
        ASSERT_EQ(p.page(), 1);
        // With a business with accounts the N1 row is off, the RN2 row on.
        EXPECT_FALSE(p.isEnabled(239));
        EXPECT_FALSE(p.isEnabled(142));
        EXPECT_TRUE(p.isEnabled(238));
        EXPECT_FALSE(p.isVisible(264));
        EXPECT_FALSE(p.isVisible(138));   // no BN6 in the return
        p.press(Next);
        ASSERT_EQ(p.page(), 2);
        p.press(Next);
        EXPECT_EQ(p.page(), 4);   // no holdings: the owners' page is skipped
        p.press(Back);
        EXPECT_EQ(p.page(), 2);
        p.press(Back);
        EXPECT_EQ(p.page(), 1);   // with a business the import page is shown going back
        p.press(Cancel);
    });
    runFormGuide(nullptr, host, guidekind::Person);
    // Cancelling opens the main form for the user to fill in by hand, with no forms added and no
    // project manager.
    EXPECT_EQ(host.opened, std::vector<int>{102});
    EXPECT_TRUE(host.created.empty());
    EXPECT_EQ(host.managerShown, 0);
}

TEST_F(FormGuideTest, PersonGuidePresetsFromN2FamAndK4AndOffersHelpForPersonsOnly)
{
    r.attach(155, 0, 1);   // N2
    r.attach(310, 0, 1);   // FAM
    r.attach(225, 0, 1);   // K4
    r.attach(585, 0, 1);   // BN6
    r.settings->setInt("guideFysiker\\overwriteBN6", 1);
    // Built directly instead of through `runFormGuide`, so the test has to set the kind itself;
    // the help topic depends on it.
    DGuideFysiker guide(nullptr, host);
    guide.setKind(102);
    answerer.onDialog([&](DialogProbe& p) {
        EXPECT_TRUE(p.isChecked(180));
        // An N2 already in the return answers the question, so the box is ticked and both business
        // boxes are locked.
        EXPECT_FALSE(p.isEnabled(180));
        EXPECT_FALSE(p.isEnabled(234));
        p.press(Help);
        p.press(Next);
        ASSERT_EQ(p.page(), 1);
        EXPECT_FALSE(p.isEnabled(239));   // the N1 row stays off
        EXPECT_TRUE(p.isVisible(138));
        EXPECT_TRUE(p.isChecked(138));    // the box keeps its state through the setting
        p.check(138, false);
        // The setting is written as soon as the box changes, not when the guide finishes; the
        // script cancels later and the 0 stays.
        EXPECT_EQ(r.settings->getInt("guideFysiker\\overwriteBN6"), 0);
        p.press(Help);
        p.press(Next);
        p.press(Next);
        ASSERT_EQ(p.page(), 4);
        for (int id : {103, 104, 161, 102, 107, 174, 240, 268})
            EXPECT_FALSE(p.isEnabled(id)) << id;
        p.press(Next);
        p.press(Next);
        ASSERT_EQ(p.page(), 6);
        EXPECT_FALSE(p.isEnabled(236));
        EXPECT_FALSE(p.isEnabled(241));
        EXPECT_TRUE(p.isEnabled(242));
        p.press(Next);
        ASSERT_EQ(p.page(), 7);
        p.press(Help);   // the last page has no topic
        p.press(Back);
        p.press(Back);
        p.press(Back);
        EXPECT_EQ(p.page(), 4);
        p.press(Back);   // no holdings checked: back over the owners' page
        EXPECT_EQ(p.page(), 2);
        p.press(Back);
        p.press(Back);
        EXPECT_EQ(p.page(), 0);
        EXPECT_FALSE(p.isEnabled(239));
        p.press(Cancel);
    });
    kit::gateway().runModal(guide);
    // Help was pressed on three pages but just two topics arrive, because the last page has none.
    EXPECT_EQ(host.helps, (std::vector<int>{2509, 2510}));

    // Another kind gets no help.
    DGuideFysiker other(nullptr, host);
    other.setKind(135);
    answerer.onDialog([](DialogProbe& p) {
        p.press(Help);
        p.press(Cancel);
    });
    kit::gateway().runModal(other);
    EXPECT_EQ(host.helps.size(), 2u);
}

TEST_F(FormGuideTest, ImportTargetListsNameTheRealInstancesAndWarnBeforeOverwriting)
{
    // RN2A instances 1 and 3 (a gap), N2A up to 4, RN2.
    r.attach(281, 0, 1);
    r.attach(281, 0, 3);
    // N2A reaches instance 4 while RN2A stops at 3. A new RN2A must be free in both lists, since
    // the two belong together by instance number, so the expected target is max(3, 4) + 1 = 5.
    r.attach(280, 0, 4);
    // Gives instance 3 the number 7 that the target list shows. Instance 1 has no number, so its
    // entry ends right after "Nummer " with the trailing space, and the test has to select it in
    // exactly that form.
    r.set(281000005, 7, 3);
    r.attach(156, 0, 1);
    answerer.answerUnscriptedBoxes(kit::mb::IdOk);
    {
        DGuideFysiker guide(nullptr, host);
        DGuideFysikerPage2& imports = guide.importPage();
        answerer.onDialog([&](DialogProbe& p) {
            p.check(180, true);
            p.press(Next);
            ASSERT_EQ(p.page(), 1);
            // Browsing before a target is chosen only asks for one.
            p.press(174);
            ASSERT_EQ(answerer.questions().size(), 1u);
            EXPECT_EQ(answerer.questions()[0].text, "Ange först till vilken blankett du vill importera");
            EXPECT_TRUE(answerer.fileRequests().empty());

            // The question count is followed step by step. The request for a target was the first;
            // choosing an existing RN2A, then the other, makes 2 and 3; a new form adds none; the
            // existing RN2 makes 4, and N1 in the second guide makes 5.
            EXPECT_TRUE(p.select(102, "Bil. 3: RN2A Nummer 7"));
            EXPECT_EQ(answerer.questions().size(), 2u);
            EXPECT_EQ(imports.targetInstance(1), 3);
            EXPECT_TRUE(p.select(102, "Bil. 1: RN2A Nummer "));
            EXPECT_EQ(answerer.questions().size(), 3u);
            EXPECT_EQ(imports.targetInstance(1), 1);
            EXPECT_TRUE(p.select(114, "Ny RN2 A"));
            EXPECT_EQ(answerer.questions().size(), 3u);   // a new form: no warning
            EXPECT_EQ(imports.targetInstance(2), 5);        // above every RN2A and N2A
            EXPECT_TRUE(p.select(114, ""));
            // An empty choice resets the row: instance 0 means that no target is chosen.
            EXPECT_EQ(imports.targetInstance(2), 0);
            EXPECT_TRUE(p.select(238, "RN2"));
            EXPECT_EQ(answerer.questions().size(), 4u);
            p.press(Cancel);
        });
        kit::gateway().runModal(guide);
    }
    // A return with N1: the N1 box is set and fixed, the list names the business.
    r.attach(150, 0, 1);
    r.text(150000013, "Konsult Eva");
    DGuideFysiker guide(nullptr, host);
    answerer.onDialog([&](DialogProbe& p) {
        // The return still has the RN2 attached above, yet the N1 form settles the matter: the box
        // without accounts is ticked, both boxes are fixed and the RN2 row is closed.
        EXPECT_TRUE(p.isChecked(234));
        EXPECT_FALSE(p.isEnabled(234));
        EXPECT_FALSE(p.isEnabled(180));
        p.press(Next);
        ASSERT_EQ(p.page(), 1);
        EXPECT_FALSE(p.isEnabled(238));
        EXPECT_TRUE(p.select(239, "Konsult Eva"));
        EXPECT_EQ(answerer.questions().size(), 5u);
        p.press(Cancel);
    });
    kit::gateway().runModal(guide);
    // Starts at 1 because question 0 is the request to choose a target; the four after it must be
    // the overwrite warning.
    for (std::size_t i = 1; i < answerer.questions().size(); ++i)
        EXPECT_EQ(answerer.questions()[i].text,
                  "Obs! Befintlig import kommer att skrivas över om du väljer att importera till denna blankett");
}

TEST_F(FormGuideTest, NewTargetsGiveNoWarningAndACancelledChooserEmptiesTheRow)
{
    DGuideFysiker guide(nullptr, host);
    answerer.onDialog([&](DialogProbe& p) {
        p.check(234, true);
        p.press(Next);
        EXPECT_TRUE(p.select(239, "Ny N1(BN1)"));
        EXPECT_FALSE(p.isEnabled(238));   // no RN2 beside a business without accounts
        // Queued just before the browse button is pressed, as the chooser takes its answer from
        // the queue while the press is being handled.
        answerer.pickFile(briljant);
        p.press(142);
        EXPECT_EQ(p.text(212), "Testföretaget");
        // The row shows the file as a person reads its path; the run takes it back as a path text.
        EXPECT_EQ(guide.importPage().getXField(267), kit::displayPath(briljant));
        EXPECT_EQ(guide.importPage().getXField(267).view().front(), '/');
        // The shown path must convert back to the exact path the chooser returned, since the run
        // reads the file name from this field.
        EXPECT_EQ(kit::internalPath(guide.importPage().getXField(267)), briljant);
        answerer.pickFile(std::nullopt);
        p.press(142);
        EXPECT_EQ(p.text(212), "");
        EXPECT_EQ(guide.importPage().getXField(267), "");
        EXPECT_TRUE(p.select(102, "Ny RN2 A"));
        EXPECT_EQ(guide.importPage().targetInstance(1), 1);   // no RN2A or N2A yet
        p.press(Cancel);
    });
    kit::gateway().runModal(guide);
    EXPECT_TRUE(answerer.questions().empty());
    ASSERT_EQ(answerer.fileRequests().size(), 2u);
    EXPECT_EQ(answerer.fileRequests()[0].title, "Hämta Sie fil");
}

// ---- The new-return run ----

TEST_F(FormGuideTest, EachKindRunsItsGuideAndACancelledGuideOpensTheMainForm)
{
    // Kind 135 appears twice with different organisation numbers, because the number decides
    // between the ordinary company guide and the housing company guide. Their captions are the
    // same, so this table alone does not tell them apart; the housing test does so by its fields.
    const struct {
        int kind;
        const char* number;
        const char* caption;
    } cases[] = {{102, "640823-3234", "BlankettGuide"},
                 {135, "556677-8899", "BlankettGuide Aktiebolag"},
                 {135, "769600-1234", "BlankettGuide Aktiebolag"},
                 {140, "916600-1111", "BlankettGuide Handelsbolag"}};
    for (const auto& c : cases) {
        host.opened.clear();
        host.number = c.number;
        RWCString caption;
        run(c.kind, [&](DialogProbe& p) {
            caption = p.caption();
            p.press(Cancel);
        });
        EXPECT_EQ(caption, c.caption) << c.kind;
        EXPECT_EQ(host.opened, std::vector<int>{c.kind}) << c.kind;
    }
    // A foundation gets no guide, an unknown kind nothing.
    host.opened.clear();
    runFormGuide(nullptr, host, guidekind::Foundation);
    runFormGuide(nullptr, host, 0);
    // The single entry covers both calls: the foundation opens form 190 straight away, and kind 0
    // adds nothing after it. No script is queued for either, so a guide appearing here would have
    // no one to answer it.
    EXPECT_EQ(host.opened, std::vector<int>{190});
    EXPECT_EQ(answerer.pending(), 0u);
    EXPECT_TRUE(host.created.empty());
    EXPECT_EQ(host.managerShown, 0);
}

TEST_F(FormGuideTest, PersonRunImportsEverySieRowAndNumbersBn6ByRow)
{
    r.settings->setInt("guideFysiker\\overwriteBN6", 1);
    run(102, [&](DialogProbe& p) {
        p.check(180, true);
        p.press(Next);
        EXPECT_EQ(p.text(106), "100");   // the run sets the four shares first
        EXPECT_TRUE(p.select(238, "Ny RN2"));
        answerer.pickFile(briljant);
        p.press(161);
        EXPECT_TRUE(p.select(102, "Ny RN2 A"));
        answerer.pickFile(exempel);
        p.press(174);
        // The second new RN2A has to count the one just chosen in the row above, although neither
        // exists yet. The imports therefore go to instances 1 and 2 and not twice to 1.
        EXPECT_TRUE(p.select(114, "Ny RN2 A"));
        answerer.pickFile(briljant);
        p.press(119);
        enter(p, 106, "60");
        p.check(263, true);
        p.check(125, true);
        p.check(139, true);
        // Then the business turns out to be one without accounts: the N1 row as well.
        p.press(Back);
        // Ticking 234 clears 180, but the RN2 row filled in earlier keeps its target and file. The
        // run therefore imports both first rows, which is why N2 and N1 are both expected
        // afterwards.
        p.check(234, true);
        p.press(Next);
        EXPECT_TRUE(p.select(239, "Ny N1(BN1)"));
        answerer.pickFile(exempel);
        p.press(142);
        finish(p);
    });
    using I = FakeHost::Import;
    // Each filled row gives two imports: the file into its form, then the same file into BN6 with
    // plan 1. BN6 takes its instance from the row: RN2 gives 1, the two RN2A rows 2 and 3, and the
    // N1 row 4, even though N1 was filled in last.
    EXPECT_EQ(host.sieImports, (std::vector<I>{{briljant, 156, 1, 0}, {briljant, 585, 1, 1}, {exempel, 281, 1, 0},
                                               {exempel, 585, 2, 1}, {briljant, 281, 2, 0}, {briljant, 585, 3, 1},
                                               {exempel, 645, 1, 0}, {exempel, 585, 4, 1}}));
    EXPECT_EQ(r.settings->getInt("guideFysiker\\overwriteBN6"), 0);   // no BN6 at the start
    for (int f : {102, 155, 156, 280, 150})
        EXPECT_TRUE(has(f)) << f;
    // The fake import attaches just RN2A, so the matching N2A instance 2 must have been added by
    // the run itself.
    EXPECT_TRUE(has(280, 2) && has(281, 2));
    // The marks: räntefördelning, periodiseringsfond, expansionsfond.
    EXPECT_EQ(str(155005910) + "|" + str(155005911) + "|" + str(155005912), "|X|X");
    EXPECT_EQ(str(150000910) + "|" + str(150000911) + "|" + str(150000912), "|X|X");
    // The share typed in the first row was 60, so N2 gets the rest, 100 - 60 = 40, while BN6
    // instance 1 keeps 60 on both its pages. The rows left at the preset 100 leave 0 on N2A and
    // 100 on BN6 instance 4.
    EXPECT_EQ(r.get(155005079), 40);
    EXPECT_EQ(r.get(280005041, 1), 0);
    EXPECT_EQ(r.get(585000055, 1), 60);
    EXPECT_EQ(r.get(585005055, 1), 60);
    EXPECT_EQ(r.get(585000055, 4), 100);
    EXPECT_EQ(host.managerShown, 1);
}

TEST_F(FormGuideTest, ExistingBn6IsImportedIntoOnlyWhenTheUserSaysSo)
{
    r.attach(585, 0, 1);
    // Both rounds use the same return, so the RN2A made in the first round is still there in the
    // second. The expected instance is therefore read from the list after the run and not written
    // as a constant.
    for (int overwrite : {0, 1}) {
        host.sieImports.clear();
        r.settings->setInt("guideFysiker\\overwriteBN6", overwrite);
        run(102, [&](DialogProbe& p) {
            p.check(180, true);
            p.press(Next);
            EXPECT_EQ(p.isChecked(138), overwrite == 1);
            EXPECT_TRUE(p.select(102, "Ny RN2 A"));
            answerer.pickFile(exempel);
            p.press(174);
            finish(p);
        });
        const int z = r.list().lastInstance(281);
        std::vector<FakeHost::Import> expected{{exempel, 281, z, 0}};
        if (overwrite)
            expected.push_back({exempel, 585, 1, 0});   // an RN2A row alone goes into BN6 instance 1
        EXPECT_EQ(host.sieImports, expected) << overwrite;
        // The setting keeps its value because the return had a BN6 from the start; without one the
        // run sets it back to 0.
        EXPECT_EQ(r.settings->getInt("guideFysiker\\overwriteBN6"), overwrite);
    }
}

TEST_F(FormGuideTest, ABusinessWithoutSieFilesGetsItsFormWithTheMarks)
{
    run(102, [&](DialogProbe& p) {
        p.check(180, true);
        p.press(Next);
        // Control ids are unique just within a page. On the first page 180 is the business with
        // accounts; here, on the import page, the same id is another box. The page the script
        // stands on decides which one is meant.
        p.check(180, true);   // Räntefördelning
        finish(p);
    });
    EXPECT_TRUE(has(155));
    EXPECT_FALSE(has(156));
    EXPECT_EQ(str(155005910) + "|" + str(155005911) + "|" + str(155005912), "X||");
    EXPECT_TRUE(host.sieImports.empty());
}

// INK1 takes a business's result only under the active or the passive box: the guide asks which
// and ticks it on each N1, N2 and N3A it adds; without an answer it ticks nothing.
TEST_F(FormGuideTest, TheActiveOrPassiveAnswerTicksTheBusinessFormsBox)
{
    // The page numbers in these notes count from one, while `p.page()` counts from zero. An
    // `activity` of 270 + 271 is not a control id but a marker for ticking 270 first and then 271.
    struct Case {
        const char* name;
        int business;     // page 1's box, 0 for none
        int activity;     // page 1's answer, 0 for none
        int partnership;  // page 3's answer for N3A, -1 for no partnership
        int formNo;       // the business form, 0 for none
        const char* boxes;      // its 010|011
        const char* n3aBoxes;   // N3A's 010|011
    };
    const Case cases[] = {
        {"N1 active", 234, 270, -1, 150, "X|", ""},
        {"N2 passive", 180, 271, -1, 155, "|X", ""},
        {"N1 unanswered", 234, 0, -1, 150, "|", ""},
        {"answer changed to passive", 234, 270 + 271, -1, 150, "|X", ""},
        {"partner, active", 0, 0, 270, 0, "", "X|"},
        {"partner, unanswered", 0, 0, 0, 0, "", "|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one return. A business form left from the previous case would lock the
        // boxes on the first page and bring its old ticks along, so the forms are removed first.
        for (int f : {150, 155, 196})
            r.list().removeForm(f, 1);
        run(102, [&](DialogProbe& p) {
            if (c.business)
                p.check(c.business, true);
            if (c.activity == 270 + 271) {
                p.check(270, true);
                p.check(271, true);
                EXPECT_FALSE(p.isChecked(270));   // the answers exclude each other
            } else if (c.activity) {
                p.check(c.activity, true);
            }
            p.press(Next);
            // With a business the import page comes in between and takes one more Next; without
            // one it is skipped and the first Next already reaches page 2.
            if (c.business)
                p.press(Next);
            ASSERT_EQ(p.page(), 2);
            if (c.partnership >= 0) {
                p.check(139, true);
                if (c.partnership)
                    p.check(c.partnership, true);
            }
            finish(p);
        });
        if (c.formNo) {
            ASSERT_TRUE(has(c.formNo));
            // Builds the field id from the form number: for form 150 the two boxes are 150000010
            // and 150000011. A ticked box reads as "X" and an empty one as nothing, so "X|" means
            // active and "|X" passive.
            EXPECT_EQ(str(c.formNo * 1000000 + 10) + "|" + str(c.formNo * 1000000 + 11), c.boxes);
        }
        if (c.partnership >= 0) {
            ASSERT_TRUE(has(196));
            EXPECT_EQ(str(196000010) + "|" + str(196000011), c.n3aBoxes);
        }
    }
}

TEST_F(FormGuideTest, PartnershipReturnsGiveTheTaxpayersSumsOnN3A)
{
    // Partnership 1 names the taxpayer on form 4; partnership 2 only on its first 2004B.
    CForm2Dlist one, two;
    CPageValues& rows = *returntest::addInstance(one, 140, 1, 1, 1, {140015})->findPage(140015);
    // Another partner fills the first row and the taxpayer the second, so the sums come out right
    // only if the run searches by personal number. Taking the first row would give 7 instead of
    // 1000.
    returntest::addField(rows, 9, 0, "550101-1111", TEXT_FIELD);
    returntest::addField(rows, 10, 7, "", DOUBLE_FIELD);
    returntest::addField(rows, 29, 0, "640823-3234", TEXT_FIELD);
    returntest::addField(rows, 30, 1000, "", DOUBLE_FIELD);
    returntest::addField(rows, 31, 200, "", DOUBLE_FIELD);
    // Both instances name the taxpayer, with 300 and 30 on the first and 600 and 60 on the second.
    // The expected 300 and 30 show that the run stops at the first match and does not add them up.
    for (int i : {1, 2}) {
        CPageValues& b = *returntest::addInstance(two, 145, i, i, 1, {145000})->findPage(145000);
        returntest::addField(b, 75, 0, "640823-3234", TEXT_FIELD);
        returntest::addField(b, 76, 300.0 * i, "", DOUBLE_FIELD);
        returntest::addField(b, 77, 30.0 * i, "", DOUBLE_FIELD);
    }
    const RWCString p1 = writeReturn("hb1.dk7", "916600-1111", "Handelsbolaget Ett", &one);
    const RWCString p2 = writeReturn("hb2.dk7", "916600-2222", "Handelsbolaget Två", &two);

    auto partnerships = [&](std::vector<RWCString> files) {
        run(102, [&](DialogProbe& p) {
            p.press(Next);
            p.check(139, true);
            p.press(Next);
            ASSERT_EQ(p.page(), 3);
            // One browse button per file row. With two ids here, a call may pass at most two
            // files.
            const int browse[] = {161, 174};
            for (std::size_t k = 0; k < files.size(); ++k) {
                answerer.pickFile(files[k]);
                p.press(browse[k]);
            }
            p.check(125, true);
            p.check(180, true);
            finish(p);
        });
    };
    partnerships({p1, p2});
    EXPECT_EQ(str(196000004, 1), "916600-1111");
    EXPECT_EQ(str(196000940, 1), "hb1.dk7");
    EXPECT_EQ(str(196000942, 1), p1);
    EXPECT_EQ(r.get(196000013, 1), 1000);
    EXPECT_EQ(r.get(196000014, 1), 200);
    EXPECT_EQ(str(196000910, 1) + "|" + str(196000911, 1) + "|" + str(196000912, 1), "X|X|");
    EXPECT_EQ(str(196000004, 2), "916600-2222");
    EXPECT_EQ(r.get(196000013, 2), 300);   // the first 2004B that names the taxpayer
    EXPECT_EQ(r.get(196000014, 2), 30);
    EXPECT_EQ(str(196000003, 1), "");
    EXPECT_EQ(str(196000003, 2), "");

    // One partnership: its name comes along; an unreadable return gives the sums 0.
    partnerships({p1});
    // The earlier two N3A are kept and the new one is added after them, so the calls that follow
    // fill instances 3, 4 and 5 in turn.
    EXPECT_EQ(r.list().lastInstance(196), 3);
    EXPECT_EQ(str(196000003, 1), "Handelsbolaget Ett");
    EXPECT_EQ(r.get(196000013, 3), 1000);
    partnerships({kit::pathText(kit::folders().homeFolder() / "saknas.dk7")});
    EXPECT_EQ(r.get(196000013, 4), 0);
    EXPECT_EQ(str(196000910, 4), "X");
    // No file at all: one N3A with the marks.
    partnerships({});
    EXPECT_EQ(r.list().lastInstance(196), 5);
    EXPECT_EQ(str(196000911, 5), "X");
}

TEST_F(FormGuideTest, ClosedCompaniesSingleFormsFamilyAndOwnContributions)
{
    const RWCString sambo = writeReturn("sambo.dk7", "701212-1234", "Sambo", nullptr);
    run(102, [&](DialogProbe& p) {
        p.check(235, true);
        p.check(236, true);
        p.press(Next);
        p.check(233, true);
        p.press(Next);
        ASSERT_EQ(p.page(), 3);
        // The closed-company files are typed and do not exist on disk. The run hands the text on
        // unchanged, and the test reads it back from the record of the sibling import.
        enter(p, 211, "c:\\trulsig\\ab1.dk7");
        enter(p, 220, "c:\\trulsig\\ab3.dk7");
        p.press(Next);
        ASSERT_EQ(p.page(), 4);
        answerer.pickFile(sambo);
        p.press(161);
        EXPECT_EQ(p.text(103), "701212-1234");
        EXPECT_TRUE(p.select(102, "Förälder"));
        enter(p, 107, "c:\\familj\\barn1.dk7");
        enter(p, 213, "c:\\familj\\barn5.dk7");
        p.press(Next);
        p.check(138, true);
        p.press(Next);
        for (int id : {236, 247, 248, 242, 246, 252})
            p.check(id, true);
        p.press(Next);
        p.check(242, true);
        finish(p);
    });
    using I = FakeHost::Import;
    EXPECT_EQ(host.siblingImports,
              (std::vector<I>{{"c:\\trulsig\\ab1.dk7", 205, 1, 0}, {"c:\\trulsig\\ab3.dk7", 205, 2, 0}}));
    EXPECT_TRUE(has(205, 2));
    for (int f : {110, 225, 240, 180, 198, 250, 230, 235, 220})
        EXPECT_TRUE(has(f)) << f;
    for (int f : {195, 115, 199, 227, 196})
        EXPECT_FALSE(has(f)) << f;
    EXPECT_EQ(str(230000006) + "|" + str(230000008) + "|" + str(230000009) + "|" + str(230000010), "X|||X");
    // The family form and the cohabitant's fields of INK1.
    EXPECT_EQ(str(102000004), "701212-1234");
    EXPECT_EQ(str(102000943), sambo);
    EXPECT_EQ(str(102000941), "sambo.dk7");
    EXPECT_EQ(str(310000006), sambo);
    EXPECT_EQ(str(310000206), "sambo.dk7");
    EXPECT_EQ(str(310000008) + "|" + str(310000009) + "|" + str(310000209), "Förälder|c:\\familj\\barn1.dk7|barn1.dk7");
    // Row 2 was left alone: its relation keeps the preset "Barn" and is written even though the
    // row has no file. The relation field by itself therefore does not tell that a child's return
    // was chosen.
    EXPECT_EQ(str(310000011) + "|" + str(310000012), "Barn|");
    EXPECT_EQ(str(310000020) + "|" + str(310000021) + "|" + str(310000221), "Barn|c:\\familj\\barn5.dk7|barn5.dk7");
    EXPECT_EQ(host.managerShown, 1);
}

// The organisation number of a closely-held company row reaches that row's K10, with a file to import
// or without one; an empty row makes no K10. A number whose check digit fails is reported where it
// is typed, ten digits get their hyphen.
TEST_F(FormGuideTest, ClosedCompanyNumbersReachTheirK10)
{
    answerer.answerUnscriptedBoxes(kit::mb::IdOk);
    run(102, [&](DialogProbe& p) {
        p.press(Next);
        p.check(233, true);
        p.press(Next);
        ASSERT_EQ(p.page(), 3);
        // Ten digits without a hyphen. The number is handled when the field is left, which happens
        // as the next line moves to 211, so the hyphen can be checked after that.
        enter(p, 216, "5560360793");
        enter(p, 211, "c:\\trulsig\\ab1.dk7");
        EXPECT_EQ(p.text(216), "556036-0793");
        EXPECT_TRUE(answerer.questions().empty());
        // The last digit is wrong: doubling every other digit from the first and adding the digits
        // gives 51, which is not a multiple of ten. Ending in 9 instead gives 60, so the corrected
        // number below brings no further message.
        enter(p, 214, "556677-8890");
        // Typing nothing here serves to move the focus out of 214, which sets off the check of the
        // number.
        enter(p, 220, "");
        ASSERT_EQ(answerer.questions().size(), 1u);
        EXPECT_EQ(answerer.questions()[0].text, "Felaktigt person/organisationsnummer.");
        enter(p, 214, "556677-8899");
        enter(p, 220, "");
        EXPECT_EQ(answerer.questions().size(), 1u);
        finish(p);
    });
    using I = FakeHost::Import;
    // Two companies but one import: the second row has a number and no file, so its K10 is made
    // and numbered without the sibling program's data.
    EXPECT_EQ(host.siblingImports, (std::vector<I>{{"c:\\trulsig\\ab1.dk7", 205, 1, 0}}));
    EXPECT_EQ(str(205000006, 1), "556036-0793");
    EXPECT_EQ(str(205000006, 2), "556677-8899");
    EXPECT_FALSE(has(205, 3));
}

TEST_F(FormGuideTest, FamilyFormOnlyForTheCohabitantOrTheFirstThreeChildren)
{
    // Child rows 4 to 6 alone make no FAM and leave INK1 alone.
    run(102, [&](DialogProbe& p) {
        p.press(Next);
        p.press(Next);
        ASSERT_EQ(p.page(), 4);
        // On this page 211 is the path of a child row, while on the owners' page the same id takes
        // a company's file.
        enter(p, 211, "c:\\familj\\barn4.dk7");
        finish(p);
    });
    EXPECT_FALSE(has(310));
    // A return that already has FAM keeps it and INK1 as they were.
    r.attach(310, 0, 1);
    run(102, [&](DialogProbe& p) {
        p.press(Next);
        p.press(Next);
        ASSERT_EQ(p.page(), 4);
        EXPECT_FALSE(p.isEnabled(104));
        finish(p);
    });
    // The guide locks the family fields when FAM exists, and finishing it must not write empty
    // values or a cohabitant over what the return already has.
    EXPECT_EQ(str(310000006), "");
    EXPECT_EQ(str(102000943), "");
}

// ---- Companies, housing companies, partnerships ----

TEST_F(FormGuideTest, CompanyGuideImportsIntoR2AndCreatesTheFormsOfItsAnswers)
{
    host.number = "556677-8899";
    r.attach(136, 0, 1);   // an R2 from before: every browse warns first
    run(135, [&](DialogProbe& p) {
        p.press(Help);
        p.press(Next);
        p.press(Help);
        // Two answers for one press: the overwrite warning comes first and then the file chooser.
        // Each of the three browses shows the warning again, which gives the three questions
        // counted below.
        answerer.answer(kit::mb::IdOk).pickFile(exempel);
        p.press(161);
        EXPECT_EQ(p.text(103), kit::displayPath(exempel)); // the path as the system names it
        EXPECT_EQ(p.text(104), "556252-9155");
        EXPECT_EQ(p.text(106), "Övningsbolaget AB");
        answerer.answer(kit::mb::IdOk).pickFile(std::nullopt);
        p.press(161);
        EXPECT_EQ(p.text(103) + p.text(104) + p.text(106), "");
        // The cancelled chooser has just emptied the row, so the file is picked again to give the
        // run something to import.
        answerer.answer(kit::mb::IdOk).pickFile(exempel);
        p.press(161);
        p.press(Next);
        p.press(Help);
        for (int id : {125, 180, 139, 138, 233, 232, 234, 235})
            p.check(id, true);
        finish(p);
    });
    ASSERT_EQ(answerer.questions().size(), 3u);
    EXPECT_EQ(answerer.questions()[0].text,
              "Obs! Befintlig import kommer att skrivas över om du väljer att göra ny import");
    EXPECT_EQ(host.helps, (std::vector<int>{2500, 2501, 2502}));
    EXPECT_EQ(host.sieImports, (std::vector<FakeHost::Import>{{exempel, 136, 0, 0}}));
    for (int f : {135, 115, 602, 545, 250, 195, 197})
        EXPECT_TRUE(has(f)) << f;
    EXPECT_EQ(r.list().getCount(), 9);   // INK1 of the fixture, R2 and the seven above: no K7A, no BSURV
    EXPECT_EQ(host.managerShown, 1);

    // Without a file R2 is created plainly.
    run(135, [](DialogProbe& p) { finish(p); });
    EXPECT_EQ(host.sieImports.size(), 1u);
    // R2 has been in the list since the start, so finding it there would prove nothing. The record
    // of requests shows that the second run asked for it without an import.
    EXPECT_NE(std::find(host.created.begin(), host.created.end(), std::make_pair(136, 1)), host.created.end());
}

TEST_F(FormGuideTest, HousingCompanyGuideComputesThreePerCentAndTheResult)
{
    host.number = "769600-1234";
    DGuideBostadsratt guide(nullptr, host);
    // `guidePage` counts from one while `p.page()` counts from zero, so this is the page the
    // script reaches as 2. Its fields are read directly to get numbers instead of displayed text.
    CDialogPage& result = guide.guidePage(3);
    answerer.onDialog([&](DialogProbe& p) {
        p.press(Help);   // does nothing here
        p.press(Next);
        enter(p, 104, "1000000");
        enter(p, 279, "500000");
        p.press(Next);
        ASSERT_EQ(p.page(), 2);
        EXPECT_FALSE(p.isEnabled(104));
        // 3 % of 1000000 + 500000 is 45000. Adding 5000 in 106 gives a result of 50000, and taking
        // off 60000 in 108 gives -10000. With another 100000 in 212 the base is 1600000 and the
        // share 48000.
        EXPECT_EQ(result.getField(104), 45000);
        enter(p, 106, "5000");
        // Moving the focus away from 106 makes the page compute the result; straight after typing
        // it would still show the old figure.
        p.focus(108);
        EXPECT_EQ(result.getField(112), 50000);
        enter(p, 108, "60000");
        p.focus(107);
        EXPECT_EQ(result.getField(112), -10000);
        p.press(Back);
        enter(p, 212, "100000");
        p.press(Next);
        EXPECT_EQ(result.getField(104), 48000);   // every Next computes it again
        p.press(Cancel);
    });
    kit::gateway().runModal(guide);
    EXPECT_TRUE(host.helps.empty());

    run(135, [&](DialogProbe& p) {
        p.press(Next);
        // The ids run in pairs, building by building, and the second of each pair is the taxation
        // value. The k-th field gets 1000 times its place, so a value that lands in the wrong
        // field of the return gives itself away.
        const int ids[] = {103, 104, 107, 212, 108, 213, 110, 214, 112, 220, 140, 218, 216, 278, 211, 279};
        for (std::size_t k = 0; k < std::size(ids); ++k)
            enter(p, ids[k], std::to_string(1000 * (k + 1)).c_str());
        p.press(Next);
        enter(p, 106, "11");
        enter(p, 108, "12");
        enter(p, 107, "13");
        enter(p, 110, "14");
        finish(p);
    });
    // The third and sixth pairs, 5000 with 6000 and 11000 with 12000, are not among these fields.
    // Their taxation values still count towards the 3 % below, which makes 72000 * 0.03 = 2160.
    const int fields[][2] = {{135000035, 1000},  {135000037, 2000},  {135000040, 3000},  {135000042, 4000},
                             {135000050, 7000},  {135000052, 8000},  {135000060, 9000},  {135000062, 10000},
                             {135000075, 13000}, {135000077, 14000}, {135000080, 15000}, {135000082, 16000},
                             {135005045, 11},    {135005046, 12},    {135005047, 13},    {135005065, 14}};
    for (const auto& f : fields)
        EXPECT_EQ(r.get(f[0]), f[1]) << f[0];
    // 3 % of the eight taxation values 2000, 4000, 6000, 8000, 10000, 12000, 14000 and 16000.
    EXPECT_EQ(r.get(135005044), 2160);
    EXPECT_EQ(host.managerShown, 1);
}

TEST_F(FormGuideTest, PartnershipGuideImportsIntoR4AndCreatesTheFormsOfItsAnswers)
{
    host.number = "916600-1111";
    r.attach(141, 0, 1);
    run(140, [&](DialogProbe& p) {
        p.press(Help);
        p.press(Next);
        // The R4 attached above makes the browse warn first, so the reply to the box is queued
        // ahead of the file.
        answerer.answer(kit::mb::IdOk).pickFile(briljant);
        p.press(161);
        EXPECT_EQ(p.text(106), "Testföretaget");
        p.press(Next);
        p.check(125, true);
        p.check(139, true);
        p.press(Next);
        p.check(125, true);
        p.check(180, true);
        finish(p);
    });
    ASSERT_EQ(answerer.questions().size(), 1u);
    EXPECT_EQ(answerer.questions()[0].text,
              "Obs! Befintlig import kommer att skrivas över om du väljer att göra ny import");
    EXPECT_TRUE(host.helps.empty());
    EXPECT_EQ(host.sieImports, (std::vector<FakeHost::Import>{{briljant, 141, 0, 0}}));
    for (int f : {140, 197, 545, 115})
        EXPECT_TRUE(has(f)) << f;
    EXPECT_FALSE(has(145));
    EXPECT_EQ(host.managerShown, 1);
}

} // namespace

// On screen a group's bold title and its frame take the group's first line: a check box or radio
// button there is cut by the frame. No page of the person's guide puts one on that line.
TEST(FormGuidePages, NoCheckBoxSitsOnTheFirstLineOfAGroup)
{
    // The eight dialog resources match the eight pages of the person's guide, 0 to 7. A page added
    // to the guide needs this range extended to be checked.
    for (int id = 659; id <= 666; ++id) {
        const kit::gui::res::DialogDef* def = kit::gui::Resources::dialog(id);
        ASSERT_TRUE(def) << id;
        // The layout changes the controls' rectangles, so it works on a copy; the definition from
        // the resources is const.
        kit::gui::res::DialogDef page = *def;
        kit::gui::res::layout(page, [](const RWCString& t) { return static_cast<int>(4 * t.length()); });
        for (const kit::gui::res::ControlDef& c : page.controls) {
            // A negative parent index means the control lies in no group, so there is no title
            // line it could collide with.
            if (c.parentIndex < 0 ||
                (c.kind != kit::gui::res::ControlKind::Check && c.kind != kit::gui::res::ControlKind::Radio))
                continue;
            const kit::gui::res::ControlDef& group = page.controls[static_cast<std::size_t>(c.parentIndex)];
            // Both rectangles come from the same laid-out copy and can be compared directly. For a
            // group at y = 20 a box at 31 still fails and one at 32 passes.
            EXPECT_GT(c.rect.y, group.rect.y + 11) << "dialog " << id << ", control " << c.id;
        }
    }
}
