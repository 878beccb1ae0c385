/*
 * Prints the forms of a return sheet by sheet: a cursor of form, instance, page and attachment
 * number is moved by the walking methods, and drawPage draws the page it stands on. beginPrint
 * places the cursor and prepares the printer; then drawOnDisplay draws a sheet side and
 * hasMorePages moves on as the selection demands, changing the sheet settings where a four-page
 * booklet begins or ends. Which pages count depends on the duplex mode in force, and a pending pad
 * stands for a blank back page. When the run is over, finishRun can hand the job to a chained
 * engine, to which later calls are passed on. One hidden window, the page files and the cached
 * page tests are shared by the pages of a run and dropped at its end.
 */
#include "print/FormPrintEngine.h"

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/Settings.h"
#include "forms/model/Catalogue.h"
#include "forms/model/FormSupport.h"
#include "forms/model/UxForm.h"
#include "forms/window/FormExterior.h"
#include "kit/gui/Frame.h"
#include "kit/print/PrinterDisplay.h"
#include "print/PrinterSettings.h"
#include "kit/ui/Gateway.h"
#include "core/ShownNames.h"

#include <memory>

using kit::gui::Display;

namespace {
// A3 on its long side is 420 mm wide, so the right-hand A4 page begins 210 mm in.
constexpr int A3RightHalfMm = 210;
} // namespace

// Only the low 16 bits of the selection are kept. The cursor starts on firstPageId, which the
// range kinds rely on: beginPrint does not call firstPage for them.
CPrintEngine::CPrintEngine(kit::gui::zMDIAppFrame* frame, CForm2Dlist* formList, int selection, int formNo,
                           int instance, int firstPageId, int lastPageId, int copies, int extraFormFeed,
                           int bookletOption)
    : kit::gui::zPane(frame), frame_(frame), formList_(formList), selection_(selection & 0xFFFF), formNo_(formNo),
      instance_(instance), pageId_(firstPageId), firstPageId_(firstPageId), lastPageId_(lastPageId),
      copies_(copies), mainFormPreprinted_(selection_ == printkind::MainAuthorityInstance ||
                                           selection_ == printkind::MainAuthorityRange),
      bookletOption_(bookletOption), extraFormFeed_(extraFormFeed)
{
    hide();
}

bool PrinterDisplayDevice::documentRunning() const
{
    return display_->documentRunning();
}

void PrinterDisplayDevice::startDocument(const RWCString& name)
{
    display_->startDocument(name);
}

void PrinterDisplayDevice::endDocument()
{
    display_->endDocument();
}

bool PrinterDisplayDevice::applySheet(int accessMethod, const SheetSettings& sheet, int& duplex)
{
    CPrinterSettings settings(display_, accessMethod);
    if (!settings.isValid())
        return false;
    settings.setBin(sheet.bin);
    settings.setPaperSize(sheet.paperSize);
    settings.setOrientation(sheet.orientation);
    // A printer that refuses the duplex mode is reported as 1, which preparePrinterForPage takes
    // as one-sided. When the settings are not valid, duplex is left as the caller set it.
    duplex = settings.setDuplex(sheet.duplex) ? sheet.duplex : 1;
    settings.apply();
    return true;
}

void CPrintEngine::setPrinterDisplay(zPrinterDisplay* display)
{
    // printer points into the device owned by displayDevice_, so the two change together. A null
    // display leaves no printer, and then no documents or sheet settings are sent.
    displayDevice_ = display ? std::make_unique<PrinterDisplayDevice>(display) : nullptr;
    printer = displayDevice_.get();
}

CPrintEngine::~CPrintEngine()
{
    // The window goes first, as it was given pointers to the page files and, through its form, to
    // the form list.
    dropWindow();
    dropRunFiles();
    if (ownsFormList && formList_)
        delete formList_;
}

