#pragma once
// The printout of the SIE-file list ("SIE Lista"): file name, organisation number, company name and
// file date of each entry, and under the rows of every page the number of files in the list.

#include "print/ListPrintEngine.h"

class CSieClientModel;

// The cells of the list the model shows, row by row (held before the engine's base is built).
class CSieListRows : public ListRows {
public:
    explicit CSieListRows(CSieClientModel& model) : model_(model) {}
    int rowCount() const override;
    RWCString cell(int column, int row) override;

private:
    CSieClientModel& model_;
};

namespace sieprint {
struct RowsHolder {
    explicit RowsHolder(CSieClientModel& model) : sieRows(model) {}
    CSieListRows sieRows;
};
} // namespace sieprint

class CSieClientPrintEngine : private sieprint::RowsHolder, public CIsGeneralPrintEngine {
public:
    // The model must show a list.
    CSieClientPrintEngine(kit::gui::Window* owner, CSieClientModel& model, const RWCString& title,
                          const RWCString& subtitle);

protected:
    RWCString tableHeading() const override { return "SIE Lista"; }
    std::vector<Column> columns() const override;
    RWCString cellText(int column, int row) override;
    void drawAfterRows(int y) override;
};
