/*
 * Fills the person's printable report pages with figures copied from the calculation's forms. A
 * page's recalculation first runs its base class, then one of three writers, which brings the
 * calculation up to date through refreshCalculation before it reads any figure. Field ids are
 * written for this year and turned into next year's by source, so both years share the writers.
 * Since several pages ask for the same refresh, refreshKept can leave out a repeated one while a
 * PersonCalculationScope lives, using state held per thread.
 */
#include "tax/pages/PersonReports.h"

#include "core/AmountMath.h"
#include "core/DateUtil.h"
#include "core/NumberUtil.h"
#include "core/Settings.h"
#include "forms/model/BasicData.h"
#include "forms/model/FormNumbers.h"
#include "tax/pages/PersonTaxMaps.h"
#include "tax/pages/SB.h"
#include "forms/model/ValueChanges.h"
#include "kit/win/Registry.h"

#include <functional>

namespace {

// The forms of the calculation are instance 1.
constexpr int kInstance = 1;

// This year's data form (SBCU) and result page (SB); next year's are found by taxmaps::nextYearField.
constexpr int kDataForm = 900;
constexpr int kResultForm = 930;

// Header fields of every report page.
namespace header {
constexpr int Name = 200;
constexpr int Address = 201;
constexpr int PostalAddress = 202;
constexpr int Date = 210;
constexpr int Time = 211;
constexpr int PageText = 212;
constexpr int Logo = 219;
} // namespace header

RWCString amountText(double amount)
{
    return doubleToString(amount, 0);
}

// ---- the refreshes kept by a PersonCalculationScope ----

// What the calculation reads, as counts that move with every change: the values outside the report
// forms (the reports' own fields are no input of it), the list's forms and their numbers, the settings.
struct ReadStamp {
    std::uint64_t values = 0;
    std::uint64_t keys = 0;
    int forms = 0;
    std::uint64_t settings = 0;
    // Compares every member, so a counter added to the struct takes part without further change.
    bool operator==(const ReadStamp&) const = default;
};

ReadStamp readStamp(const CForm2Dlist& list)
{
    std::uint64_t values = valuechanges::total();
    // Without this subtraction, a report page writing its own fields would move the stamp and
    // force the next page to calculate again.
    for (const int report : {980, 981, 983, 984})
        values -= valuechanges::ofForm(report);
    return {values, InstanceKey::changes(), list.getCount(), kit::Registry::changeStamp()};
}

// The state of a scope. `version` moves whenever what the calculation reads may have changed: by a
// watched refresh that left a value other than it found it, or by anything else between two watched
// refreshes. A year's last refresh that changed nothing is kept with the version it left.
struct Watch {
    // Number of living scopes on this thread; at zero nothing is kept or left out.
    int depth = 0;
    int skipped = 0;
    const CForm2Dlist* list = nullptr; // of the last watched refresh, null when none
    // The stamp when the last watched refresh ended or was left out. A different stamp at the next
    // call means that something else wrote in between.
    ReadStamp lastEnd;
    // Shared by both years, so a change made by one year's refresh also outdates what was kept for
    // the other.
    std::uint64_t version = 0;
    struct Year {
        bool unchanged = false;
        std::uint64_t version = 0;
    } years[2];
};
// One state per thread: a scope has no effect on refreshes run by another thread.
thread_local Watch watch;

// Runs the refresh, or leaves it out when `mayLeaveOut` and the year's kept refresh makes it
// redundant; while a scope lives, keeps whether it changed anything.
void refreshKept(const CForm2Dlist& list, bool nextYear, bool mayLeaveOut, const std::function<void()>& refresh)
{
    if (watch.depth == 0) {
        refresh();
        return;
    }
    const ReadStamp start = readStamp(list);
    // Another list, or a change between two watched refreshes, outdates both years. After forget()
    // the list is null, so this holds then too.
    if (watch.list != &list || !(start == watch.lastEnd))
        ++watch.version;
    Watch::Year& year = watch.years[nextYear ? 1 : 0];
    watch.list = &list;
    watch.lastEnd = start;
    // Example: a refresh changes nothing and is kept with version 4. If the next call finds an
    // equal stamp, the version is still 4 and the refresh is left out. Had the other year's
    // refresh changed a value meanwhile, the version would be 5 and the refresh would run.
    if (mayLeaveOut && year.unchanged && year.version == watch.version) {
        ++watch.skipped;
        return;
    }
    bool changed = true;
    {
        // What the refresh writes goes through the field API, which the journal follows.
        const valuechanges::Journal journal;
        refresh();
        const ReadStamp end = readStamp(list);
        // A form made or removed may have taken values the journal kept: no value is asked then.
        const bool sameForms = end.keys == start.keys && end.forms == start.forms && end.settings == start.settings;
        // The order matters: the journal is asked only when the first test finds the same forms
        // and settings.
        changed = !sameForms || journal.changedAny();
        // Taken even when nothing changed in the end, because a value written and then restored
        // may still have moved the counts.
        watch.lastEnd = end;
    }
    // Must come before the year is stored below, which keeps the version as it stands after the
    // refresh.
    if (changed)
        ++watch.version;
    year = Watch::Year{!changed, watch.version};
}

} // namespace

