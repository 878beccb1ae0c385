/*
 * Computes a capital base in two columns on page 1, and from it the positive or negative
 * allocation and the expansion fund. Amounts flow upwards: FN6 property appendices are summed into
 * page 2, BN6 appendices into page 1, page 2's property values go on to page 1, and the totals
 * there are worked out last. The parent N1 or N2 supplies one item per column and the length of
 * the fiscal year, and is recalculated after a change. The attachment flags must be set before the
 * collecting steps, which choose their branch by them.
 */
#include "returnforms/business/N6.h"

#include "core/AmountMath.h"
#include "core/NumberUtil.h"

#include <array>
#include <set>

using namespace n6;
using formlink::Click;
using formlink::Rule;
using formlink::Scope;

namespace {

// Splits a signed sum into a plus field and a minus field, so that at most one of the two is above
// zero.
constexpr double pos(double x) { return x > 0 ? x : 0; }
constexpr double neg(double x) { return x < 0 ? -x : 0; }

// The parent's fields N6 reads: the fiscal-year dates, the positive item of column A, the item of
// column B, and where the parent menu opens it.
struct ParentFields {
    int formNo;
    int from, to;
    int columnA, columnB;
    int linkTarget;
};
constexpr ParentFields kParents[] = {
    {form::N1, 150000007, 150000008, 150000058, 150000078, 150000063},
    {form::N2, 155000007, 155000008, 155005039, 155005075, 155005046},
};

constexpr int Fn6Link = 590000004;
constexpr int Ink1Page2Income = 102005070;
constexpr int Ink1Page2Deficit = 102005039;
constexpr const char* Ink1Entry = "Gå till huvudblankett Allmän självdeklaration";

constexpr formlink::LinkEntry kLinks[] = {
    {.fieldId = p1(911), .click = Click::Go, .clickTarget = Ink1Page2Income, .clickRule = Rule::First,
     .single = {Ink1Entry, formcmd::LinkFirst, nullptr, form::INK1}},
    {.fieldId = p1(913), .click = Click::Go, .clickTarget = Ink1Page2Deficit, .clickRule = Rule::First,
     .single = {Ink1Entry, formcmd::LinkFirst, nullptr, form::INK1}},
    {.fieldId = p2(901), .click = Click::Go, .list = {{form::FN6, Fn6Link, Scope::Attached}}},
};

// BN6: (page, field numbers) summed into an N6 field, scaled by the page's share.
struct Bn6Sum {
    int target;
    bool page2;
    std::initializer_list<int> sources;
};

// The caller casts the result back to int; field numbers of this size are exact in a double.
double bn6Field(bool page2, int no)
{
    return (page2 ? 585005000 : 585000000) + no;
}

// FN6: sold property with value A the higher at the start, else value B; unsold property with
// value A the higher at the end, else value B. Each names the FN6 fields and the page-2 targets.
struct Column {
    std::initializer_list<int> fn6;
    std::initializer_list<int> page2;
};
// The two lists of a column are paired by position, so they need the same length and order; in
// kKeptA 116 goes to 16 before 115 goes to 15. The sold lists leave out 15 and 29, so a sold
// property adds nothing to the year-end values.
const Column kSoldA{{110, 111, 112}, {10, 11, 12}};
const Column kSoldB{{120, 122, 123, 124, 125, 126}, {20, 22, 23, 24, 25, 26}};
const Column kKeptA{{110, 111, 112, 113, 114, 116, 115}, {10, 11, 12, 13, 14, 16, 15}};
const Column kKeptB{{120, 122, 123, 124, 125, 126, 127, 128, 129, 132}, {20, 22, 23, 24, 25, 26, 27, 28, 29, 32}};

// Indexed by the ticked box among page 2's 001 to 004, less one. With 001 ticked, 021 becomes 54
// and a 020 of 1 000 000 gives 540 000 in 022.
constexpr std::array<double, 4> kBuildingPercent = {54, 48, 64, 39};

} // namespace

