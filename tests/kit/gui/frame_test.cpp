#include "kit/gui/Application.h"
#include "kit/gui/Controls.h"
#include "kit/gui/DialogWindow.h"
#include "kit/gui/Frame.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/tools/CodePage.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>

#include <cstdlib>
#include <filesystem>
#include <vector>

using namespace kit::gui;

namespace {

class FrameTest : public kit::gui::testing::GuiTest {};

// A child that records its commands and may refuse to close.
class Child : public zMDIChildFrame {
public:
    Child(zMDIAppFrame* f, const RWCString& caption, bool visible = true) : zMDIChildFrame(f, caption, visible) {}
    std::vector<int> commands;
    int refuseClose = 0;
    int activations = 0;
    int onCommand(kit::CommandEvent& e) override
    {
        commands.push_back(e.id);
        return 1;
    }
    int onClose() override { return refuseClose; }
    int onActivate(bool active) override
    {
        activations += active;
        return 0;
    }
    int draw(kit::gui::Display& d) override
    {
        d.moveTo(0, 0);
        d.lineTo(50, 50);
        return 1;
    }
};

struct Handlers : zEvH {
    std::vector<int> handled;
    int onFile(kit::CommandEvent& e)
    {
        handled.push_back(e.id);
        return 1;
    }
    int onForm(kit::CommandEvent& e)
    {
        handled.push_back(e.id);
        return 0;   // refused: the frame's onCommand sees the command as well
    }
};

// The test frame: menu bar, toolbar, status line and two children.
struct TestFrame {
    zMDIAppFrame frame{"Veltoran Taxeringsår 2007"};
    Handlers handlers;
    zMDIMarginFrame* top;
    zMDIMarginFrame* bottom;
    zToolbar* toolbar;
    zStatusLineEZ* status;
    Child* a;
    Child* b;

    TestFrame()
    {
        auto* menu = new Menu(900);
        menu->bind(&handlers, &Handlers::onFile, 691, 714);
        menu->bind(&handlers, &Handlers::onForm, 768);
        frame.setMenu(menu);
        frame.loadAccelerators(901);
        top = new zMDIMarginFrame(&frame, zMDIMarginFrame::Top);
        toolbar = new zToolbar(top, &frame, 43);
        top->setBar(toolbar);
        zBitmap strip;
        strip.loadResource(902);
        toolbar->addButton(691, strip, 0, 32, Point{4, 4}, "Ny");
        toolbar->addButton(692, strip, 1, 32, Point{44, 4}, "Öppna");
        toolbar->addButton(714, strip, 2, 32, Point{84, 4}, "Avsluta")->setRaised(true);
        zComboBoxFull* zoom = toolbar->addComboBox(102, res::Rect{90, 3, 37, 65});
        for (const char* s : {"140 %", "100 %", "Bredd", "Sida"})
            zoom->add(s);
        zoom->setEditText("100 %");
        bottom = new zMDIMarginFrame(&frame, zMDIMarginFrame::Bottom);
        status = new zStatusLineEZ(bottom);
        bottom->setBar(status);
        frame.setStatusLine(status);
        status->addItem(100, 350);
        status->setText("Starta genom att välja ny på arkivmenyn...");
        frame.resize(900, 600);
        frame.show();
        a = new Child(&frame, "Nr1 - INK1");
        b = new Child(&frame, "BAS");
        frame.tile();
    }
};

void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &e);
}

QAction* menuAction(zMDIAppFrame& f, int id)
{
    f.buildMenus();
    for (QAction* a : static_cast<QMainWindow*>(f.qwidget())->menuBar()->findChildren<QAction*>())
        if (a->data().toInt() == id)
            return a;
    return nullptr;
}

} // namespace

TEST_F(FrameTest, AnotherWindowOfTheProgramKeepsItsKeys)
{
    TestFrame t;
    settle();
    t.b->activate();
    settle();
    // A window of its own (as the help viewer is): its keys are not the frame's accelerators.
    QLineEdit other;
    other.show();
    settle();
    pressKey(&other, Qt::Key_N, Qt::ControlModifier);
    pressKey(&other, Qt::Key_Return);
    settle();
    EXPECT_TRUE(t.handlers.handled.empty());
    EXPECT_TRUE(t.b->commands.empty());
}

