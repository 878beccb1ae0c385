// Drawing a form page: background, drawing instructions, every field by its type, the print stamp,
// and repainting only the fields whose values changed.

#include "forms/window/FormInterior.h"

#include "core/DateUtil.h"
#include "core/FieldText.h"
#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "forms/model/FieldValue.h"
#include "forms/model/Identifiers.h"
#include "forms/window/EmfControl.h"
#include "forms/window/Chart.h"
#include "kit/gui/Controls.h"
#include "kit/gui/PaintClip.h"
#include "kit/gui/PopupMenu.h"
#include "kit/win/Paths.h"
#include "kit/tools/NumFormatter.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace kit::gui;

namespace {

constexpr Color Red = Color::rgb(255, 0, 0);
constexpr Color Blue = Color::rgb(0, 0, 255);
constexpr Color CalculationHelpGreen = Color::rgb(204, 255, 204);

// Expects a type already reduced by the type mask, not raw flags. These four kinds have their
// value read through numberOf as a double, so updateFieldDisplay compares them as numbers rather
// than as texts.
bool isNumeric(std::uint32_t t)
{
    return t == DOUBLE_FIELD || t == FLOAT_FIELD || t == LONG_FIELD || t == SINGLE_FIELD;
}

// The kit font of a graphics FONT record: with a background picture its height is in pixels of the
// display, otherwise in tenths of a point already.
zFont fontOfRecord(const CGraphicsData& g, bool deviceUnits, int ppiY)
{
    // An inch has 720 tenths of a point, so a height of 20 pixels on a display of 96 pixels per
    // inch becomes 20 * 720 / 96 = 150, or 15 points.
    int tenths = g.getHeight();
    if (deviceUnits)
        tenths = ppiY > 0 ? g.getHeight() * 720 / ppiY : g.getHeight();
    int style = 0;
    if (g.getStyle() & 1)
        style |= zFont::Italic;
    if (g.getStyle() & 2)
        style |= zFont::Underline;
    // The sign of the height is dropped and a height of zero becomes 1, so the font gets a
    // positive size whatever the record holds.
    return zFont(g.getFaceName(), std::max(1, std::abs(tenths)), g.getWeight(), style, 0, g.getEscapement(),
                 g.getWidth());
}

} // namespace

// ---------------------------------------------------------------- painting

int CFormInterior::draw(Display& d)
{
    // 1. What is being painted.
    setClipRect(paintClipBox(d));
    const bool printer = d.isPrinter();
    const bool screen = !printer;
    d.setTransparent(true);

    // 2. Background picture.
    if (hasBackground_ && eventsB_ && emf_) {
        // The ready bitmap belongs to the window's own screen. A printer, or a display pushed for
        // a copy, has its own resolution, so there the picture is played again on the display
        // being painted.
        if (screen && backgroundBitmap_ && offscreenDepth_ == 0) {
            const Rect t = emf_->target();
            d.blit(*backgroundBitmap_, Rect{0, 0, t.width(), t.height()}, Point{t.left, t.top});
        } else {
            // The picture must be pointed at this display before it is played, as the display can
            // differ from the one of the last paint.
            emf_->setDisplay(&d);
            emf_->play(printer && !printSwitch_);
        }
    }

    // 3. Drawing instructions.
    if (hasGraphics_ && eventsB_) {
        const Color keepText = d.textColor();
        // The records run in their stored order, and that order matters: pen, brush, colour and
        // font records set a state which holds for the lines and texts after them until the next
        // record of the same kind.
        for (const CGraphicsData& g : graphics_) {
            if (!eventsB_)
                break;
            switch (g.getType()) {
            case CGraphicsData::PEN: d.setPen(Pen{Color::rgb(g.getRed(), g.getGreen(), g.getBlue()), g.getStyle(), g.getWidth()}); break;
            case CGraphicsData::BRUSH: {
                const Color c = Color::rgb(g.getRed(), g.getGreen(), g.getBlue());
                d.setBrush(g.getHatch() == 99 ? Brush::solid(c) : Brush::hatched(c, g.getHatch()));
                break;
            }
            case CGraphicsData::TEXTCOLOR: d.setTextColor(Color::rgb(g.getRed(), g.getGreen(), g.getBlue())); break;
            case CGraphicsData::FONT: d.setFont(fontOfRecord(g, hasBackground_ != 0, d.pixelsPerInchY())); break;
            case CGraphicsData::TEXT:
                // This asks the font now on the display, so it depends on the FONT record before
                // it. Escapement counts tenths of a degree: 900 is a quarter turn, and the two y
                // values are then handed over swapped.
                if (d.font().escapement() == 900)
                    drawTextIn(g.getX1(), g.getY2(), g.getX2(), g.getY1(), g.getText(), 1);
                else
                    drawTextIn(g.getX1(), g.getY1(), g.getX2(), g.getY2(), g.getText(), 0);
                break;
            case CGraphicsData::IDTEXT:
                // Header texts are numbered 1 to 4. Another number, or a header text that is null,
                // draws nothing.
                if (g.getTextNo() >= 1 && g.getTextNo() <= 4 && !headerText(g.getTextNo()).isNull())
                    drawHeaderText(g.getX1(), g.getY1(), g.getX2(), g.getY2(), g.getTextNo(), 0);
                break;
            case CGraphicsData::LINE: drawLine(g.getX1(), g.getY1(), g.getX2(), g.getY2()); break;
            case CGraphicsData::RECTANGLE: drawRectangle(g.getX1(), g.getY1(), g.getX2(), g.getY2()); break;
            case CGraphicsData::ROUNDRECTANGLE:
                drawRoundRect(g.getX1(), g.getY1(), g.getX2(), g.getY2(), g.getWidth(), g.getHeight());
                break;
            case CGraphicsData::CIRCLE: drawCircle(g.getX1(), g.getY1(), g.getRadius()); break;
            case CGraphicsData::ELLIPSE: drawEllipse(g.getX1(), g.getY1(), g.getX2(), g.getY2()); break;
            case CGraphicsData::SCREENTEXT:
                if (screen) {
                    // The colour set by the last TEXTCOLOR record is put back afterwards, because
                    // the texts that follow still rely on it.
                    const Color keep = d.textColor();
                    d.setTextColor(Red);
                    drawTextIn(g.getX1(), g.getY1(), g.getX2(), g.getY2(), g.getText(), 0);
                    d.setTextColor(keep);
                }
                break;
            default: break;
            }
        }
        // The drawing records leave their last colour, pen and brush behind, so these are reset
        // before the fields are drawn.
        d.setTextColor(keepText);
        d.setPen(Pen{});
        d.setBrush(Brush::solid(colors::White));
    }

    // 4. Fields.
    drawFields();
    // 5. The print stamp.
    if (printCaptionPresent_)
        drawPrintCaption();
    // 6. The page box of the control-information mode.
    if (controlInfo_)
        drawPageBox();
    return 1;
}

