// Input on a form page: the one live control, cursor moves, clicks, hover, dragging, the wheel,
// the commands of the form window, and the form events sent to the page object.

#include "forms/window/FormInterior.h"

#include "core/Files.h"
#include "core/StringUtil.h"
#include "forms/model/MainWindowIface.h"
#include "forms/window/FieldControls.h"
#include "forms/window/FormExterior.h"
#include "forms/window/FormScroller.h"
#include "forms/window/NavigationTree.h"
#include "kit/gui/Application.h"
#include "kit/gui/PopupMenu.h"
#include "core/ShownNames.h"

#include <algorithm>
#include <cstdlib>

using namespace kit::gui;

namespace {

// Decides which storage a field's value lives in: these types use the number from numberOf, the
// others the text from textOf. createFieldControl relies on this to pick the pointer it tests for
// null.
bool isNumericType(std::uint32_t t)
{
    return t == DOUBLE_FIELD || t == FLOAT_FIELD || t == LONG_FIELD || t == SINGLE_FIELD;
}

// A combo control is kept for its own field: activateField lets it stay when the cursor returns to
// the same field, but builds a new control when it moves to another combo.
bool isCombo(std::uint32_t t) { return t == COMBOBOX_FIELD || t == COMBOBOXFULL_FIELD; }

// Buttons differ from edit controls throughout: they fill the outer rectangle, use buttonFont_,
// vanish when disabled and are not re-bound to another field.
bool isButton(std::uint32_t t) { return t == BUTTON_FIELD || t == BITMAPBUTTON_FIELD; }

// Codes whose sending lets the live control keep its value uncommitted.
bool keepsLiveUncommitted(int code)
{
    // This list is longer than the one in skipsRefresh: after 128 and 2048 the typed value stays
    // uncommitted, yet the page is still searched for changed values.
    return code == 16 || code == 128 || code == 2048 || code == 4096 || code == 8192 || code == 0x10000;
}

// Codes after which the page does not look for changed values.
bool skipsRefresh(int code) { return code == 16 || code == 4096 || code == 8192 || code == 0x10000; }

} // namespace

// ---------------------------------------------------------------- form events

void CFormInterior::attachForm(CFormControl* pageObject, PageEventCallback callback)
{
    // The commit and the recalculation below run page code through the callback just stored. If
    // that code attaches a form again, the inner call returns here instead of replacing the object
    // in mid-event.
    if (attachGuard_)
        return;
    attachGuard_ = 1;
    pageObject_ = pageObject;
    callback_ = std::move(callback);
    // Comes after the new object and callback are stored, so events raised by this commit already
    // go to the new page object.
    commitLive();
    sendFormEvent(formevent::Recalculate, 0);
    attachGuard_ = 0;
}

// Central path of an event: commit the typed value, call the page, then show what the page
// changed. The result is the page's own answer; 0 also comes back when events are switched off or
// no page object is attached.
int CFormInterior::sendFormEvent(FormEvent& event)
{
    if (!eventsA_ || !eventsB_ || !pageObject_ || !callback_)
        return 0;
    // Committed before the call, so that a page handler reading the field sees what was just typed
    // and not the former value.
    if (!keepsLiveUncommitted(event.code))
        commitLive();
    const int r = callback_(pageObject_, event);
    // closing_ is tested after the callback because the handler itself may have begun to close the
    // page; the fields are then left alone.
    if (!skipsRefresh(event.code) && !closing_)
        refreshChangedFields();
    return r;
}

// Packs loose arguments into an event. The object pointer gives the page a place to answer in:
// loadMaskedBuffer passes its buffer, onMouseMove a local string, so it has to stay valid for the
// duration of the call.
int CFormInterior::sendFormEvent(int code, int field, std::uint32_t data, void* object)
{
    FormEvent e;
    e.code = code;
    e.field = field;
    e.data = data;
    e.object = object;
    // The state queries are answered while drawing: they neither commit nor refresh.
    if (code == formevent::QueryExplicitZero || code == formevent::QueryHidden ||
        code == formevent::QueryBerakningshjalp || code == formevent::GetMaskedText) {
        if (!eventsA_ || !eventsB_ || !pageObject_ || !callback_)
            return 0;
        return callback_(pageObject_, e);
    }
    return sendFormEvent(e);
}

// ---------------------------------------------------------------- the live control

zControl* CFormInterior::currentControl() const
{
    // The live control and the current field can part: GotoField on a disabled field moves
    // currentField_ alone. Null is returned then, so callers don't take another field's control
    // for the current one.
    return live_ && liveField_ == currentField_ ? live_.get() : nullptr;
}

// Looked up by number at each call instead of being stored, so there is no record pointer to keep
// in step with liveField_.
CControlData* CFormInterior::liveRecord() const { return live_ ? findControlData(liveField_) : nullptr; }

void CFormInterior::commitLive()
{
    if (live_)
        live_->commit();
}

void CFormInterior::deleteLive()
{
    if (!live_)
        return;
    // The control is gone before its focus notification could arrive.
    std::unique_ptr<zControl> c = std::move(live_);
    // With live_ already empty and the field number 0, an event raised by hide() finds nothing to
    // commit and is not credited to the old field.
    liveField_ = 0;
    c->hide();
    c.reset();
}

Rect CFormInterior::windowRect(const CControlData& r) const
{
    // Records hold page coordinates; the scroll origin turns them into window coordinates. A field
    // at x1 = 100 on a page scrolled 40 to the right stands at 60.
    const Point o = scrollOrigin();
    return Rect{r.x1 - o.x, r.y1 - o.y, r.x2 - o.x, r.y2 - o.y};
}

