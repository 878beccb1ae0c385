/*
 * Handles the links, menus and arithmetic of K4C. Link field 901 on page 1 has a menu built from
 * the forms that exist, and its choices come back through goToLinkedForm; the other link fields
 * follow the kLinks table. Both page classes let the base class take a change first and then
 * update their computed fields, page 2 in one pass through computePage2.
 */
#include "returnforms/capital/K4C.h"

#include "core/AmountMath.h"
#include "returnforms/capital/K4.h"

using namespace k4c;
using formlink::Click;
using formlink::Rule;

namespace {

constexpr int kMainFormField = 102000028;
constexpr int kK4Field = 225000006;

constexpr formlink::LinkEntry kLinks[] = {
    {.fieldId = p1(900), .click = Click::Go, .clickTarget = 820000001, .clickRule = Rule::First},
    {.fieldId = p2(900), .click = Click::Go, .clickTarget = 225000210, .clickRule = Rule::First},
    {.fieldId = p2(902), .click = Click::Go, .clickTarget = 225000210, .clickRule = Rule::First},
    {.fieldId = p2(901), .click = Click::Go, .clickTarget = kMainFormField, .clickRule = Rule::First},
    {.fieldId = p2(903), .click = Click::Go, .clickTarget = kMainFormField, .clickRule = Rule::First},
};

// Fields whose right click shows nothing but is taken.
bool isQuietField(int fieldId)
{
    return fieldId == p1(10) || fieldId == p1(12) || fieldId == p1(13) || fieldId == p2(24) || fieldId == p2(25);
}

} // namespace

formlink::LinkTable CK4C::formLinks() const
{
    return kLinks;
}

// The go-to entries are numbered from 14100 in the order in which goToLinkedForm counts, INK1
// before K4: K4 is 14101 when an INK1 exists and 14100 otherwise. The create entries 14199 and
// 14198 come back as index 99 and 98.
std::vector<kit::MenuItem> CK4C::mainMenuItems() const
{
    std::vector<kit::MenuItem> items;
    const bool main = firstInstance(form::INK1) != 0;
    if (main)
        items.emplace_back(14100, "Gå till huvudblankett 1 ");
    if (firstInstance(form::K4) != 0)
        items.emplace_back(main ? 14101 : 14100, "Gå till blankett K4");
    if (!formExists(form::INK1, instance_))
        items.emplace_back(14199, "Skapa huvudblankett 1");
    if (!formExists(form::K4, instance_))
        items.emplace_back(14198, "Skapa ny blankett K4");
    return items;
}

int CK4C::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (fieldId == p1(901)) {
        showLinkMenu(fieldId, point, mainMenuItems());
        return 1;
    }
    if (isQuietField(fieldId))
        return 1;
    return CVtForm::fieldPopupMenu(fieldId, point);
}

int CK4C::fieldAction(int fieldId, kit::Point point)
{
    if (fieldId == p1(901)) {
        showLinkMenu(fieldId, point, mainMenuItems());
        return 1;
    }
    return CVtForm::fieldAction(fieldId, point);
}

int CK4C::hasFieldAction(int fieldId)
{
    if (fieldId == p1(901) || isQuietField(fieldId))
        return 1;
    return CVtForm::hasFieldAction(fieldId);
}

int CK4C::goToLinkedForm(int index, int fieldId)
{
    const int at = linkCommandField(fieldId);
    if (at != p1(901))
        return followLink(index, at);
    // The create entries go to this form's own instance number, the one mainMenuItems tested.
    if (index == 99)
        return gotoField(kMainFormField, instance_) != 0 ? 1 : 0;
    if (index == 98)
        return gotoField(kK4Field, instance_) != 0 ? 1 : 0;
    // The index is a position among the existing forms, and the counter runs on from INK1 into K4.
    // With one of each, index 1 asks for the second form, passes the INK1 and stops at the K4.
    int searching = 1, counter = 0;
    gotoNthInstance(searching, counter, index + 1, form::INK1, kMainFormField);
    gotoNthInstance(searching, counter, index + 1, form::K4, kK4Field);
    return searching == 0 ? 1 : 0;
}

int CK4C::runFormCommand(int)
{
    computePage2();
    return 1;
}

// The order matters because v reads the fields afresh: 024 must be set before 028, and 039 before
// 041. With 022 = 100, 023 = 40 and 026 = 10, 024 becomes 60 and 028 becomes 70.
void CK4C::computePage2()
{
    auto v = [&](int no) { return getFieldValue(p2(no)); };
    setFieldValue(p2(24), v(22) - v(23));
    setFieldValue(p2(28), v(24) + v(26));
    setFieldValue(p2(29), v(25) + v(27));
    setFieldValue(p2(39), v(37) * v(35));
    setFieldValue(p2(40), v(38) * v(35));
    setFieldValue(p2(41), v(39));
    setFieldValue(p2(42), v(40));
}

int CK4C_1::recalculate()
{
    CK4C::recalculate();
    fillAttachmentHeader(*this, FormNo, Page1);
    return 0;
}

int CK4C_1::fieldChanged(int fieldId)
{
    const int result = CK4C::fieldChanged(fieldId);
    if (fieldId == p1(13) || fieldId == p1(16))
        setFieldValue(p1(34), positivePart(getFieldValue(p1(13)) - getFieldValue(p1(16))));
    else if (fieldId == p1(42))
        validatePersonalNumber(fieldId);
    return result;
}

int CK4C_2::recalculate()
{
    CK4C::recalculate();
    computePage2();
    return 0;
}

int CK4C_2::fieldChanged(int fieldId)
{
    const int result = CK4C::fieldChanged(fieldId);
    const int no = fieldId - p2(0);
    // The ranges take in computed fields such as 024 and 041, so a value typed there is replaced
    // at once.
    if (fieldId / 1000 == Page2 && ((no >= 22 && no <= 29) || no == 35 || (no >= 37 && no <= 42)))
        computePage2();
    return result;
}
