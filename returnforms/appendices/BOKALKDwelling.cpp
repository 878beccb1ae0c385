// BOKALK pages 2, 4 and 5: the dwelling and its municipalities, its costs, and the loans.

#include "returnforms/appendices/BOKALK.h"

#include "core/AmountMath.h"
#include "core/NumberUtil.h"
#include "returnforms/appendices/Loans.h"

using namespace bokalk;

namespace {

// The same three fields decide both whether a click has an action and whether the menu opens, so
// the two answers agree.
bool isMunicipalityField(int fieldId)
{
    return fieldId == p2(25) || fieldId == p2(40) || fieldId == p2(64);
}

bool isOneOf(int value, std::initializer_list<int> values)
{
    for (int v : values)
        if (v == value)
            return true;
    return false;
}

} // namespace

// ---- Climate zone and running costs ----

int CBOKALK::climateZoneOfCode(const RWCString& code)
{
    // Four characters are needed for the lookup; a shorter code has no zone.
    if (code.length() <= 3)
        return 0;
    // The leading zero is lost in the number, so "0840" is compared as 840. Characters after the
    // fourth have no influence.
    const int four = stringToLong(code(0, 4));
    const int two = four / 100;
    // The first two digits give the usual zone and single municipalities deviate: 1315 gives 3
    // while the rest of 13 gives 4, and under 17 there are three outcomes, 1 for 1737, 3 for 1761
    // and 2 for 1715.
    switch (two) {
    case 1: case 3: case 4: case 5: case 6: case 7: return 3;
    case 8: return isOneOf(four, {840, 885}) ? 4 : 3;
    case 9: case 10: case 12: case 14: return 4;
    case 13: return four == 1315 ? 3 : 4;
    case 17:
        if (four == 1737)
            return 1;
        return isOneOf(four, {1761, 1764, 1780, 1781, 1785}) ? 3 : 2;
    case 18: return isOneOf(four, {1863, 1864, 1883, 1884, 1885}) ? 2 : 3;
    case 19: return isOneOf(four, {1904, 1962, 1982}) ? 2 : 3;
    case 20: return isOneOf(four, {2029, 2023}) ? 1 : 2;
    case 21: return 2;
    case 22: return isOneOf(four, {2260, 2283}) ? 1 : 2;
    case 23: case 25: return 1;
    case 24: return isOneOf(four, {2401, 2409, 2480}) ? 2 : 1;
    default: return 0;
    }
}

int CBOKALK::climateZone()
{
    // Without the MonthlyFee mark the code comes from field 102, whether or not House is marked.
    return climateZoneOfCode(text(isXSet(MonthlyFee) ? p2(100) : p2(102)));
}

// Writes the single costs only. Callers that need the sums must run sumDriftkostnader and then
// sumUtgifter afterwards.
void CBOKALK::computeDriftkostnader()
{
    const int zone = climateZone();
    setFieldValue(p4(26), zone);
    // Cleared before the mark is tested: without mark 25 the zone is still shown and 34 is 0,
    // while the other cost fields keep their values.
    setFieldValue(p4(34), 0);
    if (!isXSet(p4(25)))
        return;
    const double area = value(p4(27));
    // Zone 0 (an unknown code) leaves the heating cost as it was.
    if (zone == 1)
        setFieldValue(p4(28), area * 127);
    else if (zone == 2)
        setFieldValue(p4(28), area * 111);
    else if (zone == 3 || zone == 4)
        setFieldValue(p4(28), area * 101);
    // An area of 100 in zone 2 gives 11100 in field 28 and 2520 here.
    setFieldValue(p4(29), area * 25.2);
    // The kind of dwelling decides which page 2 marks count: 51 for a House, otherwise 6 or 7.
    const bool extra = isXSet(House) ? isXSet(p2(51)) : isXSet(p2(6)) || isXSet(p2(7));
    // The two branches exclude each other, and the unused fields are set to 0 so that
    // sumDriftkostnader never adds both. For an area of 100 it is 800 and 3000 in fields 30 and
    // 31, or 12500 in field 34.
    if (extra) {
        setFieldValue(p4(34), 0);
        setFieldValue(p4(30), area * 8);
        setFieldValue(p4(31), area * 30);
    } else {
        setFieldValue(p4(30), 0);
        setFieldValue(p4(31), 0);
        setFieldValue(p4(34), area * 125);
    }
}

