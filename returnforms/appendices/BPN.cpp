/*
 * Carries pension-premium amounts down one chain: fetched or typed inputs, the sums of page 1, the
 * basis, then the limits of page 2. Page 1 enters the chain at the first sum its changed field
 * affects, and each entry ends in computePage2. The fields themselves are the shared state, so a
 * step reads what the step before it stored. The user-entered marks carry two further facts
 * between calls: that a fetch box was ticked, and that the fixed part was typed.
 */
#include "returnforms/appendices/BPN.h"

#include "core/AmountMath.h"
#include "forms/model/FormNumbers.h"

#include <algorithm>
#include <array>

using namespace bpn;

namespace {

// The fields of block 1, column 1 and where they come from: N1, N2 (or N3A for column 2).
struct FetchRow {
    // For column 2, n1 holds the N3A field and n2 is a 0 that is not read.
    int target;
    int n1;
    int n2;
};
constexpr std::array<FetchRow, 4> kColumn1 = {{
    {p1(1), 150000075, 155005072},
    {p1(3), 150000073, 155005070},
    {p1(5), 150000061, 155005041},
    {p1(7), 150000062, 155005042},
}};
constexpr std::array<FetchRow, 4> kColumn2 = {{
    {p1(2), 196000049, 0},
    {p1(4), 196000047, 0},
    {p1(6), 196000026, 0},
    {p1(8), 196000027, 0},
}};

// The sums of page 1 in the order they are computed.
constexpr std::array<int, 7> kSumOrder = {p1(9), p1(10), p1(11), p1(20), p1(21), p1(22), Basis};

} // namespace

// An unticked box leaves its column as it is, so typed amounts survive. Call this before
// computePage1, whose sums read the targets.
void CBPN::fetchFromBusinessForms()
{
    if (isXSet(FetchN))
        for (const FetchRow& r : kColumn1)
            setFieldValue(r.target, sumFieldOverInstances(r.n1) + sumFieldOverInstances(r.n2));
    if (isXSet(FetchN3A))
        for (const FetchRow& r : kColumn2)
            setFieldValue(r.target, sumFieldOverInstances(r.n1));
}

// Ticking a box sets its mark in fieldChanged. When the cross is later removed, the mark is still
// there, the column is emptied once and the mark is dropped. Without that last step each
// recalculation would wipe amounts typed afterwards.
void CBPN::computePage1()
{
    const bool fetchN = isXSet(FetchN) != 0;
    const bool fetchN3A = isXSet(FetchN3A) != 0;
    setFieldsEnabled(fetchN ? 0 : 1, {p1(1), p1(3), p1(5), p1(7)});
    setFieldsEnabled(fetchN3A ? 0 : 1, {p1(2), p1(4), p1(6), p1(8)});
    // A box that carries the mark but no longer its cross has just been cleared: its column goes.
    if (!fetchN && isUserEntered(FetchN)) {
        // The fetched amounts go together with the same column's entries in block 2 (12 to 18).
        clearFields({p1(1), p1(3), p1(5), p1(7), p1(12), p1(14), p1(16), p1(18)});
        setUserEntered(FetchN, 0);
    }
    if (!fetchN3A && isUserEntered(FetchN3A)) {
        clearFields({p1(2), p1(4), p1(6), p1(8), p1(10), p1(13), p1(15), p1(17), p1(19)});
        setUserEntered(FetchN3A, 0);
    }
    computePage1From(kSumOrder.front());
}

