#include "kit/win/Files.h"

#include "kit/tools/CodePage.h"
#include "kit/win/Folders.h"
#include "kit/win/Internal.h"
#include "kit/win/Log.h"
#include "kit/win/Paths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utime.h>

namespace fs = std::filesystem;

namespace kit {

namespace detail {

namespace {
thread_local int lastError = 0;
}

void setError(int errnoValue) { lastError = errnoValue; }
void setError() { lastError = errno; }

bool refuseWrite(const fs::path& path)
{
    if (!isInProgramFolder(path))
        return false;
    log(RWCString("Skrivning i programmappen nekad: ") + pathText(path));
    setError(EACCES);
    return true;
}

int getLastError() { return lastError; }

} // namespace detail

namespace {

bool statOf(const fs::path& p, struct stat& st)
{
    if (p.empty()) {
        detail::setError(ENOENT);
        return false;
    }
    if (::stat(p.c_str(), &st) != 0) {
        detail::setError();
        return false;
    }
    return true;
}

bool statOf(const RWCString& text, struct stat& st)
{
    return statOf(resolve(text), st);
}

// A path for writing: resolved and outside the program folder.
fs::path writablePath(fs::path p)
{
    if (p.empty()) {
        detail::setError(ENOENT);
        return {};
    }
    if (detail::refuseWrite(p))
        return {};
    return p;
}

fs::path writablePath(const RWCString& text)
{
    return writablePath(resolve(text));
}

bool copyBytes(int in, int out)
{
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t off = 0; off < n;) {
            const ssize_t w = ::write(out, buf + off, static_cast<std::size_t>(n - off));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            off += w;
        }
    }
}

std::string randomPart(std::size_t n)
{
    static std::mutex m;
    static std::mt19937_64 gen(std::random_device{}());
    static const char chars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::lock_guard lock(m);
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += chars[gen() % (sizeof chars - 1)];
    return s;
}

// What this process made in the temp folder, removed at exit.
std::mutex tempMutex;
std::vector<fs::path>* ownTemps = nullptr;

void removeOwnTemps()
{
    std::lock_guard lock(tempMutex);
    if (!ownTemps)
        return;
    for (const fs::path& p : *ownTemps) {
        std::error_code ec;
        fs::remove_all(p, ec);
    }
    ownTemps->clear();
}

void rememberTemp(const fs::path& p)
{
    std::lock_guard lock(tempMutex);
    if (!ownTemps) {
        ownTemps = new std::vector<fs::path>;
        std::atexit(removeOwnTemps);
    }
    ownTemps->push_back(p);
}

// A new name in the temp folder, made by the given exclusive creation.
template <typename Make>
RWCString makeTemp(const RWCString& prefix, Make make)
{
    // The prefix names a kind of file, never a folder.
    if (prefix.first("\\/:") != RW_NPOS || prefix.contains(".."))
        return {};
    const fs::path dir = folders().tempFolder();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path p = dir / (toUtf8(prefix) + std::to_string(::getpid()) + "_" + randomPart(6));
        if (make(p)) {
            rememberTemp(p);
            return pathText(p);
        }
        if (errno != EEXIST) {
            detail::setError();
            return {};
        }
    }
    detail::setError(EEXIST);
    return {};
}

const char* swedishError(int e)
{
    switch (e) {
    case 0: return "Åtgärden har slutförts.";
    case ENOENT: return "Det går inte att hitta filen.";
    case ENOTDIR: return "Det går inte att hitta sökvägen.";
    case EACCES:
    case EPERM: return "Åtkomst nekad.";
    case EEXIST: return "Filen finns redan.";
    case ENOSPC: return "Det finns inte tillräckligt med utrymme på disken.";
    case EROFS: return "Mediet är skrivskyddat.";
    case ENOTEMPTY: return "Mappen är inte tom.";
    case EBUSY: return "Filen används av en annan process.";
    case ENAMETOOLONG: return "Filnamnet är för långt.";
    case EINVAL: return "Parametern är felaktig.";
    case EIO: return "Det gick inte att läsa från eller skriva till enheten.";
    default: return nullptr;
    }
}

} // namespace

