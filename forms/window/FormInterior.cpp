// Loading a form page: file names, fit zoom, fonts, reading and mapping the records, page size.

#include "forms/window/FormInterior.h"

#include "core/Files.h"
#include "forms/definitions/DefinitionFiles.h"
#include "forms/model/FieldValue.h"
#include "forms/window/EmfControl.h"
#include "forms/window/FormScroller.h"
#include "forms/window/NavigationTree.h"
#include "kit/gui/Controls.h"
#include "kit/tools/Clamp.h"
#include "kit/ui/Gateway.h"
#include "kit/win/Paths.h"
#include "core/ShownNames.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace kit::gui;

namespace {

// These sizes are 210 by 297 mm divided by 25.4. computeFitZoom() uses them when a page has no
// usable background picture.
constexpr double A4WidthInches = 8.267716535433072;
constexpr double A4HeightInches = 11.692913385826772;
constexpr double UnitsPerMm = 9.448818897637796; // 240 / 25.4
// A4 in 1/240 inch units: 210 mm times UnitsPerMm gives 1984.25. getContentSize() turns these into
// pixels.
constexpr double A4WidthUnits = 1984.251968503937;
constexpr double A4HeightUnits = 2806.2992125984256;

// Rounds up to two decimals, so 0.8641 becomes 0.87. The tiny subtraction keeps a value such as
// 0.83, stored a hair too high, from jumping to 0.84.
float ceilHundredths(double v) { return static_cast<float>(std::ceil(v * 100.0 - 1e-6) / 100.0); }

// Decides in readControls() which fields grow to the right from x1 and which show text. Memo and
// button fields are not among them and are handled by their own branches.
bool isTextKind(std::uint32_t t)
{
    return t == TEXT_FIELD || t == CHECK_BOX || t == DATE_FIELD || t == COMBOBOX_FIELD || t == COMBOBOXFULL_FIELD;
}

// Fields of these kinds keep their right edge in readControls() and show a number instead of a
// text.
bool isNumericKind(std::uint32_t t)
{
    return t == DOUBLE_FIELD || t == FLOAT_FIELD || t == LONG_FIELD || t == SINGLE_FIELD;
}

// Builds a signed 32-bit value from four little-endian bytes, starting with the highest one. The
// caller must keep at + 3 inside the header.
std::int32_t headerInt(const std::array<unsigned char, kit::Emf::HeaderSize>& h, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | h[at + static_cast<std::size_t>(i)];
    return static_cast<std::int32_t>(v);
}

} // namespace

// The callback handed to attachForm(). With no page object the event counts as not handled and the
// result is 0.
int deliverFormEvent(CFormControl* page, FormEvent& event) { return page ? page->dispatchProcess(event) : 0; }

CFormInterior::CFormInterior(Window* frame) : CPane(frame) {}

CFormInterior::~CFormInterior()
{
    clearPage();
}

// ---------------------------------------------------------------- file names

namespace {
// 0 the control file, 1 the graphics, 2 the background picture.
RWCString pageFileName(int kind, int pageId)
{
    return getProgramFolder() + "\\" + makeDefinitionFileName(kind, pageId);
}
} // namespace

RWCString CFormInterior::graphicsFileName() const { return pageFileName(1, pageId_); }
RWCString CFormInterior::backgroundFileName() const { return pageFileName(2, pageId_); }
RWCString CFormInterior::controlFileName() const { return pageFileName(0, pageId_); }

// The existence of the two picture files is tested once per page number, on first use. Later calls
// answer from the stored entry, so a file added meanwhile is not noticed.
CPageFiles::Page& CPageFiles::entry(int pageId)
{
    auto [at, added] = pages_.try_emplace(pageId);
    if (added) {
        at->second.hasGraphics = fileExists(pageFileName(1, pageId));
        at->second.hasBackground = fileExists(pageFileName(2, pageId));
    }
    return at->second;
}

const CPageFiles::Page& CPageFiles::page(int pageId) { return entry(pageId); }

// Reads the file on the first request only. The result is stored even when reading failed, so a
// failed read is not tried again for the next printed page.
const CPageFiles::Page& CPageFiles::graphics(int pageId)
{
    Page& p = entry(pageId);
    if (!p.graphicsRead)
        p.graphicsRead = readGraphicsFile(pageFileName(1, pageId), p.graphics);
    return p;
}

