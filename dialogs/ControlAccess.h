#pragma once
// Typed access to the controls of a dialog or dialog page by control id, and the searches that move
// the focus between input fields. A wrong id is reported through the owner's message with the
// accessor's name ("getField anropad med fel Id, 123") and gives the neutral result.

#include "kit/gui/Controls.h"
#include "kit/tools/RWCString.h"

class CControlAccess {
public:
    virtual ~CControlAccess() = default;

    // The validation protocol: loadFields when the dialog or page opens (validation on), validateField
    // when a field is left or a button clicked, storeFields when confirmed (validation off).
    virtual int loadFields();
    virtual int validateField(int id);
    virtual int storeFields();

    // The window text after the control transferred it to its bound variable.
    RWCString getXField(int id);
    // The number the control shows (its formatter's plain text, converted); 0 for no number.
    double getField(int id);
    // The checked state of a radio button or check box after the control transferred it.
    int getRField(int id);
    int getCField(int id);

    void setField(int id, const RWCString& text);
    void setField(int id, const char* text) { setField(id, RWCString(text)); }
    void setField(int id, double value);
    // The checked state of a check box or radio button.
    void setField(int id, int checked);
    void setField(int id, bool checked);

    // Searches in creation order (see the source); the given control when none qualifies.
    kit::gui::zControl* nextInputControl(kit::gui::zControl* from) const;
    kit::gui::zControl* previousInputControl(kit::gui::zControl* from) const;
    kit::gui::zControl* nextEntryControl(kit::gui::zControl* from) const;

protected:
    virtual kit::gui::ControlHost& fieldHost() const = 0;
    // Shows "<accessor> anropad med fel Id, <id>".
    virtual void reportWrongId(const char* accessor, int id) = 0;
    // Controls with ids from this on are display fields (not input controls).
    virtual int displayFieldId() const = 0;

    RWCString getComboBoxField(int id);
    void setRField(int id, int checked);
    void setCField(int id, int checked);

    // The validation protocol shared by dialogs and dialog pages: each control's key, focus and click
    // hooks. Leaving a field or pressing a button validates the field being left; OK with the focus
    // stores the fields and lets the kit's OK run; OK from elsewhere moves to the next entry field.
    void hookControls();
    void unhookControls();
    virtual int onChildKey(kit::gui::KeyEvent& e) = 0;

    int currentControlId_ = 0;
    bool validationEnabled_ = true;

    kit::gui::zControl* find(const char* accessor, int id);
    void setChecked(const char* accessor, int id, int checked);
    bool isInput(const kit::gui::zControl* c) const;
    bool isEntry(const kit::gui::zControl* c) const;

private:
    int onControlFocus(kit::gui::zControl* c, bool gained);
    int onButtonClick(kit::gui::zControl* button);
    int onOkClick(kit::gui::zControl* ok);
};

// The text of the wrong-id message.
RWCString wrongIdText(const char* accessor, int id);
