/*
 * Drives the kit's controls through the Qt widgets beneath them and checks the text they show, the
 * variables they are bound to and the order of their events. A control is created on the fixture's
 * window with a pointer to its variable; showValue() brings the variable to the screen where a
 * test needs it, and transfer() writes the control's state back. Focus hooks and menu commands are
 * delivered later, so tests call settle() before looking at their effects. Message boxes and popup
 * menus are answered through the answerer, which has to be told the reply before they open.
 */
#include "kit/gui/Controls.h"
#include "kit/gui/PopupMenu.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/gui/WindowImpl.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

using namespace kit::gui;

namespace {

// The window belongs to the fixture and so outlives the controls that the tests create as locals
// on it. It is shown and activated up front because keyboard focus depends on an active window.
class ControlsTest : public kit::gui::testing::GuiTest {
protected:
    ControlsTest()
    {
        top.resize(400, 300);
        top.show();
        top.qwidget()->activateWindow();
        settle();
    }
    // Types as a person: key events to the focused widget.
    void type(Window& w, const char* text)
    {
        w.qwidget()->setFocus();
        for (const char* c = text; *c; ++c) {
            const QString s = toQString(RWCString(1, *c));
            // The event carries the key of the upper-case letter and the character itself as text,
            // as a keyboard does. Sending it straight to the widget runs the control's own key
            // handling, which setText() would bypass.
            QKeyEvent press(QEvent::KeyPress, s[0].toUpper().unicode(), Qt::NoModifier, s);
            QApplication::sendEvent(w.qwidget(), &press);
        }
        settle();
    }
    Window top;
};

} // namespace

// String pictures refuse what they refuse and put their literals in place.
TEST_F(ControlsTest, StringPicturesFilterTypingAndCheckAtOk)
{
    // The rows show three rules. Characters that do not fit are dropped one by one ("07a03x15"
    // leaves 070315); a literal such as the blank in 999' '99 is put in by the control and not
    // doubled when typed; and a 9 must be filled, so 0703 fails 9(6), while # may stay empty.
    struct Row {
        const char* picture;
        const char* typed;
        const char* shown;
        bool accepted;
    } rows[] = {
        {"X(10)", "Karlstad 1 och mer", "Karlstad 1", true},
        {"9(6)", "07a03x15", "070315", true},
        {"9(6)", "0703", "0703", false},
        {"999' '99", "11499", "114 99", true},
        {"999' '99", "114 99", "114 99", true},
        {"999' '99", "1a1", "11", false},
        {"99999999'-'99999999", "2006010120061231", "20060101-20061231", true},
        {"99999999'-'99999999", "20060101", "20060101", false},
        {"########", "12-34x5", "12345", true},
    };
    for (const Row& r : rows) {
        RWCString bound;
        zStringEdit e(&top, 10, &bound, r.picture);
        type(e, r.typed);
        EXPECT_EQ(e.text(), r.shown) << r.picture << " " << r.typed;
        EXPECT_EQ(e.checkPicture(), r.accepted) << r.picture << " " << r.typed;
        e.transfer();
        // transfer() copies the shown text even where checkPicture() refused it, so a caller has
        // to make the check itself.
        EXPECT_EQ(bound, r.shown);
    }
}

TEST_F(ControlsTest, TextControlsKeepOnlyWindows1252)
{
    RWCString bound;
    zStringEdit e(&top, 10, &bound);
    // Goes in through the Qt widget as one piece, not key by key, so the filter is tested on
    // inserted text too. The euro sign exists in Windows-1252 as byte 0x80 and is kept; the
    // Chinese character has no place there and is dropped.
    static_cast<QLineEdit*>(e.qwidget())->insert(QString::fromUtf16(u"Åre \u20AC\u4E2D!"));
    EXPECT_EQ(e.text(), "Åre \x80!");
    // The last argument limits the length to three characters.
    zStringEdit limited(&top, 11, &bound, RWCString(), 3);
    type(limited, "abcdef");
    EXPECT_EQ(limited.text(), "abc");
}

