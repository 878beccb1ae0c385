/*
 * Tests the page compiler at two levels. The first tests feed short page sources from strings to
 * compilePage, or from a temporary forms tree to runPages, and check the fields, graphics, help
 * texts and errors that come out. The tests named ShippedPages instead read the definition files
 * in VT_BIN_DIR, so the build must have compiled the real pages there before they run. The helper
 * functions find fields by number and labels by position, because the compiled files hold a field
 * and its label as separate records with no link between them.
 */
#include "tools/vtdata/PageCompiler.h"

#include "forms/definitions/DefinitionFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using vtdata::CompiledPage;
using vtdata::PageContext;
using vtdata::SourceError;

// Page sources are UTF-8 files; u8 literals keep them so whatever the execution character set.
std::string utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// The form number and code must agree with the page statement that compile puts first: page 160000
// belongs to form 160, since 160000 / 1000 = 160. A test that wants a mismatch changes its own
// copy.
PageContext k1Page()
{
    PageContext ctx;
    ctx.formNo = 160;
    ctx.formCode = "K1";
    ctx.pageNumber = 1;
    return ctx;
}

std::vector<SourceError> compile(const std::string& body, CompiledPage& page, PageContext ctx = k1Page())
{
    // The file name passed here is only a label for the errors; the source itself comes from the
    // string.
    std::vector<SourceError> errors;
    vtdata::compilePage(utf8(u8"page 160000 \"K1 Kapitalvinster/Kapitalförluster\"\n") + body, "k1.page", ctx, page, errors);
    return errors;
}

// Returns the first field with the number, or null when the page has none. The pointer goes into
// page.fields, so it is valid only while the page lives and its field list is left alone.
const CControlData* field(const CompiledPage& page, int nr)
{
    for (const auto& f : page.fields)
        if (f.record.controlNo == nr)
            return &f.record;
    return nullptr;
}

TEST(PageCompiler, RowsPlaceFieldsInTheirColumns)
{
    CompiledPage page;
    const auto errors = compile("columns label=150 amount=1880 text=900\n"
                                "at 150 300\n"
                                "row 012 long \"Vinst\" ? \"Summan av vinsterna.\"\n"
                                "row 013 text \"Namn\" len=30 show=20\n"
                                "row 014 long \"Summa\" locked default=0\n"
                                "row 015 long \"Data\" hidden\n"
                                "row 016 text \"Kod\" masked\n",
                                page);
    // An assertion rather than an expectation, because the lookups below need a page that
    // compiled. The message is evaluated only on failure, when errors[0] is sure to exist.
    ASSERT_TRUE(errors.empty()) << errors[0].message;
    ASSERT_FALSE(page.graphics.empty());
    EXPECT_EQ(page.graphics[0].getType(), CGraphicsData::HEADER);
    EXPECT_EQ(page.graphics[0].getPageNo(), 1);
    // The caption is compared with a narrow literal, so this holds only when the compiler encodes
    // ö in such literals as the page's text does.
    EXPECT_EQ(page.graphics[0].getCaption(), "K1 Kapitalvinster/Kapitalförluster");

    const CControlData* amount = field(page, 12);
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->x2, 1880) << "numbers end at the amount column";
    EXPECT_EQ(amount->y1, 300);
    EXPECT_EQ(amount->flags, LONG_FIELD | TAB_MARK);
    // Row 012 gives no len, so this is the length a long gets by default.
    EXPECT_EQ(amount->length, 11);
    const CControlData* text = field(page, 13);
    EXPECT_EQ(text->x1, 900) << "texts start at the text column";
    // The at statement sets the top of the first row, and each row after it lies 40 units lower:
    // 012 at 300, 013 at 340.
    EXPECT_EQ(text->y1, 300 + 40);
    EXPECT_EQ(text->length, 30);
    // len is what the field can hold and show is how much of it is visible, so the two are kept
    // apart in the record.
    EXPECT_EQ(text->showLength, 20);
    const CControlData* locked = field(page, 14);
    EXPECT_EQ(locked->enabled, 0);
    EXPECT_EQ(locked->flags, LONG_FIELD) << "locked fields are no tab stops";
    EXPECT_EQ(locked->text, "0");
    // A hidden field loses its tab stop just as a locked one does, while the masked field below
    // keeps it.
    EXPECT_EQ(field(page, 15)->flags, LONG_FIELD | NO_DISPLAY);
    EXPECT_EQ(field(page, 16)->flags, TEXT_FIELD | TAB_MARK | MASKED_TEXT);
    EXPECT_EQ(page.fields[0].help, "Summan av vinsterna.");
    // The key is made of the form code, the page's number within the form and the field number
    // without leading zeros. The help file written by runPages uses the same form.
    EXPECT_EQ(vtdata::helpKey("K1", 2, 12), "P_K1_2_12");
}

