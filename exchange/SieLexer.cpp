#include "core/Files.h"
#include "exchange/SieLexer.h"

#include "exchange/ReadHelpers.h"
#include "core/NumberUtil.h"
#include "kit/tools/CodePage.h"
#include "kit/win/Paths.h"
#include "core/ShownNames.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace {

enum CharClass : unsigned char { kSep, kEol, kQuote, kSingle, kMinus, kNumber, kOperator, kWord };

// Byte tables of the SIE lexer: the class of a token's first byte, word bytes, and the OEM (code
// page 437, the SIE files' code page) to ANSI conversion.
struct Tables {
    CharClass cls[256];
    bool word[256];
    bool fieldWord[256]; // the bytes of an unquoted field after its first: all but blanks, the line end and "}"
    unsigned char oem[256];
    unsigned char same[256]; // no conversion
    bool quoteStop[256]; // the bytes that end a plain run inside a quoted text
    unsigned char single[256]; // the token of a one-byte symbol

    Tables()
    {
        for (int b = 0; b < 256; ++b) {
            cls[b] = kWord;
            word[b] = false;
            fieldWord[b] = b != ' ' && b != '\t' && b != '\n' && b != '}'; // "}" closes an object list
            oem[b] = same[b] = static_cast<unsigned char>(b);
        }
        for (int b = 128; b < 256; ++b) {
            RWCString t = kit::cp437ToAnsi(RWCString(1, static_cast<char>(b)));
            oem[b] = t.length() == 1 ? static_cast<unsigned char>(t[0]) : '?';
        }
        for (unsigned char c : std::string("\t %&,/:\\~"))
            cls[c] = kSep;
        cls['\n'] = kEol;
        cls['"'] = kQuote;
        for (unsigned char c : std::string("#()*+;{}"))
            cls[c] = kSingle;
        for (int b = 0; b < 256; ++b) {
            quoteStop[b] = b == '"' || b == '\n' || b == '\\';
            single[b] = SieTok::RBRACE;
        }
        single['#'] = SieTok::HASH;
        single['('] = SieTok::LPAREN;
        single[')'] = SieTok::RPAREN;
        single['*'] = SieTok::STAR;
        single['+'] = SieTok::PLUS;
        single[';'] = SieTok::SEMICOLON;
        single['{'] = SieTok::LBRACE;
        cls['-'] = kMinus;
        cls['.'] = kNumber;
        for (int c = '0'; c <= '9'; ++c)
            cls[c] = kNumber;
        for (unsigned char c : std::string("<=>|"))
            cls[c] = kOperator;

        bool ansiWord[256] = {};
        for (int c = 'A'; c <= 'Z'; ++c)
            ansiWord[c] = ansiWord[c + 32] = true;
        for (int c = '0'; c <= '9'; ++c)
            ansiWord[c] = true;
        for (unsigned char c : std::string("_\f?`"))
            ansiWord[c] = true;
        // ´ À Á Ä Å È É Ö à á ä å è é ö
        for (unsigned char c : std::string("\xB4\xC0\xC1\xC4\xC5\xC8\xC9\xD6\xE0\xE1\xE4\xE5\xE8\xE9\xF6"))
            ansiWord[c] = true;
        for (int b = 0; b < 256; ++b) {
            unsigned char a = oem[b];
            word[b] = ansiWord[b] || ansiWord[a] || a == '\f' || a == '`';
        }
        // "%", "&", "~" and Ä Å Ö ä å ö in the ANSI and in the OEM code page.
        for (unsigned char c : std::string("%&~\xC4\xC5\xD6\xE4\xE5\xF6\x8E\x8F\x99\x84\x86\x94"))
            word[c] = true;
    }
};

// Built at start-up: the code-page tables it reads are constants.
const Tables gTables;

// Up to eight bytes as one number, the first in the lowest byte.
constexpr std::uint64_t packed(std::string_view s)
{
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < s.size() && i < 8; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(s[i])) << (8 * i);
    return v;
}

// The keywords most records have.
constexpr std::uint64_t kTrans = packed("TRANS"), kVer = packed("VER");

inline const Tables& tables()
{
    return gTables;
}

constexpr std::uint64_t kPow10Int[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The bytes of v equal to b, as the high bit of theirs; a byte after the first such one may be
// marked too (a borrow runs on), so the first is found right.
[[gnu::always_inline]] inline std::uint64_t bytesEqualTo(std::uint64_t v, unsigned char b)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighBits = 0x8080808080808080ull;
    const std::uint64_t x = v ^ (kOnes * b);
    return (x - kOnes) & ~x & kHighBits;
}

