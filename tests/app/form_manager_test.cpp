// The form manager offscreen: its tree pane (reading the tree texts, selection, deleting, dragging,
// the wheel), the manager over the main window's return (the two sections, the repair pass, sorting,
// renumbering, creating, attaching and detaching, the drop targets, menus, remarks and printing) and
// the instance dialogs.

#include "app/ManagerDialogs.h"
#include "app/ProjectManager.h"
#include "app/WMain.h"
#include "tests/app/MainWindowFixture.h"
#include "core/Files.h"
#include "forms/definitions/DefinitionFiles.h"
#include "document/PrivatePart.h"
#include "forms/model/FieldValue.h"
#include "forms/model/FormLists.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/FormSupport.h"
#include "forms/model/NavigationTree.h"
#include "core/NumberUtil.h"
#include "forms/model/UxForm.h"
#include "kit/print/PrintJob.h"
#include "kit/print/Spooler.h"
#include "kit/tools/BinFile.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <random>
#include <string>

namespace {

using kit::testing::ScriptedAnswerer;

void writeFile(const RWCString& name, const std::string& bytes)
{
    kit::BinFile f(name, "wb");
    ASSERT_TRUE(f.isOpen());
    f.writeBytes(bytes.data(), bytes.size());
}

// The texts below a node, depth first, each indented by two blanks per level.
std::string outline(const CProjectNode* n, int depth = 0)
{
    std::string out = std::string(static_cast<std::size_t>(depth) * 2, ' ') + n->text.data() + "\n";
    for (const auto& c : n->children)
        out += outline(c.get(), depth + 1);
    return out;
}

CProjectNode* findNode(CProjectNode* n, const RWCString& text)
{
    if (n->text == text)
        return n;
    for (const auto& c : n->children)
        if (CProjectNode* hit = findNode(c.get(), text))
            return hit;
    return nullptr;
}

kit::Point centreOf(const CProjectPane& pane, const CProjectNode* node)
{
    for (const auto& p : pane.placedNodes())
        if (p.node == node)
            return kit::Point{(p.box.left + p.box.right) / 2, (p.box.top + p.box.bottom) / 2};
    ADD_FAILURE() << "node not placed";
    return kit::Point{-100, -100};
}

// ---- The tree pane ----

class ProjectPaneTest : public MainWindowTest {
protected:
    ProjectPaneTest()
    {
        host = std::make_unique<kit::gui::Window>();
        host->resize(600, 400);
        pane = new CProjectPane(host.get());
        pane->setGeometry(kit::gui::Rect{0, 0, 600, 400});
        pane->setRootText("Anna");
        pane->setSectionTexts("Kopplade", "Fristående");
        pane->tickCount = [this] { return now; };
    }
    // Loads the first section from the text and answers the section's outline.
    std::string loadFirst(const std::string& text)
    {
        writeFile(pane->firstFile(), text);
        writeFile(pane->secondFile(), "");
        pane->loadDisplayTree();
        return outline(pane->firstSection());
    }
    void click(int button, CProjectNode* node, unsigned at)
    {
        now = at;
        const kit::Point p = centreOf(*pane, node);
        pane->onMouseDown(button, p);
        pane->onMouseUp(button, p);
    }

