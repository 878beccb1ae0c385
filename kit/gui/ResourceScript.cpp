#include "kit/gui/ResourceScript.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <set>

namespace kit::gui::res {

namespace {

struct Tok {
    enum Type { Word, Number, String } type = Word;
    RWCString text;   // words upper-cased; strings unescaped
    long num = 0;
};

struct Line {
    int number = 0;
    std::vector<Tok> toks;
};

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Splits the script into statements, one per line; "//" starts a comment outside strings.
bool tokenize(const RWCString& text, std::vector<Line>& out, std::string& err, int& errLine)
{
    const std::string& s = text.str();
    std::size_t i = 0;
    int lineNo = 1;
    Line cur{1, {}};
    auto flush = [&] {
        if (!cur.toks.empty())
            out.push_back(cur);
        cur = Line{lineNo, {}};
    };
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n') {
            ++lineNo;
            ++i;
            flush();
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n')
                ++i;
            continue;
        }
        if (c == '"') {
            std::string v;
            ++i;
            bool closed = false;
            while (i < s.size() && s[i] != '\n') {
                char d = s[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < s.size()) {
                    const char e = s[i++];
                    switch (e) {
                    case 'n': d = '\n'; break;
                    case 'r': d = '\r'; break;
                    case 't': d = '\t'; break;
                    case '\\': d = '\\'; break;
                    case '"': d = '"'; break;
                    default:
                        err = std::string("unknown escape \\") + e;
                        errLine = lineNo;
                        return false;
                    }
                }
                v += d;
            }
            if (!closed) {
                err = "unterminated string";
                errLine = lineNo;
                return false;
            }
            cur.toks.push_back(Tok{Tok::String, RWCString(v), 0});
            continue;
        }
        std::size_t j = i;
        while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])) && s[j] != '"')
            ++j;
        std::string w = s.substr(i, j - i);
        i = j;
        char* end = nullptr;
        const long n = std::strtol(w.c_str(), &end, 0);
        if (!w.empty() && end && *end == '\0' && (std::isdigit(static_cast<unsigned char>(w[0])) || w[0] == '-'))
            cur.toks.push_back(Tok{Tok::Number, RWCString(w), n});
        else
            cur.toks.push_back(Tok{Tok::Word, RWCString(upper(w)), 0});
    }
    flush();
    return true;
}

struct Fault {
    int line;
    std::string message;
};

const std::map<std::string, ControlKind>& kinds()
{
    static const std::map<std::string, ControlKind> m = {
        {"LABEL", ControlKind::Label}, {"EDIT", ControlKind::Edit}, {"NUMBER", ControlKind::Number},
        {"MEMO", ControlKind::Memo}, {"CHECK", ControlKind::Check}, {"RADIO", ControlKind::Radio},
        {"PUSH", ControlKind::Push}, {"DEFPUSH", ControlKind::DefPush},
        {"BITMAPBUTTON", ControlKind::BitmapButton}, {"COMBO", ControlKind::Combo},
        {"EDITCOMBO", ControlKind::EditCombo}, {"LIST", ControlKind::List}, {"SPINLIST", ControlKind::SpinList},
        {"UPDOWN", ControlKind::UpDown}, {"PANEL", ControlKind::Panel}, {"LINE", ControlKind::Line},
        {"PICTURE", ControlKind::Picture}, {"TAB", ControlKind::Tab}, {"TREE", ControlKind::Tree},
        {"TABLE", ControlKind::Table}, {"PANE", ControlKind::Pane}, {"PROGRESS", ControlKind::Progress},
        {"CONTROL", ControlKind::Custom},
    };
    return m;
}

bool isKind(const Tok& t) { return t.type == Tok::Word && kinds().count(t.text.str()); }

class Parser {
public:
    Parser(std::vector<Line> lines, std::string file, Script& s) : lines_(std::move(lines)), file_(std::move(file)), s_(s) {}

    void run(std::vector<Error>& errors)
    {
        while (pos_ < lines_.size()) {
            try {
                statement();
            } catch (const Fault& f) {
                errors.push_back(Error{file_, f.line, f.message});
                skipToEnd();
            }
        }
    }

private:
    std::vector<Line> lines_;
    std::string file_;
    Script& s_;
    std::size_t pos_ = 0;

    [[noreturn]] void fail(int line, std::string m) { throw Fault{line, std::move(m)}; }

    static bool word(const Tok& t, const char* w) { return t.type == Tok::Word && t.text == w; }

