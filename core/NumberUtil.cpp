#include "core/NumberUtil.h"

#include "core/StringUtil.h"
#include "kit/tools/NumFormatter.h"
#include "kit/tools/Regional.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// White space that atol and atof skip in the C locale.
bool isCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string fixed(double value, int precision)
{
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

// What the amount picture accepts of a text: a leading "-", digits and the first full stop.
RWCString amountChars(const RWCString& text)
{
    std::string out;
    bool point = false;
    for (std::size_t i = 0; i < text.length(); ++i) {
        const char c = text[i];
        if (isDigit(c))
            out += c;
        else if (c == '.' && !point) {
            point = true;
            out += c;
        } else if (c == '-' && out.empty())
            out += c;
    }
    return RWCString(std::move(out));
}

} // namespace

char getDecimalSeparator() { return kit::Regional::decimalSeparator(); }

RWCString pointToDecimalSeparator(RWCString text) { return replaceChar(text, '.', getDecimalSeparator()); }

RWCString intToString(int value) { return RWCString(std::to_string(value)); }

RWCString doubleToString(double value, int zeroAsDigit)
{
    if (value == 0.0)
        return zeroAsDigit ? RWCString("0") : RWCString();
    std::string s = fixed(value, 6);
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    return RWCString(std::move(s));
}

RWCString formatFixed(double value, int decimals)
{
    const std::string s = fixed(std::fabs(value), 12);
    const std::size_t point = s.find('.');
    std::string fraction = point == std::string::npos ? std::string() : s.substr(point + 1);
    std::string out;
    if (value < 0)
        out += '-';
    if (point == 0 || s.empty())
        out += '0';
    out.append(s, 0, point);
    if (decimals > 0) {
        fraction.resize(static_cast<std::size_t>(decimals), '0');
        out += '.';
        out += fraction;
    }
    return RWCString(std::move(out));
}

RWCString formatAmount(RWCString numberText, int keepZeroDecimals)
{
    static const zNumFormatter formatter("-###,###,###,###,###.00");
    RWCString shown = formatter.formatNumberText(amountChars(numberText));
    if (!keepZeroDecimals && shown.length() >= 3) {
        const std::size_t n = shown.length();
        if (shown[n - 3] == getDecimalSeparator() && shown[n - 2] == '0' && shown[n - 1] == '0')
            shown = shown(0, n - 3);
    }
    return pointToDecimalSeparator(shown);
}

int stringToLong(RWCString text)
{
    const RWCString s = removeSpaces(text);
    std::size_t i = 0;
    while (i < s.length() && isCSpace(s[i]))
        ++i;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-')
        negative = s[i++] == '-';
    long long v = 0;
    for (; i < s.length() && isDigit(s[i]); ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1)
            v = static_cast<long long>(INT_MAX) + 1; // saturate, keep reading the digits
    }
    if (negative)
        v = -v;
    if (v > INT_MAX)
        v = INT_MAX;
    return static_cast<int>(v);
}

double stringToDouble(RWCString text)
{
    const RWCString s = removeSpaces(text);
    std::size_t i = 0;
    while (i < s.length() && isCSpace(s[i]))
        ++i;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-')
        negative = s[i++] == '-';
    // Only a decimal number: no "inf", "nan" or hexadecimal forms.
    if (!(isDigit(s[i]) || (s[i] == '.' && isDigit(s[i + 1]))))
        return 0.0;
    double v = 0.0;
    const char* begin = s.data() + i;
    const auto r = std::from_chars(begin, s.data() + s.length(), v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: the direction of the exponent decides.
        const std::string rest(begin, s.data() + s.length());
        const std::size_t e = rest.find_first_of("eE");
        v = e != std::string::npos && rest[e + 1] == '-' ? 0.0 : HUGE_VAL;
    } else if (r.ec != std::errc())
        v = 0.0;
    return negative ? -v : v;
}

RWCString percentText(RWCString text, int zeroFlag)
{
    if (text.isNull())
        return zeroFlag ? RWCString("0%") : text;
    return text + "%";
}

RWCString formatCommaAmount(RWCString amountText)
{
    const std::size_t n = amountText.length();
    if (n > 3 && amountText[n - 3] == ',' && amountText[n - 2] == '0' && amountText[n - 1] == '0')
        return formatAmount(commaToPoint(amountText), 0);
    return amountText;
}

RWCString groupDigits(RWCString amountText, int keepDecimals, int zeroFlag)
{
    RWCString s = amountText;
    const bool negative = s[0] == '-';
    if (negative)
        s = s(1);
    s = removeSpaces(s);

    RWCString decimals;
    for (std::size_t digits = 1; digits <= 2; ++digits) {
        if (s.length() <= digits)
            break;
        const std::size_t sep = s.length() - digits - 1;
        if (s[sep] != ',' && s[sep] != '.')
            continue;
        bool allDigits = true;
        for (std::size_t k = sep + 1; k < s.length(); ++k)
            allDigits = allDigits && isDigit(s[k]);
        if (!allDigits)
            break;
        decimals = s(sep + 1);
        s = s(0, sep);
        break;
    }
    if (decimals.length() == 1)
        decimals.append('0');
    if (decimals == "00")
        decimals = RWCString();

    bool allDigits = true;
    for (std::size_t k = 0; k < s.length(); ++k)
        allDigits = allDigits && isDigit(s[k]);
    if (allDigits && s.length() >= 4 && s.length() <= 10) {
        std::string grouped;
        for (std::size_t k = 0; k < s.length(); ++k) {
            if (k > 0 && (s.length() - k) % 3 == 0)
                grouped += ' ';
            grouped += s[k];
        }
        s = RWCString(std::move(grouped));
    }

    if (!decimals.isNull())
        s += "," + decimals;
    else if (keepDecimals)
        s += ",00";
    if (s.isNull() && zeroFlag)
        s = "0";
    if (negative)
        s.prepend('-');
    return s;
}
