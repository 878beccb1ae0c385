#include "tools/vtdata/PageCompiler.h"

#include "forms/definitions/DefinitionFiles.h"
#include "forms/model/FormCodes.h"
#include "kit/tools/BinFile.h"
#include "kit/tools/CodePage.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace vtdata {

namespace {

// ---------------------------------------------------------------- tokens

struct Token {
    std::string key;   // "len" of len=5; empty for a plain word or string
    std::string value; // the word, the string or the value after "="
    bool quoted = false;
    bool help = false; // the string after "?"
};

// Splits a line into tokens; false with a message on an unterminated string.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& error)
{
    std::size_t i = 0;
    const std::size_t n = line.size();
    auto readString = [&](std::string& s) -> bool {
        ++i; // opening quote
        while (i < n && line[i] != '"') {
            if (line[i] == '\\' && i + 1 < n && line[i + 1] == '"')
                ++i;
            s += line[i++];
        }
        if (i >= n) {
            error = "unterminated string";
            return false;
        }
        ++i;
        return true;
    };
    bool nextIsHelp = false;
    while (i < n) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        Token t;
        if (c == '"') {
            if (!readString(t.value))
                return false;
            t.quoted = true;
        } else if (c == '?' && (i + 1 == n || line[i + 1] == ' ' || line[i + 1] == '\t')) {
            ++i;
            nextIsHelp = true;
            continue;
        } else {
            std::string word;
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                if (line[i] == '=' && t.key.empty() && !word.empty()) {
                    t.key = word;
                    word.clear();
                    ++i;
                    if (i < n && line[i] == '"') {
                        if (!readString(word))
                            return false;
                        t.quoted = true;
                        break;
                    }
                    continue;
                }
                word += line[i++];
            }
            t.value = word;
        }
        if (nextIsHelp) {
            if (!t.quoted || !t.key.empty()) {
                error = "\"?\" must be followed by a text in double quotes";
                return false;
            }
            t.help = true;
            nextIsHelp = false;
        }
        out.push_back(std::move(t));
    }
    if (nextIsHelp) {
        error = "\"?\" must be followed by a text in double quotes";
        return false;
    }
    return true;
}

std::optional<int> parseInt(const std::string& s)
{
    int v = 0;
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+')
        ++b;
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e || b == e)
        return std::nullopt;
    return v;
}

// ---------------------------------------------------------------- types and options

enum class Growth { right, left, box, button };

struct TypeInfo {
    const char* keyword;
    std::uint32_t flag;
    int length;
    int show;
    Growth growth;
};

constexpr TypeInfo kTypes[] = {
    {"text", TEXT_FIELD, 40, 25, Growth::right},
    {"double", DOUBLE_FIELD, 12, 12, Growth::left},
    {"float", FLOAT_FIELD, 14, 14, Growth::left},
    {"long", LONG_FIELD, 11, 11, Growth::left},
    {"single", SINGLE_FIELD, 10, 10, Growth::left},
    {"memo", MEMO_FIELD, 2000, 0, Growth::box},
    {"check", CHECK_BOX, 1, 1, Growth::right},
    {"path", PATH_FIELD, 0, 0, Growth::box},
    {"table", TABLE_FIELD, 0, 0, Growth::box},
    {"picbutton", BITMAPBUTTON_FIELD, 0, 0, Growth::box},
    {"graphics", GRAPHICS_FIELD, 0, 0, Growth::box},
    {"date", DATE_FIELD, 10, 10, Growth::right},
    {"combo", COMBOBOX_FIELD, 30, 20, Growth::right},
    {"combofull", COMBOBOXFULL_FIELD, 30, 20, Growth::right},
    {"button", BUTTON_FIELD, 0, 0, Growth::button},
};

const TypeInfo* findType(const std::string& kw)
{
    for (const TypeInfo& t : kTypes)
        if (kw == t.keyword)
            return &t;
    return nullptr;
}

const TypeInfo* typeOf(std::uint32_t flag)
{
    for (const TypeInfo& t : kTypes)
        if (t.flag == flag)
            return &t;
    return nullptr;
}

bool isNumeric(std::uint32_t type)
{
    return type == DOUBLE_FIELD || type == FLOAT_FIELD || type == LONG_FIELD || type == SINGLE_FIELD;
}

struct Options {
    std::uint32_t bits = 0;
    bool locked = false;
    bool tab = false;
    bool notab = false;
    bool hidden = false;
};

struct OptionInfo {
    const char* keyword;
    std::uint32_t bit;
};

constexpr OptionInfo kOptions[] = {
    {"nozeroprint", NO_ZERO_PRINT}, {"filter", DEFAULT_FILTER},    {"hidden", NO_DISPLAY},
    {"screenonly", SCREEN_DISPLAY}, {"printonly", PRINTER_DISPLAY}, {"plainonly", FIELD_PRINT_MODE},
    {"link", HYPERLINK_FIELD},      {"picture", BITMAP_FIELD},      {"longdate", LONG_DATE},
    {"option1", OPTION_1},          {"decimals", FORCE_DECIMALS},
};

// Whether an option word is known; sets it.
bool applyOption(const std::string& word, Options& o)
{
    if (word == "locked") return o.locked = true;
    if (word == "tab") return o.tab = true;
    if (word == "notab") return o.notab = true;
    for (const OptionInfo& info : kOptions) {
        if (word == info.keyword) {
            o.bits |= info.bit;
            if (info.bit == NO_DISPLAY)
                o.hidden = true;
            return true;
        }
    }
    return false;
}

