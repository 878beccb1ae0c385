#pragma once
// The current year's person engine run on a form's own figures (the housing-cost calculation's tax
// per adult): a fresh input record takes the inputs named by their data-form fields, the engine runs
// once in normal mode, and every result is answered by the data-form field it belongs to. The records
// live for the run alone. Next year's run (the private person's payment plan) names its inputs and
// results by the fields of SBNE (910).

#include "forms/model/VtForm.h"

#include <map>

bool runPersonEngineOnInputs(const PersonEngineInputs& inputs, std::map<int, double>& results);
bool runNextYearPersonEngineOnInputs(const PersonEngineInputs& inputs, std::map<int, double>& results);
