/*
 * Redirects the process to a throwaway folder by changing environment variables, and undoes it in
 * destructors. setUp makes the folder, notes it in a list shared by the process, saves the old
 * variables and sets the new ones; the destructor takes the same steps back. The list, guarded by
 * one mutex, lets exitProcess remove folders whose destructors will not run. Two smaller scope
 * guards do the same for the file size limit and for a single variable. All of this is
 * process-wide state, so nested guards have to end in reverse order.
 */
#include "kit/win/testing/TempEnvironment.h"
#include "kit/win/testing/ExitProcess.h"

#include "kit/win/Folders.h"
#include "kit/win/Paths.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>

namespace fs = std::filesystem;

namespace kit::testing {

namespace {

// An empty TMPDIR counts as unset and gives /tmp. mkdtemp writes the chosen name over the X's in
// place, so the template must be a string of our own.
fs::path makeRoot()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = (fs::path(tmp && *tmp ? tmp : "/tmp") / "vt-test-XXXXXX").string();
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot create a temporary folder");
    return fs::path(tmpl);
}

// Folders of the environments alive in this process, for a process that ends without destructors.
std::vector<fs::path>& liveRoots()
{
    static std::vector<fs::path> roots;
    return roots;
}

std::mutex& liveRootsMutex()
{
    static std::mutex m;
    return m;
}

// Reports no error, since a destructor calls it. A test may have taken away access rights: a
// folder gets them back before the iterator steps into it, because its entry is visited before its
// contents.
void removeRoot(const fs::path& root)
{
    std::error_code ec;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    // Links are left alone: a test may link the program's own files, whose modes must not change.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (!it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
}

} // namespace

TempEnvironment::TempEnvironment() { setUp(nullptr); }

TempEnvironment::TempEnvironment(const fs::path& programFolder) { setUp(&programFolder); }

void TempEnvironment::setUp(const fs::path* programFolder)
{
    root_ = makeRoot();
    {
        const std::lock_guard<std::mutex> lock(liveRootsMutex());
        liveRoots().push_back(root_);
    }
    for (const char* d : {"home", "home/Documents", "config", "data", "run", "cache"})
        fs::create_directories(root_ / d);
    // Replaces the mode instead of adding to it: a runtime folder must be closed to group and
    // others, whatever the umask gave.
    fs::permissions(root_ / "run", fs::perms::owner_all, fs::perm_options::replace);

    std::vector<std::pair<std::string, std::string>> vars = {
        {"VELTORAN_REGISTRY", registryFile().string()},
        {"VELTORAN_DATA_DIR", dataFolder().string()},
        {"XDG_CONFIG_HOME", (root_ / "config").string()},
        {"XDG_DATA_HOME", (root_ / "data").string()},
        {"XDG_RUNTIME_DIR", runtimeParent().string()},
        {"XDG_CACHE_HOME", (root_ / "cache").string()},
        {"HOME", home().string()},
        {"VELTORAN_SECRET_STORE", "file"},
    };
    if (programFolder)
        vars.emplace_back("VELTORAN_PROGRAM_DIR", programFolder->string());
    // No desktop locale: the number settings are the program's own unless a test sets one.
    for (const char* unset : {"XDG_DOCUMENTS_DIR", "VELTORAN_PROGRAM_DIR", "LC_ALL", "LC_NUMERIC", "LANG"}) {
        // A name already in the list keeps its value. With a program folder given,
        // VELTORAN_PROGRAM_DIR is found here and stays set; without one it gets an empty value,
        // which the loop below turns into unsetenv.
        bool listed = false;
        for (const auto& v : vars)
            listed = listed || v.first == unset;
        if (!listed)
            vars.emplace_back(unset, std::string());
    }
    for (const auto& [name, value] : vars) {
        const char* old = std::getenv(name.c_str());
        // Copied before the variable changes, as getenv's pointer may not survive that. The flag
        // keeps "was unset" apart from "was empty".
        saved_.push_back({name, {old != nullptr, old ? old : ""}});
        if (value.empty())
            ::unsetenv(name.c_str());
        else
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    // Last, so that whatever the kit looks up next comes from the new variables.
    kit::resetCaches();
}

TempEnvironment::~TempEnvironment()
{
    kit::resetCaches();
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second.first)
            ::setenv(it->first.c_str(), it->second.second.c_str(), 1);
        else
            ::unsetenv(it->first.c_str());
    }
    {
        const std::lock_guard<std::mutex> lock(liveRootsMutex());
        auto& roots = liveRoots();
        roots.erase(std::find(roots.begin(), roots.end(), root_));
    }
    removeRoot(root_);
}

// An absolute `relative` replaces the root when the paths are joined, which is how a file outside
// it can be written.
fs::path TempEnvironment::writeFile(const std::string& relative, std::string_view bytes) const
{
    const fs::path p = root_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

std::string TempEnvironment::readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

RWCString TempEnvironment::text(const fs::path& path)
{
    return kit::pathText(path);
}

// std::_Exit runs no destructors, so the folders of living environments are removed here first.
// Variables are not restored, as they end with the process.
void exitProcess(int code, std::initializer_list<fs::path> alsoRemove)
{
    {
        const std::lock_guard<std::mutex> lock(liveRootsMutex());
        for (const fs::path& root : liveRoots())
            removeRoot(root);
    }
    std::error_code ignored;
    for (const fs::path& folder : alsoRemove)
        fs::remove_all(folder, ignored);
    std::_Exit(code);
}

FileSizeLimit::FileSizeLimit(unsigned long long bytes)
{
    rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    oldSoft_ = old.rlim_cur;
    oldHard_ = old.rlim_max;
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    // The soft limit alone is lowered. A lowered hard limit could not be raised again by an
    // ordinary process, and the destructor would fail to restore it.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    const rlimit old{static_cast<rlim_t>(oldSoft_), static_cast<rlim_t>(oldHard_)};
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler_);
}

ScopedVariable::ScopedVariable(const std::string& name, const std::string& value) : name_(name)
{
    // The old value is copied before setenv, which may invalidate the pointer.
    const char* old = std::getenv(name.c_str());
    had_ = old != nullptr;
    old_ = old ? old : "";
    ::setenv(name.c_str(), value.c_str(), 1);
}

ScopedVariable::~ScopedVariable()
{
    if (had_)
        ::setenv(name_.c_str(), old_.c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

} // namespace kit::testing
