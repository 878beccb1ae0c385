#pragma once
// CFormExterior: the MDI child window that shows one page of one form instance of the open return.
// It owns the drawn page (CFormInterior) and arranges around it up to four rows of tabs (series,
// forms, instances "nummer", pages) and the navigation tree; it remembers the field that had the
// cursor on each page it showed, carries the zoom and the page font, opens and closes the tool
// palette, and forwards activation, focus, mouse and command events to the page or to the main
// window. It never opens forms itself: navigation goes to the main window as commands.
//
// How the main window opens a page window:
//   CFieldStorage storage;  page.bindFieldStorage(storage);
//   auto* w = new CFormExterior(mainFrame, storage, pageId, instance, 0, zoomX, zoomY, &modified, 1, 1);
//   w->setRowSwitches(...); w->setTreeSwitch(...); w->setToolPaletteSwitch(...);  (from the settings)
//   w->setPageFont(...); w->setCaptionProvider(...); w->setTreeProvider(...);
//   w->clearSeriesEntries(); w->addSeriesEntry(...); ... (the four lists)
//   w->showPage();
//   w->attachForm(pageObject, deliverFormEvent);     (the page object is owned by the window)
// and for a window already open: fill the lists again, then w->goToPage(storage, pageId, instance, 0).

#include "forms/model/FormLists.h"
#include "forms/model/MainWindowIface.h"
#include "forms/window/FormInterior.h"
#include "kit/gui/Frame.h"

#include <functional>
#include <memory>
#include <vector>

class CTreeCtrl;
class CToolPalette;

// One entry of the four tab lists.
struct CFormInfo {
    RWCString text;
    int value = 0;    // series number, form number or page offset
    int instance = 0; // instance list only
    RWCString getText() const { return text; }
};

// The field that had the cursor on a page of an instance.
struct CCursorPos {
    int pageId = 0;
    int instance = 0;
    int fieldNo = 0;
};

// Commands the frame sends to the main window.
namespace framecmd {
inline constexpr int UpdateCommands = 10033, OpenPage = 10034, OpenInstance = 10035, InstanceAt = 10036,
                     AllowsSeveral = 10037, FirstInstance = 10038, NextInstance = 10039, OpenSeries = 10057;
inline constexpr int ToggleToolPalette = 17;
} // namespace framecmd

class CFormTabRow;

class CFormExterior : public kit::gui::zMDIChildFrame, public FormWindowView {
public:
    enum Row { SeriesRow = 0, FormRow = 1, NumberRow = 2, PageRow = 3 };
    static constexpr int RowHeight = 40, DefaultTreeWidth = 240;

    using CaptionProvider = std::function<RWCString(int formNo, int instance)>;
    using TreeProvider = std::function<void(CTreeCtrl& tree)>;

    CFormExterior(kit::gui::zMDIAppFrame* parent, const CFieldStorage& storage, int pageId, int instance,
                  int cursorField, float zoomX, float zoomY, int* modifiedFlag, int eventsA, int eventsB,
                  bool visible = true);
    ~CFormExterior() override;

    // ---- Building and moving ----
    int showPage();
    int goToPage(const CFieldStorage& storage, int pageId, int instance, int cursorField);
    int setZoom(float x, float y);
    bool needsRebuild(int pageId, int instance, int cursorField);
    // Takes ownership of the page object.
    void attachForm(CFormControl* pageObject, PageEventCallback callback);
    void detachForm();
    void setPageObject(CFormControl* p);
    void setEventCallback(PageEventCallback cb);
    CFormControl* getPageObject() const;
    PageEventCallback getEventCallback() const;

    // ---- Lists ----
    void clearSeriesEntries() { series_.clear(); }
    void clearFormEntries() { forms_.clear(); }
    void clearPageEntries() { pages_.clear(); }
    void clearInstanceEntries() { instances_.clear(); }
    void addSeriesEntry(const RWCString& text, int series) { addEntry(series_, text, series, 0); }
    void addFormEntry(const RWCString& text, int formNo) { addEntry(forms_, text, formNo, 0); }
    void addPageEntry(const RWCString& text, int pageOffset) { addEntry(pages_, text, pageOffset, 0); }
    void addInstanceEntry(const RWCString& text, int instance);
    void setCurrentSeries(int s) { currentSeries_ = s; }
    int currentSeries() const { return currentSeries_; }

    // ---- Providers ----
    void setCaptionProvider(CaptionProvider p) { caption_ = std::move(p); }
    RWCString queryText(int formNo, int instance);
    void setTreeProvider(TreeProvider p) { treeProvider_ = std::move(p); }
    void fillTree(CTreeCtrl& tree);

    // ---- Options set by the main window ----
    // Shown when the setting is 0 or missing; the row switches are series, form, number, page.
    void setRowSwitches(int series, int form, int number, int page);
    void setTreeSwitch(int on) { showTree_ = on; }
    void setToolPaletteSwitch(int on) { showPalette_ = on; }
    void setSettingsKeys(const RWCString& paletteX, const RWCString& paletteY, const RWCString& paletteTab,
                         const RWCString& treeWidth);
    void setToolPaletteCommand(int command) { paletteCommand_ = command; }
    void setPageFont(const RWCString& face, int size, int color, int style, int weight, int strikeout, int underline,
                     int script);
    void setBackgroundWindow(int on) { background_ = on; }
    void toggleControlInfo();
    void toggleGraphicsSize();
    void refreshValues();
    void showToolPalette(bool show);
    // The text typed into the page's live field goes to the return now.
    void commitLiveField();
    int getTabRowsHeight() const;
    int getTreeWidth() const;
    RWCString getFontName() const { return faceName_; }

