/*
 * Fills the two plain-paper pages from INK1. Each recalculate runs the base class, looks up the
 * first INK1 and leaves the page as it is when there is none; otherwise it hands lists of field
 * numbers to the copy helpers. These build the source id from INK1's page and the target id from
 * this page with the same number. Capital gain and loss need a further step after their copy,
 * because a mark on INK1 can turn them into explicit zeros.
 */
#include "returnforms/main/INK1Plain.h"

#include "returnforms/main/INK1.h"

namespace {
bool instanceHolds(const CForm2Dlist* list, int formNo, int instance, int pageId, int fieldNo)
{
    // Each level is looked up only when the one above it exists, so a missing form, page or field
    // gives false.
    const CFormInstance* f = list->findForm(formNo, instance);
    const CPageValues* p = f ? f->findPage(pageId) : nullptr;
    return p && p->findField(fieldNo);
}
} // namespace

bool C1MAN::holds(int fieldNo) const
{
    // The form number is the page id without its last three digits: 103005 / 1000 gives 103.
    return instanceHolds(getFormList(), getPageId() / 1000, getInstance(), getPageId(), fieldNo);
}

bool C1MAN::ink1Holds(int instance, int ink1Page, int fieldNo) const
{
    return instanceHolds(getFormList(), ink1::FormNo, instance, ink1Page, fieldNo);
}

bool C1MAN::bothHold(int instance, int ink1Page, int fieldNo) const
{
    return ink1Holds(instance, ink1Page, fieldNo) && holds(fieldNo);
}

void C1MAN::copyTexts(int source, int ink1Page, std::initializer_list<int> fieldNos)
{
    RWCString text;
    for (int no : fieldNos)
        if (bothHold(source, ink1Page, no))
            setFieldText(own(no), getFieldText(text, ink1Page * 1000 + no, source));
}

void C1MAN::copyAmounts(int source, int ink1Page, std::initializer_list<int> fieldNos)
{
    for (int no : fieldNos)
        if (bothHold(source, ink1Page, no))
            setFieldValue(own(no), getFieldValue(ink1Page * 1000 + no, source));
}

void C1MAN::copyCorrected(int source, int ink1Page, std::initializer_list<Pair> pairs)
{
    // The base field has to exist only on INK1, since the result goes to the own number. A skipped
    // pair leaves the target's value as it was.
    for (const Pair& p : pairs)
        if (ink1Holds(source, ink1Page, p.base) && bothHold(source, ink1Page, p.own))
            setFieldValue(own(p.own), getCorrectedValue(ink1Page * 1000 + p.base, ink1Page * 1000 + p.own, source));
}

int C1MAN_1::recalculate()
{
    const int result = C1MAN::recalculate();
    const int s = firstInstance(ink1::FormNo);
    if (!s)
        return result;
    constexpr int page = ink1::Page1;
    copyTexts(s, page, {4, 6, 7, 8, 9, 60, 200});
    copyCorrected(s, page, {{10, 11}, {12, 13}, {20, 21}, {22, 23}, {24, 25}, {27, 28}});
    copyAmounts(s, page, {29, 14, 16, 17, 18});
    copyCorrected(s, page, {{32, 33}, {40, 41}});
    copyAmounts(s, page, {46});
    copyCorrected(s, page, {{50, 51}});
    copyAmounts(s, page, {56});
    copyCapitalGainAndLoss(s);
    // The base of 063 is the 15 % yield-tax base 091, not 062.
    copyCorrected(s, page, {{61, 62}, {91, 63}, {70, 71}, {74, 75}, {80, 81}, {83, 84}, {89, 90}});
    copyTexts(s, page, {98, 99, 100, 101, 102, 103, 104, 105, 106});
    return result;
}

void C1MAN_1::copyCapitalGainAndLoss(int source)
{
    constexpr Pair gain{44, 45}, loss{54, 55};
    // Cleared first because copyCorrected passes over a pair that INK1 lacks, which would leave an
    // earlier amount standing.
    for (const Pair& p : {gain, loss})
        if (holds(p.own))
            setFieldValue(own(p.own), 0);
    copyCorrected(source, ink1::Page1, {gain, loss});

    // The mark follows the INK1 of this page's own instance number.
    const int marked = getInstance();
    const bool notValid = ink1Holds(marked, ink1::Page1, 47) && isXSet(ink1::p1(47), marked);
    for (const Pair& p : {gain, loss}) {
        if (!holds(p.own))
            continue;
        // Comes after the copy because it replaces the copied amount. Only a pair with a
        // pre-printed amount other than 0 becomes an explicit 0; otherwise the flag is removed, so
        // it does not outlast the mark.
        if (notValid && ink1Holds(marked, ink1::Page1, p.base) && getFieldValue(ink1::p1(p.base), marked) != 0) {
            setFieldValue(own(p.own), 0);
            setExplicitZero(own(p.own), 1);
        } else {
            setExplicitZero(own(p.own), 0);
        }
    }
}

int C1MAN_2::recalculate()
{
    const int result = C1MAN::recalculate();
    const int s = firstInstance(ink1::FormNo);
    if (!s)
        return result;
    constexpr int page = ink1::Page2;
    copyTexts(s, page, {6});
    copyAmounts(s, page, {28, 29, 32, 33, 34, 35, 37, 38, 39, 40, 41, 42, 43, 58, 59, 70, 71, 80, 108, 107, 110, 111});
    copyCorrected(s, page, {{120, 121}, {123, 124}, {129, 130}, {132, 133}, {134, 135}});
    copyTexts(s, page, {140, 141, 142, 143, 144, 145, 150, 151, 155});
    return result;
}
