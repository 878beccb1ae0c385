#pragma once
// What N1 and N1A take of the calculation appendices BN1 and BN1J attached to them: each source
// summed over the attached BN1 instances and then the BN1J instances into its target on the form's
// page 1, and the four marks that make an empty sum show an explicit 0. The link fields to BN1 are
// shared as well.

#include "forms/model/FormLinks.h"
#include "forms/model/FormNumbers.h"

class CVtForm;

namespace appendixsums {

// Set when an attached BN1 or BN1J holds a value in one of the two page-1 sources of the target
// (030: 015, 016; 031: 018, 019; 040: 024, 025; 035: 021, 022).
struct Marks {
    int& m030;
    int& m031;
    int& m040;
    int& m035;
};

// Runs when a BN1 or BN1J is attached to the form's instance; otherwise nothing changes. The marks
// are worked out afresh from the appendices as they stand. field029Target: where BN1 field 029 goes
// (N1 page 2 071), 0 for nowhere.
void collect(CVtForm& form, int ownFormNo, int page1Id, int field029Target, Marks marks);

// A link field to BN1: a click opens the BN1 with this page's instance number or a new one, the menu
// lists the BN1 attached here and offers "Skapa blankett BN1".
constexpr formlink::LinkEntry bn1Link(int fieldId, int target)
{
    return {.fieldId = fieldId, .click = formlink::Click::Go, .clickTarget = target,
            .clickRule = formlink::Rule::FirstOrNew, .list = {{form::BN1, target, formlink::Scope::Attached}},
            .create = {{14199, target}}, .createWithoutNy = true};
}

} // namespace appendixsums