TEST_F(FrameTest, AcceleratorsReachTheirCommandsButNotUnderAModalDialog)
{
    TestFrame t;
    settle();
    t.b->activate();
    settle();
    ASSERT_EQ(t.frame.activeChild(), t.b);
    QWidget* target = t.b->qwidget();

    pressKey(target, Qt::Key_N, Qt::ControlModifier);
    settle();
    EXPECT_EQ(t.handlers.handled, (std::vector<int>{691}));   // the binding ended it

    // A FRAME entry skips the bindings: the form command bound to 768 never sees it.
    pressKey(target, Qt::Key_Delete, Qt::ShiftModifier);
    // A key without a binding goes through the frame to the active child.
    pressKey(target, Qt::Key_Down);
    settle();
    EXPECT_EQ(t.handlers.handled, (std::vector<int>{691}));
    EXPECT_EQ(t.b->commands, (std::vector<int>{768, 10003}));

    // The menu's form item: its handler refuses, so the frame's onCommand sees it as well.
    kit::CommandEvent e(768);
    t.frame.dispatchCommand(e);
    EXPECT_EQ(t.handlers.handled, (std::vector<int>{691, 768}));
    EXPECT_EQ(t.b->commands.back(), 768);

    // Under a modal dialog keys go to the dialog unchanged.
    DialogWindow d(&t.frame, 903);
    kit::DialogProbe& p = d.openForProbe();
    pressKey(target, Qt::Key_N, Qt::ControlModifier);
    p.focus(101);
    p.key("Enter");   // the dialog's own Enter: its default button
    settle();
    EXPECT_TRUE(p.closed());
    EXPECT_EQ(t.handlers.handled, (std::vector<int>{691, 768}));
    EXPECT_EQ(t.b->commands.size(), 3u);
    d.finishProbe();

    // The toolbar sends through the same dispatch.
    t.toolbar->button(692)->click();
    settle();
    EXPECT_EQ(t.handlers.handled.back(), 692);
}

// Return in a multi-line field that wants it is a line break, not the frame's Enter; a multi-line
// field without it still gives the frame's command.
TEST_F(FrameTest, ReturnInAMultiLineFieldThatWantsItBreaksTheLine)
{
    TestFrame t;
    settle();
    t.b->activate();
    settle();
    zEditBox memo(t.b, 201, nullptr, 0, true);
    zEditBox plain(t.b, 202, nullptr, 0, false);
    memo.show();
    plain.show();
    memo.setText("rad ett");
    auto* edit = static_cast<QPlainTextEdit*>(memo.qwidget());
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    pressKey(edit, Qt::Key_Return);
    settle();
    EXPECT_EQ(edit->toPlainText().toStdString(), "rad ett\n");
    EXPECT_TRUE(t.b->commands.empty());

    plain.qwidget()->setFocus();
    pressKey(plain.qwidget(), Qt::Key_Return);
    settle();
    EXPECT_EQ(t.b->commands, (std::vector<int>{10001}));
    EXPECT_TRUE(plain.text().isNull());
}

TEST_F(FrameTest, RefusedCloseKeepsTheChildAndActivationIsNotified)
{
    TestFrame t;
    settle();
    t.a->refuseClose = 1;
    t.a->activate();
    settle();
    EXPECT_GE(t.a->activations, 1);
    EXPECT_FALSE(t.a->close());
    settle();
    ASSERT_EQ(t.frame.children().size(), 2u);

    // Ctrl+F4 closes the active child through the same question.
    pressKey(t.a->qwidget(), Qt::Key_F4, Qt::ControlModifier);
    settle();
    EXPECT_EQ(t.frame.children().size(), 2u);

    t.b->activate();
    settle();
    EXPECT_TRUE(t.b->close());
    settle();
    EXPECT_EQ(t.frame.children(), (std::vector<zMDIChildFrame*>{t.a}));
}

