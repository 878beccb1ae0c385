/*
 * Works out N4's ratios and totals whenever one of their fields changes, and fills in the name and
 * number on recalculation. Page 1 divides a figure by the amount of its row and adds up three
 * totals; page 2 has one total and a mark of its own. N3B reads 057, 142 and page 2's 072 from
 * here.
 */
#include "returnforms/business/N4.h"

using namespace n4;

namespace {

// The first field of each ratio row: amount, its two figures at +3 and +4, the ratio at +5.
constexpr int kRatioRows[] = {30, 40, 50};

// Result fields such as 035, 056 and 142 are listed too, so a total typed over is worked out
// again.
bool isTotalInput(int no)
{
    if (no == 4 || no == 5 || no == 30 || no == 31 || (no >= 33 && no <= 35) || no == 40 || no == 41 ||
        (no >= 43 && no <= 45) || no == 50 || no == 51 || (no >= 53 && no <= 57) || no == 142)
        return true;
    return (no >= 110 && no <= 113) || (no >= 120 && no <= 123) || (no >= 130 && no <= 133);
}

} // namespace

int CN4_1::recalculate()
{
    const int result = CN4::recalculate();
    setFieldText(p1(1), getNamn());
    setFieldText(p1(2), getPersonOrgNummer());
    return result;
}

void CN4_1::calculateTotals()
{
    for (int row : kRatioRows) {
        const double base = getFieldValue(p1(row));
        // The figure at +4 goes before the one at +3: 030 at 200 000 and 033 at 50 000 give 0.25
        // while 034 is empty. A zero amount gives 0 instead of a division.
        const int figure = isFieldFilled(p1(row + 4)) ? p1(row + 4) : p1(row + 3);
        setFieldValue(p1(row + 5), base == 0 ? 0 : getFieldValue(figure) / base);
    }
    setFieldValue(p1(56), sumFields({p1(33), p1(43), p1(53)}));
    setFieldValue(p1(57), sumFields({p1(34), p1(44), p1(54)}));
    setFieldValue(p1(142), sumFields({p1(112), p1(122), p1(132)}));
}

int CN4_1::fieldChanged(int fieldId)
{
    const int result = CN4::fieldChanged(fieldId);
    if (fieldId / 1000 != Page1)
        return result;
    const int no = fieldId % 1000;
    switch (no) {
    case 3: case 32: case 42: case 52: case 62: case 72: validatePersonalNumber(fieldId); break;
    case 6: setXExclusive(fieldId, {p1(7)}); break;
    case 7: setXExclusive(fieldId, {p1(6)}); break;
    case 8: case 9: validateDate(fieldId); break;
    default:
        if (isTotalInput(no))
            calculateTotals();
    }
    return result;
}

int CN4_2::fieldChanged(int fieldId)
{
    const int result = CN4::fieldChanged(fieldId);
    if (fieldId / 1000 != Page2)
        return result;
    const int no = fieldId % 1000;
    if (no == 42 || no == 52 || no == 62 || no == 72) {
        setFieldValue(p2(72), sumFields({p2(42), p2(52), p2(62)}));
    } else if (no >= 110 && no <= 113) {
        setFieldText(p2(898), "");
        if (anyFieldFilled({p2(110), p2(111), p2(112), p2(113)}))
            setFieldText(p2(898), "X");
    }
    return result;
}
