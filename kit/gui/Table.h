#pragma once
// Tables: zTable shows a zTableVirtualRowModel (rows made on demand by loadRow and kept in a cache
// of 100 rows by default) or a zTableLargeModel. Rows and columns count from 1; row 0 holds the
// headings. The table has per-cell read-only flags, background colours and alignment by range, a
// cell-range selection with a current cell, an in-place edit line, a heading hit test, and it turns
// its own keys (Enter, Up, Down, Page Up, Page Down, Ctrl+Home, Ctrl+End) into commands 10001 to
// 10014 through the accelerator table, also inside modal dialogs.

#include "kit/gui/Window.h"
#include "kit/tools/Callback.h"
#include "kit/tools/TableModel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace kit::gui {

class zTable;
class zTableVirtualRowModel;

// A text cell of a virtual-row model; made by loadRow (or for row 0, the headings) and owned by the
// model's cache.
class zTableTextCell {
public:
    zTableTextCell(zTableVirtualRowModel* model, int column, int row, const RWCString& text);
    int column() const { return column_; }
    int row() const { return row_; }
    const RWCString& text() const { return text_; }
    void setText(const RWCString& t) { text_ = t; }
    void setReadOnly(bool on) { readOnly_ = on; }
    bool isReadOnly() const { return readOnly_; }
    void setBackground(Color c)
    {
        background_ = c;
        hasBackground_ = true;
    }
    bool hasBackground() const { return hasBackground_; }
    Color background() const { return background_; }
    // dt::Left, dt::Center or dt::Right; -1 for the table's default.
    void setAlignment(int a) { alignment_ = a; }
    int alignment() const { return alignment_; }

private:
    int column_, row_;
    RWCString text_;
    bool readOnly_ = false;
    bool hasBackground_ = false;
    Color background_;
    int alignment_ = -1;
};

class zTableVirtualRowModel {
public:
    zTableVirtualRowModel(int columns, int rows);
    virtual ~zTableVirtualRowModel();
    zTableVirtualRowModel(const zTableVirtualRowModel&) = delete;
    zTableVirtualRowModel& operator=(const zTableVirtualRowModel&) = delete;

    // Creates the cells of a row not in the cache; nonzero when it made any.
    virtual int loadRow(int row) { (void)row; return 0; }
    // May a cached row be dropped?
    virtual bool canDropRow(int row) { (void)row; return true; }

    void setDimensions(int columns, int rows);
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    void setCacheLimit(int rows) { cacheLimit_ = rows < 1 ? 1 : rows; }
    int cacheLimit() const { return cacheLimit_; }
    int cachedRows() const { return static_cast<int>(cache_.size()); }
    bool isCached(int row) const { return cache_.count(row) != 0; }
    // Drops the cached rows (the headings stay).
    void clearCache();
    // Drops the cache and tells the tables to show the content again.
    void contentChanged();

    // The cell, loading its row when it is not cached; null when the row made no such cell.
    zTableTextCell* cell(int column, int row);
    RWCString cellText(int column, int row);
    // Called by zTableTextCell's constructor.
    void adopt(zTableTextCell* cell);

private:
    friend class zTable;
    struct Row {
        std::vector<std::unique_ptr<zTableTextCell>> cells;
        std::uint64_t lastUse = 0;
    };
    void ensure(int row);
    void evict(int keep);
    int columns_, rows_;
    int cacheLimit_ = 100;
    std::map<int, Row> cache_;
    Row headings_;
    std::uint64_t clock_ = 0;
    int loading_ = 0;
    std::vector<zTable*> views_;
};

class zTable : public Window {
public:
    zTable(Window* parent, const Rect& r, zTableVirtualRowModel* model);
    zTable(Window* parent, const Rect& r, zTableLargeModel* model);
    ~zTable() override;

