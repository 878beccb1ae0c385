#include "forms/definitions/DefinitionRecords.h"

#include "kit/tools/Clamp.h"
#include "kit/tools/NumFormatter.h"

#include <algorithm>

#include <string>

namespace {

struct Letter {
    std::uint32_t bit;
    char letter;
};

constexpr Letter kTypeLetters[] = {
    {TEXT_FIELD, 'X'},        {DOUBLE_FIELD, 'D'},       {FLOAT_FIELD, 'F'},    {LONG_FIELD, 'L'},
    {MEMO_FIELD, 'M'},        {CHECK_BOX, 'C'},          {PATH_FIELD, 'P'},     {TABLE_FIELD, 'T'},
    {BITMAPBUTTON_FIELD, 'I'}, {GRAPHICS_FIELD, 'G'},    {SINGLE_FIELD, 'S'},   {DATE_FIELD, 'A'},
    {COMBOBOX_FIELD, 'O'},    {BUTTON_FIELD, 'B'},       {COMBOBOXFULL_FIELD, 'E'},
};

// In the order the code text lists them.
constexpr Letter kOptionLetters[] = {
    {NO_ZERO_PRINT, 'Z'},   {DEFAULT_FILTER, 'F'},  {TAB_MARK, 'T'},        {NO_DISPLAY, 'N'},
    {SCREEN_DISPLAY, 'S'},  {PRINTER_DISPLAY, 'P'}, {FIELD_PRINT_MODE, 'R'}, {HYPERLINK_FIELD, 'H'},
    {BITMAP_FIELD, 'B'},    {LONG_DATE, 'L'},       {OPTION_1, '1'},         {FORCE_DECIMALS, 'D'},
};

// In float as before, then clamped: a coordinate from a file may scale beyond the int range.
std::int32_t scaled(std::int32_t v, float factor) { return kit::clampToInt(static_cast<double>(static_cast<float>(v) * factor)); }
std::int32_t moved(std::int32_t v, float delta) { return kit::clampToInt(static_cast<double>(static_cast<float>(v) + delta)); }

} // namespace

char controlTypeLetter(std::uint32_t type)
{
    for (const Letter& l : kTypeLetters)
        if (l.bit == type)
            return l.letter;
    return 0;
}

void CControlData::assign(std::int32_t ax1, std::int32_t ay1, std::int32_t ax2, std::int32_t ay2,
                          std::uint32_t aflags, const RWCString& atext, std::int32_t aenabled,
                          std::int32_t alength, std::int32_t ashowLength, std::int32_t acontrolNo)
{
    x1 = ax1;
    y1 = ay1;
    x2 = ax2;
    y2 = ay2;
    flags = aflags;
    text = atext;
    enabled = aenabled;
    length = alength;
    showLength = ashowLength;
    controlNo = acontrolNo;
}

void CControlData::scale(float xFactor, float yFactor)
{
    x1 = scaled(x1, xFactor);
    x2 = scaled(x2, xFactor);
    y1 = scaled(y1, yFactor);
    y2 = scaled(y2, yFactor);
}

void CControlData::offset(float dx, float dy)
{
    x1 = moved(x1, dx);
    x2 = moved(x2, dx);
    y1 = moved(y1, dy);
    y2 = moved(y2, dy);
}

RWCString CControlData::toCodeText() const
{
    RWCString s("@,");
    s += std::to_string(controlNo).c_str();
    s += ',';
    if (char t = controlTypeLetter(type()))
        s += t;
    for (const Letter& l : kOptionLetters)
        if (flags & l.bit)
            s += l.letter;
    s += ',';
    if (!text.isNull())
        s += RWCString("\"") + text + "\"";
    s += ',';
    s += enabled ? "1" : "0";
    s += ',';
    s += std::to_string(length).c_str();
    s += ',';
    s += std::to_string(showLength).c_str();
    s += ",,";
    return s;
}

// ---- CGraphicsData ----

bool CGraphicsData::hasColor() const
{
    return kind_ == BACKGROUNDCOLOR || kind_ == PEN || kind_ == BRUSH || kind_ == TEXTCOLOR;
}

bool CGraphicsData::hasBox() const
{
    switch (kind_) {
    case TEXT: case SCREENTEXT: case IDTEXT: case LINE: case RECTANGLE: case ROUNDRECTANGLE: case ELLIPSE:
        return true;
    default:
        return false;
    }
}

bool CGraphicsData::hasPoint() const { return hasBox() || kind_ == CIRCLE; }

void CGraphicsData::setHeader(std::int32_t pageNo, const RWCString& caption)
{
    kind_ = HEADER;
    v_[0] = pageNo;
    text_ = caption;
}

void CGraphicsData::setBackgroundColor(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    kind_ = BACKGROUNDCOLOR;
    rgb_[0] = r, rgb_[1] = g, rgb_[2] = b;
}

void CGraphicsData::setPen(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::int32_t style, std::int32_t width)
{
    kind_ = PEN;
    rgb_[0] = r, rgb_[1] = g, rgb_[2] = b;
    v_[0] = style;
    v_[1] = width;
}