void CBOKALK::sumDriftkostnader()
{
    setFieldValue(p4(37), sumFields({p4(28), p4(29), p4(30), p4(31), p4(33), p4(34), p4(36)}));
}

void CBOKALK::sumUtgifter()
{
    // Reads four stored subtotals, so each of them, 37 included, has to be up to date before this
    // runs.
    setFieldValue(p4(40), sumFields({p4(5), p4(13), p4(20), p4(37)}));
}

// ---- Loans ----

std::vector<int> CBOKALK::attachedLoans() const
{
    std::vector<int> loans;
    const int own = getAttachmentNumber(FormNo, instance_);
    // A calculation without an attachment number has no loans; otherwise a RAL whose parent number
    // is 0 would match.
    if (own == 0)
        return loans;
    for (int n = firstInstance(form::RAL); n != 0; n = nextInstance(form::RAL, n))
        if (getParentAttachmentNumber(form::RAL, n) == own)
            loans.push_back(n);
    return loans;
}

void CBOKALK::sumLoans()
{
    double debt = 0, interest = 0, amortisation = 0, debtNext = 0, interestNext = 0, amortisationNext = 0,
           amount = 0;
    // The schedule figures lie five fields apart, the first three for this year and the next three
    // for the following one. Without attached loans every sum is written as 0.
    for (int n : attachedLoans()) {
        debt += getFieldValue(ral::ScheduleFirst, n);
        interest += getFieldValue(ral::ScheduleFirst + 5, n);
        amortisation += getFieldValue(ral::ScheduleFirst + 10, n);
        debtNext += getFieldValue(ral::ScheduleFirst + 15, n);
        interestNext += getFieldValue(ral::ScheduleFirst + 20, n);
        amortisationNext += getFieldValue(ral::ScheduleFirst + 25, n);
        amount += getFieldValue(ral::Amount, n);
    }
    setFieldValue(p5(64), debt);
    setFieldValue(p5(65), interest);
    setFieldValue(p5(66), amortisation);
    setFieldValue(p5(74), debtNext);
    setFieldValue(p5(75), interestNext);
    setFieldValue(p5(76), amortisationNext);
    setFieldValue(p5(84), amount);
}

void CBOKALK::computeLoanBalance()
{
    setFieldValue(p5(80), value(p2(68)));
    setFieldValue(p5(81), value(p4(13)));
    setFieldValue(p5(82), value(p4(5)));
    setFieldValue(p5(83), value(p4(20)));
    // 84 comes from sumLoans, which therefore runs first. Needs of 2000000, 50000, 30000 and 10000
    // against loans of 1800000 leave 290000; loans above the need give a negative figure.
    setFieldValue(p5(85), sumFields({p5(80), p5(81), p5(82), p5(83)}) - value(p5(84)));
}

std::vector<kit::MenuItem> CBOKALK::loanMenuItems(int fieldId) const
{
    std::vector<kit::MenuItem> items;
    if (fieldId == CreateLoan) {
        items.emplace_back(formcmd::LinkFirst + 2, "Skapa ett rakt amorteringslån");
    } else if (fieldId == GotoLoan) {
        // The commands count up in the order of attachedLoans, and goToLinkedForm uses the
        // position in the same list, so the two orders must stay equal.
        int command = formcmd::LinkFirst;
        for (int n : attachedLoans()) {
            RWCString name;
            getFieldText(name, ral::Text, n);
            items.emplace_back(command++, "Gå till Lån " + name + " " + doubleToString(getFieldValue(ral::Amount, n), 1) +
                                              "kr, bilaga " + intToString(getAttachmentNumber(form::RAL, n)));
        }
        // The entry is only a notice: with no loans, the range check in goToLinkedForm lets no
        // index through.
        if (items.empty())
            items.emplace_back(formcmd::LinkFirst, "Det finns inga lån skapade");
    }
    return items;
}

