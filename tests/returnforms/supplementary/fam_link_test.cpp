/*
 * Exercises linking and path updating between the returns of one family, using member files saved
 * through FamData. A typical test saves the members' returns, puts their paths into the open
 * return's rows, lets the page recalculate or act, and then reads the member returns back to see
 * what was written. Message boxes, progress, status texts and enabled states are recorded by the
 * fake main window, so a test can check what the user was told as well as what changed in the
 * files.
 */
#include "FamFixture.h"

#include "forms/model/FieldRules.h"
#include "kit/win/Files.h"
#include "returnforms/supplementary/SupplementaryFieldRules.h"

#include <gtest/gtest.h>

using namespace famtest;
using namespace fam;

namespace {

// Gives the field holding a row's path; the row's role, number, file name and label are reached by
// adding the matching offset to it.
constexpr int row(int r) { return rowPath(r); }

// Compared whole where linking succeeds, and searched for to prove it absent where some member
// failed.
const char* const kLinked = "Koppling av sambofiler är klar!";

// A match at the very start has index 0, so the test has to be against RW_NPOS and not against
// zero.
bool contains(const RWCString& text, const RWCString& part) { return text.index(part) != RW_NPOS; }

} // namespace

TEST(FamPageOne, RecalculationFillsOwnRowLabelsAndDecidesTheAction)
{
    FamData r;
    const RWCString own = r.saveReturn("deklarant", Declarant);
    const RWCString spouse = r.saveReturn("make", Spouse);
    r.mainWindow.fileName = own;
    // INK1's field for the spouse's file; row 2 is left unset here so that recalculation has to
    // fetch the path from INK1.
    r.text(102000943, spouse.data());
    r.text(Action, UpdateText);
    auto page = r.page();
    page.recalculate();
    EXPECT_EQ(r.str(OwnPath), own);
    EXPECT_EQ(r.str(OwnFileName), "deklarant.dk7");
    EXPECT_EQ(r.str(SpousePath), spouse) << "the spouse's file named on INK1 takes row 2";
    // Rows 3 to 8 have no member, yet each must still get its label, for instance "3." for row 3.
    for (int rowNo = 3; rowNo <= 8; ++rowNo)
        EXPECT_EQ(r.str(row(rowNo) + LabelOffset), RWCString(std::to_string(rowNo).c_str()) + ".");
    EXPECT_EQ(r.enabledState(Action), 1);
    EXPECT_EQ(r.str(Action), UpdateText) << "a member is listed, so the update may stay chosen";

    struct Case {
        const char* name;
        const char* holder;
        int fileNameType;
        bool members;
        int enabled;
        const char* action;
    };
    // Covers what decides the action: whether a member is listed, the file name type and who holds
    // the return. When updating is not possible the choice falls back to linking, while for a
    // child the field is disabled and its text is left as it was.
    const Case cases[] = {
        {"no members left", Declarant, 0, false, 1, LinkText},
        {"file names of type 2 cannot be re-pointed", Declarant, 2, true, 1, LinkText},
        {"file names of type 1", Declarant, 1, true, 1, UpdateText},
        {"a child may run neither action", Child, 0, false, 0, UpdateText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // INK1's spouse path must go too, otherwise recalculation would fill row 2 again and the
        // case without members would still have one.
        r.text(102000943, "");
        r.text(SpousePath, c.members ? spouse.data() : "");
        // An earlier case may have switched the choice to linking, so each case starts again from
        // the update.
        r.text(Action, UpdateText);
        r.settings->setFilNamnTyp(c.fileNameType);
        r.mainWindow.taxpayer.personalNo = c.holder;
        // Drops what the previous case recorded, so the enabled state checked below comes from
        // this recalculation.
        r.mainWindow.clearRecords();
        page.recalculate();
        EXPECT_EQ(r.enabledState(Action), c.enabled);
        EXPECT_EQ(r.str(Action), c.action);
    }
}

TEST(FamPageOne, ChildOpeningTheFormCannotLink)
{
    FamData r;
    const RWCString spouse = r.saveReturn("make", Spouse);
    r.mainWindow.taxpayer.personalNo = Child;
    r.text(SpousePath, spouse.data());
    r.text(Action, LinkText);
    auto page = r.page();
    // Calls the action directly, without a recalculation that would disable the field first, so
    // the refusal has to come from the action itself. No box appears and the spouse's return gets
    // no spouse row.
    page.fieldChanged(Action);
    EXPECT_TRUE(r.mainWindow.boxes.empty());
    EXPECT_EQ(r.read(spouse)->text(SpousePath), "");
}

// The action field acts on a changed choice; its empty entry does nothing and lets "Koppla" be
// chosen again for a household whose members changed.
TEST(FamPageOne, ActionChoicesStartEmptyAndTheEmptyOneDoesNothing)
{
    FamData r;
    const RWCString spouse = r.saveReturn("make", Spouse);
    r.text(SpousePath, spouse.data());
    auto page = r.page();
    RWCStringDlist choices;
    page.fillChoiceList(Action, &choices);
    RWCString joined;
    // A comma follows each entry, so the empty first choice shows up as a leading comma in the
    // joined text.
    for (RWCString* t : choices)
        joined += *t + ",";
    // The list holds pointers, so the strings must be deleted along with the entries; a plain
    // clear would leak them.
    choices.clearAndDestroy();
    EXPECT_EQ(joined, RWCString(",") + LinkText + "," + UpdateText + ",");
    r.text(Action, "");
    page.fieldChanged(Action);
    EXPECT_TRUE(r.mainWindow.boxes.empty());
    r.text(Action, LinkText);
    page.fieldChanged(Action);
    ASSERT_EQ(r.mainWindow.boxes.size(), 1u);
    // The open return has no file name in this test, so linking runs and reports but has no path
    // to put in the spouse's row 2.
    EXPECT_EQ(r.read(spouse)->text(row(2)), "");
}

// Row 2 is kept for a spouse and the other rows take the remaining members. With declarant, spouse
// and child, the spouse's form gets the declarant in row 2 and the child in row 3, while the
// child's form leaves row 2 empty and gets its parents in rows 3 and 4.
TEST(FamLinking, EachMemberGetsTheOthersInTheirPlaces)
{
    FamData r;
    const RWCString own = r.saveReturn("deklarant", Declarant);
    const RWCString spouse = r.saveReturn("make", Spouse);
    const RWCString child = r.saveReturn("barn", Child);
    // A stale link in the spouse's file: the whole row goes.
    r.edit(spouse, {{row(6), "c:\\gammal\\x.dk7"}, {row(6) + RoleOffset, "Barn"},
                    {row(6) + NumberOffset, "010101-0101"}, {row(6) + FileNameOffset, "x.dk7"}});
    r.mainWindow.fileName = own;
    r.text(SpousePath, spouse.data());
    r.text(row(3), child.data());
    r.text(Action, LinkText);
    auto page = r.page();
    // Comes before the action so that the own row is already filled from the main window's file
    // name when the members are linked.
    page.recalculate();
    page.fieldChanged(Action);

    auto s = r.read(spouse);
    EXPECT_EQ(s->text(row(2)), own);
    EXPECT_EQ(s->text(row(2) + RoleOffset), "Förälder");
    EXPECT_EQ(s->text(row(2) + NumberOffset), Declarant);
    EXPECT_EQ(s->text(row(2) + FileNameOffset), "deklarant.dk7");
    EXPECT_EQ(s->text(row(3)), child);
    EXPECT_EQ(s->text(row(3) + RoleOffset), "Barn");
    EXPECT_EQ(s->text(row(3) + NumberOffset), Child);
    // All four fields are checked, since a row cleared only of its path would still show a role,
    // number and file name for a member that is gone.
    for (int offset : {0, RoleOffset, NumberOffset, FileNameOffset})
        EXPECT_EQ(s->text(row(6) + offset), "") << offset;
    EXPECT_EQ(s->text(row(4)), "") << "its own row is never copied into its own form";

    auto c = r.read(child);
    EXPECT_EQ(c->text(row(2)), "") << "a parent is never a child's spouse";
    EXPECT_EQ(c->text(row(3)), own);
    EXPECT_EQ(c->text(row(3) + RoleOffset), "Förälder");
    EXPECT_EQ(c->text(row(4)), spouse);
    EXPECT_EQ(c->text(row(4) + RoleOffset), "Förälder");
    // Comparing the whole list also proves that no other box was shown before or after the
    // confirmation.
    EXPECT_EQ(r.boxTexts(), std::vector<RWCString>{kLinked});
}

// Without a saved file there is no own path to hand out. The spouse's row 2 then stays empty and
// the child keeps row 3 instead of moving up.
TEST(FamLinking, UnsavedReturnKeepsRowTwoFreeInTheMembers)
{
    FamData r;
    const RWCString spouse = r.saveReturn("make", Spouse);
    const RWCString child = r.saveReturn("barn", Child);
    r.text(SpousePath, spouse.data());
    r.text(row(3), child.data());
    auto page = r.page();
    page.recalculate();
    EXPECT_EQ(r.str(OwnPath), "");
    EXPECT_EQ(r.enabledState(OwnFileName), -1) << "no own file, so its name field is left";
    page.linkMemberFiles();
    auto s = r.read(spouse);
    EXPECT_EQ(s->text(row(2)), "");
    EXPECT_EQ(s->text(row(3)), child);
}

TEST(FamLinking, MembersThatCannotBeWrittenAreNamedAndLeftAlone)
{
    FamData r;
    const RWCString own = r.saveReturn("deklarant", Declarant);
    const RWCString good = r.saveReturn("make", Spouse);
    // Saved under an older version number, which is what the first message box reports.
    const RWCString older = r.saveReturn("fjol", Child, true, true, 20064);
    const RWCString noFam = r.saveReturn("utanfam", Child, false);
    const RWCString locked = r.saveReturn("last", Child);
    const RWCString readOnly = r.saveReturn("skrivskyddad", Child);
    // A lock file beside the return, named after it with .lck added, marks it as in use by someone
    // else.
    returntest::writeBytes(locked + ".lck", "olle\nannandator\n1\n");
    kit::setReadOnly(readOnly);
    // Taken after the lock and the write protection are in place but before linking, so the later
    // comparison covers the whole content of each file.
    const std::string lockedBytes = returntest::readBytes(locked), readOnlyBytes = returntest::readBytes(readOnly),
                      olderBytes = returntest::readBytes(older);
    r.mainWindow.fileName = own;
    r.text(SpousePath, good.data());
    r.text(row(3), older.data());
    r.text(row(4), noFam.data());
    r.text(row(5), locked.data());
    r.text(row(6), readOnly.data());
    // No such file exists; it is passed over without being named in the closing message.
    r.text(row(7), (r.folder + "\\saknas.dk7").data());
    auto page = r.page();
    page.recalculate();
    page.linkMemberFiles();

    EXPECT_EQ(r.read(good)->text(row(2)), own);
    EXPECT_EQ(returntest::readBytes(locked), lockedBytes);
    EXPECT_EQ(returntest::readBytes(readOnly), readOnlyBytes);
    EXPECT_EQ(returntest::readBytes(older), olderBytes);
    EXPECT_TRUE(kit::isWriteProtected(readOnly)) << "permissions are never changed";
    const std::vector<RWCString> boxes = r.boxTexts();
    // One box tells of the differing version and a second lists the members that were not linked;
    // the success text must not appear, although the spouse was linked.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(contains(boxes[0], "inte sparade i samma version"));
    EXPECT_FALSE(contains(boxes[1], kLinked));
    for (const char* name : {"fjol.dk7", "utanfam.dk7", "last.dk7", "skrivskyddad.dk7"})
        EXPECT_TRUE(contains(boxes[1], name)) << name;
    for (const char* name : {"make.dk7", "saknas.dk7"})
        EXPECT_FALSE(contains(boxes[1], name)) << name;
}

// With type 0 a stale c:\flyttad\make.old becomes the spouse's .dk7 file in the data folder; with
// type 1 the extension is kept, so the stale path must already end in .dk7.
TEST(FamUpdate, PathsFollowTheDataFolderHereAndInTheMembers)
{
    struct Case {
        const char* name;
        int fileNameType;
        const char* oldExtension;
    };
    const Case cases[] = {
        {"program extension", 0, ".old"},
        {"each file keeps its extension", 1, ".dk7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FamData r;
        r.settings->setFilNamnTyp(c.fileNameType);
        const RWCString own = r.saveReturn("deklarant", Declarant);
        const RWCString spouse = r.saveReturn("make", Spouse);
        const RWCString child = r.saveReturn("barn", Child);
        const RWCString old = RWCString("c:\\flyttad\\");
        // Plants a stale path inside the child's own form, so the update has to rewrite the
        // member's file and not just the open return.
        r.edit(child, {{row(3), (old + "make" + c.oldExtension).data()}});
        r.mainWindow.fileName = own;
        r.text(SpousePath, (old + "make" + c.oldExtension).data());
        r.text(row(3), (old + "barn" + c.oldExtension).data());
        r.text(Action, UpdateText);
        auto page = r.page();
        page.fieldChanged(Action);

        if (c.fileNameType == 0) {
            EXPECT_EQ(r.str(SpousePath), spouse);
            EXPECT_EQ(r.str(row(3)), child);
            EXPECT_EQ(r.str(row(3) + FileNameOffset), "barn.dk7");
            EXPECT_EQ(r.read(child)->text(row(3)), spouse);
            EXPECT_EQ(r.boxTexts(), std::vector<RWCString>{"Uppdatering är klar!"});
            EXPECT_EQ(r.str(Action), LinkText);
        } else {
            EXPECT_EQ(r.str(SpousePath), spouse);
        }
        // The closing 0 shows that the progress bar is reset once the work is done, just as the
        // status text ends empty.
        EXPECT_EQ(r.mainWindow.progress, (std::vector<float>{0, 30, 60, 100, 0}));
        EXPECT_EQ(r.mainWindow.statusTexts.front(), "Uppdaterar sökväg");
        EXPECT_EQ(r.mainWindow.statusTexts.back(), "");
    }
}

// A member that lacks a tax calculation spoils the result but not the path: the row is re-pointed,
// the member is named in the closing box, and the action stays on update instead of moving to
// linking.
TEST(FamUpdate, MemberWithoutTaxCalculationMakesTheUpdateFail)
{
    FamData r;
    const RWCString own = r.saveReturn("deklarant", Declarant);
    const RWCString spouse = r.saveReturn("make", Spouse, true, false);
    r.mainWindow.fileName = own;
    r.text(SpousePath, "c:\\flyttad\\make.dk7");
    r.text(Action, UpdateText);
    // No return of this name is saved, so there is nothing in the data folder for this row to
    // point to.
    r.text(row(3), "c:\\flyttad\\borta.dk7");
    auto page = r.page();
    page.fieldChanged(Action);
    EXPECT_EQ(r.str(SpousePath), spouse) << "the path was re-pointed all the same";
    const std::vector<RWCString> boxes = r.boxTexts();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(contains(boxes[0], "Kan inte uppdatera till sökväg"));
    EXPECT_TRUE(contains(boxes[1], "Något problem uppstod"));
    EXPECT_TRUE(contains(boxes[1], "make.dk7"));
    EXPECT_EQ(r.str(Action), UpdateText);
}

TEST(FamPageOne, MemberPathsAreMarkedToShowAsTheSystemsPath)
{
    // The rows keep the stored path text; the page shows it as the system's path (the form window
    // translates text fields carrying the path mark).
    for (const char* page : {"310000.ctl", "312000.ctl"}) {
        std::vector<CControlData> controls;
        ASSERT_EQ(readControlFile(kit::testing::TempEnvironment::text(std::filesystem::path(VT_BIN_DIR) / page), controls).status,
                  DefinitionFileStatus::ok);
        int marked = 0;
        for (const CControlData& c : controls) {
            // Paths sit at every third control from 3 to 24, which makes eight. The flag is
            // compared both ways, so a mark on another control fails as well.
            const bool path = c.controlNo >= 3 && c.controlNo <= 24 && c.controlNo % 3 == 0;
            EXPECT_EQ((c.flags & OPTION_1) != 0, path) << page << " " << c.controlNo;
            if (path) {
                EXPECT_EQ(c.type(), TEXT_FIELD);
                ++marked;
            }
        }
        // The loop only sees controls that exist; the count catches a path control missing from
        // the file.
        EXPECT_EQ(marked, 8) << page;
    }
}

TEST(FamPageOne, MemberFileFieldsOfferTheFileChoice)
{
    FamData r;
    // Field rules are shared beyond this fixture, so they are cleared before installing and again
    // at the end to keep other tests unaffected.
    clearFieldRules();
    installSupplementaryFieldRules();
    r.list().addForm(form::FAMNY, 1, 51, 0, 1, 0);
    auto page = r.page();
    page.fieldPopupMenu(row(3) + FileNameOffset, {});
    ASSERT_FALSE(r.mainWindow.popups.empty());
    ASSERT_EQ(r.mainWindow.popups.back().items.size(), 1u);
    EXPECT_EQ(r.mainWindow.popups.back().items[0].text, "Hämta deklarationsfil");
    CFAMNY_1 next(&r.list(), famny::Page1, 1);
    // The earlier menu remains recorded, so the count shows that the next-year page opened one of
    // its own.
    const auto shown = r.mainWindow.popups.size();
    next.fieldAction(famny::rowPath(4), {});
    ASSERT_EQ(r.mainWindow.popups.size(), shown + 1);
    EXPECT_EQ(r.mainWindow.popups.back().items[0].text, "Hämta deklarationsfil");
    clearFieldRules();
}
