/*
 * Serves files of fixed-size records in the program folder as rows and columns of text, and works
 * out which file a table letter and year select. A model opens its file in its constructor; after
 * that, cellText takes a row from the cache or has loadRow read and split its record, and both the
 * searches and the record getters go through cellText. Rows, columns and records count from 1. The
 * binary searches need the file sorted by column 1 in compareSwedish order. The last functions
 * lead from a share category through the index file to its table file.
 */
#include "forms/model/ReferenceTable.h"

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "core/TextLines.h"
#include "core/YearConstants.h"
#include "forms/model/MainWindowIface.h"
#include "kit/tools/BinFile.h"
#include "kit/win/Paths.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

void tableMessage(const RWCString& text, const RWCString& caption)
{
    if (MainWindowIface* w = applicationMainWindow())
        w->messageBox(text, caption, 0);
}

} // namespace

RWCString recordField(const char* record, int offset, int width)
{
    const char* start = record + offset;
    // A text that fills its field has no zero byte, so the search stops at width and the whole
    // field is taken.
    const void* nul = std::memchr(start, '\0', static_cast<std::size_t>(width));
    const std::size_t n = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - start)
                              : static_cast<std::size_t>(width);
    return RWCString(start, n);
}

// Clears the field first, so nothing of a longer old text remains, and cuts the text to width - 1
// characters, so a zero byte always ends it. A width of 8 holds 7 characters. The width must be at
// least 1.
void setRecordField(char* record, int offset, int width, const RWCString& text)
{
    char* start = record + offset;
    std::memset(start, 0, static_cast<std::size_t>(width));
    const std::size_t n = std::min<std::size_t>(text.length(), static_cast<std::size_t>(width - 1));
    std::memcpy(start, text.data(), n);
}

double tableRateValue(const RWCString& text)
{
    return stringToDouble(commaToPoint(text));
}

// Returns 0 as soon as the cell begins with the key, ignoring case: the key "sto" matches
// "Stockholm". An empty key matches every cell, so callers turn empty keys away first. Otherwise
// the sign tells whether the cell sorts before or after the key.
int compareCellWithKey(const RWCString& cell, const RWCString& key)
{
    const RWCString c = toLowerSwedish(cell);
    const RWCString k = toLowerSwedish(key);
    if (c.length() >= k.length() && c.view().substr(0, k.length()) == k.view())
        return 0;
    return compareSwedish(cell, key);
}

// ---- IsListVRowModel ----

IsListVRowModel::IsListVRowModel(int columns, int rowCountHint) : columnCount(columns), rowCount(0)
{
    (void)rowCountHint; // sizes a view before the file is measured; the model has none
}

IsListVRowModel::~IsListVRowModel()
{
    closeFile();
}

void IsListVRowModel::closeFile()
{
    file.reset();
    fileOpen = false;
    fileSize = 0;
    rowCount = 0;
    cache_.clear();
}

bool IsListVRowModel::openFile(const RWCString& fileName)
{
    // With the size at 0, readRecord refuses every record number if the opening fails below.
    fileSize = 0;
    const RWCString path = makePath(getProgramFolder(), "\\" + fileName);
    if (!fileExists(path)) {
        tableMessage("Filen " + kit::displayPath(fileName) + " finns inte", "Fel");
        return false;
    }
    file = std::make_unique<kit::BinFile>();
    if (!file->open(path, "rb")) {
        file.reset();
        tableMessage("Unable to open file", "Fel");
        return false;
    }
    fileSize = static_cast<long>(file->remaining());
    cache_.clear();
    const int recordSize = getRecordSize();
    rowCount = 0;
    fileOpen = true;
    // The file and its size must be set before this call, because the address model's countRows
    // reads every record through readRecord. The division drops an incomplete record at the end:
    // 1050 bytes in records of 100 give 10 rows.
    rowCount = countRows(recordSize > 0 ? static_cast<int>(fileSize / recordSize) : 0);
    return true;
}

