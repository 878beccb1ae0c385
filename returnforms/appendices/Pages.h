#pragma once
// The pages of the calculation appendices (the B* attachments, SB1, SB2, KB, BOKALK, the loan sub-forms):
// page id, page class and, for a written class, its builder (see forms/model/PageRows.h). The page factory
// merges this table with the other wings'.

#include "forms/model/PageRows.h"

PageTable appendixPages();
