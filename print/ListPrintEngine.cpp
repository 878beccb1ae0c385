// List printouts.

#include "print/ListPrintEngine.h"

#include "core/NumberUtil.h"
#include "forms/model/ReferenceTable.h"
#include "kit/gui/Display.h"
#include "kit/print/PrinterDisplay.h"
#include "kit/ui/Gateway.h"

#include <cmath>

namespace {

// In the same page units as the y that draw() advances. It caps the rows even on paper that is
// taller than this.
constexpr int kPageEnd = 2500;      // no row reaches below this y
constexpr int kBottomReserve = 150; // kept free above the page's bottom

// Returns exactly `width` characters: a longer text loses its tail, a shorter one gets trailing
// blanks. With width 5, "ABCDEFG" gives "ABCDE" and "AB" gives "AB" plus three blanks.
RWCString padOrCut(const RWCString& text, std::size_t width)
{
    if (text.length() >= width)
        return text(0, width);
    return text + RWCString(width - text.length(), ' ');
}

// Removes blanks only, not tabs or other white space; a text of nothing but blanks becomes empty.
RWCString trimTrailing(const RWCString& text)
{
    std::size_t n = text.length();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return text(0, n);
}

} // namespace

int ModelRows::rowCount() const
{
    return model_.getRowCount();
}

RWCString ModelRows::cell(int column, int row)
{
    return model_.cellText(column, row);
}

// ---- CRcPane

CRcPane::CRcPane(kit::gui::Window* owner) : CPane(owner)
{
    hide();
}

void CRcPane::initDisplay()
{
    CPane::initDisplay();
    // Measures on display(), so it follows the base class's set-up. draw() steps down the page by
    // the heights found here.
    drawFrame();
}

// Paints nothing: it sets each font in turn, stores its line height in page units and puts the
// display's own font back at the end.
void CRcPane::drawFrame()
{
    kit::gui::Display& d = display();
    const kit::gui::zFont saved = d.font();
    const struct {
        int tenths, weight;
        int* height;
    } fonts[] = {{180, 700, &headingLineHeight}, {120, 700, &subHeadingLineHeight}, {110, 400, &rowLineHeight},
                 {80, 400, &smallLineHeight}};
    for (const auto& f : fonts) {
        d.setFont(kit::gui::zFont("Helvetica", f.tenths, f.weight));
        const kit::gui::TextMetrics m = d.textMetrics();
        // A scale that is not yet set counts as 1, which avoids dividing by zero. Adding 0.5
        // before floor rounds to the nearest unit: 41 pixels at 2.5 pixels per unit is 16.4,
        // stored as 16.
        const float perUnit = pixelsPer240Y > 0 ? pixelsPer240Y : 1.0f;
        *f.height = static_cast<int>(std::floor(static_cast<float>(m.height + m.externalLeading) / perUnit + 0.5f));
    }
    d.setFont(saved);
}

// Converts page units to pixels in place and drops the fraction: 201 at 2.5 pixels per unit is
// 502.5 and becomes 502.
void CRcPane::scaleX(int* x)
{
    *x = static_cast<int>(static_cast<float>(*x) * pixelsPer240X);
}

void CRcPane::scaleY(int* y)
{
    *y = static_cast<int>(static_cast<float>(*y) * pixelsPer240Y);
}

void CRcPane::selectBoldFont()
{
    display().setFont(kit::gui::zFont("Helvetica", 110, 700));
}

// ---- CIsGeneralPrintEngine

CIsGeneralPrintEngine::CIsGeneralPrintEngine(kit::gui::Window* owner, ListRows& rows, const RWCString& title,
                                             const RWCString& subtitle, const RWCString& yearText)
    : CRcPane(owner), rows_(rows), title_(title), subtitle_(subtitle), yearText_(yearText), rowCount_(rows.rowCount())
{
}

RWCString CIsGeneralPrintEngine::intToText(int n)
{
    return intToString(n);
}

int CIsGeneralPrintEngine::drawOnDisplay(kit::gui::Display& d, int value)
{
    return CPane::drawOnDisplay(d, value);
}