// Paints on display() and not on a display passed in, so a caller that draws elsewhere must push
// its display first, as copyPageToClipboard does. It prepares brush and font for each record,
// which drawField then takes from the display.
int CFormInterior::drawFields()
{
    // Texts can't be placed before the fonts and their measures exist, so nothing is drawn until
    // then.
    if (!fontsMade_)
        return 1;
    Display& d = display();
    d.setTransparent(true);
    const zFont keepFont = d.font();
    const Brush keepBrush = d.brush();
    d.setFont(fieldFont_);
    const bool screen = !d.isPrinter();
    for (const auto& rp : controls_) {
        if (!eventsA_)
            break;
        const CControlData& r = *rp;
        // The fill is chosen in the order highlight, disabled, white. A disabled field with a
        // highlight thus shows the highlight. NoHighlight has the value of white, so a white
        // highlight counts as none.
        const int highlight = highlightOf(r.controlNo);
        if (highlight != NoHighlight)
            d.setBrush(Brush::solid(Color::fromColorRef(static_cast<std::uint32_t>(highlight))));
        else if (r.enabled == 0)
            d.setBrush(Brush::solid(d.backgroundColor()));
        else
            d.setBrush(Brush::solid(colors::White));
        // On paper a link gets no link font and keeps the normal one, or the button font if it is
        // a button.
        if ((r.flags & HYPERLINK_FIELD) && screen)
            d.setFont(linkFont_);
        else if (r.type() == BUTTON_FIELD)
            d.setFont(buttonFont_);
        drawField(r.x1, r.y1, r.x2, r.y2, r.flags, r.controlNo, r.enabled, r.length, r.showLength,
                  highlight != NoHighlight);
        // The next record sets a font only if it is a link or a button, so the field font has to
        // be back before the loop goes on.
        d.setFont(fieldFont_);
    }
    d.setFont(keepFont);
    d.setBrush(keepBrush);
    d.setPen(Pen{});
    return 1;
}

// Indents the text by half an average character and moves it down by the frame line, so it doesn't
// touch the box. Draws with the font and text colour already on the display.
void CFormInterior::drawLeft(int x1, int y1, const RWCString& text)
{
    if (text.isNull())
        return;
    display().text(x1 + static_cast<int>(baseWidth_ / 2), y1 + FieldFrame, text);
}

// Sets the text so that it ends half an average character before x2. With x2 = 200, an average
// width of 7 and a text 40 wide, it starts at 200 - 3 - 40 = 157. A width passed in must have been
// measured with the font now on the display.
void CFormInterior::drawRight(int x2, int y1, const RWCString& text, int width)
{
    if (text.isNull())
        return;
    Display& d = display();
    if (width < 0)
        width = d.textExtent(text).width;
    d.text(x2 - static_cast<int>(baseWidth_ / 2) - width, y1 + FieldFrame, text);
}

// Erases a part of the page by copying the same part of the background bitmap over it. Without a
// bitmap the area is filled with the current brush, so the result then depends on the brush the
// caller has set.
void CFormInterior::restoreBackground(const Rect& r)
{
    Display& d = display();
    if (hasBackground_ && backgroundBitmap_ && emf_) {
        const Rect t = emf_->target();
        // The bitmap starts at the picture's own corner, not the page's. With the picture placed
        // at x = 10, a field at x = 50 is copied from x = 40 of the bitmap.
        d.blit(*backgroundBitmap_, Rect{r.left - t.left, r.top - t.top, r.right - t.left, r.bottom - t.top},
               Point{r.left, r.top});
    } else {
        d.fillRect(r, d.brush());
    }
}

