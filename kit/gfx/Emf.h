#pragma once
// kit::Emf: an enhanced metafile read from a file or from bytes, and its player onto a kit display.
//
// Loading checks the header and walks the record chain: a record shorter than 8 bytes, of a size that
// is not a multiple of 4, or reaching beyond the file (or beyond the header's byte count) refuses the
// whole file. A refused or missing file is not valid: it has no records, its sizes are 0 and playing
// it draws nothing and answers false.
//
// Playing maps the picture's frame (0.01 mm) onto a target rectangle given in the display's logical
// coordinates, the way a picture is stretched into a rectangle on Windows. A filter sees every record
// (header and end record included) and decides whether it is played; a record it leaves out simply
// does not happen, so a brush creation left out leaves its handle slot empty and selecting that slot
// keeps the brush already selected. Records the player does not know, and known records whose
// contents do not fit their size, are skipped and counted. The display's state (pen, brush, font,
// colours, clipping, mapping) is the same after playing as before.

#include "kit/gui/Display.h"
#include "kit/tools/RWCString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace kit {

// Record types the player and its callers name.
namespace emr {
inline constexpr std::uint32_t Header = 1, PolyBezier = 2, Polygon = 3, Polyline = 4, PolyBezierTo = 5,
    PolylineTo = 6, PolyPolyline = 7, PolyPolygon = 8, SetWindowExtEx = 9, SetWindowOrgEx = 10,
    SetViewportExtEx = 11, SetViewportOrgEx = 12, SetBrushOrgEx = 13, Eof = 14, SetPixelV = 15,
    SetMapperFlags = 16, SetMapMode = 17, SetBkMode = 18, SetPolyFillMode = 19, SetRop2 = 20,
    SetStretchBltMode = 21, SetTextAlign = 22, SetColorAdjustment = 23, SetTextColor = 24, SetBkColor = 25,
    OffsetClipRgn = 26, MoveToEx = 27, SetMetaRgn = 28, ExcludeClipRect = 29, IntersectClipRect = 30,
    ScaleViewportExtEx = 31, ScaleWindowExtEx = 32, SaveDC = 33, RestoreDC = 34, SetWorldTransform = 35,
    ModifyWorldTransform = 36, SelectObject = 37, CreatePen = 38, CreateBrushIndirect = 39,
    DeleteObject = 40, AngleArc = 41, Ellipse = 42, Rectangle = 43, RoundRect = 44, Arc = 45, Chord = 46,
    Pie = 47, SelectPalette = 48, CreatePalette = 49, SetPaletteEntries = 50, ResizePalette = 51,
    RealizePalette = 52, ExtFloodFill = 53, LineTo = 54, ArcTo = 55, PolyDraw = 56, SetArcDirection = 57,
    SetMiterLimit = 58, BeginPath = 59, EndPath = 60, CloseFigure = 61, FillPath = 62,
    StrokeAndFillPath = 63, StrokePath = 64, FlattenPath = 65, WidenPath = 66, SelectClipPath = 67,
    AbortPath = 68, GdiComment = 70, FillRgn = 71, FrameRgn = 72, InvertRgn = 73, PaintRgn = 74,
    ExtSelectClipRgn = 75, BitBlt = 76, StretchBlt = 77, MaskBlt = 78, PlgBlt = 79,
    SetDIBitsToDevice = 80, StretchDIBits = 81, ExtCreateFontIndirectW = 82, ExtTextOutA = 83,
    ExtTextOutW = 84, PolyBezier16 = 85, Polygon16 = 86, Polyline16 = 87, PolyBezierTo16 = 88,
    PolylineTo16 = 89, PolyPolyline16 = 90, PolyPolygon16 = 91, PolyDraw16 = 92, CreateMonoBrush = 93,
    CreateDIBPatternBrushPt = 94, ExtCreatePen = 95, SetIcmMode = 98, SetLayout = 115;
}

// The header record's fields (a shorter header of an older file reads as zeros beyond its size).
struct EmfHeader {
    gui::Rect bounds;               // inclusive, in pixels of the device the picture was made on
    gui::Rect frame;                // inclusive, in 0.01 mm
    std::uint32_t signature = 0;    // 0x464D4520
    std::uint32_t version = 0;
    std::uint32_t bytes = 0;        // size of the picture in bytes
    std::uint32_t records = 0;
    std::uint16_t handles = 0;      // size of the handle table (slot 0 is the picture's own)
    std::uint32_t descriptionChars = 0;
    std::uint32_t descriptionOffset = 0;
    std::uint32_t paletteEntries = 0;
    gui::Size devicePixels;         // the reference device
    gui::Size deviceMillimetres;
    std::uint32_t pixelFormatSize = 0;
    std::uint32_t pixelFormatOffset = 0;
    std::uint32_t openGL = 0;
    gui::Size deviceMicrometres;    // 0 in files with the short header
};

// One record as it stands in the file: type, size and its bytes (type and size included).
struct EmfRecord {
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    const unsigned char* data = nullptr;

    // The little-endian 32-bit value at a byte offset of the record; 0 beyond its size.
    std::uint32_t u32(std::size_t offset) const;
};

// What a play did: records played, records the filter left out, records skipped (unknown record
// types, records drawing what the player does not draw, records too short for their contents).
struct EmfPlayStats {
    int played = 0;
    int filtered = 0;
    int skipped = 0;
    std::vector<std::uint32_t> skippedTypes;   // in file order
};

class Emf {
public:
    using Filter = std::function<bool(const EmfRecord&)>;

    // The size of the header as a caller keeps it.
    static constexpr std::size_t HeaderSize = 108;

    Emf();
    // Loads the file (a path text of the system, resolved as every file name is).
    explicit Emf(const RWCString& path);
    ~Emf();
    Emf(const Emf&);
    Emf& operator=(const Emf&);
    Emf(Emf&&) noexcept;
    Emf& operator=(Emf&&) noexcept;

    // Replaces the picture; false (and not valid) when the file is missing, unreadable or refused.
    bool load(const RWCString& path);
    bool loadBytes(const unsigned char* data, std::size_t size);
    bool loadBytes(const std::vector<unsigned char>& bytes) { return loadBytes(bytes.data(), bytes.size()); }
    void clear();

    bool isValid() const { return !entries_.empty(); }
    const EmfHeader& header() const { return header_; }
    // The header record's first 108 bytes, zeros beyond a shorter header; all zeros when not valid.
    std::array<unsigned char, HeaderSize> headerBytes() const;
    // The frame's width and height in whole millimetres: (right - left) / 100 rounded half up, the
    // half taken from 0.4995 on (21049 gives 210, 21050 gives 211); 0 when not valid.
    int widthMm() const;
    int heightMm() const;

    std::size_t recordCount() const { return entries_.size(); }
    EmfRecord record(std::size_t index) const;

    // Plays the picture into target (logical coordinates of the display). False when not valid.
    bool play(gui::Display& display, const gui::Rect& target, EmfPlayStats* stats = nullptr) const;
    // Plays record by record; the filter decides for each record whether it is played.
    bool play(gui::Display& display, const gui::Rect& target, const Filter& filter,
              EmfPlayStats* stats = nullptr) const;

    // The filter of printed backgrounds: leaves out background colours and the creation of brushes
    // that are not black, so lines and texts are printed but not coloured areas.
    static bool withoutColouredFills(const EmfRecord& record);

private:
    struct Entry {
        std::uint32_t offset, type, size;
    };
    std::vector<unsigned char> bytes_;
    std::vector<Entry> entries_;
    EmfHeader header_;
};

} // namespace kit
