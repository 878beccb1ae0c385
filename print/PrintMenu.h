#pragma once
// The print menu (628, "Utskrifter"): where the output goes (a printer or a PDF file), which printer,
// which forms or pages of the open return (all of a series, all marked for printing, one form or a
// page range, the main form on plain or pre-printed paper), whether a tax-calculation report follows
// and how many copies of each. It only collects the choice; the print command reads it through
// getFormSelection, getTaxCalcSelection and isPdfSelected. From it the person also reaches the print
// settings, the margins and the printer's own setup.

#include "kit/gui/FormDialog.h"
#include "print/PrintLists.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CSettings;
class MainWindowIface;
class zPrinterDisplay;

class DUtskriftsmeny : public kit::gui::zFormDialog {
public:
    static constexpr int ResourceId = 628;
    // `printer` is the main window's current printer display: the printer chosen here replaces it.
    DUtskriftsmeny(kit::gui::Window* owner, MainWindowIface& main, CSettings& settings,
                   std::shared_ptr<zPrinterDisplay>& printer, std::function<void(int)> help = {});
    ~DUtskriftsmeny() override;

    void preselectFormLabel(const RWCString& label);
    void setRsvLabel(const RWCString& label) { rsvLabel_ = label; }
    // Selects "Ingen utskrift av blanketter" and, for a tax-calculation or report page id, its report.
    void preselectTaxCalc(int pageId);

    // Top pre-printed, extra top of the extended main form, top plain, left plain odd and even, left
    // pre-printed odd and even (millimetres), as "utskrift\\..." names them.
    std::array<int, 7> margins{};
    int extended = 0;

    // False when the chosen "Blankett" or "RSV Blankett" label does not parse.
    bool getFormSelection(PrintSelection& s) const;
    bool getTaxCalcSelection(PrintSelection& s) const;
    bool isPdfSelected() const { return current().output == 163; }
    // The printer entries "<device> på <port>" and the one selected.
    std::vector<RWCString> printerEntries() const { return printerEntries_; }

    void onCreated() override;
    int onCommand(kit::CommandEvent& e) override;

    // The controls' state (the members before the dialog was created).
    struct State {
        int output = 162, formChoice = 164, taxChoice = 195;
        int preprinted = 0, extended = 0;
        RWCString formLabel, rsvLabel, formCopies = "1", taxCopies = "1";
    };
    State current() const;

private:
    void fillPrinterList();
    void onPrinterChosen();
    void onPrinterSetup();
    void onSettings();
    void onMargins();
    void onOutputChanged();
    void onFormChoiceChanged(int id);
    void onLabelFocus(int edit, int radio);
    void onPreprintedClicked();
    void onExtendedClicked();
    void preview(bool endDialog);
    void show(const State& s);
    // The choices as last stored in the members (before the controls exist or were read).
    State storedState() const;
    void showButton(int id, bool on);
    int mainForm() const;
    void status(const RWCString& text);

    MainWindowIface& main_;
    CSettings& settings_;
    std::shared_ptr<zPrinterDisplay>& printer_;
    std::function<void(int)> help_;
    bool created_ = false;
    int output_ = 162, formChoice_ = 164, taxChoice_ = 195, preprinted_ = 0;
    RWCString formLabel_, rsvLabel_;
    std::vector<RWCString> printerEntries_;
    std::unique_ptr<kit::gui::zRadioController> outputGroup_, formGroup_, taxGroup_;
};
