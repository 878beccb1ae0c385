// The company's and the foundation's result pages of both years: the forms the first calculation
// makes and their proposals, the copies between the forms, the results against the engine run on
// the same input, the transfer choice, the foundation's kind boxes and the page's buttons.

#include "tax/CompanyTaxThisYear.h"
#include "tax/FoundationTaxThisYear.h"
#include "tax/pages/EntityTaxMaps.h"
#include "EntityTaxFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

namespace {

// Swaps the process-wide dialog opener for one that notes which result form and button asked for a
// dialog, so a test can press a button without a dialog opening. The tests then work on the base
// fixture's form list, settings and recorded main window: they set fields, run the page through
// calculate, recalculate or fieldChanged, and read back the data, dialog-data and result forms.
// The pages are short-lived while the values live in the forms, so a second page opened in the
// same test continues from what the first one left.
class EntityResultPage : public taxtest::EntityTaxFixture {
protected:
    void SetUp() override
    {
        EntityTaxFixture::SetUp();
        // The opener takes a page and a button and captures nothing, so it reaches the log through
        // a static function instead of through the fixture object.
        CEntityTaxPage::dialogOpener() = [](CEntityTaxPage& p, int button) {
            openedDialogs().emplace_back(p.forms().result, button);
        };
        // The log is static and outlives a test, so entries of an earlier test in the same process
        // would otherwise be counted here.
        openedDialogs().clear();
    }
    void TearDown() override
    {
        // The opener is shared by the whole process; without this, later tests that need real
        // dialogs would only get log entries.
        CEntityTaxPage::dialogOpener() = previousOpener_;
        EntityTaxFixture::TearDown();
    }
    static std::vector<std::pair<int, int>>& openedDialogs()
    {
        static std::vector<std::pair<int, int>> opened;
        return opened;
    }

private:
    // Initialised when the fixture object is built, which is before SetUp installs the recording
    // opener. Read any later, it would hold the recorder itself and TearDown would restore
    // nothing.
    CEntityTaxPage::DialogOpener previousOpener_ = CEntityTaxPage::dialogOpener();
};

// ---- the first calculation

TEST_F(EntityResultPage, FirstCalculationMakesTheFormsWithTheProposals)
{
    // The first three members are the settings written before the run, the last two what the forms
    // must hold after it. The same proposal value is used for both years.
    struct Case {
        bool haveSettings;
        int interestSetting, proposal;
        int automaticInterest;
        bool automaticTransfer;
    };
    // The row without settings must stay first: the settings written for a later row are not taken
    // back, so after it the keys would no longer be missing.
    const Case cases[] = {
        {false, 0, 0, 0, false}, // missing settings read 0
        {true, 1, 1, 1, true},
        {true, 2, 0, 0, false},  // only 1 proposes the automatic interest
        {true, 0, 3, 0, true},   // any non-zero proposes the automatic transfer
    };
    for (const Case& c : cases) {
        // The proposals are applied when the forms are made, so each case has to start without
        // them. Left in the list, the forms would keep the choices of the case before.
        for (int form : {905, 915, 934, 935, 936, 937, 985, 986})
            list().removeForm(form, 1);
        if (c.haveSettings) {
            settings.setInt("skatteberakning\\foreslaAutomatikKrantaIranta", c.interestSetting);
            settings.setInt("skatteberakning\\foreslaAutomatikDettaArForBolag", c.proposal);
            settings.setInt("skatteberakning\\foreslaAutomatikNastaArForBolag", c.proposal);
        }
        // The tax calculation's series already holds attachments up to 7.
        list().addForm(955, 1, 7, 0, 3, 0);
        for (bool ny : {false, true}) {
            // The result and dialog-data forms of next year are numbered two higher, the data form
            // ten higher, hence two separate offsets. For next year 934000040 + 2000000 gives
            // 936000040, while field 24 of the data form is 915000024.
            const int shift = ny ? 2000000 : 0, data = ny ? 915000000 : 905000000;
            if (ny)
                open<CBSNY_1>();
            else
                open<CBS_1>();
            const CFormInstance* made = list().findForm(data / 1000000, 1);
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->series, 3);
            // The number is checked for this year alone, where the highest in the series is the
            // known 7 and the new form must get 8. When next year's form is made, the series
            // already holds this year's.
            if (!ny) {
                EXPECT_EQ(made->attachmentNo, 8);
            }
            // The report form does not follow the common step of two: 934 and 935 become 936 and
            // 937, but 985 becomes 986.
            for (int form : {934, 935, 985})
                EXPECT_NE(list().findForm(form + (ny ? (form == 985 ? 1 : 2) : 0), 1), nullptr) << form << ny;
            // The broadband share and count, in the data form and in the dialog-data form.
            EXPECT_EQ(get(data + 24), 100);
            EXPECT_EQ(get(data + 25), 1);
            EXPECT_EQ(get(935000002 + shift), 100);
            EXPECT_EQ(get(935000003 + shift), 1);
            EXPECT_EQ(get(data + 99), c.automaticInterest) << c.interestSetting;
            EXPECT_EQ(get(935001112 + shift), c.automaticInterest);
            // Manual and automatic interest are two separate fields that must be complementary:
            // exactly one of them is 1.
            EXPECT_EQ(get(935001111 + shift), 1 - c.automaticInterest);
            EXPECT_EQ(get(data + 10052), 0.28);
            EXPECT_EQ(x(934000040 + shift), c.automaticTransfer) << c.proposal;
            EXPECT_EQ(x(934000041 + shift), !c.automaticTransfer);
        }
        // Removed so that the next case can add it again with attachment 7 as the highest number
        // in the series.
        list().removeForm(955, 1);
    }
}