// Starting at 20, for example, recomputes 20, 21, 22 and the basis and leaves 9 to 11 alone. An id
// outside the order runs no sums, but page 2 is still computed.
void CBPN::computePage1From(int fromFieldId)
{
    auto v = [this](int no) { return getFieldValue(p1(no)); };
    const auto* start = std::find(kSumOrder.begin(), kSumOrder.end(), fromFieldId);
    for (const auto* it = start; it != kSumOrder.end(); ++it) {
        switch (*it) {
        case p1(9): setFieldValue(p1(9), positivePart(v(1) + v(3) + v(5) + v(7))); break;
        case p1(10): setFieldValue(p1(10), positivePart(v(2) + v(4) + v(6) + v(8))); break;
        case p1(11): setFieldValue(p1(11), positivePart(v(9) + v(10))); break;
        case p1(20): setFieldValue(p1(20), positivePart(v(12) + v(14) + v(16) + v(18))); break;
        case p1(21): setFieldValue(p1(21), positivePart(v(13) + v(15) + v(17) + v(19))); break;
        case p1(22): setFieldValue(p1(22), positivePart(v(20) + v(21))); break;
        // Block 2 gives the basis whenever block 1 is unticked, also when neither box is.
        default: setFieldValue(Basis, isXSet(Block1) ? v(11) : v(22)); break;
        }
    }
    computePage2();
}

// With a basis of 100 000 the fixed part is 19 850 and the percentage part 35 000, so the space is
// 54 850; premiums of 60 000 give 54 850 deductible and 5 150 in excess.
void CBPN::computePage2()
{
    const double basis = getFieldValue(Basis);
    const double fixedCap = std::min(FixedCeiling, basis);
    const double typed = getFieldValue(FixedPart);
    // A typed fixed part of 15 000 is replaced by 12 000 if the basis falls to 12 000. Its mark
    // goes too, so from then on it follows the cap.
    if (!(isUserEntered(FixedPart) && typed >= 0 && typed <= fixedCap)) {
        setFieldValue(FixedPart, fixedCap);
        setUserEntered(FixedPart, 0);
    }
    setFieldValue(BasisCopy, basis);
    setFieldValue(PercentPart, std::min(getFieldValue(BasisCopy) * Percent, PercentCeiling));
    // With a basis of 10 000 the parts make 13 500, and the basis holds the space at 10 000.
    setFieldValue(Space, std::min(getFieldValue(FixedPart) + getFieldValue(PercentPart), basis));
    const double paid = getFieldValue(Paid1) + getFieldValue(Paid2);
    setFieldValue(Deductible, std::min(paid, getFieldValue(Space)));
    setFieldValue(PaidTotal, paid);
    setFieldValue(SpaceCopy, getFieldValue(Space));
    setFieldValue(Excess, positivePart(getFieldValue(PaidTotal) - getFieldValue(SpaceCopy)));
}

int CBPN_1::recalculate()
{
    const int result = CBPN::recalculate();
    setFieldText(Name, getNamn());
    setFieldText(Number, getPersonOrgNummer());
    setFieldText(FiscalYear, getRakenskapsar());
    fetchFromBusinessForms();
    computePage1();
    return result;
}

int CBPN_1::fieldChanged(int fieldId)
{
    const int result = CBPN::fieldChanged(fieldId);
    const int no = fieldId - Page1 * 1000;
    switch (no) {
    case 50:
    case 51:
        // computePage1 needs this mark to notice a cleared box.
        setUserEntered(fieldId, 1);
        fetchFromBusinessForms();
        computePage1();
        break;
    case 23:
    case 24:
        setXExclusive(fieldId, {Block1, Block2});
        computePage1From(p1(9));
        break;
    case 1: case 3: case 5: case 7: case 9: computePage1From(p1(9)); break;
    case 2: case 4: case 6: case 8: case 10: computePage1From(p1(10)); break;
    case 11: computePage1From(p1(11)); break;
    case 12: case 14: case 16: case 18: case 20: computePage1From(p1(20)); break;
    case 13: case 15: case 17: case 19: case 21: computePage1From(p1(21)); break;
    case 22: computePage1From(p1(22)); break;
    case 25: computePage1From(Basis); break;
    default: break;
    }
    return result;
}

int CBPN_2::fieldChanged(int fieldId)
{
    const int result = CBPN::fieldChanged(fieldId);
    const int no = fieldId - Page2 * 1000;
    // Derived fields are in the list as well, so a value typed over one is computed anew at once.
    if ((no >= 32 && no <= 36) || no == 39 || no == 40 || no == 41 || no == 50 || no == 51)
        computePage2();
    return result;
}
