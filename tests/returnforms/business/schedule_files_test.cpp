// A sole trader's and a partnership's returns against the program's own pages and field maps: real
// SIE files into the account schedule RN2, and SRU files written by the export and read back by the
// SRU import.

#include "BusinessFixture.h"

#include "document/PrivatePart.h"
#include "exchange/SieImport.h"
#include "exchange/SieParser.h"
#include "exchange/SruParser.h"
#include "sruexport/SruEngine.h"
#include "kit/tools/CodePage.h"
#include "kit/ui/testing/ScriptedAnswerer.h"
#include "kit/win/Paths.h"
#include "returnforms/appendices/BN1.h"
#include "returnforms/business/N1.h"
#include "returnforms/business/RN2.h"
#include "returnforms/main/INK4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using biztest::BusinessReturn;

// One pair of an export map's source: the code, the field and whether the code carries a text.
struct MapPair {
    int code, fieldId;
    bool text;
};

std::vector<MapPair> exportPairs(const std::string& name)
{
    std::ifstream in(fs::path(VT_SOURCE_DIR) / "data/maps/export" / (name + ".map"));
    std::vector<MapPair> out;
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string code, field, text;
        if (words >> code >> field) {
            words >> text;
            out.push_back({std::stoi(code), std::abs(std::stoi(field)), text == "text"});
        }
    }
    return out;
}

class ScheduleFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program's field maps and the pages of the forms these returns use.
        for (const fs::directory_entry& e : fs::directory_iterator(VT_BIN_DIR)) {
            const std::string ext = e.path().extension().string();
            if (ext == ".exp" || ext == ".sru")
                fs::copy_file(e.path(), r.programFolder() / e.path().filename(),
                              fs::copy_options::overwrite_existing);
        }
        r.copyProgramPages({150000, 150005, 156000, 156005, 140000, 140005, 140010, 140015, 141000, 141005,
                            138000, 138005, 645000, 645005});
        r.mainWindow.activeFormWindow = &window;
        answers.answerUnscriptedBoxes(kit::mb::IdOk);
    }

    // The values of an SIE file as the import hands them to a form of two pages: each stored through
    // its page and its change sent.
    void importInto(const RWCString& file, const char* map, CVtForm& page1, CVtForm& page2)
    {
        CSieImport values;
        CSieParser parser(&values, file, 1);
        ASSERT_EQ(parser.parse(), 1);
        ASSERT_TRUE(values.readSruFieldMap(map));
        ASSERT_TRUE(values.buildDataList());
        values.forEachValue([&](int fieldId, int, double value) {
            BusinessReturn::type(fieldId / 1000 == page1.getPageId() ? page1 : page2, fieldId, value);
        });
    }
    void importIntoRn2(const RWCString& file, int instance)
    {
        CRN2_1 page1(&r.list(), 156000, instance);
        CRN2_2 page2(&r.list(), 156005, instance);
        importInto(file, "RN2", page1, page2);
    }

    // The forms file the export writes for the return; its text.
    std::string exportReturn(CPrivatePart& taxpayer)
    {
        const fs::path folder = r.env().home() / "ut";
        fs::create_directories(folder);
        {
            CSruEngine engine(kit::pathText(folder), "/home/anna/deklarationer/anna.dk7", &taxpayer, &r.list(), 0);
            EXPECT_EQ(engine.isReady(), 1);
            EXPECT_EQ(engine.writeForms(0), 1);
        }
        // Every mapped field is on its page: the writer reports none missing.
        for (const auto& q : answers.questions())
            EXPECT_EQ(kit::toUtf8(q.text).find("anropas"), std::string::npos) << kit::toUtf8(q.text);
        std::ifstream in(folder / "anna.dk7", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // The "#UPPGIFT" lines of the block of a form identifier, in file order.
    static std::vector<std::string> block(const std::string& file, const std::string& id)
    {
        std::vector<std::string> out;
        std::istringstream lines(file);
        bool inside = false;
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line == "#BLANKETT " + id)
                inside = true;
            else if (line == "#BLANKETTSLUT")
                inside = false;
            else if (inside && line.rfind("#UPPGIFT ", 0) == 0)
                out.push_back(line);
        }
        return out;
    }

    // Every amount and text of the instance whose field has a code in the form's export map is in the
    // block, and the block holds nothing else.
    void expectEveryCodedValue(const std::string& file, const std::string& id, const std::string& map, int form,
                               int instance)
    {
        SCOPED_TRACE(map);
        std::vector<std::string> expected;
        for (const MapPair& p : exportPairs(map)) {
            if (p.text) {
                const RWCString t = r.str(p.fieldId, instance);
                if (!t.isNull())
                    expected.push_back("#UPPGIFT " + std::to_string(p.code) + " " +
                                       kit::toUtf8(CSruEngine::formatTextValue(form, p.code, t)));
            } else if (const double v = r.get(p.fieldId, instance); v != 0) {
                expected.push_back("#UPPGIFT " + std::to_string(p.code) + " " +
                                   kit::toUtf8(CSruEngine::formatNumberValue(form, p.code, v)));
            }
        }
        const std::vector<std::string> written = block(file, id);
        EXPECT_EQ(written, expected);
        EXPECT_FALSE(expected.empty());
    }

    // The file read back through the SRU import: each value goes to the field it came from, and every
    // written code comes back to a field.
    void expectReadBack(const std::string& file, std::size_t codes)
    {
        const fs::path path = r.env().home() / "tillbaka.sru";
        std::ofstream(path, std::ios::binary) << file;
        CSieImport back;
        CSruParser parser(&back, kit::pathText(path), 1);
        ASSERT_TRUE(parser.isReady());
        ASSERT_EQ(parser.parse(), 1);
        std::size_t placed = 0;
        back.forEachItem([&](int fieldId, int instance, double value, const RWCString& text) {
            if (fieldId == 0)
                return;
            ++placed;
            if (text.isNull() || value != 0)
                EXPECT_EQ(value, std::floor(r.get(fieldId, instance) + 0.5)) << fieldId;
            else
                EXPECT_EQ(kit::toUtf8(text), kit::toUtf8(r.str(fieldId, instance))) << fieldId;
        });
        EXPECT_EQ(placed, codes);
    }

    BusinessReturn r;
    forms::testing::FakeFormWindow window;
    kit::testing::ScriptedAnswerer answers;
};

