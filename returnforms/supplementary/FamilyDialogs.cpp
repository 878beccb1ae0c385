/*
 * Computes the dialog's amounts once, in the constructor, and keeps them by control id until
 * loadFields puts them in the controls. The person's tax calculation is refreshed before its
 * fields are read, so the amounts match the open return.
 */
#include "returnforms/supplementary/FamilyDialogs.h"

#include "core/AmountMath.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

DreduktionFastighet::DreduktionFastighet(kit::gui::Window* owner, CForm2Dlist& list, int pageThree)
    : CDialog(owner, ResourceId)
{
    // Zeros first, so the dialog has a value for each control even when the calculation form is
    // missing.
    for (int id : {103, 104, 106, 107, 108, 110, 112, 140})
        amounts_[id] = 0;
    // The next-year family form reads next year's tax calculation.
    const bool nextYear = pageThree / 1000 == form::FAMNY;
    const int shift = nextYear ? 10000000 : 0;
    CVtForm probe(&list, 900000, 1);
    if (!probe.formExists(nextYear ? form::SBNE : form::SBCU, 1))
        return;
    const auto& calculate =
        nextYear ? vtFormServices().recalculateNextYearPersonTax : vtFormServices().recalculatePersonTax;
    if (calculate)
        calculate(list);
    // Only ids of form 900 move for next year: 900000049 becomes 910000049, while 310010043 stays.
    auto v = [&](int id) { return probe.getFieldValue(id < 1000000000 && id / 1000000 == 900 ? id + shift : id, 1); };
    amounts_[103] = v(900000049);
    amounts_[104] = v(900000050);
    amounts_[106] = v(900000051);
    amounts_[107] = positivePart(amounts_[103] + amounts_[104] + amounts_[106]);
    amounts_[108] = v(900010011);
    const int page = pageThree * 1000;
    // A value of 4000000 and a share of 50 give 2000000; the cap is 3000000.
    amounts_[110] = minValue(3000000, v(page + 43) * v(page + 40) / 100);
    amounts_[112] = positivePart(amounts_[107] - amounts_[108] - amounts_[110]);
    amounts_[140] = amounts_[112] * 0.15;
}

int DreduktionFastighet::loadFields()
{
    for (const auto& [id, value] : amounts_)
        setField(id, value);
    return CDialog::loadFields();
}
