/*
 * Gathers what a SIE bookkeeping file tells about a company and turns it into values for form
 * fields. The base importer keeps amounts per account and SRU code; the account importer keeps
 * accounts with closing and opening balances, and budgets. Once these are filled and a field map
 * has been read, buildDataList looks the entries up in the map and sums the values per field, and
 * the forEach walks hand them out. The voucher store packs vouchers, their lines and texts into
 * append-only arrays and builds the records it returns on demand.
 */
#include "core/Files.h"
#include "exchange/SieImport.h"

#include "exchange/ReadHelpers.h"
#include "core/NumberUtil.h"
#include "core/StringUtil.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>

CSieImport::CSieImport() = default;
CSieImport::~CSieImport() = default;

void CSieImport::setName(const RWCString& name)
{
    name_ = name;
    nameRead_ = 1;
}

void CSieImport::setOrgNumberText(const RWCString& number)
{
    orgNumber_ = number;
    orgNumberRead_ = 1;
}

void CSieImport::setOrgNumber(int first, int second)
{
    char buf[40];
    // The sign of the second part is dropped: 556012 and -345 give "556012-0345". Widening first
    // gives even the smallest int an absolute value.
    long long secondAbs = std::llabs(static_cast<long long>(second));
    std::snprintf(buf, sizeof buf, "%06d-%04lld", first, secondAbs);
    orgNumber_ = RWCString(buf);
    orgNumberRead_ = 1;
}

void CSieImport::setAddress(const RWCString& street, const RWCString& postalAddress, const RWCString& telephone)
{
    street_ = street;
    postalCode_ = postalCodeOf(postalAddress);
    town_ = townOf(postalAddress);
    telephone_ = telephone;
}

// The first six characters with non-digits blanked, so "123 45 Lund" gives "123 45". An address of
// six characters or fewer has no room for a town and gives an empty code.
RWCString CSieImport::postalCodeOf(const RWCString& postalAddress)
{
    if (postalAddress.length() <= 6)
        return RWCString();
    RWCString code = postalAddress(0, 6);
    for (std::size_t i = 0; i < code.length(); ++i)
        if (!(code[i] >= '0' && code[i] <= '9') && code[i] != ' ')
            code[i] = ' ';
    return trimLeft(code);
}

RWCString CSieImport::townOf(const RWCString& postalAddress)
{
    // A code shorter than six characters after trimming means the address did not begin with a
    // digit: "Lund 123" leaves just "1", so no town is taken from it.
    if (postalCodeOf(postalAddress).length() != 6)
        return RWCString();
    return trimLeft(postalAddress(6));
}

void CSieImport::setCurrentYear(double start, double end)
{
    // The dates come as doubles and are written without decimals or exponent: 20240101 and
    // 20241231 give "20240101-20241231".
    currentYear_ = exchange::wholeNumberText(start) + "-" + exchange::wholeNumberText(end);
    currentYearRead_ = 1;
}

void CSieImport::setPreviousYear(double start, double end)
{
    previousYear_ = exchange::wholeNumberText(start) + "-" + exchange::wholeNumberText(end);
    previousYearRead_ = 1;
}

// An account may have several codes, one entry for each. sruByAccount_ holds positions in
// sruList_, so finding an account's entries takes no search through the whole list.
CSruItem& CSieImport::addSruCode(int account, int code)
{
    std::vector<std::size_t>& entries = sruByAccount_[account];
    // An amount that came before its code waits in an entry with code 0. The code completes that
    // entry: account 1930 with amount 500 and then code 7281 becomes one entry holding both.
    for (std::size_t i : entries)
        if (sruList_[i].code == 0) {
            sruList_[i].code = code;
            break;
        }
    // Also finds the entry just completed, so a repeated code adds no second entry, which would
    // count the amount twice.
    for (std::size_t i : entries)
        if (sruList_[i].code == code)
            return sruList_[i];
    entries.push_back(sruList_.size());
    sruList_.push_back(CSruItem{account, code, 0});
    return sruList_.back();
}

void CSieImport::setAccountAmount(int account, double amount)
{
    std::vector<std::size_t>& entries = sruByAccount_[account];
    // The amount replaces the old one in each entry the account has so far, so with two codes it
    // reaches the fields of both.
    for (std::size_t i : entries)
        sruList_[i].amount = amount;
    if (entries.empty()) {
        entries.push_back(sruList_.size());
        sruList_.push_back(CSruItem{account, 0, amount});
    }
}

