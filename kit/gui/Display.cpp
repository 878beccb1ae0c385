#include "kit/gui/Display.h"

#include "kit/gui/Application.h"
#include "kit/gui/Resources.h"
#include "kit/gui/ThemeIconsImpl.h"
#include "kit/gui/WindowImpl.h"
#include "kit/tools/Clamp.h"
#include "kit/tools/CodePage.h"
#include "kit/win/Paths.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QTransform>

#include <cmath>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <numbers>
#include <string>
#include <system_error>
#include <unordered_map>

namespace kit::gui {

// ---------------------------------------------------------------- fonts

std::string mapFace(const RWCString& face)
{
    RWCString f = face.strip(RWCString::both);
    f.toLower();
    if (f == "times new roman" || f == "times" || f == "tms rmn" || f == "liberation serif")
        return "Liberation Serif";
    if (f == "courier new" || f == "courier" || f == "liberation mono")
        return "Liberation Mono";
    if (f == "symbol")
        return "DejaVu Sans";
    // A condensed heavy display face: Liberation Sans narrowed and made heavy (makeQFont).
    return "Liberation Sans";
}

namespace {

RWCString foldedFace(const RWCString& face)
{
    RWCString f = face.strip(RWCString::both);
    f.toLower();
    return f;
}

// Faces drawn as Liberation Sans narrowed to this per cent and at least this heavy.
bool isCondensedDisplayFace(const RWCString& face) { return foldedFace(face) == "haettenschweiler"; }
constexpr int kCondensedStretch = 62;
constexpr int kCondensedWeight = 800;

// The Symbol face draws every byte from the symbol table, whatever character set is asked for.
int drawnCharset(const zFont& f) { return foldedFace(f.face()) == "symbol" ? zFont::Symbol : f.charset(); }

} // namespace

std::vector<int> fontSizes(const RWCString& face)
{
    RWCString f = face.strip(RWCString::both);
    f.toLower();
    if (f == "small fonts")
        return {};
    // Scalable faces: the sizes a font dialog offers.
    return {80, 90, 100, 110, 120, 140, 160, 180, 200, 220, 240, 260, 280, 360, 480, 720};
}

std::string zFont::realFace() const { return mapFace(face_); }

int zFont::pixelHeight(int ppi) const
{
    // Tenths of a point to pixels, rounded; never below one pixel.
    // In 64 bits: a size read from a file may be any int.
    const std::int64_t px = (std::abs(static_cast<std::int64_t>(size_)) * ppi + 360) / 720;
    return px < 1 ? 1 : kit::clampToInt(px);
}

namespace {

QFont makeQFont(const zFont& f, int ppi, double scaleY)
{
    QFont q(QString::fromStdString(f.realFace()));
    q.setStyleStrategy(QFont::PreferMatch);
    int px = f.pixelHeight(ppi);
    if (scaleY > 0 && std::abs(scaleY - 1.0) > 1e-9)
        px = std::max(1, kit::clampToInt(std::round(px / scaleY)));
    q.setPixelSize(px);
    const bool condensed = isCondensedDisplayFace(f.face());
    const int weight = std::max(f.weight() ? f.weight() : 400, condensed ? kCondensedWeight : 0);
    q.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    q.setItalic(f.italic());
    q.setUnderline(f.underline());
    q.setStrikeOut(f.strikeOut());
    q.setKerning(false);
    q.setHintingPreference(QFont::PreferFullHinting);
    if (f.width() > 0) {
        QFont plain = q;
        const double natural = QFontMetricsF(plain).averageCharWidth();
        if (natural > 0)
            q.setStretch(static_cast<int>(std::lround(std::clamp(f.width() * 100.0 / natural, 1.0, 4000.0))));
    } else if (condensed) {
        q.setStretch(kCondensedStretch);
    }
    return q;
}

// The symbol character set: Greek letters and a few signs at their Symbol positions.
char32_t symbolChar(unsigned char b)
{
    static const char32_t upper[26] = {0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399,
                                       0x3D1, 0x39A, 0x39B, 0x39C, 0x39D, 0x39F, 0x3A0, 0x398, 0x3A1,
                                       0x3A3, 0x3A4, 0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396};
    static const char32_t lower[26] = {0x3B1, 0x3B2, 0x3C7, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9,
                                       0x3D5, 0x3BA, 0x3BB, 0x3BC, 0x3BD, 0x3BF, 0x3C0, 0x3B8, 0x3C1,
                                       0x3C3, 0x3C4, 0x3C5, 0x3D6, 0x3C9, 0x3BE, 0x3C8, 0x3B6};
    if (b >= 'A' && b <= 'Z')
        return upper[b - 'A'];
    if (b >= 'a' && b <= 'z')
        return lower[b - 'a'];
    switch (b) {
    case 0xB4: return 0xD7;     // multiplication
    case 0xB8: return 0xF7;     // division
    case 0xB1: return 0xB1;     // plus-minus
    case 0xA3: return 0x2264;   // less or equal
    case 0xB3: return 0x2265;   // greater or equal
    case 0xB7: return 0x2022;   // bullet
    case 0xD6: return 0x221A;   // square root
    case 0xA5: return 0x221E;   // infinity
    case 0xAE: return 0x2192;   // arrow right
    case 0xAC: return 0x2190;   // arrow left
    case 0xB0: return 0xB0;
    case 0xD8: return 0xAC;     // not
    default: return b;
    }
}

QString textFor(const RWCString& t, int charset)
{
    if (charset == zFont::Oem)
        return toQString(kit::oemToAnsi(t));
    if (charset == zFont::Symbol) {
        QString s;
        for (std::size_t i = 0; i < t.length(); ++i)
            s.append(QString::fromUcs4(std::u32string(1, symbolChar(static_cast<unsigned char>(t[i]))).c_str(), 1));
        return s;
    }
    return toQString(t);
}

Qt::PenStyle penStyle(int s)
{
    switch (s) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

Qt::BrushStyle hatchStyle(int h)
{
    switch (h) {
    case HS_HORIZONTAL: return Qt::HorPattern;
    case HS_VERTICAL: return Qt::VerPattern;
    case HS_FDIAGONAL: return Qt::FDiagPattern;
    case HS_BDIAGONAL: return Qt::BDiagPattern;
    case HS_CROSS: return Qt::CrossPattern;
    default: return Qt::DiagCrossPattern;
    }
}

QColor qcolor(Color c) { return QColor(c.red, c.green, c.blue); }

} // namespace

// ---------------------------------------------------------------- bitmaps

zBitmap::zBitmap() : img_(std::make_unique<QImage>()) {}
zBitmap::zBitmap(int width, int height, Color fill)
    : img_(std::make_unique<QImage>(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32))
{
    img_->fill(qcolor(fill));
}
zBitmap::~zBitmap() = default;
zBitmap::zBitmap(const zBitmap& o) : img_(std::make_unique<QImage>(*o.img_)) {}
zBitmap& zBitmap::operator=(const zBitmap& o)
{
    *img_ = *o.img_;
    return *this;
}

namespace {

// The file a path text names ("c:\bilder\logo.bmp" as settings keep it, or a system path).
QString picturePath(const RWCString& pathText)
{
    if (pathText.isNull())
        return QString();
    const std::filesystem::path p = kit::resolve(pathText);
    return p.empty() ? QString() : QString::fromUtf8(p.string().c_str());
}

// Pictures decoded ahead on a thread (prefetchBitmapResource, prefetchBitmapFiles), by a key (a
// file's path, or "#<id>" for a resource): the next load of that key takes its picture, waiting for
// it if need be. A file's entry has the file's size and time when it was named and is taken only if
// the file is still that one. The pictures named together are decoded on one thread, one after the
// other.
struct Prefetch {
    using Batch = std::shared_future<std::vector<std::optional<QImage>>>;
    struct Entry {
        bool isFile = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
        Batch batch;
        std::size_t index = 0;
    };
    std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;
};

Prefetch& prefetch()
{
    static Prefetch p;
    return p;
}

bool fileStamp(const std::string& path, std::uintmax_t* size, std::filesystem::file_time_type* time)
{
    std::error_code ec;
    *size = std::filesystem::file_size(path, ec);
    if (ec)
        return false;
    *time = std::filesystem::last_write_time(path, ec);
    return !ec;
}

std::string resourceKey(int id)
{
    return "#" + std::to_string(id);
}

// Decodes on a thread of its own, one after the other, and enters each result under its key; false
// when no thread is to be had (the loads then decode themselves).
bool startPrefetch(std::vector<std::pair<std::string, Prefetch::Entry>> keyed,
                   std::function<std::vector<std::optional<QImage>>()> decode)
{
    Prefetch::Batch batch;
    try {
        batch = std::async(std::launch::async, std::move(decode)).share();
    } catch (const std::system_error&) {
        return false;
    }
    Prefetch& p = prefetch();
    std::lock_guard lock(p.mutex);
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        keyed[i].second.batch = batch;
        keyed[i].second.index = i;
        p.entries[keyed[i].first] = std::move(keyed[i].second);
    }
    return true;
}

// The picture decoded ahead under a key, taken out of the table; none when there is none, its decoding
// failed, or its file has changed since it was named.
std::optional<QImage> takePrefetched(const std::string& key)
{
    Prefetch::Entry entry;
    {
        Prefetch& p = prefetch();
        std::lock_guard lock(p.mutex);
        const auto it = p.entries.find(key);
        if (it == p.entries.end())
            return std::nullopt;
        entry = std::move(it->second);
        p.entries.erase(it);
    }
    if (entry.isFile) {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
        if (!fileStamp(key, &size, &time) || size != entry.size || time != entry.time)
            return std::nullopt;
    }
    return entry.batch.get()[entry.index];
}

} // namespace

void prefetchBitmapFiles(const std::vector<RWCString>& pathTexts)
{
    std::vector<QString> paths;
    std::vector<std::pair<std::string, Prefetch::Entry>> keyed;
    for (const RWCString& text : pathTexts) {
        const QString path = picturePath(text);
        Prefetch::Entry e;
        e.isFile = true;
        if (path.isEmpty() || !fileStamp(path.toStdString(), &e.size, &e.time))
            continue;
        paths.push_back(path);
        keyed.emplace_back(path.toStdString(), std::move(e));
    }
    if (paths.empty())
        return;
    startPrefetch(std::move(keyed), [paths] {
        std::vector<std::optional<QImage>> images;
        for (const QString& path : paths) {
            QImage img;
            images.push_back(img.load(path) ? std::optional<QImage>(img) : std::nullopt);
        }
        return images;
    });
}

bool zBitmap::loadFile(const RWCString& pathText)
{
    QImage img;
    const QString path = picturePath(pathText);
    if (path.isEmpty())
        return false;
    if (std::optional<QImage> ahead = takePrefetched(path.toStdString()))
        img = std::move(*ahead);
    else if (!img.load(path))
        return false;
    *img_ = img;
    return true;
}

bool zBitmap::loadBytes(const unsigned char* data, std::size_t size)
{
    QImage img;
    if (!img.loadFromData(data, static_cast<int>(size)))
        return false;
    *img_ = img;
    return true;
}

void prefetchBitmapResource(int id)
{
    const res::ImageDef* def = Resources::image(res::ImageDef::Bitmap, id);
    // A placeholder is drawn with a font, which belongs to the GUI thread.
    if (!def || def->placeholder)
        return;
    std::vector<std::pair<std::string, Prefetch::Entry>> keyed;
    keyed.emplace_back(resourceKey(id), Prefetch::Entry{});
    startPrefetch(std::move(keyed), [id] {
        const std::vector<unsigned char> bytes = Resources::imageBytes(res::ImageDef::Bitmap, id);
        zBitmap b;
        const bool decoded = !bytes.empty() && b.loadBytes(bytes.data(), bytes.size());
        return std::vector<std::optional<QImage>>{decoded ? std::optional<QImage>(b.image()) : std::nullopt};
    });
}

void finishBitmapPrefetch()
{
    // The last holder of a decoding's result waits for its thread as it goes.
    std::unordered_map<std::string, Prefetch::Entry> entries;
    Prefetch& p = prefetch();
    {
        std::lock_guard lock(p.mutex);
        entries.swap(p.entries);
    }
}

bool zBitmap::loadResource(int id)
{
    if (std::optional<QImage> img = takePrefetched(resourceKey(id))) {
        *img_ = std::move(*img);
        return true;
    }
    const res::ImageDef* def = Resources::image(res::ImageDef::Bitmap, id);
    if (!def)
        return false;
    if (def->placeholder) {
        ensureApplication();
        QImage img(def->width, def->height, QImage::Format_RGB32);
        img.fill(QColor(192, 192, 192));
        QPainter p(&img);
        p.setPen(QColor(96, 96, 96));
        p.drawRect(0, 0, def->width - 1, def->height - 1);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(std::max(6, std::min(def->height / 2, 12)));
        p.setFont(f);
        p.drawText(QRect(0, 0, def->width, def->height), Qt::AlignCenter, QString::number(id));
        p.end();
        *img_ = img;
        return true;
    }
    const std::vector<unsigned char> bytes = Resources::imageBytes(res::ImageDef::Bitmap, id);
    return !bytes.empty() && loadBytes(bytes.data(), bytes.size());
}

bool zBitmap::loadThemeIcon(const char* name, int size)
{
    ensureApplication();
    if (size > 0)
        if (std::optional<QImage> kept = themeicons::find(QString::fromLatin1(name), size)) {
            *img_ = std::move(*kept);
            return true;
        }
    const QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
    if (icon.isNull() || size <= 0)
        return false;
    const QPixmap pm = icon.pixmap(QSize(size, size));
    if (pm.isNull())
        return false;
    // A theme without this size gives a smaller picture: it sits in the middle of the square.
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QImage src = pm.toImage().scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawImage((size - src.width()) / 2, (size - src.height()) / 2, src);
    p.end();
    *img_ = img;
    themeicons::keep(QString::fromLatin1(name), size, img);
    return true;
}

bool setProgramIcon(int iconId)
{
    ensureApplication();
    std::vector<unsigned char> bytes = Resources::imageBytes(res::ImageDef::Icon, iconId);
    if (bytes.empty())
        bytes = Resources::imageBytes(res::ImageDef::Bitmap, iconId);
    QImage img;
    if (bytes.empty() || !img.loadFromData(bytes.data(), static_cast<int>(bytes.size())))
        return false;
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(img)));
    return true;
}

