/*
 * Runs both shell-company returns from tables: a Layout holds the field numbers, signs and
 * triggers of one form, written as short strings that terms and fields parse. CShellCompanyPage
 * finds out which page it is from its page id, and fieldChanged starts that page's computation
 * when the edited field is among its triggers. Results cross pages through the fields themselves:
 * page 4 writes into page 2, and page 2 into page 1. Page 2 also computes when recalculated,
 * whereas the sums of pages 3 and 4 are run only by a changed field.
 */
#include "returnforms/supplementary/ShellCompany.h"

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace shell {

using Terms = std::vector<Term>;

// "+3 -10..14": each number or range with its sign (a range adds or subtracts every field of it).
static Terms terms(const char* text)
{
    // Tokens are separated by blanks, and a missing sign means plus. "-10..14" gives the five
    // terms 10 to 14, each with sign -1. A token without a leading number makes std::stoi throw,
    // so the layout strings must be well formed.
    Terms out;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        const int sign = token[0] == '-' ? -1 : 1;
        const std::string body = token.substr(token[0] == '-' || token[0] == '+' ? 1 : 0);
        const auto dots = body.find("..");
        const int first = std::stoi(body.substr(0, dots));
        const int last = dots == std::string::npos ? first : std::stoi(body.substr(dots + 2));
        for (int no = first; no <= last; ++no)
            out.push_back({no, sign});
    }
    return out;
}

static std::set<int> fields(const char* text)
{
    // Same notation as for sums, but the signs are dropped and duplicates merge.
    std::set<int> out;
    for (const Term& t : terms(text))
        out.insert(t.no);
    return out;
}

// A bracket of page 4, how it joins the running value, and the fields that show the new value.
struct Step {
    // Otherwise 1 or -1, the factor by which the bracket is added to the running value.
    int sign; // 0: the bracket starts the chain
    Terms bracket;
    // Empty for the last step of both layouts, whose value goes to the surplus or deficit field
    // instead.
    std::vector<int> shows;
};

struct Layout {
    // Page id of page 1; the following pages come at steps of 5.
    int firstPage;
    // Page 1: its copy of page 2's surplus and its exclusive check-box pairs.
    int page1Surplus;
    std::vector<std::pair<int, int>> page1Pairs;
    // Page 2: the signed lines, the surplus and deficit fields, the fields whose change computes,
    // and an exclusive pair (0 when none).
    Terms page2Terms;
    int surplus, deficit;
    // Includes the surplus and deficit fields themselves, so an amount typed over a result is
    // computed away again.
    std::set<int> page2Triggers;
    std::pair<int, int> page2Pair;
    // Page 3: two sums and the fields whose change computes them.
    std::vector<std::pair<int, Terms>> page3Sums;
    std::set<int> page3Triggers;
    // Page 4: the chain, its surplus and deficit fields, and the fields whose change runs it.
    std::vector<Step> steps;
    int resultSurplus, resultDeficit;
    // Holds every field used in the brackets. A term added to a bracket must be added here too, or
    // editing it would not run the chain.
    std::set<int> page4Triggers;
};

// Built once, at the first call, and kept for the life of the program, which the pages rely on
// since they hold only a reference. The values are positional and must follow the member order of
// Layout.
const Layout& layout2010()
{
    static const Layout l{
        350000,
        5,
        {{10, 11}, {55, 56}},
        terms("+1 -2 +3 -4 +5 -6 -7 -8 +9 +10 -11 +12 -13 +14 -15 +16 +17 -18 -19 +20 +21 -22 +30 -31 +32 -33 -34 +35"),
        36,
        37,
        fields("1..22 30..37 45..47"),
        {40, 41},
        {{30, terms("20..28 10..17")}, {77, terms("42 40 44 61..63 65..67 69..76")}},
        fields("10..17 20..28 40 42 44 61..63 65..67 69..76"),
        {{0, terms("+3 +2 -4 +6 +47 +5 -10..14 -16..18 -20 -21 -25..27 -29..31"), {32}},
         {-1, terms("+36 +41"), {37, 40}},
         {-1, terms("+35 +42 -49 +48"), {43}},
         {1, terms("+51 +50 +45 -46 +52 -53 -57 +58 +54 -55"), {56}},
         {-1, terms("+60 -61 -70 -64 -65 +66 +67"), {}}},
        68,
        69,
        fields("2..6 10..14 16..18 20 21 25..27 29..31 35 36 41 42 45..55 57 58 60 61 64..67 70"),
    };
    return l;
}