TEST_F(ScheduleFiles, SoleTradersSieFilesPlaceEveryAccountOnRn2)
{
    // Three-digit codes of the year (e-conomic), the later four-digit series (Briljant), and that series
    // mixed with the sole trader's own (NE: 7240, 7250, 7400, 7500) as a later program writes them.
    for (const char* name :
         {"alipsa_e-conomic_9.se", "jsisie_Briljant_Test3.SE", "sie4j_BL2021_Arousells_Visning_AB_UTF8.SE"}) {
        SCOPED_TRACE(name);
        const RWCString file((std::string(VT_TESTDATA_DIR) + "/sie/" + name).c_str());
        const int n = r.attach(form::RN2, 0);

        // Every account with a balance and an SRU code has a field of the schedule.
        CSieKontoImport accounts;
        CSieKontoParser reader(&accounts, file, 1);
        ASSERT_TRUE(reader.isReady());
        ASSERT_EQ(reader.parse(), 1);
        ASSERT_TRUE(accounts.readSruFieldMap("RN2"));
        double assets = 0, claims = 0, result = 0;
        std::vector<int> unplaced;
        accounts.forEachAccount([&](int fieldId, int account, const RWCString&, double closing, double, int sru, int) {
            if (closing == 0 || sru == 0)
                return;
            const int group = std::stoi(std::to_string(account).substr(0, 1)); // 143010 is a stock account
            if (fieldId == 0)
                unplaced.push_back(account);
            else if (group == 1)
                assets += closing;
            else if (group == 2)
                claims -= closing;
            else
                result -= closing;
        });
        EXPECT_TRUE(unplaced.empty()) << unplaced.front();

        importIntoRn2(file, n);
        // The totals are the file's closing balances, the result that of its income statement
        // (whole kronor per line).
        EXPECT_NEAR(r.get(rn2::RN2.p1(30), n), assets, 8);
        EXPECT_NEAR(r.get(rn2::RN2.p1(63), n), claims, 8);
        EXPECT_NEAR(r.get(rn2::RN2.p2(83), n) - r.get(rn2::RN2.p2(84), n), result, 20);
    }
    r.expectNoFieldApiErrors();
}

