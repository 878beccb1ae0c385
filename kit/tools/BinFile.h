#pragma once
// kit::BinFile: the binary file stream over a C standard file. Opened by a path text with "rb" or
// "wb" (a failed open is a result: the stream then has no file). Integers are 32-bit little-endian;
// a text is persisted as a 32-bit count and its bytes.
//
// End-of-file and error work as on a C file: eof() becomes true when a read runs into the end (not
// before), bad() when an operation fails for another reason (a write error, a read on a file opened
// for writing, a negative text count). A read that fails leaves its target unchanged.

#include "kit/tools/RWCString.h"

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kit {

// Turns a path text of the system (CP1252, possibly Windows-shaped) into the OS path (UTF-8). By
// default the text is only converted to UTF-8; kit/win installs the Windows path resolution.
using PathResolver = std::function<std::string(const RWCString&)>;
void setPathResolver(PathResolver resolver);
// The OS path of a text through the installed resolver.
std::string resolvePathText(const RWCString& text);

class BinFile {
public:
    BinFile();
    BinFile(const RWCString& name, const char* mode);
    ~BinFile();
    BinFile(const BinFile&) = delete;
    BinFile& operator=(const BinFile&) = delete;
    BinFile(BinFile&& other) noexcept;
    BinFile& operator=(BinFile&& other) noexcept;

    // mode "rb" or "wb" (anything else fails). Closes a file already open first.
    bool open(const RWCString& name, const char* mode);
    // Flushes and closes; false when the flush failed.
    bool close();
    bool isOpen() const { return file_ != nullptr; }
    bool isReading() const { return isOpen() && !writing_; }
    bool isWriting() const { return isOpen() && writing_; }

    bool eof() const { return eof_; }
    bool bad() const { return bad_; }
    // Open, not at its end and free of error.
    bool good() const { return isOpen() && !eof_ && !bad_; }
    // Bytes between the read position and the end of the file (0 when not reading).
    std::int64_t remaining() const;
    // Read or write position from the start.
    std::int64_t position() const;

    bool readByte(std::uint8_t& b);
    bool readChar(char& c);
    bool readInt32(std::int32_t& v);
    bool readUInt32(std::uint32_t& v);
    // Reads n bytes; on a short read the bytes that were there are in `out`, eof is set, false.
    bool readBytes(void* out, std::size_t n);
    // Skips n bytes (eof when fewer remain).
    bool skip(std::size_t n);
    // Moves the read position to an offset from the start; clears eof. False (and bad) when not
    // reading or the offset lies outside the file.
    bool seek(std::int64_t offset);
    // Count and bytes. A count beyond the remaining bytes reads to the end (eof, no allocation
    // beyond the file); a negative count sets bad. The target stays unchanged on failure.
    bool readString(RWCString& text);

    bool writeByte(std::uint8_t b);
    bool writeChar(char c) { return writeByte(static_cast<std::uint8_t>(c)); }
    bool writeInt32(std::int32_t v);
    bool writeUInt32(std::uint32_t v) { return writeInt32(static_cast<std::int32_t>(v)); }
    bool writeBytes(const void* data, std::size_t n);
    bool writeString(const RWCString& text);
    bool flush();

    // Clears eof and bad (the C clearerr).
    void clearError();

private:
    void toEnd();

    std::FILE* file_ = nullptr;
    std::int64_t size_ = 0; // reading: the file's size at open
    std::int64_t pos_ = 0;
    bool writing_ = false;
    bool eof_ = false;
    bool bad_ = false;
};

} // namespace kit
