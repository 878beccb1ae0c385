#include "forms/model/FormListArchive.h"

#include "core/Files.h"
#include "forms/model/Identifiers.h"
#include "kit/tools/BinFile.h"
#include "kit/win/Paths.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Smallest stored sizes, for checking counts against what remains of the archive.
constexpr std::size_t kInstanceBytes = 7 * 4;
constexpr std::size_t kPageBytes = 3 * 4;
constexpr std::size_t kFieldBytes = 4 + 4 + 8 + 4;
constexpr std::size_t kCellBytes = 4;
// The largest table side a file may give; a table's cells must also fit in what remains.
constexpr std::int64_t kMaxTableSide = 100000;

void writeInt(kit::Archive& ar, std::int32_t v) { ar.writeInt(v); }
void writeUInt(kit::Archive& ar, std::uint32_t v) { ar.writeInt(static_cast<std::int32_t>(v)); }

std::int32_t readInt(kit::Archive& ar)
{
    std::int32_t v = 0;
    ar.readInt(v);
    return v;
}

// Texts are stored as a stored string (a zString's fields: count and bytes).
void writeString(kit::Archive& ar, const RWCString& text) { ar.writeText(text); }

// Into the target, which a stored empty text leaves empty.
void readString(kit::Archive& ar, RWCString& text)
{
    text.str().clear();
    ar.readText(text);
}

// A Long value's number as read: rounded half up. A whole number other than 0 within 2^52 is its
// own rounding, so most stored amounts skip the rounding's two tolerant steps (0 still goes
// through them: -0.0 reads as +0.0).
double roundedLong(double x)
{
    constexpr double kExact = 4503599627370496.0; // 2^52
    if (x != 0 && x > -kExact && x < kExact && static_cast<double>(static_cast<std::int64_t>(x)) == x)
        return x;
    return roundHalfUp(x);
}

bool readWholeFile(const RWCString& path, std::string& bytes)
{
    bytes.clear();
    if (path.isNull())
        return false;
    kit::BinFile f(path, "rb");
    if (!f.isOpen())
        return false;
    const std::int64_t size = f.remaining();
    if (size <= 0)
        return true;
    if (size > INT_MAX)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    if (!f.readBytes(bytes.data(), bytes.size())) {
        bytes.clear();
        return false;
    }
    return true;
}

} // namespace

RWCString embeddedFileTempFolderText()
{
    return "Det finns inte plats i den tillfälliga mappen för en bifogad fil. Deklarationen har inte lästs in.";
}

RWCString embeddedFileUnreadableText(const RWCString& path)
{
    return "Den bifogade filen " + kit::displayPath(path) + " kunde inte läsas. Deklarationen har inte sparats.";
}

RWCString formListReadErrorText()
{
    return "Deklarationsfilen är skadad eller ofullständig och kan inte läsas.";
}

// ---- writing ----

void writeFormList(kit::Archive& ar, CForm2Dlist& list, EmbedFilter embeds)
{
    writeInt(ar, list.reservedB);
    writeInt(ar, list.reservedA);
    writeInt(ar, list.count);
    for (CFormInstance* f : list.instances)
        writeFormInstance(ar, *f, embeds);
}

void writeFormInstance(kit::Archive& ar, CFormInstance& f, EmbedFilter embeds)
{
    writeUInt(ar, f.flags);
    writeInt(ar, f.formNo);
    writeInt(ar, f.instance);
    writeInt(ar, f.attachmentNo);
    writeInt(ar, f.parentAttachmentNo);
    writeInt(ar, f.series);
    writeInt(ar, f.pageCount);
    for (CPageValues* p : f.pages)
        writePageValues(ar, *p, embeds);
}

void writePageValues(kit::Archive& ar, CPageValues& p, EmbedFilter embeds)
{
    writeInt(ar, p.reserved);
    writeInt(ar, p.pageId);
    writeInt(ar, p.fieldCount);
    for (CFieldValue* v : p.fields)
        writeFieldValue(ar, *v, embeds);
}

