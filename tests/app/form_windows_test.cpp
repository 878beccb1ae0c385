// Form windows of the main window, offscreen: the navigation tree over the return's linked and
// free-standing instances, the user's window settings applied to a new window, a second instance of a
// several-instance form chosen through the instance chooser, and deleting an instance shown in a window.

#include "app/NoteWindow.h"
#include "app/WMain.h"
#include "forms/definitions/DefinitionFiles.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/UxForm.h"
#include "forms/window/FieldControls.h"
#include "forms/window/FormExterior.h"
#include "forms/window/NavigationTree.h"
#include "forms/window/ToolPalette.h"
#include "kit/gui/Resources.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/win/Folders.h"
#include "kit/tools/CodePage.h"
#include "kit/win/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

namespace fs = std::filesystem;

// FR, a form of several instances attached to the income return: two pages of number fields.
using form::FR;

// The forms the trees are built of (FR, BFU, BSA) open as if their pages were written.
class FixtureFormsBuilt : public WMain {
public:
    using WMain::WMain;
    bool isFormAvailable(int formNo) override
    {
        return formNo == FR || formNo == 613 || formNo == 270 || WMain::isFormAvailable(formNo);
    }
};

class FormWindowsTest : public kit::gui::testing::GuiTest {
protected:
    FormWindowsTest()
    {
        // The program folder: the compiled pages, trees and tables, and the fixture pages of FR.
        std::random_device rd;
        program = fs::temp_directory_path() / ("vt-app-prog-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(program);
        for (const auto& e : fs::directory_iterator(VT_BIN_DIR))
            fs::create_symlink(e.path(), program / e.path().filename());
        writeNumberPage(FR * 1000, {1, 2, 3});
        writeNumberPage(FR * 1000 + 5, {1, 2});
        // BSA: its name field beside a number.
        writePage(270000, {{4, TEXT_FIELD}, {5, DOUBLE_FIELD}});
        ::setenv("VELTORAN_PROGRAM_DIR", program.c_str(), 1);
        kit::resetCaches();
        answerer.answerUnscriptedBoxes(kit::mb::IdOk);
    }
    ~FormWindowsTest() override
    {
        w.reset();
        ::unsetenv("VELTORAN_PROGRAM_DIR");
        kit::resetCaches();
        std::error_code ec;
        fs::remove_all(program, ec);
    }

    // "<page id>.ctl": one field per (field number, kind), one below the other.
    void writePage(int pageId, const std::vector<std::pair<int, std::uint32_t>>& fields)
    {
        std::vector<CControlData> controls;
        int y = 10;
        for (const auto& [no, kind] : fields) {
            const bool text = kind == TEXT_FIELD;
            CControlData c;
            c.assign(10, y, 300, y + 40, kind, text ? "" : "0", 1, text ? 30 : 12, text ? 30 : 12, no);
            controls.push_back(c);
            y += 60;
        }
        // A link into the built program folder is replaced, never written through.
        fs::remove(program / (std::to_string(pageId) + ".ctl"));
        ASSERT_TRUE(writeControlFile(kit::pathText(program / (std::to_string(pageId) + ".ctl")), controls));
    }
    void writeNumberPage(int pageId, std::initializer_list<int> fieldNos)
    {
        std::vector<std::pair<int, std::uint32_t>> fields;
        for (const int no : fieldNos)
            fields.emplace_back(no, DOUBLE_FIELD);
        writePage(pageId, fields);
    }

    // The main window, with the navigation tree of the form windows switched on (it is off at first).
    void start()
    {
        CFrameSettings("2007").setInt("huvudFonster\\navigeringsTrad", 0);
        w = std::make_unique<FixtureFormsBuilt>(kit::gui::Resources::string(612));
        settle();
        answerer.clearRecords();
    }
    // "Ny" confirms the basic-data dialog as it opens and cancels the form guide.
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
    CFormExterior* window() { return dynamic_cast<CFormExterior*>(w->activeChild()); }
    RWCString caption(int formNo, int instance)
    {
        int kind = 0, print = 0, finished = 0;
        kit::gui::Color colour;
        RWCString text;
        w->getFormInstanceTreeInfo(formNo, instance, kind, colour, text, print, finished);
        return text;
    }
    static CTreeItem* item(kit::gui::zTreeItem* i) { return dynamic_cast<CTreeItem*>(i); }

    fs::path program;
    std::unique_ptr<WMain> w;
};

// A form whose pages hold no name line (1830) shows its plain caption and raises no field error.
TEST_F(FormWindowsTest, StatementWithoutANameLineKeepsItsPlainCaption)
{
    start();
    command(691);
    command(746);
    ASSERT_EQ(w->openForm(505, 1, 0, 0), 1);
    answerer.clearRecords();
    RWCString plain, shown;
    w->UXMain::getFormCaption(plain, 505, 1);
    w->getFormCaption(shown, 505, 1);
    EXPECT_EQ(shown, plain);
    EXPECT_EQ(caption(505, 1), plain);
    EXPECT_TRUE(answerer.questions().empty());
}

TEST_F(FormWindowsTest, NavigationTreeShowsLinkedAndFreeStandingInstancesAndOpensThem)
{
    start();
    command(691);
    command(746);                     // INK1, the main form
    ASSERT_EQ(w->openForm(FR, 1, 0, 0), 1);
    ASSERT_EQ(w->openForm(613, 1, 0, 0), 1);   // BFU, attached to FR 1
    ASSERT_EQ(w->openForm(FR, 2, 0, 0), 1);
    // BSA kept apart from K4 by the user's choice: free-standing.
    CFrameSettings("2007").setInt("alternativ\\lankaEjBSAtillK4", 1);
    ASSERT_EQ(w->openForm(270, 1, 0, 0), 1);
    ASSERT_EQ(list().findForm(613, 1)->parentAttachmentNo, list().findForm(FR, 1)->attachmentNo);
    ASSERT_EQ(list().findForm(270, 1)->parentAttachmentNo, 0);
    ASSERT_EQ(w->openForm(102, 1, 0, 0), 1);

    CFormExterior* win = window();
    ASSERT_NE(win, nullptr);
    ASSERT_NE(win->tree(), nullptr);
    const auto& roots = win->tree()->roots();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->text(), caption(102, 1) + " - Kopplade");
    EXPECT_EQ(roots[1]->text(), caption(270, 1) + " - Fristående");
    EXPECT_EQ(item(roots[1])->pageId, 270000);

