// The SIE lexer and readers on small hand-made files.

#include "exchange/SieParser.h"
#include "tests/exchange/ReaderTestSupport.h"
#include "kit/win/Paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <string>
#include <tuple>
#include <vector>

using exchange::testing::ReaderTest;
using exchange::testing::utf8;

namespace {

class SieReader : public ReaderTest {
protected:
    // Tokens of a text: code and token text (number tokens give the value written out).
    std::vector<std::pair<int, std::string>> tokens(const std::string& text)
    {
        CSieLexicalAnalysator lex(file("lex.se", text));
        std::vector<std::pair<int, std::string>> out;
        for (int t = lex.nextToken(); t != SieTok::END; t = lex.nextToken())
            out.push_back({t, t == SieTok::NUMBER ? std::to_string(lex.getNumberValue()) : utf8(lex.getTokenText())});
        return out;
    }

    void readKonto(const std::string& text, CSieKontoImport& target, int wholeFile = 1, bool balancesOnly = false)
    {
        CSieKontoParser parser(&target, file("konto.se", text), wholeFile);
        parser.setBalancesOnly(balancesOnly);
        ASSERT_TRUE(parser.isReady());
        result_ = parser.parse();
    }

    int result_ = -1;
};

using Tokens = std::vector<std::pair<int, std::string>>;

TEST_F(SieReader, NumbersSignsAndSeparators)
{
    using namespace SieTok;
    EXPECT_EQ(tokens("1,5 -5 -.5 12.50 - x 123456789012 0.1\n"),
              (Tokens{{NUMBER, "1.000000"}, {NUMBER, "5.000000"}, {NUMBER, "-5.000000"}, {NUMBER, "-0.500000"},
                      {NUMBER, "12.500000"}, {MINUS, ""}, {WORD, "x"}, {NUMBER, "123456789012.000000"},
                      {NUMBER, "0.100000"}, {EOL, ""}}));
    // "%", "&", "~" separate at the start of a token but belong to a word inside it.
    EXPECT_EQ(tokens("%abc a%b&c~ <= >= == < > = ( ) * + ; { }"),
              (Tokens{{WORD, "abc"}, {WORD, "a%b&c~"}, {LE, ""}, {GE, ""}, {EQEQ, ""}, {LT, ""}, {GT, ""},
                      {EQ, ""}, {LPAREN, ""}, {RPAREN, ""}, {STAR, ""}, {PLUS, ""}, {SEMICOLON, ""},
                      {LBRACE, ""}, {RBRACE, ""}}));
    // Keywords are whole words compared exactly.
    EXPECT_EQ(tokens("KONTO Konto KONTOT PBUDGET"),
              (Tokens{{KONTO, "KONTO"}, {WORD, "Konto"}, {WORD, "KONTOT"}, {PBUDGET, "PBUDGET"}}));
    EXPECT_TRUE(messages().empty());
}

// Numbers of every length up to 20 digits, with and without decimals, ended by a line end, by the
// end of the file or by a byte next to the digits in the code table: each value is the one strtod
// gives for the same digits, and the number's text is kept as written.
TEST_F(SieReader, NumbersOfEveryLengthReadExactly)
{
    const std::string digits = "98765432109876543210";
    std::vector<std::string> numbers = {"0", "00000000", "000000001", "0.0", ".5", "7.", "0000000000000000001.25"};
    for (std::size_t n = 1; n <= digits.size(); ++n) {
        numbers.push_back(digits.substr(0, n));
        for (std::size_t d : {1u, 2u, 7u, 8u, 9u})
            if (d < n)
                numbers.push_back(digits.substr(0, n - d) + "." + digits.substr(n - d, d));
    }
    for (const std::string& number : numbers)
        for (const char* after : {"\n", "", ":", "/", "\xB9 x"}) {
            CSieLexicalAnalysator lex(file("n.se", "-" + number + after));
            ASSERT_EQ(lex.nextToken(), SieTok::NUMBER) << number << after;
            EXPECT_EQ(lex.getNumberValue(), -std::strtod(number.c_str(), nullptr)) << number << after;
            EXPECT_EQ(lex.getNumberText(), RWCString(("-" + number).c_str())) << number << after;
        }
}

TEST_F(SieReader, QuotedTextIsCutAt256Characters)
{
    std::string text = "\"" + std::string(256, 'a') + "X" + std::string(43, 'b') + "\" 7\n";
    Tokens t = tokens(text);
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t[0], (std::pair<int, std::string>{SieTok::QUOTED, std::string(256, 'a')}));
    // The 257th character is dropped; the rest is read as further tokens.
    EXPECT_EQ(t[1], (std::pair<int, std::string>{SieTok::WORD, std::string(43, 'b')}));
    EXPECT_EQ(t[2].first, SieTok::QUOTED); // the closing quote opens a text up to the line end
    EXPECT_EQ(t.back().first, SieTok::EOL);
    // A quoted text converts from code page 437; a quoted text cut by the end of the file ends there.
    EXPECT_EQ(tokens("\"\x8E\x8F\x99\x84\x86\x94\""), (Tokens{{SieTok::QUOTED, utf8(RWCString("ÄÅÖäåö"))}}));
    EXPECT_EQ(tokens("\"open"), (Tokens{{SieTok::QUOTED, "open"}}));
}

