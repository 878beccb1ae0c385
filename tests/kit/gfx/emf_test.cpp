/*
 * Assembles enhanced metafiles in memory, loads them through Emf, plays them on a display and
 * compares the result with coordinates worked out by hand. Picture gathers record bytes first;
 * bytes() then wraps them in a header and an end record, so lengths and counts agree unless a test
 * spoils them on purpose. Playback goes to a RecordingDisplay, which offers both a list of drawn
 * primitives and a rendered image, while the exported pictures are also rendered to a
 * zBitmapDisplay and sampled by millimetre. A picture has to load before it can be played, and the
 * rectangle handed to play() sets the scale.
 */
#include "kit/gfx/Emf.h"

#include "kit/gui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using kit::Emf;
using kit::EmfPlayStats;
using kit::EmfRecord;
using namespace kit::gui;
namespace emr = kit::emr;

namespace {

// A picture built record by record. Its reference device has 10 pixels per millimetre and the frame
// is 100 × 100 mm, so with the default mapping one logical unit is 0.1 mm.
class Picture {
public:
    // Takes the payload as 32-bit words and leaves the type and length fields to raw(). The words
    // are copied in host byte order while put() writes the low byte first, so the two agree on a
    // little-endian machine.
    Picture& rec(std::uint32_t type, std::vector<std::int32_t> words)
    {
        std::vector<unsigned char> payload(words.size() * 4);
        // Records such as SaveDC have no payload; data() of an empty vector may be null, which
        // memcpy must not be given even for zero bytes.
        if (!words.empty())
            std::memcpy(payload.data(), words.data(), payload.size());
        return raw(type, payload);
    }
    Picture& raw(std::uint32_t type, std::vector<unsigned char> payload)
    {
        // Padding has to come before the length is written, because the length field covers the
        // padded payload plus the 8 bytes of type and length. A payload of 70 bytes becomes 72 and
        // the field says 80.
        payload.resize((payload.size() + 3) / 4 * 4);
        put(body_, type);
        put(body_, static_cast<std::uint32_t>(payload.size() + 8));
        body_.insert(body_.end(), payload.begin(), payload.end());
        // Counts body records alone; bytes() adds two for the header and the end record.
        ++records_;
        return *this;
    }
    // Text at (x, y), with the advance of each character when dx is given.
    Picture& text(int x, int y, const std::u16string& s, std::vector<std::int32_t> dx = {})
    {
        const auto n = static_cast<std::int32_t>(s.size());
        // Offsets count from the start of the record, not of the payload. The advances follow the
        // string after padding to 4 bytes: three characters take 6 bytes, padded to 8, so their
        // advances would begin at 76 + 8 = 84. Zero stands for no advances.
        const std::int32_t dxAt = dx.empty() ? 0 : 76 + (2 * n + 3) / 4 * 4;
        // These 17 words take 68 bytes, and with the 8 bytes of type and length the string begins
        // at 76, the value stored after the character count. The count itself lies at 8 + 9 * 4 =
        // 44, the offset a later test overwrites.
        std::vector<std::int32_t> w = {0, 0, 0, 0, 1, 0, 0, x, y, n, 76, 0, 0, 0, 0, 0, dxAt};
        std::vector<unsigned char> payload(w.size() * 4);
        std::memcpy(payload.data(), w.data(), payload.size());
        for (char16_t c : s) {
            payload.push_back(static_cast<unsigned char>(c & 0xFF));
            payload.push_back(static_cast<unsigned char>(c >> 8));
        }
        // Pads the string here instead of leaving it to raw(), since the advances must start
        // exactly at dxAt.
        payload.resize((payload.size() + 3) / 4 * 4);
        for (std::int32_t v : dx)
            for (int k = 0; k < 4; ++k)
                payload.push_back(static_cast<unsigned char>(v >> (8 * k)));
        return raw(emr::ExtTextOutW, payload);
    }
    Picture& font(int slot, int height, const std::u16string& face)
    {
        // The slot is the index that a later SelectObject uses. A negative height asks for
        // character height rather than cell height, as in a Windows LOGFONT.
        std::vector<std::int32_t> w = {slot, height, 0, 0, 0, 400, 0, 0, 0};
        std::vector<unsigned char> payload(w.size() * 4);
        std::memcpy(payload.data(), w.data(), payload.size());
        // Slot (4 bytes), the numeric font fields (28 bytes) and room for 32 UTF-16 units of face
        // name. The resize also zeroes everything behind the copied words.
        payload.resize(28 + 4 + 64);
        // Stops after 31 units so that the last of the 32 stays zero and ends the name; a longer
        // face is cut.
        for (std::size_t k = 0; k < face.size() && k < 31; ++k) {
            payload[32 + 2 * k] = static_cast<unsigned char>(face[k] & 0xFF);
            payload[33 + 2 * k] = static_cast<unsigned char>(face[k] >> 8);
        }
        return raw(emr::ExtCreateFontIndirectW, payload);
    }

