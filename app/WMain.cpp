#include "app/WMain.h"

#include "tables/TableDialogs.h"

#include "app/CommandTables.h"
#include "app/TaxTableComparison.h"

#include "returnforms/appendices/AppendixFieldRules.h"
#include "returnforms/appendices/BBF.h"
#include "returnforms/business/BusinessFieldRules.h"
#include "returnforms/capital/CapitalFieldRules.h"
#include "returnforms/main/ReturnFormServices.h"
#include "tax/pages/EntityTaxPage.h"
#include "tax/pages/SB.h"
#include "transfer/ForeignFileImport.h"
#include "returnforms/supplementary/SupplementaryFieldRules.h"

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "kit/win/Paths.h"
#include "core/StringUtil.h"
#include "document/VTSaveRetrieveEngine.h"
#include "sruexport/SruApprovalScan.h"
#include "forms/window/ChartDialog.h"
#include "forms/model/Catalogue.h"
#include "kit/desktop/FileTypes.h"
#include "kit/gui/Application.h"
#include "kit/gui/Display.h"
#include "kit/gui/Resources.h"
#include "kit/win/Log.h"
#include "forms/window/FormExterior.h"
#include "kit/win/Folders.h"
#include "kit/win/Registry.h"
#include "core/ShownNames.h"

#include <cmath>
#include <set>

WMain::WMain(const RWCString& caption, std::vector<RWCString> arguments, int startShowCommand)
    : UXMain(caption, std::move(arguments), startShowCommand)
{
    // The splash's picture is decoded while the frame is built.
    kit::gui::prefetchBitmapResource(getApplicationFlag(16));
    long storedZoomX = 0;
    {
        CFrameSettings local("2007");
        if (local.getInt("programInformation\\forstaGangen20071") == 0 && local.getInt("zoom\\skalFaktorX") == 0
            && local.getInt("zoom\\skalFaktorY") == 0) {
            local.setInt("zoom\\skalFaktorX", 0);
            local.setInt("zoom\\skalFaktorY", 1);
        }
        storedZoomX = local.getInt("zoom\\skalFaktorX");
    }
    kit::gui::setProgramIcon(100);
    auto* menu = new kit::gui::Menu(689);
    addFamilyProgramItems(*menu);
    // The window menu goes into the bar while the frame is built and out again below; its commands
    // stay bound. It goes in before the menu reaches the frame, which then builds the bar once.
    const kit::gui::Menu windowMenu(685);
    constexpr int windowMenuPosition = 6;
    menu->insertPopup(windowMenuPosition, kit::gui::Resources::string(611), windowMenu.items());
    setMenu(menu);
    bindMenu();
    loadAccelerators(500);

    topBand_ = new kit::gui::zMDIMarginFrame(this, kit::gui::zMDIMarginFrame::Top);
    toolbar_ = new tbMainMainTools(this, topBand_, 501, storedZoomX);
    topBand_->setBar(toolbar_);
    toolbar_->setZoomChangeHandler(kit::Callback<int(kit::gui::zComboBoxStatic*)>(this, &WMain::zoomBoxChanged));
    bottomBand_ = new kit::gui::zMDIMarginFrame(this, kit::gui::zMDIMarginFrame::Bottom);
    auto* status = new kit::gui::zStatusLineEZ(bottomBand_);
    bottomBand_->setBar(status);
    setStatusLine(status);
    status->addItem(kTaxStatusItem, kTaxStatusItemWidth);
    menu->deletePopup(windowMenuPosition);

    programName_ = "Veltoran";
    // Every message box of the program, also those of the forms and dialogs, carries this name.
    setProgramCaption(programName_);
    version_ = 20074;
    year_ = "2007";
    extension_ = ".dk7";
    documentType_ = "Deklarationsfil";
    setRevisionId("d");
    versionText_ = versionText;
    singleInstanceCheck_ = true;

    initialize();
    setStatusText(getApplicationText(4));
    updateCommandStates();
    if (printRun_)
        return;
    kit::RegistryBatch batch;
    registerShareDepotType();
    firstStartOfRelease();
}