// Fetches one record by its number, counted from 1. The buffer gets its full size in zero bytes
// before anything can fail, so it can be split into fields even after a short read. Record 0,
// which recordOfRow gives for an unknown row, is refused.
bool IsListVRowModel::readRecord(long record, std::vector<char>& bytes)
{
    const int recordSize = getRecordSize();
    bytes.assign(static_cast<std::size_t>(recordSize > 0 ? recordSize : 0), '\0');
    if (!file || recordSize <= 0 || record < 1 || record > fileSize / recordSize)
        return false;
    file->clearError();
    // The cast comes before the multiplication, so the offset is computed in 64 bits. Record 3 of
    // 100-byte records starts at byte 200.
    if (!file->seek(static_cast<std::int64_t>(record - 1) * recordSize)) {
        file->clearError();
        tableMessage("Error", "Unable to fseek on file");
        return false;
    }
    // A record cut short (the file shrank after it was measured) keeps zero bytes where it ends.
    (void)file->readBytes(bytes.data(), bytes.size());
    return true;
}

bool IsListVRowModel::cellsOfRecord(const std::vector<char>& record, std::vector<RWCString>& cells) const
{
    for (const Column& c : recordColumns()) {
        // A model made with fewer columns than its record has fields keeps the first ones. The
        // list must be empty on entry, since its size is the count.
        if (static_cast<int>(cells.size()) == columnCount)
            break;
        cells.push_back(recordField(record.data(), c.offset, c.width));
    }
    return true;
}

int IsListVRowModel::loadRow(int row)
{
    if (!file || row < 1 || row > rowCount)
        return 0;
    std::vector<char> record;
    if (!readRecord(recordOfRow(row), record))
        return 0;
    std::vector<RWCString> cells;
    if (!cellsOfRecord(record, cells))
        return 0;
    // A full cache is emptied as a whole, so loading a row may destroy the cells of all the
    // others. This is why cellText hands out a copy and not a reference into the cache.
    if (cache_.size() >= cacheLimit)
        cache_.clear();
    cache_[row] = std::move(cells);
    return 1;
}

// Gives an empty text for a row that cannot be loaded and for a column outside the row's cells, so
// callers cannot tell these from an empty field.
RWCString IsListVRowModel::cellText(int column, int row)
{
    auto it = cache_.find(row);
    if (it == cache_.end()) {
        if (!loadRow(row))
            return RWCString();
        it = cache_.find(row);
    }
    const std::vector<RWCString>& cells = it->second;
    return column >= 1 && column <= static_cast<int>(cells.size()) ? cells[column - 1] : RWCString();
}

bool IsListVRowModel::findByLkfCode(int& row, const RWCString& code)
{
    if (!fileOpen || code.isNull())
        return false;
    // Column 6 does not follow the sort order of column 1, so the rows are tried from the top. The
    // first code that begins with the key wins; without a match, row keeps its old value.
    for (int r = 1; r <= rowCount; ++r) {
        if (compareCellWithKey(cellText(6, r), code) == 0) {
            row = r;
            return true;
        }
    }
    return false;
}

// Finds the first row of a municipality and, when a parish is given, moves on within its rows. An
// empty municipality gives row 1 and false.
bool IsListVRowModel::findByKommunForsamling(int& row, const RWCString& kommun, const RWCString& forsamling)
{
    if (kommun.isNull()) {
        row = 1;
        return false;
    }
    int lo = 1;
    int hi = fileOpen ? rowCount : 0;
    bool found = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = compareCellWithKey(cellText(1, mid), kommun);
        if (c < 0) {
            lo = mid + 1;
        } else {
            // The search goes on to the left after a match, so lo ends on the first matching row.
            // With the municipalities A, B, B, B, C and the key B, mid is 3, 1 and 2, and lo stops
            // at 2.
            hi = mid - 1;
            if (c == 0)
                found = true;
        }
    }
    // Without a match this is the place where the key would stand, which is rowCount + 1 when
    // every row sorts before it. Callers must check the result before they use the row.
    row = lo;
    if (forsamling.isNull() || !found)
        return found;
    // The municipality's rows run from lo; the first whose parish is not before the key wins.
    for (int r = lo; r <= rowCount; ++r) {
        if (compareCellWithKey(cellText(1, r), kommun) != 0)
            break;
        // The parish need not match: with the parishes B, D and F, the key C stops at D and
        // returns true. If all of them sort before the key, the result is false and row stays on
        // the municipality's first row.
        if (compareCellWithKey(cellText(2, r), forsamling) >= 0) {
            row = r;
            return true;
        }
    }
    return false;
}

