// The page factory over the wings' page tables: every page id of the catalogue is registered by
// exactly one wing, every id builds an object of its class (a plain CVtForm where the form's class is
// not written yet) with the id, instance and document engine it was given; ids outside the tables
// build nothing. A form of a further wing is opened through the factory with no edit outside it.

#include "app/PageFactory.h"
#include "tests/app/testwing/Pages.h"
#include "tests/app/testwing/TW.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

namespace {

std::string className(const CUxForm& page)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(page).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 ? name.get() : typeid(page).name();
}

class Engine : public ReturnFileEngine {
public:
    int readProjectFromFile(const RWCString&, CForm2Dlist&) override { return 0; }
};

// Page classes the factory builds as themselves; every other page is still a plain CVtForm page.
const std::set<std::string> kBuiltClasses = {
    "C1_1",        "C1_2",        "CBAS_1",        "CDEKCHECK_1",   "CINFO",         "CSB_1",    "CSBNY_1",
    "CACK_1",      "CACKNY_1",    "CKUND_1",       "CKUNDNY_1",     "CKOMPLETT_1",   "CKOMPLETT_2",
    "CKOMPLETT_3", "CKOMPLETTNY_1", "CKOMPLETTNY_2", "CKOMPLETTNY_3", "CK4_1",       "CK4_2",    "CK4_3",
    "CK4_4",       "CK4A_1",      "CK4A_2",      "CSB1_1",        "CSB2_1",        "CT1_1",    "CT2_1",
    "CKL_1",
    "CBS_1",       "CBSNY_1",     "CSS_1",       "CSSNY_1",
    "CSAMINK1_1",  "CSAMINK2_1",  "CSAMINK3_1",  "CSAMINK4_1",
    "CBOLAGSRAPPORT_1", "CBOLAGSRAPPORTNY_1", "CSTIFTELSERAPPORT_1", "CSTIFTELSERAPPORTNY_1",
    "CSHCU_1",     "CSHNE_1",     "CSBSAMBO_1",
    "C1910_1",     "C1911_1",     "C1970_1",     "C1980_1",       "C1980_2",       "C1981_1",  "C1981_2",
    "C1800_1",     "C1830_1",     "CBESK_1",     "CSBE_1",        "CSKATTEANALYS_1",
    "CBOKALK_1",   "CBOKALK_2",   "CBOKALK_3",   "CBOKALK_4",   "CBOKALK_5",   "CBOKALK_6",   "CBOKALK_7",
    "CBOKALK_8",   "CRAL_1",      "CSL_1",       "CANL_1",      "CFR_1",       "CFR_2",       "CFR_3",
    "CFR_4",       "CBFU_1",      "CK1_1",       "CK2_1",       "CK2_2",       "CK5_1",       "CK5_2",
    "CK6_1",       "CK6_2",       "CK7_1",       "CK7_2",
    "CK3_1",       "CK8_1",       "CK8_2",       "CK8_3",         "CK9_1",         "CK9_2",    "CK9_3",
    "CK4C_1",      "CK4C_2",      "CK10_1", "CK10_2", "CK10_3", "CK10_4", "CK10A_1", "CK10A_2", "CK12_1", "CK12_2",
    "CK15A_1", "CK15B_1", "CBK10_1", "CBK10_2", "CK11_1",      "CK11_2",        "CK11_3",        "CBAR_1",
    "CBUFS_1",     "CBUFH_1",     "CBUFL_1",     "CBUFI_1",       "CBUFP_1",       "CBBF_1",        "CBSK_1",        "CBJB_1",   "CBJB_2",
    "CBSKA_1",     "CBSKA_2",     "CBPR_1",      "CBPJ_1",        "CBPJ_2",        "CN1_1",         "CN1_2",  "CN2_1", "CN2_2", "CN2_3", "CN2_4", "CRN2_1", "CRN2_2", "CRN2A_1", "CRN2A_2",
    "CBAT_1",      "CBSA_1",      "CBSU_1",      "CFAM_1",      "CFAM_2",      "CFAM_3",      "CFAM_4",
    "CFAMD_1",     "CIMPORT_1",   "CETRADE_1",   "CFAMNY_1",    "CFAMNY_2",    "CFAMNY_3",    "CFAMNY_4",
    "CN1A_1",       "CN1A_2",       "CN4_1",        "CN4_2",        "CN7_1",        "CBN1_1",       "CBN1_2",
    "CBN1J_1",      "CBN1J_2",      "CBPN_1",       "CBPN_2",       "CBPF_1",       "CBPFAB_1",     "CN6_1",
    "CN6_2",        "CFN6_1",       "CBN6_1",       "CBN6_2",       "CBRN_1",       "CBR_1",        "CBR_2",
    "CBR_3",        "CBR_4",        "CBR_5",        "CBR_6",        "CBR_7",        "CBR_8",        "CBR_9",
    "CBR_10",       "CBR_11",       "CBR_12",       "CKB_1",        "CKB_2",        "CBKB_1",       "CBKB_2",
    "CBKB_3",       "CBKB_4",       "CBKB_5",       "CBLS_1",       "CBLS_2",       "CBLS_3",       "CBDF_1",
    "CBAAH_1",      "CBBS_1",       "C2_1",         "C2_2",         "C2_3",         "C2_4",         "CR21_1",
    "CR21_2",       "CN3A_1",       "CN3A_2",       "CN3A_3",       "CN3A_4",       "CN3B_1",       "CN2A_1",
    "CN2A_2",       "CN2A_3",       "CN2A_4",       "CBJA_1",       "CBJA_2",       "CBJA_3",       "CBJA_4",
    "CBJA_5",       "CBJA_6",       "CBJA_7",       "CBJA_8",       "CBJA_9",       "CBJA_10",      "CBJA_11",
    "CBJA_12",      "CBBLS_1",      "CBBLS_2",      "C18A_1",       "C18B_1",       "C18BE_1",      "C3700_1",
    "C2010_1",      "C2010_2",      "C2010_3",      "C2010_4",      "C2011_1",      "C2011_2",      "C2011_3",
    "C2011_4",
    "C3_1",         "C3_2",         "C3_3",         "C3_4",         "C1MAN_1",      "C1MAN_2",      "C2300_1",
    "C2300_2",      "C2300_3",      "C2304_1",      "C2320_1",      "C2322_1",      "C2323_1",      "C2695_1",
    "C4_1",         "C4_2",         "C4_3",         "C4_4",         "CR41_1",       "CR41_2",       "C4C_1",
    "C4C_2",        "C2004B_1",     "CBAA_1",       "CBAA_2",       "CBAAB_1",      "CBAAB_2",      "CBAAHB_1",
    "CBAAHB_2",     "CK4G_1",       "C4301_1",      "C4301_2",      "C4302_1",      "C4302_2",      "C4303_1",
    "C4893_1",      "C4305_1",      "C4305_2",      "C4318_1",      "C4350_1",      "C4350_2",      "C4511_1",
    "C4511_2",      "C4514_1",      "C4514_2",      "C4805_1",      "C4813_1",      "C4813_2",      "CANVANDARINFO_1",
    "CFAX_1",       "CKOMP_1",      "CSMFF_1",      "COVERSIKT_1",  "CEGEN_1",      "CEGEN2_1",
    "C4620_1",      "C4620_2",      "CUPPB_1",      "CUPBO_1",      "CUPST_1",      "CUPHB_1",
    "C4314_1",      "C4314_2",      "C4315_1",      "CBN_1",        "CBNM_1"};

