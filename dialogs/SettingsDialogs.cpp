// The tax-calculation, folder and file-name settings.

#include "dialogs/SettingsDialogs.h"

#include "core/Settings.h"
#include "dialogs/FolderChoice.h"
#include "kit/gui/Controls.h"
#include "kit/ui/Gateway.h"
#include "kit/win/Paths.h"

namespace {

// A control that is missing or is not a check box reads as not ticked.
bool boxChecked(const kit::gui::DialogWindow& d, int id)
{
    const auto* box = dynamic_cast<const kit::gui::zCheckBox*>(d.control(id));
    return box && box->isChecked();
}

void checkBox(kit::gui::DialogWindow& d, int id, bool on)
{
    if (auto* box = dynamic_cast<kit::gui::zCheckBox*>(d.control(id)))
        box->setChecked(on);
}

// A missing control gives an empty text, so callers need no null test of their own.
RWCString controlText(const kit::gui::DialogWindow& d, int id)
{
    const kit::gui::zControl* c = d.control(id);
    return c ? c->text() : RWCString();
}

void setControlText(kit::gui::DialogWindow& d, int id, const RWCString& text)
{
    if (kit::gui::zControl* c = d.control(id))
        c->setText(text);
}

// Context 0 stands for no topic; the help function is then not called.
void showHelp(const HelpShower& help, int context)
{
    if (help && context)
        help(context);
}

constexpr int kVisibleTaxBox = 236;

} // namespace

// The row index is also the index into DSBInst::values, so the order here must fit load() and
// onCreated(). Slot 7 of values belongs to the visible tax calculation, which has a key and a
// coding of its own.
const TaxCalculationSwitch kTaxCalculationSwitches[7] = {
    {180, "skatteberakning\\foreslaAutomatikDettaArForFysiker"},
    {139, "skatteberakning\\foreslaAutomatikNastaArForFysiker"},
    {138, "skatteberakning\\foreslaAutomatikDettaArForBolag"},
    {233, "skatteberakning\\foreslaAutomatikNastaArForBolag"},
    {232, "skatteberakning\\foreslaAutomatikDettaArForStiftelse"},
    {234, "skatteberakning\\foreslaAutomatikNastaArForStiftelse"},
    {235, "skatteberakning\\foreslaAutomatikKrantaIranta"},
};

// ---- DSBInst ----

DSBInst::DSBInst(kit::gui::Window* owner, HelpShower help) : CDialog(owner, ResourceId), help_(std::move(help)) {}

DSBInst::~DSBInst() = default;

// Must run before the dialog opens, because onCreated() ticks the boxes from values.
void DSBInst::load(CSettings& settings)
{
    // Any non-zero setting becomes 1.
    for (int i = 0; i < 7; ++i)
        values[i] = settings.getInt(kTaxCalculationSwitches[i].key) ? 1 : 0;
    // Only -1 means off, so a stored 0 gives a ticked box.
    values[7] = settings.getInt(kVisibleTaxKey) == -1 ? 0 : 1;
}

void DSBInst::onCreated()
{
    CDialog::onCreated();
    for (int i = 0; i < 7; ++i)
        checkBox(*this, kTaxCalculationSwitches[i].box, values[i] != 0);
    checkBox(*this, kVisibleTaxBox, values[7] != 0);
}

// Reads the boxes and not values, which still holds what load() found.
void DSBInst::store(CSettings& settings)
{
    for (int i = 0; i < 7; ++i)
        settings.setInt(kTaxCalculationSwitches[i].key, boxChecked(*this, kTaxCalculationSwitches[i].box) ? 1 : 0);
    // Off has to be written as -1: a 0 would be read by load() as on, and the box would come back
    // ticked.
    settings.setInt(kVisibleTaxKey, boxChecked(*this, kVisibleTaxBox) ? 1 : -1);
    // With the running tax figure hidden, the figure last shown is no longer current.
    if (settings.getInt(kVisibleTaxKey) != 1)
        settings.setInt(kLocalTaxKey, 0);
}

