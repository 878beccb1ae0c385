// kit::EmfWriter.

#include "kit/gfx/EmfWriter.h"

#include "kit/tools/CodePage.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace kit {

namespace {

constexpr std::uint32_t kHeader = 1, kEof = 14, kSetBkMode = 18, kSetTextColor = 24, kMoveToEx = 27,
                        kSelectObject = 37, kCreatePen = 38, kDeleteObject = 40, kRectangle = 43, kLineTo = 54,
                        kCreateFontW = 82, kTextOutW = 84;
// The high bit marks a stock object rather than an index in the file's handle table, so this value
// is selected without a create record and is never deleted.
constexpr std::uint32_t kNullBrush = 0x80000005;   // the stock hollow brush

std::uint32_t colorRef(gui::Color c)
{
    return c.colorRef();
}

// Overwrites four existing bytes, lowest byte first whatever the host's byte order. The buffer
// must already reach at + 4, because nothing here grows it.
void put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b[at + static_cast<std::size_t>(k)] = static_cast<unsigned char>(v >> (8 * k));
}

} // namespace

// Emits two setup records, so they precede every drawing record in body_. The drawing methods rely
// on this state: they select pens and fonts but no brush, and never set the background mode again.
EmfWriter::EmfWriter(gui::Size devicePixels, gui::Size deviceMillimetres)
    : pixels_(devicePixels), millimetres_(deviceMillimetres)
{
    // Texts draw without a background; outlines are not filled.
    begin(kSetBkMode);
    u32(1);
    end();
    begin(kSelectObject);
    u32(kNullBrush);
    end();
}

// Opens a record at the current end of body_. Only one start offset is kept, so each begin() needs
// its end() before the next begin().
void EmfWriter::begin(std::uint32_t type)
{
    recordStart_ = body_.size();
    u32(type);
    u32(0);   // size, set by end()
}

void EmfWriter::u32(std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        body_.push_back(static_cast<unsigned char>(v >> (8 * k)));
}

// Pads the record to a multiple of four, then patches the size that begin() left as zero. The size
// counts the type, the size field itself and the padding: a line-to record with two coordinates
// gives 16.
void EmfWriter::end()
{
    while ((body_.size() - recordStart_) % 4)
        body_.push_back(0);
    put32(body_, recordStart_ + 4, static_cast<std::uint32_t>(body_.size() - recordStart_));
    ++records_;
}

// Hands out a fresh index for each pen or font. Indices are not reused after a delete record, so
// handles_ keeps growing and bytes() stores it in the header as the handle count.
std::uint32_t EmfWriter::newHandle()
{
    return handles_++;
}

void EmfWriter::line(int x1, int y1, int x2, int y2, int penWidth, gui::Color colour)
{
    const std::uint32_t pen = newHandle();
    begin(kCreatePen);
    u32(pen);
    u32(0);   // solid
    i32(penWidth);
    i32(0);
    u32(colorRef(colour));
    end();
    begin(kSelectObject);
    u32(pen);
    end();
    // The line-to record holds only an end point, so the start must first be made the current
    // position.
    begin(kMoveToEx);
    i32(x1);
    i32(y1);
    end();
    begin(kLineTo);
    i32(x2);
    i32(y2);
    end();
    begin(kDeleteObject);
    u32(pen);
    end();
}

void EmfWriter::rectangle(const gui::Rect& r, int penWidth, gui::Color colour)
{
    const std::uint32_t pen = newHandle();
    begin(kCreatePen);
    u32(pen);
    u32(0);
    i32(penWidth);
    i32(0);
    u32(colorRef(colour));
    end();
    begin(kSelectObject);
    u32(pen);
    end();
    // Drawn with the selected pen and the hollow brush from the constructor, so only the outline
    // appears.
    begin(kRectangle);
    i32(r.left);
    i32(r.top);
    i32(r.right);
    i32(r.bottom);
    end();
    begin(kDeleteObject);
    u32(pen);
    end();
}

