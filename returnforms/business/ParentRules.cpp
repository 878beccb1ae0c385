#include "returnforms/business/ParentRules.h"

#include "forms/model/Catalogue.h"

namespace {

// N1 or N2: the one the return holds, else the user's choice.
int n1OrN2(ParentChoice& at, int formNo)
{
    const RWCString code = formNoToCode(formNo);
    return at.either(150, 155,
                     "Du har skapat både N1 och N2. " + code + " kan kopplas till båda. Vill du koppla " + code
                         + " till N1 ? (i annat fall kopplas " + code + " till N2) ",
                     "Vill du koppla " + code + " till N1? I annat fall kopplas den till N2.");
}

// N4 of a company: under INK2, or under N3B when the return holds one and the user says so.
int n4OfCompany(ParentChoice& at, int)
{
    if (!at.exists(197))
        return 135;
    return at.askYes("Vill du koppla N4 till SD2? I annat fall kopplas den till N3B.") ? 135 : 197;
}

int n3bOfPartnership(ParentChoice& at, int)
{
    return at.exists(138) ? 138 : 140;
}

int fn6UnderBn6OrN6(ParentChoice& at, int)
{
    return at.exists(585) ? 585 : 185;
}

constexpr ParentRule kRules[] = {
    // INK1
    {"N1, N2, N3A and N7 under INK1", 102, {150, 155, 186, 196}, 102},
    {"RN2 under N2", 102, {156}, 155},
    {"RN2A under N2A", 102, {281}, 280},
    {"N6, N1A and N2A under N1 or N2", 102, {185, 275, 280}, 0, n1OrN2},
    {"FN6 under BN6 or N6", 102, {590}, 0, fn6UnderBn6OrN6},
    // INK2
    {"N7 and N3B under INK2", 135, {186, 197}, 135},
    {"N4 under INK2 or N3B", 135, {250}, 0, n4OfCompany},
    // INK4
    {"N7 under INK4", 140, {186}, 140},
    {"N3B under 4C or INK4", 140, {197}, 0, n3bOfPartnership},
    // INK3
    {"N1, N2, N3A and N7 under INK3", 190, {150, 155, 186, 196}, 190},
    {"RN2 under N2 of INK3", 190, {156}, 155},
    {"RN2A under N2A of INK3", 190, {281}, 280},
    {"N6, N1A and N2A under N1 or N2 of INK3", 190, {185, 275, 280}, 0, n1OrN2},
    {"FN6 under N6 of INK3", 190, {590}, 185},
    // Other returns
    {"N1, N2 and N3A under INK1 in other returns", parent::OtherMainForms, {150, 155, 196}, 102},
    {"RN2 under N2 in other returns", parent::OtherMainForms, {156}, 155},
    {"RN2A under N2A in other returns", parent::OtherMainForms, {281}, 280},
    {"FN6 under N6 in other returns", parent::OtherMainForms, {590}, 185},
};

} // namespace

ParentRuleTable businessParentRules()
{
    return kRules;
}
