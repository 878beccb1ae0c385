#pragma once
// CFormInterior: the drawn form page inside a form window. It shows one page of one form instance
// of the open return over the page's picture or drawing instructions, with the page's fields laid
// on it. The page holds no values: it reads and writes the return's values through the field-storage
// table it is given. Every field is drawn by the page itself; only the field with the cursor is a
// live control window (FieldControls.h), re-targeted or recreated as the cursor moves. The user's
// actions reach the page object (the form or page class) as form events.
//
// Geometry: a page with a background picture (".rgb") has design units of millimetres of the
// picture; a page without one is an A4 sheet in units of 1/240 inch. Window coordinates of the
// records are page pixels at the current zoom (the kit pane offsets them by the scroll position).

#include "forms/definitions/DefinitionFiles.h"
#include "forms/definitions/DefinitionRecords.h"
#include "forms/model/FormControl.h"
#include "forms/model/FormLists.h"
#include "forms/window/Pane.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class CEmfControl;
class CFormScroller;
class CToolHelper;
namespace kit::gui {
class zBitmapDisplay;
class zControl;
} // namespace kit::gui

// How a page's form events reach its page object; normally deliverFormEvent.
using PageEventCallback = std::function<int(CFormControl*, FormEvent&)>;
// The page object's dispatchProcess.
int deliverFormEvent(CFormControl* page, FormEvent& event);

// What a shown field looked like when it was last drawn, so that a refresh repaints only changes.
struct CFieldDisplay {
    int fieldNo = 0;
    // Numeric, memo and button fields: the explicit-zero answer; text kinds: the hidden answer.
    int state = 0;
    RWCString text;
    double number = 0;
    // A Win32 colour 0x00BBGGRR; NoHighlight for none.
    int highlight = 0xFFFFFF;
};

inline constexpr int NoHighlight = 0xFFFFFF;

// Commands the page answers (besides the edit and scroll commands of the accelerator table).
namespace pagecmd {
inline constexpr int EmptyQuery = 176;
inline constexpr int Cut = 768, Copy = 769, Paste = 770, Undo = 772;
inline constexpr int NextField = 10001, PreviousField = 10002, NextFieldDown = 10003;
inline constexpr int LineUp = 10004, LineDown = 10005, PageUp = 10007, PageDown = 10008;
inline constexpr int PageRight = 10009, PageLeft = 10010, LineLeft = 10011, LineRight = 10012;
inline constexpr int First = 10013, Last = 10014;
inline constexpr int ContextMenu = 10024, NextTab = 10029, PreviousTab = 10030;
inline constexpr int MayLeave = 10033, BackgroundQuery = 10040, CopyPage = 10046, IsFormPage = 10047;
inline constexpr int ToggleGraphicsSizeDone = 10049;
inline constexpr int BackgroundQuery2 = 10059, NotBackground = 11001;
inline constexpr int SetEnabled = 11003, Delete = 11004, ShowCurrent = 11006, SelectAll = 11007;
inline constexpr int GotoField = 11008, Highlight = 11009, ClearHighlights = 11010, PrintCaption = 11011;
inline constexpr int IsEnabled = 11012, UnlockField = 11016, CopyChart = 11017, OpenDiagram = 11018;
} // namespace pagecmd

// A print run's reading of its pages' files: each page's files looked up and read once and kept
// while the run lasts, as the pages of a run share them (every instance of a form the same ones)
// and they do not change under it. A form window drawing for the printer reads through it.
class CPageFiles {
public:
    struct Page {
        bool hasGraphics = false, hasBackground = false;
        // Set once the file was read.
        std::optional<DefinitionFileResult> graphicsRead, controlsRead;
        bool controlFileExists = false; // when the control file could not be read: whether it exists
        std::vector<CGraphicsData> graphics;
        std::vector<CControlData> controls;
    };
    // The page with which of its files exist.
    const Page& page(int pageId);
    // The same with its graphics or its control records read.
    const Page& graphics(int pageId);
    const Page& controls(int pageId);

private:
    Page& entry(int pageId);
    std::unordered_map<int, Page> pages_;
};

class CFormInterior : public CPane {
public:
    explicit CFormInterior(kit::gui::Window* frame);
    ~CFormInterior() override;

    // ---------------------------------------------------------------- loading and geometry

    // Initialises the page for a new page id; the records are read at the next display
    // initialisation (initDisplay). Zooms 0/0 fit the page, 0/y fit the width.
    void loadPage(const CFieldStorage& storage, int pageId, int instance, int currentField, float zoomX,
                  float zoomY, int* modifiedFlag, int eventsA, int eventsB);
    // Before another page is loaded: records, fonts, scroller and tooltip go; the live control stores
    // its value first.
    void clearPage();
    // Scales, fonts, scroller, records and the live control anew for the current display and zoom.
    void reload();
    void initDisplay() override;
    int drawOnDisplay(kit::gui::Display& d, int value) override;
    int getContentSize(int* width, int* height) override;