Rect CFormInterior::controlRect(const CControlData& r) const
{
    // Example without scrolling: a field 100,50 to 200,70 first becomes 99,49 to 202,70, which a
    // button uses as it is. An edit control ends at 101,51 to 199,69, leaving the field's edge
    // uncovered.
    Rect w = windowRect(r);
    // One pixel wider on the left and top, two on the right.
    w = Rect{w.left - 1, w.top - 1, w.right + 2, w.bottom};
    if (isButton(r.type()))
        return w;
    // Edit controls sit one pixel inside the field.
    return Rect{w.left + 2, w.top + 2, w.right - 3, w.bottom - 1};
}

RWCString CFormInterior::makeInputMask(std::uint32_t flags, int length)
{
    return numericInputMask(flags, length);
}

// Builds the control for the record's type, binds it straight to the field's value storage and
// makes it the live one. Null means no control was made, and live_ is untouched. The caller
// removes the old control first and sets currentField_ afterwards.
zControl* CFormInterior::createFieldControl(const CControlData& r)
{
    const std::uint32_t t = r.type();
    const int id = r.controlNo;
    double* number = numberOf(id);
    RWCString* text = textOf(id);
    // A field without value storage gets no control: nothing is read or written through it.
    if (isNumericType(t) ? !number : !text)
        return nullptr;
    static int scratchCurrent = 0; // the page keeps its current field itself
    int* cur = &scratchCurrent;
    const Rect rect = controlRect(r);
    std::unique_ptr<zControl> c;
    switch (t) {
    case TEXT_FIELD:
    case GRAPHICS_FIELD: {
        // A masked field is bound to maskedBuffer_, which the page fills during this call, in
        // place of the field's text storage.
        const bool masked = isMasked(r);
        auto* e = new CTextField(this, 0x50010080u, masked ? loadMaskedBuffer(id) : text, id, modifiedFlag_, cur);
        e->setLimit(r.length);
        e->setMasked(masked);
        c.reset(e);
        break;
    }
    case DOUBLE_FIELD:
    case FLOAT_FIELD:
    case LONG_FIELD:
    case SINGLE_FIELD: {
        auto* e = new CDoubleField(this, r.showLength, 0x50010080u, number, id, makeInputMask(r.flags, r.length),
                                   modifiedFlag_, cur);
        // No length limit: a number too long for the field is refused as a whole when committed.
        e->setExplicitZero(isExplicitZero(id));
        // Shown only after the explicit-zero state is set, since that state belongs to how a
        // stored zero is displayed. The general showValue below therefore leaves out the number
        // types.
        e->showValue();
        c.reset(e);
        break;
    }
    case MEMO_FIELD: c.reset(new CMemoField(this, 0x50811044u, text, id, modifiedFlag_, cur)); break;
    case CHECK_BOX: {
        auto* e = new CCheckBox(this, 0x50010080u, text, id, modifiedFlag_, cur);
        e->setLimit(r.length);
        c.reset(e);
        break;
    }
    case DATE_FIELD: {
        auto* e = new CDateField(this, r.length, 0x50010080u, text, id, modifiedFlag_, cur);
        e->setLimit(r.length);
        c.reset(e);
        break;
    }
    case COMBOBOX_FIELD: {
        auto* e = new CComboBoxField(this, (r.flags & OPTION_1) ? 0x50210103u : 0x50210003u, text, id, modifiedFlag_, cur);
        e->setDropHeight(6);
        c.reset(e);
        break;
    }
    case COMBOBOXFULL_FIELD: {
        auto* e = new CComboBoxFullField(this, (r.flags & OPTION_1) ? 0x50210102u : 0x50210002u, text, id,
                                         modifiedFlag_, cur);
        e->setDropHeight(6);
        c.reset(e);
        break;
    }
    case BITMAPBUTTON_FIELD: {
        auto* e = new CBitmapButtonField(this, 0x50006010u, id, modifiedFlag_, cur);
        e->setFont(buttonFont_);
        // The field's text is the path of the picture file. The file is a strip of six equal
        // images and the first is used: a strip 120 wide gives a button picture 20 wide. With no
        // path, no file or a failed load the button has no picture.
        zBitmap b;
        if (!text->isNull() && fileExists(*text) && b.loadFile(*text))
            e->setBitmap(b.copy(Rect{0, 0, b.width() / 6, b.height()}));
        c.reset(e);
        break;
    }
    case BUTTON_FIELD: {
        auto* e = new CButtonField(this, 0x50010000u, *text, id, text, modifiedFlag_, cur);
        e->setFont(buttonFont_);
        c.reset(e);
        break;
    }
    default: return nullptr;
    }
    // Events of the control reach the page as events of the field it edits now.
    auto sink = FormEventCallback(this, &CFormInterior::liveEvent);
    // The setter is called through the concrete class, so a control type not derived from one of
    // these needs a branch of its own or its events don't reach the page.
    if (auto* e = dynamic_cast<CTextField*>(c.get()))
        e->setChangeCallback(sink);
    else if (auto* e = dynamic_cast<CDoubleField*>(c.get()))
        e->setChangeCallback(sink);
    else if (auto* e = dynamic_cast<CMemoField*>(c.get()))
        e->setChangeCallback(sink);
    else if (auto* e = dynamic_cast<CComboBoxField*>(c.get()))
        e->setChangeCallback(sink);
    else if (auto* e = dynamic_cast<CComboBoxFullField*>(c.get()))
        e->setChangeCallback(sink);
    else if (auto* e = dynamic_cast<CButtonField*>(c.get()))
        e->setChangeCallback(sink);
    else if (auto* e = dynamic_cast<CBitmapButtonField*>(c.get()))
        e->setChangeCallback(sink);
    if (!isButton(t) && !(r.flags & BITMAP_FIELD))
        c->setFont(fieldFont_);
    c->setGeometry(rect);
    // A disabled button disappears, while other disabled controls stay visible. enableControl
    // keeps the same rule when the state changes later.
    if (isButton(t)) {
        c->enable(r.enabled != 0);
        if (r.enabled)
            c->show();
        else
            c->hide();
    } else {
        c->enable(r.enabled != 0);
        c->show();
    }
    if (!isNumericType(t))
        c->showValue();
    // Registered last, so code that goes through live_ cannot reach a half-built control. From
    // here on the page owns it, until deleteLive or a later replacement.
    live_ = std::move(c);
    liveField_ = id;
    return live_.get();
}

