// Table fields of CUxForm: single cells, the table's size, and sorting the rows by chosen columns.

#include "forms/model/UxForm.h"

#include "core/StringUtil.h"
#include "forms/model/Identifiers.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Swedish order of two cells, the shorter padded with blanks to the longer's length.
int compareCells(const RWCString& a, const RWCString& b)
{
    // With both sides padded to one width, trailing blanks make no difference: "Bo" and "Bo " are
    // compared as the same three characters.
    const int width = static_cast<int>(std::max(a.length(), b.length()));
    return compareSwedish(padRight(a, width), padRight(b, width));
}

// Row order of one table by a column list; column 0 is skipped.
class RowSorter {
public:
    RowSorter(zTableLargeModel& model, IntList columns) : m_(model), columns_(columns) {}

    // The first listed column in which the cells differ decides; later columns only break ties.
    // With no column but 0 in the list, rows always compare equal and sort leaves the table as it
    // is.
    int compare(int rowA, int rowB) const
    {
        for (int column : columns_) {
            if (column == 0)
                continue;
            if (const int c = compareCells(m_.cell(column, rowA), m_.cell(column, rowB)))
                return c;
        }
        return 0;
    }

    void swap(int rowA, int rowB)
    {
        if (rowA != rowB)
            m_.swapRows(rowA, rowB);
    }

    // Pivot = the last row; returns the pivot's final row.
    int partition(int first, int last)
    {
        // Both scans start one step outside the rows still to be checked. Keys 3, 1, 2 in rows 1
        // to 3, pivot 2: up stops at row 1 and down at row 2, and the swap gives 1, 3, 2; then up
        // stops at row 2 and down at row 1, and the final swap gives 1, 2, 3 with row 2 returned.
        int up = first - 1;
        int down = last;
        for (;;) {
            ++up;
            // The comparison is strict, so both scans also stop at rows equal to the pivot; a run
            // of equal rows is split near the middle instead of falling to one side.
            while (up < last && compare(up, last) < 0)
                ++up;
            if (down > first)
                --down;
            while (down > first && compare(down, last) > 0)
                --down;
            if (up >= down)
                break;
            swap(up, down);
        }
        swap(up, last);
        return up;
    }

    // Quicksort with its own stack of row ranges instead of recursion. Rows count from 1, and a
    // count of 0 or 1 does nothing. Rows that compare equal may change places.
    void sort(int rowCount)
    {
        std::vector<std::pair<int, int>> pending{{1, rowCount}};
        while (!pending.empty()) {
            auto [first, last] = pending.back();
            pending.pop_back();
            while (first < last) {
                // An ordered range is left alone; without this test the last-row pivot would split
                // sorted input one row at a time.
                if (isOrdered(first, last))
                    break;
                if (last - first + 1 <= 10) {
                    selectionSort(first, last);
                    break;
                }
                const int p = partition(first, last);
                std::pair<int, int> left{first, p - 1};
                std::pair<int, int> right{p + 1, last};
                // The range continued with is at most half of the one just split, so the stack
                // stays about log2 of the row count deep.
                if (left.second - left.first > right.second - right.first)
                    std::swap(left, right);
                // Continue with the smaller part; the larger waits on the stack.
                pending.push_back(right);
                first = left.first;
                last = left.second;
            }
        }
    }

private:
    bool isOrdered(int first, int last) const
    {
        for (int row = first; row < last; ++row)
            if (compare(row, row + 1) > 0)
                return false;
        return true;
    }

    // The strict test keeps the first of equal rows as the smallest, and each position costs at
    // most one row swap however many comparisons it takes.
    void selectionSort(int first, int last)
    {
        for (int pos = first; pos < last; ++pos) {
            int smallest = pos;
            for (int row = pos + 1; row <= last; ++row)
                if (compare(row, smallest) < 0)
                    smallest = row;
            swap(pos, smallest);
        }
    }

    zTableLargeModel& m_;
    IntList columns_;
};

bool isEmptyRow(const zTableLargeModel& m, int row, int columns)
{
    for (int column = 1; column <= columns; ++column)
        if (!m.cell(column, row).isNull())
            return false;
    return true;
}

} // namespace

// ---- cells and sizes ----