    // Returns a complete file by value, so it can be called at the end of a chain on a temporary
    // Picture. The header size is meant to be 88 or 108: the fixed fields below fill exactly 88
    // bytes, and a smaller value would cut them off.
    std::vector<unsigned char> bytes(Rect frame = {0, 0, 10000, 10000}, std::uint32_t headerSize = 108) const
    {
        std::vector<unsigned char> out;
        put(out, emr::Header);
        put(out, headerSize);
        for (int v : {0, 0, 999, 999, frame.left, frame.top, frame.right, frame.bottom})
            put(out, static_cast<std::uint32_t>(v));
        put(out, 0x464D4520u);
        put(out, 0x10000u);
        // The 20 is the length of the end record. One Rectangle record of 24 bytes behind the long
        // header gives 108 + 24 + 20 = 152.
        const std::uint32_t total = headerSize + static_cast<std::uint32_t>(body_.size()) + 20;
        put(out, total);
        put(out, static_cast<std::uint32_t>(records_ + 2));
        // One 32-bit write covers two 16-bit fields: 8 in the low half, 0 in the high half.
        put(out, 8u);   // handles, reserved
        // 1000 pixels over 100 millimetres in both directions gives the 10 pixels per millimetre
        // on which the expected coordinates rest.
        for (std::uint32_t v : {0u, 0u, 0u, 1000u, 1000u, 100u, 100u})
            put(out, v);
        // Grows the 88 bytes written so far to the requested size with zeros; a header of 88 stays
        // as it is and has no micrometre fields.
        out.resize(headerSize);
        // The four bytes are 100000 with the low byte first, that is 100 mm in micrometres, stored
        // at offsets 100 and 104.
        if (headerSize >= 108)
            for (std::size_t k = 0; k < 2; ++k)   // micrometres
                std::memcpy(out.data() + 100 + 4 * k, "\xA0\x86\x01\x00", 4);
        out.insert(out.end(), body_.begin(), body_.end());
        // The end record is five words long, and its last word repeats its own length, 20.
        for (std::uint32_t v : {std::uint32_t(emr::Eof), 20u, 0u, 16u, 20u})
            put(out, v);
        return out;
    }

private:
    static void put(std::vector<unsigned char>& v, std::uint32_t x)
    {
        for (int k = 0; k < 4; ++k)
            v.push_back(static_cast<unsigned char>(x >> (8 * k)));
    }
    // Finished records, each with type, length and padded payload, in the order they were added.
    std::vector<unsigned char> body_;
    int records_ = 0;
};

// VT_SOURCE_DIR must be defined by the build as a string; because the path starts from the source
// tree, the working directory of the test run does not matter.
std::string fixture(const char* name) { return std::string(VT_SOURCE_DIR) + "/tests/fixtures/gfx/" + name; }

// Drawing text with Qt needs an application object even when the target is an image in memory, so
// each test makes sure there is one before it creates a display.
class EmfTest : public ::testing::Test {
protected:
    void SetUp() override { kit::gui::testing::ensureOffscreenApplication(); }
};

} // namespace

