/*
 * Works out a deduction space on page 1, and on page 2 the highest deduction and the check of the
 * claimed one. State lives in the form fields: page 2 reads the method, taxpayer and space fields
 * that page 1 holds. In both page classes recalculate and fieldChanged call the base first and
 * then run computePage1 or computePage2, which rewrite their derived fields from top to bottom.
 * The menu command copies the maximum into the claim and reruns page 2.
 */
#include "returnforms/appendices/BSKA.h"

#include "core/AmountMath.h"
#include "kit/ui/Gateway.h"

#include <algorithm>

using namespace bska;

namespace {

bool inRange(int no, int first, int last)
{
    return no >= first && no <= last;
}

} // namespace

int CBSKA::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (fieldId != Claimed)
        return CVtForm::fieldPopupMenu(fieldId, point);
    showPopupMenu({kit::MenuItem(MaximumCommand, "Maximalt avdrag")}, point);
    return 1;
}

int CBSKA::hasFieldAction(int fieldId)
{
    return fieldId == Claimed ? 1 : CVtForm::hasFieldAction(fieldId);
}

int CBSKA::runFormCommand(int command)
{
    if (command != MaximumCommand)
        return CVtForm::runFormCommand(command);
    // The command counts as handled even when its target is another field; nothing is written
    // then.
    if (commandTarget().fieldId == Claimed) {
        setFieldValue(Claimed, getFieldValue(Maximum));
        computePage2();
    }
    return 1;
}

void CBSKA::computePage1()
{
    // Reads the field afresh on each call, so a later step sees what an earlier one wrote. Moving
    // a step changes the result.
    auto v = [&](int no) { return getFieldValue(p1(no)); };
    const bool givenOnPage2 = isXSet(MethodPage2) != 0;
    const bool partial = isXSet(Partial) || isXSet(Reduced);
    // 1. and 2. Which inputs are open.
    std::vector<int> inputs = {p1(10), p1(11), p1(12), p1(14), p1(15)};
    for (int no = 30; no <= 49; ++no)
        inputs.push_back(p1(no));
    for (int id : inputs)
        setFieldEnabled(id, givenOnPage2 ? 0 : 1);
    // Has to follow the loop, which has just set fields 14 and 15 by the method alone.
    if (partial) {
        setFieldEnabled(p1(14), 1);
        setFieldEnabled(p1(15), 1);
        setFieldEnabled(p1(18), 1);
    } else {
        setFieldEnabled(p1(14), 0);
        setFieldEnabled(p1(15), 0);
    }
    // 3. and 4. The forest part of the acquisition value.
    setFieldValue(p1(13), v(12) != 0 ? v(10) * v(11) / v(12) : v(10));
    if (partial)
        setFieldValue(p1(14), v(13));
    // 5. and 6. The physical share.
    if (v(15) > 100) {
        // The share is reset before field 16 uses it, so an entry of 150 gives 0 and not one and a
        // half times field 14.
        errorMessage("Andel måste anges mellan intervallet 0 och 100", kit::mb::Ok, kit::mb::IconStop);
        setFieldValue(Share, 0);
    }
    // With 800000 in field 14 and a share of 30, field 16 becomes 240000 and field 17 keeps
    // 560000.
    setFieldValue(p1(16), v(14) * v(15) / 100);
    setFieldValue(p1(17), std::max(0.0, v(14) - v(16)));
    // 7. and 8. Below a physical share of 20 % the space is not reduced.
    const bool belowTwenty = isXSet(Reduced) && v(15) < 20;
    if (belowTwenty) {
        for (int no = 17; no <= 21; ++no) {
            setFieldValue(p1(no), 0);
            setFieldEnabled(p1(no), 0);
        }
    } else {
        setFieldValue(p1(19), v(15));
        setFieldValue(p1(20), v(18));
        setFieldValue(p1(21), v(19) * v(20) / 100);
    }
    // Clearing field 17 matters: field 60 below takes field 17 when it is filled and otherwise the
    // unreduced value in field 13. The message waits until a share has been entered.
    if (belowTwenty && isFieldFilled(Share)) {
        for (int no = 16; no <= 21; ++no) {
            setFieldEnabled(p1(no), 0);
            clearField(p1(no));
        }
        errorMessage("Om den fysiska andelen är mindre än 20 % skall avdragsutrymmet ej reduceras", kit::mb::Ok,
                     kit::mb::IconStop);
    }
    // 9. Earlier deductions.
    double earlier = 0;
    // The ten amounts stand in the odd fields 31 to 49; the even ones between them are not summed.
    for (int no = 31; no <= 49; no += 2)
        earlier += v(no);
    setFieldValue(p1(50), earlier);
    setFieldValue(p1(51), v(21));
    setFieldValue(p1(52), v(50) - v(51));
    // 10. to 12. The space.
    setFieldValue(p1(60), isFieldFilled(p1(17)) ? v(17) : v(13));
    // Person is tested first and so wins over Company. With neither ticked, field 61 keeps the
    // percentage it has.
    if (isXSet(Person))
        setFieldValue(p1(61), 50);
    else if (isXSet(Company))
        setFieldValue(p1(61), 25);
    // For example 560000 at 50 % gives 280000; with 40000 in field 63 the space is 240000.
    setFieldValue(p1(62), v(60) * v(61) / 100);
    setFieldValue(p1(63), v(52));
    setFieldValue(Space, std::max(0.0, v(62) - v(63)));
}