// Common receiver for events of the live control. The sink stays attached when retarget moves the
// control, so the field number is filled in here for each event instead of being fixed at
// creation.
int CFormInterior::liveEvent(FormEvent& e)
{
    e.field = liveField_;
    const CControlData* r = findControlData(liveField_);
    if (r && isMasked(*r)) {
        if (e.code != formevent::FieldChanged)
            return sendFormEvent(e);
        // The secret goes to the page, never into the field's value.
        FormEvent store;
        // For a masked field the change event is replaced, not added to: the page gets
        // StoreMaskedText with the address of the buffer. Other events of such a field pass on as
        // they are.
        store.code = formevent::StoreMaskedText;
        store.field = liveField_;
        store.object = &maskedBuffer_;
        return sendFormEvent(store);
    }
    return sendFormEvent(e);
}

// The type is tested as well as the flag: GRAPHICS_FIELD shares the CTextField control but is not
// masked, whatever its flags.
bool CFormInterior::isMasked(const CControlData& record)
{
    return record.type() == TEXT_FIELD && (record.flags & MASKED_TEXT) != 0;
}

RWCString* CFormInterior::loadMaskedBuffer(int fieldNo)
{
    // One buffer serves all masked fields. It is emptied first, so that if the page gives no
    // answer the previous field's secret isn't shown in the new field. The request takes the path
    // without a commit, which keeps the old control from writing into the buffer while it is being
    // filled.
    maskedBuffer_ = RWCString();
    if (pageObject_ && callback_)
        sendFormEvent(formevent::GetMaskedText, fieldNo, 0, &maskedBuffer_);
    return &maskedBuffer_;
}

// Moves the existing control to another field without rebuilding it. It needs a live control whose
// value has been committed, because the binding to the old storage is lost here; activateField
// sees to both.
void CFormInterior::retarget(CControlData& p)
{
    zControl* c = live_.get();
    const std::uint32_t t = p.type();
    const int id = p.controlNo;
    if (auto* e = dynamic_cast<CDoubleField*>(c)) {
        e->setBound(numberOf(id));
        e->setExplicitZero(isExplicitZero(id));
        // Must run while liveField_ still names the old field. Comparing the length is enough to
        // decide on a new mask, since activateField comes here only when the flags of both records
        // are equal.
        CControlData* old = findControlData(liveField_);
        if (!old || old->length != p.length)
            e->setNumberPicture(makeInputMask(p.flags, p.length));
        e->setDisplayLength(p.showLength);
    } else if (auto* e = dynamic_cast<CTextField*>(c)) {
        // A masked field has its secret fetched anew for each move, because the shared buffer
        // still holds that of the field before it.
        e->setBound(isMasked(p) ? loadMaskedBuffer(id) : textOf(id));
        e->setLimit(p.length);
    } else if (auto* e = dynamic_cast<CMemoField*>(c)) {
        e->setBound(textOf(id));
    } else if (auto* e = dynamic_cast<zComboBoxStatic*>(c)) {
        e->setBound(textOf(id));
    }
    (void)t;
    c->enable(p.enabled != 0);
    liveField_ = id;
    // Shows the new field's value (the number field formats it for its new field).
    currentField_ = id;
    c->showValue();
    c->setGeometry(controlRect(p));
}