bool IsListVRowModel::findFirstByName(int& row, const RWCString& name)
{
    if (name.isNull()) {
        row = 1;
        return false;
    }
    // The rows that begin with the name stand together in name order: the first row not before the
    // name is the first of them, if any (found in log2(rows) reads, however many rows match).
    int lo = 1;
    int hi = fileOpen ? rowCount : 0;
    bool found = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = compareCellWithKey(cellText(1, mid), name);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0)
                found = true;
        }
    }
    // As in findByKommunForsamling, a failed search leaves the insertion place here, possibly one
    // past the last row.
    row = lo;
    return found;
}

// Compares the key with the whole of column 1, so a mere beginning does not match. Among equal
// rows it returns the one the halving meets first, not necessarily the top one. Without a match,
// row is left unchanged.
bool IsListVRowModel::findByName(int& row, const RWCString& code)
{
    if (!fileOpen || code.isNull())
        return false;
    int lo = 1;
    int hi = rowCount;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = compareSwedish(cellText(1, mid), code);
        if (c == 0) {
            row = mid;
            return true;
        }
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return false;
}

namespace {

using Columns = std::vector<IsListVRowModel::Column>;

// The order of this list sets the column numbers: the municipality is column 1 and the parish
// column 2, as findByKommunForsamling expects, and the code is column 6 for findByLkfCode. A field
// put in between would shift them.
const Columns& kommunColumns()
{
    static const Columns columns = {{KommunRecord::kommunOffset, KommunRecord::kommunWidth},
                                    {KommunRecord::forsamlingOffset, KommunRecord::forsamlingWidth},
                                    {KommunRecord::taxOffset, KommunRecord::taxWidth},
                                    {KommunRecord::ftaxOffset, KommunRecord::ftaxWidth},
                                    {KommunRecord::btaxOffset, KommunRecord::btaxWidth},
                                    {KommunRecord::kodOffset, KommunRecord::kodWidth}};
    return columns;
}

const Columns& shareColumns()
{
    static const Columns columns = {{ShareRecord::beteckningOffset, ShareRecord::beteckningWidth},
                                    {ShareRecord::deklKursOffset, ShareRecord::deklKursWidth},
                                    {ShareRecord::utdelningOffset, ShareRecord::utdelningWidth},
                                    {ShareRecord::isinKodOffset, ShareRecord::isinKodWidth}};
    return columns;
}

const Columns& carColumns()
{
    static const Columns columns = {{CarRecord::bilmodellOffset, CarRecord::bilmodellWidth},
                                    {CarRecord::arOffset, CarRecord::arWidth},
                                    {CarRecord::nyprisOffset, CarRecord::nyprisWidth},
                                    {CarRecord::formansvardeOffset, CarRecord::formansvardeWidth},
                                    {CarRecord::bilkodOffset, CarRecord::bilkodWidth}};
    return columns;
}

// A row as a record of its table: each column's cell into its field; all zero bytes without a file.
template <class Record>
Record recordOfRowCells(IsListVRowModel& model, const Columns& columns, int row)
{
    Record r;
    if (!model.isFileOpen())
        return r;
    // Entry c of the list is column c + 1 of the model. Columns beyond the model's columnCount
    // come back as empty texts.
    for (std::size_t c = 0; c < columns.size(); ++c)
        r.setField(columns[c].offset, columns[c].width, model.cellText(static_cast<int>(c) + 1, row));
    return r;
}

} // namespace

