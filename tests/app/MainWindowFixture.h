#pragma once
// The main window built offscreen over the build's program folder (compiled pages, trees and
// tables), with a documents folder in the test's home; unscripted boxes are answered OK.

#include "app/WMain.h"
#include "kit/gui/Resources.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

// The main window as it will be once every form has pages of its own: the rules of opening,
// creating, linking and showing instances apply to every form.
class EveryFormBuilt : public WMain {
public:
    using WMain::WMain;
    bool isFormAvailable(int) override { return true; }
};

class MainWindowTest : public kit::gui::testing::GuiTest {
protected:
    MainWindowTest()
    {
        ::setenv("VELTORAN_PROGRAM_DIR", VT_BIN_DIR, 1);
        kit::resetCaches();
        answerer.answerUnscriptedBoxes(kit::mb::IdOk);
        w = std::make_unique<WMain>(kit::gui::Resources::string(612));
        settle();
        const std::filesystem::path dir = kit::folders().homeFolder() / "deklarationer";
        std::filesystem::create_directories(dir);
        folder = kit::pathText(dir);
        answerer.clearRecords();
    }
    ~MainWindowTest() override
    {
        w.reset();
        ::unsetenv("VELTORAN_PROGRAM_DIR");
        kit::resetCaches();
    }

    // "Ny" confirms the basic-data dialog as it opens and cancels the form guide (a person-return by default).
    int command(int id)
    {
        if (id == 691) {
            answerer.completeDialog(true);
            answerer.completeDialog(false);   // the form guide, cancelled: the main form opens
        }
        kit::CommandEvent e(static_cast<std::uint16_t>(id));
        return w->dispatchCommand(e);
    }
    CForm2Dlist& list() { return w->getFormList(); }
    // A new main window on which every form opens.
    void buildEveryForm()
    {
        w.reset();
        w = std::make_unique<EveryFormBuilt>(kit::gui::Resources::string(612));
        settle();
        answerer.clearRecords();
    }

    // A new return, filled in by `fill`, saved as `name` in the documents folder (the status question
    // left with Avbryt: the status stays) and closed again.
    RWCString saveNewReturn(const char* name, const std::function<void(CPrivatePart&)>& fill)
    {
        command(691);
        fill(w->privatePart());
        const RWCString file = folder + "\\" + name;
        answerer.onDialog([](kit::DialogProbe& p) { p.press(2); }, "Ändra Status").pickFile(file);
        command(696);
        EXPECT_EQ(w->getFileName(), file);
        answerer.answerUnscriptedBoxes(kit::mb::IdNo);
        command(695);
        answerer.answerUnscriptedBoxes(kit::mb::IdOk);
        return file;
    }

    std::unique_ptr<WMain> w;
    RWCString folder;
};
