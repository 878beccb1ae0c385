#pragma once
// The return check's pages: the remark form INFO and the suppression form DEKCHECK (see
// forms/model/PageRows.h). The page factory merges this table with the wings'.

#include "forms/model/PageRows.h"

PageTable returnCheckPages();