// Right only for a model whose recordColumns is this same list; on another model the cells would
// land in the wrong fields. The share and car getters have the same condition.
KommunRecord IsListVRowModel::getKommunRecord(int row)
{
    return recordOfRowCells<KommunRecord>(*this, kommunColumns(), row);
}

// ---- municipal-tax models ----

KommunListVRowModel::KommunListVRowModel(int columns, int rowCountHint, const RWCString& fileName)
    : IsListVRowModel(columns, rowCountHint)
{
    // Opened here and not in the base constructor, because while the base is being built, calls to
    // virtual functions do not reach the derived class, and openFile needs this class's record
    // layout. The other models do the same.
    openFile(fileName);
}

std::vector<IsListVRowModel::Column> KommunListVRowModel::recordColumns() const
{
    return kommunColumns();
}

ShareRecord IsListVRowModel::getShareRecord(int row)
{
    return recordOfRowCells<ShareRecord>(*this, shareColumns(), row);
}

CarRecord IsListVRowModel::getCarRecord(int row)
{
    return recordOfRowCells<CarRecord>(*this, carColumns(), row);
}

// ---- share, car and ISIN models ----

ShareListVRowModel::ShareListVRowModel(int columns, int rowCountHint, const RWCString& fileName)
    : IsListVRowModel(columns, rowCountHint)
{
    openFile(fileName);
}

std::vector<IsListVRowModel::Column> ShareListVRowModel::recordColumns() const
{
    return shareColumns();
}

CarListVRowModel::CarListVRowModel(int columns, int rowCountHint, const RWCString& fileName)
    : IsListVRowModel(columns, rowCountHint)
{
    openFile(fileName);
}

std::vector<IsListVRowModel::Column> CarListVRowModel::recordColumns() const
{
    return carColumns();
}

ISINListVRowModel::ISINListVRowModel(int columns, int rowCountHint, const RWCString& fileName)
    : IsListVRowModel(columns, rowCountHint)
{
    openFile(fileName);
}

// The code is column 1, the column that findByName and findFirstByName search.
std::vector<IsListVRowModel::Column> ISINListVRowModel::recordColumns() const
{
    return {{IsinRecord::isinKodOffset, IsinRecord::isinKodWidth}};
}

// ---- address model ----

adrListVRowModel::adrListVRowModel(int columns, int rowCountHint, const RWCString& fileName, const RWCString& m)
    : IsListVRowModel(columns, rowCountHint), mode(m)
{
    // The mode is already set by the initializer list, which matters because opening the file
    // counts the rows that the mode shows.
    openFile(fileName);
}

std::vector<IsListVRowModel::Column> adrListVRowModel::recordColumns() const
{
    return {{AdrRecord::namnOffset, AdrRecord::namnWidth},
            {AdrRecord::gataBoxOffset, AdrRecord::gataBoxWidth},
            {AdrRecord::postadressOffset, AdrRecord::postadressWidth},
            {AdrRecord::adbNrOffset, AdrRecord::adbNrWidth}};
}

namespace {

bool isTaxOfficeName(const RWCString& name)
{
    constexpr std::size_t prefixLength = 23; // "SKATTEVERKETS KONTOR I "
    // The first 23 characters include the blank after "I", which strip removes before the
    // comparison. A name that goes on with a letter there, as in "KONTOR IX", does not match. A
    // match also guarantees 23 characters, so cellsOfRecord can cut them off.
    return name.length() >= prefixLength &&
           toUpperSwedish(name(0, prefixLength)).strip(RWCString::both) == "SKATTEVERKETS KONTOR I";
}

} // namespace

// Mode "1" shows the tax offices, "0" the other addresses and "2" both; any other mode shows
// nothing.
bool adrListVRowModel::shows(const RWCString& name) const
{
    if (mode == "1")
        return isTaxOfficeName(name);
    if (mode == "0")
        return !isTaxOfficeName(name);
    return mode == "2";
}

