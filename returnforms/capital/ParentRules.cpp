/*
 * Decides which form a capital form is attached to, depending on the main form of the return. A
 * rule names its child forms and either a fixed parent or, with 0 in that place, a function that
 * looks at the return and chooses. The links can chain: in an INK1 return K4A goes under K4, K4
 * under K1 and K1 under INK1.
 */
#include "returnforms/capital/ParentRules.h"

#include "forms/model/FormNumbers.h"

namespace {

// K2 under K5 or K6 (the user's choice when the return holds both), else under K1.
int k2UnderK5OrK6(ParentChoice& at, int)
{
    const bool k5 = at.exists(form::K5), k6 = at.exists(form::K6);
    // The question is put just when both forms exist. With one of them that one is taken, and with
    // neither the answer is K1, without a test of whether K1 exists.
    if (k5 && k6)
        return at.askYes("Du har skapat både K5 och K6. K2 kan kopplas till båda. Vill du koppla K2 till K5 ? "
                         "(i annat fall kopplas K2 till K6) ")
            ? form::K5
            : form::K6;
    return k5 ? form::K5 : k6 ? form::K6 : form::K1;
}

// BAAHB under the N3B when the return has one, which takes its set-off into its result; else N3A.
int baahbUnderN3bOrN3a(ParentChoice& at, int)
{
    return at.exists(form::N3B) ? form::N3B : form::N3A;
}

int batUnderBsa(ParentChoice& at, int)
{
    return at.exists(form::BSA) ? 0 : form::BSA;
}

// No form occurs twice for the same main form. A new row has to keep to this, so that a form does
// not get two candidate parents.
constexpr ParentRule kRules[] = {
    // INK1
    {"K3, K1, K10, K12 and K10A under INK1", form::INK1, {form::K3, form::K1, form::K10, form::K12, form::K10A},
        form::INK1},
    {"K7, K15A, K5, K6, K8, K9, K15B and K4 under K1", form::INK1,
        {form::K7, form::K15A, form::K5, form::K6, form::K8, form::K9, form::K15B, form::K4}, form::K1},
    {"K4A, K4C, K11 and BAR under K4", form::INK1, {form::K4A, form::K4C, form::K11, form::BAR}, form::K4},
    {"K2 under K5, K6 or K1", form::INK1, {form::K2}, 0, k2UnderK5OrK6},
    {"BAT under BSA", form::INK1, {form::BAT}, 0, batUnderBsa},
    // INK2
    {"K7, K6 and BAA under INK2", form::INK2, {form::K7, form::K6, form::BAA}, form::INK2},
    {"BAAB and BAR under BAA", form::INK2, {form::BAAB, form::BAR}, form::BAA},
    // INK4
    {"K7 under INK4", form::INK4, {form::K7}, form::INK4},
    {"BAAB under BAAHB", form::INK4, {form::BAAB}, form::BAAHB},
    {"BAAHB under N3B or N3A", form::INK4, {form::BAAHB}, 0, baahbUnderN3bOrN3a},
    // INK3
    {"BAA under INK3", form::INK3, {form::BAA}, form::INK3},
    {"BAAB and BAR under BAA of INK3", form::INK3, {form::BAAB, form::BAR}, form::BAA},
    // Other returns
    {"K1, K10 and K12 under INK1 in other returns", parent::OtherMainForms, {form::K1, form::K10, form::K12},
        form::INK1},
    {"K7, K15A, K5, K6, K8, K9, K15B and K4 under K1 in other returns", parent::OtherMainForms,
        {form::K7, form::K15A, form::K5, form::K6, form::K8, form::K9, form::K15B, form::K4}, form::K1},
    {"K4A and K11 under K4 in other returns", parent::OtherMainForms, {form::K4A, form::K11}, form::K4},
    {"BAAB under BAA in other returns", parent::OtherMainForms, {form::BAAB}, form::BAA},
};

} // namespace

ParentRuleTable capitalParentRules()
{
    return kRules;
}
