/*
 * Shows the SIE files of one folder in a table and lets the person pick, sort, search, print,
 * delete or preview one. The runner hands over folders, texts and callbacks, has the list built
 * and then runs the dialog modally; toolbar, table and button commands meet in onCommand, which
 * passes them to the matching operation. A scanner builds the list, the model only points at it,
 * and the table draws from the model, so the model must let go of the list before its scanner is
 * replaced or destroyed. The folder last chosen decides both what is scanned and which files may
 * be deleted.
 */
#include "clients/SieFileDialog.h"

#include "clients/ClientListSteps.h"
#include "clients/ClientLists.h"
#include "clients/ClientScanner.h"
#include "clients/SieClientPrintEngine.h"
#include "clients/SieClientTable.h"
#include "core/Files.h"
#include "core/StringUtil.h"
#include "document/PrivatePart.h"
#include "exchange/SieImport.h"
#include "exchange/SieParser.h"
#include "kit/gui/Application.h"
#include "kit/gui/Controls.h"
#include "kit/gui/Frame.h"
#include "kit/print/PrintJob.h"
#include "kit/print/PrinterDisplay.h"
#include "kit/win/Paths.h"
#include "document/PrivatePart.h"

#include <algorithm>

namespace {

constexpr int kToolbarHeight = 43;
// Height in pixels kept free under the table for the two buttons; layoutControls ends the table
// where this band begins.
constexpr int kButtonBand = 40;

// In column order: entry 0 belongs to column 1. The sort gets them together with the number of the
// column to mark.
const char* const kHeadings[] = {"Filnamn", "Org.nummer", "Namn", "Fildatum", "Räkenskapsår"};

// The offset is the picture's left edge in the shared bitmap strip, in pixels; x is the button's
// place on the toolbar.
struct ToolButton {
    int command, x, offset;
    const char* tip;
};
const ToolButton kToolButtons[] = {
    {400, 2, 64, "Ta bort SIE fil"},  {401, 42, 96, "Utskrift"},          {402, 95, 128, "Basuppgifter"},
    {403, 135, 320, "Sök"},           {408, 188, 288, "Första klient"},   {404, 228, 384, "Föregående klient"},
    {405, 268, 352, "Nästa klient"},  {407, 308, 256, "Sista klient"},    {406, 361, 160, "Hjälp"},
};

// The column whose heading a sort code marks; 0 for none.
int sortedColumn(int code)
{
    // Sort codes are not column numbers: code 1, the company name, marks column 3, while code 2,
    // the organisation number, marks column 2.
    switch (code) {
    case 0: return 1;
    case 1: return 3;
    case 2: return 2;
    case 4: return 4;
    case 8: return 5;
    default: return 0;
    }
}

} // namespace

// The job works through raw pointers to the other three, so all four are kept together. Members
// are destroyed in reverse order, which makes the job go first; keep it declared last.
struct DImportFranRedovisning::PrintRun {
    std::unique_ptr<CSieClientPrintEngine> engine;
    std::unique_ptr<zPrinterDisplay> display;
    std::unique_ptr<zPrintJobDialog> dialog;
    std::unique_ptr<zPrintJob> job;
};

