#pragma once
// Controls: each is a kit window over a Qt widget with an id, a class name ("edit", "button",
// "combobox" ...) and style bits, bound where the domain code binds it. transfer() copies the window's
// value into the bound variable, showValue() the other way; checkPicture() is the check at OK.

#include "kit/gui/Display.h"
#include "kit/gui/ResourceScript.h"
#include "kit/gui/Window.h"
#include "kit/tools/Callback.h"
#include "kit/tools/NumFormatter.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QObject;

namespace kit::gui {

class zControl;

// A key-down event as a control's key hook sees it. The control's own handling has not run yet;
// controlHandling() runs it now (once). The hook's answer decides consumption: nonzero consumes the
// key, zero lets it go on (to the control when its handling has not run, else to the parent).
struct KeyEvent {
    int key = 0;              // Win32 virtual-key code, or an edit command code (176, 768 to 770)
    unsigned modifiers = 0;   // KeyModifier bits
    int valueA = 0;           // answers of queries (176)
    zControl* control = nullptr;
    // Runs the control's own handling of a real key; false when there is none to run.
    bool controlHandling();
    bool controlHandled() const { return handled_; }

    std::function<void()> runControl_;
    bool handled_ = false;
};

// What kind of child a control is, as the dialog layer branches on it.
enum class ControlKind { Button, ListBox, Static, Edit, ComboBox, Other };

// A window that holds controls in creation order: dialogs and dialog pages. A control created in
// code with the id of a control the resource already made takes that control's place: its
// rectangle, style bits, state, text (when it has none), font and position in the order.
class ControlHost {
public:
    virtual ~ControlHost();
    const std::vector<zControl*>& controls() const
    {
        resolveControls();
        return controls_;
    }
    zControl* control(int id) const;
    // The control holding the keyboard focus, when it is one of these; null otherwise.
    zControl* focusedControl() const;

    // Called by zControl's constructor and destructor. A control created in code is taken in when
    // the host is next asked for its controls (its constructors have finished by then).
    void adoptControl(zControl* c);
    void forgetControl(zControl* c);
    // Takes in the controls created since the last call.
    void resolveControls() const;
    // While the controls of a resource are being created: no replacement.
    void beginBuild() { building_ = true; }
    void endBuild() { building_ = false; }

protected:
    // Deletes the controls still held (before the host's widget goes).
    void deleteControls();
    // The resource's own controls are being created: no replacement.
    bool building_ = false;

private:
    void replace(zControl* old, zControl* c) const;
    mutable std::vector<zControl*> controls_;
    mutable std::vector<zControl*> pending_;
};

class zControl : public Window {
public:
    ~zControl() override;
    int id() const { return id_; }
    const RWCString& className() const { return className_; }
    unsigned style() const { return style_; }
    void setStyle(unsigned s) { style_ = s; }
    ControlKind kind() const;
    RWCString toolTip() const;
    // Whether the control can take the keyboard focus at all (group boxes and labels cannot).
    bool acceptsFocus() const;

    // Per-control hooks (one of each; an empty callback removes it). Key: see KeyEvent. Focus:
    // called after the control's own onFocus, lost before gained, never consuming. Click (buttons,
    // check boxes, radio buttons): nonzero consumes the click of a push button, so its command
    // does not follow.
    void setKeyHook(kit::Callback<int(KeyEvent&)> hook);
    void setFocusHook(kit::Callback<int(zControl*, bool)> hook);
    void setClickHook(kit::Callback<int(zControl*)> hook);
    bool hasKeyHook() const { return !keyHook_.empty(); }
    // Run the hooks; nonzero when the hook consumed the event.
    int runClickHook();
    int runKeyHook(KeyEvent& e);

    virtual RWCString text() const;
    virtual void setText(const RWCString& t);
    void setFont(const zFont& f);
    // Per-control text and background colours; the focus colour is used while it has the focus.
    void setColors(Color text, Color background);
    void setFocusColor(Color background);
    void setToolTip(const RWCString& t);

    // Messages to the control (a spinner's 277, for one): the hook runs first and a nonzero answer
    // consumes the message, so the control's default does not follow. An empty callback removes it.
    void setMessageHook(kit::Callback<int(zControl*, kit::Message&)> hook) { messageHook_ = std::move(hook); }
    int handleMessage(kit::Message& m) override;

