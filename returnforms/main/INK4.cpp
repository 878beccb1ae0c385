// INK4's form class: the links to the attachments, the popup commands, the page-2 result, the
// partners' sum of page 4 and the maximum depreciation of page 3; R4's and 4C's links, and 4C's sums.

#include "returnforms/main/INK4.h"

#include "core/AmountMath.h"
#include "forms/model/Identifiers.h"

#include <cmath>
#include <initializer_list>

using namespace formlink;
using ink4::p1;
using ink4::p2;
using ink4::p3;
using ink4::p4;

namespace {

// Shared by the link table and by 4C's goToLinkedForm, so both land on the same N3B field.
constexpr int kN3bTarget = 197000003;

using mainform::directLink;
using mainform::pairLink;

// A direct link names one attachment form and its target field; a pair link names two forms, each
// with its own target. formLinks hands the table to the base class's link handling.
constexpr LinkEntry kLinks[] = {
    directLink(p1(901), form::BUFS, 560000004),
    directLink(p1(902), form::BUFH, 565000004),
    directLink(p1(903), form::BUFL, 570000004),
    directLink(p1(905), form::BUFI, 575000004),
    directLink(p1(906), form::BLS, 595000002),
    directLink(p2(900), form::N3B, kN3bTarget),
    directLink(p2(901), form::N3B, kN3bTarget),
    pairLink(p3(901), form::F1980, 520005008, form::F1981, 525005008),
    pairLink(p3(904), form::F1980, 520005008, form::F1981, 525005008),
    directLink(p3(902), form::F1830, 505000002),
    pairLink(p3(903), form::F1910, 510000002, form::F1911, 515000002),
};

bool isAddressField(int fieldId)
{
    return fieldId >= p1(1) && fieldId <= p1(3);
}

} // namespace

LinkTable C4::formLinks() const
{
    return kLinks;
}

int C4::fieldAction(int fieldId, kit::Point point)
{
    if (fieldId == p1(900)) {
        fetchTaxOfficeAddress();
        return 1;
    }
    return CVtForm::fieldAction(fieldId, point);
}

int C4::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (isAddressField(fieldId)) {
        showPopupMenu({kit::MenuItem(formcmd::FetchAddress, "Hämta adress")}, point);
        return 1;
    }
    // The menu only offers the command; runFormCommand carries it out and checks the field again.
    if (fieldId == p3(42)) {
        showPopupMenu({kit::MenuItem(ink4::MaximumDepreciationCommand, "Sätt maximal avskrivning")}, point);
        return 1;
    }
    return CVtForm::fieldPopupMenu(fieldId, point);
}

int C4::hasFieldAction(int fieldId)
{
    // These are the fields fieldPopupMenu answers itself. The two tests must change together, or a
    // menu and its announcement no longer agree.
    if (isAddressField(fieldId) || fieldId == p3(42))
        return 1;
    return CVtForm::hasFieldAction(fieldId);
}

int C4::goToLinkedForm(int index, int fieldId)
{
    // The field is resolved before the link is followed, and the caller gets the resolved id back.
    fieldId = linkCommandField(fieldId);
    followLink(index, fieldId);
    return fieldId;
}

int C4::runFormCommand(int command)
{
    // Both the command and its target field must match; anything else goes to the base class.
    if (command != ink4::MaximumDepreciationCommand || commandTarget().fieldId != p3(42))
        return CVtForm::runFormCommand(command);
    // Writes the maximum, clears the user's mark since the amount is now computed, and renews the
    // remainder in 043. With 100000 in 070 and a whole year, 042 becomes 25000 and 043 becomes
    // 75000. No warning is needed, as 042 equals the maximum.
    setFieldValue(p3(42), maximumDepreciation());
    setUserEntered(p3(42), 0);
    setFieldValue(p3(43), positivePart(getFieldValue(p3(70)) - getFieldValue(p3(42))));
    return 1;
}

// ---- page 2 ----

void C4::computePage2()
{
    auto v = [&](int n) { return getFieldValue(p2(n)); };
    auto sum = [&](std::initializer_list<int> numbers) {
        double s = 0;
        for (int n : numbers)
            s += v(n);
        return s;
    };
    // With a 4C the depreciation goes through 4C; page 2 keeps what stands in 035.
    if (!formExists(form::F4C, 1))
        setFieldValue(p2(35), getFieldValue(p3(8)) + getFieldValue(p3(12)) + getFieldValue(p3(18)) +
                                  getFieldValue(p3(30)) + getFieldValue(p3(42)));
    // 035 is one of the deductions, so it has to be written before this sum.
    const double d = sum({2, 4, 5, 7, 16, 26, 28, 29, 31, 33, 40}) -
                     sum({3, 6, 8, 9, 10, 13, 25, 27, 30, 35, 37, 38});
    // The signed result is split over two fields, at most one of them above zero: -500 gives 0 in
    // 043 and 500 in 044.
    setFieldValue(p2(43), positivePart(d));
    setFieldValue(p2(44), negativePart(d));
    // The note follows 050: a gain moved back to this return takes its note away.
    setFieldText(p2(902), v(50) != 0 ? RWCString(ink4::MovedGainNote) : RWCString());
}

// ---- page 4 ----

void C4::computePage4()
{
    // Puts the sign back on page 2's result, so 043 and 044 must be up to date before this runs.
    setFieldValue(p4(2), getFieldValue(p2(43)) - getFieldValue(p2(44)));
    double rows = 0;
    for (int n = 10; n <= 80; n += 10)
        rows += getFieldValue(p4(n)) - getFieldValue(p4(n + 1));
    // The partners' rows continued on every 2004B of the partnership.
    const double surplus = sumFieldsOverAllAttachments(ink4::FormNo, form::F2004B,
        {145000006, 145000016, 145000026, 145000036, 145000046, 145000056, 145000066, 145000076});
    // The deficit fields are the surplus fields plus one, row by row; a row added to one list must
    // be added to the other.
    const double deficit = sumFieldsOverAllAttachments(ink4::FormNo, form::F2004B,
        {145000007, 145000017, 145000027, 145000037, 145000047, 145000057, 145000067, 145000077});
    setFieldValue(p4(3), rows + surplus - deficit);
}

