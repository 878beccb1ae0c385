#include "tools/vtctrlh/ControlIdHeader.h"

#include "core/DateUtil.h"
#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "kit/gui/Display.h"

#include <algorithm>
#include <string>
#include <utility>

using kit::gui::Rect;
using kit::gui::Size;

namespace {

struct Letter {
    std::uint32_t bit;
    char letter;
};
constexpr Letter TypeLetters[] = {
    {TEXT_FIELD, 'X'},        {DOUBLE_FIELD, 'D'},    {FLOAT_FIELD, 'F'},  {LONG_FIELD, 'L'},  {MEMO_FIELD, 'M'},
    {CHECK_BOX, 'C'},         {PATH_FIELD, 'P'},      {TABLE_FIELD, 'T'},  {BITMAPBUTTON_FIELD, 'I'},
    {GRAPHICS_FIELD, 'G'},    {SINGLE_FIELD, 'S'},    {DATE_FIELD, 'A'},   {COMBOBOX_FIELD, 'O'},
    {BUTTON_FIELD, 'B'},      {COMBOBOXFULL_FIELD, 'E'},
};
constexpr Letter OptionLetters[] = {
    {NO_ZERO_PRINT, 'Z'},  {DEFAULT_FILTER, 'F'},  {TAB_MARK, 'T'},         {NO_DISPLAY, 'N'},
    {SCREEN_DISPLAY, 'S'}, {PRINTER_DISPLAY, 'P'}, {FIELD_PRINT_MODE, 'R'}, {HYPERLINK_FIELD, 'H'},
    {BITMAP_FIELD, 'B'},   {LONG_DATE, 'L'},       {OPTION_1, '1'},         {FORCE_DECIMALS, 'D'},
};

struct Named {
    std::uint32_t bit;
    const char* name;
};
constexpr Named TypeNames[] = {
    {TEXT_FIELD, "TEXT_FIELD"},           {DOUBLE_FIELD, "DOUBLE_FIELD"},       {FLOAT_FIELD, "FLOAT_FIELD"},
    {LONG_FIELD, "LONG_FIELD"},           {MEMO_FIELD, "MEMO_FIELD"},           {CHECK_BOX, "CHECK_BOX"},
    {PATH_FIELD, "PATH_FIELD"},           {TABLE_FIELD, "TABLE_FIELD"},         {BITMAPBUTTON_FIELD, "BITMAPBUTTON_FIELD"},
    {GRAPHICS_FIELD, "GRAPHICS_FIELD"},   {SINGLE_FIELD, "SINGLE_FIELD"},       {DATE_FIELD, "DATE_FIELD"},
    {COMBOBOX_FIELD, "COMBOBOX_FIELD"},   {BUTTON_FIELD, "BUTTON_FIELD"},       {COMBOBOXFULL_FIELD, "COMBOBOXFULL_FIELD"},
};
// In the order the TYPE line names them.
constexpr Named OptionNames[] = {
    {NO_ZERO_PRINT, "NO_ZERO_PRINT"},     {DEFAULT_FILTER, "DEFAULT_FILTER"},   {TAB_MARK, "TAB_MARK"},
    {NO_DISPLAY, "NO_DISPLAY"},           {SCREEN_DISPLAY, "SCREEN_DISPLAY"},   {PRINTER_DISPLAY, "PRINTER_DISPLAY"},
    {FIELD_PRINT_MODE, "FIELD_PRINT_MODE"}, {FORCE_DECIMALS, "FORCE_DECIMALS"}, {HYPERLINK_FIELD, "HYPERLINK_FIELD"},
    {BITMAP_FIELD, "BITMAP_FIELD"},       {LONG_DATE, "LONG_DATE"},             {OPTION_1, "OPTION_1"},
};

// Fields split at commas; after the first each field loses its first character.
std::vector<RWCString> splitCode(const RWCString& code)
{
    std::vector<RWCString> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = code.index(",", start);
        const std::size_t end = comma == RW_NPOS ? code.length() : comma;
        RWCString part = code(start, end - start);
        if (!parts.empty() && !part.isNull())
            part = part(1);
        parts.push_back(part);
        if (comma == RW_NPOS)
            break;
        start = comma + 1;
    }
    return parts;
}

int commaCount(const RWCString& s)
{
    int n = 0;
    for (std::size_t i = 0; i < s.length(); ++i)
        n += s[i] == ',';
    return n;
}

