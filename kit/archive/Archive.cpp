#include "kit/archive/Archive.h"

#include "kit/win/Files.h"
#include "kit/win/Paths.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include <sys/stat.h>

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

constexpr std::size_t writeBufferSize = 64 * 1024;

struct Archive::Impl {
    bool storing = false;
    bool memory = false;
    int state = good;
    bool closed = false;
    bool closeResult = false;

    // Memory archives: the bytes and the read position.
    std::string buffer;
    std::size_t position = 0;

    // File archives.
    std::unique_ptr<AtomicFile> output; // writer, with its buffer
    std::string pendingBytes;
    std::FILE* input = nullptr; // reader
    std::uint64_t size = 0;
    std::uint64_t offset = 0;

    std::unordered_map<const zStorable*, std::int32_t> written;
    std::unordered_map<std::int32_t, zStorable*> read;

    ~Impl()
    {
        if (input)
            std::fclose(input);
    }

    bool canWrite() const { return storing && !closed && state == good; }
    bool canRead() const { return !storing && !closed && state == good; }

    std::uint64_t left() const
    {
        if (!canRead())
            return 0;
        return memory ? buffer.size() - position : size - offset;
    }

    void put(const char* bytes, std::size_t count)
    {
        if (!canWrite())
            return;
        if (memory) {
            buffer.append(bytes, count);
            return;
        }
        pendingBytes.append(bytes, count);
        if (pendingBytes.size() >= writeBufferSize)
            flush();
    }

    bool flush()
    {
        if (state != good || !output)
            return false;
        if (!pendingBytes.empty() && !output->write(pendingBytes.data(), pendingBytes.size()))
            state = failed;
        pendingBytes.clear();
        return state == good;
    }

    bool get(char* bytes, std::size_t count)
    {
        if (!canRead())
            return false;
        if (count > left()) {
            state = failed;
            return false;
        }
        if (memory) {
            std::memcpy(bytes, buffer.data() + position, count);
            position += count;
            return true;
        }
        if (std::fread(bytes, 1, count, input) != count) {
            state = failed;
            return false;
        }
        offset += count;
        return true;
    }
};

Archive::Archive(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}

Archive::Archive(const RWCString& fileName, const char* mode) : d_(std::make_unique<Impl>())
{
    const std::string m = mode ? mode : "";
    if (m == "wb") {
        d_->storing = true;
        d_->output = std::make_unique<AtomicFile>(fileName);
        if (!d_->output->isOpen())
            d_->state = failed;
    } else if (m == "rb") {
        const std::filesystem::path path = resolve(fileName);
        if (!path.empty())
            d_->input = std::fopen(path.c_str(), "rb");
        struct stat st {};
        if (!d_->input || ::fstat(::fileno(d_->input), &st) != 0 || !S_ISREG(st.st_mode))
            d_->state = failed;
        else
            d_->size = static_cast<std::uint64_t>(st.st_size);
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

bool Archive::close()
{
    if (d_->closed)
        return d_->closeResult;
    if (d_->output) {
        if (d_->flush() && !d_->output->commit())
            d_->state = failed;
        d_->output.reset(); // removes the new file unless it was committed
    }
    if (d_->input) {
        std::fclose(d_->input);
        d_->input = nullptr;
    }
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
    std::string bytes(static_cast<std::size_t>(n), '\0');
    if (!d_->get(bytes.data(), bytes.size()))
        return false;
    text = RWCString(std::move(bytes));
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