    std::unique_ptr<kit::gui::Window> host;
    CProjectPane* pane;
    unsigned now = 1000;
};

TEST_F(ProjectPaneTest, TreeTextsAreReadByTheirRules)
{
    const std::string tabs18(18, '\t'), tabs19(19, '\t');
    std::string deep;
    for (int i = 0; i <= 18; ++i)
        deep += std::string(static_cast<std::size_t>(i), '\t') + "L" + std::to_string(i) + "\n";
    struct Case {
        const char* name;
        std::string text;
        const char* message;   // empty: read without a message
        int nodes;             // nodes below the section afterwards
    } cases[] = {
        {"first line with a tab", "\tK4\n", "Text file contains too many tabs = aborting read", 0},
        {"two levels at once", "K1\n\t\tK4\nK5\n", "Text file contains too many tabs = aborting read", 1},
        {"18 tabs reached one level at a time", deep, "", 19},
        {"19 tabs", deep + tabs19 + "L19\n", "Text file contains too many tabs = aborting read", 19},
        {"254 characters", std::string(254, 'x') + "\n", "", 1},
        {"255 characters", "K1\n" + std::string(255, 'x') + "\n", "Text file contains too long line - aborting read.", 1},
        {"tab-only lines change nothing", "K1\n\t\t\t\n\tK4\n", "", 2},
    };
    for (const Case& c : cases) {
        answerer.clearRecords();
        const std::string shown = loadFirst(c.text);
        int count = -1;
        for (char ch : shown)
            count += ch == '\n';
        EXPECT_EQ(count, c.nodes) << c.name << "\n" << shown;
        if (*c.message) {
            ASSERT_EQ(answerer.questions().size(), 1u) << c.name;
            EXPECT_EQ(answerer.questions()[0].text, c.message) << c.name;
            EXPECT_EQ(answerer.questions()[0].style & kit::mb::IconMask, kit::mb::IconInformation);
        } else {
            EXPECT_TRUE(answerer.questions().empty()) << c.name;
        }
    }
    EXPECT_EQ(loadFirst("K1\n\tK4\n\t\tK4A\n\tK5\n"), "Kopplade\n  K1\n    K4\n      K4A\n    K5\n");
    EXPECT_EQ(pane->selected(), pane->displayRoot());
}

TEST_F(ProjectPaneTest, BothAllowedSectionsHoldTheTreeFileAndAnswerPairs)
{
    const RWCString folder = getProgramFolder();
    writeFile(CNavigationTree::treeFileName(folder, "ZZTEST"), "ZZTEST\n\tK4\n\t\tK4A\nN1\n");
    pane->setTreeFile("ZZTEST");
    ASSERT_TRUE(pane->loadAllowedTree());
    const CProjectNode* root = pane->allowedRoot();
    EXPECT_EQ(outline(root->children[0].get()), std::string("Kopplade\n  ZZTEST\n    K4\n      K4A\n  N1\n"));
    EXPECT_EQ(outline(root->children[1].get()).substr(10), outline(root->children[0].get()).substr(8));
    EXPECT_TRUE(pane->containsText("K4A"));
    EXPECT_TRUE(pane->allowsPair("K4", "K4A"));
    EXPECT_FALSE(pane->allowsPair("ZZTEST", "K4A"));
    std::filesystem::remove(kit::resolve(CNavigationTree::treeFileName(folder, "ZZTEST")));
    // A missing file leaves both sections empty.
    EXPECT_TRUE(pane->loadAllowedTree());
    EXPECT_TRUE(pane->allowedRoot()->children[0]->children.empty());
}

TEST_F(ProjectPaneTest, DoubleClicksOpenOnceAndDeleteAsksFirst)
{
    loadFirst("1\n\tK4\n\tK5\n\t\tK2\n");
    CProjectNode* k4 = findNode(pane->displayRoot(), "K4");
    std::vector<RWCString> opened;
    pane->openCallback = [&](int, const RWCString& t) { opened.push_back(t); };
    click(kit::gui::LeftButton, k4, 1000);
    click(kit::gui::LeftButton, k4, 1200);   // the pair: opens once
    click(kit::gui::LeftButton, k4, 1400);   // a third quick click starts a new pair
    EXPECT_EQ(opened, (std::vector<RWCString>{"K4"}));
    click(kit::gui::LeftButton, k4, 1500);
    EXPECT_EQ(opened.size(), 2u);

    std::vector<RWCString> removed;
    pane->nodeRemovedCallback = [&](const RWCString& t) { removed.push_back(t); };
    // Delete on a section does nothing.
    pane->selectNode(pane->firstSection());
    pane->onKeyDown(kit::gui::vk::Delete, 0);
    EXPECT_TRUE(answerer.questions().empty());
    // On K5: the question, No keeps it; Yes takes its subtree and selects what follows.
    CProjectNode* k5 = findNode(pane->displayRoot(), "K5");
    pane->selectNode(k5);
    answerer.answer(kit::mb::IdNo, "Vill du ta bort K5?");
    pane->onKeyDown(kit::gui::vk::Delete, 0);
    EXPECT_NE(findNode(pane->displayRoot(), "K5"), nullptr);
    pane->selectNode(k4);
    answerer.answer(kit::mb::IdYes, "Vill du ta bort K4?");
    pane->onKeyDown(kit::gui::vk::Delete, 0);
    EXPECT_EQ(findNode(pane->displayRoot(), "K4"), nullptr);
    EXPECT_EQ(removed, (std::vector<RWCString>{"K4", ""}));
    ASSERT_NE(pane->selected(), nullptr);
    EXPECT_EQ(pane->selected()->text, "K5");
    EXPECT_EQ(answerer.questions().back().style & kit::mb::IconMask, kit::mb::IconQuestion);
}

TEST_F(ProjectPaneTest, DragRulesAndMovedSubtree)
{
    writeFile(pane->firstFile(), "1\n\tK4\n\t\tK4A\n\t\t\tBSA\n\tK5\n");
    writeFile(pane->secondFile(), "N1\n\tN1A\n");
    pane->loadDisplayTree();
    // Every pair is allowed by the tree of forms; the section rules still hold.
    pane->formCodeCallback = [](const RWCString& t) { return t; };
    const RWCString folder = getProgramFolder();
    writeFile(CNavigationTree::treeFileName(folder, "ZZDRAG"), "1\n\tK4\n\t\tK4A\n\tK5\n\t\tK4\n\t\tK4A\nK4A\n\tK4\nN1\n\tN1A\n\tK4\n");
    pane->setTreeFile("ZZDRAG");
    pane->loadAllowedTree();
    CProjectNode* root = pane->displayRoot();
    CProjectNode* k4 = findNode(root, "K4");
    CProjectNode* k4a = findNode(root, "K4A");
    CProjectNode* k5 = findNode(root, "K5");
    CProjectNode* n1 = findNode(root, "N1");
    CProjectNode* n1a = findNode(root, "N1A");
    struct Case {
        const char* name;
        CProjectNode* target;
        CProjectNode* dragged;
        bool allowed;
    } cases[] = {
        {"first section onto the second section node", pane->secondSection(), k4, true},
        {"first section below the second section", n1, k4, false},
        {"second section's child, not directly below it", pane->secondSection(), n1a, true},
        {"directly below the second section onto it", pane->secondSection(), n1, false},
        {"onto its own parent", findNode(root, "1"), k4, false},
        {"onto its own grandchild (the tree would permit it)", k4a, k4, false},
        {"a pair of the tree", k5, k4, true},
        {"a pair the tree lacks", k5, findNode(root, "BSA"), false},
        {"onto itself", k4, k4, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pane->isDropAllowed(c.target, c.dragged), c.allowed) << c.name;

    // Dragging K4 onto K5: the callback before and after, and K4 with its subtree below K5.
    std::vector<std::pair<RWCString, RWCString>> drops;
    pane->dropCallback = [&](const RWCString& a, const RWCString& b) { drops.emplace_back(a, b); };
    pane->onMouseDown(kit::gui::LeftButton, centreOf(*pane, k4));
    EXPECT_TRUE(pane->isDragging());
    const kit::Point over = centreOf(*pane, k5);
    pane->onMouseMove(over);
    EXPECT_EQ(pane->cursorId(), CProjectPane::CursorDrag);
    pane->onMouseUp(kit::gui::LeftButton, over);
    EXPECT_FALSE(pane->isDragging());
    EXPECT_EQ(drops, (std::vector<std::pair<RWCString, RWCString>>{{"K4", "K5"}, {"", ""}}));
    EXPECT_EQ(outline(findNode(pane->displayRoot(), "K5")), "K5\n  K4\n    K4A\n      BSA\n");
    std::filesystem::remove(kit::resolve(CNavigationTree::treeFileName(folder, "ZZDRAG")));
}

TEST_F(ProjectPaneTest, WheelScrollsByPageOrLineAndIgnoresCtrl)
{
    std::string text = "1\n";
    for (int i = 0; i < 60; ++i)
        text += "\tK" + std::to_string(i) + "\n";
    loadFirst(text);
    kit::gui::zPaneScrollerAuto* s = pane->scroller();
    ASSERT_NE(s, nullptr);
    auto wheel = [&](int delta, unsigned keys) {
        kit::Message m(kit::msg::MouseWheel, (static_cast<std::uint32_t>(delta & 0xFFFF) << 16) | keys, 0);
        pane->handleMessage(m);
        return pane->scrollOrigin().y;
    };
    EXPECT_EQ(wheel(-120, 8), 0);                      // Ctrl: nothing
    const int line = wheel(-120, 4);                    // Shift: one line
    EXPECT_EQ(line, s->lineHeight());
    const int page = wheel(-120, 0) - line;             // plain: one page
    EXPECT_EQ(page, s->pageHeight());
    EXPECT_EQ(wheel(120, 4), page);                     // back up one line
}

// ---- The manager over the main window's return ----

// A program folder with the build's files and pages for the forms the cases use: K10 has three
// pages.
class FormManagerTest : public MainWindowTest {
protected:
    FormManagerTest()
    {
        namespace fs = std::filesystem;
        std::random_device rd;
        program = fs::temp_directory_path() / ("vt-manager-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(program);
        for (const auto& e : fs::directory_iterator(VT_BIN_DIR))
            fs::create_symlink(e.path(), program / e.path().filename());
        auto page = [&](int pageId, std::vector<CControlData> fields) {
            // A link into the built program folder is replaced, never written through.
            fs::remove(program / (std::to_string(pageId) + ".ctl"));
            EXPECT_TRUE(writeControlFile(kit::pathText(program / (std::to_string(pageId) + ".ctl")), fields));
        };
        auto text = [](int no) {
            CControlData c;
            c.assign(10, 10 + no * 30, 300, 35 + no * 30, TEXT_FIELD, "", 1, 60, 60, no);
            return c;
        };
        for (int f : {form::K1, form::K4, form::K5, form::N1, form::N1A, form::FR, form::BK10, form::K4A})
            page(f * 1000, {text(1)});
        for (int p : {0, 5, 10})
            page(form::K10 * 1000 + p, {text(1)});
        ::setenv("VELTORAN_PROGRAM_DIR", program.c_str(), 1);
        kit::resetCaches();
        spooler = std::make_unique<kit::print::FolderSpooler>((program / "spool").string());
        previousSpooler = kit::print::installSpooler(spooler.get());
        buildEveryForm();
        command(691);   // a new return
        // The cases build their own form lists: no form window may hold an instance they replace.
        w->closeAllChildren();
        // The return check makes no remarks unless a case asks for them.
        w->settings()->setInt("projektHanteraren\\infoTyp", 606);
    }
    ~FormManagerTest() override
    {
        w.reset();
        kit::print::installSpooler(previousSpooler);
        std::error_code ec;
        std::filesystem::remove_all(program, ec);
    }
    CFormInstance* add(int formNo, int instance, int attachment, int parent, int series = 1)
    {
        CFormInstance* f = list().addForm(formNo, instance, attachment, parent, series, 0);
        list().invalidateIndex();
        return f;
    }
    CUxProjectManager* open()
    {
        answerer.clearRecords();
        w->showProjectManager();
        settle();
        return w->activeProjectManager();
    }
    std::string tree(CUxProjectManager* m) { return outline(m->pane()->displayRoot()); }
    std::vector<kit::print::FolderSpooler::Job> spooled()
    {
        return kit::print::FolderSpooler::jobs((program / "spool").string());
    }

    std::filesystem::path program;
    std::unique_ptr<kit::print::FolderSpooler> spooler;
    kit::print::Spooler* previousSpooler = nullptr;
};

TEST_F(FormManagerTest, SectionsShowAttachedAndFreeInstances)
{
    list().deleteAll();
    add(form::K1, 1, 1, 3);
    add(form::K10, 1, 2, 0);
    add(form::INK1, 1, 3, 0);
    add(form::K5, 2, 4, 1);
    add(form::K4, 1, 5, 1);
    CUxProjectManager* m = open();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(tree(m), "Namnlös\n  Kopplade\n    1\n      K1 bilaga 1\n        Nr2-K5 bilaga 4\n        K4 bilaga 5\n"
                       "  Fristående\n    K10 bilaga 2\n");

    // Without a main form: "Kopplade" is empty and every instance is free-standing.
    delete m;
    list().deleteAll();
    add(form::K1, 1, 1, 0);
    add(form::K10, 1, 2, 1);
    m = open();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(tree(m), "Namnlös\n  Kopplade\n  Fristående\n    K1 bilaga 1\n      K10 bilaga 2\n");
}

TEST_F(FormManagerTest, RepairPassFixesNumbersAndLinks)
{
    list().deleteAll();
    add(form::INK1, 1, 9, 0);
    add(form::K1, 1, 1, 9);
    add(form::K5, 1, 2, 7);          // its parent does not exist: detached
    add(form::K10, 1, 1, 0);         // the same number as K1: the first in the list moves
    add(form::K4A, 1, 3, 1);         // K4A below K1 is not in the tree of forms: detached
    *w->getModifiedFlag() = 0;
    CUxProjectManager* m = open();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(list().findForm(form::K5, 1)->parentAttachmentNo, 0);
    EXPECT_EQ(list().findForm(form::K4A, 1)->parentAttachmentNo, 0);
    EXPECT_NE(list().findForm(form::K1, 1)->attachmentNo, list().findForm(form::K10, 1)->attachmentNo);
    EXPECT_EQ(list().findForm(form::K10, 1)->attachmentNo, 1);
    // The main form keeps the highest number.
    EXPECT_EQ(list().findForm(form::INK1, 1)->attachmentNo, list().lastAttachmentNumber(1));

    // A rebuild never marks the return changed, whatever it called.
    *w->getModifiedFlag() = 0;
    m->rebuildTree();
    EXPECT_EQ(*w->getModifiedFlag(), 0);
}

// A firm's return of thousands of instances: a rebuild of the tree, the repair pass and opening a
// form window look at each instance a bounded number of times, and the tree shows every one of them.
TEST_F(FormManagerTest, TheTreeOfALargeReturnLooksAtEachInstanceAFewTimes)
{
    list().deleteAll();
    add(form::INK1, 1, 1, 0);
    CUxProjectManager* m = open();
    ASSERT_NE(m, nullptr);
    for (int size : {2000, 4000}) {
        list().deleteAll();
        // K10s below INK1 (the last number), each tenth with a K5 below it; the rest free-standing.
        auto append = [&](int formNo, int instance, int attachment, int parent) {
            auto* f = new CFormInstance();
            f->formNo = formNo;
            f->instance = instance;
            f->attachmentNo = attachment;
            f->parentAttachmentNo = parent;
            list().appendInstance(f);
        };
        int k5 = 0;
        for (int a = 1; a < size; ++a) {
            if (a % 10 == 0)
                append(form::K5, ++k5, a, a - 1);
            else
                append(form::K10, a, a, a % 3 ? size : 0);
        }
        append(form::INK1, 1, size, 0);
        list().invalidateIndex();
        // The rebuild's return check looks for the main form some thirty times, each a pass or two.
        const std::uint64_t before = seriesWalkVisits();
        m->rebuildTree();
        EXPECT_LE(seriesWalkVisits() - before, 40u * size) << size;
        const CProjectNode* first = m->pane()->firstSection();
        ASSERT_EQ(first->children.size(), 1u) << size;
        auto count = [](const CProjectNode* n, auto& self) -> std::size_t {
            std::size_t k = 0;
            for (const auto& c : n->children)
                k += 1 + self(c.get(), self);
            return k;
        };
        EXPECT_EQ(count(m->pane()->displayRoot(), count), static_cast<std::size_t>(size) + 2) << size;
        EXPECT_EQ(m->pane()->firstSection()->children[0]->children.size(),
                  static_cast<std::size_t>(std::count_if(list().instances.begin(), list().instances.end(), [&](const CFormInstance* f) {
                      return f->parentAttachmentNo == size;
                  }))) << size;

        auto visits = [] { return seriesWalkVisits() + formListScanVisits(); };
        // The repair pass as the manager opens, beside the rebuild it ends with (whose return check
        // walks the forms' instances on its own), on a return it has repaired once.
        m->checkAttachments(true);
        std::uint64_t mark = visits();
        const std::uint64_t reads = definitionFileReads();
        m->rebuildTree();
        const std::uint64_t rebuild = visits() - mark;
        // The return check's remarks take their values from a page read before.
        EXPECT_LE(definitionFileReads() - reads, 2u) << size;
        // The rebuild and its return check: every walk of a form's instances or of a series is a
        // step through an index, not a pass over the list.
        EXPECT_LE(rebuild, 60u * size) << size;
        mark = visits();
        m->checkAttachments(true);
        EXPECT_LE(visits() - mark, rebuild + 20u * size) << size;
        // A form window of a K10: its lists of forms and instances.
        mark = visits();
        ASSERT_TRUE(w->openForm(form::K10, 1, 0, 0)) << size;
        EXPECT_LE(visits() - mark, 20u * size) << size;
        w->closeAllChildren();
        // Numbering the series again after its first number went: every number moves down by one.
        list().removeForm(list().findInSeries(1, 1)->formNo, list().findInSeries(1, 1)->instance);
        mark = visits();
        w->renumberSeries(&list(), 1);
        EXPECT_LE(visits() - mark, 4u * size) << size;
        EXPECT_EQ(list().lastAttachmentNumber(1), size - 1) << size;
        EXPECT_EQ(list().findForm(form::INK1, 1)->attachmentNo, size - 1) << size;
        m = open();
        ASSERT_NE(m, nullptr);
    }
}

TEST_F(FormManagerTest, SortingByNameAndByNumber)
{
    list().deleteAll();
    add(form::N1A, 1, 1, 0);
    add(form::K10, 1, 2, 0);
    add(form::N1, 1, 3, 0);
    add(form::K5, 2, 4, 0);
    add(form::K4, 1, 5, 0);
    add(form::K5, 1, 6, 0);
    add(form::INK1, 1, 7, 0);
    CUxProjectManager* m = open();
    ASSERT_NE(m, nullptr);
    m->dialogs.sortChoice = [] { return 2; };
    m->sortAttachmentNumbers();
    std::vector<RWCString> order;
    for (int a = list().firstAttachmentNumber(1); a; a = list().nextAttachmentNumber(a, 1))
        order.push_back(formInstanceLabel(list().findInSeries(a, 1)->formNo, list().findInSeries(a, 1)->instance, 0));
    EXPECT_EQ(order, (std::vector<RWCString>{"K4", "K5", "Nr2-K5", "K10", "N1", "N1A", "1"}));
    EXPECT_EQ(answerer.sounds().back(), "ding.wav");

    // By number: 1, 2, 3 ... in the present order; the main form stays last.
    list().findForm(form::K10, 1)->attachmentNo = 40;
    list().invalidateIndex();
    m->dialogs.sortChoice = [] { return 1; };
    m->sortAttachmentNumbers();
    EXPECT_LT(list().findForm(form::K10, 1)->attachmentNo, list().lastAttachmentNumber(1));
    EXPECT_EQ(list().findForm(form::INK1, 1)->attachmentNo, list().lastAttachmentNumber(1));
    EXPECT_LE(list().lastAttachmentNumber(1), 8);
}

// Numbering a series from 1 as the walk does it step by step (each number met moves with
// setAttachmentNumber: the first of a number in list order, a holder of the new number after the
// highest, children after their parent): repeated, negative and zero numbers, other series beside.
TEST_F(FormManagerTest, NumberingASeriesGivesWhatTheStepByStepWalkGave)
{
    unsigned seed = 7;
    auto random = [&](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + static_cast<int>((seed >> 16) % static_cast<unsigned>(hi - lo + 1));
    };
    auto fill = [](CForm2Dlist& l, const std::vector<std::array<int, 4>>& spec) {
        l.deleteAll();
        int instance = 0;
        for (const auto& [attachment, parent, seriesNo, formNo] : spec)
            l.appendInstance(new CFormInstance(formNo, ++instance, attachment, parent, seriesNo, 0));
    };
    auto numbers = [](const CForm2Dlist& l) {
        std::vector<std::pair<int, int>> out;
        for (const CFormInstance* f : l.instances)
            out.emplace_back(f->attachmentNo, f->parentAttachmentNo);
        return out;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<std::array<int, 4>> spec(static_cast<std::size_t>(random(0, 12)));
        for (auto& s : spec)
            s = {random(round % 3 ? 1 : -2, 9), random(0, 9), random(1, 2), random(0, 1) ? form::K10 : form::K5};
        CForm2Dlist stepwise, at;
        fill(stepwise, spec);
        *w->getModifiedFlag() = 0;
        int counter = 0;
        for (int a = stepwise.firstAttachmentNumber(1); a; a = stepwise.nextAttachmentNumber(counter, 1)) {
            ++counter;
            if (a != counter)
                w->setAttachmentNumber(&stepwise, a, counter, 1);
        }
        const int modified = *w->getModifiedFlag();
        fill(at, spec);
        *w->getModifiedFlag() = 0;
        w->renumberSeries(&at, 1);
        ASSERT_EQ(numbers(at), numbers(stepwise)) << round;
        ASSERT_EQ(*w->getModifiedFlag(), modified) << round;
    }
}

TEST_F(FormManagerTest, RenumberCreateAndTheirRefusals)
{
    list().deleteAll();
    add(form::K5, 1, 1, 0);
    add(form::K10, 1, 2, 0);
    add(form::INK1, 1, 3, 0);
    CUxProjectManager* m = open();
    ASSERT_NE(m, nullptr);
    CProjectPane* pane = m->pane();
    pane->selectNode(findNode(pane->displayRoot(), "K5 bilaga 1"));
    // Its own number is taken.
    m->dialogs.attachmentNumber = [](int current, int& n) {
        EXPECT_EQ(current, 1);
        n = 1;
        return true;
    };
    answerer.answer(kit::mb::IdOk, "Detta bilagenummer är redan upptaget. Var god välj ett annat.");
    m->changeAttachmentNumber();
    EXPECT_EQ(answerer.pending(), 0u);
    m->dialogs.attachmentNumber = [](int, int& n) {
        n = 7;
        return true;
    };
    m->changeAttachmentNumber();
    EXPECT_EQ(list().findForm(form::K5, 1)->attachmentNo, 7);
    EXPECT_EQ(pane->selected()->text, "K5 bilaga 7");

    // Create: a form of several instances proposes its next instance; a wrong label is refused.
    RWCString proposed;
    m->dialogs.newForm = [&](RWCString& text, const RWCString& e1, const RWCString&) {
        proposed = text;
        EXPECT_EQ(e1, "För att skapa blanketten K4, skriv K4");
        text = "Nr2-K5";
        return true;
    };
    m->createAttachment();
    EXPECT_EQ(proposed, "Nr2-K5");
    EXPECT_NE(list().findForm(form::K5, 2), nullptr);
    m->dialogs.newForm = [](RWCString& text, const RWCString&, const RWCString&) {
        text = "QQ9";
        return true;
    };
    answerer.answer(kit::mb::IdOk, "Denna bilaga/blankett finns inte.");
    m->createAttachment();
    EXPECT_EQ(answerer.pending(), 0u);
}

TEST_F(FormManagerTest, DetachingAsksAndTheDropTargetsOpenAfterAPause)
{
    list().deleteAll();
    add(form::INK1, 1, 2, 0);
    add(form::K1, 1, 1, 2);
    CUxProjectManager* m = open();
    ASSERT_NE(m, nullptr);
    // Dropping on "Fristående" asks; No leaves the return as it was.
    answerer.answer(kit::mb::IdNo, "Vill du frikoppla K1 bilaga 1?");
    m->onDrop("K1 bilaga 1", "Fristående");
    m->onDrop("", "");
    EXPECT_EQ(list().findForm(form::K1, 1)->parentAttachmentNo, 2);
    answerer.answer(kit::mb::IdYes, "Vill du frikoppla");
    m->onDrop("K1 bilaga 1", "Fristående");
    EXPECT_EQ(list().findForm(form::K1, 1)->parentAttachmentNo, 0);

    // The trash can opens after 750 ms over it during a drag, closes after 750 ms away from it.
    std::vector<int> pauses;
    CDragAndDropChild* trash = m->trashCan();
    trash->pause = [&](int ms) { pauses.push_back(ms); };
    const kit::gui::Rect g = trash->geometry();
    const kit::Point inside{(g.left + g.right) / 2, (g.top + g.bottom) / 2};
    trash->routedMove(inside, 0);
    EXPECT_FALSE(trash->isOpen());
    EXPECT_EQ(trash->routedRelease(), 0);   // a closed target takes no drop
    trash->routedMove(inside, 1);
    EXPECT_TRUE(trash->isOpen());
    trash->routedMove(inside, 1);            // already open: no second pause
    EXPECT_EQ(trash->routedRelease(), 600);
    trash->routedMove(kit::Point{g.right + 40, g.bottom + 40}, 1);
    EXPECT_FALSE(trash->isOpen());
    EXPECT_EQ(pauses, (std::vector<int>{750, 750}));

    // Through the tree: a node dragged from the pane over the printer opens it; the release prints.
    m->rebuildTree();
    CProjectPane* pane = m->pane();
    CDragAndDropChild* printer = m->printer();
    printer->pause = [&](int ms) { pauses.push_back(ms); };
    const kit::gui::Rect pg = pane->geometry();
    const kit::gui::Rect pr = printer->geometry();
    const kit::Point overPrinter{(pr.left + pr.right) / 2 - pg.left, (pr.top + pr.bottom) / 2 - pg.top};
    pane->onMouseDown(kit::gui::LeftButton, centreOf(*pane, findNode(pane->displayRoot(), "K1 bilaga 1")));
    pane->onMouseMove(overPrinter);
    EXPECT_TRUE(printer->isOpen());
    int printed = 0;
    m->services.printInstance = [&](int f, int i, int, int) {
        printed = f * 10 + i;
        return 1;
    };
    pane->onMouseUp(kit::gui::LeftButton, overPrinter);
    EXPECT_EQ(printed, form::K1 * 10 + 1);

    // A drop on the open lid deletes after the question, with the trash sound; the lid closes.
    m->rebuildTree();
    m->pane()->selectNode(findNode(m->pane()->displayRoot(), "K1 bilaga 1"));
    trash->routedMove(inside, 1);
    answerer.answer(kit::mb::IdYes, "Vill du ta bort K1 bilaga 1?");
    m->onDropTarget(trash->routedRelease(), m->pane()->getSelectedText());
    EXPECT_EQ(list().findForm(form::K1, 1), nullptr);
    EXPECT_FALSE(trash->isOpen());
    EXPECT_TRUE(answerer.sounds().back().contains("trash.wav"));
}

TEST_F(FormManagerTest, ContextMenusMarksAndHints)
{
    list().deleteAll();
    add(form::INK1, 1, 3, 0);
    add(form::K10, 1, 1, 3);
    add(form::BK10, 1, 2, 1);
    CUxProjectManager* m = open();
    ASSERT_NE(m, nullptr);
    CProjectPane* pane = m->pane();
    // Root and sections: the click sound and no menu.
    pane->selectNode(pane->displayRoot());
    answerer.clearRecords();
    m->onContextMenu(kit::gui::RightButton, "Kopplade");
    EXPECT_TRUE(answerer.requests().empty()) << answerer.requests()[0].text.data();
    EXPECT_TRUE(answerer.sounds().back().contains("click.wav"));

    CProjectNode* k10 = findNode(pane->displayRoot(), "K10 bilaga 1");
    ASSERT_NE(k10, nullptr);
    pane->selectNode(k10);
    std::vector<RWCString> texts;
    std::vector<int> ids;
    for (const kit::MenuItem& i : m->contextMenuItems(k10->text)) {
        ids.push_back(i.id);
        texts.push_back(i.text);
    }
    // K10 has four pages: 401-404, then the manager's items; 514 because it has a child.
    EXPECT_EQ(ids, (std::vector<int>{401, 402, 403, 404, 0, 500, 501, 502, 0, 514, 0, 512, 513, 0, 503, 504, 0, 505}));
    EXPECT_EQ(texts[1], "Gå till sida K10-2");
    EXPECT_EQ(texts[9], "Kollapsa träd...");
    EXPECT_EQ(texts[14], "Skriv ut K10");
    EXPECT_EQ(texts[15], "Skriv ut Blanketthanteraren");
    pane->toggleSelected();
    EXPECT_EQ(m->contextMenuItems(k10->text)[9].text, "Expandera träd...");
    // Empty space: create, sort and print the tree.
    std::vector<int> emptyIds;
    for (const kit::MenuItem& i : m->contextMenuItems(RWCString()))
        emptyIds.push_back(i.id);
    EXPECT_EQ(emptyIds, (std::vector<int>{500, 502, 504}));

    // 402 opens the second page.
    pane->selectNode(findNode(pane->displayRoot(), "K10 bilaga 1"));
    kit::CommandEvent go(402);
    m->onCommand(go);
    settle();
    FormWindowView* shown = w->getActiveFormWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getPageId(), pageNumberToPageId(form::K10, 2));

    // A page chosen in the menu opens only after the right-button press has returned: the form
    // window may close the manager, which is still handling that press.
    m = open();
    m->pane()->selectNode(findNode(m->pane()->displayRoot(), "K10 bilaga 1"));
    answerer.pickPopup(403);
    m->onContextMenu(kit::gui::RightButton, "K10 bilaga 1");
    const FormWindowView* before = w->getActiveFormWindow();
    EXPECT_TRUE(!before || before->getPageId() != pageNumberToPageId(form::K10, 3));
    settle();
    shown = w->getActiveFormWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getPageId(), pageNumberToPageId(form::K10, 3));

    // The marks toggle and show in the menu.
    m = open();
    m->pane()->selectNode(findNode(m->pane()->displayRoot(), "K10 bilaga 1"));
    kit::CommandEvent mark(512);
    m->onCommand(mark);
    EXPECT_EQ(CUxForm(&list(), 0, 0).isMarkedForPrint(form::K10, 1), 1);
    m->pane()->selectNode(findNode(m->pane()->displayRoot(), "K10 bilaga 1"));
    bool checked = false;
    for (const kit::MenuItem& i : m->contextMenuItems("K10 bilaga 1"))
        if (i.id == 512)
            checked = i.checked;
    EXPECT_TRUE(checked);

    // Hints of the buttons; the renumber hint follows the selection.
    EXPECT_EQ(m->buttonHint(600), "Dra den bilaga du vill ta bort till soptunnan och släpp den då locket öppnas");
    EXPECT_EQ(m->buttonHint(603), "Klicka här för att byta bilagenummer");
    m->pane()->selectNode(m->pane()->displayRoot());
    EXPECT_EQ(m->buttonHint(603), "Markera en blankett och klicka här för att byta bilagenummer");
    EXPECT_EQ(m->buttonHint(619), "");
}

// Remarks: instances of the remark form with their fields, made by a stand-in for the return check.
// The node whose tree text (a remark's message) is the text.
CProjectNode* byShownText(CUxProjectManager* m, CProjectNode* n, const RWCString& text)
{
    ProjectTreeInfo info;
    m->onTreeInfo(n->text, info);
    if (info.text == text)
        return n;
    for (const auto& c : n->children)
        if (CProjectNode* hit = byShownText(m, c.get(), text))
            return hit;
    return nullptr;
}

TEST_F(FormManagerTest, RemarksHangInTheTreeAndCanBeSwitchedOffAndRestored)
{
    // A return with a wrong personal number and no municipality: an error and a warning.
    const RWCString wrongNumber = "Felaktigt personnummer/organisationsnummer i basuppgifterna";
    const RWCString noMunicipality = "Du har inte valt någon kommun/församling i basuppgifterna";
    list().deleteAll();
    add(form::INK1, 1, 1, 0);
    w->privatePart().setPersonalNo("640823-3235");
    w->settings()->setInt("projektHanteraren\\infoTyp", 605);
    CUxProjectManager* m = open();
    ASSERT_NE(m, nullptr);
    CProjectNode* error = byShownText(m, m->pane()->displayRoot(), wrongNumber);
    CProjectNode* warning = byShownText(m, m->pane()->displayRoot(), noMunicipality);
    ASSERT_NE(error, nullptr) << tree(m);
    ASSERT_NE(warning, nullptr) << tree(m);
    // After the rebuild the remarks wait in series 10.
    EXPECT_EQ(list().findForm(form::INFO, 1)->series, 10);
    ProjectTreeInfo info;
    m->onTreeInfo(warning->text, info);
    EXPECT_EQ(info.kind, 2);
    EXPECT_EQ(info.colour, kit::gui::Color::rgb(255, 202, 149));
    m->onTreeInfo(error->text, info);
    EXPECT_EQ(info.kind, 1);

    // Selecting the error: its advice in the note, the indicator of errors.
    m->pane()->selectNode(error);
    EXPECT_FALSE(m->noteText().isNull());
    EXPECT_EQ(m->indicatorId(), 619);
    // Its menu: the way to the remark and 516 only.
    std::vector<int> ids;
    std::vector<RWCString> texts;
    for (const kit::MenuItem& i : m->contextMenuItems(error->text)) {
        ids.push_back(i.id);
        texts.push_back(i.text);
    }
    EXPECT_EQ(ids, (std::vector<int>{401, 516}));
    EXPECT_EQ(texts, (std::vector<RWCString>{"Gå för att korrigera fel", "Visa inte detta fel mer"}));

    // A double click follows the remark: its command 698 reaches the main window.
    std::vector<int> reached;
    w->onHandlerCalled = [&](int id) { reached.push_back(id); };
    answerer.completeDialog(false); // the basic-data dialog, closed
    m->onOpen(kit::gui::LeftButton, error->text);
    settle();
    w->onHandlerCalled = nullptr;
    EXPECT_NE(std::find(reached.begin(), reached.end(), 698), reached.end());
    for (const auto& q : answerer.questions())
        EXPECT_FALSE(q.text.contains("inte tillåten")) << q.text.data();
    m = w->activeProjectManager();
    ASSERT_NE(m, nullptr);
    error = byShownText(m, m->pane()->displayRoot(), wrongNumber);
    ASSERT_NE(error, nullptr);
    m->pane()->selectNode(error);

    // "Visa inte detta fel mer": the error is gone after the rebuild, the warning stays.
    kit::CommandEvent hide(516);
    m->onCommand(hide);
    EXPECT_EQ(byShownText(m, m->pane()->displayRoot(), wrongNumber), nullptr);
    EXPECT_NE(byShownText(m, m->pane()->displayRoot(), noMunicipality), nullptr);
    // The restore button brings it back.
    m->restoreRemarks();
    EXPECT_NE(byShownText(m, m->pane()->displayRoot(), wrongNumber), nullptr);

    // Errors only: the warning goes.
    m->remarkButton(607);
    EXPECT_EQ(w->settings()->getInt("projektHanteraren\\infoTyp"), 607);
    EXPECT_NE(byShownText(m, m->pane()->displayRoot(), wrongNumber), nullptr);
    EXPECT_EQ(byShownText(m, m->pane()->displayRoot(), noMunicipality), nullptr);
}

TEST_F(FormManagerTest, ACheckThatRecalculatesMarksTheReturnModifiedOnlyWhenItChangedIt)
{
    // A return whose tax calculation has not yet taken over the salary.
    list().deleteAll();
    add(form::INK1, 1, 1, 0);
    add(form::SBCU, 1, 0, 0, 3);
    CUxForm values(&list(), 0, 0);
    values.setFieldValue(102000010, 300000, 1);
    int* modified = w->getModifiedFlag();
    *modified = 0;
    w->settings()->setInt("projektHanteraren\\infoTyp", 605);
    CUxProjectManager* m = open();
    ASSERT_NE(m, nullptr);
    // The check recalculated the tax: the return changed, and is marked so.
    EXPECT_EQ(values.getFieldValue(900000017, 1), 300000);
    EXPECT_EQ(*modified, 1);
    // Once saved, a rebuild over the same figures changes nothing and leaves the flag down.
    *modified = 0;
    m->remarkButton(605);
    EXPECT_EQ(*modified, 0);
}

TEST_F(FormManagerTest, PrintingTheTreeAndADroppedFormGoThroughTheSpool)
{
    list().deleteAll();
    add(form::INK1, 1, 2, 0);
    add(form::FR, 1, 1, 2);
    CUxProjectManager* m = open();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->printTree(), 1);
    for (int i = 0; i < 50 && spooled().empty(); ++i)
        settle();
    auto jobs = spooled();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_NE(jobs[0].title.find("Utskrift"), std::string::npos);
    EXPECT_TRUE(answerer.sounds().back().contains("print.wav"));

