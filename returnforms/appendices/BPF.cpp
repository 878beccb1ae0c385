/*
 * Computes two reserve forms that share one engine: rows of opening, reversed and remaining
 * amounts, listed oldest year first. A changed field enters through fieldChanged, which refreshes
 * the base, the largest permitted reserve and the row warnings, and then spreads the total
 * reversal over the rows with reverseOldestFirst. BPF can also pull its result and openings from a
 * parent form matched by attachment number, while BPFAB runs a staged cascade that starts where
 * the changed field belongs. Warnings have to come before the spreading, because the spreading
 * replaces typed amounts that do not fit.
 */
#include "returnforms/appendices/BPF.h"

#include "core/AmountMath.h"
#include "forms/model/FormNumbers.h"
#include "kit/ui/Gateway.h"

#include <algorithm>
#include <array>

using reserves::Row;
using reserves::Totals;

// Array order is the reversal order, so the oldest year must stay first even though the field
// numbers jump (16 before 11, then 50 last). Each row's first message names the years accumulated
// up to that row, so moving a row also makes its text wrong.
const Row reserves::BpfRows[6] = {
    {bpf::f(16), bpf::f(24), bpf::f(30), "Återfört belopp 1996 överstiger återföringen enligt beräkningen ovan",
     "Återfört belopp 1996 överstiger ingående värde 1996"},
    {bpf::f(11), bpf::f(25), bpf::f(31), "Återfört belopp 1996/1997 överstiger återföringen enligt beräkningen ovan",
     "Återfört belopp 1997 överstiger ingående värde 1997"},
    {bpf::f(12), bpf::f(26), bpf::f(32), "Återfört belopp 1996-1998 överstiger återföringen enligt beräkningen ovan",
     "Återfört belopp 1998 överstiger ingående värde 1998"},
    {bpf::f(13), bpf::f(27), bpf::f(33), "Återfört belopp 1996-1999 överstiger återföringen enligt beräkningen ovan",
     "Återfört belopp 1999 överstiger ingående värde 1999"},
    {bpf::f(14), bpf::f(28), bpf::f(34), "Återfört belopp 1996-2000 överstiger återföringen enligt beräkningen ovan",
     "Återfört belopp 2000 överstiger ingående värde 2000"},
    {bpf::f(50), bpf::f(51), bpf::f(52), "Återfört belopp 1996-2001 överstiger återföringen enligt beräkningen ovan",
     "Återfört belopp 2001 överstiger ingående värde 2001"},
};

// Same layout as BpfRows, with 2000 as the oldest year. Field 20 therefore precedes field 13.
const Row reserves::BpfabRows[6] = {
    {bpfab::f(20), bpfab::f(52), bpfab::f(46),
     "Återfört belopp 2000 överstiger återföringen enligt beräkningen ovan",
     "Återfört belopp 2000 överstiger ingående värde 2000"},
    {bpfab::f(13), bpfab::f(53), bpfab::f(47),
     "Återfört belopp 2000/2001 överstiger återföringen enligt beräkningen ovan",
     "Återfört belopp 2001 överstiger ingående värde 2001"},
    {bpfab::f(14), bpfab::f(54), bpfab::f(48),
     "Återfört belopp 2000-2002 överstiger återföringen enligt beräkningen ovan",
     "Återfört belopp 2002 överstiger ingående värde 2002"},
    {bpfab::f(15), bpfab::f(55), bpfab::f(49),
     "Återfört belopp 2000-2003 överstiger återföringen enligt beräkningen ovan",
     "Återfört belopp 2003 överstiger ingående värde 2003"},
    {bpfab::f(16), bpfab::f(56), bpfab::f(50),
     "Återfört belopp 2000-2004 överstiger återföringen enligt beräkningen ovan",
     "Återfört belopp 2004 överstiger ingående värde 2004"},
    {bpfab::f(18), bpfab::f(58), bpfab::f(60),
     "Återfört belopp 2000-2005 överstiger återföringen enligt beräkningen ovan",
     "Återfört belopp 2005 överstiger ingående värde 2005"},
};

