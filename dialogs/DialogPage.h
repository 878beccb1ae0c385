#pragma once
// CDialogPage: a page of a notebook or wizard with the dialog layer's look, keys and validation
// protocol. Initialised when first shown (fonts, hooks, loadFields); stores its fields when it is
// destroyed with its notebook or wizard.

#include "dialogs/ControlAccess.h"
#include "kit/gui/Display.h"
#include "kit/gui/FormDialog.h"

#include <memory>

class CDialogPage : public kit::gui::zDialogPage, public CControlAccess {
public:
    // A page of a wizard (or any parent window).
    CDialogPage(kit::gui::Window* parent, int resourceId);
    // A page that keeps its notebook as owner: Escape cancels the notebook.
    CDialogPage(kit::gui::zNotebookDialog* owner, int resourceId);
    ~CDialogPage() override;

    int handleMessage(kit::Message& m) override;
    int onActivate(bool active) override;
    int onFocus(bool gained) override;
    void show() override;
    void onDestroying() override;

    virtual int onChildKey(kit::gui::KeyEvent& e);

    // A message box owned by the main window, program name as caption, exclamation icon; the
    // focus goes to the page afterwards.
    void showMessage(const RWCString& text);

    using CControlAccess::getComboBoxField;
    using CControlAccess::setCField;
    using CControlAccess::setRField;

    int currentControlId() const { return currentControlId_; }
    bool validationEnabled() const { return validationEnabled_; }
    bool initialised() const { return initialised_; }
    kit::gui::zNotebookDialog* owner() const { return owner_; }

protected:
    kit::gui::ControlHost& fieldHost() const override { return const_cast<CDialogPage&>(*this); }
    void reportWrongId(const char* accessor, int id) override;
    int displayFieldId() const override { return 0x7FFFFFFF; }

private:
    bool initialised_ = false;
    kit::gui::zNotebookDialog* owner_ = nullptr;
    kit::gui::zFont controlFont_;
};
