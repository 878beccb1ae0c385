/*
 * Checks that string literals and the UTF-8 conversions agree on Windows-1252, in both directions.
 */
#include "kit/tools/CodePage.h"
#include "kit/tools/RWCString.h"

#include <gtest/gtest.h>

// The project is compiled so that a Swedish literal is Windows-1252: one byte per letter.
TEST(Charset, SwedishLiteralIsOneBytePerLetter)
{
    const RWCString s = "ÅÄÖåäö";
    ASSERT_EQ(s.length(), 6u);
    EXPECT_EQ(static_cast<unsigned char>(s[0]), 0xC5);
    EXPECT_EQ(static_cast<unsigned char>(s[5]), 0xF6);
    EXPECT_EQ(kit::toUtf8(s), "\xC3\x85\xC3\x84\xC3\x96\xC3\xA5\xC3\xA4\xC3\xB6");
}

TEST(Charset, EveryByteRoundTripsThroughUtf8)
{
    for (int b = 1; b < 256; ++b) {
        const RWCString one(1, static_cast<char>(b));
        bool lossless = false;
        EXPECT_EQ(kit::fromUtf8(kit::toUtf8(one), &lossless), one) << b;
        EXPECT_TRUE(lossless) << b;
    }
    // Starts at the opposite of the expected value, so the call must set it. The euro sign has
    // byte 0x80; the Chinese character has none, becomes a question mark and makes the conversion
    // lossy.
    bool lossless = true;
    EXPECT_EQ(kit::fromUtf8("a\xE2\x82\xAC\xE4\xB8\xAD", &lossless), RWCString("a\x80?"));
    EXPECT_FALSE(lossless);
}