// Decides whether the field shows, then sets its colour, paints its ground and finally its value.
// The brush must already hold the highlight or disabled colour, since the highlighted and disabled
// cases fill with it.
void CFormInterior::drawField(int x1, int y1, int x2, int y2, std::uint32_t flags, int fieldNo, int enabled,
                              int length, int showLength, bool highlighted)
{
    (void)showLength;
    Display& d = display();
    // The clip box tested next is the one draw stored at its start. A field with an empty
    // rectangle is judged by its corner point instead, so its text can still be drawn.
    const Rect r{x1, y1, x2, y2};
    // 1. Outside what is painted.
    if (!r.intersects(clip) && !(r.isEmpty() && clip.contains(Point{x1, y1})))
        return;
    const bool printer = d.isPrinter();
    const std::uint32_t type = flags & CONTROL_TYPE_MASK;

    // 2. Visibility.
    bool visible = true;
    if (flags & NO_DISPLAY)
        visible = controlInfo_ != 0;
    if (pageObject_ && callback_ && !controlInfo_)
        visible = !isHidden(fieldNo);
    // Fields meant for paper are hidden for every display here and brought back in the printer
    // branch below.
    if ((flags & PRINTER_DISPLAY) && !controlInfo_)
        visible = false;
    bool noZero = false;
    // These tests build on each other in order. PRINTER_DISPLAY brings a field back even after the
    // filter has dropped it, and the two tests after it can still hide it.
    if (printer) {
        if (printFilter_ && (flags & DEFAULT_FILTER))
            visible = false;
        if (flags & PRINTER_DISPLAY)
            visible = true;
        if (flags & SCREEN_DISPLAY)
            visible = false;
        if ((flags & FIELD_PRINT_MODE) && !eventsB_)
            visible = false;
        if (flags & NO_ZERO_PRINT)
            noZero = true;
    }
    if (!visible)
        return;

    // 3. Text colour and fill.
    const Color keepText = d.textColor();
    const bool hyperlink = (flags & HYPERLINK_FIELD) != 0;
    if (hyperlink)
        d.setTextColor(Blue);
    else if (flags & SCREEN_DISPLAY)
        d.setTextColor(Red);
    else
        d.setTextColor(Color::fromColorRef(static_cast<std::uint32_t>(fontColor_)));
    // A field that is not filled gets the page's own background put back beneath it, which also
    // wipes out its previous text on a repaint.
    const bool filled = !hyperlink && !(flags & 0x2000u);

    // 4. Fill and frame, on a screen.
    if (controlInfo_) {
        // In this mode the information takes the place of ground, frame and value alike. As the
        // method leaves here, it must put the text colour back itself.
        drawControlInfoField(r, flags, fieldNo);
        d.setTextColor(keepText);
        return;
    }
    // A printer gets neither ground nor frame, so that the printed page shows through and just the
    // values are added.
    if (!printer) {
        if (!filled) {
            restoreBackground(r);
            // The button under the mouse looks raised: a white line along its top and left, a dark
            // one along its bottom and right, two pixels inside the field.
            if (type == BITMAPBUTTON_FIELD && hoverField_ == fieldNo) {
                const Rect in{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
                d.setPen(Pen{colors::White, 0, 1});
                d.polyline({{in.right - 1, in.top}, {in.left, in.top}, {in.left, in.bottom - 1}});
                d.setPen(Pen{Color::rgb(64, 64, 64), 0, 1});
                d.polyline({{in.left, in.bottom - 1}, {in.right - 1, in.bottom - 1}, {in.right - 1, in.top}});
            }
        } else if (enabled) {
            // Brush and pen are changed without being put back. That works because drawFields sets
            // the brush anew for each record and resets both at its end.
            if (type == BUTTON_FIELD) {
                d.setBrush(Brush::solid(colors::ButtonFace));
                d.setPen(Pen{colors::LightGrey, 0, 1});
                d.roundRect(r, 4, 4);
                d.setPen(Pen{Color::rgb(64, 64, 64), 0, 1});
                d.polyline({{r.left + 1, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top + 1}});
                d.polyline({{r.left + 2, r.bottom - 2}, {r.right - 2, r.bottom - 2}, {r.right - 2, r.top + 2}});
            } else {
                // A highlighted field keeps the brush it came with. Otherwise the page object is
                // asked whether the value comes from the calculation help, which gives a green
                // ground in place of white.
                if (!highlighted)
                    d.setBrush(Brush::solid(isFromCalculationHelp(fieldNo) ? CalculationHelpGreen : colors::White));
                d.setPen(Pen{colors::Black, 6, 1});
                d.roundRect(r, 4, 4);
            }
        } else if (!isStyledLabel(type, fieldNo)) {
            // With a highlight the picture is not put back, as that would hide the highlight
            // colour. A styled label doesn't come here at all and leaves the page visible behind
            // it.
            if (hasBackground_ && !highlighted && backgroundBitmap_)
                restoreBackground(r);
            else
                d.fillRect(r, d.brush());
        }
    }

    // 6. The value.
    const RWCString* text = textOf(fieldNo);
    switch (type) {
    case TEXT_FIELD:
    case COMBOBOX_FIELD:
    case COMBOBOXFULL_FIELD: {
        if (!text)
            break;
        if (hasStyleMark(*text)) {
            // The record itself is needed here and not just its rectangle, because drawStyledText
            // writes the place of the drawn text back into it.
            if (CControlData* rec = findControlData(fieldNo))
                drawStyledText(*rec, r, *text, false);
        } else if (flags & BITMAP_FIELD) {
            // The stored text is the path of a picture here. If the file is missing or can't be
            // loaded, the field stays blank.
            zBitmap b;
            if (!text->isNull() && fileExists(*text) && b.loadFile(*text))
                d.drawBitmap(b, r);
        } else {
            Rect box = r;
            if (hyperlink)
                box = Rect{r.left + hoverMargin_, r.top + hoverMargin_, r.right - hoverMargin_, r.bottom - hoverMargin_};
            if (type == TEXT_FIELD && (flags & MASKED_TEXT)) {
                // A secret shows as stars of a fixed count, so neither it nor its length is seen.
                RWCString secret;
                // The secret comes from the page object and not from the field's stored text, and
                // it is used just to tell whether there is one.
                if (pageObject_ && callback_)
                    sendFormEvent(formevent::GetMaskedText, fieldNo, 0, &secret);
                // An empty secret shows nothing, so the user can tell an unfilled field from a
                // filled one.
                drawLeft(box.left, box.top, secret.isNull() ? RWCString() : RWCString("********"));
                // Leaving here keeps the stored text from being drawn by the line for ordinary
                // texts below.
                break;
            }
            // A stored path text is kept Windows-shaped; a person reads the system's path.
            drawLeft(box.left, box.top, (flags & OPTION_1) && type == TEXT_FIELD ? kit::displayPath(*text) : *text);
        }
        break;
    }
    case DOUBLE_FIELD:
    case FLOAT_FIELD:
    case LONG_FIELD:
    case SINGLE_FIELD: {
        // The page object may answer with a styled text for a numeric field. Just its colour and
        // rule are used, for a line across the field; the number is still drawn afterwards.
        if (pageObject_ && callback_) {
            const RWCString styled = fieldValueText(fieldNo);
            if (hasStyleMark(styled)) {
                RWCString body, face, placement, out;
                stripStyleMark(styled, body);
                int size, colour, f1, weight, f2, f3, charset, rule;
                parseStyledText(body, face, size, colour, f1, weight, f2, f3, charset, placement, rule, out);
                d.setPen(Pen{Color::fromColorRef(static_cast<std::uint32_t>(colour)), 0, 1});
                // Rule 1 is the top edge, 2 the bottom and 4 the middle, so a field from 100 to
                // 120 gets its middle line at 110. Another rule gives -1 and no line.
                const int y = rule == 1 ? y1 : rule == 2 ? y2 : rule == 4 ? (y1 + y2) / 2 : -1;
                if (y >= 0)
                    d.line(x1, y, x2, y);
            }
        }
        CControlData* rec = findControlData(fieldNo);
        if (!rec)
            break;
        (void)noZero;
        int width = -1;
        // numberText has usually measured the text already, and handing that width on to drawRight
        // saves measuring each number twice per paint.
        const RWCString shown = numberText(*rec, printer, &width);
        drawRight(x2, y1, shown, width);
        break;
    }
    case MEMO_FIELD:
        if (text)
            drawWrappedText(x1 + static_cast<int>(baseWidth_ / 2), y1, x2 - static_cast<int>(baseWidth_ / 2), y2, *text);
        break;
    case CHECK_BOX:
        if (text)
            drawLeft(x1, y1, *text);
        break;
    case DATE_FIELD:
        if (text) {
            CControlData* rec = findControlData(fieldNo);
            // Without a record the length and flags that steer the date format are unknown, so the
            // stored text is shown as it is.
            const RWCString shown = rec ? dateText(*rec, printer) : *text;
            drawLeft(x1, y1, shown);
        }
        break;
    case BITMAPBUTTON_FIELD:
        if (text && !text->isNull() && fileExists(*text)) {
            zBitmap b;
            if (b.loadFile(*text)) {
                // The leftmost sixth of the picture is the part drawn: a file 96 pixels wide gives
                // a button 16 pixels wide.
                const zBitmap state = b.copy(Rect{0, 0, b.width() / 6, b.height()});
                d.drawBitmapAt(state, x1 + hoverMargin_, y1 + hoverMargin_);
            }
        }
        break;
    case BUTTON_FIELD:
        // A disabled button gets no caption.
        if (enabled && text)
            d.textInBox(r, *text, dt::Center | dt::VCenter | dt::SingleLine);
        break;
    case GRAPHICS_FIELD:
        if (!text || text->isNull())
            break;
        // A text with mark 1 describes a bar. With mark 2 the rest after the mark is a picture
        // path if BITMAP_FIELD is set, else a plain text. A text without either mark is drawn as
        // it stands.
        if (getTextMarkKind(*text) == 1) {
            drawBar(r, *text);
        } else if (getTextMarkKind(*text) == 2) {
            RWCString rest;
            stripHashMark(*text, rest);
            zBitmap b;
            if (flags & BITMAP_FIELD) {
                if (fileExists(rest) && b.loadFile(rest))
                    d.drawBitmap(b, r);
            } else {
                drawLeft(x1, y1, rest);
            }
        } else {
            drawLeft(x1, y1, *text);
        }
        break;
    case TABLE_FIELD: drawTableChart(r, fieldNo); break;
    default: break;
    }
    (void)length;
    // The cases above leave by break and not by return, so that the caller's text colour is put
    // back here. A new case must do the same.
    d.setTextColor(keepText);
}

// ---------------------------------------------------------------- numbers and dates

RWCString CFormInterior::numberText(const CControlData& record, bool onPrinter, int* width)
{
    // Set first, so that each early return and each changed text reports an unmeasured width.
    if (width)
        *width = -1;
    const double* stored = numberOf(record.controlNo);
    if (!stored)
        return RWCString();
    const std::uint32_t t = record.type();
    const bool force = (record.flags & FORCE_DECIMALS) != 0;
    // The decimals are added by type below. FORCE_DECIMALS takes the mask's '0' places, which are
    // filled up, in place of the optional '#' places.
    RWCString mask = "-###,###,###,###,###";
    int decimals = 0;
    switch (t) {
    case SINGLE_FIELD:
        mask += force ? ".0" : ".#";
        decimals = 1;
        break;
    case DOUBLE_FIELD:
        mask += force ? ".00" : ".##";
        decimals = 2;
        break;
    case FLOAT_FIELD:
        mask += force ? ".0000" : ".####";
        decimals = 4;
        break;
    case LONG_FIELD: decimals = 4; break;
    default: break;
    }
    // Rounding comes before the test for zero, so 0.004 in a field of two decimals counts as zero
    // and follows the rules for zeros.
    const double v = roundToDecimals(decimals, *stored);
    const bool disabled = record.enabled == 0;
    // Zeros.
    if (v == 0) {
        // The order of these tests matters: a field that prints no zeros stays blank on paper even
        // if its zero was entered explicitly. An ordinary zero is blank too, unless the field is
        // disabled and zeros are to be shown.
        if (onPrinter && (record.flags & NO_ZERO_PRINT))
            return RWCString();
        if (isExplicitZero(record.controlNo))
            return "0";
        if (!(disabled && showZeros))
            return RWCString();
    }
    const RWCString plain = doubleToString(v, disabled ? 1 : 0);
    const zNumFormatter fmt(mask);
    RWCString shown = fmt.formatNumberText(plain);
    Display& d = display();
    // Measured with the font now on the display, so the caller must have set the font the number
    // will be drawn with.
    const int measured = d.textExtent(shown).width;
    if (measured >= record.x2 - record.x1) {
        // A text as wide as the field already counts as too wide: in a field from 100 to 160, one
        // of 60 pixels falls back to the number without grouping. That text is not measured, so
        // the width stays -1.
        shown = pointToDecimalSeparator(plain);
    } else if (!force && shown.length() >= 2 && shown[shown.length() - 2] == getDecimalSeparator() &&
               shown[shown.length() - 1] == '0') {
        // Drops a lone zero decimal, so 12,0 is shown as 12. The width measured before no longer
        // fits and is not reported.
        shown = shown(0, shown.length() - 2);
    } else if (width) {
        *width = measured;
    }
    return shown;
}

RWCString CFormInterior::dateText(const CControlData& record, bool onPrinter)
{
    const RWCString* stored = textOf(record.controlNo);
    if (!stored)
        return RWCString();
    RWCString t = *stored;
    // A styled date keeps its text wrapped in font and colour details; just the text part goes on
    // to the date formatting.
    if (hasStyleMark(t)) {
        RWCString body, face, placement, out;
        stripStyleMark(t, body);
        int size, colour, f1, weight, f2, f3, charset, rule;
        parseStyledText(body, face, size, colour, f1, weight, f2, f3, charset, placement, rule, out);
        t = out;
    }
    const bool longDate = (record.flags & LONG_DATE) != 0;
    // On paper a long date returns here, so neither the length rules nor the dashes below apply to
    // it.
    if (longDate && onPrinter)
        return dropCentury(t);
    // The length tested here and below is the one in the record, not that of the stored text.
    if (record.length == 8)
        t = expandCentury(t, 1);
    if (longDate && record.length == 8)
        t = formatDateWithDashes(t, 1);
    else if (record.length == 10)
        t = formatDateWithDashes(t, 0);
    return t;
}

// ---------------------------------------------------------------- styled texts, bars, charts

bool CFormInterior::isStyledLabel(std::uint32_t type, int fieldNo) const
{
    // A styled text that takes no input is drawn over the page's drawing, like its printed texts; on
    // the background window (the start page) every such text field is.
    if (type != TEXT_FIELD)
        return false;
    const RWCString* text = textOf(fieldNo);
    return backgroundWindow_ || (text && hasStyleMark(*text));
}

// Draws the text with its own font and colour, then stores the place it took as the record's
// rectangle. A later paint starts from that rectangle and keeps the same anchor: the right edge
// for texts placed right, the bottom for those placed down, otherwise the left and top.
void CFormInterior::drawStyledText(CControlData& record, const Rect& r, const RWCString& styled, bool right)
{
    Display& d = display();
    RWCString body, face, placement, out;
    stripStyleMark(styled, body);
    int size, colour, f1, weight, f2, f3, charset, rule;
    parseStyledText(body, face, size, colour, f1, weight, f2, f3, charset, placement, rule, out);
    // The step is scaled by the zoom, and the sum is scaled again when the font is made. Size 120
    // with step -20 gives 100 tenths at zoom 1; at zoom 0.5 it gives 110, and so a font of 55.
    const int tenths = size + static_cast<int>(static_cast<float>(textSizeStep_) * zoomY);
    int style = (f1 | f2 | f3) & 7;
    if ((record.flags & HYPERLINK_FIELD) && hoverField_ == record.controlNo)
        style |= zFont::Underline;
    // A character set other than 0, 2 or 255 is replaced by 0.
    if (charset != 0 && charset != 2 && charset != 255)
        charset = 0;
    const zFont keep = d.font();
    d.setFont(zFont(face.isNull() ? RWCString("Arial") : face, std::max(1, static_cast<int>(tenths * zoomY)), weight,
                    style, charset));
    d.setTextColor(Color::fromColorRef(static_cast<std::uint32_t>(colour)));
    const Size s = d.textExtent(out);
    // Top left is the default. The two tests below are separate, so "rightDown" moves the text
    // both ways.
    int x = r.left, y = r.top;
    if (placement == "rightUp" || placement == "rightDown" || right)
        x = r.right - s.width;
    if (placement == "leftDown" || placement == "rightDown")
        y = r.bottom - s.height;
    d.text(x, y, out);
    // Hit tests follow the drawn text.
    record.x1 = x;
    record.y1 = y;
    record.x2 = x + s.width;
    record.y2 = y + s.height;
    // The font is put back here but the text colour is not; drawField does that at its end.
    d.setFont(keep);
}

// Fills the share fraction1 of the field with a bar that grows right (1), left (2), up (3) or down
// (4). The share fraction2 of that bar, at its growing end, can have a second colour, and a label
// is centred on that part.
void CFormInterior::drawBar(const Rect& r, const RWCString& text)
{
    int direction = 0, colour1 = 0;
    double number = 0, fraction1 = 0, fraction2 = 0;
    unsigned colour2 = 0;
    RWCString label;
    parseBarText(text, direction, colour1, number, fraction1, colour2, fraction2, label);
    // An unknown direction or an empty bar draws nothing, not even the label.
    if (direction < 1 || direction > 4 || fraction1 == 0)
        return;
    Display& d = display();
    const int W = r.right - r.left + 1, H = r.bottom - r.top + 1;
    const bool horizontal = direction <= 2;
    // A field from 10 to 109 is 100 wide, so a fraction of 0.5 gives a length of 50 and, for
    // direction 1, a bar from 10 to 60.
    const int length = static_cast<int>((horizontal ? W : H) * fraction1);
    Rect bar;
    switch (direction) {
    case 1: bar = Rect{r.left, r.top, r.left + length, r.bottom}; break;
    case 2: bar = Rect{r.right - length, r.top, r.right, r.bottom}; break;
    case 3: bar = Rect{r.left, r.bottom - length, r.right, r.bottom}; break;
    default: bar = Rect{r.left, r.top, r.right, r.top + length}; break;
    }
    d.fillRect(bar, Brush::solid(Color::fromColorRef(static_cast<std::uint32_t>(colour1))));
    // Stays the whole bar when there is no second part, so the label is then centred on all of it.
    Rect last = bar;
    if (fraction2 != 0) {
        // Measured from the bar and not from the field: with a length of 50 and a fraction of 0.2
        // the part is 10, which for direction 1 is 50 to 60.
        const int part = static_cast<int>(length * fraction2);
        switch (direction) {
        case 1: last = Rect{bar.right - part, bar.top, bar.right, bar.bottom}; break;
        case 2: last = Rect{bar.left, bar.top, bar.left + part, bar.bottom}; break;
        case 3: last = Rect{bar.left, bar.top, bar.right, bar.top + part}; break;
        default: last = Rect{bar.left, bar.bottom - part, bar.right, bar.bottom}; break;
        }
        d.fillRect(last, Brush::solid(Color::fromColorRef(colour2)));
    }
    // The number decides whether there is a label at all: with 0 even a given label text is left
    // out.
    if (number == 0)
        return;
    const RWCString shown = label.isNull() ? formatAmount(doubleToString(number, 1), 0) : label;
    const zFont keep = d.font();
    if (!horizontal)
        d.setFont(verticalFont_);
    const Size s = d.textExtent(shown);
    // The text's extents change places for an upright bar, as its length then runs along y; it
    // starts half its length below the centre.
    const int cx = (last.left + last.right) / 2, cy = (last.top + last.bottom) / 2;
    if (horizontal)
        d.text(cx - s.width / 2, cy - s.height / 2, shown);
    else
        d.text(cx - s.height / 2, cy + s.width / 2, shown);
    d.setFont(keep);
}

void CFormInterior::drawTableChart(const Rect& r, int fieldNo)
{
    CFieldTable* table = tableOf(fieldNo);
    // An empty rectangle would ask for a bitmap without any size.
    if (!table || r.isEmpty())
        return;
    ChartTable cells;
    table->copyCellsTo(&cells.cells);
    CChart chart(&cells);
    chart.readSettingsFromTable();
    Display& d = display();
    // The chart is put together in a bitmap and copied to the page in one step. The bitmap begins
    // at 0,0, so the field's position counts just when the background is fetched and when the
    // result is copied out.
    zBitmapDisplay bitmap(d, r.width(), r.height());
    bitmap.fillRect(Rect{0, 0, r.width(), r.height()}, Brush::solid(colors::White));
    if (hasBackground_ && backgroundBitmap_ && emf_) {
        const Rect t = emf_->target();
        // The page's picture goes in before the chart, so that the chart lies on it.
        // copyTableAsChart builds its picture in the same order, and the two should stay alike.
        bitmap.blit(*backgroundBitmap_, Rect{r.left - t.left, r.top - t.top, r.right - t.left, r.bottom - t.top},
                    Point{0, 0});
    }
    chart.draw(bitmap, Rect{0, 0, r.width(), r.height()});
    d.blit(bitmap, Rect{0, 0, r.width(), r.height()}, Point{r.left, r.top});
}

// ---------------------------------------------------------------- wrapped text

void CFormInterior::fitTextLine(RWCString& line, const RWCString& text, std::size_t from, int width, std::size_t* used,
                                const std::vector<int>& charWidths)
{
    line = RWCString();
    int x = 0;
    std::size_t i = from;
    std::size_t lastBreak = RW_NPOS; // index in text after the last blank or tab
    std::size_t lineAtBreak = 0;
    // A tab is turned into blanks, so a blank is its unit of width. At least 1 is used, so that a
    // tab takes room even if the blank measured nothing.
    const int tabWidth = charWidths[' '] > 0 ? charWidths[' '] : 1;
    while (i < text.length()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r' || c == '\n') {
            ++i;
            if (i < text.length()) {
                const unsigned char c2 = static_cast<unsigned char>(text[i]);
                // Two different line-end characters in a row count as one line end, two equal ones
                // as two. From "ab\r\ncd" the line is "ab" and 4 characters are used, while "\n\n"
                // gives an empty line.
                if ((c2 == '\r' || c2 == '\n') && c2 != c)
                    ++i;
            }
            *used = i - from;
            return;
        }
        if (c == '\t') {
            const std::size_t col = line.length();
            // Tab stops lie at every eighth character, not at fixed pixels: after 3 characters a
            // tab adds 5 blanks.
            const std::size_t next = (col / 8 + 1) * 8;
            const int w = static_cast<int>(next - col) * tabWidth;
            if (x + w > width && !line.isNull())
                break;
            line.append(RWCString(next - col, ' '));
            x += w;
            ++i;
            // A line may break after a tab as after a blank. Both positions are kept because the
            // line grows longer than the text read once a tab is expanded.
            lastBreak = i;
            lineAtBreak = line.length();
            continue;
        }
        // The caller measures just the characters 32 to 127, so a character above 127 is counted
        // as wide as an 'a'. The table needs at least 128 entries.
        const int w = charWidths[c > 127 ? 'a' : c];
        // The first character of a line is taken even if it is too wide. Without that, a very
        // narrow field would use up nothing and the text would not move on.
        if (x + w > width && !line.isNull()) {
            if (lastBreak != RW_NPOS) {
                // Goes back to the last blank so that the word starts the next line. With
                // characters 10 wide and a width of 45, "ab cd" gives "ab " with 3 used, and the
                // next line begins at "cd".
                line = line(0, lineAtBreak);
                *used = lastBreak - from;
                return;
            }
            // A word longer than the whole line has no blank to go back to and is cut where the
            // width ends.
            break;
        }
        line.append(RWCString(1, static_cast<char>(c)));
        x += w;
        ++i;
        if (c == ' ') {
            lastBreak = i;
            lineAtBreak = line.length();
        }
    }
    *used = i - from;
}

