// The person's report pages: the summary KUND/KUNDNY, the three pages of KOMPLETT/KOMPLETTNY and the
// accumulated-income pages ACK/ACKNY, over returns whose calculation has run.

#include "tax/pages/ACK.h"
#include "tax/pages/PersonReports.h"
#include "tax/pages/SB.h"
#include "core/FieldText.h"
#include "forms/model/BasicData.h"
#include "kit/tools/Clock.h"
#include "returnforms/testing/TaxReturnFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <tuple>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Tests put figures in the return or straight into its data forms, run a report page over the same
// form list and compare its fields with their sources. While a result page is in the list, a
// report first recalculates the data form and replaces figures written there by hand; tests that
// choose their own figures remove the result page first. Next year's ids lie 10000000 above this
// year's, so one table can serve both years. The fixture fixes clock, settings and taxpayer, and
// calculates both years before it adds the report forms.
constexpr int kSalary = 102000960; // INK1's income from employment

// The text fields common to KUND, KUNDNY and the first page of both complete reports. A field
// missing here would be set up as a number and could not be compared with str.
std::set<int> summaryTexts()
{
    std::set<int> t = {1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 126, 129, 200, 201, 202, 210, 211, 212, 219, 220};
    for (int no = 141; no <= 154; ++no)
        t.insert(no);
    return t;
}

class PersonReports : public taxtest::TaxReturnFixture {
protected:
    void SetUp() override
    {
        TaxReturnFixture::SetUp();
        // Report headers print the date, so the fixed clock has to be in place before a report
        // runs. It is a member of this fixture and is uninstalled before it is destroyed.
        kit::Clock::install(&clock_);
        // Each of the two forms gets its 25 pages, 0 to 24; group 20 is the one with text fields.
        for (int form : {931, 933})
            for (int group = 0; group <= 24; ++group)
                page(form * 1000 + group, group == 20 ? std::set<int>{1, 3, 5, 6} : std::set<int>{}, {});
        for (int p : {930000, 932000})
            page(p, {1, 30, 33, 50, 51, 52, 141}, {40, 41, 42, 44, 45, 46});
        for (int p : {980000, 983000, 981000, 984000})
            page(p, summaryTexts(), {});
        for (int p : {981005, 984005})
            page(p, {1, 2, 82, 83, 200, 201, 202, 210, 211, 212, 219, 220}, {});
        for (int p : {981010, 984010})
            page(p, {1, 2, 200, 201, 202, 210, 211, 212, 219, 220}, {});
        // On the accumulated-income pages the labels sit on the tens from 20 to 320 and the amount
        // of a line on the number after its label. 330 and 340 are text without an amount.
        std::set<int> ack = {1, 2, 330, 340};
        for (int no = 20; no <= 320; no += 10)
            ack.insert(no);
        for (int p : {956000, 957000})
            page(p, ack, {});
        // A return with an INK1 whose calculation of both years has run.
        for (int form : {900, 910, 930, 931, 932})
            list().removeForm(form, 1);
        addInk1();
        set(kSalary, 400000);
        mainWindow.taxpayer.kommunalskatt = 31.6;
        mainWindow.taxpayer.gatuadress = "Storgatan 1";
        mainWindow.taxpayer.postnummer = "11122";
        mainWindow.taxpayer.postort = "Stockholm";
        // With automatic transfer on, the salary on INK1 reaches the data forms of both years when
        // the result pages are recalculated below.
        settings.setInt("skatteberakning\\foreslaAutomatikDettaArForFysiker", 1);
        settings.setInt("skatteberakning\\foreslaAutomatikNastaArForFysiker", 1);
        settings.setTextNamn("Byrån AB");
        settings.setTextAdress("Box 1");
        settings.setTextPostAdress("111 22 Stockholm");
        settings.setLogoFil("c:\\logo.png");
        // Salary, tax rate and settings must be set before these two recalculations, since the
        // tests start from the figures they leave behind.
        CSB_1 thisYear(&list(), 930000, 1);
        thisYear.recalculate();
        CSBNY_1 nextYear(&list(), 932000, 1);
        nextYear.recalculate();
        // The report forms come last, so the calculations above have run without them in the list.
        for (int form : {980, 981, 983, 984})
            list().addForm(form, 1, 0, 0, 3, 0);
        for (int form : {956, 957})
            list().addForm(form, 1, 0, 0, 3, 0);
    }
    void TearDown() override
    {
        kit::Clock::install(nullptr);
        TaxReturnFixture::TearDown();
    }

    // The report figures as the test writes them: without a result page the report reads the data
    // form as it stands.
    void keepDataFormAsWritten(bool nextYear) { list().removeForm(nextYear ? 932 : 930, 1); }

    template <class Page>
    void recalc(int pageId)
    {
        Page p(&list(), pageId, 1);
        p.recalculate();
    }

    kit::FixedClock clock_{2008, 3, 14, 9, 5};
};

// ---------------------------------------------------------------- KUND / KUNDNY

