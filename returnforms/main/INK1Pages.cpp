// INK1, the two pages: what they collect from the return's attachments, the totals, and the field
// changes that open the specification dialogs.
//
// Collected fields: a field the page fills from attachments is written with the collected amount and
// greyed; when its source is gone an amount the page wrote is cleared and the field opens for entry
// again, while an amount the user typed (or entered through a dialog) stays.

#include "returnforms/main/INK1.h"

#include "forms/model/FormNumbers.h"
#include "forms/model/Identifiers.h"
#include "returnforms/main/INK1Dialogs.h"

#include <algorithm>

using ink1::p1;
using ink1::p2;

// ---- page 1 ----

int C1_1::recalculate()
{
    // The attachments are collected first and the totals come last, because updateTotals reads the
    // fields the collect steps write: 011 to 029 for the service total, and 902 and 909 for the
    // interest sums. A new collected field has to be filled before that call.
    C1::recalculate();
    setFieldText(p1(5), getKommun());
    setFieldText(p1(6), getPersonOrgNummer());
    setFieldText(p1(7), getNamn());
    setFieldText(p1(8), getGatuadress());
    setFieldText(p1(9), getPostadress());
    setFieldText(p1(60), getLand());
    setFieldText(p1(200), getCo());

    setFieldValue(p1(950), getKommunalskatt());
    setFieldValue(p1(951), getKyrkoavgift() + getBegravningsavgift());
    // An estate pays neither church nor burial fee (either estate status, by its code).
    if (isDodsbo() != 0 || isDodsboTidigare() != 0) {
        setFieldValue(p1(950), getKommunalskatt());
        clearField(p1(951));
    }

    collectSummaryAttachments();
    collectKl();

    if (hasAttachment(ink1::FormNo, form::T1) || hasAttachment(ink1::FormNo, form::T2)) {
        setFieldEnabled(p1(28), 0);
        writeCollected(p1(28), sumFieldsOverAllAttachments(ink1::FormNo, form::T1, {235000022}) +
                                   sumFieldsOverAllAttachments(ink1::FormNo, form::T2, {220000028}));
    } else {
        releaseCollected(p1(28));
    }

    collectK10Amounts();
    updateTotals();
    collectPropertyUnits(ink1::FormNo);
    transferPropertyTax();
    markCorrectedPage1();
    return 0;
}

// Each SB1 or SB2 instance gives its amount to at most one of four deduction fields, chosen by the
// boxes marked on it. The sums are gathered over all instances before anything is written, so
// several forms can feed the same field.
void C1::collectSummaryAttachments()
{
    // These names index targets, sums and contributed, so their order must match the order of
    // targets.
    enum { F014, F016, F017, F018 };
    const int targets[] = {p1(14), p1(16), p1(17), p1(18)};
    double sums[4] = {};
    bool contributed[4] = {};
    auto add = [&](int target, double amount) {
        sums[target] += amount;
        // Kept apart from the sum because a form may contribute 0. The field is then still written
        // and greyed instead of being released as if it had no source.
        contributed[target] = true;
    };
    for (int n = firstInstance(form::SB1); n != 0; n = nextInstance(form::SB1, n)) {
        // The first marked box in this order decides. If both 540000008 and 540000011 were marked,
        // the amount would go to 016 alone.
        const std::pair<int, int> order[] = {
            {540000008, F016}, {540000011, F017}, {540000014, F018}, {540000017, F014}};
        for (const auto& [box, target] : order) {
            if (isXSet(box, n)) {
                add(target, getFieldValue(540000077, n));
                break;
            }
        }
    }
    for (int n = firstInstance(form::SB2); n != 0; n = nextInstance(form::SB2, n)) {
        const int rows[][2] = {{542000090, F016}, {542000091, F017}, {542000092, F018}, {542000095, F014}};
        // An amount needs a marked row and a marked column: 542000091 with 542000094 sends
        // 542000079 to 017. A marked row without a column does not end the search. The flag is
        // needed because the inner break leaves only the column loop.
        bool done = false;
        for (const auto& row : rows) {
            for (const auto& [column, amount] : {std::pair{542000093, 542000078}, std::pair{542000094, 542000079}}) {
                if (isXSet(row[0], n) && isXSet(column, n)) {
                    add(row[1], getFieldValue(amount, n));
                    done = true;
                    break;
                }
            }
            if (done)
                break;
        }
    }
    for (int k = 0; k < 4; ++k) {
        if (contributed[k]) {
            writeCollected(targets[k], sums[k]);
            setFieldEnabled(targets[k], 0);
        } else {
            releaseCollected(targets[k]);
        }
    }
}

