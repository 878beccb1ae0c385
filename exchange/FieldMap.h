#pragma once
// A field map: signed field ids indexed by a code (an SRU code or an account number), read from a
// binary file beside the program. File layout, 32-bit little-endian: count, grow step, then `count`
// signed entries, entry i belonging to code i. 0 means no field; a negative entry turns the value's
// sign between file and form.
//
// A code beyond the map reads as 0 and never grows the map, and the entries kept are capped at what
// the file holds, so neither a code nor a count from an outside file can make the map allocate.

#include "kit/tools/Arrays.h"
#include "kit/tools/RWCString.h"

#include <cstdint>
#include <memory>

class FieldMap {
public:
    FieldMap() : entries_(0) {}

    // Reads a map file. Null when the file cannot be opened or ends before its count and grow step;
    // entries missing at the end of a file cut short read as 0.
    static std::unique_ptr<FieldMap> readFile(const RWCString& path);

    std::size_t size() const { return entries_.size(); }
    // The count the file declared (may exceed size() for a file cut short).
    std::uint32_t declaredCount() const { return declared_; }
    std::uint32_t growStep() const { return growStep_; }
    int get(long long code) const
    {
        return code < 0 ? 0 : entries_.get(static_cast<std::size_t>(code));
    }
    int operator[](long long code) const { return get(code); }

private:
    kit::IntArray entries_;
    std::uint32_t declared_ = 0;
    std::uint32_t growStep_ = 0;
};
