#include "forms/window/FieldControls.h"

#include "forms/model/FieldValue.h"
#include "forms/model/ValueChanges.h"

#include "kit/gui/testing/GuiTest.h"
#include "kit/tools/Regional.h"

#include <gtest/gtest.h>

#include <functional>

#include <cstdlib>
#include <string>
#include <vector>

using namespace kit::gui;

namespace {

// A page that records the events its controls send and the mouse events handed to it.
class RecordingPage : public Window {
public:
    struct Sent {
        int field;
        int code;
    };
    std::vector<Sent> events;
    std::vector<kit::Point> moves, downs;
    int mouseAnswer = 0;
    // Texts the form object puts into choice lists (event 1024).
    std::vector<const char*> choices;
    int choiceRequests = 0;
    // What the form object does on a change event.
    std::function<void()> onChange;

    int sendFormEvent(FormEvent& e)
    {
        events.push_back({e.field, e.code});
        if (e.code == formevent::FieldChanged && onChange)
            onChange();
        if (e.code == formevent::FillChoiceList) {
            ++choiceRequests;
            for (const char* c : choices)
                static_cast<RWCStringDlist*>(e.object)->append(new RWCString(c));
        }
        return 1;
    }
    std::vector<int> codes() const
    {
        std::vector<int> r;
        for (const Sent& s : events)
            r.push_back(s.code);
        return r;
    }
    int onMouseMove(kit::Point p) override
    {
        moves.push_back(p);
        return mouseAnswer;
    }
    int onMouseDown(int, kit::Point p) override
    {
        downs.push_back(p);
        return mouseAnswer;
    }
};

class FieldControlsTest : public kit::gui::testing::GuiTest {
protected:
    FieldControlsTest()
    {
        page.resize(420, 320);
        page.show();
        settle();
    }
    template <class C>
    C& live(C* c)
    {
        c->setChangeCallback(FormEventCallback(&page, &RecordingPage::sendFormEvent));
        return *c;
    }
    RecordingPage page;
    int modified = 0;
    int current = -1;
};

} // namespace

// A number field's commit: explicit zeros toggle through event 128 before the change event 0.
TEST_F(FieldControlsTest, NumberCommitSendsExplicitZeroToggleThenChange)
{
    struct Case {
        const char* name;
        double value;
        int explicitZero;
        const char* typed;
        std::vector<int> codes;
        double stored;
    };
    const Case cases[] = {
        {"typing 0 into an empty field", 0, 0, "0", {128, 0}, 0},
        {"clearing an explicit zero", 0, 1, "", {128, 0}, 0},
        {"leaving an explicit zero", 0, 1, "0", {}, 0},
        {"leaving an empty field", 0, 0, "", {}, 0},
        {"an amount", 0, 0, "1234", {0}, 1234},
        {"the same amount again", 1234, 0, "1234", {}, 1234},
        {"emptying an amount", 1234, 0, "", {0}, 0},
    };
    for (const Case& c : cases) {
        double value = c.value;
        modified = 0;
        page.events.clear();
        auto& f = live(new CDoubleField(&page, 11, res::TabStop, &value, 7, "-###,###,###", &modified, &current));
        f.setExplicitZero(c.explicitZero);
        f.setText(c.typed);
        f.commitValue();
        EXPECT_EQ(page.codes(), c.codes) << c.name;
        EXPECT_EQ(value, c.stored) << c.name;
        EXPECT_EQ(modified, c.codes.empty() ? 0 : 1) << c.name;
        for (const auto& e : page.events)
            EXPECT_EQ(e.field, 7) << c.name;
        // Committing the same text again reports nothing more.
        page.events.clear();
        f.commitValue();
        EXPECT_TRUE(page.events.empty()) << c.name;
        delete &f;
    }
}

// A zero shows nothing unless explicit; explicit zeros follow the format's decimals; without the focus
// the number stands right-aligned in its display length.
TEST_F(FieldControlsTest, NumberDisplayOfZerosAndPadding)
{
    struct Case {
        const char* picture;
        double value;
        int explicitZero;
        const char* shown;
    };
    const Case cases[] = {
        {"-###,###,###", 0, 0, ""},
        {"-###,###,###", 0, 1, "     0"},
        {"###.#", 0, 1, "   0,0"},
        {"###.##", 0, 1, "  0,00"},
        {"-###,###.00", 1234.5, 0, "1 234,50"},
        {"###", 42, 0, "    42"},
    };
    for (const Case& c : cases) {
        double value = c.value;
        CDoubleField f(&page, 6, res::TabStop, &value, 3, c.picture, &modified, &current);
        f.setExplicitZero(c.explicitZero);
        f.showValue();
        EXPECT_EQ(f.text(), c.shown) << c.picture << " " << c.value;
    }
    // A dialog's number field starts empty, shows its value padded to the picture's length.
    double amount = 12;
    CDoubleField dialogField(&page, 50, &amount, "###,###");
    EXPECT_EQ(dialogField.text(), "");
    dialogField.showValue();
    EXPECT_EQ(dialogField.text(), "     12");
    dialogField.setText("300");
    dialogField.commitValue();
    EXPECT_EQ(amount, 300);
}

