/*
 * Keeps one form page in an MDI child window, with optional tab rows for series, form, instance
 * and page, a navigation tree and a tool palette around it. A choice made in a row or the tree is
 * sent to the main window as a command; the frame itself changes page in goToPage, which asks the
 * old page for leave, records the new ids and calls showPage. showPage rebuilds the rows and the
 * tree where they are marked stale, then lays out and loads the page. closing_ is shared by all of
 * this: while it is set, selection handlers return at once. Page ids combine form and page number,
 * so 12003 is page 3 of form 12.
 */
#include "forms/window/FormExterior.h"

#include "core/Settings.h"
#include "forms/window/NavigationTree.h"
#include "forms/window/ToolPalette.h"
#include "kit/gui/PopupMenu.h"

#include <algorithm>

using namespace kit::gui;

// A tab row whose button-down messages the frame sees first (series and form rows).
class CFormTabRow : public zTabCtrl {
public:
    // With clicks false, as for the number and page rows, the row leaves every press to the tab
    // control.
    CFormTabRow(CFormExterior* frame, int id, bool clicks)
        : zTabCtrl(frame, id), frame_(frame), clicks_(clicks) {}
    int onMouseDown(int button, kit::Point p) override
    {
        // A 0 lets the tab control carry on and select the tab; a nonzero answer from the frame
        // stops it.
        if (!clicks_ || (button != LeftButton && button != RightButton))
            return 0;
        return frame_->onFormRowClick(this, button, p);
    }
    int onMouseDoubleClick(int button, kit::Point p) override
    {
        // The id 101 is 100 + FormRow, as buildRow numbers the rows. The second press of a quick
        // pair arrives as a double click, so on the form row it gets the same treatment as a
        // single press.
        if (!clicks_ || button != LeftButton || id() != 101)
            return 0;
        return frame_->onFormRowClick(this, button, p);
    }

private:
    CFormExterior* frame_;
    bool clicks_;
};

namespace {

constexpr const char* RowTips[4] = {
    "Klicka på en flik för att öppna upp den serien",
    "Klicka på en flik för att gå till den blanketten",
    "Klicka på en flik för att gå till det numret",
    "Klicka på en flik för att gå till den sidan",
};

// Adds the left and top of w and of each parent in turn. A point (5, 5) in a window at (10, 20)
// whose parent stands at (100, 100) becomes (115, 125).
Point toScreen(const Window* w, Point p)
{
    while (w) {
        const Rect g = w->geometry();
        p.x += g.left;
        p.y += g.top;
        w = w->parent();
    }
    return p;
}

} // namespace

// Stores the arguments only; the page, the rows and the tree come into being at the first
// showPage.
CFormExterior::CFormExterior(zMDIAppFrame* parent, const CFieldStorage& storage, int pageId, int instance,
                             int cursorField, float zoomX, float zoomY, int* modifiedFlag, int eventsA, int eventsB,
                             bool visible)
    : zMDIChildFrame(parent, RWCString(), visible), storage_(storage), pageId_(pageId), instance_(instance),
      cursorField_(cursorField), zoomX_(zoomX), zoomY_(zoomY), visible_(visible ? 1 : 0), modifiedFlag_(modifiedFlag),
      eventsA_(eventsA), eventsB_(eventsB)
{
}

CFormExterior::~CFormExterior()
{
    // Done first because closing the palette writes its place and tab to the settings.
    showToolPalette(false);
    // From here on the selection handlers return at once, so tearing down the controls sends no
    // navigation commands.
    closing_ = 1;
    // The page goes before the form object it points to, which detachForm then frees.
    page_.reset();
    detachForm();
    removeTree();
    for (int r = PageRow; r >= SeriesRow; --r)
        removeRow(static_cast<Row>(r));
    sizers_.clear();
}

CSettings* CFormExterior::settings()
{
    if (MainWindowIface* m = applicationMainWindow(); m && m->getSettings())
        return m->getSettings();
    // Without settings from the main window one object of the frame's own is made at first need
    // and kept, so later reads see what was written earlier. The frame keeps ownership of it.
    if (!ownSettings_)
        ownSettings_ = std::make_unique<CSettings>("2007");
    return ownSettings_.get();
}

int CFormExterior::sendToMain(int id, int a, int b)
{
    // Without a main window the answer is 0, which a caller can't tell from a handler that
    // answered 0. The id is narrowed to 16 bits.
    MainWindowIface* m = applicationMainWindow();
    if (!m)
        return 0;
    kit::CommandEvent e(static_cast<std::uint16_t>(id), 0, a, b);
    return m->onCommand(e);
}

