#pragma once
// List printouts: the reference tables (shares, stock-exchange information, municipal tax rates,
// accounts, car benefit values) printed as plain lists, page after page: a heading with the page
// number, the line naming where the printout comes from, a rule, the column headings and one line per
// table row. Coordinates are page units of 240 to the inch (x 200 to 1800, y 50 to at most 2500).
//
// Use: build an engine over the table's rows, make sure a printer display exists, run a print job on
// the engine (it is the job's printable) and delete the engine afterwards.

#include "forms/window/Pane.h"
#include "kit/print/PrintJob.h"

#include <memory>
#include <vector>

class IsListVRowModel;

class zPrinterDisplay;

// Prints the printable to its end on the printer of `chosen` (null: the default printer, kept in
// `ownPrinter` for the next print), with the kit's progress window over the owner and the job named
// "Utskrift " + program name. Without a printer it says "Inga skrivare installerade." with the
// program name as caption, forgets `ownPrinter` and answers false.
bool printToEnd(kit::gui::Window* owner, kit::print::Printable& printable, zPrinterDisplay* chosen,
                std::unique_ptr<zPrinterDisplay>& ownPrinter, const RWCString& programName);

// The rows of a table, counted from 1 (columns too).
class ListRows {
public:
    virtual ~ListRows() = default;
    virtual int rowCount() const = 0;
    virtual RWCString cell(int column, int row) = 0;
};

// The rows of a reference table's model.
class ModelRows : public ListRows {
public:
    explicit ModelRows(IsListVRowModel& model) : model_(model) {}
    int rowCount() const override;
    RWCString cell(int column, int row) override;

private:
    IsListVRowModel& model_;
};

// The page frame of list printouts: the page-unit scale and the four line heights.
class CRcPane : public CPane {
public:
    explicit CRcPane(kit::gui::Window* owner);
    void initDisplay() override;
    // The line heights of bold 18, bold 12, regular 11 and regular 8 point Helvetica in page units.
    void drawFrame() override;
    void scaleX(int* x) override;
    void scaleY(int* y) override;
    // Bold 11-point Helvetica.
    void selectBoldFont();

    int headingLineHeight = 0, subHeadingLineHeight = 0, rowLineHeight = 0, smallLineHeight = 0;
};

// The list base: page and row counters.
class CIsGeneralPrintEngine : public CRcPane, public kit::print::Printable {
public:
    CIsGeneralPrintEngine(kit::gui::Window* owner, ListRows& rows, const RWCString& title, const RWCString& subtitle,
                          const RWCString& yearText);

    int drawOnDisplay(kit::gui::Display& d, int value) override;
    // One page: headings, then rows while they fit.
    int draw(kit::gui::Display& d) override;
    bool hasMorePages() override;
    void endPrint() override {}

    int pageNumber() const { return pageNumber_; }
    int currentRow() const { return currentRow_; }
    int firstRowOfPage() const { return firstRowOfPage_; }
    const RWCString& getTitle() const { return title_; }
    const RWCString& getSubtitle() const { return subtitle_; }
    static RWCString intToText(int n);

protected:
    struct Column {
        const char* heading;
        int headingX;
        int cellX;
    };
    virtual RWCString tableHeading() const = 0;
    virtual std::vector<Column> columns() const = 0;
    // The weight of the 14-point font of the page head and the column headings.
    virtual int headingWeight() const { return 700; }
    // Whether the row is printed (the car list's filter); every row by default.
    virtual bool rowWanted(int row) { (void)row; return true; }
    virtual RWCString cellText(int column, int row) { return rows_.cell(column, row); }
    // What a page shows under its rows (a total line); `y` is the line after the last row.
    virtual void drawAfterRows(int y) { (void)y; }

    ListRows& rows_;
    RWCString title_, subtitle_, yearText_;
    kit::gui::Rect pageRect_;

private:
    int pageNumber_ = 1;
    int currentRow_ = 1;
    int firstRowOfPage_ = 1;
    int rowCount_;
};

class CSharePrintEngine : public CIsGeneralPrintEngine {
public:
    using CIsGeneralPrintEngine::CIsGeneralPrintEngine;

protected:
    RWCString tableHeading() const override;
    std::vector<Column> columns() const override;
};

class CBorsInfoPrintEngine : public CIsGeneralPrintEngine {
public:
    using CIsGeneralPrintEngine::CIsGeneralPrintEngine;

protected:
    RWCString tableHeading() const override;
    std::vector<Column> columns() const override;
};

class CKommunPrintEngine : public CIsGeneralPrintEngine {
public:
    using CIsGeneralPrintEngine::CIsGeneralPrintEngine;

protected:
    RWCString tableHeading() const override;
    std::vector<Column> columns() const override;
    RWCString cellText(int column, int row) override;
};

// The heading is the owner window's caption.
class CKontoPrintEngine : public CIsGeneralPrintEngine {
public:
    CKontoPrintEngine(kit::gui::Window* owner, ListRows& rows, const RWCString& title, const RWCString& subtitle,
                      const RWCString& yearText);

protected:
    RWCString tableHeading() const override { return heading_; }
    std::vector<Column> columns() const override;

private:
    RWCString heading_;
};

// With onlyThisModel, only the rows of the selected row's car model (column 1, padded or cut to 50
// characters, trailing blanks removed) print, without gaps.
class CCarPrintEngine : public CIsGeneralPrintEngine {
public:
    CCarPrintEngine(kit::gui::Window* owner, ListRows& rows, const RWCString& title, const RWCString& subtitle,
                    const RWCString& yearText, int selectedRow, bool onlyThisModel);
    const RWCString& selectedModel() const { return model_; }

protected:
    RWCString tableHeading() const override;
    std::vector<Column> columns() const override;
    bool rowWanted(int row) override;
    RWCString cellText(int column, int row) override;

private:
    static RWCString modelName(const RWCString& cell);
    bool printAll_;
    RWCString model_;
};
