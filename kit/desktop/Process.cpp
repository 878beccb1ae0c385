/*
 * Starts a child program, follows its life and finds or closes it through its IPC endpoint.
 * start() checks path, arguments and environment before anything is spawned, then gives the pid to
 * a detached thread whose waitpid sets the shared ended flag. isRunning() reads that flag, and
 * waitReady() and requestClose() match IPC peers to the child by process id.
 */
#include "kit/desktop/Process.h"

#include "kit/desktop/System.h"
#include "kit/ipc/Ipc.h"
#include "kit/tools/CodePage.h"
#include "kit/win/Log.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kit {

// Shared by the copies of a Process and the reaper thread: pid is set before that thread starts
// and only read afterwards, while ended is atomic because it crosses threads.
struct Process::State {
    pid_t pid = 0;
    std::atomic<bool> ended{false};
};

namespace {

using Clock = std::chrono::steady_clock;

bool hasControl(std::string_view s)
{
    for (unsigned char c : s)
        if (c < 32 || c == 127)
            return true;
    return false;
}

} // namespace

std::optional<Process> Process::start(const RWCString& program, const std::vector<RWCString>& args,
                                      const Environment& env)
{
    const auto path = kit::desktop::startablePath(program);
    if (!path)
        return std::nullopt;
    std::vector<std::string> arguments;
    for (const RWCString& a : args) {
        if (hasControl(a.view()))
            return std::nullopt;
        arguments.push_back(kit::toUtf8(a));
    }
    // This process's environment with the given entries replaced or added.
    std::vector<std::string> entries;
    // An inherited entry is dropped when a given name is followed directly by '=': for the name
    // AB, AB=1 is replaced, while ABC=1 stays because its third character is C.
    for (char** e = environ; e && *e; ++e) {
        const std::string_view entry(*e);
        bool replaced = false;
        for (const auto& [name, value] : env)
            if (entry.size() > name.size() && entry.substr(0, name.size()) == name && entry[name.size()] == '=')
                replaced = true;
        if (!replaced)
            entries.emplace_back(entry);
    }
    for (const auto& [name, value] : env) {
        if (name.empty() || name.find('=') != std::string::npos || hasControl(name) || hasControl(value))
            return std::nullopt;
        entries.push_back(name + "=" + value);
    }
    const int pid = kit::desktop::spawn(*path, arguments, &entries);
    if (pid <= 0) {
        kit::log("process: " + kit::fromUtf8(path->string()) + " could not be started");
        return std::nullopt;
    }
    auto state = std::make_shared<State>();
    state->pid = pid;
    // The reaper holds the state, so the flag outlives every Process that copied it.
    std::thread([state] {
        int status = 0;
        // A wait interrupted by a signal is repeated; any other result, an error included, leaves
        // the loop and marks the child as ended.
        while (::waitpid(state->pid, &status, 0) < 0 && errno == EINTR) {
        }
        state->ended = true;
    }).detach();
    return Process(state);
}

int Process::pid() const { return state_ ? static_cast<int>(state_->pid) : 0; }

bool Process::isRunning() const { return state_ && !state_->ended; }

bool Process::waitReady(const RWCString& className, int timeoutMs) const
{
    // A negative timeout counts as 0, which still allows one look at the peers, as the deadline is
    // tested after the search.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        if (!isRunning())
            return false;
        for (const auto& p : kit::ipc::findPeers(className))
            if (static_cast<int>(p.hello().pid) == pid())
                return true;
        if (Clock::now() >= deadline)
            return false;
        // Our own endpoints keep being served while we wait.
        kit::ipc::pump(10);
    }
}

bool Process::requestClose(const RWCString& className, int graceMs) const
{
    if (!isRunning())
        return true;
    bool accepted = false;
    for (auto& p : kit::ipc::findPeers(className))
        if (static_cast<int>(p.hello().pid) == pid())
            accepted = p.requestClose();
    // Without a matching peer or after a refusal the grace period is skipped and SIGTERM follows
    // at once.
    if (accepted) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(graceMs, 0));
        while (isRunning() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (isRunning())
        return ::kill(state_->pid, SIGTERM) == 0;
    return true;
}

} // namespace kit
