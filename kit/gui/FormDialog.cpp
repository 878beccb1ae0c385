/*
 * Runs dialogs made of several pages, either as a tabbed notebook or as a step-by-step wizard. A
 * page builds its controls from a dialog resource, while the shared base owns the pages, keeps one
 * of them current, sizes the dialog round the largest and places the buttons. OK and Finish first
 * pass a hook that can veto, then the picture checks of all pages, then the transfer to the bound
 * variables, and end the dialog last. Cancel skips checks and transfer. Opening selects page 0
 * unless a page was chosen before.
 */
#include "kit/gui/FormDialog.h"

#include "kit/gui/Application.h"
#include "kit/gui/Resources.h"
#include "kit/gui/WindowImpl.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace kit::gui {

namespace {

// The 10 by 10 size is a placeholder: layout() later fixes the real size from the page area and
// the buttons.
res::DialogDef codeDialog(const RWCString& caption)
{
    res::DialogDef d;
    d.caption = caption;
    d.hasSize = true;
    d.width = 10;
    d.height = 10;
    return d;
}

} // namespace

// ---------------------------------------------------------------- pages

zDialogPage::zDialogPage(Window* parent, int resourceId) : Window(parent), resourceId_(resourceId)
{
    build();
}

zDialogPage::zDialogPage(zNotebookDialog* owner, int resourceId)
    : Window(owner), resourceId_(resourceId), ownerNotebook_(owner)
{
    build();
}

// The controls go here, while the Window and ControlHost bases they were built on still exist.
zDialogPage::~zDialogPage() { deleteControls(); }

void zDialogPage::build()
{
    qwidget()->hide();
    // Without a resource the page stays empty, with no caption and its default size.
    if (const res::DialogDef* def = Resources::dialog(resourceId_)) {
        buildDialogControls(this, *this, *def, &duX_, &duY_, &size_);
        caption_ = def->caption;
    }
    qwidget()->resize(size_.width, size_.height);
}

void zDialogPage::show()
{
    Window::show();
    resolveControls();
}

bool zDialogPage::checkPictures()
{
    // Disabled controls are skipped, so a value the user cannot reach does not block the dialog.
    for (zControl* c : controls()) {
        if (!c->isEnabled())
            continue;
        if (!c->checkPicture()) {
            c->qwidget()->setFocus(Qt::OtherFocusReason);
            c->selectAll();
            return false;
        }
    }
    return true;
}

void zDialogPage::transferAll()
{
    for (zControl* c : controls())
        c->transfer();
    transferRadioControllers(this);
}

void zDialogPage::setFocus(int id)
{
    if (zControl* c = control(id); c && c->qwidget())
        c->qwidget()->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- paged dialogs

zPagedDialog::zPagedDialog(Window* owner, const RWCString& caption, int sizeResourceId, int topSpace)
    : zFormDialog(owner, codeDialog(caption)), topSpace_(topSpace)
{
    if (const res::DialogDef* def = sizeResourceId ? Resources::dialog(sizeResourceId) : nullptr) {
        double ux = 1.5, uy = 1.5;
        dialogUnitBase(def->font, &ux, &uy);
        // The resource is const and res::layout works on the definition it gets, so it is given a
        // copy. Text is measured roughly, at 4 units a character. With ux at 1.5, a width of 200
        // units becomes 300 pixels.
        res::DialogDef copy = *def;
        res::layout(copy, [ux](const RWCString& t) { return static_cast<int>(t.length() * 4); });
        area_ = Size{static_cast<int>(std::lround(copy.width * ux)), static_cast<int>(std::lround(copy.height * uy))};
    }
}

zPagedDialog::~zPagedDialog()
{
    // All pages hear onDestroying before the first one is deleted, so a page can still reach its
    // siblings there. The notebook or wizard part of the dialog is already destroyed by then, so
    // virtual calls on the host end in this base class.
    for (zDialogPage* p : pages_)
        p->onDestroying();
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it)
        delete *it;
    pages_.clear();
}

