#include "core/Files.h"
#include "core/ShownNames.h"
#include "dialogs/Dialog.h"
#include "dialogs/DialogPage.h"
#include "dialogs/WizardDialog.h"
#include "kit/gui/Application.h"
#include "kit/gui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using kit::DialogProbe;

namespace {

class DialogLayerTest : public kit::gui::testing::GuiTest {};

// Dialog 800: amounts 101 and 102, a disabled amount 103, the display field 10001, a date 104, a
// check box 105, OK, Avbryt and Hjälp.
class RateDialog : public CDialog {
public:
    RateDialog() : CDialog(nullptr, 800) {}

    std::vector<int> validated;
    int stores = 0;
    int loads = 0;
    std::function<void(int)> onValidate;

    int loadFields() override
    {
        CDialog::loadFields();
        ++loads;
        setField(101, 1200.0);
        setField(10001, 99.0);
        return 1;
    }
    int validateField(int id) override
    {
        validated.push_back(id);
        if (onValidate)
            onValidate(id);
        return CDialog::validateField(id);
    }
    int storeFields() override
    {
        ++stores;
        return CDialog::storeFields();
    }
};

// A message box that takes the focus while it is up, as a real one does: the control left loses
// the focus a second time while the box shows.
class FocusTakingAnswerer : public kit::testing::ScriptedAnswerer {
public:
    kit::gui::Window* takeTo = nullptr;
    int messageBox(kit::WindowId owner, const RWCString& text, const RWCString& caption, unsigned style) override
    {
        if (takeTo)
            takeTo->setFocus();
        kit::gui::processPendingEvents();
        return ScriptedAnswerer::messageBox(owner, text, caption, style);
    }
};

} // namespace

TEST_F(DialogLayerTest, EnterWalksTheInputFieldsAndOnlyOkWithTheFocusCloses)
{
    RateDialog d;
    answerer.onDialog([&](DialogProbe& p) {
        EXPECT_EQ(p.focus(), 101);
        EXPECT_EQ(p.text(101), "1 200");
        // Enter moves to the next entry field: the disabled amount and the display field are skipped.
        const int walk[] = {102, 104, 105, 1};
        for (int expected : walk) {
            p.key("Enter");
            EXPECT_FALSE(p.closed());
            EXPECT_EQ(p.focus(), expected);
        }
        EXPECT_EQ(d.stores, 0);
        p.key("Enter");   // on OK
        EXPECT_TRUE(p.closed());
    });
    EXPECT_TRUE(kit::gateway().runModal(d));
    EXPECT_EQ(d.stores, 1);
    EXPECT_EQ(d.loads, 1);
}

TEST_F(DialogLayerTest, ArrowKeysSkipDisabledStaticAndDisplayControls)
{
    RateDialog d;
    answerer.onDialog([&](DialogProbe& p) {
        struct Step {
            int from;
            const char* key;
            int to;
        };
        const Step steps[] = {
            {102, "Down", 104},   // over 103 (disabled), 10001 (display field) and the labels
            {104, "Up", 102},
            {101, "Up", 353},     // before the first input: on from the last control
            {353, "Down", 353},   // after the last: the first control is a label, so it stays
            {105, "Down", 1},
        };
        for (const Step& s : steps) {
            p.focus(s.from);
            p.key(s.key);
            EXPECT_EQ(p.focus(), s.to) << s.from << " " << s.key;
        }
        EXPECT_FALSE(p.closed());
    });
    EXPECT_FALSE(kit::gateway().runModal(d));
}

TEST_F(DialogLayerTest, ValidationOnLeavingAndOnButtonsButNotWhileItsOwnBoxIsUp)
{
    RateDialog d;
    FocusTakingAnswerer boxes;
    boxes.onDialog([&](DialogProbe& p) {
        p.focus(101);
        p.key("Tab");
        EXPECT_EQ(d.validated, (std::vector<int>{101}));
        p.press(353);   // leaving 102 for the button, then the click with the button focused
        EXPECT_EQ(d.validated, (std::vector<int>{101, 102, 353}));

        // The check of 102 reports an error; the box takes the focus while it is up.
        d.validated.clear();
        d.onValidate = [&](int id) {
            if (id == 102)
                d.showMessage("Felaktigt värde", 0, kit::mb::IconStop);
        };
        boxes.takeTo = d.control(1);
        boxes.answer(kit::mb::IdOk, "Felaktigt värde");
        p.focus(102);
        d.validated.clear();
        p.key("Tab");
        EXPECT_EQ(d.validated, (std::vector<int>{102}));
        // showMessage put the focus back: onto the control after the one it reported.
        EXPECT_EQ(p.focus(), 104);
        EXPECT_TRUE(d.validationEnabled());
        d.onValidate = nullptr;
        p.key("Escape");
    });
    EXPECT_FALSE(kit::gateway().runModal(d));
    ASSERT_EQ(boxes.questions().size(), 1u);
    EXPECT_EQ(boxes.questions()[0].icon(), kit::mb::IconStop);
    EXPECT_EQ(boxes.questions()[0].caption, getProgramCaption());
    EXPECT_EQ(d.stores, 0);
}