// The page ids of the catalogue: per form, its number of pages (ids 0, 5, 10 ... after form x 1000),
// and the dialog-data pages 931011 and 933011.
constexpr std::pair<int, int> kFormPages[] = {
    {102, 2}, {103, 2}, {110, 1}, {115, 2}, {120, 1}, {125, 1}, {135, 4}, {136, 2}, {138, 2}, {140, 4},
    {141, 2}, {145, 1}, {150, 2}, {155, 4}, {156, 2}, {160, 1}, {180, 2}, {185, 2}, {186, 1}, {190, 4},
    {195, 2}, {196, 4}, {197, 1}, {198, 3}, {199, 3}, {200, 1}, {201, 1}, {205, 4}, {206, 2}, {207, 2},
    {210, 1}, {215, 2}, {220, 1}, {225, 4}, {226, 1}, {227, 2}, {230, 3}, {235, 1}, {240, 2}, {250, 2},
    {265, 4}, {270, 1}, {272, 1}, {275, 2}, {280, 4}, {281, 2}, {290, 1}, {292, 1}, {294, 1}, {295, 1},
    {300, 1}, {310, 4}, {312, 4}, {315, 1}, {320, 1}, {330, 1}, {335, 1}, {337, 2}, {350, 4}, {351, 1},
    {352, 1}, {353, 1}, {355, 1}, {356, 2}, {360, 4}, {370, 1}, {375, 1}, {380, 2}, {400, 2}, {410, 2},
    {411, 2}, {412, 2}, {414, 1}, {415, 2}, {416, 1}, {417, 1}, {418, 2}, {420, 1}, {421, 1}, {422, 1},
    {423, 1}, {424, 3}, {430, 1}, {500, 1}, {505, 1}, {510, 1}, {515, 1}, {520, 2}, {525, 2}, {530, 2},
    {535, 1}, {540, 1}, {542, 1}, {545, 2}, {546, 1}, {547, 2}, {548, 2}, {555, 1}, {560, 1}, {565, 1},
    {570, 1}, {575, 1}, {580, 1}, {585, 2}, {586, 12}, {589, 1}, {590, 1}, {595, 3}, {600, 2}, {601, 5},
    {602, 1}, {603, 1}, {613, 1}, {616, 2}, {618, 1}, {620, 2}, {630, 12}, {640, 2}, {645, 2}, {650, 2},
    {660, 2}, {661, 1}, {662, 1}, {670, 1}, {680, 1}, {690, 1}, {700, 1}, {710, 1}, {730, 1}, {750, 1},
    {760, 1}, {770, 1}, {780, 1}, {810, 8}, {820, 1}, {830, 1}, {840, 1}, {845, 1}, {846, 1}, {847, 1},
    {890, 1}, {891, 1}, {930, 1}, {931, 2}, {932, 1}, {933, 2}, {934, 1}, {935, 1}, {936, 1}, {937, 1},
    {938, 1}, {939, 1}, {940, 1}, {941, 1}, {945, 1}, {946, 1}, {947, 1}, {948, 1}, {955, 1}, {956, 1},
    {957, 1}, {960, 1}, {970, 2}, {980, 1}, {981, 3}, {983, 1}, {984, 3}, {985, 1}, {986, 1}, {990, 1},
    {991, 1}, {995, 1},
};

