#pragma once
// The registry store: one SQLite database (VELTORAN_REGISTRY, else
// $XDG_CONFIG_HOME/veltoran/registry.sqlite, mode 0600) shared by every program of the family.
//
// A key path is key names separated by backslashes, relative to a root; one trailing backslash (and any
// empty component) is ignored. Names match case-insensitively under Windows-1252 folding and keep the
// spelling they were created with. Every key has one value, a text of any length, or none. Every
// operation is its own transaction (WAL, 5 s busy timeout), so programs see each other's writes at
// once and simultaneous writers lose nothing. Keys named as secrets (SecretStore.h) never reach the
// table: their values go to the secret store.

#include "kit/tools/RWCString.h"

#include <optional>
#include <cstdint>
#include <vector>

namespace kit {

enum class RegRoot { currentUser = 1, classes = 2 };

class Registry {
public:
    // The key's value; none when the key is missing or has no value.
    static std::optional<RWCString> getValue(RegRoot root, const RWCString& keyPath);
    // Creates the key and its parents as needed; false when the store cannot be written.
    static bool setValue(RegRoot root, const RWCString& keyPath, const RWCString& value);
    static bool createKey(RegRoot root, const RWCString& keyPath);
    // The empty path is the root itself, which always exists.
    static bool keyExists(RegRoot root, const RWCString& keyPath);
    // Names of the direct sub-keys in creation order.
    static std::vector<RWCString> subKeys(RegRoot root, const RWCString& keyPath);
    // Full paths of every key without sub-keys at or below the key, depth first; the given path is
    // kept as written (without its trailing backslash), the names below as created.
    static std::vector<RWCString> leafKeys(RegRoot root, const RWCString& keyPath);
    // The key, its values and everything below it, secrets included. False when there was nothing to
    // delete or something could not be deleted.
    static bool deleteKey(RegRoot root, const RWCString& keyPath);

    // Closes the connection (it reopens on the next call); tests and resetCaches() use it.
    static void close();

    // Differs from an earlier answer whenever the store may have changed since: a write of this
    // process, a connection opened anew, or a commit by another program. Readers that keep what they
    // read compare it.
    static std::uint64_t changeStamp();
};

// While one lives, a key read again by the same thread is answered with what the store gave the
// first time (a recalculation of the return reads the same settings many times over). Any write,
// creation or deletion of the process forgets what was read; another program's writes are seen by
// the reads after the thread's outermost scope ends. Scopes nest; another thread's reads go to the
// store as always. Spans one computation, never a question to the user.
class RegistryReadScope {
public:
    RegistryReadScope();
    ~RegistryReadScope();
    RegistryReadScope(const RegistryReadScope&) = delete;
    RegistryReadScope& operator=(const RegistryReadScope&) = delete;

private:
    bool active_ = false;
};

// While one lives, every write of the process to the registry joins one transaction, committed
// (with a single disk sync) when the outermost batch ends; each operation inside stays atomic by
// itself. Other programs wait for the store meanwhile, so a batch spans a few writes in a row, never
// a question to the user. Other threads' calls wait for the batch to end.
class RegistryBatch {
public:
    RegistryBatch();
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;

private:
    void* connection_ = nullptr; // the connection whose transaction this batch opened, if it did
};

} // namespace kit