DImportFranRedovisning::DImportFranRedovisning(kit::gui::Window* parent) : zFormDialog(parent, resourceId)
{
    kit::gui::zBitmap strip;
    strip.loadResource(369);
    toolbar_ = std::make_unique<kit::gui::zToolbar>(this, this, kToolbarHeight);
    // Pictures are 32 pixels wide, so the offset divided by 32 gives the picture's index: 64
    // becomes 2 and 352 becomes 11.
    for (const ToolButton& b : kToolButtons)
        toolbar_->addButton(b.command, strip, b.offset / 32, 32, kit::gui::Point{b.x, 2}, b.tip);

    tabs_ = new kit::gui::zTabCtrl(this, tabsId);
    const char* tip = "Klicka på en flik för att välja den enheten/mappen";
    tabs_->add("SIE mapp", siefolder::SieFolder, tip);
    tabs_->add("Diskett", siefolder::Diskette, tip);
    tabs_->add("Egen mapp...", siefolder::OwnFolder, tip);
    // The tab is selected before the handler is attached, so this first selection cannot start a
    // rebuild while the model and table do not exist yet.
    tabs_->selectValue(folderChoice_);
    tabs_->setSelectionHandler([this](kit::gui::zTabCtrl*) { return onFolderTabChanged(); });

    kit::gui::zBitmap open, cancel;
    open.loadResource(357);
    cancel.loadResource(358);
    auto* openButton = new kit::gui::zBitmapButton(this, openButtonId, "&Öppna", open);
    openButton->setDefault(true);
    new kit::gui::zBitmapButton(this, 2, "&Avbryt", cancel);

    model_ = std::make_unique<CSieClientModel>(5, 20);
    // The rectangle is only a starting value; layoutControls sets the real one straight after. The
    // model must exist first, since the table takes a plain pointer to it.
    table_ = std::make_unique<CSieClientTable>(this, kit::gui::Rect{0, 0, 100, 100}, model_.get());
    layoutControls();
}

DImportFranRedovisning::~DImportFranRedovisning()
{
    // The model never shows a deleted list.
    model_->clientList = nullptr;
    // The table goes before the scanner whose list it was showing. Left to the member order, the
    // scanner would be destroyed first.
    table_.reset();
    scanner_.reset();
}

void DImportFranRedovisning::layoutControls()
{
    // The size is given in dialog units and converted to pixels; everything below is then stacked
    // from the top: toolbar, tabs, a gap of 2, the table and the button band.
    const kit::gui::Rect all = toPixels(kit::gui::res::Rect{0, 0, 400, 187});
    const int w = all.width(), h = all.height();
    toolbar_->setGeometry(kit::gui::Rect{0, 0, w, kToolbarHeight});
    const int tabsHeight = 26;
    tabs_->setGeometry(kit::gui::Rect{4, kToolbarHeight, w - 4, kToolbarHeight + tabsHeight});
    const int tableTop = kToolbarHeight + tabsHeight + 2;
    const int tableBottom = h - kButtonBand;
    table_->setGeometry(kit::gui::Rect{4, tableTop, w - 4, tableBottom});

    // The two buttons centred in the band, 20 pixels apart.
    const int bw = 90, bh = 28, gap = 20;
    // With a width of 600 the first button starts at (600 - 180 - 20) / 2 = 200 and the second at
    // 200 + 90 + 20 = 310.
    const int left = (w - 2 * bw - gap) / 2, top = tableBottom + (kButtonBand - bh) / 2;
    if (kit::gui::zControl* b = control(openButtonId))
        b->setGeometry(kit::gui::Rect{left, top, left + bw, top + bh});
    if (kit::gui::zControl* b = control(2))
        b->setGeometry(kit::gui::Rect{left + bw + gap, top, left + 2 * bw + gap, top + bh});

    // Columns 1 to 5 share the width as 2 : 1 : 2 : 1 : 2.2.
    // The vertical scroll bar takes its part of the width too.
    const double unit = (table_->geometry().width() - table_->rowNumberWidth() - 24) / 6.0;
    // The shares add up to 8.2, and the factor 6 cancels the division by 6 above. With 820 usable
    // pixels the columns get about 200, 100, 200, 100 and 220; fractions are cut off, so the sum
    // does not exceed the space.
    const double shares[] = {2, 1, 2, 1, 2.2};
    for (int c = 0; c < 5; ++c)
        table_->setColumnWidth(c + 1, static_cast<int>(shares[c] * unit * 6 / 8.2));
}

void DImportFranRedovisning::onOpening()
{
    layoutControls();
    focusTable();
}

void DImportFranRedovisning::setHelp(HelpShower help, int topic, int searchTopic)
{
    help_ = std::move(help);
    helpTopic_ = topic;
    searchHelpTopic_ = searchTopic;
}

void DImportFranRedovisning::setStatusCallbacks(kit::Callback<void(const RWCString&)> status,
                                                kit::Callback<void(float)> progress)
{
    // These are only stored here. rebuildList copies them into each new scanner, so they must be
    // set before the list is built to take part in that scan.
    statusCallback_ = std::move(status);
    progressCallback_ = std::move(progress);
}

