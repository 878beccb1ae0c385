#include "document/PrivatePart.h"

#include "core/NumberUtil.h"
#include "core/StringUtil.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// How a field of the extension record is written and read.
enum class Kind {
    text,
    whole,     // written and read as a whole number
    real,      // written and read as a real number
    wholeReal, // written as a whole number, read as a real number
};

struct Field {
    std::size_t position;
    std::size_t width;
    Kind kind;
};

constexpr Field fields[CPrivatePart::extensionFieldCount] = {
    {0, 10, Kind::text},        // 1 date of an extension by plan
    {10, 10, Kind::text},       // 2 date of an individual extension
    {20, 10, Kind::whole},      // 3 extension kind
    {30, 10, Kind::whole},      // 4 work status
    {40, 10, Kind::real},       // 5 church fee
    {50, 20, Kind::text},       // 6 fiscal year
    {70, 10, Kind::real},       // 7 filed by SRU
    {80, 12, Kind::text},       // 8
    {92, 30, Kind::text},       // 9
    {122, 20, Kind::text},      // 10 work telephone
    {142, 30, Kind::text},      // 11 country
    {172, 30, Kind::text},      // 12
    {202, 20, Kind::text},      // 13
    {222, 10, Kind::wholeReal}, // 14
    {232, 10, Kind::wholeReal}, // 15
    {242, 30, Kind::text},      // 16
    {272, 10, Kind::wholeReal}, // 17 SRU file submitted
    {282, 10, Kind::text},      // 18 date started
    {292, 10, Kind::text},      // 19 date finished
    {302, 10, Kind::text},      // 20 date with the client
    {312, 10, Kind::text},      // 21 date signed
    {322, 10, Kind::text},      // 22 date submitted to the tax agency
    {332, 10, Kind::text},      // 23 date the SRU file was submitted
    {342, 10, Kind::text},      // 24 date not started
    {352, 10, Kind::real},      // 25 burial fee
    {362, 10, Kind::real},      // 26 exportable by SRU/ELDA
    {372, 30, Kind::text},      // 27
    {402, 10, Kind::real},      // 28 own attachment numbering
    {412, 30, Kind::text},      // 29 c/o line
};

// Truncated toward zero to a 32-bit integer (held within its range), in decimal.
RWCString wholeToText(double value)
{
    if (std::isnan(value))
        return intToString(0);
    if (value >= 2147483647.0)
        return intToString(std::numeric_limits<std::int32_t>::max());
    if (value <= -2147483648.0)
        return intToString(std::numeric_limits<std::int32_t>::min());
    return intToString(static_cast<std::int32_t>(value));
}

// Text values of the text form: 0xBF and the escape byte itself are escaped.
RWCString escapeItem(const RWCString& text)
{
    RWCString r;
    for (char c : text.view()) {
        if (c == CPrivatePart::textFormSeparator)
            r.append(CPrivatePart::textFormEscape).append('B');
        else if (c == CPrivatePart::textFormEscape)
            r.append(CPrivatePart::textFormEscape).append(CPrivatePart::textFormEscape);
        else
            r.append(c);
    }
    return r;
}

RWCString unescapeItem(const RWCString& text)
{
    RWCString r;
    const std::string_view s = text.view();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == CPrivatePart::textFormEscape && i + 1 < s.size()) {
            if (s[i + 1] == 'B') {
                r.append(CPrivatePart::textFormSeparator);
                ++i;
                continue;
            }
            if (s[i + 1] == CPrivatePart::textFormEscape) {
                r.append(CPrivatePart::textFormEscape);
                ++i;
                continue;
            }
        }
        r.append(s[i]);
    }
    return r;
}

const kit::StorableClass& entry()
{
    static const kit::StorableClass& e = kit::registerStorable<CPrivatePart>("CPrivatePart");
    return e;
}

[[maybe_unused]] const kit::StorableClass& registered = entry();

} // namespace

CPrivatePart::CPrivatePart() { reset(); }

CPrivatePart::CPrivatePart(const CPrivatePart& other) : CPrivatePart() { copyFrom(other); }

CPrivatePart& CPrivatePart::operator=(const CPrivatePart& other)
{
    copyFrom(other);
    return *this;
}

CPrivatePart::~CPrivatePart() = default;

std::array<RWCString*, CPrivatePart::storedTextCount> CPrivatePart::storedTexts()
{
    return {&registerText1_, &personalNo_, &name_,     &gatuadress_,     &postnummer_,   &postort_,
            &telefonBostad_, &kundnummer_, &deklarationstyp_, &comments_, &kommun_,       &forsamling_,
            &lkfKod_,        &registerText14_, &handlaggare_, &extensionRecord_};
}

std::array<const RWCString*, CPrivatePart::storedTextCount> CPrivatePart::storedTexts() const
{
    std::array<const RWCString*, storedTextCount> r{};
    const auto mutableTexts = const_cast<CPrivatePart*>(this)->storedTexts();
    for (int i = 0; i < storedTextCount; ++i)
        r[i] = mutableTexts[i];
    return r;
}

std::array<double*, CPrivatePart::numberCount> CPrivatePart::numbers()
{
    return {&kommunalskatt_,  &egnaKommunalskatter_, &registerNumber3_,       &utlandsktPostnummerformat_,
            &tillhorSvKyrkan_, &civilstand_,         &kommuniceraMedRegister_};
}