TEST_F(EntityResultPage, LaterCalculationsKeepTheUsersChoices)
{
    // No settings exist yet, so this first calculation chooses manual transfer and manual
    // interest. The settings changed afterwards propose the opposite, and a new page on the same
    // forms must still leave both choices alone.
    open<CBS_1>();
    EXPECT_TRUE(x(934000041));
    settings.setInt("skatteberakning\\foreslaAutomatikDettaArForBolag", 1);
    settings.setInt("skatteberakning\\foreslaAutomatikKrantaIranta", 1);
    open<CBS_1>()->recalculate();
    EXPECT_TRUE(x(934000041));
    EXPECT_FALSE(x(934000040));
    EXPECT_EQ(get(905000099), 0);
}

// ---- the copies

TEST_F(EntityResultPage, DialogDataAndDataFormBothWays)
{
    // Every plain row: a value in the dialog-data form reaches the data form in mode 0, and a value
    // in the data form reaches the dialog-data form after a mode-2 run.
    auto both = [this](auto rows, int dataForm, int dialogForm, auto page) {
        // Counts only the rows that are checked, and also makes each row's value its own, so a
        // copy landing in the wrong field shows up. The fourth checked row gets 4007, or just 4 if
        // it is a share or count.
        int k = 0;
        for (const auto& r : rows) {
            // Rows without a dialog field have nothing to copy, and rows marked back do not take
            // part in the two-way copy tested here.
            if (!r.dialog || r.back)
                continue;
            ++k;
            const int d = dataForm * 1000000 + r.data, g = dialogForm * 1000000 + r.dialog;
            // Shares and counts stay small so that the broadband reduction has no effect.
            const double v = r.dialog == 2 || r.dialog == 3 ? k : 1000 * k + 7;
            set(g, v);
            page->calculate(CEntityTaxPage::Normal);
            EXPECT_EQ(get(d), v) << d;
            set(d, v + 1);
            // The value is one higher than the one sent the other way, so the check cannot pass on
            // what the first copy left behind: 4007 goes to the data form, 4008 must come back.
            page->calculate(CEntityTaxPage::AfterTransfer);
            EXPECT_EQ(get(g), v + 1) << g;
        }
        // Keeps the test from passing without checking anything if the table were empty or nearly
        // all its rows were skipped.
        EXPECT_GT(k, 15);
    };
    // Each page is opened as an argument, so its forms exist before the first value is set. Both
    // years share one row table per kind; only the form numbers differ.
    both(entitymaps::companyRows(), 905, 935, open<CBS_1>());
    both(entitymaps::foundationRows(), 920, 939, open<CSS_1>());
    both(entitymaps::companyRows(), 915, 937, open<CBSNY_1>());
    both(entitymaps::foundationRows(), 925, 941, open<CSSNY_1>());
}