// Finds the parent by its attachment number, trying N1 before N2, and keeps its form number, its
// instance and the years between its fiscal-year dates. computePage1 scales the allocations by
// those years. An N6 that is attached to nothing returns early and has no parent set.
CN6::CN6(CForm2Dlist* list, int pageId, int instance) : CVtForm(list, pageId, instance)
{
    const int parentNo = getParentAttachmentNumber(FormNo);
    if (parentNo == 0)
        return;
    for (const ParentFields& p : kParents) {
        for (int n = firstInstance(p.formNo); n != 0; n = nextInstance(p.formNo, n))
            if (getAttachmentNumber(p.formNo, n) == parentNo) {
                parentFormNo = p.formNo;
                parentInstance = n;
                years = yearsBetweenDateFields(p.from, p.to, n);
                break;
            }
        if (parentFormNo != 0)
            break;
    }
    // Under a parent 067 is closed to typing unless 092 is ticked.
    if (parentFormNo != 0 && !x(p1(92)))
        setFieldEnabled(p1(67), 0);
}

formlink::LinkTable CN6::formLinks() const
{
    return kLinks;
}

// ---- attachments ----

std::vector<int> CN6::instancesUnder(int formNo, int parentAttachmentNo) const
{
    std::vector<int> out;
    // Number 0 stands for no attachment, so it gives an empty list instead of matching forms that
    // have no parent.
    for (int n = firstInstance(formNo); parentAttachmentNo != 0 && n != 0; n = nextInstance(formNo, n))
        if (getParentAttachmentNumber(formNo, n) == parentAttachmentNo)
            out.push_back(n);
    return out;
}

std::vector<int> CN6::attachedBn6() const
{
    return instancesUnder(form::BN6, getAttachmentNumber(FormNo));
}

std::vector<int> CN6::propertyAppendices() const
{
    // An FN6 counts whether it hangs on this N6 itself or on one of its BN6 forms. Each FN6 is
    // tested once against the set of parent numbers, so none is listed twice.
    std::set<int> parents;
    if (const int own = getAttachmentNumber(FormNo); own != 0)
        parents.insert(own);
    for (int b : attachedBn6())
        if (const int a = getAttachmentNumber(form::BN6, b); a != 0)
            parents.insert(a);
    std::vector<int> out;
    for (int n = firstInstance(form::FN6); n != 0; n = nextInstance(form::FN6, n))
        if (parents.contains(getParentAttachmentNumber(form::FN6, n)))
            out.push_back(n);
    return out;
}

// Records which appendices exist right now. Callers run it before they branch on bn6Attached or
// fn6OnBn6, since forms may have been attached or removed since the last run.
void CN6::setAttachmentFlags()
{
    const std::vector<int> bn6 = attachedBn6();
    bn6Attached = !bn6.empty();
    fn6Attached = hasAttachment(FormNo, form::FN6) != 0;
    fn6OnBn6 = false;
    for (int b : bn6)
        fn6OnBn6 = fn6OnBn6 || !instancesUnder(form::FN6, getAttachmentNumber(form::BN6, b)).empty();
}

// ---- FN6 sums into page 2 ----

