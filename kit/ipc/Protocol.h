#pragma once
// The wire format between programs of the family (see Ipc.h for the endpoints that use it).
//
// A frame is a u32 payload length (at most 64 KiB), a u32 kind and the payload, integers little
// endian. The first frame of a connection, in each direction, is HELLO. Every later frame from the
// connecting side is a request answered by exactly one REPLY (or REFUSED when nobody handles it).
// Anything else (a length beyond the limit, a request before HELLO, a second HELLO, a payload a kind
// does not allow) is malformed and closes the connection.

#include "kit/tools/RWCString.h"
#include "kit/ui/Events.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kit::ipc {

inline constexpr std::uint32_t maxPayload = 64 * 1024;

namespace kind {
// Copy-data requests keep their Win32 tags: they arrive at the main window as message 74.
inline constexpr std::uint32_t OpenFile = 428;     // a file name (Windows-1252 bytes)
inline constexpr std::uint32_t ClientRecord = 430; // 35 bytes: client id at 0, program key at 15
// The protocol's own kinds lie above every copy-data tag.
inline constexpr std::uint32_t Hello = 0x10001;
inline constexpr std::uint32_t Reply = 0x10002;
inline constexpr std::uint32_t Refused = 0x10003;
inline constexpr std::uint32_t Raise = 0x10004;          // reply: one byte, 1 when raised
inline constexpr std::uint32_t HasModalDialog = 0x10005; // reply: one byte
inline constexpr std::uint32_t RequestClose = 0x10006;   // reply: one byte, 1 when accepted
inline constexpr std::uint32_t Execute = 0x10007;        // an execute string; reply: one byte
inline constexpr std::uint32_t KulrixResult = 0x10010;   // the calculator's result (its own payload)
} // namespace kind

// Who is at the other end of a connection.
struct Hello {
    RWCString programKey;   // "veltoran", "kulrix", "fenmarke" ...
    RWCString className;    // the main window's class name
    RWCString title;        // the main window's title
    std::uint32_t pid = 0;
    WindowId mainWindow = 0;
    RWCString sessionToken; // for a child this program started: the token it was given
};

std::string encodeFrame(std::uint32_t kind, std::string_view payload);

// Splits a byte stream into frames.
class FrameReader {
public:
    enum Result { needMore, frame, malformed };
    void feed(const char* bytes, std::size_t count) { buffer_.append(bytes, count); }
    // The next complete frame; malformed stays malformed.
    Result next(std::uint32_t& kind, std::string& payload);
    bool empty() const { return buffer_.size() == pos_; }

private:
    std::string buffer_;
    std::size_t pos_ = 0;
    bool broken_ = false;
};

std::string encodeHello(const Hello& hello);
// None when the payload is not exactly one well-formed HELLO.
std::optional<Hello> decodeHello(std::string_view payload);

// What a window's message 74 (copy-data) carries when a request of another program reaches it: the
// message's lParam points at one of these for the length of the call.
struct CopyData {
    std::uint32_t kind = 0;
    RWCString bytes;
};

// A copy-data payload that passes its kind's checks: 428 holds 1 to 4096 bytes and names a file before
// any zero byte; 430 holds exactly 35 bytes with a zero among bytes 0 to 14 and one among 15 to 34.
// None for other kinds or failed checks.
std::optional<RWCString> checkCopyData(std::uint32_t kind, std::string_view bytes);

} // namespace kit::ipc
