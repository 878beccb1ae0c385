// 18A, 18B and 18BE on the program's own pages, and the 3700 that sums the statements attached to
// it: by count (one, two, three or more statements) and by withholding rate.

#include "returnforms/supplementary/Dividends.h"

#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using returntest::type;
using returntest::typeText;

// The full list of permitted rates. The rate test looks for it as a substring, so a message box
// may carry more text around it.
constexpr const char* kRateWarning = "Tillåtna procentsatser är: 0,5,10,15,20,25,30.";

// Each test starts with one 3700 under the main form. Statements are attached to it, and the tests
// then read back either the statement's own fields or the sums on the 3700.
class DividendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The four page files are copied before the first form is attached. Overwriting lets a
        // folder that already holds one of them pass without an exception.
        for (const char* f : {"351000.ctl", "352000.ctl", "353000.ctl", "355000.ctl"})
            std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / f, r.programFolder() / f,
                                       std::filesystem::copy_options::overwrite_existing);
        r.mainWindow.activeFormWindow = &window;
        // Two different numbers are in play: attach returns an instance number, and
        // getAttachmentNumber turns it into the number that statements name as their parent.
        // Passing the instance number as a parent would mix the two.
        summaryNo = r.form().getAttachmentNumber(form::F3700, r.attach(form::F3700, 1));
    }

    // An 18A attached to the 3700 with the attachment number: factor 8 and dividend 9.
    int add18A(int parent, double shares, double dividend)
    {
        // The values are set directly on the new instance and no 18A page is created, so shares
        // and dividend need not agree through a factor. Factor1 is left unset.
        const int n = r.attach(form::F18A, parent);
        r.set(div18a::Factor2, shares, n);
        r.set(div18a::Dividend, dividend, n);
        return n;
    }
    int add18B(int parent, double shares, double dividend, double rate, bool english = false)
    {
        // The form number and the field ids must follow the same language flag, because 18B and
        // 18BE have separate pages with their own ids.
        const int formNo = english ? form::F18BE : form::F18B;
        const int n = r.attach(formNo, parent);
        r.set(div18b::f(div18b::Factor2, english), shares, n);
        r.set(div18b::f(div18b::Dividend, english), dividend, n);
        r.set(div18b::f(div18b::Rate, english), rate, n);
        return n;
    }
    // The summary recalculated; its statement count.
    int recalculated()
    {
        // A new page object for every call, so the count comes from this recalculation and not
        // from an earlier one. The count has to be read from the same object after recalculate.
        C3700_1 page(&r.list(), div3700::Page, 1);
        page.recalculate();
        return page.statementCount();
    }
    // Reads without an instance number. The figures wanted are those of the 3700 from SetUp, also
    // in the test that attaches a second one.
    double s(int no) { return r.get(div3700::f(no)); }

    returntest::ReturnData r;
    // Stands in for the open form window. Its currentFieldId is what tells a page which block a
    // transfer command should fill.
    forms::testing::FakeFormWindow window;
    // The attachment number of the 3700, used as parent for statements. The page objects for the
    // same 3700 take instance 1 instead.
    int summaryNo = 0;
};

// On 18A the dividend is the product of the two factors, 2.5 x 1000 = 2500, until somebody types
// another dividend.
TEST_F(DividendTest, StatementDividendAndTypedDividend)
{
    const int n = r.attach(form::F18A, summaryNo);
    C18A_1 a(&r.list(), div18a::Page, n);
    type(a, div18a::Factor1, 2.5);
    type(a, div18a::Factor2, 1000);
    EXPECT_DOUBLE_EQ(r.get(div18a::Dividend, n), 2500);
    type(a, div18a::Dividend, 2600);
    // The new factor would give 3 x 1000 = 3000. The typed 2600 has to survive both this change
    // and the full recalculation after it.
    type(a, div18a::Factor1, 3);
    a.recalculate();
    EXPECT_DOUBLE_EQ(r.get(div18a::Dividend, n), 2600);

    // 18B always computes, also over a typed dividend.
    const int b = r.attach(form::F18B, summaryNo);
    C18B_1 page(&r.list(), div18b::Page, b);
    type(page, div18b::f(div18b::Factor1), 4);
    type(page, div18b::f(div18b::Factor2), 50);
    EXPECT_DOUBLE_EQ(r.get(div18b::f(div18b::Dividend), b), 200);
    // Typing into the dividend itself starts the calculation, so 999 gives way to 4 x 50 = 200 at
    // once.
    type(page, div18b::f(div18b::Dividend), 999);
    EXPECT_DOUBLE_EQ(r.get(div18b::f(div18b::Dividend), b), 200);
    r.expectNoFieldApiErrors();
}

