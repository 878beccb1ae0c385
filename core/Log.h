#pragma once
// The program's log and its .ini files. The log is the program's own log file in its data folder;
// it is only ever appended to, opened for each write.

#include "kit/tools/RWCString.h"

void writeLog(RWCString text);
void writeLogNewlines(int count);
void writeLogTabs(int count);
// label, tabs, value, line ends: with one tab and one line end an entry is one line.
void writeLogEntry(RWCString label, RWCString value, int tabCount, int newlineCount);

// A profile (.ini) file: the program's own (<program name>.ini) or a named one ("win.ini").
class CIniFile {
public:
    CIniFile();
    explicit CIniFile(RWCString fileName);

    bool writeString(RWCString section, RWCString key, RWCString value);
    // The whole value; the empty text for a missing file, section or key.
    RWCString readString(RWCString section, RWCString key);
    const RWCString& getFileName() const { return fileName; }

private:
    RWCString fileName;
};
