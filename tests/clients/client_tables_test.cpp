#include "clients/ClientPrint.h"
#include "clients/ClientTables.h"

#include "kit/gui/Display.h"
#include "kit/gui/Frame.h"
#include "kit/gui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A dialog stand-in that records the commands its table passes up.
class Owner : public kit::gui::Window {
public:
    int onCommand(kit::CommandEvent& e) override
    {
        commands.push_back(e.id);
        return 1;
    }
    std::vector<int> commands;
};

CSruClientList* sruList(int n)
{
    auto* list = new CSruClientList;
    list->setFilter("", "", srushow::all, 0, 0, 0);
    for (int i = 0; i < n; ++i)
        list->addEntryIfShown(CSruClientEntry("c:\\d\\r" + RWCString(std::to_string(i)) + ".dk7",
                                              "Namn " + RWCString(std::to_string(i)), "5560" + RWCString(std::to_string(i)),
                                              "", "20070310", i % 2 ? "20070401" : "", 0, i % 2 ? 8 : 32, 0, 1, 0));
    return list;
}

class ClientTableTest : public kit::gui::testing::GuiTest {
protected:
    ClientTableTest() : model(6, 20, 0, RWCString()), table(&owner, kit::gui::Rect{0, 0, 600, 400}, &model) {}
    ~ClientTableTest() override { model.clientList = nullptr; }
    Owner owner;
    CSruClientModel model;
    CSruClientTable table;
};

} // namespace

TEST_F(ClientTableTest, RowsCellsAndMarks)
{
    table.refresh();
    EXPECT_EQ(model.rows(), 20); // no list: empty rows
    EXPECT_EQ(table.getRowCount(), 0);
    EXPECT_EQ(table.getFilePath(1), "");
    EXPECT_EQ(table.heading(4), "Ändrad");

    std::unique_ptr<CSruClientList> list(sruList(25));
    model.clientList = list.get();
    table.refresh();
    EXPECT_EQ(model.rows(), 25);
    EXPECT_EQ(model.cellText(1, 2), "55601");
    EXPECT_EQ(model.cellText(3, 1), "Ej P");
    EXPECT_EQ(model.cellText(3, 2), "L");
    EXPECT_EQ(model.cellText(4, 2), "20070310");
    EXPECT_EQ(model.cellText(5, 2), "20070401");
    EXPECT_EQ(model.cellText(6, 2), "");
    EXPECT_EQ(table.getFilePath(3), "c:\\d\\r2.dk7");

    table.setRowMarked(2, 1);
    EXPECT_EQ(table.isRowMarked(2), 1);
    EXPECT_EQ(model.cellText(6, 2), "X"); // the row was loaded again
    table.markAll(1);
    EXPECT_EQ(table.getMarkedCount(), 25);
    table.markAll(0);
    EXPECT_EQ(table.getMarkedCount(), 0);
    table.setRowMarked(40, 1); // no such row
    EXPECT_EQ(table.isRowMarked(40), 0);

    // A placeholder for a return not exported, in the other display mode.
    model.displayMode = 1;
    model.placeholderText = "-";
    table.refresh();
    EXPECT_EQ(model.cellText(3, 1), "");
    EXPECT_EQ(model.cellText(5, 1), "-");
}

TEST_F(ClientTableTest, KeysHeadingsAndMenuBecomeOwnerCommands)
{
    std::unique_ptr<CSruClientList> list(sruList(3));
    model.clientList = list.get();
    table.refresh();

    // Enter without the focus goes on as it is; space asks to mark; other characters are swallowed.
    kit::CommandEvent enter(clientcmd::enterKey);
    table.onCommand(enter);
    EXPECT_EQ(table.onChar(' '), 1);
    EXPECT_EQ(table.onChar('a'), 1);
    EXPECT_EQ(owner.commands, (std::vector<int>{clientcmd::enterKey, clientcmd::mark}));

    owner.commands.clear();
    for (int column = 1; column <= 6; ++column)
        if (int c = table.headingCommand(column)) {
            kit::CommandEvent e(static_cast<std::uint16_t>(c));
            table.onCommand(e);
        }
    EXPECT_EQ(owner.commands, (std::vector<int>{489, 488, 496, 498, 497}));

    std::vector<int> ids;
    const kit::gui::PopupMenu menu = table.contextMenu();
    for (const kit::MenuItem& item : menu.items())
        ids.push_back(item.id);
    EXPECT_EQ(ids[0], clientcmd::mark);
    EXPECT_EQ(ids[1], clientcmd::markAll);

    // Movement keys stay in the table: Page Down goes to row 1.
    table.setCurrentCell(2, 3);
    kit::CommandEvent pageDown(10005);
    table.onCommand(pageDown);
    EXPECT_EQ(table.currentRow(), 1);
}

TEST_F(ClientTableTest, LayoutHalvesTheRowNumbersEachTime)
{
    const int before = table.rowNumberWidth();
    table.layoutColumns();
    const int once = table.rowNumberWidth();
    table.layoutColumns();
    EXPECT_EQ(once, before / 2);
    EXPECT_EQ(table.rowNumberWidth(), once / 2);
    EXPECT_GT(table.columnWidth(2), table.columnWidth(1));
}

TEST_F(ClientTableTest, PrintoutListsTheRowsAndTheirTotal)
{
    kit::gui::zMDIAppFrame frame("Veltoran");
    struct Page {
        std::vector<std::pair<std::string, int>> texts; // text, x
        bool has(const std::string& t) const
        {
            for (const auto& p : texts)
                if (p.first == t)
                    return true;
            return false;
        }
    };
    auto print = [&](CSruClientPrintEngine& e) {
        std::vector<Page> pages;
        do {
            kit::gui::RecordingDisplay d(2000, 3508, 240, kit::gui::Display::Printer);
            e.drawOnDisplay(d, 0);
            Page page;
            for (const auto& p : d.of(kit::gui::RecordingDisplay::Primitive::Text))
                page.texts.emplace_back(p.text.str(), p.rect.left);
            pages.push_back(page);
        } while (e.hasMorePages() && pages.size() < 60);
        return pages;
    };

    {
        CSruClientPrintEngine empty(&frame, model, "Veltoran", "2007");
        const auto pages = print(empty);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_TRUE(pages[0].has("SRU/ELDA Lista"));
        EXPECT_TRUE(pages[0].has("Exporterad"));
        EXPECT_TRUE(pages[0].has("Totalt antal deklarationer i listan:"));
        EXPECT_EQ(pages[0].texts.back().first, "Totalt antal deklarationer i listan:"); // no number
    }

    std::unique_ptr<CSruClientList> list(sruList(1500));
    model.clientList = list.get();
    table.refresh();
    CSruClientPrintEngine e(&frame, model, "Veltoran", "2007");
    const auto pages = print(e);
    ASSERT_GE(pages.size(), 2u);
    for (const Page& p : pages) {
        EXPECT_TRUE(p.has("Totalt antal deklarationer i listan:"));
        EXPECT_TRUE(p.has("1 500"));
    }
    // The first row: number at 200, name at 520, changed date at 1250, no status letter.
    EXPECT_TRUE(pages[0].has("55600"));
    EXPECT_TRUE(pages[0].has("Namn 0"));
    EXPECT_FALSE(pages[0].has("Ej P"));
    bool dateAt1250 = false;
    for (const auto& t : pages[0].texts)
        dateAt1250 = dateAt1250 || (t.first == "20070310" && t.second > 1200 && t.second < 1300);
    EXPECT_TRUE(dateAt1250);
    EXPECT_TRUE(pages.back().has("Namn 1499"));
}