// ---- page 3 ----

double C4::maximumDepreciation()
{
    const double years = yearsBetweenDateFields(p1(8), p1(9));
    // A negative residual value counts as 0, which gives a maximum of 0. With 100000 in 070 and
    // half a year the maximum is 12500.
    return roundHalfUp(positivePart(getFieldValue(p3(70))) * 0.25 * years);
}

void C4::applyDepreciationRule()
{
    // The rule only warns: 042 keeps its amount, and 043 is computed from it and never falls below
    // 0.
    if (maximumDepreciation() < getFieldValue(p3(42)))
        warningMessage(ink4::DepreciationWarning, kit::mb::Ok, kit::mb::IconExclamation);
    setFieldValue(p3(43), positivePart(getFieldValue(p3(70)) - getFieldValue(p3(42))));
}

// ---- R4 and 4C ----

namespace {

// A left click opens INK4 instance 1 at the field; no popup.
constexpr LinkEntry toInk4(int fieldId, int targetField)
{
    LinkEntry e;
    e.fieldId = fieldId;
    e.click = Click::Go;
    e.clickTarget = targetField;
    e.clickRule = Rule::First;
    return e;
}

// The unqualified p2 and p4 in these two tables are INK4's, while the source fields are qualified
// with r4 and f4c. Dropping a qualifier would point the link at the wrong form.
constexpr LinkEntry kR4Links[] = {toInk4(r4::p2(900), p2(13))};
constexpr LinkEntry k4cLinks[] = {toInk4(f4c::p1(902), p4(9))};

} // namespace

LinkTable CR41::formLinks() const
{
    return kR4Links;
}

// ---- 4C ----

LinkTable C4C::formLinks() const
{
    return k4cLinks;
}

int C4C::fieldAction(int fieldId, kit::Point point)
{
    // 901 is not in the link table because it can lead to several N3B; goToLinkedForm handles it
    // by hand.
    if (fieldId == f4c::p1(901)) {
        goToLinkedForm(DirectClick, fieldId);
        return 1;
    }
    return CVtForm::fieldAction(fieldId, point);
}

int C4C::hasFieldAction(int fieldId)
{
    if (fieldId == f4c::p1(901))
        return 1;
    return CVtForm::hasFieldAction(fieldId);
}

int C4C::goToLinkedForm(int index, int fieldId)
{
    fieldId = linkCommandField(fieldId);
    if (fieldId != f4c::p1(901)) {
        followLink(index, fieldId);
        return fieldId;
    }
    bool any = false;
    for (int n = firstInstance(form::N3B); n != 0; n = nextInstance(form::N3B, n)) {
        // Only the N3B attached to this very 4C instance are visited, and the loop goes on after
        // the first match.
        if (!isAttachedTo(f4c::FormNo, instance_, form::N3B, n))
            continue;
        any = true;
        gotoField(kN3bTarget, n);
    }
    // With none attached, the number after the present count is used: if two N3B exist under other
    // forms, instance 3 is opened.
    if (!any)
        gotoField(kN3bTarget, instanceCount(form::N3B) + 1);
    return fieldId;
}

// The steps build on each other: 030, 040 and 041 are written first, because the result at the end
// reads them back from the fields.
void C4C::computePage1()
{
    auto v = [&](int n) { return getFieldValue(f4c::p1(n)); };
    auto sum = [&](std::initializer_list<int> numbers) {
        double s = 0;
        for (int n : numbers)
            s += v(n);
        return s;
    };
    // Only a 4C attached to INK4 takes its depreciation from there, and 030 otherwise keeps its
    // value. The sum covers the five lines computePage2 puts in 035, plus 047 and 055.
    if (hasAttachment(ink4::FormNo, f4c::FormNo)) {
        double depreciation = 0;
        for (int n : {8, 12, 18, 30, 42, 47, 55})
            depreciation += getFieldValue(p3(n), instance_);
        setFieldValue(f4c::p1(30), depreciation);
    }
    // The N3B under 4C instance 1, each amount cut to whole kronor first.
    double n3b = 0;
    // Cutting before subtracting matters: 1000.20 less 400.90 counts as 600, not 599.30.
    for (int n = firstInstance(form::N3B); n != 0; n = nextInstance(form::N3B, n))
        if (isAttachedTo(f4c::FormNo, 1, form::N3B, n))
            n3b += std::trunc(getFieldValue(197000024, n)) - std::trunc(getFieldValue(197000025, n));
    // 037 and the N3B sum are split separately, not netted. With -300 in 037 and 500 from the N3B,
    // 040 gets 500 and 041 gets 300; the result below adds one and subtracts the other.
    setFieldValue(f4c::p1(40), positivePart(v(37)) + positivePart(n3b));
    setFieldValue(f4c::p1(41), negativePart(v(37)) + negativePart(n3b));
    // The total is cut toward zero after the sums, so a result between -1 and 1 leaves both 042
    // and 043 at 0.
    const double r = std::trunc(sum({7, 8, 9, 10, 31, 33, 36, 40}) - sum({15, 16, 17, 18, 19, 20, 21, 22}) -
                                sum({30, 32, 34, 35, 41}));
    setFieldValue(f4c::p1(42), positivePart(r));
    setFieldValue(f4c::p1(43), negativePart(r));
}
