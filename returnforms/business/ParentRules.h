#pragma once
// The parent rules of the business-income forms (see forms/model/ParentRules.h).

#include "forms/model/ParentRules.h"

ParentRuleTable businessParentRules();
