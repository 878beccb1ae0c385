/*
 * Adds up gains and losses over the instances of a form that are attached to the calling main
 * form's current instance. Both functions walk the instances until the number 0 ends the list and
 * skip those that do not belong.
 */
#include "returnforms/main/SecuritiesTakes.h"

#include "forms/model/FormNumbers.h"

CapitalTake takeK9(const CUxForm& f, int mainFormNo)
{
    CapitalTake take;
    for (int n = f.firstInstance(form::K9); n != 0; n = f.nextInstance(form::K9, n)) {
        if (!f.isAttachedTo(mainFormNo, f.getInstance(), form::K9, n))
            continue;
        // Set even when the amounts are 0, so a caller can tell an attached form with zeros from
        // no attached form.
        take.found = true;
        take.gain += f.getFieldValue(199000252, n) + f.getFieldValue(199005183, n);
        take.loss += f.getFieldValue(199000254, n) + f.getFieldValue(199005184, n);
    }
    return take;
}

CapitalTake takeBar(const CUxForm& f, int mainFormNo, int boxFieldId)
{
    CapitalTake take;
    for (int n = f.firstInstance(form::BAR); n != 0; n = f.nextInstance(form::BAR, n)) {
        // The box is chosen by the caller, so different boxes can pick out different BAR
        // instances.
        if (!f.isAttachedTo(mainFormNo, f.getInstance(), form::BAR, n) || !f.isXSet(boxFieldId, n))
            continue;
        take.found = true;
        take.gain += f.getFieldValue(546000265, n);
        take.loss += f.getFieldValue(546000266, n);
    }
    return take;
}
