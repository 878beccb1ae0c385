/*
 * Returns each text byte for byte as given, applying no table.
 */
#include "kit/tools/CodePage.h"

namespace kit {

RWCString oemToAnsi(const RWCString& oem) { return oem; }
RWCString ansiToOem(const RWCString& ansi) { return ansi; }
RWCString cp437ToAnsi(const RWCString& text) { return text; }

} // namespace kit
