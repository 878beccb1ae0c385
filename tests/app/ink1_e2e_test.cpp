// A personal return worked through the main window, offscreen: a new return, the basic data typed
// into BAS and the rates found in the municipal-tax table, then salary and deductions typed into
// INK1's fields through the form window, each total recomputed as the field is left; saved, closed
// and opened again with every value, and the reopened window showing them.

#include "app/WMain.h"
#include "tests/app/MainWindowFixture.h"
#include "forms/model/BasicData.h"
#include "forms/model/UxForm.h"
#include "forms/window/FieldControls.h"
#include "forms/window/FormExterior.h"
#include "kit/gui/Resources.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"
#include "returnforms/main/INK1.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

using ink1::p1;
using ink1::p2;

namespace {

class Ink1EndToEndTest : public MainWindowTest {
protected:
    Ink1EndToEndTest() { file = folder + "\\lon.dk7"; }

    CFormExterior* window() { return dynamic_cast<CFormExterior*>(w->activeChild()); }
    double value(int fieldId) { return CUxForm(&w->getFormList(), 0, 0).getFieldValue(fieldId, 1); }
    RWCString text(int fieldId)
    {
        RWCString t;
        return CUxForm(&w->getFormList(), 0, 0).getFieldText(t, fieldId, 1);
    }

    // Types into a field of the shown page as the user does: the cursor goes to the field, the text
    // goes into its live control, and leaving the field commits it (the page object hears of the
    // change and recomputes). False when the field cannot take the text.
    bool type(int fieldId, const RWCString& input)
    {
        CFormExterior* win = window();
        if (!win || win->getPageId() != fieldId / 1000)
            return false;
        CFormInterior* page = win->page();
        CControlData* record = page->findControlData(fieldId % 1000);
        if (!record || !record->enabled)
            return false;
        page->activateField(record, 0, 0);
        kit::gui::zControl* live = page->currentControl();
        if (auto* number = dynamic_cast<CDoubleField*>(live)) {
            number->setText(input);
            number->commit();
        } else if (auto* line = dynamic_cast<CTextField*>(live)) {
            line->setText(input);
            line->commit();
        } else {
            return false;
        }
        settle();
        return true;
    }
    // What the window shows in a field now.
    RWCString shown(int fieldId) { return window()->page()->fieldValueText(fieldId % 1000); }

    // The amount the window last drew in a number field.
    double shownNumber(int fieldId)
    {
        const CFieldDisplay* d = window()->page()->fieldDisplay(fieldId % 1000);
        return d ? d->number : -1;
    }

    void goToPage(int pageId)
    {
        kit::CommandEvent e(static_cast<std::uint16_t>(framecmd::OpenPage), 0, pageId, 1);
        w->onCommand(e);
        settle();
    }

