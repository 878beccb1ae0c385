/*
 * Tests the rules that look beyond the return itself: a share import, the SRU choice in the
 * taxpayer's basic data, the saved returns of a spouse or family member, and an imported Rimforsen
 * file. Each table row builds its forms in the fixture's document and lists the remarks that the
 * CINFO check must give, in order. The linked files that have to exist are really written to the
 * test's data folder before the table that names them, since the rules read them from disk.
 */
#include "RulesFixture.h"

#include "kit/win/Files.h"
#include "kit/win/Paths.h"

#include <fstream>
#include <string>

using namespace checktest;

namespace {

class LinkedReturnRules : public RulesFixture {
protected:
    // Rows raise these flags and do not lower them again. The row "not to be filed through SRU"
    // expects no remark right after a row that left both at 1, so it depends on this reset.
    void prepareRow() override { mainWindow.taxpayer.lamnasViaSru = 0, mainWindow.taxpayer.exportViaSru = 0; }

    // A return saved by the program at the path: version 20074 or another, with or without its tax
    // calculation's data form.
    RWCString savedReturn(const std::string& name, std::int32_t version, bool withCalculation)
    {
        const RWCString path = dataPath(name);
        // Built in a document of its own, so form 102 here does not land among the forms of the
        // return under test.
        returntest::Document other;
        other.program = CPublicPart("veltoran", version, 18);
        other.part.setPersonalNo("650101-1234");
        other.list.addForm(102, 1, 1, 0, 1, 0);
        if (withCalculation)
            other.list.addForm(form::SBCU, 1, 0, 0, 3, 0);
        // A failed save is reported, yet the path is still returned. Rows that expect a remark
        // would then fail too, since the rule passes over a missing file.
        EXPECT_EQ(other.saveAs(path), 1);
        // The rule opens the file by its path later, so this engine lets go of it first.
        other.engine->closeCurrentFile();
        return path;
    }
};

// Beside the file name, the tail varies with where the path stood: one space for FAM's field
// 310000006, nothing for INK1 or for FAM's field 310000024. The space is part of the expected
// text.
Want otherVersion(const std::string& file, const char* tail)
{
    return {"Fel", "Den sambeskattade deklarationen är inte sparad i samma version och värden överförs därför inte",
            "Öppna och spara om din sambos deklaration (" + file +
                ") till denna programversion av Veltoran för att värden ska komma in korrekt." + tail,
            0, 0, 0, 692};
}

// The opening must end with the bracket that is closed after the file name. It speaks of "din
// sambos deklaration" for INK1 and FAM's field 310000006, and of "den sambeskattade deklarationen"
// for 310000012.
Want noCalculation(const char* opening, const std::string& file)
{
    return {"Varning",
            "Den sambeskattade deklarationen har ingen skatteberäkning skapad och värden överförs därför inte",
            std::string(opening) + file + ") så kommer värden in korrekt. ", 0, 0, 0, 692};
}

TEST_F(LinkedReturnRules, ShareImportRemarksAndTheSruChoice)
{
    // The form's presence is enough for the remark: the row fills in none of its fields.
    runTable(&CINFO::checkShareImport,
             {
                 {"CHKAKTIE present", [&] { mainForm(102), attach(805, 0); },
                  {Want{"Varning", "Din aktieimport har gett upphov till anmärkning i blankett CHKAKTIE",
                        "Importen från aktiedepån avser endast köp, försäljning och splitar. Om någon av dina "
                        "importerade aktieslag har varit föremål för någon annan typ av aktiehändelse (t.ex. ny- eller "
                        "fondemission) kan du behöva justera anskaffningsvärdet på K4a/Bat. Läs mer om detta i "
                        "blankett CHKAKTIE",
                        805, 1, 805000001, 1}}},
                 {"none", [&] { mainForm(102); }, {}},
             });

    const Want notExportable{"Varning", "Denna deklaration kan inte exporteras via SRU/ELDA",
                             "Ni har i basuppgifterna markerat att deklarationen ska exporteras via SRU/ELDA men "
                             "deklarationen är inte godkänd för export. För att deklarationen ska vara godkänd måste "
                             "den innehålla någon av blanketterna INK1, INK2, INK3, INK4, N1, N1A, N2, RN2, N2A, RN2A, "
                             "N3A, N3B, N4, N6, K10, 2004b eller 4C. Gå till basuppgifter och bocka av alternativet "
                             "exporteras via SRU.",
                             0, 0, 0, 698};
    // The remark needs three things at once: filing through SRU chosen, export not approved, and a
    // form of the first series. The last row has the first row's flags but only SBCU, and gives
    // nothing.
    runTable(&CINFO::checkSruExportable,
             {
                 {"to be filed through SRU, not exportable",
                  [&] { mainWindow.taxpayer.lamnasViaSru = 1, mainForm(102); },
                  {notExportable}},
                 {"exportable", [&] { mainWindow.taxpayer.lamnasViaSru = 1, mainWindow.taxpayer.exportViaSru = 1, mainForm(102); }, {}},
                 {"not to be filed through SRU", [&] { mainForm(102); }, {}},
                 {"no form of the first series",
                  [&] { mainWindow.taxpayer.lamnasViaSru = 1, list().addForm(form::SBCU, 1, 0, 0, 3, 0); },
                  {}},
             });
}

TEST_F(LinkedReturnRules, SpouseAndFamilyReturns)
{
    // The first two files each differ from the good one in a single respect: version 20073 with a
    // calculation, or version 20074 without one. A remark can then be traced to one cause.
    const RWCString old = savedReturn("gammal.dk7", 20073, true);
    const RWCString bare = savedReturn("utan skatt.dk7", 20074, false);
    const RWCString fine = savedReturn("klar.dk7", 20074, true);
    // Calls mainForm itself, so INK1's own fields are set after it. An empty list still attaches a
    // FAM, which the row with empty paths relies on.
    const auto fam = [&](std::initializer_list<std::pair<int, RWCString>> paths) {
        mainForm(102);
        const int f = attach(310, 1);
        for (const auto& [field, path] : paths)
            text(field, path, f);
    };
    // The fields hold full paths, while the remarks name just the file. Remarks follow the order
    // of the FAM fields, whichever kind each one is, and the good return in 310000015 adds none.
    runTable(&CINFO::checkSpouseReturn,
             {
                 {"INK1: an older version gives only the version remark",
                  [&] { mainForm(102), text(102000943, old); },
                  {otherVersion("gammal.dk7", "")}},
                 {"INK1: no calculation, named without its folder",
                  [&] { mainForm(102), text(102000943, bare); },
                  {noCalculation("Skapa en skatteberäkning i din sambos deklaration (", "utan skatt.dk7")}},
                 {"INK1: a return that is fine", [&] { mainForm(102), text(102000943, fine); }, {}},
                 {"INK1: a missing file is passed over", [&] { mainForm(102), text(102000943, dataPath("saknas.dk7")); },
                  {}},
                 {"INK1: a folder is never followed",
                  [&] { mainForm(102), text(102000943, kit::testing::TempEnvironment::text(env().dataFolder())); },
                  {}},
                 {"FAM with empty paths: INK1's path is not looked at",
                  [&] { fam({}), text(102000943, old); },
                  {}},
                 {"FAM: the spouse's row and a member's row",
                  [&] { fam({{310000006, old}, {310000012, bare}, {310000015, fine}}); },
                  {otherVersion("gammal.dk7", " "),
                   noCalculation("Skapa en skatteberäkning i den sambeskattade deklarationen (", "utan skatt.dk7")}},
                 {"FAM: the spouse's row without a calculation, a member of another version",
                  [&] { fam({{310000006, bare}, {310000024, old}}); },
                  {noCalculation("Skapa en skatteberäkning i din sambos deklaration (", "utan skatt.dk7"),
                   otherVersion("gammal.dk7", "")}},
             });
}

TEST_F(LinkedReturnRules, RimforsenFileTime)
{
    const RWCString path = dataPath("depa.txt");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its modification time is read below.
    std::ofstream(env().dataFolder() / "depa.txt") << "x";
    const std::string time = std::to_string(kit::modificationTime(path));
    // Field 225000911 takes the path and 225000913 the time kept at import, as text. The rule
    // holds that text against the file's present time.
    const auto k4 = [&](const RWCString& file, const std::string& stored) {
        mainForm(102);
        const int k = attach(225, 1);
        text(225000911, file, k), text(225000913, stored.c_str(), k);
    };
    // Unlike the remarks on linked returns, this one shows the path as displayPath gives it, not
    // the bare file name.
    const auto changed = [](const RWCString& file) {
        return Want{"Varning", "Importerade värden från Rimforsen är inte aktuella",
                    "Den Rimforsenfil ni valt att importera ifrån (" + std::string(kit::displayPath(file).data()) +
                        ") har ändrats. Uppdatera importen genom att klicka på knappen 'Importera från Rimforsen' på "
                        "blankett K4 för att få in aktuella värden ",
                    225, 1, 225000914, 1};
    };
    // A missing file counts as time 0, so a stored "0" agrees with it and a real time does not. An
    // empty path ends the rule before that comparison, or "123" against 0 would give a remark.
    runTable(&CINFO::checkRimforsenImport,
             {
                 {"the time stored at import", [&] { k4(path, time); }, {}},
                 {"another time", [&] { k4(path, time + "1"); }, {changed(path)}},
                 {"a missing file reads 0", [&] { k4(dataPath("borta.txt"), "0"); }, {}},
                 {"a missing file against a stored time", [&] { k4(dataPath("borta.txt"), time); },
                  {changed(dataPath("borta.txt"))}},
                 {"an empty path", [&] { k4(RWCString(), "123"); }, {}},
             });
}

} // namespace
