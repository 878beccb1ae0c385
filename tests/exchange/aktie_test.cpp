// Share-transaction readers on small hand-made files.

#include "exchange/AktieImport.h"
#include "tests/exchange/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using exchange::testing::ReaderTest;
using exchange::testing::utf8;

namespace {

// The temporary std::string lives until the end of the full expression, so its c_str() stays valid
// while the RWCString is built from it.
RWCString fixture(const char* name)
{
    return RWCString((std::string(VT_SOURCE_DIR) + "/tests/fixtures/exchange/" + name).c_str());
}

class ShareFiles : public ReaderTest {};

TEST_F(ShareFiles, ConversionFileRecordsInFileOrder)
{
    // The parser opens its file on construction, so isReady() is asked before run(). The records
    // can be read only from the parser's own list, which the reference below borrows; the parser
    // must therefore outlive it.
    CAktieImportParser parser(fixture("conversion.akt"));
    ASSERT_TRUE(parser.isReady());
    EXPECT_EQ(parser.run(), 1);
    const CAktieList& list = parser.getList();
    ASSERT_EQ(list.count(), 2);
    const CAktieTransaction& a = *list.getAt(0);
    EXPECT_EQ(a.name, RWCString("Ericsson B"));
    EXPECT_EQ(a.date, RWCString("20060315"));
    EXPECT_EQ(a.kind, RWCString("Köp"));
    EXPECT_EQ(a.isin, RWCString("SE0000108656"));
    // The sign is kept: a negative count is read as it stands and not turned into a kind of
    // transaction.
    EXPECT_EQ(a.count, -50);
    EXPECT_EQ(a.price, 0.5);
    const CAktieTransaction& b = *list.getAt(1); // ended by SLUT
    EXPECT_EQ(b.name, RWCString("Volvo"));
    EXPECT_EQ(b.count, 100);
    EXPECT_EQ(b.price, 123.25);
    // Valid indexes here are 0 and 1. The first index past the end gives a null pointer, so
    // callers can test the result instead of comparing with count().
    EXPECT_EQ(list.getAt(2), nullptr);
    EXPECT_TRUE(messages().empty());
}

TEST_F(ShareFiles, UnknownFieldsAndValues)
{
    {
        // Without the error check an unknown field is skipped.
        CAktieImportParser parser(fixture("unknown_field.akt"));
        // Skipping costs only the unknown field. The record around it is still kept with its other
        // values, here a count of 1, and the run succeeds without a message.
        EXPECT_EQ(parser.run(), 1);
        ASSERT_EQ(parser.getList().count(), 1);
        EXPECT_EQ(parser.getList().getAt(0)->count, 1);
        EXPECT_TRUE(messages().empty());
    }
    {
        // With it the field is reported, on line 7 after a comment over three lines; line ends
        // between records are no stray text.
        CAktieImportParser parser(fixture("unknown_field.akt"));
        // The check has to be switched on before run(), which reads the whole file in one call.
        parser.setErrorCheck(true);
        EXPECT_EQ(parser.run(), 0);
        std::vector<std::string> shown = messages();
        // At least one message is required, not exactly one, since an error may lead to further
        // messages. The assertion also guards the index 0 used next.
        ASSERT_GE(shown.size(), 1u);
        EXPECT_EQ(shown[0], utf8(RWCString("Fil ") + fixture("unknown_field.akt") + ". Rad 7: Ingen giltig variabel"));
        EXPECT_EQ(answers_.questions()[0].style, kit::mb::Ok | kit::mb::IconStop);
    }
    // A null kind leaves the list unexamined. A row that gives a kind must also produce a record,
    // because the loop dereferences getAt(0) without testing it.
    struct Case {
        const char* text;
        const char* message; // first message, empty: none
        const char* kind;
    };
    const Case cases[] = {
        {"START\nTransaktion = Köp;\nSTOP\n", "Rad 2: Ingen giltig factor", nullptr}, // a keyword as value
        {"START\nTransaktion = \"Köp\";\nSTOP\n", "", "Köp"},
        {"START\nAntal = 1,5;\nSTOP\n", "Syntax fel i konverterings filen, felaktigt", nullptr},
        {"START\nAntal = 1; /* a * b */\nSTOP\n", "Rad 2: Felaktig kommentar", nullptr},
        {"START\nAntal = 1 & 2;\nSTOP\n", "Felaktig symbol", nullptr},
        {"START\nAntal = 1;\n", "Syntax fel i konverterings filen, felaktigt", nullptr}, // no STOP
        {"START\nAntal = 1;\nSTOP\n/* open at the end", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Messages gather in the fixture across rows. Without clearing them, shown[0] would still
        // be the error of an earlier row, and the rows that expect silence would fail.
        answers_.clearRecords();
        CAktieImportParser parser(file("case.akt", c.text));
        const int ok = parser.run();
        std::vector<std::string> shown = messages();
        if (std::string(c.message).empty()) {
            EXPECT_EQ(ok, 1);
            EXPECT_TRUE(shown.empty());
        } else {
            EXPECT_EQ(ok, 0);
            ASSERT_FALSE(shown.empty());
            // Only a part of the message is compared, so a row can leave out the text around it or
            // give just "Rad 2: ..." where the line matters.
            EXPECT_NE(shown[0].find(utf8(RWCString(c.message))), std::string::npos) << shown[0];
        }
        if (c.kind) {
            EXPECT_EQ(parser.getList().getAt(0)->kind, RWCString(c.kind));
        }
    }
}

TEST_F(ShareFiles, NordnetKeepsTheSecuritiesTheCheckAccepts)
{
    // Declared ahead of the parser because the check below writes to it by reference during run().
    std::vector<std::string> asked;
    CNordnetAktieImportParser parser(fixture("nordnet.dat"));
    parser.setCodeCheck([&](const RWCString& code) {
        asked.push_back(utf8(code));
        return code == RWCString("SE0000108656");
    });
    // Refusing a security is no error: the third code is turned down and the run still returns 1.
    EXPECT_EQ(parser.run(), 1);
    const CAktieList& list = parser.getList();
    ASSERT_EQ(list.count(), 2);
    const CAktieTransaction& buy = *list.getAt(0);
    EXPECT_EQ(buy.name, RWCString("Ericsson B"));
    EXPECT_EQ(buy.date, RWCString("20060315"));
    EXPECT_EQ(buy.kind, RWCString("K"));
    EXPECT_EQ(buy.isin, RWCString("SE0000108656"));
    EXPECT_EQ(buy.count, 100);
    // The price field holds the amount of the whole transaction, not the price of one share: 100
    // shares at 95.5 give 9550. Both sides are exact in binary, so plain equality is enough.
    EXPECT_EQ(buy.price, 100 * 95.5);
    EXPECT_EQ(list.getAt(1)->kind, RWCString("F"));
    EXPECT_EQ(list.getAt(1)->date, RWCString("20060502"));
    // The check is asked once for each transaction, in file order and without remembering answers,
    // hence the same code twice. The third code is refused, which leaves two of three transactions
    // in the list.
    EXPECT_EQ(asked, (std::vector<std::string>{"SE0000108656", "SE0000108656", "SE0000106270"}));

    CNordnetAktieImportParser unchecked(fixture("nordnet.dat"));
    EXPECT_EQ(unchecked.run(), 1);
    EXPECT_EQ(unchecked.getList().count(), 0); // without a check no transaction is made
}

TEST_F(ShareFiles, EtradeCellsByColumnAndLine)
{
    std::vector<std::tuple<int, int, std::string>> cells;
    // The numeric value is ignored; only the position and text of a cell are recorded. Both
    // parsers of this test share the receiver and so the same vector.
    auto receive = [&](int column, int line, double, const RWCString& text) { cells.push_back({column, line, utf8(text)}); };
    CETRADEAktieImportParser parser(fixture("etrade.txt"));
    parser.setCellReceiver(receive);
    EXPECT_EQ(parser.run(), 1);
    std::vector<std::tuple<int, int, std::string>> want = {{1, 2, "123456"}};
    for (int col = 2; col <= 10; ++col)
        want.push_back({col, 2, "f" + std::to_string(col)});
    want.push_back({11, 2, "1.5"}); // commas become points in the number columns
    want.push_back({12, 2, "2.25"});
    want.push_back({13, 2, "f13"});
    want.push_back({2, 3, "g2"}); // a line that begins with a tab starts at column 2
    want.push_back({3, 3, "g3"});
    EXPECT_EQ(cells, want) << "the header line sends nothing";

    // The receiver appends, so the cells of the first file must go before the second is read.
    cells.clear();
    CETRADEAktieImportParser first(file("first.txt", "7\tx\n"));
    first.setCellReceiver(receive);
    EXPECT_EQ(first.run(), 1);
    EXPECT_EQ(cells, (std::vector<std::tuple<int, int, std::string>>{{1, 1, "7"}, {2, 1, "x"}}));
}

TEST_F(ShareFiles, SortsInSwedishOrderAndWalksWithNewShareFlags)
{
    CAktieList list;
    for (const char* name : {"Öresund", "alfa", "ärlig", "Beta", "Åkroken", "Alfa B", "beta"}) {
        CAktieTransaction t;
        t.name = name;
        // Only the lower-case "beta" gets the earlier date; "Beta" and the others share the later
        // one. The date sort below therefore has exactly one possible first entry.
        t.date = name[0] == 'b' ? "20060101" : "20060301";
        list.append(t);
    }
    list.sortBy(CAktieList::kByName);
    std::vector<std::string> names;
    for (int i = 0; i < list.count(); ++i)
        names.push_back(utf8(list.getAt(i)->name));
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names[0], "alfa"); // the shorter of equal beginnings first
    EXPECT_EQ(names[1], "Alfa B");
    // The two differ only in case and rank as equal, so either order is accepted.
    EXPECT_TRUE((names[2] == "Beta" && names[3] == "beta") || (names[2] == "beta" && names[3] == "Beta"));
    // Å, Ä and Ö follow the other letters in that order, whatever their character codes are.
    EXPECT_EQ(std::vector<std::string>(names.begin() + 4, names.end()),
              (std::vector<std::string>{utf8(RWCString("Åkroken")), utf8(RWCString("ärlig")), utf8(RWCString("Öresund"))}));
    list.sortBy(CAktieList::kByDate);
    EXPECT_EQ(list.getAt(0)->name.compareTo("beta"), 0);

    CAktieList walk;
    for (const char* name : {"A", "A", "B"}) {
        CAktieTransaction t;
        t.name = name;
        walk.append(t);
    }
    CAktieImport import(walk);
    std::vector<std::pair<bool, int>> seen;
    // The four int references are counters owned by the walk. Recording the first one before
    // raising it shows both its starting value of 1 and that the change reaches the next call.
    auto step = [&](CUxForm*, int& first, int&, int&, int&, bool, bool newShare, const RWCString&,
                    const RWCString&, const RWCString&, const RWCString&, double, double) {
        seen.push_back({newShare, first});
        ++first; // the step's counters carry over
    };
    import.forEachTransaction(step);
    EXPECT_TRUE(seen.empty()); // no target form
    // The step never uses its form argument, so the address of a plain int serves as a target that
    // is not null.
    int formStandIn = 0;
    import.setTargetForm(reinterpret_cast<CUxForm*>(&formStandIn));
    import.forEachTransaction(step);
    // The flag is true when the name differs from the transaction before: A starts a share, the
    // second A continues it, B starts the next.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{{true, 1}, {false, 2}, {true, 3}}));
}

} // namespace