RWCString unquote(const RWCString& t)
{
    if (t.length() >= 2 && t[0] == '"' && t[t.length() - 1] == '"')
        return t(1, t.length() - 2);
    return t;
}

RWCString dec(long v) { return RWCString(std::to_string(v).c_str()); }

bool isTextLike(std::uint32_t t)
{
    return t == TEXT_FIELD || t == MEMO_FIELD || t == CHECK_BOX || t == PATH_FIELD || t == TABLE_FIELD ||
           t == DATE_FIELD || t == COMBOBOX_FIELD || t == COMBOBOXFULL_FIELD || t == BUTTON_FIELD;
}

bool isNumeric(std::uint32_t t)
{
    return t == DOUBLE_FIELD || t == FLOAT_FIELD || t == LONG_FIELD || t == SINGLE_FIELD;
}

bool sameStyle(const CGraphicsData& a, const CGraphicsData& b)
{
    return a.getType() == b.getType() && a.getRed() == b.getRed() && a.getGreen() == b.getGreen() &&
           a.getBlue() == b.getBlue() && a.getStyle() == b.getStyle() && a.getWidth() == b.getWidth() &&
           a.getHeight() == b.getHeight() && a.getHatch() == b.getHatch() && a.getFaceName() == b.getFaceName() &&
           a.getWeight() == b.getWeight() && a.getEscapement() == b.getEscapement();
}

using Lines = std::vector<std::pair<RWCString, RWCString>>;

void writeBlock(std::ostream& out, const RWCString& heading, const Lines& lines)
{
    writeHeaderLine(out, heading);
    std::size_t width = 0;
    for (const auto& l : lines)
        width = std::max(width, l.first.length());
    for (const auto& l : lines) {
        RWCString v = l.second;
        if (v.isNull() || v[v.length() - 1] != ';')
            v += ";";
        writeHeaderLine(out, "    " + padRight(l.first, static_cast<int>(width)) + " = " + v);
    }
    writeHeaderLine(out, "END");
}

RWCString quoted(const RWCString& t) { return "\"" + t + "\""; }

} // namespace

bool parseControlCodeText(CControlData& record, const RWCString& code, const Rect& box, int charWidth, int charHeight,
                          std::vector<int>& numbers)
{
    const int commas = commaCount(code);
    if (commas < 2 || commas > 8)
        return false;
    RWCString padded = code;
    for (int i = commas; i < 8; ++i)
        padded += ", ";
    std::vector<RWCString> f = splitCode(padded);
    if (f.size() != 9 || f[0] != "@")
        return false;
    const int number = stringToLong(f[1]);
    if (std::find(numbers.begin(), numbers.end(), number) != numbers.end())
        return false;
    // Type letter and up to three option letters.
    const RWCString letters = trimRight(f[2]);
    if (letters.isNull() || letters.length() > 4)
        return false;
    std::uint32_t flags = 0;
    bool found = false;
    for (const Letter& l : TypeLetters)
        if (l.letter == letters[0]) {
            flags = l.bit;
            found = true;
        }
    if (!found)
        return false;
    for (std::size_t i = 1; i < letters.length(); ++i) {
        bool option = false;
        for (const Letter& l : OptionLetters)
            if (l.letter == letters[i]) {
                flags |= l.bit;
                option = true;
            }
        if (!option)
            return false;
    }
    const std::uint32_t type = flags & CONTROL_TYPE_MASK;
    const RWCString text = unquote(f[3]);
    int enabled = isBlank(f[4]) ? 1 : (trimRight(f[4]) == "1" ? 1 : 0);
    int showLength = isBlank(f[6]) ? 0 : stringToLong(f[6]);
    int length = isBlank(f[5]) ? showLength : stringToLong(f[5]);
    if (showLength == 0)
        showLength = length;
    int lines = isBlank(f[7]) ? 1 : std::max(1, stringToLong(f[7]));
    // The special cases of the code.
    if (flags & HYPERLINK_FIELD) {
        enabled = 0;
        length = 0;
    } else if (flags & BITMAP_FIELD) {
        enabled = 0;
        length = 0;
    } else if (type == MEMO_FIELD) {
        length *= lines;
    } else if (type == CHECK_BOX) {
        length = lines = showLength = 1;
    }
    if (type == TEXT_FIELD && length == 0 && !(flags & (HYPERLINK_FIELD | BITMAP_FIELD)))
        return false;
    Rect r = box;
    if (isTextLike(type)) {
        r.right = box.left + (showLength + 1) * charWidth;
        r.bottom = box.top + lines * charHeight;
    } else if (isNumeric(type)) {
        r.left = box.right - (showLength + 1) * charWidth;
        r.bottom = box.top + charHeight;
    }
    record.assign(r.left, r.top, r.right, r.bottom, flags, text, enabled, length, showLength, number);
    const int position = isBlank(f[8]) ? 0 : stringToLong(f[8]);
    if (position >= 1 && static_cast<std::size_t>(position) <= numbers.size())
        numbers.insert(numbers.begin() + (position - 1), number);
    else
        numbers.push_back(number);
    return true;
}

