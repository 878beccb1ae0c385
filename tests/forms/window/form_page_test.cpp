// The drawn form page: loading and geometry, drawing by the format rules on screen and on a printer
// display, the live control and the form events, the control-information mode.

#include "core/Settings.h"
#include "forms/definitions/DefinitionFiles.h"
#include "forms/window/FieldControls.h"
#include "forms/window/FormInterior.h"
#include "forms/window/FormScroller.h"
#include "kit/gui/PopupMenu.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

using namespace kit::gui;
namespace fs = std::filesystem;

namespace {

constexpr int PageId = 900000;

// A page object that records every event and answers by code.
struct Recorder {
    std::vector<FormEvent> events;
    std::map<int, std::function<int(FormEvent&)>> answers;
    PageEventCallback callback()
    {
        return [this](CFormControl*, FormEvent& e) {
            events.push_back(e);
            auto it = answers.find(e.code);
            return it == answers.end() ? 0 : it->second(e);
        };
    }
    std::vector<FormEvent> of(int code) const
    {
        std::vector<FormEvent> r;
        for (const FormEvent& e : events)
            if (e.code == code)
                r.push_back(e);
        return r;
    }
};

struct NullPage : CFormControl {
    NullPage() : CFormControl(PageId, 1) {}
};

CControlData field(int nr, std::uint32_t flags, int x1, int y1, int x2, int y2, int length = 10, int show = 10,
                   int enabled = 1, const RWCString& text = RWCString())
{
    CControlData c;
    c.assign(x1, y1, x2, y2, flags, text, enabled, length, show, nr);
    return c;
}

class FormPageTest : public kit::gui::testing::GuiTest {
protected:
    FormPageTest()
    {
        dir_ = fs::temp_directory_path() / ("vt_page_" + std::to_string(::getpid()) + "_" + std::to_string(++serial_));
        fs::create_directories(dir_);
        ::setenv("VELTORAN_PROGRAM_DIR", dir_.c_str(), 1);
        kit::resetCaches();
        host_.resize(900, 1200);
    }
    ~FormPageTest() override
    {
        page_.reset();
        ::unsetenv("VELTORAN_PROGRAM_DIR");
        kit::resetCaches();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Writes the page's files and loads it (no background: A4 in 1/240 inch) at zoom 1.
    void load(const std::vector<CControlData>& controls, const std::vector<CGraphicsData>& graphics = {},
              float zoom = 1.0f)
    {
        const std::string base = (dir_ / std::to_string(PageId)).string();
        ASSERT_TRUE(writeControlFile(RWCString((base + ".ctl").c_str()), controls));
        if (!graphics.empty()) {
            ASSERT_TRUE(writeGraphicsFile(RWCString((base + ".gra").c_str()), graphics));
        }
        values_ = std::make_unique<CPageValues>(PageId, 0);
        storage_ = CFieldStorage();
        values_->bindFieldStorage(storage_);
        page_ = std::make_unique<CFormInterior>(&host_);
        page_->resize(800, 1000);
        page_->loadPage(storage_, PageId, 1, 0, zoom, zoom, &modified_, 1, 1);
        page_->initDisplay();
    }
    void attach()
    {
        page_->attachForm(&object_, recorder_.callback());
        recorder_.events.clear();
    }
    CFieldValue* value(int nr) { return values_->findField(nr); }
    // A value changed behind the page, as a recalculation does; the live control shows it again.
    void setText(int nr, const RWCString& t)
    {
        value(nr)->text = t;
        page_->refreshValues();
    }
    // The texts a display recorded.
    static std::vector<RWCString> texts(const RecordingDisplay& d)
    {
        std::vector<RWCString> r;
        for (const auto& p : d.of(RecordingDisplay::Primitive::Text))
            r.push_back(p.text);
        return r;
    }
    static bool has(const std::vector<RWCString>& v, const RWCString& t)
    {
        return std::find(v.begin(), v.end(), t) != v.end();
    }

    fs::path dir_;
    static inline int serial_ = 0;
    Window host_;
    std::unique_ptr<CPageValues> values_;
    CFieldStorage storage_;
    std::unique_ptr<CFormInterior> page_;
    int modified_ = 0;
    Recorder recorder_;
    NullPage object_;
};

// ---------------------------------------------------------------- loading and geometry

TEST_F(FormPageTest, APageWithAFieldNoPageCanShowIsRefusedNamingItsFile)
{
    // A damaged installation: one field two thousand million characters wide, one of 800 million
    // characters. Neither is laid out or given an input mask; the box names the page's file.
    for (const CControlData& bad : {field(1, LONG_FIELD, 100, 100, 300, 130, 10, 2000000000),
                                    field(1, LONG_FIELD, 100, 100, 300, 130, 805306368, 10)}) {
        answerer.answer(kit::mb::IdOk, RWCString((std::to_string(PageId) + ".ctl").c_str()));
        load({bad});
        EXPECT_EQ(answerer.pending(), 0u);
        ASSERT_FALSE(answerer.questions().empty());
        EXPECT_EQ(answerer.questions().back().text.first("Något har gått fel vid inläsning av fält från"), 0u);
        EXPECT_TRUE(page_->controls().empty());
    }
}

TEST_F(FormPageTest, FitZoomIsRoundedUpAndDecidesTheScrollBars)
{
    load({field(1, TEXT_FIELD, 100, 100, 300, 130)});
    // Zoom 0/0: the whole sheet fits (rounded up to hundredths); no scroll bars.
    page_->loadPage(storage_, PageId, 1, 0, 0, 0, &modified_, 1, 1);
    const double fitX = 800 * 0.97 / (96 * 8.267716535433072), fitY = 1000 * 0.97 / (96 * 11.692913385826772);
    const float expected = static_cast<float>(std::ceil(std::min(fitX, fitY) * 100) / 100);
    EXPECT_FLOAT_EQ(page_->zoomX, expected);
    EXPECT_FLOAT_EQ(page_->zoomY, expected);
    EXPECT_FALSE(page_->horizontalBarShown());
    EXPECT_FALSE(page_->verticalBarShown());
    // Zoom 0/x: fit the width, vertical bar only.
    page_->loadPage(storage_, PageId, 1, 0, 0, 1.0f, &modified_, 1, 1);
    EXPECT_FLOAT_EQ(page_->zoomX, static_cast<float>(std::ceil(fitX * 100) / 100));
    EXPECT_FALSE(page_->horizontalBarShown());
    EXPECT_TRUE(page_->verticalBarShown());
}

TEST_F(FormPageTest, FieldsAreSizedByTypeFromTheBaseFont)
{
    load({field(1, LONG_FIELD, 100, 100, 600, 130, 10, 10), field(2, TEXT_FIELD | HYPERLINK_FIELD, 100, 200, 600, 230),
          field(3, TEXT_FIELD, 100, 300, 600, 330, 10, 4)});
    const double avg = page_->baseAvgWidth();
    const CControlData* number = page_->findControlData(1);
    // Right edge kept, 11 average widths to the left.
    EXPECT_EQ(number->x2, static_cast<int>(600 * page_->pixelsPer240X));
    EXPECT_EQ(number->x1, number->x2 - static_cast<int>(11 * avg));
    EXPECT_EQ(number->y2 - number->y1, page_->fieldBoxHeight());
    // An empty link keeps the file's rectangle; a text field of show length 4 is 5 widths wide.
    const CControlData* link = page_->findControlData(2);
    EXPECT_EQ(link->x2, static_cast<int>(600 * page_->pixelsPer240X));
    const CControlData* text = page_->findControlData(3);
    EXPECT_EQ(text->x2 - text->x1, static_cast<int>(5 * avg));
}

// A field's box holds the whole height of its font, rings and dots over capitals included: the
// drawn value lies inside the frame lines, and the live control is as tall as the font.
TEST_F(FormPageTest, BoxesFitTheFontsAscentAndDescent)
{
    for (float zoom : {0.8f, 1.0f, 1.7f}) {
        SCOPED_TRACE(zoom);
        load({field(1, TEXT_FIELD, 100, 100, 600, 130, 20, 20), field(2, LONG_FIELD, 100, 200, 600, 230)}, {}, zoom);
        setText(1, "ÅÄÖ åäö");
        value(2)->number = 1234;
        attach();
        Display& screen = page_->display();
        screen.setFont(page_->fieldFont());
        const TextMetrics m = screen.textMetrics();
        for (int nr : {1, 2}) {
            // The value is drawn while the other field has the cursor.
            page_->activateField(page_->findControlData(3 - nr), 0, 0);
            RecordingDisplay d(2000, 3000);
            page_->drawOnDisplay(d, 0);
            const CControlData* r = page_->findControlData(nr);
            EXPECT_GE(r->y2 - r->y1, m.ascent + m.descent + 2) << nr;
            bool drawn = false;
            for (const auto& p : d.of(RecordingDisplay::Primitive::Text)) {
                if (p.rect.left < r->x1 || p.rect.right > r->x2 + 1 || p.rect.top < r->y1 - 2 || p.rect.top > r->y2)
                    continue;
                drawn = true;
                EXPECT_GT(p.rect.top, r->y1) << nr;
                EXPECT_LT(p.rect.top + m.ascent + m.descent, r->y2) << nr;
            }
            EXPECT_TRUE(drawn) << nr;
            page_->activateField(page_->findControlData(nr), 0, 0);
            ASSERT_NE(page_->currentControl(), nullptr);
            EXPECT_GE(page_->currentControl()->geometry().height(), m.ascent + m.descent) << nr;
        }
        page_.reset();
    }
}

TEST_F(FormPageTest, HeaderSetsTheWindowCaptionWithTheInstance)
{
    EXPECT_EQ(CFormInterior::captionWithInstance("K4", 1), RWCString("K4"));
    EXPECT_EQ(CFormInterior::captionWithInstance("K4", 3), RWCString("K4 : 3"));
    CGraphicsData header;
    header.setHeader(0, "Testsida");
    load({field(1, TEXT_FIELD, 100, 100, 300, 130)}, {header});
    EXPECT_EQ(host_.caption(), RWCString("Testsida"));
}

TEST_F(FormPageTest, SwitchesDecideWhatIsReadAndDrawn)
{
    CGraphicsData line;
    line.setLine(10, 10, 500, 10);
    load({field(1, TEXT_FIELD, 100, 100, 300, 130)}, {line});
    setText(1, "Synlig");
    // Switch A off: no fields; switch B off: no graphics.
    for (int a = 0; a <= 1; ++a)
        for (int b = 0; b <= 1; ++b) {
            page_->loadPage(storage_, PageId, 1, 0, 1, 1, &modified_, a, b);
            RecordingDisplay d(800, 1000);
            page_->drawOnDisplay(d, 0);
            EXPECT_EQ(has(texts(d), "Synlig"), a == 1) << a << b;
            EXPECT_EQ(!d.of(RecordingDisplay::Primitive::Polyline).empty(), b == 1) << a << b;
        }
}

// ---------------------------------------------------------------- drawing

TEST_F(FormPageTest, NumbersFollowMasksDecimalsAndZeroRules)
{
    load({field(1, DOUBLE_FIELD, 100, 100, 900, 130, 12, 14), field(2, DOUBLE_FIELD | FORCE_DECIMALS, 100, 200, 900, 230, 12, 14),
          field(3, DOUBLE_FIELD, 100, 300, 900, 330, 12, 2), field(4, LONG_FIELD | NO_ZERO_PRINT, 100, 400, 900, 430),
          field(5, FLOAT_FIELD, 100, 500, 900, 530, 12, 14)});
    attach();
    const bool screen = false, printer = true;
    struct Case {
        int nr;
        double v;
        bool onPrinter;
        const char* shown;
    } cases[] = {
        {1, 1234567.5, screen, "1 234 567,5"}, {1, 1234.0, screen, "1 234"},   {1, 0.456, screen, "0,46"},
        {2, 1234.5, screen, "1 234,50"},       {2, 7, screen, "7,00"},          {3, 1234567.25, screen, "1234567,25"},
        {1, 0, screen, ""},                    {4, 0, printer, ""},             {5, 2.12345, screen, "2,1235"},
    };
    for (const Case& c : cases) {
        value(c.nr)->number = c.v;
        EXPECT_EQ(page_->numberText(*page_->findControlData(c.nr), c.onPrinter), RWCString(c.shown)) << c.nr << " " << c.v;
    }
    // An explicit zero shows "0" on the screen, nothing on paper with NO_ZERO_PRINT.
    recorder_.answers[formevent::QueryExplicitZero] = [](FormEvent&) { return 1; };
    value(4)->number = 0;
    EXPECT_EQ(page_->numberText(*page_->findControlData(4), false), RWCString("0"));
    EXPECT_EQ(page_->numberText(*page_->findControlData(4), true), RWCString());
}

TEST_F(FormPageTest, DatesByLengthAndLongDateOnPaper)
{
    load({field(1, DATE_FIELD, 100, 100, 300, 130, 10, 10), field(2, DATE_FIELD | LONG_DATE, 100, 200, 300, 230, 10, 10),
          field(3, DATE_FIELD | LONG_DATE, 100, 300, 300, 330, 8, 8)});
    setText(1, "20071231");
    setText(2, "20071231");
    setText(3, "071231");
    EXPECT_EQ(page_->dateText(*page_->findControlData(1), false), RWCString("2007-12-31"));
    EXPECT_EQ(page_->dateText(*page_->findControlData(2), true), RWCString("071231"));
    EXPECT_EQ(page_->dateText(*page_->findControlData(3), false), RWCString("07-12-31"));
}

TEST_F(FormPageTest, ScreenAndPrinterOnlyFieldsAndHiddenFields)
{
    load({field(1, TEXT_FIELD | SCREEN_DISPLAY, 100, 100, 600, 130), field(2, TEXT_FIELD | PRINTER_DISPLAY, 100, 200, 600, 230),
          field(3, TEXT_FIELD, 100, 300, 600, 330)});
    setText(1, "Skärm");
    setText(2, "Papper");
    setText(3, "Dold");
    attach();
    recorder_.answers[formevent::QueryHidden] = [](FormEvent& e) { return e.field == 3 ? 1 : 0; };
    RecordingDisplay screen(800, 1000);
    page_->drawOnDisplay(screen, 0);
    RecordingDisplay paper(800 * 6, 1000 * 6, 600, Display::Printer);
    page_->drawOnDisplay(paper, 0);
    EXPECT_TRUE(has(texts(screen), "Skärm"));
    EXPECT_FALSE(has(texts(screen), "Papper"));
    EXPECT_FALSE(has(texts(screen), "Dold"));
    EXPECT_FALSE(has(texts(paper), "Skärm"));
    EXPECT_TRUE(has(texts(paper), "Papper"));
    for (const auto& p : screen.of(RecordingDisplay::Primitive::Text)) {
        if (p.text == "Skärm") {
            EXPECT_EQ(p.textColor, Color::rgb(255, 0, 0));
        }
    }
    // Nothing is filled or framed on paper.
    EXPECT_TRUE(paper.of(RecordingDisplay::Primitive::RoundRect).empty());
    EXPECT_FALSE(screen.of(RecordingDisplay::Primitive::RoundRect).empty());
}

TEST_F(FormPageTest, StoredPathTextsShowAsTheSystemsPath)
{
    load({field(1, TEXT_FIELD | OPTION_1, 100, 100, 700, 130, 255, 60), field(2, TEXT_FIELD, 100, 200, 700, 230, 255, 60)});
    const RWCString stored = "c:\\Dokument\\Veltoran\\make.dk7";
    setText(1, stored);
    setText(2, stored);
    attach();
    RecordingDisplay screen(800, 1000);
    page_->drawOnDisplay(screen, 0);
    const RWCString shown = kit::displayPath(stored);
    ASSERT_EQ(shown[0], '/');
    EXPECT_TRUE(has(texts(screen), shown));
    // Only the marked field is translated; the value itself stays as stored.
    EXPECT_TRUE(has(texts(screen), stored));
    EXPECT_EQ(value(1)->text, stored);
}

// A masked field edits the page's secret: shown as stars, handed back to the page when committed,
// never written into the field's value.
TEST_F(FormPageTest, MaskedFieldsKeepTheirSecretOutOfTheValues)
{
    load({field(1, TEXT_FIELD, 100, 100, 600, 130), field(2, TEXT_FIELD | MASKED_TEXT, 100, 200, 600, 230, 40, 30)});
    RWCString secret = "hemligt-1";
    recorder_.answers[formevent::GetMaskedText] = [&](FormEvent& e) {
        *static_cast<RWCString*>(e.object) = secret;
        return 1;
    };
    recorder_.answers[formevent::StoreMaskedText] = [&](FormEvent& e) {
        secret = *static_cast<RWCString*>(e.object);
        return 1;
    };
    attach();
    RecordingDisplay screen(800, 1000);
    page_->drawOnDisplay(screen, 0);
    EXPECT_TRUE(has(texts(screen), "********"));
    EXPECT_FALSE(has(texts(screen), "hemligt-1"));

    page_->activateField(page_->findControlData(2), 0, 0);
    auto* edit = dynamic_cast<CTextField*>(page_->currentControl());
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isMasked());
    EXPECT_EQ(edit->text(), RWCString("hemligt-1"));
    recorder_.events.clear();
    edit->setText("nytt-2");
    edit->commit();
    EXPECT_EQ(secret, RWCString("nytt-2"));
    EXPECT_TRUE(recorder_.of(formevent::FieldChanged).empty());
    EXPECT_TRUE(value(2)->text.isNull());
    // The plain field next to it is edited as before.
    page_->activateField(page_->findControlData(1), 0, 0);
    EXPECT_FALSE(dynamic_cast<CTextField*>(page_->currentControl())->isMasked());
}

TEST_F(FormPageTest, PrintPositionIsMillimetresFromThePapersCorner)
{
    load({field(2, TEXT_FIELD | PRINTER_DISPLAY, 100, 200, 600, 230)});
    setText(2, "Papper");
    attach();
    const auto textAt = [&](int offsetY, int offsetX, int flag) {
        page_->setPrintPosition(offsetY, offsetX, flag);
        RecordingDisplay paper(800 * 6, 1000 * 6, 600, Display::Printer);
        page_->drawOnDisplay(paper, 0);
        for (const auto& p : paper.of(RecordingDisplay::Primitive::Text))
            if (p.text == "Papper")
                return kit::Point{p.rect.left, p.rect.top};
        ADD_FAILURE() << "not printed";
        return kit::Point{};
    };
    const kit::Point plain = textAt(0, 0, 0);
    // No margins: where the page puts it, not a printer edge further up and left.
    const kit::Point zero = textAt(0, 0, 1);
    EXPECT_EQ(zero.x, plain.x);
    EXPECT_EQ(zero.y, plain.y);
    // 20 mm right and 10 mm down at 600 dpi.
    const kit::Point moved = textAt(10, 20, 1);
    EXPECT_NEAR(moved.x - plain.x, 472, 2);
    EXPECT_NEAR(moved.y - plain.y, 236, 2);
}

TEST_F(FormPageTest, MemoStopsAtTheLastWholeLine)
{
    load({field(1, MEMO_FIELD, 100, 100, 400, 170)});
    setText(1, "ett två tre fyra fem sex sju åtta nio tio elva tolv tretton fjorton femton sexton");
    RecordingDisplay d(800, 1000);
    page_->drawOnDisplay(d, 0);
    const CControlData* r = page_->findControlData(1);
    const auto lines = d.of(RecordingDisplay::Primitive::Text);
    ASSERT_GE(lines.size(), 1u);
    for (const auto& l : lines) {
        EXPECT_LE(l.rect.bottom, r->y2 + 1);
        EXPECT_LE(l.rect.right, r->x2);
    }
    EXPECT_LT(lines.size(), 6u);
}

TEST_F(FormPageTest, WrappingCutsAfterTheLastBlankAndCountsLineEndPairsOnce)
{
    std::vector<int> widths(256, 10);
    RWCString line;
    std::size_t used = 0;
    CFormInterior::fitTextLine(line, "abc def ghi", 0, 85, &used, widths);
    EXPECT_EQ(line, RWCString("abc def "));
    EXPECT_EQ(used, 8u);
    CFormInterior::fitTextLine(line, "ab\r\ncd", 0, 100, &used, widths);
    EXPECT_EQ(line, RWCString("ab"));
    EXPECT_EQ(used, 4u);
    CFormInterior::fitTextLine(line, "\tx", 0, 200, &used, widths);
    EXPECT_EQ(line, RWCString("        x"));
}

TEST_F(FormPageTest, BarFillsItsShareAndDrawsNoLabelForZero)
{
    load({field(1, GRAPHICS_FIELD, 100, 100, 500, 140, 40, 40)});
    // Direction 1, colour red (0x0000FF), number 0, half the field, no second share.
    setText(1, " 1 255 0 0.5 0 0 x");
    RecordingDisplay d(800, 1000);
    page_->drawOnDisplay(d, 0);
    const CControlData* r = page_->findControlData(1);
    bool found = false;
    for (const auto& f : d.of(RecordingDisplay::Primitive::Fill))
        if (f.brush.color == Color::rgb(255, 0, 0) && f.rect.width() > 2) {
            found = true;
            EXPECT_EQ(f.rect.left, r->x1);
            EXPECT_NEAR(f.rect.width(), (r->x2 - r->x1 + 1) / 2, 1);
        }
    EXPECT_TRUE(found);
    EXPECT_FALSE(has(texts(d), "x"));
}

TEST_F(FormPageTest, OnlyChangedFieldsAreRefreshed)
{
    load({field(1, LONG_FIELD, 100, 100, 600, 130), field(2, TEXT_FIELD, 100, 200, 600, 230)});
    attach();
    EXPECT_FALSE(page_->updateFieldDisplay(*page_->findControlData(1)));
    value(1)->number = 42;
    EXPECT_TRUE(page_->updateFieldDisplay(*page_->findControlData(1)));
    EXPECT_FALSE(page_->updateFieldDisplay(*page_->findControlData(1)));
    EXPECT_FALSE(page_->updateFieldDisplay(*page_->findControlData(2)));
    page_->setHighlight(2, 0x00FF00);
    EXPECT_EQ(page_->highlightOf(2), 0x00FF00);
    page_->clearHighlights();
    EXPECT_EQ(page_->highlightOf(2), NoHighlight);
}

TEST_F(FormPageTest, PrintCaptionIsARedStampOnPaper)
{
    load({field(1, TEXT_FIELD, 100, 100, 300, 130)});
    page_->setPrintCaption("KOPIA");
    RecordingDisplay paper(800 * 6, 1000 * 6, 600, Display::Printer);
    page_->drawOnDisplay(paper, 0);
    bool found = false;
    for (const auto& p : paper.of(RecordingDisplay::Primitive::Text))
        if (p.text == "KOPIA") {
            found = true;
            EXPECT_EQ(p.textColor, Color::rgb(255, 0, 0));
            EXPECT_EQ(p.escapement, 2700);
        }
    EXPECT_TRUE(found);
}

TEST_F(FormPageTest, CopyingAPageWithoutPictureUsesTheSheet)
{
    load({field(1, TEXT_FIELD, 100, 100, 300, 130)});
    EXPECT_EQ(page_->copyPageToClipboard(), 1);
    ASSERT_TRUE(clipboard::hasBitmap());
    const zBitmap b = clipboard::bitmap();
    EXPECT_NEAR(b.width(), 96 * 8.2677, 2);
    EXPECT_NEAR(b.height(), 96 * 11.6929, 2);
}

// ---------------------------------------------------------------- input

TEST_F(FormPageTest, InputMasks)
{
    struct Case {
        std::uint32_t flags;
        int length;
        const char* mask;
    } cases[] = {
        {DOUBLE_FIELD, 9, "-#####.##"}, {DOUBLE_FIELD | FORCE_DECIMALS, 9, "-#####.00"}, {DOUBLE_FIELD, 2, "##"},
        {DOUBLE_FIELD, 4, "#.##"},      {FLOAT_FIELD, 8, "-##.####"},                      {FLOAT_FIELD, 5, "#.###"},
        {SINGLE_FIELD, 5, "-##.#"},     {LONG_FIELD, 6, "-#####"},                         {TEXT_FIELD, 6, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFormInterior::makeInputMask(c.flags, c.length), RWCString(c.mask)) << c.mask;
}

TEST_F(FormPageTest, CursorMovesReuseOrReplaceTheControlAndSendFocusEventsTwice)
{
    load({field(1, DOUBLE_FIELD, 100, 100, 600, 130), field(2, DOUBLE_FIELD, 100, 200, 600, 230),
          field(3, TEXT_FIELD, 100, 300, 600, 330)});
    attach();
    ASSERT_EQ(page_->currentFieldNo(), 1);
    zControl* first = page_->currentControl();
    ASSERT_NE(first, nullptr);
    // Same kind and flags: the same control window moves on; (1 -> 2, 0) then (2, previous 1, 1):
    // the gaining field is the event's field, as when a new control is made.
    page_->activateField(page_->findControlData(2), 0, 0);
    EXPECT_EQ(page_->currentControl(), first);
    EXPECT_EQ(page_->currentFieldNo(), 2);
    auto moves = recorder_.of(formevent::FieldFocusChanged);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].field, 1);
    EXPECT_EQ(moves[0].data, (2u << 16));
    EXPECT_EQ(moves[1].field, 2);
    EXPECT_EQ(moves[1].data, (1u << 16) + 1);
    // Another kind: a new control; (2 -> 3, 0) then (3, previous 2, 1).
    recorder_.events.clear();
    page_->activateField(page_->findControlData(3), 0, 0);
    EXPECT_NE(dynamic_cast<CTextField*>(page_->currentControl()), nullptr);
    moves = recorder_.of(formevent::FieldFocusChanged);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].field, 2);
    EXPECT_EQ(moves[0].data, (3u << 16));
    EXPECT_EQ(moves[1].field, 3);
    EXPECT_EQ(moves[1].data, (2u << 16) + 1);
    // The re-targeted control edits field 2's value and reports it as field 2.
    page_->activateField(page_->findControlData(1), 0, 0);
    page_->activateField(page_->findControlData(2), 0, 0);
    auto* number = dynamic_cast<CDoubleField*>(page_->currentControl());
    ASSERT_NE(number, nullptr);
    recorder_.events.clear();
    number->setText("77");
    number->commit();
    EXPECT_EQ(value(2)->number, 77);
    ASSERT_FALSE(recorder_.of(formevent::FieldChanged).empty());
    EXPECT_EQ(recorder_.of(formevent::FieldChanged).back().field, 2);
    EXPECT_EQ(modified_, 1);
}

