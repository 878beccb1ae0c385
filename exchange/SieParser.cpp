/*
 * Turns the tokens of a SIE file into setter calls on import targets. parse() keeps one token of
 * lookahead in current_ and hands each record to the virtual parseRecord(), which reads the fields
 * in file order through acceptNumber(), acceptText() and skipObjectList() before it calls the
 * target. Fields a record does not read stay behind for the next parseRecord() call, which
 * normally skips them. CSieParser stores account values and can feed an account target in the same
 * pass; CSieKontoParser also takes vouchers, reading plain voucher lines past the token loop.
 */
#include "exchange/SieParser.h"

#include "exchange/ReadHelpers.h"
#include "core/NumberUtil.h"
#include "kit/win/Paths.h"

#include <cmath>

using namespace SieTok;

// ---- CSieRecordReader ----

CSieRecordReader::CSieRecordReader(CSieImport* target, const RWCString& fileName, int wholeFile)
    : CSieLexicalAnalysator(fileName), target_(target), wholeFile_(wholeFile)
{
}

// After a hash, parseRecord() is called until the line end, so one line may need several calls.
// For "#RES 0 3000 -500 7" the first call takes the three numbers; the second meets 7, finds no
// such record and skips to the line end.
int CSieRecordReader::parse()
{
    if (!isOpen()) {
        // Callers test isReady() first; a reader asked to read a file that did not open says so.
        reportError("Kan inte öppna filen " + kit::displayPath(getFileName()));
        return 0;
    }
    current_ = nextToken();
    while (current_ != END) {
        // The inner loop does not look at getSuccess(), so an error inside a record ends the read
        // only here, once the rest of its line has been worked through.
        if (current_ == STOPPED || !getSuccess())
            break;
        switch (current_) {
        case HASH:
            expect(HASH);
            while (current_ != EOL && current_ != END && current_ != STOPPED) {
                // Tested before each record, so a header read goes no further than it must.
                // STOPPED also passes by the closing expect(END), which would report the unread
                // rest as an error.
                if (!wholeFile_ && target_->hasHeader()) {
                    current_ = STOPPED;
                    break;
                }
                // Each call has to consume at least one token or set current_ to an ending one,
                // else this loop would not end; skipLine() in the default branches sees to that
                // for unknown tokens.
                parseRecord();
            }
            if (current_ != END && current_ != STOPPED)
                expect(EOL);
            break;
        case EOL:
        case LBRACE:
        case RBRACE:
            expect(current_);
            break;
        default:
            // A token that starts no record is dropped with what follows it. A hash ends the
            // skipping as well as a line end, so a record further along the same line is still
            // read.
            do
                current_ = nextToken();
            while (current_ != EOL && current_ != HASH && current_ != LBRACE && current_ != RBRACE &&
                   current_ != END);
            break;
        }
    }
    if (current_ != STOPPED)
        expect(END);
    return getSuccess();
}

bool CSieRecordReader::syntaxError()
{
    reportError(syntaxMessage());
    return false;
}

// The value is fetched before expect(), which reads the next token and may replace it. Since a
// line end is never accepted here, a missing last field cannot pull in tokens from the next line.
double CSieRecordReader::acceptNumber()
{
    double value = getNumberValue();
    switch (current_) {
    case NUMBER:
    case WORD:
        expect(current_);
        break;
    case QUOTED:
        value = stringToLong(getTokenText());
        expect(current_);
        break;
    default:
        break;
    }
    return value;
}

RWCString CSieRecordReader::acceptText()
{
    switch (current_) {
    case NUMBER: {
        RWCString text = doubleToString(getNumberValue(), 1);
        expect(current_);
        return text;
    }
    case WORD:
    case QUOTED: {
        RWCString text = getTokenText();
        expect(current_);
        return text;
    }
    default:
        return RWCString();
    }
}

