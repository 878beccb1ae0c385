// Interest on the balance and the final balance.

#include "tests/tax/PersonCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Calendar days between the dates of the current year's interest periods.
constexpr double kBasTillSlut = 81;        // 12 February 2007 to 4 May 2007
// 241 days to the end of 2007 and 72 in 2008, whose February has 29 days.
constexpr double kSlutTillBetalning = 313; // 4 May 2007 to 12 March 2008
// Income interest stops at the refund day, so it runs 91 days shorter than cost interest, which
// runs to the payment day.
constexpr double kSlutTillAterbetalning = 222; // 4 May 2007 to the refund day 12 December 2007

// One row holds the amounts and the rate change given to calcRanta and the interest expected back.
// The interest is an amount without sign; intaktsranta tells whether it is income or cost. An
// empty andradDatum with rate 0 means that the rate does not change.
struct RantaCase {
    const char* what;
    double slutligSkatt, preliminarSkatt, fyllnadsinbetalning;
    const char* andradDatum;
    double andradSats;
    double ranta;
    bool intaktsranta;
};

// Cost interest before the due day for the residual a, at r percent over n days. The first 20000
// is free, the next 10000 bears the plain rate and the rest 1.25 times the rate. For 50000 at 3 %
// that is 300 + 750 = 1050 a year, or about 233.01 for 81 days.
double kost(double a, double r, double n)
{
    return (std::min(10000.0, std::max(0.0, a - 20000)) * r / 100 + std::max(0.0, a - 30000) * r / 100 * 1.25) * n / 365;
}

// Cost interest from the due day on, where nothing is free: up to 30000 bears the plain rate and
// the rest 1.25 times the rate. For 50000 at 3 % that is 900 + 750 = 1650 a year.
double kost2(double e, double r, double n)
{
    return (std::min(30000.0, e) * r / 100 + std::max(0.0, e - 30000) * r / 100 * 1.25) * n / 365;
}

// Income interest counts 45 % of the rate, with no free amount and no higher band: 10000 at 3 %
// gives 135 a year, or about 82.11 for 222 days.
double intakt(double e, double r, double n) { return e * r * 0.45 / 100 * n / 365; }

TEST(SBCurrentRanta, Branches)
{
    // A rate change splits the period it falls in. 1 July 2007 is 58 days after the due day, which
    // leaves 313 - 58 = 255 days at the new rate. 1 April is 48 days after 12 February, which
    // leaves 81 - 48 = 33 days before the due day, and the whole period after it then runs at the
    // new rate.
    const RantaCase rows[] = {
        {"residual of exactly 20000: interest on all of it from the due day", 20000, 0, 0, "", 0,
         20000 * 0.03 * kSlutTillBetalning / 365, false},
        {"residual of 20001: nothing on the first 20000 before the due day", 20001, 0, 0, "", 0,
         kost(20001, 3, kBasTillSlut) + kost2(20001, 3, kSlutTillBetalning), false},
        {"changed rate from after the due day", 50000, 0, 0, "20070701", 4,
         kost(50000, 3, kBasTillSlut) + kost2(50000, 3, 58) + kost2(50000, 4, 255), false},
        {"changed rate from before the due day", 50000, 0, 0, "20070401", 4,
         kost(50000, 3, 48) + kost(50000, 4, 33) + kost2(50000, 4, kSlutTillBetalning), false},
        {"supplementary payment: cost before, income after the due day", 50000, 0, 60000, "", 0,
         kost(50000, 3, kBasTillSlut) - intakt(10000, 3, kSlutTillAterbetalning), false},
        {"supplementary payment with a large excess", 50000, 0, 200000, "", 0,
         intakt(150000, 3, kSlutTillAterbetalning) - kost(50000, 3, kBasTillSlut), true},
        {"small residual with a changed rate", 10000, 0, 0, "20070701", 4,
         10000 * 0.04 * 255 / 365 + 10000 * 0.03 * 58 / 365, false},
        {"small residual, overpaid by the supplementary payment", 10000, 0, 15000, "", 0,
         intakt(5000, 3, kSlutTillAterbetalning), true},
        {"excess from the start", 0, 10000, 0, "", 0,
         intakt(10000, 3, kSlutTillAterbetalning) + intakt(10000, 3, kBasTillSlut), true},
        {"excess with a changed rate after the due day", 0, 10000, 0, "20070701", 4,
         intakt(10000, 3, 58) + intakt(10000, 3, kBasTillSlut) + intakt(10000, 4, kSlutTillAterbetalning - 58), true},
    };
    for (const RantaCase& r : rows) {
        // A new record pair for each row, because calcRanta writes its dates and its result into
        // the input record and a used one would carry them along.
        PersonCase p;
        // calcRanta is called alone, without calculate, so the taxes it works on are set by hand
        // in the output record.
        p.out.slutligSkatt = r.slutligSkatt;
        p.out.preliminarSkatt = r.preliminarSkatt;
        p.in.fyllnadsinbetalning = r.fyllnadsinbetalning;
        p.in.basrantaAndradDatum = r.andradDatum;
        p.in.basrantaAndradSats = r.andradSats;
        CSBCurrent(&p.in, &p.out).calcRanta();
        EXPECT_NEAR(p.in.rantaBeraknad, r.ranta, 1e-9) << r.what;
        EXPECT_EQ(p.out.intaktsranta, r.intaktsranta) << r.what;
    }
}

