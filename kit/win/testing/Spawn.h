#pragma once
// Test support: starting a test's own server program.

#include <string>
#include <sys/types.h>
#include <vector>

struct passwd;

namespace kit::testing {

struct SpawnOptions {
    const passwd* account = nullptr;       // run as this account when given
    std::vector<std::string> environment;  // "NAME=value" added to the inherited environment
    const std::string* input = nullptr;    // written to the program's standard input, which is then closed
};

// Starts the program (args[0] a full path) with its standard output and errors appended to `log`;
// its pid, or -1.
pid_t spawnLogged(const std::vector<std::string>& args, const std::string& log, const SpawnOptions& options = {});

} // namespace kit::testing
