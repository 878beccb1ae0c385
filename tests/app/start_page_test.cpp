// The start page: the items a recalculation writes and their styles, the most recent return, which
// items act, their tooltips and their actions.

#include "app/StartPage.h"

#include "core/FieldText.h"
#include "core/Files.h"
#include "document/PrivatePart.h"
#include "document/PublicPart.h"
#include "document/SaveRetrieveEngine.h"
#include "kit/archive/Archive.h"
#include "kit/tools/CodePage.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace startpage;

namespace {

// The main window as the start page sees it: every request is recorded.
class RecordingHost : public StartPageHost {
public:
    // A test may change these two while a page is alive. They are copied into a settings object
    // when the page asks for one, so the page's next request already describes the other program.
    RWCString programName = "Veltoran", programKey = "veltoran";
    std::vector<std::string> calls;

    // Builds a fresh object on each call and hands its ownership to the page. Nothing is kept
    // here, so what lasts between two calls is what the settings store holds plus the two names
    // above.
    std::unique_ptr<CFrameSettings> makeStartPageSettings() override
    {
        auto s = std::make_unique<CFrameSettings>("2007");
        s->setProgramNamn(programName);
        s->setProgramKey(programKey);
        return s;
    }
    void postStartPageCommand(int command) override { calls.push_back("command " + std::to_string(command)); }
    void openRecentReturn() override { calls.push_back("recent"); }
    void openStartPageAddress(const RWCString& address) override { calls.push_back("address " + kit::toUtf8(address)); }
    void sendStartPageSupportQuestion() override { calls.push_back("support mail"); }
    void openStartPageDeductionGuide() override { calls.push_back("deduction guide"); }
    void openStartPageReturnGuide() override { calls.push_back("return guide"); }
    void showStartPageStatus(const RWCString& text) override { calls.push_back("status " + kit::toUtf8(text)); }
};

// A text of this source (Windows-1252) as UTF-8.
std::string u(const char* text) { return kit::toUtf8(RWCString(text)); }

// A field's stored text taken apart. For a text without a style mark just the text member is
// filled; the font stays empty and the numbers stay 0.
struct Styled {
    std::string font, text, placement;
    int size = 0, colour = 0, flag = 0, weight = 0;
};

// The page is given pointers to list and host, so both are declared before it: they are built
// first and destroyed last. The members are built before the constructor's body runs, so the page
// is created over an empty list and gets its form afterwards, which is in time because the tests
// call recalculate() themselves.
class StartPageTest : public kit::testing::KitTest {
protected:
    StartPageTest()
    {
        ::setenv("VELTORAN_PROGRAM_DIR", VT_BIN_DIR, 1);
        // The caches are dropped after the variable is set, and once more after it is unset, so
        // that a program folder looked up under the other value is not carried along.
        kit::resetCaches();
        list.addForm(FormNo, 1, 0, 0, 1, 0);
        // Written through this object and read by the page through the ones the host makes. The
        // two version parts come out joined, "2007.4" and "b" as "2007.4b", and the two addresses
        // are the ones the clicks must hand to the host.
        CFrameSettings s("2007");
        s.setVersionsId("2007.4");
        s.setRevisionsId("b");
        s.setSharedString("internet\\hemsidaAdress", "https://www.example.se/");
        s.setSharedString("internet\\kvistbergAdress", "https://kvistberg.example.se/");
        // An empty path stands for no recent return, which is where each test begins.
        s.setString("filLista\\filNamn1", RWCString());
    }
    ~StartPageTest() override
    {
        ::unsetenv("VELTORAN_PROGRAM_DIR");
        kit::resetCaches();
    }