zBitmap programIcon()
{
    zBitmap b;
    if (!QCoreApplication::instance())
        return b;
    const QIcon icon = QApplication::windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    if (icon.isNull() || sizes.isEmpty())
        return b;
    b.image() = icon.pixmap(sizes.back()).toImage();
    return b;
}

bool zBitmap::isNull() const { return img_->isNull(); }
int zBitmap::width() const { return img_->width(); }
int zBitmap::height() const { return img_->height(); }
zBitmap zBitmap::copy(const Rect& r) const
{
    zBitmap b;
    *b.img_ = img_->copy(r.left, r.top, r.width(), r.height());
    return b;
}
namespace {
Color pixelOf(const QImage& img, int x, int y)
{
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return {};
    const QColor c = img.pixelColor(x, y);
    return Color::rgb(c.red(), c.green(), c.blue());
}
} // namespace

Color zBitmap::pixel(int x, int y) const
{
    return pixelOf(*img_, x, y);
}
bool zBitmap::savePng(const RWCString& pathText) const
{
    const QString path = picturePath(pathText);
    return !path.isEmpty() && img_->save(path, "PNG");
}
QImage& zBitmap::image() const { return *img_; }

// ---------------------------------------------------------------- displays

struct Display::Impl {
    Display* self = nullptr;
    Kind kind = Screen;
    int ppiX = 96, ppiY = 96;
    QPainter* painter = nullptr;
    Size size;
    QImage* image = nullptr;   // memory-backed displays

