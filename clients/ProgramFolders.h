#pragma once
// The programs of the family in the maker's registry key: one sub-key per program and tax year (its
// name ends with the year, four digits or two for 19yy), each naming its executable, display name,
// program folder and data folder. The client dialogs find this year's or last year's data folder of
// a program here, offer a tab per installed program, and learn the executable a listed return
// belongs to.

#include "kit/tools/RWCString.h"

#include <vector>

class CSettings;

// Tab ids of the client manager's program tabs, by program key.
namespace programtab {
constexpr int fenmarke = 441;
constexpr int trulsig = 442;
constexpr int veltoran = 444;
constexpr int morkul = 445;
constexpr int pelarn = 446;
constexpr int tilder = 449;
constexpr int rimfors = 450;
constexpr int hovsater = 461;
} // namespace programtab

// Whether the sub-key name ends with the year: the last four characters when the fourth from the end
// is a digit, else the last two; a year of 99 or less on either side counts as 19yy.
bool keyMatchesYear(const RWCString& name, long year);
// The tab id of a program key (letter case ignored); 0 for a key not in the table.
int programTabId(const RWCString& key);
// The key of a tab id; empty for an id not in the table.
RWCString programKeyOfTab(int id);

// The names of the maker key's direct sub-keys, in the store's order (each cut to 80 characters).
std::vector<RWCString> readProgramKeys(CSettings& settings);

struct ProgramFolder {
    bool found = false;
    // Full path of "mappar\data".
    RWCString dataFolder;
    // The program's executable (as the store names it) when it is a regular executable of a
    // registered install folder (or of this program's folder); otherwise the bare program key,
    // which is never started.
    RWCString programPath;
};
// The data folder of the program for the year: the last of the matching sub-keys whose executable's
// base name (lower case) is the key. Not found: empty folder and path.
ProgramFolder findProgramDataFolder(CSettings& settings, const std::vector<RWCString>& keys, const RWCString& key,
                                    long year);

struct ProgramTab {
    int id = 0;
    RWCString key;     // the executable's base name, lower case
    RWCString caption; // "programInformation\programNamn", or the key
};
// The tabs for the year: every matching sub-key whose data folder exists, the client-register
// program ("fenmarke") and "tilder" left out, in the store's order.
std::vector<ProgramTab> offeredProgramTabs(CSettings& settings, const std::vector<RWCString>& keys, long year);
