// The depreciation statements on the program's own pages: the head block and the fiscal year, the
// share of the year a row's item was held, the row depreciation with its limit, the formats and
// warnings of the rows, the building types of 1911 and 1970, the two pages of 1980 and 1981, and
// the two rules of 1800 and the rows of 1830.

#include "returnforms/supplementary/BuildingDepreciation.h"
#include "returnforms/supplementary/LandDepreciation.h"
#include "returnforms/supplementary/MachineryDepreciation.h"
#include "returnforms/supplementary/SupplementaryFieldRules.h"

#include "forms/model/FieldRules.h"
#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Shared fixture: real page files in a fake return, with a fake form window as the active one. The
// tests type through the helpers below, so that the installed field rules run, and read the
// results back from the return data by field id and instance.
class DepreciationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        for (int page : {330000, 500000, 505000, 510000, 515000, 520000, 520005, 525000, 525005})
            fs::copy_file(fs::path(VT_BIN_DIR) / (std::to_string(page) + ".ctl"),
                          r.programFolder() / (std::to_string(page) + ".ctl"), fs::copy_options::overwrite_existing);
        r.mainWindow.activeFormWindow = &window;
        r.mainWindow.taxpayer.namn = "Skogsbruk AB";
        r.mainWindow.taxpayer.personalNo = "556000-0001";
        // The rules are registered outside the fixture, so whatever an earlier test left is
        // cleared before the supplementary rules go in, and TearDown clears them again for the
        // tests that follow.
        clearFieldRules();
        installSupplementaryFieldRules();
    }
    void TearDown() override { clearFieldRules(); }

    // Stores the value and then reports the change, and it is the report that starts the rules.
    // Tests call setFieldValue alone to prepare inputs that a later typed field or a recalculation
    // is to pick up.
    static void type(CVtForm& page, int fieldId, double value)
    {
        page.setFieldValue(fieldId, value);
        page.fieldChanged(fieldId);
    }
    static void typeText(CVtForm& page, int fieldId, const char* text)
    {
        page.setFieldText(fieldId, text);
        page.fieldChanged(fieldId);
    }
    // The fiscal-year block typed: calendar year ("" "") or the two dates.
    static void fiscalYear(CVtForm& page, int formNo, const char* from, const char* to)
    {
        // Form numbers are the page number without its last three digits, so 515 gives 515000000,
        // the base of the ids on the form's first page.
        const int b = formNo * 1000000;
        if (*from) {
            // The start date is stored without a change report; the report on the end date then
            // finds both dates in place, and no row is computed for a half-entered year.
            page.setFieldText(b + 6, from);
            typeText(page, b + 7, to);
        } else {
            typeText(page, b + 4, "X");
        }
    }
    // Returns the message texts gathered since the last call and empties the list. A call whose
    // result is ignored therefore discards earlier messages, and a comparison covers everything
    // raised since the previous call.
    std::vector<std::string> boxTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : r.mainWindow.boxes)
            texts.push_back(box.text.str());
        r.mainWindow.boxes.clear();
        return texts;
    }

    returntest::ReturnData r;
    forms::testing::FakeFormWindow window;
};

using Texts = std::vector<std::string>;

// ---- head block ----