int CFormInterior::drawWrappedText(int x1, int y1, int x2, int y2, const RWCString& text)
{
    if (text.isNull())
        return 1;
    Display& d = display();
    std::vector<int> widths(256, 0);
    // Measured once per call with the font now on the display, so that fitTextLine can add up
    // widths without asking the display for each character.
    for (int c = 32; c < 128; ++c)
        widths[static_cast<std::size_t>(c)] = d.textExtent(RWCString(1, static_cast<char>(c))).width;
    const TextMetrics m = d.textMetrics();
    const int lineHeight = std::max(1, m.height + m.externalLeading);
    int y = y1;
    std::size_t pos = 0;
    RWCString line;
    while (pos < text.length() && y <= y2 - lineHeight) {
        std::size_t used = 0;
        fitTextLine(line, text, pos, x2 - x1, &used, widths);
        // A line that uses up no text would repeat for ever.
        if (used == 0)
            break;
        d.text(x1, y, line);
        pos += used;
        y += lineHeight;
    }
    return 1;
}

// ---------------------------------------------------------------- stamp and page box

void CFormInterior::drawPrintCaption()
{
    // The stamp's size follows the zoom only: on any display it is as large, relative to the page,
    // as on a screen of 96 pixels per inch (three pixels per millimetre).
    Display& d = display();
    const zFont keepFont = d.font();
    const Color keepText = d.textColor();
    d.setTextColor(Red);
    if (hasBackground_ && eventsB_ && emf_) {
        d.setFont(zFont("Arial", std::max(1, static_cast<int>(144 * 3 * zoomY)), 700));
        // The centre lies a third across and half-way down the picture. The offsets are
        // millimetres too, so they are added before scaling: a picture 210 mm wide without an
        // offset gives 70 mm.
        const int cx = static_cast<int>(pixelsPerMmX * (emf_->getWidthMm() / 3.0f + pageOffsetX_));
        const int cy = static_cast<int>(pixelsPerMmY * (emf_->getHeightMm() / 2.0f + pageOffsetY_));
        const Size s = d.textExtent(printCaption_);
        // The larger side plus 10 is the diameter of the ring: a text of 100 by 30 gives a circle
        // 110 across. The clip box reaches twice as far, so the thick pen is not cut off.
        const int S = std::max(s.width, s.height) + 10;
        d.saveState();
        d.setClip(Rect{cx - S, cy - S, cx + S, cy + S});
        d.text(cx - s.width / 2, cy - s.height / 2, printCaption_);
        d.setBrush(Brush::hollow());
        d.setPen(Pen{Red, 2, 6});
        d.ellipse(Rect{cx - S / 2, cy - S / 2, cx + S / 2, cy + S / 2});
        // Lifts the clip box again, which would otherwise cut off what is drawn after the stamp.
        d.restoreState();
    } else {
        // Running downwards from 4 inches right and 3 inches down of the sheet's corner.
        d.setFont(zFont("Arial", std::max(1, static_cast<int>(360 * 3 * zoomY)), 700, 0, 0, 2700));
        // The factor 9.4488 is 240 / 25.4 and turns the offsets from millimetres into the sheet's
        // units of 1/240 inch; an offset of 10 mm adds about 94 units.
        d.text(static_cast<int>(pixelsPer240X * (pageOffsetX_ * 9.448818897637796 + 960)),
               static_cast<int>(pixelsPer240Y * (pageOffsetY_ * 9.448818897637796 + 720)), printCaption_);
    }
    d.setFont(keepFont);
    d.setTextColor(keepText);
}

