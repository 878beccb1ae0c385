#include "forms/window/Chart.h"

#include "core/NumberUtil.h"
#include "core/StringUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

using namespace kit::gui;

namespace {

struct NamedColour {
    const char* name;
    Color colour;
};

constexpr NamedColour kNames[] = {
    {"YELLOW", Color::rgb(255, 255, 0)}, {"RED", Color::rgb(255, 0, 0)},         {"GREEN", Color::rgb(0, 255, 0)},
    {"BLUE", Color::rgb(0, 0, 255)},     {"MAGENTA", Color::rgb(255, 0, 255)},   {"CYAN", Color::rgb(0, 255, 255)},
    {"BLACK", Color::rgb(0, 0, 0)},      {"GREY", Color::rgb(127, 127, 127)},    {"BROWN", Color::rgb(127, 127, 0)},
    {"PURPLE", Color::rgb(127, 0, 127)}, {"AQUA", Color::rgb(0, 127, 127)},      {"DARKGREEN", Color::rgb(0, 128, 64)},
    {"ORANGE", Color::rgb(255, 162, 68)},
};

RWCString format(const char* pattern, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, v);
    return buf;
}

RWCString withoutSpaces(const RWCString& text)
{
    std::string s;
    for (char c : text.str())
        if (c != ' ')
            s += c;
    return RWCString(s);
}

} // namespace

// ---------------------------------------------------------------- the table

RWCString ChartTable::rowHeader(int row) const
{
    return row >= 1 && row <= static_cast<int>(rowHeaders.size()) ? rowHeaders[static_cast<std::size_t>(row - 1)]
                                                                  : RWCString();
}

void ChartTable::setRowHeader(int row, const RWCString& text)
{
    if (row < 1)
        return;
    if (static_cast<int>(rowHeaders.size()) < row)
        rowHeaders.resize(static_cast<std::size_t>(row));
    rowHeaders[static_cast<std::size_t>(row - 1)] = text;
}

void ChartTable::select(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    r0 = firstRow, c0 = firstColumn, r1 = lastRow, c1 = lastColumn;
}

// ---------------------------------------------------------------- colours and numbers

std::array<Color, CChart::ColourCount>& CChart::colours()
{
    static std::array<Color, ColourCount> table = [] {
        std::array<Color, ColourCount> t;
        for (int i = 0; i < ColourCount; ++i)
            t[static_cast<std::size_t>(i)] = kNames[i].colour;
        return t;
    }();
    return table;
}

Color CChart::colour(int entry)
{
    const int index = ((entry - 1) % ColourCount + ColourCount) % ColourCount;
    return colours()[static_cast<std::size_t>(index)];
}

void CChart::resetColours()
{
    for (int i = 0; i < ColourCount; ++i)
        colours()[static_cast<std::size_t>(i)] = kNames[i].colour;
}

long CChart::stepFor(long largest)
{
    const long wanted = (std::labs(largest) + 4) / 5;
    for (long s : Steps)
        if (s >= wanted)
            return s;
    return Steps.back();
}

long CChart::wholeNumber(const RWCString& text)
{
    const std::string s = withoutSpaces(text).str();
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        v = v * 10 + (s[i] - '0');
    return negative ? -v : v;
}

// ---------------------------------------------------------------- settings

void CChart::redraw()
{
    if (onRedraw)
        onRedraw();
}

void CChart::setTable(ChartTable* table)
{
    table_ = table;
    tableChanged();
}

void CChart::tableChanged()
{
    if (table_) {
        r0_ = table_->r0, c0_ = table_->c0, r1_ = table_->r1, c1_ = table_->c1;
    } else {
        r0_ = c0_ = r1_ = c1_ = 0;
    }
    redraw();
}

void CChart::setTitle(const RWCString& text)
{
    title_ = text;
    redraw();
}

void CChart::setHeading(const RWCString& text)
{
    heading_ = text;
    redraw();
}

void CChart::setOptions(const RWCString& text)
{
    options_ = text;
    redraw();
}

void CChart::applyOptions()
{
    if (options_.isNull())
        return;
    std::vector<std::string> parts;
    std::string part;
    for (char c : options_.str() + "-") {
        if (c != '-') {
            part += c;
        } else if (!part.empty()) {
            parts.push_back(part);
            part.clear();
        }
    }
    if (!parts.empty())
        percentSwitch_ = RWCString(parts[0]);
    if (parts.size() > 1)
        unit_ = RWCString(parts[1]);
    for (std::size_t k = 2; k < parts.size() && k < 2 + ColourCount; ++k) {
        std::string name = parts[k];
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        for (const NamedColour& n : kNames)
            if (name == n.name)
                colours()[k - 2] = n.colour;
    }
}