// An option that does not fit the type, or empty.
std::string optionMisfit(std::uint32_t type, std::uint32_t bits)
{
    if ((bits & (NO_ZERO_PRINT | FORCE_DECIMALS)) && !isNumeric(type))
        return (bits & NO_ZERO_PRINT) ? "nozeroprint" : "decimals";
    if ((bits & LONG_DATE) && type != DATE_FIELD)
        return "longdate";
    if ((bits & OPTION_1) && type != COMBOBOX_FIELD && type != COMBOBOXFULL_FIELD)
        return "option1";
    if ((bits & (HYPERLINK_FIELD | BITMAP_FIELD)) && type != TEXT_FIELD)
        return (bits & HYPERLINK_FIELD) ? "link" : "picture";
    if ((bits & SCREEN_DISPLAY) && (bits & PRINTER_DISPLAY))
        return "screenonly together with printonly";
    return {};
}

bool isDigits(const RWCString& s)
{
    for (std::size_t i = 0; i < s.length(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

bool validDate(const RWCString& s)
{
    if (s.length() != 8 || !isDigits(s))
        return false;
    const int y = std::stoi(s(0, 4).str()), m = std::stoi(s(4, 2).str()), d = std::stoi(s(6, 2).str());
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1)
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Why a default does not parse for its type, or empty.
std::string defaultMisfit(std::uint32_t type, const RWCString& text, int length)
{
    if (text.isNull())
        return {};
    if (isNumeric(type)) {
        std::string s = text.str();
        std::size_t pos = 0;
        try {
            (void)std::stod(s, &pos);
        } catch (...) {
            pos = 0;
        }
        if (pos != s.size() || s.find_first_of("eEnNiI") != std::string::npos)
            return "is not a number (full stop as decimal point)";
        return {};
    }
    switch (type) {
    case CHECK_BOX:
        return text == "X" ? std::string() : "must be \"X\" or empty";
    case DATE_FIELD:
        return (text == "d" || validDate(text)) ? std::string() : "must be \"d\" or a date YYYYMMDD";
    case TABLE_FIELD: {
        const std::size_t x = text.first('x');
        if (x == RW_NPOS || x == 0 || x + 1 >= text.length() || !isDigits(text(0, x)) || !isDigits(text(x + 1)))
            return "must be \"<columns>x<rows>\"";
        return {};
    }
    case TEXT_FIELD:
    case COMBOBOX_FIELD:
    case COMBOBOXFULL_FIELD:
        if (length > 0 && static_cast<int>(text.length()) > length)
            return "is longer than the field";
        return {};
    default:
        return {};
    }
}

// ---------------------------------------------------------------- the compiler

struct SourceLine {
    std::string text;
    std::string file;
    int line;
};

struct TableColumn {
    int offset;
    const TypeInfo* type;
    int width;
    RWCString heading;
    Options options;
    std::string file;
    int line;
};

struct DataEntry {
    int nr;
    const TypeInfo* type;
    RWCString meaning;
    RWCString defaultText;
    Options options;
    int length;
    RWCString help;
    std::string file;
    int line;
};

struct Font {
    RWCString face;
    int size = 0, weight = 0, style = 0, escapement = 0;
    bool operator==(const Font&) const = default;
};

struct Rgb {
    int r = -1, g = -1, b = -1;
    bool operator==(const Rgb&) const = default;
};

const Font kBodyFont{"Arial", 80, 400, 0, 0};
const Font kBoldFont{"Arial", 80, 700, 0, 0};
const Font kSmallFont{"Small Fonts", 60, 400, 0, 0};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kTint{225, 232, 240};
constexpr int kRightMargin = kSheetWidth - 100;

class Compiler {
public:
    Compiler(const PageContext& ctx, CompiledPage& page, std::vector<SourceError>& errors)
        : ctx_(ctx), page_(page), errors_(errors)
    {
        columns_ = {{"label", 150}, {"text", 1150}, {"amount", 1880}, {"check", 1700}};
    }

    void run(const std::vector<SourceLine>& lines)
    {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            cur_ = &lines[i];
            std::vector<Token> tokens;
            std::string err;
            if (!tokenize(lines[i].text, tokens, err)) {
                error(err);
                continue;
            }
            if (tokens.empty())
                continue;
            statement(tokens, lines, i);
        }
        cur_ = nullptr;
        if (inTable_)
            errorAt(tableFile_, tableLine_, "table without \"end\"");
        if (inBoxes_)
            errorAt(tableFile_, tableLine_, "boxes without \"end\"");
        if (boxDepth_ > 0)
            errorAt(boxFile_, boxLine_, "box without \"endbox\"");
        if (dataPage_)
            layoutDataPage();
        if (!sawPage_)
            errorAt(fileName_, 0, "no \"page\" or \"datapage\" statement");
        checkGeometry();
    }

    std::string fileName_;

private:
    // ------------------------------------------------------------ errors and texts

    void error(const std::string& message)
    {
        errorAt(cur_ ? cur_->file : fileName_, cur_ ? cur_->line : 0, message);
    }
    void errorAt(const std::string& file, int line, const std::string& message)
    {
        errors_.push_back({file, line, message});
    }

    // UTF-8 source text to Windows-1252; an error for a character the code page cannot hold.
    RWCString ansi(const std::string& utf8)
    {
        bool lossless = true;
        RWCString t = kit::fromUtf8(utf8, &lossless);
        if (!lossless)
            error("text outside Windows-1252: \"" + utf8 + "\"");
        return t;
    }

    // ------------------------------------------------------------ coordinates

    std::optional<int> coord(const Token& t)
    {
        if (t.quoted || !t.key.empty()) {
            error("coordinate expected, found \"" + t.value + "\"");
            return std::nullopt;
        }
        if (auto v = parseInt(t.value))
            return v;
        const std::string& s = t.value;
        std::size_t op = s.find_first_of("+-", 1);
        const std::string name = s.substr(0, op);
        // "x" and "y" are the layout cursor; other names are columns.
        int base = 0;
        if (name == "x") {
            base = x_;
        } else if (name == "y") {
            base = y_;
        } else {
            auto it = columns_.find(name);
            if (it == columns_.end()) {
                error("unknown column or coordinate \"" + s + "\"");
                return std::nullopt;
            }
            base = it->second;
        }
        if (op == std::string::npos)
            return base;
        auto off = parseInt(s.substr(op + 1));
        if (!off) {
            error("bad offset in \"" + s + "\"");
            return std::nullopt;
        }
        return s[op] == '+' ? base + *off : base - *off;
    }

    std::optional<int> number(const Token& t, const char* what)
    {
        auto v = t.quoted ? std::nullopt : parseInt(t.value);
        if (!v)
            error(std::string(what) + " expected, found \"" + t.value + "\"");
        return v;
    }

    std::optional<int> color(const Token& t)
    {
        auto v = number(t, "colour component 0-255");
        if (v && (*v < 0 || *v > 255)) {
            error("colour component outside 0-255");
            return std::nullopt;
        }
        return v;
    }

    // ------------------------------------------------------------ graphics state

    void useFont(const Font& f)
    {
        if (f == font_)
            return;
        font_ = f;
        CGraphicsData g;
        g.setFont(f.face, 0, f.size, f.weight, f.style, f.escapement);
        page_.graphics.push_back(g);
    }
    void useTextColor(const Rgb& c)
    {
        if (c == textColor_)
            return;
        textColor_ = c;
        CGraphicsData g;
        g.setTextColor(static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b));
        page_.graphics.push_back(g);
    }
    void usePen(const Rgb& c, int style, int width)
    {
        if (c == penColor_ && style == penStyle_ && width == penWidth_)
            return;
        penColor_ = c, penStyle_ = style, penWidth_ = width;
        CGraphicsData g;
        g.setPen(static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b), style, width);
        page_.graphics.push_back(g);
    }
    void useBrush(const Rgb& c, int hatch)
    {
        if (c == brushColor_ && hatch == brushHatch_)
            return;
        brushColor_ = c, brushHatch_ = hatch;
        CGraphicsData g;
        g.setBrush(static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b), hatch);
        page_.graphics.push_back(g);
    }
    void drawText(int x1, int y1, int x2, int y2, const RWCString& text)
    {
        if (font_.face.isNull())
            useFont(kBodyFont);
        if (textColor_.r < 0)
            useTextColor(kBlack);
        CGraphicsData g;
        g.setTextItem(x1, y1, x2, y2, text);
        page_.graphics.push_back(g);
    }
    void drawLine(int x1, int y1, int x2, int y2)
    {
        if (penColor_.r < 0)
            usePen(kBlack, 0, 1);
        CGraphicsData g;
        g.setLine(x1, y1, x2, y2);
        page_.graphics.push_back(g);
    }
    void drawFrame(int x1, int y1, int x2, int y2)
    {
        drawLine(x1, y1, x2, y1);
        drawLine(x2, y1, x2, y2);
        drawLine(x2, y2, x1, y2);
        drawLine(x1, y2, x1, y1);
    }

    // ------------------------------------------------------------ fields

    struct FieldSpec {
        int nr = -1;
        const TypeInfo* type = nullptr;
        Options options;
        RWCString defaultText;
        bool hasDefault = false;
        int length = -1;
        int show = -1;
        RWCString help;
        std::vector<std::string> cols;
        bool same = false;
        std::optional<int> height;
        std::optional<int> width;
    };

    // Reads the trailing words of a field statement: key=value settings, options and help.
    bool fieldTail(const std::vector<Token>& t, std::size_t from, FieldSpec& f)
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

    std::optional<int> fieldNumber(const std::string& s)
    {
        auto v = parseInt(s);
        if (!v || *v < 0 || *v > 999) {
            error("field number \"" + s + "\" outside 0-999");
            return std::nullopt;
        }
        return v;
    }

    // Builds the control record; checks number, options and default. Returns its index or -1.
    int addField(const FieldSpec& f, int x1, int y1, int x2, int y2, bool rowField)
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
        const std::string bad = defaultMisfit(type, text, length);
        if (!bad.empty())
            error("default \"" + text.str() + "\" " + bad);
        std::uint32_t flags = type | f.options.bits;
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

    int fieldWidth(const FieldSpec& f) const
    {
        const int show = f.show >= 0 ? f.show : f.type->show;
        if (f.type->flag == BUTTON_FIELD)
            return (static_cast<int>(f.defaultText.length()) + 2) * kCharWidth;
        return (show + 1) * kCharWidth;
    }

    // The field's rectangle when it stands in column x on the row at y.
    Rect placeInColumn(const FieldSpec& f, int x, int y) const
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

    std::string defaultColumn(const TypeInfo* t) const
    {
        if (t->growth == Growth::left) return "amount";
        if (t->flag == CHECK_BOX) return "check";
        return "text";
    }

    std::optional<int> columnX(const std::string& name)
    {
        auto it = columns_.find(name);
        if (it == columns_.end()) {
            Token t;
            t.value = name;
            return coord(t);
        }
        return it->second;
    }

    void drawFieldNumbers(const std::vector<int>& nrs, int y)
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
        drawText(20, y + 6, columns_["label"] - 10, y + kLineHeight, s);
        useTextColor(kBlack);
        useFont(keep);
    }

    // row <nr>[,<nr>...] <type> "<label>" [col=a,b] ...
    void rowStatement(const std::vector<Token>& t)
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
        if (next < t.size() && t[next].quoted && !t[next].help && t[next].key.empty())
            label = ansi(t[next++].value);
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
        int leftmost = kRightMargin;
        for (std::size_t i = 0; i < nrs.size(); ++i) {
            auto x = columnX(cols[i]);
            if (!x)
                return;
            FieldSpec g = f;
            g.nr = nrs[i];
            if (i > 0)
                g.help = RWCString();
            const Rect r = placeInColumn(g, *x, y_);
            leftmost = std::min(leftmost, r.x1);
            addField(g, r.x1, r.y1, r.x2, r.y2, true);
        }
        if (!label.isNull()) {
            const int lx = columns_["label"];
            if (font_.face.isNull() || !(font_ == kBodyFont))
                useFont(kBodyFont);
            drawText(lx, y_ + 4, std::max(lx + 10, leftmost - 20), y_ + kLineHeight, label);
        }
        drawFieldNumbers(nrs, y_);
        if (!f.same)
            y_ += f.type->growth == Growth::box ? (f.height ? *f.height : 3 * pitch_) + (pitch_ - kLineHeight) : pitch_;
    }

    // rows first=<nr> step=<s> count=<n> <type> "<label with {n}>" ...
    void rowsStatement(const std::vector<Token>& t)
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

    // ------------------------------------------------------------ statements

    void statement(const std::vector<Token>& t, const std::vector<SourceLine>& lines, std::size_t& index)
    {
        (void)lines;
        (void)index;
        const std::string& kw = t[0].value;
        if (t[0].quoted || !t[0].key.empty()) {
            error("statement expected");
            return;
        }
        if (inTable_ && kw != "col" && kw != "end") {
            error("only \"col\" and \"end\" inside a table");
            return;
        }
        if (inBoxes_ && kw != "cell" && kw != "end") {
            error("only \"cell\" and \"end\" inside boxes");
            return;
        }
        if (dataPage_ && kw != "data") {
            error("a data page holds only \"data\" statements");
            return;
        }
        if (kw == "page" || kw == "datapage") pageStatement(t, kw == "datapage");
        else if (!sawPage_) error("the source must begin with \"page\" or \"datapage\"");
        else if (kw == "paper") paper(t);
        else if (kw == "font") fontStatement(t);
        else if (kw == "pen") penStatement(t);
        else if (kw == "brush") brushStatement(t);
        else if (kw == "color") colorStatement(t);
        else if (kw == "text" || kw == "screentext") textStatement(t, kw == "screentext");
        else if (kw == "idtext") idtextStatement(t);
        else if (kw == "line" || kw == "rect" || kw == "ellipse" || kw == "roundrect") shapeStatement(t);
        else if (kw == "circle") circleStatement(t);
        else if (kw == "field") fieldStatement(t);
        else if (kw == "columns") columnsStatement(t);
        else if (kw == "pitch") pitchStatement(t);
        else if (kw == "at") atStatement(t);
        else if (kw == "skip") skipStatement(t);
        else if (kw == "gap") gapStatement(t);
        else if (kw == "title") titleStatement(t);
        else if (kw == "section") sectionStatement(t);
        else if (kw == "head") headStatement(t);
        else if (kw == "row") rowStatement(t);
        else if (kw == "rows") rowsStatement(t);
        else if (kw == "strike") strikeStatement(t);
        else if (kw == "table") tableStatement(t);
        else if (kw == "col") colStatement(t);
        else if (kw == "end") endStatement();
        else if (kw == "boxes") boxesStatement(t);
        else if (kw == "cell") cellStatement(t);
        else if (kw == "box") boxStatement();
        else if (kw == "endbox") endboxStatement();
        else if (kw == "link") linkStatement(t);
        else if (kw == "button") buttonStatement(t);
        else if (kw == "picbutton") picbuttonStatement(t);
        else if (kw == "picture") pictureStatement(t);
        else if (kw == "data") dataStatement(t);
        else error("unknown statement \"" + kw + "\"");
    }

    bool expect(const std::vector<Token>& t, std::size_t n, const char* usage)
    {
        if (t.size() < n) {
            error(std::string("usage: ") + usage);
            return false;
        }
        return true;
    }

    void noMore(const std::vector<Token>& t, std::size_t from)
    {
        for (std::size_t i = from; i < t.size(); ++i)
            error("unexpected \"" + (t[i].key.empty() ? t[i].value : t[i].key + "=") + "\"");
    }

    void pageStatement(const std::vector<Token>& t, bool data)
    {
        if (sawPage_) {
            error("a source holds one page");
            return;
        }
        if (!expect(t, 3, data ? "datapage <page id> \"<caption>\"" : "page <page id> \"<caption>\"") || !t[2].quoted)
            return;
        sawPage_ = true;
        dataPage_ = data;
        auto id = number(t[1], "page id");
        if (!id)
            return;
        page_.pageId = *id;
        if (*id / 1000 != ctx_.formNo || *id < 0)
            error("page id " + std::to_string(*id) + " is outside its form's folder (form " + std::to_string(ctx_.formNo) + ")");
        CGraphicsData h;
        h.setHeader(ctx_.pageNumber, ansi(t[2].value));
        page_.graphics.push_back(h);
        noMore(t, 3);
    }

    void paper(const std::vector<Token>& t)
    {
        if (!expect(t, 4, "paper r g b"))
            return;
        auto r = color(t[1]), g = color(t[2]), b = color(t[3]);
        if (!r || !g || !b)
            return;
        CGraphicsData d;
        d.setBackgroundColor(static_cast<std::uint8_t>(*r), static_cast<std::uint8_t>(*g), static_cast<std::uint8_t>(*b));
        page_.graphics.push_back(d);
        noMore(t, 4);
    }

    void fontStatement(const std::vector<Token>& t)
    {
        if (!expect(t, 3, "font \"<face>\" <size> [bold|weight=n] [italic] [underline] [up]") || !t[1].quoted) {
            if (t.size() >= 3)
                error("font: the face in double quotes");
            return;
        }
        auto size = number(t[2], "font size in tenths of a point");
        if (!size)
            return;
        Font f{ansi(t[1].value), *size, 400, 0, 0};
        for (std::size_t i = 3; i < t.size(); ++i) {
            const Token& w = t[i];
            if (w.key == "weight") {
                auto v = parseInt(w.value);
                if (!v || *v < 0 || *v > 900 || *v % 100) error("weight must be 0-900 in steps of 100");
                else f.weight = *v;
            } else if (!w.key.empty() || w.quoted) error("unexpected \"" + w.value + "\"");
            else if (w.value == "bold") f.weight = 700;
            else if (w.value == "italic") f.style |= 1;
            else if (w.value == "underline") f.style |= 2;
            else if (w.value == "up") f.escapement = 900;
            else error("unknown font option \"" + w.value + "\"");
        }
        useFont(f);
    }

    void penStatement(const std::vector<Token>& t)
    {
        if (!expect(t, 4, "pen r g b [width=n] [style=solid|dash|dot|dashdot|dashdotdot|none|insideframe]"))
            return;
        auto r = color(t[1]), g = color(t[2]), b = color(t[3]);
        if (!r || !g || !b)
            return;
        int width = 1, style = 0;
        static const char* styles[] = {"solid", "dash", "dot", "dashdot", "dashdotdot", "none", "insideframe"};
        for (std::size_t i = 4; i < t.size(); ++i) {
            if (t[i].key == "width") {
                auto v = parseInt(t[i].value);
                if (!v || *v < 0) error("bad width=");
                else width = *v;
            } else if (t[i].key == "style") {
                auto it = std::find(std::begin(styles), std::end(styles), t[i].value);
                if (it == std::end(styles)) error("unknown pen style \"" + t[i].value + "\"");
                else style = static_cast<int>(it - std::begin(styles));
            } else error("unexpected \"" + t[i].value + "\"");
        }
        usePen({*r, *g, *b}, style, width);
    }

    void brushStatement(const std::vector<Token>& t)
    {
        if (!expect(t, 4, "brush r g b [solid|hatch=horizontal|vertical|up|down|cross|diagcross]"))
            return;
        auto r = color(t[1]), g = color(t[2]), b = color(t[3]);
        if (!r || !g || !b)
            return;
        int hatch = 99;
        static const char* hatches[] = {"horizontal", "vertical", "up", "down", "cross", "diagcross"};
        for (std::size_t i = 4; i < t.size(); ++i) {
            if (t[i].key == "hatch") {
                auto it = std::find(std::begin(hatches), std::end(hatches), t[i].value);
                if (it == std::end(hatches)) error("unknown hatch \"" + t[i].value + "\"");
                else hatch = static_cast<int>(it - std::begin(hatches));
            } else if (t[i].key.empty() && t[i].value == "solid") hatch = 99;
            else error("unexpected \"" + t[i].value + "\"");
        }
        useBrush({*r, *g, *b}, hatch);
    }

    void colorStatement(const std::vector<Token>& t)
    {
        if (!expect(t, 4, "color r g b"))
            return;
        auto r = color(t[1]), g = color(t[2]), b = color(t[3]);
        if (r && g && b)
            useTextColor({*r, *g, *b});
        noMore(t, 4);
    }

    bool box4(const std::vector<Token>& t, std::size_t from, int out[4])
    {
        for (int k = 0; k < 4; ++k) {
            auto v = coord(t[from + k]);
            if (!v)
                return false;
            out[k] = *v;
        }
        return true;
    }

    void textStatement(const std::vector<Token>& t, bool screen)
    {
        if (!expect(t, 6, "text x1 y1 x2 y2 \"<text>\"") || !t[5].quoted) {
            if (t.size() >= 6) error("the text in double quotes");
            return;
        }
        int b[4];
        if (!box4(t, 1, b))
            return;
        const RWCString s = ansi(t[5].value);
        if (screen) {
            if (font_.face.isNull()) useFont(kBodyFont);
            CGraphicsData g;
            g.setScreenText(b[0], b[1], b[2], b[3], s);
            page_.graphics.push_back(g);
        } else {
            drawText(b[0], b[1], b[2], b[3], s);
        }
        noMore(t, 6);
    }

    void idtextStatement(const std::vector<Token>& t)
    {
        if (!expect(t, 6, "idtext x1 y1 x2 y2 <1-4>"))
            return;
        int b[4];
        if (!box4(t, 1, b))
            return;
        auto n = number(t[5], "text number 1-4");
        if (!n)
            return;
        if (*n < 1 || *n > 4)
            error("idtext number must be 1-4");
        CGraphicsData g;
        g.setIdText(b[0], b[1], b[2], b[3], *n);
        page_.graphics.push_back(g);
        noMore(t, 6);
    }

    void shapeStatement(const std::vector<Token>& t)
    {
        const std::string& kw = t[0].value;
        const bool round = kw == "roundrect";
        if (!expect(t, round ? 7 : 5, round ? "roundrect x1 y1 x2 y2 cw ch" : "line|rect|ellipse x1 y1 x2 y2"))
            return;
        int b[4];
        if (!box4(t, 1, b))
            return;
        if (penColor_.r < 0)
            usePen(kBlack, 0, 1);
        CGraphicsData g;
        if (kw == "line") g.setLine(b[0], b[1], b[2], b[3]);
        else if (kw == "rect") g.setRectangle(b[0], b[1], b[2], b[3]);
        else if (kw == "ellipse") g.setEllipse(b[0], b[1], b[2], b[3]);
        else {
            auto cw = number(t[5], "corner width"), ch = number(t[6], "corner height");
            if (!cw || !ch)
                return;
            g.setRoundRectangle(b[0], b[1], b[2], b[3], *cw, *ch);
        }
        page_.graphics.push_back(g);
        noMore(t, round ? 7 : 5);
    }

    void circleStatement(const std::vector<Token>& t)
    {
        if (!expect(t, 4, "circle x y r"))
            return;
        auto x = coord(t[1]), y = coord(t[2]), r = number(t[3], "radius");
        if (!x || !y || !r)
            return;
        CGraphicsData g;
        g.setCircle(*x, *y, *r);
        page_.graphics.push_back(g);
        noMore(t, 4);
    }

    // field <nr> <type> x y [x2 y2] ...
    void fieldStatement(const std::vector<Token>& t)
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

    void columnsStatement(const std::vector<Token>& t)
    {
        for (std::size_t i = 1; i < t.size(); ++i) {
            auto v = parseInt(t[i].value);
            if (t[i].key.empty() || t[i].quoted || !v) {
                error("columns: name=<x> expected");
                continue;
            }
            columns_[t[i].key] = *v;
        }
    }

    void pitchStatement(const std::vector<Token>& t)
    {
        if (!expect(t, 2, "pitch <units>"))
            return;
        if (auto v = number(t[1], "pitch"); v && *v > 0)
            pitch_ = *v;
        noMore(t, 2);
    }

    void atStatement(const std::vector<Token>& t)
    {
        if (!expect(t, 3, "at x y"))
            return;
        auto x = coord(t[1]), y = coord(t[2]);
        if (x && y)
            x_ = *x, y_ = *y;
        noMore(t, 3);
    }

    void skipStatement(const std::vector<Token>& t)
    {
        int n = 1;
        if (t.size() > 1)
            if (auto v = number(t[1], "row count")) n = *v;
        y_ += n * pitch_;
        noMore(t, 2);
    }

    void gapStatement(const std::vector<Token>& t)
    {
        if (!expect(t, 2, "gap <units>"))
            return;
        if (auto v = number(t[1], "units"))
            y_ += *v;
        noMore(t, 2);
    }

    void titleStatement(const std::vector<Token>& t)
    {
        if (!expect(t, 3, "title \"<code>\" \"<title>\" [right=\"…\"] [page=\"…\"]") || !t[1].quoted || !t[2].quoted) {
            if (t.size() >= 3) error("title: code and title in double quotes");
            return;
        }
        RWCString right, pageText;
        for (std::size_t i = 3; i < t.size(); ++i) {
            if (t[i].key == "right") right = ansi(t[i].value);
            else if (t[i].key == "page") pageText = ansi(t[i].value);
            else error("unexpected \"" + t[i].value + "\"");
        }
        const int lx = columns_["label"];
        useFont({"Arial", 240, 700, 0, 0});
        drawText(lx, y_, lx + 380, y_ + 80, ansi(t[1].value));
        useFont({"Arial", 120, 700, 0, 0});
        drawText(lx + 400, y_ + 20, kRightMargin - 420, y_ + 80, ansi(t[2].value));
        useFont(kBodyFont);
        if (!right.isNull())
            drawText(kRightMargin - 400, y_ + 4, kRightMargin, y_ + 38, right);
        if (!pageText.isNull())
            drawText(kRightMargin - 400, y_ + 42, kRightMargin, y_ + 76, pageText);
        drawLine(lx, y_ + 92, kRightMargin, y_ + 92);
        y_ += 120;
    }

    void sectionStatement(const std::vector<Token>& t)
    {
        if (!expect(t, 2, "section \"<heading>\"") || !t[1].quoted) {
            if (t.size() >= 2) error("section: the heading in double quotes");
            return;
        }
        const int lx = columns_["label"];
        y_ += 6;
        const Rgb pen = penColor_;
        const int style = penStyle_, width = penWidth_;
        usePen(kTint, 0, 1);
        useBrush(kTint, 99);
        CGraphicsData bar;
        bar.setRectangle(lx - 10, y_, kRightMargin, y_ + kLineHeight + 8);
        page_.graphics.push_back(bar);
        usePen(pen.r < 0 ? kBlack : pen, pen.r < 0 ? 0 : style, pen.r < 0 ? 1 : width);
        useFont(kBoldFont);
        drawText(lx, y_ + 6, kRightMargin - 10, y_ + kLineHeight + 6, ansi(t[1].value));
        useFont(kBodyFont);
        y_ += kLineHeight + 8 + 12;
        noMore(t, 2);
    }

    // head name=001 number=002 [year=004] [attachment=005] [own=899]: the taxpayer block as framed cells.
    void headStatement(const std::vector<Token>& t)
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
            if (p->len)
                f.length = p->len, f.show = std::min(p->len, p->width / kCharWidth - 2);
            else
                f.show = p->width / kCharWidth - 2;
            cell(f, RWCString(p->label), x, p->width, height);
            x += p->width;
        }
        y_ += height + 20;
    }

    void cell(FieldSpec& f, const RWCString& label, int x, int width, int height)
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
    void strikeStatement(const std::vector<Token>& t)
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

    // table first= step= count= [pitch=] [numbers]; col +<offset> <type> <width> "<heading>"; end
    void tableStatement(const std::vector<Token>& t)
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

    void colStatement(const std::vector<Token>& t)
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

    void endStatement()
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

    void layoutTable()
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
        const int bottom = y_ + tableCount_ * tablePitch_;
        for (int r = 0; r <= tableCount_; ++r)
            drawLine(lx, top + r * tablePitch_ - 2, right, top + r * tablePitch_ - 2);
        for (std::size_t i = 0; i <= xs.size(); ++i) {
            const int vx = i < xs.size() ? xs[i] : right;
            drawLine(vx, top - 2, vx, bottom - 2);
        }
        y_ = bottom + 12;
    }

    void boxesStatement(const std::vector<Token>& t)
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

    void cellStatement(const std::vector<Token>& t)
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
        if (!fieldTail(t, 4, f))
            return;
        const int width = f.width ? *f.width : 300;
        f.width.reset();
        if (f.show < 0 && f.type->growth != Growth::box && f.type->flag != BUTTON_FIELD)
            f.show = std::min(f.type->show, std::max(1, (width - 16) / kCharWidth - 1));
        cell(f, ansi(t[3].value), boxesX_, width, boxesHeight_);
        boxesX_ += width;
    }

    void boxStatement()
    {
        if (boxDepth_++ == 0) {
            boxTop_ = y_;
            boxFile_ = cur_->file;
            boxLine_ = cur_->line;
        }
        y_ += 8;
    }

    void endboxStatement()
    {
        if (boxDepth_ == 0) {
            error("endbox without box");
            return;
        }
        if (--boxDepth_ == 0) {
            drawFrame(columns_["label"] - 20, boxTop_ - 4, kRightMargin + 10, y_ + 4);
            y_ += 16;
        }
    }

    // link <nr> "<text>" [col=] [same]: a locked go-to text field of length 0.
    void linkStatement(const std::vector<Token>& t)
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

    void buttonStatement(const std::vector<Token>& t)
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

    void picbuttonStatement(const std::vector<Token>& t)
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

    void pictureStatement(const std::vector<Token>& t)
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

    void dataStatement(const std::vector<Token>& t)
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
    void layoutDataPage()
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

    // ------------------------------------------------------------ page checks

    void checkGeometry()
    {
        auto outside = [](int x, int y) { return x < 0 || y < 0 || x > kSheetWidth || y > kSheetHeight; };
        for (const CGraphicsData& g : page_.graphics) {
            const int k = g.getType();
            if (k == CGraphicsData::HEADER || k == CGraphicsData::FONT || k == CGraphicsData::PEN ||
                k == CGraphicsData::BRUSH || k == CGraphicsData::TEXTCOLOR || k == CGraphicsData::BACKGROUNDCOLOR)
                continue;
            bool out = outside(g.getX1(), g.getY1()) || outside(g.getX2(), g.getY2());
            if (k == CGraphicsData::CIRCLE)
                out = outside(g.getX1() - g.getRadius(), g.getY1() - g.getRadius()) ||
                      outside(g.getX1() + g.getRadius(), g.getY1() + g.getRadius());
            if (out) {
                errorAt(fileName_, 0, "drawing outside the sheet at " + std::to_string(g.getX1()) + "," + std::to_string(g.getY1()));
                break; // one is enough to point at the layout
            }
        }
        for (const CompiledField& f : page_.fields) {
            const Rect r = effectiveRect(f.record);
            if (outside(r.x1, r.y1) || outside(r.x2, r.y2))
                errorAt(f.file, f.line, "field " + std::to_string(f.record.controlNo) + " lies outside the sheet");
        }
        // Fields that overlap on screen or on paper at the default font.
        for (std::size_t i = 0; i < page_.fields.size(); ++i) {
            const CompiledField& a = page_.fields[i];
            if ((a.record.flags & NO_DISPLAY) || a.overlay)
                continue;
            const Rect ra = effectiveRect(a.record);
            for (std::size_t j = i + 1; j < page_.fields.size(); ++j) {
                const CompiledField& b = page_.fields[j];
                if ((b.record.flags & NO_DISPLAY) || b.overlay)
                    continue;
                const bool separateMedia = ((a.record.flags & SCREEN_DISPLAY) && (b.record.flags & PRINTER_DISPLAY)) ||
                                           ((a.record.flags & PRINTER_DISPLAY) && (b.record.flags & SCREEN_DISPLAY));
                if (separateMedia)
                    continue;
                const Rect rb = effectiveRect(b.record);
                if (ra.x1 < rb.x2 && rb.x1 < ra.x2 && ra.y1 < rb.y2 && rb.y1 < ra.y2)
                    errorAt(b.file, b.line, "field " + std::to_string(b.record.controlNo) + " overlaps field " +
                                                std::to_string(a.record.controlNo));
            }
        }
    }

    const PageContext& ctx_;
    CompiledPage& page_;
    std::vector<SourceError>& errors_;
    const SourceLine* cur_ = nullptr;

    bool sawPage_ = false;
    bool dataPage_ = false;
    std::map<std::string, int> columns_;
    int pitch_ = 40;
    int x_ = 150;
    int y_ = 100;
    std::set<int> usedNumbers_;

    Font font_;
    Rgb textColor_, penColor_, brushColor_;
    int penStyle_ = -1, penWidth_ = -1, brushHatch_ = -1;

    bool inTable_ = false;
    int tableFirst_ = -1, tableStep_ = 1, tableCount_ = 0, tablePitch_ = 40;
    bool tableNumbers_ = false;
    std::vector<TableColumn> tableColumns_;
    std::string tableFile_;
    int tableLine_ = 0;

    bool inBoxes_ = false;
    int boxesHeight_ = 80, boxesX_ = 0;

    int boxDepth_ = 0, boxTop_ = 0;
    std::string boxFile_;
    int boxLine_ = 0;

    std::vector<DataEntry> dataEntries_;
};