std::set<int> cataloguePageIds()
{
    std::set<int> ids{931011, 933011};
    for (const auto& [form, pages] : kFormPages)
        for (int i = 0; i < pages; ++i)
            ids.insert(form * 1000 + 5 * i);
    return ids;
}

} // namespace

TEST(PageFactory, EveryCataloguePageIdInExactlyOneWing)
{
    const std::set<int> catalogue = cataloguePageIds();
    ASSERT_EQ(catalogue.size(), 305u);
    std::map<int, int> seen;
    std::map<int, std::size_t> wingOfForm;
    const std::vector<PageTable> wings = programWings();
    for (std::size_t w = 0; w < wings.size(); ++w) {
        for (const PageRow& row : wings[w]) {
            ++seen[row.pageId];
            EXPECT_TRUE(catalogue.count(row.pageId)) << row.pageId << " is no page of the catalogue";
            // A form's pages all belong to the wing of its family.
            const auto [at, first] = wingOfForm.emplace(row.pageId / 1000, w);
            EXPECT_TRUE(first || at->second == w) << row.pageId << " is in a wing other than its form's";
        }
    }
    for (const int id : catalogue)
        EXPECT_EQ(seen[id], 1) << id;
    EXPECT_EQ(programPageFactory().rows().size(), 305u);
}

