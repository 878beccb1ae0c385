/*
 * Checks how number pictures turn values and typed text into shown text and back. A picture of #
 * and 0 places sets sign, integer places, decimals and grouping, while the separator characters
 * come from the shared regional settings. Doubles are rounded on output, and number texts are cut.
 * For input, one formatter filters a text, judges it and parses it to a plain point-decimal
 * string. The fixture resets the regional settings around each test, since they outlive the
 * formatter objects.
 */
#include "kit/tools/NumFormatter.h"
#include "kit/tools/Regional.h"

#include <gtest/gtest.h>

namespace {
class NumFormatter : public ::testing::Test {
protected:
    // The expected texts below hold only with the default separators, so the settings are put back
    // before each test rather than relying on what ran earlier.
    void SetUp() override { kit::Regional::set(kit::RegionalValues{}); } // Swedish
    // The settings are static and one test ends with a point as thousands separator; without this
    // reset that would leak into later tests.
    void TearDown() override { kit::Regional::set(kit::RegionalValues{}); }
};

// One row: format(value) under picture must give exactly shown, blanks and sign included.
struct PictureCase {
    const char* picture;
    double value;
    const char* shown;
};
} // namespace

// Every picture the program uses, with Swedish separators (decimal comma, blank between thousands).
TEST_F(NumFormatter, EveryPictureInUse)
{
    // In these pictures a 0 after the decimal point forces a digit and a # shows one only when
    // needed: 12 gives "12,00" with .00 but "12" with .##. The half-way rows use 1234.5, -2.5 and
    // 0.125, which a double holds exactly, so they are true ties; rounding half to even would give
    // 1234, -2 and 0,12 instead.
    const PictureCase cases[] = {
        // Form fields by type, with and without forced decimals.
        {"-###,###,###,###,###.00", 1234567.5, "1 234 567,50"},
        {"-###,###,###,###,###.00", -0.5, "-0,50"},
        {"-###,###,###,###,###.00", 12, "12,00"},
        {"-###,###,###,###,###.##", 12.5, "12,5"},
        {"-###,###,###,###,###.##", 12, "12"},
        {"-###,###,###,###,###.##", 1000.05, "1 000,05"},
        {"-###,###,###,###,###.#", 12.34, "12,3"},
        {"-###,###,###,###,###.0", 12, "12,0"},
        {"-###,###,###,###,###.####", 1.23456, "1,2346"},
        {"-###,###,###,###,###.0000", -1.5, "-1,5000"},
        {"-###,###,###,###,###", 1234.6, "1 235"},
        {"-###,###,###,###,###", -999999999999999.0, "-999 999 999 999 999"},
        // Short fields.
        {"#.00", 0.5, "0,50"},
        {"#.##", 0, "0"},
        {"#.0", 0, "0,0"},
        {"#.#", 7.26, "7,3"},
        {"#.000", 1.5, "1,500"},
        {"#.###", 1.5, "1,5"},
        {"#.0000", 2, "2,0000"},
        {"#.####", 0.0001, "0,0001"},
        {"##", 42, "42"},
        {"#", 7, "7"},
        {"###", 0.4, "0"},
        {"########", 20071231, "20071231"},
        // Dialog fields.
        {"###,###,###", 999999, "999 999"},
        {"###,###", 1000, "1 000"},
        {"##,###,###", 12345678, "12 345 678"},
        {"-###,###,###", -1000, "-1 000"},
        {"-##,###,###", 0, "0"},
        {"-#,###,###,###", -1234567890, "-1 234 567 890"},
        {"-##,###,###,###", 98765432101.0, "98 765 432 101"},
        {"-##", -5, "-5"},
        {"###.##", 12.25, "12,25"},
        {"###.##", 1234.5, "1234,5"}, // no thousands positions: no grouping, no digit lost
        {"##.##", 3.1, "3,1"},
        {"###.00", 25, "25,00"},
        // Several points and no comma: the last is the decimal point, the others group.
        {"###.###.###.##", 1234567.89, "1 234 567,89"},
        {"###.###.###.##", 1234567, "1 234 567"},
        {"-###.###.###.##", -1234.5, "-1 234,5"},
        // Rounding is half away from zero, never half to even.
        {"#", 1234.5, "1235"},
        {"-#", -2.5, "-3"},
        {"###.00", 0.125, "0,13"},
    };
    for (const PictureCase& c : cases)
        EXPECT_EQ(zNumFormatter(c.picture).format(c.value), c.shown) << c.picture << " " << c.value;
}

