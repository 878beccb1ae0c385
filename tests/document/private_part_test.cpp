/*
 * Pins down the forms in which CPrivatePart keeps and exchanges its data: the binary archive
 * layout, the separated text form, and the fixed-width extension record that is itself one of the
 * stored texts. The first group of tests fills a part, writes it, reads it into another part that
 * holds different values and compares the two. The second group drives a table of accessors over
 * extension records of several lengths, because older records are shorter and setters must bring
 * them to 442 characters. Text 17 stands apart throughout: it is neither stored, compared nor
 * assigned, so it is checked separately.
 */
#include "document/PrivatePart.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

using kit::Archive;

namespace {

// Takes ints so that values above 0x7F, such as 0xF0, can be listed without a narrowing error;
// each is cut to one byte.
std::string bytesOf(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

// The record a new part carries: "0" in field 3, "32" in field 4, "-" in field 6, "0" in field 17.
// The items of a text form, split at every separator.
std::vector<std::string> items(const RWCString& text)
{
    // Starting with one item means that n separators give n + 1 items. Empty items are kept,
    // unlike in fromText, so a shifted or missing field changes the count.
    std::vector<std::string> r(1);
    for (char c : text.view()) {
        if (c == '\xBF')
            r.emplace_back();
        else
            r.back().push_back(c);
    }
    return r;
}

RWCString resetRecord()
{
    std::string r(442, ' ');
    // Numbers and texts are right-aligned, so a value ends at the last position of its field.
    // Field 3 covers 20 to 29, which puts its "0" at 29; field 4 ends at 39, field 6 at 69 and
    // field 17 at 281.
    r[29] = '0';
    r[38] = '3';
    r[39] = '2';
    r[69] = '-';
    r[281] = '0';
    return RWCString(r);
}

CPrivatePart filledPart()
{
    // The values differ from the start values where it matters, such as 0 for setTillhorSvKyrkan,
    // which starts at 1, so a field that is skipped in a round trip shows. setCO and setStatus
    // write into the extension record; text 17 is left for the tests to set.
    CPrivatePart p;
    p.setKlientText("K1");
    p.setPersonalNo("19650101-1234");
    p.setNamn("Åsa Öberg");
    p.setGatuadress("Storgatan 1");
    p.setPostnummer("123 45");
    p.setPostort("Växjö");
    p.setTelefonBostad("0470-12345");
    p.setKundnummer("777");
    p.setDeklarationstyp("Allmän självdeklaration");
    p.setComments("rad ett\r\nrad två ");
    p.setKommun("Växjö");
    p.setForsamling("Domkyrko");
    p.setLkfKod("078001");
    p.setDatumSruExport("20070301");
    p.setHandlaggare("AB");
    p.setKommunalskatt(31.62);
    p.setEgnaKommunalskatter(1);
    p.setKlientVarde(42);
    p.setUtlandsktPostnummerformat(0);
    p.setTillhorSvKyrkan(0);
    p.setCivilstand(2);
    p.setKommunicera(1);
    p.setCO("c/o Berg");
    p.setStatus(1);
    return p;
}

} // namespace

TEST(PrivatePart, StartValues)
{
    CPrivatePart p;
    EXPECT_EQ(p.getPostnummer(), " ");
    EXPECT_EQ(p.getNamn(), "");
    EXPECT_EQ(p.getTillhorSvKyrkan(), 1.0);
    EXPECT_EQ(p.getKommunicera(), 1.0);
    EXPECT_EQ(p.getKommunalskatt(), 0.0);
    EXPECT_EQ(p.getCivilstand(), 0.0);
    EXPECT_EQ(p.getExtensionRecord(), resetRecord());
    EXPECT_EQ(p.getStatus(), 32.0);
    EXPECT_EQ(p.getRakenskapsar(), "-");

    p = filledPart();
    p.setText17("minne");
    // isEqual ignores text 17, so the reset of that text needs the separate check after it.
    p.reset();
    EXPECT_EQ(p.isEqual(CPrivatePart()), 1);
    EXPECT_EQ(p.getText17(), "");

    // The registry's factory makes a part with the start values.
    const kit::StorableClass* entry = kit::StorableRegistry::find("CPrivatePart");
    ASSERT_NE(entry, nullptr);
    // The factory hands back a raw pointer; the unique_ptr takes ownership, and madePart just
    // looks at the same object.
    std::unique_ptr<zStorable> made(entry->factory());
    auto* madePart = dynamic_cast<CPrivatePart*>(made.get());
    ASSERT_NE(madePart, nullptr);
    EXPECT_EQ(madePart->getExtensionRecord(), resetRecord());
}

TEST(PrivatePart, StoredLayout)
{
    CPrivatePart p;
    // The start value of this record is 442 characters long. Emptying it lets the expected bytes
    // be written out by hand.
    p.setExtensionRecord("");
    Archive out = Archive::memoryWriter();
    persistStorable(out, p);
    std::string expected;
    // Each text is a 4-byte little-endian length followed by its characters. Text 5 is the postal
    // code, whose start value is one blank, so it takes five bytes and the other fifteen take
    // four.
    for (int i = 1; i <= 16; ++i)
        expected += i == 5 ? bytesOf({1, 0, 0, 0, ' '}) : bytesOf({0, 0, 0, 0});
    const std::string zero(8, '\0');
    // 1.0 as a little-endian IEEE double; the sign and exponent bytes 0x3F 0xF0 come last.
    const std::string one = bytesOf({0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
    expected += zero + zero + zero + zero + one + zero + one;
    // 15 * 4 + 5 = 65 bytes of texts and 7 * 8 = 56 bytes of numbers make 121.
    EXPECT_EQ(out.bytes().size(), 121u);
    EXPECT_EQ(out.bytes(), expected);
}

TEST(PrivatePart, RoundTripThroughTheArchive)
{
    const CPrivatePart p = filledPart();
    Archive out = Archive::memoryWriter();
    // persistStorable both reads and writes, depending on the archive's direction, and so takes a
    // non-const part. A writing archive is used here, which makes the cast necessary.
    persistStorable(out, const_cast<CPrivatePart&>(p));

    CPrivatePart read;
    // The two texts set before reading test opposite rules: text 17 isn't in the archive and must
    // survive, while the address is stored and must be overwritten.
    read.setText17("behålls");
    read.setGatuadress("skrivs över");
    Archive in = Archive::memoryReader(out.bytes());
    persistStorable(in, read);
    EXPECT_TRUE(in.isGood());
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(read.isEqual(p), 1);
    EXPECT_EQ(read.getText17(), "behålls");
    EXPECT_EQ(read.getNamn(), "Åsa Öberg");
    EXPECT_EQ(read.getCO(), "c/o Berg");

    // Empty stored texts replace what the part held.
    CPrivatePart blank;
    // The postal code starts as a blank, so it has to be emptied to test that a stored length of 0
    // clears the old text.
    blank.setPostnummer("");
    Archive out2 = Archive::memoryWriter();
    persistStorable(out2, blank);
    Archive in2 = Archive::memoryReader(out2.bytes());
    persistStorable(in2, read);
    EXPECT_EQ(read.getNamn(), "");
    EXPECT_EQ(read.getPostnummer(), "");
}

TEST(PrivatePart, TruncatedOrCorruptPartIsRefused)
{
    CPrivatePart p = filledPart();
    Archive out = Archive::memoryWriter();
    persistStorable(out, p);
    const std::string bytes = out.bytes();
    // Cuts the record at every possible length, from nothing to one byte short. Since the last
    // field is an 8-byte number, even the final missing byte has to put the archive in the failed
    // state.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        CPrivatePart read;
        Archive in = Archive::memoryReader(bytes.substr(0, n));
        persistStorable(in, read);
        ASSERT_EQ(in.errorState(), Archive::failed) << n;
    }

    // A text length far beyond the file: refused, and the fields not reached keep their values.
    CPrivatePart read;
    read.setPersonalNo("före");
    // The second length is 0x7FFFFFF0, over two thousand million, with one byte left behind it.
    // The reader must compare the length with what remains; the first text, "K1", was complete and
    // is kept.
    Archive in = Archive::memoryReader(bytesOf({2, 0, 0, 0}) + "K1" + bytesOf({0xF0, 0xFF, 0xFF, 0x7F}) + "x");
    persistStorable(in, read);
    EXPECT_EQ(in.errorState(), Archive::failed);
    EXPECT_EQ(read.getKlientText(), "K1");
    EXPECT_EQ(read.getPersonalNo(), "före");
}

TEST(PrivatePart, EqualityAndCopy)
{
    CPrivatePart a = filledPart();
    CPrivatePart b = filledPart();
    a.setText17("ett");
    b.setText17("två");
    EXPECT_EQ(a.isEqual(b), 1);
    // The comparison is case-sensitive: the same name in capitals makes the parts unequal.
    b.setNamn("ÅSA ÖBERG");
    EXPECT_EQ(a.isEqual(b), 0);
    b = a;
    EXPECT_EQ(b.isEqual(a), 1);
    EXPECT_EQ(b.getText17(), "två"); // assignment leaves text 17
    b.setKommunicera(0);
    EXPECT_EQ(a.isEqual(b), 0);
    // Copy construction leaves text 17 empty in the new part, whereas assignment keeps the
    // target's own text.
    const CPrivatePart c(a);
    EXPECT_EQ(c.isEqual(a), 1);
    EXPECT_EQ(c.getText17(), "");
    EXPECT_EQ(c.getExtensionRecord(), a.getExtensionRecord());
}

TEST(PrivatePart, TextFormOfAnEmptyPart)
{
    CPrivatePart p;
    p.setPostnummer("");
    p.setExtensionRecord("");
    // These two numbers start at 1 and would be written as " 1"; at 0 they are written as a bare
    // blank, like an empty text.
    p.setTillhorSvKyrkan(0);
    p.setKommunicera(0);
    // Each of the 23 items begins with one blank, even an empty one. The blank matters because
    // fromText skips runs of separators: without it an empty field would vanish and the later ones
    // would move up.
    std::string expected = " ";
    for (int i = 1; i < 23; ++i)
        expected += "\xBF ";
    EXPECT_EQ(p.toText().str(), expected);

    // Starting from a filled part shows that blank items really clear texts and numbers instead of
    // leaving the old values.
    CPrivatePart back = filledPart();
    back.fromText(p.toText());
    EXPECT_EQ(back.isEqual(p), 1);
}

TEST(PrivatePart, TextFormRoundTripKeepsEveryText)
{
    CPrivatePart p = filledPart();
    p.setNamn("  Åsa ¿ Öberg ");               // own blanks and the separator byte
    // The literal is split after \x1B because a hex escape takes as many hex digits as follow, and
    // "B" would be read as one of them.
    p.setComments("a\x1B" "B\xBF\xBF\x1B");    // the escape byte before "B", doubled separators, escape at the end
    p.setKundnummer("\xBF");
    p.setText17("minne");
    CPrivatePart back;
    back.setText17("egen");
    back.fromText(p.toText());
    EXPECT_EQ(back.isEqual(p), 1);
    EXPECT_EQ(back.getNamn(), "  Åsa ¿ Öberg ");
    EXPECT_EQ(back.getComments(), "a\x1B" "B\xBF\xBF\x1B");
    EXPECT_EQ(back.getText17(), "egen");

    // items splits at the raw separator byte, so 23 items also prove that separators inside the
    // name, comments and customer number were escaped in the output.
    EXPECT_EQ(items(p.toText()).size(), 23u); // no field shifted

    // A text without the two bytes is written as it stands.
    const std::string text = p.toText().str();
    EXPECT_NE(text.find("\xBF Växjö\xBF"), std::string::npos);
}

TEST(PrivatePart, TextFormNumbers)
{
    struct Case {
        double value;
        const char* item;
    };
    // The blank stands for an exact 0. A value such as 0.0000001 isn't 0, so it is formatted and
    // comes out as "0".
    for (const Case c : {Case{32.505, " 32.505"}, Case{100, " 100"}, Case{0.0000001, " 0"}, Case{1.0, " 1"},
                         Case{-2.5, " -2.5"}, Case{0, " "}}) {
        CPrivatePart p;
        p.setKommunalskatt(c.value);
        const std::vector<std::string> parts = items(p.toText());
        ASSERT_EQ(parts.size(), 23u);
        // Index 16 is the 17th item, the first number after the sixteen texts.
        EXPECT_EQ(parts[16], c.item) << c.value;
    }

    // Fewer items fill in empty texts and zeros; extra items are ignored; separators at the start and in
    // runs give no empty items; numbers are read with their leading number.
    CPrivatePart p = filledPart();
    // Two items remain once the separators are skipped, " Kl" and " 1965", and they fill the first
    // two texts. The missing items set the rest to empty or 0, not to the start values, so the
    // extension record becomes "" and the church membership 0.
    p.fromText("\xBF\xBF Kl\xBF\xBF 1965");
    EXPECT_EQ(p.getKlientText(), "Kl");
    EXPECT_EQ(p.getPersonalNo(), "1965");
    EXPECT_EQ(p.getNamn(), "");
    EXPECT_EQ(p.getExtensionRecord(), "");
    EXPECT_EQ(p.getTillhorSvKyrkan(), 0.0);

    std::string many;
    // Sixteen texts come first, then seven numbers, so " extra" is item 24 and is dropped.
    for (int i = 0; i < 16; ++i)
        many += " t\xBF";
    many += " 3 1.5x\xBF 1\xBF  \xBF 0\xBF 1e2\xBF 2\xBF -1\xBF extra";
    p.fromText(RWCString(many));
    EXPECT_EQ(p.getHandlaggare(), "t");
    // " 3 1.5x" loses its blanks and becomes "31.5x", of which the leading number 31.5 is used.
    EXPECT_EQ(p.getKommunalskatt(), 31.5); // blanks removed before the number is read
    EXPECT_EQ(p.getEgnaKommunalskatter(), 1.0);
    EXPECT_EQ(p.getKlientVarde(), 0.0);
    // The exponent form is accepted too: "1e2" is 100.
    EXPECT_EQ(p.getTillhorSvKyrkan(), 100.0);
    EXPECT_EQ(p.getKommunicera(), -1.0);
}

TEST(PrivatePart, TextFourteenHasBothNames)
{
    // Both pairs of accessors work on the same stored text, so a value set under one name is read
    // under the other.
    CPrivatePart p;
    p.setDatumSruExport("20070415");
    EXPECT_EQ(p.getRegisterText14(), "20070415");
    p.setRegisterText14("X");
    EXPECT_EQ(p.getDatumSruExport(), "X");
}

// --- the packed extension record ---

namespace {

using TextGet = RWCString (CPrivatePart::*)() const;
using TextSet = void (CPrivatePart::*)(const RWCString&);
using NumGet = double (CPrivatePart::*)() const;
using NumSet = void (CPrivatePart::*)(double);

// One row of the table below: a field of the extension record, its accessors and a sample value.
// The variant holds either a text pair or a number pair, and that choice decides whether text or
// number is used; the other is nullptr or 0.
struct Accessor {
    int field;
    std::size_t end; // first position after the field
    std::variant<std::pair<TextGet, TextSet>, std::pair<NumGet, NumSet>> access;
    const char* text;
    double number;
};

// These helpers give each pair its exact type, so the variant takes the matching alternative.
std::pair<TextGet, TextSet> t(TextGet g, TextSet s) { return {g, s}; }
std::pair<NumGet, NumSet> n(NumGet g, NumSet s) { return {g, s}; }

// Rows follow the record's order, and a field starts where the previous one ends: field 8 ends at
// 92 after field 7 at 80, so it is 12 characters wide. No sample is empty or 0, since an absent
// field reads as that and the two couldn't be told apart. A new field needs its row here and a new
// total length in the tests.
const Accessor accessors[] = {
    {1, 10, t(&CPrivatePart::getDatumAnstandEnligtPlan, &CPrivatePart::setDatumAnstandEnligtPlan), "20070502", 0},
    {2, 20, t(&CPrivatePart::getDatumAnstandIndividuellt, &CPrivatePart::setDatumAnstandIndividuellt), "20070615", 0},
    {3, 30, n(&CPrivatePart::getAnstand, &CPrivatePart::setAnstand), nullptr, 2},
    {4, 40, n(&CPrivatePart::getStatus, &CPrivatePart::setStatus), nullptr, 8},
    {5, 50, n(&CPrivatePart::getKyrkoavgift, &CPrivatePart::setKyrkoavgift), nullptr, 1.25},
    {6, 70, t(&CPrivatePart::getRakenskapsar, &CPrivatePart::setRakenskapsar), "20060101-20061231", 0},
    {7, 80, n(&CPrivatePart::getLamnasViaSRU, &CPrivatePart::setLamnasViaSRU), nullptr, 1},
    {8, 92, t(&CPrivatePart::getExtField8, &CPrivatePart::setExtField8), "åtta", 0},
    {9, 122, t(&CPrivatePart::getExtField9, &CPrivatePart::setExtField9), "nio", 0},
    {10, 142, t(&CPrivatePart::getTelefonArbete, &CPrivatePart::setTelefonArbete), "08-123456", 0},
    {11, 172, t(&CPrivatePart::getLand, &CPrivatePart::setLand), "Sverige", 0},
    {12, 202, t(&CPrivatePart::getExtField12, &CPrivatePart::setExtField12), "tolv", 0},
    {13, 222, t(&CPrivatePart::getExtField13, &CPrivatePart::setExtField13), "tretton", 0},
    {14, 232, n(&CPrivatePart::getExtField14, &CPrivatePart::setExtField14), nullptr, 14},
    {15, 242, n(&CPrivatePart::getExtField15, &CPrivatePart::setExtField15), nullptr, -15},
    {16, 272, t(&CPrivatePart::getExtField16, &CPrivatePart::setExtField16), "sexton", 0},
    {17, 282, n(&CPrivatePart::getSRULamnad, &CPrivatePart::setSRULamnad), nullptr, 1},
    {18, 292, t(&CPrivatePart::getDatumPaborjad, &CPrivatePart::setDatumPaborjad), "20070101", 0},
    {19, 302, t(&CPrivatePart::getDatumFardig, &CPrivatePart::setDatumFardig), "20070102", 0},
    {20, 312, t(&CPrivatePart::getDatumHosKlient, &CPrivatePart::setDatumHosKlient), "20070103", 0},
    {21, 322, t(&CPrivatePart::getDatumUnderskriven, &CPrivatePart::setDatumUnderskriven), "20070104", 0},
    {22, 332, t(&CPrivatePart::getDatumLamnadTillSKV, &CPrivatePart::setDatumLamnadTillSKV), "20070105", 0},
    {23, 342, t(&CPrivatePart::getDatumSRULamnad, &CPrivatePart::setDatumSRULamnad), "20070106", 0},
    {24, 352, t(&CPrivatePart::getDatumEjPaborjad, &CPrivatePart::setDatumEjPaborjad), "20070107", 0},
    {25, 362, n(&CPrivatePart::getBegravningsavgift, &CPrivatePart::setBegravningsavgift), nullptr, 0.22},
    {26, 372, n(&CPrivatePart::getExportViaSRU, &CPrivatePart::setExportViaSRU), nullptr, 1},
    {27, 402, t(&CPrivatePart::getExtField27, &CPrivatePart::setExtField27), "tjugosju", 0},
    {28, 412, n(&CPrivatePart::getEgenBilagenumrering, &CPrivatePart::setEgenBilagenumrering), nullptr, 1},
    {29, 442, t(&CPrivatePart::getCO, &CPrivatePart::setCO), "c/o Lind", 0},
};

void setSample(CPrivatePart& p, const Accessor& a)
{
    // get_if gives nullptr for a number field, which sends it to the other branch, where
    // std::get<1> is then certain to match.
    if (const auto* ts = std::get_if<0>(&a.access))
        (p.*(ts->second))(a.text);
    else
        (p.*(std::get<1>(a.access).second))(a.number);
}

// True when the field reads its sample value (present) or the empty text / 0 (absent).
void expectField(const CPrivatePart& p, const Accessor& a, bool present)
{
    if (const auto* ts = std::get_if<0>(&a.access))
        EXPECT_EQ((p.*(ts->first))(), present ? RWCString(a.text) : RWCString()) << "field " << a.field;
    else
        EXPECT_EQ((p.*(std::get<1>(a.access).first))(), present ? a.number : 0.0) << "field " << a.field;
}

CPrivatePart partWithRecord(const RWCString& record)
{
    CPrivatePart p;
    p.setExtensionRecord(record);
    return p;
}

} // namespace

TEST(ExtensionRecord, EveryAccessorOnEveryAcceptedLength)
{
    CPrivatePart full;
    for (const Accessor& a : accessors)
        setSample(full, a);
    const RWCString record = full.getExtensionRecord();
    // 442 is the end of the last field, and the full record must come out at exactly that length
    // before it is cut below.
    ASSERT_EQ(record.length(), 442u);

    // The lengths up to 442 coincide with the end of a field, so none is cut in the middle. 500
    // checks that characters after the last field are ignored.
    for (std::size_t length : {50, 80, 122, 142, 172, 242, 272, 342, 352, 362, 372, 402, 412, 442, 500}) {
        SCOPED_TRACE(length);
        RWCString r = length <= 442 ? record(0, length) : record + RWCString(length - 442, 'x');
        const CPrivatePart p = partWithRecord(r);
        // A field is readable when it ends within the record: at length 80 the first seven can be
        // read and field 8, which ends at 92, reads as empty.
        for (const Accessor& a : accessors)
            expectField(p, a, a.end <= length);
    }
}

TEST(ExtensionRecord, SettersWriteTheCurrentLayoutAndKeepTheOtherFields)
{
    CPrivatePart full;
    for (const Accessor& a : accessors)
        setSample(full, a);
    // On an older record each setter keeps the fields it could read and leaves the new ones blank.
    for (const Accessor& a : accessors) {
        SCOPED_TRACE(a.field);
        // 342 characters hold fields 1 to 23. Setting one field must widen the record to 442 while
        // the others keep their values, and fields 24 to 29 must stay blank unless set here.
        CPrivatePart p = partWithRecord(full.getExtensionRecord()(0, 342));
        setSample(p, a);
        EXPECT_EQ(p.getExtensionRecord().length(), 442u);
        for (const Accessor& b : accessors)
            expectField(p, b, b.end <= 342 || b.field == a.field);
    }

    // The burial fee on a 342-character record.
    CPrivatePart p = partWithRecord(full.getExtensionRecord()(0, 342));
    p.setBegravningsavgift(0.5);
    EXPECT_EQ(p.getExtensionRecord()(0, 342), full.getExtensionRecord()(0, 342));
    // Field 25 covers 352 to 361, so after the first 342 characters come 10 blanks for field 24,
    // the fee right-aligned in 10, and 80 blanks for the remaining fields: 100 in all.
    EXPECT_EQ(p.getExtensionRecord()(342), RWCString(10, ' ') + "       0.5" + RWCString(80, ' '));

    // A 500-character record becomes 442 characters.
    CPrivatePart longer = partWithRecord(full.getExtensionRecord() + RWCString(58, 'x'));
    longer.setStatus(1);
    EXPECT_EQ(longer.getExtensionRecord().length(), 442u);
}

TEST(ExtensionRecord, FieldEncodings)
{
    // The setters are lambdas without captures, so they convert to plain function pointers.
    // position is the zero-based start of the field in the record.
    struct Case {
        const char* what;
        void (*set)(CPrivatePart&);
        std::size_t position;
        const char* stored;
    };
    // Fields treat 0 in two ways: the church fee and filing by SRU are left blank, while SRU
    // submitted writes "0". Whole-number fields drop the decimals towards zero, so 32.9 gives 32
    // and -2.7 gives -2, and 1e12 is held at the largest 32-bit value.
    const Case cases[] = {
        {"status 32.9", [](CPrivatePart& p) { p.setStatus(32.9); }, 30, "        32"},
        {"status -2.7", [](CPrivatePart& p) { p.setStatus(-2.7); }, 30, "        -2"},
        {"church fee 0", [](CPrivatePart& p) { p.setKyrkoavgift(0); }, 40, "          "},
        {"church fee 1.25", [](CPrivatePart& p) { p.setKyrkoavgift(1.25); }, 40, "      1.25"},
        {"church fee 0.0000001", [](CPrivatePart& p) { p.setKyrkoavgift(0.0000001); }, 40, "         0"},
        {"SRU submitted 0", [](CPrivatePart& p) { p.setSRULamnad(0); }, 272, "         0"},
        {"filed by SRU 0", [](CPrivatePart& p) { p.setLamnasViaSRU(0); }, 70, "          "},
        {"export flag 1", [](CPrivatePart& p) { p.setExportViaSRU(1); }, 362, "         1"},
        {"field 14 whole", [](CPrivatePart& p) { p.setExtField14(7.9); }, 222, "         7"},
        {"status beyond 32 bits", [](CPrivatePart& p) { p.setStatus(1e12); }, 30, "2147483647"},
        // Longer values are cut to the field's width (the country has 30 characters).
        {"long country", [](CPrivatePart& p) { p.setLand("Förenade Arabemiraten och lite till"); }, 142,
         "Förenade Arabemiraten och lite"},
        {"leading blanks dropped before cutting", [](CPrivatePart& p) { p.setAnstand(0); p.setDatumFardig("   123456789AB"); },
         292, "123456789A"},
    };
    for (const Case& c : cases) {
        // A new part for each case keeps an earlier setter from affecting the record being
        // compared.
        CPrivatePart p;
        c.set(p);
        const RWCString record = p.getExtensionRecord();
        ASSERT_EQ(record.length(), 442u) << c.what;
        // The width is taken from the expected text, so a stored value has to list the field's
        // padding blanks as well.
        const std::size_t width = std::string_view(c.stored).size();
        EXPECT_EQ(record(c.position, width), c.stored) << c.what;
        EXPECT_EQ(record(0, 20), RWCString(20, ' ')) << c.what; // no field spilled into the first two
    }

    CPrivatePart p;
    p.setKyrkoavgift(0);
    EXPECT_EQ(p.getKyrkoavgift(), 0.0);
    // Values are right-aligned, so leading blanks look the same as padding and are lost when read;
    // the trailing blank stays.
    p.setCO("  c/o Berg ");
    EXPECT_EQ(p.getCO(), "c/o Berg ");
    p.setLand("");
    EXPECT_EQ(p.getLand(), "");
}

TEST(ExtensionRecord, OlderAndOddRecords)
{
    // 50 characters: five fields right-aligned in ten characters each.
    const RWCString fifty = "        20        21         1        32      31.5";
    const CPrivatePart fiftyPart = partWithRecord(fifty);
    EXPECT_EQ(fiftyPart.getDatumAnstandEnligtPlan(), "20");
    EXPECT_EQ(fiftyPart.getDatumAnstandIndividuellt(), "21");
    EXPECT_EQ(fiftyPart.getAnstand(), 1.0);
    EXPECT_EQ(fiftyPart.getStatus(), 32.0);
    EXPECT_EQ(fiftyPart.getKyrkoavgift(), 31.5);
    EXPECT_EQ(fiftyPart.getRakenskapsar(), "");
    EXPECT_EQ(fiftyPart.getDatumPaborjad(), "");
    EXPECT_EQ(fiftyPart.getDatumEjPaborjad(), "");

    // A length that no version wrote keeps the fields that lie wholly inside it, and a setter on it
    // keeps them too.
    CPrivatePart odd = partWithRecord(fifty + "7");
    EXPECT_EQ(odd.getStatus(), 32.0);
    EXPECT_EQ(odd.getKyrkoavgift(), 31.5);
    odd.setLand("Norge");
    EXPECT_EQ(odd.getExtensionRecord()(0, 50), fifty);
    EXPECT_EQ(odd.getLand(), "Norge");
    EXPECT_EQ(odd.getRakenskapsar(), "");

    // An empty record reads as blank fields: status 0.
    CPrivatePart empty = partWithRecord("");
    EXPECT_EQ(empty.getStatus(), 0.0);
    EXPECT_EQ(empty.getCO(), "");
    empty.setLand("Danmark");
    // The country field covers 142 to 171. "Danmark" has 7 characters, so 23 blanks go before it,
    // and 270 follow to reach 442.
    const RWCString landOnly = RWCString(142, ' ') + RWCString(23, ' ') + "Danmark" + RWCString(270, ' ');
    EXPECT_EQ(empty.getExtensionRecord(), landOnly);

    // Numbers read their leading number; text that is not a number reads 0.
    const CPrivatePart numbers = partWithRecord(RWCString(20, ' ') + "    12abc " + "   x      " + "  1 . 5e1 ");
    EXPECT_EQ(numbers.getAnstand(), 12.0);
    EXPECT_EQ(numbers.getStatus(), 0.0);
    EXPECT_EQ(numbers.getKyrkoavgift(), 15.0);

    std::array<RWCString, CPrivatePart::extensionFieldCount> unpacked;
    fiftyPart.unpackExtension(unpacked);
    // The array is indexed from 0, so field 4, the status, is at index 3. Field 6 at index 5 lies
    // beyond the 50 characters and comes out empty.
    EXPECT_EQ(unpacked[3], "32");
    EXPECT_EQ(unpacked[5], "");
}
