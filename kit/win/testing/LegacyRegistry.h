#pragma once
// A settings table as an installation left it before passwords moved to the secret store: writes
// the text straight into the key's row of the registry file, past the routing of secret keys.

#include "kit/tools/RWCString.h"
#include "kit/win/Registry.h"

#include <optional>

namespace kit::testing {

// True when the row of the key (created when missing) holds the plain text.
bool writeLegacyPlainValue(RegRoot root, const RWCString& keyPath, const RWCString& value);
// The plain text of the key's row, or nothing when the row holds none.
std::optional<RWCString> readLegacyPlainValue(RegRoot root, const RWCString& keyPath);

} // namespace kit::testing