TEST(PageCompiler, ErrorsNameFileAndLine)
{
    struct Case {
        std::string body;
        int line;
        std::string message;
    };
    const Case cases[] = {
        {"row 012 long \"A\"\nrow 012 long \"B\"\n", 3, "used twice"},
        {"rows first=010 step=1 count=3 long \"R {n}\"\nrow 011 check \"X\"\n", 3, "used twice"},
        {"frobnicate 1 2\n", 2, "unknown statement \"frobnicate\""},
        {"row 012 long \"A\" shiny\n", 2, "unknown option \"shiny\""},
        {"row 012 text \"A\" nozeroprint\n", 2, "does not fit the type text"},
        {"row 012 check \"A\" masked\n", 2, "does not fit the type check"},
        {"row 012 long \"A\" default=12,5\n", 2, "is not a number"},
        {"row 012 date \"A\" default=20060231\n", 2, "must be \"d\" or a date"},
        {"row 012 check \"A\" default=J\n", 2, "must be \"X\" or empty"},
        {"row 1000 long \"A\"\n", 2, "outside 0-999"},
        {utf8(u8"row 012 long \"Łódź\"\n"), 2, "outside Windows-1252"},
        {"row 012 long \"A\" ? \"ej \\\"citat\\\"\"\n", 2, "double quote"},
        {"text 10 10 100 40 \"oavslutad\n", 2, "unterminated string"},
        {"at 150 300\nrow 012 long \"A\" same\nrow 013 long \"B\"\n", 4, "overlaps field 12"},
        {"line 0 0 2000 10\n", 0, "outside the sheet"},
        {"columns x=400\nrow 012 text \"Beteckning och slag av aktie eller fond\" col=x\n", 3, "label runs under field 12"},
        {"at 150 2660\nrow 012 long \"A\"\n", 0, "below the printable area's foot at 2686"},
        {"row 012 double \"Andel i procent\" len=7 default=1000\n", 2, "more digits than the field takes"},
    };
    for (const Case& c : cases) {
        CompiledPage page;
        const auto errors = compile(c.body, page);
        // Stops the test before errors[0] is read from an empty list.
        ASSERT_FALSE(errors.empty()) << c.body;
        EXPECT_EQ(errors[0].file, "k1.page");
        EXPECT_EQ(errors[0].line, c.line) << c.body;
        // Only a fragment is compared, so the rest of a message can be reworded without touching
        // the table.
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << c.body << " -> " << errors[0].message;
    }

    CompiledPage page;
    PageContext other = k1Page();
    // The page statement still says 160000, which belongs to form 160, so the context of form 225
    // makes the page a stranger in its folder. The body is empty, which leaves this as the single
    // error.
    other.formNo = 225;
    const auto errors = compile("", page, other);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("outside its form's folder"), std::string::npos);
}

