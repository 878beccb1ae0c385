#pragma once
// Shared by the SRU export tests: a program folder holding the test maps of tests/fixtures/sru,
// a fixed clock, the gateway's answerer, and fixture returns whose forms carry the mapped fields.

#include "document/PrivatePart.h"
#include "forms/model/FormLists.h"
#include "kit/tools/Clock.h"
#include "kit/tools/CodePage.h"
#include "kit/ui/testing/ScriptedAnswerer.h"
#include "kit/win/Paths.h"
#include "kit/win/testing/TempEnvironment.h"
#include "returnforms/testing/ReturnBuilder.h"
#include "tools/vtdata/MapCompiler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

namespace srutest {

inline std::filesystem::path freshFolder(const char* tag)
{
    static std::atomic<int> n{0};
    static const unsigned run = std::random_device{}();
    auto dir = std::filesystem::temp_directory_path() /
               ("vt-sru-" + std::string(tag) + "-" + std::to_string(run) + "-" + std::to_string(n++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::filesystem::path fixturePath(const std::string& relative)
{
    return std::filesystem::path(VT_SOURCE_DIR) / "tests/fixtures/sru" / relative;
}

class SruTest : public ::testing::Test {
protected:
    SruTest() : program_(freshFolder("prog")), env_(program_)
    {
        kit::Clock::install(&clock_);
        std::ostringstream err;
        EXPECT_EQ(vtdata::runMaps(fixturePath("maps").string(), program_.string(), err), 0) << err.str();
        answers_.answerUnscriptedBoxes(kit::mb::IdOk);
    }
    ~SruTest() override
    {
        kit::Clock::install(nullptr);
        std::filesystem::remove_all(program_);
    }

    // A folder of the test's home and its path text.
    RWCString folder(const std::string& name)
    {
        const std::filesystem::path p = env_.home() / name;
        std::filesystem::create_directories(p);
        return kit::pathText(p);
    }
    std::string bytes(const RWCString& path) { return fileBytes(kit::resolve(path)); }
    // The box texts shown so far, in UTF-8.
    std::vector<std::string> boxes() const { return answers_.questionTexts(); }

    std::filesystem::path program_;
    kit::testing::TempEnvironment env_;
    kit::testing::ScriptedAnswerer answers_;
    kit::FixedClock clock_{2008, 3, 14, 9, 30, 15};
};

using returntest::addField;
using returntest::addInstance;

inline CFieldValue* number(CFormInstance* f, int fieldId, double value)
{
    return addField(*f->findPage(fieldId / 1000), fieldId % 1000, value, "", DOUBLE_FIELD);
}
inline CFieldValue* text(CFormInstance* f, int fieldId, const RWCString& value)
{
    return addField(*f->findPage(fieldId / 1000), fieldId % 1000, 0, value, TEXT_FIELD);
}

// INK1 with K10 (alternative 1, and a second K10 with none), N2 and RN2.
inline void ink1Return(CPrivatePart& part, CForm2Dlist& list)
{
    part.setPersonalNo("470312-1234");
    part.setNamn("Åsa Öberg");
    addInstance(list, 102, 1, 1, 1, {102000});
    CFormInstance* k10 = addInstance(list, 205, 1, 2, 1, {205000});
    text(k10, 205000007, "X");
    text(k10, 205000008, "");
    text(k10, 205000010, "470312-1234");
    text(k10, 205000011, "2007-06-30");
    number(k10, 205000012, 12.5);
    number(k10, 205000013, -12.5);
    CFormInstance* k10b = addInstance(list, 205, 2, 3, 1, {205000});
    text(k10b, 205000007, "");
    text(k10b, 205000008, "");
    number(k10b, 205000020, 5);
    CFormInstance* n2 = addInstance(list, 155, 1, 4, 1, {155000, 155005});
    text(n2, 155000017, "Verksamhet med ett mycket långt namn AB");
    number(n2, 155005001, 1000);
    number(n2, 155005002, 50);
    number(n2, 155005003, 7);
    number(n2, 155005010, 300);
    number(n2, 155005020, 77);
    number(n2, 155005075, 0);
    number(n2, 155005030, 5);
    CFormInstance* rn2 = addInstance(list, 156, 1, 5, 1, {156000});
    number(rn2, 156000001, 11);
    number(rn2, 156000002, 22);
    number(rn2, 156000003, 33);
    number(rn2, 156000004, 44);
}

// The fields of INK2's page 4 that decide its "BAS-2007" block.
inline void ink2Page4(CFormInstance* f, bool filled)
{
    static constexpr int texts[] = {3, 5, 21, 25, 26, 28, 30, 31, 33, 35, 36, 38, 40, 41, 43, 45, 46, 48,
                                    50, 51, 53, 55, 56, 58, 60, 61, 63, 65, 66, 68, 70, 71, 73, 75, 76, 78};
    static constexpr int numbers[] = {27, 32, 37, 42, 47, 52, 57, 62, 67, 72, 77};
    for (int n : texts)
        text(f, 135015000 + n, "");
    for (int n : numbers)
        number(f, 135015000 + n, 0);
    if (filled) {
        f->findPage(135015)->findField(3)->text = "2007-12-31";
        f->findPage(135015)->findField(26)->text = "556000-1234";
        f->findPage(135015)->findField(27)->number = 5000;
    }
}

// INK2 with its page 4, and N4.
inline void ink2Return(CPrivatePart& part, CForm2Dlist& list, bool page4 = true)
{
    part.setPersonalNo("556000-1234");
    part.setNamn("Exempelbolaget i Norrköping med långt namn AB");
    CFormInstance* ink2 = addInstance(list, 135, 1, 1, 1, {135000, 135005, 135010, 135015});
    number(ink2, 135005049, 3);
    number(ink2, 135005050, 10);
    text(ink2, 135005001, "Ja");
    text(ink2, 135005074, "");
    number(ink2, 135010080, 249.9);
    number(ink2, 135010088, 1000);
    ink2Page4(ink2, page4);
    CFormInstance* n4 = addInstance(list, 250, 1, 2, 1, {250000});
    number(n4, 250000001, 0.005);
    number(n4, 250000002, 0.004);
    number(n4, 250000003, 1234.567);
    text(n4, 250000010, "050101-1234");
}

// INK4 with partners in rows 1 and 3 of its table, and one form 2004B.
inline void ink4Return(CPrivatePart& part, CForm2Dlist& list)
{
    part.setPersonalNo("916000-1234");
    part.setNamn("Handelsbolaget");
    CFormInstance* ink4 = addInstance(list, 140, 1, 1, 1, {140000, 140005, 140015});
    number(ink4, 140005043, 5000);
    number(ink4, 140005044, 0);
    for (int row = 0; row < 8; ++row) {
        const int b = 140015011 + 10 * row;
        text(ink4, b - 2, "");
        for (int d : {-1, 0, 2, 3, 5})
            if (!ink4->findPage(140015)->findField((b + d) % 1000))
                number(ink4, b + d, 0);
    }
    for (int c = 90; c <= 97; ++c)
        number(ink4, 140015000 + c, 0);
    ink4->findPage(140015)->findField(9)->text = "5560001234";
    ink4->findPage(140015)->findField(10)->number = 100;
    ink4->findPage(140015)->findField(13)->number = 7;
    ink4->findPage(140015)->findField(90)->number = 1;
    ink4->findPage(140015)->findField(29)->text = "470312-1234";
    ink4->findPage(140015)->findField(31)->number = 200;
    ink4->findPage(140015)->findField(91)->number = 2;
    CFormInstance* du = addInstance(list, 145, 1, 2, 1, {145000});
    for (int row = 0; row < 8; ++row) {
        const int b = 145000007 + 10 * row;
        text(du, b - 2, row == 0 ? "700101-1234" : "");
        for (int d : {-1, 0, 2, 3, 5})
            number(du, b + d, row == 0 && d == -1 ? 250 : 0);
    }
    number(du, 145000090, 12);
}

} // namespace srutest