// Reads the whole file once and notes the numbers of the records that are shown. If these are
// records 2 and 5, the model has two rows and recordOfRow(2) is 5.
int adrListVRowModel::countRows(int records)
{
    records_.clear();
    std::vector<char> record;
    for (long r = 1; r <= records; ++r)
        if (readRecord(r, record) && shows(recordField(record.data(), AdrRecord::namnOffset, AdrRecord::namnWidth)))
            records_.push_back(r);
    return static_cast<int>(records_.size());
}

long adrListVRowModel::recordOfRow(int row) const
{
    return row >= 1 && row <= static_cast<int>(records_.size()) ? records_[static_cast<std::size_t>(row - 1)] : 0;
}

bool adrListVRowModel::cellsOfRecord(const std::vector<char>& record, std::vector<RWCString>& cells) const
{
    const RWCString name = recordField(record.data(), AdrRecord::namnOffset, AdrRecord::namnWidth);
    if (!shows(name))
        return false;
    // The base version is named explicitly, since an unqualified call would run this function
    // again without end.
    IsListVRowModel::cellsOfRecord(record, cells);
    // The tax offices are listed by their town.
    if (mode == "1" && !cells.empty())
        cells[0] = name(23, name.length() - 23);
    // The office number only when the model has a column for it.
    if (columnCount < 4 && cells.size() > 3)
        cells.resize(3);
    return true;
}

AdrRecord adrListVRowModel::getAdrRecord(int row)
{
    AdrRecord r;
    if (!fileOpen)
        return r;
    const RWCString first = cellText(1, row);
    // In mode "1" the cell holds only the town, so the prefix cut off by cellsOfRecord is put back
    // to give the full name.
    r.setField(AdrRecord::namnOffset, AdrRecord::namnWidth, mode == "1" ? taxOfficePrefix + first : first);
    r.setField(AdrRecord::gataBoxOffset, AdrRecord::gataBoxWidth, cellText(2, row));
    r.setField(AdrRecord::postadressOffset, AdrRecord::postadressWidth, cellText(3, row));
    if (columnCount >= 4)
        r.setField(AdrRecord::adbNrOffset, AdrRecord::adbNrWidth, cellText(4, row));
    return r;
}

// ---- table files ----

RWCString tableYearDigits(int yearSelector)
{
    // Selector 0 means the year before the current assessment year and 2 the year after, both
    // wrapping around the century: 00 goes back to 99, and 99 on to 00. The selectors 4, 8, 16 and
    // 32 name fixed years, and any other value keeps the current year. With 07 as the current
    // year, selector 0 gives "06" and 2 gives "08".
    const int year = static_cast<int>(stringToLong(getTaxeringsarTwoDigits()));
    int yy = year;
    switch (yearSelector) {
    case 0: yy = year - 1 < 0 ? 99 : year - 1; break;
    case 2: yy = year + 1 > 99 ? 0 : year + 1; break;
    case 4: yy = 96; break;
    case 8: yy = 97; break;
    case 16: yy = 99; break;
    case 32: yy = 0; break;
    default: break;
    }
    return (yy < 10 ? "0" : "") + intToString(yy);
}

TableFileNames tableFileNames(char letter, int yearSelector)
{
    TableFileNames n;
    const RWCString yy = tableYearDigits(yearSelector);
    // Two-digit years from 90 to 99 belong to the 1900s and all others to the 2000s: "97" becomes
    // 1997 and "06" becomes 2006.
    n.yearText = (yy[0] == '9' ? "19" : "20") + yy;
    switch (letter) {
    case 'T':
        n.fileName = "KOMM" + yy + "01.ARR";
        n.secondFileName = "KOMM" + yy + "02.ARR";
        break;
    case 'C': n.fileName = "BIL" + yy + ".ARR"; break;
    case 'S':
        n.fileName = "AKTIE" + yy + ".ARR";
        n.indexFileName = "AKTIE" + yy + ".IND";
        break;
    case 'A': n.fileName = "SKADR1.ARR"; break;
    // An unknown letter leaves the file names empty, which checkTableFile treats as a missing
    // file.
    default: break;
    }
    return n;
}

