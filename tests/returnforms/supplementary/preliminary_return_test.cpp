// The preliminary return 4314 and its income statement 4315: the year and the identity, the sums of
// the attached BN, BNM and 4315, the checks of typed values, and 4315's allowance for
// self-employment contributions with its rate, its 1 000 rule and its question.

#include "PrelimFixture.h"

#include <memory>
#include <string>
#include <vector>

using returntest::type;
using returntest::typeText;
using prelim4314::f;
using prelim4314::g;

namespace {

// Runs the pages of 4314 and 4315 against one return held in the fixture's r. A test adds or
// attaches forms, writes fields straight into r or types them through a page object, recalculates,
// and reads back values, enabled states, message boxes and the mark of a typed value. The 4315
// tests build on the 4314 fixture because the rate depends on 020 and 021 of 4314, and because
// 4315's result flows back into 017. Values, boxes and recorded commands stay in r for the whole
// test, so the order of steps matters and loops clear what an earlier round left.
constexpr int kBN = netincome::BN, kBNM = netincome::BNM;

class PreliminaryReturnTest : public prelimtest::PrelimTest {
protected:
    // 4314 instance 1 (created once) and its attachment number.
    int prelimReturn()
    {
        // The form is added only when instance 1 is missing, so a second call returns the same
        // attachment number instead of creating another 4314.
        if (!r.list().findForm(410, 1))
            r.add(410);
        return r.form().getAttachmentNumber(410, 1);
    }
    // A new page object on each call over the same form list. What one object wrote is still there
    // for the next, since the values are read back through r and not through the object.
    std::unique_ptr<C4314_1> page1() { return std::make_unique<C4314_1>(&r.list(), prelim4314::Page1, 1); }
    std::unique_ptr<C4314_2> page2() { return std::make_unique<C4314_2>(&r.list(), prelim4314::Page2, 1); }
    // A worksheet under the parent attachment number with its result, base, VAT, fund and reversal.
    int worksheet(int formNo, int parent, double result, double base, double fund, double reversal,
                  bool passive = false, double outVat = 0, double inVat = 0)
    {
        // The instance number returned here must go with each write below; without it several
        // sheets of one form could not hold different amounts.
        const int n = r.attach(formNo, parent);
        // BN and BNM share these field numbers, so the id is built from the form number and one
        // helper fills both.
        auto at = [&](int no) { return netincome::id(formNo, no); };
        r.set(at(101), result, n);
        r.set(at(56), base, n);
        r.set(at(89), fund, n);
        r.set(at(98), reversal, n);
        if (passive)
            r.text(at(11), "X", n);
        // The VAT amounts have fields on BNM only; for BN the two arguments are ignored.
        if (formNo == kBNM) {
            r.set(at(21), outVat, n);
            r.set(at(51), inVat, n);
        }
        return n;
    }
    // Writes the result directly, without running 4315's own computation, so that the sum in 017
    // can be tested with freely chosen figures, negative ones included.
    int statement(int parent, double result)
    {
        const int n = r.attach(414, parent);
        r.set(prelim4315::Result, result, n);
        return n;
    }
};

TEST_F(PreliminaryReturnTest, YearIsKeptOnceTyped)
{
    prelimReturn();
    auto page = page1();
    C4314_1& p = *page;
    // The year filled in by the recalculation does not count as typed; that is what lets the later
    // checks tell 2008, entered by hand, from a default.
    p.recalculate();
    EXPECT_EQ(text(f(1)), "2007");
    EXPECT_FALSE(typed(f(1)));

    typeText(p, f(1), "2008");
    EXPECT_EQ(r.boxTexts(), std::vector<std::string>{"Du vill göra en preliminärdeklaration för år 2008. "
                                                     "Ingen uppbördsförteckning kan skapas."});
    EXPECT_EQ(r.mainWindow.boxes.back().style & kit::mb::IconMask, kit::mb::IconInformation);
    p.recalculate();
    EXPECT_EQ(text(f(1)), "2008");
    // Typed during a recalculation it is marked all the same; "2007" says nothing.
    p.setRecalculating(1);
    typeText(p, f(1), "2007");
    p.setRecalculating(0);
    EXPECT_TRUE(typed(f(1)));
    EXPECT_EQ(r.boxTexts().size(), 1u);
}

TEST_F(PreliminaryReturnTest, IdentityFromBasicDataOrTaxpayerPart)
{
    prelimReturn();
    auto page = page1();
    C4314_1& p = *page;
    p.recalculate();
    EXPECT_EQ(text(f(2)), "Anna Berg");
    EXPECT_EQ(text(f(3)), "Storgatan 1, 12345 Kvarnby");
    EXPECT_EQ(text(f(5)), "450101-1234");
    EXPECT_EQ(text(f(10)), "Kvarnby");
    EXPECT_EQ(text(f(11)), "Kvarnby församling");
    EXPECT_EQ(text(g(24)), "08-222");

    // A typed work telephone stays; BAS instance 1 takes over the rest.
    typeText(*page2(), g(24), "070-123");
    // With the 294 form present the same page object must replace the personal identity it wrote
    // before. Name and contact are joined with a comma, and so are street and postal address.
    r.list().addForm(294, 1, 0, 0, 2, 0);
    for (auto [id, value] : std::vector<std::pair<int, const char*>>{{294000001, "5561234567"},
                                                                     {294000002, "Berg Konsult AB"},
                                                                     {294000019, "Eva Berg"},
                                                                     {294000003, "Torget 2"},
                                                                     {294000004, "54321 Åby"},
                                                                     {294000007, "08-999"},
                                                                     {294000014, "Åby"},
                                                                     {294000013, "Åby församling"}})
        r.text(id, value);
    p.recalculate();
    EXPECT_EQ(text(f(2)), "Berg Konsult AB, Eva Berg");
    EXPECT_EQ(text(f(3)), "Torget 2, 54321 Åby");
    EXPECT_EQ(text(f(5)), "5561234567");
    EXPECT_EQ(text(f(10)), "Åby");
    EXPECT_EQ(text(f(11)), ""); // an organisation has no parish
    EXPECT_EQ(text(g(24)), "070-123");
    // The identity fields stay open.
    for (int id : {f(2), f(3), f(5), f(10), f(11)})
        EXPECT_EQ(r.enabledState(id), -1) << id;
    r.expectNoFieldApiErrors();
}

TEST_F(PreliminaryReturnTest, SumsOfTheAttachedWorksheets)
{
    // One worksheet to attach. The members follow the parameter order of worksheet(), apart from
    // the parent.
    struct Sheet {
        int formNo;
        double result, base, fund, reversal;
        bool passive;
        double outVat, inVat;
    };
    // The expected fields are not in numeric order: 025 and 026 stand before 018, 023 and 024. The
    // rows are filled by position, so a new row must keep this order.
    struct Case {
        const char* name;
        std::vector<Sheet> sheets;
        double f17, f22, f25, f26, f18, f23, f24;
        const char *active, *passive;
    };
    // Amounts are summed over the sheets, but the fund is netted before it is split by sign: 5000
    // - 8000 = -3000 gives 025 = 0 and 026 = 3000. A single passive sheet is enough to move the X
    // from 020 to 021, as the last row shows.
    const Case cases[] = {
        {"BN", {{kBN, 80000, 10000, 5000, 700, false, 0, 0}}, 80000, 10000, 5000, 0, 700, 0, 0, "X", ""},
        {"BN passive", {{kBN, 80000, 10000, 5000, 700, true, 0, 0}}, 80000, 10000, 5000, 0, 700, 0, 0, "", "X"},
        {"BNM with a fund allocation", {{kBNM, 60000, 2000, -8000, 300, false, 25000, 9000}}, 60000, 2000, 0, 8000,
         300, 25000, 9000, "X", ""},
        {"BN and BNM", {{kBN, 80000, 10000, 5000, 700, false, 0, 0}, {kBNM, 60000, 2000, -8000, 300, true, 25000, 9000}},
         140000, 12000, 0, 3000, 1000, 25000, 9000, "", "X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the highest instance until none is left. 410 goes too, so prelimReturn() creates
        // a new instance 1, and no sheet of the previous row can add to this one's sums.
        for (int formNo : {410, kBN, kBNM, 414})
            while (const int n = r.list().lastInstance(formNo))
                r.list().removeForm(formNo, n);
        // A 0 recorded for a field in the previous row would otherwise pass for greying done in
        // this one.
        r.mainWindow.commands.clear();
        const int parent = prelimReturn();
        // The row's own sheets are attached before the foreign one, so they become instance 1 of
        // their forms. WithoutWorksheetOneTheStatementsGiveTheResult shows that the order counts:
        // with BN instance 1 on another return, 017 comes from the statements.
        for (const Sheet& s : c.sheets)
            worksheet(s.formNo, parent, s.result, s.base, s.fund, s.reversal, s.passive, s.outVat, s.inVat);
        // A worksheet of another return's 4314 counts nowhere, and with worksheets 4315 is not read.
        worksheet(kBN, parent + 100, 1, 1, 1, 1, true);
        // If 4315 were read as well, the 999 would show up in 017.
        statement(parent, 999);
        page1()->recalculate();
        EXPECT_EQ(r.get(f(17)), c.f17);
        EXPECT_EQ(r.get(f(22)), c.f22);
        EXPECT_EQ(r.get(f(25)), c.f25);
        EXPECT_EQ(r.get(f(26)), c.f26);
        EXPECT_EQ(r.get(f(18)), c.f18);
        // 901 carries the same reversal as 018.
        EXPECT_EQ(r.get(f(901)), c.f18);
        EXPECT_EQ(r.get(f(23)), c.f23);
        EXPECT_EQ(r.get(f(24)), c.f24);
        EXPECT_EQ(text(f(20)), c.active);
        EXPECT_EQ(text(f(21)), c.passive);
        // Looking at the last sheet is enough because the mixed row lists BNM last. A row with BNM
        // before BN would get the wrong expectation for 023.
        const bool bnm = c.sheets.back().formNo == kBNM;
        for (int id : {f(17), f(18), f(20), f(21), f(22), f(25), f(26)})
            EXPECT_EQ(r.enabledState(id), 0) << id;
        EXPECT_EQ(r.enabledState(f(23)), bnm ? 0 : -1);
        // Page 2 greys 009 while the worksheets give a reversal.
        page2()->recalculate();
        EXPECT_EQ(r.enabledState(g(9)), 0);
    }
    r.expectNoFieldApiErrors();
}

TEST_F(PreliminaryReturnTest, WithoutWorksheetOneTheStatementsGiveTheResult)
{
    const int parent = prelimReturn();
    statement(parent, 30000);
    statement(parent, -5000);
    statement(parent + 100, 777);
    // BN instance 2 attached, instance 1 elsewhere: the 4315 statements still count.
    worksheet(kBN, parent + 100, 1, 1, 1, 1);
    // Attached second and therefore instance 2; its 50000 must not reach 017. The expected 25000
    // is 30000 - 5000, without the 777 of the other return.
    worksheet(kBN, parent, 50000, 1, 1, 1);
    page1()->recalculate();
    EXPECT_EQ(r.get(f(17)), 25000);
    EXPECT_EQ(r.enabledState(f(17)), 0);
    // -1 means that no enabling or disabling was recorded for the field: the statements grey 017
    // but leave 022 alone.
    EXPECT_EQ(r.enabledState(f(22)), -1);
    EXPECT_EQ(r.get(f(901)), 0);
    page2()->recalculate();
    EXPECT_EQ(r.enabledState(g(9)), -1);

    // Nothing attached: 017 is the person's own figure.
    while (const int n = r.list().lastInstance(414))
        r.list().removeForm(414, n);
    // Replaces the 25000 computed above, so that a value surviving the recalculation can only be
    // the typed-in figure.
    r.set(f(17), 12345);
    // Drops the greying of 017 recorded earlier; the -1 below then speaks for this recalculation
    // alone.
    r.mainWindow.commands.clear();
    page1()->recalculate();
    EXPECT_EQ(r.get(f(17)), 12345);
    EXPECT_EQ(r.enabledState(f(17)), -1);
}

TEST_F(PreliminaryReturnTest, ChecksOfTypedValues)
{
    prelimReturn();
    auto page = page1();
    C4314_1& p = *page;
    struct Case {
        double days;
        double after;
        bool error;
    };
    // 5 comes right after the accepted 30, so the expected 0 shows that a refused value is reset
    // to zero and the previous one is not restored.
    for (const Case& c : {Case{0, 0, false}, Case{3, 3, false}, Case{30, 30, false}, Case{5, 0, true},
                          Case{31, 0, true}}) {
        r.mainWindow.boxes.clear();
        type(p, f(19), c.days);
        EXPECT_EQ(r.get(f(19)), c.after) << c.days;
        if (c.error) {
            EXPECT_EQ(r.boxTexts(), std::vector<std::string>{"Karensdagar måste anges med 0, 3 eller 30 dagar"});
            EXPECT_EQ(r.mainWindow.boxes.back().style & kit::mb::IconMask, kit::mb::IconStop);
        } else {
            EXPECT_TRUE(r.boxTexts().empty()) << c.days;
        }
    }

    // 912 = 910 × 911 once both are given.
    type(p, f(910), 2500);
    EXPECT_EQ(r.get(f(912)), 0);
    type(p, f(911), 12);
    EXPECT_EQ(r.get(f(912)), 30000);
    // A zero factor does not clear the product: 2500 × 12 = 30000 stays in 912.
    type(p, f(911), 0);
    EXPECT_EQ(r.get(f(912)), 30000);

    // The alternatives stay exclusive, on both pages.
    typeText(p, f(20), "X");
    typeText(p, f(21), "X");
    EXPECT_EQ(text(f(20)), "");
    auto page2nd = page2();
    C4314_2& p2 = *page2nd;
    typeText(p2, g(25), "X");
    typeText(p2, g(26), "X");
    EXPECT_EQ(text(g(25)), "");
    EXPECT_EQ(text(g(26)), "X");

    // The refused 31 above left a box behind, and the list compared at the end must hold exactly
    // the three date messages.
    r.mainWindow.boxes.clear();
    typeText(p, f(54), "200708-200703");
    EXPECT_EQ(text(f(54)), "");
    typeText(p, f(16), "20070101-20061231");
    EXPECT_EQ(text(f(16)), "");
    typeText(p2, g(22), "20071332");
    EXPECT_EQ(text(g(22)), "");
    // The check digit is right: 4, 5, 0, 1, 0, 1, 1, 2, 3 weighted 2, 1, 2 and so on give 25, and
    // 30 - 25 = 5. The number is therefore just rewritten with its hyphen and adds no fourth box.
    typeText(p, f(5), "4501011235");
    EXPECT_EQ(text(f(5)), "450101-1235");
    EXPECT_EQ(r.boxTexts(), (std::vector<std::string>{"Slutmånad är före startmånad.",
                                                     "Räkenskapsårets slutdag är före räkenskapsårets startdag.",
                                                     "Felaktigt datum (ÅÅÅÅMMDD)."}));
}

// ---- 4315 ----

class IncomeStatementTest : public PreliminaryReturnTest {
protected:
    // The fixture owns the page, so the reference is valid until the next call replaces it. The
    // statement is added without a parent; a test that wants it summed into 4314 must link it
    // itself.
    C4315_1& statementPage()
    {
        if (!r.list().findForm(414, 1))
            r.add(414);
        page_ = std::make_unique<C4315_1>(&r.list(), prelim4315::Page, 1);
        return *page_;
    }
    static constexpr int q(int no) { return prelim4315::f(no); }
    double v(int no) { return r.get(q(no)); }
    std::unique_ptr<C4315_1> page_;
};

TEST_F(IncomeStatementTest, TotalsAndResult)
{
    C4315_1& p = statementPage();
    p.recalculate();
    EXPECT_EQ(text(q(2)), "2007");
    EXPECT_EQ(text(q(5)), "Anna Berg");
    EXPECT_EQ(text(q(6)), "450101-1234");
    EXPECT_EQ(r.enabledState(q(5)), 0);
    EXPECT_EQ(r.enabledState(q(6)), 0);

    // Five income lines of 20000 make 011 = 100000, and the ten expense lines below make 032 =
    // 20000. That leaves a base of 80000 in 033, and 25 % of it is the allowance of 20000.
    for (int no : {8, 10, 40, 41, 42})
        type(p, q(no), 20000);
    EXPECT_EQ(v(11), 100000);
    for (int no : {13, 14, 16, 19, 22, 23, 25, 27, 29, 43})
        type(p, q(no), 2000);
    EXPECT_EQ(v(32), 20000);
    EXPECT_EQ(v(33), 80000);
    EXPECT_EQ(v(36), 25);
    EXPECT_EQ(v(34), 20000);
    type(p, q(9), 3000);
    type(p, q(12), -500);
    // 009 and 012 enter after the base: 3000 - 500 changes the result to 62500 while the allowance
    // is still computed on 80000.
    EXPECT_EQ(v(35), 80000 + 2500 - 20000);
    // A typed total is replaced by the sum.
    type(p, q(32), 1);
    EXPECT_EQ(v(32), 20000);
    // A loss gives no allowance.
    type(p, q(8), -200000);
    EXPECT_EQ(v(33), -140000);
    EXPECT_EQ(v(34), 0);
    EXPECT_EQ(v(35), -140000 + 2500);

    typeText(p, q(1), "X");
    typeText(p, q(3), "X");
    EXPECT_EQ(text(q(1)), "");
    r.expectNoFieldApiErrors();
}

// r is 20 for an active business of a person born before 1941 (the century by the identity
// number's rule: a number of the 2000s is no such person) and for a passive one; else 25.
TEST_F(IncomeStatementTest, RateFromThePreliminaryReturn)
{
    struct Case {
        const char* number;
        const char *active, *passive;
        double rate;
    };
    // By the hyphen 35 is read as 1935 and 05 as 2005, while the plus sign marks an age of a
    // hundred or more and makes 05 mean 1905. The fifth row is passive and gets 20 whatever the
    // birth year; the last has neither box marked and gets 25.
    const Case cases[] = {
        {"350101-1234", "X", "", 20}, {"450101-1234", "X", "", 25}, {"050101-1234", "X", "", 25},
        {"050101+1234", "X", "", 20}, {"450101-1234", "", "X", 20},  {"050101-1234", "", "", 25},
    };
    prelimReturn();
    C4315_1& p = statementPage();
    type(p, q(8), 100000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        r.text(q(6), c.number);
        r.text(f(20), c.active);
        r.text(f(21), c.passive);
        // The writes above go straight to the data and recompute nothing. Typing in 034 sets off
        // the computation, and the -1 is replaced by the rate's share, for example 20 % of 100000
        // = 20000.
        type(p, q(34), -1);
        EXPECT_EQ(v(36), c.rate);
        EXPECT_EQ(v(34), c.rate * 1000);
        EXPECT_EQ(v(35), 100000 - c.rate * 1000);
    }
    // A typed rate stays.
    type(p, q(36), 10);
    // The passive mark would give 20; the typed 10 must win.
    r.text(f(21), "X");
    type(p, q(34), -1);
    EXPECT_EQ(v(36), 10);
    EXPECT_EQ(v(34), 10000);
}

TEST_F(IncomeStatementTest, ThousandRule)
{
    prelimReturn();
    C4315_1& p = statementPage();
    type(p, q(8), 1000); // b = 1000, r = 25: (1 - 0.25) × 1000 < 1000
    EXPECT_EQ(v(34), 250);
    // Untyped: the rule's 0 is recomputed as 250.
    type(p, q(36), 25);
    EXPECT_EQ(v(34), 250);
    // Typed: it becomes 0 and stays so.
    type(p, q(34), 100);
    EXPECT_EQ(v(34), 0);
    EXPECT_TRUE(typed(q(34)));
    // The rule still holds at this base: 0.75 × 1200 = 900 is below 1000, so the allowance stays 0
    // and the result is the full 1200.
    type(p, q(8), 1200);
    EXPECT_EQ(v(34), 0);
    EXPECT_EQ(v(35), 1200);
    EXPECT_TRUE(r.boxTexts().empty());
}

TEST_F(IncomeStatementTest, TypedAllowanceAboveTheRateAsksBothWays)
{
    prelimReturn();
    C4315_1& p = statementPage();
    type(p, q(8), 100000);
    EXPECT_EQ(v(34), 25000);
    const std::string question = "Du har själv ändrat egenavgifterna på sidan 4315-1, de överstiger nu 25 % av "
                                 "underlaget (100000). Vill du att programmet automatiskt ska ändra detta ?";

    // A typed allowance within the rate stands, also when the income changes.
    type(p, q(34), 20000);
    // 25 % of 90000 is 22500, so the typed 20000 is still within the rate and is left alone
    // without a question.
    type(p, q(8), 90000);
    EXPECT_EQ(v(34), 20000);
    EXPECT_EQ(v(35), 70000);
    // Restores the base that the question text quotes.
    type(p, q(8), 100000);

    // Above it, Yes hands it back to the computation.
    r.mainWindow.boxAnswers.push_back(kit::mb::IdYes);
    type(p, q(34), 30000);
    EXPECT_EQ(r.boxTexts(), std::vector<std::string>{question});
    EXPECT_EQ(r.mainWindow.boxes.back().style & kit::mb::IconMask, kit::mb::IconQuestion);
    EXPECT_EQ(v(34), 25000);
    EXPECT_FALSE(typed(q(34)));

    // No keeps the typed allowance, until an income or expense line changes.
    r.mainWindow.boxAnswers.push_back(kit::mb::IdNo);
    type(p, q(34), 30000);
    EXPECT_EQ(r.boxTexts().size(), 2u);
    EXPECT_EQ(v(34), 30000);
    EXPECT_EQ(v(35), 70000);
    // The expense lowers the base to 99000, and the 30000 kept by No gives way to 25 % of it,
    // 24750, without a new question.
    type(p, q(13), 1000);
    EXPECT_EQ(v(34), 24750);
    EXPECT_EQ(v(35), 99000 - 24750);

    // Typed above the base itself: not asked, computed afresh.
    type(p, q(34), 200000);
    EXPECT_EQ(r.boxTexts().size(), 2u);
    EXPECT_EQ(v(34), 24750);

    // A recalculation's change never asks: the typed allowance above the rate is replaced.
    r.set(q(34), 30000);
    p.setUserEntered(q(34), 1);
    p.fieldChangedQuiet(q(34));
    EXPECT_EQ(r.boxTexts().size(), 2u);
    EXPECT_EQ(v(34), 24750);
}

TEST_F(IncomeStatementTest, AutomaticAllowanceFromItsMenu)
{
    prelimReturn();
    C4315_1& p = statementPage();
    type(p, q(8), 100000);
    EXPECT_EQ(p.hasFieldAction(q(34)), 1);
    EXPECT_EQ(p.hasFieldAction(q(35)), 0);
    // 10000 lies below the 25000 of the rate, so it stands as a typed allowance and no question
    // gets in the way of the menu command.
    type(p, q(34), 10000);
    EXPECT_TRUE(typed(q(34)));
    at(q(34));
    // The command both removes the typed mark and recomputes the allowance. The mark must stay off
    // when the field's change is reported afterwards, or the allowance would be frozen at 25000.
    EXPECT_EQ(command(p, 13990), 1);
    EXPECT_EQ(v(34), 25000);
    EXPECT_FALSE(typed(q(34)));
    p.fieldChanged(q(34)); // the window's report of the popup's field
    EXPECT_FALSE(typed(q(34)));
    EXPECT_EQ(v(35), 75000);
}

TEST_F(IncomeStatementTest, PreliminaryReturnSumsItsStatements)
{
    const int parent = prelimReturn();
    C4315_1& p = statementPage();
    // Without this link the statement belongs to no 4314 and 017 would not pick it up.
    r.form().setParentAttachmentNumber(414, 1, parent);
    type(p, q(8), 40000);
    page1()->recalculate();
    // Here 4315 computes the figure itself: 40000 less 25 % (10000) is 30000, which page 1 takes
    // over as its result.
    EXPECT_EQ(r.get(f(17)), 30000);
}

} // namespace
