#pragma once
// The reference tables: data/tables/komm<yy>01.tsv, one source per taxation year, becomes the two
// municipal-tax files of that year, "KOMM<yy>01.ARR" (ordered by municipality and parish in Swedish
// order, for the name searches) and "KOMM<yy>02.ARR" (in source order, searched by LKF code).

#include <ostream>
#include <string>
#include <vector>

namespace vtdata {

struct TableError {
    int line = 0; // 0: the file as a whole
    std::string message;
};

// The records of one source, 66 bytes each, ordered as the 01 file needs them (`sorted`) or as the
// source lists them. Errors leave the output empty.
std::vector<TableError> compileKommunTable(const std::string& bytes, std::string& sorted, std::string& byCode);

// Compiles every "komm<yy>01.tsv" of the folder into the program folder; errors go to `err` as
// "file:line: message". 0 on success, 1 on any error.
int runTables(const std::string& sourceFolder, const std::string& programFolder, std::ostream& err);

} // namespace vtdata