    // After a fault, resume at the next top-level statement.
    void skipToEnd()
    {
        static const std::set<std::string> tops = {"DIALOG", "MENU", "ACCELERATORS", "STRINGTABLE",
                                                   "STRINGLIST", "RCDATA", "BITMAP", "ICON", "CURSOR"};
        ++pos_;
        while (pos_ < lines_.size()) {
            const Tok& t = lines_[pos_].toks[0];
            if (t.type == Tok::Word && tops.count(t.text.str()))
                break;
            ++pos_;
        }
    }

    struct Cursor {
        const Line& l;
        std::size_t i = 0;
        bool done() const { return i >= l.toks.size(); }
        const Tok& peek() const { return l.toks[i]; }
    };

    long number(Cursor& c, const char* what)
    {
        if (c.done() || c.peek().type != Tok::Number)
            fail(c.l.number, std::string("expected ") + what);
        return c.l.toks[c.i++].num;
    }
    RWCString string(Cursor& c, const char* what)
    {
        if (c.done() || c.peek().type != Tok::String)
            fail(c.l.number, std::string("expected ") + what);
        return c.l.toks[c.i++].text;
    }
    void noMore(Cursor& c)
    {
        if (!c.done())
            fail(c.l.number, "unexpected " + c.peek().text.str());
    }

    void statement()
    {
        const Line& l = lines_[pos_];
        Cursor c{l};
        const Tok& t = l.toks[0];
        c.i = 1;
        if (word(t, "DIALOG"))
            dialog(c);
        else if (word(t, "MENU"))
            menu(c);
        else if (word(t, "ACCELERATORS"))
            accelerators(c);
        else if (word(t, "STRINGTABLE"))
            stringTable(c);
        else if (word(t, "STRINGLIST"))
            stringList(c);
        else if (word(t, "RCDATA"))
            rcdata(c);
        else if (word(t, "BITMAP") || word(t, "ICON") || word(t, "CURSOR"))
            image(c, t.text);
        else
            fail(l.number, "unknown statement " + t.text.str());
    }

    const Line& nextLine(int openedAt)
    {
        ++pos_;
        if (pos_ >= lines_.size())
            fail(openedAt, "missing END");
        return lines_[pos_];
    }

    // ---- dialogs
    void dialog(Cursor& c)
    {
        DialogDef d;
        d.file = file_;
        d.line = c.l.number;
        d.id = static_cast<int>(number(c, "dialog id"));
        if (!c.done() && c.peek().type == Tok::String)
            d.caption = string(c, "caption");
        noMore(c);
        if (s_.dialogs.count(d.id))
            fail(c.l.number, "duplicate dialog id " + std::to_string(d.id));
        std::set<int> ids;
        block(d, d.body, ids, -1, d.line, true);
        checkBuddies(d);
        ++pos_;
        s_.dialogs[d.id] = std::move(d);
    }

    // An up-down's buddy is an edit of the same dialog.
    void checkBuddies(const DialogDef& d)
    {
        for (const ControlDef& c : d.controls) {
            if (c.kind != ControlKind::UpDown || !c.buddy)
                continue;
            const ControlDef* b = d.control(c.buddy);
            if (!b || (b->kind != ControlKind::Edit && b->kind != ControlKind::Number))
                fail(c.sourceLine, "BUDDY " + std::to_string(c.buddy) + " is no EDIT or NUMBER of this dialog");
        }
    }

