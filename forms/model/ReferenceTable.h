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

// The text of a fixed-width field: up to its first NUL, never beyond its width.
RWCString recordField(const char* record, int offset, int width);
// Copies the text into the field, cut to width - 1 bytes and NUL-terminated.
void setRecordField(char* record, int offset, int width, const RWCString& text);

// A record of `Size` bytes with its fields read and written within their widths.
template <int Size>
struct FixedRecord {
    static constexpr int size = Size;
    std::array<char, Size> bytes{};

    RWCString field(int offset, int width) const { return recordField(bytes.data(), offset, width); }
    void setField(int offset, int width, const RWCString& text) { setRecordField(bytes.data(), offset, width, text); }
};

// One row of a municipal-tax table ("KOMM<yy>01.ARR" by name, "KOMM<yy>02.ARR" by LKF code).
struct KommunRecord : FixedRecord<66> {
    static constexpr int kommunOffset = 0, kommunWidth = 16;
    static constexpr int forsamlingOffset = 16, forsamlingWidth = 25;
    static constexpr int taxOffset = 41, taxWidth = 7;
    static constexpr int ftaxOffset = 48, ftaxWidth = 6;
    static constexpr int btaxOffset = 54, btaxWidth = 5;
    static constexpr int kodOffset = 59, kodWidth = 7;

    RWCString kommun() const { return field(kommunOffset, kommunWidth); }
    RWCString forsamling() const { return field(forsamlingOffset, forsamlingWidth); }
    RWCString tax() const { return field(taxOffset, taxWidth); }
    RWCString ftax() const { return field(ftaxOffset, ftaxWidth); }
    RWCString btax() const { return field(btaxOffset, btaxWidth); }
    RWCString kod() const { return field(kodOffset, kodWidth); }
};

// One security of a share table ("AKTIE<yy>.ARR" and its category files), ordered by name.
struct ShareRecord : FixedRecord<113> {
    static constexpr int beteckningOffset = 0, beteckningWidth = 39;
    static constexpr int deklKursOffset = 39, deklKursWidth = 12;
    static constexpr int utdelningOffset = 51, utdelningWidth = 42;
    static constexpr int isinKodOffset = 93, isinKodWidth = 20;

    RWCString beteckning() const { return field(beteckningOffset, beteckningWidth); }
    RWCString deklKurs() const { return field(deklKursOffset, deklKursWidth); }
    RWCString utdelning() const { return field(utdelningOffset, utdelningWidth); }
    RWCString isinKod() const { return field(isinKodOffset, isinKodWidth); }
};

// One car model of a car-benefit table ("BIL<yy>.ARR"), ordered by model.
struct CarRecord : FixedRecord<135> {
    static constexpr int bilmodellOffset = 0, bilmodellWidth = 103;
    static constexpr int arOffset = 103, arWidth = 5;
    static constexpr int nyprisOffset = 108, nyprisWidth = 10;
    static constexpr int formansvardeOffset = 118, formansvardeWidth = 9;
    static constexpr int bilkodOffset = 127, bilkodWidth = 8;

    RWCString bilmodell() const { return field(bilmodellOffset, bilmodellWidth); }
    RWCString ar() const { return field(arOffset, arWidth); }
    RWCString nypris() const { return field(nyprisOffset, nyprisWidth); }
    RWCString formansvarde() const { return field(formansvardeOffset, formansvardeWidth); }
    RWCString bilkod() const { return field(bilkodOffset, bilkodWidth); }
};

// One address ("SKADR1.ARR": the tax offices, "SKADR2.ARR": other addresses), ordered by name.
struct AdrRecord : FixedRecord<82> {
    static constexpr int namnOffset = 0, namnWidth = 35;
    static constexpr int gataBoxOffset = 35, gataBoxWidth = 21;
    static constexpr int postadressOffset = 56, postadressWidth = 21;
    static constexpr int adbNrOffset = 77, adbNrWidth = 5;

    RWCString namn() const { return field(namnOffset, namnWidth); }
    RWCString gataBox() const { return field(gataBoxOffset, gataBoxWidth); }
    RWCString postadress() const { return field(postadressOffset, postadressWidth); }
    RWCString adbNr() const { return field(adbNrOffset, adbNrWidth); }
};

// One ISIN code ("ISINKOD.ARR"), ordered by code.
struct IsinRecord : FixedRecord<14> {
    static constexpr int isinKodOffset = 0, isinKodWidth = 14;
    RWCString isinKod() const { return field(isinKodOffset, isinKodWidth); }
};

// A rate text of a table ("31,55") as a number: commas read as points, no number gives 0.
double tableRateValue(const RWCString& text);

// Compares a table cell with a search key: Swedish order, case-insensitive; a cell that begins with
// the key is equal. Below 0, 0 or above 0.
int compareCellWithKey(const RWCString& cell, const RWCString& key);

// The naming of the table files by table letter ("T" municipal tax, "C" cars, "S" shares, "A"
// addresses) and year selector (0 last year, 1 this year, 2 next year, 4/8/16/32 the years 96, 97,
// 99 and 00; any other this year).
struct TableFileNames {
    RWCString fileName;       // "KOMM0701.ARR", "BIL07.ARR", "AKTIE07.ARR", "SKADR1.ARR"
    RWCString secondFileName; // "KOMM0702.ARR" for the municipal table, else empty
    RWCString indexFileName;  // "AKTIE07.IND" for the share table, else empty
    RWCString yearText;       // the four-digit taxation year of the table
};
// The two year digits of a selector ("07" this year).
RWCString tableYearDigits(int yearSelector);
TableFileNames tableFileNames(char letter, int yearSelector);
// Whether the letter's table file lies in the program folder. With `fallback` (the share table) a
// missing file gives way to last year's: the selector becomes 0 and the names are made again.
bool checkTableFile(char letter, int& yearSelector, TableFileNames& names, bool fallback);

