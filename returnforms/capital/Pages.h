#pragma once
// The pages of the capital forms and share-transaction forms (K1 to K15B, BAA, BAAB, BAAHB, BAR, BAT): page
// id, page class and, for a written class, its builder (see forms/model/PageRows.h). The page factory merges
// this table with the other wings'.

#include "forms/model/PageRows.h"

PageTable capitalPages();
