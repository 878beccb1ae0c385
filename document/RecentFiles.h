#pragma once
// The recent-file list: five program-store settings "filLista\filNamn1" (used last) to
// "filLista\filNamn5", shown at the end of the File menu under the commands 401 to 405.

#include "kit/tools/RWCString.h"
#include "kit/ui/Gateway.h"

#include <utility>
#include <vector>

class CSettings;

namespace recentfiles {
inline constexpr int count = 5;
inline constexpr int firstCommand = 401;
// Id of the separator in front of the entries.
inline constexpr int separatorId = 1;
} // namespace recentfiles

// Puts the file at the top of the list; a name equal to an entry (letter case ignored) moves that
// entry up and takes the new letter case. A blank name changes nothing.
void pushRecentFile(CSettings& settings, const RWCString& fileName);

// The name shown in the menu: the path itself up to 40 characters; otherwise its first three
// characters + "...\" + the file's name and extension, that name cut to 30 characters + "...".
RWCString recentFileMenuName(const RWCString& path);

// The File menu's tail: a separator with id 1 and one item per non-blank entry, "&<i> <name>" with
// the command 400 + i; nothing when every entry is blank.
std::vector<kit::MenuItem> recentFileMenuItems(CSettings& settings);

// What the main window's menu shows after a rebuild: the items that replace those with the ids 1 and
// 401 to 405, and the check marks of the toolbar, status line and page-tab commands.
struct RecentFileMenu {
    std::vector<kit::MenuItem> items;
    std::vector<std::pair<int, bool>> checks; // command id, checked
};
