/*
 * Computes K2 from its own fields and from the K5 or K6 it is attached to. recomputePage1 finds
 * that form, stores what it learns in the linked and deferral members, and works out the limit;
 * recomputePage2 calls it first and then uses those members for its own amounts. Both pages run
 * their computation from recalculate and again when one of their trigger fields changes. The link
 * menu of field 910 offers either existing K5 and K6 forms or the entries that create one.
 */
#include "returnforms/capital/K2.h"

#include "returnforms/capital/K5.h"

#include <algorithm>

using namespace k2;
using formlink::Click;
using formlink::Scope;

namespace {

constexpr const char* kInstruction = "Vid begärt uppskov sätt kryss på K5 eller K6";

constexpr formlink::LinkEntry kLinks[] = {
    {.fieldId = p1(910),
     .click = Click::Menu,
     .list = {{form::K5, k5::p1(3), Scope::TowardParent}, {form::K6, k6::p1(6), Scope::TowardParent}},
     .create = {{14198, k5::p1(3)}, {14199, k6::p1(6)}}},
};

// The instance of the form whose attachment number is the number given; 0 when none.
int instanceWithAttachment(const CVtForm& form, int formNo, int attachmentNo)
{
    // Zero stands for no attachment; without this test a K2 with no parent would match the first
    // instance whose own number is 0.
    if (attachmentNo == 0)
        return 0;
    for (int n = form.firstInstance(formNo); n != 0; n = form.nextInstance(formNo, n))
        if (form.getAttachmentNumber(formNo, n) == attachmentNo)
            return n;
    return 0;
}

} // namespace

formlink::LinkTable CK2::formLinks() const
{
    return kLinks;
}

std::vector<kit::MenuItem> CK2::k2LinkMenuItems(int fieldId) const
{
    std::vector<kit::MenuItem> items = linkMenuItems(fieldId);
    // Ids below this bound are entries for existing forms, and create entries start at it. Once
    // one form is listed the create entries are dropped, so the menu does not offer a second
    // parent.
    const bool listsForms = std::ranges::any_of(items, [](const kit::MenuItem& m) {
        return m.id < formcmd::LinkFirst + formlink::MaxInstanceEntries;
    });
    if (listsForms)
        std::erase_if(items, [](const kit::MenuItem& m) {
            return m.id >= formcmd::LinkFirst + formlink::MaxInstanceEntries;
        });
    return items;
}

int CK2::fieldAction(int fieldId, kit::Point point)
{
    // A plain click opens the same menu as the popup request, because the target may be a K5 or a
    // K6.
    if (fieldId == p1(910))
        return fieldPopupMenu(fieldId, point);
    return CVtForm::fieldAction(fieldId, point);
}

int CK2::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (fieldId != p1(910))
        return CVtForm::fieldPopupMenu(fieldId, point);
    showLinkMenu(fieldId, point, k2LinkMenuItems(fieldId));
    return 1;
}