    // Reads lines up to the END of the block (pos_ left on the END line).
    void block(DialogDef& d, Block& b, std::set<int>& ids, int parent, int openedAt, bool top)
    {
        for (;;) {
            const Line& l = nextLine(openedAt);
            const Tok& t = l.toks[0];
            Cursor c{l, 1};
            if (word(t, "END"))
                return;
            if (word(t, "NEXT")) {
                if (top)
                    fail(l.number, "NEXT outside COLUMNS");
                return;   // the caller checks
            }
            if (top && word(t, "FONT")) {
                d.font = font(c);
                noMore(c);
            } else if (top && word(t, "SIZE")) {
                d.hasSize = true;
                d.width = static_cast<int>(number(c, "width"));
                d.height = static_cast<int>(number(c, "height"));
                noMore(c);
            } else if (word(t, "ROW") || word(t, "BUTTONS")) {
                LayoutItem item;
                item.kind = word(t, "ROW") ? LayoutItem::Row : LayoutItem::Buttons;
                while (!c.done())
                    item.controls.push_back(control(d, c, ids, parent));
                if (item.controls.empty())
                    fail(l.number, "empty " + t.text.str());
                b.items.push_back(std::move(item));
            } else if (word(t, "GROUP")) {
                Cursor gc{l, 0};
                LayoutItem item;
                item.kind = LayoutItem::Group;
                item.group = groupControl(d, gc, ids, parent);
                noMore(gc);
                auto inner = std::make_shared<Block>();
                block(d, *inner, ids, item.group, l.number, false);
                if (!word(lines_[pos_].toks[0], "END"))
                    fail(lines_[pos_].number, "NEXT outside COLUMNS");
                item.blocks.push_back(inner);
                b.items.push_back(std::move(item));
            } else if (word(t, "COLUMNS")) {
                noMore(c);
                LayoutItem item;
                item.kind = LayoutItem::Columns;
                for (;;) {
                    auto col = std::make_shared<Block>();
                    block(d, *col, ids, parent, l.number, false);
                    item.blocks.push_back(col);
                    if (word(lines_[pos_].toks[0], "END"))
                        break;
                }
                b.items.push_back(std::move(item));
            } else if (isKind(t)) {
                Cursor cc{l, 0};
                LayoutItem item;
                const int idx = control(d, cc, ids, parent);
                noMore(cc);
                item.kind = d.controls[idx].hasAt ? LayoutItem::Placed : LayoutItem::Row;
                item.controls.push_back(idx);
                b.items.push_back(std::move(item));
            } else {
                fail(l.number, "unknown dialog line " + t.text.str());
            }
        }
    }

    FontDef font(Cursor& c)
    {
        FontDef f;
        f.face = string(c, "font face");
        f.size = static_cast<int>(number(c, "font size"));
        if (!c.done() && c.peek().type == Tok::Number)
            f.weight = static_cast<int>(number(c, "weight"));
        if (!c.done() && word(c.peek(), "ITALIC")) {
            f.italic = true;
            ++c.i;
        }
        return f;
    }

    void checkId(const ControlDef& cd, std::set<int>& ids)
    {
        if (cd.id == -1)
            return;
        if (!ids.insert(cd.id).second)
            fail(cd.sourceLine, "duplicate control id " + std::to_string(cd.id));
    }

    int groupControl(DialogDef& d, Cursor& c, std::set<int>& ids, int parent)
    {
        ++c.i;   // GROUP
        ControlDef cd;
        cd.kind = ControlKind::Group;
        cd.sourceLine = c.l.number;
        cd.id = static_cast<int>(number(c, "control id"));
        if (!c.done() && c.peek().type == Tok::String)
            cd.text = string(c, "text");
        cd.className = className(cd.kind);
        cd.style = defaultStyle(cd.kind);
        cd.parentIndex = parent;
        options(cd, c);
        checkId(cd, ids);
        d.controls.push_back(std::move(cd));
        return static_cast<int>(d.controls.size()) - 1;
    }

    int control(DialogDef& d, Cursor& c, std::set<int>& ids, int parent)
    {
        const Tok& t = c.peek();
        if (!isKind(t))
            fail(c.l.number, "expected a control, found " + t.text.str());
        ++c.i;
        ControlDef cd;
        cd.kind = kinds().at(t.text.str());
        cd.sourceLine = c.l.number;
        cd.id = static_cast<int>(number(c, "control id"));
        if (!c.done() && c.peek().type == Tok::String)
            cd.text = string(c, "text");
        cd.className = className(cd.kind);
        cd.style = defaultStyle(cd.kind);
        cd.parentIndex = parent;
        options(cd, c);
        if (cd.kind == ControlKind::Number && cd.picture.isNull())
            fail(cd.sourceLine, "NUMBER needs a PICTURE");
        // Without BUDDY an up-down takes the edit created just before it.
        if (cd.kind == ControlKind::UpDown && !cd.buddy && !d.controls.empty() && d.controls.back().id != -1 &&
            (d.controls.back().kind == ControlKind::Edit || d.controls.back().kind == ControlKind::Number))
            cd.buddy = d.controls.back().id;
        checkId(cd, ids);
        d.controls.push_back(std::move(cd));
        return static_cast<int>(d.controls.size()) - 1;
    }

