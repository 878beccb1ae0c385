// INK3's form class: what the attachments give the return, the income item, the periodisation
// funds, the result and the popup commands of pages 1 and 2.

#include "returnforms/main/INK3.h"

#include "core/AmountMath.h"
#include "core/DateUtil.h"
#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "returnforms/main/CapitalTakes.h"
#include "returnforms/main/SecuritiesTakes.h"

#include <initializer_list>

using ink3::p1;
using ink3::p2;

namespace {

constexpr const char* kReversalWarning =
    "Återföringen av periodiseringfonden överstiger summan av ingångsvärden.";

bool isAddressField(int fieldId)
{
    return fieldId >= p1(1) && fieldId <= p1(3);
}

bool isFundMenuField(int fieldId)
{
    return fieldId == p2(31) || fieldId == p2(36) || fieldId == p2(37);
}

} // namespace

// ---- Popup menus and commands ----

std::vector<kit::MenuItem> C3::fundMenuItems(int fieldId) const
{
    if (fieldId == p2(31))
        return {kit::MenuItem(formcmd::Share0, "Beräkna maximal avsättning till periodiseringfond")};
    if (fieldId == p2(36) || fieldId == p2(37))
        return {kit::MenuItem(formcmd::Share0, "Hämta belopp från N4")};
    return {};
}

void C3::showFundMenu(int fieldId, kit::Point point)
{
    const std::vector<kit::MenuItem> items = fundMenuItems(fieldId);
    if (!items.empty())
        showPopupMenu(items, point);
}

int C3::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (isAddressField(fieldId)) {
        showPopupMenu({kit::MenuItem(formcmd::FetchAddress, "Hämta adress")}, point);
        return 1;
    }
    if (isFundMenuField(fieldId)) {
        showFundMenu(fieldId, point);
        return 1;
    }
    return CVtForm::fieldPopupMenu(fieldId, point);
}

int C3::fieldAction(int fieldId, kit::Point point)
{
    if (fieldId == p1(900)) {
        fetchTaxOfficeAddress();
        return 1;
    }
    return CVtForm::fieldAction(fieldId, point);
}

int C3::hasFieldAction(int fieldId)
{
    if (isAddressField(fieldId) || isFundMenuField(fieldId))
        return 1;
    return CVtForm::hasFieldAction(fieldId);
}

int C3::applyFraction(int)
{
    const CommandTarget target = commandTarget();
    const int fieldId = target.fieldId;
    if (fieldId == p2(31)) {
        setMaximalAllocation();
        fieldChanged(fieldId);
    } else if (fieldId == p2(36) || fieldId == p2(37)) {
        fetchFromN4();
        fieldChanged(fieldId);
    }
    return fieldId;
}

void C3::setMaximalAllocation()
{
    auto v = [&](int n) { return getFieldValue(p2(n)); };
    const double base = v(16) + v(18) + v(25) + v(26) + v(37) + v(30) - v(20) - v(23) - v(24) - v(27) - v(36) - v(29);
    setFieldValue(p2(31), 0.25 * positivePart(base));
}

void C3::fetchFromN4()
{
    if (!hasAttachment(ink3::FormNo, form::N4))
        return;
    setFieldValue(p2(36), sumFieldsOverAllAttachments(ink3::FormNo, form::N4, {250000056}));
    setFieldValue(p2(37), sumFieldsOverAllAttachments(ink3::FormNo, form::N4, {250000142, 250005072}));
}

// ---- What the attachments give ----

void C3::collectAttachmentAmounts()
{
    auto overAll = [&](int formNo, std::initializer_list<int> fields) {
        return sumFieldsOverAllAttachments(ink3::FormNo, formNo, fields);
    };

    // The businesses: N1, N2 and the partnership shares N3B.
    if (hasAttachment(ink3::FormNo, form::N1) || hasAttachment(ink3::FormNo, form::N2) ||
        hasAttachment(ink3::FormNo, form::N3B)) {
        setFieldsEnabled(0, {p2(25), p2(27)});
        setFieldValue(p1(42), overAll(form::N1, {150005919}) + overAll(form::N2, {155000909}));
        setFieldValue(p2(25), overAll(form::N1, {150000075}) + overAll(form::N2, {155005072}) +
                                  overAll(form::N3B, {197000024}));
        setFieldValue(p2(27), overAll(form::N1, {150000078}) + overAll(form::N2, {155005075}) +
                                  overAll(form::N3B, {197000025}));
        setFieldValue(p1(41), overAll(form::N1, {150005095}) + overAll(form::N2, {155000060}));
    } else {
        setFieldsEnabled(1, {p2(25), p2(27)});
    }

    // Sales of property (K6, K7), of securities (BAA, the BARs marked for the return) and of
    // currency (K9): gains into 018, losses with the typed 022 into 024. INK3 is a form of one
    // instance, so the attachments of this instance are those of instance 1.
    CapitalTake take = takeK6AndK7(*this, ink3::FormNo);
    if (hasAttachment(ink3::FormNo, form::BAA)) {
        take.found = true;
        take.loss += sumOverAttachments(ink3::FormNo, form::BAA, 545000244);
        take.gain += sumOverAttachments(ink3::FormNo, form::BAA, 545000242);
    }
    for (const CapitalTake& more : {takeBar(*this, ink3::FormNo, 546000006), takeK9(*this, ink3::FormNo)}) {
        take.found = take.found || more.found;
        take.gain += more.gain;
        take.loss += more.loss;
    }
    if (!take.found)
        setFieldsEnabled(1, {p2(18), p2(24)});
    writeINK3CapitalTotals(*this, take);

    // The wealth list FR and the share sales K4.
    const bool fr = hasAttachment(ink3::FormNo, form::FR) != 0;
    const bool k4 = hasAttachment(ink3::FormNo, form::K4) != 0 &&
                    overAll(form::K4, {225015222}) + overAll(form::K4, {225015223}) != 0;
    if (fr || k4) {
        setFieldsEnabled(0, {p2(16), p2(20)});
        setFieldValue(p2(16), overAll(form::FR, {265000130}) + overAll(form::FR, {265005197}) +
                                  overAll(form::K4, {225015222}));
        setFieldValue(p2(20), overAll(form::K4, {225015223}) + overAll(form::FR, {265010086}));
    } else {
        setFieldsEnabled(1, {p2(16), p2(20)});
    }
    if (fr) {
        setFieldsEnabled(0, {p2(17), p2(21)});
        setFieldValue(p2(17), overAll(form::FR, {265005227}) - overAll(form::FR, {265000055}));
        setFieldValue(p2(21), overAll(form::FR, {265010105}) - overAll(form::FR, {265010079}) -
                                  overAll(form::FR, {265010083}));
    } else {
        setFieldsEnabled(1, {p2(17), p2(21)});
    }
}

