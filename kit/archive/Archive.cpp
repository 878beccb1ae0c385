#include "kit/archive/Archive.h"

#include "kit/win/Files.h"
#include "kit/win/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

constexpr std::size_t writeBufferSize = 256 * 1024;
// A file is read through a buffer of this size (or of the largest single read, when larger).
constexpr std::size_t readBufferSize = 256 * 1024;

} // namespace

struct Archive::Impl {
    bool storing = false;
    bool memory = false;
    RWCString reason;
    bool closed = false;
    bool closeResult = false;

    // Memory readers and writers: the bytes.
    std::string buffer;

    // File readers: the file, its size at the open, the bytes taken from it so far, and the buffer
    // they came into (the reader's bytes at hand lie at its end).
    int fd = -1;
    std::uint64_t fileSize = 0;
    std::uint64_t fileRead = 0;
    // File writers: the buffer of what is not yet handed to the file.
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;

    std::unique_ptr<AtomicFile> output; // file writer
    RWCString target;                   // the file writer's target as given

    std::unordered_map<const zStorable*, std::int32_t> written;
    std::unordered_map<std::int32_t, zStorable*> read;

    ~Impl() { closeFile(); }

    void closeFile()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    // Opens the file; false when it is not a regular file or cannot be opened.
    bool open(const std::filesystem::path& path)
    {
        if (path.empty())
            return false;
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
            closeFile();
            return false;
        }
        fileSize = static_cast<std::uint64_t>(st.st_size);
        return true;
    }

    // Moves the `kept` bytes at `from` to the start of a buffer that holds at least `count` bytes,
    // then fills the buffer from the file (up to the file's size). The new end of the bytes at hand;
    // null when the file came short of its size or could not be read.
    char* refill(const char* from, std::size_t kept, std::size_t count)
    {
        const std::uint64_t unread = fileSize - fileRead;
        if (count > capacity) {
            const std::size_t size = std::max(count, static_cast<std::size_t>(std::min<std::uint64_t>(readBufferSize, kept + unread)));
            auto larger = std::make_unique_for_overwrite<char[]>(size); // every byte used is read over
            if (kept)
                std::memcpy(larger.get(), from, kept);
            bytes = std::move(larger);
            capacity = size;
        } else if (kept) {
            std::memmove(bytes.get(), from, kept);
        }
        const std::size_t want = kept + static_cast<std::size_t>(std::min<std::uint64_t>(capacity - kept, unread));
        std::size_t have = kept;
        while (have < want) {
            const ssize_t n = ::read(fd, bytes.get() + have, want - have);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) // an error, or the file shrank under us
                return nullptr;
            have += static_cast<std::size_t>(n);
            fileRead += static_cast<std::uint64_t>(n);
        }
        return have >= count ? bytes.get() + have : nullptr;
    }
};

Archive::Archive(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}

Archive::Archive(const RWCString& fileName, const char* mode) : Archive(fileName, resolve(fileName), mode) {}

Archive::Archive(const RWCString& fileName, const std::filesystem::path& resolved, const char* mode)
    : d_(std::make_unique<Impl>())
{
    const std::string m = mode ? mode : "";
    if (m == "wb") {
        d_->storing = true;
        d_->target = fileName;
        d_->output = std::make_unique<AtomicFile>(resolved);
        d_->output->setNewFilePermissions(0600);
        if (!d_->output->isOpen()) {
            fileFailed();
            return;
        }
        d_->bytes = std::make_unique_for_overwrite<char[]>(writeBufferSize);
        d_->capacity = writeBufferSize;
        out_ = d_->bytes.get();
        outEnd_ = out_ + writeBufferSize;
    } else if (m == "rb") {
        if (!d_->open(resolved)) {
            state_ = failed;
            return;
        }
        // The first bytes are read here: a file that cannot be read fails at the open.
        static const char none = 0;
        in_ = inEnd_ = &none;
        if (d_->fileSize > 0) {
            const char* end = d_->refill(nullptr, 0, 1);
            if (!end) {
                d_->closeFile();
                stopTransfers();
                state_ = failed;
                return;
            }
            in_ = d_->bytes.get();
            inEnd_ = end;
        }
    } else {
        state_ = failed;
        d_->closed = true;
    }
}

Archive Archive::memoryWriter()
{
    auto impl = std::make_unique<Impl>();
    impl->storing = true;
    impl->memory = true;
    return Archive(std::move(impl));
}

Archive Archive::memoryReader(std::string bytes)
{
    auto impl = std::make_unique<Impl>();
    impl->memory = true;
    impl->buffer = std::move(bytes);
    Archive a(std::move(impl));
    a.in_ = a.d_->buffer.data();
    a.inEnd_ = a.in_ + a.d_->buffer.size();
    return a;
}

Archive::Archive(Archive&& other) noexcept
    : d_(std::move(other.d_)), state_(other.state_), in_(other.in_), inEnd_(other.inEnd_), out_(other.out_),
      outEnd_(other.outEnd_)
{
    other.stopTransfers();
}

Archive& Archive::operator=(Archive&& other) noexcept
{
    if (this != &other) {
        if (d_)
            close();
        d_ = std::move(other.d_);
        state_ = other.state_;
        in_ = other.in_;
        inEnd_ = other.inEnd_;
        out_ = other.out_;
        outEnd_ = other.outEnd_;
        other.stopTransfers();
    }
    return *this;
}

Archive::~Archive()
{
    if (d_)
        close();
}

bool Archive::isStoring() const { return d_->storing; }

void Archive::fail(int state)
{
    if (state_ == good && state != good) {
        state_ = state;
        stopTransfers();
    }
}

