/*
 * Fills and sums a household's cash calculation over two pages. Amounts reach page 1 from the
 * attached BKB or by typing, computeCashResult turns them into the result in p1(37), and
 * computeFamilyCosts sets that result against the living costs on page 2. The standard costs come
 * from constant tables, looked up by computeNormCosts from the ages and category texts of the
 * household rows. The methods hand each other nothing directly: each reads fields that an earlier
 * one wrote. The transfer must therefore run before the cash result, and both the cash result and
 * the standard costs before the family costs.
 */
#include "returnforms/appendices/KB.h"

#include "returnforms/appendices/BKB.h"
#include "returnforms/appendices/BOKALK.h"

#include "core/AmountMath.h"

#include <array>

using namespace kb;
using namespace formlink;

namespace {

// Person tables by age band: the amount for a letter, or for any letter where only one is given.
struct PersonBand {
    // Inclusive upper age; the lower limit is the previous band's lastAge plus one, so the band
    // with 14 covers 11 to 14.
    int lastAge;
    // P1 to P4: {female, male}; equal where the table makes no difference.
    std::array<std::array<double, 2>, 4> amounts;
};

// Must stay in ascending order of lastAge, because personNorm takes the first band that reaches
// the age. The last band's 1000 catches everyone over 60.
constexpr PersonBand kPersonBands[] = {
    {2, {{{7080, 7080}, {3960, 3960}, {1080, 1080}, {5160, 5160}}}},
    {3, {{{7080, 7080}, {3960, 3960}, {1080, 1080}, {1320, 1320}}}},
    {6, {{{9600, 9600}, {4680, 4680}, {1800, 1800}, {840, 840}}}},
    {10, {{{11520, 11520}, {4800, 4800}, {2400, 2400}, {840, 840}}}},
    {14, {{{11880, 13440}, {5160, 5160}, {3480, 3480}, {1680, 1440}}}},
    {18, {{{12720, 15840}, {5520, 5520}, {3720, 3720}, {2040, 1560}}}},
    {30, {{{12240, 15960}, {5400, 5400}, {3840, 3840}, {2520, 2040}}}},
    {49, {{{12120, 15360}, {5400, 5400}, {3840, 3840}, {2520, 2040}}}},
    {60, {{{12120, 15360}, {5400, 5400}, {3840, 3840}, {2280, 2040}}}},
    {1000, {{{11160, 13080}, {5400, 5400}, {3840, 3840}, {2280, 2040}}}},
};

// One row per table H1 to H4, one column per household size from 1 to 7 persons.
constexpr double kHouseholdTables[4][7] = {
    {960, 1560, 2280, 2640, 3360, 3600, 3960},
    {4080, 4800, 6120, 6840, 8400, 9600, 10440},
    {5880, 6480, 6840, 7200, 7560, 7920, 8280},
    {1320, 1440, 1560, 1680, 1800, 1920, 1920},
};

// The fields page 1 takes from the attachment: locked while one is attached.
constexpr int kFromBkb[] = {p1(15), p1(16), p1(17), p1(18), p1(19), p1(20), p1(21), p1(22), p1(74), p1(26),
                            p1(27), p1(29), p1(30), p1(35), p1(36), p1(40), p1(41), p1(42), p1(43), p1(44),
                            p1(45), p1(47), p1(48), p1(56), p1(65), p1(66), p1(70), p1(71)};

constexpr SingleEntry kToBkb{"Gå till blankett beräkningsbilaga kontantberäkning", formcmd::LinkFirst};

// 906 to 910 repeat the targets of 901 to 905; 911 goes to the first of the three BKB amounts
// summed in p1(47).
constexpr LinkEntry kLinks[] = {
    {.fieldId = p1(901), .click = Click::Go, .clickTarget = bkb::p1(10), .single = kToBkb},
    {.fieldId = p1(902), .click = Click::Go, .clickTarget = bkb::p2(12), .single = kToBkb},
    {.fieldId = p1(903), .click = Click::Go, .clickTarget = bkb::p3(1), .single = kToBkb},
    {.fieldId = p1(904), .click = Click::Go, .clickTarget = bkb::p4(1), .single = kToBkb},
    {.fieldId = p1(905), .click = Click::Go, .clickTarget = bkb::p5(12), .single = kToBkb},
    {.fieldId = p1(906), .click = Click::Go, .clickTarget = bkb::p1(10), .single = kToBkb},
    {.fieldId = p1(907), .click = Click::Go, .clickTarget = bkb::p2(12), .single = kToBkb},
    {.fieldId = p1(908), .click = Click::Go, .clickTarget = bkb::p3(1), .single = kToBkb},
    {.fieldId = p1(909), .click = Click::Go, .clickTarget = bkb::p4(1), .single = kToBkb},
    {.fieldId = p1(910), .click = Click::Go, .clickTarget = bkb::p5(12), .single = kToBkb},
    {.fieldId = p1(911), .click = Click::Go, .clickTarget = bkb::p4(80), .single = kToBkb},
};

} // namespace

