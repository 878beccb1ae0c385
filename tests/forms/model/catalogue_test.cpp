/*
 * Checks the form catalogue, the tables and rules that turn form numbers into codes, titles,
 * series and permissions. The code and command tables are walked entry by entry against their
 * lookup functions, and the rule functions are pinned by chosen numbers, often neighbours that
 * fall on different sides of a rule. Several functions take either a form number or a page number,
 * which is the form number times 1000 plus a page part. Apart from one test that needs control
 * files on disk, the tests are plain calls without shared state.
 */
#include "forms/model/Catalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

TEST(Catalogue, CodeTableRoundTripsAndIsUnique)
{
    const forms::FormCode* table = forms::formCodeTable();
    ASSERT_EQ(forms::formCodeCount(), 184u);
    // For these seven numbers the lookup works one way only: the number gives its code, but the
    // code gives 0 instead of the number.
    const std::set<int> notRecognised = {947, 948, 956, 957, 985, 990, 995};
    std::set<std::string> codes;
    for (std::size_t i = 0; i < forms::formCodeCount(); ++i) {
        const int n = table[i].formNo;
        SCOPED_TRACE(n);
        // Strictly ascending order also rules out two entries with the same number.
        if (i > 0) {
            EXPECT_LT(table[i - 1].formNo, n) << "table must ascend for the lookup";
        }
        EXPECT_TRUE(codes.insert(table[i].code).second) << "duplicate code " << table[i].code;
        EXPECT_STREQ(_formNoToString(&n), table[i].code);
        EXPECT_EQ(formNoToCode(n), table[i].code);
        EXPECT_EQ(stringToFormNo(RWCString(table[i].code)), notRecognised.count(n) ? 0 : n);
    }
    // Every number outside the table has the empty code.
    int listed = 0;
    // Tries 1006 numbers. The count of 184 equals the table size, so no number in this range has a
    // code without being in the table.
    for (int n = -5; n <= 1000; ++n)
        listed += std::strlen(_formNoToString(&n)) > 0;
    EXPECT_EQ(listed, 184);
}

TEST(Catalogue, CodeEdgeCases)
{
    for (int n : {0, -1, 999})
        EXPECT_STREQ(_formNoToString(&n), "");
    // A null pointer gives the empty string, as an unknown number does.
    EXPECT_STREQ(_formNoToString(nullptr), "");
    int bolvarn = 390;
    EXPECT_STREQ(_formNoToString(&bolvarn), "BOLVARN");
    EXPECT_EQ(stringToFormNo("K4"), 225);
    // Codes are matched with case, so "k4" does not find form 225.
    EXPECT_EQ(stringToFormNo("k4"), 0);
    EXPECT_EQ(stringToFormNo("OVERSIKT"), 0);
    EXPECT_EQ(stringToFormNo(""), 0);
}

TEST(Catalogue, EveryCommandOpensACatalogueForm)
{
    EXPECT_EQ(commandFormCount(), 97u);
    std::set<int> ids;
    for (std::size_t i = 0; i < commandFormCount(); ++i) {
        const CommandForm& c = commandFormTable()[i];
        // A repeated command id would leave one of its entries out of reach, since commandToFormNo
        // gets nothing but the id.
        EXPECT_TRUE(ids.insert(c.commandId).second) << c.commandId;
        EXPECT_FALSE(formNoToCode(c.formNo).isNull()) << c.commandId;
        EXPECT_EQ(commandToFormNo(c.commandId), c.formNo);
    }
    EXPECT_EQ(commandToFormNo(758), 225);
    EXPECT_EQ(commandToFormNo(753), 0); // 4C has a menu item but no table entry
    EXPECT_EQ(commandToFormNo(0), 0);
}

TEST(Catalogue, TitlesAndDeclarationKinds)
{
    EXPECT_EQ(formNoToTitle(125), "Användarinformation");
    // A page number is brought back to its form: 125000 / 1000 = 125, and 312005 below gives 312
    // in the same way.
    EXPECT_EQ(formNoToTitle(125000), "Användarinformation");
    EXPECT_EQ(formNoToTitle(102), "");
    // 4 is a series number here, not a form, and gives the name that form 390 has in series 4
    // below.
    EXPECT_EQ(formNoToTitle(4), "Övriga");
    EXPECT_EQ(formNoToTitle(312005), "Begränsningsregeln");
    EXPECT_EQ(formNoToTitle(770000), "Sammanställning Inkomstdeklaration 2004 (INK3)");
    EXPECT_EQ(formNoToTitle(946000), "Skatteanalys");

    // The second argument is the series. The text is empty when the form does not belong to that
    // series as a main form, so 102 has a text in series 1 and none in series 4.
    EXPECT_EQ(formNoToDeklarationstyp(102, 1), "Allmän självdeklaration");
    EXPECT_EQ(formNoToDeklarationstyp(190, 1), "Stiftelsedeklaration");
    EXPECT_EQ(formNoToDeklarationstyp(390, 1), "");
    EXPECT_EQ(formNoToDeklarationstyp(390, 4), "Övriga");
    EXPECT_EQ(formNoToDeklarationstyp(102, 4), "");
    EXPECT_EQ(isSeriesMainForm(140, 1), 1);
    EXPECT_EQ(isSeriesMainForm(390, 4), 1);
    EXPECT_EQ(isSeriesMainForm(390, 1), 0);
    EXPECT_EQ(isSeriesMainForm(102, 4), 0);
}