// Every number picture in use: what the edit shows for a value, what typing leaves, the check at OK.
TEST_F(ControlsTest, NumberEditsShowFilterAndParseByTheirPicture)
{
    // Each row is used in two halves: value and shown test the display of a number, while typed,
    // kept and parsed test input into the emptied field. Surplus decimals are refused and not
    // rounded, so "12,345" under ##.## leaves "12,34". A minus is taken only where the picture
    // starts with one, so "-15" leaves "15" under ##,###,###. In a picture with several points the
    // last one marks the decimals.
    struct Row {
        const char* picture;
        double value;
        const char* shown;
        const char* typed;
        const char* kept;
        double parsed;
    } rows[] = {
        {"#", 7, "7", "-12", "1", 1},
        {"##", 42, "42", "1x23", "12", 12},
        {"###", 250, "250", "12,5", "125", 125},
        {"-##", -12, "-12", "-1a2", "-12", -12},
        {"##.##", 12.25, "12,25", "12,345", "12,34", 12.34},
        {"###.##", 100.5, "100,5", "1,5", "1,5", 1.5},
        {"###.00", 5, "5,00", "12,3", "12,3", 12.3},
        {"#.0", 2, "2,0", "1,25", "1,2", 1.2},
        {"#.#", 2, "2", "3,45", "3,4", 3.4},
        {"#.00", 0.5, "0,50", "1,234", "1,23", 1.23},
        {"#.000", 1.5, "1,500", "1,2345", "1,234", 1.234},
        {"#.0000", 1.5, "1,5000", "1,23456", "1,2345", 1.2345},
        {"#.##", 1.25, "1,25", "2,5", "2,5", 2.5},
        {"#.###", 1.25, "1,25", "2,125", "2,125", 2.125},
        {"#.####", 1.25, "1,25", "2,0625", "2,0625", 2.0625},
        {".#", 0.5, "0,5", "0,55", "0,5", 0.5},
        {".##", 0.25, "0,25", "0,255", "0,25", 0.25},
        {".####", 0.125, "0,125", "0,12345", "0,1234", 0.1234},
        {"###,###", 123456, "123 456", "12a3456", "123456", 123456},
        {"##,###,###", 1234567, "1 234 567", "-15", "15", 15},
        {"###,###,###", 1234567, "1 234 567", "1 000", "1 000", 1000},
        {"-##,###,###", -5000, "-5 000", "-5000", "-5000", -5000},
        {"-###,###,###", -1234567, "-1 234 567", "-12x34", "-1234", -1234},
        {"-#,###,###,###", 1000000000, "1 000 000 000", "-99", "-99", -99},
        {"-##,###,###,###", -1, "-1", "-1", "-1", -1},
        {"-###,###,###,###,###", 12345678901.0, "12 345 678 901", "-1-2", "-12", -12},
        {"-###,###,###,###,###.0", 1.5, "1,5", "-2,25", "-2,2", -2.2},
        {"-###,###,###,###,###.00", 1234.25, "1 234,25", "-0,125", "-0,12", -0.12},
        {"-###,###,###,###,###.0000", 1.5, "1,5000", "3,14159", "3,1415", 3.1415},
        {"-###,###,###,###,###.#", 1.5, "1,5", "-7,75", "-7,7", -7.7},
        {"-###,###,###,###,###.##", 1.5, "1,5", "7,755", "7,75", 7.75},
        {"-###,###,###,###,###.####", 1.5, "1,5", "7,12345", "7,1234", 7.1234},
        {"###.###.###.##", 1234.25, "1 234,25", "12,345", "12,34", 12.34},
        {"-###.###.###.##", -1234.25, "-1 234,25", "-12,345", "-12,34", -12.34},
        {"########", 20070315, "20070315", "2007x0315", "20070315", 20070315},
    };
    for (const Row& r : rows) {
        double bound = r.value;
        zDoubleEdit e(&top, 20, &bound, r.picture);
        EXPECT_EQ(e.text(), r.shown) << r.picture;
        // Cleared first, as typing would otherwise add to the digits of the value shown.
        e.setText("");
        type(e, r.typed);
        EXPECT_EQ(e.text(), r.kept) << r.picture << " typed " << r.typed;
        EXPECT_TRUE(e.checkPicture()) << r.picture;
        e.transfer();
        EXPECT_DOUBLE_EQ(bound, r.parsed) << r.picture;
    }
    // The check at OK refuses what the picture cannot hold even when it got in without typing.
    double bound = 0;
    zDoubleEdit e(&top, 21, &bound, "###");
    // Four digits under a three-digit picture. The text stays in the field, and the same text
    // passes once the picture is replaced by a wider one.
    e.setText("1234");
    EXPECT_FALSE(e.checkPicture());
    e.setNumberPicture("-###,###,###,###,###");
    EXPECT_TRUE(e.checkPicture());
}

