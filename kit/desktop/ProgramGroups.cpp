/*
 * Carries out bracketed program group commands by writing and removing freedesktop menu files.
 * execute() parses the text and passes the arguments to one of the group methods. AddItem and
 * ReplaceItem need an earlier successful CreateGroup, because they work on the group it leaves in
 * group_. An item's command line first becomes an argument vector naming an existing file, and the
 * Exec line is built from that vector. executeProgmanCommand() runs the same steps on one shared
 * set of groups.
 */
#include "kit/desktop/ProgramGroups.h"

#include "kit/desktop/Desktop.h"
#include "kit/desktop/EntryText.h"
#include "kit/desktop/System.h"
#include "kit/tools/CodePage.h"
#include "kit/win/Paths.h"

#include <fstream>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace kit::desktop {

namespace {

const std::string prefix = "veltoran-";

// Strips blanks and tabs but not line breaks, so a command text ending in a newline does not end
// in ']' for parse() and is refused.
RWCString trim(const RWCString& t)
{
    std::string_view v = t.view();
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
        v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t'))
        v.remove_suffix(1);
    return RWCString(v);
}

bool hasControl(const RWCString& t)
{
    // The cast to unsigned matters where char is signed: bytes from 0x80 up, as in UTF-8 text,
    // would be negative there and count as control characters.
    for (const char c : t.view())
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

// A name fit for a group or an item: not empty, no control characters.
bool usableName(const RWCString& t) { return !t.isNull() && !hasControl(t); }

// Splits "Name(a,b,...)" of one bracketed command. Commas inside double quotes do not split; an
// argument wholly in quotes loses them unless keepQuotes (the command line keeps its own quoting).
struct Parsed {
    std::string name;
    std::vector<RWCString> args;
};

// Quotes stay in the arguments here, and execute() removes them where they are not wanted.
// [AddItem("a,b",c)] gives two arguments: "a,b" with its quotes, and c.
std::optional<Parsed> parse(const RWCString& text)
{
    const RWCString t = trim(text);
    std::string_view v = t.view();
    // The shortest text let through is [()], whose empty name matches no command in execute(). The
    // minimum length also keeps v.back() below from being called on an empty view.
    if (v.size() < 4 || v.front() != '[' || v.back() != ']')
        return std::nullopt;
    v = v.substr(1, v.size() - 2);
    const auto open = v.find('(');
    if (open == std::string_view::npos || v.back() != ')')
        return std::nullopt;
    Parsed p;
    p.name = std::string(v.substr(0, open));
    for (const char c : p.name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return std::nullopt;
    // The last character is ')', so open is at most size - 2 and the length cannot wrap below
    // zero: F(a) has size 4 and open 1, which leaves 4 - 1 - 2 = 1 character.
    const std::string_view inner = v.substr(open + 1, v.size() - open - 2);
    bool quoted = false;
    std::string current;
    for (const char c : inner) {
        if (c == '"')
            quoted = !quoted;
        if (!quoted && (c == '[' || c == ']'))
            return std::nullopt; // a second command in the same text
        if (c == ',' && !quoted) {
            p.args.emplace_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (quoted)
        return std::nullopt;
    // The last argument has no comma after it and is added here. Empty parentheses therefore give
    // one empty argument, not zero, and the methods have to refuse empty names themselves.
    p.args.emplace_back(current);
    for (auto& a : p.args)
        a = trim(a);
    return p;
}

// Removes one pair of quotes around the whole text; a quote at one end alone stays. The length
// test keeps a single quote character from counting as both ends.
RWCString unquote(const RWCString& t)
{
    const std::string_view v = t.view();
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        return RWCString(v.substr(1, v.size() - 2));
    return t;
}

bool equalsCommand(const std::string& a, const char* b)
{
    return kit::foldCase(RWCString(a)) == kit::foldCase(RWCString(b));
}

// Windows-style words: blanks separate, double quotes group.
std::vector<RWCString> splitWords(std::string_view v)
{
    std::vector<RWCString> out;
    std::string cur;
    // any tells an empty quoted word from no word at all: a "" b gives three words, the middle one
    // empty, while a run of blanks adds none.
    bool quoted = false, any = false;
    for (const char c : v) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any)
                out.emplace_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any)
        out.emplace_back(cur);
    return out;
}

// stat follows symbolic links, so a link to a regular file counts as one. out is filled only on
// success.
bool isRegularFile(const fs::path& p, struct stat* out = nullptr)
{
    struct stat st {};
    if (p.empty() || ::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (out)
        *out = st;
    return true;
}

// The web address of a ".url" shortcut ("URL=..." in its [InternetShortcut] section).
std::optional<std::string> shortcutUrl(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // The file is read in binary, so a CR LF line ending leaves its CR here, where it would
        // become part of the address.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The first line with a non-empty value after url=, in any letter case, decides: if that
        // address is not allowed or is a mailto: one, the result is none and later lines are not
        // tried.
        if (line.size() > 4 && kit::foldCase(RWCString(line.substr(0, 4))) == "url=") {
            const RWCString url(line.substr(4));
            if (isAllowedUrl(url) && !kit::foldCase(url).str().starts_with("mailto:"))
                return kit::toUtf8(url);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The argument vector an item's command line stands for; none when it names no usable file.
std::optional<std::vector<std::string>> commandVector(const RWCString& commandLine)
{
    const RWCString line = trim(commandLine);
    if (line.isNull() || hasControl(line))
        return std::nullopt;
    RWCString program;
    std::string_view rest;
    const std::string_view v = line.view();
    // The whole line is tried as one path before it is split at a blank. For /opt/my tool/run, an
    // existing file of that name is the program; otherwise the program is /opt/my and the rest is
    // tool/run. Quotes settle the question without that test.
    if (v.front() == '"') {
        const auto close = v.find('"', 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        program = RWCString(v.substr(1, close - 1));
        rest = v.substr(close + 1);
    } else if (isRegularFile(kit::resolve(line))) {
        program = line; // an unquoted path with blanks
    } else {
        const auto blank = v.find(' ');
        program = RWCString(v.substr(0, blank));
        rest = blank == std::string_view::npos ? std::string_view() : v.substr(blank + 1);
    }
    const fs::path file = kit::resolve(program);
    struct stat st {};
    if (!isRegularFile(file, &st))
        return std::nullopt;
    const fs::path absolute = fs::absolute(file);
    std::vector<std::string> argv;
    // Any one of the three execute bits makes the file a program. Without one it is a document to
    // be opened by xdg-open.
    if (st.st_mode & 0111) {
        argv.push_back(absolute.string());
        for (const auto& w : splitWords(rest))
            argv.push_back(kit::toUtf8(w));
        return argv;
    }
    if (!splitWords(rest).empty())
        return std::nullopt; // a document takes no arguments
    std::string ext = absolute.extension().string();
    for (auto& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ext == ".url") {
        const auto url = shortcutUrl(absolute);
        if (!url)
            return std::nullopt;
        return std::vector<std::string>{"xdg-open", *url};
    }
    return std::vector<std::string>{"xdg-open", absolute.string()};
}

// Written into the group's menu file as its Include rule and into the items as their Categories
// value. The two must stay equal, or the items no longer appear in the group's menu.
std::string category(const RWCString& group) { return "X-Veltoran-" + slug(group.view()); }

std::string directoryEntry(const RWCString& group)
{
    return "[Desktop Entry]\nType=Directory\nName=" + escapeValue(kit::toUtf8(group)) + "\nIcon=folder\n";
}

// The outer menu carries the name of the desktop's root menu, so merging places the group inside
// that menu as a submenu. Directory holds a bare file name because the desktop looks it up in its
// desktop-directories folders.
std::string menuText(const RWCString& group)
{
    return "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
           "<Menu>\n"
           "  <Name>Applications</Name>\n"
           "  <Menu>\n"
           "    <Name>"
        + escapeXml(kit::toUtf8(group)) + "</Name>\n    <Directory>" + ProgramGroups::directoryFile(group).filename().string()
        + "</Directory>\n    <Include>\n      <Category>" + category(group)
        + "</Category>\n    </Include>\n  </Menu>\n</Menu>\n";
}

} // namespace

fs::path ProgramGroups::directoryFile(const RWCString& group)
{
    return dataHome() / "desktop-directories" / (prefix + slug(group.view()) + ".directory");
}

fs::path ProgramGroups::menuFile(const RWCString& group)
{
    return configHome() / "menus" / "applications-merged" / (prefix + slug(group.view()) + ".menu");
}

fs::path ProgramGroups::itemFile(const RWCString& group, const RWCString& item)
{
    return dataHome() / "applications" / (prefix + slug(group.view()) + "-" + slug(item.view()) + ".desktop");
}

bool ProgramGroups::execute(const RWCString& command)
{
    const auto p = parse(command);
    if (!p)
        return false;
    const auto n = p->args.size();
    if (equalsCommand(p->name, "CreateGroup") && n >= 1 && n <= 2)
        return createGroup(unquote(p->args[0]));
    // The command line keeps its quotes because commandVector() needs them to see where the
    // program's path ends; caption and icon are plain values and lose theirs.
    if (equalsCommand(p->name, "AddItem") && n >= 1 && n <= 4) {
        const RWCString caption = n >= 2 ? unquote(p->args[1]) : RWCString();
        const RWCString icon = n >= 3 ? unquote(p->args[2]) : RWCString();
        return addItem(p->args[0], caption, icon);
    }
    if (equalsCommand(p->name, "ReplaceItem") && n == 1)
        return replaceItem(unquote(p->args[0]));
    if (equalsCommand(p->name, "ReloadGroup") && n == 1)
        return reloadGroup(unquote(p->args[0]));
    return false;
}

bool ProgramGroups::createGroup(const RWCString& group)
{
    if (!usableName(group))
        return false;
    if (!writeIfChanged(directoryFile(group), directoryEntry(group)).ok
        || !writeIfChanged(menuFile(group), menuText(group)).ok)
        return false;
    // Set only after both files are in place, so a failed CreateGroup leaves the previous group
    // current.
    group_ = group;
    return true;
}

bool ProgramGroups::addItem(const RWCString& commandLine, const RWCString& captionIn, const RWCString& icon)
{
    if (group_.isNull())
        return false;
    const auto argv = commandVector(commandLine);
    if (!argv)
        return false;
    RWCString caption = captionIn;
    // Programs stand in argv as absolute paths, so a bare xdg-open in front marks a document or
    // web address, and the name then comes from the last argument: /docs/plan.pdf gives plan.
    if (caption.isNull()) // the program's file name, as the shell names an item without a caption
        caption = kit::fromUtf8(fs::path(argv->front() == "xdg-open" ? argv->back() : argv->front()).stem().string());
    if (!usableName(caption))
        return false;
    const auto exec = execValue(*argv);
    if (!exec)
        return false;
    std::string entry = "[Desktop Entry]\nType=Application\nName=" + escapeValue(kit::toUtf8(caption)) + "\nExec=" + *exec
        + "\n";
    // An icon that names no regular file is left out, and the item is still written.
    if (!icon.isNull()) {
        const fs::path iconFile = kit::resolve(icon);
        if (isRegularFile(iconFile))
            entry += "Icon=" + escapeValue(fs::absolute(iconFile).string()) + "\n";
    }
    entry += "Terminal=false\nCategories=" + category(group_) + ";\n";
    return writeIfChanged(itemFile(group_, caption), entry).ok;
}

bool ProgramGroups::replaceItem(const RWCString& item)
{
    if (group_.isNull() || !usableName(item))
        return false;
    std::error_code ec;
    // Removing a file that does not exist sets no error, so replacing an item that was not there
    // succeeds too.
    fs::remove(itemFile(group_, item), ec);
    return !ec;
}

// Works on a group whose .directory file already exists and leaves group_ alone, so a reload does
// not change where later AddItem commands put their items.
bool ProgramGroups::reloadGroup(const RWCString& group)
{
    if (!usableName(group))
        return false;
    std::error_code ec;
    if (!fs::exists(directoryFile(group), ec))
        return false;
    return writeIfChanged(directoryFile(group), directoryEntry(group)).ok
        && writeIfChanged(menuFile(group), menuText(group)).ok;
}

bool executeProgmanCommand(const RWCString& command)
{
    // The static set carries the current group between calls, so CreateGroup and AddItem may
    // arrive separately. The lock covers one command, not a sequence: threads taking turns still
    // share the one current group.
    static std::mutex m;
    static ProgramGroups groups;
    std::lock_guard lock(m);
    return groups.execute(command);
}

} // namespace kit::desktop