void CPrintEngine::setMargins(int topPreprinted, int topPlain, int leftOddPlain, int leftEvenPlain,
                              int leftOddPreprinted, int leftEvenPreprinted)
{
    // drawPage reads these by position: 0 and 1 are the top margins, 2 and 3 the plain left ones,
    // 4 and 5 the pre-printed left ones, odd page before even. Keep the order in step with it.
    margins_ = {topPreprinted, topPlain, leftOddPlain, leftEvenPlain, leftOddPreprinted, leftEvenPreprinted};
}

bool CPrintEngine::isAuthorityKind(int selection)
{
    return selection == printkind::AuthorityInstance || selection == printkind::AuthorityRange ||
           selection == printkind::MainAuthorityInstance || selection == printkind::MainAuthorityRange;
}

RWCString CPrintEngine::documentName() const
{
    return "Utskrift " + getProgramName() + " sida " + formInstanceLabel(formNo_, instance_, pageId_);
}

// ---------------------------------------------------------------- page tests

bool CPrintEngine::keepsEmptyPages()
{
    // The authority kinds leave out empty pages whatever the duplex mode, so the flag set by
    // preparePrinterForPage is cleared again.
    if (isAuthorityKind(selection_)) {
        keepEmptyPages_ = 0;
        return false;
    }
    return keepEmptyPages_ != 0;
}

bool CPrintEngine::pageCounts(int pageId)
{
    // When empty pages are kept, a printable page counts even with nothing on it, so fronts and
    // backs keep their places.
    if (keepsEmptyPages())
        return isPrintableFormPage(pageId) != 0;
    // The test runs once per page id and its answer is kept until dropRunFiles. The key is the
    // page id alone, so all instances of a form share the answer.
    auto [at, added] = pagesWithControls_.try_emplace(pageId, false);
    if (added)
        at->second = isPrintablePageWithControls(pageId) != 0;
    return at->second;
}

int CPrintEngine::countPages(int formNo, int instance) const
{
    const CFormInstance* fi = formList_ ? formList_->findForm(formNo, instance) : nullptr;
    if (!fi)
        return 0;
    int n = 0;
    for (int p = fi->firstPageId(); p; p = fi->nextPageId(p))
        ++n;
    return n;
}

// The booklet layout needs A3 sheets, which only the engine's own page settings give: with the
// printer's settings every page is printed on its own sheet in order.
bool CPrintEngine::isBookletForm(int formNo, int instance) const
{
    // Counts the pages the instance holds, also those that pageCounts refuses, so a four-page form
    // with an empty page is still a booklet.
    return bookletOption_ && !usePrinterSettings && countPages(formNo, instance) == 4;
}

// The position is counted from 1 along the instance's own pages, whatever their page numbers. A
// missing instance or one without pages answers true.
bool CPrintEngine::isOddPagePosition(int formNo, int instance, int pageId) const
{
    const CFormInstance* fi = formList_ ? formList_->findForm(formNo, instance) : nullptr;
    if (!fi || !fi->firstPageId())
        return true;
    int position = 1;
    for (int p = fi->firstPageId(); p && p != pageId; p = fi->nextPageId(p))
        ++position;
    return position % 2 == 1;
}

bool CPrintEngine::isInstanceMarked(int formNo, int instance) const
{
    const CFormInstance* fi = formList_ ? formList_->findForm(formNo, instance) : nullptr;
    return fi && (fi->flags & INSTANCE_MARKED_FOR_PRINT);
}

// ---------------------------------------------------------------- walking pages

int CPrintEngine::firstPage()
{
    // A blank back left over from the form before would make nextPage stop at once.
    padPending_ = 0;
    if (const CFormInstance* fi = formList_ ? formList_->findForm(formNo_, instance_) : nullptr) {
        // The outer side of a booklet holds page 4 on the left and page 1 on the right, so the
        // walk starts at the last page.
        pageId_ = isBookletForm(formNo_, instance_) ? fi->lastPageId() : fi->firstPageId();
        if (pageId_ && !pageCounts(pageId_))
            nextSheetPage();
    } else {
        pageId_ = 0;
    }
    return pageId_;
}

