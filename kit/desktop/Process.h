#pragma once
// A child program of the family: started from an argument vector (posix_spawn, never a shell), only
// when it is a regular executable of the program folder or of a family program's registered install
// folder, with extra environment entries (the session token of kit/ipc). The child is reaped in the
// background, so isRunning() stays true exactly while it runs.

#include "kit/tools/RWCString.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kit {

class Process {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    // None when the program may not be started or the start failed. `env` adds to (or replaces in)
    // this process's environment.
    static std::optional<Process> start(const RWCString& program, const std::vector<RWCString>& args,
                                        const Environment& env = {});

    int pid() const;
    bool isRunning() const;
    // Waits until the child has an IPC endpoint of the class that answers, at most timeoutMs; false
    // when it did not come in time or the child ended.
    bool waitReady(const RWCString& className, int timeoutMs) const;
    // Asks the child's endpoint of the class to close; when it refuses, cannot be asked or is still
    // running after graceMs, it is sent SIGTERM. True when the child has ended or was signalled.
    bool requestClose(const RWCString& className, int graceMs = 5000) const;

    struct State;

private:
    explicit Process(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

} // namespace kit
