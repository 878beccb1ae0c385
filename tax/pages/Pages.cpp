/*
 * Maps page ids to the classes that show them and hands the map over as one table. Each row holds
 * an id, a class name as text and a maker instantiated for that same class, so the name and the
 * template argument must be changed together. An id is the form number times 1000 plus the page's
 * offset: 981005 belongs to form 981. Several ids may share a class, as 930000, 931000, 931005 and
 * 931011 do with CSB_1.
 */
#include "tax/pages/Pages.h"

#include "tax/pages/ACK.h"
#include "tax/pages/BESK.h"
#include "tax/pages/EntityReports.h"
#include "tax/pages/EntityTaxPage.h"
#include "tax/pages/PersonReports.h"
#include "tax/pages/SAMINK.h"
#include "tax/pages/SB.h"
#include "tax/pages/SHCU.h"
#include "tax/pages/SBE.h"
#include "tax/pages/SBSAMBO.h"
#include "tax/pages/SKATTEANALYS.h"

namespace {

// Ascending page ids. The dialog-data pages 931011 and 933011 are the only ids that are not
// multiples of 5; the dialog-data pages are shown with their result page's class.
constexpr PageRow kPages[] = {
    {320000, "CSBSAMBO_1", makePage<CSBSAMBO_1>},
    {370000, "CSHCU_1", makePage<CSHCU_1>},
    {375000, "CSHNE_1", makePage<CSHNE_1>},
    {750000, "CSAMINK1_1", makePage<CSAMINK1_1>},
    {760000, "CSAMINK2_1", makePage<CSAMINK2_1>},
    {770000, "CSAMINK3_1", makePage<CSAMINK3_1>},
    {780000, "CSAMINK4_1", makePage<CSAMINK4_1>},
    {930000, "CSB_1", makePage<CSB_1>},
    {931000, "CSB_1", makePage<CSB_1>},
    {931005, "CSB_1", makePage<CSB_1>},
    {931011, "CSB_1", makePage<CSB_1>},
    {932000, "CSBNY_1", makePage<CSBNY_1>},
    {933000, "CSBNY_1", makePage<CSBNY_1>},
    {933005, "CSBNY_1", makePage<CSBNY_1>},
    {933011, "CSBNY_1", makePage<CSBNY_1>},
    {934000, "CBS_1", makePage<CBS_1>},
    {935000, "CBS_1", makePage<CBS_1>},
    {936000, "CBSNY_1", makePage<CBSNY_1>},
    {937000, "CBSNY_1", makePage<CBSNY_1>},
    {938000, "CSS_1", makePage<CSS_1>},
    {939000, "CSS_1", makePage<CSS_1>},
    {940000, "CSSNY_1", makePage<CSSNY_1>},
    {941000, "CSSNY_1", makePage<CSSNY_1>},
    {946000, "CSKATTEANALYS_1", makePage<CSKATTEANALYS_1>},
    {955000, "CBESK_1", makePage<CBESK_1>},
    {956000, "CACK_1", makePage<CACK_1>},
    {957000, "CACKNY_1", makePage<CACKNY_1>},
    {960000, "CSBE_1", makePage<CSBE_1>},
    {980000, "CKUND_1", makePage<CKUND_1>},
    {981000, "CKOMPLETT_1", makePage<CKOMPLETT_1>},
    {981005, "CKOMPLETT_2", makePage<CKOMPLETT_2>},
    {981010, "CKOMPLETT_3", makePage<CKOMPLETT_3>},
    {983000, "CKUNDNY_1", makePage<CKUNDNY_1>},
    {984000, "CKOMPLETTNY_1", makePage<CKOMPLETTNY_1>},
    {984005, "CKOMPLETTNY_2", makePage<CKOMPLETTNY_2>},
    {984010, "CKOMPLETTNY_3", makePage<CKOMPLETTNY_3>},
    {985000, "CBOLAGSRAPPORT_1", makePage<CBOLAGSRAPPORT_1>},
    {986000, "CBOLAGSRAPPORTNY_1", makePage<CBOLAGSRAPPORTNY_1>},
    {990000, "CSTIFTELSERAPPORT_1", makePage<CSTIFTELSERAPPORT_1>},
    {991000, "CSTIFTELSERAPPORTNY_1", makePage<CSTIFTELSERAPPORTNY_1>},
};

} // namespace

// Does no work of its own: a new page is added as a row above, at its place in the ascending
// order, with its class's header included.
PageTable taxCalculationPages()
{
    // The rows have static storage, so they outlive the call.
    return kPages;
}
