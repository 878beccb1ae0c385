/*
 * Draws lines, shapes, texts, numbers and bitmaps given in page coordinates on the pane's current
 * display. The usual path is to run the coordinates through scaleX and scaleY, build a device
 * rectangle, test it against clip, and then draw and answer 1, or answer 0. initDisplay has to run
 * for a display before drawing on it, since it sets the scale factors and patternLines, which
 * chooses between pen shapes and filled rules. drawOnDisplay puts another display in place for one
 * draw and then sets these values up again for the pane's own.
 */
#include "forms/window/Pane.h"

#include "forms/model/Identifiers.h"

#include <algorithm>
#include <cstdio>

using namespace kit::gui;

RWCString groupThousands(const RWCString& numberText)
{
    RWCString t = numberText;
    std::size_t point = RW_NPOS;
    // Searching from the right makes the last separator the decimal one; without any separator,
    // point stays RW_NPOS and no decimals are added.
    for (std::size_t i = t.length(); i-- > 0;)
        if (t[i] == '.' || t[i] == ',') {
            point = i;
            break;
        }
    RWCString decimals;
    if (point != RW_NPOS) {
        decimals = "," + t(point + 1);
        t = t(0, point);
    }
    RWCString sign;
    // The sign comes off before grouping because it would count as a digit: "-123456" would
    // otherwise become "- 123 456".
    if (!t.isNull() && t[0] == '-') {
        sign = "-";
        t = t(1);
    }
    RWCString grouped;
    const std::size_t n = t.length();
    for (std::size_t i = 0; i < n; ++i) {
        // A space goes in wherever a multiple of three digits remains: with the 7 digits of
        // "1234567", before index 1 and index 4, giving "1 234 567".
        if (i > 0 && (n - i) % 3 == 0)
            grouped += ' ';
        grouped += t[i];
    }
    return sign + grouped + decimals;
}

int drawCircleOnDisplay(Display& d, int x, int y, int radius)
{
    d.ellipse(Rect{x - radius, y - radius, x + radius, y + radius});
    return 1;
}

CPane::CPane(Window* parent) : zPane(parent) {}

CPane::~CPane() = default;

void CPane::updateScale()
{
    Display& d = display();
    // At 96 pixels per inch and zoom 1 this gives 96 / 240 = 0.4.
    pixelsPer240X = static_cast<float>(d.pixelsPerInchX()) * zoomX / 240.0f;
    pixelsPer240Y = static_cast<float>(d.pixelsPerInchY()) * zoomY / 240.0f;
    const Size px = d.sizePixels();
    // A display that reports no size in millimetres gets the factor 0 instead of a division by
    // zero.
    pixelsPerMmX = d.widthMm() > 0 ? static_cast<float>(px.width) / static_cast<float>(d.widthMm()) * zoomX : 0.0f;
    pixelsPerMmY = d.heightMm() > 0 ? static_cast<float>(px.height) / static_cast<float>(d.heightMm()) * zoomY : 0.0f;
}

void CPane::initDisplay()
{
    updateScale();
    display().setTransparent(true);
    // The kit's printer displays draw pattern rectangles; screens and bitmaps do not.
    patternLines = display().isPrinter() ? 1 : 0;
}

int CPane::drawOnDisplay(Display& d, int value)
{
    (void)value;
    // The display must be pushed before initDisplay, which works on whatever display() returns.
    // The second initDisplay, after the pop, is needed because the factors and patternLines are
    // members and would otherwise still describe the other display.
    pushDisplay(d);
    d.saveState();
    initDisplay();
    draw(d);
    d.restoreState();
    popDisplay();
    initDisplay();
    return 0;
}

void CPane::setHeaderText(int which, const RWCString& t)
{
    if (which >= 1 && which <= 4)
        headerTexts[static_cast<std::size_t>(which - 1)] = t;
}

const RWCString& CPane::headerText(int which) const
{
    // The answer is a reference, so the empty text for a number outside 1 to 4 must outlive the
    // call.
    static const RWCString none;
    return which >= 1 && which <= 4 ? headerTexts[static_cast<std::size_t>(which - 1)] : none;
}