bool isInProgramFolder(const fs::path& path)
{
    const fs::path& prog = folders().programFolder();
    if (prog.empty())
        return false;
    std::error_code ec;
    fs::path target = fs::weakly_canonical(path, ec);
    if (ec)
        target = path.lexically_normal();
    fs::path root = fs::weakly_canonical(prog, ec);
    if (ec)
        root = prog;
    const fs::path rel = target.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

bool exists(const RWCString& path)
{
    struct stat st {};
    return statOf(path, st);
}

bool isDirectory(const RWCString& path)
{
    struct stat st {};
    return statOf(path, st) && S_ISDIR(st.st_mode);
}

bool isRegularFile(const RWCString& path)
{
    struct stat st {};
    return statOf(path, st) && S_ISREG(st.st_mode);
}

std::int64_t fileSize(const RWCString& path)
{
    struct stat st {};
    return statOf(path, st) ? static_cast<std::int64_t>(st.st_size) : 0;
}

std::int64_t modificationTime(const RWCString& path)
{
    struct stat st {};
    return statOf(path, st) ? static_cast<std::int64_t>(st.st_mtime) : 0;
}

bool setModificationTime(const RWCString& path, std::int64_t seconds)
{
    const fs::path p = writablePath(path);
    if (p.empty())
        return false;
    utimbuf t{static_cast<time_t>(seconds), static_cast<time_t>(seconds)};
    if (::utime(p.c_str(), &t) != 0) {
        detail::setError();
        return false;
    }
    return true;
}

bool isWriteProtected(const RWCString& path)
{
    struct stat st {};
    return !statOf(path, st) || (st.st_mode & S_IWUSR) == 0;
}

bool existsAt(const fs::path& resolved)
{
    struct stat st {};
    return statOf(resolved, st);
}

bool isWriteProtectedAt(const fs::path& resolved)
{
    struct stat st {};
    return !statOf(resolved, st) || (st.st_mode & S_IWUSR) == 0;
}

bool setReadOnly(const RWCString& path)
{
    struct stat st {};
    if (!statOf(path, st))
        return false;
    const fs::path p = writablePath(path);
    if (p.empty())
        return false;
    if (::chmod(p.c_str(), st.st_mode & 07555) != 0) {
        detail::setError();
        return false;
    }
    return true;
}

bool clearReadOnly(const RWCString& path)
{
    struct stat st {};
    if (!statOf(path, st))
        return false;
    const fs::path p = writablePath(path);
    if (p.empty())
        return false;
    if (::chmod(p.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) {
        detail::setError();
        return false;
    }
    return true;
}

bool createFolder(const RWCString& path)
{
    const fs::path p = writablePath(path);
    if (p.empty())
        return false;
    if (::mkdir(p.c_str(), 0777) != 0) {
        detail::setError();
        return false;
    }
    return true;
}

bool createFolderPath(const RWCString& path)
{
    const fs::path p = writablePath(path);
    if (p.empty())
        return false;
    std::error_code ec;
    fs::create_directories(p, ec);
    if (ec)
        detail::setError(ec.value());
    return fs::is_directory(p, ec);
}

bool removeFolder(const RWCString& path)
{
    const fs::path p = writablePath(path);
    if (p.empty())
        return false;
    if (::rmdir(p.c_str()) != 0) {
        detail::setError();
        return false;
    }
    return true;
}

bool removeFile(const RWCString& path)
{
    const fs::path p = writablePath(path);
    if (p.empty())
        return false;
    struct stat st {};
    if (::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        detail::setError(EISDIR);
        return false;
    }
    if (::unlink(p.c_str()) != 0) {
        detail::setError();
        return false;
    }
    return true;
}

namespace {

// The source of a copy opened for reading, its status in st; -1 (the error set) for no path, a
// folder or a file that cannot be opened.
int openCopySource(const fs::path& src, struct stat& st)
{
    if (src.empty()) {
        detail::setError(ENOENT);
        return -1;
    }
    const int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        detail::setError();
        return -1;
    }
    if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        detail::setError(S_ISDIR(st.st_mode) ? EISDIR : errno);
        ::close(in);
        return -1;
    }
    return in;
}

} // namespace

bool createPrivateFile(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0)
        return ::close(fd) == 0;
    std::error_code ec;
    return errno == EEXIST && fs::is_regular_file(path, ec);
}

bool copyFile(const RWCString& from, const RWCString& to)
{
    const fs::path src = resolve(from);
    const fs::path dst = writablePath(to);
    if (dst.empty())
        return false;
    struct stat st {};
    const int in = openCopySource(src, st);
    if (in < 0)
        return false;
    std::error_code ec;
    if (fs::exists(dst, ec) && fs::equivalent(src, dst, ec)) {
        ::close(in);
        detail::setError(EINVAL);
        return false;
    }
    const int out = ::open(dst.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        detail::setError();
        ::close(in);
        return false;
    }
    // A copy carries its source's permission bits (a private return stays private).
    const bool ok = ::fchmod(out, st.st_mode & 0777) == 0 && copyBytes(in, out);
    if (!ok)
        detail::setError();
    ::close(in);
    if (::close(out) != 0 && ok) {
        detail::setError();
        return false;
    }
    return ok;
}

