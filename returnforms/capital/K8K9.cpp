/*
 * Calculates gains and losses on other assets and foreign currency row by row, and keeps an
 * average-cost worksheet. A changed field goes first to the base form, then its number is turned
 * into a row and column; a column that affects the money reruns the page's calculation, which
 * rewrites the row results before the totals. On the pages that take option results, recalculate
 * first fetches them into fields, and the totals add them from there. AverageWorksheet holds no
 * figures of its own: it works straight on the fields of the form it refers to.
 */
#include "returnforms/capital/K8K9.h"

#include "core/AmountMath.h"
#include "returnforms/capital/K11.h"
#include "returnforms/capital/K4.h"

#include <algorithm>

using formlink::Click;
using formlink::Rule;

namespace {

constexpr int kK1Field = 160000025;

#define K1_LINK(id)                                                                                               \
    {.fieldId = (id), .click = Click::Go, .clickTarget = kK1Field, .clickRule = Rule::First,                       \
     .single = {"Gå till blankett K1", 14199}}

constexpr formlink::LinkEntry kK8Links[] = {K1_LINK(k8::p1(900)), K1_LINK(k8::p2(900)), K1_LINK(k8::p2(901))};
constexpr formlink::LinkEntry kK9Links[] = {K1_LINK(k9::p1(900)), K1_LINK(k9::p1(901)), K1_LINK(k9::p2(900)),
                                            K1_LINK(k9::p2(901))};

#undef K1_LINK

// The header of page 1: name, number, income year and attachment number.
void fillHeader(CVtForm& f, int formNo, int pageId)
{
    fillAttachmentHeader(f, formNo, pageId);
    f.setTaxeringsarOrInkomstar(pageId * 1000 + 4, 0);
}

// Gain and loss of a row from its price and its cost.
void gainLoss(CVtForm& f, int gainField, double price, double cost)
{
    // The loss field must directly follow the gain field. A price of 100 against a cost of 130
    // gives gain 0 and loss 30.
    f.setFieldValue(gainField, std::max(0.0, price - cost));
    f.setFieldValue(gainField + 1, std::max(0.0, cost - price));
}

double sumStep(const CVtForm& f, int first, int step, int count)
{
    double s = 0;
    for (int k = 0; k < count; ++k)
        s += f.getFieldValue(first + step * k);
    return s;
}

// The row (0 up) of a field of a table whose row k spans first+step*k .. first+step*k+width-1.
int rowOf(int no, int first, int step, int count)
{
    // For a table from 6 with step 6 and 14 rows, fields 6 to 89 belong to it, and field 20 gives
    // (20 - 6) / 6 = row 2.
    if (no < first || no >= first + step * count)
        return -1;
    return (no - first) / step;
}

} // namespace

// ---- the average-cost worksheet ----

RWCString AverageWorksheet::name(int r) const
{
    RWCString s;
    return f_.getFieldText(s, field(r, 2));
}

int AverageWorksheet::rowOfEnd(int fieldId) const
{
    const int no = fieldId - pageId_ * 1000;
    if (fieldId / 1000 != pageId_ || no < 5 || no > 5 * rows_ || no % 5 != 0)
        return 0;
    return no / 5;
}

void AverageWorksheet::fieldChanged(int fieldId)
{
    const int no = fieldId - pageId_ * 1000;
    if (fieldId / 1000 != pageId_ || no < 1 || no > 5 * rows_)
        return;
    // The date takes no part in the averages, so it is checked without a walk. Otherwise (no + 4)
    // / 5 gives the row: 6 and 10 both give 2.
    if (no % 5 == 1)
        f_.validateDate(fieldId);
    else
        walk((no + 4) / 5);
}

