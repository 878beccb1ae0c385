/*
 * Checks how style values or bar values are packed with a text into one string and read back. The
 * first character tells the forms apart: a style mark, a blank for a bar record, or a hash sign. A
 * styled string has to pass through stripStyleMark before it is parsed, because the parser expects
 * the blank that follows the mark. The tests also pin what happens to output arguments when the
 * input does not fit.
 */
#include "core/FieldText.h"

#include <gtest/gtest.h>

namespace {

// Collects the outputs of one parse. The starting values differ from what a parse produces, so a
// test can tell an untouched output from one that was reset to 0 or emptied.
struct Styled {
    RWCString font = "unset", placement = "unset", text = "unset";
    int v[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    void parse(const RWCString& t)
    {
        // The seventh number comes before the placement and the eighth after it, following the
        // order of the parts in the text.
        parseStyledText(t, font, v[0], v[1], v[2], v[3], v[4], v[5], v[6], placement, v[7], text);
    }
};

TEST(FieldText, StyledTextRoundTrip)
{
    const RWCString styled = makeStyledText("Arial", 120, 14221311, 0, 700, 0, 0, 0, "leftUpper", 0, "");
    // The separator is written even after the last number when the text is empty.
    EXPECT_EQ(styled, RWCString("\xa4 Arial##120##14221311##0##700##0##0##0##leftUpper##0##"));
    EXPECT_TRUE(hasStyleMark(styled));
    // A styled text has the same kind as a plain one, so only hasStyleMark tells those two apart.
    EXPECT_EQ(getTextMarkKind(styled), 0);

    RWCString body = "unchanged";
    // Only the mark goes; the blank after it must stay for the parse to accept the body.
    stripStyleMark(styled, body);
    Styled s;
    s.parse(body);
    EXPECT_EQ(s.font, RWCString("Arial"));
    const int expected[8] = {120, 14221311, 0, 700, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(s.v[i], expected[i]) << i;
    EXPECT_EQ(s.placement, RWCString("leftUpper"));
    EXPECT_EQ(s.text, RWCString());

    Styled t;
    stripStyleMark(makeStyledText("Times New Roman", 100, 1, 2, 400, 4, 1, 255, "rightDown", 2, "Summa kr"), body);
    t.parse(body);
    EXPECT_EQ(t.font, RWCString("Times New Roman"));
    EXPECT_EQ(t.v[6], 255);
    EXPECT_EQ(t.placement, RWCString("rightDown"));
    EXPECT_EQ(t.v[7], 2);
    EXPECT_EQ(t.text, RWCString("Summa kr"));
}

TEST(FieldText, EmptyMiddlePartShiftsTheRest)
{
    // The tokenizer skips the empty font name, so every later part moves up one place.
    Styled s;
    RWCString body;
    stripStyleMark(makeStyledText("", 120, 5, 0, 700, 0, 0, 0, "leftUp", 1, "x"), body);
    s.parse(body);
    // The parts left are 120, 5, 0, 700, 0, 0, 0, leftUp, 1 and x: ten for eleven places. Words
    // that land in a number place read as 0, and nothing is left for the text.
    EXPECT_EQ(s.font, RWCString("120"));
    EXPECT_EQ(s.v[0], 5);
    EXPECT_EQ(s.v[6], 0); // took "leftUp"
    EXPECT_EQ(s.placement, RWCString("1"));
    EXPECT_EQ(s.v[7], 0); // took "x"
    EXPECT_EQ(s.text, RWCString());
}

TEST(FieldText, ParseNeedsALeadingBlank)
{
    Styled s;
    s.parse("Arial##120");
    // Without the leading blank the numbers are reset to 0 but the texts keep their old values.
    EXPECT_EQ(s.font, RWCString("unset"));
    for (int v : s.v)
        EXPECT_EQ(v, 0);
    s.parse("   ");
    EXPECT_EQ(s.font, RWCString("unset"));
}

TEST(FieldText, BarRecordRoundTrip)
{
    const RWCString bar = makeBarText(2, 255, 1234.5, 0.25, 14221311u, 0, "Skatt");
    // The leading blank is part of the record: it is what gives kind 1.
    EXPECT_EQ(bar, RWCString(" 2 255 1234.5 0.25 14221311 0 Skatt"));
    EXPECT_EQ(getTextMarkKind(bar), 1);
    EXPECT_FALSE(hasStyleMark(bar));

    int direction = -1, value2 = -1;
    double value = -1, share = -1, share2 = -1;
    unsigned value3 = 7;
    RWCString label = "unset";
    parseBarText(bar, direction, value2, value, share, value3, share2, label);
    EXPECT_EQ(direction, 2);
    EXPECT_EQ(value2, 255);
    EXPECT_DOUBLE_EQ(value, 1234.5);
    EXPECT_DOUBLE_EQ(share, 0.25);
    EXPECT_EQ(value3, 14221311u);
    EXPECT_DOUBLE_EQ(share2, 0);
    EXPECT_EQ(label, RWCString("Skatt"));

    // A plain text that begins with a blank reads as a bar without direction.
    parseBarText(" Hej du", direction, value2, value, share, value3, share2, label);
    // The words are read as numbers, which gives 0 for both and leaves nothing for the label.
    EXPECT_EQ(direction, 0);
    EXPECT_EQ(value2, 0);
    EXPECT_EQ(label, RWCString());

    // Blanks only: nothing is read, everything stays reset.
    label = "unset";
    parseBarText("    ", direction, value2, value, share, value3, share2, label);
    EXPECT_EQ(direction, 0);
    EXPECT_EQ(value3, 0u);
    EXPECT_EQ(label, RWCString("unset"));
    EXPECT_FALSE(hasStyleMark("    "));
}

TEST(FieldText, MarksAndKinds)
{
    EXPECT_EQ(addHashMark("Obs"), RWCString("#Obs"));
    // The letter x is no hex digit, so the escape ends after a4 and the literal has two
    // characters.
    EXPECT_EQ(addStyleMark("x"), RWCString("\xa4x"));
    EXPECT_EQ(getTextMarkKind("#Obs"), 2);
    EXPECT_EQ(getTextMarkKind(""), 0);
    EXPECT_EQ(getTextMarkKind("Obs"), 0);
    EXPECT_FALSE(hasStyleMark(""));

    RWCString out = "unchanged";
    stripHashMark("#Obs", out);
    EXPECT_EQ(out, RWCString("Obs"));
    out = "unchanged";
    stripHashMark("Obs", out);
    // Without the mark the output is not written at all, so a caller has to give it a value first.
    EXPECT_EQ(out, RWCString("unchanged"));
    stripStyleMark("plain", out);
    EXPECT_EQ(out, RWCString("unchanged"));
}

} // namespace