void CChart::readSettingsFromTable()
{
    if (!table_)
        return;
    zTableLargeModel& cells = table_->cells;
    const int rows = cells.rows();
    auto present = [&](int row) { return row <= rows; };
    if (present(1))
        title_ = cells.cell(1, 1);
    if (present(2))
        heading_ = cells.cell(1, 2);
    if (present(3))
        threeD_ = !cells.cell(1, 3).isNull();
    if (present(6))
        sumPie_ = !cells.cell(1, 6).isNull();
    if (present(7))
        options_ = cells.cell(1, 7);
    for (int row = 1; row <= rows; ++row)
        table_->setRowHeader(row, cells.cell(2, row));
    // The values start in column 3.
    zTableLargeModel rest(std::max(0, cells.columns() - 2), rows);
    for (int row = 1; row <= rows; ++row)
        for (int column = 3; column <= cells.columns(); ++column)
            if (const RWCString* t = cells.find(column, row))
                rest.setCell(column - 2, row, *t);
    cells = rest;
    table_->selectAll();
    tableChanged();
}

RWCString CChart::cellText(int row, int column) const
{
    return table_ ? table_->cells.cell(column, row) : RWCString();
}

// ---------------------------------------------------------------- drawing

void CChart::drawOnDisplay(Display& d, const Rect& page)
{
    const int h = page.height();
    draw(d, Rect{page.left, page.top + h / 6, page.right, page.top + 2 * h / 3});
}

void CChart::draw(Display& d, const Rect& area)
{
    d.saveState();
    d.setTransparent(true);
    d.setTextColor(colors::Black);
    if (r0_ == r1_ && c0_ == c1_) {
        d.text(area.left + 10, area.top + 10, "Inga värden att visa graf för");
        d.restoreState();
        return;
    }
    d.saveState();
    d.setFont(zFont("Arial", 120, 700));
    const int h = d.textExtent("0").height;
    d.text(area.left + 5, area.top + 5, heading_);
    d.text(area.left + 5, area.top + h + 5, title_);
    d.restoreState();
    if (sumPie_)
        drawPie(d, area, false);
    else if (sharePie_)
        drawPie(d, area, true);
    else
        drawBars(d, area);
    d.restoreState();
}

void CChart::drawBars(Display& d, const Rect& area)
{
    const int n = r1_ - r0_ + 1, m = c1_ - c0_ + 1;
    if (n < 1 || m < 1)
        return;
    std::vector<long> values(static_cast<std::size_t>(n * m));
    auto value = [&](int i, int j) -> long& { return values[static_cast<std::size_t>((i - r0_) * m + (j - c0_))]; };
    long largest = 0;
    bool negatives = false;
    for (int i = r0_; i <= r1_; ++i)
        for (int j = c0_; j <= c1_; ++j) {
            const long v = wholeNumber(cellText(i, j));
            value(i, j) = v;
            largest = std::max(largest, std::labs(v));
            negatives = negatives || v < 0;
        }
    const long step = stepFor(largest);

    const Size zero = d.textExtent("0");
    const int w0 = zero.width, h0 = zero.height;
    const int width = area.width(), height = area.height();
    const int plotWidth = std::max(width, 5 * w0 * (n + 3));
    const int plotHeight = std::max(height - (2 * h0 + 5), 9 * h0);
    const int cw = (plotWidth - 10 * w0) / (n + 1);
    int ch = (plotHeight - 3 * h0) / 6;
    if (negatives)
        ch /= 2;
    const int x0 = area.left + 15 * w0 / 2;
    const int y0 = area.top + 2 * h0 + 5 + 6 * ch + 3 * h0 / 2;

    d.setPen(Pen{colors::Black, 0, 1});
    d.line(x0, y0, x0, y0 - 5 * ch);
    d.line(x0, y0, x0 + n * cw, y0);
    if (negatives)
        d.line(x0, y0, x0, y0 + 5 * ch);

    const int bw = cw / m, bh = ch / m;
    if (threeD_) {
        const int bx = x0 + m * bw, by = y0 - m * bh, right = bx + n * cw;
        for (int sign : {-1, 1}) {
            if (sign == 1 && !negatives)
                break;
            const int edge = 5 * ch * sign;
            d.line(bx, by, bx, by + edge);
            d.line(bx, by, right, by);
            d.line(x0, y0 + edge, bx, by + edge);
            d.line(bx, by + edge, right, by + edge);
            d.line(right, by + edge, right, by);
            d.line(right, by, x0 + n * cw, y0);
            for (int k = 0; k <= 4; ++k) {
                const int dy = k * ch * sign;
                d.line(x0, y0 + dy, bx, by + dy);
                d.line(bx, by + dy, right, by + dy);
            }
        }
    }

    for (int j = c1_; j >= c0_; --j) {
        const int dx = (j - c0_) * bw, dy = (j - c0_) * bh;
        for (int i = r0_; i <= r1_; ++i) {
            const int x1 = x0 + (i - r0_) * cw + cw / 6 + dx;
            const int x2 = x1 + 2 * cw / 3 + 1;
            const int base = y0 - dy;
            const int top = base - static_cast<int>(static_cast<long>(ch) * value(i, j) / step);
            const Color c = bySeries_ ? colour(j - c0_ + 1) : colour(i - r0_ + 1);
            d.setBrush(Brush::solid(c));
            d.rectangle(Rect{x1, std::min(top, base), x2, std::max(top, base)});
            if (threeD_) {
                d.polygon({Point{x1, top}, Point{x2, top}, Point{x2 + bw, top - bh}, Point{x1 + bw, top - bh}});
                d.polygon({Point{x2, top}, Point{x2, base}, Point{x2 + bw, base - bh}, Point{x2 + bw, top - bh}});
            }
        }
    }

    // Value labels, right-aligned before the axis; below it the same magnitudes.
    const int gap = 2 * std::max(2, cw / 30);
    for (int k = 0; k <= 5; ++k) {
        const RWCString label = intToString(static_cast<int>(k * step));
        const int x = x0 - gap - d.textExtent(label).width;
        d.text(x, y0 - k * ch - h0 / 2, label);
        if (negatives && k > 0)
            d.text(x, y0 + k * ch - h0 / 2, label);
    }
    for (int k = 0; k < n; ++k)
        d.text(x0 + cw / 3 + k * cw, y0 + h0 / 2, table_ ? table_->rowHeader(r0_ + k) : RWCString());
}

