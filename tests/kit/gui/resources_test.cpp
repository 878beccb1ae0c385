#include "kit/gui/ResourceScript.h"
#include "kit/gui/Resources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace kit::gui;

namespace {

// Every text is 4 dialog units per character, so sizes are easy to predict.
int fourPerChar(const RWCString& t) { return 4 * static_cast<int>(t.length()); }

res::Script parseOk(const char* text)
{
    res::Script s;
    std::vector<res::Error> errors;
    EXPECT_TRUE(res::parse(text, "t.vrc", s, errors)) << (errors.empty() ? "" : errors[0].text());
    return s;
}

std::string firstError(const char* text)
{
    res::Script s;
    std::vector<res::Error> errors;
    EXPECT_FALSE(res::parse(text, "t.vrc", s, errors));
    return errors.empty() ? std::string() : errors[0].text();
}

} // namespace

TEST(ResourceScript, RejectsFaultsWithFileAndLine)
{
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"DIALOG 1 \"x\"\n  ROW EDIT 10\n  ROW EDIT 10\nEND\n", "t.vrc:3: duplicate control id 10"},
        {"STRINGTABLE\n 5 \"a\"\n 5 \"b\"\nEND\n", "t.vrc:3: duplicate string id 5"},
        {"MENU 7\nEND\nMENU 7\nEND\n", "t.vrc:3: duplicate menu id 7"},
        {"ACCELERATORS 1\n \"Ctrl+N\" 1\n \"ctrl+n\" 2\nEND\n", "t.vrc:3: duplicate key ctrl+n"},
        {"ACCELERATORS 1\n \"Ctrl+Foo\" 1\nEND\n", "t.vrc:2: unknown key FOO"},
        {"DIALOG 1 \"x\"\n  ROW NUMBER 3\nEND\n", "t.vrc:2: NUMBER needs a PICTURE"},
        {"DIALOG 1 \"x\"\n  ROW EDIT 3 SHINY\nEND\n", "t.vrc:2: unknown option SHINY"},
        {"DIALOG 1 \"x\"\n  ROW EDIT 3\n", "t.vrc:1: missing END"},
        {"BITMAP 4 PLACEHOLDER 8 8\nBITMAP 4 \"x.png\"\n", "t.vrc:2: duplicate BITMAP id 4"},
        {"DIALOG 1 \"x\n", "t.vrc:1: unterminated string"},
        {"DIALOG 1 \"x\"\n  ROW LABEL 2 \"a\" UPDOWN 3 BUDDY 2\nEND\n", "t.vrc:2: BUDDY 2 is no EDIT or NUMBER of this dialog"},
        {"DIALOG 1 \"x\"\n  ROW UPDOWN 3 BUDDY 9\nEND\n", "t.vrc:2: BUDDY 9 is no EDIT or NUMBER of this dialog"},
        {"DIALOG 1 \"x\"\n  ROW EDIT 2 UPDOWN 3 RANGE 5 -5\nEND\n", "t.vrc:2: RANGE needs low <= high"},
        {"DIALOG 1 \"x\"\n  ROW EDIT 2 RANGE 0 5\nEND\n", "t.vrc:2: unknown option RANGE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstError(c.script), c.error) << c.script;
}

TEST(ResourceScript, EachTypeHasItsOwnIdSpaceAndLabelsMayRepeatMinusOne)
{
    const res::Script s = parseOk("DIALOG 686 \"a\"\n ROW LABEL -1 \"x\" LABEL -1 \"y\"\nEND\n"
                                  "MENU 686\n ITEM 1 \"a\"\nEND\nBITMAP 686 PLACEHOLDER 4 4\nICON 686 PLACEHOLDER 4 4\n");
    EXPECT_EQ(s.dialogs.count(686), 1u);
    EXPECT_EQ(s.menus.count(686), 1u);
    EXPECT_EQ(s.images.size(), 2u);
}