    struct State {
        Pen pen;
        Brush brush;
        zFont font;
        Color text = colors::Black;
        Color back = colors::White;
        bool transparent = false;
        bool clipped = false;
        QRegion clip;   // device pixels
        Point wo{0, 0}, vo{0, 0};
        Size we{1, 1}, ve{1, 1};
        Point pos{0, 0};
    } st;
    Point offset{0, 0};
    std::vector<State> saved;
    // The extents measured so far, by font, resolution, scale and text: a page measures the same
    // labels and amounts at every paint, the form manager the label of every instance of a return
    // at every rebuild. Emptied when it grows large (amounts change).
    std::unordered_map<std::string, Size> extents;
    // The metrics of each font measured so far, by the same key with no text.
    std::unordered_map<std::string, TextMetrics> metrics;

    std::string extentKey(const RWCString& t) const
    {
        const zFont& f = st.font;
        const double scale = scaleY();
        const int numbers[] = {f.size(), f.weight(), f.style(), f.charset(), f.escapement(), f.width(), ppiY};
        std::string key(f.face().data(), f.face().length());
        key.push_back('\0');
        key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
        key.append(reinterpret_cast<const char*>(&scale), sizeof scale);
        key.append(t.data(), t.length());
        return key;
    }

    QTransform mapping() const
    {
        QTransform t;
        t.translate(st.vo.x + offset.x, st.vo.y + offset.y);
        t.scale(static_cast<double>(st.ve.width) / st.we.width, static_cast<double>(st.ve.height) / st.we.height);
        t.translate(-st.wo.x, -st.wo.y);
        return t;
    }
    double scaleY() const { return std::abs(static_cast<double>(st.ve.height) / st.we.height); }

