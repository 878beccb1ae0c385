// The SIE readers over real files written by accounting programs (read in place from the shared test
// data). Each row compares what the reader keeps with the tag-line counts of the data set's
// SOURCES.md and says where they differ.

#include "exchange/SieParser.h"
#include "tests/exchange/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using exchange::testing::present;
using exchange::testing::ReaderTest;
using exchange::testing::utf8;

namespace {

const std::string kSieDir = std::string(VT_TESTDATA_DIR) + "/sie/";

struct Expected {
    const char* file;
    // Lines tagged #KONTO, #VER, #TRANS in SOURCES.md.
    int kontoLines, verLines, transLines;
    // What the account reader keeps.
    int accounts, vouchers, transactions, openings, closings, budgets;
    // Errors shown: line and message.
    std::vector<std::pair<int, const char*>> errors;
    // Why the kept counts differ from the tagged lines (empty: they agree).
    const char* why;
};

const char* const kSymbol3 = "Felaktig symbol 3";
const char* const kSyntax = "Syntax fel i SIE filen, felaktigt innehåll i posten";

// openings / closings: accounts whose opening (IB 0, RES -1) or closing (UB 0, RES 0) balance is not 0.
// budgets: distinct (account, period) of the year-0 #PBUDGET lines.
const std::vector<Expected> kFiles = {
    {"alipsa_VismaCompact_44_sie4.se", 301, 286, 949, 301, 286, 949, 58, 53, 0, {}, ""},
    {"alipsa_e-conomic_9.se", 407, 57, 160, 407, 57, 160, 40, 43, 0, {}, ""}, // every #VER has the empty series ""
    {"jsisie_Avendo510_sie4.SE", 565, 20, 76, 565, 20, 76, 45, 35, 0, {}, "#RTRANS/#BTRANS are no keywords: skipped"},
    {"jsisie_Avendo_transaktioner_ovnbolag-bad-balance.se", 567, 163, 671, 567, 163, 671, 83, 82, 624, {},
     "the voucher balance is not checked; half the #PBUDGET lines are year -1 (not kept)"},
    {"jsisie_Avendo_transaktioner_ovnbolag.se", 567, 163, 671, 567, 163, 671, 83, 82, 624, {},
     "half the #PBUDGET lines are year -1 (not kept)"},
    {"jsisie_BL0001_typ1.SE", 117, 0, 0, 117, 0, 0, 35, 45, 0, {}, ""},
    {"jsisie_BL0001_typ2.SE", 117, 0, 0, 117, 0, 0, 35, 45, 24, {}, ""},
    {"jsisie_BL0001_typ3.SE", 117, 0, 0, 117, 0, 0, 35, 45, 24, {}, ""},
    {"jsisie_BL0001_typ4.SE", 117, 84, 405, 117, 84, 403, 35, 45, 24, {},
     "2 #TRANS of amount 0 dropped; #RTRANS/#BTRANS skipped"}, // 12 #VER of the series #
    {"jsisie_BL0001_typ4I.SI", 0, 1, 10, 0, 1, 10, 0, 0, 0, {}, ""}, // #VER "" 0: empty series, no number
    {"jsisie_Briljant_Test3.SE", 117, 0, 0, 117, 0, 0, 35, 38, 72, {},
     "145 #PBUDGET lines per object fall on 72 (account, period) pairs"},
    {"jsisie_Briljant_Test4.SE", 81, 167, 1464, 81, 167, 1456, 10, 64, 73, {},
     "8 #TRANS of amount 0 dropped; 146 #PBUDGET lines fall on 73 (account, period) pairs"},
    {"jsisie_Edison_typ4si.si", 299, 81, 287, 299, 81, 287, 0, 0, 0, {}, ""}, // #VER 0 1: the series "0"
    {"jsisie_Fortnox_Sie4.si", 133, 165, 869, 133, 165, 869, 48, 48, 0, {}, ""},
    {"jsisie_KontekLon_Lonekorning.SI", 0, 1, 25, 0, 1, 25, 0, 0, 0, {}, ""}, // #VER "" "": no series, no number
    {"jsisie_MAMUT_SIE4_EXPORT.SE", 412, 168, 458, 412, 168, 458, 11, 16, 0, {}, ""},
    {"jsisie_Magenta_SIE4E.se", 136, 19, 84, 136, 19, 84, 20, 48, 0, {}, ""},
    {"jsisie_Norstedts_Bokslut_SIE1.se", 351, 0, 0, 351, 0, 0, 95, 90, 0, {}, ""},
    {"jsisie_Norstedts_Bokslut_SIE4E.se", 351, 177, 678, 351, 177, 678, 95, 90, 0, {}, ""},
    {"jsisie_Norstedts_Revision_SIE1.SE", 351, 0, 0, 351, 0, 0, 28, 90, 0, {}, ""},
    // UTF-8 read as code page 437: its letters come out as the conversion makes them (the unquoted
    // names run to their blanks), every field still reads.
    {"jsisie_SIE4_Exempelfil_med_underdim_UTF8.SE", 530, 295, 1330, 530, 295, 1330, 87, 85, 0, {}, ""},
    {"jsisie_SmallOffice_Sie1+2.se", 868, 0, 0, 868, 0, 0, 12, 2, 0, {}, "its #PBUDGET lines are all year -1"},
    {"jsisie_SoftOneXE_SIE2.SE", 373, 0, 0, 373, 0, 0, 65, 74, 0, {}, ""},
    {"jsisie_Specter_SIE_exempelfil.se", 540, 26, 148, 540, 26, 148, 52, 47, 0, {}, ""},
    {"jsisie_Visma_Bokforing_Sie1.SE", 553, 0, 0, 553, 0, 0, 61, 46, 0, {}, ""},
    {"sie4j_BL2021_Arousells_Visning_AB_UTF8.SE", 258, 10, 83, 258, 10, 83, 61, 90, 0, {},
     "UTF-8 only inside quotes; CR LF reads as one line end"},
    {"sie4j_BLBLOV_SIE4_ISO_8859_15.SE", 202, 20, 74, 202, 20, 74, 37, 34, 276, {}, ""},
    {"sie4j_Quotes_test.si", 0, 1, 3, 0, 0, 0, 0, 0, 0, {{6, kSymbol3}, {7, kSyntax}},
     "UTF-8 \"Ö\" in the unquoted #FNAMN begins no word; reading stops after that record"},
    {"sie4j_SIE_with_missing_program_version.se", 0, 3, 23, 0, 3, 23, 0, 0, 0, {}, ""},
};

class SieFiles : public ReaderTest {
protected:
    // Reads a real file whole; fails, naming the file, when it is missing or shows an error.
    void readWhole(const std::string& name, CSieKontoImport& target)
    {
        ASSERT_TRUE(present(kSieDir + name));
        CSieKontoParser parser(&target, RWCString((kSieDir + name).c_str()), 1);
        ASSERT_EQ(parser.parse(), 1) << name;
    }
};

TEST_F(SieFiles, EveryFileIsReadToItsEndWithCountsExplained)
{
    ASSERT_TRUE(std::filesystem::is_directory(kSieDir)) << kSieDir;
    std::size_t filesInFolder = 0;
    for (const auto& e : std::filesystem::directory_iterator(kSieDir))
        filesInFolder += e.path().filename() != "SOURCES.md";
    EXPECT_EQ(filesInFolder, kFiles.size());

    for (const Expected& x : kFiles) {
        SCOPED_TRACE(x.file);
        answers_.clearRecords();
        if (!present(kSieDir + x.file)) {
            ADD_FAILURE() << present(kSieDir + x.file).message();
            continue;
        }
        CSieKontoImport target;
        CSieKontoParser parser(&target, RWCString((kSieDir + x.file).c_str()), 1);
        ASSERT_TRUE(parser.isReady());
        const int ok = parser.parse();

        std::size_t transactions = 0;
        for (const CVer v : target.getVouchers())
            transactions += v.transactions.size();
        int openings = 0, closings = 0;
        for (const CKonto& k : target.getAccounts()) {
            openings += k.openingBalance != 0;
            closings += k.closingBalance != 0;
        }
        EXPECT_EQ(static_cast<int>(target.getAccounts().size()), x.accounts);
        EXPECT_EQ(static_cast<int>(target.getVouchers().size()), x.vouchers);
        EXPECT_EQ(static_cast<int>(transactions), x.transactions);
        EXPECT_EQ(openings, x.openings);
        EXPECT_EQ(closings, x.closings);
        EXPECT_EQ(static_cast<int>(target.getBudgets().size()), x.budgets);
        const bool agrees = x.accounts == x.kontoLines && x.vouchers == x.verLines && x.transactions == x.transLines;
        if (!agrees || !x.errors.empty()) {
            EXPECT_STRNE(x.why, "") << "a row whose counts differ says why";
        }

        // Errors name the file (base name) and the line.
        EXPECT_EQ(ok, x.errors.empty() ? 1 : 0);
        std::vector<std::string> shown = messages();
        ASSERT_EQ(shown.size(), x.errors.size());
        // The program's path texts are lower case (the file still opens by its real name).
        std::string base = std::filesystem::path(x.file).stem().string();
        for (char& ch : base)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_NE(shown[i].find("\t\t" + base + "\n"), std::string::npos) << shown[i];
            EXPECT_NE(shown[i].find(utf8(RWCString("har ett fel på rad ")) + std::to_string(x.errors[i].first) + ":"),
                      std::string::npos)
                << shown[i];
            EXPECT_NE(shown[i].find(utf8(RWCString(x.errors[i].second))), std::string::npos) << shown[i];
        }
    }
}

