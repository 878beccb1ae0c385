/*
 * Gives the wizard Swedish button texts and sets finished_ in onFinish() alone, so any other way
 * out leaves it false.
 */
#include "dialogs/WizardDialog.h"

CWizardDialog::CWizardDialog(kit::gui::Window* owner, int firstPageResourceId, unsigned style, const RWCString& caption)
    : zWizardDialog(owner, firstPageResourceId, style, caption)
{
    setButtonTexts("Slutför", "Avbryt", "< Bakåt", "Nästa >", "Hjälp");
}

CWizardDialog::~CWizardDialog() = default;

int CWizardDialog::onFinish(kit::CommandEvent& e)
{
    (void)e;
    finished_ = true;
    return 0;
}