// The text is copied into holder before expect() moves the lexer on. The returned view points into
// holder, so it holds only until the next field is read into the same string.
std::string_view CSieRecordReader::acceptText(std::string& holder)
{
    switch (current_) {
    case NUMBER:
        holder = doubleToString(getNumberValue(), 1).str();
        expect(current_);
        return holder;
    case WORD:
    case QUOTED:
        holder.assign(getTokenView());
        expect(current_);
        return holder;
    default:
        holder.clear();
        return holder;
    }
}

void CSieRecordReader::skipLine()
{
    while (current_ != EOL && current_ != END)
        current_ = nextToken();
}

// "{}" gives false because the first token after the brace already closes the list, while "{1 10}"
// gives true. A list without its closing brace ends at the line end, which is left in place for
// the record loop.
bool CSieRecordReader::skipObjectList()
{
    if (current_ != LBRACE)
        return false;
    bool objects = false;
    for (current_ = nextToken(); current_ != RBRACE && current_ != EOL && current_ != END; current_ = nextToken())
        objects = true;
    if (current_ == RBRACE)
        current_ = nextToken();
    return objects;
}

// The fields can be read from the token stream only once, so they go into locals first and each
// setter then runs for one or both targets. True means that the keyword was consumed, even when
// nothing was stored; on false no token has been read.
bool CSieRecordReader::parseCompanyRecord(CSieImport* into, CSieImport* alsoInto)
{
    const auto each = [&](const auto& set) {
        set(*into);
        if (alsoInto)
            set(*alsoInto);
    };
    switch (current_) {
    case RAR: {
        expect(RAR);
        int year = exchange::toInt(acceptNumber());
        double start = acceptNumber();
        double end = acceptNumber();
        // Only years 0 and -1 are stored. For another year, such as -2, the fields are consumed
        // and the record still counts as handled.
        if (year == 0)
            each([&](CSieImport& t) { t.setCurrentYear(start, end); });
        else if (year == -1)
            each([&](CSieImport& t) { t.setPreviousYear(start, end); });
        return true;
    }
    case ADRESS: {
        expect(ADRESS);
        acceptText(); // the contact is not kept
        RWCString street = acceptText();
        RWCString postal = acceptText();
        RWCString phone = acceptText();
        each([&](CSieImport& t) { t.setAddress(street, postal, phone); });
        return true;
    }
    case FNAMN:
        expect(FNAMN);
        {
            const RWCString name = acceptText();
            each([&](CSieImport& t) { t.setName(name); });
        }
        return true;
    case ORGNR:
        expect(ORGNR);
        if (current_ == QUOTED) {
            const RWCString number = acceptText();
            each([&](CSieImport& t) { t.setOrgNumberText(number); });
        } else if (current_ == NUMBER) {
            double first = acceptNumber();
            double second = 0;
            bool two = current_ == NUMBER;
            if (two)
                second = acceptNumber();
            // A single number this large has at least seven digits, so n - 4 below cannot wrap
            // around.
            if (!two && std::fabs(first) >= 1000000) {
                // Ten or twelve digits without a dash: the six digits before the last four, and the
                // last four (a plain int conversion of the whole number would overflow).
                RWCString digits = exchange::wholeNumberText(std::fabs(first));
                std::size_t n = digits.length();
                // 5560001234 has n = 10 and gives 556000 and 1234. With twelve digits,
                // 165560001234, the first two are passed over and the result is the same. With
                // seven, 5561234, the head is the 3 digits before the last four: 556 and 1234.
                int head = stringToLong(digits(n >= 10 ? n - 10 : 0, n >= 10 ? 6 : n - 4));
                int tail = stringToLong(digits(n - 4, 4));
                each([&](CSieImport& t) { t.setOrgNumber(head, tail); });
            } else {
                each([&](CSieImport& t) { t.setOrgNumber(exchange::toInt(first), exchange::toInt(second)); });
            }
        }
        return true;
    default:
        return false;
    }
}

// ---- CSieParser ----

