// Transfers into the tax calculation: the basic data of every result page, the frame of the
// transfer of the return's amounts, the company and foundation branches and the timber block.

#include "core/DateUtil.h"
#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "forms/model/BasicData.h"
#include "forms/model/Identifiers.h"
#include "forms/model/VtForm.h"
#include "forms/model/VtFormTransferRows.h"

#include <array>

using taxtransfer::Row;
using taxtransfer::Src;

namespace {

// Field n of page 0 of a data form.
constexpr int dataField(int formNo, int n) { return formNo * 1000000 + n; }

// A code written as "17 37 01" becomes "173701", so it can be converted to one number for the
// support-area lookup.
RWCString withoutSpaces(const RWCString& text)
{
    RWCString out;
    for (std::size_t i = 0; i < text.length(); ++i)
        if (text[i] != ' ')
            out += text[i];
    return out;
}

// INK2 into BSCU (905), after the first six targets; the next year adds 10 000 000.
constexpr std::array kCompanyRows = {
    Row{905000007, Src::Corr, 135000037, 135000038}, Row{905000004, Src::Corr, 135000042, 135000043},
    Row{905000006, Src::Corr, 135000052, 135000053}, Row{905000005, Src::Corr, 135000062, 135000063},
    Row{905000023, Src::Corr, 135000077, 135000078}, Row{905000022, Src::Corr, 135000082, 135000083},
    Row{905000029, Src::Corr, 135000086, 135000087}, Row{905000009, Src::Field, 135000027},
    Row{905000010, Src::Field, 135000028},
};

// INK3 into SSCU (920), after the result-page field; the next year adds 5 000 000.
constexpr std::array kFoundationRows = {
    Row{920000007, Src::Corr, 190000132, 190000133}, Row{920000004, Src::Corr, 190000136, 190000137},
    Row{920000006, Src::Corr, 190000140, 190000141}, Row{920000005, Src::Corr, 190000144, 190000145},
    Row{920000023, Src::Corr, 190000094, 190000096}, Row{920000022, Src::Corr, 190000104, 190000106},
    Row{920000008, Src::Corr, 190000112, 190000114}, Row{920000009, Src::Field, 190000041},
    Row{920000010, Src::Field, 190000042},           Row{920000011, Src::Field, 190000032},
};

} // namespace