// Tabbing through a combo box keeps its value: asking the form object for the choices commits the
// live control before they are loaded, and a value outside the choices must survive as well.
TEST_F(FormPageTest, TabbingThroughAComboKeepsItsValue)
{
    const struct {
        std::uint32_t type;
        const char* value;
    } cases[] = {
        {COMBOBOX_FIELD, "Ensamstående (barn till ensamstående)"},
        {COMBOBOX_FIELD, "Dödsbo (tidigare år)"}, // not among the choices
        {COMBOBOX_FIELD, ""},
        {COMBOBOXFULL_FIELD, "Ensamstående (barn till ensamstående)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        load({field(1, TEXT_FIELD, 100, 100, 600, 130), field(2, c.type, 100, 200, 900, 230, 40, 36),
              field(3, TEXT_FIELD, 100, 300, 600, 330)});
        value(2)->text = c.value;
        recorder_.answers[formevent::FillChoiceList] = [](FormEvent& e) {
            for (const char* t : {"", "Ensamstående (barn till ensamstående)", "Sambeskattad"})
                static_cast<RWCStringDlist*>(e.object)->append(new RWCString(t));
            return 1;
        };
        attach();
        page_->activateField(page_->findControlData(2), 0, 0);
        ASSERT_EQ(page_->currentFieldNo(), 2);
        EXPECT_EQ(page_->currentControl()->text(), RWCString(c.value));
        EXPECT_EQ(value(2)->text, RWCString(c.value));
        modified_ = 0;
        kit::CommandEvent tab(pagecmd::NextField);
        page_->onCommand(tab);
        EXPECT_EQ(page_->currentFieldNo(), 3);
        EXPECT_EQ(value(2)->text, RWCString(c.value));
        for (const FormEvent& e : recorder_.of(formevent::FieldChanged))
            EXPECT_NE(e.field, 2);
        EXPECT_EQ(modified_, 0);
        page_.reset();
    }
}