TEST_F(DividendTest, RateWarning)
{
    struct Case {
        double typed;
        double kept;
        // The expected message boxes in the order they appear; an empty list means that no box may
        // be shown.
        std::vector<std::string> boxes;
    };
    // A rate outside the list is kept and only warned about, as 12 and 35 show. Above 100 it is
    // cut to 100, and since 100 is not in the list either, 150 gives two boxes.
    const Case cases[] = {
        {15, 15, {}},
        {0, 0, {}},
        {12, 12, {kRateWarning}},
        {35, 35, {kRateWarning}},
        {150, 100, {"För hög procentsats.", kRateWarning}},
    };
    for (bool english : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            // The boxes collect across cases, so they are emptied before each one to make the
            // count below belong to this rate alone.
            r.mainWindow.boxes.clear();
            const int n = r.attach(english ? form::F18BE : form::F18B, summaryNo);
            // One page class serves both languages here; the page number and the language flag of
            // the field ids make the difference.
            C18B_1 page(&r.list(), english ? div18b::PageE : div18b::Page, n);
            type(page, div18b::f(div18b::Rate, english), c.typed);
            EXPECT_DOUBLE_EQ(r.get(div18b::f(div18b::Rate, english), n), c.kept);
            const auto texts = r.boxTexts();
            // Has to stop the test on a mismatch, because the loop below indexes the expected
            // texts by the position of the actual ones.
            ASSERT_EQ(texts.size(), c.boxes.size());
            for (std::size_t k = 0; k < texts.size(); ++k)
                EXPECT_NE(texts[k].find(c.boxes[k]), std::string::npos) << texts[k];
        }
    }
}

TEST_F(DividendTest, FetchBasicDataFillsTheBlockOfTheCurrentField)
{
    r.mainWindow.taxpayer.namn = "Ek AB";
    r.mainWindow.taxpayer.personalNo = "556000-1111";
    r.mainWindow.taxpayer.gatuadress = "Storgatan 1";
    r.mainWindow.taxpayer.postnummer = "111 22";
    r.mainWindow.taxpayer.postort = "Stockholm";

    const int a = r.attach(form::F18A, summaryNo);
    C18A_1 page(&r.list(), div18a::Page, a);
    // Field 3 lies in the block of fields 2 to 4, so name, number and address go there and field 5
    // of the next block stays empty.
    window.currentFieldId = div18a::f(3);
    page.runTransferCommand(2);
    EXPECT_EQ(r.str(div18a::f(2), a), "Ek AB");
    EXPECT_EQ(r.str(div18a::f(3), a), "556000-1111");
    // 18A has one field for the whole address: street, comma, postcode and town are joined.
    EXPECT_EQ(r.str(div18a::f(4), a), "Storgatan 1, 111 22 Stockholm");
    EXPECT_EQ(r.str(div18a::f(5), a), "");
    // Field 12 belongs to the other block, whose name is in field 5. The same command now fills
    // that one.
    window.currentFieldId = div18a::f(12);
    page.runTransferCommand(2);
    EXPECT_EQ(r.str(div18a::f(5), a), "Ek AB");
    EXPECT_EQ(r.str(div18a::f(12), a), "556000-1111");

    const int e = r.attach(form::F18BE, summaryNo);
    C18BE_1 english(&r.list(), div18b::PageE, e);
    // On 18BE field 15 is itself the name field of its block, and field 1 of the other block must
    // stay empty until the cursor moves there.
    window.currentFieldId = div18b::f(15, true);
    english.runTransferCommand(2);
    EXPECT_EQ(r.str(div18b::f(15, true), e), "Ek AB");
    EXPECT_EQ(r.str(div18b::f(1, true), e), "");
    window.currentFieldId = div18b::f(2, true);
    english.runTransferCommand(2);
    EXPECT_EQ(r.str(div18b::f(1, true), e), "Ek AB");
    // Unlike on 18A, postcode and town have a field of their own here, without the street.
    EXPECT_EQ(r.str(div18b::f(4, true), e), "111 22 Stockholm");
    r.expectNoFieldApiErrors();
}

