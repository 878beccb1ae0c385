// The eleven applications on their own pages: identity, checks of typed values, exclusive groups,
// sums, 4302's year in FR, 4318's fetch from the tax calculation, 4514's shares and county rates
// and 4805's birth-year groups.

#include "returnforms/supplementary/Applications.h"
#include "returnforms/supplementary/SupplementaryFieldRules.h"

#include "ApplicationFixture.h"

#include "core/DateUtil.h"
#include "forms/model/FieldRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using returntest::typeText;

namespace {

class ApplicationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        r.mainWindow.activeFormWindow = &window;
        clearFieldRules();
        installSupplementaryFieldRules();
    }
    void TearDown() override { clearFieldRules(); }

    template <class Page>
    std::unique_ptr<Page> open(int formNo, int pageId)
    {
        const int n = r.list().lastInstance(formNo) ? r.list().lastInstance(formNo) : r.add(formNo);
        return std::make_unique<Page>(&r.list(), pageId, n);
    }
    std::string text(int fieldId, int instance = 1) { return r.str(fieldId, instance).str(); }
    void tick(CVtForm& page, int fieldId) { typeText(page, fieldId, "X"); }

    apptest::ApplicationData r;
    forms::testing::FakeFormWindow window;
};

TEST_F(ApplicationsTest, IdentityOfEachApplication)
{
    struct Case {
        const char* name;
        int formNo;
        std::function<std::unique_ptr<CVtForm>(CForm2Dlist*, int)> make;
        int pageId;
        std::map<int, std::string> expected;
        std::vector<int> greyed;
    };
    auto maker = [](auto tag) {
        using Page = typename decltype(tag)::type;
        return [](CForm2Dlist* list, int page) -> std::unique_ptr<CVtForm> { return std::make_unique<Page>(list, page, 1); };
    };
    const std::string address = "Storgatan 1, 12345 Kvarnby";
    const Case cases[] = {
        {"4301", 415, maker(std::type_identity<C4301_1>{}), 415000,
         {{415000002, "Anna Berg"}, {415000003, "Storgatan 1"}, {415000004, "12345 Kvarnby"},
          {415000005, "450101-1234"}, {415000006, "08-111"}, {415000007, "08-222"}, {415000050, "2007"}},
         {415000002, 415000003, 415000004, 415000005, 415000006, 415000007}},
        {"4302", 411, maker(std::type_identity<C4302_1>{}), 411000,
         {{411000002, "450101-1234"}, {411000003, "Anna Berg"}, {411000004, "Storgatan 1"},
          {411000005, "12345 Kvarnby"}},
         {411000002, 411000003, 411000004, 411000005}},
        {"4303", 417, maker(std::type_identity<C4303_1>{}), 417000,
         {{417000002, "2007"}, {417000004, "Anna Berg"}, {417000005, address}, {417000006, "450101-1234"}},
         {}},
        {"4893", 416, maker(std::type_identity<C4893_1>{}), 416000,
         {{416000004, "Anna Berg, " + address}, {416000006, "450101-1234"}, {416000041, "08-111"}},
         {416000041}},
        {"4305", 400, maker(std::type_identity<C4305_1>{}), 400000,
         {{400000002, "Anna Berg"}, {400000003, address}, {400000005, "450101-1234"}, {400000006, "08-222"}},
         {}},
        {"4318", 335, maker(std::type_identity<C4318_1>{}), 335000,
         {{335000002, "2006"}, {335000003, "2007"}, {335000004, "Anna Berg"}, {335000005, "450101-1234"},
          {335000006, address}, {335000007, "08-111"}},
         {}},
        {"4805", 430, maker(std::type_identity<C4805_1>{}), 430000,
         {{430000005, "450101-1234"}, {430000006, "Anna Berg"}, {430000020, "Storgatan 1"},
          {430000021, "12345 Kvarnby"}},
         {}},
        {"4813", 380, maker(std::type_identity<C4813_1>{}), 380000,
         {{380000005, "Anna Berg"}, {380000006, "450101-1234"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r.add(c.formNo);
        c.make(&r.list(), c.pageId)->recalculate();
        for (const auto& [id, value] : c.expected)
            EXPECT_EQ(text(id), value) << id;
        for (int id : c.greyed)
            EXPECT_EQ(r.enabledState(id), 0) << id;
    }
    r.expectNoFieldApiErrors();
}

TEST_F(ApplicationsTest, IdentityKeepsWhatTheBasicDataLacks)
{
    // 4301: an empty street keeps the page's; 4805 puts the c/o line before the street.
    auto p4301 = open<C4301_1>(415, 415000);
    r.text(415000003, "Gamla vägen 2");
    r.mainWindow.taxpayer.gatuadress = "";
    r.mainWindow.taxpayer.co = "Eva Berg";
    p4301->recalculate();
    EXPECT_EQ(text(415000003), "Gamla vägen 2");
    auto p4805 = open<C4805_1>(430, 430000);
    p4805->recalculate();
    EXPECT_EQ(text(430000020), "Eva Berg, ");

    // 4893 without any identity: name and number stay editable and empty; the date stays once set.
    r.mainWindow.taxpayer.namn = "";
    r.mainWindow.taxpayer.personalNo = "";
    auto p4893 = open<C4893_1>(416, 416000);
    r.text(416000001, "20060105");
    p4893->recalculate();
    EXPECT_EQ(text(416000004), "");
    EXPECT_EQ(r.enabledState(416000004), 1);
    EXPECT_EQ(r.enabledState(416000006), 1);
    EXPECT_EQ(text(416000001), "20060105");
    r.text(416000001, "");
    p4893->recalculate();
    EXPECT_EQ(text(416000001), getToday().str());

    // 4318: a postal address of a single blank and no street write no address; a typed telephone
    // stays.
    auto p4318 = open<C4318_1>(335, 335000);
    r.text(335000006, "Typad");
    r.text(335000007, "070-1");
    r.mainWindow.taxpayer.telefonBostad = "08-9";
    r.mainWindow.taxpayer.postnummer = "";
    r.mainWindow.taxpayer.postort = "";
    p4318->recalculate();
    EXPECT_EQ(text(335000006), "Typad");
    EXPECT_EQ(text(335000007), "070-1");
    EXPECT_EQ(text(335000001), getToday().str());
    r.text(335000007, "   ");
    p4318->recalculate();
    EXPECT_EQ(text(335000007), "08-9");
}

TEST_F(ApplicationsTest, DatesYearsAndPeriodsAreChecked)
{
    auto p4303 = open<C4303_1>(417, 417000);
    auto p4305 = open<C4305_1>(400, 400000);
    auto p4301 = open<C4301_1>(415, 415000);
    struct Case {
        CVtForm* page;
        int field;
        const char* typed;
        const char* kept;
        const char* box; // the warning, or "" for none
    };
    const Case cases[] = {
        {p4303.get(), 417000011, "20060101-20060630", "20060101-20060630", ""},
        {p4303.get(), 417000029, "20060101-2006063", "", "Felaktigt datum (ÅÅÅÅMMDD-ÅÅÅÅMMDD)."},
        {p4303.get(), 417000011, "20061301-20061302", "", "Felaktigt datum (ÅÅÅÅMMDD-ÅÅÅÅMMDD)."},
        {p4305.get(), 400000020, "", "", "Ange fyrsiffrigt årtal. (ÅÅÅÅ)"},
        {p4305.get(), 400000025, "06", "", "Ange fyrsiffrigt årtal. (ÅÅÅÅ)"},
        {p4305.get(), 400000020, "2006", "2006", ""},
        {p4301.get(), 415000001, "20061340", "", "Felaktigt datum (ÅÅÅÅMMDD)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " " + c.typed);
        r.mainWindow.boxes.clear();
        typeText(*c.page, c.field, c.typed);
        EXPECT_EQ(text(c.field), c.kept);
        const std::vector<std::string> boxes = r.boxTexts();
        if (*c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], c.box);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

TEST_F(ApplicationsTest, ExclusiveGroups)
{
    auto p4302 = open<C4302_1>(411, 411000);
    auto p4303 = open<C4303_1>(417, 417000);
    auto p4893 = open<C4893_1>(416, 416000);
    auto p4305 = open<C4305_1>(400, 400000);
    auto p4350 = open<C4350_1>(337, 337000);
    auto p4511 = open<C4511_1>(418, 418000);
    auto p4813 = open<C4813_1>(380, 380000);
    struct Case {
        CVtForm* page;
        std::vector<int> group;
    };
    const Case cases[] = {
        {p4302.get(), {411000006, 411000007, 411000008}},
        {p4303.get(), {417000016, 417000017}},
        {p4303.get(), {417000023, 417000024}},
        {p4893.get(), {416000008, 416000009}},
        {p4305.get(), {400000015, 400000016, 400000017, 400000018, 400000019}},
        {p4305.get(), {400000026, 400000027, 400000028, 400000029}},
        {p4305.get(), {400000031, 400000032, 400000033}},
        {p4350.get(), {337000011, 337000012}},
        {p4350.get(), {337000045, 337000046}},
        {p4350.get(), {337000048, 337000050}},
        {p4350.get(), {337000053, 337000054, 337000055}},
        {p4511.get(), {418000030, 418000031}},
        {p4813.get(), {380000011, 380000013, 380000015, 380000017}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group.front());
        for (int id : c.group)
            r.text(id, "X");
        tick(*c.page, c.group.back());
        for (int id : c.group)
            EXPECT_EQ(text(id), id == c.group.back() ? "X" : "") << id;
    }
    // 4813's choices also empty both details.
    r.text(380000012, "skäl");
    r.text(380000016, "1000");
    tick(*p4813, 380000013);
    EXPECT_EQ(text(380000012), "");
    EXPECT_EQ(text(380000016), "");
    EXPECT_EQ(text(380000011), "");
    // 4350: a detail typed for one alternative chooses it and empties the other's.
    r.text(337000050, "X");
    r.text(337000051, "Norge");
    typeText(*p4350, 337000049, "Verkstad AB");
    EXPECT_EQ(text(337000048), "X");
    EXPECT_EQ(text(337000050), "");
    EXPECT_EQ(text(337000051), "");
    r.expectNoFieldApiErrors();
}

TEST_F(ApplicationsTest, Sums)
{
    auto p4302 = open<C4302_1>(411, 411000);
    auto p4305 = open<C4305_1>(400, 400000);
    auto p4511 = open<C4511_1>(418, 418000);
    auto p4318 = open<C4318_1>(335, 335000);
    returntest::type(*p4302, 411000022, 100);
    returntest::type(*p4302, 411000023, 250);
    EXPECT_EQ(r.get(411000024), 350);
    // A typed sum of 4305 is replaced.
    returntest::type(*p4305, 400000040, 10);
    returntest::type(*p4305, 400000041, 5);
    returntest::type(*p4305, 400000042, 999);
    EXPECT_EQ(r.get(400000042), 15);
    returntest::type(*p4305, 400000044, 7);
    returntest::type(*p4305, 400000047, 3);
    EXPECT_EQ(r.get(400000045), 7);
    EXPECT_EQ(r.get(400000048), 3);
    for (int id : {418000053, 418000063, 418000073, 418000083, 418000093})
        returntest::type(*p4511, id, 1000);
    EXPECT_EQ(r.get(418000100), 5000);
    returntest::type(*p4318, 335000010, 100);
    returntest::type(*p4318, 335000012, 20);
    EXPECT_EQ(r.get(335000035), 120);
}

TEST_F(ApplicationsTest, IncomeYearGoesIntoTheFirstFrOnly)
{
    auto p4302 = open<C4302_1>(411, 411000);
    // Without FR nothing is made and nothing complains.
    p4302->recalculate();
    EXPECT_EQ(r.list().findForm(265, 1), nullptr);
    EXPECT_TRUE(r.mainWindow.boxes.empty());
    // With FR 2 and 3 the lowest gets the year, whatever this page's instance.
    r.attach(265, 0, 2);
    r.attach(265, 0, 3);
    p4302->recalculate();
    EXPECT_EQ(text(265000004, 2), "2006");
    EXPECT_EQ(text(265000004, 3), "");
    EXPECT_TRUE(r.mainWindow.boxes.empty());
}

TEST_F(ApplicationsTest, EarlyRefundFetchesFromTheTaxCalculation)
{
    r.writePage(900000, {{32, returntest::Num}, {33, returntest::Num}, {69, returntest::Num}});
    r.writePage(905000, {{15, returntest::Num}});
    int personRuns = 0, companyRuns = 0;
    vtFormServices().recalculatePersonTax = [&](CForm2Dlist& list) {
        ++personRuns;
        CVtForm data(&list, 900000, 1);
        data.setFieldValue(900000032, 1000, 1);
        data.setFieldValue(900000069, 200, 1);
        data.setFieldValue(900000033, 30, 1);
        return true;
    };
    vtFormServices().recalculateCompanyTax = [&](CForm2Dlist& list) {
        ++companyRuns;
        CVtForm(&list, 905000, 1).setFieldValue(905000015, 4000, 1);
        return true;
    };
    auto page = open<C4318_1>(335, 335000);

    // Without a data form the amounts are only greyed.
    r.set(335000010, 5);
    tick(*page, 335000900);
    EXPECT_EQ(r.enabledState(335000010), 0);
    EXPECT_EQ(r.get(335000010), 5);
    EXPECT_EQ(personRuns + companyRuns, 0);

    // A company return: only the final tax is fetched.
    r.attach(905, 0, 1);
    page->recalculate();
    EXPECT_EQ(companyRuns, 1);
    EXPECT_EQ(r.get(335000010), 5);
    EXPECT_EQ(r.get(335000012), 4000);
    EXPECT_EQ(r.get(335000035), 4005);

    // A person's return: all three from the person's calculation, greyed, and their sum.
    r.attach(900, 0, 1);
    page->recalculate();
    EXPECT_EQ(personRuns, 1);
    EXPECT_EQ(r.get(335000010), 1000);
    EXPECT_EQ(r.get(335000011), 200);
    EXPECT_EQ(r.get(335000012), 30);
    EXPECT_EQ(r.get(335000035), 1230);
    for (int id : {335000010, 335000011, 335000012})
        EXPECT_EQ(r.enabledState(id), 0) << id;

    // Unticked: editable again, the values kept.
    typeText(*page, 335000900, "");
    for (int id : {335000010, 335000011, 335000012})
        EXPECT_EQ(r.enabledState(id), 1) << id;
    EXPECT_EQ(r.get(335000010), 1000);
    vtFormServices() = {};
    r.expectNoFieldApiErrors();
}

TEST_F(ApplicationsTest, StormTimberSharesAndCountyRates)
{
    auto page = open<C4514_1>(356, 356000);
    struct Share {
        const char* name;
        double a2, a3, a12, a13;
        bool message;
    };
    const Share shares[] = {
        {"1/2 and 1/2", 1, 2, 1, 2, false},
        {"1/2 and 2/3", 1, 2, 2, 3, true},
        {"3/2 alone", 3, 2, 0, 0, true},
        {"1 of 0 is no share", 1, 0, 0, 0, false},
    };
    for (const Share& s : shares) {
        SCOPED_TRACE(s.name);
        r.mainWindow.boxes.clear();
        r.set(356000002, s.a2);
        r.set(356000003, s.a3);
        r.set(356000012, s.a12);
        r.set(356000013, s.a13);
        page->fieldChanged(356000003);
        const std::vector<std::string> boxes = r.boxTexts();
        EXPECT_EQ(boxes.size(), s.message ? 1u : 0u);
        if (s.message) {
            EXPECT_EQ(boxes[0], "Ägarandel kan inte överstiga 100%");
            EXPECT_EQ(r.mainWindow.boxes[0].style & kit::mb::IconMask, kit::mb::IconStop);
        }
        EXPECT_EQ(r.get(356000002), s.a2);
    }

    RWCStringDlist list;
    page->fillChoiceList(356000040, &list);
    std::vector<std::string> counties;
    for (RWCString* t : list)
        counties.push_back(t->str());
    list.clearAndDestroy();
    const std::vector<std::string> expected = {"Skåne län",      "Blekinge län", "Kronobergs län",
                                               "Kalmar län",     "Jönköpings län", "Hallands län",
                                               "Västra Götalands län", "Östergötlands län"};
    EXPECT_EQ(counties, expected);
    const double rates[] = {7.4, 7.1, 5.7, 5.1, 5.3, 6.8, 5.8, 5.4};
    r.set(356000045, 1000);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        typeText(*page, 356000040, expected[k].c_str());
        EXPECT_DOUBLE_EQ(r.get(356000046), rates[k]) << expected[k];
        EXPECT_DOUBLE_EQ(r.get(356000047), std::floor(1000 * rates[k] + 0.0005) * 0.84) << expected[k];
    }
    typeText(*page, 356000040, "Skåne län");
    EXPECT_DOUBLE_EQ(r.get(356000047), 6216);
    typeText(*page, 356000040, "Gotlands län");
    EXPECT_EQ(r.get(356000046), 0);
    EXPECT_EQ(r.get(356000047), 0);

    // "Hämta från basuppgifter" on the identity fields.
    EXPECT_EQ(page->hasFieldAction(356000004), 1);
    EXPECT_EQ(page->hasFieldAction(356000045), 0);
    page->fieldPopupMenu(356000004, {});
    ASSERT_EQ(r.mainWindow.popups.size(), 1u);
    EXPECT_EQ(r.mainWindow.popups[0].items.at(0).text, RWCString("Hämta från basuppgifter"));
    window.pageId = 356000;
    window.instance = 1;
    window.currentFieldId = 356000004;
    kit::CommandEvent fetch(14000);
    EXPECT_EQ(page->onCommand(fetch), 1);
    EXPECT_EQ(text(356000001), "450101-1234");
    EXPECT_EQ(text(356000004), "Anna Berg");
    EXPECT_EQ(text(356000006), "12345 Kvarnby");
}

TEST_F(ApplicationsTest, SimplifiedReturnContributionsByBirthYear)
{
    auto page = open<C4805_1>(430, 430000);
    r.set(430000028, 100000);
    r.set(430000029, 100000);
    r.set(430000030, 100000);
    r.set(430000043, 5);
    struct Case {
        const char* number;
        double g1, g2, g3;
    };
    const Case cases[] = {
        {"420101-1234", 29920, 0, 0}, {"400101-1234", 0, 10210, 0}, {"370101-1234", 0, 0, 24260},
        {"450101+1234", 29920, 0, 0}, {"050101+1234", 0, 0, 24260}, {"", 29920, 0, 0},
        {"050101-1234", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        typeText(*page, 430000015, c.number);
        EXPECT_EQ(r.get(430000040), c.g1);
        EXPECT_EQ(r.get(430000041), c.g2);
        EXPECT_EQ(r.get(430000042), c.g3);
        EXPECT_EQ(r.get(430000044), c.g1 + c.g2 + c.g3 + 5);
    }
}

} // namespace