// Finds the first band that reaches the age, then picks the amount by letter: table 1, age 12 and
// 'P' stops at the band ending at 14 and gives 13440. From age 11 a letter that does not belong to
// the band gives 0, so 'K' at age 18 adds nothing.
double kb::personNorm(int table, int age, char code)
{
    if (table < 1 || table > 4 || age <= 0)
        return 0;
    for (const PersonBand& band : kPersonBands) {
        if (age > band.lastAge)
            continue;
        const auto& pair = band.amounts[table - 1];
        const bool child = band.lastAge <= 10;
        const bool young = band.lastAge <= 18;
        // Children up to 10 need no letter; 11 to 18 are F or P, adults K or M.
        if (child)
            return code == 0 ? 0 : pair[0];
        if (young)
            return code == 'F' ? pair[0] : code == 'P' ? pair[1] : 0;
        return code == 'K' ? pair[0] : code == 'M' ? pair[1] : 0;
    }
    return 0;
}

// Sizes above seven use the seven-person column: table 2 with 9 persons gives 10440.
double kb::householdNorm(int table, int persons)
{
    if (table < 1 || table > 4 || persons <= 0)
        return 0;
    return kHouseholdTables[table - 1][std::min(persons, 7) - 1];
}

RWCString CKB::text(int fieldId) const
{
    RWCString t;
    return getFieldText(t, fieldId);
}

RWCString CKB::categoryText(int age, const RWCString& code)
{
    return householdCategoryText(*this, age, code);
}

LinkTable CKB::formLinks() const
{
    return kLinks;
}

int CKB::attachedBkb() const
{
    return firstAttachment(FormNo, bkb::FormNo);
}

// Only a direct click or menu index 0 on a known link, with a BKB attached, is handled here;
// everything else falls through to the base class.
int CKB::goToLinkedForm(int index, int fieldId)
{
    fieldId = linkCommandField(fieldId);
    const LinkEntry* link = findLink(fieldId);
    const int bkbInstance = attachedBkb();
    if (link && bkbInstance != 0 && (index == DirectClick || index == 0)) {
        gotoField(link->clickTarget, bkbInstance);
        return fieldId;
    }
    return CVtForm::goToLinkedForm(index, fieldId);
}

