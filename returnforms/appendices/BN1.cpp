/*
 * Runs the two-page sheet that exists as both BN1 and BN1J, with one set of code that takes its
 * field numbers from the form number. Page 1 works out differences and group totals, page 2 takes
 * four of those differences into its own totals, and both are refreshed on field changes. Link
 * fields lead to the N1 or N1A with the same attachment number as the sheet's parent, and a menu
 * command copies six amounts from that N1. The concrete pages add the head or the page-2 totals
 * when they are recalculated.
 */
#include "returnforms/appendices/BN1.h"

#include <array>
#include <initializer_list>
#include <utility>

using bn1::field;

namespace {

// A link field of the sheet and its targets on N1 and on N1A.
struct Target {
    // Needed beside the number because 902, 903 and 904 occur on both pages with different
    // targets: 902 leads to 047 from page 1 and to 036 from page 2.
    bool page2;
    int no;
    int n1;
    int n1a;
};

constexpr Target kTargets[] = {
    {false, 902, 150000047, 275000047}, {false, 903, 150000045, 275000045}, {false, 904, 150000049, 275000049},
    {false, 905, 150000048, 275000048}, {true, 901, 150000040, 275000040},  {true, 902, 150000036, 275000036},
    {true, 903, 150000035, 275000035},  {true, 904, 150000030, 275000030},  {true, 908, 150000031, 275000031},
    {true, 910, 150000032, 275000032},  {true, 911, 150000037, 275000037},  {true, 912, 150000038, 275000038},
    {true, 913, 150000034, 275000034},  {true, 914, 150000039, 275000039},
};
constexpr int kTargetCount = sizeof(kTargets) / sizeof(kTargets[0]);

// The menu lists the N1 and then the N1A the sheet belongs to, and offers to make one only while
// there is none.
constexpr formlink::LinkEntry link(int formNo, const Target& t)
{
    return {.fieldId = field(formNo, t.page2, t.no), .click = formlink::Click::Go,
            .list = {{form::N1, t.n1, formlink::Scope::TowardParent}, {form::N1A, t.n1a, formlink::Scope::TowardParent}},
            .create = {{14198, t.n1a}, {14199, t.n1}},
            .createOnlyWhenNoneListed = true,
            .createWithoutNy = true};
}

// Expands the target table into one link entry per row while compiling, in the same order. A row
// added to the table therefore reaches both forms' links and the click handling.
template <int FormNo, std::size_t... I>
constexpr std::array<formlink::LinkEntry, kTargetCount> linksOf(std::index_sequence<I...>)
{
    return {link(FormNo, kTargets[I])...};
}

constexpr auto kBn1Links = linksOf<form::BN1>(std::make_index_sequence<kTargetCount>{});
constexpr auto kBn1jLinks = linksOf<form::BN1J>(std::make_index_sequence<kTargetCount>{});

const Target* targetOf(int fieldId)
{
    // The middle three digits of a field id tell the page, 000 for page 1 and 005 for page 2, as
    // in 150005051.
    const bool page2 = fieldId / 1000 % 1000 == 5;
    for (const Target& t : kTargets)
        if (t.page2 == page2 && t.no == fieldId % 1000)
            return &t;
    return nullptr;
}

// The values "Hämta värden från N1" fetches: the sheet's page-1 field and N1's.
constexpr std::pair<int, int> kFetched[] = {{39, 150005051}, {41, 150005052}, {42, 150005053},
                                            {44, 150005054}, {45, 150005055}, {40, 150005056}};

} // namespace

formlink::LinkTable CBN1Sheet::formLinks() const
{
    if (formNo() == form::BN1J)
        return kBn1jLinks;
    return kBn1Links;
}

// Finds the instance of the target form whose own attachment number equals the sheet's parent
// number. It gives 0 when the sheet has no parent number or no instance matches, so callers must
// test for 0.
int CBN1Sheet::parentInstance(int targetFormNo) const
{
    const int parent = getParentAttachmentNumber(formNo());
    if (parent == 0)
        return 0;
    for (int n = firstInstance(targetFormNo); n != 0; n = nextInstance(targetFormNo, n))
        if (getAttachmentNumber(targetFormNo, n) == parent)
            return n;
    return 0;
}