TEST_F(PersonReports, SummaryCopiesItsSourcesInBothYears)
{
    struct Row {
        int field;
        int source; // this year's id; 0 for the computed rows below
    };
    // Plain copies, one source for each field. The sums 23, 101, 119 and 125 are left out because
    // they have no single source and are checked on their own.
    const Row rows[] = {
        {20, 900000008},  {21, 900000105},  {22, 900000104},  {50, 900000017},  {51, 900000018},  {52, 900000019},
        {53, 900000020},  {54, 900005003},  {55, 900005016},  {56, 900005072},  {57, 900000120},  {59, 900005002},
        {60, 900005001},  {61, 900000049},  {62, 900000050},  {63, 900000051},  {68, 900000009},  {100, 900000101},
        {102, 900005008}, {103, 900005007}, {104, 900005033}, {105, 900005010}, {106, 900005011}, {107, 900005041},
        {108, 900005015}, {109, 900005013}, {110, 900005040}, {112, 900005012}, {115, 900005017}, {116, 900005063},
        {117, 900005018}, {118, 900000119}, {120, 900000032}, {121, 900000033}, {122, 900000069}, {123, 900000057},
        {124, 900000058}, {127, 900005020}, {128, 900005021}, {130, 900005022}, {131, 900000062},
    };
    for (bool next : {false, true}) {
        SCOPED_TRACE(next ? "KUNDNY" : "KUND");
        keepDataFormAsWritten(next);
        // 900000008 becomes 910000008 for next year; the field numbers within the page stay the
        // same.
        const int shift = next ? 10000000 : 0;
        // Every source gets a different number, so a field that copies from the wrong source
        // cannot match by chance.
        double v = 1;
        for (const Row& r : rows)
            set(r.source + shift, v++);
        set(900000102 + shift, 700);
        set(900000103 + shift, 80);
        const int pageId = next ? 983000 : 980000;
        next ? recalc<CKUNDNY_1>(pageId) : recalc<CKUND_1>(pageId);
        const int page = pageId * 1000;
        for (const Row& r : rows)
            EXPECT_EQ(get(page + r.field), get(r.source + shift)) << "field " << r.field;
        // Fields 20, 21 and 22 are the first three rows and hold 1, 2 and 3.
        EXPECT_EQ(get(page + 23), 1 + 2 + 3);
        EXPECT_EQ(get(page + 101), 780);
        EXPECT_EQ(get(page + 111), 0);
        const double paid = get(900000032 + shift) + get(900000033 + shift) + get(900000069 + shift)
                            + get(900000057 + shift) + get(900000058 + shift);
        // This pins the inputs themselves: the five payments are rows 33 to 37 of the table and
        // add up to 175. Moving or adding a row before them changes these numbers.
        EXPECT_EQ(paid, 33 + 34 + 35 + 36 + 37);
        EXPECT_EQ(get(page + 119), paid);
        EXPECT_EQ(get(page + 125), paid);
        // No taxable earned income: no municipal tax on the report.
        set(900005002 + shift, 0);
        // Field 100 showed its source value in the first run, so the 0 below can only come from
        // the cleared earned income.
        next ? recalc<CKUNDNY_1>(pageId) : recalc<CKUND_1>(pageId);
        EXPECT_EQ(get(page + 100), 0);
    }
}

TEST_F(PersonReports, SummaryShowsTheCalculatedTaxAndTheResultPageTexts)
{
    text(930000050, "Anteckning ett");
    recalc<CKUND_1>(980000);
    // Without this check the comparison below would also pass if the calculation had not run and
    // both sides were 0.
    EXPECT_GT(get(900005018), 0);
    EXPECT_EQ(get(980000117), get(900005018));
    EXPECT_EQ(get(980000130), get(900005022));
    EXPECT_EQ(str(980000129), str(930000033));
    EXPECT_EQ(str(980000129), "ATT BETALA");
    EXPECT_EQ(str(980000141), "Anteckning ett");
    EXPECT_EQ(str(980000002), "Eva Svensson");
    EXPECT_EQ(str(980000004), "11122 Stockholm");

    // The report refreshes the calculation: a changed salary reaches it without opening SB.
    const double before = get(980000117);
    set(kSalary, 200000);
    recalc<CKUND_1>(980000);
    EXPECT_LT(get(980000117), before);
    EXPECT_EQ(get(980000117), get(900005018));
}