void EmfWriter::text(int x, int y, const RWCString& text, const RWCString& face, int heightPixels, int weight,
                     gui::Color colour)
{
    const QString wide = QString::fromStdString(kit::toUtf8(text));
    // At most 31 UTF-16 units are kept, so the 32-unit name field written below always ends in a
    // zero.
    const QString faceWide = QString::fromStdString(kit::toUtf8(face)).left(31);
    const std::uint32_t font = newHandle();
    begin(kCreateFontW);
    u32(font);
    // A negative height asks for character height; a positive one would mean cell height,
    // including internal leading.
    i32(-heightPixels);   // the character height
    i32(0);
    i32(0);
    i32(0);
    i32(weight);
    u32(0);          // italic, underline, strike-out, charset
    u32(0);          // precisions, quality, pitch
    for (int k = 0; k < 32; ++k) {
        const std::uint16_t ch = k < faceWide.size() ? faceWide.at(k).unicode() : 0;
        body_.push_back(static_cast<unsigned char>(ch & 0xFF));
        body_.push_back(static_cast<unsigned char>(ch >> 8));
    }
    end();
    begin(kSelectObject);
    u32(font);
    end();
    begin(kSetTextColor);
    u32(colorRef(colour));
    end();

    // Counts UTF-16 units, not characters, so a surrogate pair counts as two. Padding is excluded:
    // three units make 76 + 6 = 82 bytes, which end() pads to 84 while the count stays 3.
    const auto n = static_cast<std::uint32_t>(wide.size());
    begin(kTextOutW);
    i32(x);
    i32(y);
    i32(x);
    i32(y);           // bounds: not computed
    u32(1);           // GM_COMPATIBLE
    u32(0);
    u32(0);           // scales
    i32(x);
    i32(y);           // reference point
    u32(n);
    u32(76);          // the string follows the fixed part
    u32(0x100);       // ETO_NO_RECT
    i32(0);
    i32(0);
    i32(0);
    i32(0);
    u32(0);           // no advances
    for (QChar c : wide) {
        body_.push_back(static_cast<unsigned char>(c.unicode() & 0xFF));
        body_.push_back(static_cast<unsigned char>(c.unicode() >> 8));
    }
    end();
    begin(kDeleteObject);
    u32(font);
    end();
}

// Builds header, body and end record into a new buffer without changing the writer, so drawing can
// continue and bytes() be called again.
std::vector<unsigned char> EmfWriter::bytes() const
{
    std::vector<unsigned char> out;
    out.reserve(108 + body_.size() + 20);
    out.resize(108, 0);
    put32(out, 0, kHeader);
    put32(out, 4, 108);
    // Bounds (inclusive pixels) and frame (0.01 mm) of the whole device.
    put32(out, 8, 0);
    put32(out, 12, 0);
    // Inclusive bounds end one below the size: a width of 800 gives 799, and zero stays at 0.
    put32(out, 16, static_cast<std::uint32_t>(std::max(0, pixels_.width - 1)));
    put32(out, 20, static_cast<std::uint32_t>(std::max(0, pixels_.height - 1)));
    put32(out, 24, 0);
    put32(out, 28, 0);
    put32(out, 32, static_cast<std::uint32_t>(millimetres_.width * 100));
    put32(out, 36, static_cast<std::uint32_t>(millimetres_.height * 100));
    put32(out, 40, 0x464D4520);
    put32(out, 44, 0x10000);
    const std::size_t total = 108 + body_.size() + 20;
    put32(out, 48, static_cast<std::uint32_t>(total));
    // records_ counts only what end() closed; the header and the end record add two.
    put32(out, 52, static_cast<std::uint32_t>(records_ + 2));
    out[56] = static_cast<unsigned char>(handles_ & 0xFF);
    out[57] = static_cast<unsigned char>(handles_ >> 8);
    put32(out, 72, static_cast<std::uint32_t>(pixels_.width));
    put32(out, 76, static_cast<std::uint32_t>(pixels_.height));
    put32(out, 80, static_cast<std::uint32_t>(millimetres_.width));
    put32(out, 84, static_cast<std::uint32_t>(millimetres_.height));
    put32(out, 100, static_cast<std::uint32_t>(millimetres_.width * 1000));
    put32(out, 104, static_cast<std::uint32_t>(millimetres_.height * 1000));
    for (unsigned char c : body_)
        out.push_back(c);
    // The end record: no palette.
    const std::size_t eof = out.size();
    out.resize(eof + 20, 0);
    put32(out, eof, kEof);
    put32(out, eof + 4, 20);
    // The end record repeats its size in its last four bytes.
    put32(out, eof + 16, 20);
    return out;
}

bool EmfWriter::save(const std::string& path) const
{
    const std::vector<unsigned char> b = bytes();
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    // Closing before the test lets a failed final flush count as failure, along with a failed open
    // or write.
    f.close();
    return static_cast<bool>(f);
}

} // namespace kit