    QFont qfont() const { return makeQFont(st.font, ppiY, scaleY()); }

    // Sets the painter up for a primitive; false without a painter.
    bool prepare(bool forText = false)
    {
        if (!painter)
            return false;
        painter->resetTransform();
        if (st.clipped)
            painter->setClipRegion(st.clip);
        else
            painter->setClipping(false);
        painter->setTransform(mapping());
        if (forText) {
            painter->setPen(qcolor(st.text));
            painter->setBrush(Qt::NoBrush);
            painter->setFont(qfont());
            // The text operations fill an opaque background themselves; Qt's own would outlast a
            // shape drawn opaque before and paint over a transparent text's surroundings.
            painter->setBackgroundMode(Qt::TransparentMode);
            return true;
        }
        QPen p(qcolor(st.pen.color));
        p.setStyle(penStyle(st.pen.style));
        p.setWidth(st.pen.width);
        p.setCapStyle(Qt::FlatCap);
        p.setJoinStyle(Qt::MiterJoin);
        painter->setPen(p);
        switch (st.brush.kind) {
        case Brush::Hollow: painter->setBrush(Qt::NoBrush); break;
        case Brush::Solid: painter->setBrush(qcolor(st.brush.color)); break;
        case Brush::Hatched: painter->setBrush(QBrush(qcolor(st.brush.color), hatchStyle(st.brush.hatch))); break;
        }
        painter->setBackgroundMode(st.transparent ? Qt::TransparentMode : Qt::OpaqueMode);
        painter->setBackground(qcolor(st.back));
        return true;
    }

