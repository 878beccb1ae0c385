#pragma once
// The field types and options of page sources, and the checks of an option or a default against its type.

#include "forms/definitions/DefinitionRecords.h"
#include "kit/tools/RWCString.h"

#include <cstdint>
#include <string>

namespace vtdata::pagesrc {

enum class Growth { right, left, box, button };

struct TypeInfo {
    const char* keyword;
    std::uint32_t flag;
    int length;
    int show;
    Growth growth;
};

const TypeInfo* findType(const std::string& kw);
const TypeInfo* typeOf(std::uint32_t flag);
bool isNumeric(std::uint32_t type);

struct Options {
    std::uint32_t bits = 0;
    bool locked = false;
    bool tab = false;
    bool notab = false;
    bool hidden = false;
    bool hint = false; // a row's label ends in a hint "(...)" that only the screen shows
};

// Whether an option word is known; sets it.
bool applyOption(const std::string& word, Options& o);

// An option that does not fit the type, or empty.
std::string optionMisfit(std::uint32_t type, std::uint32_t bits);

bool isDigits(const RWCString& s);
bool validDate(const RWCString& s);

// Why a default does not parse for its type, or empty. A number must also fit the digits the
// field takes before the decimal point (`integerDigits`, 0: not a number field).
std::string defaultMisfit(std::uint32_t type, const RWCString& text, int length, int integerDigits = 0);

// What a number field holds, read from its label, and the digits its largest value has before the
// decimal point: a percentage 100, a year four digits, an identity number with its century twelve.
struct ValueKind {
    const char* name;
    int digits;
};
// The kind a label (UTF-8) names, or null for an amount or anything else.
const ValueKind* valueKindOf(const std::string& label);

} // namespace vtdata::pagesrc