PersonCalculationScope::PersonCalculationScope()
{
    // Only the outermost scope resets the count and the kept refreshes; a nested one goes on with
    // what is there.
    if (watch.depth++ == 0) {
        watch.skipped = 0;
        forget();
    }
}

PersonCalculationScope::~PersonCalculationScope()
{
    // What was kept ends with the outermost scope. The count stays readable until the next
    // outermost scope begins.
    if (--watch.depth == 0)
        forget();
}

int PersonCalculationScope::skipped()
{
    return watch.skipped;
}

void PersonCalculationScope::forget()
{
    // The null list makes the next watched refresh raise the version. The version itself is not
    // reset, and neither are the depth and the count of skipped refreshes.
    watch.list = nullptr;
    watch.years[0] = watch.years[1] = Watch::Year{};
}

void refreshPersonCalculation(CForm2Dlist& list, bool nextYear)
{
    // Its messages are shown: it is never left out, only kept.
    refreshKept(list, nextYear, false, [&] {
        if (nextYear) {
            CSBNY_1 page(&list, 910, 1);
            page.recalculate();
        } else {
            CSB_1 page(&list, 900, 1);
            page.recalculate();
        }
    });
}

CPersonReport::CPersonReport(CForm2Dlist* formList, int pageId, int instance, bool nextYear)
    : CVtForm(formList, pageId, instance), nextYear_(nextYear)
{
}

// Lets the writers name every source by its id in this year's forms; for this year the id passes
// through unchanged.
int CPersonReport::source(int thisYearId) const
{
    return nextYear_ ? taxmaps::nextYearField(thisYearId) : thisYearId;
}

bool CPersonReport::isBackLink(int fieldId) const
{
    // The first test takes the last three digits, the second compares form numbers: 981005220
    // gives 220 and 981, and page 981005 gives 981. The page part of the id is not compared, so
    // the link of any page of the same form is accepted.
    return fieldId % 1000 == BackLink && fieldId / 1000000 == getPageId() / 1000;
}

int CPersonReport::fieldAction(int fieldId, kit::Point point)
{
    // The base class handles the field first in every case; for the back link its result is then
    // replaced by 1.
    const int result = CVtForm::fieldAction(fieldId, point);
    if (!isBackLink(fieldId))
        return result;
    goToLinkedForm(formcmd::LinkLast, fieldId);
    return 1;
}

int CPersonReport::hasFieldAction(int fieldId)
{
    const int result = CVtForm::hasFieldAction(fieldId);
    return isBackLink(fieldId) ? 1 : result;
}

// The index is not used. Any field other than the back link is returned as it came, and no form is
// opened.
int CPersonReport::goToLinkedForm(int, int fieldId)
{
    // Zero means that no field was given, so the command's current target is asked.
    if (fieldId == 0)
        fieldId = commandTarget().fieldId;
    if (isBackLink(fieldId))
        return gotoField(source(930000001), kInstance);
    return fieldId;
}