TEST_F(FormPageTest, EnterOnTheLastFieldScrollsInsteadOfWrapping)
{
    load({field(1, TEXT_FIELD, 100, 100, 600, 130), field(2, TEXT_FIELD, 100, 2500, 600, 2530)}, {}, 1.0f);
    attach();
    kit::CommandEvent next(pagecmd::NextField);
    page_->onCommand(next);
    EXPECT_EQ(page_->currentFieldNo(), 2);
    const int y = page_->scrollOrigin().y;
    EXPECT_GT(y, 0);
    page_->onCommand(next);
    EXPECT_EQ(page_->currentFieldNo(), 2);
    EXPECT_GE(page_->scrollOrigin().y, y);
    kit::CommandEvent tab(pagecmd::NextTab);
    page_->onCommand(tab); // no tab marks: stays
    EXPECT_EQ(page_->currentFieldNo(), 2);
}

// On the last field Enter scrolls and Tab finds no further mark, yet what was typed is taken and the
// form hears of the change, as when the cursor leaves for another field.
TEST_F(FormPageTest, EnterAndTabOnTheLastFieldTakeTheTypedValue)
{
    load({field(1, TEXT_FIELD, 100, 100, 600, 130), field(2, TEXT_FIELD, 100, 2500, 600, 2530)}, {}, 1.0f);
    attach();
    for (int command : {pagecmd::NextField, pagecmd::NextTab}) {
        SCOPED_TRACE(command);
        page_->activateField(page_->findControlData(2), 0, 0);
        ASSERT_EQ(page_->currentFieldNo(), 2);
        auto* live = dynamic_cast<CTextField*>(page_->currentControl());
        ASSERT_NE(live, nullptr);
        recorder_.events.clear();
        const RWCString typed = command == pagecmd::NextField ? "Enter" : "Tabb";
        live->setText(typed);
        kit::CommandEvent key(command);
        page_->onCommand(key);
        EXPECT_EQ(page_->currentFieldNo(), 2);
        EXPECT_EQ(value(2)->text, typed);
        ASSERT_FALSE(recorder_.of(formevent::FieldChanged).empty());
        EXPECT_EQ(recorder_.of(formevent::FieldChanged).back().field, 2);
    }
}