// Works like graphics(), but also records whether a file with status missing is there after all.
// readControls() needs this to tell a page without fields from a file that could not be opened.
const CPageFiles::Page& CPageFiles::controls(int pageId)
{
    Page& p = entry(pageId);
    if (!p.controlsRead) {
        p.controlsRead = readControlFile(pageFileName(0, pageId), p.controls);
        p.controlFileExists =
            p.controlsRead->status != DefinitionFileStatus::missing || fileExists(pageFileName(0, pageId));
    }
    return p;
}

// The first instance shows the plain caption; instance 3 of "Form" gives "Form : 3".
RWCString CFormInterior::captionWithInstance(const RWCString& caption, int instance)
{
    if (instance < 2)
        return caption;
    return caption + " : " + RWCString(std::to_string(instance).c_str());
}

// Added to the heights of text records in adjustFontRecord() before the zoom is applied. Displays
// above 400 pixels per inch, typically printers, get the larger reduction.
int CFormInterior::fontHeightCorrection() { return display().pixelsPerInchY() > 400 ? -10 : -5; }

// Only stores the values; the fonts change when createFonts() runs next. A script other than 0, 2
// or 255 is replaced by 0.
void CFormInterior::setPageFont(int size, int color, int style, int weight, int strikeout, int underline, int script)
{
    fontSize_ = size;
    fontColor_ = color;
    fontStyle_ = style;
    fontWeight_ = weight;
    fontStrikeout_ = strikeout;
    fontUnderline_ = underline;
    fontScript_ = (script == 0 || script == 2 || script == 255) ? script : 0;
}

// ---------------------------------------------------------------- value storage

double* CFormInterior::numberOf(int fieldNo) const
{
    // Both the slot and its number may be absent, so callers must test for null. The pointer leads
    // to the stored value itself, so writing through it changes that value.
    const FieldSlot* s = storage_.get(fieldNo);
    return s ? s->number : nullptr;
}

RWCString* CFormInterior::textOf(int fieldNo) const
{
    const FieldSlot* s = storage_.get(fieldNo);
    return s ? s->text : nullptr;
}

CFieldTable* CFormInterior::tableOf(int fieldNo) const
{
    const FieldSlot* s = storage_.get(fieldNo);
    return s ? s->table : nullptr;
}

// The record stays owned by controls_, so the pointer is dead after deleteControls() or the next
// readControls().
CControlData* CFormInterior::findControlData(int fieldNo) const
{
    for (const auto& r : controls_)
        if (r->controlNo == fieldNo)
            return r.get();
    return nullptr;
}

// Compares addresses, not field numbers, so a copy of a record is not found and gives -1.
int CFormInterior::indexOf(const CControlData* record) const
{
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].get() == record)
            return static_cast<int>(i);
    return -1;
}

// Points into the shown_ vector and must not be kept across a reload. It is null for all fields
// when the records were laid out off screen, since shown_ is filled only for the screen.
CFieldDisplay* CFormInterior::fieldDisplay(int fieldNo)
{
    for (CFieldDisplay& d : shown_)
        if (d.fieldNo == fieldNo)
            return &d;
    return nullptr;
}

// ---------------------------------------------------------------- loading

void CFormInterior::loadPage(const CFieldStorage& storage, int pageId, int instance, int currentField, float zoomX,
                             float zoomY, int* modifiedFlag, int eventsA, int eventsB)
{
    // 1. A clean start.
    fieldHeight_ = fieldWidth_ = baseHeight_ = baseWidth_ = buttonHeight_ = buttonWidth_ = 0;
    boxHeight_ = 0;
    // Page object and callback are dropped here, so they have to be set again after each
    // loadPage().
    pageObject_ = nullptr;
    callback_ = nullptr;
    deleteFonts();
    controlInfo_ = 0;
    backgroundWindow_ = 0;
    dragActive_ = 0;
    hoverField_ = 0;
    hoverRect_ = Rect{};
    hBar_ = vBar_ = 0;
    // A negative step means normal text size, because the font code uses max(step, 0).
    // toggleGraphicsSize() flips the sign, giving +20 and back.
    textSizeStep_ = -20;
    printCaption_ = RWCString();
    printCaptionPresent_ = 0;
    faceName_ = "Arial";
    // Face and font go back to defaults, so a page font set before loadPage() is lost and must be
    // set afterwards.
    setPageFont(80, 0, 0, 400, 0, 0, 0);
    fitZoomX_ = fitZoomY_ = 0;
    closing_ = 0;
    pageOffsetX_ = pageOffsetY_ = 0;
    // Forces the next initDisplay() to read the page again, even if the display has not changed.
    loaded_ = false;

    // 2. The page's identity.
    pageId_ = pageId;
    this->zoomX = zoomX;
    hBar_ = 1;
    this->zoomY = zoomY;
    vBar_ = 1;
    instance_ = instance;
    currentField_ = currentField;
    storage_ = storage;
    modifiedFlag_ = modifiedFlag;
    eventsA_ = eventsA;
    eventsB_ = eventsB;
    // initDisplay() loads nothing while this is 0.
    reloadFlag_ = 1;

    // 3. Which files the page has.
    if (files_) {
        const CPageFiles::Page& files = files_->page(pageId_);
        hasGraphics_ = files.hasGraphics ? 1 : 0;
        hasBackground_ = files.hasBackground ? 1 : 0;
    } else {
        hasGraphics_ = fileExists(graphicsFileName()) ? 1 : 0;
        hasBackground_ = fileExists(backgroundFileName()) ? 1 : 0;
    }
    // The previous page's picture must go before computeFitZoom(), which takes the page size from
    // emf_. Without a background file emf_ stays null and A4 is used.
    emf_.reset();
    if (hasBackground_)
        emf_ = std::make_unique<CEmfControl>(backgroundFileName());

    // 4 to 6. The zoom.
    computeFitZoom();

    // 7. Colours and caption on the screen.
    if (!display().isPrinter()) {
        // Only starting values: HEADER and BACKGROUNDCOLOR records replace them when
        // readGraphics() runs.
        setColours(colors::Window);
        setFrameCaption(RWCString());
    }
}

