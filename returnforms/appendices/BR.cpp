/*
 * Computes the interest allocation with one class for twelve yearly pages, where the page number
 * picks the rates and the field layout. compute runs in a fixed order: inputs taken from the
 * previous page, the side computation that yields field 12, the capital base, the allocation and
 * the amount saved for the next page. A page reads its predecessor's stored fields without
 * recomputing them. A change therefore reaches the following page only when that page computes
 * itself.
 */
#include "returnforms/appendices/BR.h"

#include "core/AmountMath.h"
#include "returnforms/appendices/PeriodPages.h"

#include <array>
#include <cmath>

using namespace br;

namespace {

// Indexed by page number less one, so the order of the rows must follow the pages.
constexpr YearRule kYears[Pages] = {
    {1995, 0.1056, 0, true},     {1996, 0.1386, 0.1186, true}, {1997, 0.1188, 0.0988, true},
    {1998, 0.1002, 0.0802, true}, {1999, 0.1117, 0.0717, true}, {2000, 0.0938, 0.0538, true},
    {2001, 0.1057, 0.0657, false}, {2002, 0.1006, 0.0606, false}, {2003, 0.0994, 0.0594, false},
    {2004, 0.0985, 0.0585, false}, {2005, 0.0971, 0.0571, false}, {2006, 0.0971, 0.0571, false},
};

// Percentages for the boxes 45 to 48, in that order.
constexpr std::array<double, 4> kSideRates = {54, 48, 64, 39};

double sumOf(const CBRPage& page, int pageNo, int from, int to)
{
    double total = 0;
    for (int no = from; no <= to; ++no)
        total += page.getFieldValue(br::f(pageNo, no));
    return total;
}

} // namespace

// The page must lie between 1 and 12; the index is not checked.
const YearRule& br::yearRule(int page)
{
    return kYears[page - 1];
}

int CBR::recalculate()
{
    const int result = CVtForm::recalculate();
    periodpages::showAttachmentNumbers(*this, br::pageId(1), Pages);
    return result;
}

int CBR::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    periodpages::shareOwnNumber(*this, fieldId, br::pageId(1), Pages);
    return result;
}

// Page ids are five apart: 586000 gives page 1 and 586055 gives page 12.
CBRPage::CBRPage(CForm2Dlist* list, int pageId, int instance)
    : CBR(list, pageId, instance), page_((pageId - br::pageId(1)) / 5 + 1)
{
}

int CBRPage::recalculate()
{
    const int result = CBR::recalculate();
    setFieldText(f(1), getNamn());
    compute();
    return result;
}

// Field 12 is left out because sideComputation writes it. Field 32 counts on page 1 only, where it
// is typed; later pages compute it.
bool CBRPage::triggers(int no) const
{
    if ((no >= 50 && no <= 51) || (no >= 53 && no <= 54) || (no >= 56 && no <= 58) || no == 10 || no == 11)
        return true;
    if (page_ == 1)
        return no == 5 || no == 6 || (no >= 13 && no <= 22) || no == 30 || no == 32;
    return (no >= 13 && no <= 25) || no == 36 || no == 925;
}

int CBRPage::fieldChanged(int fieldId)
{
    const int result = CBR::fieldChanged(fieldId);
    // Fields of other pages have had their shared number handled by the base class and need
    // nothing more here.
    if (fieldId / 1000 != br::pageId(page_))
        return result;
    const int no = fieldId % 1000;
    if (no == 3 || no == 4) {
        keepXExclusive(fieldId, {f(no == 3 ? 4 : 3)});
        compute();
    } else if (no >= 45 && no <= 48) {
        std::vector<int> others;
        for (int b = 45; b <= 48; ++b)
            if (b != no)
                others.push_back(f(b));
        keepXExclusive(fieldId, others);
        compute();
    } else if (triggers(no)) {
        compute();
    }
    return result;
}

void CBRPage::sideComputation()
{
    setFieldValue(f(52), positivePart(v(50) - v(51)));
    // The first ticked box sets the rate. With none ticked, a typed rate in 54 stands.
    for (int b = 0; b < 4; ++b)
        if (isXSet(f(45 + b))) {
            setFieldValue(f(54), kSideRates[static_cast<std::size_t>(b)]);
            break;
        }
    setFieldValue(f(55), v(53) * (v(54) / 100));
    setFieldValue(f(59), v(55) + v(56) - v(57) - v(58));
    setFieldValue(f(12), maxValue(v(52), v(59)));
}

