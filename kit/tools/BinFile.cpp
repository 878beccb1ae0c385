/*
 * Reads and writes binary data through a C file while keeping its own size, position and error
 * flags. Opening turns the path text into an OS path through a replaceable resolver shared by the
 * process. The typed reads and writes all end in readBytes or writeBytes, which advance the
 * position and set the flags. Once bad is set, reads, writes, seeks and skips are refused until
 * clearError or a new open.
 */
#include "kit/tools/BinFile.h"

#include "kit/tools/CodePage.h"

#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace kit {
namespace {
std::mutex resolverLock;
// Built on first use, so a resolver can be installed during static initialisation. Access it only
// with resolverLock held.
PathResolver& resolverSlot()
{
    static PathResolver r;
    return r;
}
} // namespace

void setPathResolver(PathResolver resolver)
{
    std::lock_guard<std::mutex> g(resolverLock);
    resolverSlot() = std::move(resolver);
}

std::string resolvePathText(const RWCString& text)
{
    PathResolver r;
    {
        // Copy under the lock but call outside it, so a resolver that itself uses these functions
        // does not deadlock.
        std::lock_guard<std::mutex> g(resolverLock);
        r = resolverSlot();
    }
    return r ? r(text) : toUtf8(text);
}

BinFile::BinFile() = default;

BinFile::BinFile(const RWCString& name, const char* mode) { open(name, mode); }

BinFile::~BinFile() { close(); }

// The source is left without a file, so only one of the two objects closes the handle.
BinFile::BinFile(BinFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), size_(other.size_), pos_(other.pos_), writing_(other.writing_),
      eof_(other.eof_), bad_(other.bad_)
{
}

BinFile& BinFile::operator=(BinFile&& other) noexcept
{
    if (this != &other) {
        close();
        file_ = std::exchange(other.file_, nullptr);
        size_ = other.size_;
        pos_ = other.pos_;
        writing_ = other.writing_;
        eof_ = other.eof_;
        bad_ = other.bad_;
    }
    return *this;
}

bool BinFile::open(const RWCString& name, const char* mode)
{
    close();
    // Reset only after close(), which may itself set bad for the previous file.
    eof_ = bad_ = false;
    if (!mode || (std::strcmp(mode, "rb") != 0 && std::strcmp(mode, "wb") != 0))
        return false;
    const std::string path = resolvePathText(name);
    if (path.empty())
        return false;
    file_ = std::fopen(path.c_str(), mode);
    writing_ = mode[0] == 'w';
    size_ = pos_ = 0;
    if (file_ && !writing_) {
        // The size is measured once here; remaining(), seek() and readString() rely on it.
        if (std::fseek(file_, 0, SEEK_END) == 0) {
            const long end = std::ftell(file_);
            size_ = end > 0 ? end : 0;
        }
        std::rewind(file_);
    }
    return file_ != nullptr;
}

bool BinFile::close()
{
    if (!file_)
        return true;
    // Buffered writes may reach the disk only now, so a write error can first show here. The
    // handle is invalid afterwards even on failure.
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!ok)
        bad_ = true;
    return ok;
}

std::int64_t BinFile::position() const { return file_ ? pos_ : 0; }

std::int64_t BinFile::remaining() const
{
    if (!isReading())
        return 0;
    return size_ > pos_ ? size_ - pos_ : 0;
}

bool BinFile::readBytes(void* out, std::size_t n)
{
    if (!file_ || bad_)
        return false;
    if (writing_) {
        bad_ = true;
        return false;
    }
    if (n == 0)
        return !eof_;
    const std::size_t got = std::fread(out, 1, n, file_);
    // A short read still advances: with 2 bytes left, readInt32 moves by 2, sets eof and leaves
    // its target alone.
    pos_ += static_cast<std::int64_t>(got);
    if (got == n)
        return true;
    if (std::ferror(file_))
        bad_ = true;
    else
        eof_ = true;
    return false;
}