TEST_F(PersonReports, CivilStatusTexts)
{
    struct Case {
        double code;
        const char* thisYear;
        const char* nextYear;
    };
    // Code 4 is the one that differs between the years: this year prints the plain estate text,
    // next year the longer one.
    const Case cases[] = {
        {0, "Ensamstående", "Ensamstående"},
        {1, "Sambeskattad", "Sambeskattad"},
        {2, "Dödsbo", "Dödsbo"},
        {4, "Dödsbo", "Dödsbo 2003 eller tidigare"},
    };
    for (const Case& c : cases) {
        mainWindow.taxpayer.civilstand = c.code;
        recalc<CKUND_1>(980000);
        recalc<CKUNDNY_1>(983000);
        EXPECT_EQ(str(980000013), c.thisYear) << c.code;
        EXPECT_EQ(str(983000013), c.nextYear) << c.code;
    }
    EXPECT_EQ(str(980000014), "JA");

    // Next year's report takes BAS when the return holds it; both estate texts print "Dödsbo".
    list().addForm(294, 1, 0, 0, 1, 0);
    text(294000002, "Eva Berg");
    // A second name in 294000019 is joined to the first with a comma, giving "Eva Berg, Anna
    // Berg".
    text(294000019, "Anna Berg");
    // An empty status falls back to "Sambeskattad", whatever civilstand the loop above left in the
    // taxpayer data.
    const std::pair<const char*, const char*> basCases[] = {
        {civilstatus::Ensamstaende, "Ensamstående"},
        {civilstatus::Sambeskattad, "Sambeskattad"},
        {civilstatus::Dodsbo, "Dödsbo"},
        {civilstatus::DodsboTidigare, "Dödsbo"},
        {"", "Sambeskattad"},
    };
    for (const auto& [status, expected] : basCases) {
        text(294000010, status);
        recalc<CKUNDNY_1>(983000);
        EXPECT_EQ(str(983000013), expected) << status;
    }
    EXPECT_EQ(str(983000002), "Eva Berg, Anna Berg");
    EXPECT_EQ(str(983000014), "NEJ");
    EXPECT_EQ(str(980000002), "Eva Svensson");
}

TEST_F(PersonReports, ExplanatorySentences)
{
    keepDataFormAsWritten(false);
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> values;
        std::vector<std::pair<int, const char*>> texts; // every other field of 146-154 is empty
    };
    // A sentence needs its mark as well as its amount. The foreign credits 100 and 50 add to 150
    // when both marks are set, and just the marked one counts otherwise. By the credit method 300
    // + 200 is 500, held at the limit of 400; a result of 0 or less prints nothing. The
    // accumulated income sentence is printed even without an amount, which leaves two spaces in
    // the middle.
    const Case cases[] = {
        {"interest income", {{900000099, 1}}, {{146, "Obs. att intäktsräntan är preliminärt"},
                                               {147, "beräknad - kan skilja sig från den slutliga."}}},
        {"interest cost", {{900000099, 1}, {900005025, 1}}, {{146, "Obs. att kostnadsräntan är preliminärt"},
                                                             {147, "beräknad - kan skilja sig från den slutliga."}}},
        {"interest not automatic", {{900005025, 1}}, {}},
        {"accumulated income", {{900005088, 1}, {900005085, 1234.5}},
         {{148, "Ackumulerad inkomst har sänkt din statliga"}, {149, "inkomstskatt med 1234.5 kronor"}}},
        {"accumulated income of 0", {{900005088, 1}},
         {{148, "Ackumulerad inkomst har sänkt din statliga"}, {149, "inkomstskatt med  kronor"}}},
        {"both foreign credits", {{900000163, 100}, {900000101, 1}, {900000164, 50}, {900005007, 1}},
         {{150, "Avräkning av utländsk skatt har sänkt din"}, {151, "skatt med 150 kronor"}}},
        {"municipal credit", {{900000163, 100}, {900000101, 1}, {900000164, 50}},
         {{150, "Avräkning av utländsk skatt har sänkt din"}, {151, "skatt med 100 kronor"}}},
        {"state credit", {{900000164, 50}, {900005007, 1}},
         {{150, "Avräkning av utländsk skatt har sänkt din"}, {151, "skatt med 50 kronor"}}},
        {"credit method, capped",
         {{900005113, 1}, {900000081, 1}, {900000147, 300}, {900000080, 200}, {900005111, 400}},
         {{150, "Avräkning av utländsk skatt har sänkt din"}, {151, "skatt med 400 kronor"}}},
        {"credit of 0", {{900005113, 1}, {900000081, 1}, {900005111, 0}, {900000147, 10}}, {}},
        {"credit below 0", {{900005113, 1}, {900000081, 1}, {900000080, -20}, {900005111, 100}}, {}},
        {"limitation rule", {{900005106, 1}, {900005105, 2500}},
         {{152, "Begränsningsregeln har minskat din "}, {153, "skatt med 2500 kronor"}}},
    };
    // Every id that a case sets must also be listed here. The values stay in the list, and one
    // left behind would switch on a sentence in the next case.
    const int sources[] = {900000099, 900005025, 900005088, 900005085, 900000163, 900000101, 900000164,
                           900005007, 900005113, 900000081, 900000147, 900000080, 900005111, 900005106,
                           900005105};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int s : sources)
            set(s, 0);
        for (const auto& [id, v] : c.values)
            set(id, v);
        recalc<CKUND_1>(980000);
        // The whole range is compared, not just the fields a case names, so a sentence left from
        // the previous case is found as well. 154 is expected empty throughout.
        for (int no = 146; no <= 154; ++no) {
            std::string expected;
            for (const auto& [f, t] : c.texts)
                if (f == no)
                    expected = t;
            EXPECT_EQ(std::string(str(980000000 + no).data()), expected) << "field " << no;
        }
    }
}

