/*
 * Registers a document type by writing a MIME package and a desktop entry that are tied together
 * by one MIME type name. registerType builds both texts before it writes either, so a refused
 * extension, argument or action leaves the disk as it was. The write results then decide changed_,
 * and with it whether the cache updater runs.
 */
#include "kit/desktop/FileTypes.h"

#include "kit/desktop/EntryText.h"
#include "kit/desktop/System.h"
#include "kit/tools/CodePage.h"
#include "kit/win/Folders.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace kit::desktop {

namespace {

bool validExtension(const RWCString& e)
{
    const std::string_view v = e.view();
    // The size includes the dot, so ".dk7" counts as 4. Letters and digits alone are let through
    // because the extension goes into the XML pattern without escaping.
    if (v.size() < 2 || v.size() > 17 || v.front() != '.')
        return false;
    return std::all_of(v.begin() + 1, v.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

bool validActionId(const RWCString& id)
{
    const std::string_view v = id.view();
    // The id is written unescaped into a group heading and a list separated by ";", so a "]" or
    // ";" in it would break the entry.
    return !v.empty() && v.size() <= 32 && std::all_of(v.begin(), v.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    });
}

std::optional<std::string> execFor(const fs::path& program, const std::vector<RWCString>& args)
{
    std::vector<std::string> argv{program.string()};
    for (const auto& a : args)
        argv.push_back(kit::toUtf8(a));
    // With the argument "/p" the line reads: quoted program, quoted "/p", then a bare %f that the
    // desktop replaces with the file.
    return execValue(argv, "%f");
}

void defaultCacheUpdate(const fs::path& mime, const fs::path& apps)
{
    // A missing tool is skipped and the results are not looked at, so registration does not depend
    // on the caches.
    if (const auto tool = findTool("update-mime-database"))
        run(*tool, {mime.string()}, 10000);
    if (const auto tool = findTool("update-desktop-database"))
        run(*tool, {apps.string()}, 10000);
}

} // namespace

FileTypes::FileTypes(fs::path program)
    : program_(program.empty() ? kit::folders().executable() : std::move(program)), updater_(defaultCacheUpdate)
{
}

std::string FileTypes::mimeType(const FileType& type) { return "application/x-" + slug(type.typeName.view()); }

fs::path FileTypes::packageFile(const FileType& type)
{
    return dataHome() / "mime" / "packages" / ("veltoran-" + slug(type.typeName.view()) + ".xml");
}

fs::path FileTypes::entryFile(const FileType& type)
{
    return dataHome() / "applications" / ("veltoran-" + slug(type.typeName.view()) + ".desktop");
}

bool FileTypes::registerType(const FileType& type)
{
    // Cleared before the checks, so an early return does not leave the previous call's answer in
    // changed().
    changed_ = false;
    if (!validExtension(type.extension) || type.typeName.isNull() || program_.empty())
        return false;
    const std::string mime = mimeType(type);
    const std::string description = kit::toUtf8(type.description.isNull() ? type.typeName : type.description);

    // ".DK7" is written as "*.dk7"; the MIME database matches such patterns without regard to case
    // unless told otherwise.
    std::string lowerExt = type.extension.str();
    for (auto& c : lowerExt)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    const std::string package = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                "  <mime-type type=\""
        + mime + "\">\n    <comment>" + escapeXml(description) + "</comment>\n    <glob pattern=\"*" + lowerExt
        + "\"/>\n  </mime-type>\n</mime-info>\n";

    const auto exec = execFor(program_, type.openArgs);
    if (!exec)
        return false;
    std::string entry = "[Desktop Entry]\nType=Application\nName=" + escapeValue(description) + "\nExec=" + *exec
        + "\nMimeType=" + mime + ";\nNoDisplay=true\nTerminal=false\n";
    // The action groups are collected apart from the main group: a key belongs to the heading
    // above it, so "Actions=" must be written before the first of them.
    std::string actions;
    std::string ids;
    for (const auto& a : type.actions) {
        const auto aexec = execFor(program_, a.args);
        if (!validActionId(a.id) || !aexec)
            return false;
        ids += a.id.str() + ";";
        actions += "\n[Desktop Action " + a.id.str() + "]\nName=" + escapeValue(kit::toUtf8(a.name)) + "\nExec=" + *aexec
            + "\n";
    }
    if (!ids.empty())
        entry += "Actions=" + ids + "\n";
    entry += actions;

    const WriteResult p = writeIfChanged(packageFile(type), package);
    const WriteResult e = writeIfChanged(entryFile(type), entry);
    // One changed file is enough to refresh the caches, even when the other write failed.
    changed_ = p.changed || e.changed;
    if (changed_ && updater_)
        updater_(dataHome() / "mime", dataHome() / "applications");
    return p.ok && e.ok;
}

} // namespace kit::desktop
