/*
 * Shows one year's municipal tax table and lets a row be chosen. The constructor derives two file
 * names and checks that the first file exists; onCreated() builds the model and the table only
 * then, so the other methods test for them. Typing, searching and double-clicking go through
 * selectRow(), and getChosenRecord() reads the row back after the modal run. A search by code
 * finds the names in the second file and then looks those up in the first.
 */
#include "dialogs/TaxTableDialog.h"

#include "core/Files.h"
#include "kit/gui/Display.h"
#include "kit/gui/Table.h"
#include "kit/ui/Gateway.h"

// The table file's rows as table cells.
class CKommunTableModel : public kit::gui::zTableVirtualRowModel {
public:
    explicit CKommunTableModel(const RWCString& fileName)
        : zTableVirtualRowModel(6, 0), list(6, 2600, fileName)
    {
        // The base class is built before list and so starts with 0 rows; the real count is known
        // only once list has been constructed.
        setDimensions(6, list.getRowCount());
    }
    int loadRow(int row) override
    {
        // Rows and columns count from 1; a row outside the list creates no cells and returns 0.
        if (row < 1 || row > list.getRowCount())
            return 0;
        for (int c = 1; c <= 6; ++c)
            new kit::gui::zTableTextCell(this, c, row, list.cellText(c, row));
        return 1;
    }
    KommunListVRowModel list;
};

namespace {

constexpr int kSearchEdit = 324;
constexpr int kTablePane = 330;
constexpr int kSearchButton = 351;
constexpr int kPrintButton = 352;
constexpr int kHelpButton = 353;

const char* const kHeadings[6] = {"Kommun", "Församling", "Skattesats", "Kyrkoavgift", "Begravningsavgift", "LKF kod"};
// Percentages of the table's width, adding up to 100.
constexpr int kWidths[6] = {20, 20, 13, 14, 21, 12};

void information(kit::gui::Window* owner, const RWCString& text, const char* caption)
{
    kit::gateway().messageBox(owner ? owner->handle() : 0, text, caption, kit::mb::Ok | kit::mb::IconInformation);
}

} // namespace

// ---- search dialog ----

DSearchTaxTableDlg::DSearchTaxTableDlg(kit::gui::Window* owner) : CDialog(owner, 316) {}

void DSearchTaxTableDlg::onCreated()
{
    CDialog::onCreated();
    if (kit::gui::zControl* c = control(324))
        c->setFocus();
}

int DSearchTaxTableDlg::storeFields()
{
    // Copies the fields into members, which search() reads through the getters after the modal
    // run.
    kommun_ = getXField(324);
    forsamling_ = getXField(325);
    kod_ = getXField(326);
    return CDialog::storeFields();
}

// ---- table dialog ----

DTaxTableDlg::DTaxTableDlg(kit::gui::Window* owner, int helpTopic, int yearSelector)
    : CDialog(owner, 310), helpTopic_(helpTopic)
{
    // Selector 2 gives 2008 with KOMM0801.ARR and KOMM0802.ARR; any other value gives 2007 with
    // the KOMM07 files.
    const RWCString yy = yearSelector == 2 ? "08" : "07";
    yearText_ = "20" + yy;
    fileName_ = "KOMM" + yy + "01.ARR";
    secondFileName_ = "KOMM" + yy + "02.ARR";
    fileUsable_ = fileExists(getProgramFolder() + "\\" + fileName_);
    setCaption("Kommunalskattetabell taxeringsår " + yearText_);
}

DTaxTableDlg::~DTaxTableDlg()
{
    // The table was built on a plain pointer to the model, so it must go first.
    table_.reset();
    model_.reset();
}

