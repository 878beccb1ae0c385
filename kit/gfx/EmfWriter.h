#pragma once
// kit::EmfWriter: an enhanced metafile written record by record: lines, rectangle outlines and texts
// (UTF-16, a font of its own per text) in the device pixels of a reference device. The picture's
// bounds and frame follow the reference device's size; bytes() gives the finished file.

#include "kit/gui/Display.h"
#include "kit/tools/RWCString.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

class EmfWriter {
public:
    // The reference device: its size in pixels and in millimetres.
    EmfWriter(gui::Size devicePixels, gui::Size deviceMillimetres);

    void line(int x1, int y1, int x2, int y2, int penWidth, gui::Color colour);
    void rectangle(const gui::Rect& r, int penWidth, gui::Color colour);
    // Text (Windows-1252) with its top-left corner at (x, y), `heightPixels` the cell height.
    void text(int x, int y, const RWCString& text, const RWCString& face, int heightPixels, int weight,
              gui::Color colour);

    // The finished picture (header, records, end record).
    std::vector<unsigned char> bytes() const;
    // Writes the picture to an OS path; false when the file could not be written whole.
    bool save(const std::string& path) const;
    int recordCount() const { return records_ + 2; }

private:
    void begin(std::uint32_t type);
    void u32(std::uint32_t v);
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void end();
    std::uint32_t newHandle();

    gui::Size pixels_, millimetres_;
    std::vector<unsigned char> body_;
    std::size_t recordStart_ = 0;
    int records_ = 0;
    std::uint32_t handles_ = 1;
};

} // namespace kit