// The one way the cursor gets to a field. It commits the old value, tells the page that the old
// field is left, re-binds or rebuilds the control, tells the page about the new field and sets the
// focus. It returns 0 when the move is refused and 1 otherwise, even if no control could be made.
int CFormInterior::activateField(CControlData* p, int noPrevious, int recreate)
{
    // focusGuard_ is up while the page handles a focus event or a forwarded command, so a handler
    // that tries to move the cursor is refused instead of starting a second move inside the first.
    // In control information mode fields are inspected, not edited.
    if (focusGuard_ || controlInfo_ || !p)
        return 0;
    // A field the person cannot see is never gone to: the cursor stays where it is.
    if (!shownOnScreen(*p))
        return 0;
    zControl* c = live_.get();
    const int f = c ? liveField_ : 0;
    CControlData* r = c ? findControlData(f) : nullptr;
    const int old = noPrevious ? 0 : f;
    const std::uint32_t pt = p->type();
    const bool same = p->controlNo == f;
    const bool enabled = p->enabled != 0;
    // Re-binding works for controls whose value storage can be exchanged: not for buttons, and a
    // date field keeps its display length.
    const bool rebindable = c && r && !isButton(pt) &&
                            !(pt == DATE_FIELD && r->length != p->length) && dynamic_cast<CButtonField*>(c) == nullptr;
    // The event's field is the one concerned; the data word has the other field in its high half
    // and 1 in its low half for gaining, 0 for losing. Moving from 5 to 7 sends field 5 with
    // 458752 (7 << 16), then field 7 with 327681 ((5 << 16) + 1).
    auto send2048 = [&](std::uint32_t data, int field) {
        focusGuard_ = 1;
        sendFormEvent(formevent::FieldFocusChanged, field, data);
        focusGuard_ = 0;
    };
    if (c && r && p->flags == r->flags && (!isCombo(pt) || same) && rebindable) {
        // 1. The same kind of control moves to the new field.
        if (same)
            c->setFocus();
        // Committed before the page hears that the field is left, so its handler finds the typed
        // value in the storage.
        c->commit();
        send2048(static_cast<std::uint32_t>(p->controlNo) << 16, old);
        // The handler just called may have removed the control, and retarget uses it without a
        // test. The later checks of live_ in this method have the same reason.
        if (!live_)
            return 1;
        // The field that gains the focus is the event's field, the previous one in the data word, as
        // when a new control is made: the page shows the help of the field that has the cursor.
        if (enabled && !same) {
            retarget(*p);
            send2048((static_cast<std::uint32_t>(old) << 16) + 1, p->controlNo);
            setFocus();
        } else {
            send2048((static_cast<std::uint32_t>(old) << 16) + 1, p->controlNo);
        }
        if (live_)
            live_->setFocus();
        return 1;
    }
    // 2. Another kind of control, or none yet.
    if (c) {
        c->commit();
        send2048(static_cast<std::uint32_t>(p->controlNo) << 16, old);
        if (live_ && (p->controlNo != currentField_ || recreate || enabled)) {
            // The geometry is read before the control is gone. The area, one pixel wider on all
            // sides, is then redrawn so that the page itself shows the old field's value where the
            // control stood.
            const Rect w = live_->geometry();
            invalidate(Rect{w.left - 1, w.top - 1, w.right + 1, w.bottom + 1});
            deleteLive();
        }
    }
    if (enabled && (p->controlNo != currentField_ || recreate || !live_)) {
        // The old control has to go first, because createFieldControl overwrites live_ and
        // liveField_. If it makes no control, currentField_ keeps its former number and the method
        // ends below without a gaining event.
        deleteLive();
        if (createFieldControl(*p))
            currentField_ = p->controlNo;
    }
    if (!live_)
        return 1;
    send2048((static_cast<std::uint32_t>(f) << 16) + 1, noPrevious ? 0 : p->controlNo);
    if (live_)
        live_->setFocus();
    return 1;
}

// Puts the cursor back when the window gains focus or is activated. If the current field is gone,
// disabled or hidden meanwhile, the first field that takes input is used; if there is none,
// nothing happens.
void CFormInterior::focusCurrentField(int recreate)
{
    CControlData* r = currentField_ ? findControlData(currentField_) : nullptr;
    if (!r || !takesInput(*r))
        r = firstEnabledField();
    if (r)
        activateField(r, 1, recreate);
}

// In control information mode every record counts as shown, so that hidden and printer-only fields
// can be pointed at and inspected too.
bool CFormInterior::shownOnScreen(const CControlData& record)
{
    if (controlInfo_)
        return true;
    if (record.flags & (NO_DISPLAY | PRINTER_DISPLAY))
        return false;
    return !isHidden(record.controlNo);
}

// Stricter than shownOnScreen: the field must also be enabled, and control information mode makes
// no exception. Cursor moves use this test, so they pass over fields that are merely visible.
bool CFormInterior::takesInput(const CControlData& record)
{
    if (!record.enabled || (record.flags & (NO_DISPLAY | PRINTER_DISPLAY)))
        return false;
    return !isHidden(record.controlNo);
}

// The order of controls_ is the cursor order. There is no wrap-around: when nothing suitable
// follows, the record itself is returned, which moveCursor recognises as the end of the page. A
// record not on the page comes back unchanged.
CControlData* CFormInterior::nextField(CControlData* record, bool tabMarksOnly)
{
    const int i = indexOf(record);
    if (i < 0)
        return record;
    for (std::size_t k = static_cast<std::size_t>(i) + 1; k < controls_.size(); ++k) {
        CControlData* c = controls_[k].get();
        if ((!tabMarksOnly || (c->flags & TAB_MARK)) && takesInput(*c))
            return c;
    }
    return record;
}

CControlData* CFormInterior::previousField(CControlData* record, bool tabMarksOnly)
{
    const int i = indexOf(record);
    if (i < 0)
        return record;
    // The index is signed because the loop ends by going below 0; an unsigned one would wrap to a
    // huge value and never end the loop.
    for (int k = i - 1; k >= 0; --k) {
        CControlData* c = controls_[static_cast<std::size_t>(k)].get();
        if ((!tabMarksOnly || (c->flags & TAB_MARK)) && takesInput(*c))
            return c;
    }
    return record;
}

// Null when no field on the page takes input, so callers have to test the result.
CControlData* CFormInterior::firstEnabledField()
{
    for (const auto& c : controls_)
        if (takesInput(*c))
            return c.get();
    return nullptr;
}

// The window point is moved by the scroll origin into page coordinates: with the page scrolled
// down 300, a click at y = 20 is looked up at 320. All four edges belong to the field, and where
// fields overlap the first in controls_ wins.
CControlData* CFormInterior::controlDataAt(int x, int y)
{
    const Point o = scrollOrigin();
    const int px = x + o.x, py = y + o.y;
    for (const auto& c : controls_)
        if (px >= c->x1 && px <= c->x2 && py >= c->y1 && py <= c->y2 && shownOnScreen(*c))
            return c.get();
    return nullptr;
}

