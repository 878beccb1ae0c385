// The foreign-tax, seafaring, preliminary-tax, supplementary-payment and tax-reduction dialogs of the
// person's calculation.
#include "tax/pages/PersonTaxDialogs.h"

#include "forms/model/VtForm.h"

#include <algorithm>

namespace taxdialogs {

namespace {

// The return holds the form (its first instance).
bool hasForm(const CVtForm& p, int formNo)
{
    // A first instance of 0 or less counts as no form, and formExists is then not asked.
    const int first = p.firstInstance(formNo);
    return first > 0 && p.formExists(formNo, first);
}

} // namespace

// ---- Avräkning utländsk skatt

DSBUtl::DSBUtl(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 17, 2004,
                       {{138, 22}, {139, 23}, {130, 31}, {140, 24}, {177, 25}, {178, 26}, {104, 27}, {111, 30},
                        {125, 28}, {112, 29}, {204, 101, BindKind::Radio}, {205, 102, BindKind::Radio}})
{
}

DSBUtl::~DSBUtl() = default;

void DSBUtl::onCreated()
{
    // Selecting one method clears the other.
    methods_ = std::make_unique<kit::gui::zRadioController>(this, 204, 205, &method_);
    // The radio controller is created before the base class's onCreated, whereas the other dialogs
    // here call the base first. Keep this order when adding steps.
    CPersonTaxDialog::onCreated();
    onButton(141, [this] { openSubDialog<DSBUtlManBelopp>(747, 746); });
}

DSBUtlManBelopp::DSBUtlManBelopp(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 24, 0, {{114, 1}, {115, 2}})
{
}

// ---- Sjöinkomstavdrag

DSBSjoInkomst::DSBSjoInkomst(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 18, 585,
                       {{114, 1}, {115, 2}, {116, 3}, {145, 201, BindKind::Check}, {185, 202, BindKind::Check},
                        {186, 203, BindKind::Check}, {209, 204, BindKind::Check}})
{
}

// Keeps boxes 185 and 186 opposite in both directions: marking one clears the other, and clearing
// one marks the other. After a check of either, exactly one is marked.
void DSBSjoInkomst::checkControl(int id)
{
    if (id == 185)
        setField(186, getCField(185) ? 0 : 1);
    else if (id == 186)
        setField(185, getCField(186) ? 0 : 1);
}

// ---- Skatteavdrag (Preliminär skatt) and Kompletteringsbetalning

DSBPreliminarSkatt::DSBPreliminarSkatt(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 13, 1065, {{138, 22}, {139, 23}, {140, 24}})
{
}

void DSBPreliminarSkatt::afterLoad(CVtForm& p)
{
    // The three amounts can be edited only while manual entry is marked in the return. Otherwise
    // they are just shown, and the focus goes to OK since no amount can take input.
    const bool manual = p.isXSet(manualEntryField(nextYear()), 1) != 0;
    for (int id : {138, 139, 140})
        enableControl(id, manual);
    if (!manual)
        focusOk();
}

DSBFyllnadsinbetalning::DSBFyllnadsinbetalning(kit::gui::Window* owner, int resourceId, CForm2Dlist& list,
                                               bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 9, 1061, {{138, 22}, {139, 23}, {140, 24}})
{
}

// ---- Skattereduktion

namespace {

// Control ids shared by the bindings, the calculation in checkControl and the locking in
// afterLoad.
constexpr int kStormVolume = 126, kStormGrowth = 127, kStormReduction = 128;

std::vector<Binding> reductionBindings(bool nextYear)
{
    std::vector<Binding> b = {{115, 2},  {108, 10}, {107, 11}, {138, 22}, {140, 24}, {178, 26}, {125, 28},
                              {111, 30}, {130, 31}, {131, 32}, {153, 33}, {103, 34}, {134, 38}, {135, 39},
                              {136, 40}, {137, 41}, {157, 42}, {191, 43}, {190, 44}, {183, 45}};
    // The two installation boxes belong to this year only. Control 188 is bound in both years, but
    // next year it holds the working income, as afterLoad's locking shows.
    if (!nextYear) {
        b.push_back({145, 46, BindKind::Check});
        b.push_back({185, 47, BindKind::Check});
    }
    for (Binding r : {Binding{188, 48}, Binding{189, 49}, Binding{194, 51}, Binding{193, 52},
                      Binding{kStormVolume, 57}, Binding{kStormGrowth, 58}, Binding{kStormReduction, 59}})
        b.push_back(r);
    return b;
}

} // namespace

DSBSkattereduktion::DSBSkattereduktion(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 14, 1066, reductionBindings(nextYear))
{
}

void DSBSkattereduktion::onCreated()
{
    CPersonTaxDialog::onCreated();
    if (!nextYear()) {
        // The two installations exclude each other; each click stores, recalculates and reloads.
        for (auto [box, other] : {std::pair{145, 185}, std::pair{185, 145}})
            if (auto* c = dynamic_cast<kit::gui::zCheckBox*>(control(box)))
                c->setClickHandler([this, box, other](kit::gui::zCheckBox* clicked) {
                    // Clearing a box leaves the other alone, so neither installation may be
                    // chosen. That differs from the boxes in DSBSjoInkomst, where one takes over
                    // from the other.
                    if (clicked->isChecked())
                        setField(other, 0);
                    validateField(box);
                    return 0;
                });
    }
    onButton(141, [this] { closeForSpecification(propertySpec_); });
    onButton(192, [this] { closeForSpecification(wealthSpec_); });
}

// Closes the dialog as OK does, instead of opening a dialog on top of it. The flag is a member
// passed by reference and is set first, so it already tells which specification was asked for when
// the dialog ends.
void DSBSkattereduktion::closeForSpecification(bool& flag)
{
    // The values were stored when their control lost the focus to the button.
    flag = true;
    CDialog::okAction();
}

void DSBSkattereduktion::checkControl(int id)
{
    // Growth below 200 counts as 200. Volume 500 with growth 150 gives 50 * 300 = 15000, with
    // growth 300 it gives 10000, and volume 180 gives 0. An amount typed in 128 stays until one of
    // the two is checked again.
    if (id == kStormVolume || id == kStormGrowth)
        setField(kStormReduction, 50.0 * std::max(0.0, getField(kStormVolume) - std::max(getField(kStormGrowth), 200.0)));
}

void DSBSkattereduktion::afterLoad(CVtForm& p)
{
    const bool manual = p.isXSet(manualEntryField(nextYear()), 1) != 0;
    if (!nextYear()) {
        // An application for the installations' reduction (form 418) supplies them.
        if (hasForm(p, 418))
            for (int id : {188, 189, 145, 185})
                enableControl(id, false);
    } else {
        // The preliminary return (410) or an application for changed deduction (411) supply the
        // working income.
        enableControl(188, manual || !(hasForm(p, 410) || hasForm(p, 411)));
    }
    // Manual entry outweighs the storm application (form 356) and unlocks its three controls. The
    // lock for form 418 above has no such exception.
    const bool stormApplication = hasForm(p, 356) && !manual;
    for (int id : {kStormVolume, kStormGrowth, kStormReduction})
        enableControl(id, !stormApplication);
    // Control 195 has no binding and repeats field 59, the one bound to kStormReduction, so it
    // follows a new value only at the next load.
    setField(195, p.getFieldValue(fieldId(59)));
    enableControl(134, manual);
    enableControl(136, manual);
    // Control 190 depends on manual entry this year only; the move of the focus to OK is for next
    // year only.
    if (!nextYear())
        enableControl(190, manual);
    else if (!manual)
        focusOk();
}

} // namespace taxdialogs
