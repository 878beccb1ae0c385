#pragma once
// What the returns of companies (INK2) and foundations (INK3) take of the currency form K9 and the
// interest-bearing securities form BAR attached to them, in the shape of the property takes.

#include "returnforms/main/CapitalTakes.h"

// K9's gains (199000252 + 199005183) and losses (199000254 + 199005184) over the K9 instances
// attached to the main form's instance (the form's own page instance).
CapitalTake takeK9(const CUxForm& mainForm, int mainFormNo);

// The totals 546000265 (gain) and 546000266 (loss) of the BAR instances attached to the main form's
// instance whose check box is ticked.
CapitalTake takeBar(const CUxForm& mainForm, int mainFormNo, int boxFieldId);