TEST_F(PersonReports, HeaderWithAFixedClockAndTheWayBack)
{
    recalc<CKUND_1>(980000);
    EXPECT_EQ(str(980000200), "Byrån AB");
    EXPECT_EQ(str(980000201), "Box 1");
    EXPECT_EQ(str(980000202), "111 22 Stockholm");
    EXPECT_EQ(str(980000210), "2008-03-14");
    EXPECT_EQ(str(980000211), "") << "no time without the setting";
    EXPECT_EQ(str(980000212), "Sida 1 av 1");
    EXPECT_EQ(str(980000219), "c:\\logo.png");

    // The time is written only while this setting is on; the date does not depend on it.
    settings.setInt("utskrift\\tidsAngivelse", 1);
    recalc<CKUND_1>(980000);
    EXPECT_EQ(str(980000211), "09:05");
    // Switched off again, the time written stays.
    settings.setInt("utskrift\\tidsAngivelse", 0);
    // The clock is moved so that the new date proves the page was written again, while the time
    // keeps its earlier value.
    clock_.set(2008, 3, 15, 10, 30);
    recalc<CKUND_1>(980000);
    EXPECT_EQ(str(980000211), "09:05");
    EXPECT_EQ(str(980000210), "2008-03-15");

    struct Link {
        int pageId;
        int target;
    };
    const Link links[] = {{980000, 930000001}, {983000, 932000001}, {981000, 930000001}, {981005, 930000001},
                          {981010, 930000001}, {984000, 932000001}, {984005, 932000001}, {984010, 932000001}};
    for (const Link& l : links) {
        // Posted messages pile up over the loop; clearing them lets the check see the target of
        // this page alone.
        mainWindow.posted.clear();
        // The pages are held through their common base, so the calls below reach each page's own
        // link handling.
        std::unique_ptr<CVtForm> page;
        switch (l.pageId) {
        case 980000: page = std::make_unique<CKUND_1>(&list(), l.pageId, 1); break;
        case 983000: page = std::make_unique<CKUNDNY_1>(&list(), l.pageId, 1); break;
        case 981000: page = std::make_unique<CKOMPLETT_1>(&list(), l.pageId, 1); break;
        case 981005: page = std::make_unique<CKOMPLETT_2>(&list(), l.pageId, 1); break;
        case 981010: page = std::make_unique<CKOMPLETT_3>(&list(), l.pageId, 1); break;
        case 984000: page = std::make_unique<CKOMPLETTNY_1>(&list(), l.pageId, 1); break;
        case 984005: page = std::make_unique<CKOMPLETTNY_2>(&list(), l.pageId, 1); break;
        default: page = std::make_unique<CKOMPLETTNY_3>(&list(), l.pageId, 1); break;
        }
        const int link = l.pageId * 1000 + 220;
        EXPECT_EQ(page->hasFieldAction(link), 1) << link;
        // 219, the logo field next to the link, stands for a field without an action: it reports 0
        // and posts nothing.
        EXPECT_EQ(page->hasFieldAction(link - 1), 0) << link;
        EXPECT_EQ(page->fieldAction(link - 1, {}), 0);
        EXPECT_TRUE(gotoTargets().empty());
        EXPECT_EQ(page->fieldAction(link, {}), 1);
        EXPECT_EQ(gotoTargets(), std::vector<int>{l.target}) << link;
    }
}

TEST_F(PersonReports, MissingSourceFormsLeaveTheirFieldsEmptyWithoutABox)
{
    // Filled once over a whole calculation, then the data form and the result page go.
    text(930000051, "Rad två");
    // The pages are filled first so that the zeros and empty texts below show fields being
    // cleared, not fields that were never written.
    recalc<CKUND_1>(980000);
    recalc<CKOMPLETT_2>(981005);
    recalc<CKOMPLETT_3>(981010);
    recalc<CKOMPLETTNY_3>(984010);
    ASSERT_NE(get(980000117), 0);
    // Both years' data forms and result pages go, so the reports can neither read figures nor
    // calculate new ones.
    for (int form : {900, 910, 930, 932})
        list().removeForm(form, 1);
    recalc<CKUND_1>(980000);
    recalc<CKOMPLETT_2>(981005);
    recalc<CKOMPLETT_3>(981010);
    recalc<CKOMPLETTNY_3>(984010);
    // A missing source is a normal state for a report and must not stop the user with a message.
    EXPECT_TRUE(mainWindow.boxes.empty());
    for (int no : {20, 23, 54, 59, 100, 115, 117, 119, 125, 130})
        EXPECT_EQ(get(980000000 + no), 0) << no;
    for (int no : {126, 129, 142})
        EXPECT_EQ(str(980000000 + no), "") << no;
    EXPECT_EQ(str(980000002), "Eva Svensson") << "the taxpayer data stay";
    EXPECT_EQ(get(981005049), 0);
    EXPECT_EQ(str(981005212), "Sida 2 av 3") << "page 2 keeps its header";
    EXPECT_EQ(get(981010037), 0);
    // Page 3 without the data form: this year no header, next year only the logo.
    for (int no : {200, 210, 212, 219})
        EXPECT_EQ(str(981010000 + no), "") << no;
    for (int no : {200, 210, 212})
        EXPECT_EQ(str(984010000 + no), "") << no;
    EXPECT_EQ(str(984010219), "c:\\logo.png");
}

