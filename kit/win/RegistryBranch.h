#pragma once
// Whole branches of the registry store at once, for the settings file: one transaction and one
// prepared statement each, where the single-key operations of Registry.h take one per key.

#include "kit/win/Registry.h"

#include <optional>
#include <utility>
#include <vector>

namespace kit {

struct RegistryLeaf {
    RWCString path;                 // as Registry::leafKeys gives it
    std::optional<RWCString> value; // none for a key without a value, and for a secret key
};

// Every key without sub-keys at or below the key, depth first in creation order (Registry::leafKeys),
// with its value.
std::vector<RegistryLeaf> registryLeafValues(RegRoot root, const RWCString& keyPath);

// Stores each value as Registry::setValue does (keys made as needed, secret keys to the secret
// store), all in one transaction; per value whether it was stored.
std::vector<bool> setRegistryValues(RegRoot root, const std::vector<std::pair<RWCString, RWCString>>& values);

} // namespace kit
