/*
 * Fills, computes and checks form 4314 and its attachment 4315. In each class recalculate writes
 * what the program can derive, while fieldChanged reacts to the edited field; both run the CVtForm
 * method first. Amounts flow upwards: 4315 works out its Result field, and page 1 of 4314 sums
 * those Results, unless BN or BNM sheets are attached to it, in which case it sums fields of
 * theirs. Page 2 reads field 901, so it depends on page 1 having written it. In the other
 * direction, 4315 reads boxes 20 and 21 of the first 4314 to choose its rate.
 */
#include "returnforms/supplementary/PreliminaryForms.h"

#include "core/AmountMath.h"
#include "core/NumberUtil.h"
#include "core/PersonNr.h"

#include <algorithm>
#include <cmath>
#include <span>

using prelim4314::f;
using prelim4314::g;

namespace {

constexpr int k4314 = prelim4314::FormNo;
constexpr int k4315 = prelim4315::FormNo;

// The fields the worksheets fill: greyed while one is attached.
constexpr int kBnSums[] = {f(17), f(18), f(20), f(21), f(22), f(25), f(26)};
// Fields 23 and 24 get amounts from BNM sheets alone, so with only BN attached they are neither
// greyed nor overwritten.
constexpr int kBnmSums[] = {f(17), f(18), f(20), f(21), f(22), f(23), f(24), f(25), f(26)};

} // namespace

// ---- 4314 page 1 ----

int C4314_1::recalculate()
{
    const int result = CVtForm::recalculate();
    // A typed year is kept. The mark is cleared after the program's own write, so that the next
    // recalculation still treats the year as automatic.
    if (!isUserEntered(f(1))) {
        setTaxeringsarOrInkomstar(f(1), 1);
        setUserEntered(f(1), 0);
    }
    const TaxpayerIdentity who = readTaxpayerIdentity(*this);
    setFieldText(f(2), who.name);
    setFieldText(f(3), who.addressLine);
    setFieldText(f(5), who.number);
    // This field is on page 2, whose fieldChanged marks it as typed; from then on the phone number
    // is left alone here.
    if (!isUserEntered(g(24))) {
        setFieldText(g(24), who.workPhone);
        setUserEntered(g(24), 0);
    }
    setFieldText(f(10), who.municipality);
    setFieldText(f(11), isFysiskPerson(who.number) ? who.parish : RWCString());

    // Must come before the early return: page 2 greys its field 9 on a non-zero 901 and would
    // otherwise act on the total of a sheet that is no longer attached.
    setFieldValue(f(901), 0);
    const int own = getInstance();
    const bool bn = isAttachedTo(k4314, own, netincome::BN, 1) != 0;
    const bool bnm = isAttachedTo(k4314, own, netincome::BNM, 1) != 0;
    if (!bn && !bnm) {
        // With no 4315 either, field 17 is left as it stands.
        if (hasAttachment(k4314, k4315)) {
            setFieldEnabled(f(17), 0);
            setFieldValue(f(17), sumOverAttachments(k4314, k4315, prelim4315::Result));
        }
        return result;
    }

    // The worksheets attached to this instance (an attachment number of 0 names no parent).
    const int parent = getAttachmentNumber(k4314, own);
    auto attached = [&](int formNo, int n) { return parent != 0 && getParentAttachmentNumber(formNo, n) == parent; };
    // One attached sheet with an X in its field 11 is enough to move the whole return from box 20
    // to box 21.
    bool active = true;
    double a = 0, b = 0, c = 0, d = 0, e = 0, fv = 0;
    if (hasAttachment(k4314, netincome::BN)) {
        setFieldsEnabled(0, kBnSums);
        for (int n = firstInstance(netincome::BN); n != 0; n = nextInstance(netincome::BN, n)) {
            if (!attached(netincome::BN, n))
                continue;
            auto v = [&](int no) { return getFieldValue(netincome::id(netincome::BN, no), n); };
            a += v(101);
            b += v(56);
            c += v(89);
            d += v(98);
            if (isXSet(netincome::id(netincome::BN, 11), n))
                active = false;
        }
    }
    if (hasAttachment(k4314, netincome::BNM)) {
        setFieldsEnabled(0, kBnmSums);
        for (int n = firstInstance(netincome::BNM); n != 0; n = nextInstance(netincome::BNM, n)) {
            if (!attached(netincome::BNM, n))
                continue;
            auto v = [&](int no) { return getFieldValue(netincome::id(netincome::BNM, no), n); };
            a += v(101);
            b += v(56);
            e += v(21);
            fv += v(51);
            c += v(89);
            d += v(98);
            if (isXSet(netincome::id(netincome::BNM, 11), n))
                active = false;
        }
        setFieldValue(f(23), e);
        setFieldValue(f(24), fv);
    }
    setFieldText(f(20), active ? "X" : "");
    setFieldText(f(21), active ? "" : "X");
    setFieldValue(f(17), a);
    setFieldValue(f(22), b);
    // The signed sum is split over two fields without negative amounts: c = -1200 gives 0 in 25
    // and 1200 in 26.
    setFieldValue(f(25), std::max(c, 0.0));
    setFieldValue(f(26), std::max(-c, 0.0));
    setFieldValue(f(901), d);
    setFieldValue(f(18), d);
    return result;
}

