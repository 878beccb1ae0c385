#pragma once
// What the company and foundation returns and BAA take of BAR and K9, for their recomputes.

#include "forms/model/UxForm.h"

struct GainLoss {
    double gain = 0;
    double loss = 0;
};

// The totals 265 (gain) and 266 (loss) of the BAR instances attached to the parent instance whose
// check box is ticked.
GainLoss barTotals(const CUxForm& form, int parentFormNo, int parentInstance, int boxFieldId);
// K9's gains (199000252 + 199005183) and losses (199000254 + 199005184) over the K9 instances
// attached to the parent instance.
GainLoss k9Totals(const CUxForm& form, int parentFormNo, int parentInstance);