// The page id picks the data form. Pages 930000 and 932000 fill the person forms 900 and 910 with
// identity, status and rates; the four company and foundation pages get only name and number.
// Other ids write nothing.
void CVtForm::transferBasuppgifterToSkatteberakning(int pageId)
{
    const RWCString namn = getNamn();
    const RWCString nummer = getPersonOrgNummer();
    const RWCString gata = getGatuadress();
    const RWCString post = getPostadress();
    const RWCString kommun = getKommun();
    const RWCString forsamling = getForsamling();
    const RWCString lkf = getLkfKod();
    const int egna = static_cast<int>(isEgnaKommunalskatter());
    const int kyrka = static_cast<int>(getTillhorSvKyrkan());
    const int ensam = static_cast<int>(isEnsamstaende());
    const int dodsbo = static_cast<int>(isDodsbo());
    const int tidigare = static_cast<int>(isDodsboTidigare());

    // The person pages from the taxpayer part; only this year's page knows the support area.
    auto fromTaxpayer = [&](int d, bool supportArea) {
        setFieldText(dataField(d, 1), namn, 1);
        setFieldText(dataField(d, 2), nummer, 1);
        setFieldText(dataField(d, 3), gata, 1);
        setFieldText(dataField(d, 4), post, 1);
        setFieldText(dataField(d, 5), kommun, 1);
        setFieldText(dataField(d, 6), forsamling, 1);
        // Field 900000168 keeps its value when the parish code is empty or the user has entered
        // 931011204. Otherwise it is set to 1 or 0, so a move out of the area also clears it.
        if (supportArea && !lkf.isNull() && !isUserEntered(931011204))
            setFieldValue(900000168, isStodomradeAParish(stringToLong(withoutSpaces(lkf))) ? 1 : 0, 1);
        setFieldText(dataField(d, 7), lkf, 1);
        setFieldValue(dataField(d, 65), egna);
        setFieldValue(dataField(d, 16), kyrka, 1);
        setFieldValue(dataField(d, 14), ensam, 1);
        setFieldValue(dataField(d, 15), dodsbo, 1);
        setFieldValue(dataField(d, 92), tidigare, 1);
        setFieldValue(dataField(d, 8), getKommunalskatt(), 1);
        setFieldValue(dataField(d, 105), getKyrkoavgift(), 1);
        setFieldValue(dataField(d, 104), getBegravningsavgift(), 1);
    };

    switch (pageId) {
    case 930000:
        fromTaxpayer(900, true);
        break;
    case 932000: {
        // Without form 294 next year's page falls back on the same taxpayer data as this year's,
        // but leaves the support area alone.
        if (!formExists(294, 1)) {
            fromTaxpayer(910, false);
            break;
        }
        // Next year's identity and rates are those of the basic-data form.
        CBasFormData bas;
        readBasFormData(bas);
        setFieldText(910000001, bas.name);
        setFieldText(910000002, bas.personOrgNr);
        setFieldText(910000003, bas.street);
        setFieldText(910000004, bas.postalAddress);
        setFieldText(910000005, bas.municipality);
        setFieldText(910000006, bas.parish);
        setFieldText(910000007, bas.lkfCode);
        setFieldValue(910000065, bas.ownRates);
        setFieldValue(910000016, bas.churchMember);
        // The three flags are written together, so choosing one status clears whatever an earlier
        // one had set. A civil status outside the four cases below leaves all three untouched.
        auto status = [this](int single, int estate, int older) {
            setFieldValue(910000014, single, 1);
            setFieldValue(910000015, estate, 1);
            setFieldValue(910000092, older, 1);
        };
        if (bas.civilStatus == civilstatus::Ensamstaende)
            status(1, 0, 0);
        else if (bas.civilStatus == civilstatus::Sambeskattad)
            status(0, 0, 0);
        else if (bas.civilStatus == civilstatus::Dodsbo)
            status(0, 1, 0);
        else if (bas.civilStatus == civilstatus::DodsboTidigare)
            status(0, 0, 1);
        setFieldValue(910000008, bas.municipalTaxRate);
        setFieldValue(910000105, bas.churchFeeRate);
        setFieldValue(910000104, bas.burialFeeRate);
        break;
    }
    case 934000:
    case 936000:
    case 938000:
    case 940000: {
        // Name and number go to fields 13 and 14 here, not 1 and 2; in the person forms field 14
        // is the single-person flag, so the two layouts must not be mixed.
        const int d = pageId == 934000 ? 905 : pageId == 936000 ? 915 : pageId == 938000 ? 920 : 925;
        setFieldText(dataField(d, 13), namn, 1);
        setFieldText(dataField(d, 14), nummer, 1);
        break;
    }
    default:
        break;
    }
}

void CVtForm::transferDeklarationToSkatteberakning(int pageId)
{
    // This runs before the dispatch, so the branches read the return's amounts as they stand after
    // it.
    calculate(2);
    switch (pageId) {
    case 930000:
    case 932000:
        transferPersonAmounts(pageId);
        break;
    case 934000:
    case 936000:
        transferCompanyAmounts(pageId);
        break;
    case 938000:
    case 940000:
        transferFoundationAmounts(pageId);
        break;
    default:
        break;
    }
}

void CVtForm::transferCompanyAmounts(int pageId)
{
    // Data form 915 has the same field numbers as 905, ten forms higher: 905000012 plus 10 000 000
    // is 915000012.
    const int shift = pageId == 936000 ? 10000000 : 0;
    // When box 936000042 is set, next year's page takes its input from the preliminary figures and
    // form 135 is not read.
    if (pageId == 936000 && isXSet(936000042)) {
        transferPrelimToCompanyInput();
    } else if (formExists(135, 1)) {
        setFieldValue(905000012 + shift, 0);
        setFieldValue(905000011 + shift, 0);
        setFieldValue(905000020 + shift, getFieldValue(135000021, 1));
        setFieldValue(905000003 + shift, getFieldValue(135000023, 1));
        setFieldValue(905000002 + shift, getFieldValue(135000024, 1));
        // Whole tens toward zero: -1234 gives -1230.
        const double v = getFieldValue(135000012, 1) - getFieldValue(135000013, 1);
        // Flooring alone would turn -1234 into -1240, so negative differences are rounded up
        // instead.
        setFieldValue(905000001 + shift, v >= 0 ? floorToMultiple(10, v) : ceilToMultiple(10, v));
        // This target lies on the result page itself and follows pageId, not shift.
        setFieldValue(makeFieldId(pageId, 13), getFieldValue(135000933, 1));
        taxtransfer::apply(*this, kCompanyRows, shift);
    }
    // The timber block runs for both years and on either path above, even when form 135 does not
    // exist.
    transferTimberReduction(pageId);
}

