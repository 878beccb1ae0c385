// The settings hub and the other-settings notebook.

#include "app/SettingsHub.h"

#include "core/Settings.h"
#include "dialogs/FontDialog.h"
#include "document/SaveRetrieveEngine.h"
#include "exchange/SieImport.h"
#include "forms/model/FormSupport.h"
#include "kit/gui/Controls.h"
#include "kit/ui/Gateway.h"
#include "print/PrintSetupDialog.h"

#include <algorithm>
#include <memory>

// ---- DOptions ----

DOptions::DOptions(kit::gui::Window* owner) : zFormDialog(owner, ResourceId) {}

DOptions::~DOptions() = default;

int DOptions::onCommand(kit::CommandEvent& e)
{
    switch (e.id) {
    case 161: return openFolderSettings(), 1;
    case 174: return openFileNameSettings(), 1;
    case 119: return openPrintSettings(), 1;
    case 142: return openTaxCalculationSettings(), 1;
    case 259: return openFontSettings(), 1;
    case 254: return openOtherSettings(), 1;
    case 255: return 1;
    default: return zFormDialog::onCommand(e);
    }
}

int DOptions::openFolderSettings()
{
    if (!settings)
        return 0;
    CSaveRetrieveEngine* engine = documentEngine;
    FolderCheck data, sie;
    if (engine) {
        data = [engine](const RWCString& folder) { return engine->checkAndStoreDataFolder(folder); };
        sie = [engine](const RWCString& folder) { return engine->checkAndStoreSieFolder(folder); };
    }
    runMappinstallningarDialog(this, data, sie, *settings, helpViewer, 1006, 304, "&deklarationer");
    return 0;
}

int DOptions::openFileNameSettings()
{
    if (settings)
        runFilnamnsinstallningarDialog(this, *settings, helpViewer, 1050, "2007", ".dk7");
    return 0;
}

int DOptions::openPrintSettings()
{
    if (settings)
        runPrintSetupDialog(this, *settings, printer, helpViewer);
    return 0;
}

int DOptions::openTaxCalculationSettings()
{
    if (settings)
        runTaxCalculationSettings(this, *settings, helpViewer);
    return 0;
}

int DOptions::openFontSettings()
{
    fontChanged = openFontDialog(this, settings) == 1;
    return 0;
}

int DOptions::openOtherSettings()
{
    if (settings)
        runOtherSettings(this, *settings, helpViewer);
    return 0;
}

// ---- Code lists ----

namespace {

std::vector<int> excludedCodes(int formNo)
{
    switch (formNo) {
    case 136: return {201, 209, 232, 238, 239, 240, 303, 306, 308, 309, 333, 335, 352, 355, 356, 359};
    case 141: return {201, 209, 238, 239, 240, 302, 303, 306, 308, 309, 333, 335};
    case 156:
    case 281: return {201, 209, 221, 227, 230, 231, 238, 239, 240, 303, 306, 308, 309, 333, 335};
    default: return {};
    }
}

} // namespace

std::vector<RWCString> sruCodeList(int formNo)
{
    std::vector<RWCString> list{RWCString()};
    CSieImport import;
    if (!import.readSruFieldMap(formInstanceLabel(formNo, 0, 0)) || !import.fieldMap())
        return list;
    const std::vector<int> excluded = excludedCodes(formNo);
    const int size = static_cast<int>(import.fieldMap()->size());
    for (int code = 200; code <= 399 && code < size; ++code)
        if (import.fieldIdOf(code) != 0 && std::find(excluded.begin(), excluded.end(), code) == excluded.end())
            list.push_back(RWCString(std::to_string(code).c_str()));
    return list;
}

int findCodeIndex(const std::vector<RWCString>& list, const RWCString& text)
{
    int found = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == text)
            found = static_cast<int>(i);
    return found;
}

// ---- The pages ----

namespace {

enum Page { SruElda = 670, Forms = 671, Check = 672, Import = 673, SieImportPage = 674 };

// A box or radio of a page and its key (the shared store for the start page's download).
struct Switch {
    int page;
    int id;
    const char* key;
    bool radio = false;
    bool shared = false;
};
const Switch kSwitches[] = {
    {SruElda, 138, "alternativ\\markeradForSRUExportIBasuppgifterna"},
    {SruElda, 233, "alternativ\\sattDagensDatumILamnadTillSKM"},
    {SruElda, 271, "alternativ\\markeradShowAllIBasuppgifterna", true},
    {SruElda, 272, "alternativ\\markeradFinishedIBasuppgifterna", true},
    {SruElda, 273, "alternativ\\markeradSignedIBasuppgifterna", true},
    {Forms, 138, "alternativ\\ingenUtdelningPaFRBlanketten"},
    {Forms, 233, "alternativ\\ingenAktieListaPaFRBlanketten"},
    {Forms, 234, "alternativ\\OverforingFormogenhetPaFRBlanketten"},
    {Forms, 235, "alternativ\\lankaEjBSAtillK4"},
    {Check, 233, "alternativ\\deklarationskontrollForeUtskrift"},
    {Check, 232, "alternativ\\deklarationskontrollForeSpara"},
    {Check, 234, "alternativ\\deklarationskontrollForeStang"},
    {Import, 234, "alternativ\\felkontrollAktieImport"},
    {Import, 241, "alternativ\\andraStatusFragaPaborjad"},
    {Import, 235, "alternativ\\andraStatusFraga"},
    {Import, 236, "alternativ\\inteVisaGuide"},
    {Import, 125, "internet\\FTPControlText", false, true},
    {SieImportPage, 125, "alternativ\\ingenVarningForDiff"},
    {SieImportPage, 180, "alternativ\\rundaAvVidSieImport"},
};

struct Amount {
    int id;
    const char* key;
};
constexpr Amount kAmounts[] = {{274, "alternativ\\ingenVarningForDiffVarde"},
                               {275, "alternativ\\rundaAvVidSieImportVarde"}};

constexpr int kR2List = 102, kR4List = 114, kRN2List = 238;

class DAInstAInstSRUElda : public DAInstPage {
public:
    explicit DAInstAInstSRUElda(kit::gui::zNotebookDialog* owner)
        : DAInstPage(owner, SruElda), radios_(this, 271, 273, &radio_)
    {
        radios_.check(radio_);
    }
    kit::gui::zRadioController& radios() { return radios_; }

private:
    int radio_ = 271;
    kit::gui::zRadioController radios_;
};

void selectCode(CDialogPage& page, int comboId, const std::vector<RWCString>& list, const RWCString& stored)
{
    auto* combo = dynamic_cast<kit::gui::zComboBoxStatic*>(page.control(comboId));
    if (!combo)
        return;
    combo->clear();
    for (const RWCString& code : list)
        combo->add(code);
    combo->select(findCodeIndex(list, stored));
}

} // namespace

