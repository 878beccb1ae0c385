// SAMINK1-SAMINK4: the summary of each kind of return, with the calculation run through a temporary
// result page.

#include "tax/pages/SAMINK.h"

#include "forms/model/FormNumbers.h"
#include "EntityTaxFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using samink::field;
using samink::Page1;
using samink::Page2;
using samink::Page3;
using samink::Page4;

// Holds the pages that the summaries and the calculation behind them need, with the four summary
// forms already added. Each test adds the main return itself, since that decides which summary is
// filled.
class SummaryPages : public taxtest::EntityTaxFixture {
protected:
    void SetUp() override
    {
        EntityTaxFixture::SetUp();
        for (int p : {Page1, Page2, Page3, Page4})
            page(p, {1, 2, 3, 4, 5}, {});
        for (int group = 0; group <= 24; ++group)
            page(931000 + group, group == 20 ? std::set<int>{1, 3, 5, 6} : std::set<int>{}, {});
        page(930000, {1, 30, 33, 50, 51, 52, 141}, {40, 41, 42, 44, 45, 46});
        // The calculation makes its result forms again over these pages.
        for (int form : {930, 931})
            list().removeForm(form, 1);
        // Pages of the returns and attachments that the tests write to, defined here so that they
        // exist before a test adds the forms.
        for (int p : {135005, 140000, 140005, 150005, 185000, 190005, 196010, 370000})
            page(p, {}, {});
        // These values come back in the head of every summary: the street in row 3, postcode and
        // town joined in row 4, and the municipality in row 5.
        mainWindow.taxpayer.gatuadress = "Storgatan 1";
        mainWindow.taxpayer.postnummer = "111 22";
        mainWindow.taxpayer.postort = "Stockholm";
        mainWindow.taxpayer.kommun = "Stockholm";
        mainWindow.taxpayer.kommunalskatt = 31.6;
        settings.setInt("skatteberakning\\foreslaAutomatikDettaArForFysiker", 1);
        for (int f : {form::SAMINK1, form::SAMINK2, form::SAMINK3, form::SAMINK4})
            list().addForm(f, 1, 0, 0, 3, 0);
    }
    // The page object is gone when this returns, so the tests read the results from the list. It
    // is a template because each summary page has its own class.
    template <class Page>
    void recalculate(int pageId)
    {
        Page page(&list(), pageId, 1);
        page.recalculate();
    }
};