bool copyFileWhole(const RWCString& from, const RWCString& to)
{
    const fs::path dst = writablePath(to);
    return !dst.empty() && copyFileWhole(from, dst);
}

bool copyFileWhole(const RWCString& from, const std::filesystem::path& to)
{
    return copyFileWhole(resolve(from), to);
}

namespace {

// Gives the unnamed file `fd` the name `target` in the folder `dirFd`: by the descriptor itself where
// the system lets the process that opened it do so, else through its /proc name.
bool linkOpenFile(int fd, int dirFd, const char* target)
{
    if (::linkat(fd, "", dirFd, target, AT_EMPTY_PATH) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), dirFd, target, AT_SYMLINK_FOLLOW) == 0;
}

// Copies the open source into `target` of the folder `dirFd` (AT_FDCWD for paths; `folder` names the
// folder relative to it). The bytes go into an unnamed file of the folder, linked in under the
// target's name once whole: one new directory entry, as a plain copy makes. Where the name is taken
// (a file replaced) or the file system has no unnamed files, they go into a new file named `part`
// beside the target, renamed over it once whole. Anything failed is removed. Closes `in`.
bool copyWholeAt(int in, const struct stat& st, int dirFd, const char* folder, const char* target, const char* part)
{
    struct stat existing {};
    const bool taken = ::fstatat(dirFd, target, &existing, 0) == 0;
    if (taken && existing.st_dev == st.st_dev && existing.st_ino == st.st_ino) {
        ::close(in);
        detail::setError(EINVAL);
        return false;
    }
    if (!taken) {
        const int out = ::openat(dirFd, folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (out >= 0) {
            if (::fchmod(out, st.st_mode & 0777) != 0 || !copyBytes(in, out)) {
                detail::setError();
                ::close(in);
                ::close(out);
                return false;
            }
            if (linkOpenFile(out, dirFd, target)) {
                ::close(in);
                if (::close(out) == 0)
                    return true;
                const int error = errno;
                ::unlinkat(dirFd, target, 0);
                detail::setError(error);
                return false;
            }
            // The name was taken meanwhile, or the unnamed file cannot be named here: once more
            // through a named file.
            ::close(out);
            if (::lseek(in, 0, SEEK_SET) != 0) {
                detail::setError();
                ::close(in);
                return false;
            }
        }
    }
    const int out = ::openat(dirFd, part, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        detail::setError();
        ::close(in);
        return false;
    }
    bool ok = ::fchmod(out, st.st_mode & 0777) == 0 && copyBytes(in, out);
    int error = ok ? 0 : errno;
    ::close(in);
    if (::close(out) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::renameat(dirFd, part, dirFd, target) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlinkat(dirFd, part, 0);
        detail::setError(error);
    }
    return ok;
}

} // namespace

bool copyFileWhole(const std::filesystem::path& src, const std::filesystem::path& dst)
{
    if (dst.empty() || detail::refuseWrite(dst)) {
        if (dst.empty())
            detail::setError(ENOENT);
        return false;
    }
    struct stat st {};
    const int in = openCopySource(src, st);
    if (in < 0)
        return false;
    // The partial file is hidden beside the destination and carries this process's id.
    const fs::path folder = dst.has_parent_path() ? dst.parent_path() : fs::path(".");
    const fs::path part = folder / ("." + dst.filename().string() + "." + std::to_string(::getpid()) + "." + randomPart(6));
    return copyWholeAt(in, st, AT_FDCWD, folder.c_str(), dst.c_str(), part.c_str());
}

CopyFolder::CopyFolder(const RWCString& folder) : path_(resolve(folder))
{
    if (path_.empty()) {
        detail::setError(ENOENT);
        return;
    }
    // The program folder is refused here once: a copy replaces names in this folder and never
    // writes through a link, so no file of it can land elsewhere.
    if (detail::refuseWrite(path_))
        return;
    fd_ = ::open(path_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        detail::setError();
    partSuffix_ = "." + std::to_string(::getpid()) + ".";
}

CopyFolder::~CopyFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool CopyFolder::measureFreeSpace(std::uint64_t& bytes) const
{
    bytes = 0;
    struct statvfs v {};
    if (fd_ < 0 || ::fstatvfs(fd_, &v) != 0) {
        detail::setError(fd_ < 0 ? EBADF : errno);
        return false;
    }
    bytes = static_cast<std::uint64_t>(v.f_bavail) * v.f_frsize;
    return true;
}

bool CopyFolder::copyWhole(const std::filesystem::path& from, const std::string& name)
{
    if (fd_ < 0) {
        detail::setError(EBADF);
        return false;
    }
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        detail::setError(EINVAL);
        return false;
    }
    struct stat st {};
    const int in = openCopySource(from, st);
    if (in < 0)
        return false;
    const std::string part = "." + name + partSuffix_ + randomPart(6);
    return copyWholeAt(in, st, fd_, ".", name.c_str(), part.c_str());
}

