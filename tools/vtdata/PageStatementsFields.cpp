#include "tools/vtdata/PageStatements.h"

#include "kit/tools/CodePage.h"

#include <algorithm>
#include <sstream>

namespace vtdata::pagesrc {

// Reads the trailing words of a field statement: key=value settings, options and help.
bool PageStatements::fieldTail(const std::vector<Token>& t, std::size_t from, FieldSpec& f)
{
    bool ok = true;
    for (std::size_t i = from; i < t.size(); ++i) {
        const Token& tok = t[i];
        if (tok.help) {
            f.help = ansi(tok.value);
            if (f.help.contains("\"")) {
                error("a help text cannot hold a double quote");
                ok = false;
            }
            continue;
        }
        if (!tok.key.empty()) {
            if (tok.key == "default") {
                f.defaultText = ansi(tok.value);
                f.hasDefault = true;
            } else if (tok.key == "len" || tok.key == "show" || tok.key == "height" || tok.key == "width") {
                auto v = parseInt(tok.value);
                if (!v || *v < 0) {
                    error("bad value for " + tok.key + "=");
                    ok = false;
                    continue;
                }
                if (tok.key == "len") f.length = *v;
                else if (tok.key == "show") f.show = *v;
                else if (tok.key == "height") f.height = *v;
                else f.width = *v;
            } else if (tok.key == "col") {
                f.cols.clear();
                std::stringstream ss(tok.value);
                for (std::string c; std::getline(ss, c, ',');)
                    f.cols.push_back(c);
            } else {
                error("unknown setting \"" + tok.key + "=\"");
                ok = false;
            }
            continue;
        }
        if (tok.quoted) {
            error("unexpected text \"" + tok.value + "\"");
            ok = false;
            continue;
        }
        if (tok.value == "same") {
            f.same = true;
            continue;
        }
        if (!applyOption(tok.value, f.options)) {
            error("unknown option \"" + tok.value + "\"");
            ok = false;
        }
    }
    return ok;
}

std::optional<int> PageStatements::fieldNumber(const std::string& s)
{
    auto v = parseInt(s);
    if (!v || *v < 0 || *v > 999) {
        error("field number \"" + s + "\" outside 0-999");
        return std::nullopt;
    }
    return v;
}

// Builds the control record; checks number, options and default. Returns its index or -1.
int PageStatements::addField(const FieldSpec& f, int x1, int y1, int x2, int y2, bool rowField)
{
    const std::uint32_t type = f.type->flag;
    if (!usedNumbers_.insert(f.nr).second) {
        error("field number " + std::to_string(f.nr) + " used twice on the page");
        return -1;
    }
    const std::string misfit = optionMisfit(type, f.options.bits);
    if (!misfit.empty())
        error("option " + misfit + " does not fit the type " + f.type->keyword);
    int length = f.length >= 0 ? f.length : f.type->length;
    int show = f.show >= 0 ? f.show : f.type->show;
    RWCString text = f.defaultText;
    if (type == BUTTON_FIELD) {
        if (f.length < 0) length = static_cast<int>(text.length());
        if (f.show < 0) show = static_cast<int>(text.length());
    }
    const int digits = numericIntegerDigits(type, length);
    const std::string bad = defaultMisfit(type, text, length, digits);
    if (!bad.empty())
        error("default \"" + text.str() + "\" " + bad);
    // A number field takes as many digits before the decimal point as its mask (the length counts a
    // minus and the decimals too): the largest value of what it holds must fit.
    if (const ValueKind* kind = isNumeric(type) ? valueKindOf(f.label) : nullptr; kind && digits < kind->digits) {
        int fits = length;
        while (numericIntegerDigits(type, fits) < kind->digits)
            ++fits;
        error("field " + std::to_string(f.nr) + " \"" + f.label + "\" holds " + kind->name + " but takes only " +
              std::to_string(digits) + " digits before the decimal point: give it len=" + std::to_string(fits));
    }
    std::uint32_t flags = type | f.options.bits;
    // Links and buttons act on the screen; on paper they are noise, so each is marked screen-only
    // unless a comment on its line says that it belongs on paper.
    const bool control = (flags & HYPERLINK_FIELD) || type == BUTTON_FIELD || type == BITMAPBUTTON_FIELD;
    if (control && !(flags & (SCREEN_DISPLAY | NO_DISPLAY)) &&
        !(cur_ && commentOf(cur_->text).find("p\xc3\xa5 papper") != std::string::npos))
        error("field " + std::to_string(f.nr) + " is a link or button that would print: mark it screenonly, or say "
              "why it belongs on paper in a comment \"# p\xc3\xa5 papper: ...\"");
    const bool enabled = !f.options.locked;
    if (!f.options.notab && !f.options.hidden && enabled && (f.options.tab || rowField))
        flags |= TAB_MARK;
    CompiledField cf;
    cf.record.assign(x1, y1, x2, y2, flags, text, enabled ? 1 : 0, length, show, f.nr);
    cf.help = f.help;
    cf.file = cur_ ? cur_->file : fileName_;
    cf.line = cur_ ? cur_->line : 0;
    page_.fields.push_back(cf);
    return static_cast<int>(page_.fields.size()) - 1;
}

int PageStatements::fieldWidth(const FieldSpec& f) const
{
    const int show = f.show >= 0 ? f.show : f.type->show;
    if (f.type->flag == BUTTON_FIELD)
        return (static_cast<int>(f.defaultText.length()) + 2) * kCharWidth;
    return (show + 1) * kCharWidth;
}

// The field's rectangle when it stands in column x on the row at y.
Rect PageStatements::placeInColumn(const FieldSpec& f, int x, int y) const
{
    const int w = f.width ? *f.width : fieldWidth(f);
    switch (f.type->growth) {
    case Growth::left:
        return {x - w, y, x, y + kLineHeight};
    case Growth::box:
        return {x, y, f.width ? x + *f.width : kRightMargin, y + (f.height ? *f.height : 3 * pitch_)};
    default:
        return {x, y, x + w, y + kLineHeight};
    }
}

std::string PageStatements::defaultColumn(const TypeInfo* t) const
{
    if (t->growth == Growth::left) return "amount";
    if (t->flag == CHECK_BOX) return "check";
    return "text";
}

std::optional<int> PageStatements::columnX(const std::string& name)
{
    auto it = columns_.find(name);
    if (it == columns_.end()) {
        Token t;
        t.value = name;
        return coord(t);
    }
    return it->second;
}

void PageStatements::drawFieldNumbers(const std::vector<int>& nrs, int y, bool screen)
{
    RWCString s;
    for (std::size_t i = 0; i < nrs.size(); ++i) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%03d", nrs[i]);
        if (i)
            s += "/";
        s += buf;
    }
    const Font keep = font_.face.isNull() ? kBodyFont : font_;
    useFont(kSmallFont);
    useTextColor(kGrey);
    if (screen)
        drawScreenText(20, y + 6, columns_["label"] - 10, y + kLineHeight, s);
    else
        drawText(20, y + 6, columns_["label"] - 10, y + kLineHeight, s);
    useTextColor(kBlack);
    useFont(keep);
}

