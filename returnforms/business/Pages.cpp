/*
 * Maps the page ids of the business-income forms to class names and to the builder for each class,
 * in one constant table handed out by a single accessor. An id is the form number times 1000 plus
 * 5 for each page after the first, so form 185 has the pages 185000 and 185005. A new page needs
 * its class header included here, because the row instantiates makePage with the class, and its
 * row must keep the ids ascending: 185010 would go between 185005 and 186000.
 */
#include "returnforms/business/Pages.h"

#include "returnforms/business/FN6.h"
#include "returnforms/business/N1.h"
#include "returnforms/business/N1A.h"
#include "returnforms/business/N4.h"
#include "returnforms/business/N7.h"
#include "returnforms/business/N2.h"
#include "returnforms/business/N2A.h"
#include "returnforms/business/N3A.h"
#include "returnforms/business/N3B.h"
#include "returnforms/business/RN2.h"
#include "returnforms/business/N6.h"

namespace {

// Ascending page ids. A form's class lands by naming its builder in the form's rows.
constexpr PageRow kPages[] = {
    {150000, "CN1_1", makePage<CN1_1>},
    {150005, "CN1_2", makePage<CN1_2>},
    {155000, "CN2_1", makePage<CN2_1>},
    {155005, "CN2_2", makePage<CN2_2>},
    {155010, "CN2_3", makePage<CN2_3>},
    {155015, "CN2_4", makePage<CN2_4>},
    {156000, "CRN2_1", makePage<CRN2_1>},
    {156005, "CRN2_2", makePage<CRN2_2>},
    {185000, "CN6_1", makePage<CN6_1>},
    {185005, "CN6_2", makePage<CN6_2>},
    {186000, "CN7_1", makePage<CN7_1>},
    {196000, "CN3A_1", makePage<CN3A_1>},
    {196005, "CN3A_2", makePage<CN3A_2>},
    {196010, "CN3A_3", makePage<CN3A_3>},
    {196015, "CN3A_4", makePage<CN3A_4>},
    {197000, "CN3B_1", makePage<CN3B_1>},
    {250000, "CN4_1", makePage<CN4_1>},
    {250005, "CN4_2", makePage<CN4_2>},
    {275000, "CN1A_1", makePage<CN1A_1>},
    {275005, "CN1A_2", makePage<CN1A_2>},
    {280000, "CN2A_1", makePage<CN2A_1>},
    {280005, "CN2A_2", makePage<CN2A_2>},
    {280010, "CN2A_3", makePage<CN2A_3>},
    {280015, "CN2A_4", makePage<CN2A_4>},
    {281000, "CRN2A_1", makePage<CRN2A_1>},
    {281005, "CRN2A_2", makePage<CRN2A_2>},
    {590000, "CFN6_1", makePage<CFN6_1>},
};

} // namespace

PageTable businessPages()
{
    return kPages;
}