// Draws one page, starting at firstRowOfPage_ and leaving currentRow_ at the first row not yet
// handled. firstRowOfPage_ itself is left alone, so drawing the same page again gives the same
// rows until hasMorePages() moves on.
int CIsGeneralPrintEngine::draw(kit::gui::Display& d)
{
    int y = 50;
    // The page in page units.
    const kit::gui::Size px = d.sizePixels();
    pageRect_ = kit::gui::Rect{0, 0, pixelsPer240X > 0 ? static_cast<int>(static_cast<float>(px.width) / pixelsPer240X) : 0,
                               pixelsPer240Y > 0 ? static_cast<int>(static_cast<float>(px.height) / pixelsPer240Y) : 0};
    // The clip rectangle is in pixels, unlike pageRect_, which was just converted to page units.
    setClipRect(kit::gui::Rect{0, 0, px.width, px.height});

    d.setFont(kit::gui::zFont("Helvetica", 140, headingWeight()));
    drawText(200, y, tableHeading());
    drawText(1600, y, "Sida");
    drawText(1700, y, intToText(pageNumber_));
    y += headingLineHeight;
    drawText(200, y, "Utskrift från " + title_ + " " + subtitle_);
    y += headingLineHeight;
    drawLine(200, y, 1800, y);
    y += 10;
    const std::vector<Column> cols = columns();
    for (const Column& c : cols)
        drawText(c.headingX, y, c.heading);
    y += headingLineHeight;

    d.setFont(kit::gui::zFont("Courier New", 110, 400));
    currentRow_ = firstRowOfPage_;
    // The nearer of the two limits ends the page. With a row height of 40 and a page bottom of
    // 2400, rows start only above y 2250, since 2400 - 150 is less than 2500 - 40. Rows count from
    // 1, so rowCount_ itself is included.
    while (y < kPageEnd - rowLineHeight && y < pageRect_.bottom - kBottomReserve && currentRow_ <= rowCount_) {
        // A row that is not wanted takes no space on the paper, but currentRow_ still passes it.
        if (rowWanted(currentRow_)) {
            // Columns count from 1 in cellText() but from 0 in the vector.
            for (std::size_t i = 0; i < cols.size(); ++i)
                drawText(cols[i].cellX, y, cellText(static_cast<int>(i) + 1, currentRow_));
            y += rowLineHeight;
        }
        ++currentRow_;
    }
    drawAfterRows(y);
    return 1;
}

// Changes state as well as answering: it moves the page number and the starting row on. Call it
// once after each drawn page; a second call would skip a page number.
bool CIsGeneralPrintEngine::hasMorePages()
{
    ++pageNumber_;
    firstRowOfPage_ = currentRow_;
    return currentRow_ <= rowCount_;
}

// ---- The five tables

RWCString CSharePrintEngine::tableHeading() const
{
    return "Aktietabell taxeringsår " + yearText_;
}

std::vector<CIsGeneralPrintEngine::Column> CSharePrintEngine::columns() const
{
    return {{"Aktieslag", 200, 200}, {"Deklarationskurs", 1000, 1000}, {"Utdelning", 1500, 1500}};
}

RWCString CBorsInfoPrintEngine::tableHeading() const
{
    return "Aktietabell taxeringsår " + yearText_;
}

std::vector<CIsGeneralPrintEngine::Column> CBorsInfoPrintEngine::columns() const
{
    return {{"Beteckning", 200, 200}, {"Typ", 1000, 1000}, {"ISIN-kod", 1500, 1500}};
}

RWCString CKommunPrintEngine::tableHeading() const
{
    return "Kommunalskattetabell taxeringsår " + yearText_;
}

std::vector<CIsGeneralPrintEngine::Column> CKommunPrintEngine::columns() const
{
    // The cells of columns 2 to 4 stand right of their headings.
    return {{"Kommun", 200, 200},
            {"Församling", 550, 600},
            {"Skattesats", 900, 1000},
            {"Kyrkoavgift", 1200, 1300},
            {"LKF-kod", 1600, 1600}};
}