// ---------------------------------------------------------------- KOMPLETT / KOMPLETTNY

TEST_F(PersonReports, CompleteReportPageTwo)
{
    for (bool next : {false, true}) {
        SCOPED_TRACE(next ? "KOMPLETTNY" : "KOMPLETT");
        keepDataFormAsWritten(next);
        const int shift = next ? 10000000 : 0;
        const int page = next ? 984005000 : 981005000;
        // The page class has to match the year, and the page id is the id base divided by 1000.
        auto run = [&] { next ? recalc<CKOMPLETTNY_2>(page / 1000) : recalc<CKOMPLETT_2>(page / 1000); };
        const std::pair<int, int> rows[] = {
            {10, 900000049}, {16, 900010011}, {20, 900005093}, {29, 900005033}, {31, 900000052}, {38, 900000171},
            {39, 900005010}, {41, 900000125}, {49, 900005015}, {53, 900005121}, {61, 900005070}, {66, 900005065},
            {69, 900005063}, {67, 900005120}, {68, 900005122}, {88, 900005069}, {92, 900000167}, {54, 900000132},
            {64, 900000160}, {812, 900000096}, {84, 900000070},
        };
        // The counting starts at 10, so 900000049, the first row, holds 10 and becomes the first
        // term of the sum 10 + 100 + 1000 in field 15.
        double v = 10;
        for (const auto& [field, src] : rows)
            set(src + shift, v++);
        set(900000050 + shift, 100);
        set(900000051 + shift, 1000);
        set(900000126 + shift, 5);
        set(900000123 + shift, 7);
        set(900005075 + shift, 99);
        text(900000112 + shift, "20080512");
        run();
        for (const auto& [field, src] : rows)
            EXPECT_EQ(get(page + field), get(src + shift)) << field;
        EXPECT_EQ(get(page + 15), 10 + 100 + 1000);
        // 5 + 7 from 900000126 and 900000123.
        EXPECT_EQ(get(page + 51), 12);
        // 900005075 is read by this year's page alone; next year's leaves field 90 at 0 although
        // its source was set too.
        EXPECT_EQ(get(page + 90), next ? 0 : 99);
        EXPECT_EQ(str(page + 82), "20080512");

        struct Case {
            double capital, storm, floor, deficit, stormBase;
        };
        // The deficit is the negative capital income with its sign turned, -5000 giving 5000, and
        // 0 otherwise. The storm amounts agree with a deduction of at least 200: 1000 - 200 is
        // 800, 1000 - 400 is 600, and 100 - 200 stops at 0.
        const Case cases[] = {
            {-5000, 1000, 150, 5000, 800},
            {0, 1000, 400, 0, 600},
            {2500, 100, 0, 0, 0},
        };
        for (const Case& c : cases) {
            set(900005001 + shift, c.capital);
            set(900000165 + shift, c.storm);
            set(900000166 + shift, c.floor);
            run();
            EXPECT_EQ(get(page + 56), c.deficit) << c.capital;
            EXPECT_EQ(get(page + 91), c.stormBase) << c.storm << "/" << c.floor;
        }
    }
}

TEST_F(PersonReports, CompleteReportPageThreeAndTheHeaderOfEachPage)
{
    keepDataFormAsWritten(false);
    set(900000018, 300000);
    set(900000024, 20000);
    set(900000071, 5000);
    set(900000019, 1000);
    set(900000025, 200);
    set(900000026, 30);
    set(900000034, 4);
    set(900005047, 8.5);
    set(900005013, 777);
    recalc<CKOMPLETT_3>(981010);
    EXPECT_EQ(get(981010005), 300000);
    // 300000 + 20000 - 5000.
    EXPECT_EQ(get(981010009), 315000);
    // 1000 + 200 + 30 - 4: the first three amounts are added and the last is taken off.
    EXPECT_EQ(get(981010044), 1226);
    EXPECT_EQ(get(981010020), 8.5);
    EXPECT_EQ(get(981010055), 777);
    EXPECT_EQ(str(981010001), "640823-3234");

    // Page three of this year has already run above; the other five follow, since a page gets its
    // header from its own recalculation.
    recalc<CKOMPLETT_1>(981000);
    recalc<CKOMPLETT_2>(981005);
    recalc<CKOMPLETTNY_1>(984000);
    recalc<CKOMPLETTNY_2>(984005);
    recalc<CKOMPLETTNY_3>(984010);
    const std::pair<int, const char*> pages[] = {{981000, "Sida 1 av 3"}, {981005, "Sida 2 av 3"},
                                                 {981010, "Sida 3 av 3"}, {984000, "Sida 1 av 3"},
                                                 {984005, "Sida 2 av 3"}, {984010, "Sida 3 av 3"}};
    for (const auto& [pageId, pageText] : pages) {
        const int base = pageId * 1000;
        EXPECT_EQ(str(base + 212), pageText) << pageId;
        EXPECT_EQ(str(base + 200), "Byrån AB") << pageId << ": every page heads itself";
        EXPECT_EQ(str(base + 202), "111 22 Stockholm") << pageId;
        EXPECT_EQ(str(base + 210), "2008-03-14") << pageId;
        EXPECT_EQ(str(base + 219), "c:\\logo.png") << pageId;
    }
}

