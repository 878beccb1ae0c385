#pragma once
// Import targets: what the SIE and SRU readers take out of a file (company texts, fiscal years, SRU
// codes with amounts, form blocks, accounts, vouchers), and how it becomes values for the program's
// forms through a field map.

#include "exchange/ChunkedArray.h"
#include "exchange/FieldMap.h"
#include "kit/tools/RWCString.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One entry of the SRU code list: an account, the SRU code it is reported under, its amount.
struct CSruItem {
    int account = 0;
    int code = 0;
    double amount = 0;
};

// One value for a form: field id, form instance, value and text.
struct CDataItem {
    int fieldId = 0;
    int instance = 0;
    double value = 0;
    RWCString text;
};

using CDataList = std::vector<CDataItem>;

class CSieImport {
public:
    static constexpr int kFormSlots = 30;
    // A map entry above this stands for (entry - kOpeningOffset): negated for SRU values, the opening
    // balance for SIE accounts.
    static constexpr int kOpeningOffset = 1000000000;

    CSieImport();
    virtual ~CSieImport();
    CSieImport(const CSieImport&) = delete;
    CSieImport& operator=(const CSieImport&) = delete;

    // ---- Collecting (called by the readers) ----
    void setName(const RWCString& name);
    void setOrgNumberText(const RWCString& number);
    // First part with leading zeros to six digits, "-", the absolute second part to four digits.
    void setOrgNumber(int first, int second);
    // The fields of an address record; postal code and town are taken from the postal address.
    void setAddress(const RWCString& street, const RWCString& postalAddress, const RWCString& telephone);
    static RWCString postalCodeOf(const RWCString& postalAddress);
    static RWCString townOf(const RWCString& postalAddress);
    void setCurrentYear(double start, double end);
    void setPreviousYear(double start, double end);

    CSruItem& addSruCode(int account, int code);
    void setAccountAmount(int account, double amount);

    // Program form code of an SRU form id; the empty code for an id the program has no form for.
    static RWCString mapSruFormId(const RWCString& id);
    // Slot of the code (its count raised by 1), -1 when all slots hold other codes.
    int registerFormCode(const RWCString& code);
    int getFormCount(int slot) const;
    RWCString getFormCode(int slot) const;
    void setCurrentForm(const RWCString& code) { currentForm_ = code; }
    const RWCString& getCurrentForm() const { return currentForm_; }
    void setCurrentInstance(int instance) { currentInstance_ = instance; }
    int getCurrentInstance() const { return currentInstance_; }

    int createDataList();
    void addInstanceItem(int fieldId, double value, const RWCString& text);
    void addItem(int fieldId, double value, const RWCString& text);

    // ---- Field maps ----
    // "<program folder>/<name><extension>". False when the file does not exist (the map read before
    // stays) or cannot be read (the map is gone).
    bool readFieldMap(const RWCString& name, const RWCString& extension);
    bool readSruFieldMap(const RWCString& name) { return readFieldMap(name, ".sru"); }
    // The map's entry for the code; 0 beyond the map or without one.
    int fieldIdOf(int code) const;
    const FieldMap* fieldMap() const { return map_.get(); }

    // ---- Results ----
    virtual bool buildDataList();
    void addValue(int fieldId, double value);
    // callback(field id, current instance of the import, value)
    void forEachValue(const std::function<void(int, int, double)>& callback) const;
    // callback(field id, the item's instance, value, text)
    void forEachItem(const std::function<void(int, int, double, const RWCString&)>& callback) const;
    const CDataList* getDataList() const { return dataList_.get(); }

    // "RN2", "2" or "4": the return kind that fits the organisation number.
    RWCString returnTypeFromOrgNo() const;

    void setRounding(int on) { rounding_ = on; }
    int getRounding() const { return rounding_; }

    // ---- Company texts ----
    const RWCString& getName() const { return name_; }
    const RWCString& getOrgNumber() const { return orgNumber_; }
    const RWCString& getStreetAddress() const { return street_; }
    const RWCString& getPostalCode() const { return postalCode_; }
    const RWCString& getTown() const { return town_; }
    const RWCString& getTelephone() const { return telephone_; }
    const RWCString& getCurrentYear() const { return currentYear_; }
    const RWCString& getPreviousYear() const { return previousYear_; }
    int isNameRead() const { return nameRead_; }
    int isOrgNumberRead() const { return orgNumberRead_; }
    int isCurrentYearRead() const { return currentYearRead_; }
    int isPreviousYearRead() const { return previousYearRead_; }
    // Name, organisation number and current fiscal year known: a header read may stop.
    bool hasHeader() const { return nameRead_ && orgNumberRead_ && currentYearRead_; }