namespace {

// Filled by position: the order has to follow the declaration of Totals, and a swap of two ids
// would still compile.
constexpr Totals kBpfTotals = {bpf::f(15), bpf::f(60), bpf::f(29), bpf::f(61),
                               bpf::f(35), bpf::ReserveCopy, bpf::Reserve};
constexpr Totals kBpfabTotals = {bpfab::f(17), bpfab::f(70), bpfab::f(57), bpfab::f(71),
                                 bpfab::f(51), bpfab::ReserveCopy, bpfab::Reserve};

// A parent form BPF can belong to: its link, link text and the fields of its result and openings.
struct Parent {
    // Together with the attachment number this finds the parent instance; the form number alone is
    // not enough, since a form can have several instances.
    int formNo;
    int linkFieldId;
    const char* linkText;
    // BPF's result is resultPlus minus resultMinus, so 0 and 500 give -500.
    int resultPlus;
    int resultMinus;
    // The parent's fields summed into 016, 011, 012, 013, 014 and 050.
    std::array<int, 6> openings;
};
// Within an entry, position i of the openings feeds kBpfOpenings[i]; the two lists must keep the
// same year order.
constexpr std::array<Parent, 3> kParents = {{
    {form::N1, 150000068, "Gå till blankett N1", 150000096, 150000067,
     {150005905, 150005906, 150005907, 150005908, 150005909, 150005910}},
    {form::N2, 155005049, "Gå till blankett N2", 155005048, 155005064,
     {155000960, 155000961, 155000962, 155000963, 155000964, 155000966}},
    {form::N3A, 196000038, "Gå till blankett N3A", 196000036, 196000041,
     {196010960, 196010961, 196010962, 196010963, 196010964, 196010965}},
}};

// The opening fields of BPF in the order of a parent's openings.
constexpr std::array<int, 6> kBpfOpenings = {bpf::f(16), bpf::f(11), bpf::f(12), bpf::f(13), bpf::f(14), bpf::f(50)};

// Both ends are included: isIn(no, 5, 8) accepts 5 and 8.
bool isIn(int no, int first, int last)
{
    return no >= first && no <= last;
}

} // namespace

// ---- shared by both forms ----

double CReserveForm::openingSum(std::span<const Row> rows) const
{
    // Only the rows are summed. The extra opening that reverseOldestFirst adds to its total is not
    // part of this figure, which the forms use as the ceiling for the total reversal.
    double sum = 0;
    for (const Row& r : rows)
        sum += getFieldValue(r.opening);
    return sum;
}

// Shows at most one message for the row. The accumulated test comes first: with a total of 120 and
// reversals of 100 and 50, row 1 has reached 150 and gets the computation warning, even if 50 also
// exceeds its opening.
void CReserveForm::warnRow(std::span<const Row> rows, std::size_t row, int totalFieldId)
{
    double reversedSoFar = 0;
    for (std::size_t i = 0; i <= row; ++i)
        reversedSoFar += getFieldValue(rows[i].reversed);
    const Row& r = rows[row];
    if (getFieldValue(totalFieldId) < reversedSoFar)
        warningMessage(r.aboveComputation, kit::mb::Ok, kit::mb::IconExclamation);
    else if (getFieldValue(r.opening) < getFieldValue(r.reversed))
        warningMessage(r.aboveOpening, kit::mb::Ok, kit::mb::IconExclamation);
}

// Spreads the total over the rows, each taking what is left up to its opening. A total of 100 over
// openings 60, 80 and 30 gives 60, 40 and 0, leaving 0, 40 and 30. A valid typed amount is kept
// and later rows absorb the difference: 20 typed in the first row makes the second 80.
void CReserveForm::reverseOldestFirst(std::span<const Row> rows, int totalFieldId, const Totals& totals)
{
    const double total = getFieldValue(totalFieldId);
    double reversedBefore = 0;
    for (const Row& r : rows) {
        // Never negative, so rows after the total is used up get zero.
        const double left = positivePart(total - reversedBefore);
        const double opening = getFieldValue(r.opening);
        const double typed = getFieldValue(r.reversed);
        // A typed amount that is negative, above what is left or above its opening loses its
        // user-entered mark, which lets the next step overwrite it with the computed amount.
        if (isUserEntered(r.reversed) && (typed < 0 || typed > left || typed > opening))
            setUserEntered(r.reversed, 0);
        if (!isUserEntered(r.reversed))
            setFieldValue(r.reversed, std::min(left, opening));
        // Read back from the field so that typed and computed amounts both reduce what later rows
        // can take.
        reversedBefore += getFieldValue(r.reversed);
    }
    // The copy must be refreshed before the sums, since the remaining total starts from it and so
    // includes the new reserve.
    setFieldValue(totals.reserveCopy, getFieldValue(totals.reserve));
    double openings = getFieldValue(totals.openingExtra);
    double reversed = getFieldValue(totals.reversedExtra);
    double remaining = getFieldValue(totals.reserveCopy);
    for (const Row& r : rows) {
        setFieldValue(r.remaining, getFieldValue(r.opening) - getFieldValue(r.reversed));
        openings += getFieldValue(r.opening);
        reversed += getFieldValue(r.reversed);
        remaining += getFieldValue(r.remaining);
    }
    setFieldValue(totals.opening, openings);
    setFieldValue(totals.reversed, reversed);
    setFieldValue(totals.remaining, remaining);
}