void CN6::collectPropertyAppendices()
{
    const std::vector<int> fn6 = propertyAppendices();
    if (usesPropertyAppendices()) {
        std::vector<int> cleared;
        for (int no : {1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16, 20, 22, 23, 24, 25, 26, 27, 28, 29, 32})
            cleared.push_back(p2(no));
        clearFields(cleared);
        setFieldsEnabled(0, cleared);

        // Indexed directly by the page 2 field number, the highest being 32, hence 33 places.
        std::array<double, 33> sums{};
        auto add = [&](int n, const Column& c) {
            auto target = c.page2.begin();
            for (int source : c.fn6)
                sums[static_cast<std::size_t>(*target++)] += getFieldValue(590000000 + source, n);
        };
        for (int n : fn6) {
            auto v = [&](int no) { return getFieldValue(590000000 + no, n); };
            // Each property goes into one column, the one where its value is higher; equal values
            // go to B. With A 900 and B 800 for one property and A 400 and B 700 for another, 012
            // receives 900 and 026 receives 700.
            if (x(590000035, n))
                add(n, v(26) < v(12) ? kSoldA : kSoldB);
            else
                add(n, v(29) < v(15) ? kKeptA : kKeptB);
        }
        for (int no : {10, 11, 12, 13, 14, 15, 16, 20, 22, 23, 24, 25, 26, 27, 28, 29, 32})
            setFieldValue(p2(no), sums[static_cast<std::size_t>(no)]);

        // The building type only when every FN6 that names one names the same.
        std::set<int> boxes;
        int first = 0;
        for (int n : fn6)
            for (int b = 0; b < 4; ++b)
                if (x(590000005 + b, n)) {
                    boxes.insert(b);
                    first = first != 0 ? first : n;
                }
        if (boxes.size() == 1) {
            setFieldText(p2(1 + *boxes.begin()), "X");
            setFieldValue(p2(21), getFieldValue(590000021, first));
        } else {
            // The boxes were cleared above, so with no type named, or with differing ones, they
            // stay empty and the percentage is zero.
            setFieldValue(p2(21), 0);
        }
    }

    // A single FN6 kept on a BN6 of this N6 shows its building type and sold mark here.
    if (fn6.size() == 1) {
        const int n = fn6.front();
        const int parent = getParentAttachmentNumber(form::FN6, n);
        bool onBn6 = false;
        for (int b : attachedBn6())
            onBn6 = onBn6 || getAttachmentNumber(form::BN6, b) == parent;
        if (onBn6) {
            for (int b = 0; b < 4; ++b)
                setFieldText(p2(1 + b), x(590000005 + b, n) ? "X" : "");
            const bool sold = x(590000035, n);
            setFieldText(p2(35), sold ? "X" : "");
            if (sold) {
                setFieldValue(p2(15), 0);
                setFieldValue(p2(29), 0);
            }
        }
    }
}

// ---- BN6 into page 1 ----

void CN6::collectCalculationAppendices()
{
    if (!bn6Attached)
        return;
    const bool own062 = x(p1(92));
    const std::vector<int> fields = {p1(901), p1(902), p1(3), p1(4), p1(5), p1(6), p1(7), p1(8), p1(9), p1(13),
                                     p1(35), p1(60), p1(61), p1(63), p1(64), p1(65), p1(66), p1(69)};
    clearFields(fields);
    if (!own062) {
        setFieldValue(p1(62), 0);
        setFieldEnabled(p1(62), 0);
    }
    setFieldsEnabled(0, fields);
    setFieldsEnabled(0, {p1(86), p1(87)});
    setFieldValue(p1(35), 100);

    static const Bn6Sum kSums[] = {
        {901, false, {17}},
        {4, false, {8}},
        {5, false, {21}},
        {6, false, {9}},
        {7, false, {5, 6, 7, 10, 11, 12, 13, 14, 15, 19, 20, 22, 23}},
        {8, false, {25, 26, 27, 28, 30, 31, 32}},
        {9, false, {34}},
        {13, false, {33, 40}},
        {902, true, {17}},
        {61, true, {8}},
        {62, true, {21}},
        {63, true, {9}},
        {64, true, {5, 6, 7, 10, 11, 12, 13, 14, 15, 19, 20, 22, 23}},
        {65, true, {25, 26, 27, 28, 30, 31, 32}},
        {66, true, {34}},
        {69, true, {33, 40}},
    };
    const std::vector<int> bn6 = attachedBn6();
    for (const Bn6Sum& s : kSums) {
        if (s.target == 62 && own062)
            continue;
        double total = 0;
        for (int b : bn6) {
            // Each BN6 page has its own percentage in 055: an amount of 200 000 at 50 adds 100
            // 000, and an empty percentage adds nothing.
            const double share = getFieldValue(s.page2 ? 585005055 : 585000055, b) / 100;
            for (int no : s.sources)
                total += getFieldValue(static_cast<int>(bn6Field(s.page2, no)), b) * share;
        }
        setFieldValue(p1(s.target), total);
    }
    // 003 and 060 are half of the summed 901 and 902, so they are filled after the loop and have
    // no row in the table.
    setFieldValue(p1(3), roundHalfUp(getFieldValue(p1(901)) * 0.5));
    setFieldValue(p1(60), roundHalfUp(getFieldValue(p1(902)) * 0.5));
}

