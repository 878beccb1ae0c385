// The print margins dialog.

#include "dialogs/MarginDialog.h"

#include "core/NumberUtil.h"
#include "core/Settings.h"

namespace {

// Edit, its label and its setting, in the order the values are written.
struct Margin {
    // One row ties an edit to its label, its setting and, by pointer to member, the MarginGroups
    // flag that decides whether the row takes part.
    int edit;
    int label;
    const char* key;
    bool MarginGroups::*group;
};
constexpr Margin kMargins[] = {
    {325, 2002, "utskrift\\topMarginalRSV", &MarginGroups::preprinted},
    {326, 2003, "utskrift\\topMarginalRSVLang", &MarginGroups::extended},
    {324, 2001, "utskrift\\topMarginalNormal", &MarginGroups::plainPaper},
    {327, 2004, "utskrift\\vansterMarginalNormalUdda", &MarginGroups::plainPaper},
    {328, 2005, "utskrift\\vansterMarginalNormalJamn", &MarginGroups::plainPaper},
    {329, 2006, "utskrift\\vansterMarginalRSVUdda", &MarginGroups::preprinted},
    {330, 2007, "utskrift\\vansterMarginalRSVJamn", &MarginGroups::preprinted},
};

// The up-down control of an edit carries the edit's id + 3000.
constexpr int kSpinnerOffset = 3000;

} // namespace

DMarginalinstallningar::DMarginalinstallningar(kit::gui::Window* owner, CSettings& settings, MarginGroups groups,
                                               std::function<void(int)> help, int helpContext)
    : zFormDialog(owner, ResourceId), settings_(settings), groups_(groups), help_(std::move(help)),
      helpContext_(helpContext)
{
}

void DMarginalinstallningar::onCreated()
{
    // Rows of a group that was not asked for are left untouched here and skipped again in store().
    for (const Margin& m : kMargins)
        if (groups_.*m.group)
            showMargin(m.edit, static_cast<int>(settings_.getInt(m.key)));
}

void DMarginalinstallningar::store()
{
    // The same filter as in onCreated keeps the settings of hidden groups from being overwritten
    // by edits that were never filled.
    for (const Margin& m : kMargins)
        if (groups_.*m.group)
            settings_.setInt(m.key, static_cast<int>(readMarginText(m.edit)));
}

void DMarginalinstallningar::showMargin(int editId, int value)
{
    // Edit 325 pairs with up-down 3325; the range lets a margin be negative.
    if (auto* spin = dynamic_cast<kit::gui::zUpDown*>(control(editId + kSpinnerOffset))) {
        spin->setRange(-99, 99);
        spin->setPosition(value);
        spin->show();
    }
    if (kit::gui::zControl* edit = control(editId)) {
        edit->setText(intToString(value));
        edit->show();
    }
    // The label comes from the table, 325 giving 2002; an edit id outside the table shows no
    // label.
    for (const Margin& m : kMargins)
        if (m.edit == editId)
            if (kit::gui::zControl* label = control(m.label))
                label->show();
}

long DMarginalinstallningar::readMarginText(int editId) const
{
    const kit::gui::zControl* edit = control(editId);
    // A missing edit reads as 0, like an edit without a number.
    return edit ? stringToLong(edit->text()) : 0;
}

int DMarginalinstallningar::onCommand(kit::CommandEvent& e)
{
    // Id 3 asks for help and counts as handled even when there is no help function or topic, so
    // the base class does not see it.
    if (e.id == 3) {
        if (help_ && helpContext_)
            help_(helpContext_);
        return 1;
    }
    return zFormDialog::onCommand(e);
}

bool runMarginalinstallningarDialog(kit::gui::Window* owner, CSettings& settings, std::function<void(int)> help,
                                    int helpContext, MarginGroups groups)
{
    DMarginalinstallningar d(owner, settings, groups, std::move(help), helpContext);
    // Cancel returns before store(), which reads the controls after the modal run and so needs d
    // still in scope.
    if (!kit::gateway().runModal(d))
        return false;
    d.store();
    return true;
}
