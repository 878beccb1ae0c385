// Import targets and field maps.

#include "exchange/SieImport.h"
#include "exchange/SruExport.h"
#include "tests/exchange/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

using exchange::testing::ReaderTest;

namespace {

// Exercises the import and export targets directly: the tests make the calls that set accounts,
// amounts, codes and vouchers, then read the results back. Field maps are written as small files
// by the fixture's helpers and must be loaded before buildDataList can give a list. A map entry
// carries a field id and, through its sign or an added 1000000000, how the value is to be taken.
// The last tests fill the voucher store and compare it with what was put in, in the same order.
class ImportTarget : public ReaderTest {};

// Copies the list, and turns a null pointer into an empty vector, so a test fails on the size
// instead of dereferencing null.
std::vector<CDataItem> items(const CSieImport& t)
{
    return t.getDataList() ? *t.getDataList() : std::vector<CDataItem>{};
}

TEST_F(ImportTarget, AccountsWithOneSruCodeAddUpInOneField)
{
    for (int sign : {1, -1}) {
        // A minus sign on an entry turns the value but not the field id. The two accounts on 7410
        // add up to -500 + -250 = -750, which stays -750 for sign 1 and becomes 750 for sign -1,
        // both under field 135000010.
        sparseMap("R2.sru", {{7410, sign * 135000010}, {7281, 1000000000 + 135000020}});
        CSieImport t;
        ASSERT_TRUE(t.readSruFieldMap("R2"));
        t.addSruCode(3010, 7410);
        t.addSruCode(3011, 7410);
        t.setAccountAmount(3010, -500);
        t.setAccountAmount(3011, -250);
        t.setAccountAmount(1930, 40);   // amount first, code later
        t.addSruCode(1930, 7281);
        t.setAccountAmount(4000, 9);    // no code: code 0 has no field
        ASSERT_TRUE(t.buildDataList());
        auto list = items(t);
        // Three of the four accounts share two fields, so two items are left. They do not follow
        // the SRU codes: 7410 comes before 7281.
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].fieldId, 135000010);
        EXPECT_EQ(list[0].value, sign * -750.0);
        EXPECT_EQ(list[1].fieldId, 135000020); // above 1000000000: negated
        EXPECT_EQ(list[1].value, -40);
    }
    CSieImport none;
    EXPECT_FALSE(none.buildDataList()); // no map
}

TEST_F(ImportTarget, CompanyTextHelpers)
{
    CSieImport t;
    struct Org {
        int first, second;
        const char* text;
    };
    // The second part may be negative because the lexer reads "55600-123" as the numbers 55600 and
    // -123. Its sign is dropped, and the parts are padded to six and four digits: 055600-0123.
    for (const Org& o : {Org{556000, 1234, "556000-1234"}, Org{55600, -123, "055600-0123"}, Org{0, 0, "000000-0000"}}) {
        t.setOrgNumber(o.first, o.second);
        EXPECT_EQ(t.getOrgNumber(), RWCString(o.text));
    }
    EXPECT_EQ(CSieImport::postalCodeOf("123 45 Storstad"), RWCString("123 45"));
    EXPECT_EQ(CSieImport::townOf("123 45 Storstad"), RWCString("Storstad"));
    // A postal code with no town after it is not recognised as one, so the result is empty.
    EXPECT_EQ(CSieImport::postalCodeOf("123 45"), RWCString());
    EXPECT_EQ(CSieImport::townOf("12345 "), RWCString());
    EXPECT_EQ(CSieImport::postalCodeOf("Box 12 Stad"), RWCString("12")); // not six characters: no town
    EXPECT_EQ(CSieImport::townOf("Box 12 Stad"), RWCString());

    struct Kind {
        const char* org;
        const char* kind;
    };
    // The first two digits do not settle the kind: 556000 gives "2" while 551010 gives "RN2". A
    // text too short to be a number also gives "RN2".
    for (const Kind& k : {Kind{"556000-1234", "2"}, Kind{"916000-1234", "4"}, Kind{"995000-1234", "4"},
                          Kind{"551010-1234", "RN2"}, Kind{"800000-1234", "RN2"}, Kind{"55", "RN2"}}) {
        t.setOrgNumberText(k.org);
        EXPECT_EQ(t.returnTypeFromOrgNo(), RWCString(k.kind)) << k.org;
    }
}

