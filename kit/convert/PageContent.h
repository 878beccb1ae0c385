#pragma once
// What a converted page holds beyond its picture: its size and the lines, outlines and texts drawn
// on it (device pixels of the converter's display), and the writers of the document types that are
// made from them: RTF and HTML (each page's picture with its text), EMF (one picture per page).

#include "kit/gui/Types.h"
#include "kit/tools/RWCString.h"

#include <string>
#include <vector>

namespace kit::convert {

struct PageShape {
    enum Kind { Line, Rectangle, Text } kind = Line;
    gui::Point a, b;          // a line's ends
    gui::Rect rect;           // a rectangle, or a text's box
    RWCString text;
    RWCString face;
    int fontPixels = 0;
    int penWidth = 1;
    gui::Color colour;
};

struct PageContent {
    gui::Size pixels;
    gui::Size millimetres;
    std::vector<PageShape> shapes;
    // The texts as lines of reading: texts whose tops lie within half a text height of each other
    // form one line, left to right.
    std::vector<RWCString> textLines() const;
};

// A page picture: PNG bytes and its size in pixels.
struct PagePicture {
    std::vector<unsigned char> png;
    gui::Size pixels;
};

// The text of each page of a PDF file, lines separated by '\n' (UTF-8); empty when it cannot be read.
std::vector<std::string> pdfPageTexts(const std::string& pdfPath);

// RTF: per page its picture (PNG) scaled to the page's width in millimetres, then its text lines;
// a page break between pages.
std::string writeRtf(const std::vector<PageContent>& pages, const std::vector<PagePicture>& pictures,
                     const RWCString& title);
// HTML (well-formed XHTML): per page a section with the picture inline and the text lines.
std::string writeHtml(const std::vector<PageContent>& pages, const std::vector<PagePicture>& pictures,
                      const RWCString& title);
// EMF: one picture of the page's lines, outlines and texts.
std::vector<unsigned char> writeEmf(const PageContent& page);

} // namespace kit::convert