TEST_F(EmfTest, RefusedFilesAreNotValidAndDrawNothing)
{
    const std::vector<unsigned char> good = Picture().rec(emr::Rectangle, {0, 0, 100, 100}).bytes();
    // Each case differs from the good file in one 32-bit field, so a refusal can be traced to that
    // field. Offset 0 is the first record's type, 40 the signature and 48 the byte count.
    auto patched = [&](std::size_t at, std::uint32_t v) {
        std::vector<unsigned char> b = good;
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    const std::size_t rect = 108;   // the rectangle record follows the header
    // The good file has 152 bytes. The cut-off case drops 8 of them while the header still claims
    // 152. In the wrap-around case 108 + 0xFFFFFFFC becomes 104 in 32-bit arithmetic, so a plain
    // check of start plus length against the file size would let it through.
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"bad signature", patched(40, 0x12345678)},
        {"not a header first", patched(0, emr::Rectangle)},
        {"byte count beyond the file", patched(48, static_cast<std::uint32_t>(good.size() + 4))},
        {"cut-off file", std::vector<unsigned char>(good.begin(), good.end() - 8)},
        {"record beyond the file", patched(rect + 4, 4000)},
        {"record beyond the file by wrap-around", patched(rect + 4, 0xFFFFFFFC)},
        {"record shorter than 8", patched(rect + 4, 4)},
        {"record size not a multiple of 4", patched(rect + 4, 26)},
    };
    // Without this check the refusals below would prove nothing, as the unpatched file might be
    // refused too.
    ASSERT_TRUE(Emf().loadBytes(good));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Emf emf;
        EXPECT_FALSE(emf.loadBytes(c.bytes));
        EXPECT_FALSE(emf.isValid());
        EXPECT_EQ(emf.widthMm(), 0);
        EXPECT_EQ(emf.recordCount(), 0u);
        RecordingDisplay d(100, 100);
        EXPECT_FALSE(emf.play(d, Rect{0, 0, 100, 100}));
        EXPECT_TRUE(d.primitives().empty());
    }

    Emf missing(RWCString((fixture("no-such-picture.rgb")).c_str()));
    EXPECT_FALSE(missing.isValid());
    EXPECT_EQ(missing.heightMm(), 0);
    RecordingDisplay d(100, 100);
    EXPECT_FALSE(missing.play(d, Rect{0, 0, 100, 100}, Emf::withoutColouredFills));
    EXPECT_TRUE(d.primitives().empty());
}

TEST_F(EmfTest, FrameGivesWholeMillimetresRoundedHalfUp)
{
    // Frame units are hundredths of a millimetre. 21049 is 210.49 and gives 210, while 21050 is
    // 210.5 and gives 211. Size is the difference of the edges, not the right or bottom edge:
    // 21150 - 100 = 21050, and 49 - (-50) = 99 rounds to 1.
    struct Case {
        Rect frame;
        int width, height;
    } cases[] = {
        {{0, 0, 21049, 29700}, 210, 297},
        {{0, 0, 21050, 29749}, 211, 297},
        {{100, 200, 21150, 200}, 211, 0},
        {{-50, 0, 49, 149}, 1, 1},
    };
    for (const Case& c : cases) {
        Emf emf;
        ASSERT_TRUE(emf.loadBytes(Picture().bytes(c.frame)));
        EXPECT_EQ(emf.widthMm(), c.width) << c.frame.right;
        EXPECT_EQ(emf.heightMm(), c.height) << c.frame.bottom;
    }
}

TEST_F(EmfTest, HeaderBytesAreTheFirst108ZeroFilledForShortHeaders)
{
    Emf emf;
    ASSERT_TRUE(emf.loadBytes(Picture().bytes({0, 0, 5000, 6000}, 88)));
    const auto h = emf.headerBytes();
    // Byte 4 is the low byte of the header's length field.
    EXPECT_EQ(h[4], 88);
    EXPECT_EQ(emf.header().frame, (Rect{0, 0, 5000, 6000}));
    EXPECT_EQ(emf.header().deviceMillimetres, (Size{100, 100}));
    // In the file, the first body record starts at byte 88. Zeros here show that its bytes are not
    // taken for header fields, which would otherwise turn up as a device size in micrometres.
    for (std::size_t k = 88; k < h.size(); ++k)
        EXPECT_EQ(h[k], 0) << k;
    EXPECT_EQ(emf.header().deviceMicrometres, (Size{0, 0}));
}

