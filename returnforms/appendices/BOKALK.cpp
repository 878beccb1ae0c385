/*
 * Works out the household side of the housing-cost calculation: ages and categories, monthly
 * living costs, child allowance and income sums. The adults' identity numbers on page 1 fill the
 * first two household rows, and all seven rows then drive the norm amounts on page 6 and the
 * allowance on page 3. The pages share no data but the form's fields, and they write into each
 * other's, so a change on page 1 is carried on at once to pages 2, 3 and 6. Sex and age have to be
 * in place before the living costs are computed, because those read the finished rows.
 */
#include "returnforms/appendices/BOKALK.h"

#include "core/AmountMath.h"
#include "core/DateUtil.h"
#include "core/NumberUtil.h"
#include "core/PersonNr.h"
#include "forms/model/FormSupport.h"

using namespace bokalk;

namespace {

const char* sexText(const RWCString& number)
{
    return isMale(number) ? "Man" : "Kvinna";
}

// The household row (0..6) of an age or category field of page 1; -1 for other fields.
int householdRow(int fieldId, int offset)
{
    // Rows are four fields apart. Field 42 with offset 0 is 12 from the first age field and gives
    // row 3; field 43 gives row 3 with offset 1 but -1 with offset 0.
    const int k = fieldId - p1(30 + offset);
    return k >= 0 && k % 4 == 0 && k / 4 < Rows ? k / 4 : -1;
}

} // namespace

RWCString CBOKALK::text(int fieldId) const
{
    RWCString t;
    return getFieldText(t, fieldId);
}

// ---- Household ----

RWCString householdCategoryText(CUxForm& form, int age, const RWCString& code)
{
    // The empty code is tested before the age, so a row without a category never causes a warning.
    if (code.isNull())
        return RWCString();
    if (age < 0) {
        form.warningMessage("Ålder kan ej vara mindre än 0!", kit::mb::Ok, kit::mb::IconExclamation);
        return RWCString();
    }
    // Up to and including 10 the letter is not looked at, so any code gives the same word.
    if (age <= 10)
        return "Barn";
    // 18 still gives the child's word; the adult's starts at 19.
    const bool adult = age > 18;
    // Only the first letter counts, so the words returned here can be passed in again: "Flicka" at
    // age 19 becomes "Kvinna". "Barn" does not tell the sex, so past age 10 it gives the warning
    // and an empty text.
    switch (code[0]) {
    case 'F': case 'K': case 'f': case 'k': return adult ? "Kvinna" : "Flicka";
    case 'M': case 'P': case 'm': case 'p': return adult ? "Man" : "Pojke";
    default:
        form.warningMessage("Giltiga val är :\r\n F=Flicka\r\n P=Pojke\r\n K=Kvinna\r\n M=Man", kit::mb::Ok,
                            kit::mb::IconExclamation);
        return RWCString();
    }
}

RWCString CBOKALK::categoryText(int age, const RWCString& code)
{
    return householdCategoryText(*this, age, code);
}

int CBOKALK::ageFromPersonalNumber(const RWCString& number)
{
    // The length is checked first because the month and day are read from positions 2 to 5. The 0
    // returned here cannot be told from the age of a newborn.
    if (number.length() < 6 || !isValidPersonNumber(number))
        return 0;
    if (isFieldEmpty(CalculationDate))
        setFieldText(CalculationDate, getToday());
    const double on = stringToLong(removeDateDashes(text(CalculationDate)));
    // The century as every identity number of the return takes it: a child born in 2003 is 3.
    const double born = birthYearOfIdentityNumber(number) * 10000.0 + stringToLong(number(2, 4));
    // Both dates are numbers of the form year, month, day. Born 20030520, the difference on
    // 20240519 is 209999 and the age 20; a day later it is 210000 and the age 21.
    return static_cast<int>(floorTolerant((on - born) / 10000.0));
}

