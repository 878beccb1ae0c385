#pragma once
// A return with K4 and K4A pages for the capital wing's tests, over the INK1 fixture return: pages
// of every field the forms reach, and small pages of the forms K4 collects (K4C, K10, K10A, K11,
// K12, BAR, BSA, K1). With VT_CAPITAL_PAGES=shipped the program's own K4 and K4A pages are used
// instead of the fixture's, so a field the code reaches but no shipped page holds fails the tests.

#include "returnforms/capital/K4.h"
#include "returnforms/testing/ReturnData.h"

#include "forms/definitions/DefinitionFiles.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace captest {

enum Kind { Num, Txt, Chk, Btn };

class CapitalReturn : public returntest::ReturnData {
public:
    CapitalReturn()
    {
        writeFixturePages();
        const char* mode = std::getenv("VT_CAPITAL_PAGES");
        if (mode && std::string(mode) == "shipped") {
            for (int page : {225000, 225005, 225010, 225015, 215000, 215005}) {
                const auto from = std::filesystem::path(VT_BIN_DIR) / (std::to_string(page) + ".ctl");
                std::error_code ec;
                std::filesystem::copy_file(from, programFolder() / from.filename(),
                                           std::filesystem::copy_options::overwrite_existing, ec);
                EXPECT_FALSE(ec) << from << ": " << ec.message();
            }
        }
        mainWindow.activeFormWindow = &window;
    }

    // The field the popup command acts on, as the active form window reports it.
    void at(int fieldId, int instance = 1)
    {
        window.pageId = fieldId / 1000;
        window.instance = instance;
        window.currentFieldId = fieldId;
    }
    // The go-to request posted last: (instance, field id); (0, 0) when none.
    std::pair<int, int> lastGoto() const
    {
        if (mainWindow.posted.empty())
            return {0, 0};
        const auto& p = mainWindow.posted.back();
        return {static_cast<int>(p.wParam), static_cast<int>(p.lParam)};
    }
    // Texts of the message boxes shown, joined by "|".
    std::string boxTexts() const
    {
        std::string all;
        for (const auto& b : mainWindow.boxes)
            all += std::string(b.text.data(), b.text.length()) + "|";
        return all;
    }

    forms::testing::FakeFormWindow window;

private:
    void writePage(int pageId, const std::map<int, Kind>& fields)
    {
        std::vector<CControlData> controls;
        for (const auto& [no, kind] : fields) {
            const std::uint32_t type = kind == Num   ? DOUBLE_FIELD
                                       : kind == Txt ? TEXT_FIELD
                                       : kind == Chk ? CHECK_BOX
                                                     : BUTTON_FIELD;
            CControlData c;
            c.assign(10, 10, 100, 40, type, kind == Num ? "0" : "", 1, 12, 12, no);
            controls.push_back(c);
        }
        const std::filesystem::path scratch = env().root() / "scratch.ctl";
        ASSERT_TRUE(writeControlFile(kit::testing::TempEnvironment::text(scratch), controls));
        std::filesystem::copy_file(scratch, programFolder() / (std::to_string(pageId) + ".ctl"),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    static void nums(std::map<int, Kind>& m, std::initializer_list<int> nos, Kind k = Num)
    {
        for (int n : nos)
            m[n] = k;
    }
    static void range(std::map<int, Kind>& m, int from, int to, Kind k = Num)
    {
        for (int n = from; n <= to; ++n)
            m[n] = k;
    }
    // Transaction rows: security, date and kind are texts, the rest numbers.
    static std::map<int, Kind> transactionPage(int rows)
    {
        std::map<int, Kind> m;
        for (int r = 1; r <= rows; ++r) {
            const int e = 8 * r;
            m[e - 7] = Txt;
            m[e - 6] = Txt;
            m[e - 5] = Txt;
            range(m, e - 4, e);
        }
        return m;
    }
    // Sales rows: the security is a text, the rest numbers; the sale dates 160 upward texts.
    static std::map<int, Kind> salesPage(int rows)
    {
        std::map<int, Kind> m;
        for (int r = 1; r <= rows; ++r) {
            const int e = 7 * r + 7;
            range(m, e - 6, e);
            m[e - 5] = Txt;
            m[159 + r] = Txt;
        }
        return m;
    }
    // Table rows of K4 page 4: number, security, date, price, cost, gain, loss.
    static void page4Rows(std::map<int, Kind>& m, int first, int rows)
    {
        for (int s = first; s < first + 7 * rows; s += 7) {
            range(m, s, s + 6);
            m[s + 1] = Txt;
            m[s + 2] = Txt;
        }
    }

    void writeFixturePages()
    {
        std::map<int, Kind> p1;
        nums(p1, {1, 2}, Txt);
        nums(p1, {5, 899, 6, 7, 99, 101, 102, 104, 106, 107, 108, 109, 111, 114, 116, 192, 193, 210, 211, 300, 301,
                  302, 312, 316, 320, 322});
        nums(p1, {900, 901, 903, 904, 914}, Btn);
        nums(p1, {911, 912, 913}, Txt);
        writePage(k4::Page1, p1);

        std::map<int, Kind> p2 = salesPage(19);
        p2[190] = Txt;
        range(p2, 191, 211);
        p2[900] = Btn;
        writePage(k4::Page2, p2);
        writePage(k4::Page3, transactionPage(29));

        std::map<int, Kind> p4;
        p4[154] = Txt;
        range(p4, 155, 158);
        range(p4, 165, 168);
        page4Rows(p4, 169, 6);
        range(p4, 218, 223);
        range(p4, 260, 265);
        page4Rows(p4, 278, 8);
        nums(p4, {341, 342, 343, 344, 350, 420, 422, 423, 500});
        nums(p4, {900, 902, 910}, Btn);
        writePage(k4::Page4, p4);

        std::map<int, Kind> a1 = salesPage(21);
        nums(a1, {1, 2, 3}, Txt);
        nums(a1, {5, 899, 200, 201, 202, 203});
        nums(a1, {190, 191, 192}, Chk);
        a1[900] = Btn;
        writePage(k4a::Page1, a1);
        writePage(k4a::Page2, transactionPage(28));

        // The forms K4 and INK1 collect (with the fields INK1's fixture pages hold).
        writePage(227000, {{10, Num}, {15, Num}, {16, Num}});
        writePage(227005, {{28, Num}, {29, Num}, {42, Num}});
        writePage(206000, {{16, Num}, {26, Num}, {36, Num}, {39, Num}});
        writePage(206005, {{23, Num}, {44, Num}});
        writePage(207005, {{13, Num}, {24, Num}, {41, Num}, {42, Num}});
        writePage(205010, {{11, Num}, {14, Num}, {24, Num}, {42, Num}});
        writePage(230000, {{6, Chk}, {8, Chk}, {169, Num}, {170, Num}, {222, Num}});
        writePage(230005, {{211, Num}, {212, Num}, {222, Num}});
        writePage(546000, {{10, Num}, {263, Num}, {264, Num}, {265, Num}, {266, Num}});
        writePage(270000, {{11, Num}, {12, Num}});
        writePage(160000, {{10, Num}, {45, Num}, {46, Num}});
    }
};

} // namespace captest
