/*
 * Checks requests to open addresses and documents, compose mail or start programs, and carries
 * them out. The calling side validates its input, fills a DesktopRequest and passes it to the
 * gateway; execute() takes such a request and runs the tool or program. Both sides share the
 * helpers above them, so a rule changed in documentPath, programPath or usableRecipient changes
 * for both. Documents and programs cross the gateway as the caller's text, not as the checked
 * path, so execute() resolves them anew.
 */
#include "kit/desktop/Desktop.h"

#include "kit/desktop/System.h"
#include "kit/tools/CodePage.h"
#include "kit/win/Files.h"
#include "kit/win/Folders.h"
#include "kit/win/Log.h"
#include "kit/win/Paths.h"
#include "kit/win/Registry.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kit::desktop {

namespace {

constexpr int toolWaitMs = 5000;

// Changes ASCII letters only, whatever the locale; bytes from 0x80 up stay as they are.
std::string lower(std::string s)
{
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool hasControl(std::string_view v)
{
    return std::any_of(v.begin(), v.end(), [](char c) {
        // Where char is signed, a byte such as 0xE5 is negative and would pass for a control
        // character without this conversion.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// Program and launcher types a desktop would run instead of show.
bool isProgramType(const fs::path& p)
{
    static const char* const types[] = {".desktop", ".exe", ".com", ".bat", ".cmd", ".msi", ".pif", ".scr", ".lnk",
        ".sh", ".jar", ".appimage", ".run", ".py", ".pl"};
    // Only the last suffix counts: "report.pdf.sh" gives ".sh" and is refused, and "SETUP.EXE" is
    // matched as ".exe".
    const std::string ext = lower(p.extension().string());
    return std::any_of(std::begin(types), std::end(types), [&](const char* t) { return ext == t; });
}

// The OS path of a document that may be opened; none otherwise.
std::optional<fs::path> documentPath(const RWCString& text)
{
    if (text.isNull() || hasControl(text.view()))
        return std::nullopt;
    const fs::path p = kit::resolve(text);
    struct stat st {};
    // stat follows symbolic links, so a link is judged by the type and mode of its target. One
    // execute bit, for owner, group or others, is enough to refuse the file.
    if (p.empty() || ::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0111) || isProgramType(p))
        return std::nullopt;
    // The first bytes are looked at as well, since a script or binary may carry neither an execute
    // bit nor a telling suffix. gcount keeps short files from being compared beyond what was read;
    // an empty file matches neither mark.
    std::ifstream in(p, std::ios::binary);
    char head[4] = {};
    in.read(head, 4);
    if (in.gcount() >= 2 && head[0] == '#' && head[1] == '!')
        return std::nullopt;
    if (in.gcount() == 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F')
        return std::nullopt;
    // An absolute path begins with "/", so the tool it is passed to cannot take it for an option.
    return fs::absolute(p);
}

bool isUnder(const fs::path& file, const fs::path& folder)
{
    if (folder.empty())
        return false;
    std::error_code ec;
    // Links and ".." are resolved in both paths before they are compared, so neither can make an
    // outside file look as if it were inside.
    const fs::path f = fs::weakly_canonical(file, ec);
    const fs::path d = fs::weakly_canonical(folder, ec);
    if (ec)
        return false;
    // The comparison goes by path component, not by text. With the folder /opt/app, the file
    // /opt/app-old/run fails at "app-old", while /opt/app/bin/run passes once the folder's
    // components are used up.
    auto fi = f.begin();
    for (auto di = d.begin(); di != d.end(); ++di, ++fi) {
        // A trailing slash gives the folder an empty last component, which has no counterpart in
        // the file.
        if (di->empty())
            continue;
        if (fi == f.end() || *fi != *di)
            return false;
    }
    return true;
}

// The folders programs may be started from: the program folder and the install folders the
// family's programs registered.
std::vector<fs::path> programFolders()
{
    std::vector<fs::path> out{kit::folders().programFolder()};
    const RWCString maker = "software\\malmqvistdata";
    for (const auto& sub : kit::Registry::subKeys(kit::RegRoot::currentUser, maker)) {
        const auto v = kit::Registry::getValue(kit::RegRoot::currentUser, maker + "\\" + sub + "\\mappar\\program");
        if (v && !v->isNull()) {
            const fs::path p = kit::resolve(*v);
            if (!p.empty())
                out.push_back(p);
        }
    }
    return out;
}

std::optional<fs::path> programPath(const RWCString& text)
{
    if (text.isNull() || hasControl(text.view()))
        return std::nullopt;
    const fs::path p = kit::resolve(text);
    struct stat st {};
    if (p.empty() || ::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !(st.st_mode & 0100))
        return std::nullopt;
    // isUnder resolves links, so a link placed in a program folder but pointing outside all of
    // them is refused.
    for (const auto& folder : programFolders())
        if (isUnder(p, folder))
            return fs::absolute(p);
    kit::log("desktop: a program outside the program folders was not started");
    return std::nullopt;
}

// An address: not an option for the mail tool, not a mailto address with parameters of its own.
bool usableRecipient(const RWCString& r)
{
    // The null test comes first because front() needs a character. A "?" would begin mailto
    // parameters, so "x?cc=y" is refused.
    return !r.isNull() && r.length() <= 320 && r.view().front() != '-' && !hasControl(r.view())
        && r.view().find('?') == std::string_view::npos && !lower(r.str()).starts_with("mailto:");
}

// Runs an xdg tool; true when it started and did not report a failure in time.
bool runTool(const char* tool, const std::vector<std::string>& args)
{
    const auto path = findTool(tool);
    if (!path) {
        kit::log(RWCString("desktop: ") + tool + " is not installed");
        return false;
    }
    const RunResult r = run(*path, args, toolWaitMs);
    // A tool still running after toolWaitMs counts as a success, since it may stay for as long as
    // the program it opened; the exit code matters only when it finished.
    return r.started && (!r.finished || r.exitCode == 0);
}

std::string mailText(const RWCString& t)
{
    std::string s = kit::toUtf8(t);
    std::string out;
    // Drops a CR only when an LF follows: "a\r\nb" becomes "a\nb", while a lone CR stays.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n'))
            out += s[i];
    return out;
}

// Removes copies older than a day.
void pruneMailOut(const fs::path& folder)
{
    std::error_code ec;
    const auto limit = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        // On an error last_write_time returns the smallest time, which would look older than the
        // limit. Testing ec2 after the call keeps such an entry, and a separate code for each
        // entry lets the loop go on.
        std::error_code ec2;
        if (fs::last_write_time(e.path(), ec2) < limit && !ec2)
            fs::remove_all(e.path(), ec2);
    }
}

} // namespace

bool isAllowedUrl(const RWCString& url)
{
    const std::string_view v = url.view();
    if (v.empty() || v.size() > 2048)
        return false;
    for (const char c : v) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F)
            return false;
    }
    const std::string l = lower(std::string(v));
    for (const char* scheme : {"http://", "https://"}) {
        const std::string s = scheme;
        if (l.starts_with(s)) {
            const std::string rest = l.substr(s.size());
            return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
        }
    }
    // A mail address may carry a subject or body, never a file for the mail program to attach.
    return l.starts_with("mailto:") && l.size() > 7 && l.find("attach") == std::string::npos;
}

bool openUrl(const RWCString& url)
{
    if (!isAllowedUrl(url))
        return false;
    DesktopRequest r;
    r.kind = DesktopRequest::OpenUrl;
    r.target = url;
    return kit::gateway().desktop(r);
}

bool openWebPage(const RWCString& url)
{
    // The prefix test only rules out mailto; openUrl then applies the full address rules.
    const std::string l = lower(std::string(url.view()));
    return (l.starts_with("http://") || l.starts_with("https://")) && openUrl(url);
}

bool openDocument(const RWCString& path)
{
    if (!documentPath(path))
        return false;
    DesktopRequest r;
    r.kind = DesktopRequest::OpenDocument;
    r.target = path;
    return kit::gateway().desktop(r);
}

bool mailAvailable() { return findTool("xdg-email").has_value(); }

MailResult composeMail(const std::vector<RWCString>& to, const RWCString& subject, const RWCString& body,
    const std::vector<RWCString>& attachments)
{
    // An empty list passes, so a message can be composed without a recipient.
    if (!std::all_of(to.begin(), to.end(), usableRecipient))
        return MailResult::failed;
    DesktopRequest r;
    r.kind = DesktopRequest::ComposeMail;
    r.recipients = to;
    r.subject = subject;
    r.body = body;
    if (!attachments.empty()) {
        const fs::path outbox = kit::folders().dataFolder() / "mail-out";
        std::error_code ec;
        fs::create_directories(outbox, ec);
        pruneMailOut(outbox);
        static std::atomic<unsigned> serial{0};
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        // Each message gets a folder of its own, named by seconds, process id and serial, such as
        // "1700000000-4242-1". The serial separates messages of one process within a second, the
        // process id those of different processes. Copies can thus keep their plain file names.
        const fs::path folder = outbox
            / (std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count()) + "-"
                + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        fs::create_directories(folder, ec);
        for (const auto& a : attachments) {
            const fs::path from = kit::resolve(a);
            struct stat st {};
            if (from.empty() || ::stat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                return MailResult::failed;
            const fs::path copy = folder / from.filename();
            if (!fs::copy_file(from, copy, fs::copy_options::overwrite_existing, ec))
                return MailResult::failed;
            bool usable = true;
            // The request carries attachments as text, so a copy whose path pathText reports as
            // not usable ends the call.
            const RWCString text = kit::pathText(copy, &usable);
            if (!usable)
                return MailResult::failed;
            r.attachments.push_back(text);
        }
    }
    if (kit::gateway().desktop(r))
        return MailResult::sent;
    // The gateway answers only true or false; looking for xdg-email tells a missing tool from a
    // failed request.
    return mailAvailable() ? MailResult::failed : MailResult::unavailable;
}

std::optional<fs::path> startablePath(const RWCString& program)
{
    return programPath(program);
}

bool startProgram(const RWCString& program, const std::vector<RWCString>& args)
{
    if (!programPath(program) || std::any_of(args.begin(), args.end(), [](const RWCString& a) { return hasControl(a.view()); }))
        return false;
    DesktopRequest r;
    r.kind = DesktopRequest::StartProgram;
    r.target = program;
    r.args = args;
    return kit::gateway().desktop(r);
}

bool execute(const DesktopRequest& request)
{
    switch (request.kind) {
    case DesktopRequest::OpenUrl:
        return isAllowedUrl(request.target) && runTool("xdg-open", {kit::toUtf8(request.target)});
    case DesktopRequest::OpenDocument: {
        const auto p = documentPath(request.target);
        return p && runTool("xdg-open", {p->string()});
    }
    case DesktopRequest::ComposeMail: {
        if (!std::all_of(request.recipients.begin(), request.recipients.end(), usableRecipient))
            return false;
        // Tells xdg-email that the texts are UTF-8, which is what mailText and toUtf8 produce.
        std::vector<std::string> args{"--utf8"};
        if (!request.subject.isNull()) {
            args.push_back("--subject");
            args.push_back(mailText(request.subject));
        }
        if (!request.body.isNull()) {
            args.push_back("--body");
            args.push_back(mailText(request.body));
        }
        for (const auto& a : request.attachments) {
            const fs::path p = kit::resolve(a);
            struct stat st {};
            if (p.empty() || ::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                return false;
            args.push_back("--attach");
            args.push_back(fs::absolute(p).string());
        }
        // Recipients go last as plain arguments, after the options. usableRecipient has refused a
        // leading "-", so none is read as an option.
        for (const auto& to : request.recipients)
            args.push_back(kit::toUtf8(to));
        return runTool("xdg-email", args);
    }
    case DesktopRequest::StartProgram: {
        const auto p = programPath(request.target);
        if (!p)
            return false;
        std::vector<std::string> args;
        for (const auto& a : request.args) {
            if (hasControl(a.view()))
                return false;
            args.push_back(kit::toUtf8(a));
        }
        // Only the start is reported; unlike in runTool, the exit code plays no part.
        return run(*p, args, 0).started;
    }
    case DesktopRequest::ShowHelp:
        return false;
    }
    return false;
}

} // namespace kit::desktop