bool parseHeaderCode(CGraphicsData& record, const RWCString& code)
{
    if (commaCount(code) != 1)
        return false;
    const auto f = splitCode(code);
    if (f[0] != "£")
        return false;
    record = CGraphicsData(CGraphicsData::HEADER);
    record.setHeader(0, unquote(f[1]));
    return true;
}

bool parseBackgroundColorCode(CGraphicsData& record, const RWCString& code)
{
    if (commaCount(code) != 3)
        return false;
    const auto f = splitCode(code);
    if (f[0] != "$")
        return false;
    record = CGraphicsData(CGraphicsData::BACKGROUNDCOLOR);
    record.setBackgroundColor(static_cast<std::uint8_t>(stringToLong(f[1])), static_cast<std::uint8_t>(stringToLong(f[2])),
                              static_cast<std::uint8_t>(stringToLong(f[3])));
    return true;
}

bool parseIdTextCode(CGraphicsData& record, const RWCString& code, const Rect& box)
{
    if (commaCount(code) != 1)
        return false;
    const auto f = splitCode(code);
    if (f[0] != "¤")
        return false;
    record = CGraphicsData(CGraphicsData::IDTEXT);
    record.setIdText(box.left, box.top, box.right, box.bottom, stringToLong(f[1]));
    return true;
}

bool parseTextCode(CGraphicsData& record, const RWCString& code, const Rect& box)
{
    if (commaCount(code) != 1)
        return false;
    const auto f = splitCode(code);
    if (f[0] != "{")
        return false;
    record = CGraphicsData(CGraphicsData::SCREENTEXT);
    record.setScreenText(box.left, box.top, box.right, box.bottom, unquote(f[1]));
    return true;
}

void setFontFromCode(CGraphicsData& record, const RWCString& code)
{
    const RWCString c = fitWidth(code, 6);
    const RWCString style = c(2, 2);
    const int weight = (style == "RB" || style == "IB") ? 700 : 400;
    const int italic = c[2] == 'I' ? 1 : 0;
    const int size = stringToLong(c(4, 2));
    record.setType(CGraphicsData::FONT);
    record.setFont("Arial", 0, size * 10, weight, italic, 0);
}

void insertControlByNumber(std::vector<CControlData>& controls, const CControlData& record)
{
    auto it = std::find_if(controls.begin(), controls.end(),
                           [&](const CControlData& c) { return c.controlNo > record.controlNo; });
    controls.insert(it, record);
}

void insertGraphicAfterStyle(std::vector<CGraphicsData>& graphics, const CGraphicsData& style,
                             const CGraphicsData& drawing)
{
    for (std::size_t i = graphics.size(); i-- > 0;) {
        const int k = graphics[i].getType();
        if ((k == CGraphicsData::PEN || k == CGraphicsData::BRUSH || k == CGraphicsData::FONT) &&
            sameStyle(graphics[i], style)) {
            graphics.insert(graphics.begin() + static_cast<std::ptrdiff_t>(i) + 1, drawing);
            return;
        }
    }
    graphics.push_back(style);
    graphics.push_back(drawing);
}

void mergeGraphicRecord(std::vector<CGraphicsData>& graphics, const CGraphicsData& record)
{
    const int k = record.getType();
    if (k == CGraphicsData::HEADER || k == CGraphicsData::BACKGROUNDCOLOR)
        for (CGraphicsData& g : graphics)
            if (g.getType() == k) {
                g = record;
                return;
            }
    graphics.push_back(record);
}

namespace {

kit::gui::zFont fontOf(const CGraphicsData& f)
{
    RWCString face = f.getFaceName();
    if (face == "Arial")
        face = "Helv";
    return kit::gui::zFont(face, std::max(1, f.getHeight()), f.getWeight(), f.getStyle() & 3, 0, f.getEscapement(),
                           f.getWidth());
}

} // namespace