int C4314_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    switch (fieldId) {
    case f(1): {
        setUserEntered(f(1), 1);
        RWCString year;
        getFieldText(year, f(1));
        // Another year is only pointed out; the typed value stays.
        if (year != prelim4314::ExpectedYear)
            informationMessage("Du vill göra en preliminärdeklaration för år " + year +
                                   ". Ingen uppbördsförteckning kan skapas.",
                               kit::mb::Ok, kit::mb::IconInformation);
        break;
    }
    case f(5):
        validatePersonalNumber(f(5));
        break;
    case f(16):
        validateRakenskapsar(f(16));
        break;
    case f(19): {
        const double days = getFieldValue(f(19));
        if (days != 0 && days != 3 && days != 30) {
            // The box first: the field's live control gives up its text while the box is shown.
            errorMessage("Karensdagar måste anges med 0, 3 eller 30 dagar", kit::mb::Ok, kit::mb::IconStop);
            setFieldValue(f(19), 0);
        }
        break;
    }
    case f(20):
    case f(21):
        keepXExclusive(fieldId, {fieldId == f(20) ? f(21) : f(20)});
        break;
    case f(54):
    case f(60):
    case f(66):
        validateMonthRange(fieldId);
        break;
    case f(910):
    case f(911):
    case f(912):
        // With both factors non-zero the product replaces 912, even when 912 itself was the field
        // edited. With a zero factor a typed 912 stands.
        if (getFieldValue(f(910)) != 0 && getFieldValue(f(911)) != 0)
            setFieldValue(f(912), getFieldValue(f(910)) * getFieldValue(f(911)));
        break;
    default:
        break;
    }
    return result;
}

// ---- 4314 page 2 ----

int C4314_2::recalculate()
{
    const int result = CVtForm::recalculate();
    if (getFieldValue(f(901)) != 0)
        setFieldEnabled(g(9), 0);
    return result;
}

int C4314_2::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId == g(22))
        validateDate(g(22));
    else if (fieldId == g(24))
        setUserEntered(g(24), 1);
    else if (fieldId == g(25) || fieldId == g(26))
        keepXExclusive(fieldId, {fieldId == g(25) ? g(26) : g(25)});
    return result;
}

// ---- 4315 ----

namespace {

constexpr int q(int no) { return prelim4315::f(no); }

// The sum into field 11 in fieldChanged spells these lines out again, so a new income line has to
// be added in both places.
constexpr int kIncomeLines[] = {q(8), q(10), q(40), q(41), q(42)};
// Used both to recognise a changed line and to sum into field 32, so a new expense line is added
// only here.
constexpr int kExpenseLines[] = {q(13), q(14), q(16), q(19), q(22), q(23), q(25), q(27), q(29), q(43)};

bool isIn(int fieldId, std::span<const int> ids)
{
    return std::find(ids.begin(), ids.end(), fieldId) != ids.end();
}

} // namespace

int C4315_1::recalculate()
{
    const int result = CVtForm::recalculate();
    setTaxeringsarOrInkomstar(q(2), 1);
    const TaxpayerIdentity who = readTaxpayerIdentity(*this);
    // Without a name or number to fetch, fields 5 and 6 stay open for typing.
    if (!who.name.isNull() || !who.number.isNull()) {
        setFieldsEnabled(0, {q(5), q(6)});
        setFieldText(q(5), who.name);
        setFieldText(q(6), who.number);
    }
    return result;
}

