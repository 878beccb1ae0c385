// The bookkeeping of the file commands around the document engine, on the real dialogs: the remarks
// reminder before Close, Save and Save As; the work-status question before New, Open and Close; the
// start-status dialog before the first Save and every Save As; the client register told of a new
// status unless someone else holds the client; the status line's tax figure cleared; and New, with
// its save question, the basic-data dialog and the guide or the main form.

#include "app/WMain.h"
#include "tests/app/MainWindowFixture.h"
#include "clients/ClientDatabase.h"
#include "document/PrivatePart.h"
#include "tests/app/RegisterView.h"
#include "document/PublicPart.h"
#include "document/SaveRetrieveEngine.h"
#include "kit/db/Database.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Kind = kit::testing::ScriptedAnswerer::Kind;

constexpr const char* kStatusQuestion = "Din deklaration är markerad med status";
constexpr const char* kRemarksQuestion = "Det finns anmärkningar i deklarationskontrollen, vill du se dem nu ?";
constexpr const char* kSaveQuestion = "Vill du spara ändringarna?";

class FileCommandsTest : public MainWindowTest {
protected:
    // A person's return saved as `name` in the documents folder, asking nothing on the way (the
    // status questions turned off for the save, then set as `statusQuestions` says); status as given,
    // unchanged since its last save.
    RWCString savedReturn(const char* name, int status, bool statusQuestions = true)
    {
        setting("alternativ\\andraStatusFraga", 1);
        setting("alternativ\\andraStatusFragaPaborjad", 1);
        *w->getModifiedFlag() = 0;
        command(691);
        w->privatePart().setStatus(status);
        const RWCString file = folder + "\\" + name;
        answerer.pickFile(file);
        command(697);
        EXPECT_EQ(w->getFileName(), file);
        EXPECT_EQ(*w->getModifiedFlag(), 0);
        setting("alternativ\\andraStatusFraga", statusQuestions ? 0 : 1);
        setting("alternativ\\andraStatusFragaPaborjad", statusQuestions ? 0 : 1);
        answerer.clearRecords();
        return file;
    }
    void setting(const char* key, long value) { w->settings()->setInt(key, value); }
    // The status line's tax figure as a calculation leaves it.
    void showTaxFigure()
    {
        w->setStatusItemText(kTaxStatusItem, "Skatt att betala 1000 kr.");
        setting("skatteberakning\\lokalskatt", -1000);
    }
    // The status line's tax text emptied, and the figure a change is measured from: 0 with no return
    // open; a return that stays open keeps its own (what showTaxFigure left).
    bool taxFigureCleared()
    {
        const long figure = list().getCount() == 0 ? 0 : -1000;
        return w->statusLine()->itemText(kTaxStatusItem).isNull() &&
               w->settings()->getInt("skatteberakning\\lokalskatt") == figure;
    }
    // What the user was shown, in order: boxes by their text, dialogs by caption, choosers as "file".
    std::vector<std::string> shown() const
    {
        std::vector<std::string> out;
        for (const auto& r : answerer.requests())
            out.push_back(r.kind == Kind::MessageBox ? std::string(r.text.data())
                          : r.kind == Kind::Dialog   ? std::string("dialog ") + r.caption.data()
                                                     : std::string("file"));
        return out;
    }
    bool wasShown(const char* part) const
    {
        for (const std::string& s : shown())
            if (s.find(part) != std::string::npos)
                return true;
        return false;
    }
    static CPrivatePart stored(const RWCString& file)
    {
        CForm2Dlist list;
        CPublicPart header;
        CPrivatePart part;
        EXPECT_EQ(readDocumentFile(file, &header, &part, &list), 1);
        return part;
    }
    int status() const { return static_cast<int>(w->privatePart().getStatus()); }
    // The command as the menu sends it, with no answers scripted for it.
    int run(int id)
    {
        kit::CommandEvent e(static_cast<std::uint16_t>(id));
        const int result = w->dispatchCommand(e);
        settle();
        return result;
    }
};