RWCString CSieImport::mapSruFormId(const RWCString& id)
{
    static const char* const table[][2] = {
        {"INK2S", "2"},   {"INK2R", "R2"},  {"BAS", "BAS"},   {"INK3S", "3"},     {"INK4S", "4"},
        {"S4S", "4C"},    {"INK4R", "R4"},  {"DU", "2004B"},  {"N1", "N1"},       {"N1A", "N1A"},
        {"N2S", "N2"},    {"N2R", "RN2"},   {"N2AS", "N2A"},  {"N2AR", "RN2A"},   {"N3A", "N3A"},
        {"N4", "N4"},     {"N3B", "N3B"},   {"N6", "N6"},     {"K10", "K10"},     {"K10A", "K10A"},
        {"N7", "N7"},
    };
    for (const auto& row : table)
        if (id == row[0])
            return RWCString(row[1]);
    // An id outside the table gives the empty string.
    return RWCString();
}

// Counts blocks per form code and returns the slot of the code, or -1 when the slots are used up.
// The whole table is searched for the code before a free slot is taken, so one code never fills
// two slots.
int CSieImport::registerFormCode(const RWCString& code)
{
    for (int i = 0; i < kFormSlots; ++i)
        if (slots_[i].code == code) {
            ++slots_[i].count;
            return i;
        }
    for (int i = 0; i < kFormSlots; ++i)
        if (slots_[i].code.isNull()) {
            // A free slot may have counted blocks of the empty code; a new code starts its own count.
            slots_[i].code = code;
            slots_[i].count = 1;
            return i;
        }
    return -1;
}

int CSieImport::getFormCount(int slot) const
{
    // The bounds check lets the -1 of registerFormCode be passed straight in; it reads as no
    // blocks.
    return slot >= 0 && slot < kFormSlots ? slots_[slot].count : 0;
}

RWCString CSieImport::getFormCode(int slot) const
{
    return slot >= 0 && slot < kFormSlots ? slots_[slot].code : RWCString();
}

int CSieImport::createDataList()
{
    // An existing list is kept with its items, so values can be added to it; buildDataList starts
    // a fresh one instead.
    if (!dataList_)
        dataList_ = std::make_unique<CDataList>();
    return 1;
}

// Without byInstance the first item of the field is returned, whatever its instance. Null also
// when no list has been created.
CDataItem* CSieImport::findItem(int fieldId, int instance, bool byInstance)
{
    if (!dataList_)
        return nullptr;
    for (CDataItem& item : *dataList_)
        if (item.fieldId == fieldId && (!byInstance || item.instance == instance))
            return &item;
    return nullptr;
}

// One item is kept per field, or per field and instance with byInstance. A repeated field adds to
// the value and keeps the instance of the first item; its text changes only with replaceText.
void CSieImport::addOrSum(int fieldId, int instance, double value, const RWCString& text, bool byInstance,
                          bool replaceText)
{
    createDataList();
    if (CDataItem* item = findItem(fieldId, instance, byInstance)) {
        item->value += value;
        if (replaceText)
            item->text = text;
        return;
    }
    dataList_->push_back(CDataItem{fieldId, instance, value, text});
}

void CSieImport::addInstanceItem(int fieldId, double value, const RWCString& text)
{
    // A negative id turns the sign: -12 with 300 becomes field 12 with -300. The smallest int has
    // no positive counterpart, so it is mapped to the largest instead of overflowing.
    if (fieldId < 0) {
        fieldId = fieldId == INT32_MIN ? INT32_MAX : -fieldId;
        value = -value;
    }
    // An entry above the offset names the field below it and turns the sign once more, as in addValue.
    if (fieldId > kOpeningOffset) {
        fieldId -= kOpeningOffset;
        value = -value;
    }
    addOrSum(fieldId, currentInstance_, value, text, true, true);
}

// Sums over all instances: a field already in the list takes the value even if it was added under
// another instance. Unlike addInstanceItem, ids above the opening offset are kept as they are.
void CSieImport::addItem(int fieldId, double value, const RWCString& text)
{
    if (fieldId < 0) {
        fieldId = fieldId == INT32_MIN ? INT32_MAX : -fieldId;
        value = -value;
    }
    addOrSum(fieldId, currentInstance_, value, text, false, true);
}

