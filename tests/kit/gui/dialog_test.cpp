#include "kit/gui/DialogWindow.h"
#include "kit/gui/FormDialog.h"
#include "kit/gui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QScrollBar>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>

using namespace kit::gui;

namespace {

class DialogTest : public kit::gui::testing::GuiTest {};

// The dialog of the test resources with its controls bound, as the dialog layer binds them.
class ImportDialog : public DialogWindow {
public:
    ImportDialog() : DialogWindow(nullptr, 100) {}
    double amount = 1234.5;
    RWCString period;
    RWCString postal = "111 22";
    int overwrite = 0;
    int form = 203;
    RWCString kind = "Kapital";
    std::unique_ptr<zRadioController> radios;

    void onCreated() override
    {
        static_cast<zDoubleEdit*>(control(210))->setBound(&amount);
        static_cast<zStringEdit*>(control(211))->setBound(&period);
        static_cast<zStringEdit*>(control(212))->setBound(&postal);
        radios = std::make_unique<zRadioController>(this, 202, 203, &form);
        radios->showValue();
        checkBox = static_cast<zCheckBox*>(control(209));
    }
    bool okAction() override
    {
        const bool done = DialogWindow::okAction();
        if (done) {
            radios->transfer();
            overwrite = checkBox->isChecked();
            kind = control(213)->text();
        }
        return done;
    }
    zCheckBox* checkBox = nullptr;
};

} // namespace

TEST_F(DialogTest, ResourceDialogIsLaidOutAndDrivenThroughTheProbe)
{
    ImportDialog d;
    ASSERT_EQ(d.controls().size(), 15u);
    EXPECT_EQ(d.caption(), "Importera till");
    // Laid out: the button row is right-aligned at the bottom, labels of the block share a width.
    const Rect ok = d.control(1)->geometry(), help = d.control(353)->geometry();
    EXPECT_EQ(ok.width(), help.width());
    EXPECT_LT(ok.right, help.left);
    EXPECT_EQ(d.control(210)->geometry().left, d.control(211)->geometry().left);
    EXPECT_GT(d.control(211)->geometry().top, d.control(210)->geometry().bottom);

    answerer.onDialog([&](kit::DialogProbe& p) {
        EXPECT_EQ(p.ids(), (std::vector<int>{200, 202, 203, 209, 210, 211, 212, 213, 1, 2, 353}));
        EXPECT_TRUE(p.isChecked(203));
        EXPECT_EQ(p.text(210), "1 235");   // half away from zero
        EXPECT_EQ(p.text(212), "111 22");
        p.focus(211);
        p.type("2006a0101x20061231");
        EXPECT_EQ(p.text(211), "20060101-20061231");
        p.focus(212);
        p.key("End");
        p.key("Backspace");
        p.key("Backspace");
        p.type("4");
        EXPECT_EQ(p.text(212), "111 4");
        p.focus(210);
        p.key("Ctrl+A");
        p.type("-12x345");
        EXPECT_EQ(p.text(210), "-12345");
        p.check(202, true);
        EXPECT_FALSE(p.isChecked(203));
        p.check(209, true);
        EXPECT_TRUE(p.select(213, "Näringsverksamhet"));
        // The postal code is incomplete: OK keeps the dialog open with that field focused.
        p.press(1);
        EXPECT_FALSE(p.closed());
        EXPECT_EQ(p.focus(), 212);
        p.type("11499");   // replaces the selected text; the picture puts the blank in
        EXPECT_EQ(p.text(212), "114 99");
        p.key("Enter");   // Enter clicks the default button
        EXPECT_TRUE(p.closed());
    });
    EXPECT_TRUE(kit::gateway().runModal(d));
    EXPECT_DOUBLE_EQ(d.amount, -12345.0);
    EXPECT_EQ(d.period, "20060101-20061231");
    EXPECT_EQ(d.postal, "114 99");
    EXPECT_EQ(d.form, 202);
    EXPECT_EQ(d.overwrite, 1);
    EXPECT_EQ(d.kind, "Näringsverksamhet");
}

TEST_F(DialogTest, EscapeCancelsWithoutTransfer)
{
    ImportDialog d;
    answerer.onDialog([](kit::DialogProbe& p) {
        p.focus(210);
        p.key("Ctrl+A");
        p.type("99");
        p.key("Escape");
        EXPECT_TRUE(p.closed());
    });
    EXPECT_FALSE(kit::gateway().runModal(d));
    EXPECT_DOUBLE_EQ(d.amount, 1234.5);
}