// Goes back to the first row of the run and then forward with the total quantity in H. A purchase
// row's amount is taken as the total amount so far, while a sale row's amount is calculated. With
// 100 for 5 000 the average is 50; a sale of 40 leaves 3 000 and still 50; a purchase of 40 with
// the amount 8 000 gives 8 000 / 100 = 80. The walk stops at another name or an empty quantity.
void AverageWorksheet::walk(int r)
{
    const RWCString n = name(r);
    if (n.isNull())
        return;
    while (r > 1 && name(r - 1) == n)
        --r;
    double H = f_.getFieldValue(field(r, 3));
    if (H > 0)
        f_.setFieldValue(field(r, 5), std::max(0.0, f_.getFieldValue(field(r, 4)) / H));
    if (H < 0)
        f_.setFieldValue(field(r, 5), 0.0);
    if (H <= 0)
        return;
    for (++r; r <= rows_ && name(r) == n && f_.isFieldFilled(field(r, 3)); ++r) {
        const double q = f_.getFieldValue(field(r, 3));
        H += q;
        if (q < 0) {
            const double left = f_.getFieldValue(field(r - 1, 4)) - f_.getFieldValue(field(r - 1, 5)) * -q;
            f_.setFieldValue(field(r, 4), floorTolerant(std::max(0.0, left)));
        }
        if (H > 0) {
            f_.setFieldValue(field(r, 5), std::max(0.0, f_.getFieldValue(field(r, 4)) / H));
        } else if (H == 0) {
            // When the last unit is sold there is nothing to divide by, so the row keeps the
            // average of the row above.
            if (q < 0)
                f_.setFieldValue(field(r, 5), std::max(0.0, f_.getFieldValue(field(r - 1, 5))));
        } else {
            // More is sold than held: the average is set to 0 and the rows after it are left as
            // they are.
            f_.setFieldValue(field(r, 5), 0.0);
            return;
        }
    }
}

void AverageWorksheet::walkFrom(int r)
{
    // Starts a walk at r and wherever the name changes, since walk itself covers the rest of a
    // run. If r lies inside a run, walk goes back to its start.
    for (int k = r; k <= rows_; ++k)
        if (!name(k).isNull() && (k == r || name(k) != name(k - 1)))
            walk(k);
}

void AverageWorksheet::moveRow(int from, int to)
{
    RWCString s;
    f_.setFieldText(field(to, 1), f_.getFieldText(s, field(from, 1)));
    f_.setFieldText(field(to, 2), f_.getFieldText(s, field(from, 2)));
    f_.setFieldValue(field(to, 3), f_.getFieldValue(field(from, 3)));
    f_.setFieldValue(field(to, 4), f_.getFieldValue(field(from, 4)));
    f_.setFieldValue(field(to, 5), f_.getFieldValue(field(from, 5)));
    for (int c = 1; c <= 5; ++c)
        f_.clearField(field(from, c));
}

void AverageWorksheet::insertRow(int r)
{
    // One filled field in the last row stops the insertion before anything is moved, because that
    // row would be overwritten.
    for (int c = 1; c <= 5; ++c) {
        if (f_.isFieldFilled(field(rows_, c))) {
            f_.warningMessage("Kan inte infoga (sista raden är inte tom)", kit::mb::Ok, kit::mb::IconExclamation);
            return;
        }
    }
    // From the bottom up, so that the target row has already been emptied.
    for (int k = rows_; k > r; --k)
        moveRow(k - 1, k);
    // The averages above r depend on earlier rows and stay valid. The empty row splits a run, and
    // its lower part starts anew at r + 1.
    walkFrom(r + 1);
}

void AverageWorksheet::deleteRow(int r)
{
    for (int c = 1; c <= 5; ++c)
        f_.clearField(field(r, c));
    for (int k = r + 1; k <= rows_; ++k)
        moveRow(k, k - 1);
    // Rows of one name that the deleted row kept apart may now form one run, which walk follows
    // back past r.
    walkFrom(r);
}

// ---- K8 ----

formlink::LinkTable CK8::formLinks() const
{
    return kK8Links;
}

int CK8::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (worksheet().rowOfEnd(fieldId) != 0) {
        showRowMenu(fieldId, point);
        return 1;
    }
    return CVtForm::fieldPopupMenu(fieldId, point);
}

int CK8::hasFieldAction(int fieldId)
{
    return worksheet().rowOfEnd(fieldId) != 0 ? 1 : CVtForm::hasFieldAction(fieldId);
}