// ---- page 2 into page 1 ----

void CN6::propertyValuesToPage1()
{
    const bool own062 = x(p1(92));
    if (usesPropertyAppendices()) {
        // The columns are added, not compared, because each FN6 was placed in its higher column
        // alone: 900 in 012 and 700 in 026 from two properties give 1 600.
        setFieldValue(p1(5), getFieldValue(p2(12)) + getFieldValue(p2(26)));
        if (!own062)
            setFieldValue(p1(62), getFieldValue(p2(15)) + getFieldValue(p2(29)));
        return;
    }
    singlePropertyToPage1();
}

// For a single property the higher of the A and B values counts. With 039 ticked the share amount
// caps it: values of 800 and 1 000 with 045 at 400 give 400 in 005. A sold property has no
// year-end value, so 062 becomes 0, unless 092 leaves that field to the user.
void CN6::singlePropertyToPage1()
{
    auto v = [&](int no) { return getFieldValue(p2(no)); };
    const bool sold = x(p2(35));
    const bool share = x(p2(39));
    if (sold) {
        setFieldValue(p2(15), 0);
        setFieldValue(p2(29), 0);
    }
    setFieldValue(p1(5), share ? minValue(maxValue(v(12), v(26)), v(45)) : maxValue(v(12), v(26)));
    if (!x(p1(92)))
        setFieldValue(p1(62), sold ? 0 : share ? minValue(maxValue(v(15), v(29)), v(55)) : maxValue(v(15), v(29)));
}

// ---- page 1 ----

