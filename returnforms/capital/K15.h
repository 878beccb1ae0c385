#pragma once
// K15A (form 120) and K15B (form 210), one page each: the sale of shares in a partnership. Each row
// turns a sale amount and a cost into a gain or a loss; the form sums the rows and takes 70 % of the
// losses. K1 collects the totals. A row's name and amount can be fetched from an N3A of the return
// (the capital wing's field command); K15B links to its N3A, both to K1.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace k15 {
constexpr int K15APage = 120000;
constexpr int K15BPage = 210000;
constexpr int a(int no) { return K15APage * 1000 + no; }
constexpr int b(int no) { return K15BPage * 1000 + no; }
constexpr double DeductiblePart = 0.7;
// A row: its sale amount; cost, gain and loss follow it.
struct Row {
    int date;
    int sale;
};
constexpr Row K15ARows[] = {{7, 8}, {13, 14}, {19, 20}, {25, 26}, {47, 48}, {57, 58}};
constexpr Row K15BRows[] = {{7, 8}, {13, 14}, {25, 26}, {31, 32}};
} // namespace k15

class CK15A_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    formlink::LinkTable formLinks() const override;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;

    void computeRow(int row);
    void computeTotals();
};

class CK15B_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    formlink::LinkTable formLinks() const override;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;

    void computeRow(int row);
    void computeFirstTotals();
    void computeSecondTotals();
    void updateHint();
};
