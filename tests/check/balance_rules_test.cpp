/*
 * Holds totals and choices on a return against each other: the two sides of a balance sheet,
 * withdrawals against output VAT on INK2, and the marks on K10 and K11. A test gives runTable a
 * CINFO method and rows; a row fills a return with a lambda and lists the remarks expected, in
 * order. Instance numbers follow the order of the attach calls, so those calls decide which form
 * an expected remark points at.
 */
#include "RulesFixture.h"

#include <functional>

using namespace checktest;

namespace {

class BalanceRules : public RulesFixture {
protected:
    // Without this a row that allowed a difference would pass its settings on to the next one,
    // where an uneven sheet could go unreported.
    void prepareRow() override { allowDifference(0, 0); }
    // The amount counts when the switch is 1: a sheet three kronor out passes with 1 and 5 but is
    // reported with 0 and 5.
    void allowDifference(int on, int kronor)
    {
        settings->setInt("alternativ\\ingenVarningForDiff", on);
        settings->setInt("alternativ\\ingenVarningForDiffVarde", kronor);
    }
    // A schedule under the main form with its two totals.
    void schedule(int formNo, int assets, int liabilities, double a, double b)
    {
        const int w = attach(formNo, 1);
        set(assets, a, w), set(liabilities, b, w);
    }
};

// Ends without a blank because the tail decides: RN2 expects " 5 kr.", while R4, R2 and RN2A run
// straight on, as in "9 kr.".
const std::string kUneven = "Summa tillgångar skiljer sig från summa skulder och eget kapital på räkenskapsschemat. "
                            "Differensen är";

// The label has to agree with the instance argument: "RN2-1" goes with 1 and "Nr3-RN2-1" with 3.
Want uneven(int formNo, const char* label, int instance, int field, const std::string& tail)
{
    return Want{"Varning", std::string("Räkenskapschemat går inte jämt ut på blankett ") + label, kUneven + tail,
                formNo, instance, field, 1};
}

TEST_F(BalanceRules, BalanceSheetsByMainFormWithTheAllowedDifference)
{
    const auto r4 = [&](int on, int kronor) {
        mainForm(140);
        allowDifference(on, kronor);
        // Assets less liabilities is 100000 - 100003 = -3. The sign is printed, but the limit is
        // held against the size: 3 is within 5 and above 2.
        schedule(141, 141000034, 141000066, 100000, 100003);
    };
    const Want taxes{"Varning",
                     "Du har 1200 kr vid kod 598 (skatter) på räkenskapsschemat men inget belopp vid kod 607 på INK2 "
                     "sid 2.",
                     "Svenska allmänna skatter är ingen avdragsgill kostnad och måste tas upp som en skattemässig "
                     "justering. Detta görs vid kod 607 på sida 2 på huvudblanketten",
                     135, 1, 135005010, 1};
    runTable(&CINFO::checkBalanceSheet,
             {
                 {"R4 three kronor out, five allowed", [&] { r4(1, 5); }, {}},
                 {"R4 three kronor out, two allowed", [&] { r4(1, 2); }, {uneven(141, "R4-1", 1, 141000010, "-3 kr.")}},
                 {"R4 with differences not allowed, whatever the amount", [&] { r4(0, 5); },
                  {uneven(141, "R4-1", 1, 141000010, "-3 kr.")}},
                 {"INK1: every RN2 (with the blank), then RN2A",
                  [&] {
                      mainForm(102);
                      // RN2A is attached first but expected last, so the order follows the kind of
                      // form and not the order of attaching.
                      schedule(281, 281000030, 281000063, 10, 1);
                      schedule(156, 156000030, 156000063, 10, 5);
                      // Equal totals leave no remark, yet this schedule takes number 2, so the
                      // next is reported as Nr3 with 0 - 7 = -7.
                      schedule(156, 156000030, 156000063, 10, 10);
                      schedule(156, 156000030, 156000063, 0, 7);
                  },
                  {uneven(156, "RN2-1", 1, 156000004, " 5 kr."), uneven(156, "Nr3-RN2-1", 3, 156000004, " -7 kr."),
                   uneven(281, "RN2A-1", 1, 281000004, "9 kr.")}},
                 {"INK2: the first R2 only, then the taxes of code 598",
                  [&] {
                      mainForm(135);
                      schedule(136, 136000030, 136000077, 1, 2);
                      // Out by 1 - 3 = -2, yet no remark is expected, since under INK2 the first
                      // R2 alone is compared.
                      schedule(136, 136000030, 136000077, 1, 3);
                      set(136005067, 1200, 1);
                  },
                  {uneven(136, "R2-1", 1, 136000010, "-1 kr."), taxes}},
                 {"INK2 balanced with code 607 filled",
                  [&] {
                      mainForm(135);
                      schedule(136, 136000030, 136000077, 1, 1);
                      set(136005067, 1200, 1), set(135005010, 1200, 1);
                  },
                  {}},
                 {"another main form", [&] { mainForm(190), schedule(156, 156000030, 156000063, 1, 2); }, {}},
             });
}

TEST_F(BalanceRules, Ink2OutputVatAgainstWithdrawals)
{
    // The limit is 1000 × 0.2499 = 249.90, a little under the 25% named in the text, so 249.90
    // passes and 249 is reported.
    const auto ink2 = [&](double withdrawals, double vat) {
        mainForm(135);
        set(135010088, withdrawals), set(135010080, vat);
    };
    runTable(&CINFO::checkInk2UttagMoms,
             {
                 {"249.90 covers 1000 × 0.2499", [&] { ink2(1000, 249.90); }, {}},
                 {"249 does not",
                  [&] { ink2(1000, 249); },
                  {{"Varning", "Utgående moms vid kod 77 understiger 25% av kod 965",
                    "Du har angivit beloppet 1000 vid kod 965 för momspliktiga uttag av fastighetsförvaltningstjänster. "
                    "Momsen vid kod 77 uppgår dock inte till 25% av den angivna omsättningen.",
                    135, 1, 135010080, 1}}},
                 {"no INK2", [&] { mainForm(102); }, {}},
             });
}

TEST_F(BalanceRules, K10AlternativeAndK11OptionKind)
{
    const std::string best =
        "Vid SRU-exporten av blankett K10 har du inte valt det bästa alternativet inför 2008 års taxering";
    // The remark comes when the marked box holds the larger amount: A marked with 5 against 1 is
    // reported, with 1 against 5 it is not. With neither box marked, 5 against 1 stays silent.
    const auto k10 = [&](const char* a, const char* b, double amountA, double amountB) {
        const int s = attach(205, 1);
        text(205000007, a, s), text(205000008, b, s);
        set(205005055, amountA, s), set(205000025, amountB, s);
    };
    runTable(&CINFO::checkK10SruAlternative,
             {
                 {"both boxes empty", [&] { k10("", "", 5, 1); }, {}},
                 {"alternative A chosen, B better", [&] { k10("X", "", 1, 5); }, {}},
                 {"A chosen and larger; B chosen and larger on the second",
                  [&] { k10("X", "", 5, 1), k10("", "X", 1, 5); },
                  {{"Varning", best, best, 205, 1, 205000005, 1}, {"Varning", best, best, 205, 2, 205000005, 1}}},
             });
    runTable(&CINFO::checkK11OptionKind,
             {{"the second K11 without option kind",
               [&] {
                   // The mark goes on the first K11 and the second stays empty, so the remark has
                   // to carry instance 2.
                   text(230000009, "X", attach(230, 1));
                   attach(230, 1);
               },
               {{"Fel", "Optionsslag finns inte angivit på blankett Nr2-K11-1",
                 "För att överföring vad gäller aktie och aktieindexoptioner till blankett K4 ska fungera måste du ha "
                 "kryssat för att det gäller Aktie och aktieindexoptioner.",
                 230, 2, 230000006, 0}}}});
}

} // namespace
