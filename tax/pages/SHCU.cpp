/*
 * Computes a partnership's taxes and its balance, with one shared class for both years and a flag
 * that picks rates and sources. Recalculation and field changes both lead to fillAndCompute, which
 * first fetches the bases if the boxes ask for it and then computes from the page's own fields, so
 * fetched and typed bases take the same path. Each result is stored on the page and read back by
 * later steps, which makes the order of the steps binding. The next-year class adds its second
 * fetch box and the links to other forms.
 */
#include "tax/pages/SHCU.h"

#include "core/AmountMath.h"
#include "core/DateUtil.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/MainWindowIface.h"
#include "tax/pages/PersonReports.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kSeries = 2;
constexpr int kFetch = 5;
constexpr int kFetchPrelim = 6;   // SHNE
constexpr int kPrintButton = 122;
constexpr int kPaymentPlanLink = 124; // SHNE
constexpr int kTo4314 = 141;          // SHNE

// The taxation values and their property-tax rates, this year and next.
struct Rate {
    int fieldNo;
    double thisYear, nextYear;
};
// Just 021 and 022 differ between the years: a value of 1000000 in 021 gives 2500 this year and
// 2000 next year.
constexpr std::array<Rate, 7> kRates = {{
    {18, 0.005, 0.005},
    {20, 0.01, 0.01},
    {21, 0.0025, 0.002},
    {22, 0.005, 0.004},
    {23, 0.01, 0.01},
    {25, 0.005, 0.005},
    {27, 0.017, 0.017},
}};

// The taxation values fetched from INK4: page field, INK4 field, INK4 correction field.
struct Corrected {
    int fieldNo, base, correction;
};
constexpr std::array<Corrected, 7> kInk4Values = {{
    {18, 140000126, 140000127},
    {20, 140000070, 140000028},
    {21, 140000074, 140000040},
    {22, 140000073, 140000037},
    {23, 140000081, 140000082},
    {25, 140000086, 140000087},
    {27, 140000090, 140000091},
}};

// The fields whose change recomputes the page (both years; SHNE adds its box 006).
constexpr std::array<int, 24> kComputeFields = {5,  10, 11, 12, 15, 16, 18, 20, 21, 22, 23, 25,
                                                26, 27, 30, 32, 34, 36, 40, 42, 44, 50, 51, 52};

} // namespace

CPartnershipTaxPage::CPartnershipTaxPage(CForm2Dlist* formList, int pageId, int instance, bool nextYear)
    : CVtForm(formList, pageId, instance), nextYear_(nextYear)
{
    setSeries(pageId / 1000, instance, kSeries);
}

CSHCU_1::CSHCU_1(CForm2Dlist* formList, int pageId, int instance)
    : CPartnershipTaxPage(formList, pageId, instance, false)
{
}

CSHNE_1::CSHNE_1(CForm2Dlist* formList, int pageId, int instance)
    : CPartnershipTaxPage(formList, pageId, instance, true)
{
}

int CPartnershipTaxPage::recalculate()
{
    const int result = CVtForm::recalculate();
    setFieldText(own(1), getNamn());
    setFieldText(own(2), getPersonOrgNummer());
    fillAndCompute();
    writeReportHeader(*this, ReportHeader::Full, "Sida 1 av 1");
    return result;
}

int CPartnershipTaxPage::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    // Splits the id into page and number: 370000018 gives page 370000 and number 18. Changes on
    // other pages stop here, since their last three digits could match a number in the list.
    if (fieldId / 1000 != getPageId())
        return result;
    const int no = fieldId % 1000;
    if (std::find(kComputeFields.begin(), kComputeFields.end(), no) != kComputeFields.end())
        fillAndCompute();
    else if (no == kPrintButton) {
        if (MainWindowIface* w = getMainWindow())
            w->printFormInstance(getPageId() / 1000, 1, 1, 0);
    }
    return result;
}

// The year decides how 010, 011 and 015 are filled. 1996 or earlier leaves all three untouched,
// 1997 fetches 010 and 011 but sets 015 to 0, and 1998 or later, or an empty year, fetches all
// three. The years are compared as text, which orders four-digit years correctly.
void CPartnershipTaxPage::fetchFromInk4()
{
    RWCString fiscalYear;
    getFieldText(fiscalYear, 140000008);
    const RWCString year = fiscalYear.isNull() ? RWCString() : getYearPart(fiscalYear, 'H');
    const bool c1 = fiscalYear.isNull() || year > RWCString("1996");
    const bool c2 = !fiscalYear.isNull() && year < RWCString("1998");
    if (c1) {
        setFieldValue(own(10), getFieldValue(140000112));
        setFieldValue(own(11), getFieldValue(140000111));
        setFieldValue(own(15), c2 ? 0.0 : getFieldValue(140000110));
    }
    for (const Corrected& c : kInk4Values)
        setFieldValue(own(c.fieldNo), getCorrectedValue(c.base, c.correction));
    // On the next-year page 032 is not fetched and keeps what it held.
    if (!nextYear_)
        setFieldValue(own(32), getFieldValue(140000933));
}