void CGraphicsData::setBrush(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::int32_t hatch)
{
    kind_ = BRUSH;
    rgb_[0] = r, rgb_[1] = g, rgb_[2] = b;
    v_[0] = hatch;
}

void CGraphicsData::setTextColor(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    kind_ = TEXTCOLOR;
    rgb_[0] = r, rgb_[1] = g, rgb_[2] = b;
}

void CGraphicsData::setIdText(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t textNo)
{
    kind_ = IDTEXT;
    v_[0] = x1, v_[1] = y1, v_[2] = x2, v_[3] = y2;
    v_[4] = textNo;
}

void CGraphicsData::setLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    kind_ = LINE;
    v_[0] = x1, v_[1] = y1, v_[2] = x2, v_[3] = y2;
}

void CGraphicsData::setRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    kind_ = RECTANGLE;
    v_[0] = x1, v_[1] = y1, v_[2] = x2, v_[3] = y2;
}

void CGraphicsData::setRoundRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                      std::int32_t cornerWidth, std::int32_t cornerHeight)
{
    kind_ = ROUNDRECTANGLE;
    v_[0] = x1, v_[1] = y1, v_[2] = x2, v_[3] = y2;
    v_[4] = cornerWidth;
    v_[5] = cornerHeight;
}

void CGraphicsData::setCircle(std::int32_t x, std::int32_t y, std::int32_t radius)
{
    kind_ = CIRCLE;
    v_[0] = x, v_[1] = y, v_[2] = radius;
}

void CGraphicsData::setEllipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    kind_ = ELLIPSE;
    v_[0] = x1, v_[1] = y1, v_[2] = x2, v_[3] = y2;
}

void CGraphicsData::setFont(const RWCString& faceName, std::int32_t width, std::int32_t height,
                            std::int32_t weight, std::int32_t style, std::int32_t escapement)
{
    kind_ = FONT;
    text_ = faceName;
    v_[0] = width, v_[1] = height, v_[2] = weight, v_[3] = style, v_[4] = escapement;
}

void CGraphicsData::setTextItem(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                const RWCString& text)
{
    kind_ = TEXT;
    v_[0] = x1, v_[1] = y1, v_[2] = x2, v_[3] = y2;
    text_ = text;
}

void CGraphicsData::setScreenText(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                  const RWCString& text)
{
    kind_ = SCREENTEXT;
    v_[0] = x1, v_[1] = y1, v_[2] = x2, v_[3] = y2;
    text_ = text;
}

std::int32_t CGraphicsData::getPageNo() const { return kind_ == HEADER ? v_[0] : 0; }
void CGraphicsData::setPageNo(std::int32_t v) { if (kind_ == HEADER) v_[0] = v; }
RWCString CGraphicsData::getCaption() const { return kind_ == HEADER ? text_ : RWCString(); }
void CGraphicsData::setCaption(const RWCString& v) { if (kind_ == HEADER) text_ = v; }

std::uint8_t CGraphicsData::getRed() const { return hasColor() ? rgb_[0] : 0; }
std::uint8_t CGraphicsData::getGreen() const { return hasColor() ? rgb_[1] : 0; }
std::uint8_t CGraphicsData::getBlue() const { return hasColor() ? rgb_[2] : 0; }
void CGraphicsData::setRed(std::uint8_t v) { if (hasColor()) rgb_[0] = v; }
void CGraphicsData::setGreen(std::uint8_t v) { if (hasColor()) rgb_[1] = v; }
void CGraphicsData::setBlue(std::uint8_t v) { if (hasColor()) rgb_[2] = v; }

std::int32_t CGraphicsData::getStyle() const
{
    return kind_ == PEN ? v_[0] : kind_ == FONT ? v_[3] : 0;
}
void CGraphicsData::setStyle(std::int32_t v)
{
    if (kind_ == PEN) v_[0] = v;
    else if (kind_ == FONT) v_[3] = v;
}
std::int32_t CGraphicsData::getWidth() const
{
    return kind_ == PEN ? v_[1] : kind_ == FONT ? v_[0] : kind_ == ROUNDRECTANGLE ? v_[4] : 0;
}
void CGraphicsData::setWidth(std::int32_t v)
{
    if (kind_ == PEN) v_[1] = v;
    else if (kind_ == FONT) v_[0] = v;
    else if (kind_ == ROUNDRECTANGLE) v_[4] = v;
}
std::int32_t CGraphicsData::getHeight() const
{
    return kind_ == FONT ? v_[1] : kind_ == ROUNDRECTANGLE ? v_[5] : 0;
}
void CGraphicsData::setHeight(std::int32_t v)
{
    if (kind_ == FONT) v_[1] = v;
    else if (kind_ == ROUNDRECTANGLE) v_[5] = v;
}
std::int32_t CGraphicsData::getHatch() const { return kind_ == BRUSH ? v_[0] : 0; }
void CGraphicsData::setHatch(std::int32_t v) { if (kind_ == BRUSH) v_[0] = v; }
RWCString CGraphicsData::getFaceName() const { return kind_ == FONT ? text_ : RWCString(); }
void CGraphicsData::setFaceName(const RWCString& v) { if (kind_ == FONT) text_ = v; }
std::int32_t CGraphicsData::getWeight() const { return kind_ == FONT ? v_[2] : 0; }
void CGraphicsData::setWeight(std::int32_t v) { if (kind_ == FONT) v_[2] = v; }
std::int32_t CGraphicsData::getEscapement() const { return kind_ == FONT ? v_[4] : 0; }
void CGraphicsData::setEscapement(std::int32_t v) { if (kind_ == FONT) v_[4] = v; }

