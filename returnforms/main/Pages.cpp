/*
 * Links each page id of the main return forms to a class name and a function that builds the page.
 * The rows sit in one constant table that mainPages hands out, so nothing has to be registered at
 * run time. Within a form the page ids rise in steps of 5, as in 135000, 135005 and 135010. Name
 * and builder stand in the same row and must name the same class; a new page goes in at its place
 * in the id order.
 */
#include "returnforms/main/Pages.h"

#include "returnforms/main/BAS.h"
#include "returnforms/main/INK1.h"
#include "returnforms/main/INK1Plain.h"
#include "returnforms/main/INK2.h"
#include "returnforms/main/INK3.h"
#include "returnforms/main/INK4.h"

namespace {

// Ascending page ids. A form's class lands by naming its builder in the form's rows.
constexpr PageRow kPages[] = {
    {102000, "C1_1", makePage<C1_1>},
    {102005, "C1_2", makePage<C1_2>},
    {103000, "C1MAN_1", makePage<C1MAN_1>},
    {103005, "C1MAN_2", makePage<C1MAN_2>},
    {135000, "C2_1", makePage<C2_1>},
    {135005, "C2_2", makePage<C2_2>},
    {135010, "C2_3", makePage<C2_3>},
    {135015, "C2_4", makePage<C2_4>},
    {136000, "CR21_1", makePage<CR21_1>},
    {136005, "CR21_2", makePage<CR21_2>},
    {138000, "C4C_1", makePage<C4C_1>},
    {138005, "C4C_2", makePage<C4C_2>},
    {140000, "C4_1", makePage<C4_1>},
    {140005, "C4_2", makePage<C4_2>},
    {140010, "C4_3", makePage<C4_3>},
    {140015, "C4_4", makePage<C4_4>},
    {141000, "CR41_1", makePage<CR41_1>},
    {141005, "CR41_2", makePage<CR41_2>},
    {190000, "C3_1", makePage<C3_1>},
    {190005, "C3_2", makePage<C3_2>},
    {190010, "C3_3", makePage<C3_3>},
    {190015, "C3_4", makePage<C3_4>},
    {294000, "CBAS_1", makePage<CBAS_1>},
};

} // namespace

PageTable mainPages()
{
    return kPages;
}
