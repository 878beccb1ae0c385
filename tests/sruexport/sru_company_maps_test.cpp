// A company's return (INK2 with R2) on the program's own pages, exported through the program's own
// maps: every coded amount of the pages reaches its block, page 4 goes as the "BAS-2007" block, and
// no field the export reads is missing from the pages.

#include "exchange/SruParser.h"
#include "sruexport/SruEngine.h"
#include "forms/model/VtForm.h"
#include "tests/sruexport/SruTestSupport.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace srutest;

namespace {

struct MapPair {
    int code;
    int field;
    bool text;
};

// The pairs of a map source of data/maps/export.
std::vector<MapPair> exportPairs(const char* name)
{
    std::ifstream in(std::filesystem::path(VT_SOURCE_DIR) / "data/maps/export" / name);
    std::vector<MapPair> out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        MapPair p{};
        std::string marker;
        if (words >> p.code >> p.field) {
            p.text = static_cast<bool>(words >> marker) && marker == "text";
            out.push_back(p);
        }
    }
    return out;
}

class CompanyMaps : public SruTest {
protected:
    CompanyMaps()
    {
        namespace fs = std::filesystem;
        for (const char* f : {"135000.ctl", "135005.ctl", "135010.ctl", "135015.ctl", "136000.ctl", "136005.ctl",
                              "2.exp", "R2.exp", "2K.sru", "R2K.sru", "BASK.sru"})
            fs::copy_file(fs::path(VT_BIN_DIR) / f, program() / f, fs::copy_options::overwrite_existing);
        part.setPersonalNo("556000-1234");
        part.setNamn("Exempelbolaget AB");
        list.addForm(135, 1, 1, 0, 1, 0);
        list.addForm(136, 1, 2, 1, 1, 0);
    }
    const std::filesystem::path& program() const { return program_; }
    void set(int fieldId, double value) { CVtForm(&list, fieldId / 1000, 1).setFieldValue(fieldId, value, 1); }
    void setText(int fieldId, const char* text)
    {
        CVtForm(&list, fieldId / 1000, 1).setFieldText(fieldId, text, 1);
    }
    std::string exportReturn()
    {
        const RWCString target = folder("ut");
        CSruEngine engine(target, "c:\\deklarationer\\bolaget.dk7", &part, &list, 0);
        EXPECT_EQ(engine.isReady(), 1);
        EXPECT_EQ(engine.writeForms(0), 1);
        exported_ = target + "\\bolaget.dk7";
        return bytes(exported_);
    }
    // The exported file read back through the SRU import's maps: field id to value, instance 1.
    std::map<int, double> readBack()
    {
        CSieImport target;
        CSruParser parser(&target, exported_, 1);
        EXPECT_TRUE(parser.isReady());
        EXPECT_EQ(parser.parse(), 1);
        std::map<int, double> out;
        target.forEachItem([&](int id, int instance, double v, const RWCString&) {
            if (instance == 1)
                out[id] = v;
        });
        return out;
    }
    // The block of the form identifier, header to end.
    static std::string block(const std::string& file, const std::string& id)
    {
        const std::size_t start = file.find("#BLANKETT " + id + "\r\n");
        if (start == std::string::npos)
            return {};
        return file.substr(start, file.find("#BLANKETTSLUT", start) - start);
    }

    CPrivatePart part;
    CForm2Dlist list;
    RWCString exported_;
};

