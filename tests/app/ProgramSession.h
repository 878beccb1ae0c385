#pragma once
// The running program for the benchmarks that edit a form window: a private copy of the build's
// program folder, the main window at 1280 x 1024 with every unscripted box answered OK, commands
// sent as the menu sends them and the active form window. Used by targets that define VT_BIN_DIR.

#include "app/WMain.h"
#include "forms/window/FormExterior.h"
#include "kit/gui/Application.h"
#include "kit/gui/Resources.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/ui/testing/ScriptedAnswerer.h"
#include "kit/win/Folders.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace apptest {

class ProgramSession {
public:
    explicit ProgramSession(const char* tempName)
    {
        namespace fs = std::filesystem;
        host_ = std::make_unique<Host>();
        std::string tmpl = std::string("/tmp/") + tempName + "-XXXXXX";
        program_ = ::mkdtemp(tmpl.data()) ? fs::path(tmpl) : fs::temp_directory_path() / tempName;
        for (const fs::directory_entry& e : fs::directory_iterator(VT_BIN_DIR)) {
            const bool program = (e.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
            if (e.is_regular_file() && !program)
                fs::copy_file(e.path(), program_ / e.path().filename(), fs::copy_options::overwrite_existing);
        }
        ::setenv("VELTORAN_PROGRAM_DIR", program_.c_str(), 1);
        kit::resetCaches();
        host_->answers().answerUnscriptedBoxes(kit::mb::IdOk);
        w = std::make_unique<WMain>(kit::gui::Resources::string(612));
        w->resize(1280, 1024);
        w->show();
        settle();
    }
    ~ProgramSession()
    {
        w.reset();
        host_.reset();
        ::unsetenv("VELTORAN_PROGRAM_DIR");
        std::error_code ec;
        std::filesystem::remove_all(program_, ec);
    }

    void settle() { host_->settle(); }
    void command(int id)
    {
        kit::CommandEvent e(static_cast<std::uint16_t>(id));
        w->dispatchCommand(e);
        settle();
    }
    CFormExterior* window() const { return dynamic_cast<CFormExterior*>(w->activeChild()); }
    kit::testing::ScriptedAnswerer& answers() { return host_->answers(); }

    std::unique_ptr<WMain> w;

private:
    class Host : public kit::gui::testing::GuiTest {
    public:
        void TestBody() override {}
        using GuiTest::settle;
        kit::testing::ScriptedAnswerer& answers() { return answerer; }
    };
    std::unique_ptr<Host> host_;
    std::filesystem::path program_;
};

} // namespace apptest
