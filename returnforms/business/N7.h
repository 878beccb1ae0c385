#pragma once
// N7 (form 186): the takeover of a business's funds and allocation amounts. One page: the taxpayer's
// head, the other party's personal or organisation number and the amounts taken over.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace n7 {
constexpr int FormNo = form::N7;
constexpr int Page1 = 186000;
constexpr int p1(int no) { return Page1 * 1000 + no; }
} // namespace n7

class CN7_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};