// ---- The income item, the result and the funds ----

void C3::computeIncomeItem()
{
    // The whole rate for an empty fiscal year, in proportion to its length for a fiscal year
    // starting in 2005 or later, nothing for an earlier one or a fiscal year of another shape.
    const RWCString fiscalYear = getRakenskapsar();
    const double base = getFieldValue(p2(102)) * getFieldValue(p2(104)) / 100;
    double income = 0;
    if (fiscalYear.length() <= 1)
        income = base;
    else if (fiscalYear.length() == 17 && stringToLong(subString(fiscalYear, 0, 3)) >= 2005)
        income = base * getPeriodInYears(fiscalYear, 1);
    setFieldValue(p2(26), income);
}

void C3::computeResult()
{
    auto v = [&](int n) { return getFieldValue(p2(n)); };
    const double plus = v(16) + v(18) + v(25) + v(26) + v(37) + v(30);
    const double minus = v(20) + v(23) + v(24) + v(27) + v(36) + v(29) + v(31);
    const double before = plus - minus;

    // The deficit carried forward (050) keeps what the person typed. A result it covers is brought
    // to 0 by the amount taken off it (055, negative); otherwise nothing is taken and 050 counts
    // whole. Every run thus gives the same figures.
    const double carried = v(50);
    double taken = 0;
    if (before >= 0 && before < carried)
        taken = before - carried;
    setFieldValue(p2(55), taken);
    const double result = before - (carried + taken);
    setFieldValue(p2(32), positivePart(result));
    setFieldValue(p2(34), negativePart(result));

    setFieldValue(p1(31), v(32));
    setFieldValue(p1(33), v(34));
}

void C3::computeSecondResult()
{
    const double q = getFieldValue(p2(17)) - getFieldValue(p2(21));
    setFieldValue(p2(33), positivePart(q));
    setFieldValue(p2(35), negativePart(q));
    setFieldValue(p1(32), getFieldValue(p2(33)));
}

void C3::applyFundReversal(bool quiet)
{
    const double reversal = getFieldValue(p2(30));
    double funds = 0;
    for (int n = 900; n <= 905; ++n)
        funds += getFieldValue(p2(n));
    if (!quiet && !isRecalculating() && funds < reversal)
        warningMessage(kReversalWarning, kit::mb::Ok, kit::mb::IconExclamation);

    if (funds > 0) {
        // The two oldest funds share the first line; the rest of the reversal goes on down.
        const double oldest = getFieldValue(p2(900)) + getFieldValue(p2(901));
        setFieldValue(p2(41), positivePart(oldest - reversal));
        double rest = positivePart(reversal - oldest);
        for (int k = 0; k < 4; ++k) {
            const double fund = getFieldValue(p2(902 + k));
            setFieldValue(p2(42 + k), positivePart(fund - rest));
            rest = positivePart(rest - fund);
        }
    }
    setFieldValue(p2(46), getFieldValue(p2(31)));
}

// ---- Page 1 ----

void C3::computeRateLines()
{
    mainform::computeRateLines(*this, ink3::RateLines);
}

void C3::collectBls()
{
    const int fields[] = {p1(36), p1(37), p1(39)};
    if (!hasAttachment(ink3::FormNo, form::BLS)) {
        setFieldsEnabled(1, fields);
        return;
    }
    setFieldsEnabled(0, fields);
    // A fiscal year that began before the income year has no premiums base of this year.
    setFieldValue(p1(36), isFiscalYearEndBeforeIncomeYear()
                              ? 0.0
                              : sumOverAttachments(ink3::FormNo, form::BLS, 595000047));
    setFieldValue(p1(37), sumOverAttachments(ink3::FormNo, form::BLS, 595000055));
    setFieldValue(p1(39), sumOverAttachments(ink3::FormNo, form::BLS, 595000060));
}