TEST_F(SieReader, BackslashEscapesAQuoteOrABackslashInAQuotedText)
{
    struct Case {
        const char* text;     // as written in the file
        const char* expected; // the token text (Windows-1252)
    };
    const Case cases[] = {
        {"\"F\x94retag \\\"Sm\x86tt\\\" AB\"", "Företag \"Smått\" AB"},
        {"\"a\\\\b\"", "a\\b"},
        {"\"C:\\dir\\x\"", "C:\\dir\\x"},           // any other backslash stays
        {"\"1820\\A012 Cykel\"", "1820\\A012 Cykel"},
        {"\"slut\\\\\"", "slut\\"},                 // an escaped backslash before the closing quote
        {"\"\\\"\"", "\""},
    };
    for (const Case& c : cases) {
        Tokens t = tokens(std::string(c.text) + " 7\n");
        EXPECT_EQ(t, (Tokens{{SieTok::QUOTED, utf8(RWCString(c.expected))}, {SieTok::NUMBER, "7.000000"}, {SieTok::EOL, ""}}))
            << c.text;
    }

    // The fields after an escaped quote stay in their places.
    CSieKontoImport target;
    readKonto("#FNAMN \"F\x94retag \\\"Sm\x86tt\\\" AB\"\n#ADRESS \"K \\\"A\\\"\" \"Gatan \\\"1\\\"\" \"123 45 Stad\" \"08-1\"\n"
              "#VER A 1 20060105 \"Inl\x94st \\\"X\\\"\"\n{\n#TRANS 1910 {} -5 20060105 \"\\\"R\\\"\"\n}\n",
              target);
    EXPECT_EQ(result_, 1);
    EXPECT_EQ(target.getName(), RWCString("Företag \"Smått\" AB"));
    EXPECT_EQ(target.getStreetAddress(), RWCString("Gatan \"1\""));
    EXPECT_EQ(target.getTown(), RWCString("Stad"));
    EXPECT_EQ(target.getTelephone(), RWCString("08-1"));
    ASSERT_EQ(target.getVouchers().size(), 1u);
    EXPECT_EQ(RWCString(target.getVouchers()[0].text), RWCString("Inlöst \"X\""));
    ASSERT_EQ(target.getVouchers()[0].transactions.size(), 1u);
    EXPECT_EQ(target.getVouchers()[0].transactions[0].text, "\"R\"");
    EXPECT_TRUE(messages().empty());
}

TEST_F(SieReader, BadSymbolsAreReportedAndStillReturned)
{
    using namespace SieTok;
    EXPECT_EQ(tokens("| |= || !x"), (Tokens{{EQ, ""}, {EQEQ, ""}, {OROR, ""}, {WORD, "!x"}}));
    std::vector<std::string> shown = messages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(shown[0].find("Felaktig symbol 2"), std::string::npos);
    EXPECT_NE(shown[1].find("Felaktig symbol 2"), std::string::npos);
    EXPECT_NE(shown[2].find("Felaktig symbol 3"), std::string::npos);
}

TEST_F(SieReader, ErrorNamesFileAndLineAndReadingStopsAfterTheRecord)
{
    std::string text;
    for (int i = 1; i <= 11; ++i)
        text += "#KONTO " + std::to_string(1000 + i) + " \"Konto\"\n";
    text += "#KONTO 1930 Bank !fel\n#KONTO 2440 \"Skulder\"\n";
    CSieKontoImport target;
    RWCString path = file("fel12.se", text);
    readKonto(text, target);
    EXPECT_EQ(result_, 0);
    // What was stored before the error stays; the record with the error is finished; nothing after.
    EXPECT_EQ(target.getAccounts().size(), 12u);
    EXPECT_EQ(target.findAccount(1930)->name, RWCString("Bank"));
    EXPECT_EQ(target.findAccount(2440), nullptr);

    const auto& q = answers_.questions();
    ASSERT_EQ(q.size(), 2u); // the error, then the end-of-file check once more
    EXPECT_EQ(q[0].text, RWCString("SIE filen \n\n\t\tkonto\n\n har ett fel på rad 12: \n\n\t\tFelaktig symbol 3\n"
                                   "\nTalvärde:\t\t1930\nTextvärde:\t!fel\n\n"
                                   "Tryck OK för att stega igenom felen och fortsätta inläsningen"));
    EXPECT_EQ(q[0].style, kit::mb::Ok | kit::mb::IconStop);
    EXPECT_NE(utf8(q[0].caption).find(" - Mapp f"), std::string::npos);
    // The folder as the system shows it.
    EXPECT_NE(utf8(q[0].caption).find("/work"), std::string::npos) << utf8(q[0].caption);
    EXPECT_EQ(utf8(q[0].caption).find("\\"), std::string::npos) << utf8(q[0].caption);
    EXPECT_NE(utf8(q[1].text).find("rad 13"), std::string::npos);
    EXPECT_NE(utf8(q[1].text).find("Syntax fel i SIE filen"), std::string::npos);
}

TEST_F(SieReader, ReadingStopsAfterTheRecordWithAnErrorAlsoAmongPlainLines)
{
    // The record with the error ends in a plain transaction line; the plain lines after it are not read.
    CSieKontoImport target;
    readKonto("#VER A 1 20060101\n{\n#TRANS 1910 {} 1\n#KONTO 1930 !fel TRANS 1930 {} 5\n#TRANS 1931 {} 6\n}\n"
              "#VER A 2 20060102\n",
              target);
    EXPECT_EQ(result_, 0);
    ASSERT_EQ(target.getVouchers().size(), 1u);
    const CTransList t = target.getVouchers()[0].transactions;
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].account, 1910);
    EXPECT_EQ(t[1].account, 1930);
    EXPECT_EQ(messages().size(), 2u); // the error, then the end-of-file check
}

