#pragma once
// The print margins dialog (320, "Marginalinställningar"): the top and left margins in millimetres
// for plain paper, for the tax authority's pre-printed forms and the extra top margin of the extended
// main form, each group shown only when the caller asks for it. Values are kept in the program store
// ("utskrift\\...") and written only when the dialog is closed with OK.

#include "kit/gui/FormDialog.h"

#include <functional>

class CSettings;

// Which groups of margins the dialog shows.
struct MarginGroups {
    bool plainPaper = true;
    bool preprinted = true;
    bool extended = true;
};

class DMarginalinstallningar : public kit::gui::zFormDialog {
public:
    static constexpr int ResourceId = 320;
    DMarginalinstallningar(kit::gui::Window* owner, CSettings& settings, MarginGroups groups,
                           std::function<void(int)> help, int helpContext);

    // Shows the margins of the groups asked for with their stored values.
    void onCreated() override;
    // Writes the margins of the groups shown to the settings.
    void store();

    // Sets the edit's text and its up-down control to the value and shows the edit with its label.
    void showMargin(int editId, int value);
    // The edit's text as a number (0 when it holds none).
    long readMarginText(int editId) const;
    int onCommand(kit::CommandEvent& e) override;

private:
    CSettings& settings_;
    MarginGroups groups_;
    std::function<void(int)> help_;
    int helpContext_;
};

// Runs the dialog over the settings; on OK stores the margins of the groups shown. True on OK.
bool runMarginalinstallningarDialog(kit::gui::Window* owner, CSettings& settings, std::function<void(int)> help,
                                    int helpContext, MarginGroups groups);
