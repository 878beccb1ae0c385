#pragma once
// The share-transaction table and the sales table of the share forms (K4, K4A and the forms that
// follow their pattern). Both tables are ordinary fields of a form page in rows of consecutive field
// numbers:
//
//   transaction row r (1..N) ends at E = 8r:  E-7 security, E-6 date, E-5 kind, E-4 number (negative
//   for a sale), E-3 holding after the row, E-2 amount (computed for a sale), E-1 cost basis after
//   the row, E average cost per share;
//   sales row r (1..M) ends at E = 7r + 7:    E-6 number sold, E-5 security, E-4 sale price, E-3 cost,
//   E-2 unused, E-1 gain, E loss; the sale date is field 159 + r.
//
// The average method: each row keeps the holding and the cost basis of its security; a sale takes
// the average cost of the shares sold out of the basis, and that cost passes to the sales row with
// the same security, date and number. One engine serves every form; a descriptor states what differs
// between the forms' copies.

#include "kit/tools/RWCString.h"
#include "kit/ui/Gateway.h"

#include <utility>
#include <vector>

class CVtForm;

struct ShareTableDescriptor {
    int formNo;
    int transactionPage;
    int transactionRows;
    int salesPage;
    int salesRows;
    // The last sales row that insertion and deletion reach.
    int lastMovedSalesRow;
    // "Fö" and "fö" accepted and written back as "Förs".
    bool shortSaleKind;
    // Securities compared with leading and trailing spaces removed (else exactly as typed).
    bool trimSecurities;
    // A change of row 1's security brings the opening balance and recomputes from row 1.
    bool row1SecurityCarries;
    // A box of the form that, ticked, turns off the 20 % rule and the lookup on a change of a sales
    // row (0: none).
    int noLookupBox;
    // Every matching transaction row is applied in order, so the last counts (else the first).
    bool lastMatch;
    // The lookup on leaving the transaction page also compares the sale date.
    bool transferComparesDate;
    // The form's sums after the sales results changed.
    void (*salesTotals)(CVtForm& form);
    // "OS" (a reverse split) accepted as a kind in any letter case.
    bool reverseSplitKind = false;
    // "S" accepted as a split in any letter case.
    bool shortSplitKind = true;
    // The worksheet's kinds: "Köp" and "Förs" in any of their three spellings are written back in
    // the usual one, "K" is refused, and "F" is never a sale.
    bool normalisingKinds = false;
    // The row end of the last sales row when it stands apart from the others (0: 7M + 7).
    int lastSalesRowEnd = 0;
    // The first row of a second section of the sales table that inserts and deletes on its own
    // (0: one table).
    int secondSectionRow = 0;
    // The sales rows the lookup on leaving the transaction page reaches (0: all).
    int transferSalesRows = 0;
    // The lookup on leaving the transaction page compares the numbers as they stand (else in whole
    // shares), and the results it recomputes keep their öre.
    bool exactTransfer = false;
    // An insertion always moves the last-but-one row down, even one at the last row.
    bool insertMovesLastButOne = false;
    // The last sales row without a sale price has neither gain nor loss.
    bool lastRowZeroWithoutPrice = false;
};

// The kind menu of a transaction row: "IB", "Köp", "Förs", "Split", "N" and "F" under the commands
// 14000-14005, with two separators.
std::vector<kit::MenuItem> shareKindMenuItems();
// The kind a command of that menu writes; null for another command.
const char* shareKindOfCommand(int command);

class ShareTable {
public:
    ShareTable(CVtForm& form, const ShareTableDescriptor& d) : form_(form), d_(d) {}

    const ShareTableDescriptor& descriptor() const { return d_; }

    // ---- Field ids ----
    int tx(int fieldNo) const { return d_.transactionPage * 1000 + fieldNo; }
    int sales(int fieldNo) const { return d_.salesPage * 1000 + fieldNo; }
    static int txRowEnd(int row) { return 8 * row; }
    static int salesRowEnd(int row) { return 7 * row + 7; }
    static int saleDate(int row) { return 159 + row; }
    // The row end of a sales row of this form's table.
    int salesEnd(int row) const
    {
        return row == d_.salesRows && d_.lastSalesRowEnd != 0 ? d_.lastSalesRowEnd : salesRowEnd(row);
    }
    // The sales row that holds the field number (its sale date included); 0 for none.
    int salesRowOf(int fieldNo) const;
    // The first and last row of the section of the sales table that holds the row.
    std::pair<int, int> section(int row) const;
    bool isSalesCostField(int fieldId) const;
    bool isSalesRowEndField(int fieldId) const;
    bool isKindField(int fieldId) const;
    bool isTxRowEndField(int fieldId) const;

    // ---- Transaction table ----
    bool isValidTransactionKind(const RWCString& kind) const;
    // E: the row end field number.
    bool isSaleTransaction(int rowEnd, double previousHolding) const;
    void computeTransactionRow(int rowEnd, double previousHolding, double previousBasis);
    void recomputeTransactionsFrom(int rowEnd);
    void carryOpeningBalance();
    // The field-change steps of the transaction page (field id of the page).
    void transactionFieldChanged(int fieldId);
    // The page's recalculation: the opening balance, then the chain from row 1.
    void recalculateTransactions();

    // ---- Sales table ----
    // Looks up the cost of a sale in the transaction table; 1 when a matching row was found.
    // target 0: the field after the price field.
    int findSaleCost(int numberId, int securityId, int dateId, int priceId, int targetId);
    void transferSaleCosts();
    void computeSalesRow(int rowEnd);
    void recomputeSalesResults();
    // The field-change steps of the sales page; true when the field belongs to a sales row.
    bool salesFieldChanged(int fieldId);

    // ---- Rows (page id of the table the row end field is on) ----
    void insertRow(int rowEndId);
    void deleteRow(int rowEndId);
    void moveRowDown(int pageId, int row);
    void moveRowUp(int pageId, int row);

    RWCString security(int fieldId) const;
    bool sameSecurity(const RWCString& a, const RWCString& b) const;

private:
    bool lookupOff() const;
    void applySignRule(int fieldId, int kindId);
    void copyField(int from, int to);

    CVtForm& form_;
    const ShareTableDescriptor& d_;
};