    void options(ControlDef& cd, Cursor& c)
    {
        // "PICTURE" starts a control when an id follows and is the option when a text follows.
        auto startsControl = [&c] {
            return isKind(c.peek()) && !(c.peek().text == "PICTURE" && c.i + 1 < c.l.toks.size() &&
                                         c.l.toks[c.i + 1].type == Tok::String);
        };
        while (!c.done() && !startsControl()) {
            const Tok& o = c.l.toks[c.i++];
            if (o.type != Tok::Word)
                fail(c.l.number, "unexpected " + o.text.str());
            const std::string& w = o.text.str();
            if (w == "AT") {
                cd.hasAt = true;
                cd.at.x = static_cast<int>(number(c, "x"));
                cd.at.y = static_cast<int>(number(c, "y"));
                if (!c.done() && c.peek().type == Tok::Number) {
                    cd.hasSize = true;
                    cd.at.w = static_cast<int>(number(c, "width"));
                    cd.at.h = static_cast<int>(number(c, "height"));
                }
            } else if (w == "SIZE") {
                // A size of its own in the flow of its row (AT places it outside the flow).
                cd.hasSize = true;
                cd.at.w = static_cast<int>(number(c, "width"));
                cd.at.h = static_cast<int>(number(c, "height"));
            } else if (w == "WIDTH") {
                cd.widthChars = static_cast<int>(number(c, "width"));
            } else if (w == "LIMIT") {
                cd.limit = static_cast<int>(number(c, "limit"));
            } else if (w == "PICTURE") {
                cd.picture = string(c, "picture");
            } else if (w == "DISABLED") {
                cd.style |= Disabled;
            } else if (w == "HIDDEN") {
                cd.style |= Hidden;
            } else if (w == "READONLY") {
                cd.style |= ReadOnly;
            } else if (w == "TABSTOP") {
                cd.style |= TabStop;
            } else if (w == "NOTAB") {
                cd.style &= ~TabStop;
            } else if (w == "GROUPSTART") {
                cd.style |= GroupStart;
            } else if (w == "WANTRETURN") {
                cd.style |= WantReturn;
            } else if (w == "DROP") {
                cd.drop = static_cast<int>(number(c, "drop height"));
            } else if (w == "LINES") {
                cd.lines = static_cast<int>(number(c, "lines"));
            } else if (w == "FONT") {
                cd.hasFont = true;
                cd.font = font(c);
            } else if (w == "BITMAP") {
                cd.bitmap = static_cast<int>(number(c, "bitmap id"));
            } else if (w == "TOOLTIP") {
                cd.tooltip = string(c, "tooltip");
            } else if (w == "ITEMS") {
                if (!c.done() && c.peek().type == Tok::Number)
                    cd.itemsId = static_cast<int>(number(c, "string list id"));
                else {
                    while (!c.done() && c.peek().type == Tok::String)
                        cd.items.push_back(string(c, "item"));
                    if (cd.items.empty())
                        fail(c.l.number, "ITEMS needs a string list id or texts");
                }
            } else if (w == "BUDDY" && cd.kind == ControlKind::UpDown) {
                cd.buddy = static_cast<int>(number(c, "buddy id"));
            } else if (w == "RANGE" && cd.kind == ControlKind::UpDown) {
                cd.rangeLow = static_cast<int>(number(c, "low end"));
                cd.rangeHigh = static_cast<int>(number(c, "high end"));
                if (cd.rangeLow > cd.rangeHigh)
                    fail(c.l.number, "RANGE needs low <= high");
            } else if (w == "CLASS" && cd.kind == ControlKind::Custom) {
                cd.className = string(c, "class name");
            } else if (w == "STYLE" && cd.kind == ControlKind::Custom) {
                cd.style |= static_cast<unsigned>(number(c, "style bits"));
            } else {
                fail(c.l.number, "unknown option " + w);
            }
        }
    }

    // ---- menus
    void menu(Cursor& c)
    {
        MenuDef m;
        const int opened = c.l.number;
        m.id = static_cast<int>(number(c, "menu id"));
        noMore(c);
        if (s_.menus.count(m.id))
            fail(opened, "duplicate menu id " + std::to_string(m.id));
        menuItems(m.items, opened);
        ++pos_;
        s_.menus[m.id] = std::move(m);
    }

