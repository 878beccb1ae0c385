#pragma once
// Test support: the end of a test's own process (a death-test child). std::_Exit runs no destructor,
// so the folders of every TempEnvironment still alive, and the ones given, are removed first.

#include <filesystem>
#include <initializer_list>

namespace kit::testing {

[[noreturn]] void exitProcess(int code, std::initializer_list<std::filesystem::path> alsoRemove = {});

} // namespace kit::testing