std::array<const double*, CPrivatePart::numberCount> CPrivatePart::numbers() const
{
    std::array<const double*, numberCount> r{};
    const auto mutableNumbers = const_cast<CPrivatePart*>(this)->numbers();
    for (int i = 0; i < numberCount; ++i)
        r[i] = mutableNumbers[i];
    return r;
}

void CPrivatePart::reset()
{
    for (RWCString* t : storedTexts())
        *t = RWCString();
    text17_ = RWCString();
    postnummer_ = " ";
    kommunalskatt_ = egnaKommunalskatter_ = registerNumber3_ = utlandsktPostnummerformat_ = civilstand_ = 0;
    tillhorSvKyrkan_ = kommuniceraMedRegister_ = 1.0;
    setBegravningsavgift(0);
    setSRULamnad(0);
    setLamnasViaSRU(0);
    setRakenskapsar("-");
    setAnstand(0);
    setStatus(32);
}

void CPrivatePart::copyFrom(const CPrivatePart& other)
{
    if (this == &other)
        return;
    const auto from = other.storedTexts();
    const auto to = storedTexts();
    for (int i = 0; i < storedTextCount; ++i)
        *to[i] = *from[i];
    const auto nFrom = other.numbers();
    const auto nTo = numbers();
    for (int i = 0; i < numberCount; ++i)
        *nTo[i] = *nFrom[i];
}

int CPrivatePart::isEqual(const CPrivatePart& other) const
{
    const auto a = storedTexts();
    const auto b = other.storedTexts();
    for (int i = 0; i < storedTextCount; ++i)
        if (!(*a[i] == *b[i]))
            return 0;
    const auto na = numbers();
    const auto nb = other.numbers();
    for (int i = 0; i < numberCount; ++i)
        if (!(*na[i] == *nb[i]))
            return 0;
    return 1;
}

const kit::StorableClass* CPrivatePart::classDescriptor() const { return &entry(); }

void CPrivatePart::persist(kit::Archive& archive)
{
    zStorable::persist(archive);
    if (archive.isStoring()) {
        for (const RWCString* t : storedTexts())
            archive.writeText(*t);
        for (const double* n : numbers())
            archive.writeDouble(*n);
        return;
    }
    for (RWCString* t : storedTexts()) {
        RWCString value;
        if (!archive.readText(value))
            return;
        *t = value;
    }
    for (double* n : numbers())
        if (!archive.readDouble(*n))
            return;
}

RWCString CPrivatePart::toText() const
{
    RWCString r;
    bool firstItem = true;
    auto item = [&](const RWCString& value) {
        if (!firstItem)
            r.append(textFormSeparator);
        firstItem = false;
        r.append(' ').append(value);
    };
    for (const RWCString* t : storedTexts())
        item(escapeItem(*t));
    for (const double* n : numbers())
        item(doubleToString(*n, 0));
    return r;
}

void CPrivatePart::fromText(const RWCString& text)
{
    const std::string_view s = text.view();
    std::size_t pos = 0;
    // The next run of bytes other than the separator, without its first byte (the blank the text
    // form puts before each value); empty when the text is used up.
    auto next = [&]() -> RWCString {
        while (pos < s.size() && s[pos] == textFormSeparator)
            ++pos;
        const std::size_t start = pos;
        while (pos < s.size() && s[pos] != textFormSeparator)
            ++pos;
        if (pos == start)
            return RWCString();
        return RWCString(s.substr(start + 1, pos - start - 1));
    };
    for (RWCString* t : storedTexts())
        *t = unescapeItem(next());
    for (double* n : numbers())
        *n = stringToDouble(next());
}

// Field k (from 0) of the extension record. A field is read when it lies wholly inside the record
// (for 442 characters or more, all of them, and characters from 442 on are ignored).
RWCString CPrivatePart::extensionField(int k) const
{
    const Field& f = fields[k];
    if (f.position + f.width <= extensionRecord_.length())
        return trimLeft(extensionRecord_(f.position, f.width));
    return RWCString();
}

void CPrivatePart::unpackExtension(std::array<RWCString, extensionFieldCount>& out) const
{
    for (int k = 0; k < extensionFieldCount; ++k)
        out[k] = extensionField(k);
}

RWCString CPrivatePart::extText(int field) const { return extensionField(field - 1); }

double CPrivatePart::extNumber(int field) const
{
    const RWCString value = extText(field);
    return fields[field - 1].kind == Kind::whole ? stringToLong(value) : stringToDouble(value);
}

void CPrivatePart::setExtText(int field, const RWCString& value) { setExtValue(field, value); }

void CPrivatePart::setExtNumber(int field, double value)
{
    const Kind kind = fields[field - 1].kind;
    setExtValue(field, kind == Kind::real ? doubleToString(value, 0) : wholeToText(value));
}

void CPrivatePart::setExtValue(int field, const RWCString& value)
{
    std::array<RWCString, extensionFieldCount> values;
    unpackExtension(values);
    // Leading blanks are lost when the field is read back anyway; dropping them first keeps more of
    // a value that is longer than its field.
    values[field - 1] = trimLeft(value);
    RWCString record;
    for (int k = 0; k < extensionFieldCount; ++k) {
        const std::size_t width = fields[k].width;
        RWCString v = values[k];
        if (v.length() > width)
            v = v(0, width);
        record.append(' ', width - v.length()).append(v);
    }
    extensionRecord_ = record;
}
