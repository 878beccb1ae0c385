#include "kit/gui/Display.h"
#include "kit/gui/Pane.h"
#include "kit/gui/Controls.h"
#include "kit/gui/PaintClip.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <thread>


using namespace kit::gui;

namespace {

class DisplayTest : public kit::gui::testing::GuiTest {};

// A pane that draws a small form at a zoom, as the form page does: page units scaled by the zoom.
class ZoomPane : public zPane {
public:
    explicit ZoomPane(double zoom) : zPane(nullptr), zoom_(zoom) {}
    int sx(int v) const { return static_cast<int>(v * zoom_); }
    int draw(Display& d) override
    {
        d.setPen(Pen{colors::Black, 0, 1});
        d.line(sx(10), sx(20), sx(110), sx(20));
        d.setBrush(Brush::hollow());
        d.rectangle(Rect{sx(10), sx(30), sx(60), sx(50)});
        d.setFont(zFont("Arial", static_cast<int>(80 * zoom_)));
        d.text(sx(12), sx(32), "Belopp");
        return 1;
    }
    int getContentSize(int* w, int* h) override
    {
        *w = sx(600);
        *h = sx(800);
        return 1;
    }

private:
    double zoom_;
};

} // namespace

TEST_F(DisplayTest, RecordingDisplaySeesThePrimitivesAtTheZoom)
{
    for (double zoom : {1.0, 1.5, 2.0}) {
        ZoomPane pane(zoom);
        RecordingDisplay rec(1000, 1000, 96);
        pane.drawOnDisplay(rec, 1);
        const auto& p = rec.primitives();
        ASSERT_EQ(p.size(), 3u) << zoom;
        EXPECT_EQ(p[0].kind, RecordingDisplay::Primitive::Line);
        EXPECT_EQ(p[0].points[1].x, static_cast<int>(110 * zoom));
        EXPECT_EQ(p[1].rect, (Rect{pane.sx(10), pane.sx(30), pane.sx(60), pane.sx(50)}));
        EXPECT_EQ(p[2].text, "Belopp");
        EXPECT_EQ(p[2].face, "Liberation Sans");
        EXPECT_EQ(p[2].fontPixels, (static_cast<int>(80 * zoom) * 96 + 360) / 720);
        EXPECT_EQ(p[2].points[0].x, pane.sx(12));
        // After drawing elsewhere the pane draws on its own display again.
        EXPECT_NE(&pane.display(), static_cast<Display*>(&rec));
    }
}

TEST_F(DisplayTest, MappingAndClippingWorkInLogicalUnits)
{
    RecordingDisplay rec(400, 400, 96);
    // Anisotropic: 1000 logical units across 200 pixels, y doubled.
    rec.setMapping(Point{0, 0}, Size{1000, 100}, Point{10, 20}, Size{200, 200});
    rec.rectangle(Rect{0, 0, 500, 50});
    EXPECT_EQ(rec.primitives()[0].rect, (Rect{10, 20, 110, 120}));
    EXPECT_EQ(rec.toLogical(Point{110, 120}).x, 500);
    rec.resetMapping();
    rec.setClip(Rect{0, 0, 50, 50});
    rec.fillRect(Rect{0, 0, 100, 100}, Brush::solid(Color::rgb(0, 0, 255)));
    EXPECT_EQ(rec.pixel(10, 10), Color::rgb(0, 0, 255));
    EXPECT_EQ(rec.pixel(60, 60), Color::rgb(255, 255, 255));
}

