#pragma once
// The lexical analyser shared by the SIE and SRU readers: turns a file into tokens and shows the
// readers' error dialog, naming the file and the line.

#include "exchange/TextInput.h"
#include "kit/tools/RWCString.h"

#include <cstdint>
#include <string>
#include <string_view>

// Token codes.
namespace SieTok {
inline constexpr int TRANS = 0;
inline constexpr int VER = 1;
inline constexpr int RES = 2;
inline constexpr int UB = 3;
inline constexpr int IB = 4;
inline constexpr int KONTO = 5;
inline constexpr int SRU = 6;
inline constexpr int RAR = 7;
inline constexpr int ADRESS = 8;
inline constexpr int FNAMN = 9;
inline constexpr int ORGNR = 10;
inline constexpr int HASH = 11;
inline constexpr int EOL = 12;
inline constexpr int PBUDGET = 13;
inline constexpr int NUMBER = 54;
inline constexpr int PLUS = 55;
inline constexpr int MINUS = 56;
inline constexpr int STAR = 57;
inline constexpr int LPAREN = 59;
inline constexpr int RPAREN = 60;
inline constexpr int SEMICOLON = 61;
inline constexpr int LBRACE = 62;
inline constexpr int RBRACE = 63;
inline constexpr int OROR = 65;
inline constexpr int EQEQ = 66;
inline constexpr int EQ = 67;
inline constexpr int LE = 68;
inline constexpr int GT = 69;
inline constexpr int WORD = 70;
inline constexpr int LT = 71;
inline constexpr int GE = 72;
inline constexpr int QUOTED = 73;
inline constexpr int END = 75;
inline constexpr int STOPPED = 76; // set by a parser, never returned by the lexer
inline constexpr int IDENTITET = 78;
inline constexpr int NAMN = 79;
inline constexpr int UPPGIFT = 80;
inline constexpr int BLANKETT = 81;
} // namespace SieTok

class CSieLexicalAnalysator {
public:
    // The longest token text kept; a longer quoted text is cut there (see nextToken).
    static constexpr std::size_t kTextMax = 256;

    explicit CSieLexicalAnalysator(const RWCString& fileName);
    virtual ~CSieLexicalAnalysator();
    CSieLexicalAnalysator(const CSieLexicalAnalysator&) = delete;
    CSieLexicalAnalysator& operator=(const CSieLexicalAnalysator&) = delete;

    virtual bool isOpen() const { return in_.isOpen(); }

    int nextToken();
    RWCString getTokenText() const { return RWCString(text_, textSize_); }
    // The same without a copy; valid until the next token.
    std::string_view getTokenView() const { return std::string_view(text_, textSize_); }
    // Shows the error dialog (file base name, line, text, last number and text) and clears the
    // success flag.
    void reportError(const RWCString& text);

    const RWCString& getFileName() const { return fileName_; }
    int getLineNumber() const { return line_; }
    double getNumberValue() const { return number_; }
    // The digits of the last number as the file has them (sign included); valid until the next token.
    RWCString getNumberText() const { return (numberNegative_ ? RWCString("-") : RWCString()) + RWCString(std::string(numberView_)); }
    int getSuccess() const { return success_; }

protected:
    // The rest of the current line, raw (at most 256 characters, no conversion); the line end stays.
    RWCString readRestOfLine();
    // After a transaction keyword: a line of the plain shape most files write (the account, an empty
    // object list or one of digits and quoted texts, the amount, the date and a quoted text, the last
    // two optional, then after the text numbers and quoted texts, such as the quantity and the sign;
    // fields apart by spaces or tabs, quoted texts without a backslash, nothing more),
    // read at once: the same values and the same state as reading its tokens, up to and with the line
    // end. The text is "" without one, a view of the file's bytes or of `holder`, valid until the next
    // token. False, with nothing read, for a line of any other shape.
    // The amount comes as `cents` (hundredths) when it is written so, else (cents kNoCents) as `amount`.
    static constexpr std::int64_t kNoCents = INT64_MIN;
    bool readPlainTransaction(double& account, double& amount, std::int64_t& cents, std::string_view& text,
                              std::string& holder);
    // The same after a voucher keyword: the series (a word that is no keyword, or a quoted text), the
    // number, the date, then optionally the text and after it the registration date (else the last
    // number read, as that field takes it) and further numbers and quoted texts (the sign).
    bool readPlainVoucher(std::string& series, double& number, double& date, std::string_view& text,
                          std::string& holder, double& registered);
    // Right after a line end token, the start of the next line when it has a shape a voucher block
    // mostly has, for reading it without its tokens. LBRACE or RBRACE: a line of that brace between
    // blanks, read with its line end (the same state as reading its tokens). TRANS or VER: blanks, "#"
    // and that keyword, passed over as their tokens would be; the plain line reader comes next, and
    // when it fails, unreadLineStart() goes back to the line's start. -1: nothing read.
    int readPlainLineStart();
    void unreadLineStart() { in_.advanceTo(lineStart_); }

    int wordConversion_ = 1;
    // Whether \" and \\ in a quoted text stand for a quote and a backslash (the SIE files' rule).
    bool quoteEscapes_ = true;
    // Fields apart by blanks and tabs only (the SIE files' rule): an unquoted word runs to the next
    // blank, "-" and "/" included (a "}" ends it, as it closes an object list such as {1 Nord}), and
    // a "#" after a line's first token begins a word. Off, a word
    // ends at the first byte that is no word character (an SRU form id ends at the "-" of its year).
    bool blankFields_ = false;

private:
    // The token's text, written in place by the scanners.
    char text_[kTextMax] = {};
    std::size_t textSize_ = 0;
    const char* afterHash_ = nullptr; // where the token after a one-byte symbol starts
    const char* lineStart_ = nullptr; // the line readPlainLineStart() read the start of

    // Pieces of the plain-line readers.
    bool plainLineEnds() const;
    bool plainNumber(const char*& p, double& value);
    bool plainSkipNumber(const char*& p, const char*& last);
    bool plainCents(const char*& p, std::int64_t& cents, const char*& last);
    bool plainWord(const char*& p, std::string& holder, std::string_view& word);
    bool plainQuotedNumber(const char*& p, double& value);
    bool plainRest(const char*& p, const char*& last);
    void plainLastNumber(const char* last);
    bool plainFailed(const char* start, double number, std::string_view view, bool negative);
    void plainLineRead(const char* e);
    std::string_view plainText(const char* from, std::size_t n, std::string& holder) const;
    // Where a plain reader unescapes a quoted text, when texts have escapes.
    std::string* escapes() { return quoteEscapes_ ? &escaped_ : nullptr; }
    std::string escaped_;

    int readQuoted();
    int readNumber(bool negative);
    int readLongNumber(bool negative);
    int readWord(int first);
    // A minus sign or a negative number; an operator of one or two bytes (rare: out of nextToken).
    int readMinus();
    [[gnu::noinline]] int readOperator(int first);
    int keywordOf() const;

    RWCString fileName_;
    exchange::TextInput in_;
    int line_ = 1;
    double number_ = 0;
    int success_ = 1;
    std::string numberText_;
    std::string_view numberView_;
    bool numberNegative_ = false;
};