TEST_F(EntityResultPage, ModeTwoLeavesTheDialogValuesOut)
{
    auto page = open<CBS_1>();
    set(905000009, 1000);
    set(935000018, 5000);
    // The two fields are one pair of the row table and disagree on purpose. After a transfer the
    // data form wins and 1000 overwrites the dialog's 5000; in a normal run the dialog wins. That
    // is why 5000 has to be set again before the second run.
    page->calculate(CEntityTaxPage::AfterTransfer);
    EXPECT_EQ(get(905000009), 1000);
    EXPECT_EQ(get(935000018), 1000);
    set(935000018, 5000);
    page->calculate(CEntityTaxPage::Normal);
    EXPECT_EQ(get(905000009), 5000);
}

TEST_F(EntityResultPage, ResultsAreTheEnginesInRecordOrder)
{
    // The same input through the page and straight through the engine.
    auto page = open<CBS_1>();
    set(935000007, 1000000);
    set(935000018, 50000);
    set(935000019, 20000);
    set(935000011, 2000000);
    set(935000015, 100000);
    set(935000034, 200000);
    set(935000001, 10000);
    set(934000013, 100000);
    page->calculate(CEntityTaxPage::Normal);

    // The amounts are the ones set above, entered by hand under the engine's own names, so a page
    // that passes a field to the wrong input gives different results. Name and personal number are
    // read from the data form to be the same in both runs.
    CBSCurrentInput in;
    CBSCurrentOutput out;
    in.beskattningsbarInkomstBolag = 1000000;
    in.mervardesskattUtgaende = 50000;
    in.mervardesskattAvdrag = 20000;
    in.taxeringsvardeHyreshus = 2000000;
    in.avkastningsskattUnderlag27Bolag = 100000;
    in.pensionskostnaderBolag = 200000;
    in.bredbandKostnad = 10000;
    in.preliminarSkattBolag = 100000;
    in.uppgift79 = 1;
    in.basrantaDatum = "";
    in.basrantaSats = 0;
    in.namn = str(905000013);
    in.personnummer = str(905000014);
    CBSCurrent engine(&in, &out);
    engine.calculate();

    // Result number n of the engine is stored in field 905005000 + n, so the summed tax, number
    // 17, is in 905005017. Truth values are stored as 1 or 0.
    const std::pair<int, double> expected[] = {
        {905005010, out.fastighetsskatt},        {905005011, out.avkastningsskatt},
        {905005012, out.mervardesskatt},         {905005017, out.summaSkatt},
        {905005018, out.slutligSkatt},           {905005020, out.restSkatt},
        {905005022, out.attBetalaEllerFa},       {905005024, double(out.restSkattPositiv)},
        {905005026, double(out.attBetalaPositiv)}, {905005041, out.sarskildLoneskatt},
        {905005071, out.reduktionBredbandBolag}, {905005114, out.intaktsranta ? 1.0 : 0.0},
        {905005117, out.taxeringsvardeSumma},    {905005118, out.bolagsskatt},
    };
    for (auto [field, value] : expected)
        EXPECT_DOUBLE_EQ(get(field), value) << field;
    // Without these, a calculation that gave 0 everywhere would also satisfy the comparisons
    // above.
    EXPECT_GT(out.bolagsskatt, 0);
    EXPECT_GT(out.reduktionBredbandBolag, 0);
    EXPECT_GT(out.taxeringsvardeSumma, 0);
    // The company leaves these thirteen numbers at 0. The foundation uses the first of them, 119,
    // for its wealth tax.
    for (int no = 119; no <= 131; ++no)
        EXPECT_EQ(get(905005000 + no), 0);

    // The page: the taxes, the reductions together, the final tax and the payment.
    EXPECT_NEAR(get(934000006), out.bolagsskatt, 0.5);
    EXPECT_NEAR(get(934000007), out.avkastningsskatt, 0.5);
    EXPECT_NEAR(get(934000009), out.sarskildLoneskatt, 0.5);
    // The page has one row for the reductions, so the broadband reduction is added to the one in
    // field 5142. The tolerance of 0.5 allows for amounts shown as whole numbers.
    EXPECT_NEAR(get(934000011), get(905005142) + out.reduktionBredbandBolag, 0.5);
    EXPECT_NEAR(get(934000012), out.slutligSkatt, 0.5);
    // A result that goes back into the dialog-data form, so that the dialog can show the reduction
    // the calculation arrived at.
    EXPECT_EQ(get(935000004), get(905005071));
}

