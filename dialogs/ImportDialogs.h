#pragma once
// Two small dialogs of the imports and transfers:
//  - "Importera till" (629): the form that receives an SIE import, and whether BN6 is filled too, by
//    the BAS96 or the BAS2003 account plan (the two boxes exclude each other; both may be clear);
//  - the transfer source (636): the instance of a form whose values go to its companion form
//    (N1 and N1A, N2 and N2A, RN2 and RN2A, each way).

#include "kit/gui/FormDialog.h"

#include <functional>
#include <memory>
#include <vector>

class CForm2Dlist;

namespace kit::gui {
class zRadioController;
}

class DImportera_till : public kit::gui::zFormDialog {
public:
    static constexpr int ResourceId = 629;
    explicit DImportera_till(kit::gui::Window* owner);
    ~DImportera_till() override;

    void onCreated() override;
    // Selects the button of the form (141 R4, 156 RN2, 281 RN2A, 640 BN1J, 645 BN1; any other R2).
    void presetTargetForm(int formNo);
    // 136, 141, 156, 281, 645, 640, or 1 for "Inget av ovanstående"; 0 without a choice.
    int getTargetForm();
    bool isBn6Checked() const;
    bool isBn6Bas2003Checked() const;
    // Ticking one BN6 box clears the other.
    void boxClicked(int id);

private:
    void showChoice();

    int choice_ = 202;
    int bas96_ = 0;
    int bas2003_ = 0;
    std::unique_ptr<kit::gui::zRadioController> targets_;
};

class DOverforFran : public kit::gui::zFormDialog {
public:
    static constexpr int ResourceId = 636;
    DOverforFran(kit::gui::Window* owner, const CForm2Dlist* list, std::function<void(int)> help = {});

    void onCreated() override;
    // One line per instance of the source form in the return, the first selected.
    void fillSourceList(int sourceFormNo);
    void setCaption(int sourceFormNo);
    // The attachment number the chosen line shows; 0 when none is chosen.
    int getSelectedAttachment();
    // The instance number the chosen line stands for; 0 when none is chosen.
    int getSelectedInstance();
    const std::vector<RWCString>& lines() const { return lines_; }
    int onCommand(kit::CommandEvent& e) override;

private:
    const CForm2Dlist* list_;
    std::function<void(int)> help_;
    RWCString selected_;
    std::vector<RWCString> lines_;
    std::vector<int> instances_;
};

// Runs "Importera till" preset to the proposed form; false when cancelled. On OK the choice is
// the target form, whether BN6 is filled and by which plan.
bool runImportTargetDialog(kit::gui::Window* owner, int proposedForm, int& form, bool& bn6, bool& bas2003);
