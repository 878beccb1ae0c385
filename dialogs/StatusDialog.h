#pragma once
// The question asked when a return whose status is "Ej påbörjad" is saved (dialog 647): OK changes
// the status to "Påbörjad" with today's date (the caller does that), Avbryt leaves it. The box
// "Visa inte denna fråga igen" is stored in the settings at each click, so it holds even when the
// dialog then ends with Avbryt.

#include "dialogs/Dialog.h"

class CSettings;

class DStatus : public CDialog {
public:
    static constexpr const char* settingKey = "alternativ\\andraStatusFragaPaborjad";

    DStatus(kit::gui::Window* owner, CSettings* settings);
    void onCreated() override;
    int getDontAskAgain() const { return dontAskAgain_; }

private:
    CSettings* settings_;
    int dontAskAgain_ = 0;
};