void CK2::recomputePage1()
{
    const double extra = getFieldValue(p1(98)) + getFieldValue(p1(95)) + getFieldValue(p1(101));
    setFieldValue(p1(102), extra);
    setFieldValue(p1(62), extra);

    // These members outlive the call, so they are cleared first; otherwise a K2 whose parent is
    // gone would keep the old link and deferral.
    linkedK5 = linkedK6 = finalDeferral = provisionalDeferral = false;
    linkedSaleAmount = 0.0;
    double gain = 0.0;
    // The K5 or K6 this K2 hangs under, by its own parent attachment number.
    const int parent = getParentAttachmentNumber(FormNo);
    // K5 is tried first, and K6 only when no K5 carries the number.
    if (const int k5n = instanceWithAttachment(*this, form::K5, parent); k5n != 0) {
        linkedK5 = true;
        gain = std::max(0.0, getFieldValue(k5::p1(23), k5n));
        // The net sale amount is scaled by a percentage: (2000000 - 100000) * 50 / 100 = 950000.
        linkedSaleAmount = (getFieldValue(k5::p1(11), k5n) - getFieldValue(k5::p1(12), k5n)) *
                           getFieldValue(k5::p1(30), k5n) / 100.0;
        setFieldText(p1(10), "X");
        clearField(p1(11));
        if (isXSet(k5::p1(45), k5n))
            finalDeferral = true;
        else if (isXSet(k5::p1(46), k5n))
            provisionalDeferral = true;
    } else if (const int k6n = instanceWithAttachment(*this, form::K6, parent); k6n != 0) {
        // Works like the K5 case, but two deductions, 16 and 15, come off the sale amount before
        // the percentage.
        linkedK6 = true;
        gain = std::max(0.0, getFieldValue(k6::p1(30), k6n));
        linkedSaleAmount = (getFieldValue(k6::p1(13), k6n) - getFieldValue(k6::p1(16), k6n) -
                            getFieldValue(k6::p1(15), k6n)) *
                           getFieldValue(k6::p1(39), k6n) / 100.0;
        setFieldText(p1(11), "X");
        clearField(p1(10));
        if (isXSet(k6::p1(46), k6n))
            finalDeferral = true;
        else if (isXSet(k6::p1(47), k6n))
            provisionalDeferral = true;
    }
    linkedSaleAmount = std::max(0.0, linkedSaleAmount);

    setFieldValue(p1(63), getFieldValue(p1(61)) + getFieldValue(p1(62)));
    setFieldValue(p1(64), getFieldValue(p1(63)) * getFieldValue(p1(80)) / 100.0);
    setFieldValue(p1(66), getFieldValue(p1(65)) * getFieldValue(p1(81)) / 100.0);
    // Field 67 takes 64 and then 66, so 66 wins when both are above zero. When neither is, a typed
    // amount in 67 stays.
    if (getFieldValue(p1(64)) > 0.0)
        setFieldValue(p1(67), getFieldValue(p1(64)));
    if (getFieldValue(p1(66)) > 0.0)
        setFieldValue(p1(67), getFieldValue(p1(66)));

    // Without a parent the user types 68 and 69. With one they are locked and refilled from it on
    // each run, which must happen before they are read below.
    if (!linkedK5 && !linkedK6) {
        setFieldsEnabled(1, {p1(68), p1(69)});
    } else {
        setFieldsEnabled(0, {p1(68), p1(69)});
        setFieldValue(p1(68), linkedSaleAmount);
        setFieldValue(p1(69), gain);
    }

    const double compared = getFieldValue(p1(67)), sale = getFieldValue(p1(68)), base = getFieldValue(p1(69));
    if (sale > compared) {
        // The limit is the gain in proportion to the two amounts: 500000 * 1500000 / 2000000 =
        // 375000. The test on sale avoids a division by zero when the compared amount is negative.
        double limit = sale > 0.0 ? base * compared / sale : 0.0;
        if (base < limit)
            limit = base;
        setFieldValue(Limit, limit);
    } else {
        for (int no : {67, 68, 69, 70})
            setFieldValue(p1(no), 0.0);
    }
}

void CK2::recomputePage2()
{
    // Must run first: it sets the link and deferral members and the page 1 fields 64 and 66 that
    // are read below.
    recomputePage1();
    setFieldValue(p2(2), getCorrectedValue(p1(64), p1(66)));
    if (linkedK5) {
        setFieldValue(p2(3), linkedSaleAmount);
    } else if (linkedK6) {
        // For a K6 the deferral kind decides: final zeroes both amounts, provisional leaves field
        // 3 as it is, and with neither the parent's sale amount is used.
        if (finalDeferral) {
            setFieldValue(p2(2), 0.0);
            setFieldValue(p2(3), 0.0);
        } else if (!provisionalDeferral) {
            setFieldValue(p2(3), linkedSaleAmount);
        }
    }
    const double income = getFieldValue(p2(1)), sale = getFieldValue(p2(3));
    if (sale != 0.0) {
        // With income 600000, field 2 at 1500000 and field 3 at 2000000 the part is 450000. The
        // minimum stops it from exceeding the income when field 2 is larger than field 3.
        const double part = std::min(income, income * getFieldValue(p2(2)) / sale);
        setFieldValue(p2(4), part);
        setFieldValue(p2(10), part);
    }
    // Read only now, since the block above may have rewritten field 10.
    const double v10 = getFieldValue(p2(10)), v11 = getFieldValue(p2(11));
    setFieldValue(p2(21), v10);
    setFieldValue(p2(12), v10 - v11);
    // The larger value keeps field 22 from going below zero. With income 600000, 450000 in field
    // 10 and 100000 in 11, field 22 is 150000, 23 is 15000, 25 is 265000 and 26 is 176666.67.
    setFieldValue(p2(20), std::max(income, v10));
    const double v22 = getFieldValue(p2(20)) - v10;
    setFieldValue(p2(22), v22);
    setFieldValue(p2(23), v22 * 0.1);
    setFieldValue(p2(24), v11);
    const double v25 = v11 + v22 + getFieldValue(p2(23));
    setFieldValue(p2(25), v25);
    setFieldValue(p2(26), v25 * 2.0 / 3.0);
    setFieldValue(p2(33), getFieldValue(p2(31)) - getFieldValue(p2(32)));
    setFieldValue(p2(34), getFieldValue(p2(32)) * 2.0 / 3.0);
}

