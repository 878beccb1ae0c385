#pragma once
// Code pages at the kit's edges. Every text inside the program is Windows-1252.

#include "kit/tools/RWCString.h"

#include <string>
#include <string_view>

namespace kit {

// Unicode code point of a Windows-1252 byte. The five bytes the code page leaves undefined map to the
// C1 control of the same value, so every byte round-trips.
char32_t cp1252ToUnicode(unsigned char byte);
// The Windows-1252 byte of a code point, or -1 when it has none.
int unicodeToCp1252(char32_t cp);

std::string toUtf8(const RWCString& text);
std::string toUtf8(std::string_view ansiBytes);
// A character outside Windows-1252 becomes "?" and sets *lossless to false.
RWCString fromUtf8(std::string_view utf8, bool* lossless = nullptr);

// ISO 8859-1 (Latin-1): the Windows-1252 characters that ISO 8859-1 lacks (0x80-0x9F, control
// characters there) become their nearest ISO 8859-1 form: dashes "-", curly quotes straight, "…"
// three dots, "€" "EUR", "Š" "S", "™" "TM", "•" the middle dot; the five undefined bytes a blank.
// Every other byte is the same character in both code pages and stays.
RWCString cp1252ToLatin1(const RWCString& text);

// OEM conversions (OEM = code page 850) and SIE files (code page 437).
RWCString oemToAnsi(const RWCString& oem);
RWCString ansiToOem(const RWCString& ansi);
RWCString cp437ToAnsi(const RWCString& text);

} // namespace kit