int DSBInst::onCommand(kit::CommandEvent& e)
{
    // The help button has id 141 in this dialog, not 3 as in the two below, and its topic is
    // fixed.
    if (e.id == 141) {
        showHelp(help_, 1048);
        return 1;
    }
    return CDialog::onCommand(e);
}

bool runTaxCalculationSettings(kit::gui::Window* owner, CSettings& settings, HelpShower help)
{
    DSBInst d(owner, std::move(help));
    d.load(settings);
    if (!kit::gateway().runModal(d))
        return false;
    d.store(settings);
    return true;
}

// ---- DMappinstallningar ----

DMappinstallningar::DMappinstallningar(kit::gui::Window* owner, int resourceId, const RWCString& firstLabel,
                                       HelpShower help, int helpContext)
    : zFormDialog(owner, resourceId), firstLabel_(firstLabel), help_(std::move(help)), helpContext_(helpContext)
{
}

DMappinstallningar::~DMappinstallningar() = default;

void DMappinstallningar::onCreated()
{
    setControlText(*this, 2000, "Mapp för " + firstLabel_);
    // The folders as the system names them; the program keeps its own path texts.
    setControlText(*this, 324, kit::displayPath(dataFolder));
    setControlText(*this, 325, kit::displayPath(sieFolder));
    checkBox(*this, 387, subfolders != 0);
}

// The getters read the edits and undo the displayPath conversion made in onCreated(). The public
// fields dataFolder and sieFolder keep the values the dialog opened with.
RWCString DMappinstallningar::getDataFolder() const { return kit::internalPath(controlText(*this, 324)); }
RWCString DMappinstallningar::getSieFolder() const { return kit::internalPath(controlText(*this, 325)); }
bool DMappinstallningar::searchSubfolders() const { return boxChecked(*this, 387); }

void DMappinstallningar::browse(int editId)
{
    // The choice starts from the folder now in the edit, typed changes included; without a choice
    // the edit keeps its text.
    CFolderChoice choice(this, "Bläddra", kit::internalPath(controlText(*this, editId)));
    if (choice.chosen)
        setControlText(*this, editId, kit::displayPath(choice.path));
}

int DMappinstallningar::onCommand(kit::CommandEvent& e)
{
    switch (e.id) {
    case 397: browseDataFolder(); return 1;
    case 398: browseSieFolder(); return 1;
    case 3: showHelp(help_, helpContext_); return 1;
    default: return zFormDialog::onCommand(e);
    }
}

bool runMappinstallningarDialog(kit::gui::Window* owner, const FolderCheck& storeDataFolder,
                                const FolderCheck& storeSieFolder, CSettings& settings, HelpShower help,
                                int helpContext, int resourceId, const RWCString& firstLabel)
{
    // The fields must be filled before runModal, since onCreated() copies them into the controls.
    DMappinstallningar d(owner, resourceId, firstLabel, std::move(help), helpContext);
    d.dataFolder = settings.getDataFolder();
    d.sieFolder = settings.getSieFolder();
    d.subfolders = settings.getInt("mappar\\sokUnderMappar") ? 1 : 0;
    if (!kit::gateway().runModal(d))
        return false;
    // Each check reports a refused folder itself; the search switch is stored either way.
    if (storeDataFolder)
        storeDataFolder(d.getDataFolder());
    // The result of the first check is not used, so a refused data folder does not hold back the
    // SIE folder.
    if (storeSieFolder)
        storeSieFolder(d.getSieFolder());
    settings.setInt("mappar\\sokUnderMappar", d.searchSubfolders() ? 1 : 0);
    return true;
}

// ---- DFilnamnsinstallningar ----

namespace {

struct NameTypeRadio {
    int radio;
    int nameType;
};
// Pairs each radio with its stored number, for example 393 with 4 and 395 with 16. Radio 394 with
// type 8 is left out because it is the fallback in both directions.
constexpr NameTypeRadio kNameTypes[] = {{390, 0}, {391, 1}, {392, 2}, {393, 4}, {395, 16}, {396, 32}};
constexpr int kYearAndNumberRadio = 394, kYearAndNumberType = 8;

} // namespace

