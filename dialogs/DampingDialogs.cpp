#include "dialogs/DampingDialogs.h"

#include "core/Files.h"
#include "kit/gui/Window.h"
#include "kit/ui/Gateway.h"

using namespace damping;

namespace {
constexpr int kHelpButton = 141;
constexpr int kSpecialButton = 194;
constexpr int kUnitButton = 193;
constexpr int kYearLabels[] = {2010, 2011, 2012};
} // namespace

DDampBase::DDampBase(kit::gui::Window* owner, int resourceId, DampingValues& values, int helpTopic)
    : CDialog(owner, resourceId), values_(values), helpTopic_(helpTopic)
{
}

std::vector<int> DDampBase::inputControls() const
{
    return {Old, New, Increase, Year1, Year2, Year3, Land, Area, Lowest};
}

int DDampBase::loadFields()
{
    CDialog::loadFields();
    for (int k = 0; k < 3; ++k)
        if (!yearLabels_[k].isNull() && control(kYearLabels[k]))
            setField(kYearLabels[k], yearLabels_[k]);
    for (int id : inputControls())
        if (double* v = values_.at(id); v && control(id))
            setField(id, *v);
    if (control(Permanent))
        setField(Permanent, values_.permanent);
    return 1;
}

int DDampBase::storeFields()
{
    for (int id : inputControls())
        if (double* v = values_.at(id); v && control(id))
            *v = getField(id);
    if (control(Permanent))
        values_.permanent = getCField(Permanent) != 0;
    return CDialog::storeFields();
}

int DDampBase::validateField(int id)
{
    const int result = CDialog::validateField(id);
    if (id == kHelpButton) {
        showHelp();
        return result;
    }
    if (id == kSpecialButton || id == kUnitButton) {
        onButton(id);
        loadFields();
        return result;
    }
    for (int c : inputControls())
        if (double* v = values_.at(c); v && control(c))
            *v = getField(c);
    if (control(Permanent))
        values_.permanent = getCField(Permanent) != 0;
    const bool warn = recompute(id);
    loadFields();
    if (warn)
        warnLandValue();
    return result;
}

void DDampBase::warnLandValue()
{
    CSound("ding.wav", 1).play();
    showMessage("Du kan inte fylla i ett större markvärde än vad det totala taxeringsvärdet är.", 0,
                kit::mb::IconInformation);
}

void DDampBase::showHelp()
{
    if (!helpTopic_)
        return;
    kit::DesktopRequest r;
    r.kind = kit::DesktopRequest::ShowHelp;
    r.target = getProgramFolder() + "\\veltoran.chm";
    r.helpContext = helpTopic_;
    kit::gateway().desktop(r);
}

// ---- 657 ----

DDampLBE::DDampLBE(kit::gui::Window* owner) : DDampBase(owner, 657, calc.values, 0)
{
    setYearLabels({"Värde till tax.år 2006 :", "Värde till tax.år 2007 :", "Värde till tax.år 2008 :"});
}

// ---- 655 ----

DDampSarskild::DDampSarskild(kit::gui::Window* owner, CForm2Dlist* list, SpecialFields fields)
    : DDampBase(owner, 655, calc.values, 2500), list_(list), fields_(fields)
{
    calc.load(list_, fields_);
}

std::vector<int> DDampSarskild::inputControls() const
{
    return {Old, Increase, Year1, Year2};
}

int DDampSarskild::storeFields()
{
    const int result = DDampBase::storeFields();
    calc.store(list_, fields_);
    return result;
}

// ---- 648 ----

DDampningsregeln::DDampningsregeln(kit::gui::Window* owner, CForm2Dlist* list, SpecialFields fields)
    : DDampBase(owner, 648, calc.values, 2400), list_(list), fields_(fields)
{
    calc.terms = specialTerms(list_, fields_, true);
    setYearLabels({"Värde till tax.år 2005 :", "Värde till tax.år 2006 :", "Värde till tax.år 2007 :"});
}

void DDampningsregeln::onCreated()
{
    DDampBase::onCreated();
    // This dialog never offers the agricultural unit.
    if (kit::gui::zControl* c = control(kUnitButton)) {
        c->enable(false);
        c->hide();
    }
}

void DDampningsregeln::onButton(int id)
{
    if (id != kSpecialButton)
        return;
    DDampSarskild special(this, list_, fields_);
    special.setYearLabels({"Taxeringsvärde vid allmän taxering 2005", "Taxeringsvärde vid allmän taxering 2006",
                           "Taxeringsvärde vid särskild taxering 2007"});
    if (kit::gateway().runModal(special)) {
        calc.terms = specialTerms(list_, fields_, true);
        calc.validate(Old);
    }
}

// ---- 658 ----

DDampSmahusFR::DDampSmahusFR(kit::gui::Window* owner, CForm2Dlist* list, SpecialFields fields)
    : DDampBase(owner, 658, calc.values, 2400), list_(list), fields_(fields)
{
}

void DDampSmahusFR::onButton(int id)
{
    if (id == kSpecialButton) {
        DDampSarskild special(this, list_, fields_);
        if (kit::gateway().runModal(special)) {
            calc.terms = specialTerms(list_, fields_, false);
            calc.validate(Old);
        }
    } else if (id == kUnitButton) {
        DDampLBE unit(this);
        const auto& u = calc.unit;
        unit.calc.setInputs(u.old, u.increase, u.land, u.area, u.permanent != 0, calc.rate);
        if (kit::gateway().runModal(unit))
            calc.takeAgriculturalUnit(unit.calc);
    }
}