TEST(SBCurrentRanta, DatesAndRateFilledIn)
{
    PersonCase p;
    // An empty date and a zero rate ask calcRanta to fill in its own values, which it stores back
    // in the input record.
    p.in.basrantaDatum = "";
    p.in.basrantaSats = 0;
    p.out.slutligSkatt = 10000;
    CSBCurrent(&p.in, &p.out).calcRanta();
    EXPECT_EQ(p.in.beslutsdatumSlutligSkatt, "20071210");
    EXPECT_EQ(p.in.betalningsdag, "20080312");
    EXPECT_EQ(p.in.basrantaDatum, "20070212");
    EXPECT_EQ(p.in.basrantaSats, 3.0);
    EXPECT_NEAR(p.in.rantaBeraknad, 10000 * 0.03 * kSlutTillBetalning / 365, 1e-9);

    // A given decision date without a payment day: the payment day follows from it.
    PersonCase given;
    // From 4 May 2007 to 26 January 2008 there are 241 + 26 = 267 days, so an earlier decision
    // shortens the interest period as well.
    given.in.beslutsdatumSlutligSkatt = "20071015";
    given.out.slutligSkatt = 10000;
    CSBCurrent(&given.in, &given.out).calcRanta();
    EXPECT_EQ(given.in.betalningsdag, "20080126");
    EXPECT_NEAR(given.in.rantaBeraknad, 10000 * 0.03 * 267 / 365, 1e-9);

    // An interest start before the earliest payment date counts from that date.
    PersonCase early;
    // Counted from 1 January the first period would be 123 days; the expected amount holds 81, the
    // days from 12 February.
    early.in.basrantaDatum = "20070101";
    early.out.slutligSkatt = 50000;
    CSBCurrent(&early.in, &early.out).calcRanta();
    EXPECT_NEAR(early.in.rantaBeraknad, kost(50000, 3, kBasTillSlut) + kost2(50000, 3, kSlutTillBetalning), 1e-9);
}

// The next-year flag alone moves every date of the interest a year on.
class NextYearEngine : public CSBCurrent {
public:
    // The records are those of the current year; the flag is set once the base constructor has run
    // and before calcRanta is called.
    NextYearEngine(CSBCurrentInput* in, CSBCurrentOutput* out) : CSBCurrent(in, out) { nextYear_ = true; }
};

TEST(SBCurrentRanta, NextYearDates)
{
    PersonCase p;
    // Emptied so that the start date is filled in from the engine's year. A date already in the
    // record would be left there.
    p.in.basrantaDatum = "";
    p.out.slutligSkatt = 50000;
    NextYearEngine(&p.in, &p.out).calcRanta();
    EXPECT_EQ(p.in.beslutsdatumSlutligSkatt, "20081210");
    EXPECT_EQ(p.in.betalningsdag, "20090312");
    EXPECT_EQ(p.in.basrantaDatum, "20080212");
    // 12 February to 4 May 2008 is 82 days (a leap year); 4 May 2008 to 12 March 2009 is 312.
    EXPECT_NEAR(p.in.rantaBeraknad, kost(50000, 3, 82) + kost2(50000, 3, 312), 1e-9);
}

