#pragma once
// CPrintEngine: prints pages of a return's form instances onto a printer. It is the pane a print job
// drives: the job has it draw the current sheet, asks whether another sheet follows and tells it when
// the job ends. The engine decides which pages come in which order (by the print selection kind), how
// many copies, the paper, bin, orientation and duplex of each sheet, whether a four-page form goes
// onto one A3 sheet, where a page sits on its sheet (margins in millimetres), when the person must load
// pre-printed paper, and whether every page becomes its own print document. A page is drawn by a
// hidden form window, kept for the run and loaded afresh for each page, pointed at the printer's
// display; the run reads each page's files once for all the instances it prints.
//
// Use:
//   auto* e = new CPrintEngine(frame, list, kind, formNo, instance, 0, 0, copies, extraFormFeed, booklet);
//   e->setMargins(...); e->programText = ...; (paper settings, printer, settings)
//   e->beginPrint();
//   then a print job over the engine: drawOnDisplay, hasMorePages ... endPrint once.
// Two engines may share a job: set the first one's chainedEngine to the second, already begun.

#include "forms/model/FormLists.h"
#include "kit/gui/Pane.h"
#include "kit/print/PrintJob.h"
#include "kit/tools/RWCString.h"

#include <array>
#include <functional>
#include <memory>
#include <unordered_map>

class CFormExterior;
class CPageFiles;
class CSettings;
class zPrinterDisplay;
class MainWindowIface;
namespace kit::gui {
class zMDIAppFrame;
}

// Print selection kinds.
namespace printkind {
inline constexpr int All = 1;              // every instance of series 1, the main form first
inline constexpr int Attachments = 2;      // every instance of series 1 but main forms
inline constexpr int Instance = 4;         // all pages of one instance, plain paper
inline constexpr int Range = 8;            // a page range of one instance, plain paper
inline constexpr int AuthorityInstance = 16;   // an authority form's instance on plain paper, a prompt per page
inline constexpr int AuthorityRange = 32;      // its page range on plain paper
inline constexpr int MainAuthorityInstance = 64;   // the same on pre-printed paper: values only
inline constexpr int MainAuthorityRange = 128;
inline constexpr int Marked = 256;         // like All, only the instances marked for printing
inline constexpr int AllPlain = 0x4000;
inline constexpr int AllPlainToo = 0x8000;
} // namespace printkind

// Paper settings of one sheet kind (device-mode values: paper 9 A4, 8 A3; orientation 1 portrait,
// 2 landscape; duplex 1 simplex; bin 7 automatic).
struct SheetSettings {
    int paperSize = 9;
    int orientation = 1;
    int duplex = 1;
    int bin = 7;
    friend bool operator==(const SheetSettings&, const SheetSettings&) = default;
};

// What the engine needs of the printer beyond drawing: its print documents and its page settings.
class FormPrintDevice {
public:
    virtual ~FormPrintDevice() = default;
    virtual bool documentRunning() const = 0;
    virtual void startDocument(const RWCString& name) = 0;
    virtual void endDocument() = 0;
    // Sets the sheet for the next document through the printer settings opened with the access
    // method; false when they cannot be opened (the printer's current settings stay). `duplex`
    // receives the duplex mode the sheet prints with (1 when the printer has none).
    virtual bool applySheet(int accessMethod, const SheetSettings& sheet, int& duplex) = 0;
};

// The engine's device over a printer display: documents are the display's, the sheet is set through
// CPrinterSettings.
class PrinterDisplayDevice : public FormPrintDevice {
public:
    explicit PrinterDisplayDevice(zPrinterDisplay* display) : display_(display) {}
    bool documentRunning() const override;
    void startDocument(const RWCString& name) override;
    void endDocument() override;
    bool applySheet(int accessMethod, const SheetSettings& sheet, int& duplex) override;

private:
    zPrinterDisplay* display_;
};

class CPrintEngine : public kit::gui::zPane, public kit::print::Printable {
public:
    // What one sheet's page was drawn with (tests and the benchmark follow the walk through it).
    struct DrawnPage {
        int formNo = 0, instance = 0, pageId = 0;
        int topMm = 0, leftMm = 0;
        bool blank = false;     // the blank back page that ends a form on an even page
        bool a3 = false;
    };

    CPrintEngine(kit::gui::zMDIAppFrame* frame, CForm2Dlist* formList, int selection, int formNo, int instance,
                 int firstPageId, int lastPageId, int copies, int extraFormFeed, int bookletOption);
    ~CPrintEngine() override;
    CPrintEngine(const CPrintEngine&) = delete;
    CPrintEngine& operator=(const CPrintEngine&) = delete;

    // Top pre-printed, top plain, left odd plain, left even plain, left odd pre-printed, left even
    // pre-printed, in millimetres.
    void setMargins(int topPreprinted, int topPlain, int leftOddPlain, int leftEvenPlain, int leftOddPreprinted,
                    int leftEvenPreprinted);
    void setConverterMode(int on) { converterMode = on; }