// Overwrites and locks the fields in kFromBkb when a BKB is attached. Without one it unlocks them
// and leaves their amounts as they stand, clearing only the two note texts 074 and 055.
void CKB::transferFromBkb()
{
    const int b = attachedBkb();
    if (b == 0) {
        // Without an attachment the amounts are the person's own.
        setFieldsEnabled(1, kFromBkb);
        // Must follow the unlocking above, since 074 is in kFromBkb and would otherwise stay open
        // for typing.
        setFieldEnabled(p1(74), 0);
        setFieldEnabled(p1(55), 0);
        setFieldText(p1(74), RWCString());
        setFieldText(p1(55), RWCString());
        return;
    }
    auto v = [&](std::initializer_list<int> ids) {
        double sum = 0;
        for (int id : ids)
            sum += getFieldValue(id, b);
        return sum;
    };
    setFieldsEnabled(0, kFromBkb);
    setFieldValue(p1(15), v({bkb::p1(14)}));
    setFieldValue(p1(16), v({bkb::p1(30)}));
    setFieldValue(p1(17), v({bkb::p2(22)}));
    setFieldValue(p1(18), v({bkb::p2(26)}));
    setFieldValue(p1(19), v({bkb::p3(5)}));
    setFieldValue(p1(20), v({bkb::p3(48)}));
    setFieldValue(p1(21), v({bkb::p3(68)}));
    setFieldValue(p1(22), v({bkb::p4(44)}));
    // Tests the amount just written to 022, so it has to come after that line; 055 depends on 056
    // in the same way.
    setFieldText(p1(74), isFieldFilled(p1(22)) ? FromAttachment : "");

    const double assetsLast = v({bkb::p5(12), bkb::p5(15), bkb::p5(18), bkb::p5(24), bkb::p5(30)});
    const double assetsThis = v({bkb::p5(13), bkb::p5(16), bkb::p5(19), bkb::p5(25), bkb::p5(31)});
    const double debtsThis = v({bkb::p5(28), bkb::p5(22)});
    const double debtsLast = v({bkb::p5(27), bkb::p5(21)});
    setFieldValue(p1(26), assetsLast);
    setFieldValue(p1(27), assetsThis);
    setFieldValue(p1(29), debtsThis);
    setFieldValue(p1(30), debtsLast);

    // The spouse's column of the attachment, netted.
    const double spouse = v({bkb::p1(15), bkb::p1(31), bkb::p2(23), bkb::p2(27), bkb::p3(6), bkb::p3(49),
                             bkb::p3(69), bkb::p4(45), bkb::p4(87)}) -
                          v({bkb::p1(45), bkb::p1(47), bkb::p2(39), bkb::p2(62), bkb::p3(41), bkb::p3(53),
                             bkb::p4(78), bkb::p5(66), bkb::p4(81), bkb::p4(83), bkb::p4(85)});
    // The net is split by sign over two fields, and computeCashResult adds 035 and subtracts 036
    // to get the signed net back.
    setFieldValue(p1(35), positivePart(spouse));
    setFieldValue(p1(36), negativePart(spouse));

    setFieldValue(p1(40), v({bkb::p1(44)}));
    setFieldValue(p1(41), v({bkb::p1(46)}));
    setFieldValue(p1(42), v({bkb::p2(38)}));
    setFieldValue(p1(43), v({bkb::p2(61)}));
    setFieldValue(p1(44), v({bkb::p3(40)}));
    setFieldValue(p1(45), v({bkb::p3(52)}));
    setFieldValue(p1(47), v({bkb::p4(80), bkb::p4(82), bkb::p4(84)}));
    setFieldValue(p1(48), v({bkb::p4(86)}));
    setFieldValue(p1(56), v({bkb::p4(77)}));
    setFieldText(p1(55), isFieldFilled(p1(56)) ? FromAttachment : "");

    // The same balances as in 026 to 030, but in the opposite order, so that a rise in assets or a
    // fall in debts counts as cash out.
    setFieldValue(p1(65), assetsThis);
    setFieldValue(p1(66), assetsLast);
    setFieldValue(p1(70), debtsLast);
    setFieldValue(p1(71), debtsThis);
}

// Works downwards: the changes in 028, 031, 067 and 072 must be set before the sums 032 and 073
// that include them. Assets falling from 100000 to 80000 give 20000 in 028 as cash in and 0 in
// 067. Fields such as 025, 046 and 058 are summed too, though the transfer does not fill them.
void CKB::computeCashResult()
{
    setFieldValue(p1(28), positivePart(subtractFields(p1(26), p1(27))));
    setFieldValue(p1(31), positivePart(subtractFields(p1(29), p1(30))));
    setFieldValue(p1(32), sumFields({p1(15), p1(16), p1(17), p1(18), p1(19), p1(20), p1(21), p1(22), p1(25),
                                     p1(28), p1(31)}));
    setFieldValue(p1(67), positivePart(subtractFields(p1(65), p1(66))));
    setFieldValue(p1(72), positivePart(subtractFields(p1(70), p1(71))));
    setFieldValue(p1(73), sumFields({p1(40), p1(41), p1(42), p1(43), p1(44), p1(45), p1(46), p1(47), p1(48),
                                     p1(49), p1(50), p1(56), p1(58), p1(60), p1(62), p1(67), p1(72)}));
    setFieldValue(p1(33), getFieldValue(p1(73)));
    setFieldValue(p1(34), subtractFields(p1(32), p1(33)));
    setFieldValue(p1(37), getFieldValue(p1(34)) + getFieldValue(p1(35)) - getFieldValue(p1(36)));
}