// Fields a person cannot see never take the cursor or input: hidden by their flags, shown only on
// paper, or hidden by the page object. Not by Enter, a click where they lie, or a jump to them.
TEST_F(FormPageTest, HiddenFieldsNeverTakeTheCursor)
{
    load({field(1, LONG_FIELD, 100, 100, 600, 130), field(2, LONG_FIELD | NO_DISPLAY, 100, 160, 600, 190),
          field(3, LONG_FIELD | PRINTER_DISPLAY, 100, 220, 600, 250), field(4, LONG_FIELD, 100, 280, 600, 310),
          field(5, LONG_FIELD, 100, 340, 600, 370)});
    recorder_.answers[formevent::QueryHidden] = [](FormEvent& e) { return e.field == 2 || e.field == 4 ? 1 : 0; };
    attach();
    ASSERT_EQ(page_->currentFieldNo(), 1);
    kit::CommandEvent next(pagecmd::NextField), previous(pagecmd::PreviousField);
    page_->onCommand(next);
    EXPECT_EQ(page_->currentFieldNo(), 5);
    page_->onCommand(previous);
    EXPECT_EQ(page_->currentFieldNo(), 1);
    for (int nr : {2, 3, 4}) {
        SCOPED_TRACE(nr);
        const CControlData* r = page_->findControlData(nr);
        const Point at{r->x1 + 4, r->y1 + 4};
        page_->onLeftClick(at);
        page_->onMouseUp(LeftButton, at);
        kit::CommandEvent go(pagecmd::GotoField, 0, PageId * 1000 + nr, 1);
        page_->onCommand(go);
        ASSERT_NE(page_->liveRecord(), nullptr);
        EXPECT_EQ(page_->liveRecord()->controlNo, 1);
        EXPECT_NE(page_->currentControl(), nullptr);
    }
    // Typing goes to the field that has the cursor, never into a hidden one.
    auto* live = dynamic_cast<CDoubleField*>(page_->currentControl());
    ASSERT_NE(live, nullptr);
    live->setText("55");
    live->commit();
    EXPECT_EQ(value(1)->number, 55);
    for (int nr : {2, 3, 4})
        EXPECT_EQ(value(nr)->number, 0);
}

