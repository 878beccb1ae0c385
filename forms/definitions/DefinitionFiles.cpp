#include "forms/definitions/DefinitionFiles.h"

#include <atomic>
#include <cstdint>

namespace {

// Set when a record is refused (a negative text count, a control number outside the field numbers),
// so that the whole-file reader can report it.
thread_local const char* tRefusal = nullptr;

// Moves the stream to its end so that the caller's loop drops the record and stops.
void runToEnd(kit::BinFile& file)
{
    const std::int64_t rest = file.remaining();
    file.skip(static_cast<std::size_t>(rest > 0 ? rest : 0) + 1);
}

// A text: its count is checked against the bytes left before anything is reserved for it.
void readText(kit::IsoReader& in, RWCString& text)
{
    kit::BinFile& file = in.file();
    std::int32_t count = 0;
    if (!in.readInt32(count))
        return;
    if (count < 0 || count > file.remaining()) {
        if (count < 0)
            tRefusal = "negative text count";
        runToEnd(file);
        return;
    }
    RWCString bytes(static_cast<std::size_t>(count), '\0');
    if (count == 0 || in.readBytes(bytes.str().data(), static_cast<std::size_t>(count)))
        text = bytes;
}

std::int32_t readInt(kit::IsoReader& in)
{
    std::int32_t v = 0;
    in.readInt32(v);
    return v;
}

std::uint8_t readColor(kit::IsoReader& in)
{
    std::uint8_t v = 0;
    in.readByte(v);
    return v;
}

template <class Record, class ReadFields>
kit::BinFile& readRecord(kit::BinFile& file, Record& record, ReadFields readFields)
{
    if (!file.good())
        return file;
    kit::IsoReader in(file);
    if (!in.begin())
        return file;
    readFields(in, record);
    return file;
}

std::atomic<std::uint64_t> fileReads{0};

template <class Record, class ReadOne>
DefinitionFileResult readFile(const RWCString& path, std::vector<Record>& records, ReadOne readOne)
{
    DefinitionFileResult result;
    fileReads.fetch_add(1, std::memory_order_relaxed);
    kit::BinFile file;
    if (!file.open(path, "rb")) {
        result.status = DefinitionFileStatus::missing;
        return result;
    }
    tRefusal = nullptr;
    try {
        while (file.good()) {
            Record scratch;
            readOne(file, scratch);
            if (!file.good())
                break; // cut short by the end of the file (or refused): dropped
            records.push_back(scratch);
        }
    } catch (const RWInternalErr& e) {
        result.status = DefinitionFileStatus::formatError;
        result.message = RWCString(e.why());
    }
    if (tRefusal && result.status == DefinitionFileStatus::ok) {
        result.status = DefinitionFileStatus::formatError;
        result.message = tRefusal;
    }
    tRefusal = nullptr;
    file.close();
    return result;
}

template <class Record, class WriteOne>
bool writeFile(const RWCString& path, const std::vector<Record>& records, WriteOne writeOne)
{
    kit::BinFile file;
    if (!file.open(path, "wb"))
        return false;
    for (const Record& r : records)
        writeOne(file, r);
    const bool ok = !file.bad();
    return file.close() && ok;
}

} // namespace

void readControlFields(kit::IsoReader& in, CControlData& r)
{
    r.x1 = readInt(in);
    r.y1 = readInt(in);
    r.x2 = readInt(in);
    r.y2 = readInt(in);
    r.flags = static_cast<std::uint32_t>(readInt(in));
    readText(in, r.text);
    r.enabled = readInt(in);
    r.length = readInt(in);
    r.showLength = readInt(in);
    r.controlNo = readInt(in);
    // A control number sizes the storage of its page's values: one outside the field numbers ends
    // the file here.
    if (in.file().good() && (r.controlNo < kLowestFieldNo || r.controlNo > kHighestFieldNo)) {
        tRefusal = "control number out of range";
        runToEnd(in.file());
    }
    // The lengths size the field's box and its input mask: a length no page can show is a damaged file.
    if (in.file().good() && (r.length < 0 || r.length > kLongestField || r.showLength < 0 || r.showLength > kLongestShown)) {
        tRefusal = "field length out of range";
        runToEnd(in.file());
    }
}