    void menuItems(std::vector<MenuItemDef>& items, int openedAt)
    {
        for (;;) {
            const Line& l = nextLine(openedAt);
            Cursor c{l, 1};
            const Tok& t = l.toks[0];
            if (word(t, "END"))
                return;
            MenuItemDef it;
            if (word(t, "POPUP")) {
                it.kind = MenuItemDef::Popup;
                it.text = string(c, "popup text");
                noMore(c);
                menuItems(it.children, l.number);
            } else if (word(t, "SEPARATOR")) {
                it.kind = MenuItemDef::Separator;
                if (!c.done())
                    it.id = static_cast<int>(number(c, "separator id"));
                noMore(c);
            } else if (word(t, "ITEM")) {
                it.id = static_cast<int>(number(c, "item id"));
                it.text = string(c, "item text");
                while (!c.done()) {
                    const Tok& o = l.toks[c.i++];
                    if (word(o, "CHECKED"))
                        it.checked = true;
                    else if (word(o, "GRAYED"))
                        it.grayed = true;
                    else if (word(o, "BITMAP"))
                        it.bitmap = static_cast<int>(number(c, "bitmap id"));
                    else if (word(o, "HINT"))
                        it.hint = string(c, "hint");
                    else
                        fail(l.number, "unknown menu option " + o.text.str());
                }
            } else {
                fail(l.number, "unknown menu line " + t.text.str());
            }
            items.push_back(std::move(it));
        }
    }

    // ---- accelerators
    static bool validKey(const std::string& k)
    {
        if (k.size() == 1 && (std::isupper(static_cast<unsigned char>(k[0])) || std::isdigit(static_cast<unsigned char>(k[0]))))
            return true;
        if (k.size() >= 2 && k[0] == 'F') {
            const int n = std::atoi(k.c_str() + 1);
            return n >= 1 && n <= 24 && std::to_string(n) == k.substr(1);
        }
        static const std::set<std::string> named = {"ENTER", "TAB", "ESCAPE", "SPACE", "BACKSPACE", "DELETE",
                                                    "INSERT", "HOME", "END", "PAGEUP", "PAGEDOWN", "UP",
                                                    "DOWN", "LEFT", "RIGHT"};
        return named.count(k) > 0;
    }

    void accelerators(Cursor& c)
    {
        AcceleratorTable a;
        const int opened = c.l.number;
        a.id = static_cast<int>(number(c, "accelerator table id"));
        noMore(c);
        if (s_.accelerators.count(a.id))
            fail(opened, "duplicate accelerator table id " + std::to_string(a.id));
        std::set<std::string> seen;
        for (;;) {
            const Line& l = nextLine(opened);
            Cursor lc{l, 0};
            if (word(l.toks[0], "END"))
                break;
            Accelerator e;
            e.keyText = string(lc, "key text");
            e.command = static_cast<int>(number(lc, "command id"));
            if (!lc.done() && word(lc.peek(), "FRAME")) {
                e.frame = true;
                ++lc.i;
            }
            noMore(lc);
            std::string rest = upper(e.keyText.str());
            std::string key;
            for (;;) {
                const auto plus = rest.find('+', 1);
                const std::string part = rest.substr(0, plus);
                if (plus == std::string::npos) {
                    key = part;
                    break;
                }
                if (part == "CTRL")
                    e.ctrl = true;
                else if (part == "SHIFT")
                    e.shift = true;
                else if (part == "ALT")
                    e.alt = true;
                else
                    fail(l.number, "unknown modifier " + part);
                rest = rest.substr(plus + 1);
            }
            if (!validKey(key))
                fail(l.number, "unknown key " + key);
            e.key = RWCString(key);
            const std::string norm = std::string(e.ctrl ? "C" : "") + (e.shift ? "S" : "") + (e.alt ? "A" : "") + "+" + key;
            if (!seen.insert(norm).second)
                fail(l.number, "duplicate key " + e.keyText.str());
            a.entries.push_back(std::move(e));
        }
        ++pos_;
        s_.accelerators[a.id] = std::move(a);
    }

    // ---- strings
    void stringTable(Cursor& c)
    {
        const int opened = c.l.number;
        noMore(c);
        for (;;) {
            const Line& l = nextLine(opened);
            Cursor lc{l, 0};
            if (word(l.toks[0], "END"))
                break;
            const int id = static_cast<int>(number(lc, "string id"));
            RWCString text = string(lc, "string text");
            noMore(lc);
            if (s_.strings.count(id))
                fail(l.number, "duplicate string id " + std::to_string(id));
            s_.strings[id] = text;
        }
        ++pos_;
    }

    void stringList(Cursor& c)
    {
        const int id = static_cast<int>(number(c, "string list id"));
        std::vector<RWCString> items;
        while (!c.done())
            items.push_back(string(c, "list text"));
        if (s_.stringLists.count(id))
            fail(c.l.number, "duplicate string list id " + std::to_string(id));
        s_.stringLists[id] = std::move(items);
        ++pos_;
    }