// Expects device coordinates that are already scaled. The rule is black whatever the pen's colour;
// only the pen's width is used, and at least 1 pixel.
int CPane::patternLine(int x1, int y1, int x2, int y2)
{
    Display& d = display();
    const int penWidth = std::max(1, d.pen().width);
    const Rect r = x1 == x2 ? Rect::fromSize(x1, y1, penWidth, y2 - y1) : Rect::fromSize(x1, y1, x2 - x1, penWidth + y2 - y1);
    d.fillRect(r, Brush::solid(colors::Black));
    return 1;
}

int CPane::drawLine(int x1, int y1, int x2, int y2)
{
    scaleX(&x1);
    scaleY(&y1);
    scaleX(&x2);
    scaleY(&y2);
    // The ends are sorted and 1 is added because a horizontal or vertical line would otherwise
    // give a rectangle without area, which cannot meet the clip strictly.
    const Rect r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
    if (!meetsClip(r))
        return 0;
    if (patternLines)
        return patternLine(x1, y1, x2, y2);
    display().polyline({{x1, y1}, {x2, y2}});
    return 1;
}

int CPane::drawRectangle(int x1, int y1, int x2, int y2)
{
    // The coordinates go on unscaled here, since drawLine scales them itself; scaling them first
    // would apply the hooks twice.
    if (patternLines) {
        drawLine(x1, y1, x2, y1);
        drawLine(x2, y1, x2, y2);
        drawLine(x1, y1, x1, y2);
        drawLine(x1, y2, x2, y2);
        return 1;
    }
    scaleX(&x1);
    scaleY(&y1);
    scaleX(&x2);
    scaleY(&y2);
    const Rect r{x1, y1, x2, y2};
    if (!meetsClip(r))
        return 0;
    display().rectangle(r);
    return 1;
}

int CPane::drawRoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight)
{
    // With pattern lines the corners become square and the corner sizes are not used. The unscaled
    // coordinates are passed on, as drawRectangle takes care of the scaling.
    if (patternLines)
        return drawRectangle(x1, y1, x2, y2);
    scaleX(&x1);
    scaleY(&y1);
    scaleX(&x2);
    scaleY(&y2);
    const Rect r{x1, y1, x2, y2};
    if (!meetsClip(r))
        return 0;
    display().roundRect(r, cornerWidth, cornerHeight);
    return 1;
}

int CPane::drawEllipse(int x1, int y1, int x2, int y2)
{
    scaleX(&x1);
    scaleY(&y1);
    scaleX(&x2);
    scaleY(&y2);
    const Rect r{x1, y1, x2, y2};
    if (!meetsClip(r))
        return 0;
    display().ellipse(r);
    return 1;
}

int CPane::drawCircle(int x, int y, int radius)
{
    scaleX(&x);
    scaleY(&y);
    const Rect r{x - radius, y - radius, x + radius, y + radius};
    if (!meetsClip(r))
        return 0;
    display().ellipse(r);
    return 1;
}

int CPane::drawText(int x, int y, const RWCString& text)
{
    // The extent is measured on the display and added to the scaled position, so it does not go
    // through the scale hooks itself.
    const Size s = display().textExtent(text);
    scaleX(&x);
    scaleY(&y);
    if (!meetsClip(Rect::fromSize(x, y, s.width, s.height)))
        return 0;
    display().text(x, y, text);
    return 1;
}

int CPane::drawTextPair(int x1, int x2, int y, const RWCString& text1, const RWCString& text2)
{
    const int a = drawText(x1, y, text1);
    const int b = drawText(x2, y, text2);
    // Both texts have been tried by now; the answer is 1 when at least one of them was drawn.
    return a | b;
}

int CPane::drawTextIn(int x1, int y1, int x2, int y2, const RWCString& text, int flip)
{
    scaleX(&x1);
    scaleY(&y1);
    scaleX(&x2);
    scaleY(&y2);
    // The rectangle only decides whether to draw: the text starts at (x1, y1) and is not fitted
    // into the box. The text is measured only when the cheaper box tests fail.
    if (meetsClip(Rect{x1, y1, x2, y2}) || (flip && meetsClip(Rect{x1, y2, x2, y1})) ||
        textReachesClip(x1, y1, text, flip != 0)) {
        display().text(x1, y1, text);
        return 1;
    }
    return 0;
}

