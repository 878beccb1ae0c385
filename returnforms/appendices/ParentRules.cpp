#include "returnforms/appendices/ParentRules.h"

#include "forms/model/Catalogue.h"

namespace {

// BN1 and BN1J under N1 or N1A: the one the return holds, else the user's choice.
int n1OrN1a(ParentChoice& at, int formNo)
{
    const RWCString code = formNoToCode(formNo);
    return at.either(150, 275,
                     "Du har skapat både N1 och N1A. " + code
                         + " kan kopplas till båda. Vill du koppla BN1 till N1 ? (i annat fall kopplas BN1 till N1A) ",
                     "Vill du koppla " + code + " till N1? I annat fall kopplas den till N1A.");
}

// BSA under K4, or under no form when the setting says so.
int bsaUnderK4(ParentChoice& at, int)
{
    return at.setting("alternativ\\lankaEjBSAtillK4") ? 0 : 225;
}

constexpr ParentRule kRules[] = {
    {"BKB under KB", parent::AnyMainForm, {601}, 600},
    // INK1
    {"BUFS, BUFH, BUFL, BUFI, BUFP, BRN and BLS under INK1", 102, {560, 565, 570, 575, 580, 589, 595}, 102},
    {"BSA under K4", 102, {270}, 0, bsaUnderK4},
    {"BN6 under N6", 102, {585}, 185},
    {"BFU under FR", 102, {613}, 265},
    {"BK10 under K10", 102, {620}, 205},
    {"BN1J and BN1 under N1 or N1A", 102, {640, 645}, 0, n1OrN1a},
    {"ANL, SL and RAL under BOKALK", 102, {670, 680, 690}, 810},
    // INK2
    {"BUFS, BUFH, BUFL, BUFI, BUFP and BLS under INK2", 135, {560, 565, 570, 575, 580, 595}, 135},
    // INK4
    {"BUFS, BUFH, BUFL, BUFI, BUFP and BLS under INK4", 140, {560, 565, 570, 575, 580, 595}, 140},
    // INK3
    {"BUFS, BUFH, BUFL, BUFI, BUFP and BLS under INK3", 190, {560, 565, 570, 575, 580, 595}, 190},
    {"BN6 under N6 of INK3", 190, {585}, 185},
    {"BN1J and BN1 under N1 of INK3", 190, {640, 645}, 150},
    // Other returns
    {"BK10 under K10 in other returns", parent::OtherMainForms, {620}, 205},
    {"BN6 under N6 in other returns", parent::OtherMainForms, {585}, 185},
    {"BN1J and BN1 under N1 in other returns", parent::OtherMainForms, {640, 645}, 150},
    {"RAL under BOKALK in other returns", parent::OtherMainForms, {690}, 810},
};

} // namespace

ParentRuleTable appendixParentRules()
{
    return kRules;
}