void CBSKA::computePage2()
{
    auto v = [&](int no) { return getFieldValue(p2(no)); };
    const bool method1 = isXSet(MethodPage1) != 0, method2 = isXSet(MethodPage2) != 0;
    setFieldEnabled(p2(1), method1 ? 0 : 1);
    setFieldEnabled(p2(4), method1 ? 0 : 1);
    setFieldEnabled(p2(2), method2 ? 1 : 0);
    if (isXSet(Person))
        setFieldValue(p2(2), 50);
    else if (isXSet(Company))
        setFieldValue(p2(2), 25);
    setFieldValue(p2(3), v(1) * v(2) / 100);
    setFieldValue(p2(5), v(3) - v(4));
    setFieldValue(p2(9), v(7) + v(8));
    // With 50000 in field 6 and 100000 in fields 7 and 8 together, field 10 is 60000 and field 11
    // is 110000.
    setFieldValue(p2(10), v(9) * 0.6);
    setFieldValue(p2(11), v(6) + v(10));
    const double f = isXSet(WholeBasis) ? 1 : 0.5;
    // The lower of the basis share and the space decides. Half of 110000 is 55000, so a space of
    // 48250 wins and gives 48200. With no method ticked the maximum is left as it stands.
    if (method1 || method2) {
        const double space = method1 ? getFieldValue(Space) : v(5);
        setFieldValue(Maximum, std::max(0.0, floorToMultiple(100, std::min(v(11) * f, space))));
    }
    // A claim above the maximum is set to 0, not cut down to it. This comes before fields 31 and
    // 32 so that they are worked out from the reset claim.
    if (v(20) > v(19)) {
        errorMessage("Avdraget överstiger avdragsutrymme och/eller hälften av den avdragsgrundande skogsintäkten",
                     kit::mb::Ok, kit::mb::IconStop);
        setFieldValue(Claimed, 0);
    }
    if (method1)
        setFieldValue(p2(30), getFieldValue(Space));
    else if (method2)
        setFieldValue(p2(30), v(5));
    setFieldValue(p2(31), v(20));
    setFieldValue(p2(32), v(30) - v(31));
}

int CBSKA_1::recalculate()
{
    const int result = CBSKA::recalculate();
    setFieldText(Name, getNamn());
    setFieldText(Number, getPersonOrgNummer());
    setFieldText(FiscalYear, getRakenskapsar());
    showAttachmentNumber(AttachmentNo, OwnNo);
    const int mainForm = getMainFormNo();
    // The taxpayer boxes must be set before computePage1, which takes the percentage in field 61
    // from them.
    if (mainForm == 102) {
        setFieldText(Person, "X");
    } else if (mainForm == 135 || mainForm == 140) {
        setFieldText(Company, "X");
        clearField(Person);
    }
    computePage1();
    return result;
}

int CBSKA_1::fieldChanged(int fieldId)
{
    const int result = CBSKA::fieldChanged(fieldId);
    const int no = fieldId - Page1 * 1000;
    const std::pair<int, int> pairs[] = {{5, 6}, {22, 23}, {57, 58}};
    for (auto [a, b] : pairs) {
        // Ticking one box of a pair unticks its partner before the page is computed, so
        // computePage1 sees one choice.
        if (no == a || no == b) {
            setXExclusive(fieldId, {p1(no == a ? b : a)});
            computePage1();
            return result;
        }
    }
    if (inRange(no, 1, 4) || inRange(no, 10, 21) || inRange(no, 30, 52) || inRange(no, 60, 64))
        computePage1();
    return result;
}

int CBSKA_2::recalculate()
{
    const int result = CBSKA::recalculate();
    computePage2();
    return result;
}

int CBSKA_2::fieldChanged(int fieldId)
{
    const int result = CBSKA::fieldChanged(fieldId);
    const int no = fieldId - Page2 * 1000;
    if (inRange(no, 1, 11) || inRange(no, 19, 21) || inRange(no, 30, 32) || inRange(no, 40, 42))
        computePage2();
    return result;
}
