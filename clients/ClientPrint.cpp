/*
 * Prints client lists by letting list print engines read their rows straight from a table model.
 * ClientModelRows adapts the model to the engine's row interface, and each engine class picks
 * headings, positions and changes to the cell text. The rows object sits in a base class listed
 * ahead of the engine base, so it is already built when the engine's constructor receives it.
 * printSruClientList settles the printer first, then bundles engine, display, dialog and job into
 * one run and starts it.
 */
#include "clients/ClientPrint.h"

#include "clients/ClientTables.h"
#include "core/Files.h"
#include "core/StringUtil.h"
#include "kit/gui/Display.h"
#include "kit/print/PrintJob.h"
#include "kit/print/PrinterDisplay.h"
#include "kit/ui/Gateway.h"

int ClientModelRows::rowCount() const { return model_.clientList ? model_.clientList->count() : 0; }

RWCString ClientModelRows::cell(int column, int row)
{
    // Rows count from 1. Without a list rowCount is 0, so every row ends here and the model is not
    // asked.
    if (row < 1 || row > rowCount())
        return RWCString();
    return model_.cellText(column, row);
}

CSruClientPrintEngine::CSruClientPrintEngine(kit::gui::Window* owner, CClientModel& model, const RWCString& title,
                                             const RWCString& subtitle)
    : ClientRowsHolder(model), CIsGeneralPrintEngine(owner, modelRows, title, subtitle, RWCString())
{
}

std::vector<CIsGeneralPrintEngine::Column> CSruClientPrintEngine::columns() const
{
    // The order here is tied to the column shift in cellText: printed column 3 reads model column
    // 4, and 4 reads 5.
    return {{"Org.nummer", 200, 200}, {"Namn", 520, 520}, {"Ändrad", 1210, 1250}, {"Exporterad", 1450, 1550}};
}

// The third and fourth printed columns are the model's fourth and fifth (the status is left out).
RWCString CSruClientPrintEngine::cellText(int column, int row)
{
    return CIsGeneralPrintEngine::cellText(column <= 2 ? column : column + 1, row);
}

CClientPrintEngine::CClientPrintEngine(kit::gui::Window* owner, CClientModel& model, const RWCString& title,
                                       const RWCString& subtitle)
    : ClientRowsHolder(model), CIsGeneralPrintEngine(owner, modelRows, title, subtitle, RWCString())
{
}

std::vector<CIsGeneralPrintEngine::Column> CClientPrintEngine::columns() const
{
    return {{"Filnamn", 200, 200}, {"Namn", 550, 550}, {"Org.nr", 900, 900}, {"Kundnr", 1200, 1200}, {"Fildatum", 1500, 1500}};
}

RWCString CClientPrintEngine::cellText(int column, int row)
{
    const RWCString text = CIsGeneralPrintEngine::cellText(column, row);
    return column <= 2 ? fitWidth(text, 15) : text;
}

void CSruClientPrintEngine::drawAfterRows(int y)
{
    y += rowLineHeight;
    selectBoldFont();
    drawTextAndNumber(200, 870, y, "Totalt antal deklarationer i listan:", entryCount(), 0);
}

// Members are destroyed in reverse order, so the job goes before the dialog, display and engine it
// holds raw pointers to.
struct ClientListPrintRun {
    std::unique_ptr<CSruClientPrintEngine> engine;
    std::unique_ptr<zPrinterDisplay> display;
    std::unique_ptr<zPrintJobDialog> dialog;
    std::unique_ptr<zPrintJob> job;
};

int printSruClientList(kit::gui::Window* owner, CClientModel& model, const RWCString& title,
                       const RWCString& subtitle, const RWCString& caption,
                       std::shared_ptr<zPrinterDisplay>& printer, std::shared_ptr<ClientListPrintRun>& run)
{
    if (!printer)
        printer = std::make_shared<zPrinterDisplay>();
    if (!printer->hasDevice()) {
        kit::gateway().messageBox(owner ? owner->handle() : 0, "Inga skrivare installerade.", caption,
                                  kit::mb::Ok | kit::mb::IconStop);
        // Dropping the display makes the next call create a new one and look for a printer again.
        printer.reset();
        return 0;
    }
    auto r = std::make_shared<ClientListPrintRun>();
    r->engine = std::make_unique<CSruClientPrintEngine>(owner, model, title, subtitle);
    r->display = std::make_unique<zPrinterDisplay>(printer->identity());
    r->dialog = std::make_unique<zPrintJobDialog>(owner);
    r->job = std::make_unique<zPrintJob>(r->engine.get(), r->display.get(), r->dialog.get(), "Utskrift " + title);
    // Stored before the start, so the caller's pointer keeps the objects alive after this function
    // returns; it also releases the previous run.
    run = r;
    return r->job->start() ? 1 : 0;
}
