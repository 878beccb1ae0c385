#include "document/PGString.h"
#include "document/PublicPart.h"

#include <gtest/gtest.h>

#include <string>

using kit::Archive;

namespace {

std::string bytesOf(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

const std::string programHeaderBytes =
    bytesOf({8, 0, 0, 0}) + "veltoran" + bytesOf({0x6A, 0x4E, 0, 0, 0x12, 0, 0, 0});

} // namespace

TEST(PublicPart, WritesTheTwentyByteHeaderAndReadsItBack)
{
    CPublicPart program("veltoran", 20074, 18);
    Archive out = Archive::memoryWriter();
    persistStorable(out, program);
    EXPECT_EQ(out.bytes(), programHeaderBytes);

    Archive in = Archive::memoryReader(out.bytes() + "rest");
    CPublicPart read;
    persistStorable(in, read);
    EXPECT_TRUE(in.isGood());
    EXPECT_EQ(read.getProgramName(), "veltoran");
    EXPECT_EQ(read.getVersion(), 20074);
    EXPECT_EQ(read.getVersion2(), 18);
    EXPECT_EQ(in.remaining(), 4u);
}

TEST(PublicPart, VersionCheck)
{
    const CPublicPart program("veltoran", 20074, 18);
    const RWCString newer = "Dokumentet är sparat i en senare version. Installera senare version och läs in igen";
    struct Case {
        const char* name;
        int version, version2;
        int nameMatches, notNewer, notNewer2, ok, needsConversion;
        RWCString message;
    };
    const Case cases[] = {
        {"VELTORAN", 20074, 18, 1, 1, 1, 1, 0, ""},
        {"veltoran", 20073, 18, 1, 1, 1, 1, 1, ""},
        {"veltoran", 20074, 17, 1, 1, 1, 1, 1, ""},
        {"veltoran", 20075, 18, 1, 0, 1, 0, 0, RWCString("Kan inte konvertera från versionnummer: 20075\n") + newer},
        // A newer second number is named as newer, with the first number still converted.
        {"veltoran", 20073, 19, 1, 1, 0, 0, 1, RWCString("Kan inte konvertera från versionnummer: 19\n") + newer},
        {"veltoran", 20074, -3, 1, 1, 1, 1, 1, ""},
        {"Fenmarken", 20074, 18, 0, 1, 1, 0, 0, "Dokumentet är inte sparat i detta program. Sparat i: Fenmarken"},
        {"veltoran", 20075, 19, 1, 0, 0, 0, 0, RWCString("Kan inte konvertera från versionnummer: 20075\n") + newer},
    };
    for (const Case& c : cases) {
        CPublicPart file(c.name, c.version, c.version2);
        file.checkCompatibility(program);
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.version) + " " + std::to_string(c.version2));
        EXPECT_EQ(file.getNameMatches(), c.nameMatches);
        EXPECT_EQ(file.getNotNewer(), c.notNewer);
        EXPECT_EQ(file.getNotNewer2(), c.notNewer2);
        EXPECT_EQ(file.getOk(), c.ok);
        EXPECT_EQ(file.getNeedsConversion(), c.needsConversion);
        EXPECT_EQ(file.getCheckMessage(), c.message);
    }

    // Swedish capitals compare as their small letters.
    CPublicPart swedish("ÅRSBOKSLUT", 1, 1);
    swedish.checkCompatibility(CPublicPart("årsbokslut", 1, 1));
    EXPECT_EQ(swedish.getOk(), 1);
}

TEST(PublicPart, CopyTakesTheResultsButNotTheMessage)
{
    CPublicPart file("fenmarken", 20075, 18);
    file.checkCompatibility(CPublicPart("veltoran", 20074, 18));
    CPublicPart target("x", 1, 2);
    target.checkCompatibility(CPublicPart("y", 1, 2));
    const RWCString targetMessage = target.getCheckMessage();
    target = file;
    EXPECT_EQ(target.getProgramName(), "fenmarken");
    EXPECT_EQ(target.getVersion(), 20075);
    EXPECT_EQ(target.getNameMatches(), 0);
    EXPECT_EQ(target.getNotNewer(), 0);
    EXPECT_EQ(target.getOk(), 0);
    EXPECT_EQ(target.getNeedsConversion(), 0);
    EXPECT_EQ(target.getCheckMessage(), targetMessage);
    EXPECT_EQ(CPublicPart(file).getCheckMessage(), "");
}

TEST(PublicPart, GuardedNameLength)
{
    struct Case {
        std::int32_t length;
        bool good;
    };
    for (const Case c : {Case{1, true}, Case{29, true}, Case{30, false}, Case{0, false}, Case{-1, false},
                         Case{0x7FFFFFFF, false}}) {
        Archive out = Archive::memoryWriter();
        out.writeInt(c.length);
        out.writeBytes(std::string(c.good ? c.length : 30, 'v').data(), c.good ? c.length : 30);
        out.writeInt(20074);
        out.writeInt(18);
        Archive in = Archive::memoryReader(out.bytes());
        CPublicPart read;
        persistStorable(in, read);
        SCOPED_TRACE(c.length);
        EXPECT_EQ(in.isGood(), c.good);
        EXPECT_EQ(read.getProgramName().length(), c.good ? static_cast<std::size_t>(c.length) : 0u);
        EXPECT_EQ(read.getVersion(), c.good ? 20074 : 0);
        EXPECT_EQ(read.getVersion2(), c.good ? 18 : 0);
    }

    // The guarded read keeps the text's value when it refuses.
    Archive in = Archive::memoryReader(bytesOf({0, 0, 0, 0}));
    CPGString s("kvar");
    persistStorable(in, s);
    EXPECT_EQ(in.errorState(), Archive::failed);
    EXPECT_EQ(s.text(), "kvar");
}

TEST(PublicPart, TruncatedHeaderIsRefusedAtEveryLength)
{
    for (std::size_t n = 0; n < programHeaderBytes.size(); ++n) {
        Archive in = Archive::memoryReader(programHeaderBytes.substr(0, n));
        CPublicPart read;
        persistStorable(in, read);
        EXPECT_EQ(in.errorState(), Archive::failed) << n;
    }
}
