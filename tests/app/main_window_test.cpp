// The main window end to end, offscreen: the start on a fresh store, the bars, the menu bar's items
// and buttons reaching their handlers, hints, keys and the close that writes the settings.

#include "app/WMain.h"
#include "document/SaveRetrieveEngine.h"
#include "forms/model/FormSupport.h"
#include "kit/desktop/ProgramGroups.h"
#include "kit/gui/Resources.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/ipc/testing/OtherInstance.h"
#include "kit/tools/CodePage.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"
#include "kit/win/testing/ExitProcess.h"
#include "kit/win/testing/LoadedLibraries.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <set>
#include <vector>

namespace {

using kit::gui::testing::hasMenuItem;
using kit::gui::testing::hoverMenuItem;
using kit::gui::testing::pressKey;
using kit::gui::testing::triggerMenuItem;

class MainWindowTest : public kit::gui::testing::GuiTest {
protected:
    MainWindowTest() { answerer.answerUnscriptedBoxes(kit::mb::IdOk); }

    bool asked(const char* part) const
    {
        for (const auto& q : answerer.questions())
            if (q.text.contains(part))
                return true;
        return false;
    }
};

TEST_F(MainWindowTest, FirstStartShowsTheFrameWithItsBarsAndWritesItsSettingsOnClose)
{
    auto w = std::make_unique<WMain>(kit::gui::Resources::string(612));
    settle();

    EXPECT_EQ(w->caption(), "Veltoran Taxeringsår 2007");
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(asked("Välkommen till Veltoran 2007.4!"));
    // The folder for returns is chosen and said so, as information: no settings dialog follows.
    bool folderTold = false;
    for (const auto& q : answerer.questions()) {
        EXPECT_EQ(q.caption, "Veltoran");
        EXPECT_FALSE(q.text.contains("Inställningar")) << q.text.data();
        if (q.text.view().starts_with("Dina deklarationer sparas i mappen:")) {
            folderTold = true;
            EXPECT_EQ(q.icon(), kit::mb::IconInformation);
        }
    }
    EXPECT_TRUE(folderTold);
    EXPECT_TRUE(std::filesystem::is_directory(kit::resolve(CFrameSettings("2007").getString("mappar\\data"))));
    EXPECT_TRUE(std::filesystem::exists(kit::desktop::ProgramGroups::itemFile("Malmqvistdata", "Veltoran 2007")));

    // Toolbar: thirteen picture buttons and the zoom steps, "Bredd" on a fresh store.
    ASSERT_NE(w->toolbar(), nullptr);
    EXPECT_TRUE(w->toolbar()->isVisible());
    for (const auto& b : tbMainMainTools::buttons())
        EXPECT_NE(w->toolbar()->button(b.command), nullptr) << b.command;
    // Each button shows a picture of its own (the theme's or the program's), never a blank square.
    std::set<std::vector<std::uint32_t>> pictures;
    for (const auto& b : tbMainMainTools::buttons()) {
        const kit::gui::zBitmap& p = w->toolbar()->button(b.command)->picture();
        std::vector<std::uint32_t> pixels;
        std::set<std::uint32_t> colours;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                pixels.push_back(p.pixel(x, y).colorRef());
                colours.insert(pixels.back());
            }
        EXPECT_GE(colours.size(), 4u) << b.command;
        pictures.insert(pixels);
    }
    EXPECT_EQ(pictures.size(), tbMainMainTools::buttons().size());
    // Every window of the program carries the program's icon.
    EXPECT_FALSE(kit::gui::programIcon().isNull());
    EXPECT_EQ(w->toolbar()->zoomBox()->count(), 15);
    EXPECT_EQ(w->toolbar()->zoomBox()->itemText(9), " 95 %");
    EXPECT_EQ(w->toolbar()->zoomText(), "Bredd");

    ASSERT_NE(w->statusLine(), nullptr);
    EXPECT_TRUE(w->statusLine()->isVisible());
    // The welcome text may have moved it a step to the right.
    EXPECT_NE(w->statusLine()->text().index("Starta genom att välja ny på arkivmenyn..."), RW_NPOS);

    // Zoom command 420 (110 %) selects its entry; the window keeps 1.0 for 100 %.
    kit::CommandEvent zoom(420);
    w->dispatchCommand(zoom);
    EXPECT_EQ(w->toolbar()->zoomText(), "110 %");
    EXPECT_FLOAT_EQ(w->zoom().x, 1.1f);

    // The close writes the run's settings and leaves nothing to recover.
    CFrameSettings s("2007");
    EXPECT_FALSE(s.getSakerhetsSystemBackupFil().isNull());
    EXPECT_EQ(w->exitApplication(), 1);
    EXPECT_TRUE(w->quitPosted());
    w.reset();
    EXPECT_EQ(s.getSakerhetsSystemBackupFil(), "");
    EXPECT_EQ(s.getInt("zoom\\skalFaktorX"), 110);
    EXPECT_EQ(s.getInt("zoom\\skalFaktorY"), 110);
    EXPECT_TRUE(s.hasKey("huvudFonster\\x2"));
    EXPECT_EQ(s.getInt("programInformation\\forstaGangen20071"), 1);
    EXPECT_EQ(s.getString("programInformation\\programNamn"), "Veltoran");