// ---- BPF ----

CBPF_1::CBPF_1(CForm2Dlist* formList, int pageId, int instance) : CReserveForm(formList, pageId, instance)
{
    // Only under INK1 is a parent looked for; on either early return no link is set up here.
    if (getMainFormNo() != form::INK1)
        return;
    const int parentNo = getParentAttachmentNumber(form::BPF);
    if (parentNo == 0)
        return;
    // The search does not stop at a match, so if several instances carry the number, the last one
    // in kParents order supplies the link and the result.
    for (const Parent& p : kParents)
        for (int n = firstInstance(p.formNo); n != 0; n = nextInstance(p.formNo, n))
            if (getAttachmentNumber(p.formNo, n) == parentNo) {
                linkFieldId_ = p.linkFieldId;
                linkInstance_ = n;
                linkText_ = p.linkText;
                resultPlus_ = p.resultPlus;
                resultMinus_ = p.resultMinus;
                linkFound_ = true;
            }
}

// With the box ticked the openings are locked and overwritten by the parent's figures; otherwise
// they are open for typing and keep their values. Unlike the link, every matching instance is
// added in. Without a parent number the sums stay zero, and zeros are written.
void CBPF_1::fetchOpeningValues()
{
    setFieldsEnabled(1, kBpfOpenings);
    if (!isXSet(bpf::FetchBox))
        return;
    setFieldsEnabled(0, kBpfOpenings);
    const int parentNo = getParentAttachmentNumber(form::BPF);
    std::array<double, 6> sums{};
    for (const Parent& p : kParents)
        for (int n = firstInstance(p.formNo); n != 0; n = nextInstance(p.formNo, n))
            if (parentNo != 0 && getAttachmentNumber(p.formNo, n) == parentNo)
                for (std::size_t i = 0; i < sums.size(); ++i)
                    sums[i] += getFieldValue(p.openings[i], n);
    for (std::size_t i = 0; i < sums.size(); ++i)
        setFieldValue(kBpfOpenings[i], sums[i]);
}

// Caps the reversal before the base is formed, because the base includes it. With openings of 300
// and a reversal of 500, the reversal becomes 300 and a result of 700 gives a base of 1000 and a
// maximum of 300.
void CBPF_1::runChecks()
{
    using namespace bpf;
    const double openings = openingSum(reserves::BpfRows);
    if (openings < getFieldValue(Reversal))
        setFieldValue(Reversal, openings);
    const double base = getFieldValue(Result) + getFieldValue(Reversal);
    setFieldValue(Base, base);
    setFieldValue(Maximum, base < 0 ? 0.0 : roundHalfUp(0.3 * base));
    setFieldValue(AfterReserve, positivePart(base - getFieldValue(Reserve)));
    setFieldValue(ReserveCopy, getFieldValue(Reserve));
    // Tests the rows as they stand before reverse() replaces amounts that do not fit; run
    // afterwards, it would miss them.
    for (std::size_t i = 0; i < std::size(reserves::BpfRows); ++i)
        warnRow(reserves::BpfRows, i, Reversal);
}

void CBPF_1::reverse()
{
    reverseOldestFirst(reserves::BpfRows, bpf::Reversal, kBpfTotals);
}

int CBPF_1::recalculate()
{
    using namespace bpf;
    const int result = CReserveForm::recalculate();
    writeAttachmentHead({Name, Number, AttachmentNo, OwnNo});
    // Filled only when empty, so a year already entered survives recalculation.
    if (isFieldEmpty(FiscalYear))
        setFieldText(FiscalYear, getRakenskapsar());
    if (linkFound_) {
        setFieldText(Link, linkText_);
        // Has to precede the checks below, which build the base on Result.
        setFieldValue(Result, getFieldValue(resultPlus_, linkInstance_) - getFieldValue(resultMinus_, linkInstance_));
    }
    fieldChanged(Result);
    fetchOpeningValues();
    runChecks();
    // Openings just fetched are reversed at once, so the rows never show the previous openings.
    reverse();
    return result;
}

