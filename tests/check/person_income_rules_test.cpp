/*
 * Tests the rules for a person's incomes on INK1 and its attachments: small amounts on KL, INK1
 * against the tax calculation, business incomes with no form attached, and the pension premium
 * against its limits. Most tests are tables whose rows fill in a few fields and list the expected
 * remarks in order. The reconciliation is tested twice: first on figures typed into the data form,
 * then with the real calculation installed, where the check itself updates the form and sets the
 * modified flag.
 */
#include "RulesFixture.h"

#include "tax/pages/SB.h"

#include <functional>

using namespace checktest;

namespace {

class PersonIncomeRules : public RulesFixture {
protected:
    // The tax calculation's data form, as the calculation keeps it.
    void addSbcu() { list().addForm(form::SBCU, 1, 0, 0, 3, 0); }
};

// The remark names no form, instance or field, which fits a rule that gives it once however many
// KL have small amounts.
const Want kSmallKl{"Varning", "Tjänsteinkomster under 1000 kr finns angivna på KL.",
                    "Består dessa av sjukpenning eller rehabiliteringspenning, måste detta korrigeras manuellt i "
                    "skatteberäkningen. Korrigera underlaget för pensionsavgift. Gå till skatteberäkningen och tryck "
                    "på knappen pensionsavgift. Ändra beloppet vid (Avgår belopp under 1000 kr) så ingen sjukpenning "
                    "eller rehabiliteringpenning ingår i detta belopp",
                    0, 0, 0, 872};

TEST_F(PersonIncomeRules, SmallIncomesOnKL)
{
    // Each call attaches a KL of its own. Parent 1 puts it under INK1, parent 0 under nothing.
    const auto kl = [&](int parent, int field, double amount) { set(field, amount, attach(form::KL, parent)); };
    // An amount counts when it is above 0 and below 1000: 999 does, 1000 and -500 do not. A KL
    // under INK1 is needed to start the rule, but after that a KL under nothing is read too. In
    // the third row the 5000 under INK1 opens the way for the 999 beside it.
    runTable(&CINFO::checkKLSmallIncomes,
             {
                 {"500 and 800 on two KL: one remark",
                  [&] { mainForm(102), kl(1, 535000004, 500), kl(1, 535000025, 800); },
                  {kSmallKl}},
                 {"exactly 1000, and -500", [&] { mainForm(102), kl(1, 535000004, 1000), kl(1, 535000007, -500); }, {}},
                 {"a small amount on a KL under nothing, beside one under INK1",
                  [&] { mainForm(102), kl(1, 535000004, 5000), kl(0, 535000019, 999); },
                  {kSmallKl}},
                 {"no KL under INK1", [&] { mainForm(102), kl(0, 535000004, 500); }, {}},
                 {"another main form", [&] { mainForm(135), kl(1, 535000004, 500); }, {}},
             });
}

TEST_F(PersonIncomeRules, ReconciliationWithTheCalculationsFigures)
{
    // Both amounts are given as shown text, since the calculation's figure is compared rounded but
    // printed cut down.
    const auto reduction = [](const char* ink1, const char* calculation) {
        return Want{"Fel",
                    std::string("Nedsättningen av egenavgifter (") + ink1 +
                        "kr) på 1 sidan 2 skiljer sig från skatteberäkningens. (" + calculation + "kr)",
                    "", 102, 1, 102005108, 0};
    };
    const Want unused{"Varning", "Hela skattereduktionen utnyttjas inte",
                      "Summan av Kommunalskatt, statlig inkomstskatt och fastighetsskatt understiger den maximala "
                      "skattereduktionssumman. Omfördela underskottet av kapital till maka om det är möjligt.",
                      0, 0, 0, 872};
    // Without the calculation installed the rule compares the figures the data form holds.
    const auto figures = [&](double ink1, double calculated, double left) {
        // The main form and the data form must exist before their fields are set. The last two
        // fields, from 900005046 on, belong to SBCU.
        mainForm(102);
        addSbcu();
        set(102005108, ink1), set(900005046, calculated), set(900005064, left);
    };
    // 99.5 rounds to 100 and agrees with INK1. 100.5 rounds to 101 and differs, yet it is printed
    // as 100, so the remark shows two equal amounts. The row with main form 135 holds figures that
    // would give remarks under INK1, and the last row shows that INK1's 100 is not compared with
    // anything when there is no SBCU.
    runTable(&CINFO::checkTaxCalculationReconciliation,
             {
                 {"99.5 rounds to INK1's 100", [&] { figures(100, 99.5, 0); }, {}},
                 {"100.5 rounds to 101: shown rounded down", [&] { figures(100, 100.5, 0); },
                  {reduction("100", "100")}},
                 {"tax reduction left over", [&] { figures(0, 0, 1); }, {unused}},
                 {"another main form", [&] { mainForm(135), addSbcu(), set(900005046, 5), set(900005064, 1); }, {}},
                 {"no data form", [&] { mainForm(102), set(102005108, 100); }, {}},
             });
}

TEST_F(PersonIncomeRules, ReconciliationRecalculatesAndMarksTheReturnModifiedOnlyWhenItChanged)
{
    // From here the check runs the real calculation before it compares, so the figures it reads
    // are worked out and not typed.
    installPersonTaxServices();
    mainWindow.taxpayer.kommunalskatt = 31.6;
    mainForm(102);
    // The sum of incomes of employment, as INK1's page keeps it for the calculation.
    set(102000960, 300000);
    set(102005108, 500);

    // No tax calculation in the return: nothing is calculated or made.
    mainWindow.modified = 0;
    // INK1's 500 would differ from a calculated 0, so the empty result shows that the rule stops
    // before comparing.
    EXPECT_TRUE(remarks(&CINFO::checkTaxCalculationReconciliation).empty());
    EXPECT_EQ(list().firstInstance(form::SB), 0);
    EXPECT_EQ(mainWindow.modified, 0);

    // The data form is the one thing added between the two runs, so it alone accounts for the
    // different outcome.
    addSbcu();
    const std::vector<Want> found = remarks(&CINFO::checkTaxCalculationReconciliation);
    EXPECT_EQ(mainWindow.modified, 1);
    // The calculation took the salary over, and works out no reduction of contributions.
    EXPECT_EQ(form().getFieldValue(900000017, 1), 300000);
    // Stops the test here if there are no remarks, as found[0] on an empty vector is undefined.
    // Just the first remark's message is tested, so others may follow it.
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].message, "Nedsättningen av egenavgifter (500kr) på 1 sidan 2 skiljer sig från "
                                "skatteberäkningens. (0kr)");

    // Run again over the unchanged return: the figures are the same, the flag stays down.
    mainWindow.modified = 0;
    // The first run left the flag at 1, hence the reset above. The same remarks must return even
    // though this run changes nothing, since they depend on the figures and not on whether a
    // recalculation altered them.
    EXPECT_EQ(remarks(&CINFO::checkTaxCalculationReconciliation), found);
    EXPECT_EQ(mainWindow.modified, 0);
}