void writeFieldValue(kit::Archive& ar, CFieldValue& v, EmbedFilter embeds)
{
    // A refused file is written as a value that names none: an empty text and no bytes.
    const bool refused = embeds && (v.flags & PATH_FIELD) && !v.text.isNull() && !embeds(v.text);
    const std::size_t textLength = refused ? 0 : v.text.length();
    // Flags, field number, number, the text's length and the text, as the primitive writes lay them
    // out; in place when the archive's buffer has room (a large return has millions of values).
    if (char* out = ar.room(kFieldBytes + textLength)) {
        std::uint64_t bits;
        std::memcpy(&bits, &v.number, sizeof bits);
        kit::Archive::store(out, v.flags);
        kit::Archive::store(out + 4, static_cast<std::uint32_t>(v.fieldNo));
        kit::Archive::store(out + 8, static_cast<std::uint32_t>(bits));
        kit::Archive::store(out + 12, static_cast<std::uint32_t>(bits >> 32));
        kit::Archive::store(out + 16, static_cast<std::uint32_t>(textLength));
        if (textLength)
            std::memcpy(out + kFieldBytes, v.text.data(), textLength);
        ar.wrote(kFieldBytes + textLength);
    } else {
        ar.writeInt(static_cast<std::int32_t>(v.flags));
        ar.writeInt(v.fieldNo);
        ar.writeDouble(v.number);
        ar.writeInt(static_cast<std::int32_t>(textLength));
        ar.writeBytes(v.text.data(), textLength);
    }
    if (refused)
        writeInt(ar, 0);
    else if (v.flags & PATH_FIELD)
        writeEmbeddedFile(ar, v);
    else if (v.flags & TABLE_FIELD)
        writeFieldTable(ar, v.ensureTable());
}

void writeFieldTable(kit::Archive& ar, CFieldTable& t)
{
    const zTableLargeModel& m = t.model();
    // A table empty in either direction has no cells.
    const bool empty = m.columns() <= 0 || m.rows() <= 0;
    writeInt(ar, empty ? 0 : m.columns());
    writeInt(ar, empty ? 0 : m.rows());
    if (empty)
        return;
    const RWCString none;
    for (std::int64_t row = 1; row <= m.rows() && ar.isGood(); ++row)
        for (std::int64_t column = 1; column <= m.columns(); ++column) {
            const RWCString* cell = m.find(static_cast<int>(column), static_cast<int>(row));
            writeString(ar, cell ? *cell : none);
        }
}

void writeEmbeddedFile(kit::Archive& ar, CFieldValue& v)
{
    // A value that names a file whose bytes cannot be read fails the save: storing it empty would
    // lose the attachment for good.
    std::string bytes;
    if (!readWholeFile(v.text, bytes) && !v.text.isNull()) {
        ar.setErrorState(kit::Archive::failed, embeddedFileUnreadableText(v.text));
        return;
    }
    writeInt(ar, static_cast<std::int32_t>(bytes.size()));
    ar.writeBytes(bytes.data(), bytes.size());
}

// ---- reading ----

bool readFormList(kit::Archive& ar, CForm2Dlist& list, RWCString* message)
{
    CForm2Dlist read;
    read.reservedB = readInt(ar);
    read.reservedA = readInt(ar);
    const std::int32_t count = ar.readCount(kInstanceBytes);
    for (std::int32_t i = 0; i < count && ar.isGood(); ++i) {
        auto* f = new CFormInstance();
        read.appendInstance(f);
        readFormInstance(ar, *f);
    }
    if (!ar.isGood()) {
        if (message)
            *message = ar.errorReason().isNull() ? formListReadErrorText() : ar.errorReason();
        return false; // `read` and every temporary copy it made go away here
    }
    list.reservedA = read.reservedA;
    list.reservedB = read.reservedB;
    while (CFormInstance* f = read.instances.removeFirst()) {
        --read.count;
        list.appendInstance(f);
    }
    return true;
}

void readFormInstance(kit::Archive& ar, CFormInstance& f)
{
    f.flags = static_cast<std::uint32_t>(readInt(ar));
    f.formNo = readInt(ar);
    f.instance = readInt(ar);
    f.attachmentNo = readInt(ar);
    f.parentAttachmentNo = readInt(ar);
    f.series = readInt(ar);
    const std::int32_t count = ar.readCount(kPageBytes);
    for (std::int32_t i = 0; i < count && ar.isGood(); ++i) {
        auto* p = new CPageValues();
        f.appendPage(p);
        readPageValues(ar, *p);
    }
}