TEST_F(ImportTarget, ValuesAreRoundedHalfUpWhenHandedOut)
{
    CSieImport t;
    t.addInstanceItem(1, 12.5, "");
    t.addInstanceItem(2, -12.5, "");
    // A negative id is handed out as positive with its value turned. The sum is made before
    // rounding: 2.4 + 0.2 = 2.6 gives 3, handed out as -3, whereas rounding each part first would
    // give 2.
    t.addInstanceItem(-3, 2.4, "a");
    t.addInstanceItem(-3, 0.2, "b"); // summed, text replaced
    std::vector<std::pair<int, double>> got;
    t.forEachItem([&](int id, int, double v, const RWCString&) { got.push_back({id, v}); });
    // Half up means towards plus infinity, so 12.5 becomes 13 but -12.5 becomes -12, not -13.
    EXPECT_EQ(got, (std::vector<std::pair<int, double>>{{1, 13}, {2, -12}, {3, -3}}));
    EXPECT_EQ(items(t)[2].text, RWCString("b"));
    t.setRounding(0);
    // The callback appends, so the earlier values must go before index 0 can show the unrounded
    // 12.5.
    got.clear();
    t.forEachValue([&](int id, int, double v) { got.push_back({id, v}); });
    EXPECT_EQ(got[0].second, 12.5);
}

TEST_F(ImportTarget, FormSlotsRefuseTheThirtyFirstCode)
{
    CSieImport t;
    // Asking with an empty code reports the free slot without taking it, which is why "2004B" gets
    // slot 0 as well.
    EXPECT_EQ(t.registerFormCode(""), 0); // the empty code takes the first free slot
    EXPECT_EQ(t.registerFormCode("2004B"), 0);
    EXPECT_EQ(t.getFormCount(0), 1);      // a new code counts its own blocks
    EXPECT_EQ(t.registerFormCode("2004B"), 0);
    EXPECT_EQ(t.getFormCount(0), 2);
    // Slot 0 already holds "2004B", so 29 more codes fill the 30 slots.
    for (int i = 1; i < CSieImport::kFormSlots; ++i)
        EXPECT_EQ(t.registerFormCode(RWCString(("F" + std::to_string(i)).c_str())), i);
    EXPECT_EQ(t.registerFormCode("F99"), -1);
    // The empty code needs a free slot as well, so it is refused once the table is full.
    EXPECT_EQ(t.registerFormCode(""), -1);
    // Slot numbers outside 0 to 29 read as a count of 0 or an empty code.
    EXPECT_EQ(t.getFormCount(-1), 0);
    EXPECT_EQ(t.getFormCode(30), RWCString());
    EXPECT_EQ(t.getFormCode(29), RWCString("F29"));
}

TEST_F(ImportTarget, FieldMapFiles)
{
    CSieImport t;
    EXPECT_FALSE(t.readSruFieldMap("NONE"));
    EXPECT_EQ(t.fieldMap(), nullptr);

    mapFile("A.sru", 5, 10, {7, -8, 9}); // cut short: the missing entries are 0
    ASSERT_TRUE(t.readSruFieldMap("A"));
    // The entry comes back as stored, with its sign; turning values is left to buildDataList. The
    // declared count stays at the header's 5, while size() gives the 3 entries that were read.
    EXPECT_EQ(t.fieldIdOf(1), -8);
    EXPECT_EQ(t.fieldIdOf(4), 0);
    EXPECT_EQ(t.fieldMap()->declaredCount(), 5u);
    EXPECT_EQ(t.fieldMap()->growStep(), 10u);
    // Codes beyond the map, or negative, read 0 without growing it.
    EXPECT_EQ(t.fieldIdOf(9000), 0);
    EXPECT_EQ(t.fieldIdOf(-1), 0);
    EXPECT_EQ(t.fieldMap()->size(), 3u);

    EXPECT_FALSE(t.readSruFieldMap("MISSING")); // a missing file keeps the map
    EXPECT_EQ(t.fieldIdOf(0), 7);

    mapFile("HUGE.sru", 0xFFFFFFFFu, 0xFFFFFFFFu, {1, 2, 3}); // a count beyond the file is capped
    ASSERT_TRUE(t.readSruFieldMap("HUGE"));
    EXPECT_EQ(t.fieldMap()->size(), 3u);
    EXPECT_EQ(t.fieldIdOf(2), 3);

    // Five bytes hold the whole count, 2, and one byte of the grow step. The explicit length is
    // needed because the literal contains zero bytes. Unlike a missing file, a file that is found
    // but too short drops the map loaded before it. The temporary stream closes at the end of the
    // statement, so the bytes are on disk before the read.
    std::ofstream(program_ / "SHORT.sru", std::ios::binary) << std::string("\x02\x00\x00\x00\x0a", 5);
    EXPECT_FALSE(t.readSruFieldMap("SHORT")); // ends before count and grow step: no map
    EXPECT_EQ(t.fieldMap(), nullptr);
}

