#include "kit/tools/BinFile.h"
#include "kit/tools/IsoStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
class Streams : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("kit-streams-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        kit::setPathResolver(nullptr);
        fs::remove_all(dir_);
    }
    RWCString path(const char* name) const { return RWCString((dir_ / name).string()); }
    void writeRaw(const char* name, const std::string& bytes) const
    {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string readRaw(const char* name) const
    {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

// A record of a definition file: a number and a text.
struct Rec {
    std::int32_t n = 0;
    RWCString text;
};

// The caller's loop of the definition-file readers: a record cut by the end is dropped.
std::vector<Rec> readAll(kit::BinFile& f)
{
    std::vector<Rec> out;
    kit::IsoReader r(f);
    while (f.good()) {
        Rec rec;
        if (!r.begin())
            break;
        r.readInt32(rec.n);
        r.readString(rec.text);
        if (!f.isOpen() || !f.good())
            break;
        out.push_back(rec);
    }
    return out;
}
} // namespace

TEST_F(Streams, WritesLittleEndianAndReadsBack)
{
    {
        kit::BinFile f;
        ASSERT_TRUE(f.open(path("a.bin"), "wb"));
        EXPECT_TRUE(f.writeByte(0xFE));
        EXPECT_TRUE(f.writeInt32(-2));
        EXPECT_TRUE(f.writeInt32(0x01020304));
        EXPECT_TRUE(f.writeString("Å0"));
        EXPECT_TRUE(f.writeBytes("xy", 2));
        EXPECT_TRUE(f.close());
    }
    EXPECT_EQ(readRaw("a.bin"), std::string("\xFE\xFE\xFF\xFF\xFF\x04\x03\x02\x01\x02\0\0\0\xC5" "0xy", 17));

    kit::BinFile f(path("a.bin"), "rb");
    ASSERT_TRUE(f.isOpen());
    EXPECT_EQ(f.remaining(), 17);
    std::uint8_t b = 0;
    std::int32_t i = 0, j = 0;
    RWCString s;
    char xy[2];
    EXPECT_TRUE(f.readByte(b) && f.readInt32(i) && f.readInt32(j) && f.readString(s) && f.readBytes(xy, 2));
    EXPECT_EQ(b, 0xFE);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(j, 0x01020304);
    EXPECT_EQ(s, "Å0");
    EXPECT_EQ(std::string(xy, 2), "xy");
    // At the end but not yet past it: end of file shows only once a read runs into it.
    EXPECT_EQ(f.remaining(), 0);
    EXPECT_FALSE(f.eof());
    EXPECT_FALSE(f.readByte(b));
    EXPECT_TRUE(f.eof());
    EXPECT_FALSE(f.bad());
    EXPECT_EQ(b, 0xFE); // a failed read leaves its target alone
}

TEST_F(Streams, EndOfFileAndErrorFlags)
{
    writeRaw("short.bin", std::string("\x01\x02", 2));
    kit::BinFile f(path("short.bin"), "rb");
    std::int32_t v = 77;
    EXPECT_FALSE(f.readInt32(v)); // two bytes for a four-byte integer
    EXPECT_EQ(v, 77);
    EXPECT_TRUE(f.eof());
    EXPECT_FALSE(f.bad());
    EXPECT_FALSE(f.good());
    f.clearError();
    EXPECT_TRUE(f.good());

    // A text count beyond the file reads to the end without taking the bytes; a negative one is an error.
    writeRaw("count.bin", std::string("\xFF\xFF\xFF\x7F" "abc", 7));
    kit::BinFile big(path("count.bin"), "rb");
    RWCString s = "kept";
    EXPECT_FALSE(big.readString(s));
    EXPECT_EQ(s, "kept");
    EXPECT_TRUE(big.eof());
    writeRaw("neg.bin", std::string("\xFE\xFF\xFF\xFF", 4));
    kit::BinFile neg(path("neg.bin"), "rb");
    EXPECT_FALSE(neg.readString(s));
    EXPECT_TRUE(neg.bad());

    // A missing file does not open; nothing reads from it.
    kit::BinFile none;
    EXPECT_FALSE(none.open(path("missing.bin"), "rb"));
    EXPECT_FALSE(none.isOpen());
    EXPECT_FALSE(none.good());
    EXPECT_FALSE(none.readInt32(v));
    EXPECT_FALSE(none.open(path("x.bin"), "r+")); // only "rb" and "wb"

    // Reading a file opened for writing is an error, and the error sticks.
    kit::BinFile w(path("w.bin"), "wb");
    EXPECT_FALSE(w.readInt32(v));
    EXPECT_TRUE(w.bad());
    EXPECT_FALSE(w.writeInt32(1));
}

TEST_F(Streams, SeekMovesTheReadPositionWithinTheFile)
{
    writeRaw("rows.bin", "aaaabbbbcccc");
    kit::BinFile f(path("rows.bin"), "rb");
    char row[4];
    ASSERT_TRUE(f.seek(8));
    ASSERT_TRUE(f.readBytes(row, 4));
    EXPECT_EQ(std::string(row, 4), "cccc");
    EXPECT_FALSE(f.readBytes(row, 1));
    EXPECT_TRUE(f.eof());
    ASSERT_TRUE(f.seek(4)); // back from the end: eof is cleared
    EXPECT_TRUE(f.good());
    ASSERT_TRUE(f.readBytes(row, 4));
    EXPECT_EQ(std::string(row, 4), "bbbb");
    EXPECT_EQ(f.position(), 8);

    EXPECT_FALSE(f.seek(13)); // beyond the end
    EXPECT_TRUE(f.bad());
    kit::BinFile w(path("w.bin"), "wb");
    EXPECT_FALSE(w.seek(0));
}

TEST_F(Streams, PathTextsGoThroughTheResolver)
{
    writeRaw("real.bin", "z");
    RWCString asked;
    kit::setPathResolver([&](const RWCString& text) {
        asked = text;
        return (dir_ / "real.bin").string();
    });
    kit::BinFile f;
    ASSERT_TRUE(f.open("C:\\DATA\\REAL.BIN", "rb"));
    EXPECT_EQ(asked, "C:\\DATA\\REAL.BIN");
    char c = 0;
    EXPECT_TRUE(f.readChar(c));
    EXPECT_EQ(c, 'z');
}

TEST_F(Streams, IsoRecordsRoundTripAndACutRecordIsDropped)
{
    {
        kit::BinFile f(path("recs.ctl"), "wb");
        kit::IsoWriter w(f);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_TRUE(w.begin());
            w.writeInt32(i);
            w.writeString(i == 2 ? "" : "0");
        }
    }
    const std::string bytes = readRaw("recs.ctl");
    EXPECT_EQ(bytes.substr(0, 10), std::string(":\x01\0\0\0\x01\0\0\0" "0", 10));
    {
        kit::BinFile f(path("recs.ctl"), "rb");
        const auto recs = readAll(f);
        ASSERT_EQ(recs.size(), 3u); // a file that ends right after a record keeps it
        EXPECT_EQ(recs[1].text, "");
        EXPECT_EQ(recs[2].n, 3);
    }
    writeRaw("cut.ctl", bytes.substr(0, bytes.size() - 1));
    kit::BinFile cut(path("cut.ctl"), "rb");
    EXPECT_EQ(readAll(cut).size(), 2u);

    writeRaw("empty.ctl", "");
    kit::BinFile empty(path("empty.ctl"), "rb");
    EXPECT_TRUE(empty.isOpen());
    EXPECT_TRUE(readAll(empty).empty());
}