TEST_F(ScheduleFiles, SoleTradersSieFilesFillTheLinesOfBn1)
{
    // BN1 has lines for receivables, advances, payables and stock at the year's end and for the groups
    // of the income statement, but none for depreciation or financial income: every other account of
    // the income statement lands on a line, and each line holds the file's balances of its accounts
    // (whole kronor per account).
    struct SoleTrader {
        const char* file;
        std::vector<int> withoutLine; // depreciation and financial income
    };
    const SoleTrader files[] = {
        {"jsisie_Briljant_Test3.SE", {7910, 8092}},
        {"sie4j_BL2021_Arousells_Visning_AB_UTF8.SE", {8310, 8311}},
    };
    for (const SoleTrader& t : files) {
        SCOPED_TRACE(t.file);
        const RWCString file((std::string(VT_TESTDATA_DIR) + "/sie/" + t.file).c_str());
        const int n = r.attach(form::BN1, 0);

        CSieKontoImport accounts;
        CSieKontoParser reader(&accounts, file, 1);
        ASSERT_EQ(reader.parse(), 1);
        ASSERT_TRUE(accounts.readSruFieldMap("BN1"));
        std::map<int, double> lines;
        std::map<int, int> counts;
        std::vector<int> unplacedResults;
        accounts.forEachAccount([&](int fieldId, int account, const RWCString&, double closing, double, int sru, int) {
            if (closing == 0 || sru == 0)
                return;
            if (fieldId == 0) {
                if (account >= 3000)
                    unplacedResults.push_back(account);
                return;
            }
            lines[std::abs(fieldId)] += fieldId < 0 ? -closing : closing;
            ++counts[std::abs(fieldId)];
        });
        std::sort(unplacedResults.begin(), unplacedResults.end());
        EXPECT_EQ(unplacedResults, t.withoutLine);

        CBN1_1 page1(&r.list(), 645000, n);
        CBN1_2 page2(&r.list(), 645005, n);
        importInto(file, "BN1", page1, page2);
        for (const auto& [fieldId, amount] : lines)
            EXPECT_NEAR(r.get(fieldId, n), amount, counts[fieldId]) << fieldId;
        EXPECT_GT(r.get(bn1::field(form::BN1, true, 54), n), 0); // sales
        EXPECT_GT(r.get(bn1::field(form::BN1, true, 115), n), 0); // staff
    }
    r.expectNoFieldApiErrors();
}

