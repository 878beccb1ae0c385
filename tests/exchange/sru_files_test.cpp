// The SRU reader over the tax agency's example files (read in place) and small hand-made ones.

#include "exchange/SruParser.h"
#include "tests/exchange/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using exchange::testing::ReaderTest;
using exchange::testing::utf8;

namespace {

// Feeds SRU form files to the parser and checks what arrives in the CSieImport target: form codes,
// block counts, identity, name and field values. A test passes a shared example or a text of its
// own to read(), which returns the parse result, 1 for an accepted file and 0 for a syntax error.
// Values depend on map files named after the form code, so the tests that expect values write
// those maps before parsing. items() then flattens the target into a list that can be compared in
// one step.
const std::string kSruDir = std::string(VT_TESTDATA_DIR) + "/sru/";

class SruFiles : public ReaderTest {
protected:
    // The readiness check is non-fatal because gtest's ASSERT macros can't be used in a function
    // that returns a value; parse() therefore runs even after that check has failed.
    int read(CSieImport& target, const RWCString& path)
    {
        CSruParser parser(&target, path, 1);
        EXPECT_TRUE(parser.isReady());
        return parser.parse();
    }
    int readShared(CSieImport& target, const char* name) { return read(target, RWCString((kSruDir + name).c_str())); }

