// The person's result pages of both years: the forms a page makes, the calculation modes, the
// automatic/manual pair and the page's buttons, and that what lands in the data form is what the
// engine gives for the same input.

#include "tax/PersonTaxNextYear.h"
#include "tax/PersonTaxThisYear.h"
#include "tax/pages/PersonTaxMaps.h"
#include "tax/pages/SB.h"
#include "returnforms/testing/TaxReturnFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <type_traits>

namespace {

constexpr int kSalary = 102000960; // INK1's income from employment, the data form's 900000017

class PersonResultPage : public taxtest::TaxReturnFixture {
protected:
    void SetUp() override
    {
        TaxReturnFixture::SetUp();
        for (int form : {931, 933})
            for (int group = 0; group <= 24; ++group)
                page(form * 1000 + group, group == 20 ? std::set<int>{1, 3, 5, 6} : std::set<int>{}, {});
        for (int p : {930000, 932000})
            page(p, {1, 30, 33, 141}, {40, 41, 42, 44, 45, 46});
        // A return with an INK1 and no tax calculation yet.
        for (int form : {900, 910, 930, 931, 932})
            list().removeForm(form, 1);
        addInk1();
        mainWindow.taxpayer.kommunalskatt = 31.6;
        settings.setInt("skatteberakning\\foreslaAutomatikDettaArForFysiker", 0);
        settings.setInt("skatteberakning\\foreslaAutomatikNastaArForFysiker", 1);
    }
    void TearDown() override
    {
        // The boxes a test expects it takes out of the records; any other is a fault.
        TaxReturnFixture::TearDown();
    }

