#pragma once
// The small settings dialogs of the settings hub: the tax-calculation switches (633,
// "Skatteberäkningsinställningar"), the folders of the returns and SIE files (304, "Mappinställningar")
// and the naming of new return files (306, "Filnamnsinställningar"). Each reads its values from the
// program store when it opens and writes them only when it is closed with OK.

#include "dialogs/Dialog.h"
#include "kit/gui/FormDialog.h"

#include <functional>
#include <memory>

class CSettings;
namespace kit::gui {
class zRadioController;
}

// Shows a help context (the main window's help files); empty: the Hjälp buttons do nothing.
using HelpShower = std::function<void(int)>;

// ---- Tax calculation ----

// One switch of the tax-calculation settings: its check box and its key.
struct TaxCalculationSwitch {
    int box;
    const char* key;
};
// The seven plain switches (1 on, 0 off) in the order they are read and written.
extern const TaxCalculationSwitch kTaxCalculationSwitches[7];
inline constexpr const char* kVisibleTaxKey = "skatteberakning\\visaSynligSB";
inline constexpr const char* kLocalTaxKey = "skatteberakning\\lokalskatt";

class DSBInst : public CDialog {
public:
    static constexpr int ResourceId = 633;
    DSBInst(kit::gui::Window* owner, HelpShower help);
    ~DSBInst() override;

    // The switches as the settings hold them; the visible tax calculation is on unless it is -1.
    void load(CSettings& settings);
    void store(CSettings& settings);
    void onCreated() override;
    int onCommand(kit::CommandEvent& e) override;
    int values[8] = {0, 0, 0, 0, 0, 0, 0, 1};

private:
    HelpShower help_;
};

// Runs the dialog over the settings; on OK writes the eight switches (and clears the last tax figure
// when the visible tax calculation is off). True on OK.
bool runTaxCalculationSettings(kit::gui::Window* owner, CSettings& settings, HelpShower help = {});

// ---- Folders ----

// Checks a folder the user typed or chose and stores it as a full path; a refused folder is reported
// by the check itself and left unstored.
using FolderCheck = std::function<bool(const RWCString&)>;

class DMappinstallningar : public kit::gui::zFormDialog {
public:
    DMappinstallningar(kit::gui::Window* owner, int resourceId, const RWCString& firstLabel, HelpShower help,
                       int helpContext);
    ~DMappinstallningar() override;

    void onCreated() override;
    int onCommand(kit::CommandEvent& e) override;
    // The path texts of the folders in the edits.
    RWCString getDataFolder() const;
    RWCString getSieFolder() const;
    bool searchSubfolders() const;
    void browseDataFolder() { browse(324); }
    void browseSieFolder() { browse(325); }

    RWCString dataFolder, sieFolder;
    int subfolders = 0;

private:
    void browse(int editId);
    RWCString firstLabel_;
    HelpShower help_;
    int helpContext_;
};

// Runs the folder dialog; on OK hands both folders to their checks (which store what they accept)
// and writes "mappar\\sokUnderMappar". True on OK.
bool runMappinstallningarDialog(kit::gui::Window* owner, const FolderCheck& storeDataFolder,
                                const FolderCheck& storeSieFolder, CSettings& settings, HelpShower help,
                                int helpContext, int resourceId, const RWCString& firstLabel);

// ---- File names ----

class DFilnamnsinstallningar : public kit::gui::zFormDialog {
public:
    static constexpr int ResourceId = 306;
    DFilnamnsinstallningar(kit::gui::Window* owner, HelpShower help, int helpContext);
    ~DFilnamnsinstallningar() override;

    void onCreated() override;
    int onCommand(kit::CommandEvent& e) override;
    // The five examples for the year text ("2007") and the extension (".dk7").
    void setExamples(const RWCString& yearText, const RWCString& extension);
    // Selects the radio of the name type; an unknown type selects "Taxeringsår och personnummer".
    void setNameType(int nameType);
    // The name type of the selected radio (8 when none of the others).
    int getNameType() const;
    void setFormat(const RWCString& format);
    RWCString getFormat() const;

private:
    HelpShower help_;
    int helpContext_;
    int radio_ = 390;
    RWCString format_, yearText_, extension_;
    std::unique_ptr<kit::gui::zRadioController> radios_;
};

// Runs the file-name dialog; on OK stores the own format (whatever type is chosen) and the name type.
bool runFilnamnsinstallningarDialog(kit::gui::Window* owner, CSettings& settings, HelpShower help, int helpContext,
                                    const RWCString& yearText, const RWCString& extension);