void CUxForm::setTableField(int pageId, int instance, int fieldNo, int column, int row, const RWCString& text)
{
    if (CFieldValue* v = checkedValue("setTableField", pageId, instance, fieldNo, ValueKind::Table))
        v->getTable()->setCell(column, row, text);
}

RWCString& CUxForm::getTableField(RWCString& out, int pageId, int instance, int fieldNo, int column, int row) const
{
    const CFieldValue* v = checkedValue("getTableField", pageId, instance, fieldNo, ValueKind::Table);
    // A failed check gives an empty text, so the caller's string does not keep an old value.
    out = v ? v->getTable()->getCell(column, row) : RWCString();
    return out;
}

int CUxForm::getTableNoOfRows(int pageId, int instance, int fieldNo) const
{
    const CFieldValue* v = checkedValue("getTableNoOfRows", pageId, instance, fieldNo, ValueKind::Table);
    return v ? v->getTable()->model().rows() : 0;
}

int CUxForm::getTableNoOfColumns(int pageId, int instance, int fieldNo) const
{
    const CFieldValue* v = checkedValue("getTableNoOfColumns", pageId, instance, fieldNo, ValueKind::Table);
    return v ? v->getTable()->model().columns() : 0;
}

void CUxForm::setTableCell(int fieldId, int column, int row, const RWCString& text, int instance)
{
    setTableField(fieldIdToPageId(fieldId), ownInstance(instance), fieldIdToFieldNo(fieldId), column, row, text);
}

RWCString& CUxForm::getTableCell(RWCString& out, int fieldId, int column, int row, int instance) const
{
    return getTableField(out, fieldIdToPageId(fieldId), ownInstance(instance), fieldIdToFieldNo(fieldId), column,
                         row);
}

int CUxForm::getTableRowCount(int fieldId, int instance) const
{
    return getTableNoOfRows(fieldIdToPageId(fieldId), ownInstance(instance), fieldIdToFieldNo(fieldId));
}

int CUxForm::getTableColumnCount(int fieldId, int instance) const
{
    return getTableNoOfColumns(fieldIdToPageId(fieldId), ownInstance(instance), fieldIdToFieldNo(fieldId));
}

// ---- sorting ----

int CUxForm::compareTableRows(int fieldId, int instance, int rowA, int rowB, IntList columns) const
{
    // Reads through the checked access, unlike RowSorter; a field that fails the check gives two
    // empty cells per column, and the rows count as equal.
    RWCString a;
    RWCString b;
    for (int column : columns) {
        if (column == 0)
            continue;
        getTableCell(a, fieldId, column, rowA, instance);
        getTableCell(b, fieldId, column, rowB, instance);
        if (const int c = compareCells(a, b))
            return c;
    }
    return 0;
}

int CUxForm::partitionTableRows(int fieldId, int instance, int firstRow, int lastRow, IntList columns)
{
    const CFieldValue* v = findValue(fieldId, instance);
    if (!v || !(v->flags & TABLE_FIELD) || !v->getTable())
        return 0;
    RowSorter sorter(v->getTable()->model(), columns);
    return sorter.partition(firstRow, lastRow);
}

void CUxForm::sortTableRows(int fieldId, int instance, IntList columns)
{
    const int columnCount = getTableColumnCount(fieldId, instance);
    const int rowCount = getTableRowCount(fieldId, instance);
    const CFieldValue* v = findValue(fieldId, instance);
    if (!v || !(v->flags & TABLE_FIELD) || !v->getTable())
        return; // reported by the counts above
    zTableLargeModel& m = v->getTable()->model();

    // From the bottom up, so that a deletion does not shift rows still to be looked at: with rows
    // 2 and 4 of 5 empty, row 4 goes first and row 2 keeps its number. A table without columns
    // loses all its rows.
    for (int row = rowCount; row >= 1; --row)
        if (columnCount == 0 || isEmptyRow(m, row, columnCount))
            m.deleteRow(row);

    // Read again, because rowCount still includes the rows just deleted.
    const int remaining = m.rows();
    if (remaining == 0)
        return;
    showProgress(0);
    showStatusText("Sorterar...");
    RowSorter(m, columns).sort(remaining);
    showProgress(100);
    showStatusText(RWCString());
    showProgress(0);
}
