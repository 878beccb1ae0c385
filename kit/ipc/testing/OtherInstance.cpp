/*
 * Forks a child that serves an endpoint, while the parent polls runningInstances() every few
 * milliseconds until the child's pid turns up. If that takes over five seconds, running() stays
 * false, but the child still has to be ended by kill() or the destructor.
 */
#include "kit/ipc/testing/OtherInstance.h"

#include "kit/ipc/Ipc.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace kit::ipc::testing {

OtherInstance::OtherInstance(const RWCString& className, const RWCString& programKey)
{
    pid_ = ::fork();
    if (pid_ == 0) {
        Hello h;
        h.className = className;
        h.programKey = programKey;
        h.title = "Annan instans";
        StoreMark mark(className);
        Endpoint ep;
        // _exit skips the exit handlers and unflushed stdio buffers that fork copied from the
        // parent.
        if (!ep.open(h))
            ::_exit(10);
        // Serves until killed; a parent that vanished ends it too.
        for (int i = 0; i < 6000 && ::getppid() != 1; ++i)
            pump(10);
        ::_exit(0);
    }
    if (pid_ < 0)
        return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        const std::vector<std::uint32_t> pids = runningInstances(className);
        if (std::find(pids.begin(), pids.end(), pid()) != pids.end()) {
            running_ = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

OtherInstance::~OtherInstance()
{
    kill();
}

void OtherInstance::kill()
{
    if (pid_ <= 0)
        return;
    ::kill(static_cast<pid_t>(pid_), SIGKILL);
    ::waitpid(static_cast<pid_t>(pid_), nullptr, 0);
    // Lets a second call, such as the destructor's, return early instead of signalling a pid the
    // system may have given to another process.
    pid_ = -1;
    running_ = false;
}

} // namespace kit::ipc::testing