bool moveToTrash(const RWCString& path)
{
    const fs::path p = writablePath(path);
    std::error_code ec;
    if (p.empty() || !fs::exists(fs::symlink_status(p, ec))) {
        detail::setError(ENOENT);
        return false;
    }
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const fs::path trash = (xdg && *xdg ? fs::path(xdg) : folders().homeFolder() / ".local" / "share") / "Trash";
    fs::create_directories(trash / "files", ec);
    fs::create_directories(trash / "info", ec);
    std::string name = p.filename().string();
    for (int i = 1; fs::exists(fs::symlink_status(trash / "files" / name, ec)) || fs::exists(trash / "info" / (name + ".trashinfo"), ec); ++i)
        name = p.stem().string() + "." + std::to_string(i) + p.extension().string();
    {
        const time_t now = ::time(nullptr);
        tm lt {};
        localtime_r(&now, &lt);
        char when[32];
        std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &lt);
        std::ofstream info(trash / "info" / (name + ".trashinfo"));
        info << "[Trash Info]\nPath=" << p.string() << "\nDeletionDate=" << when << "\n";
        if (!info) {
            detail::setError(EIO);
            return false;
        }
    }
    fs::rename(p, trash / "files" / name, ec);
    if (ec) { // another file system: copy, then remove
        ec.clear();
        fs::copy(p, trash / "files" / name, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
        if (!ec)
            fs::remove_all(p, ec);
    }
    if (ec) {
        detail::setError(ec.value());
        fs::remove(trash / "info" / (name + ".trashinfo"), ec);
        return false;
    }
    return true;
}

std::uint64_t freeSpace(const RWCString& path)
{
    const fs::path p = resolve(path);
    struct statvfs v {};
    if (p.empty() || ::statvfs(p.c_str(), &v) != 0) {
        detail::setError(p.empty() ? ENOENT : errno);
        return 0;
    }
    return static_cast<std::uint64_t>(v.f_bavail) * v.f_frsize;
}

std::uint64_t totalSpace(const RWCString& path)
{
    const fs::path p = resolve(path);
    struct statvfs v {};
    if (p.empty() || ::statvfs(p.c_str(), &v) != 0) {
        detail::setError(p.empty() ? ENOENT : errno);
        return 0;
    }
    return static_cast<std::uint64_t>(v.f_blocks) * v.f_frsize;
}

bool measureFreeSpace(const RWCString& path, std::uint64_t& bytes)
{
    bytes = 0;
    const fs::path p = resolve(path);
    struct statvfs v {};
    if (p.empty() || ::statvfs(p.c_str(), &v) != 0) {
        detail::setError(p.empty() ? ENOENT : errno);
        return false;
    }
    bytes = static_cast<std::uint64_t>(v.f_bavail) * v.f_frsize;
    return true;
}

VolumeKind volumeKind(const RWCString& path)
{
    const fs::path p = resolve(path);
    if (p.empty())
        return VolumeKind::unknown;
    auto under = [&](const fs::path& root) {
        const fs::path rel = p.lexically_normal().lexically_relative(root);
        return !root.empty() && !rel.empty() && *rel.begin() != "..";
    };
    if (under(driveFolder('a')) || under("/media") || under("/run/media"))
        return VolumeKind::removable;
    return VolumeKind::fixed;
}

RWCString lastErrorText()
{
    const int e = detail::getLastError();
    if (const char* s = swedishError(e))
        return s;
    return fromUtf8(std::strerror(e));
}

// ---- FindFile ----