void CFormInterior::computeFitZoom()
{
    const Size outer = clientSize();
    const double W = outer.width, H = outer.height;
    Display& d = display();
    double fitX = 0, fitY = 0;
    const double ppmX = d.pixelsPerInchX() / 25.4, ppmY = d.pixelsPerInchY() / 25.4;
    if (!hasBackground_ || !emf_ || emf_->getWidthMm() <= 0) {
        // The factor 0.97 leaves a small margin, which also absorbs the rounding up below.
        fitX = W * 0.97 / (d.pixelsPerInchX() * A4WidthInches);
        fitY = H * 0.97 / (d.pixelsPerInchY() * A4HeightInches);
    } else if (d.isPrinter()) {
        // On a printer the whole picture is fitted and the page offsets are left alone, so
        // setPrintPosition() can supply them.
        fitX = W / (ppmX * emf_->getWidthMm());
        fitY = H / (ppmY * emf_->getHeightMm());
    } else {
        // Bytes 8 and 12 of an EMF header hold the left and top of the drawn bounds. Turned into
        // millimetres, they shift the page so that the empty edge falls outside the window, and
        // only the rest is fitted. A left bound of 40 pixels at 96 per inch is 10.6 mm and gives
        // an offset of -11.
        const double left = headerInt(emf_->header(), 8) / ppmX;
        const double top = headerInt(emf_->header(), 12) / ppmY;
        pageOffsetX_ = -static_cast<int>(std::ceil(left));
        pageOffsetY_ = -static_cast<int>(std::ceil(top));
        fitX = W / ((emf_->getWidthMm() - left) * ppmX);
        fitY = H / ((emf_->getHeightMm() - top) * ppmY);
    }
    const float fx = ceilHundredths(fitX), fy = ceilHundredths(fitY);
    if (zoomX == 0 && zoomY == 0) {
        zoomX = zoomY = std::min(fx, fy);
        hBar_ = vBar_ = 0;
    } else if (zoomX == 0) {
        // A zoomY passed together with a zoomX of 0 is overwritten, so the page keeps its
        // proportions.
        zoomX = zoomY = fx;
        hBar_ = 0;
        vBar_ = 1;
    } else {
        hBar_ = vBar_ = 1;
    }
    if (zoomX <= 0 || zoomY <= 0) // a window without size yet
        zoomX = zoomY = 1.0f;
    // There may be no scroller yet; createScroller() then applies the same two flags.
    if (scroller())
        scroller()->allowBars(hBar_ != 0, vBar_ != 0);
    // setTextSizeStep() returns to these values when the enlarged size is switched off.
    fitZoomX_ = zoomX;
    fitZoomY_ = zoomY;
}

void CFormInterior::setFrameCaption(const RWCString& caption)
{
    if (Window* f = parent())
        f->setCaption(caption);
}

// Frame, pane and display each hold a background colour of their own and must agree.
void CFormInterior::setColours(Color c)
{
    if (Window* f = parent())
        f->setBackgroundColor(c);
    setBackgroundColor(c);
    display().setBackgroundColor(c);
}

