/*
 * Turns a picture into digit counts and flags, and uses them to format numbers and to check typed
 * text. setPicture must run before anything else, which the constructor sees to. format rounds and
 * prints a plain text with "." as its point, and formatNumberText then adds the regional
 * separators; plainNumberText goes the other way. filter drops what the picture cannot hold, and
 * accepts is built on it. The separators are fetched from kit::Regional at each call, so they are
 * not stored with the picture.
 */
#include "kit/tools/NumFormatter.h"

#include "kit/tools/Regional.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Separators for input: the regional decimal separator, and "." as well unless "." groups thousands.
bool isDecimalMark(char c, const kit::RegionalValues& r)
{
    return c == r.decimal || (c == '.' && r.thousands != '.');
}
} // namespace

zNumFormatter::zNumFormatter(const RWCString& picture) { setPicture(picture); }

void zNumFormatter::setPicture(const RWCString& picture)
{
    picture_ = picture;
    // The counts are added up below, so they must start from zero when a picture replaces an
    // earlier one.
    intDigits_ = fixedDecimals_ = optionalDecimals_ = 0;
    negative_ = grouped_ = false;

    RWCString p = picture.strip(RWCString::both);
    // An empty picture is fine here: index 0 past the end reads as '\0'.
    if (p[0] == '-') {
        negative_ = true;
        p = p(1);
    }
    // Where the decimal point is.
    std::size_t point = RW_NPOS;
    if (p.first(',') != RW_NPOS) {
        point = p.first('.');
        grouped_ = true;
    } else if (p.occurrencesOf('.') > 1) {
        point = p.last('.');
        grouped_ = true;
    } else {
        point = p.first('.');
    }
    const std::size_t intEnd = point == RW_NPOS ? p.length() : point;
    for (std::size_t i = 0; i < intEnd; ++i)
        if (p[i] == '#' || p[i] == '0')
            ++intDigits_;
    if (point == RW_NPOS)
        return;
    // Everything up to the last "0" counts as fixed, even a "#" before it: ".0#" gives one fixed
    // and one optional decimal, ".#0" gives two fixed.
    int positions = 0;
    int lastFixed = 0;
    for (std::size_t i = point + 1; i < p.length(); ++i) {
        if (p[i] == '0')
            lastFixed = ++positions;
        else if (p[i] == '#')
            ++positions;
    }
    fixedDecimals_ = lastFixed;
    optionalDecimals_ = positions - lastFixed;
}

RWCString zNumFormatter::format(double value) const
{
    if (!std::isfinite(value))
        value = 0;
    // Half away from zero, as amounts are rounded everywhere else; printf alone rounds half to even.
    const double scale = std::pow(10.0, decimals());
    // The 1e-9 lifts products that binary fractions leave just under a half: 1.005 * 100 is
    // slightly below 100.5, yet gives 101 and so 1.01. Working on the absolute value and restoring
    // the sign afterwards makes negatives round away from zero too.
    const double scaled = std::floor(std::fabs(value) * scale + 0.5 + 1e-9);
    value = std::copysign(scaled / scale, value);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals(), value);
    return formatNumberText(buf);
}

