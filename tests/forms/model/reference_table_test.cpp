#include "forms/model/ReferenceTable.h"

#include "returnforms/testing/PageFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Row {
    const char* kommun;
    const char* forsamling;
    const char* tax;
    const char* kod;
};

std::string tableBytes(const std::vector<Row>& rows)
{
    std::string bytes;
    for (const Row& r : rows) {
        KommunRecord k;
        k.setField(KommunRecord::kommunOffset, KommunRecord::kommunWidth, r.kommun);
        k.setField(KommunRecord::forsamlingOffset, KommunRecord::forsamlingWidth, r.forsamling);
        k.setField(KommunRecord::taxOffset, KommunRecord::taxWidth, r.tax);
        k.setField(KommunRecord::ftaxOffset, KommunRecord::ftaxWidth, "1,10");
        k.setField(KommunRecord::btaxOffset, KommunRecord::btaxWidth, "0,25");
        k.setField(KommunRecord::kodOffset, KommunRecord::kodWidth, r.kod);
        bytes.append(k.bytes.data(), k.bytes.size());
    }
    return bytes;
}

// In municipality and parish order, as the build writes the name file.
const std::vector<Row> kRows = {
    {"ALFASTAD", "ALFA FÖRSAMLING", "30,10", "110101"},
    {"BETABY", "BETA NORRA", "31,20", "120101"},
    {"BETABY", "BETA SÖDRA", "31,20", "120102"},
    {"ÖSTBY", "ÖSTBY FÖRSAMLING", "33,00", "130101"},
};

class ReferenceTableTest : public formtest::PageFixture {
protected:
    void SetUp() override { writeProgramFile("KOMM0801.ARR", tableBytes(kRows)); }
};

TEST_F(ReferenceTableTest, RecordsAndCells)
{
    KommunListVRowModel m(6, 2600, "KOMM0801.ARR");
    ASSERT_TRUE(m.isFileOpen());
    EXPECT_EQ(m.getRowCount(), 4);
    EXPECT_EQ(m.cellText(2, 3), "BETA SÖDRA");
    const KommunRecord r = m.getKommunRecord(4);
    EXPECT_EQ(r.kommun(), "ÖSTBY");
    EXPECT_EQ(r.tax(), "33,00");
    EXPECT_EQ(r.kod(), "130101");
    EXPECT_DOUBLE_EQ(tableRateValue(r.tax()), 33.0);
    EXPECT_DOUBLE_EQ(tableRateValue("31,55"), 31.55);
    EXPECT_EQ(m.cellText(1, 5), ""); // beyond the file
}

TEST_F(ReferenceTableTest, SearchesByNameAndCode)
{
    KommunListVRowModel m(6, 2600, "KOMM0801.ARR");
    struct Case {
        const char* kommun;
        const char* forsamling;
        bool found;
        int row;
    };
    const Case cases[] = {
        {"BETABY", "", true, 2},                // the municipality's first row
        {"betaby", "beta s", true, 3},          // case-insensitive, parish by its first letters
        {"Alfa", "", true, 1},                  // prefix of the municipality
        {"ÖSTBY", "ÖSTBY FÖRSAMLING", true, 4}, // the last record is searched too
        {"BETABY", "GAMMA", false, 2},          // no parish of BETABY at or after it: not ÖSTBY's row
        {"CEDERBY", "", false, 4},              // unknown: where it would stand
        {"", "X", false, 1},
    };
    for (const Case& c : cases) {
        int row = 0;
        EXPECT_EQ(m.findByKommunForsamling(row, c.kommun, c.forsamling), c.found) << c.kommun << "/" << c.forsamling;
        EXPECT_EQ(row, c.row) << c.kommun << "/" << c.forsamling;
    }
    int row = 0;
    EXPECT_TRUE(m.findByLkfCode(row, "130101")); // last record
    EXPECT_EQ(row, 4);
    EXPECT_FALSE(m.findByLkfCode(row, "999999"));
    EXPECT_FALSE(m.findByLkfCode(row, ""));
}

