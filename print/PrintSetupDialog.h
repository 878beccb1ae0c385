#pragma once
// The print settings dialog (632, "Utskriftsinställningar") over the "utskrift\\..." settings of the
// program store: zeros in sum fields, the form proposed in the print menu, direct output, A3, the
// printer's own settings or the program's paper settings for A4 and A3 sheets (orientation, duplex,
// bin), colour, PDF output, the short strike-over line, the printer list of the print menu, the time
// stamp, simplified printing and the sender block of the tax-calculation reports. Three boxes (PDF
// output, short strike-over, standard printer only) are written the moment they are clicked; every
// other value only on OK.

#include "kit/gui/FormDialog.h"

#include <functional>
#include <memory>

class CSettings;
class CPrinterSettings;
class zPrinterDisplay;

namespace printsetup {
// Kinds of paper options: 1 A4 orientation, 2 A4 duplex, 3 A3 orientation, 4 A3 duplex.
RWCString paperOptionText(int kind, int value);
int paperOptionValue(int kind, const RWCString& text);
// "utskrift\\A4Fack" or "utskrift\\A3Fack": the stored bin, 7 (automatic) when none was ever stored.
int storedBin(CSettings& settings, const char* key);
} // namespace printsetup

class DPrintSetup : public kit::gui::zFormDialog {
public:
    static constexpr int ResourceId = 632;
    // The printer's bins come from `printer` (may be null: no bins).
    DPrintSetup(kit::gui::Window* owner, CSettings& settings, zPrinterDisplay* printer,
                std::function<void(int)> help = {});
    ~DPrintSetup() override;

    void onCreated() override;
    int onCommand(kit::CommandEvent& e) override;

    // Fills the four option lists and the two bin lists from the settings.
    void loadPaperOptions();
    // Writes the four options and the two bins (only where the printer has bins).
    void storePaperOptions();
    // Writes every value of the dialog to the settings (the OK path).
    void storeAll();

    RWCString getTextNamn() const;
    RWCString getTextAdress() const;
    RWCString getTextPostAdress() const;
    RWCString getLogoFil() const;

private:
    void onUsePrinterSettings();
    void onBrowseLogo();
    void onFetchUserInfo();
    void writeAtOnce(int id, const char* key);
    bool isChecked(int id) const;
    void setChecked(int id, bool on);
    kit::gui::zComboBoxStatic* combo(int id) const;
    RWCString getTextField(int id) const;

    CSettings& settings_;
    zPrinterDisplay* printer_;
    std::function<void(int)> help_;
    std::unique_ptr<CPrinterSettings> bins_;
};

// Runs the dialog over the settings; the changes are stored on OK (the three immediate boxes always).
void runPrintSetupDialog(kit::gui::Window* owner, CSettings& settings, zPrinterDisplay* printer,
                         std::function<void(int)> help = {});