    Rect deviceRect(const Rect& r) const
    {
        const QRect d = mapping().mapRect(QRect(r.left, r.top, r.width(), r.height()));
        return Rect::fromSize(d.x(), d.y(), d.width(), d.height());
    }
    Point devicePoint(Point p) const
    {
        const QPoint d = mapping().map(QPoint(p.x, p.y));
        return Point{d.x(), d.y()};
    }

    Primitive shape(Primitive::Kind k, const Rect& r) const
    {
        Primitive p;
        p.kind = k;
        p.rect = deviceRect(r);
        p.pen = st.pen;
        p.brush = st.brush;
        return p;
    }
    Primitive points(Primitive::Kind k, const std::vector<Point>& pts) const
    {
        Primitive p;
        p.kind = k;
        int l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
        for (const Point& q : pts) {
            const Point d = devicePoint(q);
            p.points.push_back(d);
            l = std::min(l, d.x);
            t = std::min(t, d.y);
            r = std::max(r, d.x);
            b = std::max(b, d.y);
        }
        if (!pts.empty())
            p.rect = Rect{l, t, r, b};
        p.pen = st.pen;
        p.brush = st.brush;
        return p;
    }
};

Display::Display(Kind kind, int ppiX, int ppiY) : impl_(std::make_unique<Impl>())
{
    ensureApplication();
    impl_->self = this;
    impl_->kind = kind;
    impl_->ppiX = ppiX;
    impl_->ppiY = ppiY;
}

Display::~Display() = default;

void Display::attach(QPainter* painter, Size deviceSize)
{
    impl_->painter = painter;
    impl_->size = deviceSize;
    if (painter)
        painter->setRenderHint(QPainter::Antialiasing, false);
}

void Display::detach() { impl_->painter = nullptr; }

QPainter* Display::painter() const { return impl_->painter; }
void Display::setDeviceOffset(Point o) { impl_->offset = o; }
Point Display::deviceOffset() const { return impl_->offset; }
Display::Kind Display::kind() const { return impl_->kind; }
int Display::pixelsPerInchX() const { return impl_->ppiX; }
int Display::pixelsPerInchY() const { return impl_->ppiY; }
Size Display::sizePixels() const { return impl_->size; }
int Display::widthMm() const { return static_cast<int>(std::lround(impl_->size.width * 25.4 / impl_->ppiX)); }
int Display::heightMm() const { return static_cast<int>(std::lround(impl_->size.height * 25.4 / impl_->ppiY)); }

void Display::setPen(const Pen& p) { impl_->st.pen = p; }
const Pen& Display::pen() const { return impl_->st.pen; }
void Display::setBrush(const Brush& b) { impl_->st.brush = b; }
const Brush& Display::brush() const { return impl_->st.brush; }
void Display::setFont(const zFont& f) { impl_->st.font = f; }
const zFont& Display::font() const { return impl_->st.font; }
void Display::setTextColor(Color c) { impl_->st.text = c; }
Color Display::textColor() const { return impl_->st.text; }
void Display::setBackgroundColor(Color c) { impl_->st.back = c; }
Color Display::backgroundColor() const { return impl_->st.back; }
void Display::setTransparent(bool on) { impl_->st.transparent = on; }
bool Display::transparent() const { return impl_->st.transparent; }

