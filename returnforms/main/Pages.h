#pragma once
// The pages of the main return forms (INK1 to INK4 with their pages, BAS, R2, R4): page
// id, page class and, for a written class, its builder (see forms/model/PageRows.h). The page factory merges
// this table with the other wings'.

#include "forms/model/PageRows.h"

PageTable mainPages();
