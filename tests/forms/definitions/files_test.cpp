/*
 * Checks the binary definition files for controls and graphics from both sides: the exact bytes
 * the writers produce, and what the readers make of good, cut-off and damaged files. Each test has
 * its own temporary folder, where path() names a file for the writers and readers while bytes()
 * and put() go past them to look at or plant raw bytes. The damage tests mostly write a good file,
 * spoil one place and read it back. They hold the readers to one rule: records before the bad
 * place are kept and nothing after it is read. A file that ends inside a record still gives ok,
 * while a bad marker or value gives formatError.
 */
#include "forms/definitions/DefinitionFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DefinitionFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's own name is part of the folder, so tests of this fixture do not see each
        // other's files. The folder is removed first because an aborted run may have left it
        // behind.
        dir_ = fs::temp_directory_path() /
               ("vt_defs_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    RWCString path(const char* name) const { return RWCString((dir_ / name).string()); }
    std::vector<unsigned char> bytes(const char* name) const
    {
        // Binary mode keeps the bytes as they are on disk, without line end translation. A file
        // that cannot be opened gives an empty vector, so tests check the size before they index
        // or compare contents where that matters.
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Replaces the whole file. Empty data still creates the file, which is how the test of empty
    // files gets one.
    void put(const char* name, const std::vector<unsigned char>& data) const
    {
        std::ofstream out(dir_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }

    fs::path dir_;
};

// Appends x as four bytes, lowest first, the integer layout of the files. The cast to unsigned
// makes the shift well defined for negative values: -5 becomes FB FF FF FF.
void le(std::vector<unsigned char>& v, std::int32_t x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<unsigned char>((static_cast<std::uint32_t>(x) >> (8 * i)) & 0xFF));
}

// A valid control where only the number and the text vary. With empty text its record is 41 bytes
// long, and tests that patch raw bytes rely on that.
CControlData control(int nr, const char* text)
{
    CControlData c;
    c.assign(100, 200, 300, 231, LONG_FIELD | TAB_MARK, text, 1, 11, 11, nr);
    return c;
}

TEST_F(DefinitionFiles, ControlRecordBytes)
{
    ASSERT_TRUE(writeControlFile(path("a.ctl"), {control(7, "")}));
    // One marker byte, five integers, the text count, the text and four more integers: 1 + 20 + 4
    // + n + 16 = 41 + n bytes for a text of n bytes.
    EXPECT_EQ(bytes("a.ctl").size(), 41u);

    ASSERT_TRUE(writeControlFile(path("b.ctl"), {control(7, "0")}));
    const auto b = bytes("b.ctl");
    ASSERT_EQ(b.size(), 42u);
    EXPECT_EQ(b[0], ':');
    // Bytes 21 to 24 are the text count, lowest byte first, so the text itself begins at 25 with
    // no terminator counted.
    EXPECT_EQ(b[21], 1);
    EXPECT_EQ(b[22] | b[23] | b[24], 0);
    EXPECT_EQ(b[25], 0x30);
    EXPECT_EQ(b[38], 7); // control number at 37 + n
}

TEST_F(DefinitionFiles, GraphicsRecordBytes)
{
    CGraphicsData red;
    red.setBackgroundColor(255, 0, 0);
    CGraphicsData other(2);
    ASSERT_TRUE(writeGraphicsFile(path("p.gra"), {red, other}));
    // A marker, a four-byte type and then only the data of that type. Type 4 carries three colour
    // bytes and takes 8 bytes in all, type 2 carries nothing here and takes 5.
    const std::vector<unsigned char> want = {0x3A, 0x04, 0, 0, 0, 0xFF, 0, 0, 0x3A, 0x02, 0, 0, 0};
    EXPECT_EQ(bytes("p.gra"), want);

    std::vector<CGraphicsData> back;
    EXPECT_EQ(readGraphicsFile(path("p.gra"), back).status, DefinitionFileStatus::ok);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].getRed(), 255);
    EXPECT_EQ(back[1].getType(), 2);
}

