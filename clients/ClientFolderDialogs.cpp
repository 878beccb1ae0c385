#include "clients/ClientFolderDialogs.h"

#include "clients/ClientListSteps.h"
#include "clients/ClientLists.h"
#include "clients/ClientScanner.h"
#include "clients/ClientTables.h"
#include "clients/ProgramFolders.h"
#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/Settings.h"
#include "core/StringUtil.h"
#include "document/SaveRetrieveEngine.h"
#include "forms/model/FormSupport.h"
#include "kit/gui/Application.h"
#include "kit/gui/Controls.h"
#include "kit/ui/Gateway.h"
#include "kit/win/Paths.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

constexpr int kTabsHeight = 26;
constexpr int kButtonBand = 40;

const char* const kBackupHeadings[] = {"Filnamn", "Namn", "Personnummer", "Kundnummer", "X"};
const char* const kClientHeadings[] = {"Filnamn", "Namn", "Org.nummer", "Kundnummer", "Fildatum"};

// The bitmap buttons under the table, centred 20 pixels apart.
void placeButtonPair(kit::gui::zFormDialog& d, int first, int second, int width, int tableBottom)
{
    const int bw = 90, bh = 28, gap = 20;
    const int left = (width - 2 * bw - gap) / 2, y = tableBottom + (kButtonBand - bh) / 2;
    if (kit::gui::zControl* b = d.control(first))
        b->setGeometry(kit::gui::Rect{left, y, left + bw, y + bh});
    if (kit::gui::zControl* b = d.control(second))
        b->setGeometry(kit::gui::Rect{left + bw + gap, y, left + 2 * bw + gap, y + bh});
}

} // namespace

// ---- Form labels and the import by label ----

std::vector<RWCString> formLabelsOfSeries(const CForm2Dlist& list, const std::vector<int>& series)
{
    std::vector<RWCString> labels;
    for (int s = list.firstSeries(); s > 0; s = list.nextSeries(s)) {
        if (std::find(series.begin(), series.end(), s) == series.end())
            continue;
        for (int a = list.firstAttachmentNumber(s); a > 0; a = list.nextAttachmentNumber(a, s))
            if (const CFormInstance* f = list.findInSeries(a, s))
                labels.push_back(formInstanceLabel(f->formNo, f->instance, 0));
    }
    return labels;
}

int importFormByLabel(kit::gui::Window* owner, const RWCString& caption, const RWCString& label, const RWCString& file,
                      const std::function<int(const RWCString&, int, int)>& import)
{
    const kit::WindowId box = owner ? owner->handle() : kit::WindowId{};
    int formNo = 0, instance = 1, pageId = 0, fieldNo = 0;
    if (!parseFormLabel(label, formNo, instance, pageId, fieldNo)) {
        kit::gateway().messageBox(box, "Bilaga/blankett " + label + " finns inte.", caption,
                                  kit::mb::Ok | kit::mb::IconExclamation);
        return 0;
    }
    if (!import)
        return 0;
    if (!import(file, formNo, instance)) {
        kit::gateway().messageBox(box, "Kunde inte importera bilaga/blankett " + label + ".", caption,
                                  kit::mb::Ok | kit::mb::IconExclamation);
        return 0;
    }
    return 1;
}

// ---- The shared list ----

CClientFolderDialog::CClientFolderDialog(kit::gui::Window* parent, int resourceId, const ClientManagerSetup& setup)
    : zFormDialog(parent, resourceId), setup_(setup), programHeader_(setup.programHeader)
{
    year_ = stringToLong(setup_.yearText);
    if (!setup_.readHeader)
        setup_.readHeader = &loadReturnTaxpayer;
    folderTabs_ = new kit::gui::zTabCtrl(this, folderTabsId);
    const char* tip = "Klicka på en flik för att välja mapp";
    folderTabs_->add("Nuvarande år", clientfolder::ThisYear, tip);
    folderTabs_->add("Föregående år", clientfolder::LastYear, tip);
    folderTabs_->add("Egen mapp...", clientfolder::OwnFolder, tip);
    folderTabs_->selectValue(folderChoice_);
    folderTabs_->setSelectionHandler([this](kit::gui::zTabCtrl*) { return onFolderTabChanged(); });
}