int CK8::runTransferCommand(int kind)
{
    const CommandTarget t = commandTarget();
    AverageWorksheet w = worksheet();
    // Only a row end gives a row number; kind 1 inserts there and other kinds delete.
    if (const int r = w.rowOfEnd(t.fieldId))
        kind == 1 ? w.insertRow(r) : w.deleteRow(r);
    return t.fieldId;
}

// The larger of the entered cost and 25 % of the price is deducted. A price of 10 000 with a cost
// of 1 500 gives a standard cost of 2 500 and a gain of 7 500. Field s + 4 keeps a negative
// difference, but it does not lower the sum of gains.
void CK8::computePage1()
{
    using namespace k8;
    double gains = 0;
    for (int k = 0; k < 14; ++k) {
        const int s = 6 + 6 * k;
        setScaledValue(p1(s + 3), p1(s + 1), 0.25);
        const double diff = getFieldValue(p1(s + 1)) - std::max(getFieldValue(p1(s + 2)), getFieldValue(p1(s + 3)));
        setFieldValue(p1(s + 4), diff);
        setFieldValue(p1(s + 5), std::max(0.0, diff));
        gains += std::max(0.0, diff);
    }
    setFieldValue(p1(184), gains);
    setFieldValue(p1(185), std::max(0.0, gains - 50000));
    setFieldValue(p1(300), sumStep(*this, p1(7), 6, 14));
}

void CK8::takeK11Results()
{
    using namespace k8;
    const k11::Results r = k11::collect(*this, FormNo, instance_, k11::BoxCommodity);
    setFieldValue(p2(91), r.gain1);
    setFieldValue(p2(92), r.loss1);
    setFieldValue(p2(93), r.gain2);
    setFieldValue(p2(94), r.loss2);
    // The totals add the fields just written, so they must be computed afterwards.
    computePage2();
}

void CK8::computePage2()
{
    using namespace k8;
    double gains = 0, losses = 0;
    for (int k = 0; k < 15; ++k) {
        const int s = 1 + 6 * k;
        gainLoss(*this, p2(s + 4), getFieldValue(p2(s + 1)),
                 std::max(getFieldValue(p2(s + 2)), getFieldValue(p2(s + 3))));
        gains += getFieldValue(p2(s + 4));
        losses += getFieldValue(p2(s + 5));
    }
    setFieldValue(p2(95), gains + getFieldValue(p2(91)) + getFieldValue(p2(93)));
    setFieldValue(p2(96), losses + getFieldValue(p2(92)) + getFieldValue(p2(94)));
    setScaledValue(p2(97), p2(96), 0.7);
    setFieldValue(p2(300), sumStep(*this, p2(2), 6, 15));
}

int CK8_1::recalculate()
{
    CK8::recalculate();
    fillHeader(*this, k8::FormNo, k8::Page1);
    return 0;
}

int CK8_1::fieldChanged(int fieldId)
{
    const int result = CK8::fieldChanged(fieldId);
    const int no = fieldId - k8::p1(0);
    // Subtracting the page's base puts fields of other pages outside the table's range, so no page
    // test is needed. The first field of a row is not read by computePage1 and starts no
    // calculation.
    const int k = rowOf(no, 6, 6, 14);
    if ((k >= 0 && no != 6 + 6 * k) || no == 300)
        computePage1();
    return result;
}

int CK8_2::recalculate()
{
    CK8::recalculate();
    takeK11Results();
    return 0;
}

int CK8_2::fieldChanged(int fieldId)
{
    const int result = CK8::fieldChanged(fieldId);
    const int no = fieldId - k8::p2(0);
    const int k = rowOf(no, 1, 6, 15);
    if ((k >= 0 && no != 1 + 6 * k) || no == 300)
        computePage2();
    return result;
}

int CK8_3::fieldChanged(int fieldId)
{
    const int result = CK8::fieldChanged(fieldId);
    worksheet().fieldChanged(fieldId);
    return result;
}

// ---- K9 ----

