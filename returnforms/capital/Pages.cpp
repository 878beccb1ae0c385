/*
 * Lists the pages of the capital forms with the function that builds each page's object, and hands
 * the list out as one table. Page ids rise in steps of five within a form, so K8, form 198, has
 * 198000, 198005 and 198010. The same ids stand in front of the field numbers in field ids: field
 * 7 on K8's first page is 198000007. An id here must therefore agree with the page constants of
 * the form's own header, or the object built for a page would test its fields against another
 * page.
 */
#include "returnforms/capital/Pages.h"

#include "returnforms/capital/BAA.h"
#include "returnforms/capital/BAR.h"
#include "returnforms/capital/BAT.h"
#include "returnforms/capital/K1.h"
#include "returnforms/capital/K10.h"
#include "returnforms/capital/K10A.h"
#include "returnforms/capital/K11.h"
#include "returnforms/capital/K12.h"
#include "returnforms/capital/K15.h"
#include "returnforms/capital/K2.h"
#include "returnforms/capital/K3.h"
#include "returnforms/capital/K4.h"
#include "returnforms/capital/K4C.h"
#include "returnforms/capital/K4G.h"
#include "returnforms/capital/K5.h"
#include "returnforms/capital/K7.h"
#include "returnforms/capital/K8K9.h"

namespace {

// Ascending page ids. A form's class lands by naming its builder in the form's rows.
constexpr PageRow kPages[] = {
    {110000, "CK3_1", makePage<CK3_1>},
    {115000, "CK7_1", makePage<CK7_1>},
    {115005, "CK7_2", makePage<CK7_2>},
    {120000, "CK15A_1", makePage<CK15A_1>},
    {160000, "CK1_1", makePage<CK1_1>},
    {180000, "CK5_1", makePage<CK5_1>},
    {180005, "CK5_2", makePage<CK5_2>},
    {195000, "CK6_1", makePage<CK6_1>},
    {195005, "CK6_2", makePage<CK6_2>},
    {198000, "CK8_1", makePage<CK8_1>},
    {198005, "CK8_2", makePage<CK8_2>},
    {198010, "CK8_3", makePage<CK8_3>},
    {199000, "CK9_1", makePage<CK9_1>},
    {199005, "CK9_2", makePage<CK9_2>},
    {199010, "CK9_3", makePage<CK9_3>},
    {205000, "CK10_1", makePage<CK10_1>},
    {205005, "CK10_2", makePage<CK10_2>},
    {205010, "CK10_3", makePage<CK10_3>},
    {205015, "CK10_4", makePage<CK10_4>},
    {206000, "CK12_1", makePage<CK12_1>},
    {206005, "CK12_2", makePage<CK12_2>},
    {207000, "CK10A_1", makePage<CK10A_1>},
    {207005, "CK10A_2", makePage<CK10A_2>},
    {210000, "CK15B_1", makePage<CK15B_1>},
    {215000, "CK4A_1", makePage<CK4A_1>},
    {215005, "CK4A_2", makePage<CK4A_2>},
    {225000, "CK4_1", makePage<CK4_1>},
    {225005, "CK4_2", makePage<CK4_2>},
    {225010, "CK4_3", makePage<CK4_3>},
    {225015, "CK4_4", makePage<CK4_4>},
    {226000, "CK4G_1", makePage<CK4G_1>},
    {227000, "CK4C_1", makePage<CK4C_1>},
    {227005, "CK4C_2", makePage<CK4C_2>},
    {230000, "CK11_1", makePage<CK11_1>},
    {230005, "CK11_2", makePage<CK11_2>},
    {230010, "CK11_3", makePage<CK11_3>},
    {240000, "CK2_1", makePage<CK2_1>},
    {240005, "CK2_2", makePage<CK2_2>},
    {272000, "CBAT_1", makePage<CBAT_1>},
    {545000, "CBAA_1", makePage<CBAA_1>},
    {545005, "CBAA_2", makePage<CBAA_2>},
    {546000, "CBAR_1", makePage<CBAR_1>},
    {547000, "CBAAB_1", makePage<CBAAB_1>},
    {547005, "CBAAB_2", makePage<CBAAB_2>},
    {548000, "CBAAHB_1", makePage<CBAAHB_1>},
    {548005, "CBAAHB_2", makePage<CBAAHB_2>},
};

} // namespace

// The array has static storage, so a table that merely points to it stays valid after the return.
PageTable capitalPages()
{
    return kPages;
}
