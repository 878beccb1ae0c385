#pragma once
// The pages of the supplementary and auxiliary forms (the numbered forms 1800 to 4893, T1, T2, FR, KL, user
// information, family, letters, overview, own appendices, preliminary tax): page id, page class and, for a
// written class, its builder (see forms/model/PageRows.h). The page factory merges this table with the other
// wings'.

#include "forms/model/PageRows.h"

PageTable supplementaryPages();