// The label of a row, in the label column up to right. The label of screen-only fields is itself
// screen-only; with the option hint, the label's last "(...)" is a hint for the screen (what a right
// click does, say) and paper carries the label without it.
void PageStatements::drawRowLabel(const RWCString& label, const FieldSpec& f, int y, int right)
{
    const int lx = columns_["label"];
    if (font_.face.isNull() || !(font_ == kBodyFont))
        useFont(kBodyFont);
    right = std::max(lx + 10, right);
    if (f.options.bits & SCREEN_DISPLAY) {
        drawScreenText(lx, y + 4, right, y + kLineHeight, label);
        return;
    }
    if (!f.options.hint) {
        drawText(lx, y + 4, right, y + kLineHeight, label);
        return;
    }
    const std::size_t open = label.last('(');
    if (open == RW_NPOS || open == 0 || label[label.length() - 1] != ')') {
        error("hint: the label must end in a hint in parentheses");
        return;
    }
    const RWCString printed = label(0, open).strip(RWCString::trailing);
    const RWCString hint = label(open, label.length() - open);
    // Paper gets the words in their Arial widths. The screen draws them in whole pixels and wider
    // (about 5 % at the zoom "Bredd"): the hint starts a sixth of their width further on, so the
    // screen's words never run under it.
    const int words = bodyTextWidth(printed);
    const int hx = lx + words + words / 6 + bodyTextWidth(" ");
    drawText(lx, y + 4, std::max(lx + 10, std::min(right, lx + bodyTextWidth(printed + " "))), y + kLineHeight, printed);
    drawScreenText(hx, y + 4, std::max(hx + 10, right), y + kLineHeight, hint);
}

