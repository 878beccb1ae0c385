#pragma once
// The popup-command rules of the calculation appendices (BN, BNM, BOKALK): see
// forms/model/FieldRules.h. Installed at start with the other wings' rules.

void installAppendixFieldRules();
