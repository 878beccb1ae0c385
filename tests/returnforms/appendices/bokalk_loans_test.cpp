// The loans RAL, SL and ANL: the number of payments a year, the first payment, the payments of a
// calendar year, RAL's schedule, the rows of SL and ANL, and the link back to the calculation that
// the loan belongs to.

#include "BokalkFixture.h"

#include <cmath>
#include <functional>
#include <memory>

using namespace bokalktest;

namespace {

class LoanTest : public BokalkTest {
public:
    LoanTest() { r.attach(form::RAL, r.form().getAttachmentNumber(form::BOKALK, 1), 1); }
    double row(int k, int column) { return r.get(ral::ScheduleFirst + ral::ScheduleStep * k + 5 * column); }
};

TEST_F(LoanTest, PaymentsPerYearAreOneOfSix)
{
    CRAL_1 p(&r.list(), ral::Page, 1);
    const struct {
        double typed, stored;
        bool warned;
    } cases[] = {{1, 1, false}, {2, 2, false}, {3, 3, false},  {4, 4, false},  {6, 6, false},   {12, 12, false},
                 {5, 12, true}, {7, 12, true}, {11, 12, true}, {13, 12, true}, {0, 12, true}, {-2, 12, true}};
    for (const auto& c : cases) {
        r.mainWindow.boxes.clear();
        type(p, ral::PerYear, c.typed);
        EXPECT_EQ(r.get(ral::PerYear), c.stored) << c.typed;
        ASSERT_EQ(r.mainWindow.boxes.size(), c.warned ? 1u : 0u) << c.typed;
        if (c.warned) {
            EXPECT_EQ(r.mainWindow.boxes[0].text, RWCString("Antalet amorteringar per år ska vara 1, 2, 3, 4, 6 eller 12"));
        }
    }
}

TEST_F(LoanTest, FirstPaymentAndPaymentsInAYear)
{
    CRAL_1 p(&r.list(), ral::Page, 1);
    const struct {
        int perYear;
        const char* loanDate;
        const char* first;
        int in2005, in2006;
    } cases[] = {
        {12, "20050105", "20050131", 12, 12}, // early in the month: the month's own end
        {12, "20050115", "20050228", 11, 12},
        {4, "20050520", "20050630", 3, 4},
        {2, "20051215", "20060630", 0, 2},
        {1, "20050301", "20051231", 1, 1},
    };
    for (const auto& c : cases) {
        p.setFieldValue(ral::PerYear, c.perYear);
        typeText(p, ral::LoanDate, c.loanDate);
        EXPECT_EQ(r.str(ral::FirstPayment), RWCString(c.first)) << c.loanDate;
        EXPECT_EQ(p.paymentsInYear(2005), c.in2005) << c.loanDate;
        EXPECT_EQ(p.paymentsInYear(2006), c.in2006) << c.loanDate;
    }
    // Without a loan date every year has all payments.
    typeText(p, ral::LoanDate, "");
    EXPECT_EQ(p.paymentsInYear(2004), 1);
    // A wrong date is refused and emptied.
    r.mainWindow.boxes.clear();
    typeText(p, ral::LoanDate, "20051340");
    EXPECT_EQ(r.str(ral::LoanDate), RWCString(""));
    EXPECT_EQ(r.mainWindow.boxes.size(), 1u);
}

TEST_F(LoanTest, StraightAmortisationSchedule)
{
    CRAL_1 p(&r.list(), ral::Page, 1);
    type(p, ral::Amount, 120000);
    type(p, ral::Rate, 5);
    type(p, ral::Term, 10);
    typeText(p, ral::LoanDate, "20050115");
    type(p, ral::PerYear, 12);
    EXPECT_EQ(r.get(ral::Amortisation), 1000);
    EXPECT_EQ(r.str(ral::FirstPayment), RWCString("20050228"));
    // 2005: eleven payments from February, interest 5 % / 12 on the balance before each.
    double interest = 0;
    for (int j = 0; j < 11; ++j)
        interest += 0.05 * (120000 - 1000 * j) / 12;
    EXPECT_EQ(row(0, 0), 109000);
    EXPECT_EQ(row(0, 1), std::floor(interest + 0.5005));
    EXPECT_EQ(row(0, 2), 11000);
    EXPECT_EQ(row(1, 0), 97000);
    EXPECT_EQ(row(1, 1), 5175);
    EXPECT_EQ(row(1, 2), 12000);
    // Paid off in January 2015: the last payments bring no interest, and 2016 is empty.
    EXPECT_EQ(row(10, 0), 0);
    EXPECT_EQ(row(10, 2), 1000);
    EXPECT_EQ(row(11, 0), 0);
    EXPECT_EQ(row(11, 1), 0);
    EXPECT_EQ(row(11, 2), 0);

    // A typed amortisation and rate recompute the schedule without touching 040.
    type(p, ral::Amortisation, 2000);
    EXPECT_EQ(row(0, 2), 22000);
    type(p, ral::Rate, 0);
    EXPECT_EQ(row(0, 1), 0);
    EXPECT_EQ(r.get(ral::Amortisation), 2000);
    // A term of 0 leaves 040 as it is.
    type(p, ral::Term, 0);
    EXPECT_EQ(r.get(ral::Amortisation), 2000);
}

TEST_F(LoanTest, LoanOfALaterYearAndBalanceReachingZero)
{
    CRAL_1 p(&r.list(), ral::Page, 1);
    // Dated in 2007: 2005 and 2006 show nothing, so the calculation's two years see no loan.
    type(p, ral::Amount, 100000);
    type(p, ral::Rate, 4);
    type(p, ral::Term, 5);
    typeText(p, ral::LoanDate, "20070301");
    type(p, ral::PerYear, 4);
    for (int k : {0, 1})
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(row(k, c), 0) << k << " " << c;
    EXPECT_EQ(row(2, 0), 100000 - 3 * 5000);
    EXPECT_EQ(row(2, 2), 3 * 5000) << "the first year of a later loan is not capped by the empty row before it";
    EXPECT_EQ(row(3, 2), 4 * 5000);

    // 12 000 over a year from July 2005: paid off within 2006, whose amortisation is capped at the
    // debt left at the end of 2005.
    type(p, ral::Amount, 12000);
    type(p, ral::Term, 1);
    type(p, ral::Rate, 12);
    type(p, ral::PerYear, 12);
    typeText(p, ral::LoanDate, "20050615");
    EXPECT_EQ(r.get(ral::Amortisation), 1000);
    EXPECT_EQ(row(0, 0), 6000);
    EXPECT_EQ(row(0, 2), 6000);
    EXPECT_EQ(row(1, 0), 0);
    EXPECT_EQ(row(1, 2), 6000);
    // Interest only while there is a balance: 1 % a month of 6 000, 5 000, ..., 1 000.
    EXPECT_EQ(row(1, 1), 210);
    EXPECT_EQ(row(2, 2), 0);

    // Without a loan date the schedule starts in 2005 with all payments.
    typeText(p, ral::LoanDate, "");
    type(p, ral::Amount, 12000);
    EXPECT_EQ(row(0, 0), 0);
    EXPECT_EQ(row(0, 2), 12000);
}

TEST_F(LoanTest, SimpleLoansCarryTheirAmount)
{
    const int att = r.form().getAttachmentNumber(form::BOKALK, 1);
    r.attach(form::SL, att, 1);
    r.attach(form::ANL, att, 1);
    CSL_1 sl(&r.list(), 680000, 1);
    type(sl, 680000010, 50000);
    EXPECT_EQ(r.get(680000445), 0) << "the number a year is still missing";
    type(sl, 680000020, 5);
    EXPECT_EQ(r.get(680000020), 12);
    typeText(sl, 680000035, "20050310");
    EXPECT_EQ(r.str(680000040), RWCString("20050331"));
    for (int no : {445, 460})
        EXPECT_EQ(r.get(680000000 + no), 50000);
    for (int no : {450, 455, 465, 470})
        EXPECT_EQ(r.get(680000000 + no), 0);

    CANL_1 anl(&r.list(), 670000, 1);
    type(anl, 670000010, 80000);
    type(anl, 670000020, 4);
    typeText(anl, 670000030, "20050310");
    EXPECT_EQ(r.str(670000035), RWCString("20050630"));
    EXPECT_EQ(r.get(670000445), 0) << "ANL also needs its rate and term";
    type(anl, 670000015, 4);
    type(anl, 670000025, 20);
    EXPECT_EQ(r.get(670000445), 80000);
    EXPECT_EQ(r.get(670000460), 80000);
    EXPECT_EQ(r.get(670000465), 0);
}

TEST_F(LoanTest, LinkGoesToTheCalculationTheLoanBelongsTo)
{
    const int second = r.attach(form::BOKALK, 0, 2);
    const int att2 = r.form().getAttachmentNumber(form::BOKALK, second);
    r.attach(form::RAL, att2, 2);
    r.attach(form::SL, att2, 1);
    r.attach(form::ANL, 0, 1);
    const struct {
        std::function<std::unique_ptr<CLoanForm>()> make;
        int link;
        std::uintptr_t instance;
    } cases[] = {
        {[&] { return std::make_unique<CRAL_1>(&r.list(), ral::Page, 1); }, ral::Link, 1},
        {[&] { return std::make_unique<CRAL_1>(&r.list(), ral::Page, 2); }, ral::Link, 2},
        {[&] { return std::make_unique<CSL_1>(&r.list(), 680000, 1); }, 680000901, 2},
        {[&] { return std::make_unique<CANL_1>(&r.list(), 670000, 1); }, 670000902, 1}, // attached to none
    };
    for (const auto& c : cases) {
        auto page = c.make();
        r.mainWindow.posted.clear();
        EXPECT_EQ(page->hasFieldAction(c.link), 1);
        EXPECT_EQ(page->hasFieldAction(ral::Amount), 0);
        EXPECT_EQ(page->fieldAction(c.link, {}), 1);
        ASSERT_EQ(r.mainWindow.posted.size(), 1u) << c.link;
        EXPECT_EQ(r.mainWindow.posted[0].wParam, c.instance) << c.link;
        EXPECT_EQ(r.mainWindow.posted[0].lParam, 810020063);
    }
}

} // namespace