void CVtForm::transferFoundationAmounts(int pageId)
{
    // With this box set the foundation input comes from the two other transfers, and nothing is
    // read from form 190.
    if (pageId == 940000 && isXSet(940000046)) {
        transfer4620ToFoundationInput();
        transfer4314ToFoundationInput();
        return;
    }
    if (!formExists(190, 1))
        return;
    // Next year's foundation form is 925, five forms above 920.
    const int shift = pageId == 940000 ? 5000000 : 0;
    RWCString formed;
    getFieldText(formed, 190000010, 1);
    const bool old = !formed.isNull() && getYearPart(formed, 'H').compareTo("1997") < 0;
    // Both candidates are cleared first, because the amount from 190000036 goes to just one: a
    // date in 1996 puts it in field 12, a date in 1997 or an empty one in field 20. Without the
    // clearing, a changed date would leave the amount in both.
    setFieldValue(920000012 + shift, 0);
    setFieldValue(920000020 + shift, 0);
    setFieldValue((old ? 920000012 : 920000020) + shift, getFieldValue(190000036, 1));
    setFieldValue(920000002 + shift, getFieldValue(190000039, 1));
    setFieldValue(920000003 + shift, getFieldValue(190000037, 1));
    setFieldValue(920000001 + shift, getFieldValue(190000031, 1));
    setFieldValue(makeFieldId(pageId, 15), getFieldValue(190000933, 1));
    taxtransfer::apply(*this, kFoundationRows, shift);
}

// Sums the taxpayer's applications on form 356 and writes three consecutive fields: volume, growth
// and reduction. The foundation pages have no such fields and return at once.
void CVtForm::transferTimberReduction(int pageId)
{
    int first = 0;
    switch (pageId) {
    case 930000: first = 900000165; break;
    case 932000: first = 910000165; break;
    case 934000: first = 905005140; break;
    case 936000: first = 915005140; break;
    default: return;
    }
    // Without any application the totals keep their values (a dialog may have them entered).
    if (firstInstance(356) == 0)
        return;
    const RWCString nummer = getPersonOrgNummer();
    double volume = 0, growth = 0, reduction = 0;
    for (int i = firstInstance(356); i != 0; i = nextInstance(356, i)) {
        RWCString owner;
        // Applications under another person's or company's number are skipped. If they all are,
        // the totals are still written, as 0.
        if (getFieldText(owner, 356000001, i) != nummer)
            continue;
        const double a = getFieldValue(356000050, i);
        const double b = getFieldValue(356000047, i);
        const double c = getFieldValue(356000900, i);
        const double q2 = getFieldValue(356000002, i);
        const double q3 = getFieldValue(356000003, i);
        volume += a;
        growth += b;
        const double m = maxValue(b, 200);
        // The share is the quotient of fields 2 and 3; when field 3 is 0 the application counts in
        // full.
        const double share = q3 != 0 ? q2 / q3 : 1.0;
        // The factor is 50 per unit of a. If c exceeds m, all of a counts; otherwise only what
        // lies above the shortfall m - c does. With b = 150, m is 200; c = 120 leaves a shortfall
        // of 80, so a = 100 gives 50 * 20 = 1000 at full share, and a = 60 gives 0. With c = 250,
        // a = 100 gives 5000.
        reduction += m < c ? 50 * a * share : 50 * share * positivePart(a - (m - c));
    }
    setFieldValue(first, volume, 1);
    setFieldValue(first + 1, growth, 1);
    setFieldValue(first + 2, reduction, 1);
}
