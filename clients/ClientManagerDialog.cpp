#include "clients/ClientManagerDialog.h"

#include "clients/BackupCopy.h"
#include "clients/ClientFolderDialogs.h"

#include "clients/ClientListSteps.h"
#include "clients/ClientLists.h"
#include "clients/ClientPrint.h"
#include "clients/ClientScanner.h"
#include "clients/ClientTables.h"
#include "clients/ProgramFolders.h"
#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/Settings.h"
#include "core/StringUtil.h"
#include "document/DocumentLock.h"
#include "document/PrivatePart.h"
#include "document/SaveRetrieveEngine.h"
#include "forms/model/FormLists.h"
#include "kit/gui/Application.h"
#include "kit/gui/Controls.h"
#include "kit/gui/Frame.h"
#include "kit/print/PrintJob.h"
#include "kit/print/PrinterDisplay.h"
#include "kit/ui/Gateway.h"
#include "kit/win/Paths.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

constexpr int kToolbarHeight = 43;
constexpr int kButtonBand = 40;
constexpr int kTabsHeight = 26;

const char* const kHeadings[] = {"Filnamn", "Namn", "Org.nummer", "Kundnummer", "Fildatum"};

struct ToolButton {
    int command, x, offset;
    const char* tip;
};
const ToolButton kToolButtons[] = {
    {409, 2, 0, "Importera från andra program"},
    {410, 42, 32, "Läs in enstaka"},
    {400, 82, 64, "Ta bort klient"},
    {401, 122, 96, "Utskrift"},
    {402, 175, 128, "Basuppgifter"},
    {403, 215, 320, "Sök"},
    {408, 268, 288, "Första klient"},
    {404, 308, 384, "Föregående klient"},
    {405, 348, 352, "Nästa klient"},
    {407, 388, 256, "Sista klient"},
    {406, 441, 160, "Hjälp"},
    {411, 488, 416, "Säkerhetskopiera till diskett"},
    {412, 529, 448, "Konvertera alla"},
};

} // namespace

class tbKlienthanterarenToolbar1 : public kit::gui::zToolbar {
public:
    tbKlienthanterarenToolbar1(kit::gui::Window* owner, const kit::gui::zBitmap& strip)
        : zToolbar(owner, owner, kToolbarHeight)
    {
        for (const ToolButton& b : kToolButtons)
            addButton(b.command, strip, b.offset / 32, 32, kit::gui::Point{b.x, 2}, b.tip);
    }
};

struct DKlienthanteraren::PrintRun {
    std::unique_ptr<CClientPrintEngine> engine;
    std::unique_ptr<zPrinterDisplay> display;
    std::unique_ptr<zPrintJobDialog> dialog;
    std::unique_ptr<zPrintJob> job;
};

DKlienthanteraren::DKlienthanteraren(kit::gui::Window* parent, const ClientManagerSetup& setup)
    : zFormDialog(parent, resourceId), setup_(setup), programHeader_(setup.programHeader)
{
    year_ = stringToLong(setup_.yearText);
    if (!setup_.readHeader)
        setup_.readHeader = &loadReturnTaxpayer;

    kit::gui::zBitmap strip;
    strip.loadResource(370);
    toolbar_ = std::make_unique<tbKlienthanterarenToolbar1>(this, strip);

    folderTabs_ = new kit::gui::zTabCtrl(this, folderTabsId);
    const char* tip = "Klicka på en flik för att välja mapp";
    folderTabs_->add("Nuvarande år", clientfolder::ThisYear, tip);
    folderTabs_->add("Föregående år", clientfolder::LastYear, tip);
    folderTabs_->add("Egen mapp...", clientfolder::OwnFolder, tip);
    folderTabs_->selectValue(folderChoice_);
    folderTabs_->setSelectionHandler([this](kit::gui::zTabCtrl*) { return onFolderTabChanged(); });

    programTabs_ = new kit::gui::zTabCtrl(this, programTabsId);
    programTabs_->setSelectionHandler([this](kit::gui::zTabCtrl* t) {
        if (busy_)
            return 0;
        selectedProgramTab_ = t->count() > 0 ? t->selectedValue() : -1;
        return onProgramTabChanged();
    });

    kit::gui::zBitmap open, cancel;
    open.loadResource(357);
    cancel.loadResource(358);
    auto* openButton = new kit::gui::zBitmapButton(this, openButtonId, "&Öppna", open);
    openButton->setDefault(true);
    new kit::gui::zBitmapButton(this, 2, "&Avbryt", cancel);

    model_ = std::make_unique<CClientModel>(5, 20);
    table_ = std::make_unique<CClientTable>(this, kit::gui::Rect{0, 0, 100, 100}, model_.get());
    table_->doubleClickCallback = [this](int, int) { return openSelected(); };
    if (setup_.settings)
        for (int c = 1; c <= 5; ++c)
            table_->fixedWidths[c - 1] =
                static_cast<int>(setup_.settings->getInt("klientHanteraren\\kolumnvidd" + intToString(c)));
    layoutControls();
    table_->layoutColumns();
}