    virtual bool checkPicture() { return true; }
    virtual void transfer() {}
    virtual void showValue() {}
    // Commit at focus loss or OK: transfers and answers the picture check (nonzero = valid).
    virtual int commit();
    // Selects the whole text (edits).
    virtual void selectAll() {}

    int onFocus(bool gained) override;

protected:
    zControl(Window* parent, QWidget* w, int id, const RWCString& className, unsigned style);
    void applyColors(bool focused);

private:
    friend class ControlHost;
    int id_;
    RWCString className_;
    unsigned style_;
    bool hasColors_ = false, hasFocusColor_ = false;
    Color fg_, bg_, focusBg_;
    kit::Callback<int(KeyEvent&)> keyHook_;
    kit::Callback<int(zControl*)> clickHook_;
    kit::Callback<int(zControl*, kit::Message&)> messageHook_;
    QObject* keyFilter_ = nullptr;
    ControlHost* host_ = nullptr;
};

// The string picture of an edit: "X(n)" any characters, "9(n)" digits, "#" a digit, quoted literals
// ("999' '99"). Literals are inserted as the user types.
class StringPicture {
public:
    StringPicture() = default;
    explicit StringPicture(const RWCString& picture);
    bool isNull() const { return pos_.empty(); }
    // What typing or pasting the text gives: refused characters dropped, literals put in place.
    RWCString filter(const RWCString& text) const;
    // The check at OK: empty, or every required position filled and every character fits.
    bool accepts(const RWCString& text) const;
    int length() const { return static_cast<int>(pos_.size()); }

private:
    enum Kind { Any, Digit, OptionalDigit, Literal };
    struct Pos {
        Kind kind;
        char c;
    };
    std::vector<Pos> pos_;
};

class zStringEdit : public zControl {
public:
    zStringEdit(Window* parent, int id, RWCString* bound, const RWCString& picture = RWCString(), int limit = 0,
                unsigned style = res::TabStop);
    RWCString text() const override;
    void setText(const RWCString& t) override;
    void setPicture(const RWCString& picture);
    const RWCString& picture() const { return picture_; }
    void setLimit(int n);
    int limit() const { return limit_; }
    void setReadOnly(bool on);
    // A masked edit shows one star per character in place of the text (passwords).
    void setMasked(bool on);
    bool isMasked() const;
    bool isModified() const;
    void setModified(bool on);
    void selectAll() override;
    void select(int start, int end);
    // Selected range [start, end).
    void selection(int* start, int* end) const;
    void cut();
    void copy();
    void paste();
    void undo();
    void deleteSelection();
    // Puts the text in place of the selection, through the picture's filter (as typing would).
    void insert(const RWCString& text);
    // Called after each change the person makes to the text (typing, cutting, pasting).
    void setChangeHandler(kit::Callback<int(zStringEdit*)> fn) { onChange_ = std::move(fn); }
    bool checkPicture() override;
    void transfer() override;
    void showValue() override;
    RWCString* bound() const { return bound_; }
    void setBound(RWCString* b) { bound_ = b; }

protected:
    zStringEdit(Window* parent, int id, unsigned style);
    void installFilter(std::function<RWCString(const RWCString&)> filter);

private:
    RWCString* bound_ = nullptr;
    RWCString picture_;
    StringPicture pic_;
    int limit_ = 0;
    kit::Callback<int(zStringEdit*)> onChange_;
};

// A number edit bound to a double and formatted by a zNumFormatter picture: shows the number with the
// picture's decimals, filters typing and paste through the picture, parses at transfer.
class zDoubleEdit : public zStringEdit {
public:
    zDoubleEdit(Window* parent, int id, double* bound, const RWCString& picture, unsigned style = res::TabStop);
    void setNumberPicture(const RWCString& picture);
    const zNumFormatter& formatter() const { return *fmt_; }
    bool checkPicture() override;
    void transfer() override;
    void showValue() override;
    double* boundDouble() const { return boundDouble_; }
    void setBound(double* b) { boundDouble_ = b; }

private:
    double* boundDouble_;
    std::shared_ptr<zNumFormatter> fmt_;
};

// Multi-line edit.
class zEditBox : public zControl {
public:
    zEditBox(Window* parent, int id, RWCString* bound, int limit = 0, bool wantReturn = true,
             unsigned style = res::TabStop | res::MultiLine);
    RWCString text() const override;
    void setText(const RWCString& t) override;
    bool isModified() const;
    void setModified(bool on);
    void selectAll() override;
    // Replaces the selection with the text.
    void insert(const RWCString& text);
    bool hasSelection() const;
    void cut();
    void copy();
    void transfer() override;
    void showValue() override;
    bool wantsReturn() const { return wantReturn_; }
    void setBound(RWCString* b) { bound_ = b; }

private:
    RWCString* bound_;
    int limit_;
    bool wantReturn_;
};

class zComboBoxStatic : public zControl {
public:
    zComboBoxStatic(Window* parent, int id, RWCString* bound, unsigned style = res::TabStop);
    int add(const RWCString& item);
    void clear();
    int count() const;
    RWCString itemText(int i) const;
    int selected() const;
    void select(int i);
    // Selects the item equal to the text; false (selection cleared) when none.
    bool selectText(const RWCString& t);
    void setDropHeight(int items);
    // Widens the box (never narrows it) so that its longest item shows whole, in the box and in
    // the dropped list.
    void fitWidthToItems();
    bool isDroppedDown() const;
    void setSelectionChangeHandler(kit::Callback<int(zComboBoxStatic*)> fn) { onChange_ = std::move(fn); }
    RWCString text() const override;
    void setText(const RWCString& t) override;
    void transfer() override;
    void showValue() override;
    void setBound(RWCString* b) { bound_ = b; }

protected:
    zComboBoxStatic(Window* parent, int id, RWCString* bound, unsigned style, bool editable);
    RWCString* bound_;
    kit::Callback<int(zComboBoxStatic*)> onChange_;
    bool quiet_ = false;

private:
    // The text shown while no item is selected: a value that is not (or not yet) among the items
    // stays the box's text, so committing it never empties the bound value.
    void keepShown(const RWCString& t);
    RWCString shown_;
};

// A combo box whose edit part takes any text.
class zComboBoxFull : public zComboBoxStatic {
public:
    zComboBoxFull(Window* parent, int id, RWCString* bound, unsigned style = res::TabStop);
    void setEditText(const RWCString& t);
    RWCString editText() const;
    void selectAll() override;
};

// A list box: items in the given order, one selected item, and a bound text that takes the
// selected item's text at transfer and selects the item equal to it at show.
class zListBox : public zControl {
public:
    zListBox(Window* parent, int id, RWCString* bound = nullptr, unsigned style = res::TabStop);
    int add(const RWCString& item);
    void clear();
    int count() const;
    RWCString itemText(int i) const;
    // The selected item, -1 for none.
    int selected() const;
    // Selects the item (-1 clears the selection); the selection handler follows.
    void select(int i);
    // Selects the item equal to the text; false (selection cleared) when none.
    bool selectText(const RWCString& t);
    void setSelectionChangeHandler(kit::Callback<int(zListBox*)> fn) { onChange_ = std::move(fn); }
    // A double click on an item.
    void setDoubleClickHandler(kit::Callback<int(zListBox*)> fn) { onDoubleClick_ = std::move(fn); }
    // The selected item's text.
    RWCString text() const override;
    void transfer() override;
    void showValue() override;
    void setBound(RWCString* b) { bound_ = b; }

protected:
    zListBox(Window* parent, int id, RWCString* bound, unsigned style, bool spinner);

private:
    RWCString* bound_;
    kit::Callback<int(zListBox*)> onChange_, onDoubleClick_;
};

// A one-line list box with arrows that works as a spinner. Its arrows (and the wheel) never
// scroll it by themselves: each step arrives as message 277 with wParam 0 (up) or 1 (down),
// through the message hook first; unless that consumed it, the selection moves one item, never
// past either end. The line shown is always the selected item.
class zSpinListBox : public zListBox {
public:
    zSpinListBox(Window* parent, int id, RWCString* bound = nullptr, unsigned style = res::TabStop);
    // One step as a click on an arrow gives it (kit::msg::ScrollUp or ScrollDown).
    void scroll(std::uintptr_t code);
    int handleMessage(kit::Message& m) override;
};

class zStringEdit;

// An up-down control (a pair of arrows) bound to a buddy edit. A step reads the position from
// the buddy's text first (a person may have typed a number), moves it by one within the range,
// writes it back into the buddy as a whole number and tells the parent with message 277
// (wParam: code 4, the position in the high word; lParam: the up-down's handle). The delta hook
// (position, change) sees each step first and refuses it by answering nonzero. With arrow keys on,
// Up and Down in the buddy step as the arrows do.
class zUpDown : public zControl {
public:
    static constexpr std::uintptr_t PositionCode = 4;
    zUpDown(Window* parent, int id, unsigned style = 0);
    ~zUpDown() override;

