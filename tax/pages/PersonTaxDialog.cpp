/*
 * Runs the load, store and recalculate cycle that the tax dialogs share. A load takes values from
 * a calculated result page into the bound controls, and a store writes the controls back through
 * page(). Leaving a control runs check, store, recalculation and load in that order. calculated_
 * carries one calculation to the next load, which drops it; outside that span page() falls back to
 * a longer-lived accessor over the same page id. The focus and button helpers sit around this
 * cycle and rely on loaded_ to tell the opening from later loads.
 */
#include "tax/pages/PersonTaxDialog.h"

#include "core/Files.h"
#include "forms/model/VtForm.h"
#include "tax/pages/EntityTaxPage.h"
#include "tax/pages/SB.h"
#include "kit/gui/Window.h"
#include "kit/ui/Gateway.h"

namespace taxdialogs {

namespace {

constexpr int kHelpButton = 353;

int resultPageId(bool nextYear, TaxKind kind)
{
    // The form number is the kind's base, plus 2 for next year, and the factor 1000 leaves room
    // for the field part. A foundation next year gives (938 + 2) * 1000 = 940000. These ids must
    // stay equal to the ones in makeResultPage, because page() may reach the same result page by
    // either route.
    const int form = kind == TaxKind::Company ? 934 : kind == TaxKind::Foundation ? 938 : 930;
    return (form + (nextYear ? 2 : 0)) * 1000;
}

} // namespace

std::unique_ptr<CVtForm> makeResultPage(CForm2Dlist& list, bool nextYear, TaxKind kind)
{
    if (kind == TaxKind::Company) {
        if (nextYear)
            return std::make_unique<CBSNY_1>(&list, 936000, 1);
        return std::make_unique<CBS_1>(&list, 934000, 1);
    }
    if (kind == TaxKind::Foundation) {
        if (nextYear)
            return std::make_unique<CSSNY_1>(&list, 940000, 1);
        return std::make_unique<CSS_1>(&list, 938000, 1);
    }
    if (nextYear)
        return std::make_unique<CSBNY_1>(&list, 932000, 1);
    return std::make_unique<CSB_1>(&list, 930000, 1);
}

CPersonTaxDialog::CPersonTaxDialog(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear,
                                   int group, int helpContext, std::vector<Binding> bindings, TaxKind kind)
    : CDialog(owner, resourceId), bindings_(std::move(bindings)), list_(list), nextYear_(nextYear), kind_(kind),
      group_(group), helpContext_(helpContext)
{
}

CPersonTaxDialog::~CPersonTaxDialog() = default;

void CPersonTaxDialog::onCreated()
{
    CDialog::onCreated();
    onButton(kHelpButton, [this] { onHelpButton(); });
}

CVtForm& CPersonTaxDialog::page()
{
    if (calculated_)
        return *calculated_;
    // Created on first use and kept until the dialog is destroyed, since a store can run when no
    // calculated page is held.
    if (!accessor_)
        accessor_ = std::make_unique<CVtForm>(&list_, resultPageId(nextYear_, kind_), 1);
    return *accessor_;
}

void CPersonTaxDialog::recalculateResult()
{
    // The new page replaces a calculated page not yet read, so the next load sees only the latest
    // result.
    calculated_ = makeResultPage(list_, nextYear_, kind_);
    calculated_->calculate(0);
}

int CPersonTaxDialog::loadFields()
{
    const int result = CDialog::loadFields();
    // Every load shows freshly calculated values; a recalculation just made is reused.
    if (!calculated_)
        calculated_ = makeResultPage(list_, nextYear_, kind_);
    // This reference is valid only until the reset at the end of the load, so the hooks that
    // receive it must not keep it.
    CVtForm& p = *calculated_;
    beforeLoad(p);
    for (const Binding& b : bindings_) {
        if (!loads(b, p))
            continue;
        if (b.kind == BindKind::Text) {
            RWCString text;
            setField(b.control, p.getFieldText(text, fieldId(b.fieldNo)));
            continue;
        }
        // Check and radio states are held as numbers in the form and are cut to an int for the
        // control.
        const double v = p.getFieldValue(fieldId(b.fieldNo));
        if (b.kind == BindKind::Number)
            setField(b.control, v);
        else
            setField(b.control, static_cast<int>(v));
    }
    afterLoad(p);
    // Set after afterLoad, so a focusOk call made from the first afterLoad still counts as part of
    // the opening.
    loaded_ = true;
    // Dropping the page makes the next load calculate anew, and sends later stores to the
    // accessor.
    calculated_.reset();
    return result;
}

int CPersonTaxDialog::storeFields()
{
    const int result = CDialog::storeFields();
    CVtForm& p = page();
    for (const Binding& b : bindings_) {
        if (!stores(b, p))
            continue;
        if (b.kind == BindKind::Text) {
            p.setFieldText(fieldId(b.fieldNo), getXField(b.control));
            continue;
        }
        const double v = b.kind == BindKind::Number ? getField(b.control)
            : b.kind == BindKind::Check             ? getCField(b.control)
                                                    : getRField(b.control);
        p.setFieldValue(fieldId(b.fieldNo), v);
    }
    afterStore(p);
    return result;
}

int CPersonTaxDialog::validateField(int id)
{
    const int result = CDialog::validateField(id);
    // The check comes first because it may change controls that the store then writes. The
    // calculation needs the stored values, and the load shows its outcome. The steps run whatever
    // the base validation returned.
    checkControl(id);
    storeFields();
    recalculateResult();
    loadFields();
    return result;
}

int CPersonTaxDialog::onHelpButton()
{
    if (!helpContext_)
        return 0;
    kit::DesktopRequest r;
    r.kind = kit::DesktopRequest::ShowHelp;
    r.target = getProgramFolder() + "\\veltoran.chm";
    r.helpContext = helpContext_;
    kit::gateway().desktop(r);
    return 0;
}

void CPersonTaxDialog::onButton(int id, std::function<void()> handler)
{
    // An id that has no control, or whose control is not a push button, is skipped and gets no
    // handler.
    if (auto* b = dynamic_cast<kit::gui::zPushButton*>(control(id)))
        b->setClickHandler([handler = std::move(handler)](kit::gui::zPushButton*) {
            handler();
            return 0;
        });
}

void CPersonTaxDialog::enableControl(int id, bool on)
{
    if (kit::gui::zControl* c = control(id))
        c->enable(on);
}

void CPersonTaxDialog::focusOk()
{
    // Before the first load has finished the wish is only remembered here as well; setInitialFocus
    // acts on it when the dialog shows.
    if (!loaded_)
        startOnOk_ = true;
    kit::gui::zControl* ok = control(1);
    if (!ok || !ok->qwidget() || focusedControl() == ok)
        return;
    // After the opening only a focus that the load locked moves: taking it from an enabled button
    // on every load would cancel the click on Avbryt or Hjälp that left a field.
    if (kit::gui::zControl* f = focusedControl(); loaded_ && f && f->isEnabled())
        return;
    // Validation is off while the focus moves and its notifications are flushed. Otherwise the
    // move could count as leaving a field and start another store and load from within a load. The
    // previous setting is put back, not simply switched on.
    const bool was = validationEnabled();
    setValidationEnabled(false);
    ok->setFocus();
    kit::gui::flushFocusNotifications();
    setValidationEnabled(was);
}

void CPersonTaxDialog::onOpening()
{
    CDialog::onOpening();
    if (!keepResourcePosition_)
        centre();
}

void CPersonTaxDialog::setInitialFocus()
{
    // Without a usable OK button the base class chooses the starting control.
    if (kit::gui::zControl* ok = startOnOk_ ? control(1) : nullptr; ok && ok->qwidget() && ok->isEnabled())
        ok->setFocus();
    else
        CDialog::setInitialFocus();
}

bool CPersonTaxDialog::runSub(CDialog& sub)
{
    return kit::gateway().runModal(sub);
}

} // namespace taxdialogs