// Must run before a writer reads any figure. False means that the data form is missing, and the
// writers then put zeros and empty texts in place of its figures.
bool CPersonReport::refreshCalculation()
{
    const int dataForm = nextYear_ ? 910 : kDataForm;
    const int resultForm = nextYear_ ? 932 : kResultForm;
    if (!formExists(dataForm, kInstance))
        return false;
    // Without its result page the calculation is not set up; the data form's figures stand.
    if (!formExists(resultForm, kInstance))
        return true;
    // Built with the result page's id, the refresh also puts the result form into the calculation's
    // series, which the data form's refresh does not: left out only when it is there already.
    const CFormInstance* result = formList_->findForm(resultForm, kInstance);
    // A missing result form or another series gives false here, which makes the refresh run even
    // if the kept one would make it redundant.
    const bool inSeries = result && result->series == series::Reports;
    // The temporary page is built over the same list, so what it calculates is stored in the forms
    // and remains after the page is gone. Form number times 1000 is the form's first page: 930000
    // or 932000.
    refreshKept(*formList_, nextYear_, inSeries, [&] {
        if (nextYear_) {
            CSBNY_1 page(formList_, resultForm * 1000, kInstance);
            page.recalculateQuiet();
        } else {
            CSB_1 page(formList_, resultForm * 1000, kInstance);
            page.recalculateQuiet();
        }
    });
    return true;
}

void CPersonReport::copyNumbers(std::span<const Copy> rows, bool sourceExists)
{
    // A missing source writes 0 instead of skipping the field, so figures from an earlier
    // recalculation do not remain.
    for (const Copy& c : rows)
        setFieldValue(own(c.fieldNo), sourceExists ? getFieldValue(source(c.sourceId), kInstance) : 0.0, kInstance);
}

void CPersonReport::writeIdentification()
{
    RWCString fields[10];
    enum { Nr, Name, Street, Post, Country, Municipality, Parish, Lkf, Civil, Church };
    // Next year takes the taxpayer from BAS when that form exists. Without it, next year uses the
    // same getters as this year.
    if (nextYear_ && formExists(form::BAS, kInstance)) {
        CBasFormData bas;
        readBasFormData(bas);
        fields[Nr] = bas.personOrgNr;
        fields[Name] = bas.name;
        fields[Street] = bas.street;
        fields[Post] = bas.postalAddress;
        fields[Country] = bas.country;
        fields[Municipality] = bas.municipality;
        fields[Parish] = bas.parish;
        fields[Lkf] = bas.lkfCode;
        // The order decides: single comes before estate, and a person who is neither is shown as
        // jointly taxed.
        fields[Civil] = bas.single != 0                              ? "Ensamstående"
                        : bas.estate != 0 || bas.olderEstate != 0 ? "Dödsbo"
                                                                    : "Sambeskattad";
        fields[Church] = bas.churchMember != 0 ? "JA" : "NEJ";
    } else {
        fields[Nr] = getPersonOrgNummer();
        fields[Name] = getNamn();
        fields[Street] = getGatuadress();
        fields[Post] = getPostadress();
        fields[Country] = getLand();
        fields[Municipality] = getKommun();
        fields[Parish] = getForsamling();
        fields[Lkf] = getLkfKod();
        fields[Civil] = isEnsamstaende() != 0      ? "Ensamstående"
                        : isDodsbo() != 0          ? "Dödsbo"
                        : isDodsboTidigare() != 0 ? (nextYear_ ? "Dödsbo 2003 eller tidigare" : "Dödsbo")
                                                   : "Sambeskattad";
        fields[Church] = getTillhorSvKyrkan() != 0 ? "JA" : "NEJ";
    }
    // Runs parallel to the enum above, so the two must keep the same order and length.
    // Municipality has index 5 and goes to field 10.
    const int numbers[10] = {1, 2, 3, 4, 5, 10, 11, 12, 13, 14};
    for (int i = 0; i < 10; ++i)
        setFieldText(own(numbers[i]), fields[i], kInstance);
}