TEST_F(SieReader, CompanyRecords)
{
    struct Case {
        const char* line;
        const char* orgNumber;
    };
    const Case orgCases[] = {
        {"#ORGNR 556000-1234", "556000-1234"},
        {"#ORGNR 55600-123", "055600-0123"},  // five and three digits get a leading zero each
        {"#ORGNR \"55 60 00\"", "55 60 00"},   // quoted: as written
        {"#ORGNR 5560602345", "556060-2345"},  // ten digits in one number
        {"#ORGNR 165560602345", "556060-2345"},
    };
    for (const Case& c : orgCases) {
        CSieKontoImport target;
        readKonto(std::string(c.line) + "\n", target);
        EXPECT_EQ(target.getOrgNumber(), RWCString(c.orgNumber)) << c.line;
        EXPECT_EQ(target.isOrgNumberRead(), 1);
    }

    CSieKontoImport target;
    readKonto("#FNAMN \"Bolaget AB\"\n#RAR 0 20060101 20061231\n#RAR -1 20050101 20051231\n"
              "#ADRESS \"Kontakt\" \"Gatan 1\" \"123 45 Storstad\" \"08-1234\"\n",
              target);
    EXPECT_EQ(target.getName(), RWCString("Bolaget AB"));
    EXPECT_EQ(target.getCurrentYear(), RWCString("20060101-20061231"));
    EXPECT_EQ(target.getPreviousYear(), RWCString("20050101-20051231"));
    EXPECT_EQ(target.getStreetAddress(), RWCString("Gatan 1"));
    EXPECT_EQ(target.getPostalCode(), RWCString("123 45"));
    EXPECT_EQ(target.getTown(), RWCString("Storstad"));
    EXPECT_EQ(target.getTelephone(), RWCString("08-1234"));
}

TEST_F(SieReader, BalancesOnlyPassesOverTheVouchers)
{
    CSieKontoImport target;
    readKonto("#KONTO 1910 Kassa\r\n#SRU 1910 200\r\n#IB 0 1910 100\r\n"
              "#VER A 1 20060105 \"Text\"\r\n{\r\n#TRANS 1910 {1 \"Nord\"} -100 20060105 \"Rad\"\r\n}\r\n"
              "#UB 0 1910 250\r\n",
              target, 1, true);
    EXPECT_EQ(result_, 1);
    const CKonto* kassa = target.findAccount(1910);
    ASSERT_NE(kassa, nullptr);
    EXPECT_EQ(kassa->openingBalance, 100);
    EXPECT_EQ(kassa->closingBalance, 250); // read after the voucher
    EXPECT_EQ(kassa->sruCode1, 200);
    EXPECT_TRUE(target.getVouchers().empty());
}

TEST_F(SieReader, VouchersTransactionsBalancesAndBudgets)
{
    CSieKontoImport target;
    readKonto("#KONTO 1910 Kassa\r\n"
              "#KONTO 3010 \"F\x94rs\x84ljning\"\r\n" // code page 437
              "#SRU 3010 7410\r\n#SRU 3010 7411\r\n#SRU 3010 7412\r\n"
              "#IB 0 1910 100.50\r\n#UB 0 1910 250\r\n#IB -1 1910 999\r\n#RES -1 3010 -70\r\n#RES 0 3010 -80\r\n"
              "#PBUDGET 0 200603 3010 {1 \"A\"} -10\r\n#PBUDGET 0 200603 3010 {} -20\r\n#PBUDGET -1 200603 3010 {} -5\r\n"
              "#VER 1 5 20060105 \"Text\" 20060106\r\n{\r\n"
              "#TRANS 1910 {1 \"Nord\" 2 \"x\"} -100 20060105 \"Rad\"\r\n"
              "#TRANS 3010 {} 0\r\n"
              "#TRANS 3010 {} 100\r\n}\r\n"
              "#VER 12 1 20060107\r\n"
              "#VER A 7 20060108 \"Ord\"\r\n"
              "#VER 0 9 20060109\r\n{\r\n#TRANS 1910 {} 5\r\n}\r\n"
              "#VER A 7 20060110 \"Ny text\"\r\n",
              target);
    EXPECT_EQ(result_, 1);
    const CKonto* kassa = target.findAccount(1910);
    ASSERT_NE(kassa, nullptr);
    EXPECT_EQ(kassa->name, RWCString("Kassa"));
    EXPECT_EQ(kassa->openingBalance, 100.5); // IB -1 is not the current year
    EXPECT_EQ(kassa->closingBalance, 250);
    const CKonto* sales = target.findAccount(3010);
    EXPECT_EQ(sales->name, RWCString("Försäljning"));
    EXPECT_EQ(sales->openingBalance, -70); // RES -1
    EXPECT_EQ(sales->closingBalance, -80);
    EXPECT_EQ(sales->sruCode1, 7410);
    EXPECT_EQ(sales->sruCode2, 7412); // a later code replaces the second

    ASSERT_EQ(target.getBudgets().size(), 1u); // same account and period: the later amount
    EXPECT_EQ(target.getBudgets()[0].amount, -20);
    EXPECT_EQ(target.getBudgets()[0].year, 2006);
    EXPECT_EQ(target.getBudgets()[0].month, 3);

    const auto& v = target.getVouchers();
    ASSERT_EQ(v.size(), 5u); // every voucher line, a repeated series and number too
    EXPECT_EQ(v[0].series, "A");  // numeric series 1
    EXPECT_EQ(v[0].number, 5);
    EXPECT_EQ(v[0].date, 20060105);
    EXPECT_EQ(v[0].registrationDate, 20060106);
    ASSERT_EQ(v[0].transactions.size(), 2u); // amount 0 dropped
    EXPECT_EQ(v[0].transactions[0].account, 1910);
    EXPECT_EQ(v[0].transactions[0].amount, -100);
    EXPECT_EQ(v[0].transactions[0].text, "Rad");
    EXPECT_EQ(v[1].series, "AB"); // numeric series 12
    EXPECT_EQ(v[2].series, "A");
    EXPECT_EQ(v[2].text, "Ord");
    EXPECT_TRUE(v[2].transactions.empty());
    EXPECT_EQ(v[3].series, "0"); // numeric series 0, as written
    EXPECT_EQ(v[3].number, 9);
    ASSERT_EQ(v[3].transactions.size(), 1u);
    EXPECT_EQ(v[3].transactions[0].amount, 5);
    EXPECT_EQ(v[4].series, "A");
    EXPECT_EQ(v[4].number, 7);
    EXPECT_EQ(v[4].date, 20060110);
    EXPECT_EQ(v[4].text, "Ny text");
    EXPECT_TRUE(v[4].transactions.empty());
}

