#include "forms/window/Pane.h"

#include "kit/gui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace kit::gui;
using Prim = RecordingDisplay::Primitive;

namespace {

// A pane whose drawing is given by the test.
class TestPane : public CPane {
public:
    explicit TestPane(Window* parent) : CPane(parent) {}
    std::function<void(TestPane&, Display&)> body;
    int draw(Display& d) override
    {
        if (body)
            body(*this, d);
        return 1;
    }
};

class PaneTest : public kit::gui::testing::GuiTest {
protected:
    PaneTest() : pane(&top)
    {
        top.resize(400, 400);
        pane.resize(400, 400);
    }
    // Runs the primitives on a recording display with the clip rectangle (100, 100, 200, 200).
    std::vector<Prim> record(const std::function<void(TestPane&)>& draw, Display::Kind kind = Display::Screen,
                             double zoom = 1.0)
    {
        RecordingDisplay d(800, 800, 96, kind);
        const int ext = static_cast<int>(1000 * zoom);
        d.setMapping({0, 0}, {1000, 1000}, {0, 0}, {ext, ext});
        pane.body = [&](TestPane& p, Display&) {
            p.setClipRect(Rect{100, 100, 200, 200});
            draw(p);
        };
        pane.drawOnDisplay(d, 0);
        pane.body = nullptr;
        return d.primitives();
    }
    Window top;
    TestPane pane;
};

} // namespace

// Shapes are drawn only when their rectangle meets the clip rectangle strictly, at any zoom.
TEST_F(PaneTest, PrimitivesAreClippedStrictly)
{
    struct Case {
        const char* name;
        std::function<int(TestPane&)> draw;
        bool drawn;
    };
    const Case cases[] = {
        {"line inside", [](TestPane& p) { return p.drawLine(120, 150, 180, 150); }, true},
        {"line crossing", [](TestPane& p) { return p.drawLine(50, 150, 300, 150); }, true},
        {"line wholly left", [](TestPane& p) { return p.drawLine(10, 150, 90, 150); }, false},
        {"vertical line on the right edge", [](TestPane& p) { return p.drawLine(200, 120, 200, 180); }, false},
        {"vertical line ending just before the left edge", [](TestPane& p) { return p.drawLine(99, 120, 99, 180); }, false},
        {"vertical line on the left edge", [](TestPane& p) { return p.drawLine(100, 120, 100, 180); }, true},
        {"rectangle touching the top edge", [](TestPane& p) { return p.drawRectangle(120, 50, 180, 100); }, false},
        {"rectangle overlapping", [](TestPane& p) { return p.drawRectangle(120, 50, 180, 101); }, true},
        {"round rectangle below", [](TestPane& p) { return p.drawRoundRect(120, 200, 180, 260, 8, 8); }, false},
        {"ellipse inside", [](TestPane& p) { return p.drawEllipse(120, 120, 180, 180); }, true},
        {"circle whose box touches the edge", [](TestPane& p) { return p.drawCircle(210, 150, 10); }, false},
        {"circle over the edge", [](TestPane& p) { return p.drawCircle(209, 150, 10); }, true},
        {"text inside", [](TestPane& p) { return p.drawText(120, 120, "Summa"); }, true},
        {"text wholly above", [](TestPane& p) { return p.drawText(120, 10, "Summa"); }, false},
        {"text far right", [](TestPane& p) { return p.drawText(200, 150, "Summa"); }, false},
        {"number ending on the left edge", [](TestPane& p) { return p.drawNumber(100, 150, 1234, 0, 0); }, false},
        {"number ending inside", [](TestPane& p) { return p.drawNumber(150, 150, 1234, 0, 0); }, true},
        {"bitmap touching the bottom edge",
         [](TestPane& p) { return p.drawBitmap(120, 200, 20, 20, zBitmap(4, 4), nullptr) + p.drawBitmapAt(120, 200, zBitmap(4, 4)); },
         false},
        {"bitmap inside", [](TestPane& p) { return p.drawBitmap(120, 180, 20, 20, zBitmap(4, 4), nullptr); }, true},
    };
    for (double zoom : {1.0, 1.5, 0.8}) {
        for (const Case& c : cases) {
            int result = -1;
            const auto prims = record([&](TestPane& p) { result = c.draw(p); }, Display::Screen, zoom);
            EXPECT_EQ(!prims.empty(), c.drawn) << c.name << " at " << zoom;
            EXPECT_EQ(result != 0, c.drawn) << c.name << " at " << zoom;
        }
    }
    // The display's mapping does the zoom: a line from 120 to 180 lands on 180 to 270 at 150 %.
    const auto prims = record([](TestPane& p) { p.drawLine(120, 150, 180, 150); }, Display::Screen, 1.5);
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0].points.front().x, 180);
    EXPECT_EQ(prims[0].points.back().x, 270);
}

