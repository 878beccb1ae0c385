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
    std::int64_t peakKb = 0; // peak resident memory of the process's own image, in KiB
};

// argv[0] is looked up in PATH when it holds no "/"; it is started directly (no shell), and its
// output goes to /dev/null. With a
// timeout (seconds, 0 = none) a program still running then is killed and counts as failed.
MeasuredRun runMeasured(const std::vector<std::string>& argv, double timeoutSeconds = 0);

// The running executable's own path (to start it again as a child).
std::string selfExecutable();

// While it lives, this process and the children it starts run on the one processor it was on when
// made: the processors of a shared machine run at different speeds, so a program and its reference
// compare like with like only on the same one. The former set is given back at the end.
class OneProcessor {
public:
    OneProcessor();
    ~OneProcessor();
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;
    // The processor's number; -1 when it could not be chosen (the runs then go anywhere).
    int number() const { return number_; }

private:
    int number_ = -1;
    std::vector<unsigned char> former_;
};

} // namespace kit::testing
