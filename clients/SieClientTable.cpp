#include "clients/SieClientTable.h"

#include "clients/ClientLists.h"
#include "kit/gui/Display.h"

int CSieClientModel::loadRow(int row)
{
    const auto* e = clientList ? dynamic_cast<const CSieClientEntry*>(clientList->entryAtRow(row)) : nullptr;
    if (!e)
        return 0;
    const RWCString texts[] = {e->getFileName(), e->orgNumber, e->name, e->fileDate, e->fiscalYear};
    for (int c = 0; c < 5 && c < columns(); ++c) {
        kit::gui::zTableTextCell* cell = addCell(c + 1, row, texts[c]);
        // Every other row shaded; the dates centred.
        if (row % 2 == 1)
            cell->setBackground(kit::gui::Color(223, 223, 255));
        if (c >= 3)
            cell->setAlignment(static_cast<int>(kit::gui::dt::Center));
    }
    return 1;
}

CSieClientTable::CSieClientTable(kit::gui::Window* owner, const kit::gui::Rect& where, CSieClientModel* model)
    : CClientTable(owner, where, model)
{
    const char* titles[] = {"Filnamn", "Org.nummer", "Namn", "Fildatum", "Räkenskapsår"};
    for (int c = 0; c < 5; ++c)
        setHeading(c + 1, titles[c]);
    doubleClickCallback = [this](int, int) { return passToOwner(492); };
}

bool CSieClientTable::isOwnerCommand(int command) const
{
    return CClientTable::isOwnerCommand(command) || command == 491 || command == 492;
}

int CSieClientTable::onChar(int ch)
{
    if (ch == ' ' || ch == 10)
        return passToOwner(492);
    if (ch == '.')
        return passToOwner(480);
    return 1;
}

int CSieClientTable::headingCommand(int column) const
{
    static const int commands[] = {487, 489, 488, 490, 491};
    return column >= 1 && column <= 5 ? commands[column - 1] : 0;
}

kit::gui::PopupMenu CSieClientTable::contextMenu() const
{
    kit::gui::PopupMenu m;
    m.addItem(480, "Ta bort...");
    m.addItem(486, "Utskrift");
    m.addSeparator();
    kit::gui::PopupMenu sort;
    sort.addItem(487, "Filnamn");
    sort.addItem(488, "Namn");
    sort.addItem(489, "Organisationsnummer");
    sort.addItem(490, "Fildatum");
    sort.addItem(491, "Räkenskapsår");
    m.addSubmenu("Sortera", sort);
    return m;
}
