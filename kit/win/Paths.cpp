#include "kit/win/Paths.h"

#include "kit/tools/BinFile.h"
#include "kit/tools/CodePage.h"
#include "kit/win/Folders.h"
#include "kit/win/Internal.h"
#include "kit/win/Log.h"
#include "kit/win/Registry.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <tuple>
#include <vector>

#include <cerrno>
#include <ctime>
#include <set>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kit {

char foldChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z')
        return static_cast<char>(u + 32);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7)
        return static_cast<char>(u + 32);
    switch (u) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return c;
    }
}

RWCString foldCase(const RWCString& text)
{
    std::string s = text.str();
    for (char& c : s)
        c = foldChar(c);
    return RWCString(std::move(s));
}

namespace {

bool wildMatch(const char* p, const char* pe, const char* n, const char* ne)
{
    // Iterative match with one backtrack point for the last "*".
    const char* starP = nullptr;
    const char* starN = nullptr;
    while (n < ne) {
        if (p < pe && (*p == '?' || foldChar(*p) == foldChar(*n))) {
            ++p;
            ++n;
        } else if (p < pe && *p == '*') {
            starP = ++p;
            starN = n;
        } else if (starP) {
            p = starP;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pe && *p == '*')
        ++p;
    return p == pe;
}

bool isSep(char c) { return c == '\\' || c == '/'; }

std::vector<RWCString> splitComponents(const std::string& s, std::size_t from)
{
    std::vector<RWCString> parts;
    std::size_t i = from;
    while (i < s.size()) {
        while (i < s.size() && isSep(s[i]))
            ++i;
        std::size_t j = i;
        while (j < s.size() && !isSep(s[j]))
            ++j;
        if (j > i)
            parts.emplace_back(std::string_view(s).substr(i, j - i));
        i = j;
    }
    return parts;
}

// A folder's names by their folded form: one row per name (short names need no allocation).
struct FoldedName {
    std::string folded; // the name in Windows-1252, folded
    std::string text;   // the name in Windows-1252
    std::string name;   // the name as the system gives it
    auto operator<=>(const FoldedName&) const = default;
};

// The row of a name as the system gives it; false for a name outside Windows-1252.
bool foldedRow(std::string_view name, FoldedName& row)
{
    bool lossless = true;
    const RWCString text = fromUtf8(name, &lossless);
    if (!lossless)
        return false;
    row = FoldedName{foldCase(text).str(), text.str(), std::string(name)};
    return true;
}

using FolderKey = std::pair<dev_t, ino_t>;

// The table of one folder. A watched table (wd >= 0) follows the folder through the watch's events
// and holds the folder open, so its names can be looked at again; any other is kept only while the
// folder's modification time stays the same.
struct FoldedTable {
    std::set<FoldedName> names;
    int wd = -1;
    int dir = -1;
    timespec stamp{};
};

bool sameStamp(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether every change to the folder's names goes through this machine's kernel, so a watch sees
// it: local disks and memory, not network or user-space file systems.
bool watchSeesAll(int dir)
{
    struct statfs fs {};
    if (::fstatfs(dir, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53UL:     // ext2, ext3, ext4
    case 0x58465342UL: // xfs
    case 0x9123683EUL: // btrfs
    case 0x01021994UL: // tmpfs
    case 0xF2F52010UL: // f2fs
        return true;
    default:
        return false;
    }
}

// Paths are kept folded to lower case, so a name written with capitals is found only through its
// folder's names, for every page, control and picture file read and for every new name saved. The
// tables of folders on local disks are watched (inotify): each event names a name that may have come
// or gone, whoever changed it, and the table looks at that one name again before the next lookup,
// so saving into a folder of thousands of files lists it once. Other folders keep the time rule: a
// folder changed in the last two seconds is listed afresh each time, since a change within the file
// system's time resolution would not show in its time.
class FoldedTables {
public:
    bool find(const fs::path& folder, const RWCString& wanted, std::vector<std::pair<RWCString, std::string>>& matches)
    {
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        const std::string key = foldCase(wanted).str();
        std::lock_guard lock(mutex_);
        const auto it = current(folder, st);
        if (it == tables_.end()) {
            listOnce(folder, wanted, key, matches);
            return true;
        }
        const std::set<FoldedName>& names = it->second.names;
        for (auto at = names.lower_bound(FoldedName{key, {}, {}}); at != names.end() && at->folded == key; ++at)
            matches.emplace_back(RWCString(at->text), at->name);
        return true;
    }

    // Every name of the folder readable in Windows-1252 (its text and the name as the system gives
    // it), from the folder's kept table when it has one, listed afresh otherwise.
    bool names(const fs::path& folder, std::vector<std::pair<RWCString, std::string>>& out)
    {
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        std::lock_guard lock(mutex_);
        const auto it = current(folder, st);
        if (it != tables_.end()) {
            out.reserve(it->second.names.size());
            for (const FoldedName& row : it->second.names)
                out.emplace_back(RWCString(row.text), row.name);
            return true;
        }
        DIR* d = ::opendir(folder.c_str());
        if (!d)
            return false;
        while (const dirent* e = ::readdir(d)) {
            const std::string_view name = e->d_name;
            bool lossless = true;
            RWCString text = name == "." || name == ".." ? RWCString() : fromUtf8(name, &lossless);
            if (!text.isNull() && lossless)
                out.emplace_back(std::move(text), std::string(name));
        }
        ::closedir(d);
        return true;
    }

private:
    // The folder's kept table after the events that came since the last lookup, made when it has
    // none; end() for a folder that can be neither watched nor trusted by its time. The mutex is held.
    std::map<FolderKey, FoldedTable>::iterator current(const fs::path& folder, const struct stat& st)
    {
        if (pid_ != ::getpid())
            restart(); // a forked copy must not take its parent's events
        drain();
        auto it = tables_.find(FolderKey{st.st_dev, st.st_ino});
        if (it != tables_.end() && it->second.wd < 0 && !(settled(st) && sameStamp(it->second.stamp, st.st_mtim))) {
            drop(it);
            it = tables_.end();
        }
        if (it == tables_.end())
            it = build(folder, st);
        return it;
    }

    static bool settled(const struct stat& st)
    {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        return now.tv_sec - st.st_mtim.tv_sec > 2
               || (now.tv_sec - st.st_mtim.tv_sec == 2 && now.tv_nsec > st.st_mtim.tv_nsec);
    }

    // A folder not kept needs no table: one pass compares the names of the wanted length (folding
    // keeps a name's length in UTF-8) and sorts the few that match.
    static void listOnce(const fs::path& folder, const RWCString& wanted, const std::string& key,
                         std::vector<std::pair<RWCString, std::string>>& matches)
    {
        const std::size_t wantedBytes = toUtf8(wanted).size();
        if (DIR* d = ::opendir(folder.c_str())) {
            while (const dirent* e = ::readdir(d)) {
                const std::string_view name = e->d_name;
                if (name.size() != wantedBytes || name == "." || name == "..")
                    continue;
                FoldedName row;
                if (foldedRow(name, row) && row.folded == key)
                    matches.emplace_back(RWCString(row.text), row.name);
            }
            ::closedir(d);
        }
        std::sort(matches.begin(), matches.end(),
                  [](const auto& a, const auto& b) { return std::tie(a.first.str(), a.second) < std::tie(b.first.str(), b.second); });
    }

    // Lists the folder into a new table, watched when it can be: the watch is set on the open folder
    // before the listing, so a change during the listing is also among the events applied after it.
    // None for a folder that can be neither watched nor trusted by its time.
    std::map<FolderKey, FoldedTable>::iterator build(const fs::path& folder, const struct stat& st)
    {
        if (tables_.size() >= 64)
            dropAll();
        FoldedTable t;
        t.stamp = st.st_mtim;
        FolderKey key{st.st_dev, st.st_ino};
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0)
            return tables_.end();
        struct stat opened {};
        if (::fstat(dir, &opened) == 0)
            key = FolderKey{opened.st_dev, opened.st_ino};
        if (notify_ >= 0 && watchSeesAll(dir)) {
            const std::string self = "/proc/self/fd/" + std::to_string(dir);
            t.wd = ::inotify_add_watch(notify_, self.c_str(),
                                       IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF
                                           | IN_MOVE_SELF | IN_UNMOUNT | IN_ONLYDIR);
        }
        if (t.wd < 0 && !settled(st)) {
            ::close(dir);
            return tables_.end();
        }
        const int listed = ::dup(dir);
        if (DIR* d = listed >= 0 ? ::fdopendir(listed) : nullptr) {
            while (const dirent* e = ::readdir(d)) {
                const std::string_view name = e->d_name;
                FoldedName row;
                if (name != "." && name != ".." && foldedRow(name, row))
                    t.names.insert(std::move(row));
            }
            ::closedir(d);
        } else if (listed >= 0) {
            ::close(listed);
        }
        if (t.wd >= 0) {
            t.dir = dir;
            watched_[t.wd] = key;
        } else {
            ::close(dir);
        }
        if (auto old = tables_.find(key); old != tables_.end())
            drop(old);
        return tables_.emplace(key, std::move(t)).first;
    }

    // Applies the events that came since the last lookup.
    void drain()
    {
        if (notify_ < 0)
            return;
        alignas(inotify_event) char buf[16384];
        for (;;) {
            const ssize_t n = ::read(notify_, buf, sizeof buf);
            if (n <= 0)
                return; // EAGAIN: none left
            for (ssize_t at = 0; at < n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
                if (ev->mask & IN_Q_OVERFLOW) {
                    // Events were lost: no watched table can be trusted, so all are listed afresh.
                    dropAll();
                    continue;
                }
                auto w = watched_.find(ev->wd);
                if (w == watched_.end())
                    continue;
                auto t = tables_.find(w->second);
                if (t == tables_.end()) {
                    watched_.erase(w);
                    continue;
                }
                if (ev->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED)) {
                    drop(t);
                } else if (ev->len > 0) {
                    recheck(t, ev->name);
                }
            }
        }
    }

    // Looks at one name of a watched folder again: the event says only that it may have changed.
    void recheck(std::map<FolderKey, FoldedTable>::iterator t, const char* name)
    {
        FoldedName row;
        if (!foldedRow(name, row))
            return;
        struct stat st {};
        if (::fstatat(t->second.dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            t->second.names.insert(std::move(row));
        else if (errno == ENOENT)
            t->second.names.erase(row);
        else
            drop(t);
    }

    void drop(std::map<FolderKey, FoldedTable>::iterator t)
    {
        if (t->second.wd >= 0) {
            ::inotify_rm_watch(notify_, t->second.wd);
            watched_.erase(t->second.wd);
        }
        if (t->second.dir >= 0)
            ::close(t->second.dir);
        tables_.erase(t);
    }

    void dropAll()
    {
        while (!tables_.empty())
            drop(tables_.begin());
        watched_.clear();
    }

    void restart()
    {
        // The watches and the open folders are the parent's: forget them without touching them.
        for (auto& [key, t] : tables_)
            if (t.dir >= 0)
                ::close(t.dir);
        tables_.clear();
        watched_.clear();
        if (notify_ >= 0)
            ::close(notify_);
        notify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        pid_ = ::getpid();
    }

    std::mutex mutex_;
    pid_t pid_ = 0;
    int notify_ = -1;
    std::map<FolderKey, FoldedTable> tables_;
    std::map<int, FolderKey> watched_;
};

FoldedTables& foldedTables()
{
    static FoldedTables* tables = new FoldedTables; // lives to the very end, for the last lookups
    return *tables;
}

// The existing entry of the folder whose name folds equal to the wanted one.
bool findFolded(const fs::path& folder, const RWCString& wanted, std::string& found)
{
    FoldedTables* tables = &foldedTables();
    std::vector<std::pair<RWCString, std::string>> matches;
    if (!tables->find(folder, wanted, matches) || matches.empty())
        return false;
    if (matches.size() > 1)
        log(RWCString("Flera namn passar ") + pathText(folder / toUtf8(wanted)) + ", valde "
            + matches.front().first);
    found = matches.front().second;
    return true;
}

struct Mapping {
    char letter;
    fs::path folder;
};

// The folder a drive letter stands for, as the registry and the folders name it now.
fs::path readDriveFolder(char l)
{
    if (auto v = Registry::getValue(RegRoot::currentUser, RWCString("kit\\drives\\") + l); v && !v->isNull())
        return fs::path(toUtf8(*v)).lexically_normal();
    if (l == 'a')
        return folders().dataFolder() / "diskett";
    if (l == 'c')
        return folders().homeFolder();
    return {};
}

std::vector<Mapping> readDriveMappings()
{
    std::vector<Mapping> maps;
    bool haveA = false, haveC = false;
    for (const RWCString& name : Registry::subKeys(RegRoot::currentUser, "kit\\drives")) {
        if (name.length() != 1)
            continue;
        const char l = foldChar(name[0]);
        if (l < 'a' || l > 'z')
            continue;
        const fs::path f = readDriveFolder(l);
        if (!f.empty())
            maps.push_back({l, f});
        haveA = haveA || l == 'a';
        haveC = haveC || l == 'c';
    }
    if (!haveA)
        maps.push_back({'a', readDriveFolder('a')});
    if (!haveC)
        maps.push_back({'c', readDriveFolder('c')});
    return maps;
}

// Every path a page, table or setting names goes through the mappings, so they are read again only
// when the registry may have changed (the folders change only with it: resetCaches closes it).
std::vector<Mapping> driveMappings()
{
    static std::mutex mutex;
    static std::vector<Mapping> cached;
    static std::uint64_t cachedStamp = 0;
    static bool valid = false;
    const std::uint64_t stamp = Registry::changeStamp();
    {
        std::lock_guard lock(mutex);
        if (valid && stamp == cachedStamp)
            return cached;
    }
    std::vector<Mapping> maps = readDriveMappings();
    std::lock_guard lock(mutex);
    cached = maps;
    cachedStamp = stamp;
    valid = true;
    return maps;
}

} // namespace

bool detail::folderNames(const fs::path& folder, std::vector<std::pair<RWCString, std::string>>& names)
{
    return foldedTables().names(folder, names);
}

bool wildcardMatch(const RWCString& pattern, const RWCString& name)
{
    const std::string& p = pattern.str();
    const std::string& n = name.str();
    if (p == "*.*")
        return true;
    if (p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0 && n.find('.') == std::string::npos
        && wildMatch(p.data(), p.data() + p.size() - 2, n.data(), n.data() + n.size()))
        return true;
    return wildMatch(p.data(), p.data() + p.size(), n.data(), n.data() + n.size());
}

void installPathResolver()
{
    setPathResolver([](const RWCString& text) { return resolve(text).string(); });
}

namespace {
const bool resolverInstalled = (installPathResolver(), true);
}

fs::path driveFolder(char letter)
{
    const char l = foldChar(letter);
    if (l < 'a' || l > 'z')
        return {};
    for (const Mapping& m : driveMappings())
        if (m.letter == l)
            return m.folder;
    return {};
}

fs::path resolve(const RWCString& text)
{
    const std::string& s = text.str();
    if (s.empty() || s.find('\0') != std::string::npos)
        return {};
    if (s.size() >= 2 && isSep(s[0]) && isSep(s[1]))
        return {}; // "\\server\share"
    fs::path base;
    std::size_t from = 0;
    if (s.size() >= 2 && s[1] == ':') {
        base = driveFolder(s[0]);
        if (base.empty())
            return {};
        from = 2;
    } else if (isSep(s[0])) {
        base = "/";
    } else {
        std::error_code ec;
        base = fs::current_path(ec);
        if (ec)
            return {};
    }

    std::vector<RWCString> comps;
    for (RWCString& c : splitComponents(s, from)) {
        if (c == ".")
            continue;
        if (c == "..") {
            if (!comps.empty())
                comps.pop_back();
            else if (from == 0 && !isSep(s[0]))
                base = base.parent_path(); // relative text climbing above the current folder
            continue;
        }
        comps.push_back(std::move(c));
    }

    fs::path cur = base;
    bool missing = false;
    for (const RWCString& c : comps) {
        const std::string exact = toUtf8(c);
        std::error_code ec;
        if (!missing) {
            if (fs::exists(fs::symlink_status(cur / exact, ec))) {
                cur /= exact;
                continue;
            }
            std::string found;
            if (findFolded(cur, c, found)) {
                cur /= found;
                continue;
            }
            missing = true;
        }
        cur /= exact;
    }
    return cur;
}

RWCString pathText(const fs::path& path, bool* usable)
{
    if (usable)
        *usable = true;
    fs::path p = path;
    if (p.empty())
        return {};
    if (p.is_relative()) {
        std::error_code ec;
        p = fs::current_path(ec) / p;
    }
    p = p.lexically_normal();

    // The deepest drive folder holding the path names it.
    const Mapping* best = nullptr;
    std::size_t bestDepth = 0;
    const std::vector<Mapping> maps = driveMappings();
    for (const Mapping& m : maps) {
        const fs::path rel = p.lexically_relative(m.folder);
        if (rel.empty() || *rel.begin() == "..")
            continue;
        const auto depth = static_cast<std::size_t>(std::distance(m.folder.begin(), m.folder.end()));
        if (!best || depth > bestDepth) {
            best = &m;
            bestDepth = depth;
        }
    }

    RWCString out;
    fs::path rest = p.relative_path();
    if (best) {
        out = RWCString(1, best->letter) + ":";
        rest = p.lexically_relative(best->folder);
    }
    bool any = false;
    for (const auto& part : rest) {
        const std::string name = part.string();
        if (name.empty() || name == ".")
            continue;
        bool lossless = true;
        out += "\\";
        out += fromUtf8(name, &lossless);
        if (!lossless && usable)
            *usable = false;
        any = true;
    }
    if (!any && !best)
        out = "\\";
    return out;
}

namespace {
bool namesAPlace(const std::string& s)
{
    return s.find_first_of("\\/") != std::string::npos || (s.size() >= 2 && s[1] == ':');
}
} // namespace

RWCString displayPath(const RWCString& text)
{
    if (!namesAPlace(text.str()))
        return text;
    const fs::path p = resolve(text);
    if (p.empty())
        return text;
    bool lossless = true;
    RWCString shown = fromUtf8(p.string(), &lossless);
    return lossless ? shown : text;
}

RWCString internalPath(const RWCString& text)
{
    if (!namesAPlace(text.str()))
        return text;
    const fs::path p = resolve(text);
    if (p.empty())
        return text;
    bool usable = true;
    RWCString internal = pathText(p, &usable);
    return usable ? internal : text;
}

} // namespace kit