RWCString zNumFormatter::formatNumberText(const RWCString& plain) const
{
    const kit::RegionalValues& r = kit::Regional::current();
    std::size_t i = 0;
    const std::size_t n = plain.length();
    while (i < n && (plain[i] == ' ' || plain[i] == '\t'))
        ++i;
    bool minus = false;
    if (i < n && (plain[i] == '-' || plain[i] == '+'))
        minus = plain[i++] == '-';
    std::string intDigits;
    while (i < n && isDigit(plain[i]))
        intDigits += plain[i++];
    std::string decDigits;
    if (i < n && plain[i] == '.') {
        ++i;
        while (i < n && isDigit(plain[i]))
            decDigits += plain[i++];
    }

    // Leading zeros go; an integer part of no digits is one zero.
    const std::size_t nz = intDigits.find_first_not_of('0');
    intDigits = nz == std::string::npos ? "0" : intDigits.substr(nz);

    // Decimals cut to the picture's, missing ones filled, zeros in optional places dropped.
    const int total = decimals();
    // resize does both jobs, cutting surplus digits and filling missing ones. With one fixed and
    // one optional decimal, "507" is cut to "50" and the loop below then shows "5".
    decDigits.resize(static_cast<std::size_t>(total), '0');
    std::size_t shown = decDigits.size();
    while (shown > static_cast<std::size_t>(fixedDecimals_) && decDigits[shown - 1] == '0')
        --shown;
    // Tested after the cut, so that "-0.004" with two decimals shows no minus.
    const bool allZero = intDigits == "0" && decDigits.find_first_not_of('0') == std::string::npos;

    RWCString out;
    if (minus && !allZero)
        out += '-';
    for (std::size_t k = 0; k < intDigits.size(); ++k) {
        // A separator goes in where the digits still to come are a multiple of three: 1234567 gets
        // one before the 2 and one before the 5.
        if (grouped_ && k > 0 && (intDigits.size() - k) % 3 == 0)
            out += r.thousands;
        out += intDigits[k];
    }
    if (shown > 0) {
        out += r.decimal;
        out.append(decDigits.data(), shown);
    }
    return out;
}

// Scans once and skips whatever is not a digit, a minus ahead of the digits or the first decimal
// mark. With "," as the decimal separator and a blank for thousands, "1 234,50" gives "1234.50".
RWCString plainNumberText(const RWCString& text, bool commaOrPoint)
{
    const kit::RegionalValues& r = kit::Regional::current();
    const auto decimalMark = [&](char c) {
        return commaOrPoint ? c == r.decimal || ((c == ',' || c == '.') && c != r.thousands) : isDecimalMark(c, r);
    };
    RWCString out;
    bool minus = false;
    bool digits = false;
    bool point = false;
    for (std::size_t i = 0; i < text.length(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            out += c;
            digits = true;
        } else if (c == '-' && !digits && !point) {
            minus = true;
        } else if (!point && decimalMark(c)) {
            out += '.';
            point = true;
        }
    }
    if (!digits)
        return RWCString();
    // The zero goes in before the minus, so that "-,5" read with a decimal comma ends as "-0.5".
    if (out[0] == '.')
        out.prepend('0');
    if (minus)
        out.prepend('-');
    return out;
}

RWCString zNumFormatter::parse(const RWCString& shown) const { return plainNumberText(shown, false); }

RWCString zNumFormatter::filter(const RWCString& text) const
{
    const kit::RegionalValues& r = kit::Regional::current();
    RWCString out;
    int intCount = 0;
    int decCount = 0;
    bool point = false;
    bool started = false; // a sign or digit seen
    for (std::size_t i = 0; i < text.length(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            if (point) {
                if (decCount >= decimals())
                    continue;
                ++decCount;
            } else {
                // A picture with no integer positions sets no cap. Digits over a cap are skipped
                // one by one, so a decimal mark after them still counts.
                if (intDigits_ > 0 && intCount >= intDigits_)
                    continue;
                ++intCount;
            }
            out += c;
            started = true;
        } else if (c == '-') {
            // One minus at most, and only ahead of digits and decimal mark, since the first kept
            // sign or digit sets started.
            if (negative_ && !started && !point) {
                out += c;
                started = true;
            }
        } else if (!point && decimals() > 0 && isDecimalMark(c, r)) {
            out += c;
            // The mark is kept as typed, not replaced by the regional one, so accepts can compare
            // the result with its input.
            point = true;
        } else if (c == r.thousands && grouped_ && !point && intCount > 0) {
            out += c;
        }
    }
    return out;
}

bool zNumFormatter::accepts(const RWCString& text) const
{
    const RWCString t = text.strip(RWCString::both);
    if (t.isNull())
        return true;
    // A text is valid when filter has nothing to drop from it.
    if (filter(t) != t)
        return false;
    // A lone "-" or decimal mark passes the filter but is not a number, so at least one digit is
    // required.
    for (std::size_t i = 0; i < t.length(); ++i)
        if (isDigit(t[i]))
            return true;
    return false;
}