void CN6::computePage1()
{
    auto v = [&](int no) { return getFieldValue(p1(no)); };
    const int own = getAttachmentNumber(FormNo);
    // Adds up the parent's item for one column over the N1 and N2 instances this N6 is attached
    // to; an N6 without an attachment number gets 0.
    auto parentSum = [&](bool columnB) {
        double total = 0;
        for (const ParentFields& p : kParents)
            for (int n = firstInstance(p.formNo); own != 0 && n != 0; n = nextInstance(p.formNo, n))
                if (isAttachedTo(p.formNo, n, FormNo, instance_))
                    total += getFieldValue(columnB ? p.columnB : p.columnA, n);
        return total;
    };

    setFieldValue(p1(14), parentSum(false));
    // Column A's assets side less its deductions. A positive difference goes to 016 and a negative
    // one, without its sign, to 034.
    const double d = (v(3) + v(4) + v(5) + v(6) + v(7) + v(14) + v(31) + v(32) + v(33)) -
                     (v(8) + v(9) + v(10) + v(13) + v(15) + v(30));
    setFieldValue(p1(16), pos(d));
    setFieldValue(p1(34), neg(d));
    if (!formExists(form::N3A, firstInstance(form::N3A)))
        setFieldsEnabled(0, {p1(50), p1(51)});

    // The allocations keep a user's amount unless it is negative; neither is rounded.
    const double base = v(16) - v(34);
    const bool aboveLimit = absValue(base) > BaseLimit;
    if (!isUserEntered(p1(50)) || v(50) < 0) {
        setFieldValue(p1(50), aboveLimit ? pos(years * base) * PositiveRate : 0);
        // A negative typed amount is replaced, and its mark is dropped so that the field follows
        // the calculation from then on.
        setUserEntered(p1(50), 0);
    }
    if (!isUserEntered(p1(51)) || v(51) < 0) {
        setFieldValue(p1(51), aboveLimit ? neg(years * base) * NegativeRate : 0);
        setUserEntered(p1(51), 0);
    }
    setFieldValue(p1(52), v(32));
    const double n = v(52) + v(50) - v(51);
    setFieldValue(p1(53), pos(n));
    setFieldValue(p1(54), neg(n));
    setFieldValue(p1(56), pos(v(53) - v(55)));

    const bool own092 = x(p1(92));
    // This runs after collectCalculationAppendices, which closes 086 and 087, so a ticked 092
    // opens them again here. Without the tick, column B takes the parent's item and repeats 031
    // from column A.
    if (own092) {
        setFieldsEnabled(1, {p1(62), p1(70), p1(71), p1(86), p1(87)});
    } else {
        setFieldValue(p1(70), parentSum(true));
        setFieldValue(p1(71), v(31));
    }
    // Column B is built like column A, but its surplus alone is carried on: 080 is 0 for a
    // deficit, and so is 081.
    const double e = (v(60) + v(61) + v(62) + v(63) + v(64) + v(70) + v(71) + v(72)) -
                     (v(65) + v(66) + v(67) + v(69) + v(73));
    setFieldValue(p1(74), pos(e));
    setFieldValue(p1(75), neg(e));
    setFieldValue(p1(80), pos(e));
    setFieldValue(p1(81), roundHalfUp(v(80) * ExpansionFactor));

    // Without a parent no result chain writes the year's changes of the fund.
    if (parentFormNo == 0 && !own092) {
        setFieldValue(p1(86), 0);
        setFieldValue(p1(87), 0);
    }
    // The fund is never shown below zero: 100 000 in 085 and 20 000 in 086 with 150 000 in 087
    // give 0, not -30 000.
    setFieldValue(p1(88), pos(v(85) + v(86) - v(87)));
}

// Makes the parent forms take up the new values. It does nothing while a recalculation is running,
// so that one does not start another from inside it. The two pages are those that hold the
// parents' column A and B items in kParents.
void CN6::refreshParents()
{
    if (isRecalculating())
        return;
    if (MainWindowIface* w = getMainWindow()) {
        w->recalculatePageInstances(150000);
        w->recalculatePageInstances(155005);
    }
}

// ---- page 2's property section ----

