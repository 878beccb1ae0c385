#pragma once
// The parent rules of the main return forms (see forms/model/ParentRules.h).

#include "forms/model/ParentRules.h"

ParentRuleTable mainParentRules();