TEST(SBCurrentRanta, NextTaxAccountDay)
{
    struct Row {
        int year, month, day;
        const char* expected;
    };
    // The day found lies strictly after the given one: 12 March gives 26 March and not itself. In
    // these rows the days are the 12th and the 26th, but the 17th in January and August and the
    // 27th in late December. 28 December passes into the next year.
    const Row rows[] = {
        {2007, 3, 11, "20070312"},  {2007, 3, 12, "20070326"}, {2007, 3, 26, "20070412"},
        {2007, 1, 5, "20070117"},   {2007, 1, 20, "20070126"}, {2007, 1, 26, "20070212"},
        {2007, 8, 11, "20070817"},  {2007, 8, 26, "20070912"}, {2007, 7, 30, "20070817"},
        {2007, 12, 11, "20071212"}, {2007, 12, 25, "20071227"}, {2007, 12, 28, "20080117"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CSBCurrent::nextSkattekontoDag(r.year, r.month, r.day), r.expected)
            << r.year << "-" << r.month << "-" << r.day;
}

TEST(SBCurrentSlutbelopp, BalanceWithComputedOrEnteredInterest)
{
    // The last six columns are results. rantaAfter is the signed interest left in the input
    // record, negative for a cost. With automatik 1 the computed interest replaces the entered
    // amount; with 0 the entered 30 counts and the computed 99 is ignored.
    struct Row {
        const char* what;
        int automatik;
        double rantaBelopp, rantaBeraknad;
        bool intaktsranta;
        double rantaAfter, restSkatt, attBetala;
        int restPositiv, rantaEjPositiv, attBetalaPositiv;
    };
    // Final tax 10000, preliminary 4000, payments 1000 + 500 + 500, late fee 200: 4200 to pay.
    const Row rows[] = {
        {"computed cost interest", 1, 0, 30, false, -30, 4200, 4230, 1, 1, 1},
        {"computed income interest", 1, 0, 30, true, 30, 4200, 4170, 1, 0, 1},
        {"entered cost interest changes sign", 0, 30, 99, false, -30, 4200, 4230, 1, 1, 1},
        {"entered income interest stays", 0, 30, 99, true, 30, 4200, 4170, 1, 0, 1},
    };
    for (const Row& r : rows) {
        PersonCase p;
        p.out.slutligSkatt = 10000;
        p.out.preliminarSkatt = 4000;
        p.in.fyllnadsinbetalning = 1000;
        p.in.inbetalning1 = 500;
        p.in.inbetalning2 = 500;
        p.in.forseningsavgift = 200;
        p.in.rantaAutomatik = r.automatik;
        p.in.rantaBelopp = r.rantaBelopp;
        // calcSlutbelopp runs alone here, so the computed interest and its kind, which calcRanta
        // sets, have to be given beforehand.
        p.in.rantaBeraknad = r.rantaBeraknad;
        p.out.intaktsranta = r.intaktsranta;
        CSBCurrent(&p.in, &p.out).calcSlutbelopp();
        // The sum holds the three payments but not the late fee, which raises the balance instead:
        // 10000 - 4000 - 2000 + 200 = 4200.
        EXPECT_EQ(p.out.summaInbetalningar, 2000) << r.what;
        EXPECT_EQ(p.in.rantaBelopp, r.rantaAfter) << r.what;
        EXPECT_EQ(p.out.restSkatt, r.restSkatt) << r.what;
        // The output holds the interest without its sign; the sign is in the input's rantaBelopp
        // and in rantaEjPositiv.
        EXPECT_EQ(p.out.ranta, std::abs(r.rantaAfter)) << r.what;
        EXPECT_EQ(p.out.attBetalaEllerFa, r.attBetala) << r.what;
        EXPECT_EQ(p.out.restSkattPositiv, r.restPositiv) << r.what;
        EXPECT_EQ(p.out.rantaEjPositiv, r.rantaEjPositiv) << r.what;
        EXPECT_EQ(p.out.attBetalaPositiv, r.attBetalaPositiv) << r.what;
    }

    PersonCase refund; // signs kept in the flags, amounts stored without them
    refund.out.preliminarSkatt = 5000;
    refund.in.rantaAutomatik = 1;
    refund.in.rantaBeraknad = 40;
    refund.out.intaktsranta = true;
    CSBCurrent(&refund.in, &refund.out).calcSlutbelopp();
    // The balance is 0 - 5000 = -5000, and the income interest of 40 takes it to -5040. The flags
    // of 0 below mark both as amounts to get back.
    EXPECT_EQ(refund.out.restSkatt, 5000);
    EXPECT_EQ(refund.out.attBetalaEllerFa, 5040);
    EXPECT_EQ(refund.out.restSkattPositiv, 0);
    // This flag has the opposite sense of the other two: 0 stands for positive interest, that is
    // income.
    EXPECT_EQ(refund.out.rantaEjPositiv, 0);
    EXPECT_EQ(refund.out.attBetalaPositiv, 0);
}

} // namespace
