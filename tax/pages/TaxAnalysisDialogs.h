#pragma once
// The three dialogs of the tax analysis that show the amounts behind its figures: the total income
// (640), the taxes with 1000 kr of extra income (641, the marginal run) and the current taxes
// (642). Each brings the person's calculation of this year up to date when it is built, reads the
// data form 900 and writes nothing into the form that opened it; the marginal dialog first sets the
// data form's selector (900000064) from the analysis page's box 946000900.

#include "dialogs/Dialog.h"
#include "kit/ui/Gateway.h"

#include <map>

class CForm2Dlist;

class DTaxAnalysisDialog : public CDialog {
public:
    int loadFields() override;
    // The amounts by control id, as the dialog shows them.
    const std::map<int, double>& amounts() const { return amounts_; }

protected:
    DTaxAnalysisDialog(kit::gui::Window* owner, int resourceId) : CDialog(owner, resourceId) {}
    std::map<int, double> amounts_;
};

// "Total inkomst": employment, business, capital and their positive sum.
class DTotInkomst : public DTaxAnalysisDialog {
public:
    static constexpr int ResourceId = 640;
    DTotInkomst(kit::gui::Window* owner, CForm2Dlist& list);
};

// "Inkomstskatt med 1000kr högre inkomst": the taxes of the marginal run.
class DInkomstHogre : public DTaxAnalysisDialog {
public:
    static constexpr int ResourceId = 641;
    DInkomstHogre(kit::gui::Window* owner, CForm2Dlist& list);
};

// "Nuvarande inkomstskatt": the current taxes.
class DInkomstNuvarande : public DTaxAnalysisDialog {
public:
    static constexpr int ResourceId = 642;
    DInkomstNuvarande(kit::gui::Window* owner, CForm2Dlist& list);
};

// Creates the dialog over the list, runs it modally and deletes it.
template <class Dialog>
void runTaxAnalysisDialog(CForm2Dlist& list)
{
    Dialog d(nullptr, list);
    kit::gateway().runModal(d);
}
