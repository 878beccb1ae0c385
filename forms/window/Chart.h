#pragma once
// CChart: turns a rectangular range of a table of texts into a bar chart or a pie chart with a
// two-line heading and a legend. Rows of the range are the categories, columns the series; the
// row headers label the categories. It draws onto any display: the dialog "Grafisk analys"
// (ChartPane1 in ChartDialog.h), a printer page, and the bitmap a form page draws for a table
// field (whose first two columns carry the settings and the labels, readSettingsFromTable).
//
// The series colours are the program's: a colour set by one chart's options text stays in force
// for the charts drawn after it. Series and categories beyond the eleventh take the colours again
// from the first.

#include "kit/gui/Display.h"
#include "kit/tools/TableModel.h"

#include <array>
#include <functional>
#include <vector>

// The table a chart reads: the cells (column, row from 1), the row headers and the selection.
struct ChartTable {
    zTableLargeModel cells;
    std::vector<RWCString> rowHeaders;   // row i's header at index i - 1
    // The selection: first row and column, last row and column (all 0: none).
    int r0 = 0, c0 = 0, r1 = 0, c1 = 0;

    RWCString rowHeader(int row) const;
    void setRowHeader(int row, const RWCString& text);
    void select(int firstRow, int firstColumn, int lastRow, int lastColumn);
    // Selects every cell of the table.
    void selectAll() { select(1, 1, cells.rows(), cells.columns()); }
};

class CChart {
public:
    static constexpr int ColourCount = 11;
    // The scale steps of the bar chart (no 10 000 or 20 000).
    static constexpr std::array<long, 16> Steps = {1,    2,    5,     10,     20,      50,        100,       200,
                                                   500,  1000, 2000,  5000,   50000,   500000,    5000000,   50000000};

    CChart() = default;
    // Binds the table at once.
    explicit CChart(ChartTable* table) { setTable(table); }

    // Keeps the table (not owned), reads its selection into the range and redraws.
    void setTable(ChartTable* table);
    ChartTable* table() const { return table_; }
    // The table's cells or selection changed: reads the range again and redraws.
    void tableChanged();

    // Heading line 2 and heading line 1.
    void setTitle(const RWCString& text);
    void setHeading(const RWCString& text);
    void setSubtitle(const RWCString& text) { setHeading(text); }
    // "<percent switch>-<unit>-<colour 1>-...-<colour 11>", applied when a pie is drawn.
    void setOptions(const RWCString& text);
    const RWCString& title() const { return title_; }
    const RWCString& heading() const { return heading_; }
    const RWCString& options() const { return options_; }
    const RWCString& percentSwitch() const { return percentSwitch_; }
    const RWCString& unit() const { return unit_; }

    void set3d(bool on) { threeD_ = on; redraw(); }
    void setColourBySeries(bool on) { bySeries_ = on; redraw(); }
    void setSumPie(bool on) { sumPie_ = on; redraw(); }
    void setSharePie(bool on) { sharePie_ = on; redraw(); }
    bool is3d() const { return threeD_; }
    bool colourBySeries() const { return bySeries_; }
    bool sumPie() const { return sumPie_; }
    bool sharePie() const { return sharePie_; }

    // For a table field's chart: column 1 holds the settings (row 1 heading line 2, row 2 heading
    // line 1, row 3 the 3D switch, row 6 the sum pie switch, row 7 the options text; rows 4 and 5
    // are not used), column 2 the row labels. Both columns are then removed and the whole rest
    // selected.
    void readSettingsFromTable();

    // Draws into the rectangle of the display (the pane's client area, a bitmap).
    void draw(kit::gui::Display& d, const kit::gui::Rect& area);
    // Draws onto a printer page: the band from one sixth to two thirds of its height.
    void drawOnDisplay(kit::gui::Display& d, const kit::gui::Rect& page);

    // Called whenever the chart should be drawn again (the pane invalidates itself).
    std::function<void()> onRedraw;

    // The program's series colours (entry 1 to 11 at index 0 to 10), and the colour of entry n
    // (from 1, taken again from the first beyond the eleventh).
    static std::array<kit::gui::Color, ColourCount>& colours();
    static kit::gui::Color colour(int entry);
    static void resetColours();
    // The scale step for the largest absolute value.
    static long stepFor(long largest);
    // A cell's text as a whole number: spaces dropped, read up to the first character that is not
    // a digit (a leading minus kept).
    static long wholeNumber(const RWCString& text);

private:
    void redraw();
    void applyOptions();
    void drawBars(kit::gui::Display& d, const kit::gui::Rect& area);
    void drawPie(kit::gui::Display& d, const kit::gui::Rect& area, bool share);
    RWCString cellText(int row, int column) const;

    ChartTable* table_ = nullptr;
    int r0_ = 0, c0_ = 0, r1_ = 0, c1_ = 0;
    RWCString title_, heading_, options_, percentSwitch_, unit_;
    bool threeD_ = true;
    bool bySeries_ = true;
    bool sumPie_ = false;
    bool sharePie_ = false;
};
