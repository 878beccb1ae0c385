/*
 * Calculates holdings, cost basis and average cost in a table of share transactions, and gain and
 * loss in a table of sales. The layout d_ gives the pages, the row counts and the rules that
 * differ between forms; the figures themselves live in the form's fields. A changed number or
 * amount recalculates its row and the following rows of the same security, each from the row
 * above. A changed sale looks up its cost among the transactions and then works out its result, so
 * the transactions have to be computed first.
 */
#include "returnforms/capital/ShareTable.h"

#include "core/AmountMath.h"
#include "forms/model/VtForm.h"

#include <cmath>

namespace {

void warn(CVtForm& form, const char* text)
{
    form.warningMessage(text, kit::mb::Ok, kit::mb::IconExclamation);
}

// ASCII letters to capitals; other bytes stay.
RWCString asciiUpper(const RWCString& s)
{
    std::string out(s.data(), s.length());
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return RWCString(out.c_str());
}

bool isPurchaseKind(const RWCString& k)
{
    return k == "Köp" || k == "köp";
}

bool isSaleKind(const RWCString& k)
{
    return k == "Förs" || k == "förs" || k == "FÖRS";
}

double whole(double x)
{
    return std::trunc(x);
}

// The index here plus 14000 is the menu command, so the order must match shareKindMenuItems; 14002
// gives "Förs".
constexpr const char* kKinds[] = {"IB", "Köp", "Förs", "Split", "N", "F"};
constexpr int kKindFirst = 14000;

} // namespace

std::vector<kit::MenuItem> shareKindMenuItems()
{
    return {kit::MenuItem(kKindFirst, "IB - Ingående balans"), kit::MenuItem(0, ""),
            kit::MenuItem(kKindFirst + 1, "Köp"),                kit::MenuItem(kKindFirst + 2, "Förs - Försäljning"),
            kit::MenuItem(kKindFirst + 3, "Split"),              kit::MenuItem(0, ""),
            kit::MenuItem(kKindFirst + 4, "N - Nyemission"),     kit::MenuItem(kKindFirst + 5, "F - Fondemission")};
}

const char* shareKindOfCommand(int command)
{
    const int k = command - kKindFirst;
    return k >= 0 && k < static_cast<int>(std::size(kKinds)) ? kKinds[k] : nullptr;
}

// ---- fields ----

int ShareTable::salesRowOf(int no) const
{
    if (d_.salesPage == 0)
        return 0;
    if (no >= saleDate(1) && no <= saleDate(d_.salesRows))
        return no - 159;
    const int last = salesEnd(d_.salesRows);
    if (no >= last - 6 && no <= last)
        return d_.salesRows;
    if (no >= 8 && no <= salesRowEnd(d_.salesRows - 1))
        return (no - 1) / 7;
    return 0;
}

// Gives the first and last row between which rows may be moved. With a second section from row 9
// and 12 as the last moved row, row 10 gives 9 to 12 and row 3 gives 1 to 8.
std::pair<int, int> ShareTable::section(int row) const
{
    const int split = d_.secondSectionRow;
    if (split != 0 && row >= split)
        return {split, d_.lastMovedSalesRow};
    return {1, split != 0 ? split - 1 : d_.lastMovedSalesRow};
}

bool ShareTable::isSalesCostField(int fieldId) const
{
    if (fieldId / 1000 != d_.salesPage)
        return false;
    const int row = salesRowOf(fieldId % 1000);
    return row != 0 && fieldId % 1000 == salesEnd(row) - 3;
}

bool ShareTable::isSalesRowEndField(int fieldId) const
{
    if (fieldId / 1000 != d_.salesPage)
        return false;
    const int row = salesRowOf(fieldId % 1000);
    return row != 0 && fieldId % 1000 == salesEnd(row);
}

bool ShareTable::isKindField(int fieldId) const
{
    const int no = fieldId % 1000;
    return fieldId / 1000 == d_.transactionPage && no >= 3 && no <= txRowEnd(d_.transactionRows) && no % 8 == 3;
}