TEST_F(DefinitionFiles, WriteThenReadGivesTheSameFields)
{
    std::vector<CControlData> controls = {control(1, ""), control(2, "Dödsbo"), control(999, "d")};
    controls[1].flags = COMBOBOXFULL_FIELD | NO_DISPLAY;
    controls[1].enabled = 0;
    ASSERT_TRUE(writeControlFile(path("c.ctl"), controls));
    // Two records written are two ":" markers, never a reference.
    const auto raw = bytes("c.ctl");
    // The first control has empty text, so its 41 bytes put the second marker at index 41.
    EXPECT_EQ(raw[0], ':');
    EXPECT_EQ(raw[41], ':');

    std::vector<CControlData> back;
    EXPECT_EQ(readControlFile(path("c.ctl"), back).status, DefinitionFileStatus::ok);
    ASSERT_EQ(back.size(), 3u);
    // The code text covers number, flag letters, text, enabled and both lengths but no
    // coordinates, so x1 + y2 is appended, 100 + 231 = 331 for these controls.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(back[i].toCodeText() + std::to_string(back[i].x1 + back[i].y2).c_str(),
                  controls[i].toCodeText() + std::to_string(controls[i].x1 + controls[i].y2).c_str());
    // Compared as a number because the code text shows flags only as letters, and bits without a
    // letter would be lost there unnoticed.
    EXPECT_EQ(back[1].flags, COMBOBOXFULL_FIELD | NO_DISPLAY);

    // One record for each setter used below. The size must match the highest index plus one, since
    // the records are filled by index.
    std::vector<CGraphicsData> g(14);
    g[0].setHeader(2, "K4 Försäljning av värdepapper");
    g[1].setPen(1, 2, 3, 1, 2);
    g[2].setBrush(4, 5, 6, 99);
    g[3].setTextColor(7, 8, 9);
    g[4].setFont("Arial", 0, 80, 700, 2, 900);
    g[5].setTextItem(1, 2, 3, 4, "Summa");
    g[6].setIdText(1, 2, 3, 4, 3);
    g[7].setLine(1, 2, 3, 4);
    g[8].setRectangle(5, 6, 7, 8);
    g[9].setRoundRectangle(1, 2, 3, 4, 5, 6);
    g[10].setCircle(10, 11, 12);
    g[11].setEllipse(9, 8, 7, 6);
    g[12].setScreenText(1, 2, 3, 4, "Endast på skärmen");
    g[13].setBackgroundColor(1, 2, 3);
    ASSERT_TRUE(writeGraphicsFile(path("g.gra"), g));
    std::vector<CGraphicsData> gb;
    EXPECT_EQ(readGraphicsFile(path("g.gra"), gb).status, DefinitionFileStatus::ok);
    ASSERT_EQ(gb.size(), g.size());
    EXPECT_EQ(gb[0].getCaption(), "K4 Försäljning av värdepapper");
    EXPECT_EQ(gb[0].getPageNo(), 2);
    EXPECT_EQ(gb[2].getHatch(), 99);
    EXPECT_EQ(gb[4].getFaceName(), "Arial");
    EXPECT_EQ(gb[4].getWeight(), 700);
    EXPECT_EQ(gb[4].getEscapement(), 900);
    EXPECT_EQ(gb[5].getText(), "Summa");
    EXPECT_EQ(gb[6].getTextNo(), 3);
    EXPECT_EQ(gb[9].getHeight(), 6);
    EXPECT_EQ(gb[10].getRadius(), 12);
    EXPECT_EQ(gb[11].getY2(), 6);
    EXPECT_EQ(gb[12].getText(), "Endast på skärmen");
    EXPECT_EQ(gb[13].getBlue(), 3);
}

TEST_F(DefinitionFiles, EmptyAndMissingFiles)
{
    // A file without records is valid and gives ok, which callers can tell from a file that does
    // not exist.
    put("e.ctl", {});
    std::vector<CControlData> out;
    EXPECT_EQ(readControlFile(path("e.ctl"), out).status, DefinitionFileStatus::ok);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(readControlFile(path("none.ctl"), out).status, DefinitionFileStatus::missing);
}

TEST_F(DefinitionFiles, TruncatedLastRecordIsDropped)
{
    ASSERT_TRUE(writeControlFile(path("t.ctl"), {control(1, "a"), control(2, "b")}));
    auto raw = bytes("t.ctl");
    // Each record is 42 bytes, so 83 remain and the second control number has three of its four
    // bytes. The reader drops the whole record instead of handing out a half-filled one, and the
    // status stays ok.
    raw.resize(raw.size() - 1); // last record lacks part of its final integer
    put("t.ctl", raw);
    std::vector<CControlData> out;
    EXPECT_EQ(readControlFile(path("t.ctl"), out).status, DefinitionFileStatus::ok);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].controlNo, 1);
}

TEST_F(DefinitionFiles, BadMarkerKeepsTheRecordsBeforeIt)
{
    // Either wrong byte ends the reading with the same message; '@' gets no meaning of its own.
    for (unsigned char marker : {'@', 'X'}) {
        ASSERT_TRUE(writeControlFile(path("m.ctl"), {control(1, ""), control(2, "")}));
        auto raw = bytes("m.ctl");
        // Index 41 is the marker of the second record, because the first one has empty text.
        raw[41] = marker;
        put("m.ctl", raw);
        std::vector<CControlData> out;
        const DefinitionFileResult r = readControlFile(path("m.ctl"), out);
        EXPECT_EQ(r.status, DefinitionFileStatus::formatError) << marker;
        EXPECT_EQ(r.message, "[REF] Bad persistence reference");
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].controlNo, 1);
    }
}