    // The next start is no first use: no greeting, no folder question.
    answerer.clearRecords();
    auto again = std::make_unique<WMain>(kit::gui::Resources::string(612));
    settle();
    EXPECT_FALSE(asked("Välkommen"));
    EXPECT_FALSE(asked("mapp"));
    EXPECT_EQ(again->toolbar()->zoomText(), "110 %");
}

TEST_F(MainWindowTest, MenuItemsAndButtonsReachTheirHandlersAndShowTheirHints)
{
    WMain w(kit::gui::Resources::string(612));
    settle();

    const auto items = menuCommandItems(*w.menu());
    std::set<int> ids;
    for (const auto* it : items)
        EXPECT_TRUE(ids.insert(it->id).second) << "duplicate " << it->id;
    // 207 items of the menu bar and the family's program items the frame adds to the tools menu.
    EXPECT_GE(items.size(), 207u);

    // Check marks after the start: toolbar shown, navigation tree hidden.
    EXPECT_TRUE(w.menu()->isChecked(730));
    EXPECT_FALSE(w.menu()->isChecked(736));

    // What each item does is menu_items_test.cpp's table; here the ways to it.
    std::vector<int> reached;
    w.onHandlerCalled = [&](int id) { reached.push_back(id); };

    // The menu bar's items and the toolbar's buttons reach the same handlers, on a person's return.
    kit::CommandEvent ink1(746);
    w.dispatchCommand(ink1);
    settle();
    ASSERT_TRUE(w.returnOpen());
    reached.clear();
    answerer.completeDialog(false);
    ASSERT_TRUE(triggerMenuItem(w, 698));
    answerer.completeDialog(false);
    w.toolbar()->button(723)->click();
    settle();
    EXPECT_EQ(reached, (std::vector<int>{698, 723}));

    // Hints: the status line shows the item's hint while it is highlighted.
    const struct {
        int id;
        const char* hint;
    } hints[] = {{691, "Skapar en ny deklaration"}, {758, "K4 Försäljning av värdepapper"},
                 {838, "3700 Redovisning – Utdelning"}, {909, "Ger hjälp om det avsnitt du är på"}, {693, ""}};
    for (const auto& h : hints) {
        ASSERT_TRUE(hoverMenuItem(w, h.id)) << h.id;
        EXPECT_EQ(w.statusLine()->text(), h.hint) << h.id;
    }

    // The window menu was taken out of the bar again: the bar holds exactly the drop-downs of the
    // menu resource, and the window commands still arrange the form windows.
    const kit::gui::Menu resource(689);
    ASSERT_EQ(w.menu()->popupCount(), resource.popupCount());
    for (int p = 0; p < resource.popupCount(); ++p)
        EXPECT_EQ(w.menu()->popupText(p), resource.popupText(p)) << p;
    const std::vector<std::string> bar = kit::gui::testing::menuBarTexts(w);
    std::vector<std::string> dropDowns;
    for (const auto& p : resource.items())
        if (p.kind == kit::gui::res::MenuItemDef::Popup)
            dropDowns.push_back(kit::toUtf8(p.text));
    EXPECT_EQ(bar, dropDowns);
    EXPECT_FALSE(w.menu()->has(686));
    EXPECT_FALSE(hasMenuItem(w, 687));
    for (const int id : {686, 687, 688}) {
        reached.clear();
        kit::CommandEvent e(static_cast<std::uint16_t>(id));
        w.dispatchCommand(e);
        EXPECT_EQ(reached, std::vector<int>{id});
    }
}

TEST_F(MainWindowTest, KeysAndViewCommands)
{
    WMain w(kit::gui::Resources::string(612));
    settle();
    std::vector<int> reached;
    w.onHandlerCalled = [&](int id) { reached.push_back(id); };

    // Shift+Delete, Ctrl+Insert and Shift+Insert go to the frame as cut, copy and paste: never to the
    // form items K11, K12 and K15A of the same ids.
    pressKey(w, kit::gui::vk::Delete, false, true);
    pressKey(w, kit::gui::vk::Insert, true);
    pressKey(w, kit::gui::vk::Insert, false, true);
    settle();
    EXPECT_TRUE(reached.empty());
    // Ctrl+X is the menu's cut: its handler re-sends it to the frame; Ctrl+J is no key of the table.
    pressKey(w, 'X', true);
    pressKey(w, 'J', true);
    settle();
    EXPECT_EQ(reached, std::vector<int>{716});

    // "Verktygsrad" hides the toolbar and stores it hidden; again shows it.
    CFrameSettings s("2007");
    kit::CommandEvent toolbar(730);
    w.dispatchCommand(toolbar);
    EXPECT_FALSE(w.isToolbarShown());
    EXPECT_FALSE(w.menu()->isChecked(730));
    EXPECT_EQ(s.getInt("huvudFonster\\verktygsRad"), 1);
    w.dispatchCommand(toolbar);
    EXPECT_TRUE(w.isToolbarShown());
    EXPECT_EQ(s.getInt("huvudFonster\\verktygsRad"), 0);

    // The remark area of the form manager also sets the remark filter.
    kit::CommandEvent remarks(739);
    w.dispatchCommand(remarks);
    EXPECT_EQ(s.getInt("projektHanteraren\\infoTyp"), 606);
}

