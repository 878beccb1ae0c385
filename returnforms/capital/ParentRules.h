#pragma once
// The parent rules of the capital forms and share-transaction forms (see forms/model/ParentRules.h).

#include "forms/model/ParentRules.h"

ParentRuleTable capitalParentRules();
