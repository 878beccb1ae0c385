/*
 * Runs three independent calculation sheets in the same pattern: recalculation fills in the head,
 * and a field change picks the computation that the field belongs to. The computations pass
 * intermediate values through form fields, so the order of the writes matters: a later step reads
 * what an earlier one stored. Derived fields are overwritten each time, whereas a failed check in
 * method 3 only shows a message.
 */
#include "returnforms/appendices/SmallAppendices.h"

#include "core/AmountMath.h"
#include "returnforms/appendices/BBSDialogs.h"

#include <algorithm>
#include <cmath>

// ---- BDF ----

int CBDF_1::recalculate()
{
    const int result = CVtForm::recalculate();
    setFieldText(bdf::Name, getNamn());
    setFieldText(bdf::Number, getPersonOrgNummer());
    // Method 1 needs one of the boxes to choose its factor, so the variant without the part
    // becomes the default when neither is ticked.
    if (!isXSet(bdf::WithPart) && !isXSet(bdf::WithoutPart))
        setFieldText(bdf::WithoutPart, "X");
    return result;
}

int CBDF_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    const int no = fieldId - bdf::Page1 * 1000;
    if (no == 14 || no == 15) {
        // The other box must be cleared before the computation, which tests WithPart first.
        keepXExclusive(fieldId, {no == 14 ? bdf::WithoutPart : bdf::WithPart});
        computeMethod1();
    } else if ((no >= 10 && no <= 13) || no == 20 || no == 21) {
        computeMethod1();
    } else if ((no >= 30 && no <= 32) || no == 35 || no == 37 || no == 38) {
        computeMethod2();
    } else if (no >= 50 && no <= 52) {
        computeMethod3();
    }
    return result;
}

namespace {
// target := numerator × factor / divisor when the divisor is positive; otherwise the result has no
// ground and is emptied rather than left at an earlier value.
void setShare(CUxForm& f, int target, int numerator, int factor, int divisor)
{
    // A positive divisor is required: 20 * 500 / 100 gives 100, while a divisor of 0 or below
    // empties the target.
    const double d = f.getFieldValue(divisor);
    if (d > 0)
        f.setFieldValue(target, f.getFieldValue(numerator) * f.getFieldValue(factor) / d);
    else
        f.clearFields({target});
}
} // namespace

void CBDF_1::computeMethod1()
{
    using bdf::p1;
    auto v = [this](int no) { return getFieldValue(p1(no)); };
    // The typed values are copied to the calculation lines first, because both shares below read
    // the copies.
    setFieldValue(p1(17), v(11));
    setFieldValue(p1(18), v(10));
    // With neither box ticked, 016 keeps its earlier value.
    if (isXSet(bdf::WithPart))
        setFieldValue(p1(16), v(12) + v(13));
    else if (isXSet(bdf::WithoutPart))
        setFieldValue(p1(16), v(12));
    setShare(*this, p1(19), p1(18), p1(16), p1(17));
    setFieldValue(p1(22), v(20));
    setFieldValue(p1(23), v(21));
    setFieldValue(p1(24), v(19));
    // The first share, 019, goes through 024 into this second one, so a change in 010 to 013
    // carries on to 026.
    setShare(*this, p1(25), p1(24), p1(22), p1(23));
    setFieldValue(p1(26), v(25));
}

void CBDF_1::computeMethod2()
{
    using bdf::p1;
    auto v = [this](int no) { return getFieldValue(p1(no)); };
    setFieldValue(p1(42), v(30));
    setFieldValue(p1(33), v(31) - v(32));
    setFieldValue(p1(34), v(33));
    setFieldValue(p1(36), v(34) * v(35) / 100);
    // The divisor is the sum of both parts, so 038 is weighed against the whole: with 900 in 030,
    // 200 in 037 and 100 in 038, 043 becomes 900 * 100 / 300 = 300.
    setFieldValue(p1(39), v(37) + v(38));
    setFieldValue(p1(40), v(38));
    setFieldValue(p1(41), v(39));
    setShare(*this, p1(43), p1(42), p1(40), p1(41));
    setFieldValue(p1(44), v(43));
}

void CBDF_1::computeMethod3()
{
    using bdf::p1;
    setFieldValue(p1(53), getFieldValue(bdf::Method3Cost));
    setFieldValue(p1(54), getFieldValue(p1(53)));
    setFieldValue(p1(55), getFieldValue(p1(54)));
    const double price = getFieldValue(bdf::Method3Price);
    // A price of exactly a tenth passes: with a tax value of 1000000 the message comes above
    // 100000. The check of cost against price runs regardless, so one change can give both
    // messages.
    if (0.1 * getFieldValue(bdf::Method3TaxValue) < price)
        errorMessage("Metod 3 får inte användas när priset på den avyttrade delen överstiger 10% av fastighetens "
                     "totala taxeringsvärde.",
                     kit::mb::Ok, kit::mb::IconStop);
    if (price < getFieldValue(p1(54)))
        errorMessage("Omkostnadsbeloppet får inte vara större än priset på den avyttrade delen.", kit::mb::Ok,
                     kit::mb::IconStop);
}

