// The control-id header generator: code texts into records, and the header's blocks.

#include "tools/vtctrlh/ControlIdHeader.h"
#include "kit/gui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using kit::gui::Rect;

class ControlIdHeaderTest : public kit::gui::testing::GuiTest {};

TEST_F(ControlIdHeaderTest, ControlCodeTextsAndTheirRejections)
{
    std::vector<int> numbers;
    CControlData c;
    // A number field reaches (show length + 1) characters left of the box's right edge.
    ASSERT_TRUE(parseControlCodeText(c, "@, 12, LZ, \"\", 1, 9, 9", Rect{100, 50, 400, 70}, 10, 20, numbers));
    EXPECT_EQ(c.controlNo, 12);
    EXPECT_EQ(c.flags, LONG_FIELD | NO_ZERO_PRINT);
    EXPECT_EQ(c.x1, 400 - 10 * 10);
    EXPECT_EQ(c.y2, 70);
    EXPECT_EQ(numbers, std::vector<int>{12});
    const struct {
        const char* code;
    } rejected[] = {{"@, 13"}, {"@, 13, X, , , , , , , ,"}, {"@, 13, Q"}, {"@, 13, XQ, , 1, 5, 5"}, {"@, 12, X, , 1, 5, 5"}, {"#, 13, X, , 1, 5, 5"}};
    for (const auto& r : rejected) {
        CControlData other;
        EXPECT_FALSE(parseControlCodeText(other, r.code, Rect{0, 0, 10, 10}, 10, 20, numbers)) << r.code;
        EXPECT_EQ(numbers.size(), 1u) << r.code;
    }
    // A text of three lines placed first in the header's order.
    ASSERT_TRUE(parseControlCodeText(c, "@, 5, M, \"x\", 0, 20, 20, 3, 1", Rect{10, 10, 20, 20}, 10, 20, numbers));
    EXPECT_EQ(c.length, 60);
    EXPECT_EQ(c.enabled, 0);
    EXPECT_EQ(c.y2, 10 + 3 * 20);
    EXPECT_EQ(numbers, (std::vector<int>{5, 12}));
}

TEST_F(ControlIdHeaderTest, GraphicCodesStylesAndMerging)
{
    CGraphicsData header, colour, font;
    EXPECT_TRUE(parseHeaderCode(header, "£, Sida 1"));
    EXPECT_EQ(header.getCaption(), RWCString("Sida 1"));
    EXPECT_FALSE(parseHeaderCode(header, "£, a, b"));
    EXPECT_TRUE(parseBackgroundColorCode(colour, "$, 250, , 245"));
    EXPECT_EQ(colour.getGreen(), 0);
    setFontFromCode(font, "ARIB10");
    EXPECT_EQ(font.getWeight(), 700);
    EXPECT_EQ(font.getStyle(), 1);
    EXPECT_EQ(font.getHeight(), 100);
    std::vector<CGraphicsData> list;
    CGraphicsData line1, line2;
    line1.setLine(0, 0, 10, 0);
    line2.setLine(0, 5, 10, 5);
    insertGraphicAfterStyle(list, font, line1);
    insertGraphicAfterStyle(list, font, line2);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].getY1(), 5);
    mergeGraphicRecord(list, header);
    CGraphicsData other;
    parseHeaderCode(other, "£, Sida 2");
    mergeGraphicRecord(list, other);
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(list[3].getCaption(), RWCString("Sida 2"));
    EXPECT_EQ(pageNoFromDesignName("INK1 2 sida"), 2);
}

TEST_F(ControlIdHeaderTest, HeaderBlocks)
{
    std::ostringstream out;
    writeHeaderBanner(out, "c:\\src\\ink1.h", true);
    std::vector<CGraphicsData> graphics(1);
    graphics[0].setBrush(1, 2, 3, 4);
    writeGraphicBlocks(out, graphics);
    std::vector<CControlData> controls(2);
    controls[0].assign(1, 2, 3, 4, LONG_FIELD | TAB_MARK | NO_ZERO_PRINT, "", 1, 9, 9, 7);
    controls[1].assign(1, 2, 3, 4, 0, "", 2, 0, 0, 8);
    writeControlBlocks(out, controls, {8, 7});
    const std::string s = out.str();
    EXPECT_NE(s.find("    = FILE       = INK1.h                           =\n"), std::string::npos);
    EXPECT_NE(s.find("#ifndef __INK1_CTL\n#define __INK1_CTL\n\n"), std::string::npos);
    EXPECT_NE(s.find("STRUCT PEN\n    COLORRD = 1;\n    COLORGR = 2;\n    COLORBL = 3;\n    HATCH   = CrossHatch;\nEND\n"),
              std::string::npos);
    // The type-less control first (the array's order), without TYPE and ENABLED lines.
    const std::size_t first = s.find("STRUCT CONTROL");
    const std::size_t second = s.find("STRUCT CONTROL", first + 1);
    ASSERT_NE(second, std::string::npos);
    const std::string untyped = s.substr(first, second - first);
    EXPECT_EQ(untyped.find("TYPE "), std::string::npos);
    EXPECT_EQ(untyped.find("ENABLED"), std::string::npos);
    EXPECT_NE(s.find("    TYPE         = LONG_FIELD OR NO_ZERO_PRINT OR TAB_MARK;\n"), std::string::npos);
    EXPECT_NE(s.find("    ENABLED      = TRUE;\n"), std::string::npos);
}

} // namespace