TEST_F(FrameTest, MenuStateHintsStatusItemsAndProgress)
{
    TestFrame t;
    Menu& m = *t.frame.menu();
    EXPECT_TRUE(m.isChecked(740));
    EXPECT_FALSE(m.isEnabled(741));
    EXPECT_FALSE(menuAction(t.frame, 741)->isEnabled());
    t.frame.enableCommand(692, false);
    EXPECT_FALSE(menuAction(t.frame, 692)->isEnabled());
    EXPECT_FALSE(t.toolbar->button(692)->isEnabled());
    t.frame.checkCommand(692, true);
    EXPECT_TRUE(menuAction(t.frame, 692)->isEnabled());
    EXPECT_TRUE(menuAction(t.frame, 692)->isChecked());
    EXPECT_TRUE(t.toolbar->button(692)->isEnabled());

    // The highlighted item's hint shows in the first pane, restored when the menu closes.
    auto* file = qobject_cast<QMenu*>(menuAction(t.frame, 691)->parent());
    ASSERT_TRUE(file);
    emit file->aboutToShow();
    menuAction(t.frame, 714)->hover();
    EXPECT_EQ(t.status->text(), "Avslutar programmet");
    emit file->aboutToHide();
    EXPECT_EQ(t.status->text(), "Starta genom att välja ny på arkivmenyn...");

    t.status->setItemText(100, "INK1 sida 1");
    EXPECT_EQ(t.status->itemText(100), "INK1 sida 1");
    zStatusLineEZ::Progress* p = t.status->addProgressItem();
    p->setPercent(40);
    EXPECT_EQ(p->text(), "40%");
    p->setPercent(0);
    EXPECT_EQ(p->text(), "");

    // Popups can be put in and taken out of the bar.
    m.insertPopup(2, "&Fönster", {});
    EXPECT_EQ(m.popupCount(), 3);
    m.deletePopup(2);
    EXPECT_EQ(m.popupCount(), 2);
    // After the bar was rebuilt twice, one click still runs its command once.
    t.handlers.handled.clear();
    menuAction(t.frame, 714)->trigger();
    EXPECT_EQ(t.handlers.handled, std::vector<int>{714});
    m.appendToFirstDropDown(441, "Kulrix");
    EXPECT_TRUE(m.has(441));

    // State by id follows every change of the tree: an item put in with a popup (one also with an
    // id already in the bar) is found and greyed on the bar, and gone with its popup.
    kit::gui::res::MenuItemDef extra, again;
    extra.id = 950;
    extra.text = "Extra";
    again.id = 714;
    again.text = "Avsluta igen";
    m.insertPopup(0, "&Mer", {extra, again});
    ASSERT_TRUE(m.has(950));
    t.frame.enableCommand(950, false);
    EXPECT_FALSE(m.isEnabled(950));
    EXPECT_FALSE(menuAction(t.frame, 950)->isEnabled());
    t.frame.enableCommand(714, false);
    EXPECT_FALSE(menuAction(t.frame, 714)->isEnabled());
    m.deletePopup(0);
    EXPECT_FALSE(m.has(950));
    EXPECT_FALSE(m.isEnabled(714));
    t.frame.enableCommand(714, true);
    EXPECT_TRUE(menuAction(t.frame, 714)->isEnabled());
    EXPECT_EQ(m.text(441), "Kulrix");
}

TEST_F(FrameTest, ALongStatusTextLeavesTheFrameItsSize)
{
    TestFrame t;
    kit::gui::processPendingEvents();
    const int width = t.frame.geometry().width();
    t.status->setText(RWCString(std::string(400, 'x')));
    kit::gui::processPendingEvents();
    EXPECT_EQ(t.frame.geometry().width(), width);
    EXPECT_EQ(t.status->text(), RWCString(std::string(400, 'x')));
}