bool ShareTable::isTxRowEndField(int fieldId) const
{
    const int no = fieldId % 1000;
    return fieldId / 1000 == d_.transactionPage && no >= 8 && no <= txRowEnd(d_.transactionRows) && no % 8 == 0;
}

// ---- transaction table ----

bool ShareTable::isValidTransactionKind(const RWCString& kind) const
{
    // asciiUpper leaves ö as it is, so the spellings of Köp and Förs are listed one by one. K and
    // k are refused when the layout normalises kinds.
    static const char* const exact[] = {"K", "k", "KÖP", "Köp", "köp", "F", "f", "FÖRS", "Förs", "förs"};
    for (const char* k : exact)
        if (kind == k && (!d_.normalisingKinds || (kind != "K" && kind != "k")))
            return true;
    if (d_.shortSaleKind && (kind == "Fö" || kind == "fö"))
        return true;
    const RWCString up = asciiUpper(kind);
    if (d_.reverseSplitKind && up == "OS")
        return true;
    if (d_.shortSplitKind && up == "S")
        return true;
    return up == "IB" || up == "SPLIT" || up == "N" || up == "F" || up.isNull();
}

RWCString ShareTable::security(int fieldId) const
{
    RWCString s;
    form_.getFieldText(s, fieldId);
    return d_.trimSecurities ? s.strip(RWCString::both) : s;
}

bool ShareTable::sameSecurity(const RWCString& a, const RWCString& b) const
{
    // Strips here too because a text may come straight from a field, as it does in
    // carryOpeningBalance.
    return d_.trimSecurities ? a.strip(RWCString::both) == b.strip(RWCString::both) : a == b;
}

// A sale needs a negative number and shares held before it; the second condition also lets
// computeTransactionRow divide by the earlier holding. An empty kind passes as a sale, and so does
// F when the layout does not normalise kinds.
bool ShareTable::isSaleTransaction(int e, double previousHolding) const
{
    RWCString kind;
    form_.getFieldText(kind, tx(e - 5));
    const bool fundIssue = !d_.normalisingKinds && (kind == "F" || kind == "f");
    const bool saleKind = isSaleKind(kind) || fundIssue || kind.isNull();
    return saleKind && form_.getFieldValue(tx(e - 4)) < 0 && previousHolding > 0;
}

// e is the row-end number, h and c are the holding and cost basis before the row. With h 100, c 5
// 000 and a number of -40, the holding becomes 60, the amount -40 * 50 = -2 000, the basis 3 000
// and the average 50.
void ShareTable::computeTransactionRow(int e, double h, double c)
{
    const double number = form_.getFieldValue(tx(e - 4));
    const double holding = positivePart(number + h);
    form_.setFieldValue(tx(e - 3), holding);
    // A sale's amount is its share of the cost, not the price received. It must be written before
    // the basis below reads it.
    if (isSaleTransaction(e, h))
        form_.setFieldValue(tx(e - 2), floorTolerant(number * (c / h)));
    const double basis = positivePart(c + form_.getFieldValue(tx(e - 2)));
    form_.setFieldValue(tx(e - 1), basis);
    form_.setFieldValue(tx(e), holding > 0 ? positivePart(basis / holding) : 0.0);
}

void ShareTable::recomputeTransactionsFrom(int e)
{
    const RWCString s = security(tx(e - 7));
    if (s.isNull())
        return;
    double h = 0, c = 0;
    // The previous row counts if it holds the same security; otherwise the row starts from 0. tx(e
    // - 11) and tx(e - 9) are its holding and basis: for row 2, e is 16 and they are fields 5 and
    // 7.
    if (e > 8 && sameSecurity(security(tx(e - 15)), s)) {
        h = form_.getFieldValue(tx(e - 11));
        c = form_.getFieldValue(tx(e - 9));
    }
    computeTransactionRow(e, h, c);
    for (int next = e + 8; next <= txRowEnd(d_.transactionRows); next += 8) {
        // A run must be unbroken: the first row with another or an empty security ends it, even if
        // the security returns further down.
        if (!sameSecurity(security(tx(next - 7)), s))
            break;
        computeTransactionRow(next, form_.getFieldValue(tx(next - 11)), form_.getFieldValue(tx(next - 9)));
    }
}