// Under "LKF-kod" stands the table's code (its sixth column; the fifth is the burial fee), and a
// parish is cut before the rate printed beside it.
RWCString CKommunPrintEngine::cellText(int column, int row)
{
    // Printed column 5 reads table column 6, so the order in columns() is not the table's own
    // order here.
    if (column == 5)
        return CIsGeneralPrintEngine::cellText(6, row);
    RWCString text = CIsGeneralPrintEngine::cellText(column, row);
    constexpr unsigned kParishWidth = 16;
    // Parish cells start at x 600 and rates at x 1000, so the 16 characters have 400 units to fit
    // in. Changing either position or the font affects this width.
    if (column == 2 && text.length() > kParishWidth)
        text = text(0, kParishWidth);
    return text;
}

// The heading is the owner's caption as it stands at construction, or empty without an owner.
CKontoPrintEngine::CKontoPrintEngine(kit::gui::Window* owner, ListRows& rows, const RWCString& title,
                                     const RWCString& subtitle, const RWCString& yearText)
    : CIsGeneralPrintEngine(owner, rows, title, subtitle, yearText), heading_(owner ? owner->caption() : RWCString())
{
}

std::vector<CIsGeneralPrintEngine::Column> CKontoPrintEngine::columns() const
{
    return {{"Konto", 200, 200}, {"Benämning", 400, 400}, {"Sru1", 1500, 1500}, {"Sru2", 1650, 1650}};
}

// The selected row's model is read here even when all models are to be printed, so selectedRow is
// used in both cases.
CCarPrintEngine::CCarPrintEngine(kit::gui::Window* owner, ListRows& rows, const RWCString& title,
                                 const RWCString& subtitle, const RWCString& yearText, int selectedRow,
                                 bool onlyThisModel)
    : CIsGeneralPrintEngine(owner, rows, title, subtitle, yearText), printAll_(!onlyThisModel),
      model_(modelName(rows.cell(1, selectedRow)))
{
}

// Gives the form in which models are compared: at most 50 characters, without trailing blanks.
// "ABC" and "ABC  " are therefore equal, and so are names that differ only after the 50th
// character.
RWCString CCarPrintEngine::modelName(const RWCString& cell)
{
    return trimTrailing(padOrCut(cell, 50));
}

RWCString CCarPrintEngine::tableHeading() const
{
    return "Bilförmånsvärden taxeringsår " + yearText_;
}

std::vector<CIsGeneralPrintEngine::Column> CCarPrintEngine::columns() const
{
    return {{"Bilmodell", 200, 200}, {"År", 1000, 1000}, {"Nybilspris", 1200, 1200}, {"Förmånsvärde", 1500, 1500}};
}

// Without the single-model choice every row passes; otherwise the row's name goes through the same
// modelName() as model_, so both sides are cut alike.
bool CCarPrintEngine::rowWanted(int row)
{
    return printAll_ || modelName(rows_.cell(1, row)) == model_;
}

RWCString CCarPrintEngine::cellText(int column, int row)
{
    const RWCString text = rows_.cell(column, row);
    return column == 1 ? padOrCut(text, 50) : text;
}

// Uses `chosen` when given, otherwise the display in ownPrinter, which is created on first need
// and left with the caller for later calls. False means that no device was found.
bool printToEnd(kit::gui::Window* owner, kit::print::Printable& printable, zPrinterDisplay* chosen,
                std::unique_ptr<zPrinterDisplay>& ownPrinter, const RWCString& programName)
{
    zPrinterDisplay* display = chosen;
    if (!display) {
        if (!ownPrinter)
            ownPrinter = std::make_unique<zPrinterDisplay>();
        display = ownPrinter.get();
    }
    if (!display->hasDevice()) {
        kit::gateway().messageBox(owner ? owner->handle() : 0, "Inga skrivare installerade.", programName,
                                  kit::mb::Ok | kit::mb::IconStop);
        // Dropping the display makes the next call without a chosen one build a new one instead of
        // reusing this one.
        ownPrinter.reset();
        return false;
    }
    // The job prints on a display of its own, built from the chosen one's identity. It and the
    // progress dialog are declared before the job, so they outlive it.
    zPrinterDisplay printer(display->identity());
    zPrintJobDialog progress(owner);
    zPrintJob job(&printable, &printer, &progress, "Utskrift " + programName);
    // Short printouts: the job runs to its end before the caller goes on.
    if (job.start())
        while (job.step()) {
        }
    // Also reached when start() returned false, so true does not tell that pages were printed.
    return true;
}
