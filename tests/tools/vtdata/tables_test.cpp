#include "tools/vtdata/TableCompiler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sources are UTF-8 files; u8 literals keep them so whatever the execution character set.
std::string utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

const std::string kHeader = utf8(u8"kommun\tförsamling\tskattesats\tkyrkoavgift\tbegravningsavgift\tlkfkod\n");

TEST(TableCompiler, RecordsInSwedishOrderAndInSourceOrder)
{
    const std::string src = "# status: exempel\n" + kHeader +
                            utf8(u8"ÖSTBY\tÖSTBY FÖRS\t33,00\t1,50\t0,35\t990401\n"
                                 u8"ALFASTAD\tNORRA\t30,10\t1,10\t0,25\t990102\n"
                                 u8"ALFASTAD\tALFA\t30,10\t1,10\t0,25\t990101\n");
    std::string sorted, byCode;
    EXPECT_TRUE(vtdata::compileKommunTable(src, sorted, byCode).empty());
    ASSERT_EQ(sorted.size(), 3u * 66);
    ASSERT_EQ(byCode.size(), 3u * 66);
    auto field = [](const std::string& file, int record, int offset) {
        return std::string(file.c_str() + record * 66 + offset);
    };
    EXPECT_EQ(field(sorted, 0, 16), "ALFA");
    EXPECT_EQ(field(sorted, 1, 16), "NORRA");
    EXPECT_EQ(field(sorted, 2, 0), "\xD6STBY"); // Windows-1252, Ö after every other letter
    EXPECT_EQ(field(sorted, 2, 41), "33,00");
    EXPECT_EQ(field(sorted, 2, 59), "990401");
    EXPECT_EQ(field(byCode, 0, 0), "\xD6STBY");
}

TEST(TableCompiler, RefusesWhatTheRecordCannotHold)
{
    struct Case {
        std::string row;
        const char* message;
    };
    const Case cases[] = {
        {utf8(u8"EN MYCKET LÅNG KOMMUN\tF\t30,10\t1,10\t0,25\t990101"), "does not fit"},
        {"K\tF\t30.10\t1,10\t0,25\t990101", "decimal comma"},
        {"K\tF\t30,10\t1,10\t0,25\t99010", "six digits"},
        {"K\tF\t30,10\t1,10", "expected 6 columns"},
        {"K\t\t30,10\t1,10\t0,25\t990101", "must not be empty"},
        {"K\tF\t30,10\t1,10\t0,25\t990101\nK\tF\t31,00\t1,10\t0,25\t990102", "listed twice"},
    };
    for (const Case& c : cases) {
        std::string sorted, byCode;
        const auto errors = vtdata::compileKommunTable(kHeader + c.row + "\n", sorted, byCode);
        ASSERT_FALSE(errors.empty()) << c.row;
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
        EXPECT_TRUE(sorted.empty());
    }
    std::string sorted, byCode;
    EXPECT_FALSE(vtdata::compileKommunTable("kommun\tx\n", sorted, byCode).empty());
}

TEST(TableCompiler, SharesWithCategoryFilesAndTheirIndex)
{
    const std::string src = utf8(u8"beteckning\tkategori\tdeklkurs\tutdelning\tisinkod\n"
                                 u8"ÖRN AB\tAktier\t9,50\t0\tXX0000000011\n"
                                 u8"ALFA FOND\tFonder\t101,00\t0\t\n"
                                 u8"BETA AB\tAktier\t20,00\t1,00\tXX0000000029\n");
    vtdata::CompiledTable t;
    ASSERT_TRUE(vtdata::compileTable(vtdata::TableKind::Share, src, "AKTIE07", t).empty());
    ASSERT_EQ(t.records.size(), 3u * 113);
    EXPECT_EQ(std::string(t.records.c_str()), "ALFA FOND");
    EXPECT_EQ(std::string(t.records.c_str() + 2 * 113), "\xD6RN AB");
    EXPECT_EQ(std::string(t.records.c_str() + 2 * 113 + 93), "XX0000000011");
    ASSERT_EQ(t.categoryFiles.size(), 2u);
    EXPECT_EQ(t.categoryFiles[0].first, "AKTIE07A.ARR");
    EXPECT_EQ(t.categoryFiles[0].second.size(), 2u * 113); // BETA AB and ÖRN AB, in name order
    EXPECT_EQ(std::string(t.categoryFiles[0].second.c_str()), "BETA AB");
    // Categories in the order of the source.
    EXPECT_EQ(t.index, "Alla v\xE4rdepapper;AKTIE07.ARR\nAktier;AKTIE07A.ARR\nFonder;AKTIE07B.ARR\n");
}

TEST(TableCompiler, OtherTablesCheckTheirFields)
{
    struct Case {
        vtdata::TableKind kind;
        const char8_t* source;
        std::size_t records; // 0: refused
    };
    const Case cases[] = {
        {vtdata::TableKind::Car, u8"bilmodell\tår\tnypris\tförmånsvärde\tbilkod\nEXEMPELBIL\t2006\t189 900\t48 500\tEX01\n", 135},
        {vtdata::TableKind::Car, u8"bilmodell\tår\tnypris\tförmånsvärde\tbilkod\nEXEMPELBIL\t06\t189 900\t48 500\tEX01\n", 0},
        {vtdata::TableKind::Car, u8"bilmodell\tår\tnypris\tförmånsvärde\tbilkod\nEXEMPELBIL\t2006\tbilligt\t48 500\tEX01\n", 0},
        {vtdata::TableKind::Address, u8"namn\tgata/box\tpostadress\tadbnr\nSKATTEVERKETS KONTOR I X\tBOX 1\t100 00 X\t0101\n", 82},
        {vtdata::TableKind::Address, u8"namn\tgata/box\tpostadress\tadbnr\nSKATTEVERKETS KONTOR I EXEMPELSTADEN\tBOX 1\t1\t1\n", 0},
        {vtdata::TableKind::Isin, u8"isinkod\nSE0000102295\nCH0011037469\n", 28},
        {vtdata::TableKind::Isin, u8"isinkod\nSE000010229\n", 0},
        {vtdata::TableKind::Isin, u8"isinkod\nSE0000102295\nSE0000102295\n", 0},
    };
    for (const Case& c : cases) {
        vtdata::CompiledTable t;
        const auto errors = vtdata::compileTable(c.kind, utf8(c.source), "X", t);
        EXPECT_EQ(errors.empty(), c.records != 0) << utf8(c.source);
        EXPECT_EQ(t.records.size(), c.records) << utf8(c.source);
    }
}

} // namespace
