#include "core/Settings.h"

#include "core/Files.h"
#include "core/StringUtil.h"

CSettings::CSettings()
{
    buildAllPaths();
}

CSettings::CSettings(RWCString year) : yearSuffix(year)
{
    buildAllPaths();
}

CSettings::CSettings(RWCString year, RWCString docExtension, RWCString docTypeName, RWCString title)
    : yearSuffix(year), documentExtension(docExtension), documentTypeName(docTypeName), programTitle(title)
{
    buildAllPaths();
}

void CSettings::buildAllPaths()
{
    buildSharedPaths();
    buildPaths();
}

void CSettings::buildSharedPaths()
{
    makerKey = toLowerSwedish("Software\\malmqvistdata");
    programKey = toLowerSwedish(getProgramName());
    programFolder = toLowerSwedish(getProgramFolder());
    sharedStorePath = toLowerSwedish(makerKey + "\\" + "ramsystem" + "\\");
    settingsFileExtension = toLowerSwedish(".reg");
}

void CSettings::buildPaths()
{
    executableName = toLowerSwedish(programKey + ".exe");
    executablePath = toLowerSwedish(programFolder + "\\" + executableName);
    programStorePath = toLowerSwedish(makerKey + "\\" + programKey + yearSuffix + "\\");
    settingsFilePath = toLowerSwedish(programFolder + "\\" + programKey + settingsFileExtension);
}

RWCString CSettings::getString(RWCString key)
{
    return getValue(programStorePath + key);
}

bool CSettings::setString(RWCString key, RWCString text)
{
    return setValue(programStorePath + key, text);
}

long CSettings::getInt(RWCString key)
{
    return getIntValue(programStorePath + key);
}

bool CSettings::setInt(RWCString key, int value)
{
    return setIntValue(programStorePath + key, value);
}

RWCString CSettings::getSharedString(RWCString key)
{
    return getValue(sharedStorePath + key);
}

bool CSettings::setSharedString(RWCString key, RWCString text)
{
    return setValue(sharedStorePath + key, text);
}

long CSettings::getSharedInt(RWCString key)
{
    return getIntValue(sharedStorePath + key);
}

bool CSettings::setSharedInt(RWCString key, int value)
{
    return setIntValue(sharedStorePath + key, value);
}
