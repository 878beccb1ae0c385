/*
 * Forks a child that runs a program with its output appended to a log. The parent feeds it the
 * input, if given, and returns its pid, or -1 when pipe or fork fails. A failed exec shows only as
 * exit status 127, and reaping is left to the caller.
 */
#include "kit/win/testing/Spawn.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace kit::testing {

pid_t spawnLogged(const std::vector<std::string>& args, const std::string& log, const SpawnOptions& options)
{
    int in[2] = {-1, -1};
    if (options.input && ::pipe(in) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid != 0) {
        if (options.input) {
            ::close(in[0]);
            if (pid > 0) {
                const std::string& text = *options.input;
                std::size_t done = 0;
                // A write may take only part of the text; closing the pipe afterwards gives the
                // child its end of input.
                while (done < text.size()) {
                    const ssize_t n = ::write(in[1], text.data() + done, text.size() - done);
                    if (n <= 0)
                        break;
                    done += static_cast<std::size_t>(n);
                }
            }
            ::close(in[1]);
        }
        return pid;
    }
    if (options.input) {
        ::dup2(in[0], 0);
        ::close(in[0]);
        ::close(in[1]);
    }
    // Opened before the account changes, so with the caller's rights.
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd >= 0) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
    }
    // Group first: once the user is an unprivileged one, setgid would be refused.
    if (options.account && (::setgid(options.account->pw_gid) != 0 || ::setuid(options.account->pw_uid) != 0))
        ::_exit(127);
    for (const std::string& e : options.environment)
        ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

} // namespace kit::testing