    // Reads the field font, positions the engine on its first page and prepares the printer for it.
    void beginPrint();
    // Draws the current sheet on the job's display; 0.
    int drawOnDisplay(kit::gui::Display& d, int value) override;
    // True when another sheet follows; the engine has then moved to it.
    bool hasMorePages() override;
    // The job has ended: the list given to own is deleted, the window redrawn. Once per job.
    void endPrint() override;
    // Prints on the display (not owned): its documents and its page settings.
    void setPrinterDisplay(zPrinterDisplay* display);

    // ---- Set by the caller before beginPrint ----
    int ownsFormList = 0;
    int printZeros = 0;
    SheetSettings a3{8, 2, 1, 7};
    SheetSettings a4{9, 1, 1, 7};
    int accessMethod = 1;
    int usePrinterSettings = 1;
    int colour = 0;
    int converterMode = 0;
    RWCString programText, personalNo, taxpayerName;
    FormPrintDevice* printer = nullptr;
    CSettings* settings = nullptr;
    CPrintEngine* chainedEngine = nullptr;
    // False when an output the engine depends on (the converter) cannot take the job.
    std::function<bool()> outputReady;
    // Runs at endPrint before the list is given up (the converter finishes its file there).
    std::function<void()> onEndPrint;
    // Called for every sheet's page drawn (or left blank).
    std::function<void(const DrawnPage&)> onPageDrawn;

    // ---- State ----
    int selection() const { return selection_; }
    int formNo() const { return formNo_; }
    int instance() const { return instance_; }
    int pageId() const { return pageId_; }
    int attachmentNo() const { return attachmentNo_; }
    int copy() const { return copy_; }
    bool a3Mode() const { return a3Mode_ != 0; }
    bool continuePrinting() const { return continuePrinting_ != 0; }
    bool delegating() const { return delegating_ != 0; }
    int endPrintCount() const { return endPrintCount_; }
    CForm2Dlist* formList() const { return formList_; }
    // "Utskrift <program base name> sida <label of the current page>".
    RWCString documentName() const;
    static bool isAuthorityKind(int selection);

    // ---- The walk (public for the frame's and the tests' use) ----
    int countPages(int formNo, int instance) const;
    bool isBookletForm(int formNo, int instance) const;
    bool isOddPagePosition(int formNo, int instance, int pageId) const;
    bool isInstanceMarked(int formNo, int instance) const;

private:
    bool keepsEmptyPages();
    bool pageCounts(int pageId);
    int firstPage();
    int nextPage();
    int nextSheetPage();
    int loadAttachment(int attachmentNo);
    int stepToPrintable(int attachmentNo);
    int firstMainForm();
    int firstAttachment();
    int nextAttachment();
    bool newCopy();
    bool advancePage();
    bool finishRun();
    bool cancelRun();
    bool askToLoadPaper(const RWCString& text, int formNo, int instance, int kind);
    void startNewDocument();
    void preparePrinterForPage();
    void drawPage(int formNo, int instance, int pageId, kit::gui::Display& d);
    void loadFieldFont();
    void dropWindow();
    void dropRunFiles();

    kit::gui::zMDIAppFrame* frame_;
    CForm2Dlist* formList_;
    int selection_;
    int formNo_, instance_;
    int attachmentNo_ = 0;
    int pageId_;
    int firstPageId_, lastPageId_;
    int drawFormPicture_ = 1;
    int a3Mode_ = 0;
    int copy_ = 1, copies_;
    int pageCounter_ = 1;
    std::array<int, 6> margins_{};
    int mainFormPreprinted_;
    int delegating_ = 0;
    int keepEmptyPages_ = 0;
    int sheetDuplex_ = 0;
    int bookletOption_;
    int padPending_ = 0;
    int extraFormFeed_;
    int noDocumentYet_ = 1;
    int continuePrinting_ = 1;
    int endPrintCount_ = 0;
    RWCString fontFace_ = "Arial";
    int fontSize_ = 80, fontColour_ = 0, fontStyle_ = 0, fontWeight_ = 400, fontStrikeout_ = 0, fontUnderline_ = 0,
        fontScript_ = 0;
    int controlInfo_ = 0;
    int modified_ = 0;
    std::unique_ptr<PrinterDisplayDevice> displayDevice_;
    // The hidden window the pages are drawn through, kept from page to page while a run lasts.
    std::unique_ptr<CFormExterior> window_;
    kit::WindowId windowHandle_{};
    int windowPictures_ = 0;
    // What the run read of its pages' files, and which pages have fields to print: kept until the
    // run ends.
    std::unique_ptr<CPageFiles> pageFiles_;
    std::unordered_map<int, bool> pagesWithControls_;
};