    const std::deque<CSruItem>& getSruList() const { return sruList_; }

protected:
    // The item with this id (and instance when byInstance); null when there is none.
    CDataItem* findItem(int fieldId, int instance, bool byInstance);
    void addOrSum(int fieldId, int instance, double value, const RWCString& text, bool byInstance,
                  bool replaceText);

    std::unique_ptr<CDataList> dataList_;
    std::unique_ptr<FieldMap> map_;
    int currentInstance_ = 0;
    int rounding_ = 1;

private:
    RWCString currentForm_;
    RWCString name_, orgNumber_, street_, postalCode_, town_, telephone_;
    RWCString currentYear_, previousYear_;
    int nameRead_ = 0, orgNumberRead_ = 0, currentYearRead_ = 0, previousYearRead_ = 0;

    std::deque<CSruItem> sruList_;
    std::unordered_map<int, std::vector<std::size_t>> sruByAccount_;

    struct FormSlot {
        RWCString code;
        int count = 0;
    };
    FormSlot slots_[kFormSlots];
};

// ---- Account model ----

struct CKonto {
    int account = 0;
    RWCString name;
    double openingBalance = 0;
    double closingBalance = 0;
    int sruCode1 = 0;
    int sruCode2 = 0;
};

struct CBudget {
    int account = 0;
    double amount = 0;
    int year = 0;
    int month = 0;
};

// The vouchers of an account import, kept compactly (files hold millions of transaction lines):
// fixed-size records in chunked arrays and their texts in one text store. Read through views.
class CVoucherStore;

// A transaction line as kept; the text is valid while the import lives and is not cleared.
struct CTrans {
    int account = 0;
    double amount = 0;
    std::string_view text;
};

// The transaction lines of one voucher.
class CTransList {
public:
    CTransList(const CVoucherStore* store, std::size_t first, std::size_t count)
        : store_(store), first_(first), count_(count) {}
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    CTrans operator[](std::size_t i) const;

    class iterator {
    public:
        iterator(const CTransList* list, std::size_t i) : list_(list), i_(i) {}
        CTrans operator*() const { return (*list_)[i_]; }
        iterator& operator++() { return ++i_, *this; }
        bool operator==(const iterator& o) const { return i_ == o.i_; }
    private:
        const CTransList* list_;
        std::size_t i_;
    };
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, count_); }

private:
    const CVoucherStore* store_;
    std::size_t first_, count_;
};

// A voucher as kept, with its transaction lines.
struct CVer {
    std::string_view series;
    int number = 0;
    int date = 0;
    std::string_view text;
    int registrationDate = 0;
    CTransList transactions;
};

class CVoucherStore {
public:
    CVoucherStore();
    CVoucherStore(const CVoucherStore&) = delete;
    CVoucherStore& operator=(const CVoucherStore&) = delete;

    std::size_t size() const { return vouchers_.size(); }
    bool empty() const { return vouchers_.empty(); }
    CVer operator[](std::size_t i) const;
    CTrans transaction(std::size_t i) const;
    std::size_t transactionCount() const { return transactions_.size(); }

    class iterator {
    public:
        iterator(const CVoucherStore* store, std::size_t i) : store_(store), i_(i) {}
        CVer operator*() const { return (*store_)[i_]; }
        iterator& operator++() { return ++i_, *this; }
        bool operator==(const iterator& o) const { return i_ == o.i_; }
    private:
        const CVoucherStore* store_;
        std::size_t i_;
    };
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, size()); }

    void clear();
    // Appended: every voucher line of a file is a voucher of its own, a repeated series and number too.
    void addVoucher(std::string_view series, int number, int date, std::string_view text, int registrationDate);
    // To the voucher appended last; nothing before the first.
    void addTransaction(int account, double amount, std::string_view text);
    // The same with the amount in hundredths (the amount is cents / 100.0).
    void addTransactionCents(int account, std::int32_t cents, std::string_view text);