TEST_F(DisplayTest, FontsMapToLiberationFaces)
{
    struct Row {
        const char* face;
        const char* real;
    } rows[] = {{"Arial", "Liberation Sans"}, {"Helv", "Liberation Sans"}, {"Helvetica", "Liberation Sans"},
                {"MS Sans Serif", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"},
                {"Courier New", "Liberation Mono"}};
    for (const Row& r : rows)
        EXPECT_EQ(mapFace(r.face), r.real) << r.face;
    EXPECT_TRUE(fontSizes("Small Fonts").empty());
    EXPECT_FALSE(fontSizes("Arial").empty());
    EXPECT_EQ(zFont("Arial", 100).pixelHeight(96), 13);
    EXPECT_EQ(zFont("Arial", 100).pixelHeight(600), 83);
    // A font height from a file may be any int.
    EXPECT_EQ(zFont("Arial", INT_MAX).pixelHeight(96), 286331153);
    EXPECT_EQ(zFont("Arial", INT_MIN).pixelHeight(96), 286331153);

    RecordingDisplay d(300, 300, 96);
    d.setFont(zFont("Arial", 100));
    const Size normal = d.textExtent("Deklaration");
    d.setFont(zFont("Arial", 100, 700));
    const Size bold = d.textExtent("Deklaration");
    EXPECT_GT(bold.width, normal.width);
    EXPECT_EQ(bold.height, normal.height);
    d.setFont(zFont("Courier New", 100));
    EXPECT_EQ(d.textExtent("iiii").width, d.textExtent("WWWW").width);
    // An italic "f" reaches beyond its advance: a negative trailing bearing.
    d.setFont(zFont("Times New Roman", 240, 400, zFont::Italic));
    int lead = 0, trail = 0;
    d.overhangs("f", &lead, &trail);
    EXPECT_LT(trail, 0);
    EXPECT_EQ(d.textExtent("").width, 0);
    // Escapement 900 runs the text upwards.
    d.setFont(zFont("Arial", 100, 400, 0, 0, 900));
    d.text(100, 200, "Upp");
    EXPECT_EQ(d.primitives().back().escapement, 900);
}

TEST_F(DisplayTest, BitmapDisplayDrawsShapesHatchesAndBlits)
{
    RecordingDisplay screen(100, 100, 96);
    zBitmapDisplay mem(screen, 40, 30);
    EXPECT_EQ(mem.pixelsPerInchY(), 96);
    EXPECT_EQ(mem.kind(), Display::Memory);
    mem.fillRect(Rect{0, 0, 40, 30}, Brush::solid(Color::rgb(255, 255, 170)));
    mem.setPen(Pen{Color::rgb(255, 0, 0), 0, 1});
    mem.setBrush(Brush::solid(Color::rgb(0, 128, 0)));
    mem.rectangle(Rect{5, 5, 15, 15});
    const zBitmap b = mem.bitmap();
    EXPECT_EQ(b.pixel(5, 5), Color::rgb(255, 0, 0));      // outline
    EXPECT_EQ(b.pixel(14, 14), Color::rgb(255, 0, 0));    // right and bottom are exclusive
    EXPECT_EQ(b.pixel(15, 15), Color::rgb(255, 255, 170));
    EXPECT_EQ(b.pixel(10, 10), Color::rgb(0, 128, 0));    // fill
    screen.blit(mem, Rect{0, 0, 20, 20}, Point{50, 50});
    EXPECT_EQ(screen.pixel(60, 60), Color::rgb(0, 128, 0));
    EXPECT_EQ(screen.primitives().back().kind, RecordingDisplay::Primitive::Blit);

    // A hatched brush leaves its gaps in the background colour when opaque.
    zBitmapDisplay h(20, 20);
    h.setBackgroundColor(Color::rgb(0, 0, 255));
    h.fillRect(Rect{0, 0, 20, 20}, Brush::hatched(colors::Black, HS_HORIZONTAL));
    int black = 0, blue = 0;
    for (int y = 0; y < 20; ++y) {
        const Color c = h.bitmap().pixel(10, y);
        black += c == colors::Black;
        blue += c == Color::rgb(0, 0, 255);
    }
    EXPECT_GT(black, 0);
    EXPECT_GT(blue, black);
}

// Pictures named the way settings keep them (a logo chosen for the reports) load like system paths;
// a file that is no picture, or none at all, loads nothing.
TEST_F(DisplayTest, TransparentTextLeavesWhatIsBehindIt)
{
    // An opaque shape first: its background mode must not reach the text drawn after it.
    for (bool transparent : {true, false}) {
        zBitmapDisplay d(100, 40);
        d.fillRect(Rect{0, 0, 100, 40}, Brush::solid(Color::rgb(0, 0, 200)));
        d.setFont(zFont("Times New Roman", 158, 700));
        d.setTextColor(Color::rgb(255, 255, 0));
        d.setTransparent(transparent);
        d.text(2, 2, "Kulrix 1.0");
        const zBitmap b = d.bitmap();
        int white = 0;
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 40; ++y)
                white += b.pixel(x, y) == colors::White;
        EXPECT_EQ(white > 0, !transparent);
    }
}