// A number field's length counts its mask's minus and decimals: a long of length 3 takes two digits.
// What the label says the field holds must fit: a percentage 100, a year four digits, an identity
// number twelve; amounts and counts are left alone.
TEST(PageCompiler, NumberFieldsTakeTheLargestValueOfWhatTheyHold)
{
    // The limits come in pairs around the smallest length that fits. For a percentage, 100 needs
    // three digits: a long needs 4 with the minus, a double 7 with the minus, point and two
    // decimals. For a year, a long needs 5 and a single 7, as it has one decimal. The accepted
    // short fields show where the label's wording must not trigger the rule: a rate named after a
    // comma, a count of years, a word such as Avgår that merely ends in the same letters, and a
    // table column's heading.
    struct Case {
        const char8_t* row;
        bool refused;
    } cases[] = {
        {u8"row 131 long \"Ägd andel, procent\" len=3", true},
        {u8"row 131 long \"Ägd andel, procent\" len=4", false},
        {u8"row 043 double \"Ägd andel %\" len=6", true},
        {u8"row 043 double \"Ägd andel %\" len=7", false},
        {u8"row 008 double \"Avskrivningsprocent\" len=6", true},
        {u8"row 046 double \"Procentsats för schablonavdrag\" len=6", true},
        {u8"row 018 double \"Coupon tax, per cent\" len=6", true},
        {u8"row 061 long \"Underlag för avkastningsskatt, 27 %\" len=3", false},
        {u8"row 055 double \"Värde enligt procentsatsen\" len=4", false},
        {u8"row 020 long \"Värdeår\" len=4", true},
        {u8"row 020 long \"Värdeår\" len=5", false},
        {u8"row 020 single \"Inkomstår\" len=6", true}, {u8"row 020 single \"Inkomstår\" len=7", false},
        {u8"row 025 long \"Löptid, år\" len=4", false},
        {u8"row 020 long \"Antal amorteringar per år\" len=3", false},
        {u8"row 020 long \"Antal fördelningsår\" len=3", false},
        {u8"row 020 long \"Återstår\" len=3", false},
        {u8"row 020 long \"Värdeår fr. 2001\" len=3", false},
        {u8"row 022 long \"Avgår\" len=3", false},
        {u8"row 009 long \"Makens personnummer\" len=11", true},
        {u8"row 009 long \"Makens personnummer\" len=13", false},
        {u8"boxes\ncell 005 long \"Årtal\" len=4\nend", true},
        {u8"table first=010 step=1 count=2\ncol +0 long 4 \"År\"\nend", false},
    };
    for (const Case& c : cases) {
        CompiledPage page;
        const auto errors = compile("at 150 300\n" + utf8(c.row) + "\n", page);
        // Looks for this one message among all the errors. A source that is refused for another
        // reason still counts as not refused here, so the rows need not make complete pages.
        const bool refused = std::any_of(errors.begin(), errors.end(), [](const SourceError& e) {
            return e.message.find("digits before the decimal point") != std::string::npos;
        });
        EXPECT_EQ(refused, c.refused) << utf8(c.row) << (errors.empty() ? "" : " -> " + errors[0].message);
    }
}

TEST(PageCompiler, LayoutHelpers)
{
    CompiledPage page;
    // The comma lists in the row are paired by position: 010 goes to the column pre and 011 to
    // own, both on one line. In the table, numbers start at 20 and grow by 10 a row, so its second
    // row holds 30 and 31.
    const auto errors = compile("columns pre=1480 own=1860\n"
                                "at 150 300\n"
                                "row 010,011 long \"Inkomst\" col=pre,own\n"
                                "strike 310 010\n"
                                "table first=020 step=10 count=2 numbers\n"
                                "  col +0 date 10 \"Datum\"\n"
                                "  col +1 long 9 \"Belopp\" nozeroprint\n"
                                "end\n"
                                "link 910 \"Till K4\" screenonly\n"
                                "button 920 \"OK\" screenonly\n",
                                page);
    ASSERT_TRUE(errors.empty()) << errors[0].message;
    EXPECT_EQ(field(page, 10)->x2, 1480);
    EXPECT_EQ(field(page, 11)->x2, 1860);
    EXPECT_EQ(field(page, 10)->y1, field(page, 11)->y1);
    // The strike mark lies exactly over the pre-printed amount and prints only.
    const CControlData* mark = field(page, 310);
    // Compares against the whole constant instead of testing for non-zero, so that it also holds
    // should the constant consist of several bits.
    EXPECT_EQ(mark->flags & PRINTER_DISPLAY, PRINTER_DISPLAY);
    EXPECT_EQ(vtdata::effectiveRect(*mark).x1, vtdata::effectiveRect(*field(page, 10)).x1);
    // Table fields: first + step * row + column offset.
    for (int nr : {20, 21, 30, 31})
        EXPECT_TRUE(field(page, nr)) << nr;
    // Field 31 is 20 + 10 * 1 + 1, the second column of the second row, and so carries that
    // column's nozeroprint. Table fields are tab stops without being told.
    EXPECT_EQ(field(page, 31)->flags, LONG_FIELD | NO_ZERO_PRINT | TAB_MARK);
    EXPECT_GT(field(page, 30)->y1, field(page, 20)->y1);
    const CControlData* link = field(page, 910);
    // The exact comparison also shows that a link is no tab stop. Its caption is kept in the
    // field's own text, which is why the length can be 0.
    EXPECT_EQ(link->flags, TEXT_FIELD | HYPERLINK_FIELD | SCREEN_DISPLAY);
    EXPECT_EQ(link->enabled, 0);
    EXPECT_EQ(link->length, 0);
    EXPECT_EQ(link->text, "Till K4");
    // The mask leaves only the type bits, so the check does not depend on the display flags that
    // screenonly adds.
    EXPECT_EQ(field(page, 920)->flags & CONTROL_TYPE_MASK, BUTTON_FIELD);
    EXPECT_EQ(field(page, 920)->text, "OK");
}