TEST_F(FrameTest, HiddenChildDrawsOntoAnotherDisplayAndToolWindowsDoNotActivate)
{
    TestFrame t;
    settle();
    Child hidden(&t.frame, "Utskrift", false);
    EXPECT_FALSE(hidden.isVisible());
    RecordingDisplay rd(100, 100);
    hidden.drawOnDisplay(rd);
    EXPECT_FALSE(rd.primitives().empty());

    zDialogFrame palette(&t.frame, "Verktyg", Rect::fromSize(40, 60, 120, 200));
    palette.showInactive();
    settle();
    EXPECT_TRUE(palette.isVisible());
    EXPECT_TRUE(palette.qwidget()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(palette.qwidget()->windowFlags() & Qt::Tool);
    EXPECT_EQ(palette.geometry().left, 40);

    // A palette made while the frame holds its drawing paints once the frame draws again.
    t.frame.suspendRedraw(true);
    zDialogFrame late(&t.frame, "Verktyg", Rect::fromSize(40, 60, 120, 200));
    late.showInactive();
    t.frame.suspendRedraw(false);
    settle();
    EXPECT_TRUE(late.qwidget()->updatesEnabled());
    EXPECT_TRUE(t.frame.qwidget()->updatesEnabled());

    // Sizers: a bar along the top and a pane filling the rest.
    Window host;
    host.resize(200, 100);
    host.show();
    Window bar(&host), pane(&host);
    zGravitySizer s1(&bar, zGravitySizer::Top, 20), s2(&pane, zGravitySizer::Fill);
    host.resize(300, 150);
    settle();
    EXPECT_EQ(bar.geometry(), (Rect{0, 0, 300, 20}));
    EXPECT_EQ(pane.geometry(), (Rect{0, 20, 300, 150}));
}

namespace {

// A widget that counts its paints.
struct PaintCounter : QWidget {
    using QWidget::QWidget;
    int paints = 0;
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

// A maximized child shows no frame: a focus change inside it paints nothing at its contents' edges,
// while a child in a window of its own keeps its frame.
TEST_F(FrameTest, FocusMovingInsideAMaximizedChildLeavesItsEdgesUnpainted)
{
    TestFrame t;
    t.a->maximize();
    t.a->activate();
    settle();
    QWidget* contents = t.a->qwidget();
    PaintCounter left(contents), right(contents);
    left.setGeometry(0, 0, 30, 20);
    right.setGeometry(contents->width() - 30, 0, 30, 20);
    QLineEdit one(contents), two(contents);
    one.setGeometry(100, 60, 80, 20);
    two.setGeometry(100, 90, 80, 20);
    left.show();
    right.show();
    one.show();
    two.show();
    one.setFocus();
    settle();
    ASSERT_EQ(contents->geometry(), contents->parentWidget()->rect());
    left.paints = right.paints = 0;
    for (int i = 0; i < 3; ++i) {
        two.setFocus();
        settle();
        one.setFocus();
        settle();
    }
    EXPECT_EQ(left.paints, 0);
    EXPECT_EQ(right.paints, 0);
    EXPECT_EQ(t.frame.activeChild(), t.a);

    auto* sub = qobject_cast<QMdiSubWindow*>(contents->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->showNormal();
    settle();
    EXPECT_GT(sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub), 0);
    EXPECT_GT(contents->geometry().left(), 0);
}

// For a person: VT_GRAB_DIR=<folder> writes the test frame as a PNG there.
TEST_F(FrameTest, TheFrameDeletesItsBandsAndBars)
{
    std::vector<kit::WindowId> ids;
    {
        TestFrame t;
        settle();
        ids = {t.top->handle(), t.toolbar->handle(), t.bottom->handle(), t.status->handle()};
        // A band deleted on its own takes its bar along and leaves the frame without a status line.
        delete t.bottom;
        EXPECT_EQ(t.frame.statusLine(), nullptr);
        EXPECT_EQ(Window::fromHandle(ids[3]), nullptr);
    }
    for (const kit::WindowId id : ids)
        EXPECT_EQ(Window::fromHandle(id), nullptr) << id;

    // A status line straight on the frame is the frame's as well.
    kit::WindowId lone = 0;
    {
        zMDIAppFrame frame("Ram");
        auto* s = new zStatusLineEZ(&frame);
        EXPECT_EQ(frame.statusLine(), s);
        lone = s->handle();
    }
    EXPECT_EQ(Window::fromHandle(lone), nullptr);
}

TEST_F(FrameTest, GrabsTheFrame)
{
    TestFrame t;
    settle();
    const char* dir = std::getenv("VT_GRAB_DIR");
    const std::string path = std::string(dir ? dir : ::testing::TempDir().c_str()) + "/frame.png";
    EXPECT_TRUE(grab(t.frame, path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

TEST_F(FrameTest, ChangingOneDropDownLeavesTheOtherDropDownsOfTheBar)
{
    TestFrame t;
    Menu& m = *t.frame.menu();
    QMenuBar* bar = static_cast<QMainWindow*>(t.frame.qwidget())->menuBar();
    const auto titles = [&] {
        QStringList out;
        for (QAction* a : bar->actions())
            out << a->text();
        return out;
    };
    const auto menuTitles = [&] {
        QStringList out;
        for (int p = 0; p < m.popupCount(); ++p)
            out << QString::fromStdString(kit::toUtf8(m.popupText(p)));
        return out;
    };
    ASSERT_EQ(m.popupCount(), 2);
    QMenu* second = bar->actions().at(1)->menu();
    ASSERT_TRUE(second);

    kit::gui::res::MenuItemDef extra;
    extra.id = 950;
    extra.text = "Extra";
    m.insertPopup(1, "&Mer", {extra});
    EXPECT_EQ(titles(), menuTitles());
    EXPECT_EQ(bar->actions().at(2)->menu(), second);
    t.handlers.handled.clear();
    menuAction(t.frame, 950)->trigger();
    EXPECT_TRUE(t.handlers.handled.empty());   // no binding: the frame's own command handling

    m.deletePopup(1);
    EXPECT_EQ(titles(), menuTitles());
    EXPECT_EQ(bar->actions().at(1)->menu(), second);
    EXPECT_EQ(menuAction(t.frame, 950), nullptr);

    // The first drop-down made again with its new item: a click runs its command once.
    m.bind(&t.handlers, &Handlers::onFile, 715);
    m.appendToFirstDropDown(715, "Sist");
    EXPECT_EQ(titles(), menuTitles());
    EXPECT_EQ(bar->actions().at(1)->menu(), second);
    ASSERT_TRUE(menuAction(t.frame, 715));
    menuAction(t.frame, 715)->trigger();
    menuAction(t.frame, 714)->trigger();
    EXPECT_EQ(t.handlers.handled, (std::vector<int>{715, 714}));

    // An item's picture is there once its drop-down opens.
    m.appendToFirstDropDown(716, "Med bild", 902);
    QAction* pictured = menuAction(t.frame, 716);
    ASSERT_TRUE(pictured);
    emit qobject_cast<QMenu*>(pictured->parent())->aboutToShow();
    EXPECT_FALSE(pictured->icon().isNull());
}

TEST_F(FrameTest, ADropDownIsMadeWhenItFirstOpensWithTheMenusStateThen)
{
    TestFrame t;
    Menu& m = *t.frame.menu();
    QMenuBar* bar = static_cast<QMainWindow*>(t.frame.qwidget())->menuBar();
    QMenu* file = bar->actions().at(0)->menu();
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->actions().isEmpty());

    m.enable(692, false);
    emit file->aboutToShow();
    const qsizetype made = file->actions().size();
    ASSERT_GT(made, 0);
    QAction* open = nullptr;
    for (QAction* a : file->actions())
        if (a->data().toInt() == 692)
            open = a;
    ASSERT_TRUE(open);
    EXPECT_FALSE(open->isEnabled());
    m.enable(692, true);
    EXPECT_TRUE(open->isEnabled());

    // Opened again: the same items, each still running its command once.
    emit file->aboutToHide();
    emit file->aboutToShow();
    EXPECT_EQ(file->actions().size(), made);
    t.handlers.handled.clear();
    open->trigger();
    EXPECT_EQ(t.handlers.handled, (std::vector<int>{692}));
}

// A command chosen with the mouse that makes its own drop-down again (as the recent-file list does on
// a save) and then runs the loop (as a box does): the drop-down whose click the toolkit is still
// handling lives until that click is handled, then goes; the new drop-down takes the next click.
TEST_F(FrameTest, ACommandClickedInADropDownMayMakeThatDropDownAgain)
{
    zMDIAppFrame frame("Veltoran");
    auto* menu = new Menu(900);
    frame.setMenu(menu);
    frame.resize(600, 400);
    frame.show();
    settle();
    Menu& m = *menu;
    std::vector<int> runs;
    QMenuBar* bar = static_cast<QMainWindow*>(frame.qwidget())->menuBar();
    QPointer<QMenu> clicked;
    m.bind(nullptr, kit::Callback<int(kit::CommandEvent&)>([&](kit::CommandEvent& e) {
               runs.push_back(e.id);
               if (e.id != 692)
                   return 1;
               clicked = bar->actions().at(0)->menu();
               std::vector<kit::gui::res::MenuItemDef> items = m.items().front().children;
               kit::gui::res::MenuItemDef recent;
               recent.id = static_cast<int>(400 + runs.size());
               recent.text = "&1 fil";
               items.push_back(recent);
               const RWCString text = m.popupText(0);
               m.deletePopup(0);
               m.insertPopup(0, text, items);
               processPendingEvents();
               EXPECT_TRUE(clicked) << "the drop-down went while its click was handled";
               EXPECT_NE(bar->actions().at(0)->menu(), clicked.data());
               return 1;
           }),
           1, 999);
    ASSERT_TRUE(kit::gui::testing::clickMenuItem(frame, 692));
    settle();
    EXPECT_FALSE(clicked);
    EXPECT_TRUE(m.has(401));
    ASSERT_TRUE(kit::gui::testing::clickMenuItem(frame, 692));
    settle();
    EXPECT_TRUE(kit::gui::testing::hasMenuItem(frame, 402));
    ASSERT_TRUE(kit::gui::testing::clickMenuItem(frame, 401));
    settle();
    EXPECT_EQ(runs, (std::vector<int>{692, 692, 401}));
}
