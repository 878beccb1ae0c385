// FR page 1: the properties with the damping rule, the page's own computations and its
// recalculation.
#include "returnforms/supplementary/FR.h"

#include "core/AmountMath.h"
#include "core/NumberUtil.h"
#include "core/Settings.h"
#include "core/StringUtil.h"
#include "dialogs/DampingDialogs.h"
#include "kit/ui/Gateway.h"

#include <cstdlib>
#include <memory>

using namespace fr;

namespace {

// Takes field numbers within page 1 and compares them as full ids through p1, so fields of the
// other pages do not match.
bool isOneOf(int fieldId, std::initializer_list<int> numbers)
{
    for (int no : numbers)
        if (fieldId == p1(no))
            return true;
    return false;
}

} // namespace

// A full period is 17 characters, ÅÅÅÅMMDD-ÅÅÅÅMMDD, with the end date at offset 9. Eight-digit
// dates sort as text in date order: "20060101-20060630" gives "20060630", which is before
// "20061231", so the result is true. Other lengths count as not ended.
bool CFR::periodEndsBeforeYearEnd(const RWCString& period)
{
    if (period.length() != 17)
        return false;
    return std::string(period.data() + 9, 8) < "20061231";
}

// Wealth is measured at the end of the year, so a property given up earlier counts with 0. An
// empty period gives 1, as if it were held all year.
double CFR::periodFactor(int periodFieldId)
{
    validatePeriod(periodFieldId);
    RWCString period;
    getFieldText(period, periodFieldId);
    return !period.isNull() && periodEndsBeforeYearEnd(period) ? 0 : 1;
}

void CFR::computePropertyValues()
{
    clearFields({p1(10), p1(17), p1(33), p1(916), p1(917), p1(918)});
    for (int k = 0; k < 5; ++k) {
        const Property& p = Properties[k];
        const double numerator = getFieldValue(p.numerator), denominator = getFieldValue(p.denominator);
        if (p.wealth != 0) {
            double value = getFieldValue(p.value);
            // The first three rows may use a damped value: the unit's when its old value is
            // filled, otherwise the 2007 value when the property's own old value is filled,
            // otherwise the plain taxation value. runDamping supplies both damped values, so it
            // has to run first.
            if (k < 3) {
                if (isFieldFilled(p.unitOld))
                    value = getFieldValue(p.unitValue);
                else if (isFieldFilled(p.oldValue))
                    value = getFieldValue(p.value2007);
            }
            setFieldValue(p.wealth, positivePart(periodFactor(p.period) * mulDiv(value, numerator, denominator)));
        }
        // The tax base starts from the undamped taxation value and is scaled by the length of the
        // period, whereas the wealth value above is either counted in full or dropped.
        setFieldValue(p.taxBase, positivePart(yearsOfPeriodField(p.period, instance_, 0) *
                                              mulDiv(getFieldValue(p.value), numerator, denominator)));
    }
}