int CFormExterior::leavingPage()
{
    // Nonzero means the page refuses to be left. With no page, or while closing_ is set, nobody is
    // asked and leaving is allowed.
    if (!page_ || closing_)
        return 0;
    return page_->sendFormEvent(formevent::LeavingPage, 0);
}

// ---------------------------------------------------------------- lists and options

void CFormExterior::addEntry(std::vector<CFormInfo>& list, const RWCString& text, int value, int instance)
{
    // An entry counts as a duplicate only when value, instance and text all agree; the same value
    // under another text is added as a second entry. The order of the calls becomes the order of
    // the tabs.
    for (const CFormInfo& e : list)
        if (e.value == value && e.instance == instance && e.text == text)
            return;
    list.push_back(CFormInfo{text, value, instance});
}

// Instance entries have the value 0 and carry their number in instance, which is why buildRow
// takes the tab value from there for the number row.
void CFormExterior::addInstanceEntry(const RWCString& text, int instance) { addEntry(instances_, text, 0, instance); }

RWCString CFormExterior::queryText(int formNo, int instance)
{
    return caption_ ? caption_(formNo, instance) : RWCString();
}

void CFormExterior::fillTree(CTreeCtrl& tree)
{
    if (treeProvider_)
        treeProvider_(tree);
}

void CFormExterior::setRowSwitches(int series, int form, int number, int page)
{
    showRow_[SeriesRow] = series;
    showRow_[FormRow] = form;
    showRow_[NumberRow] = number;
    showRow_[PageRow] = page;
}

void CFormExterior::setSettingsKeys(const RWCString& paletteX, const RWCString& paletteY, const RWCString& paletteTab,
                                   const RWCString& treeWidth)
{
    // A null key switches off its setting: the palette then opens at 0 and saves nothing for that
    // key, and the tree gets DefaultTreeWidth.
    keyPaletteX_ = paletteX;
    keyPaletteY_ = paletteY;
    keyPaletteTab_ = paletteTab;
    keyTreeWidth_ = treeWidth;
}

void CFormExterior::setPageFont(const RWCString& face, int size, int color, int style, int weight, int strikeout,
                                int underline, int script)
{
    faceName_ = face;
    fontSize_ = size;
    fontColor_ = color;
    fontStyle_ = style;
    fontWeight_ = weight;
    fontStrikeout_ = strikeout;
    fontUnderline_ = underline;
    fontScript_ = script;
}

zTabCtrl* CFormExterior::tabRow(Row r) const { return rows_[r].get(); }

int CFormExterior::getTabRowsHeight() const
{
    // Counts the rows that exist, shown or hidden: three rows give 3 * RowHeight.
    int h = 0;
    for (const auto& r : rows_)
        if (r)
            h += RowHeight;
    return h;
}

int CFormExterior::getTreeWidth() const { return tree_ ? tree_->geometry().width() : 0; }

int CFormExterior::getCurrentFieldId() const
{
    // The field number takes the last three digits: field 45 of page 12003 gives 12003045. The
    // result is 0 when no page is usable.
    return page_ && !closing_ ? pageId_ * 1000 + page_->currentFieldNo() : 0;
}

kit::WindowId CFormExterior::pageWindow() const { return page_ ? page_->handle() : handle(); }

// ---------------------------------------------------------------- rows

void CFormExterior::removeRow(Row r)
{
    // The handler is taken off first, so a selection change during destruction can't reach the
    // frame. The zero count and the rebuild mark then make the next buildRow start afresh.
    if (rows_[r]) {
        rows_[r]->setSelectionHandler({});
        rows_[r].reset();
    }
    tabCounts_[r] = 0;
    rebuild_[r] = 1;
}

void CFormExterior::removeTree()
{
    if (tree_) {
        tree_->setSelectionHandler({});
        tree_.reset();
    }
    rebuildTree_ = 1;
}