    // The printer target prints the dropped instance through the frame's print.
    m->onDropTarget(601, "FR bilaga 1");
    if (zPrintJob* job = w->currentPrintJob())
        while (job->step()) {
        }
    settle();
    EXPECT_EQ(spooled().size(), 2u);
}

TEST_F(FormManagerTest, MenuItemOpensTheManagerAndTheRemarkAreaFollowsTheSetting)
{
    list().deleteAll();
    add(form::INK1, 1, 1, 0);
    command(893);
    settle();
    CUxProjectManager* m = w->activeProjectManager();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->remarkArea());
    EXPECT_EQ(m->caption(), "Blanketthanteraren");
    kit::CommandEvent query(12011);
    EXPECT_EQ(w->UXMain::onCommand(query), 1);
    EXPECT_EQ(query.valueA, 1);

    // Switched off: no remark area and no check at the rebuild.
    w->settings()->setInt("huvudFonster\\blanketthanterare", 1);
    command(893);
    settle();
    m = w->activeProjectManager();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->remarkArea());
    EXPECT_EQ(list().findForm(form::INFO, 1), nullptr);
}

// ---- Instance dialogs ----

TEST_F(FormManagerTest, InstanceChoiceListsHighestFirstAndNyTakesTheLowestFreeNumber)
{
    EXPECT_EQ(lowestFreeInstance({1, 2, 4}), 3);
    EXPECT_EQ(lowestFreeInstance({2, 3}), 1);
    EXPECT_EQ(lowestFreeInstance({1, 2, 3}), 4);
    EXPECT_EQ(lowestFreeInstance({5, 2, 1}), 3);

    list().deleteAll();
    add(form::FR, 1, 1, 0);
    add(form::FR, 2, 2, 0);
    add(form::FR, 5, 3, 0);
    std::vector<RWCString> shown;
    answerer.onDialog([&](kit::DialogProbe& d) {
        shown.push_back(d.text(382));
        d.press(354);
    }, "Val av exemplar");
    EXPECT_EQ(chooseFormInstance(w.get(), form::FR, list(), true), 3);
    EXPECT_EQ(shown, (std::vector<RWCString>{"5"}));
    answerer.onDialog([](kit::DialogProbe& d) {
        d.key("Down");
        d.press(2);
    });
    EXPECT_EQ(chooseFormInstance(w.get(), form::FR, list(), true), 0);
    // A form that may exist once, or has no instance, needs no choice.
    EXPECT_EQ(chooseFormInstance(w.get(), form::K10, list(), true), 1);
    EXPECT_EQ(chooseFormInstance(w.get(), form::INK1, list(), true), 1);

    // The limits: 20 characters for a new form, three digits for a number.
    auto dialogs = programManagerDialogs(w.get());
    answerer.onDialog([](kit::DialogProbe& d) {
        d.focus(324);
        d.type("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        d.press(1);
    }, "Skapa ny blankett");
    RWCString text;
    ASSERT_TRUE(dialogs.newForm(text, "a", "b"));
    EXPECT_EQ(text, "ABCDEFGHIJKLMNOPQRST");
    answerer.onDialog([](kit::DialogProbe& d) {
        EXPECT_FALSE(d.isEnabled(324));
        EXPECT_EQ(d.text(324), "12");
        d.focus(325);
        d.type("98765");
        d.press(1);
    }, "Ändra bilagenummer");
    int n = 0;
    ASSERT_TRUE(dialogs.attachmentNumber(12, n));
    EXPECT_EQ(n, 987);

    // The go-to dialog: the labels of series 1; an empty text is still an answer.
    answerer.onDialog([](kit::DialogProbe& d) { d.press(1); }, "Gå till blankett");
    RWCString page;
    EXPECT_TRUE(chooseFormPage(w.get(), RWCString(), "x", "y", list(), page));
    EXPECT_EQ(formPageLabels(list()), (std::vector<RWCString>{"FR", "Nr2-FR", "Nr5-FR"}));
}

TEST_F(FormManagerTest, SortChoiceAnswersByTheShownPage)
{
    answerer.onDialog([](kit::DialogProbe& d) { d.press(1); }, "Sortera bilagor");
    EXPECT_EQ(runSortChoice(w.get()), 1);
    answerer.completeDialog(false);
    EXPECT_EQ(runSortChoice(w.get()), 0);
}

} // namespace

namespace {

// The root names the taxpayer and the return's file as the file is named, letters in their case.
TEST_F(FormManagerTest, TheRootNamesTheFileWithItsCase)
{
    w->privatePart().setNamn("Öberg Åsa Änglund");
    const RWCString file = folder + "\\Åsa Öberg.dk7";
    answerer.onDialog([](kit::DialogProbe& p) { p.press(2); }, "Ändra Status").pickFile(file);
    command(696);
    ASSERT_EQ(w->getFileName().isNull(), false);
    CUxProjectManager* m = open();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->rootText(), "Öberg Åsa Änglund -- Åsa Öberg");
}

} // namespace