WMain::~WMain()
{
    if (settings_) {
        RWCString text;
        if (toolbar_)
            text = toolbar_->zoomText();
        else
            text = zoom_.x == 0 ? RWCString("Bredd") : intToString(static_cast<int>(zoom_.x * 100));
        saveZoomText(*settings_, text, zoom_);
    }
}

void WMain::bindMenu()
{
    // Every row of the theme tables, then the form items of the menu resource, each opening its form.
    // An item with neither stays unbound (the tests name it); the family's program items go to the
    // frame's command operation.
    std::set<int> bound;
    for (const CommandTable table : {fileCommands(), editCommands(), viewCommands(), formCommands(),
                                     calculationCommands(), toolCommands(), helpCommands()}) {
        for (const CommandRow& row : table) {
            bind(row.id, row.id, [this, row](kit::CommandEvent& e) {
                if (row.enabledWhen && !(this->*row.enabledWhen)())
                    return 0;
                return (this->*row.handler)(e);
            });
            bound.insert(row.id);
        }
    }
    const kit::gui::Menu resource(689);
    for (const kit::gui::res::MenuItemDef* it : menuCommandItems(resource)) {
        const int id = it->id;
        if (bound.count(id))
            continue;
        if (menuFormCommand(id))
            bind(id, id, [this](kit::CommandEvent& e) { return openFormCommand(e); });
    }
}

// ---- Handlers ----

int WMain::applyToolbarZoom(kit::CommandEvent&)
{
    applyZoomText(toolbar_ ? toolbar_->zoomText() : intToString(static_cast<int>(zoom_.x * 100)));
    return 1;
}

int WMain::zoomBoxChanged(kit::gui::zComboBoxStatic*)
{
    kit::CommandEvent e;
    return applyToolbarZoom(e);
}

int WMain::onZoomCommand(kit::CommandEvent& e)
{
    if (!UXMain::onZoomCommand(e))
        return 1;
    if (toolbar_) {
        toolbar_->selectZoomEntry(zoomBoxIndex(zoom_.x * 100.0, toolbar_->zoomBox()->count()));
        applyToolbarZoom(e);
    }
    return 1;
}

int WMain::onCommand(kit::CommandEvent& e)
{
    if (e.id == cmd::FrameTaxCalculationKey) {
        onTaxCalculationKey(e);
        return 1;
    }
    // Ctrl+F12 without a form window: the tables' comparison; with one the frame toggles the
    // window's control information.
    if (e.id == cmd::FrameControlInfo && !dynamic_cast<CFormExterior*>(activeChild())) {
        writeTaxTableComparison();
        return 1;
    }
    return UXMain::onCommand(e);
}

void WMain::writeTaxTableComparison()
{
    const kit::gui::BusyCursor busy;
    setStatusText("Skapar veltoran.log, som visra diffar i kommskatte filerna...");
    const RWCString log = municipalTaxTableDifferences();
    if (!log.isNull())
        kit::logAppend(log);
    setStatusText("Klar!");
}

bool WMain::handleCommandLineOption(const RWCString& option, const RWCString& argument)
{
    if (option != "/a" || argument.isNull() || !fileExists(argument))
        return false;
    importShareFile(argument);
    return true;
}

CSaveRetrieveEngine* WMain::createSaveRetrieveEngine()
{
    auto* engine = new CVTSaveRetrieveEngine(handle(), document_, programName_, year_, extension_, settings_.get());
    // Every older version is offered to the conversion, which decides what it converts.
    engine->setConvertibleRange(20001, CVTSaveRetrieveEngine::documentVersion);
    return engine;
}

RWCString WMain::getApplicationText(int index)
{
    switch (index) {
    case 0: return "Deklarationer";
    case 1: return "*.dk7";
    case 2: return kit::gui::Resources::string(13000);
    case 3: return kit::gui::Resources::string(13001);
    case 4: return "Starta genom att välja ny på arkivmenyn...";
    case 5: return kit::gui::Resources::string(13002);
    case 6: return kit::gui::Resources::string(13003);
    case 7: return versionText;
    case 8: return kit::gui::Resources::string(13004);
    case 10: return kit::gui::Resources::string(612);
    case 13: return "Blanketthanteraren";
    default: return UXMain::getApplicationText(index);
    }
}

