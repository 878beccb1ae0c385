#pragma once
// The live controls of a form page: the page draws its fields itself and places one of these only
// over the field that has the cursor. Each is bound to the storage of its value in the return (the
// page's field-storage table), marks itself as the page's current field when it gets the focus, and
// reports a committed change to the page as a form event through its change callback:
//   0    the field changed        (CFormControl::fieldChanged)
//   128  toggle the explicit zero (number fields: typing "0" into an empty field, emptying an explicit 0)
//   1024 fill the choice list     (combo boxes, at every gain of focus)
// Every committed change also sets the document-modified flag. A re-entry guard keeps a commit that
// the page's own event handling triggers on the same control from sending a second event.
//
// Mouse moves and clicks over a control are handed to the page (in page coordinates) first, so the
// page shows its tooltips and popup menus over the live control too.

#include "forms/model/FormControl.h"
#include "kit/gui/Controls.h"
#include "kit/tools/Callback.h"
#include "kit/tools/Lists.h"

// The page's event entry: the page installs (itself, its sendFormEvent) right after construction.
using FormEventCallback = kit::Callback<int(FormEvent&)>;

// Focus colours of field controls.
inline constexpr kit::gui::Color FieldFocusColor = kit::gui::Color::rgb(0, 255, 255);
inline constexpr kit::gui::Color FieldPlainColor = kit::gui::Color::rgb(255, 255, 255);

// What every field control keeps besides its kit base: where to write the current field and the
// modified flag, the callback, and the re-entry guard.
struct FieldLink {
    int* currentField = nullptr;
    int* modifiedFlag = nullptr;
    FormEventCallback callback;
    int guard = 0;

    void makeCurrent(int id) const
    {
        if (currentField)
            *currentField = id;
    }
    void setModified() const
    {
        if (modifiedFlag)
            *modifiedFlag = 1;
    }
    // Calls the callback with (field, code) under the guard; 0 without a callback.
    int send(int field, int code, void* object = nullptr);
    // A button's click: the change of its field sent, and the modified flag set when the click left
    // a value of the return other than it found it; 1.
    int click(int field);
};

// Hands a mouse event over a control to the page (the control's parent) in page coordinates; 1 when
// the page handled it.
int forwardMouseToPage(kit::gui::Window& control, bool buttonDown, int button, kit::Point p);

// Frees one link of a text list (null is ignored).
void freeListLink(RWCString* link);
// Removes and frees every link of a choice list, then deletes the list (null is ignored).
void deleteChoiceList(RWCStringDlist* list);

// Text and picture-text fields.
class CTextField : public kit::gui::zStringEdit {
public:
    CTextField(kit::gui::Window* page, unsigned style, RWCString* bound, int id, int* modifiedFlag, int* currentField);

    void setChangeCallback(FormEventCallback cb) { link_.callback = std::move(cb); }
    // Copies the window text into the bound text and reports a change (event 0). Returns the kit's
    // validation result.
    virtual int commitValue();
    int commit() override { return commitValue(); }

    int onMouseMove(kit::Point p) override;
    int onMouseDown(int button, kit::Point p) override;
    int onFocus(bool gained) override;

protected:
    void paintFocus(bool focused);
    FieldLink link_;
};

// Dates: the bound text is always YYYYMMDD or empty; "d" is today, two-digit years are widened
// (00-09 to 20YY, others 19YY), an invalid date is refused with a message and emptied. With display
// length 10 the window shows YYYY-MM-DD.
class CDateField : public CTextField {
public:
    CDateField(kit::gui::Window* page, int displayLength, unsigned style, RWCString* bound, int id, int* modifiedFlag,
               int* currentField);
    int commitValue() override;
    int displayLength() const { return displayLength_; }

private:
    int displayLength_;
};

// "X" boxes: a left click or Space toggles between "X" and empty and commits at once, so the page
// hears of the change; any other typed text is stored as "X".
class CCheckBox : public CTextField {
public:
    CCheckBox(kit::gui::Window* page, unsigned style, RWCString* bound, int id, int* modifiedFlag, int* currentField);
    void toggle();
    int onMouseDown(int button, kit::Point p) override;
    int onKeyDown(int virtualKey, unsigned modifiers) override;
    int commitValue() override;
};

// Multi-line texts: losing the focus only transfers; the page commits the control before its events.
class CMemoField : public kit::gui::zEditBox {
public:
    CMemoField(kit::gui::Window* page, unsigned style, RWCString* bound, int id, int* modifiedFlag, int* currentField);
    void setChangeCallback(FormEventCallback cb) { link_.callback = std::move(cb); }
    virtual int commitValue();
    int commit() override { return commitValue(); }
    int onMouseMove(kit::Point p) override;
    int onMouseDown(int button, kit::Point p) override;
    int onFocus(bool gained) override;

private:
    FieldLink link_;
    RWCString* bound_;
};