const std::string kUnlinkedMessage = "Du har ingen bilaga kopplad till inkomsten för näringsverksamhet";
const std::string kUnlinkedAdvice =
    "Du har värde för inkomst från näringsverksamhet angiven på blankett 1 sid 2. Normalt är underbilaga kopplad till "
    "detta fält, men du har ingen bilaga kopplad. Kontrollera att beloppet stämmer.";

// The three income fields share one text; the field number is what tells their remarks apart.
Want unlinked(int field)
{
    return {"Varning", kUnlinkedMessage, kUnlinkedAdvice, 102, 1, field, 1};
}

// The highest deduction is an argument of its own because it is not always the income: an income
// of -50 gives a highest deduction of 0. The business sentence begins with a space, as it is
// joined straight onto the advice.
Want premiumAboveIncome(const char* premium, const char* income, const char* highest, bool business)
{
    std::string advice = std::string("Du har fyllt i erlagd pensionsförsäkringspremie m.m. med ") + premium +
                         " kr. Eftersom inkomst av tjänst uppgår till " + income +
                         " kr så är högsta tillåtna avdrag för pensionsförsäkringspremie m.m. " + highest + " kr.";
    if (business)
        advice += " Överstigande del av avdraget kan dras av som kostnad i näringsverksamheten";
    return {"Varning", "Inkomst av tjänst är lägre än yrkat allmänt avdrag", advice, 102, 1, 102000032, 1};
}

