/*
 * Answers requests for regional settings by key, first from the user's registry values, then, for
 * the two separators, from the locale named in the environment. The installed source is a function
 * that repeats these lookups at each request and keeps no result itself. The locale name passes
 * through QLocale and ends as two single-byte characters or nothing.
 */
#include "kit/win/RegionalSettings.h"

#include "kit/tools/CodePage.h"
#include "kit/win/Registry.h"

#include <QLocale>
#include <QString>

#include <cstdlib>
#include <cstring>

namespace kit {
namespace {

// The locale name that rules numbers, as the C library picks it; empty when none is set.
QString numericLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset: LC_ALL="" with LANG=de_DE.UTF-8 gives de_DE.UTF-8.
        if (value && *value)
            return QString::fromLocal8Bit(value);
    }
    return QString();
}

// The Windows-1252 character of a separator; blanks for the no-break spaces locales group with.
std::optional<char> separatorChar(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const char32_t cp = text.toUcs4().value(0);
    // U+202F has no Windows-1252 byte, so without this case a locale grouping with it would yield
    // no separators.
    if (cp == 0x00A0 || cp == 0x202F)
        return ' ';
    const int byte = unicodeToCp1252(cp);
    if (byte < 0)
        return std::nullopt;
    return static_cast<char>(byte);
}

} // namespace

std::optional<NumberSeparators> desktopNumberSeparators()
{
    const QString name = numericLocaleName();
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX") || name.startsWith(QLatin1String("C.")))
        return std::nullopt;
    const QLocale locale(name);
    // QLocale falls back to the C locale for a name it does not know.
    if (locale.language() == QLocale::C)
        return std::nullopt;
    const std::optional<char> decimal = separatorChar(locale.decimalPoint());
    const std::optional<char> thousands = separatorChar(locale.groupSeparator());
    // Both or neither: one unmappable separator discards the pair.
    if (!decimal || !thousands)
        return std::nullopt;
    return NumberSeparators{*decimal, *thousands};
}

Regional::Source registryRegionalSource()
{
    return [](const char* key) -> RWCString {
        if (auto stored = Registry::getValue(RegRoot::currentUser, RWCString("kit\\intl\\") + key);
            stored && !stored->isNull())
            return *stored;
        const bool decimal = std::strcmp(key, "sDecimal") == 0;
        // Other keys, such as sCurrency, end here without asking the desktop.
        if (!decimal && std::strcmp(key, "sThousand") != 0)
            return RWCString();
        const std::optional<NumberSeparators> desktop = desktopNumberSeparators();
        if (!desktop)
            return RWCString();
        return RWCString(1, decimal ? desktop->decimal : desktop->thousands);
    };
}

void installRegistryRegionalSource() { Regional::setSource(registryRegionalSource()); }

} // namespace kit