private:
    // Texts as a 2-byte length and the bytes, never split between chunks; a text is named by its
    // offset (0: the empty text). Beyond 4 GiB of texts further texts are kept empty.
    std::uint32_t addText(std::string_view text);
    std::string_view textAt(std::uint32_t ref) const;

    struct VoucherRecord {
        std::uint32_t series, text;
        std::int32_t number, date, registrationDate;
        std::uint32_t firstTransaction;
    };
    // Twelve bytes: the amount in hundredths, as nearly every amount is written (the double is
    // cents / 100.0 exactly as read). Any other amount is kOddAmount here and kept, by its line's
    // index, in oddAmounts_.
    struct TransRecord {
        std::int32_t cents;
        std::int32_t account;
        std::uint32_t text;
    };
    static constexpr std::int32_t kOddAmount = INT32_MIN;
    struct OddAmount {
        std::uint32_t index;
        std::uint32_t bits[2];
    };
    void addLine(int account, std::int32_t cents, std::string_view text);
    // A series seen lately: its text, kept once for all its vouchers (the texts never move).
    struct SeriesText {
        std::uint32_t ref;
        std::string_view kept;
    };
    static constexpr std::size_t kSeriesTracked = 16;

    // The kept text of a series, added when it is not among those seen lately.
    std::uint32_t seriesRef(std::string_view series);

    // First chunks of 2-3 MiB, made at the first record: on huge pages from the start, so that a big
    // file takes few page faults (a small one touches a page of each).
    exchange::ChunkedArray<VoucherRecord, 17> vouchers_;
    exchange::ChunkedArray<TransRecord, 18> transactions_;
    exchange::ChunkedArray<OddAmount> oddAmounts_; // in the order of their lines
    exchange::ChunkedArray<char, 21> texts_;
    SeriesText series_[kSeriesTracked];
    std::size_t seriesCount_ = 0;
    std::size_t lastSeries_ = 0;
    std::uint32_t lastTransactionText_ = 0; // the text of the last line that had one
    std::string_view lastTransactionView_;
    std::uint32_t voucherText_ = 0; // the text of the voucher appended last
    std::string_view voucherView_;
};

class CSieKontoImport : public CSieImport {
public:
    CSieKontoImport();
    ~CSieKontoImport() override;

    virtual bool createLists();

    void addAccount(int account, const RWCString& name);
    void setClosingBalance(int account, double amount);
    void setOpeningBalance(int account, double amount);
    void addAccountSruCode(int account, int code);
    void setBudget(int period, int account, double amount);
    void addVoucher(std::string_view series, int number, int date, std::string_view text, int registrationDate);
    void addTransaction(int account, double amount, std::string_view text);
    void addTransactionCents(int account, std::int32_t cents, std::string_view text);

    // The first account, or the one after `account`; false (zeros, empty name) when there is none.
    bool getFirstAccount(int& account, RWCString& name, double& closing, double& opening, int& sru1,
                         int& sru2) const;
    bool getNextAccount(int after, int& account, RWCString& name, double& closing, double& opening,
                        int& sru1, int& sru2) const;
    // callback(map entry of the first SRU code, account, name, closing, opening, sru1, sru2)
    void forEachAccount(
        const std::function<void(int, int, const RWCString&, double, double, int, int)>& callback) const;

    bool buildDataList() override;
    void addBalanceValue(int fieldId, double closing, double opening);

    const std::deque<CKonto>& getAccounts() const { return accounts_; }
    const std::deque<CBudget>& getBudgets() const { return budgets_; }
    const CVoucherStore& getVouchers() const { return vouchers_; }
    const CKonto* findAccount(int account) const;

private:
    CKonto& accountFor(int account);
    bool fillAccount(const CKonto* k, int& account, RWCString& name, double& closing, double& opening,
                     int& sru1, int& sru2) const;

    std::deque<CKonto> accounts_;
    std::unordered_map<int, std::size_t> accountIndex_;
    std::deque<CBudget> budgets_;
    std::unordered_map<std::uint64_t, std::size_t> budgetIndex_;
    CVoucherStore vouchers_;
};

inline void CSieKontoImport::addVoucher(std::string_view series, int number, int date, std::string_view text,
                                        int registrationDate)
{
    vouchers_.addVoucher(series, number, date, text, registrationDate);
}

inline void CSieKontoImport::addTransaction(int account, double amount, std::string_view text)
{
    vouchers_.addTransaction(account, amount, text);
}

inline void CSieKontoImport::addTransactionCents(int account, std::int32_t cents, std::string_view text)
{
    vouchers_.addTransactionCents(account, cents, text);
}