// All four boxes are rewritten, so this page's own tick is lost even if the previous page has
// none. The rate is not copied, since sideComputation derives it from the box and must run
// afterwards.
void CBRPage::takeOverInputs()
{
    const int prev = page_ - 1;
    int ticked = 0;
    for (int b = 45; b <= 48 && ticked == 0; ++b)
        if (isXSet(br::f(prev, b)))
            ticked = b;
    for (int b = 45; b <= 48; ++b)
        setFieldText(f(b), b == ticked ? "X" : "");
    for (int no : {50, 53, 57})
        setFieldValue(f(no), getFieldValue(br::f(prev, no)));
}

void CBRPage::takeOverSaved()
{
    // Page 1 keeps its saved amount in 33, later pages in 37.
    setFieldValue(f(25), getFieldValue(br::f(page_ - 1, page_ == 2 ? 33 : 37)));
}

double CBRPage::periodFactor()
{
    // Without the cross in 4 the period counts as one full year.
    return isXSet(f(4)) ? yearsBetweenDateFields(f(5), f(6)) : 1.0;
}

void CBRPage::compute()
{
    const YearRule& rule = yearRule(page_);
    const bool takeOver = page_ > 1 && isXSet(f(925));
    if (takeOver)
        takeOverInputs();
    sideComputation();
    if (takeOver)
        takeOverSaved();

    const double factor = periodFactor();
    if (page_ == 1) {
        const double base = sumOf(*this, 1, 10, 14) - sumOf(*this, 1, 15, 20) + v(21) - v(22);
        setFieldValue(f(23), base);
        setFieldValue(f(30), base);
        // On page 1 a base of 60 000 over half a year tests as 30 000 and gives 0; over a full
        // year it gives 60 000 x 0.1056 = 6 336.
        setFieldValue(f(31), base * factor >= Threshold ? base * factor * rule.positiveRate : 0);
        setFieldValue(f(33), v(31) - v(32));
        return;
    }

    double base = 0;
    if (page_ <= 3) {
        base = sumOf(*this, page_, 10, 14) - sumOf(*this, page_, 15, 20) + v(21) - v(22) - v(23) + v(24) + v(25);
        setFieldValue(f(26), base);
        setFieldValue(f(30), base);
    } else {
        // From page 4 the deductions end at 19 and the signs of the later fields shift, so the two
        // sums cannot be merged. The base is cut to whole kronor here.
        const double n = std::trunc(sumOf(*this, page_, 10, 14) - sumOf(*this, page_, 15, 19) + v(20) - v(21) -
                                    v(22) + v(23) + v(24) + v(25));
        if (n >= 0) {
            setFieldValue(f(26), n);
            clearField(f(27));
        } else {
            setFieldValue(f(27), n);
            clearField(f(26));
        }
        // One of the two was just cleared, so the sum is the signed base again.
        base = v(26) + v(27);
        if (page_ == 4)
            setFieldValue(f(30), base);
    }
    // A base of 60 000 over half a year fails the test on page 6 (30 000), but passes on page 7,
    // where it gives 60 000 x 0.5 x 0.1057 = 3 171.
    const double test = rule.thresholdScaled ? base * factor : base;
    setFieldValue(f(31), test >= Threshold ? base * factor * rule.positiveRate : 0);
    // Stored as a positive amount: a full-year base of -80 000 on page 2 gives 9 488.
    setFieldValue(f(32), test <= -Threshold ? -(base * factor * rule.negativeRate) : 0);
    setFieldValue(f(33), v(25));
    // Whole kronor: each term, except in 2000, when the sum is cut.
    const double sum = page_ == 6 ? std::trunc(v(31) - v(32) + v(33))
                                  : std::trunc(v(31)) - std::trunc(v(32)) + std::trunc(v(33));
    // With 50.60 in 32 and 200.20 in 33 the sum is 150, but 149 on page 6. A negative sum goes to
    // 35 without its sign.
    setFieldValue(f(34), sum >= 0 ? sum : 0);
    setFieldValue(f(35), sum < 0 ? -sum : 0);
    setFieldValue(f(37), v(34) - v(36));
    if (takeOver)
        takeOverSaved();
}
