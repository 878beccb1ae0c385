#pragma once
// kit/convert's private boundary to its PDF reader (included only by kit/convert sources): Qt's PDF
// module sits in a module of its own (libvt_pdf.so, kit/convert/module), opened when a converted
// document first reads a PDF back, so that the program's start loads none of it. Plain standard
// types only.

#include <string>
#include <vector>

namespace kit::convert::pdf {

// A page rendered onto white paper at about 100 pixels to the inch, as PNG bytes.
struct Page {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> png;
};

struct Functions {
    // False when the file cannot be read as a PDF.
    bool (*pageTexts)(const std::string& pdfPath, std::vector<std::string>& texts);
    bool (*pagePictures)(const std::string& pdfPath, std::vector<Page>& pages);
};

inline constexpr const char* moduleFile = "libvt_pdf.so";
// The module's one exported function: the table for this interface version, null for another.
inline constexpr const char* functionsSymbol = "vt_pdf_functions";
inline constexpr int interfaceVersion = 1;
using FunctionsFn = const Functions* (*)(int version);

} // namespace kit::convert::pdf
