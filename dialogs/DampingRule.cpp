#include "dialogs/DampingRule.h"

#include "core/AmountMath.h"
#include "forms/model/UxForm.h"

#include <algorithm>

using namespace damping;

double* DampingValues::at(int controlId)
{
    switch (controlId) {
    case Old: return &old;
    case Increase: return &increase;
    case Year1: return &year1;
    case Year2: return &year2;
    case Year3: return &year3;
    case New: return &newValue;
    case Land: return &land;
    case Area: return &area;
    case Lowest: return &lowest;
    default: return nullptr;
    }
}

bool specialFieldsReadable(const CForm2Dlist* list, const SpecialFields& fields, bool bufhOnly)
{
    if (!list || fields.first == 0)
        return false;
    const int page = fields.first / 1000;
    const bool admitted = page == 565000 || (!bufhOnly && (page == 265000 || page == 560000));
    if (!admitted)
        return false;
    const CUxForm f(const_cast<CForm2Dlist*>(list), page, fields.instance);
    return f.formExists(page / 1000, fields.instance) != 0;
}

SpecialTerms specialTerms(const CForm2Dlist* list, const SpecialFields& fields, bool bufhOnly)
{
    if (!specialFieldsReadable(list, fields, bufhOnly))
        return {};
    const CUxForm f(const_cast<CForm2Dlist*>(list), fields.first / 1000, fields.instance);
    const double rise = f.getFieldValue(fields.second, fields.instance) - f.getFieldValue(fields.first, fields.instance);
    return {positivePart(rise), positivePart(rise * 0.5)};
}

double lowestValueUnderLandLimit(double yearValue, double land, double newValue, double area, double rate)
{
    // The land share of the total value; no total gives no land part.
    const double q = newValue != 0 ? land / newValue : 0;
    const double landPart = yearValue * q;
    const double doubledArea = 2 * area;
    double limit = 5000;
    bool any = false;
    for (double candidate : {doubledArea, landPart})
        if (candidate != 0) {
            limit = std::min(limit, candidate);
            any = true;
        }
    if (!any)
        limit = 0;
    const double taxable = rate != 0 ? limit / rate : 0;
    return roundHalfUp(yearValue - landPart + taxable);
}

// ---- 648 ----

void GeneralDampingCalc::setInputs(double old, double increase, SpecialTerms t)
{
    terms = t;
    values.old = old;
    if (increase >= 0)
        values.increase = increase;
    if (old != 0)
        values.newValue = old + increase;
    validate(Old);
}

void GeneralDampingCalc::validate(int controlId)
{
    DampingValues& v = values;
    const double rise = v.newValue - v.old;
    v.increase = rise;
    const double c = rise + terms.s;
    const double second = roundHalfUp(v.old + rise / 3 * 2 + terms.h);
    const double third = roundHalfUp(v.old + rise / 3 * 3 + terms.s);
    if (controlId != Old && controlId != New)
        return;
    if (c <= 0) {
        v.increase = v.year1 = v.year2 = v.year3 = 0;
        return;
    }
    v.year1 = roundHalfUp(v.old + rise / 3);
    v.year2 = second;
    v.year3 = third;
}

// ---- 657 ----

namespace {

// The land-value check of a control left: due when 112 was left, 110 < 112 and not yet shown.
bool landWarningDue(int controlId, const DampingValues& v, bool& warned)
{
    if (controlId != Land || !(v.newValue < v.land) || warned)
        return false;
    warned = true;
    return true;
}

} // namespace

void AgriculturalDampingCalc::setInputs(double old, double increase, double land, double area, bool permanent,
                                        double r)
{
    rate = r;
    landWarned = false;
    values.old = old;
    if (increase >= 0)
        values.increase = increase;
    if (old != 0)
        values.newValue = old + increase;
    values.land = land;
    values.area = area;
    values.permanent = permanent;
    validate(Old);
}