void writeControlFields(kit::IsoWriter& out, const CControlData& r)
{
    out.writeInt32(r.x1);
    out.writeInt32(r.y1);
    out.writeInt32(r.x2);
    out.writeInt32(r.y2);
    out.writeInt32(static_cast<std::int32_t>(r.flags));
    out.writeString(r.text);
    out.writeInt32(r.enabled);
    out.writeInt32(r.length);
    out.writeInt32(r.showLength);
    out.writeInt32(r.controlNo);
}

void readGraphicsFields(kit::IsoReader& in, CGraphicsData& r)
{
    std::int32_t kind = 0;
    if (!in.readInt32(kind))
        return;
    r.setType(kind);
    // The values go through the kind's setters, so values of another kind are ignored.
    auto box = [&] {
        r.setX1(readInt(in));
        r.setY1(readInt(in));
        r.setX2(readInt(in));
        r.setY2(readInt(in));
    };
    auto color = [&] {
        r.setRed(readColor(in));
        r.setGreen(readColor(in));
        r.setBlue(readColor(in));
    };
    RWCString text;
    switch (kind) {
    case CGraphicsData::HEADER:
        r.setPageNo(readInt(in));
        readText(in, text);
        r.setCaption(text);
        break;
    case CGraphicsData::BACKGROUNDCOLOR:
    case CGraphicsData::TEXTCOLOR:
        color();
        break;
    case CGraphicsData::PEN:
        color();
        r.setStyle(readInt(in));
        r.setWidth(readInt(in));
        break;
    case CGraphicsData::BRUSH:
        color();
        r.setHatch(readInt(in));
        break;
    case CGraphicsData::FONT:
        readText(in, text);
        r.setFaceName(text);
        r.setWidth(readInt(in));
        r.setHeight(readInt(in));
        r.setWeight(readInt(in));
        r.setStyle(readInt(in));
        r.setEscapement(readInt(in));
        break;
    case CGraphicsData::TEXT:
    case CGraphicsData::SCREENTEXT:
        box();
        readText(in, text);
        r.setText(text);
        break;
    case CGraphicsData::IDTEXT:
        box();
        r.setTextNo(readInt(in));
        break;
    case CGraphicsData::LINE:
    case CGraphicsData::RECTANGLE:
    case CGraphicsData::ELLIPSE:
        box();
        break;
    case CGraphicsData::ROUNDRECTANGLE:
        box();
        r.setWidth(readInt(in));
        r.setHeight(readInt(in));
        break;
    case CGraphicsData::CIRCLE:
        r.setX1(readInt(in));
        r.setY1(readInt(in));
        r.setRadius(readInt(in));
        break;
    default:
        break; // no values
    }
}