    zTableVirtualRowModel* virtualModel() const { return vmodel_; }
    zTableLargeModel* largeModel() const { return lmodel_; }
    int columns() const;
    int rows() const;
    // The model's size changed: show it again.
    void refresh();

    void setHeading(int column, const RWCString& text);
    RWCString heading(int column) const;
    void setColumnWidth(int column, int pixels);
    int columnWidth(int column) const;
    int rowNumberWidth() const;
    // The width the vertical scroll bar and the frame take from the columns.
    int scrollBarWidth() const;
    void setRowNumberWidth(int pixels);
    // The width the row-number column needs to show the highest row number whole.
    int rowNumberWidthNeeded() const;
    void setRowHeight(int pixels);

    // Cell attributes over a range of cells (columns c1..c2, rows r1..r2).
    void setReadOnly(int c1, int r1, int c2, int r2, bool on);
    void setBackground(int c1, int r1, int c2, int r2, Color c);
    void setAlignment(int c1, int r1, int c2, int r2, int alignment);
    bool isReadOnly(int column, int row) const;
    RWCString cellText(int column, int row) const;

    void select(int c1, int r1, int c2, int r2);
    // The selected range; false when nothing is selected.
    bool selection(int* c1, int* r1, int* c2, int* r2) const;
    void setCurrentCell(int column, int row);
    int currentColumn() const;
    int currentRow() const;
    void scrollToRow(int row);
    int firstVisibleRow() const;
    int visibleRowCount() const;

    // The column whose heading is at the point (window coordinates); 0 for the row-number corner,
    // -1 for none or the sizing edge between two headings.
    int headingHitTest(Point p) const;
    // The in-place edit line over a cell.
    bool editCell(int column, int row);
    bool isEditing() const;
    void setEditText(const RWCString& t);
    void commitEdit();

    // Hooks. Mouse down (button, column, row): nonzero consumes it.
    void setMouseDownHook(kit::Callback<int(int, int, int)> fn) { mouseDown_ = std::move(fn); }
    void setCellChangedHook(kit::Callback<void(int, int)> fn) { cellChanged_ = std::move(fn); }
    void setSelectionHook(kit::Callback<void(zTable*)> fn) { selectionChanged_ = std::move(fn); }
    void setDoubleClickHook(kit::Callback<int(int, int)> fn) { doubleClick_ = std::move(fn); }
    // A click on a column's heading (not on its sizing edge), with the column.
    void setHeadingClickHook(kit::Callback<int(int)> fn) { headingClicked_ = std::move(fn); }
    const kit::Callback<int(int)>& headingClickHook() const { return headingClicked_; }

    const kit::Callback<int(int, int, int)>& mouseDownHook() const { return mouseDown_; }
    const kit::Callback<void(int, int)>& cellChangedHook() const { return cellChanged_; }
    const kit::Callback<int(int, int)>& doubleClickHook() const { return doubleClick_; }

    // The table's keys as commands: 10002 up, 10003 down, 10004 page up, 10005 page down, 10013
    // first row, 10014 last row move the current cell; 10001 (Enter) does nothing here.
    int onCommand(kit::CommandEvent& e) override;
    // A table key (Win32 key code and modifiers) as its command number; 0 when it is none.
    int commandOfKey(int virtualKey, unsigned modifiers) const;

    struct TableImpl;
    TableImpl* tableImpl() const { return table_.get(); }

private:
    friend class zTableVirtualRowModel;
    void build(const Rect& r);
    std::unique_ptr<TableImpl> table_;
    zTableVirtualRowModel* vmodel_ = nullptr;
    zTableLargeModel* lmodel_ = nullptr;
    kit::Callback<int(int, int, int)> mouseDown_;
    kit::Callback<void(int, int)> cellChanged_;
    kit::Callback<void(zTable*)> selectionChanged_;
    kit::Callback<int(int, int)> doubleClick_;
    kit::Callback<int(int)> headingClicked_;
};

} // namespace kit::gui