    template <class Page>
    std::unique_ptr<Page> open(int pageId = 0)
    {
        constexpr bool next = std::is_same_v<Page, CSBNY_1>;
        return std::make_unique<Page>(&list(), pageId ? pageId : next ? 932000 : 930000, 1);
    }
    void click(CVtForm& page, int fieldId) { page.fieldChanged(fieldId); }
};

TEST_F(PersonResultPage, BuildingThePageMakesTheFamilyAndStartsAutomatic)
{
    {
        auto page = open<CSB_1>();
        for (int form : {900, 930, 931, 980, 981}) {
            ASSERT_TRUE(list().findForm(form, 1)) << form;
            EXPECT_EQ(list().findForm(form, 1)->series, 3) << form;
        }
        // Both forms made in one run: automatic, whatever the setting proposed.
        EXPECT_EQ(str(930000040), "X");
        EXPECT_EQ(str(930000041), "");
        // Seeded and calculated: the year constants are there.
        EXPECT_NE(get(900010005), 0);
    }
    // The next year takes its mode from its setting alone: 1 gives automatic, 0 manual.
    for (int proposal : {1, 0}) {
        for (int form : {910, 932, 933})
            list().removeForm(form, 1);
        settings.setInt("skatteberakning\\foreslaAutomatikNastaArForFysiker", proposal);
        auto next = open<CSBNY_1>();
        for (int form : {910, 932, 933, 983, 984})
            EXPECT_TRUE(list().findForm(form, 1)) << form;
        EXPECT_EQ(str(932000040), proposal ? "X" : "") << proposal;
        EXPECT_EQ(str(932000041), proposal ? "" : "X") << proposal;
    }
    // A dialog-data page opened by the factory puts its own instance into the series.
    list().findForm(931, 1)->series = 1;
    open<CSB_1>(931005);
    EXPECT_EQ(list().findForm(931, 1)->series, 3);
}

TEST_F(PersonResultPage, DataFormResultsAreTheEnginesForTheSameInput)
{
    set(kSalary, 412345);
    set(102000022, 18000); // a deduction from employment
    for (const bool next : {false, true}) {
        std::unique_ptr<CPersonTaxPage> page;
        if (next)
            page = open<CSBNY_1>();
        else
            page = open<CSB_1>();
        // Automatic mode: the transfer brings INK1 in.
        page->recalculate();
        EXPECT_EQ(get(page->yearField(900000017)), 412345) << next;
        ASSERT_NE(get(page->yearField(900005022)), 0) << next;

        std::unique_ptr<CSBCurrentInput> in = next ? std::make_unique<CSBNewInput>() : std::make_unique<CSBCurrentInput>();
        std::unique_ptr<CSBCurrentOutput> out =
            next ? std::make_unique<CSBNewOutput>() : std::make_unique<CSBCurrentOutput>();
        taxmaps::readInputRecord(*page, *in, next);
        if (next)
            CSBNew(static_cast<CSBNewInput*>(in.get()), static_cast<CSBNewOutput*>(out.get())).calculate(0);
        else
            CSBCurrent(in.get(), out.get()).calculate(0);
        int compared = 0;
        for (const taxmaps::OutputRow& r : taxmaps::resultRows()) {
            if (r.year == (next ? taxmaps::Year::Current : taxmaps::Year::Next))
                continue;
            const int id = next ? taxmaps::nextYearField(r.field) : r.field;
            double expected = 0;
            if (auto m = std::get_if<double taxmaps::Out::*>(&r.source))
                expected = (*out).*(*m);
            else if (auto m = std::get_if<std::int32_t taxmaps::Out::*>(&r.source))
                expected = (*out).*(*m);
            else if (auto m = std::get_if<bool taxmaps::Out::*>(&r.source))
                expected = (*out).*(*m) ? 1 : 0;
            else
                continue;
            EXPECT_DOUBLE_EQ(get(id), expected) << id << (next ? " next year" : "");
            ++compared;
        }
        EXPECT_GT(compared, 100);
    }
}

TEST_F(PersonResultPage, ModesDecideWhetherTheDialogValuesWin)
{
    auto page = open<CSB_1>();
    // The dialog's waiting-time choice (931005112 = 3 days) against the data form's 7.
    struct Case {
        int mode;
        double waitingDays;
    };
    for (const Case& c : {Case{0, 3}, Case{2, 7}, Case{1, 7}, Case{4, 7}}) {
        set(931005111, 0);
        set(931005112, 1);
        set(931005113, 0);
        set(900000029, 7);
        page->calculate(c.mode);
        EXPECT_EQ(get(900000029), c.waitingDays) << c.mode;
    }
    // The result page's late fee and interest reach the data form on every calculation.
    set(930000029, 500);
    set(930000032, 40);
    page->calculate(2);
    EXPECT_EQ(get(900000062), 500);
    EXPECT_EQ(get(900000070), 40);
}

TEST_F(PersonResultPage, MarginalPassAddsAThousandAndGivesItBack)
{
    auto page = open<CSB_1>();
    for (int id = 900005123; id <= 900005128; ++id)
        set(id, 0);
    // Without income there is no marginal pass: mode 4 gives what mode 0 gives.
    page->calculate(4);
    double noPass[6];
    for (int i = 0; i < 6; ++i)
        noPass[i] = get(900005123 + i);
    page->calculate(0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(get(900005123 + i), noPass[i]) << i;

    set(kSalary, 300000);
    page->recalculate();
    const double tax = get(900005017);
    // The tax analysis asks for the margin of the income from employment.
    set(900000064, 1);
    page->calculate(4);
    // The income is what it was, and the figures of the final run are those of a normal run.
    EXPECT_EQ(get(900000017), 300000);
    EXPECT_EQ(get(900005017), tax);
    double marginal = 0;
    for (int id = 900005123; id <= 900005128; ++id)
        marginal += std::abs(get(id));
    EXPECT_GT(marginal, 0);

    // The next year has no marginal pass.
    set(kSalary, 300000);
    auto next = open<CSBNY_1>();
    next->recalculate();
    next->calculate(4);
    for (int id = 910005123; id <= 910005128; ++id)
        EXPECT_EQ(get(id), 0) << id;
}

TEST_F(PersonResultPage, AutomaticManualPairAndTransferButton)
{
    auto page = open<CSB_1>();
    set(kSalary, 250000);
    // Manual while automatic is on: switched, nothing calculated.
    mainWindow.clearRecords();
    click(*page, 930000041);
    EXPECT_EQ(str(930000040), "");
    EXPECT_EQ(str(930000041), "X");
    EXPECT_EQ(enabledState(930000124), 1);
    EXPECT_EQ(get(900000017), 0);
    // Manual mode: a recalculation leaves the return alone, and so does a calculation.
    page->recalculate();
    EXPECT_EQ(get(900000017), 0);
    // The transfer button brings the return in once.
    click(*page, 930000124);
    EXPECT_EQ(get(900000017), 250000);
    set(kSalary, 260000);
    page->recalculate();
    EXPECT_EQ(get(900000017), 250000);
    // Automatic again: at once transferred and calculated, the button greyed.
    mainWindow.clearRecords();
    click(*page, 930000040);
    EXPECT_EQ(str(930000040), "X");
    EXPECT_EQ(str(930000041), "");
    EXPECT_EQ(enabledState(930000124), 0);
    EXPECT_EQ(get(900000017), 260000);
    // Clicking the set box keeps it set.
    click(*page, 930000040);
    EXPECT_EQ(str(930000040), "X");
    // While the window recalculates quietly, a click does nothing.
    set(kSalary, 270000);
    page->fieldChangedQuiet(930000041);
    EXPECT_EQ(str(930000040), "X");
    EXPECT_EQ(get(900000017), 260000);
}

TEST_F(PersonResultPage, RecalculationEnablesWhatTheReturnAllows)
{
    // The cohabitants' page needs the partner's return named in INK1.
    auto page = open<CSB_1>();
    page->recalculate();
    EXPECT_EQ(enabledState(930000150), 0);
    text(102000943, "c:\\dekl\\partner.dk7");
    page->recalculate();
    EXPECT_EQ(enabledState(930000150), 1);
    EXPECT_EQ(enabledState(930000124), 0);
    mainWindow.clearRecords();
    click(*page, 930000150);
    EXPECT_EQ(gotoTargets(), std::vector<int>{320000001});

    // Next year: "Till 4314" only with a 4314 in the return.
    auto next = open<CSBNY_1>();
    next->recalculate();
    EXPECT_EQ(enabledState(932000141), 0);
    list().addForm(410, 1, 50, 0, 1, 0);
    next->recalculate();
    EXPECT_EQ(enabledState(932000141), 1);
    EXPECT_EQ(str(932000141), "Till 4314");
    mainWindow.clearRecords();
    click(*next, 932000141);
    EXPECT_EQ(gotoTargets(), std::vector<int>{410000009});
}

TEST_F(PersonResultPage, PrelimChoiceTransfersOnlyInAutomaticMode)
{
    auto next = open<CSBNY_1>();
    ASSERT_EQ(str(932000040), "X");
    set(kSalary, 200000);
    text(932000042, "X");
    click(*next, 932000042);
    // From the preliminary forms: INK1's salary is no longer the source.
    EXPECT_EQ(get(910000017), 0);
    text(932000042, "");
    click(*next, 932000042);
    EXPECT_EQ(get(910000017), 200000);
    click(*next, 932000041);
    set(kSalary, 210000);
    click(*next, 932000042);
    EXPECT_EQ(get(910000017), 200000);
}

TEST_F(PersonResultPage, ButtonsLinksAndDialogFields)
{
    auto page = open<CSB_1>();
    mainWindow.clearRecords();
    // Go-tos to forms of later parts: the window decides what it can open.
    click(*page, 930000133);
    click(*page, 930000135);
    click(*page, 930000120);
    EXPECT_EQ(gotoTargets(), (std::vector<int>{946000005, 955000001}));
    ASSERT_EQ(mainWindow.commands.empty(), false);
    bool basicData = false;
    for (const auto& c : mainWindow.commands)
        basicData |= c.id == 698;
    EXPECT_TRUE(basicData);

    // Link fields of both years.
    struct Link {
        CPersonTaxPage* page;
        int field, target;
    };
    auto next = open<CSBNY_1>();
    for (const Link& l : {Link{page.get(), 930000125, 980000001}, Link{page.get(), 930000126, 981000001},
                          Link{next.get(), 932000125, 983000001}, Link{next.get(), 932000126, 984000001},
                          Link{next.get(), 932000140, 840000027}}) {
        mainWindow.clearRecords();
        EXPECT_EQ(l.page->hasFieldAction(l.field), 1) << l.field;
        EXPECT_EQ(l.page->fieldAction(l.field, {}), 1) << l.field;
        EXPECT_EQ(gotoTargets(), std::vector<int>{l.target}) << l.field;
    }
    EXPECT_EQ(page->hasFieldAction(930000140), 0);

    // A dialog field asks the detail dialogs with its own id and year, and the page shows no box of
    // its own whatever they answer. The print buttons print the year's report alone.
    static std::vector<std::pair<long, bool>> asked;
    static bool opens;
    asked.clear();
    const auto saved = CPersonTaxPage::dialogOpener();
    CPersonTaxPage::dialogOpener() = [](CVtForm&, long fieldId, bool nextYear) {
        asked.emplace_back(fieldId, nextYear);
        return opens;
    };
    opens = true;
    click(*next, 932000110);
    click(*page, 930000104);
    EXPECT_TRUE(takeBoxes().empty());
    opens = false;
    click(*next, 932000110);
    click(*page, 930000132);
    click(*page, 930000122);
    click(*next, 932000123);
    click(*page, 930000124);  // not a dialog field
    CPersonTaxPage::dialogOpener() = saved;
    EXPECT_EQ(asked, (std::vector<std::pair<long, bool>>{
                         {932000110, true}, {930000104, false}, {932000110, true}, {930000132, false}}));
    EXPECT_TRUE(takeBoxes().empty());
    EXPECT_EQ(mainWindow.printed, (std::vector<std::array<int, 4>>{{980, 1, 1, 0}, {984, 1, 1, 0}}));
}

TEST_F(PersonResultPage, ResetClearsTheFamilyBlockOfItsYear)
{
    auto page = open<CSB_1>();
    auto next = open<CSBNY_1>();
    for (int base : {900000000, 910000000}) {
        set(base + 50, 11);
        set(base + 51, 12);
        for (int no = 52; no <= 93; ++no)
            set(base + 10000 + no, no);
        // Neighbours that stay.
        set(base + 10046, 46);
        set(base + 52, 52);
    }
    page->resetCalculationFields();
    EXPECT_EQ(get(900000050) + get(900000051), 0);
    for (int no = 52; no <= 93; ++no)
        EXPECT_EQ(get(900010000 + no), 0) << no;
    EXPECT_EQ(get(900010046), 46);
    EXPECT_EQ(get(900000052), 52);
    EXPECT_EQ(get(910000050), 11);
    next->resetCalculationFields();
    EXPECT_EQ(get(910000050) + get(910000051), 0);
    EXPECT_EQ(get(910010093), 0);
}

TEST_F(PersonResultPage, ChangedAmountShowsTheNewTaxInTheStatusLine)
{
    installPersonTaxServices();
    open<CSB_1>();
    forms::testing::FakeFormWindow window;
    window.instance = 1;
    mainWindow.activeFormWindow = &window;
    set(kSalary, 385000);
    CVtForm ink1(&list(), 102000, 1);
    ink1.fieldFocusChanged(kSalary, 0, 0);
    // The calculation took the new amount, and the line shows its figure.
    EXPECT_EQ(get(900000017), 385000);
    const int tax = static_cast<int>(get(900005022));
    ASSERT_GT(tax, 0);
    const bool toPay = get(900005026) == 1;
    ASSERT_FALSE(mainWindow.statusItems.empty());
    EXPECT_EQ(mainWindow.statusItems.back().second,
              RWCString(toPay ? "Skatt att betala " : "Skatt att återfå ") + std::to_string(tax).c_str()
                  + " kr. Förändring av skatten: " + std::to_string(toPay ? tax : -tax).c_str() + " kr.");
    mainWindow.activeFormWindow = nullptr;
}

} // namespace
