#include "core/StringUtil.h"

#include "kit/tools/CodePage.h"
#include "kit/tools/Lists.h"

namespace {

constexpr unsigned char kLowerAring = 0xE5, kLowerAuml = 0xE4, kLowerOuml = 0xF6;
constexpr unsigned char kUpperAring = 0xC5, kUpperAuml = 0xC4, kUpperOuml = 0xD6;

// Gives the mapped byte back in the form (signed or unsigned) the caller passed.
int sameForm(int original, unsigned char mapped)
{
    return original < 0 ? static_cast<int>(static_cast<signed char>(mapped)) : static_cast<int>(mapped);
}

// Rank of Å, Ä, Ö after every other character; 0 for the rest.
int swedishRank(unsigned char c)
{
    switch (c) {
    case kUpperAring: return 1;
    case kUpperAuml: return 2;
    case kUpperOuml: return 3;
    default: return 0;
    }
}

} // namespace

RWCString emptyString() { return RWCString(); }

RWCString copyString(RWCString text) { return text; }

RWCString blanks(unsigned count) { return RWCString(count, ' '); }

int toLowerSwedishChar(int c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    switch (u) {
    case kUpperAring: case kLowerAring: return sameForm(c, kLowerAring);
    case kUpperAuml: case kLowerAuml: return sameForm(c, kLowerAuml);
    case kUpperOuml: case kLowerOuml: return sameForm(c, kLowerOuml);
    default: break;
    }
    if (c >= 'A' && c <= 'Z')
        return c + ('a' - 'A');
    return c;
}

int toUpperSwedishChar(int c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    switch (u) {
    case kUpperAring: case kLowerAring: return sameForm(c, kUpperAring);
    case kUpperAuml: case kLowerAuml: return sameForm(c, kUpperAuml);
    case kUpperOuml: case kLowerOuml: return sameForm(c, kUpperOuml);
    default: break;
    }
    if (c >= 'a' && c <= 'z')
        return c - ('a' - 'A');
    return c;
}

RWCString toLowerSwedish(RWCString text)
{
    text.toLower();
    for (std::size_t i = 0; i < text.length(); ++i)
        text[i] = static_cast<char>(toLowerSwedishChar(text[i]));
    return text;
}

RWCString toUpperSwedish(RWCString text)
{
    text.toUpper();
    for (std::size_t i = 0; i < text.length(); ++i)
        text[i] = static_cast<char>(toUpperSwedishChar(text[i]));
    return text;
}

int isIdentifierChar(int c)
{
    if (c < 0)
        c += 256;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
        return c;
    return 0;
}

int isDigitChar(int c) { return c >= '0' && c <= '9' ? 1 : 0; }

std::size_t findChar(RWCString text, char c, int first) { return first ? text.first(c) : text.last(c); }

std::size_t findSubString(RWCString text, RWCString pattern) { return text.index(pattern); }

std::size_t spanExcluding(RWCString text, RWCString set)
{
    std::size_t n = 0;
    while (n < text.length() && set.first(text[n]) == RW_NPOS)
        ++n;
    return n;
}

RWCString dropFirstChar(RWCString text) { return text.isNull() ? text : text(1); }

RWCString dropLastChar(RWCString text) { return text.isNull() ? text : text(0, text.length() - 1); }

RWCString trimLeft(RWCString text)
{
    std::size_t i = 0;
    while (i < text.length() && text[i] == ' ')
        ++i;
    return text(i);
}

RWCString trimRight(RWCString text)
{
    std::size_t n = text.length();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return text(0, n);
}

RWCString removeSpaces(RWCString text)
{
    std::string out;
    out.reserve(text.length());
    for (char c : text.view())
        if (c != ' ')
            out += c;
    return RWCString(std::move(out));
}

bool isBlank(RWCString text)
{
    for (char c : text.view())
        if (c != ' ')
            return false;
    return true;
}

RWCString padLeft(RWCString text, int width)
{
    if (width > 0 && text.length() < static_cast<std::size_t>(width))
        text.prepend(' ', static_cast<std::size_t>(width) - text.length());
    return text;
}

RWCString padLeftZero(RWCString text, int width)
{
    if (width > 0 && text.length() < static_cast<std::size_t>(width))
        text.prepend('0', static_cast<std::size_t>(width) - text.length());
    return text;
}

RWCString padRight(RWCString text, int width)
{
    if (width > 0 && text.length() < static_cast<std::size_t>(width))
        text.append(' ', static_cast<std::size_t>(width) - text.length());
    return text;
}

RWCString fitWidth(RWCString text, unsigned width)
{
    if (text.length() < width)
        return padRight(text, static_cast<int>(width));
    return text(0, width);
}

RWCString subString(RWCString text, int from, int to)
{
    if (from < 0 || from > to || static_cast<std::size_t>(to) >= text.length())
        return RWCString();
    return text(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from + 1));
}

RWCString splitAtBlank(RWCString text, int pos, RWCString& head, RWCString& tail)
{
    if (text.isNull())
        return text;
    std::size_t i = pos < 0 ? 0 : static_cast<std::size_t>(pos);
    if (i >= text.length())
        i = text.length() - 1;
    while (i > 0 && text[i] != ' ')
        --i;
    head = text(0, i + 1);
    tail = trimLeft(text(i + 1));
    return text;
}

RWCString replaceChar(RWCString text, char from, char to)
{
    for (std::size_t i = 0; i < text.length(); ++i)
        if (text[i] == from)
            text[i] = to;
    return text;
}

RWCString commaToPoint(RWCString text) { return replaceChar(text, ',', '.'); }

int compareSwedish(RWCString a, RWCString b)
{
    if (a.isNull())
        return b.isNull() ? 0 : -1;
    if (b.isNull())
        return 1;
    const std::size_t n = a.length() < b.length() ? a.length() : b.length();
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = toUpperSwedishChar(static_cast<signed char>(a[i]));
        const int cb = toUpperSwedishChar(static_cast<signed char>(b[i]));
        if (ca == cb)
            continue;
        const int ra = swedishRank(static_cast<unsigned char>(ca));
        const int rb = swedishRank(static_cast<unsigned char>(cb));
        if (ra != rb)
            return ra < rb ? -1 : 1;
        return ca < cb ? -1 : 1;
    }
    if (a.length() == b.length())
        return 0;
    return a.length() < b.length() ? -1 : 1;
}

RWCString oemToAnsi(RWCString text) { return kit::oemToAnsi(text); }

RWCString ansiToOem(RWCString text) { return kit::ansiToOem(text); }

CSortedStringList::CSortedStringList() : list(new RWCStringDlist) {}

CSortedStringList::~CSortedStringList() { clear(); }

void CSortedStringList::insert(RWCString text, int descending) { insertOrdered(text, descending, true); }

void CSortedStringList::insertByText(RWCString text, int descending) { insertOrdered(text, descending, false); }

void CSortedStringList::insertOrdered(RWCString text, int descending, bool byLength)
{
    if (!list)
        list = new RWCStringDlist;
    // Negative when a sorts before b in ascending order.
    auto order = [byLength](const RWCString& a, const RWCString& b) {
        if (byLength && a.length() != b.length())
            return a.length() < b.length() ? -1 : 1;
        return a.compareTo(b);
    };
    std::size_t pos = 0;
    for (RWCString* s : *list) {
        const int c = order(text, *s);
        if (descending ? c > 0 : c < 0)
            break;
        ++pos;
    }
    list->insertAt(pos, new RWCString(text));
}

void CSortedStringList::clear()
{
    if (!list)
        return;
    list->clearAndDestroy();
    delete list;
    list = nullptr;
}
