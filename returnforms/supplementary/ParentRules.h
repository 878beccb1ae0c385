#pragma once
// The parent rules of the supplementary and auxiliary forms (see forms/model/ParentRules.h).

#include "forms/model/ParentRules.h"

ParentRuleTable supplementaryParentRules();