void CBOKALK::showLoanMenu(int fieldId, kit::Point point)
{
    const std::vector<kit::MenuItem> items = loanMenuItems(fieldId);
    if (items.empty())
        return;
    // Remembered while the menu is open, because the chosen command arrives without a field.
    // Resetting it afterwards keeps a later command from being taken for this button.
    menuField_ = fieldId;
    showPopupMenu(items, point);
    menuField_ = 0;
}

int CBOKALK::goToLinkedForm(int index, int fieldId)
{
    // An open loan menu goes before the window's current field, which may be another one.
    if (fieldId == 0)
        fieldId = menuField_ != 0 ? menuField_ : commandTarget().fieldId;
    if (fieldId == CreateLoan) {
        // A new loan takes the number above the highest, and belongs to this calculation.
        const int n = lastInstance(form::RAL) + 1;
        MainWindowIface* window = getMainWindow();
        CFormInstance* loan = window ? window->ensureFormInstance(form::RAL, n, getSeries(FormNo, instance_)) : nullptr;
        // Without a window or a new instance nothing is attached and the cursor stays where it is.
        if (!loan)
            return fieldId;
        setParentAttachmentNumber(form::RAL, n, getAttachmentNumber(FormNo, instance_));
        gotoField(ral::Amount, n);
    } else if (fieldId == GotoLoan) {
        const std::vector<int> loans = attachedLoans();
        // The list is built anew, so an index beyond the loans now attached is ignored.
        if (index >= 0 && index < static_cast<int>(loans.size()))
            gotoField(ral::Amount, loans[static_cast<std::size_t>(index)]);
    }
    return fieldId;
}

// ---- Page 2 ----

int CBOKALK_2::recalculate()
{
    const int result = CBOKALK::recalculate();
    // Without a personal number the return has no taxpayer data: typed values stay.
    if (!getPersonOrgNummer().isNull()) {
        setFieldText(p2(23), getGatuadress());
        setFieldText(p2(24), getPostadress());
        setFieldText(p2(25), getKommun());
        setFieldValue(p2(26), getKommunalskatt());
        setFieldText(p2(27), getForsamling());
        setFieldValue(p2(28), getKyrkoavgift());
        // This is the code climateZone reads when MonthlyFee is marked.
        setFieldText(p2(100), getLkfKod());
        setFieldsEnabled(0, {p2(23), p2(24), p2(25), p2(26), p2(27), p2(28)});
    }
    return result;
}

int CBOKALK_2::fieldChanged(int fieldId)
{
    const int result = CBOKALK::fieldChanged(fieldId);
    // The typed field is validated before it is read; 30 in one field then gives 70 in the other,
    // so the pair adds up to 100.
    auto percentPair = [&](int typed, int other) {
        validatePercent(typed);
        setFieldValue(other, 100 - value(typed));
    };
    // Does nothing unless the changed field is one of the two, so the last branch can try all its
    // pairs in turn.
    auto pair = [&](int a, int b) {
        if (fieldId == a)
            setXExclusive(a, {b});
        else if (fieldId == b)
            setXExclusive(b, {a});
    };
    const int no = fieldId - Page2 * 1000;
    if (no >= 5 && no <= 7) {
        std::vector<int> others;
        for (int n = 5; n <= 7; ++n)
            if (n != no)
                others.push_back(p2(n));
        setXExclusive(fieldId, others);
    } else if (no >= 10 && no <= 12) {
        std::vector<int> others;
        for (int n = 10; n <= 12; ++n)
            if (n != no)
                others.push_back(p2(n));
        keepXExclusive(fieldId, others);
    } else if (no == 20) {
        percentPair(p2(20), p2(35));
    } else if (no == 35) {
        percentPair(p2(35), p2(20));
    } else if (no == 53) {
        percentPair(p2(53), p2(54));
    } else if (no == 54) {
        percentPair(p2(54), p2(53));
    } else if (no == 25 || no == 64) {
        // A new municipality can mean another climate zone and so another heating cost.
        computeDriftkostnader();
    } else if (no == 60) {
        validateDate(fieldId);
    } else if (no == 70) {
        validateYear(fieldId);
    } else {
        pair(p2(21), p2(22));
        pair(p2(36), p2(37));
        pair(p2(50), p2(51));
        pair(p2(55), p2(56));
        pair(p2(57), p2(58));
    }
    return result;
}