void C1::collectKl()
{
    // Opened first so that 925 is editable when no KL counts; the greying loop below closes it
    // again when the first KL is attached to this instance.
    setFieldEnabled(p1(925), 1);
    const int firstKl = firstInstance(form::KL);
    const int owned[] = {p1(11), p1(13), p1(21), p1(23), p1(25), p1(925)};
    if (firstKl == 0 || !isAttachedTo(ink1::FormNo, instance_, form::KL, firstKl)) {
        for (int id : owned)
            releaseCollected(id);
        return;
    }
    for (int id : owned)
        setFieldEnabled(id, 0);
    // Takes the last digits of a KL field id, so S(33) sums field 535000033 over the attached KL
    // forms.
    auto S = [&](int n) { return sumOverAttachments(ink1::FormNo, form::KL, 535000000 + n); };
    // The own field gets the amount, or 0 when the amount equals the pre-printed value.
    auto own = [&](int ownId, int preId, double amount) {
        // With 12000 pre-printed, a collected 12000 leaves the own field at 0, while 12500 is
        // written as 12500. The comparison is exact, with no rounding tolerance.
        writeCollected(ownId, amount == getFieldValue(preId) ? 0.0 : amount);
    };
    // 011 and 013 split one KL sum, and together they give S(33) again. With S(33) = 300000, S(28)
    // = 10000 and S(31) = 5000, 011 gets 285000 and 013 gets 15000, before the check against the
    // pre-printed values.
    own(p1(11), p1(10), S(33) - S(28) - S(31));
    own(p1(13), p1(12), S(28) + S(31));
    own(p1(21), p1(20), S(41) + S(38) + S(81) + S(84));
    own(p1(23), p1(22), S(44) + S(47) + S(87) + S(90));
    own(p1(25), p1(24), S(56) + S(59));
    writeCollected(p1(925), getFieldValue(535000053, firstKl) + getFieldValue(535000065, firstKl) +
                                getFieldValue(535000034, firstKl));
}

void C1::collectK10Amounts()
{
    // Greyed whether or not anything is attached: 029 is recomputed from the attachments at the
    // end of each pass, so a typed amount would not last.
    setFieldEnabled(p1(29), 0);
    const int own = getAttachmentNumber(ink1::FormNo);
    // A K10 contributes amounts when it hangs on this INK1 or on the first K1, K4 or K4C. A K10
    // with parent 0 is skipped before the search, so a 0 in this list can never match an
    // unattached one.
    const int parents[] = {own, getAttachmentNumber(form::K1, firstInstance(form::K1)),
                           getAttachmentNumber(form::K4, firstInstance(form::K4)),
                           getAttachmentNumber(form::K4C, firstInstance(form::K4C))};
    const double twoThirds = 2.0 / 3.0;
    double A = 0, B = 0, C = 0, D = 0, E = 0, F = 0;
    bool anyK10 = false;
    for (int n = firstInstance(form::K10); n != 0; n = nextInstance(form::K10, n)) {
        const int parent = getParentAttachmentNumber(form::K10, n);
        if (parent == 0)
            continue;
        if (std::find(std::begin(parents), std::end(parents), parent) != std::end(parents)) {
            // The alternative pair of fields is used only when its box is marked and its amount is
            // strictly larger; on a tie 205000033 stands. The same choice picks the field for A,
            // so both amounts come from the same alternative.
            const bool alt = isXSet(205005007, n) && getFieldValue(205005063, n) > getFieldValue(205000033, n);
            // Two thirds of the chosen amount go to 902, so 90000 adds 60000.
            D += getFieldValue(alt ? 205005063 : 205000033, n) * twoThirds;
            A += getFieldValue(alt ? 205005052 : 205000022, n);
            B += getFieldValue(205010024, n);
        }
        // Writes the running sum, so the last pass leaves the total. A K10 attached to some other
        // form adds nothing but still counts as a source, which keeps 902 from being released.
        writeCollected(p1(902), D);
        anyK10 = true;
    }
    if (!anyK10)
        releaseCollected(p1(902));

    bool anyK10A = false;
    const int firstK4 = getAttachmentNumber(form::K4, firstInstance(form::K4));
    for (int n = firstInstance(form::K10A); n != 0; n = nextInstance(form::K10A, n)) {
        const int parent = getParentAttachmentNumber(form::K10A, n);
        // The accepted parents are fewer than for K10: only this INK1 and the first K4.
        if (parent == 0 || (parent != own && parent != firstK4))
            continue;
        C += getFieldValue(207000022, n) + getFieldValue(207005024, n);
        E += getFieldValue(207000033, n);
        writeCollected(p1(909), E);
        anyK10A = true;
    }
    if (!anyK10A)
        releaseCollected(p1(909));

    for (int n = firstInstance(form::N3A); n != 0; n = nextInstance(form::N3A, n))
        if (isAttachedTo(ink1::FormNo, instance_, form::N3A, n))
            F += getFieldValue(196010073, n);
    const double G = sumFieldOverInstances(227000016) + sumFieldOverInstances(227005029) +
                     sumFieldOverInstances(227005042);
    setFieldValue(p1(29), A + G + B + F + C);
}