// With the reference device's 1000 pixels stretched onto 200 device pixels every logical unit is 0.2 px.
TEST_F(EmfTest, RecordsBecomeDisplayPrimitivesInTheTarget)
{
    const std::vector<unsigned char> bytes =
        Picture()
            .rec(emr::CreatePen, {1, 0, 10, 0, 0x0000FF})      // red, 10 units wide
            .rec(emr::SelectObject, {1})
            .rec(emr::CreateBrushIndirect, {2, 0, 0x00FF00, 0})
            .rec(emr::SelectObject, {2})
            .rec(emr::MoveToEx, {100, 100})
            .rec(emr::LineTo, {900, 100})
            .rec(emr::Rectangle, {100, 200, 500, 400})
            .rec(emr::Polygon16, {0, 0, 0, 0, 3, 100 | (600 << 16), 500 | (600 << 16), 300 | (900 << 16)})
            .rec(emr::Ellipse, {600, 600, 800, 700})
            .rec(200, {1, 2, 3})                                  // not a record type
            .rec(emr::SetTextAlign, {24})                         // baseline
            .rec(emr::SetBkMode, {1})
            .font(3, -100, u"Arial")
            .rec(emr::SelectObject, {3})
            .text(100, 500, u"Lön")
            .rec(emr::SetTextAlign, {0})
            .text(100, 700, u"12 3", {200, 200, 200, 200})   // spaced out as in boxes
            .bytes();
    Emf emf;
    ASSERT_TRUE(emf.loadBytes(bytes));

    RecordingDisplay d(300, 300);
    // A pen unlike anything in the picture, so that the check at the end can tell a restored pen
    // from one left behind by playback.
    d.setPen(Pen{colors::Black, 1, 3});
    EmfPlayStats stats;
    ASSERT_TRUE(emf.play(d, Rect{50, 50, 250, 250}, &stats));
    EXPECT_EQ(stats.skipped, 1);
    EXPECT_EQ(stats.skippedTypes, std::vector<std::uint32_t>{200});
    // The record of unknown type 200 is the one difference: it is counted as skipped and playback
    // goes on behind it.
    EXPECT_EQ(stats.played, static_cast<int>(emf.recordCount()) - 1);

    const auto lines = d.of(RecordingDisplay::Primitive::Line);
    ASSERT_EQ(lines.size(), 1u);
    // The target begins at 50, so x = 100 lands on 50 + 100 * 0.2 = 70 and x = 900 on 230. The pen
    // width scales as well, from 10 units to 2 pixels.
    EXPECT_EQ(lines[0].points[0].x, 70);
    EXPECT_EQ(lines[0].points[0].y, 70);
    EXPECT_EQ(lines[0].points[1].x, 230);
    EXPECT_EQ(lines[0].pen, (Pen{Color::rgb(255, 0, 0), 0, 2}));

    const auto rects = d.of(RecordingDisplay::Primitive::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].rect, (Rect{70, 90, 150, 130}));
    EXPECT_EQ(rects[0].brush, Brush::solid(Color::rgb(0, 255, 0)));

    const auto polys = d.of(RecordingDisplay::Primitive::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    ASSERT_EQ(polys[0].points.size(), 3u);
    // The polygon's points are packed with x in the low 16 bits and y in the high 16. The third,
    // (300, 900), gives 50 + 60 = 110 and 50 + 180 = 230.
    EXPECT_EQ(polys[0].points[2].x, 110);
    EXPECT_EQ(polys[0].points[2].y, 230);

    const auto ellipses = d.of(RecordingDisplay::Primitive::Ellipse);
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(ellipses[0].rect, (Rect{170, 170, 210, 190}));

    // 100 units = 20 px character height; the baseline sits on y 150, so the top is above it.
    const auto texts = d.of(RecordingDisplay::Primitive::Text);
    // One primitive for the first text and three for the second, whose characters are drawn one by
    // one.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, RWCString("Lön"));
    EXPECT_EQ(texts[0].face, "Liberation Sans");
    EXPECT_EQ(texts[0].fontPixels, 20);
    EXPECT_EQ(texts[0].points[0].x, 70);
    // The exact top depends on the ascent of the font, so a range is checked: above the baseline
    // at 150, but by less than 22 pixels.
    EXPECT_LT(texts[0].points[0].y, 150);
    EXPECT_GT(texts[0].points[0].y, 128);
    // Characters placed 40 px apart each stand where the picture puts them; the blank is not drawn.
    for (int k : {1, 2, 3}) {
        EXPECT_EQ(texts[k].text, RWCString(k == 3 ? "3" : k == 1 ? "1" : "2"));
        // An advance of 200 units is 40 pixels. The digit 3 is the fourth character, so it stands
        // at 70 + 3 * 40 = 190; the undrawn blank still takes up its advance.
        EXPECT_EQ(texts[k].points[0].x, 70 + 40 * (k == 3 ? 3 : k - 1));
        EXPECT_EQ(texts[k].points[0].y, 190);
    }

    // The display's own state is back.
    EXPECT_EQ(d.pen(), (Pen{colors::Black, 1, 3}));
    EXPECT_EQ(d.brush(), Brush{});
    EXPECT_FALSE(d.transparent());
}