    // Below INK1 its attachments by attachment number, BFU below its FR; the shown page is selected.
    const auto& linked = roots[0]->children();
    ASSERT_EQ(linked.size(), 2u);
    EXPECT_EQ(linked[0]->text(), caption(FR, 1));
    EXPECT_EQ(linked[1]->text(), caption(FR, 2));
    EXPECT_EQ(item(linked[1])->instance, 2);
    EXPECT_EQ(item(linked[1])->pageId, FR * 1000);
    ASSERT_EQ(linked[0]->children().size(), 1u);
    EXPECT_EQ(linked[0]->children()[0]->text(), caption(613, 1));
    EXPECT_TRUE(linked[1]->children().empty());
    EXPECT_EQ(win->tree()->selected(), roots[0]);
    // The "Nr2-" of a second instance's label is left out of its tree text.
    RWCString full;
    w->getFormCaption(full, FR, 2);
    EXPECT_TRUE(full.contains(caption(FR, 2)));
    EXPECT_FALSE(caption(FR, 2).contains("-"));

    // A form with a name field shows the caption and the name; without a name the caption alone.
    RWCString bsaCaption;
    w->getFormCaption(bsaCaption, 270, 1);
    EXPECT_EQ(caption(270, 1), bsaCaption);
    CUxForm(&list(), 0, 0).setFieldText(270000004, "Aktiebolaget Ankeborg", 1);
    EXPECT_EQ(caption(270, 1), bsaCaption + ": Aktiebolaget Ankeborg");

    // Choosing an item opens that instance in the same window.
    win->tree()->select(linked[1]);
    settle();
    EXPECT_EQ(w->formWindows().size(), 1u);
    EXPECT_EQ(win->getPageId(), FR * 1000);
    EXPECT_EQ(win->getInstance(), 2);