// ---------------------------------------------------------------- refreshes left out

namespace {

// Every value of the list: number (as bits), text and flags, by form, instance, page and field.
using Picture = std::map<std::tuple<int, int, int, int>, std::tuple<std::uint64_t, std::string, std::uint32_t>>;

// The number is kept as its bit pattern so that the comparison is exact: 0 and -0 count as
// different, and a NaN equals itself, which comparing doubles would not give.
Picture picture(const CForm2Dlist& list)
{
    Picture p;
    for (const CFormInstance* f : list.instances)
        for (const CPageValues* page : f->pages)
            for (const CFieldValue* v : page->fields)
                p[{f->formNo, f->instance, page->pageId, v->fieldNo}] = {std::bit_cast<std::uint64_t>(v->number),
                                                                         v->text.str(), v->flags};
    return p;
}

// Puts every value back as the picture holds it (the list holds the same forms).
void restore(CForm2Dlist& list, const Picture& p)
{
    for (CFormInstance* f : list.instances)
        for (CPageValues* page : f->pages)
            for (CFieldValue* v : page->fields) {
                // A field that the picture does not hold makes at throw, so a form added since the
                // picture was taken ends the test instead of passing unnoticed.
                const auto& [number, text, flags] = p.at({f->formNo, f->instance, page->pageId, v->fieldNo});
                v->number = std::bit_cast<double>(number);
                v->text = RWCString(text);
                v->flags = flags;
            }
}

} // namespace

// The main window's order after a change: the data forms' refreshes of both years, then the report
// pages. Under a calculation scope the reports' refreshes that would repeat one that changed nothing
// are left out; every value comes out as without the scope, for each of a set of changes made before
// the refreshes or between two of them.
TEST_F(PersonReports, RefreshesLeftOutUnderAScopeChangeNoValue)
{
    // The position in this list matters: the rounds below place a change before step 0, 2 or 5,
    // which means before everything, after both data forms, and between the first two pages of
    // KOMPLETT.
    const std::vector<std::function<void()>> steps = {
        [&] { refreshPersonCalculation(list(), false); },
        [&] { refreshPersonCalculation(list(), true); },
        [&] { recalc<CKUND_1>(980000); },
        [&] { recalc<CKUNDNY_1>(983000); },
        [&] { recalc<CKOMPLETT_1>(981000); },
        [&] { recalc<CKOMPLETT_2>(981005); },
        [&] { recalc<CKOMPLETT_3>(981010); },
        [&] { recalc<CKOMPLETTNY_1>(984000); },
        [&] { recalc<CKOMPLETTNY_2>(984005); },
        [&] { recalc<CKOMPLETTNY_3>(984010); },
    };
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes build on each other, because what one leaves in the list is the start of the
    // next. The salary under manual transfer needs the boxes set just before it, and the entry
    // after it sets them back.
    const Change changes[] = {
        {"nothing", [] {}},
        {"a salary", [&] { set(kSalary, 412345); }},
        {"the same salary again", [&] { set(kSalary, 412345); }},
        {"a dialog amount the data form takes", [&] { set(931011001, 25000); }},
        {"a late-filing fee", [&] { set(930000029, 500); }},
        {"manual transfer", [&] { text(930000040, ""); text(930000041, "X"); }},
        {"a salary under manual transfer", [&] { set(kSalary, 300000); }},
        {"automatic transfer again", [&] { text(930000040, "X"); text(930000041, ""); }},
        {"next year's late-filing fee", [&] { set(932000029, 300); }},
        {"a report's own field", [&] { set(981000050, 7); }},
        {"the data form directly", [&] { set(900000017, 123456); }},
    };
    int skipped = 0;
    // Each round raises the salary by 1000, so its first refresh has something new to calculate
    // and does not find the state of the round before.
    double salary = 400000;
    for (const Change& c : changes) {
        // Before the refreshes, after the data forms', and between two report pages.
        for (const std::size_t at : {std::size_t{0}, std::size_t{2}, std::size_t{5}}) {
            SCOPED_TRACE(std::string(c.what) + " before step " + std::to_string(at));
            set(kSalary, salary += 1000);
            // Taken after the new salary is set, so both runs start from exactly the same values.
            const Picture before = picture(list());
            auto run = [&] {
                for (std::size_t i = 0; i < steps.size(); ++i) {
                    if (i == at)
                        c.make();
                    steps[i]();
                }
            };
            {
                const PersonCalculationScope scope;
                run();
                // The count is read while the scope is still open; the block then closes it, so
                // the second run refreshes everything.
                skipped += PersonCalculationScope::skipped();
            }
            const Picture kept = picture(list());
            restore(list(), before);
            run();
            const Picture full = picture(list());
            // Equal sizes together with every key of the full run being found mean that both runs
            // hold the same fields, with none extra on either side.
            EXPECT_EQ(kept.size(), full.size());
            for (const auto& [key, value] : full) {
                const auto it = kept.find(key);
                ASSERT_NE(it, kept.end());
                EXPECT_EQ(it->second, value) << "form " << std::get<0>(key) << " page " << std::get<2>(key)
                                             << " field " << std::get<3>(key);
            }
        }
    }
    // If nothing had been left out, the comparisons above would have set two full runs against
    // each other and shown nothing about the scope.
    EXPECT_GT(skipped, 0);
    // Without a scope nothing is left out.
    const int outside = PersonCalculationScope::skipped();
    for (const auto& step : steps)
        step();
    EXPECT_EQ(PersonCalculationScope::skipped(), outside);
}

