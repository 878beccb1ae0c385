/*
 * Turns argument vectors and texts into the escaped forms that desktop entries, XML and file names
 * need. The functions keep no state and return new strings. execValue quotes each argument through
 * quoteExecArgument and gives up the whole line if one is refused.
 */
#include "kit/desktop/EntryText.h"

#include "kit/tools/RWCString.h"
#include "kit/win/Paths.h"

#include <cstdint>
#include <cstdio>

namespace kit::desktop {

std::optional<std::string> quoteExecArgument(std::string_view arg)
{
    std::string q = "\"";
    for (const char c : arg) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            return std::nullopt;
        switch (c) {
        case '"':
        case '`':
        case '$':
            q += '\\';
            q += c;
            break;
        case '\\':
            q += "\\\\";
            break;
        case '%':
            q += "%%";
            break;
        default:
            q += c;
        }
    }
    q += '"';
    // The value's string escaping comes on top: each backslash is written twice again.
    std::string out;
    // For the argument a$b the first pass gives "a\$b" and this one "a\\$b". A single backslash in
    // the argument ends up as four.
    for (const char c : q) {
        if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

std::optional<std::string> execValue(const std::vector<std::string>& argv, std::string_view fieldCode)
{
    if (argv.empty())
        return std::nullopt;
    std::string out;
    for (const auto& a : argv) {
        const auto q = quoteExecArgument(a);
        if (!q)
            return std::nullopt;
        // out is empty only before the first argument, because even an empty argument adds its two
        // quotes.
        if (!out.empty())
            out += ' ';
        out += *q;
    }
    // Added after the quoting on purpose: quoteExecArgument would turn "%f" into "%%f", a literal
    // text instead of the file.
    if (!fieldCode.empty()) {
        out += ' ';
        out += fieldCode;
    }
    return out;
}

std::string escapeValue(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\')
            out += "\\\\";
        else if (u < 0x20 || u == 0x7F)
            out += ' ';
        else
            out += c;
    }
    return out;
}

std::string escapeXml(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            // XML 1.0 does not allow most control characters even as references, so they become
            // blanks; tab and newline are kept.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n')
                out += ' ';
            else
                out += c;
        }
    }
    return out;
}

std::string slug(std::string_view ansi)
{
    const std::string folded = kit::foldCase(RWCString(ansi)).str();
    std::string out;
    for (const char c : folded) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += c;
        } else {
            // Room for "_", two digits and the end mark. "A b" becomes "a_20b", and "_" itself
            // becomes "_5f", so an escape cannot be confused with a plain underscore.
            char hex[4];
            std::snprintf(hex, sizeof hex, "_%02x", static_cast<unsigned char>(c));
            out += hex;
        }
    }
    if (out.size() > 80) {
        std::uint64_t h = 1469598103934665603ull; // FNV-1a over the folded name
        for (const char c : folded) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        char tail[20];
        std::snprintf(tail, sizeof tail, "_%016llx", static_cast<unsigned long long>(h));
        // The result has 60 + 17 = 77 characters. The hash covers the whole folded name, so long
        // names that agree in the part kept still get different endings, barring a hash collision.
        out = out.substr(0, 60) + tail;
    }
    return out;
}

} // namespace kit::desktop