bool FindFile::first(const RWCString& pattern, FindData& out)
{
    close();
    const std::string& s = pattern.str();
    const std::size_t cut = s.find_last_of("\\/");
    RWCString folderText, namePattern;
    if (cut == std::string::npos) {
        if (s.size() >= 2 && s[1] == ':') {
            folderText = pattern(0, 2);
            namePattern = pattern(2);
        } else {
            folderText = ".";
            namePattern = pattern;
        }
    } else {
        folderText = cut == 0 ? RWCString("\\") : pattern(0, cut + 1);
        namePattern = pattern(cut + 1);
    }
    if (namePattern.isNull()) {
        detail::setError(ENOENT);
        return false;
    }
    const fs::path folder = resolve(folderText);
    if (folder.empty()) {
        detail::setError(ENOENT);
        return false;
    }
    // The names come from the folder's table of names, so the lookups of names that follow need no
    // listing of their own.
    std::vector<std::pair<RWCString, std::string>> names;
    detail::folderNames(folder, names);
    for (const auto& [text, name] : names) {
        if (!wildcardMatch(namePattern, text))
            continue;
        struct stat st {};
        if (::stat((folder / name).c_str(), &st) != 0)
            continue;
        FindData d;
        d.name = text;
        d.attributes = S_ISDIR(st.st_mode) ? attrDirectory : attrArchive;
        if ((st.st_mode & S_IWUSR) == 0)
            d.attributes |= attrReadOnly;
        if (name.size() > 1 && name[0] == '.')
            d.attributes |= attrHidden;
        d.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::int64_t>(st.st_size);
        d.createTime = st.st_ctime;
        d.accessTime = st.st_atime;
        d.writeTime = st.st_mtime;
        found_.push_back(std::move(d));
    }
    std::sort(found_.begin(), found_.end(), [](const FindData& a, const FindData& b) { return a.name < b.name; });
    if (found_.empty()) {
        detail::setError(ENOENT);
        return false;
    }
    open_ = true;
    pos_ = 0;
    return next(out);
}

bool FindFile::next(FindData& out)
{
    if (!open_)
        return false;
    if (pos_ >= found_.size()) {
        close();
        return false;
    }
    out = found_[pos_++];
    return true;
}

void FindFile::close()
{
    found_.clear();
    pos_ = 0;
    open_ = false;
}

// ---- TextFile ----

bool TextFile::open(const RWCString& path, Mode mode)
{
    close();
    bad_ = false;
    const fs::path p = mode == readMode ? resolve(path) : writablePath(path);
    if (p.empty()) {
        bad_ = true;
        return false;
    }
    f_ = std::fopen(p.c_str(), mode == readMode ? "rb" : mode == writeMode ? "wb" : "ab");
    if (!f_) {
        detail::setError();
        bad_ = true;
    }
    return f_ != nullptr;
}

void TextFile::close()
{
    if (f_) {
        if (std::fclose(f_) != 0)
            bad_ = true;
        f_ = nullptr;
    }
}

int TextFile::get()
{
    return f_ ? std::getc(f_) : -1;
}

int TextFile::peek()
{
    if (!f_)
        return -1;
    const int c = std::getc(f_);
    if (c != EOF)
        std::ungetc(c, f_);
    return c;
}

bool TextFile::atEnd()
{
    return peek() == -1;
}

bool TextFile::readLine(RWCString& line)
{
    line = RWCString();
    if (!f_)
        return false;
    std::string s;
    int c;
    bool any = false;
    while ((c = std::getc(f_)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        s += static_cast<char>(c);
    }
    if (c == '\n' && !s.empty() && s.back() == '\r')
        s.pop_back();
    line = RWCString(std::move(s));
    return any;
}

bool TextFile::write(const RWCString& text)
{
    if (!f_) {
        bad_ = true;
        return false;
    }
    std::string s;
    s.reserve(text.length() + 8);
    for (char c : text.str()) {
        if (c == '\n')
            s += '\r';
        s += c;
    }
    if (std::fwrite(s.data(), 1, s.size(), f_) != s.size()) {
        detail::setError();
        bad_ = true;
        return false;
    }
    return true;
}

// ---- AtomicFile ----

namespace {

std::string hostName();

// "<host hash>-": the part of a partial file's name that tells which host made it.
std::string partialHostTag()
{
    char tag[16];
    std::snprintf(tag, sizeof tag, "%08x-", static_cast<unsigned>(std::hash<std::string>()(hostName()) & 0xFFFFFFFFu));
    return tag;
}

// Removes a plain file that a process of this host made, once that process is gone.
void removeIfDead(const fs::path& file, long pid)
{
    if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
        return;
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::unlink(file.c_str());
}

// Removes the partial files in the target's folder that a process of this host left when it died
// in the middle of a save ("." <name> "." <host tag> <pid> "." six characters). Files of live
// processes, of other hosts and of unknown shape stay. Listing the folder costs with every file in
// it, so a folder is swept at the first save into it and again only when its last sweep is a minute
// old: batch work over a folder of thousands of returns lists it once, not once a save.
void removeDeadPartials(const fs::path& target)
{
    static std::mutex guard;
    static std::map<fs::path, std::chrono::steady_clock::time_point> swept;
    const fs::path folder = target.parent_path();
    {
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(guard);
        auto it = swept.find(folder);
        if (it != swept.end() && now - it->second < std::chrono::minutes(1))
            return;
        if (swept.size() >= 256)
            swept.clear();
        swept.insert_or_assign(folder, now);
    }
    const std::string tag = "." + partialHostTag();
    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name.size() < 2 || name[0] != '.')
            continue;
        // The host tag after the target's name; the last one, as a name may hold the tag itself.
        const std::size_t at = name.rfind(tag);
        if (at == std::string_view::npos || at < 2)
            continue;
        const std::string_view rest = name.substr(at + tag.size()); // "<pid>.XXXXXX"
        if (rest.size() <= 7)
            continue;
        const std::size_t dot = rest.size() - 7;
        if (rest[dot] != '.' || dot == 0 || dot > 9
            || !std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(dot), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        removeIfDead(folder / std::string(name), std::strtol(std::string(rest.substr(0, dot)).c_str(), nullptr, 10));
    }
    ::closedir(d);
}

} // namespace