    // Deleting BFU's parent moves BFU to the free-standing branches when the tree is built again.
    w->deleteFormInstance(FR, 1);
    ASSERT_EQ(w->openForm(102, 1, 0, 0), 1);
    win = window();
    ASSERT_NE(win, nullptr);
    std::vector<RWCString> texts;
    for (kit::gui::zTreeItem* r : win->tree()->roots())
        texts.push_back(r->text());
    EXPECT_NE(std::find(texts.begin(), texts.end(), caption(613, 1) + " - Fristående"), texts.end());
}

TEST_F(FormWindowsTest, NewWindowTakesTheUsersFontTreeWidthAndControlInformation)
{
    {
        CFrameSettings s("2007");
        s.setString("typsnitt\\font\\grundfontBlanketter", "Courier New");
        s.setInt("typsnitt\\storlek\\grundfontBlanketter", 100);
        s.setInt("huvudFonster\\navigeringsTradBredd", 310);
        s.setInt("sakerhetsSystem\\kontrollInfomation", 1);
    }
    start();
    command(691);
    command(746);
    CFormExterior* win = window();
    ASSERT_NE(win, nullptr);
    settle();
    EXPECT_EQ(win->getFontName(), "Courier New");
    EXPECT_EQ(win->getTreeWidth(), 310);
    ASSERT_NE(win->page(), nullptr);
    EXPECT_NE(win->page()->controlInfo(), 0);
    // The tree keeps its width under the key the window was given.
    EXPECT_EQ(win->tree()->widthKey(), "huvudFonster\\navigeringsTradBredd");

    // With the tree switched off a new window has none.
    answerer.answer(kit::mb::IdNo, "Påbörjad").answer(kit::mb::IdNo, "spara");
    command(695);
    ASSERT_TRUE(w->formWindows().empty());
    CFrameSettings("2007").setInt("huvudFonster\\navigeringsTrad", 1);
    command(691);
    command(746);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->tree(), nullptr);
}

TEST_F(FormWindowsTest, SecondInstanceThroughTheChooserAndDeletingTheShownInstance)
{
    start();
    command(691);
    command(746);
    command(744);   // FR from the menu: the first instance needs no choice
    CFormExterior* win = window();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getPageId(), FR * 1000);
    EXPECT_EQ(win->getInstance(), 1);
    EXPECT_EQ(win->tabRow(CFormExterior::NumberRow), nullptr);   // one instance: no number row

    // The chooser lists the instances; "Ny" shows instance 2 in the same window.
    answerer.onDialog([](kit::DialogProbe& d) { d.press(354); }, "Val av exemplar");
    command(744);
    ASSERT_EQ(w->formWindows().size(), 1u);
    EXPECT_EQ(window(), win);
    EXPECT_EQ(win->getInstance(), 2);
    ASSERT_NE(list().findForm(FR, 2), nullptr);
    ASSERT_NE(win->tabRow(CFormExterior::NumberRow), nullptr);
    EXPECT_EQ(win->tabRow(CFormExterior::NumberRow)->count(), 2);
    EXPECT_EQ(win->tabRow(CFormExterior::NumberRow)->tabText(0), "Nummer 1");
    EXPECT_EQ(win->tabRow(CFormExterior::NumberRow)->tabText(1), "2");
    ASSERT_NE(win->tabRow(CFormExterior::PageRow), nullptr);
    EXPECT_EQ(win->tabRow(CFormExterior::PageRow)->tabText(0), "Sida 1");
    EXPECT_EQ(win->tabRow(CFormExterior::PageRow)->tabText(1), "2");

    // A value typed into instance 2 through its live field stays with instance 2.
    CFormInterior* page = win->page();
    ASSERT_NE(page, nullptr);
    CControlData* field = nullptr;
    for (const auto& c : page->controls())
        if (c->controlNo == 2)
            field = c.get();
    ASSERT_NE(field, nullptr);
    page->activateField(field, 0, 0);
    auto* edit = dynamic_cast<CDoubleField*>(page->currentControl());
    ASSERT_NE(edit, nullptr);
    edit->setText("4711");
    edit->commit();
    EXPECT_EQ(CUxForm(&list(), 0, 0).getFieldValue(FR * 1000000 + 2, 2), 4711);
    EXPECT_EQ(CUxForm(&list(), 0, 0).getFieldValue(FR * 1000000 + 2, 1), 0);

    // "Nummer 1" goes back to the first instance.
    answerer.clearRecords();
    RWCString shownFirst;
    answerer.onDialog([&](kit::DialogProbe& d) {
        shownFirst = d.text(382);   // highest first
        EXPECT_TRUE(d.select(382, "1"));
        d.press(1);
    });
    command(744);
    EXPECT_EQ(win->getInstance(), 1);
    EXPECT_EQ(shownFirst, "2");
    answerer.onDialog([](kit::DialogProbe& d) { d.press(1); });
    command(744);
    EXPECT_EQ(win->getInstance(), 2);
    EXPECT_EQ(window(), win);
    EXPECT_EQ(win->getInstance(), 2);
    settle();
    const CFieldDisplay* shown = win->page()->fieldDisplay(2);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->number, 4711);

    // Deleting the instance shown closes its window; the return no longer has it, the other stays.
    *w->getModifiedFlag() = 0;
    w->deleteFormInstance(FR, 2);
    settle();
    EXPECT_TRUE(w->formWindows().empty());
    EXPECT_EQ(w->getActiveFormWindow(), nullptr);
    EXPECT_EQ(list().findForm(FR, 2), nullptr);
    EXPECT_NE(list().findForm(FR, 1), nullptr);
    EXPECT_EQ(*w->getModifiedFlag(), 1);
    // The chooser now offers the remaining instance and a new one.
    answerer.clearRecords();
    bool offersTwo = true;
    answerer.onDialog([&](kit::DialogProbe& d) {
        offersTwo = d.select(382, "2");
        EXPECT_TRUE(d.select(382, "1"));
        d.press(1);
    });
    command(744);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->getInstance(), 1);
    EXPECT_FALSE(offersTwo);
}