TEST_F(DialogLayerTest, WrongIdsAreReportedByTheAccessorsName)
{
    RateDialog d;
    answerer.answerUnscriptedBoxes(kit::mb::IdOk);
    EXPECT_EQ(d.getXField(9999), "");
    EXPECT_EQ(d.getField(123), 0.0);
    EXPECT_EQ(d.getRField(124), 0);
    EXPECT_EQ(d.getCField(125), 0);
    d.setField(126, RWCString("text"));
    d.setField(127, 5.0);
    d.setField(128, 1);
    d.setField(129, true);
    d.setField(130, "text");
    const char* expected[] = {
        "getXField anropad med fel Id, 9999", "getField anropad med fel Id, 123", "getRField anropad med fel Id, 124",
        "getCField anropad med fel Id, 125", "setField anropad med fel Id, 126", "setField anropad med fel Id, 127",
        "setField anropad med fel Id, 128", "setField anropad med fel Id, 129", "setField anropad med fel Id, 130",
    };
    const auto& q = answerer.questions();
    ASSERT_EQ(q.size(), std::size(expected));
    for (std::size_t i = 0; i < q.size(); ++i) {
        EXPECT_EQ(q[i].text, expected[i]);
        EXPECT_EQ(q[i].icon(), kit::mb::IconExclamation);
        EXPECT_EQ(q[i].buttons(), kit::mb::Ok);
    }
}

TEST_F(DialogLayerTest, FieldAccessByTypeOfControl)
{
    RateDialog d;
    EXPECT_EQ(d.getField(102), 0.0);   // an empty number field
    d.setField(102, 3.5);
    EXPECT_EQ(d.getXField(102), "3,5");
    EXPECT_DOUBLE_EQ(d.getField(102), 3.5);
    d.setField(101, 1234567.0);
    EXPECT_EQ(d.getXField(101), "1 234 567");
    EXPECT_DOUBLE_EQ(d.getField(101), 1234567.0);
    d.setField(104, "20061231");
    EXPECT_EQ(d.getXField(104), "20061231");
    EXPECT_EQ(d.getField(104), 20061231.0);   // no formatter: the text as it stands
    EXPECT_EQ(d.getCField(105), 0);
    d.setField(105, true);
    EXPECT_EQ(d.getCField(105), 1);
    d.setField(105, 0);
    EXPECT_EQ(d.getCField(105), 0);
    EXPECT_TRUE(answerer.questions().empty());
}

TEST_F(DialogLayerTest, F12ShowsTheIdsAndPutsEnabledStatesBack)
{
    RateDialog d;
    answerer.onDialog([&](DialogProbe& p) {
        const RWCString caption = p.caption();
        EXPECT_FALSE(p.isEnabled(103));
        p.focus(101);
        p.key("F12");
        EXPECT_TRUE(d.idTipsShown());
        EXPECT_EQ(p.caption(),
                  caption + " - Dialogens id: 800. För musmarkören över det fält du vill ha information om");
        EXPECT_EQ(d.idTip(103), "edit controlNo: 103");
        EXPECT_EQ(d.idTip(1), "button controlNo: 1");
        EXPECT_EQ(d.idTip(-1), "static controlNo: -1");
        EXPECT_EQ(d.control(105)->toolTip(), "button controlNo: 105");
        EXPECT_TRUE(p.isEnabled(103));   // so that its tip shows
        EXPECT_EQ(p.text(101), "1 200"); // the key went on to the field unchanged

        p.key("F12");
        EXPECT_EQ(p.caption(), caption);
        EXPECT_FALSE(d.idTipsShown());
        EXPECT_EQ(d.idTip(103), "");
        EXPECT_EQ(d.control(105)->toolTip(), "");
        // A locked field does not become editable through the aid.
        EXPECT_FALSE(p.isEnabled(103));
        EXPECT_TRUE(p.isEnabled(101));

        p.key("F12");
        EXPECT_EQ(d.idTip(10001), "edit controlNo: 10001");
        p.key("F12");
        EXPECT_EQ(p.caption(), caption);
        EXPECT_FALSE(p.isEnabled(103));
    });
    EXPECT_FALSE(kit::gateway().runModal(d));
}

