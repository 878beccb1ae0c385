#pragma once
// The table of SIE files in the import from accounting: the model turns the list's entry at a row
// into five read-only cells (file name, organisation number, company name, file date, fiscal year),
// every other row shaded; the table passes Enter, space, ".", its heading clicks and its context
// menu's choices on to its owner as commands.

#include "clients/ClientTables.h"

class CSieClientModel : public CClientModel {
public:
    using CClientModel::CClientModel;
    int loadRow(int row) override;
};

class CSieClientTable : public CClientTable {
public:
    CSieClientTable(kit::gui::Window* owner, const kit::gui::Rect& where, CSieClientModel* model);

    CSieClientModel* sieModel() const { return static_cast<CSieClientModel*>(model()); }

    // Space and line feed ask to open (492), "." to delete (480); every other character is
    // swallowed.
    int onChar(int ch) override;
    int headingCommand(int column) const override;
    kit::gui::PopupMenu contextMenu() const override;

protected:
    bool isOwnerCommand(int command) const override;
    int enterCommand() const override { return 492; }
};
