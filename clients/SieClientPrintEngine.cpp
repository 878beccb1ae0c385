#include "clients/SieClientPrintEngine.h"

#include "clients/ClientLists.h"
#include "clients/SieClientTable.h"
#include "core/StringUtil.h"

int CSieListRows::rowCount() const
{
    return model_.clientList ? model_.clientList->count() : 0;
}

RWCString CSieListRows::cell(int column, int row)
{
    const CClientEntry* e = model_.clientList ? model_.clientList->entryAtRow(row) : nullptr;
    if (!e)
        return RWCString();
    switch (column) {
    case 1: return e->getFileName();
    case 2: return e->orgNumber;
    case 3: return e->name;
    case 4: return e->fileDate;
    default: return RWCString();
    }
}

CSieClientPrintEngine::CSieClientPrintEngine(kit::gui::Window* owner, CSieClientModel& model, const RWCString& title,
                                             const RWCString& subtitle)
    : RowsHolder(model), CIsGeneralPrintEngine(owner, sieRows, title, subtitle, RWCString())
{
}

std::vector<CIsGeneralPrintEngine::Column> CSieClientPrintEngine::columns() const
{
    return {{"Filnamn", 200, 200}, {"Org.nummer", 520, 520}, {"Namn", 850, 850}, {"Fildatum", 1550, 1550}};
}

RWCString CSieClientPrintEngine::cellText(int column, int row)
{
    const RWCString text = sieRows.cell(column, row);
    if (column == 1)
        return fitWidth(text, 15);
    if (column == 3)
        return fitWidth(text, 30);
    return text;
}

void CSieClientPrintEngine::drawAfterRows(int y)
{
    y += rowLineHeight;
    selectBoldFont();
    const int count = sieRows.rowCount();
    if (count)
        drawTextAndNumber(200, 870, y, "Totalt antal siefiler i listan:", count, 0);
    else
        drawText(200, y, "Totalt antal siefiler i listan:");
}