// The picture's own mapping (window and viewport) under a display that has a zoom of its own.
TEST_F(EmfTest, PictureMappingComposesWithTheDisplayMapping)
{
    // The window extent of 10 is set between SaveDC and RestoreDC and must be gone when the
    // rectangle is drawn. If it stayed in force, the rectangle would come out ten times as large.
    const std::vector<unsigned char> bytes = Picture()
                                                 .rec(emr::SetMapMode, {8})
                                                 .rec(emr::SetWindowOrgEx, {-50, -50})
                                                 .rec(emr::SetWindowExtEx, {100, 100})
                                                 .rec(emr::SetViewportExtEx, {1000, 1000})
                                                 .rec(emr::SaveDC, {})
                                                 .rec(emr::SetWindowExtEx, {10, 10})
                                                 .rec(emr::RestoreDC, {-1})
                                                 .rec(emr::Rectangle, {0, 0, 50, 50})
                                                 .bytes();
    Emf emf;
    ASSERT_TRUE(emf.loadBytes(bytes));
    RecordingDisplay d(400, 400);
    d.setMapping(Point{0, 0}, Size{1, 1}, Point{10, 20}, Size{2, 2});   // zoom 2, shifted
    // Taken before playback so that the last two checks can show the caller's mapping is
    // unchanged.
    const Point before = d.toDevice(Point{7, 7});
    ASSERT_TRUE(emf.play(d, Rect{0, 0, 100, 100}));
    // Window (-50..50) fills the picture; (0..50) is its lower right quarter of the 200 device px.
    const auto rects = d.of(RecordingDisplay::Primitive::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    // On the display, 0..100 covers device x 10..210 and y 20..220. The rectangle's 0..50 lies in
    // the second half of the window, hence 110..210 and 120..220.
    EXPECT_EQ(rects[0].rect, (Rect{110, 120, 210, 220}));
    EXPECT_EQ(d.toDevice(Point{7, 7}).x, before.x);
    EXPECT_EQ(d.toDevice(Point{7, 7}).y, before.y);
}

// The printed background: no background colour, no brushes but black ones; a left-out brush keeps
// the one selected before.
TEST_F(EmfTest, FilterLeavesOutColouredFills)
{
    // The red brush is selected both before and after the black one, to show that a left-out
    // selection keeps whatever brush is current at that moment: the initial one the first time,
    // the black one the second.
    const std::vector<unsigned char> coloured = Picture()
                                                    .rec(emr::SetBkColor, {0x00FFFF})
                                                    .rec(emr::CreateBrushIndirect, {1, 0, 0x0000FF, 0})
                                                    .rec(emr::CreateBrushIndirect, {2, 0, 0x000000, 0})
                                                    .rec(emr::SelectObject, {1})
                                                    .rec(emr::Rectangle, {0, 0, 100, 100})
                                                    .rec(emr::SelectObject, {2})
                                                    .rec(emr::Rectangle, {200, 0, 300, 100})
                                                    .rec(emr::SelectObject, {1})
                                                    .rec(emr::Rectangle, {400, 0, 500, 100})
                                                    .bytes();
    Emf emf;
    ASSERT_TRUE(emf.loadBytes(coloured));
    // Plays the same picture on a fresh display each time, so neither brushes nor primitives carry
    // over between runs, and returns the brushes of the rectangles in drawing order.
    auto brushes = [&](bool filtered, EmfPlayStats* stats) {
        RecordingDisplay d(100, 100);
        if (filtered)
            emf.play(d, Rect{0, 0, 100, 100}, Emf::withoutColouredFills, stats);
        else
            emf.play(d, Rect{0, 0, 100, 100}, stats);
        std::vector<Brush> out;
        for (const auto& p : d.of(RecordingDisplay::Primitive::Rectangle))
            out.push_back(p.brush);
        return out;
    };
    const Brush red = Brush::solid(Color::rgb(255, 0, 0)), black = Brush::solid(colors::Black),
                white = Brush::solid(colors::White);
    EmfPlayStats stats;
    EXPECT_EQ(brushes(false, &stats), (std::vector<Brush>{red, black, red}));
    EXPECT_EQ(stats.filtered, 0);
    // The first rectangle gets white, the brush in force before the picture selects any. The third
    // gets black, because the second selection of red is left out and black stays selected.
    EXPECT_EQ(brushes(true, &stats), (std::vector<Brush>{white, black, black}));
    EXPECT_EQ(stats.filtered, 2);

    // A picture with black brushes only plays the same either way.
    const std::vector<unsigned char> plain = Picture()
                                                 .rec(emr::CreateBrushIndirect, {1, 0, 0, 0})
                                                 .rec(emr::SelectObject, {1})
                                                 .rec(emr::Rectangle, {0, 0, 100, 100})
                                                 .rec(emr::Polyline16, {0, 0, 0, 0, 2, 0, 100 | (100 << 16)})
                                                 .bytes();
    ASSERT_TRUE(emf.loadBytes(plain));
    RecordingDisplay whole(100, 100), filtered(100, 100);
    emf.play(whole, Rect{0, 0, 100, 100});
    emf.play(filtered, Rect{0, 0, 100, 100}, Emf::withoutColouredFills);
    ASSERT_EQ(whole.primitives().size(), 2u);
    ASSERT_EQ(filtered.primitives().size(), whole.primitives().size());
    for (std::size_t k = 0; k < whole.primitives().size(); ++k) {
        EXPECT_EQ(whole.primitives()[k].rect, filtered.primitives()[k].rect);
        EXPECT_EQ(whole.primitives()[k].brush, filtered.primitives()[k].brush);
    }
}

// Clipping set by the picture applies until it restores its state, and the caller's clip comes back.
TEST_F(EmfTest, PictureClippingIsKeptInsideThePlay)
{
    // Coordinates shrink by ten on the 100-pixel display. The first clip leaves x 0..50 for the
    // first rectangle. RestoreDC must lift it, or the second rectangle could not appear at x 80;
    // the exclusion then removes the lower left part, x 0..50 and y 60..100.
    const std::vector<unsigned char> bytes = Picture()
                                                 .rec(emr::SelectObject, {int(0x80000004)})   // black brush
                                                 .rec(emr::SaveDC, {})
                                                 .rec(emr::IntersectClipRect, {0, 0, 500, 1000})
                                                 .rec(emr::Rectangle, {0, 0, 1000, 400})
                                                 .rec(emr::RestoreDC, {-1})
                                                 .rec(emr::ExcludeClipRect, {0, 600, 500, 1000})
                                                 .rec(emr::Rectangle, {0, 600, 1000, 1000})
                                                 .bytes();
    Emf emf;
    ASSERT_TRUE(emf.loadBytes(bytes));
    RecordingDisplay d(100, 100);
    d.setClip(Rect{0, 0, 100, 90});
    ASSERT_TRUE(emf.play(d, Rect{0, 0, 100, 100}));
    // Held as a reference because the image is read again after the later fill; with a copy, the
    // pixel at (20, 89) would still be white.
    const QImage& img = d.image();
    auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 64; };
    EXPECT_TRUE(dark(20, 20));
    EXPECT_FALSE(dark(80, 20));   // clipped by the picture
    EXPECT_FALSE(dark(20, 80));   // excluded
    EXPECT_TRUE(dark(80, 80));
    // The caller's clip is in force again: a fill over everything stops at y 90.
    d.fillRect(Rect{0, 0, 100, 100}, Brush::solid(colors::Black));
    EXPECT_TRUE(dark(20, 89));
    EXPECT_FALSE(dark(20, 95));
}