TEST_F(DialogLayerTest, ARefusedPictureKeepsTheDialogOpenWithTheTextSelected)
{
    RateDialog d;
    answerer.onDialog([&](DialogProbe& p) {
        p.focus(104);
        p.type("2006");
        p.press(1);
        EXPECT_FALSE(p.closed());
        EXPECT_EQ(p.focus(), 104);
        EXPECT_EQ(d.stores, 1);
        EXPECT_TRUE(d.validationEnabled());
        p.type("20061231");   // replaces the selected text
        EXPECT_EQ(p.text(104), "20061231");
        p.press(1);
        EXPECT_TRUE(p.closed());
    });
    EXPECT_TRUE(kit::gateway().runModal(d));
    EXPECT_EQ(d.stores, 2);
}

TEST_F(DialogLayerTest, TitleBarCloseEndsNotCompletedWithoutStoring)
{
    RateDialog d;
    answerer.onDialog([&](DialogProbe& p) {
        p.focus(101);
        d.systemClose();
        EXPECT_TRUE(p.closed());
    });
    EXPECT_FALSE(kit::gateway().runModal(d));
    EXPECT_EQ(d.stores, 0);
    EXPECT_FALSE(d.completed());
}

TEST_F(DialogLayerTest, DisplayFieldsKeepTheDefaultLookAndAccessorsReachControlsMadeInCode)
{
    RWCString date = "20070101";
    struct WithCodeControl : RateDialog {
        explicit WithCodeControl(RWCString* bound)
        {
            // Bound to the resource's control 104: it takes that control's place.
            edit = new kit::gui::zStringEdit(this, 104, bound, "99999999");
        }
        kit::gui::zStringEdit* edit;
    } d(&date);
    EXPECT_EQ(d.control(104), d.edit);
    EXPECT_EQ(d.controls().size(), 14u);
    answerer.onDialog([&](DialogProbe& p) {
        EXPECT_EQ(p.ids()[4], 104);   // creation order kept
        EXPECT_EQ(p.text(104), "20070101");
        p.focus(102);
        p.key("Down");
        EXPECT_EQ(p.focus(), 104);
        p.key("Ctrl+A");
        p.type("20061231");
        p.focus(1);
        p.press(1);
    });
    EXPECT_TRUE(kit::gateway().runModal(d));
    EXPECT_EQ(date, "20061231");
}

TEST_F(DialogLayerTest, EveryCharacterIsTypedAsItselfAndKeepsTheFocus)
{
    // Resource 810 holds the text field 103, as a dialog and as a wizard's page. "&", "(", "{" and
    // "°" share their codes with Up, Down, F12 and the selection query; the others with the keys from
    // PageUp to Delete.
    struct NameDialog : CDialog {
        NameDialog() : CDialog(nullptr, 810) {}
    } dialog;
    struct OnePageGuide : CWizardDialog {
        OnePageGuide() : CWizardDialog(nullptr, 810, 0, "Blankettguide") { addPage(new CDialogPage(this, 810)); }
    } guide;
    const RWCString typed = "Lind & Berg (AB) {7°} !\"#$%'-.";
    for (kit::ModalDialog* d : {static_cast<kit::ModalDialog*>(&dialog), static_cast<kit::ModalDialog*>(&guide)}) {
        answerer.onDialog([&](DialogProbe& p) {
            p.focus(103);
            p.type(typed);
            EXPECT_EQ(p.text(103), typed);
            EXPECT_EQ(p.focus(), 103);
            p.key("Down");   // the real arrow still moves on
            EXPECT_EQ(p.focus(), 106);
            p.key("Escape");
        });
        EXPECT_FALSE(kit::gateway().runModal(*d));
    }
    EXPECT_EQ(dialog.caption(), "Blankettguide Näringsverksamhet");   // no control-number tips came up
}

TEST_F(DialogLayerTest, TextSetIntoTheFieldInUseIsSelectedAsTabSelectsIt)
{
    // Leaving 101 fetches values into 102, the field Tab enters, and into 104: 102 shows its new
    // text selected, so what the person types takes its place; 104, not in use, only gets its text.
    RateDialog d;
    d.onValidate = [&](int id) {
        if (id == 101) {
            d.setField(102, "12");
            d.setField(104, "20070101");
        }
    };
    answerer.onDialog([&](DialogProbe& p) {
        p.focus(101);
        p.key("Tab");
        ASSERT_EQ(p.focus(), 102);
        EXPECT_EQ(p.text(102), "12");
        p.type("7");
        EXPECT_EQ(p.text(102), "7");
        p.focus(104);   // entered by a click: nothing selected, the full date takes no more digits
        p.type("1");
        EXPECT_EQ(p.text(104), "20070101");
        p.key("Escape");
    });
    EXPECT_FALSE(kit::gateway().runModal(d));
}
