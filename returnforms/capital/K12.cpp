/*
 * Computes the two K12 pages in place: the form's fields hold the amounts, and results written to
 * one field are read back by later steps. A change enters through fieldChanged, which runs the
 * base class first and then uses the page and field number to decide whether computePage1 or
 * computePage2 runs. Page 1 also serves its link fields: a direct click goes to goToLinkedForm,
 * while the menu of 900 is built from the main form entries.
 */
#include "returnforms/capital/K12.h"

#include "core/AmountMath.h"
#include "returnforms/capital/MainFormLink.h"

#include <algorithm>

using namespace k12;
using formlink::Click;
using formlink::Rule;

namespace {

constexpr int kMainFormField = 102000040;
constexpr int kK4Field = 225000007;

constexpr formlink::LinkEntry kLinks[] = {
    {.fieldId = p1(900), .click = Click::Go, .clickTarget = kMainFormField, .clickRule = Rule::First},
    {.fieldId = p1(901), .click = Click::Go, .clickTarget = kK4Field, .clickRule = Rule::First,
     .single = {"Gå till blankett K4", 14100, "Skapa blanketten K4"}},
    {.fieldId = p1(902), .click = Click::Go, .clickTarget = kK4Field, .clickRule = Rule::First,
     .single = {"Gå till blankett K4", 14100, "Skapa blanketten K4"}},
};

bool isLink(int fieldId)
{
    // The range has to cover the link fields of kLinks, since both fieldAction and hasFieldAction
    // rely on it; a link numbered 903 would not react to a click here.
    return fieldId >= p1(900) && fieldId <= p1(902);
}

} // namespace

void CK12::computePage1()
{
    // Reads the field anew at each call, so later lines see what earlier lines wrote. Field 27
    // must therefore be set before 11, and 11 before 12.
    auto v = [&](int no) { return getFieldValue(p1(no)); };
    const bool alternative = isXSet(p1(6)) != 0;
    double a = 0.0;
    // The zero test guards the division. With 5 = 1000, 10 = 600, 17 = 100 and 18 = 80 the
    // remaining part is 0.2, so 27 becomes 200, or 0.2 * 400 = 80 with box 6 ticked.
    if (v(17) == 0.0)
        a = alternative ? v(5) - v(10) : v(5);
    else
        a = alternative ? (1.0 - v(18) / v(17)) * (v(5) - v(10)) : v(5) * (1.0 - v(18) / v(17));
    setFieldValue(p1(27), v(17) == 0.0 && v(18) == 0.0 ? 0.0 : positivePart(a));

    const double smaller = std::min(v(5), v(10));
    if (v(18) == 0.0) {
        setFieldValue(p1(11), v(17) != 0.0 && !alternative ? 0.0 : smaller);
    } else {
        // The same numbers give a ratio of 1.25; without box 6, field 11 becomes 600 - 200 = 400,
        // field 12 gets 200 and field 16 gets 166.67.
        const double r = v(17) / v(18);
        if (r == 1.0)
            setFieldValue(p1(11), smaller);
        else if (r > 1.0)
            setFieldValue(p1(11), alternative ? smaller : smaller - v(27));
    }
    setFieldValue(p1(12), positivePart(v(10) - v(11)));
    setFieldValue(p1(16), v(12) * TaxablePart);

    const double d = v(25) - v(26);
    // Each branch also zeroes the fields of the other outcome, so a gain that turns into a loss
    // leaves no old amounts. With 25 - 26 = 300 and 27 = 200, field 35 is 100 and 36 is 83.33.
    if (d > 0.0) {
        setFieldValue(p1(28), d);
        setFieldValue(p1(29), 0.0);
        setFieldValue(p1(39), 0.0);
        setFieldValue(p1(41), v(28));
        setFieldValue(p1(35), positivePart(v(41) - v(27)));
        setFieldValue(p1(36), v(35) * TaxablePart);
    } else if (d < 0.0) {
        setFieldValue(p1(28), 0.0);
        setFieldValue(p1(29), -d);
        setFieldValue(p1(39), v(29) * TaxablePart);
        for (int no : {41, 35, 36})
            setFieldValue(p1(no), 0.0);
    } else {
        for (int no : {28, 29, 39, 41, 35, 36})
            setFieldValue(p1(no), 0.0);
    }
    const double e = v(11) < v(10) ? v(11) : positivePart(v(10));
    const double g = v(27) < v(25) - v(26) ? v(27) : positivePart(v(25) - v(26));
    setFieldValue(p1(40), positivePart(v(5) - e - g));
}

