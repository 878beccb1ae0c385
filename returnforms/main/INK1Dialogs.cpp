/*
 * Runs the dialogs that split up amounts on page 1 of INK1. Each opener preloads the dialog's
 * amounts from the page, sets boxes and greyed fields where the dialog has them, and runs it
 * modally. loadFields and storeFields move the values between these lists and the controls. Only
 * an accepted dialog is written back, to instance 1 of the return; a cancelled one leaves the
 * return unchanged and gives false.
 */
#include "returnforms/main/INK1Dialogs.h"

#include "returnforms/main/INK1.h"

using ink1::p1;

namespace {

// Control ids are local to a dialog: the two interest dialogs use 125 for this box, while
// DReseavdrag uses 125 for a petrol box.
constexpr int kExplicitZeroBox = 125;

// The values of the amounts from the page's own instance.
void preload(std::vector<SpecAmount>& amounts, const CUxForm& page)
{
    // Both copies start equal, so that writeBack can tell an edited amount from an untouched one.
    for (SpecAmount& a : amounts)
        a.value = a.initial = page.getFieldValue(a.fieldId);
}

} // namespace

CInk1SpecDialog::CInk1SpecDialog(kit::gui::Window* owner, int resourceId, std::vector<SpecAmount> a)
    : CDialog(owner, resourceId), amounts(std::move(a))
{
}

int CInk1SpecDialog::loadFields()
{
    CDialog::loadFields();
    for (const SpecAmount& a : amounts) {
        setField(a.controlId, a.value);
        if (a.disabled)
            if (kit::gui::zControl* c = control(a.controlId))
                c->enable(false);
    }
    for (const auto& [id, state] : boxes)
        setField(id, state);
    return 1;
}

int CInk1SpecDialog::storeFields()
{
    for (SpecAmount& a : amounts)
        a.value = getField(a.controlId);
    for (auto& [id, state] : boxes)
        state = getCField(id);
    return CDialog::storeFields();
}

int CInk1SpecDialog::boxState(int id) const
{
    for (const auto& [boxId, state] : boxes)
        if (boxId == id)
            return state;
    return 0;
}

void CInk1SpecDialog::writeBack(CForm2Dlist* list)
{
    CUxForm ink1(list, ink1::Page1, 1);
    if (!ink1.formExists(ink1::FormNo, 1))
        return;
    // All amounts are written, but only an enabled one that differs from its start value is
    // flagged as entered by the user. A start value of 100 left at 100 gets no flag; changed to
    // 120 it does.
    for (const SpecAmount& a : amounts) {
        ink1.setFieldValue(a.fieldId, a.value, 1);
        if (!a.disabled && a.value != a.initial)
            ink1.setUserEnteredOfInstance(a.fieldId, 1, 1);
    }
}

DIRanta::DIRanta(kit::gui::Window* owner)
    : CInk1SpecDialog(owner, 644,
                      {{103, p1(907)}, {108, p1(909)}, {104, p1(904)}, {106, p1(902)}, {107, p1(906)}})
{
    boxes = {{kExplicitZeroBox, 0}};
}

DURanta::DURanta(kit::gui::Window* owner)
    : CInk1SpecDialog(owner, 646, {{103, p1(917)}, {106, p1(922)}, {104, p1(912)}})
{
    boxes = {{kExplicitZeroBox, 0}};
}

DSjukEllerAktivitetsersattning::DSjukEllerAktivitetsersattning(kit::gui::Window* owner)
    : CInk1SpecDialog(owner, 649, {{103, p1(981)}})
{
}

namespace {

// Route boxes: (petrol box, diesel box, petrol field, diesel field).
struct RouteBoxes {
    int petrolBox, dieselBox, petrolField, dieselField;
};
constexpr RouteBoxes kRoutes[] = {{125, 180, p1(918), p1(919)}, {139, 138, p1(920), p1(921)}};

} // namespace

DReseavdrag::DReseavdrag(kit::gui::Window* owner)
    : CInk1SpecDialog(owner, 645,
                      {{103, p1(36)}, {104, p1(37)}, {108, p1(38)}, {110, p1(39)}, {106, p1(136)}, {107, p1(137)}})
{
    boxes = {{125, 0}, {180, 0}, {139, 0}, {138, 0}};
}

