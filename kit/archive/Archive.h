#pragma once
// kit::Archive: the framework's binary archive. A file opened for writing ("wb") or reading ("rb"),
// or a byte buffer in memory, with one direction and a sticky error state.
//
// Encoding (x86 byte order, no padding, no header of the archive's own):
//   int32   4 bytes little-endian, two's complement
//   double  8 bytes IEEE 754, little-endian
//   text    int32 byte count n, then the n Windows-1252 bytes, no terminator (n = 0 alone when empty)
//
// Error state: 0 good; 2 the file could not be opened, a transfer came short or failed, or a stored
// length or count was refused; 4 an unknown class name in a storable pointer. Once the state is not 0
// every later write and read does nothing, and a read leaves its target unchanged.
//
// Writing to a file builds a new file beside the target through one buffer; close() puts it in the
// target's place only when the state is still 0, so a failed save keeps the old file. A new target
// gets mode 0600 (returns are private); an existing one keeps its mode. Reading a file takes its size
// at the open and its bytes through one buffer as they are read (a read that comes short of the size
// sets state 2); a file that cannot be opened, or whose first bytes cannot be read, gives state 2 at
// the open.

#include "kit/tools/RWCString.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class zStorable;

namespace kit {

class Archive {
public:
    // Error states.
    static constexpr int good = 0;
    static constexpr int failed = 2;
    static constexpr int unknownClass = 4;

    // mode "wb" writes, "rb" reads; any other mode gives a closed archive in state 2.
    Archive(const RWCString& fileName, const char* mode);
    // The same for the file as resolve() gave it; the name stays the one messages show.
    Archive(const RWCString& fileName, const std::filesystem::path& resolved, const char* mode);
    // An archive that writes into memory (bytes() gives what was written).
    static Archive memoryWriter();
    // An archive that reads the given bytes.
    static Archive memoryReader(std::string bytes);

    Archive(Archive&& other) noexcept;
    Archive& operator=(Archive&& other) noexcept;
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    // Closes (see close()).
    ~Archive();

    bool isStoring() const;
    bool isLoading() const { return !isStoring(); }

    int errorState() const { return state_; }
    bool isGood() const { return state_ == good; }
    // Enters an error state; the first one that is not 0 stays, with its reason (the text that tells
    // the user why; empty when none was given). A file that cannot be opened, written or put in the
    // target's place gives the reason "Filen <name> kan inte skrivas: <the system's reason>".
    void setErrorState(int state);
    void setErrorState(int state, const RWCString& reason);
    const RWCString& errorReason() const;

    // Ends the archive. A file writer puts its new file in the target's place when the state is 0 and
    // removes it otherwise; a failure to do so sets state 2. True when the archive ended in state 0.
    // Later calls do nothing and repeat the answer.
    bool close();

    // Primitive writes; nothing happens unless the archive writes and is good.
    void writeByte(std::uint8_t value)
    {
        const char c = static_cast<char>(value);
        writeBytes(&c, 1);
    }
    void writeInt(std::int32_t value)
    {
        char b[4];
        store(b, static_cast<std::uint32_t>(value));
        writeBytes(b, 4);
    }
    void writeDouble(double value)
    {
        char b[8];
        const auto bits = std::bit_cast<std::uint64_t>(value);
        store(b, static_cast<std::uint32_t>(bits));
        store(b + 4, static_cast<std::uint32_t>(bits >> 32));
        writeBytes(b, 8);
    }
    void writeBytes(const char* bytes, std::size_t count)
    {
        if (count <= static_cast<std::size_t>(outEnd_ - out_)) {
            if (count) {
                std::memcpy(out_, bytes, count);
                out_ += count;
            }
            return;
        }
        putSlowly(bytes, count);
    }
    void writeText(const RWCString& text);
    // Room for the next count bytes of a good file writer's buffer, to be filled in place and then
    // passed with wrote(count); null when the buffer has less at hand (write through the primitives
    // then, which also take care of a state that is not 0).
    char* room(std::size_t count) { return count <= static_cast<std::size_t>(outEnd_ - out_) ? out_ : nullptr; }
    void wrote(std::size_t count) { out_ += count; }
    // An int32 in the archive's byte order, as writeInt lays it out.
    static void store(char* out, std::uint32_t v)
    {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out, &v, 4);
        } else {
            for (int i = 0; i < 4; ++i)
                out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    }

