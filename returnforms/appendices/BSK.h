#pragma once
// BSK (form 555): deposits on a forest account or a forest-damage account. The chosen account's
// shares of three kinds of forest income give the largest deposit; the deposit is checked against it
// and against the account's minimum, and a ledger of account rows checks each withdrawal.

#include "forms/model/VtForm.h"

namespace bsk {
constexpr int Page = 555000;
constexpr int f(int no) { return Page * 1000 + no; }
constexpr int Name = f(1), Number = f(3), AttachmentNo = f(5), FiscalYear = f(6), OwnNo = f(899);
constexpr int Forest = f(7), Damage = f(8);
constexpr int Income1 = f(10), Income2 = f(14), Income3 = f(18), Largest = f(22), Deposit = f(24);
// Ledger rows: seven fields from the row start; the column totals of p2 .. p5 and of p6.
constexpr int ForestRows[] = {27, 34, 42, 49, 56, 63};
constexpr int DamageRows[] = {75, 82};
constexpr int ForestColumnTotals[] = {95, 96, 97, 98};
constexpr int DamageColumnTotals[] = {100, 101, 102, 103};
constexpr int ForestClosing = f(70), ForestOther = f(71), ForestTotal = f(72);
constexpr int DamageClosing = f(89), DamageOther = f(90), DamageTotal = f(91);
} // namespace bsk

class CBSK_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int leavingPage() override { return 0; }

private:
    // The shares of the ticked account and the largest deposit; `warn` gives the minimum's warning.
    void computeShares(bool warn);
    // A change in a ledger row of the account.
    void rowChanged(int no, int s, bool forest);
    void accountTotals(bool forest);
};
