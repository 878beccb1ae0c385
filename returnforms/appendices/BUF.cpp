/*
 * Turns taxable value, rate and ownership period into property tax, row by row, for five unit
 * forms. A changed field reaches its page's fieldChanged, which finds the row from the field
 * number, validates the entry, computes the row and then the totals. BUFS and BUFH share
 * classFieldChanged and spread the tax over fields by value year; the other three share
 * simpleFieldChanged. The damping dialogs write a new taxable value and then send it through
 * fieldChanged like a typed one. Rows are addressed by a base number, with fixed offsets for their
 * fields.
 */
#include "returnforms/appendices/BUF.h"

#include "core/DateUtil.h"
#include "core/NumberUtil.h"
#include "core/YearConstants.h"
#include "dialogs/DampingDialogs.h"
#include "kit/ui/Gateway.h"

#include <algorithm>
#include <cstdlib>
#include <span>

using namespace buf;

namespace {

// Counts from the taxation year: with 2007, an offset of -12 gives "1995".
RWCString yearText(int offset)
{
    return intToString(static_cast<int>(stringToLong(getTaxeringsar())) + offset);
}

// The halves of "start-end" (no dash: all of it is the start).
void splitAtDash(const RWCString& period, RWCString& start, RWCString& end)
{
    // Only the first dash divides the text, so the dates themselves must be written without
    // dashes.
    const std::size_t dash = period.first('-');
    if (dash == RW_NPOS) {
        start = period;
        end = RWCString();
        return;
    }
    start = period(0, dash);
    end = period(dash + 1);
}

// A length that is not positive counts as 0, so it cannot turn a tax negative.
double yearsOf(const RWCString& from, const RWCString& to, int byDays)
{
    const double years = getPeriodInYears(from + "-" + to, byDays);
    return years > 0 ? years : 0;
}

constexpr int kSimpleRows[] = {6, 12, 18, 24, 30, 36, 42, 48, 54, 60, 66, 72};
constexpr int kSecondRows[] = {80, 90, 100, 110, 120};

// The base of the simple row holding the field number (its fields a-1 .. a+span); 0 when none.
int simpleRowOf(int no, std::span<const int> rows, int span)
{
    // A row owns the numbers from its value year to its tax. With a span of 3, row 6 owns 5 to 9;
    // number 10 belongs to no row and gives 0.
    for (int a : rows)
        if (no >= a - 1 && no <= a + span)
            return a;
    return 0;
}

} // namespace

// ---- CBUF ----

int CBUF::recalculate()
{
    const int result = CVtForm::recalculate();
    writeAttachmentHead({id(Name), id(Number), id(AttachmentNo), id(OwnNo)});
    return result;
}

// Leaves the three flags as the caller set them, so a caller must initialise them.
void CBUF::classifyValueYear(const RWCString&, bool&, bool&, bool&) const {}

void CBUF::classifyValueYearText(const RWCString& valueYear, bool& old, bool& intermediate, bool& recent)
{
    // With taxation year 2007 the limits are "1995", "1996" and "2001". Four-digit years sort as
    // text just as they do as numbers, and an empty text sorts before them, hence old.
    const RWCString oldUpTo = yearText(-12), midFrom = yearText(-11), recentFrom = yearText(-6);
    old = valueYear <= oldUpTo;
    intermediate = valueYear >= midFrom && valueYear < recentFrom;
    recent = valueYear >= recentFrom;
}

void CBUF::splitPeriodOverYears(const RWCString& period, int byDays, double& earlier, double& current)
{
    const RWCString year = getInkomstar();
    const RWCString p = period.isNull() ? year + "0101-" + year + "1231" : period;
    RWCString start, end;
    splitAtDash(p, start, end);
    // These are the last day before the income year and its first day. Dates of eight digits in
    // the order year, month, day compare correctly as text.
    const RWCString w = intToString(static_cast<int>(stringToLong(year)) - 1) + "1231";
    const RWCString o = year + "0101";
    // For income year 2006, the period 20051001-20060630 is divided into 20051001-20051231 and
    // 20060101-20060630, thus three months before the year and six months in it.
    earlier = start < w ? yearsOf(start, end < w ? end : w, byDays) : 0;
    current = end > w ? yearsOf(start > w ? start : o, end, byDays) : 0;
}

