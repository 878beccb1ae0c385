// The calculation help: its storage in FALT, its dialog and its printout.

#include "print/CalculationHelp.h"

#include "core/NumberUtil.h"
#include "forms/model/FieldValue.h"
#include "forms/model/FormLists.h"
#include "forms/model/UxForm.h"
#include "kit/print/PrintJob.h"
#include "kit/print/PrinterDisplay.h"
#include "kit/ui/Gateway.h"

#include <algorithm>


namespace calchelp {

namespace {

constexpr int kFaltForm = 948;
constexpr int kFaltSeries = 11;

int textColumn(int line) { return 3 + 2 * line; }
int amountColumn(int line) { return 4 + 2 * line; }

// Splits the field id into page and field: 948000001 / 1000 gives page 948000, the remainder field
// 1. Null when the instance, the page or the field is missing; nothing is created here.
CFieldValue* storageValue(CForm2Dlist& list, int storageFieldId)
{
    const CFormInstance* f = list.findForm(kFaltForm, 1);
    const CPageValues* page = f ? f->findPage(storageFieldId / 1000) : nullptr;
    return page ? page->findField(storageFieldId % 1000) : nullptr;
}

} // namespace

double Help::sum() const
{
    double s = 0;
    for (double a : amounts)
        s += a;
    return s;
}

RWCString amountText(double amount)
{
    return doubleToString(amount, 0);
}

CFieldTable* helpTable(CForm2Dlist& list, int storageFieldId, bool create)
{
    // load passes true and so prepares the storage; store and the printout pass false and treat a
    // missing table as nothing to do.
    if (create && !list.findForm(kFaltForm, 1))
        list.addForm(kFaltForm, 1, list.lastAttachmentNumber(kFaltSeries) + 1, 0, kFaltSeries, 0);
    CFieldValue* v = storageValue(list, storageFieldId);
    return v ? v->getTable() : nullptr;
}

// Cells are compared as texts, so a row is found only if its id and instance were written the way
// intToString writes them, as store does.
int findRow(const CFieldTable& table, int fieldId, int instance, int from)
{
    const RWCString id = intToString(fieldId);
    const RWCString inst = intToString(instance);
    const int rows = table.getRowCount();
    // Rows count from 1; a start of 0 or below is raised to the first row.
    for (int r = std::max(1, from); r <= rows; ++r)
        if (table.getCell(1, r) == id && table.getCell(ColumnCount, r) == inst)
            return r;
    return 0;
}

int load(CForm2Dlist& list, int fieldId, int instance, int storageFieldId, Help& help)
{
    const CFieldTable* table = helpTable(list, storageFieldId, true);
    if (!table)
        return -2;
    const int row = findRow(*table, fieldId, instance);
    if (!row)
        return -1;
    // The help is touched only once a row is found, so the caller hands in an empty one, as the
    // dialog's load does.
    help.heading = table->getCell(2, row);
    for (int i = 0; i < LineCount; ++i) {
        help.texts[static_cast<std::size_t>(i)] = table->getCell(textColumn(i), row);
        help.amounts[static_cast<std::size_t>(i)] = stringToDouble(table->getCell(amountColumn(i), row));
    }
    help.notes = table->getCell(19, row);
    return row;
}

// A positive row is overwritten without a look at what it holds, so it must come from load or from
// an earlier store for the same field and instance.
int store(CForm2Dlist& list, int fieldId, int instance, int row, int storageFieldId, const Help& help, bool remove)
{
    CFieldTable* table = helpTable(list, storageFieldId, false);
    if (!table)
        return 0;
    // The form is reached by its page id, which is the field id without its last three digits.
    CUxForm field(&list, fieldId / 1000, instance);
    if (remove) {
        // Removal searches for the row instead of relying on the given number, which serves only
        // as the place to start; -1 starts at row 1.
        const int found = findRow(*table, fieldId, instance, row > 0 ? row : 1);
        if (!found)
            return 0;
        // The whole row is emptied: the empty column 1 frees it for another help, and no old text
        // is left for the next user of the row.
        for (int c = 1; c <= ColumnCount; ++c)
            table->setCell(c, found, RWCString());
        field.setBerakningshjalpMark(fieldId, instance, 0);
        return found;
    }
    // Both 0 and -1 mean a new help. The free row is settled before the first cell is written, so
    // a full table leaves the storage and the field unchanged.
    if (row <= 0) {
        row = table->findRow(1, RWCString());
        // The model may hold more rows than the definition gives; only those count.
        if (!row || row > table->getRowCount())
            return StoreFull;
    }
    table->setCell(1, row, intToString(fieldId));
    table->setCell(2, row, help.heading);
    for (int i = 0; i < LineCount; ++i) {
        table->setCell(textColumn(i), row, help.texts[static_cast<std::size_t>(i)]);
        table->setCell(amountColumn(i), row, amountText(help.amounts[static_cast<std::size_t>(i)]));
    }
    table->setCell(19, row, help.notes);
    table->setCell(ColumnCount, row, intToString(instance));
    // The value comes from the amounts passed in, the same ones just written to the row, so the
    // field and its stored help agree.
    field.setFieldValue(fieldId, help.sum(), instance);
    field.setBerakningshjalpMark(fieldId, instance, 1);
    return row;
}

// Cuts by position, also in the middle of a word. Notes of 120 characters give lines of 55, 55 and
// 10, followed by 12 empty ones to reach 15.
std::vector<RWCString> noteLines(const RWCString& notes)
{
    std::vector<RWCString> lines;
    const std::string& s = notes.str();
    if (s.size() <= static_cast<std::size_t>(NoteLineLength))
        lines.push_back(notes);
    else
        for (std::size_t at = 0; at < s.size(); at += NoteLineLength)
            lines.emplace_back(s.substr(at, NoteLineLength).c_str());
    while (lines.size() < static_cast<std::size_t>(MinimumNoteLines))
        lines.emplace_back();
    return lines;
}

} // namespace calchelp

