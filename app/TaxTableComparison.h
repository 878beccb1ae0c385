#pragma once
// The comparison of this year's two municipal-tax tables, a maintenance aid of the main window
// (Ctrl+F12 without a form window): which rows of the table by code differ in their rates from the
// row of the same LKF code in the table by name.

#include "kit/tools/RWCString.h"

// The log text: for each of the rows 1 to 2600 of `byName` whose LKF code has exactly six characters
// and whose code's row in `byCode` differs in the municipal, church or burial rate (compared as
// texts), eight lines, each a label, a tab, a value and a line break: the two heading lines and the
// kommun, forsamling, kod, tax, ftax and btax of the `byCode` row. Nothing for other rows. Each table
// of the program folder is read once.
RWCString municipalTaxTableDifferences(const RWCString& byName = "KOMM0701.ARR",
                                       const RWCString& byCode = "KOMM0702.ARR");
