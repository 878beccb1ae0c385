#pragma once
// Kulrix's command line: "/W <window>" names the window that receives the result, "/T <text>" adds
// " - <text>" to the title and "/V" pastes the clipboard at start. Options start with "/" or "-" and
// are known by their second character in either case; the line is read only when it holds at least
// two arguments.

#include "kit/tools/RWCString.h"
#include "kit/ui/Events.h"

#include <vector>

namespace kulrix {

struct CommandLine {
    kit::WindowId target = 0;     // 0: none
    RWCString title = "Kulrix";
    bool paste = false;
};

// The arguments without the program's name.
CommandLine parseCommandLine(const std::vector<RWCString>& args);

} // namespace kulrix