// Totals two columns of yearly costs, the even fields 020 to 034 and the odd fields 021 to 035.
// The costs in 036 to 041 are common to both and are added to each total.
void CKB::computeFamilyCosts()
{
    const double further = sumFields({p2(36), p2(37), p2(38), p2(39), p2(40), p2(41)});
    setFieldValue(p2(42), sumFieldRange(p2(20), p2(34), 2) + further);
    setFieldValue(p2(43), sumFieldRange(p2(21), p2(35), 2) + further);
    setFieldValue(p2(46), getFieldValue(p1(37)));
    // Without an X in 044 the odd column's total is used, even when 045 is empty too.
    setFieldValue(p2(48), getFieldValue(isXSet(p2(44)) ? p2(42) : p2(43)));
    setFieldValue(p2(47), floorTolerant(getFieldValue(p2(46)) / 12));
    setFieldValue(p2(49), floorTolerant(getFieldValue(p2(48)) / 12));
    setFieldValue(p2(50), subtractFields(p2(46), p2(48)));
    // Taken from the two rounded months, not from 050. With 100000 left and costs of 90007 the
    // months are 8333 and 7500, so 051 is 833, while 9993 / 12 would round down to 832.
    setFieldValue(p2(51), subtractFields(p2(47), p2(49)));
}

// Adds up the person amounts per table and looks up the household amounts once by head count. A
// woman of 35 (K), a man of 40 (M) and a child of 8 give 12120 + 15360 + 11520 = 39000 in 020, and
// 2280 in 028 for three persons.
void CKB::computeNormCosts()
{
    std::array<double, 4> person{};
    int persons = 0;
    for (int k = 0; k < Rows; ++k) {
        const RWCString category = text(categoryField(k));
        // The category text decides whether a row counts as a person; an age alone does not.
        if (category.isNull())
            continue;
        ++persons;
        const int age = static_cast<int>(getFieldValue(ageField(k)));
        for (int t = 0; t < 4; ++t)
            person[t] += personNorm(t + 1, age, category[0]);
    }
    for (int t = 0; t < 4; ++t) {
        setFieldValue(p2(20 + 2 * t), person[t]);
        setFieldValue(p2(28 + 2 * t), householdNorm(t + 1, persons));
    }
}

// The base class recalculates first, then the page's own steps run in the order their fields
// depend on each other. The standard costs are not looked up again here; page 2 does that when its
// fields change.
int CKB_1::recalculate()
{
    const int result = CVtForm::recalculate();
    setFieldText(p1(1), getNamn());
    setFieldText(p1(2), getPersonOrgNummer());
    transferFromBkb();
    computeCashResult();
    computeFamilyCosts();
    return result;
}

int CKB_1::fieldChanged(int fieldId)
{
    CVtForm::fieldChanged(fieldId);
    const int no = fieldId - Page1 * 1000;
    if (no == 2 || no == 5) {
        validatePersonalNumber(fieldId);
        return 0;
    }
    // Every amount of the page feeds the result; 020 as much as its neighbours.
    const bool amount = (no >= 15 && no <= 22) || (no >= 25 && no <= 37) || (no >= 40 && no <= 50) || no == 56 ||
                        no == 58 || no == 60 || no == 62 || (no >= 65 && no <= 67) || (no >= 70 && no <= 73);
    // The range also holds computed fields such as 032 and 037, so a value typed there is replaced
    // at once by the computed one.
    if (amount) {
        computeCashResult();
        computeFamilyCosts();
    }
    return 0;
}

int CKB_2::fieldChanged(int fieldId)
{
    CVtForm::fieldChanged(fieldId);
    const int no = fieldId - Page2 * 1000;
    if (no < 1 || no > 51)
        return 0;
    if (no >= 15 && no <= 19)
        return 0;
    if (no <= 2 * Rows) {
        // Age and category of a row share one index: 001 and 002 give 0, 013 and 014 give 6.
        const int k = (no - 1) / 2;
        // The text is settled from the age before computeNormCosts reads its first character as
        // the letter.
        setFieldText(categoryField(k),
                     categoryText(static_cast<int>(getFieldValue(ageField(k))), text(categoryField(k))));
        computeNormCosts();
    } else if (no == 44 || no == 45) {
        setXExclusive(fieldId, {no == 44 ? p2(45) : p2(44)});
    } else if ((no >= 20 && no <= 34 && no % 2 == 0) || no == 42) {
        // The even column belongs to the tables, so an amount typed there is overwritten with the
        // standard one; the odd column keeps what is typed.
        computeNormCosts();
    }
    computeFamilyCosts();
    return 0;
}