TEST_F(ControlsTest, RadioControllerActsOnlyOnRadioButtonsOfItsRange)
{
    int value = 3;
    zRadioButton r1(&top, 1, "Ett"), r2(&top, 2, "Två"), r3(&top, 3, "Tre");
    // Its id 4 lies within the controller's range 1 to 5 but it is no radio button. It is checked
    // before showValue() so that a controller treating it as one would be caught clearing it.
    zCheckBox inRange(&top, 4, "Kryss", nullptr);
    zRadioButton outside(&top, 10, "Tio");
    zRadioButton otherGroup(&top, 11, "Elva");
    int second = 11;
    zRadioController c(&top, 1, 5, &value);
    zRadioController other(&top, 10, 11, &second);
    inRange.setChecked(true);
    c.showValue();
    other.showValue();
    EXPECT_TRUE(r3.isChecked());
    EXPECT_TRUE(otherGroup.isChecked());
    EXPECT_EQ(c.buttons().size(), 3u);   // the check box with id 4 is ignored
    // A click through Qt, as a user would make it; r3 has to lose its mark without the program's
    // help.
    static_cast<QAbstractButton*>(r1.qwidget())->click();
    EXPECT_TRUE(r1.isChecked());
    EXPECT_FALSE(r3.isChecked());
    EXPECT_TRUE(inRange.isChecked());   // untouched
    EXPECT_TRUE(otherGroup.isChecked());   // the other controller's buttons stay
    static_cast<QAbstractButton*>(r1.qwidget())->click();
    EXPECT_TRUE(r1.isChecked());   // clicking the checked one keeps it checked
    // The click changed the buttons alone; the bound variable gets its new value here.
    c.transfer();
    EXPECT_EQ(value, 1);
    // Controllers sharing one int leave each other's buttons alone.
    zRadioController shared(&top, 10, 11, &value);
    shared.showValue();
    EXPECT_TRUE(otherGroup.isChecked());
}

namespace {
// Writes each focus change to a log shared by several edits, so the order between them can be
// checked. The log is held by reference and has to outlive the edits.
struct FocusLog : zStringEdit {
    FocusLog(Window* p, int id, std::vector<std::string>& log) : zStringEdit(p, id, nullptr), log_(log) {}
    int onFocus(bool gained) override
    {
        log_.push_back(std::to_string(id()) + (gained ? " gained" : " lost"));
        // A hook may open a message box; a focus change it causes is delivered after it returns.
        if (!gained && id() == 1) {
            // The box opens inside the hook for the lost focus. The entry after it is written when
            // the box has been answered, which shows whether the other edit's hook has run in the
            // meantime.
            kit::messageBox(0, "Felaktigt datum. Format: ååååmmdd", "veltoran", kit::mb::IconInformation);
            log_.push_back("box answered");
        }
        return zStringEdit::onFocus(gained);
    }
    std::vector<std::string>& log_;
};
} // namespace

TEST_F(ControlsTest, FocusHooksComeLostThenGainedAndMayOpenABox)
{
    std::vector<std::string> log;
    FocusLog a(&top, 1, log), b(&top, 2, log), c(&top, 3, log);
    a.setFocus();
    settle();
    // Drops what the first focus change logged, leaving the move from the first edit to the
    // second.
    log.clear();
    // Prepared before the focus moves, because the box opens while settle() is running and needs
    // an answer there.
    answerer.answer(kit::mb::IdOk, "Felaktigt datum");
    b.qwidget()->setFocus();
    EXPECT_TRUE(log.empty());   // queued just after Qt's change, not inside it
    settle();
    // The second edit hears of its focus after the box is answered, although Qt had already moved
    // the focus when the box opened.
    EXPECT_EQ(log, (std::vector<std::string>{"1 lost", "box answered", "2 gained"}));
    ASSERT_EQ(answerer.questions().size(), 1u);
    EXPECT_EQ(answerer.questions()[0].caption, "veltoran");
}