// Around the value field a lie the value year (a-1), the rate (a+1) and the period (a+2). The
// results go to a+3 and to a+201 up to a+204, the offsets that updateTotals sums.
void CBUF::computeTaxRow(int a, int byDays)
{
    // 1. The period with four-digit years, checked.
    RWCString period, start, end;
    getFieldText(period, id(a + 2));
    splitAtDash(period, start, end);
    start = expandCentury(start, 1);
    end = expandCentury(end, 1);
    // Only the first problem found is reported. An empty half is not a problem, as an empty period
    // stands for the whole income year.
    const char* problem = nullptr;
    if (!start.isNull() && !isValidDate(start))
        problem = "Fel startdatum (ÅÅÅÅMMDD)";
    else if (!end.isNull() && !isValidDate(end))
        problem = "Fel slutdatum (ÅÅÅÅMMDD)";
    else if (!start.isNull() && !end.isNull() && end < start)
        problem = "Slutdatum före startdatum";
    // The field is rewritten only when both halves are present and pass the checks; otherwise the
    // text stays as typed.
    if (problem) {
        errorMessage(problem, kit::mb::Ok, kit::mb::IconStop);
    } else if (!start.isNull() && !end.isNull()) {
        period = start + "-" + end;
        setFieldText(id(a + 2), period);
    }

    // 2. The value before the income year and in it.
    double earlierYears = 0, currentYears = 0;
    splitPeriodOverYears(period, byDays, earlierYears, currentYears);
    const double value = getFieldValue(id(a));
    const double earlier = value * earlierYears, current = value * currentYears;

    // 3. and 4. The class of the value year picks the fields.
    RWCString valueYear;
    getFieldText(valueYear, id(a - 1));
    bool old = false, intermediate = false, recent = false;
    classifyValueYear(valueYear, old, intermediate, recent);
    const double rate = getFieldValue(id(a + 1));
    // All five results are written each time, so a row whose value year moves to another class
    // leaves no tax behind in the old one. A value of 1000000 at 0.5 %, with 0.25 years before and
    // 0.5 years in the income year, gives an old row 1250 and 2500. A recent row gets 5000, as its
    // tax does not depend on the period.
    setFieldValue(id(a + 201), old ? rate * earlier / 100 : 0);
    setFieldValue(id(a + 202), intermediate ? rate * earlier / 100 : 0);
    setFieldValue(id(a + 3), old ? rate * current / 100 : 0);
    setFieldValue(id(a + 203), intermediate ? rate * current / 100 : 0);
    setFieldValue(id(a + 204), recent ? value * rate / 100 : 0);
    updateTotals();
}

void CBUF::computeSimpleRow(int a, int taxOffset)
{
    // For example 2000000 at 0.5 % over half a year gives 5000.
    const double years = yearsOfPeriodField(id(a + 2), instance_, byDays() ? 1 : 0);
    setFieldValue(id(a + taxOffset), getFieldValue(id(a)) * getFieldValue(id(a + 1)) / 100 * years);
}

bool CBUF::isLinkField(int fieldNo) const
{
    // The second link number counts as a link only on page 575000, the industrial unit.
    return fieldNo == Link || (getPageId() == 575000 && fieldNo == Link2);
}

int CBUF::linkTarget(int mainFormNo, int fieldNo) const
{
    if (fieldNo != Link)
        return 0;
    // The targets are full field ids, page id times 1000 plus number. A main form not listed gives
    // 0, and goToLinkedForm then stays where it is.
    switch (mainFormNo) {
    case 102: return 102005120;
    case 135: return 135000035;
    case 190: return 190000130;
    case 140: return 140000027;
    default: return 0;
    }
}

