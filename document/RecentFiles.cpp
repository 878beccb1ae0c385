#include "document/RecentFiles.h"

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/Settings.h"
#include "core/StringUtil.h"
#include "kit/win/Paths.h"

void pushRecentFile(CSettings& settings, const RWCString& name)
{
    if (isBlank(name))
        return;
    RWCString entries[recentfiles::count + 1];
    for (int i = 1; i <= recentfiles::count; ++i)
        entries[i] = settings.getRecentFileName(i);
    const RWCString folded = toLowerSwedish(name);
    // The entry the name takes; the ones above it move down one place (entry 5 drops out otherwise).
    int hole = recentfiles::count;
    for (int i = 1; i < recentfiles::count; ++i)
        if (toLowerSwedish(entries[i]) == folded) {
            hole = i;
            break;
        }
    RWCString updated[recentfiles::count + 1];
    for (int i = 1; i <= recentfiles::count; ++i)
        updated[i] = entries[i];
    updated[1] = name;
    if (hole > 1) {
        for (int i = hole; i > 2; --i)
            updated[i] = entries[i - 1];
        updated[2] = entries[1];
    }
    // Each store is a write to disk: only the entries that change are written.
    for (int i = 1; i <= recentfiles::count; ++i)
        if (!(updated[i] == entries[i]))
            settings.setRecentFileName(i, updated[i]);
}

RWCString recentFileMenuName(const RWCString& path)
{
    if (path.length() <= 40)
        return path;
    // The name as it is written: the menu shows the letter case of the file on disk.
    const std::size_t cut = path.view().find_last_of("\\/");
    RWCString file = cut == std::string_view::npos ? path : RWCString(std::string(path.view().substr(cut + 1)));
    if (file.length() > 30)
        file = file(0, 30) + "...";
    // A system path keeps its first folder ("/home/.../x.dk7"), a path text its drive ("c:\\...\\x.dk7").
    if (path(0, 1) == "/") {
        const std::string_view v = path.view();
        const std::size_t second = v.find('/', 1);
        if (second != std::string_view::npos)
            return RWCString(std::string(v.substr(0, second + 1))) + ".../" + file;
    }
    return path(0, 3) + "...\\" + file;
}

std::vector<kit::MenuItem> recentFileMenuItems(CSettings& settings)
{
    std::vector<kit::MenuItem> items;
    for (int i = 1; i <= recentfiles::count; ++i) {
        const RWCString entry = settings.getRecentFileName(i);
        if (isBlank(entry))
            continue;
        if (items.empty())
            items.emplace_back(recentfiles::separatorId, RWCString());
        items.emplace_back(400 + i, "&" + intToString(i) + " " + recentFileMenuName(kit::displayPath(entry)));
    }
    return items;
}