// Visma's type 1 file of its practice company: code page 437 letters in quoted and unquoted fields.
const char* const kVisma = "jsisie_Visma_Bokforing_Sie1.SE";

TEST_F(SieFiles, SwedishLettersOfCodePage437FilesComeOutAsAnsi)
{
    CSieKontoImport target;
    ASSERT_NO_FATAL_FAILURE(readWhole(kVisma, target));
    EXPECT_EQ(target.getName(), RWCString("Övningsbolaget AB"));          // quoted
    EXPECT_EQ(target.findAccount(1060)->name, RWCString("Hyresrätt"));    // unquoted word
    EXPECT_EQ(target.findAccount(1110)->name, RWCString("Byggnader"));
    EXPECT_EQ(target.findAccount(2440)->name, RWCString("Leverantörsskulder"));
    EXPECT_EQ(target.getOrgNumber(), RWCString("556252-9155"));
    EXPECT_EQ(target.getStreetAddress(), RWCString("Storgatan 1"));
    EXPECT_EQ(target.getPostalCode(), RWCString("123 45"));
    EXPECT_EQ(target.getTown(), RWCString("STORSTAD"));
    EXPECT_EQ(target.getCurrentYear(), RWCString("20100101-20101231"));
    EXPECT_EQ(target.getPreviousYear(), RWCString("20090101-20091231"));

    ASSERT_TRUE(present(kSieDir + "jsisie_Magenta_SIE4E.se"));
    CSieKontoImport magenta;
    CSieKontoParser magentaParser(&magenta, RWCString((kSieDir + "jsisie_Magenta_SIE4E.se").c_str()), 0);
    ASSERT_EQ(magentaParser.parse(), 1);
    EXPECT_EQ(magenta.getName(), RWCString("TESTFÖRETAGET AB"));
}

