#pragma once
// The table of SIE files in the import from accounting: the model turns the list's entry at a row
// into five read-only cells (file name, organisation number, company name, file date, fiscal year);
// the table shows at least 20 rows, passes its keys, heading clicks, context-menu choices and
// characters on to its owner as commands, and answers row questions over the list it shows.

#include "kit/gui/Table.h"
#include "kit/ui/Gateway.h"

#include <vector>

class CClientList;
class CSieClientEntry;

class CSieClientModel : public kit::gui::zTableVirtualRowModel {
public:
    CSieClientModel(int columns, int rows) : zTableVirtualRowModel(columns, rows) {}
    // Returns 0 and makes nothing for a row without an entry.
    int loadRow(int row) override;

    // Borrowed: the scanner's shown list, or none.
    CClientList* clientList = nullptr;
};

class CSieClientTable : public kit::gui::zTable {
public:
    static constexpr int columnCount = 5;
    static constexpr int minimumRows = 20;

    CSieClientTable(kit::gui::Window* owner, const kit::gui::Rect& r, CSieClientModel* model);

    CSieClientModel* sieModel() const { return model_; }
    // The model's size from the list (at least 20 rows) and every row loaded again.
    void refresh();
    // The list's entry count; 0 without a list.
    int getRowCount() const;
    // The entry's path at that row; empty without one.
    RWCString getFilePath(int row) const;
    // Selects columns 1 to 4 of the row and scrolls it into view.
    void goToRow(int row);
    // The row search of the client lists (0 for none).
    int findRow(int action, int startRow, int column, const RWCString& text) const;

    // Enter (10001) is 492 while the table has the focus; the table's own keys move the current
    // cell; 480 to 492 and 500 go to the owner.
    int onCommand(kit::CommandEvent& e) override;
    // Space and line feed ask to open (492), "." to delete (480); every other character is
    // swallowed.
    int onChar(int ch) override;
    // The context menu's items and their commands.
    static std::vector<kit::MenuItem> contextMenu();
    // The command of a heading click on column 1 to 5 (0 for none).
    static int headingCommand(int column);

private:
    int passToOwner(int command);
    int mouseDown(int button, int column, int row);
    kit::gui::Window* owner_;
    CSieClientModel* model_;
};
