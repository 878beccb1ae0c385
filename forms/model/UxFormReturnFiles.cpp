// Other return files: reading one named in this return, and finding a person's return file.

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/PersonNr.h"
#include "core/Settings.h"
#include "core/StringUtil.h"
#include "core/YearConstants.h"
#include "forms/model/UxForm.h"

// Reads a return file through the main window's engine and works out where a person's return file
// lies. The read gives 0 without a window or engine, when the engine fails, or when a wanted year
// does not match; in that last case the list and version have already been filled, so the caller
// must go by the result. The search turns a person number into a file name by the naming type in
// the settings, then tries the data folder before the folder of the open file. The field variant
// only fetches the number and passes it on.
int CUxForm::readReturnFile(const RWCString& path, CForm2Dlist& list, std::int32_t& version, int sameYear)
{
    version = 0;
    MainWindowIface* w = getMainWindow();
    ReturnFileEngine* engine = w ? w->getReturnFileEngine() : nullptr;
    std::int32_t read = 0;
    if (!engine || !engine->readLinkedReturn(path, list, read))
        return 0;
    version = read;
    if (sameYear) {
        // A version such as 20074 belongs to the year 2007.
        const RWCString text = intToString(read);
        // Both ends of subString are included, so 20074 gives "2007". A shorter version such as
        // 985 gives "98" and two blanks, four characters again.
        const RWCString year =
            text.length() >= 4 ? subString(text, 0, 3) : subString(text, 0, 1) + "  ";
        if (year != getTaxeringsar())
            return 0;
    }
    return 1;
}

RWCString CUxForm::returnFileOfNumber(const RWCString& number, const RWCString& year, const RWCString& extension,
                                      const RWCString& openPath)
{
    if (number.isNull() || !isValidPersonNumber(number))
        return RWCString();
    CSettings* settings = getSettings();
    if (!settings)
        return RWCString();
    // YYMMDD-NNNC whatever form the number was given in ("+" for a holder aged 100 or more, no
    // separator): the name is built from fixed positions.
    const RWCString n = formatPersonNumber(stripPersonNumberSeparator(number));
    // Both ends count. In YYMMDD-NNNC the date is 0 to 5, the separator 6 and the last four digits
    // 7 to 10.
    auto at = [&](int from, int to) { return subString(n, from, to); };
    const RWCString yearChar = subString(year, 1, 1);
    RWCString name;
    // With the number 010203-4567, type 0 gives "01020345" and the extension, type 1 gives
    // "01020345.67", and type 8 gives the year character followed by "0102034.567". Other types
    // have no name and end the search.
    switch (settings->getInt("filNamn\\filNamnTyp")) {
    case 0:
        name = at(0, 5) + at(7, 8) + extension;
        break;
    case 1:
        name = at(0, 5) + at(7, 8) + "." + at(9, 10);
        break;
    case 8:
        name = yearChar + at(0, 5) + at(7, 7) + "." + at(8, 10);
        break;
    default:
        return RWCString();
    }
    const RWCString inData = makePath(settings->getDataFolder(), "\\" + name);
    // The order is the priority, as the first existing file wins: the plain name comes before the
    // one with the year character added. The last two stay null without an open path and are
    // skipped.
    RWCString candidates[] = {inData, inData + yearChar, RWCString(), RWCString()};
    if (!openPath.isNull()) {
        candidates[2] = makePath(getFolderOfPath(openPath), "\\" + name);
        candidates[3] = candidates[2] + yearChar;
    }
    for (const RWCString& c : candidates)
        if (!c.isNull() && fileExists(c))
            return c;
    return RWCString();
}

RWCString& CUxForm::findReturnFileOfField(RWCString& out, int fieldId, const RWCString& year,
                                          const RWCString& extension, const RWCString& openPath) const
{
    RWCString number;
    // Always reads instance 1. An empty or unreadable field gives a null number, for which the
    // search returns a null path.
    getFieldText(number, fieldId, 1);
    out = returnFileOfNumber(number, year, extension, openPath);
    return out;
}
