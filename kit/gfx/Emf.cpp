/*
 * Reads an enhanced metafile, checks it and gives access to its header and records. load() reads
 * the whole file and passes it to loadBytes(), which walks the record chain into a local list and
 * fills the members only after the last check, so a refused picture leaves the object empty.
 * entries_ holds offsets into bytes_, and a non-empty entries_ is what makes the picture valid.
 */
#include "kit/gfx/Emf.h"

#include "kit/tools/BinFile.h"

#include <cmath>
#include <cstring>
#include <fstream>

namespace kit {

namespace {

constexpr std::uint32_t EmfSignature = 0x464D4520;   // " EMF"
constexpr std::uint32_t ShortestHeader = 88;         // the first header, without its extensions
constexpr std::size_t MaxFileSize = 256u * 1024u * 1024u;

// Built byte by byte, so the result depends neither on the host's byte order nor on the alignment
// of p.
std::uint32_t le32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Hundredths of a millimetre to whole millimetres, half up with the half taken from 0.4995 on.
int hundredthsToMm(std::int64_t hundredths)
{
    // floor rather than a plain cast matters for a negative extent: -150 gives -1.5 + 0.5005 =
    // -0.9995 and so -1, where cutting off the fraction would give 0.
    return static_cast<int>(std::floor(static_cast<double>(hundredths) / 100.0 + 0.5005));
}

} // namespace

std::uint32_t EmfRecord::u32(std::size_t offset) const
{
    if (!data || offset + 4 > size)
        return 0;
    return le32(data + offset);
}

Emf::Emf() = default;
Emf::Emf(const RWCString& path) { load(path); }
Emf::~Emf() = default;
Emf::Emf(const Emf&) = default;
Emf& Emf::operator=(const Emf&) = default;
Emf::Emf(Emf&&) noexcept = default;
Emf& Emf::operator=(Emf&&) noexcept = default;

void Emf::clear()
{
    bytes_.clear();
    entries_.clear();
    header_ = EmfHeader{};
}

bool Emf::load(const RWCString& path)
{
    clear();
    std::ifstream in(resolvePathText(path), std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, so the first test covers that as well as an empty file.
    if (size <= 0 || static_cast<std::uint64_t>(size) > MaxFileSize)
        return false;
    in.seekg(0, std::ios::beg);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return false;
    return loadBytes(bytes);
}

bool Emf::loadBytes(const unsigned char* data, std::size_t size)
{
    clear();
    // The length must be known before the header checks below, which read at fixed offsets up to
    // byte 51.
    if (!data || size < ShortestHeader || size > MaxFileSize)
        return false;
    const std::uint32_t type = le32(data), headerSize = le32(data + 4);
    if (type != emr::Header || headerSize < ShortestHeader || headerSize % 4 != 0 || headerSize > size ||
        le32(data + 40) != EmfSignature)
        return false;
    // The header's byte count bounds the records; a count beyond the file means a cut-off file.
    const std::uint32_t total = le32(data + 48);
    if (total < headerSize || total > size)
        return false;

    std::vector<Entry> entries;
    std::size_t offset = 0;
    // The minimum size of 8 makes the walk advance; a size of 0 would keep it in place forever.
    // With a total of 108 and a header of 88, 20 bytes remain, so a following record of 24 refuses
    // the file. The first end record closes the list even when bytes remain.
    while (offset < total) {
        if (total - offset < 8)
            return false;
        const std::uint32_t t = le32(data + offset), s = le32(data + offset + 4);
        if (s < 8 || s % 4 != 0 || s > total - offset)
            return false;
        entries.push_back(Entry{static_cast<std::uint32_t>(offset), t, s});
        offset += s;
        if (t == emr::Eof)
            break;
    }

    bytes_.assign(data, data + total);
    entries_ = std::move(entries);

    // Needs bytes_ to be set already. The copy has its full length even for a short header, so the
    // fixed offsets below stay inside it.
    const std::array<unsigned char, HeaderSize> h = headerBytes();
    auto i32 = [&](std::size_t o) { return static_cast<std::int32_t>(le32(h.data() + o)); };
    auto rect = [&](std::size_t o) { return gui::Rect{i32(o), i32(o + 4), i32(o + 8), i32(o + 12)}; };
    header_.bounds = rect(8);
    header_.frame = rect(24);
    header_.signature = le32(h.data() + 40);
    header_.version = le32(h.data() + 44);
    header_.bytes = le32(h.data() + 48);
    header_.records = le32(h.data() + 52);
    header_.handles = static_cast<std::uint16_t>(h[56] | (h[57] << 8));
    header_.descriptionChars = le32(h.data() + 60);
    header_.descriptionOffset = le32(h.data() + 64);
    header_.paletteEntries = le32(h.data() + 68);
    header_.devicePixels = gui::Size{i32(72), i32(76)};
    header_.deviceMillimetres = gui::Size{i32(80), i32(84)};
    header_.pixelFormatSize = le32(h.data() + 88);
    header_.pixelFormatOffset = le32(h.data() + 92);
    header_.openGL = le32(h.data() + 96);
    header_.deviceMicrometres = gui::Size{i32(100), i32(104)};
    return true;
}

std::array<unsigned char, Emf::HeaderSize> Emf::headerBytes() const
{
    std::array<unsigned char, HeaderSize> out{};
    if (bytes_.size() < 8)
        return out;
    // The header's own size limits the copy; otherwise, after an 88-byte header, the start of the
    // next record would be read as the extension fields.
    const std::size_t n = std::min<std::size_t>({HeaderSize, le32(bytes_.data() + 4), bytes_.size()});
    std::memcpy(out.data(), bytes_.data(), n);
    return out;
}

int Emf::widthMm() const
{
    // Widened before subtracting, because the difference of two 32-bit edges may not fit in 32
    // bits.
    return isValid() ? hundredthsToMm(static_cast<std::int64_t>(header_.frame.right) - header_.frame.left) : 0;
}

int Emf::heightMm() const
{
    return isValid() ? hundredthsToMm(static_cast<std::int64_t>(header_.frame.bottom) - header_.frame.top) : 0;
}

// The result points into bytes_, so it must not be used after the picture is reloaded, cleared or
// destroyed. An index past the end gives an empty record with null data.
EmfRecord Emf::record(std::size_t index) const
{
    if (index >= entries_.size())
        return {};
    const Entry& e = entries_[index];
    return EmfRecord{e.type, e.size, bytes_.data() + e.offset};
}

// Type and size take 8 bytes, ihBrush is at 8 and the style at 12, which puts the colour at 16,
// where 0 is black. A record too short to hold a colour reads as 0 and is kept.
bool Emf::withoutColouredFills(const EmfRecord& r)
{
    if (r.type == emr::SetBkColor)
        return false;
    // Brush creation: ihBrush, then the logical brush (style, colour, hatch).
    if (r.type == emr::CreateBrushIndirect && r.u32(16) != 0)
        return false;
    return true;
}

} // namespace kit