void CPersonReport::writeSentences(bool dataExists)
{
    auto value = [&](int thisYearId) { return getFieldValue(source(thisYearId), kInstance); };
    // Clears all nine lines first, so that a sentence whose condition no longer holds disappears,
    // also when the data form is gone.
    for (int no = 146; no <= 154; ++no)
        setFieldText(own(no), "", kInstance);
    if (!dataExists)
        return;

    if (value(900000099) != 0) {
        const char* word = value(900005025) != 0 ? "kostnadsräntan" : "intäktsräntan";
        setFieldText(own(146), RWCString("Obs. att ") + word + " är preliminärt", kInstance);
        setFieldText(own(147), "beräknad - kan skilja sig från den slutliga.", kInstance);
    }
    if (value(900005088) != 0) {
        setFieldText(own(148), "Ackumulerad inkomst har sänkt din statliga", kInstance);
        setFieldText(own(149), "inkomstskatt med " + amountText(value(900005085)) + " kronor", kInstance);
    }

    // The credit for foreign tax: the first rule that holds gives the amount.
    const double municipalCredit = value(900000163), stateCredit = value(900000164);
    const double municipalTax = value(900000101), capitalTax = value(900005007);
    bool credited = true;
    double amount = 0;
    // A credit counts only against a tax above zero. With a municipal credit of 300, a state
    // credit of 200, a municipal tax of 5000 and a capital tax of 0, the first rule fails and the
    // second gives 300. The last rule is reached only when none of these holds, and it caps its
    // sum at a limit.
    if (municipalCredit > 0 && municipalTax > 0 && stateCredit > 0 && capitalTax > 0)
        amount = municipalCredit + stateCredit;
    else if (municipalCredit > 0 && municipalTax > 0)
        amount = municipalCredit;
    else if (stateCredit > 0 && capitalTax > 0)
        amount = stateCredit;
    else if (value(900005113) != 0 && value(900000081) != 0)
        amount = minValue(value(900000147) + value(900000080), value(900005111));
    else
        credited = false;
    // A rule may hold and still give zero, as the last one can; no sentence is written then.
    if (credited && amount > 0) {
        setFieldText(own(150), "Avräkning av utländsk skatt har sänkt din", kInstance);
        setFieldText(own(151), "skatt med " + amountText(amount) + " kronor", kInstance);
    }

    if (value(900005106) != 0) {
        setFieldText(own(152), "Begränsningsregeln har minskat din ", kInstance);
        setFieldText(own(153), "skatt med " + amountText(value(900005105)) + " kronor", kInstance);
        setFieldText(own(154), "", kInstance);
    }
}

void CPersonReport::writeSummary(const char* pageText)
{
    // Comes first because the helpers below read what this refresh has stored.
    const bool data = refreshCalculation();
    const bool resultPage = formExists(nextYear_ ? 932 : kResultForm, kInstance);
    // Reads as 0 without the data form, so the sums and conditions below need no check of their
    // own.
    auto value = [&](int thisYearId) { return data ? getFieldValue(source(thisYearId), kInstance) : 0.0; };
    // Texts are taken from the result page, which may be missing although the data form exists;
    // the text is then empty.
    auto resultText = [&](int thisYearId) {
        RWCString t;
        if (resultPage)
            getFieldText(t, source(thisYearId), kInstance);
        return t;
    };

    writeIdentification();

    static constexpr Copy kRates[] = {{20, 900000008}, {21, 900000105}, {22, 900000104}};
    copyNumbers(kRates, data);
    // Adds the page's own fields, so the rates must have been copied before this.
    setFieldValue(own(23), sumFields({own(20), own(21), own(22)}), kInstance);

    static constexpr Copy kFigures[] = {
        {50, 900000017},  {51, 900000018},  {52, 900000019},  {53, 900000020},  {54, 900005003},
        {55, 900005016},  {56, 900005072},  {57, 900000120},  {59, 900005002},  {60, 900005001},
        {61, 900000049},  {62, 900000050},  {63, 900000051},  {68, 900000009},  {102, 900005008},
        {103, 900005007}, {104, 900005033}, {105, 900005010}, {106, 900005011}, {107, 900005041},
        {108, 900005015}, {109, 900005013}, {110, 900005040}, {112, 900005012}, {115, 900005017},
        {116, 900005063}, {117, 900005018}, {118, 900000119}, {120, 900000032}, {121, 900000033},
        {122, 900000069}, {123, 900000057}, {124, 900000058}, {127, 900005020}, {128, 900005021},
        {130, 900005022}, {131, 900000062},
    };
    copyNumbers(kFigures, data);
    // The municipal tax counts only on a taxable earned income.
    setFieldValue(own(100), value(900005002) == 0 ? 0.0 : value(900000101), kInstance);
    setFieldValue(own(101), value(900000102) + value(900000103), kInstance);
    setFieldValue(own(111), 0, kInstance);
    // Adds the same five sources that the table above copies to fields 120-124, which field 125
    // totals from the page itself.
    setFieldValue(own(119),
                  value(900000032) + value(900000033) + value(900000069) + value(900000057) + value(900000058),
                  kInstance);
    setFieldValue(own(125), sumFields({own(120), own(121), own(122), own(123), own(124)}), kInstance);
    setFieldText(own(126), data ? resultText(930000030) : RWCString(), kInstance);
    setFieldText(own(129), data ? resultText(930000033) : RWCString(), kInstance);

    for (int line = 0; line < 3; ++line)
        setFieldText(own(141 + line), resultText(930000050 + line), kInstance);

    writeSentences(data);
    writeHeader(Header::Full, pageText);
}

