// Field help texts of CUxForm: the one-line text the status line shows when a field gets the focus,
// looked up in "textinfo.txt" in the program folder. A line reads
//     P_<form code>_<page number>_<field number> = "text"
// and the first line of a key wins. The program folder's file is read once and kept while its time
// stamp and size stay the same (a field's focus asks it at every change); any other file is read on
// every lookup.

#include "forms/model/UxForm.h"

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "core/TextLines.h"
#include "forms/model/FormSupport.h"
#include "forms/model/Identifiers.h"
#include "kit/win/Folders.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

RWCString fieldInfoKey(int fieldId)
{
    const int pageId = fieldIdToPageId(fieldId);
    return "P_" + formInstanceLabel(pageIdToFormNo(pageId), 1, 0) + "_" + intToString(pageIdToPageNumber(pageId)) +
           "_" + intToString(fieldIdToFieldNo(fieldId));
}

// Splits a help line into its key (the first run of characters that are neither blank nor "=") and
// its text (after the first double quote that follows the key, up to the next one or the end).
bool splitInfoLine(const RWCString& line, RWCString& key, RWCString& text)
{
    const auto isDelimiter = [](char c) { return c == ' ' || c == '='; };
    std::size_t i = 0;
    while (i < line.length() && isDelimiter(line[i]))
        ++i;
    const std::size_t keyStart = i;
    while (i < line.length() && !isDelimiter(line[i]))
        ++i;
    if (i == keyStart)
        return false;
    key = removeSpaces(line(keyStart, i - keyStart));
    text = RWCString();
    while (i < line.length() && line[i] != '"')
        ++i;
    if (i < line.length()) {
        const std::size_t textStart = i + 1;
        std::size_t end = textStart;
        while (end < line.length() && line[end] != '"')
            ++end;
        text = line(textStart, end - textStart);
    }
    return true;
}

// The texts of the program folder's help file by key, read when the file changed since the last
// lookup. False when the file cannot be looked at by its own name, or changed in the last second
// (its time stamp may not yet tell a second change from the first): the caller reads it itself.
bool programInfoText(const RWCString& key, RWCString& out)
{
    struct Kept {
        std::filesystem::file_time_type stamp;
        std::uintmax_t size = 0;
        std::filesystem::path path;
        std::unordered_map<std::string, RWCString> texts;
    };
    static std::mutex guard;
    static Kept kept;
    std::error_code ec;
    const std::filesystem::directory_entry file(kit::folders().programFolder() / "textinfo.txt", ec);
    if (ec || !file.is_regular_file(ec))
        return false;
    const auto stamp = file.last_write_time(ec);
    if (ec)
        return false;
    const std::uintmax_t size = file.file_size(ec);
    if (ec || std::filesystem::file_time_type::clock::now() - stamp < std::chrono::seconds(1))
        return false;
    std::lock_guard<std::mutex> lock(guard);
    if (kept.path != file.path() || kept.stamp != stamp || kept.size != size) {
        CTextIO text(getProgramFolder() + "\\textinfo.txt", RWCString());
        if (!text.getSuccess())
            return false;
        kept = Kept{stamp, size, file.path(), {}};
        RWCString k;
        RWCString t;
        while (!text.eof())
            if (splitInfoLine(text.readLine(), k, t))
                kept.texts.emplace(k.str(), t);
    }
    const auto it = kept.texts.find(key.str());
    out = it != kept.texts.end() ? it->second : RWCString();
    return true;
}

} // namespace

RWCString& CUxForm::lookupInfoText(RWCString& out, const RWCString& filePath, int fieldId)
{
    out = RWCString();
    const RWCString wanted = fieldInfoKey(fieldId);
    CTextIO file(filePath, RWCString());
    if (!file.getSuccess())
        return out;
    RWCString key;
    RWCString text;
    while (!file.eof()) {
        if (splitInfoLine(file.readLine(), key, text) && key == wanted) {
            out = text;
            break;
        }
    }
    return out;
}

int CUxForm::getFieldInfoText(int fieldId, RWCString& out)
{
    if (!programInfoText(fieldInfoKey(fieldId), out))
        lookupInfoText(out, getProgramFolder() + "\\textinfo.txt", fieldId);
    if (!out.isNull())
        return 1;
    if (isDateField(fieldId) && isFieldEnabled(fieldId)) {
        out = "Format åååå-mm-dd. Skriv 'D' för dagens datum.";
        return 1;
    }
    return CFormControl::getFieldInfoText(fieldId, out);
}