TEST_F(DepreciationTest, HeadBlockFillsTheFiscalYearOnlyWhileItIsEmpty)
{
    using buildingimpr::row;
    // A calendar year marks box 4 and leaves the dates empty; a broken year marks box 5 and fills
    // both dates.
    const struct {
        const char* fiscalYear;
        const char *box4, *box5, *from, *to;
    } cases[] = {
        {"20060101-20061231", "X", "", "", ""},
        {"20060501-20070430", "", "X", "20060501", "20070430"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fiscalYear);
        r.mainWindow.taxpayer.rakenskapsar = c.fiscalYear;
        const int n = r.attach(form::F1911, 0);
        C1911_1 page(&r.list(), 515000, n);
        page.setFieldValue(515000012, 4);
        page.setFieldValue(515000000 + row(0, 2), 100000);
        page.setFieldValue(515000000 + row(0, 4), 99999); // raised above the computed: reset
        // Fills the head and, as the dates were empty on entry, computes the rows too: 4 % of
        // 100000 replaces 99999 with 4000. This holds for the broken year as well, whose dates are
        // filled by this same call.
        page.recalculate();
        EXPECT_EQ(r.str(515000001, n), "Skogsbruk AB");
        EXPECT_EQ(r.str(515000003, n), "556000-0001");
        EXPECT_EQ(r.get(515000160, n), static_cast<double>(page.getAttachmentNumber(form::F1911)));
        EXPECT_EQ(r.str(515000004, n), c.box4);
        EXPECT_EQ(r.str(515000005, n), c.box5);
        EXPECT_EQ(r.str(515000006, n), c.from);
        EXPECT_EQ(r.str(515000007, n), c.to);
        EXPECT_DOUBLE_EQ(r.get(515000000 + row(0, 4), n), 4000);
        EXPECT_DOUBLE_EQ(r.get(515000170, n), 100000);
    }
    // With both dates filled the rows are left as they are.
    const int n = r.list().lastInstance(form::F1911);
    C1911_1 page(&r.list(), 515000, n);
    // An amount that no computation would give at 4 % of 100000; finding it again after the
    // recalculation shows that the row was not touched.
    r.set(515000000 + row(0, 4), 123, n);
    page.recalculate();
    EXPECT_DOUBLE_EQ(r.get(515000000 + row(0, 4), n), 123);
    EXPECT_EQ(r.str(515000007, n), "20070430");
}

// ---- year fraction and row depreciation ----