int CBOKALK_2::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (!isMunicipalityField(fieldId))
        return CBOKALK::fieldPopupMenu(fieldId, point);
    showFieldCommandMenu(fieldId, point);
    return 1;
}

int CBOKALK_2::fieldAction(int fieldId, kit::Point point)
{
    return fieldPopupMenu(fieldId, point);
}

int CBOKALK_2::hasFieldAction(int fieldId)
{
    return isMunicipalityField(fieldId) ? 1 : CBOKALK::hasFieldAction(fieldId);
}

// ---- Page 4 ----

int CBOKALK_4::recalculate()
{
    const int result = CBOKALK::recalculate();
    // For a House field 1 is computed from the larger of the two values: 1000000 gives 15000 + 825
    // = 15825. Without the mark a typed amount stays.
    if (isXSet(House))
        setFieldValue(p4(1), maxValue(value(p2(68)), value(p2(69))) * 0.015 + 825);
    // The order runs from field 1 to its sum in 5, then 37, and last 40, which adds both. 13 and
    // 20 are taken as stored.
    setFieldValue(p4(5), sumFields({p4(1), p4(2), p4(3), p4(4)}));
    // The running costs may have been recomputed by page 1: their sum follows them.
    sumDriftkostnader();
    sumUtgifter();
    return result;
}

int CBOKALK_4::fieldChanged(int fieldId)
{
    const int result = CBOKALK::fieldChanged(fieldId);
    const int no = fieldId - Page4 * 1000;
    // Each range includes its own sum field, so a sum typed over is calculated again.
    if (no >= 1 && no <= 5) {
        setFieldValue(p4(5), sumFields({p4(1), p4(2), p4(3), p4(4)}));
    } else if (no >= 10 && no <= 13) {
        setFieldValue(p4(13), sumFields({p4(10), p4(11), p4(12)}));
    } else if (isOneOf(no, {15, 17, 19, 20})) {
        setFieldValue(p4(20), sumFields({p4(15), p4(17), p4(19)}));
    } else if (no >= 25 && no <= 27) {
        computeDriftkostnader();
        sumDriftkostnader();
    } else if (isOneOf(no, {28, 29, 30, 31, 33, 34, 36, 37})) {
        sumDriftkostnader();
    } else if (no != 40) {
        return result;
    }
    sumUtgifter();
    return result;
}

// ---- Page 5 ----

int CBOKALK_5::recalculate()
{
    const int result = CBOKALK::recalculate();
    // The balance deducts the loan amount written here, so the loans are summed first.
    sumLoans();
    computeLoanBalance();
    return result;
}

int CBOKALK_5::fieldChanged(int fieldId)
{
    const int result = CBOKALK::fieldChanged(fieldId);
    // Works on the page's fields as they stand. Calling computeLoanBalance instead would overwrite
    // a typed 80 to 83 with the figures of pages 2 and 4.
    if (fieldId >= p5(80) && fieldId <= p5(85))
        setFieldValue(p5(85), sumFields({p5(80), p5(81), p5(82), p5(83)}) - value(p5(84)));
    return result;
}

int CBOKALK_5::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (fieldId != CreateLoan && fieldId != GotoLoan)
        return CBOKALK::fieldPopupMenu(fieldId, point);
    showLoanMenu(fieldId, point);
    return 1;
}

int CBOKALK_5::fieldAction(int fieldId, kit::Point point)
{
    // A left click creates the loan at once, whereas going to a loan needs a choice and opens the
    // menu.
    if (fieldId == CreateLoan) {
        goToLinkedForm(formlink::DirectClick, CreateLoan);
        return 1;
    }
    if (fieldId == GotoLoan) {
        showLoanMenu(fieldId, point);
        return 1;
    }
    return CBOKALK::fieldAction(fieldId, point);
}

int CBOKALK_5::hasFieldAction(int fieldId)
{
    return fieldId == CreateLoan || fieldId == GotoLoan ? 1 : CBOKALK::hasFieldAction(fieldId);
}