void CFormInterior::scrollToCurrentField()
{
    CControlData* r = findControlData(currentField_);
    if (!r || !scroller_)
        return;
    // The visible part is given in page coordinates, like the field: origin 0,200 and a view of
    // 600 by 400 show y from 200 to 600, so a field at 650 to 670 needs scrolling.
    const Point o = scrollOrigin();
    const Size v = viewSize();
    scroller_->ensureVisible(o.x, o.y, o.x + v.width, o.y + v.height, r->x1, r->y1, r->x2, r->y2);
}

// Scrolling moves the page and its live control alike; the cursor stays in its field, even when
// that field leaves the visible area.
void CFormInterior::scrollContents(int dx, int dy) { zPane::scrollContents(dx, dy); }

// Changes just the control on screen, and only if it edits this field. The record's own state is
// set in setFieldEnabled, which calls this first.
void CFormInterior::enableControl(int fieldNo, int enable)
{
    if (!live_ || liveField_ != fieldNo)
        return;
    live_->enable(enable != 0);
    if (dynamic_cast<CButtonField*>(live_.get()) || dynamic_cast<CBitmapButtonField*>(live_.get())) {
        if (enable)
            live_->show();
        else
            live_->hide();
    }
}

void CFormInterior::setFieldEnabled(int fieldNo, int enabled)
{
    enableControl(fieldNo, enabled);
    CControlData* r = findControlData(fieldNo);
    if (r && r->enabled != enabled) {
        r->enabled = enabled;
        // Redrawn only on a real change. The margin takes in the surroundings of the field, and
        // the extra 1 the x2 and y2 edges, which belong to the field.
        invalidatePage(Rect{r->x1 - hoverMargin_, r->y1 - hoverMargin_, r->x2 + hoverMargin_ + 1,
                            r->y2 + hoverMargin_ + 1});
    }
}

void CFormInterior::setCursorMode(int mode)
{
    // onMouseMove sets a mode at nearly every movement, so an unchanged mode must cost nothing.
    if (mode == cursorMode_)
        return;
    cursorMode_ = mode;
    switch (mode) {
    case 1: setCursor(CursorShape::IBeam); break;
    case 2: setCursor(cursorForResource(11014)); break;
    case 4: setCursor(cursorForResource(11015)); break;
    default: setCursor(CursorShape::Arrow); break;
    }
}

// ---------------------------------------------------------------- mouse

int CFormInterior::onMouseDown(int button, Point p)
{
    int r = 0;
    if (button == LeftButton)
        r = onLeftClick(p);
    else if (button == RightButton)
        r = onRightClick(p);
    if (r)
        return r;
    if (Window* frame = parent(); frame && (button == LeftButton || button == RightButton)) {
        const Rect g = geometry();
        // The frame expects its own coordinates: a point 10,20 on a page placed at 5,30 becomes
        // 15,50.
        const Point onFrame{p.x + g.left, p.y + g.top};
        // The form window already had the page's own offer: straight on to the main window.
        if (auto* exterior = dynamic_cast<CFormExterior*>(frame))
            return exterior->passMouseDownToMain(button, onFrame);
        return frame->onMouseDown(button, onFrame);
    }
    return 0;
}

int CFormInterior::onLeftClick(Point p)
{
    CControlData* rec = controlDataAt(p.x, p.y);
    // In control information mode a click shows the record's details and doesn't move the cursor.
    if (controlInfo_ && rec) {
        kit::messageBox(handle(), controlInformation(*rec), getProgramCaption(), kit::mb::Ok | kit::mb::IconInformation);
        return 1;
    }
    if (rec) {
        int result = 0;
        // The form shows its menus at the point: a screen point, as the popup menus take it.
        const Point screen = mapToScreen(p);
        // The page gets the click first, and a non-zero answer means it acted. The cursor still
        // goes to the field afterwards if the field takes input.
        if (sendFormEvent(formevent::FieldAction, rec->controlNo, FormEvent::packWords(screen.x, screen.y))) {
            lastClicked_ = rec->controlNo;
            sendFormEvent(formevent::FieldChanged, rec->controlNo);
            result = 1;
        }
        if (!takesInput(*rec))
            return result;
        // Has to be worked out before activateField, which changes currentField_ and would make
        // the comparison come out equal.
        result = rec->controlNo != currentField_ ? 1 : result;
        // A click on the live control itself reaches the page through the control, which handles it.
        const bool throughControl = live_ && live_->geometry().contains(p);
        activateField(rec, 0, 0);
        // Activation can be refused or yield no control, and the live control then still belongs
        // to another field, which must not be clicked or toggled.
        if (live_ && liveField_ == rec->controlNo) {
            if (auto* b = dynamic_cast<zPushButton*>(live_.get()))
                b->click();
            else if (auto* box = dynamic_cast<CCheckBox*>(live_.get()); box && !throughControl)
                box->toggle();
        }
        return result;
    }
    // Empty page area: the hand drags the page.
    setCursorMode(4);
    // With the mouse captured, movement and release outside the page still arrive, so the drag
    // cannot be left hanging when the pointer leaves the window.
    captureMouse();
    dragPoint_ = p;
    dragActive_ = 1;
    return 1;
}

int CFormInterior::onMouseUp(int button, Point p)
{
    // Only the release of the left button ends a drag. Other releases go to the frame, in its
    // coordinates as in onMouseDown.
    if (button == LeftButton && dragActive_) {
        setCursorMode(0);
        releaseMouse();
        dragActive_ = 0;
        return 1;
    }
    if (Window* frame = parent()) {
        const Rect g = geometry();
        return frame->onMouseUp(button, Point{p.x + g.left, p.y + g.top});
    }
    return 0;
}

