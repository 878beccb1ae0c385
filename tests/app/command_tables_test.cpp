// The main window's command tables: each command has one row in one theme's table, on an item of the
// menu bar, the window menu or a key, never on a form item; a row's state decides whether the command
// does anything.

#include "app/CommandTables.h"
#include "app/MainBars.h"
#include "app/WMain.h"
#include "forms/model/Catalogue.h"
#include "kit/gui/Resources.h"
#include "kit/gui/testing/GuiTest.h"

#include <set>
#include <vector>

namespace {

std::vector<CommandTable> themes()
{
    return {fileCommands(),        editCommands(), viewCommands(), formCommands(),
            calculationCommands(), toolCommands(), helpCommands()};
}

class CommandTablesTest : public kit::gui::testing::GuiTest {
protected:
    CommandTablesTest() { answerer.answerUnscriptedBoxes(kit::mb::IdOk); }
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
    for (const int id : {cmd::FormGuide, cmd::ReturnSummary}) {
        answerer.clearRecords();
        kit::CommandEvent e(static_cast<std::uint16_t>(id));
        w.dispatchCommand(e);
        ASSERT_EQ(answerer.questions().size(), 1u) << id;
        EXPECT_TRUE(answerer.questions().front().text.contains("inte tillgängligt ännu")) << answerer.questions().front().text.data();
    }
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