    RWCString file;
};

TEST_F(Ink1EndToEndTest, BasicDataAndIncomeTypedRecomputedSavedAndReopened)
{
    command(691);
    command(699);
    ASSERT_NE(window(), nullptr);
    ASSERT_EQ(window()->getPageId(), 294000);

    // BAS: the personal number is checked and written in full; municipality and parish are found in
    // the table when church membership is marked, and the rates follow.
    ASSERT_TRUE(type(basfield::PersonOrgNr, "8112189876"));
    EXPECT_EQ(text(basfield::PersonOrgNr), "811218-9876");
    ASSERT_TRUE(type(basfield::Namn, "Lisa Lönn"));
    ASSERT_TRUE(type(basfield::Gatuadress, "Storgatan 1"));
    ASSERT_TRUE(type(basfield::Postadress, "999 99 Provstad"));
    ASSERT_TRUE(type(basfield::Kommun, "PROVSTAD"));
    ASSERT_TRUE(type(basfield::Forsamling, "ÅSTRANDS FÖRSAMLING"));
    ASSERT_TRUE(type(basfield::Kyrkomedlem, "X"));
    EXPECT_EQ(text(basfield::LkfKod), "990202");
    EXPECT_DOUBLE_EQ(value(basfield::Kommunalskatt), 32.10);
    EXPECT_DOUBLE_EQ(value(basfield::Kyrkoavgift), 1.40);
    EXPECT_DOUBLE_EQ(value(basfield::Begravningsavgift), 0.30);
    EXPECT_DOUBLE_EQ(value(basfield::SummaSkattesats), 33.80);
    EXPECT_EQ(shown(basfield::LkfKod), "990202");
    // The rates come from the table: locked until own rates are chosen.
    EXPECT_FALSE(type(basfield::Kommunalskatt, "30"));

    // INK1 in the same window; the service and capital totals follow every field as it is left.
    command(746);
    ASSERT_EQ(window()->getPageId(), ink1::Page1);
    struct Step {
        int field;
        const char* input;
        double service;   // 960 and 955
        double capital;   // 961
    };
    const Step steps[] = {
        {p1(10), "350000", 350000, 0},          // pre-printed salary
        {p1(11), "362000", 362000, 0},          // changed salary replaces it
        {p1(12), "4000", 366000, 0},            // cost allowances
        {p1(14), "12500", 360500, 0},           // travel: what exceeds 7 000
        {p1(16), "1800", 358700, 0},            // business travel
        {p1(17), "6000", 352700, 0},            // double residence
        {p1(18), "800", 352700, 0},             // other costs: nothing below 1 000
        {p1(18), "2600", 351100, 0},            // ... only what exceeds it
        {p1(40), "1250", 351100, 1250},         // interest income
        {p1(50), "28000", 351100, -26750},      // interest expense
        {p1(56), "1900", 351100, -27650},       // management costs above 1 000
        // The changed interest expense is the sum specified in its dialog: a typed amount gives way.
        {p1(51), "30500", 351100, -27650},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.field);
        ASSERT_TRUE(type(s.field, s.input));
        EXPECT_DOUBLE_EQ(value(p1(960)), s.service);
        EXPECT_DOUBLE_EQ(value(p1(955)), s.service);
        EXPECT_DOUBLE_EQ(value(p1(961)), s.capital);
        // Only the changed fields are painted again: the page on the screen is the whole page.
        EXPECT_TRUE(kit::gui::testing::showsFreshPaint(*window()->page()));
    }
    // A replaced pre-printed amount is struck over on the window; an unchanged one is not.
    EXPECT_FALSE(shown(p1(310)).strip().isNull());
    EXPECT_TRUE(shown(p1(340)).strip().isNull());
    EXPECT_TRUE(shown(p1(350)).strip().isNull());
    EXPECT_DOUBLE_EQ(shownNumber(p1(11)), 362000);
    // Removing the changed salary brings the pre-printed one back into the total and lifts the mark.
    ASSERT_TRUE(type(p1(11), ""));
    EXPECT_DOUBLE_EQ(value(p1(960)), 339100);
    EXPECT_TRUE(shown(p1(310)).strip().isNull());
    EXPECT_TRUE(kit::gui::testing::showsFreshPaint(*window()->page()));
    // The same at the page's other size.
    window()->page()->toggleGraphicsSize();
    settle();
    ASSERT_TRUE(type(p1(12), "4500"));
    EXPECT_DOUBLE_EQ(value(p1(960)), 339600);
    EXPECT_TRUE(kit::gui::testing::showsFreshPaint(*window()->page()));
    ASSERT_TRUE(type(p1(12), "4000"));
    window()->page()->toggleGraphicsSize();
    settle();
    ASSERT_TRUE(type(p1(11), "362000"));
    EXPECT_DOUBLE_EQ(value(p1(960)), 351100);

    // Page 2: the interest allocation counts in the capital total of page 1.
    goToPage(ink1::Page2);
    ASSERT_EQ(window()->getPageId(), ink1::Page2);
    ASSERT_TRUE(type(p2(70), "5000"));
    EXPECT_DOUBLE_EQ(value(p1(961)), -22650);
    ASSERT_TRUE(type(p2(71), "2000"));
    EXPECT_DOUBLE_EQ(value(p1(961)), -24650);
    ASSERT_TRUE(type(p2(151), "08-123 45 67"));

    // Saved, closed and opened again: every value is there.
    answerer.onDialog([](kit::DialogProbe& p) { p.focus(1); p.press(1); }, "Ändra Status").pickFile(file);
    command(696);
    ASSERT_EQ(w->getFileName(), file);
    answerer.answer(kit::mb::IdNo, "'Påbörjad'");
    command(695);
    ASSERT_EQ(w->getFormList().getCount(), 0);
    answerer.pickFile(file);
    command(692);
    ASSERT_EQ(w->getFileName(), file);

    EXPECT_EQ(text(basfield::PersonOrgNr), "811218-9876");
    EXPECT_EQ(text(basfield::Namn), "Lisa Lönn");
    EXPECT_EQ(text(basfield::Kommun), "PROVSTAD");
    EXPECT_EQ(text(basfield::Forsamling), "ÅSTRANDS FÖRSAMLING");
    EXPECT_EQ(text(basfield::Kyrkomedlem), "X");
    EXPECT_DOUBLE_EQ(value(basfield::SummaSkattesats), 33.80);
    const std::vector<std::pair<int, double>> amounts = {
        {p1(10), 350000}, {p1(11), 362000}, {p1(12), 4000},  {p1(14), 12500}, {p1(16), 1800},
        {p1(17), 6000},   {p1(18), 2600},   {p1(40), 1250},  {p1(50), 28000}, {p1(51), 0},
        {p1(56), 1900},   {p2(70), 5000},   {p2(71), 2000},  {p1(960), 351100}, {p1(955), 351100},
        {p1(961), -24650},
    };
    for (const auto& [field, amount] : amounts)
        EXPECT_DOUBLE_EQ(value(field), amount) << field;
    EXPECT_EQ(text(p2(151)), "08-123 45 67");