TEST_F(SieReader, VouchersOfEverySeriesAreKeptAsWrittenWithTheirLines)
{
    // The empty series (as files for import write it, number and all), "0" and "#", each in a line
    // the plain reader takes and in one read by its tokens (a trailing field it does not know).
    for (const char* tail : {"", " 0 x"}) {
        SCOPED_TRACE(tail);
        CSieKontoImport target;
        const std::string t = tail;
        readKonto("#VER \"\" 1 20100104 \"Papper\"" + t + "\n{\n#TRANS 1920 {} -1200" + t + "\n#TRANS 5410 {} 1200\n}\n"
                  "#VER \"\" \"\" 20110225 \"Loner\"" + t + "\n{\n#TRANS 7010 {} 10\n#TRANS 1940 {} -10\n}\n"
                  "#VER 0 1 20120101 \"Kontoavslut\"" + t + "\n{\n#TRANS 2099 {} 5\n#TRANS 2098 {} -5\n}\n"
                  "#VER # 1 20090731 \"Avskrivning\" 20091202" + t + "\n{\n#TRANS 7830 {} 133\n}\n"
                  "#VER # 1 20090831 \"Avskrivning\" 20091202\n{\n#TRANS 7830 {} 80\n}\n",
                  target);
        EXPECT_EQ(result_, 1);
        const CVoucherStore& v = target.getVouchers();
        ASSERT_EQ(v.size(), 5u);
        const std::vector<std::tuple<std::string, int, int, std::size_t>> expected = {
            {"", 1, 20100104, 2}, {"", 0, 20110225, 2}, {"0", 1, 20120101, 2}, {"#", 1, 20090731, 1}, {"#", 1, 20090831, 1}};
        for (std::size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(std::string(v[i].series), std::get<0>(expected[i])) << i;
            EXPECT_EQ(v[i].number, std::get<1>(expected[i])) << i;
            EXPECT_EQ(v[i].date, std::get<2>(expected[i])) << i;
            EXPECT_EQ(v[i].transactions.size(), std::get<3>(expected[i])) << i;
        }
        EXPECT_EQ(v[0].transactions[0].amount, -1200);
        EXPECT_EQ(v[4].transactions[0].amount, 80);
        EXPECT_TRUE(messages().empty());
    }
}

TEST_F(SieReader, FieldsAreApartByBlanksOnlyAndSignedNumbersStay)
{
    CSieKontoImport target;
    readKonto("#FNAMN Bygg-och/Plan\n#ORGNR 556000-1234\n#KONTO 6540 IT-tj\x84nster\n"
              "#KONTO\t5400\tF\x94rbrukningsinventarier/-material\n#KONTO 1510 Kund:fordr,ingar\\x\n"
              "#UB 0 6540 -250.50\n#UB 0 5400 -.5\n"
              "#VER A 1 20060105 FA20031/Elverket\n{\n#TRANS 6540 {} -100 20060105 BE/FA30031/Butiken\n"
              "#TRANS 5400 {} 100 20060105 a-b\n#TRANS 3041 {1 Nord} -3550.00 20060105 \"Nord\"\n}\n",
              target);
    EXPECT_EQ(result_, 1);
    EXPECT_EQ(target.getName(), RWCString("Bygg-och/Plan"));
    EXPECT_EQ(target.getOrgNumber(), RWCString("556000-1234")); // two numbers, the second one negative
    EXPECT_EQ(target.findAccount(6540)->name, RWCString("IT-tj\xE4nster"));
    EXPECT_EQ(target.findAccount(5400)->name, RWCString("F\xF6rbrukningsinventarier/-material"));
    EXPECT_EQ(target.findAccount(1510)->name, RWCString("Kund:fordr,ingar\\x"));
    EXPECT_EQ(target.findAccount(6540)->closingBalance, -250.5);
    EXPECT_EQ(target.findAccount(5400)->closingBalance, -0.5);
    const CVoucherStore& v = target.getVouchers();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].text, "FA20031/Elverket");
    ASSERT_EQ(v[0].transactions.size(), 3u);
    EXPECT_EQ(v[0].transactions[0].amount, -100);
    EXPECT_EQ(v[0].transactions[0].text, "BE/FA30031/Butiken");
    EXPECT_EQ(v[0].transactions[1].text, "a-b");
    EXPECT_EQ(v[0].transactions[2].amount, -3550); // an unquoted object ends at its list's "}"
    EXPECT_EQ(v[0].transactions[2].text, "Nord");
    EXPECT_TRUE(messages().empty());
}

