/*
 * These tests pin down the byte formats that programs exchange: a framed stream, the hello
 * message, the checks on copy-data blocks and the calculator's reply. Well-formed bytes go through
 * an encoder and back, while damaged ones go straight to the decoder, which has to refuse them.
 * The stream reader keeps state between calls, so its tests feed bytes first and then ask for
 * frames. The other decoders take a whole message at once and return an empty result on refusal.
 */
#include "kit/ipc/KulrixResult.h"
#include "kit/ipc/Protocol.h"

#include <gtest/gtest.h>

using namespace kit::ipc;

namespace {

// Builds header fields by hand, lowest byte first, so a test can state a length that no real
// payload backs: 7 becomes 07 00 00 00.
std::string le32(std::uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

} // namespace

TEST(IpcFrames, ReaderSplitsAStreamFedInPieces)
{
    const std::string stream = encodeFrame(7, "abc") + encodeFrame(kind::Raise, "") + encodeFrame(9, std::string(maxPayload, 'x'));
    FrameReader r;
    std::vector<std::pair<std::uint32_t, std::size_t>> got;
    std::uint32_t k = 0;
    std::string payload;
    // The pieces ignore frame borders. One piece can finish several frames, hence the inner loop,
    // and the largest payload has to be gathered over many.
    for (std::size_t i = 0; i < stream.size(); i += 1000) {
        r.feed(stream.data() + i, std::min<std::size_t>(1000, stream.size() - i));
        while (r.next(k, payload) == FrameReader::frame)
            got.emplace_back(k, payload.size());
    }
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], std::make_pair(7u, std::size_t(3)));
    EXPECT_EQ(got[1], std::make_pair(kind::Raise, std::size_t(0)));
    EXPECT_EQ(got[2], std::make_pair(9u, std::size_t(maxPayload)));
    EXPECT_TRUE(r.empty());
}

TEST(IpcFrames, LengthBeyondTheLimitIsMalformedForGood)
{
    FrameReader r;
    // Just the length and the kind, with no payload behind them: the reader has to refuse on the
    // length alone instead of waiting for more bytes.
    const std::string bad = le32(maxPayload + 1) + le32(7);
    r.feed(bad.data(), bad.size());
    std::uint32_t k = 0;
    std::string payload;
    EXPECT_EQ(r.next(k, payload), FrameReader::malformed);
    const std::string good = encodeFrame(7, "x");
    r.feed(good.data(), good.size());
    // After a bad length the next frame border is unknown, so even a valid frame is refused
    // afterwards.
    EXPECT_EQ(r.next(k, payload), FrameReader::malformed);
}

TEST(IpcFrames, HelloRoundTripsAndRefusesDamagedPayloads)
{
    Hello h;
    h.programKey = "veltoran";
    h.className = "VeltoranFrame";
    h.title = "Veltoran Taxeringsår 2007";
    h.pid = 4321;
    // Gives 4530896899, which is above 32 bits, so a handle cut to 32 bits would fail the
    // comparison.
    h.mainWindow = (4321ull << 20) + 3;
    h.sessionToken = "00ff";
    const std::string bytes = encodeHello(h);
    const auto back = decodeHello(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->programKey, h.programKey);
    EXPECT_EQ(back->className, h.className);
    EXPECT_EQ(back->title, h.title);
    EXPECT_EQ(back->pid, h.pid);
    EXPECT_EQ(back->mainWindow, h.mainWindow);
    EXPECT_EQ(back->sessionToken, h.sessionToken);

    EXPECT_FALSE(decodeHello(bytes.substr(0, bytes.size() - 1))); // cut
    EXPECT_FALSE(decodeHello(bytes + "x"));                        // trailing byte
    EXPECT_FALSE(decodeHello(""));
    std::string otherVersion = bytes;
    // The first byte carries the version, and a value of 2 is refused although the rest is intact.
    otherVersion[0] = 2;
    EXPECT_FALSE(decodeHello(otherVersion));
    Hello noPid = h;
    noPid.pid = 0;
    // The encoder writes a pid of 0 without complaint; it is the decoder that refuses it.
    EXPECT_FALSE(decodeHello(encodeHello(noPid)));
}

TEST(IpcFrames, CopyDataChecks)
{
    // Two fixed fields make up the 35 bytes: 15 for the id and 20 for the key. The zero fill ends
    // both texts, and filling either field completely removes its ending zero.
    std::string record(35, '\0');
    record.replace(0, 11, "650101-1230");
    record.replace(15, 8, "veltoran");
    std::string idWithoutEnd = record;
    idWithoutEnd.replace(0, 15, std::string(15, '1'));
    std::string keyWithoutEnd = record;
    keyWithoutEnd.replace(15, 20, std::string(20, 'k'));

    struct Case {
        std::uint32_t kind;
        std::string bytes;
        bool ok;
    } cases[] = {
        {kind::OpenFile, "c:\\dekl\\a.dk7", true},
        {kind::OpenFile, std::string("c:\\a.dk7\0junk", 13), true}, // a zero ends the name
        {kind::OpenFile, "", false},
        {kind::OpenFile, std::string("\0a", 2), false},
        {kind::OpenFile, std::string(4096, 'a'), true},
        {kind::OpenFile, std::string(4097, 'a'), false},
        {kind::ClientRecord, record, true},
        {kind::ClientRecord, record.substr(0, 34), false},
        {kind::ClientRecord, record + '\0', false},
        {kind::ClientRecord, idWithoutEnd, false},
        {kind::ClientRecord, keyWithoutEnd, false},
        {77, "x", false},
    };
    for (const auto& c : cases) {
        const auto r = checkCopyData(c.kind, c.bytes);
        EXPECT_EQ(r.has_value(), c.ok) << c.kind << " length " << c.bytes.size();
        if (r) {
            // The accepted value keeps the full block, including the bytes after a zero.
            EXPECT_EQ(r->str(), c.bytes);
        }
    }
}

TEST(IpcFrames, CalculatorResultCarriesTokenAndText)
{
    using kit::ipc::decodeKulrixResult;
    const auto r = decodeKulrixResult(kit::ipc::encodeKulrixResult({"abc123", "-1234,50"}));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->token, "abc123");
    EXPECT_EQ(r->text, "-1234,50");
    // The literal is split because "\05" would be read as one octal character. An empty token is
    // accepted; a missing separator, a second zero or a 65-character text is not.
    EXPECT_TRUE(decodeKulrixResult(std::string("\0" "5", 2)));
    EXPECT_FALSE(decodeKulrixResult("abc"));
    EXPECT_FALSE(decodeKulrixResult(std::string("t\0" "5\0" "6", 5)));
    EXPECT_FALSE(decodeKulrixResult("t" + std::string(1, '\0') + std::string(65, '9')));
}