int CPrintEngine::nextPage()
{
    // The blank back was the instance's last side. The flag stays set until firstPage clears it
    // for the next form or copy.
    if (padPending_)
        return 0;
    const CFormInstance* fi = formList_ ? formList_->findForm(formNo_, instance_) : nullptr;
    if (!fi) {
        pageId_ = 0;
        return 0;
    }
    const int current = pageId_;
    if (!current)
        return 0;
    const bool odd = isOddPagePosition(formNo_, instance_, current);
    if (isBookletForm(formNo_, instance_)) {
        // 4, 1, 2, 3: from the last page round to the first, ending before the last again.
        const int last = fi->lastPageId();
        int p = current;
        // At most one round. From page 4 the step goes to 1; from 3 it reaches 4 again, which
        // means the booklet is done and gives 0.
        for (int guard = 0; guard < 4; ++guard) {
            p = p == last ? fi->firstPageId() : fi->nextPageId(p);
            if (!p || p == last || pageCounts(p))
                break;
        }
        pageId_ = p == last ? 0 : p;
        return pageId_;
    }
    int p = fi->nextPageId(current);
    while (p && !pageCounts(p))
        p = fi->nextPageId(p);
    // Equal first and last pages set no limit here; a range of one page is ended by advancePage,
    // which compares with lastPageId_ before it steps.
    if (p && lastPageId_ && lastPageId_ != firstPageId_ && p > lastPageId_)
        p = 0;
    if (!p && odd && keepsEmptyPages()) {
        // A blank back page, so that the next form starts on a front side.
        padPending_ = 1;
        // The cursor stays on the last real page while padPending_ tells drawPage to leave the
        // side blank. A three-page form printed two-sided ends at position 3, gets this blank
        // back, and the next form starts on a new sheet.
        pageId_ = current;
        return current ? current : 1;
    }
    pageId_ = p;
    return pageId_;
}

// One step per sheet side. In a booklet, page 4 was drawn together with 1, so the step passes 1
// and stops at 2; from 2 it passes 3 and ends with 0.
int CPrintEngine::nextSheetPage()
{
    int next = nextPage();
    // On an A3 sheet the page at an odd position was drawn on the right half with the one before.
    if (next && !padPending_ && isBookletForm(formNo_, instance_) && isOddPagePosition(formNo_, instance_, pageId_))
        next = nextPage();
    return next;
}

// Answers the first page to print. The answer is also 0 for an instance without such a page, but
// then formNo_ and instance_ stay set.
int CPrintEngine::loadAttachment(int attachmentNo)
{
    if (const CFormInstance* fi = formList_ ? formList_->findByAttachmentNumber(attachmentNo) : nullptr) {
        formNo_ = fi->formNo;
        instance_ = fi->instance;
        return firstPage();
    }
    formNo_ = instance_ = pageId_ = 0;
    return 0;
}

// From the attachment number upwards, the first instance this kind prints: main forms of series 1
// are stepped over (they were printed first), for kind 256 unmarked instances too, and instances
// without a page to print. 0 when the numbers run out.
int CPrintEngine::stepToPrintable(int attachmentNo)
{
    attachmentNo_ = attachmentNo;
    while (attachmentNo_) {
        // Moves the cursor before the tests, which look at the form and page it left; a rejected
        // instance is overwritten on the next round.
        loadAttachment(attachmentNo_);
        const bool skipMain = selection_ == printkind::All || selection_ == printkind::Attachments ||
                              selection_ == printkind::AllPlain || selection_ == printkind::AllPlainToo ||
                              selection_ == printkind::Marked;
        const bool wanted = formNo_ && pageId_ && !(skipMain && isSeriesMainForm(formNo_, 1)) &&
                            !(selection_ == printkind::Marked && !isInstanceMarked(formNo_, instance_));
        if (wanted)
            return pageId_;
        attachmentNo_ = formList_->nextAttachmentNumber(attachmentNo_, 1);
    }
    formNo_ = instance_ = pageId_ = 0;
    return 0;
}