    // Binds the buddy (null unbinds). alignRight puts the arrows inside the buddy's right edge,
    // narrowing the buddy by their width; otherwise they stay where they are.
    void setBuddy(zStringEdit* buddy, bool alignRight = true);
    zStringEdit* buddy() const;
    void setRange(int low, int high);
    int low() const { return low_; }
    int high() const { return high_; }
    // Clamped to the range; shown in the buddy.
    void setPosition(int pos);
    // The buddy's number when it holds one within the range, else the last position set.
    int position() const;
    void setArrowKeys(bool on);
    bool arrowKeys() const { return arrowKeys_; }
    void setDeltaHook(kit::Callback<int(zUpDown*, int, int)> fn) { onDelta_ = std::move(fn); }
    // One step up (+1) or down (-1), as a click on an arrow; false when refused or at the end.
    bool step(int delta);

private:
    void hookBuddyKeys(bool on);
    WindowId buddy_ = 0;   // by handle: a buddy deleted first is simply gone
    int low_ = 0, high_ = 100, pos_ = 0;
    bool arrowKeys_ = true;
    kit::Callback<int(zUpDown*, int, int)> onDelta_;
};

class zPushButton : public zControl {
public:
    zPushButton(Window* parent, int id, const RWCString& text, bool isDefault = false, unsigned style = res::TabStop);
    void setClickHandler(kit::Callback<int(zPushButton*)> fn) { onClick_ = std::move(fn); }
    void click();
    bool isDefault() const { return default_; }
    void setDefault(bool on);

protected:
    // Over a widget of a derived kind (a QPushButton subclass).
    zPushButton(Window* parent, int id, const RWCString& text, bool isDefault, unsigned style, QWidget* button);
    // Called on a click; the default sends the id as a command to the parent.
    virtual int clicked();

private:
    kit::Callback<int(zPushButton*)> onClick_;
    bool default_;
};

// A button showing a bitmap (or its text), with a pressed state, hover and custom drawing: a
// draw() override that answers nonzero replaces the kit's look.
class zBitmapButton : public zPushButton {
public:
    zBitmapButton(Window* parent, int id, const RWCString& text, const zBitmap& bitmap = zBitmap(),
                  unsigned style = res::TabStop);
    void setBitmap(const zBitmap& b);
    const zBitmap& bitmap() const { return bitmap_; }
    bool isPressed() const;
    bool isHovering() const { return hover_; }
    void setHover(bool on);

private:
    friend class BitmapButtonWidget;
    zBitmap bitmap_;
    bool hover_ = false;
};

class zCheckBox : public zControl {
public:
    zCheckBox(Window* parent, int id, const RWCString& text, int* bound, unsigned style = res::TabStop);
    bool isChecked() const;
    void setChecked(bool on);
    void setClickHandler(kit::Callback<int(zCheckBox*)> fn) { onClick_ = std::move(fn); }
    void setBound(int* b) { bound_ = b; }
    void transfer() override;
    void showValue() override;

private:
    int* bound_;
    kit::Callback<int(zCheckBox*)> onClick_;
};

class zRadioButton : public zControl {
public:
    zRadioButton(Window* parent, int id, const RWCString& text, unsigned style = 0);
    bool isChecked() const;
    void setChecked(bool on);
    void setClickHandler(kit::Callback<int(zRadioButton*)> fn) { onClick_ = std::move(fn); }

private:
    friend class zRadioController;
    kit::Callback<int(zRadioButton*)> onClick_;
};

// Keeps one radio button checked among those of its parent with ids first..last (other controls in
// the range are ignored); writes the checked id at transfer and checks the matching one at show.
// Several controllers over one int leave each other's buttons alone.
class zRadioController {
public:
    zRadioController(Window* parent, int firstId, int lastId, int* bound);
    ~zRadioController();
    std::vector<zRadioButton*> buttons() const;
    int checkedId() const;
    void check(int id);
    void transfer();
    void showValue();
    // Called by the buttons when clicked.
    void buttonClicked(zRadioButton* b);

private:
    Window* parent_;
    int first_, last_;
    int* bound_;
};

class zStaticText : public zControl {
public:
    zStaticText(Window* parent, int id, const RWCString& text, unsigned style = 0);
};

class zGroupBox3d : public zControl {
public:
    zGroupBox3d(Window* parent, int id, const RWCString& text, unsigned style = res::GroupStart);
    RWCString text() const override;
    void setText(const RWCString& t) override;
};

// A sunken panel, a line or a picture frame.
class zPanel3d : public zControl {
public:
    enum Kind { Panel, Line, Picture };
    zPanel3d(Window* parent, int id, Kind kind = Panel, unsigned style = 0);
    void setBitmap(const zBitmap& b);
};

class zTabCtrl : public zControl {
public:
    zTabCtrl(Window* parent, int id, unsigned style = res::TabStop);
    int add(const RWCString& text, int value, const RWCString& tooltip = RWCString());
    void clear();
    int count() const;
    int selectedValue() const;
    bool selectValue(int value);
    int selectedIndex() const;
    void selectIndex(int i);
    // Selects without calling the selection handler.
    void selectIndexQuietly(int i);
    RWCString tabText(int i) const;
    int tabValue(int i) const;
    Rect tabRect(int i) const;
    // Index of the tab at a point, -1 for none.
    int hitTest(Point p) const;
    void setSelectionHandler(kit::Callback<int(zTabCtrl*)> fn) { onSelect_ = std::move(fn); }

private:
    kit::Callback<int(zTabCtrl*)> onSelect_;
};

class zTreeCtrl;

class zTreeItem {
public:
    explicit zTreeItem(const RWCString& text, int image = -1, int selectedImage = -1);
    virtual ~zTreeItem();
    zTreeItem(const zTreeItem&) = delete;
    zTreeItem& operator=(const zTreeItem&) = delete;
    RWCString text() const { return text_; }
    void setText(const RWCString& t);
    void setData(std::intptr_t d) { data_ = d; }
    std::intptr_t data() const { return data_; }
    zTreeItem* parent() const { return parent_; }
    const std::vector<zTreeItem*>& children() const { return children_; }

private:
    friend class zTreeCtrl;
    RWCString text_;
    int image_, selectedImage_;
    std::intptr_t data_ = 0;
    zTreeItem* parent_ = nullptr;
    std::vector<zTreeItem*> children_;
    zTreeCtrl* tree_ = nullptr;
    void* node_ = nullptr;
};

class zTreeCtrl : public zControl {
public:
    zTreeCtrl(Window* parent, int id, unsigned style = res::TabStop);
    ~zTreeCtrl() override;
    // 16 × 16 images by index, cut from a strip.
    void setImages(const zBitmap& strip);
    // Adds an item (owned by the tree) under parent (null: at the top).
    zTreeItem* add(zTreeItem* item, zTreeItem* parent = nullptr);
    void clear();
    zTreeItem* selected() const;
    // Selects, expands its ancestors and scrolls it into view.
    void select(zTreeItem* item);
    void expand(zTreeItem* item, bool on = true);
    bool isExpanded(zTreeItem* item) const;
    void setSelectionHandler(kit::Callback<int(zTreeCtrl*)> fn) { onSelect_ = std::move(fn); }
    const std::vector<zTreeItem*>& roots() const { return roots_; }

private:
    std::vector<zTreeItem*> roots_;
    zBitmap images_;
    kit::Callback<int(zTreeCtrl*)> onSelect_;
};

// Tooltips by control id over the controls of a window.
class zToolTipCtrl {
public:
    explicit zToolTipCtrl(Window* parent);
    void add(int id, const RWCString& text);
    void remove(int id);
    RWCString text(int id) const;
    // Applies the texts to the controls that exist now.
    void apply();

private:
    Window* parent_;
    std::map<int, RWCString> texts_;
};

// Hosts a foreign widget (owned) as a control.
class zGenericControl : public zControl {
public:
    zGenericControl(Window* parent, int id, QWidget* widget, const RWCString& className, unsigned style = 0);
};

// Every radio controller over the window's buttons transfers (at OK).
void transferRadioControllers(const Window* parent);

// The kit controls among a window's children, in creation order.
std::vector<zControl*> controlsOf(const Window* parent);
zControl* controlOf(const Window* parent, int id);

// Creates the control a resource description asks for, at a pixel rectangle, bound to nothing
// (the dialog layer binds later). Returns null for kinds it does not build.
zControl* createControl(Window* parent, const res::ControlDef& def, const Rect& pixels);

} // namespace kit::gui