TEST_F(ImportTarget, AccountModel)
{
    CSieKontoImport k;
    k.addAccount(1910, "Kassa");
    k.setClosingBalance(3010, -80); // appended with an empty name
    k.setOpeningBalance(1910, 10);
    k.addAccountSruCode(1910, 7281);
    // Adding a known account again replaces its name and nothing else: the opening balance and SRU
    // code set above are still there below.
    k.addAccount(1910, "Kassan");
    k.addTransaction(1910, 5, "före verifikation"); // no voucher yet: nothing
    k.addVoucher("A", 1, 20060101, "v", 0);
    k.addTransaction(1910, 5, "rad");
    EXPECT_EQ(k.getVouchers()[0].transactions.size(), 1u);

    int account, sru1, sru2;
    RWCString name;
    double closing, opening;
    ASSERT_TRUE(k.getFirstAccount(account, name, closing, opening, sru1, sru2));
    EXPECT_EQ(account, 1910);
    EXPECT_EQ(name, RWCString("Kassan"));
    EXPECT_EQ(opening, 10);
    EXPECT_EQ(sru1, 7281);
    // Stepping goes by the account number passed in, not by a stored position. Past the last
    // account the call returns false and sets the account to 0.
    ASSERT_TRUE(k.getNextAccount(1910, account, name, closing, opening, sru1, sru2));
    EXPECT_EQ(account, 3010);
    EXPECT_EQ(closing, -80);
    EXPECT_FALSE(k.getNextAccount(3010, account, name, closing, opening, sru1, sru2));
    EXPECT_EQ(account, 0);

    // An account-indexed map: closing balance, or the opening one above 1000000000; negative turns both.
    std::vector<std::int32_t> entries(3011, 0);
    // This target's map is indexed by account, not by SRU code, so it needs 3011 entries to reach
    // 3010. Account 1910 gives field 500 with its opening balance 10; account 3010 gives field 600
    // with its closing balance -80 turned to 80.
    entries[1910] = 1000000000 + 500;
    entries[3010] = -600;
    mapFile("KONTO.sru", 3011, 10, entries);
    ASSERT_TRUE(k.readSruFieldMap("KONTO"));
    ASSERT_TRUE(k.buildDataList());
    auto list = items(k);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].fieldId, 500);
    EXPECT_EQ(list[0].value, 10);
    EXPECT_EQ(list[1].fieldId, 600);
    EXPECT_EQ(list[1].value, 80);
    std::vector<int> mapped;
    k.forEachAccount([&](int entry, int, const RWCString&, double, double, int, int) { mapped.push_back(entry); });
    EXPECT_EQ(mapped, (std::vector<int>{0, 0})); // map entries of the first SRU codes (7281 is beyond the map)
}

