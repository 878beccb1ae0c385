#pragma once
// 2004B (form 145): the partner rows of a partnership that do not fit on page 4 of INK4, which sums
// them. The page writes the taxpayer's name and number and checks the date and the partners'
// numbers.

#include "forms/model/VtForm.h"

namespace f2004b {
constexpr int Page = 145000;
constexpr int id(int fieldNo) { return Page * 1000 + fieldNo; }
} // namespace f2004b

class C2004B_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int leavingPage() override;
};
