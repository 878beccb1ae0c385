// INK1: the tax values of the taxpayer's properties from FR into the property-tax fields of page 1,
// when FR asks for the automatic transfer. Each property is sorted by its value year into class 1
// (the 1 % rate), class 2 (0.5 %) or left out, and by its type box into the pre-printed or the own
// column.

#include "returnforms/main/INK1.h"

#include "forms/model/FormNumbers.h"
#include "forms/model/Identifiers.h"

using ink1::p1;

namespace {

// Each member holds the id of a field on FR, not a value, so one row tells the loop where to read
// everything about one property unit. A unit is coded when the code1 or code2 field holds "1";
// value, numerator, denominator and the two sums are read for coded units alone.
struct PropertyUnit {
    int typeBox;
    int valueYear; // 0: none (always class 1)
    int taxValue;
    int code1, code2;
    int value, numerator, denominator;
    int sum1, sum2;
};

// Rows follow the member order of PropertyUnit, and the row index is also the index into the F and
// H flags. The fourth row has no value-year field, so that unit is class 1 and H[3] stays false.
constexpr PropertyUnit kUnits[4] = {
    {265000912, 265000046, 265000916, 265000802, 265000807, 265000007, 265000008, 265000009, 265000803, 265000808},
    {265000913, 265000011, 265000917, 265000812, 265000817, 265000014, 265000015, 265000016, 265000813, 265000818},
    {265000914, 265000034, 265000918, 265000822, 265000827, 265000025, 265000026, 265000032, 265000823, 265000828},
    {265000915, 0, 265000920, 265000832, 265000837, 265000163, 265000164, 265000165, 265000833, 265000838},
};
constexpr int kUnit5Box = 265000970;
constexpr int kUnit5Value = 265000990;
constexpr int kTransferBox = 265000919;

// 1 or 2 by the value year; 0 when the unit adds nothing.
int valueClass(const RWCString& year)
{
    // The comparison is textual, which orders four-digit years correctly: "1995" gives 1, "1996"
    // to "2000" give 2, and "2001" gives 0.
    if (year.isNull() || year < RWCString("1996"))
        return 1;
    return year <= RWCString("2000") ? 2 : 0;
}

} // namespace