TEST_F(SieReader, BudgetRowsOfObjectsLeaveTheAccountsOwnBudget)
{
    // The account's budget is its row with the empty list (or none); a row of objects is theirs,
    // before or after it.
    CSieKontoImport target;
    readKonto("#PBUDGET 0 200601 3010 {} -100.00\n#PBUDGET 0 200601 3010 {1 \"A\"} -40.00\n"
              "#PBUDGET 0 200602 3010 {1 \"A\"} -7\n#PBUDGET 0 200602 3010 { } -70\n"
              "#PBUDGET 0 200603 3010 -30\n#PBUDGET 0 200604 3010 {1 \"A\" 2 \"B\"} -1\n",
              target);
    EXPECT_EQ(result_, 1);
    const auto& b = target.getBudgets();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].month, 1);
    EXPECT_EQ(b[0].amount, -100);
    EXPECT_EQ(b[1].month, 2);
    EXPECT_EQ(b[1].amount, -70);
    EXPECT_EQ(b[2].month, 3);
    EXPECT_EQ(b[2].amount, -30);

    // The same through the one read for values and accounts.
    CSieImport values;
    CSieKontoImport accounts;
    CSieParser parser(&values, file("b.se", "#PBUDGET 0 200601 3010 {} -100.00\n#PBUDGET 0 200601 3010 {1 \"A\"} -40.00\n"), 1);
    parser.alsoReadAccounts(&accounts);
    EXPECT_EQ(parser.parse(), 1);
    ASSERT_EQ(accounts.getBudgets().size(), 1u);
    EXPECT_EQ(accounts.getBudgets()[0].amount, -100);
}

TEST_F(SieReader, AFileThatDidNotOpenIsReportedAndNotRead)
{
    const RWCString missing = RWCString((program_ / "saknas.se").string().c_str());
    CSieKontoImport target;
    CSieKontoParser parser(&target, missing, 1);
    EXPECT_FALSE(parser.isReady());
    EXPECT_EQ(parser.nextToken(), SieTok::END);
    EXPECT_EQ(parser.parse(), 0);
    CSieImport values;
    CSieParser valuesParser(&values, missing, 1);
    EXPECT_EQ(valuesParser.parse(), 0);
    const std::vector<std::string> shown = messages();
    ASSERT_EQ(shown.size(), 2u);
    for (const std::string& m : shown)
        EXPECT_NE(m.find(utf8(RWCString("Kan inte öppna filen ")) + utf8(kit::displayPath(missing))), std::string::npos) << m;
    EXPECT_TRUE(target.getAccounts().empty());
}