void CFormInterior::clearPage()
{
    // Stays set until reload() has built a page again.
    closing_ = 1;
    deleteLive();
    deleteGraphics();
    deleteControls();
    deleteFonts();
    deleteScroller();
    removeTooltip();
}

// Decides whether the page must be laid out again. Records are stored in pixels of one display, so
// another display kind or resolution makes them useless.
void CFormInterior::initDisplay()
{
    CPane::initDisplay();
    if (pixelsPerMmX <= 0 || pixelsPerMmY <= 0) {
        pixelsPerMmX = static_cast<float>(display().pixelsPerInchX() / 25.4 * zoomX);
        pixelsPerMmY = static_cast<float>(display().pixelsPerInchY() / 25.4 * zoomY);
    }
    // Nothing is loaded before loadPage() has given a page number. A window that only draws
    // elsewhere skips the work for its own display.
    if (!reloadFlag_ || pageId_ == 0 || (drawnElsewhereOnly_ && offscreenDepth_ == 0))
        return;
    Display& d = display();
    // While another display is being drawn on, this is never true, so the page is always laid out
    // for it.
    const bool same = loaded_ && loadedKind_ == static_cast<int>(d.kind()) && loadedPpiX_ == d.pixelsPerInchX() &&
                      loadedPpiY_ == d.pixelsPerInchY() && offscreenDepth_ == 0;
    if (!same)
        reload();
}

int CFormInterior::drawOnDisplay(Display& d, int value)
{
    (void)value;
    // The records are laid out for the other display while it is drawn on, and for the window's
    // own display again afterwards.
    ++offscreenDepth_;
    // offscreenDepth_ has to be raised before initDisplay(): it lets a window with
    // drawnElsewhereOnly_ load at all, and keeps reload() from creating a scroller.
    pushDisplay(d);
    d.saveState();
    loaded_ = false;
    initDisplay();
    draw(d);
    d.restoreState();
    popDisplay();
    --offscreenDepth_;
    // The depth is already lowered here, so a normal window gets its own layout back, while a
    // drawnElsewhereOnly_ window returns early and saves a second load.
    loaded_ = false;
    initDisplay();
    return 0;
}

// The order matters: scales first, since fonts and records are sized with them, and fonts before
// controls, since readControls() sizes the fields from the measured letter widths.
void CFormInterior::reload()
{
    // 1. Scales.
    updateScale();
    if (pixelsPerMmX <= 0 || pixelsPerMmY <= 0) {
        pixelsPerMmX = static_cast<float>(display().pixelsPerInchX() / 25.4 * zoomX);
        pixelsPerMmY = static_cast<float>(display().pixelsPerInchY() / 25.4 * zoomY);
    }
    Display& d = display();
    // 2. The smallest size of the raster font for small texts; the kit has none, so 0.
    const std::vector<int> sizes = fontSizes("Small Fonts");
    // With 0 no height counts as too small, so the "Small Fonts" replacement never takes place.
    smallestReadable_ = sizes.empty() ? 0 : *std::max_element(sizes.begin(), sizes.end());
    // 3. Tooltip, scroller, fonts, graphics.
    removeTooltip();
    deleteScroller();
    if (offscreenDepth_ == 0)
        createScroller();
    deleteFonts();
    createFonts();
    deleteGraphics();
    // eventsB_ switches on the graphics together with the background picture, eventsA_ the fields.
    // With 0 that part of the page stays empty.
    if (eventsB_)
        readGraphics();
    // 4. Controls.
    deleteControls();
    if (eventsA_)
        readControls();
    // initDisplay() compares these with the current display. loaded_ stays false after drawing
    // elsewhere, so that layout is never taken for the window's own.
    loadedKind_ = static_cast<int>(d.kind());
    loadedPpiX_ = d.pixelsPerInchX();
    loadedPpiY_ = d.pixelsPerInchY();
    loaded_ = offscreenDepth_ == 0;
    closing_ = 0;
    // 5. The cursor, the shown values, a full repaint.
    if (onScreen()) {
        focusCurrentField(1);
        refreshValues();
        invalidate();
    }
}

// Size of the zoomed page in pixels: A4 without a background, otherwise the size of the picture. A
// background that is not loaded gives 10 by 10, so the size is never zero for that reason.
int CFormInterior::getContentSize(int* width, int* height)
{
    if (!hasBackground_) {
        *width = static_cast<int>(pixelsPer240X * A4WidthUnits);
        *height = static_cast<int>(pixelsPer240Y * A4HeightUnits);
    } else if (!emf_) {
        *width = *height = 10;
    } else {
        *width = kit::clampToInt(static_cast<double>(emf_->getWidthMm() * pixelsPerMmX));
        *height = kit::clampToInt(static_cast<double>(emf_->getHeightMm() * pixelsPerMmY));
    }
    return 1;
}