TEST_F(EntityResultPage, FoundationResultsInRecordOrder)
{
    auto page = open<CSS_1>();
    set(939000007, 500000);
    set(939000027, 5000000);
    set(939000017, 80000);
    set(939000001, 8000);
    text(938000040, "X");
    // Reporting the kind box as changed is what runs the calculation here; the test does not call
    // calculate itself.
    page->fieldChanged(938000040);

    CSSCurrentInput in;
    CSSCurrentOutput out;
    in.beskattningsbarInkomstStiftelse = 500000;
    in.formogenhetStiftelse = 5000000;
    in.avkastningsskattUnderlag15Stiftelse = 80000;
    in.bredbandKostnad = 8000;
    in.uppgift79 = 1;
    in.basrantaDatum = "";
    in.basrantaSats = 0;
    in.namn = str(920000013);
    in.personnummer = str(920000014);
    CSSCurrent engine(&in, &out);
    engine.calculate();
    const std::pair<int, double> expected[] = {
        {920005011, out.avkastningsskatt},       {920005018, out.slutligSkatt},
        {920005071, out.reduktionBredbandStiftelse}, {920005118, out.stiftelseInkomstskatt},
        {920005119, out.stiftelseFormogenhetsskatt},
    };
    for (auto [field, value] : expected)
        EXPECT_DOUBLE_EQ(get(field), value) << field;
    EXPECT_GT(out.stiftelseFormogenhetsskatt, 0);
    // The final tax is shown twice.
    EXPECT_GT(get(938000013), 0);
    EXPECT_EQ(get(938000013), get(938000014));
    EXPECT_NEAR(get(938000007), out.stiftelseFormogenhetsskatt, 0.5);
}

TEST_F(EntityResultPage, CaptionsFollowTheBalance)
{
    auto page = open<CBS_1>();
    set(935000007, 1000000);
    struct Case {
        double prelim;
        const char* residual;
        const char* pay;
    };
    // With nothing paid, the whole tax on the income of 1000000 remains to be paid. A preliminary
    // tax of 10000000 exceeds it many times over, which turns both captions to the refund wording.
    const Case cases[] = {{0, "Kvarskatt", "ATT BETALA"}, {10000000, "Överskjutande skatt", "ATT ÅTERFÅ"}};
    for (const Case& c : cases) {
        set(934000013, c.prelim);
        page->fieldChanged(934000013);
        EXPECT_EQ(str(934000111), RWCString(c.residual)) << c.prelim;
        EXPECT_EQ(str(934000112), RWCString(c.pay)) << c.prelim;
        EXPECT_EQ(get(905000015), c.prelim);
    }
}

TEST_F(EntityResultPage, InterestIsShownAsAPositiveNumber)
{
    auto page = open<CBS_1>();
    set(934000017, -250);
    page->fieldChanged(934000017);
    // The sign is kept in the data form, where the calculation needs it, and dropped only on the
    // page. Reading the amount back from the page would lose the direction of the interest.
    EXPECT_EQ(get(905000019), -250);
    EXPECT_EQ(get(934000017), 250);
    // Typed by hand only while the interest is entered manually.
    EXPECT_EQ(enabledState(934000017), 1);
    set(935001111, 0);
    set(935001112, 1);
    // The choice was written straight into the dialog-data form, so the page's field is not shut
    // until a calculation has carried it over.
    page->calculate(CEntityTaxPage::Normal);
    EXPECT_EQ(enabledState(934000017), 0);
    EXPECT_EQ(get(905000099), 1);
}

// ---- the transfer choice