void DReseavdrag::onCreated()
{
    CInk1SpecDialog::onCreated();
    for (const RouteBoxes& r : kRoutes) {
        for (auto [box, other] : {std::pair{r.petrolBox, r.dieselBox}, std::pair{r.dieselBox, r.petrolBox}}) {
            if (auto* c = dynamic_cast<kit::gui::zCheckBox*>(control(box))) {
                // The lambda needs a plain local here, because a structured binding cannot be
                // captured before C++20.
                const int partner = other;
                c->setClickHandler([this, partner](kit::gui::zCheckBox* clicked) {
                    // Marking one fuel clears the other, while unmarking does nothing, so a route
                    // may have neither box marked.
                    if (clicked->isChecked())
                        if (auto* p = dynamic_cast<kit::gui::zCheckBox*>(control(partner)))
                            p->setChecked(false);
                    return 0;
                });
            }
        }
    }
}

void DReseavdrag::writeBoxes(CForm2Dlist* list)
{
    CUxForm ink1(list, ink1::Page1, 1);
    if (!ink1.formExists(ink1::FormNo, 1))
        return;
    for (const RouteBoxes& r : kRoutes) {
        // Diesel wins if both boxes are marked, so at most one field per route gets "X". The other
        // is emptied, which also removes an earlier mark.
        const bool diesel = boxState(r.dieselBox) != 0;
        ink1.setFieldText(r.petrolField, boxState(r.petrolBox) != 0 && !diesel ? "X" : "", 1);
        ink1.setFieldText(r.dieselField, diesel ? "X" : "", 1);
    }
}

// ---- openers ----

bool openTravelDialog(CUxForm& page)
{
    DReseavdrag d(nullptr);
    preload(d.amounts, page);
    // A route with both boxes in the return shows only diesel marked.
    const bool petrol1 = page.isXSet(p1(918)) && !page.isXSet(p1(919));
    const bool petrol2 = page.isXSet(p1(920)) && !page.isXSet(p1(921));
    d.boxes = {{125, petrol1}, {180, page.isXSet(p1(919))}, {139, petrol2}, {138, page.isXSet(p1(921))}};
    if (!kit::gateway().runModal(d))
        return false;
    d.writeBack(page.getFormList());
    d.writeBoxes(page.getFormList());
    return true;
}

bool openInterestIncomeDialog(CUxForm& page, const InterestIncomeInput& in, bool& explicitZeroBox)
{
    DIRanta d(nullptr);
    preload(d.amounts, page);
    // Matched by position with the amounts in DIRanta's constructor, so the order must be changed
    // in both places together; otherwise the wrong field is greyed and its edits lose the
    // user-entered flag.
    const bool disabled[] = {in.disableInterest, in.disableK10AInterest, in.disableK4Gain, in.disableK10Dividend,
                             in.disableK12Dividend};
    for (std::size_t k = 0; k < d.amounts.size(); ++k)
        d.amounts[k].disabled = disabled[k];
    d.boxes = {{kExplicitZeroBox, in.explicitZero ? 1 : 0}};
    if (!kit::gateway().runModal(d))
        return false;
    d.writeBack(page.getFormList());
    // Set only after acceptance; on cancel the caller's value stays.
    explicitZeroBox = d.boxState(kExplicitZeroBox) != 0;
    return true;
}

bool openInterestExpenseDialog(CUxForm& page, const InterestExpenseInput& in, bool& explicitZeroBox)
{
    DURanta d(nullptr);
    preload(d.amounts, page);
    // These three follow the order of the amounts in DURanta's constructor: 917, 922, 912.
    const bool disabled[] = {in.disableInterest, in.disableK10Interest, in.disableK4Loss};
    for (std::size_t k = 0; k < d.amounts.size(); ++k)
        d.amounts[k].disabled = disabled[k];
    d.boxes = {{kExplicitZeroBox, in.explicitZero ? 1 : 0}};
    if (!kit::gateway().runModal(d))
        return false;
    d.writeBack(page.getFormList());
    explicitZeroBox = d.boxState(kExplicitZeroBox) != 0;
    return true;
}

bool openSicknessDialog(CUxForm& page)
{
    // This dialog has no boxes and no greyed amount, so writeBack alone stores its result.
    DSjukEllerAktivitetsersattning d(nullptr);
    preload(d.amounts, page);
    if (!kit::gateway().runModal(d))
        return false;
    d.writeBack(page.getFormList());
    return true;
}