// row <nr>[,<nr>...] <type> "<label>" [col=a,b] ...
void PageStatements::rowStatement(const std::vector<Token>& t)
{
    if (t.size() < 3 || t[1].quoted) {
        error("row: field number and type expected");
        return;
    }
    FieldSpec f;
    f.type = findType(t[2].value);
    if (!f.type) {
        error("unknown type \"" + t[2].value + "\"");
        return;
    }
    std::size_t next = 3;
    RWCString label;
    if (next < t.size() && t[next].quoted && !t[next].help && t[next].key.empty()) {
        f.label = t[next].value;
        label = ansi(t[next++].value);
    }
    if (!fieldTail(t, next, f))
        return;
    std::vector<int> nrs;
    std::stringstream ss(t[1].value);
    for (std::string s; std::getline(ss, s, ',');) {
        auto nr = fieldNumber(s);
        if (!nr)
            return;
        nrs.push_back(*nr);
    }
    std::vector<std::string> cols = f.cols;
    if (cols.empty())
        cols.push_back(defaultColumn(f.type));
    if (cols.size() != nrs.size()) {
        error("row: " + std::to_string(nrs.size()) + " fields need as many columns in col=");
        return;
    }
    if (f.options.hidden) {
        // Hidden fields hold data: no row, no label.
        for (int nr : nrs) {
            f.nr = nr;
            const int x = columns_["label"];
            addField(f, x, y_, x + fieldWidth(f), y_ + kLineHeight, false);
        }
        return;
    }
    int leftmost = kRightMargin, leftmostNr = nrs[0];
    for (std::size_t i = 0; i < nrs.size(); ++i) {
        auto x = columnX(cols[i]);
        if (!x)
            return;
        FieldSpec g = f;
        g.nr = nrs[i];
        if (i > 0)
            g.help = RWCString();
        const Rect r = placeInColumn(g, *x, y_);
        if (r.x1 < leftmost)
            leftmost = r.x1, leftmostNr = nrs[i];
        addField(g, r.x1, r.y1, r.x2, r.y2, true);
    }
    if (!label.isNull())
        drawRowLabel(label, f, y_, leftmost - 20);
    // A label that runs on under the row's leftmost field is drawn over by the field's box.
    if (!label.isNull() && columns_["label"] + bodyTextWidth(label) > leftmost - 8)
        error("the label runs under field " + std::to_string(leftmostNr) + ": shorten it or move the field right");
    drawFieldNumbers(nrs, y_, (f.options.bits & SCREEN_DISPLAY) != 0);
    if (!f.same)
        y_ += f.type->growth == Growth::box ? (f.height ? *f.height : 3 * pitch_) + (pitch_ - kLineHeight) : pitch_;
}

// rows first=<nr> step=<s> count=<n> <type> "<label with {n}>" ...
void PageStatements::rowsStatement(const std::vector<Token>& t)
{
    int first = -1, step = 1, count = 0;
    std::size_t i = 1;
    for (; i < t.size() && !t[i].key.empty() && (t[i].key == "first" || t[i].key == "step" || t[i].key == "count"); ++i) {
        auto v = parseInt(t[i].value);
        if (!v) {
            error("bad " + t[i].key + "=");
            return;
        }
        (t[i].key == "first" ? first : t[i].key == "step" ? step : count) = *v;
    }
    if (first < 0 || count <= 0 || i >= t.size()) {
        error("rows: first=, count= and a type expected");
        return;
    }
    const std::string typeWord = t[i].value;
    std::string label;
    std::size_t rest = i + 1;
    if (rest < t.size() && t[rest].quoted && !t[rest].help && t[rest].key.empty())
        label = t[rest++].value;
    std::vector<Token> tail(t.begin() + static_cast<long>(rest), t.end());
    for (int k = 0; k < count; ++k) {
        std::vector<Token> row;
        Token kw;
        kw.value = "row";
        row.push_back(kw);
        Token nr;
        nr.value = std::to_string(first + step * k);
        row.push_back(nr);
        Token ty;
        ty.value = typeWord;
        row.push_back(ty);
        if (!label.empty()) {
            Token lb;
            lb.quoted = true;
            lb.value = label;
            const std::size_t p = lb.value.find("{n}");
            if (p != std::string::npos)
                lb.value.replace(p, 3, std::to_string(k + 1));
            row.push_back(lb);
        }
        row.insert(row.end(), tail.begin(), tail.end());
        rowStatement(row);
    }
}

