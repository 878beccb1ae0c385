/*
 * Ties the input controls of a form page to bound variables and to a form object that is reached
 * through the callback in FieldLink. A commit usually copies the window text to the bound
 * variable, and on a change clears the control's own modified state, sends FieldChanged and then
 * marks the return as modified. Gaining the focus makes a control the current field; losing it
 * commits or transfers the value. The link's guard is up while a callback or a message box runs,
 * and the commit methods then take a short path that sends nothing. Buttons report clicks instead,
 * and mouse events are also passed on to the page.
 */
#include "forms/window/FieldControls.h"

#include "core/DateUtil.h"
#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "kit/gui/Application.h"
#include "kit/ui/Gateway.h"
#include "kit/tools/Regional.h"
#include "core/ShownNames.h"
#include "forms/model/FormLists.h"
#include "forms/model/ValueChanges.h"

#include <cstdlib>

using namespace kit::gui;

// ---------------------------------------------------------------- shared pieces

int FieldLink::send(int field, int code, void* object)
{
    if (callback.empty())
        return 0;
    FormEvent e;
    e.object = object;
    e.field = field;
    e.code = code;
    // The callback may move the focus or make other calls that end in a commit of this control.
    // With the guard up such a commit sends no second event from inside the first.
    guard = 1;
    const int r = callback(e);
    guard = 0;
    return r;
}

int FieldLink::click(int field)
{
    // The button's page answers the click; what it only recomputes, or shows elsewhere, is no
    // change of the return: the flag follows the values the click left otherwise than it found them.
    bool changed = false;
    {
        // The journal has to exist before the event is sent and must be asked while it still
        // lives; the inner block ends it before the modified flag is set.
        const valuechanges::Journal journal;
        if (!guard)
            send(field, formevent::FieldChanged);
        // The main form's mark that its chain has run since the last change is the program's note
        // of its own work, no part of the return.
        changed = journal.changedAny(INSTANCE_MARK);
    }
    if (changed)
        setModified();
    // The answer is 1 even when the guard held the event back or nothing changed.
    return 1;
}

// Translates a point relative to the control into the page's coordinates by adding the control's
// left and top edge: (5, 3) in a control placed at (100, 40) reaches the page as (105, 43).
// Without a parent the answer is 0; otherwise the page's answer is reduced to 0 or 1. A move
// ignores the button argument.
int forwardMouseToPage(Window& control, bool buttonDown, int button, kit::Point p)
{
    Window* page = control.parent();
    if (!page)
        return 0;
    const Rect g = control.geometry();
    const kit::Point onPage{p.x + g.left, p.y + g.top};
    const int r = buttonDown ? page->onMouseDown(button, onPage) : page->onMouseMove(onPage);
    return r ? 1 : 0;
}

void freeListLink(RWCString* link)
{
    delete link;
}

// Frees the texts as well as the list, taking each link out before it is deleted. Null is
// accepted. The caller's pointer is left as it was, so the caller must overwrite it or not use it
// again.
void deleteChoiceList(RWCStringDlist* list)
{
    if (!list)
        return;
    while (!list->isEmpty())
        freeListLink(list->removeFirst());
    delete list;
}

