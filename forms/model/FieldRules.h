#pragma once
// Per-form rules of the form window's popup commands. The tax-form base (CVtForm) carries out the
// automatik, transfer, share and field-command choices on any page; what a choice does on a given
// form's fields is a row that the form's wing registers (returnforms/<wing>/<Wing>FieldRules.cpp,
// installed with the wing). A field without a row gets the base's default.

#include "kit/tools/RWCString.h"
#include "kit/ui/Gateway.h"

#include <span>
#include <vector>

class CVtForm;

enum class FieldRuleKind {
    Automatik,    // "Koppla på automatiken igen": hand the field back to the calculation
    Transfer,     // the transfer item of the field
    Share,        // the share, VAT and amount choices 0..4
    FieldCommand, // field commands 14000..14099
};

// Where the command acts: the active form window's page, instance and current field.
struct FieldRuleTarget {
    int pageId = 0;
    int instance = 0;
    int fieldId = 0;
};

struct FieldRule {
    // What the row does, named by its form ("N2 Automatik 042").
    const char* name;
    FieldRuleKind kind;
    // Whether the row is for the field on the page.
    bool (*applies)(int pageId, int fieldId);
    // The items of the field's popup menu; null for none. A transfer row gives its one item.
    std::vector<kit::MenuItem> (*menu)(const CVtForm& form, int fieldId);
    // Carries the chosen item out: the share choice, the transfer kind or the command id.
    void (*run)(CVtForm& form, const FieldRuleTarget& at, int choice);
};

// Adds the rows; a row with the name of an earlier one replaces it, so an install may run again.
void registerFieldRules(std::span<const FieldRule> rows);
// The first row of the kind for the field on the page; null when none.
const FieldRule* findFieldRule(FieldRuleKind kind, int pageId, int fieldId);
// Every registered row.
const std::vector<FieldRule>& fieldRules();
// Drops every row (tests).
void clearFieldRules();

// An amount in a menu text: up to six decimals, "0" for zero.
RWCString menuAmountText(double value);
