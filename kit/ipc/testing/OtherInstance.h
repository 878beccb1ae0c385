#pragma once
// Another running program for tests: a child process that marks the store under the class name
// (kit::ipc::StoreMark), opens an endpoint of the class and serves it until the object goes (the child is killed and reaped then), so the test process sees a live
// peer with a process id of its own.

#include "kit/tools/RWCString.h"

#include <cstdint>

namespace kit::ipc::testing {

class OtherInstance {
public:
    // Starts the child and waits until its endpoint answers (at most a few seconds).
    OtherInstance(const RWCString& className, const RWCString& programKey);
    ~OtherInstance();
    OtherInstance(const OtherInstance&) = delete;
    OtherInstance& operator=(const OtherInstance&) = delete;

    std::uint32_t pid() const { return static_cast<std::uint32_t>(pid_); }
    // Whether its endpoint answered.
    bool running() const { return running_; }
    // Ends it as a crash would: no clean-up of its own runs.
    void kill();

private:
    long pid_ = -1;
    bool running_ = false;
};

} // namespace kit::ipc::testing
