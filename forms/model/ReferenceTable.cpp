#include "forms/model/ReferenceTable.h"

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "forms/model/MainWindowIface.h"
#include "kit/tools/BinFile.h"
#include "kit/win/Paths.h"

#include <algorithm>
#include <cstring>

namespace {

void tableMessage(const RWCString& text, const RWCString& caption)
{
    if (MainWindowIface* w = applicationMainWindow())
        w->messageBox(text, caption, 0);
}

} // namespace

RWCString KommunRecord::field(int offset, int width) const
{
    const char* start = bytes.data() + offset;
    const void* nul = std::memchr(start, '\0', static_cast<std::size_t>(width));
    const std::size_t n = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - start)
                              : static_cast<std::size_t>(width);
    return RWCString(start, n);
}

void KommunRecord::setField(int offset, int width, const RWCString& text)
{
    char* start = bytes.data() + offset;
    std::memset(start, 0, static_cast<std::size_t>(width));
    const std::size_t n = std::min<std::size_t>(text.length(), static_cast<std::size_t>(width - 1));
    std::memcpy(start, text.data(), n);
}

double tableRateValue(const RWCString& text)
{
    return stringToDouble(commaToPoint(text));
}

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
}

bool IsListVRowModel::openFile(const RWCString& fileName)
{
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
    rowCount = recordSize > 0 ? static_cast<int>(fileSize / recordSize) : 0;
    fileOpen = true;
    return true;
}

int IsListVRowModel::loadRow(int row)
{
    if (!file || row < 1 || row > rowCount)
        return 0;
    const int recordSize = getRecordSize();
    file->clearError();
    if (!file->seek(static_cast<std::int64_t>(row - 1) * recordSize)) {
        file->clearError();
        tableMessage("Error", "Unable to fseek on file");
        return 0;
    }
    std::vector<char> record(static_cast<std::size_t>(recordSize), '\0');
    // A record cut short (the file shrank after it was measured) keeps zero bytes where it ends.
    (void)file->readBytes(record.data(), record.size());
    std::vector<RWCString> cells;
    for (const Column& c : recordColumns()) {
        const char* start = record.data() + c.offset;
        const void* nul = std::memchr(start, '\0', static_cast<std::size_t>(c.width));
        const std::size_t n = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - start)
                                  : static_cast<std::size_t>(c.width);
        cells.emplace_back(start, n);
        if (static_cast<int>(cells.size()) == columnCount)
            break;
    }
    if (cache_.size() >= cacheLimit)
        cache_.clear();
    cache_[row] = std::move(cells);
    return 1;
}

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
    for (int r = 1; r <= rowCount; ++r) {
        if (compareCellWithKey(cellText(6, r), code) == 0) {
            row = r;
            return true;
        }
    }
    return false;
}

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
            hi = mid - 1;
            if (c == 0)
                found = true;
        }
    }
    row = lo;
    if (forsamling.isNull() || !found)
        return found;
    // The municipality's rows run from lo; the first whose parish is not before the key wins.
    for (int r = lo; r <= rowCount; ++r) {
        if (compareCellWithKey(cellText(1, r), kommun) != 0)
            break;
        if (compareCellWithKey(cellText(2, r), forsamling) >= 0) {
            row = r;
            return true;
        }
    }
    return false;
}

KommunRecord IsListVRowModel::getKommunRecord(int row)
{
    KommunRecord r;
    if (!fileOpen)
        return r;
    r.setField(KommunRecord::kommunOffset, KommunRecord::kommunWidth, cellText(1, row));
    r.setField(KommunRecord::forsamlingOffset, KommunRecord::forsamlingWidth, cellText(2, row));
    r.setField(KommunRecord::taxOffset, KommunRecord::taxWidth, cellText(3, row));
    r.setField(KommunRecord::ftaxOffset, KommunRecord::ftaxWidth, cellText(4, row));
    r.setField(KommunRecord::btaxOffset, KommunRecord::btaxWidth, cellText(5, row));
    r.setField(KommunRecord::kodOffset, KommunRecord::kodWidth, cellText(6, row));
    return r;
}

// ---- municipal-tax models ----

KommunListVRowModel::KommunListVRowModel(int columns, int rowCountHint, const RWCString& fileName)
    : IsListVRowModel(columns, rowCountHint)
{
    openFile(fileName);
}

std::vector<IsListVRowModel::Column> KommunListVRowModel::recordColumns() const
{
    return {{KommunRecord::kommunOffset, KommunRecord::kommunWidth},
            {KommunRecord::forsamlingOffset, KommunRecord::forsamlingWidth},
            {KommunRecord::taxOffset, KommunRecord::taxWidth},
            {KommunRecord::ftaxOffset, KommunRecord::ftaxWidth},
            {KommunRecord::btaxOffset, KommunRecord::btaxWidth},
            {KommunRecord::kodOffset, KommunRecord::kodWidth}};
}