bool AgriculturalDampingCalc::validate(int controlId)
{
    DampingValues& v = values;
    const double rise = v.newValue - v.old;
    v.increase = rise;
    if (controlId != Old && controlId != New && controlId != Land && controlId != Area)
        return false;
    const bool warn = landWarningDue(controlId, v, landWarned);
    if (rise <= 0) {
        v.increase = 0;
        v.year1 = v.year2 = v.year3 = v.newValue;
    } else {
        v.year1 = roundHalfUp(v.old + rise / 3);
        v.year2 = v.year3 = roundHalfUp(v.old + rise / 3 * 2);
    }
    v.lowest = lowestValueUnderLandLimit(v.year2, v.land, v.newValue, v.area, rate);
    return warn;
}

double AgriculturalDampingCalc::resultValue() const
{
    const double value = values.increase > 0 ? values.year2 : values.newValue;
    return values.lowest != 0 ? std::min(value, values.lowest) : value;
}

// ---- 658 ----

void SmallHouseDampingCalc::setInputs(const Inputs& in)
{
    unit = in.unit;
    rate = in.rate;
    landWarned = false;
    if (unit.old != 0)
        return;
    terms = in.terms;
    values.old = in.old;
    if (in.increase >= 0)
        values.increase = in.increase;
    if (in.old != 0)
        values.newValue = in.old + in.increase;
    values.land = in.land;
    values.area = in.area;
    values.permanent = in.permanent;
    validate(Old);
}

bool SmallHouseDampingCalc::validate(int controlId)
{
    if (unit.old != 0 || unit.increase != 0 || unit.land != 0 || unit.area != 0)
        return false;
    DampingValues& v = values;
    const double rise = v.newValue - v.old;
    v.increase = rise;
    const double c = rise + terms.s;
    if (controlId != Old && controlId != New && controlId != Land && controlId != Area)
        return false;
    const bool warn = landWarningDue(controlId, v, landWarned);
    if (c <= 0) {
        v.increase = 0;
        v.year1 = v.year2 = v.year3 = v.newValue;
    } else {
        // The three years show one value: a third of the rise, not a third, two thirds and all of it.
        v.year1 = v.year2 = v.year3 = roundHalfUp(v.old + rise / 3);
    }
    if ((v.newValue != 0 && v.land != 0) || v.area != 0)
        v.lowest = lowestValueUnderLandLimit(v.year1, v.land, v.newValue, v.area, rate);
    return warn;
}

double SmallHouseDampingCalc::resultValue(int which) const
{
    const double value = which == 1 ? values.year3 : values.year1;
    return values.lowest != 0 ? std::min(value, values.lowest) : value;
}

void SmallHouseDampingCalc::takeAgriculturalUnit(const AgriculturalDampingCalc& c)
{
    unit.old = c.values.old;
    unit.increase = c.values.newValue - c.values.old;
    unit.result = c.resultValue();
    unit.land = c.values.land;
    unit.area = c.values.area;
    unit.permanent = c.values.permanent ? 1 : 0;
    unit.secondYear = c.values.year2;
    unit.value = c.values.year2;
}

// ---- 655 ----

void SpecialDampingCalc::validate(int controlId)
{
    if (controlId != Old && controlId != Increase && controlId != Year1)
        return;
    if (values.increase > 0)
        values.year2 = values.increase - values.old;
}

void SpecialDampingCalc::load(const CForm2Dlist* list, const SpecialFields& fields)
{
    if (specialFieldsReadable(list, fields, false)) {
        const CUxForm f(const_cast<CForm2Dlist*>(list), fields.first / 1000, fields.instance);
        values.old = f.getFieldValue(fields.first, fields.instance);
        values.increase = f.getFieldValue(fields.second, fields.instance);
        values.year1 = f.getFieldValue(fields.third, fields.instance);
    }
    validate(Old);
}

void SpecialDampingCalc::store(CForm2Dlist* list, const SpecialFields& fields) const
{
    if (!specialFieldsReadable(list, fields, false))
        return;
    CUxForm f(list, fields.first / 1000, fields.instance);
    f.setFieldValue(fields.first, values.old, fields.instance);
    f.setFieldValue(fields.second, values.increase, fields.instance);
    f.setFieldValue(fields.third, values.year1, fields.instance);
}

double valueYearRate(const RWCString& valueYear)
{
    if (valueYear.isNull() || valueYear.length() == 0 || std::string(valueYear.data()) < "1996")
        return 0.01;
    if (std::string(valueYear.data()) <= "2000")
        return 0.005;
    return 0;
}