    // One value as forEachItem reports it. The defaulted equality compares the double exactly,
    // which suits the whole numbers used here.
    struct Item {
        int id, instance;
        double value;
        std::string text;
        bool operator==(const Item&) const = default;
        // gtest finds this by argument-dependent lookup and uses it to show the fields when two
        // item lists differ.
        friend void PrintTo(const Item& i, std::ostream* os)
        {
            *os << "{" << i.id << ", " << i.instance << ", " << i.value << ", \"" << i.text << "\"}";
        }
    };
    // Keeps the order in which the target reports its values, so the comparisons check order as
    // well as content.
    std::vector<Item> items(const CSieImport& t)
    {
        std::vector<Item> out;
        t.forEachItem([&](int id, int inst, double v, const RWCString& text) { out.push_back({id, inst, v, utf8(text)}); });
        return out;
    }
};

TEST_F(SruFiles, FormIdsMapToFormCodes)
{
    struct Case {
        const char* file;
        // The position in this list is the index passed to getFormCode and getFormCount. Blocks of
        // the same form share a slot: two N7 blocks give one entry with count 2. An entry with an
        // empty code and count 0 checks that no further form was registered.
        std::vector<std::pair<std::string, int>> slots; // code, blocks
        const char* orgNumber;
        const char* name;
    };
    const Case cases[] = {
        {"skvfilexempel_K10-2013_oldformat_BLANKETTER.SRU", {{"K10", 1}}, "351025-0100", "Kalle Andersson"},
        {"aidium_INK2R_INK2S-2013P1_BLANKETTER.SRU", {{"R2", 1}, {"2", 1}}, "556849-2572", "Aidium AB"},
        // N7, which the export writes, comes back under its own code.
        {"skv269u21_N7-2013P1_BLANKETTER.SRU", {{"N7", 1}}, "351025-0100", "Kalle Andersson"},
        // INK4DU has no form here (empty code); the following DU block is form 2004B, its first block.
        // The return is the partnership's, whose block comes first: not the partner block's identity.
        {"skv269u21_INK4DU-2013P1_BLANKETTER.SRU", {{"2004B", 1}, {"", 0}}, "111111-1111", "Databokföraren"},
        {"cratchit_template_BLANKETTER.SRU", {{"N7", 2}}, "351025-0100", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CSieImport t;
        EXPECT_EQ(readShared(t, c.file), 1);
        for (std::size_t i = 0; i < c.slots.size(); ++i) {
            EXPECT_EQ(utf8(t.getFormCode(static_cast<int>(i))), c.slots[i].first);
            EXPECT_EQ(t.getFormCount(static_cast<int>(i)), c.slots[i].second);
        }
        EXPECT_EQ(utf8(t.getOrgNumber()), c.orgNumber);
        EXPECT_EQ(t.getName(), RWCString(c.name)); // words are not converted: Latin-1 stays
        EXPECT_EQ(t.getDataList(), nullptr); // no map files: no values
    }
    // Nothing clears the messages between the files, so a message from any one of them fails here.
    EXPECT_TRUE(messages().empty());
}

TEST_F(SruFiles, TheReturnTakesTheIdentityOfItsMainFormsBlock)
{
    // A block of another identity before the main form's, and a partner's after it.
    CSieImport t;
    ASSERT_EQ(read(t, file("order.sru", "#BLANKETT N3B-2007\n#IDENTITET 197001011234 20070101 120000\n#NAMN Anna\n"
                                        "#BLANKETTSLUT\n#BLANKETT INK2S-2007\n#IDENTITET 165560001234 20070101 120000\n"
                                        "#NAMN Bolaget AB\n#BLANKETTSLUT\n#BLANKETT DU-2007\n"
                                        "#IDENTITET 194703121234 20070101 120000\n#NAMN Delägaren\n#BLANKETTSLUT\n"
                                        "#FIL_SLUT\n")),
              1);
    // The twelve-digit identity loses its first two digits and gets a hyphen before the last four:
    // 165560001234 becomes 556000-1234.
    EXPECT_EQ(utf8(t.getOrgNumber()), "556000-1234");
    EXPECT_EQ(utf8(t.getName()), "Bolaget AB");
}

TEST_F(SruFiles, ValueLinesGoThroughTheMapOfTheFormCode)
{
    // Each pair leads from an SRU code to a field id. A minus on the id flips the sign of the
    // value, not the text: 82040 under code 7251 arrives as field 135000002 with value -82040 and
    // text "82040".
    sparseMap("R2K.sru", {{7011, 135000001}, {7251, -135000002}, {7417, 135000003}});
    sparseMap("2K.sru", {{8041, 136000001}, {7650, 136000002}});
    // No item with this field id is expected below: a map counts only for blocks of its own form
    // code.
    sparseMap("K10K.sru", {{4500, 240000001}});
    CSieImport t;
    ASSERT_EQ(readShared(t, "aidium_INK2R_INK2S-2013P1_BLANKETTER.SRU"), 1);
    // Text that is not a number, such as "X", gives the value 0 and is still kept as text.
    EXPECT_EQ(items(t), (std::vector<Item>{{135000001, 1, 20120501, "20120501"},
                                           {135000002, 1, -82040, "82040"},
                                           {135000003, 1, 1308, "1308"},
                                           {136000002, 1, 112883, "112883"},
                                           {136000001, 1, 0, "X"}}))
        << "order follows the file; codes without a field give nothing";

    CSieImport n7;
    ASSERT_EQ(readShared(n7, "skv269u21_N7-2013P1_BLANKETTER.SRU"), 1);
    EXPECT_EQ(n7.getDataList(), nullptr); // no map "N7K.sru" in this folder: no values
}

TEST_F(SruFiles, EveryBlockOfTheExportNamesItsForm)
{
    // The identifiers the export writes (without "-2007") and the form whose import map reads them back.
    const std::pair<const char*, const char*> ids[] = {
        {"BAS", "BAS"},   {"INK2S", "2"},   {"INK2R", "R2"}, {"S4S", "4C"},   {"INK4S", "4"},   {"INK4R", "R4"},
        {"DU", "2004B"},  {"N1", "N1"},     {"N2S", "N2"},   {"N2R", "RN2"},  {"N6", "N6"},     {"N7", "N7"},
        {"INK3S", "3"},   {"N3A", "N3A"},   {"N3B", "N3B"},  {"K10", "K10"},  {"K10A", "K10A"}, {"N4", "N4"},
        {"N1A", "N1A"},   {"N2AS", "N2A"},  {"N2AR", "RN2A"},
    };
    for (const auto& [id, code] : ids)
        EXPECT_EQ(utf8(CSieImport::mapSruFormId(id)), code) << id;
    // An identifier without a form gives an empty code rather than an error.
    EXPECT_EQ(utf8(CSieImport::mapSruFormId("K4")), "");
}

// Also covers a code repeated within one block, quotes inside a value, and a file whose last line,
// #FIL_SLUT, has no line break.
TEST_F(SruFiles, SecondBlockOfAFormIsInstanceTwo)
{
    sparseMap("RN2K.sru", {{7011, 420000001}, {8580, 420000002}});
    CSieImport t;
    ASSERT_EQ(read(t, file("two.sru", "#BLANKETT N2R-2007\n#IDENTITET 5560001234 20070101 120000\n"
                                      "#UPPGIFT 7011 100\n#UPPGIFT 8580 Anders \"A\" Andersson\n#BLANKETTSLUT\n"
                                      "#BLANKETT N2R-2007\n#UPPGIFT 7011 250\n#UPPGIFT 7011 5\n#BLANKETTSLUT\n#FIL_SLUT")),
              1);
    EXPECT_EQ(utf8(t.getFormCode(0)), "RN2");
    EXPECT_EQ(t.getFormCount(0), 2);
    EXPECT_EQ(utf8(t.getOrgNumber()), "000000-0000"); // ten digits or fewer
    // The two blocks stay apart as instances 1 and 2. Within the second, the repeated code 7011 is
    // added up, 250 + 5 = 255, while the text is that of the last line, "5".
    EXPECT_EQ(items(t), (std::vector<Item>{{420000001, 1, 100, "100"},
                                           {420000002, 1, 0, "Anders \"A\" Andersson"},
                                           {420000001, 2, 255, "5"}}));
}

TEST_F(SruFiles, SyntaxErrors)
{
    struct Case {
        const char* text;
        // The line number expected in the message, counted from 1; 0 stands for an error met at
        // the end of the file.
        int line;
    };
    const Case cases[] = {
        {"#BLANKETT K10-2007\n#NAMN \"Citerat\"\n", 2},
        {"#BLANKETT K10 P1\n", 1},
        {"#BLANKETT K10-2007\n#UPPGIFT X 5\n", 2},
        {"#BLANKETT K10-2007\n#NAMN", 0}, // found only at the end of the file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this, shown[0] would still be the message of the first case.
        answers_.clearRecords();
        CSieImport t;
        EXPECT_EQ(read(t, file("bad.sru", c.text)), 0);
        std::vector<std::string> shown = messages();
        // Fatal, since the checks below index the first message.
        ASSERT_GE(shown.size(), 1u);
        EXPECT_NE(shown[0].find("Syntax fel i SRU filen, felaktigt"), std::string::npos) << shown[0];
        EXPECT_NE(shown[0].find("rad " + std::to_string(c.line) + ":"), std::string::npos) << shown[0];
        // The message names the file without its folder and extension: bad.sru appears as "bad".
        EXPECT_NE(shown[0].find("\t\tbad\n"), std::string::npos) << shown[0];
    }
}

} // namespace
