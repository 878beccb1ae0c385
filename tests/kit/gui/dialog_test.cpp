#include "kit/gui/DialogWindow.h"
#include "kit/gui/testing/GuiTest.h"

#include <gtest/gtest.h>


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
}