// The bytes of v (the first in the lowest byte) that are no decimal digit, as the high bit of
// theirs: a byte is a digit when its high nibble is 3 and adding 6 leaves it 3. A carry out of a
// byte that is no digit reaches only the bytes after it: the first non-digit is found right.
[[gnu::always_inline]] inline std::uint64_t nonDigits(std::uint64_t v)
{
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull, kThrees = 0x3030303030303030ull;
    return ((v & kHigh) ^ kThrees) | (((v + 0x0606060606060606ull) & kHigh) ^ kThrees);
}

// The value of the first k (1 to 8) bytes of v, all digits: moved to the top (zeros before them)
// and combined in pairs, fours and eights.
[[gnu::always_inline]] inline std::uint64_t digitsValue(std::uint64_t v, std::size_t k)
{
    std::uint64_t x = (v & 0x0F0F0F0F0F0F0F0Full) << (8 * (8 - k));
    x = x * 10 + (x >> 8);
    return (((x & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
            (((x >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
           32;
}

// Most numbers: up to eight digits, then up to seven decimals, each run seen in one load and ended
// before e. The number's end and its value, negated when `negative` and not zero (the sign is told
// by the digits, so that nothing waits for the division); null for a number of any other shape.
[[gnu::always_inline]] inline const char* shortNumber(const char* start, const char* e, bool negative, double& value)
{
    std::uint64_t v;
    std::memcpy(&v, start, 8);
    const std::uint64_t other = nonDigits(v);
    const std::size_t k = other ? static_cast<std::size_t>(std::countr_zero(other)) / 8 : 8;
    const char* q = start + k;
    if (!(q < e && (k < 8 || nonDigits(static_cast<unsigned char>(*q)) & 0xF0)))
        return nullptr;
    std::uint64_t m = k ? digitsValue(v, k) : 0;
    std::size_t decimals = 0;
    if (*q == '.') {
        std::memcpy(&v, q + 1, 8);
        const std::uint64_t other2 = nonDigits(v);
        decimals = other2 ? static_cast<std::size_t>(std::countr_zero(other2)) / 8 : 8;
        if (!(decimals < 8 && q + 1 + decimals < e))
            return nullptr;
        if (decimals)
            m = m * kPow10Int[decimals] + digitsValue(v, decimals);
        q += 1 + decimals;
    }
    // No division where none is needed: whole numbers and zeros (the quantity "0.00" of many rows).
    const double magnitude =
        decimals == 0 || m == 0 ? static_cast<double>(m) : static_cast<double>(m) / kPow10[decimals];
    value = negative && m != 0 ? -magnitude : magnitude;
    return q;
}

// The run of decimal digits at p (before e), eight at a time: their value appended to m, their count
// added to n (m is exact while n stays at most 19). The eight bytes at p are readable even past e
// (TextInput::kPadding).
inline const char* scanDigits(const char* p, const char* e, std::uint64_t& m, std::size_t& n)
{
    while (p < e) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        const std::uint64_t other = nonDigits(v);
        std::size_t k = other ? static_cast<std::size_t>(std::countr_zero(other)) / 8 : 8;
        k = std::min<std::size_t>(k, static_cast<std::size_t>(e - p));
        if (k == 0)
            break;
        m = m * kPow10Int[k] + digitsValue(v, k);
        n += k;
        p += k;
        if (k < 8)
            break;
    }
    return p;
}

// Whether only blanks (or a brace of a voucher block) stand before the "#" at p on its line. The byte
// before the buffered lines is the line end before them, or a zero at the file's start (TextInput
// keeps it for unget), so the scan ends there.
inline bool firstOnLine(const char* p)
{
    do
        --p;
    while (*p == ' ' || *p == '\t');
    return *p == '\n' || *p == '\0' || *p == '{' || *p == '}';
}

} // namespace

CSieLexicalAnalysator::CSieLexicalAnalysator(const RWCString& fileName)
    : fileName_(fileName), in_(fileName)
{
    tables();
    escaped_.reserve(kTextMax + 16); // readable eight bytes past a text (plainText)
}

CSieLexicalAnalysator::~CSieLexicalAnalysator() = default;

int CSieLexicalAnalysator::nextToken()
{
    const Tables& t = tables();
    textSize_ = 0;
    if (in_.cursor() == afterHash_ && afterHash_) {
        // Right after a "#", most records are a transaction or a voucher: their keyword as a word
        // read gives it (a blank ends it).
        const char* p = afterHash_;
        afterHash_ = nullptr;
        const std::size_t left = static_cast<std::size_t>(in_.limit() - p);
        std::uint64_t v;
        std::memcpy(&v, p, 8); // readable (the buffer's padding); only `left` of them are the file's
        const auto blankAt = [&](int i) {
            const char c = static_cast<char>(v >> (8 * i));
            return c == ' ' || c == '\t';
        };
        if (left >= 6 && (v & 0xFFFFFFFFFFull) == kTrans && blankAt(5)) {
            std::memcpy(text_, p, 5);
            textSize_ = 5;
            in_.advanceTo(p + 5);
            return SieTok::TRANS;
        }
        if (left >= 4 && (v & 0xFFFFFFull) == kVer && blankAt(3)) {
            std::memcpy(text_, p, 3);
            textSize_ = 3;
            in_.advanceTo(p + 3);
            return SieTok::VER;
        }
    }
    for (;;) {
        // A token is scanned inside the buffered lines, which end at a line end: only the end of the
        // buffer (and of the file) needs a fill.
        const char* p = in_.cursor();
        const char* e = in_.limit();
        while (p < e && t.cls[static_cast<unsigned char>(*p)] == kSep)
            ++p;
        if (p == e) [[unlikely]] {
            in_.advanceTo(p);
            if (!in_.fill()) {
                line_ = 0;
                return SieTok::END;
            }
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (t.cls[c]) {
        case kSep:
            continue;
        case kEol:
            in_.advanceTo(p + 1);
            ++line_;
            return SieTok::EOL;
        case kQuote:
            in_.advanceTo(p + 1);
            return readQuoted();
        case kSingle:
            in_.advanceTo(p + 1);
            if (c == '#' && blankFields_ && !firstOnLine(p))
                return readWord(c); // a field that begins with "#": only a line's first "#" marks a record
            afterHash_ = p + 1;
            return t.single[c];
        case kMinus:
            in_.advanceTo(p + 1);
            return readMinus();
        case kNumber:
            in_.advanceTo(p);
            return readNumber(false);
        case kOperator:
            in_.advanceTo(p + 1);
            return readOperator(c);
        case kWord:
            in_.advanceTo(p + 1);
            return readWord(c);
        }
    }
}

int CSieLexicalAnalysator::readMinus()
{
    int n = in_.peek();
    if ((n >= '0' && n <= '9') || n == '.' || n == ',')
        return readNumber(true);
    return SieTok::MINUS;
}

int CSieLexicalAnalysator::readOperator(int c)
{
    int n = in_.get();
    auto second = [&](int want) {
        if (n == want)
            return true;
        if (n != exchange::TextInput::kEnd)
            in_.unget();
        return false;
    };
    if (c == '<')
        return second('=') ? SieTok::LE : SieTok::LT;
    if (c == '>')
        return second('=') ? SieTok::GE : SieTok::GT;
    if (c == '|') {
        if (second('|'))
            return SieTok::OROR;
        reportError("Felaktig symbol 2");
        n = in_.get();
    }
    return second('=') ? SieTok::EQEQ : SieTok::EQ;
}

int CSieLexicalAnalysator::readQuoted()
{
    const Tables& t = tables();
    // The whole line is in the buffer: up to the closing quote or the line feed, at most 256
    // characters kept. With escapes, \" stands for a quote and \\ for a backslash (one character
    // each); any other backslash is kept as it is.
    const char* p = in_.cursor();
    const char* e = in_.limit();
    const auto escaped = [&](const char* q) {
        return quoteEscapes_ && *q == '\\' && q + 1 < e && (q[1] == '"' || q[1] == '\\');
    };
    char* buf = text_;
    std::size_t n = 0;
    for (;;) {
        // Plain bytes up to a quote, a line feed or a backslash, converted as they are copied.
        const char* stop = p + std::min<std::size_t>(static_cast<std::size_t>(e - p), kTextMax - n);
        // Eight bytes at a time while none is a quote, a line feed, a backslash or above 127 (the
        // code page keeps those below 128).
        while (stop - p >= 8) {
            std::uint64_t v;
            std::memcpy(&v, p, 8);
            if ((v & 0x8080808080808080ull) | bytesEqualTo(v, '"') | bytesEqualTo(v, '\n') | bytesEqualTo(v, '\\'))
                break;
            std::memcpy(buf + n, p, 8);
            n += 8;
            p += 8;
        }
        while (p < stop) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (t.quoteStop[c])
                break;
            buf[n++] = static_cast<char>(t.oem[c]);
            ++p;
        }
        if (p == stop || *p != '\\')
            break;
        if (escaped(p)) {
            buf[n++] = p[1];
            p += 2;
        } else {
            buf[n++] = '\\';
            ++p;
        }
    }
    textSize_ = n;
    if (p < e) {
        if (*p == '"')
            ++p; // the closing quote is not kept
        else if (*p != '\n')
            p += escaped(p) ? 2 : 1; // the 257th character is dropped; what follows is read as further tokens
    }
    in_.advanceTo(p);
    return SieTok::QUOTED;
}

int CSieLexicalAnalysator::readNumber(bool negative)
{
    // Decimal digits with an optional "." and decimals, as "%lf" reads them (no exponent).
    {
        const char* start = in_.cursor();
        double value;
        if (const char* q = shortNumber(start, in_.limit(), negative, value)) {
            number_ = value;
            numberView_ = std::string_view(start, static_cast<std::size_t>(q - start));
            numberNegative_ = negative;
            in_.advanceTo(q);
            return SieTok::NUMBER;
        }
    }
    {
        // Up to 15 digits (as most numbers have: accounts, dates, amounts) are exact in a double:
        // converted where they lie, with one division by an exact power of ten at most.
        const char* start = in_.cursor();
        const char* e = in_.limit();
        const char* p = start;
        std::uint64_t m = 0;
        std::size_t digits = 0;
        p = scanDigits(p, e, m, digits);
        int dec = 0;
        if (p < e && *p == '.') {
            const std::size_t before = digits;
            p = scanDigits(p + 1, e, m, digits);
            dec = static_cast<int>(digits - before);
        }
        if (p < e && digits <= 15) {
            const double value = dec == 0 ? static_cast<double>(m) : static_cast<double>(m) / kPow10[dec];
            number_ = negative && value != 0 ? -value : value;
            numberView_ = std::string_view(start, static_cast<std::size_t>(p - start));
            numberNegative_ = negative;
            in_.advanceTo(p);
            return SieTok::NUMBER;
        }
    }
    return readLongNumber(negative);
}

int CSieLexicalAnalysator::readLongNumber(bool negative)
{
    // Decimal digits with an optional "." and decimals, as "%lf" reads them (no exponent).
    {
        const char* start = in_.cursor();
        const char* e = in_.limit();
        const char* p = start;
        std::uint64_t m = 0;
        int sig = 0, dec = 0;
        bool point = false;
        for (; p < e; ++p) {
            unsigned d = static_cast<unsigned char>(*p) - '0';
            if (d < 10) {
                dec += point;
                if (m == 0 && d == 0)
                    continue;
                if (sig < 19)
                    m = m * 10 + d;
                ++sig;
            } else if (*p == '.' && !point) {
                point = true;
            } else {
                break;
            }
        }
        if (p < e) {
            double value = 0;
            if (dec == 0 && sig <= 15)
                value = static_cast<double>(m); // most numbers are accounts and dates: no division
            else if (sig <= 15 && dec <= 22)
                value = static_cast<double>(m) / kPow10[dec];
            else
                std::from_chars(start, p, value);
            number_ = negative && value != 0 ? -value : value;
            numberView_ = std::string_view(start, static_cast<std::size_t>(p - start));
            numberNegative_ = negative;
            in_.advanceTo(p);
            return SieTok::NUMBER;
        }
        // The number may go on in the next buffer: read it byte by byte from its start.
    }
    std::uint64_t mantissa = 0;
    int significant = 0, decimals = 0;
    bool seenPoint = false;
    numberText_.clear();
    for (;;) {
        int c = in_.get();
        if (c >= '0' && c <= '9') {
            numberText_.push_back(static_cast<char>(c));
            if (seenPoint)
                ++decimals;
            if (mantissa == 0 && c == '0')
                continue;
            if (significant < 19)
                mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
            ++significant;
        } else if (c == '.' && !seenPoint) {
            numberText_.push_back('.');
            seenPoint = true;
        } else {
            if (c != exchange::TextInput::kEnd)
                in_.unget();
            break;
        }
    }
    double value = 0;
    if (significant <= 15 && decimals <= 22) {
        // Exact: a mantissa below 2^53 divided by an exact power of ten rounds once.
        value = static_cast<double>(mantissa) / kPow10[decimals];
    } else {
        const char* b = numberText_.data();
        std::from_chars(b, b + numberText_.size(), value);
    }
    number_ = negative && value != 0 ? -value : value;
    numberView_ = numberText_;
    numberNegative_ = negative;
    return SieTok::NUMBER;
}

int CSieLexicalAnalysator::readWord(int first)
{
    const Tables& t = tables();
    // The code page turns only bytes above 127 (the table keeps the others).
    const unsigned char* conv = wordConversion_ != 0 ? t.oem : t.same;
    const bool* inWord = blankFields_ ? t.fieldWord : t.word;
    char* buf = text_;
    std::size_t n = 0;
    buf[n++] = static_cast<char>(conv[first]);
    for (;;) {
        const char* p = in_.cursor();
        const char* e = in_.limit();
        for (; p < e; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (!inWord[c])
                break;
            if (n < kTextMax)
                buf[n++] = static_cast<char>(conv[c]); // beyond that the word is read but not kept
        }
        in_.advanceTo(p);
        if (p < e || !in_.fill())
            break;
    }
    textSize_ = n;
    if (!t.word[first] && !(first == '#' && blankFields_))
        reportError("Felaktig symbol 3");
    int kw = keywordOf();
    return kw >= 0 ? kw : SieTok::WORD;
}


int CSieLexicalAnalysator::keywordOf() const
{
    const std::size_t n = textSize_;
    if (n < 2 || n > 9)
        return -1;
    if (n == 9)
        return getTokenView() == "IDENTITET" ? SieTok::IDENTITET : -1;
    // The text's bytes as one number (the buffer holds kTextMax bytes, eight are readable); the
    // length is compared too, as a zero byte would not show in the number.
    std::uint64_t v;
    std::memcpy(&v, text_, 8);
    if (n < 8)
        v &= (std::uint64_t(1) << (8 * n)) - 1;
    switch (v) {
    case packed("UB"): return n == 2 ? SieTok::UB : -1;
    case packed("IB"): return n == 2 ? SieTok::IB : -1;
    case packed("RES"): return n == 3 ? SieTok::RES : -1;
    case packed("SRU"): return n == 3 ? SieTok::SRU : -1;
    case packed("RAR"): return n == 3 ? SieTok::RAR : -1;
    case packed("VER"): return n == 3 ? SieTok::VER : -1;
    case packed("NAMN"): return n == 4 ? SieTok::NAMN : -1;
    case packed("KONTO"): return n == 5 ? SieTok::KONTO : -1;
    case packed("FNAMN"): return n == 5 ? SieTok::FNAMN : -1;
    case packed("ORGNR"): return n == 5 ? SieTok::ORGNR : -1;
    case packed("TRANS"): return n == 5 ? SieTok::TRANS : -1;
    case packed("ADRESS"): return n == 6 ? SieTok::ADRESS : -1;
    case packed("PBUDGET"): return n == 7 ? SieTok::PBUDGET : -1;
    case packed("UPPGIFT"): return n == 7 ? SieTok::UPPGIFT : -1;
    case packed("BLANKETT"): return n == 8 ? SieTok::BLANKETT : -1;
    default: return -1;
    }
}

namespace {
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
// The plain-line readers scan a line that ends in a line feed: it stops every scan.
[[gnu::always_inline]] inline const char* skipBlanks(const char* p)
{
    // Most fields are one space or one tab apart.
    if (isBlank(*p) && !isBlank(p[1]))
        return p + 1;
    while (isBlank(*p))
        ++p;
    return p;
}
// A quoted text at p of at most kTextMax characters, closed before the line end: its characters
// [from, from + n); p moves past the closing quote. A text with a backslash is read only with
// `escaped` (\" and \\ stand for a quote and a backslash, as readQuoted() takes them), into it.
[[gnu::always_inline]] inline bool plainQuoted(const char*& p, const char*& from, std::size_t& n,
                                               std::string* escaped = nullptr)
{
    from = p + 1;
    // Eight bytes at a time up to a quote, a backslash or the line feed (the eight bytes at q are
    // readable: TextInput::kPadding).
    const char* q = from;
    for (;;) {
        std::uint64_t v;
        std::memcpy(&v, q, 8);
        if (const std::uint64_t stops = bytesEqualTo(v, '"') | bytesEqualTo(v, '\\') | bytesEqualTo(v, '\n')) {
            q += std::countr_zero(stops) / 8;
            break;
        }
        q += 8;
    }
    n = static_cast<std::size_t>(q - from);
    if (*q == '\\' && escaped) {
        escaped->assign(from, n);
        for (; *q != '"'; ++q) {
            if (*q == '\n' || escaped->size() == CSieLexicalAnalysator::kTextMax)
                return false;
            if (*q == '\\' && (q[1] == '"' || q[1] == '\\'))
                ++q;
            escaped->push_back(*q);
        }
        from = escaped->data();
        n = escaped->size();
    }
    if (*q != '"' || n > CSieLexicalAnalysator::kTextMax)
        return false;
    p = q + 1;
    return true;
}
// Past the run of decimal digits at p, eight at a time (the line end stops it; the eight bytes at p
// are readable: TextInput::kPadding).
[[gnu::always_inline]] inline const char* skipDigits(const char* p)
{
    for (;;) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        if (const std::uint64_t other = nonDigits(v))
            return p + std::countr_zero(other) / 8;
        p += 8;
    }
}
} // namespace

inline bool CSieLexicalAnalysator::plainLineEnds() const
{
    // The buffered lines end in a line feed unless the last has none (the file's last line), and
    // then the plain readers leave them all to the tokens.
    return in_.cursor() < in_.limit() && in_.limit()[-1] == '\n';
}

[[gnu::always_inline]] inline bool CSieLexicalAnalysator::plainNumber(const char*& p, double& value)
{
    const bool negative = *p == '-';
    const char* start = p + negative;
    if (!isDigit(*start))
        return false;
    double v;
    if (const char* q = shortNumber(start, in_.limit(), negative, v)) {
        // As readNumber() reads it, without a call.
        number_ = v;
        numberView_ = std::string_view(start, static_cast<std::size_t>(q - start));
        numberNegative_ = negative;
        p = q;
    } else {
        in_.advanceTo(start);
        readNumber(negative);
        p = in_.cursor();
    }
    value = number_;
    return *p == '\n' || isBlank(*p);
}

// A number whose value no record keeps, passed over: the shape plainNumber() takes (an optional
// "-", digits, an optional "." and decimals, then a blank or the line end), without its value. `last`
// is where it starts, so that the line's last number can give the number value at the end.
[[gnu::always_inline]] inline bool CSieLexicalAnalysator::plainSkipNumber(const char*& p, const char*& last)
{
    const char* q = p + (*p == '-');
    if (!isDigit(*q))
        return false;
    q = skipDigits(q);
    if (*q == '.')
        q = skipDigits(q + 1);
    if (*q != '\n' && !isBlank(*q))
        return false;
    last = p;
    p = q;
    return true;
}

// A number of the shape plainNumber() takes as a whole number of hundredths (at most nine digits
// before the point and two after it, within the int range): `cents`, p past it and `last` at it;
// kNoCents with p left for plainNumber() when it has another shape or size; false when it is no
// number of that shape.
[[gnu::always_inline]] inline bool CSieLexicalAnalysator::plainCents(const char*& p, std::int64_t& cents,
                                                                     const char*& last)
{
    cents = kNoCents;
    const bool negative = *p == '-';
    const char* q = p + negative;
    if (!isDigit(*q))
        return false;
    const char* point = skipDigits(q);
    const char* end = point;
    if (*point == '.')
        end = skipDigits(point + 1);
    std::size_t whole = static_cast<std::size_t>(point - q);
    const std::size_t decimals = end > point ? static_cast<std::size_t>(end - point - 1) : 0;
    if (whole > 9 || decimals > 2 || (*end != '\n' && !isBlank(*end)))
        return true; // plainNumber() reads it, or fails as well
    std::int64_t m = 0;
    if (whole == 9) {
        m = *q++ - '0';
        --whole;
    }
    if (whole) {
        std::uint64_t v;
        std::memcpy(&v, q, 8); // readable (TextInput::kPadding)
        m = m * static_cast<std::int64_t>(kPow10Int[whole]) + static_cast<std::int64_t>(digitsValue(v, whole));
    }
    // The decimals without a branch (the two bytes after the point are readable: the line end or
    // the padding after it).
    m = m * 100 + (point[1] - '0') * 10 * (decimals > 0) + (point[2] - '0') * (decimals > 1);
    if (m > INT32_MAX)
        return true;
    cents = (m ^ -static_cast<std::int64_t>(negative)) + negative; // -m when negative, without a branch
    last = p;
    p = end;
    return true;
}

// The fields after those a record takes, up to the line end: numbers and quoted texts, each ended
// by a blank or the line end, passed over as their tokens would be.
[[gnu::always_inline]] inline bool CSieLexicalAnalysator::plainRest(const char*& p, const char*& last)
{
    while (*p != '\n') {
        if (*p == '"') {
            const char* from;
            std::size_t n;
            if (!plainQuoted(p, from, n) || (*p != '\n' && !isBlank(*p)))
                return false;
        } else if (!plainSkipNumber(p, last)) {
            return false;
        }
        p = skipBlanks(p);
    }
    return true;
}

// The number value as reading the line's tokens leaves it: the value of its last number, when that
// one was passed over.
[[gnu::always_inline]] inline void CSieLexicalAnalysator::plainLastNumber(const char* last)
{
    if (last) {
        double value;
        plainNumber(last, value);
    }
}

// An unquoted field of the SIE rule that reads as a word, no keyword and without a message: its
// text converted as readWord() converts it, in `holder`; p moves past it, to a blank or the line end.
inline bool CSieLexicalAnalysator::plainWord(const char*& p, std::string& holder, std::string_view& word)
{
    const Tables& t = tables();
    const unsigned char first = static_cast<unsigned char>(*p);
    if (!(first == '#' && blankFields_) && (t.cls[first] != kWord || !t.word[first]))
        return false;
    const bool* inWord = blankFields_ ? t.fieldWord : t.word;
    const char* from = p;
    while (inWord[static_cast<unsigned char>(*p)]) // not a line feed
        ++p;
    const std::size_t n = static_cast<std::size_t>(p - from);
    if (n > kTextMax || (*p != '\n' && !isBlank(*p)))
        return false;
    const unsigned char* conv = wordConversion_ != 0 ? t.oem : t.same;
    holder.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        holder[i] = static_cast<char>(conv[static_cast<unsigned char>(from[i])]);
    if (n >= 2) { // no keyword is shorter
        std::memcpy(text_, holder.data(), n);
        textSize_ = n;
        const bool keyword = keywordOf() >= 0;
        textSize_ = 0;
        if (keyword)
            return false;
    }
    word = holder;
    return true;
}

// A whole number in quotes, as a number field takes it (digits only, "" for 0); the number value
// stays, as it does for a quoted field.
inline bool CSieLexicalAnalysator::plainQuotedNumber(const char*& p, double& value)
{
    const char* q = p + 1;
    std::uint64_t m = 0;
    for (; isDigit(*q); ++q)
        m = m * 10 + static_cast<unsigned>(*q - '0');
    if (*q != '"' || q - p > 10 || (q[1] != '\n' && !isBlank(q[1])))
        return false;
    value = static_cast<double>(m);
    p = q + 1;
    return true;
}

inline bool CSieLexicalAnalysator::plainFailed(const char* start, double number, std::string_view view, bool negative)
{
    in_.advanceTo(start);
    number_ = number;
    numberView_ = view;
    numberNegative_ = negative;
    return false;
}

inline void CSieLexicalAnalysator::plainLineRead(const char* e)
{
    in_.advanceTo(e + 1);
    ++line_;
    textSize_ = 0;
}

[[gnu::always_inline]] inline std::string_view CSieLexicalAnalysator::plainText(const char* from, std::size_t n,
                                                                                 std::string& holder) const
{
    // The code page keeps the bytes below 128: such a text is taken where it lies.
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    // The eight bytes after the text are readable (the file's buffer has its padding, the escapes'
    // holder its reserve): the last piece is one load, masked to the text.
    std::size_t i = 0;
    for (std::uint64_t v; i < n; i += 8) {
        std::memcpy(&v, from + i, 8);
        if (n - i < 8)
            v &= (std::uint64_t(1) << (8 * (n - i))) - 1;
        if (v & kHigh)
            break;
    }
    if (i >= n)
        return std::string_view(from, n);
    // Converted into the holder by the table (which keeps the bytes below 128); the holder only grows.
    const Tables& t = tables();
    if (holder.size() < n)
        holder.resize(std::max<std::size_t>(n, 2 * holder.size()));
    char* to = holder.data();
    std::memcpy(to, from, i);
    for (; i < n; ++i)
        to[i] = static_cast<char>(t.oem[static_cast<unsigned char>(from[i])]);
    return std::string_view(to, n);
}

bool CSieLexicalAnalysator::readPlainTransaction(double& account, double& amount, std::int64_t& cents,
                                                 std::string_view& text, std::string& holder)
{
    if (!plainLineEnds())
        return false;
    const char* const start = in_.cursor();
    const auto fail = [&, number = number_, view = numberView_, negative = numberNegative_] {
        return plainFailed(start, number, view, negative);
    };
    const char* p = skipBlanks(start);
    if (p == start || *p == '\n' || !plainNumber(p, account))
        return fail();
    p = skipBlanks(p);
    if (*p == '{') {
        // An object list: passed over, as its tokens are.
        ++p;
        for (;;) {
            p = skipBlanks(p);
            if (*p == '\n')
                return fail();
            if (*p == '}')
                break;
            if (isDigit(*p)) {
                while (isDigit(*p))
                    ++p;
            } else if (*p == '"') {
                const char* from;
                std::size_t n;
                if (!plainQuoted(p, from, n, escapes()))
                    return fail();
            } else {
                // An unquoted object, such as {1 Nord}: up to a blank or the closing brace.
                const Tables& t = tables();
                const unsigned char first = static_cast<unsigned char>(*p);
                if (!blankFields_ || t.cls[first] != kWord || !t.word[first])
                    return fail();
                while (t.fieldWord[static_cast<unsigned char>(*p)])
                    ++p;
            }
        }
        ++p;
        if (!isBlank(*p))
            return fail();
        p = skipBlanks(p);
    }
    // The amount, in hundredths where it is written with at most two decimals and fits (its value
    // is then taken only when it is the line's last number); else as its value.
    const char* last = nullptr; // the date and the numbers after the text are not kept
    if (*p == '\n' || !plainCents(p, cents, last) || (cents == kNoCents && !plainNumber(p, amount)))
        return fail();
    const char* const amountAt = last, *const amountEnd = p;
    p = skipBlanks(p);
    text = {};
    if (*p != '\n') {
        if (!plainSkipNumber(p, last))
            return fail();
        p = skipBlanks(p);
        if (*p == '"') {
            const char* from;
            std::size_t n;
            if (!plainQuoted(p, from, n, escapes()) || (*p != '\n' && !isBlank(*p)) ||
                !plainRest(p = skipBlanks(p), last))
                return fail();
            text = plainText(from, n, holder);
        } else if (*p != '\n' && (!blankFields_ || !plainWord(p, holder, text) || !plainRest(p = skipBlanks(p), last))) {
            return fail();
        }
    }
    if (last && last == amountAt) {
        // The amount is the line's last number: its value from the hundredths (the same double).
        numberNegative_ = *amountAt == '-';
        numberView_ = std::string_view(amountAt + numberNegative_, static_cast<std::size_t>(amountEnd - amountAt) - numberNegative_);
        number_ = static_cast<double>(cents) / 100;
    } else {
        plainLastNumber(last);
    }
    plainLineRead(p);
    return true;
}

bool CSieLexicalAnalysator::readPlainVoucher(std::string& series, double& number, double& date,
                                             std::string_view& text, std::string& holder, double& registered)
{
    if (!plainLineEnds())
        return false;
    const char* const start = in_.cursor();
    const auto fail = [&, number = number_, view = numberView_, negative = numberNegative_] {
        return plainFailed(start, number, view, negative);
    };
    const char* p = skipBlanks(start);
    if (p == start || *p == '\n')
        return fail();
    // The series: a word (no keyword), a quoted text, or a whole number written as it reads.
    if (*p == '"') {
        const char* from;
        std::size_t n;
        if (!plainQuoted(p, from, n, escapes()))
            return fail();
        series.assign(plainText(from, n, holder));
    } else if (isDigit(*p)) {
        const char* from = p;
        p = skipDigits(p);
        const std::size_t n = static_cast<std::size_t>(p - from);
        if (n > 9 || (n > 1 && *from == '0'))
            return fail();
        series.assign(from, n);
    } else {
        std::string_view word;
        if (!plainWord(p, holder, word) || word.empty())
            return fail();
        series.assign(word);
    }
    if (!isBlank(*p))
        return fail();
    p = skipBlanks(p);
    if (*p == '\n' || !(*p == '"' ? plainQuotedNumber(p, number) : plainNumber(p, number)))
        return fail();
    p = skipBlanks(p);
    if (*p == '\n' || !plainNumber(p, date))
        return fail();
    p = skipBlanks(p);
    text = {};
    if (*p != '\n') {
        const char* from;
        std::size_t n;
        if (*p == '"') {
            if (!plainQuoted(p, from, n, escapes()))
                return fail();
            text = plainText(from, n, holder);
        } else if (!blankFields_ || !plainWord(p, holder, text)) {
            return fail();
        }
        if (*p != '\n' && !isBlank(*p))
            return fail();
        p = skipBlanks(p);
        if (*p != '\n') {
            double value;
            if (!plainNumber(p, value))
                return fail();
            registered = value;
            const char* last = nullptr;
            if (!plainRest(p = skipBlanks(p), last))
                return fail();
            plainLastNumber(last);
            plainLineRead(p);
            return true;
        }
    }
    // Without its own registration date the voucher takes the last number read, as the field does.
    registered = number_;
    plainLineRead(p);
    return true;
}

int CSieLexicalAnalysator::readPlainLineStart()
{
    if (!plainLineEnds())
        return -1;
    // The line ends in a line feed, which stops every scan.
    const char* const start = in_.cursor();
    const char* p = start;
    while (isBlank(*p))
        ++p;
    if (*p == '{' || *p == '}') {
        const int token = *p == '{' ? SieTok::LBRACE : SieTok::RBRACE;
        const char* q = p + 1;
        while (isBlank(*q))
            ++q;
        if (*q != '\n')
            return -1;
        in_.advanceTo(q + 1);
        ++line_;
        textSize_ = 0;
        afterHash_ = nullptr;
        return token;
    }
    if (*p != '#')
        return -1;
    // The keyword as nextToken() reads it after a "#" (a keyword and a blank end before the line feed).
    ++p;
    std::uint64_t v;
    std::memcpy(&v, p, 8); // readable (the buffer's padding)
    const auto blankAt = [&](int i) { return isBlank(static_cast<char>(v >> (8 * i))); };
    int token = -1;
    if ((v & 0xFFFFFFFFFFull) == kTrans && blankAt(5))
        token = SieTok::TRANS, p += 5;
    else if ((v & 0xFFFFFFull) == kVer && blankAt(3))
        token = SieTok::VER, p += 3;
    else
        return -1;
    lineStart_ = start;
    afterHash_ = nullptr;
    in_.advanceTo(p);
    return token;
}

RWCString CSieLexicalAnalysator::readRestOfLine()
{
    RWCString rest;
    while (rest.length() < kTextMax) {
        int c = in_.get();
        if (c == exchange::TextInput::kEnd)
            break;
        if (c == '\n') {
            in_.unget();
            break;
        }
        rest += static_cast<char>(c);
    }
    return rest;
}

void CSieLexicalAnalysator::reportError(const RWCString& text)
{
    RWCString message = RWCString("SIE filen \n\n\t\t") + getFileBaseName(fileName_) +
                        "\n\n har ett fel på rad " + RWCString(std::to_string(line_)) + ": \n\n\t\t" + text +
                        "\n" + "\nTalvärde:\t\t" + doubleToString(number_, 0) + "\nTextvärde:\t" +
                        getTokenText() + "\n\n" +
                        "Tryck OK för att stega igenom felen och fortsätta inläsningen";
    RWCString caption = getProgramCaption() + " - Mapp för SIE: " + kit::displayPath(getFolderOfPath(fileName_));
    exchange::showReaderError(message, caption);
    success_ = 0;
}