const Want kPremiumAboveLimit{
    "Varning", "Du har gjort större pensionsavsättningar än vad som är tillåtet",
    "Om din inkomst av tjänst understiger 10 basbelopp så får du bara göra avdrag med 0,5 basbelopp. Överstiger din "
    "inkomst av tjänst 10 basbelopp får du dessutom göra avdrag med 5% på den del av inkomsten som överstiger 10 "
    "basbelopp men inte 20 basbelopp. Om dina avdrag avser periodiskt understöd bortse från denna varning",
    102, 1, 102000032, 1};

TEST_F(PersonIncomeRules, BusinessIncomesWithoutTheirForms)
{
    // Fills in all three incomes, so whatever remark is absent from a row is absent because of the
    // attached form.
    const auto ink1 = [&] {
        mainForm(102);
        for (int field : {102005028, 102005037, 102005033})
            set(field, 100);
    };
    // An N2 under INK1 answers for 102005028 and 102005037, an N3A for 102005033. The N1 in the
    // last row hangs under nothing and so does not count, which leaves the first two remarks
    // standing. The order is 28, 37, 33, not that of the field numbers.
    runTable(&CINFO::checkInk1BusinessAndPension,
             {
                 {"no business form: N1/N2 fields, then N3A's", [&] { ink1(); },
                  {unlinked(102005028), unlinked(102005037), unlinked(102005033)}},
                 {"an N2 under INK1", [&] { ink1(), attach(155, 1); }, {unlinked(102005033)}},
                 {"N1 under nothing and N3A under INK1", [&] { ink1(), attach(150), attach(196, 1); },
                  {unlinked(102005028), unlinked(102005037)}},
             });
}

TEST_F(PersonIncomeRules, PensionPremiumAgainstIncomeAndTheBaseAmountLimits)
{
    // Income of employment, the premium, and what is subtracted for the ten-base-amount test.
    const auto ink1 = [&](double income, double premium, double subtracted = 0) {
        mainForm(102);
        set(102000010, income), set(102000032, premium), set(102000014, subtracted);
    };
    // The first two rows place half a base amount from 19850 up to just under 20000, so ten base
    // amounts lie between 397000 and 400000. 500000 is above that, but 500000 - 150000 = 350000 is
    // below and is tested. Half a base amount plus 5 % of the income above ten comes to 5 % of the
    // whole income, here 25000. In the row with corrections, 9000 and 11999 stand in for 300000
    // and 12000, which would give no remark.
    runTable(&CINFO::checkInk1BusinessAndPension,
             {
                 {"300 000 and 20 000: above half a base amount", [&] { ink1(300000, 20000); }, {kPremiumAboveLimit}},
                 {"300 000 and 19 850", [&] { ink1(300000, 19850); }, {}},
                 {"500 000 with 150 000 subtracted: 25 000 allowed", [&] { ink1(500000, 25000, 150000); }, {}},
                 {"the same and 25 001", [&] { ink1(500000, 25001, 150000); }, {kPremiumAboveLimit}},
                 {"500 000 without the subtraction: neither test", [&] { ink1(500000, 25001); }, {}},
                 {"10 000 and 25 000: both remarks", [&] { ink1(10000, 25000); },
                  {premiumAboveIncome("25000", "10000", "10000", false), kPremiumAboveLimit}},
                 {"10 000 and 12 000: only the income", [&] { ink1(10000, 12000); },
                  {premiumAboveIncome("12000", "10000", "10000", false)}},
                 {"business income with its form: the longer advice",
                  [&] { ink1(10000, 12000), set(102005029, 1), attach(196, 1); },
                  {premiumAboveIncome("12000", "10000", "10000", true)}},
                 {"corrections replace the entered income and premium",
                  [&] { ink1(300000, 12000), set(102000011, 9000), set(102000033, 11999); },
                  {premiumAboveIncome("11999", "9000", "9000", false)}},
                 {"no income: the highest deduction is 0",
                  [&] { ink1(0, 100), set(102000012, -50); },
                  {premiumAboveIncome("100", "-50", "0", false)}},
             });
}

} // namespace