// Brings the last filled row of the previous instance over as the opening balance. The search runs
// from the bottom up to row 2, and the first security met decides: if it is not the one in row 1
// here, nothing is carried. The old holding becomes the number and the old basis the amount, from
// which the recalculation builds row 1.
void ShareTable::carryOpeningBalance()
{
    const int previous = form_.previousInstance(d_.formNo, form_.getInstance());
    if (previous == 0)
        return;
    for (int row = d_.transactionRows; row >= 2; --row) {
        const int e = txRowEnd(row);
        RWCString s;
        form_.getFieldText(s, tx(e - 7), previous);
        if (s.isNull())
            continue;
        if (!sameSecurity(security(tx(1)), s))
            return;
        RWCString date;
        form_.getFieldText(date, tx(e - 6), previous);
        form_.setFieldText(tx(2), date);
        form_.setFieldText(tx(3), "IB");
        form_.setFieldValue(tx(4), form_.getFieldValue(tx(e - 3), previous));
        form_.setFieldValue(tx(6), form_.getFieldValue(tx(e - 1), previous));
        return;
    }
}

void ShareTable::recalculateTransactions()
{
    // The balance must be in place first, since row 1 is computed from it.
    carryOpeningBalance();
    recomputeTransactionsFrom(8);
}

void ShareTable::applySignRule(int fieldId, int kindId)
{
    RWCString kind;
    form_.getFieldText(kind, kindId);
    const double v = form_.getFieldValue(fieldId);
    // Purchases are kept positive and sales negative, because isSaleTransaction and findSaleCost
    // look for a negative number. Other kinds keep the sign typed.
    if (isPurchaseKind(kind) && v < 0) {
        warn(form_, "Eftersom transaktionen är ett 'Köp' kommer Veltoran att korrigera värdet så att det "
                    "redovisas positivt.");
        form_.setFieldValue(fieldId, -v);
    } else if (isSaleKind(kind) && v > 0) {
        warn(form_, "Eftersom transaktionen är en 'Försäljning' kommer Veltoran att korrigera värdet så att det "
                    "redovisas negativt.");
        form_.setFieldValue(fieldId, -v);
    }
}

void ShareTable::transactionFieldChanged(int fieldId)
{
    const int no = fieldId % 1000;
    if (fieldId / 1000 != d_.transactionPage || no < 1 || no > txRowEnd(d_.transactionRows))
        return;
    // Field 11 gives row (11 + 7) / 8 = 2, and 11 % 8 = 3 is the kind column.
    const int row = (no + 7) / 8;
    const int e = txRowEnd(row);
    switch (no % 8) {
    case 1: {
        if (row >= 2) {
            RWCString s;
            form_.getFieldText(s, fieldId);
            // A ditto mark or a plus sign copies the security from the row above.
            if (s == "\"" || s == "+")
                form_.setFieldText(fieldId, form_.getFieldText(s, fieldId - 8));
        } else if (d_.row1SecurityCarries) {
            recalculateTransactions();
        }
        break;
    }
    case 2: form_.validateDate(fieldId); break;
    case 3: {
        RWCString kind;
        form_.getFieldText(kind, fieldId);
        if (!isValidTransactionKind(kind))
            warn(form_, "Felaktig händelse");
        else if (d_.normalisingKinds && (kind == "KÖP" || kind == "köp"))
            form_.setFieldText(fieldId, "Köp");
        else if (d_.normalisingKinds && (kind == "FÖRS" || kind == "förs"))
            form_.setFieldText(fieldId, "Förs");
        else if (kind == "K" || kind == "k")
            form_.setFieldText(fieldId, "Köp");
        else if (kind == "Fö" || kind == "fö")
            form_.setFieldText(fieldId, "Förs");
        break;
    }
    case 4:
    case 6:
        applySignRule(fieldId, tx(e - 5));
        recomputeTransactionsFrom(e);
        break;
    default: recomputeTransactionsFrom(e); break;
    }
}

// ---- sales table ----

bool ShareTable::lookupOff() const
{
    // 0 as the box means that the layout has none, and the lookup stays on.
    return d_.noLookupBox != 0 && form_.isXSet(d_.noLookupBox);
}

