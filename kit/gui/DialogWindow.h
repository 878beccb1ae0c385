#pragma once
// A dialog window built from a resource (or a description in code) with its controls in creation
// order, dialog units after the dialog font, Enter on the default button, Escape on cancel, and the
// basic OK action: the first control whose picture refuses keeps the dialog open with its text
// selected; otherwise every control transfers and the dialog closes completed. Runs modally through
// the gateway; an answerer drives it through its probe.

#include "kit/gui/Controls.h"
#include "kit/gui/ResourceScript.h"
#include "kit/gui/Window.h"
#include "kit/ui/Gateway.h"

#include <memory>
#include <vector>

namespace kit::gui {

class DialogWindow : public Window, public kit::ModalDialog, public ControlHost {
public:
    // From the dialog resource `resourceId`; an unknown id gives an empty dialog.
    DialogWindow(Window* owner, int resourceId);
    // From a description (dialogs built in code); laid out like a resource.
    DialogWindow(Window* owner, const res::DialogDef& def);
    ~DialogWindow() override;

    int resourceId() const override { return resourceId_; }
    RWCString caption() const override { return Window::caption(); }

    // Controls in creation order (ControlHost): controls(), control(id), focusedControl().
    void setFocus(int id);
    using Window::setFocus;
    // Dialog units to pixels for this dialog's font.
    Rect toPixels(const res::Rect& du) const;
    int defaultButtonId() const;
    // Centres the dialog on the screen, or on its owner's window.
    void centre();
    void centreOnOwner();
    Window* owner() const { return owner_; }

    // The system Close (title bar, Alt+F4): first offered to handleMessage as system command
    // 274 / 0xF060 (nonzero keeps the dialog), else the dialog ends as not completed.
    void systemClose();

    // What the probe drives: the controls of the current page first, then the dialog's own.
    virtual std::vector<zControl*> probeControls() const { return controls(); }
    zControl* probeControl(int id) const;
    virtual zControl* probeFocus() const { return focusedControl(); }
    virtual int probePage() const { return 0; }

    // Called once after the controls exist, before the dialog shows.
    virtual void onCreated() {}
    // The OK action; true when the dialog closed completed.
    virtual bool okAction();
    // Shows the dialog without a modal loop (a progress window); end() hides it again.
    void openModeless() { open(); }
    // Ends the dialog.
    void end(bool completed);
    bool completed() const { return completed_; }
    bool isOpen() const { return open_; }

    int onCommand(kit::CommandEvent& e) override;
    int onKeyDown(int virtualKey, unsigned modifiers) override;
    int onClose() override;
    // Returns the focus to the control that had it when the dialog was last deactivated.
    int onActivate(bool active) override;
    // A focus given to the dialog itself goes on to that control, or to the first tab stop.
    int onFocus(bool gained) override;

    // ModalDialog
    bool exec() override;
    kit::DialogProbe& openForProbe() override;
    bool finishProbe() override;

protected:
    // Called once the dialog is created, before it shows (each time it opens).
    virtual void onOpening() {}
    // Gives the focus to the first enabled tab stop.
    virtual void setInitialFocus();

    void passFocusOn();

private:
    void build(const res::DialogDef& def);
    void open();

    int resourceId_ = 0;
    Window* owner_ = nullptr;
    int lastFocusId_ = 0;
    bool closing_ = false;
    bool completed_ = false;
    bool open_ = false;
    bool created_ = false;
    double duX_ = 1.5, duY_ = 1.5;
    std::unique_ptr<kit::DialogProbe> probe_;
    class Loop;
    Loop* loop_ = nullptr;
};

// Average character width and height of a font on the screen, the dialog-unit base.
void dialogUnitBase(const res::FontDef& font, double* unitX, double* unitY);

// Lays out a dialog description and creates its controls in `host` (dialogs and dialog pages):
// the dialog-unit base of its font, and the client size in pixels.
void buildDialogControls(Window* host, ControlHost& controls, const res::DialogDef& def, double* unitX,
                         double* unitY, Size* pixelSize);

} // namespace kit::gui
