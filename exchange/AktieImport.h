#pragma once
// Readers of share-transaction files: the program's own conversion file (records "START" ... "STOP"),
// the broker Nordnet's transaction files and the broker E*TRADE's tab-separated contract notes; the
// transaction list they fill and the walk that hands each transaction to the share import.

#include "exchange/TextInput.h"
#include "kit/tools/Callback.h"
#include "kit/tools/RWCString.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class CUxForm;

struct CAktieTransaction {
    RWCString name;  // share name
    RWCString date;  // eight digits in the Nordnet files; as written in the conversion file
    RWCString kind;  // "K" buy, "F" sell in the Nordnet files
    RWCString isin;
    double count = 0;
    double price = 0;
};

class CAktieList {
public:
    static constexpr int kByName = 1001;
    static constexpr int kByDate = 1002;

    int count() const { return static_cast<int>(items_.size()); }
    // The record at a 0-based index; null when the index is not below the count.
    const CAktieTransaction* getAt(int index) const
    {
        return index >= 0 && index < count() ? &items_[static_cast<std::size_t>(index)] : nullptr;
    }
    void append(const CAktieTransaction& t) { items_.push_back(t); }
    void clear() { items_.clear(); }
    // In place, in Swedish alphabetical order of the share name (1001) or the date text (1002); not
    // stable.
    void sortBy(int key);

private:
    std::vector<CAktieTransaction> items_;
};

namespace AktieTok {
inline constexpr int HASH = 11;
inline constexpr int QUESTION = 19;
inline constexpr int AKTIEBETECKNING = 20;
inline constexpr int DATUM = 21;
inline constexpr int ANTAL = 22;
inline constexpr int TRANSAKTION = 23;
inline constexpr int PRIS = 24;
inline constexpr int ISIN = 25;
inline constexpr int AKTIE = 27;
inline constexpr int VP = 29;
inline constexpr int KOP = 30;
inline constexpr int SALJ = 31;
inline constexpr int SALJSTART = 32;
inline constexpr int KOPSTOPP = 33;
inline constexpr int KOPSTART = 34;
inline constexpr int RATTELSE = 35;
inline constexpr int EOL = 36;
inline constexpr int START = 51;
inline constexpr int NUMBER = 54;
inline constexpr int PLUS = 55;
inline constexpr int MINUS = 56;
inline constexpr int STAR = 57;
inline constexpr int SLASH = 58;
inline constexpr int LPAREN = 59;
inline constexpr int RPAREN = 60;
inline constexpr int SEMICOLON = 61;
inline constexpr int LBRACE = 62;
inline constexpr int RBRACE = 63;
inline constexpr int ANDAND = 64;
inline constexpr int OROR = 65;
inline constexpr int EQEQ = 66;
inline constexpr int EQ = 67;
inline constexpr int LE = 68;
inline constexpr int GT = 69;
inline constexpr int WORD = 70;
inline constexpr int LT = 71;
inline constexpr int GE = 72;
inline constexpr int QUOTED = 73;
inline constexpr int TABFIELD = 74;
inline constexpr int END = 75;
inline constexpr int STOP = 76; // "STOP" and "SLUT"
} // namespace AktieTok

class CAktieImportLexicalAnalysator {
public:
    static constexpr std::size_t kTextMax = 256;

    explicit CAktieImportLexicalAnalysator(const RWCString& fileName);
    virtual ~CAktieImportLexicalAnalysator();
    CAktieImportLexicalAnalysator(const CAktieImportLexicalAnalysator&) = delete;
    CAktieImportLexicalAnalysator& operator=(const CAktieImportLexicalAnalysator&) = delete;

    virtual bool isOpen() const { return in_.isOpen(); }
    virtual int nextToken();
    RWCString getTokenText() const { return RWCString(text_); }
    // "Fil <file>. Rad <line>: <text>" in a message box; clears the success flag.
    void reportError(const RWCString& text);

    int getLineNumber() const { return line_; }
    double getNumberValue() const { return number_; }
    int getSuccess() const { return success_; }

protected:
    // The token of the byte c just read (shared by the readers' nextToken).
    int tokenFrom(int c);
    // Bytes up to (not including) a stop byte or the end, into the token text (cut at kTextMax).
    void readUntil(const char* stops);

    exchange::TextInput in_;
    std::string text_;
    int line_ = 1;

private:
    int readNumber(bool negative);
    void skipComment();

    RWCString fileName_;
    double number_ = 0;
    int success_ = 1;
};

class CAktieImportParser : public CAktieImportLexicalAnalysator {
public:
    explicit CAktieImportParser(const RWCString& fileName);

    virtual bool isReady() const { return isOpen(); }
    // Reads the file; nonzero when no error was reported.
    int run();

    // From the setting "alternativ\felkontrollAktieImport": report stray text and unknown fields.
    void setErrorCheck(bool on) { errorCheck_ = on; }
    const CAktieList& getList() const { return list_; }
    CAktieList& getList() { return list_; }

protected:
    virtual void parseFile();
    // False when the record ends here (an unknown field).
    virtual bool parseField();
    virtual void parseFields();

    bool expect(int code);
    // A number, word or quoted text is accepted; anything else is "Ingen giltig factor".
    bool acceptValue();
    double acceptNumber();
    // Reads tokens until one of `stops` or the end of the file.
    void skipUntil(std::initializer_list<int> stops);
    // The text a field takes from the current token (a number written out).
    RWCString valueText() const;

    int current_ = AktieTok::HASH;
    bool errorCheck_ = false;
    CAktieTransaction record_;
    CAktieList list_;
};

class CNordnetAktieImportParser : public CAktieImportParser {
public:
    // (code) -> whether transactions of that security are wanted.
    using CodeCheck = kit::Callback<bool(const RWCString&)>;

    explicit CNordnetAktieImportParser(const RWCString& fileName) : CAktieImportParser(fileName) {}
    void setCodeCheck(CodeCheck check) { check_ = std::move(check); }

protected:
    void parseFile() override;
    bool parseField() override;

private:
    RWCString securityName_;
    RWCString code_;
    CodeCheck check_;
};

class CETRADEAktieImportParser : public CAktieImportParser {
public:
    // (column, line, value (always 0), text)
    using CellReceiver = kit::Callback<void(int, int, double, const RWCString&)>;

    explicit CETRADEAktieImportParser(const RWCString& fileName) : CAktieImportParser(fileName) {}
    void setCellReceiver(CellReceiver receiver) { receiver_ = std::move(receiver); }

    int nextToken() override;

protected:
    void parseFile() override;
    bool parseField() override;
    void parseFields() override;

private:
    bool atStart_ = true;
    CellReceiver receiver_;
};

class CAktieImport {
public:
    // (target form, four counters, target flag, new share, name, date, kind, ISIN, count, price)
    using Step = std::function<void(CUxForm*, int&, int&, int&, int&, bool, bool, const RWCString&,
                                    const RWCString&, const RWCString&, const RWCString&, double, double)>;

    explicit CAktieImport(CAktieList list) : list_(std::move(list)) {}
    virtual ~CAktieImport() = default;

    virtual bool createList()
    {
        list_.clear();
        return true;
    }
    void setTargetForm(CUxForm* form) { form_ = form; }
    void setTargetFlag(bool flag) { targetFlag_ = flag; }
    const CAktieList& getList() const { return list_; }

    // Hands every transaction in list order to the step; nothing without a target form or step.
    void forEachTransaction(const Step& step) const;

private:
    CAktieList list_;
    CUxForm* form_ = nullptr;
    bool targetFlag_ = false;
};