// The sex text is copied as the category without the age rule of householdCategoryText, so the sex
// fields must be set before this call. A row whose number is given is locked against typing;
// without a number it is left alone.
void CBOKALK::fillAdultRows()
{
    if (isFieldFilled(Adult1Number)) {
        setFieldsEnabled(0, {ageField(0), categoryField(0)});
        setFieldValue(ageField(0), ageFromPersonalNumber(text(Adult1Number)));
        setFieldText(categoryField(0), text(Adult1Sex));
    }
    if (isFieldFilled(Adult2Number)) {
        setFieldsEnabled(0, {ageField(1), categoryField(1)});
        setFieldValue(ageField(1), ageFromPersonalNumber(text(Adult2Number)));
        setFieldText(categoryField(1), text(Adult2Sex));
    }
}

// ---- Living costs (page 6, per month) ----

void CBOKALK::computeLevnadskostnader()
{
    // Without a mark the kind is 0; it matters only to householdAmountD.
    const int kind = isXSet(p6(1)) ? 1 : isXSet(p6(2)) ? 2 : isXSet(p6(3)) ? 3 : 0;
    double s[5] = {};
    int members = 0;
    for (int k = 0; k < Rows; ++k) {
        const int age = static_cast<int>(value(ageField(k)));
        const RWCString code = text(categoryField(k));
        s[0] += personAmountA(age, code);
        s[1] += personAmountB(age, code);
        s[2] += personAmountC(age, code);
        s[3] += personAmountD(age, code);
        s[4] += personAmountE(age, code);
        // A member is counted by the category text, so an age alone does not enlarge the
        // household.
        if (!code.isNull())
            ++members;
    }
    // Fields 10 and 15 exclude each other: the one not chosen by mark 6 is set to 0, so the total
    // holds just one of the two sums.
    const bool lunchOut = isXSet(p6(6));
    setFieldValue(p6(10), lunchOut ? s[1] : 0.0);
    setFieldValue(p6(15), lunchOut ? 0.0 : s[0]);
    setFieldValue(p6(20), s[2]);
    setFieldValue(p6(25), s[3]);
    setFieldValue(p6(30), s[4]);
    setFieldValue(p6(35), householdAmountA(members));
    setFieldValue(p6(40), householdAmountB(members));
    setFieldValue(p6(45), householdAmountC(members));
    setFieldValue(p6(55), householdAmountD(members, kind));
    sumLevnadskostnader();
}

void CBOKALK::sumLevnadskostnader()
{
    // Row 050 is in neither total.
    setFieldValue(p6(170), sumFieldRange(p6(55), p6(160), 5) + sumFieldRange(p6(10), p6(45), 5));
    setFieldValue(p6(171), sumFieldRange(p6(11), p6(46), 5) + value(p6(56)) + sumFieldRange(p6(60), p6(160), 5));
}

// ---- Child allowance (page 3) ----

void CBOKALK::computeBarnbidrag()
{
    int children = 0;
    for (int k = 0; k < Rows; ++k) {
        const double age = value(ageField(k));
        // An age of 0 is taken as an empty row. The adults' rows are tested like the others.
        if (age != 0 && age < 16)
            ++children;
    }
    setFieldValue(p3(80), children * 11400.0);
    // Four children give 45600 in field 80 and 9120 here; from five on the supplement stays at
    // 11400.
    const double supplement = children <= 2 ? 0 : children == 3 ? 3048 : children == 4 ? 9120 : 11400;
    setFieldValue(p3(81), supplement);
    setFieldValue(p3(86), sumFieldRange(p3(80), p3(85), 1));
}

// ---- Page 1 ----

