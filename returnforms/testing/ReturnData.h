#pragma once
// A fixture return for the wings' tests: the program's own page definitions of BAS, INK1, K4, K4A,
// KL, T1, T2, SB1, SB2, FR, BFU and the property-tax unit forms (from the build's program folder), small pages of the other attachments
// with the fields INK1, K4 and K4A read or link to, the sample
// municipal-tax table, a fake main window with a settings object, and helpers to attach forms.
// A test target that uses it depends on vt_pages and vt_tables, which fill the program folder.

#include "core/NumberUtil.h"
#include "core/Settings.h"
#include "forms/definitions/DefinitionFiles.h"
#include "forms/model/VtForm.h"
#include "forms/model/testing/FakeMainWindow.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace returntest {

// A field of a fixture page: number, and its kind.
enum Kind { Num, Txt, Chk };
struct FieldDef {
    int no;
    Kind kind;
};

// A menu as one text, "id:text|" an entry, for comparing menus whole.
inline RWCString menuTexts(const std::vector<kit::MenuItem>& items)
{
    RWCString all;
    for (const kit::MenuItem& i : items)
        all += intToString(i.id) + ":" + i.text + "|";
    return all;
}

// A value typed into a field of the page as a person does: the value, then the page's change event.
template <class Page>
void type(Page& page, int fieldId, double value)
{
    page.setFieldValue(fieldId, value);
    page.fieldChanged(fieldId);
}
template <class Page>
void typeText(Page& page, int fieldId, const RWCString& text)
{
    page.setFieldText(fieldId, text);
    page.fieldChanged(fieldId);
}

class ReturnData {
public:
    ReturnData() : program_(makeFolder()), env_(std::make_unique<kit::testing::TempEnvironment>(program_))
    {
        namespace fs = std::filesystem;
        for (const char* f : {"102000.ctl", "102005.ctl", "294000.ctl", "225000.ctl", "225005.ctl", "225010.ctl",
                              "225015.ctl", "215000.ctl", "215005.ctl", "535000.ctl", "540000.ctl", "542000.ctl",
                              "235000.ctl", "220000.ctl", "265000.ctl", "265005.ctl", "265010.ctl",
                              "265015.ctl", "613000.ctl", "560000.ctl", "565000.ctl", "570000.ctl",
                              "575000.ctl", "580000.ctl", "KOMM0801.ARR", "KOMM0802.ARR"}) {
            std::error_code ec;
            fs::copy_file(fs::path(VT_BIN_DIR) / f, program_ / f, fs::copy_options::overwrite_existing, ec);
            EXPECT_FALSE(ec) << f << ": " << ec.message();
        }
        writeAttachmentPages();
        settings = std::make_unique<CSettings>("2007");
        mainWindow.settings = settings.get();
        vtFormServices() = {};
        list().addForm(102, 1, 1, 0, 1, 0);
    }
    ~ReturnData()
    {
        vtFormServices() = {};
        mainWindow.settings = nullptr;
        settings.reset();
        env_.reset();
        std::error_code ec;
        std::filesystem::remove_all(program_, ec);
    }

    CForm2Dlist& list() { return mainWindow.formList; }

    // A new instance of the form attached to the parent attachment number (0: none); its attachment
    // number.
    int attach(int formNo, int parentAttachmentNo, int instance = 0)
    {
        if (instance == 0)
            instance = list().lastInstance(formNo) + 1;
        const int no = ++lastAttachment_;
        list().addForm(formNo, instance, no, parentAttachmentNo, 1, 0);
        return instance;
    }

    // The go-to request the last link posted: (instance, field id); (0, 0) when none was.
    std::pair<int, int> lastGoto() const
    {
        if (mainWindow.posted.empty())
            return {0, 0};
        const auto& p = mainWindow.posted.back();
        return {static_cast<int>(p.wParam), static_cast<int>(p.lParam)};
    }

    // Values of any instance through a temporary form object.
    void set(int fieldId, double value, int instance = 1) { form().setFieldValue(fieldId, value, instance); }
    void text(int fieldId, const char* text, int instance = 1) { form().setFieldText(fieldId, text, instance); }
    double get(int fieldId, int instance = 1) { return form().getFieldValue(fieldId, instance); }
    RWCString str(int fieldId, int instance = 1)
    {
        RWCString t;
        return form().getFieldText(t, fieldId, instance);
    }
    // A fresh accessor per call; the last few stay alive, so one expression may use several.
    CVtForm& form()
    {
        std::unique_ptr<CVtForm>& slot = accessors_[nextAccessor_++ % accessors_.size()];
        slot = std::make_unique<CVtForm>(&list(), 102000, 1);
        return *slot;
    }

    // The last enabled state a page asked for, -1 when none.
    int enabledState(int fieldId) const
    {
        int state = -1;
        for (const kit::CommandEvent& c : mainWindow.commands)
            if (c.id == maincmd::SetFieldEnabled && c.valueA == fieldId)
                state = c.valueB;
        return state;
    }