TEST_F(DefinitionFiles, HostileTextCountsAreRefused)
{
    // A good record, then a record whose text count is huge or negative.
    for (std::int32_t count : {0x7FFFFFF0, -5, 1000}) {
        std::vector<unsigned char> raw;
        {
            ASSERT_TRUE(writeControlFile(path("h.ctl"), {control(1, "")}));
            raw = bytes("h.ctl");
        }
        // Builds the second record by hand, since the count must disagree with the text that
        // follows: the marker, five integers, the count, then 24 zero bytes.
        raw.push_back(':');
        for (int i = 0; i < 5; ++i)
            le(raw, 1);
        le(raw, count);
        for (int i = 0; i < 6; ++i)
            le(raw, 0);
        put("h.ctl", raw);
        std::vector<CControlData> out;
        const DefinitionFileResult r = readControlFile(path("h.ctl"), out);
        ASSERT_EQ(out.size(), 1u) << count;
        EXPECT_EQ(out[0].controlNo, 1);
        // A count beyond the bytes left looks like a file cut off inside a record, so it gives ok.
        // A negative count cannot be a length and is a format error. In both cases only the first
        // record comes out.
        EXPECT_EQ(r.status, count < 0 ? DefinitionFileStatus::formatError : DefinitionFileStatus::ok) << count;
    }
}

TEST_F(DefinitionFiles, ControlNumbersOutsideTheFieldNumbersEndTheFile)
{
    // 999 is the highest number accepted and 1000 the first one refused above it. The good control
    // 2 after a refused one is not read either, so out holds one record instead of two.
    for (std::int32_t no : {-1, 1000, 0x7FFFFFFF, 999}) {
        ASSERT_TRUE(writeControlFile(path("n.ctl"), {control(1, ""), control(no, ""), control(2, "")}));
        std::vector<CControlData> out;
        const DefinitionFileResult r = readControlFile(path("n.ctl"), out);
        if (no == 999) {
            EXPECT_EQ(r.status, DefinitionFileStatus::ok);
            EXPECT_EQ(out.size(), 3u);
            continue;
        }
        EXPECT_EQ(r.status, DefinitionFileStatus::formatError) << no;
        EXPECT_EQ(r.message, "control number out of range") << no;
        ASSERT_EQ(out.size(), 1u) << no;
        EXPECT_EQ(out[0].controlNo, 1);
    }
}

TEST_F(DefinitionFiles, LengthsNoPageCanShowEndTheFile)
{
    struct Case {
        std::int32_t length, shown;
        bool ok;
    };
    // Each refused case spoils just one of the two lengths, so both fields are shown to be checked
    // on their own. The accepted cases show that large values such as 32000 and 1000 still pass.
    for (const Case& c : {Case{2000, 100, true}, Case{32000, 1000, true}, Case{805306368, 10, false},
                          Case{10, 2000000000, false}, Case{-1, 10, false}, Case{10, -1, false}}) {
        CControlData odd = control(2, "");
        odd.length = c.length;
        odd.showLength = c.shown;
        ASSERT_TRUE(writeControlFile(path("l.ctl"), {control(1, ""), odd, control(3, "")}));
        std::vector<CControlData> out;
        const DefinitionFileResult r = readControlFile(path("l.ctl"), out);
        SCOPED_TRACE(std::to_string(c.length) + "/" + std::to_string(c.shown));
        EXPECT_EQ(r.status, c.ok ? DefinitionFileStatus::ok : DefinitionFileStatus::formatError);
        EXPECT_EQ(out.size(), c.ok ? 3u : 1u);
        EXPECT_EQ(r.message, c.ok ? RWCString() : RWCString("field length out of range"));
    }
}

TEST_F(DefinitionFiles, SingleRecordReadersStopAtTheEnd)
{
    ASSERT_TRUE(writeControlFile(path("s.ctl"), {control(4, "x")}));
    kit::BinFile f(path("s.ctl"), "rb");
    auto first = readControlData(f);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->controlNo, 4);
    // The end is found by trying to read one more record: the result is empty and eof() is then
    // set.
    EXPECT_FALSE(readControlData(f));
    EXPECT_TRUE(f.eof());
    // The overload that fills a caller's record reports nothing here; at the end of the file the
    // record keeps its default, enabled = 1.
    CControlData untouched;
    readControlData(f, untouched);
    EXPECT_EQ(untouched.enabled, 1);
}

} // namespace
