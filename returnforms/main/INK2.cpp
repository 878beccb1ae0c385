// INK2's form class: the links to the attachments, the popup commands and the page-2 chain that
// page 1 and page 2 both run.

#include "returnforms/main/INK2.h"

#include "core/AmountMath.h"
#include "core/DateUtil.h"
#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "forms/model/Catalogue.h"
#include "forms/model/Identifiers.h"

using namespace formlink;
using ink2::p1;
using ink2::p2;
using ink2::p3;

namespace {

constexpr int kBlsTarget = 595000002;
// The N3B and BAAH targets serve both the list entries and the create entries of n3bOrBaah, so
// opening and creating lead to the same field.
constexpr int kN3bTarget = 197000003;
constexpr int kBaahTarget = 602000010;

using mainform::directLink;
using mainform::pairLink;

// Every N3B, then every BAAH of the return; the menu's texts are built by the form.
constexpr LinkEntry n3bOrBaah(int fieldId)
{
    LinkEntry e;
    e.fieldId = fieldId;
    e.click = Click::Menu;
    e.list[0] = {form::N3B, kN3bTarget, Scope::All};
    e.list[1] = {form::BAAH, kBaahTarget, Scope::All};
    // These two command numbers must match the create items that n3bAndBaahMenuItems adds, since
    // the menu is built there and the command is resolved through this table.
    e.create[0] = {formcmd::LinkLast - 1, kN3bTarget};
    e.create[1] = {formcmd::LinkLast, kBaahTarget};
    e.createWithoutNy = true;
    return e;
}

constexpr LinkEntry r2Link()
{
    LinkEntry e;
    e.fieldId = p2(930);
    e.click = Click::Go;
    e.clickTarget = r2::p1(10);
    e.clickRule = Rule::FirstOrNew;
    e.single = {"Gå till blankett R2", formcmd::LinkFirst};
    return e;
}

// There is no create entry here, unlike the R2 link, whose click rule is FirstOrNew.
constexpr LinkEntry n4Link()
{
    LinkEntry e;
    e.fieldId = p2(933);
    e.click = Click::Go;
    e.clickTarget = 250000030;
    e.clickRule = Rule::First;
    e.list[0] = {form::N4, 250000030, Scope::Attached};
    return e;
}

// Fields that lead to the same attachment each need a row of their own, as 953 and 954 do. The
// K6/K7 pair uses LinkLast - 3 and LinkLast - 2 for its create commands, the other pairs the last
// two numbers.
constexpr LinkEntry kLinks[] = {
    directLink(p1(902), form::BLS, kBlsTarget),
    directLink(p1(903), form::BUFS, 560000004),
    directLink(p1(904), form::BUFH, 565000004),
    directLink(p1(905), form::BUFL, 570000004),
    directLink(p1(907), form::BUFI, 575000004),
    r2Link(),
    n4Link(),
    pairLink(p2(936), form::K6, 195000013, form::K7, 115000003, formcmd::LinkLast - 3, formcmd::LinkLast - 2),
    n3bOrBaah(p2(938)),
    n3bOrBaah(p2(940)),
    directLink(p2(953), form::BAA, 545000008),
    directLink(p2(954), form::BAA, 545000008),
    pairLink(p3(942), form::F1980, 520005008, form::F1981, 525005008, formcmd::LinkLast - 1, formcmd::LinkLast),
    pairLink(p3(948), form::F1980, 520005008, form::F1981, 525005008, formcmd::LinkLast - 1, formcmd::LinkLast),
    directLink(p3(944), form::F1830, 505000002),
    pairLink(p3(946), form::F1910, 510000002, form::F1911, 515000002, formcmd::LinkLast - 1, formcmd::LinkLast),
};

bool isAddressField(int fieldId)
{
    return fieldId >= p1(1) && fieldId <= p1(3);
}

// Page 3's 85 and 918 are the fields whose amounts C2_3::fieldChanged copies to page 1's 27 and
// 28.
bool isVatField(int fieldId)
{
    return fieldId == p3(85) || fieldId == p3(918);
}

} // namespace

LinkTable C2::formLinks() const
{
    return kLinks;
}

int C2::goToLinkedForm(int index, int fieldId)
{
    // The id is resolved first because the R2 test, followLink and the return value all need the
    // link's own field.
    fieldId = linkCommandField(fieldId);
    // The R2 menu's one entry always opens R2 instance 1; a click follows the table's rule.
    if (fieldId == p2(930) && index != DirectClick) {
        gotoField(r2::p1(10), 1);
        return fieldId;
    }
    followLink(index, fieldId);
    return fieldId;
}