TEST_F(ScheduleFiles, AnImportedRn2IsExportedWithEveryCodedAmountAndReadBack)
{
    const int n = r.attach(form::RN2, 1, 1);
    importIntoRn2(RWCString((std::string(VT_TESTDATA_DIR) + "/sie/alipsa_e-conomic_9.se").c_str()), n);
    CPrivatePart owner;
    owner.setPersonalNo("121212-1212");
    owner.setNamn("Lillakonsultbyrån");
    // Every line the file filled has a code, apart from the income statement's own subtotals.
    std::vector<int> coded;
    for (const MapPair& p : exportPairs("RN2"))
        coded.push_back(p.fieldId);
    const CFormInstance* schedule = r.list().findForm(form::RN2, n);
    for (int pageId : {156000, 156005})
        for (int no = 1; no < 900; ++no) {
            const CFieldValue* v = schedule->findPage(pageId)->findField(no);
            const bool subtotal = pageId == 156005 && (no == 56 || no == 60 || no == 65 || no == 69 || no == 76);
            if (v && v->isNumeric() && v->number != 0 && !subtotal) {
                EXPECT_NE(std::find(coded.begin(), coded.end(), pageId * 1000 + no), coded.end()) << pageId << " " << no;
            }
        }

    const std::string file = exportReturn(owner);
    expectEveryCodedValue(file, "N2R-2007", "RN2", 156, n);
    EXPECT_GT(block(file, "N2R-2007").size(), 20u);
    expectReadBack(file, block(file, "N2R-2007").size());
    r.expectNoFieldApiErrors();
}

TEST_F(ScheduleFiles, SoleTradersN1IsExportedWithEveryCodedAmountAndReadBack)
{
    const int n = r.attach(form::N1, 1);
    CN1_1 page(&r.list(), n1::Page1, n);
    BusinessReturn::type(page, n1::p1(30), 200000);
    ASSERT_NE(r.get(n1::p1(75), n), 0);

    CPrivatePart anna;
    anna.setPersonalNo("470312-1234");
    anna.setNamn("Anna Andersson");
    const std::string file = exportReturn(anna);
    expectEveryCodedValue(file, "N1-2007", "N1", 150, n);
    expectReadBack(file, block(file, "N1-2007").size());
    r.expectNoFieldApiErrors();
}

TEST_F(ScheduleFiles, PartnershipsReturnIsExportedWithEveryCodedAmountAndReadBack)
{
    r.list().deleteAll();
    r.attach(form::INK4, 0, 1);
    const int own = r.form().getAttachmentNumber(form::INK4, 1);
    r.attach(form::R4, own, 1);
    r.attach(form::F4C, own, 1);

    CR41_1 balance(&r.list(), 141000, 1);
    for (auto [no, value] : {std::pair{33, 100000}, {26, 50000}, {13, 20000}, {40, 80000}, {41, 30000},
                             {43, 50000}, {62, 40000}, {64, 30000}})
        BusinessReturn::type(balance, 141000000 + no, value);
    r.text(141000005, "X");
    CR41_2 result(&r.list(), 141005, 1);
    for (auto [no, value] : {std::pair{2, 500000}, {10, 200000}, {15, 75000}, {25, 150000}, {27, 5000},
                             {30, 10000}, {41, 4000}, {60, 6000}})
        BusinessReturn::type(result, 141005000 + no, value);
    ASSERT_EQ(r.get(141005075), 50000);

    C4_1 first(&r.list(), 140000, 1);
    BusinessReturn::type(first, 140000110, 10000);
    C4_2 second(&r.list(), 140005, 1);
    second.recalculate();
    BusinessReturn::type(second, 140005031, 4000);
    r.text(140005053, "X");
    r.text(140015007, "X");
    C4C_1 business(&r.list(), 138000, 1);
    BusinessReturn::type(business, 138000007, 500000);
    BusinessReturn::type(business, 138000015, 420000);

    CPrivatePart hb;
    hb.setPersonalNo("916000-1234");
    hb.setNamn("Handelsbolaget");
    const std::string file = exportReturn(hb);
    expectEveryCodedValue(file, "INK4S-2007", "4", 140, 1);
    expectEveryCodedValue(file, "INK4R-2007", "R4", 141, 1);
    expectEveryCodedValue(file, "S4S-2007", "4C", 138, 1);
    expectReadBack(file, block(file, "INK4S-2007").size() + block(file, "INK4R-2007").size() +
                             block(file, "S4S-2007").size());
    r.expectNoFieldApiErrors();
}

} // namespace
