/*
 * Checks the rules for sole traders' forms: which forms may stand together, and whether amounts
 * that belong together on N1, N2, N6, BN1, RN2 and INK1 agree. Most tests give runTable a CINFO
 * method and rows, where a lambda fills the return and a list holds the remarks in the order they
 * should come. The code 942 test runs its own loop instead, because its method is asked once for
 * N1 and once for N2 on the same return. The attach calls in a row fix the instance numbers that
 * the expected remarks carry.
 */
#include "RulesFixture.h"

#include <functional>

using namespace checktest;

namespace {

class BusinessRules : public RulesFixture {};

const std::string kSpecial = "Du har en Särskild post angiven som ger positivt kapitalunderlag";
const std::string kSpecialAdvice =
    "Den särskilda posten får bara minska det negativa kapitalunderlaget, ej medföra överskott";
const std::string kBothAdvice =
    "Använd N1 eller N2 för din huvudverksamhet. För övrig verksamhet ska du använda N1A eller N2A. För att byta "
    "blankett gå till Redigeramenyn och välj där byte av blankett";
const std::string kManyN6Advice =
    "Om du har flera verksamheter som drivs som enskilda firmor ska de slås ihop och redovisas på en N6. Du kan "
    "använda dig av vår beräkningsbilaga BN6. Den kan du skapa upp en för varje verksamhet. Du kan även göra "
    "SIE-importer till denna bilaga. ";

TEST_F(BusinessRules, N1WithN2AndEveryN6)
{
    // The remark concerns the return as a whole, so form, instance, field and command are 0 and
    // there is no field to open.
    const Want both{"Fel", "Deklarationen innehåller både N1 och N2 blanketter, endast en är tillåten", kBothAdvice, 0,
                    0, 0, 0};
    // The text does not name the instance, so two N6 give the same words and t alone tells the
    // remarks apart.
    const auto special929 = [](int t) {
        return Want{"Varning", "Du har ett större ursprungligt värde för Särskild post än du har vid srukod 929.",
                    "Du kan minska ditt negativa underlag ytterligare genom att öka din Särskilda post vid kod 929", 185,
                    t, 185000033, 0};
    };
    runTable(&CINFO::checkBusinessForms,
             {
                 {"N1 and N2", [&] { mainForm(102), attach(150, 1), attach(155, 1); }, {both}},
                 {"N1 alone", [&] { mainForm(102), attach(150, 1); }, {}},
                 {"transition item in column A only",
                  [&] {
                      // Column B is left empty, and that does not count as a difference: 1000
                      // against nothing passes.
                      attach(185);
                      set(185000031, 1000);
                  },
                  {}},
                 {"transition items that differ",
                  [&] {
                      attach(185);
                      set(185000031, 1000);
                      set(185000071, 900);
                  },
                  {{"Fel", "Övergångsposten på blankett N6-1 skiljer sig mellan kolumn A och B", "", 185, 1, 185000031,
                    0}}},
                 {"special items with positive bases in both columns",
                  [&] {
                      // Both columns have a positive base of 10, with special items of 5 and -5.
                      // Both are reported, so a negative special item is no more excused than a
                      // positive one.
                      attach(185);
                      set(185000016, 10);
                      set(185000033, 5);
                      set(185000074, 10);
                      set(185000072, -5);
                  },
                  {{"Fel", kSpecial, kSpecialAdvice, 185, 1, 185000033, 0},
                   {"Fel", kSpecial, kSpecialAdvice, 185, 1, 185000072, 0}}},
                 {"first special value above both columns' with negative bases",
                  [&] {
                      // The original value 100 is held against the special item of one column at a
                      // time: 100 > 50 gives the remark for code 929 and again the one for code
                      // 948. Added together, 50 + 50 would have covered it.
                      attach(185);
                      set(185000917, 100);
                      set(185000033, 50);
                      set(185000034, 1);
                      set(185000072, 50);
                      set(185000075, 1);
                  },
                  {special929(1),
                   {"Varning", "Du har ett större ursprungligt värde för Särskild post än du har vid srukod 948.",
                    "Du kan minska ditt negativa underlag ytterligare genom att öka din Särskilda post vid kod 948", 185,
                    1, 185000072, 0}}},
                 {"two N6: each instance's remarks, then the count",
                  [&] {
                      // The braced list attaches both forms, as instances 1 and 2, before the body
                      // fills either. The special item is empty, so 100 > 0 gives one remark per
                      // form; column B has no base, so code 948 is not mentioned.
                      for (int t : {attach(185), attach(185)}) {
                          set(185000917, 100, t);
                          set(185000034, 1, t);
                      }
                  },
                  {special929(1), special929(2),
                   {"Fel", "Deklarationen innehåller 2 N6 blanketter, endast en är tillåten", kManyN6Advice, 0, 0, 0,
                    0}}},
             });
}

TEST_F(BusinessRules, BN1AgainstN1)
{
    // k is the sum of two BN1 fields and n1 the amount at code 859, both passed as text because
    // the advice quotes them.
    const auto receivables = [](const std::string& k, const std::string& n1) {
        return Want{"Varning", "Summa kundfordringar på BN1 stämmer inte med SRU kod 859 på N1 sid 2",
                    "På bilaga BN1 har du angivit att du har kundfordringar för " + k +
                        "kr, men på N1 sid 2 vid SRU-kod 859 har du tagit upp " + n1,
                    150, 1, 150005058, 1};
    };
    const Want payables{"Varning", "Summa leverantörsskulder på BN1 stämmer inte med SRU kod 869 på N1 sid 2",
                        "På bilaga BN1 har du angivit att du har leverantörsskulder  för 300kr, men på N1 sid 2 vid "
                        "SRU-kod 869 har du tagit upp 0",
                        150, 1, 150005059, 1};
    // The 40 is quoted from the rows that set 150000047, so the two have to change together. The
    // 60 in the next remark belongs to 150000049 in the same way.
    const Want opening181{
        "Varning",
        "Du har 40 vid SRU-kod 181 på blankett N1. Om det ingår kundfordringar i detta belopp bör du korrigera detta "
        "manuellt.",
        "Enligt RSV:s upplysningar ska kundfordringar ingå i omsättningen vid kod 150-151 på blankett N1. Vi minskar "
        "därför omsättningen med dina ingående kundfordringar. Vid konverteringen från föregående år har vi dock inte "
        "tagit bort hela beloppet vid kod 181 då det även kan ingå ingående lager och dyl där. Kontrollera därför "
        "beloppet och korrigera manuellt.",
        150, 1, 150000047, 1};
    const Want opening183{
        "Varning",
        "Du har 60 vid SRU-kod 183 på blankett N1. Om det ingår leverantörsskulder i detta belopp bör du korrigera "
        "detta manuellt.",
        "Enligt RSV:s upplysningar ska leverantörsskulderna ingå vid kostnadskoderna 170-175 och 194 på blankett N1. "
        "Vid konverteringen från föregående år har vi dock inte tagit bort hela beloppet vid kod 183 då det även kan "
        "ingå andra ingående upplupna kostnader där. Kontrollera därför beloppet och korrigera manuellt.",
        150, 1, 150000049, 1};
    // N1 instance 1 with a BN1 under it.
    const auto n1WithBn1 = [&] {
        mainForm(102);
        const int n1 = attach(150, 1);
        // attachmentOf ties the BN1 to this N1 rather than to the main form, and the check goes by
        // that tie. The BN1's instance is handed back so that the row can fill it.
        return attach(645, attachmentOf(150, n1));
    };
    runTable(&CINFO::checkBN1AgainstN1,
             {
                 {"sums agree",
                  [&] {
                      const int b = n1WithBn1();
                      set(645000019, 100, b);
                      set(645000016, 200, b);
                      set(150005058, 300);
                  },
                  {}},
                 {"receivables and payables differ",
                  [&] {
                      // 100 + 200 = 300 misses 301 by one krona, and that is enough. Code 869 is
                      // left empty, so the payables of 300 are compared with 0, which the text
                      // prints.
                      const int b = n1WithBn1();
                      set(645000019, 100, b);
                      set(645000016, 200, b);
                      set(645000025, 300, b);
                      set(150005058, 301);
                  },
                  {receivables("300", "301"), payables}},
                 {"opening items at codes 181 and 183 with opening BN1 amounts not yet taken",
                  [&] {
                      // The sums on BN1 and the amounts at codes 859 and 869 are all empty and so
                      // agree. What is left is the advice on the opening items.
                      const int b = n1WithBn1();
                      set(150000047, 40);
                      set(150000049, 60);
                      set(645000018, 1, b);
                      set(645000024, 1, b);
                  },
                  {opening181, opening183}},
                 {"the opening amounts already taken on BN1",
                  [&] {
                      // The same amounts as in the row before, with 645000053 and 645000064 filled
                      // as well; those two silence both remarks.
                      const int b = n1WithBn1();
                      set(150000047, 40);
                      set(150000049, 60);
                      set(645000018, 1, b);
                      set(645000024, 1, b);
                      set(645000053, 1, b);
                      set(645000064, 1, b);
                  },
                  {}},
                 {"BN1 under another N1 than instance 1",
                  [&] {
                      mainForm(102);
                      attach(150, 1);
                      // This BN1 goes under the second N1. Its 5 against an empty code 859 would
                      // be a difference, but the check looks at instance 1, which has no BN1 of
                      // its own.
                      const int b = attach(645, attachmentOf(150, attach(150, 1)));
                      set(645000019, 5, b);
                  },
                  {}},
                 {"no N1 instance 1", [&] { set(645000019, 5, attach(645)); }, {}},
             });
}

TEST_F(BusinessRules, N2ResultAgainstRN2InStep)
{
    // Code 605 on N2 goes with code 599 on RN2, and 606 with 596. The figures come from the rows:
    // 100 against an empty field printed as 0, and 0 against 8.
    const Want code605{"Fel",
                       "Redovisat resultat på N2 sid2, SRU 605 (100kr) stämmer inte med redovisat resultat på N2 sid6, "
                       "SRU 599 (0kr)",
                       "Ni har troligen manuellt lagt in annat resultat vid SRU-kod 605  på blankett N2 sid 2. Korrigera "
                       "antingen på räkenskapsschemat eller vid kod 605.",
                       155, 1, 155005001, 0};
    const Want code606{"Fel",
                       "Redovisat resultat på N2 sid2, SRU 606 (0kr) stämmer inte med redovisat resultat på N2 sid6, "
                       "SRU 596 (8kr)",
                       "Ni har troligen manuellt lagt in annat resultat vid SRU-kod 606 på blankett N2 sid 2. Korrigera "
                       "antingen på räkenskapsschemat eller vid kod 606.",
                       155, 2, 155005002, 0};
    runTable(&CINFO::checkN2ResultAgainstRN2,
             {
                 {"three N2 and one RN2: only the first compared",
                  [&] {
                      // The second and third N2 hold 100 as well, but there is no RN2 with the
                      // same number to compare them with, so they bring no remark.
                      for (int i = 0; i < 3; ++i)
                          set(155005001, 100, attach(155));
                      attach(156);
                  },
                  {code605}},
                 {"second with second",
                  [&] {
                      // An empty first pair agrees, 0 with 0, and moves the pair that differs to
                      // number 2.
                      attach(155), attach(156);
                      attach(155), set(156005084, 8, attach(156));
                  },
                  {code606}},
                 {"agreeing", [&] { set(155005001, 5, attach(155)), set(156005083, 5, attach(156)); }, {}},
             });
}

TEST_F(BusinessRules, NumberingOfSeveralN1AOrN2A)
{
    // A number is asked for once there are two N2A. A single one may stay at 0, and of two, the
    // one that has its number is left out of the remarks.
    runTable(&CINFO::checkAttachmentNumbering,
             {
                 {"a single N2A numbered 0", [&] { attach(280); }, {}},
                 {"two N2A, the first numbered",
                  [&] { set(280000009, 1, attach(280)), attach(280); },
                  {{"Fel", "Numrering på blankett Nr2-N2A-1 är noll", "", 280, 2, 280000009, 0}}},
                 // N1A's page has no numbering field: nothing is asked of it, and no box is shown.
                 {"two N1A; two N2A, none numbered",
                  [&] {
                      attach(275), attach(275);
                      attach(280), attach(280);
                  },
                  {{"Fel", "Numrering på blankett N2A-1 är noll", "", 280, 1, 280000009, 0},
                   {"Fel", "Numrering på blankett Nr2-N2A-1 är noll", "", 280, 2, 280000009, 0}}},
             });
}

TEST_F(BusinessRules, N6Code942ForN1AndN2)
{
    const Want missing{"Varning", "Du har inget värde angivit på N6 sid 1 vid SRU kod 942.",
                       "Kontrollera att värden kommit in korrekt", 185, 1, 185000067, 1};
    // Fills both base fields, since the remark needs the two of them, and lets the row choose code
    // 942, where 0 counts as missing.
    const auto n6 = [&](double code942) {
        const int t = attach(185);
        set(185000074, 1, t);
        set(185000075, 1, t);
        set(185000067, code942, t);
    };
    struct Case {
        const char* what;
        std::function<void()> fill;
        bool forN1, forN2;
    };
    // The first two rows show that 150005053 is a source for N1 and 155000965 for N2, and that
    // neither calls up the remark for the other form.
    const Case cases[] = {
        {"N1 with code 942's sources", [&] { n6(0), set(150005053, 10, attach(150)); }, true, false},
        {"N2 with its source", [&] { n6(0), set(155000965, 10, attach(155)); }, false, true},
        {"942 filled", [&] { n6(5), set(150005051, 10, attach(150)), set(155000965, 10, attach(155)); }, false, false},
        {"N6 base column B not both set",
         [&] {
             // n6 has already set both bases, so the later 0 takes one away again. The N1 source
             // is filled and code 942 is empty; the lacking base alone holds the remark back.
             n6(0), set(185000075, 0), set(150005051, 10, attach(150));
         },
         false, false},
        {"N1 without sources", [&] { n6(0), attach(150); }, false, false},
    };
    for (const Case& c : cases) {
        // Without this the forms of one case would still stand in the next, and the N6 under test
        // would no longer be instance 1.
        clear();
        c.fill();
        // The braces hand the form number to the method. Silence is expected as an empty list, so
        // a remark too many fails just as a missing one does.
        EXPECT_EQ(remarks(&CINFO::checkN6Code942, {150}), c.forN1 ? std::vector<Want>{missing} : std::vector<Want>{})
            << c.what;
        EXPECT_EQ(remarks(&CINFO::checkN6Code942, {155}), c.forN2 ? std::vector<Want>{missing} : std::vector<Want>{})
            << c.what;
    }
}

TEST_F(BusinessRules, ReversedContributionsInTheOrderN2N1N3A)
{
    // Takes the field before the instance, the reverse of Want, so mind the last two numbers when
    // adding a remark.
    const auto want = [](int form, const char* code, const char* page, int field, int instance) {
        return Want{"Varning",
                    std::string("Du har återfört egenavgifter vid kod 818, men har inget några påförda egenavgifter vid "
                                "kod 819 på blankett ") +
                        code + " sid " + page,
                    std::string("Du har återfört avdragna egenavgifter från föregående års taxering på blankett ") +
                        code + " sid " + page +
                        " kod 818, men du  har inte angivit några påförda egenavgifter enligt slutskattsedeln vid kod "
                        "819",
                    form, instance, field, 1};
    };
    // The forms are attached in the order N3A, N1, N2 and expected as N2, N1, N3A, so a check that
    // followed the order of attaching would fail.
    runTable(&CINFO::checkEgenavgiftAterforing,
             {{"each form with code 818 and without 819, one with both",
               [&] {
                   set(196000043, 1, attach(196));
                   set(150000071, 1, attach(150));
                   // Code 819 is filled beside 818, so this second N1 stays silent.
                   const int n = attach(150);
                   set(150000071, 1, n), set(150000072, 1, n);
                   // The empty N2 comes first to make the one with code 818 instance 2.
                   attach(155), set(155005053, 1, attach(155));
               },
               {want(155, "N2", "2", 155005053, 2), want(150, "N1", "1", 150000071, 1),
                want(196, "N3A", "1", 196000043, 1)}}});
}

TEST_F(BusinessRules, OneYearVat)
{
    const std::string n2Advice =
        "Ta bort kryss för redovisning av ettårsmoms på N2 sid 1 eller redovisa moms N2 sid 1";
    const Want n1NoOutput{"Varning",
                          "Verksamheten på blankett N1 redovisar ettårsmoms men ingen 'utgående' moms finns redovisad "
                          "på N1 sid 2",
                          "Ta bort kryss för redovisning av ettårsmoms på N1 sid 1 eller redovisa moms på N1 sid 2", 150,
                          1, 150000013, 1};
    const Want n2NoInput{"Varning",
                         "Verksamheten på blankett N2 redovisar ettårsmoms men ingen 'ingående' moms finns redovisad N2 "
                         "sid 1",
                         n2Advice, 155, 1, 155000013, 1};
    const Want n2NoOutput{"Varning",
                          "Verksamheten på blankett N2 redovisar ettårsmoms men ingen 'utgående' moms finns redovisad "
                          "N2 sid 1",
                          n2Advice, 155, 1, 155000013, 1};
    const Want sales954{"Varning",
                        "Du har skattepliktig försäljning vid kod 150 på N1 men saknar utgående moms vid kod 954.",
                        "Du har markerat att du redovisar ettårsmoms och du har skattepliktig försäljning vid kod 150 "
                        "på N1 med 12500. Du ska då specificera din utgående moms på sid 2 på N1",
                        150, 1, 150005901, 1};
    const Want noInput{"Varning", "Du redovisar ettårsmoms men du har ingen ingående moms redovisad på N1 sid 2",
                       "Du har markerat att du redovisar ettårsmoms på N1 sid 1. Ingen ingående moms finns ifylld i "
                       "det röda fältet på sid 2 på N1, fast du har utgifter vid flera SRU-koder.",
                       150, 1, 150005918, 1};
    // Marks one-year VAT and fills sales and an expense, which sales954 and noInput build on,
    // while the VAT amounts on N1 stay empty. The 12500 is quoted in sales954.
    const auto n1 = [&] {
        const int n = attach(150, 1);
        text(150000909, "X", n);
        set(150000030, 12500, n);
        set(150000037, 10, n);
    };
    const auto n2 = [&] { text(155000910, "X", attach(155, 1)); };
    // Two groups of rules meet here. The first three remarks need INK1 as main form and depend on
    // the VAT amounts there; the last two look at N1 itself, so neither VAT on INK1 nor another
    // main form quiets them.
    runTable(&CINFO::checkEttarsmoms,
             {
                 {"INK1 without VAT: every remark",
                  [&] {
                      mainForm(102);
                      n1(), n2();
                  },
                  {n1NoOutput, n2NoInput, n2NoOutput, sales954, noInput}},
                 {"INK1 with output VAT only",
                  [&] {
                      // Output VAT on INK1 answers for N1 and N2 together, so both missing-output
                      // remarks go and N2's missing input stays.
                      mainForm(102);
                      set(102005110, 5);
                      n1(), n2();
                  },
                  {n2NoInput, sales954, noInput}},
                 {"INK1 with both VAT amounts",
                  [&] {
                      mainForm(102);
                      set(102005110, 5), set(102005111, 5);
                      n1(), n2();
                  },
                  {sales954, noInput}},
                 {"INK2 as main form", [&] { mainForm(135), n1(), n2(); }, {sales954, noInput}},
                 {"N1 with its VAT amounts",
                  [&] {
                      // One krona in each of the two fields is enough: the check asks whether
                      // there is an amount, not whether it fits sales of 12500.
                      mainForm(135), n1();
                      set(150005095, 1), set(150005918, 1);
                  },
                  {}},
                 {"no check box",
                  [&] {
                      mainForm(102), n1(), n2();
                      // Takes the marks away after the helpers have set them. Sales and expenses
                      // remain, so the silence comes from the marks alone.
                      text(150000909, ""), text(155000910, "");
                  },
                  {}},
             });
}

} // namespace