    void setPrintPosition(int offsetY, int offsetX, int flag);
    // A page made only to be drawn on other displays (a printed page): it is laid out for the display
    // it is drawn on, never for its own window, which is never shown.
    void setDrawnElsewhereOnly(bool on) { drawnElsewhereOnly_ = on; }
    // Page files read through a print run's reading (not owned; null: from the files themselves).
    void setPageFiles(CPageFiles* files) { files_ = files; }
    void setTextSizeStep(int step);
    int textSizeStep() const { return textSizeStep_; }
    // Larger and normal text (middle double click, the main window's menu).
    void toggleGraphicsSize();

    RWCString graphicsFileName() const;
    RWCString backgroundFileName() const;
    RWCString controlFileName() const;
    RWCString getFaceName() const { return faceName_; }
    void setFaceName(const RWCString& face) { faceName_ = face; }
    // The page font as the form window passes it (size in tenths of a point, colour 0x00BBGGRR).
    void setPageFont(int size, int color, int style, int weight, int strikeout, int underline, int script);
    // 1 lets a printer draw the background picture whole.
    void setPrintSwitch(int on) { printSwitch_ = on ? 1 : 0; }
    void setBackgroundWindow(int on) { backgroundWindow_ = on; }
    void setPrintFilter(int on) { printFilter_ = on; }

    int readGraphics();
    int deleteGraphics();
    int readControls();
    int deleteControls();
    void createFonts();
    void deleteFonts();
    void createScroller();
    void deleteScroller();
    void removeTooltip();

    CControlData* findControlData(int fieldNo) const;
    const std::vector<std::unique_ptr<CControlData>>& controls() const { return controls_; }
    const std::vector<CGraphicsData>& graphics() const { return graphics_; }
    const std::vector<CFieldDisplay>& shownValues() const { return shown_; }
    CFieldDisplay* fieldDisplay(int fieldNo);

    static RWCString captionWithInstance(const RWCString& caption, int instance);
    int fontHeightCorrection();

    int getPageId() const { return pageId_; }
    int getInstance() const { return instance_; }
    int currentFieldNo() const { return currentField_; }
    bool hasBackground() const { return hasBackground_ != 0; }
    bool hasGraphics() const { return hasGraphics_ != 0; }
    float fitZoomX() const { return fitZoomX_; }
    float fitZoomY() const { return fitZoomY_; }
    bool horizontalBarShown() const { return hBar_ != 0; }
    bool verticalBarShown() const { return vBar_ != 0; }
    int smallestReadableSize() const { return smallestReadable_; }
    void setSmallestReadableSize(int tenths) { smallestReadable_ = tenths; }
    int pageOffsetX() const { return pageOffsetX_; }
    int pageOffsetY() const { return pageOffsetY_; }
    int hoverMargin() const { return hoverMargin_; }
    double baseAvgWidth() const { return baseWidth_; }
    double baseLineHeight() const { return baseHeight_; }
    double fieldLineHeight() const { return fieldHeight_; }
    // The height of a text or number field's box: the field font's ascent and descent inside a frame
    // line above and below, so that rings and dots over capitals stay inside the box.
    int fieldBoxHeight() const { return boxHeight_; }
    static constexpr int FieldFrame = 1;
    const kit::gui::zFont& baseFont() const { return baseFont_; }
    const kit::gui::zFont& fieldFont() const { return fieldFont_; }
    CEmfControl* background() const { return emf_.get(); }

    // ---------------------------------------------------------------- drawing

    int draw(kit::gui::Display& d) override;
    int drawFields();
    void drawField(int x1, int y1, int x2, int y2, std::uint32_t flags, int fieldNo, int enabled, int length,
                   int showLength, bool highlighted);
    int drawWrappedText(int x1, int y1, int x2, int y2, const RWCString& text);
    // Copies into `line` the characters of `text` from `from` that fit the width; `used` is how many
    // characters of the text the line took (line ends included).
    static void fitTextLine(RWCString& line, const RWCString& text, std::size_t from, int width, std::size_t* used,
                            const std::vector<int>& charWidths);

    bool updateFieldDisplay(const CControlData& record);
    void refreshChangedFields();
    void refreshValues();
    void setHighlight(int fieldNo, int color);
    int highlightOf(int fieldNo) const;
    void clearHighlights();
    void setPrintCaption(const RWCString& text);
    const RWCString& printCaption() const { return printCaption_; }
    int copyPageToClipboard();
    int copyTableAsChart(int fieldNo);
    RWCString fieldValueText(int fieldNo);
    int isExplicitZero(int fieldNo);
    int isFromCalculationHelp(int fieldNo);
    int isHidden(int fieldNo);
    // The text a numeric field shows (empty when nothing is drawn): the rules of masks, decimals,
    // width fallback and zeros. `width`, when given, receives the shown text's measured width, or -1
    // when it was not measured as shown.
    RWCString numberText(const CControlData& record, bool onPrinter, int* width = nullptr);
    // The text a date field shows.
    RWCString dateText(const CControlData& record, bool onPrinter);

