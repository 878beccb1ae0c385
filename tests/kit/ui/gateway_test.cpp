/*
 * Checks the gateway through which code asks the user for things: message boxes, file and font
 * choosers, dialogs, popup menus. With no gateway installed, a request fails the test and gets the
 * cancel answer. A scripted answerer installs itself while it lives, hands out its scripted steps
 * in order, records the requests and fails the test on a mismatch or a leftover step. The last
 * test covers event records passed to a handler.
 */
#include "kit/ui/Gateway.h"
#include "kit/ui/testing/ScriptedAnswerer.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <map>

using kit::testing::ScriptedAnswerer;
namespace mb = kit::mb;

TEST(Gateway, AQuestionWithNoAnswererFailsTheTestAndIsAnsweredAsCancelled)
{
    // Chooses how requests without a gateway are treated, so it must run before the first
    // question.
    kit::testing::failOnUnansweredRequests();
    ASSERT_FALSE(kit::hasGateway());
    int answer = 0;
    // The macro passes only if the statement raises exactly one non-fatal failure containing the
    // given text, so the expected failure does not fail this test.
    EXPECT_NONFATAL_FAILURE(answer = kit::messageBox(0, "Spara ändringar?", "Veltoran", mb::YesNoCancel | mb::IconQuestion),
                            "no answerer installed");
    EXPECT_EQ(answer, mb::IdCancel);
    // Starts with a value so that the empty result must come from the call.
    std::optional<RWCString> path = RWCString("x");
    EXPECT_NONFATAL_FAILURE(path = kit::gateway().chooseFile(kit::FileRequest{}), "file chooser");
    EXPECT_FALSE(path);
}

// The dismiss answer depends on the button set alone; icon and default-button bits are ignored.
// Where there is no Cancel button, the answer is No for YesNo, Abort for AbortRetryIgnore and Ok
// for a lone Ok.
TEST(Gateway, DismissAnswerOfEachButtonSet)
{
    EXPECT_EQ(mb::dismissAnswer(mb::Ok | mb::IconStop), mb::IdOk);
    EXPECT_EQ(mb::dismissAnswer(mb::OkCancel), mb::IdCancel);
    EXPECT_EQ(mb::dismissAnswer(mb::YesNoCancel | mb::DefButton2), mb::IdCancel);
    EXPECT_EQ(mb::dismissAnswer(mb::YesNo | mb::IconQuestion), mb::IdNo);
    EXPECT_EQ(mb::dismissAnswer(mb::RetryCancel), mb::IdCancel);
    EXPECT_EQ(mb::dismissAnswer(mb::AbortRetryIgnore), mb::IdAbort);
}

TEST(ScriptedAnswerer, AnswersInOrderAndRecordsWhatWasAsked)
{
    {
        ScriptedAnswerer answers;
        // The optional text is a fragment the question must contain; the second step has none and
        // takes any wording.
        answers.answer(mb::IdYes, "ändringar").answer(mb::IdOk);
        EXPECT_EQ(kit::messageBox(7, "Spara ändringar?\r\nFilen är ändrad.", "Veltoran", mb::YesNoCancel | mb::IconQuestion),
                  mb::IdYes);
        EXPECT_EQ(kit::messageBox(0, "Klart", "Export", mb::Ok | mb::IconInformation), mb::IdOk);
        ASSERT_EQ(answers.questions().size(), 2u);
        const auto& q = answers.questions()[0];
        EXPECT_EQ(q.owner, 7u);
        EXPECT_EQ(q.caption, "Veltoran");
        EXPECT_EQ(q.text, "Spara ändringar?\r\nFilen är ändrad.");
        EXPECT_EQ(q.buttons(), mb::YesNoCancel);
        EXPECT_EQ(q.icon(), mb::IconQuestion);
        EXPECT_EQ(answers.questions()[1].icon(), mb::IconInformation);
        EXPECT_EQ(answers.pending(), 0u);

        // Sounds and desktop requests are recorded without a scripted step; the script is already
        // used up here.
        answers.playSound("klar.wav");
        kit::DesktopRequest mail;
        mail.kind = kit::DesktopRequest::ComposeMail;
        mail.recipients = {"a@example.se"};
        EXPECT_TRUE(kit::gateway().desktop(mail));
        EXPECT_EQ(answers.sounds(), std::vector<RWCString>{"klar.wav"});
        ASSERT_EQ(answers.desktopRequests().size(), 1u);
        EXPECT_EQ(answers.desktopRequests()[0].kind, kit::DesktopRequest::ComposeMail);
    }
    EXPECT_FALSE(kit::hasGateway()); // the previous (none) is back
}

