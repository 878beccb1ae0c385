#pragma once
// The records of a conversion table file "<version>.cnv": the header (CConversionInfo) and the
// entries (Ci), each moving one field value of an older return's layout to a field of this year's.
//
// File layout (the kit archive's encoding): the header's four int32 (year-change flag, three reserved
// numbers) and three texts, without any tag; then an int32 entry count and that many storable
// pointers of class "Ci" (tag 1 with the entry's three int32, or tag 0 naming an entry read before,
// which enters it into the list again).
//
// The table source "<version>.cnv.txt" (compileConversionSource) is a line "yearchange 0|1", then one
// line per entry "<source id> <target id> <operation>" with the operation copy, add, take, year,
// century or drop (drop: target 0). Blank lines and lines starting with "#" are skipped.

#include "kit/archive/Storable.h"
#include "kit/tools/RWCString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Operation codes of an entry.
namespace cnvop {
inline constexpr int Copy = 0;
inline constexpr int Add = 1;     // text appended, number added
inline constexpr int Take = 2;    // text taken, number subtracted
inline constexpr int AddYear = 4; // one year added to a date text
inline constexpr int Century = 8; // two-digit years of a date text widened
} // namespace cnvop

class CConversionInfo : public zStorable {
public:
    CConversionInfo() = default;
    CConversionInfo(std::int32_t yearChange, std::int32_t n1, std::int32_t n2, std::int32_t n3,
                    const RWCString& t1, const RWCString& t2, const RWCString& t3);
    static zStorable* create();

    const kit::StorableClass* classDescriptor() const override;
    void persist(kit::Archive& archive) override;

    // Non-zero: the table carries last year's return into this year.
    std::int32_t yearChange = 0;
    std::int32_t reserved1 = 0;
    std::int32_t reserved2 = 0;
    std::int32_t reserved3 = 0;
    RWCString text1;
    RWCString text2;
    RWCString text3;
};

class Ci : public zStorable {
public:
    Ci() = default;
    Ci(std::int32_t source, std::int32_t target, std::int32_t op)
        : sourceFieldId(source), targetFieldId(target), operation(op)
    {
    }
    static zStorable* create();

    const kit::StorableClass* classDescriptor() const override;
    void persist(kit::Archive& archive) override;

    std::int32_t sourceFieldId = 0;
    std::int32_t targetFieldId = 0; // 0 drops the value
    std::int32_t operation = 0;     // cnvop
};

// The entries in file order. An entry read as a reference stands in the order again; each object is
// owned once.
class CiDlist {
public:
    // Writes the entries as new objects, or reads them by the archive's direction. A read that meets
    // an entry of no object (tag 2) or an object that is not a Ci puts the archive into an error state
    // and stops; what was read before stays in the list.
    void persist(kit::Archive& archive);
    void append(std::unique_ptr<Ci> entry);

    const std::vector<const Ci*>& entries() const { return order_; }
    int count() const { return static_cast<int>(order_.size()); }

private:
    std::vector<const Ci*> order_;
    std::vector<std::unique_ptr<Ci>> owned_;
};

// The bytes of a whole table file.
std::string conversionTableBytes(CConversionInfo& header, CiDlist& entries);

// Reads a table source (see above) into header and entries; false with the line's error in `error`.
bool parseConversionSource(const std::string& text, CConversionInfo& header, CiDlist& entries, std::string& error);