int CFormInterior::onRightClick(Point p)
{
    CSound("click.wav", 1).play();
    CControlData* rec = controlDataAt(p.x, p.y);
    if (controlInfo_) {
        PopupMenu menu;
        const RWCString diagram = diagramPath();
        if (!diagram.isNull()) {
            menu.addItem(0, developerName() + " kan göra följande:");
            menu.addSeparator();
            menu.addItem(pagecmd::OpenDiagram, "Starta Visio med " + diagram);
        }
        // Unlocking is offered just for a disabled field; elsewhere the command would change
        // nothing.
        if (rec && rec->enabled == 0) {
            menu.addSeparator();
            menu.addItem(pagecmd::UnlockField, "Lås upp fält");
        }
        menu.track(this, mapToScreen(p), 3);
        if (rec) {
            lastClicked_ = rec->controlNo;
            sendFormEvent(formevent::FieldChanged, rec->controlNo);
        }
        return 1;
    }
    if (!rec)
        return 0;
    // Set before any menu below opens, because CopyChart finds its table through lastClicked_.
    lastClicked_ = rec->controlNo;
    // The popup's commands act on the current field: the right-clicked field becomes it.
    if (takesInput(*rec) && rec->controlNo != currentField_)
        activateField(rec, 0, 0);
    const Point screen = mapToScreen(p);
    if (sendFormEvent(formevent::FieldPopupMenu, rec->controlNo, FormEvent::packWords(screen.x, screen.y))) {
        sendFormEvent(formevent::FieldChanged, rec->controlNo);
        return 1;
    }
    // The chart menu is a fallback: it appears only when the page answered 0 to FieldPopupMenu and
    // so has no menu of its own. For other fields the 0 returned below lets onMouseDown pass the
    // click on to the frame.
    if (rec->type() == TABLE_FIELD) {
        PopupMenu menu;
        menu.addItem(pagecmd::CopyChart, "Kopiera diagram");
        menu.track(this, mapToScreen(p), 3);
        sendFormEvent(formevent::FieldChanged, rec->controlNo);
        return 1;
    }
    return 0;
}

// Replaces a tooltip already there and places the new one at the field's lower left corner.
// tooltipField_ lets onMouseMove take it away when the pointer reaches another field.
void CFormInterior::showTooltip(const CControlData& record, const RWCString& text)
{
    tooltip_ = std::make_unique<CToolHelper>(this);
    tooltip_->setText(text);
    const Rect w = windowRect(record);
    tooltip_->showAt(w.left, w.bottom);
    tooltipField_ = record.controlNo;
}

int CFormInterior::onMouseMove(Point p)
{
    // 1. Dragging the page.
    if (dragActive_) {
        // Measured from the drag point to the pointer, so pulling the page to the left gives a
        // positive dx and scrolls right: the page follows the hand.
        const int dx = dragPoint_.x - p.x, dy = dragPoint_.y - p.y;
        if (std::abs(dx) > 10 || std::abs(dy) > 10) {
            if (scroller_) {
                scroller_->setFollowFocus(false);
                // The page size is borrowed as the drag distance: from x = 300 to 260, dx is 40
                // and one pageRight moves 40. The minimum of 1 keeps a size of 0 out of a purely
                // vertical or horizontal drag.
                scroller_->setPageSizes(std::max(1, std::abs(dx)), std::max(1, std::abs(dy)));
                if (dx > 0)
                    scroller_->pageRight();
                else if (dx < 0)
                    scroller_->pageLeft();
                if (dy > 0)
                    scroller_->pageDown();
                else if (dy < 0)
                    scroller_->pageUp();
                // The standard sizes must be put back, or the page commands and the wheel would go
                // on scrolling by the last drag distance.
                scroller_->setPageSizes(CFormScroller::PageH, CFormScroller::PageV);
                scroller_->setFollowFocus(true);
            }
            update();
            // Moved only when the page has scrolled, so small movements add up until they pass the
            // threshold of 10 instead of being lost.
            dragPoint_ = p;
        }
        return 1;
    }
    CControlData* rec = controlDataAt(p.x, p.y);
    if (rec) {
        if (tooltip_ && tooltipField_ != rec->controlNo)
            removeTooltip();
        const bool inLive = live_ && live_->geometry().contains(p);
        if (controlInfo_) {
            if (!tooltip_)
                showTooltip(*rec, rec->toCodeText() + "  Value: " + valueText(rec->flags, rec->controlNo));
        } else if (!live_ || !inLive) {
            // The page writes the help text into this string and answers non-zero if there is one.
            // It is asked at each movement outside the live control, but a tooltip already open is
            // kept, which avoids rebuilding it.
            RWCString info;
            if (sendFormEvent(formevent::GetFieldInfoText, rec->controlNo, 0, &info) && !tooltip_)
                showTooltip(*rec, info);
        }
        if (hasBackground_) {
            const std::uint32_t t = rec->type();
            if ((rec->flags & HYPERLINK_FIELD) || t == BUTTON_FIELD || t == BITMAPBUTTON_FIELD) {
                // Redraws only when the pointer enters another field: the old rectangle to remove
                // its hover look, the new one to draw it. Both are page coordinates, so they are
                // passed to invalidatePage.
                if (hoverField_ != rec->controlNo) {
                    invalidatePage(hoverRect_);
                    hoverField_ = rec->controlNo;
                    hoverRect_ = Rect{rec->x1, rec->y1, rec->x2 + 1, rec->y2 + 1};
                    invalidatePage(hoverRect_);
                }
            } else if (hoverField_) {
                invalidatePage(hoverRect_);
                hoverField_ = 0;
                hoverRect_ = Rect{};
            }
        }
        if (sendFormEvent(formevent::HasFieldAction, rec->controlNo)) {
            setCursorMode(2);
            // Over the live control the page's cursor isn't enough: the control is a window of its
            // own and is given the same shape.
            if (inLive)
                live_->setCursor(cursorForResource(11014));
        } else if (rec->enabled) {
            setCursorMode(isButton(rec->type()) ? 2 : 1);
        }
    } else {
        // Field 0 tells the page that the pointer is over no field. The answer is of no use here.
        sendFormEvent(formevent::HasFieldAction, 0);
        removeTooltip();
        setCursorMode(0);
        if (hoverField_) {
            invalidatePage(hoverRect_);
            hoverField_ = 0;
            hoverRect_ = Rect{};
        }
    }
    return 0;
}