// Shared by both pages, and the order matters. K12 and K4 fill 904, 906 and 912 before the
// interest sums are formed, FR comes before BRN because BRN adds to its amounts, and the two
// totals are computed last. 902 and 909 are not collected here but keep what the last
// collectK10Amounts left.
void C1::updateTotals()
{
    collectK12AndK4();
    collectFrAmounts();
    collectBrnAmounts();
    // Opened first, then greyed again below for each field whose attachment is present, so a
    // removed K3 or K1 leaves its fields editable.
    for (int id : {p1(46), p1(45), p1(55)})
        setFieldEnabled(id, 1);

    if (isFirstAttachedTo(form::K3, ink1::FormNo, instance_)) {
        writeCollected(p1(46), sumFieldsOverAllAttachments(ink1::FormNo, form::K3, {110000033}));
        setFieldEnabled(p1(46), 0);
    } else {
        releaseCollected(p1(46));
    }
    if (isFirstAttachedTo(form::K1, ink1::FormNo, instance_)) {
        setFieldEnabled(p1(45), 0);
        setFieldEnabled(p1(55), 0);
        // Reads the K1 with the same instance number as this page; when there is none, 0 is
        // written.
        writeCollected(p1(45), formExists(form::K1, instance_) ? getFieldValue(160000045, instance_) : 0.0);
        writeCollected(p1(55), formExists(form::K1, instance_) ? getFieldValue(160000046, instance_) : 0.0);
    } else {
        releaseCollected(p1(45));
        releaseCollected(p1(55));
    }
    // Must follow the K1 step, since it overwrites what that step wrote. With 5000 pre-printed in
    // 044 and 047 marked, 045 becomes an explicit 0. A pair whose pre-printed amount is 0 is left
    // alone, and removing the mark takes both explicit zeros away.
    if (isXSet(p1(47))) {
        if (getFieldValue(p1(44)) != 0.0) {
            setFieldValue(p1(45), 0.0);
            setExplicitZeroOfInstance(p1(45), instance_, 1);
        }
        if (getFieldValue(p1(54)) != 0.0) {
            setFieldValue(p1(55), 0.0);
            setExplicitZeroOfInstance(p1(55), instance_, 1);
        }
    } else {
        setExplicitZeroOfInstance(p1(45), instance_, 0);
        setExplicitZeroOfInstance(p1(55), instance_, 0);
    }
    computeServiceTotal();
    computeCapitalTotal();
    markCorrectedPage1();
}