// ---- BAAH ----

int CBAAH_1::recalculate()
{
    const int result = CVtForm::recalculate();
    setFieldText(baah::Name, getNamn());
    setFieldText(baah::Number, getPersonOrgNummer());
    setTaxeringsarOrInkomstar(baah::IncomeYear, 0);
    showAttachmentNumber(baah::AttachmentNo, baah::OwnNo);
    return result;
}

int CBAAH_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    // For the first row, loss field 015, the date is 011 and the fields 012 to 015 start the
    // computation. A typed gain or loss is thereby replaced.
    for (int loss : baah::RowLoss) {
        if (fieldId == loss - 4)
            validateDate(fieldId);
        else if (fieldId >= loss - 3 && fieldId <= loss)
            computeRow(loss);
    }
    return result;
}

void CBAAH_1::computeRow(int loss)
{
    const int gain = loss - 1;
    const double price = getFieldValue(loss - 3);
    const double cost = getFieldValue(loss - 2);
    // A negative cost adds to the gain and can give no loss: price 100 and cost -30 give gain 130.
    // Otherwise one side is held at 0, so price 100 and cost 130 give gain 0 and loss 30.
    if (cost < 0) {
        setFieldValue(gain, floorTolerant(price + std::fabs(cost)));
        setFieldValue(loss, 0);
    } else {
        setFieldValue(gain, floorTolerant(std::max(0.0, price - cost)));
        setFieldValue(loss, floorTolerant(std::max(0.0, cost - price)));
    }
    // The totals are built from all five rows anew, after the changed row has been stored.
    double gains = 0, losses = 0;
    for (int l : baah::RowLoss) {
        gains += getFieldValue(l - 1);
        losses += getFieldValue(l);
    }
    setFieldValue(baah::Gains, gains);
    setFieldValue(baah::Losses, losses);
}

// ---- BBS ----

int CBBS_1::recalculate()
{
    const int result = CVtForm::recalculate();
    setFieldText(bbs::Name, getNamn());
    setFieldText(bbs::Number, getPersonOrgNummer());
    return result;
}

int CBBS_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    const int no = fieldId - bbs::Page1 * 1000;
    if ((no >= 10 && no <= 14) || no == 30 || no == 32 || no == 54 || no == 55) {
        compute();
    } else if (fieldId >= bbs::InventoryButton && fieldId <= bbs::NonBusinessButton) {
        // The breakdown fields belong to the dialogs, so the sheet is computed again once the
        // dialog returns.
        openBbsDialog(*this, fieldId);
        compute();
    }
    return result;
}

void CBBS_1::compute()
{
    using bbs::p1;
    auto v = [this](int no) { return getFieldValue(p1(no)); };
    // Inventory and other assets are fetched before the loop because they are 015 and 016, the
    // last two terms of the asset sum.
    setFieldValue(bbs::Inventory, v(950));
    setFieldValue(bbs::OtherAssets, v(936));
    double assets = 0;
    for (int no = 10; no <= 16; ++no)
        assets += v(no);
    setFieldValue(bbs::Assets, assets);
    setFieldValue(p1(31), v(30) * 0.5);
    setFieldValue(p1(33), v(944));
    setFieldValue(bbs::Debts, v(31) + v(32) + v(33));
    setFieldValue(bbs::TaxDebt, v(925));
    // Debts above the assets give 0, not a negative base. Assets 1000, debts 300 and tax debt 100
    // give 600, and the next line makes 180 of it.
    setFieldValue(bbs::Net, std::max(0.0, v(20) - v(40) - v(50)));
    setFieldValue(bbs::NetShare, v(51) * 0.3);
    setFieldValue(bbs::NonBusiness, v(953));
    // Continuing with 20 in 053, this gives (20 + 180) * 3.5 = 700; with 6 in 054 and 12 in 055
    // the result is then 350.
    setFieldValue(bbs::Capital, (v(53) + v(52)) * 3.5);
    // A zero divisor leaves 060 as it is, like an empty one.
    if (!isFieldEmpty(p1(55)) && v(55) != 0)
        setFieldValue(bbs::Result, v(56) * v(54) / v(55));
}