TEST_F(SummaryPages, PersonSummaryFollowsItsTable)
{
    addInk1();
    set(102000010, 300000), set(102000012, 5000);
    // Marks the correction as a zero the user gave. An empty correction would leave the 5000 of
    // 102000012 in the sum and row 8 would be 305000, as the test of older layouts below shows.
    f().setExplicitZeroOfInstance(102000013, 1, 1);
    set(102000014, 9000), set(102000018, 800), set(102000016, 150), set(102000017, 50);
    set(102000020, 1000), set(102000021, 1200), set(102000022, 400);
    set(102000029, 700);
    set(102000040, 3000), set(102000046, 20), set(102000054, 500);
    set(102000070, 900), set(102000074, 100);
    set(102005028, 10000), set(102005034, 2000), set(102005032, 500), set(102005037, 300);
    set(102005110, 4000), set(102005111, 1500);
    set(150005051, 100, attach(form::N1, 1));
    set(150005056, 20, attach(form::N1, 1));
    set(155000965, 3, attach(form::N2, 1));
    set(196010070, 4, attach(form::N3A, 1));

    recalculate<CSAMINK1_1>(Page1);
    EXPECT_EQ(str(field(Page1, 1)), "640823-3234");
    EXPECT_EQ(str(field(Page1, 2)), "Eva Svensson");
    EXPECT_EQ(str(field(Page1, 3)), "Storgatan 1");
    EXPECT_EQ(str(field(Page1, 4)), "111 22 Stockholm");
    EXPECT_EQ(str(field(Page1, 5)), "Stockholm");
    // Row 21 takes off the 2200 that row 9 adds up to, which gives 300100. Row 29 is 900 - 100,
    // row 33 is 10000 + 2000 - 500 - 300, and row 49 is 4000 - 1500. Row 45 adds amounts from the
    // attached N1, N2 and N3A forms to 127.
    const struct {
        int no;
        double want;
    } cases[] = {
        {8, 300000},              // 012's correction marked as zero counts as 0, not 5 000
        {9, 2000 + 0 + 150 + 50}, // 9 000 over 7 000, 800 under 1 000
        {12, 1200 + 400},
        {17, 700},
        {21, 300000 + 1600 + 700 - 2200},
        {25, 3000 + 20 - 500},
        {29, 800},
        {33, 11200},
        {43, 0}, // no N6
        {45, 100 + 20 + 3 + 4},
        {49, 2500},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(get(field(Page1, c.no)), c.want) << c.no;

    add(form::N6);
    set(185000088, 640);
    // The same row was 0 without the form, so the 640 shows that a new recalculation picks up an
    // attachment added later.
    recalculate<CSAMINK1_1>(Page1);
    EXPECT_DOUBLE_EQ(get(field(Page1, 43)), 640);
}

TEST_F(SummaryPages, PersonTaxRowsComeFromAFreshCalculationAndFollowItToZero)
{
    addInk1();
    set(102000960, 400000);
    recalculate<CSAMINK1_1>(Page1);
    // Makes sure there is a tax at all. Without this the comparison on the next line would also
    // hold for two zeros.
    EXPECT_GT(get(900005018), 0);
    EXPECT_DOUBLE_EQ(get(field(Page1, 53)), get(900005018));
    EXPECT_DOUBLE_EQ(get(field(Page1, 55)), get(900005020));

    set(102000960, 0);
    // The second run has to replace the first run's tax with 0. A summary that skipped zero
    // results would keep showing the old amount.
    recalculate<CSAMINK1_1>(Page1);
    EXPECT_DOUBLE_EQ(get(900005018), 0);
    EXPECT_DOUBLE_EQ(get(field(Page1, 53)), 0); // not the old figure
}

TEST_F(SummaryPages, OnlyTheHeadWhenTheReturnIsOfAnotherKind)
{
    addInk1();
    set(102000010, 1000);
    set(field(Page2, 8), 77), set(field(Page3, 8), 88);
    // The list holds only INK1, so these three summaries fill in their heads and nothing more. The
    // 77 and 88 set above must survive, which shows that the other rows are left alone and not
    // cleared.
    recalculate<CSAMINK2_1>(Page2);
    recalculate<CSAMINK3_1>(Page3);
    recalculate<CSAMINK4_1>(Page4);
    EXPECT_EQ(str(field(Page2, 2)), "Eva Svensson");
    EXPECT_EQ(str(field(Page3, 5)), "Stockholm");
    EXPECT_DOUBLE_EQ(get(field(Page2, 8)), 77);
    EXPECT_DOUBLE_EQ(get(field(Page3, 8)), 88);
    EXPECT_DOUBLE_EQ(get(field(Page2, 45)), 0);

    list().removeForm(form::INK1, 1);
    list().addForm(form::INK2, 1, 1, 0, 1, 0);
    // With INK2 in place of INK1 it is the person summary's turn to stop after its head, so row 8
    // keeps its 0.
    recalculate<CSAMINK1_1>(Page1);
    EXPECT_DOUBLE_EQ(get(field(Page1, 8)), 0);
}

TEST_F(SummaryPages, CompanyAndFoundationSummariesRunTheirCalculation)
{
    addInk2();
    open<CBS_1>();
    set(135005002, 50000), set(135005003, 8000);
    set(135005013, 100), set(135005070, 30);
    set(135000027, 900), set(135000028, 100);
    set(935000007, 1000000); // the taxable income, through the calculation's dialog data
    // Row 8 is 50000 - 8000, row 9 is 100 - 30 and row 43 is 900 - 100. Row 47 is the tax in
    // 905005018, which this call has to calculate first.
    recalculate<CSAMINK2_1>(Page2);
    EXPECT_DOUBLE_EQ(get(field(Page2, 8)), 42000);
    EXPECT_DOUBLE_EQ(get(field(Page2, 9)), 70);
    EXPECT_DOUBLE_EQ(get(field(Page2, 43)), 800);
    EXPECT_GT(get(905005018), 0);
    EXPECT_DOUBLE_EQ(get(field(Page2, 47)), get(905005018));

    // INK2 has to go before INK3 comes in, because a summary is filled only when the return is of
    // its own kind.
    list().removeForm(form::INK2, 1);
    addInk3();
    open<CSS_1>();
    set(190005041, 10), set(190005046, 5);
    set(190000041, 700), set(190000042, 200);
    // Row 12 is the sum 10 + 5, and row 23 is the difference 700 - 200.
    recalculate<CSAMINK3_1>(Page3);
    EXPECT_DOUBLE_EQ(get(field(Page3, 12)), 15);
    EXPECT_DOUBLE_EQ(get(field(Page3, 23)), 500);
}

TEST_F(SummaryPages, PartnershipSummaryReadsInk4AndShcu)
{
    recalculate<CSAMINK4_1>(Page4);
    EXPECT_DOUBLE_EQ(get(field(Page4, 8)), 0); // no INK4: the head only

    list().addForm(form::INK4, 1, 1, 0, 1, 0);
    set(140005002, 50000), set(140005003, 8000);
    set(140005005, 100), set(140005016, 50), set(140005006, 30);
    set(140005031, 9000), set(140005035, 1000);
    set(140000111, 12345);
    // Row 9 is 100 + 50 - 30 and row 17 is 9000 - 1000, while row 35 is copied straight from
    // 140000111.
    recalculate<CSAMINK4_1>(Page4);
    EXPECT_DOUBLE_EQ(get(field(Page4, 8)), 42000);
    EXPECT_DOUBLE_EQ(get(field(Page4, 9)), 120);
    EXPECT_DOUBLE_EQ(get(field(Page4, 17)), 8000);
    EXPECT_DOUBLE_EQ(get(field(Page4, 35)), 12345);
    EXPECT_DOUBLE_EQ(get(field(Page4, 31)), 0); // no SHCU yet

    add(form::SHCU);
    set(370000026, 5000), set(370000032, 10), set(370000034, 20), set(370000036, 30), set(370000044, 99);
    // Row 39 adds 10, 20 and 30. Rows 31 and 41 each copy one SHCU field.
    recalculate<CSAMINK4_1>(Page4);
    EXPECT_DOUBLE_EQ(get(field(Page4, 31)), 5000);
    EXPECT_DOUBLE_EQ(get(field(Page4, 39)), 60);
    EXPECT_DOUBLE_EQ(get(field(Page4, 41)), 99);
}

TEST_F(SummaryPages, ReturnsOfAnOlderLayoutReadTheirMissingFieldsAsEmpty)
{
    // INK1, INK4, SHCU and the summaries saved with pages that lack most of the fields read or written.
    writeNumberPage(102000, {10, 12});
    writeNumberPage(102005, {28});
    writeNumberPage(140000, {111});
    writeNumberPage(140005, {2});
    writeNumberPage(370000, {26});
    for (int p : {Page1, Page4}) {
        writeNumberPage(p, {8, 9, 33});
        // The summary forms were added in SetUp with the full pages, so they are removed and added
        // again to take the reduced ones. Dividing the page id by 1000 gives the form number.
        list().removeForm(p / 1000, 1);
        list().addForm(p / 1000, 1, 0, 0, 3, 0);
    }
    addInk1();
    set(102000010, 300000), set(102000012, 5000), set(102005028, 700);
    recalculate<CSAMINK1_1>(Page1);
    // 102000012 is counted here because its correction 102000013 is not on the page and so cannot
    // be marked as zero: 300000 + 5000.
    EXPECT_DOUBLE_EQ(get(field(Page1, 8)), 305000); // the missing corrections count as not given
    EXPECT_DOUBLE_EQ(get(field(Page1, 9)), 0);
    EXPECT_DOUBLE_EQ(get(field(Page1, 33)), 700);

    list().addForm(form::INK4, 1, 1, 0, 1, 0);
    add(form::SHCU);
    set(140005002, 50000), set(140000111, 12345), set(370000026, 5000);
    recalculate<CSAMINK4_1>(Page4);
    // 140005003, which is subtracted when it exists, is not on the page, so the whole 50000
    // remains.
    EXPECT_DOUBLE_EQ(get(field(Page4, 8)), 50000);
    EXPECT_DOUBLE_EQ(get(field(Page4, 9)), 0);
    // Reading or writing the missing fields must not bring up a message box either.
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{});
}

// Needs no pages or forms, since the answer depends on the form number alone. A form without a
// summary of its own, such as BAS, gives 0.
TEST(SummaryForm, FollowsTheMainForm)
{
    EXPECT_EQ(summaryFormOf(form::INK1), form::SAMINK1);
    EXPECT_EQ(summaryFormOf(form::INK2), form::SAMINK2);
    EXPECT_EQ(summaryFormOf(form::INK3), form::SAMINK3);
    EXPECT_EQ(summaryFormOf(form::INK4), form::SAMINK4);
    EXPECT_EQ(summaryFormOf(form::BAS), 0);
}

} // namespace
