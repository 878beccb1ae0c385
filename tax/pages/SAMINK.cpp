/*
 * Fills the four one-page summaries by reading other forms of the return and writing sums into the
 * page's own fields. Each recalculate runs its base class, silences absent fields, writes the head
 * and then returns early when the main form does not fit or the tax data form does not exist. The
 * summaries of INK1 to INK3 bring the tax calculation up to date on a temporary page before they
 * read its rows, and the figures pass between the two pages through fields of the forms. Rows read
 * before that step would show the previous calculation.
 */
#include "tax/pages/SAMINK.h"

#include "tax/pages/EntityTaxPage.h"
#include "tax/pages/SB.h"

#include <algorithm>

// A page without a form list counts as having no forms, so callers can ask without testing the
// list first.
bool CSummaryPage::exists(int formNo, int instance) const
{
    return getFormList() && getFormList()->findForm(formNo, instance) != nullptr;
}

void CSummaryPage::writeHead()
{
    setFieldText(own(1), getPersonOrgNummer());
    setFieldText(own(2), getNamn());
    setFieldText(own(3), getGatuadress());
    setFieldText(own(4), getPostadress());
    setFieldText(own(5), getKommun());
}

int summaryFormOf(int mainFormNo)
{
    switch (mainFormNo) {
    case form::INK1: return form::SAMINK1;
    case form::INK2: return form::SAMINK2;
    case form::INK4: return form::SAMINK4;
    case form::INK3: return form::SAMINK3;
    default: return 0;
    }
}

int CSAMINK1_1::recalculate()
{
    const int result = CSAMINK1::recalculate();
    // The guard lasts until the function returns, by whichever return, and then puts back the flag
    // it found, so a summary written during another recalculation does not end that state early.
    const QuietFields quiet(*this);
    writeHead();
    if (getMainFormNo() != form::INK1)
        return result;
    put(8, c(102000010, 102000011) + c(102000012, 102000013));
    // The first two amounts each lose their own threshold and stop at 0 before they are added, so
    // a small one cannot reduce the other: 9000 and 400 give 2000 + 0, not 1400.
    put(9, std::max(v1(102000014) - 7000, 0.0) + std::max(v1(102000018) - 1000, 0.0) + v(102000016) + v(102000017));
    put(12, c(102000022, 102000023) + c(102000020, 102000021));
    put(13, c(102000027, 102000028));
    put(17, v1(102000029));
    put(19, c(102000024, 102000025));
    // Reads back fields written just above, so it must stay below them. With 300000 in field 8,
    // 5000 in field 9 and 0 in the others it gives 295000; a negative total becomes 0.
    put(21, std::max(v(own(8)) + v(own(12)) + v(own(13)) + v(own(17)) + v(own(19)) - v(own(9)), 0.0));
    put(23, c(102000032, 102000033));
    put(25, c(102000040, 102000041) + v1(102000046) + c(102000044, 102000045) - c(102000054, 102000055));
    put(27, c(102000061, 102000062) + v1(102000013));
    put(29, c(102000070, 102000071) - c(102000074, 102000075));
    put(33, v(102005028) + v(102005034) - v(102005032) - v(102005037));
    put(35, v(102005029) - v(102005033));
    put(37, v(102005035) - v(102005038));
    put(39, v(102005041) + v(102005042));
    put(41, v1(102005059));
    if (exists(form::N6))
        put(43, v1(185000088));
    double business = 0;
    for (int no : {150005051, 150005052, 150005053, 150005054, 150005055, 150005056})
        business += sumFieldOverInstances(no);
    business += sumFieldOverInstances(155000965);
    for (int no : {196010043, 196010047, 196010070, 196010060, 196010061, 196010062})
        business += sumFieldOverInstances(no);
    put(45, business);
    put(47, v1(102005108));
    put(49, v1(102005110) - v1(102005111));

    // Building a CSB_1 creates the data form when it is missing, so without this test a mere
    // summary would add a tax calculation to a return that has none.
    if (!exists(form::SBCU))
        return result;
    {
        CSB_1 calculation(getFormList(), 930000, 1);
        calculation.recalculateQuiet();
    }
    putWhenPositive(31, v1(900005010), v1(900005010));
    // The test looks at 5019 alone, while the value adds 5023: 800 and 500 give 1300, but 0 and
    // 500 give 0.
    putWhenPositive(51, v1(900005019), v1(900005019) + v1(900005023));
    putWhenPositive(53, v1(900005018), v1(900005018));
    putWhenPositive(55, v1(900005020), v1(900005020));
    return result;
}

