/*
 * Loads the partner's saved return into a temporary form list and copies its figures onto this
 * page. Recalculation goes through fillFromPartner, which makes all its checks before its first
 * write; if one fails, clearPartnerFields empties the page instead. The field tables serve both
 * paths, so a field added to the filling must also be reachable by the emptying. The back link is
 * handled apart from this, by the three action methods of the base class.
 */
#include "tax/pages/SBSAMBO.h"

#include "core/AmountMath.h"
#include "forms/model/FormLists.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/LinkedTaxpayer.h"
#include "tax/pages/PersonReports.h"

#include <cstdint>

namespace {

using sbsambo::field;

constexpr int kBackLink = 220;
constexpr int kPartnerInstance = 1;

// The partner's data form SBCU, field n.
constexpr int d(int n) { return 900000000 + n; }

// fieldNo is a number within this page, source a full field id in the partner's return: {50,
// d(17)} copies 900000017 to 320000050.
struct Copy {
    int fieldNo;
    int source;
};
// Number fields copied as they stand from the partner's data form.
constexpr Copy kNumbers[] = {
    {50, d(17)},    {51, d(18)},    {52, d(19)},    {53, d(20)},    {54, d(5003)},  {55, d(5016)},
    {56, d(5072)},  {57, d(120)},   {59, d(5002)},  {60, d(5001)},  {61, d(49)},    {62, d(50)},
    {63, d(51)},    {68, d(9)},     {100, d(101)},  {102, d(5008)}, {103, d(5007)}, {105, d(5010)},
    {106, d(5011)}, {107, d(5041)}, {108, d(5015)}, {109, d(5013)}, {110, d(5040)}, {112, d(5012)},
    {115, d(5017)}, {116, d(5063)}, {117, d(5018)}, {120, d(32)},   {121, d(33)},   {122, d(69)},
    {123, d(57)},   {124, d(58)},   {127, d(5020)}, {128, d(5021)}, {130, d(5022)}, {131, d(62)},
};
// Text fields copied from the partner's result page SB.
constexpr Copy kResultTexts[] = {{126, 930000030}, {129, 930000033}, {141, 930000050}, {142, 930000051}, {143, 930000052}};

// Every field the partner's return fills, for emptying.
constexpr int kTexts[] = {1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 126, 129, 141, 142, 143};
// Fields that fillFromPartner works out instead of copying. One that is missing here would keep
// its old figure when the partner's return can't be read.
constexpr int kComputed[] = {20, 21, 22, 23, 101, 104, 111, 119, 125};

} // namespace

int CSBSAMBO::fieldAction(int fieldId, kit::Point point)
{
    const int result = CVtForm::fieldAction(fieldId, point);
    if (fieldId != field(kBackLink))
        return result;
    goToLinkedForm(formcmd::LinkLast, fieldId);
    return 1;
}

int CSBSAMBO::hasFieldAction(int fieldId)
{
    const int result = CVtForm::hasFieldAction(fieldId);
    return fieldId == field(kBackLink) ? 1 : result;
}

// The index is ignored, so the link is chosen by field id alone. An id of 0 means that the caller
// named no field, and the command target's field is used.
int CSBSAMBO::goToLinkedForm(int, int fieldId)
{
    if (fieldId == 0)
        fieldId = commandTarget().fieldId;
    if (fieldId == field(kBackLink))
        return gotoField(930000001, 1);
    return fieldId;
}

// The report header is written only after a successful fill; the emptying leaves it as it was.
int CSBSAMBO_1::recalculate()
{
    const int result = CSBSAMBO::recalculate();
    if (fillFromPartner())
        writeReportHeader(*this, ReportHeader::Full, "Sida 1 av 1");
    else
        clearPartnerFields();
    return result;
}

void CSBSAMBO_1::clearPartnerFields()
{
    for (int no : kTexts)
        setFieldText(field(no), "");
    for (int no : kComputed)
        setFieldValue(field(no), 0);
    for (const Copy& c : kNumbers)
        setFieldValue(field(c.fieldNo), 0);
}

// Nothing is written to the page before the last check has passed, so a false result leaves the
// old figures in place and the caller has to clear them.
bool CSBSAMBO_1::fillFromPartner()
{
    if (getMainFormNo() != form::INK1)
        return false;
    RWCString path;
    getFieldText(path, sbsambo::PartnerFileLink, 1);
    if (path.isNull())
        return false;
    CForm2Dlist list;
    std::int32_t version = 0;
    if (!readReturnFile(path, list, version, 1) || version != sbsambo::PartnerVersion)
        return false;
    if (!list.findForm(form::SBCU, kPartnerInstance))
        return false;
    LinkedTaxpayer partner;
    // The reader is a replaceable hook and may be unset, so it is tested before it is called.
    if (!linkedTaxpayerReader() || !linkedTaxpayerReader()(path, partner))
        return false;

    // Reads go through source to the partner's list, while the unqualified setters write to this
    // page. The list is local, so every value must be copied before the method returns.
    CVtForm source(&list, 0, 0);
    // A partner's return of an older layout reads its missing fields as 0 or empty, without a box.
    source.setRecalculating(1);
    const auto v = [&](int id) { return source.getFieldValue(id, kPartnerInstance); };
    setFieldText(field(1), partner.personalNo);
    setFieldText(field(2), partner.namn);
    setFieldText(field(3), partner.gatuadress);
    setFieldText(field(4), partner.postnummer);
    setFieldText(field(5), partner.postort);
    setFieldText(field(10), partner.kommun);
    setFieldText(field(11), partner.forsamling);
    setFieldText(field(12), partner.lkfKod);
    setFieldValue(field(20), partner.kommunalskatt);
    setFieldValue(field(21), partner.kyrkoavgift);
    setFieldValue(field(22), partner.begravningsavgift);
    // Adds up the three rates just written to this page, so it has to follow them.
    setFieldValue(field(23), sumFields({field(20), field(21), field(22)}));
    // The first marked box wins: with both 14 and 15 set the text is "Ensamstående". With none of
    // the three set it falls through to "Sambeskattad".
    const char* civil = v(d(14)) != 0   ? "Ensamstående"
                        : v(d(15)) != 0 ? "Dödsbo"
                        : v(d(92)) != 0 ? "Dödsbo 2002 eller tidigare"
                                        : "Sambeskattad";
    setFieldText(field(13), civil);
    setFieldText(field(14), v(d(16)) != 0 ? "JA" : "NEJ");

    for (const Copy& c : kNumbers)
        setFieldValue(field(c.fieldNo), v(c.source));
    setFieldValue(field(101), v(d(102)) + v(d(103)));
    // A non-zero 5106 selects 5033 as it stands; otherwise 5089 is used with a negative amount
    // shown as 0, so -300 gives 0.
    setFieldValue(field(104), v(d(5106)) != 0 ? v(d(5033)) : positivePart(v(d(5089))));
    setFieldValue(field(111), 0);
    setFieldValue(field(119), v(d(33)) + v(d(32)) + v(d(69)) + v(d(57)) + v(d(58)));
    // Reads 120-124 back from this page, so the copying loop above must have run first.
    setFieldValue(field(125), sumFields({field(120), field(121), field(122), field(123), field(124)}));
    // A partner's return without its result page has no words to show.
    const bool result = list.findForm(930, kPartnerInstance) != nullptr;
    for (const Copy& c : kResultTexts) {
        RWCString text;
        if (result)
            source.getFieldText(text, c.source, kPartnerInstance);
        // Written even when the text is empty, so that words from an earlier partner file don't
        // remain.
        setFieldText(field(c.fieldNo), text);
    }
    return true;
}