// Commands are numbered through both forms without a gap: two N3B and one BAAH get LinkFirst,
// LinkFirst + 1 and LinkFirst + 2. The order, N3B before BAAH, has to agree with the list order in
// n3bOrBaah.
std::vector<kit::MenuItem> C2::n3bAndBaahMenuItems() const
{
    std::vector<kit::MenuItem> items;
    int command = formcmd::LinkFirst;
    for (const auto& [formNo, nameField] : {std::pair{form::N3B, 197000003}, std::pair{form::BAAH, 602000001}}) {
        for (int n = firstInstance(formNo); n != 0; n = nextInstance(formNo, n)) {
            // The limit is shared by both forms. The break leaves just the inner loop, but once
            // the limit is reached the BAAH round stops at its first instance too, and the create
            // items are still added.
            if (command >= formcmd::LinkFirst + MaxInstanceEntries)
                break;
            RWCString name;
            getFieldText(name, nameField, n);
            items.emplace_back(command++, "Gå till blankett " + formNoToCode(formNo) + " bilaga (" + name + ")");
        }
    }
    items.emplace_back(formcmd::LinkLast - 1, "Skapa blankett N3B");
    items.emplace_back(formcmd::LinkLast, "Skapa blankett BAAH");
    return items;
}

std::vector<kit::MenuItem> C2::transferMenuItems(int fieldId) const
{
    if (fieldId == p2(37))
        return {kit::MenuItem(formcmd::Share0, "Överför belopp från sidan 3")};
    if (fieldId == p2(10))
        return {kit::MenuItem(formcmd::Share0, "Överför")};
    // The zero mark is offered only while the amount is zero, and the text follows the present
    // state of the mark. All the items here share the command Share0, so applyFraction tells them
    // apart by the field.
    if (isVatField(fieldId) && getFieldValue(fieldId) == 0) {
        return {kit::MenuItem(formcmd::Share0,
                              isExplicitZero(fieldId) ? "Ta bort 0 kr som moms" : "Sätt 0 kr som moms")};
    }
    return {};
}

int C2::fieldAction(int fieldId, kit::Point point)
{
    if (fieldId == p1(900)) {
        fetchTaxOfficeAddress();
        return 1;
    }
    // These two fields are caught before the base class so that the menu carries the attachments'
    // names.
    if (fieldId == p2(938) || fieldId == p2(940)) {
        showLinkMenu(fieldId, point, n3bAndBaahMenuItems());
        return 1;
    }
    return CVtForm::fieldAction(fieldId, point);
}

int C2::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (isAddressField(fieldId)) {
        showPopupMenu({kit::MenuItem(formcmd::FetchAddress, "Hämta adress")}, point);
        return 1;
    }
    if (fieldId == p2(938) || fieldId == p2(940)) {
        showLinkMenu(fieldId, point, n3bAndBaahMenuItems());
        return 1;
    }
    if (fieldId == p2(10) || fieldId == p2(37) || isVatField(fieldId)) {
        const std::vector<kit::MenuItem> items = transferMenuItems(fieldId);
        if (!items.empty())
            showPopupMenu(items, point);
        // The event counts as handled even without items, so a VAT field with an amount does not
        // fall through to the base class menu.
        return 1;
    }
    return CVtForm::fieldPopupMenu(fieldId, point);
}

int C2::hasFieldAction(int fieldId)
{
    // This list must cover the non-link fields that fieldPopupMenu handles; the link fields are
    // left to the base class.
    if (isAddressField(fieldId) || fieldId == p2(10) || fieldId == p2(37) || isVatField(fieldId))
        return 1;
    return CVtForm::hasFieldAction(fieldId);
}

int C2::applyFraction(int)
{
    // The choice argument is ignored: the field that the command was given on decides what is
    // done.
    const int fieldId = commandTarget().fieldId;
    if (fieldId == p2(10)) {
        setFieldValue(p2(10), sumOverAttachments(ink2::FormNo, r2::FormNo, r2::p2(67)));
        // Setting the value does not by itself run the sums here; on page 2, C2_2::fieldChanged
        // takes the new amount through to the result on page 1.
        fieldChanged(p2(10));
    } else if (fieldId == p2(37)) {
        setFieldValue(p2(37), getFieldValue(p3(8)) + getFieldValue(p3(12)) + getFieldValue(p3(18)) +
                                  getFieldValue(p3(30)));
        fieldChanged(p2(37));
    } else if (isVatField(fieldId)) {
        const int mirror = fieldId == p3(85) ? p1(27) : p1(28);
        toggleExplicitZero(fieldId);
        // The mirror is given the state that the page-3 field has after the toggle. Toggling both
        // would keep them apart if they had once differed.
        setExplicitZero(mirror, isExplicitZero(fieldId));
    }
    return fieldId;
}

// ---- page 2 ----

