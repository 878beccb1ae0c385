#pragma once
// Test support: every kit folder and store pointed at a fresh temporary folder.
//
//   TEST_F(MyTest, ...) with `class MyTest : public kit::testing::KitTest {};`, or
//   kit::testing::TempEnvironment env;  in any scope.
//
// The environment gets VELTORAN_REGISTRY, VELTORAN_DATA_DIR, XDG_CONFIG_HOME, XDG_DATA_HOME,
// XDG_RUNTIME_DIR, XDG_CACHE_HOME, HOME (so drive "c:" is inside the folder too),
// VELTORAN_SECRET_STORE=file and, when asked, VELTORAN_PROGRAM_DIR; LC_ALL, LC_NUMERIC and LANG are
// unset (no desktop number locale). The kit's caches are reset on entry and exit and the previous
// environment is restored. The folder is removed at the end.

#include "kit/tools/RWCString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit::testing {

class TempEnvironment {
public:
    TempEnvironment();
    // With a program folder of its own (for fixture folders of definition files and tables).
    explicit TempEnvironment(const std::filesystem::path& programFolder);
    TempEnvironment(const TempEnvironment&) = delete;
    TempEnvironment& operator=(const TempEnvironment&) = delete;
    ~TempEnvironment();

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path home() const { return root_ / "home"; }
    std::filesystem::path dataFolder() const { return root_ / "data" / "veltoran"; }
    std::filesystem::path registryFile() const { return root_ / "config" / "veltoran" / "registry.sqlite"; }
    std::filesystem::path runtimeParent() const { return root_ / "run"; }

    // Writes a file below the root (folders made as needed) and gives its OS path. Bypasses the kit, so
    // it may also fill a program folder given to the constructor.
    std::filesystem::path writeFile(const std::string& relative, std::string_view bytes) const;
    static std::string readFile(const std::filesystem::path& path);
    // The Windows-shaped text of an OS path (kit::pathText).
    static RWCString text(const std::filesystem::path& path);

private:
    void setUp(const std::filesystem::path* programFolder);
    std::filesystem::path root_;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_;
};

// A gtest fixture holding a TempEnvironment for the test's lifetime.
class KitTest : public ::testing::Test {
protected:
    TempEnvironment env;
};

// While it lives, no file this process writes may grow beyond `bytes` (a full disk for this process
// alone); a write beyond the limit fails instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long oldSoft_ = 0;
    unsigned long long oldHard_ = 0;
    void (*oldHandler_)(int) = nullptr;
};

// While it lives, one environment variable holds the value given (the old value comes back after).
// With PATH pointed at an empty folder, the desktop's tools (a mail program's hand-off) are missing.
class ScopedVariable {
public:
    ScopedVariable(const std::string& name, const std::string& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_, old_;
    bool had_ = false;
};

} // namespace kit::testing
