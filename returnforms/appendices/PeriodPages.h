#pragma once
// What the forms of consecutive year or period pages (BR, BJA) share: every page carries the
// attachment number in 007 and the own number in 899, and the own number is the same on all pages.
// The pages stand at page ids first, first + 5, ...

#include "forms/model/VtForm.h"

namespace periodpages {
// The attachment-number fields of every page, whichever page is recomputed.
void showAttachmentNumbers(CVtForm& form, int firstPageId, int pages);
// After a change of 899 on one page: its text into 899 of the other pages. Other fields: nothing.
void shareOwnNumber(CVtForm& form, int fieldId, int firstPageId, int pages);
} // namespace periodpages