TEST_F(DialogTest, ADialogLeftOpenByTheAnswererIsCancelled)
{
    ImportDialog d;
    answerer.onDialog([](kit::DialogProbe& p) { p.focus(211); });
    EXPECT_FALSE(kit::gateway().runModal(d));
    EXPECT_FALSE(d.isOpen());
}

// For a person: VT_GRAB_DIR=<folder> writes the dialog as a PNG there.
TEST_F(DialogTest, GrabsToPng)
{
    ImportDialog d;
    d.openForProbe();
    const char* dir = std::getenv("VT_GRAB_DIR");
    const std::string path = std::string(dir ? dir : ::testing::TempDir().c_str()) + "/dialog100.png";
    EXPECT_TRUE(grab(d, path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    d.finishProbe();
    // The spinner list and the arrows beside their edit.
    DialogWindow spin(nullptr, 120);
    spin.openForProbe();
    const std::string spinPath = std::string(dir ? dir : ::testing::TempDir().c_str()) + "/dialog120.png";
    EXPECT_TRUE(grab(spin, spinPath));
    spin.finishProbe();
}

// The one-line list steps by message 277: its arrows never scroll it by themselves, a hook sees
// each step first, and unhooked the selection moves one item, stopping at either end. The line
// shown is the selected item; the bound text takes it at OK.
TEST_F(DialogTest, SpinListStepsThroughMessage277)
{
    DialogWindow d(nullptr, 120);
    auto* list = dynamic_cast<zSpinListBox*>(d.control(382));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->kind(), ControlKind::ListBox);
    EXPECT_EQ(list->selected(), 0);
    RWCString chosen;
    list->setBound(&chosen);
    auto* view = static_cast<QListWidget*>(list->qwidget());
    QScrollBar* bar = view->verticalScrollBar();
    auto shownRow = [view] { return view->indexAt(QPoint(2, 2)).row(); };

    answerer.onDialog([&](kit::DialogProbe& p) {
        // A click on the lower arrow: the list stays put until the step arrives from the loop.
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(list->selected(), 0);
        settle();
        EXPECT_EQ(list->selected(), 1);
        EXPECT_EQ(shownRow(), 1);

        std::vector<std::uintptr_t> seen;
        list->setMessageHook([&](zControl* c, kit::Message& m) {
            EXPECT_EQ(c, list);
            EXPECT_EQ(m.msg, 277u);
            seen.push_back(m.wParam);
            return m.wParam == kit::msg::ScrollUp ? 1 : 0;   // consumes only the upward steps
        });
        list->scroll(kit::msg::ScrollUp);
        EXPECT_EQ(list->selected(), 1);
        list->scroll(kit::msg::ScrollDown);
        list->scroll(kit::msg::ScrollDown);
        EXPECT_EQ(list->selected(), 2);
        EXPECT_EQ(shownRow(), 2);
        EXPECT_EQ(seen, (std::vector<std::uintptr_t>{0, 1, 1}));
        list->setMessageHook({});
        list->scroll(kit::msg::ScrollUp);
        list->scroll(kit::msg::ScrollUp);
        list->scroll(kit::msg::ScrollUp);
        EXPECT_EQ(list->selected(), 0);

        EXPECT_TRUE(p.select(382, "Nr2-K4"));
        EXPECT_EQ(shownRow(), 1);
        p.press(1);
    });
    EXPECT_TRUE(kit::gateway().runModal(d));
    EXPECT_EQ(chosen, "Nr2-K4");
}

// An up-down steps the number in its buddy within its range, from what was typed there, by its
// arrows and by Up and Down in the buddy; each step is offered to the delta hook and reported to
// the parent with message 277.
TEST_F(DialogTest, UpDownStepsItsBuddyWithinItsRange)
{
    struct Margins : DialogWindow {
        Margins() : DialogWindow(nullptr, 120) {}
        std::vector<kit::Message> scrolls;
        int handleMessage(kit::Message& m) override
        {
            if (m.msg == kit::msg::VScroll)
                scrolls.push_back(m);
            return DialogWindow::handleMessage(m);
        }
    } d;
    auto* arrows = dynamic_cast<zUpDown*>(d.control(331));
    auto* edit = dynamic_cast<zStringEdit*>(d.control(324));
    ASSERT_TRUE(arrows && edit);
    EXPECT_EQ(arrows->buddy(), edit);
    EXPECT_EQ(arrows->geometry().left, edit->geometry().right);
    EXPECT_FALSE(arrows->acceptsFocus());
    arrows->setPosition(-5);
    EXPECT_EQ(edit->text(), "-5");
    const auto buttons = arrows->qwidget()->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);

    answerer.onDialog([&](kit::DialogProbe& p) {
        p.focus(324);
        p.key("Up");
        EXPECT_EQ(p.text(324), "-4");
        p.key("Down");
        p.key("Down");
        EXPECT_EQ(p.text(324), "-6");
        p.key("Ctrl+A");
        p.type("97");   // typed: the next step starts from it
        buttons[0]->click();
        p.key("Up");
        p.key("Up");
        EXPECT_EQ(p.text(324), "99");
        EXPECT_EQ(p.focus(), 324);
        ASSERT_FALSE(d.scrolls.empty());
        const kit::Message& last = d.scrolls.back();
        EXPECT_EQ(last.wParam & 0xFFFF, zUpDown::PositionCode);
        EXPECT_EQ(static_cast<std::int16_t>(last.wParam >> 16), 99);
        EXPECT_EQ(static_cast<kit::WindowId>(last.lParam), arrows->handle());
        EXPECT_EQ(d.scrolls.size(), 5u);   // the step refused at 99 reported nothing

        arrows->setPosition(-98);
        buttons[1]->click();
        buttons[1]->click();
        EXPECT_EQ(p.text(324), "-99");
        EXPECT_EQ(static_cast<std::int16_t>(d.scrolls.back().wParam >> 16), -99);

        // The delta hook refuses going below -90 from here on.
        std::vector<std::pair<int, int>> deltas;
        arrows->setDeltaHook([&](zUpDown*, int pos, int delta) {
            deltas.emplace_back(pos, delta);
            return pos + delta < -90 ? 1 : 0;
        });
        p.key("Up");
        EXPECT_EQ(p.text(324), "-99");
        arrows->setPosition(-90);
        p.key("Up");
        EXPECT_EQ(p.text(324), "-89");
        EXPECT_EQ(deltas, (std::vector<std::pair<int, int>>{{-99, 1}, {-90, 1}}));
        p.key("Escape");
    });
    EXPECT_FALSE(kit::gateway().runModal(d));
}

