#include "dialogs/ControlAccess.h"

#include "core/NumberUtil.h"
#include "core/StringUtil.h"

#include <algorithm>

using kit::gui::ControlKind;
using kit::gui::zControl;

namespace {

bool hidden(const zControl* c) { return c->isHidden(); }

// Walks the candidates after `from` to the end, then the first control (forward); before it walking
// backwards, then on from the last control (backward). The first that qualifies, else `from`.
template <class Pred>
zControl* search(const std::vector<zControl*>& all, zControl* from, bool forward, Pred qualifies)
{
    const int n = static_cast<int>(all.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (all[static_cast<std::size_t>(i)] == from)
            at = i;
    if (forward) {
        for (int i = at + 1; i < n; ++i)
            if (qualifies(all[static_cast<std::size_t>(i)]))
                return all[static_cast<std::size_t>(i)];
        if (n > 0 && at != 0 && qualifies(all[0]))
            return all[0];
    } else {
        for (int i = at - 1; i >= 0; --i)
            if (qualifies(all[static_cast<std::size_t>(i)]))
                return all[static_cast<std::size_t>(i)];
        for (int i = n - 1; i > at; --i)
            if (qualifies(all[static_cast<std::size_t>(i)]))
                return all[static_cast<std::size_t>(i)];
    }
    return from;
}

} // namespace

RWCString wrongIdText(const char* accessor, int id)
{
    return RWCString(accessor) + " anropad med fel Id, " + intToString(id);
}

zControl* CControlAccess::find(const char* accessor, int id)
{
    zControl* c = fieldHost().control(id);
    if (!c)
        reportWrongId(accessor, id);
    return c;
}

RWCString CControlAccess::getXField(int id)
{
    zControl* c = find("getXField", id);
    if (!c)
        return RWCString();
    c->transfer();
    return c->text();
}

double CControlAccess::getField(int id)
{
    zControl* c = find("getField", id);
    if (!c)
        return 0.0;
    RWCString t = trimLeft(c->text());
    if (auto* d = dynamic_cast<kit::gui::zDoubleEdit*>(c))
        t = d->formatter().parse(t);
    return stringToDouble(t);
}

int CControlAccess::getRField(int id)
{
    zControl* c = find("getRField", id);
    if (!c)
        return 0;
    c->transfer();
    auto* r = dynamic_cast<kit::gui::zRadioButton*>(c);
    return r && r->isChecked() ? 1 : 0;
}

int CControlAccess::getCField(int id)
{
    zControl* c = find("getCField", id);
    if (!c)
        return 0;
    c->transfer();
    auto* b = dynamic_cast<kit::gui::zCheckBox*>(c);
    return b && b->isChecked() ? 1 : 0;
}

RWCString CControlAccess::getComboBoxField(int id)
{
    zControl* c = find("getComboBoxField", id);
    auto* cb = dynamic_cast<kit::gui::zComboBoxStatic*>(c);
    if (!cb || cb->selected() < 0)
        return RWCString();
    return cb->itemText(cb->selected());
}

void CControlAccess::setField(int id, const RWCString& text)
{
    zControl* c = find("setField", id);
    if (!c)
        return;
    const bool replaced = c->hasFocus() && c->text() != text;
    c->setText(text);
    c->transfer();
    // A field the person is in that gets new text (fetched data) shows it selected, as a field
    // entered by Tab does: typing replaces it rather than adding to its end.
    if (replaced)
        c->selectAll();
}

void CControlAccess::setField(int id, double value)
{
    zControl* c = find("setField", id);
    if (!c)
        return;
    if (auto* d = dynamic_cast<kit::gui::zDoubleEdit*>(c)) {
        if (d->boundDouble()) {
            *d->boundDouble() = value;
            d->showValue();
        } else {
            d->setText(d->formatter().format(value));
        }
        return;
    }
    c->setText(doubleToString(value, 1));
    c->transfer();
}

void CControlAccess::setChecked(const char* accessor, int id, int checked)
{
    zControl* c = find(accessor, id);
    if (auto* b = dynamic_cast<kit::gui::zCheckBox*>(c))
        b->setChecked(checked != 0);
    else if (auto* r = dynamic_cast<kit::gui::zRadioButton*>(c))
        r->setChecked(checked != 0);
}

void CControlAccess::setField(int id, int checked) { setChecked("setField", id, checked); }
void CControlAccess::setField(int id, bool checked) { setChecked("setField", id, checked ? 1 : 0); }
void CControlAccess::setRField(int id, int checked) { setChecked("setRField", id, checked); }
void CControlAccess::setCField(int id, int checked) { setChecked("setCField", id, checked); }

bool CControlAccess::isInput(const zControl* c) const
{
    return c->isEnabled() && c->kind() != ControlKind::Static && c->id() < displayFieldId() && c->acceptsFocus() &&
           !hidden(c);
}

bool CControlAccess::isEntry(const zControl* c) const
{
    if (!c->isEnabled() || c->id() >= displayFieldId() || !c->acceptsFocus() || hidden(c))
        return false;
    const unsigned st = c->style();
    const bool tab = st & kit::gui::res::TabStop, group = st & kit::gui::res::GroupStart;
    switch (c->kind()) {
    case ControlKind::Edit: return true;
    case ControlKind::Button: return tab;
    case ControlKind::Static: return false;
    default: return tab && !group;
    }
}

zControl* CControlAccess::nextInputControl(zControl* from) const
{
    return search(fieldHost().controls(), from, true, [this](zControl* c) { return isInput(c); });
}

zControl* CControlAccess::previousInputControl(zControl* from) const
{
    return search(fieldHost().controls(), from, false, [this](zControl* c) { return isInput(c); });
}

zControl* CControlAccess::nextEntryControl(zControl* from) const
{
    return search(fieldHost().controls(), from, true, [this](zControl* c) { return isEntry(c); });
}

void CControlAccess::hookControls()
{
    for (zControl* c : fieldHost().controls()) {
        c->setKeyHook([this](kit::gui::KeyEvent& e) { return onChildKey(e); });
        c->setFocusHook([this](zControl* ctl, bool gained) { return onControlFocus(ctl, gained); });
        if (c->id() == 1)
            c->setClickHook([this](zControl* ok) { return onOkClick(ok); });
        else if (c->kind() == kit::gui::ControlKind::Button)
            c->setClickHook([this](zControl* b) { return onButtonClick(b); });
    }
}

void CControlAccess::unhookControls()
{
    for (zControl* c : fieldHost().controls()) {
        c->setKeyHook(nullptr);
        c->setFocusHook(nullptr);
        c->setClickHook(nullptr);
    }
}

int CControlAccess::onControlFocus(zControl* c, bool gained)
{
    zControl* f = fieldHost().focusedControl();
    if (gained) {
        currentControlId_ = f ? f->id() : c->id();
        return 0;
    }
    if (validationEnabled_) {
        int id = currentControlId_;
        if (!id && f)
            id = f->id();
        validateField(id);
    }
    return 0;
}

int CControlAccess::onButtonClick(zControl*)
{
    if (validationEnabled_)
        if (zControl* f = fieldHost().focusedControl())
            validateField(f->id());
    return 0;
}

int CControlAccess::onOkClick(zControl* ok)
{
    zControl* f = fieldHost().focusedControl();
    // Enter in a field moves on to the next one; a question without fields (only boxes and buttons
    // to choose) is answered by Enter with OK, its first button, wherever the focus is.
    const bool hasFields = std::any_of(fieldHost().controls().begin(), fieldHost().controls().end(),
                                       [this](zControl* c) { return c->kind() == ControlKind::Edit && isInput(c); });
    if (f == ok || !hasFields) {
        storeFields();
        return 0;   // the kit's OK follows: pictures, transfer, close
    }
    if (!f)
        return 1;
    if (zControl* n = nextEntryControl(f); n && n->qwidget())
        n->setFocus();
    return 1;
}

int CControlAccess::loadFields()
{
    validationEnabled_ = true;
    return 1;
}

int CControlAccess::validateField(int)
{
    return 1;
}

int CControlAccess::storeFields()
{
    validationEnabled_ = false;
    return 1;
}
