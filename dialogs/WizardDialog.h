#pragma once
// CWizardDialog: the form guides' wizard with the program's button texts; `finished` tells
// "Slutför" from "Avbryt" after the modal run.

#include "kit/gui/FormDialog.h"

class CWizardDialog : public kit::gui::zWizardDialog {
public:
    CWizardDialog(kit::gui::Window* owner, int firstPageResourceId, unsigned style, const RWCString& caption);
    ~CWizardDialog() override;

    // Sets finished and lets the wizard end.
    int onFinish(kit::CommandEvent& e) override;
    bool finished() const { return finished_; }

private:
    bool finished_ = false;
};