// On a printer, lines and frames are pattern rectangles (black rules of the pen's width) and frames
// are not filled; on the screen a frame is one rectangle with the current brush.
TEST_F(PaneTest, PatternLinesOnPrinters)
{
    const auto frame = [](TestPane& p) {
        p.display().setPen(Pen{colors::Black, 0, 3});
        p.drawRectangle(110, 110, 190, 170);
    };
    const auto screen = record(frame);
    ASSERT_EQ(screen.size(), 1u);
    EXPECT_EQ(screen[0].kind, Prim::Rectangle);

    const auto printer = record(frame, Display::Printer);
    ASSERT_EQ(printer.size(), 4u);
    for (const Prim& p : printer) {
        EXPECT_EQ(p.kind, Prim::Fill);
        EXPECT_EQ(p.brush.color, colors::Black);
    }
    EXPECT_EQ(printer[0].rect, (Rect{110, 110, 190, 113}));   // top: width x2 - x1, the pen's height
    EXPECT_EQ(printer[1].rect, (Rect{190, 110, 193, 170}));   // right: the pen's width, y2 - y1

    const auto rounded = record([](TestPane& p) { p.drawRoundRect(110, 110, 190, 170, 10, 10); }, Display::Printer);
    EXPECT_EQ(rounded.size(), 4u);
}

// Numbers are right-aligned at x, grouped by three with a space and written with a decimal comma;
// values that round to 0 need show zeros.
TEST_F(PaneTest, DrawNumberRoundsGroupsAndAligns)
{
    struct Case {
        double value;
        int withDecimals, decimals, showZeros;
        const char* text;   // null: nothing drawn
    };
    const Case cases[] = {
        {1234567.891, 1, 2, 0, "1 234 567,89"},
        {-1234, 0, 0, 0, "-1 234"},
        {-123456.5, 0, 0, 0, "-123 456"},   // halves go up
        {2.5, 0, 0, 0, "3"},                // binary halves are rounded before printing, not to even
        {0.125, 1, 2, 0, "0,13"},
        {999, 0, 0, 0, "999"},
        {1000.5, 1, 1, 0, "1 000,5"},
        {0, 1, 2, 1, "0,00"},
        {0, 0, 0, 1, "0"},
        {0.004, 1, 2, 0, nullptr},
        {0.004, 1, 2, 1, "0,00"},
        {0.4, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        pane.showZeros = c.showZeros;
        const auto prims = record([&](TestPane& p) { p.drawNumber(180, 150, c.value, c.withDecimals, c.decimals); });
        if (!c.text) {
            EXPECT_TRUE(prims.empty()) << c.value;
            continue;
        }
        ASSERT_EQ(prims.size(), 1u) << c.value;
        EXPECT_EQ(prims[0].text, c.text) << c.value;
        EXPECT_NEAR(prims[0].rect.right, 180, 1) << c.value;
    }
    pane.showZeros = 0;
    EXPECT_EQ(groupThousands("1234,5"), "1 234,5");
    EXPECT_EQ(groupThousands("-123"), "-123");
}

// Header texts, text pairs and the text-and-number row.
TEST_F(PaneTest, HeaderTextsAndRows)
{
    pane.setHeaderText(2, "Inkomstdeklaration 1");
    const auto prims = record([](TestPane& p) {
        p.drawHeaderText(110, 110, 190, 130, 1, 0);   // empty header: nothing
        p.drawHeaderText(110, 110, 190, 130, 2, 0);
        p.drawHeaderText(110, 110, 190, 130, 5, 0);   // no such header
        p.drawTextAndNumber(110, 195, 140, "Summa", 1500, 1);
        p.drawTextIn(110, 190, 190, 160, "uppåt", 1);  // a y axis growing upwards
    });
    ASSERT_EQ(prims.size(), 4u);
    EXPECT_EQ(prims[0].text, "Inkomstdeklaration 1");
    EXPECT_EQ(prims[1].text, "Summa");
    EXPECT_EQ(prims[2].text, "1 500,00");
    EXPECT_EQ(prims[3].text, "uppåt");
    EXPECT_EQ(pane.textWidth(""), (Size{0, 0}));
    EXPECT_GT(pane.textWidth("Summa").width, 0);
}

// Drawing onto another display leaves that display's state as it was, and the pane draws on its own
// display with its own scale again afterwards.
TEST_F(PaneTest, DrawOnDisplayRestoresState)
{
    RecordingDisplay printer(2000, 2000, 600, Display::Printer);
    printer.setPen(Pen{Color::rgb(1, 2, 3), 0, 2});
    printer.setTransparent(false);
    float during = 0;
    int patternDuring = -1;
    Display* drawnOn = nullptr;
    pane.body = [&](TestPane& p, Display& d) {
        during = p.pixelsPer240X;
        patternDuring = p.patternLines;
        drawnOn = &p.display();
        d.setPen(Pen{colors::Black, 0, 9});
    };
    pane.setZoom(2.0f, 2.0f);
    EXPECT_EQ(pane.drawOnDisplay(printer, 1), 0);
    EXPECT_EQ(drawnOn, &printer);
    EXPECT_FLOAT_EQ(during, 600.0f * 2.0f / 240.0f);
    EXPECT_EQ(patternDuring, 1);
    EXPECT_EQ(printer.pen(), (Pen{Color::rgb(1, 2, 3), 0, 2}));
    EXPECT_FALSE(printer.transparent());
    EXPECT_NE(&pane.display(), &printer);
    EXPECT_EQ(pane.patternLines, 0);
    EXPECT_FLOAT_EQ(pane.pixelsPer240X, static_cast<float>(pane.display().pixelsPerInchX()) * 2.0f / 240.0f);
}
