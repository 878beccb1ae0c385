/*
 * Maps the page ids of the appendix forms to the classes that run them. Each row joins an id, the
 * class name as text and a makePage builder for that same class. An id is the form number times
 * 1000, plus 5 for each page after the first: KB, form 600, has 600000 and 600005, and the twelfth
 * page of form 586 is 586055. The ids must agree with the constants the forms build their field
 * numbers from, such as Page1 and Page2 in KB.h. The rows are private to this unit and are reached
 * through appendixPages.
 */
#include "returnforms/appendices/Pages.h"

#include "returnforms/appendices/BBF.h"
#include "returnforms/appendices/BBLS.h"
#include "returnforms/appendices/BFU.h"
#include "returnforms/appendices/BJA.h"
#include "returnforms/appendices/BJB.h"
#include "returnforms/appendices/BK10.h"
#include "returnforms/appendices/BKB.h"
#include "returnforms/appendices/BLS.h"
#include "returnforms/appendices/BN1.h"
#include "returnforms/appendices/BN6.h"
#include "returnforms/appendices/BR.h"
#include "returnforms/appendices/BOKALK.h"
#include "returnforms/appendices/BPF.h"
#include "returnforms/appendices/BPN.h"
#include "returnforms/appendices/BSA.h"
#include "returnforms/appendices/BSK.h"
#include "returnforms/appendices/BSKA.h"
#include "returnforms/appendices/BSU.h"
#include "returnforms/appendices/BUF.h"
#include "returnforms/appendices/KB.h"
#include "returnforms/appendices/Loans.h"
#include "returnforms/appendices/PrivateCosts.h"
#include "returnforms/appendices/SB1.h"
#include "returnforms/appendices/SB2.h"
#include "returnforms/appendices/SmallAppendices.h"

