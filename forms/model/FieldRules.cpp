/*
 * Keeps one process-wide list of field rules, built on first use; lookup scans it in registration
 * order, so the earliest matching row wins.
 */
#include "forms/model/FieldRules.h"

#include "core/NumberUtil.h"

#include <cstring>

namespace {

std::vector<FieldRule>& rows()
{
    static std::vector<FieldRule> all;
    return all;
}

} // namespace

void registerFieldRules(std::span<const FieldRule> added)
{
    for (const FieldRule& rule : added) {
        bool replaced = false;
        for (FieldRule& r : rows())
            if (std::strcmp(r.name, rule.name) == 0) {
                // Overwriting in place keeps the row's position, and so its precedence in
                // findFieldRule.
                r = rule;
                replaced = true;
            }
        if (!replaced)
            rows().push_back(rule);
    }
}

// The result points into the vector: a registration that adds rows, or clearFieldRules, can leave
// it dangling.
const FieldRule* findFieldRule(FieldRuleKind kind, int pageId, int fieldId)
{
    for (const FieldRule& r : rows())
        if (r.kind == kind && r.applies(pageId, fieldId))
            return &r;
    return nullptr;
}

const std::vector<FieldRule>& fieldRules() { return rows(); }

void clearFieldRules() { rows().clear(); }

RWCString menuAmountText(double value) { return doubleToString(value, 1); }