TEST(ResourceScript, StylesFollowTheDefaultsAndOptions)
{
    const res::Script s = parseOk("DIALOG 1 \"x\"\n"
                                  "  ROW LABEL -1 \"a\" EDIT 10 NOTAB CHECK 11 RADIO 12 RADIO 13 GROUPSTART\n"
                                  "  ROW MEMO 14 LINES 4 WANTRETURN DISABLED HIDDEN\n"
                                  "  ROW CONTROL 15 \"c\" CLASS \"msctls_trackbar32\" STYLE 0x40\nEND\n");
    const res::DialogDef& d = s.dialogs.at(1);
    EXPECT_FALSE(d.controls[0].tabStop());
    EXPECT_FALSE(d.control(10)->tabStop());
    EXPECT_TRUE(d.control(11)->tabStop());
    EXPECT_FALSE(d.control(12)->groupStart());
    EXPECT_TRUE(d.control(13)->groupStart());
    EXPECT_EQ(d.control(14)->style & (res::MultiLine | res::WantReturn | res::Disabled | res::Hidden),
              unsigned(res::MultiLine | res::WantReturn | res::Disabled | res::Hidden));
    EXPECT_EQ(d.control(15)->className, "msctls_trackbar32");
    EXPECT_EQ(d.control(15)->style & 0x40u, 0x40u);
    EXPECT_EQ(d.control(10)->className, "edit");
    EXPECT_EQ(d.control(11)->className, "button");
}

TEST(ResourceLayout, SizeTakesItsRoomInTheRow)
{
    res::Script s = parseOk("DIALOG 1 \"x\"\n"
                            "  ROW EDIT 210 WIDTH 10\n"
                            "  ROW PANE 230 SIZE 100 60\n"
                            "  ROW EDIT 211 WIDTH 10\n"
                            "END\n");
    res::DialogDef& d = s.dialogs.at(1);
    res::layout(d, fourPerChar);
    const res::Rect pane = d.control(230)->rect;
    EXPECT_EQ((std::pair{pane.w, pane.h}), (std::pair{100, 60}));
    EXPECT_GE(pane.y, d.control(210)->rect.y + d.control(210)->rect.h);
    EXPECT_GE(d.control(211)->rect.y, pane.y + pane.h);
}

TEST(ResourceLayout, RowsLabelsGroupsAndButtons)
{
    res::Script s = parseOk("DIALOG 1 \"x\"\n"
                            "  GROUP 200 \"G\"\n"
                            "    ROW RADIO 202 \"R2\"\n"
                            "  END\n"
                            "  ROW LABEL -1 \"Belopp:\" NUMBER 210 PICTURE \"-###,###,###\"\n"
                            "  ROW LABEL -1 \"Ort:\" EDIT 211 WIDTH 10\n"
                            "  ROW CHECK 209 \"abc\" AT 100 0\n"
                            "  BUTTONS DEFPUSH 1 \"OK\" PUSH 2 \"Avbryt\"\n"
                            "END\n");
    res::DialogDef& d = s.dialogs.at(1);
    res::layout(d, fourPerChar);
    // Group: 11 on top and 7 at the sides around a radio of 4 × 2 + 12 by 10.
    EXPECT_EQ(d.control(200)->rect, (res::Rect{7, 7, 34, 28}));
    EXPECT_EQ(d.control(202)->rect, (res::Rect{14, 18, 20, 10}));
    // Labels of one block share the widest label's width (7 characters × 4 + 2), vertically centred.
    const res::ControlDef& belopp = d.controls[2];
    EXPECT_EQ(belopp.rect, (res::Rect{7, 41, 30, 8}));
    EXPECT_EQ(d.control(210)->rect, (res::Rect{41, 39, 4 * 12 + 8, 12}));
    EXPECT_EQ(d.controls[4].rect.w, 30);
    EXPECT_EQ(d.control(211)->rect, (res::Rect{41, 55, 48, 12}));
    // AT places relative to the block and takes no room.
    EXPECT_EQ(d.control(209)->rect, (res::Rect{107, 7, 24, 10}));
    // Buttons: equal widths (at least 50), right-aligned under the rest.
    const res::Rect ok = d.control(1)->rect, cancel = d.control(2)->rect;
    EXPECT_EQ(ok.w, 50);
    EXPECT_EQ(cancel.w, 50);
    EXPECT_EQ(ok.y, 55 + 12 + 8);
    EXPECT_EQ(cancel.x + cancel.w, d.width - 7);
    EXPECT_EQ(cancel.x - (ok.x + ok.w), 4);
    EXPECT_EQ(d.height, ok.y + 14 + 7);
}