// ---- page 1 ----

int CK2_1::recalculate()
{
    const int result = CK2::recalculate();
    writeAttachmentHead({.nameFieldId = p1(1), .numberFieldId = p1(2), .attachmentFieldId = p1(7),
                         .ownNumberFieldId = p1(899)});
    // Last year's figures move once into this year's fields; the mark keeps it from running again.
    RWCString mark;
    if (getFieldText(mark, p1(22)) != ConvertedMark) {
        // The ticked box decides where 19 and 902 go: to 80 and 61 for box 17, to 81 and 65 for
        // box 18. With 19 = 50, 902 = 1000000 and no extra amounts, field 64 later becomes 500000.
        if (isXSet(p1(17))) {
            setFieldValue(p1(80), getFieldValue(p1(19)));
            setFieldValue(p1(61), getFieldValue(p1(902)));
        }
        if (isXSet(p1(18))) {
            setFieldValue(p1(91), getFieldValue(p1(20)));
            setFieldValue(p1(81), getFieldValue(p1(19)));
            setFieldValue(p1(65), getFieldValue(p1(902)));
        }
        // The mark is set even when neither box is ticked, so ticking one afterwards moves
        // nothing.
        setFieldText(p1(22), ConvertedMark);
    }
    if (isFieldFilled(p1(4)))
        setFieldText(p1(3), kInstruction);
    // Comes after the move, because it reads 61, 65, 80 and 81.
    recomputePage1();
    return result;
}

int CK2_1::fieldChanged(int fieldId)
{
    const int result = CK2::fieldChanged(fieldId);
    if (fieldId == p1(10) || fieldId == p1(11)) {
        // Ticking one box clears the other; no recompute follows, since recomputePage1 does not
        // read these boxes but sets them from the parent.
        keepXExclusive(fieldId, {fieldId == p1(10) ? p1(11) : p1(10)});
        return result;
    }
    switch (fieldId - p1(0)) {
    case 61: case 65: case 67: case 68: case 69: case 80: case 81: case 95: case 98: case 101:
        if (fieldId / 1000 == Page1)
            recomputePage1();
        break;
    default: break;
    }
    return result;
}

// ---- page 2 ----

int CK2_2::recalculate()
{
    const int result = CK2::recalculate();
    // Fields 2, 20, 21 and 24 are locked because recomputePage2 writes them on every run.
    setFieldsEnabled(0, {p2(2), p2(20), p2(21), p2(24)});
    recomputePage2();
    return result;
}

int CK2_2::fieldChanged(int fieldId)
{
    const int result = CK2::fieldChanged(fieldId);
    if (fieldId / 1000 != Page2)
        return result;
    switch (fieldId % 1000) {
    // An amount typed in 4 or 10 lasts only while field 3 is zero; otherwise both are written
    // again from the income. Field 23 is always recomputed.
    case 1: case 2: case 3: case 4: case 10: case 11: case 23: case 31: case 32: recomputePage2(); break;
    default: break;
    }
    return result;
}