bool CSieImport::readFieldMap(const RWCString& name, const RWCString& extension)
{
    RWCString path = getProgramFolder() + "/" + name + extension;
    // A missing file leaves the map read earlier in place, while a file that exists but cannot be
    // read clears it.
    if (!::fileExists(path))
        return false;
    map_ = FieldMap::readFile(path);
    return map_ != nullptr;
}

int CSieImport::fieldIdOf(int code) const
{
    return map_ ? map_->get(code) : 0;
}

// Replaces the list with the sums of the SRU entries; without a map the old list stays. The result
// tells whether there were entries at all, not whether one of them had a field.
bool CSieImport::buildDataList()
{
    if (!map_)
        return false;
    dataList_ = std::make_unique<CDataList>();
    for (const CSruItem& entry : sruList_)
        addValue(map_->get(entry.code), entry.amount);
    return !sruList_.empty();
}

void CSieImport::addValue(int fieldId, double value)
{
    if (fieldId < 0) {
        fieldId = fieldId == INT32_MIN ? INT32_MAX : -fieldId;
        value = -value;
    }
    // The two sign rules combine: for field 12, the entry kOpeningOffset + 12 turns 300 into -300,
    // and its negative turns it twice and gives 300 again.
    if (fieldId > kOpeningOffset) {
        fieldId -= kOpeningOffset;
        value = -value;
    }
    if (fieldId == 0)
        return; // the code has no field
    addOrSum(fieldId, currentInstance_, value, RWCString(), false, false);
}

// Passes the current instance for each item, where forEachItem passes the item's own. Rounding
// happens here and not while summing: two amounts of 0.4 give 0.8 and so 1, not 0.
void CSieImport::forEachValue(const std::function<void(int, int, double)>& callback) const
{
    if (!callback || !dataList_)
        return;
    for (const CDataItem& item : *dataList_)
        callback(item.fieldId, currentInstance_, rounding_ ? exchange::roundHalfUp(item.value) : item.value);
}

void CSieImport::forEachItem(const std::function<void(int, int, double, const RWCString&)>& callback) const
{
    if (!callback || !dataList_)
        return;
    for (const CDataItem& item : *dataList_)
        callback(item.fieldId, item.instance, rounding_ ? exchange::roundHalfUp(item.value) : item.value,
                 item.text);
}

RWCString CSieImport::returnTypeFromOrgNo() const
{
    const RWCString& n = orgNumber_;
    if (n.length() < 3)
        return "RN2";
    // This test must come before the prefixes. Swedish organisation numbers have at least 2 as
    // their third digit, while in a personal number it begins the month, so "550101" gives "RN2"
    // and "556012" goes on to give "2".
    if (n[2] == '0' || n[2] == '1')
        return "RN2";
    RWCString head = n(0, 2);
    if (head == "55")
        return "2";
    // Compared as text, which orders two-digit prefixes like their numbers.
    if (head.compareTo("91") >= 0 && head.compareTo("99") <= 0)
        return "4";
    return "RN2";
}

// ---- CSieKontoImport ----

CSieKontoImport::CSieKontoImport()
{
    createLists();
}

CSieKontoImport::~CSieKontoImport() = default;

// The index maps hold positions in their lists, so each list and its index must be emptied
// together.
bool CSieKontoImport::createLists()
{
    accounts_.clear();
    accountIndex_.clear();
    budgets_.clear();
    budgetIndex_.clear();
    vouchers_.clear();
    return true;
}

// Creates the account at its first mention, so names, balances and codes may come in any order.
// The list keeps the order of first mention, which the walks below follow.
CKonto& CSieKontoImport::accountFor(int account)
{
    auto [it, added] = accountIndex_.try_emplace(account, accounts_.size());
    if (added) {
        accounts_.emplace_back();
        accounts_.back().account = account;
    }
    return accounts_[it->second];
}

const CKonto* CSieKontoImport::findAccount(int account) const
{
    auto it = accountIndex_.find(account);
    return it == accountIndex_.end() ? nullptr : &accounts_[it->second];
}

void CSieKontoImport::addAccount(int account, const RWCString& name)
{
    accountFor(account).name = name;
}