void Display::setClip(const Rect& r) { setClipRegion({r}); }

void Display::setClipRegion(const std::vector<Rect>& rects)
{
    QRegion reg;
    for (const Rect& r : rects) {
        const Rect d = impl_->deviceRect(r);
        reg += QRect(d.left, d.top, d.width(), d.height());
    }
    impl_->st.clip = reg;
    impl_->st.clipped = true;
}

void Display::clearClip()
{
    impl_->st.clipped = false;
    impl_->st.clip = QRegion();
}

void Display::setMapping(Point wo, Size we, Point vo, Size ve)
{
    if (we.width == 0 || we.height == 0 || ve.width == 0 || ve.height == 0)
        return;
    impl_->st.wo = wo;
    impl_->st.we = we;
    impl_->st.vo = vo;
    impl_->st.ve = ve;
}

void Display::resetMapping()
{
    impl_->st.wo = impl_->st.vo = Point{0, 0};
    impl_->st.we = impl_->st.ve = Size{1, 1};
}

Point Display::toDevice(Point l) const { return impl_->devicePoint(l); }
Point Display::toLogical(Point d) const
{
    bool ok = false;
    const QPoint p = impl_->mapping().inverted(&ok).map(QPoint(d.x, d.y));
    return Point{p.x(), p.y()};
}

void Display::saveState() { impl_->saved.push_back(impl_->st); }
void Display::restoreState()
{
    if (impl_->saved.empty())
        return;
    impl_->st = impl_->saved.back();
    impl_->saved.pop_back();
}

void Display::moveTo(int x, int y) { impl_->st.pos = Point{x, y}; }

void Display::lineTo(int x, int y)
{
    line(impl_->st.pos.x, impl_->st.pos.y, x, y);
    impl_->st.pos = Point{x, y};
}

void Display::line(int x1, int y1, int x2, int y2)
{
    record(impl_->points(Primitive::Line, {Point{x1, y1}, Point{x2, y2}}));
    if (impl_->prepare())
        impl_->painter->drawLine(x1, y1, x2, y2);
    impl_->st.pos = Point{x2, y2};
}

void Display::polyline(const std::vector<Point>& pts)
{
    record(impl_->points(Primitive::Polyline, pts));
    if (pts.size() < 2 || !impl_->prepare())
        return;
    QPolygon poly;
    for (const Point& p : pts)
        poly << QPoint(p.x, p.y);
    impl_->painter->drawPolyline(poly);
}

void Display::polygon(const std::vector<Point>& pts)
{
    record(impl_->points(Primitive::Polygon, pts));
    if (pts.size() < 2 || !impl_->prepare())
        return;
    QPolygon poly;
    for (const Point& p : pts)
        poly << QPoint(p.x, p.y);
    impl_->painter->drawPolygon(poly);
}

void Display::rectangle(const Rect& r)
{
    record(impl_->shape(Primitive::Rectangle, r));
    if (!impl_->prepare())
        return;
    impl_->painter->drawRect(QRect(r.left, r.top, r.width() - 1, r.height() - 1));
}

void Display::roundRect(const Rect& r, int cw, int ch)
{
    record(impl_->shape(Primitive::RoundRect, r));
    if (!impl_->prepare())
        return;
    impl_->painter->drawRoundedRect(QRectF(r.left, r.top, r.width() - 1, r.height() - 1), cw / 2.0, ch / 2.0);
}

void Display::ellipse(const Rect& r)
{
    record(impl_->shape(Primitive::Ellipse, r));
    if (!impl_->prepare())
        return;
    impl_->painter->drawEllipse(QRect(r.left, r.top, r.width() - 1, r.height() - 1));
}

namespace {
// Angles of GDI arc end points (counter-clockwise from three o'clock), in 1/16 degree for Qt.
void arcAngles(const Rect& r, Point s, Point e, int* start, int* span)
{
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    double a1 = std::atan2(-(s.y - cy), s.x - cx) * 180.0 / std::numbers::pi;
    double a2 = std::atan2(-(e.y - cy), e.x - cx) * 180.0 / std::numbers::pi;
    double sweep = a2 - a1;
    while (sweep <= 0)
        sweep += 360;
    *start = static_cast<int>(std::lround(a1 * 16));
    *span = static_cast<int>(std::lround(sweep * 16));
}
} // namespace

void Display::arc(const Rect& r, Point s, Point e)
{
    record(impl_->shape(Primitive::Arc, r));
    if (!impl_->prepare())
        return;
    int a, b;
    arcAngles(r, s, e, &a, &b);
    impl_->painter->drawArc(QRect(r.left, r.top, r.width() - 1, r.height() - 1), a, b);
}

