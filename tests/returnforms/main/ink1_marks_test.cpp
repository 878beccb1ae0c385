/*
 * Checks how INK1 strikes out a pre-printed amount that the user has replaced. The marking
 * compares a pre-printed field with the user's own, for example 20 with 21, writes a line of
 * dashes to a third field and stores a style, with face and strike-out code, in front of the
 * pre-printed text. The page's fontFace supplies that face, so it is set before the marking runs.
 */
#include "returnforms/main/INK1.h"

#include "returnforms/testing/ReturnData.h"
#include "core/FieldText.h"

#include <gtest/gtest.h>

using ink1::p1;
using ink1::p2;

namespace {

class Ink1MarksTest : public ::testing::Test {
protected:
    returntest::ReturnData r;
    // The style stored with a pre-printed value: its face and its style code (4 = struck out).
    struct Style {
        RWCString face;
        // Stays -1 when the field has no value or no style, which keeps that apart from code 0,
        // styled but not struck out.
        int code = -1;
    };
    Style style(int fieldId)
    {
        Style st;
        const CFieldValue* v = r.form().findValue(fieldId, 1);
        if (!v || !hasStyleMark(v->text))
            return st;
        RWCString body, placement, rest;
        stripStyleMark(v->text, body);
        int size, value2, flags1, weight, flags3, charset, rule;
        parseStyledText(body, st.face, size, value2, flags1, weight, st.code, flags3, charset, placement, rule, rest);
        return st;
    }
    int styleCode(int fieldId) { return style(fieldId).code; }
    C1 page{&r.list(), ink1::Page1, 1};
};

TEST_F(Ink1MarksTest, SupersededPrePrintedValues)
{
    struct Case {
        const char* name;
        double pre, own;
        bool explicitZero;
        bool struck;
        double ownAfter;
    };
    // An empty own field also reads as 0, so the explicit zero flag is what makes 0 a correction
    // of 250000. An own amount equal to the pre-printed one corrects nothing and is removed.
    const Case cases[] = {
        {"changed", 250000, 260000, false, true, 260000},
        {"explicit zero counts as changed", 250000, 0, true, true, 0},
        {"equal: own removed", 250000, 250000, false, false, 0},
        {"no pre-printed value", 0, 10000, false, false, 10000},
    };
    page.fontFace = "Arial";
    for (const Case& c : cases) {
        r.set(p1(20), c.pre);
        r.set(p1(21), c.own);
        r.form().setExplicitZeroOfInstance(p1(21), 1, c.explicitZero ? 1 : 0);
        page.markCorrectedPage1();
        EXPECT_EQ(r.str(p1(320)), c.struck ? "     ---------------" : "") << c.name;
        EXPECT_EQ(styleCode(p1(20)), c.struck ? 4 : 0) << c.name;
        // The style is stored in the same text as the amount, which must still read as the same
        // number.
        EXPECT_DOUBLE_EQ(r.get(p1(20)), c.pre) << c.name;
        EXPECT_DOUBLE_EQ(r.get(p1(21)), c.ownAfter) << c.name;
    }
    r.settings->setInt("utskrift\\kortOverStrykning", 1);
    r.set(p1(20), 250000);
    r.set(p1(21), 1);
    page.markCorrectedPage1();
    EXPECT_EQ(r.str(p1(320)), "----------");
}

TEST_F(Ink1MarksTest, LeavingAPageMarksBothWithTheScreenFont)
{
    r.settings->setString("typsnitt\\font\\grundfontBlanketterBildskarm", "Skärmfont");
    r.settings->setString("typsnitt\\font\\grundfontBlanketter", "Utskriftsfont");
    r.set(p2(120), 1000);
    r.set(p2(121), 2000);
    r.set(p1(10), 5);
    r.set(p1(11), 6);
    C1_2 second(&r.list(), ink1::Page2, 1);
    second.recalculate();
    EXPECT_EQ(second.fontFace, "Utskriftsfont");
    // Leaving switches from the print font to the screen font before it marks, and the page 2
    // object marks page 1 as well.
    EXPECT_EQ(second.leavingPage(), 0);
    EXPECT_EQ(second.fontFace, "Skärmfont");
    EXPECT_EQ(r.str(p2(320)), "     ---------------");
    EXPECT_EQ(r.str(p1(310)), "     ---------------");
    EXPECT_EQ(style(p1(10)).face, "Skärmfont");
}

} // namespace
