#include "kit/tools/TableModel.h"

#include <algorithm>

void zTableLargeModel::setDimensions(int columns, int rows)
{
    cols_ = std::max(columns, 0);
    rows_ = std::max(rows, 0);
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (it->first.first > rows_ || it->first.second > cols_)
            it = cells_.erase(it);
        else
            ++it;
    }
}

RWCString zTableLargeModel::cell(int column, int row) const
{
    auto it = cells_.find({row, column});
    return it == cells_.end() ? RWCString() : it->second;
}

bool zTableLargeModel::setCell(int column, int row, const RWCString& text)
{
    if (column < 1 || row < 1)
        return false;
    cols_ = std::max(cols_, column);
    rows_ = std::max(rows_, row);
    if (text.isNull())
        cells_.erase({row, column});
    else
        cells_[{row, column}] = text;
    return true;
}

bool zTableLargeModel::deleteRow(int row)
{
    if (row < 1 || row > rows_)
        return false;
    std::map<Key, RWCString> moved;
    for (auto& [key, text] : cells_) {
        if (key.first < row)
            moved.emplace(key, std::move(text));
        else if (key.first > row)
            moved.emplace(Key(key.first - 1, key.second), std::move(text));
    }
    cells_.swap(moved);
    --rows_;
    return true;
}

bool zTableLargeModel::swapRows(int a, int b)
{
    if (a < 1 || b < 1 || a > rows_ || b > rows_)
        return false;
    if (a == b)
        return true;
    std::map<Key, RWCString> moved;
    for (auto& [key, text] : cells_) {
        int r = key.first == a ? b : key.first == b ? a : key.first;
        moved.emplace(Key(r, key.second), std::move(text));
    }
    cells_.swap(moved);
    return true;
}
