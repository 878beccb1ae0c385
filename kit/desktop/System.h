#pragma once
// What kit/desktop needs of the system: the user's freedesktop folders, files written only when their
// content changes, and programs run from an argument vector (never through a shell).

#include "kit/tools/RWCString.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kit::desktop {

// $XDG_DATA_HOME (when absolute), else ~/.local/share; $XDG_CONFIG_HOME, else ~/.config.
std::filesystem::path dataHome();
std::filesystem::path configHome();

struct WriteResult {
    bool ok = false;
    bool changed = false;
};
// Replaces the file atomically (mode 0644, folders made as needed) unless it already holds exactly
// this content.
WriteResult writeIfChanged(const std::filesystem::path& file, const std::string& content);

// The program's full path when it is a regular executable of the program folder or of a family
// program's registered install folder (Desktop.h's startProgram rule); none otherwise.
std::optional<std::filesystem::path> startablePath(const RWCString& program);

// A program of that name in PATH (an executable regular file).
std::optional<std::filesystem::path> findTool(const std::string& name);

// Starts argv[0] (a full path) with the arguments, standard input from /dev/null and signals at
// their defaults, in this process's environment or the one given ("NAME=value" entries); the
// child's process id, 0 when it could not start. The caller reaps it.
int spawn(const std::filesystem::path& program, const std::vector<std::string>& args,
          const std::vector<std::string>* environment);

struct RunResult {
    bool started = false;
    bool finished = false; // within the wait; else it goes on and is reaped in the background
    int exitCode = -1;
};
// Starts argv[0] (a full path) with the arguments, standard input from /dev/null, and waits up to
// waitMs for it to end.
RunResult run(const std::filesystem::path& program, const std::vector<std::string>& args, int waitMs);

} // namespace kit::desktop