formlink::LinkTable CK9::formLinks() const
{
    return kK9Links;
}

int CK9::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (worksheet().rowOfEnd(fieldId) != 0) {
        showRowMenu(fieldId, point);
        return 1;
    }
    return CVtForm::fieldPopupMenu(fieldId, point);
}

int CK9::hasFieldAction(int fieldId)
{
    return worksheet().rowOfEnd(fieldId) != 0 ? 1 : CVtForm::hasFieldAction(fieldId);
}

int CK9::runTransferCommand(int kind)
{
    const CommandTarget t = commandTarget();
    AverageWorksheet w = worksheet();
    if (const int r = w.rowOfEnd(t.fieldId))
        kind == 1 ? w.insertRow(r) : w.deleteRow(r);
    return t.fieldId;
}

void CK9::takeK11Results()
{
    using namespace k9;
    const k11::Results r = k11::collect(*this, FormNo, instance_, k11::BoxCurrency);
    setFieldValue(p1(248), r.gain1);
    setFieldValue(p1(249), r.loss1);
    setFieldValue(p1(250), r.gain2);
    setFieldValue(p1(251), r.loss2);
    computePage1();
}

void CK9::computePage1()
{
    using namespace k9;
    double gains = 0, losses = 0;
    for (int k = 0; k < 21; ++k) {
        const int s = 8 + 7 * k;
        // Counted from 0, fields 3 and 4 of the row are price and cost; fields 5 and 6 receive
        // gain and loss.
        gainLoss(*this, p1(s + 5), getFieldValue(p1(s + 3)), getFieldValue(p1(s + 4)));
        gains += getFieldValue(p1(s + 5));
        losses += getFieldValue(p1(s + 6));
    }
    setFieldValue(p1(252), gains + getFieldValue(p1(248)) + getFieldValue(p1(250)));
    setFieldValue(p1(254), losses + getFieldValue(p1(249)) + getFieldValue(p1(251)));
    setScaledValue(p1(255), p1(254), 0.7);
    setFieldValue(p1(300), sumStep(*this, p1(11), 7, 21));
}

void CK9::computePage2()
{
    using namespace k9;
    double gains = 0, losses = 0;
    for (int k = 0; k < 26; ++k) {
        const int s = 1 + 7 * k;
        gainLoss(*this, p2(s + 5), getFieldValue(p2(s + 3)), getFieldValue(p2(s + 4)));
        gains += getFieldValue(p2(s + 5));
        losses += getFieldValue(p2(s + 6));
    }
    setFieldValue(p2(183), gains);
    setFieldValue(p2(184), losses);
    setScaledValue(p2(185), p2(184), 0.7);
    setFieldValue(p2(300), sumStep(*this, p2(5), 7, 26));
}

int CK9_1::recalculate()
{
    CK9::recalculate();
    fillHeader(*this, k9::FormNo, k9::Page1);
    // Ends with computePage1, so the rows and totals are brought up to date here too.
    takeK11Results();
    return 0;
}

int CK9_1::fieldChanged(int fieldId)
{
    const int result = CK9::fieldChanged(fieldId);
    const int no = fieldId - k9::p1(0);
    const int k = rowOf(no, 8, 7, 21);
    const int col = k >= 0 ? no - (8 + 7 * k) : -1;
    // The dates of the first twenty rows are checked.
    if (col == 2 && k <= 19)
        validateDate(fieldId);
    else if (col >= 3 || no == 300)
        computePage1();
    return result;
}

int CK9_2::fieldChanged(int fieldId)
{
    const int result = CK9::fieldChanged(fieldId);
    const int no = fieldId - k9::p2(0);
    const int k = rowOf(no, 1, 7, 26);
    const int col = k >= 0 ? no - (1 + 7 * k) : -1;
    if (col == 2)
        validateDate(fieldId);
    else if (col >= 3 || no == 300)
        computePage2();
    return result;
}

int CK9_3::fieldChanged(int fieldId)
{
    const int result = CK9::fieldChanged(fieldId);
    worksheet().fieldChanged(fieldId);
    return result;
}
