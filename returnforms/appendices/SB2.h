#pragma once
// SB2 (form 542): the summary attachment with two amount columns. Each column is summed, one share is
// taken of both sums, and the boxes say which column and which field of INK1 receive the result.
// Each result keeps a value the user typed until "Koppla på automatiken igen" (13990).

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace sb2 {
constexpr int FormNo = form::SB2;
constexpr int Page = 542000;
constexpr int f(int fieldNo) { return Page * 1000 + fieldNo; }
constexpr int Name = f(100), Number = f(101), AttachmentNo = f(4), OwnNo = f(899);
// Row k (0..22): column 1 amount 007 + 3k, column 2 amount 008 + 3k.
constexpr int FirstAmount1 = f(7), FirstAmount2 = f(8), AmountStep = 3, Rows = 23;
constexpr int Sum1 = f(75), Sum2 = f(76), Percent = f(77), Result1 = f(78), Result2 = f(79);
// The target boxes in INK1's order (016, 017, 018, 014), and the column boxes.
constexpr int Targets[] = {f(90), f(91), f(92), f(95)};
constexpr int Column1 = f(93), Column2 = f(94);
} // namespace sb2

class CSB2_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int leavingPage() override { return 0; }
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int reconnectAutomatic() override;

    // The column (1 or 2) whose row amount the field is; 0 for any other field.
    static int amountColumn(int fieldId);

private:
    // The column's sum of its 23 amounts, then its result.
    void sumColumn(int column);
};