// The texts a page draws, as "text" or "screen:text" in drawing order.
std::vector<std::string> texts(const CompiledPage& page)
{
    std::vector<std::string> out;
    for (const CGraphicsData& g : page.graphics)
        if (g.getType() == CGraphicsData::TEXT)
            out.push_back(g.getText().data());
        else if (g.getType() == CGraphicsData::SCREENTEXT)
            out.push_back("screen:" + std::string(g.getText().data()));
    return out;
}

// Compares whole entries, never parts. A screen text therefore does not satisfy a search for the
// plain words: "screen:Tips" is no match for "Tips", and the tests use that to show that something
// stays off paper.
bool hasText(const CompiledPage& page, const std::string& text)
{
    const auto t = texts(page);
    return std::find(t.begin(), t.end(), text) != t.end();
}

// Links and buttons act on the screen only: the compiler refuses one that would print unless a
// comment on its line says that it belongs on paper.
TEST(PageCompiler, LinksAndButtonsArePrintedOnlyWhenACommentSaysSo)
{
    struct Case {
        const char8_t* body;
        bool accepted;
    };
    // An ordinary comment on the line is not enough, as the refused link with a comment shows; the
    // accepted one speaks of paper. A hidden button passes without screenonly, since it does not
    // print either.
    const Case cases[] = {
        {u8"link 910 \"Gå till K4\"\n", false},
        {u8"button 920 \"Hämta\"\n", false},
        {u8"picbutton 930 knapp\n", false},
        {u8"field 940 text 150 300 link locked\n", false},
        {u8"link 910 \"Gå till K4\" # länken till K4\n", false},
        {u8"link 910 \"Gå till K4\" screenonly\n", true},
        {u8"button 920 \"Hämta\" screenonly ? \"Hämtar beloppet.\"\n", true},
        {u8"picbutton 930 knapp screenonly\n", true},
        {u8"button 920 \"Hämta\" hidden\n", true},
        {u8"button 920 \"Ja\" # på papper: rutan är blankettens egen\n", true},
    };
    for (const Case& c : cases) {
        CompiledPage page;
        const auto errors = compile("at 150 300\n" + utf8(c.body), page);
        EXPECT_EQ(errors.empty(), c.accepted) << utf8(c.body) << (errors.empty() ? "" : " -> " + errors[0].message);
        if (!c.accepted && !errors.empty()) {
            EXPECT_EQ(errors[0].line, 3) << utf8(c.body);
            EXPECT_NE(errors[0].message.find("screenonly"), std::string::npos) << errors[0].message;
        }
    }
}

// A hint to the screen in a row's label, and the label of screen-only fields, never reach paper.
TEST(PageCompiler, HintsAndLabelsOfScreenOnlyFieldsAreScreenTexts)
{
    CompiledPage page;
    // With hint, the label of 063 is split at its parenthesis into printed words and a screen
    // text. Row 064 has a parenthesis too but no hint, so its label must stay whole and printed.
    // Row 972 is screen-only, which moves its entire label to the screen.
    const auto errors = compile(utf8(u8"at 150 300\n"
                                     "row 063 long \"Positiv räntefördelning (högerklicka för beräkning)\" hint\n"
                                     "row 064 long \"Negativ räntefördelning (kod 818)\"\n"
                                     "row 972 text \"Tips\" len=80 show=40 locked screenonly\n"),
                                page);
    ASSERT_TRUE(errors.empty()) << errors[0].message;
    EXPECT_TRUE(hasText(page, "Positiv räntefördelning")); // texts of the page are Windows-1252
    EXPECT_TRUE(hasText(page, "screen:(högerklicka för beräkning)"));
    EXPECT_TRUE(hasText(page, "Negativ räntefördelning (kod 818)"));
    EXPECT_TRUE(hasText(page, "screen:Tips"));
    EXPECT_FALSE(hasText(page, "Tips"));
    // So is the row's field number.
    EXPECT_TRUE(hasText(page, "screen:972"));
    EXPECT_FALSE(hasText(page, "972"));
    EXPECT_TRUE(hasText(page, "063"));
    // The hint follows the printed words on the same line, past their width in the body font and the
    // room the screen's wider drawing of them takes; paper keeps the words' own rectangle.
    const CGraphicsData* printed = nullptr;
    const CGraphicsData* hint = nullptr;
    for (const CGraphicsData& g : page.graphics) {
        if (g.getType() == CGraphicsData::TEXT && g.getText() == RWCString("Positiv räntefördelning"))
            printed = &g;
        // Keeps the first screen text only. The hint of row 063 is drawn before the label and
        // number of row 972, which are screen texts as well.
        if (g.getType() == CGraphicsData::SCREENTEXT && !hint)
            hint = &g;
    }
    ASSERT_TRUE(printed && hint);
    EXPECT_EQ(hint->getY1(), printed->getY1());
    const int words = vtdata::bodyTextWidth(RWCString("Positiv räntefördelning"));
    // The extra sixth is the room for the wider screen drawing. With words 300 units wide, the
    // hint may start no nearer than 350 units from the start of the label.
    EXPECT_GE(hint->getX1(), printed->getX1() + words + words / 6);
    // The width is measured with the space that stood before the parenthesis, so the printed
    // rectangle ends one space past the last word.
    EXPECT_EQ(printed->getX2(), printed->getX1() + vtdata::bodyTextWidth(RWCString("Positiv räntefördelning ")));
    // A fixed lower bound that does not use bodyTextWidth. If that function returned nearly
    // nothing, the relative checks above would still pass, but this one would not.
    EXPECT_GT(hint->getX1(), printed->getX1() + 200);

    CompiledPage bad;
    // The option needs a parenthesis in the label to move to the screen; with none it is an error,
    // not silently ignored.
    const auto refused = compile("row 063 long \"Positiv\" hint\n", bad);
    ASSERT_FALSE(refused.empty());
    EXPECT_NE(refused[0].message.find("hint"), std::string::npos);
}