// A failure of the file itself (open, write, sync, rename): the system's reason becomes the
// archive's, unless a reason was given before.
void Archive::fileFailed()
{
    if (state_ == good)
        d_->reason = "Filen " + displayPath(d_->target) + " kan inte skrivas: " + lastErrorText();
    fail();
}

void Archive::setErrorState(int state) { fail(state); }

void Archive::setErrorState(int state, const RWCString& reason)
{
    if (state_ == good && state != good) {
        fail(state);
        d_->reason = reason;
    }
}

const RWCString& Archive::errorReason() const { return d_->reason; }

bool Archive::flush()
{
    if (state_ != good || !d_->output)
        return false;
    char* start = d_->bytes.get();
    if (out_ != start && !d_->output->write(start, static_cast<std::size_t>(out_ - start)))
        fileFailed();
    if (state_ != good)
        return false;
    out_ = start;
    outEnd_ = start + d_->capacity;
    return true;
}

bool Archive::close()
{
    if (d_->closed)
        return d_->closeResult;
    if (d_->output) {
        if (flush() && !d_->output->commit())
            fileFailed();
        d_->output.reset(); // removes the new file unless it was committed
    }
    if (!d_->storing && !d_->memory) {
        d_->closeFile();
        d_->bytes.reset();
        d_->capacity = 0;
    }
    stopTransfers();
    d_->closeResult = state_ == good;
    d_->closed = true;
    return d_->closeResult;
}

void Archive::putSlowly(const char* bytes, std::size_t count)
{
    if (!d_->storing || d_->closed || state_ != good || count == 0)
        return;
    if (d_->memory) {
        d_->buffer.append(bytes, count);
        return;
    }
    if (!flush())
        return;
    if (count >= writeBufferSize) {
        if (!d_->output->write(bytes, count))
            fileFailed();
        return;
    }
    std::memcpy(out_, bytes, count);
    out_ += count;
}

bool Archive::takeSlowly(std::size_t count, const char*& at)
{
    if (d_->storing || d_->closed || state_ != good)
        return false;
    const std::size_t kept = static_cast<std::size_t>(inEnd_ - in_);
    if (d_->memory || count > remaining()) {
        fail();
        return false;
    }
    char* end = d_->refill(in_, kept, count);
    if (!end) {
        fail();
        return false;
    }
    in_ = d_->bytes.get();
    inEnd_ = end;
    at = in_;
    in_ += count;
    return true;
}

void Archive::writeText(const RWCString& text)
{
    writeInt(static_cast<std::int32_t>(text.length()));
    writeBytes(text.data(), text.length());
}

bool Archive::readBytes(char* bytes, std::size_t count)
{
    if (count == 0)
        return in_ != nullptr;
    const char* at;
    if (!take(count, at))
        return false;
    std::memcpy(bytes, at, count);
    return true;
}

bool Archive::readText(RWCString& text)
{
    std::int32_t n = 0;
    if (!readInt(n))
        return false;
    if (n == 0)
        return true;
    if (n > 0 && static_cast<std::size_t>(n) <= static_cast<std::size_t>(inEnd_ - in_)) {
        text.str().assign(in_, static_cast<std::size_t>(n));
        in_ += n;
        return true;
    }
    if (n < 0 || static_cast<std::uint64_t>(n) > remaining()) {
        fail();
        return false;
    }
    const char* at;
    if (!take(static_cast<std::size_t>(n), at))
        return false;
    text.str().assign(at, static_cast<std::size_t>(n));
    return true;
}

void Archive::persist(std::int32_t& value)
{
    if (isStoring())
        writeInt(value);
    else
        readInt(value);
}

void Archive::persist(double& value)
{
    if (isStoring())
        writeDouble(value);
    else
        readDouble(value);
}

void Archive::persist(RWCString& text)
{
    if (isStoring())
        writeText(text);
    else
        readText(text);
}

std::uint64_t Archive::remaining() const
{
    if (d_->storing || d_->closed || state_ != good)
        return 0;
    const auto atHand = static_cast<std::uint64_t>(inEnd_ - in_);
    return d_->memory ? atHand : atHand + (d_->fileSize - d_->fileRead);
}

std::int32_t Archive::readCount(std::size_t minItemBytes)
{
    std::int32_t n = 0;
    if (!readInt(n) || n <= 0)
        return 0;
    const std::uint64_t need = static_cast<std::uint64_t>(n) * (minItemBytes ? minItemBytes : 1);
    if (need > remaining()) {
        fail();
        return 0;
    }
    return n;
}

const std::string& Archive::bytes() const
{
    static const std::string none;
    return d_->memory ? d_->buffer : none;
}

std::int32_t Archive::numberOf(const zStorable* object) const
{
    const auto it = d_->written.find(object);
    return it == d_->written.end() ? -1 : it->second;
}

std::int32_t Archive::rememberWritten(const zStorable* object)
{
    const auto number = static_cast<std::int32_t>(d_->written.size());
    d_->written.emplace(object, number);
    return number;
}

zStorable* Archive::objectNumbered(std::int32_t number) const
{
    const auto it = d_->read.find(number);
    return it == d_->read.end() ? nullptr : it->second;
}

bool Archive::rememberRead(std::int32_t number, zStorable* object)
{
    return d_->read.emplace(number, object).second;
}

void Archive::forgetRead(const zStorable* object)
{
    for (auto it = d_->read.begin(); it != d_->read.end(); ++it)
        if (it->second == object) {
            d_->read.erase(it);
            return;
        }
}

} // namespace kit