CClientFolderDialog::~CClientFolderDialog()
{
    if (model_)
        model_->clientList = nullptr;
    folderTabs_->setSelectionHandler(nullptr);
    table_.reset();
    scanner_.reset();
}

void CClientFolderDialog::setTable(std::unique_ptr<CClientModel> model, std::unique_ptr<CClientTable> table)
{
    model_ = std::move(model);
    table_ = std::move(table);
}

void CClientFolderDialog::readSettings()
{
    CSettings* s = setup_.settings;
    if (!s)
        return;
    const auto key = [this](const char* k) { return RWCString("klientHanteraren\\") + k + setup_.yearText; };
    searchSubFolders_ = static_cast<int>(s->getInt("mappar\\sokUnderMappar"));
    sortCode_ = static_cast<int>(s->getInt(key("sistaSorteringsAlternativ")));
    ownFolder_ = s->getString(key("egenMapp"));
}

void CClientFolderDialog::prepare()
{
    programKeys_ = setup_.settings ? readProgramKeys(*setup_.settings) : std::vector<RWCString>();
    busy_ = true;
    folderChoice_ = setup_.startInThisYear ? clientfolder::ThisYear : clientfolder::LastYear;
    folderTabs_->selectValue(folderChoice_);
    busy_ = false;
    rebuildList();
}

void CClientFolderDialog::rebuildList()
{
    if (busy_)
        return;
    busy_ = true;
    const RWCString key = setup_.settings && !setup_.settings->getProgramKey().isNull()
                              ? toLowerSwedish(setup_.settings->getProgramKey())
                              : toLowerSwedish(getProgramName());
    RWCString folder;
    if (folderChoice_ == clientfolder::OwnFolder)
        folder = ownFolder_;
    else if (setup_.settings)
        folder = findProgramDataFolder(*setup_.settings, programKeys_, key,
                                       folderChoice_ == clientfolder::LastYear ? year_ - 1 : year_)
                     .dataFolder;
    if (folder.isNull() || !fullPathExists(folder)) {
        // Nothing to list there: the list shown stays.
        busy_ = false;
        return;
    }
    currentFolder_ = folder;
    constexpr std::int32_t anyVersion = std::numeric_limits<std::int32_t>::max();
    programHeader_ = CPublicPart(key, anyVersion, anyVersion);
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
    kit::gui::showWaitCursor();
    scan(*scanner_);
    model_->clientList = scanner_->shownList();
    sortClientList(sortCode_, true);
    kit::gui::showArrowCursor();
    busy_ = false;
}

int CClientFolderDialog::onFolderTabChanged()
{
    if (busy_)
        return 0;
    folderChoice_ = folderTabs_->selectedValue();
    if (folderChoice_ == clientfolder::OwnFolder) {
        if (std::optional<RWCString> chosen = kit::gateway().chooseFolder(
                handle(), "Bläddra", ownFolder_.isNull() ? RWCString() : kit::displayPath(ownFolder_)))
            ownFolder_ = kit::internalPath(*chosen);
    }
    rebuildList();
    return 0;
}

int CClientFolderDialog::sortClientList(int code, bool force)
{
    if (clientlist::sortClientRows(*table_, *model_, sortCode_, code, force, headings(),
                                   [this](const RWCString& text) { status(text); }))
        focusTable();
    return 1;
}

RWCString CClientFolderDialog::getSelectedFile() const
{
    return table_->currentFilePath();
}

void CClientFolderDialog::focusTable()
{
    if (table_)
        table_->setFocus();
}

void CClientFolderDialog::status(const RWCString& text)
{
    if (setup_.status)
        setup_.status(text);
}

