#pragma once
// The pages of the tax calculation: the result, dialog-data and report pages of the person, company
// and foundation families and the calculation forms around them (see forms/model/PageRows.h). The
// page factory merges this table with the other wings'.

#include "forms/model/PageRows.h"

PageTable taxCalculationPages();
