#pragma once
// Conversion tables: data/conversion/<version>.cnv.txt -> <version>.cnv in the program folder, written
// with the program's own records (document/ConversionRecords.h).

#include <ostream>
#include <string>

namespace vtdata {

// Every "<digits>.cnv.txt" of the folder; 0 when all were written, 1 after any error (each reported
// with its file and line). A missing folder is no error: no table ships.
int runConversions(const std::string& sourceFolder, const std::string& programFolder, std::ostream& err);

} // namespace vtdata