// Tables laid side by side are one table to the person typing: Tab goes along a row before the next.
TEST(PageCompiler, SideBySideTablesTabRowByRow)
{
    CompiledPage page;
    // The three tables start at the same height, 230, and share the pitch 36, so their rows line
    // up. The first and third also share the number series 8, 15, 22: the first takes offsets 0
    // and 1, the third offsets 2 and 3, with the date from 160 on lying between them.
    const auto errors = compile("at 190 230\n"
                                "table first=008 step=7 count=3 pitch=36 numbers\n"
                                "  col +0 double 6 \"Antal\"\n"
                                "  col +1 text 18 \"Beteckning\"\n"
                                "end\n"
                                "columns label=766\n"
                                "at 766 230\n"
                                "table first=160 step=1 count=3 pitch=36\n"
                                "  col +0 date 10 \"Dag\"\n"
                                "end\n"
                                "columns label=988\n"
                                "at 988 230\n"
                                "table first=008 step=7 count=3 pitch=36\n"
                                "  col +2 double 10 \"Pris\"\n"
                                "  col +3 double 10 \"Kostnad\"\n"
                                "end\n",
                                page);
    ASSERT_TRUE(errors.empty()) << errors[0].message;
    std::vector<int> order;
    for (const auto& f : page.fields)
        order.push_back(f.record.controlNo);
    // The order of page.fields is the tab order. The first row reads 8, 9 from the left table, 160
    // from the middle and 10, 11 from the right, although the source states the tables one after
    // the other.
    EXPECT_EQ(order, (std::vector<int>{8, 9, 160, 10, 11, 15, 16, 161, 17, 18, 22, 23, 162, 24, 25}));

    // Fields placed one by one in an order that leaves a row before its last column are refused.
    CompiledPage skipping;
    // Fields 10 and 12 share the height 300, and 11 and 13 the height 340. The order given goes
    // down to 11 while 12 still waits on the first row.
    const auto refused = compile("field 010 long 150 300 tab\n"
                                 "field 011 long 150 340 tab\n"
                                 "field 012 long 800 300 tab\n"
                                 "field 013 long 800 340 tab\n",
                                 skipping);
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(refused[0].line, 2);
    EXPECT_NE(refused[0].message.find("leaves the row of field 10 for field 11 before field 12"), std::string::npos)
        << refused[0].message;
}

// Gives each test a small forms tree of its own on disk, as runPages works on directories and not
// on strings. The bin directory is not made here, so runPages has to manage without finding one.
class PagesRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so tests of this fixture do not get in each other's
        // way.
        root_ = fs::temp_directory_path() /
                ("vt_pages_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, since TearDown is not reached in
        // that case. Old output would otherwise spoil the check that a refused page writes no
        // file.
        fs::remove_all(root_);
        fs::create_directories(root_ / "forms" / "160-K1");
        fs::create_directories(root_ / "forms" / "include");
    }
    void TearDown() override { fs::remove_all(root_); }
    // The folder must already exist, as the stream does not create it. Binary mode keeps the line
    // ends and UTF-8 bytes as given, and the temporary stream is closed at the end of the
    // statement, before runPages reads the file.
    void write(const fs::path& rel, const std::string& text)
    {
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }
    // Returns the exit code, 0 for success and 1 for refused sources. The messages are replaced on
    // each call, so a test can run twice without seeing the first run's errors.
    int run(std::string& messages)
    {
        std::ostringstream err;
        const int rc = vtdata::runPages(root_ / "forms", root_ / "bin", err);
        messages = err.str();
        return rc;
    }
    fs::path root_;
};