    // ---------------------------------------------------------------- input and form events

    void attachForm(CFormControl* pageObject, PageEventCallback callback);
    CFormControl* pageObject() const { return pageObject_; }
    const PageEventCallback& eventCallback() const { return callback_; }
    void setPageObject(CFormControl* p) { pageObject_ = p; }
    void setEventCallback(PageEventCallback cb) { callback_ = std::move(cb); }
    int sendFormEvent(FormEvent& event);
    int sendFormEvent(int code, int field, std::uint32_t data = 0, void* object = nullptr);

    kit::gui::zControl* currentControl() const;
    // The live field's text committed to its value (nothing without a live field).
    void commitLiveField() { commitLive(); }
    // The record of the live control, or null.
    CControlData* liveRecord() const;
    int activateField(CControlData* record, int noPrevious, int recreate);
    void focusCurrentField(int recreate);
    kit::gui::zControl* createFieldControl(const CControlData& record);
    static RWCString makeInputMask(std::uint32_t flags, int length);
    // Whether the field can have the cursor: enabled and shown on the screen. A field hidden by its
    // flags, shown only on paper or hidden by its page object never takes the focus or input.
    bool takesInput(const CControlData& record);
    // Whether the field is drawn on the screen now (every field in control-information mode).
    bool shownOnScreen(const CControlData& record);
    CControlData* previousField(CControlData* record, bool tabMarksOnly);
    CControlData* nextField(CControlData* record, bool tabMarksOnly);
    CControlData* firstEnabledField();
    // The first shown field under the window point, or null.
    CControlData* controlDataAt(int x, int y);
    void scrollToCurrentField();
    void enableControl(int fieldNo, int enable);
    void setFieldEnabled(int fieldNo, int enabled);
    void setCursorMode(int mode);
    int cursorMode() const { return cursorMode_; }
    int lastClickedField() const { return lastClicked_; }
    int hoveredLinkField() const { return hoverField_; }
    CToolHelper* tooltip() const { return tooltip_.get(); }
    CFormScroller* formScroller() const { return scroller_.get(); }
    bool dragging() const { return dragActive_ != 0; }

    int onMouseMove(kit::Point p) override;
    int onMouseDown(int button, kit::Point p) override;
    int onMouseUp(int button, kit::Point p) override;
    int onMouseDoubleClick(int button, kit::Point p) override;
    int onFocus(bool gained) override;
    int onActivate(bool active) override;
    int onCommand(kit::CommandEvent& e) override;
    int handleMessage(kit::Message& m) override;
    void scrollContents(int dx, int dy) override;
    int onLeftClick(kit::Point p);
    int onRightClick(kit::Point p);

    // ---------------------------------------------------------------- control-information mode