int WMain::getApplicationFlag(int index)
{
    static const int ids[] = {723, 716, 717, 718, 719, 321, 730, 731, 733, 735, 737, 692, 691, 893, 892, 0,
                              364, 738, 722, 721, 102, 922, 900, 739, 512, 513, 0,   734, 736, 740, 732};
    if (index < 0 || index >= static_cast<int>(std::size(ids)))
        return 0;
    return ids[index];
}

void WMain::registerShareDepotType()
{
    kit::desktop::FileType type;
    type.extension = ".akt";
    type.typeName = "malmqvistdataAktiedepafil";
    type.description = (settings_ ? settings_->getProgramNamn() : programName_) + CFrameSettings::makerNotice();
    type.openArgs = {"/a"};
    kit::desktop::FileTypes(kit::folders().executable()).registerType(type);
}

void WMain::firstStartOfRelease()
{
    if (!settings_)
        return;
    if (settings_->getInt("programInformation\\forstaGangen20071") == 0) {
        settings_->setInt("basuppgifterSRU\\forstaSRUELDAversionen", 0);
        settings_->setInt("programInformation\\forstaGangen20071", 1);
    }
    // Once per installation: the returns of the data folder get their SRU export mark (returns of
    // earlier releases lack it). Without a data folder of its own (none set, or the program folder)
    // the scan waits for a later start.
    if (settings_->getInt("basuppgifterSRU\\forstaSRUELDAversionen") == 0) {
        const RWCString data = settings_->getString("mappar\\data").isNull() ? RWCString() : settings_->getDataFolder();
        if (engine() && !data.isNull() && toLowerSwedish(data) != toLowerSwedish(getProgramFolder())) {
            updateSruEldaExportFlags(data, document_.header, *engine(),
                                     {[this](const RWCString& t) { setStatusText(t); },
                                      [this](float p) { setProgress(p); }});
            settings_->setInt("basuppgifterSRU\\forstaSRUELDAversionen", 1);
        }
    }
    // The export list's date filters keep what the user chose: emptied at every start, they would hide
    // every return saved after the taxation year.
}

void installProgramServices()
{
    installReturnFormServices();
    installPersonTaxServices();
    installCompanyTaxServices();
    installForeignFileImport();
    installBusinessFieldRules();
    installCapitalFieldRules();
    installAppendixFieldRules();
    installSupplementaryFieldRules();
}

int applicationMain(const std::vector<RWCString>& arguments, std::unique_ptr<WMain>& window)
{
    installProgramServices();
    window = std::make_unique<WMain>(kit::gui::Resources::string(612), arguments, 1);
    // The basic-data form BAS keeps next year's rates: its chooser shows next year's table.
    vtFormServices().chooseFromTaxTable = [w = window.get()](KommunRecord& row) {
        return chooseFromTaxTable(w, 1072, row, 2, w->printerDisplay());
    };
    // The tax analysis's charts, on the main window with its printer.
    vtFormServices().showTaxChart = [w = window.get()](const TaxChart& chart, CSettings* settings) {
        runTaxChartDialog(w, chart, settings, w->printerDisplay());
    };
    // The wealth list's shares not found in the share table.
    vtFormServices().chooseFromShareTable = [w = window.get()](ShareRecord& row, int firstRow) {
        return chooseFromShareTable(w, 1070, row, firstRow, 1, w->printerDisplay());
    };
    // The car-benefit form's cars.
    bbf::carTableChooser() = [w = window.get()](CarRecord& row, int yearSelector) {
        return chooseFromCarTable(w, 1071, row, yearSelector, w->printerDisplay());
    };
    // The tax office of a return's first page: its name and address lines.
    vtFormServices().chooseTaxOfficeAddress = [w = window.get()](std::array<RWCString, 3>& lines) {
        AdrRecord office;
        if (!chooseTaxOfficeAddress(w, 0, office, 1))
            return false;
        lines = {office.namn(), office.gataBox(), office.postadress()};
        return true;
    };
    if (window->quitPosted()) {
        // "/p" ended the program during the start.
        window.reset();
        return 0;
    }
    window->deleteOnQuit = [&window] { kit::gui::postToGui([&window] { window.reset(); }); };
    return 0;
}