TEST_F(PagesRun, WritesDefinitionsAndHelp)
{
    // The include takes its field number and label from the arguments on the include line; nr=012
    // label=Vinst turns it into a row for field 12 labelled Vinst, with the label filled into the
    // help text too.
    write("forms/include/pair.inc", utf8(u8"row ${nr} long \"${label}\" ? \"Hjälp för ${label}.\"\n"));
    write("forms/160-K1/160000.page", "page 160000 \"K1\"\nrow 001 text \"Namn\" ? \"Skriv namnet.\"\n");
    write("forms/160-K1/160005.page",
          "page 160005 \"K1\"\ninclude \"pair.inc\" nr=012 label=Vinst\nrow 013 long \"Utan text\"\n");
    std::string messages;
    ASSERT_EQ(run(messages), 0) << messages;

    std::vector<CControlData> controls;
    EXPECT_EQ(readControlFile(RWCString((root_ / "bin/160005.ctl").string()), controls).status, DefinitionFileStatus::ok);
    // One field comes from the include and one from the page's own row.
    ASSERT_EQ(controls.size(), 2u);
    std::vector<CGraphicsData> graphics;
    readGraphicsFile(RWCString((root_ / "bin/160005.gra").string()), graphics);
    ASSERT_FALSE(graphics.empty());
    // The page number follows from the order of the form's pages, not from the digits of the file
    // name: 160000 is page 1 and 160005 is page 2.
    EXPECT_EQ(graphics[0].getPageNo(), 2) << "second page of the form";

    std::ifstream in(root_ / "bin/textinfo.txt", std::ios::binary);
    const std::string info((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // OEM code page 850: "ä" is 0x84.
    EXPECT_EQ(info, "P_K1_1_1 = \"Skriv namnet.\"\r\nP_K1_2_12 = \"Hj\x84lp f\x94r Vinst.\"\r\n");
}

TEST_F(PagesRun, RefusesBadSourcesWithFileAndLine)
{
    write("forms/160-K1/160000.page", "page 160000 \"K1\"\nrow 001 text \"A\"\nrow 001 text \"B\"\n");
    std::string messages;
    EXPECT_EQ(run(messages), 1);
    EXPECT_NE(messages.find("160000.page:3: field number 1 used twice"), std::string::npos) << messages;
    // A page with errors must leave no definition file behind, or a later step could pick up a
    // half-correct page.
    EXPECT_FALSE(fs::exists(root_ / "bin/160000.ctl"));

    // The folder is replaced by one for the code K4 with the same form number, so the number
    // agrees with the page statement and only the code K1 in its caption is at odds.
    fs::remove_all(root_ / "forms/160-K1");
    fs::create_directories(root_ / "forms/160-K4");
    write("forms/160-K4/160000.page", "page 160000 \"K1\"\n");
    EXPECT_EQ(run(messages), 1);
    EXPECT_NE(messages.find("has the code \"K1\""), std::string::npos) << messages;
}

// The shipped pages as the build compiled them: no text is printed over another.
TEST(ShippedPages, NoTextLiesOverAnother)
{
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(VT_BIN_DIR)) {
        if (entry.path().extension() != ".gra")
            continue;
        // Counted so that the check at the end fails when the directory holds no pages; without it
        // an empty directory would pass.
        ++pages;
        std::vector<CGraphicsData> graphics;
        ASSERT_EQ(readGraphicsFile(RWCString(entry.path().string()), graphics).status, DefinitionFileStatus::ok);
        // The pointers go into graphics, which is not changed again before the next file. Blank
        // texts are left out because they put nothing on paper, and screen texts because they are
        // not printed.
        std::vector<const CGraphicsData*> texts;
        for (const CGraphicsData& g : graphics)
            if (g.getType() == CGraphicsData::TEXT && !g.getText().strip().isNull())
                texts.push_back(&g);
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const CGraphicsData& a = *texts[i];
                const CGraphicsData& b = *texts[j];
                // The comparisons are strict, so rectangles that only touch do not overlap: one
                // ending at x 200 and one starting at 200 pass.
                const bool overlap = a.getX1() < b.getX2() && b.getX1() < a.getX2() && a.getY1() < b.getY2() &&
                                     b.getY1() < a.getY2();
                EXPECT_FALSE(overlap) << entry.path().filename() << ": \"" << a.getText().data() << "\" and \""
                                      << b.getText().data() << "\"";
            }
    }
    EXPECT_GE(pages, 3);
}

