#pragma once
// What the returns of companies (INK2) and foundations (INK3) take of the property sales attached to
// them: the flat sales K6 by the sign of their result 195000030 (page-2 gain 195005094 or loss
// 195005095), and the business-property sales K7, whose main-form gain 115000044 or loss 115000048
// counts by the sign of 115000020 when one of their amounts 006, 010, 014 or 018 is filled.

#include "forms/model/VtForm.h"

struct CapitalTake {
    // Some K6 or K7 is attached.
    bool found = false;
    double gain = 0.0;
    double loss = 0.0;
};

// Over the K6 and K7 instances attached to the main form's instance (the form's own page instance).
CapitalTake takeK6AndK7(const CUxForm& mainForm, int mainFormNo);

// INK2 page 2: with a K6 or K7 attached, 135005952 = gain − loss and greyed; otherwise left alone.
void collectK6AndK7IntoINK2(CVtForm& ink2);

// INK3 page 2 from what the foundation's attachments give: with something found 190005018 = the
// gain and 190005024 = 190005022 + the loss, both greyed; otherwise 190005024 = 190005022.
void writeINK3CapitalTotals(CVtForm& ink3, const CapitalTake& take);