void DImportFranRedovisning::status(const RWCString& text)
{
    // There is no scanner before the first scan, nor after a missing diskette has cleared the
    // list; the dialog's own callback is used then.
    if (scanner_ && scanner_->statusCallback)
        scanner_->statusCallback(text);
    else
        statusCallback_(text);
}

void DImportFranRedovisning::focusTable()
{
    if (table_)
        table_->setFocus();
}

RWCString DImportFranRedovisning::getSelectedFile() const
{
    return table_->getFilePath(table_->currentRow());
}

void DImportFranRedovisning::rebuildList()
{
    // A call that arrives while a list is being built is dropped, since it would otherwise replace
    // the scanner in the middle of its work. Every way out below must clear the flag again, or the
    // list could not be rebuilt any more.
    if (busy_)
        return;
    busy_ = true;
    // The person's own folder has no branch: onFolderTabChanged has already put the choice in
    // currentFolder_.
    if (folderChoice_ == siefolder::SieFolder)
        currentFolder_ = sieFolder_;
    else if (folderChoice_ == siefolder::Diskette)
        currentFolder_ = "A:\\";
    if (!fullPathExists(currentFolder_)) {
        // Without a diskette folder the tab shows no files; another folder that is gone leaves the
        // list as it was.
        if (folderChoice_ == siefolder::Diskette) {
            model_->clientList = nullptr;
            scanner_.reset();
            table_->refresh();
        }
        busy_ = false;
        return;
    }
    // Assigning the new scanner destroys the old one, so the model's pointer is cleared first.
    // Folder, program name and callbacks have to be in place before buildSieList runs.
    model_->clientList = nullptr;
    scanner_ = std::make_unique<CClientScanner>();
    kit::gui::showWaitCursor();
    scanner_->setProgramName(getProgramName());
    scanner_->setFolder(currentFolder_);
    scanner_->searchSubFolders = 0;
    scanner_->statusCallback = statusCallback_;
    scanner_->progressCallback = progressCallback_;
    scanner_->buildSieList();
    model_->clientList = scanner_->shownList();
    // Forced, because the code equals the current one and sortList would otherwise return without
    // sorting the new rows. The chosen order thus survives a change of folder.
    sortList(sortCode_, true);
    table_->refresh();
    focusTable();
    kit::gui::showArrowCursor();
    busy_ = false;
}

int DImportFranRedovisning::onFolderTabChanged()
{
    folderChoice_ = tabs_->selectedValue();
    if (folderChoice_ == siefolder::OwnFolder) {
        // The folder browser opens at the folder used last. If the person cancels, currentFolder_
        // is unchanged and the rebuild lists that folder under this tab.
        const RWCString start = currentFolder_.length() ? currentFolder_ : sieFolder_;
        if (std::optional<RWCString> chosen = kit::gateway().chooseFolder(handle(), "Bläddra", kit::displayPath(start)))
            currentFolder_ = kit::internalPath(*chosen);
    }
    rebuildList();
    return 0;
}

int DImportFranRedovisning::sortList(int code, bool force)
{
    if (code == sortCode_ && !force)
        return 1;
    // Remembered before sorting, so that the next rebuild uses the same code.
    sortCode_ = code;
    clientlist::sortRows(*table_, *model_, code, sortedColumn(code), kHeadings,
                         [this](const RWCString& text) { status(text); });
    focusTable();
    return 1;
}

bool DImportFranRedovisning::insideListedFolder(const RWCString& path) const
{
    // Only a file named directly in the listed folder.
    return clientlist::insideFolder(currentFolder_, path, false);
}

