// The tax figure in the status line: after each changed amount, this year's tax of the return; and
// the chart of two of the calculation's figures.

#include "forms/model/VtForm.h"

#include "core/Settings.h"
#include "forms/model/FormNumbers.h"
#include "kit/win/Registry.h"

#include <cmath>
#include <cstdint>

namespace {

// The status line's item for the tax figure.
constexpr int kTaxItem = 100;

constexpr const char* kShowKey = "skatteberakning\\visaSynligSB";
constexpr const char* kFieldKey = "skatteberakning\\fokusFaltNo";
constexpr const char* kValueKey = "skatteberakning\\fokusFaltNoNoVarde";
// The last figure, signed: a refund positive, tax to pay negative.
constexpr const char* kTaxKey = "skatteberakning\\lokalskatt";

// Toward zero, kept within the settings' integers.
int wholeKronor(double v)
{
    const double t = std::trunc(v);
    if (!(t > INT32_MIN))
        return INT32_MIN;
    return t < INT32_MAX ? static_cast<int>(t) : INT32_MAX;
}

// Each main form's calculation and the data form its result lands in; other returns count no tax.
struct Calculation {
    int mainForm;
    int dataForm;
    std::function<bool(CForm2Dlist&)> VtFormServices::*run;
};
const Calculation kCalculations[] = {
    {form::INK1, form::SBCU, &VtFormServices::recalculatePersonTax},
    {form::INK2, form::BSCU, &VtFormServices::recalculateCompanyTax},
    {form::INK3, form::SSCU, &VtFormServices::recalculateFoundationTax},
};

// The display is on when its setting is missing, 0 or 1.
bool displayOn(CSettings* settings)
{
    const long show = settings ? settings->getInt(kShowKey) : 0;
    return show == 0 || show == 1;
}

} // namespace

int CVtForm::fieldFocusChanged(int fieldId, int otherFieldId, int gained)
{
    const int result = CUxForm::fieldFocusChanged(fieldId, otherFieldId, gained);
    CSettings* settings = getSettings();
    if (displayOn(settings))
        showTaxInStatusLine(fieldId, gained);
    else if (MainWindowIface* w = getMainWindow())
        w->setStatusItemText(kTaxItem, RWCString());
    return result;
}

void CVtForm::showTaxInStatusLine(int fieldId, int gained)
{
    CSettings* settings = getSettings();
    MainWindowIface* w = getMainWindow();
    if (!settings || !w)
        return;
    const FormWindowView* view = w->getActiveFormWindow();
    const int instance = view ? view->getInstance() : ownInstance(0);
    if (!isNumericField(fieldId, instance) || isFormWithoutTaxDisplay(fieldId))
        return;
    const int value = wholeKronor(getFieldValue(fieldId, instance));
    if (settings->getInt(kFieldKey) == fieldId && settings->getInt(kValueKey) == value)
        return;
    // The figure is computed when the focus leaves the field.
    if (gained & 0xFF)
        return;

    // The main window's chain and the calculation read the same settings many times over.
    const kit::RegistryReadScope settingsRead;
    bool toPay = false;
    const int t = currentTax(*w, toPay);
    // The three settings of the figure go to the store in one transaction: one disk sync per edit.
    const kit::RegistryBatch batch;
    settings->setInt(kFieldKey, fieldId);
    settings->setInt(kValueKey, value);

    const long last = settings->getInt(kTaxKey);
    const long long change = toPay ? static_cast<long long>(last) + t : static_cast<long long>(last) - t;
    if (change != 0 && t >= 0) {
        const RWCString text = RWCString(toPay ? "Skatt att betala " : "Skatt att återfå ") + std::to_string(t).c_str()
            + " kr. Förändring av skatten: " + std::to_string(change).c_str() + " kr.";
        if (text.length() < 200)
            w->setStatusItemText(kTaxItem, text);
    }
    settings->setInt(kTaxKey, toPay ? -t : t);
}

void CVtForm::storeTaxFigure()
{
    CSettings* settings = getSettings();
    MainWindowIface* w = getMainWindow();
    if (!settings || !w || !displayOn(settings))
        return;
    // A return without its calculation's data form counts no tax: nothing is brought up to date
    // for it (a new return's refresh would make forms of its own).
    const int mainForm = getMainFormNo();
    bool calculated = false;
    for (const Calculation& c : kCalculations)
        calculated = calculated || (c.mainForm == mainForm && formExists(c.dataForm, 1));
    const kit::RegistryReadScope settingsRead;
    bool toPay = false;
    const int t = calculated ? currentTax(*w, toPay) : 0;
    settings->setInt(kTaxKey, toPay ? -t : t);
}

int CVtForm::currentTax(MainWindowIface& w, bool& toPay)
{
    w.onMainFormChanged();
    double tax = 0;
    toPay = false;
    const int mainForm = getMainFormNo();
    for (const Calculation& c : kCalculations) {
        if (c.mainForm != mainForm || !formExists(c.dataForm, 1) || !formList_)
            continue;
        const auto& calculate = vtFormServices().*c.run;
        if (calculate && calculate(*formList_)) {
            tax = getFieldValue(c.dataForm * 1000000 + 5022, 1);
            toPay = getFieldValue(c.dataForm * 1000000 + 5026, 1) == 1;
        }
    }
    return wholeKronor(tax);
}

void CVtForm::showTaxChart(const RWCString& title, const RWCString& label1, double value1, const RWCString& label2,
                           double value2)
{
    if (!vtFormServices().showTaxChart)
        return;
    vtFormServices().showTaxChart(TaxChart{title, getNamn(), label1, value1, label2, value2}, getSettings());
}
