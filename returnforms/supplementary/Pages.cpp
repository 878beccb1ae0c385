/*
 * Gathers the supplementary pages in one constant table that ties a page id to a class name and,
 * for nearly every row, to the function that builds the page. The class headers are included
 * because makePage is instantiated with each class here. A new page needs its header above and a
 * row at its place in the ascending ids. Pages of one form lie five apart, as 520000 and 520005
 * for the two pages of C1980.
 */
#include "returnforms/supplementary/Pages.h"

#include "returnforms/supplementary/Applications.h"
#include "returnforms/supplementary/BuildingDepreciation.h"
#include "returnforms/supplementary/Dividends.h"
#include "returnforms/supplementary/FAM.h"
#include "returnforms/supplementary/FR.h"
#include "returnforms/supplementary/HeadStatements.h"
#include "returnforms/supplementary/KL.h"
#include "returnforms/supplementary/LandDepreciation.h"
#include "returnforms/supplementary/Letters.h"
#include "returnforms/supplementary/MachineryDepreciation.h"
#include "returnforms/supplementary/Notification4620.h"
#include "returnforms/supplementary/OwnAttachments.h"
#include "returnforms/supplementary/PaymentPlans.h"
#include "returnforms/supplementary/PreliminaryForms.h"
#include "returnforms/supplementary/ShellCompany.h"
#include "returnforms/supplementary/Statement2004B.h"
#include "returnforms/supplementary/T1.h"
#include "returnforms/supplementary/T2.h"
#include "returnforms/supplementary/UserInfo.h"

namespace {

// Ascending page ids. A form's class lands by naming its builder in the form's rows.
constexpr PageRow kPages[] = {
    {125000, "CANVANDARINFO_1", makePage<CANVANDARINFO_1>},
    {145000, "C2004B_1", makePage<C2004B_1>},
    {200000, "CEGEN_1", makePage<CEGEN_1>},
    {201000, "CEGEN2_1", makePage<CEGEN2_1>},
    {220000, "CT2_1", makePage<CT2_1>},
    {235000, "CT1_1", makePage<CT1_1>},
    {265000, "CFR_1", makePage<CFR_1>},
    {265005, "CFR_2", makePage<CFR_2>},
    {265010, "CFR_3", makePage<CFR_3>},
    {265015, "CFR_4", makePage<CFR_4>},
    {290000, "CSMFF_1", makePage<CSMFF_1>},
    {292000, "CKOMP_1", makePage<CKOMP_1>},
    {295000, "CFAX_1", makePage<CFAX_1>},
    {300000, "C2695_1", makePage<C2695_1>},
    {310000, "CFAM_1", makePage<CFAM_1>},
    {310005, "CFAM_2", makePage<CFAM_2>},
    {310010, "CFAM_3", makePage<CFAM_3>},
    {310015, "CFAM_4", makePage<CFAM_4>},
    {312000, "CFAMNY_1", makePage<CFAMNY_1>},
    {312005, "CFAMNY_2", makePage<CFAMNY_2>},
    {312010, "CFAMNY_3", makePage<CFAMNY_3>},
    {312015, "CFAMNY_4", makePage<CFAMNY_4>},
    {315000, "CFAMD_1", makePage<CFAMD_1>},
    {330000, "C1970_1", makePage<C1970_1>},
    {335000, "C4318_1", makePage<C4318_1>},
    {337000, "C4350_1", makePage<C4350_1>},
    {337005, "C4350_2", makePage<C4350_2>},
    {350000, "C2010_1", makePage<C2010_1>},
    {350005, "C2010_2", makePage<C2010_2>},
    {350010, "C2010_3", makePage<C2010_3>},
    {350015, "C2010_4", makePage<C2010_4>},
    {351000, "C18A_1", makePage<C18A_1>},
    {352000, "C18B_1", makePage<C18B_1>},
    {353000, "C18BE_1", makePage<C18BE_1>},
    {355000, "C3700_1", makePage<C3700_1>},
    {356000, "C4514_1", makePage<C4514_1>},
    {356005, "C4514_2", makePage<C4514_2>},
    {360000, "C2011_1", makePage<C2011_1>},
    {360005, "C2011_2", makePage<C2011_2>},
    {360010, "C2011_3", makePage<C2011_3>},
    {360015, "C2011_4", makePage<C2011_4>},
    {380000, "C4813_1", makePage<C4813_1>},
    {380005, "C4813_2", makePage<C4813_2>},
    {400000, "C4305_1", makePage<C4305_1>},
    {400005, "C4305_2", makePage<C4305_2>},
    {410000, "C4314_1", makePage<C4314_1>},
    {410005, "C4314_2", makePage<C4314_2>},
    {411000, "C4302_1", makePage<C4302_1>},
    {411005, "C4302_2", makePage<C4302_2>},
    {412000, "C4620_1", makePage<C4620_1>},
    {412005, "C4620_2", makePage<C4620_2>},
    {414000, "C4315_1", makePage<C4315_1>},
    {415000, "C4301_1", makePage<C4301_1>},
    {415005, "C4301_2", makePage<C4301_2>},
    {416000, "C4893_1", makePage<C4893_1>},
    {417000, "C4303_1", makePage<C4303_1>},
    {418000, "C4511_1", makePage<C4511_1>},
    {418005, "C4511_2", makePage<C4511_2>},
    {420000, "C2323_1", makePage<C2323_1>},
    {421000, "C2320_1", makePage<C2320_1>},
    {422000, "C2304_1", makePage<C2304_1>},
    {423000, "C2322_1", makePage<C2322_1>},
    {424000, "C2300_1", makePage<C2300_1>},
    {424005, "C2300_2", makePage<C2300_2>},
    {424010, "C2300_3", makePage<C2300_3>},
    {430000, "C4805_1", makePage<C4805_1>},
    {500000, "C1800_1", makePage<C1800_1>},
    {505000, "C1830_1", makePage<C1830_1>},
    {510000, "C1910_1", makePage<C1910_1>},
    {515000, "C1911_1", makePage<C1911_1>},
    {520000, "C1980_1", makePage<C1980_1>},
    {520005, "C1980_2", makePage<C1980_2>},
    {525000, "C1981_1", makePage<C1981_1>},
    {525005, "C1981_2", makePage<C1981_2>},
    {535000, "CKL_1", makePage<CKL_1>},
    {661000, "CBN_1", makePage<CBN_1>},
    {662000, "CBNM_1", makePage<CBNM_1>},
    {840000, "CUPPB_1", makePage<CUPPB_1>},
    {845000, "CUPBO_1", makePage<CUPBO_1>},
    {846000, "CUPST_1", makePage<CUPST_1>},
    {847000, "CUPHB_1", makePage<CUPHB_1>},
    {948000, "CFALT_1"},
    {995000, "COVERSIKT_1", makePage<COVERSIKT_1>},
};

} // namespace

// Gives the rest of the program its access to the table, which is otherwise private to this source
// file. A caller must be ready for a row without a builder: 948000 has an id and a class name
// only. The ids must also agree with the constants in the page headers, such as fax::Page with
// 295000 and f1800::Page with 500000, because those classes build their field ids from the
// constants: the fax subject is 295000 * 1000 + 1 = 295000001.
PageTable supplementaryPages()
{
    // The array has static storage and is constant, so its rows stay valid and unchanged for as
    // long as the program runs, even if the returned table merely refers to them.
    return kPages;
}