// ---------------------------------------------------------------- ACK / ACKNY

class AccumulatedIncome : public PersonReports {
protected:
    // The lines shown, as "label|amount" (amount empty when hidden), from 020 to 340.
    std::vector<std::string> lines(int pageId)
    {
        std::vector<std::string> out;
        CVtForm f(&list(), pageId, 1);
        for (int no = 20; no <= 340; no += 10) {
            const int id = pageId * 1000 + no;
            // A hidden label drops the whole line, so the result holds just what a reader of the
            // page would see.
            if (f.isFieldHidden(id, 1))
                continue;
            RWCString t = str(id);
            // A styled label carries its formatting in the text. The parser needs a variable for
            // every part, but only the plain text is kept, with a star to show that the line was
            // styled.
            if (hasStyleMark(t)) {
                RWCString body, face, placement, plain;
                stripStyleMark(t, body);
                int a, b, c, d, e, g, h, i;
                parseStyledText(body, face, a, b, c, d, e, g, h, placement, i, plain);
                t = "*" + plain;
            }
            std::string line = t.data();
            // The last two lines, 330 and 340, have no amount field, so the number after them is
            // not looked at.
            if (no <= 320 && !f.isFieldHidden(id + 1, 1)) {
                const double v = get(id + 1);
                // A zero marked as explicit comes out as "0!" and an ordinary one as "0". Other
                // amounts lose any fraction in the conversion to a whole number.
                line += "|" + (v == 0 && f.isExplicitZero(id + 1, 1) ? std::string("0!") : std::to_string(static_cast<long long>(v)));
            }
            out.push_back(line);
        }
        return out;
    }
    void seed(bool next, std::initializer_list<std::pair<int, double>> values)
    {
        const int base = next ? 910000000 : 900000000;
        // These fields are cleared first, so a seed describes the whole case and nothing remains
        // from an earlier one.
        for (int no : {37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 5002, 5008, 5085, 10007})
            set(base + no, 0);
        for (const auto& [no, v] : values)
            set(base + no, v);
    }
};

TEST_F(AccumulatedIncome, FullExplanation)
{
    keepDataFormAsWritten(false);
    // The yearly amount is 100000 / 4 = 25000. This year's income without the distributed amount
    // is 400000 - 100000 = 300000, and with 200000 and 100000 the sum is 600000, on average
    // 150000. Adding 25000 and the threshold increase 7400 gives 182400. The tax is 20% of the
    // 82400 above the threshold 100000, which is 16480, times 4 years 65920. The 35000 in the
    // closing text is 30000 + 5000.
    seed(false, {{46, 4}, {48, 100000}, {45, 200000}, {43, 100000}, {5002, 400000}, {5008, 30000}, {5085, 5000},
                 {10007, 100000}});
    recalc<CACK_1>(956000);
    EXPECT_EQ(get(956000011), 100000);
    EXPECT_EQ(str(956000001), "Eva Svensson");
    const std::vector<std::string> expected = {
        "*Antal fördelningsår bakåt:|4",
        "*Årsbelopp:|25000",
        "*Beskattningsbar förvärvsinkomst:",
        "Tax 2007 (fördelningsbelopp ej medräknat)|300000",
        "Tax 2006|200000",
        "Tax 2004|100000",
        "*Summa:|600000",
        "*Genomsnittsinkomst:|150000",
        "*Skiktgränsökning:|7400",
        "*Årsbelopp:|25000",
        "*Beräkningsunderlag:|182400",
        "*Skatt per fördelningsår:",
        "20% av (182400 - 100000)|16480",
        "*Total skatt på ackumulerad inkomst:",
        "16480 x 4|65920",
        "Om särskild skatteberäkning inte gjorts skulle din statliga skatt ha blivit ",
        "35000 kr",
        "Ackumulerad inkomst har sänkt din statliga inkomstskatt med 5000 kr",
    };
    EXPECT_EQ(lines(956000), expected);
}