TEST_F(DepreciationTest, YearFractionRulesInOrder)
{
    using buildingimpr::row;
    // Base 100 000 at 4 %: a whole year gives 4 000.
    const struct {
        // The amounts are 4000 times the share of a year held. From 1 July to 31 December gives
        // exactly 2000, where counting days (184 of 365) would give about 2016. An eighteen-month
        // year gives 18/12, thus 6000. A date after the year's end warns but still counts as the
        // whole year.
        const char* name;
        const char *from, *to, *acquired;
        double expected;
        Texts warnings;
    } cases[] = {
        {"calendar year, bought 1 July", "", "", "20060701", 2000, {}},
        {"a year only: the whole fiscal year", "", "", "2005", 4000, {}},
        {"calendar year, a date of next year", "", "", "20070301", 4000,
         {"Det angivna datumet gäller för ett kommande kalenderår"}},
        {"after the fiscal year's end", "20060701", "20070630", "20070801", 4000,
         {"Det angivna datumet gäller för ett kommande räkenskapsår"}},
        {"inside the fiscal year: to its end", "20060701", "20070630", "20061231", 2000, {}},
        {"before the fiscal year", "20060701", "20070630", "20060101", 4000, {}},
        {"eighteen months", "20060101", "20070630", "2004", 6000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = r.attach(form::F1970, 0);
        C1970_1 page(&r.list(), 330000, n);
        fiscalYear(page, form::F1970, c.from, c.to);
        page.setFieldValue(330000012, 4);
        page.setFieldValue(330000000 + row(0, 2), 100000);
        // Discards anything raised while the fiscal year was entered, so the comparison below sees
        // the messages of the acquisition date alone.
        boxTexts();
        // Typed last, because this change computes the row and needs the fiscal year, rate and
        // base already stored.
        typeText(page, 330000000 + row(0, 1), c.acquired);
        EXPECT_DOUBLE_EQ(r.get(330000000 + row(0, 4), n), c.expected);
        EXPECT_EQ(boxTexts(), c.warnings);
    }
}

TEST_F(DepreciationTest, DepreciationIsLimitedToWhatIsLeft)
{
    using buildingimpr::row;
    auto at = [](int k, int offset) { return 515000000 + row(k, offset); };
    const int n = r.attach(form::F1911, 0);
    C1911_1 page(&r.list(), 515000, n);
    fiscalYear(page, form::F1911, "", "");
    type(page, 515000012, 4);
    type(page, at(0, 2), 100000);
    // The rate gives 4000, but 100000 - 98000 leaves 2000, so that is taken; the accumulated
    // amount reaches the base and the residual is 0.
    type(page, at(0, 3), 98000);
    EXPECT_DOUBLE_EQ(r.get(at(0, 4), n), 2000);
    EXPECT_DOUBLE_EQ(r.get(at(0, 5), n), 100000);
    EXPECT_DOUBLE_EQ(r.get(at(0, 6), n), 0);

    // A typed amount is held to the smaller of the computed depreciation and what is left. In the
    // last case 3500 is below the computed 4000 but above 100000 - 97000, so 3000 remains.
    const struct {
        const char* name;
        double previous, typed, expected;
    } cases[] = {
        {"lowered below the computed: stays", 0, 1500, 1500},
        {"raised above the computed: reset", 0, 5000, 4000},
        {"lowered but above what is left: what is left", 97000, 3500, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The earlier years go in first, since they decide the limit against which the typed
        // depreciation is then held.
        type(page, at(0, 3), c.previous);
        type(page, at(0, 4), c.typed);
        EXPECT_DOUBLE_EQ(r.get(at(0, 4), n), c.expected);
        EXPECT_DOUBLE_EQ(r.get(at(0, 6), n), 100000 - c.previous - c.expected);
    }
    // A change of the rate recomputes every row and drops the lowered entry.
    type(page, at(0, 3), 0);
    // A lowered amount that is allowed to stay until the rate changes; the new rate of 2 % then
    // puts 2000 in its place.
    type(page, at(0, 4), 1500);
    type(page, at(1, 2), 50000);
    type(page, 515000012, 2);
    EXPECT_DOUBLE_EQ(r.get(at(0, 4), n), 2000);
    EXPECT_DOUBLE_EQ(r.get(at(1, 4), n), 1000);
    // Totals over both rows: 100000 + 50000 as base, 2000 + 1000 as depreciation, and 147000 left,
    // as nothing is entered for earlier years.
    EXPECT_DOUBLE_EQ(r.get(515000170, n), 150000);
    EXPECT_DOUBLE_EQ(r.get(515000172, n), 3000);
    EXPECT_DOUBLE_EQ(r.get(515000174, n), 147000);

    // A negative base is carried without limits.
    type(page, at(2, 2), -10000);
    // 500 exceeds a base of -10000, which brings the warning. With the usual limit the row would
    // stop at 0; here the sums are simply carried on, and the residual goes below zero.
    type(page, at(2, 3), 500);
    EXPECT_DOUBLE_EQ(r.get(at(2, 5), n), 500 + r.get(at(2, 4), n));
    EXPECT_DOUBLE_EQ(r.get(at(2, 6), n), -10000 - r.get(at(2, 5), n));
    // First look at the messages in this test, so it also shows that none of the entries above
    // raised one, not even the lowered and raised amounts.
    EXPECT_EQ(boxTexts(), Texts{"Tidigare års avskrivningar är större än avskrivningsunderlaget"});
}

TEST_F(DepreciationTest, Form1910AcquisitionFormatsAndTotals)
{
    using f1910::row;
    const int n = r.attach(form::F1910, 0);
    C1910_1 page(&r.list(), 510000, n);
    fiscalYear(page, form::F1910, "", "");
    // On 1910 the rate belongs to the row, not to the page. The base is the sum of the two amount
    // columns, 60000 + 40000, so a whole year at 4 % gives 4000.
    page.setFieldValue(row(0, 2), 4);
    page.setFieldValue(row(0, 3), 60000);
    page.setFieldValue(row(0, 4), 40000);
    // An accepted date is rewritten with hyphens and a bare year is kept. A rejected entry is
    // emptied, which makes the row count as held the whole year: 4000 again. Two digits bring the
    // year message, while seven digits or an impossible month such as 13 bring the date message.
    const struct {
        const char* typed;
        const char* shown;
        double depreciation;
        Texts warnings;
    } cases[] = {
        {"20060701", "2006-07-01", 2000, {}},
        {"2006-07-01", "2006-07-01", 2000, {}},
        {"2005", "2005", 4000, {}},
        {"06", "", 4000, {"Felaktigt format (ÅÅÅÅ)."}},
        {"2006071", "", 4000, {"Felaktigt datum (ÅÅÅÅMMDD)."}},
        {"20061340", "", 4000, {"Felaktigt datum (ÅÅÅÅMMDD)."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typeText(page, row(0, 1), c.typed);
        EXPECT_EQ(r.str(row(0, 1), n), c.shown);
        EXPECT_DOUBLE_EQ(r.get(row(0, 6), n), c.depreciation);
        EXPECT_EQ(boxTexts(), c.warnings);
    }
    // The last rejected date left the acquisition empty, so the computed amount is 4000, cut to
    // the 2000 that is left.
    type(page, row(0, 5), 98000);
    EXPECT_DOUBLE_EQ(r.get(row(0, 6), n), 2000);
    EXPECT_DOUBLE_EQ(r.get(row(0, 7), n), 0);
    type(page, row(0, 5), 100500);
    EXPECT_EQ(boxTexts(), Texts{"Tidigare års avskrivningar är större än avskrivningsunderlaget"});
    // Back to an ordinary amount, so that the totals below are taken from a row within its limit.
    type(page, row(0, 5), 10000);
    // Row 3 is used while rows 1 and 2 stay empty: the totals must run over the gap and not stop
    // at the first empty row.
    page.setFieldValue(row(3, 2), 2);
    type(page, row(3, 3), 50000);
    // Row 0 gives 4000 and row 3 gives 2 % of 50000, or 1000, together 5000. The residual is
    // 110000 + 40000 - 10000 - 5000 = 135000. Field 181 holds the 10000 of earlier years plus
    // these 5000.
    const double totals[] = {110000, 40000, 10000, 5000, 135000}; // 170-174
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(r.get(f1910::f(170 + i), n), totals[i]) << 170 + i;
    EXPECT_DOUBLE_EQ(r.get(f1910::f(181), n), 15000);
}

TEST_F(DepreciationTest, BuildingTypeCommandsSetTypeAndRate)
{
    using buildingimpr::row;
    // The marker "(kvar)" is written to the subtype before each command. Where it is expected
    // back, the command sets type and rate but leaves the subtype alone.
    const struct {
        int command;
        const char *type, *subtype;
        double rate;
    } cases[] = {
        {14000, "Småhus", "(kvar)", 2},
        {14001, "Hyreshus", "Parkeringshus", 3},
        {14002, "Hyreshus", "Varuhus", 3},
        {14003, "Hyreshus", "Hotell/Restaurang", 3},
        {14004, "Hyreshus", "Kiosk", 5},
        {14005, "Hyreshus", "Övriga", 2},
        {14006, "Industribyggnad", "Värmekraftsbyggnad", 4},
        {14007, "Industribyggnad", "Vattenkraftsbyggnad", 2},
        {14008, "Industribyggnad", "Begränsat användningsområde", 5},
        {14009, "Industribyggnad", "Annan industribyggnad", 4},
        {14010, "Specialbyggnad", "(kvar)", 3},
    };
    for (int formNo : {form::F1911, form::F1970}) {
        const int pageId = formNo * 1000;
        const int n = r.attach(formNo, 0);
        // The shared page class serves both forms here; the page number passed in decides which
        // one it works on.
        CBuildingImprovementPage page(&r.list(), pageId, n);
        EXPECT_EQ(page.hasFieldAction(pageId * 1000 + 10), 1);
        EXPECT_EQ(page.fieldCommandMenuItems(pageId * 1000 + 10).size(), 11u);
        fiscalYear(page, formNo, "", "");
        page.setFieldValue(pageId * 1000 + row(0, 2), 100000);
        // The command carries nothing but its number. Page, instance and current field are set on
        // the active window so that the command has field 10 to act on.
        window.pageId = pageId;
        window.instance = n;
        window.currentFieldId = pageId * 1000 + 10;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.command);
            r.text(pageId * 1000 + 11, "(kvar)", n);
            kit::CommandEvent e(static_cast<std::uint16_t>(c.command));
            EXPECT_EQ(page.onCommand(e), 1);
            EXPECT_EQ(r.str(pageId * 1000 + 10, n), c.type);
            EXPECT_EQ(r.str(pageId * 1000 + 11, n), c.subtype);
            EXPECT_DOUBLE_EQ(r.get(pageId * 1000 + 12, n), c.rate);
            // The base is 100000 and the year a whole one, so each percent is worth 1000: rate 5
            // gives 5000. Nothing is typed after the command, hence the command itself must
            // recompute the rows.
            EXPECT_DOUBLE_EQ(r.get(pageId * 1000 + row(0, 4), n), 1000 * c.rate);
        }
    }
}

// ---- 1980 and 1981 ----

TEST_F(DepreciationTest, LandInstallationPages)
{
    const int n = r.attach(form::F1980, 0);
    C1980_1 p1(&r.list(), 520000, n);
    C1980_2 p2(&r.list(), 520005, n);
    auto row1 = [](int k, int offset) { return 520000020 + 10 * k + offset; };
    auto row2 = [](int k, int offset) { return 520005010 + 8 * k + offset; };
    // 5 % of 200000 is 10000 for twelve months and 15000 for eighteen. Both years run on the same
    // instance, so the second must replace the amounts of the first, totals included.
    const struct {
        const char *from, *to;
        double expected;
    } years[] = {{"20060101", "20061231", 10000}, {"20060101", "20070630", 15000}};
    for (const auto& y : years) {
        SCOPED_TRACE(y.to);
        fiscalYear(p1, form::F1980, y.from, y.to);
        type(p1, 520000100, 5);
        type(p1, row1(0, 4), 200000);
        EXPECT_DOUBLE_EQ(r.get(row1(0, 6), n), 200000);
        EXPECT_DOUBLE_EQ(r.get(row1(0, 8), n), y.expected);
        EXPECT_DOUBLE_EQ(r.get(row1(0, 9), n), 200000 - y.expected);
        EXPECT_DOUBLE_EQ(r.get(520000248, n), y.expected);
        EXPECT_DOUBLE_EQ(r.get(520000260, n), y.expected);
    }
    // Previous years above the base: the warning, nothing this year, residual 0.
    boxTexts();
    // The deduction lowers the base to 200000 - 50000 = 150000. The 160000 typed next is below the
    // gross value but above this base, and so it warns.
    type(p1, row1(0, 5), 50000);
    type(p1, row1(0, 7), 160000);
    EXPECT_DOUBLE_EQ(r.get(row1(0, 8), n), 0);
    EXPECT_DOUBLE_EQ(r.get(row1(0, 9), n), 0);
    EXPECT_EQ(boxTexts(), Texts{"Tidigare års avskrivningar är större än avskrivningsunderlaget"});
    // A year before 1982 warns and leaves the row.
    r.set(row1(1, 4), 1000, n);
    typeText(p1, row1(1, 2), "1979");
    EXPECT_EQ(boxTexts(), Texts{"Året du angav är före 1982"});
    EXPECT_DOUBLE_EQ(r.get(row1(1, 6), n), 0);

    // Page 2: 75 % of the value, rounded half up; the residual from the full value.
    fiscalYear(p1, form::F1980, "20060101", "20061231");
    type(p2, 520005008, 10);
    // 75 % of 1001 is 750.75, carried as 751. The rate of 10 % is taken on that: 75.1, carried as
    // 75. The residual starts from the full value: 1001 - 75 = 926.
    type(p2, row2(0, 3), 1001);
    EXPECT_DOUBLE_EQ(r.get(row2(0, 4), n), 751);
    EXPECT_DOUBLE_EQ(r.get(row2(0, 6), n), 75);
    EXPECT_DOUBLE_EQ(r.get(row2(0, 7), n), 926);
    typeText(p2, row2(0, 1), "1985");
    EXPECT_EQ(boxTexts(), Texts{"Året du angav är efter 1984"});
    EXPECT_DOUBLE_EQ(r.get(520005229, n), 1001);
    EXPECT_DOUBLE_EQ(r.get(520005230, n), 751);
    EXPECT_DOUBLE_EQ(r.get(520005235, n), 75);

    // 1981: its own limits; its page 2 computes nothing on recalculation.
    const int m = r.attach(form::F1981, 0);
    C1981_1 q1(&r.list(), 525000, m);
    C1981_2 q2(&r.list(), 525005, m);
    typeText(q1, 525000102, "1989");
    EXPECT_EQ(boxTexts(), Texts{"Året du angav är före 1990"});
    // Both inputs are stored without a change report, so that only the recalculation could fill
    // the reduced value; it stays 0. Typing the same amount afterwards does compute it, 75 % of
    // 1000.
    r.set(525005008, 10, m);
    r.set(525005013, 1000, m);
    q2.recalculate();
    EXPECT_DOUBLE_EQ(r.get(525005014, m), 0);
    type(q2, 525005013, 1000);
    EXPECT_DOUBLE_EQ(r.get(525005014, m), 750);
    EXPECT_DOUBLE_EQ(r.get(525005220, m), 1000);
    typeText(q2, 525005011, "1991");
    EXPECT_EQ(boxTexts(), Texts{"Året du angav är efter 1990"});
}

// ---- 1800 and 1830 ----

TEST_F(DepreciationTest, Form1800MainAndComplementaryRules)
{
    using f1800::f;
    // Main rule: 70 % of the base over twelve months; over eighteen the 30 % deduction becomes 45
    // %, giving 55000. The complementary percentages fall by 20 a row, the first by 30 in the long
    // year, and stop at 0. With both rules, 100000 at 60 % plus 10000 at 40 % gives 64000, which
    // is below 70000 and is taken.
    const struct {
        const char* name;
        const char* fiscalYear;
        std::vector<std::pair<int, double>> typed;
        std::vector<std::pair<int, double>> expected;
        // True where 43 is a real result of 0 and not an empty field. Without acquisitions a 0 in
        // 42 is passed over and the main rule's 70000 stands; with 5000 in the row at 0 % that 0
        // is a result and wins.
        bool explicitZero;
    } cases[] = {
        {"twelve months", "20060101-20061231", {{10, 100000}},
         {{14, 100000}, {15, 70000}, {20, 80}, {25, 60}, {30, 40}, {35, 20}, {40, 0}, {43, 70000}}, false},
        {"eighteen months", "20060101-20070630", {{10, 100000}},
         {{15, 55000}, {20, 70}, {25, 50}, {30, 30}, {35, 10}, {40, 0}}, false},
        {"both rules: the smaller", "20060101-20061231", {{10, 100000}, {22, 100000}, {27, 10000}},
         {{42, 64000}, {43, 64000}}, false},
        {"main rule 0 while 010 holds an amount", "20060101-20061231", {{10, 100000}, {12, 100000}, {22, 100000}},
         {{15, 0}, {42, 60000}, {43, 0}}, true},
        {"complementary rule 0 with an acquisition", "20060101-20061231", {{10, 100000}, {37, 5000}},
         {{15, 70000}, {42, 0}, {43, 0}}, true},
        {"a new percentage lowers the ones after it", "20060101-20061231", {{25, 50}},
         {{30, 30}, {35, 10}, {40, 0}}, false},
        {"acquisitions seed the first row", "20060101-20061231", {{11, 50000}},
         {{17, 50000}, {19, 50000}, {21, 40000}, {42, 40000}, {15, 35000}, {43, 35000}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        r.mainWindow.taxpayer.rakenskapsar = c.fiscalYear;
        const int n = r.attach(form::F1800, 0);
        C1800_1 page(&r.list(), f1800::Page, n);
        // Comes before the typing because it brings in the fiscal year from the taxpayer data, on
        // which the percentages depend.
        page.recalculate();
        for (const auto& [no, value] : c.typed)
            type(page, f(no), value);
        for (const auto& [no, value] : c.expected)
            EXPECT_DOUBLE_EQ(r.get(f(no), n), value) << no;
        EXPECT_EQ(page.isExplicitZero(f(43)) != 0, c.explicitZero);
        EXPECT_EQ(r.enabledState(f(20)), 0);
    }
    // The fiscal year follows the taxpayer data at every recalculation.
    const int n = r.list().lastInstance(form::F1800);
    C1800_1 page(&r.list(), f1800::Page, n);
    // The instance was filled for a calendar year. After the change the dates and the mark in box
    // 5 follow, while the first percentage is 80 again, as this year also has twelve months.
    r.mainWindow.taxpayer.rakenskapsar = "20060501-20070430";
    page.recalculate();
    EXPECT_EQ(r.str(f(6), n), "20060501");
    EXPECT_EQ(r.str(f(5), n), "X");
    EXPECT_DOUBLE_EQ(r.get(f(20), n), 80);
}

TEST_F(DepreciationTest, Form1830Rows)
{
    using f1830::row;
    r.mainWindow.taxpayer.rakenskapsar = "20060101-20061231";
    const int n = r.attach(form::F1830, 0);
    C1830_1 page(&r.list(), f1830::Page, n);
    page.recalculate();
    type(page, row(0, 2), 20);
    type(page, row(0, 3), 100000);
    // The depreciation is 20 % of the full 100000, not of what earlier years left. The residual is
    // 100000 - 30000 - 20000 = 50000.
    type(page, row(0, 4), 30000);
    EXPECT_DOUBLE_EQ(r.get(row(0, 5), n), 20000);
    EXPECT_DOUBLE_EQ(r.get(row(0, 6), n), 50000);
    EXPECT_DOUBLE_EQ(r.get(f1830::accumulated(0), n), 50000);
    // A typed depreciation above the computed one stays; the residual does not go below 0.
    type(page, row(0, 5), 90000);
    EXPECT_DOUBLE_EQ(r.get(row(0, 5), n), 90000);
    EXPECT_DOUBLE_EQ(r.get(row(0, 6), n), 0);
    EXPECT_DOUBLE_EQ(r.get(f1830::accumulated(0), n), 120000);
    type(page, row(1, 2), 10);
    type(page, row(1, 3), 40000);
    // The residual total adds the rows, 0 + 36000. It is not 140000 - 124000, because row 0 was
    // held at 0. Field 179 is 30000 + 94000.
    const double totals[] = {140000, 30000, 94000, 36000}; // 143-146
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(r.get(f1830::f(143 + i), n), totals[i]) << 143 + i;
    EXPECT_DOUBLE_EQ(r.get(f1830::f(179), n), 124000);
    // A year after 1990 warns; the row stays as it was.
    typeText(page, row(1, 1), "1995");
    // The messages are read here for the first time in this test, so the excessive depreciation
    // typed in row 0 raised none.
    EXPECT_EQ(boxTexts(), Texts{"Året du angav är efter 1990"});
    EXPECT_DOUBLE_EQ(r.get(row(1, 5), n), 4000);
}

} // namespace