int DImportFranRedovisning::deleteSelected()
{
    const int row = table_->currentRow();
    const RWCString file = getSelectedFile();
    // Rows count from 1, so anything lower means that no file is current.
    if (row < 1 || isBlank(file)) {
        focusTable();
        return 1;
    }
    CSound("ding.wav", 1).play();
    const RWCString shown = kit::displayPath(file);
    const unsigned info = kit::mb::Ok | kit::mb::IconInformation;
    if (kit::gateway().messageBox(handle(), "Är du säker på att du vill ta bort " + shown + "?", captionText_,
                                  kit::mb::YesNo | kit::mb::IconQuestion) == kit::mb::IdYes) {
        // The checks run from the most specific message to the general one. The folder test stands
        // before the deletion in the same condition, so a path outside the listed folder never
        // reaches the recycle bin call.
        if (!fileExists(file))
            kit::gateway().messageBox(handle(), "Filen " + shown + " finns inte.", captionText_, info);
        else if (isWriteProtected(file))
            kit::gateway().messageBox(
                handle(), "Filen " + shown + " låst (kan vara öppnad redan eller låst av annan användare).",
                captionText_, info);
        else if (insideListedFolder(file) && deleteToRecycleBin(file)) {
            // Table rows start at 1 and list entries at 0: row 3 is entry 2. Taking out the single
            // entry saves a new scan of the folder.
            if (model_->clientList)
                model_->clientList->removeAt(row - 1);
            table_->refresh();
        } else
            kit::gateway().messageBox(handle(), "Filen " + shown + " kan inte tas bort.", captionText_, info);
    }
    focusTable();
    return 1;
}

int DImportFranRedovisning::printList()
{
    if (!printer_)
        printer_ = std::make_shared<zPrinterDisplay>();
    if (!printer_->hasDevice()) {
        kit::gateway().messageBox(handle(), "Inga skrivare installerade.", captionText_,
                                  kit::mb::Ok | kit::mb::IconStop);
        // Letting go of the display makes the next print command create a new one and look for a
        // printer again.
        printer_.reset();
        return 1;
    }
    auto run = std::make_shared<PrintRun>();
    run->engine = std::make_unique<CSieClientPrintEngine>(this, *model_, captionText_, subtitleText_);
    run->display = std::make_unique<zPrinterDisplay>(printer_->identity());
    run->dialog = std::make_unique<zPrintJobDialog>(this);
    run->job = std::make_unique<zPrintJob>(run->engine.get(), run->display.get(), run->dialog.get(),
                                           "Utskrift " + captionText_);
    // Kept in a member before the start, so that the job and the objects it points to outlive this
    // method. The next printout replaces the run.
    printRun_ = run;
    run->job->start();
    return 1;
}

int DImportFranRedovisning::searchList()
{
    RWCString text;
    int column = 0, action = 0;
    if (runSieSearchDialog(this, help_, searchHelpTopic_, lastSearchOption_, lastSearchWord_, text, column, action)) {
        // A continued search starts below the last hit: after a hit in row 7 it begins at row 8.
        // Before any hit lastFoundRow_ is 0, which gives row 1.
        const int start = action == clientsearch::SearchFromStart ? 1 : lastFoundRow_ + 1;
        kit::gui::showWaitCursor();
        update();
        status("Sökningen pågår ...");
        // findRow gives 0 when nothing matches. Word, column and row are remembered only after a
        // hit, so a failed search leaves the starting point of the next one alone.
        if (const int row = table_->findRow(action, start, column, text)) {
            lastSearchWord_ = text;
            lastSearchOption_ = column;
            lastFoundRow_ = row;
            table_->goToRow(row);
        } else {
            kit::gui::showArrowCursor();
            kit::gateway().messageBox(handle(), "Kan inte hitta sökordet " + text + ".", captionText_,
                                      kit::mb::Ok | kit::mb::IconExclamation);
        }
        kit::gui::showArrowCursor();
        status(RWCString());
    }
    focusTable();
    return 1;
}

int DImportFranRedovisning::showHelp()
{
    // A topic of 0 counts as having no help to show.
    if (help_ && helpTopic_)
        help_(helpTopic_);
    return 0;
}