// integerDigits counts places before the decimal point, not separators: five groups of three give
// 15. In "###.###.###.##" the last point starts the decimals, leaving three groups and 9.
TEST_F(NumFormatter, PictureShape)
{
    const zNumFormatter amount("-###,###,###,###,###.00");
    EXPECT_TRUE(amount.allowsNegative());
    EXPECT_EQ(amount.integerDigits(), 15);
    EXPECT_EQ(amount.decimals(), 2);
    const zNumFormatter grouped("###.###.###.##");
    EXPECT_FALSE(grouped.allowsNegative());
    EXPECT_EQ(grouped.integerDigits(), 9);
    EXPECT_EQ(grouped.decimals(), 2);
    EXPECT_TRUE(grouped.groupsThousands());
    EXPECT_EQ(zNumFormatter("###.##").integerDigits(), 3);
    EXPECT_FALSE(zNumFormatter("###.##").groupsThousands());
}

// Plain number texts are cut, not rounded, and a missing integer part shows as zero.
TEST_F(NumFormatter, NumberTextIsCutNotRounded)
{
    // format would round 2.678 to "2,68"; the text path drops the last digit. It also removes
    // leading zeros, drops the sign of a zero, and treats text without a number as zero.
    const zNumFormatter amount("-###,###,###,###,###.00");
    EXPECT_EQ(amount.formatNumberText("2.678"), "2,67");
    EXPECT_EQ(amount.formatNumberText("-.5"), "-0,50");
    EXPECT_EQ(amount.formatNumberText("1234"), "1 234,00");
    EXPECT_EQ(amount.formatNumberText("-0"), "0,00");
    EXPECT_EQ(amount.formatNumberText("abc"), "0,00");
    EXPECT_EQ(amount.formatNumberText("007"), "7,00");
}

struct InputCase {
    const char* picture;
    const char* typed;
    const char* filtered;
    // Whether the typed text fits the picture as it stands; in these rows it is true exactly when
    // filter leaves the text unchanged.
    bool accepted;
    // parse result: point as decimal sign, no thousands separators, and the typed decimals kept.
    const char* plain;
};

TEST_F(NumFormatter, InputFilterCheckAndParse)
{
    const InputCase cases[] = {
        {"-###,###,###,###,###.00", "1 234,50", "1 234,50", true, "1234.50"},
        {"-###,###,###,###,###.00", "-12,5", "-12,5", true, "-12.5"},
        {"-###,###,###,###,###.00", "12.5", "12.5", true, "12.5"}, // a typed point is a decimal point
        {"###,###,###", "-5", "5", false, "-5"},                   // no sign allowed
        {"###,###,###", "1,5", "15", false, "1.5"},                // no decimals in the picture
        {"###.##", "12,345", "12,34", false, "12.345"},            // too many decimals
        {"##", "123", "12", false, "123"},                         // too many integer digits
        {"###.00", "7kr", "7", false, "7"},
        {"###.00", "abc", "", false, ""},
        {"###.00", "", "", true, ""},
        {"-##", "--5", "-5", false, "-5"},
        {"-##", "5-", "5", false, "5"},
        {"###.##", ",5", ",5", true, "0.5"},
    };
    for (const InputCase& c : cases) {
        const zNumFormatter f(c.picture);
        EXPECT_EQ(f.filter(c.typed), c.filtered) << c.picture << " '" << c.typed << "'";
        EXPECT_EQ(f.accepts(c.typed), c.accepted) << c.picture << " '" << c.typed << "'";
        // parse does not enforce the picture. With "###.##", "12,345" filters to "12,34" but
        // parses to "12.345", so a caller that needs the limits must filter or check first.
        EXPECT_EQ(f.parse(c.typed), c.plain) << c.picture << " '" << c.typed << "'";
    }
}

TEST_F(NumFormatter, UsesTheRegionalSeparators)
{
    kit::RegionalValues english;
    english.decimal = '.';
    english.thousands = ',';
    kit::Regional::set(english);
    const zNumFormatter amount("-###,###,###,###,###.00");
    EXPECT_EQ(amount.format(1234567.5), "1,234,567.50");
    EXPECT_EQ(amount.parse("1,234,567.50"), "1234567.50");
    EXPECT_TRUE(amount.accepts("1,234.5"));

    kit::RegionalValues dots;
    dots.decimal = ',';
    dots.thousands = '.';
    // The formatter built under the English settings is kept on purpose: its output changes with
    // the new settings, so separators are looked up at each call and not stored at construction.
    kit::Regional::set(dots);
    EXPECT_EQ(amount.format(1234.5), "1.234,50");
    // A point is a decimal sign in typed text only while it is not the thousands separator. Under
    // the default settings "12.5" parses to 12.5.
    EXPECT_EQ(amount.parse("1.234,50"), "1234.50"); // the point groups here
}