namespace {

void syncFolder(const fs::path& folder)
{
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// The folders the commits of this thread's outermost live batch left to sync.
thread_local std::set<fs::path>* syncBatch = nullptr;
thread_local int syncBatchDepth = 0;

} // namespace

FolderSyncBatch::FolderSyncBatch()
{
    if (syncBatchDepth++ == 0)
        syncBatch = new std::set<fs::path>;
}

FolderSyncBatch::~FolderSyncBatch()
{
    if (--syncBatchDepth > 0)
        return;
    std::set<fs::path>* folders = syncBatch;
    syncBatch = nullptr;
    for (const fs::path& folder : *folders)
        syncFolder(folder);
    delete folders;
}

AtomicFile::AtomicFile(const RWCString& target) : AtomicFile(resolve(target)) {}

AtomicFile::AtomicFile(const fs::path& resolvedTarget)
{
    target_ = writablePath(resolvedTarget);
    if (target_.empty()) {
        failed_ = true;
        return;
    }
    // A link stays a link: the new file is written beside the file it names and replaces that one.
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target_, ec))) {
        fs::path real = fs::weakly_canonical(target_, ec);
        if (ec || real.empty()) {
            detail::setError(ec ? ec.value() : ENOENT);
            failed_ = true;
            return;
        }
        if (detail::refuseWrite(real)) {
            failed_ = true;
            return;
        }
        target_ = std::move(real);
    }
    removeDeadPartials(target_);
    std::string tmpl = (target_.parent_path()
                        / ("." + target_.filename().string() + "." + partialHostTag() + std::to_string(::getpid())
                           + ".XXXXXX"))
                           .string();
    fd_ = ::mkstemp(tmpl.data()); // O_EXCL, mode 0600
    if (fd_ < 0) {
        detail::setError();
        failed_ = true;
        return;
    }
    temp_ = tmpl;
}

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::write(const void* bytes, std::size_t count)
{
    if (fd_ < 0 || failed_)
        return false;
    const char* b = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t w = ::write(fd_, b, count);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            detail::setError();
            failed_ = true;
            return false;
        }
        b += w;
        count -= static_cast<std::size_t>(w);
    }
    return true;
}

