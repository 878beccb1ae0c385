// Field help texts of CUxForm: the one-line text the status line shows when a field gets the focus,
// looked up in "textinfo.txt" in the program folder. A line reads
//     P_<form code>_<page number>_<field number> = "text"
// and the first line of a key wins. The file is read again on every lookup.

#include "forms/model/UxForm.h"

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "core/TextLines.h"
#include "forms/model/FormSupport.h"
#include "forms/model/Identifiers.h"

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
    lookupInfoText(out, getProgramFolder() + "\\textinfo.txt", fieldId);
    if (!out.isNull())
        return 1;
    if (isDateField(fieldId) && isFieldEnabled(fieldId)) {
        out = "Format åååå-mm-dd. Skriv 'D' för dagens datum.";
        return 1;
    }
    return CFormControl::getFieldInfoText(fieldId, out);
}