DKlienthanteraren::~DKlienthanteraren()
{
    // The model never shows a deleted list.
    model_->clientList = nullptr;
    folderTabs_->setSelectionHandler(nullptr);
    programTabs_->setSelectionHandler(nullptr);
    table_.reset();
    scanner_.reset();
}

kit::gui::zToolbar* DKlienthanteraren::toolbar() const { return toolbar_.get(); }

void DKlienthanteraren::layoutControls()
{
    const kit::gui::Rect all = toPixels(kit::gui::res::Rect{0, 0, 440, 300});
    const int w = all.width(), h = all.height();
    toolbar_->setGeometry(kit::gui::Rect{0, 0, w, kToolbarHeight});
    int top = kToolbarHeight;
    folderTabs_->setGeometry(kit::gui::Rect{4, top, w - 4, top + kTabsHeight});
    top += kTabsHeight + 2;
    programTabs_->setGeometry(kit::gui::Rect{4, top, w - 4, top + kTabsHeight});
    top += kTabsHeight + 2;
    const int tableBottom = h - kButtonBand;
    table_->setGeometry(kit::gui::Rect{4, top, w - 4, tableBottom});

    // The two buttons centred under the table, 20 pixels apart.
    const int bw = 90, bh = 28, gap = 20;
    const int left = (w - 2 * bw - gap) / 2, y = tableBottom + (kButtonBand - bh) / 2;
    if (kit::gui::zControl* b = control(openButtonId))
        b->setGeometry(kit::gui::Rect{left, y, left + bw, y + bh});
    if (kit::gui::zControl* b = control(2))
        b->setGeometry(kit::gui::Rect{left + bw + gap, y, left + 2 * bw + gap, y + bh});
}

void DKlienthanteraren::onOpening()
{
    layoutControls();
    table_->layoutColumns();
    focusTable();
}

// ---- Settings ----

RWCString DKlienthanteraren::yearKey(const char* key) const
{
    return RWCString("klientHanteraren\\") + key + setup_.yearText;
}

void DKlienthanteraren::readSettings()
{
    CSettings* s = setup_.settings;
    if (!s)
        return;
    searchSubFolders_ = static_cast<int>(s->getInt("mappar\\sokUnderMappar"));
    lastSearchWord_ = s->getString(yearKey("sistaSokOrd"));
    lastSearchOption_ = static_cast<int>(s->getInt(yearKey("sistaSokAlternativ")));
    lastFoundRow_ = static_cast<int>(s->getInt(yearKey("sistaHittadRad")));
    sortCode_ = static_cast<int>(s->getInt(yearKey("sistaSorteringsAlternativ")));
    ownFolder_ = s->getString(yearKey("egenMapp"));
    storedProgramKey_ = s->getString(yearKey("arende"));
}

void DKlienthanteraren::writeSettings()
{
    CSettings* s = setup_.settings;
    if (!s)
        return;
    for (int c = 1; c <= 5; ++c)
        s->setInt("klientHanteraren\\kolumnvidd" + intToString(c), table_->columnWidth(c));
    s->setString(yearKey("sistaSokOrd"), lastSearchWord_);
    s->setInt(yearKey("sistaSokAlternativ"), lastSearchOption_);
    s->setInt(yearKey("sistaHittadRad"), lastFoundRow_);
    s->setInt(yearKey("sistaSorteringsAlternativ"), sortCode_);
    s->setString(yearKey("egenMapp"), ownFolder_);
    s->setString(yearKey("arende"), selectedProgramKey());
}