Size measureText(const CGraphicsData& font, const RWCString& text)
{
    kit::gui::zBitmapDisplay scratch(8, 8);
    scratch.setFont(fontOf(font));
    const Size s = scratch.textExtent(text);
    return Size{s.width * 2, s.height * 2};
}

Size measureCharacterSize(const CGraphicsData& font)
{
    kit::gui::zBitmapDisplay scratch(8, 8);
    scratch.setFont(fontOf(font));
    const kit::gui::TextMetrics m = scratch.textMetrics();
    return Size{m.averageCharWidth * 2, m.height * 2};
}

int pageNoFromDesignName(const RWCString& name)
{
    if (name.length() < 5)
        return 0;
    return stringToLong(removeSpaces(name.length() >= 6 ? name(4, 2) : name(4, 1)));
}

void writeHeaderLine(std::ostream& out, const RWCString& text)
{
    out.write(text.data(), static_cast<std::streamsize>(text.length()));
    out.put('\n');
    out.flush();
}

void writeHeaderBanner(std::ostream& out, const RWCString& outputFileName, bool guard)
{
    const RWCString rule = "    =================================================";
    const RWCString base = toUpperSwedish(getFileBaseName(outputFileName));
    RWCString ext = getFileExtension(outputFileName);
    if (!ext.isNull() && ext[0] != '.')
        ext = "." + ext;
    const RWCString date = getCurrentDate();
    writeHeaderLine(out, "/*");
    writeHeaderLine(out, rule);
    writeHeaderLine(out, "    = SUBSYSTEM  = Form Engine                      =");
    writeHeaderLine(out, rule);
    writeHeaderLine(out, "    = FILE       = " + padRight(base + ext, 12) + "                     =");
    writeHeaderLine(out, rule);
    writeHeaderLine(out, "    = AUTHOR     = CTL Compiler                     =");
    writeHeaderLine(out, rule);
    writeHeaderLine(out, "    = LOG                                           =");
    writeHeaderLine(out, "    = " + date(0, 4) + " " + date(4, 2) + " " + date(6, 2));
    writeHeaderLine(out, rule);
    writeHeaderLine(out, "    = OVERVIEW                                      =");
    writeHeaderLine(out, "    = Generated header file for control id´s.       =");
    writeHeaderLine(out, rule);
    writeHeaderLine(out, "*/");
    writeHeaderLine(out, "");
    if (guard) {
        writeHeaderLine(out, "#ifndef __" + base + "_CTL");
        writeHeaderLine(out, "#define __" + base + "_CTL");
        writeHeaderLine(out, "");
    }
}