// Both forms can hang on INK1 directly or on another attachment, a K12 on a K4 and a K4 on a K1,
// so each amount adds the two routes. Either route is enough to keep the fields from being
// released.
void C1::collectK12AndK4()
{
    if (hasAttachment(ink1::FormNo, form::K12) || hasAttachment(form::K4, form::K12)) {
        writeCollected(p1(906), sumFieldsOverAllAttachments(ink1::FormNo, form::K12, {206000016, 206005023}) +
                                    sumFieldsOverAllAttachments(form::K4, form::K12, {206000016, 206005023}));
    } else {
        releaseCollected(p1(906));
    }
    if (hasAttachment(form::K1, form::K4) || hasAttachment(ink1::FormNo, form::K4)) {
        writeCollected(p1(904), sumFieldsOverAllAttachments(form::K1, form::K4, {225015222}) +
                                    sumFieldsOverAllAttachments(ink1::FormNo, form::K4, {225015222}));
        writeCollected(p1(912), sumFieldsOverAllAttachments(form::K1, form::K4, {225015223}) +
                                    sumFieldsOverAllAttachments(ink1::FormNo, form::K4, {225015223}));
    } else {
        releaseCollected(p1(904));
        releaseCollected(p1(912));
    }
}

namespace {

// The own interest amounts: the collected sums, or 0 when they equal the pre-printed value.
void computeOwnInterest(C1& f)
{
    // The first sum is the income side, built from 902, 904, 906, 907 and 909, and the second the
    // expense side, from 912, 917 and 922. They have to be current before this runs, so any step
    // that changes one of them must be followed by a new call.
    const double s1 = f.sumFields({p1(904), p1(902), p1(906), p1(907), p1(909)});
    const double s2 = f.sumFields({p1(912), p1(917), p1(922)});
    f.setFieldValue(p1(41), s1 == f.getFieldValue(p1(40), 1) ? 0.0 : s1);
    f.setFieldValue(p1(51), s2 == f.getFieldValue(p1(50), 1) ? 0.0 : s2);
}

} // namespace

void C1::collectFrAmounts()
{
    // The limit is 1500000 for a single person or an estate and 3000000 otherwise. It matters only
    // when the box read from the first FR holds "X".
    const double threshold =
        (isEnsamstaende() != 0 || isDodsbo() != 0 || isDodsboTidigare() != 0) ? 1500000.0 : 3000000.0;
    if (hasAttachedFR()) {
        // Zeroed first, so that 071 and 075 hold no earlier amount when the conditions below keep
        // the FR amounts out.
        writeCollected(p1(71), 0.0);
        writeCollected(p1(75), 0.0);
        for (int id : {p1(41), p1(51), p1(71), p1(75), p1(908)})
            setFieldEnabled(id, 0);
        writeCollected(p1(908), sumFieldsOverAllAttachments(ink1::FormNo, form::FR, {265000131}) +
                                    sumFieldsOverAllAttachments(ink1::FormNo, form::FR, {265005198}));
        const int fr = firstAttachedTo(form::FR);
        auto SumA = [&](int fieldId) { return sumOverAttachments(ink1::FormNo, form::FR, fieldId); };
        RWCString box;
        getFieldText(box, 265000152, fr);
        // An empty box lets the amounts through without a limit, "X" only above the limit, and any
        // other text not at all. With "X" and a sum of 2800000, a single person passes 1500000 and
        // gets the amounts, while others stay below 3000000 and keep 0.
        if (box.isNull() || (box == "X" && SumA(265010113) > threshold)) {
            const double a = SumA(265010111);
            const double b = SumA(265010112);
            // Nothing is written only when both amounts equal their pre-printed values. If just
            // one differs, both are written, so the pair stays together.
            if (!(getFieldValue(p1(70), 1) == a && getFieldValue(p1(74), 1) == b)) {
                writeCollected(p1(71), a, 1);
                writeCollected(p1(75), b, 1);
            }
        }
        writeCollected(p1(907), SumA(265000130) + SumA(265005197));
        writeCollected(p1(917), SumA(265010086));
    } else {
        releaseCollected(p1(71));
        releaseCollected(p1(75));
        // With a BRN attached these fields are not released, because collectBrnAmounts, which
        // updateTotals calls next, fills them.
        if (!hasAttachment(ink1::FormNo, form::BRN)) {
            // Neither FR nor BRN: nothing feeds the interest sums any more.
            for (int id : {p1(908), p1(907), p1(917)})
                releaseCollected(id);
            setFieldEnabled(p1(41), 1);
            setFieldEnabled(p1(51), 1);
        }
    }
    // Runs with or without an FR, since the sums also contain amounts from K4, K10, K10A and K12.
    computeOwnInterest(*this);
}