void DKlienthanteraren::prepare()
{
    buildProgramTabs();
    busy_ = true;
    // The program chosen last time, when it is still offered.
    if (!storedProgramKey_.isNull())
        selectProgramTab(programTabId(storedProgramKey_));
    folderChoice_ = setup_.startInThisYear ? clientfolder::ThisYear : clientfolder::LastYear;
    folderTabs_->selectValue(folderChoice_);
    busy_ = false;
    rebuildClientList();
    updateConvertState();
}

// ---- Program tabs and folders ----

RWCString DKlienthanteraren::ownProgramKey() const
{
    if (setup_.settings && !setup_.settings->getProgramKey().isNull())
        return toLowerSwedish(setup_.settings->getProgramKey());
    return toLowerSwedish(getProgramName());
}

long DKlienthanteraren::yearOfChoice() const
{
    return folderChoice_ == clientfolder::LastYear ? year_ - 1 : year_;
}

RWCString DKlienthanteraren::selectedProgramKey() const
{
    if (selectedProgramTab_ < 0)
        return RWCString();
    for (int i = 0; i < programTabs_->count(); ++i)
        if (programTabs_->tabValue(i) == selectedProgramTab_)
            return programKeyOfTab(selectedProgramTab_);
    return RWCString();
}

void DKlienthanteraren::selectProgramTab(int id)
{
    for (int i = 0; i < programTabs_->count(); ++i)
        if (programTabs_->tabValue(i) == id) {
            const bool was = busy_;
            busy_ = true;
            programTabs_->selectIndexQuietly(i);
            busy_ = was;
            selectedProgramTab_ = id;
            return;
        }
}

void DKlienthanteraren::buildProgramTabs()
{
    if (busy_)
        return;
    busy_ = true;
    const int before = selectedProgramTab_;
    programTabs_->clear();
    tabKeys_.clear();
    selectedProgramTab_ = -1;
    programKeys_ = setup_.settings ? readProgramKeys(*setup_.settings) : std::vector<RWCString>();
    std::vector<ProgramTab> tabs;
    if (setup_.settings)
        tabs = offeredProgramTabs(*setup_.settings, programKeys_, yearOfChoice());
    for (const ProgramTab& t : tabs) {
        programTabs_->add(t.caption, t.id, "Klicka på en flik för att välja program");
        tabKeys_.push_back(t.key);
    }
    programTabCount_ = static_cast<int>(tabs.size());
    if (before >= 0 && programTabCount_ > 0) {
        auto has = [&](int id) {
            return std::any_of(tabs.begin(), tabs.end(), [id](const ProgramTab& t) { return t.id == id; });
        };
        const int own = programTabId(ownProgramKey());
        selectProgramTab(has(before) ? before : has(own) ? own : tabs.front().id);
    }
    busy_ = false;
}

void DKlienthanteraren::rebuildClientList()
{
    if (busy_)
        return;
    busy_ = true;
    if (selectedProgramTab_ < 0)
        selectProgramTab(programTabId(ownProgramKey()));
    const RWCString key = selectedProgramKey();

    RWCString folder;
    if (folderChoice_ == clientfolder::OwnFolder) {
        folder = ownFolder_;
    } else if (setup_.settings) {
        const ProgramFolder found = findProgramDataFolder(*setup_.settings, programKeys_, key,
                                                          folderChoice_ == clientfolder::LastYear ? year_ - 1 : year_);
        folder = found.dataFolder;
        if (found.found)
            programPath_ = found.programPath;
    }
    currentFolder_ = folder;
    constexpr std::int32_t anyVersion = std::numeric_limits<std::int32_t>::max();
    programHeader_ = CPublicPart(key, anyVersion, anyVersion);

    if (scanner_ && scanner_->getProgramName() == key && scanner_->getFolder() == folder) {
        busy_ = false;
        return;
    }
    ++scanCount_;
    model_->clientList = nullptr;
    scanner_ = std::make_unique<CClientScanner>();
    scanner_->setProgramName(key);
    scanner_->setFolder(folder);
    scanner_->searchSubFolders = searchSubFolders_;
    scanner_->headerContext = &programHeader_;
    scanner_->statusCallback = setup_.status;
    scanner_->progressCallback = setup_.progress;
    scanner_->loadCallback = setup_.readHeader;
    if (!folder.isNull() && fullPathExists(folder)) {
        kit::gui::showWaitCursor();
        setCaption("Öppna avancerat " + kit::displayPath(folder));
        scanner_->buildClientList();
        model_->clientList = scanner_->shownList();
        sortClientList(sortCode_, true);
        kit::gui::showArrowCursor();
    } else {
        // No folder: an empty list whose headings still show the sort.
        model_->shadeOddRows = false;
        emptyList_ = std::make_unique<CClientList>();
        model_->clientList = emptyList_.get();
        sortClientList(sortCode_, true);
    }
    busy_ = false;
}