TEST(ScriptedAnswerer, UnexpectedOrUnusedAnswersFailTheTest)
{
    ScriptedAnswerer answers;
    int code = 0;
    EXPECT_NONFATAL_FAILURE(code = kit::messageBox(0, "Vill du avsluta?", "Veltoran", mb::YesNo), "Unexpected message box");
    // An unscripted box still returns an answer, the dismiss answer of its buttons, so the calling
    // code can run on after the failure.
    EXPECT_EQ(code, mb::IdNo);
    EXPECT_FALSE(answers.requests().back().expected);

    // A box when a file choice was scripted is out of order; the file step waits for its chooser.
    answers.pickFile(RWCString("c:\\data\\a.dk7"));
    EXPECT_NONFATAL_FAILURE(code = kit::messageBox(0, "Fel", "Veltoran", mb::OkCancel), "next scripted: file chooser");
    EXPECT_EQ(code, mb::IdCancel);
    kit::FileRequest open;
    open.title = "Öppna";
    // The mismatched box above did not use up the file step; otherwise this call would find an
    // empty script.
    EXPECT_EQ(kit::gateway().chooseFile(open), RWCString("c:\\data\\a.dk7"));
    EXPECT_EQ(answers.fileRequests().at(0).title, "Öppna");

    // The leftover step is reported by the destructor, so inner must be created and destroyed
    // inside the macro. While it lives it stands in for answers, which takes over again
    // afterwards.
    EXPECT_NONFATAL_FAILURE({
        ScriptedAnswerer inner;
        inner.answer(mb::IdOk);
    }, "never asked for");

    answers.answer(mb::IdYes, "spara");
    EXPECT_NONFATAL_FAILURE(kit::messageBox(0, "Avsluta?", "Veltoran", mb::YesNo), "lacks \"spara\"");
}

TEST(ScriptedAnswerer, UnscriptedBoxesMayGetAFixedAnswer)
{
    ScriptedAnswerer answers;
    // A standing answer for boxes with no step left: they no longer fail the test but are still
    // recorded.
    answers.answerUnscriptedBoxes(mb::IdYes);
    EXPECT_EQ(kit::messageBox(0, "a", "b", mb::YesNo), mb::IdYes);
    EXPECT_EQ(kit::messageBox(0, "c", "d", mb::YesNo), mb::IdYes);
    EXPECT_EQ(answers.questions().size(), 2u);
}

namespace {
// A dialog with one edit (101) and OK (1) / Cancel (2) buttons, driven through its probe.
class FakeDialog : public kit::ModalDialog, public kit::DialogProbe {
public:
    RWCString caption() const override { return "Ränta"; }
    // Returns false so that a true result from runModal can only come through the probe.
    bool exec() override { return false; }
    kit::DialogProbe& openForProbe() override { return *this; }
    // The dialog counts as accepted only if a button was pressed and that button was OK.
    bool finishProbe() override { return closed_ && ok_; }

    std::vector<int> ids() const override { return {101, 1, 2}; }
    RWCString text(int id) const override { return id == 101 ? edit_ : RWCString(); }
    bool isEnabled(int) const override { return true; }
    bool isVisible(int) const override { return true; }
    bool isChecked(int) const override { return false; }
    int focus() const override { return 101; }
    void focus(int) override {}
    // Appends to the edit, as typing would; the text is not replaced.
    void type(const RWCString& t) override { edit_ += t; }
    void key(const RWCString&) override {}
    void check(int, bool) override {}
    bool select(int, const RWCString&) override { return false; }
    void press(int id) override
    {
        // Pressing any id closes the dialog, but only id 1 accepts it.
        closed_ = true;
        ok_ = id == 1;
    }
    int page() const override { return 0; }
    bool closed() const override { return closed_; }