// Relies on collectFrAmounts having run just before in the same pass, because it builds on the
// amounts in 907, 908 and 917.
void C1::collectBrnAmounts()
{
    if (!hasAttachment(ink1::FormNo, form::BRN))
        return;
    for (int id : {p1(41), p1(51), p1(908)})
        setFieldEnabled(id, 0);
    auto SumA = [&](int fieldId) { return sumOverAttachments(ink1::FormNo, form::BRN, fieldId); };
    // With an FR the fields hold fresh FR amounts to add to; without one they may still hold the
    // BRN amounts of the last pass, which must not be counted twice. FR 2000 and BRN 500 give 2500
    // on each pass; BRN 500 alone gives 0 * 500 + 500 = 500.
    const double base = hasAttachedFR() ? 1.0 : 0.0;
    writeCollected(p1(908), base * getFieldValue(p1(908)) + SumA(589000152) + SumA(589000052));
    writeCollected(p1(907), base * getFieldValue(p1(907)) + SumA(589000151));
    writeCollected(p1(917), base * getFieldValue(p1(917)) + SumA(589000201));
    // The interest sums were formed before the BRN amounts went into 907 and 917, so they are
    // formed again.
    computeOwnInterest(*this);
}

void C1::computeServiceTotal()
{
    auto corr = [&](int pre, int own) { return getCorrectedValue(p1(pre), p1(own)); };
    auto x1 = [&](int no) { return getFieldValue(p1(no), 1); };
    // Only the part of 014 above 7000 and of 018 above 1000 is deducted: 9500 in 014 deducts 2500,
    // and 6000 deducts nothing. 016 and 017 are deducted in full.
    const double total = corr(10, 11) + corr(12, 13) - maxValue(0.0, x1(14) - 7000.0) - x1(16) - x1(17) -
                         maxValue(0.0, x1(18) - 1000.0) + corr(20, 21) + corr(22, 23) + corr(24, 25) + corr(27, 28) +
                         x1(29);
    // A negative total is stored as 0 in both fields.
    setFieldValue(p1(960), maxValue(0.0, total));
    setFieldValue(p1(955), maxValue(0.0, total));
}

void C1::computeCapitalTotal()
{
    auto corr = [&](int pre, int own) { return getCorrectedValue(p1(pre), p1(own)); };
    auto x1 = [&](int fieldId) { return getFieldValue(fieldId, 1); };
    // Unlike the service total this may go negative. 056 counts only above 1000, so 1800 deducts
    // 800. The last two terms lie on page 2, which is why x1 takes a whole field id here and why
    // page 2 also triggers this calculation.
    setFieldValue(p1(961), corr(44, 45) - corr(54, 55) + corr(40, 41) + x1(p1(46)) - corr(50, 51) -
                               maxValue(0.0, x1(p1(56)) - 1000.0) + x1(p2(70)) - x1(p2(71)));
}

int C1_1::fieldChanged(int fieldId)
{
    const int result = C1::fieldChanged(fieldId);
    // A field of another page becomes -1, which matches no case and no entry in the list, so such
    // a change starts no dialog and no totals here.
    const int no = fieldIdToPageId(fieldId) == ink1::Page1 ? fieldIdToFieldNo(fieldId) : -1;
    // The numbers whose change calls for new totals. A field that becomes an input to one of the
    // totals must be added here, or an edit shows only after the next recalculate.
    static constexpr int totalsFields[] = {10, 11, 12, 13, 14, 16, 17, 18, 20,  21,  22,  23,  24,  25,  27, 28, 29,
                                           36, 37, 40, 41, 44, 45, 46, 47, 50,  51,  54,  55,  56,  907, 908, 917};
    bool totals = std::find(std::begin(totalsFields), std::end(totalsFields), no) != std::end(totalsFields);
    switch (no) {
    case 4:
        validatePersonalNumber(p1(4));
        setFieldText(p1(941), "");
        setFieldText(p1(943), "");
        break;
    case 918:
    case 919:
        keepXExclusive(fieldId, {no == 918 ? p1(919) : p1(918)});
        totals = true;
        break;
    // The dialogs write straight into page fields, so the totals are requested here by hand for
    // this and the three cases below.
    case 971:
        runTravelDialog();
        totals = true;
        break;
    case 972:
        runInterestIncomeDialog();
        totals = true;
        break;
    case 973:
        runInterestExpenseDialog();
        totals = true;
        break;
    case 980:
        runSicknessDialog();
        totals = true;
        break;
    default:
        break;
    }
    if (totals)
        updateTotals();
    markCorrectedPage1();
    return result;
}