int DKlienthanteraren::onFolderTabChanged()
{
    if (busy_)
        return 0;
    folderChoice_ = folderTabs_->selectedValue();
    if (folderChoice_ == clientfolder::OwnFolder) {
        const RWCString start = ownFolder_;
        if (std::optional<RWCString> chosen =
                kit::gateway().chooseFolder(handle(), "Bläddra", start.isNull() ? RWCString() : kit::displayPath(start)))
            ownFolder_ = kit::internalPath(*chosen);
    } else {
        buildProgramTabs();
    }
    rebuildClientList();
    updateConvertState();
    return 0;
}

int DKlienthanteraren::onProgramTabChanged()
{
    rebuildClientList();
    updateConvertState();
    return 0;
}

void DKlienthanteraren::updateConvertState()
{
    if (selectedProgramTab_ < 0)
        selectProgramTab(programTabId(ownProgramKey()));
    toolbar_->enableButton(412, convertEnabled());
}

bool DKlienthanteraren::convertEnabled() const
{
    return folderChoice_ == clientfolder::LastYear && !selectedProgramKey().isNull()
        && selectedProgramKey() == ownProgramKey();
}

// ---- Sorting and rows ----

int DKlienthanteraren::sortClientList(int code, bool force)
{
    if (clientlist::sortClientRows(*table_, *model_, sortCode_, code, force, kHeadings,
                                   [this](const RWCString& text) { status(text); }))
        focusTable();
    return 1;
}

void DKlienthanteraren::goToRow(int row)
{
    if (clientlist::goToNearestRow(*table_, row))
        focusTable();
}

RWCString DKlienthanteraren::getSelectedFile() const
{
    return table_->currentFilePath();
}

void DKlienthanteraren::focusTable()
{
    if (table_)
        table_->setFocus();
}

void DKlienthanteraren::status(const RWCString& text)
{
    if (scanner_ && scanner_->statusCallback)
        scanner_->statusCallback(text);
    else if (setup_.status)
        setup_.status(text);
}

void DKlienthanteraren::progress(float percent)
{
    if (scanner_ && scanner_->progressCallback)
        scanner_->progressCallback(percent);
    else if (setup_.progress)
        setup_.progress(percent);
}

// ---- Commands ----

int DKlienthanteraren::openSelected()
{
    if (isBlank(getSelectedFile())) {
        kit::gateway().messageBox(handle(), "Ingen klient är markerad.", setup_.programName,
                                  kit::mb::Ok | kit::mb::IconInformation);
        focusTable();
        return 1;
    }
    confirmed_ = 1;
    end(true);
    return 1;
}

bool DKlienthanteraren::insideListedFolder(const RWCString& path) const
{
    // Only a file of the listed folder, or of a sub-folder the scan went through.
    return clientlist::insideFolder(currentFolder_, path, searchSubFolders_);
}

int DKlienthanteraren::deleteSelected()
{
    const int row = table_->currentRow();
    const RWCString file = getSelectedFile();
    if (row < 1 || isBlank(file)) {
        focusTable();
        return 1;
    }
    CSound("ding.wav", 1).play();
    const RWCString shown = kit::displayPath(file);
    const unsigned info = kit::mb::Ok | kit::mb::IconInformation;
    const RWCString& caption = setup_.programName;
    if (kit::gateway().messageBox(handle(), "Är du säker på att du vill ta bort " + shown + "?", caption,
                                  kit::mb::YesNo | kit::mb::IconQuestion) == kit::mb::IdYes) {
        if (!fileExists(file)) {
            kit::gateway().messageBox(handle(), "Filen " + shown + " finns inte.", caption, info);
        } else {
            // Locked: the read-only mark, or a return another run (this one included) has open.
            DocumentLock lock(file);
            const DocumentLock::State state = isWriteProtected(file) ? DocumentLock::State::held : lock.probe();
            const bool locked = state != DocumentLock::State::free && state != DocumentLock::State::stale;
            if (locked) {
                kit::gateway().messageBox(
                    handle(), "Filen " + shown + " låst (kan vara öppnad redan eller låst av annan användare).",
                    caption, info);
            } else if (insideListedFolder(file) && deleteToRecycleBin(file)) {
                lock.release();
                if (model_->clientList)
                    model_->clientList->removeAt(row - 1);
                table_->refresh();
            } else {
                lock.release();
                kit::gateway().messageBox(handle(), "Filen " + shown + " kan inte tas bort.", caption, info);
            }
        }
    }
    focusTable();
    return 1;
}

