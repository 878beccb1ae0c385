#pragma once
// Helpers shared by the kit's file, registry and log sources.

#include "kit/tools/CodePage.h"
#include "kit/tools/RWCString.h"
#include "kit/win/Paths.h"

#include <filesystem>

namespace kit::detail {

// Records errno (or the given value) as the reason of the last failure of this thread.
void setError(int errnoValue);
void setError();
int getLastError();
// True (with a log line and EACCES recorded) when the path lies in the program folder.
bool refuseWrite(const std::filesystem::path& path);

} // namespace kit::detail