// ---- Säkerhetskopiera ----

DSakerhetskopiera::DSakerhetskopiera(kit::gui::Window* parent, const ClientManagerSetup& setup)
    : CClientFolderDialog(parent, resourceId, setup)
{
    new kit::gui::zPushButton(this, chooseButtonId, "&Ange sökväg");
    new kit::gui::zPushButton(this, markAllButtonId, "&Avmarkera alla");
    kit::gui::zBitmap copy, cancel;
    copy.loadResource(357);
    cancel.loadResource(358);
    auto* copyButton = new kit::gui::zBitmapButton(this, actionButtonId, "&Kopiera", copy);
    copyButton->setDefault(true);
    new kit::gui::zBitmapButton(this, 2, "&Avbryt", cancel);

    auto model = std::make_unique<CBackupClientModel>(5, 20);
    auto table = std::make_unique<CBackupClientTable>(this, kit::gui::Rect{0, 0, 100, 100}, model.get());
    table->doubleClickCallback = [this](int, int) { return toggleCurrentMark(); };
    setTable(std::move(model), std::move(table));
    if (kit::gui::zControl* text = control(destinationTextId))
        text->setText("Kopiera till: " + kit::displayPath(destination_));
    layoutControls();
    table_->layoutColumns();
}

const CClientFolderDialog::Headings& DSakerhetskopiera::headings() const { return kBackupHeadings; }

CClientList* DSakerhetskopiera::scan(CClientScanner& scanner) { return scanner.buildBackupList(); }

void DSakerhetskopiera::layoutControls()
{
    const kit::gui::Rect all = toPixels(kit::gui::res::Rect{0, 0, 400, 260});
    const int w = all.width(), h = all.height();
    int top = 4;
    folderTabs_->setGeometry(kit::gui::Rect{4, top, w - 4, top + kTabsHeight});
    top += kTabsHeight + 6;
    if (kit::gui::zControl* text = control(destinationTextId))
        text->setGeometry(kit::gui::Rect{8, top, w - 8, top + 18});
    top += 22;
    if (kit::gui::zControl* b = control(chooseButtonId))
        b->setGeometry(kit::gui::Rect{8, top, 128, top + 26});
    if (kit::gui::zControl* b = control(markAllButtonId))
        b->setGeometry(kit::gui::Rect{136, top, 256, top + 26});
    top += 32;
    const int tableBottom = h - kButtonBand;
    table_->setGeometry(kit::gui::Rect{4, top, w - 4, tableBottom});
    placeButtonPair(*this, actionButtonId, 2, w, tableBottom);
}

void DSakerhetskopiera::onOpening()
{
    layoutControls();
    table_->layoutColumns();
    focusTable();
}

RWCString DSakerhetskopiera::markAllCaption() const
{
    if (kit::gui::zControl* b = control(markAllButtonId))
        return b->text();
    return RWCString();
}

int DSakerhetskopiera::chooseDestination()
{
    if (std::optional<RWCString> chosen =
            kit::gateway().chooseFolder(handle(), "Ange destinationsmapp", kit::displayPath(destination_))) {
        destination_ = kit::internalPath(*chosen);
        if (kit::gui::zControl* text = control(destinationTextId))
            text->setText("Kopiera till: " + kit::displayPath(destination_));
    }
    focusTable();
    return 1;
}

int DSakerhetskopiera::toggleCurrentMark()
{
    const int row = table_->currentRow();
    if (row >= 1 && row <= table_->getRowCount()) {
        table_->setBackupMark(row, table_->isBackupMarked(row) ? 0 : 1);
        table_->refresh();
    }
    return 1;
}

void DSakerhetskopiera::setAllMarks(bool marked)
{
    table_->markAllBackup(marked ? 1 : 0);
    table_->refresh();
    markAllNext_ = !marked;
    if (kit::gui::zControl* b = control(markAllButtonId))
        b->setText(marked ? "Avmarkera alla" : "Markera alla");
}

