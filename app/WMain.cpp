#include "app/WMain.h"

#include "returnforms/appendices/AppendixFieldRules.h"
#include "returnforms/business/BusinessFieldRules.h"
#include "returnforms/capital/CapitalFieldRules.h"
#include "returnforms/main/ReturnFormServices.h"
#include "returnforms/supplementary/SupplementaryFieldRules.h"

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "kit/win/Paths.h"
#include "core/StringUtil.h"
#include "document/VTSaveRetrieveEngine.h"
#include "forms/model/Catalogue.h"
#include "kit/desktop/Desktop.h"
#include "kit/desktop/FileTypes.h"
#include "kit/gui/Resources.h"
#include "kit/win/Folders.h"

#include <cmath>

namespace {

// A menu text without its access-key marks and key name.
RWCString plainMenuText(const RWCString& text)
{
    RWCString r;
    for (const char c : text.view()) {
        if (c == '\t')
            break;
        if (c != '&')
            r += c;
    }
    return trimRight(r);
}

} // namespace

WMain::WMain(const RWCString& caption, const RWCString& commandLine, int startShowCommand)
    : UXMain(caption, commandLine, startShowCommand)
{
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
    setMenu(menu);
    // The window menu goes into the bar while the frame is built and out again below; its commands
    // stay bound.
    const kit::gui::Menu windowMenu(685);
    constexpr int windowMenuPosition = 6;
    menu->insertPopup(windowMenuPosition, kit::gui::Resources::string(611), windowMenu.items());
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
    menu->deletePopup(windowMenuPosition);

    programName_ = "Veltoran";
    version_ = 20074;
    year_ = "2007";
    extension_ = ".dk7";
    documentType_ = "Deklarationsfil";
    revision_ = "d";
    versionText_ = versionText;
    singleInstanceCheck_ = true;

    initialize();
    setStatusText(getApplicationText(4));
    updateCommandStates();
    if (printRun_)
        return;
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
    bind(686, 688, [this](kit::CommandEvent& e) { return arrangeWindows(e); });
    // One handler for every item of the menu resource (the family's program items come without).
    const kit::gui::Menu resource(689);
    for (const kit::gui::res::MenuItemDef* it : menuCommandItems(resource)) {
        const int id = it->id;
        Handler h;
        if (id == 691)
            h = [this](kit::CommandEvent& e) { return newReturn(e); };
        else if (id == 692)
            h = [this](kit::CommandEvent& e) { return openReturn(e); };
        else if (id == 695)
            h = [this](kit::CommandEvent& e) { return closeReturn(e); };
        else if (id == 696)
            h = [this](kit::CommandEvent& e) { return saveReturn(e); };
        else if (id == 697)
            h = [this](kit::CommandEvent& e) { return saveReturnAs(e); };
        else if (menuFormCommand(id))
            h = [this](kit::CommandEvent& e) { return openFormCommand(e); };
        else if ((id >= 716 && id <= 719) || id == 721 || id == 722)
            h = [this](kit::CommandEvent& e) { return resendUnderFrameIds(e); };
        else if (id >= 730 && id <= 739)
            h = [this](kit::CommandEvent& e) { return viewToggle(e); };
        else if (id == 714)
            h = [this](kit::CommandEvent& e) { return exitCommand(e); };
        else if (id == 895 || id == 896 || id == 918 || id == 919)
            h = [this](kit::CommandEvent& e) { return openAddress(e); };
        else if (id == 913 || id == 914 || id == 915 || id == 920 || id == 921)
            h = [this](kit::CommandEvent& e) { return openProgramDocument(e); };
        else if (id == 868)
            h = [this](kit::CommandEvent& e) { return startFormGuide(e); };
        else if (id == 869)
            h = [this](kit::CommandEvent& e) { return showSummary(e); };
        else if (id == 912)
            h = [](kit::CommandEvent&) { return 0; };
        else
            h = [this](kit::CommandEvent& e) { return notYet(e); };
        bind(id, id, std::move(h));
    }
    bind(101, 101, [this](kit::CommandEvent& e) { return onTaxCalculationKey(e); });
}

// ---- Handlers ----

int WMain::arrangeWindows(kit::CommandEvent& e)
{
    if (e.id == 686)
        cascade();
    else if (e.id == 687)
        tile();
    else
        arrangeIcons();
    return 0;
}

int WMain::openFormCommand(kit::CommandEvent& e)
{
    const MenuFormCommand* f = menuFormCommand(e.id);
    if (!f)
        return 0;
    return openForm(f->formNo, f->instance, 0, 0);
}

int WMain::resendUnderFrameIds(kit::CommandEvent& e)
{
    kit::CommandEvent r = e;
    switch (e.id) {
    case 716: r.id = 768; r.valueA = 0; break;
    case 717: r.id = 769; r.valueA = 0; break;
    case 718: r.id = 770; r.valueA = 0; break;
    case 719: r.id = 11004; r.valueA = 0; break;
    case 721: r.id = 10017; break;
    case 722: r.id = 10016; break;
    default: return 0;
    }
    r.code = 0;
    return zMDIAppFrame::resendCommand(r);
}

