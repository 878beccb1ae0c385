#pragma once
// RWCString: the system's text type. A value of Windows-1252 bytes; a length is a byte count and
// embedded zeros are allowed. Failures are results: positions beyond the text clamp, lookups that
// find nothing answer RW_NPOS.

#include <compare>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

inline constexpr std::size_t RW_NPOS = static_cast<std::size_t>(-1);

class RWCString {
public:
    enum stripType { leading = 1, trailing = 2, both = 3 };
    enum caseCompare { exact, ignoreCase };

    RWCString() = default;
    RWCString(const char* text) : s_(text ? text : "") {}
    RWCString(const char* bytes, std::size_t count) : s_(bytes ? bytes : "", bytes ? count : 0) {}
    RWCString(std::size_t count, char c) : s_(count, c) {}
    explicit RWCString(char c) : s_(1, c) {}
    explicit RWCString(std::string_view text) : s_(text) {}
    explicit RWCString(std::string text) : s_(std::move(text)) {}

    std::size_t length() const { return s_.size(); }
    bool isNull() const { return s_.empty(); }
    const char* data() const { return s_.c_str(); }
    std::string_view view() const { return s_; }
    const std::string& str() const { return s_; }
    std::string& str() { return s_; }

    // Checked access: beyond the end a read gives 0 and a write lands in a scratch byte.
    char operator[](std::size_t i) const { return i < s_.size() ? s_[i] : '\0'; }
    char& operator[](std::size_t i);
    // Substring; clamped to the text.
    RWCString operator()(std::size_t start, std::size_t len) const;
    RWCString operator()(std::size_t start) const { return (*this)(start, RW_NPOS); }

    RWCString& append(const RWCString& t) { s_ += t.s_; return *this; }
    RWCString& append(const char* t) { if (t) s_ += t; return *this; }
    RWCString& append(const char* t, std::size_t n) { s_.append(t, n); return *this; }
    RWCString& append(char c, std::size_t n = 1) { s_.append(n, c); return *this; }
    RWCString& operator+=(const RWCString& t) { return append(t); }
    RWCString& operator+=(const char* t) { return append(t); }
    RWCString& operator+=(char c) { return append(c); }
    RWCString& prepend(const RWCString& t) { s_.insert(0, t.s_); return *this; }
    RWCString& prepend(const char* t) { return prepend(RWCString(t)); }
    RWCString& prepend(char c, std::size_t n = 1) { s_.insert(0, n, c); return *this; }
    RWCString& insert(std::size_t pos, const RWCString& t);
    RWCString& remove(std::size_t pos);
    RWCString& remove(std::size_t pos, std::size_t n);
    RWCString& replace(std::size_t pos, std::size_t n, const RWCString& t);
    // Grows with blanks or cuts.
    void resize(std::size_t n) { s_.resize(n, ' '); }

    // ASCII only; Swedish letters are mapped by the core string utilities.
    void toLower();
    void toUpper();

    // Unsigned byte order, then length; negative, 0 or positive.
    int compareTo(const RWCString& t, caseCompare cmp = exact) const;
    int compareTo(const char* t, caseCompare cmp = exact) const { return compareTo(RWCString(t), cmp); }

    std::size_t index(const RWCString& pat, std::size_t start = 0, caseCompare cmp = exact) const;
    std::size_t index(const char* pat, std::size_t start = 0, caseCompare cmp = exact) const
    {
        return index(RWCString(pat), start, cmp);
    }
    std::size_t first(char c) const;
    std::size_t first(const char* anyOf) const;
    std::size_t last(char c) const;
    bool contains(const RWCString& pat, caseCompare cmp = exact) const { return index(pat, 0, cmp) != RW_NPOS; }
    bool contains(const char* pat, caseCompare cmp = exact) const { return index(pat, 0, cmp) != RW_NPOS; }
    std::size_t occurrencesOf(char c) const;
    RWCString strip(stripType how = trailing, char c = ' ') const;

    unsigned hash() const { return static_cast<unsigned>(std::hash<std::string>()(s_)); }

    friend bool operator==(const RWCString& a, const RWCString& b) { return a.s_ == b.s_; }
    friend bool operator==(const RWCString& a, const char* b) { return a.s_ == (b ? b : ""); }
    friend std::strong_ordering operator<=>(const RWCString& a, const RWCString& b)
    {
        return a.compareTo(b) <=> 0;
    }
    friend RWCString operator+(const RWCString& a, const RWCString& b) { RWCString r(a); r += b; return r; }
    friend RWCString operator+(const RWCString& a, const char* b) { RWCString r(a); r += b; return r; }
    friend RWCString operator+(const char* a, const RWCString& b) { RWCString r(a); r += b; return r; }
    friend RWCString operator+(const RWCString& a, char b) { RWCString r(a); r += b; return r; }

private:
    std::string s_;
};

RWCString toLower(const RWCString& t);
RWCString toUpper(const RWCString& t);

// Test output in UTF-8.
void PrintTo(const RWCString& t, std::ostream* os);

template <>
struct std::hash<RWCString> {
    std::size_t operator()(const RWCString& t) const noexcept { return std::hash<std::string>()(t.str()); }
};
