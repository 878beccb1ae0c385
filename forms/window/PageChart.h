#pragma once
// CPageChart: the diagram a form page draws for a table field, and puts on the clipboard with
// "Kopiera diagram". The table's first row holds the settings (column 1 the kind: "stapel" bars,
// anything else bars too; column 2 the caption); every later row is one bar: column 1 the label,
// column 2 the value. A table without a value shows "Inga värden att visa graf för".
// This is the small diagram the form page needs until the dialogs' own chart exists.

#include "kit/gui/Display.h"
#include "kit/tools/TableModel.h"

#include <vector>

class CPageChart {
public:
    CPageChart() = default;

    // Binds the chart to a copy of the table and reads its settings.
    void setTable(const zTableLargeModel& table);
    // Reads kind and caption from the first row.
    void prepare();
    // Draws the chart into the rectangle of the display.
    void draw(kit::gui::Display& d, const kit::gui::Rect& r) const;

    const RWCString& caption() const { return caption_; }
    struct Bar {
        RWCString label;
        double value;
    };
    const std::vector<Bar>& bars() const { return bars_; }

private:
    zTableLargeModel table_;
    RWCString kind_;
    RWCString caption_;
    std::vector<Bar> bars_;
};