int CFormInterior::onMouseDoubleClick(int button, Point p)
{
    (void)button;
    (void)p;
    return 0;
}

int CFormInterior::wheel(unsigned keys, int delta)
{
    // A delta of 0 counts as towards the user, like a negative one.
    const bool towardsUser = delta < 1;
    if (keys & 0x10)
        return 1;
    if (keys & 8) {
        // The factors multiply: from 1.0, one step towards the user gives 0.9, and one step back
        // gives 0.99, not 1.0. The page is reloaded to be laid out at the new size.
        const float f = towardsUser ? 0.9f : 1.1f;
        zoomX *= f;
        zoomY *= f;
        reload();
        return 1;
    }
    if (!scroller_)
        return 1;
    // Without a vertical scroll bar the wheel scrolls sideways, so a page that is merely wide can
    // be reached by it as well.
    const bool vertical = scroller_->hasVertical();
    if (keys & 4) {
        if (vertical)
            towardsUser ? scroller_->pageDown() : scroller_->pageUp();
        else
            towardsUser ? scroller_->pageRight() : scroller_->pageLeft();
    } else {
        if (vertical)
            towardsUser ? scroller_->lineDown() : scroller_->lineUp();
        else
            towardsUser ? scroller_->lineRight() : scroller_->lineLeft();
    }
    return 1;
}

int CFormInterior::handleMessage(kit::Message& m)
{
    switch (m.msg) {
    case kit::msg::MButtonDoubleClick: {
        toggleGraphicsSize();
        if (MainWindowIface* main = applicationMainWindow()) {
            kit::CommandEvent e(pagecmd::ToggleGraphicsSizeDone);
            main->onCommand(e);
        }
        return 1;
    }
    case kit::msg::MouseWheel:
        // The high half of wParam is a signed step and must pass through a 16-bit signed type:
        // 0xFF88 means -120, but read as unsigned it would be 65416 and turn the direction round.
        return wheel(static_cast<unsigned>(m.wParam & 0xFFFF),
                     static_cast<std::int16_t>(static_cast<std::uint16_t>((m.wParam >> 16) & 0xFFFF)));
    case kit::msg::EraseBackground:
    case kit::msg::MButtonDown:
    case kit::msg::MButtonUp: return 1;
    default: return 0;
    }
}

// ---------------------------------------------------------------- focus and activation

int CFormInterior::onFocus(bool gained)
{
    // Sent first, for gain and loss alike. The handler may start closing the page, and after that
    // no control may be made or field refreshed.
    sendFormEvent(formevent::WindowFocusChanged, gained ? 1 : 0);
    if (closing_)
        return 0;
    if (gained) {
        focusCurrentField(0);
        refreshChangedFields();
    } else {
        // Leaving the window takes the typed value but keeps the control, so the cursor is still
        // in its field on return.
        commitLive();
    }
    return 0;
}

int CFormInterior::onActivate(bool active)
{
    // Does the same as gaining the focus, without the event. Deactivation needs nothing here, as
    // the loss of focus commits the value.
    if (active && !closing_) {
        focusCurrentField(0);
        refreshChangedFields();
    }
    return 0;
}

// ---------------------------------------------------------------- commands

void CFormInterior::moveCursor(int command)
{
    // The current field may be unset or no longer on the page; the move then starts from the first
    // field that takes input.
    CControlData* cur = findControlData(currentField_);
    if (!cur)
        cur = firstEnabledField();
    if (!cur)
        return;
    // Any command other than these two moves backwards.
    const bool forward = command == pagecmd::NextField || command == pagecmd::NextFieldDown;
    CControlData* to = forward ? nextField(cur, false) : previousField(cur, false);
    if (to == cur) {
        // The first or last field: the page scrolls instead, but what was typed is taken all the same
        // (the field activates itself, which commits the live control and tells the form).
        if (live_)
            activateField(cur, 0, 0);
        if (scroller_)
            forward ? scroller_->pageDown() : scroller_->pageUp();
        return;
    }
    activateField(to, 0, 0);
    // Follows the activation, which sets currentField_. If the move was refused, this brings the
    // field that kept the cursor into view.
    scrollToCurrentField();
}