// An up-down takes the edit before it as its buddy unless BUDDY names one, and sits flush
// against a buddy just before it in its row; a spinner list is one line high.
TEST(ResourceLayout, UpDownsSitOnTheirBuddiesAndSpinListsAreOneLine)
{
    res::Script s = parseOk("DIALOG 320 \"m\"\n"
                            "  ROW LABEL -1 \"Topp:\" EDIT 324 PICTURE \"-##\" UPDOWN 331 RANGE -99 99\n"
                            "  ROW LABEL -1 \"Fri:\" UPDOWN 332\n"
                            "  ROW EDIT 325 WIDTH 3 LABEL -1 \"mm\" UPDOWN 333 BUDDY 325\n"
                            "  ROW SPINLIST 382 WIDTH 10 ITEMS \"1\" \"2\"\n"
                            "END\n");
    res::DialogDef& d = s.dialogs.at(320);
    res::layout(d, fourPerChar);
    const res::ControlDef& edit = *d.control(324);
    const res::ControlDef& arrows = *d.control(331);
    EXPECT_EQ(arrows.buddy, 324);
    EXPECT_EQ((std::pair{arrows.rangeLow, arrows.rangeHigh}), (std::pair{-99, 99}));
    EXPECT_EQ(arrows.className, "updown");
    EXPECT_EQ(arrows.rect.x, edit.rect.x + edit.rect.w);
    EXPECT_EQ((std::pair{arrows.rect.y, arrows.rect.h}), (std::pair{edit.rect.y, edit.rect.h}));
    EXPECT_EQ(d.control(332)->buddy, 0);   // after a label: no buddy
    EXPECT_EQ((std::pair{d.control(332)->rangeLow, d.control(332)->rangeHigh}), (std::pair{0, 100}));
    const res::ControlDef& named = *d.control(333);
    EXPECT_EQ(named.buddy, 325);
    EXPECT_GT(named.rect.x, d.control(325)->rect.x + d.control(325)->rect.w);   // not just after it
    EXPECT_EQ(d.control(382)->className, "listbox");
    EXPECT_EQ(d.control(382)->rect.h, 12);
}

TEST(ResourceLayout, ColumnsSitSideBySide)
{
    res::Script s = parseOk("DIALOG 1 \"x\"\n COLUMNS\n  ROW EDIT 10 WIDTH 3\n NEXT\n  ROW EDIT 11 WIDTH 3\n END\nEND\n");
    res::DialogDef& d = s.dialogs.at(1);
    res::layout(d, fourPerChar);
    EXPECT_EQ(d.control(10)->rect, (res::Rect{7, 7, 20, 12}));
    EXPECT_EQ(d.control(11)->rect, (res::Rect{7 + 20 + 8, 7, 20, 12}));
}

TEST(Resources, CompiledScriptsAreThereAndTextsAddAtRunTime)
{
    ASSERT_TRUE(Resources::errors().empty()) << Resources::errors()[0].text();
    ASSERT_NE(Resources::dialog(100), nullptr);
    EXPECT_EQ(Resources::dialog(100)->caption, "Importera till");
    EXPECT_EQ(Resources::string(5), "Vill du spara ändringarna?");
    EXPECT_EQ(Resources::stringList(400).size(), 3u);
    EXPECT_EQ(Resources::menu(689)->items[0].children[0].hint, "Skapar en ny deklaration");
    EXPECT_TRUE(Resources::accelerators(500)->entries[1].frame);

    std::vector<res::Error> errors;
    EXPECT_FALSE(Resources::addText("STRINGTABLE\n 5 \"again\"\nEND\n", "late.vrc", &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text(), "late.vrc:2: duplicate string id 5");
    EXPECT_EQ(Resources::string(5), "Vill du spara ändringarna?");
    EXPECT_TRUE(Resources::addText("STRINGTABLE\n 9001 \"ny\"\nEND\n"));
    EXPECT_EQ(Resources::string(9001), "ny");
}

namespace {

// In a process of its own (its second script has a fault): compiled scripts with an index are
// found by each kind and id, the first definition of an id wins as before, definitions handed out
// stay where they are when later scripts are parsed, and every script's faults are reported.
void askForIndexedDefinitions()
{
    static const char first[] = "BITMAP 64001 PLACEHOLDER 8 8\nSTRINGTABLE\n 64001 \"första\"\nEND\n";
    static const int firstIndex[] = {Resources::Bitmap, 64001, Resources::String, 64001};
    static const char second[] = "DIALOG 64002 \"Andra\"\n ROW EDIT 4\nEND\n"
                                 "STRINGTABLE\n 5 \"igen\"\nEND\nBITMAP 64002 PLACEHOLDER 9 9\n";
    static const int secondIndex[] = {Resources::Dialog, 64002, Resources::String, 5, Resources::Bitmap, 64002};
    const auto bytes = [](const char* t) { return reinterpret_cast<const unsigned char*>(t); };
    Resources::addCompiledText("first.vrc", bytes(first), sizeof first - 1, firstIndex, 4);
    Resources::addCompiledText("second.vrc", bytes(second), sizeof second - 1, secondIndex, 6);
    const res::ImageDef* picture = Resources::image(res::ImageDef::Bitmap, 64001);
    if (!picture || picture->width != 8 || Resources::string(64001) != "första")
        std::_Exit(1);
    if (Resources::string(5) != "Vill du spara ändringarna?")
        std::_Exit(2);
    const res::DialogDef* dialog = Resources::dialog(64002);
    const res::ImageDef* later = Resources::image(res::ImageDef::Bitmap, 64002);
    if (!dialog || dialog->caption != "Andra" || !later || later->width != 9)
        std::_Exit(3);
    if (Resources::image(res::ImageDef::Bitmap, 64001) != picture || picture->width != 8)
        std::_Exit(4);
    const auto& errors = Resources::errors();
    std::_Exit(errors.size() == 1 && errors[0].text() == "second.vrc:5: duplicate string id 5" ? 0 : 5);
}

} // namespace

TEST(Resources, IndexedScriptsAreParsedAsTheirDefinitionsAreAskedFor)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(askForIndexedDefinitions(), ::testing::ExitedWithCode(0), "");
}