TEST_F(SieFiles, UnquotedNamesRunToTheirBlanks)
{
    struct Case {
        const char* file;
        int account;
        const char* name;
    };
    const Case cases[] = {
        {kVisma, 6540, "IT-tjänster"},
        {"jsisie_Avendo510_sie4.SE", 6540, "IT-tjänster"},
        {"jsisie_Norstedts_Bokslut_SIE1.se", 5400, "Förbrukningsinventarier/-material"},
        {"jsisie_Norstedts_Revision_SIE1.SE", 6100, "Kontorsmateriel/trycksaker"},
        {"jsisie_SoftOneXE_SIE2.SE", 6500, "Div.Fr,m.EIO.EA."}, // 7-bit letters, as written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CSieKontoImport target;
        ASSERT_NO_FATAL_FAILURE(readWhole(c.file, target));
        ASSERT_NE(target.findAccount(c.account), nullptr);
        EXPECT_EQ(target.findAccount(c.account)->name, RWCString(c.name));
    }
    // Unquoted voucher and transaction texts too.
    CSieKontoImport norstedts;
    ASSERT_NO_FATAL_FAILURE(readWhole("jsisie_Norstedts_Bokslut_SIE4E.se", norstedts));
    bool seen = false;
    for (const CVer v : norstedts.getVouchers())
        if (v.series == "D" && v.number == 6) {
            seen = true;
            EXPECT_EQ(v.text, "FA20031/Elverket");
            ASSERT_EQ(v.transactions.size(), 3u);
            EXPECT_EQ(v.transactions[0].text, "FA20031/Elverket");
        }
    EXPECT_TRUE(seen);
}