TEST_F(DisplayTest, PicturesLoadFromThePathTextsTheProgramKeeps)
{
    kit::testing::TempEnvironment env;
    env.writeFile("home/Bilder/text.txt", "inte en bild");
    const zBitmap red(6, 4, Color::rgb(255, 0, 0));
    ASSERT_TRUE(red.savePng("c:\\Bilder\\logo.png"));
    zBitmap b;
    ASSERT_TRUE(b.loadFile("c:\\bilder\\LOGO.png"));
    EXPECT_EQ(b.width(), 6);
    EXPECT_TRUE(b.loadFile(kit::testing::TempEnvironment::text(env.home() / "Bilder" / "logo.png")));
    EXPECT_FALSE(b.loadFile("c:\\Bilder\\text.txt"));
    EXPECT_FALSE(b.loadFile("c:\\Bilder\\saknas.png"));
    EXPECT_FALSE(b.loadFile(""));
}

// A picture decoded ahead is the file's as it is when loaded: one rewritten since is read anew.
TEST_F(DisplayTest, PicturesDecodedAheadAreTheFilesAsTheyAreWhenLoaded)
{
    kit::testing::TempEnvironment env;
    std::filesystem::create_directories(env.home() / "Bilder");
    ASSERT_TRUE(zBitmap(6, 4, Color::rgb(255, 0, 0)).savePng("c:\\Bilder\\kvar.png"));
    ASSERT_TRUE(zBitmap(6, 4, Color::rgb(0, 0, 255)).savePng("c:\\Bilder\\byts.png"));
    prefetchBitmapFiles({"c:\\Bilder\\kvar.png", "c:\\Bilder\\byts.png", "c:\\Bilder\\saknas.png"});
    // Time for the decoding to be done before the file changes (the answer is the same without it).
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(zBitmap(9, 5, Color::rgb(0, 255, 0)).savePng("c:\\Bilder\\byts.png"));

    zBitmap kept, changed;
    ASSERT_TRUE(kept.loadFile("c:\\Bilder\\kvar.png"));
    EXPECT_EQ(kept.width(), 6);
    EXPECT_EQ(kept.pixel(1, 1), Color::rgb(255, 0, 0));
    ASSERT_TRUE(changed.loadFile("c:\\Bilder\\byts.png"));
    EXPECT_EQ(changed.width(), 9);
    EXPECT_EQ(changed.pixel(1, 1), Color::rgb(0, 255, 0));
    EXPECT_FALSE(zBitmap().loadFile("c:\\Bilder\\saknas.png"));
    finishBitmapPrefetch();
}

TEST_F(DisplayTest, PlaceholderBitmapsAndMillimetres)
{
    zBitmap p;
    ASSERT_TRUE(p.loadResource(361));
    EXPECT_EQ(p.width(), 16);
    EXPECT_FALSE(zBitmap().loadResource(99999));
    RecordingDisplay a4(4961, 7016, 600, Display::Printer);
    EXPECT_TRUE(a4.isPrinter());
    EXPECT_EQ(a4.widthMm(), 210);
    EXPECT_EQ(a4.heightMm(), 297);
}

