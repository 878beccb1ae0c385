#pragma once
// The pages of the business-income forms (N1 to N7, N1A, N2A, RN2, RN2A, FN6): page id, page class and, for
// a written class, its builder (see forms/model/PageRows.h). The page factory merges this table with the
// other wings'.

#include "forms/model/PageRows.h"

PageTable businessPages();