void CSieKontoImport::setClosingBalance(int account, double amount)
{
    accountFor(account).closingBalance = amount;
}

void CSieKontoImport::setOpeningBalance(int account, double amount)
{
    accountFor(account).openingBalance = amount;
}

// The first code stays in sruCode1; later ones go to sruCode2, each replacing the one before it.
void CSieKontoImport::addAccountSruCode(int account, int code)
{
    CKonto& k = accountFor(account);
    if (k.sruCode1 == 0)
        k.sruCode1 = code;
    else
        k.sruCode2 = code;
}

void CSieKontoImport::setBudget(int period, int account, double amount)
{
    // The period is year and month in one number: 202403 gives year 2024 and month 3.
    int year = period / 100;
    int month = period - 100 * year;
    // Account in the upper half and period in the lower give one key per pair. A second amount for
    // the same pair replaces the first.
    std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(account)) << 32) |
                        static_cast<std::uint32_t>(period);
    auto [it, added] = budgetIndex_.try_emplace(key, budgets_.size());
    if (added)
        budgets_.push_back(CBudget{account, amount, year, month});
    else
        budgets_[it->second].amount = amount;
}

// Without an account the outputs are set to zero and empty, so a caller never keeps values of the
// account before.
bool CSieKontoImport::fillAccount(const CKonto* k, int& account, RWCString& name, double& closing,
                                  double& opening, int& sru1, int& sru2) const
{
    account = k ? k->account : 0;
    name = k ? k->name : RWCString();
    closing = k ? k->closingBalance : 0;
    opening = k ? k->openingBalance : 0;
    sru1 = k ? k->sruCode1 : 0;
    sru2 = k ? k->sruCode2 : 0;
    return k != nullptr;
}

bool CSieKontoImport::getFirstAccount(int& account, RWCString& name, double& closing, double& opening,
                                      int& sru1, int& sru2) const
{
    return fillAccount(accounts_.empty() ? nullptr : &accounts_.front(), account, name, closing, opening,
                       sru1, sru2);
}

// Continues a walk begun with getFirstAccount, by list position and not by number. The last
// account and an unknown one both end it with false.
bool CSieKontoImport::getNextAccount(int after, int& account, RWCString& name, double& closing,
                                     double& opening, int& sru1, int& sru2) const
{
    const CKonto* next = nullptr;
    auto it = accountIndex_.find(after);
    if (it != accountIndex_.end() && it->second + 1 < accounts_.size())
        next = &accounts_[it->second + 1];
    return fillAccount(next, account, name, closing, opening, sru1, sru2);
}

void CSieKontoImport::forEachAccount(
    const std::function<void(int, int, const RWCString&, double, double, int, int)>& callback) const
{
    if (!callback)
        return;
    for (const CKonto& k : accounts_)
        callback(fieldIdOf(k.sruCode1), k.account, k.name, k.closingBalance, k.openingBalance, k.sruCode1,
                 k.sruCode2);
}

// Here the map is indexed by account number, not by SRU code as in the base class, so it needs a
// map made for accounts. True when at least one account had a field.
bool CSieKontoImport::buildDataList()
{
    if (!map_)
        return false;
    dataList_ = std::make_unique<CDataList>();
    bool added = false;
    for (const CKonto& k : accounts_) {
        if (k.account < 0 || static_cast<std::size_t>(k.account) >= map_->size())
            continue;
        int entry = map_->get(k.account);
        if (entry == 0)
            continue;
        addBalanceValue(entry, k.closingBalance, k.openingBalance);
        added = true;
    }
    return added;
}

// Above the offset an entry selects the opening balance, without the extra sign turn of addValue.
// The entry -(kOpeningOffset + 12) with closing 900 and opening 700 adds -700 to field 12.
void CSieKontoImport::addBalanceValue(int fieldId, double closing, double opening)
{
    if (fieldId < 0) {
        fieldId = fieldId == INT32_MIN ? INT32_MAX : -fieldId;
        closing = -closing;
        opening = -opening;
    }
    double value = closing;
    if (fieldId > kOpeningOffset) {
        fieldId -= kOpeningOffset;
        value = opening;
    }
    addOrSum(fieldId, currentInstance_, value, RWCString(), false, false);
}