// K4's sales table as shipped: Tab goes along a sale (number, designation, date, price, cost, gain,
// loss) before the next sale, so a typed date lands on its own row.
TEST(ShippedPages, K4SalesTabAlongEachRow)
{
    std::vector<CControlData> controls;
    ASSERT_EQ(readControlFile(RWCString((fs::path(VT_BIN_DIR) / "225005.ctl").string()), controls).status,
              DefinitionFileStatus::ok);
    // Keeps only the fields where Tab stops and the user can type. The bound of 200 limits the
    // list to the numbers of the sales table's range, so that fields numbered higher do not mix
    // in.
    std::vector<int> order;
    for (const CControlData& c : controls)
        if ((c.flags & TAB_MARK) && c.enabled && c.controlNo < 200)
            order.push_back(c.controlNo);
    // Guards the iterator arithmetic below, which would run past the end of a shorter list.
    ASSERT_GE(order.size(), 14u);
    // Numbers grow by 7 from sale to sale, 8 to 14 and then 15 to 21, while the dates count from
    // 160. Fields 12 and 19 are not expected among the tab stops.
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 14),
              (std::vector<int>{8, 9, 160, 10, 11, 13, 14, 15, 16, 161, 17, 18, 20, 21}));
}

// The label drawn on a field's row of a shipped page: the text left of the field on its line.
std::string shippedRowLabel(int fieldId)
{
    const fs::path dir(VT_BIN_DIR);
    const std::string page = std::to_string(fieldId / 1000);
    std::vector<CControlData> controls;
    std::vector<CGraphicsData> graphics;
    if (readControlFile(RWCString((dir / (page + ".ctl")).string()), controls).status != DefinitionFileStatus::ok ||
        readGraphicsFile(RWCString((dir / (page + ".gra")).string()), graphics).status != DefinitionFileStatus::ok)
        return "(no page)";
    for (const CControlData& c : controls)
        if (c.controlNo == fieldId % 1000)
            for (const CGraphicsData& g : graphics)
                if (g.getType() == CGraphicsData::TEXT && g.getY1() == c.y1 + 4 && g.getX2() <= c.x1)
                    return g.getText().data();
    return "(no label)";
}

// N3A's result after interest allocation and the same amount carried into the tax-allocation
// reserve are two rows, each with a label of its own.
TEST(ShippedPages, RowsOfOneAmountAreToldApart)
{
    const std::string first = shippedRowLabel(196000052), carried = shippedRowLabel(196000053);
    EXPECT_NE(first, "(no label)");
    EXPECT_NE(carried, "(no label)");
    // Both ids lie on the same page, so if it cannot be read both calls return "(no page)" and
    // this check fails, though the two above pass.
    EXPECT_NE(first, carried);
}

// INK1's further information (098-106), and 1MAN's copy of it that prints in its place on plain
// paper, carry a printed label on the line above the fields.
TEST(ShippedPages, FurtherInformationOfInk1IsLabelledOnPaper)
{
    for (int fieldId : {102000098, 103000098}) {
        SCOPED_TRACE(fieldId);
        const fs::path dir(VT_BIN_DIR);
        const std::string page = std::to_string(fieldId / 1000);
        std::vector<CControlData> controls;
        std::vector<CGraphicsData> graphics;
        ASSERT_EQ(readControlFile(RWCString((dir / (page + ".ctl")).string()), controls).status, DefinitionFileStatus::ok);
        ASSERT_EQ(readGraphicsFile(RWCString((dir / (page + ".gra")).string()), graphics).status, DefinitionFileStatus::ok);
        const CControlData* first = nullptr;
        for (const CControlData& c : controls)
            if (c.controlNo == fieldId % 1000)
                first = &c;
        ASSERT_NE(first, nullptr);
        bool labelled = false;
        // The label may start at most 40 units above the field and must start higher than it does,
        // so neither a text on the field's own line nor one further up the page counts.
        for (const CGraphicsData& g : graphics)
            labelled = labelled || (g.getType() == CGraphicsData::TEXT && g.getY1() < first->y1 &&
                                    g.getY1() >= first->y1 - 40 && RWCString(g.getText()).contains("upplysning"));
        EXPECT_TRUE(labelled);
    }
}

// A box field of a shipped page and the label printed in its box above it.
struct BoxField {
    CControlData control;
    std::string label;
};