namespace {
// Shows a popup menu from its mouse handler and logs both the handler's end and the command, so
// their order can be compared.
struct MenuOwner : Window {
    std::vector<std::string> log;
    int onCommand(kit::CommandEvent& e) override
    {
        log.push_back("command " + std::to_string(e.id));
        return 1;
    }
    int onMouseDown(int button, kit::Point p) override
    {
        if (button != RightButton)
            return 0;
        // The menu is a local and is gone when the handler returns, so the command that arrives
        // later cannot depend on it.
        PopupMenu m;
        m.addItem(11017, "Kopiera diagram");
        m.addSeparator();
        m.addItem(11018, "Annat", false);
        m.track(this, p);
        log.push_back("handler returns");
        return 1;
    }
};
} // namespace

TEST_F(ControlsTest, PopupCommandReachesTheShowingObjectAfterItsHandlerReturned)
{
    MenuOwner owner;
    // An edit in another window holds the focus, to show that the command goes to the object that
    // tracked the menu and not to the focused control.
    zStringEdit focused(&top, 5, nullptr);
    focused.setFocus();
    answerer.pickPopup("Kopiera diagram");
    owner.onMouseDown(RightButton, kit::Point{5, 5});
    // Checked before settle(): the item has been picked, but its command is still waiting.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"handler returns"}));
    settle();
    EXPECT_EQ(owner.log, (std::vector<std::string>{"handler returns", "command 11017"}));
    // The items are joined by bars, and the separator appears as the empty piece between two of
    // them.
    EXPECT_EQ(answerer.requests().back().text, "Kopiera diagram||Annat");

    // An empty menu is not shown (no request reaches the answerer).
    PopupMenu empty;
    EXPECT_EQ(empty.track(&owner, kit::Point{0, 0}), 0);
    // A menu from a resource.
    PopupMenu fromRes;
    ASSERT_TRUE(fromRes.loadResource(689));
    EXPECT_EQ(fromRes.items().size(), 3u);
    EXPECT_EQ(fromRes.items()[2].id, 714);
}

TEST_F(ControlsTest, ClipboardCarriesTextAndBitmaps)
{
    // Letters outside ASCII are included so that a wrong character set on the way to the clipboard
    // or back would show.
    clipboard::setText("Belopp 1 234 kr åäö");
    EXPECT_TRUE(clipboard::canPaste());
    EXPECT_EQ(clipboard::text(), "Belopp 1 234 kr åäö");
    RWCString bound;
    zStringEdit e(&top, 6, &bound);
    e.setFocus();
    e.paste();
    EXPECT_EQ(e.text(), "Belopp 1 234 kr åäö");
    zBitmap b(4, 3, Color::rgb(255, 0, 0));
    ASSERT_TRUE(clipboard::setBitmap(b));
    EXPECT_TRUE(clipboard::hasBitmap());
    EXPECT_EQ(clipboard::bitmap().width(), 4);
    EXPECT_EQ(clipboard::bitmap().pixel(1, 1), Color::rgb(255, 0, 0));
    clipboard::clear();
    EXPECT_FALSE(clipboard::canPaste());
}