// With neither form present the method returns before the zeroing, so typed bases survive. With
// both present, 015 ends with the amount from 4314, because that block runs last.
void CPartnershipTaxPage::fetchFromPrelimForms()
{
    const bool has4620 = formExists(form::F4620, 1) != 0;
    const bool has4314 = formExists(form::F4314, 1) != 0;
    if (!has4620 && !has4314)
        return;
    for (int no : {10, 11, 15, 18, 20, 21, 22, 23, 25})
        setFieldValue(own(no), 0);
    if (has4620)
        setFieldValue(own(15), getFieldValue(412005039, 1));
    if (has4314) {
        const auto v = [&](int id) { return getFieldValue(id, 1); };
        setFieldValue(own(22), v(410005001));
        setFieldValue(own(21), v(410005002));
        setFieldValue(own(25), v(410005003) + v(410005033));
        setFieldValue(own(27), v(410005032));
        setFieldValue(own(23), v(410005004));
        setFieldValue(own(20), v(410005030));
        setFieldValue(own(18), v(410005031));
        setFieldValue(own(10), v(410005006));
        setFieldValue(own(11), v(410005005));
        setFieldValue(own(15), v(410005007));
    }
}

// Box 005 alone fetches from INK4 if that form exists, and 005 with 006 fetches from the
// preliminary forms on the next-year page. Box 006 without 005 fetches nothing. As the fetch is
// repeated at every run, a typed base that it covers is overwritten while the box stays marked.
void CPartnershipTaxPage::fillAndCompute()
{
    const bool fetch = isXSet(own(kFetch)) != 0;
    const bool prelim = nextYear_ && isXSet(own(kFetchPrelim)) != 0;
    if (fetch && !prelim && formExists(form::INK4, 1))
        fetchFromInk4();
    else if (fetch && prelim)
        fetchFromPrelimForms();

    const auto v = [&](int no) { return getFieldValue(own(no)); };
    // Each base is cut to whole hundreds before its rate: 12345 in 010 and 2050 in 011 give 12300
    // * 0.27 + 2000 * 0.15 = 3321 + 300 = 3621.
    setFieldValue(own(12), floorToMultiple(100, v(10)) * 0.27 + floorToMultiple(100, v(11)) * 0.15);
    setFieldValue(own(16), floorToMultiple(1, v(15) * 0.2426));
    double propertyTax = 0;
    // Every line is cut to whole kronor before it is added: 1100 in 018 and 1050 in 020 give 5 +
    // 10 = 15, where cutting the sum of 5.5 and 10.5 would give 16.
    for (const Rate& r : kRates)
        propertyTax += floorToMultiple(1, v(r.fieldNo) * (nextYear_ ? r.nextYear : r.thisYear));
    setFieldValue(own(26), propertyTax);
    setFieldValue(own(30), sumFields({own(12), own(16), own(26)}));
    // Positive means tax left to pay. With 50000 in 030, 40000 in 032, 5000 in 034 and 8000 in
    // 036, d is -3000: the amount is shown as 3000 without a sign, and the texts in 050 and 052
    // tell that it is refunded. Zero takes the texts for paying.
    const double d = v(30) - v(32) - (v(34) + v(36));
    setFieldValue(own(40), absValue(d));
    setFieldValue(own(42), 0);
    setFieldValue(own(44), absValue(d) + 0);
    setFieldText(own(50), d >= 0 ? "Kvarskatt" : "Överskjutande skatt");
    setFieldText(own(51), "Kvarskatteavgift");
    setFieldText(own(52), d >= 0 ? "Att betala" : "Att återfå");
}

// The state of the 4314 button is settled here, so it follows form 4314 being added or removed at
// the next recalculation.
int CSHNE_1::recalculate()
{
    if (formExists(form::F4314, 1)) {
        setFieldsEnabled(1, {own(kTo4314)});
        setFieldText(own(kTo4314), "Till 4314");
    } else {
        setFieldsEnabled(0, {own(kTo4314)});
    }
    return CPartnershipTaxPage::recalculate();
}

int CSHNE_1::fieldChanged(int fieldId)
{
    const int result = CPartnershipTaxPage::fieldChanged(fieldId);
    // Box 006 is not in kComputeFields, so the base class has not recomputed for it.
    if (fieldId == own(kFetchPrelim))
        fillAndCompute();
    else if (fieldId == own(kTo4314))
        gotoField(410000009, 1);
    return result;
}

int CSHNE_1::fieldAction(int fieldId, kit::Point point)
{
    const int result = CPartnershipTaxPage::fieldAction(fieldId, point);
    if (fieldId != own(kPaymentPlanLink))
        return result;
    goToLinkedForm(formcmd::LinkLast, fieldId);
    return 1;
}

int CSHNE_1::hasFieldAction(int fieldId)
{
    const int result = CPartnershipTaxPage::hasFieldAction(fieldId);
    return fieldId == own(kPaymentPlanLink) ? 1 : result;
}

// Resolves the field in the same way for a click, which passes the id, and for a command that
// passes 0 and relies on the command target.
int CSHNE_1::goToLinkedForm(int, int fieldId)
{
    if (fieldId == 0)
        fieldId = commandTarget().fieldId;
    if (fieldId == own(kPaymentPlanLink))
        return gotoField(847000027, 1);
    return fieldId;
}