void writeGraphicsFields(kit::IsoWriter& out, const CGraphicsData& r)
{
    const int kind = r.getType();
    out.writeInt32(kind);
    auto box = [&] {
        out.writeInt32(r.getX1());
        out.writeInt32(r.getY1());
        out.writeInt32(r.getX2());
        out.writeInt32(r.getY2());
    };
    auto color = [&] {
        out.writeByte(r.getRed());
        out.writeByte(r.getGreen());
        out.writeByte(r.getBlue());
    };
    switch (kind) {
    case CGraphicsData::HEADER:
        out.writeInt32(r.getPageNo());
        out.writeString(r.getCaption());
        break;
    case CGraphicsData::BACKGROUNDCOLOR:
    case CGraphicsData::TEXTCOLOR:
        color();
        break;
    case CGraphicsData::PEN:
        color();
        out.writeInt32(r.getStyle());
        out.writeInt32(r.getWidth());
        break;
    case CGraphicsData::BRUSH:
        color();
        out.writeInt32(r.getHatch());
        break;
    case CGraphicsData::FONT:
        out.writeString(r.getFaceName());
        out.writeInt32(r.getWidth());
        out.writeInt32(r.getHeight());
        out.writeInt32(r.getWeight());
        out.writeInt32(r.getStyle());
        out.writeInt32(r.getEscapement());
        break;
    case CGraphicsData::TEXT:
    case CGraphicsData::SCREENTEXT:
        box();
        out.writeString(r.getText());
        break;
    case CGraphicsData::IDTEXT:
        box();
        out.writeInt32(r.getTextNo());
        break;
    case CGraphicsData::LINE:
    case CGraphicsData::RECTANGLE:
    case CGraphicsData::ELLIPSE:
        box();
        break;
    case CGraphicsData::ROUNDRECTANGLE:
        box();
        out.writeInt32(r.getWidth());
        out.writeInt32(r.getHeight());
        break;
    case CGraphicsData::CIRCLE:
        out.writeInt32(r.getX1());
        out.writeInt32(r.getY1());
        out.writeInt32(r.getRadius());
        break;
    default:
        break;
    }
}

kit::BinFile& readControlData(kit::BinFile& file, CControlData& record)
{
    return readRecord(file, record, readControlFields);
}

kit::BinFile& readGraphicsData(kit::BinFile& file, CGraphicsData& record)
{
    return readRecord(file, record, readGraphicsFields);
}

namespace {
// A record of the next definition in the file, or none when the file holds no further one.
template <class Record, class ReadFields>
std::unique_ptr<Record> readNewRecord(kit::BinFile& file, ReadFields readFields)
{
    if (!file.good())
        return nullptr;
    auto r = std::make_unique<Record>();
    kit::IsoReader in(file);
    if (!in.begin())
        return nullptr;
    readFields(in, *r);
    return r;
}

template <class Record, class WriteFields>
kit::BinFile& writeRecord(kit::BinFile& file, const Record& record, WriteFields writeFields)
{
    kit::IsoWriter out(file);
    if (out.begin())
        writeFields(out, record);
    return file;
}
} // namespace

std::unique_ptr<CControlData> readControlData(kit::BinFile& file)
{
    return readNewRecord<CControlData>(file, readControlFields);
}

std::unique_ptr<CGraphicsData> readGraphicsData(kit::BinFile& file)
{
    return readNewRecord<CGraphicsData>(file, readGraphicsFields);
}

kit::BinFile& writeControlData(kit::BinFile& file, const CControlData& record)
{
    return writeRecord(file, record, writeControlFields);
}

kit::BinFile& writeGraphicsData(kit::BinFile& file, const CGraphicsData& record)
{
    return writeRecord(file, record, writeGraphicsFields);
}

std::uint64_t definitionFileReads() { return fileReads.load(std::memory_order_relaxed); }

DefinitionFileResult readControlFile(const RWCString& path, std::vector<CControlData>& records)
{
    return readFile(path, records, [](kit::BinFile& f, CControlData& r) { readControlData(f, r); });
}

DefinitionFileResult readGraphicsFile(const RWCString& path, std::vector<CGraphicsData>& records)
{
    return readFile(path, records, [](kit::BinFile& f, CGraphicsData& r) { readGraphicsData(f, r); });
}

bool writeControlFile(const RWCString& path, const std::vector<CControlData>& records)
{
    return writeFile(path, records, [](kit::BinFile& f, const CControlData& r) { writeControlData(f, r); });
}

bool writeGraphicsFile(const RWCString& path, const std::vector<CGraphicsData>& records)
{
    return writeFile(path, records, [](kit::BinFile& f, const CGraphicsData& r) { writeGraphicsData(f, r); });
}