void CFormExterior::relayout()
{
    // The sizers of one parent apply in the order made: rows from the top, the tree, the page.
    sizers_.clear();
    // The old sizers hold plain pointers to controls that may have been replaced, so the whole set
    // is made anew from those that exist now.
    for (const auto& r : rows_)
        if (r)
            sizers_.push_back(std::make_unique<zGravitySizer>(r.get(), zGravitySizer::Top, RowHeight));
    if (tree_) {
        // A missing key, and a stored width of 0 or less, both fall back to the default width.
        long w = keyTreeWidth_.isNull() ? 0 : settings()->getInt(keyTreeWidth_);
        if (w <= 0)
            w = DefaultTreeWidth;
        sizers_.push_back(std::make_unique<zGravitySizer>(tree_.get(), zGravitySizer::Left, static_cast<int>(w)));
    }
    // Last, since Fill takes whatever the rows and the tree have left over.
    if (page_)
        sizers_.push_back(std::make_unique<zGravitySizer>(page_.get(), zGravitySizer::Fill));
    zGravitySizer::layout(this);
}

// Passes layoutChanged through and only ever turns it to true, so one changed row is enough to
// make showPage create the page window again.
bool CFormExterior::buildRow(Row r, bool layoutChanged)
{
    const std::vector<CFormInfo>* lists[4] = {&series_, &forms_, &instances_, &pages_};
    const std::vector<CFormInfo>& list = *lists[r];
    // A row with a single entry offers no choice, so it is dropped just like one that is switched
    // off.
    if (!showRow_[r] || list.size() <= 1) {
        if (rows_[r]) {
            removeRow(r);
            layoutChanged = true;
        }
        return layoutChanged;
    }
    const bool rebuilding = rebuild_[r] != 0 || !rows_[r];
    if (rebuilding) {
        // The rows below are rebuilt beneath this one.
        for (int below = r + 1; below <= PageRow; ++below)
            if (rows_[below]) {
                // removeRow marks the lower row for rebuilding, and the loop in showPage reaches
                // it next. Rebuilding the form row thus also renews the number and page rows,
                // where they exist.
                removeRow(static_cast<Row>(below));
                layoutChanged = true;
            }
        if (tree_) {
            removeTree();
            layoutChanged = true;
        }
        if (!rows_[r]) {
            // The rows get the ids 100 to 103 from the top. Only the two upper ones pass their
            // clicks to the frame.
            rows_[r] = std::make_unique<CFormTabRow>(this, 100 + r, r == SeriesRow || r == FormRow);
            kit::Callback<int(zTabCtrl*)> cb;
            switch (r) {
            case SeriesRow: cb = kit::Callback<int(zTabCtrl*)>(this, &CFormExterior::onSeriesTabSelected); break;
            case FormRow: cb = kit::Callback<int(zTabCtrl*)>(this, &CFormExterior::onFormTabSelected); break;
            case NumberRow: cb = kit::Callback<int(zTabCtrl*)>(this, &CFormExterior::onNumberTabSelected); break;
            case PageRow: cb = kit::Callback<int(zTabCtrl*)>(this, &CFormExterior::onPageTabSelected); break;
            }
            rows_[r]->setSelectionHandler(cb);
            rows_[r]->setToolTip(RowTips[r]);
            layoutChanged = true;
        }
    }
    zTabCtrl& tabs = *rows_[r];
    int current = 0;
    switch (r) {
    case SeriesRow: current = currentSeries_; break;
    case FormRow: current = pageId_ / 1000; break;
    case NumberRow: current = instance_; break;
    case PageRow: current = pageId_ % 1000; break;
    }
    // Selecting during the build must not navigate.
    const unsigned char wasClosing = closing_;
    // The earlier value is put back afterwards instead of 0, so a build inside another guarded
    // stretch doesn't lift that guard too soon.
    closing_ = 1;
    if (rebuilding) {
        // Hidden while it is filled: a shown tab row lays out all its tabs at each one added, and
        // a form of thousands of instances has a tab for each.
        tabs.hide();
        tabs.clear();
        for (const CFormInfo& e : list)
            tabs.add(e.text, r == NumberRow ? e.instance : e.value);
    }
    // When no tab has the current value, none is selected, so the row doesn't point at a wrong
    // one.
    if (!tabs.selectValue(current))
        tabs.selectIndex(-1);
    closing_ = wasClosing;
    // needsRebuild compares this number with the length of the list to notice entries that were
    // added or removed.
    tabCounts_[r] = static_cast<int>(list.size());
    rebuild_[r] = 0;
    if (rebuilding) {
        if (visible_)
            tabs.show();
        else
            tabs.hide();
    }
    return layoutChanged;
}