// Looks for the transaction with the same security, the same date text and the opposite number: 40
// sold here matches -40 there. The target defaults to the field after the price. The cost becomes
// at least 20 % of the price, so an amount of -1 500 and a price of 10 000 give 2 000. Returns 1
// on a match; without a match or with input missing, the target is left untouched.
int ShareTable::findSaleCost(int numberId, int securityId, int dateId, int priceId, int targetId)
{
    if (lookupOff())
        return 0;
    const double n = form_.getFieldValue(numberId);
    const RWCString s = security(securityId);
    RWCString d;
    form_.getFieldText(d, dateId);
    if (n == 0 || s.isNull() || d.isNull())
        return 0;
    const double price = form_.getFieldValue(priceId);
    const int target = targetId != 0 ? targetId : priceId + 1;
    int found = 0;
    RWCString date;
    for (int row = 1; row <= d_.transactionRows; ++row) {
        const int e = txRowEnd(row);
        const double number = form_.getFieldValue(tx(e - 4));
        if (number >= 0 || -number != n || !sameSecurity(security(tx(e - 7)), s))
            continue;
        if (form_.getFieldText(date, tx(e - 6)) != d)
            continue;
        form_.setFieldValue(target, maxValue(absValue(form_.getFieldValue(tx(e - 2))), 0.2 * price));
        found = 1;
        // Without lastMatch the first match counts; with it, a later match overwrites an earlier
        // one.
        if (!d_.lastMatch)
            break;
    }
    return found;
}

void ShareTable::computeSalesRow(int e)
{
    const int cost = sales(e - 3);
    const double price = form_.getFieldValue(sales(e - 4));
    double c = form_.getFieldValue(cost);
    const int instance = form_.getInstance();
    // The user-entered mark is settled before the 20 % rule. A negative cost loses it, and a zero
    // has it if it was an explicit zero. A price of 10 000 with an empty cost therefore gets cost
    // 2 000 and gain 8 000, whereas an explicit zero gives gain 10 000.
    if (c < 0)
        form_.setUserEnteredOfInstance(cost, instance, 0);
    else if (c == 0)
        form_.setUserEnteredOfInstance(cost, instance, form_.isExplicitZero(cost));
    if (!form_.isUserEntered(cost) && !lookupOff()) {
        c = maxValue(c, 0.2 * price);
        form_.setFieldValue(cost, c);
    }
    // Gain and loss in whole kronor: the same rule as the recomputation of every row.
    const double d = whole(price) - whole(c);
    form_.setFieldValue(sales(e - 1), d > 0 ? d : 0.0);
    form_.setFieldValue(sales(e), d < 0 ? -d : 0.0);
}

// Fills in costs in the sales table from the transactions and then recomputes the results. Numbers
// are compared without sign, and without decimals unless exactTransfer is set; the date counts if
// the layout says so. A match replaces the cost already in the row, and a row without a match
// keeps it.
void ShareTable::transferSaleCosts()
{
    RWCString kind, date, saleDay;
    const int rows = d_.transferSalesRows != 0 ? d_.transferSalesRows : d_.salesRows;
    auto count = [&](double v) { return std::fabs(d_.exactTransfer ? v : whole(v)); };
    for (int r = 1; r <= rows; ++r) {
        const int e = salesEnd(r);
        const RWCString s = security(sales(e - 5));
        // An empty sales row has nothing to look up.
        if (s.isNull())
            continue;
        const double n = count(form_.getFieldValue(sales(e - 6)));
        const double price = form_.getFieldValue(sales(e - 4));
        form_.getFieldText(saleDay, sales(saleDate(r)));
        for (int row = 1; row <= d_.transactionRows; ++row) {
            const int te = txRowEnd(row);
            if (!isSaleKind(form_.getFieldText(kind, tx(te - 5))))
                continue;
            if (!sameSecurity(security(tx(te - 7)), s) || count(form_.getFieldValue(tx(te - 4))) != n)
                continue;
            if (d_.transferComparesDate && form_.getFieldText(date, tx(te - 6)) != saleDay)
                continue;
            form_.setFieldValue(sales(e - 3), maxValue(absValue(form_.getFieldValue(tx(te - 2))), 0.2 * price));
            if (!d_.lastMatch)
                break;
        }
    }
    recomputeSalesResults();
}