// field <nr> <type> x y [x2 y2] ...
void PageStatements::fieldStatement(const std::vector<Token>& t)
{
    if (!expect(t, 5, "field <nr> <type> x y [x2 y2] [len=] [show=] [default=] [options] [? \"help\"]"))
        return;
    FieldSpec f;
    auto nr = fieldNumber(t[1].value);
    f.type = findType(t[2].value);
    if (!f.type) {
        error("unknown type \"" + t[2].value + "\"");
        return;
    }
    auto x = coord(t[3]), y = coord(t[4]);
    if (!nr || !x || !y)
        return;
    f.nr = *nr;
    std::size_t next = 5;
    std::optional<int> x2, y2;
    Options probe;
    if (t.size() >= 7 && t[5].key.empty() && !t[5].quoted && t[6].key.empty() && !t[6].quoted &&
        t[5].value != "same" && !applyOption(t[5].value, probe)) {
        x2 = coord(t[5]);
        y2 = coord(t[6]);
        if (!x2 || !y2)
            return;
        next = 7;
    }
    if (!fieldTail(t, next, f))
        return;
    Rect r = x2 ? Rect{*x, *y, *x2, *y2} : placeInColumn(f, *x, *y);
    if (!x2 && f.type->growth == Growth::left) // x is the left edge here
        r = {*x, *y, *x + fieldWidth(f), *y + kLineHeight};
    addField(f, r.x1, r.y1, r.x2, r.y2, false);
}

// head name=001 number=002 [year=004] [attachment=005] [own=899]: the taxpayer block as framed cells.
void PageStatements::headStatement(const std::vector<Token>& t)
{
    struct Part { const char* key; const char* label; const char* type; int width; int len; };
    static const Part parts[] = {
        {"name", "Namn", "text", 760, 40}, {"number", "Person-/organisationsnummer", "text", 360, 13},
        {"year", "Inkomstår", "text", 180, 4}, {"attachment", "Bilaga nr", "long", 180, 0},
        {"own", "Egen numrering", "text", 180, 10},
    };
    std::vector<std::pair<const Part*, int>> cells;
    for (std::size_t i = 1; i < t.size(); ++i) {
        const Part* p = nullptr;
        for (const Part& q : parts)
            if (t[i].key == q.key) p = &q;
        auto nr = p ? fieldNumber(t[i].value) : std::nullopt;
        if (!p) {
            error("head: unknown part \"" + (t[i].key.empty() ? t[i].value : t[i].key) + "\"");
            continue;
        }
        if (nr)
            cells.push_back({p, *nr});
    }
    int x = columns_["label"];
    const int height = 80;
    for (auto& [p, nr] : cells) {
        FieldSpec f;
        f.nr = nr;
        f.type = findType(p->type);
        f.label = kit::toUtf8(std::string_view(p->label)); // the program's texts are Windows-1252
        if (p->len)
            f.length = p->len, f.show = std::min(p->len, p->width / kCharWidth - 2);
        else
            f.show = p->width / kCharWidth - 2;
        cell(f, RWCString(p->label), x, p->width, height);
        x += p->width;
    }
    y_ += height + 20;
}

void PageStatements::cell(FieldSpec& f, const RWCString& label, int x, int width, int height)
{
    drawFrame(x, y_, x + width, y_ + height);
    useFont(kSmallFont);
    drawText(x + 8, y_ + 4, x + width - 8, y_ + 30, label);
    useFont(kBodyFont);
    const int fy = y_ + height - kLineHeight - 6;
    Rect r = f.type->growth == Growth::left ? Rect{x + width - 8 - fieldWidth(f), fy, x + width - 8, fy + kLineHeight}
                                            : Rect{x + 8, fy, x + 8 + fieldWidth(f), fy + kLineHeight};
    if (f.type->growth == Growth::box)
        r = {x + 8, y_ + 32, x + width - 8, y_ + height - 4};
    addField(f, r.x1, r.y1, r.x2, r.y2, true);
}