// Stores the text for the next paint and does not ask for one. An empty text removes the stamp.
void CFormInterior::setPrintCaption(const RWCString& text)
{
    printCaption_ = text;
    printCaptionPresent_ = text.isNull() ? 0 : 1;
}

// ---------------------------------------------------------------- refresh

bool CFormInterior::updateFieldDisplay(const CControlData& record)
{
    // Compares the field with what was last noted and notes the new state at once. A second call
    // without a change in between thus answers false, so a caller that gets true must repaint the
    // field.
    CFieldDisplay* fd = fieldDisplay(record.controlNo);
    const std::uint32_t t = record.type();
    // Nothing comparable is kept for these, so they count as changed at each refresh.
    if (!fd || t == TABLE_FIELD || t == PATH_FIELD)
        return true;
    bool changed = false;
    if (isNumeric(t)) {
        const double* v = numberOf(record.controlNo);
        const double n = v ? *v : 0;
        // The mark is compared as well, since an entered zero is drawn as "0" and an ordinary one
        // mostly as a blank, while the number is 0 in both cases.
        const int zero = storedFlag(record.controlNo, VALUE_EXPLICIT_ZERO, formevent::QueryExplicitZero);
        changed = n != fd->number || zero != fd->state;
        fd->number = n;
        fd->state = zero;
        return changed;
    }
    switch (t) {
    case TEXT_FIELD:
    case MEMO_FIELD:
    case CHECK_BOX:
    case BITMAPBUTTON_FIELD:
    case GRAPHICS_FIELD:
    case DATE_FIELD:
    case COMBOBOX_FIELD:
    case BUTTON_FIELD:
    case COMBOBOXFULL_FIELD: {
        const RWCString* v = textOf(record.controlNo);
        const RWCString text = v ? *v : RWCString();
        // Hiding or showing a field changes the page though its text stays the same, so the answer
        // is part of the comparison.
        const int hidden = storedFlag(record.controlNo, VALUE_HIDDEN, formevent::QueryHidden);
        changed = text != fd->text || hidden != fd->state;
        fd->text = text;
        fd->state = hidden;
        return changed;
    }
    default: return true;
    }
}