void CK12::computePage2()
{
    auto v = [&](int no) { return getFieldValue(p2(no)); };
    // Each step feeds the next. With 30 = 494000, 33 = 50 and 34 = 100, field 31 is 100000 and
    // both 36 and 12 become 50000.
    setFieldValue(p2(31), positivePart(v(30) - AmountFloor));
    setFieldValue(p2(32), v(31));
    if (v(34) != 0.0)
        setFieldValue(p2(36), v(32) * v(33) / v(34));
    setFieldValue(p2(12), v(36));
    setFieldValue(p2(14), (v(10) - v(11)) + v(12) + v(13));
    setFieldValue(p2(21), v(14) * InterestRate);
    setFieldValue(p2(22), v(13));
    const double d = v(20) - v(21) - v(22);
    setFieldValue(p2(23), d > 0.0 ? d : 0.0);
    setFieldValue(p2(24), d < 0.0 ? -d : 0.0);
    setFieldValue(p2(42), v(40) - v(41));
    setFieldValue(p2(43), v(40) != 0.0 ? v(24) : 0.0);
    setFieldValue(p2(44), v(42) - v(43));
}

formlink::LinkTable CK12_1::formLinks() const
{
    return kLinks;
}

int CK12_1::recalculate()
{
    const int result = CK12::recalculate();
    writeAttachmentHead({.nameFieldId = p1(1), .numberFieldId = p1(2)});
    return result;
}

int CK12_1::fieldChanged(int fieldId)
{
    const int result = CK12::fieldChanged(fieldId);
    if (fieldId / 1000 != Page1)
        return result;
    switch (fieldId % 1000) {
    case 2: case 4: validatePersonalNumber(fieldId); break;
    // An edit of field 5 is marked as user-entered before the page is computed.
    case 5:
        setUserEntered(fieldId, 1);
        computePage1();
        break;
    case 6: case 10: case 17: case 18: case 20: case 25: case 26: computePage1(); break;
    default: break;
    }
    return result;
}

int CK12_1::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (fieldId == p1(900)) {
        showLinkMenu(fieldId, point, mainFormLinkItems(*this));
        return 1;
    }
    return CK12::fieldPopupMenu(fieldId, point);
}

int CK12_1::fieldAction(int fieldId, kit::Point point)
{
    if (isLink(fieldId))
        return goToLinkedForm(formlink::DirectClick, fieldId);
    return CK12::fieldAction(fieldId, point);
}

int CK12_1::hasFieldAction(int fieldId)
{
    return isLink(fieldId) ? 1 : CK12::hasFieldAction(fieldId);
}

int CK12_1::goToLinkedForm(int index, int fieldId)
{
    const int at = linkCommandField(fieldId);
    // Field 900 takes its own route because its menu comes from mainFormLinkItems; 901 and 902
    // follow kLinks.
    return at == p1(900) ? goToMainFormLink(*this, index, kMainFormField) : followLink(index, at);
}

int CK12_2::fieldChanged(int fieldId)
{
    const int result = CK12::fieldChanged(fieldId);
    if (fieldId / 1000 != Page2)
        return result;
    switch (fieldId % 1000) {
    // Fields 12, 21, 22 and 43 are results as well as triggers, so an amount typed there is
    // replaced by the computed one.
    case 10: case 11: case 12: case 13: case 20: case 21: case 22: case 30: case 33: case 34: case 40: case 41:
    case 43:
        computePage2();
        break;
    default: break;
    }
    return result;
}