TEST_F(DisplayTest, ScrollerKeepsPositionsInLinesAndMovesChildren)
{
    ZoomPane pane(1.0);
    pane.resize(200, 150);
    pane.show();
    zPaneScrollerAuto* s = new zPaneScrollerAuto(&pane);
    s->setLineSizes(42, 29);
    s->setPageSizes(252, 116);
    EXPECT_TRUE(s->hasVertical());
    EXPECT_TRUE(s->hasHorizontal());
    zStringEdit child(&pane, 1, nullptr);
    child.setGeometry(Rect::fromSize(20, 100, 50, 20));
    s->lineDown();
    EXPECT_EQ(s->positionV(), 1);
    EXPECT_EQ(pane.scrollOrigin().y, 29);
    EXPECT_EQ(child.geometry().top, 71);
    s->pageDown();
    EXPECT_EQ(s->positionV(), 5);   // 29 + 116 pixels
    s->first();
    EXPECT_EQ(pane.scrollOrigin().y, 0);
    EXPECT_EQ(child.geometry().top, 100);
    s->lineLeft();   // already at the start
    EXPECT_EQ(pane.scrollOrigin().x, 0);
    s->last();
    EXPECT_EQ(s->positionV(), s->lastPositionV());
    // The pane draws in page coordinates: the scrolled display is offset.
    RecordingDisplay rec(300, 300);
    rec.setDeviceOffset(Point{0, -29});
    rec.line(0, 29, 10, 29);
    EXPECT_EQ(rec.primitives()[0].points[0].y, 0);
}

// The extents and metrics a display keeps follow every part of the font and the mapping: measured
// after the other fonts and zooms, each is what a new display measures.
TEST_F(DisplayTest, KeptExtentsFollowTheFontAndTheMapping)
{
    const zFont fonts[] = {zFont("Arial", 80), zFont("Arial", 100), zFont("Arial", 80, 700), zFont("Arial", 80, 400, zFont::Italic),
                           zFont("Times New Roman", 80), zFont("Arial", 80, 400, 0, zFont::Oem), zFont("Arial", 80, 400, 0, 0, 0, 9)};
    const int zooms[] = {1, 2};
    auto measure = [](Display& d, const zFont& f, int zoom) {
        d.setMapping(Point{0, 0}, Size{100, 100}, Point{0, 0}, Size{100 * zoom, 100 * zoom});
        d.setFont(f);
        const TextMetrics m = d.textMetrics();
        return std::vector<int>{d.textExtent("Lön \x94vrigt").width, d.textExtent("Lön \x94vrigt").height, m.height,
                                m.ascent, m.averageCharWidth};
    };
    RecordingDisplay kept(400, 400);
    for (int round = 0; round < 2; ++round)
        for (const zFont& f : fonts)
            for (int zoom : zooms) {
                RecordingDisplay fresh(400, 400);
                EXPECT_EQ(measure(kept, f, zoom), measure(fresh, f, zoom)) << f.face().data() << " " << f.size() << " x" << zoom;
            }
}

// A pane that notes the area of each paint it is asked for.
class NotingPane : public zPane {
public:
    explicit NotingPane(Window* parent) : zPane(parent) {}
    int draw(Display& d) override
    {
        painted.push_back(paintClipBox(d));
        return 1;
    }
    std::vector<Rect> painted;
};

// A window's update paints what was invalidated, at once, and nothing else: one field's rectangle
// repaints that rectangle, not the whole pane, and an update with nothing invalid paints nothing.
// Moving the keyboard focus between the pane and its children paints nothing of the pane either.
TEST_F(DisplayTest, UpdatePaintsOnlyWhatWasInvalidated)
{
    Window top;
    top.resize(400, 300);
    NotingPane pane(&top);
    pane.resize(400, 300);
    zStringEdit first(&pane, 1, nullptr), second(&pane, 2, nullptr);
    first.setGeometry(Rect::fromSize(20, 20, 80, 20));
    second.setGeometry(Rect::fromSize(20, 200, 80, 20));
    pane.show();
    top.show();
    top.qwidget()->activateWindow();
    settle();
    ASSERT_FALSE(pane.painted.empty());   // the first paint
    pane.painted.clear();

    pane.invalidate(Rect{150, 100, 250, 120});
    pane.update();
    ASSERT_EQ(pane.painted.size(), 1u);
    EXPECT_EQ(pane.painted[0], (Rect{150, 100, 250, 120}));
    pane.painted.clear();
    pane.update();
    settle();
    EXPECT_TRUE(pane.painted.empty());

    first.setFocus();
    settle();
    second.setFocus();
    settle();
    pane.setFocus();
    settle();
    first.setFocus();
    settle();
    pane.update();
    for (const Rect& r : pane.painted)
        EXPECT_FALSE(r.contains(Point{300, 150})) << "the whole pane was painted again";
}

