/*
 * Stores, reads and judges the header that opens a saved return. persist moves the program name
 * and then the two version numbers, in the same order for both directions. checkCompatibility then
 * compares a header read this way with the running program's and leaves flags and, for a refusal,
 * a message. The flags start at 1, so they say nothing about a file until that call has been made.
 */
#include "document/PublicPart.h"

#include "document/PGString.h"

#include "core/NumberUtil.h"
#include "core/StringUtil.h"

namespace {

const kit::StorableClass& entry()
{
    static const kit::StorableClass& e = kit::registerStorable<CPublicPart>("CPublicPart");
    return e;
}

// Initialising this reference registers the class at program start, even when no header has yet
// been asked for its descriptor.
[[maybe_unused]] const kit::StorableClass& registered = entry();

} // namespace

CPublicPart::CPublicPart(const RWCString& programName, std::int32_t version, std::int32_t version2)
    : programName_(programName), version_(version), version2_(version2)
{
}

CPublicPart::CPublicPart(const CPublicPart& other) : zStorable() { copyFrom(other); }

CPublicPart& CPublicPart::operator=(const CPublicPart& other)
{
    copyFrom(other);
    return *this;
}

void CPublicPart::copyFrom(const CPublicPart& other)
{
    programName_ = other.programName_;
    version_ = other.version_;
    version2_ = other.version2_;
    nameMatches_ = other.nameMatches_;
    notNewer_ = other.notNewer_;
    notNewer2_ = other.notNewer2_;
    ok_ = other.ok_;
    needsConversion_ = other.needsConversion_;
}

const kit::StorableClass* CPublicPart::classDescriptor() const { return &entry(); }

void CPublicPart::persist(kit::Archive& archive)
{
    zStorable::persist(archive);
    // Writing wraps the name in a zString while reading goes through a CPGString, so a change to
    // the stored form concerns both branches.
    if (archive.isStoring()) {
        zString name(programName_);
        persistStorable(archive, name);
    } else {
        CPGString name;
        persistStorable(archive, name);
        programName_ = name.text();
    }
    archive.persist(version_);
    archive.persist(version2_);
}

void CPublicPart::checkCompatibility(const CPublicPart& program)
{
    nameMatches_ = toLowerSwedish(programName_) == toLowerSwedish(program.programName_);
    notNewer_ = version_ <= program.version_;
    notNewer2_ = version2_ <= program.version2_;
    ok_ = nameMatches_ && notNewer_ && notNewer2_;
    // Worked out apart from ok_, so a refused header can have it set too; test ok_ first. Version
    // 20231 against a program at 20241, with equal version2, gives ok_ 1 and needsConversion_ 1.
    needsConversion_ = version_ < program.version_ || version2_ < program.version2_;

    static const char* const newer = "Dokumentet är sparat i en senare version. Installera senare version och läs in igen";
    if (!nameMatches_)
        checkMessage_ = RWCString("Dokumentet är inte sparat i detta program. Sparat i: ") + programName_;
    else if (!notNewer_)
        checkMessage_ = RWCString("Kan inte konvertera från versionnummer: ") + intToString(version_) + "\n" + newer;
    else if (!notNewer2_)
        checkMessage_ = RWCString("Kan inte konvertera från versionnummer: ") + intToString(version2_) + "\n" + newer;
    else
        checkMessage_ = RWCString();
}
