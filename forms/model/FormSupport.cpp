#include "forms/model/FormSupport.h"

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "forms/model/Catalogue.h"
#include "forms/model/Identifiers.h"
#include "forms/model/MainWindowIface.h"
#include "forms/model/NavigationTree.h"
#include "core/ShownNames.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <iterator>
#include <vector>

namespace {

std::atomic<std::uint64_t> walkVisits{0};

void countVisits(std::size_t n) { walkVisits.fetch_add(n, std::memory_order_relaxed); }

} // namespace

std::uint64_t seriesWalkVisits() { return walkVisits.load(std::memory_order_relaxed); }

std::vector<CFormInstance*> seriesInAttachmentOrder(const CForm2Dlist& list, int series)
{
    return list.seriesInWalkOrder(series);
}

std::vector<int> instanceNumbersInOrder(const CForm2Dlist& list, int formNo)
{
    return list.instanceNumbersInWalkOrder(formNo);
}

CFormInstance* findMainInstance(const CForm2Dlist& list, int series)
{
    // The usual return: the main form is the first of its number in the list, and no main form has
    // a lower number. Two passes find it; anything else takes the whole walk.
    CFormInstance* best = nullptr;
    bool hasZero = false;
    std::size_t visited = 0;
    for (CFormInstance* f : list.instances) {
        ++visited;
        if (f->series != series)
            continue;
        if (f->attachmentNo == 0)
            hasZero = true;
        else if (isSeriesMainForm(f->formNo, series) && (!best || f->attachmentNo < best->attachmentNo))
            best = f;
    }
    if (!best) {
        countVisits(visited);
        return nullptr;
    }
    CFormInstance* firstOfNumber = nullptr;
    for (CFormInstance* f : list.instances) {
        ++visited;
        if (f->series == series && f->attachmentNo == best->attachmentNo) {
            firstOfNumber = f;
            break;
        }
    }
    countVisits(visited);
    if (firstOfNumber == best)
        return hasZero && best->attachmentNo > 0 ? nullptr : best;
    for (CFormInstance* f : seriesInAttachmentOrder(list, series))
        if (isSeriesMainForm(f->formNo, series))
            return f;
    return nullptr;
}

int findMainForm(const CForm2Dlist& list, int series)
{
    const CFormInstance* f = findMainInstance(list, series);
    return f ? f->formNo : 0;
}

namespace {

int pageNumberAmong(const std::vector<int>& ids, int pageId)
{
    return 1 + static_cast<int>(std::count_if(ids.begin(), ids.end(), [&](int id) { return id < pageId; }));
}

} // namespace

int pageIdToPageNumber(int pageId)
{
    return pageNumberAmong(findDefinitionPageIds(pageIdToFormNo(pageId)), pageId);
}

int pageNumberToPageId(int formNo, int pageNumber)
{
    if (formNo == 0)
        return 0;
    const std::vector<int> ids = findDefinitionPageIds(formNo);
    for (int id : ids)
        if (pageNumberAmong(ids, id) == pageNumber)
            return id;
    return 0;
}

RWCString formInstanceLabel(int formNo, int instance, int pageId)
{
    RWCString label;
    if (instance > 1)
        label = "Nr" + intToString(instance) + "-";
    label += formNoToCode(formNo);
    if (pageId > 0)
        label += "-" + intToString(pageIdToPageNumber(pageId));
    return label;
}

namespace {

bool isDigitAt(const RWCString& s, std::size_t i)
{
    return i < s.length() && std::isdigit(static_cast<unsigned char>(s[i]));
}

// Characters from i up to the next "-" or the end; i is left on the "-" (or the end).
RWCString collectPart(const RWCString& s, std::size_t& i)
{
    const std::size_t start = i;
    while (i < s.length() && s[i] != '-')
        ++i;
    return s(start, i - start);
}

} // namespace

int parseFormLabel(const RWCString& label, int& formNo, int& instance, int& pageId, int& fieldNo)
{
    formNo = 0;
    instance = 1;
    pageId = 0;
    fieldNo = 0;
    const RWCString s = toUpperSwedish(label);
    std::size_t i = 0;

    if (s.length() >= 2 && s[0] == 'N' && s[1] == 'R') {
        i = 2;
        instance = stringToLong(collectPart(s, i));
        if (i < s.length())
            ++i; // the "-"
    }

    const std::size_t codeStart = i;
    while (i < s.length() && !(s[i] == '-' && isDigitAt(s, i + 1)))
        ++i;
    formNo = stringToFormNo(s(codeStart, i - codeStart));

    if (i < s.length())
        ++i;
    RWCString pagePart = collectPart(s, i);
    if (pagePart.isNull())
        pagePart = "1";
    pageId = pageNumberToPageId(formNo, stringToLong(pagePart));

    if (i < s.length())
        ++i;
    fieldNo = stringToLong(collectPart(s, i));

    return pageId != 0 && (instance < 2 || allowsSeveralInstances(formNo)) ? 1 : 0;
}

