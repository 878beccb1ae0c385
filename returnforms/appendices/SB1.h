#pragma once
// SB1 (form 540): the summary attachment with one amount column. Up to 23 amounts are summed, a
// share of the sum is carried over, and one of four boxes says which field of INK1 receives it (INK1
// collects every SB1 by its first ticked box). The result keeps a value the user typed until
// "Koppla på automatiken igen" (13990) hands it back to the calculation.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace sb1 {
constexpr int FormNo = form::SB1;
constexpr int Page = 540000;
constexpr int f(int fieldNo) { return Page * 1000 + fieldNo; }
constexpr int Name = f(1), Number = f(2), AttachmentNo = f(4), OwnNo = f(899);
// Row k (0..22): amount 007 + 3k.
constexpr int FirstAmount = f(7), AmountStep = 3, Rows = 23;
constexpr int Sum = f(75), Percent = f(76), Result = f(77);
// The target boxes in INK1's order: 016, 017, 018, 014.
constexpr int Targets[] = {f(8), f(11), f(14), f(17)};
} // namespace sb1

class CSB1_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    // The head and the attachment-number pair; sums and result change only through field changes.
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int leavingPage() override { return 0; }
    // The result field: the menu "Koppla på automatiken igen".
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int reconnectAutomatic() override;

    static bool isAmountRow(int fieldId);
};