// ---------------------------------------------------------------- the printout

namespace {

// The engine prints no list: its rows stay empty.
struct NoRows : ListRows {
    int rowCount() const override { return 0; }
    RWCString cell(int, int) override { return RWCString(); }
};
// One object with static lifetime serves every engine, as it holds no state.
NoRows gNoRows;

} // namespace

// The sum is passed in because the stored row has no column for it; the heading, the lines and the
// notes are read from the row when drawing.
CBerakningPrintEngine::CBerakningPrintEngine(kit::gui::Window* owner, CForm2Dlist& list, const RWCString& programName,
                                             const RWCString& versionText, int fieldId, int instance,
                                             int storageFieldId, double sum)
    : CIsGeneralPrintEngine(owner, gNoRows, programName, versionText, RWCString()), list_(list), fieldId_(fieldId),
      instance_(instance), storageFieldId_(storageFieldId), sum_(sum)
{
}

// Draws the stored row, not the dialog's controls, which is why printHelp stores first. Without a
// table or a row the page stays empty.
int CBerakningPrintEngine::draw(kit::gui::Display& d)
{
    const CFieldTable* table = calchelp::helpTable(list_, storageFieldId_, false);
    const int row = table ? calchelp::findRow(*table, fieldId_, instance_) : 0;
    if (!row)
        return 0;
    const kit::gui::Size px = d.sizePixels();
    setClipRect(kit::gui::Rect{0, 0, px.width, px.height});
    d.setFont(kit::gui::zFont("Helvetica", 140, 400));
    const int left = 200, amounts = 1500, right = 1800;
    const int T = headingLineHeight, R = rowLineHeight;
    int y = 50;
    drawText(left, y, "Beräkningshjälp");
    y += T;
    drawText(left, y, "Utskrift från " + title_ + " " + subtitle_);
    y += T;
    drawLine(left, y, right, y);
    y += R;
    drawText(left, y, "Rubrik");
    y += T;
    drawText(left, y, table->getCell(2, row));
    y += 2 * T;
    drawText(left, y, "Text");
    drawText(amounts, y, "Belopp");
    y += T;
    for (int i = 0; i < calchelp::LineCount; ++i) {
        drawText(left, y, table->getCell(3 + 2 * i, row));
        drawText(amounts, y, table->getCell(4 + 2 * i, row));
        // The last line takes no row step, since the larger step after the loop follows it.
        if (i < calchelp::LineCount - 1)
            y += R;
    }
    y += T;
    drawLine(left, y, right, y);
    y += T;
    drawText(left, y, "Summa");
    drawText(amounts, y, doubleToString(sum_, 1));
    y += T;
    drawLine(left, y, right, y);
    y += R;
    drawText(left, y, "Noteringar");
    for (const RWCString& line : calchelp::noteLines(table->getCell(19, row))) {
        // The step comes before the text, so the first line falls below the label. Empty lines
        // still take their height, which keeps the block at its minimum size.
        y += T;
        if (!line.isNull())
            drawText(left, y, line);
    }
    return 0;
}

// ---------------------------------------------------------------- the dialog

DBerakningshjalp::DBerakningshjalp(kit::gui::Window* owner, CForm2Dlist& list, const RWCString& programName,
                                   const RWCString& versionText, zPrinterDisplay* printer)
    : CDialog(owner, ResourceId), list_(list), programName_(programName), versionText_(versionText), printer_(printer)
{
}

// Defined here because ownPrinter_ needs the complete zPrinterDisplay to delete it, and the header
// only declares that class.
DBerakningshjalp::~DBerakningshjalp() = default;

