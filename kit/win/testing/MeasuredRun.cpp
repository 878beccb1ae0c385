#include "kit/win/testing/MeasuredRun.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kit::testing {

namespace {

// The peak resident memory of a process's own image (VmHWM), in KiB; 0 when not readable. The
// system's count of a child's peak (ru_maxrss) is useless here: it also holds the peak of the image
// the child was started from, the whole benchmark program.
std::int64_t peakOfImage(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atoll(line.c_str() + 6);
    return 0;
}

} // namespace

MeasuredRun runMeasured(const std::vector<std::string>& argv, double timeoutSeconds)
{
    MeasuredRun run;
    if (argv.empty())
        return run;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The child is traced so that it stops once at its start and once at its end, when its memory
    // still exists and its peak can be read; it runs freely in between.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0)
            ::dup2(null, 1);
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }

    // A watcher kills a program that outlives the timeout; the waits below then reap it.
    std::mutex m;
    std::condition_variable cv;
    bool finished = false;
    std::thread watcher;
    if (timeoutSeconds > 0)
        watcher = std::thread([&] {
            std::unique_lock lock(m);
            if (!cv.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] { return finished; }))
                ::kill(pid, SIGKILL);
        });

    int status = 0;
    struct rusage usage {};
    bool started = false;
    for (;;) {
        const pid_t done = ::wait4(pid, &status, 0, &usage);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (!WIFSTOPPED(status))
            break;
        int signal = 0;
        if (!started && WSTOPSIG(status) == SIGTRAP) {
            // Stopped after its exec: from here on only its end stops it.
            started = true;
            ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
        } else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            run.peakKb = peakOfImage(pid);
            std::lock_guard lock(m);
            finished = true;   // ending: no more killing (its id stays its own until reaped below)
            cv.notify_one();
        } else {
            signal = WSTOPSIG(status);   // the program's own signal, handed on
        }
        ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (watcher.joinable()) {
        {
            std::lock_guard lock(m);
            finished = true;
        }
        cv.notify_one();
        watcher.join();
    }
    if (WIFEXITED(status) && started) {
        run.exitCode = WEXITSTATUS(status);
        run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return run;
}

std::string selfExecutable()
{
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

OneProcessor::OneProcessor()
{
    cpu_set_t former;
    const int cpu = ::sched_getcpu();
    if (cpu < 0 || ::sched_getaffinity(0, sizeof former, &former) != 0)
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    if (::sched_setaffinity(0, sizeof one, &one) != 0)
        return;
    former_.assign(reinterpret_cast<const unsigned char*>(&former),
                   reinterpret_cast<const unsigned char*>(&former) + sizeof former);
    number_ = cpu;
}

OneProcessor::~OneProcessor()
{
    if (number_ >= 0)
        ::sched_setaffinity(0, former_.size(), reinterpret_cast<const cpu_set_t*>(former_.data()));
}

} // namespace kit::testing
