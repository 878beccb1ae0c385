#include "kit/archive/Archive.h"

#include "kit/win/Files.h"
#include "kit/win/Paths.h"

#include <cerrno>
#include <cstring>
#include <unordered_map>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

void putLittleEndian(char* out, std::uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint64_t getLittleEndian(const char* in, int n)
{
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    return v;
}

} // namespace

constexpr std::size_t writeBufferSize = 256 * 1024;

namespace {

// Storage for a file's bytes. A large file gets pages made all at once, not one page fault per page
// as the read fills them.
class FileBytes {
public:
    static constexpr std::size_t mappedFrom = 1024 * 1024;

    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes() { reset(); }

    char* allocate(std::size_t size)
    {
        reset();
        if (size >= mappedFrom) {
            void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
            if (p != MAP_FAILED) {
                bytes_ = static_cast<char*>(p);
                mapped_ = size;
                return bytes_;
            }
        }
        bytes_ = new char[size > 0 ? size : 1];
        return bytes_;
    }

    char* get() const { return bytes_; }

    void reset()
    {
        if (mapped_)
            ::munmap(bytes_, mapped_);
        else
            delete[] bytes_;
        bytes_ = nullptr;
        mapped_ = 0;
    }

private:
    char* bytes_ = nullptr;
    std::size_t mapped_ = 0;
};

} // namespace

struct Archive::Impl {
    bool storing = false;
    bool memory = false;
    int state = good;
    RWCString reason;
    bool closed = false;
    bool closeResult = false;

    // Readers (memory and file alike): the bytes and the read position. Memory writers: the bytes.
    // File writers: what is not yet handed to the file.
    std::string buffer;
    std::size_t position = 0;
    // Readers: the bytes read, in `buffer` (memory) or in `fileBytes` (a file, read into storage that
    // is not cleared first, as every byte of it is read over).
    FileBytes fileBytes;
    const char* data = nullptr;
    std::size_t size = 0;

    std::unique_ptr<AtomicFile> output; // file writer
    RWCString target;                   // the file writer's target as given

    // A failure of the file itself (open, write, sync, rename): the system's reason becomes the
    // archive's, unless a reason was given before.
    void fileFailed()
    {
        if (state == good)
            reason = "Filen " + displayPath(target) + " kan inte skrivas: " + lastErrorText();
        state = failed;
    }

    std::unordered_map<const zStorable*, std::int32_t> written;
    std::unordered_map<std::int32_t, zStorable*> read;

    bool canWrite() const { return storing && !closed && state == good; }
    bool canRead() const { return !storing && !closed && state == good; }

    std::uint64_t left() const { return canRead() ? size - position : 0; }

    void put(const char* bytes, std::size_t count)
    {
        if (!canWrite())
            return;
        if (output && buffer.size() + count > writeBufferSize) {
            if (!flush())
                return;
            if (count >= writeBufferSize) {
                if (!output->write(bytes, count))
                    fileFailed();
                return;
            }
        }
        buffer.append(bytes, count);
    }

    bool flush()
    {
        if (state != good || !output)
            return false;
        if (!buffer.empty() && !output->write(buffer.data(), buffer.size()))
            fileFailed();
        buffer.clear();
        return state == good;
    }

    bool get(char* bytes, std::size_t count)
    {
        if (!canRead())
            return false;
        if (count > size - position) {
            state = failed;
            return false;
        }
        std::memcpy(bytes, data + position, count);
        position += count;
        return true;
    }

    // Reads the whole file into the buffer; false when it is not a regular file or cannot be read.
    bool load(const std::filesystem::path& path)
    {
        if (path.empty())
            return false;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat st {};
        bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0;
        if (ok) {
            size = static_cast<std::size_t>(st.st_size);
            data = fileBytes.allocate(size);
            std::size_t done = 0;
            while (ok && done < size) {
                const ssize_t n = ::read(fd, fileBytes.get() + done, size - done);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    ok = false; // an error, or the file shrank under us
                else
                    done += static_cast<std::size_t>(n);
            }
        }
        ::close(fd);
        if (!ok)
            release();
        return ok;
    }

