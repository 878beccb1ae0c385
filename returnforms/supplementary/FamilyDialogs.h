#pragma once
// "Beräkning av förmögenhetsunderlag i spärrbeloppet" (638): how the wealth part of the family
// form's property-tax ceiling comes about. Display only: built over the open return, it brings the
// person's calculation up to date and reads the data form 900 and the family form's page 3.

#include "dialogs/Dialog.h"

#include <map>

class CForm2Dlist;

class DreduktionFastighet : public CDialog {
public:
    static constexpr int ResourceId = 638;
    // pageThree: the family form's page 3 of the opener (310010 or 312010).
    DreduktionFastighet(kit::gui::Window* owner, CForm2Dlist& list, int pageThree);
    int loadFields() override;
    // The amounts by control id, as the dialog shows them.
    const std::map<int, double>& amounts() const { return amounts_; }

private:
    std::map<int, double> amounts_;
};