void Display::pie(const Rect& r, Point s, Point e)
{
    record(impl_->shape(Primitive::Pie, r));
    if (!impl_->prepare())
        return;
    int a, b;
    arcAngles(r, s, e, &a, &b);
    impl_->painter->drawPie(QRect(r.left, r.top, r.width() - 1, r.height() - 1), a, b);
}

void Display::fillRect(const Rect& r, const Brush& b)
{
    Primitive p = impl_->shape(Primitive::Fill, r);
    p.brush = b;
    record(p);
    if (!impl_->prepare() || b.kind == Brush::Hollow)
        return;
    const QRect q(r.left, r.top, r.width(), r.height());
    if (b.kind == Brush::Hatched) {
        if (!impl_->st.transparent)
            impl_->painter->fillRect(q, qcolor(impl_->st.back));
        impl_->painter->fillRect(q, QBrush(qcolor(b.color), hatchStyle(b.hatch)));
    } else {
        impl_->painter->fillRect(q, qcolor(b.color));
    }
}

void Display::text(int x, int y, const RWCString& t)
{
    if (records()) {
        const Size ext = textExtent(t);
        Primitive p;
        p.kind = Primitive::Text;
        p.text = t;
        p.rect = impl_->deviceRect(Rect::fromSize(x, y, ext.width, ext.height));
        p.points.push_back(impl_->devicePoint(Point{x, y}));
        p.face = impl_->st.font.realFace();
        p.fontPixels = impl_->st.font.pixelHeight(impl_->ppiY);
        p.escapement = impl_->st.font.escapement();
        p.textColor = impl_->st.text;
        record(p);
    }
    if (t.isNull() || !impl_->prepare(true))
        return;
    QPainter* pa = impl_->painter;
    const QFontMetricsF fm(pa->font());
    pa->save();
    pa->translate(x, y);
    if (impl_->st.font.escapement())
        pa->rotate(-impl_->st.font.escapement() / 10.0);
    const QString s = textFor(t, drawnCharset(impl_->st.font));
    if (!impl_->st.transparent)
        pa->fillRect(QRectF(0, 0, fm.horizontalAdvance(s), fm.height()), qcolor(impl_->st.back));
    pa->drawText(QPointF(0, fm.ascent()), s);
    pa->restore();
}

void Display::textInBox(const Rect& r, const RWCString& t, unsigned format)
{
    Primitive p = impl_->shape(Primitive::Text, r);
    p.text = t;
    p.face = impl_->st.font.realFace();
    p.fontPixels = impl_->st.font.pixelHeight(impl_->ppiY);
    p.escapement = impl_->st.font.escapement();
    p.textColor = impl_->st.text;
    record(p);
    if (t.isNull() || !impl_->prepare(true))
        return;
    int flags = 0;
    flags |= (format & dt::Center) ? Qt::AlignHCenter : (format & dt::Right) ? Qt::AlignRight : Qt::AlignLeft;
    if (format & dt::SingleLine)
        flags |= (format & dt::VCenter) ? Qt::AlignVCenter : (format & dt::Bottom) ? Qt::AlignBottom : Qt::AlignTop;
    else
        flags |= Qt::AlignTop;
    if (format & dt::WordBreak)
        flags |= Qt::TextWordWrap;
    const QRect box(r.left, r.top, r.width(), r.height());
    QPainter* pa = impl_->painter;
    pa->save();
    if (!(format & dt::NoClip))
        pa->setClipRect(box, Qt::IntersectClip);
    if (!impl_->st.transparent)
        pa->fillRect(box, qcolor(impl_->st.back));
    pa->drawText(box, flags, textFor(t, drawnCharset(impl_->st.font)));
    pa->restore();
}

void Display::drawBitmap(const zBitmap& b, const Rect& dest)
{
    Primitive p = impl_->shape(Primitive::Bitmap, dest);
    record(p);
    if (b.isNull() || !impl_->prepare())
        return;
    impl_->painter->drawImage(QRect(dest.left, dest.top, dest.width(), dest.height()), b.image());
}

void Display::drawBitmapAt(const zBitmap& b, int x, int y)
{
    drawBitmap(b, Rect::fromSize(x, y, b.width(), b.height()));
}

