#pragma once
// The reference tables of data/tables/, each a tab-separated source with a header line:
// - komm<yy>01.tsv, one source per taxation year, becomes the two municipal-tax files of that year,
//   "KOMM<yy>01.ARR" (ordered by municipality and parish in Swedish order, for the name searches) and
//   "KOMM<yy>02.ARR" (in source order, searched by LKF code);
// - aktie<yy>.tsv becomes "AKTIE<yy>.ARR" (every security), one file per category
//   ("AKTIE<yy>A.ARR", "AKTIE<yy>B.ARR", ...) and the index "AKTIE<yy>.IND" naming them;
// - bil<yy>.tsv becomes "BIL<yy>.ARR", skadr1.tsv and skadr2.tsv "SKADR1.ARR" and "SKADR2.ARR",
//   isinkod.tsv "ISINKOD.ARR".
// Every table but the LKF-code file is sorted in Swedish order by its first column.

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vtdata {

struct TableError {
    int line = 0; // 0: the file as a whole
    std::string message;
};

// The records of one source, 66 bytes each, ordered as the 01 file needs them (`sorted`) or as the
// source lists them. Errors leave the output empty.
std::vector<TableError> compileKommunTable(const std::string& bytes, std::string& sorted, std::string& byCode);

// The kinds of the other tables.
enum class TableKind { Share, Car, Address, Isin };

// One compiled table: the records of the whole table and, for shares, the category files and the
// index text (Windows-1252, one "<category>;<file>" line each, the whole table first).
struct CompiledTable {
    std::string records;
    std::vector<std::pair<std::string, std::string>> categoryFiles; // (file name, records)
    std::string index;
};

// `stem` names the outputs ("AKTIE07", "BIL07", "SKADR1", "ISINKOD"). Errors leave `out` empty.
std::vector<TableError> compileTable(TableKind kind, const std::string& bytes, const std::string& stem,
                                     CompiledTable& out);

// Compiles every table source of the folder into the program folder; errors go to `err` as
// "file:line: message". 0 on success, 1 on any error.
int runTables(const std::string& sourceFolder, const std::string& programFolder, std::ostream& err);

} // namespace vtdata