// Follows the same order as the summary: refresh, copy, then the sums that read the copied fields
// back.
void CPersonReport::writeWealthAndReductions()
{
    const bool data = refreshCalculation();
    setFieldText(own(1), getPersonOrgNummer(), kInstance);
    setFieldText(own(2), getNamn(), kInstance);
    auto value = [&](int thisYearId) { return data ? getFieldValue(source(thisYearId), kInstance) : 0.0; };

    static constexpr Copy kWealth[] = {{10, 900000049}, {11, 900000050}, {12, 900000051}};
    copyNumbers(kWealth, data);
    // The total is taken from fields 10-12 of this page, filled just above.
    setFieldValue(own(15), sumFields({own(10), own(11), own(12)}), kInstance);
    static constexpr Copy kFigures[] = {
        {16, 900010011}, {17, 900005116}, {20, 900005093}, {21, 900005094}, {22, 900005095}, {25, 900005097},
        {26, 900005098}, {27, 900005099}, {29, 900005033}, {31, 900000052}, {32, 900000082}, {33, 900000054},
        {34, 900000055}, {35, 900000056}, {36, 900000073}, {37, 900000072}, {38, 900000171}, {39, 900005010},
        {41, 900000125}, {42, 900000128}, {49, 900005015}, {52, 900000083}, {53, 900005121}, {55, 900000120},
        {61, 900005070}, {62, 900005071}, {63, 900005068}, {65, 900000121}, {66, 900005065}, {69, 900005063},
        {57, 900000129}, {67, 900005120}, {58, 900000130}, {68, 900005122}, {78, 900000158}, {88, 900005069},
        {92, 900000167}, {54, 900000132}, {64, 900000160}, {812, 900000096}, {84, 900000070},
    };
    copyNumbers(kFigures, data);
    setFieldValue(own(51), value(900000126) + value(900000123), kInstance);
    setFieldValue(own(56), negativePart(value(900005001)), kInstance);
    // The storm-felled forest: the part of the amount above the larger of its floor and 200.
    setFieldValue(own(91), positivePart(value(900000165) - maxValue(value(900000166), 200.0)), kInstance);
    // Next year's calculation has no such figure.
    setFieldValue(own(90), nextYear_ ? 0.0 : value(900005075), kInstance);
    RWCString t;
    setFieldText(own(82), data ? getFieldText(t, source(900000112), kInstance) : RWCString(), kInstance);
    setFieldText(own(83), data ? getFieldText(t, source(900000113), kInstance) : RWCString(), kInstance);

    writeHeader(Header::Full, "Sida 2 av 3");
}