// With a single statement its shares and dividend are copied to 10 and 11, and 15, which holds the
// sum of two statements, stays 0. An 18A has no rate, so the 2500 also goes to 20 and on to the
// total in 46.
TEST_F(DividendTest, SummaryOfOneStatement)
{
    add18A(summaryNo, 1000, 2500);
    recalculated();
    EXPECT_DOUBLE_EQ(s(10), 1000);
    EXPECT_DOUBLE_EQ(s(11), 2500);
    EXPECT_DOUBLE_EQ(s(15), 0);
    EXPECT_DOUBLE_EQ(s(17), 2500);
    EXPECT_DOUBLE_EQ(s(20), 2500);
    EXPECT_DOUBLE_EQ(s(46), 2500);
    r.expectNoFieldApiErrors();
}

TEST_F(DividendTest, SummaryOfTwoStatements)
{
    struct Case {
        const char* name;
        double shares18A, shares18B;
        double expected14;
    };
    const Case cases[] = {
        {"equal share counts reach 14", 100, 100, 100},
        {"different share counts leave 14 alone", 100, 300, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Old values are planted first: the 5 in 10 must be cleared because two statements no
        // longer fit the single fields, while the 7 in 14 may be replaced only when both share
        // counts are equal.
        r.set(div3700::f(14), 7);
        r.set(div3700::f(10), 5);
        const int a = add18A(summaryNo, c.shares18A, 400);
        const int b = add18B(summaryNo, c.shares18B, 1000, 30);
        recalculated();
        EXPECT_DOUBLE_EQ(s(10), 0);
        EXPECT_DOUBLE_EQ(s(11), 0);
        EXPECT_DOUBLE_EQ(s(14), c.expected14);
        // The dividends add up to 400 + 1000 = 1400. By rate, the 18A's 400 goes to 20 and the
        // 18B's 1000 to 42, with 30 % of it, 300, in 44.
        EXPECT_DOUBLE_EQ(s(15), 1400);
        EXPECT_DOUBLE_EQ(s(17), 1400);
        EXPECT_DOUBLE_EQ(s(20), 400);
        EXPECT_DOUBLE_EQ(s(42), 1000);
        EXPECT_DOUBLE_EQ(s(44), 300);
        EXPECT_DOUBLE_EQ(s(46), 1400);
        EXPECT_DOUBLE_EQ(s(48), 300);
        // Both statements are removed again; otherwise the second case would sum four statements
        // and take the path for three or more.
        r.list().removeForm(form::F18A, a);
        r.list().removeForm(form::F18B, b);
    }
}

TEST_F(DividendTest, SummaryOfThreeStatementsByRate)
{
    // From three statements on, 10 and 11 are left to the user, so these values must still be
    // there after the recalculation.
    r.set(div3700::f(10), 5);
    r.set(div3700::f(11), 6);
    add18A(summaryNo, 10, 100);
    add18B(summaryNo, 20, 1000, 5);
    add18B(summaryNo, 30, 2000, 12, true); // a rate outside the list goes into no rate sum
    add18B(summaryNo, 40, 4000, 0, true);
    // Statements of another 3700 count nowhere here.
    const int other = r.form().getAttachmentNumber(form::F3700, r.attach(form::F3700, 1));
    // Large amounts on the other 3700 make a mix-up obvious: the count would be 6 and the sums far
    // too high.
    add18B(other, 1, 50000, 30);
    add18A(other, 1, 70000);

    EXPECT_EQ(recalculated(), 4);
    EXPECT_DOUBLE_EQ(s(10), 5);
    EXPECT_DOUBLE_EQ(s(11), 6);
    EXPECT_DOUBLE_EQ(s(15), 0);
    // All four dividends count here: 100 + 1000 + 2000 + 4000 = 7100. The total by rate in 46
    // lacks the 2000 at 12 % and is 5100.
    EXPECT_DOUBLE_EQ(s(17), 7100);
    EXPECT_DOUBLE_EQ(s(20), 100);
    EXPECT_DOUBLE_EQ(s(21), 4000);
    EXPECT_DOUBLE_EQ(s(22), 1000);
    EXPECT_DOUBLE_EQ(s(24), 50);
    EXPECT_DOUBLE_EQ(s(42), 0);
    EXPECT_DOUBLE_EQ(s(46), 5100);
    EXPECT_DOUBLE_EQ(s(48), 50);

    // A change on a fresh page object still knows there are three or more statements: 17 stays.
    C3700_1 fresh(&r.list(), div3700::Page, 1);
    type(fresh, div3700::f(11), 9);
    EXPECT_DOUBLE_EQ(s(17), 7100);
    // 30 % of 1000 gives 300 in 54. The totals then take in the new row: 5100 + 1000 = 6100 and 50
    // + 300 = 350.
    type(fresh, div3700::f(52), 1000);
    EXPECT_DOUBLE_EQ(s(54), 300);
    EXPECT_DOUBLE_EQ(s(56), 6100);
    EXPECT_DOUBLE_EQ(s(58), 350);
    r.expectNoFieldApiErrors();
}

TEST_F(DividendTest, CompanyReturnWritesTheTaxpayerHead)
{
    r.mainWindow.taxpayer.namn = "Ek AB";
    r.mainWindow.taxpayer.personalNo = "556000-1111";
    r.text(div3700::f(6), "Gamla gatan 2");
    recalculated();
    EXPECT_EQ(r.str(div3700::f(5)), "") << "a personal return leaves the head alone";

    // The main form is exchanged for a company's, and the same recalculation that wrote nothing
    // before now fills in the head.
    r.list().removeForm(form::INK1, 1);
    r.list().addForm(form::INK2, 1, 1, 0, 1, 0);
    recalculated();
    EXPECT_EQ(r.str(div3700::f(4)), "556000-1111");
    EXPECT_EQ(r.str(div3700::f(5)), "Ek AB");
    // Empty taxpayer values, and the lone blank of an empty postcode and town, overwrite nothing.
    EXPECT_EQ(r.str(div3700::f(6)), "Gamla gatan 2");
    EXPECT_EQ(r.str(div3700::f(7)), "");
}

TEST_F(DividendTest, LinksGoToTheFirstInstance)
{
    const int b = add18B(summaryNo, 1, 1, 0);
    C18B_1 statement(&r.list(), div18b::Page, b);
    // The posted message carries the target field in lParam and the instance in wParam; here that
    // is field 1 of the first 3700.
    EXPECT_EQ(statement.fieldAction(div18b::f(901), {}), 1);
    ASSERT_FALSE(r.mainWindow.posted.empty());
    EXPECT_EQ(r.mainWindow.posted.back().lParam, div3700::f(1));
    EXPECT_EQ(r.mainWindow.posted.back().wParam, 1u);

    C3700_1 summary(&r.list(), div3700::Page, 1);
    EXPECT_EQ(summary.hasFieldAction(div3700::f(905)), 1);
    EXPECT_EQ(summary.hasFieldAction(div3700::f(909)), 0);
    // Link 903 leads to either language of the 18B. The first argument selects it: 99 gives the
    // English form and 0 the Swedish one.
    summary.goToLinkedForm(99, div3700::f(903));
    EXPECT_EQ(r.mainWindow.posted.back().lParam, div18b::f(1, true));
    EXPECT_EQ(r.mainWindow.posted.back().wParam, 0u) << "no 18BE yet: the main window chooses";
    summary.goToLinkedForm(0, div3700::f(903));
    EXPECT_EQ(r.mainWindow.posted.back().lParam, div18b::f(1));
    EXPECT_EQ(r.mainWindow.posted.back().wParam, static_cast<std::uintptr_t>(b));
    summary.goToLinkedForm(0, div3700::f(901));
    EXPECT_EQ(r.mainWindow.posted.back().lParam, div18a::f(1));
}

} // namespace
