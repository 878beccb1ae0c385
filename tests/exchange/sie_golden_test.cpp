// Everything the readers take out of the real SIE and SRU files of the shared test data (tokens,
// header, accounts, balances, budgets, vouchers, SRU codes, error boxes), as a digest per file, so
// that a change to the input layer or the lexer that alters any read value shows. With
// VT_READER_DUMP_DIR=<folder> the full dumps are written there, for comparing by eye or with diff.

#include "exchange/SieParser.h"
#include "exchange/SruParser.h"
#include "tests/exchange/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using exchange::testing::present;
using exchange::testing::ReaderTest;

namespace {

// Reads each file of the two shared folders, writes what the readers give back as one text, hashes
// that text and compares the hash with the recorded one. A SIE file passes through the lexer
// alone, then the account reader, the value reader and the account reader in its header mode. An
// SRU file passes through the lexer with word conversion off, then the SRU reader. Message boxes
// raised by a step are written right after it and their record emptied, so the next step starts
// with none. Labels and line order are hashed too, so rewording a dump line moves the digests.
const std::string kDataDir = std::string(VT_TESTDATA_DIR) + "/";

// Seventeen significant digits give different doubles different texts, so a change in the last bit
// of an amount moves the digest. The price is that 0.1 is written as 0.10000000000000001.
std::string num(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// The quotes make an empty text and blanks at either end visible in a dump. Quotes inside the text
// are not escaped, since a dump is compared and not read back.
std::string txt(std::string_view t) { return "\"" + std::string(t) + "\""; }
std::string txt(const RWCString& t) { return txt(t.view()); }

// The SRU reader's lexer setting: words are not converted.
class RawLexer : public CSieLexicalAnalysator {
public:
    // The member is set after the base constructor has run and before a caller can ask for a
    // token, so the tokens in the dump are read with this setting.
    explicit RawLexer(const RWCString& path) : CSieLexicalAnalysator(path) { wordConversion_ = 0; }
};

void dumpTokens(CSieLexicalAnalysator& lex, std::string& out)
{
    for (int t = lex.nextToken();; t = lex.nextToken()) {
        out += std::to_string(t) + " " + std::to_string(lex.getLineNumber());
        // A number is dumped by value, not by its digits, so "1.0" and "1.00" look alike here.
        if (t == SieTok::NUMBER)
            out += " " + num(lex.getNumberValue());
        else
            out += " " + txt(lex.getTokenText());
        out += "\n";
        // The test comes after the writing, so the end token and the line number at the end of the
        // file are part of the dump.
        if (t == SieTok::END)
            break;
    }
}

void dumpHeader(const CSieImport& t, std::string& out)
{
    out += "name " + txt(t.getName()) + " org " + txt(t.getOrgNumber()) + " street " + txt(t.getStreetAddress()) +
           " postal " + txt(t.getPostalCode()) + " town " + txt(t.getTown()) + " phone " + txt(t.getTelephone()) +
           " year " + txt(t.getCurrentYear()) + " previous " + txt(t.getPreviousYear()) + "\n";
}

class ReaderGolden : public ReaderTest {
protected:
    void boxes(std::string& out)
    {
        for (const std::string& m : messages())
            out += "box " + m + "\n";
        // Without this the boxes of one step would be written again under the next, as messages()
        // would still hold them.
        answers_.clearRecords();
    }

    // The same path is read afresh by each step, in a block of its own, so a reader and its target
    // are gone before the next one starts. Clearing the records first keeps boxes from the
    // previous file out of this dump.
    std::string dumpSie(const std::string& path)
    {
        const RWCString p(path.c_str());
        std::string out;
        answers_.clearRecords();
        {
            CSieLexicalAnalysator lex(p);
            dumpTokens(lex, out);
            boxes(out);
        }
        {
            CSieKontoImport k;
            CSieKontoParser parser(&k, p, 1);
            // The result goes into the text instead of being asserted, so a file that the reader
            // rejects still has a digest, made of what was stored before the error and the boxes
            // shown.
            out += "konto " + std::to_string(parser.parse()) + "\n";
            boxes(out);
            dumpHeader(k, out);
            for (const CKonto& a : k.getAccounts())
                out += "account " + std::to_string(a.account) + " " + txt(a.name) + " " + num(a.openingBalance) + " " +
                       num(a.closingBalance) + " " + std::to_string(a.sruCode1) + " " + std::to_string(a.sruCode2) + "\n";
            for (const CBudget& b : k.getBudgets())
                out += "budget " + std::to_string(b.account) + " " + num(b.amount) + " " + std::to_string(b.year) + " " +
                       std::to_string(b.month) + "\n";
            // Vouchers are written in the order the store gives them, with their lines below, so a
            // line that ends up under another voucher shows as a change.
            for (const CVer v : k.getVouchers()) {
                out += "voucher " + txt(v.series) + " " + std::to_string(v.number) + " " + std::to_string(v.date) + " " +
                       txt(v.text) + " " + std::to_string(v.registrationDate) + "\n";
                for (const CTrans tr : v.transactions)
                    out += "  trans " + std::to_string(tr.account) + " " + num(tr.amount) + " " + txt(tr.text) + "\n";
            }
        }
        {
            CSieImport s;
            CSieParser parser(&s, p, 1);
            out += "sie " + std::to_string(parser.parse()) + "\n";
            boxes(out);
            dumpHeader(s, out);
            // No field map is loaded here, so these are the plain account, code and amount rows,
            // before any mapping to fields or rounding.
            for (const CSruItem& i : s.getSruList())
                out += "sru " + std::to_string(i.account) + " " + std::to_string(i.code) + " " + num(i.amount) + "\n";
        }
        {
            CSieKontoImport h;
            CSieKontoParser parser(&h, p, 0);
            out += "header " + std::to_string(parser.parse()) + " " + std::to_string(parser.getCurrentToken()) + " " +
                   std::to_string(parser.getLineNumber()) + "\n";
            boxes(out);
            dumpHeader(h, out);
        }
        return out;
    }

    std::string dumpSru(const std::string& path)
    {
        const RWCString p(path.c_str());
        std::string out;
        answers_.clearRecords();
        RawLexer lex(p);
        dumpTokens(lex, out);
        boxes(out);
        CSieImport s;
        CSruParser parser(&s, p, 1);
        // In an SRU dump a line starting with "sru" holds the parser's result; in a SIE dump it
        // holds an account with its code and amount.
        out += "sru " + std::to_string(parser.parse()) + "\n";
        boxes(out);
        dumpHeader(s, out);
        // Empty slots are skipped and the slot number is not written, so the digest depends on the
        // order of the codes and their block counts, not on where gaps lie.
        for (int slot = 0; slot < CSieImport::kFormSlots; ++slot)
            if (!s.getFormCode(slot).isNull())
                out += "form " + txt(s.getFormCode(slot)) + " " + std::to_string(s.getFormCount(slot)) + "\n";
        return out;
    }
};

// 64-bit FNV-1a: xor first, then multiply, with unsigned overflow wrapping as the hash requires.
// Reading the bytes as unsigned char matters for letters above 127, which would otherwise be
// sign-extended where char is signed and give another digest.
std::uint64_t fnv1a(const std::string& s)
{
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Digests of the dumps as the readers gave them when this table was made. A file whose digest moves
// reads differently: compare its dump with one written by the version before the change.
const std::map<std::string, std::uint64_t> kDigests = {
    {"sie/alipsa_VismaCompact_44_sie4.se", 0x4dc47e555933c4dbull},
    {"sie/alipsa_e-conomic_9.se", 0x3d53a3bc4d24c16bull},
    {"sie/jsisie_Avendo510_sie4.SE", 0xe2968c4ddb946fedull},
    {"sie/jsisie_Avendo_transaktioner_ovnbolag-bad-balance.se", 0x6898569ea81443eeull},
    {"sie/jsisie_Avendo_transaktioner_ovnbolag.se", 0x260cfa3da329659aull},
    {"sie/jsisie_BL0001_typ1.SE", 0xe0ebda9ca77b08e6ull},
    {"sie/jsisie_BL0001_typ2.SE", 0x02a84be1702fc2dcull},
    {"sie/jsisie_BL0001_typ3.SE", 0xac7459c1ef214df4ull},
    {"sie/jsisie_BL0001_typ4.SE", 0xe017a2754b216e32ull},
    {"sie/jsisie_BL0001_typ4I.SI", 0xb5603cee6f4ecd50ull},
    {"sie/jsisie_Briljant_Test3.SE", 0x2475ac592250c32eull},
    {"sie/jsisie_Briljant_Test4.SE", 0x3b555104774f3a75ull},
    {"sie/jsisie_Edison_typ4si.si", 0x2753a00a4e9802aaull},
    {"sie/jsisie_Fortnox_Sie4.si", 0xb21de0023e626f29ull},
    {"sie/jsisie_KontekLon_Lonekorning.SI", 0x5dbc74977f07f3f4ull},
    {"sie/jsisie_MAMUT_SIE4_EXPORT.SE", 0x3580952104d3b267ull},
    {"sie/jsisie_Magenta_SIE4E.se", 0x760ae5f1be535e6aull},
    {"sie/jsisie_Norstedts_Bokslut_SIE1.se", 0xb601101932fb0d95ull},
    {"sie/jsisie_Norstedts_Bokslut_SIE4E.se", 0x6100e373bd9aa6eaull},
    {"sie/jsisie_Norstedts_Revision_SIE1.SE", 0xf0fb677e70e068ceull},  // \" and \\ read as escapes
    {"sie/jsisie_SIE4_Exempelfil_med_underdim_UTF8.SE", 0x6168f08ff7ad1705ull},
    {"sie/jsisie_SmallOffice_Sie1+2.se", 0xa01f7a6b79e52aa3ull},
    {"sie/jsisie_SoftOneXE_SIE2.SE", 0xf46920ab30054167ull},
    {"sie/jsisie_Specter_SIE_exempelfil.se", 0x408a047db030b98eull},
    {"sie/jsisie_Visma_Bokforing_Sie1.SE", 0x2bbf2740075dff6aull},  // \" and \\ read as escapes
    {"sie/sie4j_BL2021_Arousells_Visning_AB_UTF8.SE", 0xd037ca67e3c107bdull},
    {"sie/sie4j_BLBLOV_SIE4_ISO_8859_15.SE", 0x5b32614858d87b93ull},
    {"sie/sie4j_Quotes_test.si", 0xf5bd5c7084e0b7cbull},  // \" and \\ read as escapes
    {"sie/sie4j_SIE_with_missing_program_version.se", 0x40103f6be812ec8dull},
    {"sru/aidium_INK2R_INK2S-2013P1_BLANKETTER.SRU", 0x3829d4422d42d870ull},
    {"sru/cratchit_template_BLANKETTER.SRU", 0x3393f11c0632314dull}, // N7 blocks under their code
    {"sru/cratchit_template_INFO.SRU", 0xa2770585247073f6ull},
    {"sru/skv269u21_INK4DU-2013P1_BLANKETTER.SRU", 0x7a9aa3f79fb971beull}, // the partnership's identity
    {"sru/skv269u21_N7-2013P1_BLANKETTER.SRU", 0x6b5092e9cce7fa7bull}, // N7 blocks under their code
    {"sru/skv269u21_N7-2013P1_INFO.SRU", 0x10c2df34022064ccull},
    {"sru/skvfilexempel_K10-2013_oldformat_BLANKETTER.SRU", 0xf9b6c03e1b430237ull},
    {"sru/skvfilexempel_K10-2013_oldformat_INFO.SRU", 0xa2b9bef8f0423451ull},
};

TEST_F(ReaderGolden, SharedFilesReadExactlyAsRecorded)
{
    const char* dumpDir = std::getenv("VT_READER_DUMP_DIR");
    for (const auto& [name, digest] : kDigests)
        EXPECT_TRUE(present(kDataDir + name));
    std::size_t seen = 0;
    for (const char* folder : {"sie", "sru"}) {
        // Directory order is unspecified, so the files are sorted by key. The key is built with
        // "/" on each platform, in the form used by the digest table.
        std::map<std::string, std::filesystem::path> files;
        // In "sie" any regular file but a .md one is taken, so .se, .SE and .si all count. In
        // "sru" the extension must be .SRU in capitals. A missing folder throws, which fails the
        // test.
        for (const auto& e : std::filesystem::directory_iterator(kDataDir + folder))
            if (e.is_regular_file() && (std::string(folder) == "sie" ? e.path().extension() != ".md" : e.path().extension() == ".SRU"))
                files[std::string(folder) + "/" + e.path().filename().string()] = e.path();
        for (const auto& [name, path] : files) {
            SCOPED_TRACE(name);
            const std::string dump = std::string(folder) == "sie" ? dumpSie(path.string()) : dumpSru(path.string());
            if (dumpDir) {
                std::filesystem::path out = std::filesystem::path(dumpDir) / (name + ".dump");
                std::filesystem::create_directories(out.parent_path());
                // Binary mode keeps line ends untranslated, so the file holds the same bytes that
                // are hashed.
                std::ofstream(out, std::ios::binary) << dump;
                // Printed in the form of a table row, ready to paste. It comes before the lookup,
                // so a new file without a digest gets its row too.
                std::printf("    {\"%s\", 0x%016llxull},\n", name.c_str(), static_cast<unsigned long long>(fnv1a(dump)));
            }
            auto it = kDigests.find(name);
            if (it == kDigests.end()) {
                ADD_FAILURE() << "no digest recorded";
                continue;
            }
            EXPECT_EQ(fnv1a(dump), it->second);
            // Counts files that have a digest, whether or not it matched.
            ++seen;
        }
    }
    // Keys are unique, so a lower count means that a recorded file was not met in the walk, for
    // example because it was removed or its extension is filtered out.
    EXPECT_EQ(seen, kDigests.size());
}

} // namespace