    void rcdata(Cursor& c)
    {
        const int opened = c.l.number;
        const int id = static_cast<int>(number(c, "RC data id"));
        noMore(c);
        if (s_.rcdata.count(id))
            fail(opened, "duplicate RC data id " + std::to_string(id));
        std::vector<unsigned char> bytes;
        for (;;) {
            const Line& l = nextLine(opened);
            if (word(l.toks[0], "END"))
                break;
            for (const Tok& t : l.toks) {
                if (t.type == Tok::String) {
                    bytes.insert(bytes.end(), t.text.str().begin(), t.text.str().end());
                    bytes.push_back(0);
                } else if (t.type == Tok::Number && t.num >= 0 && t.num <= 255) {
                    bytes.push_back(static_cast<unsigned char>(t.num));
                } else {
                    fail(l.number, "RC data holds strings or byte values, found " + t.text.str());
                }
            }
        }
        ++pos_;
        s_.rcdata[id] = std::move(bytes);
    }

    void image(Cursor& c, const RWCString& kind)
    {
        ImageDef im;
        im.sourceLine = c.l.number;
        im.type = kind == "BITMAP" ? ImageDef::Bitmap : kind == "ICON" ? ImageDef::Icon : ImageDef::Cursor;
        im.id = static_cast<int>(number(c, "image id"));
        if (!c.done() && word(c.peek(), "PLACEHOLDER")) {
            ++c.i;
            im.placeholder = true;
            im.width = static_cast<int>(number(c, "width"));
            im.height = static_cast<int>(number(c, "height"));
            if (im.width <= 0 || im.height <= 0 || im.width > 4096 || im.height > 4096)
                fail(c.l.number, "placeholder size out of range");
        } else {
            im.file = string(c, "image file");
        }
        if (im.type == ImageDef::Cursor && !c.done() && word(c.peek(), "HOTSPOT")) {
            ++c.i;
            im.hotX = static_cast<int>(number(c, "hotspot x"));
            im.hotY = static_cast<int>(number(c, "hotspot y"));
        }
        noMore(c);
        if (s_.image(im.type, im.id))
            fail(c.l.number, "duplicate " + upper(kind.str()) + " id " + std::to_string(im.id));
        s_.images.push_back(std::move(im));
        ++pos_;
    }
};

} // namespace

const ControlDef* DialogDef::control(int id) const
{
    for (const ControlDef& c : controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

const ImageDef* Script::image(ImageDef::Type t, int id) const
{
    for (const ImageDef& i : images)
        if (i.type == t && i.id == id)
            return &i;
    return nullptr;
}

RWCString className(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label: case ControlKind::Panel: case ControlKind::Line: case ControlKind::Picture:
        return "static";
    case ControlKind::Edit: case ControlKind::Number: case ControlKind::Memo:
        return "edit";
    case ControlKind::Check: case ControlKind::Radio: case ControlKind::Push: case ControlKind::DefPush:
    case ControlKind::BitmapButton: case ControlKind::Group:
        return "button";
    case ControlKind::Combo: case ControlKind::EditCombo:
        return "combobox";
    case ControlKind::List: case ControlKind::SpinList:
        return "listbox";
    case ControlKind::UpDown: return "updown";
    case ControlKind::Tab: return "tabcontrol";
    case ControlKind::Tree: return "treeview";
    case ControlKind::Table: return "table";
    case ControlKind::Pane: return "pane";
    case ControlKind::Progress: return "progress";
    case ControlKind::Custom: return "";
    }
    return "";
}

unsigned defaultStyle(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Edit: case ControlKind::Number: case ControlKind::Combo: case ControlKind::EditCombo:
    case ControlKind::List: case ControlKind::SpinList: case ControlKind::Push: case ControlKind::DefPush:
    case ControlKind::BitmapButton: case ControlKind::Check: case ControlKind::Table: case ControlKind::Tree:
    case ControlKind::Tab:
        return TabStop;
    case ControlKind::Memo:
        return TabStop | MultiLine;
    case ControlKind::Group:
        return GroupStart;
    default:
        return 0;
    }
}

bool parse(const RWCString& text, const std::string& fileName, Script& into, std::vector<Error>& errors)
{
    std::vector<Line> lines;
    std::string err;
    int errLine = 0;
    if (!tokenize(text, lines, err, errLine)) {
        errors.push_back(Error{fileName, errLine, err});
        return false;
    }
    const std::size_t before = errors.size();
    Parser p(std::move(lines), fileName, into);
    p.run(errors);
    return errors.size() == before;
}