TEST_F(EntityResultPage, TransferChoiceOfTheCompany)
{
    addInk2();
    set(135000027, 7770);
    auto page = open<CBS_1>();
    set(935000018, 5000);
    page->calculate(CEntityTaxPage::Normal);
    // Manual: the preliminary tax and the fetch button are open; choosing it does not calculate.
    mainWindow.commands.clear();
    set(935000018, 6000);
    text(934000041, "X");
    page->fieldChanged(934000041);
    EXPECT_EQ(enabledState(934000013), 1);
    EXPECT_EQ(enabledState(934000123), 1);
    // The 6000 waiting in the dialog-data form would have reached this field in a calculation;
    // that it still reads 5000 shows that none was run.
    EXPECT_EQ(get(905000009), 5000);
    // Automatic: the return's amounts come over and the page calculates.
    text(934000040, "X");
    page->fieldChanged(934000040);
    EXPECT_TRUE(x(934000040));
    EXPECT_FALSE(x(934000041));
    EXPECT_EQ(enabledState(934000013), 0);
    EXPECT_EQ(enabledState(934000123), 0);
    // The return's 7770 replaces both the calculated 5000 and the waiting 6000, in the data form
    // and in the dialog-data form, so a later normal run does not bring the typed value back.
    EXPECT_EQ(get(905000009), 7770);
    EXPECT_EQ(get(935000018), 7770);
    // Each recalculation takes the return's amounts again, over a value typed into the dialog.
    set(935000018, 1);
    set(135000027, 8880);
    page->recalculate();
    EXPECT_EQ(get(905000009), 8880);
    EXPECT_EQ(enabledState(934000013), 0);
    // Back to manual, the fetch button takes them once.
    text(934000041, "X");
    page->fieldChanged(934000041);
    set(135000027, 9990);
    page->recalculate();
    // In manual mode a recalculation ignores the changed return and keeps the 8880 from the last
    // automatic run.
    EXPECT_EQ(get(905000009), 8880);
    page->fieldChanged(934000123);
    EXPECT_EQ(get(905000009), 9990);
}

TEST_F(EntityResultPage, NextYearFromPrelimReturnsOnlyInAutomaticMode)
{
    addInk3();
    set(190000041, 1500);
    auto page = open<CSSNY_1>();
    list().addForm(410, 1, 2, 0, 1, 0);
    set(410000023, 2500);
    text(940000046, "X");
    page->fieldChanged(940000046);
    EXPECT_EQ(get(925000009), 0); // manual: nothing happens
    text(940000044, "X");
    page->fieldChanged(940000044);
    // The return holds 1500, so 2500 shows that the amount is taken from form 410.
    EXPECT_EQ(get(925000009), 2500);
    set(410000023, 3500);
    // The same field that did nothing in manual mode now fetches again, and the amount changed in
    // the meantime comes over.
    page->fieldChanged(940000046);
    EXPECT_EQ(get(925000009), 3500);
}

// ---- the foundation's kind

TEST_F(EntityResultPage, KindBoxesAreExclusiveAndReachTheEngine)
{
    auto page = open<CSS_1>();
    // The four boxes and the flags the engine gets: one box at a time.
    for (int box = 40; box <= 43; ++box) {
        // All four boxes are marked before the change is reported, so the page has to clear the
        // other three itself. The box named in fieldChanged is the one that stays.
        for (int other = 40; other <= 43; ++other)
            text(938000000 + other, "X");
        page->fieldChanged(938000000 + box);
        for (int k = 40; k <= 43; ++k) {
            EXPECT_EQ(x(938000000 + k), k == box) << box << " " << k;
            // Boxes 40 to 43 match the flags 32 to 35 in the same order: box 42 sets 920000034.
            EXPECT_EQ(get(920000032 + k - 40), k == box ? 1 : 0) << box << " " << k;
        }
    }
    // No box at all gives all flags 0, whatever the data form held.
    for (int k = 40; k <= 43; ++k)
        text(938000000 + k, "");
    set(920000032, 1);
    // The flag was set directly in the data form while no box is marked. The run derives the flags
    // from the boxes again, so the stray 1 must be gone.
    page->calculate(CEntityTaxPage::Normal);
    for (int k = 32; k <= 35; ++k)
        EXPECT_EQ(get(920000000 + k), 0) << k;
}

TEST_F(EntityResultPage, FoundationConstantsAreRefreshedOnEveryRun)
{
    auto page = open<CSS_1>();
    const double constants[] = {0.28, 0.0015, 25000, 15000};
    // Overwrites the four constants with 1, so the values found after the run can only have been
    // written by it.
    for (int k = 0; k < 4; ++k)
        set(920010052 + k, 1);
    page->calculate(CEntityTaxPage::Normal);
    for (int k = 0; k < 4; ++k)
        EXPECT_DOUBLE_EQ(get(920010052 + k), constants[k]) << k;
}

