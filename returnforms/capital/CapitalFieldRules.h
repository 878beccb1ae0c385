#pragma once
// The popup-command rules of the capital forms (K15A, K15B): see forms/model/FieldRules.h. Installed
// at start with the other wings' rules.

void installCapitalFieldRules();