TEST_F(Streams, BadMarkerRaisesInternalErrorAfterKeepingEarlierRecords)
{
    const std::string rec = std::string(":\x05\0\0\0\x01\0\0\0" "a", 10);
    for (const std::string& bad : {std::string("@\0\0\0\0", 5), std::string("X", 1)}) {
        writeRaw("bad.ctl", rec + rec + bad + rec);
        kit::BinFile f(path("bad.ctl"), "rb");
        std::vector<Rec> kept;
        kit::IsoReader r(f);
        bool raised = false;
        try {
            while (f.good()) {
                Rec x;
                if (!r.begin())
                    break;
                r.readInt32(x.n);
                r.readString(x.text);
                if (!f.good())
                    break;
                kept.push_back(x);
            }
        } catch (const RWInternalErr& e) {
            raised = true;
            EXPECT_STREQ(e.why(), "[REF] Bad persistence reference");
        }
        EXPECT_TRUE(raised) << bad[0];
        EXPECT_EQ(kept.size(), 2u) << bad[0];
    }
    // A reference whose index the file cuts off is an end of file, not a format error.
    writeRaw("refcut.ctl", rec + std::string("@\0\0", 3));
    kit::BinFile f(path("refcut.ctl"), "rb");
    EXPECT_NO_THROW(EXPECT_EQ(readAll(f).size(), 1u));
}