void CFormInterior::setPrintPosition(int offsetY, int offsetX, int flag)
{
    // The offsets are millimetres from the paper's corner, which is where the kit's printer
    // displays have their origin (no unprintable edge to take off first).
    if ((flag & 0xFF) != 0) {
        pageOffsetY_ = offsetY;
        pageOffsetX_ = offsetX;
    }
}

// With a background the text is part of the scaled picture, so the whole page is zoomed instead.
// Each call with a positive step multiplies by 1.2 again, while a step below 1 returns to the
// fitted zoom.
void CFormInterior::setTextSizeStep(int step)
{
    textSizeStep_ = step;
    if (!hasBackground_)
        return;
    if (step < 1) {
        zoomX = fitZoomX_;
        zoomY = fitZoomY_;
    } else {
        zoomX *= 1.2f;
        zoomY *= 1.2f;
    }
}

void CFormInterior::toggleGraphicsSize()
{
    const int step = -textSizeStep_;
    if (hasBackground_) {
        // The zoom has changed, so all records must be mapped again from the files. Without a
        // background only the text grows and the existing records can be adjusted in place.
        setTextSizeStep(step);
        reload();
        return;
    }
    setTextSizeStep(step);
    if (eventsB_) {
        for (CGraphicsData& g : graphics_) {
            if (g.getType() != CGraphicsData::FONT)
                continue;
            // The step is signed and the product is cut towards zero, so two toggles cancel out:
            // at zoom 0.5 the height gains 10 and then loses 10.
            const int h = g.getHeight() + static_cast<int>(static_cast<float>(step) * zoomY);
            g.setHeight(h);
            // The face is chosen again because the new height may cross the limit. Rotated text
            // keeps Arial, as a raster font cannot be turned.
            g.setFaceName(h >= smallestReadable_ || g.getEscapement() != 0 ? RWCString("Arial")
                                                                           : RWCString("Small Fonts"));
        }
    }
    deleteFonts();
    createFonts();
    invalidate();
}

// ---------------------------------------------------------------- fonts

void CFormInterior::createFonts()
{
    Display& d = display();
    const int size = fontSize_;
    RWCString face = faceName_;
    // Very small text is switched to the raster face on screen only; a printer keeps the chosen
    // face.
    if (zoomX * static_cast<float>(size) < static_cast<float>(smallestReadable_) && !d.isPrinter())
        face = "Small Fonts";
    const int h = static_cast<int>(zoomX * static_cast<float>(size));
    // Only a positive step enlarges. With size 80, zoom 1 and step 20 the base font is 80 high and
    // the field font 100.
    const int s = static_cast<int>(static_cast<float>(std::max(textSizeStep_, 0)) * zoomY);
    const int style = fontStyle_ | (fontStrikeout_ ? zFont::StrikeOut : 0) | (fontUnderline_ ? zFont::Underline : 0);
    // The base font leaves out the step. Field widths are measured with it, so they do not depend
    // on the enlarged text. Heights are kept at 1 or more even at a tiny zoom.
    baseFont_ = zFont(face, std::max(1, h), fontWeight_, style, fontScript_);
    fieldFont_ = zFont(face, std::max(1, h + s), fontWeight_, style, fontScript_);
    verticalFont_ = zFont(face, std::max(1, h + s), fontWeight_, style, fontScript_, 900);
    linkFont_ = zFont(face, std::max(1, h + s), fontWeight_, zFont::Underline, fontScript_);
    // Buttons use Arial and the vertical zoom, whatever page font is set.
    buttonFont_ = zFont("Arial", std::max(1, static_cast<int>(zoomY * static_cast<float>(size)) + s), 400, 0);
    fontsMade_ = true;
    measureFonts();
}