TEST_F(AccumulatedIncome, Cases)
{
    keepDataFormAsWritten(false);
    keepDataFormAsWritten(true);
    // The threshold increase by the years backwards and forwards.
    struct Increase {
        int back, forward;
        const char* line;
    };
    // The increase depends on both year counts and not on their sum: 4 back gives 7400, 6 back and
    // 2 forward 6800, 2 back and 6 forward 0. Five years forward alone gives an explicit zero, and
    // twelve back gives 0 where ten gives 33000.
    const Increase increases[] = {
        {4, 0, "*Skiktgränsökning:|7400"}, {6, 2, "*Skiktgränsökning:|6800"}, {2, 6, "*Skiktgränsökning:|0"},
        {0, 5, "*Skiktgränsökning:|0!"},  {10, 0, "*Skiktgränsökning:|33000"}, {12, 0, "*Skiktgränsökning:|0"},
    };
    for (const Increase& c : increases) {
        // The 1000 in field 44 is an earlier year's income. Without any such income the page
        // leaves out the threshold line altogether.
        seed(false, {{46, static_cast<double>(c.back)}, {47, static_cast<double>(c.forward)}, {44, 1000}});
        recalc<CACK_1>(956000);
        const auto shown = lines(956000);
        EXPECT_NE(std::find(shown.begin(), shown.end(), std::string(c.line)), shown.end())
            << c.back << "/" << c.forward;
    }
    EXPECT_EQ(CAccumulatedIncomePage::thresholdIncrease(0, 0), 0);

    // No previous income: the year lines, the yearly amount and the closing sentence only.
    seed(false, {{46, 2}, {47, 1}, {48, 30000}, {5002, 50000}, {5085, 700}});
    recalc<CACK_1>(956000);
    // The years in both directions share the amount: 30000 / (2 + 1) is 10000.
    EXPECT_EQ(lines(956000), (std::vector<std::string>{"*Antal fördelningsår bakåt:|2", "*Antal framtida fördelningsår:|1",
                                                       "*Årsbelopp:|10000",
                                                       "Ackumulerad inkomst har sänkt din statliga inkomstskatt med 700 kr"}));

    // Twelve years: the divisors stop at ten, the total multiplies by twelve. No threshold: " - )".
    seed(false, {{46, 12}, {48, 100000}, {45, 50000}, {5002, 100000}});
    // The yearly amount is 100000 / 10 and the average 50000 / 10, since this year's 100000 is
    // wholly the distributed amount. 10000 + 5000 gives 15000, 20% of it is 3000, and 3000 x 12 is
    // 36000.
    recalc<CACK_1>(956000);
    auto shown = lines(956000);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "*Årsbelopp:|10000"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "20% av (15000 - )|3000"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "3000 x 12|36000"), shown.end());

    // No taxable income of the year: no current-year line, the other years still sum up.
    seed(false, {{46, 1}, {45, 500}, {44, 700}});
    recalc<CACK_1>(956000);
    shown = lines(956000);
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const std::string& s) { return s.find("Tax 2007") == 0; }), 0);
    // 500 + 700 from the two earlier years.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "*Summa:|1200"), shown.end());

    // Next year's labels and way back.
    seed(true, {{46, 1}, {45, 500}, {37, 300}, {5002, 1000}});
    // The labels follow the year of the form: field 45 is 2006 on this year's page and 2007 here,
    // and field 37, eight numbers lower, is 1999.
    recalc<CACKNY_1>(957000);
    shown = lines(957000);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Tax 2008 (fördelningsbelopp ej medräknat)|1000"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Tax 2007|500"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Tax 1999|300"), shown.end());
    CACKNY_1 next(&list(), 957000, 1);
    mainWindow.posted.clear();
    // The way back on this page is a button, so it is reached through fieldChanged and not through
    // a field action as on the other reports.
    next.fieldChanged(957000500);
    EXPECT_EQ(gotoTargets(), std::vector<int>{932000001});

    // Without the data form only name and number remain.
    list().removeForm(900, 1);
    recalc<CACK_1>(956000);
    EXPECT_TRUE(lines(956000).empty());
    CVtForm f(&list(), 956000, 1);
    // Visibility is asked for directly, because lines starts at field 20 and sees neither the name
    // and number nor field 11.
    EXPECT_FALSE(f.isFieldHidden(956000002, 1));
    EXPECT_TRUE(f.isFieldHidden(956000011, 1));
}

} // namespace