// Numbers: bound to a double, formatted by the picture's decimals. A zero shows as nothing unless it
// is explicit; then "0", "0,0" or "0,00" by the decimals. Without the focus the text stands padded on
// the left to the display length.
//
// Typing keeps what the person types: digits, a leading minus where the picture allows one, one
// decimal sign (the system's, or "," or "." when that is not the thousands separator) and thousands
// separators. The commit rounds the number to the picture's decimals, half away from zero, and
// refuses with a message a number whose integer part has more digits than the picture holds; the
// field then keeps its value.
class CDoubleField : public kit::gui::zDoubleEdit {
public:
    // A dialog's number field: no current field, no modified flag, no callback; display length = the
    // picture's length; the text starts empty.
    CDoubleField(kit::gui::Window* dialog, int id, double* bound, const RWCString& picture);
    // A form field.
    CDoubleField(kit::gui::Window* page, int displayLength, unsigned style, double* bound, int id,
                 const RWCString& picture, int* modifiedFlag, int* currentField);

    void setChangeCallback(FormEventCallback cb) { link_.callback = std::move(cb); }
    void setExplicitZero(int on) { explicitZero_ = on ? 1 : 0; }
    int explicitZero() const { return explicitZero_; }
    int displayLength() const { return displayLength_; }
    void setDisplayLength(int n) { displayLength_ = n; }

    // The text of a zero: empty unless explicit, else "0" with the format's decimals (at most two)
    // and the system decimal separator.
    RWCString zeroText() const;
    void formatForDisplay();
    void prepareForEditing();
    // A new picture; typing stays free as above.
    void setNumberPicture(const RWCString& picture);
    // The typed text as the field takes it: the number rounded to the picture's decimals (a text
    // without a number unchanged). False when the integer part does not fit the picture.
    bool fitTyped(RWCString& text) const;

    virtual int commitValue();
    int commit() override { return commitValue(); }
    void showValue() override;
    int onChar(int ch) override;
    int onKeyDown(int virtualKey, unsigned modifiers) override;
    int onMouseMove(kit::Point p) override;
    int onMouseDown(int button, kit::Point p) override;
    int onFocus(bool gained) override;

private:
    bool isCurrent() const;
    bool emptiesOnKey() const;
    void installTypingFilter();
    FieldLink link_;
    int displayLength_ = 0;
    int explicitZero_ = 0;
};

// What the two combo fields share: the link to the page, the choice list the form object fills
// through event 1024 when the field gets the focus, and the commit when it loses it.
template <class Base>
class CComboFieldBase : public Base {
public:
    CComboFieldBase(kit::gui::Window* page, unsigned style, RWCString* bound, int id, int* modifiedFlag,
                    int* currentField);
    ~CComboFieldBase() override;
    void setChangeCallback(FormEventCallback cb) { link_.callback = std::move(cb); }
    // Asks the form object for the choices (only with a callback); an empty list is discarded.
    void loadChoices();
    const RWCStringDlist* choiceList() const { return list_; }
    virtual int commitValue() = 0;
    int commit() override { return commitValue(); }
    int onMouseMove(kit::Point p) override;
    int onMouseDown(int button, kit::Point p) override;
    int onFocus(bool gained) override;

protected:
    int selectionChanged(kit::gui::zComboBoxStatic*) { return commitValue(); }
    FieldLink link_;
    RWCStringDlist* list_ = nullptr;
};

// Combo box with a fixed choice list.
class CComboBoxField : public CComboFieldBase<kit::gui::zComboBoxStatic> {
public:
    using CComboFieldBase::CComboFieldBase;
    int commitValue() override;
    void showValue() override;
};

// Combo box whose edit part takes any text.
class CComboBoxFullField : public CComboFieldBase<kit::gui::zComboBoxFull> {
public:
    using CComboFieldBase::CComboFieldBase;
    int commitValue() override;
    void showValue() override;
};

// A push button whose caption is the bound text; a click is a change of its field (event 0).
class CButtonField : public kit::gui::zPushButton {
public:
    CButtonField(kit::gui::Window* page, unsigned style, const RWCString& caption, int id, RWCString* bound,
                 int* modifiedFlag, int* currentField);
    void setChangeCallback(FormEventCallback cb) { link_.callback = std::move(cb); }
    void showValue() override;
    int onMouseMove(kit::Point p) override;
    int onMouseDown(int button, kit::Point p) override;
    int onFocus(bool gained) override;

private:
    int onClicked(kit::gui::zPushButton*);
    FieldLink link_;
    RWCString* bound_;
};

// A picture button with a hover frame and the hand cursor; a click is a change of its field.
class CBitmapButtonField : public kit::gui::zBitmapButton {
public:
    CBitmapButtonField(kit::gui::Window* page, unsigned style, int id, int* modifiedFlag, int* currentField);
    void setChangeCallback(FormEventCallback cb) { link_.callback = std::move(cb); }
    bool hovering() const { return hover_ != 0; }
    kit::gui::Color background() const { return background_; }

    int onMouseMove(kit::Point p) override;
    int onMouseDown(int button, kit::Point p) override;
    int onFocus(bool gained) override;
    int draw(kit::gui::Display& d) override;

private:
    int onClicked(kit::gui::zPushButton*);
    FieldLink link_;
    unsigned char hover_ = 0;
    kit::gui::Color background_;
};
