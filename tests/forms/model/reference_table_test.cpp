#include "forms/model/ReferenceTable.h"

#include "returnforms/testing/PageFixture.h"

#include <gtest/gtest.h>

#include <string>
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

} // namespace