RWCString CSieParser::syntaxMessage() const
{
    return "Syntax fel i SIE filen, felaktigt innehåll i posten";
}

void CSieParser::parseRecord()
{
    if (accounts_) {
        parseRecordWithAccounts();
        return;
    }
    switch (current_) {
    case RES:
    case UB: {
        expect(current_);
        int year = exchange::toInt(acceptNumber());
        int account = exchange::toInt(acceptNumber());
        double amount = acceptNumber();
        // RES and UB end in the same setter, for the current year only. In a header read the
        // fields are consumed but nothing is stored.
        if (wholeFile_ && year == 0 && account > 0)
            target_->setAccountAmount(account, amount);
        return;
    }
    case SRU: {
        expect(SRU);
        int account = exchange::toInt(acceptNumber());
        int code = exchange::toInt(acceptNumber());
        if (wholeFile_ && account != 0 && code > 0)
            target_->addSruCode(account, code);
        return;
    }
    default:
        // Also "VER": a voucher line carries no account amount (read as one, its voucher number would
        // be taken for an account and its date for the amount).
        if (!parseCompanyRecord())
            skipLine();
        return;
    }
}

// Does the work of CSieParser and of CSieKontoParser with balances only in one pass. The record
// rules are repeated here, so a change to either reader's parseRecord() has to be made here too,
// or the combined read gives other results than the separate ones.
void CSieParser::parseRecordWithAccounts()
{
    CSieKontoImport* k = accounts_;
    // False once a record on this line has been one that CSieParser alone would skip to the line
    // end. From there on only the account target may receive data from the line.
    const bool values = passedLine_ != getLineNumber();
    const auto passLine = [this] { passedLine_ = getLineNumber(); };
    switch (current_) {
    case TRANS:
    case VER:
        skipLine();
        return;
    case RES:
    case UB: {
        // The two keywords differ for year -1: RES then gives the account's opening balance, while
        // UB gives nothing. For year 0 both give the closing balance.
        const bool closingOnly = current_ == UB;
        expect(current_);
        int year = exchange::toInt(acceptNumber());
        int account = exchange::toInt(acceptNumber());
        double amount = acceptNumber();
        if (!wholeFile_)
            return;
        if (values && year == 0 && account > 0)
            target_->setAccountAmount(account, amount);
        if (account != 0) {
            if (year == 0)
                k->setClosingBalance(account, amount);
            else if (year == -1 && !closingOnly)
                k->setOpeningBalance(account, amount);
        }
        return;
    }
    case SRU: {
        expect(SRU);
        int account = exchange::toInt(acceptNumber());
        int code = exchange::toInt(acceptNumber());
        if (wholeFile_ && account != 0 && code > 0) {
            if (values)
                target_->addSruCode(account, code);
            k->addAccountSruCode(account, code);
        }
        return;
    }
    case IB: {
        // Noted before the fields are read, while the lexer is still at the keyword's line.
        // CSieParser has no case for this record, so its values end here for the line.
        passLine();
        expect(IB);
        int year = exchange::toInt(acceptNumber());
        int account = exchange::toInt(acceptNumber());
        double amount = acceptNumber();
        if (wholeFile_ && year == 0 && account != 0)
            k->setOpeningBalance(account, amount);
        return;
    }
    case KONTO: {
        passLine();
        expect(KONTO);
        int account = exchange::toInt(acceptNumber());
        RWCString name = acceptText();
        // Not bound to the whole-file flag, just as in CSieKontoParser::parseRecord(): accounts
        // met during a header read are added too.
        k->addAccount(account, name);
        return;
    }
    case PBUDGET: {
        passLine();
        expect(PBUDGET);
        int year = exchange::toInt(acceptNumber());
        int period = exchange::toInt(acceptNumber());
        int account = exchange::toInt(acceptNumber());
        // The account's own budget is the row with the empty list; a row of objects is theirs.
        const bool objects = skipObjectList();
        double amount = acceptNumber();
        if (wholeFile_ && year == 0 && account != 0 && !objects)
            k->setBudget(period, account, amount);
        return;
    }
    case LBRACE:
    case RBRACE:
        passLine();
        expect(current_);
        return;
    default:
        // A company record goes to both targets, or to the account target alone after a passed
        // record. When it is none, skipLine() ends the line for both, so passLine() is not needed.
        if (!(values ? parseCompanyRecord(target_, k) : parseCompanyRecord(k)))
            skipLine();
        return;
    }
}

