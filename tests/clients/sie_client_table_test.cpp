// The SIE table's commands to its owner and its rows, and the list's printout.

#include "clients/ClientLists.h"
#include "clients/SieClientPrintEngine.h"
#include "clients/SieClientTable.h"

#include "kit/gui/Display.h"
#include "kit/gui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The owner dialog: keeps the commands it is given.
class Owner : public kit::gui::Window {
public:
    int onCommand(kit::CommandEvent& e) override
    {
        commands.push_back(e.id);
        return 1;
    }
    std::vector<int> commands;
};

class SieClientTableTest : public kit::gui::testing::GuiTest {
protected:
    Owner owner;
    CSieClientList list;
    CSieClientModel model{5, 20};
    CSieClientTable table{&owner, kit::gui::Rect{0, 0, 600, 400}, &model};

    void fill(int n)
    {
        for (int i = 1; i <= n; ++i) {
            const std::string s = std::to_string(i);
            list.addEntryFromTexts(("c:\\sie\\f" + s + ".se").c_str(), ("Bolag " + s + " AB").c_str(),
                                   ("556000-000" + s).c_str(), "20060101-20061231", "20070102");
        }
        model.clientList = &list;
        table.refresh();
    }
    std::vector<int> sent(std::initializer_list<int> commands)
    {
        owner.commands.clear();
        for (int c : commands) {
            kit::CommandEvent e(static_cast<std::uint16_t>(c));
            table.onCommand(e);
        }
        return owner.commands;
    }
};

TEST_F(SieClientTableTest, RowsComeFromTheListWithAtLeastTwenty)
{
    table.refresh();
    EXPECT_EQ(table.rows(), 20);
    EXPECT_EQ(table.getRowCount(), 0);
    EXPECT_EQ(table.getFilePath(1), "");
    EXPECT_EQ(table.heading(5), "Räkenskapsår");

    fill(25);
    EXPECT_EQ(table.rows(), 25);
    EXPECT_EQ(model.cellText(1, 3), "f3.se");
    EXPECT_EQ(model.cellText(3, 3), "Bolag 3 AB");
    EXPECT_EQ(model.cellText(4, 3), "20070102");
    EXPECT_TRUE(table.isReadOnly(5, 3));
    EXPECT_EQ(table.getFilePath(25), "c:\\sie\\f25.se");
    EXPECT_EQ(table.getFilePath(26), "");
    table.goToRow(7);
    EXPECT_EQ(table.currentRow(), 7);
}

TEST_F(SieClientTableTest, KeysCharactersHeadingsAndTheContextMenuBecomeOwnerCommands)
{
    fill(3);
    // Enter opens only while the table has the focus; without it the key goes on as it came.
    EXPECT_EQ(sent({10001}), std::vector<int>{10001});
    EXPECT_EQ(sent({480, 486, 487, 491, 492, 500}), (std::vector<int>{480, 486, 487, 491, 492, 500}));

    owner.commands.clear();
    for (int ch : {int(' '), 10, int('.'), int('x')})
        EXPECT_EQ(table.onChar(ch), 1);
    EXPECT_EQ(owner.commands, (std::vector<int>{492, 492, 480}));

    owner.commands.clear();
    for (int column = 1; column <= 6; ++column) {
        clock.advanceMs(1000); // presses apart: each a single click
        table.headingClickHook()(column);
    }
    EXPECT_EQ(owner.commands, (std::vector<int>{487, 489, 488, 490, 491}));

    // A right click makes the cell current, then the menu's choice goes to the owner.
    owner.commands.clear();
    answerer.pickPopup("Räkenskapsår");
    EXPECT_EQ(table.mouseDownHook()(kit::gui::RightButton, 2, 3), 1);
    EXPECT_EQ(table.currentRow(), 3);
    settle();
    EXPECT_EQ(owner.commands, std::vector<int>{491});
    EXPECT_EQ(answerer.requests().back().text,
              "Ta bort...|Utskrift||Sortera|Filnamn|Namn|Organisationsnummer|Fildatum|Räkenskapsår");

    // Page Down moves a page down, Page Up a page up; Ctrl+End goes to the last row of the table.
    table.goToRow(2);
    const int page = std::max(1, table.visibleRowCount() - 1);
    sent({10005});
    EXPECT_EQ(table.currentRow(), std::min(20, 2 + page));
    sent({10004});
    EXPECT_EQ(table.currentRow(), 2);
    sent({10014});
    EXPECT_EQ(table.currentRow(), 20);
}

TEST_F(SieClientTableTest, ThePrintoutShowsFourColumnsAndTheCountOnEveryPage)
{
    fill(3);
    list.addEntryFromTexts("c:\\sie\\ett_mycket_langt_filnamn.se", "Ett bolag med ett namn langre an trettio tecken AB",
                           "556000-0099", "20060101-20061231", "20070103");
    CSieClientPrintEngine engine(&owner, model, "Veltoran", "2007.4");
    kit::gui::RecordingDisplay d(2000, 2800, 240, kit::gui::Display::Printer);
    engine.drawOnDisplay(d, 0);
    std::vector<std::string> texts;
    for (const auto& p : d.of(kit::gui::RecordingDisplay::Primitive::Text))
        texts.push_back(p.text.str() + "@" + std::to_string(p.rect.left));
    auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    EXPECT_TRUE(has("SIE Lista@200"));
    EXPECT_TRUE(has("Utskrift från Veltoran 2007.4@200"));
    EXPECT_TRUE(has("Org.nummer@520"));
    EXPECT_TRUE(has("Fildatum@1550"));
    EXPECT_TRUE(has("ett_mycket_lang@200"));
    EXPECT_TRUE(has("Ett bolag med ett namn langre @850"));
    EXPECT_TRUE(has("556000-0002@520"));
    EXPECT_TRUE(has("Totalt antal siefiler i listan:@200"));
    // The count, right-aligned to end at x 870.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.rfind("4@", 0) == 0 && std::stoi(t.substr(2)) < 870 && std::stoi(t.substr(2)) > 800;
    }));
    EXPECT_FALSE(engine.hasMorePages());
}

} // namespace
