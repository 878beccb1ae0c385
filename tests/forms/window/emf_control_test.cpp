#include "forms/window/EmfControl.h"

#include "kit/gui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace kit::gui;
using Prim = RecordingDisplay::Primitive;

namespace {

// A small enhanced metafile: a reference device of 10 pixels per millimetre, the given frame.
std::vector<unsigned char> picture(int frameRight, const std::vector<std::vector<std::uint32_t>>& records)
{
    std::vector<unsigned char> out;
    auto put = [&out](std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<unsigned char>(v >> (8 * k)));
    };
    std::uint32_t bytes = 108 + 20;
    for (const auto& r : records)
        bytes += static_cast<std::uint32_t>(8 + 4 * r.size() - 4);
    put(1);
    put(108);
    for (std::uint32_t v : {0u, 0u, 999u, 999u, 0u, 0u, static_cast<std::uint32_t>(frameRight), 10000u})
        put(v);
    put(0x464D4520u);
    put(0x10000u);
    put(bytes);
    put(static_cast<std::uint32_t>(records.size() + 2));
    put(8);
    for (std::uint32_t v : {0u, 0u, 0u, 1000u, 1000u, 100u, 100u, 0u, 0u, 0u, 100000u, 100000u})
        put(v);
    for (const auto& r : records) {
        put(r[0]);
        put(static_cast<std::uint32_t>(8 + 4 * (r.size() - 1)));
        for (std::size_t i = 1; i < r.size(); ++i)
            put(r[i]);
    }
    for (std::uint32_t v : {14u, 20u, 0u, 16u, 20u})
        put(v);
    return out;
}

class EmfControlTest : public kit::gui::testing::GuiTest {
protected:
    std::string write(const char* name, const std::vector<unsigned char>& bytes)
    {
        const std::string path = ::testing::TempDir() + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    static std::string fixture(const char* name)
    {
        return std::string(VT_SOURCE_DIR) + "/tests/fixtures/gfx/" + name;
    }
};

// A red brush, selected, under a rectangle; a background colour; a black brush and a second one.
const std::vector<std::vector<std::uint32_t>> shapes = {
    {25, 0x00FFFFFF},                 // background colour
    {39, 1, 0, 0x000000FF, 0},        // red brush in slot 1
    {37, 1},
    {43, 100, 100, 499, 499},
    {39, 2, 0, 0x00000000, 0},        // black brush in slot 2
    {37, 2},
    {43, 500, 500, 899, 899},
};

} // namespace

// The size in whole millimetres rounds half up from the frame's hundredths.
TEST_F(EmfControlTest, SizeInMillimetres)
{
    const struct {
        int frame;
        int mm;
    } cases[] = {{21049, 210}, {21050, 211}, {29700, 297}, {0, 0}};
    for (const auto& c : cases) {
        CEmfControl emf(write("size.rgb", picture(c.frame, {})).c_str());
        EXPECT_TRUE(emf.hasPicture()) << c.frame;
        EXPECT_EQ(emf.getWidthMm(), c.mm) << c.frame;
        EXPECT_EQ(emf.getHeightMm(), 100) << c.frame;
        EXPECT_EQ(emf.header()[0], 1);
        EXPECT_EQ(emf.header()[4], 108);
    }
}

// A missing or broken file: no picture, sizes 0, playing draws nothing and answers false.
TEST_F(EmfControlTest, MissingOrBrokenFileDrawsNothing)
{
    std::vector<unsigned char> broken = picture(21000, shapes);
    broken.resize(broken.size() - 30);   // the last records run past the end of the file
    std::vector<unsigned char> notEmf(200, 0x41);
    for (const std::string& path : {::testing::TempDir() + "no-such-page.rgb", write("broken.rgb", broken),
                                    write("text.rgb", notEmf)}) {
        CEmfControl emf(path.c_str());
        EXPECT_FALSE(emf.hasPicture()) << path;
        EXPECT_EQ(emf.getWidthMm(), 0) << path;
        EXPECT_EQ(emf.getHeightMm(), 0) << path;
        RecordingDisplay d(200, 200);
        emf.setDisplay(&d);
        emf.setTarget(Rect{0, 0, 200, 200});
        EXPECT_FALSE(emf.play(false)) << path;
        EXPECT_FALSE(emf.play(true)) << path;
        EXPECT_TRUE(d.primitives().empty()) << path;
    }
    // Without a display nothing is played either.
    CEmfControl emf(write("ok.rgb", picture(10000, shapes)).c_str());
    EXPECT_FALSE(emf.play(false));
}

