#pragma once
// Benchmark support: runs a program as a whole process, directly (no shell between), and measures
// its wall time and its peak resident memory, so that readers can be timed side by side with a
// reference tool such as `wc -l`.

#include <cstdint>
#include <string>
#include <vector>

namespace kit::testing {

struct MeasuredRun {
    int exitCode = -1;       // -1 when it could not be started or did not exit normally
    double seconds = 0;      // wall time from start to exit
    double cpuSeconds = 0;   // user and system time of the process (less shaken by other load)
    std::int64_t peakKb = 0; // peak resident memory of the process, in KiB
};

// argv[0] is looked up in PATH when it holds no "/". The program's output goes to /dev/null.
MeasuredRun runMeasured(const std::vector<std::string>& argv);

// The running executable's own path (to start it again as a child).
std::string selfExecutable();

} // namespace kit::testing