void CN6::propertySection()
{
    static const std::array<int, 6> kShareNumbers = {41, 43, 45, 51, 53, 55};
    static const std::array<int, 6> kShareLabels = {40, 42, 44, 50, 52, 54};
    auto v = [&](int no) { return getFieldValue(p2(no)); };
    auto clearShare = [&] {
        for (int no : kShareLabels)
            setFieldText(p2(no), "");
        for (int no : kShareNumbers)
            setFieldValue(p2(no), 0);
    };

    if (usesPropertyAppendices()) {
        setFieldsEnabled(0, {p2(35), p2(39), p2(41), p2(51), p2(43), p2(53), p2(45), p2(55)});
        for (int no : {939, 39, 35, 935})
            setFieldText(p2(no), "");
        clearShare();
        return;
    }

    setFieldText(p2(939), "Jag önskar ta upp viss del av denna fastighet till mitt underlag");
    setFieldText(p2(935), "Fastigheten har sålts under året");
    // 032 and 016 come before 029 and 015, which subtract them. 016 may be negative, and then it
    // raises 015.
    setFieldValue(p2(32), pos(v(30) - v(31)));
    setFieldValue(p2(16), v(17) - v(18));
    if (v(232) != 0) {
        setFieldText(p2(236), "Förra året justerades det utgående värdet.");
        setFieldText(p2(237), "Kontrollera dina ingående värden");
    }
    if (x(p2(135)))
        setFieldText(p2(235), "Förra året såldes denna fastighet. Ta bort värdena manuellt.");

    const bool sold = x(p2(35));
    const bool share = x(p2(39));
    // A sale sets both year-end values to zero and closes the year-end share, while the share at
    // the start of the year in 043 can still be given.
    if (sold) {
        setFieldValue(p2(15), 0);
        setFieldValue(p2(29), 0);
        for (int no : {50, 52, 54})
            setFieldText(p2(no), "");
        setFieldValue(p2(53), 0);
        setFieldEnabled(p2(53), 0);
    } else {
        setFieldValue(p2(15), pos(v(13) + v(12) - v(14) - v(16)));
        setFieldValue(p2(29), pos(v(27) + v(26) - v(28) - v(32)));
    }

    if (share) {
        setFieldEnabled(p2(43), 1);
        setFieldText(p2(40), "Högsta värde, årets ingång:");
        setFieldText(p2(42), "Varav min andel:");
        setFieldText(p2(44), "%");
        if (!sold) {
            setFieldText(p2(50), "Högsta värde, årets utgång:");
            setFieldText(p2(52), "Varav min andel:");
            setFieldText(p2(54), "%");
            setFieldEnabled(p2(53), 1);
            // The share starts at 100 and stays there until the user enters another. A typed zero
            // also goes back to 100, and a higher figure is cut to 100 below.
            if (!isUserEntered(p2(53)) || v(53) == 0) {
                setFieldValue(p2(53), 100);
                setUserEntered(p2(53), 0);
            }
        }
        if (!isUserEntered(p2(43)) || v(43) == 0) {
            setFieldValue(p2(43), 100);
            setUserEntered(p2(43), 0);
        }
        for (int no : {43, 53})
            if (v(no) > 100)
                setFieldValue(p2(no), 100);
        // The share is taken of the higher value: 012 at 800 and 026 at 1 000 with 043 at 25 give
        // 250 in 045.
        setFieldValue(p2(41), maxValue(v(12), v(26)));
        setFieldValue(p2(51), maxValue(v(15), v(29)));
        setFieldValue(p2(45), v(41) * v(43) / 100);
        setFieldValue(p2(55), v(51) * v(53) / 100);
    } else {
        setFieldsEnabled(0, {p2(41), p2(51), p2(43), p2(53), p2(45), p2(55)});
        clearShare();
    }

    // Page 1 takes the values after the shares above are worked out, so a changed share counts at
    // once.
    singlePropertyToPage1();
}

// ---- links and menus ----

std::vector<std::pair<int, int>> CN6::parentInstances() const
{
    std::vector<std::pair<int, int>> out;
    const int parentNo = getParentAttachmentNumber(FormNo);
    for (const ParentFields& p : kParents)
        for (int n = firstInstance(p.formNo); parentNo != 0 && n != 0; n = nextInstance(p.formNo, n))
            if (getAttachmentNumber(p.formNo, n) == parentNo)
                out.emplace_back(p.formNo, n);
    return out;
}

int CN6::fieldPopupMenu(int fieldId, kit::Point point)
{
    switch (fieldId) {
    case p1(50):
    case p1(51): showAutomatikMenu(fieldId, point); return 1;
    case p1(71):
        // With 092 ticked 071 is the user's own amount, so no transfer menu opens, yet the click
        // still counts as handled.
        if (!x(p1(92)))
            showTransferMenu(fieldId, point);
        return 1;
    case p1(910):
    case p1(912): {
        std::vector<kit::MenuItem> items;
        int command = formcmd::LinkFirst;
        for (auto [formNo, n] : parentInstances())
            items.emplace_back(command++, "Gå till blankett " + RWCString(formNo == form::N1 ? "N1" : "N2") +
                                              " bilaga (" + intToString(getAttachmentNumber(formNo, n)) + ")");
        if (items.empty()) {
            // The create entries take the last two commands of the link range, away from the
            // parents, which are numbered from its start.
            items.emplace_back(formcmd::LinkLast - 1, "Skapa blankett N1");
            items.emplace_back(formcmd::LinkLast, "Skapa blankett N2");
        }
        showLinkMenu(fieldId, point, items);
        return 1;
    }
    default: return CVtForm::fieldPopupMenu(fieldId, point);
    }
}

