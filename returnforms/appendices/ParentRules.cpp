/*
 * Decides which form each calculation appendix is filed under, as a table that depends on the main
 * form of the return. Most rows name one fixed parent. The two rows with 0 in that place carry a
 * function instead, which asks the user or reads a setting when the parent is needed. The table
 * does no work itself; it is handed out through one accessor.
 */
#include "returnforms/appendices/ParentRules.h"

#include "forms/model/Catalogue.h"
#include "forms/model/FormNumbers.h"

namespace {

// BN1 and BN1J under N1 or N1A: the one the return holds, else the user's choice.
int n1OrN1a(ParentChoice& at, int formNo)
{
    const RWCString code = formNoToCode(formNo);
    return at.either(form::N1, form::N1A,
        "Du har skapat både N1 och N1A. " + code
            + " kan kopplas till båda. Vill du koppla BN1 till N1 ? (i annat fall kopplas BN1 till N1A) ",
        "Vill du koppla " + code + " till N1? I annat fall kopplas den till N1A.");
}

// BSA under K4, or under no form when the setting says so.
int bsaUnderK4(ParentChoice& at, int)
{
    // A result of 0 leaves BSA without a parent, so turning the setting on detaches it from K4.
    return at.setting("alternativ\\lankaEjBSAtillK4") ? 0 : form::K4;
}

// Each row gives a label, the main form it applies to, the appendix forms, the fixed parent and,
// where that is 0, the deciding function. The same appendix may recur under different main forms:
// BN6 goes under N6 in INK1, INK3 and the other returns, in a row for each.
constexpr ParentRule kRules[] = {
    {"BKB under KB", parent::AnyMainForm, {form::BKB}, form::KB},
    // INK1
    {"BUFS, BUFH, BUFL, BUFI, BUFP, BRN and BLS under INK1", form::INK1,
        {form::BUFS, form::BUFH, form::BUFL, form::BUFI, form::BUFP, form::BRN, form::BLS}, form::INK1},
    {"BSA under K4", form::INK1, {form::BSA}, 0, bsaUnderK4},
    {"BN6 under N6", form::INK1, {form::BN6}, form::N6},
    {"BFU under FR", form::INK1, {form::BFU}, form::FR},
    {"BK10 under K10", form::INK1, {form::BK10}, form::K10},
    {"BN1J and BN1 under N1 or N1A", form::INK1, {form::BN1J, form::BN1}, 0, n1OrN1a},
    {"ANL, SL and RAL under BOKALK", form::INK1, {form::ANL, form::SL, form::RAL}, form::BOKALK},
    // INK2
    {"BUFS, BUFH, BUFL, BUFI, BUFP and BLS under INK2", form::INK2,
        {form::BUFS, form::BUFH, form::BUFL, form::BUFI, form::BUFP, form::BLS}, form::INK2},
    // INK4
    {"BUFS, BUFH, BUFL, BUFI, BUFP and BLS under INK4", form::INK4,
        {form::BUFS, form::BUFH, form::BUFL, form::BUFI, form::BUFP, form::BLS}, form::INK4},
    // INK3
    {"BUFS, BUFH, BUFL, BUFI, BUFP and BLS under INK3", form::INK3,
        {form::BUFS, form::BUFH, form::BUFL, form::BUFI, form::BUFP, form::BLS}, form::INK3},
    {"BN6 under N6 of INK3", form::INK3, {form::BN6}, form::N6},
    {"BN1J and BN1 under N1 of INK3", form::INK3, {form::BN1J, form::BN1}, form::N1},
    // Other returns
    {"BK10 under K10 in other returns", parent::OtherMainForms, {form::BK10}, form::K10},
    {"BN6 under N6 in other returns", parent::OtherMainForms, {form::BN6}, form::N6},
    {"BN1J and BN1 under N1 in other returns", parent::OtherMainForms, {form::BN1J, form::BN1}, form::N1},
    {"RAL under BOKALK in other returns", parent::OtherMainForms, {form::RAL}, form::BOKALK},
};

} // namespace

ParentRuleTable appendixParentRules()
{
    return kRules;
}