TEST_F(ReferenceTableTest, EmptyAndMissingFiles)
{
    writeProgramFile("KOMM0802.ARR", "");
    KodListVRowModel empty(6, 2600, "KOMM0802.ARR");
    EXPECT_TRUE(empty.isFileOpen());
    EXPECT_EQ(empty.getRowCount(), 0);
    int row = 0;
    EXPECT_FALSE(empty.findByKommunForsamling(row, "ALFASTAD", ""));
    EXPECT_TRUE(mainWindow.boxes.empty());

    KommunListVRowModel missing(6, 2600, "KOMM0701.ARR");
    EXPECT_FALSE(missing.isFileOpen());
    EXPECT_FALSE(missing.findByLkfCode(row, "110101"));
    ASSERT_EQ(mainWindow.boxes.size(), 1u);
    EXPECT_EQ(mainWindow.boxes[0].text, "Filen KOMM0701.ARR finns inte");
    EXPECT_EQ(mainWindow.boxes[0].caption, "Fel");
    EXPECT_EQ(missing.getKommunRecord(1).kommun(), "");
}

TEST_F(ReferenceTableTest, AShortLastRecordIsIgnored)
{
    writeProgramFile("KOMM0801.ARR", tableBytes(kRows) + std::string(10, 'x'));
    KommunListVRowModel m(6, 2600, "KOMM0801.ARR");
    EXPECT_EQ(m.getRowCount(), 4);
}

// A file of records of any table: each row's texts at the given (offset, width) fields.
template <class Record>
std::string recordsOf(const std::vector<std::vector<std::pair<int, const char*>>>& rows, const std::vector<int>& widths)
{
    std::string bytes;
    for (const auto& row : rows) {
        Record r;
        for (std::size_t k = 0; k < row.size(); ++k)
            r.setField(row[k].first, widths[k], row[k].second);
        bytes.append(r.bytes.data(), r.bytes.size());
    }
    return bytes;
}

TEST_F(ReferenceTableTest, NameSearchesReachTheFirstAndTheLastRecordOfEveryTable)
{
    // Shares (113 bytes), cars (135), addresses (82) and ISIN codes (14), each in name order with the
    // key of the last record found too; a prefix finds the first of its equal rows.
    writeProgramFile("AKTIE07.ARR",
                     recordsOf<ShareRecord>({{{0, "ALFA AB"}, {39, "10,50"}, {93, "XX0000000011"}},
                                             {{0, "BETA AB SER A"}, {39, "20"}},
                                             {{0, "BETA AB SER B"}, {39, "21"}},
                                             {{0, "ÖRN AB"}, {39, "99,75"}, {51, "2,00"}, {93, "XX0000000099"}}},
                                            {39, 12, 42, 20}));
    writeProgramFile("BIL07.ARR", recordsOf<CarRecord>({{{0, "ALFABIL 1,6"}, {103, "2006"}, {127, "AB01"}},
                                                        {{0, "ÖVNINGSBIL"}, {103, "2005"}, {118, "39 800"}, {127, "OV05"}}},
                                                       {103, 5, 9, 8}));
    writeProgramFile("SKADR2.ARR", recordsOf<AdrRecord>({{{0, "ALFAVERKET"}, {35, "BOX 1"}},
                                                         {{0, "ÖVNINGSVERKET"}, {35, "TORGET 3"}, {56, "300 00 NORDBY"}}},
                                                        {35, 21}));
    writeProgramFile("ISINKOD.ARR", recordsOf<IsinRecord>({{{0, "CH0011037469"}}, {{0, "SE0000102295"}},
                                                           {{0, "SE0000718199"}}},
                                                          {14}));
    ShareListVRowModel shares(4, 1000, "AKTIE07.ARR");
    CarListVRowModel cars(5, 2600, "BIL07.ARR");
    adrListVRowModel others(3, 200, "SKADR2.ARR", "0");
    ISINListVRowModel isin(1, 550, "ISINKOD.ARR");
    ASSERT_EQ(shares.getRowCount(), 4);
    ASSERT_EQ(cars.getRowCount(), 2);
    ASSERT_EQ(others.getRowCount(), 2);
    ASSERT_EQ(isin.getRowCount(), 3);

    struct Case {
        IsListVRowModel* model;
        const char* name;
        bool found;
        int row;
    };
    const Case cases[] = {
        {&shares, "alfa", true, 1},  {&shares, "ÖRN AB", true, 4}, {&shares, "beta", true, 2},
        {&shares, "CEDER", false, 4}, {&shares, "", false, 1},      {&cars, "ALFABIL", true, 1},
        {&cars, "övn", true, 2},      {&others, "ALFA", true, 1},   {&others, "Övningsverket", true, 2},
    };
    for (const Case& c : cases) {
        int row = 0;
        EXPECT_EQ(c.model->findFirstByName(row, c.name), c.found) << c.name;
        EXPECT_EQ(row, c.row) << c.name;
    }
    // The ISIN search is exact: a code's first letters are not a code.
    for (auto [code, found, row] : {std::tuple{"CH0011037469", true, 1}, std::tuple{"SE0000718199", true, 3},
                                    std::tuple{"SE0000", false, 0}, std::tuple{"", false, 0}}) {
        int r = 0;
        EXPECT_EQ(isin.findByName(r, code), found) << code;
        EXPECT_EQ(r, row) << code;
    }

    const ShareRecord s = shares.getShareRecord(4);
    EXPECT_EQ(s.beteckning(), "ÖRN AB");
    EXPECT_EQ(s.deklKurs(), "99,75");
    EXPECT_EQ(s.utdelning(), "2,00");
    EXPECT_EQ(s.isinKod(), "XX0000000099");
    const CarRecord c = cars.getCarRecord(2);
    EXPECT_EQ(c.bilmodell(), "ÖVNINGSBIL");
    EXPECT_EQ(c.ar(), "2005");
    EXPECT_EQ(c.formansvarde(), "39 800");
    EXPECT_EQ(c.bilkod(), "OV05");
    EXPECT_EQ(others.getAdrRecord(2).postadress(), "300 00 NORDBY");
}