// Gathers the row's fields as inputs, lets one calculator work on them and writes its results back
// to the same row. k must stay within 0 to 3, since the fifth property has no damping fields to
// read or write.
void CFR::runDamping(int k, bool shown)
{
    const Property& p = Properties[k];
    auto v = [&](int id) { return getFieldValue(id); };
    auto textNumber = [&](int id) {
        RWCString t;
        getFieldText(t, id);
        return std::atof(t.data());
    };
    RWCString valueYear;
    // Rows without a value year have id 0 here; the text then stays empty for valueYearRate.
    if (p.valueYear)
        getFieldText(valueYear, p.valueYear);
    const SpecialFields special{p.special, p.special + 1, p.special + 2, instance_};

    SmallHouseDampingCalc::Inputs in;
    in.old = v(p.oldValue);
    in.increase = v(p.increase);
    in.terms = specialTerms(formList_, special, false);
    in.unit.old = v(p.unitOld);
    in.unit.increase = v(p.unitIncrease);
    // In the unseen run the unit's value is set to the old value plus two thirds of the increase:
    // 900000 and 300000 give 1100000. The dialog run takes the taxation value on the page instead.
    in.unit.value = shown ? v(p.value) : roundHalfUp(in.unit.old + in.unit.increase * 2 / 3);
    in.unit.land = v(p.unitLand);
    in.unit.area = v(p.unitArea);
    in.unit.permanent = textNumber(p.unitPermanent);
    in.land = v(p.land);
    in.area = v(p.area);
    in.permanent = textNumber(p.permanent) != 0;
    in.rate = valueYearRate(valueYear);

    // Shown, the dialog works on its own calculator; unseen, the calculator runs alone.
    std::unique_ptr<DDampSmahusFR> dialog;
    SmallHouseDampingCalc unseen;
    SmallHouseDampingCalc* calc = &unseen;
    if (shown) {
        dialog = std::make_unique<DDampSmahusFR>(nullptr, formList_, special);
        calc = &dialog->calc;
    }
    calc->setInputs(in);
    // Cancelling returns before the first write, so the page keeps its fields as they were.
    if (dialog && !kit::gateway().runModal(*dialog))
        return;

    // The unseen run keeps what a converted or imported return already holds.
    auto put = [&](int id, double value) {
        if (shown || isFieldEmpty(id))
            setFieldValue(id, value);
    };
    auto putText = [&](int id, const RWCString& text) {
        if (shown || isFieldEmpty(id))
            setFieldText(id, text);
    };
    const auto& unit = calc->unit;
    const DampingValues& d = calc->values;
    put(p.unitOld, unit.old);
    put(p.unitIncrease, unit.increase);
    put(p.unitLand, unit.land);
    put(p.unitArea, unit.area);
    putText(p.unitPermanent, doubleToString(unit.permanent, 0));
    // Without a unit value the result belongs to the property itself and goes to value2007; with
    // one it goes to unitValue. The other field gets 0, so that only one damped value stands for
    // the row.
    if (unit.old == 0 || unit.value == 0) {
        put(p.value, calc->resultValue(0));
        put(p.unitValue, 0);
        put(p.value2007, d.year1);
    } else {
        put(p.value, unit.value);
        put(p.unitValue, unit.result);
        put(p.value2007, 0);
    }
    put(p.oldValue, d.old);
    // When the calculator has no increase, it is derived from the two values: 1300000 new and
    // 1000000 old give 300000.
    put(p.increase, d.increase != 0 ? d.increase : d.newValue - d.old);
    put(p.land, d.land);
    put(p.area, d.area);
    putText(p.permanent, d.permanent ? "1" : "0");
}

// Damping comes before the property values, which read its results, and the totals come last
// because they build on both.
int CFR_1::recalculate()
{
    const int result = CFR::recalculate();
    writeAttachmentHead({p1(1), p1(2), p1(99), p1(899)});
    setFieldText(p1(3), getKommun());
    setTaxeringsarOrInkomstar(p1(4), 0);

    // The default is set again at each recalculation until the user has made a choice. The box is
    // ticked unless the option says otherwise, and then cleared for anyone who is neither a single
    // person nor an estate.
    if (!isUserEntered(p1(152))) {
        CSettings* settings = getSettings();
        const long noTransfer = settings ? settings->getInt(OptionNoWealthTransfer) : 0;
        setFieldText(p1(152), noTransfer != 0 ? "" : "X");
        if (!isEnsamstaende() && !isDodsbo() && !isDodsboTidigare())
            setFieldText(p1(152), "");
    }

    // The property-tax boxes belong to the first FR of the return.
    const bool later = instanceCount(FormNo) > 1 && firstInstance(FormNo) < instance_;
    setFieldsEnabled(later ? 0 : 1, {p1(912), p1(913), p1(914)});

    RWCString marker;
    getFieldText(marker, DampingDone);
    // The marker makes the unseen damping run once per form. Without it, damping fields the user
    // has emptied would be filled in again at the next recalculation.
    if (isBlank(marker)) {
        for (int k = 0; k < 4; ++k)
            runDamping(k, false);
        setFieldText(DampingDone, "1");
    }
    computePropertyValues();
    computeTotals();
    return result;
}

