#include "returnforms/capital/CapitalCollections.h"

#include "forms/model/FormNumbers.h"

GainLoss barTotals(const CUxForm& f, int parentFormNo, int parentInstance, int boxFieldId)
{
    GainLoss t;
    for (int n = f.firstInstance(form::BAR); n != 0; n = f.nextInstance(form::BAR, n)) {
        if (!f.isAttachedTo(parentFormNo, parentInstance, form::BAR, n) || !f.isXSet(boxFieldId, n))
            continue;
        t.gain += f.getFieldValue(546000265, n);
        t.loss += f.getFieldValue(546000266, n);
    }
    return t;
}

GainLoss k9Totals(const CUxForm& f, int parentFormNo, int parentInstance)
{
    GainLoss t;
    for (int n = f.firstInstance(form::K9); n != 0; n = f.nextInstance(form::K9, n)) {
        if (!f.isAttachedTo(parentFormNo, parentInstance, form::K9, n))
            continue;
        t.gain += f.getFieldValue(199000252, n) + f.getFieldValue(199005183, n);
        t.loss += f.getFieldValue(199000254, n) + f.getFieldValue(199005184, n);
    }
    return t;
}