// Records whose contents do not fit their size are skipped, the rest still plays.
TEST_F(EmfTest, RecordsTooShortForTheirContentsAreSkipped)
{
    // The record lengths themselves are sound, so the file loads; each misfit shows when a
    // record's contents are read during playback.
    const std::vector<unsigned char> bytes = Picture()
                                                 .rec(emr::Polygon16, {0, 0, 0, 0, 1000, 0})       // 1000 points
                                                 .rec(emr::PolyPolygon16, {0, 0, 0, 0, 2, 6, 3})   // counts cut off
                                                 .rec(emr::SelectObject, {})                       // no index
                                                 .text(0, 0, u"x")
                                                 .rec(emr::Rectangle, {0, 0, 100, 100})
                                                 .bytes();
    std::vector<unsigned char> broken = bytes;
    // The text record's character count (at 36 + 8 of it) claims more than it holds.
    const std::size_t textAt = 108 + 32 + 36 + 8;
    // Guards the sum above: if a record before the text changes length, the test stops here
    // instead of overwriting some other field.
    ASSERT_EQ(broken[textAt], emr::ExtTextOutW);
    const std::uint32_t many = 5000;
    std::memcpy(broken.data() + textAt + 44, &many, 4);
    Emf emf;
    ASSERT_TRUE(emf.loadBytes(broken));
    RecordingDisplay d(100, 100);
    EmfPlayStats stats;
    ASSERT_TRUE(emf.play(d, Rect{0, 0, 100, 100}, &stats));
    EXPECT_EQ(stats.skippedTypes,
              (std::vector<std::uint32_t>{emr::Polygon16, emr::PolyPolygon16, emr::SelectObject, emr::ExtTextOutW}));
    EXPECT_EQ(d.of(RecordingDisplay::Primitive::Rectangle).size(), 1u);
    EXPECT_TRUE(d.of(RecordingDisplay::Primitive::Text).empty());
}

