#pragma once
// The running program for the benchmarks that edit a form window: a private copy of the build's
// program folder, the main window at 1280 x 1024 with every unscripted box answered OK, commands
// sent as the menu sends them, the active form window and one edit of a number field in it. Used
// by targets that define VT_BIN_DIR.
// A session that needs pages of its own in the program folder writes them in `prepare`, which runs
// once the folder is copied and named, before the caches are dropped and the main window is made.

#include "app/WMain.h"
#include "forms/window/FieldControls.h"
#include "forms/window/FormExterior.h"
#include "kit/gui/Application.h"
#include "kit/gui/Resources.h"
#include "kit/win/Folders.h"
#include "tests/BenchEnd.h"
#include "tests/app/GuiHost.h"

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>

namespace apptest {

class ProgramSession {
public:
    explicit ProgramSession(const char* tempName,
                            const std::function<void(const std::filesystem::path&)>& prepare = {})
    {
        namespace fs = std::filesystem;
        host_ = std::make_unique<GuiHost>();
        std::string tmpl = std::string("/tmp/") + tempName + "-XXXXXX";
        program_ = ::mkdtemp(tmpl.data()) ? fs::path(tmpl) : fs::temp_directory_path() / tempName;
        // The program keeps its paths in lower case, as an installed program folder is named; a
        // capital in the random part would make every file it reads a lookup by listing /tmp.
        std::string lower = program_.string();
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (std::error_code ec; lower != program_.string() && !fs::exists(lower, ec)) {
            fs::rename(program_, lower, ec);
            if (!ec)
                program_ = lower;
        }
        fs::create_directories(program_);
        for (const fs::directory_entry& e : fs::directory_iterator(VT_BIN_DIR)) {
            const bool program = (e.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
            if (e.is_regular_file() && !program)
                fs::copy_file(e.path(), program_ / e.path().filename(), fs::copy_options::overwrite_existing);
        }
        ::setenv("VELTORAN_PROGRAM_DIR", program_.c_str(), 1);
        if (prepare)
            prepare(program_);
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
    // A new person's return through "Ny" (basic data confirmed, the form guide cancelled), no window
    // left open: its form list.
    CForm2Dlist& newPersonReturn()
    {
        answers().completeDialog(true);
        answers().completeDialog(false); // the form guide, cancelled
        command(691);
        w->closeAllChildren();
        settle();
        return w->getFormList();
    }
    // A new return of the given kind ("Bolagsdeklaration", "Handelsbolagsdeklaration"), the calendar
    // year as its fiscal year, with no forms and no window yet: the form list to fill.
    CForm2Dlist& emptyReturnOfKind(const char* kind)
    {
        CForm2Dlist& list = newPersonReturn();
        list.deleteAll();
        w->privatePart().setDeklarationstyp(kind);
        w->privatePart().setRakenskapsar("20060101-20061231");
        return list;
    }
    // Opens a page of instance 1 of a form with the cursor at a field; whether its window came.
    bool openPage(int formNo, int pageId, int fieldNo)
    {
        w->openForm(formNo, 1, pageId, fieldNo);
        settle();
        CFormExterior* win = window();
        return win && win->getPageId() == pageId;
    }
    kit::testing::ScriptedAnswerer& answers() { return host_->answers(); }
    // The live number field of a field of the page shown in the active form window, made current;
    // null when that field is no number field.
    CDoubleField* numberField(int fieldNo)
    {
        CFormInterior* page = window()->page();
        page->activateField(page->findControlData(fieldNo), 0, 0);
        return dynamic_cast<CDoubleField*>(page->currentControl());
    }
    // One edit of a live number field: the amount typed and committed (the page's field change),
    // then the form window repainted.
    void typeAndRepaint(CDoubleField* field, long amount)
    {
        field->setText(RWCString(std::to_string(amount).c_str()));
        field->commit();
        window()->update();
        kit::gui::processPendingEvents();
    }

    std::unique_ptr<WMain> w;

private:
    std::unique_ptr<GuiHost> host_;
    std::filesystem::path program_;
};

// The one session of type S that a benchmark program's benchmarks share, made at its first use and
// closed when the benchmarks have run (not among the statics at exit, when the GUI library's own
// statics may already be gone).
template <class S>
S& sharedSession()
{
    static std::unique_ptr<S> s = [] {
        auto made = std::make_unique<S>();
        benchend::atEnd([] { s.reset(); });
        return made;
    }();
    return *s;
}

} // namespace apptest