void C2::computePage2()
{
    // Both helpers read the fields at the moment of the call. The steps below rely on this:
    // everything from attachments and page 3 is written first, and the sum into 38 then picks it
    // up.
    auto v = [&](int n) { return getFieldValue(p2(n)); };
    auto sum = [&](std::initializer_list<int> numbers) {
        double s = 0;
        for (int n : numbers)
            s += v(n);
        return s;
    };

    // Sales of interest-bearing securities: BAR (those marked for the return), then BAA in its place.
    const bool bar = hasAttachment(ink2::FormNo, form::BAR) != 0;
    const bool baa = hasAttachment(ink2::FormNo, form::BAA) != 0;
    setFieldsEnabled(bar || baa ? 0 : 1, {p2(17), p2(75)});
    if (bar) {
        double gain = 0, loss = 0;
        // When no attached BAR is marked, 17 and 75 keep what they hold instead of being
        // overwritten with zero.
        bool counted = false;
        const int own = getInstance();
        for (int n = firstInstance(form::BAR); n != 0; n = nextInstance(form::BAR, n)) {
            if (!isAttachedTo(ink2::FormNo, own, form::BAR, n) || !isXSet(546000006, n))
                continue;
            counted = true;
            gain += getFieldValue(546000265, n);
            loss += getFieldValue(546000266, n);
        }
        if (counted) {
            setFieldValue(p2(75), loss);
            setFieldValue(p2(17), gain);
        }
    }
    if (baa) {
        // This comes after the BAR step on purpose, so with both attached the BAA amounts are the
        // ones that remain. Gains of 500 against 700 in the deducted field give 0 in 17, not a
        // negative amount.
        setFieldValue(p2(75), sumOverAttachments(ink2::FormNo, form::BAA, 545000244));
        setFieldValue(p2(17), positivePart(sumOverAttachments(ink2::FormNo, form::BAA, 545000242) -
                                           sumOverAttachments(ink2::FormNo, form::BAA, 545000302)));
    }

    // The account schedule's result of the R2 that shares this return's instance number.
    if (hasAttachment(ink2::FormNo, r2::FormNo)) {
        setFieldValue(p2(2), getFieldValue(r2::p2(68), instance_));
        setFieldValue(p2(3), getFieldValue(r2::p2(69), instance_));
        // The mark is cleared and then set again only when 3 is zero, so a loss in 3 does not
        // leave a zero mark from an earlier run on 2.
        setExplicitZero(p2(2), 0);
        if (v(3) == 0)
            setExplicitZero(p2(2), 1);
        setFieldsEnabled(0, {p2(2), p2(3)});
    } else {
        setFieldsEnabled(1, {p2(2), p2(3)});
    }

    // The sign decides the field: 952 = 500 and 950 = 200 put 300 in 23 and 0 in 25. Both fields
    // are written each time, so a change of sign leaves no old amount in the other one.
    const double d = v(952) - v(950);
    setFieldValue(p2(23), d > 0 ? d : 0.0);
    setFieldValue(p2(25), d > 0 ? 0.0 : negativePart(d));

    if (hasAttachment(ink2::FormNo, form::N4)) {
        setFieldsEnabled(0, {p2(98), p2(99)});
        setFieldValue(p2(98), sumFieldsOverAllAttachments(ink2::FormNo, form::N4, {250000056}));
        setFieldValue(p2(99),
                      positivePart(sumFieldsOverAllAttachments(ink2::FormNo, form::N4, {250000142, 250005072})));
    } else {
        setFieldsEnabled(1, {p2(98), p2(99)});
    }

    setFieldValue(p2(37), getFieldValue(p3(8)) + getFieldValue(p3(12)) + getFieldValue(p3(18)) +
                              getFieldValue(p3(30)) + getFieldValue(p3(74)));
    setFieldValue(p2(39), getFieldValue(p3(53)) + getFieldValue(p3(63)));
    // Field 103 is a term of the sum into 38, so it has to be computed before it.
    computeStandardIncome();

    setFieldValue(p2(38), sum({2, 4, 13, 10, 11, 14, 17, 18, 99, 23, 29, 27, 60, 32, 103}) -
                              sum({3, 5, 70, 7, 9, 16, 98, 25, 26, 31, 37, 39, 75}));
    // Field 40 is a plain copy of 38 and the starting point of computePage2Result, which callers
    // run next.
    setFieldValue(p2(40), v(38));
}

// An amount of 1,000,000 in 102 at 2.34 in 104 gives a base of 23,400; a fiscal year that counts
// as half a year gives 11,700. Field 103 is written in all cases, with 0 when neither condition
// holds.
void C2::computeStandardIncome()
{
    // The standard income on the tax-allocation reserves: the whole rate for an empty fiscal year,
    // in proportion to its length for a fiscal year starting in 2005 or later, none for earlier ones.
    const RWCString fiscalYear = getRakenskapsar();
    const double base = getFieldValue(p2(102)) * getFieldValue(p2(104)) / 100;
    double income = 0;
    // A text of at most one character counts as empty. Otherwise the length must be exactly 17
    // before the first four characters are read as the starting year.
    if (fiscalYear.length() <= 1)
        income = base;
    else if (fiscalYear.length() == 17 && stringToLong(subString(fiscalYear, 0, 3)) >= 2005)
        income = base * getPeriodInYears(fiscalYear, 1);
    setFieldValue(p2(103), income);
}