    void toggleControlInfo();
    int controlInfo() const { return controlInfo_; }
    void setControlInfo(int on) { controlInfo_ = on; }
    static RWCString typeName(std::uint32_t flags);
    static kit::gui::Color typeColour(std::uint32_t flags);
    RWCString valueText(std::uint32_t flags, int fieldNo);
    RWCString diagramPath();
    // Opens the page's diagram with the desktop (a regular document under a diagram folder only).
    int openDiagram();
    // The display name of the user in the mode's menu heading.
    RWCString developerName();
    // The message of a left click in the mode.
    RWCString controlInformation(const CControlData& record);
    // Where diagrams are looked for, and who the developers are (settings keys).
    static constexpr const char* DiagramFolderKey1 = "sakerhetsSystem\\diagramMapp1";
    static constexpr const char* DiagramFolderKey2 = "sakerhetsSystem\\diagramMapp2";
    static constexpr const char* DeveloperNamesKey = "sakerhetsSystem\\utvecklare";

private:
    struct Metrics;
    // A mark (bit) of a field's value for the refresh: from the storage, else the page object's query.
    int storedFlag(int fieldNo, std::uint32_t bit, int query);
    // Value storage of a field; null when the table has none.
    double* numberOf(int fieldNo) const;
    RWCString* textOf(int fieldNo) const;
    CFieldTable* tableOf(int fieldNo) const;
    int indexOf(const CControlData* record) const;
    bool onScreen() { return offscreenDepth_ == 0 && !display().isPrinter(); }
    void computeFitZoom();
    void mapRecord(CControlData& r) const;
    void mapRecord(CGraphicsData& r) const;
    void measureFonts();
    void adjustFontRecord(CGraphicsData& g) const;
    void setFrameCaption(const RWCString& caption);
    void setColours(kit::gui::Color c);
    void restoreBackground(const kit::gui::Rect& r);
    void drawRoundField(const kit::gui::Rect& r, const kit::gui::Brush& fill);
    void drawStyledText(CControlData& record, const kit::gui::Rect& r, const RWCString& styled, bool right);
    bool isStyledLabel(std::uint32_t type, int fieldNo) const;
    void drawBar(const kit::gui::Rect& r, const RWCString& text);
    void drawTableChart(const kit::gui::Rect& r, int fieldNo);
    void drawPageBox();
    void drawPrintCaption();
    void drawControlInfoField(const kit::gui::Rect& r, std::uint32_t flags, int fieldNo);
    // A text ending at x2; `width` is its measured width when known (-1: measured here).
    void drawRight(int x2, int y1, const RWCString& text, int width = -1);
    void drawLeft(int x1, int y1, const RWCString& text);
    void commitLive();
    void deleteLive();
    void retarget(CControlData& p);
    kit::gui::Rect controlRect(const CControlData& record) const;
    kit::gui::Rect windowRect(const CControlData& record) const;
    void invalidatePage(const kit::gui::Rect& pageRect);
    void showTooltip(const CControlData& record, const RWCString& text);
    int wheel(unsigned keys, int delta);
    // Events of the live control, passed on as events of the field it edits now.
    int liveEvent(FormEvent& e);
    void moveCursor(int command);
    // Masked fields: the live control edits a private copy of the page's secret, handed back to the
    // page when committed; the field's own value is never touched.
    static bool isMasked(const CControlData& record);
    RWCString* loadMaskedBuffer(int fieldNo);

    // page object
    CFormControl* pageObject_ = nullptr;
    PageEventCallback callback_;
    RWCString maskedBuffer_;
    // identity
    int pageId_ = 0;
    int instance_ = 0;
    int currentField_ = 0;
    int cursorMode_ = 0;
    int lastClicked_ = 0;
    // metrics
    double fieldHeight_ = 0, fieldWidth_ = 0, baseHeight_ = 0, baseWidth_ = 0, buttonHeight_ = 0, buttonWidth_ = 0;
    int boxHeight_ = 0;
    kit::gui::zFont baseFont_, fieldFont_, verticalFont_, linkFont_, buttonFont_;
    bool fontsMade_ = false;
    // switches
    int eventsB_ = 1;
    int eventsA_ = 1;
    int reloadFlag_ = 0;
    int controlInfo_ = 0;
    int backgroundWindow_ = 0;
    int dragActive_ = 0;
    kit::Point dragPoint_;
    int* modifiedFlag_ = nullptr;
    int pageOffsetY_ = 0, pageOffsetX_ = 0;
    int textSizeStep_ = -20;
    int smallestReadable_ = 0;
    int printFilter_ = 0;
    int focusGuard_ = 0;
    int attachGuard_ = 0;
    unsigned char closing_ = 0;
    unsigned char printCaptionPresent_ = 0;
    unsigned char hasBackground_ = 0;
    unsigned char hasGraphics_ = 0;
    int hBar_ = 0, vBar_ = 0;
    int hoverField_ = 0;
    kit::gui::Rect hoverRect_;
    RWCString printCaption_;
    CFieldStorage storage_;
    std::vector<CGraphicsData> graphics_;
    std::vector<std::unique_ptr<CControlData>> controls_;
    std::vector<CFieldDisplay> shown_;
    std::unique_ptr<CToolHelper> tooltip_;
    int tooltipField_ = 0;
    std::unique_ptr<kit::gui::zBitmapDisplay> backgroundBitmap_;
    std::unique_ptr<CEmfControl> emf_;
    std::unique_ptr<CFormScroller> scroller_;
    int hoverMargin_ = 1;
    int printSwitch_ = 0;
    RWCString faceName_ = "Arial";
    int fontSize_ = 80, fontColor_ = 0, fontStyle_ = 0, fontWeight_ = 400, fontStrikeout_ = 0, fontUnderline_ = 0,
        fontScript_ = 0;
    float fitZoomX_ = 0, fitZoomY_ = 0;
    // the live control
    std::unique_ptr<kit::gui::zControl> live_;
    int liveField_ = 0;
    // drawing on a display other than the window's own (printing, clipboard pictures)
    int offscreenDepth_ = 0;
    bool drawnElsewhereOnly_ = false;
    CPageFiles* files_ = nullptr;
    // the display the records were last laid out for (kind and resolution)
    int loadedKind_ = -1, loadedPpiX_ = 0, loadedPpiY_ = 0;
    bool loaded_ = false;
};
