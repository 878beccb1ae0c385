/*
 * Carries the stored switch through dontAskAgain_ into the check box and back; without settings
 * the box still works but nothing is kept.
 */
#include "dialogs/StatusDialog.h"

#include "core/Settings.h"

DStatus::DStatus(kit::gui::Window* owner, CSettings* settings) : CDialog(owner, 647), settings_(settings)
{
    if (settings_)
        dontAskAgain_ = static_cast<int>(settings_->getInt(settingKey)) != 0 ? 1 : 0;
}

void DStatus::onCreated()
{
    CDialog::onCreated();
    if (auto* box = dynamic_cast<kit::gui::zCheckBox*>(control(125))) {
        box->setBound(&dontAskAgain_);
        box->setChecked(dontAskAgain_ != 0);
        box->setClickHandler([this](kit::gui::zCheckBox* b) {
            // Must come first: it brings the tick into the bound dontAskAgain_, which setInt then
            // writes.
            b->transfer();
            if (settings_)
                settings_->setInt(settingKey, dontAskAgain_);
            return 0;
        });
    }
}