void ShareTable::recomputeSalesResults()
{
    for (int r = 1; r <= d_.salesRows; ++r) {
        const int e = salesEnd(r);
        const double price = form_.getFieldValue(sales(e - 4));
        // A row without a price keeps its results untouched, apart from the last row when the
        // layout asks for zeros there.
        if (price == 0) {
            if (r == d_.salesRows && d_.lastRowZeroWithoutPrice) {
                form_.setFieldValue(sales(e - 1), 0.0);
                form_.setFieldValue(sales(e), 0.0);
            }
            continue;
        }
        const double cost = form_.getFieldValue(sales(e - 3));
        const double d = d_.exactTransfer ? price - cost : whole(price) - whole(cost);
        form_.setFieldValue(sales(e - 1), d > 0 ? d : 0.0);
        form_.setFieldValue(sales(e), d > 0 ? 0.0 : -d);
    }
    if (d_.salesTotals)
        d_.salesTotals(form_);
}

bool ShareTable::salesFieldChanged(int fieldId)
{
    if (fieldId / 1000 != d_.salesPage)
        return false;
    const int no = fieldId % 1000;
    const int row = salesRowOf(no);
    if (row == 0)
        return false;
    const bool isDate = no >= saleDate(1) && no <= saleDate(d_.salesRows);
    const int e = salesEnd(row);
    const int column = isDate ? -1 : no - (e - 6); // 0 number ... 6 loss
    if (column == 1 && row >= 2) {
        RWCString s;
        form_.getFieldText(s, fieldId);
        // The row above is found through its row end, since the last row need not lie seven fields
        // after it.
        if (s == "\"" || s == "+")
            form_.setFieldText(fieldId, form_.getFieldText(s, sales(salesEnd(row - 1) - 5)));
    }
    if (isDate)
        form_.validateDate(fieldId);
    if (isDate || column == 0 || column == 1 || column == 2) {
        // The lookup comes first because computeSalesRow reads the cost it may write.
        findSaleCost(sales(e - 6), sales(e - 5), sales(saleDate(row)), sales(e - 4), 0);
        computeSalesRow(e);
    } else if (column == 3 || column == 5 || column == 6) {
        computeSalesRow(e);
    }
    return true;
}

// ---- rows ----

void ShareTable::copyField(int from, int to)
{
    if (form_.isNumericField(from)) {
        form_.setFieldValue(to, form_.getFieldValue(from));
    } else {
        RWCString t;
        form_.setFieldText(to, form_.getFieldText(t, from));
    }
}

void ShareTable::moveRowDown(int pageId, int row)
{
    if (pageId == d_.transactionPage) {
        const int e = txRowEnd(row);
        for (int k = 7; k >= 2; --k)
            copyField(tx(e - k), tx(e + 8 - k));
        for (int k = 7; k >= 0; --k)
            form_.clearField(tx(e - k));
        return;
    }
    const int e = salesEnd(row);
    const int to = salesEnd(row + 1);
    const int instance = form_.getInstance();
    for (int k : {6, 5, 4, 3})
        copyField(sales(e - k), sales(to - k));
    // The cost's marks go along with it. Without them computeSalesRow could raise a typed cost or
    // an explicit zero to 20 % of the price.
    form_.setUserEnteredOfInstance(sales(to - 3), instance, form_.isUserEntered(sales(e - 3)));
    form_.setExplicitZeroOfInstance(sales(to - 3), instance, form_.isExplicitZero(sales(e - 3)));
    copyField(sales(saleDate(row)), sales(saleDate(row + 1)));
    for (int k : {6, 5, 4, 3, 1, 0})
        form_.clearField(sales(e - k));
    form_.clearField(sales(saleDate(row)));
}