bool AtomicFile::commit()
{
    if (fd_ < 0 || failed_) {
        discard();
        return false;
    }
    // An existing target keeps its permissions; a new one gets the usual ones.
    struct stat st {};
    mode_t mode;
    if (mode_ >= 0) {
        mode = static_cast<mode_t>(mode_);
    } else if (::stat(target_.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else if (newMode_ >= 0) {
        mode = static_cast<mode_t>(newMode_);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd_, mode);
    bool ok = ::fsync(fd_) == 0;
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    if (ok && ::rename(temp_.c_str(), target_.c_str()) == 0) {
        if (syncBatch)
            syncBatch->insert(target_.parent_path());
        else
            syncFolder(target_.parent_path());
        temp_.clear();
        return true;
    }
    detail::setError();
    discard();
    return false;
}

void AtomicFile::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

// ---- temporary files ----

unsigned long processId()
{
    return static_cast<unsigned long>(::getpid());
}

RWCString createTempFile(const RWCString& prefix)
{
    return makeTemp(prefix, [](const fs::path& p) {
        const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    });
}

RWCString createTempFolder(const RWCString& prefix)
{
    return makeTemp(prefix, [](const fs::path& p) { return ::mkdir(p.c_str(), 0700) == 0; });
}

// ---- FileLock ----

namespace {

std::string hostName()
{
    char h[256] = {};
    ::gethostname(h, sizeof h - 1);
    return h;
}

// A lock body is three short lines; anything larger is not a lock this program wrote.
constexpr off_t maxLockSize = 4096;
// A run writes its lock right after creating it: a lock that still names nobody after this long is left over.
constexpr long namelessLockStaleSeconds = 5;

bool parsePid(const std::string& text, long& pid)
{
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    pid = std::strtol(text.c_str(), nullptr, 10);
    return pid > 0;
}

// "user\nhost\npid\n" into the holder; false when the body names nobody.
bool parseLock(const std::string& body, FileLock::Holder& h)
{
    std::size_t pos = 0;
    std::string lines[3];
    for (std::string& line : lines) {
        const std::size_t nl = body.find('\n', pos);
        if (nl == std::string::npos) {
            line = body.substr(pos);
            pos = body.size();
            break;
        }
        line = body.substr(pos, nl - pos);
        pos = nl + 1;
    }
    long pid = 0;
    if (lines[1].empty() || !parsePid(lines[2], pid))
        return false;
    h.user = fromUtf8(lines[0]);
    h.host = fromUtf8(lines[1]);
    h.pid = pid;
    return true;
}

// Reads the lock file without following a link and without blocking. Returns a descriptor of
// whatever holds the name (the caller closes it), so that its identity stays known; -1 when nothing
// does. A link or a file that may not be read is held by its identity alone. h tells what was found.
int readLock(const fs::path& p, FileLock::Holder& h)
{
    h = FileLock::Holder();
    int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT)
        fd = ::open(p.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        h.kind = errno == ENOENT ? FileLock::Holder::Kind::none : FileLock::Holder::Kind::unknown;
        return -1;
    }
    h.kind = FileLock::Holder::Kind::unknown;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxLockSize)
        return fd;
    std::string body;
    char buf[512];
    while (body.size() <= static_cast<std::size_t>(maxLockSize)) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        body.append(buf, static_cast<std::size_t>(n));
    }
    if (parseLock(body, h)) {
        h.kind = FileLock::Holder::Kind::named;
        h.stale = h.host.str() == fromUtf8(hostName()).str() && ::kill(static_cast<pid_t>(h.pid), 0) != 0 &&
            errno == ESRCH;
    } else {
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        h.stale = now.tv_sec - st.st_mtim.tv_sec >= namelessLockStaleSeconds;
    }
    return fd;
}

// A new lock file of this run at p, created exclusively; its descriptor, or -1 with errno set.
int createLock(const fs::path& p)
{
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    const std::string body = toUtf8(userName()) + "\n" + hostName() + "\n" + std::to_string(::getpid()) + "\n";
    const ssize_t written = ::write(fd, body.data(), body.size());
    if (written != static_cast<ssize_t>(body.size())) {
        const int e = written < 0 ? errno : ENOSPC;
        ::close(fd);
        ::unlink(p.c_str());
        errno = e;
        return -1;
    }
    return fd;
}

// Whether the name p still is the file open as fd.
bool sameFile(int fd, const fs::path& p)
{
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::lstat(p.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::atomic<unsigned> lockTempCounter{0};

// The new lock a take-over renames over the old one: "<lock>.<host tag><pid>-<n>.tmp".
fs::path lockTempPath(const fs::path& lock)
{
    return lock.string() + "." + partialHostTag() + std::to_string(::getpid()) + "-" +
        std::to_string(lockTempCounter.fetch_add(1)) + ".tmp";
}

// Removes the new locks beside `lock` that a take-over of a process of this host left when it died
// before renaming one. Those of live processes, of other hosts and of unknown shape stay. As for the
// partial files of saves, a folder is looked through at its first lock and then at most once a minute
// (batch work takes and releases a lock for each of many returns in one folder).
void removeDeadLockTemps(const fs::path& lock)
{
    const fs::path folder = lock.has_parent_path() ? lock.parent_path() : fs::path(".");
    {
        // Never destroyed: a lock held in a static object is released after the statics' end.
        static auto* guard = new std::mutex;
        static auto* swept = new std::map<fs::path, std::chrono::steady_clock::time_point>;
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard hold(*guard);
        const auto it = swept->find(folder);
        if (it != swept->end() && now - it->second < std::chrono::minutes(1))
            return;
        if (swept->size() >= 256)
            swept->clear();
        swept->insert_or_assign(folder, now);
    }
    const std::string prefix = lock.filename().string() + "." + partialHostTag();
    const auto digits = [](const std::string& t) {
        return !t.empty() && t.size() <= 18 && t.find_first_not_of("0123456789") == std::string::npos;
    };
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0)
            continue;
        const std::string rest = name.substr(prefix.size(), name.size() - prefix.size() - 4); // "<pid>-<n>"
        const std::size_t dash = rest.find('-');
        if (dash == std::string::npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)))
            continue;
        removeIfDead(it->path(), std::strtol(rest.substr(0, dash).c_str(), nullptr, 10));
    }
}

} // namespace