// Wheel-scrolling moves the page and its live control alike: the cursor stays in its field, also
// when the field leaves the visible area, and the control keeps its place over the field.
TEST_F(FormPageTest, ScrollingKeepsTheCursorAndMovesTheControlWithThePage)
{
    load({field(1, LONG_FIELD, 100, 100, 600, 130), field(2, LONG_FIELD | NO_DISPLAY, 100, 700, 600, 730),
          field(3, LONG_FIELD, 100, 900, 600, 930), field(4, LONG_FIELD, 100, 2500, 600, 2530)});
    attach();
    ASSERT_EQ(page_->currentFieldNo(), 1);
    ASSERT_TRUE(page_->verticalBarShown());
    const CControlData* r = page_->findControlData(1);
    auto offset = [&] { return page_->currentControl()->geometry().top - (r->y1 - page_->scrollOrigin().y); };
    const int before = offset();
    kit::Message down(kit::msg::MouseWheel, static_cast<std::uint32_t>(static_cast<std::uint16_t>(-120)) << 16);
    for (int i = 0; i < 12; ++i) {
        page_->handleMessage(down);
        ASSERT_EQ(page_->currentFieldNo(), 1) << i;
        ASSERT_NE(page_->currentControl(), nullptr) << i;
        EXPECT_EQ(offset(), before) << i;
    }
    EXPECT_GT(page_->scrollOrigin().y, r->y2);
    EXPECT_EQ(page_->liveRecord()->controlNo, 1);
}