// Pictures exported by a drawing program (tests/fixtures/gfx/README.md): a page of 100 × 60 mm with a
// frame, rules, a yellow box, a light-blue polygon, a black square, a red ellipse and two texts. The
// same page as texts and with its texts turned into outlines.
namespace {

// A rendered picture with the scale needed to find a page position in it.
struct Zoomed {
    double pxPerMm;
    QImage image;
};

// Renders at 96 dpi times the zoom and, when a name is given, leaves a PNG in the test's temporary
// directory. The frame's right and bottom edges serve as its size, so the frame has to start at 0.
Zoomed render(const Emf& emf, double zoom, bool filtered, const std::string& png)
{
    const double pxPerMm = 96 / 25.4 * zoom;
    const int w = static_cast<int>(std::lround(emf.header().frame.right / 100.0 * pxPerMm));
    const int h = static_cast<int>(std::lround(emf.header().frame.bottom / 100.0 * pxPerMm));
    zBitmapDisplay d(w, h);
    EXPECT_TRUE(filtered ? emf.play(d, Rect{0, 0, w, h}, Emf::withoutColouredFills) : emf.play(d, Rect{0, 0, w, h}));
    if (!png.empty())
        d.bitmap().savePng(RWCString((::testing::TempDir() + png).c_str()));
    // The scale is worked out again from the whole-pixel width, since play() stretches the frame
    // to exactly w pixels. The image is copied because the display is gone after the return.
    return Zoomed{w / (emf.header().frame.right / 100.0), d.image().copy()};
}

// Truncates to the pixel that contains the point. Positions are best chosen well inside a shape,
// where smoothed edges do not change the colour.
QColor pixelAt(const Zoomed& z, double xMm, double yMm)
{
    return z.image.pixelColor(static_cast<int>(xMm * z.pxPerMm), static_cast<int>(yMm * z.pxPerMm));
}

} // namespace

