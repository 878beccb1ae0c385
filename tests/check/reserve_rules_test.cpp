#include "RulesFixture.h"

#include <functional>

using namespace checktest;

namespace {

class ReserveRules : public RulesFixture {};

constexpr CheckArgs kN1Interest{150000063, 150000904, 150000095};
constexpr CheckArgs kN2Interest{155005046, 155005904, 155005045};
constexpr CheckArgs kN1Expansion{150000069, 150000905, 150000097};
constexpr CheckArgs kN2Expansion{155005052, 155005905, 155005051};
constexpr CheckArgs kN1Reserve{150000068, 150000096};
constexpr CheckArgs kN2Reserve{155005049, 155005048};
constexpr CheckArgs kN3AReserve{196000038, 196000036};

TEST_F(ReserveRules, InterestAllocationErrorOrHint)
{
    const auto values = [&](int formNo, const CheckArgs& f, double a, double b, double c) {
        attach(formNo);
        const int s = attach(formNo);
        set(f[0], a, s), set(f[1], b, s), set(f[2], c, s);
    };
    runTable(&CINFO::checkRantefordelning,
             {
                 {"allowed below the allocation", [&] { values(150, kN1Interest, 100, 99, 500); },
                  {{"Fel", "Avsättning till räntefördelning överstiger tillåtet värde på blankett Nr2-N1-1", "", 150, 2,
                    150000904, 0}}},
                 {"room left and a comparison above", [&] { values(150, kN1Interest, 100, 101, 101); },
                  {{"Tips", "Du kan göra större avsättning till räntefördelning på blankett Nr2-N1-1", "", 150, 2,
                    150000904, 0}}},
                 {"room left, comparison not above", [&] { values(150, kN1Interest, 100, 101, 100); }, {}},
                 {"N2's fields on another form: nothing", [&] { values(155, kN2Interest, 100, 99, 0); }, {}},
             }, kN1Interest);
    runTable(&CINFO::checkRantefordelning,
             {{"N2 page 2", [&] { values(155, kN2Interest, 100, 99, 0); },
               {{"Fel", "Avsättning till räntefördelning överstiger tillåtet värde på blankett Nr2-N2-2", "", 155, 2,
                 155005904, 0}}}}, kN2Interest);
}

TEST_F(ReserveRules, ExpansionFundsAgainstCeilingAndSurplus)
{
    const auto ceiling = [](int form, int field, const char* label) {
        return Want{"Fel", std::string("Avsättning till expansionsmedel överstiger takbelopp på blankett ") + label, "",
                    form, 1, field, 0};
    };
    const auto surplus = [](int form, int field, const char* label) {
        return Want{"Fel", std::string("Avsättning till expansionsmedel överstiger överskott på blankett ") + label, "",
                    form, 1, field, 0};
    };
    const auto n1 = [&](double a, double b, double c) {
        const int s = attach(150);
        set(150000069, a, s), set(150000905, b, s), set(150000097, c, s);
    };
    runTable(&CINFO::checkExpansionsmedelAvsattning,
             {
                 {"no allocation whatever the ceiling", [&] { n1(0, -100, -100); }, {}},
                 {"within ceiling and surplus", [&] { n1(100, 100, 100); }, {}},
                 {"above both; a negative surplus counts as 0",
                  [&] { n1(100, 99, -500); },
                  {ceiling(150, 150000905, "N1-1"), surplus(150, 150000905, "N1-1")}},
                 {"a negative allocation with a negative surplus", [&] { n1(-5, 0, -10); }, {}},
             }, kN1Expansion);
    runTable(&CINFO::checkExpansionsmedelAvsattning,
             {{"N2 above its surplus",
               [&] {
                   const int s = attach(155);
                   set(155005052, 100, s), set(155005905, 100, s), set(155005051, 50, s);
               },
               {surplus(155, 155005905, "N2-2")}}}, kN2Expansion);
}

TEST_F(ReserveRules, N3AExpansionFundsAndTheNegativeCeiling)
{
    const std::string advice = "Korrigera på blankett N3A";
    const auto n3a = [&](double expansion, double ceiling, double surplus, double funds, double reversed) {
        const int c = attach(196);
        set(196000040, expansion, c), set(196005042, ceiling, c), set(196000039, surplus, c);
        set(196010048, funds, c), set(196010050, reversed, c);
    };
    const Want aboveCeiling{"Fel", "Avsättning till expansionsmedel överstiger takbelopp på blankett N3A-1", advice,
                            196, 1, 196000040, 0};
    const Want deficit{"Fel",
                       "Ingen avsättning till expansionsmedel får göras då det finns ett underskott på blankett N3A-1",
                       advice, 196, 1, 196000039, 0};
    const Want aboveSurplus{"Fel", "Avsättning till expansionsmedel överstiger överskott på blankett N3A-1", advice,
                            196, 1, 196000039, 0};
    const auto reverse = [&](const char* amount) {
        return Want{"Fel", std::string("Takbeloppet är negativt. du måste återföra ") + amount + " kr på blankett N3A-1",
                    advice, 196, 1, 196000042, 0};
    };
    runTable(&CINFO::checkN3AExpansionsmedelAvsattning,
             {
                 {"within ceiling and surplus", [&] { n3a(100, 100, 100, 0, 0); }, {}},
                 {"above the ceiling and a deficit", [&] { n3a(100, 50, -1, 0, 0); }, {aboveCeiling, deficit}},
                 {"above the surplus", [&] { n3a(100, 100, 50, 0, 0); }, {aboveSurplus}},
                 // 1000 × 1.3889 = 1388.9, rounded down.
                 {"ceiling -1000, funds 5000, 1000 reversed", [&] { n3a(0, -1000, 0, 5000, 1000); }, {reverse("1388")}},
                 {"the same with 1388 reversed", [&] { n3a(0, -1000, 0, 5000, 1388); }, {}},
                 {"funds smaller than the grossed-up ceiling", [&] { n3a(0, -1000, 0, 700, 0); }, {reverse("700")}},
                 {"a whole grossed-up amount is not cut below itself",
                  [&] { n3a(0, -10000, 0, 50000, 0); },
                  {reverse("13889")}},
             });
}

TEST_F(ReserveRules, TaxAllocationReserveThirtyPercentAndOpeningReserves)
{
    const auto tooMuch = [](const char* largest) {
        return Want{"Fel", "Avsättning till periodiseringsfond överstiger 30 % av inkomsten på blankett N1-1",
                    std::string("Maximal avsättning till periodiseringsfond är 30% av inkomsten före avsättning. I ditt "
                                "fall innebär det att maximal avsättning är ") +
                        largest +
                        " kr. Du kan klicka på fältet för avsättning till periodiseringsfond med höger musknapp så "
                        "beräknar programmet den maximala avsättningen.",
                    150, 1, 150000068, 0};
    };
    const auto more = [](const char* largest, const char* made, const char* left) {
        return Want{"Tips", "Du kan göra större avsättning till periodiseringsfond på blankett N1-1",
                    std::string("Till periodiseringsfond kan du maximalt sätta av 30% av inkomsten före avsättning. I "
                                "ditt fall innebär det att maximal avsättning är ") +
                        largest + " kr. Du har satt av " + made + " kr och kan således sätta av ytterligare " + left +
                        " kr.",
                    150, 1, 150000068, 0};
    };
    const auto n1 = [&](double allocation, double income) {
        const int i = attach(150);
        set(150000068, allocation, i), set(150000096, income, i);
        return i;
    };
    runTable(&CINFO::checkPeriodiseringsfond,
             {
                 {"no allocation of 100 000", [&] { n1(0, 100000); }, {more("30000", "0", "30000")}},
                 {"30 001 of 100 000", [&] { n1(30001, 100000); }, {tooMuch("30000")}},
                 {"30 000 of 100 000", [&] { n1(30000, 100000); }, {}},
                 {"30 000 of 100 001 (30 000.3 rounded)", [&] { n1(30000, 100001); }, {}},
                 {"29 000 of 100 001: the texts keep the decimals", [&] { n1(29000, 100001); },
                  {more("30000.3", "29000", "1000.3")}},
                 {"a negative income allows nothing", [&] { n1(1, -1000); }, {tooMuch("-300")}},
                 {"reversal above the opening reserves",
                  [&] {
                      const int i = n1(0, 0);
                      set(150005906, 60, i), set(150005910, 40, i), set(150000067, 150, i);
                  },
                  {{"Fel", "Återföringen av periodiseringsfond överstiger IB på blankett N1-2",
                    "Du har specificerat att du har 100 i ingående periodseringsfond. Du försöker återföra 150. "
                    "Endera har du angivit för lite som Ingående periodiseringsfond eller så försöker du återföra för "
                    "mycket.",
                    150, 1, 150000067, 0}}},
                 {"reversal without opening reserves", [&] { set(150000067, 150, n1(0, 0)); }, {}},
             }, kN1Reserve);
    runTable(&CINFO::checkPeriodiseringsfond,
             {
                 {"N2 reserves only in the field its sum leaves out",
                  [&] {
                      const int i = attach(155);
                      set(155000965, 500, i), set(155005064, 100, i);
                  },
                  {}},
                 {"N2 reserves in the last summed field",
                  [&] {
                      const int i = attach(155);
                      set(155000966, 50, i), set(155005064, 100, i);
                  },
                  {{"Fel", "Återföringen av periodiseringsfond överstiger IB på blankett N2-1",
                    "Du har specificerat att du har 50 i ingående periodseringsfond. Du försöker återföra 100. Endera "
                    "har du angivit för lite som Ingående periodiseringsfond eller så försöker du återföra för mycket.",
                    155, 1, 155005064, 0}}},
             }, kN2Reserve);
    runTable(&CINFO::checkPeriodiseringsfond,
             {{"N3A, second instance",
               [&] {
                   attach(196);
                   const int i = attach(196);
                   set(196000038, 400, i), set(196000036, 1000, i);
               },
               {{"Fel", "Avsättning till periodiseringsfond överstiger 30 % av inkomsten på blankett Nr2-N3A-1",
                 "Maximal avsättning till periodiseringsfond är 30% av inkomsten före avsättning. I ditt fall innebär "
                 "det att maximal avsättning är 300 kr. Du kan klicka på fältet för avsättning till periodiseringsfond "
                 "med höger musknapp så beräknar programmet den maximala avsättningen.",
                 196, 2, 196000038, 0}}}}, kN3AReserve);
}

TEST_F(ReserveRules, The2001ReserveReversedInFull)
{
    const std::string message = "Du måste återföra Periodiseringsfonden från tax 2001";
    runTable(&CINFO::checkPeriodiseringsfond2001,
             {
                 {"INK3, N1, N2 and N3A each short of the 2001 reserve",
                  [&] {
                      mainForm(190);
                      set(190005900, 300), set(190005030, 200);
                      const int n2 = attach(155, 1);
                      set(155000960, 20, n2);
                      const int n3a = attach(196, 1);
                      set(196010960, 30, n3a);
                      attach(150, 1);
                      const int n1 = attach(150, 1);
                      set(150005905, 500, n1), set(150000067, 100, n1);
                  },
                  {{"Fel", message,
                    "Du måste minst återföra det belopp du satte av till periodiseringsfond vid 2001 års taxering.", 190,
                    1, 190005030, 0},
                   {"Fel", message,
                    "Du måste minst återföra 500kr. Det är det belopp du satte av till periodiseringsfond vid 2001 års "
                    "taxering.",
                    150, 2, 150000067, 0},
                   {"Fel", message,
                    "Du måste minst återföra 20kr. Det är det belopp du satte av till periodiseringsfond vid 2001( års "
                    "taxering.",
                    155, 1, 155005064, 0},
                   {"Fel", message,
                    "Du måste minst återföra 30kr. Det är det belopp du satte av till periodiseringsfond vid 2001 års "
                    "taxering.",
                    196, 1, 196000041, 0}}},
                 {"reversed in full",
                  [&] {
                      mainForm(190);
                      set(190005900, 300), set(190005030, 300);
                      const int n1 = attach(150, 1);
                      set(150005905, 500, n1), set(150000067, 500, n1);
                  },
                  {}},
             });
}

TEST_F(ReserveRules, ContributionAllocationAgainstItsPercentage)
{
    const auto fill = [&](int formNo, double allocation, double base, double percentage) {
        const int q = attach(formNo);
        const int first = formNo == 150 ? 150000073 : formNo == 155 ? 155005070 : 196000047;
        const int baseField = formNo == 150 ? 150000098 : formNo == 155 ? 155005055 : 196000045;
        const int percentField = formNo == 150 ? 150000100 : formNo == 155 ? 155005069 : 196000046;
        set(first, allocation, q), set(baseField, base, q), set(percentField, percentage, q);
    };
    const auto over = [](int formNo, const char* label, const char* percent, int field) {
        return Want{"Fel",
                    std::string("Avsättningen till egenavgifterna på blankett ") + label + " överstiger " + percent +
                        " procent",
                    std::string("Årets beräknade avdrag för egenavgifter överstiger") + percent +
                        " % . (Avdrag medges maximalt med 25%) ",
                    formNo, 1, field, 0};
    };
    struct Case {
        const char* what;
        int formNo;
        std::function<void()> fill;
        std::vector<Want> want;
    };
    const Case cases[] = {
        {"N1 at 25 %", 150, [&] { fill(150, 25000, 100000, 25); }, {}},
        {"N1 one krona above", 150, [&] { fill(150, 25001, 100000, 25); }, {over(150, "N1-1", "25", 150000100)}},
        // 1 001 × 25 % = 250.25, rounded half up to 250.
        {"N2, rounded share", 155, [&] { fill(155, 251, 1001, 25); }, {over(155, "N2-2", "25", 155005069)}},
        {"N3A with a decimal percentage", 196, [&] { fill(196, 300, 1000, 22.5); },
         {over(196, "N3A-1", "22.5", 196000046)}},
        {"no base", 150, [&] { fill(150, 25001, 0, 25); }, {}},
        {"another form number", 160, [&] { fill(150, 25001, 100000, 25); }, {}},
    };
    for (const Case& c : cases) {
        clear();
        c.fill();
        EXPECT_EQ(remarks(&CINFO::checkEgenavgiftAvsattning, {c.formNo}), c.want) << c.what;
    }
}

} // namespace