// ---- CVoucherStore ----

CTrans CTransList::operator[](std::size_t i) const
{
    return store_->transaction(first_ + i);
}

CVoucherStore::CVoucherStore()
{
    clear();
}

// The remembered views point into texts_ and are reset with it. Text views and transaction lists
// handed out earlier must not be used after this.
void CVoucherStore::clear()
{
    vouchers_.clear();
    transactions_.clear();
    oddAmounts_.clear();
    texts_.clear(); // offset 0 stands for the empty text; the first text reserves it
    seriesCount_ = lastSeries_ = 0;
    lastTransactionText_ = voucherText_ = 0;
    lastTransactionView_ = voucherView_ = {};
}

// Stores a two-byte length, low byte first, and then the bytes, and returns the offset. In an
// empty store "Hyra" gets offset 2, and the next text 8 if it fits in the same chunk. Texts that
// are empty, exceed 65535 bytes or find no room give 0, the empty text.
std::uint32_t CVoucherStore::addText(std::string_view text)
{
    if (text.empty() || text.size() > 0xFFFF)
        return 0;
    if (texts_.empty() && texts_.appendContiguous(2) == texts_.npos) // offset 0: a zero length
        return 0;
    const std::size_t at = texts_.appendContiguous(2 + text.size());
    if (at == texts_.npos || at + 2 + text.size() > 0xFFFFFFFFull)
        return 0;
    char* p = &texts_[at];
    p[0] = static_cast<char>(text.size() & 0xFF);
    p[1] = static_cast<char>(text.size() >> 8);
    std::memcpy(p + 2, text.data(), text.size());
    return static_cast<std::uint32_t>(at);
}

std::string_view CVoucherStore::textAt(std::uint32_t ref) const
{
    if (ref == 0)
        return {};
    const char* p = &texts_[ref];
    // Read as unsigned bytes; a length byte of 200 would otherwise turn negative where char is
    // signed.
    std::size_t n = static_cast<unsigned char>(p[0]) | static_cast<std::size_t>(static_cast<unsigned char>(p[1])) << 8;
    return std::string_view(p + 2, n);
}

CVer CVoucherStore::operator[](std::size_t i) const
{
    const VoucherRecord& v = vouchers_[i];
    // A voucher records just where its lines begin; they end where the next voucher's begin. With
    // starts 0, 3 and 3 the first has three lines, the second none and the third the rest.
    std::size_t end = i + 1 < vouchers_.size() ? vouchers_[i + 1].firstTransaction : transactions_.size();
    return CVer{textAt(v.series), v.number, v.date, textAt(v.text), v.registrationDate,
                CTransList(this, v.firstTransaction, end - v.firstTransaction)};
}

CTrans CVoucherStore::transaction(std::size_t i) const
{
    const TransRecord& t = transactions_[i];
    double amount = t.cents / 100.0;
    if (t.cents == kOddAmount) {
        // The odd amounts are few and in the order of their lines.
        std::size_t lo = 0, hi = oddAmounts_.size();
        while (lo + 1 < hi) {
            const std::size_t mid = (lo + hi) / 2;
            (oddAmounts_[mid].index <= i ? lo : hi) = mid;
        }
        std::memcpy(&amount, oddAmounts_[lo].bits, sizeof amount);
    }
    return CTrans{t.account, amount, textAt(t.text)};
}

std::uint32_t CVoucherStore::seriesRef(std::string_view series)
{
    if (series.empty())
        return 0;
    // Series are few and short, and most differ in their first byte.
    const auto same = [&](std::string_view kept) {
        return kept.size() == series.size() && kept[0] == series[0] && (kept.size() == 1 || kept == series);
    };
    // The series of the previous lookup is tried first, which spares a run of vouchers in one
    // series the search.
    if (lastSeries_ < seriesCount_ && same(series_[lastSeries_].kept))
        return series_[lastSeries_].ref;
    for (std::size_t i = 0; i < seriesCount_; ++i)
        if (same(series_[i].kept))
            return series_[lastSeries_ = i].ref;
    const std::uint32_t ref = addText(series);
    // Once the table is full, further series are still stored correctly, but their text is added
    // anew at each use.
    if (ref && seriesCount_ < kSeriesTracked) {
        series_[seriesCount_] = SeriesText{ref, textAt(ref)};
        lastSeries_ = seriesCount_++;
    }
    return ref;
}

