#include "tools/vtdata/PageStatements.h"

#include "kit/tools/CodePage.h"

#include <algorithm>

namespace vtdata::pagesrc {

// table first= step= count= [pitch=] [numbers]; col +<offset> <type> <width> "<heading>"; end
void PageStatements::tableStatement(const std::vector<Token>& t)
{
    tableFirst_ = -1, tableStep_ = 1, tableCount_ = 0, tablePitch_ = pitch_, tableNumbers_ = false;
    for (std::size_t i = 1; i < t.size(); ++i) {
        if (t[i].key.empty() && t[i].value == "numbers") {
            tableNumbers_ = true;
            continue;
        }
        auto v = parseInt(t[i].value);
        if (!v) { error("table: bad \"" + t[i].key + "=\""); continue; }
        if (t[i].key == "first") tableFirst_ = *v;
        else if (t[i].key == "step") tableStep_ = *v;
        else if (t[i].key == "count") tableCount_ = *v;
        else if (t[i].key == "pitch") tablePitch_ = *v;
        else error("table: unknown setting \"" + t[i].key + "\"");
    }
    if (tableFirst_ < 0 || tableCount_ <= 0)
        error("table: first= and count= expected");
    inTable_ = true;
    tableColumns_.clear();
    tableFile_ = cur_->file;
    tableLine_ = cur_->line;
}

void PageStatements::colStatement(const std::vector<Token>& t)
{
    if (!inTable_) {
        error("col outside a table");
        return;
    }
    if (!expect(t, 5, "col +<offset> <type> <width> \"<heading>\" [options]"))
        return;
    TableColumn c;
    auto off = parseInt(t[1].value);
    c.type = findType(t[2].value);
    auto w = parseInt(t[3].value);
    if (!off || !c.type || !w || !t[4].quoted) {
        error("col: +<offset> <type> <width> \"<heading>\" expected");
        return;
    }
    c.offset = *off, c.width = *w, c.heading = ansi(t[4].value);
    for (std::size_t i = 5; i < t.size(); ++i)
        if (!t[i].key.empty() || t[i].quoted || !applyOption(t[i].value, c.options))
            error("unknown option \"" + t[i].value + "\"");
    c.file = cur_->file, c.line = cur_->line;
    tableColumns_.push_back(c);
}

void PageStatements::endStatement()
{
    if (inTable_) {
        inTable_ = false;
        layoutTable();
    } else if (inBoxes_) {
        inBoxes_ = false;
        y_ += boxesHeight_ + 16;
    } else {
        error("end without table or boxes");
    }
}

void PageStatements::layoutTable()
{
    const int lx = columns_["label"] + (tableNumbers_ ? 60 : 0);
    std::vector<int> xs;
    int x = lx;
    for (const TableColumn& c : tableColumns_) {
        xs.push_back(x);
        x += (c.width + 1) * kCharWidth + 24;
    }
    const int right = x;
    // Headings.
    useFont(kSmallFont);
    for (std::size_t i = 0; i < tableColumns_.size(); ++i)
        drawText(xs[i], y_, xs[i] + (tableColumns_[i].width + 1) * kCharWidth + 20, y_ + 30, tableColumns_[i].heading);
    useFont(kBodyFont);
    y_ += 34;
    const int top = y_;
    const std::size_t start = page_.fields.size();
    for (int r = 0; r < tableCount_; ++r) {
        const int ry = y_ + r * tablePitch_;
        if (tableNumbers_) {
            useFont(kSmallFont);
            drawText(columns_["label"], ry + 4, lx - 8, ry + kLineHeight, RWCString(std::to_string(r + 1).c_str()));
            useFont(kBodyFont);
        }
        for (std::size_t i = 0; i < tableColumns_.size(); ++i) {
            const TableColumn& c = tableColumns_[i];
            FieldSpec f;
            f.nr = tableFirst_ + tableStep_ * r + c.offset;
            f.type = c.type;
            f.options = c.options;
            f.show = c.width;
            f.label = kit::toUtf8(c.heading);
            if (f.nr > 999) {
                errorAt(c.file, c.line, "table field number " + std::to_string(f.nr) + " outside 0-999");
                continue;
            }
            const int cx = xs[i] + 8;
            const int cw = (c.width + 1) * kCharWidth;
            const Rect rc = c.type->growth == Growth::left ? Rect{cx, ry, cx + cw, ry + kLineHeight}
                                                          : Rect{cx, ry, cx + cw, ry + kLineHeight};
            const SourceLine* keep = cur_;
            SourceLine at{"", c.file, c.line};
            cur_ = &at;
            addField(f, rc.x1, rc.y1, rc.x2, rc.y2, true);
            cur_ = keep;
        }
    }
    // Tables laid out side by side (the same first row) are one table to the person typing: the tab
    // order goes row by row across them, left to right within a row as they were laid out.
    if (tableRunEnd_ != start)
        tableRun_.clear();
    const bool beside = std::any_of(tableRun_.begin(), tableRun_.end(), [top](const TableSpan& s) { return s.top == top; });
    if (beside)
        std::stable_sort(page_.fields.begin() + static_cast<long>(tableRun_.front().start), page_.fields.end(),
                         [](const CompiledField& a, const CompiledField& b) { return a.record.y1 < b.record.y1; });
    tableRun_.push_back({start, top});
    tableRunEnd_ = page_.fields.size();
    const int bottom = y_ + tableCount_ * tablePitch_;
    for (int r = 0; r <= tableCount_; ++r)
        drawLine(lx, top + r * tablePitch_ - 2, right, top + r * tablePitch_ - 2);
    for (std::size_t i = 0; i <= xs.size(); ++i) {
        const int vx = i < xs.size() ? xs[i] : right;
        drawLine(vx, top - 2, vx, bottom - 2);
    }
    y_ = bottom + 12;
}

void PageStatements::boxesStatement(const std::vector<Token>& t)
{
    boxesHeight_ = 80;
    for (std::size_t i = 1; i < t.size(); ++i) {
        auto v = parseInt(t[i].value);
        if (t[i].key == "height" && v && *v > 0) boxesHeight_ = *v;
        else error("boxes: unexpected \"" + t[i].value + "\"");
    }
    inBoxes_ = true;
    boxesX_ = columns_["label"];
    tableFile_ = cur_->file;
    tableLine_ = cur_->line;
}

void PageStatements::cellStatement(const std::vector<Token>& t)
{
    if (!inBoxes_) {
        error("cell outside boxes");
        return;
    }
    if (!expect(t, 4, "cell <nr> <type> \"<label>\" width=<units>"))
        return;
    FieldSpec f;
    auto nr = fieldNumber(t[1].value);
    f.type = findType(t[2].value);
    if (!nr || !f.type || !t[3].quoted) {
        error("cell: <nr> <type> \"<label>\" expected");
        return;
    }
    f.nr = *nr;
    f.label = t[3].value;
    if (!fieldTail(t, 4, f))
        return;
    const int width = f.width ? *f.width : 300;
    f.width.reset();
    if (f.show < 0 && f.type->growth != Growth::box && f.type->flag != BUTTON_FIELD)
        f.show = std::min(f.type->show, std::max(1, (width - 16) / kCharWidth - 1));
    cell(f, ansi(t[3].value), boxesX_, width, boxesHeight_);
    boxesX_ += width;
}

void PageStatements::dataStatement(const std::vector<Token>& t)
{
    if (!dataPage_) {
        error("\"data\" belongs to a datapage");
        return;
    }
    if (!expect(t, 4, "data <nr> <type> \"<meaning>\" [default=] [options]"))
        return;
    FieldSpec f;
    auto nr = fieldNumber(t[1].value);
    f.type = findType(t[2].value);
    if (!nr || !f.type || !t[3].quoted) {
        error("data: <nr> <type> \"<meaning>\" expected");
        return;
    }
    f.nr = *nr;
    if (!fieldTail(t, 4, f))
        return;
    f.options.locked = true;
    dataEntries_.push_back({f.nr, f.type, ansi(t[3].value), f.defaultText, f.options, f.length, f.help,
                            cur_->file, cur_->line});
}

// Data pages: locked fields in an automatic list, two columns with their meanings, or a compact
// grid of numbers when there are many.
void PageStatements::layoutDataPage()
{
    const int top = 140, bottom = kSheetHeight - 80, rowPitch = 34;
    const int perColumn = (bottom - top) / rowPitch;
    const int n = static_cast<int>(dataEntries_.size());
    const int cols = std::max(1, (n + perColumn - 1) / perColumn);
    const int colWidth = (kRightMargin - 100) / std::max(2, cols);
    const bool labels = cols <= 2;
    const int pitch = cols <= 2 ? rowPitch : std::max(kLineHeight + 2, (bottom - top) / ((n + cols - 1) / cols));
    const int rows = (n + cols - 1) / cols;
    if (pitch * rows > bottom - top + pitch)
        errorAt(fileName_, 0, "too many data fields for one sheet");
    useFont(kSmallFont);
    for (int i = 0; i < n; ++i) {
        const DataEntry& d = dataEntries_[static_cast<std::size_t>(i)];
        const int c = i / rows, r = i % rows;
        const int x = 100 + c * colWidth, y = top + r * pitch;
        FieldSpec f;
        f.nr = d.nr;
        f.type = d.type;
        f.options = d.options;
        f.defaultText = d.defaultText;
        f.length = d.length;
        f.help = d.help;
        f.label = kit::toUtf8(d.meaning);
        const int maxShow = std::max(1, (labels ? colWidth / 3 : colWidth - 20) / kCharWidth - 1);
        f.show = std::min(d.type->show > 0 ? d.type->show : maxShow, maxShow);
        const int w = (f.show + 1) * kCharWidth;
        const SourceLine* keep = cur_;
        SourceLine at{"", d.file, d.line};
        cur_ = &at;
        Rect rc = d.type->growth == Growth::left ? Rect{x + colWidth - 20 - w, y, x + colWidth - 20, y + kLineHeight}
                                                : Rect{x + (labels ? colWidth - 20 - w : 0), y, x + (labels ? colWidth - 20 : w), y + kLineHeight};
        if (d.type->growth == Growth::box)
            rc = {x + colWidth - 20 - w, y, x + colWidth - 20, y + kLineHeight};
        if (labels) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "%03d ", d.nr);
            drawText(x, y + 4, rc.x1 - 10, y + kLineHeight, RWCString(buf) + d.meaning);
        }
        addField(f, rc.x1, rc.y1, rc.x2, rc.y2, false);
        cur_ = keep;
    }
    useFont(kBodyFont);
}

} // namespace vtdata::pagesrc