int CPrintEngine::firstMainForm()
{
    formNo_ = formList_ ? findMainForm(*formList_, 1) : 0;
    instance_ = formNo_ ? formList_->firstInstance(formNo_) : 0;
    const CFormInstance* fi = formNo_ ? formList_->findForm(formNo_, instance_) : nullptr;
    if (fi && !(selection_ == printkind::Marked && !isInstanceMarked(formNo_, instance_))) {
        attachmentNo_ = fi->attachmentNo;
        return firstPage();
    }
    // Also reached when only marked instances are printed and the main form is unmarked. With
    // formNo_ at 0 a following nextAttachment begins with the first attachment.
    formNo_ = instance_ = attachmentNo_ = pageId_ = 0;
    return 0;
}

int CPrintEngine::firstAttachment()
{
    return formList_ ? stepToPrintable(formList_->firstAttachmentNumber(1)) : 0;
}

int CPrintEngine::nextAttachment()
{
    if (!formList_)
        return 0;
    // After the main form the walk starts at the first number of the series and not after the main
    // form's own, so attachments with lower numbers are included. When the numbers have run out
    // formNo_ is 0, and another call would begin again from the first.
    if (!formNo_ || isSeriesMainForm(formNo_, 1))
        return firstAttachment();
    return stepToPrintable(formList_->nextAttachmentNumber(attachmentNo_, 1));
}

// Asked when a pass is complete, so copies come out as whole sets one after another, not as
// repeated pages.
bool CPrintEngine::newCopy()
{
    if (copy_ >= copies_)
        return false;
    ++copy_;
    return true;
}

// ---------------------------------------------------------------- the job's calls

void CPrintEngine::loadFieldFont()
{
    if (!settings)
        return;
    const RWCString face = settings->getString("typsnitt\\font\\grundfontBlanketterBildskarm");
    if (!face.isNull())
        fontFace_ = face;
    const auto value = [this](const char* kind, int fallback) {
        const RWCString key = RWCString("typsnitt\\") + kind + "\\grundfontBlanketterBildskarm";
        // The setting is tested as text first, so a stored 0 is used as a value and only an empty
        // setting falls back to what the member already held.
        return settings->getString(key).isNull() ? fallback : static_cast<int>(settings->getInt(key));
    };
    fontSize_ = value("storlek", fontSize_);
    fontColour_ = value("color", fontColour_);
    fontStyle_ = value("fontstyle", fontStyle_);
    fontWeight_ = value("weight", fontWeight_);
    fontStrikeout_ = value("strikeout", fontStrikeout_);
    fontUnderline_ = value("underline", fontUnderline_);
    fontScript_ = value("script", fontScript_);
    controlInfo_ = settings->getInt("sakerhetsSystem\\kontrollInfomation") != 0;
}

void CPrintEngine::beginPrint()
{
    loadFieldFont();
    // Output that is not ready stops the run before its first page: the cursor is still placed
    // below, but no paper is asked for, and drawOnDisplay and hasMorePages return at once.
    if (converterMode && outputReady && !outputReady())
        continuePrinting_ = 0;
    const auto attachmentOfInstance = [this] {
        const CFormInstance* fi = formList_ ? formList_->findForm(formNo_, instance_) : nullptr;
        attachmentNo_ = fi ? fi->attachmentNo : 0;
    };
    switch (selection_) {
    case printkind::All:
    case printkind::Marked:
    case printkind::AllPlain:
    case printkind::AllPlainToo:
        // Without a main form to print the run begins with the first attachment.
        if (!firstMainForm())
            nextAttachment();
        break;
    case printkind::Attachments: firstAttachment(); break;
    case printkind::Instance:
        attachmentOfInstance();
        firstPage();
        break;
    case printkind::Range:
        // Turns the booklet layout off for the whole run, so a range comes out page by page on A4.
        // The cursor already stands on the range's first page.
        bookletOption_ = 0;
        attachmentOfInstance();
        break;
    case printkind::AuthorityInstance:
    case printkind::MainAuthorityInstance:
        // The flag is tested first, so no question appears for a run that is already stopped.
        // Cancelling stops it in the same way.
        if (continuePrinting_ && !askToLoadPaper("Ladda skrivaren med blankettens sida 1.", formNo_, instance_, 1))
            continuePrinting_ = 0;
        attachmentOfInstance();
        firstPage();
        // Only a pre-printed form brings its own picture; on plain paper the page is drawn whole.
        drawFormPicture_ = selection_ == printkind::AuthorityInstance ? 1 : 0;
        break;
    case printkind::AuthorityRange:
    case printkind::MainAuthorityRange:
        bookletOption_ = 0;
        if (continuePrinting_ && !askToLoadPaper("Ladda skrivaren med vald sida.", formNo_, instance_, 2))
            continuePrinting_ = 0;
        attachmentOfInstance();
        drawFormPicture_ = selection_ == printkind::AuthorityRange ? 1 : 0;
        break;
    default: break;
    }
    // Comes after the cursor is placed, because the sheet depends on whether the form it stands on
    // is a booklet.
    preparePrinterForPage();
}

