/*
 * Checks how CFormControl hands events to its virtual hooks. An event carries a code, a field
 * number, a packed data word and possibly an object; dispatchProcess picks the hook by the code,
 * builds full field ids from the page and passes the hook's answer back. RecordingForm overrides
 * the hooks, notes each call as text and answers with a different number per hook, so a wrong
 * route shows in both. The last test follows a popup menu through CUxForm, from the click to the
 * command that returns to the page.
 */
#include "forms/model/FormControl.h"

#include "forms/model/UxForm.h"
#include "forms/model/testing/FakeMainWindow.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Records every hook call as "name(args)" and answers with a code per hook.
class RecordingForm : public CFormControl {
public:
    using CFormControl::CFormControl;
    // Holds the latest call only; an empty string means that no hook has run on this object.
    std::string last;

    int fillChoiceList(int id, RWCStringDlist* list) override
    {
        // A missing list is noted as -1, which keeps it apart from an empty list with 0.
        return note("fillChoiceList", id, list ? static_cast<int>(list->count()) : -1, 1);
    }
    int recalculate() override { return note("recalculate", 2); }
    int recalculateQuiet() override { return note("recalculateQuiet", 3); }
    int fieldChanged(int id) override { return note("fieldChanged", id, 4); }
    int fieldFocusChanged(int id, int other, int flag) override
    {
        last = "fieldFocusChanged(" + std::to_string(id) + "," + std::to_string(other) + "," + std::to_string(flag) + ")";
        return 5;
    }
    int windowFocusChanged(int flag) override { return note("windowFocusChanged", flag, 6); }
    int parentChanged(int value) override { return note("parentChanged", value, 7); }
    int formTouched() override { return note("formTouched", 8); }
    int leavingPage() override { return note("leavingPage", 9); }
    int fieldChangedQuiet(int id) override { return note("fieldChangedQuiet", id, 10); }
    int fieldPopupMenu(int id, kit::Point p) override { return note("fieldPopupMenu", id, p.x, p.y, 11); }
    int fieldAction(int id, kit::Point p) override { return note("fieldAction", id, p.x, p.y, 12); }
    int hasFieldAction(int id) override { return note("hasFieldAction", id, 13); }
    int fieldFlagCommand(int id, int code) override { return note("fieldFlagCommand", id, code, 14); }
    int getFieldInfoText(int id, RWCString& out) override
    {
        out = "info";
        return note("getFieldInfoText", id, 15);
    }
    int getFieldValueText(int id, RWCString& out) override
    {
        out = "value";
        return note("getFieldValueText", id, 16);
    }
    int onCommand(kit::Event& e) override
    {
        // Kept for comparing addresses, so it is meaningful only while the caller's event lives.
        lastEvent = &e;
        return note("onCommand", commandIdOf(e), 17);
    }
    kit::Event* lastEvent = nullptr;

private:
    template <class... Args>
    int note(const char* name, Args... args)
    {
        // The last argument is the answer.
        const int values[] = {args...};
        // The answer is left out of the printed arguments: note("fieldChanged", 135005042, 4)
        // records "fieldChanged(135005042)" and returns 4, and note("recalculate", 2) records
        // "recalculate()". Arguments must convert to int without narrowing, or the array above
        // does not compile.
        const int n = static_cast<int>(sizeof...(args));
        std::ostringstream s;
        s << name << "(";
        for (int i = 0; i < n - 1; ++i)
            s << (i ? "," : "") << values[i];
        s << ")";
        last = s.str();
        return values[n - 1];
    }
};