TEST(PageFactory, EveryPageIdBuildsItsClass)
{
    CForm2Dlist list;
    Engine engine;
    std::set<std::string> classes;
    std::set<int> forms;
    std::size_t plain = 0;
    for (const PageRow& entry : programPageFactory().rows()) {
        classes.insert(entry.className);
        forms.insert(entry.pageId / 1000);
        CUxForm* raw = nullptr;
        PageEventRoutine routine = nullptr;
        createPageObject(entry.pageId, 7, raw, routine, &list, &engine);
        std::unique_ptr<CUxForm> page(raw);
        ASSERT_NE(page, nullptr) << entry.pageId;
        EXPECT_EQ(routine, &CFormControl::dispatchProcess);
        // The dialog-data pages are built with their own id, not the result page's.
        EXPECT_EQ(page->getPageId(), entry.pageId);
        EXPECT_EQ(page->getInstance(), 7);
        auto* vt = dynamic_cast<CVtForm*>(page.get());
        ASSERT_NE(vt, nullptr);
        EXPECT_EQ(vt->getDocumentEngine(), &engine);
        // A page without a class of its own is the plain form page.
        const std::string expected = kBuiltClasses.count(entry.className) ? entry.className : "CVtForm";
        EXPECT_EQ(className(*page), expected) << entry.pageId << " " << entry.className;
        EXPECT_EQ(entry.make == nullptr, expected == "CVtForm") << entry.pageId;
        plain += expected == "CVtForm";
    }
    EXPECT_EQ(classes.size(), 295u);
    EXPECT_EQ(forms.size(), 172u);
    // The person's result pages serve four page ids each; the return check has two pages and the
    // reports ten; the depreciation statements have nine pages, the tax statement pages three, the
    // housing-cost calculation and its loans eleven, FR four and BFU one, K1, K2, K5, K6 and K7 nine.
    // K3, K8, K9, K4C, K11 and BAR thirteen; the property-tax unit forms five, BBF and BSK one each, BJB and BSKA two each, BPR and BPJ three;
    // N1 two; BAT, BSA and BSU three; FAM and FAMD five; IMPORT and ETRADE two; FAMNY four; N1A, N4, N7, BN1
    // and BN1J nine; BPN, BPF and BPFAB four; N2, RN2 and RN2A eight; N6, FN6, BN6 and BRN six, BR twelve; KB
    // and BKB seven; BLS three, BDF, BAAH and BBS one each;
    // INK2 and R2 six;
    // N3A and N3B five;
    // K10 with K10A, K12, K15A, K15B and BK10 twelve;
    // N2A four;
    // BJA twelve, BBLS two;
    // 18A, 18B, 18BE, 3700, 2010 and 2011 twelve;
    // INK3 four;
    // 1MAN two; 2300, 2304, 2320, 2322, 2323 and 2695 eight;
    // INK4, R4 and 4C eight, 2004B one;
    // BAA, BAAB, BAAHB and K4G seven;
    // the company's and the foundation's result pages eight;
    // the applications, the letters, the user information and the own attachments twenty-five;
    // SAMINK1 to SAMINK4 four, the company's and the foundation's reports four, SHCU and SHNE two, SBSAMBO one;
    // the preliminary return 4314, 4315, BN and BNM five, 4620 two and the payment plans four.
    EXPECT_EQ(plain, 305u - 3u - 8u - 2u - 10u - 6u - 5u - 9u - 3u - 11u - 5u - 9u - 13u - 5u - 1u - 1u - 2u - 2u - 3u - 2u - 3u - 5u - 2u - 4u -
                         9u - 4u - 8u - 6u - 12u - 7u - 6u - 6u - 5u - 12u - 4u - 12u - 2u - 12u -
                         4u - 2u - 8u - 8u - 1u - 7u - 8u - 25u - 4u - 4u - 2u - 1u - 6u - 5u);
    EXPECT_TRUE(formPagesBuilt(102));
    EXPECT_TRUE(formPagesBuilt(294));
    EXPECT_TRUE(formPagesBuilt(150));
    EXPECT_TRUE(formPagesBuilt(155));
    EXPECT_TRUE(formPagesBuilt(280));
    EXPECT_TRUE(formPagesBuilt(547));
    EXPECT_FALSE(formPagesBuilt(948));
    EXPECT_TRUE(formPagesBuilt(225));
    EXPECT_TRUE(formPagesBuilt(215));
    for (int formNo : {220, 235, 535, 540, 542})
        EXPECT_TRUE(formPagesBuilt(formNo)) << formNo;
    for (int formNo : {110, 198, 199, 227, 230, 546})
        EXPECT_TRUE(formPagesBuilt(formNo)) << formNo;
    EXPECT_TRUE(formPagesBuilt(930));
    for (int formNo : {160, 240, 180, 195, 115})
        EXPECT_TRUE(formPagesBuilt(formNo)) << formNo;
    EXPECT_TRUE(formPagesBuilt(981));
    EXPECT_TRUE(formPagesBuilt(933));
    EXPECT_TRUE(formPagesBuilt(934));
}