// ---------------------------------------------------------------- layout

namespace {

constexpr int kMargin = 7;
constexpr int kRowGap = 4;
constexpr int kColGap = 4;

struct Size {
    int w = 0, h = 0;
};

int editWidth(const ControlDef& c)
{
    int chars = c.widthChars;
    if (!chars && c.limit)
        chars = c.limit;
    if (!chars && !c.picture.isNull()) {
        // Count the positions the picture shows: "X(n)"/"9(n)" repeat, quotes are literals.
        const std::string& p = c.picture.str();
        int n = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            if (p[i] == '\'') {
                const auto close = p.find('\'', i + 1);
                const std::size_t end = close == std::string::npos ? p.size() : close;
                n += static_cast<int>(end - i - 1);
                i = end;
            } else if (p[i] == '(') {
                const auto close = p.find(')', i);
                const int rep = std::atoi(p.c_str() + i + 1);
                n += rep > 0 ? rep - 1 : 0;
                i = close == std::string::npos ? p.size() : close;
            } else {
                ++n;
            }
        }
        chars = n;
    }
    return std::max(20, 4 * chars + 8);
}

Size natural(const ControlDef& c, const TextWidth& tw)
{
    if (c.hasSize)
        return {c.at.w, c.at.h};
    switch (c.kind) {
    case ControlKind::Label: {
        // A label with line breaks is as wide as its widest line and a line high for each.
        int widest = 0, lines = 0;
        std::string_view rest = c.text.view();
        for (;;) {
            const std::size_t end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            widest = std::max(widest, tw(RWCString(std::string(line))));
            ++lines;
            if (end == std::string_view::npos)
                break;
            rest.remove_prefix(end + 1);
        }
        // WIDTH reserves room for a text the program puts in later.
        if (c.widthChars)
            widest = std::max(widest, 4 * c.widthChars);
        return {widest + 2, 8 * lines};
    }
    case ControlKind::Edit: case ControlKind::Number: return {editWidth(c), 12};
    case ControlKind::Memo: return {c.widthChars ? 4 * c.widthChars + 8 : 160, 8 * std::max(c.lines, 3) + 4};
    case ControlKind::Combo: case ControlKind::EditCombo:
        return {c.widthChars || c.limit || !c.picture.isNull() ? editWidth(c) : 80, 12};
    case ControlKind::Check: case ControlKind::Radio: return {tw(c.text) + 12, 10};
    case ControlKind::Push: case ControlKind::DefPush: case ControlKind::BitmapButton:
        return {std::max(50, tw(c.text) + 10), 14};
    case ControlKind::List: return {100, 60};
    case ControlKind::SpinList: return {c.widthChars ? 4 * c.widthChars + 8 : 40, 12};
    case ControlKind::UpDown: return {10, 12};
    case ControlKind::Line: return {100, 1};
    case ControlKind::Progress: return {100, 10};
    case ControlKind::Tab: return {200, 14};
    case ControlKind::Picture: return {32, 32};
    case ControlKind::Panel: case ControlKind::Tree: case ControlKind::Table: case ControlKind::Pane:
    case ControlKind::Custom:
        return {100, 60};
    case ControlKind::Group: return {0, 0};
    }
    return {0, 0};
}

class Layouter {
public:
    Layouter(DialogDef& d, const TextWidth& tw) : d_(d), tw_(tw) {}