// Splits a source into lines, expanding include statements (nested includes are expanded too).
bool expandLines(const std::string& source, const std::string& fileName, const fs::path& includeDir,
                 std::vector<SourceLine>& out, std::vector<SourceError>& errors, int depth)
{
    if (depth > 8) {
        errors.push_back({fileName, 0, "includes nested too deeply"});
        return false;
    }
    std::istringstream in(source);
    std::string line;
    int number = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<Token> t;
        std::string err;
        if (tokenize(line, t, err) && !t.empty() && !t[0].quoted && t[0].key.empty() && t[0].value == "include") {
            if (t.size() < 2 || !t[1].quoted) {
                errors.push_back({fileName, number, "include \"<file>\" name=value … expected"});
                ok = false;
                continue;
            }
            const fs::path incPath = includeDir / t[1].value;
            std::ifstream f(incPath, std::ios::binary);
            if (!f) {
                errors.push_back({fileName, number, "include file \"" + t[1].value + "\" not found"});
                ok = false;
                continue;
            }
            std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            for (std::size_t k = 2; k < t.size(); ++k) {
                if (t[k].key.empty()) {
                    errors.push_back({fileName, number, "include: name=value expected"});
                    ok = false;
                    continue;
                }
                const std::string pattern = "${" + t[k].key + "}";
                for (std::size_t p = text.find(pattern); p != std::string::npos; p = text.find(pattern, p + t[k].value.size()))
                    text.replace(p, pattern.size(), t[k].value);
            }
            if (text.find("${") != std::string::npos) {
                errors.push_back({fileName, number, "include \"" + t[1].value + "\": a ${name} is not given"});
                ok = false;
            }
            ok = expandLines(text, incPath.string(), includeDir, out, errors, depth + 1) && ok;
            continue;
        }
        out.push_back({line, fileName, number});
    }
    return ok;
}