int parseFormLabelWithPage(const RWCString& label, int& formNo, int& instance, int& pageId, int& pageGiven)
{
    const RWCString s = toUpperSwedish(label);
    if (s.length() >= 2 && s[0] == 'N' && s[1] == 'R')
        pageGiven = s.occurrencesOf('-') >= 2 ? 1 : 0;
    else if (s.length() >= 2)
        pageGiven = s.occurrencesOf('-') >= 1 ? 1 : 0;
    else
        pageGiven = 0;
    int fieldNo = 0;
    return parseFormLabel(label, formNo, instance, pageId, fieldNo);
}

int parseFormLabelRange(const RWCString& text, int& formNo, int& instance, int& firstPageId, int& lastPageId,
                        int& pageGiven)
{
    std::size_t dots = RW_NPOS;
    for (std::size_t at = text.index(".."); at != RW_NPOS; at = text.index("..", at + 1))
        if (at > 0)
            dots = at;
    if (dots == RW_NPOS) {
        const int ok = parseFormLabelWithPage(text, formNo, instance, firstPageId, pageGiven);
        lastPageId = firstPageId;
        return ok;
    }
    if (!parseFormLabelWithPage(text(0, dots), formNo, instance, firstPageId, pageGiven))
        return 0;
    return parseFormLabelWithPage(text(dots + 2), formNo, instance, lastPageId, pageGiven);
}

int isFormAllowed(const CForm2Dlist& list, int formNo)
{
    if (formNo >= 1000)
        return 0;
    const int mainForm = findMainForm(list, formNoToSeries(1, formNo));
    if (isFormAlwaysAllowed(formNo, mainForm))
        return 1;
    const RWCString mainCode = formInstanceLabel(mainForm, 0, 0);
    if (mainCode.isNull())
        return 1;
    CNavigationTree tree;
    const NavigationReadResult read = tree.load(CNavigationTree::treeFileName(getProgramFolder(), mainCode));
    if (!read.ok())
        if (MainWindowIface* w = applicationMainWindow())
            w->messageBox(read.message(), getProgramCaption(), kit::mb::Ok | kit::mb::IconInformation);
    return tree.containsText(formNoToCode(formNo)) ? 1 : 0;
}

int isAnyFormInPrintSelection(const CForm2Dlist& list, int selectionFlag)
{
    const int s = series::Taxeringsblanketter;
    for (int n = list.firstAttachmentNumber(s); n != 0; n = list.nextAttachmentNumber(n, s)) {
        const CFormInstance* f = list.findByAttachmentNumber(n);
        if (f && isFormInPrintSelection(selectionFlag, f->formNo))
            return 1;
    }
    return 0;
}

int isAtMost100(double x)
{
    return x <= 100.0 ? 1 : 0;
}

// ---- reference tables ----

namespace {

struct YearFactor {
    int year;
    double factor;
};

constexpr YearFactor kTable1[] = {
    {1960, 7.48}, {1961, 7.29}, {1962, 6.99}, {1963, 6.79}, {1964, 6.57}, {1965, 6.26}, {1966, 5.89},
    {1967, 5.64}, {1968, 5.53}, {1969, 5.38}, {1970, 5.04}, {1971, 4.68}, {1972, 4.42}, {1973, 4.14},
    {1974, 3.76}, {1975, 3.43}, {1976, 3.11}, {1977, 2.79}, {1978, 2.54}, {1979, 2.37}, {1980, 2.08},
    {1981, 1.86}, {1982, 1.71}, {1983, 1.57}, {1984, 1.45}, {1985, 1.35}, {1986, 1.30}, {1987, 1.25},
    {1988, 1.18}, {1989, 1.11}, {1990, 1.00},
};

constexpr YearFactor kTable2[] = {
    {1952, 4.50}, {1953, 4.43}, {1954, 4.40}, {1955, 4.26}, {1956, 4.08}, {1957, 3.91}, {1958, 3.73},
    {1959, 3.71}, {1960, 3.57}, {1961, 3.48}, {1962, 3.34}, {1963, 3.24}, {1964, 3.13}, {1965, 2.98},
    {1966, 2.81}, {1967, 2.69}, {1968, 2.64}, {1969, 2.57}, {1970, 2.40}, {1971, 2.23}, {1972, 2.11},
    {1973, 1.98}, {1974, 1.79}, {1975, 1.63}, {1976, 1.48}, {1977, 1.33}, {1978, 1.21}, {1979, 1.13},
    {1980, 1.18}, {1981, 1.11}, {1982, 1.00}, {1983, 1.00}, {1984, 1.00}, {1985, 1.00}, {1986, 1.00},
    {1987, 1.00}, {1988, 1.00}, {1989, 1.00}, {1990, 1.00},
};

// Table 3 is table 1 from 1970 to 1989.
constexpr YearFactor kTable4[] = {
    {1975, 1.57}, {1976, 1.45}, {1977, 1.35}, {1978, 1.30}, {1979, 1.25}, {1980, 1.18}, {1981, 1.11},
};

double factorIn(const YearFactor* begin, const YearFactor* end, int year)
{
    if (year < begin->year)
        return begin->factor;
    for (const YearFactor* f = begin; f != end; ++f)
        if (f->year == year)
            return f->factor;
    return 1.0;
}

} // namespace

