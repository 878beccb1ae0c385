#pragma once
// The program's log and its .ini files, both in the data folder.

#include "kit/tools/RWCString.h"

namespace kit {

// Appends the text to <data folder>/log/<program>.log, opening the file for this write only.
// Every LF becomes CR LF. A log that cannot be opened drops the text.
void logAppend(const RWCString& text);
// One line.
void log(const RWCString& line);

// A profile file "<data folder>/<name>" ("[section]", "key=value", CR LF lines; sections and keys
// match case-insensitively). "win.ini" reads give empty texts and writes are ignored.
class IniFile {
public:
    explicit IniFile(const RWCString& name);

    // The whole value; empty for a missing file, section or key.
    RWCString readString(const RWCString& section, const RWCString& key) const;
    bool writeString(const RWCString& section, const RWCString& key, const RWCString& value);
    const RWCString& name() const { return name_; }

private:
    RWCString name_;
    bool system_ = false;
};

} // namespace kit