int CBUF::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (!isLinkField(number(fieldId)))
        return CVtForm::fieldPopupMenu(fieldId, point);
    // The click is reported as handled even when the page offers no menu.
    if (!hasLinkMenu())
        return 1;
    const char* text = nullptr;
    switch (getMainFormNo()) {
    case 102: text = "Gå till huvudblankett SD1"; break;
    case 135: text = "Gå till huvudblankett SD2"; break;
    case 190: text = "Gå till huvudblankett SD3"; break;
    case 140: text = "Gå till huvudblankett SD4"; break;
    default: break;
    }
    if (text)
        showPopupMenu({kit::MenuItem(formcmd::LinkFirst, text)}, point);
    return 1;
}

int CBUF::fieldAction(int fieldId, kit::Point point)
{
    if (!isLinkField(number(fieldId)))
        return CVtForm::fieldAction(fieldId, point);
    goToLinkedForm(formlink::DirectClick, fieldId);
    return 1;
}

int CBUF::hasFieldAction(int fieldId)
{
    return isLinkField(number(fieldId)) ? 1 : CVtForm::hasFieldAction(fieldId);
}

int CBUF::goToLinkedForm(int index, int fieldId)
{
    (void)index;
    // A call without a field takes the one the command was aimed at.
    if (fieldId == 0)
        fieldId = commandTarget().fieldId;
    if (const int target = linkTarget(getMainFormNo(), number(fieldId)))
        gotoField(target, 1);
    return fieldId;
}

// ---- BUFS and BUFH ----

void CBUFClassRows::classifyValueYear(const RWCString& valueYear, bool& old, bool& intermediate, bool& recent) const
{
    classifyValueYearText(valueYear, old, intermediate, recent);
}

void CBUFClassRows::updateTotals()
{
    auto total = [&](int target, int offset) {
        double sum = 0;
        for (int a : ClassRows)
            sum += getFieldValue(id(a + offset));
        setFieldValue(id(target), sum);
    };
    // The offsets must match those computeTaxRow writes, or a class would be summed into the wrong
    // total.
    total(EarlierOld, 201);
    total(EarlierMid, 202);
    total(CurrentOld, 3);
    total(CurrentMid, 203);
    total(Recent, 204);
}

// ---- BUFS ----

int CBUFS_1::recalculate()
{
    const int result = CBUF::recalculate();
    // Announcing each value field as changed recomputes its row, and the totals along with it.
    for (int a : ClassRows)
        fieldChanged(id(a));
    return result;
}

int CBUFS_1::linkTarget(int mainFormNo, int fieldNo) const
{
    if (fieldNo != Link)
        return 0;
    switch (mainFormNo) {
    case 102: return 102000080;
    case 135: return 135000080;
    case 190: return 190000100;
    default: return 0;
    }
}

namespace {

// The field change of a BUFS or BUFH page; `damp` runs the row's damping dialog.
template <class Page, class Damp>
int classFieldChanged(Page& page, int fieldId, Damp damp)
{
    // The qualified call goes straight to the base version; a plain one would dispatch to the
    // page's own fieldChanged and recurse without end.
    const int result = page.CVtForm::fieldChanged(fieldId);
    const int no = page.number(fieldId);
    const int days = page.byDays() ? 1 : 0;
    if (no >= DampFirst && no <= DampLast) {
        // During a recalculation no dialog may open, so the button is ignored then.
        if (!page.isRecalculating())
            damp(no - DampFirst);
        return result;
    }
    if (no == ByMonths || no == ByDays) {
        page.setXExclusive(fieldId, {page.id(no == ByMonths ? ByDays : ByMonths)});
        // The filled rows are computed again because the way of counting affects their periods.
        // Each nested call reads the boxes afresh, so the value of days taken above does not
        // matter here.
        for (int a : ClassRows)
            if (!page.isFieldEmpty(page.id(a)))
                page.fieldChanged(page.id(a));
        return result;
    }
    int a = 0;
    int offset = -2;
    // Number 44 gives row 42 and offset 2, the period. Bases lie at least 6 apart, so the five
    // numbers of one row never meet the next row's.
    for (int row : ClassRows)
        if (no >= row - 1 && no <= row + 3)
            a = row, offset = no - row;
    if (a == 0)
        return result;
    if (offset == -1)
        page.validateYear(fieldId);
    else if (offset == 1)
        page.validatePercent(fieldId);
    // Offset 3 is the tax itself. Computing the row would overwrite the entry, so only the totals
    // follow it.
    if (offset == 3)
        page.updateTotals();
    else
        page.computeTaxRow(a, days);
    return result;
}

} // namespace