TEST_F(FormWindowsTest, PageInstanceAndAttachmentMovesFromTheActiveWindow)
{
    start();
    // Without a form window the moves do nothing and answer 1.
    EXPECT_EQ(command(10017), 1);

    command(691);
    command(746);
    ASSERT_EQ(w->openForm(FR, 1, 0, 0), 1);
    ASSERT_EQ(w->openForm(FR, 2, 0, 0), 1);
    // Series 1 by attachment number: FR 1, FR 2, INK1.
    ASSERT_EQ(list().findForm(FR, 1)->attachmentNo, 1);
    ASSERT_EQ(list().findForm(FR, 2)->attachmentNo, 2);
    ASSERT_EQ(list().findForm(102, 1)->attachmentNo, 3);

    struct Move {
        int fromPage, fromInstance, command, page, instance;
    };
    const int inkLast = 102005, frFirst = FR * 1000, frLast = FR * 1000 + 5;
    const Move moves[] = {
        {102000, 1, 10017, inkLast, 1},   // next page
        {inkLast, 1, 10017, 102000, 1},   // past the last page: the first
        {inkLast, 1, 10016, 102000, 1},   // previous page
        {102000, 1, 10016, 102000, 1},    // before the first: the first
        {102000, 1, 10019, inkLast, 1},   // last page
        {inkLast, 1, 10018, 102000, 1},   // first page
        {frLast, 1, 10021, frLast, 2},    // next instance, same page
        {frLast, 2, 10021, frLast, 1},    // past the last instance: instance 1
        {frFirst, 2, 10020, frFirst, 1},  // previous instance
        {frFirst, 1, 10020, frFirst, 1},  // before the first: instance 1
        {frFirst, 1, 10023, frFirst, 2},  // last instance
        {frLast, 2, 10022, frLast, 1},    // first instance
        {frLast, 1, 10026, frFirst, 2},   // next attachment: its first page
        {frFirst, 2, 10026, 102000, 1},
        {102000, 1, 10025, frFirst, 2},   // previous attachment
        {frFirst, 1, 10025, frFirst, 1},  // no previous attachment: stays
        {frLast, 2, 10027, frFirst, 1},   // first attachment
        {frFirst, 1, 10028, 102000, 1},   // last attachment
        {frFirst, 2, 302, frLast, 2},     // page menu: the second page
        {frLast, 2, 305, frFirst, 2},     // past the pages: the first
    };
    for (const Move& m : moves) {
        ASSERT_EQ(w->openForm(m.fromPage / 1000, m.fromInstance, m.fromPage, 0), 1);
        ASSERT_EQ(command(m.command), 1) << m.command;
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(window()->getPageId(), m.page) << m.command << " from " << m.fromPage << "/" << m.fromInstance;
        EXPECT_EQ(window()->getInstance(), m.instance) << m.command << " from " << m.fromPage << "/" << m.fromInstance;
    }
    EXPECT_EQ(w->formWindows().size(), 1u);

    // Control information and graphics size switch the window and flip their settings.
    CFrameSettings s("2007");
    const int info = window()->page()->controlInfo();
    EXPECT_EQ(command(10032), 1);
    EXPECT_NE(window()->page()->controlInfo(), info);
    EXPECT_EQ(s.getInt("sakerhetsSystem\\kontrollInfomation"), 1);
    command(10032);
    EXPECT_EQ(s.getInt("sakerhetsSystem\\kontrollInfomation"), 0);
    command(10049);
    EXPECT_EQ(s.getInt("zoom\\vaxlaGrafikStorlek"), 1);
    command(10048);
    EXPECT_EQ(s.getInt("zoom\\vaxlaGrafikStorlek"), 0);
}

