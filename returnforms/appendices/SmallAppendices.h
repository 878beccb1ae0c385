#pragma once
// Three one-page calculation sheets that stand alone: BDF (710) splits a property's acquisition cost
// on a partial disposal by one of three methods, BAAH (602) sums a legal person's gains and losses on
// up to five disposals of partnership shares, BBS (603) is a balance-sheet computation whose value
// fields come from five breakdown dialogs (BBSDialogs).

#include "forms/model/VtForm.h"

namespace bdf {
constexpr int Page1 = 710000;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int Name = p1(1), Number = p1(2);
// Method 1: the improvement counts with (014) or without (015) its own part.
constexpr int WithPart = p1(14), WithoutPart = p1(15);
constexpr int Method3Price = p1(50), Method3TaxValue = p1(51), Method3Cost = p1(52);
} // namespace bdf

namespace baah {
constexpr int Page1 = 602000;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int Name = p1(1), Number = p1(2), IncomeYear = p1(3), AttachmentNo = p1(6), OwnNo = p1(899);
// The loss field of each row; the row's date, price, cost and gain stand 4, 3, 2 and 1 before it.
constexpr int RowLoss[] = {p1(15), p1(21), p1(27), p1(33), p1(39)};
constexpr int Gains = p1(50), Losses = p1(51);
} // namespace baah

namespace bbs {
constexpr int Page1 = 603000;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int Name = p1(1), Number = p1(2);
constexpr int Inventory = p1(15), OtherAssets = p1(16), Assets = p1(20);
constexpr int Debts = p1(40), TaxDebt = p1(50), Net = p1(51), NetShare = p1(52);
constexpr int NonBusiness = p1(53), Capital = p1(56), Result = p1(60);
// The buttons of the five dialogs: inventory, other assets, other debts, tax debt, non-business assets.
constexpr int InventoryButton = p1(900), AssetsButton = p1(901), DebtsButton = p1(902), TaxDebtButton = p1(903),
              NonBusinessButton = p1(904);
} // namespace bbs

class CBDF_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    void computeMethod1();
    void computeMethod2();
    // Copies the cost and warns when the method may not be used; the typed values stay.
    void computeMethod3();
};

class CBAAH_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    // The gain and loss of the row whose loss field is `lossFieldId`, then the two totals.
    void computeRow(int lossFieldId);
};

class CBBS_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    void compute();
};