void C1::transferPropertyTax()
{
    const int fa = firstAttachedTo(form::FR);
    const bool faOnFirstReturn = fa != 0 && isAttachedTo(ink1::FormNo, 1, form::FR, fa);
    auto anyTypeBox = [&](int fr) {
        for (const PropertyUnit& u : kUnits)
            if (isXSet(u.typeBox, fr))
                return true;
        return false;
    };
    // This unlocking comes before the BUFS test, so it also happens when a BUFS is attached.
    if (faOnFirstReturn && !isXSet(kTransferBox, fa))
        for (int no : {80, 81, 83, 84})
            setFieldEnabled(p1(no), 1);
    if (hasAttachment(ink1::FormNo, form::BUFS))
        return;

    double V = 0, W = 0, X = 0, Y = 0, P5 = 0, O5 = 0;
    // The flags tell a ticked own box with a zero amount from no ticked box at all, which the sums
    // alone cannot show.
    bool F[4] = {}, H[4] = {}, G5 = false;
    int codedUnit = -1, codedInstance = 0;
    auto clearAndGrey = [&](int no) {
        clearField(p1(no));
        setFieldEnabled(p1(no), 0);
    };
    RWCString t;
    for (int fr = firstInstance(form::FR); fr != 0; fr = nextInstance(form::FR, fr)) {
        if (!isAttachedTo(ink1::FormNo, 1, form::FR, fr) || !isXSet(kTransferBox, fr))
            continue;
        // The boxes are this FR's own: each FR says how its properties are to be reported.
        if (!anyTypeBox(fr)) {
            clearAndGrey(80);
            clearAndGrey(83);
        }
        const bool unit5Own = isXSet(kUnit5Box, fr) != 0;
        if (!unit5Own)
            clearAndGrey(89);
        // The own-column fields are emptied up front because ownAmount writes nothing for a class
        // without a flag; an old amount would otherwise stay.
        for (int no : {81, 84, 90})
            clearAndGrey(no);

        for (int k = 0; k < 4; ++k) {
            const PropertyUnit& u = kUnits[k];
            // The test for 0 is on the field id, not on the year entered, and keeps field 0 from
            // being read.
            const int cls = u.valueYear == 0 ? 1 : valueClass(getFieldText(t, u.valueYear, fr));
            if (cls == 0)
                continue;
            const double value = getFieldValue(u.taxValue, fr);
            if (!isXSet(u.typeBox, fr)) {
                (cls == 1 ? V : W) += value;
            } else if (cls == 1) {
                X += value;
                F[k] = true;
            } else {
                Y += value;
                H[k] = true;
            }
            // A unit of class 0 has already been skipped, so its codes have no effect here.
            const bool coded = getFieldText(t, u.code1, fr) == "1" || getFieldText(t, u.code2, fr) == "1";
            if (!coded)
                continue;
            // The first coded unit over all FRs supplies the share calculation below, while the
            // marks 930 and 931 follow the last coded unit among the first three rows.
            if (codedUnit < 0) {
                codedUnit = k;
                codedInstance = fr;
            }
            if (k < 3) {
                setFieldText(p1(930), cls == 1 ? "X" : "");
                setFieldText(p1(931), cls == 1 ? "" : "X");
            }
        }
        if (!unit5Own) {
            P5 += getFieldValue(kUnit5Value, fr);
        } else {
            O5 += getFieldValue(kUnit5Value, fr);
            G5 = true;
        }
    }

    if (codedUnit >= 0) {
        const PropertyUnit& u = kUnits[codedUnit];
        for (int no : {92, 130, 131})
            setFieldEnabled(p1(no), 0);
        setFieldValue(p1(130), getFieldValue(u.sum1, codedInstance) + getFieldValue(u.sum2, codedInstance));
        const double value = getFieldValue(u.value, codedInstance);
        const double numerator = getFieldValue(u.numerator, codedInstance);
        const double denominator = getFieldValue(u.denominator, codedInstance);
        // A value of 900,000 with the share 1/4 gives 225,000 in 92 and 25 in 131. With both parts
        // zero the whole value and 100 are used; a numerator without a denominator leaves both
        // fields as they are.
        if (denominator != 0.0) {
            setFieldValue(p1(92), value * numerator / denominator);
            setFieldValue(p1(131), roundHalfUp(numerator / denominator * 100.0));
        } else if (numerator == 0.0) {
            setFieldValue(p1(92), value);
            setFieldValue(p1(131), 100.0);
        }
    } else {
        for (int no : {92, 130, 131})
            setFieldEnabled(p1(no), 1);
    }

    if (firstInstance(form::FR) != 0) {
        // F and H are set only for units whose own FR had the type box ticked.
        const bool ownClass1 = V >= 0 && (F[0] || F[1] || F[2] || F[3]);
        // H[3] is left out because the fourth unit is always class 1.
        const bool ownClass2 = W >= 0 && (H[0] || H[1] || H[2]);
        auto ownAmount = [&](int no, bool flag, double amount) {
            // The old zero mark goes first, so it cannot outlive a box that is no longer ticked.
            setExplicitZeroOfInstance(p1(no), instance_, 0);
            if (!flag)
                return;
            if (amount == 0.0)
                setExplicitZeroOfInstance(p1(no), instance_, 1);
            writeCollected(p1(no), amount);
        };
        ownAmount(84, ownClass2, Y);
        if (W > 0)
            writeCollected(p1(83), W);
        ownAmount(81, ownClass1, X);
        if (V > 0)
            writeCollected(p1(80), V);
        ownAmount(90, G5, O5);
        if (P5 > 0)
            writeCollected(p1(89), P5);
    }

    // This must follow the loop, which greys these fields: 80 and 83 open again when the first FR
    // has a type box ticked, 89 when its fifth-unit box is.
    if (faOnFirstReturn && isXSet(kTransferBox, fa)) {
        if (anyTypeBox(fa)) {
            setFieldEnabled(p1(80), 1);
            setFieldEnabled(p1(83), 1);
        }
        if (isXSet(kUnit5Box, fa))
            setFieldEnabled(p1(89), 1);
    }
}
