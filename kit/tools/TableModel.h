#pragma once
// zTableLargeModel: a table of text cells addressed by (column, row), both counted from 1. Only
// non-empty cells are stored, so a large, mostly empty table costs little. Pure: no GUI.

#include "kit/tools/RWCString.h"

#include <map>
#include <utility>

class zTableLargeModel {
public:
    zTableLargeModel() = default;
    zTableLargeModel(int columns, int rows) { setDimensions(columns, rows); }

    int columns() const { return cols_; }
    int rows() const { return rows_; }
    // Sets the size; cells outside the new size are dropped. Negative counts count as 0.
    void setDimensions(int columns, int rows);

    // The cell's text; empty when never set or outside the table.
    RWCString cell(int column, int row) const;
    // The stored text of a cell; null for an empty cell.
    const RWCString* find(int column, int row) const
    {
        const auto it = cells_.find({row, column});
        return it == cells_.end() ? nullptr : &it->second;
    }
    // Stores the text, growing the table to the larger size in each direction. False (nothing
    // stored) for a column or row below 1.
    bool setCell(int column, int row, const RWCString& text);

    // Empties every cell; the size stays.
    void clear() { cells_.clear(); }
    // Removes the row: later rows move up one, the row count shrinks by one. False outside.
    bool deleteRow(int row);
    // Exchanges two rows' cells. False when either is outside.
    bool swapRows(int a, int b);
    // Number of non-empty cells.
    int cellCount() const { return static_cast<int>(cells_.size()); }

    // Takes over the other table's size and cells.
    void copyFrom(const zTableLargeModel& other) { *this = other; }
    void copyTo(zTableLargeModel& other) const { other = *this; }

private:
    using Key = std::pair<int, int>; // (row, column)
    std::map<Key, RWCString> cells_;
    int cols_ = 0;
    int rows_ = 0;
};