void CChart::drawPie(Display& d, const Rect& area, bool share)
{
    applyOptions();
    const int n = r1_ - r0_ + 1;
    if (n < 1)
        return;
    std::vector<double> values;
    for (int i = r0_; i <= r1_; ++i)
        values.push_back(stringToDouble(commaToPoint(withoutSpaces(cellText(i, c0_)))));
    double whole = 0;
    if (share)
        whole = values.front();
    else
        for (double v : values)
            whole += v;
    std::vector<double> percent;
    bool belowOne = false;
    for (double v : values) {
        percent.push_back(whole != 0 ? v * 100 / whole : 0);
        belowOne = belowOne || percent.back() < 1;
    }
    const char* pattern = belowOne ? "%.1f" : "%.0f";

    const int width = area.width(), height = area.height();
    const int cx = area.left + width / 6, cy = area.top + height / 2 - height / 8;
    const int small = std::min(cx, cy);
    const int r = small - small / 5;
    const int th = d.textExtent("0").height;

    d.setPen(Pen{colors::Black, 0, 1});
    double start = 0;
    const int firstY = cy - height / 8;
    int x = cx + 3 * r, y = firstY;
    double others = 0;
    for (int k = 0; k < n; ++k) {
        const double sweep = percent[static_cast<std::size_t>(k)] / 100 * 360;
        const Color c = colour(k + 1);
        if (sweep != 0) {
            // The slice as the centre and its arc, degrees counter-clockwise from the x axis.
            std::vector<Point> path{Point{cx, cy}};
            const int segments = std::max(2, static_cast<int>(std::fabs(sweep) / 3));
            for (int s = 0; s <= segments; ++s) {
                const double a = (start + sweep * s / segments) * std::numbers::pi / 180;
                path.push_back(Point{cx + static_cast<int>(std::lround(r * std::cos(a))),
                                     cy - static_cast<int>(std::lround(r * std::sin(a)))});
            }
            d.setBrush(Brush::solid(c));
            d.polygon(path);
        }
        start += sweep;

        if (k >= 3 && y + 3 * th > area.bottom) {
            x = cx + 4 * r + 15;
            y = firstY;
        }
        const RWCString label = table_ ? table_->rowHeader(r0_ + k) : RWCString();
        double shown = percent[static_cast<std::size_t>(k)];
        if (!share && k == n - 1 && n > 1 && whole > 0)
            shown = 100 - others;
        others += percent[static_cast<std::size_t>(k)];
        if (!label.isNull()) {
            d.fillRect(Rect{x - width / 10, y - height / 12, x - width / 15, y}, Brush::solid(c));
            d.text(x - width / 15 + 5, y, label);
            const RWCString unit = share || unit_.isNull() ? RWCString("kr") : unit_;
            d.text(x - width / 15 + 5, y + th, format("%.0f", values[static_cast<std::size_t>(k)]) + unit);
            if (percentSwitch_ != "NOPERCENT")
                d.text(x - width / 15 + 5, y + 2 * th, format(pattern, shown) + "%");
        }
        y += std::max(r, 3 * th);
    }
}