int DImportFranRedovisning::showCompanyData()
{
    const RWCString file = getSelectedFile();
    if (isBlank(file) || !showCompanyData_)
        return 1;
    CSieImport target;
    CSieParser parser(&target, file, 1);
    const unsigned error = kit::mb::Ok | kit::mb::IconStop;
    // A file that cannot be opened and one that cannot be parsed get different messages; only the
    // second has passed this test.
    if (!parser.isReady()) {
        kit::gateway().messageBox(handle(), "Kan inte öppna SIE filen " + kit::displayPath(file), captionText_, error);
        return 1;
    }
    kit::gui::showWaitCursor();
    status("Inläsning av värden från SIE fil pågår");
    const int parsed = parser.parse();
    kit::gui::showArrowCursor();
    if (!parsed) {
        kit::gateway().messageBox(handle(), "Kan inte läsa SIE filen " + kit::displayPath(file), captionText_, error);
    } else {
        status("Uppdaterar " + captionText_ + " med värden från SIE fil ...");
        // The record lives only until this method returns, so the viewer must not keep the
        // reference, and changes made to it are not written back to the SIE file here. The
        // organisation number goes into the personal number field.
        CPrivatePart record;
        record.setPersonalNo(target.getOrgNumber());
        record.setNamn(target.getName());
        record.setGatuadress(target.getStreetAddress());
        record.setPostnummer(target.getPostalCode());
        record.setPostort(target.getTown());
        record.setTelefonBostad(target.getTelephone());
        record.setRakenskapsar(target.getCurrentYear());
        showCompanyData_(record);
    }
    status(RWCString());
    return 1;
}

int DImportFranRedovisning::chooseFile()
{
    if (isBlank(getSelectedFile())) {
        kit::gateway().messageBox(handle(), "Ingen SIE fil är markerad.", captionText_,
                                  kit::mb::Ok | kit::mb::IconInformation);
        focusTable();
        return 1;
    }
    // The runner demands both a true modal result and this flag before it reads the file, so it is
    // set before the dialog ends.
    confirmed_ = 1;
    end(true);
    return 1;
}

void DImportFranRedovisning::goToRow(int row)
{
    if (clientlist::goToNearestRow(*table_, row))
        focusTable();
}

int DImportFranRedovisning::onCommand(kit::CommandEvent& e)
{
    // Without a current row, row 1 is assumed. From row 5 the commands ask for 4 and 6; from row
    // 1, Previous asks for row 0, and goToNearestRow has to deal with such numbers outside the
    // list.
    const int row = std::max(1, table_->currentRow());
    switch (e.id) {
    case 400:
    case 480: return deleteSelected();
    case 401:
    case 486: return printList();
    case 402:
    case 484: return showCompanyData();
    case 403:
    case 485: return searchList();
    case 404: goToRow(row - 1); return 1;
    case 405: goToRow(row + 1); return 1;
    case 406: return showHelp();
    case 407: goToRow(table_->getRowCount()); return 1;
    case 408: goToRow(1); return 1;
    // The five sort commands map to codes 0, 1, 2, 4 and 8, not to a running number. They are not
    // forced, so choosing the current order again changes nothing.
    case 487: return sortList(0, false);
    case 488: return sortList(1, false);
    case 489: return sortList(2, false);
    case 490: return sortList(4, false);
    case 491: return sortList(8, false);
    case 492:
    case openButtonId: return chooseFile();
    default: return zFormDialog::onCommand(e);
    }
}

bool runImportFranRedovisningDialog(kit::gui::Window* parent, const SieFileDialogSetup& setup, RWCString& filePath,
                                    int* confirmation)
{
    DImportFranRedovisning d(parent);
    d.setSieFolder(setup.sieFolder);
    d.setCaptionText(setup.programName);
    d.setSubtitleText(setup.versionText);
    d.setHelp(setup.help, setup.helpTopic, setup.searchHelpTopic);
    d.setStatusCallbacks(setup.status, setup.progress);
    d.setPrinterDisplay(setup.printer);
    d.setCompanyDataViewer(setup.showCompanyData);
    // Has to follow the setters, since the scan uses the SIE folder, the program name and the
    // callbacks.
    d.rebuildList();
    if (!kit::gateway().runModal(d) || !d.confirmed())
        return false;
    // The path is read from the table's current row, so this must happen while the dialog object
    // still exists.
    filePath = d.getSelectedFile();
    if (confirmation)
        *confirmation = d.confirmed();
    return true;
}