// A person's tab click asks the current page, then the notebook, before turning: a page whose
// values do not hold keeps the notebook (and its tab) where it is; the program's own page changes
// are not asked.
TEST_F(DialogTest, NotebookStaysOnAPageThatRefusesToBeLeft)
{
    struct NamePage : zDialogPage {
        explicit NamePage(zNotebookDialog* nb) : zDialogPage(nb, 110) { new zStringEdit(this, 1101, &name); }
        RWCString name;
        int onLeaving() override
        {
            if (!control(1101)->text().isNull())
                return 0;
            kit::messageBox(handle(), "Ange ett namn.", "Veltoran", kit::mb::Ok | kit::mb::IconExclamation);
            setFocus(1101);
            return 1;
        }
    };
    struct Book : zNotebookDialog {
        Book() : zNotebookDialog(nullptr, "Inställningar") {}
        std::vector<std::pair<int, int>> asked;
        int refuse = 0;
        int onPageChanging(int from, int to) override
        {
            asked.emplace_back(from, to);
            return refuse;
        }
    } book;
    auto* first = new NamePage(&book);
    book.addPage(first, "Allmänt");
    book.addPage(new zDialogPage(&book, 111), "Utskrift");
    auto* tabs = dynamic_cast<zTabCtrl*>(book.control(zNotebookDialog::TabsId));
    ASSERT_NE(tabs, nullptr);

    answerer.onDialog([&](kit::DialogProbe& p) {
        EXPECT_TRUE(p.select(zNotebookDialog::TabsId, "Utskrift"));
        EXPECT_EQ(p.page(), 0);
        EXPECT_EQ(tabs->selectedIndex(), 0);
        EXPECT_EQ(p.focus(), 1101);
        EXPECT_TRUE(book.asked.empty());   // the page refused before the notebook was asked
        p.type("Anna");
        p.select(zNotebookDialog::TabsId, "Utskrift");
        EXPECT_EQ(p.page(), 1);
        EXPECT_EQ(tabs->selectedIndex(), 1);
        book.refuse = 1;
        p.select(zNotebookDialog::TabsId, "Allmänt");
        EXPECT_EQ(p.page(), 1);
        EXPECT_EQ(tabs->selectedIndex(), 1);
        book.setCurrentPage(0);   // the program's own choice
        EXPECT_EQ(p.page(), 0);
        EXPECT_EQ(tabs->selectedIndex(), 0);
        EXPECT_EQ(book.asked, (std::vector<std::pair<int, int>>{{0, 1}, {1, 0}}));
        p.press(zNotebookDialog::OkId);
        EXPECT_TRUE(p.closed());
    });
    answerer.answer(kit::mb::IdOk, "Ange ett namn");
    EXPECT_TRUE(kit::gateway().runModal(book));
    EXPECT_EQ(first->name, "Anna");
}