int CSAMINK2_1::recalculate()
{
    const int result = CSAMINK2::recalculate();
    const QuietFields quiet(*this);
    writeHead();
    if (getMainFormNo() != form::INK2)
        return result;
    put(8, v1(135005002) - v1(135005003));
    // The inner bracket is subtracted as a group: 900 added against 300 and 200 gives 400.
    put(9, v(135005013) + v(135005004) + v(135005010) + v(135005011) + v(135005014) -
               (v(135005070) + v(135005005) + v(135005007) + v(135005009)));
    put(12, v(135005017) + v(135005099) + v(135005018) - v(135005098));
    put(13, v1(135005060) + v1(135005023) - v1(135005025));
    put(17, v(135005029) + v(135005027) - (v(135005026) + v(135005031)));
    put(19, v1(135005032) - v1(135005037));
    put(23, v1(135005039));
    put(25, v1(135005041));
    put(27, v1(135005053));
    put(29, v1(135005048) - v1(135005049));
    put(33, v1(135005042) - v1(135005043));
    put(37, v1(135000021));
    put(39, v1(135000023));
    put(41, v1(135000024));
    put(43, v1(135000027) - v1(135000028));

    if (!exists(form::BSCU))
        return result;
    {
        CBS_1 calculation(getFormList(), 934000, 1);
        calculation.recalculateQuiet();
    }
    putWhenPositive(35, v1(905005010), v1(905005010));
    putWhenPositive(45, v1(905005019), v1(905005019) + v1(905000016) + v1(905000017));
    putWhenPositive(47, v1(905005018), v1(905005018));
    putWhenPositive(49, v1(905005020), v1(905005020));
    return result;
}

int CSAMINK3_1::recalculate()
{
    const int result = CSAMINK3::recalculate();
    const QuietFields quiet(*this);
    writeHead();
    // The head is already written here, so the page of a return of another kind still shows whose
    // it is.
    if (getMainFormNo() != form::INK3)
        return result;
    put(8, v1(190005032) - v1(190005034));
    put(9, v1(190005033) - v1(190005035));
    put(12, v(190005041) + v(190005042) + v(190005043) + v(190005044) + v(190005045) + v(190005046));
    put(17, v1(190000036));
    put(19, v1(190000037));
    put(21, v1(190000039));
    put(23, v1(190000041) - v1(190000042));

    if (!exists(form::SSCU))
        return result;
    {
        CSS_1 calculation(getFormList(), 938000, 1);
        calculation.recalculateQuiet();
    }
    // The temporary page is gone by now; what it left in the forms is read here.
    putWhenPositive(13, v1(920005010), v1(920005010));
    putWhenPositive(25, v1(920005019), v1(920005019) + v1(938000016) + v1(938000017));
    putWhenPositive(27, v1(920005018), v1(920005018));
    putWhenPositive(29, v1(920005020), v1(920005020));
    return result;
}

int CSAMINK4_1::recalculate()
{
    const int result = CSAMINK4::recalculate();
    const QuietFields quiet(*this);
    writeHead();
    if (!exists(form::INK4))
        return result;
    put(8, v1(140005002) - v1(140005003));
    put(9, v(140005005) + v(140005004) + v(140005007) + v(140005016) - (v(140005006) + v(140005008) + v(140005010)));
    put(12, v1(140005025) + v1(140005026));
    put(13, v(140005028) + v(140005029) - (v(140005027) + v(140005030)));
    put(17, v1(140005031) - v1(140005035));
    put(19, v1(140005033));
    put(21, v1(140005037));
    put(23, v(140005040));
    put(27, v1(140005043) + v1(140005044));
    put(33, v1(140000110));
    put(35, v1(140000111));
    put(37, v1(140000112));
    if (!exists(form::SHCU))
        return result;
    // These rows are copied without a test for a positive value, so a negative amount on SHCU
    // passes through.
    put(31, v1(370000026));
    put(39, v1(370000034) + v1(370000032) + v1(370000036));
    put(41, v1(370000044));
    put(43, v1(370000040));
    return result;
}
