#pragma once
// Windows-shaped path texts ("c:\data\x.dk7", "\tmp\a\b") and the operating system's paths.
//
// resolve(text):
//  1. "\" and "/" both separate; doubled separators collapse; "." and ".." are applied.
//  2. A drive "x:" maps to the folder of the registry key "kit\drives\x" (current user); by default
//     "a:" is <data folder>/diskett and "c:" the home folder. Unmapped drives and "\\server\..." give
//     an empty path. A text starting with a separator is a path from the system's root; any other is
//     relative to the current folder.
//  3. Each component is looked up exactly first; a missing one matches a name in its folder that is
//     equal under Windows-1252 case folding (the first in byte order when several). A component that
//     matches nothing keeps its case, and so do all after it.
// pathText(path) goes back: a path under a drive's folder becomes "x:\..." (the deepest mapping
// wins), any other "\dir\...". A name outside Windows-1252 makes the text unusable.

#include "kit/tools/RWCString.h"

#include <filesystem>

namespace kit {

std::filesystem::path resolve(const RWCString& text);
RWCString pathText(const std::filesystem::path& path, bool* usable = nullptr);

// What a person reads and what the program keeps. displayPath gives the system's path of a path text
// ("c:\deklarationer\x.dk7" -> "/home/anna/Deklarationer/x.dk7", names in their case on disk);
// internalPath gives the path text of a path a person typed or a chooser gave ("/home/anna/x.dk7" ->
// "c:\x.dk7"). A path text passes internalPath unchanged in meaning. Texts naming no place (empty,
// a bare name, an unmapped drive, a name outside Windows-1252) come back as they are.
RWCString displayPath(const RWCString& text);
RWCString internalPath(const RWCString& text);

// Makes kit::BinFile (and every other user of kit::resolvePathText) open through resolve(). Done
// automatically when the kit starts; callable again at any time.
void installPathResolver();

// The folder a drive letter maps to; empty when the drive is not mapped.
std::filesystem::path driveFolder(char letter);

// Windows-1252 case folding (ASCII, the Latin-1 letters, Š Œ Ž Ÿ) to lower case.
char foldChar(char c);
RWCString foldCase(const RWCString& text);

// Windows wildcard match of one name: "*" any run, "?" one character, case-insensitive;
// "*.*" also matches names without a dot.
bool wildcardMatch(const RWCString& pattern, const RWCString& name);

} // namespace kit