// A name that may stand for a table file of the program folder: a plain file name without a folder
// separator or "..", ending ".ARR". Category files named by a share index must pass.
bool isPlainTableFileName(const RWCString& name);
// The categories of a share index ("<category>;<file>" lines): "Alla värdepapper" first, then each
// other category once in the index's order; "Ingen tabell hittad" instead when there is no index.
std::vector<RWCString> readShareCategories(const RWCString& indexFileName);
// The file of a category (the last line naming it wins); empty when none is named or the name is not
// a plain table file name.
RWCString shareCategoryFile(const RWCString& indexFileName, const RWCString& category);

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

    // Reads row `row` into the row cache; 0 when nothing was read.
    virtual int loadRow(int row);
    // The text of a cell; empty for a row that cannot be read.
    RWCString cellText(int column, int row);

    // Every search looks at every row, the last one included.
    // Municipal-tax searches.
    // The first row whose LKF code (column 6) compares equal to the code.
    bool findByLkfCode(int& row, const RWCString& code);
    // The municipality's row of the parish: with an empty parish the municipality's first row; with a
    // parish the first row of that municipality whose parish is equal to or after it. Never a row of
    // another municipality: when the municipality has no such row the result is false (row: the
    // municipality's first row, or where it would stand).
    bool findByKommunForsamling(int& row, const RWCString& kommun, const RWCString& forsamling);
    // Share, car and address tables: the first row whose column 1 begins with the name; without one
    // false, with the row where the name would stand (1 for an empty name).
    bool findFirstByName(int& row, const RWCString& name);
    // The ISIN table: the row whose column 1 is the code, exactly (no prefix).
    bool findByName(int& row, const RWCString& code);

    // The row as a record of its table; all zero bytes when it cannot be read.
    KommunRecord getKommunRecord(int row);
    ShareRecord getShareRecord(int row);
    CarRecord getCarRecord(int row);

    // Byte offset and width of each column in a record.
    struct Column {
        int offset;
        int width;
    };

protected:
    // The subclass opens its file once its record layout is in place.
    IsListVRowModel(int columnCount, int rowCountHint);

    virtual std::vector<Column> recordColumns() const { return {}; }
    // The cells of one record; false when the row shows nothing.
    virtual bool cellsOfRecord(const std::vector<char>& record, std::vector<RWCString>& cells) const;
    // The record behind a row; a model that leaves records out maps its rows through an index.
    virtual long recordOfRow(int row) const { return row; }
    // After the file is measured: the number of rows (the records, by default).
    virtual int countRows(int records) { return records; }
    // Reads record `record` (from 1) whole; false when it cannot be reached.
    bool readRecord(long record, std::vector<char>& bytes);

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

// A share table: name, price, dividend, ISIN code.
class ShareListVRowModel : public IsListVRowModel {
public:
    ShareListVRowModel(int columnCount, int rowCountHint, const RWCString& fileName);
    int getRecordSize() const override { return ShareRecord::size; }

protected:
    std::vector<Column> recordColumns() const override;
};

// The car-benefit table: model, year, price new, benefit value, car code.
class CarListVRowModel : public IsListVRowModel {
public:
    CarListVRowModel(int columnCount, int rowCountHint, const RWCString& fileName);
    int getRecordSize() const override { return CarRecord::size; }

protected:
    std::vector<Column> recordColumns() const override;
};

// The address tables. Mode "1" shows the tax offices (names beginning "SKATTEVERKETS KONTOR I ") by
// their town, mode "0" the other addresses by their whole name, mode "2" every record. The records a
// mode leaves out are not rows at all: an index of the shown records is built when the file opens, so
// the rows stay in name order and the name search never meets an empty row.
class adrListVRowModel : public IsListVRowModel {
public:
    static constexpr const char* taxOfficePrefix = "SKATTEVERKETS KONTOR I ";

    adrListVRowModel(int columnCount, int rowCountHint, const RWCString& fileName, const RWCString& mode);
    int getRecordSize() const override { return AdrRecord::size; }
    // Takes effect when a file is opened next.
    void setMode(const RWCString& m) { mode = m; }
    const RWCString& getMode() const { return mode; }
    // The address of a row, the tax office's name given whole in mode "1".
    AdrRecord getAdrRecord(int row);

protected:
    std::vector<Column> recordColumns() const override;
    bool cellsOfRecord(const std::vector<char>& record, std::vector<RWCString>& cells) const override;
    long recordOfRow(int row) const override;
    int countRows(int records) override;

private:
    bool shows(const RWCString& name) const;
    RWCString mode;
    std::vector<long> records_;
};

// The ISIN codes ("ISINKOD.ARR").
class ISINListVRowModel : public IsListVRowModel {
public:
    ISINListVRowModel(int columnCount, int rowCountHint, const RWCString& fileName);
    int getRecordSize() const override { return IsinRecord::size; }

protected:
    std::vector<Column> recordColumns() const override;
};