TEST_F(FormWindowsTest, ToolPaletteFollowsItsMenuItemAndItsCloseBox)
{
    start();
    command(691);
    command(746);
    CFormExterior* win = window();
    ASSERT_NE(win, nullptr);
    CFrameSettings s("2007");
    ASSERT_EQ(s.getInt("huvudFonster\\verktygslada"), 1);   // hidden at first
    EXPECT_EQ(win->toolPalette(), nullptr);

    // The menu item shows it in the open window, inside the children's area at its first place:
    // off the menu bar and the bars above the area.
    w->showNormal();
    w->setGeometry(kit::gui::Rect::fromSize(0, 0, 900, 700));
    settle();
    command(738);
    settle();
    ASSERT_NE(win->toolPalette(), nullptr);
    EXPECT_EQ(s.getInt("huvudFonster\\verktygslada"), 0);
    EXPECT_TRUE(w->menu()->isChecked(738));
    const auto inside = [](const kit::gui::Rect& r, const kit::gui::Rect& area) {
        return r.left > area.left && r.top > area.top && r.right <= area.right && r.bottom <= area.bottom;
    };
    const kit::gui::Rect first = win->toolPalette()->geometry(), firstArea = w->workspaceOnScreen();
    EXPECT_TRUE(inside(first, firstArea));

    // Escape in the palette closes it as its close box does.
    kit::gui::testing::pressKeyNamed(*win->toolPalette(), "Escape");
    settle();
    EXPECT_EQ(win->toolPalette(), nullptr);
    EXPECT_EQ(s.getInt("huvudFonster\\verktygslada"), 1);
    EXPECT_FALSE(w->menu()->isChecked(738));

    // Each opening places it inside the area as it is now: with the main window moved, the place
    // saved at the last closing, now off the area, gives way to the first place.
    w->move(150, 120);
    settle();
    command(738);
    settle();
    ASSERT_NE(win->toolPalette(), nullptr);
    const kit::gui::Rect area = w->workspaceOnScreen();
    ASSERT_NE(area.top, firstArea.top);
    EXPECT_TRUE(inside(win->toolPalette()->geometry(), area));
    EXPECT_EQ(win->toolPalette()->geometry().left - area.left, first.left - firstArea.left);
    EXPECT_EQ(win->toolPalette()->geometry().top - area.top, first.top - firstArea.top);

    // A place the user dragged it to is kept while it lies inside the area.
    win->toolPalette()->move(area.left + 200, area.top + 150);
    settle();
    const kit::gui::Rect dragged = win->toolPalette()->geometry();
    command(738);
    command(738);
    settle();
    ASSERT_NE(win->toolPalette(), nullptr);
    EXPECT_EQ(win->toolPalette()->geometry(), dragged);

    // Its close box hides it and stores it hidden; command 17 brings it back.
    win->toolPalette()->onClose();
    settle();
    EXPECT_EQ(win->toolPalette(), nullptr);
    EXPECT_EQ(s.getInt("huvudFonster\\verktygslada"), 1);
    EXPECT_FALSE(w->menu()->isChecked(738));
    kit::CommandEvent palette(17);
    EXPECT_EQ(w->onCommand(palette), 1);
    settle();
    EXPECT_NE(win->toolPalette(), nullptr);
    command(738);
    settle();
    EXPECT_EQ(win->toolPalette(), nullptr);
}