// True means go on. The kind matters only for a booklet: 1 asks for the whole form by its code, 2
// keeps the given text, and the 0 of later sides asks nothing.
bool CPrintEngine::askToLoadPaper(const RWCString& text, int formNo, int instance, int kind)
{
    RWCString shown = text;
    if (isBookletForm(formNo, instance)) {
        if (kind == 1)
            shown = "Ladda skrivaren med blankett " + formNoToCode(formNo);
        else if (kind != 2)
            return true; // the whole A3 sheet is in the printer already
    }
    const kit::WindowId owner = frame_ ? frame_->handle() : kit::WindowId{};
    return kit::gateway().messageBox(owner, shown, getProgramCaption(), kit::mb::OkCancel | kit::mb::IconExclamation) ==
           kit::mb::IdOk;
}

bool CPrintEngine::hasMorePages()
{
    if (!continuePrinting_)
        return false;
    const bool moved = advancePage();
    // The next form may need another sheet, so the printer is made ready before its page is drawn.
    // Once the chained engine has taken over, it prepares its own pages.
    if (moved && !delegating_)
        preparePrinterForPage();
    return moved;
}

void CPrintEngine::startNewDocument()
{
    if (!printer)
        return;
    if (printer->documentRunning())
        printer->endDocument();
    // The name is built from the cursor, so callers move to the new page first.
    printer->startDocument(documentName());
}

// Tries the next sheet side, then where the kind covers several forms the next instance, then a
// new copy from the start, and at last finishRun. The authority kinds also ask for paper before
// each new side, and a refusal ends the run through cancelRun.
bool CPrintEngine::advancePage()
{
    if (delegating_)
        return chainedEngine && chainedEngine->hasMorePages();
    switch (selection_) {
    case printkind::All:
    case printkind::Marked:
    case printkind::AllPlain:
    case printkind::AllPlainToo:
        if (nextSheetPage() || nextAttachment())
            return true;
        if (newCopy()) {
            if (firstMainForm() || nextAttachment())
                return true;
        }
        return finishRun();
    case printkind::Attachments:
        if (nextSheetPage() || nextAttachment())
            return true;
        if (newCopy() && firstAttachment())
            return true;
        return finishRun();
    case printkind::Instance:
        if (nextSheetPage())
            return true;
        if (newCopy() && firstPage())
            return true;
        return finishRun();
    case printkind::Range:
        // Compared before stepping, so a range of one page prints it once per copy, and the last
        // page gets no blank back.
        if (pageId_ == lastPageId_) {
            if (newCopy()) {
                pageId_ = firstPageId_;
                return true;
            }
            return finishRun();
        }
        return nextSheetPage() ? true : finishRun();
    case printkind::AuthorityInstance:
    case printkind::MainAuthorityInstance:
        if (nextSheetPage()) {
            if (extraFormFeed_)
                startNewDocument();
            // Counts the sides asked for in the order they are loaded, not page ids, and goes back
            // to 1 with each new copy.
            ++pageCounter_;
            if (!askToLoadPaper("Ladda skrivaren med blankettens sida " + intToString(pageCounter_) + ".", formNo_,
                                instance_, 0))
                return cancelRun();
            return true;
        }
        if (newCopy()) {
            pageCounter_ = 1;
            if (!askToLoadPaper("Ladda skrivaren med blankettens sida 1.", formNo_, instance_, 1))
                return cancelRun();
            firstPage();
            if (extraFormFeed_)
                startNewDocument();
            return true;
        }
        return finishRun();
    case printkind::AuthorityRange:
    case printkind::MainAuthorityRange:
        if (pageId_ != lastPageId_) {
            if (!nextSheetPage())
                return finishRun();
        } else if (newCopy()) {
            pageId_ = firstPageId_;
        } else {
            return finishRun();
        }
        if (extraFormFeed_)
            startNewDocument();
        if (!askToLoadPaper("Ladda skrivaren med sida " + formInstanceLabel(formNo_, instance_, pageId_), formNo_,
                            instance_, 0))
            return cancelRun();
        return true;
    default: return finishRun();
    }
}