void CFormInterior::measureFonts()
{
    Display& d = display();
    // Measuring selects fonts into the display, so the font in use is put back at the end.
    const zFont keep = d.font();
    // The average width is the extent of a sample of 25 capital letters divided by 25; W is not in
    // the sample, so the divisor must follow if the text changes.
    auto measure = [&](const zFont& f, double* lineHeight, double* avgWidth) {
        d.setFont(f);
        const TextMetrics m = d.textMetrics();
        *lineHeight = m.height + m.externalLeading;
        *avgWidth = d.textExtent("ABCDEFGHIJKLMNOPQRSTUVXYZ").width / 25.0;
    };
    measure(baseFont_, &baseHeight_, &baseWidth_);
    measure(fieldFont_, &fieldHeight_, &fieldWidth_);
    fieldHeight_ *= 1.4;
    d.setFont(fieldFont_);
    const TextMetrics field = d.textMetrics();
    // Height of a one-line field: ascent plus descent and the frame at top and bottom, without the
    // factor 1.4 used for fieldHeight_. Ascent 12 and descent 3 give 15 plus twice FieldFrame.
    boxHeight_ = field.ascent + field.descent + 2 * FieldFrame;
    measure(buttonFont_, &buttonHeight_, &buttonWidth_);
    d.setFont(keep);
}

void CFormInterior::deleteFonts()
{
    // The font objects remain until createFonts() replaces them; only the flag says they are out
    // of date.
    fontsMade_ = false;
}

void CFormInterior::createScroller()
{
    scroller_ = std::make_unique<CFormScroller>(this);
    scroller_->allowBars(hBar_ != 0, vBar_ != 0);
}

void CFormInterior::deleteScroller() { scroller_.reset(); }

void CFormInterior::removeTooltip()
{
    if (tooltip_)
        tooltip_->hide();
    tooltip_.reset();
    tooltipField_ = 0;
}

// ---------------------------------------------------------------- mapping

void CFormInterior::mapRecord(CControlData& r) const
{
    // With a background the records are in millimetres, without one in 1/240 inch. The offsets are
    // millimetres in both cases, hence UnitsPerMm in the second branch. Scaling comes first
    // because the offset is added in pixels.
    if (hasBackground_) {
        r.scale(pixelsPerMmX, pixelsPerMmY);
        r.offset(pixelsPerMmX * static_cast<float>(pageOffsetX_), pixelsPerMmY * static_cast<float>(pageOffsetY_));
    } else {
        r.scale(pixelsPer240X, pixelsPer240Y);
        r.offset(static_cast<float>(pixelsPer240X * pageOffsetX_ * UnitsPerMm),
                 static_cast<float>(pixelsPer240Y * pageOffsetY_ * UnitsPerMm));
    }
}

void CFormInterior::mapRecord(CGraphicsData& r) const
{
    // Must stay the same calculation as for controls, or the fields drift away from the lines and
    // texts around them.
    if (hasBackground_) {
        r.scale(pixelsPerMmX, pixelsPerMmY);
        r.offset(pixelsPerMmX * static_cast<float>(pageOffsetX_), pixelsPerMmY * static_cast<float>(pageOffsetY_));
    } else {
        r.scale(pixelsPer240X, pixelsPer240Y);
        r.offset(static_cast<float>(pixelsPer240X * pageOffsetX_ * UnitsPerMm),
                 static_cast<float>(pixelsPer240Y * pageOffsetY_ * UnitsPerMm));
    }
}

void CFormInterior::adjustFontRecord(CGraphicsData& g) const
{
    Display& d = const_cast<CFormInterior*>(this)->display();
    // Width and height are zoomed here, apart from the position handled by mapRecord().
    g.setWidth(kit::clampToInt(static_cast<double>(static_cast<float>(g.getWidth()) * zoomX)));
    if (hasBackground_) {
        // The height is in tenths of a point here; adding 5 before dividing by 10 rounds it. A
        // height of 96 at zoom 1 and 96 pixels per inch gives 133 / 10, so 13 pixels.
        g.setHeight(kit::clampToInt(static_cast<double>((static_cast<float>(g.getHeight()) * zoomY *
                                                             static_cast<float>(d.pixelsPerInchY()) / 72.0f + 5) /
                                                        10)));
        return;
    }
    // Step and correction are added before the zoom: height 100 at 96 pixels per inch, normal size
    // and zoom 0.5 gives (100 - 5) * 0.5 = 47.5. The 64-bit sum keeps an extreme height from
    // overflowing.
    int h = kit::clampToInt(static_cast<double>(
        static_cast<float>(static_cast<std::int64_t>(g.getHeight()) + std::max(textSizeStep_, 0) +
                           const_cast<CFormInterior*>(this)->fontHeightCorrection()) *
        zoomY));
    // On screen, normal-weight text that is readable but not above 90 times the zoom is made a
    // little larger: at zoom 1, 75 becomes 85. Text below the limit changes face instead, unless
    // it is rotated.
    if (!d.isPrinter()) {
        if (h < smallestReadable_ && g.getEscapement() == 0)
            g.setFaceName("Small Fonts");
        else if (g.getWeight() == 400 && h >= smallestReadable_ && static_cast<float>(h) <= zoomY * 90)
            h += static_cast<int>(zoomY * 10);
    }
    g.setHeight(h);
}

