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

class DialogWindow : public Window, public kit::ModalDialog {
public:
    // From the dialog resource `resourceId`; an unknown id gives an empty dialog.
    DialogWindow(Window* owner, int resourceId);
    // From a description (dialogs built in code); laid out like a resource.
    DialogWindow(Window* owner, const res::DialogDef& def);
    ~DialogWindow() override;

    int resourceId() const override { return resourceId_; }
    RWCString caption() const override { return Window::caption(); }

    // Controls in creation order.
    const std::vector<zControl*>& controls() const { return controls_; }
    zControl* control(int id) const;
    zControl* focusedControl() const;
    void setFocus(int id);
    // Dialog units to pixels for this dialog's font.
    Rect toPixels(const res::Rect& du) const;
    int defaultButtonId() const;

    // Called once after the controls exist, before the dialog shows.
    virtual void onCreated() {}
    // The OK action; true when the dialog closed completed.
    virtual bool okAction();
    // Ends the dialog.
    void end(bool completed);
    bool completed() const { return completed_; }
    bool isOpen() const { return open_; }

    int onCommand(kit::CommandEvent& e) override;
    int onKeyDown(int virtualKey, unsigned modifiers) override;
    int onClose() override;

    // ModalDialog
    bool exec() override;
    kit::DialogProbe& openForProbe() override;
    bool finishProbe() override;

private:
    void build(const res::DialogDef& def);
    void open();

    int resourceId_ = 0;
    std::vector<zControl*> controls_;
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

} // namespace kit::gui