bool CPrintEngine::finishRun()
{
    // Released before the hand-over, so this engine holds no window or page files while the
    // chained one prints.
    dropWindow();
    dropRunFiles();
    if (chainedEngine) {
        // The job goes on with the chained engine's first sheet, prepared in its own beginPrint.
        delegating_ = 1;
        return chainedEngine->continuePrinting();
    }
    if (frame_)
        if (kit::gui::Window* child = frame_->activeChild())
            child->invalidate();
    return false;
}

// Unlike finishRun it does not start the chained engine. With continuePrinting_ cleared,
// drawOnDisplay and hasMorePages do nothing from here on.
bool CPrintEngine::cancelRun()
{
    dropWindow();
    dropRunFiles();
    continuePrinting_ = 0;
    return false;
}

void CPrintEngine::preparePrinterForPage()
{
    // The duplex mode the printer took for the sheets in force; the A4 setting before any was set.
    keepEmptyPages_ = (sheetDuplex_ ? sheetDuplex_ : a4.duplex) != 1;
    if (usePrinterSettings || !printer)
        return;
    const bool booklet = isBookletForm(formNo_, instance_);
    const bool running = printer->documentRunning();
    // Forms of the same sheet kind go on in one document; settings are sent again only at a change
    // between A4 and A3, or while no document is running.
    if (booklet == (a3Mode_ != 0) && running)
        return;
    // New sheet settings are applied between two documents: the running one is ended here and a
    // new one started below.
    if (running)
        printer->endDocument();
    a3Mode_ = booklet ? 1 : 0;
    const SheetSettings& sheet = booklet ? a3 : a4;
    if (int duplex = 1; printer->applySheet(accessMethod, sheet, duplex)) {
        // What counts is the mode the printer took. If two-sided was asked for but refused, duplex
        // comes back as 1, and empty pages and blank backs are dropped.
        sheetDuplex_ = duplex;
        keepEmptyPages_ = duplex != 1;
    }
    // Only a document that was ended above is replaced; the first one of the job is not started
    // here.
    if (running)
        printer->startDocument(documentName());
    noDocumentYet_ = 0;
}

int CPrintEngine::drawOnDisplay(Display& d, int value)
{
    (void)value;
    if (!continuePrinting_)
        return 0;
    if (delegating_)
        return chainedEngine ? chainedEngine->drawOnDisplay(d, value) : 0;
    if (!a3Mode_) {
        drawPage(formNo_, instance_, pageId_, d);
    } else if (!isOddPagePosition(formNo_, instance_, pageId_)) {
        // The cursor stands on the left-hand page and nextPage gives the right-hand one: 4 with 1,
        // then 2 with 3.
        drawPage(formNo_, instance_, pageId_, d);
        const int keepPage = pageId_, keepPad = padPending_;
        if (nextPage())
            drawPage(formNo_, instance_, pageId_, d);
        // Drawing leaves the cursor where it was, so moving on remains the task of hasMorePages.
        pageId_ = keepPage;
        padPending_ = keepPad;
    }
    return 0;
}