TEST_F(EntityResultPage, FoundationProposalIsItsOwnSetting)
{
    // Only the foundation's key is on. A page reading the key of the company or of natural persons
    // would choose manual transfer.
    settings.setInt("skatteberakning\\foreslaAutomatikDettaArForStiftelse", 1);
    settings.setInt("skatteberakning\\foreslaAutomatikDettaArForFysiker", 0);
    settings.setInt("skatteberakning\\foreslaAutomatikDettaArForBolag", 0);
    open<CSS_1>();
    EXPECT_TRUE(x(938000044));
    EXPECT_FALSE(x(938000045));
    // The foundation's data form is made by the main window, in the tax calculation's series.
    ASSERT_NE(list().findForm(920, 1), nullptr);
    EXPECT_EQ(list().findForm(920, 1)->series, 3);
}

TEST_F(EntityResultPage, RefusedFoundationDataFormIsShownOnceAndNothingCalculated)
{
    // Must be set before the page is opened, as the data form is already requested then.
    mainWindow.refusedForms = {920};
    auto page = open<CSS_1>();
    page->recalculate();
    page->fieldChanged(938000015);
    page->fieldChanged(938000123);
    text(938000044, "X");
    page->fieldChanged(938000044);
    // Opening, recalculating, a changed field, the fetch button and the automatic choice all meet
    // the missing form, yet the user sees one message. The dialog-data form is not made either.
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Denna blankett är inte tillåten för denna deklaration."});
    EXPECT_EQ(list().findForm(920, 1), nullptr);
    EXPECT_EQ(list().findForm(939, 1), nullptr);
}

// ---- buttons and links

TEST_F(EntityResultPage, ButtonsAndLinksOfBothYearsAndKinds)
{
    struct Case {
        int result, report, paymentPlan;
    };
    // A payment plan of 0 means that the page has no such link, as on both pages for this year.
    const Case cases[] = {{934, 985, 0}, {936, 986, 845000027}, {938, 990, 0}, {940, 991, 846000027}};
    for (const Case& c : cases) {
        std::unique_ptr<CEntityTaxPage> page;
        switch (c.result) {
        case 934: page = open<CBS_1>(); break;
        case 936: page = open<CBSNY_1>(); break;
        case 938: page = open<CSS_1>(); break;
        default: page = open<CSSNY_1>(); break;
        }
        const int base = c.result * 1000000;
        mainWindow.posted.clear();
        mainWindow.printed.clear();
        openedDialogs().clear();
        for (int button : {120, 121, 132})
            page->fieldChanged(base + button);
        EXPECT_EQ(openedDialogs(), (std::vector<std::pair<int, int>>{{c.result, 120}, {c.result, 121}, {c.result, 132}}));
        page->fieldChanged(base + 122);
        ASSERT_EQ(mainWindow.printed.size(), 1u);
        EXPECT_EQ(mainWindow.printed[0], (std::array<int, 4>{c.report, 1, 1, 0}));
        EXPECT_EQ(page->hasFieldAction(base + 125), 1);
        EXPECT_EQ(page->hasFieldAction(base + 124), c.paymentPlan ? 1 : 0);
        page->fieldAction(base + 125, {});
        if (c.paymentPlan)
            page->fieldAction(base + 124, {});
        // The targets come in the order the links were followed, the report first. For 936 they
        // are 986000001 and then 845000027.
        std::vector<int> targets{c.report * 1000000 + 1};
        if (c.paymentPlan)
            targets.push_back(c.paymentPlan);
        EXPECT_EQ(gotoTargets(), targets) << c.result;
    }
}

TEST_F(EntityResultPage, NextYearButtonToThe4314)
{
    // The pass without form 410 has to come first, since the form added in the second stays in the
    // list.
    for (bool with410 : {false, true}) {
        if (with410)
            list().addForm(410, 1, 2, 0, 1, 0);
        mainWindow.commands.clear();
        mainWindow.posted.clear();
        auto page = open<CBSNY_1>();
        page->recalculate();
        EXPECT_EQ(enabledState(936000141), with410 ? 1 : 0);
        if (with410) {
            EXPECT_EQ(str(936000141), RWCString("Till 4314"));
        }
        page->fieldChanged(936000141);
        // The target is the same in both passes: the missing form shuts the button, but a change
        // reported for it still leads to 410000009.
        EXPECT_EQ(gotoTargets(), std::vector<int>{410000009});
    }
}

} // namespace