std::int32_t CGraphicsData::getX1() const { return hasPoint() ? v_[0] : 0; }
std::int32_t CGraphicsData::getY1() const { return hasPoint() ? v_[1] : 0; }
void CGraphicsData::setX1(std::int32_t v) { if (hasPoint()) v_[0] = v; }
void CGraphicsData::setY1(std::int32_t v) { if (hasPoint()) v_[1] = v; }
std::int32_t CGraphicsData::getX2() const { return hasBox() ? v_[2] : 0; }
std::int32_t CGraphicsData::getY2() const { return hasBox() ? v_[3] : 0; }
void CGraphicsData::setX2(std::int32_t v) { if (hasBox()) v_[2] = v; }
void CGraphicsData::setY2(std::int32_t v) { if (hasBox()) v_[3] = v; }
std::int32_t CGraphicsData::getRadius() const { return kind_ == CIRCLE ? v_[2] : 0; }
void CGraphicsData::setRadius(std::int32_t v) { if (kind_ == CIRCLE) v_[2] = v; }
RWCString CGraphicsData::getText() const
{
    return (kind_ == TEXT || kind_ == SCREENTEXT) ? text_ : RWCString();
}
void CGraphicsData::setText(const RWCString& v) { if (kind_ == TEXT || kind_ == SCREENTEXT) text_ = v; }
std::int32_t CGraphicsData::getTextNo() const { return kind_ == IDTEXT ? v_[4] : 0; }
void CGraphicsData::setTextNo(std::int32_t v) { if (kind_ == IDTEXT) v_[4] = v; }

void CGraphicsData::scale(float xFactor, float yFactor)
{
    if (kind_ == CIRCLE) {
        v_[0] = scaled(v_[0], xFactor);
        v_[1] = scaled(v_[1], yFactor);
        v_[2] = scaled(v_[2], xFactor);
    } else if (hasBox()) {
        v_[0] = scaled(v_[0], xFactor);
        v_[1] = scaled(v_[1], yFactor);
        v_[2] = scaled(v_[2], xFactor);
        v_[3] = scaled(v_[3], yFactor);
    }
}

void CGraphicsData::offset(float dx, float dy)
{
    if (kind_ == CIRCLE) {
        v_[0] = moved(v_[0], dx);
        v_[1] = moved(v_[1], dy);
    } else if (hasBox()) {
        v_[0] = moved(v_[0], dx);
        v_[1] = moved(v_[1], dy);
        v_[2] = moved(v_[2], dx);
        v_[3] = moved(v_[3], dy);
    }
}

RWCString makeDefinitionFileName(int kind, int pageId)
{
    RWCString name(std::to_string(pageId).c_str());
    switch (kind) {
    case 0: return name + ".ctl";
    case 1: return name + ".gra";
    case 2: return name + ".rgb";
    default: return name;
    }
}

RWCString numericInputMask(std::uint32_t flags, std::int32_t length)
{
    const bool f = (flags & FORCE_DECIMALS) != 0;
    auto hashes = [](int n) { return RWCString(static_cast<std::size_t>(std::max(0, n)), '#'); };
    switch (flags & CONTROL_TYPE_MASK) {
    case DOUBLE_FIELD:
        if (length >= 5)
            return "-" + hashes(length - 4) + (f ? ".00" : ".##");
        if (length == 4)
            return f ? "#.00" : "#.##";
        if (length == 3)
            return f ? "#.0" : "#.#";
        return length == 2 ? "##" : "#";
    case FLOAT_FIELD:
        if (length >= 7)
            return "-" + hashes(length - 6) + (f ? ".0000" : ".####");
        if (length == 6)
            return f ? "#.0000" : "#.####";
        if (length == 5)
            return f ? "#.000" : "#.###";
        if (length == 4)
            return f ? "#.00" : "#.##";
        if (length == 3)
            return f ? "#.0" : "#.#";
        return length == 2 ? "##" : "#";
    case SINGLE_FIELD:
        if (length >= 4)
            return "-" + hashes(length - 3) + (f ? ".0" : ".#");
        if (length == 3)
            return f ? "#.0" : "#.#";
        return length == 2 ? "##" : "#";
    case LONG_FIELD: return "-" + hashes(length - 1);
    default: return RWCString();
    }
}

int numericIntegerDigits(std::uint32_t flags, std::int32_t length)
{
    const RWCString mask = numericInputMask(flags, length);
    return mask.isNull() ? 0 : zNumFormatter(mask).integerDigits();
}
