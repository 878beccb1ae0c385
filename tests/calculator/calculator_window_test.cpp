// Kulrix's window offscreen: typed keys and buttons reach the engine, the tape widens the window and
// prints through the spooler, the clipboard takes the results, F1 shows the about box.

#include "calculator/CalculatorWindow.h"

#include "kit/convert/PageContent.h"
#include "kit/gui/Display.h"
#include "kit/gui/PopupMenu.h"
#include "kit/gui/WindowFlags.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/print/Spooler.h"
#include "kit/win/Files.h"


#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;
namespace key = kulrix::key;
using kulrix::TTheCalculator;

namespace {

class CalculatorWindowTest : public kit::gui::testing::GuiTest {
protected:
    void click(TTheCalculator& calc, int code)
    {
        kit::gui::zPushButton* b = code == 0 ? calc.memoryMinusButton() : calc.button(code);
        ASSERT_NE(b, nullptr) << code;
        const kit::gui::Size s = b->clientSize();
        kit::gui::testing::clickAt(*b, kit::gui::Point{s.width / 2, s.height / 2});
    }
};

TEST_F(CalculatorWindowTest, TypedKeysAndButtonsGiveTheEnginesResults)
{
    TTheCalculator calc;
    calc.show();
    settle();
    EXPECT_EQ(calc.caption(), "Kulrix");
    EXPECT_EQ(calc.shownText(), "0");
    kit::gui::testing::typeText(calc, "2+3=");
    EXPECT_EQ(calc.shownText(), "5");
    kit::gui::testing::pressKey(calc, kit::gui::vk::Escape);
    EXPECT_EQ(calc.shownText(), "0");
    for (int code : {int('7'), key::Times, int('6'), key::Equals})
        click(calc, code);
    EXPECT_EQ(calc.shownText(), "42");
    // Enter is "=".
    click(calc, key::Plus);
    kit::gui::testing::typeText(calc, "8");
    kit::gui::testing::pressKey(calc, kit::gui::vk::Return);
    EXPECT_EQ(calc.shownText(), "50");
    click(calc, key::MemoryPlus);
    click(calc, 0);   // "M -"
    EXPECT_EQ(calc.engine().memory(), 0);
    kit::gui::testing::typeText(calc, "12");
    kit::gui::testing::pressKey(calc, kit::gui::vk::Back);
    calc.onKeyDown(kit::gui::vk::F1 + 8, 0);   // F9: +/-
    EXPECT_EQ(calc.shownText(), "-1");
    kit::gui::testing::pressKey(calc, kit::gui::vk::Delete);
    EXPECT_EQ(calc.shownText(), "0");
    kit::gui::testing::typeText(calc, "9");
    kit::gui::testing::pressKey(calc, 'P', true);   // M+
    kit::gui::testing::pressKey(calc, kit::gui::vk::Escape);
    kit::gui::testing::pressKey(calc, 'R', true);   // MR
    EXPECT_EQ(calc.shownText(), "9");
    kit::gui::testing::pressKey(calc, 'C', true);
    EXPECT_EQ(kit::gui::clipboard::text(), "9");
}

TEST_F(CalculatorWindowTest, CurrencyModeAndKopieraFillTheClipboard)
{
    TTheCalculator calc;
    calc.show();
    kit::gui::testing::typeText(calc, "1234,5");
    click(calc, key::Currency);
    EXPECT_TRUE(kit::gui::isButtonChecked(*calc.button(key::Currency)));
    EXPECT_EQ(calc.shownText(), "1 234,50 kr");
    click(calc, key::Move);
    EXPECT_EQ(kit::gui::clipboard::text(), "1234,50");
    // Pasting types the clipboard's digits, separators and minus signs.
    kit::gui::clipboard::setText("10-2");
    kit::gui::testing::typeText(calc, "v");
    kit::gui::testing::pressKey(calc, 'V', true);
    kit::gui::testing::typeText(calc, "=");
    EXPECT_EQ(calc.shownText(), "8");
    EXPECT_FALSE(kit::gui::isButtonChecked(*calc.button(key::Currency)));
}

TEST_F(CalculatorWindowTest, PasteOptionOfTheCommandLine)
{
    kit::gui::clipboard::setText("1 234,50");
    kulrix::CommandLine line;
    line.paste = true;
    line.title = "Kulrix - Deklaration";
    TTheCalculator calc(line);
    EXPECT_EQ(calc.shownText(), "1234,5");
    EXPECT_EQ(calc.caption(), "Kulrix - Deklaration");
}

TEST_F(CalculatorWindowTest, TheTapeShownWidensTheWindow)
{
    TTheCalculator calc;
    calc.show();
    settle();
    const int narrow = calc.geometry().width();
    EXPECT_EQ(narrow, TTheCalculator::keypadWidth);
    kit::gui::testing::typeText(calc, "s");
    settle();
    EXPECT_TRUE(calc.tapeShown());
    EXPECT_TRUE(kit::gui::isButtonChecked(*calc.button(key::Tape)));
    EXPECT_EQ(calc.geometry().width(), narrow + TTheCalculator::tapeWidth);
    click(calc, key::Tape);
    settle();
    EXPECT_FALSE(calc.tapeShown());
    EXPECT_EQ(calc.geometry().width(), narrow);
}

TEST_F(CalculatorWindowTest, TheTapePrintsThroughTheSpooler)
{
    const fs::path dir = fs::temp_directory_path() / ("vt_kulrix_print_" + std::to_string(kit::processId()));
    fs::create_directories(dir);
    kit::print::FolderSpooler spooler(dir.string());
    kit::print::Spooler* previous = kit::print::installSpooler(&spooler);
    TTheCalculator calc;
    calc.show();
    kit::gui::testing::typeText(calc, "2+3=");
    // Cancelled, the print dialog prints nothing; confirmed, the tape goes to the printer.
    answerer.pickPrinter(std::nullopt);
    kit::gui::testing::pressKey(calc, 'G', true);
    EXPECT_TRUE(kit::print::FolderSpooler::jobs(dir.string()).empty());
    answerer.pickPrinter(kit::PrinterChoice{});
    kit::gui::testing::pressKey(calc, 'G', true);
    const auto jobs = kit::print::FolderSpooler::jobs(dir.string());
    ASSERT_EQ(jobs.size(), 1u);
    const std::vector<std::string> pages = kit::convert::pdfPageTexts(jobs[0].pdfPath);
    ASSERT_EQ(pages.size(), 1u);
    std::vector<std::string> lines;
    std::istringstream in(pages[0]);
    for (std::string l; std::getline(in, l);) {
        const auto first = l.find_first_not_of(" \t\r"), last = l.find_last_not_of(" \t\r");
        if (first != std::string::npos)
            lines.push_back(l.substr(first, last - first + 1));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Kulrix", "------------------", "2", "3 +", "5 =", "------------------"}));
    kit::print::installSpooler(previous);
    fs::remove_all(dir);
}

TEST_F(CalculatorWindowTest, F1ShowsTheAboutBox)
{
    TTheCalculator calc;
    calc.show();
    RWCString caption;
    std::vector<int> ids;
    answerer.onDialog([&](kit::DialogProbe& p) {
        caption = p.caption();
        ids = p.ids();
        p.press(1);
    });
    calc.onKeyDown(kit::gui::vk::F1, 0);
    EXPECT_EQ(caption, "Om Kulrix");
    EXPECT_EQ(ids, (std::vector<int>{100, 1}));
    EXPECT_EQ(answerer.pending(), 0u);
}

TEST_F(CalculatorWindowTest, TheGradientDarkensTowardsBlackInBands)
{
    kit::gui::zBitmapDisplay d(185, 121);
    kulrix::paintGradient(d, 185, 121, kit::gui::Color::rgb(0, 0, 255));
    const kit::gui::zBitmap b = d.bitmap();
    EXPECT_EQ(b.pixel(0, 0), kit::gui::Color::rgb(0, 0, 255));
    EXPECT_EQ(b.pixel(184, 100), kit::gui::Color::rgb(0, 0, 155));
    // Taller than 256 pixels: bands of two rows; a grey start reaches black.
    kit::gui::zBitmapDisplay tall(10, 300);
    kulrix::paintGradient(tall, 10, 300, kit::gui::Color::rgb(100, 200, 50));
    const kit::gui::zBitmap t = tall.bitmap();
    EXPECT_EQ(t.pixel(5, 1), kit::gui::Color::rgb(100, 200, 50));
    EXPECT_EQ(t.pixel(5, 2), kit::gui::Color::rgb(99, 199, 49));
    EXPECT_EQ(t.pixel(5, 299), kit::gui::Color::rgb(0, 51, 0));
}

} // namespace