bool BinFile::readByte(std::uint8_t& b)
{
    std::uint8_t v;
    if (!readBytes(&v, 1))
        return false;
    b = v;
    return true;
}

bool BinFile::readChar(char& c)
{
    std::uint8_t v;
    if (!readByte(v))
        return false;
    c = static_cast<char>(v);
    return true;
}

bool BinFile::readInt32(std::int32_t& v)
{
    unsigned char b[4];
    if (!readBytes(b, 4))
        return false;
    // Widening to unsigned first keeps a top byte of 0x80 or more from overflowing in the shift.
    // Bytes 2C 01 00 00 give 300.
    v = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                  static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
    return true;
}

bool BinFile::readUInt32(std::uint32_t& v)
{
    std::int32_t s;
    if (!readInt32(s))
        return false;
    v = static_cast<std::uint32_t>(s);
    return true;
}

bool BinFile::seek(std::int64_t offset)
{
    if (!isReading() || bad_)
        return false;
    // An offset equal to the size is valid; eof then appears at the next read.
    if (offset < 0 || offset > size_ || std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) {
        bad_ = true;
        return false;
    }
    std::clearerr(file_);
    pos_ = offset;
    eof_ = false;
    return true;
}

bool BinFile::skip(std::size_t n)
{
    if (!isReading() || bad_)
        return false;
    const std::int64_t left = remaining();
    // With 5 bytes left, skipping 5 succeeds without eof, while skipping 6 moves to the end and
    // sets it.
    if (static_cast<std::uint64_t>(left) < n) {
        toEnd();
        return false;
    }
    if (std::fseek(file_, static_cast<long>(n), SEEK_CUR) != 0) {
        bad_ = true;
        return false;
    }
    pos_ += static_cast<std::int64_t>(n);
    return true;
}

bool BinFile::readString(RWCString& text)
{
    std::int32_t n;
    if (!readInt32(n))
        return false;
    if (n < 0) {
        bad_ = true;
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(n);
    if (static_cast<std::uint64_t>(remaining()) < count) {
        // A count beyond the file: read to the end without allocating what is not there.
        toEnd();
        return false;
    }
    // Read into a temporary, so the caller's text changes only after every byte has arrived.
    std::string bytes(count, '\0');
    if (!readBytes(bytes.data(), count))
        return false;
    text = RWCString(std::move(bytes));
    return true;
}

bool BinFile::writeBytes(const void* data, std::size_t n)
{
    if (!file_ || bad_)
        return false;
    if (!writing_) {
        bad_ = true;
        return false;
    }
    if (n == 0)
        return true;
    if (std::fwrite(data, 1, n, file_) != n) {
        bad_ = true;
        return false;
    }
    pos_ += static_cast<std::int64_t>(n);
    return true;
}

bool BinFile::writeByte(std::uint8_t b) { return writeBytes(&b, 1); }

bool BinFile::writeInt32(std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    const unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
    return writeBytes(b, 4);
}

bool BinFile::writeString(const RWCString& text)
{
    // The count is stored signed, and readString rejects negative ones.
    if (text.length() > 0x7FFFFFFF) {
        bad_ = true;
        return false;
    }
    return writeInt32(static_cast<std::int32_t>(text.length())) && writeBytes(text.data(), text.length());
}

bool BinFile::flush()
{
    if (!file_)
        return false;
    if (std::fflush(file_) != 0) {
        bad_ = true;
        return false;
    }
    // An earlier error still makes this false, even when the flush itself succeeds.
    return !bad_;
}

// Needs an open file, which its callers check. Sets eof even if the seek fails.
void BinFile::toEnd()
{
    if (std::fseek(file_, 0, SEEK_END) == 0) {
        const long end = std::ftell(file_);
        pos_ = end > 0 ? end : pos_;
    }
    eof_ = true;
}

void BinFile::clearError()
{
    eof_ = bad_ = false;
    // The C file's own error flag must go too, or the next short read would report bad instead of
    // eof.
    if (file_)
        std::clearerr(file_);
}

} // namespace kit