int CBOKALK_1::recalculate()
{
    const int result = CBOKALK::recalculate();
    const RWCString number = getPersonOrgNummer();
    // With a taxpayer number in the return these fields are locked and filled from it; without
    // one, typed values stay.
    if (!number.isNull()) {
        setFieldsEnabled(0, {p1(1), p1(2), p1(3), p1(4), p1(10), p1(11), p1(12), p1(13), p1(14)});
        setFieldText(p1(1), number);
        setFieldText(Adult1Number, number);
        setFieldText(p1(2), getNamn());
        setFieldText(p1(11), getNamn());
        setFieldText(p1(3), getGatuadress());
        setFieldText(p1(4), getPostadress());
        if (getTillhorSvKyrkan() != 0)
            setXExclusive(p1(13), {p1(14)});
        else
            setXExclusive(p1(14), {p1(13)});
        setFieldText(Adult1Sex, sexText(number));
    }
    // The order matters: the rows need Adult1Sex from above, and the living costs need the rows.
    fillAdultRows();
    computeLevnadskostnader();
    computeDriftkostnader();
    setFieldText(p3(2), text(Adult1Number));
    return result;
}

int CBOKALK_1::fieldChanged(int fieldId)
{
    const int result = CBOKALK::fieldChanged(fieldId);
    switch (fieldId) {
    case p1(1):
        // A number typed here counts only when the return has none. The call below then runs the
        // whole Adult1Number case on the copied value.
        if (getPersonOrgNummer().isNull()) {
            validatePersonalNumber(p1(1));
            setFieldText(Adult1Number, text(p1(1)));
            fieldChanged(Adult1Number);
        }
        return result;
    case p1(2): setFieldText(p1(11), text(p1(2))); return result;
    case p1(3): setFieldText(p2(23), text(p1(3))); return result;
    case p1(4): setFieldText(p2(24), text(p1(4))); return result;
    case p1(5): setXExclusive(p1(5), {p1(6)}); return result;
    case p1(6): setXExclusive(p1(6), {p1(5)}); return result;
    case p1(13): setXExclusive(p1(13), {p1(14)}); return result;
    case p1(14): setXExclusive(p1(14), {p1(13)}); return result;
    case p1(23): setXExclusive(p1(23), {p1(24)}); return result;
    case p1(24): setXExclusive(p1(24), {p1(23)}); return result;
    case Adult1Number:
        validatePersonalNumber(Adult1Number);
        if (isFieldFilled(Adult1Number))
            setFieldText(Adult1Sex, sexText(text(Adult1Number)));
        fillAdultRows();
        computeLevnadskostnader();
        setFieldText(p3(2), text(Adult1Number));
        return result;
    case Adult2Number:
        validatePersonalNumber(Adult2Number);
        if (isFieldFilled(Adult2Number)) {
            setFieldText(Adult2Sex, sexText(text(Adult2Number)));
        } else {
            // No second adult any more: the household row is given back to the user, empty.
            clearField(Adult2Sex);
            clearField(ageField(1));
            clearField(categoryField(1));
            setFieldsEnabled(1, {ageField(1), categoryField(1)});
        }
        fillAdultRows();
        computeLevnadskostnader();
        // The second row's age has been filled or emptied, which can alter the number of children.
        computeBarnbidrag();
        setFieldText(p3(4), text(Adult2Number));
        return result;
    default: break;
    }
    if (const int k = householdRow(fieldId, 0); k >= 0) {
        // A new age can change the word, as from "Pojke" to "Man" when 18 becomes 19, so the
        // category is rebuilt before the costs are computed.
        setFieldText(categoryField(k), categoryText(static_cast<int>(value(fieldId)), text(categoryField(k))));
        computeLevnadskostnader();
        computeBarnbidrag();
    } else if (const int c = householdRow(fieldId, 1); c >= 0) {
        setFieldText(fieldId, categoryText(static_cast<int>(value(ageField(c))), text(fieldId)));
        // The child allowance depends on ages alone and needs no update here.
        computeLevnadskostnader();
    }
    return result;
}

// ---- Page 3 ----