// ---------------------------------------------------------------- graphics

int CFormInterior::readGraphics()
{
    Display& d = display();
    if (hasBackground_) {
        if (!emf_)
            emf_ = std::make_unique<CEmfControl>(backgroundFileName());
        int w = 0, h = 0;
        getContentSize(&w, &h);
        // The picture is shifted by the same offsets as the records, so that fields land on their
        // places in it.
        const Rect target = Rect::fromSize(static_cast<int>(pixelsPerMmX * pageOffsetX_),
                                           static_cast<int>(pixelsPerMmY * pageOffsetY_), w, h);
        emf_->setTarget(target);
        // On screen the picture is played once into a bitmap of the full page size, on white
        // because the picture may not paint its whole area.
        if (onScreen() && w > 0 && h > 0) {
            backgroundBitmap_ = std::make_unique<zBitmapDisplay>(d, w, h);
            backgroundBitmap_->fillRect(Rect{0, 0, w, h}, Brush::solid(colors::White));
            emf_->setDisplay(backgroundBitmap_.get());
            emf_->play(false);
        }
        // Points the picture back at the page's display, so it does not keep the bitmap that
        // deleteGraphics() frees.
        emf_->setDisplay(&d);
    }
    // A page may consist of a background alone, which counts as success.
    if (!hasGraphics_)
        return 1;
    std::vector<CGraphicsData> records;
    DefinitionFileResult res;
    if (files_) {
        const CPageFiles::Page& files = files_->graphics(pageId_);
        res = *files.graphicsRead;
        // A copy is needed: the loop below changes records to pixels, while the shared ones must
        // stay in file units for the next layout.
        records = files.graphics;
    } else {
        res = readGraphicsFile(graphicsFileName(), records);
    }
    if (res.status == DefinitionFileStatus::missing) {
        kit::messageBox(handle(), "Något har gått fel vid inläsning av grafik från " + kit::displayPath(graphicsFileName()),
                        getProgramCaption(), kit::mb::Ok | kit::mb::IconStop);
        return 0;
    }
    graphics_.reserve(records.size());
    for (CGraphicsData& g : records) {
        mapRecord(g);
        switch (g.getType()) {
        case CGraphicsData::FONT: adjustFontRecord(g); break;
        case CGraphicsData::ROUNDRECTANGLE:
            if (hasBackground_) {
                g.setWidth(kit::clampToInt(static_cast<double>(static_cast<float>(g.getWidth()) * pixelsPerMmX)));
                g.setHeight(kit::clampToInt(static_cast<double>(static_cast<float>(g.getHeight()) * pixelsPerMmY)));
            } else {
                g.setWidth(kit::clampToInt(static_cast<double>(static_cast<float>(g.getWidth()) * pixelsPer240X)));
                g.setHeight(kit::clampToInt(static_cast<double>(static_cast<float>(g.getHeight()) * pixelsPer240Y)));
            }
            break;
        // Caption and colour belong to the window, so drawing on another display leaves them
        // alone.
        case CGraphicsData::HEADER:
            if (onScreen())
                setFrameCaption(captionWithInstance(g.getCaption(), instance_));
            break;
        case CGraphicsData::BACKGROUNDCOLOR:
            if (onScreen())
                setColours(Color::rgb(g.getRed(), g.getGreen(), g.getBlue()));
            break;
        default: break;
        }
        graphics_.push_back(std::move(g));
    }
    return 1;
}

int CFormInterior::deleteGraphics()
{
    if (hasBackground_) {
        // Only the bitmap goes; emf_ is kept, so a reload does not have to open the picture file
        // again.
        backgroundBitmap_.reset();
    }
    graphics_.clear();
    return 1;
}

// ---------------------------------------------------------------- controls