// A check box ticks and unticks by a click, on the drawn field as on its live control, and by
// Space; each is a change the page object hears of at once.
TEST_F(FormPageTest, CheckBoxesToggleByClickAndSpace)
{
    load({field(1, TEXT_FIELD, 100, 100, 600, 130), field(2, CHECK_BOX, 100, 200, 160, 230, 1, 1)});
    attach();
    const CControlData* box = page_->findControlData(2);
    auto changes = [&] {
        int n = 0;
        for (const FormEvent& e : recorder_.of(formevent::FieldChanged))
            n += e.field == 2;
        return n;
    };
    page_->onLeftClick(Point{box->x1 + 4, box->y1 + 4});
    EXPECT_EQ(page_->currentFieldNo(), 2);
    EXPECT_EQ(value(2)->text, RWCString("X"));
    EXPECT_EQ(changes(), 1);
    zControl* live = page_->currentControl();
    ASSERT_NE(live, nullptr);
    live->onMouseDown(LeftButton, Point{3, 3});
    EXPECT_EQ(value(2)->text, RWCString(""));
    EXPECT_EQ(changes(), 2);
    kit::gui::testing::pressKey(*live, vk::Space);
    EXPECT_EQ(value(2)->text, RWCString("X"));
    EXPECT_EQ(changes(), 3);
    kit::gui::testing::pressKey(*live, vk::Space);
    EXPECT_EQ(value(2)->text, RWCString(""));
}

