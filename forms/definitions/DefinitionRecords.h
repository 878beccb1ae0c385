#pragma once
// The records of a page's definition files: CControlData (one field control of "<page id>.ctl") and
// CGraphicsData (one drawing instruction of "<page id>.gra"). Coordinates are design units.

#include "kit/tools/RWCString.h"

#include <cstdint>

// Control types: flags & CONTROL_TYPE_MASK.
inline constexpr std::uint32_t CONTROL_TYPE_MASK = 0xF80060FFu;
inline constexpr std::uint32_t TEXT_FIELD = 0x00000001u;
inline constexpr std::uint32_t DOUBLE_FIELD = 0x00000002u;
inline constexpr std::uint32_t FLOAT_FIELD = 0x00000004u;
inline constexpr std::uint32_t LONG_FIELD = 0x00000008u;
inline constexpr std::uint32_t MEMO_FIELD = 0x00000010u;
inline constexpr std::uint32_t CHECK_BOX = 0x00000020u;
inline constexpr std::uint32_t PATH_FIELD = 0x00000040u;
inline constexpr std::uint32_t TABLE_FIELD = 0x00000080u;
inline constexpr std::uint32_t BITMAPBUTTON_FIELD = 0x00002000u;
inline constexpr std::uint32_t GRAPHICS_FIELD = 0x00004000u;
inline constexpr std::uint32_t SINGLE_FIELD = 0x08000000u;
inline constexpr std::uint32_t DATE_FIELD = 0x10000000u;
inline constexpr std::uint32_t COMBOBOX_FIELD = 0x20000000u;
inline constexpr std::uint32_t BUTTON_FIELD = 0x40000000u;
inline constexpr std::uint32_t COMBOBOXFULL_FIELD = 0x80000000u;

// Option bits.
inline constexpr std::uint32_t NO_ZERO_PRINT = 0x01000000u;
inline constexpr std::uint32_t DEFAULT_FILTER = 0x00040000u;
inline constexpr std::uint32_t TAB_MARK = 0x00080000u;
inline constexpr std::uint32_t NO_DISPLAY = 0x00200000u;
inline constexpr std::uint32_t SCREEN_DISPLAY = 0x00400000u;
inline constexpr std::uint32_t PRINTER_DISPLAY = 0x00008000u;
inline constexpr std::uint32_t FIELD_PRINT_MODE = 0x00020000u;
inline constexpr std::uint32_t HYPERLINK_FIELD = 0x02000000u;
inline constexpr std::uint32_t BITMAP_FIELD = 0x00001000u;
inline constexpr std::uint32_t LONG_DATE = 0x00800000u;
inline constexpr std::uint32_t OPTION_1 = 0x00000100u;
inline constexpr std::uint32_t FORCE_DECIMALS = 0x04000000u;
// On a text field the decimals bit marks a masked field: its text is a secret the page keeps outside
// the field values (never saved, printed or exported) and the window shows only stars.
inline constexpr std::uint32_t MASKED_TEXT = FORCE_DECIMALS;
// Bits a definition never sets: the form model uses them as state bits of a value.
inline constexpr std::uint32_t VALUE_STATE_BITS = 0x00000200u | 0x00000400u | 0x00000800u | 0x00010000u | 0x00100000u;

// The numbers a control (and so the field of a page that holds its value) can have.
inline constexpr std::int32_t kLowestFieldNo = 0;
inline constexpr std::int32_t kHighestFieldNo = 999;
// Page ids are form number * 1000 + 5 * page index, and a form number is below 1000.
inline constexpr std::int32_t kHighestPageId = 999999;
// The most characters a field holds (a memo's text) and the most a page shows in one field's box.
inline constexpr std::int32_t kLongestField = 32000;
inline constexpr std::int32_t kLongestShown = 1000;

// The type letter of a control type ("X" for TEXT_FIELD ...); 0 for a value outside the table.
char controlTypeLetter(std::uint32_t type);

// The edit mask of a numeric field of that length (the live control's number picture); empty for
// other types. The length counts the mask's every character: a leading minus and the decimals too.
RWCString numericInputMask(std::uint32_t flags, std::int32_t length);
// The digits a numeric field takes before the decimal point (those of its mask); 0 for other types.
int numericIntegerDigits(std::uint32_t flags, std::int32_t length);

class CControlData {
public:
    CControlData() = default;

    void assign(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t flags,
                const RWCString& text, std::int32_t enabled, std::int32_t length, std::int32_t showLength,
                std::int32_t controlNo);
    RWCString getText() const { return text; }
    std::uint32_t type() const { return flags & CONTROL_TYPE_MASK; }