int DKlienthanteraren::printList()
{
    if (!setup_.printer)
        setup_.printer = std::make_shared<zPrinterDisplay>();
    if (!setup_.printer->hasDevice()) {
        kit::gateway().messageBox(handle(), "Inga skrivare installerade.", setup_.programName,
                                  kit::mb::Ok | kit::mb::IconStop);
        setup_.printer.reset();
        return 1;
    }
    auto run = std::make_shared<PrintRun>();
    run->engine = std::make_unique<CClientPrintEngine>(this, *model_, setup_.programName, setup_.versionText);
    run->display = std::make_unique<zPrinterDisplay>(setup_.printer->identity());
    run->dialog = std::make_unique<zPrintJobDialog>(this);
    run->job = std::make_unique<zPrintJob>(run->engine.get(), run->display.get(), run->dialog.get(),
                                           "Utskrift " + setup_.programName);
    printRun_ = run;
    run->job->start();
    return 1;
}

int DKlienthanteraren::searchList()
{
    RWCString text;
    int column = 0, action = 0;
    if (runClientSearchDialog(this, setup_.help, setup_.searchHelpTopic, lastSearchOption_, lastSearchWord_, text,
                              column, action)) {
        const int start = action == clientsearch::SearchFromStart ? 1 : lastFoundRow_ + 1;
        kit::gui::showWaitCursor();
        status("Sökningen pågår ...");
        if (const int row = table_->findRow(action, start, column, text)) {
            lastSearchWord_ = text;
            lastSearchOption_ = column;
            lastFoundRow_ = row;
            table_->goToRow(row);
        } else {
            kit::gui::showArrowCursor();
            kit::gateway().messageBox(handle(), "Kan inte hitta sökordet " + text + ".", setup_.programName,
                                      kit::mb::Ok | kit::mb::IconExclamation);
        }
        kit::gui::showArrowCursor();
        status(RWCString());
    }
    focusTable();
    return 1;
}

int DKlienthanteraren::showHelp()
{
    if (setup_.help && setup_.helpTopic)
        setup_.help(setup_.helpTopic);
    return 1;
}

int DKlienthanteraren::convertPreviousYear()
{
    if (!convertEnabled())
        return 0;
    const RWCString target = setup_.settings ? setup_.settings->getDataFolder() : RWCString();
    const int rows = table_->getRowCount();
    int notConverted = 0;
    kit::gui::showWaitCursor();
    for (int i = 1; i <= rows; ++i) {
        table_->goToRow(i);
        const RWCString file = table_->getFilePath(i);
        const int result = setup_.convertIntoFolder && !target.isNull() ? setup_.convertIntoFolder(file, target) : 0;
        progress(static_cast<float>(i) / static_cast<float>(rows) * 100.0f);
        if (result == 0) {
            ++notConverted;
            status("Kunde inte konvertera " + kit::displayPath(file));
        } else {
            status("Läser klient " + kit::displayPath(file));
        }
    }
    kit::gui::showArrowCursor();
    progress(0);
    if (notConverted == 0)
        status("Konverteringen är klar");
    else
        status("Konverteringen är klar, " + intToString(notConverted)
               + (notConverted == 1 ? " deklaration kunde inte konverteras" : " deklarationer kunde inte konverteras"));
    return 1;
}

int DKlienthanteraren::importSingleForm()
{
    const RWCString file = getSelectedFile();
    if (isBlank(file)) {
        focusTable();
        return 1;
    }
    // The chosen return's forms are offered; another run's lock on it is left alone.
    CPublicPart header;
    CPrivatePart part;
    CForm2Dlist forms;
    readDocumentFile(file, &header, &part, &forms);
    RWCString label;
    if (setup_.chooseFormLabel && setup_.chooseFormLabel(forms, label))
        importFormByLabel(this, setup_.programName, label, file, setup_.importSingleForm);
    focusTable();
    return 1;
}