namespace {

void applyFocusColor(zControl& c, bool focused)
{
    c.setColors(colors::Black, focused ? FieldFocusColor : FieldPlainColor);
    c.invalidate();
}

// Loads a combo box's choices through event 1024: a fresh list for the form object to fill; the
// drop-down gets its texts in list order. An empty list is discarded so that the next focus asks again.
void loadChoiceList(zComboBoxStatic& combo, FieldLink& link, RWCStringDlist*& list)
{
    // Without a callback nobody could fill a new list, so the old list and the drop-down stay
    // untouched.
    if (link.callback.empty())
        return;
    deleteChoiceList(list);
    list = new RWCStringDlist;
    // The new list goes along as the event's object. The send also raises the guard, so a commit
    // of this control during the filling takes the short path.
    link.send(combo.id(), formevent::FillChoiceList, list);
    combo.clear();
    // Null entries stay in the list but get no line in the drop-down.
    for (RWCString* t : *list)
        if (t)
            combo.add(*t);
    if (list->isEmpty()) {
        deleteChoiceList(list);
        list = nullptr;
    }
}

RWCString firstChars(const RWCString& t, std::size_t n)
{
    return t.length() > n ? t(0, n) : t;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal sign as a person types it: the system's, and "," or "." unless it groups thousands.
bool isDecimalSign(char c)
{
    // With "," as decimal sign and "." for thousands, only "," is accepted. With "," and a space
    // for thousands, both "," and "." are.
    const kit::RegionalValues& r = kit::Regional::current();
    return c == r.decimal || ((c == ',' || c == '.') && c != r.thousands);
}

// What a number field lets through while typing: digits, a leading minus when allowed, one decimal
// sign and thousands separators before it. No digit is dropped; the commit decides what fits.
RWCString filterTypedNumber(const RWCString& text, bool negative)
{
    const char thousands = kit::Regional::current().thousands;
    RWCString out;
    // Three facts steer the scan: a decimal sign has been seen, anything has been kept, a digit
    // has been kept. With a decimal comma and a space for thousands, "a-1 2,3,4" becomes "-1
    // 2,34": the letter and the second comma are dropped.
    bool point = false, started = false, digits = false;
    for (std::size_t i = 0; i < text.length(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            out += c;
            started = digits = true;
        } else if (c == '-') {
            if (negative && !started && !point) {
                out += c;
                started = true;
            }
        } else if (!point && isDecimalSign(c)) {
            out += c;
            point = started = true;
        } else if (c == thousands && digits && !point) {
            // Only the position is checked, not the grouping: a separator needs a digit before it
            // and no decimal sign yet, so "1 2" passes while a leading separator does not.
            out += c;
        }
    }
    return out;
}

// The typed text as plain number text ("-", digits, "." as decimal point); empty without digits.
RWCString plainTypedNumber(const RWCString& text) { return plainNumberText(text, true); }

} // namespace

// ---------------------------------------------------------------- text field

CTextField::CTextField(Window* page, unsigned style, RWCString* bound, int id, int* modifiedFlag, int* currentField)
    : zStringEdit(page, id, bound, RWCString(), 0, style)
{
    // The link keeps the pointers, not copies of the numbers, so both integers must outlive the
    // control.
    link_.modifiedFlag = modifiedFlag;
    link_.currentField = currentField;
}

void CTextField::paintFocus(bool focused)
{
    applyFocusColor(*this, focused);
}

int CTextField::commitValue()
{
    if (link_.guard)
        return zStringEdit::commit();
    // The bound string is compared before and after the transfer, so that a new value counts as a
    // change even if the control was not marked as modified. Without a bound string only that mark
    // decides.
    if (RWCString* b = bound()) {
        const RWCString before = *b;
        transfer();
        if (*b != before)
            setModified(true);
    }
    if (isModified()) {
        // Cleared before the event is sent, so that a modification made to this control by the
        // callback is not wiped out afterwards.
        setModified(false);
        transfer();
        link_.send(id(), formevent::FieldChanged);
        link_.setModified();
    }
    return zStringEdit::commit();
}

int CTextField::onMouseMove(kit::Point p) { return forwardMouseToPage(*this, false, 0, p); }
int CTextField::onMouseDown(int button, kit::Point p) { return forwardMouseToPage(*this, true, button, p); }

int CTextField::onFocus(bool gained)
{
    if (gained) {
        link_.makeCurrent(id());
        selectAll();
    } else {
        commitValue();
    }
    paintFocus(gained);
    return 0;
}

// ---------------------------------------------------------------- date field

CDateField::CDateField(Window* page, int displayLength, unsigned style, RWCString* bound, int id, int* modifiedFlag,
                       int* currentField)
    : CTextField(page, style, bound, id, modifiedFlag, currentField), displayLength_(displayLength)
{
}

// Turns the typed text into a date in steps: "d" stands for today, the century is completed, the
// result is checked, and a field 10 characters wide shows it with dashes. "20240315" is then shown
// as "2024-03-15", while the bound string gets the digits without dashes.
int CDateField::commitValue()
{
    if (link_.guard)
        return checkPicture() ? 1 : 0;
    RWCString t = text();
    if (t == "d" || t == "D")
        t = getCurrentDate();
    t = expandCentury(t, 1);
    if (!isValidDate(t)) {
        // The box takes the focus from the field, which leads to another commit. The guard reduces
        // that one to the picture check, so no second box appears.
        link_.guard = 1;
        kit::messageBox(handle(), "Felaktigt datum. Format: ååååmmdd", getProgramCaption(),
                        kit::mb::Ok | kit::mb::IconInformation);
        link_.guard = 0;
        // The commit goes on with an empty text in place of the refused one.
        t = RWCString();
    } else if (displayLength_ == 10 && t.length() == 8) {
        t = t(0, 4) + "-" + t(4, 2) + "-" + t(6, 2);
    }
    setText(t);
    RWCString* b = bound();
    // Both sides are compared without dashes, so that a date which only gained its dashes for
    // display is no change.
    const RWCString before = b ? removeDateDashes(*b) : RWCString();
    transfer();
    const RWCString after = b ? removeDateDashes(*b) : RWCString();
    setModified(before != after);
    if (isModified()) {
        setModified(false);
        transfer();
        // The transfer has just put the window text, dashes included, into the bound string. They
        // must be gone before the event is sent, because the callback may read the value.
        if (b)
            *b = removeDateDashes(text());
        link_.send(id(), formevent::FieldChanged);
        link_.setModified();
    } else if (b) {
        *b = removeDateDashes(text());
    }
    // The picture check only: the kit's commit would copy the dashed window text over the bound value.
    return checkPicture() ? 1 : 0;
}

// ---------------------------------------------------------------- check box

CCheckBox::CCheckBox(Window* page, unsigned style, RWCString* bound, int id, int* modifiedFlag, int* currentField)
    : CTextField(page, style, bound, id, modifiedFlag, currentField)
{
}

// Switches between blank and "X" and commits at once, so that a click or a key press is reported
// without waiting for the focus to leave.
void CCheckBox::toggle()
{
    setText(isBlank(text()) ? RWCString("X") : RWCString(" "));
    commitValue();
    selectAll();
}

int CCheckBox::onMouseDown(int button, kit::Point p)
{
    // The page hears of the press before the mark changes. Its answer is not used: the result is 1
    // for every button, though only the left one toggles.
    forwardMouseToPage(*this, true, button, p);
    if (button == LeftButton)
        toggle();
    return 1;
}

int CCheckBox::onKeyDown(int virtualKey, unsigned modifiers)
{
    // Only the space bar without modifier keys toggles; other keys are answered with 0.
    if (virtualKey != vk::Space || modifiers != 0)
        return 0;
    toggle();
    return 1;
}

int CCheckBox::commitValue()
{
    // Reduces the text to two values before the common commit: any text that is not blank becomes
    // "X", and a blank one, such as the single space set by toggle, becomes empty.
    if (!link_.guard)
        setText(isBlank(text()) ? RWCString() : RWCString("X"));
    return CTextField::commitValue();
}

// ---------------------------------------------------------------- memo

CMemoField::CMemoField(Window* page, unsigned style, RWCString* bound, int id, int* modifiedFlag, int* currentField)
    : zEditBox(page, id, bound, 0, true, style), bound_(bound)
{
    link_.modifiedFlag = modifiedFlag;
    link_.currentField = currentField;
}

int CMemoField::commitValue()
{
    // Only the modified mark counts here; unlike the text field, the memo does not compare the
    // bound string before and after.
    if (!link_.guard && isModified()) {
        setModified(false);
        transfer();
        link_.send(id(), formevent::FieldChanged);
        link_.setModified();
    }
    return zEditBox::commit();
}

int CMemoField::onMouseMove(kit::Point p) { return forwardMouseToPage(*this, false, 0, p); }
int CMemoField::onMouseDown(int button, kit::Point p) { return forwardMouseToPage(*this, true, button, p); }

// Leaving the memo copies its text to the bound string but sends no event; FieldChanged comes from
// commitValue.
int CMemoField::onFocus(bool gained)
{
    if (gained)
        link_.makeCurrent(id());
    else
        transfer();
    applyFocusColor(*this, gained);
    return 0;
}

// ---------------------------------------------------------------- number field

CDoubleField::CDoubleField(Window* dialog, int id, double* bound, const RWCString& picture)
    : zDoubleEdit(dialog, id, bound, picture, res::TabStop),
      displayLength_(static_cast<int>(picture.length()))
{
    installTypingFilter();
    // A field built this way starts empty whatever the bound number holds; the constructor for
    // form pages shows the value.
    setText(RWCString());
}

CDoubleField::CDoubleField(Window* page, int displayLength, unsigned style, double* bound, int id,
                           const RWCString& picture, int* modifiedFlag, int* currentField)
    : zDoubleEdit(page, id, bound, picture, style), displayLength_(displayLength)
{
    link_.modifiedFlag = modifiedFlag;
    link_.currentField = currentField;
    installTypingFilter();
    showValue();
}

// The typing filter holds its own copy of whether negative numbers are allowed, so it must be
// installed anew when the picture changes.
void CDoubleField::setNumberPicture(const RWCString& picture)
{
    zDoubleEdit::setNumberPicture(picture);
    installTypingFilter();
}

void CDoubleField::installTypingFilter()
{
    installFilter([negative = formatter().allowsNegative()](const RWCString& t) {
        return filterTypedNumber(t, negative);
    });
}

// Answers whether the typed number has room in the picture, and may rewrite t. The digits are
// counted after formatting, because rounding can add one: with three integer digits and no
// decimals, 999.6 becomes 1000 and is refused. A text without digits fits.
bool CDoubleField::fitTyped(RWCString& t) const
{
    const RWCString plain = plainTypedNumber(t);
    if (plain.isNull())
        return true;
    const zNumFormatter& f = formatter();
    const RWCString rounded = f.format(std::strtod(plain.data(), nullptr));
    const std::size_t point = rounded.first(kit::Regional::current().decimal);
    int digits = 0;
    // Only digits before the decimal sign are counted, so a minus or thousands separators take no
    // room.
    for (std::size_t i = 0; i < (point == RW_NPOS ? rounded.length() : point); ++i)
        if (isDigit(rounded[i]))
            ++digits;
    // A picture that gives 0 integer digits sets no limit.
    if (f.integerDigits() > 0 && digits > f.integerDigits() && rounded != "0")
        return false;
    // Decimals beyond the picture's are rounded away; a text that fits stays as typed.
    const std::size_t typedPoint = plain.first('.');
    // For "1.234" this gives 5 - 1 - 1 = 3 decimals; a picture with two then replaces the text by
    // its rounded form.
    const int typedDecimals = typedPoint == RW_NPOS ? 0 : static_cast<int>(plain.length() - typedPoint - 1);
    if (typedDecimals > f.decimals())
        t = rounded;
    return true;
}

// A field without a current-field pointer, such as one built for a dialog, is never current.
bool CDoubleField::isCurrent() const { return link_.currentField && *link_.currentField == id(); }

// A zero is shown as an empty text unless it was entered explicitly. An explicit one follows the
// picture: "0" without decimals, "0.0" with one, "0.00" with two or more, written with the
// system's decimal sign.
RWCString CDoubleField::zeroText() const
{
    if (!explicitZero_)
        return RWCString();
    const int d = formatter().decimals();
    return pointToDecimalSeparator(d <= 0 ? "0" : d == 1 ? "0.0" : "0.00");
}

void CDoubleField::showValue()
{
    zDoubleEdit::showValue();
    if (boundDouble() && *boundDouble() == 0)
        setText(zeroText());
    // The current field is left unpadded, because its text may be in the middle of being edited.
    if (!isCurrent())
        formatForDisplay();
}

void CDoubleField::formatForDisplay()
{
    RWCString t = text();
    if (boundDouble() && *boundDouble() == 0)
        t = zeroText();
    // An empty text is not padded, so a zero that is not shown remains a truly empty text.
    if (!t.isNull())
        t = padLeft(t, displayLength_);
    setText(t);
}

// Undoes the padding of formatForDisplay, so that the user edits the bare number.
void CDoubleField::prepareForEditing()
{
    RWCString t = trimLeft(text());
    if (boundDouble() && *boundDouble() == 0)
        t = zeroText();
    setText(t);
}

// True for a lone "0" or "0.0", which the "." key and Backspace clear in one stroke. The text
// "0.00" is not among them and is edited character by character.
bool CDoubleField::emptiesOnKey() const
{
    const RWCString t = text();
    return t == "0" || t == pointToDecimalSeparator("0.0");
}

int CDoubleField::onChar(int ch)
{
    if (ch == '.' && emptiesOnKey()) {
        setText(RWCString());
        return 1;
    }
    return 0;
}

int CDoubleField::onKeyDown(int virtualKey, unsigned modifiers)
{
    (void)modifiers;
    if (virtualKey == vk::Back && emptiesOnKey()) {
        setText(RWCString());
        return 1;
    }
    return 0;
}

// Stores the typed number and keeps an explicit zero apart from an empty field, although both have
// the value 0. A number too large for the picture is refused with a message, and the old value
// stays.
int CDoubleField::commitValue()
{
    if (link_.guard)
        return zDoubleEdit::commit();
    RWCString t = trimLeft(text());
    if (!fitTyped(t)) {
        // The field keeps its value: it is shown again before the box, so that a commit while the box
        // is up (the focus leaves the field for the box) stores the old value, never the refused text.
        zDoubleEdit::showValue();
        if (boundDouble() && *boundDouble() == 0)
            setText(zeroText());
        // The refused entry must not count as a change at the next commit.
        setModified(false);
        link_.guard = 1;
        kit::messageBox(handle(),
                        "Talet är för stort för fältet. Det får ha högst " + intToString(formatter().integerDigits()) +
                            " siffror före decimaltecknet.",
                        getProgramCaption(), kit::mb::Ok | kit::mb::IconInformation);
        link_.guard = 0;
        return zDoubleEdit::commit();
    }
    const RWCString zeroOneDecimal = pointToDecimalSeparator("0.0");
    // A toggle is due when text and explicitZero_ disagree: a zero typed where none was explicit,
    // or a field emptied that had one. Typing "0" into an empty field leaves the number at 0, so
    // the comparison below finds nothing; the toggle alone makes it a change. At the next commit
    // explicitZero_ is set, and the same "0" toggles nothing.
    const bool toggle = (t == "0" && !explicitZero_) || (t == zeroOneDecimal && !explicitZero_) ||
                        (t.isNull() && explicitZero_);
    double* b = boundDouble();
    // An explicit zero left as it was is committed as an empty text (nothing to transfer), but the
    // window keeps showing its "0": an empty window text would clear the zero at the next commit.
    const RWCString shown = t;
    if (t == "0" && b && *b == 0 && !toggle)
        t = RWCString();
    setText(trimLeft(t));
    if (b) {
        const RWCString before = doubleToString(*b, 0);
        transfer();
        if (doubleToString(*b, 0) != before)
            setModified(true);
    }
    if (toggle) {
        // Sent before FieldChanged, so that the form object already knows what kind of zero it has
        // when it handles the change.
        link_.send(id(), formevent::ToggleExplicitZero);
        // The model's bit is toggled now; keep the control's copy with it, so that a second commit of
        // the same text does not toggle it back.
        explicitZero_ = !explicitZero_;
        setModified(true);
    }
    if (isModified()) {
        setModified(false);
        transfer();
        link_.send(id(), formevent::FieldChanged);
        link_.setModified();
    }
    const int r = zDoubleEdit::commit();
    setText(shown);
    return r;
}

int CDoubleField::onMouseMove(kit::Point p) { return forwardMouseToPage(*this, false, 0, p); }
int CDoubleField::onMouseDown(int button, kit::Point p) { return forwardMouseToPage(*this, true, button, p); }

int CDoubleField::onFocus(bool gained)
{
    if (gained) {
        link_.makeCurrent(id());
        // The text is replaced first and selected afterwards, so that the selection covers the
        // text without padding.
        prepareForEditing();
        selectAll();
    } else {
        commitValue();
        // Must follow the commit, which ends by setting the text without padding.
        formatForDisplay();
    }
    applyFocusColor(*this, gained);
    return 0;
}

// ---------------------------------------------------------------- combo boxes

template <class Base>
CComboFieldBase<Base>::CComboFieldBase(Window* page, unsigned style, RWCString* bound, int id, int* modifiedFlag,
                                       int* currentField)
    : Base(page, id, bound, style)
{
    link_.modifiedFlag = modifiedFlag;
    link_.currentField = currentField;
    this->setSelectionChangeHandler(
        kit::Callback<int(zComboBoxStatic*)>(this, &CComboFieldBase<Base>::selectionChanged));
}

template <class Base>
CComboFieldBase<Base>::~CComboFieldBase()
{
    // The choices belong to the control, which frees them with itself.
    deleteChoiceList(list_);
}

template <class Base>
void CComboFieldBase<Base>::loadChoices()
{
    if (link_.callback.empty())
        return;
    // Reloading clears the drop-down, so the bound value has to be shown again afterwards.
    loadChoiceList(*this, link_, list_);
    this->showValue();
    if (this->bound_)
        this->setText(*this->bound_);
}

template <class Base>
int CComboFieldBase<Base>::onMouseMove(kit::Point p)
{
    return forwardMouseToPage(*this, false, 0, p);
}

template <class Base>
int CComboFieldBase<Base>::onMouseDown(int button, kit::Point p)
{
    return forwardMouseToPage(*this, true, button, p);
}

// The choices are asked for at every gain of the focus, not just the first, so they can follow
// values entered elsewhere on the form.
template <class Base>
int CComboFieldBase<Base>::onFocus(bool gained)
{
    if (gained) {
        loadChoices();
        link_.makeCurrent(this->id());
    } else {
        commitValue();
    }
    applyFocusColor(*this, gained);
    return 0;
}

// The member templates are defined in this source file, so these two instantiations provide their
// code to the rest of the program. A further base class needs its own line here.
template class CComboFieldBase<kit::gui::zComboBoxStatic>;
template class CComboFieldBase<kit::gui::zComboBoxFull>;

int CComboBoxField::commitValue()
{
    if (link_.guard)
        return zComboBoxStatic::commit();
    // A commit can come before the field has ever had the focus. The choices are then loaded
    // first, so that the transfer works with a filled drop-down.
    if (!list_)
        loadChoices();
    const RWCString before = bound_ ? *bound_ : RWCString();
    transfer();
    // At most 199 characters of the shown text take part in the comparison with the earlier value.
    const RWCString shown = firstChars(text(), 199);
    if (shown != before) {
        transfer();
        link_.send(id(), formevent::FieldChanged);
        link_.setModified();
    }
    return 1;
}

void CComboBoxField::showValue()
{
    if (bound_ && bound_->isNull()) {
        // An empty value selects the first empty choice if there is one; otherwise -1 leaves
        // nothing selected.
        int empty = -1;
        for (int i = 0; i < count(); ++i)
            if (itemText(i).isNull()) {
                empty = i;
                break;
            }
        select(empty);
    }
    zComboBoxStatic::showValue();
}

int CComboBoxFullField::commitValue()
{
    if (link_.guard)
        return zComboBoxFull::commit();
    if (!list_)
        loadChoices();
    const RWCString before = bound_ ? *bound_ : RWCString();
    transfer();
    RWCString shown = firstChars(text(), 199);
    // A choice after the first replaces the text taken from the window. It is stored before
    // showValue is called, because that method fills the edit part from the bound string. With the
    // first choice or none, the window text counts.
    if (selected() > 0) {
        shown = itemText(selected());
        if (bound_)
            *bound_ = shown;
        showValue();
    }
    if (shown != before) {
        transfer();
        link_.send(id(), formevent::FieldChanged);
        link_.setModified();
    }
    return 1;
}

// The old selection is dropped and the bound text written last, so that the edit part can show a
// value that is not among the choices.
void CComboBoxFullField::showValue()
{
    select(-1);
    zComboBoxFull::showValue();
    if (bound_)
        setEditText(*bound_);
}

// ---------------------------------------------------------------- buttons

CButtonField::CButtonField(Window* page, unsigned style, const RWCString& caption, int id, RWCString* bound,
                           int* modifiedFlag, int* currentField)
    : zPushButton(page, id, caption, false, style), bound_(bound)
{
    link_.modifiedFlag = modifiedFlag;
    link_.currentField = currentField;
    setClickHandler(kit::Callback<int(zPushButton*)>(this, &CButtonField::onClicked));
}

// With a bound string the button takes its caption from there, in place of the one given to the
// constructor.
void CButtonField::showValue()
{
    zPushButton::showValue();
    if (bound_)
        setText(*bound_);
}

int CButtonField::onClicked(zPushButton*)
{
    return link_.click(id());
}

int CButtonField::onMouseMove(kit::Point p) { return forwardMouseToPage(*this, false, 0, p); }
int CButtonField::onMouseDown(int button, kit::Point p) { return forwardMouseToPage(*this, true, button, p); }

// Leaving a button runs only the kit's commit; FieldChanged is sent by the click.
int CButtonField::onFocus(bool gained)
{
    if (gained)
        link_.makeCurrent(id());
    else
        zPushButton::commit();
    applyFocusColor(*this, gained);
    return 0;
}

CBitmapButtonField::CBitmapButtonField(Window* page, unsigned style, int id, int* modifiedFlag, int* currentField)
    : zBitmapButton(page, id, RWCString(), zBitmap(), style), background_(colors::ButtonFace)
{
    link_.modifiedFlag = modifiedFlag;
    link_.currentField = currentField;
    setClickHandler(kit::Callback<int(zPushButton*)>(this, &CBitmapButtonField::onClicked));
}

int CBitmapButtonField::onClicked(zPushButton*)
{
    return link_.click(id());
}

int CBitmapButtonField::onMouseMove(kit::Point p)
{
    const Size s = clientSize();
    // The right and bottom edges are exclusive: in a client area 20 wide, x from 0 to 19 is
    // inside.
    const bool inside = p.x >= 0 && p.y >= 0 && p.x < s.width && p.y < s.height;
    if (!inside) {
        // While the mouse is captured, moves outside the button still arrive here. The first of
        // them ends the hover state and gives the mouse back.
        releaseMouse();
        if (hover_) {
            setCursor(CursorShape::Arrow);
            invalidate();
        }
        hover_ = 0;
    } else {
        captureMouse();
        // Cursor and repaint are due only when the state changes, not at every move.
        if (!hover_) {
            setCursor(cursorForResource(11014));
            invalidate();
        }
        hover_ = 1;
    }
    return forwardMouseToPage(*this, false, 0, p);
}

int CBitmapButtonField::onMouseDown(int button, kit::Point p)
{
    if (button == LeftButton) {
        // The capture taken while hovering is given up before the page hears of the press.
        releaseMouse();
        setCursor(CursorShape::Arrow);
    }
    // The button's own press handling runs after this hook answers 0; a left press always gets it so
    // that the click happens.
    const int handled = forwardMouseToPage(*this, true, button, p);
    return button == LeftButton ? 0 : handled;
}

int CBitmapButtonField::onFocus(bool gained)
{
    if (gained) {
        // The focus uses the same state as hovering, so a button reached by keyboard gets the
        // raised edge too. It is set before the repaint requested by applyFocusColor.
        hover_ = 1;
        link_.makeCurrent(id());
    } else {
        hover_ = 0;
        zBitmapButton::commit();
    }
    applyFocusColor(*this, gained);
    return 0;
}

// Paints from back to front: background, centred bitmap, then the raised edge, which a large
// bitmap would otherwise cover. A bitmap 16 wide in a button 40 wide starts at (40 - 16) / 2 = 12;
// one wider than the button gets a negative start and loses both sides.
int CBitmapButtonField::draw(Display& d)
{
    const Size s = clientSize();
    const int w = s.width, h = s.height;
    d.setPen(Pen{background_, 0, 1});
    d.setBrush(Brush::solid(background_));
    d.rectangle(Rect{0, 0, w, h});
    if (!bitmap().isNull())
        d.drawBitmapAt(bitmap(), (w - bitmap().width()) / 2, (h - bitmap().height()) / 2);
    if (hover_) {
        d.setPen(Pen{colors::White, 0, 1});
        // White runs along the top and left, grey along the bottom and right. The second grey line
        // lies one pixel further in and makes the shadow two pixels thick.
        d.polyline({{w - 3, 2}, {2, 2}, {2, h - 2}});
        d.setPen(Pen{colors::Grey, 0, 1});
        d.polyline({{2, h - 3}, {w - 3, h - 3}, {w - 3, 1}});
        d.polyline({{3, h - 4}, {w - 4, h - 4}, {w - 4, 2}});
    }
    return 1;
}
