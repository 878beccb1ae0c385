#pragma once
// BAT (form 272), the transactions of one share: row 1 (010-017) is the opening balance (holding
// 013, amount 014), rows 2-22 the transactions, row r in 10r .. 10r+7 ending at E = 10r + 7:
// E-7 date, E-6 kind, E-5 number (negative for a sale), E-4 holding after the row, E-3 amount
// (computed for a sale), E-2 a price the computation leaves alone, E-1 cost basis, E average cost.
// There is no security column: the whole table is the share of field 004, and the chain of rows
// runs by the average method from the changed row to row 22. BSA sums the BATs attached to it.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

struct ShareTableDescriptor;

namespace bat {
constexpr int FormNo = form::BAT;
constexpr int Page1 = 272000;
constexpr int f(int no) { return Page1 * 1000 + no; }
constexpr int Rows = 22;
constexpr int rowEnd(int row) { return 10 * row + 7; }
constexpr int LastRowEnd = rowEnd(Rows);
constexpr int OpeningHolding = f(13);
constexpr int OpeningAmount = f(14);
constexpr int Link = f(900);
// The kind check the forms of the share-table engine share, with "OS".
const ShareTableDescriptor& kindRules();
} // namespace bat

class CBAT : public CVtForm {
public:
    using CVtForm::CVtForm;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;
    int runTransferCommand(int kind) override;
    int runFormCommand(int command) override;

    static bool isRowEnd(int fieldId);
    static bool isKindField(int fieldId);
    // Row end field number E (17 .. 227).
    bool isSale(int rowEnd, double previousHolding) const;
    void computeRow(int rowEnd, double previousHolding, double previousBasis);
    void recomputeFrom(int rowEnd);
    void insertRow(int row);
    void deleteRow(int row);

    // The other BATs under the same parent whose closing balance the opening balance can take.
    std::vector<int> fetchSources() const;
    std::vector<kit::MenuItem> fetchMenuItems() const;
    std::vector<kit::MenuItem> kindMenuItems() const;
    // "Skapa ny BAT": a new BAT under the same parent that opens with row 22's holding and basis;
    // its instance number.
    int createContinuation();

private:
    void clearRow(int row);
    // The date and kind (not row 1's kind) as texts, the number, holding, amount and price as
    // numbers, from one row into another.
    void copyRow(int from, int to);
};

class CBAT_1 : public CBAT {
public:
    using CBAT::CBAT;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};