// Two chains run after each other: the first handles the property fields, the second the rest of
// the page. Fields 22, 23, 29 and 30 pass through both, so the percentage is checked before the
// products use it.
int CFR_1::fieldChanged(int fieldId)
{
    const int result = CFR::fieldChanged(fieldId);
    if (isOneOf(fieldId, {6, 13, 19, 162, 172})) {
        RWCString period;
        getFieldText(period, fieldId);
        if (!period.isNull() && period.length() != 17) {
            warningMessage("Felaktigt datumformat. Ange datum i formatet (ÅÅÅÅMMDD-ÅÅÅÅMMDD)", 0, kit::mb::IconStop);
            // A period of the wrong length is cleared, and the computation below then treats the
            // field as empty.
            setFieldText(fieldId, "");
        } else if (!period.isNull()) {
            validatePeriod(fieldId);
        }
        computePropertyValues();
        computeTotals();
    } else if (isOneOf(fieldId, {8, 9, 15, 16, 26, 32, 164, 165, 174, 175})) {
        validatePercent(fieldId);
        computePropertyValues();
        computeTotals();
    } else if (isOneOf(fieldId, {7, 10, 14, 17, 25, 33, 163, 173, 176})) {
        computePropertyValues();
        computeTotals();
    } else if (fieldId >= FirstDampingButton && fieldId < FirstDampingButton + 4) {
        runDamping(fieldId - FirstDampingButton, true);
        computePropertyValues();
        computeTotals();
    } else if (isOneOf(fieldId, {22, 23, 29, 30})) {
        validatePercent(fieldId);
    }

    auto v = [&](int no) { return getFieldValue(p1(no)); };
    if (isOneOf(fieldId, {21, 22, 23, 24, 28, 29, 30})) {
        // Both products are written whichever of the fields changed, so an amount typed into 24 is
        // replaced by the computed one.
        setFieldValue(p1(24), positivePart(mulDiv(v(21), v(22), v(23))));
        setFieldValue(p1(31), positivePart(mulDiv(v(28), v(29), v(30))));
        computeTotals();
    } else if (fieldId == p1(31)) {
        setFieldValue(p1(31), positivePart(mulDiv(v(28), v(29), v(30))));
        computeTotals();
    } else if (isOneOf(fieldId, {35, 36, 37, 38, 39})) {
        setFieldValue(p1(37), positivePart(v(35) - v(36)));
        // Field 39 reads 37 back, so 37 must be written first. With 500000 in 35, 200000 in 36 and
        // 50000 in 38, 37 becomes 300000 and 39 becomes 350000.
        setFieldValue(p1(39), v(37) + v(38));
        computeTotals();
    } else if (isOneOf(fieldId, {40, 41, 42, 43, 45})) {
        setFieldValue(p1(43), positivePart(v(40) - v(41) * v(42)));
        setFieldValue(p1(45), v(43));
        computeTotals();
    } else if (isOneOf(fieldId, {50, 51, 52, 53, 55})) {
        setFieldValue(p1(55), v(50) + v(51) + v(52) + v(53));
        computeTotals();
    } else if (const int no = fieldId - Page1 * 1000; no >= 71 && no <= 121 && (no - 71) % 5 == 0) {
        // The dividends sit five fields apart from 71 to 121, with the tax withheld in the field
        // after each. A dividend of 1005 gives 301.5, cut to 301.
        if (isXSet(Withhold30) && getFieldValue(fieldId) >= 100) {
            setFieldValue(fieldId + 1, floorTolerant(getFieldValue(fieldId) * 0.3));
            updateWithheldTotal1();
        }
        updateDividendTotal1();
        computeTotals();
    } else if (isOneOf(fieldId, {126, 130})) {
        updateDividendTotal1();
        computeTotals();
    } else if ((no >= 72 && no <= 122 && (no - 72) % 5 == 0) || no == 131) {
        // A withheld amount typed by the user stands; only the totals are brought up to date.
        updateWithheldTotal1();
        computeTotals();
    } else if (rowTableOf(fieldId) || no == 132) {
        computeTotals();
    }
    return result;
}
