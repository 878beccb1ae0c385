#pragma once
// The parent rules of the calculation appendices (see forms/model/ParentRules.h).

#include "forms/model/ParentRules.h"

ParentRuleTable appendixParentRules();