int CFormInterior::readControls()
{
    shown_.clear();
    controls_.clear();
    std::vector<CControlData> read;
    // The shared records are read through a pointer without copying the list; each one is copied
    // singly in the loop.
    const std::vector<CControlData>* records = &read;
    DefinitionFileResult res;
    bool exists = true;
    if (files_) {
        const CPageFiles::Page& files = files_->controls(pageId_);
        res = *files.controlsRead;
        exists = files.controlFileExists;
        records = &files.controls;
    } else {
        res = readControlFile(controlFileName(), read);
        exists = res.status != DefinitionFileStatus::missing || fileExists(controlFileName());
    }
    if (res.status == DefinitionFileStatus::missing && !exists)
        return 1; // a page without a control file simply has no fields
    // A file that cannot be opened or holds a record no page can have is refused whole, naming it.
    if (res.status != DefinitionFileStatus::ok) {
        kit::messageBox(handle(), "Något har gått fel vid inläsning av fält från " + kit::displayPath(controlFileName()),
                        getProgramCaption(), kit::mb::Ok | kit::mb::IconStop);
        return 0;
    }
    const bool screen = onScreen();
    controls_.reserve(records->size());
    for (const CControlData& rec : *records) {
        // Mapping changes the record, so each gets its own copy. It lives on the heap, so its
        // address holds while controls_ grows.
        auto r = std::make_unique<CControlData>(rec);
        hoverMargin_ = 1;
        mapRecord(*r);
        const std::uint32_t t = r->type();
        // One letter more than the field shows: showLength 10 with an average width of 6.5 gives
        // 71 pixels.
        const double n = r->showLength + 1;
        if (isTextKind(t)) {
            const RWCString* value = textOf(r->controlNo);
            // The stored value goes before the text in the record. It matters for the size, since
            // a link with no text keeps the rectangle from the page.
            const RWCString text = value ? *value : r->text;
            // A picture keeps the place its page gives it.
            if (!(r->flags & BITMAP_FIELD) && !((r->flags & HYPERLINK_FIELD) && text.isNull())) {
                r->x2 = r->x1 + static_cast<int>(n * baseWidth_);
                r->y2 = r->y1 + boxHeight_;
            }
        } else if (isNumericKind(t)) {
            // Numbers keep their right edge so columns stay aligned: with x2 at 400 and 71 pixels
            // of width, x1 becomes 329.
            r->x1 = r->x2 - static_cast<int>(n * baseWidth_);
            r->y2 = r->y1 + boxHeight_;
        } else if (t == BUTTON_FIELD) {
            r->x2 = r->x1 + static_cast<int>(n * buttonWidth_);
            r->y2 = r->y1 + static_cast<int>(buttonHeight_);
        }
        if (screen) {
            // Remembers the value and state the field starts with on screen. Kinds not listed
            // below get no entry, and fieldDisplay() returns null for them.
            CFieldDisplay fd;
            fd.fieldNo = r->controlNo;
            bool add = true;
            if (isTextKind(t)) {
                if (const RWCString* v = textOf(r->controlNo))
                    fd.text = *v;
                fd.state = isHidden(r->controlNo);
            } else if (isNumericKind(t)) {
                if (const double* v = numberOf(r->controlNo))
                    fd.number = *v;
                fd.state = isExplicitZero(r->controlNo);
            } else if (t == MEMO_FIELD || t == BUTTON_FIELD) {
                if (const RWCString* v = textOf(r->controlNo))
                    fd.text = *v;
                fd.state = isExplicitZero(r->controlNo);
            } else {
                add = false;
            }
            if (add)
                shown_.push_back(fd);
        }
        if (hasBackground_) {
            // About one millimetre in pixels, taken from the horizontal scale for both directions:
            // 3.78 pixels per mm gives 3.
            hoverMargin_ = static_cast<int>(pixelsPerMmX);
            if (t == BITMAPBUTTON_FIELD) {
                if (const RWCString* v = textOf(r->controlNo); v && fileExists(*v)) {
                    zBitmap b;
                    if (b.loadFile(*v)) {
                        // The button takes a sixth of the bitmap's width and its full height, so
                        // 120 by 20 gives 20 by 20. If the file is missing or cannot be loaded,
                        // the page's rectangle stays.
                        r->x2 = r->x1 + b.width() / 6;
                        r->y2 = r->y1 + b.height();
                    }
                }
            }
            if (t == BUTTON_FIELD || t == BITMAPBUTTON_FIELD || (r->flags & HYPERLINK_FIELD)) {
                // The margin is added last, after the sizes above are final. The stored rectangle
                // therefore includes it, and code that needs the bare control must take
                // hoverMargin_ off again.
                r->x1 -= hoverMargin_;
                r->y1 -= hoverMargin_;
                r->x2 += hoverMargin_;
                r->y2 += hoverMargin_;
            }
        }
        controls_.push_back(std::move(r));
    }
    return 1;
}

int CFormInterior::deleteControls()
{
    if (live_) {
        // Typed text has to be committed while the records still exist; after the clearing below
        // the live field would have no record to belong to.
        commitLive();
        deleteLive();
    }
    controls_.clear();
    shown_.clear();
    return 1;
}