TEST_F(SieFiles, VouchersOfEverySeriesAreKeptAsWritten)
{
    // Each file's first voucher and how many of its series there are.
    struct Case {
        const char* file;
        const char* series;
        int number, date;
        std::size_t lines;    // its transactions
        std::size_t ofSeries; // vouchers of the series
    };
    const Case cases[] = {
        {"alipsa_e-conomic_9.se", "", 1, 20100104, 3, 57},   // e-conomic writes the empty series
        {"jsisie_Edison_typ4si.si", "0", 1, 20120101, 2, 1},
        {"jsisie_BL0001_typ4.SE", "#", 1, 20090731, 2, 12},  // a month's depreciation each
        {"jsisie_BL0001_typ4I.SI", "", 0, 20110824, 10, 1},  // for import: no series, no number
        {"jsisie_KontekLon_Lonekorning.SI", "", 0, 20110225, 25, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CSieKontoImport target;
        ASSERT_NO_FATAL_FAILURE(readWhole(c.file, target));
        const CVoucherStore& v = target.getVouchers();
        ASSERT_FALSE(v.empty());
        EXPECT_EQ(v[0].series, c.series);
        EXPECT_EQ(v[0].number, c.number);
        EXPECT_EQ(v[0].date, c.date);
        EXPECT_EQ(v[0].transactions.size(), c.lines);
        std::size_t ofSeries = 0;
        for (const CVer x : v)
            ofSeries += x.series == c.series;
        EXPECT_EQ(ofSeries, c.ofSeries);
    }
}

TEST_F(SieFiles, OtherEncodingsComeOutAsTheOemConversionMakesThem)
{
    // ISO-8859-15 "Ö" (0xD6) is a box character in code page 437 ("+"), "ö" (0xF6) is "÷".
    CSieKontoImport latin;
    CSieKontoParser latinParser(&latin, RWCString((kSieDir + "sie4j_BLBLOV_SIE4_ISO_8859_15.SE").c_str()), 1);
    ASSERT_EQ(latinParser.parse(), 1);
    EXPECT_EQ(latin.getName(), RWCString("+vningsf÷retaget AB"));
    // The UTF-8 files hold replacement characters (EF BF BD): "?", "+", "+".
    CSieKontoImport utf;
    CSieKontoParser utfParser(&utf, RWCString((kSieDir + "sie4j_BL2021_Arousells_Visning_AB_UTF8.SE").c_str()), 1);
    ASSERT_EQ(utfParser.parse(), 1);
    EXPECT_EQ(utf.findAccount(1119)->name, RWCString("Ackumulerade avskrivningar p?++ byggnader"));
}

TEST_F(SieFiles, HeaderReadStopsOnceNameNumberAndYearAreKnown)
{
    // In Visma's file #FNAMN, #ORGNR and #RAR 0 (line 10) come before the first #KONTO (line 14).
    ASSERT_TRUE(present(kSieDir + kVisma));
    CSieKontoImport target;
    CSieKontoParser parser(&target, RWCString((kSieDir + kVisma).c_str()), 0);
    ASSERT_EQ(parser.parse(), 1);
    EXPECT_EQ(parser.getCurrentToken(), SieTok::STOPPED);
    EXPECT_EQ(parser.getLineNumber(), 11); // the "#" of the line after #RAR 0 was read
    EXPECT_TRUE(target.getAccounts().empty());
    EXPECT_EQ(target.getName(), RWCString("Övningsbolaget AB"));
    EXPECT_EQ(target.getOrgNumber(), RWCString("556252-9155"));
    EXPECT_EQ(target.getCurrentYear(), RWCString("20100101-20101231"));
    EXPECT_FALSE(target.isPreviousYearRead()); // line 12
    EXPECT_TRUE(messages().empty());
}

TEST_F(SieFiles, SieImportSumsClosingAmountsBySruCodeThroughTheFormMap)
{
    sparseMap("R2.sru", {{7281, 135000001}, {7410, -135000002}, {7251, 1000000000 + 135000003}});
    ASSERT_TRUE(present(kSieDir + kVisma));
    CSieImport target;
    ASSERT_TRUE(target.readSruFieldMap("R2"));
    CSieParser parser(&target, RWCString((kSieDir + kVisma).c_str()), 1);
    ASSERT_EQ(parser.parse(), 1);
    ASSERT_TRUE(target.buildDataList());
    std::map<int, double> values;
    target.forEachValue([&](int id, int, double v) { values[id] = v; });
    // Sums of the #UB/#RES 0 amounts of every account with that #SRU code, rounded: 7281 the bank
    // accounts 1910, 1920, 1930 (149 310.87), 7410 the sales 3041 ... 3740 (-125 822.83), 7251 the
    // customers 1510 (138 272.77).
    EXPECT_EQ(values, (std::map<int, double>{{135000001, 149311}, {135000002, 125823}, {135000003, -138273}}));
}

} // namespace
