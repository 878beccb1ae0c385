#pragma once
// The settings source of kit::Regional for the program: the user's values stored in the registry
// under the current user (kit\intl\sDecimal, kit\intl\sThousand, kit\intl\sCurrency), and for
// separators not stored there the desktop's number locale.

#include "kit/tools/Regional.h"

#include <optional>

namespace kit {

struct NumberSeparators {
    char decimal = ',';
    char thousands = ' ';
};

// The separators of the desktop's number locale: the first of LC_ALL, LC_NUMERIC and LANG that is
// set names it (read afresh at every call). None for the C or POSIX locale, an unknown name, or
// separators outside Windows-1252. No-break spaces count as blanks.
std::optional<NumberSeparators> desktopNumberSeparators();

// The source described above; a stored empty value counts as not stored.
Regional::Source registryRegionalSource();

// Installs that source as kit::Regional's and reads the settings with it.
void installRegistryRegionalSource();

} // namespace kit
