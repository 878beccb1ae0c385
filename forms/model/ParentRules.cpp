/*
 * Finds the first rule for a new form, in the order of the wings and of their rows. Rules for
 * every main form outrank those of the return's own main form.
 */
#include "forms/model/ParentRules.h"

namespace {

bool ruleFor(const ParentRule& rule, int formNo)
{
    for (const int f : rule.formNos) {
        // The 0 ends the list, so form number 0 never matches a rule.
        if (f == 0)
            return false;
        if (f == formNo)
            return true;
    }
    return false;
}

const ParentRule* findRule(std::span<const ParentRuleTable> wings, int mainFormNo, int formNo)
{
    for (const ParentRuleTable wing : wings)
        for (const ParentRule& rule : wing)
            if (rule.mainFormNo == mainFormNo && ruleFor(rule, formNo))
                return &rule;
    return nullptr;
}

bool hasRulesOfItsOwn(std::span<const ParentRuleTable> wings, int mainFormNo)
{
    for (const ParentRuleTable wing : wings)
        for (const ParentRule& rule : wing)
            if (rule.mainFormNo == mainFormNo)
                return true;
    return false;
}

} // namespace

int chooseParentByRules(std::span<const ParentRuleTable> wings, ParentChoice& at, int mainFormNo, int formNo)
{
    const ParentRule* rule = findRule(wings, parent::AnyMainForm, formNo);
    if (!rule) {
        // A main form with rules of its own gets no rule from OtherMainForms, even when none of
        // its own covers formNo.
        const bool own = mainFormNo > 0 && hasRulesOfItsOwn(wings, mainFormNo);
        rule = findRule(wings, own ? mainFormNo : parent::OtherMainForms, formNo);
    }
    if (!rule)
        return 0;
    return rule->choose ? rule->choose(at, formNo) : rule->parentFormNo;
}
