#pragma once
// Drawing: displays (a widget being painted, a memory bitmap, a recording display for tests; the
// printer display is kit/print's), pens, brushes, fonts and bitmaps. Coordinates are logical and go
// through the display's mapping (window and viewport extents) to device pixels.

#include "kit/gui/Types.h"
#include "kit/tools/RWCString.h"

#include <memory>
#include <string>
#include <vector>

class QPainter;
class QPaintDevice;
class QFont;
class QImage;

namespace kit::gui {

// Pen styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none, 6 inside frame.
struct Pen {
    Color color = colors::Black;
    int style = 0;
    int width = 1;
    friend bool operator==(const Pen&, const Pen&) = default;
};

// Hatch styles of a brush.
enum zHatch { HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4, HS_DIAGCROSS = 5 };

struct Brush {
    enum Kind { Solid, Hatched, Hollow };
    Kind kind = Solid;
    Color color = colors::White;
    int hatch = 0;
    static Brush solid(Color c) { return Brush{Solid, c, 0}; }
    static Brush hatched(Color c, int h) { return Brush{Hatched, c, h}; }
    static Brush hollow() { return Brush{Hollow, colors::White, 0}; }
    friend bool operator==(const Brush&, const Brush&) = default;
};

// A font: face, size in tenths of a point, weight (400 normal, 700 bold), style bits (1 italic,
// 2 underline, 4 strike-out), character set (0 Windows-1252, 2 symbol, 255 OEM), escapement in
// tenths of a degree (900 runs upwards), average character width in pixels (0 = natural).
class zFont {
public:
    enum Style { Italic = 1, Underline = 2, StrikeOut = 4 };
    enum Charset { Ansi = 0, Symbol = 2, Oem = 255 };

    zFont() = default;
    zFont(const RWCString& face, int tenthsOfPoint, int weight = 400, int style = 0, int charset = 0,
          int escapement = 0, int width = 0)
        : face_(face), size_(tenthsOfPoint), weight_(weight), style_(style), charset_(charset),
          escapement_(escapement), width_(width) {}
    virtual ~zFont() = default;

    const RWCString& face() const { return face_; }
    int size() const { return size_; }
    int weight() const { return weight_; }
    int style() const { return style_; }
    int charset() const { return charset_; }
    int escapement() const { return escapement_; }
    int width() const { return width_; }
    bool italic() const { return style_ & Italic; }
    bool underline() const { return style_ & Underline; }
    bool strikeOut() const { return style_ & StrikeOut; }
    // The installed face this font draws with.
    std::string realFace() const;
    // Pixel height on a display of this many pixels per inch.
    int pixelHeight(int pixelsPerInch) const;

    friend bool operator==(const zFont&, const zFont&) = default;

private:
    RWCString face_ = "Arial";
    int size_ = 80;
    int weight_ = 400;
    int style_ = 0;
    int charset_ = 0;
    int escapement_ = 0;
    int width_ = 0;
};

// A font given the way resource scripts give it (face and points); the same font otherwise.
class zRCFont : public zFont {
public:
    zRCFont(const RWCString& face, int points, int weight = 400, int style = 0)
        : zFont(face, points * 10, weight, style) {}
};

// The face a requested face is drawn with: Arial, Helv, Helvetica and MS Sans Serif give Liberation
// Sans, Times New Roman Liberation Serif, Courier New Liberation Mono; other faces Liberation Sans.
std::string mapFace(const RWCString& face);
// The sizes (tenths of a point) a face offers on a display; "Small Fonts" does not exist, so none.
std::vector<int> fontSizes(const RWCString& face);

// A bitmap: BMP or PNG from a file, a resource or bytes.
class zBitmap {
public:
    zBitmap();
    zBitmap(int width, int height, Color fill = colors::White);
    ~zBitmap();
    zBitmap(const zBitmap& o);
    zBitmap& operator=(const zBitmap& o);

    bool loadFile(const RWCString& pathText);
    bool loadBytes(const unsigned char* data, std::size_t size);
    // A bitmap resource; a placeholder resource gives a grey image showing its id.
    bool loadResource(int id);
    // A picture of the desktop's icon theme by its freedesktop name ("document-open"), `size` pixels
    // square; false when the theme has no such picture.
    bool loadThemeIcon(const char* name, int size);
    bool isNull() const;
    int width() const;
    int height() const;
    // Part of the bitmap (image strips, six-state button strips).
    zBitmap copy(const Rect& r) const;
    Color pixel(int x, int y) const;
    bool savePng(const RWCString& pathText) const;

    QImage& image() const;

private:
    std::unique_ptr<QImage> img_;
};

// Starts decoding a bitmap resource on a thread of its own for a window made a little later (the
// splash): that window's loadResource of the id takes the picture, waiting for it if need be.
void prefetchBitmapResource(int id);
// Starts decoding picture files on a thread of its own for a page drawn a little later (the start
// page): the next loadFile of each path takes its picture, waiting for it if need be, unless the file
// has changed since.
void prefetchBitmapFiles(const std::vector<RWCString>& pathTexts);
// Waits for the decodings started so and not taken (the end of the run).
void finishBitmapPrefetch();

// The picture every window of the program carries in its title bar and task bar: an ICON resource,
// or a BITMAP one of that id. False when there is none.
bool setProgramIcon(int iconId);
// The picture set by setProgramIcon; null before.
zBitmap programIcon();

struct TextMetrics {
    int height = 0;           // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int averageCharWidth = 0;
};

// Text-in-box format bits (the Win32 values).
namespace dt {
inline constexpr unsigned Left = 0x0, Center = 0x1, Right = 0x2, VCenter = 0x4, Bottom = 0x8, WordBreak = 0x10,
                          SingleLine = 0x20, NoClip = 0x100;
}

class Display {
public:
    enum Kind { Screen = 0, Printer = 1, Memory = 2 };

