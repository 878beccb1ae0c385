/*
 * Checks the table that turns a five-digit postal code into the name of a town: what load()
 * accepts, what lookup() answers for codes it lacks, and that the shipped file is well formed. The
 * fixture writes small files byte by byte, since the texts are in a single-byte Swedish character
 * set and line ends matter. A lookup that finds nothing gives an empty string, also before a table
 * is loaded and after release().
 */
#include "kit/datecalc/PostalTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class PostalTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name in the folder name keeps the tests of one run apart.
        dir_ = std::filesystem::temp_directory_path() /
               ("vt_postal_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    RWCString write(const std::string& bytes)
    {
        const auto p = dir_ / "postnr00.dta";
        // The unnamed stream is closed at the end of the statement, so the bytes are on disk
        // before the path is returned. Binary mode keeps \r\n and \n as given.
        std::ofstream(p, std::ios::binary) << bytes;
        return RWCString(p.string());
    }

    std::filesystem::path dir_;
};

TEST_F(PostalTableTest, LooksUpFiveDigitCodesInUpperCase)
{
    kit::PostalTable t;
    // Out of order, a CR LF line, a lower-case name with Swedish letters and junk lines.
    ASSERT_EQ(t.load(write("99999;SISTA ORTEN\n10000;EXEMPELSTAD\r\n12345;\xe5" "by \xf6stra\nbad line\n1234;KORT\n")),
              kit::PostalTable::Loaded);
    // Five lines, three entries: the line without a semicolon and the four-digit code are passed
    // over without making the load fail.
    EXPECT_EQ(t.size(), 3u);
    EXPECT_EQ(t.lookup("10000"), RWCString("EXEMPELSTAD"));
    // The literals are split after \xe5 and \xc5 because a following b or B would be read as one
    // more hex digit.
    EXPECT_EQ(t.lookup("12345"), RWCString("\xc5" "BY \xd6STRA"));
    EXPECT_EQ(t.lookup("99999"), RWCString("SISTA ORTEN"));
    EXPECT_EQ(t.lookup("10001"), RWCString());
    EXPECT_EQ(t.lookup("1234"), RWCString());
    EXPECT_EQ(t.lookup("123 45"), RWCString());
    t.release();
    EXPECT_EQ(t.lookup("10000"), RWCString());
}

TEST_F(PostalTableTest, MissingFileOrFolderAnswersTwo)
{
    kit::PostalTable t;
    EXPECT_EQ(t.load(RWCString((dir_ / "nothing.dta").string())), kit::PostalTable::NotFound);
    // A folder can exist and still not be a table, and gets the same answer as a missing file.
    EXPECT_EQ(t.load(RWCString(dir_.string())), kit::PostalTable::NotFound);
    EXPECT_EQ(t.lookup("10000"), RWCString());
}

TEST(PostalTable, ShippedSampleTableLoadsInCodeOrder)
{
    kit::PostalTable t;
    ASSERT_EQ(t.load(std::filesystem::path(VT_BIN_DIR) / "postnr00.dta"), kit::PostalTable::Loaded);
    EXPECT_GT(t.size(), 0u);
    EXPECT_EQ(t.lookup("10005"), RWCString("EXEMPELSTAD"));
    EXPECT_EQ(t.lookup("23450"), RWCString("\xc5STRAND EXEMPEL"));

    // The lookup relies on the file's order: every line must follow the one before.
    std::ifstream in(std::filesystem::path(VT_BIN_DIR) / "postnr00.dta", std::ios::binary);
    // previous starts empty, so the first line must not be empty. The strict comparison also rules
    // out a line that occurs twice.
    std::string line, previous;
    while (std::getline(in, line)) {
        EXPECT_EQ(line.find('\r'), std::string::npos);
        EXPECT_LT(previous, line);
        previous = line;
    }
}

TEST(UpperCaseAnsi, SwedishAndAccentedLetters)
{
    EXPECT_EQ(kit::upperCaseAnsi("\xe5\xe4\xf6 abc \xe9\xfc 1;"), RWCString("\xc5\xc4\xd6 ABC \xc9\xdc 1;"));
    // Both codes lie close to letters that do change. Taking 0x20 from F7, as for the letters
    // around it, would turn the division sign into a multiplication sign.
    EXPECT_EQ(kit::upperCaseAnsi("\xf7\xdf"), RWCString("\xf7\xdf")); // division sign and sharp s stay
}

} // namespace
