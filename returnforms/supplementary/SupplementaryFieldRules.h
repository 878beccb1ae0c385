#pragma once
// The popup-command rules of the supplementary forms (FR, FAM, 1911, 1970, 4315, 4514, 4620): see
// forms/model/FieldRules.h. Installed at start with the other wings' rules.

void installSupplementaryFieldRules();
