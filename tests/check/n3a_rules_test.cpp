/*
 * Tests the rules for the N3A form: market value against price, book results of property sales
 * against their tax amounts, and the reduction of expansion funds. The helpers attach an N3A under
 * INK1, fill in the fields a rule compares and let the table state the remarks. The last test is
 * of another kind: checkExpansionsmedel can also rewrite the tax on page 3, so it follows the
 * field values and the modified flag around each call.
 */
#include "RulesFixture.h"

#include <string>

using namespace checktest;

namespace {

class N3ARules : public RulesFixture {
protected:
    // An N3A under INK1; its instance.
    int n3a() { return attach(196, 1); }
};

TEST_F(N3ARules, MarketValueAndPropertyResults)
{
    const Want below{"Varning", "Förvärvspriset understiger marknadsvärdet vid kod 738 på N3A sidan 3",
                     "Om fastigheten eller bostadsrätten kan antas komma att bli privatbostad i och med överlåtelsen "
                     "ska, om förvärvspriset understiger marknadsvärdet, överlåtelsen anses ha skett till ett pris som "
                     "motsvarar marknadsvärdet. När kapitalvinsten redovisas på blankett K7 ska därför som "
                     "avyttringspris marknadsvärdet tas upp och inte den faktiska ersättningen. Det belopp som varmed "
                     "ersättningen understiger marknadsvärdet ska också tas upp som ett uttag vid punkt 75 på N3A (den "
                     "skattepliktiga kapitalvinsten enligt blankett K7 tas upp vid punkt 80)",
                     196, 2, 196010025, 1};
    // Each call attaches a new N3A but no main form, so a row calls mainForm(102) once and may
    // then add several.
    const auto values = [&](double market, double price) {
        const int i = n3a();
        set(196010067, market, i), set(196010068, price, i);
    };
    // The first N3A has 500000 against 500000 and passes, as only a lower price counts. The second
    // is one krona short, and the remark names instance 2, which shows that the rule goes on past
    // the first form.
    runTable(&CINFO::checkN3AMarketValue,
             {
                 {"equal, then one krona below", [&] { mainForm(102), values(500000, 500000), values(500000, 499999); },
                  {below}},
             });

    const Want gain{"Varning",
                    "Du har angett bokförd vinst vid avyttring av fastighet/bostadsrätt vid kod 804 på N3A sidan 1",
                    "Du har angett bokförd vinst vid avyttring av fastighet/bostadsrätt vid kod 804 på N3A sidan 1 men "
                    "du  har inte angett någon skattepliktig vinst som får öka din anskaffningsutgift vid kod 787 på "
                    "N3A sidan 3",
                    196, 1, 196000055, 1};
    const Want loss{"Varning",
                    "Du har angett bokförd förlust vid avyttring av fastighet/bostadsrätt vid kod 805 på N3A sidan 1.",
                    "Du har angett bokförd förlust vid avyttring av fastighet/bostadsrätt vid kod 805 på N3A sidan 1 "
                    "men du  har inte angett någon avdragsgill kapitalförlust för denna vid vid kod 793 på N3A sidan 3",
                    196, 1, 196000056, 1};
    // The arguments come in pairs, a book figure from page 1 and the tax amount from page 3 that
    // should accompany it: 196000055 with 196010029 for a gain, 196000056 with 196010030 for a
    // loss.
    const auto results = [&](double bookGain, double taxable, double bookLoss, double deductible) {
        mainForm(102);
        const int i = n3a();
        set(196000055, bookGain, i), set(196010029, taxable, i);
        set(196000056, bookLoss, i), set(196010030, deductible, i);
    };
    // The rule asks whether a tax amount is there, not whether it equals the book figure: 80
    // against 100 and 40 against 50 both pass. Gain and loss are judged separately, the gain
    // first.
    runTable(&CINFO::checkN3APropertyResult,
             {
                 {"gain and loss without tax amounts", [&] { results(100, 0, 50, 0); }, {gain, loss}},
                 {"both with their tax amounts", [&] { results(100, 80, 50, 40); }, {}},
                 {"no book figures", [&] { results(0, 0, 0, 0); }, {}},
             });
}

TEST_F(N3ARules, ReductionOfExpansionFunds)
{
    // Amounts are passed as the text the remark shows, because the needed amount is cut to whole
    // kronor and not rounded.
    const auto larger = [](const char* reduction, const char* needed) {
        return Want{"Varning", "Du har en minskat dina expansionsmedel fast du inte behöver",
                    std::string("Du har en minskning av expansionsmedel som är ") + reduction +
                        " kr vid kod 878 på N3a sidan 1. Du behöver bara minska med " + needed +
                        " enl kod 868 sidan 2. I vissa fall kan det uppkomma en 'omöjlig situation' i programmet som "
                        "gör att denna minskning inte uppdateras som den ska. Därför har vi lagt in en varning "
                        "istället. Du kan bortse från varningen om du manuellt har lagt in denna minskning.",
                    196, 1, 196000042, 1};
    };
    // A negative change means that the funds shrink. The sign decides whether the rule compares
    // the reduction at all.
    const auto reduce = [&](double change, double reduction) {
        mainForm(102);
        const int i = n3a();
        set(196005042, change, i), set(196000042, reduction, i);
    };
    // A change of -1000 needs a reduction of 1000 / 0.72 = 1388.9. With the margin of 2 the limit
    // is 1390.9, so 1390 passes and 1391 does not. The remark shows 1388, where rounding would
    // give 1389.
    runTable(&CINFO::checkExpansionsmedel,
             {
                 {"1 388.9 + 2 against 1 390", [&] { reduce(-1000, 1390); }, {}},
                 {"against 1 391: the needed 1388", [&] { reduce(-1000, 1391); }, {larger("1391", "1388")}},
                 {"an increase", [&] { reduce(1000, 5000); }, {}},
             });
}

TEST_F(N3ARules, TaxOnExpansionFundsIsRecalculatedBeforeTheWarning)
{
    mainForm(102);
    const int i = n3a();
    // The funds typed on page 3 itself, so that the page keeps them when it works the tax out.
    text(196010037, "X", i);
    set(196010045, 10000, i);

    // Within a krona of 2 800: nothing is recalculated, nothing marked.
    for (double tax : {2799.0, 2801.0}) {
        set(196010046, tax, i);
        // Cleared after the fields are filled in, so that the flag shows what the rule did and not
        // the preparation.
        mainWindow.modified = 0;
        EXPECT_TRUE(remarks(&CINFO::checkExpansionsmedel).empty()) << tax;
        // The tax is 28 % of 10000, that is 2800. Both values are one krona off and must survive
        // the check as typed.
        EXPECT_EQ(form().getFieldValue(196010046, i), tax);
        EXPECT_EQ(mainWindow.modified, 0);
    }

    // A stale tax: page 3 works it out again as an edit would, the return is marked changed, and
    // the figures now agree, so no remark follows.
    set(196010046, 2700, i);
    // 2700 is 100 kronor off, outside the margin. This check therefore writes to the return, and a
    // caller has to expect changed fields after it.
    mainWindow.modified = 0;
    EXPECT_TRUE(remarks(&CINFO::checkExpansionsmedel).empty());
    // The typed funds must survive the recalculation; if the page replaced them, the tax below
    // would rest on another amount.
    EXPECT_EQ(form().getFieldValue(196010045, i), 10000);
    EXPECT_EQ(form().getFieldValue(196010046, i), 2800);
    EXPECT_EQ(mainWindow.modified, 1);
}

} // namespace
