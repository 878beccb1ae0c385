#pragma once
// CDialog: the base of the program's value-editing dialogs. A modal dialog from a dialog resource
// with one look (bold fixed-pitch edits, display fields from id 10000 on the button face), one
// keyboard behaviour (Enter and the arrow keys move between input fields; only OK with the focus
// closes), one validation protocol (loadFields when it opens, validateField when a field is left or
// a button clicked, storeFields when confirmed), typed control access by id, showMessage, and the
// F12 aid that shows the resource id and the control numbers.

#include "dialogs/ControlAccess.h"
#include "kit/gui/Display.h"
#include "kit/gui/FormDialog.h"

#include <memory>
#include <utility>
#include <vector>

class zStorable;

class CDialog : public kit::gui::zFormDialog, public CControlAccess {
public:
    CDialog(kit::gui::Window* owner, int resourceId);
    ~CDialog() override;

    int handleMessage(kit::Message& m) override;
    int onActivate(bool active) override;
    void onCreated() override;
    bool okAction() override;

    // Key hook of every child; nonzero consumes the key.
    virtual int onChildKey(kit::gui::KeyEvent& e);
    virtual void setData(zStorable* object);
    virtual void setImportMode();

    // A message box owned by the dialog with the program name as caption; validation is held off
    // while it shows and the focus bookkeeping is put back afterwards.
    void showMessage(const RWCString& text, unsigned buttons = 0, unsigned icon = 0);

    int currentControlId() const { return currentControlId_; }
    bool validationEnabled() const { return validationEnabled_; }
    void setValidationEnabled(bool on) { validationEnabled_ = on; }
    bool idTipsShown() const { return idTipsShown_; }
    const RWCString& dialogIdText() const { return dialogIdText_; }
    // The F12 tip of a control ("edit controlNo: 101"); empty while the tips are off.
    RWCString idTip(int id) const;
    // Switches the F12 aid on or off.
    void toggleIdTips();

protected:
    kit::gui::ControlHost& fieldHost() const override { return const_cast<CDialog&>(*this); }
    void reportWrongId(const char* accessor, int id) override;
    int displayFieldId() const override { return 10000; }

private:
    bool initialised_ = false;
    bool idTipsShown_ = false;
    std::vector<std::pair<int, RWCString>> tipTable_;
    // Each control's tooltip and enabled state before the tips went on.
    struct Saved {
        kit::gui::zControl* control;
        RWCString toolTip;
        bool enabled;
    };
    std::vector<Saved> savedStates_;
    RWCString savedCaption_;
    RWCString dialogIdText_;
    kit::gui::zFont controlFont_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