void CFormInterior::refreshChangedFields()
{
    // The live control is brought up to date first, and also when the repainting below is switched
    // off.
    refreshValues();
    if (!eventsA_)
        return;
    // Works in page coordinates and takes in a little more than the field on each side, so that
    // its frame is repainted as well.
    for (const auto& r : controls_)
        if (updateFieldDisplay(*r))
            invalidatePage(Rect{r->x1 - 1, r->y1 - 1, r->x2 + 2, r->y2 + 2});
}

void CFormInterior::refreshValues()
{
    // Just the field with the cursor has a window of its own; the others get their new values by
    // being painted again.
    if (live_)
        live_->showValue();
}

// A field without a display entry is skipped silently. Passing NoHighlight takes the colour away
// again.
void CFormInterior::setHighlight(int fieldNo, int color)
{
    if (CFieldDisplay* fd = fieldDisplay(fieldNo)) {
        fd->highlight = color;
        if (CControlData* r = findControlData(fieldNo))
            invalidatePage(Rect{r->x1, r->y1, r->x2 + 1, r->y2 + 1});
    }
}

// Searches the display entries one by one, and drawFields does so for each field. A field without
// an entry has no highlight.
int CFormInterior::highlightOf(int fieldNo) const
{
    for (const CFieldDisplay& d : shown_)
        if (d.fieldNo == fieldNo)
            return d.highlight;
    return NoHighlight;
}