// Pictures of the desktop's icon theme by their freedesktop names, at the size asked for.
TEST_F(DisplayTest, ThemeIconsLoadByName)
{
    for (const char* name : {"document-new", "document-open", "go-next"}) {
        zBitmap b;
        ASSERT_TRUE(b.loadThemeIcon(name, 32)) << name;
        EXPECT_EQ(b.width(), 32);
        EXPECT_EQ(b.height(), 32);
        int drawn = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                drawn += b.pixel(x, y) != Color::rgb(0, 0, 0) ? 1 : 0;
        EXPECT_GT(drawn, 100) << name;
    }
    zBitmap none;
    EXPECT_FALSE(none.loadThemeIcon("vt-no-such-picture", 32));
}

// A theme's pictures are kept between runs as drawn, and drawn again once the theme changed.
TEST_F(DisplayTest, ThemePicturesAreKeptUntilTheThemeChanges)
{
    namespace fs = std::filesystem;
    using kit::gui::testing::forgetThemePictures;
    using kit::gui::testing::themePictureFile;
    const fs::path icons = fs::path(::testing::TempDir()) / "vt-theme-icons";
    const fs::path theme = icons / "VtProvning";
    fs::remove_all(icons);
    fs::create_directories(theme / "32x32" / "actions");
    {
        std::ofstream index(theme / "index.theme");
        index << "[Icon Theme]\nName=VtProvning\nDirectories=32x32/actions\n\n[32x32/actions]\nSize=32\nType=Fixed\n";
    }
    const auto paint = [&](Color c) {
        const fs::path file = theme / "32x32" / "actions" / "vt-prov.png";
        const bool had = fs::exists(file);
        const auto before = had ? fs::last_write_time(file) : fs::file_time_type();
        ASSERT_TRUE(zBitmap(32, 32, c).savePng(RWCString(file.string())));
        // Qt knows a picture file by its time in whole seconds.
        if (had)
            fs::last_write_time(file, before + std::chrono::seconds(10));
    };
    const auto centre = [] {
        zBitmap b;
        return b.loadThemeIcon("vt-prov", 32) ? b.pixel(16, 16) : Color::rgb(1, 2, 3);
    };

    paint(Color::rgb(255, 0, 0));
    kit::gui::testing::IconThemeScope scope(icons.string(), "VtProvning");
    EXPECT_EQ(centre(), Color::rgb(255, 0, 0));
    settle();
    EXPECT_TRUE(fs::exists(themePictureFile()));

    // The picture file changed alone: the kept picture is drawn.
    paint(Color::rgb(0, 0, 255));
    scope.reselect();
    EXPECT_EQ(centre(), Color::rgb(255, 0, 0));

    // The theme changed (its index is newer): drawn again from the theme.
    fs::last_write_time(theme / "index.theme", fs::last_write_time(theme / "index.theme") + std::chrono::seconds(5));
    scope.reselect();
    EXPECT_EQ(centre(), Color::rgb(0, 0, 255));

    // A cache file that is not one is passed over.
    settle();
    {
        std::ofstream broken(themePictureFile(), std::ios::trunc);
        broken << "nonsense";
    }
    forgetThemePictures();
    EXPECT_EQ(centre(), Color::rgb(0, 0, 255));
    fs::remove_all(icons);
}
