#include "core/NumberUtil.h"

#include "kit/tools/Regional.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class NumberUtilTest : public ::testing::Test {
protected:
    void useSeparators(char decimal, char thousands)
    {
        kit::RegionalValues v;
        v.decimal = decimal;
        v.thousands = thousands;
        kit::Regional::set(v);
    }
    void SetUp() override { useSeparators(',', ' '); }
    void TearDown() override { kit::Regional::set(kit::RegionalValues{}); }
};

TEST_F(NumberUtilTest, DoubleToStringDropsTrailingZeros)
{
    struct Case { double v; int zero; const char* expected; };
    const Case cases[] = {
        {0.0, 0, ""}, {0.0, 1, "0"}, {-0.0, 0, ""}, {0.1, 0, "0.1"}, {1234.5678901, 0, "1234.56789"},
        {1234.5, 0, "1234.5"}, {100, 0, "100"}, {-0.25, 0, "-0.25"}, {0.0000004, 0, "0"},
        {1e20, 0, "100000000000000000000"}, {-12, 1, "-12"}, {0.0000006, 0, "0.000001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doubleToString(c.v, c.zero), RWCString(c.expected)) << c.v;
}

TEST_F(NumberUtilTest, IntToStringAndFormatFixed)
{
    EXPECT_EQ(intToString(INT_MIN), RWCString("-2147483648"));
    EXPECT_EQ(intToString(0), RWCString("0"));
    EXPECT_EQ(intToString(-5), RWCString("-5"));

    struct Case { double v; int decimals; const char* expected; };
    const Case cases[] = {
        {2.678, 2, "2.67"}, {1234.9, 0, "1234"}, {0.05, 3, "0.050"}, {-1.5, 1, "-1.5"},
        {0.999, 2, "0.99"}, {5, 0, "5"}, {0, 2, "0.00"}, {-0.25, 1, "-0.2"},
        {1.9999999999999, 2, "2.00"}, // rounded at the twelfth decimal, then cut
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFixed(c.v, c.decimals), RWCString(c.expected)) << c.v << " / " << c.decimals;
}

TEST_F(NumberUtilTest, ParsersReadTheLeadingNumberLikeAtolAtof)
{
    struct Case { const char* text; int asLong; double asDouble; };
    const Case cases[] = {
        {"1 234", 1234, 1234}, {"12,5", 12, 12}, {"abc", 0, 0}, {"7kr", 7, 7}, {"", 0, 0},
        {"1.5e2", 1, 150}, {" -3.25 ", -3, -3.25}, {"3,25", 3, 3}, {"+42", 42, 42}, {"-", 0, 0},
        {".5", 0, 0.5}, {"1e", 1, 1}, {"inf", 0, 0}, {"nan", 0, 0}, {"0x10", 0, 0},
        {"\t8", 8, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stringToLong(c.text), c.asLong) << c.text;
        EXPECT_DOUBLE_EQ(stringToDouble(c.text), c.asDouble) << c.text;
    }
    EXPECT_EQ(stringToLong("99999999999"), INT_MAX);
    EXPECT_EQ(stringToLong("-99999999999"), INT_MIN);
}

TEST_F(NumberUtilTest, TextsDoNotFollowTheProcessLocale)
{
    // A GUI library may switch the C locale to the user's; stored numbers must keep the full stop.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "sv_SE.UTF-8")) {
        // Not generated on this machine: made from the system's locale sources into a folder of the test's.
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vt-locale-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const std::string made = (folder / "sv_SE.UTF-8").string();
        ASSERT_TRUE(std::system(("localedef -i sv_SE -f UTF-8 '" + made + "' >/dev/null 2>&1").c_str()) == 0
                    || std::filesystem::exists(made))
            << "localedef could not make sv_SE.UTF-8 from /usr/share/i18n/locales/sv_SE (package locales)";
        ::setenv("LOCPATH", folder.c_str(), 1);
        const bool set = std::setlocale(LC_NUMERIC, "sv_SE.UTF-8") != nullptr;
        ::unsetenv("LOCPATH");
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        ASSERT_TRUE(set) << "sv_SE.UTF-8 made by localedef could not be set";
    }
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
    EXPECT_EQ(doubleToString(1234.5, 0), RWCString("1234.5"));
    EXPECT_EQ(formatFixed(2.5, 1), RWCString("2.5"));
    EXPECT_DOUBLE_EQ(stringToDouble("2.5"), 2.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(NumberUtilTest, FormatAmountWithSwedishSeparators)
{
    struct Case { const char* text; int keep; const char* expected; };
    const Case cases[] = {
        {"1234567.5", 0, "1 234 567,50"}, {"1234", 0, "1 234"}, {"1234", 1, "1 234,00"},
        {"-0.5", 0, "-0,50"}, {"12", 0, "12"}, {"1000000", 0, "1 000 000"}, {"999.999", 0, "999,99"},
        {".5", 0, "0,50"}, {"-1234.10", 1, "-1 234,10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatAmount(c.text, c.keep), RWCString(c.expected)) << c.text;
}

TEST_F(NumberUtilTest, FormatAmountAndDecimalPointWithEnglishSeparators)
{
    useSeparators('.', ',');
    EXPECT_EQ(getDecimalSeparator(), '.');
    EXPECT_EQ(pointToDecimalSeparator("1.5"), RWCString("1.5"));
    EXPECT_EQ(formatAmount("1234567.5", 0), RWCString("1,234,567.50"));
    EXPECT_EQ(formatAmount("1234", 0), RWCString("1,234"));

    useSeparators(',', ' ');
    EXPECT_EQ(pointToDecimalSeparator("1.5"), RWCString("1,5"));
}

TEST_F(NumberUtilTest, PercentCommaAmountsAndGrouping)
{
    EXPECT_EQ(percentText("31.5", 0), RWCString("31.5%"));
    EXPECT_EQ(percentText("", 1), RWCString("0%"));
    EXPECT_EQ(percentText("", 0), RWCString());

    EXPECT_EQ(formatCommaAmount("1234,00"), RWCString("1 234"));
    EXPECT_EQ(formatCommaAmount("1234,50"), RWCString("1234,50"));
    EXPECT_EQ(formatCommaAmount(",00"), RWCString(",00"));

    struct Case { const char* text; int keep; int zero; const char* expected; };
    const Case cases[] = {
        {"1234", 0, 0, "1 234"}, {"1234567890", 0, 0, "1 234 567 890"}, {"12345678901", 0, 0, "12345678901"},
        {"123", 1, 0, "123,00"}, {"-1234,5", 0, 0, "-1 234,50"}, {"1 234.75", 0, 0, "1 234,75"},
        {"1234,00", 0, 0, "1 234"}, {"1234,00", 1, 0, "1 234,00"}, {"", 0, 1, "0"}, {"", 0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(groupDigits(c.text, c.keep, c.zero), RWCString(c.expected)) << c.text;
}

} // namespace