TEST_F(FormPageTest, ClicksOnEnabledAndDisabledFieldsAndRightClicks)
{
    load({field(1, TEXT_FIELD, 100, 100, 600, 130), field(2, TEXT_FIELD, 100, 200, 600, 230, 10, 10, 0),
          field(3, TEXT_FIELD, 100, 300, 600, 330)});
    attach();
    const CControlData* disabled = page_->findControlData(2);
    page_->onLeftClick(Point{disabled->x1 + 2, disabled->y1 + 2});
    ASSERT_EQ(recorder_.of(formevent::FieldAction).size(), 1u);
    EXPECT_EQ(recorder_.of(formevent::FieldAction)[0].field, 2);
    EXPECT_NE(page_->currentFieldNo(), 2);
    const CControlData* third = page_->findControlData(3);
    EXPECT_EQ(page_->onLeftClick(Point{third->x1 + 2, third->y1 + 2}), 1);
    EXPECT_EQ(page_->currentFieldNo(), 3);
    // A right click the page object does not take: the click sound, event 8, answer 0.
    host_.move(150, 120);
    host_.show();
    recorder_.events.clear();
    EXPECT_EQ(page_->onRightClick(Point{third->x1 + 2, third->y1 + 2}), 0);
    ASSERT_EQ(recorder_.of(formevent::FieldPopupMenu).size(), 1u);
    // The point of the event is on the screen, where the form's popup menu opens.
    const Point screen = page_->mapToScreen(Point{third->x1 + 2, third->y1 + 2});
    EXPECT_EQ(recorder_.of(formevent::FieldPopupMenu)[0].data, FormEvent::packWords(screen.x, screen.y));
    ASSERT_FALSE(answerer.sounds().empty());
    EXPECT_NE(answerer.sounds().back().index("click.wav"), RW_NPOS);
    // Taken: event 0 follows, answer 1.
    recorder_.answers[formevent::FieldPopupMenu] = [](FormEvent&) { return 1; };
    recorder_.events.clear();
    EXPECT_EQ(page_->onRightClick(Point{third->x1 + 2, third->y1 + 2}), 1);
    ASSERT_FALSE(recorder_.of(formevent::FieldChanged).empty());
    EXPECT_EQ(page_->lastClickedField(), 3);
    // A right click on another field makes it the current one before the page builds its menu, so
    // that the menu's commands act on the clicked field; a disabled field stays out of reach.
    int currentAtPopup = 0;
    recorder_.answers[formevent::FieldPopupMenu] = [&](FormEvent&) {
        currentAtPopup = page_->currentFieldNo();
        return 1;
    };
    const CControlData* first = page_->findControlData(1);
    page_->onRightClick(Point{first->x1 + 2, first->y1 + 2});
    EXPECT_EQ(currentAtPopup, 1);
    page_->onRightClick(Point{disabled->x1 + 2, disabled->y1 + 2});
    EXPECT_EQ(currentAtPopup, 1);
}