namespace {

// Ascending page ids. A form's class lands by naming its builder in the form's rows.
constexpr PageRow kPages[] = {
    {270000, "CBSA_1", makePage<CBSA_1>},
    {530000, "CBJB_1", makePage<CBJB_1>},
    {530005, "CBJB_2", makePage<CBJB_2>},
    {540000, "CSB1_1", makePage<CSB1_1>},
    {542000, "CSB2_1", makePage<CSB2_1>},
    {555000, "CBSK_1", makePage<CBSK_1>},
    {560000, "CBUFS_1", makePage<CBUFS_1>},
    {565000, "CBUFH_1", makePage<CBUFH_1>},
    {570000, "CBUFL_1", makePage<CBUFL_1>},
    {575000, "CBUFI_1", makePage<CBUFI_1>},
    {580000, "CBUFP_1", makePage<CBUFP_1>},
    {585000, "CBN6_1", makePage<CBN6_1>},
    {585005, "CBN6_2", makePage<CBN6_2>},
    {586000, "CBR_1", makePage<CBR_1>},
    {586005, "CBR_2", makePage<CBR_2>},
    {586010, "CBR_3", makePage<CBR_3>},
    {586015, "CBR_4", makePage<CBR_4>},
    {586020, "CBR_5", makePage<CBR_5>},
    {586025, "CBR_6", makePage<CBR_6>},
    {586030, "CBR_7", makePage<CBR_7>},
    {586035, "CBR_8", makePage<CBR_8>},
    {586040, "CBR_9", makePage<CBR_9>},
    {586045, "CBR_10", makePage<CBR_10>},
    {586050, "CBR_11", makePage<CBR_11>},
    {586055, "CBR_12", makePage<CBR_12>},
    {589000, "CBRN_1", makePage<CBRN_1>},
    {595000, "CBLS_1", makePage<CBLS_1>},
    {595005, "CBLS_2", makePage<CBLS_2>},
    {595010, "CBLS_3", makePage<CBLS_3>},
    {600000, "CKB_1", makePage<CKB_1>},
    {600005, "CKB_2", makePage<CKB_2>},
    {601000, "CBKB_1", makePage<CBKB_1>},
    {601005, "CBKB_2", makePage<CBKB_2>},
    {601010, "CBKB_3", makePage<CBKB_3>},
    {601015, "CBKB_4", makePage<CBKB_4>},
    {601020, "CBKB_5", makePage<CBKB_5>},
    {602000, "CBAAH_1", makePage<CBAAH_1>},
    {603000, "CBBS_1", makePage<CBBS_1>},
    {613000, "CBFU_1", makePage<CBFU_1>},
    {616000, "CBPJ_1", makePage<CBPJ_1>},
    {616005, "CBPJ_2", makePage<CBPJ_2>},
    {618000, "CBPR_1", makePage<CBPR_1>},
    {620000, "CBK10_1", makePage<CBK10_1>},
    {620005, "CBK10_2", makePage<CBK10_2>},
    {630000, "CBJA_1", makePage<CBJA_1>},
    {630005, "CBJA_2", makePage<CBJA_2>},
    {630010, "CBJA_3", makePage<CBJA_3>},
    {630015, "CBJA_4", makePage<CBJA_4>},
    {630020, "CBJA_5", makePage<CBJA_5>},
    {630025, "CBJA_6", makePage<CBJA_6>},
    {630030, "CBJA_7", makePage<CBJA_7>},
    {630035, "CBJA_8", makePage<CBJA_8>},
    {630040, "CBJA_9", makePage<CBJA_9>},
    {630045, "CBJA_10", makePage<CBJA_10>},
    {630050, "CBJA_11", makePage<CBJA_11>},
    {630055, "CBJA_12", makePage<CBJA_12>},
    {640000, "CBN1J_1", makePage<CBN1J_1>},
    {640005, "CBN1J_2", makePage<CBN1J_2>},
    {645000, "CBN1_1", makePage<CBN1_1>},
    {645005, "CBN1_2", makePage<CBN1_2>},
    {650000, "CBPN_1", makePage<CBPN_1>},
    {650005, "CBPN_2", makePage<CBPN_2>},
    {660000, "CBBLS_1", makePage<CBBLS_1>},
    {660005, "CBBLS_2", makePage<CBBLS_2>},
    {670000, "CANL_1", makePage<CANL_1>},
    {680000, "CSL_1", makePage<CSL_1>},
    {690000, "CRAL_1", makePage<CRAL_1>},
    {700000, "CBBF_1", makePage<CBBF_1>},
    {710000, "CBDF_1", makePage<CBDF_1>},
    {730000, "CBPF_1", makePage<CBPF_1>},
    {810000, "CBOKALK_1", makePage<CBOKALK_1>},
    {810005, "CBOKALK_2", makePage<CBOKALK_2>},
    {810010, "CBOKALK_3", makePage<CBOKALK_3>},
    {810015, "CBOKALK_4", makePage<CBOKALK_4>},
    {810020, "CBOKALK_5", makePage<CBOKALK_5>},
    {810025, "CBOKALK_6", makePage<CBOKALK_6>},
    {810030, "CBOKALK_7", makePage<CBOKALK_7>},
    {810035, "CBOKALK_8", makePage<CBOKALK_8>},
    {820000, "CBSU_1", makePage<CBSU_1>},
    {830000, "CBPFAB_1", makePage<CBPFAB_1>},
    {970000, "CBSKA_1", makePage<CBSKA_1>},
    {970005, "CBSKA_2", makePage<CBSKA_2>},
};

} // namespace

// A new page needs the header that declares its class, and a row placed so that the ids stay
// ascending. The class name is written twice in a row, once as text and once as the builder's
// type, and the compiler does not compare the two, so both must be changed together. The id
// matters beyond the lookup: the loan classes compute field numbers from their page id, so 690000
// makes field 020 into 690000020.
PageTable appendixPages()
{
    // The array is constant and lives for the whole run, so the rows stay valid however long a
    // caller keeps the table. No row count is written beside it, so adding a row needs no change
    // here.
    return kPages;
}