// Safe order matters here: rows and tree first, because their changes decide whether the page
// window can be reused, then layout, loading and view values, and the focus last.
int CFormExterior::showPage()
{
    bool layoutChanged = false;
    // 1 to 4. The rows.
    for (int r = SeriesRow; r <= PageRow; ++r)
        layoutChanged = buildRow(static_cast<Row>(r), layoutChanged);
    // 5. The tree.
    if (showTree_) {
        const bool isNew = !tree_;
        if (isNew) {
            tree_ = std::make_unique<CTreeCtrl>(this, 104);
            tree_->setWidthKey(keyTreeWidth_);
            tree_->setBackgroundColor(colors::White);
            layoutChanged = true;
        }
        const unsigned char wasClosing = closing_;
        closing_ = 1;
        // clear and select below would otherwise report a selection as if the user had made it.
        tree_->setSelectionHandler({});
        // A tree that is still valid keeps its items and only gets a new selection.
        if (rebuildTree_ || isNew) {
            tree_->clear();
            fillTree(*tree_);
        }
        // Select the item of this page and instance.
        std::function<CTreeItem*(const std::vector<zTreeItem*>&)> find =
            [&](const std::vector<zTreeItem*>& items) -> CTreeItem* {
            // Searches depth first, a parent before its children, and stops at the first match.
            // Items of another type fail the cast but their children are still searched.
            for (zTreeItem* i : items) {
                if (auto* t = dynamic_cast<CTreeItem*>(i); t && t->pageId == pageId_ && t->instance == instance_)
                    return t;
                if (CTreeItem* c = find(i->children()))
                    return c;
            }
            return nullptr;
        };
        if (CTreeItem* item = find(tree_->roots()))
            tree_->select(item);
        tree_->setSelectionHandler(kit::Callback<int(zTreeCtrl*)>(this, &CFormExterior::onTreeItemSelected));
        closing_ = wasClosing;
        rebuildTree_ = 0;
        if (visible_)
            tree_->show();
    } else if (tree_) {
        removeTree();
        layoutChanged = true;
    }
    // 6 and 7. The page: recreated when the layout changed, else cleared for reloading.
    int keptStep = -20, keptInfo = 0;
    // The text size step and the control info live in the page object, so they are read before it
    // is destroyed and set again after loading. The very first page gets the starting values -20
    // and 0.
    if (layoutChanged && page_) {
        keptStep = page_->textSizeStep();
        keptInfo = page_->controlInfo();
        page_.reset();
    }
    const bool reused = page_ != nullptr;
    if (reused) {
        keptStep = page_->textSizeStep();
        keptInfo = page_->controlInfo();
        // Without a layout change the same window is emptied and loaded again, which saves
        // creating a new one.
        page_->clearPage();
    } else {
        page_ = std::make_unique<CFormInterior>(this);
        layoutChanged = true;
    }
    // 8. Layout.
    relayout();
    // 9. The cursor field.
    if (cursorField_ == 0)
        cursorField_ = storedCursorPosition();
    // 10. Load.
    page_->setDrawnElsewhereOnly(drawnElsewhereOnly_);
    page_->setPageFiles(pageFiles_);
    // The cursor field has to be settled before this call: a 0 from the caller has by now been
    // replaced by the stored position, if there is one.
    page_->loadPage(storage_, pageId_, instance_, cursorField_, zoomX_, zoomY_, modifiedFlag_, eventsA_, eventsB_);
    // 11. Font, print values, kept view values.
    page_->setFaceName(faceName_);
    page_->setPageFont(fontSize_, fontColor_, fontStyle_, fontWeight_, fontStrikeout_, fontUnderline_, fontScript_);
    page_->setPrintSwitch(fullPicture_);
    page_->setPrintCaption(printCaption_);
    page_->setTextSizeStep(keptStep);
    page_->setControlInfo(keptInfo);
    page_->setBackgroundWindow(background_);
    // The vertical offset comes before the horizontal one.
    page_->setPrintPosition(printOffsetY_, printOffsetX_, printFlag_);
    if (visible_)
        page_->show();
    else
        page_->hide();
    // 12 and 13. The records are laid out now (reused or new), then the focus.
    page_->initDisplay();
    if (zControl* c = page_->currentControl())
        c->setFocus();
    // 14. The page brings its current field into view once it is shown.
    page_->postCommand(kit::CommandEvent(pagecmd::ShowCurrent));
    // 15. The tool palette.
    showToolPalette(showPalette_ != 0 && visible_ != 0);
    return 0;
}

