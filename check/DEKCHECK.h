#pragma once
// The suppression form DEKCHECK: field n switches remark number n off (check/INFO.h). The page has
// no behaviour of its own; the form manager sets and resets its fields.

#include "forms/model/VtForm.h"

class CDEKCHECK_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
};