    // The reopened INK1 shows the amounts, the marks and the same totals after its recomputation.
    command(746);
    ASSERT_NE(window(), nullptr);
    ASSERT_EQ(window()->getPageId(), ink1::Page1);
    EXPECT_DOUBLE_EQ(shownNumber(p1(11)), 362000);
    EXPECT_DOUBLE_EQ(shownNumber(p1(56)), 1900);
    EXPECT_FALSE(shown(p1(310)).strip().isNull());
    EXPECT_DOUBLE_EQ(value(p1(960)), 351100);
    EXPECT_DOUBLE_EQ(value(p1(961)), -24650);
    // Typing on goes on recomputing.
    ASSERT_TRUE(type(p1(17), ""));
    EXPECT_DOUBLE_EQ(value(p1(960)), 357100);
}

// As a person uses the pages: clicks on the drawn fields, keys typed into the live controls, the
// wheel. A whole fiscal year fits its field; the rates follow municipality and parish as they are
// left and the church box as it is clicked or toggled with Space; typed decimals are rounded to
// whole kronor, a number too long is refused; scrolling leaves the cursor where it is.
TEST_F(Ink1EndToEndTest, TypedByKeysAndClicks)
{
    command(691);
    command(699);
    ASSERT_NE(window(), nullptr);
    CFormInterior* page = window()->page();
    auto click = [&](int fieldId) {
        const CControlData* r = page->findControlData(fieldId % 1000);
        const kit::Point o = page->scrollOrigin();
        kit::gui::testing::clickAt(*page, kit::Point{r->x1 + 6 - o.x, r->y1 + 4 - o.y});
        settle();
    };
    auto typeKeys = [&](const RWCString& text) {
        kit::gui::zControl* live = page->currentControl();
        ASSERT_NE(live, nullptr);
        kit::gui::testing::typeText(*live, text);
        settle();
    };
    auto leave = [&] {
        kit::CommandEvent next(10001);
        page->onCommand(next);
        settle();
    };

    // A click on the field, a second one into its control, the whole period typed.
    EXPECT_EQ(text(basfield::Rakenskapsar), "");
    click(basfield::Rakenskapsar);
    click(basfield::Rakenskapsar);
    typeKeys("20060101-20061231");
    leave();
    EXPECT_EQ(text(basfield::Rakenskapsar), "20060101-20061231");

    click(basfield::Kommun);
    typeKeys("PROVSTAD");
    leave();
    EXPECT_EQ(page->currentFieldNo(), basfield::Forsamling % 1000);
    EXPECT_DOUBLE_EQ(value(basfield::Kommunalskatt), 32.10);
    typeKeys("ÅSTRANDS FÖRSAMLING");
    leave();
    EXPECT_EQ(text(basfield::LkfKod), "990202");
    EXPECT_DOUBLE_EQ(value(basfield::SummaSkattesats), 32.40);
    EXPECT_NEAR(shownNumber(basfield::SummaSkattesats), 32.40, 1e-9);
    click(basfield::Kyrkomedlem);
    EXPECT_EQ(text(basfield::Kyrkomedlem), "X");
    EXPECT_DOUBLE_EQ(value(basfield::SummaSkattesats), 33.80);
    EXPECT_NEAR(shownNumber(basfield::SummaSkattesats), 33.80, 1e-9);
    kit::gui::testing::pressKey(*page->currentControl(), kit::gui::vk::Space);
    settle();
    EXPECT_EQ(text(basfield::Kyrkomedlem), "");
    EXPECT_DOUBLE_EQ(value(basfield::SummaSkattesats), 32.40);

    command(746);
    ASSERT_EQ(window()->getPageId(), ink1::Page1);
    page = window()->page();
    click(p1(12));
    typeKeys("12,75");
    leave();
    EXPECT_DOUBLE_EQ(value(p1(12)), 13);
    click(p1(16));
    typeKeys("99.5");
    leave();
    EXPECT_DOUBLE_EQ(value(p1(16)), 100);
    click(p1(17));
    typeKeys("6000");
    leave();
    click(p1(17));
    answerer.answer(kit::mb::IdOk, "för stort");
    typeKeys("12345678901234567890");
    leave();
    EXPECT_DOUBLE_EQ(value(p1(17)), 6000);
    EXPECT_EQ(answerer.pending(), 0u);

    // The wheel scrolls the page; the cursor stays in its field and what is typed goes there.
    click(p1(12));
    const int field = page->currentFieldNo();
    kit::Message down(kit::msg::MouseWheel, static_cast<std::uint32_t>(static_cast<std::uint16_t>(-120)) << 16);
    for (int i = 0; i < 40; ++i)
        page->handleMessage(down);
    settle();
    EXPECT_GT(page->scrollOrigin().y, 0);
    EXPECT_EQ(page->currentFieldNo(), field);
    typeKeys("4500");
    leave();
    EXPECT_DOUBLE_EQ(value(p1(12)), 4500);
    EXPECT_DOUBLE_EQ(value(p1(961)), 0);
}

} // namespace