// ---- CSieKontoParser ----

namespace {
// A digit d from 1 to 9 among a series' first two characters becomes the letter of code 64 + d
// ("12" -> "AB"); the series "0" stays as written.
template <typename Text>
void seriesLetters(Text& series)
{
    if (series.length() == 1 && series[0] == '0')
        return;
    // Only the first two characters are converted: "123" becomes "AB3" and "A1" becomes "AA".
    for (std::size_t i = 0; i < 2 && i < series.length(); ++i)
        if (series[i] >= '0' && series[i] <= '9')
            series[i] = static_cast<char>(64 + (series[i] - '0'));
}
} // namespace

inline bool CSieKontoParser::readPlainTransaction()
{
    double accountValue, lineAmount = 0;
    std::int64_t cents;
    std::string_view lineText;
    // The base method has to be named with its class, since this method of the same name hides it.
    if (!CSieLexicalAnalysator::readPlainTransaction(accountValue, lineAmount, cents, lineText, fieldText_))
        return false;
    const int account = exchange::toInt(accountValue);
    // The line has been consumed by now, so a transaction that is not wanted still gives true;
    // false would send the caller to read the fields a second time by tokens.
    if (!wholeFile_ || !konto_ || account == 0)
        return true;
    // The amount comes either as whole cents or, when cents is kNoCents, as a double in
    // lineAmount. A zero amount is dropped both ways, as in the token path of parseRecord().
    if (cents != kNoCents) {
        if (cents != 0)
            konto_->addTransactionCents(account, static_cast<std::int32_t>(cents), lineText);
    } else if (lineAmount != 0) {
        konto_->addTransaction(account, lineAmount, lineText);
    }
    return true;
}

inline bool CSieKontoParser::readPlainVoucher()
{
    double numberValue, dateValue, registeredValue;
    std::string_view voucherText;
    if (!CSieLexicalAnalysator::readPlainVoucher(seriesText_, numberValue, dateValue, voucherText, fieldText_,
                                                 registeredValue))
        return false;
    seriesLetters(seriesText_);
    if (wholeFile_ && konto_)
        konto_->addVoucher(seriesText_, exchange::toInt(numberValue), exchange::toInt(dateValue), voucherText,
                           exchange::toInt(registeredValue));
    return true;
}

void CSieKontoParser::readPlainLines()
{
    // Only a whole-file read without errors: a header read stops at the first record after the
    // header, and a read with an error after the record that had it, both seen by the record loop.
    if (!wholeFile_ || !getSuccess())
        return;
    // Brace lines need no action, and a plain transaction or voucher has been stored when its
    // reader returns true, so these go straight on to the next line. Another line start ends the
    // run and is left to the record loop.
    for (;;) {
        switch (readPlainLineStart()) {
        case LBRACE:
        case RBRACE:
            continue;
        case TRANS:
            if (readPlainTransaction())
                continue;
            break;
        case VER:
            if (readPlainVoucher())
                continue;
            break;
        default:
            return;
        }
        unreadLineStart(); // the record loop reads the line by its tokens
        return;
    }
}

