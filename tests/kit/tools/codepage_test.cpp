#include "kit/tools/CodePage.h"

#include <gtest/gtest.h>

#include <set>

namespace {
unsigned char byteOf(const RWCString& t) { return static_cast<unsigned char>(t[0]); }
RWCString one(int b) { return RWCString(1, static_cast<char>(b)); }
} // namespace

// Every OEM byte whose character exists in Windows-1252 survives OEM -> ANSI -> OEM, and every ANSI
// byte that exists in code page 850 survives ANSI -> OEM -> ANSI. Bytes without a counterpart get
// the best fit, never a byte that claims to be another letter.
TEST(CodePage, Oem850RoundTripsEveryByteItShares)
{
    // Code page 850 bytes without a Windows-1252 character: shades, blocks, box drawing, dotless i,
    // double low line.
    const std::set<int> notShared = {0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB9, 0xBA, 0xBB, 0xBC, 0xBF, 0xC0,
                                     0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD,
                                     0xCE, 0xD5, 0xD9, 0xDA, 0xDB, 0xDC, 0xDF, 0xF2, 0xFE};
    for (int b = 0; b < 256; ++b) {
        const RWCString ansi = kit::oemToAnsi(one(b));
        ASSERT_EQ(ansi.length(), 1u);
        if (b < 0x80)
            EXPECT_EQ(byteOf(ansi), b);
        else if (!notShared.count(b))
            EXPECT_EQ(byteOf(kit::ansiToOem(ansi)), b) << "OEM byte " << b;
        else
            EXPECT_NE(byteOf(kit::ansiToOem(ansi)), b) << "OEM byte " << b;
    }
    for (int a = 0xA0; a < 256; ++a) // code page 850 holds every Latin-1 character
        EXPECT_EQ(byteOf(kit::oemToAnsi(kit::ansiToOem(one(a)))), a) << "ANSI byte " << a;
    for (int a = 0x80; a < 0xA0; ++a) // none of Windows-1252's extra characters, except the florin
        EXPECT_EQ(byteOf(kit::oemToAnsi(kit::ansiToOem(one(a)))) == a, a == 0x83) << "ANSI byte " << a;
}

TEST(CodePage, SwedishLettersShareTheirCodesIn437And850)
{
    const RWCString oem("\x86\x84\x94\x8F\x8E\x99\x82");
    EXPECT_EQ(kit::oemToAnsi(oem), RWCString("åäöÅÄÖé"));
    EXPECT_EQ(kit::cp437ToAnsi(oem), RWCString("åäöÅÄÖé"));
    EXPECT_EQ(kit::ansiToOem("Räkenskapsår ÅÄÖ"), RWCString("R\x84kenskaps\x86r \x8F\x8E\x99"));
}

TEST(CodePage, BestFitForCharactersTheOtherSideLacks)
{
    // Box drawing of a DOS listing becomes plain ASCII lines.
    EXPECT_EQ(kit::cp437ToAnsi("\xDA\xC4\xBF\xB3\xC0\xCD\xD9\xBA\xCE"), RWCString("+-+|+-+|+"));
    EXPECT_EQ(kit::oemToAnsi("\xB0\xDB\xFE"), RWCString("???"));
    // Code page 437 has Greek where 850 has accented capitals.
    EXPECT_EQ(kit::cp437ToAnsi("\xE0\xE1\xE6"), RWCString("?ßµ"));
    EXPECT_EQ(kit::oemToAnsi("\xB5\xE1"), RWCString("Áß"));
    // ANSI quotes and dashes have no OEM code.
    EXPECT_EQ(kit::ansiToOem("\x93" "a\x94 \x96 \x80"), RWCString("\"a\" - ?"));
}

// Windows-1252's characters outside ISO 8859-1 become printable ISO 8859-1 text; everything else stays.
TEST(CodePage, Latin1HasEveryCharacterOfWindows1252InItsNearestForm)
{
    for (int b = 0; b < 256; ++b) {
        const RWCString latin1 = kit::cp1252ToLatin1(one(b));
        if (b < 0x80 || b >= 0xA0) {
            EXPECT_EQ(latin1, one(b)) << b;
            continue;
        }
        ASSERT_FALSE(latin1.isNull()) << b;
        for (std::size_t i = 0; i < latin1.length(); ++i) {
            const unsigned char c = static_cast<unsigned char>(latin1[i]);
            EXPECT_TRUE((c >= 0x20 && c < 0x7F) || c >= 0xA0) << "byte " << b << " gives " << int(c);
        }
    }
    // Literals are in the program's Windows-1252.
    EXPECT_EQ(kit::cp1252ToLatin1("Ek – Berg — “Å” ‘ö’ … 5 € ™"), RWCString("Ek - Berg - \"Å\" 'ö' ... 5 EUR TM"));
}
