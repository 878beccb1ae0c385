/*
 * Values two cars on one page by running the same code twice with a field offset, 0 or 42. A
 * changed input recomputes the car it belongs to; a full recalculation first gives each car a rule
 * year and then computes both. Each step of the computation stores its figure in a field that
 * later steps read back, so the order of the steps matters.
 */
#include "returnforms/appendices/BBF.h"

#include "core/AmountMath.h"
#include "core/NumberUtil.h"
#include "core/StringUtil.h"

using namespace bbf;

// The function-local static is built at the first call, so a chooser can be installed from any
// start-up code, whatever the order of initialisation.
std::function<bool(CarRecord& row, int yearSelector)>& bbf::carTableChooser()
{
    static std::function<bool(CarRecord&, int)> chooser;
    return chooser;
}

int CBBF_1::recalculate()
{
    const int result = CVtForm::recalculate();
    setFieldText(Name, getNamn());
    setFieldText(Number, getPersonOrgNummer());
    for (int a : {0, Car2}) {
        // computeCar falls back on the 2007 figures when the 2008 box is empty; ticking the 2007
        // box makes the page show that.
        if (isFieldEmpty(Rules2007 + a) && isFieldEmpty(Rules2008 + a)) {
            setFieldText(Rules2007 + a, "X");
            keepXExclusive(Rules2007 + a, {Rules2008 + a});
        }
    }
    computeCar(0);
    computeCar(Car2);
    return result;
}

int CBBF_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    for (int a : {0, Car2}) {
        if (fieldId == Pick + a) {
            // Keeps a recalculation from opening the table dialog; the figures are computed either
            // way.
            if (!isRecalculating())
                pickCar(a);
            computeCar(a);
        } else if (fieldId == Rules2007 + a || fieldId == Rules2008 + a) {
            keepXExclusive(fieldId, {fieldId == Rules2007 + a ? Rules2008 + a : Rules2007 + a});
            computeCar(a);
        } else {
            for (int input : {Price, Extras, Distance, Months, Added, Deducted, Added120})
                if (fieldId == input + a)
                    computeCar(a);
        }
    }
    return result;
}

void CBBF_1::pickCar(int a)
{
    const int yearSelector = isXSet(Rules2008 + a) ? 2 : 1;
    CarRecord car;
    const auto& choose = carTableChooser();
    // With no chooser installed, or nothing chosen, the model and price stay as they were.
    if (!choose || !choose(car, yearSelector))
        return;
    const RWCString model = car.field(CarRecord::bilmodellOffset, 102);
    const RWCString year = car.field(CarRecord::arOffset, 4);
    // The year must come last: computeCar reads the model year from the end of this text.
    setFieldText(Model + a, fitWidth(model, 50) + " " + year);
    setFieldValue(Price + a, stringToDouble(removeSpaces(car.field(CarRecord::nyprisOffset, CarRecord::nyprisWidth))));
}

void CBBF_1::computeCar(int a)
{
    const bool rules2008 = isXSet(Rules2008 + a) != 0;
    const int ruleYear = rules2008 ? 2008 : 2007;
    const double b = rules2008 ? 40300 : 39700;
    const double rate = rules2008 ? 0.0354 : 0.0326;

    // 1. The model year from the end of the car's text.
    RWCString car;
    getFieldText(car, Model + a);
    const std::size_t n = car.length();
    // The last five characters are the space and the four digits of the year that pickCar
    // appended; a shorter text is read whole.
    modelYear_ = static_cast<int>(stringToLong(removeSpaces(n > 5 ? car(n - 5, 5) : car)));

    // 2. and 3. The price basis; an old car is valued at four price base amounts at least.
    setFieldValue(ExtrasCopy + a, getFieldValue(Extras + a));
    // A price of zero leaves the price basis alone, so the amount already in that field is used
    // below.
    if (getFieldValue(Price + a) != 0) {
        double p = getFieldValue(Price + a) + getFieldValue(ExtrasCopy + a);
        // Under the 2007 rules the floor is 4 * 39,700 = 158,800: a car of model year 2001 priced
        // at 120,000 is raised to it, one of 2002 is not.
        if (4 * b > p && modelYear_ < ruleYear - 5)
            p = 4 * b;
        setFieldValue(PriceBasis + a, p);
    }
    // 4. and 5.
    setFieldValue(BasePart + a, 0.3 * b);
    const double p = getFieldValue(PriceBasis + a);
    // Without a price basis the results are emptied, so none remain from an earlier computation;
    // BasePart, set just above, stays.
    if (p <= 0) {
        for (int id : {InterestPart, LowPart, HighPart, Before, DistanceCut, MonthsCut, AddedCopy, DeductedCopy,
                       Added120Value, Value})
            clearField(id + a);
        return;
    }
    // 6. to 8. The parts and the value before the reductions.
    setFieldValue(InterestPart + a, p * rate * 0.75);
    // Only the part above 7.5 base amounts counts at 20 per cent. Under the 2007 rules the limit
    // is 297,750, so a basis of 400,000 gives 26,797.50 and 20,450.
    if (p > 7.5 * b) {
        setFieldValue(LowPart + a, 7.5 * b * 0.09);
        setFieldValue(HighPart + a, (p - 7.5 * b) * 0.2);
    } else {
        setFieldValue(LowPart + a, p * 0.09);
        clearField(HighPart + a);
    }
    const double before = floorToMultiple(100, getFieldValue(BasePart + a) + getFieldValue(InterestPart + a) +
                                                   getFieldValue(LowPart + a) + getFieldValue(HighPart + a));
    setFieldValue(Before + a, before);
    // 9. and 10. The reductions.
    if (getFieldValue(Distance + a) >= 3000)
        setFieldValue(DistanceCut + a, before * 0.25);
    else
        clearField(DistanceCut + a);
    // Emptied first, so that zero months or a full year leave no old cut behind.
    clearField(MonthsCut + a);
    const double months = getFieldValue(Months + a);
    if (months > 0 && months < 12) {
        const double cut = getFieldValue(DistanceCut + a);
        const double base = roundHalfUp(cut == 0 ? before : before - cut);
        // Taken on what the distance cut leaves: 40,000 less a quarter is 30,000, and 9 months
        // then give a cut of 30,000 * 3 / 12 = 7,500.
        setFieldValue(MonthsCut + a, base * (12 - months) / 12);
    }
    // 11. and 12. The amounts added and deducted, and the value.
    setFieldValue(AddedCopy + a, getFieldValue(Added + a));
    setFieldValue(DeductedCopy + a, getFieldValue(Deducted + a));
    setFieldValue(Added120Value + a, getFieldValue(Added120 + a) * 1.2);
    setFieldValue(Value + a, floorToMultiple(100, before - getFieldValue(DistanceCut + a) -
                                                      getFieldValue(MonthsCut + a) + getFieldValue(AddedCopy + a) -
                                                      getFieldValue(DeductedCopy + a) +
                                                      getFieldValue(Added120Value + a)));
}