// Procedure S before Open (the chooser then cancelled) and New (the basic data then cancelled): when
// it asks, what Yes and No do, and that the status line's tax figure is cleared either way.
TEST_F(FileCommandsTest, StatusQuestionBeforeOpenAndNew)
{
    struct Case {
        int status;
        bool modified;
        bool turnedOff;
        int answer;
        bool asked;
        int after;
        const char* startedDate;
        const char* finishedDate;
    };
    const Case cases[] = {
        {0, false, false, kit::mb::IdYes, true, 1, "", "20070315"},
        {0, true, false, kit::mb::IdNo, true, 0, "", ""},
        {32, true, false, kit::mb::IdYes, true, 0, "20070315", ""},
        {32, true, false, kit::mb::IdNo, true, 32, "", ""},
        {32, false, false, 0, false, 32, "", ""},
        {1, true, false, 0, false, 1, "", ""},
        {2, true, false, 0, false, 2, "", ""},
        {4, true, false, 0, false, 4, "", ""},
        {8, true, false, 0, false, 8, "", ""},
        {0, false, true, 0, false, 0, "", ""},
    };
    int n = 0;
    for (const int commandId : {692, 691}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("command " + std::to_string(commandId) + ", status " + std::to_string(c.status) + " case "
                         + std::to_string(n));
            const RWCString file = savedReturn(("s" + std::to_string(n++) + ".dk7").c_str(), c.status, !c.turnedOff);
            *w->getModifiedFlag() = c.modified ? 1 : 0;
            showTaxFigure();
            if (c.asked)
                answerer.answer(c.answer, kStatusQuestion);
            // What the status question leaves unsaved is offered for saving: left unsaved.
            if (c.modified && !(c.asked && c.answer == kit::mb::IdYes))
                answerer.answer(kit::mb::IdNo, kSaveQuestion);
            if (commandId == 692)
                answerer.pickFile(std::nullopt);
            else
                answerer.completeDialog(false);
            run(commandId);
            EXPECT_EQ(answerer.pending(), 0u);
            EXPECT_EQ(wasShown(kStatusQuestion), c.asked);
            EXPECT_EQ(status(), c.after);
            EXPECT_EQ(w->privatePart().getDatumPaborjad(), c.startedDate);
            EXPECT_EQ(w->privatePart().getDatumFardig(), c.finishedDate);
            // A Yes is saved at once.
            if (c.asked && c.answer == kit::mb::IdYes) {
                EXPECT_EQ(static_cast<int>(stored(file).getStatus()), c.after);
                EXPECT_EQ(*w->getModifiedFlag(), 0);
            }
            EXPECT_EQ(w->getFileName(), file);
            EXPECT_TRUE(taxFigureCleared());
            if (c.asked) {
                const auto& q = answerer.questions().front();
                const RWCString current = c.status == 0 ? "Påbörjad" : "Ej påbörjad";
                const RWCString proposed = c.status == 0 ? "Färdig" : "Påbörjad";
                EXPECT_EQ(q.text, "Din deklaration är markerad med status '" + current
                                      + "' i basuppgifter. Vill ni ändra detta till '" + proposed
                                      + "'? \n(För att inte visa denna fråga, bocka av detta alternativ i "
                                        "Verktyg/Övriga inställningar under Import/Visa-fliken)");
                EXPECT_EQ(q.caption, "Veltoran");
                EXPECT_EQ(q.buttons(), kit::mb::YesNo);
                EXPECT_EQ(q.icon(), kit::mb::IconQuestion);
            }
            *w->getModifiedFlag() = 0;
            command(695);
        }
    }
}

// The register as another program sees it, and a client locked there by another user.
struct Register : apptest::RegisterView {
    void lockBy(const char* number, const char* holder)
    {
        auto raw = kit::db::Connection::open(db.connectionConfig());
        raw->execute(kit::db::Statement("UPDATE BASINFO SET Locked = 1, LockedBy = ? WHERE PersonalNo = ?")
                         .bind(holder)
                         .bind(number));
    }
};

