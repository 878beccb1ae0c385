#include "document/ConversionRecords.h"

#include <sstream>

namespace {

const kit::StorableClass& infoEntry()
{
    static const kit::StorableClass& e =
        kit::StorableRegistry::add("CConversionInfo", sizeof(CConversionInfo), &CConversionInfo::create);
    return e;
}

const kit::StorableClass& ciEntry()
{
    static const kit::StorableClass& e = kit::StorableRegistry::add("Ci", sizeof(Ci), &Ci::create);
    return e;
}

// Archives create these by name: both are in the registry before main.
[[maybe_unused]] const kit::StorableClass& registeredInfo = infoEntry();
[[maybe_unused]] const kit::StorableClass& registeredCi = ciEntry();

} // namespace

CConversionInfo::CConversionInfo(std::int32_t yc, std::int32_t n1, std::int32_t n2, std::int32_t n3,
                                 const RWCString& t1, const RWCString& t2, const RWCString& t3)
    : yearChange(yc), reserved1(n1), reserved2(n2), reserved3(n3), text1(t1), text2(t2), text3(t3)
{
}

zStorable* CConversionInfo::create() { return new CConversionInfo(0, 0, 0, 0, RWCString(), RWCString(), RWCString()); }

const kit::StorableClass* CConversionInfo::classDescriptor() const { return &infoEntry(); }

void CConversionInfo::persist(kit::Archive& archive)
{
    zStorable::persist(archive);
    archive.persist(yearChange);
    archive.persist(reserved1);
    archive.persist(reserved2);
    archive.persist(reserved3);
    archive.persist(text1);
    archive.persist(text2);
    archive.persist(text3);
}

zStorable* Ci::create() { return new Ci(0, 0, 0); }

const kit::StorableClass* Ci::classDescriptor() const { return &ciEntry(); }

void Ci::persist(kit::Archive& archive)
{
    zStorable::persist(archive);
    archive.persist(sourceFieldId);
    archive.persist(targetFieldId);
    archive.persist(operation);
}

void CiDlist::append(std::unique_ptr<Ci> entry)
{
    order_.push_back(entry.get());
    owned_.push_back(std::move(entry));
}

void CiDlist::persist(kit::Archive& archive)
{
    if (archive.isStoring()) {
        archive.writeInt(static_cast<std::int32_t>(order_.size()));
        for (const Ci* entry : order_)
            kit::writeStorablePointer(archive, entry);
        return;
    }
    // The smallest entry is a reference: tag byte and object number.
    const std::int32_t count = archive.readCount(5);
    for (std::int32_t i = 0; i < count && archive.isGood(); ++i) {
        bool isNew = false;
        zStorable* object = kit::readStorablePointer(archive, &isNew);
        if (!archive.isGood())
            break;
        if (!object) {
            // An entry without an object has no meaning in a table.
            archive.setErrorState(kit::Archive::failed);
            break;
        }
        Ci* entry = dynamic_cast<Ci*>(object);
        if (!entry) {
            archive.setErrorState(kit::Archive::unknownClass);
            if (isNew) {
                archive.forgetRead(object);
                delete object;
            }
            break;
        }
        if (isNew)
            append(std::unique_ptr<Ci>(entry));
        else
            order_.push_back(entry);
    }
}

std::string conversionTableBytes(CConversionInfo& header, CiDlist& entries)
{
    kit::Archive archive = kit::Archive::memoryWriter();
    persistStorable(archive, header);
    entries.persist(archive);
    return archive.bytes();
}

bool parseConversionSource(const std::string& text, CConversionInfo& header, CiDlist& entries, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool haveHeader = false;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#')
            continue;
        std::string rest;
        const auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return false;
        };
        if (!haveHeader) {
            int flag = -1;
            if (first != "yearchange" || !(words >> flag) || (flag != 0 && flag != 1) || (words >> rest))
                return fail("expected \"yearchange 0\" or \"yearchange 1\"");
            header.yearChange = flag;
            haveHeader = true;
            continue;
        }
        long source = 0;
        long target = 0;
        std::string op;
        std::istringstream entry(line);
        if (!(entry >> source >> target >> op) || (entry >> rest) || source <= 0 || target < 0 ||
            source > 2147483647L || target > 2147483647L)
            return fail("expected \"<source id> <target id> <operation>\"");
        int code = 0;
        if (op == "copy")
            code = cnvop::Copy;
        else if (op == "add")
            code = cnvop::Add;
        else if (op == "take")
            code = cnvop::Take;
        else if (op == "year")
            code = cnvop::AddYear;
        else if (op == "century")
            code = cnvop::Century;
        else if (op == "drop")
            target = 0;
        else
            return fail("unknown operation \"" + op + "\"");
        entries.append(std::make_unique<Ci>(static_cast<std::int32_t>(source), static_cast<std::int32_t>(target), code));
    }
    if (!haveHeader) {
        error = "missing \"yearchange\" line";
        return false;
    }
    return true;
}