const Layout& layout2011()
{
    // Page 2 has no exclusive pair in this form, which {0, 0} tells fieldChanged.
    static const Layout l{
        360000,
        10,
        {{35, 36}},
        terms("+1 -2 +3 -4 +5 -6 -7 -8 +9 -10 +11 -12 +13 +14 +15 -16 -17 +18 +19 -20 +25 -26 -27"),
        28,
        29,
        fields("1..20 25..29 31..33"),
        {0, 0},
        {{34, terms("25..33 10..17")}, {66, terms("50..52 45 55..57 70 60..65")}},
        fields("10..17 25..33 45 50..52 55..57 60..65 70"),
        {{0, terms("+6 +5 -7 +2 +3 +8 -10..18 -20 -25..27 -29..31"), {32}},
         {-1, terms("+42 +41"), {36, 40}},
         {-1, terms("+35 +43 -46 +47"), {44}},
         {1, terms("+55 +56 +50 -51 +57 -58 -62 +63 +59 -60"), {61}},
         {-1, terms("+65 -66 -70 -68 +69"), {}}},
        75,
        76,
        fields("2 3 5..8 10..18 20 25..27 29..31 35 41..43 46 47 50 51 55..60 62 63 65 66 68..70"),
    };
    return l;
}

} // namespace shell

using shell::Layout;

int CShellCompanyPage::pageIndex() const
{
    // With first page 350000, page id 350010 gives index 2, the third page.
    return (getPageId() - layout_.firstPage) / 5;
}

int CShellCompanyPage::id(int page, int no) const
{
    // Field 36 on page index 1 of the 350000 form becomes 350005036.
    return (layout_.firstPage + 5 * page) * 1000 + no;
}

double CShellCompanyPage::sum(int page, const std::vector<shell::Term>& terms) const
{
    double s = 0;
    for (const shell::Term& t : terms)
        s += t.sign * getFieldValue(id(page, t.no));
    // Only the total is truncated, not each term: 10.6 + 10.6 gives 21, and -12.7 gives -12.
    return std::trunc(s);
}

void CShellCompanyPage::computeResult()
{
    const double r = sum(1, layout_.page2Terms);
    // A result of exactly 0 is shown as a surplus of 0. The opposite field is cleared so that an
    // old amount does not remain beside the new one.
    if (r >= 0) {
        setFieldValue(id(1, layout_.surplus), r);
        clearField(id(1, layout_.deficit));
    } else {
        setFieldValue(id(1, layout_.deficit), -r);
        clearField(id(1, layout_.surplus));
    }
    setFieldValue(id(0, layout_.page1Surplus), std::max(0.0, getFieldValue(id(1, layout_.surplus))));
}

void CShellCompanyPage::computeAdjustments()
{
    double v = 0;
    for (const shell::Step& s : layout_.steps) {
        const double bracket = sum(3, s.bracket);
        // If the first bracket is 100 and the second, with sign -1, is 30, the value goes from 100
        // to 70, and each step's fields show it as it stands at that point.
        v = s.sign == 0 ? bracket : v + s.sign * bracket;
        for (int no : s.shows)
            setFieldValue(id(3, no), v);
    }
    if (v >= 0) {
        setFieldValue(id(3, layout_.resultSurplus), v);
        // Fields 1 and 2 are the first plus and minus lines of page 2 in both layouts. Page 2's
        // total is not computed here; computeResult does that from these fields.
        setFieldValue(id(1, 1), v);
        clearField(id(1, 2));
        clearField(id(3, layout_.resultDeficit));
    } else {
        setFieldValue(id(3, layout_.resultDeficit), -v);
        setFieldValue(id(1, 2), -v);
        clearField(id(1, 1));
        clearField(id(3, layout_.resultSurplus));
    }
}

void CShellCompanyPage::computePage3Sums()
{
    for (const auto& [target, terms] : layout_.page3Sums)
        setFieldValue(id(2, target), sum(2, terms));
}

int CShellCompanyPage::recalculate()
{
    const int result = CVtForm::recalculate();
    switch (pageIndex()) {
    case 0:
    case 2:
        setFieldText(id(pageIndex(), 2), getPersonOrgNummer());
        break;
    case 1:
        // Both forms compute page 2 here, so page 1's copy of the surplus is never stale.
        computeResult();
        break;
    default:
        break;
    }
    return result;
}

int CShellCompanyPage::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    const int page = pageIndex();
    // Turns the full field id back into the number used in the layout: 350005036 on page index 1
    // gives 36.
    const int no = fieldId - id(page, 0);
    auto exclusive = [&](std::pair<int, int> pair) {
        if (no == pair.first)
            setXExclusive(fieldId, {id(page, pair.second)});
        else if (no == pair.second)
            setXExclusive(fieldId, {id(page, pair.first)});
    };
    switch (page) {
    case 0:
        for (const auto& pair : layout_.page1Pairs)
            exclusive(pair);
        break;
    case 1:
        if (layout_.page2Triggers.count(no))
            computeResult();
        if (layout_.page2Pair.first != 0)
            exclusive(layout_.page2Pair);
        break;
    case 2:
        if (layout_.page3Triggers.count(no))
            computePage3Sums();
        break;
    case 3:
        if (layout_.page4Triggers.count(no))
            computeAdjustments();
        break;
    default:
        break;
    }
    return result;
}
