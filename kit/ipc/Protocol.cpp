/*
 * Turns frames and HELLO payloads into bytes and back. A FrameReader keeps the bytes it is fed and
 * cuts one complete frame off them per call to next(), whatever the sizes they arrived in.
 * decodeHello and checkCopyData judge a payload already taken out of its frame and give nothing at
 * all rather than a partial value.
 */
#include "kit/ipc/Protocol.h"

namespace kit::ipc {

namespace {

constexpr std::uint32_t helloVersion = 1;
constexpr std::size_t maxHelloText = 1024;

// Low byte first, whatever the machine's own order: 428 (0x1AC) becomes AC 01 00 00.
void putU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putU64(std::string& out, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The caller has checked that the bytes are there. Going through unsigned char keeps a byte such
// as 0x80 from being sign-extended over the higher bits.
std::uint64_t getLE(std::string_view in, std::size_t at, int bytes)
{
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

// A failed read clears ok for good and later reads give 0 or an empty text, so decodeHello can
// read every field and test once. pos never passes the end, so the size minus pos cannot wrap.
struct Cursor {
    std::string_view in;
    std::size_t pos = 0;
    bool ok = true;

    std::uint64_t take(int bytes)
    {
        if (!ok || in.size() - pos < static_cast<std::size_t>(bytes)) {
            ok = false;
            return 0;
        }
        const std::uint64_t v = getLE(in, pos, bytes);
        pos += bytes;
        return v;
    }
    RWCString text()
    {
        const std::size_t n = take(2);
        if (!ok || n > maxHelloText || in.size() - pos < n) {
            ok = false;
            return {};
        }
        RWCString t(in.data() + pos, n);
        pos += n;
        return t;
    }
};

// Cuts the text at the limit Cursor::text accepts, so a long title is shortened instead of
// spoiling the HELLO. A length of 300 is written as 2C 01.
void putText(std::string& out, const RWCString& t)
{
    const std::size_t n = std::min<std::size_t>(t.length(), maxHelloText);
    out.push_back(static_cast<char>(n & 0xFF));
    out.push_back(static_cast<char>(n >> 8));
    out.append(t.data(), n);
}

bool hasZero(std::string_view bytes, std::size_t from, std::size_t to)
{
    return bytes.substr(from, to - from).find('\0') != std::string_view::npos;
}

} // namespace

std::string encodeFrame(std::uint32_t kind, std::string_view payload)
{
    std::string out;
    out.reserve(8 + payload.size());
    putU32(out, static_cast<std::uint32_t>(payload.size()));
    putU32(out, kind);
    out.append(payload);
    return out;
}

FrameReader::Result FrameReader::next(std::uint32_t& kind, std::string& payload)
{
    if (broken_)
        return malformed;
    const std::size_t avail = buffer_.size() - pos_;
    if (avail < 8)
        return needMore;
    const std::uint64_t length = getLE(buffer_, pos_, 4);
    // Tested before the payload has arrived, so an oversized length fails at once instead of
    // asking for more bytes.
    if (length > maxPayload) {
        broken_ = true;
        return malformed;
    }
    if (avail < 8 + length)
        return needMore;
    kind = static_cast<std::uint32_t>(getLE(buffer_, pos_ + 4, 4));
    payload.assign(buffer_, pos_ + 8, length);
    pos_ += 8 + length;
    if (pos_ == buffer_.size()) {
        buffer_.clear();
        pos_ = 0;
    } else if (pos_ > 4 * maxPayload) {
        // Consumed bytes are dropped only after more than 256 KiB of them, so the rest is not
        // moved for every frame.
        buffer_.erase(0, pos_);
        pos_ = 0;
    }
    return frame;
}

std::string encodeHello(const Hello& h)
{
    std::string out;
    putU32(out, helloVersion);
    putU32(out, h.pid);
    putU64(out, h.mainWindow);
    putText(out, h.programKey);
    putText(out, h.className);
    putText(out, h.title);
    putText(out, h.sessionToken);
    return out;
}

std::optional<Hello> decodeHello(std::string_view payload)
{
    Cursor c{payload};
    // A payload shorter than four bytes reads as 0 and is refused here too.
    if (c.take(4) != helloVersion)
        return std::nullopt;
    Hello h;
    h.pid = static_cast<std::uint32_t>(c.take(4));
    h.mainWindow = c.take(8);
    h.programKey = c.text();
    h.className = c.text();
    h.title = c.text();
    h.sessionToken = c.text();
    if (!c.ok || c.pos != payload.size() || h.pid == 0)
        return std::nullopt;
    return h;
}

std::optional<RWCString> checkCopyData(std::uint32_t k, std::string_view bytes)
{
    if (k == kind::OpenFile) {
        if (bytes.empty() || bytes.size() > 4096 || bytes.front() == '\0')
            return std::nullopt;
    } else if (k == kind::ClientRecord) {
        // Each of the two fields (15 and 20 bytes) needs a zero of its own, so reading one as a C
        // string cannot run into the next.
        if (bytes.size() != 35 || !hasZero(bytes, 0, 15) || !hasZero(bytes, 15, 35))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    return RWCString(bytes);
}

} // namespace kit::ipc
