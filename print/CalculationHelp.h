#pragma once
// The calculation help of a number field: a heading, eight lines of text and amount, their sum and
// notes. The sum becomes the field's value and the field is marked as calculated. The helps of a
// return are the rows of the table field 948000001 of FALT instance 1 (a hidden form of series 11),
// one row of 20 text columns per help:
//   1 field id, 2 heading, 3..17 odd: texts, 4..18 even: amounts (0 as an empty text),
//   19 notes, 20 the instance of the field's form.
// An empty column 1 marks a free row.
//
// The dialog (347, DBerakningshjalp) edits one help; "Skriv ut" stores it and prints it on one page
// (CBerakningPrintEngine). showBerakningshjalp is the whole use for one field.

#include "dialogs/Dialog.h"
#include "print/ListPrintEngine.h"

#include <array>
#include <vector>

class CForm2Dlist;
class CFieldTable;

class zPrinterDisplay;

namespace calchelp {

inline constexpr int StorageField = 948000001;
inline constexpr int LineCount = 8;
inline constexpr int ColumnCount = 20;
// Notes are printed in lines of this many characters.
inline constexpr int NoteLineLength = 55;
// The notes block of a printout takes at least this many lines.
inline constexpr int MinimumNoteLines = 15;

struct Help {
    RWCString heading;
    std::array<RWCString, LineCount> texts;
    std::array<double, LineCount> amounts{};
    RWCString notes;

    double sum() const;
};

// The amount as stored and printed: no trailing zeros, 0 as the empty text.
RWCString amountText(double amount);

// The table of the storage field in FALT instance 1; with `create` the instance is added first when
// it is missing (series 11, attachment number after the highest of the series). Null when there is
// no table.
CFieldTable* helpTable(CForm2Dlist& list, int storageFieldId, bool create);

// The first row from `from` whose column 1 is the field id and column 20 the instance; 0 when none.
int findRow(const CFieldTable& table, int fieldId, int instance, int from = 1);

// Reads the field's help: its row, -1 when the field has none (the help is left empty), -2 when the
// storage cannot be had.
int load(CForm2Dlist& list, int fieldId, int instance, int storageFieldId, Help& help);

inline constexpr int StoreFull = -1;
// Writes the help into `row` (a row found by load) or, for -1, into the first free row; sets the
// field's value to the sum and marks it. With `remove` the field's row (looked for from `row`, or
// from the first row) is emptied and the mark cleared; the value stays. Answers the row written or
// emptied, 0 when nothing was there to write (no storage, nothing to remove), StoreFull when a new
// help finds no free row (nothing is written then).
int store(CForm2Dlist& list, int fieldId, int instance, int row, int storageFieldId, const Help& help, bool remove);

// The printed lines of the notes: one line up to NoteLineLength characters, longer notes cut into
// lines of that length, padded with empty lines to MinimumNoteLines.
std::vector<RWCString> noteLines(const RWCString& notes);

} // namespace calchelp

// The printout of one help on one page.
class CBerakningPrintEngine : public CIsGeneralPrintEngine {
public:
    CBerakningPrintEngine(kit::gui::Window* owner, CForm2Dlist& list, const RWCString& programName,
                          const RWCString& versionText, int fieldId, int instance, int storageFieldId, double sum);

    int draw(kit::gui::Display& d) override;
    bool hasMorePages() override { return false; }

protected:
    RWCString tableHeading() const override { return "Beräkningshjälp"; }
    std::vector<Column> columns() const override { return {}; }

private:
    CForm2Dlist& list_;
    int fieldId_, instance_, storageFieldId_;
    double sum_;
};

class DBerakningshjalp : public CDialog {
public:
    static constexpr int ResourceId = 347;
    enum : int {
        Heading = 324,
        Sum = 342,
        Notes = 343,
        Remove = 387,
        Help = 353,
        Print = 352,
    };
    static constexpr std::array<int, calchelp::LineCount> TextIds{325, 327, 329, 331, 333, 336, 338, 340};
    static constexpr std::array<int, calchelp::LineCount> AmountIds{326, 328, 330, 332, 335, 337, 339, 341};

    DBerakningshjalp(kit::gui::Window* owner, CForm2Dlist& list, const RWCString& programName,
                     const RWCString& versionText, zPrinterDisplay* printer = nullptr);
    ~DBerakningshjalp() override;

    void onCreated() override;
    int onCommand(kit::CommandEvent& e) override;

    // Loads the field's help into the dialog (see calchelp::load); the row is kept for store.
    int load(int fieldId, int instance, int storageFieldId);
    // Stores what the dialog shows (see calchelp::store); a new help that finds the table full is
    // refused with a message. A store of a new help remembers its row, so a second store writes it.
    int store(int fieldId, int instance, int row, int storageFieldId);
    // "Skriv ut": stores as OK would, then prints; the dialog stays open.
    void printHelp();
    // Sum of the amount controls into 342.
    void updateSum();
    // The dialog's help as its controls show it.
    calchelp::Help shownHelp() const;
    int foundRow() const { return row_; }

protected:
    // Leaving an amount updates the sum.
    int validateField(int id) override;

private:

    CForm2Dlist& list_;
    RWCString programName_, versionText_;
    zPrinterDisplay* printer_;
    std::unique_ptr<zPrinterDisplay> ownPrinter_;
    calchelp::Help loaded_;
    int fieldId_ = 0, instance_ = 0, storageFieldId_ = calchelp::StorageField;
    int row_ = -1;
};

// The whole use of a help for one field: load, the dialog, store on OK. True when it ended with OK
// and the help was stored (the caller then lets the page treat the field as changed).
bool showBerakningshjalp(kit::gui::Window* owner, CForm2Dlist& list, const RWCString& programName,
                         const RWCString& versionText, int fieldId, int instance,
                         int storageFieldId = calchelp::StorageField, zPrinterDisplay* printer = nullptr);
