/*
 * Implements the string's searching, editing and comparing on top of a std::string. Positions past
 * the end are checked or clamped first, because std::string would throw for many of them; the
 * result is then an empty text, an unchanged one or RW_NPOS. Case is folded for A to Z only, so
 * accented letters keep their case and differ even under ignoreCase.
 */
#include "kit/tools/RWCString.h"

#include "kit/tools/CodePage.h"

#include <algorithm>
#include <ostream>

namespace {
unsigned char asciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
}

char& RWCString::operator[](std::size_t i)
{
    // Stands in for a character past the end. It is reset at each such access, so a write to it
    // neither lengthens the text nor shows up in a later read, and each thread has its own.
    static thread_local char scratch;
    if (i < s_.size())
        return s_[i];
    scratch = '\0';
    return scratch;
}

RWCString RWCString::operator()(std::size_t start, std::size_t len) const
{
    if (start >= s_.size())
        return RWCString();
    return RWCString(s_.substr(start, len));
}

RWCString& RWCString::insert(std::size_t pos, const RWCString& t)
{
    // A position past the end means the end, so the text is appended.
    s_.insert(std::min(pos, s_.size()), t.s_);
    return *this;
}

RWCString& RWCString::remove(std::size_t pos)
{
    if (pos < s_.size())
        s_.erase(pos);
    return *this;
}

RWCString& RWCString::remove(std::size_t pos, std::size_t n)
{
    if (pos < s_.size())
        s_.erase(pos, n);
    return *this;
}

RWCString& RWCString::replace(std::size_t pos, std::size_t n, const RWCString& t)
{
    s_.replace(std::min(pos, s_.size()), n, t.s_);
    return *this;
}

void RWCString::toLower()
{
    for (char& c : s_)
        c = static_cast<char>(asciiLower(static_cast<unsigned char>(c)));
}

void RWCString::toUpper()
{
    for (char& c : s_)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
}

int RWCString::compareTo(const RWCString& t, caseCompare cmp) const
{
    const std::size_t n = std::min(s_.size(), t.s_.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes from 0x80 up sort after ASCII.
        unsigned char a = static_cast<unsigned char>(s_[i]);
        unsigned char b = static_cast<unsigned char>(t.s_[i]);
        if (cmp == ignoreCase) {
            a = asciiLower(a);
            b = asciiLower(b);
        }
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (s_.size() == t.s_.size())
        return 0;
    // With equal beginnings the shorter text comes first: "ab" before "abc".
    return s_.size() < t.s_.size() ? -1 : 1;
}

std::size_t RWCString::index(const RWCString& pat, std::size_t start, caseCompare cmp) const
{
    // start may equal the length: an empty pattern is still found there, in both modes.
    if (start > s_.size())
        return RW_NPOS;
    if (cmp == exact) {
        auto p = s_.find(pat.s_, start);
        return p == std::string::npos ? RW_NPOS : p;
    }
    if (pat.s_.size() > s_.size())
        return RW_NPOS;
    for (std::size_t i = start; i + pat.s_.size() <= s_.size(); ++i) {
        bool match = true;
        for (std::size_t j = 0; j < pat.s_.size() && match; ++j)
            match = asciiLower(static_cast<unsigned char>(s_[i + j])) ==
                    asciiLower(static_cast<unsigned char>(pat.s_[j]));
        if (match)
            return i;
    }
    return RW_NPOS;
}

std::size_t RWCString::first(char c) const
{
    auto p = s_.find(c);
    return p == std::string::npos ? RW_NPOS : p;
}

std::size_t RWCString::first(const char* anyOf) const
{
    // A null set is searched as an empty one, which matches nothing.
    auto p = s_.find_first_of(anyOf ? anyOf : "");
    return p == std::string::npos ? RW_NPOS : p;
}

std::size_t RWCString::last(char c) const
{
    auto p = s_.rfind(c);
    return p == std::string::npos ? RW_NPOS : p;
}

std::size_t RWCString::occurrencesOf(char c) const
{
    return static_cast<std::size_t>(std::count(s_.begin(), s_.end(), c));
}

RWCString RWCString::strip(stripType how, char c) const
{
    std::size_t b = 0, e = s_.size();
    // The kinds are tested as bits, so both runs the two loops. The limit b < e stops them on a
    // text made up only of c, which becomes empty.
    if (how & leading)
        while (b < e && s_[b] == c)
            ++b;
    if (how & trailing)
        while (e > b && s_[e - 1] == c)
            --e;
    return RWCString(s_.substr(b, e - b));
}

RWCString toLower(const RWCString& t)
{
    RWCString r(t);
    r.toLower();
    return r;
}

RWCString toUpper(const RWCString& t)
{
    RWCString r(t);
    r.toUpper();
    return r;
}

// Writes the text as UTF-8 in quotes, which make blanks at its ends visible.
void PrintTo(const RWCString& t, std::ostream* os)
{
    *os << '"' << kit::toUtf8(t) << '"';
}