TEST_F(FormWindowsTest, TreeWidthMessageRebuildsTheWindowOnTheSamePageAndField)
{
    start();
    command(691);
    command(746);
    kit::CommandEvent page(static_cast<std::uint16_t>(framecmd::OpenPage), 0, 102005, 1);
    w->onCommand(page);
    settle();
    CFormExterior* before = window();
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(before->getPageId(), 102005);
    // The focus on the third field of the page.
    CFormInterior* interior = before->page();
    ASSERT_NE(interior, nullptr);
    int enabled = 0;
    CControlData* chosen = nullptr;
    for (const auto& c : interior->controls())
        if (c->enabled && ++enabled == 3) {
            chosen = c.get();
            break;
        }
    ASSERT_NE(chosen, nullptr);
    interior->activateField(chosen, 0, 0);
    const int field = before->getCurrentFieldId();
    ASSERT_EQ(field, 102005000 + chosen->controlNo);

    // The tree was dragged to 280 pixels: the window comes back with that width, page and field.
    CFrameSettings("2007").setInt("huvudFonster\\navigeringsTradBredd", 280);
    kit::Message reopen(mainmsg::ReopenFormWindow, 0, 0);
    EXPECT_EQ(w->handleMessage(reopen), 1);
    settle();
    CFormExterior* after = window();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(w->formWindows().size(), 1u);
    EXPECT_EQ(after->getPageId(), 102005);
    EXPECT_EQ(after->getInstance(), 1);
    EXPECT_EQ(after->getCurrentFieldId(), field);
    EXPECT_EQ(after->getTreeWidth(), 280);

    // Without a form window the message does nothing.
    answerer.answer(kit::mb::IdNo, "Påbörjad").answer(kit::mb::IdNo, "spara");
    command(695);
    EXPECT_EQ(w->handleMessage(reopen), 0);
    EXPECT_TRUE(w->formWindows().empty());
}

} // namespace

