/*
 * Exercises CBAS_1, the page that fills in a return's basic data from the taxpayer record and a
 * municipal rate table and then answers single edits. Every test starts from a fresh return with
 * form 294 and one known taxpayer. It either runs recalc() for the whole page, or stores a value
 * first and then reports it with fieldChanged. Results, greying and message boxes are read back
 * from the shared ReturnData, so page objects can come and go between steps.
 */
#include "returnforms/main/BAS.h"

#include "returnforms/testing/ReturnData.h"
#include "forms/model/BasicData.h"

#include <gtest/gtest.h>

namespace {

using namespace basfield;

class BasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        r.list().addForm(294, 1, 0, 0, 4, 0);
        auto& tp = r.mainWindow.taxpayer;
        tp.personalNo = "640823-3234";
        tp.namn = "Anna Exempel";
        tp.kommun = "EXEMPELKOMMUN";
        tp.forsamling = "NORRA";
        tp.lkfKod = "990102";
        tp.telefonBostad = "08-123";
        tp.civilstand = 0;
    }
    void recalc()
    {
        // A new page object for each run: whatever survives from one recalculation to the next has
        // to be in the return itself.
        CBAS_1 page(&r.list(), 294000, 1);
        page.recalculateQuiet();
    }
    returntest::ReturnData r;
};

TEST_F(BasTest, NewPageIsFilledFromTheTaxpayerAndTheTable)
{
    r.text(TelefonBostad, "070-999"); // typed: never overwritten
    recalc();
    EXPECT_EQ(r.form().getSeries(294, 1), 2);
    EXPECT_EQ(r.str(PersonOrgNr), "640823-3234");
    EXPECT_EQ(r.str(TelefonBostad), "070-999");
    EXPECT_EQ(r.str(Civilstand), "Ensamstående (barn till ensamstående)");
    EXPECT_EQ(r.str(Deklarationstyp), "Allmän självdeklaration");
    // "NORRA" finds the parish by its first letters; the church box is empty: municipal + burial.
    EXPECT_EQ(r.str(Forsamling), "NORRA EXEMPELFÖRS");
    EXPECT_DOUBLE_EQ(r.get(Kommunalskatt), 31.55);
    EXPECT_DOUBLE_EQ(r.get(Kyrkoavgift), 0);
    EXPECT_DOUBLE_EQ(r.get(Begravningsavgift), 0.25);
    EXPECT_DOUBLE_EQ(r.get(SummaSkattesats), 31.80);
    EXPECT_EQ(r.enabledState(SummaSkattesats), 0);
    EXPECT_TRUE(r.mainWindow.boxes.empty());
}

TEST_F(BasTest, RatesByChurchMembershipAndEstate)
{
    struct Case {
        const char* status;
        bool church;
        double kyrka, begravning, total;
    };
    // A church member pays 31.55 + 1.25 + 0.25 = 33.05, a non-member only the first and last. An
    // estate pays neither fee, even with the church box ticked, and this holds for all three
    // estate texts.
    const Case cases[] = {
        {"Ensamstående (barn till ensamstående)", true, 1.25, 0.25, 33.05},
        {"Ensamstående (barn till ensamstående)", false, 0, 0.25, 31.80},
        {"Dödsbo", true, 0, 0, 31.55},
        {"Dödsbo 2003 eller tidigare", false, 0, 0, 31.55},
        {"Dödsbo 2002 eller tidigare", true, 0, 0, 31.55},
    };
    CBAS_1 page(&r.list(), 294000, 1);
    for (const Case& c : cases) {
        r.text(Kommun, "EXEMPELKOMMUN");
        r.text(Forsamling, "NORRA EXEMPELFÖRS");
        r.text(Civilstand, c.status);
        r.text(Kyrkomedlem, c.church ? "X" : "");
        // Only the church box is reported as changed, so this one reaction must take the status
        // and the parish into account too.
        page.fieldChanged(Kyrkomedlem);
        EXPECT_DOUBLE_EQ(r.get(Kyrkoavgift), c.kyrka) << c.status << c.church;
        EXPECT_DOUBLE_EQ(r.get(Begravningsavgift), c.begravning) << c.status << c.church;
        EXPECT_NEAR(r.get(SummaSkattesats), c.total, 1e-9) << c.status << c.church;
    }
}