bool CPane::textReachesClip(int x, int y, const RWCString& text, bool flip)
{
    if (text.isNull())
        return false;
    // The band the text's lines can reach (a quarter of the height spare for overhangs): a text
    // runs right from its corner, or upwards when turned.
    const int h = display().textMetrics().height, spare = h / 4 + 1;
    // Stands for a text of unlimited length, so that a text whose band misses the clip is
    // dismissed before textExtent is called. It is well below the int limit, which leaves room for
    // adding a coordinate.
    constexpr int far = 1 << 28;
    const Rect band = flip ? Rect{x - spare, y - far, x + h + spare, y + spare}
                           : Rect{x - spare, y - spare, x + far, y + h + spare};
    if (!meetsClip(band))
        return false;
    const Size s = display().textExtent(text);
    return meetsClip(flip ? Rect{x - spare, y - s.width - spare, x + s.height + spare, y + spare}
                          : Rect{x - spare, y - spare, x + s.width + spare, y + s.height + spare});
}

int CPane::drawHeaderText(int x1, int y1, int x2, int y2, int which, int flip)
{
    // Scaled copies serve the clip test; drawTextIn below needs the original values because it
    // scales them again.
    int sx1 = x1, sy1 = y1, sx2 = x2, sy2 = y2;
    scaleX(&sx1);
    scaleY(&sy1);
    scaleX(&sx2);
    scaleY(&sy2);
    if (!meetsClip(Rect{sx1, sy1, sx2, sy2}) || which < 1 || which > 4)
        return 0;
    const RWCString& t = headerText(which);
    return t.isNull() ? 0 : drawTextIn(x1, y1, x2, y2, t, flip);
}

int CPane::drawNumber(int x, int y, double value, int withDecimals, int decimals)
{
    double rounded;
    int decs = 0;
    if (withDecimals) {
        // With decimals 2, a value of 1234.5 ends up as "1 234,50"; without decimals it is rounded
        // to a whole number and shown as "1 235".
        rounded = roundToDecimals(decimals, value);
        decs = std::max(0, decimals);
    } else {
        rounded = roundHalfUp(value);
    }
    RWCString text;
    if (rounded == 0) {
        if (!showZeros)
            return 0;
        // Zero is written by hand, with two decimals as "0,00", so a small negative value that
        // rounds to zero shows no minus sign.
        text = decs == 0 ? RWCString("0") : "0," + RWCString(static_cast<std::size_t>(decs), '0');
    } else {
        // The value is rounded already; printing it to its decimals (rather than cutting them) keeps
        // a rounded 1234567.89, stored as 1234567.88999..., from showing as ,88.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", std::min(decs, 15), rounded);
        text = groupThousands(buf);
    }
    const Size s = display().textExtent(text);
    scaleX(&x);
    scaleY(&y);
    if (!meetsClip(Rect{x - s.width, y, x, y + s.height}))
        return 0;
    display().text(x - s.width, y, text);
    return 1;
}

int CPane::drawTextAndNumber(int textX, int numberX, int y, const RWCString& text, double value, int withDecimals)
{
    const int a = drawText(textX, y, text);
    const int b = drawNumber(numberX, y, value, withDecimals, 2);
    return a | b;
}

int CPane::drawBitmap(int x, int y, int width, int height, const zBitmap& bitmap, Display* on)
{
    scaleX(&x);
    scaleY(&y);
    scaleX(&width);
    scaleY(&height);
    const Rect r = Rect::fromSize(x, y, width, height);
    // The clip tested is the pane's own, even when the bitmap goes to the display given in on.
    if (bitmap.isNull() || !meetsClip(r))
        return 0;
    (on ? *on : display()).drawBitmap(bitmap, r);
    return 1;
}

int CPane::drawBitmapAt(int x, int y, const zBitmap& bitmap)
{
    scaleX(&x);
    scaleY(&y);
    if (bitmap.isNull() || !meetsClip(Rect::fromSize(x, y, bitmap.width(), bitmap.height())))
        return 0;
    display().drawBitmapAt(bitmap, x, y);
    return 1;
}

Size CPane::textWidth(const RWCString& text)
{
    if (text.isNull())
        return Size{0, 0};
    Display& d = display();
    Size s = d.textExtent(text);
    int leading = 0, trailing = 0;
    d.overhangs(text, &leading, &trailing);
    // An extent of 50 with overhangs of 1 and 2 gives 47; the height stays as measured.
    s.width -= leading + trailing;
    return s;
}
