#pragma once
// The detail dialogs behind the fields of the person's result pages (this year 930, next year 932).

class CVtForm;

namespace taxdialogs {

// Opens the dialog behind a field of a person's result page and answers true; false when the
// field has no dialog here, so the page can say what it does instead.
bool openForResultField(CVtForm& resultPage, long fieldId, bool nextYear);

} // namespace taxdialogs