    // Fails the test for each error box of the field API ("... anropas ..."): a field the code
    // reaches that the pages do not hold.
    void expectNoFieldApiErrors() const
    {
        for (const auto& b : mainWindow.boxes)
            EXPECT_EQ(std::string(b.text.data(), b.text.length()).find("anropas"), std::string::npos)
                << b.text.data();
    }

    // The texts of the message boxes shown so far.
    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> out;
        for (const auto& b : mainWindow.boxes)
            out.push_back(b.text.str());
        return out;
    }

    const std::filesystem::path& programFolder() const { return program_; }
    // Copies the program's own definitions of these pages (<page>.ctl of the build) into the program
    // folder.
    void copyProgramPages(std::initializer_list<int> pageIds)
    {
        namespace fs = std::filesystem;
        for (int page : pageIds) {
            const std::string file = std::to_string(page) + ".ctl";
            std::error_code ec;
            fs::copy_file(fs::path(VT_BIN_DIR) / file, program_ / file, fs::copy_options::overwrite_existing, ec);
            EXPECT_FALSE(ec) << file << ": " << ec.message();
        }
    }
    kit::testing::TempEnvironment& env() { return *env_; }

    // A further fixture page with these fields (defaults 0 or empty).
    void writePage(int pageId, std::initializer_list<FieldDef> fields) { page(pageId, fields); }

    forms::testing::FakeMainWindow mainWindow;
    std::unique_ptr<CSettings> settings;

private:
    static std::filesystem::path makeFolder()
    {
        std::random_device rd;
        const auto dir = std::filesystem::temp_directory_path() /
                         ("vt-return-prog-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        return dir;
    }

    void page(int pageId, std::initializer_list<FieldDef> fields)
    {
        std::vector<CControlData> controls;
        for (const FieldDef& f : fields) {
            CControlData c;
            const std::uint32_t type = f.kind == Num ? DOUBLE_FIELD : f.kind == Txt ? TEXT_FIELD : CHECK_BOX;
            c.assign(10, 10, 100, 40, type, f.kind == Num ? "0" : "", 1, 12, 12, f.no);
            controls.push_back(c);
        }
        const std::filesystem::path scratch = env_->root() / "scratch.ctl";
        ASSERT_TRUE(writeControlFile(kit::testing::TempEnvironment::text(scratch), controls));
        std::filesystem::copy_file(scratch, program_ / (std::to_string(pageId) + ".ctl"),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    void writeAttachmentPages()
    {
        page(160000, {{45, Num}, {46, Num}});
        page(110000, {{33, Num}});
        page(227000, {{10, Num}, {15, Num}, {16, Num}});
        page(227005, {{28, Num}, {29, Num}, {42, Num}});
        page(205000, {{21, Num}, {22, Num}, {33, Num}});
        page(205005, {{7, Chk}, {52, Num}, {63, Num}});
        page(205010, {{11, Num}, {14, Num}, {24, Num}, {42, Num}});
        page(207000, {{22, Num}, {33, Num}});
        page(207005, {{13, Num}, {24, Num}, {41, Num}, {42, Num}});
        page(206000, {{16, Num}, {26, Num}, {36, Num}, {39, Num}});
        page(206005, {{23, Num}, {44, Num}});
        // K11, BAR and BSA: what K4 reads of them and the fields its links go to.
        page(230000, {{6, Chk}, {8, Chk}, {169, Num}, {170, Num}, {222, Num}});
        page(230005, {{211, Num}, {212, Num}, {222, Num}});
        page(546000, {{10, Num}, {263, Num}, {264, Num}, {265, Num}, {266, Num}});
        page(270000, {{11, Num}, {12, Num}});
        page(196000, {{3, Txt}, {10, Chk}, {11, Chk}, {13, Num}, {26, Num}, {33, Num}, {34, Num}, {49, Num},
                      {51, Num}, {54, Num}, {931, Num}, {933, Num}, {970, Chk}});
        page(196010, {{49, Num}, {50, Num}, {73, Num}});
        page(589000, {{52, Num}, {151, Num}, {152, Num}, {201, Num}});
        page(595000, {{47, Num}, {55, Num}});
        page(150000, {{1, Txt}, {10, Chk}, {11, Chk}, {61, Num}, {63, Num}, {65, Num}, {69, Num}, {70, Num},
                      {75, Num}, {77, Num}, {78, Num}, {931, Num}, {933, Num}, {970, Chk}});
        page(150005, {{95, Num}, {918, Num}, {919, Num}});
        page(155000, {{1, Txt}, {10, Chk}, {11, Chk}, {60, Num}, {908, Num}, {909, Num}});
        page(155005, {{41, Num}, {46, Num}, {52, Num}, {63, Num}, {66, Num}, {72, Num}, {74, Num}, {75, Num},
                      {931, Num}, {933, Num}, {970, Chk}});
        page(900005, {{46, Num}, {135, Num}});
        page(310000, {{6, Txt}});
    }

    std::filesystem::path program_;
    std::unique_ptr<kit::testing::TempEnvironment> env_;
    std::array<std::unique_ptr<CVtForm>, 4> accessors_;
    std::size_t nextAccessor_ = 0;
    int lastAttachment_ = 1;
};

} // namespace returntest