TEST_F(ImportTarget, ExportFieldListFromAValueSource)
{
    CSruExport e;
    EXPECT_FALSE(e.buildDataList()); // no map
    // A map without entries loads, but building a list from it fails just as with no map.
    mapFile("EMPTY.exp", 0, 10, {});
    ASSERT_TRUE(e.readExportMap("EMPTY"));
    EXPECT_FALSE(e.buildDataList());

    // Export maps run the other way: the index, 7011, becomes the id in the list and the entry
    // names the field whose value is asked for. The source sees 135000005 without the sign, and
    // its 1200 is turned to -1200 afterwards.
    sparseMap("INK2.exp", {{7011, -135000005}, {7012, 135000006}, {7013, 135000007}});
    ASSERT_TRUE(e.readExportMap("INK2"));
    e.setCurrentInstance(2);
    std::vector<int> askedInstances;
    // The source is asked once for each of the three mapped codes, with the current instance, and
    // not for the zero entries between them. It returns the number and may fill in the text.
    e.setValueSource([&](int field, int instance, RWCString& text) -> double {
        askedInstances.push_back(instance);
        if (field == 135000006)
            text = "Bolaget";
        return field == 135000005 ? 1200 : 0;
    });
    ASSERT_TRUE(e.buildDataList());
    auto list = items(e);
    ASSERT_EQ(list.size(), 3u); // also a value of 0
    EXPECT_EQ(list[0].fieldId, 7011);
    EXPECT_EQ(list[0].value, -1200);
    EXPECT_EQ(list[1].fieldId, 7012);
    EXPECT_EQ(list[1].text, RWCString("Bolaget"));
    EXPECT_EQ(askedInstances, (std::vector<int>{2, 2, 2}));

    // Without a value source a field reads as 0 instead of failing.
    CSruExport noSource;
    ASSERT_TRUE(noSource.readExportMap("INK2"));
    RWCString text;
    EXPECT_EQ(noSource.getFieldValue(135000005, text), 0);
}

} // namespace

TEST_F(ImportTarget, VoucherStoreHoldsManyVouchersAcrossItsGrowth)
{
    // Enough vouchers and lines to grow the record chunks many times; a repeated series and number
    // is a voucher of its own, appended with its lines.
    CSieKontoImport k;
    const std::string series[] = {"A", "B", "LONGSERIES"};
    const int perSeries = 40000;
    for (int n = 1; n <= perSeries; ++n)
        for (int s = 0; s < 3; ++s) {
            k.addVoucher(series[s], n, 20060101 + s, "v" + std::to_string(n), 0);
            k.addTransaction(1910 + s, n, s == 0 ? std::string() : "rad " + std::to_string(n));
        }
    k.addVoucher("B", 17, 20061231, "ny", 5); // a repeat: appended, the first one stays as it was
    k.addTransaction(3010, -1, "sist");
    const CVoucherStore& v = k.getVouchers();
    ASSERT_EQ(v.size(), 3u * perSeries + 1);
    EXPECT_EQ(v.transactionCount(), 3u * perSeries + 1);
    // The vouchers went in as A, B, LONGSERIES for each number, so number n of series s lies at (n
    // - 1) * 3 + s; B 17 is at 49.
    const CVer b17 = v[(17 - 1) * 3 + 1];
    EXPECT_EQ(b17.series, "B");
    EXPECT_EQ(b17.number, 17);
    EXPECT_EQ(b17.date, 20060102);
    EXPECT_EQ(b17.text, "v17");
    ASSERT_EQ(b17.transactions.size(), 1u);
    EXPECT_EQ(b17.transactions[0].amount, 17);
    const CVer again = v[v.size() - 1];
    EXPECT_EQ(again.series, "B");
    EXPECT_EQ(again.number, 17);
    EXPECT_EQ(again.date, 20061231);
    EXPECT_EQ(again.text, "ny");
    EXPECT_EQ(again.registrationDate, 5);
    ASSERT_EQ(again.transactions.size(), 1u);
    EXPECT_EQ(again.transactions[0].text, "sist");
    // A step of 997 is not a multiple of 3, so the samples rotate through the three series. The
    // bound leaves out the last voucher, the repeated B 17, which does not fit the index formula.
    for (std::size_t i = 0; i + 1 < v.size(); i += 997) {
        const CVer x = v[i];
        const int n = static_cast<int>(i / 3) + 1;
        const int s = static_cast<int>(i % 3);
        EXPECT_EQ(x.series, series[s]);
        EXPECT_EQ(x.number, n);
        EXPECT_EQ(x.text, "v" + std::to_string(n));
        ASSERT_EQ(x.transactions.size(), 1u);
        EXPECT_EQ(x.transactions[0].account, 1910 + s);
        EXPECT_EQ(x.transactions[0].text, s == 0 ? std::string() : "rad " + std::to_string(n));
    }
}

