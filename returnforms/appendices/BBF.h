#pragma once
// BBF (form 700): the benefit value of a company car, for two cars on one page, each under the rules
// of 2007 or 2008. A car may be picked from the car-benefit table; the price basis, the parts of the
// value, the reductions for long service distance and for months without the car and the value
// rounded down to whole hundreds follow. No other form reads the page.

#include "forms/model/ReferenceTable.h"
#include "forms/model/VtForm.h"

#include <functional>

namespace bbf {
constexpr int Page = 700000;
constexpr int f(int no) { return Page * 1000 + no; }
// Car 1's fields; car 2's are 42 higher.
constexpr int Car2 = 42;
constexpr int Pick = f(1), Model = f(2), Price = f(3), Extras = f(5), ExtrasCopy = f(6), Rules2007 = f(7),
              Rules2008 = f(8), PriceBasis = f(9), BasePart = f(12), InterestPart = f(15), LowPart = f(18),
              HighPart = f(21), Before = f(24), Distance = f(26), DistanceCut = f(27), Months = f(29),
              MonthsCut = f(30), Added = f(32), AddedCopy = f(33), Deducted = f(35), DeductedCopy = f(36),
              Added120 = f(38), Added120Value = f(39), Value = f(42);
constexpr int Name = f(90), Number = f(91);

// The car-benefit table dialog with its table year (1 or 2): true with the chosen car. Installed by
// the application; empty, nothing is chosen.
std::function<bool(CarRecord& row, int yearSelector)>& carTableChooser();
} // namespace bbf

class CBBF_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int recalculate() override;
    int fieldChanged(int fieldId) override;

    // The car at offset 0 or 42: from the table, and computed.
    void pickCar(int a);
    void computeCar(int a);
    int lastModelYear() const { return modelYear_; }

private:
    // The model year of the car computed last.
    int modelYear_ = 0;
};
