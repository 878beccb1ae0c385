#pragma once
// kit/win's private table of the desktop's Secret Service (included only by kit/win sources). The
// module libvt_secret.so (kit/win/module) links libsecret and hands out the table, so libsecret and
// GLib load with the first password read or written, and only where they are installed.

#include <string>

namespace kit::secretservice {

// Each call answers 1 (done or found), 0 (nothing of that name) or -1 (the service did not answer).
struct Functions {
    int (*lookup)(const char* name, std::string& value);
    int (*store)(const char* name, const char* label, const char* value);
    int (*clear)(const char* name);
    // Clears the password of that name and of every name that continues it with "\".
    int (*clearBranch)(const char* name, int* removedAny);
};

inline constexpr const char* moduleFile = "libvt_secret.so";
inline constexpr const char* functionsSymbol = "vt_secret_functions";
inline constexpr int interfaceVersion = 1;
using FunctionsFn = const Functions* (*)(int version);

} // namespace kit::secretservice
