#pragma once
// CPane: the drawing surface of form pages and list printouts. On top of the kit pane it keeps zoom
// factors and the device's resolution, four header texts, a clip rectangle and a show-zeros switch,
// and draws in page coordinates: every coordinate passes the scale hooks (which do nothing here),
// and a shape is drawn only when its rectangle meets the clip rectangle strictly (touching an edge is
// not meeting). On printers the kit's printer displays draw ruled lines as pattern rectangles (a black
// rule of the pen's width), so lines and frames print crisply; on the screen they are pen lines.

#include "kit/gui/Pane.h"
#include "kit/tools/RWCString.h"

#include <array>

// Groups a fixed-point number text by three with one space and makes its rightmost "." or "," a
// decimal comma: "1234567.89" gives "1 234 567,89", "-1234" gives "-1 234".
RWCString groupThousands(const RWCString& numberText);

// An ellipse of radius r around (x, y) straight onto a display: no scaling, no clipping.
int drawCircleOnDisplay(kit::gui::Display& d, int x, int y, int radius);

class CPane : public kit::gui::zPane {
public:
    explicit CPane(kit::gui::Window* parent);
    ~CPane() override;

    // Recomputes the device factors from the current display and the zoom.
    void updateScale();
    // Scale, transparent text background, pattern-line support of the device.
    void initDisplay() override;
    // Draws the pane onto another display (printing): the display's state is the same afterwards and
    // the pane draws on its own display with its own scale again. Returns 0.
    int drawOnDisplay(kit::gui::Display& d, int value) override;

    // Hooks of derived panes (list printouts scale here); nothing in CPane.
    virtual void scaleX(int* x) { (void)x; }
    virtual void scaleY(int* y) { (void)y; }
    virtual void drawFrame() {}

    // ---- Primitives in page coordinates; each answers 1 when it drew, 0 when it did not ----
    int drawLine(int x1, int y1, int x2, int y2);
    int drawRectangle(int x1, int y1, int x2, int y2);
    int drawRoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight);
    int drawEllipse(int x1, int y1, int x2, int y2);
    // x and y are scaled, the radius is not.
    int drawCircle(int x, int y, int radius);
    int drawText(int x, int y, const RWCString& text);
    int drawTextPair(int x1, int x2, int y, const RWCString& text1, const RWCString& text2);
    // With flip set, a rectangle that misses the clip rectangle is tried again with its top and
    // bottom exchanged (devices whose y axis grows upwards).
    int drawTextIn(int x1, int y1, int x2, int y2, const RWCString& text, int flip);
    // Header text 1 to 4 in the rectangle.
    int drawHeaderText(int x1, int y1, int x2, int y2, int which, int flip);
    // Right-aligned at x, rounded, grouped by three with a decimal comma; a value that rounds to 0
    // is drawn only with show zeros.
    int drawNumber(int x, int y, double value, int withDecimals, int decimals);
    int drawTextAndNumber(int textX, int numberX, int y, const RWCString& text, double value, int withDecimals);
    // Stretched into (x, y, width, height) on the given display, or the pane's.
    int drawBitmap(int x, int y, int width, int height, const kit::gui::zBitmap& bitmap,
                   kit::gui::Display* on = nullptr);
    int drawBitmapAt(int x, int y, const kit::gui::zBitmap& bitmap);
    // The text's extent less the overhangs of its first and last characters; (0, 0) when empty.
    kit::gui::Size textWidth(const RWCString& text);

    // ---- State ----
    void setZoom(float x, float y)
    {
        zoomX = x;
        zoomY = y;
    }
    void setClipRect(const kit::gui::Rect& r) { clip = r; }
    void setHeaderText(int which, const RWCString& t);
    const RWCString& headerText(int which) const;

    int patternLines = 0;
    int showZeros = 0;
    float pixelsPer240X = 0, pixelsPer240Y = 0;
    float zoomX = 1.0f, zoomY = 1.0f;
    std::array<RWCString, 4> headerTexts;
    float pixelsPerMmX = 0, pixelsPerMmY = 0;
    kit::gui::Rect clip;

private:
    bool meetsClip(const kit::gui::Rect& r) const { return r.intersects(clip); }
    // Whether a text drawn at (x, y) reaches the clip where its given box does not: its glyphs
    // (a descender, a wider text) may stand outside the box. Measured only near the clip.
    bool textReachesClip(int x, int y, const RWCString& text, bool flip);
    int patternLine(int x1, int y1, int x2, int y2);
};