int CFormInterior::onCommand(kit::CommandEvent& e)
{
    // The page object sees each command first, and a non-zero answer ends it here. The guard keeps
    // a command raised by its handler from being forwarded again; as activateField tests the same
    // flag, the cursor cannot move during the call either.
    if (!focusGuard_ && pageObject_) {
        focusGuard_ = 1;
        const int r = pageObject_->forwardEvent(e);
        focusGuard_ = 0;
        if (r) {
            refreshChangedFields();
            return r;
        }
    }
    // At most the matching kind is set; with a button or no live control both are null, and the
    // edit commands then do nothing but still count as handled.
    auto* edit = dynamic_cast<zStringEdit*>(live_.get());
    auto* memo = dynamic_cast<zEditBox*>(live_.get());
    // Page and field travel in one number: 12034 means field 34 on page 12. Field numbers sent
    // this way must therefore stay below 1000.
    const int pageOfField = e.valueA / 1000, fieldOf = e.valueA % 1000;
    switch (e.id) {
    case pagecmd::EmptyQuery: e.valueA = live_ && live_->text().isNull() ? 1 : 0; return 1;
    case pagecmd::Cut:
        if (edit)
            edit->cut();
        else if (memo)
            memo->cut();
        return 1;
    case pagecmd::Copy:
        if (edit)
            edit->copy();
        else if (memo)
            memo->copy();
        return 1;
    case pagecmd::Paste: {
        // The field gets the clipboard text (a single-line field without its leading blanks); the
        // user's clipboard stays as it was.
        const RWCString t = clipboard::text();
        if (memo)
            memo->insert(t);
        else if (edit)
            edit->insert(trimLeft(t));
        // Pasted text is taken at once, without waiting for the cursor to leave the field.
        commitLive();
        return 1;
    }
    case pagecmd::Undo:
        if (edit)
            edit->undo();
        return 1;
    case pagecmd::NextField:
    case pagecmd::NextFieldDown:
    case pagecmd::PreviousField: moveCursor(e.id); return 1;
    case pagecmd::LineUp:
        if (scroller_)
            scroller_->lineUp();
        return 1;
    case pagecmd::LineDown:
        if (scroller_)
            scroller_->lineDown();
        return 1;
    case pagecmd::PageUp:
        if (scroller_)
            scroller_->pageUp();
        return 1;
    case pagecmd::PageDown:
        if (scroller_)
            scroller_->pageDown();
        return 1;
    case pagecmd::PageRight:
        if (scroller_)
            scroller_->pageRight();
        return 1;
    case pagecmd::PageLeft:
        if (scroller_)
            scroller_->pageLeft();
        return 1;
    case pagecmd::LineLeft:
        if (scroller_)
            scroller_->lineLeft();
        return 1;
    case pagecmd::LineRight:
        if (scroller_)
            scroller_->lineRight();
        return 1;
    case pagecmd::First:
        if (scroller_)
            scroller_->first();
        return 1;
    case pagecmd::Last:
        if (scroller_)
            scroller_->last();
        return 1;
    case pagecmd::ContextMenu:
        if (CControlData* r = findControlData(currentField_)) {
            const Rect w = windowRect(*r);
            // Takes the same path as a real right click, at the field's upper left corner. That is
            // a window point, which onRightClick turns back into page coordinates to find the
            // field.
            onRightClick(Point{w.left, w.top});
        }
        return 1;
    case pagecmd::NextTab:
    case pagecmd::PreviousTab: {
        CControlData* cur = findControlData(currentField_);
        if (!cur)
            return 1;
        // Without a further tab mark the field activates itself: the typed value is taken.
        CControlData* to = e.id == pagecmd::NextTab ? nextField(cur, true) : previousField(cur, true);
        activateField(to, 0, 0);
        scrollToCurrentField();
        return 1;
    }
    // The page decides; with no page object attached or events off, the answer is 0.
    case pagecmd::MayLeave: return sendFormEvent(formevent::LeavingPage, 0);
    case pagecmd::BackgroundQuery: return backgroundWindow_;
    case pagecmd::CopyPage: return copyPageToClipboard();
    case pagecmd::IsFormPage: e.valueA = 1; return 1;
    case pagecmd::BackgroundQuery2: e.result = backgroundWindow_; return 1;
    case pagecmd::NotBackground: e.result = backgroundWindow_ ? 0 : 1; return 1;
    case pagecmd::SetEnabled:
        // A command for another page is left without effect but still reported as handled.
        if (pageOfField == pageId_)
            setFieldEnabled(fieldOf, e.valueB);
        return 1;
    case pagecmd::Delete:
        if (edit)
            edit->deleteSelection();
        else if (memo)
            memo->insert(RWCString());
        return 1;
    case pagecmd::ShowCurrent: scrollToCurrentField(); return 1;
    case pagecmd::SelectAll:
        if (live_)
            live_->selectAll();
        return 1;
    case pagecmd::GotoField:
        // The instance must match as well as the page number, so that only the page object meant
        // by the sender moves its cursor.
        if (pageOfField == pageId_ && e.valueB == instance_) {
            if (CControlData* r = findControlData(fieldOf)) {
                activateField(r, 0, 0);
                // activateField makes no control for a disabled field. Making it current by hand
                // lets the scrolling below bring it into view all the same.
                if (!r->enabled && shownOnScreen(*r))
                    currentField_ = fieldOf;
                scrollToCurrentField();
            }
        }
        return 1;
    case pagecmd::Highlight:
        if (pageOfField == pageId_)
            setHighlight(fieldOf, e.valueB);
        return 1;
    case pagecmd::ClearHighlights: clearHighlights(); return 1;
    case pagecmd::IsEnabled: {
        // An unknown field, or one on another page, reads as disabled. The state is handed back
        // both in the event and as the return value.
        CControlData* r = pageOfField == pageId_ ? findControlData(fieldOf) : nullptr;
        e.result = r ? r->enabled : 0;
        return e.result;
    }
    case pagecmd::UnlockField: setFieldEnabled(lastClicked_, 1); return 1;
    case pagecmd::CopyChart: copyTableAsChart(lastClicked_); return 1;
    case pagecmd::OpenDiagram: openDiagram(); return 1;
    default: return 0;
    }
}