void readPageValues(kit::Archive& ar, CPageValues& p)
{
    p.reserved = readInt(ar);
    p.pageId = readInt(ar);
    // A page id no form can have is a damaged file, refused as a field number outside 0-999 is.
    if (ar.isGood() && (p.pageId < 0 || p.pageId > kHighestPageId)) {
        ar.setErrorState(kit::Archive::failed);
        return;
    }
    const std::int32_t count = ar.readCount(kFieldBytes);
    for (std::int32_t i = 0; i < count && ar.isGood(); ++i) {
        auto* v = new CFieldValue();
        p.appendField(v);
        readFieldValue(ar, *v);
    }
}

void readFieldValue(kit::Archive& ar, CFieldValue& v)
{
    // Flags, field number, number and the text's length in one read (a file that ends inside them
    // fails as the single reads do), then the text.
    std::string_view head;
    if (!ar.readView(kFieldBytes, head))
        return;
    const char* h = head.data();
    v.flags = kit::Archive::load(h);
    v.fieldNo = static_cast<std::int32_t>(kit::Archive::load(h + 4));
    if (v.fieldNo < kLowestFieldNo || v.fieldNo > kHighestFieldNo) {
        ar.setErrorState(kit::Archive::failed);
        return;
    }
    const std::uint64_t bits = kit::Archive::load(h + 8) | static_cast<std::uint64_t>(kit::Archive::load(h + 12)) << 32;
    std::memcpy(&v.number, &bits, sizeof bits);
    const auto textLength = static_cast<std::int32_t>(kit::Archive::load(h + 16));
    std::string_view text;
    if (textLength < 0) {
        ar.setErrorState(kit::Archive::failed);
        return;
    }
    // A length beyond what remains sets state 2 before anything is allocated.
    if (!ar.readView(static_cast<std::size_t>(textLength), text))
        return;
    v.text.str().assign(text.data(), text.size());
    if (v.flags & DATE_FIELD)
        v.number = 0.0;
    if (v.flags & LONG_FIELD)
        v.number = roundedLong(v.number);
    if (v.flags & PATH_FIELD)
        readEmbeddedFile(ar, v);
    else if (v.flags & TABLE_FIELD)
        readFieldTable(ar, v.ensureTable());
}

void readFieldTable(kit::Archive& ar, CFieldTable& t)
{
    const std::int64_t columns = readInt(ar);
    const std::int64_t rows = readInt(ar);
    if (!ar.isGood())
        return;
    zTableLargeModel& m = t.model();
    m.clear();
    // A count of 0 or less in either direction is an empty table, with no cells stored.
    if (columns <= 0 || rows <= 0) {
        m.setDimensions(0, 0);
        return;
    }
    if (columns > kMaxTableSide || rows > kMaxTableSide
        || static_cast<std::uint64_t>(columns * rows) * kCellBytes > ar.remaining()) {
        ar.setErrorState(kit::Archive::failed);
        return;
    }
    m.setDimensions(static_cast<int>(columns), static_cast<int>(rows));
    RWCString text;
    for (std::int64_t row = 1; row <= rows && ar.isGood(); ++row)
        for (std::int64_t column = 1; column <= columns && ar.isGood(); ++column) {
            readString(ar, text);
            if (!text.isNull())
                m.setCell(static_cast<int>(column), static_cast<int>(row), text);
        }
}

void readEmbeddedFile(kit::Archive& ar, CFieldValue& v)
{
    // Whatever path the file stored, the value now names a new private copy.
    v.text = RWCString();
    v.number = PATH_TEMPORARY_COPY;
    const std::int32_t size = readInt(ar);
    if (!ar.isGood())
        return;
    if (size > 0 && static_cast<std::uint64_t>(size) > ar.remaining()) {
        ar.setErrorState(kit::Archive::failed);
        return;
    }
    std::string_view bytes;
    if (size > 0 && !ar.readView(static_cast<std::size_t>(size), bytes))
        return;
    // A copy that cannot be made whole (the temporary folder is full) fails the read: a cut copy
    // would be saved as the attachment next time.
    v.text = getTempFileName("fm");
    kit::BinFile out;
    const bool written = !v.text.isNull() && out.open(v.text, "wb")
                         && (bytes.empty() || out.writeBytes(bytes.data(), bytes.size())) && out.close();
    if (!written)
        ar.setErrorState(kit::Archive::failed, embeddedFileTempFolderText());
}