void DTaxTableDlg::onCreated()
{
    CDialog::onCreated();
    if (auto* e = dynamic_cast<kit::gui::zStringEdit*>(control(kSearchEdit)))
        e->setChangeHandler([this](kit::gui::zStringEdit* edit) {
            findTyped(edit->text());
            return 0;
        });
    auto onButton = [this](int id, std::function<void()> fn) {
        if (auto* b = dynamic_cast<kit::gui::zPushButton*>(control(id)))
            b->setClickHandler([fn = std::move(fn)](kit::gui::zPushButton*) {
                fn();
                return 1;
            });
    };
    onButton(kSearchButton, [this] { search(); });
    onButton(kHelpButton, [this] {
        if (!helpTopic_)
            return;
        kit::DesktopRequest r;
        r.kind = kit::DesktopRequest::ShowHelp;
        r.target = getProgramFolder() + "\\veltoran.chm";
        r.helpContext = helpTopic_;
        kit::gateway().desktop(r);
    });
    if (kit::gui::zControl* print = control(kPrintButton))
        print->enable(false);
    // Without the file the dialog still opens with its buttons connected, but model_ and table_
    // stay null.
    if (!fileUsable_)
        return;
    // Control 330 only marks the place: the table takes over its rectangle and the control is
    // hidden. The fixed rectangle serves when the control is missing.
    kit::gui::zControl* pane = control(kTablePane);
    const kit::gui::Rect where = pane ? pane->geometry() : kit::gui::Rect{10, 40, 610, 300};
    if (pane)
        pane->hide();
    model_ = std::make_unique<CKommunTableModel>(fileName_);
    table_ = std::make_unique<kit::gui::zTable>(this, where, model_.get());
    for (int c = 0; c < 6; ++c) {
        table_->setHeading(c + 1, kHeadings[c]);
        // Whole-number division: a width of 500 gives the first column 100 and the last 60.
        table_->setColumnWidth(c + 1, where.width() * kWidths[c] / 100);
    }
    const int rows = model_->rows();
    // With no rows the ranges would run from 1 to 0 and there would be nothing to select.
    if (rows > 0) {
        table_->setReadOnly(1, 1, 6, rows, true);
        table_->setAlignment(3, 1, 6, rows, static_cast<int>(kit::gui::dt::Center));
        selectRow(1);
    }
    table_->setDoubleClickHook([this](int, int row) {
        if (row < 1)
            return 0;
        // The row must be selected before okAction(), because the caller gets its record from the
        // selection once the dialog has ended.
        selectRow(row);
        okAction();
        return 1;
    });
    table_->show();
    if (kit::gui::zControl* e = control(kSearchEdit))
        e->setFocus();
}

int DTaxTableDlg::getCurrentRow() const
{
    if (!fileUsable_ || !table_)
        return 0;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    // A selection wins over the current cell, and of several selected rows the first corner's row
    // is taken.
    if (table_->selection(&c1, &r1, &c2, &r2))
        return r1;
    return table_->currentRow();
}

KommunRecord DTaxTableDlg::getChosenRecord()
{
    const int row = getCurrentRow();
    // No model or no row gives a default-constructed record.
    if (!model_ || row < 1)
        return KommunRecord();
    return model_->list.getKommunRecord(row);
}

void DTaxTableDlg::selectRow(int row)
{
    if (!table_)
        return;
    // Selects all six columns and moves the current cell along, so both ways getCurrentRow() finds
    // a row agree.
    table_->select(1, row, 6, row);
    table_->setCurrentCell(1, row);
    table_->scrollToRow(row);
    table_->invalidate();
}

void DTaxTableDlg::findTyped(const RWCString& text)
{
    if (!model_ || text.isNull())
        return;
    int row = 0;
    // The empty parish leaves only the municipality to match. A miss is silent and keeps the
    // selection, since this runs at each change of the text.
    if (model_->list.findByKommunForsamling(row, text, RWCString()))
        selectRow(row);
}

void DTaxTableDlg::search()
{
    DSearchTaxTableDlg d(this);
    if (!kit::gateway().runModal(d) || !model_)
        return;
    RWCString k = d.getKommun(), p = d.getForsamling();
    const RWCString c = d.getLkfCode();
    // The code is used only when both names are empty; a typed municipality or parish takes
    // precedence.
    if (k.isNull() && p.isNull()) {
        if (c.length() == 6) {
            KodListVRowModel byCode(6, model_->rows(), secondFileName_);
            int row = 0;
            if (byCode.findByLkfCode(row, c)) {
                // The names found by code replace the empty ones, so the lookup by name below
                // selects the row in the main table.
                const KommunRecord r = byCode.getKommunRecord(row);
                k = r.kommun();
                p = r.forsamling();
            } else {
                information(this, "Kunde ej hitta LKF-koden", "Information");
            }
        } else if (c.isNull()) {
            information(this, "Inget sökord angivet", "Fel");
        } else {
            information(this, "Ej komplett LKF-kod", "Fel");
        }
    }
    if (!k.isNull()) {
        int row = 0;
        if (model_->list.findByKommunForsamling(row, k, p))
            selectRow(row);
        else
            information(this, "Hittade inte sökordet", "Information");
    } else if (c.length() != 6) {
        information(this, "Kommun måste anges", "Information");
    }
}

void showTaxTable(kit::gui::Window* owner, int helpTopic, int yearSelector)
{
    DTaxTableDlg d(owner, helpTopic, yearSelector);
    kit::gateway().runModal(d);
}

bool chooseFromTaxTable(kit::gui::Window* owner, int helpTopic, KommunRecord& out, int yearSelector)
{
    DTaxTableDlg d(owner, helpTopic, yearSelector);
    // On Cancel out keeps its old value; on OK the record is fetched while the dialog and its
    // model still exist.
    if (!kit::gateway().runModal(d))
        return false;
    out = d.getChosenRecord();
    return true;
}