// Played whole, the picture keeps its fills; record by record, background colours and brushes that are
// not black are left out, so the red box is drawn with the brush selected before it.
TEST_F(EmfControlTest, RecordByRecordLeavesOutColouredFills)
{
    CEmfControl emf(write("shapes.rgb", picture(10000, shapes)).c_str());
    RecordingDisplay whole(200, 200), filtered(200, 200);
    emf.setTarget(Rect{0, 0, 200, 200});
    emf.setDisplay(&whole);
    ASSERT_TRUE(emf.play(false));
    emf.setDisplay(&filtered);
    ASSERT_TRUE(emf.play(true));
    EXPECT_EQ(emf.lastPlay().filtered, 2);

    const auto a = whole.of(Prim::Rectangle), b = filtered.of(Prim::Rectangle);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(a[0].brush.color, Color::rgb(255, 0, 0));
    EXPECT_NE(b[0].brush.color, Color::rgb(255, 0, 0));
    EXPECT_EQ(a[0].rect, b[0].rect);
    EXPECT_EQ(a[0].rect.left, 20);   // 100 reference pixels of 1000 into 200 pixels
    EXPECT_EQ(a[1].brush.color, colors::Black);
    EXPECT_EQ(b[1].brush.color, colors::Black);
}

// Pictures exported by drawing programs: the filtered play draws the same lines and texts as the whole
// one and no coloured area. With VT_SCREENSHOT_DIR set, the picture is also rendered at two zooms.
TEST_F(EmfControlTest, ExportedPictureWholeAndWithoutFills)
{
    CEmfControl emf(fixture("form-text.emf").c_str());
    ASSERT_TRUE(emf.hasPicture());
    // The exporter's frame is a little larger than the 100 × 60 mm page.
    EXPECT_EQ(emf.getWidthMm(), 101);
    EXPECT_EQ(emf.getHeightMm(), 61);
    RecordingDisplay whole(400, 240), filtered(400, 240);
    emf.setTarget(Rect{0, 0, 400, 240});
    emf.setDisplay(&whole);
    ASSERT_TRUE(emf.play(false));
    emf.setDisplay(&filtered);
    ASSERT_TRUE(emf.play(true));
    EXPECT_EQ(whole.of(Prim::Text).size(), filtered.of(Prim::Text).size());
    EXPECT_FALSE(whole.of(Prim::Text).empty());
    EXPECT_EQ(whole.primitives().size(), filtered.primitives().size());
    auto coloured = [](const RecordingDisplay& d) {
        int n = 0;
        for (const Prim& p : d.primitives()) {
            const Color c = p.brush.color;
            const bool grey = c.red == c.green && c.green == c.blue;
            if (p.kind != Prim::Text && p.kind != Prim::Line && p.kind != Prim::Polyline &&
                p.brush.kind != Brush::Hollow && !grey)
                ++n;
        }
        return n;
    };
    EXPECT_GT(coloured(whole), 0);
    EXPECT_EQ(coloured(filtered), 0);

    if (const char* dir = std::getenv("VT_SCREENSHOT_DIR")) {
        for (const int percent : {100, 150}) {
            // Pixels per millimetre of a 96 dpi screen at the zoom.
            const double perMm = 96.0 / 25.4 * percent / 100.0;
            const int w = static_cast<int>(emf.getWidthMm() * perMm), h = static_cast<int>(emf.getHeightMm() * perMm);
            zBitmapDisplay shot(w + 20, h + 20);
            shot.fillRect(Rect{0, 0, w + 20, h + 20}, Brush::solid(colors::White));
            emf.setDisplay(&shot);
            emf.setTarget(Rect{10, 10, 10 + w, 10 + h});
            EXPECT_TRUE(emf.play(false));
            EXPECT_TRUE(shot.bitmap().savePng((std::string(dir) + "/emf-" + std::to_string(percent) + ".png").c_str()));
            shot.fillRect(Rect{0, 0, w + 20, h + 20}, Brush::solid(colors::White));
            EXPECT_TRUE(emf.play(true));
            EXPECT_TRUE(shot.bitmap().savePng(
                (std::string(dir) + "/emf-" + std::to_string(percent) + "-without-fills.png").c_str()));
        }
    }
}
