#pragma once
// The reference-table dialogs: the municipal tax table (310, with its search 316), the car-benefit
// table (311), the share table (312, by category of its index) and the tax-office addresses (315).
// Each shows one table file of the program folder in a table view, finds a row by the first letters
// typed into edit 324, prints the table ("&Utskrift") as a list and, opened to choose, hands the
// current row back as a record. A double click on a row or OK confirms with that row.
//
// One base (DTableDlg) names the file by table letter and year selector, builds the view and its
// model, and runs type-ahead, printing and help; the subclasses give their model and searches.

#include "dialogs/Dialog.h"
#include "forms/model/ReferenceTable.h"

#include <memory>

class zPrinterDisplay;
class CIsGeneralPrintEngine;
class ListRows;

namespace kit::gui {
class zTable;
class zRadioController;
}

// The kit table model over a list model: one text cell per column of a row.
class CListTableModel;

// What every table dialog is given besides its owner.
struct TableDialogSetup {
    int helpTopic = 0;
    // The printer to print on (the main window's); none: the default printer, asked for on printing.
    zPrinterDisplay* printer = nullptr;
    RWCString programName = "Veltoran";
    RWCString programVersion = "2007.4";
};

class DTableDlg : public CDialog {
public:
    ~DTableDlg() override;

    void onCreated() override;

    char getTableLetter() const { return letter_; }
    bool isFileUsable() const { return fileUsable_; }
    const RWCString& getFileName() const { return names_.fileName; }
    const RWCString& getSecondFileName() const { return names_.secondFileName; }
    const RWCString& getIndexFileName() const { return names_.indexFileName; }
    const RWCString& getYearText() const { return names_.yearText; }
    // The first row of the selection; 0 without a usable file.
    int getCurrentRow() const;
    kit::gui::zTable* table() const { return table_.get(); }
    IsListVRowModel* list() const;

    // Type-ahead: selects the first row the text finds; nothing happens when none matches.
    virtual void findTyped(const RWCString& text);
    // "&Utskrift": the table as a list on the printer.
    void print();
    void selectRow(int row);

protected:
    DTableDlg(char letter, kit::gui::Window* owner, int resourceId, const TableDialogSetup& setup, int yearSelector);

    virtual std::unique_ptr<IsListVRowModel> makeList() = 0;
    // The caption; the resource's when empty.
    virtual RWCString caption() const = 0;
    // The print engine over the rows; none when nothing is to be printed.
    virtual std::unique_ptr<CIsGeneralPrintEngine> makePrintEngine(ListRows& rows);
    // After the view exists (the share dialog's categories, the address kinds).
    virtual void tableCreated() {}
    // Points the model at another file and shows it from row 1 with the search text cleared.
    void reopen(const RWCString& fileName);

    TableDialogSetup setup_;

private:
    char letter_;
    int yearSelector_;
    bool fileUsable_ = false;
    TableFileNames names_;
    std::unique_ptr<CListTableModel> model_;
    std::unique_ptr<kit::gui::zTable> table_;
    std::unique_ptr<zPrinterDisplay> ownPrinter_;
};

// The search dialog of the municipal tax table (316): municipality, parish or LKF code.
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

class DTaxTableDlg : public DTableDlg {
public:
    // Year selector 1: this year's table ("KOMM07"), 2: next year's ("KOMM08").
    DTaxTableDlg(kit::gui::Window* owner, const TableDialogSetup& setup, int yearSelector);
    KommunRecord getChosenRecord();
    void findTyped(const RWCString& text) override;
    // The search dialog and what it asks for.
    void search();

protected:
    std::unique_ptr<IsListVRowModel> makeList() override;
    RWCString caption() const override;
    std::unique_ptr<CIsGeneralPrintEngine> makePrintEngine(ListRows& rows) override;
    void tableCreated() override;
};

class DCarTableDlg : public DTableDlg {
public:
    DCarTableDlg(kit::gui::Window* owner, const TableDialogSetup& setup, int yearSelector);
    CarRecord getChosenRecord();

protected:
    std::unique_ptr<IsListVRowModel> makeList() override;
    RWCString caption() const override;
    // Asks first whether only the current car model is to be printed.
    std::unique_ptr<CIsGeneralPrintEngine> makePrintEngine(ListRows& rows) override;
};

class DShareTableDlg : public DTableDlg {
public:
    DShareTableDlg(kit::gui::Window* owner, const TableDialogSetup& setup, int yearSelector);
    ShareRecord getChosenRecord();
    const std::vector<RWCString>& categories() const { return categories_; }
    // Shows the securities of the category chosen in 380.
    void loadCategory();
    // The row selected when the dialog opens.
    void setFirstRow(int row) { firstRow_ = row; }

protected:
    std::unique_ptr<IsListVRowModel> makeList() override;
    RWCString caption() const override;
    std::unique_ptr<CIsGeneralPrintEngine> makePrintEngine(ListRows& rows) override;
    void tableCreated() override;

private:
    std::vector<RWCString> categories_;
    RWCString category_;
    int firstRow_ = 1;
};

class DAdrTableDlg : public DTableDlg {
public:
    DAdrTableDlg(kit::gui::Window* owner, const TableDialogSetup& setup, int yearSelector);
    ~DAdrTableDlg() override;
    AdrRecord getChosenRecord();
    // 390: the tax offices of "SKADR1.ARR", 391: the other addresses of "SKADR2.ARR".
    void showKind(int radioId);

protected:
    std::unique_ptr<IsListVRowModel> makeList() override;
    RWCString caption() const override;
    void tableCreated() override;

private:
    int kind_ = 390;
    std::unique_ptr<kit::gui::zRadioController> kinds_;
};

// Entry functions: each builds its dialog, runs it modally and deletes it. The choose functions
// answer true when the dialog was confirmed, with the current row's record (all zero bytes when the
// table file was missing).
void showTaxTable(kit::gui::Window* owner, int helpTopic, int yearSelector, zPrinterDisplay* printer = nullptr);
bool chooseFromTaxTable(kit::gui::Window* owner, int helpTopic, KommunRecord& out, int yearSelector,
                        zPrinterDisplay* printer = nullptr);
void showCarTable(kit::gui::Window* owner, int helpTopic, int yearSelector, zPrinterDisplay* printer = nullptr);
bool chooseFromCarTable(kit::gui::Window* owner, int helpTopic, CarRecord& out, int yearSelector,
                        zPrinterDisplay* printer = nullptr);
void showShareTable(kit::gui::Window* owner, int helpTopic, int yearSelector, zPrinterDisplay* printer = nullptr);
bool chooseFromShareTable(kit::gui::Window* owner, int helpTopic, ShareRecord& out, int firstRow, int yearSelector,
                          zPrinterDisplay* printer = nullptr);
bool chooseTaxOfficeAddress(kit::gui::Window* owner, int helpTopic, AdrRecord& out, int yearSelector);
