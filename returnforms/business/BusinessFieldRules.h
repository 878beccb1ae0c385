#pragma once
// The popup-command rules of the business-income forms (N1, N2, N3A, N3B, N6): see
// forms/model/FieldRules.h. Installed at start with the other wings' rules.

void installBusinessFieldRules();