namespace {

TEST_F(FormWindowsTest, ViewItemsToggleTheElementTheirCheckMarkAndTheirSetting)
{
    start();
    command(691);
    command(746);
    command(744);
    ASSERT_NE(window(), nullptr);
    CFrameSettings s("2007");
    struct Row {
        int command;
        const char* key;
    };
    const Row rows[] = {{730, "huvudFonster\\verktygsRad"},     {731, "huvudFonster\\statusRad"},
                        {732, "huvudFonster\\serieflikRad"},    {733, "huvudFonster\\sidflikRad"},
                        {734, "huvudFonster\\nummerflikRad"},   {735, "huvudFonster\\blankettflikRad"},
                        {736, "huvudFonster\\navigeringsTrad"}, {738, "huvudFonster\\verktygslada"},
                        {739, "huvudFonster\\blanketthanterare"}};
    // The stored value is what the menu item passes: 0 hides, any other value (7 too) shows.
    for (const bool withWindow : {true, false}) {
        if (!withWindow) {
            answerer.answer(kit::mb::IdNo, "Påbörjad").answer(kit::mb::IdNo, "spara");
            command(695);
            ASSERT_TRUE(w->formWindows().empty());
        }
        for (const Row& r : rows)
            for (const int stored : {0, 1, 7}) {
                SCOPED_TRACE(std::to_string(r.command) + " stored " + std::to_string(stored) +
                             (withWindow ? " with a window" : " without"));
                s.setInt(r.key, stored);
                command(r.command);
                settle();
                const bool shown = stored != 0;
                EXPECT_EQ(s.getInt(r.key), shown ? 0 : 1);
                EXPECT_EQ(w->menu()->isChecked(r.command), shown);
                if (r.command == 730) {
                    EXPECT_EQ(w->isToolbarShown(), shown);
                }
                if (r.command == 731) {
                    EXPECT_EQ(w->isStatusLineShown(), shown);
                }
                if (r.command == 739) {
                    EXPECT_EQ(s.getInt("projektHanteraren\\infoTyp"), shown ? 605 : 606);
                }
                if (!withWindow) {
                    EXPECT_TRUE(w->formWindows().empty());
                    continue;
                }
                CFormExterior* win = window();
                ASSERT_NE(win, nullptr);
                EXPECT_EQ(w->formWindows().size(), 1u);
                if (r.command == 733) {
                    EXPECT_EQ(win->tabRow(CFormExterior::PageRow) != nullptr, shown);
                }
                if (r.command == 736) {
                    EXPECT_EQ(win->tree() != nullptr, shown);
                }
                if (r.command == 738) {
                    EXPECT_EQ(win->toolPalette() != nullptr, shown);
                }
            }
    }
}

TEST_F(FormWindowsTest, TabRowToggleReopensTheSamePlaceKeepingTypedText)
{
    writeNumberPage(FR * 1000 + 5, {1, 2, 12});
    kit::resetCaches();
    start();
    command(691);
    command(746);
    ASSERT_NE(w->ensureForm(FR, 1), nullptr);
    ASSERT_NE(w->ensureForm(FR, 2), nullptr);
    ASSERT_NE(w->ensureForm(FR, 3), nullptr);
    const int pageId = FR * 1000 + 5;
    w->openForm(FR, 3, pageId, 0);
    settle();
    CFormExterior* before = window();
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(before->getPageId(), pageId);
    ASSERT_EQ(before->getInstance(), 3);
    CFormInterior* page = before->page();
    CControlData* field = nullptr;
    for (const auto& c : page->controls())
        if (c->controlNo == 12)
            field = c.get();
    ASSERT_NE(field, nullptr);
    page->activateField(field, 0, 0);
    auto* edit = dynamic_cast<CDoubleField*>(page->currentControl());
    ASSERT_NE(edit, nullptr);
    edit->setText("812");   // typed, not yet committed

    for (const int item : {733, 732, 735, 734, 736}) {
        SCOPED_TRACE(item);
        command(item);
        settle();
        CFormExterior* after = window();
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(w->formWindows().size(), 1u);
        EXPECT_EQ(after->getPageId(), pageId);
        EXPECT_EQ(after->getInstance(), 3);
        EXPECT_EQ(after->getCurrentFieldId(), pageId * 1000 + 12);
        EXPECT_EQ(CUxForm(&list(), 0, 0).getFieldValue(pageId * 1000 + 12, 3), 812);
    }
    EXPECT_EQ(window()->tabRow(CFormExterior::PageRow), nullptr);
    EXPECT_EQ(CFrameSettings("2007").getInt("huvudFonster\\sidflikRad"), 1);
}

// The own attachment's text block is a memo: Return breaks its line where the cursor stands (the
// frame's Enter would move on), and the lines reach the form when the cursor leaves it.
TEST_F(FormWindowsTest, ReturnInTheOwnAttachmentsTextBlockBreaksTheLine)
{
    start();
    command(691);
    const int pageId = form::EGEN * 1000;
    ASSERT_NE(w->ensureForm(form::EGEN, 1), nullptr);
    w->openForm(form::EGEN, 1, pageId, 10);
    settle();
    ASSERT_NE(window(), nullptr);
    CFormInterior* page = window()->page();
    ASSERT_EQ(window()->getCurrentFieldId(), pageId * 1000 + 10);
    auto* memo = dynamic_cast<CMemoField*>(page->currentControl());
    ASSERT_NE(memo, nullptr);
    kit::gui::testing::typeText(*memo, "Rad ett");
    kit::gui::testing::pressKey(*memo, kit::gui::vk::Return);
    kit::gui::testing::typeText(*memo, "Rad två");
    settle();
    EXPECT_EQ(window()->getCurrentFieldId(), pageId * 1000 + 10);
    EXPECT_EQ(page->currentControl(), memo);
    EXPECT_EQ(kit::toUtf8(memo->text()), kit::toUtf8(RWCString("Rad ett\r\nRad två")));

    page->activateField(page->findControlData(3), 0, 0);
    settle();
    RWCString stored;
    CUxForm(&list(), form::EGEN, 1).getFieldText(stored, pageId * 1000 + 10);
    EXPECT_EQ(kit::toUtf8(stored), kit::toUtf8(RWCString("Rad ett\r\nRad två")));
}

} // namespace

// ---- the note window

