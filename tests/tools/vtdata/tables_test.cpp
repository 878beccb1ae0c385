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

} // namespace