// Marks what the move to pageId and instance makes stale. It must run while pageId_ still holds
// the old page, because the page row is judged by comparing the old form with the new. The result
// speaks for the rows only; a stale tree is noted in rebuildTree_.
bool CFormExterior::needsRebuild(int pageId, int instance, int cursorField)
{
    (void)cursorField;
    auto hasValue = [](const zTabCtrl* t, int v) {
        for (int i = 0; t && i < t->count(); ++i)
            if (t->tabValue(i) == v)
                return true;
        return false;
    };
    if (rows_[SeriesRow] && rows_[SeriesRow]->count() > 0 && !hasValue(rows_[SeriesRow].get(), currentSeries_))
        rebuild_[SeriesRow] = 1;
    // Going from 12003 to 12004 keeps the page tabs, since both belong to form 12; going to 13001
    // needs those of form 13.
    if (rows_[PageRow] && rows_[PageRow]->count() > 0 && pageId / 1000 != pageId_ / 1000)
        rebuild_[PageRow] = 1;
    bool formOrNumber = false;
    if (rows_[FormRow] && rows_[FormRow]->count() > 0 && !hasValue(rows_[FormRow].get(), pageId / 1000)) {
        rebuild_[FormRow] = 1;
        formOrNumber = true;
    }
    if (rows_[NumberRow] && rows_[NumberRow]->count() > 0 && !hasValue(rows_[NumberRow].get(), instance)) {
        rebuild_[NumberRow] = 1;
        formOrNumber = true;
    }
    // The tree is searched only when the form or number row lacks the target, and is refilled only
    // if it lacks it too.
    if (formOrNumber && tree_) {
        std::function<bool(const std::vector<zTreeItem*>&)> holds = [&](const std::vector<zTreeItem*>& items) {
            for (zTreeItem* i : items) {
                if (auto* t = dynamic_cast<CTreeItem*>(i); t && t->pageId == pageId && t->instance == instance)
                    return true;
                if (holds(i->children()))
                    return true;
            }
            return false;
        };
        if (!holds(tree_->roots()))
            rebuildTree_ = 1;
    }
    // Compares lengths, not contents: a list that grew from 4 to 5 entries since its row was built
    // marks that row.
    const std::size_t counts[4] = {series_.size(), forms_.size(), instances_.size(), pages_.size()};
    for (int r = SeriesRow; r <= PageRow; ++r)
        if (tabCounts_[r] != static_cast<int>(counts[r]))
            rebuild_[r] = 1;
    return rebuild_[0] || rebuild_[1] || rebuild_[2] || rebuild_[3];
}

// Returns 0 when the move is done, or the page's nonzero refusal, in which case nothing in the
// frame has changed.
int CFormExterior::goToPage(const CFieldStorage& storage, int pageId, int instance, int cursorField)
{
    if (pageId == pageId_ && instance == instance_) {
        if (needsRebuild(pageId, instance, cursorField)) {
            storage_ = storage;
            showPage();
        }
        const int current = page_ ? page_->currentFieldNo() : 0;
        // A cursorField of 0 means no particular field, so the cursor stays where it is.
        if (cursorField != 0 && cursorField != current && page_) {
            cursorField_ = cursorField;
            // The command carries the full field id: field 45 on page 12003 is sent as 12003045.
            kit::CommandEvent e(pagecmd::GotoField, 0, pageId_ * 1000 + cursorField, instance_);
            page_->onCommand(e);
        }
        return 0;
    }
    if (page_ && !closing_) {
        if (const int refused = leavingPage())
            return refused;
    }
    // Must come before pageId_ and instance_ change, since the position is filed under them.
    storeCursorPosition();
    storage_ = storage;
    needsRebuild(pageId, instance, cursorField);
    pageId_ = pageId;
    instance_ = instance;
    cursorField_ = cursorField;
    // The old page object goes before the page is loaded; the main window attaches the new one.
    if (page_)
        page_->setPageObject(nullptr);
    // Frees the old form object and clears the callback, so showPage loads the new page with
    // neither until attachForm is called.
    detachForm();
    showPage();
    return 0;
}

int CFormExterior::setZoom(float x, float y)
{
    if (x == zoomX_ && y == zoomY_)
        return 0;
    // The position is stored and cursorField_ cleared so that showPage looks it up again; the
    // cursor thereby stays in its field across the zoom.
    storeCursorPosition();
    cursorField_ = 0;
    zoomX_ = x;
    zoomY_ = y;
    // Zooming affects the page alone, so existing rows are kept even when marked. A row that is
    // missing is still built, because buildRow checks for that itself.
    for (int& f : rebuild_)
        f = 0;
    showPage();
    // showPage has cleared or replaced the page, so the form object the frame still owns is
    // attached again.
    if (page_ && pageObject_)
        page_->attachForm(pageObject_.get(), callback_);
    return 0;
}