    // ---- Printing ----
    void setPrintPosition(int offsetY, int offsetX, int flag);
    // The window only draws its page on other displays (see CFormInterior::setDrawnElsewhereOnly);
    // before showPage.
    void setDrawnElsewhereOnly(bool on) { drawnElsewhereOnly_ = on; }
    // The page's files read through a print run's reading (not owned); before showPage.
    void setPageFiles(CPageFiles* files) { pageFiles_ = files; }
    // Such a window's next page: the page object goes, showPage() loads the page afresh, as in a
    // new window (the print engine draws every printed page through one window).
    void preparePage(const CFieldStorage& storage, int pageId, int instance);
    void setShowZeros(int on);
    void setPrintFilter(int on);
    void setPrintTexts(const RWCString& t1, const RWCString& t2, const RWCString& t3, const RWCString& t4);
    void setPrintCaption(const RWCString& text);
    void setFullPicture(int on) { fullPicture_ = on; }
    int drawOnDisplay(kit::gui::Display& d, int value);

    // ---- Cursor positions ----
    void storeCursorPosition();
    int storedCursorPosition() const;

    // ---- Queries ----
    CFormInterior* page() const { return page_.get(); }
    kit::gui::zTabCtrl* tabRow(Row r) const;
    CTreeCtrl* tree() const { return tree_.get(); }
    CToolPalette* toolPalette() const { return palette_.get(); }
    int clickedForm() const { return clickedForm_; }
    int chosenInstance() const { return chosenInstance_; }
    // FormWindowView
    int getPageId() const override { return pageId_; }
    int getInstance() const override { return instance_; }
    int getCurrentFieldId() const override;
    kit::WindowId pageWindow() const override;

    // ---- Events ----
    int onActivate(bool active) override;
    int onCommand(kit::CommandEvent& e) override;
    int onMouseUp(int button, kit::Point p) override;
    int onMouseDown(int button, kit::Point p) override;
    int onFocus(bool gained) override;
    int onClose() override;
    // A click the page did not take: to the main window, in its client coordinates.
    int passMouseDownToMain(int button, kit::Point framePoint);
    int onFormRowClick(kit::gui::zTabCtrl* row, int button, kit::Point p);

    int onSeriesTabSelected(kit::gui::zTabCtrl* tabs);
    int onFormTabSelected(kit::gui::zTabCtrl* tabs);
    int onNumberTabSelected(kit::gui::zTabCtrl* tabs);
    int onPageTabSelected(kit::gui::zTabCtrl* tabs);
    int onTreeItemSelected(kit::gui::zTreeCtrl* tree);

private:
    void addEntry(std::vector<CFormInfo>& list, const RWCString& text, int value, int instance);
    void removeRow(Row r);
    void removeTree();
    bool buildRow(Row r, bool layoutChanged);
    void relayout();
    int sendToMain(int id, int a = 0, int b = 0);
    int leavingPage();
    CSettings* settings();

    CFieldStorage storage_;
    std::vector<CCursorPos> cursors_;
    std::vector<CFormInfo> series_, forms_, pages_, instances_;
    std::unique_ptr<CFormInterior> page_;
    std::unique_ptr<CFormTabRow> rows_[4];
    std::unique_ptr<CTreeCtrl> tree_;
    std::vector<std::unique_ptr<kit::gui::zGravitySizer>> sizers_;
    std::unique_ptr<CFormControl> pageObject_;
    PageEventCallback callback_;
    int tabCounts_[4] = {0, 0, 0, 0};
    int currentSeries_ = 0;
    int pageId_, instance_, cursorField_;
    int clickedForm_ = 0, chosenInstance_ = 0;
    int clickedTab_ = -1;
    float zoomX_, zoomY_;
    int rebuild_[4] = {1, 1, 1, 1};
    int rebuildTree_ = 1;
    int visible_;
    int* modifiedFlag_;
    int eventsA_, eventsB_;
    int showRow_[4] = {1, 1, 1, 1};
    int showTree_ = 1;
    int background_ = 0;
    unsigned char closing_ = 0;
    std::unique_ptr<CToolPalette> palette_;
    int showPalette_ = 1;
    RWCString keyPaletteX_, keyPaletteY_, keyPaletteTab_, keyTreeWidth_;
    RWCString printCaption_;
    int paletteCommand_ = framecmd::ToggleToolPalette;
    int fullPicture_ = 0;
    CaptionProvider caption_;
    TreeProvider treeProvider_;
    RWCString faceName_ = "Arial";
    int fontSize_ = 80, fontColor_ = 0, fontStyle_ = 0, fontWeight_ = 400, fontStrikeout_ = 0, fontUnderline_ = 0,
        fontScript_ = 0;
    int printOffsetY_ = 0, printOffsetX_ = 0, printFlag_ = 0;
    bool drawnElsewhereOnly_ = false;
    CPageFiles* pageFiles_ = nullptr;
    std::unique_ptr<CSettings> ownSettings_;
};
