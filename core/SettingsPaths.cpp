// The program family's registry: other programs' stores, last year's store, and the settings of the
// return files (folders, the open file, the backup copy, the recent-file list, file names).

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/Settings.h"
#include "core/StringUtil.h"
#include "kit/tools/Lists.h"
#include "kit/win/Files.h"

#include <cctype>
#include <string>

void CSettings::setProgramKey(RWCString key)
{
    programKey = key;
}

void CSettings::setProgramStorePath(RWCString path)
{
    programStorePath = path;
}

RWCString CSettings::getMakerKey() const
{
    return makerKey;
}

RWCString CSettings::getMakerValue(RWCString section, RWCString key)
{
    const RWCString path = makerKey + "\\" + section + "\\" + key;
    return keyExists(path) ? getValue(path) : RWCString();
}

RWCString CSettings::findProgramYearKey(RWCString key)
{
    key = toLowerSwedish(key);
    long best = 0;
    RWCString result;
    RWCStringSlist names;
    enumSubKeys(makerKey, names);
    for (RWCString* name : names) {
        const RWCString n = *name;
        const std::size_t length = n.length();
        // Only the fourth character from the end decides between a four- and a two-character year.
        const std::size_t suffixLength =
            length > 3 && std::isdigit(static_cast<unsigned char>(n[length - 4])) ? 4 : 2;
        if (length < suffixLength)
            continue;
        const RWCString program = toLowerSwedish(n(0, length - suffixLength));
        const RWCString suffix = n(length - suffixLength, suffixLength);
        const long year = stringToLong(removeSpaces(suffix));
        if (program == key && year > best) {
            best = year;
            result = suffix;
        }
    }
    names.clearAndDestroy();
    return result;
}

namespace {

// "<maker key>\<program key><year>\", or empty when the program has no store.
RWCString programBase(CSettings& settings, const RWCString& key)
{
    return settings.getMakerKey() + "\\" + key + settings.findProgramYearKey(key) + "\\";
}

} // namespace

RWCString CSettings::getProgramDataFolder(RWCString key)
{
    const RWCString base = programBase(*this, key);
    if (!keyExists(base + "mappar\\program"))
        return {};
    return getValue(base + "mappar\\data");
}

RWCString CSettings::getProgramExePath(RWCString key)
{
    const RWCString base = programBase(*this, key);
    RWCString folder, exe;
    if (keyExists(base + "mappar\\program")) {
        folder = getValue(base + "mappar\\program");
        exe = getValue(base + "programInformation\\exeFilensNamn");
    }
    return makeFilePath(folder, exe, "");
}

CSettings CSettings::getPreviousYearSettings() const
{
    CSettings previous;
    previous.setProgramStorePath(makerKey + "\\" + programKey + intToString(stringToLong(yearSuffix) - 1) + "\\");
    return previous;
}

RWCString CSettings::getPreviousYearDataFolder() const
{
    CSettings previous = getPreviousYearSettings();
    const RWCString folder = previous.getString("mappar\\data");
    return folder.isNull() ? RWCString() : getFullPath(folder);
}

void CSettings::setPreviousYearDataFolder(RWCString folder) const
{
    CSettings previous = getPreviousYearSettings();
    previous.setDataFolder(folder);
}

void CSettings::setDataFolder(RWCString folder) { setString("mappar\\data", folder); }
void CSettings::setSieFolder(RWCString folder) { setString("mappar\\sie", folder); }

RWCString CSettings::recoveryRecordKey(unsigned long pid)
{
    return "sakerhetsSystem\\korning" + RWCString(std::to_string(pid)) + "\\";
}

// This run's own record: other runs of the program keep theirs beside it.
RWCString CSettings::getSakerhetsSystemAktuellFil()
{
    return getString(recoveryRecordKey(kit::processId()) + "aktuellFil");
}
void CSettings::setSakerhetsSystemAktuellFil(RWCString file)
{
    setString(recoveryRecordKey(kit::processId()) + "aktuellFil", file);
}
RWCString CSettings::getSakerhetsSystemBackupFil()
{
    return getString(recoveryRecordKey(kit::processId()) + "backupFil");
}
void CSettings::setSakerhetsSystemBackupFil(RWCString file)
{
    setString(recoveryRecordKey(kit::processId()) + "backupFil", file);
}

RWCString CSettings::getRecentFileName(int i) { return getString("filLista\\filNamn" + intToString(i)); }
void CSettings::setRecentFileName(int i, RWCString file) { setString("filLista\\filNamn" + intToString(i), file); }

RWCString CSettings::getRecentFileName1() { return getRecentFileName(1); }
RWCString CSettings::getRecentFileName2() { return getRecentFileName(2); }
RWCString CSettings::getRecentFileName3() { return getRecentFileName(3); }
RWCString CSettings::getRecentFileName4() { return getRecentFileName(4); }
RWCString CSettings::getRecentFileName5() { return getRecentFileName(5); }
void CSettings::setRecentFileName1(RWCString file) { setRecentFileName(1, file); }
void CSettings::setRecentFileName2(RWCString file) { setRecentFileName(2, file); }
void CSettings::setRecentFileName3(RWCString file) { setRecentFileName(3, file); }
void CSettings::setRecentFileName4(RWCString file) { setRecentFileName(4, file); }
void CSettings::setRecentFileName5(RWCString file) { setRecentFileName(5, file); }

long CSettings::getFilNamnTyp() { return getInt("filNamn\\filNamnTyp"); }
void CSettings::setFilNamnTyp(int type) { setInt("filNamn\\filNamnTyp", type); }
RWCString CSettings::getFilNamnFormat() { return getString("filNamn\\filNamnFormat"); }
void CSettings::setFilNamnFormat(RWCString pattern) { setString("filNamn\\filNamnFormat", pattern); }