int DSakerhetskopiera::toggleAllMarks()
{
    setAllMarks(markAllNext_);
    focusTable();
    return 1;
}

int DSakerhetskopiera::copyMarkedClients()
{
    backupcopy::Options o;
    o.destination = destination_;
    o.onlyMarked = true;
    o.selectedColumns = 5;
    o.caption = setup_.programName;
    o.status = setup_.status;
    o.progress = setup_.progress;
    if (setup_.measureFreeSpace)
        o.probe.freeSpace = setup_.measureFreeSpace;
    if (setup_.volumeKind)
        o.probe.volumeKind = setup_.volumeKind;
    kit::gui::showWaitCursor();
    lastRun_ = backupcopy::copyRows(this, *table_, o);
    kit::gui::showArrowCursor();
    focusTable();
    return 1;
}

int DSakerhetskopiera::onCommand(kit::CommandEvent& e)
{
    switch (e.id) {
    case clientcmd::sortFileName: return sortClientList(clientcol::fileName, false);
    case clientcmd::sortName: return sortClientList(clientcol::name, false);
    case clientcmd::sortNumber: return sortClientList(clientcol::orgNumber, false);
    case clientcmd::sortCustomer: return sortClientList(clientcol::customerNumber, false);
    case clientcmd::mark:
    case clientcmd::unmark: return toggleCurrentMark();
    case clientcmd::markAll: setAllMarks(true); return 1;
    case clientcmd::unmarkAll: setAllMarks(false); return 1;
    case chooseButtonId: return chooseDestination();
    case markAllButtonId: return toggleAllMarks();
    case actionButtonId: return copyMarkedClients();
    default:
        if (e.id >= clientcmd::remove && e.id <= clientcmd::sortFileDate)
            return 1; // the other list commands have nothing to do here
        return zFormDialog::onCommand(e);
    }
}

// ---- Import av blankett från annan deklaration ----

DImporteraEnstaka::DImporteraEnstaka(kit::gui::Window* parent, const ClientManagerSetup& setup, std::vector<int> series)
    : CClientFolderDialog(parent, resourceId, setup), series_(std::move(series))
{
    kit::gui::zBitmap import, cancel;
    import.loadResource(357);
    cancel.loadResource(358);
    auto* importButton = new kit::gui::zBitmapButton(this, actionButtonId, "&Importera", import);
    importButton->setDefault(true);
    new kit::gui::zBitmapButton(this, 2, "&Avbryt", cancel);

    auto model = std::make_unique<CClientModel>(5, 20);
    auto table = std::make_unique<CClientTable>(this, kit::gui::Rect{0, 0, 100, 100}, model.get());
    table->doubleClickCallback = [this](int, int) { return onClientChosen(); };
    // Only the single-form import and the sorts mean something here.
    table->menuFlags = {0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1};
    setTable(std::move(model), std::move(table));
    layoutControls();
    table_->layoutColumns();
}

const CClientFolderDialog::Headings& DImporteraEnstaka::headings() const { return kClientHeadings; }

CClientList* DImporteraEnstaka::scan(CClientScanner& scanner) { return scanner.buildClientList(); }

void DImporteraEnstaka::layoutControls()
{
    const kit::gui::Rect all = toPixels(kit::gui::res::Rect{0, 0, 440, 260});
    const int w = all.width(), h = all.height();
    int top = 4;
    for (int id : {372, 373}) {
        if (kit::gui::zControl* c = control(id))
            c->setGeometry(kit::gui::Rect{8, top, w - 8, top + 18});
        top += 20;
    }
    top += 4;
    folderTabs_->setGeometry(kit::gui::Rect{4, top, w - 4, top + kTabsHeight});
    top += kTabsHeight + 2;
    const int tableBottom = h - kButtonBand;
    const int listRight = w * 62 / 100;
    table_->setGeometry(kit::gui::Rect{4, top, listRight, tableBottom});
    if (kit::gui::zControl* c = control(chosenTextId))
        c->setGeometry(kit::gui::Rect{listRight + 8, top, w - 6, top + 18});
    if (kit::gui::zControl* c = control(formComboId))
        c->setGeometry(kit::gui::Rect{listRight + 8, top + 22, w - 6, top + 48});
    placeButtonPair(*this, actionButtonId, 2, w, tableBottom);
}