TEST(PageFactory, ClassesOfTheSpecialPageIds)
{
    const std::map<int, std::string> cases = {
        {102000, "C1_1"},   {102005, "C1_2"},   {586055, "CBR_12"},  {136005, "CR21_2"}, {141000, "CR41_1"},
        {945000, "CINFO"},  {930000, "CSB_1"},  {931000, "CSB_1"},   {931005, "CSB_1"},  {931011, "CSB_1"},
        {933011, "CSBNY_1"}, {935000, "CBS_1"}, {937000, "CBSNY_1"}, {939000, "CSS_1"},  {941000, "CSSNY_1"},
        {294000, "CBAS_1"}, {810035, "CBOKALK_8"},
    };
    for (const auto& [id, name] : cases)
        EXPECT_STREQ(pageClassName(id), name.c_str()) << id;
}

TEST(PageFactory, IdsOutsideTheTableBuildNothing)
{
    CForm2Dlist list;
    for (const int id : {931010, 931015, 933010, 102010, 586060, 900000, 905000, 910000, 915000, 920000, 925000,
                         740000, 390000, 665000, 790000, 800000, 805000, 0, 102001, 998000}) {
        CUxForm* page = reinterpret_cast<CUxForm*>(1);
        PageEventRoutine routine = &CFormControl::dispatchProcess;
        createPageObject(id, 1, page, routine, &list, nullptr);
        EXPECT_EQ(page, nullptr) << id;
        EXPECT_EQ(routine, nullptr) << id;
        EXPECT_EQ(pageClassName(id), nullptr) << id;
    }
}

// The test wing's form is opened through a factory over the wings with nothing but its own table
// registered: its class is built, reached through the factory's routine, and its page without a class
// is the plain form page.
TEST(PageFactory, FormOfAFurtherWingNeedsOnlyItsTable)
{
    std::vector<PageTable> wings = programWings();
    wings.push_back(testWingPages());
    const PageFactory factory(wings);
    EXPECT_EQ(factory.rows().size(), 307u);
    EXPECT_TRUE(factory.formPagesBuilt(998));
    EXPECT_FALSE(programPageFactory().formPagesBuilt(998));

    CForm2Dlist list;
    Engine engine;
    CUxForm* raw = nullptr;
    PageEventRoutine routine = nullptr;
    factory.create(998000, 2, raw, routine, &list, &engine);
    std::unique_ptr<CUxForm> page(raw);
    auto* tw = dynamic_cast<CTW_1*>(page.get());
    ASSERT_NE(tw, nullptr);
    EXPECT_EQ(tw->getPageId(), 998000);
    EXPECT_EQ(tw->getInstance(), 2);
    EXPECT_EQ(tw->getDocumentEngine(), &engine);
    FormEvent recalculate;
    recalculate.code = formevent::Recalculate;
    EXPECT_EQ((tw->*routine)(recalculate), 1);
    EXPECT_EQ(tw->recalculations, 1);

    factory.create(998005, 2, raw, routine, &list, &engine);
    std::unique_ptr<CUxForm> second(raw);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(className(*second), "CVtForm");
    EXPECT_STREQ(factory.find(998005)->className, "CTW_2");
}