// The rates follow the municipality and the parish as each is left, not only at the next
// recalculation; own rates stay as typed.
TEST_F(BasTest, RatesFollowMunicipalityAndParishAsTheyAreLeft)
{
    recalc();
    CBAS_1 page(&r.list(), 294000, 1);
    r.text(Kyrkomedlem, "X");
    r.text(Kommun, "PROVSTAD");
    page.fieldChanged(Kommun);
    EXPECT_EQ(r.str(Forsamling), "PROVSTADS FÖRSAMLING"); // the municipality's first parish
    EXPECT_DOUBLE_EQ(r.get(Kommunalskatt), 32.10);
    EXPECT_NEAR(r.get(SummaSkattesats), 33.70, 1e-9);
    // A parish name without its ending is enough: leaving the field completes it and sets the
    // matching code.
    r.text(Forsamling, "ÅSTRANDS");
    page.fieldChanged(Forsamling);
    EXPECT_EQ(r.str(Forsamling), "ÅSTRANDS FÖRSAMLING");
    EXPECT_EQ(r.str(LkfKod), "990202");
    EXPECT_DOUBLE_EQ(r.get(Kyrkoavgift), 1.40);
    EXPECT_NEAR(r.get(SummaSkattesats), 33.80, 1e-9);

    r.text(EgnaSkattesatser, "X");
    page.fieldChanged(EgnaSkattesatser);
    // Typed after the box was reported; from then on a new municipality changes the name but not
    // this rate.
    r.set(Kommunalskatt, 29.0);
    r.text(Kommun, "TESTVIKEN");
    page.fieldChanged(Kommun);
    EXPECT_DOUBLE_EQ(r.get(Kommunalskatt), 29.0);
    EXPECT_EQ(r.str(Kommun), "TESTVIKEN");
}

// An unknown fiscal year (the taxpayer part's bare "-") shows as an empty field, also in a return
// saved with the dash, so that a whole period typed into it fits; a known one is filled in.
TEST_F(BasTest, UnknownFiscalYearIsEmpty)
{
    r.mainWindow.taxpayer.rakenskapsar = "-";
    recalc();
    EXPECT_EQ(r.str(Rakenskapsar), "");
    // The field now holds the dash itself, as a saved return would, so the recalculation must
    // clear the stored text and not just skip the copying.
    r.text(Rakenskapsar, "-");
    recalc();
    EXPECT_EQ(r.str(Rakenskapsar), "");
    r.mainWindow.taxpayer.rakenskapsar = "20060101-20061231";
    recalc();
    EXPECT_EQ(r.str(Rakenskapsar), "20060101-20061231");
}

TEST_F(BasTest, OwnRatesAreKeptButAChosenRowStillApplies)
{
    recalc();
    r.text(EgnaSkattesatser, "X");
    r.set(Kommunalskatt, 29.0);
    CBAS_1 page(&r.list(), 294000, 1);
    page.fieldChanged(EgnaSkattesatser);
    // This run uses a page object of its own, so the choice of own rates is read from the return,
    // not remembered by the page above.
    recalc();
    EXPECT_DOUBLE_EQ(r.get(Kommunalskatt), 29.0);
    EXPECT_EQ(r.enabledState(Kommunalskatt), 1);

    // Plays the table dialog: it writes the row's fixed-width columns, rates as text with a
    // decimal comma, and returns true for a row chosen.
    vtFormServices().chooseFromTaxTable = [](KommunRecord& row) {
        row.setField(KommunRecord::kommunOffset, KommunRecord::kommunWidth, "PROVSTAD");
        row.setField(KommunRecord::forsamlingOffset, KommunRecord::forsamlingWidth, "PROVSTADS FÖRSAMLING");
        row.setField(KommunRecord::taxOffset, KommunRecord::taxWidth, "32,10");
        row.setField(KommunRecord::btaxOffset, KommunRecord::btaxWidth, "0,30");
        row.setField(KommunRecord::kodOffset, KommunRecord::kodWidth, "990201");
        return true;
    };
    page.fieldChanged(ValjSkattetabell);
    EXPECT_EQ(r.str(Kommun), "PROVSTAD");
    EXPECT_EQ(r.str(LkfKod), "990201");
    // 32.10 + 0.30 from the chosen row: an explicit choice replaces the typed 29.0 although the
    // box for own rates is still ticked.
    EXPECT_DOUBLE_EQ(r.get(SummaSkattesats), 32.40);
}