// The number within the page selects the work. Computed fields such as the remaining amounts (30
// to 34) are in the ranges too, so a change there is recalculated over.
int CBPF_1::fieldChanged(int fieldId)
{
    const int result = CReserveForm::fieldChanged(fieldId);
    const int no = fieldId - bpf::Page * 1000;
    if (no == 10) {
        fetchOpeningValues();
        runChecks();
        reverse();
    } else if (isIn(no, 5, 8) || isIn(no, 11, 16) || isIn(no, 24, 35) || isIn(no, 50, 52)) {
        runChecks();
        reverse();
    } else if (no == 40) {
        validateRakenskapsar(fieldId);
    }
    return result;
}

int CBPF_1::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (fieldId == bpf::Reserve) {
        showPopupMenu({kit::MenuItem(bpf::MaximumCommand, "Sätt maximal periodiseringsfond")}, point);
        return 1;
    }
    if (fieldId == bpf::Link) {
        // Without a parent no menu opens, yet the request still counts as handled and does not
        // reach the base class.
        if (linkFound_)
            showLinkMenu(fieldId, point, {kit::MenuItem(formcmd::LinkFirst, linkText_)});
        return 1;
    }
    return CReserveForm::fieldPopupMenu(fieldId, point);
}

int CBPF_1::fieldAction(int fieldId, kit::Point point)
{
    if (fieldId == bpf::Link && linkFound_) {
        goToLinkedForm(formcmd::LinkLast, bpf::Link);
        return 1;
    }
    return CReserveForm::fieldAction(fieldId, point);
}

int CBPF_1::hasFieldAction(int fieldId)
{
    if (fieldId == bpf::Reserve || (fieldId == bpf::Link && linkFound_))
        return 1;
    return CReserveForm::hasFieldAction(fieldId);
}

// The command index is ignored because there is a single target, the parent stored by the
// constructor.
int CBPF_1::goToLinkedForm(int, int fieldId)
{
    const int field = linkCommandField(fieldId);
    if (field == bpf::Link && linkFound_)
        gotoField(linkFieldId_, linkInstance_);
    return field;
}

int CBPF_1::applyFraction(int)
{
    return 1;
}

int CBPF_1::runFormCommand(int command)
{
    using namespace bpf;
    if (command != MaximumCommand)
        return CReserveForm::runFormCommand(command);
    // The command acts only when it was invoked on the reserve field, but is reported as handled
    // either way.
    if (commandTarget().fieldId == Reserve) {
        const double base = getFieldValue(Base);
        setFieldValue(Reserve, base * 0.3);
        setFieldValue(AfterReserve, positivePart(base - getFieldValue(Reserve)));
        // The copy of the reserve and the remaining total that includes it.
        reverse();
    }
    return 1;
}

// ---- BPFAB ----

int CBPFAB_1::recalculate()
{
    using namespace bpfab;
    // Refreshes the head, fiscal year and link text; this override starts no cascade of its own,
    // which is left to fieldChanged.
    const int result = CReserveForm::recalculate();
    writeAttachmentHead({Name, Number, AttachmentNo, OwnNo});
    if (isFieldEmpty(FiscalYear))
        setFieldText(FiscalYear, getRakenskapsar());
    setFieldText(Link, "R21");
    setFieldEnabled(Added, 1);
    return result;
}

