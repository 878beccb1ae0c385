#pragma once
// A program folder of fixture page definitions, fresh kit folders and a fake main window, for the
// form-model tests and the wings' tests; and the popup commands of a tax form on top of it.

#include "forms/definitions/DefinitionFiles.h"
#include "forms/model/FieldRules.h"
#include "forms/model/VtForm.h"
#include "forms/model/testing/FakeMainWindow.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace formtest {

inline CControlData control(int no, std::uint32_t flags, const char* text)
{
    CControlData c;
    c.assign(10, 10, 100, 40, flags, text, 1, 12, 12, no);
    return c;
}

class PageFixture : public ::testing::Test {
protected:
    PageFixture()
        : program_(makeFolder()), env_(std::make_unique<kit::testing::TempEnvironment>(program_))
    {
    }

    ~PageFixture() override
    {
        env_.reset();
        std::error_code ec;
        std::filesystem::remove_all(program_, ec);
    }

    // "<page id>.ctl" in the program folder.
    void writePage(int pageId, const std::vector<CControlData>& controls)
    {
        const std::filesystem::path scratch = env_->root() / "scratch.ctl";
        ASSERT_TRUE(writeControlFile(kit::testing::TempEnvironment::text(scratch), controls));
        std::filesystem::copy_file(scratch, program_ / (std::to_string(pageId) + ".ctl"),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // A page with one Double field per field number.
    void writeNumberPage(int pageId, std::initializer_list<int> fieldNos)
    {
        std::vector<CControlData> controls;
        for (int no : fieldNos)
            controls.push_back(control(no, DOUBLE_FIELD, "0"));
        writePage(pageId, controls);
    }

    void writeProgramFile(const std::string& name, const std::string& bytes)
    {
        std::ofstream(program_ / name, std::ios::binary) << bytes;
    }

    const std::filesystem::path& programFolder() const { return program_; }
    kit::testing::TempEnvironment& env() { return *env_; }

    forms::testing::FakeMainWindow mainWindow;

private:
    static std::filesystem::path makeFolder()
    {
        std::random_device rd;
        const auto dir = std::filesystem::temp_directory_path() /
                         ("vt-model-prog-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        return dir;
    }

    std::filesystem::path program_;
    std::unique_ptr<kit::testing::TempEnvironment> env_;
};

// Popup commands of the form window on a tax form: the active window's field, a fresh set of
// services and of popup-command rules for each test (the test installs the rules it needs).
class CommandFixture : public PageFixture {
protected:
    void SetUp() override
    {
        mainWindow.activeFormWindow = &window;
        vtFormServices() = {};
        clearFieldRules();
    }
    void TearDown() override
    {
        vtFormServices() = {};
        clearFieldRules();
    }
    // The command's field, as the active form window reports it.
    void at(int fieldId, int instance = 1)
    {
        window.pageId = fieldId / 1000;
        window.instance = instance;
        window.currentFieldId = fieldId;
    }
    static int command(CVtForm& f, int id)
    {
        kit::CommandEvent e(static_cast<std::uint16_t>(id));
        return f.onCommand(e);
    }
    CForm2Dlist& list() { return mainWindow.formList; }
    forms::testing::FakeFormWindow window;
};

} // namespace formtest