int CN6::fieldAction(int fieldId, kit::Point point)
{
    if (fieldId == p1(910) || fieldId == p1(912))
        return fieldPopupMenu(fieldId, point);
    return CVtForm::fieldAction(fieldId, point);
}

int CN6::hasFieldAction(int fieldId)
{
    switch (fieldId) {
    case p1(50): case p1(51): case p1(71): case p1(910): case p1(912):
        return 1;
    default: return CVtForm::hasFieldAction(fieldId);
    }
}

int CN6::goToFn6Appendices()
{
    const std::vector<int> mine = instancesUnder(form::FN6, getAttachmentNumber(FormNo));
    // When the FN6 forms hang directly on this N6, each is visited in turn and the last one stays
    // in view.
    if (!mine.empty() && !fn6OnBn6) {
        for (int n : mine)
            gotoField(Fn6Link, n);
    } else if (fn6OnBn6) {
        // fn6OnBn6 means that at least one FN6 was found under a BN6 of this form, so the list has
        // a first element. This relies on goToLinkedForm setting the flags just before.
        gotoField(Fn6Link, propertyAppendices().front());
    }
    if (!formExists(form::FN6, instance_))
        gotoField(Fn6Link, lastInstance(form::FN6) + 1);
    return p2(901);
}

int CN6::goToLinkedForm(int index, int fieldId)
{
    const int field = linkCommandField(fieldId);
    if (field == p2(901) && index == formlink::DirectClick) {
        setAttachmentFlags();
        return goToFn6Appendices();
    }
    if (field == p1(910) || field == p1(912)) {
        const int command = formcmd::LinkFirst + index;
        // The create commands are recognised before the index is used for a lookup. The parents
        // are read afresh, so the index is checked against the present list.
        if (command == formcmd::LinkLast - 1)
            gotoField(150000063, lastInstance(form::N1) + 1);
        else if (command == formcmd::LinkLast)
            gotoField(155005046, lastInstance(form::N2) + 1);
        else if (const auto parents = parentInstances(); index >= 0 && index < static_cast<int>(parents.size()))
            gotoField(parents[static_cast<std::size_t>(index)].first == form::N1 ? 150000063 : 155005046,
                      parents[static_cast<std::size_t>(index)].second);
        return field;
    }
    followLink(index, field);
    return field;
}

// ---- page 1 ----

int CN6_1::recalculate()
{
    const int result = CN6::recalculate();
    setFieldEnabled(p1(72), 1);
    setFieldHidden(p1(35), 1);
    setFieldText(p1(1), getNamn());
    setFieldText(p1(100), getPersonOrgNummer());
    // The order matters: the flags steer the collecting steps, the FN6 sums must be on page 2
    // before its values move to page 1, and computePage1 needs its inputs filled. The BN6 sums and
    // the property values both write 005, and the later one, from page 2, stands.
    setAttachmentFlags();
    collectPropertyAppendices();
    collectCalculationAppendices();
    propertyValuesToPage1();
    computePage1();
    propertySection();
    refreshParents();
    return result;
}

