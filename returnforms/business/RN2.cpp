/*
 * Does the arithmetic of the schedules RN2 and RN2A, whose pages share the same functions and
 * differ only in the Schedule passed in, which supplies form numbers and field ids. Page 1 fills
 * the head and keeps two totals; page 2 is an income statement where a changed field restarts the
 * calculation at its own step and lets it run down to the final result. After that the attached
 * business form's page 2 is recalculated, so it can pick up the new figures. The page classes call
 * their base class first and return its result.
 */
#include "returnforms/business/RN2.h"

#include "forms/model/MainWindowIface.h"

#include <array>
#include <initializer_list>
#include <span>

namespace rn2 {

namespace {

constexpr double pos(double x) { return x > 0 ? x : 0; }
constexpr double neg(double x) { return x < 0 ? -x : 0; }

bool among(int no, std::initializer_list<int> list)
{
    for (int n : list)
        if (n == no)
            return true;
    return false;
}

bool between(int no, int from, int to)
{
    return no >= from && no <= to;
}

// The step of the income statement that a changed field starts at; 0 for none.
int stepOf(int no)
{
    // A lower step means more is recalculated. Totals such as 900, 65 and 76 are listed with the
    // step that computes them, so a value typed into one is replaced by the computed one.
    if (between(no, 1, 4) || among(no, {6, 17, 18, 62, 900}))
        return 1;
    if (among(no, {20, 22, 27, 30, 35, 36, 47, 49, 52, 65}) || between(no, 38, 42))
        return 2;
    if (among(no, {56, 67, 68}))
        return 3;
    if (no == 60)
        return 4;
    if (among(no, {7, 63, 64, 66, 69}))
        return 5;
    if (among(no, {8, 9, 55, 61}) || between(no, 70, 76))
        return 6;
    if (among(no, {77, 78, 80, 81, 83, 84}))
        return 7;
    return 0;
}

// The instance of the business form that the schedule is attached to; 0 when none.
int attachedBusinessInstance(const CVtForm& page, const Schedule& s)
{
    // Attachment numbers and instance numbers are different things: the schedule knows its
    // parent's attachment number, and the loop finds the instance that carries it.
    const int parent = page.getParentAttachmentNumber(s.formNo);
    if (parent == 0)
        return 0;
    for (int n = page.firstInstance(s.businessFormNo); n != 0; n = page.nextInstance(s.businessFormNo, n))
        if (page.getAttachmentNumber(s.businessFormNo, n) == parent)
            return n;
    return 0;
}

} // namespace

void recalculatePage1(CVtForm& page, const Schedule& s)
{
    page.setFieldText(s.p1(901), page.getNamn());
    page.setFieldText(s.p1(902), page.getPersonOrgNummer());
    if (s.formNo != form::RN2A)
        return;
    // Field 5 is copied and locked only when an attached N2A is found; otherwise it is left as it
    // stands.
    if (const int n2a = attachedBusinessInstance(page, s)) {
        page.setFieldValue(s.p1(5), page.getFieldValue(280000009, n2a));
        page.setFieldsEnabled(0, {s.p1(5)});
    }
}

void page1Changed(CVtForm& page, const Schedule& s, int fieldId)
{
    // A field id is page id times 1000 plus field number, so 156000004 gives page 156000 and field
    // 4. Ids from other pages are ignored.
    if (fieldId / 1000 != s.formNo * 1000)
        return;
    const int no = fieldId % 1000;
    auto p = [&](int n) { return s.p1(n); };
    if (no == 3) {
        page.validateDate(fieldId);
    } else if (among(no, {4, 12, 13, 30}) || between(no, 6, 10) || between(no, 21, 25)) {
        page.setFieldValue(p(30), page.sumFields({p(4), p(6), p(7), p(8), p(9), p(10), p(12), p(13), p(21), p(22),
                                                  p(23), p(24), p(25)}));
        page.setExplicitZero(p(30), 1);
    } else if (among(no, {31, 32, 34, 35, 37, 47, 50, 63}) || between(no, 40, 44) || between(no, 55, 62)) {
        // Subtotal 62 is part of total 63 and must be set first. A change to 63 itself leaves 62
        // alone and only restores the total.
        if (no != 63)
            page.setFieldValue(p(62), page.sumFields({p(55), p(58), p(59), p(60)}) -
                                          page.sumFields({p(56), p(57), p(61)}));
        page.setFieldValue(p(63), page.sumFields({p(31), p(32), p(34), p(47), p(35), p(37), p(40), p(41), p(42),
                                                  p(43), p(44), p(50), p(62)}));
        page.setExplicitZero(p(63), 1);
    }
}

void page2Changed(CVtForm& page, const Schedule& s, int fieldId)
{
    if (fieldId / 1000 != s.formNo * 1000 + 5)
        return;
    const int step = stepOf(fieldId % 1000);
    if (step == 0)
        return;
    auto p = [&](int n) { return s.p2(n); };
    // Fields that are not numbers count as nothing.
    auto sum = [&](std::initializer_list<int> nos) {
        // The buffer takes at most 16 ids, so no list may be longer; the longest below has 8.
        std::array<int, 16> ids{};
        std::size_t k = 0;
        for (int n : nos)
            ids[k++] = p(n);
        return page.sumFields(std::span<const int>(ids.data(), k));
    };
    auto set = [&](int n, double value) { page.setFieldValue(p(n), value); };
    // Each step reads back the total that the step before it stored, so the order must stay. A
    // change to field 67 starts at step 3: 900 and 65 are kept, while 56, 60, 69, 76 and the
    // result are redone.
    if (step <= 1)
        set(900, sum({1, 17, 6, 62, 2}) - sum({18, 3, 4}));
    if (step <= 2) {
        const double first = sum({38, 39, 40, 42, 47, 49, 52, 41});
        const double second = sum({20, 22, 27, 30, 35, 36});
        set(65, sum({900}) - (first + second));
        set(901, first);
        set(902, second);
    }
    if (step <= 3)
        set(56, sum({65}) - sum({68}) - sum({67}));
    if (step <= 4)
        set(60, sum({56}));
    if (step <= 5)
        set(69, sum({60, 7}) - sum({66, 64, 63}));
    if (step <= 6)
        set(76, sum({69, 70, 71, 55, 72, 9, 74}) - sum({61, 73, 8, 75}));
    // The result is split by sign over two fields, with the loss stored as a positive amount: -500
    // gives 0 in 83 and 500 in 84.
    const double d = sum({76, 78, 80}) - sum({77, 81});
    set(83, pos(d));
    set(84, neg(d));

    // The business form this schedule belongs to takes the new result on its page 2.
    if (const int business = attachedBusinessInstance(page, s))
        if (MainWindowIface* window = CUxForm::getMainWindow())
            window->recalculatePageInstance(s.businessFormNo * 1000 + 5, business);
}

} // namespace rn2