FileLock::FileLock(const RWCString& file) : FileLock(resolve(file)) {}

FileLock::FileLock(const fs::path& resolvedFile)
{
    if (!resolvedFile.empty())
        lockPath_ = resolvedFile.string() + ".lck";
}

FileLock::~FileLock()
{
    release();
    forgetSeen();
}

void FileLock::forgetSeen()
{
    if (seenFd_ >= 0)
        ::close(seenFd_);
    seenFd_ = -1;
}

bool FileLock::look()
{
    forgetSeen();
    seenFd_ = readLock(lockPath_, seen_);
    return seen_.kind != Holder::Kind::none;
}

bool FileLock::acquire()
{
    if (held())
        return true;
    replacedStale_ = false;
    failure_ = 0;
    if (lockPath_.empty() || detail::refuseWrite(lockPath_)) {
        failure_ = lockPath_.empty() ? ENOENT : EACCES;
        detail::setError(failure_);
        return false;
    }
    removeDeadLockTemps(lockPath_);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = createLock(lockPath_);
        if (fd >= 0) {
            fd_ = fd;
            forgetSeen();
            return true;
        }
        if (errno != EEXIST) {
            failure_ = errno;
            detail::setError(failure_);
            return false;
        }
        if (!look())
            continue; // removed meanwhile
        if (!seen_.stale)
            break;
        if (replaceSeen()) {
            replacedStale_ = true;
            return true;
        }
        if (failure_ != EBUSY)
            return false;
    }
    failure_ = EBUSY;
    detail::setError(EBUSY);
    return false;
}

bool FileLock::takeOver()
{
    if (held())
        return true;
    if (seen_.kind == Holder::Kind::none)
        return acquire();
    return replaceSeen();
}

bool FileLock::replaceSeen()
{
    failure_ = EBUSY;
    if (seenFd_ < 0) {
        detail::setError(failure_);
        return false;
    }
    struct stat judged {};
    if (::fstat(seenFd_, &judged) != 0) {
        detail::setError(failure_);
        return false;
    }
    const fs::path temp = lockTempPath(lockPath_);
    const int fd = createLock(temp);
    if (fd < 0) {
        failure_ = errno;
        detail::setError(failure_);
        return false;
    }
    // Under the flock of the judged file, and only while the name still is that file: another run
    // taking the same lock either waits on the flock or finds the name changed. A judged file that
    // takes no flock (a link, a file that may not be read) is replaced under the flock of its folder.
    int guard = seenFd_;
    int folderFd = -1;
    if (::flock(seenFd_, LOCK_EX | LOCK_NB) != 0) {
        guard = -1;
        if (errno == EBADF) {
            folderFd = ::open(lockPath_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (folderFd >= 0 && ::flock(folderFd, LOCK_EX | LOCK_NB) == 0)
                guard = folderFd;
        }
    }
    bool replaced = false;
    if (guard >= 0 && sameFile(seenFd_, lockPath_)) {
        if (S_ISDIR(judged.st_mode)) {
            // A folder is removed (only when empty) and the new lock linked in, failing should a run
            // have made a lock of its own meanwhile.
            replaced = ::rmdir(lockPath_.c_str()) == 0 &&
                (::link(temp.c_str(), lockPath_.c_str()) == 0 ||
                 (errno == EPERM && ::rename(temp.c_str(), lockPath_.c_str()) == 0));
        } else {
            replaced = ::rename(temp.c_str(), lockPath_.c_str()) == 0;
        }
        if (!replaced)
            failure_ = errno;
    }
    if (folderFd >= 0)
        ::close(folderFd);
    if (replaced) {
        ::unlink(temp.c_str()); // nothing when renamed; the second name when linked
        fd_ = fd;
        forgetSeen();
        return true;
    }
    ::close(fd);
    ::unlink(temp.c_str());
    detail::setError(failure_);
    return false;
}

void FileLock::release()
{
    if (fd_ < 0)
        return;
    // A run that took the lock over has renamed its own over ours: that one stays.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0 && sameFile(fd_, lockPath_))
        ::unlink(lockPath_.c_str());
    ::close(fd_);
    fd_ = -1;
    removeDeadLockTemps(lockPath_);
}

RWCString FileLock::holder() const
{
    if (lockPath_.empty())
        return {};
    Holder h;
    const int fd = readLock(lockPath_, h);
    if (fd >= 0)
        ::close(fd);
    if (h.kind != Holder::Kind::named)
        return {};
    return h.user + "@" + h.host + " " + RWCString(std::to_string(h.pid));
}

} // namespace kit