namespace {

bool inProgramFolder(const RWCString& fileName)
{
    // An empty name is refused first, since the path would otherwise be that of the folder itself.
    return !fileName.isNull() && fileExists(makePath(getProgramFolder(), "\\" + fileName));
}

} // namespace

// Looks only for the main file, not for the second file or the index. With fallback, the caller's
// selector and names are switched to the year before, and they stay switched even when that file
// is missing too.
bool checkTableFile(char letter, int& yearSelector, TableFileNames& names, bool fallback)
{
    if (inProgramFolder(names.fileName))
        return true;
    if (!fallback)
        return false;
    yearSelector = 0;
    names = tableFileNames(letter, yearSelector);
    return inProgramFolder(names.fileName);
}

bool isPlainTableFileName(const RWCString& name)
{
    // The name must have something before the extension, so ".ARR" alone fails. Separators, ".."
    // and ":" are refused because the name is later joined to the program folder.
    if (name.length() <= 4 || name.index("/") != RW_NPOS || name.index("\\") != RW_NPOS ||
        name.index("..") != RW_NPOS || name.index(":") != RW_NPOS)
        return false;
    return toUpperSwedish(name(name.length() - 4, 4)) == ".ARR";
}

namespace {

constexpr const char* kAllSecurities = "Alla värdepapper";

// The index's lines as (category, file) pairs; false when it cannot be read.
bool readShareIndex(const RWCString& indexFileName, std::vector<std::pair<RWCString, RWCString>>& lines)
{
    const RWCString path = makePath(getProgramFolder(), "\\" + indexFileName);
    if (indexFileName.isNull() || !fileExists(path))
        return false;
    CTextIO in(path, RWCString());
    if (!in.getSuccess())
        return false;
    while (!in.eof()) {
        const RWCString line = in.readLine();
        const std::size_t semi = line.index(";");
        // Only leading blanks are removed, so trailing ones count as part of the category. The
        // line " Fonder;AKTIEF.ARR;x" gives "Fonder" and "AKTIEF.ARR"; a line without a semicolon
        // is a category with an empty file name.
        const RWCString category = line(0, semi == RW_NPOS ? line.length() : semi).strip(RWCString::leading);
        RWCString file;
        if (semi != RW_NPOS) {
            const RWCString rest = line(semi + 1);
            const std::size_t next = rest.index(";");
            file = rest(0, next == RW_NPOS ? rest.length() : next).strip(RWCString::both);
        }
        lines.emplace_back(category, file);
    }
    return true;
}

} // namespace

std::vector<RWCString> readShareCategories(const RWCString& indexFileName)
{
    std::vector<RWCString> categories{kAllSecurities};
    std::vector<std::pair<RWCString, RWCString>> lines;
    if (!readShareIndex(indexFileName, lines)) {
        // The notice stands in the list like a category, so callers get two entries when the index
        // cannot be read.
        categories.push_back("Ingen tabell hittad");
        return categories;
    }
    // Categories keep the order of the index. Empty ones, repeats and the entry already placed
    // first are skipped.
    for (const auto& [category, file] : lines)
        if (!category.isNull() && category != kAllSecurities &&
            std::find(categories.begin(), categories.end(), category) == categories.end())
            categories.push_back(category);
    return categories;
}

RWCString shareCategoryFile(const RWCString& indexFileName, const RWCString& category)
{
    std::vector<std::pair<RWCString, RWCString>> lines;
    RWCString found;
    // The loop does not stop at a match, so the last line of a repeated category decides, even
    // when its file name is empty. The comparison is exact, including case.
    if (readShareIndex(indexFileName, lines))
        for (const auto& [c, file] : lines)
            if (c == category)
                found = file;
    // The index names files of the program folder only.
    return isPlainTableFileName(found) ? found : RWCString();
}
