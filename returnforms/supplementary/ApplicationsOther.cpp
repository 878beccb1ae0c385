// 4514, 4805 and 4813: the reduction for storm-felled timber, the simplified tax return and the
// payment block or additional debit.

#include "returnforms/supplementary/Applications.h"

#include "core/AmountMath.h"
#include "core/PersonNr.h"
#include "kit/ui/Gateway.h"
#include "returnforms/main/BAS.h"

#include <vector>

namespace {

// One table serves both the choice list and the rate lookup, so the texts offered are the texts
// that countyRate recognises.
struct CountyRate {
    const char* county;
    double rate;
};

// The choice list of 4514's county, in its order, with each county's rate.
constexpr CountyRate kCounties[] = {
    {"Skåne län", 7.4},      {"Blekinge län", 7.1}, {"Kronobergs län", 5.7},       {"Kalmar län", 5.1},
    {"Jönköpings län", 5.3}, {"Hallands län", 6.8}, {"Västra Götalands län", 5.8}, {"Östergötlands län", 5.4},
};

constexpr const char* kShareAbove100 = "Ägarandel kan inte överstiga 100%";

// The rates of 4805's three birth-year groups.
constexpr double kRateFrom1942 = 0.2992, kRate1938To1941 = 0.1021, kRateUpTo1937 = 0.2426;

// Puts 19 before the first two characters, so "450612" gives "1945". A text too short for two
// characters is used whole.
RWCString birthYear(const RWCString& number)
{
    return number.length() < 2 ? RWCString("19") + number : RWCString("19") + number(0, 2);
}

} // namespace

double app4514::countyRate(const RWCString& county)
{
    // The match is on the exact text. Any other text, an empty one included, gives 0, and the
    // reduction then becomes 0 as well.
    for (const CountyRate& c : kCounties)
        if (county == c.county)
            return c.rate;
    return 0;
}

// ---------------------------------------------------------------- 4514

int C4514_1::fillChoiceList(int fieldId, RWCStringDlist* list)
{
    const int result = CVtForm::fillChoiceList(fieldId, list);
    if (fieldId == app4514::County)
        for (const CountyRate& c : kCounties)
            appendChoiceItem(list, c.county);
    return result;
}

int C4514_1::fieldChanged(int fieldId)
{
    using app4514::f;
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId == f(1) || fieldId == f(11)) {
        validatePersonalNumber(fieldId);
    } else if (fieldId == f(2) || fieldId == f(3) || fieldId == f(12) || fieldId == f(13)) {
        // A share counts when both its fields are filled and its total is above 0.
        auto complete = [this](int parts, int total) {
            // The demand that the total is above 0 also guards the division in share, which is
            // called only after complete has held for the same pair.
            return !isFieldEmpty(parts) && !isFieldEmpty(total) && getFieldValue(total) > 0;
        };
        auto share = [this](int parts, int total) { return getFieldValue(parts) / getFieldValue(total); };
        const bool first = complete(f(2), f(3)), second = complete(f(12), f(13));
        // Either share may exceed the whole by itself, or the two may do so together: 1/2 and 2/3
        // are each allowed but add up to about 1.17. Exactly 1 passes. The message leaves the
        // typed values in place.
        const bool tooMuch = (first && share(f(2), f(3)) > 1) || (second && share(f(12), f(13)) > 1) ||
                             (first && second && share(f(2), f(3)) + share(f(12), f(13)) > 1);
        if (tooMuch)
            errorMessage(kShareAbove100, kit::mb::Ok, kit::mb::IconStop);
    } else if (fieldId == app4514::County || fieldId == app4514::Volume) {
        RWCString county;
        getFieldText(county, app4514::County);
        const double rate = app4514::countyRate(county);
        setFieldValue(app4514::Rate, rate);
        // The amount is floored before the factor 0.84 is applied, so the result may have
        // decimals: 101 at 5.3 is 535.3, floored to 535, which gives 449.4.
        setFieldValue(app4514::Reduction, floorTolerant(getFieldValue(app4514::Volume) * rate) * 0.84);
    }
    return result;
}

namespace {

// Shared by the popup menu and hasFieldAction, so that the fields announcing an action are the
// ones that show the command menu.
bool isBasicDataField(int fieldId)
{
    using app4514::f;
    return fieldId == f(1) || fieldId == f(4) || fieldId == f(5) || fieldId == f(6);
}

} // namespace

