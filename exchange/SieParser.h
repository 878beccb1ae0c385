#pragma once
// Readers of SIE accounting files into an import target (the SRU reader is in SruParser.h).
//
// Use: create the target, create the reader with the target, the path and the whole-file flag; when
// isReady() is false the file cannot be opened; else parse() (0: the file had errors, already shown);
// then read the target. A reader is used once.

#include "exchange/SieImport.h"
#include "exchange/SieLexer.h"

// The record loop and field readers the SIE and SRU readers share.
class CSieRecordReader : public CSieLexicalAnalysator {
public:
    CSieRecordReader(CSieImport* target, const RWCString& fileName, int wholeFile);

    virtual bool isReady() const { return target_ && isOpen(); }
    // Reads the file; nonzero when no error was reported. With the whole-file flag 0 the read ends at
    // the first record boundary after the company name, organisation number and current fiscal year.
    int parse();

    int getCurrentToken() const { return current_; }

protected:
    // One record; the current token is the record's keyword (or whatever stands in its place).
    virtual void parseRecord() = 0;
    virtual RWCString syntaxMessage() const = 0;

    // Accepts the current token when it is `code` (reads the next one), else reports the syntax message.
    bool expect(int code)
    {
        if (current_ == code) [[likely]] {
            current_ = nextToken();
            return true;
        }
        return syntaxError();
    }
    // Reports the syntax message; false.
    bool syntaxError();
    // The value of a number field: a number, a word (keeps the previous number value) or a quoted text
    // read as an integer; any other token is left in place.
    double acceptNumber();
    // The text of a field: a number written without trailing zeros ("0" for zero), a word or a quoted
    // text; any other token is left in place and gives the empty text.
    RWCString acceptText();
    // The same into `holder` (its storage reused from field to field); a view of it.
    std::string_view acceptText(std::string& holder);
    // Skips to the line end or the end of the file.
    void skipLine();
    // Skips an object list in braces, when there is one; true when the list named objects.
    bool skipObjectList();
    // The common records of the SIE readers ("RAR", "ADRESS", "FNAMN", "ORGNR") into `into` and,
    // when given, `alsoInto` too; false for others.
    bool parseCompanyRecord(CSieImport* into, CSieImport* alsoInto = nullptr);
    bool parseCompanyRecord() { return parseCompanyRecord(target_); }

    CSieImport* target_;
    int current_ = SieTok::HASH;
    int wholeFile_;
};

class CSieParser : public CSieRecordReader {
public:
    CSieParser(CSieImport* target, const RWCString& fileName, int wholeFile)
        : CSieRecordReader(target, fileName, wholeFile)
    {
        blankFields_ = true;
    }

    // The same read also gives `accounts` what CSieKontoParser with balances only reads (accounts,
    // names, balances, budgets, SRU codes, company texts), so that an import needing both reads the
    // file once. Both targets get exactly what their own reader would have given them.
    void alsoReadAccounts(CSieKontoImport* accounts) { accounts_ = accounts; }

protected:
    void parseRecord() override;
    RWCString syntaxMessage() const override;

private:
    void parseRecordWithAccounts();

    CSieKontoImport* accounts_ = nullptr;
    // The line on which a record came that this reader passes over with the rest of its line, while
    // the accounts' reader goes on reading it: the values get nothing more from that line.
    int passedLine_ = -1;
};

class CSieKontoParser : public CSieParser {
public:
    CSieKontoParser(CSieKontoImport* target, const RWCString& fileName, int wholeFile)
        : CSieParser(target, fileName, wholeFile), konto_(target) {}

    bool isReady() const override { return (konto_ || target_) && isOpen(); }
    // Accounts, names, balances and SRU codes only: voucher lines are passed over as CSieParser
    // passes them (for the imports that never look at the vouchers).
    void setBalancesOnly(bool on) { balancesOnly_ = on; }

protected:
    void parseRecord() override;

private:
    // A transaction or voucher line of the plain shape, read and taken; false (nothing read) for
    // another shape.
    bool readPlainTransaction();
    bool readPlainVoucher();
    // After a plain line: the lines after it that have the plain shapes of a voucher block (braces,
    // transactions, vouchers), each read and taken as its tokens would be; stops before another line.
    void readPlainLines();

    CSieKontoImport* konto_;
    bool balancesOnly_ = false;
    std::string fieldText_; // the text field being read, its storage reused
    std::string seriesText_; // the same for a voucher's series
};