void writeGraphicBlocks(std::ostream& out, const std::vector<CGraphicsData>& graphics)
{
    static const char* penStyles[] = {"Solid", "Dash", "Dot", "DashDot", "DashDotDot", "None", "InsideFrame"};
    static const char* hatches[] = {"HorzHatch", "VertHatch", "UpHatch", "DownHatch", "CrossHatch", "DiagCrossHatch"};
    static const char* weights[] = {"FW_DONTCARE", "FW_THIN",     "FW_EXTRALIGHT", "FW_LIGHT",     "FW_NORMAL",
                                    "FW_MEDIUM",   "FW_SEMIBOLD", "FW_BOLD",       "FW_EXTRABOLD", "FW_HEAVY"};
    for (const CGraphicsData& g : graphics) {
        const auto colours = [&](Lines& l) {
            l.push_back({"COLORRD", dec(g.getRed())});
            l.push_back({"COLORGR", dec(g.getGreen())});
            l.push_back({"COLORBL", dec(g.getBlue())});
        };
        const auto box = [&](Lines& l) {
            l.push_back({"X1", dec(g.getX1())});
            l.push_back({"Y1", dec(g.getY1())});
            l.push_back({"X2", dec(g.getX2())});
            l.push_back({"Y2", dec(g.getY2())});
        };
        Lines l;
        switch (g.getType()) {
        case CGraphicsData::HEADER:
            writeBlock(out, "STRUCT HEADER", {{"PAGENO", dec(g.getPageNo())}, {"CAPTION", quoted(g.getCaption())}});
            break;
        case CGraphicsData::BACKGROUNDCOLOR: colours(l); writeBlock(out, "STRUCT BACKGROUNDCOLOR", l); break;
        case CGraphicsData::TEXTCOLOR: colours(l); writeBlock(out, "STRUCT TEXTCOLOR", l); break;
        case CGraphicsData::PEN: {
            colours(l);
            const int s = g.getStyle();
            l.push_back({"STYLE", s >= 0 && s <= 6 ? RWCString(penStyles[s]) : dec(s)});
            l.push_back({"WIDTH", dec(g.getWidth())});
            writeBlock(out, "STRUCT PEN", l);
            break;
        }
        case CGraphicsData::BRUSH: {
            colours(l);
            const int h = g.getHatch();
            l.push_back({"HATCH", h >= 0 && h <= 5 ? RWCString(hatches[h]) : dec(h)});
            writeBlock(out, "STRUCT PEN", l);
            break;
        }
        case CGraphicsData::LINE: box(l); writeBlock(out, "STRUCT LINE", l); break;
        case CGraphicsData::RECTANGLE: box(l); writeBlock(out, "STRUCT RECTANGLE", l); break;
        case CGraphicsData::ELLIPSE: box(l); writeBlock(out, "STRUCT ELLIPSE", l); break;
        case CGraphicsData::ROUNDRECTANGLE:
            box(l);
            l.push_back({"WIDTH", dec(g.getWidth())});
            l.push_back({"HEIGHT", dec(g.getHeight())});
            writeBlock(out, "STRUCT ROUNDRECTANGLE", l);
            break;
        case CGraphicsData::CIRCLE:
            writeBlock(out, "STRUCT CIRCLE", {{"X1", dec(g.getX1())}, {"Y1", dec(g.getY1())}, {"RADIUS", dec(g.getRadius())}});
            break;
        case CGraphicsData::TEXT:
        case CGraphicsData::SCREENTEXT:
            box(l);
            l.push_back({"TEXTSTRING", quoted(g.getText())});
            writeBlock(out, g.getType() == CGraphicsData::TEXT ? "STRUCT TEXT" : "STRUCT SCREENTEXT", l);
            break;
        case CGraphicsData::IDTEXT:
            box(l);
            l.push_back({"TEXTNO", dec(g.getTextNo())});
            writeBlock(out, "STRUCT IDTEXT", l);
            break;
        case CGraphicsData::FONT: {
            const int w = g.getWeight();
            const int st = g.getStyle();
            l.push_back({"FACENAME", quoted(g.getFaceName())});
            l.push_back({"WIDTH", dec(g.getWidth())});
            l.push_back({"HEIGHT", dec(g.getHeight())});
            l.push_back({"WEIGHT", w >= 0 && w <= 900 && w % 100 == 0 ? RWCString(weights[w / 100]) + ";" : dec(w)});
            l.push_back({"STYLE", st == 1 ? RWCString("FS_ITALIC;") : st == 2 ? RWCString("FS_UNDERLINE;") : dec(st)});
            l.push_back({"ESCAPEMENT", dec(g.getEscapement())});
            writeBlock(out, "STRUCT FONT", l);
            break;
        }
        default: break;
        }
    }
}

void writeControlBlocks(std::ostream& out, const std::vector<CControlData>& controls, const std::vector<int>& numbers)
{
    for (int n : numbers) {
        auto it = std::find_if(controls.begin(), controls.end(), [n](const CControlData& c) { return c.controlNo == n; });
        if (it == controls.end())
            continue;
        const CControlData& c = *it;
        Lines l = {{"X1", dec(c.x1)}, {"Y1", dec(c.y1)}, {"X2", dec(c.x2)}, {"Y2", dec(c.y2)}};
        for (const Named& t : TypeNames)
            if (t.bit == c.type()) {
                RWCString type = t.name;
                for (const Named& o : OptionNames)
                    if (c.flags & o.bit)
                        type += RWCString(" OR ") + o.name;
                l.push_back({"TYPE", type});
            }
        l.push_back({"DEFAULTVALUE", quoted(c.text)});
        if (c.enabled == 1 || c.enabled == 0)
            l.push_back({"ENABLED", c.enabled ? "TRUE" : "FALSE"});
        l.push_back({"LENGTH", dec(c.length)});
        l.push_back({"SHOWLENGTH", dec(c.showLength)});
        l.push_back({"CONTROLNO", dec(c.controlNo)});
        writeBlock(out, "STRUCT CONTROL", l);
    }
}