void DImporteraEnstaka::onOpening()
{
    layoutControls();
    table_->layoutColumns();
    focusTable();
}

int DImporteraEnstaka::onClientChosen()
{
    const RWCString file = getSelectedFile();
    if (isBlank(file))
        return 1;
    auto forms = std::make_unique<CForm2Dlist>();
    CPublicPart header;
    CPrivatePart part;
    // Read as it stands (no version check); another run's lock is left alone.
    if (!readDocumentFile(file, &header, &part, forms.get())) {
        kit::gateway().messageBox(handle(), "Kan inte läsa " + kit::displayPath(file) + ".", setup_.programName,
                                  kit::mb::Ok | kit::mb::IconExclamation);
        return 1;
    }
    chosenFile_ = file;
    chosenHeader_ = header;
    chosenPart_ = part;
    chosenForms_ = std::move(forms);
    if (kit::gui::zControl* text = control(chosenTextId))
        text->setText("Blanketter för: " + chosenPart_.getNamn());
    formLabels_ = formLabelsOfSeries(*chosenForms_, series_);
    fillFormCombo();
    return 1;
}

void DImporteraEnstaka::fillFormCombo()
{
    auto* combo = dynamic_cast<kit::gui::zComboBoxStatic*>(control(formComboId));
    if (!combo)
        return;
    combo->clear();
    for (const RWCString& label : formLabels_)
        combo->add(label);
    if (!formLabels_.empty())
        combo->select(0);
    combo->setFocus();
}

int DImporteraEnstaka::onImportButton()
{
    if (isBlank(getSelectedFile())) {
        kit::gateway().messageBox(handle(), "Ingen klient är markerad.", setup_.programName,
                                  kit::mb::Ok | kit::mb::IconInformation);
        return 1;
    }
    return importChosenForm();
}

int DImporteraEnstaka::importChosenForm()
{
    RWCString label;
    if (auto* combo = dynamic_cast<kit::gui::zComboBoxStatic*>(control(formComboId)))
        if (combo->selected() >= 0)
            label = combo->itemText(combo->selected());
    importFormByLabel(this, setup_.programName, label, chosenFile_, setup_.importSingleForm);
    return 1;
}

int DImporteraEnstaka::onCommand(kit::CommandEvent& e)
{
    switch (e.id) {
    case actionButtonId: return onImportButton();
    case clientcmd::singleForms: return importChosenForm();
    case clientcmd::sortFileName: return sortClientList(clientcol::fileName, false);
    case clientcmd::sortName: return sortClientList(clientcol::name, false);
    case clientcmd::sortNumber: return sortClientList(clientcol::orgNumber, false);
    case clientcmd::sortCustomer: return sortClientList(clientcol::customerNumber, false);
    case clientcmd::sortFileDate: return sortClientList(clientcol::fileDate, false);
    default:
        if (e.id >= clientcmd::remove && e.id <= clientcmd::sortFileDate)
            return 1; // the other list commands have nothing to do here
        return zFormDialog::onCommand(e);
    }
}

// ---- Runners ----

int runSakerhetskopieraDialog(kit::gui::Window* parent, const ClientManagerSetup& setup)
{
    DSakerhetskopiera d(parent, setup);
    d.readSettings();
    d.prepare();
    kit::gateway().runModal(d);
    return 1;
}

int runImporteraEnstakaDialog(kit::gui::Window* parent, const ClientManagerSetup& setup)
{
    DImporteraEnstaka d(parent, setup, {1, 4});
    d.readSettings();
    d.prepare();
    kit::gateway().runModal(d);
    return 1;
}