// Does not go through CSieParser::parseRecord(), so a target given to alsoReadAccounts() has no
// effect on this reader. TRANS and VER first try the plain line readers and fall back to reading
// token by token; both ways must store the same data.
void CSieKontoParser::parseRecord()
{
    CSieKontoImport* k = konto_;
    // Tested before the plain readers get a chance, since these would store the voucher data.
    if (balancesOnly_ && (current_ == TRANS || current_ == VER)) {
        skipLine();
        return;
    }
    switch (current_) {
    case TRANS: {
        if (readPlainTransaction()) {
            // The plain reader took the line without nextToken(), so current_ still holds the
            // keyword. EOL ends the inner loop of parse(), whose expect(EOL) then reads the first
            // token after the lines taken here.
            current_ = EOL;
            readPlainLines();
            return;
        }
        expect(TRANS);
        int account = exchange::toInt(acceptNumber());
        // The list stands between account and amount. Left unread, its brace would stop
        // acceptNumber() and the amount would be lost.
        skipObjectList();
        double amount = acceptNumber();
        acceptNumber(); // the date is not kept
        std::string_view text = acceptText(fieldText_);
        if (wholeFile_ && k && account != 0 && amount != 0)
            k->addTransaction(account, amount, text);
        return;
    }
    case VER: {
        if (readPlainVoucher()) {
            current_ = EOL;
            readPlainLines();
            return;
        }
        expect(VER);
        RWCString series;
        // A series written as digits arrives as a number and has to become text again before
        // seriesLetters() can turn 12 into "AB".
        if (current_ == NUMBER)
            series = exchange::wholeNumberText(acceptNumber());
        else
            series = acceptText();
        seriesLetters(series);
        int number = exchange::toInt(acceptNumber());
        int date = exchange::toInt(acceptNumber());
        std::string_view text = acceptText(fieldText_);
        // acceptNumber() leaves fieldText_ alone, so the view in text is still good when the
        // voucher is added.
        int registered = exchange::toInt(acceptNumber());
        // Every voucher line is a voucher, with its series as written: also the empty series and the
        // missing number of a file for import (type 4I).
        if (wholeFile_ && k)
            k->addVoucher(series.view(), number, date, text, registered);
        return;
    }
    case RES: {
        expect(RES);
        int year = exchange::toInt(acceptNumber());
        int account = exchange::toInt(acceptNumber());
        double amount = acceptNumber();
        // Year -1 of RES fills the same opening balance that an IB record gives for year 0.
        if (wholeFile_ && k && account != 0) {
            if (year == 0)
                k->setClosingBalance(account, amount);
            else if (year == -1)
                k->setOpeningBalance(account, amount);
        }
        return;
    }
    case UB:
    case IB: {
        const bool closing = current_ == UB;
        expect(current_);
        int year = exchange::toInt(acceptNumber());
        int account = exchange::toInt(acceptNumber());
        double amount = acceptNumber();
        if (wholeFile_ && k && year == 0 && account != 0) {
            if (closing)
                k->setClosingBalance(account, amount);
            else
                k->setOpeningBalance(account, amount);
        }
        return;
    }
    case KONTO: {
        expect(KONTO);
        int account = exchange::toInt(acceptNumber());
        RWCString name = acceptText();
        if (k)
            k->addAccount(account, name);
        return;
    }
    case SRU: {
        expect(SRU);
        int account = exchange::toInt(acceptNumber());
        int code = exchange::toInt(acceptNumber());
        if (wholeFile_ && k && account != 0 && code > 0)
            k->addAccountSruCode(account, code);
        return;
    }
    case PBUDGET: {
        expect(PBUDGET);
        int year = exchange::toInt(acceptNumber());
        int period = exchange::toInt(acceptNumber());
        int account = exchange::toInt(acceptNumber());
        const bool objects = skipObjectList(); // a row of objects is not the account's own budget
        double amount = acceptNumber();
        if (wholeFile_ && k && year == 0 && account != 0 && !objects)
            k->setBudget(period, account, amount);
        return;
    }
    case LBRACE:
    case RBRACE:
        // Only the brace is taken, so a record that follows it on the same line is still read by
        // the next call.
        expect(current_);
        return;
    default:
        if (!parseCompanyRecord())
            skipLine();
        return;
    }
}