void ShareTable::moveRowUp(int pageId, int row)
{
    if (pageId == d_.transactionPage) {
        const int e = txRowEnd(row);
        for (int k = 7; k >= 2; --k)
            copyField(tx(e - k), tx(e - 8 - k));
        // The sign rule is applied to the amount in its new row, and the row is recomputed against
        // the one now above it.
        applySignRule(tx(e - 10), tx(e - 13));
        recomputeTransactionsFrom(e - 8);
        for (int k = 7; k >= 0; --k)
            form_.clearField(tx(e - k));
        return;
    }
    const int e = salesEnd(row);
    const int to = salesEnd(row - 1);
    const int instance = form_.getInstance();
    for (int k : {6, 5, 4, 3})
        copyField(sales(e - k), sales(to - k));
    form_.setUserEnteredOfInstance(sales(to - 3), instance, form_.isUserEntered(sales(e - 3)));
    form_.setExplicitZeroOfInstance(sales(to - 3), instance, form_.isExplicitZero(sales(e - 3)));
    copyField(sales(saleDate(row)), sales(saleDate(row - 1)));
    for (int k : {6, 5, 4, 3, 1, 0})
        form_.clearField(sales(e - k));
    form_.clearField(sales(saleDate(row)));
}

void ShareTable::insertRow(int rowEndId)
{
    const int pageId = rowEndId / 1000;
    const int no = rowEndId % 1000;
    if (pageId == d_.transactionPage) {
        if (no % 8 != 0 || no < 8 || no > txRowEnd(d_.transactionRows))
            return;
        const int last = txRowEnd(d_.transactionRows);
        for (int k = 7; k >= 0; --k) {
            if (form_.isFieldFilled(tx(last - k))) {
                warn(form_, "Kan inte infoga (sista raden är inte tom)");
                return;
            }
        }
        // Bottom up, since a move overwrites the row below; the clicked row ends up empty.
        for (int row = d_.transactionRows - 1; row >= no / 8; --row)
            moveRowDown(pageId, row);
        return;
    }
    if (!isSalesRowEndField(rowEndId))
        return;
    const int clicked = salesRowOf(no);
    if (clicked > d_.lastMovedSalesRow)
        return;
    const auto [first, L] = section(clicked);
    const int last = salesEnd(L);
    for (int id : {sales(last - 6), sales(last - 5), sales(last - 4), sales(last - 3), sales(last - 1), sales(last),
                   sales(saleDate(L))}) {
        if (form_.isFieldFilled(id)) {
            warn(form_, "Kan inte infoga (sista raden är inte tom)");
            return;
        }
    }
    // A click on the last row of a section normally moves nothing; with insertMovesLastButOne the
    // row before it moves down instead. The test against first keeps the move from reaching into
    // the section above.
    const int lowest = d_.insertMovesLastButOne && clicked == L ? L - 1 : clicked;
    for (int row = L - 1; row >= lowest && row >= first; --row)
        moveRowDown(pageId, row);
}

void ShareTable::deleteRow(int rowEndId)
{
    const int pageId = rowEndId / 1000;
    const int no = rowEndId % 1000;
    if (pageId == d_.transactionPage) {
        if (no % 8 != 0 || no < 8 || no > txRowEnd(d_.transactionRows))
            return;
        // Top down: a row is cleared and then filled from the one below, so the last row is left
        // empty.
        for (int row = no / 8; row <= d_.transactionRows; ++row) {
            const int e = txRowEnd(row);
            for (int k = 7; k >= 0; --k)
                form_.clearField(tx(e - k));
            if (row < d_.transactionRows)
                moveRowUp(pageId, row + 1);
        }
        return;
    }
    if (!isSalesRowEndField(rowEndId))
        return;
    const int clicked = salesRowOf(no);
    if (clicked > d_.lastMovedSalesRow)
        return;
    const int L = section(clicked).second;
    // Stops at the section's last row, so that the other section is untouched.
    for (int row = clicked; row <= L; ++row) {
        const int e = salesEnd(row);
        for (int k : {6, 5, 4, 3, 1, 0})
            form_.clearField(sales(e - k));
        if (row < L)
            moveRowUp(pageId, row + 1);
        else
            form_.clearField(sales(saleDate(row)));
    }
}