bool writeAll(const fs::path& path, const std::string& bytes)
{
    kit::BinFile f;
    if (!f.open(RWCString(path.string()), "wb"))
        return false;
    const bool ok = f.writeBytes(bytes.data(), bytes.size());
    return f.close() && ok;
}

} // namespace

Rect effectiveRect(const CControlData& c)
{
    const std::uint32_t type = c.type();
    const TypeInfo* t = typeOf(type);
    const int width = (c.showLength + 1) * kCharWidth;
    if (t && t->growth == Growth::right)
        return {c.x1, c.y1, c.x1 + width, c.y1 + kLineHeight};
    if (t && t->growth == Growth::left)
        return {c.x2 - width, c.y1, c.x2, c.y1 + kLineHeight};
    return {c.x1, c.y1, c.x2, c.y2};
}

RWCString helpKey(const RWCString& formCode, int pageNumber, int fieldNo)
{
    return RWCString("P_") + formCode + "_" + std::to_string(pageNumber).c_str() + "_" + std::to_string(fieldNo).c_str();
}

bool compilePage(const std::string& source, const std::string& fileName, const PageContext& context,
                 CompiledPage& page, std::vector<SourceError>& errors)
{
    const std::size_t before = errors.size();
    std::vector<SourceLine> lines;
    expandLines(source, fileName, context.includeDir, lines, errors, 0);
    Compiler c(context, page, errors);
    c.fileName_ = fileName;
    c.run(lines);
    return errors.size() == before;
}

