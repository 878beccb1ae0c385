#include "returnforms/supplementary/ParentRules.h"

#include "forms/model/FormNumbers.h"

namespace {

// 4315 under 4314 or 4620: the one the return holds, else the user's choice.
int f4314Or4620(ParentChoice& at, int)
{
    return at.either(form::F4314, form::F4620,
        "Du har skapat både 4314 och 4620. 4315 kan kopplas till båda. Vill du koppla 4315 till 4314 ? "
        "(i annat fall kopplas 4315 till 4620) ",
        "Vill du koppla 4315 till 4314? I annat fall kopplas den till 4620.");
}

constexpr ParentRule kRules[] = {
    // INK1
    {"T2, T1, FR, 3700 and KL under INK1", form::INK1, {form::T2, form::T1, form::FR, form::F3700, form::KL},
        form::INK1},
    {"18A, 18B and 18BE under 3700", form::INK1, {form::F18A, form::F18B, form::F18BE}, form::F3700},
    // INK2
    {"3700, 1830, 1910, 1911, 1980 and 1981 under INK2", form::INK2,
        {form::F3700, form::F1830, form::F1910, form::F1911, form::F1980, form::F1981}, form::INK2},
    {"18A, 18B and 18BE under 3700 of INK2", form::INK2, {form::F18A, form::F18B, form::F18BE}, form::F3700},
    // INK4
    {"2004B, 1830, 1910, 1911, 1980 and 1981 under INK4", form::INK4,
        {form::F2004B, form::F1830, form::F1910, form::F1911, form::F1980, form::F1981}, form::INK4},
    // Preliminary return
    {"4314, 4302, 4620, 4301, 4893 and 4303 under the preliminary return", form::BOLVARN,
        {form::F4314, form::F4302, form::F4620, form::F4301, form::F4893, form::F4303}, form::BOLVARN},
    {"4315 under 4314 or 4620", form::BOLVARN, {form::F4315}, 0, f4314Or4620},
    {"BN and BNM under 4314", form::BOLVARN, {form::BN, form::BNM}, form::F4314},
    // Other returns
    {"T2 and T1 under INK1 in other returns", parent::OtherMainForms, {form::T2, form::T1}, form::INK1},
    {"18A, 18B and 18BE under 3700 in other returns", parent::OtherMainForms, {form::F18A, form::F18B, form::F18BE},
        form::F3700},
    {"4314, 4302, 4620, 4301, 4893 and 4303 under the preliminary return in other returns", parent::OtherMainForms,
        {form::F4314, form::F4302, form::F4620, form::F4301, form::F4893, form::F4303}, form::BOLVARN},
    {"4315 under 4314 or 4620 in other returns", parent::OtherMainForms, {form::F4315}, 0, f4314Or4620},
    {"BN and BNM under 4314 in other returns", parent::OtherMainForms, {form::BN, form::BNM}, form::F4314},
};

} // namespace

ParentRuleTable supplementaryParentRules()
{
    return kRules;
}