int CBUFS_1::fieldChanged(int fieldId)
{
    return classFieldChanged(*this, fieldId, [this](int k) { runDamping(k); });
}

void CBUFS_1::runDamping(int k)
{
    const int a = ClassRows[k];
    // Rows 0 to 19 have blocks from 400 up to 590. The last two start at 700, because 600 to 643
    // hold the old values and increases of the agricultural units.
    const int u = blockOf(k);
    auto v = [&](int no) { return getFieldValue(id(no)); };
    // These fields hold text; one that is empty or does not begin with a number reads as 0.
    auto textNumber = [&](int no) {
        RWCString t;
        getFieldText(t, id(no));
        return std::atof(t.data());
    };
    RWCString valueYear;
    getFieldText(valueYear, id(a - 1));
    const SpecialFields special{id(specialOf(k)), id(specialOf(k) + 1), id(specialOf(k) + 2), instance_};

    SmallHouseDampingCalc::Inputs in;
    in.old = v(oldValueOf(k));
    in.increase = v(increaseOf(k));
    in.terms = specialTerms(formList_, special, false);
    in.unit.old = v(unitOldOf(k));
    in.unit.increase = v(unitOldOf(k) + 1);
    in.unit.value = v(a);
    in.unit.land = v(u + 5);
    in.unit.area = v(u + 6);
    in.unit.permanent = textNumber(u + 7);
    in.land = v(u);
    in.area = v(u + 1);
    in.permanent = textNumber(u + 2) != 0;
    in.rate = valueYearRate(valueYear);

    DDampSmahusFR dialog(nullptr, formList_, special);
    dialog.calc.setInputs(in);
    // A cancelled dialog leaves the row and its stored inputs as they were.
    if (!kit::gateway().runModal(dialog))
        return;

    const SmallHouseDampingCalc& calc = dialog.calc;
    const auto& unit = calc.unit;
    const DampingValues& d = calc.values;
    // Without both an old and a current unit value the dialog's general result applies; otherwise
    // the unit's does. The result field of the unused way is set to 0, so u+3 and u+8 are not both
    // filled.
    if (unit.old == 0 || unit.value == 0) {
        setFieldValue(id(a), calc.resultValue(0));
        setFieldValue(id(u + 3), d.year1);
        setFieldValue(id(u + 8), 0);
    } else {
        setFieldValue(id(a), unit.value);
        setFieldValue(id(u + 3), 0);
        setFieldValue(id(u + 8), unit.result);
    }
    setFieldValue(id(oldValueOf(k)), d.old);
    // With no increase given it is derived: a new value of 1200000 and an old one of 1000000 store
    // 200000.
    setFieldValue(id(increaseOf(k)), d.increase != 0 ? d.increase : d.newValue - d.old);
    setFieldValue(id(unitOldOf(k)), unit.old);
    setFieldValue(id(unitOldOf(k) + 1), unit.increase);
    setFieldValue(id(u), d.land);
    setFieldValue(id(u + 1), d.area);
    // Stored as "1" or "0", which the next run reads back as a number and tests against 0.
    setFieldText(id(u + 2), d.permanent ? "1" : "0");
    setFieldValue(id(u + 5), unit.land);
    setFieldValue(id(u + 6), unit.area);
    setFieldText(id(u + 7), doubleToString(unit.permanent, 0));
    // Comes last, since the row's taxes depend on the value just written to field a.
    fieldChanged(id(a));
}

// ---- BUFH ----

int CBUFH_1::recalculate()
{
    const int result = CBUF::recalculate();
    // Sections 1 and 2 up to row 92.
    for (int a : ClassRows)
        if (a <= 92)
            fieldChanged(id(a));
    return result;
}