    RWCString edit_;
    bool closed_ = false;
    bool ok_ = false;
};
} // namespace

TEST(ScriptedAnswerer, DrivesDialogsPopupsAndChoosers)
{
    ScriptedAnswerer answers;
    FakeDialog dialog;
    answers.onDialog([](kit::DialogProbe& p) {
        p.type("3,5");
        p.press(1);
    }, "Ränta");
    // Scripts a bare result with no probe steps, so the second dialog below simply reports false.
    answers.completeDialog(false);
    EXPECT_TRUE(kit::gateway().runModal(dialog));
    EXPECT_EQ(dialog.edit_, "3,5");
    FakeDialog second;
    EXPECT_FALSE(kit::gateway().runModal(second));

    std::vector<kit::MenuItem> menu(3);
    menu[0] = {13996, "&Infoga rad"};
    menu[1] = {0, ""};
    menu[2] = {13997, "&Ta bort rad"};
    // The item is named by its label without the & mark. The 0 stands for closing the menu without
    // a choice, which trackPopup returns as 0.
    answers.pickPopup("Ta bort rad").pickPopup(0);
    EXPECT_EQ(kit::gateway().trackPopup(0, menu, {10, 10}, 0), 13997);
    EXPECT_EQ(kit::gateway().trackPopup(0, menu, {10, 10}, 0), 0);
    answers.pickPopup("Saknas");
    EXPECT_NONFATAL_FAILURE(kit::gateway().trackPopup(0, menu, {0, 0}, 0), "no item \"Saknas\"");

    kit::FontChoice font;
    kit::FontChoice chosen;
    chosen.face = "Liberation Sans";
    chosen.weight = 700;
    // An empty choice means the user cancelled. The steps are used in the order given: font,
    // cancelled font, cancelled folder.
    answers.pickFont(chosen).pickFont(std::nullopt).pickFolder(std::nullopt);
    EXPECT_TRUE(kit::gateway().chooseFont(0, font));
    EXPECT_EQ(font.face, "Liberation Sans");
    // Changed from the first choice so that a cancelled chooser that still wrote to font would be
    // noticed.
    font.face = "Arial";
    EXPECT_FALSE(kit::gateway().chooseFont(0, font));
    EXPECT_EQ(font.face, "Arial"); // cancelled: unchanged
    EXPECT_FALSE(kit::gateway().chooseFolder(0, "Välj mapp", "c:\\"));

    kit::PrintSetup setup;
    // The step edits the caller's own setup in place, and the call then reports it as accepted.
    answers.editPrintSetup([](kit::PrintSetup& s) { s.orientation = 2; });
    EXPECT_TRUE(kit::gateway().printSetup(0, setup));
    EXPECT_EQ(setup.orientation, 2);
}

TEST(Events, CommandAndMessageRecords)
{
    struct Handler : zEvH {
        int handleEvent(kit::Event& e) override
        {
            // The event kind is found by its dynamic type. The result travels back in the event,
            // while the return value says only whether it was handled.
            if (auto* c = dynamic_cast<kit::CommandEvent*>(&e)) {
                c->result = c->id + 1;
                return 1;
            }
            return zEvH::handleEvent(e);
        }
    } h;
    kit::CommandEvent cmd(11001);
    EXPECT_EQ(h.handleEvent(cmd), 1);
    EXPECT_EQ(cmd.result, 11002);
    kit::Message close(kit::msg::SysCommand, kit::msg::ScClose);
    // A system command message is not a CommandEvent, so it falls through to the base handler,
    // which returns 0 for unhandled.
    EXPECT_EQ(h.handleEvent(close), 0);
    EXPECT_EQ(zEvH().handleEvent(cmd), 0);
}
