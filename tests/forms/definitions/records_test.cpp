/*
 * Checks the control and graphics records in memory, without files: defaults, the one-line code
 * text, and how coordinates react to scaling and moving. Controls have one fixed set of fields,
 * while a graphics record holds the values of its current kind and answers 0 or null for values
 * that kind lacks. The file name helper is tested last.
 */
#include "forms/definitions/DefinitionRecords.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ControlData, DefaultsAndCodeText)
{
    CControlData c;
    EXPECT_EQ(c.enabled, 1);
    EXPECT_EQ(c.x1 | c.y1 | c.x2 | c.y2 | c.length | c.showLength | c.controlNo, 0);
    EXPECT_EQ(c.flags, 0u);
    EXPECT_TRUE(c.getText().isNull());

    // The arguments are x1, y1, x2, y2, flags, text, enabled, length, shown length and control
    // number. The code text puts the number first and leaves the coordinates out.
    c.assign(1, 2, 3, 4, TEXT_FIELD | NO_ZERO_PRINT | TAB_MARK, "0", 1, 10, 12, 31);
    EXPECT_EQ(c.toCodeText(), "@,31,XZT,\"0\",1,10,12,,");

    // The letters follow the table order, not the order of the bits.
    c.assign(0, 0, 0, 0, LONG_FIELD | FORCE_DECIMALS | OPTION_1 | HYPERLINK_FIELD | NO_DISPLAY, "", 0, 11, 11, 5);
    // Empty text leaves its place empty, without quotes.
    EXPECT_EQ(c.toCodeText(), "@,5,LNH1D,,0,11,11,,");

    // A type outside the table has no letter.
    c.assign(0, 0, 0, 0, 0x3u, "", 1, 0, 0, 7);
    EXPECT_EQ(c.toCodeText(), "@,7,,,1,0,0,,");
}

TEST(ControlData, ScaleAndOffsetTruncateTowardZero)
{
    CControlData c;
    c.assign(3, 10, -3, -10, TEXT_FIELD, "", 1, 0, 0, 0);
    // 3 * 1.5 = 4.5 becomes 4 and -4.5 becomes -4, where rounding down would give -5. The offset
    // then turns -9.5 into -9 in the same way.
    c.scale(1.5f, 1.0f);
    EXPECT_EQ(c.x1, 4);
    EXPECT_EQ(c.x2, -4);
    c.offset(0.0f, 0.5f);
    EXPECT_EQ(c.y1, 10);
    EXPECT_EQ(c.y2, -9);
}

TEST(ControlData, CoordinatesBeyondTheIntRangeAreClamped)
{
    // A definition file may hold any int; scaled to pixels it can leave the range.
    CControlData c;
    c.assign(2000000000, 2147483000, -2000000000, -2147483000, TEXT_FIELD, "", 1, 0, 0, 0); // x1, y1, x2, y2
    // 2000000000 * 3.78 is far above INT_MAX, and converting such a float to int is undefined in
    // C++, so the limit must be applied before the conversion.
    c.scale(3.78f, 1.0f);
    EXPECT_EQ(c.x1, INT_MAX);
    EXPECT_EQ(c.x2, INT_MIN);
    c.offset(0.0f, 1000.0f);
    EXPECT_EQ(c.y1, INT_MAX);
    // y2 was already moved to about -2147482000 by the first offset; another -5000 takes it below
    // INT_MIN.
    c.offset(0.0f, -5000.0f);
    EXPECT_EQ(c.y2, INT_MIN);

    CGraphicsData circle;
    circle.setCircle(2000000000, -2000000000, 2000000000);
    circle.scale(4.0f, 4.0f);
    EXPECT_EQ(circle.getX1(), INT_MAX);
    EXPECT_EQ(circle.getY1(), INT_MIN);
    EXPECT_EQ(circle.getRadius(), INT_MAX);
}

TEST(GraphicsData, ValuesBelongToTheirKind)
{
    CGraphicsData circle;
    circle.setCircle(10, 20, 5);
    EXPECT_EQ(circle.getX2(), 0);
    // Setting a value the kind lacks is ignored, so it cannot overwrite the radius.
    circle.setX2(99);
    EXPECT_EQ(circle.getX2(), 0);
    EXPECT_EQ(circle.getRadius(), 5);
    circle.scale(2.0f, 3.0f);
    EXPECT_EQ(circle.getX1(), 20);
    EXPECT_EQ(circle.getY1(), 60);
    // The radius follows the x factor alone: 5 * 2 = 10, not 15. An offset leaves it as it is.
    EXPECT_EQ(circle.getRadius(), 10);
    circle.offset(1.0f, 1.0f);
    EXPECT_EQ(circle.getX1(), 21);
    EXPECT_EQ(circle.getRadius(), 10);

    CGraphicsData pen;
    pen.setPen(1, 2, 3, 2, 7);
    const CGraphicsData copy(pen);
    EXPECT_EQ(copy.getType(), CGraphicsData::PEN);
    // Weights of 1, 10 and 100 give each colour its own digit, so swapped colours would change
    // 321.
    EXPECT_EQ(copy.getRed() + copy.getGreen() * 10 + copy.getBlue() * 100, 321);
    EXPECT_EQ(copy.getStyle(), 2);
    EXPECT_EQ(copy.getWidth(), 7);
    EXPECT_TRUE(copy.getFaceName().isNull());
    EXPECT_EQ(copy.getWeight(), 0);
    EXPECT_EQ(copy.getHeight(), 0);

    // Shared accessors map to each kind's own value.
    CGraphicsData font;
    font.setFont("Arial", 0, 80, 700, 1, 900);
    EXPECT_EQ(font.getHeight(), 80);
    EXPECT_EQ(font.getStyle(), 1);
    EXPECT_EQ(font.getEscapement(), 900);
    EXPECT_EQ(font.getX1(), 0);
    CGraphicsData round;
    round.setRoundRectangle(1, 2, 3, 4, 15, 16);
    EXPECT_EQ(round.getWidth(), 15);
    EXPECT_EQ(round.getHeight(), 16);
    round.scale(2.0f, 2.0f);
    EXPECT_EQ(round.getWidth(), 15) << "corner sizes are not coordinates";
    EXPECT_EQ(round.getX2(), 6);

    // setType keeps the values already held.
    CGraphicsData line;
    line.setLine(1, 2, 3, 4);
    line.setType(CGraphicsData::RECTANGLE);
    EXPECT_EQ(line.getY2(), 4);
}

TEST(DefinitionFileNames, ByKind)
{
    EXPECT_EQ(makeDefinitionFileName(0, 160005), "160005.ctl");
    EXPECT_EQ(makeDefinitionFileName(1, 160005), "160005.gra");
    EXPECT_EQ(makeDefinitionFileName(2, 160005), "160005.rgb");
    EXPECT_EQ(makeDefinitionFileName(3, 160005), "160005");
}

} // namespace