int WMain::viewToggle(kit::CommandEvent& e)
{
    const auto stored = [this](const char* key) { return static_cast<int>(settings_ ? settings_->getInt(key) : 0); };
    switch (e.id) {
    case 730: showToolbar(stored("huvudFonster\\verktygsRad")); return 1;
    case 731: showStatusLine(stored("huvudFonster\\statusRad")); return 1;
    case 732: return showWindowElement(30, "huvudFonster\\serieflikRad", stored("huvudFonster\\serieflikRad"));
    case 733: return showWindowElement(8, "huvudFonster\\sidflikRad", stored("huvudFonster\\sidflikRad"));
    case 734: return showWindowElement(27, "huvudFonster\\nummerflikRad", stored("huvudFonster\\nummerflikRad"));
    case 735: return showWindowElement(9, "huvudFonster\\blankettflikRad", stored("huvudFonster\\blankettflikRad"));
    case 736: return showWindowElement(28, "huvudFonster\\navigeringsTrad", stored("huvudFonster\\navigeringsTrad"));
    case 737: return showWindowElement(10, "huvudFonster\\bakgrund", stored("huvudFonster\\bakgrund"));
    case 738: return showToolPalette(stored("huvudFonster\\verktygslada"));
    case 739:
        return showWindowElement(23, "huvudFonster\\blanketthanterare", stored("huvudFonster\\blanketthanterare"));
    default: return 0;
    }
}

int WMain::notYet(kit::CommandEvent& e)
{
    const RWCString text = menu() && menu()->has(e.id) ? menu()->text(e.id) : RWCString("Kommandot");
    notAvailable("\"" + plainMenuText(text) + "\"");
    return 1;
}

int WMain::exitCommand(kit::CommandEvent&)
{
    exitApplication();
    return 1;
}

int WMain::openAddress(kit::CommandEvent& e)
{
    RWCString address;
    if (settings_) {
        if (e.id == 895)
            address = settings_->getInstallationAdress();
        else if (e.id == 896)
            address = settings_->getInstallationAdressTV();
        else if (e.id == 918)
            address = settings_->getSupportAdress();
        else
            address = settings_->getHemsidaAdress();
    }
    // The addresses belong to the installation; without one there is nothing to open.
    if (address.isNull() || !kit::desktop::openUrl(address))
        setStatusText("Ingen webbadress är angiven för " + plainMenuText(menu()->text(e.id)) + ".");
    return 1;
}

int WMain::openProgramDocument(kit::CommandEvent& e)
{
    const char* name = e.id == 913 ? "manual.pdf"
        : e.id == 914              ? "deklaration.pdf"
        : e.id == 915              ? "avdrag.pdf"
        : e.id == 920              ? "readme.rtf"
                                   : "License.txt";
    const RWCString file = getProgramFolder() + "\\" + name;
    if (fileExists(file))
        kit::desktop::openDocument(file);
    return 0;
}

int WMain::startFormGuide(kit::CommandEvent& e)
{
    // Without an open return there is no kind to guide through.
    if (document_.formList.getCount() == 0)
        return 0;
    return notYet(e);
}

int WMain::showSummary(kit::CommandEvent& e)
{
    if (document_.formList.getCount() == 0)
        return 0;
    return notYet(e);
}

int WMain::onTaxCalculationKey(kit::CommandEvent&)
{
    goToTaxCalculation(0, true);
    return 0;
}

int WMain::goToTaxCalculation(int mainFormNo, bool thisYear)
{
    int command = thisYear ? 872 : 873;
    if (mainFormNo == 135)
        command = thisYear ? 874 : 875;
    else if (mainFormNo == 140)
        command = thisYear ? 879 : 880;
    else if (mainFormNo == 190)
        command = thisYear ? 876 : 877;
    kit::CommandEvent e(static_cast<std::uint16_t>(command));
    dispatchCommand(e);
    return 0;
}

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
    if (e.id == 10041) {
        onTaxCalculationKey(e);
        return 1;
    }
    return UXMain::onCommand(e);
}

bool WMain::handleCommandLineOption(const RWCString& option, const RWCString& argument)
{
    if (kit::foldCase(option) == "/a" && !argument.isNull() && fileExists(argument))
        notAvailable("Import av aktiedepåfiler");
    return true;
}

CSaveRetrieveEngine* WMain::createSaveRetrieveEngine()
{
    return new CVTSaveRetrieveEngine(handle(), document_, programName_, year_, extension_, settings_.get());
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
    // The scan of returns approved for SRU export comes with the export; its once-only flag stays 0
    // until then. The export list's date filters start empty on every start of this release.
    settings_->setSruEldaVisaFranDatum(RWCString());
    settings_->setSruEldaVisaTillDatum(RWCString());
}

int applicationMain(const RWCString& commandLine, std::unique_ptr<WMain>& window)
{
    installReturnFormServices();
    installBusinessFieldRules();
    installCapitalFieldRules();
    installAppendixFieldRules();
    installSupplementaryFieldRules();
    window = std::make_unique<WMain>(kit::gui::Resources::string(612), commandLine, 1);
    if (window->quitPosted()) {
        // "/p" ended the program during the start.
        window.reset();
        return 0;
    }
    window->deleteOnQuit = [&window] { kit::gui::postToGui([&window] { window.reset(); }); };
    return 0;
}