void CFormExterior::attachForm(CFormControl* pageObject, PageEventCallback callback)
{
    // The frame takes ownership. Passing the object it already holds must not reset the pointer,
    // which would delete the very object being attached.
    if (pageObject_.get() != pageObject)
        pageObject_.reset(pageObject);
    callback_ = std::move(callback);
    if (page_ && !closing_)
        page_->attachForm(pageObject_.get(), callback_);
}

void CFormExterior::detachForm()
{
    // The page drops its pointer before the object is freed, so it never holds a dangling one.
    if (page_)
        page_->setPageObject(nullptr);
    pageObject_.reset();
    callback_ = nullptr;
}

void CFormExterior::setPageObject(CFormControl* p)
{
    // Reaches the page only: the frame takes no ownership and its own pageObject_ stays as it was.
    if (page_ && !closing_)
        page_->setPageObject(p);
}

void CFormExterior::setEventCallback(PageEventCallback cb)
{
    if (page_ && !closing_)
        page_->setEventCallback(std::move(cb));
}

CFormControl* CFormExterior::getPageObject() const
{
    return page_ && !closing_ ? page_->pageObject() : nullptr;
}

PageEventCallback CFormExterior::getEventCallback() const
{
    return page_ && !closing_ ? page_->eventCallback() : PageEventCallback();
}

// ---------------------------------------------------------------- cursor positions

void CFormExterior::storeCursorPosition()
{
    if (!page_ || closing_)
        return;
    const int field = page_->currentFieldNo();
    bool found = false;
    // There is one entry for each pair of page and instance; a later visit overwrites the field
    // number.
    for (CCursorPos& c : cursors_)
        if (c.pageId == pageId_ && c.instance == instance_) {
            c.fieldNo = field;
            found = true;
        }
    if (!found)
        cursors_.push_back(CCursorPos{pageId_, instance_, field});
}

int CFormExterior::storedCursorPosition() const
{
    for (auto it = cursors_.rbegin(); it != cursors_.rend(); ++it)
        if (it->pageId == pageId_ && it->instance == instance_)
            return it->fieldNo;
    // No stored position gives 0, the same value that stands for no particular field.
    return 0;
}

// ---------------------------------------------------------------- selection callbacks

int CFormExterior::onSeriesTabSelected(zTabCtrl* tabs)
{
    if (closing_)
        return 0;
    const int s = tabs->selectedValue();
    // Selecting the series already shown sends nothing.
    if (s != currentSeries_)
        sendToMain(framecmd::OpenSeries, s);
    return 0;
}

int CFormExterior::onFormTabSelected(zTabCtrl* tabs)
{
    if (closing_)
        return 0;
    const int f = tabs->selectedValue();
    // chosenInstance_ was set by onFormRowClick at the mouse press, or by the popup command,
    // before the tab control reports the selection here.
    if (f != pageId_ / 1000)
        sendToMain(framecmd::OpenInstance, f, chosenInstance_);
    return 0;
}

int CFormExterior::onNumberTabSelected(zTabCtrl* tabs)
{
    if (closing_)
        return 0;
    const int i = tabs->selectedValue();
    if (i != instance_)
        sendToMain(framecmd::OpenInstance, pageId_ / 1000, i);
    return 0;
}

int CFormExterior::onPageTabSelected(zTabCtrl* tabs)
{
    if (closing_)
        return 0;
    // The tab holds only the page number within the form: on form 12, tab 4 gives 12004.
    const int id = (pageId_ / 1000) * 1000 + tabs->selectedValue();
    if (id != pageId_)
        sendToMain(framecmd::OpenPage, id, instance_);
    return 0;
}

int CFormExterior::onTreeItemSelected(zTreeCtrl* tree)
{
    if (closing_)
        return 0;
    auto* item = dynamic_cast<CTreeItem*>(tree->selected());
    if (!item)
        return 0;
    if (item->instance == 0 && instance_ == 0 && item->pageId == pageId_)
        return 0;
    sendToMain(framecmd::OpenPage, item->pageId, item->instance);
    return 0;
}