// What a person types into a number field is what is stored: a decimal comma or full stop is a
// decimal sign, rounded half away from zero to the picture's decimals; a number too long for the
// picture is refused with a message and the field keeps its value. Typing goes through the control's
// filter as keys do (insert), with the form field's masks.
TEST_F(FieldControlsTest, TypedNumbersAreRoundedOrRefusedNeverCut)
{
    struct Case {
        const char* picture;
        double before;
        const char* typed;
        double stored;
        const char* shown; // with the focus
        bool refused;
    };
    const Case cases[] = {
        {"-##########", 0, "12,75", 13, "13", false},
        {"-##########", 0, "99.5", 100, "100", false},
        {"-##########", 0, "-12,5", -13, "-13", false},
        {"-##########", 0, "1 234", 1234, "1 234", false},
        {"-######.##", 0, "12,75", 12.75, "12,75", false},
        {"-######.##", 0, "2.125", 2.13, "2,13", false},
        {"-######.##", 0, "123456", 123456, "123456", false},
        {"##", 0, "99,6", 0, "", true},
        {"-##########", 500, "12345678901234567890", 500, "500", true},
        {"-##########", 0, "12345678901", 0, "", true},
        {"-##########", 0, "1234567890", 1234567890, "1234567890", false},
        {"-######.##", 7, "12345678,5", 7, "7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + c.typed);
        double value = c.before;
        page.events.clear();
        auto& f = live(new CDoubleField(&page, 11, res::TabStop, &value, 7, c.picture, &modified, &current));
        current = 7;
        f.showValue();
        f.selectAll();
        f.insert(c.typed);
        const std::size_t asked = answerer.questions().size();
        if (c.refused)
            answerer.answer(kit::mb::IdOk, "för stort");
        f.commitValue();
        EXPECT_DOUBLE_EQ(value, c.stored);
        EXPECT_EQ(f.text(), c.shown);
        EXPECT_EQ(answerer.questions().size(), asked + (c.refused ? 1 : 0));
        EXPECT_EQ(page.events.empty(), c.refused || c.stored == c.before);
        current = -1;
        delete &f;
    }
    EXPECT_EQ(answerer.pending(), 0u);
}

// The box that refuses a number takes the focus from the field, which commits again while the box is
// up: that commit must store the value the field had, never the refused text.
TEST_F(FieldControlsTest, ARefusedNumberStaysRefusedWhenTheFocusLeavesForTheBox)
{
    struct FocusLeavesForTheBox : kit::testing::ScriptedAnswerer {
        std::function<void()> whileUp;
        int messageBox(kit::WindowId owner, const RWCString& text, const RWCString& caption, unsigned style) override
        {
            if (whileUp)
                whileUp();
            return ScriptedAnswerer::messageBox(owner, text, caption, style);
        }
    } gate;
    kit::Gateway* before = kit::installGateway(&gate);
    double value = 500;
    auto& f = live(new CDoubleField(&page, 12, res::TabStop, &value, 7, "-##########", &modified, &current));
    current = 7;
    f.showValue();
    f.selectAll();
    f.insert("12345678901234567890");
    gate.whileUp = [&] { f.commitValue(); };
    gate.answer(kit::mb::IdOk, "för stort");
    f.commitValue();
    EXPECT_DOUBLE_EQ(value, 500);
    f.commitValue();
    EXPECT_DOUBLE_EQ(value, 500) << "leaving the field after the box keeps the old value";
    EXPECT_EQ(gate.pending(), 0u);
    kit::installGateway(before);
    current = -1;
    delete &f;
}

// Backspace or "." in a field showing a lone zero empties it and is consumed; other keys pass.
TEST_F(FieldControlsTest, NumberKeysOnALoneZero)
{
    double value = 0;
    CDoubleField f(&page, 8, res::TabStop, &value, 3, "###.#", &modified, &current);
    for (const char* zero : {"0", "0,0"}) {
        f.setText(zero);
        EXPECT_EQ(f.onChar('.'), 1);
        EXPECT_EQ(f.text(), "");
        f.setText(zero);
        EXPECT_EQ(f.onKeyDown(vk::Back, 0), 1);
        EXPECT_EQ(f.text(), "");
    }
    f.setText("10");
    EXPECT_EQ(f.onChar('.'), 0);
    EXPECT_EQ(f.onKeyDown(vk::Back, 0), 0);
    EXPECT_EQ(f.text(), "10");
}

// Dates: "d" is today, two-digit years widen (00-09 to 20YY), invalid dates are refused with the
// message and emptied; the bound value is always YYYYMMDD.
TEST_F(FieldControlsTest, DateCommit)
{
    struct Case {
        const char* typed;
        int displayLength;
        const char* before;
        const char* stored;
        const char* shown;
        bool message;
        int events;
    };
    const Case cases[] = {
        {"d", 8, "", "20070315", "20070315", false, 1},
        {"D", 10, "", "20070315", "2007-03-15", false, 1},
        {"070315", 8, "", "20070315", "20070315", false, 1},
        {"990101", 8, "", "19990101", "19990101", false, 1},
        {"091231", 8, "", "20091231", "20091231", false, 1},
        {"100101", 8, "", "19100101", "19100101", false, 1},
        {"20070315", 10, "", "20070315", "2007-03-15", false, 1},
        {"2007-03-15", 10, "20070315", "20070315", "2007-03-15", false, 0},
        {"20070231", 8, "20060101", "", "", true, 1},
        {"20070231", 8, "", "", "", true, 0},
        {"", 8, "20060101", "", "", false, 1},
    };
    for (const Case& c : cases) {
        RWCString bound = c.before;
        page.events.clear();
        auto& f = live(new CDateField(&page, c.displayLength, res::TabStop, &bound, 9, &modified, &current));
        if (c.message)
            answerer.answer(kit::mb::IdOk, "Felaktigt datum. Format: ååååmmdd");
        f.setText(c.typed);
        f.commitValue();
        EXPECT_EQ(bound, c.stored) << c.typed;
        EXPECT_EQ(f.text(), c.shown) << c.typed;
        EXPECT_EQ(static_cast<int>(page.events.size()), c.events) << c.typed;
        delete &f;
    }
    ASSERT_FALSE(answerer.questions().empty());
    EXPECT_EQ(answerer.questions().back().icon(), kit::mb::IconInformation);
}

// Check boxes: a left click toggles "X" and empty and commits; typed text is stored as "X"; a right
// click only goes to the page.
TEST_F(FieldControlsTest, CheckBoxTogglesAndNormalises)
{
    RWCString bound;
    auto& box = live(new CCheckBox(&page, res::TabStop, &bound, 4, &modified, &current));
    box.move(30, 40);
    EXPECT_EQ(box.onMouseDown(LeftButton, {2, 3}), 1);
    EXPECT_EQ(bound, "X");
    EXPECT_EQ(box.onMouseDown(LeftButton, {2, 3}), 1);
    EXPECT_EQ(bound, "");
    EXPECT_EQ(page.codes(), (std::vector<int>{0, 0}));
    box.onMouseDown(RightButton, {2, 3});
    EXPECT_EQ(bound, "");
    EXPECT_EQ(page.events.size(), 2u);
    ASSERT_EQ(page.downs.size(), 3u);
    EXPECT_EQ(page.downs[0].x, 32);
    EXPECT_EQ(page.downs[0].y, 43);

    box.setText("ja");
    box.commitValue();
    EXPECT_EQ(bound, "X");
    box.setText("   ");
    box.commitValue();
    EXPECT_EQ(bound, "");
    EXPECT_EQ(modified, 1);
    delete &box;
}

// Text and memo fields report a change once; a commit under the guard (the page's own handling
// committing again) sends nothing.
TEST_F(FieldControlsTest, TextAndMemoCommitOnceAndNotReentrantly)
{
    RWCString text = "gammal", memo;
    auto& t = live(new CTextField(&page, res::TabStop, &text, 5, &modified, &current));
    auto& m = live(new CMemoField(&page, res::TabStop | res::MultiLine, &memo, 6, &modified, &current));
    int nested = 0;
    t.setChangeCallback([&](FormEvent& e) {
        page.events.push_back({e.field, e.code});
        t.setText("under the guard");
        nested = t.commitValue();
        return 1;
    });
    t.setText("ny");
    t.commitValue();
    EXPECT_EQ(page.events.size(), 1u);
    EXPECT_EQ(nested, 1);
    t.commitValue();
    EXPECT_EQ(page.events.size(), 1u);

    m.setText("rad 1\r\nrad 2");
    m.commitValue();            // set by the program: not a change
    EXPECT_EQ(page.events.size(), 1u);
    m.setModified(true);        // as typing does
    m.commitValue();
    EXPECT_EQ(memo, "rad 1\r\nrad 2");
    ASSERT_EQ(page.events.size(), 2u);
    EXPECT_EQ(page.events[1].field, 6);
    delete &t;
    delete &m;
}

// Combo boxes ask the form object for their choices at every gain of focus (event 1024) and commit a
// chosen item at once; an empty list is discarded and asked for again.
TEST_F(FieldControlsTest, ComboChoicesThroughEvent1024)
{
    RWCString bound = "Nej";
    auto& c = live(new CComboBoxField(&page, res::TabStop, &bound, 12, &modified, &current));
    page.choices = {"", "Ja", "Nej"};
    c.onFocus(true);
    EXPECT_EQ(current, 12);
    ASSERT_EQ(c.count(), 3);
    EXPECT_EQ(c.itemText(2), "Nej");
    EXPECT_EQ(c.selected(), 2);
    ASSERT_NE(c.choiceList(), nullptr);
    EXPECT_EQ(page.codes(), std::vector<int>{1024});

    page.events.clear();
    c.select(1);
    c.commitValue();
    EXPECT_EQ(bound, "Ja");
    EXPECT_EQ(page.codes(), std::vector<int>{0});
    EXPECT_EQ(modified, 1);

    // No choices: an empty drop-down and a new question at the next focus.
    page.choices.clear();
    page.choiceRequests = 0;
    c.onFocus(true);
    EXPECT_EQ(c.count(), 0);
    EXPECT_EQ(c.choiceList(), nullptr);
    c.commitValue();   // a commit without a list asks as well
    EXPECT_EQ(page.choiceRequests, 2);
    delete &c;

    // The free-entry combo takes a chosen item as its text.
    RWCString free = "egen text";
    auto& full = live(new CComboBoxFullField(&page, res::TabStop, &free, 13, &modified, &current));
    page.choices = {"", "Stockholm", "Göteborg"};
    full.onFocus(true);
    EXPECT_EQ(full.text(), "egen text");
    page.events.clear();
    full.select(2);
    full.commitValue();
    EXPECT_EQ(free, "Göteborg");
    EXPECT_EQ(page.codes(), std::vector<int>{0});
    delete &full;
}

// Buttons: a click is a change of the button's field; it sets the modified flag when the form
// object's answer left a value other than it found it, not when it changed nothing or wrote back
// what was there.
TEST_F(FieldControlsTest, ButtonClicksAreChanges)
{
    RWCString caption = "Beräkna";
    auto& b = live(new CButtonField(&page, res::TabStop, "x", 20, &caption, &modified, &current));
    b.showValue();
    EXPECT_EQ(b.text(), "Beräkna");
    b.click();
    auto& p = live(new CBitmapButtonField(&page, res::TabStop, 21, &modified, &current));
    p.click();
    ASSERT_EQ(page.events.size(), 2u);
    EXPECT_EQ(page.events[0].field, 20);
    EXPECT_EQ(page.events[1].field, 21);
    EXPECT_EQ(page.events[1].code, 0);
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(p.background(), colors::ButtonFace);

    // A value written as the field API writes it: noted with what it held, then set.
    CFieldValue stored(5, 0, "", DOUBLE_FIELD);
    double written = 7;
    page.onChange = [&] {
        valuechanges::noteValue(1, stored, stored.number, stored.text, stored.flags);
        stored.number = written;
    };
    for (zPushButton* button : std::initializer_list<zPushButton*>{&b, &p}) {
        modified = 0;
        stored.number = 0;
        button->click();
        EXPECT_EQ(modified, 1);
        // Written back as it was.
        modified = 0;
        button->click();
        EXPECT_EQ(modified, 0);
    }
    page.onChange = nullptr;

    // Hover follows the mouse inside the button and draws the raised frame.
    p.resize(40, 30);
    p.onMouseMove({10, 10});
    EXPECT_TRUE(p.hovering());
    RecordingDisplay d(40, 30);
    p.draw(d);
    EXPECT_EQ(d.of(RecordingDisplay::Primitive::Polyline).size(), 3u);
    p.onMouseMove({60, 10});
    EXPECT_FALSE(p.hovering());
    delete &b;
    delete &p;
}

// The focused control has the background (0, 255, 255), makes itself the current field, and its
// commit on losing the focus reports the change.
TEST_F(FieldControlsTest, FocusColourCurrentFieldAndCommitOnLeaving)
{
    RWCString a = "abc", b;
    auto& first = live(new CTextField(&page, res::TabStop, &a, 1, &modified, &current));
    auto& second = live(new CTextField(&page, res::TabStop, &b, 2, &modified, &current));
    first.setGeometry(Rect::fromSize(10, 10, 120, 24));
    second.setGeometry(Rect::fromSize(10, 50, 120, 24));
    first.onFocus(true);
    EXPECT_EQ(current, 1);
    const std::string png = ::testing::TempDir() + "focus.png";
    ASSERT_TRUE(grab(page, png));
    zBitmap shot;
    ASSERT_TRUE(shot.loadFile(png.c_str()));
    EXPECT_EQ(shot.pixel(125, 20), FieldFocusColor);
    EXPECT_EQ(shot.pixel(125, 60), FieldPlainColor);

    first.setText("abcd");
    first.setModified(true);
    first.onFocus(false);
    second.onFocus(true);
    EXPECT_EQ(a, "abcd");
    EXPECT_EQ(page.codes(), std::vector<int>{0});
    EXPECT_EQ(current, 2);
    delete &first;
    delete &second;
}

// A field of every kind on one page, grabbed for a person to look at (VT_SCREENSHOT_DIR).
TEST_F(FieldControlsTest, ScreenshotOfEveryKind)
{
    const char* dir = std::getenv("VT_SCREENSHOT_DIR");
    if (!dir)
        GTEST_SKIP() << "VT_SCREENSHOT_DIR not set";
    RWCString text = "Anna Andersson", date = "20070315", check = "X", memo = "Första raden\r\nAndra raden",
              combo = "Ja", full = "Göteborg", caption = "Beräkna";
    double amount = 1234567.5, zero = 0;
    page.choices = {"", "Ja", "Nej"};
    std::vector<Window*> made;
    auto place = [&](Window* w, int row) {
        w->setGeometry(Rect::fromSize(10, 10 + row * 30, 180, 24));
        made.push_back(w);
    };
    place(&live(new CTextField(&page, res::TabStop, &text, 1, &modified, &current)), 0);
    place(&live(new CDoubleField(&page, 14, res::TabStop, &amount, 2, "-###,###,###.00", &modified, &current)), 1);
    auto* z = &live(new CDoubleField(&page, 14, res::TabStop, &zero, 3, "###.##", &modified, &current));
    z->setExplicitZero(1);
    z->showValue();
    place(z, 2);
    place(&live(new CDateField(&page, 10, res::TabStop, &date, 4, &modified, &current)), 3);
    static_cast<CDateField*>(made.back())->commitValue();
    place(&live(new CCheckBox(&page, res::TabStop, &check, 5, &modified, &current)), 4);
    auto* m = &live(new CMemoField(&page, res::TabStop | res::MultiLine, &memo, 6, &modified, &current));
    place(m, 5);
    m->setGeometry(Rect::fromSize(10, 160, 180, 44));
    auto* c = &live(new CComboBoxField(&page, res::TabStop, &combo, 7, &modified, &current));
    c->loadChoices();
    c->setGeometry(Rect::fromSize(200, 10, 180, 24));
    auto* f = &live(new CComboBoxFullField(&page, res::TabStop, &full, 8, &modified, &current));
    f->setGeometry(Rect::fromSize(200, 40, 180, 24));
    auto* b = &live(new CButtonField(&page, res::TabStop, "", 9, &caption, &modified, &current));
    b->showValue();
    b->setGeometry(Rect::fromSize(200, 70, 180, 26));
    auto* p = &live(new CBitmapButtonField(&page, res::TabStop, 10, &modified, &current));
    p->setBitmap(zBitmap(16, 16, Color::rgb(200, 40, 40)));
    p->setGeometry(Rect::fromSize(200, 100, 40, 30));
    p->onMouseMove({5, 5});
    // The text field has the focus colour.
    made[0]->setFocus();
    static_cast<CTextField*>(made[0])->onFocus(true);
    settle();
    EXPECT_TRUE(grab(page, std::string(dir) + "/fields.png"));
    p->onMouseMove({-5, -5});
    for (Window* w : std::vector<Window*>{c, f, b, p})
        delete w;
    for (Window* w : made)
        delete w;
}