int C4315_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    auto v = [this](int id) { return getFieldValue(id); };
    if (fieldId == q(1) || fieldId == q(3)) {
        keepXExclusive(fieldId, {fieldId == q(1) ? q(3) : q(1)});
    } else if (fieldId == q(2)) {
        validateYear(q(2));
    } else if (fieldId == q(4)) {
        validateRakenskapsar(q(4));
    } else if (isIn(fieldId, kIncomeLines) || fieldId == q(9) || fieldId == q(12)) {
        // The order matters: 33 needs the fresh 11, and the allowance needs the fresh 33. Fields 9
        // and 12 are not part of 11 but run the same steps because computeEgenavgifter adds them
        // to Result.
        setFieldValue(q(11), v(q(8)) + v(q(40)) + v(q(41)) + v(q(42)) + v(q(10)));
        setFieldValue(q(33), v(q(11)) - v(q(32)));
        computeEgenavgifter();
    } else if (isIn(fieldId, kExpenseLines) || fieldId == q(32)) {
        // A change to 32 itself also comes here, so a typed total gives way to the sum of its
        // lines.
        setFieldValue(q(32), sumFields(kExpenseLines));
        setFieldValue(q(33), v(q(11)) - v(q(32)));
        computeEgenavgifter();
    } else if (fieldId == q(34) || fieldId == q(36)) {
        // The rule runs first because it may change the rate, the allowance or its typed mark, all
        // of which computeEgenavgifter reads.
        const bool keep = applyAllowanceRule();
        computeEgenavgifter(keep);
    }
    return result;
}

// Settles the rate in 36 and decides what becomes of a typed allowance in 34. Returns true only
// when the user chose to keep an allowance above the limit; the caller passes that on to
// computeEgenavgifter as keepTyped.
bool C4315_1::applyAllowanceRule()
{
    const double base = getFieldValue(q(33));
    // A typed rate wins. Otherwise it is 20 with box 21 crossed, or with box 20 crossed and a
    // taxpayer born before 1941, and 25 in other cases.
    if (formExists(k4314, 1) && !isUserEntered(q(36))) {
        const bool reduced =
            (isXSet(prelim4314::f(20), 1) && isPersonNumberBefore1941(q(6))) || isXSet(prelim4314::f(21), 1);
        setFieldValue(q(36), reduced ? 20 : 25);
    }
    const double rate = getFieldValue(q(36));
    // At 25 per cent a base of 1333 leaves 999.75 and stops here, while 1334 leaves 1000.50 and
    // goes on. A negative base stops here too.
    if ((1 - rate / 100) * base < 1000) {
        setFieldValue(q(34), 0);
        return false;
    }
    // An allowance larger than the base itself loses its mark without a question. With base 10000
    // and rate 25, a typed 12000 silently becomes 2500, while a typed 3000 leads to the question
    // below.
    if (std::fabs(base) < std::fabs(getFieldValue(q(34))))
        setUserEntered(q(34), 0);
    if (!isRecalculating() && isUserEntered(q(34)) && roundHalfUp(rate * base / 100) < getFieldValue(q(34))) {
        const RWCString question = "Du har själv ändrat egenavgifterna på sidan 4315-1, de överstiger nu " +
                                   doubleToString(rate, 1) + " % av underlaget (" + doubleToString(base, 1) +
                                   "). Vill du att programmet automatiskt ska ändra detta ?";
        if (!askYesNo(question, kit::mb::IconQuestion))
            return true; // No: the typed allowance stands until an income or expense line changes
        setUserEntered(q(34), 0);
    }
    return false;
}

// Writes the allowance and then Result, which 4314 sums. A typed allowance survives from 0 up to
// the limit m, and above m only with keepTyped; a negative one counts as a request for the
// automatic value. Base 10000 at 25 per cent, with 500 in field 9 and 0 in field 12, gives 2500 in
// 34 and 8000 in Result.
void C4315_1::computeEgenavgifter(bool keepTyped)
{
    const double base = getFieldValue(q(33));
    // A deficit counts as 0 here, so the allowance does not turn negative.
    const double m = roundHalfUp(getFieldValue(q(36)) * std::max(base, 0.0) / 100);
    const double typed = getFieldValue(q(34));
    if (!isUserEntered(q(34)) || typed < 0 || (typed > m && !keepTyped)) {
        setFieldValue(q(34), m);
        setUserEntered(q(34), 0);
    }
    setFieldValue(prelim4315::Result,
                  getFieldValue(q(9)) + getFieldValue(q(12)) + base - getFieldValue(q(34)));
}

int C4315_1::hasFieldAction(int fieldId)
{
    // Has to name the same field as fieldPopupMenu, which shows the menu for it.
    return fieldId == q(34) ? 1 : CVtForm::hasFieldAction(fieldId);
}

int C4315_1::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (fieldId != q(34))
        return CVtForm::fieldPopupMenu(fieldId, point);
    showAutomatikMenu(fieldId, point);
    return 1;
}