TEST(FormControl, EachEventCodeReachesItsHook)
{
    forms::testing::FakeMainWindow main;
    struct Case {
        int pageId;
        int code;
        int field;
        std::uint32_t data;
        const char* call;
        int answer;
    };
    // The first word is x and the second y, as the expected popup call (100,200) shows.
    const std::uint32_t point = FormEvent::packWords(100, 200);
    // Field numbers become full ids: page 135005 and field 42 give 135005042. Two codes use the
    // field differently: 32 passes it on as a bare value, and 0x10000 reduces it to a flag, so 5
    // arrives as 1. For 2048 the data holds the flag first and then the other field, which is also
    // made a full id. The words are unsigned: 65535 must not arrive as -1.
    const Case cases[] = {
        {135005, 0, 42, 0, "fieldChanged(135005042)", 4},
        {135005, 1, 0, 0, "recalculate()", 2},
        {135005, 2, 0, 0, "leavingPage()", 9},
        {135005, 4, 3, 0, "fieldChangedQuiet(135005003)", 10},
        {160000, 8, 5, point, "fieldPopupMenu(160000005,100,200)", 11},
        {160000, 16, 5, 0, "hasFieldAction(160000005)", 13},
        {160000, 32, 7, 0, "parentChanged(7)", 7},
        {160000, 64, 5, 0, "fieldFlagCommand(160000005,64)", 14},
        {160000, 128, 5, 0, "fieldFlagCommand(160000005,128)", 14},
        {160000, 0x4000, 5, 0, "fieldFlagCommand(160000005,16384)", 14},
        {160000, 0x8000, 5, 0, "fieldFlagCommand(160000005,32768)", 14},
        {160000, 0x40000, 5, 0, "fieldFlagCommand(160000005,262144)", 14},
        {160000, 256, 6, FormEvent::packWords(65535, 1), "fieldAction(160000006,65535,1)", 12},
        {160000, 512, 0, 0, "recalculateQuiet()", 3},
        {160000, 2048, 7, FormEvent::packWords(1, 42), "fieldFocusChanged(160000007,160000042,1)", 5},
        {160000, 2048, 7, FormEvent::packWords(0, 42), "fieldFocusChanged(160000007,160000042,0)", 5},
        {160000, 0x10000, 5, 0, "windowFocusChanged(1)", 6},
        {160000, 0x10000, 0, 0, "windowFocusChanged(0)", 6},
        {160000, 0x20000, 0, 0, "formTouched()", 8},
    };
    for (const Case& c : cases) {
        // A new form for each row, so a hook that is not reached leaves the record empty instead
        // of showing the previous call.
        RecordingForm form(c.pageId, 1);
        FormEvent e;
        e.code = c.code;
        e.field = c.field;
        e.data = c.data;
        EXPECT_EQ(form.dispatchProcess(e), c.answer) << c.call;
        EXPECT_EQ(form.last, c.call);
    }
    // None of the codes in the table may fall through to the error box for unknown ones.
    EXPECT_TRUE(main.boxes.empty());
}

TEST(FormControl, ListAndTextEventsPassTheirObjects)
{
    RecordingForm form(160000, 1);
    RWCStringDlist list;
    RWCString a("a");
    list.append(&a);
    FormEvent e;
    e.code = formevent::FillChoiceList;
    e.field = 9;
    // The code decides how the object is read, as a list here and as a string below, so object and
    // code have to be changed together.
    e.object = &list;
    EXPECT_EQ(form.dispatchProcess(e), 1);
    EXPECT_EQ(form.last, "fillChoiceList(160000009,1)");

    RWCString out;
    e.object = &out;
    e.code = formevent::GetFieldInfoText;
    EXPECT_EQ(form.dispatchProcess(e), 15);
    EXPECT_EQ(out, "info");
    e.code = formevent::GetFieldValueText;
    EXPECT_EQ(form.dispatchProcess(e), 16);
    EXPECT_EQ(out, "value");
    // Without an output text the hook still answers.
    e.object = nullptr;
    // The hook takes its string by reference and still has to be called, so the dispatcher must
    // supply a string of its own when the event has none.
    EXPECT_EQ(form.dispatchProcess(e), 16);
}