double conversionFactorByYear(int table, int year)
{
    switch (table) {
    case 1:
        return factorIn(std::begin(kTable1), std::end(kTable1), year);
    case 2:
        return factorIn(std::begin(kTable2), std::end(kTable2), year);
    case 3:
        // 1970 is entry 10 of table 1, 1989 entry 29.
        return factorIn(std::begin(kTable1) + 10, std::begin(kTable1) + 30, year);
    case 4:
        return factorIn(std::begin(kTable4), std::end(kTable4), year);
    default:
        return 1.0;
    }
}

namespace {

// Columns 1 to 6 persons, then "more than 6".
double byPersons(const double (&amounts)[7], int persons)
{
    if (persons <= 0)
        return 0.0;
    return amounts[std::min(persons, 7) - 1];
}

} // namespace

double householdAmountA(int persons)
{
    static const double a[7] = {110, 140, 230, 250, 300, 350, 390};
    return byPersons(a, persons);
}

double householdAmountB(int persons)
{
    static const double a[7] = {400, 490, 610, 680, 830, 930, 1010};
    return byPersons(a, persons);
}

double householdAmountC(int persons)
{
    static const double a[7] = {670, 750, 840, 900, 940, 1000, 1050};
    return byPersons(a, persons);
}

double householdAmountD(int persons, int kind)
{
    static const double kinds[3][7] = {
        {140, 150, 150, 160, 170, 190, 200},
        {90, 100, 110, 110, 120, 130, 140},
        {80, 80, 80, 90, 90, 100, 100},
    };
    if (kind < 1 || kind > 3)
        return 0.0;
    return byPersons(kinds[kind - 1], persons);
}

namespace {

// One cell of a person table: one amount for any category, or two amounts keyed on two letters.
struct PersonCell {
    double amount;     // the single amount, or the amount of the first letter
    char letterA = 0;  // 0: one amount for any non-empty category
    char letterB = 0;
    double amountB = 0;
};

// Age groups: 0, 1-2, 3, 4-6, 7-10, 11-14, 15-18, 19-30, 31-60, 61 and over.
int ageGroup(int age)
{
    static const int upper[] = {0, 2, 3, 6, 10, 14, 18, 30, 60};
    for (int g = 0; g < 9; ++g)
        if (age <= upper[g])
            return g;
    return 9;
}

double personAmount(const PersonCell (&table)[10], int age, const RWCString& category)
{
    if (age < 0 || category.isNull())
        return 0.0;
    const PersonCell& cell = table[ageGroup(age)];
    if (cell.letterA == 0)
        return cell.amount;
    const char c = category[0];
    if (c == cell.letterA)
        return cell.amount;
    if (c == cell.letterB)
        return cell.amountB;
    return 0.0;
}

} // namespace

double personAmountA(int age, const RWCString& category)
{
    static const PersonCell t[10] = {
        {610}, {670}, {670}, {900}, {1080},
        {1120, 'F', 'P', 1260}, {1190, 'F', 'P', 1490},
        {1140, 'K', 'M', 1490}, {1130, 'K', 'M', 1440}, {1040, 'K', 'M', 1220},
    };
    return personAmount(t, age, category);
}

double personAmountB(int age, const RWCString& category)
{
    static const PersonCell t[10] = {
        {460}, {510}, {510}, {680}, {830},
        {860, 'F', 'P', 960}, {920, 'F', 'P', 1130},
        {880, 'K', 'M', 1130}, {870, 'K', 'M', 1100}, {800, 'K', 'M', 930},
    };
    return personAmount(t, age, category);
}

double personAmountC(int age, const RWCString& category)
{
    static const PersonCell t[10] = {
        {280}, {370}, {370}, {410}, {440}, {470, 'K', 'M', 460}, {490}, {490}, {490}, {490},
    };
    // At 11 to 14 the household rows' letters of a girl and a boy count as K and M.
    if (!category.isNull() && (category[0] == 'F' || category[0] == 'P'))
        return personAmount(t, age, category[0] == 'F' ? RWCString("K") : RWCString("M"));
    return personAmount(t, age, category);
}

double personAmountD(int age, const RWCString& category)
{
    static const PersonCell t[10] = {
        {40}, {130}, {130}, {230}, {330}, {390}, {390}, {360}, {360}, {360},
    };
    return personAmount(t, age, category);
}

double personAmountE(int age, const RWCString& category)
{
    static const PersonCell t[10] = {
        {480}, {430}, {120}, {80}, {90},
        {170, 'F', 'P', 130}, {220, 'F', 'P', 170},
        {280, 'K', 'M', 240}, {250, 'K', 'M', 240}, {250, 'K', 'M', 240},
    };
    return personAmount(t, age, category);
}
