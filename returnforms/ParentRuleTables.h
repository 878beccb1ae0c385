#pragma once
// The parent rules of every wing, merged as the program uses them: the main window chooses a new
// instance's parent by them, and the data build checks the allowed-forms trees against them.

#include "returnforms/appendices/ParentRules.h"
#include "returnforms/business/ParentRules.h"
#include "returnforms/capital/ParentRules.h"
#include "returnforms/main/ParentRules.h"
#include "returnforms/supplementary/ParentRules.h"

#include <vector>

inline std::vector<ParentRuleTable> wingParentRules()
{
    return {
        mainParentRules(), businessParentRules(), capitalParentRules(), appendixParentRules(),
        supplementaryParentRules(),
    };
}
