/*
 * Checks the CINFO rules that judge where attachments hang in a return. Each table row builds a
 * small tree of forms in a lambda and lists the remarks that the rule given to runTable should
 * file for it. Parents are named by attachment number, with 0 for none, while fields and remark
 * targets go by instance, so attachmentOf() converts between the two whenever a form is hung below
 * another attachment. Rows without expected remarks are counterparts that differ from a remarked
 * row in a detail or two, which shows what sets the rule off.
 */
#include "LaterFormsFixture.h"

#include <string>

using namespace checktest;

namespace {

class LinkRules : public LaterFormsFixture {
protected:
    // Keeps the setting at 0 as the starting point; the row that needs it on sets it in its own
    // build step.
    void prepareRow() override { settings->setInt("alternativ\\lankaEjBSAtillK4", 0); }
};

Want unlinked(int formNo, int instance, const char* label)
{
    // The order is kind, message, advice, form, instance, field, command. An unlinked form is a
    // matter for the whole form, so the field is 0 and the advice empty.
    return {"Varning", std::string("Blankett ") + label + " är okopplad", "", formNo, instance, 0, 1};
}

TEST_F(LinkRules, UnlinkedFormsOfTheFirstSeries)
{
    // The K4 under INK1 is fine and only the second, loose one is remarked, with its instance in
    // the label.
    runTable(&CINFO::checkAttachmentLinks,
             {
                 {"BAT under nothing, and a second K4 under nothing",
                  [&] { mainForm(102), attach(272, 0), attach(225, 1), attach(225, 0); },
                  {unlinked(272, 1, "BAT-1"), unlinked(225, 2, "Nr2-K4-1")}},
                 {"BAT and BSA under nothing with the setting", [&] {
                      // Turned on, the setting silences the loose BAT as well as the BSA, although
                      // the same BAT is remarked in the first row.
                      settings->setInt("alternativ\\lankaEjBSAtillK4", 1);
                      mainForm(102), attach(272, 0), attach(270, 0);
                  },
                  {}},
                 {"BPFAB, an always-allowed BPN and a second main form never count",
                  [&] { mainForm(102), attach(830, 0), attach(650, 0), attach(135, 0); },
                  {}},
             });
}

TEST_F(LinkRules, FrPropertyValuesK10K12K4AAndBar)
{
    const Want property{"Varning", "Fastighetsvärden finns på FR-1, men inte på 1-1",
                        "Du har angivit att du har fastighet enligt blankett FR. Dock finns inget underlag för "
                        "fastighet på 1 sid 1. Tryck på höger musknapp på fältet dit du vill föra ditt underlag. ",
                        102, 1, 102000080, 1};
    // Puts 900000 on an FR under INK1, with the year text and INK1's own basis as the variables.
    // The remark needs an INK1 basis of 0 and a year that is not passed over: "1999" and an empty
    // text give it, "2001" does not.
    const auto fr = [&](const char* year, double onInk1) {
        mainForm(102), set(102000083, onInk1);
        const int r = attach(265, 1);
        set(265000014, 900000, r), text(265000046, year, r);
    };
    runTable(&CINFO::checkAttachmentLinks,
             {
                 {"FR values, none on INK1, 1999", [&] { fr("1999", 0); }, {property}},
                 {"an empty year text", [&] { fr("", 0); }, {property}},
                 {"2001 is passed over", [&] { fr("2001", 0); }, {}},
                 {"INK1 holds a basis", [&] { fr("1999", 5); }, {}},
             });

    // Instance 2 is the K10 under INK1; the one under K4 has sales too but is correctly placed.
    const Want k10{"Varning", "Kontrollera hur K10 kopplats, kan vara felaktigt då aktier sålts.",
                   "Eftersom aktier har sålts måste K10 kopplas till K4 eller K1 för att deklarationen ska bli korrekt.",
                   205, 2, 205010001, 1};
    const Want k12{"Varning", "Kontrollera hur K12 kopplats, kan vara felaktigt då aktier sålts.",
                   "Eftersom aktier har sålts måste K12 kopplas till K1 eller K4 för att deklarationen ska bli korrekt.",
                   206, 1, 206000020, 1};
    const Want k4a{"Varning", "Överföring från K4A är redovisad på K4 sid 2 men ingen K4A är kopplad till K4", "", 225,
                   1, 225005204, 1};
    const Want bar{"Varning", "Kontrollera hur BAR kopplats, kan vara felaktigt då fållan ska tillämpas.",
                   "Då räntebärande papper har sålts som ska ingå i fållan, måste BAR kopplas till BAA för att "
                   "deklarationen ska bli rätt",
                   546, 3, 546000014, 1};
    runTable(&CINFO::checkAttachmentLinks,
             {
                 {"two K10 with sales: the first under K4, the second under INK1",
                  [&] {
                      mainForm(102);
                      // The first K4 is instance 1 but attachment 2, as INK1 holds number 1.
                      // Passing the instance as parent would hang the K10 under INK1 and remark it
                      // as well.
                      const int k4 = attachmentOf(225, attach(225, 1));
                      set(205010013, 10, attach(205, k4));
                      set(205010042, 10, attach(205, 1));
                      set(206000039, 5, attach(206, 1));
                  },
                  {k10, k12}},
                 {"K4 transfer with the K4A under another K4",
                  [&] {
                      mainForm(102);
                      set(225005206, 1, attach(225, 1));
                      // The K4A exists but under the second K4, so the first, which holds the
                      // transfer, is still remarked: a K4A elsewhere in the return does not count.
                      // The remark points at 225005204 even though the amount is in 225005206.
                      const int second = attachmentOf(225, attach(225, 1));
                      attach(215, second);
                  },
                  {k4a}},
                 {"K4 transfer with its K4A",
                  [&] {
                      mainForm(102);
                      // Same transfer remark, now avoided because the K4A hangs under the very K4
                      // that holds the amount.
                      const int k4 = attachmentOf(225, attach(225, 1));
                      set(225005204, 1, 1);
                      attach(215, k4);
                  },
                  {}},
                 {"three BAR marked: two under their BAA, the third under INK1",
                  [&] {
                      mainForm(102);
                      // Each round makes a new BAA and hangs a marked BAR under it, giving BAR
                      // instances 1 and 2; the one under INK1 becomes 3, the instance expected in
                      // the remark.
                      for (int n = 0; n < 2; ++n)
                          text(546000005, "X", attach(546, attachmentOf(545, attach(545, 1))));
                      text(546000005, "X", attach(546, 1));
                  },
                  {bar}},
             });
}

TEST_F(LinkRules, Fn6N3BAndFrBesideBufs)
{
    runTable(&CINFO::checkFN6Link,
             {
                 {"FN6 under N6 beside BN6",
                  [&] {
                      // Attachment numbers run in order of creation: INK1 1, N6 2, BN6 3, then the
                      // FN6 under BN6 4 and the one under N6 5. Hence the text says 5 while the
                      // target is instance 2.
                      mainForm(102);
                      const int n6 = attachmentOf(185, attach(185, 1));
                      const int bn6 = attachmentOf(585, attach(585, n6));
                      attach(590, bn6);
                      attach(590, n6);
                  },
                  {Want{"Varning", "FN6 (Bilaga: 5) ligger direkt kopplad till N6.",
                        "Eftersom BN6 finns skapad, koppla FN6 till BN6.", 590, 2, 0, 1}}},
                 {"no BN6", [&] { mainForm(102), attach(590, attachmentOf(185, attach(185, 1))); }, {}},
             });
    // N3B directly under INK4 is remarked only while a 4C exists to hang it under. Created after
    // INK4 and the 4C, it has number 3 in the text.
    runTable(&CINFO::checkN3BLink,
             {
                 {"N3B under INK4 beside a 4C",
                  [&] { mainForm(140), attach(138, 1), attach(197, 1); },
                  {Want{"Varning", "N3B (Bilaga: 3  ligger direkt kopplad till INK4.",
                        "Eftersom 4C finns skapad, koppla N3B till 4C.", 197, 1, 0, 1}}},
                 {"N3B under the 4C", [&] { mainForm(140), attach(197, attachmentOf(138, attach(138, 1))); }, {}},
                 {"no 4C", [&] { mainForm(140), attach(197, 1); }, {}},
             });
    const Want both{"Varning", "Både FR och BUFS är kopplad till fastighetsunderlaget på 1",
                    "Du har både en FR och BUFS kopplad till 1 sid 2. Programmet hämtar fastighetsvärden från BUFS",
                    560, 2, 560000004, 1};
    // With several FR the last one decides: a cross in 265000919 on the second gives the remark,
    // the same cross on the first alone does not. Of the two BUFS the last is the target, instance
    // 2.
    runTable(&CINFO::checkFRAndBUFS,
             {
                 {"the last FR sends its values; the last BUFS is named",
                  [&] { mainForm(102), attach(560, 1), attach(560, 1), attach(265, 1), text(265000919, "X", attach(265, 1)); },
                  {both}},
                 {"only the first FR sends", [&] {
                      mainForm(102), attach(560, 1), attach(560, 1);
                      text(265000919, "X", attach(265, 1));
                      attach(265, 1);
                  },
                  {}},
                 {"no BUFS", [&] { mainForm(102), text(265000919, "X", attach(265, 1)); }, {}},
             });
}

} // namespace
