#pragma once
// The user's regional number settings: decimal and thousands separators (first character only) and
// the currency symbol. Swedish by default: "," decimal, a blank between thousands, "kr" after the
// amount. Read once, at first use, from a settings source (the program installs the one of
// kit/win/RegionalSettings.h: the registry keys kit\intl\sDecimal, kit\intl\sThousand,
// kit\intl\sCurrency, then the desktop locale); reload() reads again.

#include "kit/tools/RWCString.h"

#include <functional>

namespace kit {

struct RegionalValues {
    char decimal = ',';
    char thousands = ' ';
    RWCString currency = "kr";
    bool currencyAfter = true;
};

class Regional {
public:
    // A source gives the stored text of a key ("sDecimal", "sThousand", "sCurrency"), or an empty
    // text when none is stored (the default then holds).
    using Source = std::function<RWCString(const char* key)>;

    // The current settings, loaded at first use.
    static const RegionalValues& current();
    static char decimalSeparator() { return current().decimal; }
    static char thousandsSeparator() { return current().thousands; }
    static RWCString currencySymbol() { return current().currency; }

    // Installs the source (empty function: defaults only) and reloads.
    static void setSource(Source source);
    // Reads the settings again from the source.
    static void reload();
    // Fixes the settings (tests); they hold until the next reload() or setSource().
    static void set(const RegionalValues& values);
};

} // namespace kit