// Close of a started return answered Yes: finished with today's date, the register told, saved,
// closed; and with the client locked by someone else the register keeps its status while the return
// takes the new one.
TEST_F(FileCommandsTest, CloseMarksTheReturnFinishedAndTellsTheRegisterUnlessTheClientIsLocked)
{
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "free");
        const RWCString file = savedReturn(locked ? "b.dk7" : "a.dk7", 0);
        const char* number = locked ? "640823-3234" : "510101-1234";
        w->privatePart().setPersonalNo(number);
        w->privatePart().setNamn("Eva Exempel");
        w->privatePart().setKommunicera(1);
        ASSERT_EQ(w->sendBasicDataWithFileName(w->privatePart()), 0);
        ASSERT_EQ(static_cast<int>(Register().client(number).getStatus()), 0);
        if (locked)
            Register().lockBy(number, "annan");
        answerer.answer(kit::mb::IdYes, kStatusQuestion);
        if (locked)
            answerer.answer(kit::mb::IdNo, "Denna klient redigeras");
        showTaxFigure();
        command(695);
        EXPECT_EQ(answerer.pending(), 0u);

        EXPECT_EQ(list().getCount(), 0);
        EXPECT_EQ(w->getFileName(), "");
        EXPECT_TRUE(taxFigureCleared());
        const CPrivatePart saved = stored(file);
        EXPECT_EQ(static_cast<int>(saved.getStatus()), 1);
        EXPECT_EQ(saved.getDatumFardig(), "20070315");
        EXPECT_EQ(static_cast<int>(Register().client(number).getStatus()), locked ? 0 : 1);
        if (locked) {
            const auto& q = answerer.questions().at(1);
            EXPECT_EQ(q.text, "Denna klient redigeras och är låst av annan. Gick därför inte att ändra statusen.");
            EXPECT_EQ(q.buttons(), kit::mb::YesNo);
            EXPECT_EQ(q.icon(), kit::mb::IconQuestion);
        }
    }
}

// Procedure R before Close, Save and Save As: with the setting on and remarks present the user is
// asked; Yes shows the form manager and ends the command, No goes on. The form manager as the active
// window, the setting off or no remarks: nothing is asked.
TEST_F(FileCommandsTest, RemarksReminderBeforeCloseSaveAndSaveAs)
{
    struct Case {
        bool settingOn;
        bool remarks;
        bool managerActive;
        int answer;
        bool asked;
        bool ended;
    };
    const Case cases[] = {
        {true, true, false, kit::mb::IdYes, true, true},   {true, true, false, kit::mb::IdNo, true, false},
        {true, false, false, 0, false, false},             {false, true, false, 0, false, false},
        {true, true, true, 0, false, false},
    };
    struct Command {
        int id;
        const char* setting;
    };
    int n = 0;
    for (const Command cmd : {Command{695, "alternativ\\deklarationskontrollForeStang"},
                              Command{696, "alternativ\\deklarationskontrollForeSpara"},
                              Command{697, "alternativ\\deklarationskontrollForeSpara"}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("command " + std::to_string(cmd.id) + " case " + std::to_string(n));
            const RWCString file = savedReturn(("r" + std::to_string(n++) + ".dk7").c_str(), 1, false);
            setting("alternativ\\deklarationskontrollForeStang", 0);
            setting("alternativ\\deklarationskontrollForeSpara", 0);
            setting(cmd.setting, c.settingOn ? 1 : 0);
            if (c.remarks)
                list().addForm(945, 1, list().lastAttachmentNumber(1) + 1, 0, 1, 0);
            if (c.managerActive)
                w->showProjectManager();
            // Close finds nothing to save; Save and Save As have a change to write.
            *w->getModifiedFlag() = cmd.id == 695 ? 0 : 1;
            if (c.asked)
                answerer.answer(c.answer, kRemarksQuestion);
            if (cmd.id == 697 && !c.ended)
                answerer.pickFile(folder + ("\\other" + std::to_string(n) + ".dk7").c_str());
            answerer.clearRecords();
            command(cmd.id);
            EXPECT_EQ(answerer.pending(), 0u);
            EXPECT_EQ(wasShown(kRemarksQuestion), c.asked);
            if (c.asked) {
                EXPECT_EQ(answerer.questions().front().buttons(), kit::mb::YesNo);
                EXPECT_EQ(answerer.questions().front().icon(), kit::mb::IconQuestion);
                ASSERT_FALSE(answerer.sounds().empty());
                EXPECT_EQ(answerer.sounds().front(), "ding.wav");
            }
            if (c.ended) {
                EXPECT_NE(w->activeProjectManager(), nullptr);
                EXPECT_EQ(w->getFileName(), file);
                EXPECT_NE(list().findForm(102, 1), nullptr);
                if (cmd.id != 695) {
                    EXPECT_EQ(*w->getModifiedFlag(), 1);
                }
            } else if (cmd.id == 695) {
                EXPECT_EQ(w->getFileName(), "");
            } else {
                EXPECT_EQ(*w->getModifiedFlag(), 0);
            }
            if (!w->getFileName().isNull()) {
                *w->getModifiedFlag() = 0;
                setting("alternativ\\deklarationskontrollForeStang", 0);
                command(695);
            }
        }
    }
}

