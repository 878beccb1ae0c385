#include "returnforms/capital/ParentRules.h"

namespace {

// K2 under K5 or K6 (the user's choice when the return holds both), else under K1.
int k2UnderK5OrK6(ParentChoice& at, int)
{
    const bool k5 = at.exists(180), k6 = at.exists(195);
    if (k5 && k6)
        return at.askYes("Du har skapat både K5 och K6. K2 kan kopplas till båda. Vill du koppla K2 till K5 ? "
                         "(i annat fall kopplas K2 till K6) ")
            ? 180
            : 195;
    return k5 ? 180 : k6 ? 195 : 160;
}

int batUnderBsa(ParentChoice& at, int)
{
    return at.exists(270) ? 0 : 270;
}

constexpr ParentRule kRules[] = {
    // INK1
    {"K3, K1, K10, K12 and K10A under INK1", 102, {110, 160, 205, 206, 207}, 102},
    {"K7, K15A, K5, K6, K8, K9, K15B and K4 under K1", 102, {115, 120, 180, 195, 198, 199, 210, 225}, 160},
    {"K4A, K4C, K11 and BAR under K4", 102, {215, 227, 230, 546}, 225},
    {"K2 under K5, K6 or K1", 102, {240}, 0, k2UnderK5OrK6},
    {"BAT under BSA", 102, {272}, 0, batUnderBsa},
    // INK2
    {"K7, K6 and BAA under INK2", 135, {115, 195, 545}, 135},
    {"BAAB under BAA", 135, {547}, 545},
    // INK4
    {"K7 under INK4", 140, {115}, 140},
    {"BAAB under BAAHB", 140, {547}, 548},
    {"BAAHB under N3A", 140, {548}, 196},
    // INK3
    {"BAA under INK3", 190, {545}, 190},
    {"BAAB under BAA of INK3", 190, {547}, 545},
    // Other returns
    {"K1, K10 and K12 under INK1 in other returns", parent::OtherMainForms, {160, 205, 206}, 102},
    {"K7, K15A, K5, K6, K8, K9, K15B and K4 under K1 in other returns", parent::OtherMainForms,
     {115, 120, 180, 195, 198, 199, 210, 225}, 160},
    {"K4A and K11 under K4 in other returns", parent::OtherMainForms, {215, 230}, 225},
    {"BAAB under BAA in other returns", parent::OtherMainForms, {547}, 545},
};

} // namespace

ParentRuleTable capitalParentRules()
{
    return kRules;
}
