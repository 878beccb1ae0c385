#include "tax/pages/EntityReports.h"

#include "core/AmountMath.h"
#include "core/NumberUtil.h"
#include "forms/model/FormLists.h"

namespace {

constexpr int kInstance = 1;

constexpr EntityReportForms kCompany{905, 934, false};
constexpr EntityReportForms kCompanyNext{915, 936, false};
constexpr EntityReportForms kFoundation{920, 938, true};
constexpr EntityReportForms kFoundationNext{925, 940, true};

struct Row {
    int fieldNo;
    int sourceId;
};

// Company rows 011-105 and 110-117, in the order they are written (this year's ids).
constexpr Row kCompanyFigures[] = {
    {11, 905000001},  {41, 905000021},  {15, 905000007},  {16, 905000004},  {17, 905000006},
    {18, 905000005},  {19, 905000023},  {20, 905000022},  {21, 905000029},  {25, 905000020},
    {31, 905000002},  {32, 905000003},  {35, 905000009},  {36, 905000010},  {101, 905005118},
    {102, 905005010}, {103, 905005041}, {104, 905005011}, {105, 905005012},
};
constexpr Row kCompanyPayments[] = {
    {110, 905005018}, {111, 905000015}, {112, 905000016}, {113, 905000017}, {117, 905000102}, {115, 905005020},
};

// Foundation rows; 012 (the wealth) only this year.
constexpr Row kFoundationFigures[] = {
    {11, 920000001},  {41, 920000021},  {15, 920000007},  {16, 920000004},  {17, 920000006},  {18, 920000005},
    {19, 920000023},  {20, 920000022},  {21, 920000008},  {25, 920000020},  {31, 920000002},  {32, 920000003},
    {35, 920000009},  {36, 920000010},  {101, 920005118}, {102, 920005010}, {103, 920005041}, {104, 920005011},
    {105, 920005012}, {107, 920005071}, {108, 920005119}, {110, 920005018}, {111, 920000015}, {112, 920000016},
    {113, 920000017}, {117, 920000031}, {115, 920005020},
};

constexpr const char* kForeignTaxText = "Avräkning av utländsk skatt har skett med";

// Whether instance 1 of the field's form has the field on its page.
bool holds(const CForm2Dlist* list, int fieldId)
{
    const CFormInstance* form = list ? list->findForm(fieldId / 1000000, kInstance) : nullptr;
    const CPageValues* page = form ? form->findPage(fieldId / 1000) : nullptr;
    return page && page->findField(fieldId % 1000);
}

} // namespace

CEntityReport::CEntityReport(CForm2Dlist* formList, int pageId, int instance, const EntityReportForms& forms)
    : CPersonReport(formList, pageId, instance, false), forms_(forms)
{
}

int CEntityReport::from(int thisYearId) const
{
    const int form = thisYearId / 1000000;
    const int kind = (form == 905 || form == 920) ? forms_.data : forms_.result;
    return kind * 1000000 + thisYearId % 1000000;
}

int CEntityReport::goToLinkedForm(int, int fieldId)
{
    if (fieldId == 0)
        fieldId = commandTarget().fieldId;
    if (fieldId == own(BackLink))
        return gotoField(forms_.result * 1000000 + 1, kInstance);
    return fieldId;
}

int CEntityReport::recalculate()
{
    const int result = CVtForm::recalculate();
    // A report without its data form and result page keeps its figures; no box for every field.
    const bool sources = formExists(forms_.data, kInstance) && formExists(forms_.result, kInstance);
    if (forms_.foundation) {
        setFieldText(own(1), getPersonOrgNummer(), kInstance);
        setFieldText(own(2), getNamn(), kInstance);
        if (sources)
            writeFoundation();
    } else {
        setFieldText(own(1), getNamn(), kInstance);
        setFieldText(own(2), getPersonOrgNummer(), kInstance);
        if (sources)
            writeCompany();
    }
    writeHeader(Header::Full, "Sida 1 av 1");
    return result;
}