TEST_F(SieReader, ALastLineWithoutALineEndReadsAsWithOne)
{
    // More than a buffer of lines, the last one like the others but without its line end: the bytes
    // after it in the buffer are that line end and the lines after it of an earlier read, which a
    // reader that went past the last line would take in.
    const std::string line = "#TRANS 1930 {} 7 20060101 \"Betalning\"\n";
    std::string text = "#VER A 1 20060101\n{\n";
    const std::size_t lines = (1 << 20) / line.size() + 1;
    for (std::size_t i = 0; i < lines; ++i)
        text += line;
    text += line.substr(0, line.size() - 1);
    for (const std::string end : {"", "\n"}) {
        SCOPED_TRACE(end.size());
        CSieKontoImport target;
        readKonto(text + end, target);
        EXPECT_EQ(result_, 1);
        ASSERT_EQ(target.getVouchers().size(), 1u);
        const CTransList t = target.getVouchers()[0].transactions;
        ASSERT_EQ(t.size(), lines + 1);
        EXPECT_EQ(t[lines].amount, 7);
        EXPECT_EQ(t[lines].text, "Betalning");
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(SieReader, VoucherBlocksReadTheSameWhereverTheFirstReadEndsInThem)
{
    // The first read of the file gives a buffer less one byte; a long first line moves that end to each
    // byte of the voucher lines in turn, the line numbers of the error after them included.
    const std::string block = "#VER A 1 20060101\n  {  \n\t#TRANS 1930 {} -5.25 20060101 \"x\"\n"
                              " #TRANS 2641 {1 \"2\"} 5.25\n}\t\n#VER \"B\" 2 20060102 \"t\" 20060103\n{\n"
                              "#TRANS 3010 {} 7\n}\n#UB 0 1930 |\n";
    const std::size_t firstRead = (1 << 20) - 1;
    for (std::size_t at = 0; at <= block.size(); ++at) {
        SCOPED_TRACE(at);
        const std::size_t before = messages().size();
        CSieKontoImport target;
        readKonto("#PROGRAM \"" + std::string(firstRead - at - 14, 'p') + "\" 1\n" + block, target);
        EXPECT_EQ(result_, 0);
        const CVoucherStore& v = target.getVouchers();
        ASSERT_EQ(v.size(), 2u);
        EXPECT_EQ(v[1].series, "B");
        EXPECT_EQ(v[1].registrationDate, 20060103);
        const CTransList t = v[0].transactions;
        ASSERT_EQ(t.size(), 2u);
        EXPECT_EQ(t[0].amount, -5.25);
        EXPECT_EQ(t[0].text, "x");
        EXPECT_EQ(t[1].account, 2641);
        ASSERT_EQ(v[1].transactions.size(), 1u);
        EXPECT_EQ(v[1].transactions[0].amount, 7);
        ASSERT_GT(messages().size(), before);
        EXPECT_NE(messages()[before].find("rad 11:"), std::string::npos) << messages()[before];
    }
}

TEST_F(SieReader, HeaderReadKeepsNamesButNoAmounts)
{
    CSieKontoImport target;
    readKonto("#KONTO 1910 Kassa\n#UB 0 1910 250\n#SRU 1910 7281\n#FNAMN X\n#ORGNR 556000-1234\n"
              "#RAR 0 20060101 20061231\n#KONTO 1920 Bank\n",
              target, 0);
    EXPECT_EQ(result_, 1);
    ASSERT_EQ(target.getAccounts().size(), 1u); // stopped before the second #KONTO
    EXPECT_EQ(target.getAccounts()[0].closingBalance, 0);
    EXPECT_EQ(target.getAccounts()[0].sruCode1, 0);
}

TEST_F(SieReader, SieParserTakesCurrentYearAmountsAndIgnoresVoucherLines)
{
    sparseMap("R2.sru", {{7281, 135000001}, {7410, -135000002}});
    CSieImport target;
    ASSERT_TRUE(target.readSruFieldMap("R2"));
    CSieParser parser(&target,
                      file("sru.se", "#SRU 1930 7281\n#UB 0 1930 500.4\n#UB -1 1930 77\n"
                                     "#SRU 3010 7410\n#SRU 3011 7410\n#RES 0 3010 -500\n#RES 0 3011 -250\n"
                                     "#VER \"\" 1930 20060105\n{\n#TRANS 1930 {} 5\n}\n"),
                      1);
    ASSERT_EQ(parser.parse(), 1);
    ASSERT_TRUE(target.buildDataList());
    std::vector<std::pair<int, double>> values;
    target.forEachValue([&](int id, int, double v) { values.push_back({id, v}); });
    EXPECT_EQ(values, (std::vector<std::pair<int, double>>{{135000001, 500}, {135000002, 750}}));
}

// One read for the values and the accounts gives each exactly what its own reader gives, also on
// lines whose rest only the accounts' reader goes on reading (a keyword after an account name, an
// opening balance, braces).
TEST_F(SieReader, OneReadForValuesAndAccountsMatchesTheTwoReaders)
{
    const std::string text = "#FNAMN \"Bolaget AB\"\n#ORGNR 556000-1234\n#RAR 0 20060101 20061231\n"
                             "#RAR -1 20050101 20051231\n#ADRESS \"K\" \"Gatan 1\" \"123 45 Staden\" \"08-1\"\n"
                             "#KONTO 1910 Kassa\n#KONTO 1920 Bank UB 0 1920 99\n#KONTO 2010 Eget SRU 2010 7301\n"
                             "#SRU 1910 7281\n#SRU 1920 7281\n#SRU 3010 7410\n#SRU 1910 7282\n"
                             "#IB 0 1910 100 FNAMN Annat\n#IB -1 1910 50\n#UB 0 1910 250.5\n#UB -1 1910 7\n"
                             "#RES 0 3010 -500\n#RES -1 3010 -400\n#RES 0 1920 12 RES 0 1910 1\n"
                             "#PBUDGET 0 200601 3010 {} -40\n{ UB 0 1920 5 }\n"
                             "#VER A 1 20060105 \"Text\"\n{\n#TRANS 1910 {} 5\n#TRANS 3010 {} -5\n}\n";
    const RWCString path = file("both.se", text);

    CSieImport ownValues;
    CSieParser valuesReader(&ownValues, path, 1);
    ASSERT_EQ(valuesReader.parse(), 1);
    CSieKontoImport ownAccounts;
    CSieKontoParser accountsReader(&ownAccounts, path, 1);
    accountsReader.setBalancesOnly(true);
    ASSERT_EQ(accountsReader.parse(), 1);

    CSieImport values;
    CSieKontoImport accounts;
    CSieParser reader(&values, path, 1);
    reader.alsoReadAccounts(&accounts);
    ASSERT_EQ(reader.parse(), 1);

    const auto sru = [](const CSieImport& i) {
        std::vector<std::tuple<int, int, double>> out;
        for (const CSruItem& s : i.getSruList())
            out.emplace_back(s.account, s.code, s.amount);
        return out;
    };
    const auto company = [](const CSieImport& i) {
        return std::vector<std::string>{utf8(i.getName()), utf8(i.getOrgNumber()), utf8(i.getStreetAddress()),
                                        utf8(i.getPostalCode()), utf8(i.getTown()), utf8(i.getTelephone()),
                                        utf8(i.getCurrentYear()), utf8(i.getPreviousYear())};
    };
    const auto accountRows = [](const CSieKontoImport& i) {
        std::vector<std::tuple<int, std::string, double, double, int, int>> out;
        for (const CKonto& k : i.getAccounts())
            out.emplace_back(k.account, utf8(k.name), k.openingBalance, k.closingBalance, k.sruCode1, k.sruCode2);
        return out;
    };
    const auto budgets = [](const CSieKontoImport& i) {
        std::vector<std::tuple<int, double, int, int>> out;
        for (const CBudget& b : i.getBudgets())
            out.emplace_back(b.account, b.amount, b.year, b.month);
        return out;
    };
    EXPECT_EQ(sru(values), sru(ownValues));
    EXPECT_EQ(company(values), company(ownValues));
    EXPECT_EQ(sru(accounts), sru(ownAccounts));
    EXPECT_EQ(company(accounts), company(ownAccounts));
    EXPECT_EQ(accountRows(accounts), accountRows(ownAccounts));
    EXPECT_EQ(budgets(accounts), budgets(ownAccounts));
    // The fixture reaches the lines that differ: the accounts' reader took what the values' did not.
    EXPECT_NE(company(ownAccounts), company(ownValues));
    EXPECT_EQ(ownAccounts.getVouchers().size(), 0u);
    EXPECT_EQ(accounts.getVouchers().size(), 0u);
    EXPECT_TRUE(messages().empty());
}

} // namespace

// Each line once with blanks only between its fields and once with a "~" (a separator as good as a
// blank) before them, each followed by a transaction line whose word account takes the last number
// read: what was read, the errors and that number must come out the same both ways. Each shape comes
// once after that line and once after plain lines (read on from one to the next).
class SieLineShapes : public SieReader {
protected:
    struct Read {
        std::vector<std::string> lines;
        std::vector<std::string> errors;
    };
    Read read(const std::string& head, const std::vector<std::string>& shapes, bool marked, const std::string& after)
    {
        std::string text = head;
        for (const std::string& s : shapes)
            text += (marked ? s.substr(0, s.find_first_of(" \t")) + " ~" + s.substr(s.find_first_of(" \t")) : s) +
                    after;
        const std::size_t before = messages().size();
        CSieKontoImport target;
        readKonto(text, target);
        Read out;
        out.lines.push_back(std::to_string(result_));
        for (const CVer v : target.getVouchers()) {
            out.lines.push_back(std::string(v.series) + "|" + std::to_string(v.number) + "|" + std::to_string(v.date) +
                                "|" + std::string(v.text) + "|" + std::to_string(v.registrationDate));
            for (const CTrans t : v.transactions) {
                char amount[64];
                std::snprintf(amount, sizeof amount, "%a", t.amount);
                out.lines.push_back(std::to_string(t.account) + " " + amount + " [" + std::string(t.text) + "]");
            }
        }
        const std::vector<std::string> all = messages();
        out.errors.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        return out;
    }
    void expectSameBothWays(const std::string& head, const std::vector<std::string>& shapes)
    {
        for (const std::string after : {"\n{\n#TRANS x {} 7\n}\n", "\n{\n#TRANS x {} 7\n  #TRANS 2 {} 7\n\t}\n"}) {
            SCOPED_TRACE(after);
            const Read plain = read(head, shapes, false, after);
            const Read marked = read(head, shapes, true, after);
            EXPECT_EQ(plain.lines, marked.lines);
            EXPECT_EQ(plain.errors, marked.errors);
            EXPECT_GT(plain.lines.size(), shapes.size()); // the lines were read
            EXPECT_FALSE(plain.errors.empty()); // the last line's
        }
    }
};

TEST_F(SieLineShapes, TransactionLinesOfEveryShapeReadAsTheirTokens)
{
    const std::string x256(256, 'x');
    std::vector<std::string> shapes = {
        " 1930 {} -1234.56 20060101 \"Betalning\"", " 1930 {} 100", " 1930 {} 100 20060101",
        " 4010 {1 \"10\" 6 \"P}1\"} 250.75 20060102 \"Kaffe\"", "\t1930\t{}\t5\t20060101\t\"\"",
        " 1930 {} 5 20060101 \"Ink\x94p\" ", " 1930 {} 5 20060101 \"a\" 1.00 \"sign\"",
        " 1930 {} 5 \"utan datum\"", " 1930 {} 5 20060101 \"back\\\\slash \\\"q\\\"\"", " -1930 {} -5",
        " 1930 {} 12345678901234567890.5 20060101 \"l\x86ng\"", " 1930 {} 0.1 20060101 \"x\"",
        " 1930 100.5", " 1930 {} 5 20060101 \"inget slut", " 1930 {} 5 20060101 \"" + x256 + "\"",
        " 1930 {} 5 20060101 \"" + x256 + "yz\"", " 1930 {1 \"" + x256 + "\"} 5", " 1930 {1 \"" + x256 + "9\"} 5 6",
        " 1930{} 5", " 1930 {}5", " 1930 {} 5 20060101\"t\"", " 1930 {} -.5", " 1930 {} 5 20060101 \"a\"\"b\"",
        " 1930 {} 5 20060101 \"a\" \"b\"", " 1930 {} 5.5.5", " 1930 {} 5 2006-01-01", " 1930 {x} 5", " 1930 {} ",
        " 1930 {", " 1930", " 0 {} 5", " 1930 {} 0 20060101 \"noll\"", " 1930 {} 5 20060101 \"r\x0d\"",
        " 1930 {} 5 20060101 \"a\" 0.00", "\t1930\t{}\t-1250.00\t20100102\t\"a\"\t0.00\t\"sign\"\t",
        " 1930 {} 5 20060101 \"a\" -2 3", " 1930 {} 5 20060101 \"a\" 2x", " 1930 {} 5 20060101 \"a\" 2 x",
        " 1930 {} 5 20060101 \"a\" \"b\"c", " 1930 {} 5 20060101 \"a\" \"b\\\"\"", " 1930 {} 5 20060101 \"a\" .5",
        " 1930 {} 5 20060101 \"a\" \"" + x256 + "y\"", " 1930 {} 5 20060101 \"a\"-1",
        " 1930 {} 5 20060101 \"1820\\A012 Cykel\"", " 1930 {1 \"a\\\"}\"} 5 20060101 \"t\"",
        " 1930 {} 5 20060101 \"" + std::string(254, 'x') + "\\\"\\\\\"", " 1930 {} 5 20060101 \"" + x256 + "\\\"\"",
        " 1930 {} 5 20060101 \"" + std::string(255, 'x') + "\\\"\"", " 1930 {} 5 20060101 \"\\\"\x94\\",
        " 1930 {} 5 20060101 BE", "\t1930\t{}\t5\t20060101\tBE/FA30031/Butiken\t2", " 3041 {1 Nord} -3550.00 20210123 \"\" 216",
        " 3041 {1 Nord 2 \"x\"} 5", " 3041 {1 !x} 5", " 3041 {1 N\x8e" "d}5", " 1930 {} 5 20060101 VER", " 1930 {} 5 20060101 a}",
        " 1930 {} 5 20060101 \x8e" "b", " 1930 {} 5 20060101 !x", " 1930 {} 5 20060101 a\"b\"", " 1930 {} 5 20060101 x 1 \"s\"",
        " 1930 {} 5 |"}; // an error, last: reading stops after its record
    for (std::string& s : shapes)
        s = "#TRANS" + s;
    expectSameBothWays("#VER A 1 20060101 \"v\"\n{\n", shapes);
}

TEST_F(SieLineShapes, VoucherLinesOfEveryShapeReadAsTheirTokens)
{
    const std::string x257(257, 'x');
    std::vector<std::string> shapes = {
        " A 1 20060101 \"Ink\x94p\" 20060102", " A 2 20060101 \"t\"", " A 3 20060101", " B1 4 20060101 \"x\"",
        " 12 5 20060101", " \"C\" 6 20060101 \"q\"", " \"1C\" 7 20060101", " \"\" 8 20060101", " UB 9 20060101",
        " VER 10 20060101", " A 11 20060101 20060102", " A 12 20060101 \"t\" 20060102 \"sign\"",
        " A 13 20060101 \"t\"20060102", " A 14 -20060101 \"neg\"", " A 0 20060101 \"noll\"",
        " A 15 20060101.5 \"del\"", " \x8e 16 20060101 \"\x8e-serien\"", " A 1 20060301 \"igen\" 20060302",
        " A~ 17 20060101", " A 18", " A 19 20060101 \"" + x257 + "\"", " %A 20 20060101", " A 21 20060101 \"t\" x",
        " _ 22 20060101", " A\t23\t20060101\t\"tab\"\t20060105", " A 24 20060101 \"t\" 20060105 ",
        " A 25 20060101 \"a\\\"b\"", " A 26 2006 0101", " AB 27 20060101", " A 28 20060101 \"", " A",
        " A 30 20060101 \"t\" 20060102 \"sign\" 7", " A 31 20060101 \"t\" 20060102 8 \"s\"",
        "\tA\t32\t20060101\t\"t\"\t20060102\t\"2 Christer\"\t", " A 33 20060101 \"t\" \"sign\"",
        " A 34 20060101 \"t\" 20060102 \"s\"x", " A 35 20060101 \"t\" 20060102 y",
        " 0 36 20060101", " 01 37 20060101", " 1234567890 38 20060101", " 123456789 39 20060101 \"t\"",
        " # 40 20060101 \"Avskr\" 20091202 \"2 C\"", " #A 41 20060101", " 1.5 42 20060101", " 7x 43 20060101",
        " \"a\\\"b\" 44 20060101 \"x\\\\y\"", " A 45 20060101 \"1820\\A012\"",
        " \"A\" \"12\" 20060101 \"t\"", " \"A\" \"\" 20060101 \"t\"", " \"A\" \"1 2\" 20060101", " \"A\" \"x\" 20060101",
        " \"A\" \"1234567890\" 20060101", " \"A\" \"12\"20060101", " C 12 20090101 BE", "\tD 6 20091001 FA20031/Elverket 20091001",
        " A 46 20060101 UB", " A 47 20060101 a}", " A 48 20060101 !x", " A 49 20060101 \x8e\x99 7 \"s\"",
        " A 29 |"}; // an error, last: reading stops after its record
    for (std::string& s : shapes)
        s = "#VER" + s;
    expectSameBothWays("", shapes);
}

TEST_F(SieReader, KeywordsAfterAHashAreWholeWordsOfTheFile)
{
    using namespace SieTok;
    EXPECT_EQ(tokens("#TRANS 1\n#TRANSX 2\n#VER\t3\n#VERA\n#( TRANS \n#TRANS"),
              (Tokens{{HASH, ""}, {TRANS, "TRANS"}, {NUMBER, "1.000000"}, {EOL, ""}, {HASH, ""}, {WORD, "TRANSX"},
                      {NUMBER, "2.000000"}, {EOL, ""}, {HASH, ""}, {VER, "VER"}, {NUMBER, "3.000000"}, {EOL, ""},
                      {HASH, ""}, {WORD, "VERA"}, {EOL, ""}, {HASH, ""}, {LPAREN, ""}, {TRANS, "TRANS"}, {EOL, ""},
                      {HASH, ""}, {TRANS, "TRANS"}}));
    // A file that ends in "#" after more than a buffer of lines: what the buffer held before is no word.
    for (int extra = 0; extra < 9; ++extra) {
        const int lines = (1 << 20) / 9 + extra;
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += "#TRANS 1\n";
        text += "#";
        CSieLexicalAnalysator lex(file("big.se", text));
        int trans = 0, last = END, t;
        for (int n = 0; n < 4 * lines + 8 && (t = lex.nextToken()) != END; ++n) {
            trans += t == TRANS;
            last = t;
        }
        EXPECT_EQ(trans, lines);
        EXPECT_EQ(last, HASH);
    }
}
