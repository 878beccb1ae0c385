/*
 * Reads a list of postal codes and places into memory and answers lookups by binary search.
 * Loading empties the rows, keeps the well-formed lines with the place in upper case, and then
 * sorts them by code, an order the search depends on. Before a load, after a failed one and after
 * a release, a lookup gives the empty text.
 */
#include "kit/datecalc/PostalTable.h"

#include "kit/tools/CodePage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace kit {

namespace {

bool isFiveDigits(std::string_view s)
{
    return s.size() == 5 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

RWCString upperCaseAnsi(const RWCString& text)
{
    RWCString r(text);
    for (std::size_t i = 0; i < r.length(); ++i) {
        // The accented block maps by the same distance as ASCII: å 0xE5 becomes Å 0xC5. 0xF7 is
        // the division sign, which would turn into the multiplication sign 0xD7, so it is left
        // out.
        const unsigned char c = static_cast<unsigned char>(r[i]);
        if (c >= 'a' && c <= 'z')
            r[i] = static_cast<char>(c - 0x20);
        else if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
            r[i] = static_cast<char>(c - 0x20);
        else if (c == 0x9A || c == 0x9C || c == 0x9E) // š œ ž
            r[i] = static_cast<char>(c - 0x10);
        else if (c == 0xFF) // ÿ
            r[i] = static_cast<char>(0x9F);
    }
    return r;
}

int PostalTable::load(const RWCString& path) { return load(std::filesystem::path(toUtf8(path))); }

int PostalTable::load(const std::filesystem::path& file)
{
    rows_.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return NotFound;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return NotFound;
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode leaves the carriage return of a CRLF line in place, and it would otherwise
        // end up in the place name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t semi = line.find(';');
        if (semi == std::string::npos)
            continue;
        const std::string_view code(line.data(), semi);
        const std::string_view place(line.data() + semi + 1, line.size() - semi - 1);
        if (!isFiveDigits(code) || place.empty())
            continue;
        rows_.emplace_back(RWCString(code), upperCaseAnsi(RWCString(place)));
    }
    // A read error part-way drops the rows gathered so far, so a partial table is never served.
    if (in.bad()) {
        rows_.clear();
        return NotFound;
    }
    // The file is sorted already; a stable sort keeps a hand-edited file usable all the same.
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const auto& a, const auto& b) { return a.first.compareTo(b.first) < 0; });
    return Loaded;
}

RWCString PostalTable::lookup(const RWCString& code) const
{
    if (!isFiveDigits(code.view()))
        return RWCString();
    // The comparison must match the one used for sorting. With duplicate codes the first line in
    // the file wins, since the sort is stable.
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), code,
                                     [](const auto& row, const RWCString& c) { return row.first.compareTo(c) < 0; });
    if (it == rows_.end() || !(it->first == code))
        return RWCString();
    return it->second;
}

void PostalTable::release() { rows_.clear(); }

} // namespace kit
