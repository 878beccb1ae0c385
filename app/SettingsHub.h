#pragma once
// The settings hub "Inställningar" (635): six framed buttons that open the folder, file-name,
// print, tax-calculation, base-font and other settings. The hub stores nothing itself; it tells its
// opener whether the base-font dialog was last closed with OK. The other settings are the notebook
// "Övriga inställningar" (pages 670 to 674), read when it is built and written only on OK.

#include "dialogs/DialogPage.h"
#include "dialogs/SettingsDialogs.h"
#include "kit/gui/FormDialog.h"

#include <vector>

class CSettings;
class CSaveRetrieveEngine;
class zPrinterDisplay;

class DOptions : public kit::gui::zFormDialog {
public:
    static constexpr int ResourceId = 635;
    explicit DOptions(kit::gui::Window* owner);
    ~DOptions() override;

    int onCommand(kit::CommandEvent& e) override;
    int openFolderSettings();
    int openFileNameSettings();
    int openPrintSettings();
    int openTaxCalculationSettings();
    int openFontSettings();
    int openOtherSettings();

    // Filled by the opener before the hub runs (none owned).
    CSettings* settings = nullptr;
    CSaveRetrieveEngine* documentEngine = nullptr;
    HelpShower helpViewer;
    zPrinterDisplay* printer = nullptr;
    // Whether the base-font dialog was last closed with OK while the hub was open.
    bool fontChanged = false;
};

// ---- Other settings ----

// The SRU codes the SIE import may book a rounding difference on, for a form (136 R2, 141 R4,
// 156 RN2, 281 RN2A): the empty text first, then the codes of the form's field map ("<label>.sru" in
// the program folder) that fill a field, lie between 200 and 399 and are not left out for the form.
std::vector<RWCString> sruCodeList(int formNo);
// The position of the entry equal to the text (the last of equal ones); 0 when none.
int findCodeIndex(const std::vector<RWCString>& list, const RWCString& text);

class DAInstPage : public CDialogPage {
public:
    DAInstPage(kit::gui::zNotebookDialog* owner, int resourceId) : CDialogPage(owner, resourceId) {}
};

class DAInstAInstSieImport : public DAInstPage {
public:
    static constexpr int ResourceId = 674;
    explicit DAInstAInstSieImport(kit::gui::zNotebookDialog* owner);
    // Fills the three lists and selects the stored codes.
    void fillCodeLists(CSettings& settings);
    const std::vector<RWCString>& codes(int comboId) const;

private:
    std::vector<RWCString> r2_, r4_, rn2_;
};

class DAInst : public kit::gui::zNotebookDialog {
public:
    DAInst(kit::gui::Window* owner, CSettings& settings, HelpShower help);
    ~DAInst() override;

    // Every value of the pages from the settings.
    void load();
    // Every value of the pages to the settings.
    void store();
    // Warns when the rounding of the SIE import is asked for but no form has a code for it.
    void checkSieRounding();
    int onOk(kit::CommandEvent& e) override;
    int onHelp(kit::CommandEvent& e) override;
    DAInstPage* pageOf(int resourceId) const;

private:
    CSettings& settings_;
    HelpShower help_;
};

// Runs the notebook over the settings; true when it was closed with OK (the values are then stored).
bool runOtherSettings(kit::gui::Window* owner, CSettings& settings, HelpShower help = {});