    // Reads a field the way the recalculation stored it: the mark is stripped first, then the rest
    // is parsed into its parts. The parser also delivers f2, f3, charset and rule, which are
    // dropped here because no test looks at them.
    Styled item(int fieldId)
    {
        RWCString stored;
        page.getFieldText(stored, fieldId);
        Styled out;
        if (!hasStyleMark(stored)) {
            out.text = kit::toUtf8(stored);
            return out;
        }
        RWCString body, face, placement, text;
        stripStyleMark(stored, body);
        int f2 = 0, f3 = 0, charset = 0, rule = 0;
        parseStyledText(body, face, out.size, out.colour, out.flag, out.weight, f2, f3, charset, placement, rule, text);
        out.font = kit::toUtf8(face);
        out.text = kit::toUtf8(text);
        out.placement = kit::toUtf8(placement);
        return out;
    }
    // A saved return of that taxpayer; its path text.
    RWCString saveReturn(const char* name, const char* number)
    {
        CPrivatePart p;
        p.setNamn(name);
        p.setPersonalNo(number);
        CForm2Dlist forms;
        CPublicPart header("veltoran", 20074, 18);
        // The path is the same on each call, so a later return replaces the earlier one in the
        // file.
        const RWCString path = kit::pathText(kit::folders().dataFolder() / "senast.dk7");
        kit::Archive a(path, "wb");
        EXPECT_EQ(writeDocumentParts(a, &header, &p, &forms), 1);
        // Closed before the path is handed out, so that the page reads a finished file.
        a.close();
        return path;
    }
    // The page learns of the new path at its next recalculation; setting it alone changes no item.
    void setRecent(const RWCString& path) { CFrameSettings("2007").setString("filLista\\filNamn1", path); }