    void release()
    {
        fileBytes.reset();
        data = nullptr;
        size = 0;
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
        if (!d_->output->isOpen())
            d_->fileFailed();
        d_->buffer.reserve(writeBufferSize);
    } else if (m == "rb") {
        if (!d_->load(resolved))
            d_->state = failed;
    } else {
        d_->state = failed;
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
    impl->data = impl->buffer.data();
    impl->size = impl->buffer.size();
    return Archive(std::move(impl));
}

Archive::Archive(Archive&&) noexcept = default;
Archive& Archive::operator=(Archive&& other) noexcept
{
    if (this != &other) {
        if (d_)
            close();
        d_ = std::move(other.d_);
    }
    return *this;
}

Archive::~Archive()
{
    if (d_)
        close();
}

bool Archive::isStoring() const { return d_->storing; }
int Archive::errorState() const { return d_->state; }

void Archive::setErrorState(int state)
{
    if (d_->state == good)
        d_->state = state;
}

void Archive::setErrorState(int state, const RWCString& reason)
{
    if (d_->state == good && state != good) {
        d_->state = state;
        d_->reason = reason;
    }
}

const RWCString& Archive::errorReason() const { return d_->reason; }

bool Archive::close()
{
    if (d_->closed)
        return d_->closeResult;
    if (d_->output) {
        if (d_->flush() && !d_->output->commit())
            d_->fileFailed();
        d_->output.reset(); // removes the new file unless it was committed
    }
    if (!d_->storing && !d_->memory)
        d_->release();
    d_->closeResult = d_->state == good;
    d_->closed = true;
    return d_->closeResult;
}

void Archive::writeByte(std::uint8_t value)
{
    const char c = static_cast<char>(value);
    d_->put(&c, 1);
}

void Archive::writeInt(std::int32_t value)
{
    char b[4];
    putLittleEndian(b, static_cast<std::uint32_t>(value), 4);
    d_->put(b, 4);
}

void Archive::writeDouble(double value)
{
    std::uint64_t bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    char b[8];
    putLittleEndian(b, bits, 8);
    d_->put(b, 8);
}

void Archive::writeBytes(const char* bytes, std::size_t count)
{
    if (count)
        d_->put(bytes, count);
}

void Archive::writeText(const RWCString& text)
{
    writeInt(static_cast<std::int32_t>(text.length()));
    writeBytes(text.data(), text.length());
}

bool Archive::readByte(std::uint8_t& value)
{
    char c;
    if (!d_->get(&c, 1))
        return false;
    value = static_cast<std::uint8_t>(c);
    return true;
}

bool Archive::readInt(std::int32_t& value)
{
    char b[4];
    if (!d_->get(b, 4))
        return false;
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(getLittleEndian(b, 4)));
    return true;
}

bool Archive::readDouble(double& value)
{
    char b[8];
    if (!d_->get(b, 8))
        return false;
    const std::uint64_t bits = getLittleEndian(b, 8);
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool Archive::readBytes(char* bytes, std::size_t count)
{
    return count == 0 ? d_->canRead() : d_->get(bytes, count);
}

bool Archive::readView(std::size_t count, std::string_view& bytes)
{
    if (!d_->canRead())
        return false;
    if (count > d_->left()) {
        d_->state = failed;
        return false;
    }
    bytes = std::string_view(d_->data + d_->position, count);
    d_->position += count;
    return true;
}

bool Archive::readText(RWCString& text)
{
    std::int32_t n = 0;
    if (!readInt(n))
        return false;
    if (n == 0)
        return true;
    if (n < 0 || static_cast<std::uint64_t>(n) > d_->left()) {
        setErrorState(failed);
        return false;
    }
    text.str().assign(d_->data + d_->position, static_cast<std::size_t>(n));
    d_->position += static_cast<std::size_t>(n);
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

std::uint64_t Archive::remaining() const { return d_->left(); }

std::int32_t Archive::readCount(std::size_t minItemBytes)
{
    std::int32_t n = 0;
    if (!readInt(n) || n <= 0)
        return 0;
    const std::uint64_t need = static_cast<std::uint64_t>(n) * (minItemBytes ? minItemBytes : 1);
    if (need > d_->left()) {
        setErrorState(failed);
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