// strike <overlay nr> <field nr>: a print-only text field laid over a field already on the page,
// where the hyphens of a superseded pre-printed amount are printed.
void PageStatements::strikeStatement(const std::vector<Token>& t)
{
    if (!expect(t, 3, "strike <overlay field> <field>"))
        return;
    auto s = fieldNumber(t[1].value), p = fieldNumber(t[2].value);
    if (!s || !p)
        return;
    const CompiledField* target = nullptr;
    for (const CompiledField& f : page_.fields)
        if (f.record.controlNo == *p) target = &f;
    if (!target) {
        error("strike: field " + std::to_string(*p) + " is not on the page yet");
        return;
    }
    const Rect r = effectiveRect(target->record);
    FieldSpec f;
    f.nr = *s;
    f.type = findType("text");
    f.options.bits = PRINTER_DISPLAY;
    f.options.locked = true;
    f.length = 20;
    f.show = std::max(1, (r.x2 - r.x1) / kCharWidth - 1);
    const int idx = addField(f, r.x1, r.y1, r.x2, r.y2, false);
    if (idx >= 0)
        page_.fields[static_cast<std::size_t>(idx)].overlay = true;
    noMore(t, 3);
}

// link <nr> "<text>" [col=] [same]: a locked go-to text field of length 0.
void PageStatements::linkStatement(const std::vector<Token>& t)
{
    if (!expect(t, 3, "link <nr> \"<text>\"") || !t[2].quoted) {
        if (t.size() >= 3) error("link: the text in double quotes");
        return;
    }
    auto nr = fieldNumber(t[1].value);
    if (!nr)
        return;
    FieldSpec f;
    f.nr = *nr;
    f.type = findType("text");
    f.defaultText = ansi(t[2].value);
    if (!fieldTail(t, 3, f))
        return;
    f.options.bits |= HYPERLINK_FIELD;
    f.options.locked = true;
    f.length = 0;
    f.show = static_cast<int>(f.defaultText.length());
    auto x = columnX(f.cols.empty() ? "label" : f.cols[0]);
    if (!x)
        return;
    addField(f, *x, y_, *x + (f.show + 1) * kCharWidth, y_ + kLineHeight, false);
    if (!f.same)
        y_ += pitch_;
}

void PageStatements::buttonStatement(const std::vector<Token>& t)
{
    if (!expect(t, 3, "button <nr> \"<caption>\"") || !t[2].quoted) {
        if (t.size() >= 3) error("button: the caption in double quotes");
        return;
    }
    auto nr = fieldNumber(t[1].value);
    if (!nr)
        return;
    FieldSpec f;
    f.nr = *nr;
    f.type = findType("button");
    f.defaultText = ansi(t[2].value);
    if (!fieldTail(t, 3, f))
        return;
    auto x = columnX(f.cols.empty() ? "text" : f.cols[0]);
    if (!x)
        return;
    addField(f, *x, y_ - 2, *x + fieldWidth(f), y_ + kLineHeight + 2, true);
    if (!f.same)
        y_ += pitch_;
}

void PageStatements::picbuttonStatement(const std::vector<Token>& t)
{
    if (!expect(t, 3, "picbutton <nr> <base name>"))
        return;
    auto nr = fieldNumber(t[1].value);
    if (!nr)
        return;
    FieldSpec f;
    f.nr = *nr;
    f.type = findType("picbutton");
    f.defaultText = ansi(t[2].value);
    if (!fieldTail(t, 3, f))
        return;
    auto x = columnX(f.cols.empty() ? "text" : f.cols[0]);
    if (!x)
        return;
    const int w = f.width ? *f.width : 64, h = f.height ? *f.height : 64;
    addField(f, *x, y_, *x + w, y_ + h, true);
    if (!f.same)
        y_ += h + (pitch_ - kLineHeight);
}

void PageStatements::pictureStatement(const std::vector<Token>& t)
{
    if (!expect(t, 7, "picture <nr> \"<file>\" x1 y1 x2 y2") || !t[2].quoted) {
        if (t.size() >= 7) error("picture: the file in double quotes");
        return;
    }
    auto nr = fieldNumber(t[1].value);
    int b[4];
    if (!nr || !box4(t, 3, b))
        return;
    FieldSpec f;
    f.nr = *nr;
    f.type = findType("text");
    f.defaultText = ansi(t[2].value);
    if (!fieldTail(t, 7, f))
        return;
    f.options.bits |= BITMAP_FIELD;
    f.options.locked = true;
    f.length = static_cast<int>(f.defaultText.length());
    f.show = f.length;
    addField(f, b[0], b[1], b[2], b[3], false);
}

} // namespace vtdata::pagesrc