    // An int32 in the archive's byte order, as readInt takes it.
    static std::uint32_t load(const char* in)
    {
        std::uint32_t v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, in, 4);
        } else {
            for (int i = 0; i < 4; ++i)
                v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
        }
        return v;
    }

    // Primitive reads; false (target unchanged) unless the archive reads, is good and the value is
    // there whole. A short read sets state 2.
    bool readByte(std::uint8_t& value)
    {
        const char* at;
        if (!take(1, at))
            return false;
        value = static_cast<std::uint8_t>(*at);
        return true;
    }
    bool readInt(std::int32_t& value)
    {
        const char* at;
        if (!take(4, at))
            return false;
        value = static_cast<std::int32_t>(load(at));
        return true;
    }
    bool readDouble(double& value)
    {
        const char* at;
        if (!take(8, at))
            return false;
        value = std::bit_cast<double>(load(at) | static_cast<std::uint64_t>(load(at + 4)) << 32);
        return true;
    }
    bool readBytes(char* bytes, std::size_t count);
    // A stored length of 0 reads nothing more and leaves the text as it was; a negative length or one
    // beyond the remaining bytes sets state 2 before anything is allocated.
    bool readText(RWCString& text);
    // The next count bytes where they lie, valid until the next read; false as readBytes.
    bool readView(std::size_t count, std::string_view& bytes)
    {
        if (count == 0) {
            if (!in_)
                return false;
            bytes = std::string_view();
            return true;
        }
        const char* at;
        if (!take(count, at))
            return false;
        bytes = std::string_view(at, count);
        return true;
    }

    // Write or read by the archive's direction.
    void persist(std::int32_t& value);
    void persist(double& value);
    void persist(RWCString& text);

    // Bytes not yet read (0 for a writer or under an error state).
    std::uint64_t remaining() const;
    // Reads a count of items that take at least minItemBytes bytes each (at least 1 is assumed).
    // A count of 0 or less gives 0; a count whose items cannot fit in what remains sets state 2 and
    // gives 0. Every count read from a file goes through this.
    std::int32_t readCount(std::size_t minItemBytes);

    // What a memory writer has written so far (empty for a file archive).
    const std::string& bytes() const;

    // Object table of the storable pointers (kit/archive/Storable.h); one table per archive.
    // Writing: the number given to an object already written, or -1; remember() numbers a new one.
    std::int32_t numberOf(const zStorable* object) const;
    std::int32_t rememberWritten(const zStorable* object);
    // Reading: the object read earlier under this number, or null; remember() enters it.
    zStorable* objectNumbered(std::int32_t number) const;
    bool rememberRead(std::int32_t number, zStorable* object);
    // Forgets an object read earlier (its reader deleted it).
    void forgetRead(const zStorable* object);

private:
    struct Impl;
    explicit Archive(std::unique_ptr<Impl> impl);

    // The next count bytes of a good reader (at), taken; a reader that has them at hand answers
    // without a call. False unless the archive reads and is good; count beyond what remains, or a
    // file that comes short, sets state 2.
    bool take(std::size_t count, const char*& at)
    {
        if (count <= static_cast<std::size_t>(inEnd_ - in_)) {
            at = in_;
            in_ += count;
            return true;
        }
        return takeSlowly(count, at);
    }
    bool takeSlowly(std::size_t count, const char*& at);
    // A write that does not fit in what the buffer has left, or a memory writer's.
    void putSlowly(const char* bytes, std::size_t count);
    // Enters state 2 (the first error state stays); fileFailed() with the system's reason.
    void fail(int state = failed);
    void fileFailed();
    bool flush();
    // Forgets the bytes at hand, so that every read and write goes through the checks.
    void stopTransfers() { in_ = inEnd_ = nullptr, out_ = outEnd_ = nullptr; }

    std::unique_ptr<Impl> d_;
    int state_ = good;
    // A good reader's unread bytes at hand (in_ is never null for one, even at the end); a good file
    // writer's room left in its buffer. Both null otherwise.
    const char* in_ = nullptr;
    const char* inEnd_ = nullptr;
    char* out_ = nullptr;
    char* outEnd_ = nullptr;
};

} // namespace kit