int DKlienthanteraren::importBasicData()
{
    const RWCString file = getSelectedFile();
    if (isBlank(file) || !setup_.readHeader) {
        focusTable();
        return 1;
    }
    CPrivatePart part;
    if (!setup_.readHeader(file, &programHeader_, part, 1)) {
        kit::gateway().messageBox(handle(), "Kan inte läsa basuppgifterna från " + kit::displayPath(file) + ".",
                                  setup_.programName, kit::mb::Ok | kit::mb::IconExclamation);
        focusTable();
        return 1;
    }
    if (setup_.confirmBasicData && setup_.confirmBasicData(part) && setup_.setTaxpayerData &&
        !setup_.setTaxpayerData(part))
        kit::gateway().messageBox(handle(), "Kunde inte importera basuppgifter.", setup_.programName,
                                  kit::mb::Ok | kit::mb::IconExclamation);
    focusTable();
    return 1;
}

int DKlienthanteraren::copyAllClients()
{
    RWCString destination = "a:\\";
    if (std::optional<RWCString> chosen =
            kit::gateway().chooseFolder(handle(), "Ange destinationsmapp", kit::displayPath(destination)))
        destination = kit::internalPath(*chosen);
    backupcopy::Options o;
    o.destination = destination;
    o.onlyMarked = false;
    o.selectedColumns = 4;
    o.caption = setup_.programName;
    o.status = [this](const RWCString& text) { status(text); };
    o.progress = [this](float percent) { progress(percent); };
    if (setup_.measureFreeSpace)
        o.probe.freeSpace = setup_.measureFreeSpace;
    if (setup_.volumeKind)
        o.probe.volumeKind = setup_.volumeKind;
    kit::gui::showWaitCursor();
    backupcopy::copyRows(this, *table_, o);
    kit::gui::showArrowCursor();
    focusTable();
    return 1;
}

int DKlienthanteraren::onCommand(kit::CommandEvent& e)
{
    const int row = std::max(1, table_->currentRow());
    switch (e.id) {
    case 400:
    case clientcmd::remove: return deleteSelected();
    case 401:
    case clientcmd::print: return printList();
    case 402:
    case clientcmd::basicData: return importBasicData();
    case 403:
    case clientcmd::search: return searchList();
    case 404: goToRow(row - 1); return 1;
    case 405: goToRow(row + 1); return 1;
    case 406: return showHelp();
    case 407: goToRow(table_->getRowCount()); return 1;
    case 408: goToRow(1); return 1;
    case 409:
    case clientcmd::import:
        // Importing needs a return as much as opening does.
        if (isBlank(getSelectedFile())) {
            kit::gateway().messageBox(handle(), "Ingen klient är markerad.", setup_.programName,
                                      kit::mb::Ok | kit::mb::IconInformation);
            focusTable();
            return 1;
        }
        importRequested_ = 1;
        confirmed_ = 1;
        end(true);
        return 1;
    case 410:
    case clientcmd::singleForms: return importSingleForm();
    case 411: return copyAllClients();
    case 412: return convertPreviousYear();
    case openButtonId:
    case clientcmd::open: return openSelected();
    case clientcmd::sortFileName: return sortClientList(clientcol::fileName, false);
    case clientcmd::sortName: return sortClientList(clientcol::name, false);
    case clientcmd::sortNumber: return sortClientList(clientcol::orgNumber, false);
    case clientcmd::sortCustomer: return sortClientList(clientcol::customerNumber, false);
    case clientcmd::sortFileDate: return sortClientList(clientcol::fileDate, false);
    default: return zFormDialog::onCommand(e);
    }
}

int runKlienthanteraren(DKlienthanteraren& d, const ClientManagerSetup& setup)
{
    d.readSettings();
    d.prepare();
    const bool ok = kit::gateway().runModal(d) && d.confirmed();
    if (ok) {
        const RWCString file = d.getSelectedFile();
        if (d.importRequested()) {
            if (setup.importSiblingFile)
                setup.importSiblingFile(d.programPath(), file);
        } else if (setup.openInProgram) {
            setup.openInProgram(d.programPath(), file);
        }
    }
    d.writeSettings();
    return 1;
}

int runKlienthanterarenDialog(kit::gui::Window* parent, const ClientManagerSetup& setup)
{
    DKlienthanteraren d(parent, setup);
    return runKlienthanteraren(d, setup);
}
