#pragma once
// A return for the partnership-share tests: INK1 with the program's own N3A and N3B pages, the
// program's N4 pages, small pages of the forms N3A and N3B read (BPN, K15B, BAAHB, INK2, INK4, 4C),
// and partnerships' returns written with the program's own save engine, read back through a second
// engine that stands for the main window's.

#include "BusinessFixture.h"

#include "forms/model/testing/FakeMainWindow.h"
#include "returnforms/business/N3A.h"
#include "returnforms/business/N3B.h"
#include "returnforms/main/ReturnFormServices.h"
#include "returnforms/testing/DocumentFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace n3test {

using returntest::Chk;
using returntest::Num;
using returntest::Txt;

// One partner row of a partnership's return: personal number, surplus share, deficit share.
struct Row {
    const char* number;
    double surplus;
    double deficit;
};

class N3Return : public biztest::BusinessReturn {
public:
    N3Return()
    {
        for (const char* f : {"196000.ctl", "196005.ctl", "196010.ctl", "196015.ctl", "197000.ctl", "250000.ctl",
                              "250005.ctl"}) {
            std::error_code ec;
            std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / f, programFolder() / f,
                                       std::filesystem::copy_options::overwrite_existing, ec);
            EXPECT_FALSE(ec) << f;
        }
        writePage(650005, {{39, Num}});
        writePage(210000, {{20, Num}});
        writePage(548000, {{242, Num}, {244, Num}, {251, Num}, {252, Num}, {253, Num}, {444, Num}, {445, Num}});
        writePage(135005, {{1, Num}});
        writePage(138000, {{7, Num}});
        writePage(140005, {{27, Num}});
        // The partner rows of INK4 page 4 and of its continuation sheet.
        std::vector<returntest::FieldDef> rows4, rows145;
        for (int k = 0; k < 8; ++k) {
            rows4.insert(rows4.end(), {{9 + 10 * k, Txt}, {10 + 10 * k, Num}, {11 + 10 * k, Num}});
            rows145.insert(rows145.end(), {{5 + 10 * k, Txt}, {6 + 10 * k, Num}, {7 + 10 * k, Num}});
        }
        writeDefs(140015, rows4);
        writeDefs(145000, rows145);
        mainWindow.engine = reader.engine.get();
        installReturnFormServices();
        mainWindow.taxpayer.personalNo = "750101-1232";
    }

    // A partnership's return with the rows on INK4 page 4 and on continuation sheets of eight rows
    // each, saved by the program's save engine; its path.
    RWCString savePartnership(const char* name, const std::vector<Row>& ink4,
                              const std::vector<std::vector<Row>>& sheets = {})
    {
        returntest::Document writer;
        CForm2Dlist& list = writer.list;
        writer.part.setPersonalNo("916000-1243");
        CUxForm f(&list, 0, 0);
        f.setRecalculating(1);
        if (!ink4.empty() || sheets.empty()) {
            list.addForm(form::INK4, 1, 1, 0, 1, 0);
            for (std::size_t k = 0; k < ink4.size(); ++k) {
                const int id = 140015009 + 10 * static_cast<int>(k);
                f.setFieldText(id, ink4[k].number, 1);
                f.setFieldValue(id + 1, ink4[k].surplus, 1);
                f.setFieldValue(id + 2, ink4[k].deficit, 1);
            }
        }
        int instance = 0;
        for (const std::vector<Row>& sheet : sheets) {
            ++instance;
            list.addForm(145, instance, 1 + instance, 1, 1, 0);
            for (std::size_t k = 0; k < sheet.size(); ++k) {
                const int id = 145000005 + 10 * static_cast<int>(k);
                f.setFieldText(id, sheet[k].number, instance);
                f.setFieldValue(id + 1, sheet[k].surplus, instance);
                f.setFieldValue(id + 2, sheet[k].deficit, instance);
            }
        }
        const RWCString path = returntest::returnsFolder(env()) + "\\" + name;
        EXPECT_EQ(writer.saveAs(path), 1);
        writer.engine->closeCurrentFile();
        return path;
    }

    // Commands of a popup go to the page the form window shows, at its current field.
    void showing(int pageId, int instance, int fieldId)
    {
        window.pageId = pageId;
        window.instance = instance;
        window.currentFieldId = fieldId;
        mainWindow.activeFormWindow = &window;
    }

    returntest::Document reader;
    forms::testing::FakeFormWindow window;
};

} // namespace n3test
