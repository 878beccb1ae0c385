// Playing an enhanced metafile onto a kit display.
//
// The player keeps its own device-context state (mapping, world transform, selected objects, colours,
// clipping, path) and draws every primitive in device pixels of the display, its mapping reset for the
// time of the play: a point of the picture goes through the world transform, the page mapping (map
// mode, window and viewport), onto the reference device's pixels, and from the frame there onto the
// target rectangle.

#include "kit/gfx/Emf.h"

#include "kit/tools/CodePage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <optional>
#include <string>

namespace kit {

namespace {

using gui::Brush;
using gui::Color;
using gui::Display;
using gui::Pen;
using gui::Rect;

// A point in double precision, used for logical units and device pixels alike. Rounding is left to
// px() at the moment of drawing, so chained transforms don't gather rounding errors.
struct PtD {
    double x = 0, y = 0;
};

// An affine transform: x' = a x + c y + e, y' = b x + d y + f (the order of a Windows XFORM).
struct Xf {
    // The default is the identity, so a fresh State has no world transform and st_.world = Xf{}
    // resets it.
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    PtD map(PtD p) const { return PtD{a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // This transform first, then o.
    Xf then(const Xf& o) const
    {
        // The matrix product in row-vector order, this one applied first. Scaling by 2 and then
        // shifting by 10 gives a = 2, e = 10, so 5 maps to 20; the other order would give 30.
        return Xf{a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                  e * o.a + f * o.c + o.e, e * o.b + f * o.d + o.f};
    }
    // The signed area factor. Its root serves as the mean scale for pen widths, and a negative
    // sign means the transform mirrors, which turns the direction of arcs round.
    double det() const { return a * d - b * c; }
    // The device length of one logical unit along x, which stays right under rotation, where a
    // alone would not: a quarter turn has a = 0 but scaleX() = |b|.
    double scaleX() const { return std::hypot(a, b); }
    double scaleY() const { return std::hypot(c, d); }
    // True when horizontals stay horizontal, so the display's own rectangle, ellipse and arc calls
    // can be used. A quarter turn does not qualify, as its b and c are not zero.
    bool axisAligned() const { return std::abs(b) < 1e-9 && std::abs(c) < 1e-9; }
};

// The pen as the picture describes it. devicePen() turns it into a display pen at drawing time,
// because the width depends on the transform in force then.
struct LogPen {
    int style = 0;        // 0 solid ... 5 none, 6 inside frame
    double width = 0;     // logical units; 0 is one pixel
    bool dashedWide = false;   // an extended pen keeps its dashes at any width
    Color color = gui::colors::Black;
};

// The font as the picture describes it; deviceFont() resolves it against the transform when text
// is drawn. The defaults serve until the picture selects a font.
struct LogFont {
    int height = 0;       // logical units; negative: character height, positive: cell height
    int width = 0;
    int escapement = 0;
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    int charset = 0;
    RWCString face = "System";
};

// An entry of the handle table. kind says which of pen, brush and font counts; the other two hold
// unused defaults.
struct Object {
    enum Kind { PenObj, BrushObj, FontObj };
    explicit Object(Kind k) : kind(k) {}
    Kind kind;
    LogPen pen;
    Brush brush;
    LogFont font;
};

// Everything that SaveDC and RestoreDC keep, copied as a whole. A field added here is saved and
// restored without more code, while the path, the handle table and total_ live in Player and
// outlast a restore.
struct State {
    int mapMode = 1;
    PtD wOrg, vOrg;
    // The extents matter in map modes 7 and 8; pageTransform() divides viewport by window extent,
    // so 1 and 1 mean no scaling.
    PtD wExt{1, 1}, vExt{1, 1};
    Xf world;
    LogPen pen;
    Brush brush = Brush::solid(gui::colors::White);
    LogFont font;
    Color text = gui::colors::Black;
    Color back = gui::colors::White;
    bool opaque = true;
    unsigned align = 0;
    bool clockwise = false;
    // The current position in logical units. It is mapped when it is used, so a transform changed
    // between a move and a line applies to the starting point too.
    PtD cur;
    // False means the picture sets no clipping of its own. True with an empty list is different:
    // nothing may be drawn, and applyClip() returns false.
    bool clipped = false;
    std::vector<Rect> clip;   // device pixels of the display
};

// One outline of a shape or path. The points are mapped when they are added, so a transform
// changed while a path is being built leaves the earlier points where they are.
struct Figure {
    std::vector<PtD> pts;   // device pixels
    bool closed = false;
};

// Some of these share bits: TaCenter (6) contains TaRight (2), and TaBaseline (24) contains
// TaBottom (8). A test for the larger one must compare all its bits and come before the test for
// the smaller one.
constexpr std::uint32_t TaUpdateCp = 1, TaRight = 2, TaCenter = 6, TaBottom = 8, TaBaseline = 24;
constexpr std::uint32_t EtoOpaque = 0x2, EtoClipped = 0x4, EtoGlyphIndex = 0x10, EtoNoRect = 0x100, EtoPdy = 0x2000;
// The half width of the plane that stands for "no clipping", 16777216 pixels. It leaves room in an
// int for offsets to be added to the edges.
constexpr int Huge = 1 << 24;

// Put together byte by byte, so p needs no alignment and the result does not depend on the byte
// order of the machine.
std::uint32_t le32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Bounds-checked reading of one record; a read beyond it marks the record as broken.
struct Reader {
    // Held by reference, so the record must outlive the reader. Offsets count from the start of
    // the record, whose type and size take the first 8 bytes; the first field is therefore at 8.
    const EmfRecord& r;
    // Once false it stays false, so a handler can read several fields and test ok a single time
    // before it acts on them.
    bool ok = true;

    // Offset and count are 64-bit, so the sum of two 32-bit values from a record cannot wrap round
    // and pass the test.
    bool has(std::uint64_t offset, std::uint64_t count) const { return offset + count <= r.size; }
    // Gives 0 beyond the record and clears ok; the caller has to look at ok before it trusts a 0.
    std::uint32_t u(std::size_t o)
    {
        if (!has(o, 4)) {
            ok = false;
            return 0;
        }
        return le32(r.data + o);
    }
    std::int32_t i(std::size_t o) { return static_cast<std::int32_t>(u(o)); }
    std::int16_t s16(std::size_t o)
    {
        if (!has(o, 2)) {
            ok = false;
            return 0;
        }
        // The two bytes are joined as an int and then narrowed to get the sign: FF FF makes 65535,
        // which becomes -1.
        return static_cast<std::int16_t>(r.data[o] | (r.data[o + 1] << 8));
    }
    float f(std::size_t o)
    {
        const std::uint32_t v = u(o);
        float out;
        std::memcpy(&out, &v, sizeof out);
        // NaN and infinity turn into 0 without marking the record as broken, which keeps them from
        // spreading through the transforms.
        return std::isfinite(out) ? out : 0.0f;
    }
    PtD pt(std::size_t o) { return PtD{static_cast<double>(i(o)), static_cast<double>(i(o + 4))}; }
    // The top byte of the stored value is not part of the colour and is masked off.
    Color color(std::size_t o) { return Color::fromColorRef(u(o) & 0xFFFFFF); }
    // count points of 8 (32-bit) or 4 (16-bit) bytes at o.
    std::vector<PtD> points(std::size_t o, std::uint32_t count, bool small)
    {
        // 64-bit, so count * each cannot overflow. The size is tested before reserve(), so a count
        // larger than the record can hold does not lead to a large allocation.
        const std::uint64_t each = small ? 4 : 8;
        if (!has(o, count * each)) {
            ok = false;
            return {};
        }
        std::vector<PtD> out;
        out.reserve(count);
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::size_t at = o + k * each;
            out.push_back(small ? PtD{double(s16(at)), double(s16(at + 2))} : pt(at));
        }
        return out;
    }
    // UTF-16 text of count characters at o, as CP1252 bytes. Characters of a symbol font's private
    // area (U+F020 to U+F0FF) give their low byte.
    RWCString utf16(std::size_t o, std::uint32_t count, bool symbol)
    {
        // Each 16-bit unit gives exactly one byte. textOut() relies on this: it pairs character k
        // of the text with advance k.
        if (!has(o, std::uint64_t(count) * 2)) {
            ok = false;
            return {};
        }
        std::string bytes;
        for (std::uint32_t k = 0; k < count; ++k) {
            const char32_t ch = r.data[o + 2 * k] | (r.data[o + 2 * k + 1] << 8);
            // For example, U+F041 gives byte 0x41, the code by which a symbol font knows the
            // character.
            if (symbol && ch >= 0xF020 && ch <= 0xF0FF) {
                bytes += static_cast<char>(ch & 0xFF);
                continue;
            }
            if (symbol && ch < 0x100) {
                bytes += static_cast<char>(ch);
                continue;
            }
            // A negative result means that CP1252 has no such character. A question mark takes its
            // place, so the length still matches the advances.
            const int b = unicodeToCp1252(ch);
            bytes += b < 0 ? '?' : static_cast<char>(b);
        }
        return RWCString(bytes.data(), bytes.size());
    }
};

// A device coordinate: rounded, and kept within a range the display can take.
int px(double v)
{
    // NaN has to go first: clamp() would hand it on, and lround() has no defined result for it.
    // The limit of 1e8 fits an int and lets two coordinates be added or subtracted without
    // overflow.
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::lround(std::clamp(v, -1e8, 1e8)));
}

// Orders the corners, so a mirroring transform, such as a map mode whose y runs upward, still
// gives left <= right and top <= bottom.
Rect normalized(double x1, double y1, double x2, double y2)
{
    return Rect{px(std::min(x1, x2)), px(std::min(y1, y2)), px(std::max(x1, x2)), px(std::max(y1, y2))};
}

// Inputs that don't overlap give a rectangle with its edges crossed or touching, so the result has
// to be tested with isEmpty(), as intersectAll() does.
Rect intersect(const Rect& a, const Rect& b)
{
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// a without b, as up to four rectangles.
void subtract(const Rect& a, const Rect& b, std::vector<Rect>* out)
{
    // Cuts full-width strips above and below b first, then the pieces left and right of it in the
    // band between. Taking 3,3,6,6 from 0,0,10,10 gives 0,0,10,3 and 0,6,10,10, then 0,3,3,6 and
    // 6,3,10,6. The pieces don't overlap.
    if (!a.intersects(b)) {
        out->push_back(a);
        return;
    }
    if (b.top > a.top)
        out->push_back(Rect{a.left, a.top, a.right, b.top});
    if (b.bottom < a.bottom)
        out->push_back(Rect{a.left, b.bottom, a.right, a.bottom});
    // The band of rows that a and b share. The side pieces are limited to it, or they would
    // overlap the strips above and below.
    const int t = std::max(a.top, b.top), bo = std::min(a.bottom, b.bottom);
    if (b.left > a.left)
        out->push_back(Rect{a.left, t, b.left, bo});
    if (b.right < a.right)
        out->push_back(Rect{b.right, t, a.right, bo});
}

// Intersects every pair, so the result can have as many rectangles as the product of both counts.
// If neither list overlaps itself, the result doesn't either.
std::vector<Rect> intersectAll(const std::vector<Rect>& a, const std::vector<Rect>& b)
{
    std::vector<Rect> out;
    for (const Rect& x : a)
        for (const Rect& y : b) {
            const Rect r = intersect(x, y);
            if (!r.isEmpty())
                out.push_back(r);
        }
    return out;
}

// Takes the rectangles of b away one after another, each from the pieces the previous ones left.
// An empty b returns a unchanged.
std::vector<Rect> subtractAll(const std::vector<Rect>& a, const std::vector<Rect>& b)
{
    std::vector<Rect> cur = a;
    for (const Rect& y : b) {
        std::vector<Rect> next;
        for (const Rect& x : cur)
            subtract(x, y, &next);
        cur = std::move(next);
    }
    return cur;
}

gui::Point toPoint(PtD p) { return gui::Point{px(p.x), px(p.y)}; }

std::vector<gui::Point> toPoints(const std::vector<PtD>& pts)
{
    std::vector<gui::Point> out;
    out.reserve(pts.size());
    for (const PtD& p : pts)
        out.push_back(toPoint(p));
    return out;
}

// Interprets the records of one playback. play() changes the State or draws through the display;
// shapes go by way of out() into the open path or to drawFigures(), and drawing calls applyClip()
// first, directly or through prepare(). The display belongs to the caller and must outlive the
// player, whose destructor puts its state back.
class Player {
public:
    Player(const EmfHeader& h, Display& display, const Rect& target) : d_(display)
    {
        // The reference device's pixels per millimetre.
        const auto perMm = [](int px, int mm, int um) {
            // Micrometres are preferred as the finer measure: 1920 pixels over 508000 micrometres
            // make 3.78 pixels per millimetre. Without usable sizes, 96 pixels per inch are taken,
            // which comes to the same 3.78.
            if (px > 0 && um > 0)
                return px * 1000.0 / um;
            if (px > 0 && mm > 0)
                return static_cast<double>(px) / mm;
            return 96 / 25.4;
        };
        pxPerMmX_ = perMm(h.devicePixels.width, h.deviceMillimetres.width, h.deviceMicrometres.width);
        pxPerMmY_ = perMm(h.devicePixels.height, h.deviceMillimetres.height, h.deviceMicrometres.height);

        // Frame (0.01 mm) in reference pixels; an empty frame falls back on the bounds.
        double fl = h.frame.left * pxPerMmX_ / 100, ft = h.frame.top * pxPerMmY_ / 100;
        // Converted to double before subtracting, so edges at opposite ends of the int range
        // cannot overflow. A frame 10000 units wide is 100 mm, or about 378 pixels at 3.78 pixels
        // per millimetre.
        double fw = (static_cast<double>(h.frame.right) - h.frame.left) * pxPerMmX_ / 100;
        double fh = (static_cast<double>(h.frame.bottom) - h.frame.top) * pxPerMmY_ / 100;
        if (fw <= 0 || fh <= 0) {
            fl = h.bounds.left;
            ft = h.bounds.top;
            // The bounds include their last pixel, hence the 1: from 0 to 99 is 100 pixels.
            fw = static_cast<double>(h.bounds.right) - h.bounds.left + 1;
            fh = static_cast<double>(h.bounds.bottom) - h.bounds.top + 1;
        }
        // The target is in the caller's units, so it must be converted while the caller's mapping
        // is still in force, before resetMapping() below.
        const gui::Point p1 = display.toDevice(gui::Point{target.left, target.top});
        const gui::Point p2 = display.toDevice(gui::Point{target.right, target.bottom});
        // Stretches both axes separately to fill the target, so the proportions change if target
        // and frame differ. A frame of 378 pixels on a target of 756 gives 2. The test for zero
        // avoids a division by zero when the bounds are empty as well.
        const double sx = fw > 0 ? (p2.x - p1.x) / fw : 1, sy = fh > 0 ? (p2.y - p1.y) / fh : 1;
        // The offsets put the frame's top left corner on that of the target: fl * sx + (p1.x - fl
        // * sx) is p1.x.
        playback_ = Xf{sx, 0, 0, sy, p1.x - fl * sx, p1.y - ft * sy};
        // Sized from the header as a start; slot() enlarges it when a record names a higher index.
        // Entry 0 is never handed out.
        handles_.resize(std::max<std::size_t>(h.handles, 1));

        // The caller's state is kept twice: once to come back to at the end, once (with the mapping
        // reset) to fall back on when the picture drops its own clipping.
        d_.saveState();
        // Between the two saves on purpose: the inner saved state then has the caller's clipping
        // together with plain pixel coordinates, which applyClip() needs when it goes back to it.
        d_.resetMapping();
        d_.saveState();
        updateTransform();
    }

    // Undoes the two saves of the constructor. applyClip() pairs its restore with a new save, so
    // there are two to undo whatever the picture did.
    ~Player()
    {
        d_.restoreState();
        d_.restoreState();
    }

    // Plays one record; false when it was skipped.
    bool play(const EmfRecord& r);

private:
    Display& d_;
    // Pixels per millimetre of the reference device, not of the display; the metric map modes and
    // the default font height use them.
    double pxPerMmX_ = 1, pxPerMmY_ = 1;
    // From reference device pixels to display pixels, fixed for the whole play.
    Xf playback_;
    // The world, page and playback transforms in one, kept ready because points go through it
    // constantly. Code that changes the world transform, map mode, origins or extents in st_ must
    // call updateTransform() afterwards.
    Xf total_;
    State st_;
    std::vector<State> saved_;
    // Indexed by the handle number in the records. An empty entry was never created, or has been
    // deleted.
    std::vector<std::optional<Object>> handles_;
    bool inPath_ = false;
    // Stays filled after EndPath until a record that uses the path, AbortPath or the next
    // BeginPath empties it.
    std::vector<Figure> path_;
    bool callerClip_ = true;   // the display has the caller's clipping (not the picture's)
    // Ratios by face name, so that each face is measured on the display just once per play.
    std::map<std::string, double> emPerCell_;

    // ---------------------------------------------------------------- transforms

    Xf pageTransform() const
    {
        double sx = 1, sy = 1;
        // Millimetres per logical unit, indexed by map mode: 2 is a tenth of a millimetre, 6 is
        // 1/1440 inch. Modes 0 and 1 don't use the table.
        const double unitMm[] = {0, 0, 0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
        switch (st_.mapMode) {
        case 2: case 3: case 4: case 5: case 6:
            sx = pxPerMmX_ * unitMm[st_.mapMode];
            // Negative because y runs upward in the metric modes. With 4 pixels per millimetre in
            // mode 2, the point (100, 100) lands 40 pixels right of the origin and 40 above it.
            sy = -pxPerMmY_ * unitMm[st_.mapMode];
            break;
        case 7: case 8:
            sx = st_.wExt.x != 0 ? st_.vExt.x / st_.wExt.x : 1;
            sy = st_.wExt.y != 0 ? st_.vExt.y / st_.wExt.y : 1;
            // Mode 7 keeps proportions by taking the smaller scale for both axes while each keeps
            // its sign. A window of 1000 x 1000 on a viewport of 200 x 100 has 0.2 and 0.1 and
            // ends with 0.1 for both; mode 8 keeps the two as they are.
            if (st_.mapMode == 7) {
                const double m = std::min(std::abs(sx), std::abs(sy));
                sx = std::copysign(m, sx);
                sy = std::copysign(m, sy);
            }
            break;
        default: break;
        }
        // Places the window origin on the viewport origin. This applies in every map mode,
        // including mode 1, where the scale is 1.
        return Xf{sx, 0, 0, sy, st_.vOrg.x - st_.wOrg.x * sx, st_.vOrg.y - st_.wOrg.y * sy};
    }

    // The order matters: logical units go through the world transform, then the page mapping, then
    // from the reference device to the display.
    void updateTransform() { total_ = st_.world.then(pageTransform()).then(playback_); }
    PtD dev(PtD p) const { return total_.map(p); }
    std::vector<PtD> dev(const std::vector<PtD>& pts) const
    {
        std::vector<PtD> out;
        out.reserve(pts.size());
        for (const PtD& p : pts)
            out.push_back(dev(p));
        return out;
    }
    // Maps two corners only, which is right as long as the transform is axis-aligned. Callers test
    // axisAligned() first; devBox() is there for the general case.
    Rect devRect(double l, double t, double r, double b) const
    {
        const PtD p1 = dev(PtD{l, t}), p2 = dev(PtD{r, b});
        return normalized(p1.x, p1.y, p2.x, p2.y);
    }
    // The device rectangle around a logical one, whatever the transform.
    Rect devBox(double l, double t, double r, double b) const
    {
        // All four corners are needed, because under a rotation any of them may be the outermost.
        // The result is the bounding box, larger than the turned rectangle itself.
        const PtD q[4] = {dev(PtD{l, t}), dev(PtD{r, t}), dev(PtD{r, b}), dev(PtD{l, b})};
        double x1 = q[0].x, x2 = q[0].x, y1 = q[0].y, y2 = q[0].y;
        for (const PtD& p : q) {
            x1 = std::min(x1, p.x);
            x2 = std::max(x2, p.x);
            y1 = std::min(y1, p.y);
            y2 = std::max(y2, p.y);
        }
        return normalized(x1, y1, x2, y2);
    }

    // ---------------------------------------------------------------- display state

    Pen devicePen() const
    {
        Pen p;
        p.color = st_.pen.color;
        // An inside-frame pen is drawn as a solid one.
        p.style = st_.pen.style == 6 ? 0 : st_.pen.style;
        // The root of the area factor is the mean of both scales: 2 across and 8 down have a
        // determinant of 16, so a width of 3 becomes 12 pixels. The lower limit of 1 keeps a pen
        // of width 0 visible at one pixel.
        const double w = st_.pen.width * std::sqrt(std::abs(total_.det()));
        p.width = std::clamp(px(w), 1, 10000);
        // A plain pen wider than a pixel draws solid.
        if (p.style >= 1 && p.style <= 4 && st_.pen.width > 1 && !st_.pen.dashedWide)
            p.style = 0;
        return p;
    }
    bool penVisible() const { return st_.pen.style != 5; }
    bool brushVisible() const { return st_.brush.kind != Brush::Hollow; }

    // Clipping first (falling back on the caller's state resets the rest), then the tools.
    // False when the picture's clipping leaves nothing to draw.
    bool applyClip()
    {
        // The list is in device pixels and can go straight to the display, whose mapping has been
        // reset. It is set again for each drawing, so changes to st_ by RestoreDC or a clip record
        // take effect at the next one.
        if (st_.clipped) {
            if (st_.clip.empty())
                return false;
            d_.setClipRegion(st_.clip);
            callerClip_ = false;
        } else if (!callerClip_) {
            // Drops the picture's clipping by returning to the inner saved state, then saves again
            // so that the number of saved states stays at two. It happens only after a clip was
            // set, as callerClip_ tells.
            d_.restoreState();
            d_.saveState();
            callerClip_ = true;
        }
        return true;
    }
    // To be called before each primitive; draw only when it returns true. It sets every tool anew,
    // since applyClip() may just have reset them, and leaves out outline or area when the pen or
    // brush is invisible.
    bool prepare(bool stroke, bool fill)
    {
        stroke = stroke && penVisible();
        fill = fill && brushVisible();
        if (!stroke && !fill)
            return false;
        if (!applyClip())
            return false;
        Pen p = devicePen();
        // Style 5 draws no outline, so a primitive that outlines and fills at once gives the area
        // alone.
        if (!stroke)
            p.style = 5;
        d_.setPen(p);
        d_.setBrush(fill ? st_.brush : Brush::hollow());
        d_.setBackgroundColor(st_.back);
        d_.setTransparent(!st_.opaque);
        return true;
    }

    // ---------------------------------------------------------------- geometry out

    // Draws figures (device pixels): a single closed figure as one primitive, filled and outlined;
    // otherwise the fill first (every figure counts as closed for it), then the outlines.
    void drawFigures(const std::vector<Figure>& figs, bool fill, bool stroke)
    {
        // Drawn as one primitive, so the outline comes from the same call as the area. With fill
        // false the hollow brush set by prepare() leaves the inside untouched.
        if (figs.size() == 1 && figs.front().closed) {
            if (figs.front().pts.size() >= 2 && prepare(stroke, fill))
                d_.polygon(toPoints(figs.front().pts));
            return;
        }
        // Pointers into figs, which stays unchanged throughout. Figures of fewer than two points,
        // such as a move with nothing after it, are left out.
        std::vector<const Figure*> areas;
        for (const Figure& f : figs)
            if (f.pts.size() >= 2)
                areas.push_back(&f);
        if (fill && !areas.empty() && prepare(false, true)) {
            if (areas.size() == 1) {
                d_.polygon(toPoints(areas.front()->pts));
            } else {
                // Several outlines filled as one even-odd area: they are joined by bridges that run
                // out and back on the same line, so holes stay holes.
                std::vector<gui::Point> all;
                // Each figure is followed by its own first point and then by the anchor. The way
                // from the anchor to a figure is thus run twice, there and back, and the two
                // passes cancel under the even-odd rule. No pen is active here, so the bridges
                // don't show as lines.
                const gui::Point anchor = toPoint(areas.front()->pts.front());
                for (const Figure* f : areas) {
                    const std::vector<gui::Point> p = toPoints(f->pts);
                    all.insert(all.end(), p.begin(), p.end());
                    all.push_back(p.front());
                    all.push_back(anchor);
                }
                d_.polygon(all);
            }
        }
        if (!stroke)
            return;
        // Outlines come after the area so that the fill doesn't cover them. Here an open figure
        // stays open, unlike in the fill.
        for (const Figure* f : areas) {
            if (!prepare(true, false))
                return;
            if (f->closed)
                d_.polygon(toPoints(f->pts));
            else
                d_.polyline(toPoints(f->pts));
        }
    }

    // Shape output: into the path while one is open, else drawn.
    void out(std::vector<Figure> figs, bool fillable)
    {
        // While a path is open, figures are collected whatever pen and brush are selected; those
        // count when the path is drawn.
        if (inPath_) {
            for (Figure& f : figs)
                path_.push_back(std::move(f));
            return;
        }
        drawFigures(figs, fillable, true);
    }

    // Appends to the path's open figure (starting it at the current position when none is open).
    void pathAppend(const std::vector<PtD>& devPts)
    {
        // A closed last figure is left alone and a new one starts at the current position. Callers
        // must therefore change st_.cur after this call, not before. devPts are device pixels
        // already.
        if (path_.empty() || path_.back().closed || path_.back().pts.empty())
            path_.push_back(Figure{{dev(st_.cur)}, false});
        Figure& f = path_.back();
        f.pts.insert(f.pts.end(), devPts.begin(), devPts.end());
    }

    static void bezier(PtD p0, PtD p1, PtD p2, PtD p3, std::vector<PtD>* out)
    {
        // The length of the control polygon is never less than that of the curve, so it bounds the
        // number of segments: about one for every 3 pixels, from 4 to 64. A polygon of 90 pixels
        // gives 30.
        const double len = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                           std::hypot(p3.x - p2.x, p3.y - p2.y);
        const int n = std::clamp(static_cast<int>(len / 3), 4, 64);
        // Starts at 1, so p0 is not added: it is already the last point of the caller's list or
        // its current position, and joined curves don't repeat a point.
        for (int k = 1; k <= n; ++k) {
            const double t = static_cast<double>(k) / n, u = 1 - t;
            out->push_back(PtD{u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                               u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y});
        }
    }

    // Points of an elliptic arc in logical units, from the radial through start to the radial through
    // end, in the arc direction as seen on the device.
    std::vector<PtD> arcPoints(double l, double t, double r, double b, PtD s, PtD e) const
    {
        const double cx = (l + r) / 2, cy = (t + b) / 2, rx = std::abs(r - l) / 2, ry = std::abs(b - t) / 2;
        // The angle on the circle that is stretched into this ellipse. Multiplying by the opposite
        // radius instead of dividing by the own one avoids a division by zero for a flat box. y is
        // negated so that angles grow counterclockwise with y running down.
        const auto angle = [&](PtD p) { return std::atan2(-(p.y - cy) * rx, (p.x - cx) * ry); };
        const double a1 = angle(s), a2 = angle(e);
        bool clockwise = st_.clockwise;
        // A mirroring transform turns the direction round on the device, so it is reversed here in
        // logical units to come out as asked. The metric map modes, with their y upward, are such
        // a case.
        if (total_.det() < 0)
            clockwise = !clockwise;
        double sweep = a2 - a1;
        const double full = 2 * std::numbers::pi;
        if (!clockwise) {
            // Brings the sweep into the range above 0 and up to one full turn. Equal radials give
            // 0 and so become a full turn, on which the Ellipse record relies; from 350 to 10
            // degrees gives -340 and then 20.
            while (sweep <= 1e-12)
                sweep += full;
        } else {
            while (sweep >= -1e-12)
                sweep -= full;
        }
        // About one segment for every 3 device pixels, between 8 and 360: a full circle of radius
        // 100 is 628 pixels long and gets 209.
        const double radius = std::max(rx * total_.scaleX(), ry * total_.scaleY());
        const int n = std::clamp(static_cast<int>(std::abs(sweep) * radius / 3), 8, 360);
        std::vector<PtD> pts;
        // Includes both ends, so n segments give n + 1 points and callers can take back() as the
        // end of the arc.
        for (int k = 0; k <= n; ++k) {
            const double a = a1 + sweep * k / n;
            pts.push_back(PtD{cx + rx * std::cos(a), cy - ry * std::sin(a)});
        }
        return pts;
    }

    // ---------------------------------------------------------------- clipping

    void setClip(int mode, const std::vector<Rect>& rects)
    {
        // Without clipping, one huge rectangle stands for the whole plane, so that combining with
        // it works like any other case.
        const std::vector<Rect> everything{Rect{-Huge, -Huge, Huge, Huge}};
        // May refer to st_.clip itself. Each case below works out a new list completely before
        // assigning it, which keeps this reference valid while it is read.
        const std::vector<Rect>& now = st_.clipped ? st_.clip : everything;
        switch (mode) {
        case 1: st_.clip = intersectAll(now, rects); break;   // and
        case 2: {                                            // or
            // The new rectangles are cut out of the old ones before being added, so the two sets
            // don't overlap. Joining anything to the whole plane changes nothing, hence the case
            // without clipping.
            std::vector<Rect> u = st_.clipped ? subtractAll(now, rects) : now;
            if (st_.clipped)
                u.insert(u.end(), rects.begin(), rects.end());
            st_.clip = u;
            break;
        }
        case 3: {                                            // xor
            // What is in one list but not in the other, from both sides. With 0..10 and 5..15 in x
            // this leaves 0..5 and 10..15.
            std::vector<Rect> u = subtractAll(now, rects), v = subtractAll(rects, now);
            u.insert(u.end(), v.begin(), v.end());
            st_.clip = u;
            break;
        }
        case 4: st_.clip = subtractAll(now, rects); break;   // diff
        default: st_.clip = rects; break;                    // copy
        }
        // Set last, since the cases above still ask whether there was clipping before. From here
        // on an empty list means that nothing is drawn.
        st_.clipped = true;
    }

    bool region(Reader& rd, std::size_t o, std::uint32_t bytes, const Xf& xf, std::vector<Rect>* rects)
    {
        // Region data has a header of 32 bytes, with the number of rectangles at 8, followed by 16
        // bytes for each rectangle. Fewer bytes than the header are refused, so bytes - 32 below
        // cannot go under zero.
        if (bytes < 32 || !rd.has(o, bytes))
            return false;
        const std::uint32_t count = rd.u(o + 8);
        // The count comes from the record, so it is checked against the size first: 3 rectangles
        // need 48 bytes after the header.
        if (std::uint64_t(count) * 16 > bytes - 32)
            return false;
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::size_t at = o + 32 + k * 16;
            // Two corners are enough for the transform passed in, playback_, which has no
            // rotation.
            const PtD p1 = xf.map(PtD{double(rd.i(at)), double(rd.i(at + 4))});
            const PtD p2 = xf.map(PtD{double(rd.i(at + 8)), double(rd.i(at + 12))});
            const Rect r = normalized(p1.x, p1.y, p2.x, p2.y);
            if (!r.isEmpty())
                rects->push_back(r);
        }
        return rd.ok;
    }

    // ---------------------------------------------------------------- objects

    std::optional<Object>* slot(std::uint32_t index)
    {
        // Index 0 is refused, and 65536 and above too, which limits how far a record can enlarge
        // the table. A failed read gives 0 and so ends here as well.
        if (index == 0 || index >= 0x10000)
            return nullptr;
        // Growing moves the entries, so a returned pointer is good only until the next call.
        if (index >= handles_.size())
            handles_.resize(index + 1);
        return &handles_[index];
    }

    // Takes the number of a Windows stock object. Numbers not listed, such as 15 for the default
    // palette, leave the selection as it is.
    void selectStock(std::uint32_t id)
    {
        switch (id) {
        case 0: st_.brush = Brush::solid(gui::colors::White); break;
        case 1: st_.brush = Brush::solid(Color::rgb(192, 192, 192)); break;
        case 2: st_.brush = Brush::solid(Color::rgb(128, 128, 128)); break;
        case 3: st_.brush = Brush::solid(Color::rgb(64, 64, 64)); break;
        case 4: st_.brush = Brush::solid(gui::colors::Black); break;
        case 5: st_.brush = Brush::hollow(); break;
        // A width of 0 makes the stock pens one pixel wide at any scale.
        case 6: st_.pen = LogPen{0, 0, false, gui::colors::White}; break;
        case 7: st_.pen = LogPen{0, 0, false, gui::colors::Black}; break;
        case 8: st_.pen = LogPen{5, 0, false, gui::colors::Black}; break;
        case 10: case 11: case 16: st_.font = LogFont{16, 0, 0, 400, false, false, false, 0, "Courier New"}; break;
        case 12: case 13: case 14: case 17: st_.font = LogFont{16, 0, 0, 400, false, false, false, 0, "System"}; break;
        case 18: st_.brush = Brush::solid(gui::colors::White); break;
        case 19: st_.pen = LogPen{0, 0, false, gui::colors::Black}; break;
        default: break;
        }
    }

    static Brush logBrush(std::uint32_t style, Color c, std::uint32_t hatch)
    {
        switch (style) {
        case 1: return Brush::hollow();
        // Hatch numbers run from 0 to 5; larger ones are drawn as 5. Brush styles other than
        // hollow and hatched become solid in the given colour.
        case 2: return Brush::hatched(c, static_cast<int>(std::min<std::uint32_t>(hatch, 5)));
        default: return Brush::solid(c);
        }
    }

    // A picture of a record (a device-independent bitmap and its header) as a bitmap.
    static bool dib(Reader& rd, std::uint32_t offBmi, std::uint32_t cbBmi, std::uint32_t offBits,
                    std::uint32_t cbBits, gui::zBitmap* out, bool* bottomUp)
    {
        // 12 bytes is the smallest bitmap header there is. Both parts are checked against the
        // record here, so the copies below stay inside it.
        if (cbBmi < 12 || !rd.has(offBmi, cbBmi) || !rd.has(offBits, cbBits))
            return false;
        const unsigned char* bmi = rd.r.data + offBmi;
        // Headers shorter than 40 bytes have no signed height and their rows run bottom-up. In
        // longer ones the height is at 8, and a negative value means the rows run from the top.
        const std::uint32_t headerSize = le32(bmi);
        *bottomUp = headerSize < 40 || static_cast<std::int32_t>(le32(bmi + 8)) > 0;
        // Builds a bitmap file in memory so that the normal loader can read it: a file header of
        // 14 bytes, the bitmap header with its colours, then the pixels. With 40 and 300 bytes the
        // file has 354, and the pixels start at 54.
        std::vector<unsigned char> file(14 + std::size_t(cbBmi) + cbBits);
        const std::uint32_t total = static_cast<std::uint32_t>(file.size()), dataAt = 14 + cbBmi;
        file[0] = 'B';
        file[1] = 'M';
        // Writes the file size at 2 and the position of the pixels at 10, both lowest byte first.
        // The bytes not written remain zero.
        for (int k = 0; k < 4; ++k) {
            file[2 + k] = static_cast<unsigned char>(total >> (8 * k));
            file[10 + k] = static_cast<unsigned char>(dataAt >> (8 * k));
        }
        std::memcpy(file.data() + 14, bmi, cbBmi);
        if (cbBits)
            std::memcpy(file.data() + dataAt, rd.r.data + offBits, cbBits);
        return out->loadBytes(file.data(), file.size()) && !out->isNull();
    }

    void drawImage(const gui::zBitmap& image, bool bottomUp, bool fromBottom, int xs, int ys, int cxs, int cys,
                   double xd, double yd, double cxd, double cyd)
    {
        gui::zBitmap part = image;
        // The image is cut only if a real part of it is asked for. A source size that is zero or
        // negative takes the whole image.
        if (cxs > 0 && cys > 0 && (xs != 0 || ys != 0 || cxs != image.width() || cys != image.height())) {
            // For a bottom-up bitmap the DIB records count ys from the lower edge, while image
            // rows count from the top. In an image 100 high, ys = 10 and cys = 30 begin at row 60.
            const int top = (bottomUp && fromBottom) ? image.height() - ys - cys : ys;
            part = image.copy(Rect::fromSize(xs, top, cxs, cys));
        }
        // A turned target is replaced by its bounding box, and a negative width or height is put
        // in order.
        const Rect r = devBox(xd, yd, xd + cxd, yd + cyd);
        if (r.isEmpty() || part.isNull() || !applyClip())
            return;
        d_.drawBitmap(part, r);
    }

    // ---------------------------------------------------------------- text

    // Character height over cell height of a face (a font given by its cell height).
    double emPerCell(const RWCString& face)
    {
        const std::string key(face.data(), face.length());
        const auto it = emPerCell_.find(key);
        if (it != emPerCell_.end())
            return it->second;
        const int ppi = std::max(1, d_.pixelsPerInchY());
        // Sizes are in 1/720 inch, so this asks for a font 100 pixels high: 750 at 96 pixels per
        // inch. The large size keeps rounding small in the ratio.
        const gui::zFont probe(face, 100 * 720 / ppi);
        // Leaves the probe selected on the display. textOut() gets by with this because
        // deviceFont() has finished before its result is set as the font.
        d_.setFont(probe);
        const int cell = d_.textMetrics().height;
        // If the font is 100 pixels high and its cell 115, the ratio is 0.87. It is 1 when the
        // display reports no cell height.
        const double ratio = cell > 0 ? static_cast<double>(probe.pixelHeight(ppi)) / cell : 1.0;
        emPerCell_[key] = ratio;
        return ratio;
    }

    // Builds the display font for the selected one at the current scale. It may select a probe
    // font on the way, so call it before the final setFont().
    gui::zFont deviceFont(bool ansiText)
    {
        const LogFont& lf = st_.font;
        const double sy = total_.scaleY();
        double em;
        // A negative height is the character height and needs just scaling. A positive one
        // includes the space in the cell and is reduced by the face's ratio. With 0 the size
        // ignores the world and page mapping and depends on the target alone.
        if (lf.height < 0)
            em = -static_cast<double>(lf.height) * sy;
        else if (lf.height > 0)
            em = lf.height * sy * emPerCell(lf.face);
        else
            em = 12.0 / 72 * 25.4 * pxPerMmY_ * std::abs(playback_.d);   // a 12-point default
        // Guards the division against a display that reports 0. A height of -16 at scale 2 is 32
        // pixels, which at 96 pixels per inch becomes a size of 240.
        const int ppi = std::max(1, d_.pixelsPerInchY());
        // Up to a height of 10000 pixels.
        const int size = std::max(1, px(std::min(em, 10000.0) * 720 / ppi));
        // 0 leaves the face its natural width. Any other width is scaled and kept to at least one
        // pixel, so a small one can't turn into 0 and change its meaning.
        const int width = lf.width ? std::clamp(px(std::abs(lf.width) * total_.scaleX()), 1, 10000) : 0;
        const int style = (lf.italic ? gui::zFont::Italic : 0) | (lf.underline ? gui::zFont::Underline : 0) |
                          (lf.strikeOut ? gui::zFont::StrikeOut : 0);
        int charset = gui::zFont::Ansi;
        // The OEM charset counts only for byte text. Wide text was converted to CP1252 in utf16()
        // and would show wrong characters with it.
        if (lf.charset == gui::zFont::Symbol)
            charset = gui::zFont::Symbol;
        else if (lf.charset == gui::zFont::Oem && ansiText)
            charset = gui::zFont::Oem;
        return gui::zFont(lf.face, size, lf.weight ? lf.weight : 400, style, charset, lf.escapement, width);
    }

    bool textOut(Reader& rd, bool wide)
    {
        // The point, character count, text offset, options, box and advances offset have fixed
        // places; the text and the advances lie wherever their offsets say and are checked
        // separately.
        const PtD ref = rd.pt(36);
        const std::uint32_t count = rd.u(44), offString = rd.u(48), options = rd.u(52), offDx = rd.u(72);
        const double bl = rd.i(56), bt = rd.i(60), br = rd.i(64), bb = rd.i(68);
        // Glyph indices are numbers inside one font and can't be drawn as characters. Limiting the
        // count keeps the memory for text and advances small.
        if (!rd.ok || (options & EtoGlyphIndex) || count > 0x10000)
            return false;
        RWCString text;
        if (wide) {
            text = rd.utf16(offString, count, st_.font.charset == gui::zFont::Symbol);
        } else {
            if (!rd.has(offString, count))
                return false;
            text = RWCString(reinterpret_cast<const char*>(rd.r.data + offString), count);
        }
        std::vector<double> dx;
        if (offDx != 0 && count > 0) {
            // With EtoPdy each character has a pair of advances, x and y. The step of 8 passes
            // over the y value, and just the x value is read.
            const std::uint32_t each = (options & EtoPdy) ? 8 : 4;
            if (!rd.has(offDx, std::uint64_t(count) * each))
                return false;
            for (std::uint32_t k = 0; k < count; ++k)
                dx.push_back(rd.i(offDx + k * each));
        }
        if (!rd.ok)
            return false;
        // Counts as played, though nothing is added to the path. The record has been checked in
        // full by now, so a broken one is still reported as skipped.
        if (inPath_)
            return true;   // text does not become outlines here
        if (!applyClip())
            return true;

        // The box is used in two independent ways: EtoOpaque paints it in the background colour,
        // EtoClipped limits the text to it. The painting comes first and happens even when the
        // text is empty.
        const bool hasBox = !(options & EtoNoRect);
        const Rect box = devBox(bl, bt, br, bb);
        if ((options & EtoOpaque) && hasBox && !box.isEmpty())
            d_.fillRect(box, Brush::solid(st_.back));
        // With TaUpdateCp the text starts at the current position and the point in the record is
        // ignored.
        const bool updateCp = st_.align & TaUpdateCp;
        const PtD refLogical = updateCp ? st_.cur : ref;
        if (text.isNull())
            return true;
        if ((options & EtoClipped) && hasBox) {
            // The box narrows the picture's clipping for this text alone and st_.clip stays as it
            // is. Clearing callerClip_ makes the next applyClip() return to the caller's clipping
            // if the picture has none.
            const std::vector<Rect> c = st_.clipped ? intersectAll(st_.clip, {box}) : std::vector<Rect>{box};
            if (c.empty())
                return true;
            d_.setClipRegion(c);
            callerClip_ = false;
        }

        // Font and colours come after the clipping, because applyClip() may restore a saved
        // display state and lose them.
        d_.setFont(deviceFont(!wide));
        d_.setTextColor(st_.text);
        d_.setBackgroundColor(st_.back);
        d_.setTransparent(!st_.opaque);
        const gui::Size ext = d_.textExtent(text);
        const gui::TextMetrics m = d_.textMetrics();

        // Advances along the baseline in device pixels: the picture's own when it has them.
        const double sx = total_.scaleX();
        // Two lengths are kept: device pixels to align the text and logical units to move the
        // current position. Without advances from the record, both come from the measured width.
        double advance = ext.width, logicalAdvance = sx > 0 ? ext.width / sx : 0;
        std::vector<double> starts;
        if (!dx.empty()) {
            double sum = 0;
            // starts[k] is the sum of the advances before character k. Advances of 10, 12 and 8 at
            // scale 2 give starts of 0, 20 and 44 and a length of 60.
            for (double v : dx) {
                starts.push_back(sum * sx);
                sum += v;
            }
            advance = sum * sx;
            logicalAdvance = sum;
        }

        // The escapement is in tenths of a degree, counterclockwise.
        const double angle = st_.font.escapement / 10.0 * std::numbers::pi / 180;
        // ux points along the baseline and uy from the top of the text to its bottom. At 90
        // degrees ux is (0, -1), up the screen, and uy is (1, 0).
        const PtD ux{std::cos(angle), -std::sin(angle)}, uy{std::sin(angle), std::cos(angle)};
        double hx = 0, vy = 0;
        // Centring is tested first because it contains the bit for right alignment; the same holds
        // for baseline and bottom below.
        if ((st_.align & TaCenter) == TaCenter)
            hx = -advance / 2;
        else if (st_.align & TaRight)
            hx = -advance;
        // The display draws from the top of the text, so the origin goes up by the ascent to put
        // the baseline on the reference point, or by the full height to put the bottom there.
        if ((st_.align & TaBaseline) == TaBaseline)
            vy = -m.ascent;
        else if (st_.align & TaBottom)
            vy = -m.height;
        const PtD r = dev(refLogical);
        // The alignment offsets are applied along the turned axes, so turned text is aligned along
        // its own baseline.
        const PtD origin{r.x + hx * ux.x + vy * uy.x, r.y + hx * ux.y + vy * uy.y};

        // The picture places every character; runs of characters that the face itself puts within
        // a pixel of those places are drawn as one text.
        const auto drawAt = [&](double along, const RWCString& part) {
            const PtD p{origin.x + along * ux.x, origin.y + along * ux.y};
            d_.text(px(p.x), px(p.y), part);
        };
        // With no advances there is nothing to compare with, and the text is drawn as one.
        if (starts.size() < text.length()) {
            drawAt(0, text);
        } else {
            std::size_t from = 0;
            while (from < text.length()) {
                // A run has at least one character, so the loop moves on even where no two
                // characters fit together.
                std::size_t to = from + 1;
                for (; to < text.length(); ++to) {
                    // With starts of 0, 20 and 44: one character measuring 20 gives 19.5 against
                    // 20 and the run goes on; two measuring 46 give 45.5 against 44, more than a
                    // pixel off, so the third begins a new run at its own place.
                    const double natural = d_.textExtent(text(from, to - from)).width - 0.5;
                    if (std::abs(natural - (starts[to] - starts[from])) > 1.0)
                        break;
                }
                const RWCString part = text(from, to - from);
                // Runs of blanks alone are not drawn; the next run has its own start and doesn't
                // need them for its position.
                if (part.strip(RWCString::both).length() > 0)
                    drawAt(starts[from], part);
                from = to;
            }
        }
        if (updateCp) {
            // Left-aligned text moves the position to its end, right-aligned text moves it back to
            // its beginning, and centred text leaves it. The move is in logical units, as st_.cur
            // is.
            const double sign = (st_.align & TaCenter) == TaCenter ? 0 : (st_.align & TaRight) ? -1 : 1;
            st_.cur.x += sign * logicalAdvance;
        }
        return true;
    }

    // ---------------------------------------------------------------- records

    bool poly(std::uint32_t type, std::vector<PtD> pts)
    {
        // Takes the 32-bit record types; the 16-bit ones are mapped to these by play(). Polygon,
        // Polyline and PolyBezier leave the current position alone, while the two "To" forms start
        // from it and move it.
        switch (type) {
        case emr::Polygon:
            if (pts.size() >= 2)
                out({Figure{dev(pts), true}}, true);
            return true;
        case emr::Polyline:
            if (pts.size() >= 2)
                out({Figure{dev(pts), false}}, false);
            return true;
        case emr::PolyBezier: {
            if (pts.empty())
                return true;
            std::vector<PtD> flat{dev(pts.front())};
            // One starting point, then three points for each curve, whose first point is the end
            // of the curve before. Seven points give curves at k = 1 and k = 4; points that don't
            // make up a whole curve are ignored.
            for (std::size_t k = 1; k + 2 < pts.size(); k += 3)
                bezier(dev(pts[k - 1]), dev(pts[k]), dev(pts[k + 1]), dev(pts[k + 2]), &flat);
            out({Figure{flat, false}}, false);
            return true;
        }
        case emr::PolylineTo:
        case emr::PolyBezierTo: {
            if (pts.empty())
                return true;
            std::vector<PtD> flat;
            if (type == emr::PolylineTo) {
                flat = dev(pts);
            } else {
                // Here the first curve starts at the current position, so all points of the record
                // come in threes.
                PtD from = st_.cur;
                for (std::size_t k = 0; k + 2 < pts.size(); k += 3) {
                    bezier(dev(from), dev(pts[k]), dev(pts[k + 1]), dev(pts[k + 2]), &flat);
                    from = pts[k + 2];
                }
                // Drops the incomplete rest, so that pts.back() below is the end of the last curve
                // drawn. Five points leave three; two leave none, and the position stays.
                pts.resize(pts.size() - pts.size() % 3);
                if (pts.empty())
                    return true;
            }
            if (inPath_) {
                pathAppend(flat);
            } else if (prepare(true, false)) {
                // A drawn line needs its starting point added. In a path, pathAppend() takes care
                // of that.
                std::vector<PtD> line{dev(st_.cur)};
                line.insert(line.end(), flat.begin(), flat.end());
                d_.polyline(toPoints(line));
            }
            // Moved even if the pen is invisible, because later records continue from here. It
            // must come after the drawing, which still needs the old position.
            st_.cur = pts.back();
            return true;
        }
        default: return false;
        }
    }

    bool polyPoly(Reader& rd, bool small, bool closed)
    {
        const std::uint32_t n = rd.u(24), total = rd.u(28);
        // The table of counts must fit in the record before it is read, so n cannot make the loop
        // run beyond it.
        if (!rd.ok || !rd.has(32, std::uint64_t(n) * 4))
            return false;
        std::vector<std::uint32_t> counts;
        std::uint64_t sum = 0;
        for (std::uint32_t k = 0; k < n; ++k) {
            counts.push_back(rd.u(32 + 4 * k));
            sum += counts.back();
        }
        // The sum is 64-bit and cannot wrap. As it is no larger than the 32-bit total, the
        // narrowing cast below loses nothing.
        if (sum > total)
            return false;
        const std::vector<PtD> pts = rd.points(32 + std::size_t(n) * 4, static_cast<std::uint32_t>(sum), small);
        if (!rd.ok)
            return false;
        std::vector<Figure> figs;
        std::size_t at = 0;
        for (std::uint32_t c : counts) {
            // The points of all figures lie one after another, and at moves through them. The test
            // of the sum against what points() read guarantees that the slices stay inside pts.
            std::vector<PtD> part(pts.begin() + at, pts.begin() + at + c);
            at += c;
            if (part.size() >= 2)
                figs.push_back(Figure{dev(part), closed});
        }
        // Closed figures are also filled, and they go out together so that inner outlines become
        // holes; open ones are only outlined.
        out(std::move(figs), closed);
        return true;
    }

    // Arc, chord, pie and arc-to: a box and two radial points.
    bool arcLike(Reader& rd, std::uint32_t type)
    {
        const double l = rd.i(8), t = rd.i(12), r = rd.i(16), b = rd.i(20);
        const PtD s = rd.pt(24), e = rd.pt(32);
        if (!rd.ok)
            return false;
        // The display's own calls need an upright box and no open path. Chords and arc-to are
        // turned into points in every case, since the two native calls cover just arcs and pies.
        const bool native = !inPath_ && total_.axisAligned() && type != emr::Chord && type != emr::ArcTo;
        if (native) {
            const Rect box = devRect(l, t, r, b);
            const gui::Point ds = toPoint(dev(s)), de = toPoint(dev(e));
            const bool isPie = type == emr::Pie;
            if (prepare(true, isPie)) {
                // A clockwise arc from s to e covers the same curve as a counterclockwise one from
                // e to s, so exchanging the ends replaces a direction setting.
                const gui::Point from = st_.clockwise ? de : ds, to = st_.clockwise ? ds : de;
                if (isPie)
                    d_.pie(box, from, to);
                else
                    d_.arc(box, from, to);
            }
            return true;
        }
        std::vector<PtD> pts = arcPoints(l, t, r, b, s, e);
        if (type == emr::ArcTo) {
            if (inPath_) {
                pathAppend(dev(pts));
            } else if (prepare(true, false)) {
                // An arc-to is joined to the current position by a straight line, which this first
                // point provides.
                std::vector<PtD> line{st_.cur};
                line.insert(line.end(), pts.begin(), pts.end());
                d_.polyline(toPoints(dev(line)));
            }
            // The position becomes the point on the ellipse, not the radial point e from the
            // record, which may lie anywhere on its ray.
            st_.cur = pts.back();
            return true;
        }
        // With the centre added, closing the figure draws both straight sides of the wedge. A
        // chord is closed directly from end to start.
        if (type == emr::Pie)
            pts.push_back(PtD{(l + r) / 2, (t + b) / 2});
        const bool closed = type != emr::Arc;
        out({Figure{dev(pts), closed}}, closed);
        return true;
    }

    bool bitmapRecord(Reader& rd, std::uint32_t type)
    {
        gui::zBitmap image;
        bool bottomUp = true;
        if (type == emr::StretchDIBits || type == emr::SetDIBitsToDevice) {
            const double xd = rd.i(24), yd = rd.i(28);
            const int xs = rd.i(32), ys = rd.i(36), cxs = rd.i(40), cys = rd.i(44);
            const std::uint32_t offBmi = rd.u(48), cbBmi = rd.u(52), offBits = rd.u(56), cbBits = rd.u(60);
            // Anything but 0 means that the colours are indices into a palette, which isn't kept
            // here, so the record is skipped.
            const std::uint32_t usage = rd.u(64);
            // SetDIBitsToDevice has no target size of its own, so the source size is used;
            // StretchDIBits names one.
            double cxd = cxs, cyd = cys;
            if (type == emr::StretchDIBits) {
                cxd = rd.i(72);
                cyd = rd.i(76);
            }
            if (!rd.ok || usage != 0 || !dib(rd, offBmi, cbBmi, offBits, cbBits, &image, &bottomUp))
                return false;
            drawImage(image, bottomUp, true, xs, ys, cxs, cys, xd, yd, cxd, cyd);
            return true;
        }
        // Bit-block transfers: a source bitmap, or none for the pattern operations.
        const double xd = rd.i(24), yd = rd.i(28), cxd = rd.i(32), cyd = rd.i(36);
        const std::uint32_t rop = rd.u(40);
        const int xs = rd.i(44), ys = rd.i(48);
        const std::uint32_t usage = rd.u(80), offBmi = rd.u(84), cbBmi = rd.u(88), offBits = rd.u(92), cbBits = rd.u(96);
        // A plain BitBlt copies without scaling, so its source is as large as its target; only
        // StretchBlt has a source size, behind the common fields.
        int cxs = static_cast<int>(cxd), cys = static_cast<int>(cyd);
        if (type == emr::StretchBlt) {
            cxs = rd.i(100);
            cys = rd.i(104);
        }
        if (!rd.ok)
            return false;
        // With no bitmap in the record the operation decides: the selected brush, black or white.
        // With a hollow brush the first draws nothing yet counts as played; any other operation is
        // skipped.
        if (cbBmi == 0) {
            const Rect r = devBox(xd, yd, xd + cxd, yd + cyd);
            std::optional<Brush> brush;
            if (rop == 0x00F00021 && brushVisible())
                brush = st_.brush;
            else if (rop == 0x00000042)
                brush = Brush::solid(gui::colors::Black);
            else if (rop == 0x00FF0062)
                brush = Brush::solid(gui::colors::White);
            else if (rop != 0x00F00021)
                return false;
            if (brush && !r.isEmpty() && applyClip())
                d_.fillRect(r, *brush);
            return true;
        }
        // For these records ys counts from the top of the image, hence the false passed for
        // fromBottom below.
        if (usage != 0 || !dib(rd, offBmi, cbBmi, offBits, cbBits, &image, &bottomUp))
            return false;
        drawImage(image, bottomUp, false, xs, ys, cxs, cys, xd, yd, cxd, cyd);
        return true;
    }

    bool fillRegion(Reader& rd, std::size_t dataAt, std::uint32_t bytes, const Brush& brush)
    {
        std::vector<Rect> rects;
        // Rectangles of a region to fill are logical; a turned picture fills their bounding boxes.
        if (bytes < 32 || !rd.has(dataAt, bytes))
            return false;
        // The same layout as in region(), but these rectangles are in logical units and go through
        // the whole transform, while clip regions are in pixels of the reference device.
        const std::uint32_t count = rd.u(dataAt + 8);
        if (std::uint64_t(count) * 16 > bytes - 32)
            return false;
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::size_t at = dataAt + 32 + k * 16;
            const Rect r = devBox(rd.i(at), rd.i(at + 4), rd.i(at + 8), rd.i(at + 12));
            if (!r.isEmpty())
                rects.push_back(r);
        }
        // All rectangles are read before the first is drawn, so a broken record leaves nothing
        // half painted.
        if (!rd.ok)
            return false;
        if (brush.kind == Brush::Hollow || !applyClip())
            return true;
        for (const Rect& r : rects)
            d_.fillRect(r, brush);
        return true;
    }

    static Color averageColour(const gui::zBitmap& b)
    {
        if (b.isNull() || b.width() <= 0 || b.height() <= 0)
            return Color::rgb(128, 128, 128);
        long r = 0, g = 0, bl = 0, n = 0;
        // Samples a grid instead of every pixel: a width of 640 gives a step of 20 and 32 columns.
        // Below 64 pixels the step is 1, so there are at most 63 samples a side.
        const int stepX = std::max(1, b.width() / 32), stepY = std::max(1, b.height() / 32);
        for (int y = 0; y < b.height(); y += stepY)
            for (int x = 0; x < b.width(); x += stepX) {
                const Color c = b.pixel(x, y);
                r += c.red;
                g += c.green;
                bl += c.blue;
                ++n;
            }
        // n is at least 1, because the pixel at 0,0 is visited in any bitmap that gets past the
        // test above.
        return Color::rgb(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(bl / n));
    }
};

bool Player::play(const EmfRecord& r)
{
    // Handlers read their fields first, then test rd.ok, then change the state or draw. Returning
    // false means that the record was skipped.
    Reader rd{r};
    switch (r.type) {
    // ---- records with nothing to draw here
    case emr::Header: case emr::Eof: case emr::GdiComment: case emr::SetBrushOrgEx: case emr::SetMapperFlags:
    case emr::SetRop2: case emr::SetStretchBltMode: case emr::SetColorAdjustment: case emr::SetMiterLimit:
    case emr::SetIcmMode: case emr::SetLayout: case emr::SetMetaRgn: case emr::FlattenPath:
    case emr::SetPolyFillMode: case emr::SelectPalette: case emr::CreatePalette: case emr::SetPaletteEntries:
    case emr::ResizePalette: case emr::RealizePalette:
    case 99: case 100: case 101: case 102: case 103: case 112: case 119: case 120: case 121: case 122:
        // These count as played, so they don't show up among the skipped types in the statistics.
        return true;

    // ---- mapping
    case emr::SetMapMode: {
        const std::uint32_t mode = rd.u(8);
        if (!rd.ok || mode < 1 || mode > 8)
            return false;
        // The scale has to be taken before the mode changes. With 4 pixels per millimetre, mode 2
        // leaves viewport extents of 0.4 and -0.4 over a window of 1, which gives the same picture
        // until new extents are set.
        if ((mode == 7 || mode == 8) && st_.mapMode >= 2 && st_.mapMode <= 6) {
            // From a metric mode the extents keep its scale.
            const Xf page = pageTransform();
            st_.wExt = PtD{1, 1};
            st_.vExt = PtD{page.a, page.d};
        }
        st_.mapMode = static_cast<int>(mode);
        updateTransform();
        return true;
    }
    case emr::SetWindowExtEx: case emr::SetViewportExtEx: case emr::SetWindowOrgEx: case emr::SetViewportOrgEx: {
        const PtD p = rd.pt(8);
        if (!rd.ok)
            return false;
        if (r.type == emr::SetWindowExtEx || r.type == emr::SetViewportExtEx) {
            // A zero extent would make the scale zero or undefined, so the record is skipped and
            // the old extent stays.
            if (p.x == 0 || p.y == 0)
                return false;
            (r.type == emr::SetWindowExtEx ? st_.wExt : st_.vExt) = p;
        } else {
            (r.type == emr::SetWindowOrgEx ? st_.wOrg : st_.vOrg) = p;
        }
        updateTransform();
        return true;
    }
    case emr::ScaleViewportExtEx: case emr::ScaleWindowExtEx: {
        const double xn = rd.i(8), xd = rd.i(12), yn = rd.i(16), yd = rd.i(20);
        // A zero divisor can't be used, and a zero multiplier would make the extent zero, which
        // the records above refuse as well.
        if (!rd.ok || xd == 0 || yd == 0 || xn == 0 || yn == 0)
            return false;
        PtD& ext = r.type == emr::ScaleWindowExtEx ? st_.wExt : st_.vExt;
        // For example, an extent of 200 scaled by 3 / 2 becomes 300.
        ext = PtD{ext.x * xn / xd, ext.y * yn / yd};
        updateTransform();
        return true;
    }
    case emr::SetWorldTransform: case emr::ModifyWorldTransform: {
        const Xf x{rd.f(8), rd.f(12), rd.f(16), rd.f(20), rd.f(24), rd.f(28)};
        // Setting the transform is the same as modifying it with mode 4, which replaces it.
        const std::uint32_t mode = r.type == emr::SetWorldTransform ? 4 : rd.u(32);
        if (!rd.ok)
            return false;
        switch (mode) {
        case 1: st_.world = Xf{}; break;
        // Mode 2 applies the new transform before the present one, mode 3 after it. With a shift
        // present and a scaling new, mode 3 scales the shift too and mode 2 does not.
        case 2: st_.world = x.then(st_.world); break;
        case 3: st_.world = st_.world.then(x); break;
        case 4: st_.world = x; break;
        default: return false;
        }
        updateTransform();
        return true;
    }
    case emr::SaveDC:
        // Copies the whole state, clip list included. An open path is not part of it.
        saved_.push_back(st_);
        return true;
    case emr::RestoreDC: {
        const std::int32_t n = rd.i(8);
        const auto size = static_cast<std::int64_t>(saved_.size());
        std::int64_t keep;
        // A negative number counts back from the latest save, a positive one from the first. With
        // three saved, -1 keeps two and restores the third, while 1 keeps none and restores the
        // first. Zero and numbers out of range are refused. Widening before the negation avoids
        // overflow for the smallest int.
        if (n < 0 && -static_cast<std::int64_t>(n) <= size)
            keep = size + n;
        else if (n > 0 && n <= size)
            keep = n - 1;
        else
            return false;
        st_ = saved_[static_cast<std::size_t>(keep)];
        // Also drops the saves made after the restored one, so they can't be returned to.
        saved_.resize(static_cast<std::size_t>(keep));
        // total_ is not part of State and has to be worked out again. The display's clipping needs
        // no step here, as applyClip() sets it before the next drawing.
        updateTransform();
        return true;
    }

    // ---- objects
    case emr::SelectObject: {
        const std::uint32_t index = rd.u(8);
        if (!rd.ok)
            return false;
        // The top bit marks a stock object, and the other bits are its number.
        if (index & 0x80000000u) {
            selectStock(index & 0x7FFFFFFFu);
            return true;
        }
        std::optional<Object>* s = slot(index);
        if (!s)
            return false;
        if (*s) {   // an empty slot (a creation left out) keeps what is selected
            // The object is copied into the state, so deleting it or reusing its handle later
            // doesn't change what is selected.
            switch ((*s)->kind) {
            case Object::PenObj: st_.pen = (*s)->pen; break;
            case Object::BrushObj: st_.brush = (*s)->brush; break;
            case Object::FontObj: st_.font = (*s)->font; break;
            }
        }
        return true;
    }
    case emr::DeleteObject: {
        std::optional<Object>* s = slot(rd.u(8));
        if (!rd.ok || !s)
            return false;
        // Empties the entry but keeps its place, as the other handles are positions in the same
        // table.
        s->reset();
        return true;
    }
    case emr::CreatePen: {
        std::optional<Object>* s = slot(rd.u(8));
        Object o{Object::PenObj};
        o.pen.style = static_cast<int>(rd.u(12) & 0xF);
        // The width is the x of a point; its y, at 20, is not read, which is why the colour
        // follows at 24.
        o.pen.width = rd.i(16);
        o.pen.color = rd.color(24);
        // The slot is written after this test, so a broken record leaves what was in it.
        if (!rd.ok || !s)
            return false;
        if (o.pen.style > 6)
            o.pen.style = 0;
        *s = o;
        return true;
    }
    case emr::ExtCreatePen: {
        std::optional<Object>* s = slot(rd.u(8));
        const std::uint32_t style = rd.u(28), width = rd.u(32), brushStyle = rd.u(36);
        Object o{Object::PenObj};
        o.pen.color = rd.color(40);
        if (!rd.ok || !s)
            return false;
        const int kind = static_cast<int>(style & 0xF);
        // Styles 7 (dashes given by the user) and 8 (every other pixel) have no match among the
        // pens here and become dashed and dotted. Others above 6 become solid.
        o.pen.style = kind == 7 ? 1 : kind == 8 ? 2 : kind > 6 ? 0 : kind;
        if (brushStyle == 1)
            o.pen.style = 5;
        const bool geometric = (style & 0xF0000) != 0;
        // A cosmetic pen gets width 0 and so one pixel at any scale. A geometric one has its width
        // in logical units and keeps its dashes when wide.
        o.pen.width = geometric ? static_cast<double>(width) : 0;
        o.pen.dashedWide = geometric;
        *s = o;
        return true;
    }
    case emr::CreateBrushIndirect: {
        std::optional<Object>* s = slot(rd.u(8));
        Object o{Object::BrushObj};
        o.brush = logBrush(rd.u(12), rd.color(16), rd.u(20));
        if (!rd.ok || !s)
            return false;
        *s = o;
        return true;
    }
    case emr::CreateDIBPatternBrushPt: case emr::CreateMonoBrush: {
        std::optional<Object>* s = slot(rd.u(8));
        const std::uint32_t offBmi = rd.u(16), cbBmi = rd.u(20), offBits = rd.u(24), cbBits = rd.u(28);
        if (!rd.ok || !s)
            return false;
        // A pattern is drawn in its average colour.
        gui::zBitmap pattern;
        bool bottomUp = true;
        Object o{Object::BrushObj};
        // A pattern that can't be read gives a mid grey instead of skipping the record, so shapes
        // that use the brush are still filled.
        o.brush = Brush::solid(dib(rd, offBmi, cbBmi, offBits, cbBits, &pattern, &bottomUp) ? averageColour(pattern)
                                                                                          : Color::rgb(128, 128, 128));
        *s = o;
        return true;
    }
    case emr::ExtCreateFontIndirectW: {
        std::optional<Object>* s = slot(rd.u(8));
        Object o{Object::FontObj};
        o.font.height = rd.i(12);
        o.font.width = rd.i(16);
        o.font.escapement = rd.i(20);
        o.font.weight = rd.i(28);
        const std::uint32_t flags = rd.u(32);
        // The face name has a fixed field of 32 UTF-16 units, 64 bytes from 40 on. This test
        // covers the direct reads from r.data below.
        if (!rd.ok || !s || !rd.has(40, 64))
            return false;
        // Four single bytes read as one value, italic lowest and charset highest: 0x02000001 is
        // italic with charset 2.
        o.font.italic = flags & 0xFF;
        o.font.underline = (flags >> 8) & 0xFF;
        o.font.strikeOut = (flags >> 16) & 0xFF;
        o.font.charset = static_cast<int>((flags >> 24) & 0xFF);
        std::uint32_t chars = 0;
        // Stops at the terminating zero or after 32 units, so a name that fills its field without
        // a zero is taken whole.
        while (chars < 32 && (r.data[40 + 2 * chars] | r.data[41 + 2 * chars]))
            ++chars;
        Reader face{r};
        o.font.face = face.utf16(40, chars, false);
        if (o.font.face.isNull())
            o.font.face = "Arial";
        *s = o;
        return true;
    }

    // ---- colours and modes
    case emr::SetTextColor: st_.text = rd.color(8); return rd.ok;
    case emr::SetBkColor: st_.back = rd.color(8); return rd.ok;
    // 1 is the transparent mode; any other value counts as opaque.
    case emr::SetBkMode: st_.opaque = rd.u(8) != 1; return rd.ok;
    case emr::SetTextAlign: st_.align = rd.u(8); return rd.ok;
    case emr::SetArcDirection: st_.clockwise = rd.u(8) == 2; return rd.ok;

    // ---- clipping
    case emr::IntersectClipRect: case emr::ExcludeClipRect: {
        // Stored in device pixels, so later changes of the transform don't move the clipping.
        // Under a rotation the bounding box is used.
        const Rect box = devBox(rd.i(8), rd.i(12), rd.i(16), rd.i(20));
        if (!rd.ok)
            return false;
        setClip(r.type == emr::IntersectClipRect ? 1 : 4, {box});
        return true;
    }
    case emr::OffsetClipRgn: {
        const PtD o = rd.pt(8);
        if (!rd.ok)
            return false;
        // An offset is a distance, so the scale and rotation apply to it but the shifts e and f
        // don't: at a scale of 2, an offset of 10 is 20 pixels.
        const int dx = px(total_.a * o.x + total_.c * o.y);
        const int dy = px(total_.b * o.x + total_.d * o.y);
        for (Rect& c : st_.clip)
            c = Rect{c.left + dx, c.top + dy, c.right + dx, c.bottom + dy};
        return true;
    }
    case emr::ExtSelectClipRgn: {
        const std::uint32_t bytes = rd.u(8), mode = rd.u(12);
        if (!rd.ok || mode < 1 || mode > 5)
            return false;
        // Without region data, copying means removing the picture's clipping, and the next drawing
        // goes back to the caller's. The other modes have nothing to combine with and are refused.
        if (bytes == 0) {
            if (mode != 5)
                return false;
            st_.clipped = false;
            st_.clip.clear();
            return true;
        }
        std::vector<Rect> rects;
        // The rectangles are in pixels of the reference device, already past world and page
        // mapping, so playback_ is used and not total_.
        if (!region(rd, 16, bytes, playback_, &rects))
            return false;
        setClip(static_cast<int>(mode), rects);
        return true;
    }
    case emr::SelectClipPath: {
        const std::uint32_t mode = rd.u(8);
        if (!rd.ok || mode < 1 || mode > 5)
            return false;
        // The path's bounding box stands for its outline.
        double x1 = Huge, y1 = Huge, x2 = -Huge, y2 = -Huge;
        for (const Figure& f : path_)
            for (const PtD& p : f.pts) {
                x1 = std::min(x1, p.x);
                y1 = std::min(y1, p.y);
                x2 = std::max(x2, p.x);
                y2 = std::max(y2, p.y);
            }
        // The box starts inside out, so a path without points leaves x1 above x2 and gives an
        // empty list. In copy mode that clips everything away.
        setClip(static_cast<int>(mode), x1 <= x2 ? std::vector<Rect>{normalized(x1, y1, x2, y2)} : std::vector<Rect>{});
        // Selecting the path as clipping uses it up, whether or not it was ended first.
        path_.clear();
        inPath_ = false;
        return true;
    }

    // ---- lines and shapes
    case emr::MoveToEx: {
        const PtD p = rd.pt(8);
        if (!rd.ok)
            return false;
        st_.cur = p;
        // Starts a new figure and leaves the one before open. A move followed by no drawing leaves
        // a figure of one point, which drawFigures() ignores.
        if (inPath_)
            path_.push_back(Figure{{dev(p)}, false});
        return true;
    }
    case emr::LineTo: {
        const PtD p = rd.pt(8);
        if (!rd.ok)
            return false;
        if (inPath_) {
            pathAppend({dev(p)});
        } else if (prepare(true, false)) {
            const gui::Point a = toPoint(dev(st_.cur)), b = toPoint(dev(p));
            d_.line(a.x, a.y, b.x, b.y);
        }
        // Set after both branches, as each still needs the old position as the start of the line.
        st_.cur = p;
        return true;
    }
    case emr::Polygon: case emr::Polyline: case emr::PolyBezier: case emr::PolylineTo: case emr::PolyBezierTo:
    case emr::Polygon16: case emr::Polyline16: case emr::PolyBezier16: case emr::PolylineTo16:
    case emr::PolyBezierTo16: {
        // Relies on the five 16-bit types being numbered in sequence from PolyBezier16 and above
        // the 32-bit ones.
        const bool small = r.type >= emr::PolyBezier16;
        const std::uint32_t count = rd.u(24);
        std::vector<PtD> pts = rd.points(28, count, small);
        if (!rd.ok)
            return false;
        // Must stay in the numerical order of the 16-bit types, because the distance from
        // PolyBezier16 is the index.
        static const std::uint32_t base16[] = {emr::PolyBezier, emr::Polygon, emr::Polyline, emr::PolyBezierTo,
                                               emr::PolylineTo};
        return poly(small ? base16[r.type - emr::PolyBezier16] : r.type, std::move(pts));
    }
    case emr::PolyPolygon: case emr::PolyPolygon16:
        return polyPoly(rd, r.type == emr::PolyPolygon16, true);
    case emr::PolyPolyline: case emr::PolyPolyline16:
        return polyPoly(rd, r.type == emr::PolyPolyline16, false);
    case emr::Rectangle: case emr::Ellipse: case emr::RoundRect: {
        const double l = rd.i(8), t = rd.i(12), rt = rd.i(16), b = rd.i(20);
        const double cw = r.type == emr::RoundRect ? rd.i(24) : 0, ch = r.type == emr::RoundRect ? rd.i(28) : 0;
        if (!rd.ok)
            return false;
        // The display can draw upright shapes itself. In an open path, or under a rotation, points
        // are needed instead.
        if (!inPath_ && total_.axisAligned()) {
            if (prepare(true, true)) {
                const Rect box = devRect(l, t, rt, b);
                if (r.type == emr::Rectangle)
                    d_.rectangle(box);
                else if (r.type == emr::Ellipse)
                    d_.ellipse(box);
                else
                    d_.roundRect(box, px(cw * std::abs(total_.a)), px(ch * std::abs(total_.d)));
            }
            return true;
        }
        std::vector<PtD> pts;
        // Start and end on the same radial, which arcPoints() takes as a full turn.
        if (r.type == emr::Ellipse)
            pts = arcPoints(l, t, rt, b, PtD{rt, (t + b) / 2}, PtD{rt, (t + b) / 2});
        else
            pts = {PtD{l, t}, PtD{rt, t}, PtD{rt, b}, PtD{l, b}};
        out({Figure{dev(pts), true}}, true);
        return true;
    }
    case emr::Arc: case emr::Chord: case emr::Pie: case emr::ArcTo:
        return arcLike(rd, r.type);
    case emr::AngleArc: {
        const PtD c = rd.pt(8);
        // The radius is unsigned, so a negative one arrives as a very large number and is refused
        // by the limit below.
        const double radius = rd.u(16), start = rd.f(20), sweep = rd.f(24);
        if (!rd.ok || radius > Huge)
            return false;
        // About one point for every 5 degrees, both ends included: 90 degrees give 20 points. The
        // minimum of 2 keeps n - 1 from being zero.
        const int n = std::clamp(static_cast<int>(std::abs(sweep) / 5) + 2, 2, 90);
        std::vector<PtD> pts;
        for (int k = 0; k < n; ++k) {
            const double a = (start + sweep * k / (n - 1)) * std::numbers::pi / 180;
            // Subtracting the sine makes positive angles run counterclockwise where y points down.
            pts.push_back(PtD{c.x + radius * std::cos(a), c.y - radius * std::sin(a)});
        }
        if (inPath_) {
            pathAppend(dev(pts));
        } else if (prepare(true, false)) {
            // Like arc-to, this begins with a straight line from the current position to the start
            // of the arc.
            std::vector<PtD> line{st_.cur};
            line.insert(line.end(), pts.begin(), pts.end());
            d_.polyline(toPoints(dev(line)));
        }
        st_.cur = pts.back();
        return true;
    }
    case emr::SetPixelV: {
        const PtD p = dev(rd.pt(8));
        const Color c = rd.color(16);
        if (!rd.ok)
            return false;
        // One device pixel whatever the scale, filled in the record's own colour; the selected pen
        // and brush play no part.
        if (applyClip())
            d_.fillRect(Rect::fromSize(px(p.x), px(p.y), 1, 1),
                        Brush::solid(c));
        return true;
    }

    // ---- paths
    case emr::BeginPath:
        inPath_ = true;
        // A path that was finished but not used is dropped here.
        path_.clear();
        return true;
    case emr::EndPath:
        // The figures stay in path_ for a later fill, stroke or clip record; only the collecting
        // stops.
        inPath_ = false;
        return true;
    case emr::AbortPath:
        inPath_ = false;
        path_.clear();
        return true;
    case emr::CloseFigure:
        // The next line added to the path then starts a new figure, as pathAppend() doesn't extend
        // a closed one.
        if (!path_.empty())
            path_.back().closed = true;
        return true;
    case emr::FillPath: case emr::StrokePath: case emr::StrokeAndFillPath: {
        inPath_ = false;
        std::vector<Figure> figs = std::move(path_);
        // A moved-from vector has no guaranteed content, so it is cleared to be certain that the
        // path is used once.
        path_.clear();
        // Closing all figures gives open ones an outline on the closing edge too. StrokePath alone
        // leaves them open, and FillPath closes them for the area anyway.
        if (r.type == emr::StrokeAndFillPath)
            for (Figure& f : figs)
                f.closed = true;
        drawFigures(figs, r.type != emr::StrokePath, r.type != emr::FillPath);
        return true;
    }

    // ---- regions
    case emr::FillRgn: {
        const std::uint32_t bytes = rd.u(24);
        std::optional<Object>* s = slot(rd.u(28));
        if (!rd.ok || !s)
            return false;
        // A brush left out (an empty slot) fills nothing.
        const Brush brush = (*s && (*s)->kind == Object::BrushObj) ? (*s)->brush : Brush::hollow();
        return fillRegion(rd, 32, bytes, brush);
    }
    case emr::PaintRgn:
        // Uses the selected brush. The region starts at 28 here, since there is no brush index in
        // front of it as there is in FillRgn.
        return fillRegion(rd, 28, rd.u(24), st_.brush);

    // ---- text and pictures
    case emr::ExtTextOutW: return textOut(rd, true);
    case emr::ExtTextOutA: return textOut(rd, false);
    case emr::BitBlt: case emr::StretchBlt: case emr::StretchDIBits: case emr::SetDIBitsToDevice:
        return bitmapRecord(rd, r.type);

    default:
        return false;
    }
}

} // namespace

bool Emf::play(gui::Display& display, const gui::Rect& target, EmfPlayStats* stats) const
{
    // An empty filter tests as false, so every record is played.
    return play(display, target, Filter{}, stats);
}

bool Emf::play(gui::Display& display, const gui::Rect& target, const Filter& filter, EmfPlayStats* stats) const
{
    // Cleared before the validity test, so the caller finds zeros and not old numbers when false
    // is returned.
    if (stats)
        *stats = EmfPlayStats{};
    if (!isValid())
        return false;
    // Created after the validity test, so an invalid metafile leaves the display untouched. Its
    // destructor restores the display however this function is left.
    Player player(header_, display, target);
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        const EmfRecord r = record(k);
        // A record held back doesn't reach the player at all, so its effect on the state is
        // missing as well: filtering out a transform or a selection changes how the later records
        // look.
        if (filter && !filter(r)) {
            if (stats)
                ++stats->filtered;
            continue;
        }
        const bool played = player.play(r);
        if (stats) {
            if (played) {
                ++stats->played;
            } else {
                ++stats->skipped;
                // Gets an entry for each skipped record, so a type can appear several times.
                stats->skippedTypes.push_back(r.type);
            }
        }
    }
    // Says that the metafile was valid and was run through; skipped records show only in stats.
    return true;
}

} // namespace kit
