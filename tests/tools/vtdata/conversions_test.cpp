#include "tools/vtdata/ConversionCompiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

TEST(ConversionCompiler, WritesEveryTableAndReportsBadLines)
{
    std::random_device rd;
    const fs::path root = fs::temp_directory_path() / ("vt-cnv-" + std::to_string(rd()));
    const fs::path src = root / "conversion";
    const fs::path out = root / "bin";
    fs::create_directories(src);
    std::ofstream(src / "20064.cnv.txt") << "yearchange 1\n# moved\n590000135 590000232 copy\n";
    std::ofstream(src / "readme.txt") << "not a table\n";

    std::ostringstream err;
    EXPECT_EQ(vtdata::runConversions(src.string(), out.string(), err), 0) << err.str();
    std::ifstream in(out / "20064.cnv", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Header (4 numbers, 3 empty texts), count 1, one new "Ci" entry.
    ASSERT_EQ(bytes.size(), 28u + 4u + 1u + 4u + 4u + 3u + 12u);
    EXPECT_EQ(bytes[0], '\1');
    EXPECT_EQ(bytes.substr(41, 3), std::string("Ci\0", 3));
    EXPECT_FALSE(fs::exists(out / "readme"));

    std::ofstream(src / "20073.cnv.txt") << "yearchange 0\n1 2 shift\n";
    std::ostringstream err2;
    EXPECT_EQ(vtdata::runConversions(src.string(), out.string(), err2), 1);
    EXPECT_NE(err2.str().find("20073.cnv.txt: line 2"), std::string::npos) << err2.str();

    // No folder: nothing ships, nothing fails.
    std::ostringstream err3;
    EXPECT_EQ(vtdata::runConversions((root / "none").string(), out.string(), err3), 0);
    fs::remove_all(root);
}