void CFormInterior::clearHighlights()
{
    for (CFieldDisplay& d : shown_)
        if (d.highlight != NoHighlight) {
            // Cleared before the repaint is asked for, and just for fields that had a highlight,
            // so the others don't flicker.
            d.highlight = NoHighlight;
            if (CControlData* r = findControlData(d.fieldNo))
                invalidatePage(Rect{r->x1, r->y1, r->x2 + 1, r->y2 + 1});
        }
}

// Turns page coordinates into window coordinates by taking off the scroll position: with the page
// scrolled down by 300, a field at y = 350 is repainted at y = 50.
void CFormInterior::invalidatePage(const Rect& pageRect)
{
    const kit::Point o = scrollOrigin();
    invalidate(Rect{pageRect.left - o.x, pageRect.top - o.y, pageRect.right - o.x, pageRect.bottom - o.y});
}

// ---------------------------------------------------------------- queries of the page object

RWCString CFormInterior::fieldValueText(int fieldNo)
{
    // The page object writes its answer into this text through the pointer in the event. Without a
    // page object or callback it stays empty, which reads as unstyled.
    RWCString out;
    if (!pageObject_ || !callback_)
        return out;
    sendFormEvent(formevent::GetFieldValueText, fieldNo, 0, &out);
    return out;
}