    virtual ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    Kind kind() const;
    bool isPrinter() const { return kind() == Printer; }
    int pixelsPerInchX() const;
    int pixelsPerInchY() const;
    Size sizePixels() const;
    // Size in millimetres (HORZSIZE, VERTSIZE).
    int widthMm() const;
    int heightMm() const;

    // ---- State ----
    void setPen(const Pen& p);
    const Pen& pen() const;
    void setBrush(const Brush& b);
    const Brush& brush() const;
    void setFont(const zFont& f);
    const zFont& font() const;
    void setTextColor(Color c);
    Color textColor() const;
    void setBackgroundColor(Color c);
    Color backgroundColor() const;
    void setTransparent(bool on);
    bool transparent() const;
    // Clipping in logical coordinates; several rectangles form a region. Cleared by clearClip.
    void setClip(const Rect& r);
    void setClipRegion(const std::vector<Rect>& rects);
    void clearClip();
    // Anisotropic mapping: device = (logical - windowOrigin) × viewportExtent / windowExtent + viewportOrigin.
    void setMapping(Point windowOrigin, Size windowExtent, Point viewportOrigin, Size viewportExtent);
    void resetMapping();
    Point toDevice(Point logical) const;
    Point toLogical(Point device) const;
    void saveState();
    void restoreState();

    // ---- Primitives (logical coordinates) ----
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    void line(int x1, int y1, int x2, int y2);
    void polyline(const std::vector<Point>& pts);
    void polygon(const std::vector<Point>& pts);
    void rectangle(const Rect& r);
    void roundRect(const Rect& r, int cornerWidth, int cornerHeight);
    void ellipse(const Rect& r);
    void arc(const Rect& r, Point start, Point end);
    void pie(const Rect& r, Point start, Point end);
    void fillRect(const Rect& r, const Brush& b);
    // Text with its top left corner at (x, y) (rotated about it by the font's escapement).
    void text(int x, int y, const RWCString& t);
    void textInBox(const Rect& r, const RWCString& t, unsigned format = dt::Left);
    void drawBitmap(const zBitmap& b, const Rect& dest);
    void drawBitmapAt(const zBitmap& b, int x, int y);
    // Copies a part of another display (a memory bitmap) here.
    void blit(const Display& src, const Rect& srcRect, Point dest);

    // ---- Measuring (logical units of the current font) ----
    Size textExtent(const RWCString& t) const;
    // Leading overhang of the first character and trailing overhang of the last (ABC widths A and C).
    void overhangs(const RWCString& t, int* leading, int* trailing) const;
    TextMetrics textMetrics() const;

    // ---- Kit internals ----
    // Device offset added after the mapping (a scrolled pane draws page coordinates).
    void setDeviceOffset(Point offset);
    Point deviceOffset() const;
    QPainter* painter() const;
    struct Impl;
    Impl* impl() const { return impl_.get(); }

protected:
    Display(Kind kind, int ppiX, int ppiY);
    // Recording hook: every primitive after mapping, in device pixels.
    struct Primitive;
    virtual void record(const Primitive&) {}
    // True where record() keeps what it is given: a text's extent is measured only for those.
    virtual bool records() const { return false; }
    // Begins drawing on a device (painter owned by the caller) / ends.
    void attach(QPainter* painter, Size deviceSize);
    void detach();

    std::unique_ptr<Impl> impl_;
    friend struct Impl;
};

struct Display::Primitive {
    enum Kind { Line, Polyline, Polygon, Rectangle, RoundRect, Ellipse, Arc, Pie, Fill, Text, Bitmap, Blit };
    Kind kind = Line;
    std::vector<Point> points;   // device pixels
    Rect rect;                   // device pixels (bounding box of the shape, the text or the image)
    RWCString text;
    Pen pen;
    Brush brush;
    std::string face;            // the installed face drawn with
    int fontPixels = 0;
    int escapement = 0;
    Color textColor;
};

// The display of a window being painted (made by the kit for draw()).
class ScreenDisplay : public Display {
public:
    explicit ScreenDisplay(int ppi = 96);
    ~ScreenDisplay() override;
    using Display::attach;
    using Display::detach;
};

// A memory bitmap compatible with a display (same resolution and kind of drawing).
class zBitmapDisplay : public Display {
public:
    zBitmapDisplay(const Display& compatible, int width, int height);
    zBitmapDisplay(int width, int height, int ppi = 96);
    ~zBitmapDisplay() override;
    // The picture drawn so far (a copy).
    zBitmap bitmap() const;
    QImage& image();

private:
    std::unique_ptr<QImage> img_;
    std::unique_ptr<QPainter> p_;
};

// A display that records what is drawn on it (in device pixels, after the mapping), for tests.
// It also draws onto an image of its size, so measurement and pictures work as on the screen.
class RecordingDisplay : public Display {
public:
    using Primitive = Display::Primitive;

    RecordingDisplay(int width, int height, int ppi = 96, Kind kind = Screen);
    ~RecordingDisplay() override;

    const std::vector<Primitive>& primitives() const { return recorded_; }
    void clearRecord() { recorded_.clear(); }
    // Recorded primitives of one kind.
    std::vector<Primitive> of(Primitive::Kind k) const;
    // The colour drawn at a device pixel (black outside the image).
    Color pixel(int x, int y) const;
    QImage& image();

protected:
    void record(const Primitive& p) override { recorded_.push_back(p); }
    bool records() const override { return true; }

private:
    std::vector<Primitive> recorded_;
    std::unique_ptr<QImage> img_;
    std::unique_ptr<QPainter> p_;
};

} // namespace kit::gui