int CBN1Sheet::fieldPopupMenu(int fieldId, kit::Point point)
{
    // The fetch command is offered on 039 alone, the first of the fetched amounts; hasFieldAction
    // and runFormCommand test for the same field, so the three must change together.
    if (fieldId == f1(39)) {
        showPopupMenu({kit::MenuItem(bn1::FetchCommand, "Hämta värden från N1")}, point);
        return 1;
    }
    return CVtForm::fieldPopupMenu(fieldId, point);
}

int CBN1Sheet::hasFieldAction(int fieldId)
{
    if (fieldId == f1(39))
        return 1;
    return CVtForm::hasFieldAction(fieldId);
}

int CBN1Sheet::goToLinkedForm(int index, int fieldId)
{
    const int linkField = linkCommandField(fieldId);
    // A choice from the link menu goes through the general link handling; only a direct click
    // looks up the parent here.
    if (index != formlink::DirectClick) {
        followLink(index, linkField);
        return linkField;
    }
    // A click goes to the field on the N1 or N1A the sheet belongs to.
    if (const Target* t = targetOf(linkField)) {
        if (const int n = parentInstance(form::N1))
            gotoField(t->n1, n);
        if (const int n = parentInstance(form::N1A))
            gotoField(t->n1a, n);
    }
    return linkField;
}

void CBN1Sheet::fetchFromN1()
{
    const int n = parentInstance(form::N1);
    // A sheet that belongs to an N1A finds no N1 here, and its amounts stay as they are.
    if (n == 0)
        return;
    for (auto [no, source] : kFetched)
        setFieldValue(f1(no), getFieldValue(source, n));
    // The total is written here from the same six fields that page1Changed adds up, so it agrees
    // with the fetched amounts at once.
    setFieldValue(f1(46), sumFields({f1(39), f1(40), f1(41), f1(42), f1(44), f1(45)}));
}

int CBN1Sheet::runFormCommand(int command)
{
    // Both the command and the field must match; everything else is left to the base class.
    if (command != bn1::FetchCommand || commandTarget().fieldId != f1(39))
        return CVtForm::runFormCommand(command);
    fetchFromN1();
    return 1;
}

// Rebuilds the whole of page 2 in an order where each total is written before it is used: page 1's
// differences, the subtotals, then 107, 111 and 118. With 055 = 500, 073 = 300, 042 = 600, 031 =
// 50, 019 = 30 and the rest 0, 107 is 800, 111 is 200 and 118 is 120.
void CBN1Sheet::computePage2()
{
    auto sum = [&](std::initializer_list<int> nos) {
        double total = 0;
        for (int no : nos)
            total += getFieldValue(f2(no));
        return total;
    };
    auto range = [&](int from, int to) {
        double total = 0;
        for (int no = from; no <= to; ++no)
            total += getFieldValue(f2(no));
        return total;
    };
    setFieldValue(f2(102), getFieldValue(f1(17)));
    setFieldValue(f2(105), getFieldValue(f1(20)));
    setFieldValue(f2(110), getFieldValue(f1(23)));
    setFieldValue(f2(117), getFieldValue(f1(26)));
    // The range stops short of 019 and goes on with 020, because 019 holds the total itself and
    // would otherwise be added to its own new value. 042 is skipped in the same way below.
    setFieldValue(f2(19), range(6, 18) + sum({20, 117}));
    setFieldValue(f2(31), range(25, 30) + sum({112}));
    setFieldValue(f2(42), range(35, 41) + sum({43, 110}));
    setFieldValue(f2(55), range(50, 54) + sum({101, 102}));
    setFieldValue(f2(73), sum({70, 71, 72, 60, 104, 105}));
    setFieldValue(f2(107), sum({55, 73, 106}));
    setFieldValue(f2(111), getFieldValue(f2(107)) - getFieldValue(f2(42)));
    setFieldValue(f2(118), getFieldValue(f2(111)) - sum({113, 31, 114, 115, 116, 19}));
}