// Procedure D: the start-status dialog comes before the first save's chooser and before every Save
// As while the return is "Ej påbörjad"; OK marks it started with a dashed date. Never for a return
// already started, nor once "Visa inte denna fråga igen" is ticked (even when the dialog is then
// cancelled).
TEST_F(FileCommandsTest, StartStatusDialogBeforeTheFirstSaveAndEverySaveAs)
{
    setting("alternativ\\andraStatusFraga", 1);
    command(691);
    ASSERT_EQ(status(), 32);
    const RWCString file = folder + "\\d.dk7";

    // Save As, cancelled: the status stays and the return is saved all the same.
    answerer.clearRecords();
    answerer.onDialog([](kit::DialogProbe& p) { p.press(2); }, "Ändra Status").pickFile(file);
    command(697);
    EXPECT_EQ(shown(), (std::vector<std::string>{"dialog Ändra Status", "file"}));
    EXPECT_EQ(status(), 32);
    EXPECT_EQ(w->getFileName(), file);

    // Save with a file name: no dialog, whatever the status.
    answerer.clearRecords();
    *w->getModifiedFlag() = 1;
    command(696);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(*w->getModifiedFlag(), 0);

    // Save As again, OK: started today, in the dialog's date form.
    answerer.clearRecords();
    struct {
        RWCString caption, all;
    } text;
    answerer.onDialog([&](kit::DialogProbe& p) {
        text.caption = p.caption();
        for (const int id : p.ids())
            text.all += p.text(id) + "|";
        p.press(1);
    }, "Ändra Status").pickFile(folder + "\\d2.dk7");
    command(697);
    EXPECT_EQ(shown(), (std::vector<std::string>{"dialog Ändra Status", "file"}));
    EXPECT_TRUE(text.all.contains("Visa inte denna fråga igen"));
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(w->privatePart().getDatumPaborjad(), "2007-03-15");
    EXPECT_EQ(static_cast<int>(stored(folder + "\\d2.dk7").getStatus()), 0);

    // Started: Save As asks nothing.
    answerer.clearRecords();
    answerer.pickFile(folder + "\\d3.dk7");
    command(697);
    EXPECT_EQ(shown(), (std::vector<std::string>{"file"}));

    // A new return: the first Save asks before its chooser; ticking the box and cancelling stores the
    // setting, and the next Save As asks nothing.
    command(695);
    command(691);
    answerer.clearRecords();
    const RWCString second = folder + "\\e.dk7";
    answerer.onDialog([](kit::DialogProbe& p) {
        p.check(125, true);
        p.press(2);
    }, "Ändra Status").pickFile(second);
    command(696);
    EXPECT_EQ(shown(), (std::vector<std::string>{"dialog Ändra Status", "file"}));
    EXPECT_EQ(w->settings()->getInt("alternativ\\andraStatusFragaPaborjad"), 1);
    answerer.clearRecords();
    answerer.pickFile(folder + "\\e2.dk7");
    command(697);
    EXPECT_EQ(shown(), (std::vector<std::string>{"file"}));
    EXPECT_EQ(status(), 32);
}

