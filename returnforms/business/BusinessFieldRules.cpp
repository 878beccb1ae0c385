/*
 * Defines the menu-driven actions for single fields of the business forms and registers them in
 * one call. Each rule pairs a test on page and field with an action that works on the form and
 * instance it was invoked for. The actions end in one of two ways: a field is handed back to
 * automatic calculation, or a computed value is written as if the user had changed the field.
 */
#include "returnforms/business/BusinessFieldRules.h"

#include "forms/model/FieldRules.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/Identifiers.h"
#include "forms/model/VtForm.h"

namespace {

// Hands the field back to the calculation with the value that marks it as computed.
void handBack(CVtForm& form, const FieldRuleTarget& at, int fieldId, double value)
{
    // The qualified call runs the CUxForm handler alone and bypasses the form's own override,
    // whose rules would otherwise react to the marker value.
    form.setFieldValue(fieldId, value, at.instance);
    form.CUxForm::fieldChanged(fieldId);
}

// Here the call is virtual, so the form's own rules run and values that depend on the field
// follow.
void write(CVtForm& form, const FieldRuleTarget& at, int fieldId, double value)
{
    form.setFieldValue(fieldId, value, at.instance);
    form.fieldChanged(fieldId);
}

// The share of the first BPN's interest amount: whole, half, a third or a quarter.
double bpnShare(const CVtForm& form, int choice)
{
    const double factors[] = {1.0, 0.5, 1.0 / 3.0, 0.25};
    // A choice outside 0 to 3 gives 0 and never reads past the array. Choice 2 takes a third, so
    // 9000 becomes 3000.
    const double factor = choice >= 0 && choice <= 3 ? factors[choice] : 0.0;
    return form.getFieldValue(650005039, form.firstInstance(form::BPN)) * factor;
}

constexpr FieldRule kRules[] = {
    {"N2 Automatik 042", FieldRuleKind::Automatik,
     [](int page, int field) { return page == 155005 && field == 155005042; }, nullptr,
     [](CVtForm& f, const FieldRuleTarget& at, int) { handBack(f, at, 155005042, -1.0); }},
    {"N2 Automatik 070", FieldRuleKind::Automatik,
     [](int page, int field) { return page == 155005 && field == 155005070; }, nullptr,
     [](CVtForm& f, const FieldRuleTarget& at, int) {
         // The marker is one more than the absolute value of 055, so it differs from it whatever
         // the sign: -500 gives 501.
         handBack(f, at, 155005070, absValue(f.getFieldValue(155005055, at.instance)) + 1.0);
     }},
    {"N6 Automatik 050 051", FieldRuleKind::Automatik,
     [](int page, int field) { return page == 185000 && (field == 185000050 || field == 185000051); }, nullptr,
     [](CVtForm& f, const FieldRuleTarget& at, int) { handBack(f, at, at.fieldId, -1.0); }},
    {"N6 transfer 071", FieldRuleKind::Transfer,
     [](int page, int field) { return page == 185000 && field == 185000071; },
     [](const CVtForm&, int) { return std::vector<kit::MenuItem>{kit::MenuItem(formcmd::Transfer1, "Hämta övergångspost")}; },
     [](CVtForm& f, const FieldRuleTarget& at, int) {
         f.setFieldValue(185000071, f.getFieldValue(185000031, at.instance), at.instance);
         f.fieldChanged(185000071);
     }},
    {"N1 share of BPN 061", FieldRuleKind::Share,
     [](int page, int field) { return page == 150000 && field == 150000061; }, nullptr,
     [](CVtForm& f, const FieldRuleTarget& at, int choice) { write(f, at, 150000061, bpnShare(f, choice)); }},
    {"N3A share of BPN 026", FieldRuleKind::Share,
     [](int page, int field) { return page == 196000 && field == 196000026; }, nullptr,
     [](CVtForm& f, const FieldRuleTarget& at, int choice) { write(f, at, 196000026, bpnShare(f, choice)); }},
    {"N3B maximal avsättning 022", FieldRuleKind::Share,
     [](int page, int field) { return page == 197000 && field == 197000022; },
     [](const CVtForm&, int) { return std::vector<kit::MenuItem>{kit::MenuItem(13991, "Beräkna maximal avsättning")}; },
     [](CVtForm& f, const FieldRuleTarget& at, int) {
         // A negative base counts as 0, and the fifth is rounded to a whole number: 1003 gives
         // 200.6 and so 201.
         write(f, at, 197000022, roundHalfUp(positivePart(f.getFieldValue(197000013, at.instance)) * 0.2));
     }},
};

} // namespace

// The rules take effect only once this has run.
void installBusinessFieldRules()
{
    registerFieldRules(kRules);
}
