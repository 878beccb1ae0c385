/*
 * Sums the gains and losses of the attached K6 and K7 instances and writes the sums into a company
 * or foundation return. The INK2 writer collects for itself, while the INK3 writer gets a finished
 * take, so its caller must collect first. Losses are added as stored and subtracted or totalled
 * later, so they count as positive amounts.
 */
#include "returnforms/main/CapitalTakes.h"

#include "forms/model/FormNumbers.h"

namespace {

constexpr int kK6Result = 195000030;
constexpr int kK6Gain = 195005094;
constexpr int kK6Loss = 195005095;
constexpr int kK7Amounts[] = {115000006, 115000010, 115000014, 115000018};
constexpr int kK7Result = 115000020;
constexpr int kK7Gain = 115000044;
constexpr int kK7Loss = 115000048;

constexpr int kInk2PropertySales = 135005952;
constexpr int kInk3Gain = 190005018;
constexpr int kInk3Typed = 190005022;
constexpr int kInk3Loss = 190005024;

} // namespace

CapitalTake takeK6AndK7(const CUxForm& f, int mainFormNo)
{
    CapitalTake take;
    const int own = f.getInstance();
    for (int n = f.firstInstance(form::K6); n != 0; n = f.nextInstance(form::K6, n)) {
        if (!f.isAttachedTo(mainFormNo, own, form::K6, n))
            continue;
        take.found = true;
        if (f.getFieldValue(kK6Result, n) < 0.0)
            take.loss += f.getFieldValue(kK6Loss, n);
        else
            take.gain += f.getFieldValue(kK6Gain, n);
    }
    for (int n = f.firstInstance(form::K7); n != 0; n = f.nextInstance(form::K7, n)) {
        if (!f.isAttachedTo(mainFormNo, own, form::K7, n))
            continue;
        take.found = true;
        // An instance with none of its four amounts filled still counts as found, so the target
        // fields are greyed, but it adds to neither sum.
        bool filled = false;
        for (int id : kK7Amounts)
            filled = filled || f.getFieldValue(id, n) != 0.0;
        if (!filled)
            continue;
        if (f.getFieldValue(kK7Result, n) < 0.0)
            take.loss += f.getFieldValue(kK7Loss, n);
        else
            take.gain += f.getFieldValue(kK7Gain, n);
    }
    return take;
}

void collectK6AndK7IntoINK2(CVtForm& ink2)
{
    const CapitalTake take = takeK6AndK7(ink2, form::INK2);
    if (!take.found)
        return;
    ink2.setFieldEnabled(kInk2PropertySales, 0);
    ink2.setFieldValue(kInk2PropertySales, take.gain - take.loss);
}

void writeINK3CapitalTotals(CVtForm& ink3, const CapitalTake& take)
{
    // The typed loss is read from its own field, so repeated runs do not pile up: typed 50 and a
    // collected loss of 30 give 80 each time.
    const double typed = ink3.getFieldValue(kInk3Typed);
    if (!take.found) {
        ink3.setFieldValue(kInk3Loss, typed);
        return;
    }
    ink3.setFieldsEnabled(0, {kInk3Gain, kInk3Loss});
    ink3.setFieldValue(kInk3Gain, take.gain);
    ink3.setFieldValue(kInk3Loss, typed + take.loss);
}
