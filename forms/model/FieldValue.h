#pragma once
// The value of one field of a return (CFieldValue) and the cells of a table field (CFieldTable).
// A value's type is its flags masked with CONTROL_TYPE_MASK (forms/definitions/DefinitionRecords.h);
// numeric types keep their value in the number, every other type in the text, a table in its cells.

#include "forms/definitions/DefinitionRecords.h"
#include "kit/tools/RWCString.h"
#include "kit/tools/TableModel.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Type groups.
inline constexpr std::uint32_t NUMERIC_TYPES = DOUBLE_FIELD | FLOAT_FIELD | LONG_FIELD | SINGLE_FIELD; // 0x800000E
inline constexpr std::uint32_t TEXT_TYPES = 0xF00060F1u;

// State bits of a value (never set by a definition).
inline constexpr std::uint32_t VALUE_BERAKNINGSHJALP = 0x00000200u; // from a calculation help
inline constexpr std::uint32_t VALUE_USER_ENTERED = 0x00010000u;
inline constexpr std::uint32_t VALUE_EXPLICIT_ZERO = 0x00100000u;
inline constexpr std::uint32_t VALUE_HIDDEN = 0x00200000u; // the option NO_DISPLAY

// A Path value whose text names a temporary copy made while loading has this number; deleting the
// value deletes the file.
inline constexpr double PATH_TEMPORARY_COPY = 2.0;

class CFieldTable {
public:
    CFieldTable() : CFieldTable(1, 1) {}
    CFieldTable(int columns, int rows);

    // The counts given at creation, by clear() and by copyCellsFrom(); the model may be larger.
    int getColumnCount() const { return columnCount_; }
    int getRowCount() const { return rowCount_; }

    // The cell's text; empty for an empty cell.
    RWCString getCell(int column, int row) const;
    // Grows the model to the larger of its size and the asked one in each direction, then sets the cell.
    void setCell(int column, int row, const RWCString& text);
    // An empty model of the model's current size.
    void clear();
    // Takes over the source's size and cells; nothing when the source is missing.
    void copyCellsFrom(const zTableLargeModel* source);
    void copyCellsTo(zTableLargeModel* target) const;
    // The first row (from 1) whose cell in the column equals the text; 0 when none, or when the
    // column is 0 or beyond the model's columns.
    int findRow(int column, const RWCString& text) const;

    zTableLargeModel& model() { return *model_; }
    const zTableLargeModel& model() const { return *model_; }

private:
    int columnCount_;
    int rowCount_;
    std::unique_ptr<zTableLargeModel> model_;
};

class CFieldValue {
public:
    // Field number 0, number 0, text "0", flags 0, no table: the target of a read.
    CFieldValue();
    // With the Table bit the table is created with the size the text gives ("<columns>x<rows>").
    CFieldValue(int fieldNo, double number, const RWCString& text, std::uint32_t flags);
    // A Path value holding a temporary copy deletes the file.
    ~CFieldValue();
    CFieldValue(const CFieldValue&) = delete;
    CFieldValue& operator=(const CFieldValue&) = delete;
    // Values are made and deleted by the hundred thousand with a large return: they live in blocks
    // of their own, reused through a free list, not in one heap allocation each.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    std::uint32_t type() const { return flags & CONTROL_TYPE_MASK; }
    bool isNumeric() const { return (flags & NUMERIC_TYPES) != 0; }
    bool hasBits(std::uint32_t bits) const { return (flags & bits) != 0; }
    // on 0 clears, 1 sets, any other value changes nothing.
    void setBits(std::uint32_t bits, int on);

    CFieldTable* getTable() const { return table.get(); }
    // Creates a 1 x 1 table when there is none; the table.
    CFieldTable& ensureTable();
    void setTable(std::unique_ptr<CFieldTable> t) { table = std::move(t); }

    // The field number and the flags side by side: no padding in a value, of which a large return
    // holds millions.
    int fieldNo;
    std::uint32_t flags;
    double number;
    RWCString text;

private:
    std::unique_ptr<CFieldTable> table;
};

// Whether the value is a Path value that owns a temporary copy (deleting the value deletes the file).
bool ownsTemporaryCopy(const CFieldValue& value);
// A new temporary copy of the file the value owns, for another value to own alone; empty when the
// copy cannot be made whole.
RWCString duplicateTemporaryCopy(const CFieldValue& value);
// Deletes the temporary copy the value owns, unless it is `keep`; the value then names no file.
void releaseTemporaryCopy(CFieldValue& value, const RWCString& keep = RWCString());

// Stores the number; a Long value gets it rounded half up.
void setFieldValueNumber(CFieldValue& value, double number);
// The size a table default gives: split at the first "x" or "X", each part read as an integer.
void parseTableSize(const RWCString& text, int& columns, int& rows);