namespace {

// A click on field 910 of page 156005 goes to field 1 of page 155005, the second page of N2.
constexpr formlink::LinkEntry kRn2Links[] = {
    {.fieldId = 156005910, .click = formlink::Click::Go, .clickTarget = 155005001, .clickRule = formlink::Rule::First,
     .single = {"Gå till N2 sidan 2 (N2-2)", 14100}},
};

} // namespace

formlink::LinkTable CRN2::formLinks() const
{
    return kRn2Links;
}

int CRN2_1::recalculate()
{
    const int result = CRN2::recalculate();
    rn2::recalculatePage1(*this, rn2::RN2);
    return result;
}

int CRN2_1::fieldChanged(int fieldId)
{
    const int result = CRN2::fieldChanged(fieldId);
    rn2::page1Changed(*this, rn2::RN2, fieldId);
    return result;
}

int CRN2_2::fieldChanged(int fieldId)
{
    const int result = CRN2::fieldChanged(fieldId);
    rn2::page2Changed(*this, rn2::RN2, fieldId);
    return result;
}

int CRN2A_1::recalculate()
{
    const int result = CRN2A::recalculate();
    rn2::recalculatePage1(*this, rn2::RN2A);
    return result;
}

int CRN2A_1::fieldChanged(int fieldId)
{
    const int result = CRN2A::fieldChanged(fieldId);
    rn2::page1Changed(*this, rn2::RN2A, fieldId);
    return result;
}

int CRN2A_2::fieldChanged(int fieldId)
{
    const int result = CRN2A::fieldChanged(fieldId);
    rn2::page2Changed(*this, rn2::RN2A, fieldId);
    return result;
}
