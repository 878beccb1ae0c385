/*
 * Locates the user's data and configuration folders, replaces files by way of a temporary copy,
 * searches PATH and starts programs with posix_spawn. spawn() leaves the reaping of the child to
 * its caller. run() builds on it: it polls for the child's end up to a time limit, then hands the
 * remaining wait to a detached thread.
 */
#include "kit/desktop/System.h"

#include "kit/win/Folders.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace kit::desktop {

namespace {

// A relative or empty value counts as unset, so the variable cannot make a folder depend on the
// working directory.
fs::path absoluteEnv(const char* name)
{
    const char* v = std::getenv(name);
    if (v && *v == '/')
        return fs::path(v);
    return {};
}

} // namespace

fs::path dataHome()
{
    const fs::path p = absoluteEnv("XDG_DATA_HOME");
    return p.empty() ? kit::folders().homeFolder() / ".local" / "share" : p;
}

fs::path configHome()
{
    const fs::path p = absoluteEnv("XDG_CONFIG_HOME");
    return p.empty() ? kit::folders().homeFolder() / ".config" : p;
}

WriteResult writeIfChanged(const fs::path& file, const std::string& content)
{
    WriteResult r;
    {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == content) {
                r.ok = true;
                return r;
            }
        }
    }
    std::error_code ec;
    // An error here needs no check of its own: if the folder is missing, open() below fails and
    // the result stays not ok.
    fs::create_directories(file.parent_path(), ec);
    std::random_device rd;
    // The temporary file lies in the target's own folder because rename works only within one file
    // system. The process id and a random number keep writers apart, and O_EXCL refuses a name
    // already in use.
    const fs::path temp = file.parent_path() / ("." + file.filename().string() + "." + std::to_string(::getpid()) + "."
        + std::to_string(rd()));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return r;
    std::size_t done = 0;
    bool ok = true;
    // write may take fewer bytes than asked: if the first call takes 4096 of 10000, the next
    // starts at byte 4096 with 5904 left. An interrupted call is repeated; any other failure ends
    // the loop.
    while (ok && done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (!(n < 0 && errno == EINTR))
            ok = false;
    }
    // fchmod is needed because the umask may have narrowed the mode given to open(). fsync comes
    // before the rename so that the new name does not appear before its content has been written
    // out.
    ok = ok && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is released even after an
    // earlier failure.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        return r;
    }
    r.ok = true;
    r.changed = true;
    return r;
}

std::optional<fs::path> findTool(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // Empty and relative entries are passed over: with /a::/b the loop looks in /a, skips the
    // empty middle part and looks in /b.
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && dir.front() == '/') {
            const fs::path candidate = fs::path(dir) / name;
            struct stat st {};
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return std::nullopt;
}

int spawn(const fs::path& program, const std::vector<std::string>& args, const std::vector<std::string>* environment)
{
    // argv points into these strings, so the vector must be complete before the first pointer is
    // taken; a later insertion could move them.
    std::vector<std::string> owned;
    owned.push_back(program.string());
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : owned)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envOwned;
    std::vector<char*> envp;
    if (environment) {
        envOwned = *environment;
        for (auto& e : envOwned)
            envp.push_back(e.data());
        envp.push_back(nullptr);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A child inherits blocked signals, and ignored ones stay ignored through exec. The empty mask
    // and the reset of SIGPIPE and SIGCHLD undo what this process may have set.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(),
                                 environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return rc == 0 ? static_cast<int>(pid) : 0;
}

RunResult run(const fs::path& program, const std::vector<std::string>& args, int waitMs)
{
    RunResult r;
    const pid_t pid = spawn(program, args, nullptr);
    if (pid <= 0)
        return r;
    r.started = true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        int status = 0;
        // The child is checked before the clock, so a wait of 0 still notices one that has already
        // ended. A child ended by a signal reports 128, whichever signal it was.
        const pid_t w = ::waitpid(pid, &status, WNOHANG);
        if (w == pid) {
            r.finished = true;
            r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            return r;
        }
        if (w < 0 && errno != EINTR)
            return r;
        if (std::chrono::steady_clock::now() >= end)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return r;
}

} // namespace kit::desktop
