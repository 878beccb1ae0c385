#pragma once
// Printouts of the client lists: the rows of a table's model as a list printout, with the list's
// total at the foot of every page (the SRU list: "Totalt antal deklarationer i listan:").

#include "print/ListPrintEngine.h"

#include <memory>

class CClientModel;
class zPrinterDisplay;

// The rows a list model shows (the list's entries, not the empty rows after them).
class ClientModelRows : public ListRows {
public:
    explicit ClientModelRows(CClientModel& model) : model_(model) {}
    int rowCount() const override;
    RWCString cell(int column, int row) override;

private:
    CClientModel& model_;
};

namespace detail {
struct ClientRowsHolder {
    explicit ClientRowsHolder(CClientModel& model) : modelRows(model) {}
    ClientModelRows modelRows;
};
} // namespace detail

// "SRU/ELDA Lista": number, name, changed date and exported date of each row, then the total.
class CSruClientPrintEngine : private detail::ClientRowsHolder, public CIsGeneralPrintEngine {
public:
    CSruClientPrintEngine(kit::gui::Window* owner, CClientModel& model, const RWCString& title,
                          const RWCString& subtitle);
    void drawAfterRows(int y) override;
    int entryCount() const { return modelRows.rowCount(); }

protected:
    RWCString tableHeading() const override { return "SRU/ELDA Lista"; }
    std::vector<Column> columns() const override;
    RWCString cellText(int column, int row) override;
};

// "Klienter": file name and name (each fitted to 15 characters), number, customer number and file
// date of each row; the page head in the regular weight.
class CClientPrintEngine : private detail::ClientRowsHolder, public CIsGeneralPrintEngine {
public:
    // The model must show a list.
    CClientPrintEngine(kit::gui::Window* owner, CClientModel& model, const RWCString& title,
                       const RWCString& subtitle);
    int entryCount() const { return modelRows.rowCount(); }

protected:
    RWCString tableHeading() const override { return "Klienter"; }
    std::vector<Column> columns() const override;
    RWCString cellText(int column, int row) override;
    int headingWeight() const override { return 400; }
};

// A list print run: the engine, a display for the printer and the progress dialog, alive until the
// job has ended.
struct ClientListPrintRun;

// Prints the SRU list of the model on the printer of `printer` (the default printer when none is
// given, which is then kept there); "Inga skrivare installerade." with the caption when there is no
// printer. The run is kept in `run` until the next print. 1 when the job started.
int printSruClientList(kit::gui::Window* owner, CClientModel& model, const RWCString& title,
                       const RWCString& subtitle, const RWCString& caption,
                       std::shared_ptr<zPrinterDisplay>& printer, std::shared_ptr<ClientListPrintRun>& run);
