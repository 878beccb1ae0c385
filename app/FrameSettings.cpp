#include "app/FrameSettings.h"

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "kit/tools/CodePage.h"
#include "core/StringUtil.h"
#include "kit/desktop/FileTypes.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"
#include "kit/win/Registry.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Keys of last year's store that stay behind: the crash-recovery keys name last year's files and
// runs, and the recent-file list names last year's returns.
bool keptBehind(const RWCString& relativeKey)
{
    const RWCString k = kit::foldCase(relativeKey);
    return k.view().starts_with("sakerhetssystem\\") || k.view().starts_with("fillista\\");
}

} // namespace

bool CFrameSettings::hasKey(const RWCString& key)
{
    return keyExists(getProgramStorePath() + key);
}

bool CFrameSettings::hasSharedKey(const RWCString& key)
{
    return keyExists(getSharedStorePath() + key);
}

std::vector<unsigned long> CFrameSettings::recoveryRecordRuns()
{
    std::vector<unsigned long> runs;
    const RWCString prefix("korning");
    for (const RWCString& name : kit::Registry::subKeys(root, getProgramStorePath() + "sakerhetsSystem")) {
        const RWCString folded = kit::foldCase(name);
        if (folded.length() <= prefix.length() || !folded.view().starts_with(prefix.view()))
            continue;
        const RWCString digits = name(prefix.length());
        if (digits.length() > 9)
            continue;
        bool allDigits = true;
        for (const char c : digits.view())
            allDigits = allDigits && c >= '0' && c <= '9';
        if (allDigits)
            runs.push_back(std::stoul(std::string(digits.view())));
    }
    std::sort(runs.begin(), runs.end());
    runs.erase(std::unique(runs.begin(), runs.end()), runs.end());
    return runs;
}

RWCString CFrameSettings::getRecoveryValue(unsigned long pid, const char* name)
{
    return getString(recoveryRecordKey(pid) + name);
}

void CFrameSettings::setRecoveryValue(unsigned long pid, const char* name, const RWCString& value)
{
    setString(recoveryRecordKey(pid) + name, value);
}

void CFrameSettings::removeRecoveryRecord(unsigned long pid)
{
    kit::Registry::deleteKey(root, trimKeyPath(getProgramStorePath() + recoveryRecordKey(pid)));
}

bool CFrameSettings::prepareSettings()
{
    bool result = takeOverPreviousYearSettings();
    if (!hasKey("mappar\\data") && !result && importSettingsFile())
        result = true;
    registerDocumentType();
    // No installer marks this year's store before the first start: a store without the version
    // marker of a program that ran is a first use.
    if (!hasKey("programInformation\\versionsId"))
        result = true;
    return result;
}

bool CFrameSettings::takeOverPreviousYearSettings()
{
    const long year = std::atol(getYearSuffix().data());
    if (year <= 0)
        return false;
    const RWCString lastStore = getMakerKey() + "\\" + getProgramKey() + intToString(year - 1) + "\\";
    const RWCString thisStore = getProgramStorePath();
    if (!keyExists(lastStore + "programInformation\\versionsNummer"))
        return false;
    const bool result = !keyExists(thisStore + "programInformation\\versionsId");

    const RWCString lastFolded = kit::foldCase(lastStore);
    for (const RWCString& path : kit::Registry::leafKeys(root, trimKeyPath(lastStore))) {
        const RWCString folded = kit::foldCase(path);
        if (!folded.view().starts_with(lastFolded.view()))
            continue;
        const RWCString relative = path(lastStore.length());
        if (relative.isNull() || keptBehind(relative))
            continue;
        const RWCString target = thisStore + relative;
        if (keyExists(target))
            continue;
        const RWCString value = kit::foldCase(relative) == "mappar\\data" ? RWCString() : getValue(path);
        setValue(target, value);
    }
    return result;
}

bool CFrameSettings::importSettingsFile()
{
    const RWCString file = getSettingsFilePath();
    if (!fileExists(file))
        return false;
    return importSettings(file).read;
}

RWCString CFrameSettings::makerNotice()
{
    return " från Malmqvistdata";
}

void CFrameSettings::registerDocumentType()
{
    const kit::RegistryBatch batch;
    storeExeFileName(kit::fromUtf8(kit::folders().executable().filename().string()));
    storeProgramFolder(getProgramFolderPath());

    kit::desktop::FileType type;
    type.extension = documentExtension;
    type.typeName = "malmqvistdata" + documentTypeName;
    type.description = programTitle + makerNotice();
    type.actions.push_back({"print", "Skriv ut", {"/p"}});
    if (type.extension.isNull() || documentTypeName.isNull())
        return;
    kit::desktop::FileTypes(kit::folders().executable()).registerType(type);
}

RWCString CFrameSettings::regFilePath() const
{
    return kit::pathText(kit::folders().dataFolder() / (kit::toUtf8(getProgramKey()) + ".reg"));
}

bool CFrameSettings::exportToRegFile()
{
    return exportSettings(regFilePath());
}

CSettings::SettingsFileRead CFrameSettings::importFromRegFile()
{
    const RWCString file = regFilePath();
    if (!fileExists(file))
        return {};
    return importSettings(file);
}