int CBUFH_1::fieldChanged(int fieldId)
{
    return classFieldChanged(*this, fieldId, [this](int k) { runDamping(k); });
}

void CBUFH_1::runDamping(int k)
{
    const int a = ClassRows[k];
    const SpecialFields special{id(specialOf(k)), id(specialOf(k) + 1), id(specialOf(k) + 2), instance_};
    DDampningsregeln dialog(nullptr, formList_, special);
    // The dialog's own terms are passed back in, so that only the two amounts are replaced.
    dialog.calc.setInputs(getFieldValue(id(oldValueOf(k))), getFieldValue(id(increaseOf(k))), dialog.calc.terms);
    if (kit::gateway().runModal(dialog)) {
        // The dialog has no result value of its own: the new value and its parts come back.
        const DampingValues& d = dialog.calc.values;
        setFieldValue(id(a), d.newValue);
        setFieldValue(id(oldValueOf(k)), d.old);
        setFieldValue(id(increaseOf(k)), d.newValue - d.old);
    }
    // Runs after a cancel too; the row is then computed from its unchanged fields.
    fieldChanged(id(a));
}

// ---- BUFL, BUFP, BUFI ----

namespace {

template <class Page>
int simpleFieldChanged(Page& page, int fieldId, bool withSecondSection)
{
    const int result = page.CVtForm::fieldChanged(fieldId);
    const int no = page.number(fieldId);
    if (no == ByMonths || no == ByDays) {
        page.setXExclusive(fieldId, {page.id(no == ByMonths ? ByDays : ByMonths)});
        for (int a : kSimpleRows)
            if (!page.isFieldEmpty(page.id(a)))
                page.fieldChanged(page.id(a));
        return result;
    }
    // Returns whether the field belonged to this section, so that the caller tries the second
    // section only when the first did not claim it.
    auto rowChange = [&](std::span<const int> rows, int taxOffset, int total, int step) {
        const int a = simpleRowOf(no, rows, taxOffset);
        // In the second section the tax lies at a+4, and a+3 takes no part in the computation.
        if (a == 0 || (taxOffset == 4 && no == a + 3))
            return false;
        // The value year is checked but does not enter the tax of these forms, so nothing is
        // computed.
        if (no == a - 1) {
            page.validateYear(fieldId);
            return true;
        }
        if (no == a + 1)
            page.validatePercent(fieldId);
        // A tax entered by hand is kept and only the total follows.
        if (no != a + taxOffset)
            page.computeSimpleRow(a, taxOffset);
        // Steps from the first row's tax to the last: fields 9, 15 and so on to 75 go into 76, and
        // fields 84, 94 and so on to 124 into 126.
        page.setFieldValue(page.id(total), page.sumFieldRange(page.id(rows.front() + taxOffset),
                                                              page.id(rows.back() + taxOffset), step, 0));
        return true;
    };
    if (!rowChange(kSimpleRows, 3, SimpleTotal, SimpleStep) && withSecondSection)
        rowChange(kSecondRows, 4, SecondTotal, SecondStep);
    return result;
}

} // namespace

int CBUFL_1::fieldChanged(int fieldId)
{
    return simpleFieldChanged(*this, fieldId, false);
}

int CBUFP_1::fieldChanged(int fieldId)
{
    return simpleFieldChanged(*this, fieldId, false);
}

int CBUFI_1::recalculate()
{
    const int result = CBUF::recalculate();
    // Brings the second section's taxes and its total up to date through the same path as a typed
    // value.
    for (int a : kSecondRows)
        fieldChanged(id(a));
    return result;
}

int CBUFI_1::fieldChanged(int fieldId)
{
    return simpleFieldChanged(*this, fieldId, true);
}

int CBUFI_1::linkTarget(int mainFormNo, int fieldNo) const
{
    // Both link fields lead to the same target on a given main form.
    if (fieldNo != Link && fieldNo != Link2)
        return 0;
    switch (mainFormNo) {
    case 102: return 102005132;
    case 135: return 135000080;
    case 190: return 190000100;
    default: return 0;
    }
}