TEST(Catalogue, SeriesAndInstanceRules)
{
    struct Case { int mode, form, series; };
    // The mode can change the series of one and the same form: 930 is in series 3 in mode 1 and in
    // series 1 in mode 2.
    for (const Case& c : {Case{1, 930, 3}, Case{2, 930, 1}, Case{1, 945, 1}, Case{1, 947, 11},
                          Case{1, 948, 11}, Case{1, 390, 4}, Case{1, 416, 4}, Case{1, 419, 1},
                          Case{1, 103, 3}, Case{1, 294, 1}, Case{1, 982, 1}, Case{1, 985, 3}}) {
        EXPECT_EQ(formNoToSeries(c.mode, c.form), c.series) << c.mode << " " << c.form;
    }
    EXPECT_EQ(allowsSeveralInstances(102), 0);
    EXPECT_EQ(allowsSeveralInstances(661), 0);
    EXPECT_EQ(allowsSeveralInstances(225), 0);
    EXPECT_EQ(allowsSeveralInstances(215), 1);
    EXPECT_EQ(allowsSeveralInstances(945), 1);
    EXPECT_EQ(allowsSeveralInstances(413), 1);

    // The first argument is the form asked about, the second the main form it would go with. Form
    // 210 is refused with 102 and allowed with 135.
    EXPECT_EQ(isFormAlwaysAllowed(210, 102), 0);
    EXPECT_EQ(isFormAlwaysAllowed(210, 135), 1);
    EXPECT_EQ(isFormAlwaysAllowed(830, 135), 1);
    EXPECT_EQ(isFormAlwaysAllowed(160, 102), 0);
    EXPECT_EQ(isFormAlwaysAllowed(352, 102), 1);
}

TEST(Catalogue, TabsAndPrintablePages)
{
    EXPECT_EQ(hasNavigationTab(3), 0);
    EXPECT_EQ(hasNavigationTab(4), 1);
    // Tab and printing are separate questions: 930000 has a tab but is not printed, 931000 is the
    // reverse.
    EXPECT_EQ(hasNavigationTab(930000), 1);
    EXPECT_EQ(hasNavigationTab(931000), 0);
    EXPECT_EQ(hasNavigationTab(103000), 1); // still a series number: not one without a tab
    EXPECT_EQ(isPrintableFormPage(930000), 0);
    EXPECT_EQ(isPrintableFormPage(931000), 1);

    const auto dir = std::filesystem::temp_directory_path() / ("vt_catalogue_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Each temporary stream below closes at its semicolon, so the files are complete before the
    // checks read them.
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "160000.ctl"); }
    { std::ofstream(dir / "160005.ctl") << "x"; }
    { std::ofstream(dir / "390000.ctl") << "x"; }
    const RWCString folder(dir.string());
    // An existing but empty control file means not printable, while a missing one does not stop
    // printing. 390000 has contents and is still refused, so the rule for the form comes before
    // the file.
    EXPECT_EQ(isPrintablePageWithControls(160000, folder), 0); // empty: no printable fields
    EXPECT_EQ(isPrintablePageWithControls(160005, folder), 1);
    EXPECT_EQ(isPrintablePageWithControls(160010, folder), 1); // missing
    EXPECT_EQ(isPrintablePageWithControls(390000, folder), 0); // never printed
    std::filesystem::remove_all(dir);
}

TEST(Catalogue, PrintSelection)
{
    struct Case { int flag, form, in; };
    // The flag is a print selection and the form is tested against it: 160 is in 1, 1024 and 2048
    // but not in 4 or 512.
    for (const Case& c : {Case{1024, 136, 1}, Case{1024, 410, 0}, Case{64, 102, 1}, Case{16, 102, 0},
                          Case{1, 102, 0}, Case{1, 160, 1}, Case{512, 265, 1}, Case{512, 160, 0},
                          Case{1024, 160, 1}, Case{1024, 265, 0}, Case{2048, 160, 1}, Case{2048, 136, 0},
                          Case{2048, 351, 0}, Case{8192, 103, 1}, Case{8192, 102, 0}, Case{4, 160, 0},
                          Case{128, 930, 1}, Case{0x8000, 945, 0}}) {
        EXPECT_EQ(isFormInPrintSelection(c.flag, c.form), c.in) << c.flag << " " << c.form;
    }
}

} // namespace
