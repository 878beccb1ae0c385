#pragma once
// Passwords of the settings. They never live in the registry table, exports, return files or logs.
// Backend: the desktop's Secret Service where a session bus offers it and libsecret is installed
// (module libvt_secret.so); otherwise, and always when VELTORAN_SECRET_STORE is "file", the file
// <data folder>/secrets (mode 0600, written atomically, refused when its mode or owner is wrong).

#include "kit/tools/RWCString.h"

#include <optional>

namespace kit {

class SecretStore {
public:
    static std::optional<RWCString> get(const RWCString& name);
    static bool set(const RWCString& name, const RWCString& value);
    static bool remove(const RWCString& name);
    // Removes the secret of that name and every one whose name continues it with "\" (the secrets of
    // a registry key and the keys below it). False when the store cannot be read or written;
    // *removedAny tells whether one was there.
    static bool removeBranch(const RWCString& name, bool* removedAny = nullptr);
};

// The one list of secret settings: true when a registry key path names one of them (its last
// components are a secret setting's "section\key", compared case-insensitively).
bool isSecretKey(const RWCString& keyPath);

} // namespace kit