DAInstAInstSieImport::DAInstAInstSieImport(kit::gui::zNotebookDialog* owner)
    : DAInstPage(owner, ResourceId), r2_(sruCodeList(136)), r4_(sruCodeList(141)), rn2_(sruCodeList(156))
{
}

void DAInstAInstSieImport::fillCodeLists(CSettings& settings)
{
    selectCode(*this, kR2List, r2_, settings.getOverforDiffTillR21());
    selectCode(*this, kR4List, r4_, settings.getOverforDiffTillR41());
    selectCode(*this, kRN2List, rn2_, settings.getOverforDiffTillN2());
}

const std::vector<RWCString>& DAInstAInstSieImport::codes(int comboId) const
{
    return comboId == kR2List ? r2_ : comboId == kR4List ? r4_ : rn2_;
}

// ---- DAInst ----

DAInst::DAInst(kit::gui::Window* owner, CSettings& settings, HelpShower help)
    : zNotebookDialog(owner, "Övriga inställningar", HelpButton, SruElda), settings_(settings), help_(std::move(help))
{
    addPage(new DAInstAInstSRUElda(this));
    addPage(new DAInstPage(this, Forms));
    addPage(new DAInstPage(this, Check));
    addPage(new DAInstPage(this, Import));
    addPage(new DAInstAInstSieImport(this));
    setButtonText(OkId, "Ok");
    setButtonText(CancelId, "Avbryt");
    setButtonText(ApplyId, "Slutför");
    setButtonText(HelpId, "Hjälp");
    load();
}

DAInst::~DAInst() = default;

DAInstPage* DAInst::pageOf(int resourceId) const
{
    for (int i = 0; i < pageCount(); ++i)
        if (page(i)->resourceId() == resourceId)
            return static_cast<DAInstPage*>(page(i));
    return nullptr;
}

void DAInst::load()
{
    for (const Switch& s : kSwitches) {
        DAInstPage* p = pageOf(s.page);
        const long value = s.shared ? settings_.getSharedInt(s.key) : settings_.getInt(s.key);
        if (s.radio) {
            // One radio of the group is on: the last stored as on, else the first.
            if (value)
                static_cast<DAInstAInstSRUElda*>(p)->radios().check(s.id);
        } else {
            p->setCField(s.id, value ? 1 : 0);
        }
    }
    DAInstPage* sie = pageOf(SieImportPage);
    for (const Amount& a : kAmounts)
        sie->setField(a.id, static_cast<double>(settings_.getInt(a.key)));
    static_cast<DAInstAInstSieImport*>(sie)->fillCodeLists(settings_);
}

void DAInst::store()
{
    for (const Switch& s : kSwitches) {
        DAInstPage* p = pageOf(s.page);
        const int value = s.radio ? p->getRField(s.id) : p->getCField(s.id);
        if (s.shared)
            settings_.setSharedInt(s.key, value);
        else
            settings_.setInt(s.key, value);
    }
    DAInstPage* sie = pageOf(SieImportPage);
    for (const Amount& a : kAmounts)
        settings_.setInt(a.key, static_cast<int>(sie->getField(a.id)));
    settings_.setOverforDiffTillR21(sie->getComboBoxField(kR2List));
    settings_.setOverforDiffTillR41(sie->getComboBoxField(kR4List));
    settings_.setOverforDiffTillN2(sie->getComboBoxField(kRN2List));
}

void DAInst::checkSieRounding()
{
    DAInstPage* sie = pageOf(SieImportPage);
    if (sie->getCField(180) && sie->getField(275) > 0 && sie->getComboBoxField(kR2List).isNull() &&
        sie->getComboBoxField(kR4List).isNull() && sie->getComboBoxField(kRN2List).isNull())
        kit::messageBox(handle(),
                        "SRU kod saknas vid någon av blanketterna. Angiven avrundning vid SIE-import kommer inte att fungera.",
                        "Veltoran", kit::mb::OkCancel | kit::mb::IconStop);
}

int DAInst::onOk(kit::CommandEvent&)
{
    store();
    checkSieRounding();
    return 0;
}

int DAInst::onHelp(kit::CommandEvent&)
{
    if (help_)
        help_(1049);
    return 0;
}

bool runOtherSettings(kit::gui::Window* owner, CSettings& settings, HelpShower help)
{
    DAInst d(owner, settings, std::move(help));
    return kit::gateway().runModal(d);
}
