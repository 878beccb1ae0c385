#pragma once
// Helpers shared by the kit's file, registry and log sources.

#include "kit/tools/CodePage.h"
#include "kit/tools/RWCString.h"
#include "kit/win/Paths.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kit::detail {

// Records errno (or the given value) as the reason of the last failure of this thread.
void setError(int errnoValue);
void setError();
int getLastError();
// True (with a log line and EACCES recorded) when the path lies in the program folder.
bool refuseWrite(const std::filesystem::path& path);
// The names of a folder readable in Windows-1252, each as its text and as the system gives it, in
// no set order: through the table a case-folded lookup keeps of the folder, so one listing serves
// both. False when the folder cannot be read.
bool folderNames(const std::filesystem::path& folder, std::vector<std::pair<RWCString, std::string>>& names);

} // namespace kit::detail