TEST_F(FormPageTest, PasteTrimsForTheFieldOnlyAndWheelZooms)
{
    load({field(1, TEXT_FIELD, 100, 100, 600, 130, 20, 20)});
    attach();
    clipboard::setText("   Kalle");
    kit::CommandEvent paste(pagecmd::Paste);
    page_->onCommand(paste);
    EXPECT_EQ(value(1)->text, RWCString("Kalle"));
    EXPECT_EQ(clipboard::text(), RWCString("   Kalle"));
    // Ctrl + wheel towards the user: 10 % smaller, reloaded.
    const float z = page_->zoomX;
    kit::Message wheel(kit::msg::MouseWheel, (static_cast<std::uint32_t>(static_cast<std::uint16_t>(-120)) << 16) | 8);
    page_->handleMessage(wheel);
    EXPECT_NEAR(page_->zoomX, z * 0.9f, 1e-4);
}

TEST_F(FormPageTest, LeavingAndCommandsReachThePageObject)
{
    load({field(1, TEXT_FIELD, 100, 100, 600, 130), field(2, TEXT_FIELD, 100, 200, 600, 230, 10, 10, 0)});
    attach();
    recorder_.answers[formevent::LeavingPage] = [](FormEvent&) { return 1; };
    kit::CommandEvent leave(pagecmd::MayLeave);
    EXPECT_EQ(page_->onCommand(leave), 1);
    // Enabling by field id of this page.
    kit::CommandEvent enable(pagecmd::SetEnabled, 0, PageId * 1000 + 2, 1);
    page_->onCommand(enable);
    kit::CommandEvent query(pagecmd::IsEnabled, 0, PageId * 1000 + 2);
    EXPECT_EQ(page_->onCommand(query), 1);
    kit::CommandEvent other(pagecmd::IsEnabled, 0, 123000 * 1000 + 2);
    EXPECT_EQ(page_->onCommand(other), 0);
}

// ---------------------------------------------------------------- control-information mode

TEST_F(FormPageTest, ControlInformationShowsEveryFieldByTypeAndNumber)
{
    load({field(1, DOUBLE_FIELD | NO_DISPLAY, 100, 100, 900, 130, 12, 14), field(2, DOUBLE_FIELD, 100, 200, 900, 230, 2, 1),
          field(3, TEXT_FIELD, 100, 300, 900, 330, 10, 4, 0)});
    attach();
    recorder_.answers[formevent::QueryHidden] = [](FormEvent& e) { return e.field == 1 ? 1 : 0; };
    page_->toggleControlInfo();
    EXPECT_EQ(page_->currentControl(), nullptr);
    RecordingDisplay d(800, 1000);
    page_->drawOnDisplay(d, 0);
    const auto t = texts(d);
    EXPECT_TRUE(has(t, "Double: 1"));       // hidden and NO_DISPLAY, drawn in the mode
    EXPECT_TRUE(has(t, "2"));               // too narrow for its label
    EXPECT_TRUE(has(t, "Text: 3"));
    // Without a diagram: on a disabled field only the separator and "Lås upp fält".
    const CControlData* disabled = page_->findControlData(3);
    answerer.pickPopup(pagecmd::UnlockField);
    EXPECT_EQ(page_->onRightClick(Point{disabled->x1 + 2, disabled->y1 + 2}), 1);
    ASSERT_FALSE(answerer.requests().empty());
    EXPECT_EQ(answerer.requests().back().text, RWCString("Lås upp fält"));
    settle();
    EXPECT_EQ(page_->findControlData(3)->enabled, 1);
    // A left click lists the definition.
    answerer.answer(kit::mb::IdOk, "CONTROL BASIC INFORMATION");
    page_->onLeftClick(Point{disabled->x1 + 2, disabled->y1 + 2});
    EXPECT_NE(answerer.questions().back().text.index("tabNo\t\t= 3"), RW_NPOS);
    // Off again: the cursor comes back to the current field.
    const int current = page_->currentFieldNo();
    page_->toggleControlInfo();
    EXPECT_EQ(page_->currentFieldNo(), current);
    EXPECT_NE(page_->currentControl(), nullptr);
}

// The page's diagram opens whatever the case of its extension on disk.
TEST_F(FormPageTest, DiagramOpensWithItsExtensionInAnyCase)
{
    load({field(1, DOUBLE_FIELD, 100, 100, 900, 130, 12, 14)});
    const fs::path folder = kit::folders().homeFolder() / "Ritningar";
    fs::create_directories(folder / "VT" / "vsd");
    CSettings("2007").setString(CFormInterior::DiagramFolderKey1, kit::pathText(folder));
    for (const char* name : {"900000.vsd", "900000.VSD", "900000.Vsd"}) {
        fs::remove_all(folder / "VT" / "vsd");
        fs::create_directories(folder / "VT" / "vsd");
        std::ofstream(folder / "VT" / "vsd" / name) << "x";
        answerer.clearRecords();
        EXPECT_EQ(page_->openDiagram(), 1) << name;
        ASSERT_EQ(answerer.desktopRequests().size(), 1u) << name;
        EXPECT_EQ(kit::resolve(answerer.desktopRequests()[0].target), folder / "VT" / "vsd" / name);
    }
    // Another type under the diagram's name opens nothing.
    fs::remove_all(folder / "VT" / "vsd");
    fs::create_directories(folder / "VT" / "vsd" / "900000.vsd");
    answerer.clearRecords();
    EXPECT_EQ(page_->openDiagram(), 0);
    EXPECT_TRUE(answerer.desktopRequests().empty());
}

TEST_F(FormPageTest, TypeNamesAndColours)
{
    EXPECT_EQ(CFormInterior::typeName(DATE_FIELD | LONG_DATE), RWCString("Datum"));
    EXPECT_EQ(CFormInterior::typeName(PATH_FIELD), RWCString("UnKnown"));
    EXPECT_EQ(CFormInterior::typeColour(LONG_FIELD), Color::rgb(0, 255, 0));
    EXPECT_EQ(CFormInterior::typeColour(TEXT_FIELD), Color::rgb(255, 255, 255));
}

} // namespace