int CN6_1::fieldChanged(int fieldId)
{
    const int result = CN6::fieldChanged(fieldId);
    if (fieldId / 1000 != Page1)
        return result;
    auto v = [&](int no) { return getFieldValue(p1(no)); };
    auto fund = [&] { setFieldValue(p1(88), pos(v(85) + v(86) - v(87))); };
    // Carries 903 over to 085 and 030: 100 000 in 903 gives 100 000 in 085 and 72 000 in 030. A
    // zero clears 085 but leaves 030 as it is.
    auto fromRecorded = [&] {
        if (v(903) == 0) {
            setFieldValue(p1(85), 0);
        } else {
            setFieldValue(p1(30), roundHalfUp(v(903) * 0.72));
            setFieldValue(p1(85), v(903));
        }
        fund();
    };
    switch (fieldId % 1000) {
    case 2: validateDate(fieldId); break;
    case 35: validatePercent(fieldId); break;
    case 85:
        // The same link in the other direction: a typed 085 is copied to 903, so a later change of
        // 901 or 903 does not bring back an older amount.
        setFieldValue(p1(903), v(85));
        if (v(85) != 0)
            setFieldValue(p1(30), roundHalfUp(v(903) * 0.72));
        fund();
        break;
    // 088 is a result, so an amount typed there is replaced by the calculated one.
    case 86: case 87: case 88: fund(); break;
    case 901:
        setFieldValue(p1(3), roundHalfUp(v(901) * 0.5));
        fromRecorded();
        break;
    case 903: fromRecorded(); break;
    case 902: setFieldValue(p1(60), roundHalfUp(v(902) * 0.5)); break;
    default: break;
    }
    computePage1();
    refreshParents();
    return result;
}

// ---- page 2 ----

int CN6_2::recalculate()
{
    const int result = CN6::recalculate();
    setAttachmentFlags();
    collectPropertyAppendices();
    collectCalculationAppendices();
    propertySection();
    return result;
}

int CN6_2::fieldChanged(int fieldId)
{
    const int result = CN6::fieldChanged(fieldId);
    if (fieldId / 1000 != Page2)
        return result;
    setAttachmentFlags();
    auto v = [&](int no) { return getFieldValue(p2(no)); };
    const bool sold = x(p2(35));
    const int no = fieldId % 1000;
    // Each group falls through to the next, as a change early in the value chain moves what follows.
    bool valueB = false;
    // These two flags carry a change down its own column. Each range also contains the group's
    // result field, so 012, 022 or 026 typed over is worked out again from its inputs.
    bool valueA = false;
    if (no >= 1 && no <= 4) {
        std::vector<int> others;
        for (int b = 1; b <= 4; ++b)
            if (b != no)
                others.push_back(p2(b));
        keepXExclusive(fieldId, others);
        // The percentage follows a box being ticked; removing the tick leaves 021 unchanged,
        // though 022 and what follows are still recalculated.
        if (x(fieldId))
            setFieldValue(p2(21), kBuildingPercent[static_cast<std::size_t>(no - 1)]);
        valueB = true;
    }
    if (valueB || (no >= 20 && no <= 22)) {
        setFieldValue(p2(22), roundHalfUp(v(20) * v(21) / 100));
        valueB = true;
    }
    if (valueB || (no >= 23 && no <= 26)) {
        setFieldValue(p2(26), pos((v(22) + v(24)) - (v(23) + v(25))));
        valueB = true;
    }
    // 030 and 031 are in no range here: propertySection derives 032 from them and then works out
    // 029 again for a single property.
    if (valueB || (no >= 27 && no <= 29))
        setFieldValue(p2(29), sold ? 0 : pos(v(27) + v(26) - v(28) - v(32)));
    if (no >= 10 && no <= 12) {
        setFieldValue(p2(12), pos(v(10) - v(11)));
        valueA = true;
    }
    if (valueA || (no >= 13 && no <= 18)) {
        setFieldValue(p2(16), v(17) - v(18));
        setFieldValue(p2(15), sold ? 0 : pos(v(13) + v(12) - v(14) - v(16)));
    }
    // The mark must be set before propertySection runs, because that puts a share without it back
    // to 100.
    if (no == 39 || no == 43 || no == 53)
        setUserEntered(fieldId, 1);
    propertySection();
    return result;
}
