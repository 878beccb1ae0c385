#include "core/Log.h"

#include "core/Files.h"
#include "kit/win/Log.h"

void writeLog(RWCString text)
{
    kit::logAppend(text);
}

void writeLogNewlines(int count)
{
    if (count > 0)
        kit::logAppend(RWCString(static_cast<std::size_t>(count), '\n'));
}

void writeLogTabs(int count)
{
    if (count > 0)
        kit::logAppend(RWCString(static_cast<std::size_t>(count), '\t'));
}

void writeLogEntry(RWCString label, RWCString value, int tabCount, int newlineCount)
{
    writeLog(label);
    writeLogTabs(tabCount);
    writeLog(value);
    writeLogNewlines(newlineCount);
}

CIniFile::CIniFile() : fileName(getProgramName() + ".ini") {}

CIniFile::CIniFile(RWCString name) : fileName(name) {}

bool CIniFile::writeString(RWCString section, RWCString key, RWCString value)
{
    return kit::IniFile(fileName).writeString(section, key, value);
}

RWCString CIniFile::readString(RWCString section, RWCString key)
{
    return kit::IniFile(fileName).readString(section, key);
}