int CBN1Sheet::page1Changed(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    // Fields of other pages stop here, as their last three digits could equal a number tested
    // below.
    if (fieldId / 1000 != formNo() * 1000)
        return result;
    const int no = fieldId % 1000;
    // 090 is a percentage and is turned into a factor, so 25 gives 0.25 for deriving 047 from 048.
    auto share = [&] { setScaledValue(f1(47), f1(48), getFieldValue(f1(90)) / 100); };
    auto group = [&](int total, std::initializer_list<int> parts) {
        double sum = 0;
        for (int p : parts)
            sum += getFieldValue(f1(p));
        setFieldValue(f1(total), sum);
    };
    if (no >= 5 && no <= 8) {
        checkRakenskapsarFields(fieldId, f1(8));
    } else if (no >= 15 && no <= 26) {
        // The four differences: 017, 020, 023 and 026, each of the two fields before it.
        const int last = 17 + (no - 15) / 3 * 3;
        // Integer division finds the group of three: a change in 019 gives 17 + 1 * 3 = 20, so 020
        // becomes 019 less 018. A change in the difference itself lands in the same group and is
        // computed anew.
        setFieldValue(f1(last), getFieldValue(f1(last - 1)) - getFieldValue(f1(last - 2)));
        computePage2();
    } else if (no == 27 || (no >= 29 && no <= 37) || no == 48) {
        setFieldValue(f1(48), sumFields({f1(27), f1(29), f1(30), f1(31), f1(32), f1(33), f1(34)}) -
                                  sumFields({f1(35), f1(36), f1(37)}));
        // Must follow the write of 048, from which 047 is derived.
        share();
    } else if (no == 47) {
        share();
    } else if (no == 90) {
        // The percentage is checked before it is used for the share.
        validatePercent(fieldId);
        share();
    } else if ((no >= 39 && no <= 42) || (no >= 44 && no <= 46)) {
        // This total and those below are among their own triggers, so a sum typed by hand is
        // replaced by the sum of its parts.
        group(46, {39, 40, 41, 42, 44, 45});
    } else if (no >= 51 && no <= 53) {
        group(53, {51, 52});
    } else if (no >= 56 && no <= 58) {
        group(58, {56, 57});
    } else if (no >= 60 && no <= 64) {
        group(64, {60, 61, 62, 63});
    } else if (no >= 67 && no <= 71) {
        group(71, {67, 68, 69, 70});
    }
    return result;
}

int CBN1Sheet::page2Changed(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId / 1000 != formNo() * 1000 + 5)
        return result;
    const int no = fieldId % 1000;
    // Totals are listed along with the entries, so typing over one of them also rebuilds the page.
    if ((no >= 6 && no <= 20) || (no >= 25 && no <= 31) || (no >= 35 && no <= 43) || (no >= 50 && no <= 55) ||
        no == 60 || (no >= 70 && no <= 73) || no == 101 || no == 102 || (no >= 104 && no <= 107) ||
        (no >= 111 && no <= 117))
        computePage2();
    return result;
}

namespace {

// The taxpayer's name and number at the head of page 1.
void writeHead(CBN1Sheet& page)
{
    // A page id is the form number followed by three page digits, so the division gives BN1 or
    // BN1J and the head lands on the right form.
    const int formNo = page.getPageId() / 1000;
    page.setFieldText(field(formNo, false, 1), page.getNamn());
    page.setFieldText(field(formNo, false, 2), page.getPersonOrgNummer());
}

} // namespace

int CBN1_1::recalculate()
{
    const int result = CBN1::recalculate();
    writeHead(*this);
    return result;
}

int CBN1_2::recalculate()
{
    // The totals are rebuilt here as well, since page 1's differences feed them and may have
    // changed since the page was last computed.
    const int result = CBN1::recalculate();
    computePage2();
    return result;
}

int CBN1J_1::recalculate()
{
    const int result = CBN1J::recalculate();
    writeHead(*this);
    return result;
}

int CBN1J_2::recalculate()
{
    const int result = CBN1J::recalculate();
    computePage2();
    return result;
}