// New: the open return is offered for saving before the basic-data dialog (Cancel ends New there);
// a cancelled dialog leaves the open return and its taxpayer data as they were; confirmed, the old
// return is closed, the new one takes the dialog's data and the guide runs, or with the guides turned
// off the main form of the kind opens.
TEST_F(FileCommandsTest, NewOffersTheOpenReturnForSavingThenAsksForTheBasicData)
{
    const RWCString file = savedReturn("n.dk7", 32, false);
    w->privatePart().setNamn("Gammal");
    const CPrivatePart before = w->privatePart();

    // Unchanged with status 32: the dialog is the first thing shown.
    answerer.completeDialog(false);
    showTaxFigure();
    EXPECT_EQ(run(691), 0);
    EXPECT_EQ(shown(), (std::vector<std::string>{"dialog Ny deklaration"}));
    EXPECT_EQ(w->getFileName(), file);
    EXPECT_TRUE(w->privatePart().isEqual(before));
    EXPECT_TRUE(taxFigureCleared());

    // Changed: Cancel in the save question ends New before the dialog.
    *w->getModifiedFlag() = 1;
    answerer.clearRecords();
    answerer.answer(kit::mb::IdCancel, kSaveQuestion);
    showTaxFigure();
    EXPECT_EQ(run(691), 0);
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_EQ(w->getFileName(), file);
    EXPECT_EQ(*w->getModifiedFlag(), 1);
    EXPECT_TRUE(taxFigureCleared());

    // No discards the changes; the dialog, cancelled, still leaves the return open as it was.
    answerer.clearRecords();
    answerer.answer(kit::mb::IdNo, kSaveQuestion).onDialog([](kit::DialogProbe& p) {
        p.focus(104);
        p.type("Ny Person");
        p.press(2);
    });
    run(691);
    EXPECT_EQ(shown(), (std::vector<std::string>{std::string("Deklarationen har ändrats. ") + kSaveQuestion,
                                                 "dialog Ny deklaration"}));
    EXPECT_EQ(w->getFileName(), file);
    EXPECT_EQ(w->privatePart().getNamn(), "Gammal");
    EXPECT_NE(list().findForm(102, 1), nullptr);

    // Guides turned off, a company's return: INK2 opens, no guide, and client data fetched afterwards
    // go to the return again.
    setting("alternativ\\inteVisaGuide", 1);
    *w->getModifiedFlag() = 0;
    answerer.clearRecords();
    answerer.onDialog([](kit::DialogProbe& p) {
        p.select(102, "Bolagsdeklaration");
        p.focus(104);
        p.type("Bolaget AB");
        p.press(1);
    });
    EXPECT_EQ(run(691), 1);
    EXPECT_EQ(shown(), (std::vector<std::string>{"dialog Ny deklaration"}));
    EXPECT_EQ(w->getFileName(), "");
    EXPECT_EQ(w->privatePart().getNamn(), "Bolaget AB");
    EXPECT_EQ(w->privatePart().getDeklarationstyp(), "Bolagsdeklaration");
    EXPECT_EQ(*w->getModifiedFlag(), 1);
    EXPECT_NE(list().findForm(135, 1), nullptr);
    EXPECT_NE(w->findFormWindow(135, 1), nullptr);
    EXPECT_EQ(list().findForm(102, 1), nullptr);
    {
        CPrivatePart client;
        client.setPersonalNo("510101-1234");
        client.setNamn("Från registret");
        client.setKommunicera(1);
        ASSERT_EQ(Register().db.saveClient(&client, "Veltoran", "Alla handläggare", ""), 1);
    }
    CPrivatePart fetched;
    fetched.setPersonalNo("510101-1234");
    fetched.setKommunicera(1);
    w->fetchBasicData(fetched);
    EXPECT_EQ(w->privatePart().getNamn(), "Från registret");

    // With the guides on, the guide of the kind runs (cancelled here: the main form opens).
    setting("alternativ\\inteVisaGuide", 0);
    *w->getModifiedFlag() = 0;
    answerer.clearRecords();
    answerer.completeDialog(true).completeDialog(false);
    EXPECT_EQ(run(691), 0);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown().at(0), "dialog Ny deklaration");
    EXPECT_NE(list().findForm(102, 1), nullptr);
}

} // namespace