TEST_F(MainWindowTest, FamilyProgramItemsAreNamedByTheirProgramKeys)
{
    WMain w(kit::gui::Resources::string(612));
    settle();
    const struct {
        int command;
        const char* text;
    } items[] = {{444, "Veltoran"}, {442, "Trulsig"}, {445, "Morkul"}, {450, "Rimforsen"}, {446, "Pelarn"}};
    for (const auto& i : items)
        EXPECT_EQ(w.menu()->text(i.command), i.text) << i.command;
    // The switch items stand before the calculator item, in their order, separators between groups.
    using D = kit::gui::res::MenuItemDef;
    std::vector<int> before;
    for (const D& popup : w.menu()->items()) {
        std::vector<int> items;
        for (const D& d : popup.children) {
            if (d.kind == D::Item && d.id == 892) {
                before = items;
                break;
            }
            items.push_back(d.kind == D::Separator ? 0 : d.id);
        }
    }
    EXPECT_EQ(before, (std::vector<int>{444, 442, 445, 450, 0, 441, 0, 446, 0, 461, 0}));
    EXPECT_EQ(w.menu()->text(441), "Fenmarken");
    EXPECT_FALSE(w.menu()->has(449));
    // Every label of a family program is a program of the table.
    for (const int c : {441, 442, 444, 445, 446, 449, 450}) {
        int found = 0;
        for (const FamilyProgram& p : familyPrograms())
            found += p.command == c;
        EXPECT_EQ(found, 1) << c;
    }
    EXPECT_EQ(familyPrograms().size(), 7u);
}

TEST_F(MainWindowTest, ASecondRunLeavesTheFirstRunsBackupAloneUntilTheFirstEnds)
{
    // The first run: its endpoint is live, its record names its backup copy and its return.
    const RWCString key = CFrameSettings("2007").getProgramKey();
    kit::ipc::testing::OtherInstance first("zMDIAppFrame_" + key, key);
    ASSERT_TRUE(first.running());
    const RWCString copy =
        CSaveRetrieveEngine::backupFolder() + "\\vt" + RWCString(std::to_string(first.pid())) + "_abcdef";
    { std::ofstream(kit::resolve(copy)) << "x"; }
    CFrameSettings s("2007");
    s.setRecoveryValue(first.pid(), "backupFil", copy);

    auto second = std::make_unique<WMain>(kit::gui::Resources::string(612));
    settle();
    EXPECT_TRUE(asked("OBS! Detta program finns redan uppstartat"));
    EXPECT_FALSE(asked("säkerhetskopia"));
    EXPECT_TRUE(std::filesystem::exists(kit::resolve(copy)));
    EXPECT_FALSE(s.getSakerhetsSystemBackupFil().isNull());
    // The second run's end takes its own record only.
    second.reset();
    EXPECT_EQ(s.getRecoveryValue(first.pid(), "backupFil"), copy);
    EXPECT_EQ(s.getSakerhetsSystemBackupFil(), "");
    EXPECT_TRUE(std::filesystem::exists(kit::resolve(copy)));

    // The first run dies: the next start offers its work (No deletes the copy and the record).
    const std::uint32_t firstPid = first.pid();
    first.kill();
    answerer.clearRecords();
    answerer.answer(kit::mb::IdNo, "säkerhetskopia");
    auto third = std::make_unique<WMain>(kit::gui::Resources::string(612));
    settle();
    EXPECT_TRUE(asked("säkerhetskopia"));
    EXPECT_FALSE(asked("OBS!"));
    EXPECT_FALSE(std::filesystem::exists(kit::resolve(copy)));
    EXPECT_EQ(s.getRecoveryValue(firstPid, "backupFil"), "");
}

TEST_F(MainWindowTest, PrintSwitchWithoutAFileEndsWithAnError)
{
    auto w = std::make_unique<WMain>(kit::gui::Resources::string(612), std::vector<RWCString>{"/p", "saknas.dk7"});
    EXPECT_TRUE(w->quitPosted());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(asked("finns inte"));
}

// In a process of its own: the start shows the main window with its start page without loading the
// database, printing, PDF, network or sound libraries; each loads with its first use.
TEST_F(MainWindowTest, TheStartLoadsNoLibraryOfALaterUse)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto w = std::make_unique<WMain>(kit::gui::Resources::string(612));
            settle();
            for (const char* library : {"libpq.so", "libcups.so", "libQt6Pdf", "libcurl", "libQt6Multimedia"})
                if (kit::testing::libraryMapped(library)) {
                    std::fprintf(stderr, "%s\n", library);
                    kit::testing::exitProcess(1);
                }
            kit::testing::exitProcess(w->isVisible() ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