// Has to run before the dialog is shown, since onCreated fills the controls from loaded_ and row_.
// The reset clears what an earlier call may have read.
int DBerakningshjalp::load(int fieldId, int instance, int storageFieldId)
{
    fieldId_ = fieldId;
    instance_ = instance;
    storageFieldId_ = storageFieldId;
    loaded_ = calchelp::Help{};
    row_ = calchelp::load(list_, fieldId, instance, storageFieldId, loaded_);
    return row_;
}

void DBerakningshjalp::onCreated()
{
    CDialog::onCreated();
    if (row_ > 0) {
        setField(Heading, loaded_.heading);
        for (int i = 0; i < calchelp::LineCount; ++i) {
            setField(TextIds[static_cast<std::size_t>(i)], loaded_.texts[static_cast<std::size_t>(i)]);
            // An amount of 0 leaves its control as created instead of showing a zero.
            if (loaded_.amounts[static_cast<std::size_t>(i)] != 0)
                setField(AmountIds[static_cast<std::size_t>(i)], loaded_.amounts[static_cast<std::size_t>(i)]);
        }
        setField(Notes, loaded_.notes);
    }
    // Runs for a new help too, so the sum control has a value from the start.
    updateSum();
}

// Reads the controls at the moment of the call, so the sum and the stored help follow what is
// typed and not what was loaded.
calchelp::Help DBerakningshjalp::shownHelp() const
{
    auto& self = const_cast<DBerakningshjalp&>(*this);
    calchelp::Help h;
    h.heading = self.getXField(Heading);
    for (int i = 0; i < calchelp::LineCount; ++i) {
        h.texts[static_cast<std::size_t>(i)] = self.getXField(TextIds[static_cast<std::size_t>(i)]);
        h.amounts[static_cast<std::size_t>(i)] = self.getField(AmountIds[static_cast<std::size_t>(i)]);
    }
    h.notes = self.getXField(Notes);
    return h;
}

void DBerakningshjalp::updateSum()
{
    setField(Sum, shownHelp().sum());
}

int DBerakningshjalp::validateField(int id)
{
    // The sum is renewed before the base class checks the field, and the base's answer is passed
    // on unchanged.
    if (std::ranges::find(AmountIds, id) != AmountIds.end())
        updateSum();
    return CDialog::validateField(id);
}

int DBerakningshjalp::store(int fieldId, int instance, int row, int storageFieldId)
{
    // printHelp reads the sum control right after storing, so it must match the amounts stored
    // here.
    updateSum();
    const int written = calchelp::store(list_, fieldId, instance, row, storageFieldId, shownHelp(), getCField(Remove));
    if (written == calchelp::StoreFull) {
        showMessage("Det finns inte plats för fler beräkningshjälper i deklarationen. Ta bort en beräkningshjälp "
                    "som inte längre behövs och försök igen.",
                    kit::mb::Ok, kit::mb::IconStop);
        // row_ keeps its old value, so another attempt looks for a free row again.
        return written;
    }
    // A new help now has its row: a later store (OK after "Skriv ut") writes the same row.
    if (written > 0 && !getCField(Remove) && fieldId == fieldId_ && instance == instance_)
        row_ = written;
    return written;
}

void DBerakningshjalp::printHelp()
{
    // A full table has already been reported by store; printing would find no row to draw.
    if (store(fieldId_, instance_, row_, storageFieldId_) == calchelp::StoreFull)
        return;
    CBerakningPrintEngine engine(this, list_, programName_, versionText_, fieldId_, instance_, storageFieldId_,
                                 getField(Sum));
    if (!printToEnd(this, engine, printer_, ownPrinter_, programName_))
        return;
    // The progress window took the focus with it: back to the button, so OK and Escape work at once.
    setFocus(Print);
}

int DBerakningshjalp::onCommand(kit::CommandEvent& e)
{
    if (e.id == Print) {
        printHelp();
        return 1;
    }
    // Inside this class Help alone is the button's id; the struct of that name needs its
    // calchelp:: prefix.
    if (e.id == Help)
        return 1;
    return CDialog::onCommand(e);
}

bool showBerakningshjalp(kit::gui::Window* owner, CForm2Dlist& list, const RWCString& programName,
                         const RWCString& versionText, int fieldId, int instance, int storageFieldId,
                         zPrinterDisplay* printer)
{
    DBerakningshjalp d(owner, list, programName, versionText, printer);
    // Only -2 stops here; -1 is a field without a help and opens an empty dialog.
    if (d.load(fieldId, instance, storageFieldId) == -2)
        return false;
    if (!kit::gateway().runModal(d))
        return false;
    // The row is asked for after the dialog has run, since "Skriv ut" may have given a new help
    // its row. With the -1 from load the help would take a second row. An answer of 0, nothing to
    // remove, also counts as success.
    return d.store(fieldId, instance, d.foundRow(), storageFieldId) != calchelp::StoreFull;
}
