/*
 * Searches a PDF's raw bytes as plain text for page objects and turns the MediaBox corners of each
 * into a rounded width and height.
 */
#include "print/testing/SpooledPdf.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace printtest {

std::vector<std::pair<int, int>> pdfPageSizes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string pdf = bytes.str();
    std::vector<std::pair<int, int>> sizes;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1)) {
        // The search text is also the start of "/Type /Pages", the page tree node, which is no
        // page.
        if (pdf.compare(at, 12, "/Type /Pages") == 0)
            continue;
        const std::size_t end = pdf.find("endobj", at);
        const std::size_t box = pdf.find("/MediaBox", at);
        double x0 = 0, y0 = 0, w = 0, h = 0;
        // A box beyond this object's endobj belongs to another object; the page is then listed as
        // 0 by 0.
        if (box != std::string::npos && box < end)
            std::sscanf(pdf.c_str() + box, "/MediaBox [%lf %lf %lf %lf", &x0, &y0, &w, &h);
        sizes.emplace_back(static_cast<int>(std::lround(w - x0)), static_cast<int>(std::lround(h - y0)));
    }
    return sizes;
}

} // namespace printtest