    // Lays a block out with its top left at (x, y); returns its extent.
    Size block(Block& b, int x, int y)
    {
        // Rows of this block that start with a label followed by a control share the widest label.
        int labelWidth = 0;
        for (LayoutItem& it : b.items)
            if (alignedRow(it))
                labelWidth = std::max(labelWidth, natural(d_.controls[it.controls[0]], tw_).w);
        Size ext;
        int cy = y;
        bool first = true;
        std::vector<LayoutItem*> buttons;
        for (LayoutItem& it : b.items) {
            const bool allPlaced = it.kind == LayoutItem::Row &&
                                   std::all_of(it.controls.begin(), it.controls.end(),
                                               [this](int i) { return d_.controls[i].hasAt; });
            if (it.kind == LayoutItem::Placed || allPlaced) {
                for (int i : it.controls) {
                    ControlDef& c = d_.controls[i];
                    const Size s = natural(c, tw_);
                    c.rect = Rect{x + c.at.x, y + c.at.y, s.w, s.h};
                    ext.w = std::max(ext.w, c.at.x + s.w);
                    ext.h = std::max(ext.h, c.at.y + s.h);
                }
                continue;
            }
            if (it.kind == LayoutItem::Buttons) {
                buttons.push_back(&it);
                continue;
            }
            if (!first)
                cy += kRowGap;
            first = false;
            Size s;
            if (it.kind == LayoutItem::Row)
                s = row(it, x, cy, alignedRow(it) ? labelWidth : 0, y);
            else if (it.kind == LayoutItem::Group)
                s = group(it, x, cy);
            else
                s = columns(it, x, cy);
            cy += s.h;
            ext.w = std::max(ext.w, s.w);
            ext.h = std::max(ext.h, cy - y);
        }
        // Button rows: equal widths, right-aligned at the block's extent, below everything else.
        for (LayoutItem* it : buttons) {
            int bw = 0, bh = 0;
            for (int i : it->controls) {
                const Size s = natural(d_.controls[i], tw_);
                bw = std::max(bw, s.w);
                bh = std::max(bh, s.h);
            }
            const int n = static_cast<int>(it->controls.size());
            ext.w = std::max(ext.w, n * bw + (n - 1) * kColGap);
            const int by = ext.h ? y + ext.h + 2 * kRowGap : y;
            int bx = x + ext.w;
            for (auto i = it->controls.rbegin(); i != it->controls.rend(); ++i) {
                bx -= bw;
                d_.controls[*i].rect = Rect{bx, by, bw, bh};
                bx -= kColGap;
            }
            ext.h = by - y + bh;
        }
        return ext;
    }

private:
    DialogDef& d_;
    const TextWidth& tw_;

    bool alignedRow(const LayoutItem& it) const
    {
        return it.kind == LayoutItem::Row && it.controls.size() >= 2 &&
               d_.controls[it.controls[0]].kind == ControlKind::Label && !d_.controls[it.controls[0]].hasAt;
    }

    Size row(LayoutItem& it, int x, int y, int labelWidth, int blockY)
    {
        int h = 0;
        std::vector<Size> sizes;
        for (std::size_t k = 0; k < it.controls.size(); ++k) {
            Size s = natural(d_.controls[it.controls[k]], tw_);
            if (k == 0 && labelWidth)
                s.w = labelWidth;
            sizes.push_back(s);
            h = std::max(h, s.h);
        }
        int cx = x;
        for (std::size_t k = 0; k < it.controls.size(); ++k) {
            ControlDef& c = d_.controls[it.controls[k]];
            if (c.hasAt) {
                c.rect = Rect{x + c.at.x, blockY + c.at.y, sizes[k].w, sizes[k].h};
                continue;
            }
            const bool onBuddy = c.kind == ControlKind::UpDown && k > 0 && c.buddy &&
                                 d_.controls[it.controls[k - 1]].id == c.buddy;
            if (cx != x && !onBuddy)
                cx += kColGap;
            if (onBuddy)
                sizes[k].h = sizes[k - 1].h;
            c.rect = Rect{cx, y + (h - sizes[k].h) / 2, sizes[k].w, sizes[k].h};
            cx += sizes[k].w;
        }
        return {cx - x, h};
    }

    Size group(LayoutItem& it, int x, int y)
    {
        ControlDef& g = d_.controls[it.group];
        const Size inner = block(*it.blocks[0], x + 7, y + 11);
        int w = std::max(inner.w + 14, tw_(g.text) + 14);
        int h = inner.h + 11 + 7;
        if (g.hasSize) {
            w = g.at.w;
            h = g.at.h;
        }
        g.rect = Rect{x, y, w, h};
        return {w, h};
    }

    Size columns(LayoutItem& it, int x, int y)
    {
        Size ext;
        int cx = x;
        for (std::size_t k = 0; k < it.blocks.size(); ++k) {
            if (k)
                cx += 2 * kColGap;
            const Size s = block(*it.blocks[k], cx, y);
            cx += s.w;
            ext.h = std::max(ext.h, s.h);
        }
        ext.w = cx - x;
        return ext;
    }
};

} // namespace

void layout(DialogDef& dialog, const TextWidth& textWidth)
{
    Layouter l(dialog, textWidth);
    const Size ext = l.block(dialog.body, kMargin, kMargin);
    if (!dialog.hasSize) {
        dialog.width = ext.w + 2 * kMargin;
        dialog.height = ext.h + 2 * kMargin;
    }
}

} // namespace kit::gui::res
