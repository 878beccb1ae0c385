// The main window's command tables: each command has one row in one theme's table, on an item of the
// menu bar, the window menu or a key, never on a form item; a row's state decides whether the command
// does anything.

#include "app/CommandTables.h"
#include "app/MainBars.h"
#include "app/WMain.h"
#include "forms/model/Catalogue.h"
#include "kit/gui/Resources.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/win/Folders.h"

#include <cstdlib>

#include <set>
#include <vector>

namespace {

std::vector<CommandTable> themes()
{
    return {fileCommands(),        editCommands(), viewCommands(), formCommands(),
            calculationCommands(), toolCommands(), helpCommands()};
}

// The main window over the build's program folder, whose tables the Info menu opens.
class CommandTablesTest : public kit::gui::testing::GuiTest {
protected:
    CommandTablesTest()
    {
        ::setenv("VELTORAN_PROGRAM_DIR", VT_BIN_DIR, 1);
        kit::resetCaches();
        answerer.answerUnscriptedBoxes(kit::mb::IdOk);
    }
    ~CommandTablesTest() override
    {
        ::unsetenv("VELTORAN_PROGRAM_DIR");
        kit::resetCaches();
    }
};

} // namespace

TEST_F(CommandTablesTest, EveryRowIsOneCommandOfTheMenusOrKeys)
{
    std::set<int> menuIds;
    for (const int menuId : {689, 685}) {
        const kit::gui::Menu menu(menuId);
        for (const auto* it : menuCommandItems(menu))
            menuIds.insert(it->id);
    }
    std::set<int> seen;
    for (const CommandTable table : themes()) {
        for (const CommandRow& row : table) {
            EXPECT_TRUE(seen.insert(row.id).second) << row.id << " has two rows";
            EXPECT_NE(row.handler, nullptr) << row.id;
            EXPECT_EQ(menuFormCommand(row.id), nullptr) << row.id << " is a form item";
            // Beyond the menus: a key and the form page popup's own commands.
            EXPECT_TRUE(menuIds.count(row.id) || row.id == cmd::TaxCalculationKey || row.id == cmd::PrintFormInstance ||
                        row.id == cmd::CalculationHelp)
                << row.id;
        }
    }
    EXPECT_TRUE(seen.count(cmd::NewReturn) && seen.count(cmd::ViewToolbar) && seen.count(cmd::Manual));
}

TEST_F(CommandTablesTest, FormGuideAndSummaryWorkOnlyOnAnOpenReturn)
{
    WMain w(kit::gui::Resources::string(612));
    settle();
    for (const int id : {cmd::FormGuide, cmd::ReturnSummary}) {
        answerer.clearRecords();
        kit::CommandEvent e(static_cast<std::uint16_t>(id));
        EXPECT_EQ(w.dispatchCommand(e), 0) << id;
        EXPECT_TRUE(answerer.questions().empty()) << id;
    }
    kit::CommandEvent ink1(746);
    w.dispatchCommand(ink1);
    settle();
    ASSERT_TRUE(w.returnOpen());
    answerer.clearRecords();
    kit::CommandEvent summary(static_cast<std::uint16_t>(cmd::ReturnSummary));
    w.dispatchCommand(summary);
    // The summary of the person's return opens; without a calculation it says so first.
    ASSERT_EQ(answerer.questions().size(), 1u);
    EXPECT_TRUE(answerer.questions().front().text.contains("Ingen skatteberäkning är skapad")) << answerer.questions().front().text.data();
    EXPECT_NE(w.findFormWindow(750, 1), nullptr);
    // The form guide of the person's return runs; cancelled, it opens the main form.
    answerer.clearRecords();
    answerer.completeDialog(false);
    kit::CommandEvent guide(static_cast<std::uint16_t>(cmd::FormGuide));
    w.dispatchCommand(guide);
    EXPECT_TRUE(answerer.questions().empty());
    ASSERT_EQ(answerer.requests().size(), 1u);
    EXPECT_EQ(answerer.requests().front().caption, "BlankettGuide");
    EXPECT_NE(w.findFormWindow(102, 1), nullptr);
}

TEST_F(CommandTablesTest, TheInfoMenuOpensTheReferenceTables)
{
    WMain w(kit::gui::Resources::string(612));
    settle();
    const std::pair<int, const char*> items[] = {
        {903, "Aktietabell taxeringsår 2007"},
        {904, "Bilförmånsvärden taxeringsår 2007"},
        {905, "Bilförmånsvärden taxeringsår 2008"},
        {906, "Kommunalskattetabell taxeringsår 2007"},
        {907, "Kommunalskattetabell taxeringsår 2008"},
    };
    for (const auto& [id, caption] : items) {
        answerer.onDialog([](kit::DialogProbe& p) { p.key("Escape"); }, caption);
        kit::CommandEvent e(static_cast<std::uint16_t>(id));
        EXPECT_EQ(w.dispatchCommand(e), 1) << id;
    }
}

TEST_F(CommandTablesTest, BackupAndSingleFormImportOpenTheirDialogs)
{
    WMain w(kit::gui::Resources::string(612));
    settle();
    const std::pair<int, const char*> items[] = {
        {cmd::BackupClients, "Säkerhetskopiera"},
        {cmd::ImportFormFromReturn, "Import av blankett från annan deklaration"},
    };
    for (const auto& [id, caption] : items) {
        bool shown = false;
        answerer.onDialog(
            [&shown](kit::DialogProbe& p) {
                shown = true;
                p.press(2);
            },
            caption);
        kit::CommandEvent e(static_cast<std::uint16_t>(id));
        EXPECT_EQ(w.dispatchCommand(e), 1) << id;
        EXPECT_TRUE(shown) << id;
    }
    EXPECT_EQ(answerer.pending(), 0u);
}