int C4514_1::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (isBasicDataField(fieldId)) {
        showFieldCommandMenu(fieldId, point);
        return 1;
    }
    return CVtForm::fieldPopupMenu(fieldId, point);
}

int C4514_1::hasFieldAction(int fieldId)
{
    return isBasicDataField(fieldId) ? 1 : CVtForm::hasFieldAction(fieldId);
}

// ---------------------------------------------------------------- 4805

int C4805_1::recalculate()
{
    using app4805::f;
    const int result = CVtForm::recalculate();
    setFieldText(f(5), getPersonOrgNummer());
    setFieldText(f(6), getNamn());
    const RWCString co = getCo();
    // A care-of name goes before the street address, separated by a comma; without one the street
    // stands alone.
    setFieldText(f(20), co.isNull() ? getGatuadress() : co + ", " + getGatuadress());
    setFieldText(f(21), getPostadress());
    computeContributions();
    return result;
}

int C4805_1::fieldChanged(int fieldId)
{
    using app4805::f;
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId == f(15)) {
        // The number decides which birth-year group applies, so a change of it has to redo the
        // contributions and not just be checked.
        validatePersonalNumber(fieldId);
        computeContributions();
    } else if (fieldId == f(28) || fieldId == f(29) || fieldId == f(30) || fieldId == f(35) || fieldId == f(43)) {
        computeContributions();
    }
    return result;
}

bool C4805_1::isBornFrom1942(const RWCString& number)
{
    // Fewer than three characters count as this group, so an empty field 15 uses the rate from
    // 1942. Otherwise the years are compared as text, which works because they have four digits:
    // "45" gives "1945", which is not below "1942".
    return number.length() < 3 || birthYear(number) >= RWCString("1942");
}

bool C4805_1::isBorn1938To1941(const RWCString& number)
{
    // What is left between the two limits is 1938 to 1941.
    return !isBornFrom1942(number) && birthYear(number) > RWCString("1937");
}

bool C4805_1::isBornUpTo1937(const RWCString& number)
{
    // A plus sign in the number settles the group without looking at the year digits.
    if (number.contains("+"))
        return true;
    const RWCString year = isCentury20(number) ? RWCString("20") + number(0, 2) : birthYear(number);
    return year <= RWCString("1937");
}

void C4805_1::computeContributions()
{
    using app4805::f;
    // All three contributions are cleared first, so that when the number moves to another group
    // the old group's amount does not linger in the total.
    for (int no : {40, 41, 42})
        setFieldValue(f(no), 0);
    RWCString number;
    getFieldText(number, f(15));
    // At most one group gets an amount, each from its own base field and rate: with a number
    // starting "50" and 10001 in field 28, field 40 becomes 2992, the floor of 2992.2992.
    if (isBornFrom1942(number))
        setFieldValue(f(40), floorTolerant(getFieldValue(f(28)) * kRateFrom1942));
    else if (isBorn1938To1941(number))
        setFieldValue(f(41), floorTolerant(getFieldValue(f(29)) * kRate1938To1941));
    else if (isBornUpTo1937(number))
        setFieldValue(f(42), floorTolerant(getFieldValue(f(30)) * kRateUpTo1937));
    // Field 43 is not computed here but is added to the total, which is why a change of it also
    // leads to this method.
    setFieldValue(f(44), sumFields({f(40), f(41), f(42), f(43)}));
}

// ---------------------------------------------------------------- 4813

int C4813_1::recalculate()
{
    using app4813::f;
    const int result = CVtForm::recalculate();
    setFieldText(f(5), getNamn());
    setFieldText(f(6), getPersonOrgNummer());
    return result;
}

int C4813_1::fieldChanged(int fieldId)
{
    using app4813::f;
    const int result = CVtForm::fieldChanged(fieldId);
    constexpr int choices[] = {11, 13, 15, 17};
    // At most one box can match; for any other field the loop ends without effect. The other three
    // boxes are gathered for the exclusive tick, and 12 and 16 are cleared whichever box was
    // changed.
    for (int no : choices) {
        if (fieldId != f(no))
            continue;
        std::vector<int> others;
        for (int other : choices)
            if (other != no)
                others.push_back(f(other));
        setXExclusive(fieldId, others);
        clearField(f(12));
        clearField(f(16));
        break;
    }
    return result;
}
