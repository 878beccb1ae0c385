#pragma once
// Test support: what a spooled PDF holds, read from the page dictionaries of the file (the PDF
// writer keeps them uncompressed): the size of each page in points, in order.

#include <string>
#include <utility>
#include <vector>

namespace printtest {

// (width, height) in whole points per page; empty when the file cannot be read.
std::vector<std::pair<int, int>> pdfPageSizes(const std::string& path);

inline constexpr std::pair<int, int> A4Portrait{595, 842};
inline constexpr std::pair<int, int> A3Landscape{1191, 842};

} // namespace printtest