// ---- the dialogs of page 1 ----

void C1::runTravelDialog()
{
    openTravelDialog(*this);
    const bool anyCar = isXSet(p1(918)) || isXSet(p1(919)) || isXSet(p1(920)) || isXSet(p1(921));
    const bool anyAmount = anyFieldFilled({p1(36), p1(37), p1(38), p1(39), p1(136), p1(137)});
    // 014 can be typed only while no car box is marked and no dialog amount is filled; otherwise
    // it is the result of the calculation below.
    setFieldEnabled(p1(14), !anyCar && !anyAmount);
    auto route = [&](int days, int km, int petrol, int diesel) {
        // Petrol is tested before diesel. For 200 days of 50 km, 200 * 50 / 10 * 18 gives 18000
        // without a mark, 9000 with petrol and 6000 with diesel.
        const double rate = isXSet(petrol) ? 9.0 : isXSet(diesel) ? 6.0 : 18.0;
        return getFieldValue(days) * getFieldValue(km) / 10.0 * rate;
    };
    double travel = 0;
    // At least one route must have both days and distance, or the travel part stays 0. The amounts
    // in 136 and 137 are added either way.
    if (allFieldsFilled({p1(36), p1(37)}) || allFieldsFilled({p1(38), p1(39)}))
        travel = route(p1(36), p1(37), p1(918), p1(919)) + route(p1(38), p1(39), p1(920), p1(921));
    setFieldValue(p1(14), travel + getFieldValue(p1(136)) + getFieldValue(p1(137)));
    // The amount stands for what the user entered in the dialog.
    setUserEntered(p1(14), 1);
}

// Attachments that already supply an amount disable its control in the dialog. The explicit zero
// is passed in from 041 and goes back only when the dialog is confirmed.
void C1::runInterestIncomeDialog()
{
    InterestIncomeInput in;
    in.disableInterest = hasAttachedFR();
    in.disableK4Gain = isFirstAttachedTo(form::K4, form::K1, firstInstance(form::K1));
    in.disableK10Dividend = isK10Attached();
    in.disableK12Dividend = isK12Attached();
    in.disableK10AInterest = hasAttachment(ink1::FormNo, form::K10A) != 0;
    // A K10A counts on the return's first K4.
    if (!in.disableK10AInterest) {
        const int firstK4 = firstInstance(form::K4);
        // Without a K4 the loop ends before its first pass.
        for (int n = firstInstance(form::K10A); n != 0 && firstK4 != 0; n = nextInstance(form::K10A, n))
            if (isAttachedTo(form::K4, firstK4, form::K10A, n))
                in.disableK10AInterest = true;
    }
    in.explicitZero = isExplicitZero(p1(41)) != 0;
    bool box = in.explicitZero;
    if (openInterestIncomeDialog(*this, in, box))
        setExplicitZero(p1(41), box ? 1 : 0);
}

// The counterpart for 051, with the same rule that the explicit zero changes only on confirmation.
void C1::runInterestExpenseDialog()
{
    InterestExpenseInput in;
    in.disableInterest = hasAttachedFR();
    in.disableK4Loss = isFirstAttachedTo(form::K4, form::K1, firstInstance(form::K1));
    in.disableK10Interest = isK10Attached();
    in.explicitZero = isExplicitZero(p1(51)) != 0;
    bool box = in.explicitZero;
    if (openInterestExpenseDialog(*this, in, box))
        setExplicitZero(p1(51), box ? 1 : 0);
}

