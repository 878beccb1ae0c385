/*
 * Turns a settings table into a list of bars and paints them. setTable copies the table and calls
 * prepare, which fills the kind, caption and bars; draw reads only these, so later edits to the
 * caller's table show up only after another setTable. Bars are scaled to the largest absolute
 * value, so a negative value stands upwards just like a positive one.
 */
#include "forms/window/PageChart.h"

#include "core/NumberUtil.h"
#include "core/StringUtil.h"

#include <algorithm>
#include <cmath>

using namespace kit::gui;

void CPageChart::setTable(const zTableLargeModel& table)
{
    table_ = table;
    prepare();
}

void CPageChart::prepare()
{
    kind_ = table_.cell(1, 1);
    caption_ = table_.cell(2, 1);
    bars_.clear();
    for (int row = 2; row <= table_.rows(); ++row) {
        const RWCString v = table_.cell(2, row);
        // A blank value gives no bar at all, while a written 0 keeps its slot with a bar of height
        // 0.
        if (isBlank(v))
            continue;
        bars_.push_back(Bar{table_.cell(1, row), stringToDouble(commaToPoint(removeSpaces(v)))});
    }
}

void CPageChart::draw(Display& d, const Rect& r) const
{
    d.saveState();
    d.setClip(r);
    d.setPen(Pen{colors::Black, 0, 1});
    d.setBrush(Brush::solid(colors::White));
    d.rectangle(r);
    d.setFont(zFont("Arial", 80));
    d.setTextColor(colors::Black);
    d.setTransparent(true);
    double top = 0;
    for (const Bar& b : bars_)
        top = std::max(top, std::fabs(b.value));
    // The test for top == 0 also protects the division by top below.
    if (bars_.empty() || top == 0) {
        d.textInBox(r, "Inga värden att visa graf för", dt::Center | dt::VCenter | dt::SingleLine);
        d.restoreState();
        return;
    }
    const int line = d.textMetrics().height + 2;
    Rect plot{r.left + 4, r.top + 4 + (caption_.isNull() ? 0 : line), r.right - 4, r.bottom - 4 - line};
    if (!caption_.isNull())
        d.textInBox(Rect{r.left, r.top + 2, r.right, r.top + 2 + line}, caption_, dt::Center | dt::SingleLine);
    const int n = static_cast<int>(bars_.size());
    const int slot = std::max(1, plot.width() / n);
    static const Color fills[] = {Color::rgb(0, 102, 204), Color::rgb(204, 51, 0), Color::rgb(0, 153, 51),
                                  Color::rgb(255, 153, 0)};
    for (int i = 0; i < n; ++i) {
        const Bar& b = bars_[static_cast<std::size_t>(i)];
        const int h = static_cast<int>(std::fabs(b.value) / top * std::max(0, plot.height()));
        const int x = plot.left + i * slot;
        // A sixth of the slot stays free on each side: a slot of 60 pixels gives a bar 40 wide.
        d.fillRect(Rect{x + slot / 6, plot.bottom - h, x + slot - slot / 6, plot.bottom},
                   Brush::solid(fills[i % 4]));
        d.textInBox(Rect{x, plot.bottom + 1, x + slot, plot.bottom + 1 + line}, b.label, dt::Center | dt::SingleLine);
    }
    d.restoreState();
}
