#pragma once
// The pages of the tax calculation: the result, dialog-data and report pages of the person, company
// and foundation families, the calculation forms around them and the summaries SAMINK1-SAMINK4,
// which run the calculation (see forms/model/PageRows.h). The page factory merges this table with
// the other wings'.

#include "forms/model/PageRows.h"

PageTable taxCalculationPages();
