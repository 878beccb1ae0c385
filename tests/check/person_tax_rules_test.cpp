/*
 * Tests the rules tied to a person's tax: the owned share behind the property tax reduction, the
 * extra basic deduction by parish, and preliminary tax on INK1, KL and FR. Rows fill in INK1, its
 * attachments or the calculation's data form SBCU, and list the remarks expected in order. One
 * test installs the real calculation and shows that the share rule recalculates before it reads,
 * and sets the modified flag only when something changed.
 */
#include "RulesFixture.h"

#include "tax/pages/SB.h"

#include <string>

using namespace checktest;

namespace {

class PersonTaxRules : public RulesFixture {
protected:
    // The parish code decides what the extra deduction rule says, so it is emptied again for rows
    // that do not set it. The two names are merely printed in the remarks and stay the same
    // whatever the code is.
    void prepareRow() override
    {
        mainWindow.taxpayer.lkfKod = RWCString();
        mainWindow.taxpayer.kommun = "Kiruna";
        mainWindow.taxpayer.forsamling = "Jukkasjärvi";
    }
    // The tax calculation's data form, as the calculation keeps it.
    void addSbcu() { list().addForm(form::SBCU, 1, 0, 0, 3, 0); }
};

const Want kShare{"Varning",
                  "Du kan ha rätt till skattereduktion p.g.a. fastighetsskatt, kontrollera att din andel av "
                  "fastigheten är korrekt ifylld i skatteberäkningen under dialogen Skattereduktioner",
                  "Om du inte fyller i hur stor andel av din permanentbostad som du äger antas du äga den till 100 %. "
                  "Om du äger mindre än 100 % av din permanentbostad (t.ex. hälftenägare tillsammans med make/maka) "
                  "behöver du justera andelstalet för att få en korrekt beräkning av skattereduktion p.g.a. "
                  "fastighetsskatt. Gå till skatteberäkningen och tryck på knappen Skattereduktioner och korrigera ditt "
                  "andelstal.",
                  0, 0, 0, 872};

TEST_F(PersonTaxRules, OwnershipShareBehindThePropertyTaxReduction)
{
    // Both fields lie on SBCU, which is why it is added before they are set.
    const auto figures = [&](double share, double reduction) {
        mainForm(102), addSbcu();
        set(900000133, share), set(900005068, reduction);
    };
    // The remark takes a share of 100 together with a reduction above 0; 1 krona is enough. 99.5
    // is not rounded up to 100 and counts as a share the user has filled in.
    runTable(&CINFO::checkPropertyTaxReductionShare,
             {
                 {"100 % with 1 kr", [&] { figures(100, 1); }, {kShare}},
                 {"99.5 %", [&] { figures(99.5, 1000); }, {}},
                 {"no reduction", [&] { figures(100, 0); }, {}},
                 {"no data form", [&] { mainForm(102); }, {}},
             });
}

TEST_F(PersonTaxRules, TheRealCalculationRunsFirstAndMarksTheReturnOnlyWhenItChangedIt)
{
    // With the services installed the rule no longer trusts the typed figures but has them worked
    // out first.
    installPersonTaxServices();
    mainWindow.taxpayer.kommunalskatt = 31.6;
    mainForm(102);
    set(102000960, 300000);

    // Without its data form nothing is calculated and no result form is made.
    mainWindow.modified = 0;
    // The missing SB form is the evidence that the calculation did not run, as it makes one when
    // it does.
    EXPECT_TRUE(remarks(&CINFO::checkPropertyTaxReductionShare).empty());
    EXPECT_EQ(list().firstInstance(form::SB), 0);
    EXPECT_EQ(mainWindow.modified, 0);

    // A stale reduction on the data form is worked out again before it is read.
    addSbcu();
    set(900000133, 100), set(900005068, 4000);
    // A share of 100 with a reduction of 4000 would give the remark if read as typed. The empty
    // result therefore shows that the reduction was worked out to 0 before the rule looked at it.
    EXPECT_TRUE(remarks(&CINFO::checkPropertyTaxReductionShare).empty());
    EXPECT_EQ(form().getFieldValue(900005068, 1), 0);
    EXPECT_NE(list().firstInstance(form::SB), 0);
    EXPECT_EQ(mainWindow.modified, 1);

    mainWindow.modified = 0;
    // SB now exists and the figures are settled, so this second calculation has nothing to alter
    // and must leave the flag down.
    EXPECT_TRUE(remarks(&CINFO::checkPropertyTaxReductionShare).empty());
    EXPECT_EQ(mainWindow.modified, 0);
}

TEST_F(PersonTaxRules, ExtraBasicDeductionAgainstTheParish)
{
    // The place names come from prepareRow and not from the parish code, so the same parish is
    // called entitled here and not entitled in the next remark.
    const Want notChosen{"Varning", "Du har inte markerat att programmet ska räkna med extra grundavdrag.",
                         "Du var 1 november året innan beskattningsåret bosatt i Kiruna, Jukkasjärvi. Denna församling "
                         "berättigar till ett extra grundavdrag. för att få en korrekt beräkning av skatten. Gå till "
                         "skatteberäkningen och tryck på knappen Inkomster/Grundavdrag och sätt kryss för \"Extra "
                         "grundavdrag (stödområde A)\".",
                         0, 0, 0, 872};
    const Want notEntitled{"Varning",
                           "Du har markerat att du ska ha extra grundavdrag trots att du var bosatt i Jukkasjärvi "
                           "församling",
                           "Jukkasjärvi församling berättigar inte till extra grundavdrag men du har ändå markerat att "
                           "du vill att programmet ska räkna med det i skatteberäkningen. Är det verkligen riktigt? för "
                           "att få en korrekt beräkning av skatten. Gå till skatteberäkningen och tryck på knappen "
                           "Inkomster/Grundavdrag och avmarkera \"Extra grundavdrag (stödområde A)\".",
                           0, 0, 0, 872};
    const Want transport{"Varning", "Du bedriver näring inom transportsektorn",
                         "Du har angett att du bedriver näring inom transportsektorn. Trots att du är bosatt inom "
                         "stödområde A är du inte berättigad till extra grundavdrag.För att få en korrekt beräkning av "
                         "skatten, gå till skatteberäkningen och tryck på knappen Inkomster/Grundavdrag och avmarkera "
                         "\"Extra grundavdrag (stödområde A)\".",
                         0, 0, 0, 872};
    // Sets the code on the taxpayer and the two choices on SBCU. The code has to be set in the row
    // itself, because prepareRow empties it.
    const auto choice = [&](const char* lkf, double chosen, double transportSector) {
        mainWindow.taxpayer.lkfKod = lkf;
        mainForm(102), addSbcu();
        set(900000168, chosen), set(900000170, transportSector);
    };
    // 173701 lies in the support area and 173704 does not. The choice is cut to a whole number, so
    // 1.7 counts as 1, chosen. The transport remark is separate from the parish one: the third row
    // gives both, the fourth just the transport one. In the last row the empty code keeps the rule
    // silent even with the transport sector marked.
    runTable(&CINFO::checkExtraGrundavdrag,
             {
                 {"support area, not chosen", [&] { choice("173701", 0, 0); }, {notChosen}},
                 {"support area, chosen", [&] { choice("173701", 1, 0); }, {}},
                 {"elsewhere, chosen, transport sector", [&] { choice("173704", 1, 1); }, {notEntitled, transport}},
                 {"chosen as 1.7 reads 1", [&] { choice("173701", 1.7, 1); }, {transport}},
                 {"no parish code", [&] { choice("", 0, 1); }, {}},
             });
}

TEST_F(PersonTaxRules, FTaxAndPreliminaryTaxOnKlAndFr)
{
    // The remark needs both fields filled in and points at the second of them, 102005927.
    runTable(&CINFO::checkFSkattAndSarskildASkatt,
             {
                 {"both", [&] { mainForm(102), set(102005926, 1), set(102005927, 1); },
                  {Want{"Varning", "Ni har fyllt i värde för både F-skatt och särskild A-skatt",
                        "Ni har fyllt i värde för både F-skatt och särskild A-skatt, men har sannolikt bara en av dem. "
                        "Kontrollera om detta stämmer",
                        102, 1, 102005927, 1}}},
                 {"F-tax alone", [&] { mainForm(102), set(102005926, 1); }, {}},
             });

    // Instance 0 and field 535000004 are fixed: the remark names them even when the row at fault
    // is another one, such as 535000056.
    const Want kl{"Varning", "På blankett KL har du angivit mer i preliminär skatt än vad inkomsten är.", "", 535, 0,
                  535000004, 1};
    // The tax field is the one right after the income field, so passing the income's number is
    // enough.
    const auto klRow = [&](int parent, int income, double a, double tax) {
        const int k = attach(535, parent);
        set(income, a, k), set(income + 1, tax, k);
    };
    // Tax has to exceed the income, so 100 against 100 passes. An income of 0 is skipped in the
    // first fourteen rows, whatever the tax, but not in the last pair, fields 535000056 and
    // 535000059. As with the small incomes, a KL under INK1 must exist before one under nothing is
    // read: the 10 and 1 in the fifth row are in order, and the remark comes from the other KL.
    runTable(&CINFO::checkKLPrelSkatt,
             {
                 {"two rows over on two KL: one remark",
                  [&] { mainForm(102), klRow(1, 535000031, 100, 200), klRow(1, 535000004, 50, 60); },
                  {kl}},
                 {"tax equal to the income", [&] { mainForm(102), klRow(1, 535000010, 100, 100); }, {}},
                 {"income 0 in the first fourteen rows", [&] { mainForm(102), klRow(1, 535000047, 0, 500); }, {}},
                 {"income 0 in the last pair", [&] { mainForm(102), klRow(1, 535000056, 0, 500); }, {kl}},
                 {"a KL under nothing is looked at once one is under INK1",
                  [&] { mainForm(102), klRow(1, 535000004, 10, 1), klRow(0, 535000059, 0, 1); },
                  {kl}},
                 {"no KL under INK1", [&] { mainForm(102), klRow(0, 535000004, 10, 100); }, {}},
             });

    // Unlike on KL, the remark carries the real instance and the income field of the row, so two
    // rows at fault give two remarks.
    const auto fr = [](int instance, int field) {
        return Want{"Varning", "Avdragen prel. skatt på ränteinkomst överstiger angiven ränta på FR sidan 1", "", 265,
                    instance, field, 1};
    };
    runTable(&CINFO::checkFRPrelSkatt,
             {
                 {"two rows over, each named",
                  [&] {
                      mainForm(102);
                      // The first FR has two rows over, the first by half a krona (100.5 against
                      // 100), and a third with income 0 that is skipped despite a tax of 20.
                      const int r = attach(265, 1);
                      set(265000071, 100, r), set(265000072, 100.5, r);
                      set(265000121, 10, r), set(265000122, 20, r);
                      set(265000076, 0, r), set(265000077, 20, r);
                      // The tax equals the income on this second FR, so it adds no remark to the
                      // two from the first.
                      const int second = attach(265, 1);
                      set(265000096, 10, second), set(265000097, 10, second);
                  },
                  {fr(1, 265000071), fr(1, 265000121)}},
             });
}

} // namespace
