/*
 * Converts text between Windows-1252 and UTF-8 and reduces it to ISO 8859-1. Both directions share
 * the table kHigh for 0x80 to 0x9F: cp1252ToUnicode indexes it and unicodeToCp1252 searches it,
 * while elsewhere the byte and the code point are the same number. toUtf8 turns each byte into a
 * code point and appends its sequence; fromUtf8 decodes a sequence and then looks for its byte.
 */
#include "kit/tools/CodePage.h"

#include <utility>

namespace kit {
namespace {
// 0x80..0x9F of Windows-1252; the undefined bytes keep their C1 value.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The first byte tells the length of the sequence and each further byte carries six bits: 0x20AC
// becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The ISO 8859-1 text of 0x80..0x9F of Windows-1252, in the order of kHigh.
constexpr const char* kLatin1Of[32] = {
    "EUR", " ", "'", "f",  "\"", "...", "+", "+", "^", "o/oo", "S", "<", "OE", " ", "Z", " ",
    " ",   "'", "'", "\"", "\"", "\xB7", "-", "-", "~", "TM",  "s", ">", "oe", " ", "z", "Y"};
} // namespace

RWCString cp1252ToLatin1(const RWCString& text)
{
    std::string out;
    out.reserve(text.length());
    // The bytes must be unsigned here: as a signed char, 0x80 and above would be negative and miss
    // the table range.
    for (unsigned char c : text.view()) {
        if (c >= 0x80 && c < 0xA0)
            out += kLatin1Of[c - 0x80];
        else
            out += static_cast<char>(c);
    }
    return RWCString(std::move(out));
}

char32_t cp1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kHigh[byte - 0x80];
    return byte;
}

int unicodeToCp1252(char32_t cp)
{
    // 0x80 to 0x9F is left to the table: 0x81 is found there as itself, but 0x80 is not and gives
    // -1.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp)
            return 0x80 + i;
    return -1;
}

std::string toUtf8(std::string_view ansi)
{
    std::string out;
    out.reserve(ansi.size());
    for (unsigned char c : ansi)
        appendUtf8(out, cp1252ToUnicode(c));
    return out;
}

std::string toUtf8(const RWCString& text) { return toUtf8(text.view()); }

RWCString fromUtf8(std::string_view in, bool* lossless)
{
    if (lossless)
        *lossless = true;
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        char32_t cp = 0;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            // Marks a byte that cannot start a sequence, such as a lone continuation byte.
            cp = 0xFFFFFFFF;
        }
        // A sequence cut off by the end of the input fails here, before its bytes are read.
        bool ok = cp != 0xFFFFFFFF && i + len <= in.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(in[i + k]);
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        int b = ok ? unicodeToCp1252(cp) : -1;
        if (b < 0) {
            if (lossless)
                *lossless = false;
            out += '?';
            // A well-formed character is skipped whole and leaves one "?". After a malformed one
            // decoding resumes at the next byte, so a final E2 82 gives two.
            i += ok ? len : 1;
        } else {
            out += static_cast<char>(b);
            i += len;
        }
    }
    return RWCString(std::move(out));
}

} // namespace kit