TEST_F(CompanyMaps, EveryCodedAmountOfInk2AndR2ReachesItsBlock)
{
    // Each pair's amount is its code, so a line shows which field it came from. Pairs of exclusive
    // fields (profit and loss, additions and deductions) drop each other when both are filled, as the
    // export's conditions say; they are left out here.
    const std::set<int> exclusive = {73, 79, 605, 606, 777, 778, 596, 599};
    std::vector<int> ink2Codes, basCodes, r2Codes;
    for (const MapPair& p : exportPairs("2.map"))
        if (!p.text && !exclusive.count(p.code)) {
            set(p.field, p.code);
            (p.code >= 1110 && p.code <= 1160 ? basCodes : ink2Codes).push_back(p.code);
        }
    for (const MapPair& p : exportPairs("R2.map"))
        if (!p.text && !exclusive.count(p.code)) {
            set(p.field, p.code);
            r2Codes.push_back(p.code);
        }
    setText(135015003, "2007-03-31");
    setText(135015025, "556111-2222");
    setText(135015026, "Dotterbolaget AB"); // the row's name carries no code
    setText(135015028, "2006-12-31");
    set(136005068, 120000);

    const std::string out = exportReturn();
    const std::string ink2 = block(out, "INK2S-2007"), bas = block(out, "BAS-2007"), r2 = block(out, "INK2R-2007");
    for (int code : ink2Codes)
        EXPECT_NE(ink2.find("#UPPGIFT " + std::to_string(code) + " " + std::to_string(code) + "\r\n"),
                  std::string::npos) << code;
    for (int code : r2Codes)
        EXPECT_NE(r2.find("#UPPGIFT " + std::to_string(code) + " " + std::to_string(code) + "\r\n"),
                  std::string::npos) << code;
    for (int code : basCodes)
        EXPECT_NE(bas.find("#UPPGIFT " + std::to_string(code) + " " + std::to_string(code) + "\r\n"),
                  std::string::npos) << code;
    EXPECT_GE(r2Codes.size(), 60u);
    EXPECT_NE(r2.find("#UPPGIFT 599 120000\r\n"), std::string::npos);
    EXPECT_NE(bas.find("#UPPGIFT 1112 20070331\r\n"), std::string::npos);
    EXPECT_NE(bas.find("#UPPGIFT 1127 165561112222\r\n"), std::string::npos);
    EXPECT_NE(bas.find("#UPPGIFT 1129 20061231\r\n"), std::string::npos);
    EXPECT_EQ(bas.find("Dotterbolaget"), std::string::npos);
    for (int code : basCodes)
        EXPECT_EQ(ink2.find("#UPPGIFT " + std::to_string(code) + " "), std::string::npos) << "INK2S: " << code;
    // Every field the export reads exists on the pages: no field-API box.
    for (const std::string& b : boxes())
        EXPECT_EQ(b.find("anropas"), std::string::npos) << b;

    // Last year's file comes back into the same fields through the SRU import's maps.
    const std::map<int, double> back = readBack();
    for (const char* map : {"2.map", "R2.map"})
        for (const MapPair& p : exportPairs(map))
            if (!p.text && !exclusive.count(p.code)) {
                EXPECT_EQ(back.count(p.field) ? back.at(p.field) : -1, p.code) << map << " " << p.code;
            }
    EXPECT_EQ(back.count(136005068) ? back.at(136005068) : -1, 120000);
}

TEST_F(CompanyMaps, AnEmptyPageFourIsReadWholeAndGivesNoBlock)
{
    set(136000027, 1000);
    const std::string out = exportReturn();
    EXPECT_NE(out.find("#UPPGIFT 200 1000\r\n"), std::string::npos);
    EXPECT_EQ(out.find("BAS-2007"), std::string::npos);
    for (const std::string& b : boxes())
        EXPECT_EQ(b.find("anropas"), std::string::npos) << b;
}

TEST_F(CompanyMaps, TheReserveLinesOfANamedYearGoUnderTheirFundCodes)
{
    // The funds of the 2004 and 2005 taxation carry the codes 344 and 345; the line of 2003 and
    // earlier (several codes) and those of 2006 and 2007 (no code) write none.
    const int lines[] = {136000055, 136000056, 136000080, 136000081, 136000082};
    for (int i = 0; i < 5; ++i)
        set(lines[i], 1000 * (i + 1));
    const std::string r2 = block(exportReturn(), "INK2R-2007");
    EXPECT_NE(r2.find("#UPPGIFT 344 2000\r\n"), std::string::npos);
    EXPECT_NE(r2.find("#UPPGIFT 345 3000\r\n"), std::string::npos);
    for (int code = 340; code <= 349; ++code) {
        if (code == 344 || code == 345)
            continue;
        EXPECT_EQ(r2.find("#UPPGIFT " + std::to_string(code) + " "), std::string::npos) << code;
    }

    const std::map<int, double> back = readBack();
    EXPECT_EQ(back.count(136000056) ? back.at(136000056) : -1, 2000);
    EXPECT_EQ(back.count(136000080) ? back.at(136000080) : -1, 3000);
    EXPECT_EQ(back.count(136000055) + back.count(136000081) + back.count(136000082), 0u);
}

} // namespace