int CFormExterior::onFormRowClick(zTabCtrl* row, int button, kit::Point p)
{
    // 1. The page may refuse to be left; the tab then keeps its selection.
    if (page_ && !closing_)
        if (const int refused = leavingPage())
            return refused;
    // For the series row, asking the page is all that is needed; the tab control does the rest.
    if (row != rows_[FormRow].get())
        return 0;
    // 2. Which form tab was hit (from the last tab to the first, edges inside).
    clickedTab_ = -1;
    clickedForm_ = 0;
    for (int i = row->count() - 1; i >= 0; --i) {
        const Rect r = row->tabRect(i);
        // Edges count on both sides, so a point on a shared border belongs to the later tab: with
        // tabs at 0 to 50 and 50 to 100, x = 50 hits the second.
        if (p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom) {
            clickedTab_ = i;
            clickedForm_ = row->tabValue(i);
            break;
        }
    }
    if (clickedTab_ < 0)
        return 0;
    // 3. Left: the form's lowest instance; the tab control then selects the tab.
    if (button == LeftButton) {
        chosenInstance_ = sendToMain(framecmd::InstanceAt, 1, clickedForm_);
        return 0;
    }
    // 4. Right: the instance popup.
    PopupMenu menu;
    // Another form than the one shown gives 0, and since the loop below ends at instance 0, no
    // item is then ticked.
    const int current = clickedForm_ == pageId_ / 1000 ? instance_ : 0;
    // The ids run from 301 to 399, so at most 99 instances are listed, and 400 is free for the
    // item that creates one. An id less 300 is the position in the list, which onCommand relies
    // on: 303 is the third instance.
    int id = 301;
    for (int inst = sendToMain(framecmd::FirstInstance, 0, clickedForm_); inst != 0 && id < 400;
         inst = sendToMain(framecmd::NextInstance, inst, clickedForm_))
        menu.addItem(id++, "Gå till " + queryText(clickedForm_, inst), true, inst == current);
    if (sendToMain(framecmd::AllowsSeveral, 0, clickedForm_)) {
        menu.addSeparator();
        menu.addItem(400, "Skapa ny " + row->tabText(clickedTab_));
    }
    const Rect g = row->geometry();
    // p is relative to the row and the row's geometry to the frame, so the row's corner is added
    // before converting from the frame to the screen.
    menu.track(this, toScreen(this, Point{p.x + g.left, p.y + g.top}));
    return 1;
}

// ---------------------------------------------------------------- events

int CFormExterior::onCommand(kit::CommandEvent& e)
{
    // The popup's choices come back here as commands; the two zero checks keep out other commands
    // whose ids fall in the same range.
    if (e.id >= 300 && e.id <= 400 && e.valueA == 0 && e.code == 0) {
        chosenInstance_ = sendToMain(framecmd::InstanceAt, e.id - 300, clickedForm_);
        if (zTabCtrl* forms = rows_[FormRow].get()) {
            // Choosing an instance of another form selects its tab, and onFormTabSelected sends
            // the command with chosenInstance_. When the clicked form is already selected no
            // change would be reported, so the command is sent directly. With form 12 selected and
            // form 14 clicked, the first way is taken.
            const int sel = forms->selectedIndex();
            const bool clickedOther = clickedTab_ >= 0 && sel >= 0 && forms->tabValue(clickedTab_) != forms->tabValue(sel);
            if (sel >= 0 && clickedOther)
                forms->selectIndex(clickedTab_);
            else if (sel >= 0)
                sendToMain(framecmd::OpenInstance, forms->tabValue(sel), chosenInstance_);
            else if (clickedTab_ >= 0)
                forms->selectIndex(clickedTab_);
        }
        return 1;
    }
    if (page_ && !closing_)
        return page_->onCommand(e);
    return 0;
}

int CFormExterior::onClose()
{
    // A background frame, or one lacking either event value, closes without asking the page.
    if (background_ || !eventsA_ || !eventsB_)
        return 0;
    if (page_ && !closing_)
        if (const int refused = leavingPage())
            return refused;
    sendToMain(framecmd::UpdateCommands);
    return 0;
}

int CFormExterior::onActivate(bool active)
{
    if (page_ && !closing_)
        page_->onActivate(active);
    return 0;
}

int CFormExterior::onFocus(bool gained)
{
    if (page_ && !closing_)
        page_->onFocus(gained);
    return 1;
}

int CFormExterior::onMouseUp(int button, kit::Point p)
{
    if (Window* main = frame()) {
        const Rect g = geometry();
        // Adding the frame's own corner turns the point into the coordinates of its parent.
        return main->onMouseUp(button, Point{p.x + g.left, p.y + g.top});
    }
    return 0;
}

