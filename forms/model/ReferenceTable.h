#pragma once
// Reference-table files of the program folder: arrays of fixed-size records without header, each
// field a NUL-terminated Windows-1252 text within its width, numbers as text with a decimal comma.
// A list model reads one such file row by row (never whole) and answers the lookups that form code
// needs; the table views of the dialogs show the same models.
//
// Rows and columns count from 1. Name searches compare in Swedish order, case-insensitively, and a
// cell that begins with the key counts as equal to it (so every name search is a prefix search).

#include "kit/tools/BinFile.h"
#include "kit/tools/RWCString.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

// One row of a municipal-tax table ("KOMM<yy>01.ARR" by name, "KOMM<yy>02.ARR" by LKF code).
struct KommunRecord {
    static constexpr int size = 66;
    static constexpr int kommunOffset = 0, kommunWidth = 16;
    static constexpr int forsamlingOffset = 16, forsamlingWidth = 25;
    static constexpr int taxOffset = 41, taxWidth = 7;
    static constexpr int ftaxOffset = 48, ftaxWidth = 6;
    static constexpr int btaxOffset = 54, btaxWidth = 5;
    static constexpr int kodOffset = 59, kodWidth = 7;

    std::array<char, size> bytes{};

    // The field's text: up to its first NUL, never beyond its width.
    RWCString field(int offset, int width) const;
    // Copies the text into the field, cut to width - 1 bytes and NUL-terminated.
    void setField(int offset, int width, const RWCString& text);

    RWCString kommun() const { return field(kommunOffset, kommunWidth); }
    RWCString forsamling() const { return field(forsamlingOffset, forsamlingWidth); }
    RWCString tax() const { return field(taxOffset, taxWidth); }
    RWCString ftax() const { return field(ftaxOffset, ftaxWidth); }
    RWCString btax() const { return field(btaxOffset, btaxWidth); }
    RWCString kod() const { return field(kodOffset, kodWidth); }
};

// A rate text of a table ("31,55") as a number: commas read as points, no number gives 0.
double tableRateValue(const RWCString& text);

// Compares a table cell with a search key: Swedish order, case-insensitive; a cell that begins with
// the key is equal. Below 0, 0 or above 0.
int compareCellWithKey(const RWCString& cell, const RWCString& key);

class IsListVRowModel {
public:
    virtual ~IsListVRowModel();
    IsListVRowModel(const IsListVRowModel&) = delete;
    IsListVRowModel& operator=(const IsListVRowModel&) = delete;

    // Opens and measures a file of the program folder (after closeFile() to switch files). A missing
    // or unreadable file is reported in a box (caption "Fel") and leaves the model without rows.
    bool openFile(const RWCString& fileName);
    void closeFile();

    bool isFileOpen() const { return fileOpen; }
    int getColumnCount() const { return columnCount; }
    int getRowCount() const { return rowCount; }
    virtual int getRecordSize() const { return 0; }

    // Reads record `row` into the row cache; 0 when nothing was read.
    virtual int loadRow(int row);
    // The text of a cell; empty for a row that cannot be read.
    RWCString cellText(int column, int row);

    // Municipal-tax searches. Both look at every record, the last one included.
    // The first row whose LKF code (column 6) compares equal to the code.
    bool findByLkfCode(int& row, const RWCString& code);
    // The municipality's row of the parish: with an empty parish the municipality's first row; with a
    // parish the first row of that municipality whose parish is equal to or after it. Never a row of
    // another municipality: when the municipality has no such row the result is false (row: the
    // municipality's first row, or where it would stand).
    bool findByKommunForsamling(int& row, const RWCString& kommun, const RWCString& forsamling);
    // The row as a record; all zero bytes when it cannot be read.
    KommunRecord getKommunRecord(int row);

protected:
    // The subclass opens its file once its record layout is in place.
    IsListVRowModel(int columnCount, int rowCountHint);

    // Byte offset and width of each column in a record.
    struct Column {
        int offset;
        int width;
    };
    virtual std::vector<Column> recordColumns() const { return {}; }

    bool fileOpen = false;
    int columnCount = 0;
    int rowCount = 0;
    long fileSize = 0;
    std::unique_ptr<kit::BinFile> file;

private:
    static constexpr std::size_t cacheLimit = 100;
    std::unordered_map<int, std::vector<RWCString>> cache_;
};

// The municipal-tax table searched by name ("KOMM0801.ARR").
class KommunListVRowModel : public IsListVRowModel {
public:
    // Opens the file in the program folder.
    KommunListVRowModel(int columnCount, int rowCountHint, const RWCString& fileName);
    int getRecordSize() const override { return KommunRecord::size; }

protected:
    std::vector<Column> recordColumns() const override;
};

// The municipal-tax table searched by LKF code ("KOMM0802.ARR").
class KodListVRowModel : public KommunListVRowModel {
public:
    using KommunListVRowModel::KommunListVRowModel;
};