TEST_F(ControlsTest, CombosTabsTreesAndTooltips)
{
    RWCString choice = "Kapital";
    zComboBoxStatic combo(&top, 7, &choice);
    int changes = 0;
    combo.setSelectionChangeHandler(kit::Callback<int(zComboBoxStatic*)>([&](zComboBoxStatic*) { return ++changes; }));
    for (const char* s : {"", "Tjänst", "Kapital"})
        combo.add(s);
    combo.showValue();
    // Index 2 is "Kapital", the value the bound variable had from the start. The items have to be
    // added before showValue(), or there is nothing to select.
    EXPECT_EQ(combo.selected(), 2);
    EXPECT_EQ(changes, 0);   // showing a value is not a user's change
    EXPECT_FALSE(combo.selectText("Saknas"));
    // Changing the index on the Qt widget counts as a user's choice, so the handler runs once; the
    // failed selectText() before it left the count at 0.
    static_cast<QComboBox*>(combo.qwidget())->setCurrentIndex(1);
    EXPECT_EQ(changes, 1);
    combo.transfer();
    EXPECT_EQ(choice, "Tjänst");

    RWCString free;
    zComboBoxFull full(&top, 8, &free);
    full.add("Stockholm");
    // This text is not among the items. The full combo passes on whatever its edit field holds.
    full.setEditText("Åmål");
    full.transfer();
    EXPECT_EQ(free, "Åmål");

    zTabCtrl tabs(&top, 101);
    int selected = 0;
    tabs.setSelectionHandler(kit::Callback<int(zTabCtrl*)>([&](zTabCtrl* t) { return selected = t->selectedValue(); }));
    tabs.add("Gå till ", 1, "Sida");
    tabs.add("Redigera", 2);
    tabs.add("Visa", 3);
    // Unlike showValue() on the combo, selecting a tab from the program does call the handler.
    EXPECT_TRUE(tabs.selectValue(3));
    EXPECT_EQ(selected, 3);
    EXPECT_EQ(tabs.tabText(0), "Gå till ");
    // hitTest() answers with the tab's index, not its value: the tab at index 1 was added with
    // value 2. The point lies two pixels inside the tab, clear of its edge.
    EXPECT_EQ(tabs.hitTest(kit::Point{tabs.tabRect(1).left + 2, tabs.tabRect(1).top + 2}), 1);

    zTreeCtrl tree(&top, 104);
    zTreeItem* form = tree.add(new zTreeItem("Inkomstdeklaration 1"));
    zTreeItem* page = tree.add(new zTreeItem("Sida 2"), form);
    page->setData(1002);
    EXPECT_FALSE(tree.isExpanded(form));
    // Selecting a child opens the branch above it, so the selected item can be seen.
    tree.select(page);
    EXPECT_TRUE(tree.isExpanded(form));
    EXPECT_EQ(tree.selected()->data(), 1002);

    zToolTipCtrl tips(&top);
    // The text is attached by control id; 101 is the tab control created above, whose widget then
    // carries the tip.
    tips.add(101, "Flikar");
    EXPECT_EQ(tabs.qwidget()->toolTip(), QString::fromUtf16(u"Flikar"));
}

TEST_F(ControlsTest, FocusColourFollowsTheFocus)
{
    zStringEdit a(&top, 30, nullptr), b(&top, 31, nullptr);
    a.setColors(colors::Black, colors::White);
    a.setFocusColor(Color::rgb(0, 255, 255));
    a.setFocus();
    // The colour follows the focus hook, which is delivered after the focus call returns, so the
    // palette is read after settle().
    settle();
    EXPECT_EQ(a.qwidget()->palette().color(QPalette::Base), QColor(0, 255, 255));
    b.setFocus();
    settle();
    // Back to the background given to setColors(), not to a default of the style.
    EXPECT_EQ(a.qwidget()->palette().color(QPalette::Base), QColor(255, 255, 255));
}

// A box placed too narrow by its template widens so that its longest item shows whole, in the box
// and in the dropped list; a box wide enough keeps its width.
TEST_F(ControlsTest, ComboWidensToItsLongestItem)
{
    RWCString zoom;
    zComboBoxFull box(&top, 102, &zoom);
    box.setGeometry(Rect::fromSize(10, 10, 40, 24));
    for (const char* s : {"140 %", "125 %", " 95 %", "Bredd", "Sida"})
        box.add(s);
    box.fitWidthToItems();
    auto* c = static_cast<QComboBox*>(box.qwidget());
    QStyleOptionComboBox opt;
    // Copies the widget's size into the option, so it has to come after the widening. The editable
    // flag is set by hand because initFrom() fills in just the general widget state.
    opt.initFrom(c);
    opt.editable = true;
    const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    int longest = 0;
    for (int i = 0; i < c->count(); ++i)
        longest = std::max(longest, c->fontMetrics().horizontalAdvance(c->itemText(i)));
    // The room for text is what counts, not the outer width: the style takes part of the box for
    // the arrow and the frame.
    EXPECT_GE(field.width(), longest);
    EXPECT_GT(c->view()->minimumWidth(), longest);
    // The box grows to the right; its left edge stays where the template put it.
    EXPECT_EQ(box.geometry().left, 10);

    box.setGeometry(Rect::fromSize(10, 10, 300, 24));
    box.fitWidthToItems();
    EXPECT_EQ(box.geometry().width(), 300);
}