int CBPFAB_1::fieldChanged(int fieldId)
{
    using namespace bpfab;
    const int result = CReserveForm::fieldChanged(fieldId);
    const int no = fieldId - Page * 1000;
    if (no == 3) {
        validateRakenskapsar(fieldId);
        return result;
    }
    // The stage of the cascade the changed field enters at; every later stage runs too.
    char stage = 0;
    // Letters are compared by order. Field 32 enters at A and passes every stage, field 5 enters
    // at C and skips both sums, and a remaining amount (46 to 50) enters at G, where only the
    // final spreading runs.
    if (no == 30 || no == 32 || no == 33 || no == 36) stage = 'A';
    else if (no == 6 || isIn(no, 22, 25)) stage = 'B';
    else if (no == 5 || no == 8) stage = 'C';
    else if (no == 9 || no == 34 || no == 35) stage = 'D';
    else if (no == 10) stage = 'E';
    else if (isIn(no, 13, 18) || no == 20 || isIn(no, 52, 56) || no == 58) stage = 'F';
    else if (isIn(no, 46, 51) || no == 57) stage = 'G';
    if (stage == 0)
        return result;
    auto v = [this](int n) { return getFieldValue(f(n)); };
    if (stage <= 'A')
        setFieldValue(f(33), v(30) + v(32) + v(36));
    if (stage <= 'B')
        setFieldValue(f(6), v(22) + v(23) + v(24) + v(25));
    // The ceiling is applied only when the reversal itself was changed: 500 against openings of
    // 300 becomes 300.
    if (stage <= 'C' && fieldId == Reversal) {
        const double openings = openingSum(reserves::BpfabRows);
        if (openings < v(8))
            setFieldValue(Reversal, openings);
    }
    if (stage <= 'D') {
        // With fields 5, 33, 8 and 35 at 1000, 200, 300 and 0, and 6 and 34 at 400 and 98, the
        // base is 1002. A quarter is 250.5, which rounds up to a maximum of 251.
        const double base = v(5) + v(33) + v(8) + v(35) - v(6) - v(34);
        setFieldValue(Base, base);
        setFieldValue(Maximum, base < 0 ? 0.0 : roundHalfUp(0.25 * base));
    }
    if (stage <= 'E') {
        const double reserve = v(10);
        // The reserve returns to a quarter of the base when its typed value was withdrawn, or when
        // it falls outside zero to field 19. A reserve still inside the limit is left alone, so a
        // rising base does not raise it.
        const bool reset = (fieldId == Reserve && !isUserEntered(Reserve)) || reserve < 0 ||
                           reserve > positivePart(v(19));
        if (reset) {
            setFieldValue(Reserve, positivePart(0.25 * v(9)));
            setUserEntered(Reserve, 0);
        }
        setFieldValue(AfterReserve, positivePart(v(9) - v(10)));
    }
    // Warns only for the row whose reversed amount was just changed, whereas BPF tests every row
    // each time.
    if (stage <= 'F')
        for (std::size_t i = 0; i < std::size(reserves::BpfabRows); ++i)
            if (reserves::BpfabRows[i].reversed == fieldId)
                warnRow(reserves::BpfabRows, i, Reversal);
    reverseOldestFirst(reserves::BpfabRows, Reversal, kBpfabTotals);
    return result;
}

int CBPFAB_1::fieldPopupMenu(int fieldId, kit::Point point)
{
    using namespace bpfab;
    // Offered only once a maximum exists; hasFieldAction repeats this condition, so change both
    // together.
    if (fieldId == Reserve && isFieldFilled(Maximum)) {
        showPopupMenu({kit::MenuItem(MaximumCommand, "Sätt maximal periodiseringsfond")}, point);
        return 1;
    }
    if (fieldId == Link) {
        showLinkMenu(fieldId, point, {kit::MenuItem(formcmd::LinkFirst, "Gå till R2")});
        return 1;
    }
    return CReserveForm::fieldPopupMenu(fieldId, point);
}

int CBPFAB_1::fieldAction(int fieldId, kit::Point point)
{
    if (fieldId == bpfab::Link) {
        showLinkMenu(fieldId, point, {kit::MenuItem(formcmd::LinkFirst, "Gå till R2")});
        return 1;
    }
    return CReserveForm::fieldAction(fieldId, point);
}

int CBPFAB_1::hasFieldAction(int fieldId)
{
    using namespace bpfab;
    if ((fieldId == Reserve && isFieldFilled(Maximum)) || fieldId == Link)
        return 1;
    return CReserveForm::hasFieldAction(fieldId);
}

int CBPFAB_1::goToLinkedForm(int index, int fieldId)
{
    const int field = linkCommandField(fieldId);
    // Only the first menu entry leads anywhere; the field is returned whether or not a jump was
    // made.
    if (index == 0 && field == bpfab::Link)
        gotoField(bpfab::R2Target, 1);
    return field;
}

int CBPFAB_1::applyFraction(int choice)
{
    using namespace bpfab;
    if (choice == 0 && commandTarget().fieldId == Reserve) {
        // Minus one is a trigger, not an amount: fieldChanged sees a negative reserve, replaces it
        // with a quarter of the base and clears the user-entered mark.
        setFieldValue(Reserve, -1.0);
        fieldChanged(Reserve);
    }
    return 1;
}
