#pragma once
// The specification dialogs of INK1 page 1: interest income (644), travel deduction (645), interest
// expense (646) and sickness or activity compensation (649). Each open... function builds its dialog
// over the main window, preloads it from the page's own instance, runs it modally and, when it ends
// with OK, writes its values into INK1 instance 1 (when that instance exists). True when confirmed.
//
// An amount changed in the dialog counts as entered by the user, so that the page's collection never
// takes it for the amount of an attachment that has gone.

#include "dialogs/Dialog.h"
#include "forms/model/UxForm.h"

#include <array>

class C1;

struct InterestIncomeInput {
    bool disableInterest = false;     // 103, from FR
    bool disableK4Gain = false;       // 104
    bool disableK10Dividend = false;  // 106
    bool disableK12Dividend = false;  // 107
    bool disableK10AInterest = false; // 108
    bool explicitZero = false;        // box 125 from the explicit zero of 102000041
};

struct InterestExpenseInput {
    bool disableInterest = false;   // 103, from FR
    bool disableK4Loss = false;     // 104
    bool disableK10Interest = false; // 106
    bool explicitZero = false;      // box 125 from the explicit zero of 102000051
};

bool openTravelDialog(CUxForm& page);
// On OK, `explicitZeroBox` holds the state of box 125.
bool openInterestIncomeDialog(CUxForm& page, const InterestIncomeInput& in, bool& explicitZeroBox);
bool openInterestExpenseDialog(CUxForm& page, const InterestExpenseInput& in, bool& explicitZeroBox);
bool openSicknessDialog(CUxForm& page);

// One amount control of a specification dialog and the INK1 field it edits.
struct SpecAmount {
    int controlId;
    int fieldId;
    double value = 0;
    // The value the dialog opened with.
    double initial = 0;
    bool disabled = false;
};

// The common part of the four: amounts preloaded from the page and written back on OK, check boxes.
class CInk1SpecDialog : public CDialog {
public:
    CInk1SpecDialog(kit::gui::Window* owner, int resourceId, std::vector<SpecAmount> amounts);

    int loadFields() override;
    int storeFields() override;
    // The values into INK1 instance 1 of the list, when that instance exists.
    void writeBack(CForm2Dlist* list);

    std::vector<SpecAmount> amounts;
    // Check boxes: control id -> state.
    std::vector<std::pair<int, int>> boxes;
    int boxState(int id) const;
};

class DIRanta : public CInk1SpecDialog {
public:
    explicit DIRanta(kit::gui::Window* owner);
};

class DURanta : public CInk1SpecDialog {
public:
    explicit DURanta(kit::gui::Window* owner);
};

class DSjukEllerAktivitetsersattning : public CInk1SpecDialog {
public:
    explicit DSjukEllerAktivitetsersattning(kit::gui::Window* owner);
};

// Two routes with their company-car boxes (petrol, diesel), which exclude each other per route.
class DReseavdrag : public CInk1SpecDialog {
public:
    explicit DReseavdrag(kit::gui::Window* owner);
    void onCreated() override;
    // The texts of 102000918-921 from the boxes: petrol only when diesel is not marked.
    void writeBoxes(CForm2Dlist* list);
};