// Must come before the voucher's own lines, since the current number of transactions becomes its
// first line.
void CVoucherStore::addVoucher(std::string_view series, int number, int date, std::string_view text,
                               int registrationDate)
{
    if (vouchers_.size() >= 0xFFFFFFFEull || transactions_.size() > 0xFFFFFFFFull)
        return; // beyond what the records can name
    const std::uint32_t ref = addText(text);
    if (!vouchers_.push_back(VoucherRecord{seriesRef(series), ref, number, date, registrationDate,
                                           static_cast<std::uint32_t>(transactions_.size())}))
        return;
    // Remembered so that lines repeating the voucher's text can share it; 0, for an empty text,
    // turns that off.
    voucherText_ = ref;
    voucherView_ = textAt(ref);
}

namespace {
// Texts of lines are short: compared eight bytes at a time where they lie, without a call, the last
// (or only) piece as one load that ends at the text's end (overlapping the one before), so that no
// byte beyond either text is read and the end takes no branch of its own.
inline bool sameText(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    const char* x = a.data();
    const char* y = b.data();
    const auto load8 = [](const char* p) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    };
    const auto load4 = [](const char* p) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    };
    if (n >= 8) {
        // With 11 bytes the loop compares bytes 0 to 7 and the last load bytes 3 to 10; with
        // exactly 8 the loop does nothing.
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (load8(x + i) != load8(y + i))
                return false;
        return load8(x + n - 8) == load8(y + n - 8);
    }
    if (n >= 4)
        return load4(x) == load4(y) && load4(x + n - 4) == load4(y + n - 4);
    for (std::size_t i = 0; i < n; ++i)
        if (x[i] != y[i])
            return false;
    return true;
}
} // namespace

void CVoucherStore::addTransaction(int account, double amount, std::string_view text)
{
    // In hundredths when they give the same double back (not -0, nothing beyond the int range).
    std::int32_t cents = kOddAmount;
    // The bound keeps the rounded hundredths within an int. NaN fails the comparison too and is
    // kept as an odd amount.
    if (std::fabs(amount) < 21474836.47) {
        const double scaled = amount * 100;
        const auto c = static_cast<std::int32_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
        const double back = c / 100.0;
        // Compared bit by bit, since == would take -0 for 0. 12.34 gives 1234 and comes back the
        // same; 0.125 gives 13, comes back as 0.13 and is therefore kept as an odd amount.
        if (std::memcmp(&back, &amount, sizeof amount) == 0)
            cents = c;
    }
    if (cents == kOddAmount) {
        // The same test as in addLine, made before the odd amount is stored: a line refused
        // afterwards would leave an odd amount behind under the index of a later line.
        if (vouchers_.empty() || transactions_.size() >= 0xFFFFFFFFull)
            return;
        OddAmount odd{static_cast<std::uint32_t>(transactions_.size()), {}};
        std::memcpy(odd.bits, &amount, sizeof amount);
        if (!oddAmounts_.push_back(odd))
            return;
    }
    addLine(account, cents, text);
}

inline void CVoucherStore::addLine(int account, std::int32_t cents, std::string_view text)
{
    if (vouchers_.empty() || transactions_.size() >= 0xFFFFFFFFull)
        return;
    // Lines often repeat the text of the line before or their voucher's: it is kept once.
    const std::uint32_t ref = lastTransactionText_ && sameText(lastTransactionView_, text) ? lastTransactionText_
                              : voucherText_ && sameText(voucherView_, text)               ? voucherText_
                                                                                           : addText(text);
    // A line without text leaves the remembered text alone, so the next line can still share it.
    // The view is taken from the stored copy, not from the caller's buffer.
    if (ref && ref != lastTransactionText_) {
        lastTransactionText_ = ref;
        lastTransactionView_ = textAt(ref);
    }
    transactions_.push_back(TransRecord{cents, account, ref});
}

void CVoucherStore::addTransactionCents(int account, std::int32_t cents, std::string_view text)
{
    // This value marks an odd amount in the records, so as a real amount it has to go through
    // addTransaction, which stores the double beside it.
    if (cents == kOddAmount)
        addTransaction(account, cents / 100.0, text);
    else
        addLine(account, cents, text);
}