// The build tool: a character outside Windows-1252 and a duplicate id fail with file and line.
TEST(ResourceTool, RefusesWithFileAndLine)
{
    namespace fs = std::filesystem;
    const fs::path tool = fs::path(VT_BIN_DIR).parent_path() / "tools" / "vtres" / "vtres";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    const fs::path dir = fs::temp_directory_path() / ("vtres-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto runOn = [&](const std::string& content, std::string* err) {
        std::ofstream(dir / "a.vrc", std::ios::binary) << content;
        const std::string cmd = tool.string() + " -o " + (dir / "out.cpp").string() + " " + (dir / "a.vrc").string() +
                                " 2> " + (dir / "err.txt").string();
        const int rc = std::system(cmd.c_str());
        std::ifstream in(dir / "err.txt");
        std::getline(in, *err);
        return rc;
    };
    std::string err;
    EXPECT_NE(runOn("STRINGTABLE\n 1 \"ok\"\n 2 \"\xE2\x82\xAC \xE4\xB8\xAD\"\nEND\n", &err), 0);
    EXPECT_EQ(err, (dir / "a.vrc").string() + ":3: character outside Windows-1252");
    EXPECT_NE(runOn("DIALOG 1 \"x\"\n ROW EDIT 4\n ROW CHECK 4 \"y\"\nEND\n", &err), 0);
    EXPECT_EQ(err, (dir / "a.vrc").string() + ":3: duplicate control id 4");
    EXPECT_NE(runOn("BITMAP 3 \"missing.png\"\n", &err), 0);
    EXPECT_NE(err.find("a.vrc:1: cannot read image"), std::string::npos) << err;
    EXPECT_EQ(runOn("STRINGTABLE\n 1 \"\xC3\x85\"\nEND\n", &err), 0);
    fs::remove_all(dir);
}

// A label with a line break is as wide as its widest line and two lines high, so the row makes room
// for both.
TEST(ResourceLayout, ALabelWithALineBreakShowsBothLines)
{
    res::Script s = parseOk("DIALOG 1 \"x\"\n"
                            "  ROW LABEL -1 \"Läns kommun\\r\\nförsamlingskod:\" EDIT 115 WIDTH 6\n"
                            "  ROW LABEL -1 \"Ort:\" EDIT 116 WIDTH 6\n"
                            "END\n");
    res::DialogDef& d = s.dialogs.at(1);
    res::layout(d, fourPerChar);
    const res::ControlDef& label = d.controls[0];
    EXPECT_EQ(label.rect.h, 16);
    EXPECT_EQ(label.rect.w, 4 * 15 + 2);
    EXPECT_GE(d.control(116)->rect.y, label.rect.y + label.rect.h);
}
