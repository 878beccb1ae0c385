#include "clients/ProgramFolders.h"

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "kit/tools/Lists.h"
#include "core/Settings.h"
#include "core/StringUtil.h"
#include "kit/desktop/System.h"

#include <cctype>

namespace {

struct TabKey {
    const char* key;
    int id;
};
constexpr TabKey kTabs[] = {
    {"fenmarke", programtab::fenmarke}, {"trulsig", programtab::trulsig}, {"veltoran", programtab::veltoran},
    {"morkul", programtab::morkul},     {"pelarn", programtab::pelarn},   {"tilder", programtab::tilder},
    {"rimfors", programtab::rimfors},   {"hovsater", programtab::hovsater},
};

long normalisedYear(long y)
{
    return y > 99 ? y : y + 1900;
}

RWCString makerValue(CSettings& settings, const RWCString& name, const char* key)
{
    return settings.getMakerValue(name, key);
}

} // namespace

bool keyMatchesYear(const RWCString& name, long year)
{
    const std::size_t n = name.length();
    if (n < 2)
        return false;
    const bool four = n > 3 && std::isdigit(static_cast<unsigned char>(name[n - 4]));
    const std::size_t digits = four ? 4 : 2;
    const long value = stringToLong(removeSpaces(name(n - digits, digits)));
    return normalisedYear(value) == normalisedYear(year);
}

int programTabId(const RWCString& key)
{
    const RWCString lower = toLowerSwedish(key);
    for (const TabKey& t : kTabs)
        if (lower == t.key)
            return t.id;
    return 0;
}

RWCString programKeyOfTab(int id)
{
    for (const TabKey& t : kTabs)
        if (t.id == id)
            return t.key;
    return RWCString();
}

std::vector<RWCString> readProgramKeys(CSettings& settings)
{
    RWCStringSlist names;
    settings.enumSubKeys(settings.getMakerKey(), names);
    std::vector<RWCString> keys;
    for (RWCString* name : names) {
        keys.push_back(name->length() > 80 ? (*name)(0, 80) : *name);
        delete name;
    }
    return keys;
}

ProgramFolder findProgramDataFolder(CSettings& settings, const std::vector<RWCString>& keys, const RWCString& key,
                                    long year)
{
    ProgramFolder result;
    const RWCString wanted = toLowerSwedish(key);
    for (const RWCString& name : keys) {
        if (!keyMatchesYear(name, year))
            continue;
        const RWCString exe = makerValue(settings, name, "programInformation\\exeFilensNamn");
        if (exe.isNull() || toLowerSwedish(getFileBaseName(exe)) != wanted)
            continue;
        result.found = true;
        const RWCString data = makerValue(settings, name, "mappar\\data");
        result.dataFolder = data.isNull() ? RWCString() : getFullPath(data);
        // A program path from the store counts only as a startable executable. File names keep
        // their case: the system's names are case-sensitive.
        const RWCString folder = makerValue(settings, name, "mappar\\program");
        const RWCString path = getFullPath(folder + "\\" + exe);
        result.programPath = !folder.isNull() && kit::desktop::startablePath(path) ? path : wanted;
    }
    return result;
}

std::vector<ProgramTab> offeredProgramTabs(CSettings& settings, const std::vector<RWCString>& keys, long year)
{
    std::vector<ProgramTab> tabs;
    for (const RWCString& name : keys) {
        if (!keyMatchesYear(name, year))
            continue;
        const RWCString exe = toLowerSwedish(makerValue(settings, name, "programInformation\\exeFilensNamn"));
        const RWCString data = makerValue(settings, name, "mappar\\data");
        const RWCString key = toLowerSwedish(getFileBaseName(exe));
        if (data.isNull() || !fullPathExists(getFullPath(data)) || key == "fenmarke" || key == "tilder")
            continue;
        RWCString caption = makerValue(settings, name, "programInformation\\programNamn");
        if (caption.isNull())
            caption = key;
        tabs.push_back(ProgramTab{programTabId(key), key, caption});
    }
    return tabs;
}