void Display::blit(const Display& src, const Rect& s, Point dest)
{
    Primitive p = impl_->shape(Primitive::Blit, Rect::fromSize(dest.x, dest.y, s.width(), s.height()));
    record(p);
    if (!src.impl_->image || !impl_->prepare())
        return;
    impl_->painter->drawImage(QPoint(dest.x, dest.y), *src.impl_->image, QRect(s.left, s.top, s.width(), s.height()));
}

Size Display::textExtent(const RWCString& t) const
{
    std::string key = impl_->extentKey(t);
    if (const auto it = impl_->extents.find(key); it != impl_->extents.end())
        return it->second;
    const QFontMetricsF fm(impl_->qfont());
    const QString s = textFor(t, drawnCharset(impl_->st.font));
    const Size size{static_cast<int>(std::ceil(fm.horizontalAdvance(s) - 1e-6)), static_cast<int>(std::ceil(fm.height() - 1e-6))};
    if (impl_->extents.size() >= 65536)
        impl_->extents.clear();
    impl_->extents.emplace(std::move(key), size);
    return size;
}

void Display::overhangs(const RWCString& t, int* leading, int* trailing) const
{
    const QFontMetrics fm(impl_->qfont());
    const QString s = textFor(t, drawnCharset(impl_->st.font));
    if (leading)
        *leading = s.isEmpty() ? 0 : fm.leftBearing(s.front());
    if (trailing)
        *trailing = s.isEmpty() ? 0 : fm.rightBearing(s.back());
}

TextMetrics Display::textMetrics() const
{
    std::string key = impl_->extentKey(RWCString());
    if (const auto it = impl_->metrics.find(key); it != impl_->metrics.end())
        return it->second;
    const QFontMetrics fm(impl_->qfont());
    TextMetrics m;
    m.ascent = fm.ascent();
    m.descent = fm.descent();
    m.height = fm.height();
    m.externalLeading = fm.leading();
    m.internalLeading = std::max(0, fm.height() - impl_->st.font.pixelHeight(impl_->ppiY));
    m.averageCharWidth = fm.averageCharWidth();
    if (impl_->metrics.size() >= 256)
        impl_->metrics.clear();
    impl_->metrics.emplace(std::move(key), m);
    return m;
}

// ---------------------------------------------------------------- concrete displays

ScreenDisplay::ScreenDisplay(int ppi) : Display(Screen, ppi, ppi) {}
ScreenDisplay::~ScreenDisplay() = default;

namespace {
std::unique_ptr<QImage> newImage(int w, int h, int ppi)
{
    auto img = std::make_unique<QImage>(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    img->fill(Qt::white);
    const int dpm = static_cast<int>(std::lround(ppi / 0.0254));
    img->setDotsPerMeterX(dpm);
    img->setDotsPerMeterY(dpm);
    return img;
}
} // namespace

zBitmapDisplay::zBitmapDisplay(const Display& compatible, int width, int height)
    : Display(Memory, compatible.pixelsPerInchX(), compatible.pixelsPerInchY())
{
    img_ = newImage(width, height, compatible.pixelsPerInchY());
    p_ = std::make_unique<QPainter>(img_.get());
    impl_->image = img_.get();
    attach(p_.get(), Size{width, height});
}

zBitmapDisplay::zBitmapDisplay(int width, int height, int ppi) : Display(Memory, ppi, ppi)
{
    img_ = newImage(width, height, ppi);
    p_ = std::make_unique<QPainter>(img_.get());
    impl_->image = img_.get();
    attach(p_.get(), Size{width, height});
}

zBitmapDisplay::~zBitmapDisplay()
{
    detach();
    p_.reset();
}

zBitmap zBitmapDisplay::bitmap() const
{
    zBitmap b;
    b.image() = img_->copy();
    return b;
}

QImage& zBitmapDisplay::image() { return *img_; }

RecordingDisplay::RecordingDisplay(int width, int height, int ppi, Kind kind) : Display(kind, ppi, ppi)
{
    img_ = newImage(width, height, ppi);
    p_ = std::make_unique<QPainter>(img_.get());
    impl_->image = img_.get();
    attach(p_.get(), Size{width, height});
}

RecordingDisplay::~RecordingDisplay()
{
    detach();
    p_.reset();
}

std::vector<RecordingDisplay::Primitive> RecordingDisplay::of(Primitive::Kind k) const
{
    std::vector<Primitive> out;
    for (const Primitive& p : recorded_)
        if (p.kind == k)
            out.push_back(p);
    return out;
}

QImage& RecordingDisplay::image() { return *img_; }

Color RecordingDisplay::pixel(int x, int y) const { return pixelOf(*img_, x, y); }

} // namespace kit::gui
