#pragma once
// The municipal tax table (dialog 310): the rows of "KOMM<yy>01.ARR" in a table view, found by typing
// the first letters of a municipality or through the search dialog (316: municipality, parish or
// LKF code); a double click or OK chooses the current row.

#include "dialogs/Dialog.h"
#include "forms/model/ReferenceTable.h"

#include <memory>

namespace kit::gui {
class zTable;
}

class CKommunTableModel;

class DSearchTaxTableDlg : public CDialog {
public:
    explicit DSearchTaxTableDlg(kit::gui::Window* owner);
    RWCString getKommun() const { return kommun_; }
    RWCString getForsamling() const { return forsamling_; }
    RWCString getLkfCode() const { return kod_; }
    int storeFields() override;
    void onCreated() override;

private:
    RWCString kommun_, forsamling_, kod_;
};

class DTaxTableDlg : public CDialog {
public:
    // Year selector 1: this year's table ("KOMM07"), 2: next year's ("KOMM08").
    DTaxTableDlg(kit::gui::Window* owner, int helpTopic, int yearSelector);
    ~DTaxTableDlg() override;

    void onCreated() override;
    bool isFileUsable() const { return fileUsable_; }
    const RWCString& getFileName() const { return fileName_; }
    const RWCString& getSecondFileName() const { return secondFileName_; }
    const RWCString& getYearText() const { return yearText_; }
    // The first row of the selection; 0 without a usable file.
    int getCurrentRow() const;
    // The current row's record; all zero bytes without a usable file.
    KommunRecord getChosenRecord();
    kit::gui::zTable* table() const { return table_.get(); }

    // Type-ahead: selects the first row of the municipality the text begins.
    void findTyped(const RWCString& text);
    // The search dialog and what it asks for.
    void search();

private:
    void selectRow(int row);

    int helpTopic_;
    bool fileUsable_ = false;
    RWCString yearText_, fileName_, secondFileName_;
    std::unique_ptr<CKommunTableModel> model_;
    std::unique_ptr<kit::gui::zTable> table_;
};

// Shows the table for browsing.
void showTaxTable(kit::gui::Window* owner, int helpTopic, int yearSelector);
// Lets the person choose a row: true when confirmed, with the row's record.
bool chooseFromTaxTable(kit::gui::Window* owner, int helpTopic, KommunRecord& out, int yearSelector);
