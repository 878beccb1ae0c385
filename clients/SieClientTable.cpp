#include "clients/SieClientTable.h"

#include "clients/ClientLists.h"
#include "clients/ClientSearchDialogs.h"
#include "kit/gui/Display.h"
#include "kit/gui/PopupMenu.h"

#include <algorithm>

int CSieClientModel::loadRow(int row)
{
    const auto* e = clientList ? dynamic_cast<const CSieClientEntry*>(clientList->entryAtRow(row)) : nullptr;
    if (!e)
        return 0;
    const RWCString texts[] = {e->getFileName(), e->orgNumber, e->name, e->fileDate, e->fiscalYear};
    for (int c = 0; c < 5 && c < columns(); ++c) {
        auto* cell = new kit::gui::zTableTextCell(this, c + 1, row, texts[c]);
        cell->setReadOnly(true);
        // Every other row shaded; the dates centred.
        if (row % 2 == 1)
            cell->setBackground(kit::gui::Color(223, 223, 255));
        if (c >= 3)
            cell->setAlignment(static_cast<int>(kit::gui::dt::Center));
    }
    return 1;
}

namespace {

const char* const kHeadings[] = {"Filnamn", "Org.nummer", "Namn", "Fildatum", "Räkenskapsår"};

} // namespace

CSieClientTable::CSieClientTable(kit::gui::Window* owner, const kit::gui::Rect& r, CSieClientModel* model)
    : zTable(owner, r, model), owner_(owner), model_(model)
{
    for (int c = 0; c < columnCount; ++c)
        setHeading(c + 1, kHeadings[c]);
    setHeadingClickHook([this](int column) {
        const int command = headingCommand(column);
        return command ? passToOwner(command) : 0;
    });
    setMouseDownHook([this](int button, int column, int row) { return mouseDown(button, column, row); });
    setDoubleClickHook([this](int, int) { return passToOwner(492); });
}

void CSieClientTable::refresh()
{
    model_->setDimensions(columnCount, std::max(getRowCount(), static_cast<int>(minimumRows)));
    model_->clearCache();
    zTable::refresh();
    invalidate();
}

int CSieClientTable::getRowCount() const
{
    return model_->clientList ? model_->clientList->count() : 0;
}

RWCString CSieClientTable::getFilePath(int row) const
{
    const CClientEntry* e = model_->clientList ? model_->clientList->entryAtRow(row) : nullptr;
    return e ? e->filePath : RWCString();
}

void CSieClientTable::goToRow(int row)
{
    setCurrentCell(1, row);
    select(1, row, 4, row);
    scrollToRow(row);
    invalidate();
}

int CSieClientTable::findRow(int action, int startRow, int column, const RWCString& text) const
{
    return findClientRow(model_->clientList, action, startRow, column, text);
}

int CSieClientTable::passToOwner(int command)
{
    if (!owner_)
        return 0;
    kit::CommandEvent e(static_cast<std::uint16_t>(command));
    return owner_->onCommand(e);
}

int CSieClientTable::onCommand(kit::CommandEvent& e)
{
    if (e.id == 10001)
        return passToOwner(hasFocus() ? 492 : 10001);
    if ((e.id >= 480 && e.id <= 492) || e.id == 500)
        return passToOwner(e.id);
    if (e.id == 10004 || e.id == 10005 || e.id == 10013) {
        // Page Up, Page Down and Ctrl+Home all go to the first row.
        setCurrentCell(1, 1);
        scrollToRow(1);
        return 1;
    }
    if (e.id == 10014) {
        setCurrentCell(columnCount, rows());
        scrollToRow(rows());
        return 1;
    }
    return zTable::onCommand(e);
}

int CSieClientTable::onChar(int ch)
{
    if (ch == ' ' || ch == 10)
        return passToOwner(492);
    if (ch == '.')
        return passToOwner(480);
    return 1;
}

int CSieClientTable::headingCommand(int column)
{
    static const int commands[] = {487, 489, 488, 490, 491};
    return column >= 1 && column <= columnCount ? commands[column - 1] : 0;
}

std::vector<kit::MenuItem> CSieClientTable::contextMenu()
{
    kit::MenuItem sort(0, "Sortera");
    sort.submenu = {{487, "Filnamn"}, {488, "Namn"}, {489, "Organisationsnummer"}, {490, "Fildatum"},
                    {491, "Räkenskapsår"}};
    return {{480, "Ta bort..."}, {486, "Utskrift"}, {0, RWCString()}, sort};
}

int CSieClientTable::mouseDown(int button, int column, int row)
{
    if (button != kit::gui::RightButton)
        return 0;
    if (column >= 1 && row >= 1)
        setCurrentCell(column, row);
    const int chosen = kit::gateway().trackPopup(handle(), contextMenu(), mapToScreen(lastPressPoint()), 0);
    if (chosen)
        passToOwner(chosen);
    return 1;
}
