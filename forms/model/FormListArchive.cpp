#include "forms/model/FormListArchive.h"

#include "core/Files.h"
#include "forms/model/Identifiers.h"
#include "kit/archive/Storable.h"
#include "kit/tools/BinFile.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

constexpr std::size_t kBlock = 2048;
// Smallest stored sizes, for checking counts against what remains of the archive.
constexpr std::size_t kInstanceBytes = 7 * 4;
constexpr std::size_t kPageBytes = 3 * 4;
constexpr std::size_t kFieldBytes = 4 + 4 + 8 + 4;
constexpr std::size_t kCellBytes = 4;

void writeInt(kit::Archive& ar, std::int32_t v) { ar.writeInt(v); }
void writeUInt(kit::Archive& ar, std::uint32_t v) { ar.writeInt(static_cast<std::int32_t>(v)); }

std::int32_t readInt(kit::Archive& ar)
{
    std::int32_t v = 0;
    ar.readInt(v);
    return v;
}

void writeString(kit::Archive& ar, const RWCString& text)
{
    zString s(text);
    persistStorable(ar, s);
}

RWCString readString(kit::Archive& ar)
{
    // A fresh object, so a stored empty text reads back empty.
    zString s;
    persistStorable(ar, s);
    return s.text();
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

RWCString formListReadErrorText()
{
    return "Deklarationsfilen är skadad eller ofullständig och kan inte läsas.";
}

// ---- writing ----

void writeFormList(kit::Archive& ar, CForm2Dlist& list)
{
    writeInt(ar, list.reservedB);
    writeInt(ar, list.reservedA);
    writeInt(ar, list.count);
    for (CFormInstance* f : list.instances)
        writeFormInstance(ar, *f);
}

void writeFormInstance(kit::Archive& ar, CFormInstance& f)
{
    writeUInt(ar, f.flags);
    writeInt(ar, f.formNo);
    writeInt(ar, f.instance);
    writeInt(ar, f.attachmentNo);
    writeInt(ar, f.parentAttachmentNo);
    writeInt(ar, f.series);
    writeInt(ar, f.pageCount);
    for (CPageValues* p : f.pages)
        writePageValues(ar, *p);
}

void writePageValues(kit::Archive& ar, CPageValues& p)
{
    writeInt(ar, p.reserved);
    writeInt(ar, p.pageId);
    writeInt(ar, p.fieldCount);
    for (CFieldValue* v : p.fields)
        writeFieldValue(ar, *v);
}

void writeFieldValue(kit::Archive& ar, CFieldValue& v)
{
    writeUInt(ar, v.flags);
    writeInt(ar, v.fieldNo);
    ar.writeDouble(v.number);
    writeString(ar, v.text);
    if (v.flags & PATH_FIELD)
        writeEmbeddedFile(ar, v);
    else if (v.flags & TABLE_FIELD)
        writeFieldTable(ar, v.ensureTable());
}

void writeFieldTable(kit::Archive& ar, CFieldTable& t)
{
    const zTableLargeModel& m = t.model();
    writeInt(ar, m.columns());
    writeInt(ar, m.rows());
    for (int row = 1; row <= m.rows(); ++row)
        for (int column = 1; column <= m.columns(); ++column)
            writeString(ar, m.cell(column, row));
}

void writeEmbeddedFile(kit::Archive& ar, CFieldValue& v)
{
    std::string bytes;
    readWholeFile(v.text, bytes);
    writeInt(ar, static_cast<std::int32_t>(bytes.size()));
    for (std::size_t at = 0; at < bytes.size(); at += kBlock)
        ar.writeBytes(bytes.data() + at, std::min(kBlock, bytes.size() - at));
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
            *message = formListReadErrorText();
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
    const std::int32_t count = ar.readCount(kFieldBytes);
    for (std::int32_t i = 0; i < count && ar.isGood(); ++i) {
        auto* v = new CFieldValue();
        p.appendField(v);
        readFieldValue(ar, *v);
    }
}

void readFieldValue(kit::Archive& ar, CFieldValue& v)
{
    v.flags = static_cast<std::uint32_t>(readInt(ar));
    v.fieldNo = readInt(ar);
    double number = 0.0;
    ar.readDouble(number);
    v.number = number;
    v.text = readString(ar);
    if (v.flags & DATE_FIELD)
        v.number = 0.0;
    if (v.flags & LONG_FIELD)
        v.number = roundHalfUp(v.number);
    if (v.flags & PATH_FIELD)
        readEmbeddedFile(ar, v);
    else if (v.flags & TABLE_FIELD)
        readFieldTable(ar, v.ensureTable());
}

void readFieldTable(kit::Archive& ar, CFieldTable& t)
{
    const std::int32_t columns = readInt(ar);
    const std::int32_t rows = readInt(ar);
    if (!ar.isGood())
        return;
    if (columns > 0 && rows > 0 &&
        static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(rows) * kCellBytes > ar.remaining()) {
        ar.setErrorState(kit::Archive::failed);
        return;
    }
    zTableLargeModel& m = t.model();
    m.setDimensions(columns, rows);
    m.clear();
    for (int row = 1; row <= rows && ar.isGood(); ++row)
        for (int column = 1; column <= columns && ar.isGood(); ++column) {
            const RWCString text = readString(ar);
            if (!text.isNull())
                m.setCell(column, row, text);
        }
}

void readEmbeddedFile(kit::Archive& ar, CFieldValue& v)
{
    // Whatever path the file stored, the value now names a new private copy (or nothing).
    v.text = getTempFileName("fm");
    v.number = PATH_TEMPORARY_COPY;
    const std::int32_t size = readInt(ar);
    if (!ar.isGood() || size <= 0)
        return;
    if (static_cast<std::uint64_t>(size) > ar.remaining()) {
        ar.setErrorState(kit::Archive::failed);
        return;
    }
    kit::BinFile out;
    if (!v.text.isNull())
        out.open(v.text, "wb");
    char block[kBlock];
    for (std::int32_t done = 0; done < size && ar.isGood();) {
        const std::size_t n = std::min<std::size_t>(kBlock, static_cast<std::size_t>(size - done));
        if (!ar.readBytes(block, n))
            break;
        if (out.isOpen())
            out.writeBytes(block, n);
        done += static_cast<std::int32_t>(n);
    }
    out.close();
}