// Like the two queries below it, answers 0 while no page object or callback is attached. Such a
// page shows its fields as not hidden, without the green ground and with no zero taken as entered.
int CFormInterior::isExplicitZero(int fieldNo)
{
    return pageObject_ && callback_ ? sendFormEvent(formevent::QueryExplicitZero, fieldNo) : 0;
}

int CFormInterior::isFromCalculationHelp(int fieldNo)
{
    return pageObject_ && callback_ ? sendFormEvent(formevent::QueryBerakningshjalp, fieldNo) : 0;
}

int CFormInterior::isHidden(int fieldNo)
{
    return pageObject_ && callback_ ? sendFormEvent(formevent::QueryHidden, fieldNo) : 0;
}

// A mark of a field for the refresh, which looks at every field after each change: read from the
// value the page's storage binds; a field without a bound value asks the page object.
int CFormInterior::storedFlag(int fieldNo, std::uint32_t bit, int query)
{
    // The same answer as the direct queries give without a page object, so that both ways agree.
    if (!pageObject_ || !callback_)
        return 0;
    // Reading the bound mark spares an event per field on each refresh. With either event switch
    // off the mark reads as 0, and the result is brought to 0 or 1 so that it compares well with
    // the last one.
    if (const FieldSlot* s = storage_.get(fieldNo); s && s->flags)
        return eventsA_ && eventsB_ && (*s->flags & bit) ? 1 : 0;
    return sendFormEvent(query, fieldNo);
}

// ---------------------------------------------------------------- pictures on the clipboard

int CFormInterior::copyPageToClipboard()
{
    // The copy is made at zoom 1 whatever the window shows, so the window's zoom is kept to be put
    // back at the end.
    const float keepX = zoomX, keepY = zoomY;
    zoomX = zoomY = 1.0f;
    updateScale();
    // If no scale came out, it is taken from the resolution: 96 pixels per inch give 96 / 25.4,
    // about 3.78 pixels per millimetre.
    if (pixelsPerMmX <= 0 || pixelsPerMmY <= 0) {
        pixelsPerMmX = static_cast<float>(display().pixelsPerInchX() / 25.4);
        pixelsPerMmY = static_cast<float>(display().pixelsPerInchY() / 25.4);
    }
    // The picture's size, or the A4 sheet of a page without one.
    int w = 0, h = 0;
    // Asked after the scale was updated, as the size in pixels follows from it.
    getContentSize(&w, &h);
    clipboard::clear();
    zBitmapDisplay bitmap(display(), std::max(1, w), std::max(1, h));
    bitmap.fillRect(Rect{0, 0, std::max(1, w), std::max(1, h)}, Brush::solid(colors::White));
    // Makes draw play the picture on the bitmap rather than copy the window's own, and must be
    // raised before the layout and the drawing.
    ++offscreenDepth_;
    pushDisplay(bitmap);
    // The records are still laid out for the window; clearing this has initDisplay lay them out
    // for the bitmap at zoom 1.
    loaded_ = false;
    initDisplay();
    draw(bitmap);
    popDisplay();
    --offscreenDepth_;
    zoomX = keepX;
    zoomY = keepY;
    // The records now hold positions for the copy. They must be laid out for the window again,
    // with the old zoom already back, or painting and mouse hits would use the wrong places.
    loaded_ = false;
    initDisplay();
    clipboard::setBitmap(bitmap.bitmap());
    return 1;
}

// Puts the chart of one table field on the clipboard at the size it has on the page. Answers 0,
// with the clipboard untouched, if the field is not a table or has no table stored.
int CFormInterior::copyTableAsChart(int fieldNo)
{
    CControlData* r = findControlData(fieldNo);
    if (!r || r->type() != TABLE_FIELD)
        return 0;
    CFieldTable* table = tableOf(fieldNo);
    if (!table)
        return 0;
    // At least one pixel each way, since the bitmap can't be empty; drawTableChart draws nothing
    // in that case instead.
    const int w = std::max(1, r->x2 - r->x1), h = std::max(1, r->y2 - r->y1);
    ChartTable cells;
    table->copyCellsTo(&cells.cells);
    CChart chart(&cells);
    chart.readSettingsFromTable();
    zBitmapDisplay bitmap(display(), w, h);
    bitmap.fillRect(Rect{0, 0, w, h}, Brush::solid(colors::White));
    if (hasBackground_ && backgroundBitmap_ && emf_) {
        const Rect t = emf_->target();
        bitmap.blit(*backgroundBitmap_, Rect{r->x1 - t.left, r->y1 - t.top, r->x2 - t.left, r->y2 - t.top}, Point{0, 0});
    }
    chart.draw(bitmap, Rect{0, 0, w, h});
    clipboard::setBitmap(bitmap.bitmap());
    return 1;
}
