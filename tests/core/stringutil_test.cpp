#include "core/StringUtil.h"

#include "kit/tools/Lists.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CompareSwedish, OrderCaseAndPrefix)
{
    struct Case { const char* a; const char* b; int expected; };
    const Case cases[] = {
        {"ab", "abc", -1}, {"abc", "ab", 1}, {"", "", 0}, {"", "a", -1}, {"a", "", 1},
        {"Ö", "z", 1}, {"å", "Ä", -1}, {"ä", "Ö", -1}, {"Å", "å", 0}, {"a", "A", 0},
        {"Ängelholm", "Zürich", 1},    // Ä after Z
        {"é", "A", -1},                // other non-ASCII letters before ASCII
        {"Öland", "Ölands", -1}, {"ÖSTRA", "östra", 0}, {"Åby", "Äby", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compareSwedish(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(StringUtil, TrimPadAndFitTouchOnlyTheSpace)
{
    EXPECT_EQ(trimLeft("  a b "), RWCString("a b "));
    EXPECT_EQ(trimRight("  a b "), RWCString("  a b"));
    EXPECT_EQ(removeSpaces(" 1 234 "), RWCString("1234"));
    EXPECT_TRUE(isBlank("   "));
    EXPECT_TRUE(isBlank(""));
    EXPECT_FALSE(isBlank(" \t "));
    EXPECT_FALSE(isBlank("\xa0"));
    EXPECT_EQ(trimLeft("\ta"), RWCString("\ta"));
    EXPECT_EQ(trimRight("a\xa0"), RWCString("a\xa0"));

    EXPECT_EQ(padLeft("123", 5), RWCString("  123"));
    EXPECT_EQ(padLeftZero("7", 2), RWCString("07"));
    EXPECT_EQ(padLeft("abcde", 3), RWCString("abcde"));
    EXPECT_EQ(padRight("ab", 4), RWCString("ab  "));
    EXPECT_EQ(padLeft("ab", -1), RWCString("ab"));
    EXPECT_EQ(fitWidth("abcdef", 3), RWCString("abc"));
    EXPECT_EQ(fitWidth("ab", 4), RWCString("ab  "));
    EXPECT_EQ(blanks(3), RWCString("   "));

    EXPECT_EQ(dropFirstChar(""), RWCString());
    EXPECT_EQ(dropLastChar(""), RWCString());
    EXPECT_EQ(dropFirstChar("abc"), RWCString("bc"));
    EXPECT_EQ(dropLastChar("abc"), RWCString("ab"));

    const RWCString original = "  x  ";
    (void)trimLeft(original);
    (void)padRight(original, 9);
    EXPECT_EQ(original, RWCString("  x  ")); // arguments are never changed
}

TEST(StringUtil, SubStringBounds)
{
    EXPECT_EQ(subString("20061231", 4, 5), RWCString("12"));
    EXPECT_EQ(subString("abc", 1, 3), RWCString());
    EXPECT_EQ(subString("abc", -1, 1), RWCString());
    EXPECT_EQ(subString("abc", 2, 1), RWCString());
    EXPECT_EQ(subString("abc", 0, 2), RWCString("abc"));
}

TEST(StringUtil, SplitAtBlankForWrapping)
{
    RWCString head = "keep", tail = "keep";
    splitAtBlank("", 3, head, tail);
    EXPECT_EQ(head, RWCString("keep"));
    EXPECT_EQ(tail, RWCString("keep"));

    struct Case { const char* text; int pos; const char* head; const char* tail; };
    const Case cases[] = {
        {"one two   three", 6, "one ", "two   three"},
        {"one two   three", 8, "one two  ", "three"},
        {"one two", 3, "one ", "two"},
        {"one two", 99, "one ", "two"},     // beyond the end: from the last character
        {"abcdef", 3, "a", "bcdef"},        // no blank: cut after index 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitAtBlank(c.text, c.pos, head, tail), RWCString(c.text));
        EXPECT_EQ(head, RWCString(c.head)) << c.text << " @" << c.pos;
        EXPECT_EQ(tail, RWCString(c.tail)) << c.text << " @" << c.pos;
    }
}

TEST(StringUtil, CaseAndCharacters)
{
    EXPECT_EQ(toUpperSwedish("åäö abc"), RWCString("ÅÄÖ ABC"));
    EXPECT_EQ(toLowerSwedish("ÅÄÖ ABC É"), RWCString("åäö abc É"));
    EXPECT_EQ(toUpperSwedishChar(static_cast<signed char>('\xe5')), static_cast<signed char>('\xc5'));
    EXPECT_EQ(toUpperSwedishChar(0xE5), 0xC5);
    EXPECT_EQ(toLowerSwedishChar('Q'), 'q');
    EXPECT_EQ(isIdentifierChar(static_cast<signed char>('\xe5')), 0);
    EXPECT_EQ(isIdentifierChar('_'), '_');
    EXPECT_EQ(isIdentifierChar('7'), '7');
    EXPECT_NE(isDigitChar('0'), 0);
    EXPECT_EQ(isDigitChar('a'), 0);

    EXPECT_EQ(findChar("a,b,c", ',', 1), 1u);
    EXPECT_EQ(findChar("a,b,c", ',', 0), 3u);
    EXPECT_EQ(findChar("abc", ',', 1), RW_NPOS);
    EXPECT_EQ(findSubString("abcabc", "ca"), 2u);
    EXPECT_EQ(findSubString("abc", "x"), RW_NPOS);
    EXPECT_EQ(spanExcluding("abc;def", ";,"), 3u);
    EXPECT_EQ(commaToPoint("1,5,0"), RWCString("1.5.0"));
    EXPECT_EQ(replaceChar("a-b-c", '-', '+'), RWCString("a+b+c"));
}

TEST(StringUtil, OemRoundTripOfSwedishLetters)
{
    const RWCString ansi = "Åsa Öberg äter";
    EXPECT_NE(ansiToOem(ansi), ansi);
    EXPECT_EQ(oemToAnsi(ansiToOem(ansi)), ansi);
}

std::vector<RWCString> contents(const CSortedStringList& l)
{
    std::vector<RWCString> out;
    for (RWCString* s : *l.list)
        out.push_back(*s);
    return out;
}

TEST(SortedStringList, OrdersByLengthThenText)
{
    CSortedStringList down;
    for (const char* s : {"b.cnv", "aa.cnv", "a.cnv"})
        down.insert(s, 1);
    EXPECT_EQ(contents(down), (std::vector<RWCString>{"aa.cnv", "b.cnv", "a.cnv"}));

    CSortedStringList up;
    for (const char* s : {"b.cnv", "aa.cnv", "a.cnv", "c.cnv"})
        up.insert(s, 0);
    EXPECT_EQ(contents(up), (std::vector<RWCString>{"a.cnv", "b.cnv", "c.cnv", "aa.cnv"}));

    CSortedStringList byText;
    for (const char* s : {"b", "aa", "c"})
        byText.insertByText(s, 1);
    EXPECT_EQ(contents(byText), (std::vector<RWCString>{"c", "b", "aa"}));

    byText.clear();
    EXPECT_EQ(byText.list, nullptr);
    byText.clear(); // a second clear does nothing
}

} // namespace