void CEntityReport::writeForeignTax(const RWCString& amount)
{
    setFieldText(own(150), amount.isNull() ? RWCString() : RWCString(kForeignTaxText), kInstance);
    setFieldText(own(151), amount.isNull() ? RWCString() : amount + " kr", kInstance);
}

void CEntityReport::writeNotes(int firstThisYearId)
{
    // The note lines of the result page; a page without them leaves the report's lines empty.
    for (int k = 0; k < 3; ++k) {
        const int id = from(firstThisYearId + k);
        RWCString text;
        if (holds(getFormList(), id))
            getFieldText(text, id, kInstance);
        setFieldText(own(141 + k), text, kInstance);
    }
}

void CEntityReport::writeCompany()
{
    const auto value = [&](int thisYearId) { return getFieldValue(from(thisYearId), kInstance); };
    const auto text = [&](int thisYearId) {
        RWCString t;
        return getFieldText(t, from(thisYearId), kInstance);
    };
    double sum = 0;
    for (const Row& c : kCompanyFigures) {
        setFieldValue(own(c.fieldNo), value(c.sourceId), kInstance);
        if (c.fieldNo == 41)
            setFieldValue(own(43), value(905005140) - value(905005141), kInstance);
        if (c.fieldNo >= 101)
            sum += value(c.sourceId);
    }
    setFieldValue(own(106), sum, kInstance);
    setFieldValue(own(107), value(905005142) + value(905005071), kInstance);
    for (const Row& c : kCompanyPayments)
        setFieldValue(own(c.fieldNo), value(c.sourceId), kInstance);
    setFieldValue(own(116), absValue(value(905000019)), kInstance);

    setFieldText(own(114), text(934000111), kInstance);
    setFieldText(own(119), text(934000112), kInstance);
    const double d = value(905000126) - value(905000130);
    writeForeignTax(d != 0 ? doubleToString(d, 0) : RWCString());
    writeNotes(934000050);
    setFieldValue(own(120), value(905005022), kInstance);
}

void CEntityReport::writeFoundation()
{
    const auto value = [&](int thisYearId) { return getFieldValue(from(thisYearId), kInstance); };
    const auto text = [&](int thisYearId) {
        RWCString t;
        return getFieldText(t, from(thisYearId), kInstance);
    };
    const bool nextYear = forms_.data != kFoundation.data;
    for (const Row& c : kFoundationFigures) {
        setFieldValue(own(c.fieldNo), value(c.sourceId), kInstance);
        if (c.fieldNo == 11 && !nextYear)
            setFieldValue(own(12), value(920000011), kInstance);
        if (c.fieldNo == 105)
            setFieldValue(own(106), value(920005071) + value(920005018), kInstance);
    }
    setFieldValue(own(116), absValue(value(920000019)), kInstance);
    setFieldValue(own(120), value(920005022), kInstance);

    setFieldText(own(114), text(938000113), kInstance);
    setFieldText(own(119), text(938000114), kInstance);
    const int n = static_cast<int>(value(920000126) - value(920000130));
    writeForeignTax(n != 0 ? intToString(n) : RWCString());
    writeNotes(938000050);
}

CBOLAGSRAPPORT::CBOLAGSRAPPORT(CForm2Dlist* formList, int pageId, int instance)
    : CEntityReport(formList, pageId, instance, kCompany)
{
}

CBOLAGSRAPPORTNY::CBOLAGSRAPPORTNY(CForm2Dlist* formList, int pageId, int instance)
    : CEntityReport(formList, pageId, instance, kCompanyNext)
{
}

CSTIFTELSERAPPORT::CSTIFTELSERAPPORT(CForm2Dlist* formList, int pageId, int instance)
    : CEntityReport(formList, pageId, instance, kFoundation)
{
}

CSTIFTELSERAPPORTNY::CSTIFTELSERAPPORTNY(CForm2Dlist* formList, int pageId, int instance)
    : CEntityReport(formList, pageId, instance, kFoundationNext)
{
}
