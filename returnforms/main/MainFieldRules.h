#pragma once
// The popup-command rules of the main return forms (INK2): see forms/model/FieldRules.h. Installed by
// installReturnFormServices.

void installMainFieldRules();
