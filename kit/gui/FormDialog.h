#pragma once
// The form-dialog kit: form dialogs from resources, dialog pages, notebooks (pages under tabs) and
// wizards (one page at a time with Back, Next and Finish). Pages are built from their own dialog
// resources and keep their controls in creation order like a dialog. Notebooks and wizards run
// modally through the gateway like any dialog; the probe sees the current page's controls first.

#include "kit/gui/DialogWindow.h"

#include <memory>
#include <vector>

namespace kit::gui {

class zPagedDialog;
class zNotebookDialog;

// A modal dialog from a dialog resource (DialogWindow with the kit's name).
class zFormDialog : public DialogWindow {
public:
    zFormDialog(Window* owner, int resourceId) : DialogWindow(owner, resourceId) {}
    zFormDialog(Window* owner, const res::DialogDef& def) : DialogWindow(owner, def) {}
};

// A page of a notebook or wizard, built from its own dialog resource. The first constructor puts it
// into any parent window (a wizard or notebook takes it in with addPage); the second also keeps the
// notebook as the page's owner.
class zDialogPage : public Window, public ControlHost {
public:
    zDialogPage(Window* parent, int resourceId);
    zDialogPage(zNotebookDialog* owner, int resourceId);
    ~zDialogPage() override;

    int resourceId() const { return resourceId_; }
    // The notebook given to the owner-keeping constructor; null otherwise.
    zNotebookDialog* ownerNotebook() const { return ownerNotebook_; }
    // The paged dialog the page was added to; null before.
    zPagedDialog* host() const { return host_; }
    Size pixelSize() const { return size_; }
    RWCString pageCaption() const { return caption_; }

    // Shows the page (the host calls it whenever the page becomes current).
    virtual void show();
    // Called by the host before the page is deleted with it, while the controls still exist.
    virtual void onDestroying() {}
    // A person is about to turn from this page to another one of its notebook: nonzero keeps
    // the notebook on this page (a page whose values do not hold refuses, after telling why).
    virtual int onLeaving() { return 0; }

    // Each enabled control checks its picture; the first refusal gets the focus with its text
    // selected and the answer is false.
    bool checkPictures();
    // Every control (and radio controller) transfers to its bound variable.
    void transferAll();
    void setFocus(int id);
    using Window::setFocus;

private:
    friend class zPagedDialog;
    void build();
    int resourceId_;
    zNotebookDialog* ownerNotebook_ = nullptr;
    zPagedDialog* host_ = nullptr;
    Size size_;
    RWCString caption_;
    double duX_ = 1.5, duY_ = 1.5;
};

// What notebooks and wizards share: the pages (owned), the current page, the page area.
class zPagedDialog : public zFormDialog {
public:
    ~zPagedDialog() override;

    // Takes the page in (owned from now on); the title is a notebook's tab text (default: the
    // page's caption). Returns the page's index.
    int addPage(zDialogPage* page, const RWCString& title = RWCString());
    int pageCount() const { return static_cast<int>(pages_.size()); }
    zDialogPage* page(int index) const;
    int currentPage() const { return current_; }
    zDialogPage* current() const { return page(current_); }
    // Shows that page; the others are hidden.
    virtual void setCurrentPage(int index);

    // Checks the pictures of every page, then (all accepted) transfers every page; a refusal shows
    // its page and answers false.
    bool checkAllPages();
    void transferAllPages();
    void setButtonText(int id, const RWCString& text);

    std::vector<zControl*> probeControls() const override;
    zControl* probeFocus() const override;
    int probePage() const override { return current_; }

protected:
    // The page area takes the size of the dialog resource `sizeResourceId` (the first page's),
    // growing for larger pages.
    zPagedDialog(Window* owner, const RWCString& caption, int sizeResourceId, int topSpace);
    void onOpening() override;
    void setInitialFocus() override;
    // Places the buttons (ids in order, right-aligned) under the page area.
    void layout();
    std::vector<int> buttonOrder_;
    zControl* tabs_ = nullptr;

private:
    std::vector<zDialogPage*> pages_;
    int current_ = -1;
    Size area_;
    int topSpace_ = 0;
};

// Pages under tabs with OK (1), Cancel (2), Apply (6, disabled at start) and Help (5).
class zNotebookDialog : public zPagedDialog {
public:
    enum Style : unsigned { NoApply = 0x1, HelpButton = 0x2 };
    enum ButtonId { OkId = 1, CancelId = 2, HelpId = 5, ApplyId = 6, TabsId = 12320 };
    zNotebookDialog(Window* owner, const RWCString& caption, unsigned style = 0, int sizeResourceId = 0);

    // Hooks with the button event: nonzero keeps the notebook open (OK, Cancel).
    virtual int onOk(kit::CommandEvent& e) { (void)e; return 0; }
    virtual int onCancel(kit::CommandEvent& e) { (void)e; return 0; }
    virtual int onApply(kit::CommandEvent& e) { (void)e; return 0; }
    virtual int onHelp(kit::CommandEvent& e) { (void)e; return 0; }
    // A person picked another tab: the current page's onLeaving, then this hook; nonzero from
    // either keeps the current page (and its tab).
    virtual int onPageChanging(int from, int to) { (void)from; (void)to; return 0; }
    void enableApply(bool on);

    // Turns to a page as a tab click does: the vetoes above first. True when that page is current.
    bool turnTo(int index);
    // Shows that page without asking (the program's own choice, as when OK shows a refusing page).
    void setCurrentPage(int index) override;
    bool okAction() override;
    int onCommand(kit::CommandEvent& e) override;
};

// One page at a time: "< Back" (disabled on the first page), "Next >" (showing the finish text on
// the last page), Cancel and, with the HelpButton style, Help.
class zWizardDialog : public zPagedDialog {
public:
    enum Style : unsigned { HelpButton = 0x1 };
    enum ButtonId { BackId = 12323, NextId = 12324, CancelId = 2, HelpId = 9 };
    zWizardDialog(Window* owner, int firstPageResourceId, unsigned style, const RWCString& caption);

    // Hooks with the button event; nonzero vetoes. A hook may set the current page: Next and Back
    // move on from the page current when the hook returns.
    virtual int onBack(kit::CommandEvent& e) { (void)e; return 0; }
    virtual int onNext(kit::CommandEvent& e) { (void)e; return 0; }
    virtual int onFinish(kit::CommandEvent& e) { (void)e; return 0; }
    virtual int onCancel(kit::CommandEvent& e) { (void)e; return 0; }
    virtual int onHelp(kit::CommandEvent& e) { (void)e; return 0; }

    // The texts of the buttons; the finish text shows on the next button on the last page.
    void setButtonTexts(const RWCString& finish, const RWCString& cancel, const RWCString& back,
                        const RWCString& next, const RWCString& help);
    bool onLastPage() const { return currentPage() == pageCount() - 1; }

    void setCurrentPage(int index) override;
    bool okAction() override;
    int onCommand(kit::CommandEvent& e) override;

private:
    void next(kit::CommandEvent& e);
    void back(kit::CommandEvent& e);
    RWCString finishText_ = "Finish", nextText_ = "Next >";
};

} // namespace kit::gui