namespace {

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

class NoteWindowTest : public FormWindowsTest {
protected:
    // Notes sit beside the return, outside the program folder.
    fs::path note = fs::temp_directory_path() / (program.filename().string() + "-note.html");
    ~NoteWindowTest() override
    {
        w.reset(); // a note still open is written as its window closes
        std::error_code ec;
        fs::remove(note, ec);
    }
    CWPWFrame* openNote(const std::string& bytes)
    {
        std::ofstream(note, std::ios::binary) << bytes;   // written as given (a note is UTF-8)
        CWPWFrame* n = w->openWordProcessorFrame(kit::pathText(note));
        settle();
        return n;
    }
    // The focus leaves the note as a click elsewhere takes it.
    void leave(CWPWFrame* n)
    {
        n->onFocus(false);
        settle();
    }
};

TEST_F(NoteWindowTest, LeavingWritesAChangedNoteOnceAndMarksTheReturn)
{
    start();
    CWPWFrame* n = openNote(kit::toUtf8(std::string_view("<html><body><p>Första</p></body></html>")));
    ASSERT_EQ(w->getActiveNoteWindow(), n);
    EXPECT_EQ(n->control()->plainText(), "Första");
    const auto written = fs::last_write_time(note);
    *w->getModifiedFlag() = 0;
    leave(n);
    EXPECT_EQ(fs::last_write_time(note), written);   // unchanged: nothing written
    EXPECT_EQ(*w->getModifiedFlag(), 0);

    n->control()->insertText("Ny rad ");
    leave(n);
    EXPECT_EQ(*w->getModifiedFlag(), 1);
    EXPECT_EQ(n->isModified(), 0);
    EXPECT_NE(readAll(note).find("Ny rad"), std::string::npos);
    fs::remove(note);
    leave(n);                                       // a second leave writes nothing
    EXPECT_FALSE(fs::exists(note));
}

TEST_F(NoteWindowTest, ClosingAndOpeningAFormSaveTheNote)
{
    start();
    command(691);
    command(746);
    CWPWFrame* n = openNote("Vanlig text");
    EXPECT_EQ(n->control()->plainText(), "Vanlig text");
    n->control()->insertText("Tillägg ");
    // Opening a form closes the active note window first, which writes it.
    ASSERT_EQ(w->openForm(FR, 1, 0, 0), 1);
    settle();
    EXPECT_EQ(w->getActiveNoteWindow(), nullptr);
    EXPECT_NE(readAll(note).find(kit::toUtf8(std::string_view("Tillägg"))), std::string::npos);

    n = openNote("Andra");
    n->control()->insertText("Stängd ");
    EXPECT_TRUE(n->close());
    settle();
    EXPECT_NE(readAll(note).find(kit::toUtf8(std::string_view("Stängd"))), std::string::npos);
}

TEST_F(NoteWindowTest, CommandsReachTheEditorOrAreConsumed)
{
    start();
    CWPWFrame* n = openNote("a");
    struct C {
        int id;
        int result;
    };
    for (const C c : {C{10032, 1}, C{176, 1}, C{198, 1}, C{14002, 1}}) {
        kit::CommandEvent e(static_cast<std::uint16_t>(c.id));
        EXPECT_EQ(n->onCommand(e), c.result) << c.id;
    }
    kit::CommandEvent query(14001);
    n->onCommand(query);
    EXPECT_EQ(query.result, 1);
    // 10001 (Enter) and 10029 (Tab) arrive as keys: the editor's text grows by a new line and a tab.
    kit::CommandEvent enter(10001), tab(10029);
    n->onCommand(enter);
    n->onCommand(tab);
    const std::string text = n->control()->plainText().str();
    EXPECT_NE(text.find('\n'), std::string::npos) << text;
    EXPECT_NE(text.find('\t'), std::string::npos) << text;
    EXPECT_EQ(n->isModified(), 1);
}

TEST_F(NoteWindowTest, AnUnreadableNoteIsShownEmptyAndNeverWrittenOver)
{
    start();
    const std::string old = std::string("{\\rtf1\\ansi gammal anteckning}") + '\0' + "\x01\x02";
    CWPWFrame* n = openNote(old);
    EXPECT_EQ(n->control()->plainText(), "");
    n->control()->insertText("Ändrad");
    leave(n);
    kit::CommandEvent save(10054);
    n->onCommand(save);
    EXPECT_TRUE(n->close());
    settle();
    EXPECT_EQ(readAll(note), old);
}
