/*
 * Computes remainders and amounts per share for eight rows and two summary sections, and connects
 * the form to K4C and K2. A click on a fetch or link field goes through fieldAction to
 * goToLinkedForm, which either copies K4C data into a section or moves to K2. Both a fetch and a
 * field change end in compute, which derives the results again from the form fields and keeps
 * nothing between calls.
 */
#include "returnforms/appendices/BSU.h"

#include "core/NumberUtil.h"

using namespace bsu;

namespace {

constexpr int K4CText = 227000041;
constexpr int K4CNumber = 227000040;
constexpr int K2Target = 240000034;

} // namespace

// Accepts the first field of each row: 11, 21 and so on to 81. Field 41 passes, field 43 does not.
// The page test keeps out ids of other pages.
bool CBSU_1::isRowShareField(int fieldId)
{
    const int no = fieldId - f(0);
    return fieldId / 1000 == Page1 && no >= 11 && no <= 81 && no % 10 == 1;
}

int CBSU_1::hasFieldAction(int fieldId)
{
    if (isRowShareField(fieldId) || fieldId == FetchSection1 || fieldId == FetchSection2 || fieldId == K2Link)
        return 1;
    return CVtForm::hasFieldAction(fieldId);
}

std::vector<kit::MenuItem> CBSU_1::k2MenuItems() const
{
    std::vector<kit::MenuItem> items;
    // A first instance of 0 means there is no K2 to go to, so only the item for a new one is
    // offered.
    if (const int first = firstInstance(form::K2))
        items.emplace_back(formcmd::LinkFirst,
                           "Gå till blankett K2 bilaga (" + intToString(getAttachmentNumber(form::K2, first)) + ")");
    items.emplace_back(formlink::DirectClick, "Skapa ny blankett K2");
    return items;
}

int CBSU_1::fieldPopupMenu(int fieldId, kit::Point point)
{
    // The row's share field gets an empty menu, and the 1 reports the click as handled.
    if (isRowShareField(fieldId)) {
        showPopupMenu({}, point);
        return 1;
    }
    if (fieldId == K2Link) {
        showLinkMenu(fieldId, point, k2MenuItems());
        return 1;
    }
    return 0;
}

int CBSU_1::fieldAction(int fieldId, kit::Point point)
{
    if (fieldId == FetchSection1 || fieldId == FetchSection2 || fieldId == K2Link) {
        goToLinkedForm(formlink::DirectClick, fieldId);
        return 1;
    }
    return CVtForm::fieldAction(fieldId, point);
}

int CBSU_1::goToLinkedForm(int, int fieldId)
{
    const int at = linkCommandField(fieldId);
    if (at == FetchSection1 || at == FetchSection2) {
        // The question comes first, since the fetch overwrites the section. Any answer but yes, or
        // the lack of a first K4C, leaves the fields untouched.
        if (askYesNo("Belopp kommer att hämtas från K4C, eventuellt befintliga belopp kommer att skrivas över. "
                     "Vill du fortsätta?",
                     kit::mb::IconQuestion)
                != 1
            || !formExists(form::K4C, 1))
            return at;
        RWCString text;
        // The K4C field may be numeric or text; a number is turned into text without decimals, as
        // fields 90 and 91 are written as text.
        if (isNumericField(K4CText, 1))
            text = doubleToString(getFieldValue(K4CText, 1), 0);
        else
            getFieldText(text, K4CText, 1);
        const bool first = at == FetchSection1;
        setFieldText(first ? f(90) : f(91), text);
        // Fields 100 and 120 are the divisors of their sections' quotients, so compute has to run
        // afterwards.
        setFieldValue(first ? f(100) : f(120), getFieldValue(K4CNumber, 1));
        compute();
    } else if (at == K2Link) {
        gotoField(K2Target, formExists(form::K2, instance_) ? 1 : instanceCount(form::K2) + 1);
    }
    return at;
}

void CBSU_1::compute()
{
    // Here a is the row's reduction field. For row 3 it is 35: field 36 gets 34 minus 35, and
    // field 37 gets 36 divided by 33. An amount of 1000, a reduction of 400 and 50 shares give 600
    // and 12.
    for (int r = 1; r <= 8; ++r) {
        const int a = f(15 + 10 * (r - 1));
        // Emptied first, so that a row with no shares shows no amount per share instead of an old
        // one.
        clearField(a + 2);
        const double rest = getFieldValue(a - 1) - getFieldValue(a);
        setFieldValue(a + 1, rest);
        const double shares = getFieldValue(a - 2);
        if (shares != 0)
            setFieldValue(a + 2, rest / shares);
    }
    // A quotient whose divisor is 0 is emptied, as a row's is, rather than keeping an old value.
    const auto quotient = [this](int to, int from, int divisor) {
        const double d = getFieldValue(divisor);
        if (d != 0)
            setFieldValue(to, getFieldValue(from) / d);
        else
            clearField(to);
    };
    setFieldValue(f(103), getFieldValue(f(101)) - getFieldValue(f(102)));
    quotient(f(104), f(103), f(100));
    // The section's second calculation shows the same number of shares; its quotient still divides
    // by field 100 itself.
    setFieldValue(f(110), getFieldValue(f(100)));
    setFieldValue(f(113), getFieldValue(f(111)) - getFieldValue(f(112)));
    quotient(f(114), f(113), f(100));
    setFieldValue(f(123), getFieldValue(f(121)) - getFieldValue(f(122)));
    quotient(f(124), f(123), f(120));
    setFieldValue(f(130), getFieldValue(f(120)));
    setFieldValue(f(133), getFieldValue(f(131)) - getFieldValue(f(132)));
    quotient(f(134), f(133), f(120));
    // Never below 0: 500 in field 141 and 700 in field 143 give 0.
    const double rest = getFieldValue(f(141)) - getFieldValue(f(143));
    setFieldValue(f(142), rest < 0 ? 0.0 : rest);
}

int CBSU_1::recalculate()
{
    const int result = CVtForm::recalculate();
    setFieldText(f(1), getNamn());
    setFieldText(f(2), getPersonOrgNummer());
    showAttachmentNumber(f(3), f(899));
    return result;
}

int CBSU_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    compute();
    return result;
}

int CBSU_1::leavingPage()
{
    return 0;
}

int CBSU_1::applyFraction(int)
{
    return 0;
}