// Uses the same id scheme as shippedRowLabel but another position: the label shares the field's
// left edge exactly and starts at most 70 units above it. When several texts fit, the last in file
// order is kept.
BoxField shippedBoxField(int fieldId)
{
    const fs::path dir(VT_BIN_DIR);
    const std::string page = std::to_string(fieldId / 1000);
    std::vector<CControlData> controls;
    std::vector<CGraphicsData> graphics;
    BoxField found;
    if (readControlFile(RWCString((dir / (page + ".ctl")).string()), controls).status != DefinitionFileStatus::ok ||
        readGraphicsFile(RWCString((dir / (page + ".gra")).string()), graphics).status != DefinitionFileStatus::ok)
        return found;
    for (const CControlData& c : controls)
        if (c.controlNo == fieldId % 1000) {
            found.control = c;
            for (const CGraphicsData& g : graphics)
                if (g.getType() == CGraphicsData::TEXT && g.getX1() == c.x1 && g.getY1() < c.y1 &&
                    g.getY1() >= c.y1 - 70)
                    found.label = g.getText().data();
        }
    return found;
}

// BESK's head shows INK1's tax office: each of the three boxes is labelled as on INK1 and shows and
// holds all that INK1's field holds.
TEST(ShippedPages, BeskShowsTheTaxOfficeOfInk1)
{
    for (int no : {1, 2, 3}) {
        SCOPED_TRACE(no);
        const BoxField ink1 = shippedBoxField(102000000 + no), besk = shippedBoxField(955000000 + no);
        // Without this, two missing labels would compare as equal and the test would pass on pages
        // that could not be read.
        ASSERT_FALSE(ink1.label.empty());
        EXPECT_EQ(besk.label, ink1.label);
        EXPECT_GE(besk.control.length, ink1.control.length);
        // Compares what BESK shows with what INK1 can hold, not with what INK1 shows, so the full
        // value is visible even when INK1's own field shows less than it holds.
        EXPECT_GE(besk.control.showLength, ink1.control.length);
    }
}

// The codes a label names after "kod": single codes and ranges ("kod 605, 606", "kod 1127-1129").
bool labelNamesCode(const std::string& label, int code)
{
    const std::size_t at = label.find("kod ");
    if (at == std::string::npos)
        return false;
    std::istringstream in(label.substr(at + 4));
    int from = 0;
    while (in >> from) {
        // A single code is treated as a range of one, so one comparison serves both forms.
        int to = from;
        if (in.peek() == '-') {
            in.get();
            in >> to;
        }
        if (from <= code && code <= to)
            return true;
        if (in.peek() != ',')
            break;
        in.get();
    }
    return false;
}

// Every code the SRU export writes from INK2 stands in the label of its field's row or box, and
// page 2 names the tax adjustment at its own row only.
TEST(ShippedPages, Ink2RowsNameTheirExportCodes)
{
    std::ifstream in(fs::path(VT_BIN_DIR) / "2.exp", std::ios::binary);
    // The file starts with two 32-bit numbers, of which the first is the number of entries. The
    // second is read only to reach the entries, which are 32-bit field ids in the machine's byte
    // order.
    std::uint32_t head[2] = {0, 0};
    ASSERT_TRUE(in.read(reinterpret_cast<char*>(head), sizeof head));
    int codes = 0;
    // A code is not stored in the file: it is the entry's position, counted from 0. Each entry
    // must therefore be read even when it is empty, or the codes after it would shift.
    for (std::uint32_t code = 0; code < head[0]; ++code) {
        std::int32_t field = 0;
        ASSERT_TRUE(in.read(reinterpret_cast<char*>(&field), sizeof field));
        // Zero means that the code has no field. Such entries are skipped before counting, so
        // codes holds only those that were checked.
        if (field == 0)
            continue;
        ++codes;
        // An entry may be negative; its sign is dropped here because the field it names is the
        // same.
        const int id = field < 0 ? -field : field;
        std::string label = shippedRowLabel(id);
        // Tries the label to the left of the field first and then the one above it, as the page
        // has both rows and boxes.
        if (label == "(no label)")
            label = shippedBoxField(id).label;
        EXPECT_TRUE(labelNamesCode(label, static_cast<int>(code))) << code << " " << id << ": " << label;
    }
    // Keeps an export table that is empty or nearly so from passing with hardly anything checked.
    EXPECT_GE(codes, 20);
    EXPECT_NE(shippedRowLabel(135005010).find("Skatt"), std::string::npos);
    for (int id : {135005004, 135005005, 135005011})
        EXPECT_EQ(shippedRowLabel(id).find("Skatt"), std::string::npos) << id;
}

} // namespace