void CPersonReport::writeContributions()
{
    const bool data = refreshCalculation();
    setFieldText(own(1), getPersonOrgNummer(), kInstance);
    setFieldText(own(2), getNamn(), kInstance);

    static constexpr Copy kFigures[] = {
        {5, 900000018},  {6, 900000024},  {7, 900000071},  {10, 900000029}, {11, 900000030}, {12, 900000075},
        {13, 900000076}, {14, 900000028}, {20, 900005047}, {21, 900005051}, {22, 900010045}, {23, 900005053},
        {24, 900005048}, {25, 900005049}, {26, 900005050}, {30, 900005054}, {31, 900005058}, {32, 900005059},
        {33, 900005060}, {34, 900005055}, {35, 900005057}, {36, 900005056}, {37, 900005040}, {39, 900005046},
        {40, 900000019}, {41, 900000025}, {42, 900000026}, {43, 900000034}, {50, 900000035}, {51, 900000036},
        {52, 900005012}, {53, 900000061}, {54, 900000074}, {55, 900005013}, {60, 900000060}, {61, 900000095},
        {62, 900005011},
    };
    copyNumbers(kFigures, data);
    // Two figures less a third, all read back from the page, so this must follow the copy. Fields
    // of 100, 40 and 10 give 130.
    setFieldValue(own(9), sumFields({own(5), own(6)}) - getFieldValue(own(7), kInstance), kInstance);
    // Three figures less a fourth, in the same way: fields 40, 41 and 42 less field 43.
    setFieldValue(own(44), sumFields({own(40), own(41), own(42)}) - getFieldValue(own(43), kInstance), kInstance);

    // Without the data form the page has no figures to head: next year keeps only its logo.
    writeHeader(data ? Header::Full : nextYear_ ? Header::LogoOnly : Header::None, "Sida 3 av 3");
}

void writeReportHeader(CVtForm& page, ReportHeader parts, const char* pageText)
{
    const auto own = [&](int no) { return page.getPageId() * 1000 + no; };
    CSettings* settings = CUxForm::getSettings();
    // Without settings every part is emptied, whatever was asked for, because the pointer is
    // tested before each use.
    const bool full = parts == ReportHeader::Full && settings;
    page.setFieldText(own(header::Name), full ? settings->getTextNamn() : RWCString());
    page.setFieldText(own(header::Address), full ? settings->getTextAdress() : RWCString());
    page.setFieldText(own(header::PostalAddress), full ? settings->getTextPostAdress() : RWCString());
    page.setFieldText(own(header::Date), full ? getCurrentDateWithDashes() : RWCString());
    // Three cases: a header that is not full clears the time, the setting turned on writes the
    // current time, and the setting turned off leaves the field untouched.
    if (!full)
        page.setFieldText(own(header::Time), "");
    else if (settings->getInt("utskrift\\tidsAngivelse") != 0)
        page.setFieldText(own(header::Time), getCurrentTimeHHMM());
    page.setFieldText(own(header::PageText), full ? RWCString(pageText) : RWCString());
    // The logo is judged apart from the other parts, since LogoOnly keeps it while the rest is
    // emptied.
    const bool logo = parts != ReportHeader::None && settings;
    page.setFieldText(own(header::Logo), logo ? settings->getLogoFil() : RWCString());
}

void CPersonReport::writeHeader(Header parts, const char* pageText)
{
    writeReportHeader(*this, parts, pageText);
}

// The base class runs first and its result is what the caller gets; whether the writer found its
// source forms is not reported.
int CKUND_1::recalculate()
{
    const int result = CKUND::recalculate();
    writeSummary("Sida 1 av 1");
    return result;
}

int CKUNDNY_1::recalculate()
{
    const int result = CKUNDNY::recalculate();
    writeSummary("Sida 1 av 1");
    return result;
}

// The three pages of the report each ask for the calculation. Within a living scope, if page 1's
// refresh changes values and page 2's changes none, page 3 leaves its own out.
int CKOMPLETT_1::recalculate()
{
    const int result = CKOMPLETT::recalculate();
    writeSummary("Sida 1 av 3");
    return result;
}

int CKOMPLETT_2::recalculate()
{
    const int result = CKOMPLETT::recalculate();
    writeWealthAndReductions();
    return result;
}

int CKOMPLETT_3::recalculate()
{
    const int result = CKOMPLETT::recalculate();
    writeContributions();
    return result;
}

// Uses the same writer as this year's page; the year flag set by the CKOMPLETTNY constructor
// selects forms 910 and 932.
int CKOMPLETTNY_1::recalculate()
{
    const int result = CKOMPLETTNY::recalculate();
    writeSummary("Sida 1 av 3");
    return result;
}

int CKOMPLETTNY_2::recalculate()
{
    const int result = CKOMPLETTNY::recalculate();
    writeWealthAndReductions();
    return result;
}

// The one report page whose header can shrink to the logo alone, when next year's data form is
// missing.
int CKOMPLETTNY_3::recalculate()
{
    const int result = CKOMPLETTNY::recalculate();
    writeContributions();
    return result;
}