void C1::runSicknessDialog()
{
    openSicknessDialog(*this);
}

// ---- page 2 ----

void C1_2::followTaxCalculation()
{
    // While 920 is marked, 107 and 108 belong to the tax calculation and are greyed. When the
    // calculation yields nothing they keep their present values. The first result goes to 108 and
    // the second to 107.
    if (isXSet(p2(920))) {
        setFieldEnabled(p2(108), 0);
        setFieldEnabled(p2(107), 0);
        double first = 0, second = 0;
        if (fetchReductionFromTaxCalculation(first, second)) {
            setFieldValue(p2(108), first);
            setFieldValue(p2(107), second);
        }
    } else {
        setFieldEnabled(p2(108), 1);
        setFieldEnabled(p2(107), 1);
    }
}

int C1_2::recalculate()
{
    C1::recalculate();
    RWCString t;
    const RWCString home = getTelefonBostad();
    // The stored telephone numbers only fill an empty field, so a number already on the page is
    // kept.
    if (!home.isNull() && getFieldText(t, p2(151)).isNull())
        setFieldText(p2(151), home);
    const RWCString work = getTelefonArbete();
    if (!work.isNull() && getFieldText(t, p2(155)).isNull())
        setFieldText(p2(155), work);
    setFieldText(p2(6), getPersonOrgNummer());

    // The mark is the default until the user touches it. The flag is set back to 0 afterwards so
    // that the default does not count as a choice. This must come before followTaxCalculation,
    // which reads the mark.
    if (!isUserEntered(p2(920))) {
        setFieldText(p2(920), "X");
        setUserEntered(p2(920), 0);
    }
    followTaxCalculation();
    setFieldEnabled(p2(70), 1);
    setFieldEnabled(p2(71), 1);
    collectPropertyUnits(ink1::FormNo);

    if (hasAttachment(ink1::FormNo, form::BLS)) {
        setFieldEnabled(p2(41), 0);
        setFieldEnabled(p2(59), 0);
        writeCollected(p2(41), sumOverAttachments(ink1::FormNo, form::BLS, 595000047));
        writeCollected(p2(59), sumOverAttachments(ink1::FormNo, form::BLS, 595000055));
    } else {
        releaseCollected(p2(41));
        releaseCollected(p2(59));
    }

    // N1, N2 or N3A counts when its first instance is attached to INK1 instance 1.
    const bool n1 = isFirstAttachedTo(form::N1, ink1::FormNo, 1);
    const bool n2 = isFirstAttachedTo(form::N2, ink1::FormNo, 1);
    const bool n3a = isFirstAttachedTo(form::N3A, ink1::FormNo, 1);
    auto SumChk = [&](int formNo, int check, int fieldId) {
        return sumSpecialFieldsOnAllMultiples(ink1::FormNo, formNo, check, fieldId);
    };
    auto SumAny = [&](int formNo, int fieldId) { return sumFieldsOverAllAttachments(ink1::FormNo, formNo, {fieldId}); };

    if (n1 || n2) {
        for (int no : {28, 32, 34, 37})
            setFieldEnabled(p2(no), 0);
        // The same amount fields serve two targets: check field 010 goes with 028 and 032, 011
        // with 034 and 037.
        writeCollected(p2(28), SumChk(form::N1, 150000010, 150000075) + SumChk(form::N2, 155000010, 155005072));
        writeCollected(p2(32), SumChk(form::N1, 150000010, 150000078) + SumChk(form::N2, 155000010, 155005075));
        writeCollected(p2(34), SumChk(form::N1, 150000011, 150000075) + SumChk(form::N2, 155000011, 155005072));
        writeCollected(p2(37), SumChk(form::N1, 150000011, 150000078) + SumChk(form::N2, 155000011, 155005075));
    } else {
        for (int no : {28, 32, 34, 37})
            releaseCollected(p2(no));
    }
    if (n3a) {
        for (int no : {29, 33, 35, 38})
            setFieldEnabled(p2(no), 0);
        writeCollected(p2(29), SumChk(form::N3A, 196000010, 196000049));
        writeCollected(p2(33), SumChk(form::N3A, 196000010, 196000054));
        writeCollected(p2(35), SumChk(form::N3A, 196000011, 196000049));
        writeCollected(p2(38), SumChk(form::N3A, 196000011, 196000054));
    } else {
        for (int no : {29, 33, 35, 38})
            releaseCollected(p2(no));
    }

    if (n1 || n2 || n3a) {
        writeCollected(p2(926),
                       SumAny(form::N1, 150000933) + SumAny(form::N2, 155005933) + SumAny(form::N3A, 196000933));
        for (int no : {42, 43, 110, 111, 58, 70, 71})
            setFieldEnabled(p2(no), 0);
        writeCollected(p2(42),
                       SumAny(form::N2, 155005041) + SumAny(form::N1, 150000061) + SumAny(form::N3A, 196000026));
        double tax = 0;
        // Tells a marked form with tax 0 from no marked form at all. In the first case 080 is
        // written with 0 and greyed, in the second it is released. The mark is read from the first
        // instance of each form.
        bool held = false;
        if (n1 && isXSet(150000970, firstInstance(form::N1))) {
            tax = SumAny(form::N1, 150000077);
            held = true;
        }
        if (n2 && isXSet(155005970, firstInstance(form::N2))) {
            tax += SumAny(form::N2, 155005074);
            held = true;
        }
        if (n3a && isXSet(196000970, firstInstance(form::N3A))) {
            tax += SumAny(form::N3A, 196000051);
            held = true;
        }
        if (held) {
            writeCollected(p2(80), tax);
            setFieldEnabled(p2(80), 0);
        } else {
            releaseCollected(p2(80));
        }
        writeCollected(p2(43),
                       SumAny(form::N1, 150000069) + SumAny(form::N2, 155005052) + SumAny(form::N3A, 196010049));
        writeCollected(p2(58),
                       SumAny(form::N1, 150000070) + SumAny(form::N2, 155005066) + SumAny(form::N3A, 196010050));

        // A sum of 0 cannot show whether a zero was stated or nothing was entered, so the flag is
        // looked up separately on the forms attached to this instance.
        auto anyExplicitZero = [&](int formNo, int fieldId) {
            for (int n = firstInstance(formNo); n != 0; n = nextInstance(formNo, n))
                if (isAttachedTo(ink1::FormNo, instance_, formNo, n) && isExplicitZero(fieldId, n))
                    return true;
            return false;
        };
        const bool z1 = anyExplicitZero(form::N2, 155000060), z2 = anyExplicitZero(form::N2, 155000908);
        const bool z3 = anyExplicitZero(form::N1, 150005095), z4 = anyExplicitZero(form::N1, 150005918);
        setExplicitZeroOfInstance(p2(110), instance_, z1 || z3);
        writeCollected(p2(110), SumAny(form::N2, 155000060) + SumAny(form::N1, 150005095));
        setExplicitZeroOfInstance(p2(111), instance_, z2 || z4);
        writeCollected(p2(111), SumAny(form::N2, 155000909) + SumAny(form::N1, 150005919));
        writeCollected(p2(70),
                       SumAny(form::N1, 150000063) + SumAny(form::N2, 155005046) + SumAny(form::N3A, 196000033));
        writeCollected(p2(71),
                       SumAny(form::N2, 155005063) + SumAny(form::N1, 150000065) + SumAny(form::N3A, 196000034));
        // 070 and 071 are inputs to the capital total on page 1, so it is formed again once they
        // are written.
        computeCapitalTotal();
    } else {
        for (int no : {926, 42, 43, 58, 70, 71, 80})
            releaseCollected(p2(no));
        releaseCollected(p2(110), 0, true);
        releaseCollected(p2(111), 0, true);
    }
    markCorrectedPage2();
    return 0;
}

int C1_2::fieldChanged(int fieldId)
{
    const int result = C1::fieldChanged(fieldId);
    switch (fieldId) {
    case p2(70):
    case p2(71):
        updateTotals();
        break;
    case p2(107):
    case p2(108):
    case p2(920):
        // A change to 107 or 108 also counts as a decision about 920, so the next recalculate no
        // longer puts the default mark back.
        setUserEntered(p2(920), 1);
        followTaxCalculation();
        break;
    default:
        break;
    }
    markCorrectedPage2();
    return result;
}