int CFormExterior::onMouseDown(int button, kit::Point p)
{
    if (page_ && !closing_) {
        // Subtracting the page's corner gives page coordinates: (120, 80) in the frame, with the
        // page at (100, 50), becomes (20, 30).
        const Rect g = page_->geometry();
        const Point onPage{p.x - g.left, p.y - g.top};
        int r = 0;
        if (button == LeftButton)
            r = page_->onLeftClick(onPage);
        else if (button == RightButton)
            r = page_->onRightClick(onPage);
        // A click the page handled ends here; an unhandled one, or another button, goes on to the
        // main window.
        if (r)
            return 1;
    }
    return passMouseDownToMain(button, p);
}

int CFormExterior::passMouseDownToMain(int button, kit::Point p)
{
    if (Window* main = frame()) {
        const Rect g = geometry();
        return main->onMouseDown(button, Point{p.x + g.left, p.y + g.top});
    }
    return 0;
}

// ---------------------------------------------------------------- options forwarded to the page

void CFormExterior::toggleControlInfo()
{
    if (page_ && !closing_)
        page_->toggleControlInfo();
}

void CFormExterior::toggleGraphicsSize()
{
    if (page_ && !closing_)
        page_->toggleGraphicsSize();
}

void CFormExterior::refreshValues()
{
    if (page_ && !closing_)
        page_->refreshChangedFields();
}

void CFormExterior::commitLiveField()
{
    if (page_)
        page_->commitLiveField();
}

void CFormExterior::showToolPalette(bool show)
{
    if (show) {
        // A palette that is already open keeps the place and tab the user gave it.
        if (palette_)
            return;
        palette_ = std::make_unique<CToolPalette>(this);
        CSettings* s = settings();
        const int x = keyPaletteX_.isNull() ? 0 : static_cast<int>(s->getInt(keyPaletteX_));
        const int y = keyPaletteY_.isNull() ? 0 : static_cast<int>(s->getInt(keyPaletteY_));
        const int tab = keyPaletteTab_.isNull() ? 0 : static_cast<int>(s->getInt(keyPaletteTab_));
        // Place, tab and close command are all set before the palette is shown.
        palette_->setPlace(x, y);
        palette_->setTab(tab);
        palette_->setCloseCommand(paletteCommand_);
        palette_->showAt();
        return;
    }
    if (!palette_)
        return;
    CSettings* s = settings();
    // Hiding is the moment of saving, so the values are read back before the palette is destroyed.
    if (!keyPaletteX_.isNull())
        s->setInt(keyPaletteX_, palette_->getX());
    if (!keyPaletteY_.isNull())
        s->setInt(keyPaletteY_, palette_->getY());
    if (!keyPaletteTab_.isNull())
        s->setInt(keyPaletteTab_, palette_->getTab());
    palette_.reset();
}

void CFormExterior::preparePage(const CFieldStorage& storage, int pageId, int instance)
{
    // Switches page without asking the old one or storing its cursor. The frame has no page window
    // until the next showPage, which looks up a stored position because cursorField_ is 0.
    detachForm();
    page_.reset();
    storage_ = storage;
    pageId_ = pageId;
    instance_ = instance;
    cursorField_ = 0;
}

void CFormExterior::setPrintPosition(int offsetY, int offsetX, int flag)
{
    // Kept in the frame as well, so that showPage can give the values to a page created later.
    printOffsetY_ = offsetY;
    printOffsetX_ = offsetX;
    printFlag_ = flag;
    if (page_)
        page_->setPrintPosition(offsetY, offsetX, flag);
}

void CFormExterior::setShowZeros(int on)
{
    // Set on the present page only; the frame keeps no copy, and showPage doesn't set it on a new
    // page.
    if (page_)
        page_->showZeros = on;
}

void CFormExterior::setPrintFilter(int on)
{
    if (page_)
        page_->setPrintFilter(on);
}

void CFormExterior::setPrintTexts(const RWCString& t1, const RWCString& t2, const RWCString& t3, const RWCString& t4)
{
    // Like the print filter, the four texts need an existing page and are not kept here, so they
    // are set after showPage.
    if (!page_)
        return;
    page_->setHeaderText(1, t1);
    page_->setHeaderText(2, t2);
    page_->setHeaderText(3, t3);
    page_->setHeaderText(4, t4);
}

void CFormExterior::setPrintCaption(const RWCString& text)
{
    printCaption_ = text;
    if (page_)
        page_->setPrintCaption(text);
}

int CFormExterior::drawOnDisplay(Display& d, int value)
{
    if (page_)
        page_->drawOnDisplay(d, value);
    return 0;
}