DFilnamnsinstallningar::DFilnamnsinstallningar(kit::gui::Window* owner, HelpShower help, int helpContext)
    : zFormDialog(owner, ResourceId), help_(std::move(help)), helpContext_(helpContext)
{
}

DFilnamnsinstallningar::~DFilnamnsinstallningar() = default;

void DFilnamnsinstallningar::onCreated()
{
    // The controller spans the radios 390 to 396 and is given the address of radio_. That member
    // is declared before radios_, so it is destroyed after the controller.
    radios_ = std::make_unique<kit::gui::zRadioController>(this, 390, 396, &radio_);
    radios_->check(radio_);
    // Puts in the texts that setFormat() and setExamples() kept in members when they were called
    // before the dialog was created.
    setControlText(*this, 324, format_);
    setExamples(yearText_, extension_);
}

void DFilnamnsinstallningar::setExamples(const RWCString& yearText, const RWCString& extension)
{
    // onCreated() passes these very members as arguments, so both assignments may be of a string
    // to itself.
    yearText_ = yearText;
    extension_ = extension;
    // Takes one character at index 1; a text shorter than two characters gives no digit.
    const RWCString yearDigit = yearText.length() > 1 ? yearText(1, 1) : RWCString();
    setControlText(*this, 2020, "Exempel: 55020234" + extension);
    setControlText(*this, 2021, "Exempel: 55020234.01");
    setControlText(*this, 2022, "Exempel: " + yearDigit + "5502023.401");
    setControlText(*this, 2023, "Exempel: 1089" + extension);
    setControlText(*this, 2024, "Exempel: *.fia");
}

// Starts from the fallback and lets a match in the table replace it: 16 selects radio 395, while 8
// or an unlisted number stays at 394.
void DFilnamnsinstallningar::setNameType(int nameType)
{
    radio_ = kYearAndNumberRadio;
    for (const NameTypeRadio& t : kNameTypes)
        if (t.nameType == nameType)
            radio_ = t.radio;
    // Before onCreated() there is no controller; radio_ alone then carries the choice until the
    // radios are set up.
    if (radios_)
        radios_->check(radio_);
}

// The reverse of setNameType(): radio 392 gives 2, and 394, which is not in the table, falls
// through to 8.
int DFilnamnsinstallningar::getNameType() const
{
    const int checked = radios_ ? radios_->checkedId() : radio_;
    for (const NameTypeRadio& t : kNameTypes)
        if (t.radio == checked)
            return t.nameType;
    return kYearAndNumberType;
}

void DFilnamnsinstallningar::setFormat(const RWCString& format)
{
    format_ = format;
    setControlText(*this, 324, format);
}

RWCString DFilnamnsinstallningar::getFormat() const
{
    // Once the edit exists its text counts, not format_, which does not follow what the user
    // types.
    const kit::gui::zControl* edit = control(324);
    return edit ? edit->text() : format_;
}

int DFilnamnsinstallningar::onCommand(kit::CommandEvent& e)
{
    if (e.id == 3) {
        showHelp(help_, helpContext_);
        return 1;
    }
    return zFormDialog::onCommand(e);
}

bool runFilnamnsinstallningarDialog(kit::gui::Window* owner, CSettings& settings, HelpShower help, int helpContext,
                                    const RWCString& yearText, const RWCString& extension)
{
    RWCString format = settings.getFilNamnFormat();
    // Without a stored format the extension makes one: ".dk7" gives "*.dk7".
    if (format.isNull())
        format = "*" + extension;
    DFilnamnsinstallningar d(owner, std::move(help), helpContext);
    // These setters run before the dialog is created, so they mainly fill members that onCreated()
    // then shows.
    d.setExamples(yearText, extension);
    d.setFormat(format);
    d.setNameType(static_cast<int>(settings.getInt("filNamn\\filNamnTyp")));
    if (!kit::gateway().runModal(d))
        return false;
    // Format and type are read from the controls after the modal run, so d must still exist;
    // Cancel has returned above with nothing written.
    settings.setFilNamnFormat(d.getFormat());
    settings.setInt("filNamn\\filNamnTyp", d.getNameType());
    return true;
}