TEST_F(BasTest, UnknownMunicipalityKeepsTheRates)
{
    r.mainWindow.taxpayer.kommun = "OKÄNDA";
    r.set(Kommunalskatt, 30.0);
    recalc();
    EXPECT_DOUBLE_EQ(r.get(Kommunalskatt), 30.0);
}

TEST_F(BasTest, TypedNumbers)
{
    recalc();
    CBAS_1 page(&r.list(), 294000, 1);
    struct Case {
        const char* typed;
        const char* stored;
        const char* kind;
    };
    // Ten bare digits get a hyphen before the last four, and the leading digits decide the kind of
    // return.
    const Case cases[] = {
        {"6408233234", "640823-3234", "Allmän självdeklaration"},
        {"5560000001", "556000-0001", "Bolagsdeklaration"},
        {"8020000009", "802000-0009", "Stiftelsedeklaration"},
        {"9169000008", "916900-0008", "Handelsbolagsdeklaration"},
    };
    for (const Case& c : cases) {
        r.text(PersonOrgNr, c.typed);
        page.fieldChanged(PersonOrgNr);
        EXPECT_EQ(r.str(PersonOrgNr), c.stored) << c.typed;
        EXPECT_EQ(r.str(Deklarationstyp), c.kind) << c.typed;
    }
    recalc(); // the main form decides again
    EXPECT_EQ(r.str(Deklarationstyp), "Allmän självdeklaration");

    r.text(Kyrkomedlem, "X");
    // Day 83 is 23 + 60. Such a number gives code 019900 and a flat 25.0: no church or burial fee
    // is added, and the church box is cleared.
    r.text(PersonOrgNr, "6408833231"); // co-ordination number
    page.fieldChanged(PersonOrgNr);
    EXPECT_EQ(r.str(LkfKod), "019900");
    EXPECT_EQ(r.str(Kommun), "GD");
    EXPECT_DOUBLE_EQ(r.get(Kommunalskatt), 25.0);
    EXPECT_DOUBLE_EQ(r.get(SummaSkattesats), 25.0);
    EXPECT_EQ(r.str(Kyrkomedlem), "");
    EXPECT_TRUE(r.mainWindow.boxes.empty());

    // The last digit is a check digit: the weighted digit sum is 40 for 640823-3234 but 41 here,
    // no multiple of ten. The number stays in the field so that it can be corrected.
    r.text(PersonOrgNr, "640823-3235");
    page.fieldChanged(PersonOrgNr);
    ASSERT_EQ(r.mainWindow.boxes.size(), 1u);
    EXPECT_EQ(r.mainWindow.boxes[0].text, "Felaktigt person/organisationsnummer.");
    EXPECT_EQ(r.str(PersonOrgNr), "640823-3235");
}

TEST_F(BasTest, FiscalYear)
{
    CBAS_1 page(&r.list(), 294000, 1);
    // A lone 2 is accepted without a message; month 13 is not, and the field is then emptied.
    for (auto [typed, kept] : {std::pair{"2", true}, std::pair{"20060101-20061231", true},
                               std::pair{"20061301-20061231", false}}) {
        r.mainWindow.boxes.clear();
        r.text(Rakenskapsar, typed);
        page.fieldChanged(Rakenskapsar);
        EXPECT_EQ(r.str(Rakenskapsar), kept ? typed : "") << typed;
        EXPECT_EQ(r.mainWindow.boxes.size(), kept ? 0u : 1u) << typed;
    }
}

TEST_F(BasTest, ChoiceLists)
{
    CBAS_1 page(&r.list(), 294000, 1);
    RWCStringDlist list;
    page.fillChoiceList(Civilstand, &list);
    EXPECT_EQ(list.count(), 4u);
    // The caller owns the strings put in the list; clearAndDestroy deletes them and empties the
    // list, so the next count starts from 0.
    list.clearAndDestroy();
    page.fillChoiceList(Deklarationstyp, &list);
    ASSERT_EQ(list.count(), 4u);
    list.clearAndDestroy();
}

} // namespace