TEST_F(EmfTest, ExportedPicturesPlayWholeAndWithoutColouredFills)
{
    // The second program crops the page to its drawing, which then starts 3.2 mm further in. It
    // deselects a brush by selecting the light-grey stock brush, so where a coloured brush is left out
    // the shape is filled with that one, as the rule "keep the brush already selected" has it.
    const struct {
        const char* name;
        int widthMm, heightMm;
        double shift;
        QColor leftOutFill;
    } files[] = {{"form-text.emf", 101, 61, 0, Qt::white},
                 {"form-outlines.emf", 101, 61, 0, Qt::white},
                 {"form-libreoffice.emf", 94, 54, 3.2, QColor(192, 192, 192)}};
    for (const auto& file : files) {
        const char* name = file.name;
        SCOPED_TRACE(name);
        const Emf emf(RWCString(fixture(name).c_str()));
        ASSERT_TRUE(emf.isValid());
        EXPECT_EQ(emf.widthMm(), file.widthMm);
        EXPECT_EQ(emf.heightMm(), file.heightMm);
        // Positions are given on the uncropped page and shifted here, so one set of them serves
        // all three files: (40, 25) is read at (36.8, 21.8) in the cropped one.
        const auto at = [&](const Zoomed& z, double xMm, double yMm) { return pixelAt(z, xMm - file.shift, yMm - file.shift); };

        RecordingDisplay rec(400, 300);
        EmfPlayStats stats;
        // 101 mm and 61 mm at 96 dpi are 382 and 231 pixels after rounding.
        ASSERT_TRUE(emf.play(rec, Rect{0, 0, 382, 231}, &stats));
        // The message is evaluated only when the check fails, so front() is not called on the
        // empty list of a clean run.
        EXPECT_EQ(stats.skipped, 0) << stats.skippedTypes.front();

        const std::string stem = std::string(name).substr(0, std::string(name).size() - 4);
        for (double zoom : {1.0, 2.5}) {
            SCOPED_TRACE(zoom);
            // Zoom 1.0 gives "-10.png" and 2.5 gives "-25.png", which keeps the saved images of
            // the two sizes apart.
            const std::string suffix = "-" + std::to_string(static_cast<int>(zoom * 10)) + ".png";
            const Zoomed whole = render(emf, zoom, false, "emf-" + stem + suffix);
            const Zoomed print = render(emf, zoom, true, "emf-" + stem + "-print" + suffix);
            EXPECT_LT(qGray(at(whole, 14, 39).rgb()), 40);   // black square
            EXPECT_LT(qGray(at(print, 14, 39).rgb()), 40);
            EXPECT_EQ(at(whole, 40, 25), QColor(255, 224, 128));   // yellow box
            EXPECT_EQ(at(print, 40, 25), file.leftOutFill);
            EXPECT_EQ(at(whole, 70, 40), QColor(192, 224, 255));   // light-blue polygon
            EXPECT_EQ(at(print, 70, 40), file.leftOutFill);
            EXPECT_LT(qGray(at(print, 4, 20).rgb()), 40);          // frame line, kept
            EXPECT_EQ(at(whole, 33, 36).red(), 192);                 // top of the red ellipse
        }
    }

    const Emf texts(RWCString(fixture("form-text.emf").c_str()));
    RecordingDisplay rec(400, 300);
    texts.play(rec, Rect{0, 0, 382, 231});
    // Texts may be split where the face's spacing drifts from the picture's at this size.
    std::string seen;
    for (const auto& p : rec.of(RecordingDisplay::Primitive::Text))
        seen += p.text.data();
    // Blanks may or may not be part of a drawn piece, so they are dropped and the letters are
    // compared in drawing order.
    std::erase(seen, ' ');
    EXPECT_EQ(seen, "Inkomstdeklaration1Lön2006");
}

// A bottom-up 2 × 2 bitmap stretched over 40 × 40 device pixels comes out upright.
TEST_F(EmfTest, BitmapsAreStretchedUpright)
{
    // The first 18 words and the record's 8 bytes put the bitmap header at 80; it is 40 bytes
    // long, so the pixels start at 120. The target is 400 units square at (100, 100), which is 40
    // pixels square at (10, 10).
    std::vector<std::int32_t> w = {0, 0, 0, 0, 100, 100, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0xCC0020, 400, 400,
                                   40, 2, 2, 1 | (24 << 16), 0, 16, 0, 0, 0, 0};
    std::vector<unsigned char> payload(w.size() * 4);
    std::memcpy(payload.data(), w.data(), payload.size());
    // Rows bottom first, blue green red order: blue, red / green, white.
    for (unsigned char b : {0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0})
        payload.push_back(b);
    Emf emf;
    ASSERT_TRUE(emf.loadBytes(Picture().raw(emr::StretchDIBits, payload).bytes()));
    RecordingDisplay d(100, 100);
    EmfPlayStats stats;
    ASSERT_TRUE(emf.play(d, Rect{0, 0, 100, 100}, &stats));
    EXPECT_EQ(stats.skipped, 0);
    const auto images = d.of(RecordingDisplay::Primitive::Bitmap);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].rect, (Rect{10, 10, 50, 50}));
    // The four samples lie in the four quarters of the target. Green at the upper left comes from
    // the second stored row, so a picture drawn upside down would show blue here.
    EXPECT_EQ(d.image().pixelColor(20, 20), QColor(0, 255, 0));
    EXPECT_EQ(d.image().pixelColor(40, 20), QColor(255, 255, 255));
    EXPECT_EQ(d.image().pixelColor(20, 40), QColor(0, 0, 255));
    EXPECT_EQ(d.image().pixelColor(40, 40), QColor(255, 0, 0));
}