TEST_F(ReferenceTableTest, FieldsAreReadAndWrittenWithinTheirWidths)
{
    // A field without its NUL stops at its width; a text too long for a field is cut, NUL-terminated.
    CarRecord full;
    std::fill(full.bytes.begin(), full.bytes.end(), 'A');
    writeProgramFile("BIL07.ARR", std::string(full.bytes.data(), full.bytes.size()));
    CarListVRowModel cars(5, 2600, "BIL07.ARR");
    EXPECT_EQ(cars.cellText(1, 1).length(), 103u);
    EXPECT_EQ(cars.cellText(2, 1), "AAAAA");
    ShareRecord s;
    s.setField(ShareRecord::deklKursOffset, ShareRecord::deklKursWidth, "123456789012345");
    EXPECT_EQ(s.deklKurs(), "12345678901");
    EXPECT_EQ(s.bytes[ShareRecord::utdelningOffset - 1], '\0');
    EXPECT_EQ(s.utdelning(), "");
}

TEST_F(ReferenceTableTest, AddressModesShowTheirOwnRowsOnly)
{
    // Tax offices and other addresses in one name-ordered file: each mode's rows are its own, searched
    // without the rows it leaves out.
    writeProgramFile("SKADR1.ARR", recordsOf<AdrRecord>({{{0, "ALFAVERKET"}, {35, "BOX 1"}},
                                                         {{0, "SKATTEVERKETS KONTOR I ALBY"}, {35, "BOX 10"}, {56, "100 00 ALBY"}, {77, "0101"}},
                                                         {{0, "SKATTEVERKETS KONTOR I BYN"}, {35, "BOX 20"}},
                                                         {{0, "SKATTEVERKETS KONTOR I ÖBY"}, {35, "BOX 30"}},
                                                         {{0, "ÖVNINGSVERKET"}, {35, "TORGET 3"}}},
                                                        {35, 21, 21, 5}));
    adrListVRowModel offices(3, 200, "SKADR1.ARR", "1");
    ASSERT_EQ(offices.getRowCount(), 3);
    EXPECT_EQ(offices.cellText(1, 1), "ALBY");
    EXPECT_EQ(offices.cellText(1, 3), "ÖBY");
    int row = 0;
    EXPECT_TRUE(offices.findFirstByName(row, "Öby"));
    EXPECT_EQ(row, 3);
    EXPECT_TRUE(offices.findFirstByName(row, "BY"));
    EXPECT_EQ(row, 2);
    const AdrRecord r = offices.getAdrRecord(1);
    EXPECT_EQ(r.namn(), "SKATTEVERKETS KONTOR I ALBY");
    EXPECT_EQ(r.postadress(), "100 00 ALBY");
    EXPECT_EQ(r.adbNr(), ""); // three columns: no office number
    adrListVRowModel withNumber(4, 200, "SKADR1.ARR", "1");
    EXPECT_EQ(withNumber.getAdrRecord(1).adbNr(), "0101");

    adrListVRowModel others(3, 200, "SKADR1.ARR", "0");
    ASSERT_EQ(others.getRowCount(), 2);
    EXPECT_TRUE(others.findFirstByName(row, "ÖVN"));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(others.getAdrRecord(2).namn(), "ÖVNINGSVERKET");
    others.closeFile();
    others.setMode("2");
    ASSERT_TRUE(others.openFile("SKADR1.ARR"));
    EXPECT_EQ(others.getRowCount(), 5);
    EXPECT_EQ(others.cellText(1, 2), "SKATTEVERKETS KONTOR I ALBY");
}