// The result is 40 + 53 - 41, split by sign: 300 + 50 - 100 puts 250 in 42 and 0 in 43.
void C2::computePage2Result()
{
    const double d = getFieldValue(p2(40)) + getFieldValue(p2(53)) - getFieldValue(p2(41));
    setFieldValue(p2(42), positivePart(d));
    setFieldValue(p2(43), negativePart(d));
    setExplicitZero(p2(42), 0);
    // The zero is marked only when there is an account result in 2 or 3, so a page without one
    // does not get a marked zero.
    if (getFieldValue(p2(43)) == 0 && (getFieldValue(p2(2)) > 0 || getFieldValue(p2(3)) > 0))
        setExplicitZero(p2(42), 1);
    computePage1Result();
}

// Page 1 takes 42 + 48 into 12 and 43 + 49 into 13. Both computePage2Result and
// computeAdditionsAndDeductions end here, because either can change one half of these sums.
void C2::computePage1Result()
{
    setFieldValue(p1(12), getFieldValue(p2(42)) + getFieldValue(p2(48)));
    setFieldValue(p1(13), getFieldValue(p2(43)) + getFieldValue(p2(49)));
    setExplicitZero(p1(12), 0);
    if (getFieldValue(p1(13)) == 0)
        setExplicitZero(p1(12), 1);
}

// With 44 = 100, 45 = 50 and 46 = 200 the difference is -50, so 48 becomes 0 and the deficit goes
// to 49.
void C2::computeAdditionsAndDeductions()
{
    const double d = getFieldValue(p2(44)) + getFieldValue(p2(45)) + getFieldValue(p2(65)) -
                     (getFieldValue(p2(46)) + getFieldValue(p2(47)));
    setFieldValue(p2(48), positivePart(d));
    setFieldValue(p2(49), negativePart(d));
    computePage1Result();
}

// C2_2::recalculate calls this before computePage2, since 29 and 31 are terms of the sum into 38.
void C2::collectN3bAndBaahAttachments()
{
    const bool n3b = hasAttachment(ink2::FormNo, form::N3B) != 0;
    const bool baah = hasAttachment(ink2::FormNo, form::BAAH) != 0;
    if (!n3b && !baah) {
        // Without either attachment the fields open for typing and keep their present amounts.
        setFieldsEnabled(1, {p2(29), p2(31)});
        return;
    }
    // Both forms feed the same two fields, so the totals are gathered first and written once;
    // writing per form would let BAAH replace the N3B amounts.
    double plus = 0, minus = 0;
    if (n3b) {
        plus += sumOverAttachments(ink2::FormNo, form::N3B, 197000024);
        minus += sumOverAttachments(ink2::FormNo, form::N3B, 197000025);
    }
    if (baah) {
        plus += sumOverAttachments(ink2::FormNo, form::BAAH, 602000050);
        minus += sumOverAttachments(ink2::FormNo, form::BAAH, 602000051);
    }
    setFieldsEnabled(0, {p2(29), p2(31)});
    setFieldValue(p2(29), plus);
    setFieldValue(p2(31), minus);
}

// ---- page 1 ----

void C2::computeRateLines()
{
    mainform::computeRateLines(*this, ink2::RateLines);
}

void C2::collectBls()
{
    const int fields[] = {p1(21), p1(23), p1(24)};
    if (!hasAttachment(ink2::FormNo, form::BLS)) {
        setFieldsEnabled(1, {fields[0], fields[1], fields[2]});
        return;
    }
    setFieldsEnabled(0, {fields[0], fields[1], fields[2]});
    // Sources and fields are paired by position, so the two arrays must be changed together.
    const int sources[] = {595000047, 595000055, 595000060};
    for (int k = 0; k < 3; ++k)
        setFieldValue(fields[k], sumOverAttachments(ink2::FormNo, form::BLS, sources[k]));
}

// ---- R2 ----

namespace {

// The unqualified p2 is INK2's, through the using declaration, while the link field itself lies on
// R2's second page.
constexpr LinkEntry backToInk2()
{
    LinkEntry e;
    e.fieldId = r2::p2(900);
    e.click = Click::Go;
    e.clickTarget = p2(13);
    e.clickRule = Rule::First;
    e.single = {"Gå till huvudblankett SD2", formcmd::LinkLast};
    return e;
}

constexpr LinkEntry kR2Links[] = {backToInk2()};

} // namespace

LinkTable CR21::formLinks() const
{
    return kR2Links;
}