int zPagedDialog::addPage(zDialogPage* page, const RWCString& title)
{
    if (!page)
        return -1;
    // A page made under another parent has its widget moved into this dialog; otherwise it would
    // not appear in the page area.
    if (page->parent() != this && page->qwidget())
        page->qwidget()->setParent(qwidget());
    page->host_ = this;
    page->qwidget()->hide();
    pages_.push_back(page);
    area_.width = std::max(area_.width, page->pixelSize().width);
    area_.height = std::max(area_.height, page->pixelSize().height);
    // A wizard has no tab control, so tabs_ is null there and the cast skips this step.
    if (auto* tabs = dynamic_cast<zTabCtrl*>(tabs_))
        tabs->add(title.length() ? title : page->pageCaption(), static_cast<int>(pages_.size()) - 1);
    layout();
    return static_cast<int>(pages_.size()) - 1;
}

zDialogPage* zPagedDialog::page(int index) const
{
    return index >= 0 && index < pageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

void zPagedDialog::setCurrentPage(int index)
{
    if (index < 0 || index >= pageCount())
        return;
    const int old = current_;
    // The index changes before the pages are hidden and shown, so code run by either already sees
    // the new current page.
    current_ = index;
    if (old >= 0 && old != index)
        pages_[static_cast<std::size_t>(old)]->hide();
    pages_[static_cast<std::size_t>(index)]->show();
    // The focus moves only on a real page change in an open dialog; showing the current page again
    // leaves it alone.
    if (isOpen() && old != index)
        setInitialFocus();
}

// Tests the controls first without touching the focus, and turns to a page only if it refuses. If
// page 1 of three refuses, page 1 is shown and page 2 is not tested.
bool zPagedDialog::checkAllPages()
{
    for (int i = 0; i < pageCount(); ++i) {
        zDialogPage* p = page(i);
        bool ok = true;
        for (zControl* c : p->controls())
            if (c->isEnabled() && !c->checkPicture())
                ok = false;
        if (!ok) {
            setCurrentPage(i);
            // The second check runs once the page is visible, so that the focus and selection land
            // on a control the user can see.
            p->checkPictures();
            return false;
        }
    }
    return true;
}

void zPagedDialog::transferAllPages()
{
    for (zDialogPage* p : pages_)
        p->transferAll();
    for (zControl* c : controls())
        c->transfer();
}

void zPagedDialog::setButtonText(int id, const RWCString& text)
{
    // An id without a control is ignored, which lets a wizard without a Help button still be given
    // a help text.
    if (zControl* c = control(id))
        c->setText(text);
}

std::vector<zControl*> zPagedDialog::probeControls() const
{
    std::vector<zControl*> out;
    if (zDialogPage* p = current())
        out = p->controls();
    for (zControl* c : controls())
        out.push_back(c);
    return out;
}

zControl* zPagedDialog::probeFocus() const
{
    if (zDialogPage* p = current())
        if (zControl* c = p->focusedControl())
            return c;
    return focusedControl();
}

void zPagedDialog::onOpening()
{
    if (current_ < 0 && !pages_.empty())
        setCurrentPage(0);
}

void zPagedDialog::setInitialFocus()
{
    // Takes the first usable tab stop in the page's control order. isHidden reports explicit
    // hiding, so a control counts even while its parent is not on screen yet. A page with no such
    // control leaves the choice to DialogWindow.
    if (zDialogPage* p = current())
        for (zControl* c : p->controls())
            if ((c->style() & res::TabStop) && c->isEnabled() && c->qwidget() && !c->qwidget()->isHidden()) {
                c->qwidget()->setFocus(Qt::TabFocusReason);
                return;
            }
    DialogWindow::setInitialFocus();
}

void zPagedDialog::layout()
{
    // One converted rectangle supplies both the margin (its left edge) and the button size.
    const Rect margin = toPixels(res::Rect{7, 7, 50, 14});
    const int m = margin.left;
    const int bw = margin.width(), bh = margin.height(), gap = toPixels(res::Rect{0, 0, 4, 4}).width();
    int width = std::max(area_.width, 200) + 2 * m;
    const int pageTop = m + topSpace_;
    if (tabs_)
        tabs_->setGeometry(Rect::fromSize(m, m, width - 2 * m, topSpace_));
    for (zDialogPage* p : pages_)
        p->qwidget()->move(m, pageTop);
    const int buttonsTop = pageTop + area_.height + m;
    int visible = 0;
    for (int id : buttonOrder_)
        if (zControl* c = control(id); c && !(c->style() & res::Hidden))
            ++visible;
    width = std::max(width, visible * (bw + gap) + 2 * m);
    // The row ends at the right margin. With width 320, margin 10, two buttons of 75 and a gap of
    // 6, x starts at 154, the second button at 235, and it ends at 310. Hidden buttons are not
    // counted and leave no hole.
    int x = width - m - visible * bw - (visible - 1) * gap;
    for (int id : buttonOrder_) {
        zControl* c = control(id);
        if (!c || (c->style() & res::Hidden))
            continue;
        c->setGeometry(Rect::fromSize(x, buttonsTop, bw, bh));
        x += bw + gap;
    }
    static_cast<QDialog*>(qwidget())->setFixedSize(width, buttonsTop + bh + m);
}

// ---------------------------------------------------------------- notebook

namespace {
constexpr int TabHeight = 26;
}

zNotebookDialog::zNotebookDialog(Window* owner, const RWCString& caption, unsigned style, int sizeResourceId)
    : zPagedDialog(owner, caption, sizeResourceId, TabHeight)
{
    auto* tabs = new zTabCtrl(this, TabsId, 0);
    // A tab picked by a person: the tab goes back to the current page at once, and the turn is
    // asked for from the loop, so a refusing page may show a box outside the tab bar's own event.
    tabs->setSelectionHandler([this](zTabCtrl* t) {
        const int i = t->selectedIndex();
        // Also ends the call that setCurrentPage causes by selecting the tab, because the current
        // index already matches by then. Before any page is current there is nothing to go back
        // to.
        if (i == currentPage() || currentPage() < 0)
            return 0;
        t->selectIndexQuietly(currentPage());
        // The handle is captured instead of this, since the dialog may be gone when the loop runs
        // the call; the lookup is tested before use.
        postToGui([handle = handle(), i] {
            if (auto* self = dynamic_cast<zNotebookDialog*>(Window::fromHandle(handle)))
                self->turnTo(i);
        });
        return 0;
    });
    tabs_ = tabs;
    new zPushButton(this, OkId, "OK", true);
    new zPushButton(this, CancelId, "Avbryt");
    buttonOrder_ = {OkId, CancelId};
    if (!(style & NoApply)) {
        auto* apply = new zPushButton(this, ApplyId, "Verkställ");
        apply->disable();
        buttonOrder_.push_back(ApplyId);
    }
    if (style & HelpButton) {
        new zPushButton(this, HelpId, "Hjälp");
        buttonOrder_.push_back(HelpId);
    }
    // Needs buttonOrder_ and tabs_ filled in, as it places just what they name.
    layout();
}

void zNotebookDialog::enableApply(bool on)
{
    if (zControl* c = control(ApplyId))
        c->enable(on);
}

bool zNotebookDialog::turnTo(int index)
{
    if (index < 0 || index >= pageCount())
        return false;
    const int from = currentPage();
    if (index == from)
        return true;
    // The page is asked before the notebook's hook, so a refusing page keeps that hook from
    // running.
    if (zDialogPage* p = current(); p && p->onLeaving())
        return false;
    if (onPageChanging(from, index))
        return false;
    setCurrentPage(index);
    return currentPage() == index;
}

void zNotebookDialog::setCurrentPage(int index)
{
    zPagedDialog::setCurrentPage(index);
    // Follows the page really current, so an index the base class rejected does not move the tab.
    if (auto* t = dynamic_cast<zTabCtrl*>(tabs_); t && t->selectedIndex() != currentPage())
        t->selectIndex(currentPage());
}

bool zNotebookDialog::okAction()
{
    kit::CommandEvent e(OkId);
    // The hook runs before checks and transfer, so the bound variables do not hold the new input
    // yet.
    if (onOk(e))
        return false;
    if (!checkAllPages())
        return false;
    transferAllPages();
    end(true);
    return true;
}

int zNotebookDialog::onCommand(kit::CommandEvent& e)
{
    switch (e.id) {
    case OkId: okAction(); return 1;
    case CancelId:
        // A vetoed Cancel still answers 1, like the other buttons handled here.
        if (!onCancel(e))
            end(false);
        return 1;
    case ApplyId: onApply(e); return 1;
    case HelpId: onHelp(e); return 1;
    default: return 0;
    }
}

// ---------------------------------------------------------------- wizard

zWizardDialog::zWizardDialog(Window* owner, int firstPageResourceId, unsigned style, const RWCString& caption)
    : zPagedDialog(owner, caption, firstPageResourceId, 0)
{
    new zPushButton(this, BackId, "< Back");
    new zPushButton(this, NextId, nextText_, true);
    new zPushButton(this, CancelId, "Cancel");
    buttonOrder_ = {BackId, NextId, CancelId};
    if (style & HelpButton) {
        new zPushButton(this, HelpId, "Help");
        buttonOrder_.push_back(HelpId);
    }
    // No page is current yet; setCurrentPage enables the button from page 1 on.
    control(BackId)->disable();
    layout();
}

void zWizardDialog::setButtonTexts(const RWCString& finish, const RWCString& cancel, const RWCString& back,
                                   const RWCString& next, const RWCString& help)
{
    finishText_ = finish;
    nextText_ = next;
    setButtonText(CancelId, cancel);
    setButtonText(BackId, back);
    setButtonText(HelpId, help);
    // With no pages, onLastPage() compares -1 with -1 and is true, so the page count is tested as
    // well.
    setButtonText(NextId, onLastPage() && pageCount() > 0 ? finish : next);
}

void zWizardDialog::setCurrentPage(int index)
{
    zPagedDialog::setCurrentPage(index);
    if (zControl* b = control(BackId))
        b->enable(currentPage() > 0);
    setButtonText(NextId, onLastPage() ? finishText_ : nextText_);
}

void zWizardDialog::next(kit::CommandEvent& e)
{
    if (onNext(e))
        return;
    // The current page is read after the hook, which may have changed it; the page now current is
    // the one checked and moved on from.
    if (zDialogPage* p = current(); p && !p->checkPictures())
        return;
    if (onLastPage()) {
        if (onFinish(e))
            return;
        // Earlier pages are checked again, since the program can jump over a page without its
        // check.
        if (!checkAllPages())
            return;
        transferAllPages();
        end(true);
        return;
    }
    setCurrentPage(currentPage() + 1);
}

// Going back checks no pictures, so a half-filled page does not hold the user.
void zWizardDialog::back(kit::CommandEvent& e)
{
    if (onBack(e))
        return;
    if (currentPage() > 0)
        setCurrentPage(currentPage() - 1);
}

// Acts as a press of Next: before the last page it merely turns the page, and the result tells
// whether the wizard has completed.
bool zWizardDialog::okAction()
{
    kit::CommandEvent e(NextId);
    next(e);
    return completed();
}

int zWizardDialog::onCommand(kit::CommandEvent& e)
{
    switch (e.id) {
    case NextId: next(e); return 1;
    case BackId: back(e); return 1;
    case CancelId:
        if (!onCancel(e))
            end(false);
        return 1;
    case HelpId: onHelp(e); return 1;
    default: return 0;
    }
}

} // namespace kit::gui