    // Coordinates times the factors, truncated toward zero.
    void scale(float xFactor, float yFactor);
    // Coordinates plus the offsets, truncated toward zero.
    void offset(float dx, float dy);

    // "@,<nr>,<type and option letters>,<"text">,<1|0>,<length>,<show length>,,"
    RWCString toCodeText() const;

    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    std::uint32_t flags = 0;
    RWCString text;
    std::int32_t enabled = 1;
    std::int32_t length = 0;
    std::int32_t showLength = 0;
    std::int32_t controlNo = 0;
};

class CGraphicsData {
public:
    enum Kind {
        HEADER = 1,
        BACKGROUNDCOLOR = 4,
        PEN = 8,
        BRUSH = 16,
        TEXTCOLOR = 32,
        FONT = 64,
        TEXT = 128,
        IDTEXT = 256,
        LINE = 512,
        RECTANGLE = 1024,
        ROUNDRECTANGLE = 2048,
        CIRCLE = 4096,
        ELLIPSE = 8192,
        SCREENTEXT = 16384,
    };

    explicit CGraphicsData(int kind = 0) : kind_(kind) {}

    void setHeader(std::int32_t pageNo, const RWCString& caption);
    void setBackgroundColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void setPen(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::int32_t style, std::int32_t width);
    void setBrush(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::int32_t hatch);
    void setTextColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void setIdText(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t textNo);
    void setLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    void setRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    void setRoundRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                           std::int32_t cornerWidth, std::int32_t cornerHeight);
    void setCircle(std::int32_t x, std::int32_t y, std::int32_t radius);
    void setEllipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    void setFont(const RWCString& faceName, std::int32_t width, std::int32_t height, std::int32_t weight,
                 std::int32_t style, std::int32_t escapement);
    void setTextItem(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const RWCString& text);
    void setScreenText(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const RWCString& text);

    int getType() const { return kind_; }
    // Changes only the kind; values already held stay.
    void setType(int kind) { kind_ = kind; }

    // Single values: a getter gives 0 or the empty text and a setter does nothing when the kind has
    // no such value.
    std::int32_t getPageNo() const;
    void setPageNo(std::int32_t v);
    RWCString getCaption() const;
    void setCaption(const RWCString& v);
    std::uint8_t getRed() const;
    std::uint8_t getGreen() const;
    std::uint8_t getBlue() const;
    void setRed(std::uint8_t v);
    void setGreen(std::uint8_t v);
    void setBlue(std::uint8_t v);
    std::int32_t getStyle() const;
    void setStyle(std::int32_t v);
    std::int32_t getWidth() const;
    void setWidth(std::int32_t v);
    std::int32_t getHeight() const;
    void setHeight(std::int32_t v);
    std::int32_t getHatch() const;
    void setHatch(std::int32_t v);
    RWCString getFaceName() const;
    void setFaceName(const RWCString& v);
    std::int32_t getWeight() const;
    void setWeight(std::int32_t v);
    std::int32_t getEscapement() const;
    void setEscapement(std::int32_t v);
    std::int32_t getX1() const;
    std::int32_t getY1() const;
    void setX1(std::int32_t v);
    void setY1(std::int32_t v);
    std::int32_t getX2() const;
    std::int32_t getY2() const;
    void setX2(std::int32_t v);
    void setY2(std::int32_t v);
    std::int32_t getRadius() const;
    void setRadius(std::int32_t v);
    RWCString getText() const;
    void setText(const RWCString& v);
    std::int32_t getTextNo() const;
    void setTextNo(std::int32_t v);

    // Coordinates only (a circle's radius follows the x factor); truncated toward zero.
    void scale(float xFactor, float yFactor);
    // Moves x1/x2 and y1/y2 (a circle's centre); truncated toward zero.
    void offset(float dx, float dy);

private:
    bool hasColor() const;
    bool hasBox() const;   // x1, y1, x2, y2
    bool hasPoint() const; // x1, y1 (the box kinds and a circle's centre)

    int kind_ = 0;
    std::uint8_t rgb_[3] = {0, 0, 0};
    // Slots: box kinds x1, y1, x2, y2 in 0-3, their extra value in 4-5; a circle x, y, radius in 0-2;
    // HEADER page number, PEN style and width, BRUSH hatch and FONT width ... escapement from 0.
    std::int32_t v_[6] = {0, 0, 0, 0, 0, 0};
    RWCString text_; // caption, face name or text
};

// "<page id>.ctl" (kind 0), ".gra" (1), ".rgb" (2); the bare number for other kinds.
RWCString makeDefinitionFileName(int kind, int pageId);
