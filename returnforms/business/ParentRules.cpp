/*
 * Tells which form a business form is attached to, depending on the main form of the return. Most
 * rows name a fixed parent; the others call a small function that looks at which forms the return
 * holds and, for some forms, puts a question to the user. The accessor at the end hands out the
 * whole table.
 */
#include "returnforms/business/ParentRules.h"

#include "forms/model/Catalogue.h"
#include "forms/model/FormNumbers.h"

namespace {

// N1 or N2: the one the return holds, else the user's choice.
int n1OrN2(ParentChoice& at, int formNo)
{
    // The code goes into both question texts, so one function serves N6, N1A and N2A.
    const RWCString code = formNoToCode(formNo);
    return at.either(form::N1, form::N2,
        "Du har skapat både N1 och N2. " + code + " kan kopplas till båda. Vill du koppla " + code
            + " till N1 ? (i annat fall kopplas " + code + " till N2) ",
        "Vill du koppla " + code + " till N1? I annat fall kopplas den till N2.");
}

// N4 of a company: under INK2, or under N3B when the return holds one and the user says so.
int n4OfCompany(ParentChoice& at, int)
{
    // Without an N3B there is nothing to choose, so the user is not asked. With one, yes gives
    // INK2 and no gives N3B.
    if (!at.exists(form::N3B))
        return form::INK2;
    return at.askYes("Vill du koppla N4 till SD2? I annat fall kopplas den till N3B.") ? form::INK2 : form::N3B;
}

int n3bOfPartnership(ParentChoice& at, int)
{
    // Decided without a question: a 4C in the return takes precedence over INK4.
    return at.exists(form::F4C) ? form::F4C : form::INK4;
}

int fn6UnderBn6OrN6(ParentChoice& at, int)
{
    // A BN6 wins as soon as the return holds one, even when an N6 is there too.
    return at.exists(form::BN6) ? form::BN6 : form::N6;
}

// A row holds either a parent form, or 0 followed by the function that picks one. FN6 shows the
// difference: under INK1 the function is called, while INK3 and the other returns fix N6, so a BN6
// has no influence there.
constexpr ParentRule kRules[] = {
    // INK1
    {"N1, N2, N3A and N7 under INK1", form::INK1, {form::N1, form::N2, form::N7, form::N3A}, form::INK1},
    {"RN2 under N2", form::INK1, {form::RN2}, form::N2},
    {"RN2A under N2A", form::INK1, {form::RN2A}, form::N2A},
    {"N6, N1A and N2A under N1 or N2", form::INK1, {form::N6, form::N1A, form::N2A}, 0, n1OrN2},
    {"FN6 under BN6 or N6", form::INK1, {form::FN6}, 0, fn6UnderBn6OrN6},
    // INK2
    {"N7 and N3B under INK2", form::INK2, {form::N7, form::N3B}, form::INK2},
    {"N4 under INK2 or N3B", form::INK2, {form::N4}, 0, n4OfCompany},
    // INK4
    {"N7 under INK4", form::INK4, {form::N7}, form::INK4},
    {"N3B under 4C or INK4", form::INK4, {form::N3B}, 0, n3bOfPartnership},
    // INK3
    {"N1, N2, N3A and N7 under INK3", form::INK3, {form::N1, form::N2, form::N7, form::N3A}, form::INK3},
    {"RN2 under N2 of INK3", form::INK3, {form::RN2}, form::N2},
    {"RN2A under N2A of INK3", form::INK3, {form::RN2A}, form::N2A},
    {"N6, N1A and N2A under N1 or N2 of INK3", form::INK3, {form::N6, form::N1A, form::N2A}, 0, n1OrN2},
    {"FN6 under N6 of INK3", form::INK3, {form::FN6}, form::N6},
    // Other returns
    {"N1, N2 and N3A under INK1 in other returns", parent::OtherMainForms, {form::N1, form::N2, form::N3A}, form::INK1},
    {"RN2 under N2 in other returns", parent::OtherMainForms, {form::RN2}, form::N2},
    {"RN2A under N2A in other returns", parent::OtherMainForms, {form::RN2A}, form::N2A},
    {"FN6 under N6 in other returns", parent::OtherMainForms, {form::FN6}, form::N6},
};

} // namespace

ParentRuleTable businessParentRules()
{
    return kRules;
}
