/*
 * Writes small municipality tables into the program folder and drives the tax table dialog over
 * them through scripted dialog callbacks. The rows are built from KommunRecord's own field
 * offsets, so the files follow the layout that record declares. The callbacks are queued before
 * runModal and do their typing, pressing and checking while the dialog is up, and the chosen
 * record is read after it has ended. Rows are counted from 1, in file order.
 */
#include "tables/TableDialogs.h"

#include "kit/gui/Table.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/win/Folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using kit::DialogProbe;

namespace {

// Returns the raw bytes of one record, so that several can be joined into a file with no separator
// between them.
std::string record(const char* kommun, const char* forsamling, const char* tax, const char* kod)
{
    KommunRecord k;
    k.setField(KommunRecord::kommunOffset, KommunRecord::kommunWidth, kommun);
    k.setField(KommunRecord::forsamlingOffset, KommunRecord::forsamlingWidth, forsamling);
    k.setField(KommunRecord::taxOffset, KommunRecord::taxWidth, tax);
    k.setField(KommunRecord::kodOffset, KommunRecord::kodWidth, kod);
    return std::string(k.bytes.data(), k.bytes.size());
}

class TaxTableTest : public kit::gui::testing::GuiTest {
protected:
    TaxTableTest()
    {
        const auto folder = kit::folders().programFolder();
        const std::string rows = record("ALFASTAD", "ALFA FÖRSAMLING", "30,10", "110101") +
                                 record("BETABY", "BETA NORRA", "31,20", "120101") +
                                 record("BETABY", "BETA SÖDRA", "31,20", "120102") +
                                 record("ÖSTBY", "ÖSTBY FÖRSAMLING", "33,00", "130101");
        for (const char* name : {"KOMM0801.ARR", "KOMM0701.ARR"})
            std::ofstream(folder / name, std::ios::binary) << rows;
        // The same four rows with the last two first: the cut after 2 x 66 bytes falls between
        // records only as long as a record is 66 bytes long.
        std::ofstream(folder / "KOMM0702.ARR", std::ios::binary) << rows.substr(66 * 2) << rows.substr(0, 66 * 2);
    }
};

TEST_F(TaxTableTest, CaptionNamesTheYearAndTheTypedTextFindsTheMunicipality)
{
    DTaxTableDlg d(nullptr, TableDialogSetup{1072}, 2);
    EXPECT_EQ(d.getFileName(), "KOMM0801.ARR");
    answerer.onDialog([&](DialogProbe& p) {
        EXPECT_EQ(p.caption(), "Kommunalskattetabell taxeringsår 2008");
        EXPECT_EQ(d.getCurrentRow(), 1);
        p.focus(324);
        // Lower-case text finds the upper-case name, and of the two BETABY rows the first one, row
        // 2, is selected.
        p.type("be");
        EXPECT_EQ(d.getCurrentRow(), 2);
        p.type("xyz"); // nothing matches: the selection stays
        EXPECT_EQ(d.getCurrentRow(), 2);
        // Selects the "bexyz" typed so far, so that the next text replaces it instead of being
        // added to it.
        p.key("Ctrl+A");
        p.type("ös");
        EXPECT_EQ(d.getCurrentRow(), 4);
        // A double click on a row confirms the dialog with it.
        ASSERT_TRUE(d.table());
        // The hook's second argument is the row. Row 3 is confirmed although row 4 was selected,
        // which is why the chosen record below is BETA SÖDRA.
        EXPECT_EQ(d.table()->doubleClickHook()(1, 3), 1);
        EXPECT_TRUE(p.closed());
    });
    ASSERT_TRUE(kit::gateway().runModal(d));
    EXPECT_EQ(d.getChosenRecord().forsamling(), "BETA SÖDRA");
}

TEST_F(TaxTableTest, SearchDialogMessagesAndCodeLookup)
{
    struct Case {
        const char *kommun, *forsamling, *kod;
        std::vector<RWCString> messages;
        int row;
    };
    // The last column is the row selected after the search. A failed search leaves row 1 selected,
    // and with the municipality empty an incomplete or empty code brings a second message.
    const Case cases[] = {
        {"", "", "1201", {"Ej komplett LKF-kod", "Kommun måste anges"}, 1},
        {"", "", "", {"Inget sökord angivet", "Kommun måste anges"}, 1},
        {"", "", "999999", {"Kunde ej hitta LKF-koden"}, 1},
        {"", "", "120102", {}, 3},
        {"BETABY", "BETA N", "", {}, 2},
        {"GAMMA", "", "", {"Hittade inte sökordet"}, 1},
    };
    for (const Case& c : cases) {
        // A new answerer for each case keeps the recorded questions of one search out of the next.
        // Message boxes are answered with OK, so they do not stop the run.
        kit::testing::ScriptedAnswerer local;
        local.answerUnscriptedBoxes(kit::mb::IdOk);
        DTaxTableDlg d(nullptr, TableDialogSetup{1072}, 1);
        // The order of the two callbacks matters: this one serves the table dialog, and its press
        // of 351 opens the search dialog that the second one serves.
        local.onDialog([&](DialogProbe& p) {
            p.press(351);
            EXPECT_EQ(d.getCurrentRow(), c.row) << c.kommun << c.kod;
            p.key("Escape");
        });
        local.onDialog([&](DialogProbe& p) {
            EXPECT_EQ(p.caption(), "Sök");
            for (auto [id, text] : {std::pair{324, c.kommun}, std::pair{325, c.forsamling}, std::pair{326, c.kod}}) {
                p.focus(id);
                p.type(text);
            }
            p.focus(1);
            p.press(1);
        });
        kit::gateway().runModal(d);
        std::vector<RWCString> texts;
        for (const auto& q : local.questions())
            texts.push_back(q.text);
        // Comparing the whole list checks the order of the messages too, and that a successful
        // search shows none.
        EXPECT_EQ(texts, c.messages) << c.kommun << c.kod;
    }
}

} // namespace
