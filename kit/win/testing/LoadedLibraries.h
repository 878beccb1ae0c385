#pragma once
// Test support: whether this process has a shared library mapped, by a part of its file name
// ("libpq.so", "libvt_cups.so"), for checking that a module loads with its first use only.

#include <string>

namespace kit::testing {

bool libraryMapped(const std::string& namePart);

} // namespace kit::testing