    CForm2Dlist list;
    RecordingHost host;
    CBackgroundForm_1 page{&list, PageId, 1, &host};
};

TEST_F(StartPageTest, RecalculationWritesEveryItemInItsStyle)
{
    page.recalculate();
    const int cream = Cream, white = White;
    struct Row {
        int field;
        const char* text;
        const char* font;
        int size, colour, flag, weight;
    };
    // Title and Version share font, size, flag and weight and differ in colour alone. A bullet has
    // its neighbour's size, colour and weight but is set in Symbol.
    const Row rows[] = {
        {Title, "veltoran", "Haettenschweiler", 360, FamilyTitle, 1, 400},
        {Version, "2007.4b", "Haettenschweiler", 360, cream, 1, 400},
        {Publisher, "ETT PROGRAM FRÅN MALMQVISTDATA", "Arial", 120, cream, 0, 700},
        {New, "Ny...", "Arial", 100, white, 0, 700},
        {NewBullet, "·", "Symbol", 100, white, 0, 700},
        {Open, "Öppna...", "Arial", 100, white, 0, 700},
        {OpenBullet, "·", "Symbol", 100, white, 0, 700},
        {Internet, "MALMQVISTDATA PÅ INTERNET", "Arial", 110, cream, 0, 700},
        {Home, "Malmqvistdata", "Arial", 100, white, 0, 700},
        {Partner, "Kvistberg", "Arial", 100, white, 0, 700},
        {Support, "Supportfråga", "Arial", 100, white, 0, 700},
        {HomeBullet, "·", "Symbol", 100, white, 0, 700},
        {PartnerBullet, "·", "Symbol", 100, white, 0, 700},
        {SupportBullet, "·", "Symbol", 100, white, 0, 700},
    };
    for (const Row& r : rows) {
        const Styled s = item(r.field);
        // Both sides are UTF-8 here: item() converts the stored text and u() the literal. Without
        // u() the rows with Å or Ö, such as "Öppna...", would not match.
        EXPECT_EQ(s.text, u(r.text)) << r.field;
        EXPECT_EQ(s.font, r.font) << r.field;
        EXPECT_EQ(s.size, r.size) << r.field;
        EXPECT_EQ(s.colour, r.colour) << r.field;
        EXPECT_EQ(s.flag, r.flag) << r.field;
        EXPECT_EQ(s.weight, r.weight) << r.field;
        EXPECT_EQ(s.placement, "leftUp") << r.field;
    }
    // The guides' pictures from the program folder; no recent return: 003 and 013 empty.
    EXPECT_EQ(item(DeductionGuide).text, kit::toUtf8(getProgramFolder() + "\\avdragsboken.bmp"));
    EXPECT_EQ(item(ReturnGuide).text, kit::toUtf8(getProgramFolder() + "\\deklarationsteknik.bmp"));
    EXPECT_EQ(item(Recent).text, "");
    EXPECT_EQ(item(RecentBullet).text, "");

    // Another family's program: the other title colour, and the guides keep their plain names.
    CForm2Dlist other;
    // The second page gets a list of its own with the same form, so its recalculation does not
    // write into the first page's fields.
    other.addForm(FormNo, 1, 0, 0, 1, 0);
    host.programName = "Kvartal";
    host.programKey = "kvartal";
    CBackgroundForm_1 otherPage(&other, PageId, 1, &host);
    otherPage.recalculate();
    EXPECT_EQ(otherPage.titleColour(), OtherTitle);
    RWCString guide;
    otherPage.getFieldText(guide, DeductionGuide);
    // The plain name, where the first page had the program folder in front of it.
    EXPECT_TRUE(guide == "avdragsboken.bmp");
}

TEST_F(StartPageTest, TheRecentReturnIsNamedByItsTaxpayer)
{
    struct Case {
        const char* name;
        const char* number;
        const char* expected;
    };
    // The comma depends on the number holding more than blanks. "Anna Ek" with a number gives
    // "Anna Ek, 19600101-2222"; with three blanks the name is followed by those blanks and no
    // comma. Without a name the general text is used, even though a number is there.
    const Case cases[] = {
        {"Anna Ek", "19600101-2222", "Öppna 'Anna Ek, 19600101-2222'"},
        {"Anna Ek", "   ", "Öppna 'Anna Ek   '"},
        {"", "19600101-2222", "Öppna senast använda dokument..."},
    };
    for (const Case& c : cases) {
        // The path is the same in all rounds, so a changed text can come only from the contents of
        // the file being read again.
        setRecent(saveReturn(c.name, c.number));
        page.recalculate();
        EXPECT_EQ(item(Recent).text, u(c.expected)) << c.name << "/" << c.number;
        EXPECT_EQ(item(RecentBullet).text, u("·"));
        EXPECT_EQ(page.hasFieldAction(Recent), 1);
    }
    // A file that cannot be read as a return leaves the item as it was.
    const std::filesystem::path bad = kit::folders().dataFolder() / "trasig.dk7";
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the page tries to read it.
    std::ofstream(bad, std::ios::binary) << "ingen deklaration";
    setRecent(kit::pathText(bad));
    page.recalculate();
    // This is the text the last case above left behind. The check therefore depends on the order:
    // with another case last, another text would have to stand here.
    EXPECT_EQ(item(Recent).text, u("Öppna senast använda dokument..."));
    // No recent return: both items empty and inactive.
    setRecent(RWCString());
    // An empty path clears the items, unlike an unreadable file, which leaves them alone.
    page.recalculate();
    EXPECT_EQ(item(Recent).text, "");
    EXPECT_EQ(page.hasFieldAction(Recent), 0);
    EXPECT_EQ(page.hasFieldAction(RecentBullet), 0);
    // An empty number adds nothing after the name, neither a comma nor blanks.
    EXPECT_TRUE(startpage::recentReturnText("Anna Ek", "") == "Öppna 'Anna Ek'");
}

TEST_F(StartPageTest, ItemsActOnAClickAndShowTheirTooltips)
{
    // Needed first, since an item without a value reports no action.
    page.recalculate();
    // The items that act show the hand while they hold a value; the title acts without it.
    for (int f : {New, NewBullet, Open, OpenBullet, Home, Partner, Support, Internet, HomeBullet, PartnerBullet,
                  SupportBullet, DeductionGuide, ReturnGuide})
        EXPECT_EQ(page.hasFieldAction(f), 1) << f;
    for (int f : {Title, Version, Publisher, ControlText})
        EXPECT_EQ(page.hasFieldAction(f), 0) << f;

    struct Click {
        int field;
        const char* call;
    };
    // Recent and its bullet are clicked although the fixture left the recent path empty: the click
    // is passed on to the host without regard to the item's value. A text and its bullet must lead
    // to the same request.
    const Click clicks[] = {
        {New, "command 691"}, {NewBullet, "command 691"}, {Open, "command 692"}, {OpenBullet, "command 692"},
        {Title, "command 922"}, {Recent, "recent"}, {RecentBullet, "recent"},
        {Home, "address https://www.example.se/"}, {Internet, "address https://www.example.se/"},
        {HomeBullet, "address https://www.example.se/"}, {Partner, "address https://kvistberg.example.se/"},
        {PartnerBullet, "address https://kvistberg.example.se/"}, {Support, "support mail"},
        {SupportBullet, "support mail"}, {DeductionGuide, "deduction guide"}, {ReturnGuide, "return guide"},
    };
    for (const Click& c : clicks) {
        // Cleared per click, so that the size of 1 proves that this click made exactly one
        // request. The ASSERT also keeps front() from being called on an empty vector.
        host.calls.clear();
        EXPECT_EQ(page.fieldAction(c.field, {}), 1) << c.field;
        ASSERT_EQ(host.calls.size(), 1u) << c.field;
        EXPECT_EQ(host.calls.front(), c.call);
    }
    // Items without an action are the base's.
    host.calls.clear();
    // 0 means the click was not handled, which is different from a handled click that does
    // nothing, as with the guides further down.
    EXPECT_EQ(page.fieldAction(Version, {}), 0);
    EXPECT_TRUE(host.calls.empty());

    // Hovering: the tooltip goes to the status line (an item without one empties it).
    const std::pair<int, const char*> tips[] = {
        {Title, "Klicka här för att få information om veltoran och versionsnummer"},
        {DeductionGuide, "Klicka här för att öppna avdragsboken"},
        {ReturnGuide, "Klicka här för att att öppna deklarationsteknik"},
        {Internet, "Klicka här för att gå till Malmqvistdatas hemsida"},
        {HomeBullet, "Klicka här för att gå till Malmqvistdatas hemsida"},
        {Partner, "Klicka här för att gå till Kvistberg"},
        {SupportBullet, "Klicka här för att ställa en supportfråga"},
        {New, ""},
    };
    for (const auto& [field, text] : tips) {
        host.calls.clear();
        RWCString info;
        // The tooltip comes back two ways, in info and as a status request to the host, and both
        // are checked. For New the request is "status " with nothing after it, which is what
        // empties the line.
        page.getFieldInfoText(field, info);
        EXPECT_EQ(kit::toUtf8(info), u(text)) << field;
        EXPECT_EQ(host.calls.back(), "status " + u(text));
    }

    // Another program: the guides show no tooltip and a click opens nothing.
    host.programName = "Kvartal";
    // Only programName was changed and programKey is still "veltoran", so what follows depends on
    // the name.
    RWCString info;
    page.getFieldInfoText(DeductionGuide, info);
    EXPECT_TRUE(info.isNull());
    host.calls.clear();
    // The click counts as handled, with 1, although the host is asked for nothing.
    EXPECT_EQ(page.fieldAction(DeductionGuide, {}), 1);
    EXPECT_EQ(page.fieldAction(ReturnGuide, {}), 1);
    EXPECT_TRUE(host.calls.empty());
    page.getFieldInfoText(Title, info);
    // The name is shown in lower case: "Kvartal" becomes "kvartal".
    EXPECT_TRUE(info == "Klicka här för att få information om kvartal och versionsnummer");
}

TEST_F(StartPageTest, GainingTheFocusRecalculates)
{
    page.recalculate();
    // A text no recalculation writes, so that it is plain whether the item was written again.
    // Losing the focus (0) must leave it, gaining it (1) must replace it.
    page.setFieldText(New, "ändrad");
    page.windowFocusChanged(0);
    EXPECT_EQ(item(New).text, u("ändrad"));
    page.windowFocusChanged(1);
    EXPECT_EQ(item(New).text, "Ny...");
}

} // namespace