void CPrintEngine::drawPage(int formNo, int instance, int pageId, Display& d)
{
    DrawnPage drawn{formNo, instance, pageId, 0, 0, padPending_ != 0, a3Mode_ != 0};
    const bool odd = isOddPagePosition(formNo, instance, pageId);
    if (isAuthorityKind(selection_)) {
        drawn.topMm = margins_[0];
        drawn.leftMm = odd ? margins_[4] : margins_[5];
    } else {
        drawn.topMm = margins_[1];
        drawn.leftMm = odd ? margins_[2] : margins_[3];
    }
    // Positions 1 and 3 lie on the right half of the sheet: a left margin of 5 mm becomes 215 mm.
    if (a3Mode_ && odd)
        drawn.leftMm += A3RightHalfMm;
    const CFormInstance* fi = formList_ ? formList_->findForm(formNo, instance) : nullptr;
    const CPageValues* values = fi ? fi->findPage(pageId) : nullptr;
    // Reported before the early return below, so the callback also hears of blank back pages.
    if (onPageDrawn && (values || padPending_))
        onPageDrawn(drawn);
    if (padPending_ || !values || !frame_)
        return;
    CFieldStorage storage;
    values->bindFieldStorage(storage);

    // One hidden window draws every page of the run: making a window is most of a page's cost.
    if (!window_ || windowPictures_ != drawFormPicture_ || !kit::gui::Window::fromHandle(windowHandle_)) {
        // The old window may already have been deleted with the frame, and dropWindow handles
        // that; assigning straight to window_ would delete it a second time. A changed picture
        // mode needs a new window too, since it is given to the constructor.
        dropWindow();
        window_ = std::make_unique<CFormExterior>(frame_, storage, pageId, instance, 0, 1.0f, 1.0f, &modified_, 1,
                                                  drawFormPicture_, false);
        windowHandle_ = window_->handle();
        windowPictures_ = drawFormPicture_;
    } else {
        // A window that is still alive is only given the new page's values; its print settings are
        // set again below for every page.
        window_->preparePage(storage, pageId, instance);
    }
    if (!pageFiles_)
        pageFiles_ = std::make_unique<CPageFiles>();
    CFormExterior* window = window_.get();
    window->setPageFiles(pageFiles_.get());
    window->setRowSwitches(0, 0, 0, 0);
    window->setTreeSwitch(0);
    window->setToolPaletteSwitch(0);
    window->setPageFont(fontFace_, fontSize_, fontColour_, fontStyle_, fontWeight_, fontStrikeout_, fontUnderline_,
                        fontScript_);
    window->setPrintPosition(drawn.topMm, drawn.leftMm, 1);
    window->setDrawnElsewhereOnly(true);
    window->showPage();
    window->attachForm(new CUxForm(formList_, pageId, instance), deliverFormEvent);
    window->setPrintFilter(mainFormPreprinted_);
    window->setPrintTexts(programText, personalNo, taxpayerName, formInstanceLabel(formNo, instance, pageId));
    window->setShowZeros(printZeros);
    if (controlInfo_)
        window->toggleControlInfo();
    window->drawOnDisplay(d, 0);
}

void CPrintEngine::dropWindow()
{
    // The frame deletes the windows still alive with itself: the kept one may have gone with it.
    if (window_ && !kit::gui::Window::fromHandle(windowHandle_))
        (void)window_.release();
    // Deletes a window that is still alive; after the release above there is nothing left to
    // delete.
    window_.reset();
}

// Callers drop the window first, since it was given a pointer to these page files. Clearing the
// page tests makes a later run look at the pages afresh.
void CPrintEngine::dropRunFiles()
{
    pageFiles_.reset();
    pagesWithControls_.clear();
}

void CPrintEngine::endPrint()
{
    // Repeats what finishRun or cancelRun may have done already, for a job that ends without
    // either; a second call finds nothing to drop.
    dropWindow();
    dropRunFiles();
    ++endPrintCount_;
    // Called while the form list still exists, before an owned list is deleted below.
    if (onEndPrint)
        onEndPrint();
    if (ownsFormList && formList_) {
        delete formList_;
        // Keeps the destructor from deleting the list again, and the walking methods take null as
        // a return without forms.
        formList_ = nullptr;
    }
    if (frame_)
        frame_->invalidate();
}