int runPages(const fs::path& formsDir, const fs::path& outDir, std::ostream& err)
{
    std::vector<SourceError> errors;
    struct Source {
        fs::path path;
        int pageId;
        int formNo;
        RWCString code;
    };
    std::map<int, std::vector<Source>> forms; // form number -> its pages
    std::error_code ec;
    if (!fs::is_directory(formsDir, ec)) {
        err << formsDir.string() << ":0: no such folder\n";
        return 1;
    }
    for (const auto& dir : fs::directory_iterator(formsDir)) {
        if (!dir.is_directory())
            continue;
        const std::string name = dir.path().filename().string();
        if (name == "include")
            continue;
        const std::size_t dash = name.find('-');
        auto formNo = dash == std::string::npos ? std::nullopt : parseInt(name.substr(0, dash));
        if (!formNo) {
            errors.push_back({dir.path().string(), 0, "form folder must be named <form number>-<code>"});
            continue;
        }
        const std::string code = name.substr(dash + 1);
        const char* catalogueCode = _formNoToString(&*formNo);
        if (*catalogueCode && code != catalogueCode) {
            errors.push_back({dir.path().string(), 0, "form " + std::to_string(*formNo) + " has the code \"" +
                                                         catalogueCode + "\", not \"" + code + "\""});
            continue;
        }
        for (const auto& file : fs::directory_iterator(dir.path())) {
            if (file.path().extension() != ".page")
                continue;
            auto id = parseInt(file.path().stem().string());
            if (!id) {
                errors.push_back({file.path().string(), 0, "a page source is named <page id>.page"});
                continue;
            }
            forms[*formNo].push_back({file.path(), *id, *formNo, RWCString(catalogueCode)});
        }
    }

    struct HelpLine {
        int pageId;
        RWCString key;
        RWCString text;
    };
    std::vector<HelpLine> help;
    std::vector<std::pair<fs::path, CompiledPage>> pages;
    for (auto& [formNo, list] : forms) {
        std::sort(list.begin(), list.end(), [](const Source& a, const Source& b) { return a.pageId < b.pageId; });
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Source& s = list[i];
            std::ifstream in(s.path, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            PageContext ctx;
            ctx.formNo = formNo;
            ctx.formCode = s.code;
            ctx.pageNumber = static_cast<int>(i) + 1;
            ctx.pageCount = static_cast<int>(list.size());
            ctx.includeDir = formsDir / "include";
            CompiledPage page;
            if (!compilePage(text, s.path.string(), ctx, page, errors))
                continue;
            if (page.pageId != s.pageId) {
                errors.push_back({s.path.string(), 0, "the file name must be the page id " + std::to_string(page.pageId)});
                continue;
            }
            for (const CompiledField& f : page.fields)
                if (!f.help.isNull())
                    help.push_back({page.pageId, helpKey(s.code, ctx.pageNumber, f.record.controlNo), f.help});
            pages.emplace_back(s.path, std::move(page));
        }
    }

    for (const SourceError& e : errors)
        err << e.file << ":" << e.line << ": " << e.message << "\n";
    if (!errors.empty())
        return 1;

    fs::create_directories(outDir, ec);
    for (const auto& [path, page] : pages) {
        std::vector<CControlData> controls;
        for (const CompiledField& f : page.fields)
            controls.push_back(f.record);
        const fs::path ctl = outDir / makeDefinitionFileName(0, page.pageId).str();
        const fs::path gra = outDir / makeDefinitionFileName(1, page.pageId).str();
        if (!writeControlFile(RWCString(ctl.string()), controls)) {
            err << ctl.string() << ":0: cannot write\n";
            return 1;
        }
        if (page.graphics.empty()) {
            fs::remove(gra, ec);
        } else if (!writeGraphicsFile(RWCString(gra.string()), page.graphics)) {
            err << gra.string() << ":0: cannot write\n";
            return 1;
        }
    }

    // textinfo.txt: in the OEM code page the program reads it back with, CRLF lines.
    std::stable_sort(help.begin(), help.end(), [](const HelpLine& a, const HelpLine& b) { return a.pageId < b.pageId; });
    std::string bytes;
    for (const HelpLine& h : help) {
        const RWCString line = kit::ansiToOem(h.key + " = \"" + h.text + "\"");
        bytes += line.str();
        bytes += "\r\n";
    }
    const fs::path info = outDir / "textinfo.txt";
    if (!writeAll(info, bytes)) {
        err << info.string() << ":0: cannot write\n";
        return 1;
    }
    return 0;
}

} // namespace vtdata