TEST(FormControl, UnknownCodeShowsTheErrorAndReturnsZero)
{
    forms::testing::FakeMainWindow main;
    RecordingForm form(160000, 1);
    // 3 is 1 and 2 together, yet it is unknown: codes are compared whole, not bit by bit.
    for (int code : {3, 5, 6, 7, 9, 0x200000}) {
        FormEvent e;
        e.code = code;
        EXPECT_EQ(form.dispatchProcess(e), 0) << code;
    }
    EXPECT_EQ(form.last, "");
    // ASSERT stops the test here if boxes are missing, since the next lines index the first one.
    // Six codes give six boxes.
    ASSERT_EQ(main.boxes.size(), 6u);
    EXPECT_EQ(main.boxes[0].text, "Fel i CFormControl::dispatchProcess");
    // Masked, because the style may hold other bits besides the icon.
    EXPECT_EQ(main.boxes[0].style & kit::mb::IconMask, kit::mb::IconStop);

    // Hooks that are not overridden answer 0.
    CFormControl plain(160000, 1);
    for (int code : {0, 1, 2, 8, 16, 64, 512, 2048, 4096, 0x20000}) {
        FormEvent e;
        e.code = code;
        EXPECT_EQ(plain.dispatchProcess(e), 0) << code;
    }
    // Known codes without an override are no error, so the count stays at six.
    EXPECT_EQ(main.boxes.size(), 6u);
}

TEST(FormControl, FrameworkEventsReachOnCommandUnchanged)
{
    RecordingForm form(160000, 1);
    kit::CommandEvent command(14100, 0, 5, 6);
    // Framework events come in through handleEvent, not dispatchProcess, and the hook must get the
    // very same object rather than a copy.
    EXPECT_EQ(form.handleEvent(command), 17);
    EXPECT_EQ(form.lastEvent, &command);
    EXPECT_EQ(form.last, "onCommand(14100)");
}

// A page that shows a popup menu on a right click; the chosen command must come back to it.
class PopupPage : public CUxForm {
public:
    using CUxForm::CUxForm;
    int fieldPopupMenu(int, kit::Point p) override
    {
        // The return value is the id of the chosen command, or 0 if nothing was chosen, and it
        // becomes the answer of the whole dispatch.
        return showPopupMenu({kit::MenuItem(14100, "Gå till bilaga"), kit::MenuItem(13990, "Koppla om")}, p);
    }
    int onCommand(kit::Event& e) override
    {
        commands.push_back(commandIdOf(e));
        return 1;
    }
    std::vector<int> commands;
};

TEST(FormControl, PopupCommandsGoToTheObjectThatShowedTheMenu)
{
    forms::testing::FakeMainWindow main;
    PopupPage shower(&main.formList, 160000, 1);
    // Same page and same instance as the first, so a command routed by page or instance instead of
    // by object could end up here.
    PopupPage other(&main.formList, 160000, 1);
    // One prepared answer: the first menu uses it up, and the second dispatch below finds nothing
    // chosen.
    main.popupAnswers = {13990};
    FormEvent e;
    e.code = formevent::FieldPopupMenu;
    e.field = 4;
    e.data = FormEvent::packWords(30, 40);
    EXPECT_EQ(shower.dispatchProcess(e), 13990);
    // The command has reached onCommand by the time dispatchProcess returns, besides being
    // returned to the caller.
    EXPECT_EQ(shower.commands, std::vector<int>{13990});
    EXPECT_TRUE(other.commands.empty());
    ASSERT_EQ(main.popups.size(), 1u);
    EXPECT_EQ(main.popups[0].point.x, 30);
    EXPECT_EQ(main.popups[0].point.y, 40);
    EXPECT_EQ(main.popups[0].items.size(), 2u);

    // Nothing chosen: no command.
    EXPECT_EQ(shower.dispatchProcess(e), 0);
    // Still the one command from the first menu; closing a menu without a choice must not send a
    // command 0.
    EXPECT_EQ(shower.commands.size(), 1u);
}

} // namespace
