#pragma once
// The tax and fee notification 4620 ("Skatte- och avgiftsanmälan"), filled by the user. Page 1 writes
// the identity, keeps its groups of alternative boxes exclusive and checks typed numbers, dates and
// the fiscal year; its telephone field fetches the home or work number from the basic data. Page 2
// sums the preliminary income statements 4315 and the worksheets BN and BNM attached to the
// instance; the private person's payment plan and next year's calculation read it.

#include "forms/model/VtForm.h"

namespace f4620 {
constexpr int Page1 = 412000, Page2 = 412005;
constexpr int f(int no) { return Page1 * 1000 + no; }
constexpr int g(int no) { return Page2 * 1000 + no; }
constexpr int Phone = f(11);
} // namespace f4620

class C4620_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    // The number, name and address line of BAS, else of the taxpayer part.
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    // The telephone's fetch commands 14000 (home) and 14001 (work).
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
};

class C4620_2 : public CVtForm {
public:
    using CVtForm::CVtForm;
    // The sums of the attached 4315, then BN, then BNM, each greying what it writes (a later kind
    // overwrites an earlier one); without attachments the fields stay as typed.
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int leavingPage() override { return 0; }
};