TEST_F(ReferenceTableTest, FileNamesByLetterAndYear)
{
    struct Case {
        char letter;
        int selector;
        const char *file, *second, *index, *year;
    };
    const Case cases[] = {
        {'T', 1, "KOMM0701.ARR", "KOMM0702.ARR", "", "2007"}, {'T', 2, "KOMM0801.ARR", "KOMM0802.ARR", "", "2008"},
        {'C', 2, "BIL08.ARR", "", "", "2008"},                {'S', 0, "AKTIE06.ARR", "", "AKTIE06.IND", "2006"},
        {'A', 2, "SKADR1.ARR", "", "", "2008"},               {'C', 4, "BIL96.ARR", "", "", "1996"},
        {'C', 8, "BIL97.ARR", "", "", "1997"},                {'C', 16, "BIL99.ARR", "", "", "1999"},
        {'C', 32, "BIL00.ARR", "", "", "2000"},               {'C', 3, "BIL07.ARR", "", "", "2007"},
    };
    for (const Case& c : cases) {
        const TableFileNames n = tableFileNames(c.letter, c.selector);
        EXPECT_EQ(n.fileName, c.file) << c.letter << c.selector;
        EXPECT_EQ(n.secondFileName, c.second) << c.letter << c.selector;
        EXPECT_EQ(n.indexFileName, c.index) << c.letter << c.selector;
        EXPECT_EQ(n.yearText, c.year) << c.letter << c.selector;
    }
}

TEST_F(ReferenceTableTest, OnlyTheShareTableFallsBackToLastYear)
{
    writeProgramFile("AKTIE06.ARR", "");
    writeProgramFile("BIL06.ARR", "");
    int selector = 1;
    TableFileNames share = tableFileNames('S', selector);
    EXPECT_TRUE(checkTableFile('S', selector, share, true));
    EXPECT_EQ(selector, 0);
    EXPECT_EQ(share.fileName, "AKTIE06.ARR");
    EXPECT_EQ(share.indexFileName, "AKTIE06.IND");
    EXPECT_EQ(share.yearText, "2006");
    selector = 1;
    TableFileNames car = tableFileNames('C', selector);
    EXPECT_FALSE(checkTableFile('C', selector, car, false));
    EXPECT_EQ(car.fileName, "BIL07.ARR");
    // With this year's file there is no fallback.
    writeProgramFile("AKTIE07.ARR", "");
    selector = 1;
    share = tableFileNames('S', selector);
    EXPECT_TRUE(checkTableFile('S', selector, share, true));
    EXPECT_EQ(share.fileName, "AKTIE07.ARR");
}

TEST_F(ReferenceTableTest, TheShareIndexNamesPlainTableFilesOnly)
{
    writeProgramFile("AKTIE07.IND", "Alla v\x84rdepapper;AKTIE07.ARR\n"
                                    "  Aktier;AKTIE07A.ARR;extra\n"
                                    "Fonder;../../etc/passwd\n"
                                    "Obligationer;/tmp/AKTIE.ARR\n"
                                    "Optioner;UNDER\\AKTIE.ARR\n"
                                    "Warranter;AKTIE07.IND\n"
                                    "Aktier;AKTIE07B.ARR\n"
                                    ";TOM.ARR\n");
    const std::vector<RWCString> categories = readShareCategories("AKTIE07.IND");
    const std::vector<RWCString> expected = {"Alla värdepapper", "Aktier", "Fonder", "Obligationer", "Optioner",
                                             "Warranter"};
    EXPECT_EQ(categories, expected);
    EXPECT_EQ(shareCategoryFile("AKTIE07.IND", "Alla värdepapper"), "AKTIE07.ARR");
    EXPECT_EQ(shareCategoryFile("AKTIE07.IND", "Aktier"), "AKTIE07B.ARR"); // the last line wins
    for (const char* refused : {"Fonder", "Obligationer", "Optioner", "Warranter", "Saknas"})
        EXPECT_EQ(shareCategoryFile("AKTIE07.IND", refused), "") << refused;

    const std::vector<RWCString> none = readShareCategories("AKTIE05.IND");
    EXPECT_EQ(none, (std::vector<RWCString>{"Alla värdepapper", "Ingen tabell hittad"}));
    EXPECT_EQ(shareCategoryFile("AKTIE05.IND", "Alla värdepapper"), "");
}

} // namespace
