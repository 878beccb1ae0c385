#pragma once
// Shared by the exchange tests: a temporary program folder and files, and a gateway that answers the
// readers' error boxes with OK and keeps what they said.

#include "kit/tools/CodePage.h"
#include "kit/tools/RWCString.h"
#include "kit/ui/testing/ScriptedAnswerer.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <random>
#include <vector>

namespace exchange::testing {

inline std::filesystem::path freshFolder(const char* tag)
{
    static std::atomic<int> n{0};
    static const unsigned run = std::random_device{}();
    auto dir = std::filesystem::temp_directory_path() /
               ("vt-exchange-" + std::string(tag) + "-" + std::to_string(run) + "-" + std::to_string(n++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A program folder and a work folder of their own, and the error boxes of the readers answered OK.
class ReaderTest : public ::testing::Test {
protected:
    ReaderTest() : program_(freshFolder("prog")), env_(program_) { answers_.answerUnscriptedBoxes(kit::mb::IdOk); }
    ~ReaderTest() override { std::filesystem::remove_all(program_); }

    // Writes the bytes as a file of the work folder; its path text.
    RWCString file(const std::string& name, std::string_view bytes)
    {
        return RWCString(env_.writeFile("work/" + name, bytes).string());
    }
    // A field-map file in the program folder: count, grow step, entries (as many as given).
    void mapFile(const std::string& name, std::uint32_t count, std::uint32_t step, const std::vector<std::int32_t>& entries)
    {
        std::string bytes;
        auto put = [&bytes](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        put(count);
        put(step);
        for (std::int32_t e : entries)
            put(static_cast<std::uint32_t>(e));
        std::ofstream(program_ / name, std::ios::binary) << bytes;
    }
    // A map with the given (code, entry) pairs, count = highest code + 1.
    void sparseMap(const std::string& name, std::initializer_list<std::pair<int, std::int32_t>> pairs)
    {
        int top = -1;
        for (auto& p : pairs)
            top = std::max(top, p.first);
        std::vector<std::int32_t> entries(static_cast<std::size_t>(top + 1), 0);
        for (auto& p : pairs)
            entries[static_cast<std::size_t>(p.first)] = p.second;
        mapFile(name, static_cast<std::uint32_t>(entries.size()), 10, entries);
    }

    // The texts of the error boxes shown so far, in UTF-8.
    std::vector<std::string> messages() const { return answers_.questionTexts(); }

    std::filesystem::path program_;
    kit::testing::TempEnvironment env_;
    kit::testing::ScriptedAnswerer answers_;
};

inline std::string utf8(const RWCString& t) { return kit::toUtf8(t); }

// Whether a file of the test data is there; a missing one fails with its name.
inline ::testing::AssertionResult present(const std::string& path)
{
    if (std::filesystem::is_regular_file(path))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the test file " << path << " is missing";
}

} // namespace exchange::testing