int CBOKALK_3::recalculate()
{
    const int result = CBOKALK::recalculate();
    setFieldText(p3(2), text(Adult1Number));
    setFieldText(p3(4), text(Adult2Number));
    return result;
}

int CBOKALK_3::fieldChanged(int fieldId)
{
    const int result = CBOKALK::fieldChanged(fieldId);
    const int no = fieldId - Page3 * 1000;
    // 18 is deducted only in 62 and 22 only in 70: with 200000 in field 6, 50000 in 18 and 60000
    // in 22, 62 becomes 150000 and 70 becomes 140000.
    auto sum062 = [&] { setFieldValue(p3(62), sumFields({p3(6), p3(26), p3(34)}) - sumFields({p3(18), p3(38)})); };
    auto sum070 = [&] {
        setFieldValue(p3(70), sumFields({p3(6), p3(26), p3(34), p3(42), p3(50)}) - sumFields({p3(22), p3(38), p3(54)}));
    };
    auto sum064 = [&] { setFieldValue(p3(64), sumFields({p3(8), p3(28), p3(36)}) - sumFields({p3(20), p3(40)})); };
    auto sum072 = [&] {
        setFieldValue(p3(72), sumFields({p3(8), p3(28), p3(36), p3(44), p3(52)}) - sumFields({p3(24), p3(40), p3(56)}));
    };
    // Every fourth field from 6 belongs to one column and every fourth from 8 to the other. The
    // sum fields are in the ranges, so a typed sum is replaced.
    if (no >= 6 && no <= 62 && (no - 6) % 4 == 0) {
        sum062();
        sum070();
    } else if (no == 66 || no == 70) {
        sum070();
    } else if (no >= 8 && no <= 64 && (no - 8) % 4 == 0) {
        sum064();
        sum072();
    } else if (no == 68 || no == 72) {
        sum072();
    } else if (no >= 80 && no <= 86) {
        setFieldValue(p3(86), sumFieldRange(p3(80), p3(85), 1));
    }
    return result;
}

// ---- Page 6 ----

int CBOKALK_6::fieldChanged(int fieldId)
{
    const int result = CBOKALK::fieldChanged(fieldId);
    const int no = fieldId - Page6 * 1000;
    switch (no) {
    case 1: setXExclusive(p6(1), {p6(2), p6(3)}); computeLevnadskostnader(); return result;
    case 2: setXExclusive(p6(2), {p6(1), p6(3)}); computeLevnadskostnader(); return result;
    case 3: setXExclusive(p6(3), {p6(1), p6(2)}); computeLevnadskostnader(); return result;
    case 4: setXExclusive(p6(4), {p6(5)}); return result;
    case 5: setXExclusive(p6(5), {p6(4)}); return result;
    case 6: setXExclusive(p6(6), {p6(7)}); computeLevnadskostnader(); return result;
    case 7: setXExclusive(p6(7), {p6(6)}); computeLevnadskostnader(); return result;
    case 67: case 68: case 69:
        // 12000 in field 67, 10 in 68 and 2400 in 69 give 200 + 1000 * 0.10 = 300 a month. The
        // result is a row of both totals, which are therefore summed again.
        setFieldValue(p6(70), value(p6(69)) / 12 + (value(p6(67)) / 12) * (value(p6(68)) / 100));
        sumLevnadskostnader();
        return result;
    case 171:
        setFieldValue(p6(171),
                      sumFieldRange(p6(11), p6(46), 5) + value(p6(56)) + sumFieldRange(p6(60), p6(160), 5));
        return result;
    default: break;
    }
    const bool costRow = (no >= 10 && no <= 46 && (no % 5 == 0 || no % 5 == 1)) || no == 55 || no == 56 ||
                         (no >= 60 && no <= 160 && no % 5 == 0) || no == 170;
    // Only the totals are redone, so a typed norm amount stands until computeLevnadskostnader
    // writes that field again.
    if (costRow)
        sumLevnadskostnader();
    return result;
}
