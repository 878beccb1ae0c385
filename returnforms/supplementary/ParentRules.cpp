#include "returnforms/supplementary/ParentRules.h"

namespace {

// 4315 under 4314 or 4620: the one the return holds, else the user's choice.
int f4314Or4620(ParentChoice& at, int)
{
    return at.either(410, 412,
                     "Du har skapat både 4314 och 4620. 4315 kan kopplas till båda. Vill du koppla 4315 till 4314 ? "
                     "(i annat fall kopplas 4315 till 4620) ",
                     "Vill du koppla 4315 till 4314? I annat fall kopplas den till 4620.");
}

constexpr ParentRule kRules[] = {
    // INK1
    {"T2, T1, FR, 3700 and KL under INK1", 102, {220, 235, 265, 355, 535}, 102},
    {"18A, 18B and 18BE under 3700", 102, {351, 352, 353}, 355},
    // INK2
    {"3700, 1830, 1910, 1911, 1980 and 1981 under INK2", 135, {355, 505, 510, 515, 520, 525}, 135},
    {"18A, 18B and 18BE under 3700 of INK2", 135, {351, 352, 353}, 355},
    // INK4
    {"2004B, 1830, 1910, 1911, 1980 and 1981 under INK4", 140, {145, 505, 510, 515, 520, 525}, 140},
    // Preliminary return
    {"4314, 4302, 4620, 4301, 4893 and 4303 under the preliminary return", 390, {410, 411, 412, 415, 416, 417},
     390},
    {"4315 under 4314 or 4620", 390, {414}, 0, f4314Or4620},
    {"BN and BNM under 4314", 390, {661, 662}, 410},
    // Other returns
    {"T2 and T1 under INK1 in other returns", parent::OtherMainForms, {220, 235}, 102},
    {"18A, 18B and 18BE under 3700 in other returns", parent::OtherMainForms, {351, 352, 353}, 355},
    {"4314, 4302, 4620, 4301, 4893 and 4303 under the preliminary return in other returns",
     parent::OtherMainForms, {410, 411, 412, 415, 416, 417}, 390},
    {"4315 under 4314 or 4620 in other returns", parent::OtherMainForms, {414}, 0, f4314Or4620},
    {"BN and BNM under 4314 in other returns", parent::OtherMainForms, {661, 662}, 410},
};

} // namespace

ParentRuleTable supplementaryParentRules()
{
    return kRules;
}
