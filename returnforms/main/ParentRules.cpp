/*
 * Supplies a constant table of parent rules in which R2 and R4 each have one row for their own
 * main form and one for other returns, while 4C has only the row under INK4.
 */
#include "returnforms/main/ParentRules.h"

#include "forms/model/FormNumbers.h"

namespace {

constexpr ParentRule kRules[] = {
    {"R2 under INK2", form::INK2, {form::R2}, form::INK2},
    {"4C and R4 under INK4", form::INK4, {form::F4C, form::R4}, form::INK4},
    {"R2 under INK2 in other returns", parent::OtherMainForms, {form::R2}, form::INK2},
    {"R4 under INK4 in other returns", parent::OtherMainForms, {form::R4}, form::INK4},
};

} // namespace

ParentRuleTable mainParentRules()
{
    return kRules;
}
