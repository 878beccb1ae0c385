#pragma once
// The postal-code table: a five-digit code gives its place name. The file is Windows-1252 text, one
// line "NNNNN;ORT" per code, sorted by code; lines of any other shape are ignored.

#include "kit/tools/RWCString.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace kit {

class PostalTable {
public:
    enum LoadResult { Loaded = 0, NotFound = 2 };

    // Reads the table from an operating-system path (Windows-1252 text, converted for the file
    // system). NotFound when the file is missing or cannot be read; the previous rows are dropped
    // either way.
    int load(const RWCString& path);
    int load(const std::filesystem::path& path);
    // The place of a five-digit code in upper case, or the empty text.
    RWCString lookup(const RWCString& code) const;
    void release();
    std::size_t size() const { return rows_.size(); }

private:
    std::vector<std::pair<RWCString, RWCString>> rows_; // code, place; sorted by code
};

// Upper case of a Windows-1252 text: ASCII letters and the accented Latin letters (å ä ö é ü ...).
RWCString upperCaseAnsi(const RWCString& text);

} // namespace kit