TEST_F(ImportTarget, VoucherStoreGivesEveryAmountBackAsItCame)
{
    // Amounts in hundredths and others (more decimals, beyond the int range, -0), among each other.
    const double amounts[] = {1250,  -1234.56, 0.1,    0.125, 21474836.47, 21474836.48, -21474836.47, 1e12,
                              -0.0,  1234.567, 0.01,   -7.5,  1e-9,        -99999999.99, 3.3,         2.675};
    CSieKontoImport k;
    // Three vouchers with the same lines show that amounts are also found again in vouchers that
    // do not start at the store's first line. Of the values, 21474836.47 is the largest that fits
    // an int as hundredths, 2147483647, and 21474836.48 is the first beyond it.
    for (int round = 0; round < 3; ++round) {
        k.addVoucher("A", round + 1, 20060101, "", 0);
        for (double a : amounts)
            k.addTransaction(1930, a, "");
        k.addTransactionCents(1930, -125, "");
    }
    const CVoucherStore& v = k.getVouchers();
    ASSERT_EQ(v.size(), 3u);
    for (std::size_t r = 0; r < 3; ++r) {
        const CTransList t = v[r].transactions;
        ASSERT_EQ(t.size(), std::size(amounts) + 1);
        for (std::size_t i = 0; i < std::size(amounts); ++i) {
            const double got = t[i].amount;
            // Compares the bytes because -0.0 == 0.0 holds, so an ordinary comparison would miss a
            // lost sign.
            EXPECT_EQ(std::memcmp(&got, &amounts[i], sizeof got), 0) << amounts[i] << " read back as " << got;
        }
        EXPECT_EQ(t[std::size(amounts)].amount, -1.25);
    }
}

TEST_F(ImportTarget, VoucherStoreKeepsEveryVoucherInItsOrderWhateverItsSeriesAndNumber)
{
    // Every voucher is kept where it came, with its lines, however the numbers come: rising in few
    // series, in more series than the store keeps texts of at hand, falling, random with repeats;
    // and the empty series, which stays empty.
    struct Case {
        const char* name;
        int seriesCount;
        int order; // 0 rising, 1 falling, 2 random
    };
    const Case cases[] = {{"rising, 3 series", 3, 0}, {"rising, 40 series", 40, 0},
                          {"falling, 2 series", 2, 1}, {"random, 5 series", 5, 2},
                          {"random, 30 series", 30, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixed seed gives the same numbers on each run, so a failing index can be reproduced.
        std::mt19937 rng(85);
        CSieKontoImport k;
        struct Kept {
            std::string series;
            int number;
            std::string text;
            std::size_t lines;
        };
        std::vector<Kept> kept;
        // Puts the voucher in the store and in the expected list in one call, so the two cannot
        // drift apart.
        const auto add = [&](const std::string& series, int number, const std::string& text, std::size_t lines) {
            k.addVoucher(series, number, 20060101, text, 0);
            for (std::size_t i = 0; i < lines; ++i)
                k.addTransaction(1930, 1, "");
            kept.push_back({series, number, text, lines});
        };
        for (int i = 0; i < 3000; ++i) {
            const int s = c.order == 2 ? static_cast<int>(rng() % c.seriesCount) : i % c.seriesCount;
            const int step = i / c.seriesCount;
            // Rising with 3 series, i = 7 gives series S1, step 2 and number 3. Random numbers run
            // from -100 to 399, so negative numbers and 0 can occur, and 3000 vouchers over so few
            // numbers and series must repeat some.
            const int number = c.order == 0 ? step + 1 : c.order == 1 ? 100000 - step : static_cast<int>(rng() % 500) - 100;
            // The line count cycles through 0, 1 and 2, so vouchers without lines lie between
            // others; a wrong line boundary would show there.
            add("S" + std::to_string(s), number, "t" + std::to_string(i), static_cast<std::size_t>(i % 3));
        }
        // Step 10 gave S0 number 11 when rising and 100000 - 10 = 99990 when falling.
        add("S0", c.order == 1 ? 99990 : 11, "again", 1); // a repeat of an earlier number of S0
        add("", 7, "empty", 2);
        add("S1", 7, "seven", 1);
        add("", 7, "empty again", 1);
        add("", 0, "no number", 1);

        const CVoucherStore& v = k.getVouchers();
        ASSERT_EQ(v.size(), kept.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            const CVer x = v[i];
            // Stops at the first difference, since one lost or moved voucher would make those
            // after it differ too.
            ASSERT_EQ(x.series, kept[i].series) << i;
            ASSERT_EQ(x.number, kept[i].number) << i;
            ASSERT_EQ(x.text, kept[i].text) << i;
            ASSERT_EQ(x.transactions.size(), kept[i].lines) << i;
        }
    }
}
